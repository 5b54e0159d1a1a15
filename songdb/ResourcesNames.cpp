#include "songdb/ResourcesNames.h"

#include <algorithm>
#include <cstdio>

#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductsDB.h"

namespace Lumora {
namespace Ordivo {

CResourcesNames::CResourcesNames(EResourceKind kind) : kind(kind), placeholder(L"---") {}

CResourcesNames::~CResourcesNames() = default;

void CResourcesNames::SetBankCount(unsigned n)
{
    Clear();
    if (n > kMaxBanks) n = kMaxBanks;
    bankNames.resize(n);
    positions.resize(n);
}

void CResourcesNames::InitBanks(unsigned first, unsigned last, const std::wstring& baseName,
                                unsigned positionCount)
{
    if (positionCount > kMaxPositions) positionCount = kMaxPositions;
    for (uint64_t b = first; b <= last && b < bankNames.size(); ++b) {
        std::wstring& bankName = bankNames[b];
        bankName.clear();
        if (!baseName.empty()) {
            wchar_t number[16];
            std::swprintf(number, sizeof number / sizeof number[0], L"%02llu",
                          static_cast<unsigned long long>(b - first + 1));
            bankName = baseName + number;
        }
        positions[b].assign(positionCount, placeholder);
    }
}

void CResourcesNames::Clear()
{
    bankNames.clear();
    positions.clear();
}

void CResourcesNames::ResetNames()
{
    for (std::vector<std::wstring>& bank : positions) {
        for (std::wstring& name : bank) name = placeholder;
    }
}

unsigned CResourcesNames::GetCount() const { return static_cast<unsigned>(bankNames.size()); }

unsigned CResourcesNames::GetBankSize(unsigned bank) const
{
    return bank < positions.size() ? static_cast<unsigned>(positions[bank].size()) : 0;
}

std::wstring& CResourcesNames::GetNameAt(unsigned bank)
{
    if (bank < bankNames.size()) return bankNames[bank];
    // A caller that wrote into the empty text by mistake must not change
    // what later lookups outside the table answer.
    emptyText.clear();
    return emptyText;
}

std::wstring& CResourcesNames::GetName(unsigned bank, unsigned position)
{
    if (bank < positions.size() && position < positions[bank].size())
        return positions[bank][position];
    emptyText.clear();
    return emptyText;
}

namespace {

// What a read-only lookup outside the table answers; nobody can write to it.
const std::wstring& EmptyName()
{
    static const std::wstring empty;
    return empty;
}

}  // namespace

const std::wstring& CResourcesNames::GetNameAt(unsigned bank) const
{
    return bank < bankNames.size() ? bankNames[bank] : EmptyName();
}

const std::wstring& CResourcesNames::GetName(unsigned bank, unsigned position) const
{
    if (bank < positions.size() && position < positions[bank].size())
        return positions[bank][position];
    return EmptyName();
}

int CResourcesNames::TakeHeaderNames(const std::vector<CResourceHeader>& headers, int bankOffset)
{
    int taken = 0;
    for (const CResourceHeader& header : headers) {
        if (header.key.kind != kind) continue;
        // Bank numbers are 8-bit: the offset wraps around.
        const unsigned bank = static_cast<unsigned>((int64_t(header.key.bank) + bankOffset) & 0xFF);
        if (bank >= GetCount() || header.key.position >= GetBankSize(bank)) continue;
        std::wstring name;
        (void)header.GetNameW(name);  // not UTF-8: what came before the fault
        positions[bank][header.key.position] = name;
        ++taken;
    }
    return taken;
}

namespace {

std::vector<CResourceHeader> IndexHeaders(const ChunkedFileReader& reader)
{
    std::vector<CResourceHeader> headers;
    headers.reserve(reader.GetIndexCount());
    for (uint32_t n = 0; n < reader.GetIndexCount(); ++n)
        headers.push_back(*reader.GetIndexEntry(n));
    return headers;
}

}  // namespace

int CResourcesNames::LoadFromFile(const std::wstring& path, int bankOffset)
{
    ChunkedFileReader reader;
    return reader.Open(path) ? TakeHeaderNames(IndexHeaders(reader), bankOffset) : 0;
}

int CResourcesNames::LoadFromBuffer(const uint8_t* bytes, uint32_t size, int bankOffset)
{
    ChunkedFileReader reader;
    return reader.Open(bytes, size) ? TakeHeaderNames(IndexHeaders(reader), bankOffset) : 0;
}

namespace {

// Lays a table out over one kind of range of the version's banks: the table
// gets maxBank + 1 banks, each bank's range is named after the bank and
// filled with placeholders, and the bank names the product database gives
// replace the generated ones.
template <typename RangeOf, typename BankNameOf>
void FillFromVersion(CResourcesNames& table, const CProductVersion* version, int maxBank,
                     RangeOf rangeOf, BankNameOf bankNameOf)
{
    if (version == nullptr || maxBank < 0) {
        table.Clear();
        return;
    }
    table.SetBankCount(static_cast<unsigned>(maxBank) + 1);
    for (unsigned i = 0; i < version->GetBankCount(); ++i) {
        const CBank* bank = version->GetBank(i);
        const SBankRange range = rangeOf(*bank);
        if (range.first < 0 || range.last < 0 || range.lastPosition < 0) continue;
        table.InitBanks(static_cast<unsigned>(range.first), static_cast<unsigned>(range.last),
                        bank->GetName(), static_cast<unsigned>(range.lastPosition) + 1);
        // Banks beyond the table take no name: the walk stops at its end.
        const int64_t last = std::min<int64_t>(range.last, int64_t(table.GetCount()) - 1);
        for (int64_t j = range.first; j <= last; ++j) {
            // The bank's own table counts from the range's first bank.
            const std::wstring& name = bankNameOf(*bank, static_cast<int>(j - range.first));
            if (!name.empty()) table.GetNameAt(static_cast<unsigned>(j)) = name;
        }
    }
}

}  // namespace

CStylesNames::CStylesNames() : CResourcesNames(kKindStyle) {}

void CStylesNames::Fill(const CProductVersion* version)
{
    FillFromVersion(
        *this, version, version != nullptr ? version->GetMaxStylesBank() : -1,
        [](const CBank& bank) {
            SBankRange range;
            range.first = bank.GetStylesBankFrom();
            range.last = bank.GetStylesBankTo();
            range.lastPosition = bank.GetStylesLastPosition();
            return range;
        },
        [](const CBank& bank, int j) -> const std::wstring& { return bank.GetStyleBankName(j); });
}

CVPPresetsNames::CVPPresetsNames() : CResourcesNames(kKindVPPreset) {}

void CVPPresetsNames::Fill(const CProductVersion* version)
{
    FillFromVersion(
        *this, version, version != nullptr ? version->GetMaxVPPresetsBank() : -1,
        [](const CBank& bank) { return bank.GetVocalProc().range; },
        [](const CBank& bank, int j) -> const std::wstring& {
            return bank.GetVPPresetBankName(j);
        });
}

}  // namespace Ordivo
}  // namespace Lumora
