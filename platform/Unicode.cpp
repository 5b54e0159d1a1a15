#include "platform/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const wchar_t kReplacement = 0xFFFD;

// Subtracted from the accumulated value of a sequence with 0 to 5 trailing
// bytes: removes the marks of the first and the trailing bytes.
const uint32_t kOffsetsFromUtf8[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                      0x03C82080u, 0xFA082080u, 0x82082080u};

bool IsSurrogate(uint32_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }
bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

uint32_t CombinePair(uint32_t high, uint32_t low)
{
    return ((high - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
}

void PutPair(uint32_t ch, uint16_t* target)
{
    ch -= 0x10000;
    target[0] = static_cast<uint16_t>(0xD800 + (ch >> 10));
    target[1] = static_cast<uint16_t>(0xDC00 + (ch & 0x3FF));
}

// The 3-byte form of a surrogate unit as WideToUtf8 writes it: ED, then
// A0..AF (high) or B0..BF (low), then a trailing byte. `count` bytes at p are
// checked, fewer than 3 when the text ends early.
bool IsEncodedSurrogatePrefix(const uint8_t* p, ptrdiff_t count, bool high)
{
    if (count >= 1 && p[0] != 0xED) return false;
    if (count >= 2 && (high ? (p[1] < 0xA0 || p[1] > 0xAF) : (p[1] < 0xB0 || p[1] > 0xBF)))
        return false;
    if (count >= 3 && (p[2] < 0x80 || p[2] > 0xBF)) return false;
    return true;
}

// Value of a sequence of trailing + 1 bytes (the caller checked the bytes).
uint32_t DecodeSequence(const uint8_t* p, int trailing)
{
    uint32_t value = 0;
    for (int i = 0; i <= trailing; ++i) value = (value << 6) + p[i];
    return value - kOffsetsFromUtf8[trailing];
}

// The wide unit for a decoded value: UCS-2 holds nothing above U+FFFF, no
// surrogate code points and, by the rules of these routines, no 0.
wchar_t ToUcs2Unit(uint32_t value)
{
    if (value == 0 || value > 0xFFFF || IsSurrogate(value)) return kReplacement;
    return static_cast<wchar_t>(value);
}

uint32_t UnitOf(wchar_t ch)
{
    const uint32_t u = static_cast<uint32_t>(ch);
    return u > 0xFFFF ? 0xFFFDu : u;
}

// Bytes of the UTF-8 form of a code point (U+FFFD's 3 beyond U+10FFFF).
int Utf8Size(uint32_t ch)
{
    if (ch < 0x80) return 1;
    if (ch < 0x800) return 2;
    if (ch < 0x10000) return 3;
    if (ch <= 0x10FFFF) return 4;
    return 3;
}

// Writes `size` bytes of the UTF-8 form of ch: the first byte carries the
// length mark, each trailing byte 0x80 and six value bits.
void PutUtf8(uint32_t ch, int size, uint8_t* target)
{
    static const uint8_t kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    for (int i = size - 1; i > 0; --i) {
        target[i] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
        ch >>= 6;
    }
    target[0] = static_cast<uint8_t>(kFirstByteMark[size] | ch);
}

// Appends one unit (at most 0xFFFF) as 1, 2 or 3 bytes.
void AppendUnitAsUtf8(uint32_t unit, std::vector<uint8_t>& out)
{
    uint8_t bytes[3];
    const int size = Utf8Size(unit);
    PutUtf8(unit, size, bytes);
    out.insert(out.end(), bytes, bytes + size);
}

// The wide units of a character read by Utf8ReadChar: an encoded pair gives
// back its two units, any other character one UCS-2 unit.
void AppendWideUnits(uint32_t value, int size, std::wstring& out)
{
    if (size == 6) {
        uint16_t pair[2];
        PutPair(value, pair);
        out.push_back(static_cast<wchar_t>(pair[0]));
        out.push_back(static_cast<wchar_t>(pair[1]));
    } else {
        out.push_back(ToUcs2Unit(value));
    }
}

}  // namespace

EConversionResult Utf8ReadChar(const uint8_t* p, const uint8_t* end, uint32_t& value, int& size)
{
    if (!p || !end || p >= end) return SourceExhausted;
    const int trailing = Utf8TrailingBytes(*p);
    if (trailing >= end - p) return SourceExhausted;
    if (IsEncodedSurrogatePrefix(p, 3, true)) {
        // A high surrogate counts only with its low half right behind it.
        const uint8_t* low = p + 3;
        const ptrdiff_t left = end - low;
        if (!IsEncodedSurrogatePrefix(low, left < 3 ? left : 3, false)) return SourceIllegal;
        if (left < 3) return SourceExhausted;
        value = CombinePair(DecodeSequence(p, 2), DecodeSequence(low, 2));
        size = 6;
        return ConversionOK;
    }
    if (!Utf8IsLegal(p, trailing + 1)) return SourceIllegal;
    value = DecodeSequence(p, trailing);
    size = trailing + 1;
    return ConversionOK;
}

int Utf8TrailingBytes(uint8_t first)
{
    if (first < 0xC0) return 0;
    if (first < 0xE0) return 1;
    if (first < 0xF0) return 2;
    if (first < 0xF8) return 3;
    if (first < 0xFC) return 4;
    return 5;
}

bool Utf8IsLegal(const uint8_t* sequence, int length)
{
    if (!sequence || length < 1 || length > 4) return false;
    const uint8_t first = sequence[0];
    if (length == 4 && (sequence[3] < 0x80 || sequence[3] > 0xBF)) return false;
    if (length >= 3 && (sequence[2] < 0x80 || sequence[2] > 0xBF)) return false;
    if (length >= 2) {
        const uint8_t second = sequence[1];
        if (second > 0xBF) return false;
        switch (first) {
        case 0xE0:
            if (second < 0xA0) return false;
            break;
        case 0xED:
            if (second > 0x9F) return false;
            break;
        case 0xF0:
            if (second < 0x90) return false;
            break;
        case 0xF4:
            if (second > 0x8F) return false;
            break;
        default:
            if (second < 0x80) return false;
            break;
        }
    }
    if (first >= 0x80 && first < 0xC2) return false;
    return first <= 0xF4;
}

bool Utf8IsLegalAt(const std::vector<uint8_t>& text, uint32_t offset, int length)
{
    if (length < 1 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > text.size())
        return false;
    return Utf8IsLegal(text.data() + offset, length);
}

bool Utf8IsLegalSequence(const uint8_t* sequence, const uint8_t* end)
{
    if (!sequence || !end || sequence >= end) return false;
    const int length = Utf8TrailingBytes(*sequence) + 1;
    if (end - sequence < length) return false;
    return Utf8IsLegal(sequence, length);
}

bool Utf8IsValid(const uint8_t* text, uint32_t length)
{
    if (!text) return false;
    const uint8_t* p = text;
    const uint8_t* const end = text + length;
    while (p < end) {
        uint32_t value = 0;
        int size = 0;
        if (Utf8ReadChar(p, end, value, size) != ConversionOK) return false;
        p += size;
    }
    return true;
}

uint32_t Utf8CountChars(const char* text)
{
    if (!text) return 0;
    uint32_t count = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int trailing = Utf8TrailingBytes(*p++);
        while (trailing-- > 0 && *p) ++p;
        ++count;
    }
    return count;
}

size_t Utf8SizeOfWide(const wchar_t* text, uint32_t count)
{
    if (!text) return 0;
    size_t size = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t unit = UnitOf(text[i]);
        size += Utf8Size(unit);
    }
    return size;
}

namespace {

// Appends the characters between p and end to `out`; false at the first
// sequence that is cut or illegal, what came before it staying.
bool AppendUtf8AsWide(const uint8_t* p, const uint8_t* end, std::wstring& out)
{
    while (p < end) {
        uint32_t value = 0;
        int size = 0;
        if (Utf8ReadChar(p, end, value, size) != ConversionOK) return false;
        AppendWideUnits(value, size, out);
        p += size;
    }
    return true;
}

}  // namespace

bool Utf8ToWide(const uint8_t* text, uint32_t length, std::wstring& out)
{
    return text && AppendUtf8AsWide(text, text + length, out);
}

bool Utf8VectorToWide(const std::vector<uint8_t>& text, uint32_t offset, uint32_t length,
                      std::wstring& out)
{
    if (text.empty()) return true;
    if (static_cast<uint64_t>(offset) + length > text.size()) return false;
    return Utf8ToWide(text.data() + offset, length, out);
}

bool WideToUtf8(const std::wstring& text, std::vector<uint8_t>& out)
{
    out.clear();
    out.reserve(Utf8SizeOfWide(text.data(), static_cast<uint32_t>(text.size())));
    for (wchar_t ch : text) AppendUnitAsUtf8(UnitOf(ch), out);
    return true;
}

std::string WideToUtf8String(const std::wstring& text)
{
    std::vector<uint8_t> bytes;
    WideToUtf8(text, bytes);
    return std::string(bytes.begin(), bytes.end());
}

bool Utf8ToWideString(const char* text, size_t length, std::wstring& out)
{
    out.clear();
    if (!text) return true;
    // As Utf8ToWide reads, but without its 32-bit length.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    return AppendUtf8AsWide(p, p + length, out);
}

bool AsciiToWide(const char* text, std::wstring& out)
{
    if (!text) return false;
    bool ascii = true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 0x80) ascii = false;
        out.push_back(static_cast<wchar_t>(*p));
    }
    return ascii;
}

bool IsAscii(const char* text)
{
    if (!text) return true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p >= 0x80) return false;
    return true;
}

bool IsAsciiWide(const wchar_t* text)
{
    if (!text) return true;
    for (; *text; ++text)
        if (static_cast<uint32_t>(*text) >= 0x80) return false;
    return true;
}

bool Utf16BytesToWide(const uint8_t* bytes, uint32_t length, std::wstring& out)
{
    if (!bytes || length < 2) return false;
    bool bigEndian = false;
    uint64_t pos = 0;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        pos = 2;
    } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        bigEndian = true;
        pos = 2;
    }
    auto unitAt = [&](uint64_t at) -> uint32_t {
        return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
    };
    bool ok = true;
    while (pos + 2 <= length) {
        const uint32_t unit = unitAt(pos);
        pos += 2;
        if (IsHighSurrogate(unit)) {
            // A pair becomes one U+FFFD; a unit that is not its low half is
            // read on its own.
            if (pos + 2 <= length && IsLowSurrogate(unitAt(pos))) pos += 2;
            out.push_back(kReplacement);
            ok = false;
        } else if (IsLowSurrogate(unit)) {
            out.push_back(kReplacement);
            ok = false;
        } else {
            out.push_back(static_cast<wchar_t>(unit));
        }
    }
    return ok;
}

bool Utf32BytesToWide(const uint8_t* bytes, uint32_t length, std::wstring& out)
{
    if (!bytes || length < 4) return false;
    bool bigEndian = false;
    uint64_t pos = 0;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) {
        pos = 4;
    } else if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
        bigEndian = true;
        pos = 4;
    }
    bool ok = true;
    for (; pos + 4 <= length; pos += 4) {
        const uint8_t* p = bytes + pos;
        const uint32_t value =
            bigEndian
                ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        if (value > 0xFFFF) {
            out.push_back(kReplacement);
            ok = false;
        } else {
            out.push_back(static_cast<wchar_t>(value));
        }
    }
    return ok;
}

void AppendBytesToString(const std::vector<uint8_t>& bytes, std::string& out)
{
    out.reserve(out.size() + bytes.size());
    out.append(bytes.begin(), bytes.end());
}

void AppendCStringToVector(const char* text, std::vector<uint8_t>& out)
{
    if (!text) return;
    const size_t length = std::strlen(text);
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(text),
               reinterpret_cast<const uint8_t*>(text) + length);
}

// ---------------------------------------------------------------------------
// Range converters
//
// Every converter is one loop over a source encoding and a target encoding:
// read a character, look up how the converter treats it when the target
// cannot hold it as it is, check the room, write. What differs between the
// converters is a row of treatments (the policies below), not code.

namespace {

const uint32_t kMaxUnicode = 0x10FFFF;

// A character read from a source range: its code point, the source units it
// took and, from UTF-8, whether it was an encoded surrogate pair (which a
// UCS-2 target gives back as the two units it was written from).
struct Character {
    uint32_t value = 0;
    int units = 0;
    bool encodedPair = false;
};

// What a converter does with a character its target cannot hold as it is.
enum class Treatment {
    Keep,             // written as it is
    Stop,             // SourceIllegal; the character is not converted
    Replace,          // the target's replacement character, nothing reported
    ReplaceMarked,    // the replacement, and CharReplaced when nothing else went wrong
    ReplaceReported,  // the replacement, and SourceIllegal; the conversion goes on
    SkipReported      // nothing written, and SourceIllegal; the conversion goes on
};

// An unpaired surrogate unit in UTF-16 source.
enum class Unpaired {
    Illegal,        // SourceIllegal; a high surrogate in the last unit SourceExhausted
    Alone,          // read on its own; a high surrogate in the last unit SourceExhausted
    AloneEvenAtEnd  // read on its own, in the last unit too
};

struct Policy {
    Treatment surrogate;  // a surrogate code point
    Treatment tooLarge;   // a code point above what the target holds
    Unpaired unpaired;    // an unpaired surrogate unit, when the source is UTF-16
};

// Source encodings: Read takes the character at s (before end).

struct Utf8Source {
    using Unit = uint8_t;
    static EConversionResult Read(const Unit* s, const Unit* end, Unpaired, Character& ch)
    {
        const EConversionResult result = Utf8ReadChar(s, end, ch.value, ch.units);
        ch.encodedPair = ch.units == 6;
        return result;
    }
};

struct Utf16Source {
    using Unit = uint16_t;
    static EConversionResult Read(const Unit* s, const Unit* end, Unpaired unpaired, Character& ch)
    {
        ch.value = s[0];
        ch.units = 1;
        if (IsHighSurrogate(ch.value)) {
            if (end - s < 2)
                return unpaired == Unpaired::AloneEvenAtEnd ? ConversionOK : SourceExhausted;
            if (IsLowSurrogate(s[1])) {
                ch.value = CombinePair(ch.value, s[1]);
                ch.units = 2;
                return ConversionOK;
            }
        } else if (!IsLowSurrogate(ch.value)) {
            return ConversionOK;
        }
        return unpaired == Unpaired::Illegal ? SourceIllegal : ConversionOK;
    }
};

struct Utf32Source {
    using Unit = uint32_t;
    static EConversionResult Read(const Unit* s, const Unit*, Unpaired, Character& ch)
    {
        ch.value = *s;
        ch.units = 1;
        return ConversionOK;
    }
};

struct Ucs2Source {
    using Unit = wchar_t;
    static EConversionResult Read(const Unit* s, const Unit*, Unpaired, Character& ch)
    {
        ch.value = UnitOf(*s);
        ch.units = 1;
        return ConversionOK;
    }
};

// Target encodings: the largest code point they hold, their replacement
// character, whether one unit of room is checked before a character is
// looked at (all but UTF-8, whose room depends on the character), the units
// a character takes and how it is written.

struct Utf8Target {
    using Unit = uint8_t;
    static constexpr uint32_t kMax = kMaxUnicode;
    static constexpr uint32_t kReplacement = 0xFFFD;
    static constexpr bool kRoomFirst = false;
    static int Size(uint32_t value, bool) { return Utf8Size(value); }
    static void Put(uint32_t value, int size, Unit* t) { PutUtf8(value, size, t); }
};

struct Utf16Target {
    using Unit = uint16_t;
    static constexpr uint32_t kMax = kMaxUnicode;
    static constexpr uint32_t kReplacement = 0xFFFD;
    static constexpr bool kRoomFirst = true;
    static int Size(uint32_t value, bool) { return value > 0xFFFF ? 2 : 1; }
    static void Put(uint32_t value, int size, Unit* t)
    {
        if (size == 2)
            PutPair(value, t);
        else
            *t = static_cast<Unit>(value);
    }
};

struct Utf32Target {
    using Unit = uint32_t;
    static constexpr uint32_t kMax = kMaxUnicode;
    static constexpr uint32_t kReplacement = 0xFFFD;
    static constexpr bool kRoomFirst = true;
    static int Size(uint32_t, bool) { return 1; }
    static void Put(uint32_t value, int, Unit* t) { *t = value; }
};

struct Ucs2Target {
    using Unit = wchar_t;
    static constexpr uint32_t kMax = 0xFFFF;
    static constexpr uint32_t kReplacement = 0xFFFD;
    static constexpr bool kRoomFirst = true;
    // An encoded pair goes back as the two units WideToUtf8 wrote.
    static int Size(uint32_t, bool encodedPair) { return encodedPair ? 2 : 1; }
    static void Put(uint32_t value, int size, Unit* t)
    {
        if (size == 2) {
            uint16_t pair[2];
            PutPair(value, pair);
            t[0] = static_cast<Unit>(pair[0]);
            t[1] = static_cast<Unit>(pair[1]);
        } else {
            *t = static_cast<Unit>(value);
        }
    }
};

struct Latin1Target {
    using Unit = uint8_t;
    static constexpr uint32_t kMax = 0xFF;
    static constexpr uint32_t kReplacement = '?';
    static constexpr bool kRoomFirst = true;
    static int Size(uint32_t, bool) { return 1; }
    static void Put(uint32_t value, int, Unit* t) { *t = static_cast<Unit>(value); }
};

template <class From, class To>
EConversionResult Convert(const typename From::Unit** source, const typename From::Unit* sourceEnd,
                          typename To::Unit** target, typename To::Unit* targetEnd,
                          const Policy& policy)
{
    EConversionResult result = ConversionOK;
    bool replaced = false;
    const typename From::Unit* s = *source;
    typename To::Unit* t = *target;
    while (s < sourceEnd) {
        Character ch;
        const EConversionResult read = From::Read(s, sourceEnd, policy.unpaired, ch);
        if (read != ConversionOK) {
            result = read;
            break;
        }
        if (To::kRoomFirst && t >= targetEnd) {
            result = TargetExhausted;
            break;
        }
        // An encoded pair that the target writes as two units stays as it is.
        Treatment treatment = Treatment::Keep;
        if (ch.encodedPair && To::Size(ch.value, true) == 2)
            treatment = Treatment::Keep;
        else if (ch.value > To::kMax)
            treatment = policy.tooLarge;
        else if (IsSurrogate(ch.value))
            treatment = policy.surrogate;
        if (treatment == Treatment::Stop) {
            result = SourceIllegal;
            break;
        }
        uint32_t value = ch.value;
        int size = 0;
        if (treatment == Treatment::Keep) {
            size = To::Size(value, ch.encodedPair);
        } else if (treatment != Treatment::SkipReported) {
            value = To::kReplacement;
            size = To::Size(value, false);
        }
        if (targetEnd - t < size) {
            result = TargetExhausted;
            break;
        }
        if (size > 0) To::Put(value, size, t);
        t += size;
        s += ch.units;
        if (treatment == Treatment::ReplaceMarked) replaced = true;
        if (treatment == Treatment::ReplaceReported || treatment == Treatment::SkipReported)
            result = SourceIllegal;
    }
    *source = s;
    *target = t;
    return result == ConversionOK && replaced ? CharReplaced : result;
}

// The policy of each converter; those that take a mode have a strict and a
// lenient row. Some treatments no source reaches (UTF-16 and UCS-2 hold
// nothing above U+10FFFF, Utf8ReadChar gives no surrogate code point); they
// are filled in so that every row is whole.
using T = Treatment;
using U = Unpaired;
const Policy kUtf8ToUtf16[2] = {{T::Stop, T::Stop, U::Illegal},
                                {T::Replace, T::Replace, U::Illegal}};
const Policy kUtf8ToUcs2 = {T::ReplaceMarked, T::ReplaceMarked, U::Illegal};
const Policy kUtf8ToUtf32[2] = {{T::Stop, T::ReplaceReported, U::Illegal},
                                {T::Replace, T::ReplaceReported, U::Illegal}};
const Policy kUtf16ToUtf8[2] = {{T::Keep, T::ReplaceReported, U::Illegal},
                                {T::Keep, T::ReplaceReported, U::Alone}};
const Policy kUtf16ToUcs2 = {T::ReplaceMarked, T::ReplaceMarked, U::AloneEvenAtEnd};
const Policy kUtf16ToUtf32[2] = {{T::Keep, T::ReplaceReported, U::Illegal},
                                 {T::Keep, T::ReplaceReported, U::Alone}};
const Policy kUtf32ToUtf8[2] = {{T::Stop, T::ReplaceReported, U::Illegal},
                                {T::Keep, T::ReplaceReported, U::Illegal}};
const Policy kUtf32ToUtf16[2] = {{T::Stop, T::SkipReported, U::Illegal},
                                 {T::Replace, T::Replace, U::Illegal}};
const Policy kUtf32ToUcs2 = {T::ReplaceMarked, T::ReplaceMarked, U::Illegal};
const Policy kUcs2ToUtf16 = {T::Keep, T::Replace, U::Illegal};
const Policy kUcs2ToLatin1 = {T::ReplaceMarked, T::ReplaceMarked, U::Illegal};

const Policy& ForMode(const Policy (&rows)[2], int flags)
{
    return rows[flags == StrictConversion ? 0 : 1];
}

}  // namespace

EConversionResult Utf8ToUtf16(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target,
                              uint16_t* targetEnd, int flags)
{
    return Convert<Utf8Source, Utf16Target>(source, sourceEnd, target, targetEnd,
                                            ForMode(kUtf8ToUtf16, flags));
}

EConversionResult Utf8ToUcs2(const uint8_t** source, const uint8_t* sourceEnd, wchar_t** target,
                             wchar_t* targetEnd)
{
    return Convert<Utf8Source, Ucs2Target>(source, sourceEnd, target, targetEnd, kUtf8ToUcs2);
}

EConversionResult Utf8ToUtf32(const uint8_t** source, const uint8_t* sourceEnd, uint32_t** target,
                              uint32_t* targetEnd, int flags)
{
    return Convert<Utf8Source, Utf32Target>(source, sourceEnd, target, targetEnd,
                                            ForMode(kUtf8ToUtf32, flags));
}

EConversionResult Utf16ToUtf8(const uint16_t** source, const uint16_t* sourceEnd, uint8_t** target,
                              uint8_t* targetEnd, int flags)
{
    return Convert<Utf16Source, Utf8Target>(source, sourceEnd, target, targetEnd,
                                            ForMode(kUtf16ToUtf8, flags));
}

EConversionResult Utf16ToUcs2(const uint16_t** source, const uint16_t* sourceEnd, wchar_t** target,
                              wchar_t* targetEnd)
{
    return Convert<Utf16Source, Ucs2Target>(source, sourceEnd, target, targetEnd, kUtf16ToUcs2);
}

EConversionResult Utf16ToUtf32(const uint16_t** source, const uint16_t* sourceEnd,
                               uint32_t** target, uint32_t* targetEnd, int flags)
{
    return Convert<Utf16Source, Utf32Target>(source, sourceEnd, target, targetEnd,
                                             ForMode(kUtf16ToUtf32, flags));
}

EConversionResult Utf32ToUtf8(const uint32_t** source, const uint32_t* sourceEnd, uint8_t** target,
                              uint8_t* targetEnd, int flags)
{
    return Convert<Utf32Source, Utf8Target>(source, sourceEnd, target, targetEnd,
                                            ForMode(kUtf32ToUtf8, flags));
}

EConversionResult Utf32ToUtf16(const uint32_t** source, const uint32_t* sourceEnd,
                               uint16_t** target, uint16_t* targetEnd, int flags)
{
    return Convert<Utf32Source, Utf16Target>(source, sourceEnd, target, targetEnd,
                                             ForMode(kUtf32ToUtf16, flags));
}

EConversionResult Utf32ToUcs2(const uint32_t** source, const uint32_t* sourceEnd, wchar_t** target,
                              wchar_t* targetEnd)
{
    return Convert<Utf32Source, Ucs2Target>(source, sourceEnd, target, targetEnd, kUtf32ToUcs2);
}

EConversionResult Ucs2ToUtf16(const wchar_t** source, const wchar_t* sourceEnd, uint16_t** target,
                              uint16_t* targetEnd)
{
    return Convert<Ucs2Source, Utf16Target>(source, sourceEnd, target, targetEnd, kUcs2ToUtf16);
}

EConversionResult Ucs2ToLatin1(const wchar_t** source, const wchar_t* sourceEnd, uint8_t** target,
                               uint8_t* targetEnd)
{
    return Convert<Ucs2Source, Latin1Target>(source, sourceEnd, target, targetEnd, kUcs2ToLatin1);
}

EConversionResult Latin1ToUcs2(const uint8_t** source, const uint8_t* sourceEnd, wchar_t** target,
                               wchar_t* targetEnd)
{
    const uint8_t* s = *source;
    wchar_t* t = *target;
    if (targetEnd - t <= sourceEnd - s) return TargetExhausted;
    while (s < sourceEnd) *t++ = static_cast<wchar_t>(*s++);
    *source = s;
    *target = t;
    return ConversionOK;
}
