/*
 * Converts text between 8-bit code pages, wide characters and UTF-8, using tables that give a
 * character for each byte value. One shared converter holds pointers to the tables, and its
 * methods first resolve a code page number to a table. Going to wide characters is a direct index
 * by byte; going back is a search through the table for the character. Conversion from one code
 * page to another passes through the wide character, and UTF-8 is decoded or encoded one character
 * at a time. Results are mostly appended to the caller's output, which is emptied first only when
 * clear is set.
 */
#include "platform/CodePageConverter.h"

#include "platform/Unicode.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

const uint16_t kUndefined = 0xFFFD;

// Bytes of the longest character a UTF-8 reader takes: a surrogate pair
// written unit by unit.
const ptrdiff_t kLongestUtf8Char = 6;

// The first byte of the table that maps to ch. U+FFFD marks the undefined
// bytes of a table and is never a byte's character, so it is never found.
bool SearchTable(const SCodePageTable& table, wchar_t ch, uint8_t& out)
{
    const uint32_t unit = static_cast<uint32_t>(ch);
    // The upper bound matters where wchar_t is 32 bits wide; the cast turns a negative value into
    // a large one, so it is refused here too.
    if (unit == kUndefined || unit > 0xFFFF) return false;
    for (int byte = 0; byte < 256; ++byte) {
        if (table.map[byte] == unit) {
            out = static_cast<uint8_t>(byte);
            return true;
        }
    }
    return false;
}

}  // namespace

// The instance is built on the first call, and the language makes that initialization happen once
// even when several threads arrive together.
CCodePageConverter& CCodePageConverter::GetInstance()
{
    static CCodePageConverter instance;
    return instance;
}

CCodePageConverter::CCodePageConverter()
{
    m_tables.reserve(kCodePageTableCount);
    for (size_t i = 0; i < kCodePageTableCount; ++i) m_tables.push_back(&kCodePageTables[i]);
}

// Returns an index into m_tables, or -1 for an unknown code page. Both -1 and 0xFFFF select the
// default page, so the 0xFFFF that FindCodePageByName gives for an unknown name leads to the
// default table here, not to a failure.
int CCodePageConverter::FindTable(int codePage) const
{
    if (codePage == -1 || codePage == 0xFFFF) codePage = kDefaultCodePage;
    for (size_t i = 0; i < m_tables.size(); ++i)
        if (m_tables[i]->codePage == codePage) return static_cast<int>(i);
    return -1;
}

const SCodePageTable* CCodePageConverter::Table(int codePage) const
{
    const int index = FindTable(codePage);
    return index < 0 ? nullptr : m_tables[index];
}

int CCodePageConverter::FindCodePageByName(const char* name) const
{
    if (name) {
        for (const SCodePageTable* table : m_tables)
            if (std::strcmp(table->name, name) == 0) return table->codePage;
    }
    return 0xFFFF;
}

// An undefined byte fails but still sets out to U+FFFD; an unknown code page fails and leaves out
// untouched.
bool CCodePageConverter::CodePageCharToWide(uint8_t byte, int codePage, wchar_t& out) const
{
    const SCodePageTable* table = Table(codePage);
    if (!table) return false;
    out = static_cast<wchar_t>(table->map[byte]);
    return table->map[byte] != kUndefined;
}

bool CCodePageConverter::WideCharToCodePage(wchar_t ch, int codePage, uint8_t& out) const
{
    const SCodePageTable* table = Table(codePage);
    if (!table) return false;
    // Set before the search, which writes only on a hit: a character the table lacks returns false
    // with the default character in out.
    out = static_cast<uint8_t>(table->defaultChar);
    return SearchTable(*table, ch, out);
}

// Stops at a 0 byte or after length bytes. Undefined bytes are appended as U+FFFD and do not make
// the result false.
bool CCodePageConverter::CodePageToWide(const uint8_t* text, uint32_t length, int codePage,
                                        std::wstring& out, bool clear) const
{
    if (clear) out.clear();
    if (!text) return length == 0;
    const SCodePageTable* table = nullptr;
    for (uint32_t i = 0; i < length && text[i] != 0; ++i) {
        const uint8_t byte = text[i];
        if (byte < 0x80) {
            out.push_back(static_cast<wchar_t>(byte));
            continue;
        }
        // The table is looked up at the first byte from 0x80 up, so pure ASCII text succeeds even
        // with an unknown code page. If the lookup fails, the characters already appended stay in
        // out.
        if (!table) {
            table = Table(codePage);
            if (!table) return false;
        }
        out.push_back(static_cast<wchar_t>(table->map[byte]));
    }
    return true;
}

bool CCodePageConverter::CodePageToWideZ(const char* text, std::wstring& out, bool clear) const
{
    if (!text) {
        if (clear) out.clear();
        return true;
    }
    const size_t length = std::strlen(text);
    const uint32_t limit = length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
    return CodePageToWide(reinterpret_cast<const uint8_t*>(text), limit, kDefaultCodePage, out,
                          clear);
}

// Writes from the start of out whether or not clear is set; clear only zeroes the whole buffer
// beforehand. A null text gives an empty string.
bool CCodePageConverter::CodePageToWideFixed(const uint8_t* text, uint32_t length, int codePage,
                                             wchar_t* out, uint32_t outCount, bool clear) const
{
    const SCodePageTable* table = Table(codePage);
    if (!table) return false;
    if (outCount == 0) return true;
    if (!out) return false;
    if (clear) std::wmemset(out, 0, outCount);
    uint32_t written = 0;
    bool fitted = true;
    for (uint32_t i = 0; text && i < length && text[i] != 0; ++i) {
        // The last element is kept for the terminator. With outCount 4, "abc" fits, while "abcd"
        // stops at written 3, leaves "abc" and returns false.
        if (written == outCount - 1) {
            fitted = false;
            break;
        }
        out[written++] = static_cast<wchar_t>(table->map[text[i]]);
    }
    out[written] = 0;
    return fitted;
}

// Converts exactly count units, zeros included, so out grows by count. An unknown code page
// returns before clear is applied and leaves out as it was.
bool CCodePageConverter::WideToCodePage(const wchar_t* text, uint32_t count, int codePage,
                                        std::string& out, bool clear) const
{
    const SCodePageTable* table = Table(codePage);
    if (!table || (!text && count != 0)) return false;
    if (clear) out.clear();
    const size_t start = out.size();
    // Every new position starts as the default character, so the loop can skip a unit the table
    // lacks and the later ones still land at start + i.
    out.append(count, static_cast<char>(table->defaultChar));
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t unit = static_cast<uint32_t>(text[i]);
        uint8_t byte = 0;
        if (unit < 0x80)
            byte = static_cast<uint8_t>(unit);
        else if (!SearchTable(*table, text[i], byte)) {
            ok = false;
            continue;
        }
        out[start + i] = static_cast<char>(byte);
    }
    return ok;
}

bool CCodePageConverter::WideToCodePageZ(const wchar_t* text, std::string& out, bool clear) const
{
    if (!text) {
        if (clear) out.clear();
        return true;
    }
    const size_t length = std::wcslen(text);
    if (length > UINT32_MAX) return false;
    return WideToCodePage(text, static_cast<uint32_t>(length), kDefaultCodePage, out, clear);
}

bool CCodePageConverter::WideToCodePageFixed(const wchar_t*, uint32_t, int, uint8_t*, uint32_t,
                                             bool) const
{
    return false;
}

// An undefined source byte arrives as U+FFFD, which no table search finds, so it becomes the
// target's default character and the result is false, but the conversion goes on.
bool CCodePageConverter::ConvertCodePage(int fromCodePage, const uint8_t* text, uint32_t length,
                                         int toCodePage, std::string& out, bool clear) const
{
    if (clear) out.clear();
    if (!text) return length == 0;
    bool ok = true;
    for (uint32_t i = 0; i < length; ++i) {
        // An unknown code page leaves the character or the byte at 0, which
        // ends the conversion like a 0 byte does.
        wchar_t ch = 0;
        uint8_t byte = 0;
        if (!CodePageCharToWide(text[i], fromCodePage, ch)) ok = false;
        if (!WideCharToCodePage(ch, toCodePage, byte)) ok = false;
        if (byte == 0) break;
        out.push_back(static_cast<char>(byte));
    }
    return ok;
}

// maxChars counts characters, not bytes. With an end given, 0 bytes are converted like other
// ASCII. Malformed input returns false and keeps what was converted before it.
bool CCodePageConverter::Utf8WalkToCodePage(const uint8_t* text, const uint8_t* end,
                                            std::string& out, int maxChars, bool clear,
                                            int codePage) const
{
    // Without an end the text ends at its terminating 0 byte.
    if (clear) out.clear();
    if (!text) return true;
    const uint8_t* p = text;
    for (int count = 0; count < maxChars; ++count) {
        if (end ? p >= end : *p == 0) break;
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        // The longest character is an encoded surrogate pair of 6 bytes; the
        // terminator ends a text that has no end of its own.
        const uint8_t* charEnd = end;
        if (!end) {
            // Looks ahead without passing the terminator: for C3 A9 00 charEnd stops after two
            // bytes, so the reader is never offered memory behind the text.
            charEnd = p;
            while (charEnd - p < kLongestUtf8Char && *charEnd != 0) ++charEnd;
        }
        uint32_t value = 0;
        int size = 0;
        if (Utf8ReadChar(p, charEnd, value, size) != ConversionOK) return false;
        // No code page holds a character above U+FFFF: it becomes '?'.
        uint8_t byte = '?';
        // Without this bound a 16-bit wchar_t would cut U+10041 to U+0041 and yield 'A'. For a
        // character the table lacks, the call replaces the '?' with the table's default character;
        // the '?' remains when the code page is unknown.
        if (value <= 0xFFFF)
            (void)WideCharToCodePage(static_cast<wchar_t>(value), codePage, byte);  // lacking: '?'
        out.push_back(static_cast<char>(byte));
        p += size;
    }
    return true;
}

bool CCodePageConverter::Utf8ToCodePage(const uint8_t* text, std::string& out, int maxChars,
                                        bool clear, int codePage) const
{
    return Utf8WalkToCodePage(text, nullptr, out, maxChars, clear, codePage);
}

bool CCodePageConverter::Utf8VectorToCodePage(const std::vector<uint8_t>& text, std::string& out,
                                              int maxChars, bool clear, int codePage) const
{
    if (text.empty()) {
        if (clear) out.clear();
        return true;
    }
    return Utf8WalkToCodePage(text.data(), text.data() + text.size(), out, maxChars, clear,
                              codePage);
}

// Bytes from 0x80 up are dropped when the code page is unknown, and the result is then false;
// ASCII still passes.
bool CCodePageConverter::CodePageToUtf8(const char* text, std::vector<uint8_t>& out, bool clear,
                                        int codePage) const
{
    if (clear) out.clear();
    if (!text) return true;
    const SCodePageTable* table = Table(codePage);
    bool ok = true;
    std::vector<uint8_t> encoded;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80) {
            out.push_back(*p);
        } else if (!table) {
            ok = false;
        } else {
            // The buffer is reused for each byte, so this relies on WideToUtf8 replacing its
            // contents, not adding to them.
            WideToUtf8(std::wstring(1, static_cast<wchar_t>(table->map[*p])), encoded);
            out.insert(out.end(), encoded.begin(), encoded.end());
        }
    }
    return ok;
}

std::string CodePageToUtf8String(const char* text, int codePage)
{
    std::vector<uint8_t> bytes;
    // An unknown code page drops the bytes it cannot name; the text has no
    // other way to fail.
    (void)CCodePageConverter::GetInstance().CodePageToUtf8(text, bytes, true, codePage);
    return std::string(bytes.begin(), bytes.end());
}

// Goes through c_str(), so a 0 byte inside the string ends the conversion. On false, out holds the
// characters before the malformed one.
bool Utf8ToCodePageString(const std::string& text, std::string& out, int codePage)
{
    return CCodePageConverter::GetInstance().Utf8ToCodePage(
        reinterpret_cast<const uint8_t*>(text.c_str()), out, INT_MAX, true, codePage);
}
