// Guitar amplifier cores: amp model words and write order, amp simulation
// (silence, wait, new words), tone stack, cabinet words and texts, and the
// tables against their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "CoreTestSupport.h"
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"

namespace {

using fxtest::CoreWordsTest;
using fxtest::FormatText;
using fxtest::WordLog;

constexpr int32_t FS = 0x7fffffff;

TEST(AmpTables, QuotedValuesAndRules)
{
    const FXAmpModelData& amp = FXAmpModelTables;
    EXPECT_EQ(amp.bass[0][0], 0x006fbcec);
    EXPECT_EQ(amp.bass[0][50], 0x007c432f);
    EXPECT_EQ(amp.bass[0][100], 0x007edee9);
    for (int r = 0; r < FXAmpBassRows; ++r)
        for (int v = 1; v < FXAmpBassColumns; ++v) {
            SCOPED_TRACE(r * 1000 + v);
            EXPECT_GE(amp.bass[r][v], amp.bass[r][v - 1]) << "rows rise";
            EXPECT_LE(amp.bass[r][v], 0x7fffff);
        }
    const int32_t flat[5] = {0x7fffff, 0, 0, 0, 0};
    for (int t = 0; t < FXAmpTypeCount; ++t)
        for (int s = 0; s < FXAmpFilterSections; ++s)
            EXPECT_TRUE(std::equal(flat, flat + 5, amp.filters[t][s]));
    EXPECT_EQ(amp.row[7].gainWord, 0x0c06dc00);
    EXPECT_EQ(amp.row[15].triple[1], static_cast<int32_t>(0xfea21286));
    EXPECT_STREQ(FXAmpTypeNames[12], "ATELIER CLN");

    const FXGuitarCabinetData& cab = FXGuitarCabinetTables;
    for (int c = 0; c < FXGuitarCabinetCount; ++c) {
        EXPECT_EQ(cab.response[c][0], 0x7fffff);
        for (int i = 1; i < FXCabinetResponseWords; ++i) EXPECT_EQ(cab.response[c][i], 0);
        for (int s = 0; s < FXCabinetFilterSections; ++s)
            EXPECT_TRUE(std::equal(flat, flat + 5, cab.filters[c][s]));
    }
    EXPECT_EQ(cab.row[6].trimGain, 0x1764e3ff);
    EXPECT_EQ(cab.row[9].airD, 1143808);
    EXPECT_EQ(FXAmpSimTables[2][30], 0x00c30100);
    EXPECT_EQ(FXToneStackModels[0].C2, 8.19999999999999e-08);
}

TEST(AmpTables, CurvesAtTheirEnds)
{
    EXPECT_EQ(FXAmpPresenceCurve(0, 0), 0);
    EXPECT_EQ(FXAmpPresenceCurve(0, 100), FS);
    EXPECT_EQ(FXAmpPresenceCurve(4, 50), 0x1fffffff);
    EXPECT_EQ(FXAmpPresenceCurve(4, 100), FS);
    EXPECT_EQ(FXAmpMiddleCurve(0, 50), 2097151);              // mode 0 squares
    EXPECT_EQ(FXAmpMiddleCurve(3, 50), 50 * 0x7fffff / 100);  // mode 1 linear
    EXPECT_EQ(FXAmpTrebleCurve(3, 50), 2097151);              // mode 1 squares treble
    EXPECT_EQ(FXAmpTrebleCurve(4, 50), 50 * 0x7fffff / 100);  // mode 2 linear
    EXPECT_EQ(FXAmpSimFilterWord(0x00943d00), static_cast<int32_t>(0xff287a00));
    EXPECT_EQ(FXAmpSimFilterWord(0x003a1000), 0x00742000);
    EXPECT_EQ(FXAmpSimFilterWord(0x00ffff00), -512);
}

class AmpWords : public CoreWordsTest {
protected:
    static int32_t AmpType(int32_t c, FXParamHandlerArgs& a)
    {
        return FXHandleAmpType(c, a, 108, 109);
    }
};

TEST_F(AmpWords, AmpTypeWritesItsEightStepsInOrder)
{
    SetP(8, 50);
    SetP(9, 40);
    SetP(10, 60);
    SetP(11, 50);
    Apply(AmpType, 6);
    const FXAmpModelRow& row = FXAmpModelTables.row[6];
    const int32_t bass = FXAmpModelTables.bass[row.bassRow][50];
    const std::vector<std::pair<int32_t, size_t>> shape = Shape();
    // clang-format off
    const std::vector<std::pair<int32_t, size_t>> expected = {
        {1, 56},                                         // 1 six filter sections, one batch
        {35, 1},  {36, 1}, {108, 1}, {109, 1},           // 2 switch
        {11, 2},                                         // 3 pair 11/12
        {13, 2},                                         // 4 bass
        {98, 1},  {17, 1},                               // 5
        {96, 1},  {15, 2},                               // 6 middle, pair 15/16
        {97, 1},  {34, 1}, {60, 1},                      // 7 treble, 34, presence
        {57, 3},                                         // 8 triple
    };
    // clang-format on
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(Words(35, 2), (std::vector<int32_t>{0, 0x7fffff}));
    EXPECT_EQ(Words(108, 2), (std::vector<int32_t>{0, 0x0e8c0000}));
    EXPECT_EQ(Words(11, 2), (std::vector<int32_t>{row.word11, (row.word11 + 0x7fffff) / 2}));
    EXPECT_EQ(Words(13, 2), (std::vector<int32_t>{bass, (bass + 0x7fffff) / 2}));
    EXPECT_EQ(Words(15, 2), (std::vector<int32_t>{row.word15, (row.word15 + 0x7fffff) / 2}));
    EXPECT_EQ(image.coef[17], row.word17);
    EXPECT_EQ(image.coef[98], row.word98);
    EXPECT_EQ(image.coef[34], 4);
    EXPECT_EQ(image.coef[96], 40 * 0x7fffff / 100);
    EXPECT_EQ(image.coef[97], 60 * 0x7fffff / 100);
    EXPECT_EQ(image.coef[60], 0x1fffffff);
    EXPECT_EQ(Words(57, 3),
              (std::vector<int32_t>{0x00646d6c, 0x010d7a9a, static_cast<int32_t>(0xff0e17f9)}));
    EXPECT_EQ(Words(1, 5), (std::vector<int32_t>{0x7fffff, 0, 0, 0, 0}));

    // Switch 0 puts the gain into word a.
    Apply(AmpType, 12);
    EXPECT_EQ(Words(108, 2), (std::vector<int32_t>{0x20000000, 0}));
    EXPECT_EQ(Words(35, 2), (std::vector<int32_t>{0x7fffff, 0}));
}

TEST_F(AmpWords, ToneHandlersReadTheAmpType)
{
    SetP(3, 0);
    dsp.Forget();
    Apply(FXHandleAmpPresence, 0);
    Apply(FXHandleAmpPresence, 100);
    Apply(FXHandleAmpMiddle, 100);
    EXPECT_EQ(Log(), (WordLog{{60, {0}}, {60, {FS}}, {96, {0x7fffff}}}));
    SetP(3, 4);
    Apply(FXHandleAmpPresence, 50);
    Apply(FXHandleAmpTreble, 10);
    EXPECT_EQ(image.coef[60], 0x1fffffff);
    EXPECT_EQ(image.coef[97], 10 * 0x7fffff / 100);

    dsp.Forget();
    FXWriteAmpBassCoefs(image, kSlot, 0, 50);
    EXPECT_EQ(Log(), (WordLog{{13, {0x007c432f, (0x007c432f + 0x7fffff) / 2}}}));
}

std::vector<size_t> gWritesAtWait;
fxtest::RecordingDSP* gWaitDSP = nullptr;
unsigned gWaitedUs = 0;
void RecordWait(unsigned us)
{
    gWaitedUs += us;
    gWritesAtWait.push_back(gWaitDSP->writes.size());
}

TEST_F(AmpWords, AmpSimulationSilencesWaitsThenWrites)
{
    gWritesAtWait.clear();
    gWaitDSP = &dsp;
    gWaitedUs = 0;
    FXSetWaitFunction(RecordWait);
    auto amp = [](int32_t c, FXParamHandlerArgs& a) { return FXHandleAmplifierType(c, a, 3, 10); };
    for (int32_t type = 0; type < FXAmpSimTypeCount; ++type) {
        SCOPED_TRACE(type);
        for (int32_t& w : image.coef) w = 0x5a5a5a5a;
        dsp.Forget();
        gWritesAtWait.clear();
        gWaitedUs = 0;
        Apply(amp, type);
        const WordLog log = Log();
        ASSERT_EQ(log.size(), 3u);
        // The silence: word 3 and words 10..39 zero, in one transfer.
        EXPECT_EQ(log[0].first, 3);
        ASSERT_EQ(log[0].second.size(), 37u);
        EXPECT_EQ(log[0].second[0], 0);
        EXPECT_EQ(std::vector<int32_t>(log[0].second.begin() + 7, log[0].second.end()),
                  std::vector<int32_t>(30, 0));
        EXPECT_EQ(gWritesAtWait, std::vector<size_t>{1});
        EXPECT_EQ(gWaitedUs, 43u);
        std::vector<int32_t> filters;
        for (int i = 1; i < FXAmpSimWordCount; ++i)
            filters.push_back(FXAmpSimFilterWord(FXAmpSimTables[type][i]));
        EXPECT_EQ(log[1], (std::pair<int32_t, std::vector<int32_t>>{10, filters}));
        EXPECT_EQ(log[2].first, 3);
        EXPECT_EQ(log[2].second, std::vector<int32_t>{type == 1 ? 0x7fff0000 : 0x1fff0000});
    }
    // Type 2's third table word (bit 23 set) lands sign-extended in word 11.
    EXPECT_EQ(image.coef[11], static_cast<int32_t>(0xff243200));
    FXSetWaitFunction(nullptr);
}

TEST_F(AmpWords, ToneStackFiniteAtEveryEnd)
{
    for (int32_t type = 0; type < FXToneStackTypeCount; ++type)
        for (int32_t v : {0, 100}) {
            SCOPED_TRACE(type * 1000 + v);
            for (int32_t& w : image.coef) w = 0x5a5a5a5a;
            dsp.Forget();
            FXWriteToneStack(type, v, v, v, args);
            const WordLog log = Log();
            ASSERT_EQ(log.size(), 1u) << "one transfer";
            EXPECT_EQ(log[0].first, 40);
            ASSERT_EQ(log[0].second.size(), 9u);
            for (int32_t w : log[0].second) {
                EXPECT_GT(w, INT32_MIN);
                EXPECT_LT(w, INT32_MAX);
            }
            // G and H are poles inside the unit circle; the paths mirror
            // (negative values scale by 2^23, positive by 2^23 - 1).
            EXPECT_GT(image.coef[45], 0);
            EXPECT_LT(image.coef[45], 0x7fffff);
            EXPECT_GT(image.coef[48], 0);
            EXPECT_LT(image.coef[48], 0x7fffff);
            EXPECT_LE(std::abs(image.coef[44] + image.coef[43]), 1);
            EXPECT_LE(std::abs(image.coef[47] + image.coef[46]), 1);
        }
    FXWriteToneStack(0, 50, 50, 50, args);
    EXPECT_EQ(image.coef[45], 8375070);
    EXPECT_EQ(image.coef[48], 4188865);
    FXWriteToneStack(1, 50, 50, 50, args);
    EXPECT_EQ(image.coef[45], 8374294);
    EXPECT_EQ(image.coef[48], 5530110);

    dsp.Forget();
    FXWriteToneStack(4, 50, 50, 50, args);
    FXWriteToneStack(-1, 50, 50, 50, args);
    EXPECT_TRUE(dsp.writes.empty());
}

class CabinetWords : public CoreWordsTest {
protected:
    // Trim in parameter 4, Type 5, Air 6.
    static constexpr FXCabinetWords kWords = {20, {60, 61, 62, 63, 64, 65}, 70, 71,
                                              72, {80, 85, 95, 100}};
    static int32_t Type(int32_t c, FXParamHandlerArgs& a)
    {
        return FXHandleCabinetType(c, a, kWords);
    }
};

TEST_F(CabinetWords, TypeWritesInOrder)
{
    SetP(4, 100);
    SetP(6, 100);
    args.param = 5;
    Apply(Type, 6);
    const std::vector<std::pair<int32_t, size_t>> shape = Shape();
    // clang-format off
    const std::vector<std::pair<int32_t, size_t>> expected = {
        {20, 20},                                                   // response
        {70, 1},                                                    // trim
        {60, 1}, {61, 1}, {62, 1}, {63, 1}, {64, 1}, {65, 1},       // air
        {71, 2},                                                    // pair
        {80, 25},                                                   // filters 80..104
    };
    // clang-format on
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(Words(60, 6), (std::vector<int32_t>{52, 93, 52, 93, -4194048, 571776}));
    EXPECT_EQ(image.coef[70], 0x1764e3ff);
    EXPECT_EQ(Words(71, 2), (std::vector<int32_t>{0x007e8036, (0x007e8036 + 0x7fffff) >> 1}));
    EXPECT_EQ(Words(20, 2), (std::vector<int32_t>{0x7fffff, 0}));

    SetP(4, 100);
    Apply(Type, 3);
    EXPECT_EQ(image.coef[70], 0x20000000);
    SetP(4, 50);
    Apply(Type, 3);
    EXPECT_EQ(image.coef[70], 0x10000000);
}

TEST_F(CabinetWords, AirZeroAndCaps)
{
    dsp.Forget();
    FXWriteCabinetAir(image, kSlot, 0, 6, kWords.air);
    EXPECT_EQ(Log(), (WordLog{{60, {0}}, {61, {0}}, {62, {0}}, {63, {0}}, {64, {0}}, {65, {0}}}));
    // Air 200 on cabinet 7: 250 x 52 / 100 = 130 and 250 x 75 / 100 = 187 stop at 127.
    FXWriteCabinetAir(image, kSlot, 200, 7, kWords.air);
    EXPECT_EQ(Words(60, 4), (std::vector<int32_t>{127, 127, 127, 127}));
    EXPECT_EQ(image.coef[64], 250 * -1779456 / 100);
}

TEST(CabinetTexts, Names)
{
    EXPECT_EQ(FormatText(FXFormatGuitarCabinet, 0), "LINEN - 1x12");
    EXPECT_EQ(FormatText(FXFormatGuitarCabinet, 9), "WEST M35 - 4x12");
    EXPECT_EQ(FormatText(FXFormatGuitarCabinet, 10), "?");
}

}  // namespace
