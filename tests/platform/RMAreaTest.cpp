/*
 * Checks areas made of bank ranges and the iterator that walks their banks. An area keeps its
 * ranges sorted by first bank and gives each held bank a linear index that runs on across the
 * gaps. Counting, index lookup in both directions and iteration all read the same range list, so
 * several tests compare them with each other. A bank may belong to one range only, because
 * otherwise these views would disagree.
 */
#include "platform/RMApi.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds an area from pairs of first and last bank. The checks inside are EXPECT and not ASSERT,
// since ASSERT can only be used in a function that returns void.
CRMArea AreaWith(const std::vector<std::pair<int, int>>& spans, int slots = 48)
{
    CRMArea area(2, "Factory", "SYSTEM_ROOT");
    for (const auto& span : spans)
        EXPECT_TRUE(area.AddRange({2, 0, span.first, span.second, 0, slots}));
    return area;
}

// Collects the banks as the iterator meets them; ranges that hold no bank leave no trace here.
std::vector<int> IteratedBanks(const CRMArea& area)
{
    std::vector<int> banks;
    for (CRMBankIterator it = area.BeginBanks(); it.NotEqual(area.EndBanks()); it.Next())
        banks.push_back(it.GetBank());
    return banks;
}

// Lists the stored ranges themselves, so ranges that hold no bank show up too.
std::vector<std::pair<int, int>> Spans(const CRMArea& area)
{
    std::vector<std::pair<int, int>> spans;
    for (const CRMBankRange& r : area.GetRanges())
        spans.emplace_back(r.GetFirstBank(), r.GetLastBank());
    return spans;
}

TEST(RMArea, NewAreaHasNoRangesAndNoSlots)
{
    CRMArea area(11, "GRP", nullptr);
    EXPECT_EQ(area.GetId(), 11);
    EXPECT_TRUE(area.GetRanges().empty());
    EXPECT_EQ(area.GetSlotsPerBank(), 0);
    EXPECT_EQ(area.GetBankCount(), 0u);
    // Filled beforehand to show that a null root overwrites the output with empty text.
    std::string text = "x";
    area.GetRoot(text);
    EXPECT_EQ(text, "");
    area.GetName(text);
    EXPECT_EQ(text, "GRP");
    EXPECT_FALSE(area.BeginBanks().NotEqual(area.EndBanks()));
    // 255 is the answer for an index that has no bank.
    EXPECT_EQ(area.IndexToBank(0), 255);
}

TEST(RMArea, BankCountAndIndexAcrossTwoRanges)
{
    const CRMArea area = AreaWith({{0, 12}, {20, 22}});
    // Banks 0 to 12 are 13 and banks 20 to 22 are 3, together 16. Bank 20 therefore has index 13,
    // directly after bank 12 with index 12.
    EXPECT_EQ(area.GetBankCount(), 16u);

    // Banks in the gap and past the end answer -1. The last row passes the largest unsigned value,
    // which reaches HasBank as -1.
    const struct {
        unsigned bank;
        int index;
    } banks[] = {{0, 0},   {12, 12}, {13, -1}, {15, -1}, {19, -1},
                 {20, 13}, {21, 14}, {22, 15}, {23, -1}, {0xFFFFFFFFu, -1}};
    for (const auto& b : banks) {
        EXPECT_EQ(area.BankToIndex(b.bank), b.index) << "bank " << b.bank;
        EXPECT_EQ(area.HasBank(int(b.bank)), b.index >= 0) << "bank " << b.bank;
    }

    const struct {
        int index;
        // Index 16 equals the bank count and is the first one without a bank.
        int bank;
    } indexes[] = {{0, 0}, {12, 12}, {13, 20}, {14, 21}, {15, 22}, {16, 255}, {-1, 255}};
    for (const auto& i : indexes)
        EXPECT_EQ(area.IndexToBank(i.index), i.bank) << "index " << i.index;
}

TEST(RMArea, AddRangeInsertsInOrderAndRefusesDuplicates)
{
    CRMArea area(2, "User", "");
    EXPECT_TRUE(area.AddRange({2, 0, 0, 12, 0, 48}));
    EXPECT_TRUE(area.AddRange({2, 0, 30, 31, 0, 24}));
    EXPECT_EQ(area.GetSlotsPerBank(), 24);

    // Inserted between the two; the slots per bank stay those of the last append.
    EXPECT_TRUE(area.AddRange({2, 0, 20, 22, 0, 10}));
    EXPECT_EQ(Spans(area), (std::vector<std::pair<int, int>>{{0, 12}, {20, 22}, {30, 31}}));
    EXPECT_EQ(area.GetSlotsPerBank(), 24);

    // Same first and last bank as a present range. The other slot count does not make it a new
    // range, and the present range keeps its 10 slots.
    EXPECT_FALSE(area.AddRange({2, 0, 20, 22, 0, 99}));
    EXPECT_EQ(area.GetRanges().size(), 3u);
    EXPECT_EQ(area.GetRanges()[1].GetSlotsPerBank(), 10);
}

TEST(RMArea, AddRangeTakesTheAreaIdAndInsertsBeforeAnEqualStart)
{
    CRMArea area(11, "GRP", "");
    // The record says area 99, but the area stores its own id 11 in it, as the loop below checks.
    EXPECT_TRUE(area.AddRange({99, -1, 5, 9, 0, 50}));
    // Same first bank, other last bank (holding no bank, so sharing none):
    // goes before the present one.
    EXPECT_TRUE(area.AddRange({0, -1, 5, 4, 0, 7}));
    EXPECT_EQ(Spans(area), (std::vector<std::pair<int, int>>{{5, 4}, {5, 9}}));
    // The second range went in before the first, so the slots per bank stay at the 50 of the
    // appended one.
    EXPECT_EQ(area.GetSlotsPerBank(), 50);
    for (const CRMBankRange& r : area.GetRanges()) EXPECT_EQ(r.GetAreaId(), 11);
    // A duplicate whatever area id the caller put into the record.
    EXPECT_FALSE(area.AddRange({2, -1, 5, 9, 0, 50}));
}

// A bank in two ranges would be counted twice, and the index of its second
// copy would map back to the first one.
TEST(RMArea, AddRangeRefusesRangesThatShareABank)
{
    // Each row offers one more range to an area that holds 0 to 12 and 20 to 22.
    struct Case {
        const char* name;
        int first;
        int last;
        bool added;
    };
    const Case cases[] = {
        {"inside a present range", 2, 4, false},
        {"covering a present range", 15, 40, false},
        {"touching the first at its last bank", 12, 14, false},
        {"touching the second at its first bank", 18, 20, false},
        {"same first bank, longer", 0, 13, false},
        {"same last bank, shorter", 21, 22, false},
        {"in the gap", 13, 19, true},
        {"after the last", 23, 30, true},
        {"holding no bank", 8, 3, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CRMArea area = AreaWith({{0, 12}, {20, 22}});
        EXPECT_EQ(area.AddRange({2, 0, row.first, row.last, 0, 48}), row.added);
        // A refused range must leave the list exactly as it was.
        if (!row.added) {
            EXPECT_EQ(Spans(area), (std::vector<std::pair<int, int>>{{0, 12}, {20, 22}}));
        }

        // Counting, indexing and the banks at the indexes agree.
        const int count = int(area.GetBankCount());
        // For the range 13 to 19 the count is 16 + 7 = 23. Index 13 then gives bank 13, and bank
        // 13 gives index 13 again. A bank held twice would break this round trip.
        EXPECT_EQ(int(IteratedBanks(area).size()), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(area.BankToIndex(unsigned(area.IndexToBank(i))), i) << "index " << i;
    }
}

TEST(RMArea, ClearRangesForgetsSlots)
{
    CRMArea area = AreaWith({{0, 1}});
    area.ClearRanges();
    EXPECT_TRUE(area.GetRanges().empty());
    EXPECT_EQ(area.GetSlotsPerBank(), 0);
}

TEST(RMArea, CopyIsIndependent)
{
    CRMArea area = AreaWith({{0, 1}});
    CRMArea copy = area;
    // Adding to the copy must not reach the ranges of the source.
    EXPECT_TRUE(copy.AddRange({2, 0, 5, 5, 0, 3}));
    EXPECT_EQ(area.GetRanges().size(), 1u);
    EXPECT_EQ(copy.GetRanges().size(), 2u);
    // Iterators of the copy walk the copy's ranges.
    EXPECT_EQ(IteratedBanks(copy), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(IteratedBanks(area), (std::vector<int>{0, 1}));
}

TEST(RMArea, ExpandNameReplacesEveryAt)
{
    const struct {
        const char* name;
        const char* root;
        const char* expanded;
    } cases[] = {
        {"@User", "Direct1", "Direct1User"},
        {"@User", "", "User"},
        {"@Custom", "Direct1", "Direct1Custom"},
        {"Factory", "SYSTEM_ROOT", "Factory"},
        {"A@B@", "x", "AxBx"},
        {"@", nullptr, ""},
    };
    for (const auto& c : cases) {
        CRMArea area(2, c.name, c.root);
        // Old text that has to be replaced, not added to. With a null or empty root the @ simply
        // disappears, so "@" alone gives empty text.
        std::string out = "old";
        area.ExpandName(out);
        EXPECT_EQ(out, c.expanded) << c.name;
    }
}

TEST(RMBankIterator, WalksTheBanksOfEveryRange)
{
    EXPECT_EQ(IteratedBanks(AreaWith({{0, 1}, {5, 5}})), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(IteratedBanks(AreaWith({{0, 12}, {20, 22}})).size(), 16u);
}

TEST(RMBankIterator, EndAnswers255AndDoesNotMove)
{
    const CRMArea area = AreaWith({{0, 1}, {5, 5}});
    CRMBankIterator end = area.EndBanks();
    // The end position is the number of ranges with offset 0, here 2 and 0. It stands on no bank,
    // so it answers 255 and index -1.
    EXPECT_EQ(end.GetRangeIndex(), 2);
    EXPECT_EQ(end.GetOffset(), 0);
    EXPECT_EQ(end.GetBank(), 255);
    EXPECT_EQ(end.GetIndex(), -1);
    end.Next();
    EXPECT_EQ(end, area.EndBanks());

    // An iterator made without an area has nothing to walk; Next leaves it at range 0.
    CRMBankIterator loose;
    loose.Next();
    EXPECT_EQ(loose.GetBank(), 255);
    EXPECT_EQ(loose.GetRangeIndex(), 0);
}

TEST(RMBankIterator, DecrementAndPostfixForms)
{
    const CRMArea area = AreaWith({{0, 1}, {5, 6}});
    CRMBankIterator it = area.EndBanks();
    std::vector<int> backwards;
    // Steps back before reading, because the end holds no bank, and stops once the first bank has
    // been read.
    while (it.NotEqual(area.BeginBanks())) {
        --it;
        backwards.push_back(it.GetBank());
    }
    EXPECT_EQ(backwards, (std::vector<int>{6, 5, 1, 0}));
    // Nothing before the very first bank.
    CRMBankIterator first = it--;
    // Stepping back from the first bank moves nothing, so the old and the new position are equal.
    EXPECT_EQ(first, it);
    EXPECT_EQ(it.GetBank(), 0);

    // The postfix form returns the position before the step: bank 0, while the iterator is on bank
    // 1.
    CRMBankIterator old = it++;
    EXPECT_EQ(old.GetBank(), 0);
    EXPECT_EQ(it.GetBank(), 1);
}

TEST(RMBankIterator, OrderingAndLinearIndex)
{
    const CRMArea area = AreaWith({{0, 1}, {5, 6}});
    CRMBankIterator a = area.BeginBanks();
    CRMBankIterator b = area.BeginBanks();
    // The banks are 0, 1, 5 and 6. Three steps reach bank 6, which is offset 1 in range 1 and
    // linear index 3.
    b.Advance(3);
    EXPECT_EQ(b.GetRangeIndex(), 1);
    EXPECT_EQ(b.GetOffset(), 1);
    EXPECT_EQ(b.GetBank(), 6);
    EXPECT_EQ(b.GetIndex(), 3);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(b >= a);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b < area.EndBanks());
    // One step past the last bank must give the same position as EndBanks, or loops that compare
    // with the end would not stop. Advancing too far stops there as well.
    b.Advance(1);
    EXPECT_EQ(b, area.EndBanks());
    a.Advance(100);
    EXPECT_EQ(a, area.EndBanks());
}

TEST(RMBankIterator, RangesThatHoldNoBankAreSteppedOver)
{
    CRMArea area(2, "S", "");
    ASSERT_TRUE(area.AddRange({2, 0, 7, 3, 0, 1}));  // last before first
    ASSERT_TRUE(area.AddRange({2, 0, 8, 8, 0, 1}));
    ASSERT_TRUE(area.AddRange({2, 0, 10, 9, 0, 1}));
    ASSERT_TRUE(area.AddRange({2, 0, 12, 13, 0, 1}));
    // Only 8, 12 and 13 are held. The ranges 7 to 3 and 10 to 9 are stored but count nothing.
    EXPECT_EQ(area.GetBankCount(), 3u);
    EXPECT_EQ(IteratedBanks(area), (std::vector<int>{8, 12, 13}));
    EXPECT_EQ(area.BankToIndex(12), 1);
    // Bank 5 lies between the bounds 7 and 3, but a reversed range holds no bank.
    EXPECT_EQ(area.BankToIndex(5), -1);
    EXPECT_EQ(area.IndexToBank(1), 12);

    CRMBankIterator it = area.EndBanks();
    // Two steps back from the end pass 13 and reach 12; the third crosses the range without banks
    // and lands on 8.
    --it;
    --it;
    EXPECT_EQ(it.GetBank(), 12);
    --it;
    EXPECT_EQ(it.GetBank(), 8);
}

}  // namespace
