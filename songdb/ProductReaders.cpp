#include "songdb/ProductReaders.h"

#include <locale>
#include <sstream>

#include "platform/Unicode.h"

namespace Lumora {
namespace Ordivo {

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

// Reads a decimal number from the start of the text the way a stream
// extraction does; a text without a number gives 0.
int ReadDecimal(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    int value = 0;
    stream >> value;
    return value;
}

}  // namespace

void CXMLAttrReader::GetText(const char* name, std::wstring& out) const
{
    GetTextOr(name, out, std::wstring());
}

void CXMLAttrReader::GetTextOr(const char* name, std::wstring& out,
                               const std::wstring& defaultValue) const
{
    std::string value;
    if (node == nullptr || !node->GetAttribute(name, value)) {
        out = defaultValue;
        return;
    }
    out.clear();
    // A value that is not valid UTF-8 keeps what came before its first bad sequence.
    (void)Utf8ToWide(reinterpret_cast<const uint8_t*>(value.data()),
                     static_cast<uint32_t>(value.size()), out);
}

CRangeList::CRangeList(const std::string& text, const std::string& pairSeparators,
                       const std::string& listSeparators)
    : pairSeparators(pairSeparators), listSeparators(listSeparators)
{
    for (const std::string& item : Split(text, listSeparators)) {
        std::vector<std::string> parts = Split(item, pairSeparators);
        if (parts.size() >= 2) pairs.emplace_back(ReadDecimal(parts[0]), ReadDecimal(parts[1]));
    }
}

bool CRangeList::GetPair(unsigned i, int& first, int& second) const
{
    if (i >= pairs.size()) return false;
    first = pairs[i].first;
    second = pairs[i].second;
    return true;
}

}  // namespace Ordivo
}  // namespace Lumora
