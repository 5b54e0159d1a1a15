// The chained effects member by member: every default block in DSP slots 0,
// 4, 5 and 6 (each word the recipes define, the untouched words at 0, the
// program entries the setups move, every parameter's text), the chain's wet
// level, level callback and Routing, the order of the modulation steps, and
// the sweep that finds every callback, formatter and handler present.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXWah.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXChainedEffect.h"
#include "tests/FXLibDSPInt/ChainedMemberRows.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ChainMember;
using fxtest::ChainSection;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

// Full scale, the word for 100 percent. It equals Pct(100), because 100 x 0x7fffffff / 100 divides
// without a remainder.
constexpr int32_t FS = 0x7fffffff;

// The product is formed in 64 bits and the division drops the fraction towards zero, so Pct(50) is
// 1073741823 (0x3fffffff) and Pct(-50) is -1073741823. Expected words depend on this rounding to
// the last unit.
int32_t Pct(int64_t v) { return fxtest::ChainPercent(v); }

// The text of each section row at its default.
struct DefaultText {
    // Compared with strcmp, character for character. That is why "[D]High Damp [%]" without its
    // colon needs a row beside "[D]High Damp [%]:".
    const char* label;
    // The second half of the key. Members share a label at different defaults, for example "Gain
    // [dB]:" at 0, 12, 3 and -13, so the label alone would not pick a text.
    int32_t value;
    const char* text;
};
// clang-format off
const DefaultText kDefaultTexts[] = {
        {"[E]Trim:", 100, "100"},
        {"[E]B1 Cutoff [Hz]:", 6, "80"},
        {"Q:", 5, "1.0"},
        {"Gain [dB]:", 0, "+0"},
        {"[E]B2 Cutoff [Hz]:", 95, "1.00k"},
        {"[E]B3 Cutoff [Hz]:", 60, "6.30k"},
        {"[E]B4 Cutoff [Hz]:", 95, "10.00k"},
        {"[X]Exciter Blend:", 50, "+50"},
        {"[X]Emphasis Freq:", 20, "20"},
        {"Wet/Dry:", 100, "Wet"},
        {"Src:", 0, ""},
        {"Amt:", 0, "+0"},
        {"[W]Frequency Bottom:", 5, "5"},
        {"Frequency Top:", 35, "35"},
        {"[W]Sweep Mode:", 0, "Auto"},
        {"Src:", 10, ""},
        {"[W]LFO Frequency[Hz]:", 25, "0.50"},
        {"Resonance:", 70, "70"},
        {"LPF:", 1, "On"},
        {"[W]Wet/Dry:", 100, "Wet"},
        {"[F]Delay Time [msec]:", 0, "0.0"},
        {"LFO Waveform:", 0, "Triangle"},
        {"[F]LFO Frequency[Hz]:", 25, "0.50"},
        {"Depth:", 50, "50"},
        {"Feedback:", -50, "-50"},
        {"[F]Cho/Flng Wet/Dry:", -50, "-50: 50"},
        {"[F]Output Mode:", 0, "Normal"},
        {"[P]LFO Frequency[Hz]:", 35, "0.70"},
        {"[P]Manual:", 90, "90"},
        {"Depth:", 30, "30"},
        {"Resonance:", 40, "+40"},
        {"[P]Phaser Wet/Dry:", 50, "50: 50"},
        {"[P]Output Mode:", 0, "Normal"},
        {"[D]Tap1 Time [msec]:", 3500, "350.0"},
        {"[D]Tap2 Time [msec]:", 5000, "500.0"},
        {"Tap1 Level:", 32, "32"},
        {"Feedback (Tap2):", 20, "+20"},
        {"[D]High Damp [%]:", 0, "0"},
        {"[D]Mt.Delay Wet/Dry:", 50, "50: 50"},
        {"[C]Sensitivity:", 50, "50"},
        {"[C]Attack:", 50, "50"},
        {"Output Level:", 35, "35"},
        {"[C]EQ Trim:", 100, "100"},
        {"[C]Pre LEQ Gain [dB]:", 0, "+0"},
        {"Pre HEQ Gain [dB]:", 0, "+0"},
        {"[A]AmplifierType:", 0, "SS"},
        {"[O]Drive Mode:", 0, "Overdrive"},
        {"Drive:", 50, "50"},
        {"[O]Output Level:", 10, "10"},
        {"[O]Low Cutoff [Hz]:", 4, "100"},
        {"Gain [dB]:", 12, "+12"},
        {"[O]Mid1 Cutoff [Hz]:", 30, "3.40k"},
        {"Q:", 3, "1.0"},
        {"Gain [dB]:", 3, "+3"},
        {"[O]Mid2 Cutoff [Hz]:", 37, "11.00k"},
        {"Q:", 10, "5.0"},
        {"Gain [dB]:", -13, "-13"},
        {"[O] Wet/Dry:", 100, "Wet"},
        {"[L]Ratio:", 25, "3.5 : 1"},
        {"Threshold [dB]:", -25, "-25"},
        {"[L]Attack:", 20, "20"},
        {"Release:", 50, "50"},
        {"[L]Gain Adjust [dB]:", 5, "+5"},
        {"[F]EQ Trim:", 100, "100"},
        {"[F]Pre LEQ Gain [dB]:", 0, "+0"},
        {"[D]High Damp [%]", 0, "0"},
        {"[X]EQ Trim:", 100, "100"},
        {"[X]Pre LEQ Gain [dB]:", 0, "+0"},
        {"[L]Threshold [dB]:", -25, "-25"},
        {"Tap1 Level:", 30, "30"},
        {"[A]Amplifier Type:", 0, "SS"},
        {"[D] High Damp [%]:", 0, "0"},
        {"[D]Pre LPF:", 1, "On"},
        {"[D]Sampling Freq[Hz]:", 120, "12.00k"},
        {"High Damp [%]:", 58, "58"},
        {"Resolution:", 24, "24"},
        {"[D]Output Level:", 100, "100"},
        {"[T]LFO Waveform:", 2, "Vintage"},
        {"LFO Shape:", -50, "-50"},
        {"[T]LFO Frequency[Hz]:", 170, "6.00"},
        {"[T]Depth:", 40, "40"},
};
// clang-format on

class ChainedMembers : public fxtest::NoWaitHarness {
protected:
    const FXEffectDesc& Desc(const ChainMember& m) const { return *FXEffectTable[m.type]; }
    // A section's parameter list holds -1 for a role its member lacks. Such a role reads as 0 here
    // instead of indexing in front of the params array.
    int32_t Default(const ChainMember& m, int32_t param) const
    {
        return param < 0 ? 0 : Desc(m).params[param]->defaultValue;
    }

    // Runs a shared handler for a parameter of the member loaded in `slot`
    // into the reference image.
    void RunShared(FXCoefImage& ref, int16_t slot, int32_t param, int32_t value,
                   const std::function<void(FXParamHandlerArgs&)>& run)
    {
        // The unit and the DSP slot are set apart on purpose. The unit names the loaded member
        // whose stored parameters a handler may consult, while DSP slot 0 and the reference image
        // take the words, so nothing reaches the slot's own image.
        FXParamHandlerArgs args;
        args.unit = slot;
        args.param = static_cast<int16_t>(param);
        args.value = value;
        args.dspSlot = 0;
        args.image = &ref;
        args.enabled = 1;
        run(args);
    }

    // Every word of the default block, worked from the recipes.
    std::vector<int32_t> DefaultWords(const ChainMember& m, int16_t slot)
    {
        // The image starts at zero and its batch is held open throughout, so the writes below just
        // gather in it. A word no recipe writes stays 0, and the caller checks that too.
        FXCoefImage ref;
        ref.BeginBatch(true);
        auto put = [&](int32_t w, int32_t v) { ref.SetCoef(0, w, v); };
        auto d = [&](const ChainSection& s, int32_t role) { return Default(m, s.params[role]); };
        // The same value is expected in word 0 of each member, whatever its sections are.
        put(0, 0x7f800000);
        // Word 1 is the chain's wet level in each member, which is why 1 appears in each member's
        // list of modulation words.
        put(1, Pct(Default(m, m.wetDry)));
        // Members with a Routing parameter keep a pair of switch words here, and the default 0
        // puts full scale in the first. Members without one can use the words for a section: the
        // EQ of type 77 has its trim in word 2.
        if (m.routing >= 0) {
            put(2, FS);
            put(3, 0);
        }
        for (const ChainSection& s : m.sections) {
            const int32_t b = s.base;
            switch (s.kind) {
            case 'E':
                // The 64-bit product matters, since 100 x FS does not fit in 32 bits. With divisor
                // 200 (type 77) a trim of 100 gives 0x3fffffff; with divisor 100 it gives full
                // scale.
                put(b, static_cast<int32_t>(int64_t{d(s, 0)} * FS / s.option));
                // After the trim, the parameters come in threes: Cutoff, Q, Gain. Band k = 2
                // therefore reads roles 7, 8 and 9 and fills the five words from bandWord + 10.
                // The Q step is passed with 5 added and the gain is doubled.
                for (int32_t k = 0; k < 4; ++k) {
                    const int32_t c = d(s, 1 + 3 * k);
                    FXWritePEQBandCoefs(ref, 0, s.bandWord + 5 * k, c, k, d(s, 2 + 3 * k) + 5,
                                        2 * d(s, 3 + 3 * k), fxtest::ChainBandType(k, c), 0);
                }
                break;
            case 'C': {
                const double sens = d(s, 0);
                // The word falls as Attack rises. The default 50 gives 4300 - 2050 = 2250, so 2250
                // / 100000 of full scale.
                put(b, static_cast<int32_t>((4300 - 41 * d(s, 1)) * 2147483647.0 / 100000));
                put(b + 1, static_cast<int32_t>((110 - sens) * 2147483647.0 / 1000));
                // This is the formula for sensitivities under 60, which is enough for the default
                // 50: 180 / 1000 of full scale. It must not be reused for higher values. At 75 it
                // would give 0.23, whereas the Compressor recipe test expects 0.35.
                put(b + 2,
                    static_cast<int32_t>((2 * sens + 80) * 2147483647.0 / 1000));  // 50: below 60
                put(b + 3, Pct(d(s, 2)));
                break;
            }
            case 'Q': {
                // The unity rows of the low and the high shelf.
                const int32_t rows[] = {0x00800000, static_cast<int32_t>(0xff881d6au), 0x0077e294,
                                        0x00800000, static_cast<int32_t>(0xff96f3f8u), 0x00690c00};
                put(b, Pct(d(s, 0)));
                // Both shelf gains default to 0 dB, so fixed rows suffice. In each, b0 is
                // 0x00800000, which is 1.0 with 23 fraction bits, and b1 is a1 negated to within a
                // few units, so zero and pole cancel.
                for (int32_t i = 0; i < 6; ++i) put(b + 1 + i, rows[i]);
                break;
            }
            case 'L':
                put(b, FXReleaseWord(d(s, 3)));
                put(b + 1, FXAttackWord(d(s, 2)));
                put(b + 2, FXRatioWord(d(s, 0)));
                // The decibel table is indexed by decibels below its first entry. A threshold of
                // -25 becomes index 25, and the factor 256 moves the entry up to the scale of a
                // 32-bit word.
                put(b + 3, FXDecibelTable[-d(s, 1)] * 256);
                // The gain counts down from its top of +24 dB, so the default +5 takes index 24 -
                // 5 = 19. Unlike the threshold, the entry is used unscaled.
                put(b + 4, FXDecibelTable[24 - d(s, 4)]);
                break;
            case 'X':
                // Multiplying before dividing keeps the steps between tens: 15 gives 256 + 384 =
                // 640, where 15 / 10 first would give 512. The default 20 gives 768.
                put(b, 256 + d(s, 1) * 256 / 10);
                put(b + 1, Pct(d(s, 0)));
                break;
            case 'W': {
                const int32_t bottom = d(s, 0), top = d(s, 1), mode = d(s, 2);
                // The bottom is stored inverted, as 100 minus its value. The span from bottom to
                // top goes into one of three words, picked by the sweep mode, and the other two
                // are 0: with defaults 5 and 35 in mode 0, word b + 3 holds Pct(30).
                put(b, static_cast<int32_t>(int64_t{100 - bottom} * 0x7ffe0000 / 100));
                put(b + 3, mode == 0 ? Pct(top - bottom) : 0);
                put(b + 2, mode == 1 ? Pct(top - bottom) : 0);
                put(b + 4, mode == 2 ? Pct(top - bottom) : 0);
                // This writes one word on each side of the block, b + 5 and b - 1. Word b + 1 gets
                // nothing here, as it belongs to the pedal modulation, so a freshly loaded block
                // has 0 there.
                FXWriteWahResponse(ref, 0, mode, 100, b + 5, b - 1);
                RunShared(ref, slot, s.params[4], d(s, 4),
                          [b](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, b + 6); });
                // Resonance is stored negated: 70 gives -1503238552.
                put(b + 7, -Pct(d(s, 5)));
                put(b + 8, d(s, 6) & 1 ? FS : 0);
                put(b + 9, Pct(d(s, 7)));
                break;
            }
            case 'A':
                RunShared(ref, slot, s.params[0], d(s, 0), [b](FXParamHandlerArgs& a) {
                    FXHandleAmplifierType(FXCmdApply, a, b, b + 1);
                });
                break;
            case 'O': {
                const auto& p = s.params;
                put(b, Pct(d(s, 1)));
                // The output level lies six words in front of the section's base. For type 98,
                // with base 10, that is word 4, the first entry of its modulation list.
                put(b - 6, Pct(d(s, 2)));
                put(b + 1, d(s, 0) ? 0 : FS);
                put(b + 2, d(s, 0) ? FS : 0);
                put(b + 3, d(s, 0) ? 0x2e140000 : 0x1ccc0000);
                FXWriteODLowEQCoefs(ref, 0, b + 4, d(s, 3), 2 * d(s, 4));
                // The handler is given the indices of the band's Q and Gain, not their values. The
                // member must therefore already be loaded in the unit `slot`, so that its defaults
                // can be read there.
                RunShared(ref, slot, p[5], d(s, 5), [&](FXParamHandlerArgs& a) {
                    FXHandleODMidCutoff(FXCmdApply, a, 0, p[6], p[7], b + 7);
                });
                RunShared(ref, slot, p[8], d(s, 8), [&](FXParamHandlerArgs& a) {
                    FXHandleODMidCutoff(FXCmdApply, a, 1, p[9], p[10], b + 12);
                });
                break;
            }
            case 'F':
                RunShared(ref, slot, s.params[2], d(s, 2),
                          [b](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, b); });
                put(b + 1, d(s, 1) == 0 ? FS : 0);
                put(b + 2, d(s, 1) == 0 ? 0 : FS);
                // The shift is done on an unsigned value because a depth that reaches the sign bit
                // would overflow a signed shift.
                put(b + 3,
                    static_cast<int32_t>(static_cast<uint32_t>(FXCalcModDepth(d(s, 3))) << 8));
                RunShared(ref, slot, s.params[0], d(s, 0), [b](FXParamHandlerArgs& a) {
                    FXHandleFlangerDelay(FXCmdApply, a, b + 4);
                });
                put(b + 12, static_cast<int32_t>(d(s, 4) * 2147483647.0 / 100));
                put(b + 13, FXCalcWetGain(d(s, 5)));
                put(b + 15, FXCalcDryGain(d(s, 5)));
                // A member without an Output Mode leaves this word at 0, so the expected block
                // must leave it alone as well.
                if (s.params[6] >= 0) put(b + 14, 0x40000000);
                break;
            case 'P':
                // The phaser's roles start with Waveform and then LFO rate. In the flanger the
                // rate is role 2, so the two cases cannot share indices.
                RunShared(ref, slot, s.params[1], d(s, 1),
                          [b](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, b); });
                put(b + 1, d(s, 0) == 0 ? FS : 0);
                put(b + 2, d(s, 0) == 0 ? 0 : FS);
                put(b + 3, Pct(d(s, 2)));
                put(b + 4, FXCalcDepthCoef(d(s, 3)));
                put(b + 6, static_cast<int32_t>(d(s, 4) * 2147483647.0 / 100));
                put(b + 7, FXCalcWetGain(d(s, 5)));
                put(b + 9, FXCalcDryGain(d(s, 5)));
                if (s.params[6] >= 0) put(b + 8, 0x40000000);
                break;
            case 'M':
                put(b, FXCalcWetGain(d(s, 5)));
                put(b + 1, FXCalcDryGain(d(s, 5)));
                put(b + 3, Pct(d(s, 3)));
                // Damping is stored as what remains of full scale: 0 gives FS, and 50 gives
                // 1073741824, one more than Pct(50) because of the truncation.
                put(b + 4, FS - Pct(d(s, 4)));
                RunShared(ref, slot, s.params[0], d(s, 0),
                          [b](FXParamHandlerArgs& a) { FXHandleDelayTime(FXCmdApply, a, b + 5); });
                RunShared(ref, slot, s.params[1], d(s, 1),
                          [b](FXParamHandlerArgs& a) { FXHandleDelayTime(FXCmdApply, a, b + 6); });
                put(b + 7, Pct(d(s, 2)));
                break;
            case 'D': {
                const int64_t rate = d(s, 1);
                // The rate is a fraction of 480 steps: 120 gives 120 x 2^31 / 480 = 0x20000000. At
                // 480 the result is 2^31, which fits an unsigned word but not a signed one, hence
                // the double cast.
                put(4, static_cast<int32_t>(static_cast<uint32_t>((rate << 31) / 480)));
                // The mask keeps the upper bits of a word, as many as the resolution says: 24
                // gives 0xffffff00.
                put(5, static_cast<int32_t>(0xffffffffu << (32 - d(s, 3))));
                // The on/off value of Pre LPF multiplies the product, so Off gives 0. At the
                // default rate, On gives 360 / 480 of full scale.
                put(6, static_cast<int32_t>(d(s, 0) * (480 - rate) * FS / 480));
                put(7, Pct(d(s, 2)));
                put(8, Pct(d(s, 4)));
                break;
            }
            case 'T':
                // One word per waveform, with full scale in the selected one and 0 in the other
                // four.
                for (int32_t i = 0; i < 5; ++i) put(34 + i, d(s, 0) == i ? FS : 0);
                put(39, Pct(d(s, 1)));
                RunShared(ref, slot, s.params[2], d(s, 2),
                          [](FXParamHandlerArgs& a) { FXHandleLfoFreq(FXCmdApply, a, 40); });
                put(41, Pct(d(s, 3)));
                break;
            case 'V': put(b, Pct(d(s, 0))); break;
            }
        }
        return std::vector<int32_t>(ref.coef, ref.coef + FXCoefWordCount);
    }

    std::vector<std::string> DefaultTexts(const ChainMember& m)
    {
        std::vector<std::string> texts;
        const FXEffectDesc& desc = Desc(m);
        for (int32_t p = 0; p < desc.paramCount; ++p) {
            const FXParamDesc& param = *desc.params[p];
            // Routing texts name the member's own two sections, so they come from the member's
            // row. A label and value lookup could not tell them apart.
            if (p == m.routing) {
                texts.push_back(m.routing0);
                continue;
            }
            const char* text = nullptr;
            for (const DefaultText& t : kDefaultTexts)
                if (std::strcmp(t.label, param.label) == 0 && t.value == param.defaultValue)
                    text = t.text;
            // An EXPECT is used because ASSERT macros need a function returning void. The "?"
            // pushed in its place keeps the texts lined up with the parameter indices.
            EXPECT_NE(text, nullptr) << param.label;
            texts.push_back(text ? text : "?");
        }
        return texts;
    }
};

// One fresh library per member: a unit keeps the program entries of what
// was loaded into it before.
class ChainedMemberDefaults : public ChainedMembers,
                              public ::testing::WithParamInterface<size_t> {};

TEST_P(ChainedMemberDefaults, DefaultBlock)
{
    const ChainMember& m = fxtest::ChainMembers()[GetParam()];
    SCOPED_TRACE("type " + std::to_string(m.type));
    constexpr int16_t kReference = 7;  // the unit whose defaults the shared handlers read
    // The member has to be loaded before DefaultWords runs, because the mid bands of the overdrive
    // read their Q and Gain from this unit. Unit 7 is not among the slots checked below.
    Load(m.type, kReference);
    const std::vector<int32_t> words = DefaultWords(m, kReference);
    // One set of expected words serves the four slots, since the words are counted from the start
    // of a slot.
    for (const int16_t slot : {0, 4, 5, 6}) {
        ModuleDefaults d{m.type, {}, {}, DefaultTexts(m)};
        for (int32_t w = 0; w < FXCoefWordCount; ++w) d.words.push_back({w, words[w]});
        // Types 103, 104 and 105 have such an entry. Three entries are expected to move, at
        // offsets 0, 1 and 3; -4096 is stored as the 16-bit value 0xf000.
        if (m.setupEntry >= 0)
            d.entries = {{m.setupEntry, 0xfc00, 0},
                         {m.setupEntry + 1, 4096, 0},
                         {m.setupEntry + 3, static_cast<uint16_t>(-4096), 0}};
        CheckDefaultBlock(d, slot);
    }
}

INSTANTIATE_TEST_SUITE_P(Members, ChainedMemberDefaults,
                         ::testing::Range(size_t{0}, fxtest::ChainMembers().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // type number is used, giving names such as Type77.
                             return "Type" +
                                    std::to_string(fxtest::ChainMembers()[info.param].type);
                         });

TEST_F(ChainedMembers, ChainWetLevelAndRouting)
{
    for (const ChainMember& m : fxtest::ChainMembers()) {
        SCOPED_TRACE("type " + std::to_string(m.type));
        Load(m.type, 2);
        ExpectSets(2, {{"wet/dry 50", m.wetDry, 50, {At(2, 1, {0x3fffffff})}},
                       {"wet/dry 1", m.wetDry, 1, {At(2, 1, {21474836})}}});
        // The typed 37 stays stored as the Wet/Dry value. The level callback below is checked
        // against it, so this step must come first.
        ExpectTyped(2, {{"37", m.wetDry, 37}});
        Level(2, 0);
        EXPECT_EQ(Transfers(), (Log{At(2, 1, {0})}));
        Level(2, 1);
        EXPECT_EQ(Transfers(), (Log{At(2, 1, {Pct(37)})}));
        // With the slot disabled, setting Wet/Dry to 80 still makes its transfer, but the word is
        // 0. None of the 38 modulation sources may write anything in that state.
        Slot(2).enabled = 0;
        ExpectSets(2, {{"disabled", m.wetDry, 80, {At(2, 1, {0})}}});
        Forget();
        for (int32_t source = 0; source < 38; ++source) Modulate(2, source, 127);
        EXPECT_TRUE(Transfers().empty());
        // The slot is enabled again before the Routing steps, which also run on this unit.
        Slot(2).enabled = 1;

        if (m.routing < 0) continue;
        // Both switch words go out in one transfer. Routing is set to 1 first, so the return to 0
        // is a real change from the loaded default.
        ExpectSets(2, {{"routing 1", m.routing, 1, {At(2, 2, {0, FS})}},
                       {"routing 0", m.routing, 0, {At(2, 2, {FS, 0})}}});
        EXPECT_EQ(Text(2, m.routing, 0), m.routing0);
        EXPECT_EQ(Text(2, m.routing, 1), m.routing1);
    }
}

// With every Src of the member on one source: the lead modulation of a
// section (wah pedal in D-mod, overdrive output level), then the chain's
// wet level, then the sections' wet levels.
TEST_F(ChainedMembers, ModulationStepsInOrder)
{
    for (const ChainMember& m : fxtest::ChainMembers()) {
        SCOPED_TRACE("type " + std::to_string(m.type));
        Load(m.type, 3);
        const FXEffectDesc& desc = Desc(m);
        // Parameters are found by label, so each Src of the member, the wah pedal's included, ends
        // up on source 5. Sweep Mode 1 is D-mod, without which the pedal would write nothing and
        // its word would be missing from the list.
        for (int32_t p = 0; p < desc.paramCount; ++p) {
            const char* label = desc.params[p]->label;
            if (std::strcmp(label, "Src:") == 0) {
                ASSERT_TRUE(Set(3, p, 5));
            }
            if (std::strcmp(label, "Amt:") == 0) {
                ASSERT_TRUE(Set(3, p, 40));
            }
            if (std::strcmp(label, "[W]Sweep Mode:") == 0) {
                ASSERT_TRUE(Set(3, p, 1));
            }
        }
        // Drops the transfers made by the Set calls, so that the log holds nothing but the
        // modulation.
        Forget();
        Modulate(3, 5, 100);
        std::vector<int32_t> words;
        for (const Transfer& t : Transfers()) {
            EXPECT_EQ(t.words.size(), 1u);
            // Turns the address into a word number within slot 3. For type 78 the expected order
            // is 29, 1, 37: the pedal word, the chain's wet level, then the wah's own wet level.
            words.push_back(t.address - 3 * FXCoefWordCount);
        }
        EXPECT_EQ(words, m.modulationWords);
        Forget();
        // A source that no Src selects must leave the words alone.
        Modulate(3, 6, 100);
        EXPECT_TRUE(Transfers().empty());
    }
}

// Every chained member has its modulation and level callbacks, every
// kind-1 parameter its formatter and every parameter a handler.
TEST_F(ChainedMembers, EveryCallbackFormatterAndHandlerIsPresent)
{
    // Walks the effect table by type number, not through ChainMembers, so it does not depend on
    // the rows.
    for (int32_t type = 77; type <= 107; ++type) {
        SCOPED_TRACE(type);
        const FXEffectDesc& desc = *FXEffectTable[type];
        EXPECT_NE(desc.modulation, nullptr);
        EXPECT_NE(desc.level, nullptr);
        for (int32_t p = 0; p < desc.paramCount; ++p) {
            // An implication written as an or: a formatter is required just where the text kind
            // asks for one.
            EXPECT_TRUE(desc.params[p]->textKind != FXTextKindFormatter ||
                        desc.params[p]->formatter != nullptr)
                << "parameter " << p;
            EXPECT_NE(desc.params[p]->spec->handler, nullptr);
        }
    }
}

}  // namespace
