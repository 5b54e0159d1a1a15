// The resource-manager service: how an instrument organises its resources
// into memory areas of numbered banks, and the service object that answers
// questions about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RMBankRange.h"

// Position of one bank inside an area: a range index and the offset of the
// bank inside that range. The end position is {number of ranges, 0}. The
// iterator borrows the area's range vector; ranges that hold no bank are
// stepped over.
class CRMBankIterator {
public:
    CRMBankIterator() = default;
    CRMBankIterator(const std::vector<CRMBankRange>* ranges, int rangeIndex, int offset);

    // Prefix increment: nothing at the end or without ranges.
    CRMBankIterator& Next();
    CRMBankIterator& operator++() { return Next(); }
    CRMBankIterator operator++(int);
    // To the last bank of the previous range when at the start of a range;
    // nothing at the very first bank.
    CRMBankIterator& Prev();
    CRMBankIterator& operator--() { return Prev(); }
    CRMBankIterator operator--(int);
    // Advances by n banks (n >= 0); past the last bank the iterator is at the end.
    CRMBankIterator& Advance(int n);

    // Range index or offset differ; the range vectors are not compared.
    bool NotEqual(const CRMBankIterator& other) const;
    bool operator==(const CRMBankIterator& other) const { return !NotEqual(other); }
    bool operator!=(const CRMBankIterator& other) const { return NotEqual(other); }
    // Range index first, then offset.
    bool operator<(const CRMBankIterator& other) const;
    bool operator>(const CRMBankIterator& other) const { return other < *this; }
    bool operator<=(const CRMBankIterator& other) const { return !(other < *this); }
    bool operator>=(const CRMBankIterator& other) const { return !(*this < other); }

    // First bank of the current range + offset as an 8-bit bank; 255 at the end.
    uint8_t GetBank() const;
    // Bank counts of the ranges before the current one + offset; -1 at the end.
    int GetIndex() const;

    int GetRangeIndex() const { return rangeIndex; }
    int GetOffset() const { return offset; }
    bool IsAtEnd() const;
    // Moves on from a range that holds no bank to the next one that does.
    void SkipEmptyRanges();

private:
    int CountOf(int index) const;

    const std::vector<CRMBankRange>* ranges = nullptr;
    int rangeIndex = 0;
    int offset = 0;
};

// A memory area: id (2 styles, 4 programs and drum kits, 11 TuneDeck
// entries), name (where "@" stands for the root), root and the bank ranges
// in ascending order of first bank.
class CRMArea {
public:
    // A null name or root counts as empty. No ranges; slots per bank 0.
    CRMArea(int id, const char* name, const char* root);

    int GetId() const { return id; }

    // Inserts the range, given the area's id, before the first range whose
    // first bank is not below its own, or appends it; only an appended range
    // sets the area's slots per bank. False (nothing changes) when an equal
    // range is present.
    bool AddRange(const CRMBankRange& range);
    void ClearRanges();
    const std::vector<CRMBankRange>& GetRanges() const { return ranges; }
    int GetSlotsPerBank() const { return slotsPerBank; }

    void GetName(std::string& out) const { out = name; }
    void GetRoot(std::string& out) const { out = root; }
    // The name with every "@" replaced by the whole root.
    void ExpandName(std::string& out) const;

    // Sum of the bank counts of all ranges.
    unsigned GetBankCount() const;
    // Index of a bank counted over all ranges in order; -1 when no range
    // holds it.
    int BankToIndex(unsigned bank) const;
    bool HasBank(int bank) const;
    // The 8-bit bank at an index; 255 when the index is negative or not
    // below GetBankCount.
    int IndexToBank(int index) const;

    CRMBankIterator BeginBanks() const;
    CRMBankIterator EndBanks() const;

private:
    int32_t id;
    std::string name;
    std::string root;
    std::vector<CRMBankRange> ranges;
    int32_t slotsPerBank = 0;
};
