// The tape echo core through loaded tape echoes: handler words and
// transfers, tap pairs that read their partner by position, the two
// modulation functions, the setup callback and the texts.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CoreWordsFixture.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXTapeEcho.h"

namespace {

using fxtest::CoreWords;
using fxtest::kFS;
using fxtest::kFS24;
using fxtest::Text;
using fxtest::Transfer;

// The template argument is the effect type the fixture loads; the table test further down uses the
// same 61 as an index into FXEffectTable.
class TapeEchoCore : public fxtest::LoadedUnit<61> {};  // "Tape Echo"

TEST_F(TapeEchoCore, HandlerWords)
{
    // A log entry is a start word and the data of one transfer: low damp sends two values in one
    // transfer from word 5, while wet/dry makes two transfers. Percentages are cut, not rounded:
    // trim 37 is 2147483647 x 37 / 100 = 794568949. Low damp's second value is 8388607 minus twice
    // the first, and its curve steepens above 50: the first word falls by 209715 over the first
    // fifty steps, then by 37745 from 50 to 51 alone.
    const struct {
        const char* name;
        int32_t param, value;
        std::vector<Transfer> log;
    } cases[] = {
        {"input trim 0", 4, 0, {{0, {0}}}},
        {"input trim 37", 4, 37, {{0, {794568949}}}},
        {"input trim 100", 4, 100, {{0, {kFS}}}},
        {"wet/dry 100", 24, 100, {{1, {kFS}}, {2, {0}}}},
        {"pre tone 0", 0, 0, {{3, {kFS}}}},
        {"pre tone 1 (double)", 0, 1, {{3, {2126008810}}}},
        {"pre tone 100", 0, 100, {{3, {0}}}},
        {"high damp 0", 19, 0, {{4, {0}}}},
        {"high damp 1", 19, 1, {{4, {21474836}}}},
        {"high damp 100", 19, 100, {{4, {kFS}}}},
        {"low damp 0", 20, 0, {{5, {8388607, -8388607}}}},
        {"low damp 50", 20, 50, {{5, {8178892, -7969177}}}},
        {"low damp 51", 20, 51, {{5, {8141147, -7893687}}}},
        {"low damp 100", 20, 100, {{5, {6291458, -4194309}}}},
        {"tap 1 FB amt -100", 9, -100, {{7, {-kFS24}}}},
        {"tap 2 FB amt 100", 12, 100, {{8, {kFS24}}}},
        {"tap 3 FB amt 0", 15, 0, {{9, {0}}}},
        {"feedback 100", 16, 100, {{10, {kFS}}}},
        {"saturation 50", 21, 50, {{11, {1073741823}}}},
        {"wow 0.02 Hz", 22, 2, {{12, {1788}}}},
        {"wow 1.00 Hz", 22, 100, {{12, {89400}}}},
        {"wow depth 1", 23, 1, {{13, {4}}}},
        {"wow depth 100", 23, 100, {{13, {480}}}},
        {"tap 2 position 66", 5, 66, {{17, {5536480}}}},
        {"tap 3 position 100", 6, 100, {{18, {kFS24}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The whole log is compared, so an extra transfer or a changed order fails just as a wrong
        // value does.
        EXPECT_EQ(SetLog(row.param, row.value), row.log);
    }
}

TEST_F(TapeEchoCore, TapPairsReadTheirPartner)
{
    // {Level, Pan, left word} of taps 1-3.
    for (const auto& [level, pan, left] :
         {std::tuple{7, 8, 19}, std::tuple{10, 11, 21}, std::tuple{13, 14, 23}}) {
        SCOPED_TRACE("tap level parameter " + std::to_string(level));
        const int32_t right = left + 1;
        // The level handler reads the stored pan, so the centre must be in place first; level 100
        // then gives 8388607 / 2 = 4194303 on both sides.
        Set(pan, 50);
        EXPECT_EQ(SetLog(level, 100),
                  (std::vector<Transfer>{{left, {4194303}}, {right, {4194303}}}));
        // The pan handler now works from the stored level of 100 and moves the full word from one
        // side to the other.
        EXPECT_EQ(SetLog(pan, 0), (std::vector<Transfer>{{left, {kFS24}}, {right, {0}}}));
        EXPECT_EQ(SetLog(pan, 100), (std::vector<Transfer>{{left, {0}}, {right, {kFS24}}}));
        EXPECT_EQ(SetLog(level, 0), (std::vector<Transfer>{{left, {0}}, {right, {0}}}));
        // At level 0 a pan move still sends both words, and both stay 0.
        EXPECT_EQ(SetLog(pan, 30), (std::vector<Transfer>{{left, {0}}, {right, {0}}}));
    }
    dsp.Forget();
    // Called directly with pan 25 and level 80: left is 8388607 x 80 x 75 / 10000 = 5033164, right
    // is the same with 25 in place of 75.
    FXWriteTapPanLevel(UnitImage(), 0, 25, 80, 19, 20);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{19, {5033164}}, {20, {1677721}}}));
}

TEST_F(TapeEchoCore, WetDryModulation)
{
    // g is the stored wet/dry plus value x amount / 127, held to 0..100. At 50 both words are 0.75
    // of full scale; a side gains 1.5 % a step below its middle and 0.5 % above it, so g 52 gives
    // wet 0.76 and dry 0.72.
    const struct {
        const char* name;
        int32_t wetDry, amount, value;
        int32_t wet, dry;
    } cases[] = {
        {"g 49: one above the integer curve", 49, 0, 0, 1578400480, 1621350153},
        {"g 50", 50, 0, 0, 1610612735, 1610612735},
        {"g 100", 100, 0, 0, kFS, 0},
        {"g below 0", 0, -100, 127, 0, kFS},
        {"g above 100", 100, 100, 127, kFS, 0},
        {"g 0", 0, 0, 127, 0, kFS},
        {"g 35 + 64 x 35 / 127 = 52", 35, 35, 64, 1632087571, 1546188225},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Set(24, row.wetDry);
        Set(26, row.amount);
        // Both Set calls may send words of their own, which must not count as output of the
        // modulation.
        dsp.Forget();
        FXModulateTapeEchoA(UnitImage(), 0, 0, 24, 26, row.value);
        EXPECT_EQ(Log(0), (std::vector<Transfer>{{1, {row.wet}}, {2, {row.dry}}}));
    }
    // At 49 the modulation and FXCalcWetGain differ by one unit, so exchanging one for the other
    // would change the word sent.
    EXPECT_EQ(1578400480, FXCalcWetGain(49) + 1);
}

TEST_F(TapeEchoCore, FeedbackModulationClamps)
{
    // The product is cut before the sum: 64 x 35 / 127 is 17, and 35 + 17 = 52 gives 0.52 of full
    // scale, 1116691496.
    const struct {
        const char* name;
        int32_t amount, value, word;
    } cases[] = {
        {"35 + 35", 35, 127, 1503238552},
        {"negative sum to 0", -100, 127, 0},
        {"above 100 to 100", 100, 127, kFS},
        {"35 + 64 x 35 / 127", 35, 64, 1116691496},
    };
    // The base is set once, because the modulation adds to the stored value and does not overwrite
    // it; each row's sum starts from 35 again.
    Set(16, 35);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Set(18, row.amount);
        dsp.Forget();
        FXModulateTapeEchoB(UnitImage(), 0, 0, 16, 18, row.value);
        EXPECT_EQ(Log(0), (std::vector<Transfer>{{10, {row.word}}}));
    }
}

TEST(TapeEchoSetup, BaseWordAndMarksInSlotsFiveAndSix)
{
    for (const int16_t slot : {0, 3, 5, 6}) {
        SCOPED_TRACE(slot);
        FXCoefImage image;
        // The filled upper bytes show that the mark replaces the low byte alone. Entry 80, between
        // the two marked entries, must come through unchanged.
        image.program[2 * 79 + 1] = 0x123456ff;
        image.program[2 * 81 + 1] = 0x00000000;
        image.program[2 * 80 + 1] = 0x11111111;
        EXPECT_EQ(fxtest::SetupLog(FXTapeEchoSetup, image, slot),
                  (std::vector<Transfer>{{14, {slot * 0x40000}}}));
        const bool marked = slot == 5 || slot == 6;
        EXPECT_EQ(image.program[2 * 79 + 1], marked ? 0x12345609 : 0x123456ff);
        EXPECT_EQ(image.program[2 * 81 + 1], marked ? 9 : 0);
        EXPECT_EQ(image.program[2 * 80 + 1], 0x11111111);
    }
}

class TapeEchoTextsTable : public fxtest::LibraryTest {};

TEST_F(TapeEchoTextsTable, FormattersAndDescriptors)
{
    EXPECT_EQ(Text(FXFormatTapePan, 0), "L");
    EXPECT_EQ(Text(FXFormatTapePan, 1), "1");
    EXPECT_EQ(Text(FXFormatTapePan, 50), "50");
    EXPECT_EQ(Text(FXFormatTapePan, 100), "R");
    EXPECT_EQ(Text(FXFormatWowFreq, 2), "0.02");
    EXPECT_EQ(Text(FXFormatWowFreq, 25), "0.25");
    EXPECT_EQ(Text(FXFormatWowFreq, 100), "1.00");
    // Both effect types share the setup and the tap handlers although their parameter indices
    // differ, so a handler cannot rely on fixed indices. The level sits directly before its pan in
    // both.
    for (const auto& [type, pan, wow] : {std::tuple{61, 8, 22}, std::tuple{69, 11, 25}}) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        EXPECT_EQ(desc->setup, FXTapeEchoSetup);
        EXPECT_EQ(desc->params[pan]->formatter, FXFormatTapePan);
        EXPECT_EQ(desc->params[pan]->spec->handler, FXHandleTapeTap1Pan);
        EXPECT_EQ(desc->params[pan - 1]->spec->handler, FXHandleTapeTap1Level);
        EXPECT_EQ(desc->params[wow]->formatter, FXFormatWowFreq);
    }
}

TEST_F(CoreWords, TapeEchoBPMTapsReadTheirPartner)
{
    // Tap 1 has other parameter indices here than in type 61 (7 and 8), yet the same words 19 and
    // 20 must be written.
    LoadUnit(69);  // "Tape Echo BPM": tap 1 level 10, pan 11
    Set(11, 50);
    dsp.Forget();
    Set(10, 100);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{19, {4194303}}, {20, {4194303}}}));
}

}  // namespace
