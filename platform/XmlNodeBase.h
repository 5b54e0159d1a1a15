// Self-contained, writable in-memory XML node with an XML text writer.
//
// A tree starts at a CXMLRootNodeBase; further nodes come only from
// AddChild and belong to their parent. Deleting a node deletes its subtree
// and takes it out of its parent.
#pragma once

#include "platform/XmlNode.h"

#include <string>
#include <utility>
#include <vector>

namespace Lumora {
namespace Pellis {

class CXMLNodeBase : public Vantel::XML::IXMLNode {
public:
    ~CXMLNodeBase() override;
    CXMLNodeBase(const CXMLNodeBase&) = delete;
    CXMLNodeBase& operator=(const CXMLNodeBase&) = delete;

    void SetName(const char* name) override;
    void SetAttribute(const char* name, bool value) override;
    void SetAttribute(const char* name, unsigned value) override;
    void SetAttribute(const char* name, int value) override;
    void SetAttribute(const char* name, const char* value) override;
    void SetAttribute(const char* name, long value) override;
    void SetAttribute(const char* name, const std::string& value) override;
    void SetAttribute(const char* name, double value) override;
    void SetValid(bool valid) override;
    void SetText(const char* text) override;
    void SetText2(const char* text) override;
    void AppendText(const char* text) override;
    [[nodiscard]] IXMLNode* AddChild(const char* name) override;
    // Destroys the child and its subtree (see IXMLNode::RemoveChild).
    void RemoveChild(IXMLNode* child) override;
    int IndexInParent() override;
    void GetName(std::string& out) override;
    bool HasName(const char* name) override;
    bool IsValid() override;
    int AttributeCount() override;
    [[nodiscard]] bool AttributeName(unsigned index, std::string& out) override;
    [[nodiscard]] bool GetAttribute(const char* name, std::string& out,
                                    const char* defaultValue) override;
    [[nodiscard]] bool GetAttribute(const char* name, std::string& out) override;
    [[nodiscard]] bool AttributeValue(unsigned index, std::string& out) override;
    // Both read the value as every node does (platform/XmlAttributeValue.h).
    int GetInt(const char* name, int defaultValue) override;
    bool GetBool(const char* name, bool defaultValue) override;
    [[nodiscard]] bool GetText(std::string& out) override;
    void GetText2(std::string& out) override;
    int ChildCount() override;
    [[nodiscard]] IXMLNode* Child(const char* name) override;
    [[nodiscard]] IXMLNode* Child(unsigned index) override;
    int Children(const char* name, std::vector<IXMLNode*>& out) override;
    IXMLNode* Parent() override;
    // The node and its subtree as indented XML, one element per opening and
    // closing line; attributes in insertion order, their values escaped.
    // Depth 0 starts a new text, any other depth appends to out.
    void WriteXml(std::string& out, int depth) override;

protected:
    CXMLNodeBase(CXMLNodeBase* parent, const char* name);

private:
    // Takes a child out of the children without destroying it; a node's
    // destructor uses it to leave its parent.
    void Unlink(CXMLNodeBase* child);
    const std::string* FindAttribute(const char* name) const;
    void StoreAttribute(const char* name, std::string value);

    CXMLNodeBase* m_parent;
    std::string m_name;
    bool m_valid;
    std::string m_text;
    std::string m_text2;
    std::vector<CXMLNodeBase*> m_children;  // owned
    std::vector<std::pair<std::string, std::string>> m_attributes;
};

class CXMLRootNodeBase : public CXMLNodeBase {
public:
    explicit CXMLRootNodeBase(const char* rootName);
};

}  // namespace Pellis
}  // namespace Lumora
