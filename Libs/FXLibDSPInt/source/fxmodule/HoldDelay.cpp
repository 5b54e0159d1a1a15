// "Hold Delay", effect type 167: records and holds a loop, controlled by
// modulation sources or manual switches; the loop length is given in
// milliseconds ("Auto" at 0) or by a tempo. Parameter 15 is its host-tempo
// flag, 1 while the loop follows the host tempo.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

namespace {

// The constants down to kTimeOver are indexes into kParams; kLoopWord and kAutoWord are
// coefficient words of the DSP slot. kTimeOver and kLoopWord are both 16 but count different
// things. Moving a parameter in kParams means changing its index here, and also the plain 8 and 9
// in Modulate and the 7 in FX_EFFECT.
constexpr int32_t kRecSource = 0;
constexpr int32_t kResetSource = 2;
constexpr int32_t kManualReset = 3;
constexpr int32_t kPan = 4;
constexpr int32_t kPanSource = 5;
constexpr int32_t kPanAmount = 6;
constexpr int32_t kWetDry = 7;
constexpr int32_t kLoopTime = 10;
constexpr int32_t kSync = 11;
constexpr int32_t kBPM = 12;
constexpr int32_t kNote = 13;
constexpr int32_t kTimes = 14;
constexpr int32_t kHostFlag = 15;
constexpr int32_t kTimeOver = 16;
constexpr int32_t kLoopWord = 16;
constexpr int32_t kAutoWord = 18;
// In samples: at the 48 per millisecond that WriteLoop uses, about 5445 ms. Word 6 of
// kInitialWords holds the same number (0x3fd19), so the two change together.
constexpr int32_t kLoopMax = 261401;
// Word 8 works inverted: 0 resets, this value lets the loop run.
constexpr int32_t kNotReset = 0x40000000;
constexpr int32_t kAutoLoop = 0x40000000;
// Lowest source value that counts as on for recording and reset: 63 is off, 64 is on.
constexpr int32_t kGateOn = 64;

// One tempo cell for the whole module, not one per slot: Modulate takes the host tempo into it,
// HandleLoop and the "Time Over?" text read it.
FXTempoCell& cell = FXTempoHoldDelay;
// Describes the loop to the "Time Over?" text; WriteLoop gets note and times as arguments instead.
constexpr FXTempoDelayLine kLine = {kNote, kTimes, -1, kLoopWord};

int32_t PanWord(int64_t pan)
{
    // Falls as pan moves right: -100 gives full scale, 0 half of it, 100 gives 0. The clamp is
    // needed for modulated pan, which can leave the range: 100 plus a full +100 amount is 200,
    // which would otherwise turn the word negative.
    return FXDoubleToS32(std::clamp((100 - pan) * 2147483647.0 / 200, 0.0, 2147483647.0));
}

// The loop words: a tempo loop (word 18 = 0) capped to the memory, or the
// loop time in milliseconds, which the memory does not limit (word 18 marks
// "Auto" at 0 ms). Word 18 first.
void WriteLoop(FXCoefImage& image, int16_t dspSlot, int32_t sync, int32_t ms, int32_t tempo,
               int32_t note, int32_t times)
{
    if (sync != 0) {
        image.SetCoef(dspSlot, kAutoWord, 0);
        image.SetCoef(dspSlot, kLoopWord, FXTempoDelayWord(tempo, times, note, 0, kLoopMax));
        return;
    }
    // At 0 ms the length word is 0 as well, so the mark in word 18 is what tells "Auto" from a
    // length. 500 ms gives 24000 samples.
    image.SetCoef(dspSlot, kAutoWord, ms == 0 ? kAutoLoop : 0);
    image.SetCoef(dspSlot, kLoopWord, ms * 48);
}

// Shared by parameters 10-14. The loop words depend on all five values, so a change of one
// recomputes both words from the whole set.
int32_t HandleLoop(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText && args.param == kBPM) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        const auto value = [&](int32_t p) { return FXCurrentValue(args, p); };
        if (args.image != nullptr)
            WriteLoop(*args.image, args.dspSlot, value(kSync), value(kLoopTime),
                      FXDelayTempo(value(kBPM), cell), value(kNote), value(kTimes));
        // The flag is 1 when sync is on and BPM lies below FXMinBPM, which stands for the host
        // tempo. Only these two parameters can change it, and it is kept up to date even without
        // an image, since Modulate tests it before following a tempo event.
        if (args.param == kSync || args.param == kBPM)
            // The flag is a parameter of the unit's own effect.
            (void)FXSetParam(args.unit, kHostFlag,
                             value(kSync) != 0 && value(kBPM) < FXMinBPM ? 1 : 0);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleManualRec(int32_t command, FXParamHandlerArgs& args)
{
    // The manual switch has word 2 and the REC source word 3, so neither overwrites the other.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 2, args.value != 0 ? FXFullScale : 0);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleManualReset(int32_t command, FXParamHandlerArgs& args)
{
    // Word 8 is shared with the reset source; Modulate therefore also looks at this switch before
    // it releases the reset.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 8, args.value != 0 ? 0 : kNotReset);
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePan(int32_t command, FXParamHandlerArgs& args)
{
    // Writes the pan without modulation; Modulate adds the source's share at its next event.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 17, PanWord(args.value));
    return FXDefaultParamHandler(command, args);
}

void FormatRec(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "REC Off" : "REC On");
}

void FormatReset(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Off" : "RESET");
}

void FormatPan(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value == 0)
        out.SetText("C");
    else if (value > 0)
        out.Printf("R%d", static_cast<int>(value));
    else
        out.Printf("L%d", static_cast<int>(-value));
}

void FormatLoopTime(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value == 0)
        out.SetText("Auto");
    else
        out.Printf("%d", static_cast<int>(value));
}

// Ignores the parameter's own value: the text comes from BPM, note and times. The formatters of
// those three name kTimeOver so that this display is refreshed with them.
void FormatTimeOver(FXTextBuffer& out, int32_t, const FXFormatContext& context)
{
    FXFormatTimeOverLines(out, context.unit, kBPM, cell, kLoopMax, {kLine});
}

// The tests are separate ifs because one source may be assigned to several targets, and one event
// must then reach them all.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    // With pan 20, amount 50 and source value 64, the share is 64 x 50 / 127 = 25, so PanWord gets
    // 45.
    if (args.source == param(kPanSource))
        image.SetCoef(args.dspSlot, 17,
                      PanWord(param(kPan) + int64_t{args.value} * param(kPanAmount) / 127));
    if (args.source == param(kRecSource))
        image.SetCoef(args.dspSlot, 3, args.value < kGateOn ? 0 : FXFullScale);
    // Source and switch are joined by "or": a falling source does not end a reset that the manual
    // switch still holds.
    if (args.source == param(kResetSource))
        image.SetCoef(args.dspSlot, 8,
                      args.value >= kGateOn || param(kManualReset) != 0 ? 0 : kNotReset);
    // The host tempo must be taken into the cell before FXDelayTempo reads it. The 0 for
    // milliseconds is unused, as sync is passed as 1.
    if (args.source == FXSourceTempo && param(kSync) == 1 && param(kHostFlag) == 1) {
        FXTakeHostTempo(cell);
        WriteLoop(image, args.dspSlot, 1, 0, FXDelayTempo(param(kBPM), cell), param(kNote),
                  param(kTimes));
    }
    // 8 and 9 are the Src and Amt parameters of Wet/Dry; 1 and 0 are the word pair that p7's
    // handler and the level callback also name, and all three must agree.
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 8, 9, 1, 0,
                     false);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 151, 152);
    FXShiftAddressPair(image, dspSlot, 154, 155);
    // The address depends on the slot, so it cannot stand in kInitialWords, where word 13 is 0.
    image.SetCoef(dspSlot, 13, FXSlotAddress(dspSlot, 0));
}

// clang-format off
//       name label                  type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0,  "REC Control Src:",    u16, 8,  4, 6,  0,    37,    10,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p1,  "Manual REC Control:", u8,  10, 0, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatRec), HandleManualRec);
FX_PARAM(p2,  "RST Control Src:",    u16, 9,  2, 6,  0,    37,    11,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p3,  "Manual RST Control:", u8,  10, 1, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatReset), HandleManualReset);
FX_PARAM(p4,  "Pan:",                s16, 10, 2, 8,  -100, 100,   0,    3, 0x8022, FXTextFunc(FormatPan), HandlePan);
FX_PARAM(p5,  "Src:",                u16, 11, 2, 6,  0,    37,    9,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6,  "Amt:",                s16, 12, 0, 8,  -100, 100,   100,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p7,  "Wet/Dry:",            u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 1, 0>));
FX_PARAM(p8,  "Src:",                u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p9,  "Amt:",                s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// 14 bits hold up to 16383, enough for 10800. The field starts at bit 2 because p15 and p16 occupy
// the two bits below it in byte 13.
FX_PARAM(p10, "Loop Time [msec]:",   u32, 13, 2, 14, 0,    10800, 0,    5, 0x8022, FXTextFunc(FormatLoopTime), HandleLoop);
FX_PARAM(p11, "Loop BPM Sync:",      u8,  5,  2, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), HandleLoop);
// Needs u32: 15 bits from bit 3 reach bit 17, beyond a 16-bit read.
FX_PARAM(p12, "BPM:",                u32, 5,  3, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc((FXRefreshingFormatter<FXFormatBPM, kTimeOver>)), HandleLoop);
FX_PARAM(p13, "Loop Base Note:",     u16, 7,  2, 4,  0,    9,     9,    3, 0x8020, FXTextFunc((FXRefreshingFormatter<FXFormatBaseNote, kTimeOver>)), HandleLoop);
FX_PARAM(p14, "Times:",              u16, 7,  6, 6,  1,    32,    1,    2, 0x8022, FXTextFunc((FXRefreshingFormatter<FXFormatTimes, kTimeOver>)), HandleLoop);
// Has no text of its own; HandleLoop sets it through FXSetParam.
FX_PARAM(p15, "Src:",                u8,  13, 0, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p16, "Time Over?",          u8,  13, 1, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatTimeOver), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
// clang-format off
constexpr int32_t kInitialWords[32] = {
    0x40000000, 0x40000000, 0, 0, 0, 0, 0x3fd19, 0x7f000000, 0, 0, 0, 0, 0, 0, 0x40000000,
    0x7fff0000, 0, 0x40000000, 0x40000000, 0x9249, 0x7fffffff, 0, 0x40000001, 0x4, 0x7f800000,
    0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

// The 7 is the index of Wet/Dry, the same as kWetDry.
FX_EFFECT(HoldDelay, "Hold Delay", kParams, kInitialWords, 7, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, 1, 0>));
