// The shared property buffer: allocators, the buffer, its encoder and its
// decoder with a last record not yet there.
#include "CodecTestSupport.h"

#include "mididata/DynBuf.h"
#include "mididata/MStream.h"
#include "platform/System.h"

#include <cstdlib>
#include <cstring>

namespace {

class DynBufTest : public CodecTest {};

// The first reservation is 64 bytes and grows by doubling, so 100 bytes need one step to 128.
// Capacity is what was reserved and length what was written; the decoder reads up to the length.
TEST_F(DynBufTest, EncoderOpensAt64AndDoubles)
{
    CCharBufferHeap buffer;
    CEncDynBuf enc(buffer);
    ASSERT_TRUE(enc.Open());
    EXPECT_EQ(buffer.GetCapacity(), 64u);
    // 24 records of 4 bytes and an end of track: 100 bytes.
    std::vector<SPlainGroup> groups;
    // Each time is one more than the last, so every record has a delta byte, a kind byte and two
    // data bytes: 24 * 4 = 96. The end of track at time 24 has delta 0 and no delta byte, and
    // takes the last 4.
    for (uint32_t i = 0; i < 24; ++i) groups.push_back({i + 1, {Channel(3, 0, 7, int(i))}});
    groups.push_back({24, {Meta(0x2F, {})}});  // without it the reader waits for more
    ASSERT_TRUE(Put(enc, groups));
    ASSERT_TRUE(enc.Close());
    EXPECT_EQ(buffer.GetCapacity(), 128u);
    EXPECT_EQ(buffer.GetLength(), 100u);

    CDecDynBuf dec(buffer);
    EXPECT_EQ(ReadAll(dec), groups);
    EXPECT_TRUE(dec.IsAtEnd());
}

// A clock that counts how often it is read: on one thread nothing can add
// data, so the reader never waits on it.
class CCountingClock : public IMonotonicClock {
public:
    int64_t GetCounter() override { return ++reads; }
    int64_t GetFrequency() override { return 1000; }
    // Sleeping counts as well, so a wait that only sleeps would show up too.
    void Sleep(unsigned) override { ++reads; }
    int64_t reads = 0;
};

TEST_F(DynBufTest, CutLastRecordHoldsUntilItArrives)
{
    CCountingClock clock;
    OsSetClock(&clock);
    // Drops any reads made while the clock was put in place, so the check at the end speaks for
    // the decoder alone.
    clock.reads = 0;
    CCharBufferHeap buffer;
    const std::vector<uint8_t> bytes = Encode({{5, {Channel(4, 0, 1, 0)}},
                                               {9, {Channel(4, 0, 2, 0), Channel(3, 0, 7, 1)}},
                                               {12, {Meta(0x2F, {})}}});
    ASSERT_TRUE(buffer.Reserve(uint32_t(bytes.size())));
    std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
    // Two whole records of 3 bytes and the first byte of the third. That one has no delta byte,
    // since it falls at the same time as the second.
    buffer.SetLength(7);  // 85 04 81 | 84 04 82 | 03 ...

    CDecDynBuf dec(buffer);
    dec.SetSpinWait(true);  // the wait switch is kept; nothing waits
    EXPECT_EQ(dec.Begin(), 5);
    SMidiEventNode* chain = nullptr;
    EXPECT_EQ(dec.GetNextEvent(chain), 4);
    EXPECT_EQ(PlainChain(chain), std::vector<SPlainEvent>{Channel(4, 0, 1, 0)});
    FreeEventChain(chain);
    // The event at 9 is complete, but the next record can't be read yet and might belong to the
    // same group. Handing out the chain now would split it.
    EXPECT_EQ(dec.GetNextEvent(chain), 4) << "the group may go on in the cut record";
    EXPECT_EQ(chain, nullptr);
    EXPECT_TRUE(dec.IsHeld());
    EXPECT_EQ(dec.GetNextEvent(chain), 4);
    // Time moved from 5 to 9 when this group was first asked for. Asking again while held must not
    // add the 4 a second time.
    EXPECT_EQ(dec.GetAbsoluteTime(), 9u) << "time does not advance while held";

    // The bytes have been in the block since the copy above; only the length tells the decoder
    // that they are there.
    buffer.SetLength(uint32_t(bytes.size()));
    // The held group now comes out whole, with 12 - 9 = 3 to the end of track.
    EXPECT_EQ(dec.GetNextEvent(chain), 3);
    EXPECT_EQ(dec.GetAbsoluteTime(), 9u);
    EXPECT_EQ(PlainChain(chain),
              (std::vector<SPlainEvent>{Channel(4, 0, 2, 0), Channel(3, 0, 7, 1)}));
    FreeEventChain(chain);
    EXPECT_EQ(dec.GetNextEvent(chain), -1);
    EXPECT_EQ(dec.GetAbsoluteTime(), 12u);
    FreeEventChain(chain);
    EXPECT_TRUE(dec.IsAtEnd());
    EXPECT_EQ(clock.reads, 0) << "nothing waited";
    // The clock is a local of this test and must not stay installed after it returns.
    OsSetClock(nullptr);
}

// A cut record makes the reader hold, but one that can never be read ends the stream. The first
// event, 04 81, is still delivered. The good record 04 82 behind the unreadable one is not, as the
// reader has no way to find where it starts.
TEST_F(DynBufTest, UnreadableRecordsEndTheStream)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"kind 20", Bytes({0x04, 0x81, 0x83, 0x14, 0x80, 0x04, 0x82})},
        {"SysEx mode 4", Bytes({0x04, 0x81, 0x83, 0x0A, 0x04, 0x00, 0x01, 0x81, 0x04, 0x82})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCharBufferHeap buffer;
        ASSERT_TRUE(buffer.Reserve(uint32_t(row.bytes.size())));
        std::memcpy(buffer.GetData(), row.bytes.data(), row.bytes.size());
        buffer.SetLength(uint32_t(row.bytes.size()));
        CDecDynBuf dec(buffer);
        EXPECT_EQ(ReadAll(dec), (std::vector<SPlainGroup>{{0, {Channel(4, 0, 1, 0)}}}));
        EXPECT_TRUE(dec.IsAtEnd());
    }
}

// A buffer's block belongs to its allocator. Blocks may change hands only between buffers whose
// allocators are the same, since each block has to go back to where it came from; a refused
// TakeFrom or Swap leaves both buffers as they were.
TEST_F(DynBufTest, BuffersAndAllocators)
{
    CCharBufferHeap heap;
    CPoolAllocator pool(32, 4);
    CCharBuffer pooled(pool);
    ASSERT_TRUE(heap.Reserve(10));
    heap.SetLength(3);
    ASSERT_TRUE(pooled.Reserve(32));
    EXPECT_FALSE(pooled.Reserve(64)) << "a pool block does not grow";
    EXPECT_EQ(pooled.GetCapacity(), 32u);
    uint8_t* heapData = heap.GetData();
    EXPECT_FALSE(heap.TakeFrom(pooled));
    EXPECT_FALSE(heap.Swap(pooled));
    EXPECT_EQ(heap.GetData(), heapData);
    EXPECT_EQ(pooled.GetCapacity(), 32u);

    ASSERT_TRUE(heap.Reserve(4)) << "a capacity that suffices is kept";
    EXPECT_EQ(heap.GetCapacity(), 10u);
    CCharBufferHeap other;
    // Moves the block itself: the data pointer is the same one, the length goes along, and the
    // source is left without data.
    ASSERT_TRUE(other.TakeFrom(heap));
    EXPECT_EQ(other.GetData(), heapData);
    EXPECT_EQ(other.GetLength(), 3u);
    EXPECT_EQ(heap.GetData(), nullptr);
    ASSERT_TRUE(heap.CopyFrom(other));
    EXPECT_EQ(heap.GetLength(), 3u);
    // Two pools of equal sizes are still different pools, while any two heap allocators are
    // interchangeable.
    EXPECT_FALSE(CPoolAllocator(32, 4).IsSame(pool));
    EXPECT_TRUE(CHeapAllocator().IsSame(CHeapAllocator()));
}

// A binding holds a handle to the buffer, not its bytes. A decoder that reads it goes over to that
// very buffer, which works only as long as the buffer exists.
TEST_F(DynBufTest, BindingNamesALiveBuffer)
{
    // Held by pointer so that the test can destroy the buffer while the binding that names it
    // lives on.
    auto buffer = std::make_unique<CCharBufferHeap>();
    ASSERT_TRUE(buffer->Reserve(8));
    // Two records without delta bytes, so both are at time 0: the channel event 04 81 and the end
    // of track in the last four bytes.
    const std::vector<uint8_t> bytes = Bytes({0x04, 0x81, 0x09, 0x2F, 0x00, 0x00});
    std::memcpy(buffer->GetData(), bytes.data(), bytes.size());
    buffer->SetLength(6);
    CDecDynBuf writer(*buffer);
    CDMStream binding(16);
    ASSERT_TRUE(writer.WriteBinding(binding));

    CDecDynBuf reader;  // over a buffer of its own
    CBufStream in;
    in.Attach(false, binding.GetStart(), binding.GetOffset());
    ASSERT_TRUE(reader.ReadBinding(in));
    EXPECT_EQ(&reader.GetBuffer(), buffer.get());
    EXPECT_EQ(ReadAll(reader),
              (std::vector<SPlainGroup>{{0, {Channel(4, 0, 1, 0)}}, {0, {Meta(0x2F, {})}}}));

    buffer.reset();
    CDecDynBuf late;
    // The first reading used up the stream, so it goes back to read the same handle again.
    in.SetOffset(0);
    EXPECT_FALSE(late.ReadBinding(in)) << "the handle of a buffer that is gone";
    CDMStream none(16);
    EXPECT_FALSE(late.WriteBinding(none)) << "a buffer without data";
    // The stream's block is left to the caller, who frees it with std::free.
    std::free(binding.GetStart());
    std::free(none.GetStart());
}

TEST_F(DynBufTest, ReadingStaysInsideABufferThatShrankOrChanged)
{
    // A reader that has seen a long buffer goes on over a smaller block:
    // through a binding read mid-stream, or because its buffer swapped data.
    std::vector<SPlainGroup> groups;
    for (uint32_t i = 0; i < 30; ++i) groups.push_back({i, {Channel(3, 0, 7, int(i))}});
    const std::vector<uint8_t> longBytes = Encode(groups);
    const std::vector<uint8_t> shortBytes = Bytes({0x04, 0x81, 0x04, 0x82});

    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "the buffer swapped its data" : "a binding to a smaller buffer");
        CCharBufferHeap big;
        ASSERT_TRUE(big.Reserve(uint32_t(longBytes.size())));
        std::memcpy(big.GetData(), longBytes.data(), longBytes.size());
        big.SetLength(uint32_t(longBytes.size()));
        CCharBufferHeap small;
        ASSERT_TRUE(small.Reserve(uint32_t(shortBytes.size())));
        std::memcpy(small.GetData(), shortBytes.data(), shortBytes.size());
        small.SetLength(uint32_t(shortBytes.size()));

        CDecDynBuf dec(big);
        dec.Begin();
        // Three groups are at least 3 + 4 + 4 = 11 bytes, so the reader's position already lies
        // beyond the 4 bytes of the small buffer.
        for (int i = 0; i < 3; ++i) {
            SMidiEventNode* chain = nullptr;
            dec.GetNextEvent(chain);
            FreeEventChain(chain);
        }
        CDMStream binding(16);
        if (swap) {
            ASSERT_TRUE(big.Swap(small));
        } else {
            // The temporary decoder serves only to write the handle of the small buffer.
            ASSERT_TRUE(CDecDynBuf(small).WriteBinding(binding));
            CBufStream in;
            in.Attach(false, binding.GetStart(), binding.GetOffset());
            ASSERT_TRUE(dec.ReadBinding(in));
        }
        // The sanitizer sees any read beyond the small block's 4 bytes.
        for (int guard = 0; guard < 100 && !dec.IsAtEnd() && !dec.IsHeld(); ++guard) {
            SMidiEventNode* chain = nullptr;
            dec.GetNextEvent(chain);
            FreeEventChain(chain);
        }
        EXPECT_TRUE(dec.IsHeld()) << "past the small buffer's bytes it waits for more";
        std::free(binding.GetStart());
    }
}

TEST_F(DynBufTest, StatesRoundTripAndStayInsideTheData)
{
    CCharBufferHeap buffer;
    const std::vector<uint8_t> bytes =
        Encode({{5, {Channel(4, 0, 1, 0)}}, {9, {Channel(4, 3, 2, 0)}}, {12, {Meta(0x2F, {})}}});
    ASSERT_TRUE(buffer.Reserve(uint32_t(bytes.size())));
    std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
    buffer.SetLength(uint32_t(bytes.size()));
    CDecDynBuf dec(buffer);
    dec.Begin();
    SMidiEventNode* chain = nullptr;
    dec.GetNextEvent(chain);
    FreeEventChain(chain);
    CDMStream state(16);
    ASSERT_TRUE(dec.WriteState(state));
    // With false ReadAll goes on from the present place instead of starting over, so rest is what
    // follows the first group.
    const std::vector<SPlainGroup> rest = ReadAll(dec, false);

    CDecDynBuf other(buffer);
    CBufStream in;
    in.Attach(false, state.GetStart(), state.GetOffset());
    ASSERT_TRUE(other.ReadState(in));
    // The second decoder never began by itself; its place in the stream comes from the state
    // alone.
    EXPECT_EQ(ReadAll(other, false), rest);

    // The record offset is the first word after the base state.
    const struct {
        const char* name;
        uint32_t offset;
    } refused[] = {
        {"an offset beyond the data", uint32_t(bytes.size() + 1)},
        {"an offset with no whole record left", uint32_t(bytes.size())},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // Overwrites the offset word at byte 8 and leaves the rest of the state as it was, so only
        // the offset can be the reason for the refusal.
        std::memcpy(state.GetStart() + 8, &row.offset, 4);
        in.SetOffset(0);
        CDecDynBuf reading(buffer);
        reading.Begin();
        EXPECT_FALSE(reading.ReadState(in));
        // Having begun but read nothing, the decoder must still give the whole stream, as a fresh
        // reading by dec does.
        EXPECT_EQ(ReadAll(reading, false), ReadAll(dec, true))
            << "the refused state changed nothing";
    }

    CDMStream ended(16);
    // The loop has just read dec to its end again, so this state must carry the end flag.
    ASSERT_TRUE(dec.WriteState(ended));
    EXPECT_EQ(ended.GetStart()[13], 1) << "the end flag";
    std::free(state.GetStart());
    std::free(ended.GetStart());
}

TEST_F(DynBufTest, StartupRegistersTheDecoderClassesAndNoteRecords)
{
    ASSERT_TRUE(RegisterMidiDataStartup());
    PlatformStartup();
    ASSERT_NE(CRTClassList::GetInstance(), nullptr);
    EXPECT_NE(CRTClassList::GetInstance()->Find(0), nullptr);
    EXPECT_EQ(GetFreeNoteRecordCount(), kNoteRecordCount);
    // The list makes objects from a class number; 12 is the number this decoder is registered
    // under.
    std::unique_ptr<CDMSerial> made(CRTClassList::GetInstance()->Create(12));
    EXPECT_NE(dynamic_cast<CDecDynBuf*>(made.get()), nullptr);
    // The object goes before the shut-down that takes down what the start-up made.
    made.reset();
    PlatformShutdown();
    // Shut-down gives up the note records as well, so none are left to count as free.
    EXPECT_EQ(GetFreeNoteRecordCount(), 0);
}

}  // namespace
