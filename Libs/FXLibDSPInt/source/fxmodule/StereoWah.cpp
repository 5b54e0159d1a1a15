// "St. Wah/Auto Wah" (effect type 10): stereo wah swept by envelope, pedal or LFO.
// Parameter 14 is the hidden follow-host-tempo flag: no control, no text; the
// Sweep Mode, MIDI Sync and BPM handlers set and clear it.
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/FXWah.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Drives a wah from an envelope, a pedal or an LFO by turning its parameters into coefficient
// words. The sweep mode is the hub: range and response words are computed from it together with
// their own settings, so a mode change rebuilds both and also updates the follow-host flag.
// Modulate reads the mode again to decide whether a live source moves the pedal word or the LFO
// rate, then handles mix and output level in any mode. The constants up to kOutputLevel are
// indices into kParams and must follow its order.
constexpr int32_t kBottom = 0;
constexpr int32_t kTop = 1;
constexpr int32_t kSweepMode = 2;
constexpr int32_t kPedalSource = 3;
constexpr int32_t kResponse = 4;
constexpr int32_t kFrequency = 7;
constexpr int32_t kLfoSource = 8;
constexpr int32_t kAmount = 9;
constexpr int32_t kSync = 10;
constexpr int32_t kBPM = 11;
constexpr int32_t kBaseNote = 12;
constexpr int32_t kTimes = 13;
constexpr int32_t kFollowHost = 14;
constexpr int32_t kWetDry = 17;
constexpr int32_t kOutputLevel = 22;
constexpr int32_t kSweepLfo = 2;

// Coefficient words from here on, numbered apart from the parameters: kPedalWord and kFrequency
// are both 7 but have nothing to do with each other.
constexpr int32_t kRateWord = 11;
constexpr int32_t kWetWord = 12;
constexpr int32_t kDryWord = 13;
constexpr int32_t kOutputWord = 14;
constexpr int32_t kPedalWord = 7;

// The LFO sweep's rate; it follows the host tempo only while the sweep is
// the LFO.
constexpr FXLfoWiring kLfo = {kRateWord, kFrequency, kAmount,   kLfoSource,  kSync,
                              kBPM,      kBaseNote,  kTimes,    kFollowHost, &FXTempoStereoWah,
                              false,     kSweepMode, kSweepLfo, false};

// Dereferences the image without a test, so callers must check it for null first, as HandleRange
// and HandleSweepMode do. It fills words 0 to 3 from bottom, top and mode together.
void WriteRange(FXParamHandlerArgs& args)
{
    FXWriteWahRange(*args.image, args.dspSlot, FXCurrentValue(args, kBottom),
                    FXCurrentValue(args, kTop), FXCurrentValue(args, kSweepMode), 0, 1, 2, 3);
}

// Has the same precondition on the image. Words 8 and 5 both come from the pair of mode and
// response, so an edit of either parameter has to call this.
void WriteResponse(FXParamHandlerArgs& args)
{
    FXWriteWahResponse(*args.image, args.dspSlot, FXCurrentValue(args, kSweepMode),
                       FXCurrentValue(args, kResponse), 8, 5);
}

// Shared by bottom and top; whichever was edited, FXCurrentValue supplies its new value and the
// current value of the other.
int32_t HandleRange(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) WriteRange(args);
    return FXDefaultParamHandler(command, args);
}

// The LFO sweep with MIDI Sync on and the BPM at "MIDI" follows the host
// tempo; any other combination leaves the flag as it is (stored and applied
// again).
int32_t HandleSweepMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // Both helpers read the mode through FXCurrentValue, which already yields the new one, so
        // they can run before the command is passed on below. The follow flag gets the new mode
        // directly as args.value.
        WriteRange(args);
        WriteResponse(args);
        FXSetFollowForSweep(args, kLfo, args.value);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleResponse(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) WriteResponse(args);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleResonance(int32_t command, FXParamHandlerArgs& args)
{
    // The coefficient is negative: 0 gives 0, and higher settings go further below zero, the
    // default 70 to minus 70 percent of full scale.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 9, -FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLowPass(int32_t command, FXParamHandlerArgs& args)
{
    // Multiplying works as a switch between 0 and full scale. It relies on the parameter being
    // limited to 0 and 1, as 2 would overflow 32 bits.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 10, args.value * FXFullScale);
    return FXDefaultParamHandler(command, args);
}

// The LFO addressing: count at bits 8-12 of entry 0's lower part (25 LFO
// words for "Individual", one for the common LFOs), address entry 1, selector
// entry 2.
constexpr FXLfoTypePatch kLfoType = {-1, 1, 2, kRateWord, 21, 25, 1, {0, 65, 66}, nullptr};

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const int32_t mode = FXGetParamValue(args.unit, kSweepMode);
    // A pedal event counts only in "D-mod" and only from the assigned source. The frequency limits
    // are passed along because the pedal position is worked out with respect to them.
    if (mode == 1 && args.source == FXGetParamValue(args.unit, kPedalSource)) {
        FXModulateWahPedal(image, args.dspSlot, args.value, FXGetParamValue(args.unit, kBottom),
                           FXGetParamValue(args.unit, kTop), kPedalWord);
    } else if (mode == kSweepLfo) {
        // No source is compared here; kLfo carries the index of the source parameter along with
        // the amount and sync parameters.
        FXModulateLfoWiredRate(args, kLfo);
    }
    // Not part of the else chain above, so a source that drives the sweep can move the mix and the
    // output level in the same call.
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 18, 19,
                     kWetWord, kDryWord, false);
    FXModulateWet(args, {kOutputLevel, 23, 24, kOutputWord, -1, false});
}

// The list holds entries of the DSP program, not coefficient words, so it has to be kept in step
// with that program.
void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {67, 69}); }

// clang-format off
//        name  label                    type  byte shift width min    max     def    len flags    text                            handler
FX_PARAM(p0,   "Frequency Bottom:",     u16,  3,   5,    7,    0,     100,    5,     3,  0x8022,  FXTextFormat("%d"),             HandleRange);
FX_PARAM(p1,   "Frequency Top:",        u16,  4,   4,    7,    0,     100,    35,    3,  0x8022,  FXTextFormat("%d"),             HandleRange);
// Value 1 is the pedal and 2 the LFO in Modulate, so the numbering behind these texts cannot be
// reordered freely.
FX_PARAM(p2,   "Sweep Mode:",           u16,  5,   3,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatSweepMode),  HandleSweepMode);
FX_PARAM(p3,   "Src:",                  u16,  5,   5,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p4,   "Respns:",               u16,  6,   3,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),             HandleResponse);
FX_PARAM(p5,   "Envelope Sens:",        u16,  7,   2,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<4>);
FX_PARAM(p6,   "Envelope Shape:",       s16,  8,   1,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),            FXPercentQ31Handler<6>);
FX_PARAM(p7,   "LFO Frequency [Hz]:",   u16,  10,  1,    8,    1,     230,    25,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),    FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p8,   "Src:",                  u16,  11,  1,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
// The signed 8-bit field holds -128 to 127, which covers the range of -115 to 115.
FX_PARAM(p9,   "Amt:",                  s16,  11,  7,    8,    -115,  115,    0,     5,  0x8026,  FXTextFunc(FXFormatLfoAmount),  FXHandleLfoRateAmount);
FX_PARAM(p10,  "MIDI Sync:",            u8,   12,  7,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),      FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p11,  "BPM:",                  u32,  13,  0,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),        FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p12,  "Base Note:",            u16,  14,  7,    4,    0,     9,      6,     3,  0x8020,  FXTextFunc(FXFormatBaseNote),   FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p13,  "Times:",                u16,  15,  3,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),      FXLfoTimesHandler<kLfo>);
// Packed last, at byte 19 behind p24, although its index is 14. It has no handler of its own; kLfo
// reaches it through kFollowHost.
FX_PARAM(p14,  "Src:",                  u8,   19,  6,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),               FXDefaultParamHandler);
FX_PARAM(p15,  "Resonance:",            u16,  16,  1,    7,    0,     100,    70,    3,  0x8022,  FXTextFormat("%d"),             HandleResonance);
FX_PARAM(p16,  "Low Pass Filter:",      u8,   17,  0,    1,    0,     1,      1,     0,  0x8020,  FXTextFunc(FXFormatOnOff),      HandleLowPass);
FX_PARAM(p17,  "Wet/Dry:",              u16,  0,   1,    7,    0,     100,    100,   3,  0x8022,  FXTextFunc(FXFormatWetDry),     (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p18,  "Src:",                  u16,  1,   0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p19,  "Amt:",                  s16,  1,   6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// The patch has -1 for its count entry because here the count sits in the lower part of entry 0,
// which this handler receives as its second argument.
FX_PARAM(p20,  "LFO Type:",             u16,  9,   1,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),    (FXLowCountLfoTypeHandler<kLfoType, 0>));
// Word 21 must equal the offset word in kLfoType; it is also the last of the 22 initial words.
FX_PARAM(p21,  "CmnLFO Offset [deg]:",  s16,  9,   3,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),    (FXWordHandler<FXHandleLfoOffset, 21>));
// Later parameters fill bits between earlier ones: this field starts at byte 17, shift 1, directly
// after p16, and p20 and p21 lie between p6 and p7. Check byte and shift, not the row order,
// before adding a field.
FX_PARAM(p22,  "Output Level:",         u16,  17,  1,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<kOutputWord>);
FX_PARAM(p23,  "Src:",                  u16,  18,  0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p24,  "Amt:",                  s16,  18,  6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
// The wah's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[22] = {};

}  // namespace

// The mix parameter and its two words are given again to the level callback and must stay the same
// as in the p17 row and Modulate.
FX_EFFECT(StereoWah, "St. Wah/Auto Wah", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
