// The resource-manager service: how an instrument organises its resources
// into memory areas of numbered banks, and the service object that answers
// questions about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GlobalObject.h"
#include "platform/ObjectBase.h"
#include "platform/PtrArray.h"
#include "platform/RMBankRange.h"
#include "platform/ServiceSlots.h"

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

    int GetRangeIndex() const { return m_rangeIndex; }
    int GetOffset() const { return m_offset; }
    bool IsAtEnd() const;
    // Moves on from a range that holds no bank to the next one that does.
    void SkipEmptyRanges();

private:
    int CountOf(int index) const;

    const std::vector<CRMBankRange>* m_ranges = nullptr;
    int m_rangeIndex = 0;
    int m_offset = 0;
};

// A memory area: id (2 styles, 4 programs and drum kits, 11 TuneDeck
// entries), name (where "@" stands for the root), root and the bank ranges
// in ascending order of first bank.
class CRMArea {
public:
    // A null name or root counts as empty. No ranges; slots per bank 0.
    CRMArea(int id, const char* name, const char* root);

    int GetId() const { return m_id; }

    // Inserts the range, given the area's id, before the first range whose
    // first bank is not below its own, or appends it; only an appended range
    // sets the area's slots per bank. False (nothing changes) when an equal
    // range is present or the range shares a bank with a present one: every
    // bank lies in one range at most, so that GetBankCount, BankToIndex and
    // IndexToBank agree.
    [[nodiscard]] bool AddRange(const CRMBankRange& range);
    void ClearRanges();
    const std::vector<CRMBankRange>& GetRanges() const { return m_ranges; }
    int GetSlotsPerBank() const { return m_slotsPerBank; }

    void GetName(std::string& out) const { out = m_name; }
    void GetRoot(std::string& out) const { out = m_root; }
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
    int32_t m_id;
    std::string m_name;
    std::string m_root;
    std::vector<CRMBankRange> m_ranges;
    int32_t m_slotsPerBank = 0;
};

// Result record of the service: a result code and its error records. The
// service on the personal computer adds no error records.
class CRMResult {
public:
    struct SSingleError {
        int32_t code = 0;
        std::string text;
    };

    explicit CRMResult(int code = 0) : m_code(code) {}

    int GetCode() const { return m_code; }
    void SetCode(int value) { m_code = value; }
    const TPtrArray<SSingleError>& GetErrors() const { return m_errors; }
    TPtrArray<SSingleError>& GetErrors() { return m_errors; }

private:
    int32_t m_code;
    TPtrArray<SSingleError> m_errors{3, 0, true};
};

class CRMApiImplWin32;

// The resource-manager service interface. Its operations keep the order of
// the instrument's interface (GetSlotTable); the ones this program calls have
// methods, the others answer through CallOperation.
class CRMApi : public CApiBase, public CGlobalObjectBase {
public:
    ~CRMApi() override = default;

    // The process-wide service, created on first use when start-up has not
    // made it yet; never null.
    static CRMApiImplWin32* GetInstance();
    static bool HasInstance();
    // The start-up and exit handlers of the service object.
    static void CreateInstance();
    // Destroys the service object; the next GetInstance makes a new one
    // without a configuration provider (tests use this as their reset).
    static void DestroyInstance();
    // Hands the service's handlers to the platform's start-up order.
    [[nodiscard]] static bool RegisterStartup();

    // The operations in slot order with their fixed answers.
    static const CServiceSlotTable& GetSlotTable();
    // An operation by slot: its fixed answer (kind Named for an operation
    // that has its own method, None beyond the table).
    virtual SServiceResult CallOperation(unsigned slot) = 0;

    virtual const CRMResult& GetLastResult() = 0;
    // The program number a resource link keeps while it has none (255).
    virtual int GetUnsetProgram() = 0;
    virtual int GetInvalidIndex() = 0;
    virtual int GetDefaultBank() = 0;
    virtual int GetCurrentInstrument() = 0;
    [[nodiscard]] virtual int FindAreaIndexByBank(uint8_t kind, int bank) = 0;
    [[nodiscard]] virtual int FindAreaIndexByName(uint8_t kind, const char* name) = 0;
    [[nodiscard]] virtual bool GetDefaultAreaName(uint8_t kind, int flag, std::string& out) = 0;
    virtual void GetDefaultAreaRoot(uint8_t kind, int flag, std::wstring& out) = 0;
    virtual void GetDefaultAreaRoot(uint8_t kind, int flag, std::string& out) = 0;
    virtual int GetAreaBankOffset(uint8_t kind, unsigned index) = 0;
    virtual int MapCommonBank(uint8_t kind, int bank) = 0;
    [[nodiscard]] virtual bool GetAreaName(uint8_t kind, unsigned index, std::string& out) = 0;
    virtual const CRMArea* FindAreaByName(uint8_t kind, const char* name) = 0;
    virtual const CRMArea* GetArea(uint8_t kind, unsigned index) = 0;

protected:
    CRMApi() = default;
    CRMApi(const CRMApi&) = delete;
    CRMApi& operator=(const CRMApi&) = delete;
};

// The service on the personal computer: fixed answers, except for the style
// areas, which come from the configuration provider (the target's product
// version) once the application has set one.
class CRMApiImplWin32 final : public CRMApi {
public:
    // Where the style areas come from. Each operation takes the resource kind
    // first; the provider answers for kind 2 (styles).
    class IConfigProvider {
    public:
        // A bank of the common numbering as the model's own bank; -1 when none.
        virtual int MapCommonBank(uint8_t kind, int bank) = 0;
        [[nodiscard]] virtual int FindAreaIndexByBank(uint8_t kind, int bank) = 0;
        [[nodiscard]] virtual int FindAreaIndexByName(uint8_t kind, const char* name) = 0;
        virtual const CRMArea* FindAreaByName(uint8_t kind, const char* name) = 0;
        virtual const CRMArea* GetArea(uint8_t kind, unsigned index) = 0;
        [[nodiscard]] virtual bool GetAreaName(uint8_t kind, unsigned index, std::string& out) = 0;
        virtual int GetAreaBankOffset(uint8_t kind, unsigned index) = 0;
        virtual ~IConfigProvider() = default;
    };

    CRMApiImplWin32();
    ~CRMApiImplWin32() override = default;

    // Not owned; the application sets it on every target change.
    void SetConfigProvider(IConfigProvider* provider) { m_configProvider = provider; }
    IConfigProvider* GetConfigProvider() const { return m_configProvider; }

    SServiceResult CallOperation(unsigned slot) override;

    const CRMResult& GetLastResult() override { return m_result; }
    int GetUnsetProgram() override { return 255; }
    int GetInvalidIndex() override { return -1; }
    int GetDefaultBank() override { return -1; }
    int GetCurrentInstrument() override { return -1; }
    // Forwarded to the provider; GetInvalidIndex (-1) without one.
    [[nodiscard]] int FindAreaIndexByBank(uint8_t kind, int bank) override;
    [[nodiscard]] int FindAreaIndexByName(uint8_t kind, const char* name) override;
    // "Factory" for kind 2 and flag 0; otherwise false with out untouched.
    [[nodiscard]] bool GetDefaultAreaName(uint8_t kind, int flag, std::string& out) override;
    // "C:\STARTUP\ALL\STYLE" for kind 2 and flag 0; otherwise out untouched.
    void GetDefaultAreaRoot(uint8_t kind, int flag, std::wstring& out) override;
    void GetDefaultAreaRoot(uint8_t kind, int flag, std::string& out) override;
    // Forwarded to the provider; -1 without one.
    int GetAreaBankOffset(uint8_t kind, unsigned index) override;
    int MapCommonBank(uint8_t kind, int bank) override;
    // Forwarded to the provider; false or null without one.
    [[nodiscard]] bool GetAreaName(uint8_t kind, unsigned index, std::string& out) override;
    const CRMArea* FindAreaByName(uint8_t kind, const char* name) override;
    const CRMArea* GetArea(uint8_t kind, unsigned index) override;

private:
    IConfigProvider* m_configProvider = nullptr;
    // The instrument's built-in style area; nothing hands it out here.
    CRMArea m_defaultStyleArea;
    CRMResult m_result;
};
