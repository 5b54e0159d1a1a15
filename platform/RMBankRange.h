// One run of consecutive banks of a resource-manager memory area.
#pragma once

#include <cstdint>

// Six 32-bit fields in this order: area id, resource kind, first bank, last
// bank, bank offset (added to a bank of the common numbering to obtain the
// area's own bank number) and slots (positions) per bank. The kind is only
// carried; callers pass -1 or 0. Area ids compare as 8-bit values.
class CRMBankRange {
public:
    // An empty range: area 0, kind -1, banks 0 to -1, offset 0, no slots.
    CRMBankRange() = default;
    CRMBankRange(int area, int kind, int first, int last, int offset, int positions);

    void Init(int area, int kind, int first, int last, int offset, int positions);

    int GetAreaId() const { return m_areaId; }
    void SetAreaId(int area) { m_areaId = area; }
    int GetKind() const { return m_kind; }
    int GetFirstBank() const { return m_firstBank; }
    int GetLastBank() const { return m_lastBank; }
    int GetBankOffset() const { return m_bankOffset; }
    int GetSlotsPerBank() const { return m_slotsPerBank; }

    // last - first + 1; negative when the last bank lies before the first
    // (such a range holds no bank).
    int GetBankCount() const;
    // The bank count, 0 for a range that holds no bank.
    int GetHeldBankCount() const;
    // first <= bank <= last.
    bool HoldsBank(int64_t bank) const;

    // Same area, first and last bank.
    bool Equals(const CRMBankRange& other) const;
    // Same area and the other range's first bank not below this one's: this
    // range orders before (or with) the other one.
    bool StartsWithin(const CRMBankRange& other) const;
    // Same area and the two bank spans share at least one bank (a range that
    // holds no bank shares none).
    bool Overlaps(const CRMBankRange& other) const;

    bool operator==(const CRMBankRange& other) const { return Equals(other); }
    bool operator!=(const CRMBankRange& other) const { return !Equals(other); }

private:
    bool SameArea(const CRMBankRange& other) const;

    int32_t m_areaId = 0;
    int32_t m_kind = -1;
    int32_t m_firstBank = 0;
    int32_t m_lastBank = -1;
    int32_t m_bankOffset = 0;
    int32_t m_slotsPerBank = 0;
};
