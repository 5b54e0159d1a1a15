// "St. PitchShift BPM" (effect type 163): stereo pitch shifter with tempo delays,
// on the stereo pitch-shift core's page; parameter 23 is its host-tempo flag,
// 1 while the BPM shows "MIDI" and the delays follow the host tempo.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/PitchShifter_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/StereoPitchShifter_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

namespace {

// Builds the tempo-delay variant around one wiring constant, kDelays, which names the BPM, the
// host flag and, for each side, the Base Note, the Times and the delay word. A BPM edit rewrites
// both delays and updates the host flag; a Base Note or Times edit rewrites only its own side.
// During modulation the same wiring lets the delays follow the host tempo, between the shared
// pitch step and the shared Wet/Dry step. The constants here are positions in kParams, so
// reordering that table breaks the wiring.
constexpr int32_t kTimeOverL = 9;
constexpr int32_t kTimeOverR = 10;
constexpr int32_t kBPM = 18;
constexpr int32_t kHostFlag = 23;

// Line 0: L Delay Base Note 19 and Times 21 give word 3; line 1: R Delay
// Base Note 20 and Times 22 give word 21.
constexpr FXTempoDelayWiring kDelays = {kBPM,
                                        kHostFlag,
                                        &FXTempoStereoPitchShifterBPM,
                                        FXPitchDelayMax,
                                        2,
                                        {{19, 21, -1, 3}, {20, 22, -1, 21}}};

int32_t HandleBPM(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        FXWritePitchTempoLines(args, kDelays, {0, 1});
        // The flag is a parameter of the unit's own effect.
        (void)FXSetParam(args.unit, kHostFlag, args.value < FXMinBPM ? 1 : 0);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

// Line is an index into kDelays.lines: 0 serves parameters 19 and 21 (L), 1 serves 20 and 22 (R).
// Base Note and Times share this handler because a change of either one alters the same delay
// word.
template <int32_t Line>
int32_t HandleLine(int32_t command, FXParamHandlerArgs& args)
{
    // Base Note also uses this handler, so the parameter number is checked and its text goes to
    // the default handler instead. Times text is parsed in thousandths and cut to a whole number:
    // 4 becomes 4000 and gives 4, and 4.7 becomes 4700 and also gives 4.
    if (command == FXCmdParseText && args.param == kDelays.lines[Line].timesParam)
        return FXParseFixed3(args.text) / 1000;
    if (command == FXCmdApply) FXWritePitchTempoLines(args, kDelays, {Line});
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    // The image is tested here as well as in the shared steps, because FXFollowHostTempo receives
    // the same args and stands between them.
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateStereoPitch(args);
    // Runs on every enabled call, whatever the source; the wiring hands it the host flag, the BPM
    // and both delay lines.
    FXFollowHostTempo(args, kDelays);
    FXModulateStereoPitchWetDry(args);
}

//       name  label                      type byte sh wd    min    max    def  ln flags text                                  handler
// clang-format off
FX_PARAM(p0,   "Src:",                    u16, 14, 5, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXHandlePitchSrc);  // bits 5-7 of byte 14 and 0-2 of byte 15, between High Damp and Input Level Dmod
FX_PARAM(p1,   "Input Level Dmod [%]:",   s16, 15, 3, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchInputDmod);
// Template argument 0 selects the L line of kDelays and 1 in the next row the R line, so each text
// is worked out from the wiring of its own side and not from the bit stored in this row.
FX_PARAM(p9,   "Time Over? L",            u8,  17, 4, 1,      0,     1,     0, 0, 0x8020, FXTextFunc((FXTimeOverFormatter<kDelays, 0>)), FXDefaultParamHandler);
FX_PARAM(p10,  "R",                       u8,  17, 5, 1,      0,     1,     0, 0, 0x8020, FXTextFunc((FXTimeOverFormatter<kDelays, 1>)), FXDefaultParamHandler);
FX_PARAM(p11,  "Feedback Position:",      u8,  12, 5, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FXFormatFeedbackPosition),  FXHandleFeedbackPosition);
FX_PARAM(p12,  "Feedback:",               s16, 12, 6, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchFeedback);
FX_PARAM(p13,  "High Damp [%]:",          u16, 13, 6, 7,      0,   100,     0, 3, 0x8022, FXTextFormat("%d"),                  FXPitchDampHandler<6>);
FX_PARAM(p14,  "Spread:",                 s16, 16, 3, 8,   -100,   100,    60, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleStereoPitchSpread);
// The formatter lists both Time Over parameters since a new BPM changes both delays; the Base Note
// and Times rows below list only the one of their own side. The 15-bit field holds values up to
// 32767, enough for 30000.
FX_PARAM(p18,  "BPM (Delay):",            u32, 8,  2, 15,   3999, 30000,  3999, 6, 0x8026, FXTextFunc((FXRefreshingFormatter<FXFormatBPM, kTimeOverL, kTimeOverR>)), HandleBPM);
FX_PARAM(p19,  "L Delay  Base Note:",     u16, 10, 1, 4,      0,     9,     6, 3, 0x8020, FXTextFunc((FXRefreshingFormatter<FXFormatBaseNote, kTimeOverL>)), HandleLine<0>);
FX_PARAM(p20,  "R Delay  Base Note:",     u16, 10, 5, 4,      0,     9,     6, 3, 0x8020, FXTextFunc((FXRefreshingFormatter<FXFormatBaseNote, kTimeOverR>)), HandleLine<1>);
FX_PARAM(p21,  "Times:",                  u16, 11, 1, 6,      1,    32,     1, 2, 0x8022, FXTextFunc((FXRefreshingFormatter<FXFormatTimes, kTimeOverL>)), HandleLine<0>);
FX_PARAM(p22,  "Times:",                  u16, 11, 7, 6,      1,    32,     1, 2, 0x8022, FXTextFunc((FXRefreshingFormatter<FXFormatTimes, kTimeOverR>)), HandleLine<1>);
// Has no text of its own and is written by HandleBPM through FXSetParam. It takes bit 139 (byte
// 17, shift 3), right after Spread, although it is the last entry in kParams; storage order and
// parameter number are independent here.
FX_PARAM(p23,  "Src:",                    u8,  17, 3, 1,      0,     1,     0, 0, 0xc020, FXTextNoFormat(),                    FXDefaultParamHandler);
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
                                          &FXStereoPitchShifterParam17,
                                          &p18,
                                          &p19,
                                          &p20,
                                          &p21,
                                          &p22,
                                          &p23};
constexpr int32_t kInitialWords[26] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoPitchShifterBPM, "St. PitchShift BPM", kParams, kInitialWords, 15,
          FXSetupStereoPitch, Modulate, FXStereoPitchLevel);
