// "2Voice Resonator" (effect type 40): two tuned resonators (pitch, fine
// tuning, resonance, damping, level, pan) whose tuning an LFO or a D-mod
// source modulates. Parameter 27 is the hidden follow-host-tempo flag, set
// by the MIDI Sync and BPM handlers.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

//       name label                    type byte shift width min   max    def   len flags   text                                handler
constexpr int32_t kInvert = 1;
// These constants up to kFollowHost are positions in kParams, so inserting or moving a descriptor
// means renumbering them, along with the bare 10 in HandleDamp and the 17 and 18 in Modulate.
constexpr int32_t kDmodSource = 2;
constexpr int32_t kFrequency = 4;
constexpr int32_t kDepth = 5;
constexpr int32_t kPitch1 = 6;
constexpr int32_t kPitch2 = 7;
constexpr int32_t kWetDry = 16;
constexpr int32_t kFine1 = 19;
constexpr int32_t kFine2 = 20;
constexpr int32_t kSync = 23;
constexpr int32_t kBPM = 24;
constexpr int32_t kBaseNote = 25;
constexpr int32_t kTimes = 26;
constexpr int32_t kFollowHost = 27;
// From here on the numbers are coefficient words, a separate numbering: parameter 7 is the second
// voice's pitch, word 7 the LFO rate.
constexpr int32_t kRateWord = 7;
constexpr int32_t kWetWord = 23;
constexpr int32_t kDryWord = 24;

// The LFO's rate has no Src/Amt pair: only the host tempo moves it.
constexpr FXLfoWiring kLfo = {kRateWord, kFrequency, -1,     -1,          kSync,
                              kBPM,      kBaseNote,  kTimes, kFollowHost, &FXTempoTwoVoiceResonator,
                              false,     -1,         0,      true};

// Words 8-11: the LFO or the D-mod input to the tuning, or neither.
int32_t HandleControlMode(int32_t command, FXParamHandlerArgs& args)
{
    // Words 10 and 11 switch modulation on or off, and words 8 and 9 pick its input. LFO (1) gives
    // 8 = 0 and 9 = full scale, D-mod (2) the reverse. Manual (0) changes just 10 and 11 and
    // leaves the earlier choice in 8 and 9.
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        const int16_t s = args.dspSlot;
        if (args.value == 0) {
            image.SetCoef(s, 10, 0);
            image.SetCoef(s, 11, FXFullScale);
        } else {
            const bool dmod = args.value == 2;
            image.SetCoef(s, 8, dmod ? FXFullScale : 0);
            image.SetCoef(s, 9, dmod ? 0 : FXFullScale);
            image.SetCoef(s, 10, FXFullScale);
            image.SetCoef(s, 11, 0);
        }
    }
    return FXDefaultParamHandler(command, args);
}

// Words 12 and 13 the depth on the two voices, the second inverted when
// asked.
void WriteDepth(FXParamHandlerArgs& args)
{
    // Working in double avoids integer overflow in the product. Depth 90 gives about 1932735282;
    // the range -100..100 keeps the size within 2147483647, so the negation below fits in 32 bits
    // too.
    const int32_t d = FXDoubleToS32(FXCurrentValue(args, kDepth) * 2147483647.0 / 100);
    args.image->SetCoef(args.dspSlot, 12, d);
    args.image->SetCoef(args.dspSlot, 13, FXCurrentValue(args, kInvert) != 0 ? -d : d);
}

// Serves both the invert switch and the depth. Each word depends on the stored depth and word 13
// on both parameters, so a change to either one rewrites the pair from current values.
int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) WriteDepth(args);
    return FXDefaultParamHandler(command, args);
}

// A voice's pitch words from its note and fine step (-5..5 as 0..10).
template <int32_t Note, int32_t Fine, int32_t WordA, int32_t WordB>
int32_t HandlePitch(int32_t command, FXParamHandlerArgs& args)
{
    // Only typed fine tuning is parsed here; typed note names go on to the default handler.
    if (command == FXCmdParseText && args.param == Fine) return FXParseScaled(args, 10000);
    // Note and fine step together decide both words, so the two parameters of a voice share one
    // instantiation, and changing either recomputes the pair.
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePitchCoefs(*args.image, args.dspSlot, FXCurrentValue(args, Note),
                          FXCurrentValue(args, Fine) + 5, WordA, WordB);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDamp(int32_t command, FXParamHandlerArgs& args)
{
    // Parameter 10 belongs to voice 1 and word 14; the other user, parameter 11, goes to word 15.
    // The percentage is subtracted, so more damping means a smaller coefficient: the default 10
    // leaves about nine tenths of full scale.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, args.param == 10 ? 14 : 15,
                            FXFullScale - FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePan1(int32_t command, FXParamHandlerArgs& args)
{
    // Maps -6..6 onto 0 to full scale: -6 gives 0, the centre about half, 6 gives 2147483647.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 21, FXDoubleToS32((args.value + 6) * 2147483647.0 / 12));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePan2(int32_t command, FXParamHandlerArgs& args)
{
    // Runs opposite to HandlePan1: 6 gives 0 and -6 full scale. With the defaults -6 and 6 both
    // pan words are therefore 0, matching words 21 and 22 in kInitialWords.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 22, FXDoubleToS32((6 - args.value) * 2147483647.0 / 12));
    return FXDefaultParamHandler(command, args);
}

// Count at bits 8-12 of entry 12's lower part, address entry 8 (the LFO at
// word 7, the offset at 32), selector entry 10.
constexpr FXLfoTypePatch kLfoType = {-1, 8, 10, kRateWord, 32, 25, 1, {0, 65, 66}, nullptr};

// The order must follow the values tested in HandleControlMode.
const char* const kControlModes[] = {"Manual", "LFO", "D-mod"};

void FormatControlMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kControlModes);
}

void FormatPan(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // The sign becomes a letter, so -6 reads "L6" and 6 reads "R6".
    if (value == 0)
        out.SetText("C");
    else if (value > 0)
        FXSprintf(out, "R%d", value);
    else
        FXSprintf(out, "L%d", -value);
}

void FormatCents(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // One step is ten cents: 3 reads "+30", and 0 reads "+0".
    FXSprintf(out, "%+d", value * 10);
}

void Modulate(const FXModulationArgs& args)
{
    // Must come first, since the image is dereferenced on the next line.
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    // Word 16 takes the D-mod value with 127 as full scale, so 64 gives about 1082196483. The
    // clamp keeps the range symmetric. It is written in any control mode; words 8 to 11 decide
    // whether it is the chosen input.
    if (args.source == FXGetParamValue(args.unit, kDmodSource))
        image.SetCoef(
            args.dspSlot, 16,
            std::clamp(FXDoubleToS32(args.value * 2147483647.0 / 127), -FXFullScale, FXFullScale));
    // Not an else branch: one source may drive the D-mod input and Wet/Dry in the same call. Here
    // 17 and 18 are the Src and Amt parameters, not the resonance words of the same numbers.
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 17, 18,
                     kWetWord, kDryWord, false);
    FXModulateLfoWiredRate(args, kLfo);
}

// Words 1 and 2 the two voices' delay lines in the slot's memory.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {80, 82});
    // The addresses depend on the slot, so they are set here over the initial words. The second
    // line starts 0x20000 after the first, which bounds the room voice 1 has.
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 2, FXSlotAddress(dspSlot, 0x20000));
}

// clang-format off
FX_PARAM(p0, "Control Mode:", u16, 3, 5, 2, 0, 2, 1, 0, 0x8020, FXTextFunc(FormatControlMode), HandleControlMode);
// Storage order differs from parameter order: this field is bit 31, p2 follows at 32, then p21 at
// 38 and p22 at 40. The fields run without gaps from bit 1 to 162, so widening one overlaps its
// neighbour.
FX_PARAM(p1, "LFO/D-mod Invert:", u8, 3, 7, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FXFormatOnOff), HandleDepth);
FX_PARAM(p2, "D-mod Src:", u16, 4, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p3, "Trim:", u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<0>);
FX_PARAM(p4, "LFO Frequency [Hz]:", u16, 5, 6, 8, 1, 230, 10, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, kRateWord>));
FX_PARAM(p5, "Mod. Depth:", s16, 10, 0, 8, -100, 100, 90, 3, 0x8022, FXTextFormat("%+d"), HandleDepth);
FX_PARAM(p6, "Voice1:    Pitch:", u16, 11, 0, 7, 0, 107, 79, 3, 0x8022, FXTextFunc(FXFormatPitchNote), (HandlePitch<kPitch1, kFine1, 3, 5>));
FX_PARAM(p7, "Voice2:    Pitch:", u16, 15, 5, 7, 0, 107, 84, 3, 0x8022, FXTextFunc(FXFormatPitchNote), (HandlePitch<kPitch2, kFine2, 4, 6>));
// The template argument is a word, not a parameter. The resonances default to opposite signs, -90
// here and +90 for voice 2.
FX_PARAM(p8, "Voice1:    Resonance:", s16, 12, 3, 8, -100, 100, -90, 3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<17>);
FX_PARAM(p9, "Voice2:    Resonance:", s16, 17, 0, 8, -100, 100, 90, 3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<18>);
FX_PARAM(p10, "High Damp[%]:", u16, 13, 3, 7, 0, 100, 10, 3, 0x8022, FXTextFormat("%d"), HandleDamp);
FX_PARAM(p11, "High Damp[%]:", u16, 18, 0, 7, 0, 100, 10, 3, 0x8022, FXTextFormat("%d"), HandleDamp);
FX_PARAM(p12, "Level:", u16, 14, 2, 7, 0, 100, 100, 3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<19>);
FX_PARAM(p13, "Level:", u16, 18, 7, 7, 0, 100, 100, 3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<20>);
FX_PARAM(p14, "Pan:", s16, 15, 1, 4, -6, 6, -6, 1, 0x8022, FXTextFunc(FormatPan), HandlePan1);
FX_PARAM(p15, "Pan:", s16, 19, 6, 4, -6, 6, 6, 1, 0x8022, FXTextFunc(FormatPan), HandlePan2);
FX_PARAM(p16, "Wet/Dry:", u16, 0, 1, 7, 0, 100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p17, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p18, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p19, "Fine [cents]:", s16, 11, 7, 4, -5, 5, 0, 2, 0x8022, FXTextFunc(FormatCents), (HandlePitch<kPitch1, kFine1, 3, 5>));
FX_PARAM(p20, "Fine [cents]:", s16, 16, 4, 4, -5, 5, 0, 2, 0x8022, FXTextFunc(FormatCents), (HandlePitch<kPitch2, kFine2, 4, 6>));
FX_PARAM(p21, "LFO Type:", u16, 4, 6, 2, 0, 2, 0, 0, 0x8020, FXTextFunc(FXFormatLfoType), (FXLowCountLfoTypeHandler<kLfoType, 12>));
FX_PARAM(p22, "CmnLFO Offset [deg]:", s16, 5, 0, 6, -18, 18, 0, 3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 32>));
// The four sync handlers share kLfo, which tells them the rate word and where to find each other's
// parameters.
FX_PARAM(p23, "MIDI Sync:", u8, 6, 6, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
// Fifteen bits hold up to 32767, enough for 30000. Starting at bit 7 of byte 6, the field reaches
// into three bytes.
FX_PARAM(p24, "BPM:", u32, 6, 7, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p25, "Base Note:", u16, 8, 6, 4, 0, 9, 9, 3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p26, "Times:", u16, 9, 2, 6, 1, 32, 1, 2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
// This one-bit flag has no text format and writes no word itself; the sync code finds it through
// kFollowHost in kLfo.
FX_PARAM(p27, "Src:", u8, 20, 2, 1, 0, 1, 0, 0, 0xc020, FXTextNoFormat(), FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26, &p27
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[33] = {
    0x40000000, 0, 0x4000000, 0x100, 0x78, 0, 0, 0x400000, 0, 0x7fffffff, 0, 0x7fffffff,
    int32_t(0x80000001), int32_t(0x80000001), 0x6dffffff, 0x1bffffff, 0, int32_t(0x83000000),
    int32_t(0x81000000), 0x3fff0000, 0x7fff0000, 0, 0, 0x3fffffff, 0x3fffffff, 0x7fffffff,
    0x7f800000, 0x7f800000, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(TwoVoiceResonator, "2Voice Resonator", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
