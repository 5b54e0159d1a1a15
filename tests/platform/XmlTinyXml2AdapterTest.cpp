/*
 * Checks CTinyXML2NodeAdapter, which presents a parsed, loaded or newly made XML document through
 * IXMLNode. Documents come from its three factories, which return null on failure, and the tests
 * hold the root adapter in a unique_ptr while every other node pointer is borrowed from that root.
 * Much of the code concerns identity and lifetime: a lookup has to return the same adapter each
 * time, and removing an element has to take its adapters along. The file tests write their input
 * into a temporary folder that is deleted after each test.
 */
#include "platform/TinyXml2NodeAdapter.h"
#include "platform/XmlNodeBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Lumora::Pellis::CTinyXML2NodeAdapter;
using Lumora::Pellis::CXMLRootNodeBase;
using Lumora::Vantel::XML::IXMLNode;

namespace {

using Doc = std::unique_ptr<CTinyXML2NodeAdapter>;

// Passes ownership of the new root to the caller; the result is null when the text is refused, so
// it needs checking before use.
Doc Parse(const char* text, bool preserveWhitespace = true)
{
    return Doc(CTinyXML2NodeAdapter::ParseText(text, preserveWhitespace));
}

// Needs a non-null node. The text is copied out, so the result outlives the document it came from.
std::string TextOf(IXMLNode* node)
{
    std::string out = "<none>";
    (void)node->GetText(out);  // "<none>" stays when the node has no text
    return out;
}

TEST(XmlTinyXml2AdapterTest, ParseTextRefusesWhatHoldsNoRootElement)
{
    // The rows fail for different reasons: some are malformed, while the lone declaration and the
    // lone comment are refused because no root element follows.
    const char* bad[] = {
        nullptr,
        "",
        "   ",
        "not xml",
        "<a>",
        "<a></b>",
        "<?xml version='1.0'?>",
        "<!-- only a comment -->",
        "<a x='1' x='2'/>",
    };
    for (const char* text : bad) EXPECT_EQ(Parse(text), nullptr) << (text ? text : "(null)");

    Doc doc = Parse("<?xml version='1.0' encoding='UTF-8'?><ORDIVO><PRODUCTS/></ORDIVO>");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->HasName("ORDIVO"));
    EXPECT_TRUE(doc->IsValid());
    EXPECT_NE(doc->Child("PRODUCTS"), nullptr);
}

TEST(XmlTinyXml2AdapterTest, NewDocument)
{
    // An element needs a name, so a null or empty one yields no document at all.
    EXPECT_EQ(CTinyXML2NodeAdapter::NewDocument(nullptr, true), nullptr);
    EXPECT_EQ(CTinyXML2NodeAdapter::NewDocument("", true), nullptr);

    Doc doc(CTinyXML2NodeAdapter::NewDocument("ORDIVO", false));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->HasName("ORDIVO"));
    EXPECT_EQ(doc->ChildCount(), 0);
    EXPECT_EQ(doc->AttributeCount(), 0);
    EXPECT_TRUE(doc->IsValid());
}

TEST(XmlTinyXml2AdapterTest, WhitespaceIsKeptOrCollapsed)
{
    const char* text = "<a>  x \n  y  </a>";
    EXPECT_EQ(TextOf(Parse(text, true).get()), "  x \n  y  ");
    // Collapsing drops the spaces at both ends and turns the inner run of spaces and the line
    // break into one space. The temporary document lives until the end of the statement, long
    // enough for TextOf to copy the text.
    EXPECT_EQ(TextOf(Parse(text, false).get()), "x y");
}

TEST(XmlTinyXml2AdapterTest, EntitiesAreResolvedAndUtf8PassesThrough)
{
    // The reference &#233; is code point U+00E9, whose UTF-8 form is the bytes C3 A9, so the value
    // ends with the same character twice: once decoded, once passed through.
    Doc doc = Parse("<a n='a&amp;b &#233; \xC3\xA9'>&lt;t&gt; &quot;</a>");
    ASSERT_NE(doc, nullptr);
    std::string out;
    EXPECT_TRUE(doc->GetAttribute("n", out));
    EXPECT_EQ(out, "a&b \xC3\xA9 \xC3\xA9");
    EXPECT_EQ(TextOf(doc.get()), "<t> \"");
}

TEST(XmlTinyXml2AdapterTest, OnlyChildElementsCount)
{
    // Text, comment, DOCTYPE and CDATA nodes stand between the elements but take no index, so "a"
    // is 0 and "b" is 1.
    Doc doc = Parse("<r>lead<!--c--><a/>mid<!DOCTYPE x><b/><![CDATA[z]]></r>");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->ChildCount(), 2);
    IXMLNode* b = doc->Child(1u);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->HasName("b"));
    EXPECT_EQ(b->IndexInParent(), 1);
    EXPECT_EQ(doc->Child(2u), nullptr);
    EXPECT_EQ(TextOf(doc.get()), "lead");  // the first text child
}

TEST(XmlTinyXml2AdapterTest, AdaptersAreMadeOnceAndReused)
{
    Doc doc = Parse("<r><a/><b/><a/></r>");
    ASSERT_NE(doc, nullptr);
    IXMLNode* first = doc->Child("a");
    // Comparing pointers is the point here: lookups by index, by name and through Children must
    // all return one adapter for an element, or state held in it would be lost between calls.
    EXPECT_EQ(doc->Child(0u), first);
    EXPECT_EQ(doc->Child("a"), first);
    std::vector<IXMLNode*> all;
    ASSERT_EQ(doc->Children("a", all), 2);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(doc->Child(2u), all[1]);

    // State kept in the adapter survives lookups.
    first->SetText2("kept");
    std::string out;
    doc->Child(0u)->GetText2(out);
    EXPECT_EQ(out, "kept");
}

TEST(XmlTinyXml2AdapterTest, ChildrenByNameAreCaseSensitive)
{
    Doc doc = Parse("<r><BANK/><bank/><BANK/></r>");
    std::vector<IXMLNode*> out;
    EXPECT_EQ(doc->Children("BANK", out), 2);
    // Element names keep their case even though the adapter's attribute lookups ignore it. The
    // output still held two nodes from the call before.
    EXPECT_EQ(doc->Children("Bank", out), 0);
}

TEST(XmlTinyXml2AdapterTest, SetTextMakesOneTextChildAndThenReplacesIt)
{
    Doc doc = Parse("<r><a/></r>");
    ASSERT_NE(doc, nullptr);
    std::string out = "untouched";
    EXPECT_FALSE(doc->GetText(out));

    doc->SetText("one");
    EXPECT_EQ(TextOf(doc.get()), "one");
    doc->SetText("two");
    EXPECT_EQ(TextOf(doc.get()), "two");  // a second text child would leave "one" first
    doc->AppendText("+three");
    EXPECT_EQ(TextOf(doc.get()), "two+three");
    EXPECT_EQ(doc->ChildCount(), 1);

    IXMLNode* a = doc->Child(0u);
    // With no text child to extend, AppendText has to create one.
    a->AppendText("appended");
    EXPECT_EQ(TextOf(a), "appended");
}

TEST(XmlTinyXml2AdapterTest, SetTextReplacesTheFirstTextChildAfterElements)
{
    // The first text child, "tail", comes after an element. Replacing it must leave both elements
    // in place.
    Doc doc = Parse("<r><a/>tail<b/>more</r>");
    doc->SetText("new");
    EXPECT_EQ(TextOf(doc.get()), "new");
    EXPECT_EQ(doc->ChildCount(), 2);
}

TEST(XmlTinyXml2AdapterTest, AddChildAppendsAnElement)
{
    Doc doc = Parse("<r><a/></r>");
    IXMLNode* added = doc->AddChild("NEW");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(doc->ChildCount(), 2);
    EXPECT_EQ(doc->Child(1u), added);
    EXPECT_EQ(doc->Child("NEW"), added);
    EXPECT_EQ(added->IndexInParent(), 1);
    EXPECT_EQ(added->Parent(), doc.get());
    added->SetAttribute("x", 1);
    // Set as "x" and read as "X", because the adapter ignores case when it looks up attributes.
    EXPECT_EQ(doc->Child("NEW")->GetInt("X", 0), 1);
}

TEST(XmlTinyXml2AdapterTest, RemoveChildTakesItsAdaptersWithTheElement)
{
    Doc doc = Parse("<r><a><x/><y/></a><b/><a id='2'/></r>");
    ASSERT_NE(doc, nullptr);
    IXMLNode* first = doc->Child(0u);
    // Fetched before the removal so that the checks below can show that this adapter survives and
    // moves from index 1 to 0.
    IXMLNode* b = doc->Child("b");
    // Reach the grandchildren so that they have adapters too.
    ASSERT_NE(first->Child("x"), nullptr);
    ASSERT_NE(first->Child(1u), nullptr);

    doc->RemoveChild(first);  // `first` and the adapters below it are gone now

    EXPECT_EQ(doc->ChildCount(), 2);
    EXPECT_EQ(doc->Child(0u), b);
    EXPECT_EQ(b->IndexInParent(), 0);
    IXMLNode* second = doc->Child("a");
    ASSERT_NE(second, nullptr);
    // The id tells the remaining "a" from the removed one, which had no such attribute and would
    // give 0.
    EXPECT_EQ(second->GetInt("id", 0), 2);
    EXPECT_EQ(second->IndexInParent(), 1);
    std::vector<IXMLNode*> all;
    EXPECT_EQ(doc->Children("a", all), 1);
    // Destroying the root afterwards touches nothing that was removed
    // (checked by the address sanitizer).
}

TEST(XmlTinyXml2AdapterTest, RemoveChildIgnoresNodesThatAreNotItsChildren)
{
    Doc doc = Parse("<r><a><x/></a><b/></r>");
    ASSERT_NE(doc, nullptr);
    IXMLNode* a = doc->Child(0u);
    IXMLNode* x = a->Child(0u);
    Doc other = Parse("<r><a/></r>");
    // This node is not an adapter at all. RemoveChild accepts any IXMLNode, so it must not assume
    // the type of what it is given.
    CXMLRootNodeBase foreign("a");

    doc->RemoveChild(x);  // a grandchild
    doc->RemoveChild(doc.get());
    doc->RemoveChild(other->Child(0u));
    doc->RemoveChild(&foreign);
    doc->RemoveChild(nullptr);

    EXPECT_EQ(doc->ChildCount(), 2);
    EXPECT_EQ(a->ChildCount(), 1);
    // Reading through `x` and `a` after the calls would touch freed memory if one of those calls
    // had destroyed them.
    EXPECT_TRUE(x->HasName("x"));
    EXPECT_EQ(other->ChildCount(), 1);
}

TEST(XmlTinyXml2AdapterTest, RemovedChildCanBeAddedAgainByName)
{
    Doc doc(CTinyXML2NodeAdapter::NewDocument("r", true));
    IXMLNode* child = doc->AddChild("c");
    child->AddChild("g")->SetText("t");
    doc->RemoveChild(child);
    EXPECT_EQ(doc->ChildCount(), 0);
    IXMLNode* again = doc->AddChild("c");
    // The child count shows that the node is new and "g" did not come back; comparing pointers
    // would prove nothing, since the allocator may hand out the same address again.
    EXPECT_EQ(again->ChildCount(), 0);
    EXPECT_EQ(doc->Child("c"), again);
}

TEST(XmlTinyXml2AdapterTest, WriteXmlLeavesTheOutputUnchanged)
{
    Doc doc = Parse("<r a='1'><b/></r>");
    std::string out = "keep";
    // Depth 0 makes the node base start a new text, but the adapter writes nothing and does not
    // even clear the string.
    doc->WriteXml(out, 0);
    EXPECT_EQ(out, "keep");
    doc->Child(0u)->WriteXml(out, 1);
    EXPECT_EQ(out, "keep");
}

class XmlTinyXml2AdapterFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        folder =
            std::filesystem::temp_directory_path() /
            ("xml_adapter_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const char* name, const std::string& content)
    {
        std::filesystem::path path = folder / name;
        // Binary mode keeps line ends as given on each platform. The temporary stream is flushed
        // and closed at the end of this statement, so the file is complete before anything loads
        // it.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path folder;
};

TEST_F(XmlTinyXml2AdapterFileTest, LoadFile)
{
    // Whitespace is preserved in this load, so blank text surrounds the elements, and the lookups
    // by name have to pass over it.
    std::string good =
        Write("good.xml", "<ORDIVO>\n  <PRODUCTS>  <PRODUCT name='Rova'/></PRODUCTS>\n</ORDIVO>\n");
    Doc doc(CTinyXML2NodeAdapter::LoadFile(good.c_str(), true));
    ASSERT_NE(doc, nullptr);
    IXMLNode* products = doc->Child("PRODUCTS");
    ASSERT_NE(products, nullptr);
    std::string name;
    EXPECT_TRUE(products->Child("PRODUCT")->GetAttribute("NAME", name));
    EXPECT_EQ(name, "Rova");

    // The rows are strings, not character pointers, because Write returns a temporary whose text
    // would otherwise be gone before the loop. The three files are written while the array is
    // being filled.
    const std::string failing[] = {
        "",
        (folder / "missing.xml").string(),
        folder.string(),  // a folder
        Write("broken.xml", "<ORDIVO><PRODUCTS></ORDIVO>"),
        Write("empty.xml", ""),
        Write("noroot.xml", "<?xml version='1.0'?>\n"),
    };
    for (const std::string& path : failing)
        EXPECT_EQ(CTinyXML2NodeAdapter::LoadFile(path.c_str(), true), nullptr) << path;
    EXPECT_EQ(CTinyXML2NodeAdapter::LoadFile(nullptr, true), nullptr);
}

}  // namespace
