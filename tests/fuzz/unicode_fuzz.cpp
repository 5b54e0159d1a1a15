// Arbitrary bytes through the text decoders that take outside data: UTF-8,
// UTF-16 and UTF-32 byte decoding, the range converters (with targets of
// every size up to the need) and the code-page conversions.
#include "platform/CodePageConverter.h"
#include "platform/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

template <typename S, typename T, typename Converter>
void Range(const std::vector<S>& source, size_t room, Converter convert)
{
    std::vector<T> target(room);
    const S* s = source.data();
    T* t = target.data();
    convert(&s, source.data() + source.size(), &t, target.data() + target.size());
    if (s < source.data() || s > source.data() + source.size()) __builtin_trap();
    if (t < target.data() || t > target.data() + target.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    if (size == 0) return 0;
    const uint8_t control = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    const int flags = control & 1;
    const size_t room = control >> 1;

    std::wstring wide;
    // Only a crash or a leak matters here: results are ignored on purpose.
    (void)Utf8ToWide(bytes.data(), length, wide);
    (void)Utf8VectorToWide(bytes, control % (length + 1), length / 2, wide);
    Utf8IsValid(bytes.data(), length);
    (void)Utf16BytesToWide(bytes.data(), length, wide);
    (void)Utf32BytesToWide(bytes.data(), length, wide);
    std::vector<uint8_t> utf8;
    WideToUtf8(wide, utf8);

    std::vector<uint16_t> units(bytes.size() / 2);
    for (size_t i = 0; i < units.size(); ++i) units[i] = bytes[2 * i] | (bytes[2 * i + 1] << 8);
    std::vector<uint32_t> scalars(bytes.size() / 4);
    for (size_t i = 0; i < scalars.size(); ++i)
        scalars[i] = units[2 * i] | (static_cast<uint32_t>(units[2 * i + 1]) << 16);
    const std::vector<wchar_t> ucs2(wide.begin(), wide.end());

    // What the writer writes, the readers take back: 16-bit units (surrogate
    // pairs included) through UTF-8 and back are the same units, but for 0,
    // which reads back as U+FFFD. Only a lone surrogate may stop the reading,
    // and then what came before it stays.
    std::wstring units16(units.begin(), units.end());
    WideToUtf8(units16, utf8);
    for (wchar_t& unit : units16)
        if (unit == 0) unit = 0xFFFD;
    utf8.push_back(0);  // never an empty (null) buffer; a 0 byte reads as U+FFFD
    const uint32_t written = static_cast<uint32_t>(utf8.size() - 1);
    std::wstring back;
    const bool read = Utf8ToWide(utf8.data(), written, back);
    if (read != Utf8IsValid(utf8.data(), written)) __builtin_trap();
    if (back.size() > units16.size() || units16.compare(0, back.size(), back) != 0)
        __builtin_trap();
    if (read && back != units16) __builtin_trap();
    if (!read) {
        const uint32_t stop = back.size() < units16.size() ? units16[back.size()] : 0;
        const bool pairFollows =
            stop >= 0xD800 && stop <= 0xDBFF && back.size() + 1 < units16.size() &&
            units16[back.size() + 1] >= 0xDC00 && units16[back.size() + 1] <= 0xDFFF;
        if (stop < 0xD800 || stop > 0xDFFF || pairFollows) __builtin_trap();
    }

    Range<uint8_t, uint16_t>(bytes, room, [&](auto... a) { return Utf8ToUtf16(a..., flags); });
    Range<uint8_t, wchar_t>(bytes, room, [](auto... a) { return Utf8ToUcs2(a...); });
    Range<uint8_t, uint32_t>(bytes, room, [&](auto... a) { return Utf8ToUtf32(a..., flags); });
    Range<uint16_t, uint8_t>(units, room, [&](auto... a) { return Utf16ToUtf8(a..., flags); });
    Range<uint16_t, wchar_t>(units, room, [](auto... a) { return Utf16ToUcs2(a...); });
    Range<uint16_t, uint32_t>(units, room, [&](auto... a) { return Utf16ToUtf32(a..., flags); });
    Range<uint32_t, uint8_t>(scalars, room, [&](auto... a) { return Utf32ToUtf8(a..., flags); });
    Range<uint32_t, uint16_t>(scalars, room, [&](auto... a) { return Utf32ToUtf16(a..., flags); });
    Range<uint32_t, wchar_t>(scalars, room, [](auto... a) { return Utf32ToUcs2(a...); });
    Range<wchar_t, uint16_t>(ucs2, room, [](auto... a) { return Ucs2ToUtf16(a...); });
    Range<wchar_t, uint8_t>(ucs2, room, [](auto... a) { return Ucs2ToLatin1(a...); });
    Range<uint8_t, wchar_t>(bytes, room, [](auto... a) { return Latin1ToUcs2(a...); });

    const CCodePageConverter& cv = CCodePageConverter::GetInstance();
    const int pages[] = {1253, 1252, 1251, 1254, 1257, 1250, 850, 437};
    const int page = pages[control % 8];
    std::string narrow;
    (void)cv.Utf8VectorToCodePage(bytes, narrow, control, true, page);
    const std::string terminated(bytes.begin(), bytes.end());
    (void)cv.Utf8ToCodePage(reinterpret_cast<const uint8_t*>(terminated.c_str()), narrow, 1000,
                            true, page);
    (void)cv.CodePageToWide(bytes.data(), length, page, wide, true);
    (void)cv.WideToCodePage(wide.data(), static_cast<uint32_t>(wide.size()), page, narrow, true);
    (void)cv.ConvertCodePage(page, bytes.data(), length, pages[(control >> 3) % 8], narrow, true);
    (void)cv.CodePageToUtf8(terminated.c_str(), utf8, true, page);
    std::vector<wchar_t> fixed(room);
    (void)cv.CodePageToWideFixed(bytes.data(), length, page, fixed.data(),
                                 static_cast<uint32_t>(fixed.size()), control & 2);
    return 0;
}
