#include "songdb/PCMRemapTable.h"

#include <climits>
#include <string>
#include <utility>

using Lumora::Vantel::XML::IXMLNode;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanks(const char*& p)
{
    while (IsBlank(*p)) ++p;
}

// A decimal integer as the C library's scanner reads "%d": leading blanks,
// an optional sign, at least one digit. Out-of-range numbers are clamped.
bool ScanInt(const char*& p, int& value)
{
    SkipBlanks(p);
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    if (*q < '0' || *q > '9') return false;
    int64_t n = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
        if (n <= int64_t(INT_MAX) + 1) n = n * 10 + (*q - '0');
    }
    if (negative) n = -n;
    value = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    p = q;
    return true;
}

// Four integers, each after the first preceded by the separator (none, or
// a comma directly after the number before) and any blanks.
bool ScanFour(const char* p, char separator, int (&numbers)[4])
{
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (separator) {
                if (*p != separator) return false;
                ++p;
            }
            SkipBlanks(p);
        }
        if (!ScanInt(p, numbers[i])) return false;
    }
    return true;
}

}  // namespace

CPCMRemapTable* CPCMRemapTable::GetInstance()
{
    static CPCMRemapTable instance;
    return &instance;
}

bool CPCMRemapTable::ParseItem(const char* text, int (&numbers)[4])
{
    if (!text) return false;
    int parsed[4];
    if (!ScanFour(text, 0, parsed) && !ScanFour(text, ',', parsed)) return false;
    for (int i = 0; i < 4; ++i) numbers[i] = parsed[i];
    return true;
}

void CPCMRemapTable::AddFromXml(IXMLNode* node)
{
    if (!node) return;
    const int32_t from = node->GetInt("from", 0);
    const int32_t to = node->GetInt("to", 0);
    if (from == 0 || to == 0) return;
    AddTable(node->Child("MS"), kMultiSample, from, to);
    AddTable(node->Child("DS"), kDrumSample, from, to);
}

void CPCMRemapTable::AddTable(IXMLNode* node, int kind, int32_t from, int32_t to)
{
    if (!node) return;
    std::vector<IXMLNode*> items;
    const int count = node->Children("ITEM", items);
    if (count <= 0) return;

    auto table = std::make_unique<STable>();
    table->kind = kind;
    table->from = from;
    table->to = to;
    table->entries.reserve(static_cast<size_t>(count));
    std::string text;
    for (IXMLNode* item : items) {
        int n[4];
        if (!item || !item->GetText(text) || !ParseItem(text.c_str(), n)) continue;
        const auto word = [](int high, int low) {
            return (static_cast<uint32_t>(high) << 24) | static_cast<uint32_t>(low);
        };
        table->entries.push_back({word(n[0], n[1]), word(n[2], n[3])});
    }
    tables.push_back(std::move(table));
}

void CPCMRemapTable::Append(CPCMRemapTable&& other)
{
    if (&other == this) return;
    for (std::unique_ptr<STable>& table : other.tables) tables.push_back(std::move(table));
    other.tables.clear();
}

int CPCMRemapTable::Find(int32_t from, int32_t to, int kind) const
{
    for (size_t i = 0; i < tables.size(); ++i) {
        const STable& t = *tables[i];
        if (t.from == from && t.to == to && t.kind == kind) return static_cast<int>(i);
    }
    return -1;
}

const CPCMRemapTable::STable* CPCMRemapTable::GetTable(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= tables.size()) return nullptr;
    return tables[static_cast<size_t>(index)].get();
}
