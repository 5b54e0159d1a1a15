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

namespace {

constexpr int32_t kTimeOverL = 9;
constexpr int32_t kTimeOverR = 10;
constexpr int32_t kBPM = 18;
constexpr int32_t kHostFlag = 23;

// The left and right delays: word, note and times parameters, "Time Over?".
struct Line {
    int32_t word;
    int32_t note;
    int32_t times;
    int32_t timeOver;
};
constexpr Line kLeft = {3, 19, 21, kTimeOverL};
constexpr Line kRight = {21, 20, 22, kTimeOverR};

FXTempoCell tempoCell;

int64_t Length(int32_t bpm, int32_t note, int32_t times)
{
    return FXPitchTempoDelay(FXPitchDelayTempo(bpm, tempoCell), times, note);
}

void WriteDelay(const FXParamHandlerArgs& args, const Line& line)
{
    if (args.image == nullptr) return;
    const int64_t samples = Length(FXCurrentValue(args, kBPM), FXCurrentValue(args, line.note),
                                   FXCurrentValue(args, line.times));
    args.image->SetCoef(args.dspSlot, line.word, FXPitchHandlerDelay(samples));
}

int32_t HandleBPM(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        WriteDelay(args, kLeft);
        WriteDelay(args, kRight);
        (void)FXSetParam(args.unit, kHostFlag, args.value < FXMinBPM ? 1 : 0);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

template <const Line& L>
int32_t HandleNote(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteDelay(args, L);
    return FXDefaultParamHandler(command, args);
}

template <const Line& L>
int32_t HandleTimes(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    if (command == FXCmdApply) WriteDelay(args, L);
    return FXDefaultParamHandler(command, args);
}

void FormatBPM(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatBPM(out, value, context);
    out.PushValue(kTimeOverL);
    out.PushValue(kTimeOverR);
}

template <const Line& L>
void FormatNote(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatBaseNote(out, value, context);
    out.PushValue(L.timeOver);
}

template <const Line& L>
void FormatTimes(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatTimes(out, value, context);
    out.PushValue(L.timeOver);
}

template <const Line& L>
void FormatTimeOver(FXTextBuffer& out, int32_t, const FXFormatContext& context)
{
    FXFormatPitchTimeOver(out, Length(FXGetParamValue(context.unit, kBPM),
                                      FXGetParamValue(context.unit, L.note),
                                      FXGetParamValue(context.unit, L.times)));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateStereoPitch(args);
    if (args.source == FXSourceTempo && FXGetParamValue(args.unit, kHostFlag) == 1) {
        // The host tempo is an unsigned 16-bit number of hundredths.
        tempoCell.Set(static_cast<uint16_t>(FXGetTempoX100()));
        for (const Line* line : {&kLeft, &kRight}) {
            const int64_t samples = Length(FXGetParamValue(args.unit, kBPM),
                                           FXGetParamValue(args.unit, line->note),
                                           FXGetParamValue(args.unit, line->times));
            args.image->SetCoef(args.dspSlot, line->word, FXPitchEventDelay(samples));
        }
    }
    FXModulateStereoPitchWetDry(args);
}

//       name  label                      type byte sh wd    min    max    def  ln flags text                                  handler
FX_PARAM(p0,   "Src:",                    u16, 14, 5, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXHandlePitchSrc);  // bits 5-7 of byte 14 and 0-2 of byte 15, between High Damp and Input Level Dmod
FX_PARAM(p1,   "Input Level Dmod [%]:",   s16, 15, 3, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchInputDmod);
FX_PARAM(p9,   "Time Over? L",            u8,  17, 4, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FormatTimeOver<kLeft>),   FXDefaultParamHandler);
FX_PARAM(p10,  "R",                       u8,  17, 5, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FormatTimeOver<kRight>),  FXDefaultParamHandler);
FX_PARAM(p11,  "Feedback Position:",      u8,  12, 5, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FXFormatFeedbackPosition),  FXHandleFeedbackPosition);
FX_PARAM(p12,  "Feedback:",               s16, 12, 6, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchFeedback);
FX_PARAM(p13,  "High Damp [%]:",          u16, 13, 6, 7,      0,   100,     0, 3, 0x8022, FXTextFormat("%d"),                  FXPitchDampHandler<6>);
FX_PARAM(p14,  "Spread:",                 s16, 16, 3, 8,   -100,   100,    60, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleStereoPitchSpread);
FX_PARAM(p18,  "BPM (Delay):",            u32, 8,  2, 15,   3999, 30000,  3999, 6, 0x8026, FXTextFunc(FormatBPM),             HandleBPM);
FX_PARAM(p19,  "L Delay  Base Note:",     u16, 10, 1, 4,      0,     9,     6, 3, 0x8020, FXTextFunc(FormatNote<kLeft>),     HandleNote<kLeft>);
FX_PARAM(p20,  "R Delay  Base Note:",     u16, 10, 5, 4,      0,     9,     6, 3, 0x8020, FXTextFunc(FormatNote<kRight>),    HandleNote<kRight>);
FX_PARAM(p21,  "Times:",                  u16, 11, 1, 6,      1,    32,     1, 2, 0x8022, FXTextFunc(FormatTimes<kLeft>),    HandleTimes<kLeft>);
FX_PARAM(p22,  "Times:",                  u16, 11, 7, 6,      1,    32,     1, 2, 0x8022, FXTextFunc(FormatTimes<kRight>),   HandleTimes<kRight>);
FX_PARAM(p23,  "Src:",                    u8,  17, 3, 1,      0,     1,     0, 0, 0xc020, FXTextNoFormat(),                    FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &FXStereoPitchShifterParam2,
    &FXStereoPitchShifterParam3, &FXStereoPitchShifterParam4, &FXStereoPitchShifterParam5,
    &FXStereoPitchShifterParam6, &FXStereoPitchShifterParam7, &FXStereoPitchShifterParam8, &p9,
    &p10, &p11, &p12, &p13, &p14, &FXStereoPitchShifterParam15, &FXStereoPitchShifterParam16,
    &FXStereoPitchShifterParam17, &p18, &p19, &p20, &p21, &p22, &p23};
constexpr int32_t kInitialWords[26] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoPitchShifterBPM, "St. PitchShift BPM", kParams, kInitialWords, 15,
          FXSetupStereoPitch, Modulate, FXStereoPitchLevel);
