/*
 * Pins the byte layout of a compact MIDI event stream by writing records with PutRecord, comparing
 * exact bytes and reading them back with ReadRecord. A record opens with delta bytes that have bit
 * 7 set, then a kind byte with bit 7 clear, whose bit 0x40 announces a channel byte, then the
 * payload. Writer and reader each carry a running channel from record to record, so both must
 * start from the same value and keep the same order. A refused write returns 0, and a failed read
 * leaves the reader where the record began.
 */
#include "mididata/PropertyStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace PropStream;

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer starts at room bytes and is cut to the count PutRecord returns, so a refused record
// comes back as an empty vector. The running channel is a reference because PutRecord updates it
// for the next call.
Bytes Encode(const SPropRecord& record, uint8_t& running, size_t room = 64)
{
    Bytes out(room);
    const size_t n = PutRecord(out.data(), out.size(), record, running);
    out.resize(n);
    return out;
}

SPropRecord Channel(uint8_t kind, uint8_t channel, uint8_t d1, uint8_t d2, uint32_t delta = 0)
{
    SPropRecord r;
    r.kind = kind;
    r.channel = channel;
    r.data1 = d1;
    r.data2 = d2;
    r.delta = delta;
    return r;
}

// Borrows the vector's memory instead of copying it, so the bytes must outlive the record. An
// empty vector gives a null pointer with length 0.
SPropRecord Data(uint8_t kind, uint8_t typeOrMode, const Bytes& bytes, uint32_t delta = 0)
{
    SPropRecord r;
    r.kind = kind;
    r.data1 = typeOrMode;
    r.bytes = bytes.empty() ? nullptr : bytes.data();
    r.length = static_cast<uint32_t>(bytes.size());
    r.delta = delta;
    return r;
}

}  // namespace

TEST(PropertyStreamDelta, BytesOfDeltas)
{
    // Deltas are split into 7-bit groups, highest first, each stored with bit 7 set: 128 is 1 *
    // 128 + 0, so 0x81 0x80. Leading zero groups are dropped, which is why zero takes no byte, and
    // four groups limit a delta to 28 bits.
    const struct {
        const char* name;
        uint32_t delta;
        Bytes bytes;
    } rows[] = {
        {"zero takes no byte", 0, {}},
        {"one", 1, {0x81}},
        {"largest single byte", 127, {0xFF}},
        {"128", 128, {0x81, 0x80}},
        {"16383", 16383, {0xFF, 0xFF}},
        {"16384", 16384, {0x81, 0x80, 0x80}},
        {"largest", kMaxDelta, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint8_t out[kMaxDeltaBytes] = {};
        const int n = PutDelta(out, row.delta);
        ASSERT_EQ(n, int(row.bytes.size()));
        EXPECT_EQ(Bytes(out, out + n), row.bytes);

        // The delta reads back in front of a record.
        Bytes stream = row.bytes;
        stream.insert(stream.end(), {0x04, 0x85});  // program change 5
        CBoundedReader in(stream.data(), stream.size());
        uint8_t running = 0;
        SPropRecord r;
        ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
        EXPECT_EQ(r.delta, row.delta);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(PropertyStreamDelta, TooLargeIsRefused)
{
    // Filled with 0xAA so that a write before the refusal would show.
    uint8_t out[kMaxDeltaBytes] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(PutDelta(out, kMaxDelta + 1), -1);
    EXPECT_EQ(out[0], 0xAA);

    uint8_t running = 0;
    EXPECT_TRUE(Encode(Channel(3, 0, 7, 100, kMaxDelta + 1), running).empty());
}

TEST(PropertyStreamDelta, AFifthDeltaByteIsInvalid)
{
    // A fifth byte with bit 7 set is what makes a stream Invalid. When the stream stops after
    // four, the next byte could still be a kind, hence Incomplete.
    const struct {
        const char* name;
        Bytes stream;
        EReadResult result;
    } rows[] = {
        {"four bytes then the kind", {0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x85}, EReadResult::Record},
        {"a fifth byte", {0x81, 0x80, 0x80, 0x80, 0x80, 0x04, 0x85}, EReadResult::Invalid},
        {"a value that would wrap past 32 bits",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x85},
         EReadResult::Invalid},
        {"four bytes, cut", {0xFF, 0xFF, 0xFF, 0xFF}, EReadResult::Incomplete},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CBoundedReader in(row.stream.data(), row.stream.size());
        uint8_t running = 0;
        SPropRecord r;
        EXPECT_EQ(ReadRecord(in, running, r), row.result);
        EXPECT_EQ(in.Position(), row.result == EReadResult::Record ? row.stream.size() : 0u);
    }
}

// The channel byte holds the difference from the running channel in seven bits: 3 to 15 stores 12,
// and 15 to 0 stores -15 & 0x7F = 0x71. Without a change, the byte and the kind's 0x40 bit are
// left out. Each row starts from the channel the previous row left, so moving one changes the
// expected bytes of its neighbours.
TEST(PropertyStreamChannel, ChannelBytesFollowTheRunningChannel)
{
    // Records written one after another with one running channel.
    const struct {
        const char* name;
        SPropRecord record;
        Bytes bytes;
    } rows[] = {
        {"first event on channel 3 carries 3", Channel(0, 3, 60, 64), {0x40, 3, 60, 64 | 0x80}},
        {"same channel: no channel byte", Channel(3, 3, 7, 100), {0x03, 7, 100 | 0x80}},
        {"delta 128 before the kind byte", Channel(4, 3, 5, 0, 128), {0x81, 0x80, 0x04, 5 | 0x80}},
        {"to channel 15", Channel(5, 15, 90, 0), {0x45, 12, 90 | 0x80}},
        {"from 15 to 0 is 0x71", Channel(6, 0, 0x00, 0x40), {0x46, 0x71, 0x00, 0x40 | 0x80}},
        {"mode message", Channel(8, 0, 121, 0), {0x08, 121, 0x80}},
    };
    uint8_t writeRunning = 0;
    Bytes stream;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes bytes = Encode(row.record, writeRunning);
        EXPECT_EQ(bytes, row.bytes);
        EXPECT_EQ(writeRunning, row.record.channel);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }

    CBoundedReader in(stream.data(), stream.size());
    // Starts from 0 just as the writer did; another start would shift the channels decoded from
    // the stored differences.
    uint8_t readRunning = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SPropRecord r;
        ASSERT_EQ(ReadRecord(in, readRunning, r), EReadResult::Record);
        EXPECT_EQ(r.kind, row.record.kind);
        EXPECT_EQ(r.delta, row.record.delta);
        EXPECT_EQ(r.channel, row.record.channel);
        EXPECT_EQ(r.data1, row.record.data1);
        EXPECT_EQ(r.data2, row.record.data2);
    }
    EXPECT_TRUE(in.AtEnd());
}

TEST(PropertyStreamDuration, CodesAndReadBack)
{
    // Two bytes hold a 13-bit count, and 0x40 in the first byte selects units of 16 ticks. Up to
    // 8191 the count is exact; 8192 / 16 = 512 = 4 * 128 becomes 0x44 0x00. 8200 / 16 is rounded
    // down to 512 as well, and durations beyond 8191 * 16 = 131056 are clamped to it.
    const struct {
        const char* name;
        uint32_t duration;
        Bytes bytes;
        uint32_t readBack;
    } rows[] = {
        {"zero", 0, {0x00, 0x00}, 0},
        {"largest exact", 8191, {0x3F, 0x7F}, 8191},
        {"first coarse", 8192, {0x44, 0x00}, 8192},
        {"coarse keeps 16 ticks", 8200, {0x44, 0x00}, 8192},
        {"longest storable", 131056, {0x7F, 0x7F}, 131056},
        {"one past the longest", 131057, {0x7F, 0x7F}, 131056},
        {"24-bit duration", 0xFFFFFF, {0x7F, 0x7F}, 131056},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint8_t out[2] = {};
        PutDuration(out, row.duration);
        EXPECT_EQ(Bytes(out, out + 2), row.bytes);
        EXPECT_EQ(ReadDuration(out), row.readBack);
    }
}

TEST(PropertyStreamDuration, NoteRecordsRoundTrip)
{
    SPropRecord note = Channel(kKindNote, 2, 60, 100, 10);
    note.duration = 480;
    note.releaseVelocity = 64;
    uint8_t running = 0;
    const Bytes bytes = Encode(note, running);
    // delta, kind with channel, channel, note, velocity, 480 = 0x03 0x60, release.
    EXPECT_EQ(bytes, (Bytes{0x8A, 0x47, 0x02, 60, 100, 0x03, 0x60, 64 | 0x80}));

    CBoundedReader in(bytes.data(), bytes.size());
    uint8_t readRunning = 0;
    SPropRecord r;
    ASSERT_EQ(ReadRecord(in, readRunning, r), EReadResult::Record);
    EXPECT_EQ(r.kind, kKindNote);
    EXPECT_EQ(r.channel, 2);
    EXPECT_EQ(r.data1, 60);
    EXPECT_EQ(r.data2, 100);
    EXPECT_EQ(r.duration, 480u);
    EXPECT_EQ(r.releaseVelocity, 64);

    // A paired note's placeholder is patched in place.
    Bytes patched = bytes;
    // Offset 5 skips delta, kind, channel, note and velocity, one byte each here; a longer delta
    // or an omitted channel byte would move it. The patch covers the record's last byte, so it
    // must set the end bit again on the release velocity.
    PutNoteEnd(patched.data() + 5, 8192, 10);
    EXPECT_EQ(Bytes(patched.end() - 3, patched.end()), (Bytes{0x44, 0x00, 10 | 0x80}));
}

TEST(PropertyStreamMeta, LengthBytesAndData)
{
    // The length takes two bytes, length >> 7 with all eight bits in use and length & 0x7F: 20000
    // = 156 * 128 + 32. The maximum is thus 255 * 128 + 127 = 32767. This length, not an end bit,
    // closes a meta record.
    const struct {
        const char* name;
        size_t length;
        Bytes lengthBytes;
    } rows[] = {
        {"empty", 0, {0x00, 0x00}},
        {"short", 3, {0x00, 0x03}},
        {"20000 bytes: high byte 156", 20000, {156, 20000 & 0x7F}},
        {"longest", kMaxDataLength, {0xFF, 0x7F}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes data(row.length);
        // Multiples of 7 pass 127 from i = 19 (133), so the longer rows show that meta data keep
        // bit 7, unlike channel data.
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
        uint8_t running = 0;
        const Bytes bytes = Encode(Data(kKindMeta, 0x01, data), running, row.length + 8);
        ASSERT_EQ(bytes.size(), row.length + 4);
        EXPECT_EQ(bytes[0], kKindMeta);
        EXPECT_EQ(bytes[1], 0x01);
        EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 4), row.lengthBytes);

        CBoundedReader in(bytes.data(), bytes.size());
        SPropRecord r;
        ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
        EXPECT_EQ(r.data1, 0x01);
        ASSERT_EQ(r.length, row.length);
        EXPECT_EQ(Bytes(r.bytes, r.bytes + r.length), data);
        EXPECT_TRUE(in.AtEnd());
    }

    // The buffer has room for the whole record, so the empty result comes from the length limit.
    Bytes tooLong(kMaxDataLength + 1);
    uint8_t running = 0;
    EXPECT_TRUE(Encode(Data(kKindMeta, 0x01, tooLong), running, tooLong.size() + 8).empty());
}

TEST(PropertyStreamSysEx, ModesPayloadsAndMessages)
{
    // SysEx data are stored without their framing bytes, and the mode says which to restore: 0 for
    // F0 and F7, 1 for F0 alone, 2 for neither, 3 for F7 alone. The last byte of the record gets
    // bit 7: payload 0x43 0x12 ends in 0x92, and with no payload the low length byte becomes 0x80.
    // A leading F7 followed by other data stays in the payload.
    const struct {
        const char* name;
        Bytes message;
        Bytes record;  // without delta
    } rows[] = {
        {"whole message", {0xF0, 0x01, 0x02, 0xF7}, {10, 0, 0x00, 0x02, 0x01, 0x82}},
        {"empty whole message", {0xF0, 0xF7}, {10, 0, 0x00, 0x80}},
        {"first segment", {0xF0, 0x43, 0x12}, {10, 1, 0x00, 0x02, 0x43, 0x92}},
        {"only F0", {0xF0}, {10, 1, 0x00, 0x80}},
        {"middle segment", {0x43, 0x12}, {10, 2, 0x00, 0x02, 0x43, 0x92}},
        {"middle starting with F7", {0xF7, 0x43}, {10, 2, 0x00, 0x02, 0xF7, 0xC3}},
        {"empty message", {}, {10, 2, 0x00, 0x80}},
        {"last segment", {0x43, 0xF7}, {10, 3, 0x00, 0x01, 0xC3}},
        {"only F7", {0xF7}, {10, 3, 0x00, 0x80}},
        {"bit 7 inside the payload", {0xF0, 0x81, 0x01, 0xF7}, {10, 0, 0x00, 0x02, 0x81, 0x81}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const uint8_t mode = SysExMode(row.message.data(), row.message.size());
        const SSysExPayload where = SysExPayloadOf(mode, row.message.size());
        const Bytes payload(row.message.begin() + where.offset,
                            row.message.begin() + where.offset + where.length);

        uint8_t running = 0;
        const Bytes bytes = Encode(Data(kKindSysEx, mode, payload), running);
        EXPECT_EQ(bytes, row.record);

        CBoundedReader in(bytes.data(), bytes.size());
        SPropRecord r;
        ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
        EXPECT_EQ(r.kind, kKindSysEx);
        EXPECT_EQ(r.data1, mode);
        // The stored length leaves out the framing, so the size depends on the mode: mode 0 with
        // two payload bytes needs four. The rebuilt message must have lost the end bit again, 0x82
        // coming back as 0x02.
        Bytes message(SysExMessageLength(r.data1, r.length));
        EXPECT_EQ(RebuildSysEx(r.data1, r.bytes, r.length, message.data()), message.size());
        EXPECT_EQ(message, row.message);
    }
}

TEST(PropertyStreamSysEx, PayloadEndingWithBit7IsRefused)
{
    // Each would come back as another message: the writer refuses them.
    const Bytes messages[] = {
        {0xF0, 0x43, 0xF7, 0xF7},
        {0xF0, 0x43, 0x81},
        {0x43, 0xF0},
        {0xF7, 0xF7},
    };
    for (const Bytes& message : messages) {
        const uint8_t mode = SysExMode(message.data(), message.size());
        const SSysExPayload where = SysExPayloadOf(mode, message.size());
        const Bytes payload(message.begin() + where.offset,
                            message.begin() + where.offset + where.length);
        uint8_t running = 0;
        Bytes out(32, 0xAA);
        EXPECT_EQ(PutRecord(out.data(), out.size(), Data(kKindSysEx, mode, payload), running), 0u);
        EXPECT_EQ(out, Bytes(32, 0xAA));
    }
}

TEST(PropertyStreamSysEx, BadModeIsInvalid)
{
    // Mode 4 is one past the highest valid mode. The rest of the record is well formed, so the
    // mode alone causes the refusal.
    const Bytes stream = {10, 4, 0x00, 0x01, 0x81};
    CBoundedReader in(stream.data(), stream.size());
    uint8_t running = 0;
    SPropRecord r;
    EXPECT_EQ(ReadRecord(in, running, r), EReadResult::Invalid);
    EXPECT_EQ(in.Position(), 0u);

    uint8_t out[16];
    const Bytes payload = {0x01};
    EXPECT_EQ(PutRecord(out, sizeof out, Data(kKindSysEx, 4, payload), running), 0u);
}

TEST(PropertyStreamRead, UnknownReservedAndEndKinds)
{
    // kind 20 with two bytes, a note, kind 30 with one byte, kind 31 alone.
    const Bytes stream = {20, 0x05, 0x85, 0x81, 3, 7, 0x80 | 90, 30, 0x81, 0x82, 31 | 0x40, 0x81};
    CBoundedReader in(stream.data(), stream.size());
    uint8_t running = 0;
    SPropRecord r;

    // For kind 20 the reader takes bytes up to and including the first with bit 7 set: 0x05 0x85
    // gives length 2. That lets it step over a kind it cannot interpret and stay aligned with the
    // next record.
    ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
    EXPECT_EQ(r.kind, 20);
    EXPECT_EQ(KindInfo(r.kind).payload, EPayload::Skipped);
    EXPECT_EQ(r.length, 2u);
    EXPECT_FALSE(EndsStream(r));

    ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.delta, 1u);
    EXPECT_EQ(r.data2, 90);

    ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
    EXPECT_EQ(r.kind, kKindReserved);
    EXPECT_EQ(r.delta, 0u);
    // The payload is handed over raw, with the end bit still in place.
    EXPECT_EQ(Bytes(r.bytes, r.bytes + r.length), Bytes{0x81});

    // A delta byte 0x82 opens the kind-31 record; its channel byte ends it.
    ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
    EXPECT_EQ(r.kind, kKindEnd);
    EXPECT_EQ(r.delta, 2u);
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(EndsStream(r));
    EXPECT_TRUE(in.AtEnd());
}

TEST(PropertyStreamRead, EndConditions)
{
    // For meta type 0x7E the data byte decides: 1 ends the stream, 0 does not. An empty one has no
    // byte to test and must not end it.
    const struct {
        const char* name;
        Bytes record;
        bool ends;
    } rows[] = {
        {"end of track", {9, 0x2F, 0x00, 0x00}, true},
        {"internal end event", {9, 0x7E, 0x00, 0x01, 0x01}, true},
        {"internal null event", {9, 0x7E, 0x00, 0x01, 0x00}, false},
        {"empty internal event", {9, 0x7E, 0x00, 0x00}, false},
        {"tempo", {9, 0x51, 0x00, 0x03, 0x07, 0xA1, 0x20}, false},
        {"end kind", {31, 0x80}, true},
        {"control change", {3, 7, 0xE4}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CBoundedReader in(row.record.data(), row.record.size());
        uint8_t running = 0;
        SPropRecord r;
        ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
        EXPECT_EQ(EndsStream(r), row.ends);
    }
}

TEST(PropertyStreamRead, CutRecordsAreIncompleteAndLeaveTheReader)
{
    // clang-format off
    const Bytes records[] = {
        {0x81, 0x80, 0x47, 0x02, 60, 100, 0x03, 0x60, 0xC0}, // note
        {0x40, 0x03, 60, 0xC0},                              // channel event
        {9, 0x01, 0x00, 0x03, 'a', 'b', 'c'},                // meta
        {10, 0, 0x00, 0x02, 0x01, 0x82},                     // SysEx
        {20, 0x01, 0x02, 0x83},                              // unknown
    };
    // clang-format on
    for (const Bytes& record : records) {
        for (size_t cut = 0; cut < record.size(); ++cut) {
            SCOPED_TRACE(cut);
            CBoundedReader in(record.data(), cut);
            // A nonzero start makes a change visible. A note cut after its channel byte has
            // already supplied the step 2, yet running must stay at 9, or a retry with more bytes
            // would add the step twice.
            uint8_t running = 9;
            SPropRecord r;
            EXPECT_EQ(ReadRecord(in, running, r), EReadResult::Incomplete);
            EXPECT_EQ(in.Position(), 0u);
            EXPECT_TRUE(in.Ok());
            EXPECT_EQ(running, 9);
        }
        CBoundedReader in(record.data(), record.size());
        uint8_t running = 0;
        SPropRecord r;
        EXPECT_EQ(ReadRecord(in, running, r), EReadResult::Record);
        EXPECT_TRUE(in.AtEnd());
    }
}

// Channel data are 7-bit: a stray bit 7 in a data byte is not written, so
// only the last byte of the record carries the terminator bit, and the
// reader delivers 7-bit values whatever the bytes hold.
TEST(PropertyStreamWrite, DataBytesKeepSevenBits)
{
    // In the last byte bit 7 means something else: 0xC5 is written as 0xC5, but as 0x45 plus the
    // end bit, and reads back as 0x45. The note sets no duration or release velocity, so its tail
    // is 0x00 0x00 0x80.
    const struct {
        const char* name;
        SPropRecord record;
        Bytes bytes;
        uint8_t data1;
        uint8_t data2;
    } rows[] = {
        {"control change", Channel(3, 0, 0x87, 0xC5), {0x03, 0x07, 0xC5}, 0x07, 0x45},
        {"program change", Channel(4, 0, 0x85, 0x00), {0x04, 0x85}, 0x05, 0x00},
        {"note",
         Channel(kKindNote, 0, 0xBC, 0xE4),
         {0x07, 0x3C, 0x64, 0x00, 0x00, 0x80},
         0x3C,
         0x64},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint8_t running = 0;
        const Bytes bytes = Encode(row.record, running);
        EXPECT_EQ(bytes, row.bytes);
        // Holds because these records have delta 0; delta bytes carry bit 7 themselves and would
        // fail here.
        for (size_t i = 0; i + 1 < bytes.size(); ++i)
            EXPECT_EQ(bytes[i] & kHighBit, 0) << "byte " << i;

        CBoundedReader in(bytes.data(), bytes.size());
        SPropRecord r;
        ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
        EXPECT_EQ(r.data1, row.data1);
        EXPECT_EQ(r.data2, row.data2);
        EXPECT_TRUE(in.AtEnd());
    }

    // A data byte with bit 7 in a stored record reads as its 7 bits.
    const Bytes stored = {0x00, 0xBC, 0xC0};
    CBoundedReader in(stored.data(), stored.size());
    uint8_t running = 0;
    SPropRecord r;
    ASSERT_EQ(ReadRecord(in, running, r), EReadResult::Record);
    EXPECT_EQ(r.data1, 0x3C);
    EXPECT_EQ(r.data2, 0x40);
}

TEST(PropertyStreamWrite, RoomAndKindsWithoutPayload)
{
    // Running channel 5 against channel 0 forces the channel byte, which the largest record needs.
    uint8_t running = 5;
    uint8_t out[kMaxChannelRecordSize];
    SPropRecord note = Channel(kKindNote, 0, 60, 100, kMaxDelta);
    // Largest channel record: 4 delta bytes, kind, channel, 5 note bytes.
    EXPECT_EQ(PutRecord(out, sizeof out, note, running), kMaxChannelRecordSize);
    // The first write left running at 0. Without this reset the channel byte would be dropped, and
    // the record would take 10 bytes and fit the smaller buffer.
    running = 5;
    EXPECT_EQ(PutRecord(out, sizeof out - 1, note, running), 0u);
    EXPECT_EQ(running, 5);

    // ReadRecord accepts kinds 20, 30 and 31, yet PutRecord refuses them. Room is not the reason,
    // as these records have delta 0 and little data.
    for (uint8_t kind :
         {uint8_t(11), uint8_t(15), uint8_t(20), kKindReserved, kKindEnd, uint8_t(32)}) {
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(PutRecord(out, sizeof out, Channel(kind, 0, 1, 2), running), 0u);
    }
}
