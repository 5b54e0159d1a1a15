/*
 * Checks two allocators by their counters, returned pointers and handles: CPool, which hands out
 * equal-sized objects from growing chunks, and CSmallBlockPool, which hands out reference-counted
 * blocks from two fixed arrays or the heap. Both keep released storage on free lists, so many
 * tests allocate again after a release and compare addresses to see what a list holds. Bad
 * pointers and repeated releases must leave that state unchanged. The shared fixture resets the
 * platform around each test and checks that critical sections were left balanced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "platform/GlobalObject.h"
#include "platform/Pool.h"
#include "platform/System.h"

namespace {

// Pools that are local to a test body are destroyed before TearDown, so the nesting check covers
// their destructors too.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetForTest(); }
    void TearDown() override
    {
        // Read before the reset, so that it shows what the test itself left behind.
        EXPECT_EQ(OsGetCriticalNesting(), 0) << "unbalanced critical section";
        PlatformResetForTest();
    }
};

struct SStrideCase {
    int objectSize;
    // A request, not a promise: a first chunk that would be too small gets more objects.
    int objectsPerChunk;
    // The object size rounded up to a multiple of 4, plus 8 bytes: 13 becomes 16 + 8 = 24.
    int stride;
    int firstChunkObjects;
};

class PoolStrideTest : public PoolTest, public ::testing::WithParamInterface<SStrideCase> {};

TEST_P(PoolStrideTest, StrideAndFirstChunk)
{
    const SStrideCase& c = GetParam();
    CPool pool(c.objectSize, c.objectsPerChunk);
    EXPECT_EQ(pool.GetStride(), c.stride);
    EXPECT_EQ(pool.GetFirstChunkObjects(), c.firstChunkObjects);
    // The constructor already makes the first chunk, before any Alloc. The sizes below need it to
    // exist, hence the ASSERT.
    ASSERT_EQ(pool.GetChunkCount(), 1);
    EXPECT_EQ(pool.GetChunkSize(0), c.stride * c.firstChunkObjects);
    EXPECT_EQ(pool.GetTotal(), c.stride * c.firstChunkObjects);
}

// For 13-byte objects, one object of 24 bytes is below 1024, so the chunk gets 1024 / 24 + 1 = 43.
// For 1000-byte objects, 2 * 1008 = 2016 is already enough and the requested 2 stands. Size 0
// still has the stride of 8 and gives 129.
INSTANTIATE_TEST_SUITE_P(Cases, PoolStrideTest,
                         ::testing::Values(SStrideCase{12, 64, 20, 64},
                                           SStrideCase{4, 1, 12, 86},  // 1024 / 12 + 1
                                           SStrideCase{13, 1, 24, 43}, SStrideCase{0, 0, 8, 129},
                                           SStrideCase{1000, 2, 1008, 2}));

// A new chunk is as large as all earlier ones together: 64 * 20 = 1280 bytes, then another 1280,
// then 2560. The pool thus grows only at the 65th and the 129th object.
TEST_F(PoolTest, EveryNewChunkDoublesThePool)
{
    CPool pool(12, 64);
    std::vector<void*> objects;
    for (int i = 0; i < 64; ++i) objects.push_back(pool.Alloc());
    EXPECT_EQ(pool.GetChunkCount(), 1);

    objects.push_back(pool.Alloc());  // the 65th
    ASSERT_EQ(pool.GetChunkCount(), 2);
    EXPECT_EQ(pool.GetChunkSize(1), 1280);
    EXPECT_EQ(pool.GetTotal(), 2560);

    while (objects.size() < 128) objects.push_back(pool.Alloc());
    EXPECT_EQ(pool.GetChunkCount(), 2);

    objects.push_back(pool.Alloc());  // the 129th
    ASSERT_EQ(pool.GetChunkCount(), 3);
    EXPECT_EQ(pool.GetChunkSize(2), 2560);
    EXPECT_EQ(pool.GetTotal(), 5120);

    // Distinct objects whose 12 bytes do not overlap.
    std::set<void*> distinct(objects.begin(), objects.end());
    EXPECT_EQ(distinct.size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        ASSERT_NE(objects[i], nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(objects[i]) % 4, 0u);
        // The 129 fill values, 0 to 128, are all different. The second loop runs after all the
        // writes, so an overlap would show as a later object's value in an earlier object's last
        // byte.
        std::memset(objects[i], int(i), 12);
    }
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t*>(objects[i])[11], uint8_t(i));
}

// The free list is a stack, and Alloc takes from it before it uses fresh space.
TEST_F(PoolTest, FreedObjectsAreReusedLastFreedFirst)
{
    CPool pool(12, 64);
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    // Null is also the answer to an ignored pointer, so the return value alone does not tell
    // whether the object was taken back.
    EXPECT_EQ(pool.Free(a), nullptr);  // the list was empty
    EXPECT_EQ(pool.Free(b), a);        // answers the former head
    EXPECT_EQ(pool.Alloc(), b);
    EXPECT_EQ(pool.Alloc(), a);
    void* c = pool.Alloc();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(PoolTest, ForeignAndNullPointersAreIgnored)
{
    // Both pools have the same layout, so only the address can show which one an object belongs
    // to.
    CPool pool(12, 64);
    CPool other(12, 64);
    void* mine = pool.Alloc();
    void* theirs = other.Alloc();
    EXPECT_EQ(pool.Free(nullptr), nullptr);
    EXPECT_EQ(pool.Free(theirs), nullptr);
    // A pointer into the pool that is not an object's payload.
    EXPECT_EQ(pool.Free(static_cast<uint8_t*>(mine) + 4), nullptr);
    // Nothing reached the free list: the next object is a fresh one.
    void* next = pool.Alloc();
    // Had one of the bad pointers been accepted, it would now be at the head of the free list and
    // come back here.
    EXPECT_NE(next, theirs);
    EXPECT_NE(next, static_cast<uint8_t*>(mine) + 4);
    EXPECT_NE(next, mine);
}

TEST_F(PoolTest, FreeingTwiceChangesNothing)
{
    CPool pool(12, 64);
    void* a = pool.Alloc();
    void* b = pool.Alloc();

    // b is freed twice while a follows it in the list.
    pool.Free(a);
    pool.Free(b);
    // The list head is b at this point, so an accepted free would have returned b. Null therefore
    // proves that the call was ignored.
    EXPECT_EQ(pool.Free(b), nullptr);
    // a is freed twice while it is the last one in the list.
    EXPECT_EQ(pool.Free(a), nullptr);

    // The list must still be b, a and then empty; a double entry would hand out one object to two
    // owners.
    EXPECT_EQ(pool.Alloc(), b);
    EXPECT_EQ(pool.Alloc(), a);
    void* c = pool.Alloc();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

// A lone free object is head and end of the list at once, so it has no successor that could mark
// it as free. The pool holds 86 objects despite the requested 1, so the second Alloc needs no new
// chunk.
TEST_F(PoolTest, FreeingTheOnlyFreeObjectTwiceHandsItOutOnce)
{
    CPool pool(4, 1);
    void* a = pool.Alloc();
    pool.Free(a);
    pool.Free(a);
    void* first = pool.Alloc();
    void* second = pool.Alloc();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

TEST_F(PoolTest, ReleaseFreesEveryChunk)
{
    CPool pool(12, 64);
    // The first chunk holds 64 objects, so 100 of them need a second one. Release makes all these
    // pointers invalid, and none is kept.
    for (int i = 0; i < 100; ++i) EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 2);
    CGlobalObjectBase& global = pool;
    EXPECT_EQ(global.Release(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 0);
    EXPECT_EQ(pool.GetTotal(), 0);
    // Used again, it starts over with its first chunk.
    EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 1);
    // Growth starts over too: the new chunk has the initial 1280 bytes, not a size based on the
    // released total.
    EXPECT_EQ(pool.GetChunkSize(0), 1280);
}

// With the stride rule, the huge pool needs (1048576 + 8) * 4096 bytes, which is 2^32 + 32768. Cut
// to 32 bits that would look like a harmless 32768, so the limit has to be tested without
// wrapping.
TEST_F(PoolTest, UnusableSizesGiveNoObjects)
{
    CPool negative(-1, 4);
    EXPECT_EQ(negative.Alloc(), nullptr);
    EXPECT_EQ(negative.GetChunkCount(), 0);
    // The first chunk would pass 2^31 bytes.
    CPool huge(1 << 20, 4096);
    EXPECT_EQ(huge.Alloc(), nullptr);
    EXPECT_EQ(huge.GetChunkCount(), 0);
}

// 1280 bytes at a stride of 20 mean 64 objects in the first chunk.
TEST_F(PoolTest, TimedEventsPoolHoldsTwelveByteObjects)
{
    CPool& pool = CPool::GetTimedEventsPool();
    EXPECT_EQ(&pool, &CPool::GetTimedEventsPool());
    EXPECT_EQ(pool.GetStride(), 20);
    EXPECT_EQ(pool.GetChunkSize(0), 1280);
}

// ---------------------------------------------------------------------------
// Small-block pool

class SmallBlockPoolTest : public PoolTest {
protected:
    // As a fixture member it is built before SetUp and destroyed after TearDown, so it lives
    // through both platform resets.
    CSmallBlockPool pool;
};

// These full counts are the baseline to which later tests expect the pool to return.
TEST_F(SmallBlockPoolTest, StartsWithEveryBlockFree)
{
    EXPECT_EQ(pool.GetFreeSmallCount(), 256);
    EXPECT_EQ(pool.GetFreeMediumCount(), 128);
    EXPECT_EQ(pool.GetHeapBlockCount(), 0);
}

struct SAllocCase {
    int n;
    // 0 is a block of the small array, 1 of the medium array, 2 a heap block.
    uint8_t kind;
    // The usable size, not always the request: array blocks report their full 16 or 128 bytes,
    // heap blocks exactly what was asked for.
    int payloadSize;
};

class SmallBlockAllocTest : public SmallBlockPoolTest,
                            public ::testing::WithParamInterface<SAllocCase> {};

TEST_P(SmallBlockAllocTest, SizeChoosesTheBlock)
{
    const SAllocCase& c = GetParam();
    void* p = pool.Alloc(c.n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CSmallBlockPool::GetKind(p), c.kind);
    // The flags combine the open mark, 0x80, with the reference count in the low bits, here 1.
    EXPECT_EQ(CSmallBlockPool::GetFlags(p), 0x81);
    EXPECT_EQ(CSmallBlockPool::GetPayloadSize(p), c.payloadSize);
    // Uses the payload to its last byte; Release must still recognise the block afterwards.
    std::memset(p, 0xAB, size_t(c.payloadSize));
    pool.Release(p);
    EXPECT_EQ(pool.GetHeapBlockCount(), 0);
}

// The rows sit on both sides of each limit: 16 and 17, 128 and 129. A request for 0 bytes still
// gets a real block.
INSTANTIATE_TEST_SUITE_P(Cases, SmallBlockAllocTest,
                         ::testing::Values(SAllocCase{0, 0, 16}, SAllocCase{16, 0, 16},
                                           SAllocCase{17, 1, 128}, SAllocCase{128, 1, 128},
                                           SAllocCase{129, 2, 129}, SAllocCase{200, 2, 200},
                                           SAllocCase{65535, 2, 65535}));

// 65535 is the largest accepted size, as the allocation table shows; a refusal must not leave a
// heap block counted.
TEST_F(SmallBlockPoolTest, SizesTheHeaderCannotHoldAreRefused)
{
    EXPECT_EQ(pool.Alloc(-1), nullptr);
    EXPECT_EQ(pool.Alloc(65536), nullptr);
    EXPECT_EQ(pool.GetHeapBlockCount(), 0);
}

// A request moves on to a larger kind when its own array is empty, so the kind depends on the
// pool's state and not just on the size.
TEST_F(SmallBlockPoolTest, FullArraysOverflowIntoTheNextKind)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 256; ++i) blocks.push_back(pool.Alloc(16));
    EXPECT_EQ(pool.GetFreeSmallCount(), 0);
    void* p = pool.Alloc(16);
    EXPECT_EQ(CSmallBlockPool::GetKind(p), CSmallBlockPool::kKindMedium);
    blocks.push_back(p);
    // Starts at 1 because p already took one of the 128 medium blocks.
    for (int i = 1; i < 128; ++i) blocks.push_back(pool.Alloc(100));
    EXPECT_EQ(pool.GetFreeMediumCount(), 0);
    void* q = pool.Alloc(16);
    EXPECT_EQ(CSmallBlockPool::GetKind(q), CSmallBlockPool::kKindHeap);
    EXPECT_EQ(CSmallBlockPool::GetPayloadSize(q), 16);
    EXPECT_EQ(pool.GetHeapBlockCount(), 1);
    pool.Release(q);
    EXPECT_EQ(pool.GetHeapBlockCount(), 0);
    // A block goes back to the array it came from, whatever size was requested: p asked for 16
    // bytes but returns to the medium list.
    for (void* b : blocks) pool.Release(b);
    EXPECT_EQ(pool.GetFreeSmallCount(), 256);
    EXPECT_EQ(pool.GetFreeMediumCount(), 128);
}

// Requests for 10, 16 and 1 bytes share the small list, so each can receive the block another one
// released.
TEST_F(SmallBlockPoolTest, ReleasedBlockGoesToTheHeadOfItsList)
{
    void* a = pool.Alloc(10);
    void* b = pool.Alloc(10);
    pool.Release(a);
    EXPECT_EQ(pool.Alloc(16), a);
    pool.Release(b);
    pool.Release(a);
    EXPECT_EQ(pool.Alloc(1), a);
    EXPECT_EQ(pool.Alloc(1), b);
}

TEST_F(SmallBlockPoolTest, BlockReturnsOnlyWhenTheLastReferenceGoes)
{
    void* p = pool.Alloc(8);
    ASSERT_EQ(pool.AddRef(p), p);
    EXPECT_EQ(CSmallBlockPool::GetRefCount(p), 2);
    pool.Release(p);
    EXPECT_EQ(CSmallBlockPool::GetRefCount(p), 1);
    // One block is still out: the first Release only lowered the count from 2 to 1.
    EXPECT_EQ(pool.GetFreeSmallCount(), 255);
    pool.Release(p);
    EXPECT_EQ(pool.GetFreeSmallCount(), 256);
}

TEST_F(SmallBlockPoolTest, ReleasingTwiceIsIgnored)
{
    // One size for each array. The test reads the flags after the release, which works because
    // array blocks stay inside the pool; a heap block's memory would be gone.
    for (int n : {8, 100}) {
        const int freeSmall = pool.GetFreeSmallCount();
        const int freeMedium = pool.GetFreeMediumCount();
        void* p = pool.Alloc(n);
        pool.Release(p);
        const uint8_t flags = CSmallBlockPool::GetFlags(p);
        pool.Release(p);
        EXPECT_EQ(CSmallBlockPool::GetFlags(p), flags);
        EXPECT_EQ(pool.GetFreeSmallCount(), freeSmall);
        EXPECT_EQ(pool.GetFreeMediumCount(), freeMedium);
        // The block is handed out once, not twice.
        void* x = pool.Alloc(n);
        void* y = pool.Alloc(n);
        EXPECT_NE(x, y);
        pool.Release(x);
        pool.Release(y);
    }
}

TEST_F(SmallBlockPoolTest, ForeignPointersAreIgnored)
{
    uint8_t buffer[64] = {};
    // Pointing 8 bytes in keeps the memory just before the pointer inside the buffer, should the
    // pool look there.
    pool.Release(buffer + 8);
    EXPECT_EQ(pool.MakeUnique(buffer + 8), nullptr);
    EXPECT_EQ(pool.AddRef(buffer + 8), nullptr);
    EXPECT_EQ(pool.ToHandle(buffer + 8), 0u);
    pool.Release(nullptr);
    // A pointer inside a block that is not its payload.
    void* p = pool.Alloc(16);
    pool.Release(static_cast<uint8_t*>(p) + 1);
    // An accepted release through the inner pointer would have dropped this count.
    EXPECT_EQ(CSmallBlockPool::GetRefCount(p), 1);
    pool.Release(p);
}

// Covers one size of each kind. The caller gives up its reference to the shared block and gets a
// private, open copy, so afterwards p and q need one Release each.
TEST_F(SmallBlockPoolTest, MakeUniqueCopiesASharedBlock)
{
    for (int n : {16, 128, 300}) {
        void* p = pool.Alloc(n);
        std::vector<uint8_t> data(static_cast<size_t>(n));
        // Since 7 is odd, any 256 consecutive bytes differ, so a shifted or partial copy would not
        // compare equal.
        for (int i = 0; i < n; ++i) data[size_t(i)] = uint8_t(i * 7);
        std::memcpy(p, data.data(), data.size());
        CSmallBlockPool::Seal(p);
        pool.AddRef(p);

        void* q = pool.MakeUnique(p);
        ASSERT_NE(q, nullptr);
        EXPECT_NE(q, p);
        // Went from 2 to 1: MakeUnique used up the reference of its caller, while the other
        // holder's block stays sealed.
        EXPECT_EQ(CSmallBlockPool::GetRefCount(p), 1);
        EXPECT_FALSE(CSmallBlockPool::IsOpen(p));
        EXPECT_EQ(CSmallBlockPool::GetFlags(q), 0x81);
        EXPECT_EQ(CSmallBlockPool::GetPayloadSize(q), n);
        EXPECT_EQ(std::memcmp(q, data.data(), data.size()), 0);
        pool.Release(p);
        pool.Release(q);
    }
    EXPECT_EQ(pool.GetHeapBlockCount(), 0);
}

TEST_F(SmallBlockPoolTest, MakeUniqueReopensABlockHeldOnce)
{
    void* p = pool.Alloc(4);
    CSmallBlockPool::Seal(p);
    EXPECT_FALSE(CSmallBlockPool::IsOpen(p));
    // With a single holder no copy is needed, so the same address comes back and only the open
    // mark is set again.
    EXPECT_EQ(pool.MakeUnique(p), p);
    EXPECT_EQ(CSmallBlockPool::GetFlags(p), 0x81);
    pool.Release(p);
    EXPECT_EQ(pool.MakeUnique(p), nullptr);  // released
}

TEST_F(SmallBlockPoolTest, ReferenceCountCannotWrap)
{
    void* p = pool.Alloc(16);
    std::memset(p, 0x5A, 16);
    CSmallBlockPool::Seal(p);
    // Alloc gave the first reference, so these 62 calls bring the count to 63, the largest that
    // fits in six bits.
    for (int i = 1; i < 63; ++i) ASSERT_EQ(pool.AddRef(p), p);
    EXPECT_EQ(CSmallBlockPool::GetRefCount(p), 63);

    // A 64th reference would carry into the open mark's neighbour: the
    // holder gets its own sealed copy instead.
    void* q = pool.AddRef(p);
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    // The full block is unchanged, sealed with 63 references. Callers must go on with the pointer
    // AddRef returns, as it can differ from the one they passed.
    EXPECT_EQ(CSmallBlockPool::GetFlags(p), 63);
    EXPECT_EQ(CSmallBlockPool::GetFlags(q), 1);
    EXPECT_EQ(std::memcmp(p, q, 16), 0);

    // The copy has its own count, so p takes exactly 63 releases and q one.
    for (int i = 0; i < 63; ++i) pool.Release(p);
    pool.Release(q);
    EXPECT_EQ(pool.GetFreeSmallCount(), 256);
}

// One block of each kind. 0 never names a block, and a handle stops resolving as soon as its block
// is released.
TEST_F(SmallBlockPoolTest, HandlesNameLiveBlocks)
{
    void* blocks[] = {pool.Alloc(16), pool.Alloc(64), pool.Alloc(1000)};
    std::set<uint32_t> handles;
    for (void* p : blocks) {
        const uint32_t h = pool.ToHandle(p);
        EXPECT_NE(h, 0u);
        EXPECT_EQ(pool.FromHandle(h), p);
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 3u);
    for (void* p : blocks) {
        // Taken while the block is still held, so that the stale handle can be tried after the
        // release.
        const uint32_t h = pool.ToHandle(p);
        pool.Release(p);
        EXPECT_EQ(pool.FromHandle(h), nullptr);
    }
    // Values that name no live block, since all three are released by now, must give null.
    for (uint32_t bad : {0u, 0x00000101u + 1000u, 0x01000000u, 0x02FFFFFFu, 0x7F000001u})
        EXPECT_EQ(pool.FromHandle(bad), nullptr) << std::hex << bad;
}

TEST_F(SmallBlockPoolTest, DestroyingThePoolFreesHeapBlocksStillHeld)
{
    // A pool of its own, so the test can destroy it while two heap blocks are still out.
    auto other = std::make_unique<CSmallBlockPool>();
    EXPECT_NE(other->Alloc(500), nullptr);
    EXPECT_NE(other->Alloc(600), nullptr);
    EXPECT_EQ(other->GetHeapBlockCount(), 2);
    other.reset();  // the leak checker would report them otherwise
}

TEST_F(SmallBlockPoolTest, ProcessWidePool)
{
    // Asking does not create the pool; the first GetInstance does. DestroyInstance leaves a
    // dangling, so it must not be used after that.
    EXPECT_FALSE(CSmallBlockPool::HasInstance());
    CSmallBlockPool& a = CSmallBlockPool::GetInstance();
    EXPECT_EQ(&a, &CSmallBlockPool::GetInstance());
    EXPECT_EQ(a.GetFreeSmallCount(), 256);
    CSmallBlockPool::DestroyInstance();
    EXPECT_FALSE(CSmallBlockPool::HasInstance());
}

}  // namespace

namespace {

TEST_F(PoolTest, HandlesNameLiveObjectsOnly)
{
    CPool pool(12, 64);
    CPool other(12, 64);
    std::vector<void*> objects;
    // Enough objects to reach a second chunk.
    for (int i = 0; i < 100; ++i) objects.push_back(pool.Alloc());
    // Without a second chunk the handles would never have to tell chunks apart, and the test would
    // prove less.
    ASSERT_GE(pool.GetChunkCount(), 2);
    std::set<uint32_t> handles;
    for (void* p : objects) {
        const uint32_t h = pool.ToHandle(p);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(pool.FromHandle(h), p);
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), objects.size());

    // Has to be fetched before Free, because a freed object gets the handle 0.
    const uint32_t freed = pool.ToHandle(objects[5]);
    pool.Free(objects[5]);
    EXPECT_EQ(pool.ToHandle(objects[5]), 0u);
    EXPECT_EQ(pool.FromHandle(freed), nullptr);
    EXPECT_EQ(pool.ToHandle(nullptr), 0u);
    EXPECT_EQ(pool.FromHandle(0), nullptr);
    EXPECT_EQ(pool.FromHandle(0xFFFFFFFFu), nullptr);
    void* foreign = other.Alloc();
    EXPECT_EQ(pool.ToHandle(foreign), 0u);
    // Handles are given for the start of an object only, the same rule Free applies to pointers.
    EXPECT_EQ(pool.ToHandle(static_cast<uint8_t*>(objects[0]) + 4), 0u);
}

}  // namespace
