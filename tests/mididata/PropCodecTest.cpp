// The property encoder and decoder together: worked examples byte for byte,
// and a round trip over one table of events (encode, decode, encode again).
#include "CodecTestSupport.h"

#include "mididata/MStream.h"

#include <cstring>

namespace {

// 28 bits, the most that four delta bytes of 7 bits each can hold.
constexpr uint32_t kMaxDelta = 0x0FFFFFFF;

// Since an empty list in bytes or decoded has a meaning of its own, this table cannot express a
// row that decodes to nothing; PairingEdges has its own table for that.
struct SCodecRow {
    const char* name;
    std::vector<SPlainGroup> groups;
    bool pairing;
    std::vector<uint8_t> bytes;        // expected bytes; empty: not checked
    std::vector<SPlainGroup> decoded;  // expected groups; empty: the groups themselves
};

class PropCodecTest : public CodecTest {};

// The rows spell out the record layout. Delta bytes come first, 7 bits each with the high bit set,
// and a delta of 0 writes none. The next byte is the kind, with 0x40 added when a channel byte
// follows. That byte is the difference from the running channel, modulo 128, and the running
// channel starts at 0. The last byte of channel and SysEx records has its high bit set, while meta
// data is stored unmarked.
std::vector<SCodecRow> CodecRows()
{
    using C = CodecTest;
    std::vector<SCodecRow> rows;
    // 0x8A is delta 10 and 0xE4 is 100 with the high bit set. The meta event falls on the same
    // time, so no delta byte precedes 0x09, yet it is read back as a group of its own because its
    // class differs.
    rows.push_back({"deltas 10 and 0 of two classes",
                    {{10, {C::Channel(3, 0, 7, 100)}}, {10, {C::Meta(0x51, {7, 0xA1, 0x20})}}},
                    true,
                    C::Bytes({0x8A, 0x03, 0x07, 0xE4, 0x09, 0x51, 0x00, 0x03, 7, 0xA1, 0x20}),
                    {}});
    // 127 still fits one delta byte, 0xFF. The second delta is 255 - 127 = 128, which needs two:
    // 0x81 0x80.
    rows.push_back({"delta 127 and 128",
                    {{127, {C::Channel(4, 0, 5, 0)}}, {255, {C::Channel(4, 0, 6, 0)}}},
                    true,
                    C::Bytes({0xFF, 0x04, 0x85, 0x81, 0x80, 0x04, 0x86}),
                    {}});
    // 0x42 is kind 2 with the channel flag, and 0x03 is the step from channel 0 to 3. The second
    // event stays on channel 3, so its kind byte is a plain 0x02.
    rows.push_back({"first event on channel 3 carries the channel byte once",
                    {{0, {C::Channel(2, 3, 60, 10)}}, {1, {C::Channel(2, 3, 61, 11)}}},
                    true,
                    C::Bytes({0x42, 0x03, 60, 0x8A, 0x81, 0x02, 61, 0x8B}),
                    {}});
    // Going from 15 to 0 is -15, which is 0x71 in 7 bits. Both events are channel events at time
    // 0, so unlike the meta event in the first row they are read back as one group.
    rows.push_back({"channel change from 15 to 0",
                    {{0, {C::Channel(5, 15, 9, 0)}}, {0, {C::Channel(6, 0, 1, 64)}}},
                    true,
                    C::Bytes({0x45, 0x0F, 0x89, 0x46, 0x71, 0x01, 0xC0}),
                    {{0, {C::Channel(5, 15, 9, 0), C::Channel(6, 0, 1, 64)}}}});
    rows.push_back({"largest delta",
                    {{kMaxDelta, {C::Channel(8, 1, 121, 0)}}},
                    true,
                    C::Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x48, 0x01, 121, 0x80}),
                    {}});
    // The note off leaves no record of its own. It completes the kind 7 record with the duration,
    // 480 = 3 * 128 + 96 giving 0x03 0x60, and with the release value 40, stored as 0xA8.
    rows.push_back({"note pairing: note on at 0, note off at 480",
                    {{0, {C::Channel(1, 0, 60, 100)}}, {480, {C::Channel(0, 0, 60, 40)}}},
                    true,
                    C::Bytes({0x07, 60, 100, 0x03, 0x60, 0xA8}),
                    {{0, {C::Note(7, 0, 60, 100, 480, 40)}}}});
    // Up to 8191 a duration is stored exactly in 13 bits. Beyond that, 0x40 in its first byte
    // marks a count of 16 ticks: 8192 is 512 * 16, giving 0x44 0x00. The largest value is 8191 *
    // 16 = 131056, so 131057 comes back as 131056, and 8200 comes back as 8192.
    rows.push_back({"durations at the code's limits",
                    {{0,
                      {C::Note(7, 0, 1, 1, 8191, 0), C::Note(7, 0, 2, 1, 8192, 0),
                       C::Note(7, 0, 3, 1, 131056, 0), C::Note(14, 0, 4, 1, 131057, 0),
                       C::Note(14, 0, 5, 1, 8200, 0)}}},
                    true,
                    C::Bytes({0x07, 1,    1,    0x3F, 0x7F, 0x80, 0x07, 2,    1,    0x44,
                              0x00, 0x80, 0x07, 3,    1,    0x7F, 0x7F, 0x80, 0x0E, 4,
                              1,    0x7F, 0x7F, 0x80, 0x0E, 5,    1,    0x44, 0x00, 0x80}),
                    {{0,
                      {C::Note(7, 0, 1, 1, 8191, 0), C::Note(7, 0, 2, 1, 8192, 0),
                       C::Note(7, 0, 3, 1, 131056, 0), C::Note(14, 0, 4, 1, 131056, 0),
                       C::Note(14, 0, 5, 1, 8192, 0)}}}});
    // Mode 0 stands for a complete message: the F0 and F7 are not stored, and the length 2 counts
    // only the bytes between them.
    rows.push_back({"SysEx of mode 0",
                    {{0, {C::SysEx({0xF0, 0x01, 0x02, 0xF7})}}},
                    true,
                    C::Bytes({0x0A, 0x00, 0x00, 0x02, 0x01, 0x82}),
                    {}});
    // With no payload byte to carry the end mark, the low byte of the length takes it and becomes
    // 0x80.
    rows.push_back({"empty SysEx payload",
                    {{0, {C::SysEx({0xF0, 0xF7})}}},
                    true,
                    C::Bytes({0x0A, 0x00, 0x00, 0x80}),
                    {}});
    // The mode keeps which of the two frame bytes were present: 1 for F0 alone, 2 for neither, 3
    // for F7 alone. The decoder needs it to put back exactly those bytes.
    rows.push_back(
        {"SysEx of modes 1, 2 and 3",
         {{0, {C::SysEx({0xF0, 0x43, 0x10}), C::SysEx({0x43, 0x11}), C::SysEx({0x12, 0xF7})}}},
         true,
         C::Bytes({0x0A, 0x01, 0x00, 0x02, 0x43, 0x90, 0x0A, 0x02, 0x00, 0x02, 0x43, 0x91, 0x0A,
                   0x03, 0x00, 0x01, 0x92}),
         {}});
    rows.push_back(
        {"meta lengths 0, 4, 5",
         {{0, {C::Meta(0x01, {}), C::Meta(0x02, {1, 2, 3, 4}), C::Meta(0x03, {1, 2, 3, 4, 5})}}},
         true,
         C::Bytes({0x09, 0x01, 0x00, 0x00, 0x09, 0x02, 0x00, 0x04, 1, 2, 3,
                   4,    0x09, 0x03, 0x00, 0x05, 1,    2,    3,    4, 5}),
         {}});
    // The lengths on both sides of the 7-bit limit. Only the round trip is checked here, as the
    // expected bytes are left empty.
    rows.push_back(
        {"meta lengths 127 and 128",
         {{0, {C::Meta(0x01, C::Filled(127, 0x41)), C::Meta(0x01, C::Filled(128, 0x42))}}},
         true,
         {},
         {}});
    // 20000 is more than two bytes of 7 bits could count (16383).
    rows.push_back(
        {"meta of 20000 bytes", {{0, {C::Meta(0x7F, C::Filled(20000, 0x55))}}}, true, {}, {}});
    // Each event sits on a channel of its own, 1 to 10, so each record needs a channel byte.
    // Pairing is off, so the kind 1 and kind 13 events stay as they are instead of waiting for an
    // end.
    rows.push_back({"every channel kind without pairing",
                    {{0,
                      {C::Channel(0, 1, 60, 0), C::Channel(1, 2, 61, 90), C::Channel(2, 3, 62, 5),
                       C::Channel(3, 4, 7, 99), C::Channel(4, 5, 12, 0), C::Channel(5, 6, 40, 0),
                       C::Channel(6, 7, 0, 64), C::Channel(8, 8, 123, 0), C::Channel(12, 9, 30, 1),
                       C::Channel(13, 10, 31, 2)}}},
                    false,
                    {},
                    {}});
    // Without pairing a note becomes an on and an off: 7 splits into 1 and 0, 14 into 13 and 12.
    // The duration is 0, so both halves fall on time 0 and no delta is written between them.
    rows.push_back(
        {"kinds 7 and 14 split without pairing",
         {{0, {C::Note(7, 2, 60, 100, 0, 33), C::Note(14, 2, 61, 101, 0, 34)}}},
         false,
         C::Bytes({0x41, 0x02, 60, 0xE4, 0x00, 60, 0xA1, 0x0D, 61, 0xE5, 0x0C, 61, 0xA2}),
         {{0,
           {C::Channel(1, 2, 60, 100), C::Channel(0, 2, 60, 33), C::Channel(13, 2, 61, 101),
            C::Channel(12, 2, 61, 34)}}}});
    // Kinds 13 and 12 pair just as 1 and 0 do, but the joined record has kind 14 instead of 7.
    rows.push_back({"old-style sound pairs into kind 14",
                    {{0, {C::Channel(13, 4, 50, 70)}}, {96, {C::Channel(12, 4, 50, 20)}}},
                    true,
                    {},
                    {{0, {C::Note(14, 4, 50, 70, 96, 20)}}}});
    return rows;
}

TEST_F(PropCodecTest, EncodesTheWorkedExamplesAndDecodesThemBack)
{
    for (const SCodecRow& row : CodecRows()) {
        SCOPED_TRACE(row.name);
        bool ok = false;
        const std::vector<uint8_t> bytes = Encode(row.groups, row.pairing, &ok);
        EXPECT_TRUE(ok);
        if (!row.bytes.empty()) {
            EXPECT_EQ(bytes, row.bytes);
        }

        CDecProp dec(bytes.data(), uint32_t(bytes.size()));
        const std::vector<SPlainGroup> decoded = ReadAll(dec);
        EXPECT_EQ(decoded, row.decoded.empty() ? row.groups : row.decoded);
        EXPECT_TRUE(dec.IsAtEnd());

        // Write again what was read: the same bytes.
        if (row.pairing) {
            // Values rounded by the first encoding must be stable now: 8200 was read as 8192,
            // which again gives 0x44 0x00. Rows without pairing are left out because a pairing
            // encoder would join their split notes again.
            EXPECT_EQ(Encode(decoded, true), bytes);
        }
    }
}

TEST_F(PropCodecTest, DeltaAboveTheLargestIsRefused)
{
    CMemEncoder enc(true);
    SMidiEventNode* chain = Chain({Channel(3, 0, 1, 1)});
    // One tick above the limit would need a fifth delta byte. The check comes before any output,
    // so the written size stays 0, and the chain remains the caller's to free after the failure.
    EXPECT_FALSE(enc.PutEvents(kMaxDelta + 1, chain));
    FreeEventChain(chain);
    EXPECT_EQ(enc.GetWrittenSize(), 0u);
}

// WriteRaw takes a finished record together with the running channel before and after it. The
// record's own delta bytes are left out, since the encoder places it by its own time, and the
// channel byte is worked out again from the encoder's running channel.
TEST_F(PropCodecTest, WriteRawReemitsRecordsRelativeToTheRunningChannel)
{
    // Records as written with running channel 5 before them.
    struct SRow {
        const char* name;
        std::vector<uint8_t> record;  // with its own delta bytes
        uint8_t before, after;
        uint8_t encoderChannel;  // channel of the encoder before the record
        std::vector<uint8_t> expected;
    } rows[] = {
        {"same running channel: copied", {0x83, 0x03, 7, 0x85}, 5, 5, 5, {0x03, 7, 0x85}},
        {"channel byte to the encoder's channel: dropped",
         {0x43, 0x7E, 7, 0x85},
         5,
         3,
         3,
         {0x03, 7, 0x85}},
        {"channel byte rewritten", {0x43, 0x02, 7, 0x85}, 5, 7, 1, {0x43, 0x06, 7, 0x85}},
        {"no channel byte: one inserted", {0x04, 0x90}, 5, 5, 9, {0x44, 0x7C, 0x90}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMemEncoder enc(true);
        // Move the encoder's running channel where the row wants it.
        SMidiEventNode* chain = Chain({Channel(5, row.encoderChannel, 0, 0)});
        ASSERT_TRUE(enc.PutEvents(0, chain));
        FreeEventChain(chain);
        // The set-up event is already in the output, so the record under test starts at this
        // offset.
        const size_t before = enc.GetWrittenSize();
        ASSERT_TRUE(
            enc.WriteRaw(row.record.data(), uint32_t(row.record.size()), row.before, row.after));
        const std::vector<uint8_t> got(enc.GetOutputStart() + before,
                                       enc.GetOutputStart() + enc.GetWrittenSize());
        EXPECT_EQ(got, row.expected);
        EXPECT_EQ(enc.GetRunningChannel(), row.after);

        // The decoded channel is the record's own.
        CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
        const std::vector<SPlainGroup> groups = ReadAll(dec);
        ASSERT_FALSE(groups.empty());
        // The channel is in bits 8 to 15 of the event word; the shift is done before the mask.
        EXPECT_EQ(groups.back().events.back().word >> 8 & 0xFF, row.after);
    }
}

// ---- encoder edges ------------------------------------------------------------------

class EncoderTest : public CodecTest {};

TEST_F(EncoderTest, PairingEdges)
{
    struct SRow {
        const char* name;
        std::vector<SPlainGroup> groups;
        uint32_t flushAt;  // 0: no FlushNotes
        std::vector<SPlainGroup> decoded;
    } rows[] = {
        {"note off without note on leaves nothing", {{5, {Channel(0, 0, 60, 1)}}}, 0, {}},
        {"FlushNotes closes an open note",
         {{100, {Channel(1, 0, 60, 90)}}},
         960,
         {{100, {Note(7, 0, 60, 90, 860, 64)}}}},
        {"overlapping notes of one key pair first in, first out",
         {{0, {Channel(1, 0, 60, 90)}},
          {10, {Channel(1, 0, 60, 91)}},
          {20, {Channel(0, 0, 60, 1)}},
          {40, {Channel(0, 0, 60, 2)}}},
         0,
         {{0, {Note(7, 0, 60, 90, 20, 1)}}, {10, {Note(7, 0, 60, 91, 30, 2)}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMemEncoder enc(true);
        EXPECT_TRUE(Put(enc, row.groups));
        if (row.flushAt) enc.FlushNotes(row.flushAt);
        ASSERT_TRUE(enc.Close());
        CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
        EXPECT_EQ(ReadAll(dec), row.decoded);
    }
}

// Opens one note more than 64 at the same moment. The last one must be paired like the others,
// with 50 ticks and its own release value, not dropped or left as a separate on and off.
TEST_F(EncoderTest, SixtyFifthOpenNoteKeepsItsNoteOff)
{
    CMemEncoder enc(true);
    std::vector<SPlainEvent> ons, offs, notes;
    for (int key = 0; key < 65; ++key) {
        ons.push_back(Channel(1, 0, key, 100));
        offs.push_back(Channel(0, 0, key, 10));
        notes.push_back(Note(7, 0, key, 100, 50, 10));
    }
    ASSERT_TRUE(Put(enc, {{0, ons}, {50, offs}}));
    ASSERT_TRUE(enc.Close());
    CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
    EXPECT_EQ(ReadAll(dec), (std::vector<SPlainGroup>{{0, notes}}));
    // The count is a lower bound because the free list is not tied to this encoder and may already
    // hold other records.
    EXPECT_GE(GetFreeNoteRecordCount(), 65) << "every record went back to the free list";
}

// The end of track is asked for at 100, while the note written at 0 sounds until 480. It is moved
// to 480, so the track does not end before its last note.
TEST_F(EncoderTest, EndOfTrackIsRaisedToTheLastNoteEnd)
{
    CMemEncoder enc(true);
    ASSERT_TRUE(Put(enc, {{0, {Channel(1, 0, 60, 90)}}, {480, {Channel(0, 0, 60, 0)}}}));
    // Back to time 100, the last record (the note) written at 0.
    ASSERT_TRUE(enc.JumpTo(100, 0));
    ASSERT_TRUE(enc.PutEndOfTrack(100));
    ASSERT_TRUE(enc.Close());
    CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
    const std::vector<SPlainGroup> groups = ReadAll(dec);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1], (SPlainGroup{480, {Meta(0x2F, {})}}));
}

// Without pairing a note that has a duration is written as a note on, and its note off waits in a
// queue until time + duration. Later output, Close and the end of track each have to write what is
// due first, or the note would never be ended.
TEST_F(EncoderTest, MemEncoderWithoutPairingQueuesNoteOffs)
{
    {
        SCOPED_TRACE("the note off comes once anything is written at 200 or later");
        CMemEncoder enc(false);
        ASSERT_TRUE(Put(enc, {{0, {Note(7, 0, 60, 90, 200, 5)}}, {150, {Channel(4, 0, 1, 0)}}}));
        // Writing at 150 is still before 200, so the note off stays queued.
        EXPECT_EQ(enc.GetQueuedNoteOffs(), 1);
        ASSERT_TRUE(Put(enc, {{200, {Channel(4, 0, 2, 0)}}}));
        EXPECT_EQ(enc.GetQueuedNoteOffs(), 0);
        ASSERT_TRUE(enc.Close());
        CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
        // At equal times the queued note off comes before the new event, and both share one group.
        EXPECT_EQ(ReadAll(dec),
                  (std::vector<SPlainGroup>{{0, {Channel(1, 0, 60, 90)}},
                                            {150, {Channel(4, 0, 1, 0)}},
                                            {200, {Channel(0, 0, 60, 5), Channel(4, 0, 2, 0)}}}));
    }
    {
        SCOPED_TRACE("Close writes the note offs still queued");
        CMemEncoder enc(false);
        ASSERT_TRUE(Put(enc, {{0, {Note(7, 0, 60, 90, 200, 5)}}}));
        ASSERT_TRUE(enc.Close());
        CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
        EXPECT_EQ(ReadAll(dec), (std::vector<SPlainGroup>{{0, {Channel(1, 0, 60, 90)}},
                                                          {200, {Channel(0, 0, 60, 5)}}}));
    }
    {
        SCOPED_TRACE("an end of track follows the queued note offs");
        CMemEncoder enc(false);
        ASSERT_TRUE(Put(enc, {{0, {Note(7, 0, 60, 90, 200, 5)}}}));
        ASSERT_TRUE(enc.PutEndOfTrack(100));
        ASSERT_TRUE(enc.Close());
        CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
        // The end of track asked for at 100 moves to 200, behind the note off. It is a separate
        // group at the same time because it is a meta event.
        EXPECT_EQ(ReadAll(dec), (std::vector<SPlainGroup>{{0, {Channel(1, 0, 60, 90)}},
                                                          {200, {Channel(0, 0, 60, 5)}},
                                                          {200, {Meta(0x2F, {})}}}));
    }
}

// The record itself would take only three bytes, so the encoder asks for more free room than the
// event needs and refuses before writing a byte.
TEST_F(EncoderTest, TenByteBufferFailsTheFirstChannelEvent)
{
    uint8_t buffer[10];
    CMemEncoder enc(buffer, sizeof buffer, true);
    SMidiEventNode* chain = Chain({Channel(3, 0, 7, 1)});
    EXPECT_FALSE(enc.PutEvents(0, chain));
    FreeEventChain(chain);
    EXPECT_EQ(enc.GetWrittenSize(), 0u);
}

TEST_F(EncoderTest, OwnBufferGrows)
{
    CMemEncoder enc(true);
    std::vector<SPlainGroup> groups{{0, {Meta(0x01, Filled(5000, 0x33))}}};
    // One kind byte, one type byte, two length bytes and 5000 data bytes; a delta of 0 adds
    // nothing.
    EXPECT_EQ(Encode(groups).size(), 5004u);
}

TEST_F(EncoderTest, GridWindows)
{
    struct SRow {
        const char* name;
        uint32_t time;
        uint32_t snapped, windowEnd;
        // With a grid of 24 the halfway point is 12: 11 goes down to 0 and 12 goes up to 24. After
        // snapping down, or when already on the grid, the window ends half a step later, 0 + 12 =
        // 12 and 48 + 12 = 60. After snapping up it ends on the grid point itself.
        uint32_t writtenAt;
    } rows[] = {
        {"13 snaps up to 24", 13, 24, 24, 24},
        {"11 snaps down to 0", 11, 0, 12, 0},
        {"12 is a half: up", 12, 24, 24, 24},
        {"48 on the grid", 48, 48, 60, 48},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMemEncoder enc(true);
        enc.SetGrid(24);
        ASSERT_TRUE(Put(enc, {{row.time, {Channel(3, 0, 7, 1)}}}));
        EXPECT_EQ(enc.GetSnappedTime(), row.snapped);
        EXPECT_EQ(enc.GetWindowEnd(), row.windowEnd);
        ASSERT_TRUE(enc.Close());
        CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
        EXPECT_EQ(ReadAll(dec), (std::vector<SPlainGroup>{{row.writtenAt, {Channel(3, 0, 7, 1)}}}));
    }
    EXPECT_EQ(CMemEncoder(true).SnapToGrid(13), 13u) << "no grid";
}

TEST_F(EncoderTest, GridOnAndOffGiveTheSameNotesOnGridTimes)
{
    // The note begins at 0 and ends at 96, both multiples of 24, so the grid must not change its
    // length. Only the controller at 10 is off the grid.
    const std::vector<SPlainGroup> groups{{0, {Channel(1, 0, 60, 90)}},
                                          {10, {Channel(3, 0, 7, 1)}},
                                          {96, {Channel(0, 0, 60, 3)}},
                                          {96, {Meta(0x2F, {})}}};
    const std::vector<uint8_t> plain = Encode(groups);
    CMemEncoder enc(true);
    enc.SetGrid(24);
    ASSERT_TRUE(Put(enc, groups));
    ASSERT_TRUE(enc.Close());
    CDecProp dec(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
    // The controller at 10 snaps down to 0 and joins the note's group.
    EXPECT_EQ(ReadAll(dec),
              (std::vector<SPlainGroup>{{0, {Note(7, 0, 60, 90, 96, 3), Channel(3, 0, 7, 1)}},
                                        {96, {Meta(0x2F, {})}}}));
    CDecProp plainDec(plain.data(), uint32_t(plain.size()));
    EXPECT_EQ(ReadAll(plainDec), (std::vector<SPlainGroup>{{0, {Note(7, 0, 60, 90, 96, 3)}},
                                                           {10, {Channel(3, 0, 7, 1)}},
                                                           {96, {Meta(0x2F, {})}}}));
}

// Records go in at offset 10 of a stream of 30 numbered bytes, so any byte of the head or tail
// that gets lost or overwritten can be told by its value.
TEST_F(EncoderTest, EncResourceInsertsBeforeTheTail)
{
    CDMStream stream(16);
    for (int i = 0; i < 30; ++i) stream.PutByte(uint8_t(i));
    {
        CEncResource enc(stream, 16, 10);
        ASSERT_TRUE(enc.Open());
        std::vector<SPlainEvent> events;
        for (int i = 0; i < 40; ++i) events.push_back(Channel(3, 0, i, 1));  // grows the block
        ASSERT_TRUE(Put(enc, {{0, events}}));
        ASSERT_TRUE(enc.Close());
        // 40 events at time 0 on channel 0 need neither delta nor channel bytes, so each takes 3
        // bytes.
        EXPECT_EQ(enc.GetInsertedSize(), 120u);

        // A closed encoder takes nothing more: the inserted records and the
        // tail stay as they are, with the grid off and on.
        const std::vector<uint8_t> closed(stream.GetStart(),
                                          stream.GetStart() + stream.GetOffset());
        for (const int32_t grid : {0, 24}) {
            SCOPED_TRACE(grid);
            enc.SetGrid(grid);
            EXPECT_FALSE(Put(enc, {{enc.GetCurrentTime() + 48, {Channel(3, 0, 1, 1)}}}));
            EXPECT_FALSE(enc.PutEndOfTrack(enc.GetCurrentTime()));
            EXPECT_EQ(
                std::vector<uint8_t>(stream.GetStart(), stream.GetStart() + stream.GetOffset()),
                closed);
        }
    }
    EXPECT_EQ(stream.GetOffset(), 150u);
    // Fetched only now, because the block may have moved while it grew.
    const uint8_t* p = stream.GetStart();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], i);
    EXPECT_EQ(p[10], 0x03);
    // The 20 bytes of the tail have moved up by the inserted 120, so the byte numbered 10 is now
    // at 130.
    for (int i = 10; i < 30; ++i) EXPECT_EQ(p[120 + i], i) << i;
    std::free(stream.GetStart());
}

// Writes one log line per call, so that a test can check which calls came and in what order. It
// keeps only a reference to the log, so the log must outlive the encoder that owns the converter.
class RecordingConverter : public IEncoderFilterConverter {
public:
    explicit RecordingConverter(std::vector<std::string>& log) : m_log(log) {}
    bool OnSysEx(IFilterConverterOwner&, uint32_t, const SMidiEvent&) override
    {
        m_log.push_back("sysex");
        // False refuses the message, which makes the whole put fail.
        return false;
    }
    void OnControlChange(IFilterConverterOwner&, uint32_t, const SMidiEvent&) override
    {
        m_log.push_back("cc");
    }
    void OnNote(IFilterConverterOwner&, uint32_t, const SMidiEvent&) override
    {
        m_log.push_back("note");
    }
    void OnChannelRecord(IFilterConverterOwner&, size_t position) override
    {
        m_log.push_back("record " + std::to_string(position));
    }

private:
    std::vector<std::string>& m_log;
};

TEST_F(EncoderTest, FilterConverterSeesEventsAndMayRefuseSysEx)
{
    std::vector<std::string> log;
    CMemEncoder enc(true);
    enc.SetFilterConverter(std::make_unique<RecordingConverter>(log));
    ASSERT_TRUE(Put(enc, {{0, {Channel(1, 0, 60, 1), Channel(3, 0, 7, 1)}}}));
    EXPECT_FALSE(Put(enc, {{0, {SysEx({0xF0, 0x01, 0xF7})}}}));
    // Both events are reported before the record call, which comes once for the pair. Its position
    // 9 equals a six-byte note record plus a three-byte controller record. The SysEx is logged
    // although it was refused.
    EXPECT_EQ(log, (std::vector<std::string>{"note", "cc", "record 9", "sysex"}));
    enc.SetFilterConverter(nullptr);  // back to the shared null converter
    EXPECT_TRUE(Put(enc, {{0, {SysEx({0xF0, 0x01, 0xF7})}}}));
}

}  // namespace
