/*
 * Checks a growable array of pointers: how its capacity follows the grow step, when Add refuses,
 * and who deletes the elements. Items append their id to a vector in the fixture when they are
 * destroyed, so the tests read both the fact and the order of deletion from that vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/PtrArray.h"

namespace {

// Elements that note their deletion.
struct SItem {
    SItem(int id_, std::vector<int>& deleted_) : id(id_), deleted(deleted_) {}
    ~SItem() { deleted.push_back(id); }
    int id;
    // Held by reference, so the vector must outlive the items. The fixture owns it and is
    // destroyed after the locals of a test body.
    std::vector<int>& deleted;
};

class PtrArrayTest : public ::testing::Test {
protected:
    // The caller owns the new item until an owning array has stored it.
    SItem* Make(int id) { return new SItem(id, deleted); }
    std::vector<int> deleted;
};

TEST_F(PtrArrayTest, DefaultArrayOwnsAndGrowsOneSlotAtATime)
{
    TPtrArray<SItem> a;
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_TRUE(a.GetOwns());
    EXPECT_EQ(a.GetGrowStep(), 1);
    // With a step of 1 the capacity stays level with the count: 1, 2, 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.Add(Make(i)), i);
        EXPECT_EQ(a.GetCapacity(), i + 1);
    }
    EXPECT_EQ(a[1]->id, 1);
}

struct SGrowCase {
    int growStep;
    int initialCapacity;
    int adds;    // Add calls made
    int stored;  // how many of them are stored
    int finalCapacity;
};

class PtrArrayGrowTest : public PtrArrayTest, public ::testing::WithParamInterface<SGrowCase> {};

TEST_P(PtrArrayGrowTest, AddGrowsByTheStepOrRefuses)
{
    const SGrowCase& c = GetParam();
    TPtrArray<SItem> a(c.growStep, c.initialCapacity, true);
    int stored = 0;
    for (int i = 0; i < c.adds; ++i) {
        SItem* item = Make(i);
        const int index = a.Add(item);
        // A refused item was not taken over, so it has to be deleted here or it would leak.
        if (index == CVantelPtrArray::kNoIndex) {
            delete item;
            continue;
        }
        // Refusals use up no index: the stored items are numbered without gaps.
        EXPECT_EQ(index, stored);
        ++stored;
    }
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(a.GetCount(), c.stored);
    EXPECT_EQ(a.GetCapacity(), c.finalCapacity);
}

// With step 3 and no initial capacity, the first Add grows to 3 and the fourth to 6. With step 0
// and capacity 2, the third Add is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PtrArrayGrowTest,
    ::testing::Values(SGrowCase{0, 0, 1, 0, 0},  // cannot grow: the first Add answers 2147483647
                      SGrowCase{0, 2, 3, 2, 2},  // fixed capacity
                      SGrowCase{3, 0, 4, 4, 6},
                      SGrowCase{-1, 1, 2, 1, 1},  // a negative step cannot grow either
                      // The next capacity would pass 2147483647.
                      SGrowCase{2147483647, 1, 2, 1, 1}));

TEST_F(PtrArrayTest, RemoveAtDeletesWhenAskedAndMovesTheRestDown)
{
    TPtrArray<SItem> a;
    for (int i = 0; i < 4; ++i) EXPECT_NE(a.Add(Make(i)), CVantelPtrArray::kNoIndex);
    // The valid indexes are 0 to 3, so an index equal to the count is already refused.
    EXPECT_FALSE(a.RemoveAt(4, true));
    EXPECT_FALSE(a.RemoveAt(-1, true));
    EXPECT_TRUE(a.RemoveAt(1, true));
    EXPECT_EQ(deleted, std::vector<int>{1});
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a[0]->id, 0);
    EXPECT_EQ(a[1]->id, 2);
    EXPECT_EQ(a[2]->id, 3);

    // Removing with false hands the element back even though the array owns its elements, so the
    // caller must delete it.
    SItem* kept = a[0];
    EXPECT_TRUE(a.RemoveAt(0, false));
    EXPECT_EQ(deleted, std::vector<int>{1});
    delete kept;
}

TEST_F(PtrArrayTest, RemoveAllDeletesFromTheLastToTheFirst)
{
    TPtrArray<SItem> a(2, 5, true);
    for (int i = 0; i < 3; ++i) EXPECT_NE(a.Add(Make(i)), CVantelPtrArray::kNoIndex);
    // RemoveAll answers the number of elements removed and gives up the storage too: the capacity
    // of 5 falls to 0.
    EXPECT_EQ(a.RemoveAll(true), 3);
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    // The array is usable again.
    EXPECT_EQ(a.Add(Make(7)), 0);
}

TEST_F(PtrArrayTest, RemoveAllWithoutDeletingKeepsTheElements)
{
    // The item lives on the stack while the array owns by default. RemoveAll(false) has to empty
    // the array before its destructor runs, or that would delete a stack object.
    SItem item(5, deleted);
    TPtrArray<SItem> a;
    EXPECT_NE(a.Add(&item), CVantelPtrArray::kNoIndex);
    EXPECT_EQ(a.RemoveAll(false), 1);
    EXPECT_TRUE(deleted.empty());
}

TEST_F(PtrArrayTest, FindAndSetAt)
{
    SItem x(1, deleted), y(2, deleted), z(3, deleted);
    // Not owning, because the items are on the stack and x is stored twice.
    TPtrArray<SItem> a(1, 0, false);
    EXPECT_NE(a.Add(&x), CVantelPtrArray::kNoIndex);
    EXPECT_NE(a.Add(&y), CVantelPtrArray::kNoIndex);
    EXPECT_NE(a.Add(&x), CVantelPtrArray::kNoIndex);
    // x sits at 0 and 2, and the search answers the lowest index.
    EXPECT_EQ(a.Find(&x), 0);
    EXPECT_EQ(a.Find(&y), 1);
    EXPECT_EQ(a.Find(&z), CVantelPtrArray::kNoIndex);

    // SetAt returns the pointer it displaces, so the caller can still free it. Outside the count
    // it stores nothing and returns null; it does not append.
    EXPECT_EQ(a.SetAt(1, &z), &y);
    EXPECT_EQ(a.GetAt(1), &z);
    EXPECT_EQ(a.SetAt(3, &y), nullptr);
    EXPECT_EQ(a.SetAt(-1, &y), nullptr);
    EXPECT_EQ(a.GetAt(3), nullptr);
    EXPECT_EQ(a.GetAt(-1), nullptr);
}

TEST_F(PtrArrayTest, CompactShrinksTheCapacityToTheCount)
{
    TPtrArray<SItem> a(10, 0, true);
    EXPECT_NE(a.Add(Make(0)), CVantelPtrArray::kNoIndex);
    EXPECT_NE(a.Add(Make(1)), CVantelPtrArray::kNoIndex);
    // One growth by the step of 10 served both adds.
    EXPECT_EQ(a.GetCapacity(), 10);
    a.Compact();
    EXPECT_EQ(a.GetCapacity(), 2);
    EXPECT_EQ(a[1]->id, 1);
    a.RemoveAll(true);
    a.Compact();
    EXPECT_EQ(a.GetCapacity(), 0);
}

TEST_F(PtrArrayTest, DestructionDeletesOwnedElementsFromTheLast)
{
    {
        // The inner scope makes the destructor run before the deletions are checked.
        TPtrArray<SItem> a;
        for (int i = 0; i < 3; ++i) EXPECT_NE(a.Add(Make(i)), CVantelPtrArray::kNoIndex);
    }
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 0}));

    // Forgets the ids of the first half, so anything in the vector from here on would come from
    // the array that does not own. x itself is destroyed only after the last check.
    deleted.clear();
    SItem x(9, deleted);
    {
        TPtrArray<SItem> a(1, 1, false);
        EXPECT_NE(a.Add(&x), CVantelPtrArray::kNoIndex);
    }
    EXPECT_TRUE(deleted.empty());
}

}  // namespace
