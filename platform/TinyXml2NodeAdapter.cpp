/*
 * Presents the elements of a tinyxml2 document as IXMLNode objects. A factory builds or parses a
 * document and hands it to AdoptDocument, which wraps the root element and gives that adapter the
 * document. From there the child lookups walk the tinyxml2 elements and pass what they find to
 * AdapterFor, which reuses or creates the adapter for that element. Names, attributes and the
 * first text are read from and written to the element directly, while the second text lives in the
 * adapter alone. Deleting the root ends every adapter below it and then the document.
 */
#include "platform/TinyXml2NodeAdapter.h"

#include "platform/XmlAttributeValue.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace Lumora {
namespace Pellis {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    }
    // The loop stops at the end of the shorter string, so the strings are equal only if both end
    // here: "ab" against "abc" compares the terminator with 'c' and fails.
    return *a == *b;
}

std::unique_ptr<tinyxml2::XMLDocument> MakeDocument(bool preserveWhitespace)
{
    // The first argument turns on entity processing, so that &amp;amp; in the source text reads as
    // a plain ampersand.
    return std::make_unique<tinyxml2::XMLDocument>(
        true, preserveWhitespace ? tinyxml2::PRESERVE_WHITESPACE : tinyxml2::COLLAPSE_WHITESPACE);
}

}  // namespace

CTinyXML2NodeAdapter::CTinyXML2NodeAdapter(tinyxml2::XMLElement* element,
                                           CTinyXML2NodeAdapter* parent)
    : m_element(element), m_parent(parent)
{}

CTinyXML2NodeAdapter::~CTinyXML2NodeAdapter()
{
    for (CTinyXML2NodeAdapter* child : m_children) {
        // With its parent cleared, the child's destructor skips the sibling removal below, which
        // would otherwise change m_children while this loop runs over it.
        child->m_parent = nullptr;
        delete child;
    }
    m_children.clear();
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        // Reached when an adapter is deleted while still attached; the parent would otherwise keep
        // a dangling pointer and delete it a second time.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // A root's document goes last, after every adapter that pointed into it.
}

CTinyXML2NodeAdapter*
CTinyXML2NodeAdapter::AdoptDocument(std::unique_ptr<tinyxml2::XMLDocument> document)
{
    tinyxml2::XMLElement* root = document->RootElement();
    // A document without an element, such as one holding only a comment, is freed here as the
    // parameter goes out of scope.
    if (root == nullptr) return nullptr;
    auto* adapter = new CTinyXML2NodeAdapter(root, nullptr);
    // Moving the unique_ptr does not move the document itself, so the root element pointer taken
    // above stays valid.
    adapter->m_document = std::move(document);
    return adapter;
}

CTinyXML2NodeAdapter* CTinyXML2NodeAdapter::NewDocument(const char* rootName,
                                                        bool preserveWhitespace)
{
    if (rootName == nullptr || *rootName == '\0') return nullptr;
    auto document = MakeDocument(preserveWhitespace);
    document->InsertEndChild(document->NewElement(rootName));
    return AdoptDocument(std::move(document));
}

CTinyXML2NodeAdapter* CTinyXML2NodeAdapter::LoadFile(const char* path, bool preserveWhitespace)
{
    if (path == nullptr || *path == '\0') return nullptr;
    auto document = MakeDocument(preserveWhitespace);
    // On a read or parse error the document is freed on return, and the caller gets null without
    // the reason.
    if (document->LoadFile(path) != tinyxml2::XML_SUCCESS) return nullptr;
    return AdoptDocument(std::move(document));
}

CTinyXML2NodeAdapter* CTinyXML2NodeAdapter::ParseText(const char* text, bool preserveWhitespace)
{
    if (text == nullptr || *text == '\0') return nullptr;
    auto document = MakeDocument(preserveWhitespace);
    if (document->Parse(text) != tinyxml2::XML_SUCCESS) return nullptr;
    return AdoptDocument(std::move(document));
}

// Keeps one adapter per element: the pointer is searched among the children reached so far before
// a new one is made. A null element passes through as null, which lets the lookups hand over a
// failed search unchecked. The search is linear in the number of children already visited.
CTinyXML2NodeAdapter* CTinyXML2NodeAdapter::AdapterFor(tinyxml2::XMLElement* childElement)
{
    if (childElement == nullptr) return nullptr;
    for (CTinyXML2NodeAdapter* child : m_children) {
        if (child->m_element == childElement) return child;
    }
    auto* child = new CTinyXML2NodeAdapter(childElement, this);
    m_children.push_back(child);
    return child;
}

// ---- names and attributes -------------------------------------------------

void CTinyXML2NodeAdapter::SetName(const char* name)
{
    if (name != nullptr) m_element->SetName(name);
}

void CTinyXML2NodeAdapter::StoreAttribute(const char* name, const char* value)
{
    // A null name is ignored, while a null value is stored as an empty string, so the attribute
    // exists afterwards.
    if (name != nullptr) m_element->SetAttribute(name, value != nullptr ? value : "");
}

void CTinyXML2NodeAdapter::SetAttribute(const char* name, bool value)
{
    StoreAttribute(name, value ? "yes" : "no");
}

void CTinyXML2NodeAdapter::SetAttribute(const char* name, unsigned value)
{
    // Room for the longest 32-bit value, 4294967295, with its terminator; the signed form below
    // needs one character more for the minus sign.
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    StoreAttribute(name, text);
}

void CTinyXML2NodeAdapter::SetAttribute(const char* name, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    StoreAttribute(name, text);
}

void CTinyXML2NodeAdapter::SetAttribute(const char* name, const char* value)
{
    StoreAttribute(name, value);
}

void CTinyXML2NodeAdapter::SetAttribute(const char* name, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    StoreAttribute(name, text);
}

void CTinyXML2NodeAdapter::SetAttribute(const char* name, const std::string& value)
{
    // The text passes on as a C string, so a value with an embedded null character is stored only
    // up to it.
    StoreAttribute(name, value.c_str());
}

void CTinyXML2NodeAdapter::SetAttribute(const char* name, double value)
{
    // The same digits as printf "%.17g", but independent of the C locale.
    char text[64];
    auto result =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 17);
    *result.ptr = '\0';
    StoreAttribute(name, text);
}

// Walks the attributes in document order and answers the first whose name matches without regard
// to ASCII case, so "Id" finds "ID". The pointer refers to text held by the document, which is why
// the public getters copy it into a string.
const char* CTinyXML2NodeAdapter::FindAttribute(const char* name)
{
    if (name == nullptr) return nullptr;
    for (const tinyxml2::XMLAttribute* a = m_element->FirstAttribute(); a != nullptr;
         a = a->Next()) {
        if (EqualsIgnoringAsciiCase(a->Name(), name)) return a->Value();
    }
    return nullptr;
}

int CTinyXML2NodeAdapter::AttributeCount()
{
    int count = 0;
    for (const tinyxml2::XMLAttribute* a = m_element->FirstAttribute(); a != nullptr; a = a->Next())
        ++count;
    return count;
}

const tinyxml2::XMLAttribute* CTinyXML2NodeAdapter::AttributeAt(unsigned index)
{
    const tinyxml2::XMLAttribute* a = m_element->FirstAttribute();
    // Index 2 takes two steps from the first attribute; an index at or past the count runs off the
    // list and gives null.
    for (; a != nullptr && index > 0; --index) a = a->Next();
    return a;
}

bool CTinyXML2NodeAdapter::AttributeName(unsigned index, std::string& out)
{
    const tinyxml2::XMLAttribute* a = AttributeAt(index);
    if (a == nullptr) return false;
    out = a->Name();
    return true;
}

bool CTinyXML2NodeAdapter::AttributeValue(unsigned index, std::string& out)
{
    const tinyxml2::XMLAttribute* a = AttributeAt(index);
    if (a == nullptr) return false;
    out = a->Value();
    return true;
}

bool CTinyXML2NodeAdapter::GetAttribute(const char* name, std::string& out,
                                        const char* defaultValue)
{
    if (GetAttribute(name, out)) return true;
    // The result false still tells a default from a stored value, even when both texts are the
    // same.
    out = defaultValue != nullptr ? defaultValue : "";
    return false;
}

bool CTinyXML2NodeAdapter::GetAttribute(const char* name, std::string& out)
{
    const char* value = FindAttribute(name);
    // out keeps its former content when the attribute is missing, unlike in the overload with a
    // default.
    if (value == nullptr) return false;
    out = value;
    return true;
}

int CTinyXML2NodeAdapter::GetInt(const char* name, int defaultValue)
{
    return ReadXmlInt(FindAttribute(name), defaultValue);
}

bool CTinyXML2NodeAdapter::GetBool(const char* name, bool defaultValue)
{
    return ReadXmlBool(FindAttribute(name), defaultValue);
}

// ---- identity and state ---------------------------------------------------

void CTinyXML2NodeAdapter::GetName(std::string& out)
{
    const char* name = m_element->Name();
    out = name != nullptr ? name : "";
}

bool CTinyXML2NodeAdapter::HasName(const char* name)
{
    const char* own = m_element->Name();
    // The comparison is exact, case included, whereas attribute names are matched without regard
    // to ASCII case.
    return name != nullptr && own != nullptr && std::strcmp(own, name) == 0;
}

void CTinyXML2NodeAdapter::SetValid(bool) {}

bool CTinyXML2NodeAdapter::IsValid() { return !m_element->GetDocument()->Error(); }

// ---- texts ----------------------------------------------------------------

tinyxml2::XMLText* CTinyXML2NodeAdapter::FirstText()
{
    for (tinyxml2::XMLNode* node = m_element->FirstChild(); node != nullptr;
         node = node->NextSibling()) {
        // ToText answers null for other node kinds, so child elements and comments are passed
        // over. Only direct children are looked at, not text inside a child element.
        if (tinyxml2::XMLText* text = node->ToText()) return text;
    }
    return nullptr;
}

tinyxml2::XMLText* CTinyXML2NodeAdapter::FirstTextOrNew()
{
    tinyxml2::XMLText* text = FirstText();
    if (text == nullptr) {
        text = m_element->GetDocument()->NewText("");
        // The new text goes behind any child elements already present.
        m_element->InsertEndChild(text);
    }
    return text;
}

void CTinyXML2NodeAdapter::SetText(const char* text)
{
    // Only the first text node changes; texts that follow a child element stay as they are.
    FirstTextOrNew()->SetValue(text != nullptr ? text : "");
}

void CTinyXML2NodeAdapter::AppendText(const char* text)
{
    tinyxml2::XMLText* node = FirstTextOrNew();
    // The present value is copied before SetValue, because that call releases the storage Value
    // points into.
    std::string joined = node->Value();
    if (text != nullptr) joined += text;
    node->SetValue(joined.c_str());
}

bool CTinyXML2NodeAdapter::GetText(std::string& out)
{
    tinyxml2::XMLText* text = FirstText();
    // False means that there is no text node; an existing but empty text gives true and an empty
    // string.
    if (text == nullptr) return false;
    out = text->Value();
    return true;
}

// Kept in the adapter and never written to the document. It is found again through later lookups,
// since they return the same adapter, and is lost when the adapter is deleted.
void CTinyXML2NodeAdapter::SetText2(const char* text) { m_text2 = text != nullptr ? text : ""; }

void CTinyXML2NodeAdapter::GetText2(std::string& out) { out = m_text2; }

// ---- children -------------------------------------------------------------

Vantel::XML::IXMLNode* CTinyXML2NodeAdapter::AddChild(const char* name)
{
    if (name == nullptr) return nullptr;
    tinyxml2::XMLElement* childElement = m_element->GetDocument()->NewElement(name);
    m_element->InsertEndChild(childElement);
    return AdapterFor(childElement);
}

void CTinyXML2NodeAdapter::RemoveChild(IXMLNode* child)
{
    // Matching is by pointer among the direct children, so null, a grandchild or a node of another
    // document changes nothing.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    CTinyXML2NodeAdapter* adapter = *it;
    m_children.erase(it);
    // The element pointer is saved first because the adapter holding it is deleted before the
    // element.
    tinyxml2::XMLElement* childElement = adapter->m_element;
    // The adapters go before the elements they stand for, so that none is
    // left pointing into deleted memory.
    adapter->m_parent = nullptr;
    delete adapter;
    m_element->DeleteChild(childElement);
}

int CTinyXML2NodeAdapter::IndexInParent()
{
    if (m_parent == nullptr) return 0;
    int index = 0;
    // Counts elements only, the same numbering that Child(index) uses: in a parent with a text, a
    // and b, element b has index 1. A root answers 0 above.
    for (tinyxml2::XMLElement* e = m_parent->m_element->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement(), ++index) {
        if (e == m_element) return index;
    }
    return -1;
}

int CTinyXML2NodeAdapter::ChildCount()
{
    int count = 0;
    for (tinyxml2::XMLElement* e = m_element->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement())
        ++count;
    return count;
}

Vantel::XML::IXMLNode* CTinyXML2NodeAdapter::Child(const char* name)
{
    if (name == nullptr) return nullptr;
    return AdapterFor(m_element->FirstChildElement(name));
}

Vantel::XML::IXMLNode* CTinyXML2NodeAdapter::Child(unsigned index)
{
    tinyxml2::XMLElement* e = m_element->FirstChildElement();
    // An index past the last element ends with null, which AdapterFor returns unchanged.
    for (; e != nullptr && index > 0; --index) e = e->NextSiblingElement();
    return AdapterFor(e);
}

int CTinyXML2NodeAdapter::Children(const char* name, std::vector<IXMLNode*>& out)
{
    // Cleared before the name check, so a null name also leaves an empty list that agrees with the
    // returned 0.
    out.clear();
    if (name == nullptr) return 0;
    for (tinyxml2::XMLElement* e = m_element->FirstChildElement(name); e != nullptr;
         e = e->NextSiblingElement(name))
        out.push_back(AdapterFor(e));
    return static_cast<int>(out.size());
}

Vantel::XML::IXMLNode* CTinyXML2NodeAdapter::Parent() { return m_parent; }

void CTinyXML2NodeAdapter::WriteXml(std::string&, int) {}

}  // namespace Pellis
}  // namespace Lumora
