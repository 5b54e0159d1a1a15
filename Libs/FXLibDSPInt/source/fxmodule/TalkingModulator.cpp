// "Talking Modulator" (effect type 15): sweeps between three vowel settings
// by a modulation source or an LFO. Parameter 10 is the hidden
// follow-host-tempo flag: no control, no text; the Sweep Mode, MIDI Sync and
// BPM handlers set and clear it.
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXBipolarSource.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

constexpr int32_t kSweepMode = 0;
constexpr int32_t kVoiceSource = 2;
constexpr int32_t kFrequency = 3;
constexpr int32_t kLfoSource = 4;
constexpr int32_t kAmount = 5;
constexpr int32_t kSync = 6;
constexpr int32_t kBPM = 7;
constexpr int32_t kBaseNote = 8;
constexpr int32_t kTimes = 9;
constexpr int32_t kFollowHost = 10;
constexpr int32_t kVoiceTop = 11;
constexpr int32_t kVoiceCenter = 12;
constexpr int32_t kVoiceBottom = 13;
constexpr int32_t kShift = 14;
constexpr int32_t kResonance = 15;
constexpr int32_t kWetDry = 16;
constexpr int32_t kSweepLfo = 1;

constexpr int32_t kPositionWord = 28;
constexpr int32_t kWetWord = 29;
constexpr int32_t kDryWord = 30;
constexpr int32_t kRateWord = 36;
constexpr int32_t kHalfScale = 0x40000000;

// The LFO sweep's rate; it follows the host tempo only while the sweep is
// the LFO.
constexpr FXLfoWiring kLfo = {
    kRateWord, kFrequency, kAmount,   kLfoSource,  kSync,
    kBPM,      kBaseNote,  kTimes,    kFollowHost, &FXTempoTalkingModulator,
    false,     kSweepMode, kSweepLfo, false};

// The vowels "A", "I", "U", "E", "O": four formant frequency words and four
// bandwidth words each.
// clang-format off
constexpr int32_t kFormant[5][4] = {
    {0xbd700, 0x138d00, 0x2c8b00, 0x3fdf00},
    {0x3fb00, 0x29fb00, 0x359100, 0x46c800},
    {0x43900, 0xa7e00, 0x2b1200, 0x44dd00},
    {0x78d00, 0x23c000, 0x329900, 0x3de000},
    {0x80000, 0xd4000, 0x239500, 0x367a00},
};
// clang-format on
// clang-format off
constexpr int32_t kBandwidth[5][4] = {
    {2097152, 2097152, 524288, 524288},
    {2097152, 524288, 2097152, 524288},
    {2097152, 1048576, 524288, 524288},
    {2097152, 1048576, 1048576, 1048576},
    {2097152, 851968, 1048576, 524288},
};
// clang-format on
const char* const kVowels[] = {"A", "I", "U", "E", "O"};

// The vowel b at the voice's first word, its formants moved by the shift c
// and its bandwidths narrowed by the resonance d, as one batch.
void WriteVowel(FXCoefImage& image, int16_t dspSlot, int32_t firstWord, int32_t b, int32_t c,
                int32_t d)
{
    if (b < 0 || b > 4) return;
    const int64_t scale = c > 0 ? 5000 + 20 * c : 5000 + 35 * c;
    image.BeginBatch(false);
    for (int32_t k = 0; k < 4; ++k) {
        image.SetCoef(dspSlot, firstWord + k,
                      static_cast<int32_t>(int64_t{kFormant[b][k]} * scale / 5000));
        image.SetCoef(dspSlot, firstWord + 4 + k,
                      static_cast<int32_t>(int64_t{kBandwidth[b][k]} * (100 - d) / 55));
    }
    image.EndBatch();
}

// Voice Top at word 16, Center at 8, Bottom at 0.
int32_t VoiceWord(int32_t param) { return param == kVoiceTop ? 16 : param == kVoiceCenter ? 8 : 0; }

int32_t HandleVoice(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        WriteVowel(*args.image, args.dspSlot, VoiceWord(args.param), args.value,
                   FXCurrentValue(args, kShift), FXCurrentValue(args, kResonance));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleShape(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        for (int32_t voice : {kVoiceTop, kVoiceCenter, kVoiceBottom})
            WriteVowel(*args.image, args.dspSlot, VoiceWord(voice), FXCurrentValue(args, voice),
                       FXCurrentValue(args, kShift), FXCurrentValue(args, kResonance));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleSweepMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, 37, args.value == kSweepLfo ? kHalfScale : 0);
        args.image->SetCoef(args.dspSlot, 38, args.value == 0 ? kHalfScale : 0);
        FXSetFollowForSweep(args, kLfo, args.value);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleManualVoice(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kPositionWord,
                            static_cast<int32_t>(int64_t{args.value} * (1 << 30) / 100));
    return FXDefaultParamHandler(command, args);
}

// Count at bits 8-12 of entry 0's lower part, address entry 1 (the LFO at
// word 36, the common LFOs' offset at 49), selector entry 2.
constexpr FXLfoTypePatch kLfoType = {-1, 1, 2, kRateWord, 49, 25, 1, {0, 65, 66}, nullptr};

void FormatSweepMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "D-mod" : "LFO");
}

void FormatVoicePosition(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value == 0)
        out.SetText("Bottom");
    else if (value == 50)
        out.SetText("Center");
    else if (value == 100)
        out.SetText("Top");
    else
        FXSprintf(out, "%d", value);
}

void FormatVowel(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kVowels);
}

// The voice position from a source: a bipolar source centres the sweep
// (-128 the bottom, 127 the top), any other runs from the bottom.
int32_t PositionWord(int32_t source, int32_t value)
{
    if (FXIsBipolarSource(source))
        return static_cast<int32_t>(int64_t{value} * (1 << 29) / (value <= 0 ? 128 : 127) +
                                    0x20000000);
    return static_cast<int32_t>(int64_t{value} * (1 << 30) / 127);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const int32_t mode = FXGetParamValue(args.unit, kSweepMode);
    if (mode == 0 && args.source == FXGetParamValue(args.unit, kVoiceSource)) {
        image.SetCoef(args.dspSlot, kPositionWord, PositionWord(args.source, args.value));
    } else if (mode == kSweepLfo) {
        FXModulateLfoWiredRate(args, kLfo);
    }
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 17, 18,
                     kWetWord, kDryWord, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {103, 105});
}

// clang-format off
//        name  label                     type  byte shift width min    max     def    len flags    text                              handler
FX_PARAM(p0,   "Sweep Mode:",            u8,   3,   5,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FormatSweepMode),      HandleSweepMode);
FX_PARAM(p1,   "Manual Voice Control:",  u16,  3,   6,    7,    0,     100,    50,    3,  0x8022,  FXTextFunc(FormatVoicePosition),  HandleManualVoice);
FX_PARAM(p2,   "Src:",                   u16,  4,   5,    6,    0,     37,     9,     0,  0xc020,  FXTextFunc(FXFormatModSource),    FXDefaultParamHandler);
FX_PARAM(p3,   "LFO Frequency [Hz]:",    u16,  6,   3,    8,    1,     230,    25,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),      FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p4,   "Src:",                   u16,  7,   3,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),    FXDefaultParamHandler);
FX_PARAM(p5,   "Amt:",                   s16,  8,   1,    8,    -115,  115,    0,     5,  0x8026,  FXTextFunc(FXFormatLfoAmount),    FXHandleLfoRateAmount);
FX_PARAM(p6,   "MIDI Sync:",             u8,   9,   1,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),        FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p7,   "BPM:",                   u32,  9,   2,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),          FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p8,   "Base Note:",             u16,  11,  1,    4,    0,     9,      6,     3,  0x8020,  FXTextFunc(FXFormatBaseNote),     FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p9,   "Times:",                 u16,  11,  5,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),        FXLfoTimesHandler<kLfo>);
FX_PARAM(p10,  "Src:",                   u16,  15,  3,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),                 FXDefaultParamHandler);
FX_PARAM(p11,  "Voice Top:",             u16,  12,  3,    3,    0,     4,      1,     3,  0x8020,  FXTextFunc(FormatVowel),          HandleVoice);
FX_PARAM(p12,  "Voice Center:",          u16,  12,  6,    3,    0,     4,      0,     3,  0x8020,  FXTextFunc(FormatVowel),          HandleVoice);
FX_PARAM(p13,  "Voice Bottom:",          u16,  13,  1,    3,    0,     4,      2,     3,  0x8020,  FXTextFunc(FormatVowel),          HandleVoice);
FX_PARAM(p14,  "Formant Shift:",         s16,  13,  4,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),              HandleShape);
FX_PARAM(p15,  "Resonance:",             u16,  14,  4,    7,    0,     100,    50,    3,  0x8022,  FXTextFormat("%d"),               HandleShape);
FX_PARAM(p16,  "Wet/Dry:",               u16,  0,   1,    7,    0,     100,    100,   3,  0x8022,  FXTextFunc(FXFormatWetDry),       (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p17,  "Src:",                   u16,  1,   0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),    FXDefaultParamHandler);
FX_PARAM(p18,  "Amt:",                   s16,  1,   6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),              FXDefaultParamHandler);
FX_PARAM(p19,  "LFO Type:",              u16,  5,   3,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),      (FXLowCountLfoTypeHandler<kLfoType, 0>));
FX_PARAM(p20,  "CmnLFO Offset [deg]:",   s16,  5,   5,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),      (FXWordHandler<FXHandleLfoOffset, 49>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20
};
// clang-format on
// The modulator's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[50] = {};

}  // namespace

FX_EFFECT(TalkingModulator, "Talking Modulator", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
