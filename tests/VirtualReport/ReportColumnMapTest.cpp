// The report control's rules without a display: the column map with its
// sort column, the validation of saved column groups, the colour values of
// the configuration file and the pixels of the arrow pictures.
#include "wxControls/VirtualReport/ColourValue.h"
#include "wxControls/VirtualReport/ReportColumnMap.h"
#include "wxControls/VirtualReport/SortArrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace Lumora {
namespace Pellis {
namespace {

// Reads the map back through GetField, one column after another, so a test can compare the shown
// fields with a plain list. A map showing fields 1, 4 and 5 of ten gives {1, 4, 5}; the free slots
// behind them do not appear.
std::vector<int> Columns(const CReportColumnMap& map)
{
    std::vector<int> fields;
    for (int column = 0; column < map.GetColumnCount(); ++column)
        fields.push_back(map.GetField(column));
    return fields;
}

// The map entries stay as the class promises after every operation: used
// entries first, strictly increasing and in range, then only free slots.
void ExpectWellFormed(const CReportColumnMap& map)
{
    const std::vector<int>& entries = map.GetEntries();
    // The loop below indexes entries up to the field count, so a wrong size has to stop here.
    // ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(static_cast<int>(entries.size()), map.GetFieldCount());
    // Starting at -1 makes the first used entry prove that it is 0 or more. The strict comparison
    // with the previous entry then rules out duplicates as well as wrong order.
    int previous = -1;
    for (int slot = 0; slot < map.GetFieldCount(); ++slot) {
        if (slot < map.GetColumnCount()) {
            EXPECT_GT(entries[slot], previous) << slot;
            EXPECT_LT(entries[slot], map.GetFieldCount()) << slot;
            previous = entries[slot];
        } else {
            EXPECT_EQ(entries[slot], -1) << slot;
        }
    }
}

TEST(ReportColumnMapTest, ResetShowsEveryFieldInFieldOrder)
{
    CReportColumnMap map;
    map.Reset(22);
    EXPECT_EQ(map.GetColumnCount(), 22);
    for (int field = 0; field < 22; ++field) EXPECT_EQ(map.FieldToColumn(field), field);
    EXPECT_EQ(map.GetSortColumn(), 0);
    EXPECT_TRUE(map.IsAscending());
    // Both lookups answer -1 outside their range. With 22 fields the last column is 21, so 22 is
    // the first one past the end.
    EXPECT_EQ(map.GetField(22), -1);
    EXPECT_EQ(map.GetField(-1), -1);
    EXPECT_EQ(map.FieldToColumn(22), -1);
    // Clear drops the fields themselves, not just the shown columns, so the map has no slots left
    // afterwards.
    map.Clear();
    EXPECT_EQ(map.GetFieldCount(), 0);
    EXPECT_EQ(map.GetColumnCount(), 0);
}

TEST(ReportColumnMapTest, ShowAndHide)
{
    enum Op { kShow, kHide };
    // One operation on a map of ten fields. The sort values are column positions, not field
    // numbers: with {1, 3, 5} and sort column 2 the sort is on field 5, and hiding field 3 leaves
    // {1, 5}, where field 5 is column 1.
    struct Row {
        const char* name;
        std::vector<int> shown;  // the columns before
        int sortBefore;
        Op op;
        int field;
        CReportColumnMap::EChange change;
        int column;  // inserted or removed column, -1 when nothing changed
        std::vector<int> after;
        int sortAfter;
        // Tells a caller that the field just hidden was the sorted one. The position alone cannot:
        // hiding field 3 of {1, 3, 5} with sort column 1 leaves the position at 1, which now means
        // field 5.
        bool sortHidden;
    };
    // clang-format off
    const Row rows[] = {
        {"hide the middle field; the sort column after it moves down", {1, 3, 5}, 2, kHide, 3,
         CReportColumnMap::kChanged, 1, {1, 5}, 1, false},
        {"show between two fields; the sort column after it moves up", {1, 5}, 1, kShow, 4,
         CReportColumnMap::kChanged, 1, {1, 4, 5}, 2, false},
        {"show before every column", {3, 5}, 0, kShow, 0, CReportColumnMap::kChanged, 0, {0, 3, 5},
         1, false},
        {"show after every column leaves the sort column", {1, 3}, 1, kShow, 9,
         CReportColumnMap::kChanged, 2, {1, 3, 9}, 1, false},
        {"hide before the sort column", {1, 3, 5}, 2, kHide, 1, CReportColumnMap::kChanged, 0, {3, 5},
         1, false},
        {"hide after the sort column", {1, 3, 5}, 0, kHide, 5, CReportColumnMap::kChanged, 2, {1, 3},
         0, false},
        {"hide the sort column", {1, 3, 5}, 1, kHide, 3, CReportColumnMap::kChanged, 1, {1, 5}, 1,
         true},
        {"the last column stays", {4}, 0, kHide, 4, CReportColumnMap::kLastColumn, -1, {4}, 0, false},
        {"hide a hidden field", {1, 3}, 0, kHide, 2, CReportColumnMap::kAlreadyHidden, -1, {1, 3}, 0,
         false},
        {"show a shown field", {1, 3}, 1, kShow, 3, CReportColumnMap::kAlreadyShown, -1, {1, 3}, 1,
         false},
        {"show a field past the fields", {1, 3}, 0, kShow, 10, CReportColumnMap::kFieldOutOfRange, -1,
         {1, 3}, 0, false},
        {"show a negative field", {1, 3}, 0, kShow, -1, CReportColumnMap::kFieldOutOfRange, -1,
         {1, 3}, 0, false},
        {"hide a field past the fields", {1, 3}, 0, kHide, 12, CReportColumnMap::kFieldOutOfRange,
         -1, {1, 3}, 0, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CReportColumnMap map;
        // Reset sets the range that Assign checks against. Ten fields make 9 the last valid field
        // and 10 the first one refused.
        map.Reset(10);
        ASSERT_TRUE(map.Assign(row.shown));
        // Reset leaves the sort ascending, so descending is set here to show further down that
        // neither Show nor Hide touches the direction.
        map.SetSort(row.sortBefore, false);
        // 99 is not the expected column of any row, so the rows expecting -1 pass only if a
        // refused operation writes -1 itself.
        int column = 99;
        // Starts as the opposite of the expected value, so a Hide that leaves the flag unwritten
        // fails the row.
        bool sortHidden = !row.sortHidden;
        const CReportColumnMap::EChange change =
            row.op == kShow ? map.Show(row.field, column) : map.Hide(row.field, column, sortHidden);
        EXPECT_EQ(change, row.change);
        EXPECT_EQ(column, row.column);
        // Refused operations are checked here too: their rows expect the same columns as before
        // the call.
        EXPECT_EQ(Columns(map), row.after);
        EXPECT_EQ(map.GetSortColumn(), row.sortAfter);
        EXPECT_FALSE(map.IsAscending());
        // Show does not take the flag, so after a Show it still holds the inverted start value and
        // must not be compared.
        if (row.op == kHide) {
            EXPECT_EQ(sortHidden, row.sortHidden);
        }
        ExpectWellFormed(map);
    }
}

TEST(ReportColumnMapTest, EverythingShownLeavesNothingToShow)
{
    CReportColumnMap map;
    map.Reset(3);
    int column = 0;
    // With all three fields shown there is no free slot, and the answer still has to be that the
    // field is already shown.
    EXPECT_EQ(map.Show(1, column), CReportColumnMap::kAlreadyShown);
    // Hide all but one, then show them back in any order: field order holds.
    bool sortHidden = false;
    EXPECT_EQ(map.Hide(0, column, sortHidden), CReportColumnMap::kChanged);
    EXPECT_EQ(map.Hide(2, column, sortHidden), CReportColumnMap::kChanged);
    // The two hides before leave {1}. Refusing the third keeps at least one column on display.
    EXPECT_EQ(map.Hide(1, column, sortHidden), CReportColumnMap::kLastColumn);
    EXPECT_EQ(map.Show(2, column), CReportColumnMap::kChanged);
    EXPECT_EQ(map.Show(0, column), CReportColumnMap::kChanged);
    EXPECT_EQ(Columns(map), (std::vector<int>{0, 1, 2}));
    ExpectWellFormed(map);
    // A map that was never reset has no fields, so even field 0 is out of range.
    CReportColumnMap empty;
    EXPECT_EQ(empty.Show(0, column), CReportColumnMap::kFieldOutOfRange);
}

TEST(ReportColumnMapTest, SavedColumnGroups)
{
    // Each list is tried against eight fields, 0 to 7. A valid list is not empty, stays in that
    // range and strictly increases, which is why {0, 5, 2} fails although each of its fields
    // exists.
    struct Row {
        const char* name;
        std::vector<int> fields;
        bool valid;
    };
    const Row rows[] = {
        {"as written", {0, 2, 5}, true},
        {"every field", {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {"none", {}, false},
        {"duplicate field", {0, 2, 2}, false},
        {"unordered", {0, 5, 2}, false},
        {"field past the fields", {0, 8}, false},
        {"negative field", {-3, 2}, false},
        {"more fields than slots", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The static check and Assign must agree, so both get the same list and the same field
        // count.
        EXPECT_EQ(CReportColumnMap::IsValidFieldList(row.fields, 8), row.valid);
        CReportColumnMap map;
        map.Reset(8);
        EXPECT_EQ(map.Assign(row.fields), row.valid);
        // A rejected list must leave the map as Reset made it, with all eight columns. An accepted
        // one such as {0, 2, 5} leaves three.
        EXPECT_EQ(map.GetColumnCount(), row.valid ? static_cast<int>(row.fields.size()) : 8);
        ExpectWellFormed(map);
    }
}

TEST(ReportColumnMapTest, OrderIsAPermutationOfTheColumns)
{
    // Unlike a saved field list, an order may run in any sequence and may be empty when there are
    // no columns. What counts is that each number from 0 to columns - 1 appears exactly once: {0,
    // 0, 2} has the right length and range and fails only for the repeated 0.
    struct Row {
        const char* name;
        std::vector<int> order;
        int columns;
        bool valid;
    };
    const Row rows[] = {
        {"identity", {0, 1, 2}, 3, true},
        {"dragged", {2, 0, 1}, 3, true},
        {"no columns, no order", {}, 0, true},
        {"missing entries", {0, 1}, 3, false},
        {"no entries at all", {}, 3, false},
        {"repeated entry", {0, 0, 2}, 3, false},
        {"entry past the columns", {0, 1, 3}, 3, false},
        {"negative entry", {0, -2, 1}, 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CReportColumnMap::IsPermutation(row.order, row.columns), row.valid);
    }
}

TEST(ColourValueTest, BothWays)
{
    // The written value holds red in the lowest byte, green in the next, blue in bits 16 to 23 and
    // 2 in the top byte. Pure red is therefore 0x020000FF and pure blue 0x02FF0000.
    struct Row {
        const char* name;
        SColourRGB colour;
        uint32_t written;
    };
    // clang-format off
    const Row rows[] = {
        {"white", {255, 255, 255}, 0x02FFFFFFu},
        {"black", {0, 0, 0}, 0x02000000u},
        {"red", {255, 0, 0}, 0x020000FFu},
        {"green", {0, 255, 0}, 0x0200FF00u},
        {"blue", {0, 0, 255}, 0x02FF0000u},
        {"grey C0", {0xC0, 0xC0, 0xC0}, 0x02C0C0C0u},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EncodeColourValue(row.colour), row.written);
        EXPECT_EQ(DecodeColourValue(row.written), row.colour);
        // Bits 24-31 never matter on reading.
        EXPECT_EQ(DecodeColourValue(row.written & 0x00FFFFFFu), row.colour);
        // Sets all top bits: red's 0x020000FF becomes 0xFF0000FF and must still decode to red.
        EXPECT_EQ(DecodeColourValue(row.written | 0xFF000000u), row.colour);
    }
    // The same white in decimal: 50331647 is 0x02FFFFFF, and 16777215 below is 0x00FFFFFF, without
    // the top byte.
    EXPECT_EQ(EncodeColourValue({255, 255, 255}), 50331647u);
    EXPECT_EQ(DecodeColourValue(16777215u), (SColourRGB{255, 255, 255}));
}

TEST(SortArrowsTest, Pixels)
{
    // The picture is a plain int so that a row can pass a number that is no picture at all; it
    // must give background, like the empty picture. The rows probe both sides of each edge: in row
    // 7 of the up arrow columns 5 and 8 are filled and column 4 is not.
    struct Row {
        const char* name;
        int picture;
        int x;
        int y;
        uint32_t colour;
    };
    const Row rows[] = {
        {"up: apex left", kSortArrowUp, 6, 4, kArrowFill},
        {"up: apex right", kSortArrowUp, 7, 4, kArrowFill},
        {"up: beside the apex", kSortArrowUp, 5, 4, kArrowBackground},
        {"up: above the apex", kSortArrowUp, 6, 3, kArrowBackground},
        {"up: left edge row 7", kSortArrowUp, 5, 7, kArrowFill},
        {"up: right edge row 7", kSortArrowUp, 8, 7, kArrowFill},
        {"up: outside row 7", kSortArrowUp, 4, 7, kArrowBackground},
        {"up: inside", kSortArrowUp, 6, 8, kArrowFill},
        {"up: base start", kSortArrowUp, 3, 10, kArrowFill},
        {"up: base end", kSortArrowUp, 10, 10, kArrowFill},
        {"up: past the base", kSortArrowUp, 11, 10, kArrowBackground},
        {"up: below the base", kSortArrowUp, 5, 11, kArrowBackground},
        {"down: base start", kSortArrowDown, 3, 4, kArrowFill},
        {"down: base end", kSortArrowDown, 10, 4, kArrowFill},
        {"down: left edge row 6", kSortArrowDown, 4, 6, kArrowFill},
        {"down: right edge row 6", kSortArrowDown, 9, 6, kArrowFill},
        {"down: inside", kSortArrowDown, 6, 7, kArrowFill},
        {"down: apex left", kSortArrowDown, 6, 10, kArrowFill},
        {"down: apex right", kSortArrowDown, 7, 10, kArrowFill},
        {"down: beside the apex", kSortArrowDown, 8, 10, kArrowBackground},
        {"down: under the apex", kSortArrowDown, 6, 11, kArrowBackground},
        {"empty picture", kSortArrowNone, 6, 4, kArrowBackground},
        {"padding", kSortArrowUp, 15, 15, kArrowBackground},
        {"unknown picture", 7, 6, 4, kArrowBackground},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SortArrowPixel(row.picture, row.x, row.y), row.colour);
    }
}

// The two arrows are the same solid triangle, one the vertical mirror of the
// other about row 7, so neither direction is fainter than the other.
TEST(SortArrowsTest, DescendingIsTheMirrorOfAscending)
{
    int filled = 0;
    for (int y = 0; y < kSortArrowImageSize; ++y)
        for (int x = 0; x < kSortArrowImageSize; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint32_t up = SortArrowPixel(kSortArrowUp, x, y);
            // Rows 4 and 10 swap, and row 7 maps to itself. For y = 15 the mirror row is -1,
            // outside the picture, and has to be answered like row 15.
            EXPECT_EQ(SortArrowPixel(kSortArrowDown, x, 14 - y), up);
            if (up != kArrowBackground) ++filled;
        }
    // The row widths from the base in row 10 to the apex in row 4, 32 pixels in all. Only the
    // ascending arrow is counted; the mirror check carries the result over to the other.
    EXPECT_EQ(filled, 8 + 6 + 6 + 4 + 4 + 2 + 2);
}

// For a scaled screen the arrows are drawn with the device's pixels: the
// same triangle (rows 4 to 10, base columns 3 to 10 of the 16-pixel
// picture), widening by single device pixels, the descending one the
// mirror of the ascending one; at scale 1 they are the pictures above.
TEST(SortArrowsTest, ScaledArrowsKeepTheTriangleWithFinerSteps)
{
    EXPECT_EQ(ScaledArrowImageSize(1), kSortArrowImageSize);
    // A scale below 1 does not shrink the picture: 0.5 still gives the full size.
    EXPECT_EQ(ScaledArrowImageSize(0.5), kSortArrowImageSize);
    for (int y = 0; y < kSortArrowImageSize; ++y)
        for (int x = 0; x < kSortArrowImageSize; ++x)
            for (int picture : {kSortArrowUp, kSortArrowDown, kSortArrowNone})
                ASSERT_EQ(ScaledSortArrowPixel(picture, x, y, 1), SortArrowPixel(picture, x, y))
                    << picture << " " << x << "," << y;
    for (double scale : {2.0, 3.0}) {
        SCOPED_TRACE(scale);
        const int side = ScaledArrowImageSize(scale);
        EXPECT_EQ(side, static_cast<int>(kSortArrowImageSize * scale));
        std::vector<int> widths;
        for (int y = 0; y < side; ++y) {
            int filled = 0;
            // Both bounds start outside the row, so the first filled pixel sets them both.
            int left = side;
            int right = -1;
            // The mirror row about the middle of rows 0 to 14, as at scale 1.
            const int mirror = static_cast<int>(15 * scale) - 1 - y;
            for (int x = 0; x < side; ++x) {
                const uint32_t up = ScaledSortArrowPixel(kSortArrowUp, x, y, scale);
                // At scale 2 the mirror row is 29 - y, which pairs row 8 with row 21. Rows 30 and
                // 31 have no partner and are skipped.
                if (mirror >= 0) {
                    EXPECT_EQ(ScaledSortArrowPixel(kSortArrowDown, x, mirror, scale), up);
                }
                EXPECT_EQ(ScaledSortArrowPixel(kSortArrowNone, x, y, scale), kArrowBackground);
                // This has to come after the mirror and empty-picture checks, which must also hold
                // for background pixels.
                if (up == kArrowBackground) continue;
                EXPECT_EQ(up, kArrowFill);
                ++filled;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            // The centre of the device row, measured in rows of the unscaled picture. At scale 2,
            // y = 8 gives 4.25 and y = 21 gives 10.75, so exactly rows 8 to 21 are filled.
            const double row = (y + 0.5) / scale;
            EXPECT_EQ(filled > 0, row >= 4 && row < 11) << y;
            if (filled == 0) continue;
            EXPECT_EQ(right - left + 1, filled) << y;  // solid
            EXPECT_GE(left, static_cast<int>(3 * scale)) << y;
            EXPECT_LT(right, static_cast<int>(11 * scale)) << y;
            widths.push_back(filled);
        }
        // Taking back() of an empty vector is undefined, so the test stops here if nothing was
        // drawn.
        ASSERT_FALSE(widths.empty());
        // The widths were gathered from top to bottom, apex to base, so a sorted list means that
        // no row is narrower than the one above it.
        EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
        EXPECT_EQ(widths.back(), static_cast<int>(8 * scale));
        // The unscaled triangle has just four widths: 2, 4, 6 and 8. More than four shows that the
        // edges are computed in device pixels and not by enlarging the small picture.
        EXPECT_GT(std::set<int>(widths.begin(), widths.end()).size(), 4u);
    }
}

}  // namespace
}  // namespace Pellis
}  // namespace Lumora
