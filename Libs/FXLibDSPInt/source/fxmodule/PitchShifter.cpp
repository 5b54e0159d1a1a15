// "Pitch Shifter" (effect type 50): mono pitch shifter with a delay in milliseconds,
// on the mono pitch-shift core's page. It has no setup: the initial words are
// written as they stand.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/PitchShifter_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulatePitchShift(args.dspSlot, *args.image, args.unit, args.source, args.value);
}

//       name  label                      type byte sh wd    min    max    def  ln flags text                                  handler
// clang-format off
FX_PARAM(p6,   "Delay Time [msec]:",      u16, 8,  1, 9,      0,   290,     0, 4, 0x8022, FXTextFunc(FXFormatPitchDelayStep),  FXPitchDelayStepHandler<11>);
FX_PARAM(p7,   "Feedback Position:",      u8,  9,  2, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FXFormatFeedbackPosition),  FXHandleMonoFeedbackPosition);
FX_PARAM(p8,   "Feedback:",               s16, 9,  3, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchFeedback);
FX_PARAM(p9,   "High Damp [%]:",          u16, 10, 3, 7,      0,   100,     0, 3, 0x8022, FXTextFormat("%d"),                  FXPitchDampHandler<13>);
FX_PARAM(p10,  "Src:",                    u16, 11, 2, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXHandleMonoPitchSrc);
FX_PARAM(p11,  "Input Level Dmod [%]:",   s16, 12, 0, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchInputDmod);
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
                                          &FXPitchShifterParam14};

}  // namespace

// Writable: the index build gives it the pitch-shift core's initial words.
FX_EFFECT_WRITABLE(PitchShifter, "Pitch Shifter", kParams, 12, nullptr, Modulate,
                   (FXLevelCoefsCallback<12, 1, 2>));
