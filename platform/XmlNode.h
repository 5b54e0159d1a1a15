// XML node interface: one element of an XML document seen as a tree of nodes.
//
// Names, attribute values and texts are 8-bit strings passed through
// unchanged (the documents this program reads are UTF-8). Child nodes
// returned by the accessors belong to the tree; only a root is deleted by
// whoever created it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Lumora {
namespace Vantel {
namespace XML {

class IXMLNode {
public:
    virtual ~IXMLNode() {}

    virtual void SetName(const char* name) = 0;

    // Attribute setters: the attribute of that name is replaced, or added
    // when missing. Booleans are stored as "yes" or "no".
    virtual void SetAttribute(const char* name, bool value) = 0;
    virtual void SetAttribute(const char* name, unsigned value) = 0;
    virtual void SetAttribute(const char* name, int value) = 0;
    virtual void SetAttribute(const char* name, const char* value) = 0;
    virtual void SetAttribute(const char* name, long value) = 0;
    virtual void SetAttribute(const char* name, const std::string& value) = 0;
    virtual void SetAttribute(const char* name, double value) = 0;

    virtual void SetValid(bool valid) = 0;
    virtual void SetText(const char* text) = 0;
    virtual void SetText2(const char* text) = 0;
    virtual void AppendText(const char* text) = 0;

    // Appends a new child element; the result belongs to this node.
    [[nodiscard]] virtual IXMLNode* AddChild(const char* name) = 0;
    // Destroys a child of this node together with everything below it: the
    // child pointer and every node obtained below it are invalid afterwards,
    // and nothing is handed back to the caller. A node that is not a child of
    // this one (null, this node, a grandchild, a node of another tree) is
    // left alone.
    virtual void RemoveChild(IXMLNode* child) = 0;
    // Position among the parent's child elements; 0 for a root, -1 when the
    // parent does not know this node.
    virtual int IndexInParent() = 0;

    virtual void GetName(std::string& out) = 0;
    virtual bool HasName(const char* name) = 0;
    virtual bool IsValid() = 0;

    virtual int AttributeCount() = 0;
    [[nodiscard]] virtual bool AttributeName(unsigned index, std::string& out) = 0;
    // Found: out = value, true. Missing: out = defaultValue, false.
    [[nodiscard]] virtual bool GetAttribute(const char* name, std::string& out,
                                            const char* defaultValue) = 0;
    // Found: out = value, true. Missing: false, out untouched.
    [[nodiscard]] virtual bool GetAttribute(const char* name, std::string& out) = 0;
    [[nodiscard]] virtual bool AttributeValue(unsigned index, std::string& out) = 0;
    virtual int GetInt(const char* name, int defaultValue) = 0;
    virtual bool GetBool(const char* name, bool defaultValue) = 0;

    [[nodiscard]] virtual bool GetText(std::string& out) = 0;
    virtual void GetText2(std::string& out) = 0;

    virtual int ChildCount() = 0;
    [[nodiscard]] virtual IXMLNode* Child(const char* name) = 0;
    [[nodiscard]] virtual IXMLNode* Child(unsigned index) = 0;
    // Empties out, then appends every child element of that name in document
    // order; returns how many there are.
    virtual int Children(const char* name, std::vector<IXMLNode*>& out) = 0;
    virtual IXMLNode* Parent() = 0;

    virtual void WriteXml(std::string& out, int depth) = 0;
};

// Receiver of the events of a streaming XML reader: the document starts,
// elements open with their attributes, text arrives, elements close.
class ISAXParser {
public:
    // Attribute (name, value) pairs of one element, in document order.
    using AttributeList = std::vector<std::pair<std::string, std::string>>;

    virtual ~ISAXParser() {}

    virtual void BeginDocument() = 0;
    // Drops whatever a half-read document left behind.
    virtual void Reset() = 0;
    virtual void StartElement(const char* name, const AttributeList& attributes) = 0;
    virtual void EndElement(const char* name) = 0;
    virtual void Characters(const char* text) = 0;
    // True when the receiver wants no further events.
    virtual bool IsStopped() = 0;
    virtual void Notify(int code, int value) = 0;
};

}  // namespace XML
}  // namespace Vantel
}  // namespace Lumora
