/*
 * Maps bank numbers to running indices and back within an area, and answers the resource manager's
 * queries about areas. A CRMArea keeps its ranges ordered by first bank, and CRMBankIterator walks
 * their banks as one sequence, skipping ranges that hold none. CRMApi manages the single
 * CRMApiImplWin32, which passes area queries on to m_configProvider and gives fixed answers when
 * there is none. The default names and roots are constants that need no provider.
 */
#include "platform/RMApi.h"

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------
// CRMBankIterator

CRMBankIterator::CRMBankIterator(const std::vector<CRMBankRange>* rangeVector, int index,
                                 int bankOffset)
    : m_ranges(rangeVector), m_rangeIndex(index), m_offset(bankOffset)
{}

// The index is not checked, so callers make sure first that it names a range.
int CRMBankIterator::CountOf(int index) const
{
    return (*m_ranges)[size_t(index)].GetHeldBankCount();
}

void CRMBankIterator::SkipEmptyRanges()
{
    while (!IsAtEnd() && CountOf(m_rangeIndex) == 0) ++m_rangeIndex;
}

// A null vector counts as the end, so an iterator without ranges can be stepped and read without
// being dereferenced.
bool CRMBankIterator::IsAtEnd() const
{
    return !m_ranges || m_rangeIndex < 0 || size_t(m_rangeIndex) >= m_ranges->size();
}

// Keeps the iterator on a bank that exists or exactly at the end with offset 0, the position
// EndBanks describes. A loop that compares the two therefore stops.
CRMBankIterator& CRMBankIterator::Next()
{
    if (IsAtEnd()) return *this;
    ++m_offset;
    if (m_offset >= CountOf(m_rangeIndex)) {
        m_offset = 0;
        ++m_rangeIndex;
        SkipEmptyRanges();
    }
    return *this;
}

CRMBankIterator CRMBankIterator::operator++(int)
{
    CRMBankIterator before = *this;
    Next();
    return before;
}

// Works from the end position too, where the search starts at the last range. On the first bank
// there is no earlier range to move to, and the iterator stays where it is.
CRMBankIterator& CRMBankIterator::Prev()
{
    if (!m_ranges || m_rangeIndex < 0) return *this;
    if (m_offset > 0 && !IsAtEnd()) {
        --m_offset;
        return *this;
    }
    // The last bank of the nearest earlier range that holds one.
    const int last = int(std::min<size_t>(size_t(m_rangeIndex), m_ranges->size()));
    for (int i = last - 1; i >= 0; --i) {
        const int count = CountOf(i);
        if (count > 0) {
            m_rangeIndex = i;
            m_offset = count - 1;
            return *this;
        }
    }
    return *this;
}

CRMBankIterator CRMBankIterator::operator--(int)
{
    CRMBankIterator before = *this;
    Prev();
    return before;
}

// Carries the remaining distance across whole ranges instead of stepping bank by bank. With ranges
// of 2, 0 and 3 banks, advancing by 2 from offset 1 of the first gives rest 3, then 1 after the
// first range and still 1 after the empty one, so it stops at offset 1 of the third. Zero and
// negative distances do nothing.
CRMBankIterator& CRMBankIterator::Advance(int n)
{
    if (IsAtEnd() || n <= 0) return *this;
    int64_t rest = int64_t(m_offset) + n;
    while (!IsAtEnd() && rest >= CountOf(m_rangeIndex)) {
        rest -= CountOf(m_rangeIndex);
        ++m_rangeIndex;
    }
    m_offset = IsAtEnd() ? 0 : int(rest);
    return *this;
}

// Compares positions, not the vectors, so both iterators should belong to the same area.
bool CRMBankIterator::NotEqual(const CRMBankIterator& other) const
{
    return m_rangeIndex != other.m_rangeIndex || m_offset != other.m_offset;
}

bool CRMBankIterator::operator<(const CRMBankIterator& other) const
{
    if (m_rangeIndex != other.m_rangeIndex) return m_rangeIndex < other.m_rangeIndex;
    return m_offset < other.m_offset;
}

uint8_t CRMBankIterator::GetBank() const
{
    if (IsAtEnd()) return 0xFF;
    return uint8_t((*m_ranges)[size_t(m_rangeIndex)].GetFirstBank() + m_offset);
}

// Counts the banks in front of this one, so the result is the index that CRMArea::IndexToBank
// turns back into the bank.
int CRMBankIterator::GetIndex() const
{
    if (IsAtEnd()) return -1;
    int64_t index = m_offset;
    for (int i = 0; i < m_rangeIndex; ++i) index += CountOf(i);
    return int(std::min<int64_t>(index, INT_MAX));
}

// ---------------------------------------------------------------------------
// CRMArea

CRMArea::CRMArea(int areaId, const char* areaName, const char* areaRoot)
    : m_id(areaId), m_name(areaName ? areaName : ""), m_root(areaRoot ? areaRoot : "")
{}

// Inserts before the first range that does not start lower, which keeps the list ordered.
// m_slotsPerBank changes when a range goes to the end, so it belongs to the range with the highest
// first bank: after ranges starting at 0 and 20, one starting at 10 leaves it alone. An insertion
// shifts the range indices held by existing iterators.
bool CRMArea::AddRange(const CRMBankRange& range)
{
    CRMBankRange added = range;
    added.SetAreaId(m_id);
    for (const CRMBankRange& present : m_ranges) {
        if (present.Equals(added) || present.Overlaps(added)) return false;
    }
    const auto before = std::find_if(m_ranges.begin(), m_ranges.end(), [&](const CRMBankRange& r) {
        return r.GetFirstBank() >= added.GetFirstBank();
    });
    if (before != m_ranges.end()) {
        m_ranges.insert(before, added);
        return true;
    }
    m_ranges.push_back(added);
    m_slotsPerBank = added.GetSlotsPerBank();
    return true;
}

void CRMArea::ClearRanges()
{
    m_ranges.clear();
    m_slotsPerBank = 0;
}

// Replaces each '@' in the name by the root: the name "@/A" with the root "R" gives "R/A". Former
// contents of out are dropped.
void CRMArea::ExpandName(std::string& out) const
{
    out.clear();
    for (char c : m_name) {
        if (c == '@')
            out += m_root;
        else
            out += c;
    }
}

unsigned CRMArea::GetBankCount() const
{
    uint64_t count = 0;
    for (const CRMBankRange& range : m_ranges) count += uint64_t(range.GetHeldBankCount());
    // The sum is formed in 64 bits and capped, so it cannot wrap round to a small count.
    return unsigned(std::min<uint64_t>(count, UINT_MAX));
}

// Adds up the banks of the earlier ranges. If the first range holds 12 banks and the next starts
// at 20, bank 21 gives 12 + 21 - 20 = 13. Gaps between ranges therefore use no indices.
int CRMArea::BankToIndex(unsigned bank) const
{
    int64_t sum = 0;
    for (const CRMBankRange& range : m_ranges) {
        if (range.HoldsBank(bank))
            return int(std::min<int64_t>(sum + bank - range.GetFirstBank(), INT_MAX));
        sum += range.GetHeldBankCount();
    }
    return -1;
}

bool CRMArea::HasBank(int bank) const { return BankToIndex(unsigned(bank)) >= 0; }

// Reverses BankToIndex: with the same ranges, index 13 leaves 1 after the first 12 banks and gives
// 20 + 1 = 21. An index out of range gives 0xFF, the value GetBank answers at the end.
int CRMArea::IndexToBank(int index) const
{
    if (index < 0 || unsigned(index) >= GetBankCount()) return 0xFF;
    CRMBankIterator it = BeginBanks();
    it.Advance(index);
    return it.GetBank();
}

// Leading empty ranges are skipped so that the first position is a real bank. Without any bank it
// equals EndBanks.
CRMBankIterator CRMArea::BeginBanks() const
{
    CRMBankIterator it(&m_ranges, 0, 0);
    it.SkipEmptyRanges();
    return it;
}

CRMBankIterator CRMArea::EndBanks() const
{
    return CRMBankIterator(&m_ranges, int(m_ranges.size()), 0);
}

// ---------------------------------------------------------------------------
// CRMApi

namespace {

using A = EServiceAnswer;

// The service's operations in slot order.
const SServiceSlotRun kRMApiSlots[] = {
    {1, A::Destructor, "~CRMApi", 0},
    {4, A::Null, "CGlobalObjectBase", 0},
    {2, A::Zero, "CApiBase", 0},
    {12, A::Zero, nullptr, 0},
    {2, A::NoEffect, nullptr, 0},
    {32, A::Zero, nullptr, 0},
    {1, A::Named, "GetLastResult", 0},
    {2, A::NoEffect, nullptr, 0},
    {1, A::MinusOne, nullptr, 0},
    {2, A::Zero, nullptr, 0},
    {2, A::MinusOne, nullptr, 0},
    {1, A::Zero, nullptr, 0},
    {1, A::EmptyText, nullptr, 0},
    {1, A::Named, "GetUnsetProgram", 0},
    {1, A::Zero, nullptr, 0},
    {1, A::Named, "GetInvalidIndex", 0},
    {1, A::Named, "GetDefaultBank", 0},
    {1, A::Named, "GetCurrentInstrument", 0},
    {1, A::Named, "FindAreaIndexByBank", 0},
    {1, A::Named, "FindAreaIndexByName", 0},
    {1, A::Named, "GetDefaultAreaName", 0},
    {1, A::Named, "GetDefaultAreaRoot/wide", 0},
    {1, A::Named, "GetDefaultAreaRoot/8-bit", 0},
    {2, A::NoEffect, nullptr, 0},
    {3, A::Zero, nullptr, 0},
    {2, A::MinusOne, nullptr, 0},
    {1, A::Named, "GetAreaBankOffset", 0},
    {2, A::Zero, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::EmptyText, nullptr, 0},
    {1, A::MinusOne, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::EmptyText, nullptr, 0},
    {3, A::Zero, nullptr, 0},
    {6, A::False, nullptr, 0},
    {2, A::MinusOne, nullptr, 0},
    {1, A::Named, "MapCommonBank", 0},
    {5, A::Zero, nullptr, 0},
    {1, A::False, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::Zero, nullptr, 0},
    {1, A::False, nullptr, 0},
    {2, A::NoEffect, nullptr, 0},
    {3, A::Zero, nullptr, 0},
    {1, A::MinusOne, nullptr, 0},
    {1, A::Two, nullptr, 0},
    {1, A::Named, "GetAreaName", 0},
    {1, A::MinusOne, nullptr, 0},
    {1, A::Named, "FindAreaByName", 0},
    {1, A::Named, "GetArea", 0},
};

const char kDefaultStyleAreaName[] = "Factory";
const wchar_t kDefaultStyleAreaRoot[] = L"C:\\STARTUP\\ALL\\STYLE";
const char kDefaultStyleAreaRoot8[] = "C:\\STARTUP\\ALL\\STYLE";

// The one case for which the default name and roots exist. For others the getters below leave the
// caller's string untouched.
bool IsDefaultStyleArea(uint8_t kind, int flag) { return kind == 2 && flag == 0; }

}  // namespace

namespace {
using Instance = TServiceInstance<CRMApiImplWin32>;
}  // namespace

CRMApiImplWin32* CRMApi::GetInstance() { return Instance::Get(); }

bool CRMApi::HasInstance() { return Instance::Exists(); }

void CRMApi::CreateInstance() { Instance::Create(); }

void CRMApi::DestroyInstance() { Instance::Destroy(); }

bool CRMApi::RegisterStartup()
{
    return RegisterStartupStep(EStartupStep::ResourceManager, &CreateInstance, &DestroyInstance);
}

const CServiceSlotTable& CRMApi::GetSlotTable()
{
    // Built on the first call. The number of runs comes from the array itself, so an added run
    // needs no second change, but it shifts the slots of the runs behind it.
    static const CServiceSlotTable table(kRMApiSlots, sizeof(kRMApiSlots) / sizeof(kRMApiSlots[0]));
    return table;
}

// ---------------------------------------------------------------------------
// CRMApiImplWin32

CRMApiImplWin32::CRMApiImplWin32()
    : m_defaultStyleArea(2, kDefaultStyleAreaName, "SYSTEM_ROOT"), m_result(16)
{
    (void)m_defaultStyleArea.AddRange({2, 0, 0, 12, 0, 48});  // the first range of an empty area
}

SServiceResult CRMApiImplWin32::CallOperation(unsigned slot) { return GetSlotTable().Answer(slot); }

// Without a provider there is no area at all: index 0 would name one.
int CRMApiImplWin32::FindAreaIndexByBank(uint8_t kind, int bank)
{
    return m_configProvider ? m_configProvider->FindAreaIndexByBank(kind, bank) : GetInvalidIndex();
}

int CRMApiImplWin32::FindAreaIndexByName(uint8_t kind, const char* name)
{
    return m_configProvider ? m_configProvider->FindAreaIndexByName(kind, name) : GetInvalidIndex();
}

bool CRMApiImplWin32::GetDefaultAreaName(uint8_t kind, int flag, std::string& out)
{
    // The result tells the caller whether out was filled; the two GetDefaultAreaRoot overloads
    // give no such sign.
    if (!IsDefaultStyleArea(kind, flag)) return false;
    out = kDefaultStyleAreaName;
    return true;
}

void CRMApiImplWin32::GetDefaultAreaRoot(uint8_t kind, int flag, std::wstring& out)
{
    if (IsDefaultStyleArea(kind, flag)) out = kDefaultStyleAreaRoot;
}

void CRMApiImplWin32::GetDefaultAreaRoot(uint8_t kind, int flag, std::string& out)
{
    if (IsDefaultStyleArea(kind, flag)) out = kDefaultStyleAreaRoot8;
}

int CRMApiImplWin32::GetAreaBankOffset(uint8_t kind, unsigned index)
{
    // Without a provider the answer is -1, since 0 could be a real offset. MapCommonBank does the
    // same.
    return m_configProvider ? m_configProvider->GetAreaBankOffset(kind, index) : -1;
}

int CRMApiImplWin32::MapCommonBank(uint8_t kind, int bank)
{
    return m_configProvider ? m_configProvider->MapCommonBank(kind, bank) : -1;
}

bool CRMApiImplWin32::GetAreaName(uint8_t kind, unsigned index, std::string& out)
{
    // Without a provider out keeps its former contents, so the result has to be checked before the
    // name is used.
    return m_configProvider ? m_configProvider->GetAreaName(kind, index, out) : false;
}

const CRMArea* CRMApiImplWin32::FindAreaByName(uint8_t kind, const char* name)
{
    return m_configProvider ? m_configProvider->FindAreaByName(kind, name) : nullptr;
}

const CRMArea* CRMApiImplWin32::GetArea(uint8_t kind, unsigned index)
{
    return m_configProvider ? m_configProvider->GetArea(kind, index) : nullptr;
}
