// The voice modules: Vocoder and Talking Modulator. Default blocks in DSP
// slots 0, 2, 5 and 6 (the Vocoder's slot entries lie beyond the image and
// are left alone), the formant rows, band-gain ramps, modulator routing
// batches, the vowel writer, the bipolar voice sources, the follow-host
// flag, typed texts and own texts.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::With;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

// Checks two voice effects by comparing the words they send to the DSP with expected ones. A test
// loads an effect into a slot, changes parameters or plays a modulation source, and compares the
// recorded transfers, address by address, with words worked out here. Some expectations are
// computed from formulas beside the tests, others come from the library's own writers run on a
// separate image, so those check only the wiring. Rows of a table share one loaded effect, so
// their order matters. FS is the largest positive 32-bit word, used here as full level.
constexpr int32_t FS = 0x7fffffff;

class VoiceModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// Vocoder.

constexpr int32_t kRow0[36] = {62,   -32637, 16259, 87,   -32582, 16211, 120,  -32504, 16143,
                               167,  -32390, 16051, 231,  -32220, 15923, 318,  -31965, 15747,
                               438,  -31573, 15508, 600,  -30962, 15184, 815,  -29993, 14753,
                               1094, -28445, 14195, 1440, -25984, 13504, 1837, -22174, 12711};

// Twelve bands of three values give 36 words. The factor 256 moves each value up eight bits, so 62
// becomes 15872; the largest magnitude, 32637, becomes 8355072 and still fits in 24 bits with
// sign.
std::vector<int32_t> Row0Words()
{
    std::vector<int32_t> words;
    for (int32_t v : kRow0) words.push_back(v * 256);
    return words;
}

TEST_F(VoiceModules, VocoderDefaultBlock)
{
    // A band gain g reads table entry 12 - g, so a gain of 0 sits at entry 12 and +12 at entry 0.
    const int32_t flat = FXDecibelTable[12] * 256;
    ModuleDefaults d{156,
                     {{54, 0x7fffff},
                      {53, FS},
                      {56, 49 * 65536},
                      {62, 0},
                      {52, 0},
                      {49, FS},
                      {100, 0},
                      {101, 0},
                      {102, FS},
                      {103, 0}},
                     {},  // the slot patches name entries beyond the image: none changes
                     {"100", "100", "+0", "60", "0", "", "+0", "+0", "+0", "0", "Wet", "", "+0",
                      "FX Control1", "L/R Mix"}};
    // Fills words 64 to 99, which end just before the routing words at 100 to 103.
    d = With(d, Consecutive(64, Row0Words()));
    // Five low bands at 36 to 40 and, below, six high bands at 42 to 47. Word 41 between them
    // belongs to neither ramp, so the two runs are added separately.
    d = With(d, Consecutive(36, std::vector<int32_t>(5, flat)));
    d = With(d, Consecutive(42, std::vector<int32_t>(6, flat)));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(VoiceModules, VocoderWords)
{
    Load(156, 2);
    // The low ramp fades from the outermost band inwards, the high ramp grows outwards, and both
    // divide as integers, truncating toward zero. Low 12 gives gains 12, 9, 7, 4, 2 (entries 0, 3,
    // 5, 8, 10); low -7 gives -7, -5, -4, -2, -1; high 12 gives 2, 4, 6, 8, 10, 12.
    const auto ramp = [](int32_t v, int32_t count, bool low) {
        std::vector<int32_t> words;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t g = low ? v * (5 - i) / 5 : v * (i + 1) / 6;
            words.push_back(FXDecibelTable[12 - g] * 256);
        }
        return words;
    };
    // Dropping one triple at the front and adding one at the back keeps the length at 36, so the
    // expected transfer still covers words 64 to 99.
    std::vector<int32_t> plus1 = Row0Words();
    // Row +1: the bands one step up, its first band the instrument's, the
    // top band repeated.
    plus1.erase(plus1.begin(), plus1.begin() + 3);
    plus1.insert(plus1.end(), {1837 * 256, -22174 * 256, 12711 * 256});
    // After the shift the first band holds 87, -32582, 16211 from row 0; these three values must
    // replace it, since the shifted row differs there.
    plus1[0] = 89 * 256, plus1[1] = -32577 * 256, plus1[2] = 16206 * 256;
    // clang-format off
    const std::vector<SetCase> rows = {
        {"high gain 12: the top band at 0 dB", 8, 12, {At(2, 42, ramp(12, 6, false))}},
        {"low gain 12: the bottom band at 0 dB", 7, 12, {At(2, 36, ramp(12, 5, true))}},
        {"low gain -7", 7, -7, {At(2, 36, ramp(-7, 5, true))}},
        {"response 9", 3, 9, {At(2, 56, {13 * 65536})}},
        {"response 10", 3, 10, {At(2, 56, {14 * 65536})}},
        {"response 100", 3, 100, {At(2, 56, {129 * 65536})}},
        {"carrier trim 35", 0, 35, {At(2, 54, {2936012})}},
        {"noise level", 4, 100, {At(2, 62, {0x7fffff})}},
        {"high mix", 9, 50, {At(2, 52, {0x3fffffff})}},
        {"select L only under FX control 1", 14, 1, {At(2, 100, {0, 0}), At(2, 102, {FS, 0})}},
        {"input modulator, L only: controls cleared first", 13, 0,
         {At(2, 102, {0, 0}), At(2, 100, {0x7fffff, 0})}},
        {"select R only", 14, 2, {At(2, 102, {0, 0}), At(2, 100, {0, 0x7fffff})}},
        {"select L/R mix", 14, 0, {At(2, 102, {0, 0}), At(2, 100, {0x400000, 0x400000})}},
        {"FX control 2: input words cleared first", 13, 2,
         {At(2, 100, {0, 0}), At(2, 102, {0, FS})}},
        {"formant +1", 2, 1, {At(2, 64, plus1)}},
        {"formant 0", 2, 0, {At(2, 64, Row0Words())}},
    };
    // clang-format on
    ExpectSets(2, rows);
    // Ties the table to a fixed number. The ramps above take their expectations from this same
    // table, so they alone would not notice a wrong entry.
    EXPECT_EQ(FXDecibelTable[0] * 256, 0x7fffff00);
}

TEST_F(VoiceModules, VocoderProgramAndModulation)
{
    const FXEffectDesc* desc = FXEffectTable[156];
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->programSize, 248);
    Load(156, 5);
    // Source 3 with amount 100 is added to a noise level of 20.
    ASSERT_TRUE(Set(5, 5, 3));
    ASSERT_TRUE(Set(5, 6, 100));
    ASSERT_TRUE(Set(5, 4, 20));
    Forget();
    // 20 + 100 makes 120, which is held at 100 and gives the full word 0x7fffff.
    Modulate(5, 3, 127);  // 20 + 100
    EXPECT_EQ(Transfers(), (Log{At(5, 62, {0x7fffff})}));
    ASSERT_TRUE(Set(5, 11, 4));
    ASSERT_TRUE(Set(5, 12, -50));
    Forget();
    // The wet level starts at 100, so amount -50 at a full source leaves 50, half of FS truncated
    // to 0x3fffffff.
    Modulate(5, 4, 127);
    EXPECT_EQ(Transfers(), (Log{At(5, 49, {0x3fffffff})}));
    Level(5, 0);
    EXPECT_EQ(Transfers(), (Log{At(5, 49, {0})}));
}

// ---------------------------------------------------------------------------
// Talking Modulator.

// The vowel writer's words worked by hand for shift c and resonance d.
std::vector<int32_t> Vowel(const std::vector<int64_t>& f, const std::vector<int64_t>& w, int32_t c,
                           int32_t d)
{
    // The two directions have different slopes: +100 gives 7000/5000, or 1.4 times, and -100 gives
    // 1500/5000, or 0.3 times. At 0 both branches give 5000, which leaves the value unchanged.
    const int64_t scale = c > 0 ? 5000 + 20 * c : 5000 + 35 * c;
    std::vector<int32_t> out;
    // The product needs 64 bits: 0x46c800 times 7000 is about 32 thousand million. For 0xbd700
    // (775936) a shift of +100 gives 1086310, fraction dropped.
    for (int64_t x : f) out.push_back(static_cast<int32_t>(x * scale / 5000));
    // Resonance 45 would keep the width as it is; 50 turns 2097152 into 1906501, and 100 brings it
    // to 0. The widths follow the four frequencies, so a vowel fills eight words.
    for (int64_t x : w) out.push_back(static_cast<int32_t>(x * (100 - d) / 55));
    return out;
}
// The F and W tables of a vowel belong together and must be passed as a pair. Their 64-bit
// elements keep the products in Vowel from overflowing.
const std::vector<int64_t> kFA = {0xbd700, 0x138d00, 0x2c8b00, 0x3fdf00};
const std::vector<int64_t> kWA = {2097152, 2097152, 524288, 524288};
const std::vector<int64_t> kFI = {0x3fb00, 0x29fb00, 0x359100, 0x46c800};
const std::vector<int64_t> kWI = {2097152, 524288, 2097152, 524288};
const std::vector<int64_t> kFU = {0x43900, 0xa7e00, 0x2b1200, 0x44dd00};
const std::vector<int64_t> kWU = {2097152, 1048576, 524288, 524288};
const std::vector<int64_t> kFO = {0x80000, 0xd4000, 0x239500, 0x367a00};
const std::vector<int64_t> kWO = {2097152, 851968, 1048576, 524288};

TEST_F(VoiceModules, TalkingModulatorDefaultBlock)
{
    // Word 28 is 0x20000000, half of the 0x40000000 that marks the top, which matches the "Center"
    // text. The last field of the second entry, 36, is the word holding the LFO rate.
    ModuleDefaults d{
        15,
        {{37, 0},
         {38, 0x40000000},
         {28, 536870912},
         {36, fxtest::LfoRateWord(25)},
         {29, FXCalcWetGain(100)},
         {30, FXCalcDryGain(100)}},
        {{103, 0xfc00, 0}, {105, 0xfc00, 0}, {0, 0, 25 << 8, false}, {1, 0, 0, false, 36}},
        // clang-format off
                     {"D-mod", "Center", "", "0.50", "", "+0.00", "Off", "MIDI",
                      FXNoteLengthNames[6], "x1", "", "I", "A", "U", "+0", "50", "Wet", "", "+0",
                      FXLfoTypeNames[0], "+0"}};
    // clang-format on
    d = With(d, Consecutive(16, Vowel(kFI, kWI, 0, 50)));
    // The three voices take eight words each, the top one at 16, the centre one at 8 and the
    // bottom one at 0, matching the default texts I, A and U.
    d = With(d, Consecutive(8, Vowel(kFA, kWA, 0, 50)));
    d = With(d, Consecutive(0, Vowel(kFU, kWU, 0, 50)));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(VoiceModules, TalkingModulatorWords)
{
    // The rows build on each other: the top voice stays on O after the first row, and the shift of
    // -100 still applies in the resonance row.
    Load(15, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"voice top O", 11, 4, {At(0, 16, Vowel(kFO, kWO, 0, 50))}},
        {"shift +100: all three voices", 14, 100,
         {At(0, 16, Vowel(kFO, kWO, 100, 50)), At(0, 8, Vowel(kFA, kWA, 100, 50)),
          At(0, 0, Vowel(kFU, kWU, 100, 50))}},
        {"shift -100", 14, -100,
         {At(0, 16, Vowel(kFO, kWO, -100, 50)), At(0, 8, Vowel(kFA, kWA, -100, 50)),
          At(0, 0, Vowel(kFU, kWU, -100, 50))}},
        {"resonance 100 closes the bandwidths", 15, 100,
         {At(0, 16, Vowel(kFO, kWO, -100, 100)), At(0, 8, Vowel(kFA, kWA, -100, 100)),
          At(0, 0, Vowel(kFU, kWU, -100, 100))}},
        {"manual 100", 1, 100, {At(0, 28, {0x40000000})}},
        {"manual 0", 1, 0, {At(0, 28, {0})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    // Only the two ends of the manual position have names; a value between them is shown as a
    // number.
    EXPECT_EQ(Text(0, 1, 100), "Top");
    EXPECT_EQ(Text(0, 1, 0), "Bottom");
    EXPECT_EQ(Text(0, 1, 37), "37");
    EXPECT_EQ(Text(0, 0, 1), "LFO");
    EXPECT_EQ(Text(0, 13, 3), "E");
}

TEST_F(VoiceModules, TalkingModulatorVoiceSources)
{
    Load(15, 0);
    struct Row {
        const char* name;
        int32_t source, value, word;
    };
    // Signed sources meet at the centre, 0x20000000, with different divisors per side. Below 0 a
    // step is 1 << 22 (2^29 / 128), so -64 gives 0x10000000; above 0 the value is divided by 127,
    // so 64 adds 270549121. A one-sided source spreads 0 to 127 over the whole range, so 64 gives
    // 541098242.
    const Row rows[] = {
        {"JS X at -128: the bottom", 9, -128, 0},
        {"JS X at 0: the centre", 9, 0, 0x20000000},
        {"JS X at 127: the top", 9, 127, 0x40000000},
        {"JS X at -64", 9, -64, 0x10000000},
        {"knob M4 at 64", 20, 64, static_cast<int32_t>(int64_t{64} * (1 << 29) / 127 + 0x20000000)},
        {"ribbon at -1", 15, -1, 0x20000000 - (1 << 22)},
        {"a one-sided source at 127", 10, 127, 0x40000000},
        {"a one-sided source at 64", 10, 64, static_cast<int32_t>(int64_t{64} * (1 << 30) / 127)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Set(0, 2, r.source));
        Forget();
        Modulate(0, r.source, r.value);
        EXPECT_EQ(Transfers(), (Log{At(0, 28, {r.word})}));
    }
    // The LFO sweep ignores the voice source.
    ASSERT_TRUE(Set(0, 0, 1));
    // Source 10 is still the selected one from the last row, so the empty log shows that the sweep
    // mode blocks it, not a mismatch of source.
    Forget();
    Modulate(0, 10, 100);
    EXPECT_TRUE(Transfers().empty());
}

TEST_F(VoiceModules, TalkingModulatorFollowFlagAndLfoType)
{
    Load(15, 6);
    // Each step gives the parameter, its new value and the flag expected afterwards. Returning to
    // D-mod does not clear the flag; writing MIDI Sync again under D-mod does.
    const std::vector<fxtest::FollowStep> steps = {
        {"MIDI Sync on with the D-mod sweep clears it", 6, 1, 0},
        {"the LFO sweep with MIDI Sync and BPM MIDI sets it", 0, 1, 1},
        {"D-mod leaves it", 0, 0, 1},
        {"MIDI Sync switched under D-mod clears it", 6, 1, 0},
        {"LFO again", 0, 1, 1},
        {"a BPM of its own clears it", 7, 9000, 0},
    };
    fxtest::ExpectFollowSteps(
        steps, [&](int32_t p, int32_t v) { return Set(6, p, v); }, [&] { return Value(6, 10); });
    // 3999 is the BPM value for MIDI. It undoes the own BPM of the last step, and with the LFO
    // sweep and MIDI Sync still on the flag returns to 1 before the tempo is sent.
    ASSERT_TRUE(Set(6, 7, 3999));
    ASSERT_EQ(Value(6, 10), 1);
    SendTempo(140);
    // The tempo is handed over in hundredths, so 140 becomes 14000. The writer runs on its own
    // image and only word 36 is taken from it.
    const auto synced = WriterWords(
        [](FXCoefImage& i) { FXWriteSyncRateCoef(i, 0, 3999, 6, 1, 14000, 36); }, 36, 1);
    EXPECT_EQ(Transfers(), (Log{At(6, 36, synced)}));
    EXPECT_EQ(FXTempoTalkingModulator.Get(), 14000);

    ASSERT_TRUE(Set(6, 19, 1));
    EXPECT_EQ(EntryLower(6, 0), 1u << 8);
    // The address is slot times 160 plus the word, so 6 * 160 + 49 = 1009, shifted up by 19 bits.
    // The default type points at word 36 instead.
    EXPECT_EQ(EntryLower(6, 1), static_cast<uint32_t>(6 * 160 + 49) << 19);
    EXPECT_EQ(EntryLower(6, 2), 65u);
}

}  // namespace
