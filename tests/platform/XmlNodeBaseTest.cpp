/*
 * Checks the text that CXMLRootNodeBase writes and how its nodes are owned. The tests build small
 * trees with AddChild and SetAttribute, then compare the complete rendered text, so indentation,
 * quoting, attribute order and line ends are all fixed by them. The last two tests take a child
 * out, once through its parent and once by deleting it, and expect the parent to be consistent
 * either way.
 */
#include "platform/XmlNodeBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Lumora::Pellis::CXMLRootNodeBase;
using Lumora::Vantel::XML::IXMLNode;

namespace {

// The string starts empty, so the result holds this node's text alone at whatever depth is asked
// for.
std::string Xml(IXMLNode& node, int depth = 0)
{
    std::string out;
    node.WriteXml(out, depth);
    return out;
}

TEST(XmlNodeBaseTest, WritesAProductWithOneBank)
{
    CXMLRootNodeBase product("PRODUCT");
    product.SetAttribute("name", "A");
    EXPECT_TRUE(product.AddChild("BANK"));
    EXPECT_EQ(Xml(product), "<PRODUCT name='A'>\n"
                            "  <BANK>\n"
                            "  </BANK>\n"
                            "</PRODUCT>\n");
}

TEST(XmlNodeBaseTest, WritesNestedNodesWithAttributesInInsertionOrder)
{
    CXMLRootNodeBase root("REMAPTABLE");
    root.SetAttribute("z", 1);
    root.SetAttribute("a", true);
    root.SetAttribute("z", 2);  // keeps its place
    IXMLNode* ms = root.AddChild("MS");
    ms->AddChild("E")->SetAttribute("from", 3u);
    ms->SetText("text is not written");
    ms->SetText2("nor is the second text");
    EXPECT_TRUE(root.AddChild("DS"));
    EXPECT_EQ(Xml(root), "<REMAPTABLE z='2' a='yes'>\n"
                         "  <MS>\n"
                         "    <E from='3'>\n"
                         "    </E>\n"
                         "  </MS>\n"
                         "  <DS>\n"
                         "  </DS>\n"
                         "</REMAPTABLE>\n");
}

TEST(XmlNodeBaseTest, EscapesAttributeValues)
{
    struct Case {
        const char* value;
        const char* written;
    };
    // Escaping does not look for entities that are already there: the five characters "&amp;"
    // become "&amp;amp;", so unescaping once gives back exactly what was set. Bytes above ASCII
    // pass through unchanged.
    const Case cases[] = {
        {"plain", "plain"},
        {"A&B", "A&amp;B"},
        {"<x>", "&lt;x&gt;"},
        {"it's", "it&apos;s"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"&amp;", "&amp;amp;"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CXMLRootNodeBase node("N");
        node.SetAttribute("v", c.value);
        EXPECT_EQ(Xml(node), std::string("<N v='") + c.written + "'>\n</N>\n") << c.value;
        std::string stored;
        EXPECT_TRUE(node.GetAttribute("v", stored));
        EXPECT_EQ(stored, c.value);  // only the written text is escaped
    }
}

TEST(XmlNodeBaseTest, DepthZeroStartsANewTextOtherDepthsAppend)
{
    CXMLRootNodeBase node("N");
    std::string out = "previous\n";
    node.WriteXml(out, 0);
    EXPECT_EQ(out, "<N>\n</N>\n");

    out = "previous\n";
    // Depth 2 indents by four spaces, two for each level, and keeps the earlier text.
    node.WriteXml(out, 2);
    EXPECT_EQ(out, "previous\n    <N>\n    </N>\n");
}

TEST(XmlNodeBaseTest, RemoveChildDestroysTheChildAndItsSubtree)
{
    CXMLRootNodeBase root("R");
    EXPECT_TRUE(root.AddChild("a"));
    IXMLNode* b = root.AddChild("b");
    ASSERT_TRUE(b->AddChild("inner")->AddChild("deeper"));
    EXPECT_TRUE(root.AddChild("c"));

    root.RemoveChild(b);  // `b` and everything below it are gone now
    EXPECT_EQ(root.ChildCount(), 2);
    // "c" moves up from index 2 to 1 once "b" is gone.
    EXPECT_EQ(root.Child(1u)->IndexInParent(), 1);
    EXPECT_EQ(Xml(root), "<R>\n  <a>\n  </a>\n  <c>\n  </c>\n</R>\n");

    CXMLRootNodeBase other("O");
    // `other` lives on the stack, so RemoveChild must find a node among its children before
    // destroying it.
    root.RemoveChild(&other);
    EXPECT_EQ(root.ChildCount(), 2);
}

TEST(XmlNodeBaseTest, DeletingANodeTakesItOutOfItsParent)
{
    CXMLRootNodeBase root("R");
    EXPECT_TRUE(root.AddChild("a"));
    IXMLNode* b = root.AddChild("b");
    ASSERT_TRUE(b->AddChild("x")->AddChild("y"));
    EXPECT_TRUE(root.AddChild("c"));

    // The destructor has to unlink the node from its parent; otherwise `root` would still hold a
    // dangling pointer when it is rendered below.
    delete b;
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(Xml(root), "<R>\n  <a>\n  </a>\n  <c>\n  </c>\n</R>\n");
}

}  // namespace
