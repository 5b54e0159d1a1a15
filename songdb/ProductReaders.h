// Small readers used while the product database is built from XML nodes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/XmlNode.h"

namespace Lumora {
namespace Ordivo {

// Reads the attributes of one node (not owned) as wide text; the document's
// texts are UTF-8. A null node has no attributes.
class CXMLAttrReader {
public:
    explicit CXMLAttrReader(Vantel::XML::IXMLNode* node) : node(node) {}

    // The attribute converted from UTF-8; empty when it is absent.
    void GetText(const char* name, std::wstring& out) const;
    // The attribute converted from UTF-8, or `defaultValue` when absent.
    void GetTextOr(const char* name, std::wstring& out, const std::wstring& defaultValue) const;

private:
    Vantel::XML::IXMLNode* node;
};

// Pairs of numbers read from one text such as "0~3,5~7": the text splits at
// any list separator, each item at any pair separator; empty pieces are
// dropped and an item of fewer than two pieces is skipped. Each piece is read
// as a decimal integer from its start (leading blanks skipped).
class CRangeList {
public:
    CRangeList(const std::string& text, const std::string& pairSeparators,
               const std::string& listSeparators);

    unsigned GetCount() const { return static_cast<unsigned>(pairs.size()); }
    // False when i is out of range (first and second untouched).
    [[nodiscard]] bool GetPair(unsigned i, int& first, int& second) const;

private:
    std::string pairSeparators;
    std::string listSeparators;
    std::vector<std::pair<int, int>> pairs;
};

}  // namespace Ordivo
}  // namespace Lumora
