#include "platform/BomText.h"

#include "platform/CodePageConverter.h"
#include "platform/Unicode.h"

#include <cwchar>
#include <vector>

namespace {

const int kTextCodePage = 1252;

// Sizes of the marks of encodings 0 to 10.
const int kBomSizes[11] = {3, 2, 2, 4, 4, 4, 3, 4, 3, 3, 4};

uint16_t UnitOf(wchar_t ch)
{
    const uint32_t u = static_cast<uint32_t>(ch);
    return static_cast<uint16_t>(u > 0xFFFF ? 0xFFFD : u);
}

uint8_t CodePageByte(wchar_t ch)
{
    uint8_t byte = '?';
    // A character the page lacks is written as its default character.
    (void)CCodePageConverter::GetInstance().WideCharToCodePage(ch, kTextCodePage, byte);
    return byte;
}

void PutUnit(uint16_t unit, bool bigEndian, std::vector<uint8_t>& out)
{
    const uint8_t high = static_cast<uint8_t>(unit >> 8);
    const uint8_t low = static_cast<uint8_t>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

// UTF-8 of the units, lenient; false when the text ends inside a pair.
bool EncodeUtf8(const std::vector<uint16_t>& units, std::vector<uint8_t>& out)
{
    out.resize(units.size() * 4 + 1);
    const uint16_t* source = units.data();
    uint8_t* target = out.data();
    const EConversionResult result = Utf16ToUtf8(&source, source + units.size(), &target,
                                                 target + out.size(), LenientConversion);
    out.resize(static_cast<size_t>(target - out.data()));
    return result == ConversionOK;
}

bool WriteAll(FILE* file, const std::vector<uint8_t>& bytes)
{
    if (bytes.empty()) return true;
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool AtEnd(FILE* file)
{
    const int c = std::fgetc(file);
    if (c == EOF) return true;
    std::ungetc(c, file);
    return false;
}

}  // namespace

int DetectTextEncoding(FILE* file)
{
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) return -1;
    uint8_t b[4];
    if (std::fread(b, 1, 4, file) < 4) {
        std::fseek(file, 0, SEEK_SET);
        return -1;
    }
    int encoding = TextEncodingCodePage;
    if (b[0] == 0xFE && b[1] == 0xFF)
        encoding = TextEncodingUtf16BE;
    else if (b[0] == 0xFF && b[1] == 0xFE)
        encoding = (b[2] == 0 && b[3] == 0) ? TextEncodingUtf32LE : TextEncodingUtf16LE;
    else if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        encoding = TextEncodingUtf32BE;
    else if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        encoding = TextEncodingUtf8;
    std::fseek(file, BomSize(encoding), SEEK_SET);
    return encoding;
}

int BomSize(int encoding) { return encoding >= 0 && encoding <= 10 ? kBomSizes[encoding] : 0; }

bool WriteBom(FILE* file, int encoding)
{
    if (!file) return false;
    switch (encoding) {
    case TextEncodingCodePage: return true;
    case TextEncodingUtf8: return WriteAll(file, {0xEF, 0xBB, 0xBF});
    case TextEncodingUtf16BE: return WriteAll(file, {0xFE, 0xFF});
    case TextEncodingUtf16LE: return WriteAll(file, {0xFF, 0xFE});
    case TextEncodingUtf32BE: return WriteAll(file, {0x00, 0x00, 0xFE, 0xFF});
    case TextEncodingUtf32LE: return WriteAll(file, {0xFF, 0xFE, 0x00, 0x00});
    default: return false;
    }
}

bool ReadTextChar(FILE* file, int encoding, wchar_t& out)
{
    if (!file) return false;
    switch (encoding) {
    case TextEncodingCodePage: {
        const int c = std::fgetc(file);
        if (c == EOF) return false;
        // An undefined byte reads as U+FFFD.
        (void)CCodePageConverter::GetInstance().CodePageCharToWide(static_cast<uint8_t>(c),
                                                                   kTextCodePage, out);
        return true;
    }
    case TextEncodingUtf16BE:
    case TextEncodingUtf16LE: {
        const int first = std::fgetc(file);
        if (first == EOF) return false;
        const int second = std::fgetc(file);
        if (second == EOF) return false;
        out = static_cast<wchar_t>(encoding == TextEncodingUtf16BE ? (first << 8) | second
                                                                   : (second << 8) | first);
        return true;
    }
    default: return false;
    }
}

bool ReadTextLine(FILE* file, int encoding, uint32_t maxCount, std::wstring& out)
{
    out.clear();
    if (!file) return false;
    // Only these can be read; answering true for the others would let a
    // caller's read loop spin forever on a file it never gets to the end of.
    if (encoding != TextEncodingCodePage && encoding != TextEncodingUtf16BE &&
        encoding != TextEncodingUtf16LE)
        return false;
    if (AtEnd(file)) return false;
    for (uint32_t count = 0; maxCount == 0 || count + 1 < maxCount; ++count) {
        wchar_t ch = 0;
        if (!ReadTextChar(file, encoding, ch) || ch == L'\n') break;
        out.push_back(ch);
    }
    return true;
}

bool WriteTextChar(FILE* file, int encoding, wchar_t ch)
{
    if (!file) return false;
    std::vector<uint8_t> bytes;
    switch (encoding) {
    case TextEncodingCodePage: bytes.push_back(CodePageByte(ch)); break;
    case TextEncodingUtf8:
        if (!EncodeUtf8({UnitOf(ch)}, bytes)) return false;
        break;
    case TextEncodingUtf16BE:
    case TextEncodingUtf16LE: PutUnit(UnitOf(ch), encoding == TextEncodingUtf16BE, bytes); break;
    default: return false;
    }
    return WriteAll(file, bytes);
}

bool WriteText(FILE* file, int encoding, const wchar_t* text)
{
    if (!file || !text) return false;
    const size_t length = std::wcslen(text);
    std::vector<uint8_t> bytes;
    switch (encoding) {
    case TextEncodingCodePage:
        bytes.reserve(length + 1);
        for (size_t i = 0; i < length; ++i) bytes.push_back(CodePageByte(text[i]));
        bytes.push_back(0x0A);
        break;
    case TextEncodingUtf8: {
        std::vector<uint16_t> units(length);
        for (size_t i = 0; i < length; ++i) units[i] = UnitOf(text[i]);
        if (!EncodeUtf8(units, bytes)) return false;
        bytes.push_back(0x0A);
        break;
    }
    case TextEncodingUtf16BE:
    case TextEncodingUtf16LE:
        bytes.reserve(2 * (length + 1));
        for (size_t i = 0; i < length; ++i)
            PutUnit(UnitOf(text[i]), encoding == TextEncodingUtf16BE, bytes);
        PutUnit(0x000A, encoding == TextEncodingUtf16BE, bytes);
        break;
    default: return false;
    }
    return WriteAll(file, bytes);
}
