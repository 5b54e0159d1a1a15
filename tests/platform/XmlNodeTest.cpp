// Behaviour of the XML node interface that both implementations share, and
// the attribute quirks in which they differ, as tables of cases run against
// each of them.
#include "platform/TinyXml2NodeAdapter.h"
#include "platform/XmlNodeBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Lumora::Pellis::CTinyXML2NodeAdapter;
using Lumora::Pellis::CXMLRootNodeBase;
using Lumora::Vantel::XML::IXMLNode;

namespace {

// Selects the implementation that MakeRoot builds. A new value needs a branch in MakeRoot and in
// ImplName, and an entry in each INSTANTIATE_TEST_SUITE_P list.
enum class Impl { TinyXml2, NodeBase };

// GoogleTest appends this to the test name, so it must be unique for each parameter and hold only
// letters, digits and underscores.
std::string ImplName(const ::testing::TestParamInfo<Impl>& info)
{
    return info.param == Impl::TinyXml2 ? "TinyXml2Adapter" : "NodeBase";
}

// The caller owns the tree through the interface type, so both implementations are destroyed
// through IXMLNode. The adapter's factory hands out a raw pointer, which is wrapped at once.
std::unique_ptr<IXMLNode> MakeRoot(Impl impl, const char* name)
{
    if (impl == Impl::TinyXml2)
        return std::unique_ptr<IXMLNode>(CTinyXML2NodeAdapter::NewDocument(name, true));
    return std::make_unique<CXMLRootNodeBase>(name);
}

// ---- behaviour common to both -----------------------------------------------

class XmlNodeCommonTest : public ::testing::TestWithParam<Impl> {
protected:
    // R > a(k=1) b a(k=3)
    void SetUp() override
    {
        root = MakeRoot(GetParam(), "R");
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so the tests
        // can use the pointers without checking them.
        ASSERT_NE(root, nullptr);
        a0 = root->AddChild("a");
        b = root->AddChild("b");
        a2 = root->AddChild("a");
        ASSERT_TRUE(a0 && b && a2);
        a0->SetAttribute("k", 1);
        a2->SetAttribute("k", 3);
    }

    // Only `root` owns anything. The three raw pointers below refer to nodes inside its tree and
    // end with it.
    std::unique_ptr<IXMLNode> root;
    IXMLNode* a0 = nullptr;
    IXMLNode* b = nullptr;
    IXMLNode* a2 = nullptr;
};

TEST_P(XmlNodeCommonTest, ChildLookups)
{
    EXPECT_EQ(root->ChildCount(), 3);
    // The u suffix keeps the index overload chosen: a plain 0 is also a null pointer constant and
    // could be taken for a name.
    EXPECT_EQ(root->Child(0u), a0);
    EXPECT_EQ(root->Child(2u), a2);
    // With three children the valid indexes are 0 to 2, so 3 is the first one past the end. It
    // gives null rather than failing.
    EXPECT_EQ(root->Child(3u), nullptr);
    EXPECT_EQ(root->Child(5u), nullptr);
    EXPECT_EQ(root->Child("a"), a0);
    EXPECT_EQ(root->Child("b"), b);
    EXPECT_EQ(root->Child("A"), nullptr);  // element names are case-sensitive
    EXPECT_EQ(root->Child("zz"), nullptr);
    EXPECT_EQ(root->Child(nullptr), nullptr);
    EXPECT_EQ(b->ChildCount(), 0);
    EXPECT_EQ(b->Child(0u), nullptr);
}

TEST_P(XmlNodeCommonTest, ChildrenByNameEmptiesTheOutputFirst)
{
    // The vector starts with three wrong entries: if Children only appended, it would end with
    // five instead of two.
    std::vector<IXMLNode*> out{b, b, b};
    EXPECT_EQ(root->Children("a", out), 2);
    EXPECT_EQ(out, (std::vector<IXMLNode*>{a0, a2}));

    EXPECT_EQ(root->Children("none", out), 0);
    EXPECT_TRUE(out.empty());
    // Filled again because the call before left it empty; without this the null name would have
    // nothing to clear.
    out.push_back(b);
    EXPECT_EQ(root->Children(nullptr, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_P(XmlNodeCommonTest, ParentAndIndex)
{
    EXPECT_EQ(root->Parent(), nullptr);
    // A root reports index 0 just as a first child does, so only Parent() tells the two apart.
    EXPECT_EQ(root->IndexInParent(), 0);
    EXPECT_EQ(a0->Parent(), root.get());
    EXPECT_EQ(a0->IndexInParent(), 0);
    EXPECT_EQ(b->IndexInParent(), 1);
    EXPECT_EQ(a2->IndexInParent(), 2);
    IXMLNode* grandchild = b->AddChild("c");
    EXPECT_EQ(grandchild->Parent(), b);
    EXPECT_EQ(grandchild->IndexInParent(), 0);
}

TEST_P(XmlNodeCommonTest, Names)
{
    std::string name;
    root->GetName(name);
    EXPECT_EQ(name, "R");
    EXPECT_TRUE(root->HasName("R"));
    EXPECT_FALSE(root->HasName("r"));
    EXPECT_FALSE(root->HasName(nullptr));
    b->SetName("BANK");
    b->GetName(name);
    EXPECT_EQ(name, "BANK");
    // Lookup goes by the current name, and renaming leaves the node itself, and pointers to it, in
    // place.
    EXPECT_EQ(root->Child("BANK"), b);
}

TEST_P(XmlNodeCommonTest, AttributesByIndexInInsertionOrder)
{
    root->SetAttribute("name", "A");
    root->SetAttribute("id", 5);
    root->SetAttribute("name", "B");  // replaced in place
    // Three calls leave two attributes, because the second "name" overwrites the first and stays
    // at index 0, ahead of "id".
    EXPECT_EQ(root->AttributeCount(), 2);

    std::string out = "untouched";
    EXPECT_TRUE(root->AttributeName(0, out));
    EXPECT_EQ(out, "name");
    EXPECT_TRUE(root->AttributeValue(0, out));
    EXPECT_EQ(out, "B");
    EXPECT_TRUE(root->AttributeName(1, out));
    EXPECT_EQ(out, "id");
    EXPECT_TRUE(root->AttributeValue(1, out));
    EXPECT_EQ(out, "5");
    // An index equal to the count is already out of range and is reported by the return value.
    EXPECT_FALSE(root->AttributeName(2, out));
    EXPECT_FALSE(root->AttributeValue(2, out));
    EXPECT_FALSE(b->AttributeName(0, out));
}

TEST_P(XmlNodeCommonTest, SettingIsByExactName)
{
    // Names that differ only in case make two attributes in both implementations, even though the
    // adapter ignores case when it reads (see AttributeNameCaseInLookups).
    root->SetAttribute("Id", 1);
    root->SetAttribute("ID", 2);
    EXPECT_EQ(root->AttributeCount(), 2);
}

TEST_P(XmlNodeCommonTest, GetAttributeDefaults)
{
    a0->SetAttribute("s", "value");
    std::string out = "old";
    EXPECT_TRUE(a0->GetAttribute("s", out, "dflt"));
    EXPECT_EQ(out, "value");
    // The form with a default always writes the output: the default when the attribute is missing,
    // or an empty string when that default is null. The return value still says whether the
    // attribute was there.
    EXPECT_FALSE(a0->GetAttribute("missing", out, "dflt"));
    EXPECT_EQ(out, "dflt");
    EXPECT_FALSE(a0->GetAttribute("missing", out, nullptr));
    EXPECT_EQ(out, "");

    out = "old";
    EXPECT_TRUE(a0->GetAttribute("s", out));
    EXPECT_EQ(out, "value");
    out = "old";
    // The form without a default leaves the output alone on failure, so a caller can load its own
    // fallback into it beforehand.
    EXPECT_FALSE(a0->GetAttribute("missing", out));
    EXPECT_EQ(out, "old");
    EXPECT_FALSE(a0->GetAttribute(nullptr, out));
    EXPECT_EQ(out, "old");

    EXPECT_EQ(a0->GetInt("missing", -9), -9);
    EXPECT_TRUE(a0->GetBool("missing", true));
    EXPECT_FALSE(a0->GetBool("missing", false));
}

TEST_P(XmlNodeCommonTest, Texts)
{
    b->SetText("ab");
    b->AppendText("cd");
    std::string out;
    EXPECT_TRUE(b->GetText(out));
    EXPECT_EQ(out, "abcd");

    b->SetText2("second");
    b->GetText2(out);
    EXPECT_EQ(out, "second");
    EXPECT_TRUE(b->GetText(out));
    EXPECT_EQ(out, "abcd");  // the second text is apart from the element's text
    // `out` still holds "abcd" here, so the empty result shows that GetText2 overwrites the output
    // even when no second text was set.
    a0->GetText2(out);
    EXPECT_EQ(out, "");
}

TEST_P(XmlNodeCommonTest, NullArgumentsAreHarmless)
{
    EXPECT_EQ(root->AddChild(nullptr), nullptr);
    root->SetAttribute(nullptr, 1);
    root->SetAttribute(nullptr, "x");
    // A null value differs from a null name: it still creates the attribute, with empty text,
    // which accounts for the count of 1 below.
    root->SetAttribute("n", static_cast<const char*>(nullptr));
    root->SetName(nullptr);
    root->SetText(nullptr);
    root->AppendText(nullptr);
    root->SetText2(nullptr);
    root->RemoveChild(nullptr);
    EXPECT_EQ(root->GetInt(nullptr, 4), 4);
    EXPECT_TRUE(root->GetBool(nullptr, true));

    EXPECT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->AttributeCount(), 1);
    std::string out;
    EXPECT_TRUE(root->GetAttribute("n", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(root->HasName("R"));
}

INSTANTIATE_TEST_SUITE_P(BothImplementations, XmlNodeCommonTest,
                         ::testing::Values(Impl::TinyXml2, Impl::NodeBase), ImplName);

// ---- removing children ---------------------------------------------------------

// R > a(k=1) > x > y, b, a(k=3); and a second tree O > a of the same kind.
struct RemovalTree {
    // Builds two separate trees. Removal destroys nodes, so each table row needs a new RemovalTree
    // instead of sharing one.
    explicit RemovalTree(Impl impl) : root(MakeRoot(impl, "R")), other(MakeRoot(impl, "O"))
    {
        a0 = root->AddChild("a");
        b = root->AddChild("b");
        a2 = root->AddChild("a");
        a0->SetAttribute("k", 1);
        a2->SetAttribute("k", 3);
        x = a0->AddChild("x");
        x->AddChild("y")->SetText("deep");
        foreign = other->AddChild("a");
    }

    // The two roots own all the nodes. The raw pointers are borrowed, and those into a removed
    // subtree dangle afterwards: removing `a0` ends `x` as well.
    std::unique_ptr<IXMLNode> root;
    std::unique_ptr<IXMLNode> other;
    IXMLNode* a0 = nullptr;
    IXMLNode* b = nullptr;
    IXMLNode* a2 = nullptr;
    IXMLNode* x = nullptr;
    IXMLNode* foreign = nullptr;
};

// Carries only the parameter; the tests build their own trees from it.
class XmlNodeRemoveChildTest : public ::testing::TestWithParam<Impl> {};

// Removing a child destroys it with its subtree in both implementations, so
// that a caller who drops the pointer leaks nothing (the leak checker of the
// sanitized build watches this test); anything that is not a child is left
// alone.
TEST_P(XmlNodeRemoveChildTest, DestroysChildrenAndLeavesEverythingElse)
{
    // Pointers to members let the table name nodes of a tree that does not exist yet; each row
    // applies them to the tree made for it.
    struct Row {
        const char* name;
        IXMLNode* RemovalTree::*target;  // null member: a null pointer
        // The children of the root expected to remain, in order, so that position i here is also
        // the expected index.
        std::vector<IXMLNode * RemovalTree::*> kept;
    };
    // clang-format off
    const Row rows[] = {
        {"first child with its subtree", &RemovalTree::a0, {&RemovalTree::b, &RemovalTree::a2}},
        {"middle child", &RemovalTree::b, {&RemovalTree::a0, &RemovalTree::a2}},
        {"last child", &RemovalTree::a2, {&RemovalTree::a0, &RemovalTree::b}},
        {"a grandchild", &RemovalTree::x, {&RemovalTree::a0, &RemovalTree::b, &RemovalTree::a2}},
        {"a node of another tree", &RemovalTree::foreign,
         {&RemovalTree::a0, &RemovalTree::b, &RemovalTree::a2}},
        {"null", nullptr, {&RemovalTree::a0, &RemovalTree::b, &RemovalTree::a2}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemovalTree tree(GetParam());
        // The root starts with three children, so two kept entries mean that the row removes one.
        // A new row has to list all three if it removes nothing.
        const bool removesAChild = row.kept.size() == 2;
        // A null pointer to member must not be applied to an object, so the null row is turned
        // into a plain null pointer first.
        tree.root->RemoveChild(row.target != nullptr ? tree.*row.target : nullptr);

        // The count is checked fatally, because the loop below relies on the positions matching.
        ASSERT_EQ(tree.root->ChildCount(), static_cast<int>(row.kept.size()));
        for (size_t i = 0; i < row.kept.size(); ++i) {
            IXMLNode* kept = tree.*row.kept[i];
            EXPECT_EQ(tree.root->Child(static_cast<unsigned>(i)), kept) << i;
            EXPECT_EQ(kept->IndexInParent(), static_cast<int>(i)) << i;
            EXPECT_EQ(kept->Parent(), tree.root.get()) << i;
        }
        std::vector<IXMLNode*> named, expectedNamed;
        for (const auto member : row.kept) {
            // `b` is the only child not named "a", so skipping it gives what Children("a") should
            // find. In the "last child" row that leaves just `a0`.
            if (tree.*member != tree.b) expectedNamed.push_back(tree.*member);
        }
        tree.root->Children("a", named);
        EXPECT_EQ(named, expectedNamed);
        // Only rows that remove nothing may look below `a0`, since it and `x` are gone after the
        // first row. Here `a0` must still hold `x`, and `x` must still hold its "y".
        if (!removesAChild) {
            EXPECT_EQ(tree.a0->ChildCount(), 1);
            EXPECT_EQ(tree.x->ChildCount(), 1);
        }
        // The second tree keeps its child in every row, above all in the one that passes `foreign`
        // to the wrong parent.
        EXPECT_EQ(tree.other->ChildCount(), 1);

        // A child of the removed one's name can be added again afresh.
        IXMLNode* again = tree.root->AddChild("n");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->ChildCount(), 0);
        // A new child goes last, so its index equals the count before it was added: 2 after a
        // removal, otherwise 3.
        EXPECT_EQ(again->IndexInParent(), static_cast<int>(row.kept.size()));
    }
}

TEST_P(XmlNodeRemoveChildTest, ANodeIsNotItsOwnChild)
{
    RemovalTree tree(GetParam());
    // Destroying the node here would leave the unique_ptr in `tree` to delete it a second time.
    tree.root->RemoveChild(tree.root.get());
    tree.a0->RemoveChild(tree.a0);
    EXPECT_EQ(tree.root->ChildCount(), 3);
    EXPECT_EQ(tree.a0->ChildCount(), 1);
    EXPECT_EQ(tree.a0->IndexInParent(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothImplementations, XmlNodeRemoveChildTest,
                         ::testing::Values(Impl::TinyXml2, Impl::NodeBase), ImplName);

// ---- numbers and flags: both implementations read every text alike ----------

constexpr int kDefault = 77;

struct IntCase {
    const char* value;
    int expected;
};

// A 0x prefix with something after it selects hexadecimal, so "0x1A" is 16 + 10 = 26, while "0xZZ"
// has no digits and gives the default instead of falling back to the decimal 0. Decimal reading
// stops at the first character that does not fit, hence 12 for "12abc" and 1 for "1e3". A number
// outside the int range gives the default and is not clamped. No row expects 77 as a parsed
// number, so the default is easy to recognise.
const IntCase kIntCases[] = {
    {"26", 26},
    {"0x1A", 26},
    {"0x1a", 26},
    {"0X1A", 26},
    {"0X1a", 26},
    {" 26", 26},
    {"-5", -5},
    {"+7", 7},
    {"12abc", 12},
    {"1e3", 1},
    {"0 ", 0},
    {"abc", kDefault},
    {"", kDefault},
    {"0x", 0},  // too short for the prefix: the decimal 0
    {"0xZZ", kDefault},
    {"0XZZ", kDefault},
    {"0x7FFFFFFF", INT_MAX},
    {"0xFFFFFFFF", kDefault},  // does not fit an int
    {"0x1FFFFFFFF", kDefault},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"99999999999", kDefault},
    {"-99999999999", kDefault},
};

// Default means that the text is not recognised and the caller's own default comes back.
enum class B { False, True, Default };

// In the table below, "07" is false although its number is not zero, and "10" is true: the leading
// digit decides. Words are matched whole and without regard to case, so "truly" gives the default.
// A leading space also gives the default, unlike in GetInt, which accepts " 26".
struct BoolCase {
    const char* value;
    B expected;
};

// clang-format off
const BoolCase kBoolCases[] = {
    {"Yes", B::True},
    {"yes", B::True},
    {"y", B::True},
    {"Y", B::True},
    {"no", B::False},
    {"No", B::False},
    {"N", B::False},
    {"1", B::True},
    {"10", B::True},
    {"0", B::False},
    {"07", B::False},
    {"", B::Default},
    {"true", B::True},
    {"TRUE", B::True},
    {"tRuE", B::True},
    {"false", B::False},
    {"False", B::False},
    {"truly", B::Default},
    {"maybe", B::Default},
    {" yes", B::Default},
};
// clang-format on

bool Expected(B expected, bool defaultValue)
{
    // The passed default matters only for B::Default; True and False give the same answer
    // whichever default was passed.
    return expected == B::Default ? defaultValue : expected == B::True;
}

class XmlNodeValueTest : public ::testing::TestWithParam<Impl> {};

TEST_P(XmlNodeValueTest, GetIntOfEveryText)
{
    auto node = MakeRoot(GetParam(), "N");
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(std::string("value \"") + c.value + "\"");
        // One node serves all rows, since setting "v" again replaces its text in place.
        node->SetAttribute("v", c.value);
        EXPECT_EQ(node->GetInt("v", kDefault), c.expected);
    }
}

TEST_P(XmlNodeValueTest, GetBoolOfEveryText)
{
    auto node = MakeRoot(GetParam(), "N");
    for (const BoolCase& c : kBoolCases) {
        SCOPED_TRACE(std::string("value \"") + c.value + "\"");
        node->SetAttribute("v", c.value);
        // Both defaults are tried because one alone could hide a mistake: "maybe" must follow the
        // default each time, while "yes" must give true both times.
        for (bool defaultValue : {false, true})
            EXPECT_EQ(node->GetBool("v", defaultValue), Expected(c.expected, defaultValue))
                << defaultValue;
    }
}

INSTANTIATE_TEST_SUITE_P(BothImplementations, XmlNodeValueTest,
                         ::testing::Values(Impl::TinyXml2, Impl::NodeBase), ImplName);

// ---- quirks in which the implementations differ ------------------------------

TEST(XmlNodeQuirksTest, AttributeNameCaseInLookups)
{
    struct Case {
        Impl impl;
        bool found;
    };
    for (Case c : {Case{Impl::TinyXml2, true}, Case{Impl::NodeBase, false}}) {
        auto node = MakeRoot(c.impl, "N");
        node->SetAttribute("Id", "12");
        node->SetAttribute("Flag", "yes");
        std::string out;
        EXPECT_EQ(node->GetAttribute("id", out), c.found);
        EXPECT_EQ(node->GetAttribute("ID", out, "none"), c.found);
        // The call with a default decides `out` here: the adapter finds "Id" and gives "12", while
        // the node base misses and writes "none".
        EXPECT_EQ(out, c.found ? "12" : "none");
        EXPECT_EQ(node->GetInt("iD", -1), c.found ? 12 : -1);
        EXPECT_EQ(node->GetBool("flag", false), c.found);
    }
}

TEST(XmlNodeQuirksTest, NumberAndFlagTexts)
{
    // The setter is a function because the C++ type of the argument selects the SetAttribute
    // overload, and a table of plain values could not keep that type.
    struct Case {
        const char* label;
        std::function<void(IXMLNode&)> set;
        // The expected texts differ only for doubles. The adapter writes up to 17 significant
        // digits, so 0.1 shows its binary rounding as 0.10000000000000001. The node base writes
        // six, so 1234567 becomes 1.23457e+06 and loses digits. 2.5 is exact in binary and short,
        // so both agree.
        const char* adapter;
        const char* nodeBase;
    };
    // clang-format off
    const Case cases[] = {
        {"bool true", [](IXMLNode& n) { n.SetAttribute("v", true); }, "yes", "yes"},
        {"bool false", [](IXMLNode& n) { n.SetAttribute("v", false); }, "no", "no"},
        {"unsigned", [](IXMLNode& n) { n.SetAttribute("v", 4000000000u); }, "4000000000", "4000000000"},
        {"int", [](IXMLNode& n) { n.SetAttribute("v", -7); }, "-7", "-7"},
        {"long", [](IXMLNode& n) { n.SetAttribute("v", -123456L); }, "-123456", "-123456"},
        {"double 0.1", [](IXMLNode& n) { n.SetAttribute("v", 0.1); }, "0.10000000000000001", "0.1"},
        {"double 1234567", [](IXMLNode& n) { n.SetAttribute("v", 1234567.0); }, "1234567", "1.23457e+06"},
        {"double 2.5", [](IXMLNode& n) { n.SetAttribute("v", 2.5); }, "2.5", "2.5"},
        {"text", [](IXMLNode& n) { n.SetAttribute("v", "a&b<c"); }, "a&b<c", "a&b<c"},
        {"string", [](IXMLNode& n) { n.SetAttribute("v", std::string("s t")); }, "s t", "s t"},
    };
    // clang-format on
    for (Impl impl : {Impl::TinyXml2, Impl::NodeBase}) {
        for (const Case& c : cases) {
            // A new node for each case, so that "v" can only come from the setter under test.
            auto node = MakeRoot(impl, "N");
            c.set(*node);
            std::string out;
            ASSERT_TRUE(node->GetAttribute("v", out)) << c.label;
            EXPECT_EQ(out, impl == Impl::TinyXml2 ? c.adapter : c.nodeBase)
                << c.label << " on " << (impl == Impl::TinyXml2 ? "adapter" : "node base");
        }
    }
}

TEST(XmlNodeQuirksTest, ValidFlag)
{
    // The adapter's answer comes from its document, so SetValid(false) does not change it.
    auto adapter = MakeRoot(Impl::TinyXml2, "N");
    EXPECT_TRUE(adapter->IsValid());  // no parse error in the document
    adapter->SetValid(false);
    EXPECT_TRUE(adapter->IsValid());

    // The node base simply stores the flag, which starts as false: whoever builds such a tree has
    // to call SetValid(true) before IsValid can be relied on.
    auto node = MakeRoot(Impl::NodeBase, "N");
    EXPECT_FALSE(node->IsValid());
    node->SetValid(true);
    EXPECT_TRUE(node->IsValid());
    node->SetValid(false);
    EXPECT_FALSE(node->IsValid());
}

TEST(XmlNodeQuirksTest, TextOfAnElementWithoutText)
{
    // A non-empty start shows the difference: the adapter reports failure and leaves the output
    // alone, while the node base reports success and writes an empty string. A caller that handles
    // both must not take true to mean that there is text.
    std::string out = "untouched";
    auto adapter = MakeRoot(Impl::TinyXml2, "N");
    EXPECT_FALSE(adapter->GetText(out));
    EXPECT_EQ(out, "untouched");

    auto node = MakeRoot(Impl::NodeBase, "N");
    EXPECT_TRUE(node->GetText(out));
    EXPECT_EQ(out, "");
}

}  // namespace
