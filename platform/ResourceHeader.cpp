/*
 * Reads and writes the identity header of a resource in the layout that m_version selects: a
 * fixed-length legacy record for 0, a tagged record closed by a CRC for 1. The version must
 * therefore be set before a read, and setting a non-ASCII name, an extra value, an identifier or a
 * date can raise it to 1. GetSize, GetFieldCount and WriteTagged apply the same presence tests, so
 * they have to change together. A read reports damage through m_valid as well as through the
 * returned length. The identifier and date helpers share one convention: bytes of 0xFF mean that
 * no value is set.
 */
#include "platform/ResourceHeader.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/BigEndian.h"
#include "platform/CodePageConverter.h"
#include "platform/Crc.h"
#include "platform/Serializer.h"
#include "platform/System.h"
#include "platform/Unicode.h"
#include "platform/Volumes.h"

namespace {

// Tags of the version 1 fields and their data lengths.
enum : uint16_t {
    TagKey = 0,
    TagItem = 1,
    TagName = 2,
    TagExtra = 3,
    TagUniqueId = 4,
    TagDate = 5
};
// Data lengths only; the tag and length words in front of each field are counted by
// kFieldHeaderSize. Extra is 1 + 1 + 2 + 2 bytes, the date 4 + 3.
constexpr uint32_t kKeySize = 3;
constexpr uint32_t kItemSize = 2;
constexpr uint32_t kExtraSize = 6;
constexpr uint32_t kUniqueIdSize = 8;
constexpr uint32_t kDateSize = 7;
constexpr uint32_t kFieldHeaderSize = 4;
constexpr uint32_t kCrcSize = 4;

uint32_t HeaderCrc(const uint8_t* data, uint32_t count)
{
    // The table is built once; each record starts from a copy of it.
    static const CCrc32 prototype(CCrc32::PolyResourceHeader, 0);
    CCrc32 crc = prototype;
    crc.Update(data, count);
    return crc.value;
}

// Number of leading bytes that form valid UTF-8: where a walk over whole,
// legal characters (an encoded surrogate pair is one) stops. This is the
// length that cutting one byte at a time until the text is valid arrives at.
size_t ValidUtf8Prefix(const uint8_t* bytes, size_t length)
{
    const uint8_t* p = bytes;
    const uint8_t* const end = bytes + length;
    while (p < end) {
        uint32_t value = 0;
        int size = 0;
        if (Utf8ReadChar(p, end, value, size) != ConversionOK) break;
        p += size;
    }
    return static_cast<size_t>(p - bytes);
}

// True when the three bytes before `end` encode a high surrogate unit: the
// first half of a pair as WideToUtf8 writes it.
bool EndsWithEncodedHighSurrogate(const uint8_t* bytes, size_t length)
{
    if (length < 3) return false;
    const uint8_t* p = bytes + length - 3;
    // High surrogates D800 to DBFF encode as ED A0 80 to ED AF BF. For example D83D becomes ED A0
    // BD. A low surrogate has a second byte of B0 or more and is not matched.
    return p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xAF && p[2] >= 0x80 && p[2] <= 0xBF;
}

bool AllBytesAre(const uint8_t* bytes, size_t count, uint8_t value)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != value) return false;
    return true;
}

// Stores the value least significant byte first: 0x11223344 becomes 44 33 22 11. Four bytes are
// written from `first` on, so `first` may be 4 at most.
void PutUniqueIdLow32(SUniqueId& id, int first, uint32_t value)
{
    for (int i = 0; i < 4; ++i) id.bytes[first + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct SSerialHigh {
    bool read = false;
    uint8_t bytes[2] = {0, 0};
};

// One shared copy for the process: ReadSerialHigh fills it on first use and ResetUniqueIdSerial
// empties it again.
SSerialHigh& SerialHigh()
{
    static SSerialHigh serial;
    return serial;
}

// Bytes 0 and 1 of a new identifier: the last byte of the system volume
// serial buffer, then the one before it (the serial's two high bytes with
// the buffer's default size of 8). A buffer too short to hold them gives 0.
const SSerialHigh& ReadSerialHigh()
{
    SSerialHigh& serial = SerialHigh();
    if (!serial.read) {
        unsigned char buffer[256] = {};
        GetSystemVolumeSerial(buffer);
        const unsigned size = GetSystemVolumeSerialSize();
        serial.bytes[0] = size >= 1 ? buffer[size - 1] : 0;
        serial.bytes[1] = size >= 2 ? buffer[size - 2] : 0;
        serial.read = true;
    }
    return serial;
}

// Returns -1 for a character that is no hex digit, which ParseUniqueId takes as a separator.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Unique identifiers

void GenerateUniqueId(SUniqueId& out, const void* data, uint32_t length,
                      const IUniqueIdInUse* inUse)
{
    // Layout of a new identifier: bytes 0 and 1 from the volume serial, 2 and 3 the low 16 bits of
    // the millisecond clock, 4 to 7 a CRC of the data or, without data, the low 32 bits of the
    // clock. It is built in a local and reaches `out` only once it is settled.
    SUniqueId id;
    FillUniqueId(id, 0);
    const SSerialHigh& serial = ReadSerialHigh();
    id.bytes[0] = serial.bytes[0];
    id.bytes[1] = serial.bytes[1];
    CSystemApi* system = CSystemApi::GetInstance();
    const uint64_t ms = system->GetTimeMs();
    id.bytes[2] = static_cast<uint8_t>(ms);
    id.bytes[3] = static_cast<uint8_t>(ms >> 8);
    // With data, equal content gives equal bytes 4 to 7; only the first four bytes then tell two
    // such identifiers apart.
    if (data) {
        CCrc32 crc(CCrc32::PolyUniqueId, 0);
        crc.Update(static_cast<const uint8_t*>(data), length);
        PutUniqueIdLow32(id, 4, crc.value);
    } else {
        PutUniqueIdLow32(id, 4, static_cast<uint32_t>(system->GetTimeMs()));
    }
    // While the identifier is taken, its eight bytes are counted up as one 64-bit number with byte
    // 0 the lowest and byte 7 the highest. FF 00 00 00 at the front becomes 00 01 00 00, and a
    // carry out of byte 3 goes into byte 4. Without a checker the first candidate is used as it
    // is.
    while (inUse && inUse->IsUniqueIdInUse(id)) {
        uint64_t value = 0;
        for (int i = 7; i >= 4; --i) value = (value << 8) | id.bytes[i];
        for (int i = 3; i >= 0; --i) value = (value << 8) | id.bytes[i];
        ++value;
        PutUniqueIdLow32(id, 0, static_cast<uint32_t>(value));
        PutUniqueIdLow32(id, 4, static_cast<uint32_t>(value >> 32));
    }
    out = id;
}

// The next GenerateUniqueId asks the system for the volume serial again.
void ResetUniqueIdSerial() { SerialHigh() = SSerialHigh(); }

const char* FormatUniqueId(const SUniqueId& id)
{
    // Room for 16 hex digits, the dash and the terminating zero. The buffer is shared by all
    // calls, so a caller must copy the text before formatting a second identifier.
    static char text[18];
    const uint8_t* b = id.bytes;
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X%02X%02X", b[0], b[1], b[2], b[3],
                  b[4], b[5], b[6], b[7]);
    return text;
}

// Collects hex digits in pairs and skips all other characters, even between the two digits of a
// pair: "1-2" gives 0x12. Reading stops after eight bytes, so trailing text is ignored. With fewer
// digits the result is false, but the bytes already completed have been stored in `out`.
bool ParseUniqueId(const char* text, SUniqueId& out)
{
    if (!text) return false;
    int count = 0;
    int high = -1;
    for (const char* p = text; *p && count < 8; ++p) {
        const int digit = HexValue(*p);
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            out.bytes[count++] = static_cast<uint8_t>((high << 4) | digit);
            high = -1;
        }
    }
    return count == 8;
}

SUniqueId UniqueIdFromText(const char* text)
{
    SUniqueId id;                   // every byte the text does not supply stays 0xFF
    (void)ParseUniqueId(text, id);  // a short text leaves the rest 0xFF
    return id;
}

void CopyUniqueId(SUniqueId& to, const SUniqueId& from)
{
    std::memcpy(to.bytes, from.bytes, sizeof to.bytes);
}

void FillUniqueId(SUniqueId& id, uint8_t value) { std::memset(id.bytes, value, sizeof id.bytes); }

bool UniqueIdEquals(const SUniqueId& a, const SUniqueId& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

// Byte 0 weighs most in this order, whereas GenerateUniqueId counts byte 0 up fastest; sorted
// identifiers are therefore not in counting order.
bool UniqueIdLess(const SUniqueId& a, const SUniqueId& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) < 0;
}

bool UniqueIdGreater(const SUniqueId& a, const SUniqueId& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) > 0;
}

// ---------------------------------------------------------------------------
// Dates

CResourceDate::CResourceDate(const uint8_t date[4], const uint8_t time[3])
{
    std::memcpy(datePart, date, sizeof datePart);
    std::memcpy(timePart, time, sizeof timePart);
}

void CResourceDate::SetToNow()
{
    // The old values are loaded first, so a field that GetLocalTime does not write keeps what it
    // had.
    SSystemDate now;
    now.century = datePart[0];
    now.year = datePart[1];
    now.month = datePart[2];
    now.day = datePart[3];
    now.hour = timePart[0];
    now.minute = timePart[1];
    now.second = timePart[2];
    CSystemApi::GetInstance()->GetLocalTime(now);
    const uint8_t date[4] = {now.century, now.year, now.month, now.day};
    const uint8_t time[3] = {now.hour, now.minute, now.second};
    *this = CResourceDate(date, time);
}

// One unset half is enough: a date whose time is all 0xFF counts as empty. A single 0xFF byte
// within a half does not.
bool CResourceDate::IsEmpty() const
{
    return AllBytesAre(datePart, sizeof datePart, 0xFF) ||
           AllBytesAre(timePart, sizeof timePart, 0xFF);
}

void CResourceDate::Clear()
{
    std::memset(datePart, 0xFF, sizeof datePart);
    std::memset(timePart, 0xFF, sizeof timePart);
}

// Comparing bytes gives chronological order because the fields run from century down to second. A
// cleared date, being all 0xFF, sorts after any other.
int CResourceDate::Compare(const CResourceDate& other) const
{
    const int byDate = std::memcmp(datePart, other.datePart, sizeof datePart);
    return byDate != 0 ? byDate : std::memcmp(timePart, other.timePart, sizeof timePart);
}

// ---------------------------------------------------------------------------
// Identity header

CResourceHeader::CResourceHeader() : CResourceHeader(0xFF, 0xFF) {}

CResourceHeader::CResourceHeader(uint8_t version_, uint8_t release_)
    : m_version(version_), m_release(release_)
{
    Reset();
}

// Version and release stay as they are: the readers call this after the version has chosen the
// layout, and the release still decides how the name is treated.
void CResourceHeader::Reset()
{
    m_name.clear();
    key = SResourceKey();
    itemVersion = 0xFF;
    itemRelease = 0xFF;
    ClearExtra();
    ClearUniqueId();
    m_date.Clear();
    legacyByte = 0;
    m_valid = true;
}

// Converts nothing. Values set earlier stay in memory, but a version 0 record has no room for the
// extra values, the identifier or the date and is written without them.
void CResourceHeader::SetVersion(uint8_t version_, uint8_t release_)
{
    m_version = version_;
    m_release = release_;
}

// The release is left alone, so it still decides between the fixed and the variable name field
// (see TaggedNameSize).
void CResourceHeader::MakeVersion1() { m_version = 1; }

// ---- name

void CResourceHeader::AssignName(const uint8_t* bytes, size_t length, bool shortenToValid)
{
    if (!bytes) length = 0;
    // The name ends at its first zero byte, which also strips the padding of a fixed-width name
    // field on reading.
    if (length) {
        const void* zero = std::memchr(bytes, 0, length);
        if (zero) length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes);
    }
    // The first byte to be dropped shows where the cut falls. As long as it is a continuation byte
    // (binary 10xxxxxx) the cut moves back, so a three-byte character that straddles the limit is
    // dropped whole. Reading bytes[length] stays inside the text because the text is longer than
    // the limit.
    if (length > kMaxNameSize) {
        // Cut on a character boundary: never inside a multi-byte sequence,
        // nor between the two halves of an encoded surrogate pair.
        length = kMaxNameSize;
        while (length > 0 && (bytes[length] & 0xC0) == 0x80) --length;
        if (EndsWithEncodedHighSurrogate(bytes, length)) length -= 3;
    }
    // Requested for UTF-8 handed in by a caller or a record; SetNameA and SetNameW pass bytes a
    // converter has just produced. It must follow the cut above, as it works on the final length.
    if (shortenToValid) length = ValidUtf8Prefix(bytes, length);
    m_name.assign(reinterpret_cast<const char*>(bytes), length);
    // An ASCII name leaves version and release untouched, whatever its length.
    if (IsAsciiName()) return;
    // A name beyond ASCII needs the tagged record: the fixed name field when
    // it fits there, the field of the name's own length when it is longer.
    m_version = 1;
    m_release = m_name.size() > kFixedNameSize ? 1 : 0;
}

void CResourceHeader::SetNameA(const char* text)
{
    std::vector<uint8_t> utf8;
    // The default code page is always known; undefined bytes become U+FFFD.
    (void)CCodePageConverter::GetInstance().CodePageToUtf8(text, utf8, true);
    AssignName(utf8.data(), utf8.size(), false);
}

void CResourceHeader::SetNameW(const std::wstring& text)
{
    std::vector<uint8_t> utf8;
    WideToUtf8(text, utf8);
    AssignName(utf8.data(), utf8.size(), false);
}

void CResourceHeader::SetNameUtf8(const uint8_t* bytes, uint32_t length)
{
    AssignName(bytes, length, true);
}

// A null text gives an empty name.
void CResourceHeader::SetNameUtf8(const char* text)
{
    AssignName(reinterpret_cast<const uint8_t*>(text), text ? std::strlen(text) : 0, true);
}

bool CResourceHeader::GetNameA(std::string& out) const
{
    const std::vector<uint8_t> utf8(m_name.begin(), m_name.end());
    return CCodePageConverter::GetInstance().Utf8VectorToCodePage(utf8, out, INT_MAX, true);
}

bool CResourceHeader::GetNameW(std::wstring& out) const
{
    out.clear();
    return Utf8ToWide(reinterpret_cast<const uint8_t*>(m_name.data()), GetNameSize(), out);
}

bool CResourceHeader::IsAsciiName() const
{
    // The cast is needed: where plain char is signed, bytes from 0x80 up are negative and the
    // comparison would never be true.
    for (char c : m_name)
        if (static_cast<uint8_t>(c) >= 0x80) return false;
    return true;
}

// ---- optional values

void CResourceHeader::SetExtra(uint8_t a, uint8_t b, uint16_t c, uint16_t d)
{
    m_extraA = a;
    m_extraB = b;
    m_extraC = c;
    m_extraD = d;
    // Values with an unset part are stored too, but they do not raise the version.
    if (HasExtra()) MakeVersion1();
}

void CResourceHeader::GetExtra(uint8_t& a, uint8_t& b, uint16_t& c, uint16_t& d) const
{
    a = m_extraA;
    b = m_extraB;
    c = m_extraC;
    d = m_extraD;
}

bool CResourceHeader::HasExtra() const
{
    // All four values must be set. If a is 0xFF, the other three are not written either.
    return m_extraA != 0xFF && m_extraB != 0xFF && m_extraC != 0xFFFF && m_extraD != 0xFFFF;
}

void CResourceHeader::ClearExtra()
{
    m_extraA = m_extraB = 0xFF;
    m_extraC = m_extraD = 0xFFFF;
}

// Eight bytes of 0xFF amount to clearing the identifier: they are stored, the version stays and
// the result is false.
bool CResourceHeader::SetUniqueId(const uint8_t id[8])
{
    std::memcpy(m_uniqueId.bytes, id, sizeof m_uniqueId.bytes);
    if (!HasUniqueId()) return false;
    MakeVersion1();
    return true;
}

bool CResourceHeader::HasUniqueId() const
{
    return !AllBytesAre(m_uniqueId.bytes, sizeof m_uniqueId.bytes, 0xFF);
}

void CResourceHeader::ClearUniqueId() { FillUniqueId(m_uniqueId, 0xFF); }

// An empty date removes the field from later records but does not take the version back.
void CResourceHeader::SetDate(const CResourceDate& value)
{
    m_date = value;
    if (HasDate()) MakeVersion1();
}

// ---- records

uint32_t CResourceHeader::TaggedNameSize() const
{
    // Release 0 has a name field of constant width, padded with zeros; with another release the
    // field is exactly as long as the name.
    return m_release == 0 ? kFixedNameSize : GetNameSize();
}

// Must match what Write produces byte for byte, since callers size their buffers by it. A version
// without a layout gives 0.
uint32_t CResourceHeader::GetSize() const
{
    if (m_version == 0) return kLegacySize;
    if (m_version != 1) return 0;
    // The length word and the field count. With the three mandatory fields and the CRC, a tagged
    // record takes 25 bytes plus the name field: the name "ABC" in release 1 gives 28, or 38 once
    // extra values are added.
    uint32_t size = 2 + 2;
    size += kFieldHeaderSize + TaggedNameSize();
    size += kFieldHeaderSize + kKeySize;
    size += kFieldHeaderSize + kItemSize;
    if (HasExtra()) size += kFieldHeaderSize + kExtraSize;
    if (HasUniqueId()) size += kFieldHeaderSize + kUniqueIdSize;
    if (HasDate()) size += kFieldHeaderSize + kDateSize;
    return size + kCrcSize;
}

uint32_t CResourceHeader::GetFieldCount() const
{
    // Name, key and item are written even when they hold no value; the other three fields count
    // only when present.
    if (m_version != 1) return 3;
    return 3 + (HasExtra() ? 1 : 0) + (HasUniqueId() ? 1 : 0) + (HasDate() ? 1 : 0);
}

// Returns the number of bytes to step over. 0 means that no length is known; a tagged record that
// is damaged but complete still returns its length, so a caller must check m_valid as well.
uint32_t CResourceHeader::Read(const uint8_t* record, uint32_t available)
{
    // Treating null as zero bytes sends it down the short-record path, which resets the header and
    // marks it invalid.
    if (!record) available = 0;
    if (m_version == 0) return ReadLegacy(record, available);
    if (m_version == 1) return ReadTagged(record, available);
    m_valid = false;
    return 0;
}

uint32_t CResourceHeader::ReadLegacy(const uint8_t* record, uint32_t available)
{
    Reset();
    if (available < kLegacySize) {
        m_valid = false;
        return 0;
    }
    // The extra byte keeps the text terminated when the name fills its whole field.
    char text[kLegacyNameSize + 1] = {};
    std::memcpy(text, record, kLegacyNameSize);
    // A name beyond ASCII raises m_version to 1 here. The header will then be written as a tagged
    // record, and the version must be set back to 0 before this object reads another legacy
    // record.
    SetNameA(text);
    key.kind = record[18];
    key.bank = record[19];
    key.position = record[20];
    itemVersion = record[21];
    itemRelease = record[22];
    legacyByte = record[23];
    return kLegacySize;
}

uint32_t CResourceHeader::ReadTagged(const uint8_t* record, uint32_t available)
{
    Reset();
    if (available < 2) {
        m_valid = false;
        return 0;
    }
    // The stored length leaves out its own two bytes. The sum is made in 32 bits, so a stored
    // 65535 gives 65537 and does not wrap.
    const uint32_t total = static_cast<uint32_t>(GetBE16(record)) + 2;
    if (total > available) {
        // The record claims bytes that are not there: no length to step by.
        m_valid = false;
        return 0;
    }
    // At least the CRC must fit, otherwise the subtraction below would wrap around.
    m_valid = total >= 4;
    if (!m_valid) return total;
    const uint32_t crcAt = total - kCrcSize;
    // The CRC covers everything before it, the length word included. It is checked before any
    // field is taken over, so a mismatch leaves the header in its reset state.
    m_valid = HeaderCrc(record, crcAt) == GetBE32(record + crcAt);
    if (!m_valid) return total;

    // Fields lie between the field count and the CRC; none may pass it.
    const uint32_t fieldCount = GetBE16(record + 2);
    uint32_t pos = 4;
    // Fields may come in any order, and a repeated tag overwrites the earlier value. An error ends
    // the loop, but fields already taken over keep their values, so the contents count only while
    // m_valid is true.
    for (uint32_t i = 0; i < fieldCount && m_valid; ++i) {
        if (uint64_t{pos} + kFieldHeaderSize > crcAt) {
            m_valid = false;
            break;
        }
        const uint16_t tag = GetBE16(record + pos);
        const uint32_t length = GetBE16(record + pos + 2);
        pos += kFieldHeaderSize;
        // The check above guarantees pos <= crcAt, so the subtraction cannot wrap. With crcAt 24
        // and a field header at 20, pos is now 24 and only a length of 0 passes.
        if (length > crcAt - pos) {
            m_valid = false;
            break;
        }
        const uint8_t* data = record + pos;
        switch (tag) {
        case TagKey:
            m_valid = length == kKeySize;
            if (m_valid) {
                key.kind = data[0];
                key.bank = data[1];
                key.position = data[2];
            }
            break;
        case TagItem:
            m_valid = length == kItemSize;
            if (m_valid) {
                itemVersion = data[0];
                itemRelease = data[1];
            }
            break;
        case TagName:
            // May rewrite m_release for a name beyond ASCII, so the test that follows sees the
            // release the name has chosen, not necessarily the one set before the read.
            SetNameUtf8(data, length);
            m_valid = m_release == 0 ||
                      Utf8IsValid(reinterpret_cast<const uint8_t*>(m_name.data()), GetNameSize());
            break;
        case TagExtra:
            m_valid = length == kExtraSize;
            if (m_valid) {
                m_extraA = data[0];
                m_extraB = data[1];
                m_extraC = GetBE16(data + 2);
                m_extraD = GetBE16(data + 4);
            }
            break;
        case TagUniqueId:
            m_valid = length == kUniqueIdSize;
            if (m_valid) std::memcpy(m_uniqueId.bytes, data, kUniqueIdSize);
            break;
        case TagDate:
            m_valid = length == kDateSize;
            if (m_valid) {
                std::memcpy(m_date.datePart, data, sizeof m_date.datePart);
                std::memcpy(m_date.timePart, data + sizeof m_date.datePart, sizeof m_date.timePart);
            }
            break;
        default:
            // A field of a later format: stepped over by its declared length.
            break;
        }
        pos += length;
    }
    // Bytes between the last counted field and the CRC are ignored. The length is returned even if
    // a field was bad, so the next record can still be reached.
    return total;
}

// The buffer must hold GetSize() bytes; there is no parameter to check this by. Null or a version
// without a layout writes nothing and returns 0.
uint32_t CResourceHeader::Write(uint8_t* buffer) const
{
    if (!buffer) return 0;
    if (m_version == 0) return WriteLegacy(buffer);
    if (m_version == 1) return WriteTagged(buffer);
    return 0;
}

uint32_t CResourceHeader::WriteLegacy(uint8_t* buffer) const
{
    std::string text;
    const std::vector<uint8_t> utf8(m_name.begin(), m_name.end());
    if (!utf8.empty() && !Utf8IsValid(utf8.data(), static_cast<uint32_t>(utf8.size())))
        text = "No Name";
    else
        // Checked valid just above; characters the page lacks become '?'.
        (void)CCodePageConverter::GetInstance().Utf8VectorToCodePage(utf8, text, kLegacyNameSize,
                                                                     true);
    // Zeros go in first, so a short name is padded. A name that fills the field has no terminator,
    // which ReadLegacy allows for.
    std::memset(buffer, 0, kLegacyNameSize);
    std::memcpy(buffer, text.data(), text.size() < kLegacyNameSize ? text.size() : kLegacyNameSize);
    buffer[18] = key.kind;
    buffer[19] = key.bank;
    buffer[20] = key.position;
    buffer[21] = itemVersion;
    buffer[22] = itemRelease;
    buffer[23] = legacyByte;
    return kLegacySize;
}

uint32_t CResourceHeader::WriteTagged(uint8_t* buffer) const
{
    const uint32_t size = GetSize();
    uint8_t* p = buffer;
    // Writes the tag and length and leaves p at the data. The code after each call must then
    // advance p by exactly that length, or the following fields and the CRC end up in the wrong
    // place.
    auto field = [&p](uint16_t tag, uint32_t length) {
        PutBE16(p, tag);
        PutBE16(p + 2, static_cast<uint16_t>(length));
        p += kFieldHeaderSize;
    };
    // The counterpart of the + 2 in ReadTagged: a record of 28 bytes stores 26.
    PutBE16(p, static_cast<uint16_t>(size - 2));
    PutBE16(p + 2, static_cast<uint16_t>(GetFieldCount()));
    p += 4;

    const uint32_t nameSize = TaggedNameSize();
    field(TagName, nameSize);
    // In a fixed-width field a longer name is cut by bytes, possibly inside a character; the
    // valid-prefix step in AssignName drops the remainder on reading.
    const uint32_t copied = GetNameSize() < nameSize ? GetNameSize() : nameSize;
    std::memcpy(p, m_name.data(), copied);
    std::memset(p + copied, 0, nameSize - copied);
    p += nameSize;

    field(TagKey, kKeySize);
    *p++ = key.kind;
    *p++ = key.bank;
    *p++ = key.position;

    field(TagItem, kItemSize);
    *p++ = itemVersion;
    *p++ = itemRelease;

    if (HasExtra()) {
        field(TagExtra, kExtraSize);
        *p++ = m_extraA;
        *p++ = m_extraB;
        PutBE16(p, m_extraC);
        PutBE16(p + 2, m_extraD);
        p += 4;
    }
    if (HasUniqueId()) {
        field(TagUniqueId, kUniqueIdSize);
        std::memcpy(p, m_uniqueId.bytes, kUniqueIdSize);
        p += kUniqueIdSize;
    }
    if (HasDate()) {
        field(TagDate, kDateSize);
        std::memcpy(p, m_date.datePart, sizeof m_date.datePart);
        std::memcpy(p + sizeof m_date.datePart, m_date.timePart, sizeof m_date.timePart);
        p += kDateSize;
    }
    // Equals size - 4 as long as GetSize counts the same fields as this method writes.
    const uint32_t crcAt = static_cast<uint32_t>(p - buffer);
    PutBE32(p, HeaderCrc(buffer, crcAt));
    return size;
}

// ---- chunks

bool CResourceHeader::ReadFromChunk(IDeserializer& chunk)
{
    std::vector<uint8_t> record;
    bool complete = false;
    // The length of a tagged record is known only after its first two bytes, so it is read in two
    // steps. The length word stays at the front because ReadTagged needs it and the CRC covers it.
    if (m_version == 1) {
        record.resize(2);
        if (chunk.ReadBuffer(record.data(), 2) == 2) {
            const uint32_t rest = GetBE16(record.data());
            record.resize(2 + size_t{rest});
            complete = chunk.ReadBuffer(record.data() + 2, rest) == rest;
        }
    } else if (m_version == 0) {
        const uint32_t rest = kLegacySize - kLegacyNameSize;
        record.resize(kLegacySize);
        complete = chunk.ReadBuffer(record.data(), kLegacyNameSize) == kLegacyNameSize &&
                   chunk.ReadBuffer(record.data() + kLegacyNameSize, rest) == rest;
    }
    // Also reached for a version without a layout, for which nothing is read from the chunk.
    if (!complete) {
        Reset();
        m_valid = false;
        return false;
    }
    // A non-zero length alone is not enough, since Read returns one for a record with a wrong CRC
    // too.
    return Read(record.data(), static_cast<uint32_t>(record.size())) != 0 && m_valid &&
           !chunk.HasFailed();
}

bool CResourceHeader::WriteToChunk(ISerializer& chunk) const
{
    const uint32_t size = GetSize();
    if (size == 0) return false;
    std::vector<uint8_t> record(size);
    // The record is completed in memory first, so a header that cannot be written puts nothing
    // into the chunk.
    if (Write(record.data()) != size) return false;
    return chunk.WriteBuffer(record.data(), size) == size && !chunk.HasFailed();
}
