// Conversion between wide text and the 8-bit Windows code pages 1253, 1252,
// 1251, 1254, 1257, 1250 and the OEM code page 850.
//
// Wide strings hold UCS-2 (one unit per character). Code page number 0xFFFF
// (also passed as -1) stands for the default code page, 1252. Functions that
// take `clear` empty their output first when it is true and append to it
// otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One code page: the character of every byte value; U+FFFD marks a byte that
// the code page leaves undefined.
struct SCodePageTable {
    const char* name;
    uint16_t codePage;
    uint16_t defaultChar;  // the byte written for a character the page lacks
    uint16_t map[256];
};

// The built-in tables in registration order (generated: CodePageTables.cpp).
extern const SCodePageTable kCodePageTables[];
extern const size_t kCodePageTableCount;

class CCodePageConverter {
public:
    static const int kDefaultCodePage = 1252;

    // The process-wide converter, created on first use. Its tables are
    // constant, so it holds no state a test would have to reset.
    static CCodePageConverter& GetInstance();

    // Index of the table of a code page, -1 when it is not registered.
    [[nodiscard]] int FindTable(int codePage) const;
    // Code page number of the table with exactly that name, 0xFFFF when none.
    [[nodiscard]] int FindCodePageByName(const char* name) const;

    // out = the character of the byte; the answer is whether the byte is
    // defined. False with out untouched for an unknown code page.
    [[nodiscard]] bool CodePageCharToWide(uint8_t byte, int codePage, wchar_t& out) const;
    // out = the first byte that maps to ch; false with out = the default
    // character when there is none (U+FFFD never matches an undefined byte).
    // False with out untouched for an unknown code page.
    [[nodiscard]] bool WideCharToCodePage(wchar_t ch, int codePage, uint8_t& out) const;

    // Up to `length` bytes, stopping at a 0 byte; undefined bytes become
    // U+FFFD. The table is looked up at the first byte of 0x80 or above; an
    // unknown code page stops the conversion there with false.
    [[nodiscard]] bool CodePageToWide(const uint8_t* text, uint32_t length, int codePage,
                                      std::wstring& out, bool clear) const;
    // CodePageToWide of a NUL-terminated text in the default code page.
    [[nodiscard]] bool CodePageToWideZ(const char* text, std::wstring& out, bool clear) const;
    // Into a caller's array of outCount units: at most outCount - 1
    // characters and always a terminating 0 unit; false when characters did
    // not fit.
    [[nodiscard]] bool CodePageToWideFixed(const uint8_t* text, uint32_t length, int codePage,
                                           wchar_t* out, uint32_t outCount, bool clear) const;

    // `count` units, each as its byte or '?' when the page lacks it; the
    // answer is false when any unit had no byte. An unknown code page answers
    // false and leaves out as it was.
    [[nodiscard]] bool WideToCodePage(const wchar_t* text, uint32_t count, int codePage,
                                      std::string& out, bool clear) const;
    // WideToCodePage of a NUL-terminated text in the default code page.
    [[nodiscard]] bool WideToCodePageZ(const wchar_t* text, std::string& out, bool clear) const;
    // Not supported: answers false and writes nothing.
    [[nodiscard]] bool WideToCodePageFixed(const wchar_t* text, uint32_t count, int codePage,
                                           uint8_t* out, uint32_t outCount, bool clear) const;

    // Byte by byte from one code page to another; stops at a 0 byte, or at
    // the first byte when either code page is unknown. True only when every
    // byte was defined in the source and present in the target.
    [[nodiscard]] bool ConvertCodePage(int fromCodePage, const uint8_t* text, uint32_t length,
                                       int toCodePage, std::string& out, bool clear) const;

    // A NUL-terminated UTF-8 text, at most maxChars characters, into the code
    // page ('?' for a character it lacks). An encoded surrogate pair is one
    // character, which no code page holds. False when a sequence is illegal
    // or cut short by the terminator.
    [[nodiscard]] bool Utf8ToCodePage(const uint8_t* text, std::string& out, int maxChars,
                                      bool clear, int codePage = kDefaultCodePage) const;
    // The same over the whole vector (never read beyond it); a sequence that
    // would pass its end answers false.
    [[nodiscard]] bool Utf8VectorToCodePage(const std::vector<uint8_t>& text, std::string& out,
                                            int maxChars, bool clear,
                                            int codePage = kDefaultCodePage) const;
    // A NUL-terminated text of the code page as UTF-8 (undefined bytes as
    // U+FFFD). With an unknown code page the bytes of 0x80 and above are
    // dropped and the answer is false.
    [[nodiscard]] bool CodePageToUtf8(const char* text, std::vector<uint8_t>& out, bool clear,
                                      int codePage = kDefaultCodePage) const;

private:
    CCodePageConverter();
    CCodePageConverter(const CCodePageConverter&) = delete;
    CCodePageConverter& operator=(const CCodePageConverter&) = delete;

    const SCodePageTable* Table(int codePage) const;
    [[nodiscard]] bool Utf8WalkToCodePage(const uint8_t* text, const uint8_t* end, std::string& out,
                                          int maxChars, bool clear, int codePage) const;

    std::vector<const SCodePageTable*> m_tables;
};

// The converter's UTF-8 conversions of whole texts. A NUL-terminated text of
// the code page as UTF-8 bytes (a null text gives an empty one).
std::string CodePageToUtf8String(const char* text,
                                 int codePage = CCodePageConverter::kDefaultCodePage);
// UTF-8 text up to its first 0 byte into the code page; out is cleared first.
// False when a sequence is illegal or cut short.
[[nodiscard]] bool Utf8ToCodePageString(const std::string& text, std::string& out,
                                        int codePage = CCodePageConverter::kDefaultCodePage);
