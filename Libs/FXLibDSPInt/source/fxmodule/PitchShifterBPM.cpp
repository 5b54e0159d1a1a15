// "Pitch Shifter BPM" (effect type 51): mono pitch shifter whose delay follows a
// tempo, on the mono pitch-shift core's page; parameter 6 is its host-tempo
// flag, 1 while the BPM shows "MIDI" and the delay follows the host tempo.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/PitchShifter_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kHostFlag = 6;
constexpr int32_t kBPM = 15;
constexpr int32_t kNote = 16;
constexpr int32_t kTimes = 17;
constexpr int32_t kTimeOver = 18;
constexpr int32_t kDelayWord = 11;

FXTempoCell tempoCell;

int64_t Length(int32_t bpm, int32_t note, int32_t times)
{
    return FXPitchTempoDelay(FXPitchDelayTempo(bpm, tempoCell), times, note);
}

void WriteDelay(const FXParamHandlerArgs& args)
{
    if (args.image == nullptr) return;
    const int64_t samples = Length(FXCurrentValue(args, kBPM), FXCurrentValue(args, kNote),
                                   FXCurrentValue(args, kTimes));
    args.image->SetCoef(args.dspSlot, kDelayWord, FXPitchHandlerDelay(samples));
}

void SetHostFlag(const FXParamHandlerArgs& args)
{
    (void)FXSetParam(args.unit, kHostFlag, FXCurrentValue(args, kBPM) < FXMinBPM ? 1 : 0);
}

int32_t HandleBPM(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        WriteDelay(args);
        SetHostFlag(args);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleNote(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) {
        WriteDelay(args);
        SetHostFlag(args);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleTimes(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    if (command == FXCmdApply) WriteDelay(args);
    return FXDefaultParamHandler(command, args);
}

void FormatBPM(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatBPM(out, value, context);
    out.PushValue(kTimeOver);
}

void FormatNote(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatBaseNote(out, value, context);
    out.PushValue(kTimeOver);
}

void FormatTimes(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatTimes(out, value, context);
    out.PushValue(kTimeOver);
}

void FormatTimeOver(FXTextBuffer& out, int32_t, const FXFormatContext& context)
{
    FXFormatPitchTimeOver(out, Length(FXGetParamValue(context.unit, kBPM),
                                      FXGetParamValue(context.unit, kNote),
                                      FXGetParamValue(context.unit, kTimes)));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulatePitchShift(args.dspSlot, *args.image, args.unit, args.source, args.value);
    if (args.source != FXSourceTempo || FXGetParamValue(args.unit, kHostFlag) != 1) return;
    // The host tempo is an unsigned 16-bit number of hundredths.
    tempoCell.Set(static_cast<uint16_t>(FXGetTempoX100()));
    const int64_t samples = Length(FXGetParamValue(args.unit, kBPM),
                                   FXGetParamValue(args.unit, kNote),
                                   FXGetParamValue(args.unit, kTimes));
    args.image->SetCoef(args.dspSlot, kDelayWord, FXPitchEventDelay(samples));
}

//       name  label                      type byte sh wd    min    max    def  ln flags text                                  handler
FX_PARAM(p6,   "Src:",                    u8,  15, 0, 1,      0,     1,     0, 0, 0xc020, FXTextNoFormat(),                    FXDefaultParamHandler);
FX_PARAM(p7,   "Feedback Position:",      u8,  11, 2, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FXFormatFeedbackPosition),  FXHandleMonoFeedbackPosition);
FX_PARAM(p8,   "Feedback:",               s16, 11, 3, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchFeedback);
FX_PARAM(p9,   "High Damp [%]:",          u16, 12, 3, 7,      0,   100,     0, 3, 0x8022, FXTextFormat("%d"),                  FXPitchDampHandler<13>);
FX_PARAM(p10,  "Src:",                    u16, 13, 2, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXHandleMonoPitchSrc);
FX_PARAM(p11,  "Input Level Dmod [%]:",   s16, 14, 0, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchInputDmod);
FX_PARAM(p15,  "BPM (Delay):",            u32, 8,  1, 15,   3999, 30000,  3999, 6, 0x8026, FXTextFunc(FormatBPM),             HandleBPM);
FX_PARAM(p16,  "Delay Base Note:",        u16, 10, 0, 4,      0,     9,     6, 3, 0x8020, FXTextFunc(FormatNote),            HandleNote);
FX_PARAM(p17,  "Times:",                  u16, 10, 4, 6,      1,    32,     1, 2, 0x8022, FXTextFunc(FormatTimes),           HandleTimes);
FX_PARAM(p18,  "Time Over?",              u8,  15, 1, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FormatTimeOver),        FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {&FXPitchShifterParam0, &FXPitchShifterParam1,
    &FXPitchShifterParam2, &FXPitchShifterParam3, &FXPitchShifterParam4, &FXPitchShifterParam5, &p6,
    &p7, &p8, &p9, &p10, &p11, &FXPitchShifterParam12, &FXPitchShifterParam13,
    &FXPitchShifterParam14, &p15, &p16, &p17, &p18};

}  // namespace

// Writable: the index build gives it the pitch-shift core's initial words.
FX_EFFECT_WRITABLE(PitchShifterBPM, "Pitch Shifter BPM", kParams, 12,
                   nullptr, Modulate, (FXLevelCoefsCallback<12, 1, 2>));
