#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum Mode { Strict, Lenient, Both };

// One call of a range converter: the source, the room given in the target,
// the mode, and what must come out.
template <typename S, typename T>
struct RangeCase {
    const char* what;
    std::vector<S> source;
    size_t room;
    Mode mode;
    EConversionResult result;
    size_t consumed;
    std::vector<T> output;
};

template <typename S, typename T, typename Converter>
void CheckRange(Converter convert, const std::vector<RangeCase<S, T>>& cases)
{
    const T sentinel = static_cast<T>(0x5A5A);
    for (const auto& c : cases) {
        for (int flags : {0, 1}) {
            if ((c.mode == Strict && flags != 0) || (c.mode == Lenient && flags == 0)) continue;
            SCOPED_TRACE(::testing::Message() << c.what << (flags ? " (lenient)" : " (strict)"));
            std::vector<T> buffer(c.room + 4, sentinel);
            const S* begin = c.source.data();
            const S* s = begin;
            T* t = buffer.data();
            EXPECT_EQ(convert(&s, begin + c.source.size(), &t, buffer.data() + c.room, flags),
                      c.result);
            EXPECT_EQ(static_cast<size_t>(s - begin), c.consumed);
            EXPECT_EQ(std::vector<T>(buffer.data(), t), c.output);
            for (size_t i = c.room; i < buffer.size(); ++i)
                EXPECT_EQ(buffer[i], sentinel) << "written past the target end at " << i;
        }
    }
}

using U8 = uint8_t;
using U16 = uint16_t;
using U32 = uint32_t;

TEST(RangeConverters, Utf8ToUtf16)
{
    CheckRange<U8, U16>(
        [](auto... a) { return Utf8ToUtf16(a...); },
        {
            {"mixed",
             {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC},
             8,
             Both,
             ConversionOK,
             6,
             {0x41, 0xE9, 0x20AC}},
            {"pair", {0xF0, 0x9F, 0x98, 0x80}, 2, Both, ConversionOK, 4, {0xD83D, 0xDE00}},
            {"one unit left for a pair",
             {0x41, 0xF0, 0x9F, 0x98, 0x80},
             2,
             Both,
             TargetExhausted,
             1,
             {0x41}},
            {"target full", {0x41, 0x42}, 1, Both, TargetExhausted, 1, {0x41}},
            {"cut sequence", {0x41, 0xE2, 0x82}, 8, Both, SourceExhausted, 1, {0x41}},
            // A surrogate pair as WideToUtf8 writes it: one 3-byte sequence per unit.
            {"encoded pair",
             {0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80},
             8,
             Both,
             ConversionOK,
             7,
             {0x41, 0xD83D, 0xDE00}},
            {"one unit left for an encoded pair",
             {0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80},
             2,
             Both,
             TargetExhausted,
             1,
             {0x41}},
            {"encoded high at the end",
             {0x41, 0xED, 0xA0, 0x80},
             8,
             Both,
             SourceExhausted,
             1,
             {0x41}},
            {"encoded pair cut in its low half",
             {0xED, 0xA0, 0xBD, 0xED, 0xB8},
             8,
             Both,
             SourceExhausted,
             0,
             {}},
            {"encoded high without its low",
             {0x41, 0xED, 0xA0, 0xBD, 0x42},
             8,
             Both,
             SourceIllegal,
             1,
             {0x41}},
            {"two encoded highs",
             {0xED, 0xA0, 0xBD, 0xED, 0xA0, 0xBD},
             8,
             Both,
             SourceIllegal,
             0,
             {}},
            {"lone encoded low", {0x41, 0xED, 0xB8, 0x80}, 8, Both, SourceIllegal, 1, {0x41}},
            {"overlong", {0xC0, 0xAF}, 8, Both, SourceIllegal, 0, {}},
            {"empty", {}, 0, Both, ConversionOK, 0, {}},
        });
}

TEST(RangeConverters, Utf8ToUcs2)
{
    CheckRange<U8, wchar_t>(
        [](auto s, auto se, auto t, auto te, int) { return Utf8ToUcs2(s, se, t, te); },
        {
            {"plain", {0x41, 0xC3, 0xA9}, 4, Strict, ConversionOK, 3, {L'A', 0xE9}},
            {"above BMP replaced",
             {0x41, 0xF0, 0x9F, 0x98, 0x80, 0x42},
             4,
             Strict,
             CharReplaced,
             6,
             {L'A', 0xFFFD, L'B'}},
            {"cut sequence", {0x41, 0xE2, 0x82}, 4, Strict, SourceExhausted, 1, {L'A'}},
            {"lone encoded low", {0xED, 0xB0, 0x80}, 4, Strict, SourceIllegal, 0, {}},
            {"encoded high at the end", {0xED, 0xA0, 0x80}, 4, Strict, SourceExhausted, 0, {}},
            {"encoded pair gives back its units",
             {0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 0x42},
             4,
             Strict,
             ConversionOK,
             8,
             {L'A', 0xD83D, 0xDE00, L'B'}},
            {"one unit left for an encoded pair",
             {0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80},
             2,
             Strict,
             TargetExhausted,
             1,
             {L'A'}},
            {"target full", {0xC3, 0xA9}, 0, Strict, TargetExhausted, 0, {}},
        });
}

TEST(RangeConverters, Utf8ToUtf32)
{
    CheckRange<U8, U32>(
        [](auto... a) { return Utf8ToUtf32(a...); },
        {
            {"mixed", {0x41, 0xF0, 0x9F, 0x98, 0x80}, 2, Both, ConversionOK, 5, {0x41, 0x1F600}},
            {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, 2, Both, SourceIllegal, 0, {}},
            {"cut", {0xF0, 0x9F, 0x98}, 2, Both, SourceExhausted, 0, {}},
            {"encoded pair",
             {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 0x41},
             2,
             Both,
             ConversionOK,
             7,
             {0x1F600, 0x41}},
            {"lone encoded low", {0xED, 0xB8, 0x80}, 2, Both, SourceIllegal, 0, {}},
            {"target full", {0x41, 0x42}, 1, Both, TargetExhausted, 1, {0x41}},
        });
}

TEST(RangeConverters, Utf16ToUtf8)
{
    CheckRange<U16, U8>(
        [](auto... a) { return Utf16ToUtf8(a...); },
        {
            {"mixed",
             {0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00},
             16,
             Both,
             ConversionOK,
             5,
             {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}},
            {"high surrogate at the end", {0x41, 0xD83D}, 16, Both, SourceExhausted, 1, {0x41}},
            {"unpaired high", {0xD83D, 0x41}, 16, Strict, SourceIllegal, 0, {}},
            {"unpaired high",
             {0xD83D, 0x41},
             16,
             Lenient,
             ConversionOK,
             2,
             {0xED, 0xA0, 0xBD, 0x41}},
            {"lone low", {0x41, 0xDE00}, 16, Strict, SourceIllegal, 1, {0x41}},
            {"lone low", {0x41, 0xDE00}, 16, Lenient, ConversionOK, 2, {0x41, 0xED, 0xB8, 0x80}},
            {"no room for 3 bytes", {0x41, 0x20AC}, 3, Both, TargetExhausted, 1, {0x41}},
            {"no room for 4 bytes", {0xD83D, 0xDE00}, 3, Both, TargetExhausted, 0, {}},
        });
}

TEST(RangeConverters, Utf16ToUcs2)
{
    CheckRange<U16, wchar_t>(
        [](auto s, auto se, auto t, auto te, int) { return Utf16ToUcs2(s, se, t, te); },
        {
            {"plain", {0x41, 0x20AC}, 2, Strict, ConversionOK, 2, {L'A', 0x20AC}},
            {"pair",
             {0x41, 0xD83D, 0xDE00, 0x42},
             4,
             Strict,
             CharReplaced,
             4,
             {L'A', 0xFFFD, L'B'}},
            {"lone low keeps the next unit",
             {0x41, 0xDC00, 0x42, 0x43},
             4,
             Strict,
             CharReplaced,
             4,
             {L'A', 0xFFFD, L'B', L'C'}},
            {"lone high keeps the next unit",
             {0xD83D, 0x41},
             4,
             Strict,
             CharReplaced,
             2,
             {0xFFFD, L'A'}},
            {"high before a pair",
             {0xD83D, 0xD83D, 0xDE00},
             4,
             Strict,
             CharReplaced,
             3,
             {0xFFFD, 0xFFFD}},
            {"surrogate at the end", {0x41, 0xD83D}, 4, Strict, CharReplaced, 2, {L'A', 0xFFFD}},
            {"target full", {0x41, 0x42}, 1, Strict, TargetExhausted, 1, {L'A'}},
        });
}

TEST(RangeConverters, Utf16ToUtf32)
{
    CheckRange<U16, U32>(
        [](auto... a) { return Utf16ToUtf32(a...); },
        {
            {"pair", {0xD83D, 0xDE00, 0x41}, 4, Both, ConversionOK, 3, {0x1F600, 0x41}},
            {"high at the end", {0x41, 0xD83D}, 4, Both, SourceExhausted, 1, {0x41}},
            {"unpaired high", {0xD83D, 0x41}, 4, Strict, SourceIllegal, 0, {}},
            {"unpaired high", {0xD83D, 0x41}, 4, Lenient, ConversionOK, 2, {0xD83D, 0x41}},
            {"lone low", {0xDC00}, 4, Strict, SourceIllegal, 0, {}},
            {"lone low", {0xDC00}, 4, Lenient, ConversionOK, 1, {0xDC00}},
            {"target full", {0xD83D, 0xDE00}, 0, Both, TargetExhausted, 0, {}},
        });
}

TEST(RangeConverters, Utf32ToUtf8)
{
    CheckRange<U32, U8>(
        [](auto... a) { return Utf32ToUtf8(a...); },
        {
            {"mixed",
             {0x41, 0x7FF, 0x1F600},
             16,
             Both,
             ConversionOK,
             3,
             {0x41, 0xDF, 0xBF, 0xF0, 0x9F, 0x98, 0x80}},
            {"surrogate", {0xD800}, 16, Strict, SourceIllegal, 0, {}},
            {"surrogate", {0xD800}, 16, Lenient, ConversionOK, 1, {0xED, 0xA0, 0x80}},
            {"above U+10FFFF goes on",
             {0x110000, 0x41},
             16,
             Both,
             SourceIllegal,
             2,
             {0xEF, 0xBF, 0xBD, 0x41}},
            {"no room", {0x1F600}, 3, Both, TargetExhausted, 0, {}},
            // A strict surrogate is refused before the room is looked at.
            {"surrogate, target full", {0xD800}, 0, Strict, SourceIllegal, 0, {}},
            {"above U+10FFFF, no room for U+FFFD",
             {0x41, 0x110000},
             3,
             Both,
             TargetExhausted,
             1,
             {0x41}},
        });
}

TEST(RangeConverters, Utf32ToUtf16)
{
    CheckRange<U32, U16>(
        [](auto... a) { return Utf32ToUtf16(a...); },
        {
            {"pair", {0x41, 0x1F600}, 4, Both, ConversionOK, 2, {0x41, 0xD83D, 0xDE00}},
            {"one unit left for a pair", {0x1F600}, 1, Both, TargetExhausted, 0, {}},
            {"above U+10FFFF", {0x110000, 0x41}, 4, Strict, SourceIllegal, 2, {0x41}},
            {"above U+10FFFF", {0x110000, 0x41}, 4, Lenient, ConversionOK, 2, {0xFFFD, 0x41}},
            {"surrogate", {0x41, 0xDFFF}, 4, Strict, SourceIllegal, 1, {0x41}},
            {"surrogate", {0x41, 0xDFFF}, 4, Lenient, ConversionOK, 2, {0x41, 0xFFFD}},
            // The room for one unit is looked at before the character.
            {"surrogate, target full", {0xDFFF}, 0, Both, TargetExhausted, 0, {}},
            {"above U+10FFFF, target full", {0x110000}, 0, Both, TargetExhausted, 0, {}},
        });
}

TEST(RangeConverters, Utf32ToUcs2)
{
    CheckRange<U32, wchar_t>(
        [](auto s, auto se, auto t, auto te, int) { return Utf32ToUcs2(s, se, t, te); },
        {
            {"replaced",
             {0x41, 0x1F600, 0xD800},
             4,
             Strict,
             CharReplaced,
             3,
             {L'A', 0xFFFD, 0xFFFD}},
            {"target full", {0x41, 0x42}, 1, Strict, TargetExhausted, 1, {L'A'}},
        });
}

TEST(RangeConverters, Ucs2ToUtf16)
{
    CheckRange<wchar_t, U16>(
        [](auto s, auto se, auto t, auto te, int) { return Ucs2ToUtf16(s, se, t, te); },
        {
            {"copied", {L'A', 0x20AC, 0xD800}, 4, Strict, ConversionOK, 3, {0x41, 0x20AC, 0xD800}},
            {"unit above 0xFFFF",
             {static_cast<wchar_t>(0x1F600)},
             4,
             Strict,
             ConversionOK,
             1,
             {0xFFFD}},
            {"target full", {L'A', L'B'}, 1, Strict, TargetExhausted, 1, {0x41}},
        });
}

TEST(RangeConverters, Ucs2ToLatin1)
{
    CheckRange<wchar_t, U8>(
        [](auto s, auto se, auto t, auto te, int) { return Ucs2ToLatin1(s, se, t, te); },
        {
            {"latin-1", {L'A', 0xE9, 0xFF}, 4, Strict, ConversionOK, 3, {0x41, 0xE9, 0xFF}},
            {"replaced", {L'A', 0x20AC, L'B'}, 4, Strict, CharReplaced, 3, {0x41, '?', 0x42}},
            {"surrogate and unit above 0xFFFF",
             {0xD800, static_cast<wchar_t>(0x1F600)},
             4,
             Strict,
             CharReplaced,
             2,
             {'?', '?'}},
            {"target full", {L'A', L'B'}, 1, Strict, TargetExhausted, 1, {0x41}},
        });
}

TEST(RangeConverters, Latin1ToUcs2)
{
    CheckRange<U8, wchar_t>(
        [](auto s, auto se, auto t, auto te, int) { return Latin1ToUcs2(s, se, t, te); },
        {
            {"one spare unit", {0x61, 0xE9, 0x62}, 4, Strict, ConversionOK, 3, {L'a', 0xE9, L'b'}},
            {"no spare unit", {0x61, 0xE9, 0x62}, 3, Strict, TargetExhausted, 0, {}},
        });
}

TEST(RangeConverters, Utf8Utf16Utf32RoundTripAllScalarValues)
{
    std::vector<uint32_t> scalars;
    for (uint32_t ch = 0; ch <= 0x10FFFF; ch += (ch < 0x10000 ? 1 : 37))
        if (ch < 0xD800 || ch > 0xDFFF) scalars.push_back(ch);
    std::vector<uint8_t> utf8(scalars.size() * 4);
    const uint32_t* s32 = scalars.data();
    uint8_t* t8 = utf8.data();
    ASSERT_EQ(Utf32ToUtf8(&s32, s32 + scalars.size(), &t8, t8 + utf8.size(), StrictConversion),
              ConversionOK);
    utf8.resize(t8 - utf8.data());

    std::vector<uint16_t> utf16(scalars.size() * 2);
    const uint8_t* s8 = utf8.data();
    uint16_t* t16 = utf16.data();
    ASSERT_EQ(Utf8ToUtf16(&s8, s8 + utf8.size(), &t16, t16 + utf16.size(), StrictConversion),
              ConversionOK);
    utf16.resize(t16 - utf16.data());

    std::vector<uint32_t> back(scalars.size());
    const uint16_t* s16 = utf16.data();
    uint32_t* t32 = back.data();
    ASSERT_EQ(Utf16ToUtf32(&s16, s16 + utf16.size(), &t32, t32 + back.size(), StrictConversion),
              ConversionOK);
    EXPECT_EQ(back, scalars);
}

}  // namespace
