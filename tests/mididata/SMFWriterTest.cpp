/*
 * Writes events through CJSMidiOut, CEncoderSMF0 and CEncoderSMF1 and compares the finished file
 * with the expected bytes. Most cases use Write, which puts a list of SPut events, ends the track
 * and closes the file, and Track, which wraps expected event bytes in the same headers. The other
 * cases call the writers directly to check SysEx, time limits, refused events, a small buffer and
 * files of several tracks. Notes with a duration run through many of them: their note offs wait in
 * a queue and must be written before the end of track.
 */
#include "mididata/SMFWriter.h"

#include "EventTestSupport.h"
#include "mididata/ChordNames.h"
#include "platform/MemoryStream.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One event to put: its absolute time and how to make it.
struct SPut {
    // Times must not decrease along a list, because Write passes on the unsigned difference
    // between neighbours.
    uint32_t time;
    uint32_t eventWord;
    // For kinds with a duration, the low 24 bits are the duration and the top byte is the release
    // velocity. 0x05000000 | 10 ends a sound after 10 ticks with velocity 5.
    uint32_t dataWord;
    Bytes meta;  // for kind 9: type first, then the data
};

class SMFWriterTest : public EventPoolTest {
protected:
    static uint32_t Ch(int kind, int ch, int d1, int d2) { return ChannelWord(kind, ch, d1, d2); }

    // The bare kEventMeta word is the mark by which Write recognises a meta event. At least the
    // type byte must be given.
    static SPut Meta(uint32_t time, Bytes typeAndData)
    {
        return {time, kEventMeta, 0, std::move(typeAndData)};
    }

    // Writes the events one group each, then the end of track at endTime.
    static Bytes Write(const std::vector<SPut>& events, uint32_t endTime, bool* ok = nullptr)
    {
        CJSMidiOut out;
        bool all = true;
        uint32_t now = 0;
        for (const SPut& e : events) {
            SMidiEventNode* node = AllocEventNode();
            if (e.eventWord == kEventMeta) {
                EXPECT_TRUE(SetMetaEvent(node->event, e.meta[0], e.meta.data() + 1,
                                         int(e.meta.size()) - 1));
            } else {
                node->event.eventWord = e.eventWord;
                node->event.dataWord = e.dataWord;
            }
            // The call stands before && so that it is made even after an earlier failure; the flag
            // then remembers any failure.
            all = out.PutEvents(e.time - now, node) && all;
            now = e.time;
            FreeEventChain(node);
        }
        all = out.PutEndOfTrack(endTime) && all;
        all = out.Close() && all;
        if (ok) *ok = all;
        // The bytes are returned whether or not the write succeeded, so a test that expects
        // success has to look at ok.
        return Bytes(out.GetData(), out.GetData() + out.GetSize());
    }

    // Expected image of a type 0 file: one track, 384 ticks per quarter note, and a big-endian
    // length counting the event bytes. The end of track must be part of the events passed in.
    static Bytes Track(const Bytes& events)
    {
        Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80, 'M', 'T', 'r', 'k'};
        const uint32_t n = uint32_t(events.size());
        file.insert(file.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        file.insert(file.end(), events.begin(), events.end());
        return file;
    }
};

TEST_F(SMFWriterTest, WorkedExampleByteForByte)
{
    bool ok = false;
    // 384 is 3 x 128 + 0, hence the delta bytes 83 00. The note off is written as a note on with
    // velocity 0, so the status 90 need not be repeated and 3C 00 is enough. Its release velocity
    // of 64 does not reach the file.
    const Bytes file = Write(
        {{0, Ch(kEventNoteOn, 0, 60, 100), 0, {}}, {384, Ch(kEventNoteOff, 0, 60, 64), 0, {}}}, 384,
        &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(file,
              Track({0x00, 0x90, 0x3C, 0x64, 0x83, 0x00, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
}

TEST_F(SMFWriterTest, EventEncodings)
{
    const Bytes chordName = [] {
        char text[32];
        // The code is 0x0C020200, the same four bytes that follow 08 in the chord row below.
        // Taking the text from FormatChordName keeps the test independent of how the name is
        // spelled.
        const int n = FormatChordName(0x0C000200u | 0x00020000u, text, sizeof text);
        return Bytes(text, text + n);
    }();
    // One length byte is enough, as the name comes from a buffer of 32 characters.
    Bytes chordText = {0x00, 0xFF, 0x01, uint8_t(chordName.size())};
    chordText.insert(chordText.end(), chordName.begin(), chordName.end());
    // A status byte is left out when it equals the one before. Control change and channel mode
    // share B2, so the second needs no status, whereas a meta event forces the next note to write
    // 90 again. The duration 192 becomes 81 40, since 128 + 64 = 192. In the sound rows, the
    // length 09 counts everything after it including F7; the byte after 78 01 is 1 for on and 0
    // for off, followed by channel, key and velocity.
    const struct {
        const char* name;
        std::vector<SPut> events;
        // clang-format off
        Bytes track; // without the end of track
    } rows[] = {
        {"program change after a note on writes its status, a second does not",
         {{0, Ch(kEventNoteOn, 1, 60, 100), 0, {}}, {0, Ch(kEventProgramChange, 1, 5, 0), 0, {}},
          {0, Ch(kEventProgramChange, 1, 6, 0), 0, {}}},
         {0x00, 0x91, 0x3C, 0x64, 0x00, 0xC1, 0x05, 0x00, 0x06}},
        // clang-format on
        {"a meta event between note ons clears the running status",
         // clang-format off
         {{0, Ch(kEventNoteOn, 0, 60, 100), 0, {}}, Meta(0, {0x01, 'a'}), {0, Ch(kEventNoteOn, 0, 62, 100), 0, {}}},
         {0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x01, 0x01, 'a', 0x00, 0x90, 0x3E, 0x64}},
        // clang-format on
        {"control, channel mode, pressure, bend",
         {{0, Ch(kEventControlChange, 2, 7, 90), 0, {}},
          {0, Ch(kEventChannelMode, 2, 121, 0), 0, {}},
          {0, Ch(kEventChannelPressure, 2, 33, 0), 0, {}},
          {0, Ch(kEventPolyPressure, 2, 60, 9), 0, {}},
          {0, Ch(kEventPitchBend, 2, 0, 64), 0, {}}},
         {0x00, 0xB2, 0x07, 0x5A, 0x00, 0x79, 0x00, 0x00, 0xD2, 0x21, 0x00, 0xA2, 0x3C, 0x09, 0x00,
          0xE2, 0x00, 0x40}},
        {"note with duration: the note off from the queue",
         {{0, Ch(kEventNoteWithDuration, 0, 60, 100), 0x20000000u | 192, {}}},
         {0x00, 0x90, 0x3C, 0x64, 0x81, 0x40, 0x3C, 0x00}},
        {"note with duration 0: the note off at once",
         {{0, Ch(kEventNoteWithDuration, 0, 60, 100), 0, {}}},
         {0x00, 0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00}},
        {"old-style sound on and off, device byte 3F",
         {{0, Ch(kEventSoundOn, 3, 60, 100), 0, {}}, {0, Ch(kEventSoundOff, 3, 60, 0), 0, {}}},
         {0x00, 0xF0, 0x09, 0x7D, 0x3F, 0x78, 0x01, 0x01, 0x03, 0x3C, 0x64, 0xF7,
          0x00, 0xF0, 0x09, 0x7D, 0x3F, 0x78, 0x01, 0x00, 0x03, 0x3C, 0x00, 0xF7}},
        {"sound with duration",
         {{0, Ch(kEventSoundWithDuration, 0, 60, 100), 0x05000000u | 10, {}}},
         {0x00, 0xF0, 0x09, 0x7D, 0x3F, 0x78, 0x01, 0x01, 0x00, 0x3C, 0x64, 0xF7,
          0x0A, 0xF0, 0x09, 0x7D, 0x3F, 0x78, 0x01, 0x00, 0x00, 0x3C, 0x05, 0xF7}},
        {"chord event as a text event", {Meta(0, {0x7E, 0x08, 0x0C, 0x02, 0x02, 0x00})}, chordText},
        {"other internal event under the maker's identifier",
         {Meta(0, {0x7E, 0x09, 0x05})},
         {0x00, 0xFF, 0x7F, 0x04, 0x7D, 0x60, 0x09, 0x05}},
        {"tempo", {Meta(0, {0x51, 0x07, 0xA1, 0x20})}, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
        {"a null event writes nothing", {Meta(0, {0x7E, 0x00})}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t end = 0;
        // The end is put at the last event's start. Where a note or sound lasts longer, the end of
        // track moves behind its off event, so its delta is 0 in every row.
        for (const SPut& e : row.events) end = std::max(end, e.time);
        Bytes events = row.track;
        const Bytes eot = {0x00, 0xFF, 0x2F, 0x00};
        events.insert(events.end(), eot.begin(), eot.end());
        bool ok = false;
        EXPECT_EQ(Write(row.events, end, &ok), Track(events));
        EXPECT_TRUE(ok);
    }
}

TEST_F(SMFWriterTest, SysExForms)
{
    CJSMidiOut out;
    SMidiEventNode* node = AllocEventNode();
    // Data beginning with F0 is written as an F0 event: the F0 becomes the status and is not
    // counted, which leaves a length of 3.
    MakeSysEx(node->event, {0xF0, 0x43, 0x10, 0xF7});
    EXPECT_TRUE(out.PutEvents(0, node));
    // Data without a leading F0 goes out as an F7 event with all its bytes, here with length 2.
    // The same node is used again, one tick later.
    MakeSysEx(node->event, {0x01, 0x02});
    EXPECT_TRUE(out.PutEvents(1, node));
    FreeEventChain(node);
    EXPECT_TRUE(out.PutEndOfTrack(1));
    EXPECT_TRUE(out.Close());
    const Bytes file(out.GetData(), out.GetData() + out.GetSize());
    EXPECT_EQ(file, Track({0x00, 0xF0, 0x03, 0x43, 0x10, 0xF7, 0x01, 0xF7, 0x02, 0x01, 0x02, 0x00,
                           0xFF, 0x2F, 0x00}));
}

TEST_F(SMFWriterTest, QueuedNoteOffsLaterThanTheLastEventAreWritten)
{
    // The end of track is put at the note on's time; the note ends later.
    bool ok = false;
    // The off event is due at 384 although the end is put at 0. Closing the track has to empty the
    // queue first, or the note would never end in the file.
    const Bytes file = Write({{0, Ch(kEventNoteWithDuration, 0, 60, 100), 384, {}}}, 0, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(file,
              Track({0x00, 0x90, 0x3C, 0x64, 0x83, 0x00, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}));
}

TEST_F(SMFWriterTest, DeltaAboveTheLargestFailsTheWrite)
{
    // Starts as true, so the false expected below must come from Write.
    bool ok = true;
    // The test checks the flag, not the bytes.
    (void)Write({{0x10000000u, Ch(kEventNoteOn, 0, 60, 100), 0, {}}}, 0x10000000u, &ok);
    EXPECT_FALSE(ok);
    // The delta writer alone clamps.
    CMemOut memory;
    CEncoderSMF0 encoder(&memory);
    EXPECT_TRUE(encoder.Open());
    // Unlike the full write, this call reports success and writes the largest delta, 0x0FFFFFFF,
    // as FF FF FF 7F.
    EXPECT_TRUE(encoder.WriteDelta(0x10000000u));
    // Open has already written the headers, so the comparison starts behind them.
    const Bytes written(memory.GetBuffer() + kSMFHeaderSize, memory.GetBuffer() + memory.GetSize());
    EXPECT_EQ(written, (Bytes{0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST_F(SMFWriterTest, DurationEndingBeyondTheTimeLineIsRefused)
{
    // 0xFF ticks on from here is 0xFFFFFFFF, the last time there is. With 0x100 the 32-bit sum
    // would wrap to 0 and the note off would come before its note on.
    const uint32_t start = 0xFFFFFF00u;
    const struct {
        const char* name;
        uint8_t kind;
        uint32_t duration;
        bool ok;
    } rows[] = {
        {"note ending at the last time", kEventNoteWithDuration, 0xFF, true},
        {"note ending past the last time", kEventNoteWithDuration, 0x100, false},
        {"note with the largest duration", kEventNoteWithDuration, 0x00FFFFFFu, false},
        {"sound ending past the last time", kEventSoundWithDuration, 0x100, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMemOut memory;
        CEncoderSMF0 encoder(&memory);
        ASSERT_TRUE(encoder.Open());
        // Brings the encoder to the start time without writing anything, so the events can be put
        // there without a delta that is too large.
        ASSERT_TRUE(encoder.JumpTo(start, start));
        SMidiEvent event;
        event.eventWord = Ch(row.kind, 0, 60, 100);
        event.dataWord = row.duration;
        EXPECT_EQ(encoder.WriteEvent(start, event), row.ok);
        if (row.ok) continue;
        // Refused before anything was written or queued.
        EXPECT_EQ(memory.GetSize(), kSMFHeaderSize);
        // Moving to the last possible time would write any note off still in the queue. The
        // unchanged size shows that the refused event left none.
        EXPECT_TRUE(encoder.PrepareTime(0xFFFFFFFFu));
        EXPECT_EQ(memory.GetSize(), kSMFHeaderSize);
    }
}

TEST_F(SMFWriterTest, NoteOffModeZeroWritesNoteOffs)
{
    CJSMidiOut out;
    // Set before the first event, so the mode holds for the whole track.
    out.SetNoteOffMode(0);
    SMidiEventNode* node = AllocEventNode();
    node->event.eventWord = Ch(kEventNoteOff, 0, 60, 40);
    EXPECT_TRUE(out.PutEvents(0, node));
    // 11 fits the kind field of the event word, but the writer has no encoding for it and must
    // report that instead of skipping the event.
    node->event.eventWord = Ch(11, 0, 60, 40);
    EXPECT_FALSE(out.PutEvents(0, node)) << "a kind without a file form fails";
    FreeEventChain(node);
}

TEST_F(SMFWriterTest, FixedBufferTooSmallFails)
{
    // Even an empty type 0 file starts with 14 header bytes and 8 for the track chunk, so 20 bytes
    // cannot hold the headers.
    uint8_t buffer[20];
    CJSMidiOut out(buffer, sizeof buffer);
    // The failure may show up in either call. If the first one fails, Close is not called at all.
    EXPECT_FALSE(out.PutEndOfTrack(0) && out.Close());
}

TEST_F(SMFWriterTest, TypeOneTracks)
{
    CMemOut memory;
    // Open is not told how many tracks will follow, yet the finished header must carry the count
    // 2. The order for each track is BeginTrack, events, PutEndOfTrack, EndTrack; Close comes
    // last.
    CEncoderSMF1 encoder(&memory);
    ASSERT_TRUE(encoder.Open());
    for (int t = 0; t < 2; ++t) {
        ASSERT_TRUE(encoder.BeginTrack());
        // Must hold for the second track too, so the first one's events may not count towards it.
        EXPECT_TRUE(encoder.IsTrackEmpty());
        SMidiEventNode* node = AllocEventNode();
        node->event.eventWord = Ch(kEventNoteOn, 0, 60 + t, 100);
        // The second track has key 61 at time 1, which gives 01 90 3D 64. The status is written in
        // full because running status does not carry over from one track to the next.
        EXPECT_TRUE(encoder.PutEvents(uint32_t(t), node));
        FreeEventChain(node);
        EXPECT_TRUE(encoder.PutEndOfTrack(uint32_t(t)));
        EXPECT_TRUE(encoder.EndTrack());
    }
    EXPECT_TRUE(encoder.Close());
    const Bytes file(memory.GetBuffer(), memory.GetBuffer() + memory.GetSize());
    // clang-format off
    const Bytes expected = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0x80,
                            'M', 'T', 'r', 'k', 0, 0, 0, 8, 0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00,
                            'M', 'T', 'r', 'k', 0, 0, 0, 8, 0x01, 0x90, 0x3D, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    // clang-format on
    EXPECT_EQ(file, expected);
}

TEST_F(SMFWriterTest, AbortedTrackIsOverwrittenAndLeavesNoNoteOff)
{
    CMemOut memory;
    CEncoderSMF1 encoder(&memory);
    ASSERT_TRUE(encoder.Open());
    ASSERT_TRUE(encoder.BeginTrack());
    SMidiEventNode* node = AllocEventNode();
    node->event.eventWord = Ch(kEventNoteWithDuration, 0, 60, 100);
    node->event.dataWord = 500;  // its note off waits in the queue
    EXPECT_TRUE(encoder.PutEvents(0, node));
    // Gives up the track and must also empty the queue. Otherwise the note off due at 500 would
    // turn up in the next track, where its note was never started.
    encoder.AbortTrack();
    EXPECT_EQ(encoder.GetQueuedNoteOffs(), 0);
    ASSERT_TRUE(encoder.BeginTrack());
    node->event.eventWord = Ch(kEventNoteOn, 0, 61, 100);
    // The node is used again and still holds the duration 500.
    node->event.dataWord = 0;
    EXPECT_TRUE(encoder.PutEvents(0, node));
    FreeEventChain(node);
    EXPECT_TRUE(encoder.PutEndOfTrack(0));
    EXPECT_TRUE(encoder.EndTrack());
    EXPECT_TRUE(encoder.Close());
    // One track of eight bytes with key 61 is expected and a track count of 1: the new track takes
    // the place of the aborted one, which leaves neither bytes nor a count behind.
    const Bytes file(memory.GetBuffer(), memory.GetBuffer() + memory.GetSize());
    // clang-format off
    const Bytes expected = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0x80,
                            'M', 'T', 'r', 'k', 0, 0, 0, 8, 0x00, 0x90, 0x3D, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    // clang-format on
    EXPECT_EQ(file, expected);
}

}  // namespace
