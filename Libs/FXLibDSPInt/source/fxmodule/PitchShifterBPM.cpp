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
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

namespace {

constexpr int32_t kHostFlag = 6;
constexpr int32_t kBPM = 15;
constexpr int32_t kTimeOver = 18;

// Base Note 16 and Times 17 give the delay of word 11.
constexpr FXTempoDelayWiring kDelay = {
    kBPM, kHostFlag, &FXTempoPitchShifterBPM, FXPitchDelayMax, 1, {{16, 17, -1, 11}}};

// The delay; then, for the BPM and its note, the host flag from the BPM.
int32_t HandleDelay(int32_t command, FXParamHandlerArgs& args, bool setsFlag)
{
    if (command == FXCmdParseText) {
        if (args.param == kBPM) return FXParseBPMText(args.text);
        if (args.param == kDelay.lines[0].timesParam) return FXParseFixed3(args.text) / 1000;
    }
    if (command == FXCmdApply) {
        FXWritePitchTempoLines(args, kDelay, {0});
        if (setsFlag)
            // The flag is a parameter of the unit's own effect.
            (void)FXSetParam(args.unit, kHostFlag, FXCurrentValue(args, kBPM) < FXMinBPM ? 1 : 0);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleBPMOrNote(int32_t command, FXParamHandlerArgs& args)
{
    return HandleDelay(command, args, true);
}

int32_t HandleTimes(int32_t command, FXParamHandlerArgs& args)
{
    return HandleDelay(command, args, false);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulatePitchShift(args.dspSlot, *args.image, args.unit, args.source, args.value);
    FXFollowHostTempo(args, kDelay);
}

//       name  label                      type byte sh wd    min    max    def  ln flags text                                  handler
// clang-format off
FX_PARAM(p6,   "Src:",                    u8,  15, 0, 1,      0,     1,     0, 0, 0xc020, FXTextNoFormat(),                    FXDefaultParamHandler);
FX_PARAM(p7,   "Feedback Position:",      u8,  11, 2, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FXFormatFeedbackPosition),  FXHandleMonoFeedbackPosition);
FX_PARAM(p8,   "Feedback:",               s16, 11, 3, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchFeedback);
FX_PARAM(p9,   "High Damp [%]:",          u16, 12, 3, 7,      0,   100,     0, 3, 0x8022, FXTextFormat("%d"),                  FXPitchDampHandler<13>);
FX_PARAM(p10,  "Src:",                    u16, 13, 2, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXHandleMonoPitchSrc);
FX_PARAM(p11,  "Input Level Dmod [%]:",   s16, 14, 0, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchInputDmod);
FX_PARAM(p15,  "BPM (Delay):",            u32, 8,  1, 15,   3999, 30000,  3999, 6, 0x8026, FXTextFunc((FXRefreshingFormatter<FXFormatBPM, kTimeOver>)), HandleBPMOrNote);
FX_PARAM(p16,  "Delay Base Note:",        u16, 10, 0, 4,      0,     9,     6, 3, 0x8020, FXTextFunc((FXRefreshingFormatter<FXFormatBaseNote, kTimeOver>)), HandleBPMOrNote);
FX_PARAM(p17,  "Times:",                  u16, 10, 4, 6,      1,    32,     1, 2, 0x8022, FXTextFunc((FXRefreshingFormatter<FXFormatTimes, kTimeOver>)), HandleTimes);
FX_PARAM(p18,  "Time Over?",              u8,  15, 1, 1,      0,     1,     0, 0, 0x8020, FXTextFunc((FXTimeOverFormatter<kDelay, 0>)), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&FXPitchShifterParam0,
                                          &FXPitchShifterParam1,
                                          &FXPitchShifterParam2,
                                          &FXPitchShifterParam3,
                                          &FXPitchShifterParam4,
                                          &FXPitchShifterParam5,
                                          &p6,
                                          &p7,
                                          &p8,
                                          &p9,
                                          &p10,
                                          &p11,
                                          &FXPitchShifterParam12,
                                          &FXPitchShifterParam13,
                                          &FXPitchShifterParam14,
                                          &p15,
                                          &p16,
                                          &p17,
                                          &p18};

}  // namespace

// Writable: the index build gives it the pitch-shift core's initial words.
FX_EFFECT_WRITABLE(PitchShifterBPM, "Pitch Shifter BPM", kParams, 12, nullptr, Modulate,
                   (FXLevelCoefsCallback<12, 1, 2>));
