// Reverb cores: reverb-time tables from the line lengths, the high-damp and
// reverb-time words, the pre-EQ rows (quoted rows, the out-of-range gains),
// and the room, hall and early-reflection page handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoreTestSupport.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXReverbCores.h"

namespace {

using fxtest::CoreWordsTest;
using fxtest::WordLog;

// Full scale. Its uses are all in constant initialisers, which clang does
// not count as uses.
[[maybe_unused]] constexpr int32_t FS = 0x7fffffff;
// Lengths are in samples at 48 kHz. Order matters: the first line is the reference for the
// high-damp words, and the sign of a reverb-time word depends on the line's position.
constexpr FXReverbLineLengths kHallLengths = {{5450, 5278, 4846, 4798}};
constexpr FXReverbLineLengths kRoomLengths = {{4318, 3454, 2926, 2014}};

TEST(ReverbTimeTables, FollowTheDecayRule)
{
    // The second argument is the number of 0.1 s steps, so the hall table covers 0.1 s to 10.0 s
    // and the room table 0.1 s to 3.0 s. Entry i stands for (i + 1) / 10 seconds.
    const FXReverbTimeTables hall = FXMakeReverbTimeTables(kHallLengths, 100);
    const FXReverbTimeTables room = FXMakeReverbTimeTables(kRoomLengths, 30);
    EXPECT_EQ(hall.entries, 100);
    EXPECT_EQ(room.entries, 30);
    EXPECT_EQ(hall.table[0][0], 12);
    EXPECT_EQ(hall.table[0][99], 30295);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 100; ++i) {
            SCOPED_TRACE(j * 1000 + i);
            // The signal must fall by 60 dB, a factor of 10^-3, over the reverb time, and one pass
            // through a line uses up length / 48000 seconds of it. For the 5450-sample line at 0.1
            // s this gives 32767 x 10^-3.40625 = 12.86, stored as 12.
            const double rule = 32767.0 * std::pow(10.0, -3.0 * kHallLengths.length[j] /
                                                             ((i + 1) / 10.0 * 48000.0));
            // A tolerance of one unit lets the table truncate or carry a small rounding error
            // without tying it to this double-precision formula.
            EXPECT_LE(std::abs(hall.table[j][i] - rule), 1.0);
            EXPECT_LE(hall.table[j][i], 32767);
            if (i > 0) {
                // A longer reverb time may never give a smaller gain, whatever the rounding does
                // to neighbouring entries.
                EXPECT_GE(hall.table[j][i], hall.table[j][i - 1]);
            }
        }
    EXPECT_EQ(room.table[3][30], 0) << "rooms stop at 30 entries";
}

TEST(ReverbPreEQ, QuotedRowsAndTheShelfRule)
{
    const FXReverbPreEQTables& t = FXGetReverbPreEQTables();
    // Gains count half decibels from -30 to 30, so adding 30 turns -15 dB into index 0 and +15 dB
    // into index 60. Tables 0 and 1 are the high shelf at its two corners, tables 2 and 3 the low
    // shelf.
    auto row = [&](int table, int gain) {
        return std::vector<int32_t>(t.row[table][gain + 30], t.row[table][gain + 30] + 3);
    };
    auto words = [](uint32_t a, uint32_t b, uint32_t c) {
        return std::vector<int32_t>{static_cast<int32_t>(a), static_cast<int32_t>(b),
                                    static_cast<int32_t>(c)};
    };
    // 0 dB rows of both corners.
    EXPECT_EQ(row(0, 0), words(0x00800000, 0xff96f3f8, 0x00690c00));
    EXPECT_EQ(row(2, 0), words(0x00800000, 0xff881d6a, 0x0077e294));
    EXPECT_EQ(row(1, 0)[0], 0x00800000);
    EXPECT_EQ(row(3, 0)[0], 0x00800000);
    // Rounding down moves a negative word away from zero. A magnitude between 0x690c00 and
    // 0x690c08, for example, becomes 0x690c00 when positive and -0x690c08 when negative, hence the
    // extra 8.
    EXPECT_EQ(row(1, 0)[1], -row(1, 0)[2] - 8) << "b1 = -a1 before rounding down";
    // Telling rows of the same shelves (1500 Hz high, 500 Hz low).
    EXPECT_EQ(row(0, -30), words(0x00203298, 0xfff6c160, 0x00690c00));
    // In the quoted rows a cut keeps the third word of the 0 dB row, while a boost changes all
    // three. Both signs of gain therefore need their own samples.
    EXPECT_EQ(row(0, 1), words(0x0086de30, 0xff915110, 0x0067d0b8));
    EXPECT_EQ(row(0, 30), words(0x01fcdb40, 0xfe5e6468, 0x0024c050));
    EXPECT_EQ(row(2, -30), words(0x007caa00, 0xff84c76a, 0x0077e294));
    EXPECT_EQ(row(2, -1), words(0x007fc5e4, 0xff87e350, 0x0077e294));
    EXPECT_EQ(row(2, 1), words(0x00803a34, 0xff87e6e6, 0x0078534e));
    EXPECT_EQ(row(2, 30), words(0x00836cd8, 0xff84e828, 0x007e84b0));
    for (int table = 0; table < 4; ++table)
        for (int g = -30; g <= 30; ++g)
            for (int32_t w : row(table, g)) {
                SCOPED_TRACE(table * 100 + g);
                // High-shelf words are multiples of 8 and low-shelf words multiples of 2. The
                // remainder test also holds for negative words, since it only asks for zero.
                EXPECT_EQ(w % (table < 2 ? 8 : 2), 0);
            }
}

class ReverbWords : public CoreWordsTest {};

TEST_F(ReverbWords, ReverbTimeAndHighDamp)
{
    // Static storage lets the lambdas below use the table without a capture, which a lambda must
    // avoid if it is to convert to a plain function pointer.
    static const FXReverbTimeTables hall = FXMakeReverbTimeTables(kHallLengths, 100);
    auto time = [](int32_t c, FXParamHandlerArgs& a) { return FXHandleReverbTime(c, a, 47, hall); };
    auto damp = [](int32_t c, FXParamHandlerArgs& a) {
        return FXHandleHighDamp(c, a, 48, kHallLengths);
    };
    // Value 1 picks entry 0, so the first word is 12 x 65536 = 0x000c0000. The gain sits in the
    // upper 16 bits, and the second and fourth lines are negated. Reverb-time words take every
    // other address from 47, and the damping words fill the gaps from 48.
    Apply(time, 1);
    EXPECT_EQ(Log(), (WordLog{{47, {0x000c0000}},
                              {49, {-hall.table[1][0] * 65536}},
                              {51, {hall.table[2][0] * 65536}},
                              {53, {-hall.table[3][0] * 65536}}}));
    Apply(time, 100);
    EXPECT_EQ(image.coef[47], 30295 * 65536);
    EXPECT_EQ(Parse(time, "2.5"), 25);

    dsp.Forget();
    // At 100 the first line gets full scale and the others the same value scaled by their length
    // over the first: 5278 / 5450 of full scale is 2079709851.
    Apply(damp, 100);
    EXPECT_EQ(Log(),
              (WordLog{{48, {FS}}, {50, {2079709851}}, {52, {1909487294}}, {54, {1890573676}}}));
    dsp.Forget();
    Apply(damp, 0);
    EXPECT_EQ(Log(), (WordLog{{48, {0}}, {50, {0}}, {52, {0}}, {54, {0}}}));
}

TEST_F(ReverbWords, PageWordsAtTheirEdges)
{
    // Pre delays are 48 samples per millisecond plus one, so 200 ms gives 9601 and 0 ms still
    // gives 1. Percentages truncate: 8388607 x 50 / 100 becomes 4194303. The wet/dry rows also fix
    // the order of the transfers, wet word before dry word.
    CheckHandlerLogs({
        {"room pre delay 0", FXHandleRoomPreDelay, 0, {{36, {1}}}},
        {"room pre delay 200", FXHandleRoomPreDelay, 200, {{36, {9601}}}},
        {"room thru 100", FXHandleRoomPreDelayThru, 100, {{37, {8388607}}}},
        {"room thru 50", FXHandleRoomPreDelayThru, 50, {{37, {4194303}}}},
        {"room ER 100",
         FXHandleRoomERLevel,
         100,
         {{55, {6291456}}, {56, {8388607}}, {57, {3145728}}, {58, {4718592}}}},
        {"room ER 50",
         FXHandleRoomERLevel,
         50,
         {{55, {3145728}}, {56, {4194303}}, {57, {1572864}}, {58, {2359296}}}},
        {"room reverb level 100", FXHandleRoomReverbLevel, 100, {{54, {0x7fffff}}}},
        {"room EQ trim 100", FXHandleRoomEQTrim, 100, {{24, {0x3fffffff}}}},
        {"room wet/dry 100", FXHandleRoomWetDry, 100, {{22, {FS}}, {21, {0}}}},
        {"hall pre delay 200", FXHandleHallPreDelay, 200, {{44, {9601}}}},
        {"hall thru 100", FXHandleHallPreDelayThru, 100, {{43, {8388607}}}},
        {"hall EQ trim 100", FXHandleHallEQTrim, 100, {{28, {0x3fffffff}}}},
        {"hall EQ trim 0", FXHandleHallEQTrim, 0, {{28, {0}}}},
        {"hall wet/dry 100", FXHandleHallWetDry, 100, {{26, {FS}}, {25, {0}}}},
    });
}

TEST_F(ReverbWords, PreEQRowsByCornerOneTransferEach)
{
    const FXReverbPreEQTables& t = FXGetReverbPreEQTables();
    auto row = [&](int table, int index) {
        return std::vector<int32_t>(t.row[table][index], t.row[table][index] + 3);
    };
    struct Case {
        const char* name;
        FXParamHandler handler;
        int32_t value;
        // A shelf row depends on both gain and corner, but a handler is passed only one of them.
        // The other must already be stored in this parameter when the handler runs.
        int32_t param;  // the sibling parameter set first
        int32_t sibling;
        int32_t word;
        std::vector<int32_t> words;
    };
    // In the first case gain 10 with corner 1 selects low-shelf table 2 + 1 = 3 at index 10 + 30 =
    // 40. The corner cases work the other way round, with the gain as the stored sibling.
    const Case cases[] = {
        {"room low gain, corner 1", FXHandleRoomPreLEQGain, 10, 12, 1, 30, row(3, 40)},
        {"room high gain, corner 0", FXHandleRoomPreHEQGain, -30, 13, 0, 33, row(0, 0)},
        {"room low corner 0", FXHandleRoomPreLEQFc, 0, 7, 30, 30, row(2, 60)},
        {"room high corner 1", FXHandleRoomPreHEQFc, 1, 8, -4, 33, row(1, 26)},
        {"hall low gain", FXHandleHallPreLEQGain, 0, 10, 0, 37, row(2, 30)},
        {"hall high gain, corner 1", FXHandleHallPreHEQGain, 5, 11, 1, 40, row(1, 35)},
        {"hall low corner 1", FXHandleHallPreLEQFc, 1, 5, -7, 37, row(3, 23)},
        {"hall high corner 0", FXHandleHallPreHEQFc, 0, 6, 12, 40, row(0, 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetP(c.param, c.sibling);
        // The log is cleared after the sibling is stored, so it holds only what the handler under
        // test sends. All three words must arrive as one transfer, because separate ones would
        // show up as extra log entries.
        dsp.Forget();
        Apply(c.handler, c.value);
        EXPECT_EQ(Log(), (WordLog{{c.word, c.words}}));
    }
    EXPECT_EQ(Parse(FXHandleRoomPreLEQGain, "2.5"), 5);
    EXPECT_EQ(Parse(FXHandleHallPreHEQGain, "-15"), -30);
}

TEST_F(ReverbWords, GainOutsideTheTableTakesTheNearerEnd)
{
    const FXReverbPreEQTables& t = FXGetReverbPreEQTables();
    // Gain -31 would give index -1, just before the table, and 99 would give 129, far past its
    // last row at 60. Both must be limited before the lookup.
    FXWritePreHighEQGain(args, 0, -31, 10);
    EXPECT_EQ(Words(10, 3), std::vector<int32_t>(t.row[0][0], t.row[0][0] + 3));
    FXWritePreLowEQGain(args, 3, 99, 10);  // corner 3 AND 1 = corner 1
    EXPECT_EQ(Words(10, 3), std::vector<int32_t>(t.row[3][60], t.row[3][60] + 3));
    FXWritePreLowEQGain(args, 0, -1000, 10);
    EXPECT_EQ(Words(10, 3), std::vector<int32_t>(t.row[2][0], t.row[2][0] + 3));
}

TEST_F(ReverbWords, EarlyReflectionPreEQ)
{
    FXCoefImage reference;
    // Parameters 4 and 5 hold the low and high gains, 9 and 10 the corners. The stored corners 1
    // and 0 are the opposite of the values applied first, so a corner handler that used the stored
    // value instead of its argument would fail.
    SetP(4, 6);
    SetP(5, -8);
    SetP(9, 1);
    SetP(10, 0);
    FXSetDSPAccess(nullptr);
    // The last argument runs opposite to the corner parameter: the reference passes 1 where the
    // handler gets corner 0, and 0 where it gets corner 1. The low shelf fills words 0 to 2 and
    // the high shelf words 3 to 5.
    FXWritePreLowEQCoefs(reference, kSlot, 0, 6, 1);
    FXWritePreHighEQCoefs(reference, kSlot, 3, -8, 0);
    FXSetDSPAccess(&dsp);
    Apply(FXHandleERPreLEQFc, 0);
    Apply(FXHandleERPreHEQFc, 1);
    EXPECT_EQ(Words(0, 6), std::vector<int32_t>(reference.coef, reference.coef + 6));

    FXSetDSPAccess(nullptr);
    FXWritePreLowEQCoefs(reference, kSlot, 0, 6, 0);
    FXWritePreHighEQCoefs(reference, kSlot, 3, -8, 1);
    FXSetDSPAccess(&dsp);
    Apply(FXHandleERPreLEQGain, 6);   // corner parameter 9 = 1: "Mid-Low"
    Apply(FXHandleERPreHEQGain, -8);  // corner parameter 10 = 0: "High"
    EXPECT_EQ(Words(0, 6), std::vector<int32_t>(reference.coef, reference.coef + 6));
    EXPECT_EQ(Parse(FXHandleERPreLEQGain, "3"), 6);
}

}  // namespace
