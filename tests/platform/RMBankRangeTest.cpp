/*
 * Checks one range of banks: its fields, its bank count and how two ranges relate. Equality,
 * StartsWithin and Overlaps are tried on one table of range pairs, because they answer different
 * questions about the same bounds. The count is also checked at the limits of int.
 */
#include "platform/RMBankRange.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RMBankRange, InitKeepsTheSixFieldsInOrder)
{
    CRMBankRange range;
    // Six different values, so two swapped fields would be noticed. The order is area id, kind,
    // first bank, last bank, bank offset, slots per bank, and the count is 9 - 3 + 1 = 7.
    range.Init(11, -1, 3, 9, 20, 50);
    EXPECT_EQ(range.GetAreaId(), 11);
    EXPECT_EQ(range.GetKind(), -1);
    EXPECT_EQ(range.GetFirstBank(), 3);
    EXPECT_EQ(range.GetLastBank(), 9);
    EXPECT_EQ(range.GetBankOffset(), 20);
    EXPECT_EQ(range.GetSlotsPerBank(), 50);
    EXPECT_EQ(range.GetBankCount(), 7);

    CRMBankRange copy;
    copy = range;
    // Offset and slots are compared one by one because Equals ignores them.
    EXPECT_EQ(copy.GetBankOffset(), 20);
    EXPECT_EQ(copy.GetSlotsPerBank(), 50);
    EXPECT_TRUE(copy.Equals(range));
}

TEST(RMBankRange, ANewRangeHoldsNoBank)
{
    CRMBankRange range;
    EXPECT_EQ(range.GetBankCount(), 0);
    // A range with both bounds 0 would hold bank 0, so a new range must not start out that way.
    EXPECT_FALSE(range.HoldsBank(0));
}

TEST(RMBankRange, BankCountOfExtremeBoundsDoesNotOverflow)
{
    CRMBankRange whole(2, 0, INT_MIN, INT_MAX, 0, 1);
    // The true count does not fit an int, so it stops at INT_MAX. The reversed range stops at
    // INT_MIN, and its held count is 0 instead of a negative number.
    EXPECT_EQ(whole.GetBankCount(), INT_MAX);
    CRMBankRange reversed(2, 0, INT_MAX, INT_MIN, 0, 1);
    EXPECT_EQ(reversed.GetBankCount(), INT_MIN);
    EXPECT_EQ(reversed.GetHeldBankCount(), 0);
}

// One pair of ranges with the expected answers when a is asked about b. The order matters:
// swapping a and b can change startsWithin.
struct RelationCase {
    const char* what;
    CRMBankRange a;
    CRMBankRange b;
    bool equals;
    bool startsWithin;
    bool overlaps;
};

// Lets GoogleTest show the description of a failing row instead of the raw bytes of the struct.
void PrintTo(const RelationCase& c, std::ostream* os) { *os << c.what; }

class RMBankRangeRelations : public ::testing::TestWithParam<RelationCase> {};

TEST_P(RMBankRangeRelations, Hold)
{
    const RelationCase& c = GetParam();
    EXPECT_EQ(c.a.Equals(c.b), c.equals);
    EXPECT_EQ(c.a == c.b, c.equals);
    EXPECT_EQ(c.a.StartsWithin(c.b), c.startsWithin);
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
}

// In these rows startsWithin is true when the area ids match and a does not start after b, so 0 to
// 12 against 13 to 14 answers true without a shared bank. Overlaps needs a shared bank. Area id
// 0x102 equals 2 because only its low 8 bits, 0x02, are compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, RMBankRangeRelations,
    ::testing::Values(
        RelationCase{"same banks, other kind, offset and slots",
                     {2, 0, 0, 12, 0, 48},
                     {2, -1, 0, 12, 5, 10},
                     true,
                     true,
                     true},
        RelationCase{"area ids compare as 8 bits",
                     {2, 0, 0, 12, 0, 48},
                     {0x102, 0, 0, 12, 0, 48},
                     true,
                     true,
                     true},
        RelationCase{"other area", {2, 0, 0, 12, 0, 48}, {4, 0, 0, 12, 0, 48}, false, false, false},
        RelationCase{"later start", {2, 0, 0, 12, 0, 48}, {2, 0, 5, 20, 0, 48}, false, true, true},
        RelationCase{
            "earlier start", {2, 0, 5, 20, 0, 48}, {2, 0, 0, 12, 0, 48}, false, false, true},
        RelationCase{
            "touching at one bank", {2, 0, 0, 12, 0, 48}, {2, 0, 12, 14, 0, 48}, false, true, true},
        RelationCase{
            "disjoint after", {2, 0, 0, 12, 0, 48}, {2, 0, 13, 14, 0, 48}, false, true, false},
        RelationCase{
            "disjoint before", {2, 0, 20, 22, 0, 48}, {2, 0, 0, 12, 0, 48}, false, false, false},
        RelationCase{
            "same first, other last", {2, 0, 0, 12, 0, 48}, {2, 0, 0, 3, 0, 48}, false, true, true},
        RelationCase{"holding no bank, within the other's span",
                     {2, 0, 7, 3, 0, 48},
                     {2, 0, 0, 12, 0, 48},
                     false,
                     false,
                     false},
        RelationCase{"the other holding no bank",
                     {2, 0, 0, 12, 0, 48},
                     {2, 0, 7, 3, 0, 48},
                     false,
                     true,
                     false}));

}  // namespace
