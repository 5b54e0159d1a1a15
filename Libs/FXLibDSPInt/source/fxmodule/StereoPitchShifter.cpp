// "St. Pitch Shifter" (effect type 162): stereo pitch shifter, the right channel
// shifted by the mirror interval, on the stereo pitch-shift core's page, with
// left and right delays in milliseconds.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/PitchShifter_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/StereoPitchShifter_common.h"

namespace {

// Ties a table of parameter rows and three callbacks into one effect. Each row says where its
// value sits in the packed parameter block and names the formatter and the handler; handlers turn
// an edit into DSP words, while Modulate rewrites the modulated words when a source moves. Rows 2
// to 8 and 15 to 17 come from the shared page, whose code reads parameters by number, so the local
// rows must keep their places in kParams. Modulate returns before any write when modulation is
// disabled; a null image is caught inside the two shared steps.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0) return;
    FXModulateStereoPitch(args);
    FXModulateStereoPitchWetDry(args);
}

//       name  label                      type byte sh wd    min    max    def  ln flags text                                  handler
// clang-format off
FX_PARAM(p0,   "Src:",                    u16, 12, 4, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXHandlePitchSrc);
FX_PARAM(p1,   "Input Level Dmod [%]:",   s16, 13, 2, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchInputDmod);
// The packed rows touch without gaps. The shared page ends at bit 65, this row takes bits 66 to 74
// (byte 8, shift 2, width 9), and R Delay starts at bit 75 (byte 9, shift 3). Widening or moving
// one row makes it overlap the next.
FX_PARAM(p9,   "L Delay [msec]:",         u16, 8,  2, 9,      0,   290,     0, 4, 0x8022, FXTextFunc(FXFormatPitchDelayStep),  FXPitchDelayStepHandler<3>);
FX_PARAM(p10,  "R Delay [msec]:",         u16, 9,  3, 9,      0,   290,     0, 4, 0x8022, FXTextFunc(FXFormatPitchDelayStep),  FXPitchDelayStepHandler<21>);
FX_PARAM(p11,  "Feedback Position:",      u8,  10, 4, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FXFormatFeedbackPosition),  FXHandleFeedbackPosition);
FX_PARAM(p12,  "Feedback:",               s16, 10, 5, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchFeedback);
FX_PARAM(p13,  "High Damp [%]:",          u16, 11, 5, 7,      0,   100,     0, 3, 0x8022, FXTextFormat("%d"),                  FXPitchDampHandler<6>);
FX_PARAM(p14,  "Spread:",                 s16, 14, 2, 8,   -100,   100,    60, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleStereoPitchSpread);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,
                                          &p1,
                                          &FXStereoPitchShifterParam2,
                                          &FXStereoPitchShifterParam3,
                                          &FXStereoPitchShifterParam4,
                                          &FXStereoPitchShifterParam5,
                                          &FXStereoPitchShifterParam6,
                                          &FXStereoPitchShifterParam7,
                                          &FXStereoPitchShifterParam8,
                                          &p9,
                                          &p10,
                                          &p11,
                                          &p12,
                                          &p13,
                                          &p14,
                                          &FXStereoPitchShifterParam15,
                                          &FXStereoPitchShifterParam16,
                                          &FXStereoPitchShifterParam17};
constexpr int32_t kInitialWords[26] = {};  // the DSP program's own values

}  // namespace

// The 15 is the position of Wet/Dry in kParams and has to agree with the kWetDry constant that
// FXStereoPitchLevel uses in the shared code.
FX_EFFECT(StereoPitchShifter, "St. Pitch Shifter", kParams, kInitialWords, 15, FXSetupStereoPitch,
          Modulate, FXStereoPitchLevel);
