// Pitch-shift cores and the model's effect-number map.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Libs/FXLibDSPInt/FXNumberMap.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "tests/FXLibDSPInt/FXTestSupport.h"

namespace {

using fxtest::RecordingDSP;

// ---------------------------------------------------------------------------
// Number map.

TEST(FXNumberMapTest, WholeYorlaMap)
{
    // Holds just the numbers that change; a number missing here has to map to itself. Several may
    // share one target, as 195 to 198 do with 147, and 181, 183, 191 and 199 map to 0.
    std::map<int32_t, int32_t> changed = {
        {109, 90},  {110, 91},  {111, 92},  {115, 94},  {116, 95},  {118, 96},  {119, 98},
        {120, 99},  {121, 102}, {122, 100}, {123, 101}, {124, 97},  {154, 110}, {155, 109},
        {156, 126}, {157, 111}, {171, 127}, {172, 133}, {173, 132}, {174, 131}, {175, 128},
        {176, 129}, {177, 130}, {178, 142}, {179, 141}, {180, 139}, {181, 0},   {182, 140},
        {183, 0},   {184, 138}, {185, 134}, {186, 135}, {187, 136}, {188, 137}, {189, 125},
        {190, 143}, {191, 0},   {192, 144}, {193, 145}, {194, 146}, {195, 147}, {196, 147},
        {197, 147}, {198, 147}, {199, 0}};
    // This run is shifted by a constant: 158 becomes 112 and 170 becomes 124.
    for (int32_t n = 158; n <= 170; ++n) changed[n] = n - 46;
    const FXNumberTableYorla table;
    for (int32_t n = 0; n < FXNumberTableSize; ++n) {
        SCOPED_TRACE(n);
        const auto it = changed.find(n);
        EXPECT_EQ(table.MapEffect(n), it == changed.end() ? n : it->second);
    }
    // Numbers outside the table give 0 instead of an index past its ends. 0x8005 shows that high
    // bits aren't masked off: a masked 5 would come back as 5.
    EXPECT_EQ(table.MapEffect(200), 0);
    EXPECT_EQ(table.MapEffect(0x8000), 0);
    EXPECT_EQ(table.MapEffect(0x8005), 0);
    EXPECT_EQ(table.MapEffect(-1), 0);
    // 183 tells the two tables apart: the base returns it unchanged, the model's table turns it
    // into 0.
    const FXNumberTableBase base;
    EXPECT_EQ(base.MapEffect(183), 183);
    // Through the base, the model's table is the one that answers.
    const FXNumberTableBase& viaBase = table;
    EXPECT_EQ(viaBase.MapEffect(183), 0);
    EXPECT_EQ(viaBase.MapEffect(163), 117);
}

// The library state is global, so each test starts and ends with a reset. TearDown runs before the
// fixture's members are destroyed, so dsp is still alive during the last reset.
class NumberMapLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FXResetLibrary();
        FXSetDSPAccess(&dsp);
    }
    void TearDown() override { FXResetLibrary(); }
    RecordingDSP dsp;
};

TEST_F(NumberMapLoadTest, LoadEffectMapsThroughTheModelTable)
{
    // After a plain reset a number table is already in place, without the test installing one.
    ASSERT_NE(FXSharedInfo::Get().NumberTable(), nullptr);
    FXCoefImage image;
    // The mapping happens inside LoadEffect, so the recorded program number is the mapped one. 26
    // is a number that stays, 163 lies in the shifted run and 196 is one of those sharing 147.
    image.LoadEffect(0, 1, fxtest::kTestReverb, 26);
    image.LoadEffect(1, 1, fxtest::kTestReverb, 163);
    image.LoadEffect(2, 1, fxtest::kTestReverb, 196);
    ASSERT_EQ(dsp.programs.size(), 3u);
    EXPECT_EQ(dsp.programs[0].number, 26);
    EXPECT_EQ(dsp.programs[1].number, 117);
    EXPECT_EQ(dsp.programs[2].number, 147);
}

// ---------------------------------------------------------------------------
// Pitch.

TEST(FXPitchTest, SwitchTexts)
{
    struct Row {
        const char* name;
        FXFormatter formatter;
        int32_t value;
        const char* text;
    };
    // One value past the last mode checks that the formatter answers "?" instead of reading beyond
    // its texts.
    const Row rows[] = {
        {"mode slow", FXFormatPitchMode, 0, "Slow"},
        {"mode medium", FXFormatPitchMode, 1, "Medium"},
        {"mode fast", FXFormatPitchMode, 2, "Fast"},
        {"mode outside", FXFormatPitchMode, 3, "?"},
        {"L/R up/down", FXFormatLRPitch, 0, "Up/Down"},
        {"L/R normal", FXFormatLRPitch, 1, "Normal"},
        {"feedback pre", FXFormatFeedbackPosition, 0, "Pre"},
        {"feedback post", FXFormatFeedbackPosition, 1, "Post"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new buffer for each row, so a formatter that writes nothing can't pass on the text of
        // the row before.
        FXTextBuffer out;
        row.formatter(out, row.value, FXFormatContext{});
        EXPECT_STREQ(out.Text(), row.text);
    }
}

TEST(FXPitchTest, TableAndSteps)
{
    // An entry is (1 - 2^(k/12)) x 2097151, truncated toward zero: upward shifts are negative, and
    // an octave down gives 0.5 x 2097151 = 1048575.
    EXPECT_EQ(FXPitchEntry(0), 0);
    EXPECT_EQ(FXPitchEntry(12), -2097151);
    EXPECT_EQ(FXPitchEntry(-12), 1048575);
    EXPECT_EQ(FXPitchEntry(-24), 1572863);
    EXPECT_EQ(FXPitchEntry(24), -6268772);
    // Stops short of 24, whose entry of -6268772 is checked as a number above; the formula would
    // give -6291453.
    for (int k = -23; k <= 23; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(FXPitchEntry(k), static_cast<int32_t>(-(std::pow(2.0, k / 12.0) - 1) * 2097151));
    }
    // The window shrinks from Slow to Fast, and the step coefficient below is scaled by it.
    EXPECT_EQ(FXPitchWindow(0), 8192);
    EXPECT_EQ(FXPitchWindow(1), 4096);
    EXPECT_EQ(FXPitchWindow(2), 1024);

    struct Row {
        const char* name;
        int32_t mode, semis, cents, step;
    };
    // clang-format off
    const Row rows[] = {
        {"no shift", 0, 0, 0, 0},
        {"+12 slow, truncated", 0, 12, 0, -262143},
        {"+12 fast", 2, 12, 0, -2097151},
        {"+24 fine +50 clamps the neighbour", 1, 24, 50, -6268772 * 256 / 1024},
        // Slow with 1 cent interpolates with weight 2/100.
        {"slow 1 cent", 0, 0, 1, (2 * -124703 / 100) * 256 / 2048},
        {"medium 1 cent", 1, 0, 1, (-124703 / 100) * 256 / 1024},
        {"negative cents toward the lower semitone", 1, 0, -50,
         (50 * 117704 / 100) * 256 / 1024},
        {"-24 fine -100 stays at -24", 2, -24, -100, 1572863},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FXPitchStepCoef(row.mode, row.semis, row.cents), row.step);
    }
}

class PitchWordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FXResetLibrary();
        FXSetDSPAccess(&dsp);
    }
    void TearDown() override { FXResetLibrary(); }
    RecordingDSP dsp;
    FXCoefImage image;
};

TEST_F(PitchWordsTest, StereoShift)
{
    // Up/Down with +12 semitones in Slow. Word 1 takes the left step and word 19 the mirrored
    // right one, both doubled, and word 23 is at half scale.
    FXWritePitchShift(image, 0, 0, 0, 12, 0);
    EXPECT_EQ(image.coef[2], 8192);
    EXPECT_EQ(image.coef[20], 8192);
    EXPECT_EQ(image.coef[23], 0x40000000);
    EXPECT_EQ(image.coef[1], 2 * -262143);
    EXPECT_EQ(image.coef[19], 2 * FXPitchStepCoef(0, -12, 0));
    EXPECT_EQ(image.coef[9], 0);
    // Normal, Fast and no shift on the same image, so the words of the first call have to be
    // overwritten. Word 9 is at full scale only without a shift.
    FXWritePitchShift(image, 0, 1, 2, 0, 0);
    EXPECT_EQ(image.coef[23], 0);
    EXPECT_EQ(image.coef[9], 0x7fffffff);
    EXPECT_EQ(image.coef[2], 1024);
}

TEST_F(PitchWordsTest, MonoShiftAndSetup)
{
    // Medium mode: the mono window word is twice the 4096 of the table. Word 6 plays the part that
    // word 9 has in the stereo version and is at full scale without a shift.
    FXWriteMonoPitch(image, 0, 1, 0, 0);
    EXPECT_EQ(image.coef[9], 8192);
    EXPECT_EQ(image.coef[7], 0);
    EXPECT_EQ(image.coef[6], 0x7fffffff);

    // Entries take two words each and are counted from 124, so entry 177 starts at word 106. The
    // start values are chosen so that one sum stays within 16 bits and the other goes below zero.
    image.coef[2 * (177 - 124)] = 0x12340010;
    image.coef[2 * (178 - 124)] = 0x00000800;
    FXSetupStereoPitch(image, 5);
    // Only the lower 16 bits take part. 0x0800 - 0x1000 wraps to 0xf800, and no borrow may reach
    // the upper half.
    EXPECT_EQ(image.coef[2 * (177 - 124)], 0x12341010);  // upper part + 4096
    EXPECT_EQ(image.coef[2 * (178 - 124)], 0x0000f800);  // - 4096, kept to 16 bits
    // Each slot gets its own range of 262144, with the start at slot x 262144. The second pair
    // lies one whole range above the first, and 8192 separates the two words of a pair.
    EXPECT_EQ(image.coef[12], 5 << 18);
    EXPECT_EQ(image.coef[13], (5 << 18) + 8192);
    EXPECT_EQ(image.coef[24], (5 << 18) + 262144);
    EXPECT_EQ(image.coef[25], (5 << 18) + 270336);
    // A new image, because the first one has already been shifted. Slot 2 still gets its start
    // addresses, though the entry stays.
    FXCoefImage other;
    other.coef[2 * (177 - 124)] = 0x10;
    FXSetupStereoPitch(other, 2);
    EXPECT_EQ(other.coef[2 * (177 - 124)], 0x10);  // other slots keep their entries
    EXPECT_EQ(other.coef[12], 2 << 18);
}

TEST_F(PitchWordsTest, ResonatorTuning)
{
    struct Row {
        int32_t note, fine;
        double hz;
    };
    // Fine 5 is the centre and a step is 10 cents, so 0 and 10 mean -50 and +50 cents. The rows
    // cover the lowest note lowered, the highest note raised and two plain octaves of A.
    for (const Row& row : {Row{57, 5, 440.0}, Row{0, 0, 16.3516 / std::pow(2.0, 50 / 1200.0)},
                           Row{107, 10, 7902.13 * std::pow(2.0, 50 / 1200.0)}, Row{69, 5, 880}}) {
        SCOPED_TRACE(row.note);
        FXWritePitchCoefs(image, 0, row.note, row.fine, 30, 31);
        // The period in samples at 48 kHz. Its whole part is the delay length, and the all-pass
        // coefficient (1 - f) / (1 + f) supplies the fraction. For 440 Hz f is 0.0909, which gives
        // 0.8333.
        const double period = 48000 / row.hz;
        EXPECT_EQ(image.coef[30], static_cast<int32_t>(period));
        const double f = period - std::floor(period);
        const double coef = (1 - f) / (1 + f);
        // The coefficient is scaled by 2^22 and compared with a tolerance, since its low 8 bits
        // are kept at 0.
        EXPECT_NEAR(image.coef[31] / 4194304.0, coef, 2e-3);
        EXPECT_EQ(image.coef[31] & 0xff, 0);
    }
    // 440 Hz: 109.0909 samples.
    FXWritePitchCoefs(image, 0, 57, 5, 30, 31);
    EXPECT_EQ(image.coef[30], 109);
}

}  // namespace

namespace {

class PitchUnitTest : public fxtest::LibraryTest {
protected:
    // Reads the words from the unit's own slot image and fetches the record anew on each call.
    const int32_t* Coef() { return lib->GetUnitRecord(0)->slot->Image().coef; }
    void Set(int32_t param, int32_t value)
    {
        // A failed ASSERT leaves only this helper, not the calling test. The words are read after
        // RunToIdle, when the work started by the change is done.
        ASSERT_TRUE(lib->SetParam(0, param, value, false));
        RunToIdle();
    }
};

TEST_F(PitchUnitTest, StereoHandlersReadTheirSiblings)
{
    InitUnits();
    ASSERT_TRUE(lib->SetEffect(0, 162, nullptr));
    RunToIdle();
    // Defaults: Slow, L/R Normal, +7 semitones, no feedback, no input source.
    EXPECT_EQ(Coef()[0], 0x7fffffff);
    EXPECT_EQ(Coef()[2], 8192);
    EXPECT_EQ(Coef()[20], 8192);
    EXPECT_EQ(Coef()[23], 0);
    EXPECT_EQ(Coef()[1], 2 * FXPitchStepCoef(0, 7, 0));
    EXPECT_EQ(Coef()[19], 2 * FXPitchStepCoef(0, -7, 0));
    EXPECT_EQ(Coef()[9], 0);

    // A change to one parameter has to rebuild the words from the stored siblings. The pitch
    // handler needs the mode, and the L/R switch has to keep the +12 semitones just set.
    Set(4, 12);
    EXPECT_EQ(Coef()[1], 2 * -262143);
    Set(3, 0);  // Up/Down
    EXPECT_EQ(Coef()[23], 0x40000000);
    EXPECT_EQ(Coef()[1], 2 * -262143);

    // Feedback goes to word 4 in Pre and to word 5 in Post. Switching the position has to clear
    // the word it leaves, or both paths would feed back.
    Set(12, 50);
    EXPECT_EQ(Coef()[4], 1073741823);
    EXPECT_EQ(Coef()[5], 0);
    Set(11, 1);  // Post
    EXPECT_EQ(Coef()[4], 0);
    EXPECT_EQ(Coef()[5], 1073741823);
    Set(12, -100);
    EXPECT_EQ(Coef()[5], -2147483647);

    Set(1, 40);  // no source yet: full level
    EXPECT_EQ(Coef()[0], 0x7fffffff);
    // With a source assigned, a positive amount is taken off the resting level to leave room for
    // the modulation: 100 - 40 = 60 percent. The 64-bit product avoids an overflow.
    Set(0, 5);
    EXPECT_EQ(Coef()[0], static_cast<int32_t>(int64_t{60} * 0x7fffffff / 100));
    // A negative amount leaves the resting level at full scale and doesn't raise it above 100
    // percent.
    Set(1, -10);
    EXPECT_EQ(Coef()[0], 0x7fffffff);
}

TEST_F(PitchUnitTest, MonoHandlersAndModulation)
{
    InitUnits();
    ASSERT_TRUE(lib->SetEffect(0, 50, nullptr));
    RunToIdle();
    // Defaults: Slow, -12 semitones.
    EXPECT_EQ(Coef()[9], 2 * 8192);
    EXPECT_EQ(Coef()[7], FXPitchStepCoef(0, -12, 0));
    EXPECT_EQ(Coef()[6], 0);
    Set(1, 0);
    EXPECT_EQ(Coef()[7], 0);
    EXPECT_EQ(Coef()[6], 0x7fffffff);

    // The amount is set before the source and has to count once the source arrives: 100 - 25
    // leaves 75 percent.
    Set(11, 25);
    Set(10, 3);
    EXPECT_EQ(Coef()[10], 805306368);  // 75 x 2^30 / 100;
    Set(8, 100);
    EXPECT_EQ(Coef()[4], 2147483647);
    EXPECT_EQ(Coef()[12], 0);

    // Pitch modulation from source 4: p = 127 x 24 x 100 / 127 = 2400 cents.
    Set(2, 4);
    Set(3, 24);
    // A reference into the unit's slot, so later Set calls are visible through it. The modulation
    // function is called directly and its words are read straight after.
    FXCoefImage& image = lib->GetUnitRecord(0)->slot->Image();
    FXModulatePitchShift(0, image, 0, 4, 127);
    EXPECT_EQ(image.coef[7], FXPitchStepCoef(0, 24, 0));
    // -24: clamped with 0 cents.
    Set(3, -24);
    Set(4, -30);
    // -2400 - 30 = -2430 cents lies beyond -24 semitones, so the cents are dropped along with the
    // excess.
    FXModulatePitchShift(0, image, 0, 4, 127);
    EXPECT_EQ(image.coef[7], FXPitchStepCoef(0, -24, 0));
    // m = 23 with 99 cents stays.
    Set(3, 0);
    Set(1, 23);
    Set(4, 99);
    // 2300 + 99 = 2399 cents is the last value below the upper limit and has to keep its cents.
    // Amount 0 makes the source value irrelevant.
    FXModulatePitchShift(0, image, 0, 4, 64);
    EXPECT_EQ(image.coef[7], FXPitchStepCoef(0, 23, 99));

    // Wet/dry modulation: source 6 with amount -100 at 127 takes 50 to 0.
    Set(13, 6);
    Set(14, -100);
    FXModulatePitchShift(0, image, 0, 6, 127);
    EXPECT_EQ(image.coef[1], 0);
    EXPECT_EQ(image.coef[2], 0x7fffffff);
    // Input level: source 3 (parameter 10), amount 25.
    FXModulatePitchShift(0, image, 0, 3, 1);
    EXPECT_EQ(image.coef[10], 805306368);  // 75 x 2^30 / 100;
    FXModulatePitchShift(0, image, 0, 3, 127);
    EXPECT_EQ(image.coef[10], 0x40000000);  // (75% + 25%) of the base;
}

}  // namespace
