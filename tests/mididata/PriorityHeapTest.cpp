/*
 * Checks a heap of key and item pairs that hands out the item with the smallest key first. Push
 * grows a full heap by its growth step, or refuses when that step is 0, and the tests drain the
 * heap through PopAll to see the resulting order. Keys may also be changed inside the heap, after
 * which the order has to be restored before the next pop. The saved form is a count followed by
 * the entries in array order, and a Save or Load that fails must leave heap, buffer and read
 * position as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "mididata/PriorityHeap.h"
#include "platform/BoundedReader.h"

namespace {

std::vector<uint32_t> PopAll(CPriorityHeap& heap)
{
    std::vector<uint32_t> items;
    while (!heap.IsEmpty()) items.push_back(heap.Pop());
    return items;
}

TEST(PriorityHeapTest, SeventeenEntriesGrowADefaultHeapTo24)
{
    CPriorityHeap heap;
    EXPECT_EQ(heap.GetCapacity(), 16);
    EXPECT_EQ(heap.GetGrowth(), 8);
    for (uint32_t i = 0; i < 17; ++i) {
        // 7 and 17 have no common factor, so each key from 0 to 16 turns up exactly once: 0, 7,
        // 14, 4, 11 and so on.
        const uint32_t key = (i * 7) % 17;  // 0..16 in a scrambled order
        ASSERT_TRUE(heap.Push(key, 100 + key));
    }
    // The 17th push finds 16 of 16 places taken and adds one growth step: 16 + 8 = 24.
    EXPECT_EQ(heap.GetCapacity(), 24);
    EXPECT_EQ(heap.GetCount(), 17);
    std::vector<uint32_t> expected;
    for (uint32_t k = 0; k < 17; ++k) expected.push_back(100 + k);
    EXPECT_EQ(PopAll(heap), expected);
    // An empty heap answers 0 instead of failing. Since 0 can also be a stored item, callers need
    // IsEmpty to tell the two apart, as PopAll does.
    EXPECT_EQ(heap.Pop(), 0u);
    EXPECT_EQ(heap.Top(), 0u);
}

// Pops come out in ascending key order, keys compared unsigned.
TEST(PriorityHeapTest, OrderTable)
{
    struct SRow {
        const char* name;
        std::vector<uint32_t> keys;
    };
    // Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would be negative and come out before
    // 0. Items equal their keys, so the duplicates row says nothing about the order among equal
    // keys.
    const SRow rows[] = {
        {"ascending", {1, 2, 3, 4, 5}},
        {"descending", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"duplicates", {5, 1, 5, 1, 3, 3}},
        {"unsigned keys", {0x80000000u, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 0}},
        {"single", {42}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A start capacity of 2 makes the longer rows grow in the middle of the pushes, so the
        // order is also checked across growth.
        CPriorityHeap heap(2, 4);
        for (uint32_t key : row.keys) ASSERT_TRUE(heap.Push(key, key));
        std::vector<uint32_t> sorted = row.keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(heap.TopKey(), sorted.front());
        EXPECT_EQ(PopAll(heap), sorted);
    }
}

TEST(PriorityHeapTest, TopKeyAndRebuild)
{
    CPriorityHeap heap;
    for (uint32_t key : {10u, 20u, 30u, 40u}) ASSERT_TRUE(heap.Push(key, key / 10));
    EXPECT_EQ(heap.Top(), 1u);
    heap.SetTopKey(35);  // item 1 moves behind 30
    EXPECT_EQ(heap.Top(), 2u);

    // Change keys in place, then restore the order.
    for (int i = 0; i < heap.GetCount(); ++i) heap.GetEntry(i).key = 100 - heap.GetEntry(i).item;
    // Items 1 to 4 get the keys 99 to 96, which turns the order round. GetEntry gives direct
    // access and moves nothing, so Rebuild must run before the next pop.
    heap.Rebuild();
    EXPECT_EQ(PopAll(heap), (std::vector<uint32_t>{4, 3, 2, 1}));
}

TEST(PriorityHeapTest, FullHeapWithoutGrowthRefuses)
{
    CPriorityHeap heap(2, 0);
    ASSERT_TRUE(heap.Push(2, 2));
    ASSERT_TRUE(heap.Push(1, 1));
    // The refused key 0 would have become the new top, so a push that moved entries before
    // noticing the lack of room would spoil the order checked below.
    EXPECT_FALSE(heap.Push(0, 0));
    EXPECT_EQ(heap.GetCount(), 2);
    EXPECT_TRUE(heap.Reserve(3));
    EXPECT_TRUE(heap.Push(0, 0));
    EXPECT_EQ(PopAll(heap), (std::vector<uint32_t>{0, 1, 2}));
}

TEST(PriorityHeapTest, SaveLoadRoundTrip)
{
    CPriorityHeap heap(16, 4);
    // The offset keeps items distinct from keys, so swapping the two in the saved bytes would be
    // noticed.
    for (uint32_t key : {50u, 10u, 40u, 20u, 30u}) ASSERT_TRUE(heap.Push(key, key + 0x01000000u));
    ASSERT_EQ(heap.GetSaveSize(), 4u + 8u * 5u);

    std::vector<uint8_t> saved(heap.GetSaveSize());
    uint8_t* cursor = saved.data();
    ASSERT_TRUE(heap.Save(cursor, saved.data() + saved.size()));
    EXPECT_EQ(cursor, saved.data() + saved.size());
    int32_t count = 0;
    std::memcpy(&count, saved.data(), 4);
    EXPECT_EQ(count, 5);
    // Entries in array order: the top first.
    uint32_t firstKey = 0;
    std::memcpy(&firstKey, saved.data() + 4, 4);
    EXPECT_EQ(firstKey, 10u);

    // A smaller heap grows to count + growth step while loading.
    CPriorityHeap loaded(2, 3);
    CBoundedReader in(saved.data(), saved.size());
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.GetCount(), 5);
    EXPECT_EQ(loaded.GetCapacity(), 8);

    std::vector<uint8_t> again(loaded.GetSaveSize());
    cursor = again.data();
    ASSERT_TRUE(loaded.Save(cursor, again.data() + again.size()));
    // Equal bytes mean that loading keeps the array order of the entries, not just the same set of
    // them.
    EXPECT_EQ(again, saved);
    EXPECT_EQ(PopAll(loaded), (std::vector<uint32_t>{0x0100000Au, 0x01000014u, 0x0100001Eu,
                                                     0x01000028u, 0x01000032u}));

    CPriorityHeap empty;
    std::vector<uint8_t> four(4, 0xEE);
    cursor = four.data();
    ASSERT_TRUE(empty.Save(cursor, four.data() + 4));
    EXPECT_EQ(four, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(PriorityHeapTest, SaveIntoShortBufferWritesNothing)
{
    CPriorityHeap heap;
    ASSERT_TRUE(heap.Push(1, 1));
    // One entry needs 4 + 8 = 12 bytes, one more than there is. The room is checked for the whole
    // form, so not even the count is written.
    std::vector<uint8_t> buffer(11, 0xAA);
    uint8_t* cursor = buffer.data();
    EXPECT_FALSE(heap.Save(cursor, buffer.data() + buffer.size()));
    EXPECT_EQ(cursor, buffer.data());
    EXPECT_EQ(buffer, std::vector<uint8_t>(11, 0xAA));
}

TEST(PriorityHeapTest, BadSavedFormLeavesTheHeapAsItWas)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The counts are stored low byte first, so the third row asks for 0x7FFFFFFF entries. The last
    // row promises two entries, 4 + 2 * 8 = 20 bytes, but holds 15.
    const SRow rows[] = {
        {"no count", {1, 0}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"entries missing", {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CPriorityHeap heap(4, 4);
        ASSERT_TRUE(heap.Push(7, 70));
        CBoundedReader in(row.bytes.data(), row.bytes.size());
        EXPECT_FALSE(heap.Load(in));
        EXPECT_EQ(in.Position(), 0u);
        EXPECT_EQ(heap.GetCount(), 1);
        EXPECT_EQ(heap.GetCapacity(), 4);
        EXPECT_EQ(heap.Top(), 70u);
    }
}

}  // namespace
