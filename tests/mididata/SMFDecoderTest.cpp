/*
 * Builds small Standard MIDI File images in memory, decodes them and compares the events with
 * hand-written lists. Chunk, File and Plus assemble an image, BuildSMFDecoder or CMemSMF0Reader
 * turns it into a decoder, and ReadAll drains that decoder into SGot records that can be compared
 * and printed. Some cases skip the file level and drive CDecSMF0 and CDecSMF1 directly, to pin
 * down how tracks are attached, added, restarted and deleted. The last case makes a round trip: it
 * writes events with CJSMidiOut and reads the finished file back.
 */
#include "mididata/SMFDecoder.h"

#include "EventTestSupport.h"
#include "mididata/ChordNames.h"
#include "mididata/PropertyStreamEvent.h"
#include "mididata/SMFWriter.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An event flattened for comparison. The data is a copy, so it stays valid after the event node is
// freed, and it is left empty for kinds other than meta and SysEx.
struct SGot {
    uint32_t time;
    uint32_t eventWord;
    Bytes data;
    bool operator==(const SGot& o) const
    {
        return time == o.time && eventWord == o.eventWord && data == o.data;
    }
};

// Lets a failed comparison print its events. The event word appears in hex, since its fields are
// bit groups; the data bytes are cast to int because a uint8_t would be printed as a character.
std::ostream& operator<<(std::ostream& os, const SGot& g)
{
    os << "{" << g.time << ", 0x" << std::hex << g.eventWord << std::dec << ", [";
    for (uint8_t b : g.data)
        // clang-format off
        os << int(b) << " ";
    return os << "]}";
    // clang-format on
}

// Puts a tag and a big-endian 32-bit length before the data. Exactly four characters of the tag
// are copied, so it must have at least four. Three data bytes, for example, give the length 00 00
// 00 03.
Bytes Chunk(const char* tag, const Bytes& data)
{
    Bytes out(tag, tag + 4);
    const uint32_t n = uint32_t(data.size());
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Lays out a header chunk of six data bytes, then one MTrk chunk per track. The division 0x0180 is
// 384 ticks per quarter note. The track count fills one byte, so a list must stay below 256
// tracks. Tests that patch bytes rely on these offsets: header length at 4 to 7, division at 12
// and 13, first track's length at 18 to 21, its data from 22.
Bytes File(uint16_t format, const std::vector<Bytes>& tracks, const char* headerTag = "MThd")
{
    Bytes out = Chunk(
        headerTag, {uint8_t(format >> 8), uint8_t(format), 0, uint8_t(tracks.size()), 0x01, 0x80});
    for (const Bytes& t : tracks) {
        const Bytes c = Chunk("MTrk", t);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

// Takes the first operand by value and appends to that copy, so shared constants such as kEnd can
// be passed without being changed.
Bytes Plus(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A complete end of track with delta 0, so it falls at the time of the event before it.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Holds the helpers that turn a decoder or a file image into a list of SGot, and those that build
// the expected words.
class SMFDecoderTest : public EventPoolTest {
protected:
    // Every event of the decoder with its absolute time.
    static std::vector<SGot> ReadAll(CDecBase& dec, bool begin = true)
    {
        // Pass false for begin when the decoder has already been started, as with the one a
        // CMemSMF0Reader hands out after Open. The guard bounds the loop, so a decoder that never
        // reaches its end fails the comparison instead of hanging the test.
        std::vector<SGot> got;
        if (begin && dec.Begin() < 0) return got;
        for (int guard = 0; guard < 100000 && !dec.IsAtEnd(); ++guard) {
            SMidiEventNode* chain = nullptr;
            dec.GetNextEvent(chain);
            if (!chain) break;
            // One call can deliver several linked events. They share a single absolute time, which
            // is read from the decoder after the call.
            for (SMidiEventNode* n = chain; n; n = n->GetNext()) {
                const bool hasData =
                    n->event.GetKind() == kEventMeta || n->event.GetKind() == kEventSysEx;
                // kEventOutOfLine is masked out so that expected words need not carry it; the data
                // itself is compared through DataOf.
                got.push_back({dec.GetAbsoluteTime(), n->event.eventWord & ~kEventOutOfLine,
                               hasData ? DataOf(n->event) : Bytes{}});
            }
            // The chain belongs to the caller, so it is given back once its bytes have been
            // copied.
            FreeEventChain(chain);
        }
        return got;
    }

    // The merged tracks as the karaoke decorator of BuildSMFDecoder reads them.
    static std::vector<SGot> Decode(const Bytes& file)
    {
        auto dec = BuildSMFDecoder(file.data(), uint32_t(file.size()));
        // A refused file and a decoder whose Begin fails both give an empty list. Tests that must
        // tell a refusal apart call BuildSMFDecoder themselves.
        if (!dec || !dec->GetDecoder()) return {};
        return ReadAll(*dec->GetDecoder());
    }

    static int TrackCount(const CDecKaraDecorator& dec)
    {
        // The cast is unchecked: it relies on the decorator from BuildSMFDecoder wrapping a
        // CDecSMF1.
        return static_cast<const CDecSMF1*>(dec.GetDecoder())->GetTrackCount();
    }

    static uint32_t Meta(uint8_t type, int length)
    {
        // The meta type sits in bits 8 to 15 and the data length starts at bit 16. Meta(0x51, 3)
        // is therefore kEventMeta with 0x00035100 added.
        return kEventMeta | uint32_t(type) << 8 | uint32_t(length) << 16;
    }
    // The null event stands in for something that was read but has no event of its own: internal
    // type 7E with the single data byte 0. It keeps its time, so the delta is not lost.
    static SGot Null(uint32_t time) { return {time, Meta(0x7E, 1), {0}}; }
    static SGot End(uint32_t time) { return {time, Meta(0x2F, 0), {}}; }
};

TEST_F(SMFDecoderTest, TrackEvents)
{
    uint32_t am7 = 0;
    ASSERT_TRUE(ParseChordName("Am7", 3, am7));
    // A chord event is the byte 8 followed by the chord code, high byte first. The masks keep
    // seven bits of the two middle bytes and six of the last, which makes the five data bytes that
    // Meta(0x7E, 5) announces.
    const Bytes am7Event = {8, uint8_t(am7 >> 24), uint8_t((am7 >> 16) & 0x7F),
                            uint8_t((am7 >> 8) & 0x7F), uint8_t(am7 & 0x3F)};
    // In the maker's chord rows, the byte 08 is followed by four code bytes and perhaps a type
    // byte. The type byte replaces the first code byte: code 00 00 00 00 with 0C gives 12, 0, 0,
    // 0. A final type of 22 clears the last code byte, so 5 becomes 0, but only when a type byte
    // is present. A type byte of 24 does not replace the 22 already in the code.
    const struct {
        const char* name;
        Bytes track;  // before the end of track
        // Expected without the end of track. In the running status row, 92 3C 40 is followed by
        // delta 10 and the bare data 3E 41; the status 92 is used again, giving key 62 on channel
        // 2 at time 16.
        std::vector<SGot> events;
    } rows[] = {
        {"note on velocity 0 is a note off of 64",
         {0x00, 0x90, 0x3C, 0x00},
         {{0, ChannelWord(0, 0, 60, 64), {}}}},
        {"controller 120 is a channel mode message",
         {0x00, 0xB0, 0x78, 0x00},
         {{0, ChannelWord(8, 0, 120, 0), {}}}},
        {"running status",
         {0x00, 0x92, 0x3C, 0x40, 0x10, 0x3E, 0x41},
         {{0, ChannelWord(1, 2, 60, 64), {}}, {16, ChannelWord(1, 2, 62, 65), {}}}},
        {"program change has one data byte",
         {0x00, 0xC3, 0x05, 0x00, 0x06},
         {{0, ChannelWord(4, 3, 5, 0), {}}, {0, ChannelWord(4, 3, 6, 0), {}}}},
        {"a status byte where data is due gives the null event", {0x00, 0x90, 0x90}, {Null(0)}},
        {"a note off's velocity with bit 7 becomes 64",
         {0x00, 0x80, 0x3C, 0x90},
         {{0, ChannelWord(0, 0, 60, 64), {}}}},
        // clang-format off
        {"text holding Am7 becomes a chord", {0x00, 0xFF, 0x01, 0x03, 'A', 'm', '7'}, {{0, Meta(0x7E, 5), am7Event}}},
        {"text holding Hello stays text", {0x00, 0xFF, 0x01, 0x05, 'H', 'e', 'l', 'l', 'o'},
         {{0, Meta(1, 5), {'H', 'e', 'l', 'l', 'o'}}}},
        // clang-format on
        {"an empty text stays an empty text", {0x00, 0xFF, 0x01, 0x00}, {{0, Meta(1, 0), {}}}},
        {"track name arrives as instrument name",
         {0x00, 0xFF, 0x03, 0x01, 'T'},
         {{0, Meta(4, 1), {'T'}}}},
        {"maker's event 9",
         {0x00, 0xFF, 0x7F, 0x04, 0x7D, 0x60, 0x09, 0x05},
         {{0, Meta(0x7E, 2), {9, 5}}}},
        {"maker's event 10, missing bytes are 0",
         {0x00, 0xFF, 0x7F, 0x03, 0x7D, 0x60, 0x0A},
         {{0, Meta(0x7E, 4), {10, 0, 0, 0}}}},
        // clang-format off
        {"maker's event 7 keeps all bytes", {0x00, 0xFF, 0x7F, 0x05, 0x7D, 0x60, 0x07, 'h', 'i'},
         {{0, Meta(0x7E, 3), {7, 'h', 'i'}}}},
        // clang-format on
        {"maker's chord with a type byte",
         {0x00, 0xFF, 0x7F, 0x08, 0x7D, 0x60, 0x08, 0x00, 0x00, 0x00, 0x00, 0x0C},
         {{0, Meta(0x7E, 5), {8, 12, 0, 0, 0}}}},
        {"maker's chord: type byte 22 clears the tensions",
         {0x00, 0xFF, 0x7F, 0x08, 0x7D, 0x60, 0x08, 0x00, 0x00, 0x00, 0x05, 0x16},
         {{0, Meta(0x7E, 5), {8, 22, 0, 0, 0}}}},
        {"maker's chord: code type 22 and a type byte of 24 or more clears the tensions",
         {0x00, 0xFF, 0x7F, 0x08, 0x7D, 0x60, 0x08, 0x16, 0x00, 0x00, 0x05, 0x18},
         {{0, Meta(0x7E, 5), {8, 22, 0, 0, 0}}}},
        {"maker's chord: type byte 22 replaced by another keeps the tensions",
         {0x00, 0xFF, 0x7F, 0x08, 0x7D, 0x60, 0x08, 0x16, 0x00, 0x00, 0x05, 0x0C},
         {{0, Meta(0x7E, 5), {8, 12, 0, 0, 5}}}},
        {"maker's chord: code type 22 without a type byte keeps the tensions",
         {0x00, 0xFF, 0x7F, 0x07, 0x7D, 0x60, 0x08, 0x16, 0x00, 0x00, 0x05},
         {{0, Meta(0x7E, 5), {8, 22, 0, 0, 5}}}},
        {"another maker's sub-type stays sequencer-specific",
         {0x00, 0xFF, 0x7F, 0x03, 0x7D, 0x60, 0x30},
         {{0, Meta(0x7F, 3), {0x7D, 0x60, 0x30}}}},
        {"another maker stays",
         {0x00, 0xFF, 0x7F, 0x02, 0x43, 0x01},
         {{0, Meta(0x7F, 2), {0x43, 0x01}}}},
        {"type 7E is dropped", {0x00, 0xFF, 0x7E, 0x02, 0x01, 0x02}, {Null(0)}},
        {"F0 SysEx gets its F0 back",
         {0x00, 0xF0, 0x03, 0x43, 0x10, 0xF7},
         {{0, kEventSysEx | 4u << 16, {0xF0, 0x43, 0x10, 0xF7}}}},
        {"F7 SysEx as read",
         {0x00, 0xF7, 0x02, 0x01, 0xF7},
         {{0, kEventSysEx | 2u << 16, {0x01, 0xF7}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<SGot> expected = row.events;
        // kEnd has delta 0, so the end of track is expected at the time of the row's last event.
        // Each row therefore needs at least one expected event.
        expected.push_back(End(expected.back().time));
        EXPECT_EQ(Decode(File(0, {Plus(row.track, kEnd)})), expected);
    }
}

// Once the bytes can no longer be followed, the decoder drops the bad event without a null event
// and closes the track itself. The good note before it must survive. In the first row the length
// 0x20 asks for 32 bytes where one is left.
TEST_F(SMFDecoderTest, MalformedTracksEndWithOneEndOfTrack)
{
    const struct {
        const char* name;
        Bytes track;
        std::vector<SGot> events;
    } rows[] = {
        {"meta length beyond the track",
         {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x20, 'a'},
         {{0, ChannelWord(1, 0, 60, 64), {}}, End(0)}},
        {"SysEx length beyond the track",
         {0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x7F, 0x01},
         {{0, ChannelWord(1, 0, 60, 64), {}}, End(0)}},
        {"data byte without running status",
         {0x00, 0x90, 0x3C, 0x40, 0x00, 0xF1, 0x00},
         {{0, ChannelWord(1, 0, 60, 64), {}}, End(0)}},
        {"a fifth delta byte",
         {0x00, 0x90, 0x3C, 0x40, 0x81, 0x81, 0x81, 0x81, 0x00},
         {{0, ChannelWord(1, 0, 60, 64), {}}, End(0)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // No kEnd is appended here, so the expected end of track can come from the decoder alone.
        EXPECT_EQ(Decode(File(0, {row.track})), row.events);
    }
}

TEST_F(SMFDecoderTest, PresentDataTooLongForAnEventIsSkipped)
{
    // The length bytes 82 B8 40 hold seven bits each: 2 x 16384 + 56 x 128 + 64 = 40000. All of
    // the data is present, so the decoder can step over it and go on.
    Bytes track = {0x00, 0xFF, 0x01, 0x82, 0xB8, 0x40};  // 40000 bytes
    track.resize(track.size() + 40000, 'x');
    track.insert(track.end(), {0x00, 0x90, 0x3C, 0x40});
    // A null event takes the place of the long text. The note after it shows that reading resumed
    // exactly behind the 40000 bytes.
    EXPECT_EQ(Decode(File(0, {Plus(track, kEnd)})),
              (std::vector<SGot>{Null(0), {0, ChannelWord(1, 0, 60, 64), {}}, End(0)}));
}

TEST_F(SMFDecoderTest, FileLevel)
{
    const Bytes note = Plus({0x00, 0x90, 0x3C, 0x40}, kEnd);
    // CMemSMF0Reader is stricter: MemReaderRefusals expects it to turn down the same tag.
    EXPECT_FALSE(Decode(File(0, {note}, "RIFF")).empty()) << "the first tag is not checked";
    // Format 2 is refused. The temporary image behind the pointer lives until the whole expression
    // has been evaluated, so it is still there during the call.
    EXPECT_EQ(BuildSMFDecoder(File(2, {note}).data(), uint32_t(File(2, {note}).size())), nullptr);
    EXPECT_EQ(BuildSMFDecoder(nullptr, 0), nullptr);
    // Too short for the header fields.
    const Bytes shortFile = {'M', 'T', 'h', 'd', 0, 0, 0, 2, 0, 0};
    // The image is ten bytes long and stops after the format, so the track count and division
    // cannot be read.
    EXPECT_EQ(BuildSMFDecoder(shortFile.data(), uint32_t(shortFile.size())), nullptr);
    // A track running past the image.
    Bytes cut = File(0, {note});
    // The track's length field still says 8, but six bytes remain.
    cut.resize(cut.size() - 2);
    EXPECT_EQ(BuildSMFDecoder(cut.data(), uint32_t(cut.size())), nullptr);
    // No track with events.
    const Bytes none = File(0, {});
    // A bare header of 14 bytes with a track count of 0.
    EXPECT_EQ(BuildSMFDecoder(none.data(), uint32_t(none.size())), nullptr);
}

// The limit of 32 applies to the chunks after the header, whatever their tag, and not to the
// tracks found among them.
TEST_F(SMFDecoderTest, AtMost32ChunksAndUnknownChunksCount)
{
    std::vector<Bytes> tracks(40, Plus({0x00, 0x90, 0x3C, 0x40}, kEnd));
    auto dec = BuildSMFDecoder(File(1, tracks).data(), uint32_t(File(1, tracks).size()));
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(TrackCount(*dec), 32);

    // The header announces one track, but 37 chunks follow: a track, JUNK and 35 more tracks. The
    // first 32 are taken, JUNK uses up one of them, and 31 tracks remain. The count in the header
    // is thus no limit.
    Bytes file = File(1, {tracks[0]});
    const Bytes junk = Chunk("JUNK", {1, 2, 3});
    file.insert(file.end(), junk.begin(), junk.end());
    for (int i = 0; i < 35; ++i) {
        const Bytes c = Chunk("MTrk", tracks[0]);
        file.insert(file.end(), c.begin(), c.end());
    }
    dec = BuildSMFDecoder(file.data(), uint32_t(file.size()));
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(TrackCount(*dec), 31);
}

TEST_F(SMFDecoderTest, MergeOrdersMetaFirstAndKeepsOneEndOfTrack)
{
    // The note track ends at 16 and the tempo track at 32. At time 0 the tempo comes first
    // although its track is second in the file. The end of track at 16 turns into a null event
    // because the other track is still running; the one at 32 closes the merged list.
    const Bytes noteTrack = Plus({0x00, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x40}, kEnd);
    const Bytes tempoTrack = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x20, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(Decode(File(1, {noteTrack, tempoTrack})),
              (std::vector<SGot>{{0, Meta(0x51, 3), {0x07, 0xA1, 0x20}},
                                 {0, ChannelWord(1, 0, 60, 64), {}},
                                 {16, ChannelWord(0, 0, 60, 64), {}},
                                 Null(16),
                                 End(32)}));
}

TEST_F(SMFDecoderTest, TrackWithoutEndOfTrackEndsAlone)
{
    // The text event claims 127 bytes and none follow, so this track stops after its note. The
    // other track must play on to its own end at 32, and no null event marks where the broken one
    // stopped.
    const Bytes broken = {0x00, 0x91, 0x3C, 0x40, 0x05, 0xFF, 0x01, 0x7F};
    const Bytes good = Plus({0x10, 0x90, 0x3E, 0x40}, {0x10, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(Decode(File(1, {broken, good})),
              (std::vector<SGot>{{0, ChannelWord(1, 1, 60, 64), {}},
                                 {16, ChannelWord(1, 0, 62, 64), {}},
                                 End(32)}));
    // The last track to end lacks its end of track: one is added.
    const Bytes late = {0x00, 0x91, 0x3C, 0x40, 0x40, 0x91, 0x3D, 0x40};
    // The good track ends at 32 while this one still has a note at 64, so that end becomes a null
    // event. The added end of track takes the time of the last note, 64.
    EXPECT_EQ(Decode(File(1, {late, good})), (std::vector<SGot>{{0, ChannelWord(1, 1, 60, 64), {}},
                                                                {16, ChannelWord(1, 0, 62, 64), {}},
                                                                Null(32),
                                                                {64, ChannelWord(1, 1, 61, 64), {}},
                                                                End(64)}));
}

TEST_F(SMFDecoderTest, CheckStreamDetachesMissingBytes)
{
    const Bytes track = kEnd;
    // With nothing attached there is no stream to approve, so the check fails.
    CDecSMF0 unattached(0, false);
    EXPECT_FALSE(unattached.CheckStream());

    CDecSMF0 good(0, false);
    ASSERT_TRUE(good.AttachChecked(track.data(), uint32_t(track.size()), kSMFTrackKindMTrk));
    EXPECT_TRUE(good.CheckStream());
    // A decoder holds one track at a time; a second Attach is refused while the first is in place.
    EXPECT_FALSE(good.Attach(track.data(), uint32_t(track.size()), kSMFTrackKindMTrk))
        << "already attached";

    CDecSMF0 missing(0, false);
    // A null pointer with a non-zero length counts as missing bytes.
    EXPECT_FALSE(missing.AttachChecked(nullptr, 4, kSMFTrackKindMTrk));
    // The missing bytes were detached: another track can be attached.
    EXPECT_TRUE(missing.AttachChecked(track.data(), uint32_t(track.size()), kSMFTrackKindXFKM));
    // The kind comes from the attach that succeeded, not from the refused one before it.
    EXPECT_EQ(missing.GetTrackKind(), kSMFTrackKindXFKM);
}

TEST_F(SMFDecoderTest, TracksAddedFromMemoryStartOnRestart)
{
    // The name is at time 0 and the note at 16. The tempo track below has its end at 0, which
    // explains the Null(0) expected in the merged list.
    const Bytes named = Plus({0x00, 0xFF, 0x03, 0x01, 'T', 0x10, 0x90, 0x3C, 0x40}, kEnd);
    const Bytes tempo = Plus({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, kEnd);
    const struct {
        const char* name;
        // With true the name keeps its meta type 3; with false it arrives as type 4, as it does in
        // the files read through Decode.
        bool keepTrackNames;
        uint8_t nameType;
    } rows[] = {
        {"track names kept", true, 3},
        {"track names as instrument names", false, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CDecSMF1 merger;
        ASSERT_TRUE(merger.AddTrackFromStream(named.data(), uint32_t(named.size()),
                                              kSMFTrackKindMTrk, row.keepTrackNames));
        ASSERT_TRUE(merger.AddTrackFromStream(tempo.data(), uint32_t(tempo.size()),
                                              kSMFTrackKindXFKM, row.keepTrackNames));
        // A refused track must leave the merger as it was, hence the count of 2 on the next line.
        EXPECT_FALSE(merger.AddTrackFromStream(nullptr, 3, kSMFTrackKindMTrk, row.keepTrackNames));
        EXPECT_EQ(merger.GetTrackCount(), 2);
        EXPECT_TRUE(merger.HasKaraokeTrack());
        // Both flag values must succeed and keep the tracks. ReadAll then calls Begin itself, so
        // the list is read from the start and not from where an earlier restart left it.
        EXPECT_TRUE(merger.Restart(false));
        EXPECT_TRUE(merger.Restart(true));
        EXPECT_EQ(merger.GetTrackCount(), 2);
        EXPECT_EQ(ReadAll(merger), (std::vector<SGot>{{0, Meta(row.nameType, 1), {'T'}},
                                                      {0, Meta(0x51, 3), {0x07, 0xA1, 0x20}},
                                                      Null(0),
                                                      {16, ChannelWord(1, 0, 60, 64), {}},
                                                      End(16)}));
    }
}

TEST_F(SMFDecoderTest, FailedRestartDeletesEveryTrack)
{
    const Bytes good = Plus({0x00, 0x90, 0x3C, 0x40}, kEnd);
    // A delta and the status F4, from which the decoder gets no event at all.
    const Bytes noEvent = {0x00, 0xF4};
    const struct {
        const char* name;
        // Passed to Restart. The missing bytes must make it fail with either value.
        bool flag;
        bool missingBytes;  // the second track is attached to missing bytes
        const Bytes* second;
    } rows[] = {
        {"missing bytes fail the check", false, true, nullptr},
        {"missing bytes fail the restart", true, true, nullptr},
        {"a track without events fails the restart", true, false, &noEvent},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CDecSMF1 merger;
        ASSERT_TRUE(merger.AddTrackFromStream(good.data(), uint32_t(good.size()), kSMFTrackKindMTrk,
                                              false));
        if (row.missingBytes) {
            auto track = std::make_unique<CDecSMF0>(0, false);
            // Attach takes the null pointer that AttachChecked would refuse. That is how a track
            // with missing bytes gets into the merger here.
            ASSERT_TRUE(track->Attach(nullptr, 4, kSMFTrackKindMTrk));
            // The false result does not mean the track was turned away. The merger has taken
            // ownership and counts it, as the count of 2 below shows.
            EXPECT_FALSE(merger.AddTrack(std::move(track))) << "no event, kept all the same";
        } else {
            // Bytes that are present are enough for this call to succeed, even if no event can be
            // read from them.
            ASSERT_TRUE(merger.AddTrackFromStream(row.second->data(), uint32_t(row.second->size()),
                                                  kSMFTrackKindMTrk, false));
        }
        EXPECT_EQ(merger.GetTrackCount(), 2);
        EXPECT_FALSE(merger.Restart(row.flag));
        // The good first track is deleted too; after a failed restart the merger is empty.
        EXPECT_EQ(merger.GetTrackCount(), 0);
    }
    CDecSMF1 empty;
    // Without tracks the flag decides the result: false succeeds, true fails.
    EXPECT_TRUE(empty.Restart(false));
    EXPECT_FALSE(empty.Restart(true));
}

TEST_F(SMFDecoderTest, TimeBeyondTheKeysEndsTheTrack)
{
    // Nine deltas of 0x0FFFFFFF pass 0x7FFFFFFE.
    Bytes track = {0x00, 0x90, 0x3C, 0x40};
    // The delta bytes FF FF FF 7F are 0x0FFFFFFF. Eight of them add up to 0x7FFFFFF8, which fits;
    // the ninth would give 0x8FFFFFF7.
    for (int i = 0; i < 9; ++i)
        track.insert(track.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40});
    track.insert(track.end(), kEnd.begin(), kEnd.end());
    const std::vector<SGot> got = Decode(File(0, {track}));
    ASSERT_FALSE(got.empty());
    // 8 x 0x0FFFFFFF still fits; the ninth note would pass 0x7FFFFFFE.
    EXPECT_EQ(got.size(), 10u) << "the note at 0, eight more, then the closing end of track";
    // The track's own end lies behind the note that does not fit, so this one is supplied by the
    // decoder.
    EXPECT_EQ(got.back().eventWord, Meta(0x2F, 0));
    for (size_t i = 1; i < got.size(); ++i) EXPECT_LE(got[i - 1].time, got[i].time);
}

TEST_F(SMFDecoderTest, RescaledTimeBeyond31BitsEndsTheTrack)
{
    // One tick per quarter: each delta of 0x400000 becomes 0x60000000, so the
    // third note would lie past what a time can carry.
    Bytes track = {0x00, 0x90, 0x3C, 0x40};
    // The delta bytes 82 80 80 00 are 2 x 0x200000 = 0x400000. Times are carried at 384 per
    // quarter, so with one tick per quarter the factor is 384. The second note lands on 0x60000000
    // and the third would need 0xC0000000.
    for (int i = 0; i < 4; ++i)
        track.insert(track.end(), {0x82, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40});
    track.insert(track.end(), kEnd.begin(), kEnd.end());
    Bytes file = File(0, {track});
    // Bytes 12 and 13 are the division; File has set them to 384.
    file[12] = 0x00;
    file[13] = 0x01;
    CMemSMF0Reader reader(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(reader.Open());
    // Open has already started the decoder, so ReadAll must not call Begin.
    const std::vector<SGot> got = ReadAll(*reader.GetDecoder(), false);
    ASSERT_FALSE(got.empty());
    for (size_t i = 1; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(got[i - 1].time, got[i].time);
        EXPECT_LE(got[i].time, kSMFMaxTime);
    }
    // The track holds five notes, so fewer than five events in total proves that it was cut short.
    EXPECT_LT(got.size(), 5u) << "the track ends before its time wraps";
}

TEST_F(SMFDecoderTest, MemReaderRefusals)
{
    const Bytes track = Plus({0x00, 0x90, 0x3C, 0x40}, kEnd);
    Bytes smpte = File(0, {track});
    // A set top bit in the division marks SMPTE time instead of ticks per quarter note.
    smpte[12] = 0xE7;
    Bytes longHeader = File(0, {track});
    // The low byte of the header length goes from 6 to 64, more than the whole image of 30 bytes
    // holds.
    longHeader[7] = 0x40;
    Bytes longTrack = File(0, {track});
    // The low byte of the track length goes from 8 to 64, with eight bytes left.
    longTrack[21] = 0x40;
    Bytes cut = File(0, {track});
    // This leaves the 14 header bytes and the first two of the track's tag.
    cut.resize(16);
    const struct {
        const char* name;
        Bytes file;
        bool ok;
    } rows[] = {
        {"type 0 of one track", File(0, {track}), true},
        {"type 1", File(1, {track}), false},
        {"two tracks", File(0, {track, track}), false},
        {"SMPTE division", smpte, false},
        {"header length beyond the data", longHeader, false},
        {"track length beyond the data", longTrack, false},
        {"cut in the header", cut, false},
        {"not MThd", File(0, {track}, "RIFF"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMemSMF0Reader reader(row.file.data(), uint32_t(row.file.size()));
        EXPECT_EQ(reader.Open(), row.ok);
        // A refused Open must also leave no decoder to pick up by mistake.
        EXPECT_EQ(reader.GetDecoder() != nullptr, row.ok);
    }
}

TEST_F(SMFDecoderTest, WrittenListsReadBack)
{
    uint32_t g7 = 0;
    ASSERT_TRUE(ParseChordName("G7", 2, g7));
    // An event to write, at an absolute time. For kind 7 the data word is the duration.
    struct SIn {
        uint32_t time;
        uint32_t word;
        uint32_t dataWord;
        uint32_t chord;  // non-zero: a chord event
    };
    const struct {
        const char* name;
        std::vector<SIn> in;
        // Absolute time passed to PutEndOfTrack. A note may outlast it: in the first row the
        // second note ends at 96 + 104 = 200, so the file ends at 200 and not at 192.
        uint32_t end;
        std::vector<SGot> out;
    } rows[] = {
        {"notes with duration as on/off pairs",
         {{0, ChannelWord(7, 0, 60, 100), 192, 0}, {96, ChannelWord(7, 1, 64, 90), 104, 0}},
         192,
         {{0, ChannelWord(1, 0, 60, 100), {}},
          {96, ChannelWord(1, 1, 64, 90), {}},
          {192, ChannelWord(0, 0, 60, 64), {}},
          {200, ChannelWord(0, 1, 64, 64), {}},
          End(200)}},
        {"chords as chord events",
         {{0, 0, 0, g7}},
         384,
         {{0,
           Meta(0x7E, 5),
           {8, uint8_t(g7 >> 24), uint8_t(g7 >> 16), uint8_t(g7 >> 8), uint8_t(g7)}},
          End(384)}},
        {"controllers and program changes",
         {{0, ChannelWord(4, 2, 7, 0), 0, 0}, {10, ChannelWord(3, 2, 7, 100), 0, 0}},
         10,
         {{0, ChannelWord(4, 2, 7, 0), {}}, {10, ChannelWord(3, 2, 7, 100), {}}, End(10)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CJSMidiOut out;
        uint32_t now = 0;
        for (const SIn& e : row.in) {
            SMidiEventNode* node = AllocEventNode();
            if (e.chord) {
                ASSERT_TRUE(MakeShortChordEvent(node->event, e.chord));
            } else {
                node->event.eventWord = e.word;
                node->event.dataWord = e.dataWord;
            }
            // PutEvents wants the distance from the previous event, so a row's times must not go
            // backwards or the unsigned difference would wrap. The node stays with the caller, who
            // frees it.
            EXPECT_TRUE(out.PutEvents(e.time - now, node));
            now = e.time;
            FreeEventChain(node);
        }
        EXPECT_TRUE(out.PutEndOfTrack(row.end));
        // Close completes the file, so it has to come before the data is handed to the reader.
        EXPECT_TRUE(out.Close());
        CMemSMF0Reader reader(out.GetData(), out.GetSize());
        ASSERT_TRUE(reader.Open());
        EXPECT_EQ(ReadAll(*reader.GetDecoder(), false), row.out);
    }
}

}  // namespace
