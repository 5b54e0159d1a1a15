// "St. Phaser + Trml", effect type 47: a phaser and a tremolo on one LFO in
// six routings. Parameter 9 is the hidden follow-host-tempo flag that the
// MIDI Sync and BPM handlers set. Parameters kept in half steps (11, 13, 14,
// 15, 16, 17, 19) show and take twice their value.
#include <cstdint>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// The LFO in the full rate form at word 0.
constexpr FXLfoWiring kLfo = {0,     2,  4, 3,   5, 6, 7, 8, 9, &FXTempoStereoPhaserTremolo,
                              false, -1, 0, true};

// The order carries meaning, because HandleTypePhase splits the index: the first three have the
// plain phaser and the last three the LR phaser, while the remainder by 3 picks the plain, spin or
// LR tremolo. Index 4 is thus LR phaser with spin.
const char* const kTypes[] = {"Phs - Trml",    "Phs - Trml Spin",    "Phs - Trml LR",
                              "Phs LR - Trml", "Phs LR - Trml Spin", "Phs LR - Trml LR"};

void FormatType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kTypes);
}

void FormatPhase(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Steps of 90 degrees: -2 shows as -180 and 2 as +180. Zero shows as +0 because of the sign
    // flag.
    out.Printf("%+d", static_cast<int>(value * 90));
}

// Parameters kept in half steps show twice their value.
void FormatDoubled(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%d", static_cast<int>(2 * value));
}

void FormatDoubledSigned(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%+d", static_cast<int>(2 * value));
}

void FormatPhaserWetDry(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Works on the doubled value, -100 to 100. The second number is the dry share, 100 minus the
    // size of the first: a stored 25 gives 50 and 50, and a stored -15 gives -30 and 70. The three
    // named cases are taken out first.
    const int d = static_cast<int>(2 * value);
    if (d == 0)
        out.SetText("Dry");
    else if (d == 100)
        out.SetText("Wet");
    else if (d == -100)
        out.SetText("-Wet");
    else
        out.Printf("%d:%3d", d, d < 0 ? d + 100 : 100 - d);
}

// An angle in degrees as a fraction of 180 degrees of 2^31, truncated; from
// 180 degrees up the word is 0x80000000.
int32_t AngleWord(int32_t degrees)
{
    // 45 degrees gives 0x20000000 and 90 gives 0x40000000. At 180 the result is 2147483648, one
    // more than int32_t can hold, and casting it would be undefined; the test returns INT32_MIN
    // instead, which has the wanted bit pattern 0x80000000.
    const double w = degrees * 2147483648.0 / 180.0;
    return w >= 2147483648.0 ? INT32_MIN : static_cast<int32_t>(w);
}

// The routing type t (0-5) and the phase p (-2..2) in one batch: word 1 the
// phaser's stereo form, word 2 the tremolo's phase, word 3 its spin or
// L/R offset.
int32_t HandleTypePhase(int32_t command, FXParamHandlerArgs& args)
{
    // The parser returns thousandths, so dividing by 90000 turns typed degrees into steps: 180
    // becomes 180000 / 90000 = 2. Integer division drops the rest, so 135 becomes 1. Only the
    // phase takes typed degrees; text for the type goes to the default handler.
    if (command == FXCmdParseText && args.param == 1) return FXParseFixed3(args.text) / 90000;
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) {
        // Type and phase share this handler and word 2 depends on both, so a change to either
        // recomputes all three words from the pair.
        const int32_t t = FXCurrentValue(args, 0);
        const int32_t p = FXCurrentValue(args, 1);
        const int32_t r = t % 3;
        // For example type 1 with phase 0: word 1 is 0, word 2 is the angle 90 - 45 = 45 degrees
        // (0x20000000) and word 3 is 90 degrees (0x40000000). The spin form moves word 2 back by
        // half of its own 90 degree offset.
        FXWriteBatches(*args.image, args.dspSlot,
                       {{{1, t < 3 ? 0 : FXFullScale},
                         {2, AngleWord((p + 1) * 90 - (r == 1 ? 45 : 0))},
                         {3, AngleWord(r == 2   ? 180
                                       : r == 1 ? 90
                                                : 0)}}});
    }
    return 0;
}

// Doubled parameters parse typed text in half steps.
int32_t ParseDoubled(const FXParamHandlerArgs& args) { return FXParseFixed3(args.text) / 2000; }

int32_t HandleDoubledText(int32_t command, FXParamHandlerArgs& args)
{
    // A typed 50 is parsed as 50000 / 2000 = 25, which shows as 50 again; an odd 51 also ends as
    // 25. The two amounts in half steps use this handler directly, and the handlers below fall
    // back on it for every command but apply.
    if (command == FXCmdParseText) return ParseDoubled(args);
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePhaserDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command != FXCmdApply) return HandleDoubledText(command, args);
    // The depth curve is called with the full 0 to 100 scale, so the stored half steps are doubled
    // first: the default 15 goes in as 30. Modulate writes the same word 5.
    if (args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 5, FXCalcDepthCoef(2 * args.value));
    return 0;
}

// Word = v x 2147483647 / 50, truncated.
int32_t FiftiethsWord(int32_t v) { return static_cast<int32_t>(v * 2147483647.0 / 50); }

// One body serves resonance (word 6), tremolo shape (9) and tremolo depth (10). A stored 20, shown
// as 40, gives 858993458; 50 gives full scale and -50 its negative, so the word stays within
// int32_t.
template <int32_t Word>
int32_t HandleFiftieths(int32_t command, FXParamHandlerArgs& args)
{
    if (command != FXCmdApply) return HandleDoubledText(command, args);
    if (args.image != nullptr) args.image->SetCoef(args.dspSlot, Word, FiftiethsWord(args.value));
    return 0;
}

int32_t HandlePhaserWetDry(int32_t command, FXParamHandlerArgs& args)
{
    if (command != FXCmdApply) return HandleDoubledText(command, args);
    // Both gains come from the same doubled value and are written together, since changing just
    // one would upset the mix.
    if (args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, 7, FXCalcWetGain(2 * args.value));
        args.image->SetCoef(args.dspSlot, 8, FXCalcDryGain(2 * args.value));
    }
    return 0;
}

// The 0 and 22 match the rate word in kLfo and the word p24 writes; all of them must move
// together.
constexpr FXLfoTypePatch kLfoType = {-1, 1, 2, 0, 22, 25, 1, {0, 65, 66}, nullptr};
constexpr int32_t kLfoTypeCountEntry = 0;

// The count sits in the lower part of its entry.
constexpr auto HandleLfoType = FXLowCountLfoTypeHandler<kLfoType, kLfoTypeCountEntry>;

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateLfoWiredRate(args, kLfo);
    if (args.source == FXGetParamValue(args.unit, 12)) {
        // Base, limits and result are in half steps, so the limit is 50, and doubling comes only
        // after limiting. That keeps the argument of the depth curve within 0 to 100.
        const int32_t d = FXModulatedValue(FXGetParamValue(args.unit, 11), args.value,
                                           FXGetParamValue(args.unit, 13), 0, 50);
        args.image->SetCoef(args.dspSlot, 5, FXCalcDepthCoef(2 * d));
    }
    if (args.source == FXGetParamValue(args.unit, 18)) {
        const int32_t d = FXModulatedValue(FXGetParamValue(args.unit, 17), args.value,
                                           FXGetParamValue(args.unit, 19), 0, 50);
        // Not doubled, unlike the phaser depth: FiftiethsWord already maps 50 to full scale, and a
        // doubled value could leave the range of int32_t.
        args.image->SetCoef(args.dspSlot, 10, FiftiethsWord(d));
    }
    // Parameter 20 with source 21 and amount 22 goes to word 11. These are in full steps, so
    // nothing is doubled.
    FXModulateWet(args, {20, 21, 22, 11, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    // The two pairs interleave: each joins an entry with the one three places later.
    FXMarkAddressPair(image, dspSlot, 84, 87);
    FXMarkAddressPair(image, dspSlot, 85, 88);
}

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Type:",                u16, 4,  5, 3,  0,    5,     1,    3, 0x8020, FXTextFunc(FormatType), HandleTypePhase);
// Three signed bits hold -4 to 3, enough for -2 to 2. The type is stored just before, in bits 37
// to 39.
FX_PARAM(p1,  "LFO Phase [degree]:",  s16, 5,  0, 3,  -2,   2,     2,    3, 0x8022, FXTextFunc(FormatPhase), HandleTypePhase);
FX_PARAM(p2,  "LFO Frequency [Hz]:",  u16, 5,  3, 8,  1,    230,   25,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p3,  "Src:",                 u16, 6,  3, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4,  "Amt:",                 s16, 7,  1, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p5,  "MIDI Sync:",           u16, 8,  1, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p6,  "BPM:",                 u32, 8,  2, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p7,  "Base Note:",           u16, 10, 1, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p8,  "Times:",               u16, 10, 5, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
// Stored last, at bit 157, although its index lies in the middle; kLfo finds it by number.
FX_PARAM(p9,  "Src:",                 u8,  19, 5, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p10, "Phaser Manual:",       u16, 11, 3, 7,  0,    100,   90,   3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<4>);
// Half steps save a bit: 50 fits in six bits, where 100 would need seven.
FX_PARAM(p11, "Phaser Depth:",        u16, 12, 2, 6,  0,    50,    15,   3, 0x8022, FXTextFunc(FormatDoubled), HandlePhaserDepth);
FX_PARAM(p12, "Src:",                 u16, 13, 0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// Seven signed bits hold -64 to 63, enough for -50 to 50. The value has no word of its own and is
// used by Modulate together with p11 and p12.
FX_PARAM(p13, "Amt:",                 s16, 13, 6, 7,  -50,  50,    0,    3, 0x8022, FXTextFunc(FormatDoubledSigned), HandleDoubledText);
FX_PARAM(p14, "Resonance:",           s16, 14, 5, 7,  -50,  50,    20,   3, 0x8022, FXTextFunc(FormatDoubledSigned), HandleFiftieths<6>);
FX_PARAM(p15, "Phaser Wet/Dry:",      s16, 15, 4, 7,  -50,  50,    25,   3, 0x8022, FXTextFunc(FormatPhaserWetDry), HandlePhaserWetDry);
FX_PARAM(p16, "Tremolo Shape:",       s16, 16, 3, 7,  -50,  50,    25,   3, 0x8022, FXTextFunc(FormatDoubledSigned), HandleFiftieths<9>);
FX_PARAM(p17, "Tremolo Depth:",       u16, 17, 2, 6,  0,    50,    50,   3, 0x8022, FXTextFunc(FormatDoubled), HandleFiftieths<10>);
FX_PARAM(p18, "Src:",                 u16, 18, 0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p19, "Amt:",                 s16, 18, 6, 7,  -50,  50,    0,    3, 0x8022, FXTextFunc(FormatDoubledSigned), HandleDoubledText);
// Controls a single word, 11, while the phaser's own mix in p15 uses the two words 7 and 8.
FX_PARAM(p20, "Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<11>);
FX_PARAM(p21, "Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p22, "Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p23, "LFO Type:",            u16, 3,  5, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
// Writes word 22, the last of the 23 initial words.
FX_PARAM(p24, "CmnLFO Offset [deg]:", s16, 3,  7, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 22>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
constexpr int32_t kInitialWords[23] = {};  // the DSP program's own values

}  // namespace

// The index 20 appears twice, for the effect and for the level callback, and 11 is the word that
// p20 and Modulate write. All of these have to stay in step.
FX_EFFECT(StereoPhaserTremolo, "St. Phaser + Trml", kParams, kInitialWords, 20, Setup, Modulate,
          (FXWetLevelCallback<20, 11>));
