/*
 * Feeds chunk 31 data, built by hand or taken from a written image, to the event text reader and
 * checks what reaches the installed target. Record lays out one record, Decode wraps the records
 * in a chunk, and the result is read from the target's record and busy flag. The installed target
 * stays in use for later reads until another, or null, is installed.
 */
#include "PerfTestSupport.h"
#include "mididata/CharBuffer.h"
#include "performance/EventTextChunk.h"

using namespace perftest;

namespace {

class Target : public IEventTextTarget {
public:
    Target() : record(buffer) {}
    SEventTextBuffer& GetBuffer() override { return record; }
    // The order of these members matters: the buffer is built on the allocator and the record on
    // the buffer, and members are constructed as declared.
    CHeapAllocator allocator;
    CCharBuffer buffer{allocator};
    SEventTextBuffer record;
};

Bytes Record(uint32_t time, std::initializer_list<uint8_t> rest)
{
    Bytes b;
    Put32(b, time);
    b.insert(b.end(), rest);
    return b;
}

bool Decode(const Bytes& records, uint8_t childFlags = 0x08)
{
    const Bytes data = Chunk(0, 0, 0, childFlags, records);
    // The records sit in a child chunk with id 0, and that child is the whole body of the chunk
    // 31.
    CChunkOrphan chunk(
        SChunkHdr(Lumora::Perf::ChunkId(31, 0, 0, 0), static_cast<uint32_t>(data.size())),
        data.data(), false);
    return ReadEventTextChunk(chunk);
}

}  // namespace

class EventTextChunk : public PerfTest {};

TEST_F(EventTextChunk, Streams)
{
    Target target;
    InstallEventTextTarget(&target);
    struct Row {
        const char* name;
        Bytes records;
        bool ok;
        uint8_t signature;
        uint32_t time;
    };
    const Bytes chord = Record(0, {'~', 0, 0, 0x12, 0x34, 0x56, 0x78});
    // clang-format off
    const Row rows[] = {
        {"4/4, chord, end", Cat({Record(0, {'X', 0x23}), chord, Record(1920, {'/'})}), true, 0x23, 1920},
        {"3/8", Cat({Record(0, {'X', 0x32}), Record(10, {'/'})}), true, 0x32, 10},
        {"data ends without an end mark", Record(5, {'X', 0x23}), true, 0x23, 5},
        {"unknown code passes an empty event", Cat({Record(3, {'?'}), Record(4, {'/'})}), true, 0x23, 4},
        {"record cut short", Cat({Record(0, {'X', 0x32}), Bytes{0, 0, 1}}), false, 0x23, 0},
        {"time going back", Cat({Record(100, {'X', 0x32}), Record(50, {'/'})}), false, 0x23, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        // One target serves all rows. The failing rows read an 'X' of 0x32 first and still expect
        // 0x23 and time 0, so a failure leaves the defaults and no half-read values.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Decode(row.records), row.ok);
        EXPECT_EQ(target.record.signature, row.signature);
        EXPECT_EQ(target.record.time, row.time);
        EXPECT_EQ(target.record.size > 0, row.ok);
        // This holds after failed reads too, since a busy target makes the next read fail, as
        // checked below.
        EXPECT_FALSE(target.busy);
    }
    target.busy = true;
    EXPECT_FALSE(Decode(Record(0, {'/'}))) << "a busy target";
    target.busy = false;
    InstallEventTextTarget(nullptr);
    EXPECT_FALSE(Decode(Record(0, {'/'}))) << "no target";
}

TEST_F(EventTextChunk, InstalledTargetStillKeepsTheChunkForWriting)
{
    Target target;
    InstallEventTextTarget(&target);
    SPerfDataQ7M3C data = Populated(7);
    const Bytes written = WriteImage(data, 7);
    auto read = Load(written, 7);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(target.record.time, 960u) << "the last chunk 31 was decoded";
    // Decoding for the target does not use the chunk up: its bytes are still kept and written back
    // unchanged.
    EXPECT_EQ(read->data.commonSection.chunk31, data.commonSection.chunk31);
    EXPECT_EQ(WriteImage(read->data, 7), written);
}
