/*
 * Arithmetic on runs of banks whose first and last bank both belong to the run. The tests that
 * compare two ranges first match the area ids by their low eight bits, so ids 2 and 258 name the
 * same area. Kind, bank offset and slots per bank take no part in these tests.
 */
#include "platform/RMBankRange.h"

#include <algorithm>
#include <climits>

CRMBankRange::CRMBankRange(int area, int kind, int first, int last, int offset, int positions)
{
    Init(area, kind, first, last, offset, positions);
}

void CRMBankRange::Init(int area, int kindValue, int first, int last, int offset, int positions)
{
    m_areaId = area;
    m_kind = kindValue;
    m_firstBank = first;
    m_lastBank = last;
    m_bankOffset = offset;
    m_slotsPerBank = positions;
}

int CRMBankRange::GetBankCount() const
{
    // Worked out in 64 bits: the extremes of the 32-bit range would overflow.
    const int64_t count = int64_t(m_lastBank) - m_firstBank + 1;
    // Banks 0 to 127 give 128; the full span INT_MIN to INT_MAX gives 4294967296 and comes back as
    // INT_MAX.
    return int(std::clamp<int64_t>(count, INT_MIN, INT_MAX));
}

int CRMBankRange::GetHeldBankCount() const { return std::max(GetBankCount(), 0); }

bool CRMBankRange::HoldsBank(int64_t bank) const
{
    return m_firstBank <= bank && bank <= m_lastBank;
}

bool CRMBankRange::SameArea(const CRMBankRange& other) const
{
    return uint8_t(m_areaId) == uint8_t(other.m_areaId);
}

bool CRMBankRange::Equals(const CRMBankRange& other) const
{
    return SameArea(other) && m_firstBank == other.m_firstBank && m_lastBank == other.m_lastBank;
}

bool CRMBankRange::StartsWithin(const CRMBankRange& other) const
{
    return SameArea(other) && other.m_firstBank >= m_firstBank;
}

bool CRMBankRange::Overlaps(const CRMBankRange& other) const
{
    // Without the count tests, the inverted range 5 to 3 would pass both bounds against 0 to 10.
    return SameArea(other) && GetHeldBankCount() > 0 && other.GetHeldBankCount() > 0 &&
           other.m_lastBank >= m_firstBank && m_lastBank >= other.m_firstBank;
}
