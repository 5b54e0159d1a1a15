// Resource identity headers, unique identifiers and dates.
//
// Every item of a chunked resource file is described by one identity header
// in the file's Index chunk: which resource it is (kind, bank, position), its
// name, the version and release of its data chunk, and optionally a unique
// identifier, a date and four further values. A header has two file forms:
//
// - format version 0: a fixed 24-byte record (name in code page 1252);
// - format version 1: a tagged record with a CRC trailer, whose name field is
//   a fixed 28 bytes (release 0) or exactly as long as the name (release 1).
//
// Version 1 records (all numbers big-endian):
//   0      2  L = record length - 2
//   2      2  F = number of fields
//   4      .. F fields: tag (2), data length (2), data
//   L - 2  4  CRC of everything before it
// Fields are written in the order name (tag 2), key (tag 0), item version and
// release (tag 1), then, when set, the extra values (tag 3), the unique
// identifier (tag 4) and the date (tag 5).
//
// The records come from files, so Read is told how many bytes are present
// and never looks past them nor past the record's own length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ISerializer;
class IDeserializer;

// ---------------------------------------------------------------------------
// Unique identifiers

// Eight bytes, compared byte by byte from byte 0. All eight bytes 0xFF means
// "no identifier" (an all-zero identifier counts as set).
struct SUniqueId {
    uint8_t bytes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

// Tells whether an identifier is already taken (by another resource).
class IUniqueIdInUse {
public:
    virtual ~IUniqueIdInUse() = default;
    virtual bool IsUniqueIdInUse(const SUniqueId& id) const = 0;
};

// A new identifier:
// - bytes 0 and 1: the two high bytes of the system drive's volume serial
//   number, most significant first (taken once per process from the last two
//   bytes of the system volume serial buffer);
// - bytes 2 and 3: the millisecond clock of the system service, low byte first;
// - bytes 4 to 7: with source data (data not null), the CRC-32 of the data
//   with polynomial 0x04C11DB7 (start 0, no final exclusive-or), low byte
//   first; without, the millisecond clock read again, low byte first.
// While inUse (may be null) reports the identifier taken, it is incremented
// as a 64-bit number whose low half is bytes 0-3 and whose high half is
// bytes 4-7, each little-endian.
void GenerateUniqueId(SUniqueId& out, const void* data, uint32_t length,
                      const IUniqueIdInUse* inUse = nullptr);

// For tests: the next GenerateUniqueId reads the system volume serial again.
void ResetUniqueIdSerial();

// "0123ABCD-EF456789": each byte as two uppercase hexadecimal digits with a
// '-' after the fourth byte. The text lives in a buffer that the next call
// overwrites.
const char* FormatUniqueId(const SUniqueId& id);

// Skips every character that is not a hexadecimal digit and pairs the digits
// into bytes (first digit of a pair = high half), storing each byte as soon
// as its pair is complete, until 8 bytes are read. True when 8 bytes were
// read; a failed parse keeps the bytes it stored. A null or empty text fails
// and changes nothing.
[[nodiscard]] bool ParseUniqueId(const char* text, SUniqueId& out);

// The identifier of a text form. Bytes the text does not supply stay 0xFF.
SUniqueId UniqueIdFromText(const char* text);

void CopyUniqueId(SUniqueId& to, const SUniqueId& from);
void FillUniqueId(SUniqueId& id, uint8_t value);
bool UniqueIdEquals(const SUniqueId& a, const SUniqueId& b);
bool UniqueIdLess(const SUniqueId& a, const SUniqueId& b);
bool UniqueIdGreater(const SUniqueId& a, const SUniqueId& b);

// ---------------------------------------------------------------------------
// Dates

// Seven bytes: the date part (century, e.g. 20 for 2000-2099; year within
// the century; month 1-12; day) and the time part (hour, minute, second).
// Empty when either part is all 0xFF. Ordered by the date part, then the
// time part, each byte by byte.
class CResourceDate {
public:
    CResourceDate() { Clear(); }
    CResourceDate(const uint8_t date[4], const uint8_t time[3]);

    // The local time of the system service. The personal computer's service
    // gives none, so the date stays as it was there.
    void SetToNow();
    bool IsEmpty() const;
    // Every byte 0xFF.
    void Clear();

    bool operator==(const CResourceDate& other) const { return Compare(other) == 0; }
    bool operator!=(const CResourceDate& other) const { return Compare(other) != 0; }
    bool operator<(const CResourceDate& other) const { return Compare(other) < 0; }
    bool operator>(const CResourceDate& other) const { return Compare(other) > 0; }
    bool operator<=(const CResourceDate& other) const { return Compare(other) <= 0; }
    bool operator>=(const CResourceDate& other) const { return Compare(other) >= 0; }

    uint8_t datePart[4];  // century, year, month, day
    uint8_t timePart[3];  // hour, minute, second

private:
    int Compare(const CResourceDate& other) const;
};

// ---------------------------------------------------------------------------
// Identity header

// Which resource a header describes; 0xFF each when unset.
struct SResourceKey {
    uint8_t kind = 0xFF;
    uint8_t bank = 0xFF;
    uint8_t position = 0xFF;

    bool operator==(const SResourceKey& other) const
    {
        return kind == other.kind && bank == other.bank && position == other.position;
    }
    bool operator!=(const SResourceKey& other) const { return !(*this == other); }
};

class CResourceHeader {
public:
    static constexpr uint32_t kLegacySize = 24;      // version 0 record
    static constexpr uint32_t kLegacyNameSize = 18;  // name field of version 0
    static constexpr uint32_t kFixedNameSize = 28;   // name field of version 1, release 0
    // Longest name whose version 1 record still fits the 16-bit length field
    // with every optional field present.
    static constexpr uint32_t kMaxNameSize = 0xFFFF + 2 - 58;

    // Version and release 0xFF (no format), everything unset.
    CResourceHeader();
    CResourceHeader(uint8_t version, uint8_t release);

    // Empty name; key, item version and release, extra values, unique
    // identifier and date unset; legacy byte 0; valid. Keeps the format.
    void Reset();

    // Sets the format without converting anything.
    void SetVersion(uint8_t version, uint8_t release);
    uint8_t GetVersion() const { return m_version; }
    uint8_t GetRelease() const { return m_release; }

    // Parses the record at `record` in the header's own format, looking at no
    // more than `available` bytes. Returns the record's length (24 for
    // version 0, L + 2 for version 1) and sets the valid flag; a record that
    // is damaged but whose length is known is reported invalid with its
    // length, so a caller can step over it. Returns 0 (and invalid) for a
    // format other than 0 and 1 and for a record that does not fit in
    // `available`.
    [[nodiscard]] uint32_t Read(const uint8_t* record, uint32_t available);
    // Writes the record of the header's own format into `buffer`, which holds
    // GetSize() bytes; returns the number of bytes written.
    [[nodiscard]] uint32_t Write(uint8_t* buffer) const;
    // 24 for version 0, the record length for version 1, 0 for other versions.
    uint32_t GetSize() const;
    // 3 plus the optional fields that are set (version 1); 3 otherwise.
    uint32_t GetFieldCount() const;
    // The result of the last Read (true after construction and Reset).
    bool IsValid() const { return m_valid; }

    // The same record read from or written to a chunk's data: version 1 reads
    // the 16-bit length first, then the rest; version 0 the 18 name bytes and
    // the six after them. True when the whole record moved (and, reading, it
    // is valid).
    [[nodiscard]] bool ReadFromChunk(IDeserializer& chunk);
    [[nodiscard]] bool WriteToChunk(ISerializer& chunk) const;

    // Name setters. A name ends at its first zero byte. A name with a byte of
    // 0x80 or above makes the header version 1, release 1 when the name is
    // longer than 28 bytes and release 0 otherwise; an ASCII name leaves the
    // format alone. Names are cut to kMaxNameSize bytes.
    void SetNameA(const char* text);          // code page 1252
    void SetNameW(const std::wstring& text);  // wide text
    // UTF-8 bytes, shortened (after the first zero byte is cut) one byte at a
    // time until they are valid UTF-8.
    void SetNameUtf8(const uint8_t* bytes, uint32_t length);
    void SetNameUtf8(const char* text);
    // Code page 1252 text; false when the stored name is not valid UTF-8.
    [[nodiscard]] bool GetNameA(std::string& out) const;
    // Wide text; false when the stored name is not valid UTF-8.
    [[nodiscard]] bool GetNameW(std::wstring& out) const;
    const std::string& GetNameUtf8() const { return m_name; }
    uint32_t GetNameSize() const { return static_cast<uint32_t>(m_name.size()); }
    void ClearName() { m_name.clear(); }
    bool IsAsciiName() const;

    // Extra values: carried unchanged, not interpreted. Set unless a or b is
    // 0xFF or c or d is 0xFFFF; set values make the header version 1.
    void SetExtra(uint8_t a, uint8_t b, uint16_t c, uint16_t d);
    void GetExtra(uint8_t& a, uint8_t& b, uint16_t& c, uint16_t& d) const;
    bool HasExtra() const;
    void ClearExtra();

    // Returns whether the new identifier counts as set; a set identifier
    // makes the header version 1.
    bool SetUniqueId(const uint8_t id[8]);
    const SUniqueId& GetUniqueId() const { return m_uniqueId; }
    bool HasUniqueId() const;
    void ClearUniqueId();

    // A date that is not empty makes the header version 1.
    void SetDate(const CResourceDate& value);
    const CResourceDate& GetDate() const { return m_date; }
    bool HasDate() const { return !m_date.IsEmpty(); }
    void ClearDate() { m_date.Clear(); }

    SResourceKey key;
    uint8_t itemVersion = 0xFF;  // id byte 1 of the item's data chunk
    uint8_t itemRelease = 0xFF;  // id byte 2 of the item's data chunk
    uint8_t legacyByte = 0;      // byte 23 of a version 0 record

private:
    [[nodiscard]] uint32_t ReadLegacy(const uint8_t* record, uint32_t available);
    [[nodiscard]] uint32_t ReadTagged(const uint8_t* record, uint32_t available);
    [[nodiscard]] uint32_t WriteLegacy(uint8_t* buffer) const;
    [[nodiscard]] uint32_t WriteTagged(uint8_t* buffer) const;
    // The name field's data length in a version 1 record.
    uint32_t TaggedNameSize() const;
    void AssignName(const uint8_t* bytes, size_t length, bool shortenToValid);
    void MakeVersion1();

    uint8_t m_version;
    uint8_t m_release;
    bool m_valid = true;
    std::string m_name;  // UTF-8 bytes, no zero byte inside
    uint8_t m_extraA = 0xFF;
    uint8_t m_extraB = 0xFF;
    uint16_t m_extraC = 0xFFFF;
    uint16_t m_extraD = 0xFFFF;
    SUniqueId m_uniqueId;
    CResourceDate m_date;
};
