#include "platform/RMApi.h"

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------
// CRMBankIterator

CRMBankIterator::CRMBankIterator(const std::vector<CRMBankRange>* rangeVector, int index,
                                 int bankOffset)
    : ranges(rangeVector), rangeIndex(index), offset(bankOffset)
{
}

int CRMBankIterator::CountOf(int index) const
{
    return (*ranges)[size_t(index)].GetHeldBankCount();
}

void CRMBankIterator::SkipEmptyRanges()
{
    while (!IsAtEnd() && CountOf(rangeIndex) == 0)
        ++rangeIndex;
}

bool CRMBankIterator::IsAtEnd() const
{
    return !ranges || rangeIndex < 0 || size_t(rangeIndex) >= ranges->size();
}

CRMBankIterator& CRMBankIterator::Next()
{
    if (IsAtEnd())
        return *this;
    ++offset;
    if (offset >= CountOf(rangeIndex)) {
        offset = 0;
        ++rangeIndex;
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

CRMBankIterator& CRMBankIterator::Prev()
{
    if (!ranges || rangeIndex < 0)
        return *this;
    if (offset > 0 && !IsAtEnd()) {
        --offset;
        return *this;
    }
    // The last bank of the nearest earlier range that holds one.
    const int last = int(std::min<size_t>(size_t(rangeIndex), ranges->size()));
    for (int i = last - 1; i >= 0; --i) {
        const int count = CountOf(i);
        if (count > 0) {
            rangeIndex = i;
            offset = count - 1;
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

CRMBankIterator& CRMBankIterator::Advance(int n)
{
    if (IsAtEnd() || n <= 0)
        return *this;
    int64_t rest = int64_t(offset) + n;
    while (!IsAtEnd() && rest >= CountOf(rangeIndex)) {
        rest -= CountOf(rangeIndex);
        ++rangeIndex;
    }
    offset = IsAtEnd() ? 0 : int(rest);
    return *this;
}

bool CRMBankIterator::NotEqual(const CRMBankIterator& other) const
{
    return rangeIndex != other.rangeIndex || offset != other.offset;
}

bool CRMBankIterator::operator<(const CRMBankIterator& other) const
{
    if (rangeIndex != other.rangeIndex)
        return rangeIndex < other.rangeIndex;
    return offset < other.offset;
}

uint8_t CRMBankIterator::GetBank() const
{
    if (IsAtEnd())
        return 0xFF;
    return uint8_t((*ranges)[size_t(rangeIndex)].GetFirstBank() + offset);
}

int CRMBankIterator::GetIndex() const
{
    if (IsAtEnd())
        return -1;
    int64_t index = offset;
    for (int i = 0; i < rangeIndex; ++i)
        index += CountOf(i);
    return int(std::min<int64_t>(index, INT_MAX));
}

// ---------------------------------------------------------------------------
// CRMArea

CRMArea::CRMArea(int areaId, const char* areaName, const char* areaRoot)
    : id(areaId), name(areaName ? areaName : ""), root(areaRoot ? areaRoot : "")
{
}

bool CRMArea::AddRange(const CRMBankRange& range)
{
    CRMBankRange added = range;
    added.SetAreaId(id);
    for (const CRMBankRange& present : ranges) {
        if (present.Equals(added))
            return false;
    }
    const auto before = std::find_if(ranges.begin(), ranges.end(), [&](const CRMBankRange& r) {
        return r.GetFirstBank() >= added.GetFirstBank();
    });
    if (before != ranges.end()) {
        ranges.insert(before, added);
        return true;
    }
    ranges.push_back(added);
    slotsPerBank = added.GetSlotsPerBank();
    return true;
}

void CRMArea::ClearRanges()
{
    ranges.clear();
    slotsPerBank = 0;
}

void CRMArea::ExpandName(std::string& out) const
{
    out.clear();
    for (char c : name) {
        if (c == '@')
            out += root;
        else
            out += c;
    }
}

unsigned CRMArea::GetBankCount() const
{
    uint64_t count = 0;
    for (const CRMBankRange& range : ranges)
        count += uint64_t(range.GetHeldBankCount());
    return unsigned(std::min<uint64_t>(count, UINT_MAX));
}

int CRMArea::BankToIndex(unsigned bank) const
{
    int64_t sum = 0;
    for (const CRMBankRange& range : ranges) {
        if (range.HoldsBank(bank))
            return int(std::min<int64_t>(sum + bank - range.GetFirstBank(), INT_MAX));
        sum += range.GetHeldBankCount();
    }
    return -1;
}

bool CRMArea::HasBank(int bank) const
{
    return BankToIndex(unsigned(bank)) >= 0;
}

int CRMArea::IndexToBank(int index) const
{
    if (index < 0 || unsigned(index) >= GetBankCount())
        return 0xFF;
    CRMBankIterator it = BeginBanks();
    it.Advance(index);
    return it.GetBank();
}

CRMBankIterator CRMArea::BeginBanks() const
{
    CRMBankIterator it(&ranges, 0, 0);
    it.SkipEmptyRanges();
    return it;
}

CRMBankIterator CRMArea::EndBanks() const
{
    return CRMBankIterator(&ranges, int(ranges.size()), 0);
}
