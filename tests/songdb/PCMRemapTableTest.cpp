// PCM remap tables: the ITEM text forms, REMAPTABLE elements as the product
// database's reader events build them, lookup and the process-wide instance.
#include "songdb/PCMRemapTable.h"

#include "platform/TinyXml2NodeAdapter.h"
#include "platform/XmlNodeBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Lumora::Pellis::CXMLRootNodeBase;
using Lumora::Vantel::XML::IXMLNode;

namespace {

// Each text goes through ParseItem into an array of sevens, and the row says whether four numbers
// must come out. Two forms are accepted: numbers parted by blanks, or numbers with a comma right
// after each of the first three. A refused text must leave the first slot alone, which is why the
// array starts with a value that no accepted row expects there.
TEST(PCMRemapItem, TextForms)
{
    const struct {
        const char* text;
        bool ok;
        int a, b, c, d;
    } cases[] = {
        {"1 2 3 4", true, 1, 2, 3, 4},
        {"1, 2, 3, 4", true, 1, 2, 3, 4},
        {"1,2,3,4", true, 1, 2, 3, 4},
        {"  1\t2\n3  4  ", true, 1, 2, 3, 4},
        {"1,\n 2,3,   4", true, 1, 2, 3, 4},
        {"-1 +2 -3 4", true, -1, 2, -3, 4},
        {"1-2 3 4", true, 1, -2, 3, 4},            // as "%d %d %d %d" reads it
        {"1 2 3 4 5 and more", true, 1, 2, 3, 4},  // what follows is ignored
        {"1 2 3 4x", true, 1, 2, 3, 4},
        {"99999999999 -99999999999 0 0", true, INT_MAX, INT_MIN, 0, 0},
        {"1 2 3", false, 0, 0, 0, 0},
        {"1, 2, 3", false, 0, 0, 0, 0},
        {"1 ,2,3,4", false, 0, 0, 0, 0},  // no blank before the comma
        {"1, 2 3 4", false, 0, 0, 0, 0},  // the forms do not mix
        {"1;2;3;4", false, 0, 0, 0, 0},
        {"a b c d", false, 0, 0, 0, 0},
        {"- 1 2 3 4", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int n[4] = {7, 7, 7, 7};
        EXPECT_EQ(CPCMRemapTable::ParseItem(c.text, n), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(n[0], c.a) << c.text;
            EXPECT_EQ(n[1], c.b) << c.text;
            EXPECT_EQ(n[2], c.c) << c.text;
            EXPECT_EQ(n[3], c.d) << c.text;
        } else {
            EXPECT_EQ(n[0], 7) << c.text;
        }
    }
    // A null text is refused like an unreadable one. The array needs no start values because
    // nothing is read from it here.
    int n[4];
    EXPECT_FALSE(CPCMRemapTable::ParseItem(nullptr, n));
}

// A REMAPTABLE tree built the way the reader events build it: elements
// added one by one, attributes set as texts, characters appended.
class CRemapTableTree {
public:
    // The texts are passed on as they stand, so a test can give an attribute a form that is no
    // number, or make it absent by not listing it.
    explicit CRemapTableTree(std::vector<std::pair<const char*, const char*>> attributes)
        : root("REMAPTABLE")
    {
        for (const auto& a : attributes) root.SetAttribute(a.first, a.second);
    }

    IXMLNode* Section(const char* name) { return root.AddChild(name); }
    static void Item(IXMLNode* section, const char* text, const char* name = "ITEM")
    {
        IXMLNode* item = section->AddChild(name);
        // Character data may arrive in pieces.
        const std::string t = text;
        // Cutting the text in two makes the reading side join the pieces: "1 2 3 4" has 7
        // characters and 7 / 2 is 3, so "1 2" and then " 3 4" are appended. Code that looked at
        // one piece alone would find two numbers instead of four.
        item->AppendText(t.substr(0, t.size() / 2).c_str());
        item->AppendText(t.substr(t.size() / 2).c_str());
    }

    CXMLRootNodeBase root;
};

class PCMRemapTableTest : public ::testing::Test {
protected:
    CPCMRemapTable tables;
};

TEST_F(PCMRemapTableTest, BuildsMultisampleAndDrumSampleTables)
{
    CRemapTableTree tree({{"from", "3"}, {"to", "5"}});
    IXMLNode* ms = tree.Section("MS");
    // clang-format off
    CRemapTableTree::Item(ms, "1 2 3 4");
    CRemapTableTree::Item(ms, "0x10 2 3 4");   // "0" and then "x10": skipped
    CRemapTableTree::Item(ms, "200, 65535, 7, -1");
    // clang-format on
    IXMLNode* ds = tree.Section("DS");
    CRemapTableTree::Item(ds, "9,8,7,6");
    tables.AddFromXml(&tree.root);

    ASSERT_EQ(tables.GetCount(), 2);
    // Find gives an index, or -1 when nothing matches, and GetTable turns -1 into null. The null
    // check below therefore covers a failed lookup as well.
    const CPCMRemapTable::STable* multi =
        tables.GetTable(tables.Find(3, 5, CPCMRemapTable::kMultiSample));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->kind, CPCMRemapTable::kMultiSample);
    EXPECT_EQ(multi->from, 3);
    EXPECT_EQ(multi->to, 5);
    ASSERT_EQ(multi->entries.size(), 2u);
    // An entry is a pair of packed keys: the first number of each half goes into the top byte and
    // the second is ORed in below it. The item "1 2 3 4" thus becomes 0x01000002 and 0x03000004.
    // The skipped item leaves no gap, so the comma item is entry 1.
    EXPECT_EQ(multi->entries[0].first, (1u << 24) | 2u);
    EXPECT_EQ(multi->entries[0].second, (3u << 24) | 4u);
    EXPECT_EQ(multi->entries[1].first, (200u << 24) | 65535u);
    EXPECT_EQ(multi->entries[1].second, 0xFFFFFFFFu);  // a low -1 fills every bit
    const CPCMRemapTable::STable* drums =
        tables.GetTable(tables.Find(3, 5, CPCMRemapTable::kDrumSample));
    ASSERT_NE(drums, nullptr);
    ASSERT_EQ(drums->entries.size(), 1u);
    EXPECT_EQ(drums->entries[0].first, (9u << 24) | 8u);
}

TEST_F(PCMRemapTableTest, ItemsThatAreNotFourNumbersAreSkipped)
{
    // The good item stands between bad ones, so skipping must move on to the next child and not
    // end the section. What remains is one entry at index 0, made from 5 and 6.
    CRemapTableTree tree({{"from", "1"}, {"to", "2"}});
    IXMLNode* ms = tree.Section("MS");
    // clang-format off
    CRemapTableTree::Item(ms, "one two three four");
    CRemapTableTree::Item(ms, "5 6 7 8");
    CRemapTableTree::Item(ms, "1 2 3");
    CRemapTableTree::Item(ms, "9 9 9 9", "NOTE");   // only ITEM children count
    // clang-format on
    tables.AddFromXml(&tree.root);
    ASSERT_EQ(tables.GetCount(), 1);
    ASSERT_EQ(tables.GetTable(0)->entries.size(), 1u);
    EXPECT_EQ(tables.GetTable(0)->entries[0].first, (5u << 24) | 6u);
}

TEST_F(PCMRemapTableTest, WhichTablesAreTaken)
{
    // Only a from or to of zero turns the element away, and an absent or unreadable number counts
    // as zero. A negative number passes: from="-1" still gives both tables.
    const struct {
        const char* from;
        const char* to;
        bool withMS, withDS, msItems;
        int tables;
    } cases[] = {
        // clang-format off
        {"1", "2", true, true, true, 2},
        {"0", "2", true, true, true, 0},     // from="0" adds nothing
        {"1", "0", true, true, true, 0},
        {nullptr, "2", true, true, true, 0}, // absent counts as 0
        // clang-format on
        {"1", nullptr, true, true, true, 0},
        // clang-format off
        {"x", "2", true, true, true, 0},
        {"-1", "2", true, true, true, 2},
        {"1", "2", true, false, true, 1},
        {"1", "2", false, true, true, 1},
        {"1", "2", false, false, true, 0},
        {"1", "2", true, false, false, 0},   // an MS without ITEM children is no table
        // clang-format on
    };
    for (const auto& c : cases) {
        std::vector<std::pair<const char*, const char*>> attributes;
        if (c.from) attributes.push_back({"from", c.from});
        if (c.to) attributes.push_back({"to", c.to});
        CRemapTableTree tree(attributes);
        if (c.withMS) {
            IXMLNode* ms = tree.Section("MS");
            if (c.msItems) CRemapTableTree::Item(ms, "1 2 3 4");
        }
        if (c.withDS) CRemapTableTree::Item(tree.Section("DS"), "1 2 3 4");
        // AddFromXml adds to the tables already held, so each row needs an object of its own for
        // the count to be that row's alone.
        CPCMRemapTable fresh;
        fresh.AddFromXml(&tree.root);
        EXPECT_EQ(fresh.GetCount(), c.tables)
            << (c.from ? c.from : "-") << " " << (c.to ? c.to : "-");
    }
}

// An ITEM child that gives no numbers still makes the table; it is empty.
TEST_F(PCMRemapTableTest, TableOfUnreadableItemsIsEmpty)
{
    CRemapTableTree tree({{"from", "1"}, {"to", "2"}});
    CRemapTableTree::Item(tree.Section("DS"), "none");
    tables.AddFromXml(&tree.root);
    ASSERT_EQ(tables.GetCount(), 1);
    EXPECT_TRUE(tables.GetTable(0)->entries.empty());
}

TEST_F(PCMRemapTableTest, FindGivesTheFirstMatch)
{
    // Makes tables 0, 1 and 2 with the targets 2, 3 and 2. Duplicates are kept, and a search for 1
    // to 2 must stop at index 0 though index 2 matches as well.
    for (const char* to : {"2", "3", "2"}) {
        CRemapTableTree tree({{"from", "1"}, {"to", to}});
        CRemapTableTree::Item(tree.Section("MS"), "1 2 3 4");
        tables.AddFromXml(&tree.root);
    }
    ASSERT_EQ(tables.GetCount(), 3);
    EXPECT_EQ(tables.Find(1, 2, CPCMRemapTable::kMultiSample), 0);
    EXPECT_EQ(tables.Find(1, 3, CPCMRemapTable::kMultiSample), 1);
    EXPECT_EQ(tables.Find(1, 2, CPCMRemapTable::kDrumSample), -1);
    // A table works in one direction: the one from 1 to 2 is no answer for 2 to 1.
    EXPECT_EQ(tables.Find(2, 1, CPCMRemapTable::kMultiSample), -1);
    EXPECT_EQ(tables.GetTable(-1), nullptr);
    EXPECT_EQ(tables.GetTable(3), nullptr);
    // A null element is ignored and leaves the tables already held in place.
    tables.AddFromXml(nullptr);
    EXPECT_EQ(tables.GetCount(), 3);
    tables.Clear();
    EXPECT_EQ(tables.GetCount(), 0);
}

TEST_F(PCMRemapTableTest, AppendTakesTheOtherTablesInOrder)
{
    CPCMRemapTable other;
    for (const char* to : {"4", "5"}) {
        CRemapTableTree tree({{"from", "1"}, {"to", to}});
        CRemapTableTree::Item(tree.Section("MS"), "1 2 3 4");
        other.AddFromXml(&tree.root);
    }
    // This table is there before the append and must keep index 0, while the appended ones follow
    // as 1 and 2 in their old order. An index got from Find earlier therefore still names the same
    // table afterwards.
    CRemapTableTree present({{"from", "1"}, {"to", "3"}});
    CRemapTableTree::Item(present.Section("DS"), "5 6 7 8");
    tables.AddFromXml(&present.root);

    tables.Append(std::move(other));
    EXPECT_EQ(other.GetCount(), 0);  // left without tables
    ASSERT_EQ(tables.GetCount(), 3);
    EXPECT_EQ(tables.Find(1, 3, CPCMRemapTable::kDrumSample), 0);
    EXPECT_EQ(tables.Find(1, 4, CPCMRemapTable::kMultiSample), 1);
    EXPECT_EQ(tables.Find(1, 5, CPCMRemapTable::kMultiSample), 2);

    // Appending an object to itself must change nothing. Moving entries out of the list that is
    // also the target could lose or double them, so the count has to stay at 3.
    tables.Append(std::move(tables));
    EXPECT_EQ(tables.GetCount(), 3);
}

// The same element parsed by the XML reader gives the same tables.
TEST_F(PCMRemapTableTest, ParsedDocument)
{
    // ParseText hands over a raw pointer, which the unique_ptr frees. The from attribute is read
    // with its hexadecimal prefix, so 0x20 is found as 32, whereas an ITEM text that starts with
    // 0x10 is skipped.
    std::unique_ptr<Lumora::Pellis::CTinyXML2NodeAdapter> document(
        Lumora::Pellis::CTinyXML2NodeAdapter::ParseText(
            "<REMAPTABLE from=\"0x20\" to=\"7\"><MS><ITEM>1 2 3 4</ITEM><ITEM>5, 6, 7, 8</ITEM></MS></REMAPTABLE>",
            false));
    ASSERT_NE(document, nullptr);
    tables.AddFromXml(document.get());
    ASSERT_EQ(tables.GetCount(), 1);
    EXPECT_EQ(tables.Find(32, 7, CPCMRemapTable::kMultiSample), 0);
    EXPECT_EQ(tables.GetTable(0)->entries.size(), 2u);
}

TEST(PCMRemapTableInstance, OneInstance)
{
    CPCMRemapTable* tables = CPCMRemapTable::GetInstance();
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables, CPCMRemapTable::GetInstance());
    CRemapTableTree tree({{"from", "1"}, {"to", "2"}});
    CRemapTableTree::Item(tree.Section("MS"), "1 2 3 4");
    tables->AddFromXml(&tree.root);
    // The new table is the last one, so its index is the count less one. This holds only if no
    // table for 1 to 2 was there before, because Find would give the earlier index.
    EXPECT_EQ(tables->Find(1, 2, CPCMRemapTable::kMultiSample), tables->GetCount() - 1);
    // The instance outlives this test, so it is emptied to leave nothing behind for tests that run
    // later in the same process.
    tables->Clear();
    EXPECT_EQ(CPCMRemapTable::GetInstance()->GetCount(), 0);
}

}  // namespace
