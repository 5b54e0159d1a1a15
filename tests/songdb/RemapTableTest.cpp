// Remap table entries and their lookup: the first entry whose source equals
// the key in all three bytes.
#include "songdb/RemapTable.h"

#include <gtest/gtest.h>

namespace {

using namespace Lumora::Ordivo;

TEST(RemapTableTest, LookupTakesTheFirstEntryOfASource)
{
    CRemapTable table;
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.GetFailedLine(), CRemapTable::kNoFailedLine);
    table.Add({{2, 0, 0}, {2, 4, 2}, "Club"});
    table.Add({{2, 0, 1}, {2, 255, 255}, ""});
    table.Add({{2, 0, 0}, {2, 9, 9}, "later"});
    table.Add({{9, 0, 0}, {9, 1, 1}, ""});
    EXPECT_EQ(table.GetCount(), 4u);

    const struct {
        const char* name;
        SResourceRef key;
        int entry;  // index of the entry found, -1 for none
    } cases[] = {
        {"first of two", {2, 0, 0}, 0},  {"to no resource", {2, 0, 1}, 1},
        {"another kind", {9, 0, 0}, 3},  {"kind differs", {15, 0, 0}, -1},
        {"bank differs", {2, 1, 0}, -1}, {"position differs", {2, 0, 2}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SRemapEntry* found = table.Lookup(c.key);
        const SResourceRef* target = table.LookupTarget(c.key);
        if (c.entry < 0) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(target, nullptr);
            continue;
        }
        EXPECT_EQ(found, &table.GetEntries()[static_cast<size_t>(c.entry)]);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(*target, found->target);
    }
    EXPECT_EQ(table.Lookup({2, 0, 0})->name, "Club");

    table.SetFailedLine(CRemapTable::kCannotOpen);
    table.Clear();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.GetFailedLine(), CRemapTable::kNoFailedLine);
    EXPECT_EQ(table.Lookup({2, 0, 0}), nullptr);
}

}  // namespace
