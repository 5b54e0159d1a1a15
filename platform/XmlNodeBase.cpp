/*
 * Keeps an XML element tree in memory in which each node owns its children and borrows a pointer
 * to its parent. AddChild creates and links a child; the destructor and Unlink together keep the
 * parent's list and the child's pointer in step when a node goes away. Attributes stay in the
 * order they were first added and are found by linear search, and the typed getters pass the text
 * found to the shared attribute readers. WriteXml walks the tree recursively, with all nodes
 * appending to one string.
 */
#include "platform/XmlNodeBase.h"

#include "platform/XmlAttributeValue.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace Lumora {
namespace Pellis {

namespace {

// Building a std::string from a null pointer is undefined, so null becomes empty text here.
std::string TextOf(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// The classic locale keeps 1234567 free of grouping marks and the decimal point a dot. Doubles get
// the stream's default six significant digits, so 3.14159265 is stored as "3.14159".
template <typename T>
std::string FormatNumber(T value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// Goes through the source once, character by character, so the ampersands it inserts are not
// escaped again.
void AppendEscaped(std::string& out, const std::string& value)
{
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
}

}  // namespace

// Only records the parent; entering the child in the parent's list is up to AddChild. A new node
// is not valid until SetValid says so.
CXMLNodeBase::CXMLNodeBase(CXMLNodeBase* parent, const char* name)
    : m_parent(parent), m_name(TextOf(name)), m_valid(false)
{}

CXMLRootNodeBase::CXMLRootNodeBase(const char* rootName) : CXMLNodeBase(nullptr, rootName) {}

// The loop ends only because each deleted child calls Unlink on this node and so shortens the
// list.
CXMLNodeBase::~CXMLNodeBase()
{
    // Each child takes itself out of this node while it is destroyed.
    while (!m_children.empty()) delete m_children.back();
    // Lets a child be deleted directly as well, without leaving a stale pointer in its parent's
    // list.
    if (m_parent != nullptr) m_parent->Unlink(this);
}

// ---- names and attributes -------------------------------------------------

void CXMLNodeBase::SetName(const char* newName)
{
    // A null name keeps the old one, unlike SetText, where null empties the text.
    if (newName != nullptr) m_name = newName;
}

// Replaces a value in place, so the attribute keeps its position and names stay unique. A null
// name is ignored.
void CXMLNodeBase::StoreAttribute(const char* attributeName, std::string value)
{
    if (attributeName == nullptr) return;
    for (auto& attribute : m_attributes) {
        if (attribute.first == attributeName) {
            attribute.second = std::move(value);
            return;
        }
    }
    m_attributes.emplace_back(attributeName, std::move(value));
}

void CXMLNodeBase::SetAttribute(const char* attributeName, bool value)
{
    // GetBool reads both words back by their first letter.
    StoreAttribute(attributeName, value ? "yes" : "no");
}

void CXMLNodeBase::SetAttribute(const char* attributeName, unsigned value)
{
    StoreAttribute(attributeName, FormatNumber(value));
}

void CXMLNodeBase::SetAttribute(const char* attributeName, int value)
{
    StoreAttribute(attributeName, FormatNumber(value));
}

// Without this overload a string literal would convert to bool in preference to std::string and be
// stored as "yes".
void CXMLNodeBase::SetAttribute(const char* attributeName, const char* value)
{
    StoreAttribute(attributeName, TextOf(value));
}

void CXMLNodeBase::SetAttribute(const char* attributeName, long value)
{
    StoreAttribute(attributeName, FormatNumber(value));
}

void CXMLNodeBase::SetAttribute(const char* attributeName, const std::string& value)
{
    StoreAttribute(attributeName, value);
}

void CXMLNodeBase::SetAttribute(const char* attributeName, double value)
{
    StoreAttribute(attributeName, FormatNumber(value));
}

// The result points into the attribute list, so use it before the attributes change. A null name
// counts as missing.
const std::string* CXMLNodeBase::FindAttribute(const char* attributeName) const
{
    if (attributeName == nullptr) return nullptr;
    for (const auto& attribute : m_attributes) {
        if (attribute.first == attributeName) return &attribute.second;
    }
    return nullptr;
}

int CXMLNodeBase::AttributeCount() { return static_cast<int>(m_attributes.size()); }

bool CXMLNodeBase::AttributeName(unsigned index, std::string& out)
{
    if (index >= m_attributes.size()) return false;
    out = m_attributes[index].first;
    return true;
}

bool CXMLNodeBase::AttributeValue(unsigned index, std::string& out)
{
    if (index >= m_attributes.size()) return false;
    out = m_attributes[index].second;
    return true;
}

bool CXMLNodeBase::GetAttribute(const char* attributeName, std::string& out,
                                const char* defaultValue)
{
    if (GetAttribute(attributeName, out)) return true;
    out = TextOf(defaultValue);
    return false;
}

bool CXMLNodeBase::GetAttribute(const char* attributeName, std::string& out)
{
    const std::string* value = FindAttribute(attributeName);
    if (value == nullptr) return false;
    out = *value;
    return true;
}

int CXMLNodeBase::GetInt(const char* attributeName, int defaultValue)
{
    const std::string* value = FindAttribute(attributeName);
    // A missing attribute is passed on as null, which gives the default just as an empty value
    // does.
    return ReadXmlInt(value != nullptr ? value->c_str() : nullptr, defaultValue);
}

bool CXMLNodeBase::GetBool(const char* attributeName, bool defaultValue)
{
    const std::string* value = FindAttribute(attributeName);
    return ReadXmlBool(value != nullptr ? value->c_str() : nullptr, defaultValue);
}

// ---- identity and state ---------------------------------------------------

void CXMLNodeBase::GetName(std::string& out) { out = m_name; }

bool CXMLNodeBase::HasName(const char* otherName)
{
    return otherName != nullptr && m_name == otherName;
}

void CXMLNodeBase::SetValid(bool newValid) { m_valid = newValid; }

bool CXMLNodeBase::IsValid() { return m_valid; }

// ---- texts ----------------------------------------------------------------

void CXMLNodeBase::SetText(const char* newText) { m_text = TextOf(newText); }

void CXMLNodeBase::AppendText(const char* moreText)
{
    if (moreText != nullptr) m_text += moreText;
}

// Answers true even when the text is empty.
bool CXMLNodeBase::GetText(std::string& out)
{
    out = m_text;
    return true;
}

void CXMLNodeBase::SetText2(const char* newText) { m_text2 = TextOf(newText); }

void CXMLNodeBase::GetText2(std::string& out) { out = m_text2; }

// ---- children -------------------------------------------------------------

Vantel::XML::IXMLNode* CXMLNodeBase::AddChild(const char* childName)
{
    if (childName == nullptr) return nullptr;
    auto* child = new CXMLNodeBase(this, childName);
    m_children.push_back(child);
    return child;
}

// The argument is only compared with the direct children, and deletion goes through the entry
// found.
void CXMLNodeBase::RemoveChild(IXMLNode* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    delete *it;  // the child unlinks itself on the way out
}

// Detaches a child without deleting it; called from the child's own destructor. The parent pointer
// is cleared before the entry that leads to the child is erased.
void CXMLNodeBase::Unlink(CXMLNodeBase* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    (*it)->m_parent = nullptr;
    m_children.erase(it);
}

// The position is searched for on each call, so it stays right after siblings are removed.
int CXMLNodeBase::IndexInParent()
{
    if (m_parent == nullptr) return 0;
    auto& siblings = m_parent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

int CXMLNodeBase::ChildCount() { return static_cast<int>(m_children.size()); }

// With several children of that name the first in document order is returned.
Vantel::XML::IXMLNode* CXMLNodeBase::Child(const char* childName)
{
    if (childName == nullptr) return nullptr;
    for (CXMLNodeBase* child : m_children) {
        if (child->m_name == childName) return child;
    }
    return nullptr;
}

Vantel::XML::IXMLNode* CXMLNodeBase::Child(unsigned index)
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

int CXMLNodeBase::Children(const char* childName, std::vector<IXMLNode*>& out)
{
    out.clear();
    if (childName == nullptr) return 0;
    for (CXMLNodeBase* child : m_children) {
        if (child->m_name == childName) out.push_back(child);
    }
    return static_cast<int>(out.size());
}

Vantel::XML::IXMLNode* CXMLNodeBase::Parent() { return m_parent; }

// ---- writer ---------------------------------------------------------------

void CXMLNodeBase::WriteXml(std::string& out, int depth)
{
    // A call with depth 0 starts a fresh text; children are written with depth + 1 and therefore
    // append to it.
    if (depth == 0) out.clear();
    // Two blanks per level, so depth 2 gives four. A negative depth counts as 0 here, as it would
    // otherwise turn into a huge unsigned length.
    const std::string indent(static_cast<size_t>(std::max(depth, 0)) * 2, ' ');
    out += indent;
    out += '<';
    out += m_name;
    for (const auto& attribute : m_attributes) {
        out += ' ';
        out += attribute.first;
        out += "='";
        // Values stand in single quotes, so an apostrophe within one has to be escaped.
        AppendEscaped(out, attribute.second);
        out += '\'';
    }
    // An element without children still gets its opening and closing tags on separate lines.
    out += ">\n";
    for (CXMLNodeBase* child : m_children) child->WriteXml(out, depth + 1);
    out += indent;
    out += "</";
    out += m_name;
    out += ">\n";
}

}  // namespace Pellis
}  // namespace Lumora
