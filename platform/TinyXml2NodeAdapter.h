// XML node over an element of a tinyxml2 document.
//
// The root adapter owns the document and every adapter below it. Child
// adapters are made when a child element is first reached and are then
// reused, so repeated lookups give the same node and a large document costs
// only the parts that are visited. Callers never delete a child adapter.
#pragma once

#include "platform/XmlNode.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLAttribute;
class XMLDocument;
class XMLElement;
class XMLText;
}  // namespace tinyxml2

namespace Lumora {
namespace Pellis {

class CTinyXML2NodeAdapter : public Vantel::XML::IXMLNode {
public:
    // Factories: each returns the root adapter, owned by the caller, or null.
    // With preserveWhitespace false, runs of white space in texts collapse.
    static CTinyXML2NodeAdapter* NewDocument(const char* rootName, bool preserveWhitespace);
    static CTinyXML2NodeAdapter* LoadFile(const char* path, bool preserveWhitespace);
    static CTinyXML2NodeAdapter* ParseText(const char* text, bool preserveWhitespace);

    ~CTinyXML2NodeAdapter() override;
    CTinyXML2NodeAdapter(const CTinyXML2NodeAdapter&) = delete;
    CTinyXML2NodeAdapter& operator=(const CTinyXML2NodeAdapter&) = delete;

    void SetName(const char* name) override;
    void SetAttribute(const char* name, bool value) override;
    void SetAttribute(const char* name, unsigned value) override;
    void SetAttribute(const char* name, int value) override;
    void SetAttribute(const char* name, const char* value) override;
    void SetAttribute(const char* name, long value) override;
    void SetAttribute(const char* name, const std::string& value) override;
    void SetAttribute(const char* name, double value) override;
    // The adapter has no valid flag of its own: validity is the document's.
    void SetValid(bool valid) override;
    void SetText(const char* text) override;
    void SetText2(const char* text) override;
    void AppendText(const char* text) override;
    [[nodiscard]] IXMLNode* AddChild(const char* name) override;
    // Deletes the child's element from the document together with the
    // child's adapter and every adapter below it (see IXMLNode::RemoveChild).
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
    // Writing a document back as text is not provided: out is left unchanged.
    void WriteXml(std::string& out, int depth) override;

private:
    CTinyXML2NodeAdapter(tinyxml2::XMLElement* element, CTinyXML2NodeAdapter* parent);
    static CTinyXML2NodeAdapter* AdoptDocument(std::unique_ptr<tinyxml2::XMLDocument> document);

    CTinyXML2NodeAdapter* AdapterFor(tinyxml2::XMLElement* childElement);
    tinyxml2::XMLText* FirstText();
    tinyxml2::XMLText* FirstTextOrNew();
    const char* FindAttribute(const char* name);
    const tinyxml2::XMLAttribute* AttributeAt(unsigned index);
    void StoreAttribute(const char* name, const char* value);

    tinyxml2::XMLElement* m_element;
    CTinyXML2NodeAdapter* m_parent;
    std::vector<CTinyXML2NodeAdapter*> m_children;  // owned; only elements reached so far
    std::string m_text2;
    std::unique_ptr<tinyxml2::XMLDocument> m_document;  // held by the root only
};

}  // namespace Pellis
}  // namespace Lumora
