// "Stereo Decimator" (effect type 16): lowers sample rate and resolution,
// with an LFO on the sample rate. Parameter 24 is the hidden
// follow-host-tempo flag: no control, no text; the MIDI Sync and BPM
// handlers set it.
// Resolution is a 5-bit field (bits 5-9 of the u16 at byte 7): a 6-bit field
// would take bit 2 of byte 8, the lowest bit of Output Level, and every value
// 4..24 fits in 5 bits.
#include <algorithm>
#include <cstdlib>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

constexpr int32_t kPreLpf = 0;
constexpr int32_t kSampling = 1;
constexpr int32_t kSamplingSource = 2;
constexpr int32_t kSamplingAmount = 3;
constexpr int32_t kWetDry = 9;
constexpr int32_t kFrequency = 12;
constexpr int32_t kLfoSource = 13;
constexpr int32_t kLfoAmount = 14;
constexpr int32_t kDepth = 15;
constexpr int32_t kDepthSource = 16;
constexpr int32_t kDepthAmount = 17;
constexpr int32_t kSync = 20;
constexpr int32_t kBPM = 21;
constexpr int32_t kBaseNote = 22;
constexpr int32_t kTimes = 23;
constexpr int32_t kFollowHost = 24;
constexpr int32_t kWetWord = 7;
constexpr int32_t kDryWord = 8;
constexpr int32_t kRateWord = 14;
constexpr int32_t kDepthWord = 15;
constexpr int64_t kTopRate = 480;  // hundreds of hertz: 48 kHz

constexpr FXLfoWiring kLfo = {
    kRateWord, kFrequency, kLfoAmount, kLfoSource,  kSync,
    kBPM,      kBaseNote,  kTimes,     kFollowHost, &FXTempoStereoDecimator,
    false,     -1,         0,          false};

// Word 0 the sampling step of s hundred hertz, word 4 the pre low-pass
// (0 while Pre LPF is off).
void WriteSampling(FXCoefImage& image, int16_t dspSlot, int64_t s, int64_t preLpf)
{
    image.SetCoef(dspSlot, 0, static_cast<int32_t>(s * (int64_t{1} << 30) / kTopRate));
    image.SetCoef(dspSlot, 4,
                  static_cast<int32_t>(preLpf * (kTopRate - s) * FXFullScale / kTopRate));
}

int32_t HandleSampling(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        // Typed kilohertz, or hertz from 99 on.
        const auto a = static_cast<uint32_t>(FXParseFixed3(args.text));
        return static_cast<int32_t>(a > 99000 ? a / 100000 : a / 100);
    }
    if (command == FXCmdApply && args.image != nullptr)
        WriteSampling(*args.image, args.dspSlot, static_cast<uint32_t>(args.value),
                      static_cast<uint32_t>(FXCurrentValue(args, kPreLpf)));
    return FXDefaultParamHandler(command, args);
}

// Typed kilohertz below 99, else hertz, in steps of 200 Hz.
int32_t HandleSamplingAmount(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        const int32_t a = FXParseFixed3(args.text);
        return a >= -98999 && a <= 98999 ? a / 200 : a / 200000;
    }
    return FXDefaultParamHandler(command, args);
}

// The mask of the top b bits of a sample.
int32_t HandleResolution(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t b = std::clamp(args.value, 4, 24);
        args.image->SetCoef(args.dspSlot, 1, static_cast<int32_t>(0xffffffffu << (32 - b)));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDepthWord, FXCalcDepthCoef(args.value));
    return FXDefaultParamHandler(command, args);
}

// Count at bits 8-12 of entry 0's lower part, address entry 1 (the LFO at
// word 14, the common LFOs' offset at 21), selector entry 3.
constexpr FXLfoTypePatch kLfoType = {-1, 1, 3, kRateWord, 21, 25, 1, {0, 65, 66}, nullptr};

// Hundreds of hertz: "%d" below 1 kHz, else kilohertz with two decimals.
void FormatSampling(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int32_t x = 100 * value;
    if (x < 1000)
        FXSprintf(out, "%d", x);
    else
        FXSprintf(out, "%d.%02dk", x / 1000, x % 1000 / 10);
}

// Steps of 200 Hz, signed.
void FormatSamplingAmount(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int32_t x = 200 * value;
    if (x >= -999 && x <= 999)
        FXSprintf(out, "%+d", x);
    else
        FXSprintf(out, "%+d.%02dk", x / 1000, std::abs(x % 1000 / 10));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    if (args.source == param(kSamplingSource)) {
        const int64_t s = param(kSampling) + int64_t{args.value} * param(kSamplingAmount) * 2 / 127;
        WriteSampling(image, args.dspSlot, std::clamp<int64_t>(s, 10, kTopRate), param(kPreLpf));
    }
    FXModulateWet(args, {6, 7, 8, 6, -1, false});
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 10, 11,
                     kWetWord, kDryWord, false);
    FXModulateLfoWiredRate(args, kLfo);
    if (args.source == param(kDepthSource))
        image.SetCoef(args.dspSlot, kDepthWord,
                      FXCalcDepthCoef(FXModulatedValue(param(kDepth), args.value,
                                                       param(kDepthAmount), 0, 100)));
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 79, 80);
    FXShiftAddressPair(image, dspSlot, 81, 82);
}

// clang-format off
//        name  label                    type  byte shift width min    max     def    len flags    text                               handler
FX_PARAM(p0,   "Pre LPF:",              u8,   3,   5,    1,    0,     1,      1,     0,  0x8020,  FXTextFunc(FXFormatOnOff),         (FXWordHandler<FXHandlePreLPF, 4>));
FX_PARAM(p1,   "Sampling Freq [Hz]:",   u16,  3,   6,    9,    10,    480,    120,   5,  0x8026,  FXTextFunc(FormatSampling),        HandleSampling);
FX_PARAM(p2,   "Src:",                  u16,  4,   7,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_PARAM(p3,   "Amt:",                  s16,  5,   5,    9,    -240,  240,    0,     5,  0x8026,  FXTextFunc(FormatSamplingAmount),  HandleSamplingAmount);
FX_PARAM(p4,   "High Damp [%]:",        u16,  6,   6,    7,    0,     100,    58,    3,  0x8022,  FXTextFormat("%d"),                FXPercentQ31Handler<5>);
FX_PARAM(p5,   "Resolution:",           u16,  7,   5,    5,    4,     24,     24,    2,  0x8022,  FXTextFormat("%d"),                HandleResolution);
FX_PARAM(p6,   "Output Level:",         u16,  8,   2,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),                FXPercentQ31Handler<6>);
FX_PARAM(p7,   "Src:",                  u16,  9,   1,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_PARAM(p8,   "Amt:",                  s16,  9,   7,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),               FXDefaultParamHandler);
FX_PARAM(p9,   "Wet/Dry:",              u16,  0,   1,    7,    0,     100,    100,   3,  0x8022,  FXTextFunc(FXFormatWetDry),        (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p10,  "Src:",                  u16,  1,   0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_PARAM(p11,  "Amt:",                  s16,  1,   6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),               FXDefaultParamHandler);
FX_PARAM(p12,  "LFO Frequency [Hz]:",   u16,  11,  7,    8,    1,     230,    10,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),       (FXWordHandler<FXHandleLfoFreq, kRateWord>));
FX_PARAM(p13,  "Src:",                  u16,  12,  7,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_PARAM(p14,  "Amt:",                  s16,  13,  5,    8,    -115,  115,    0,     5,  0x8026,  FXTextFunc(FXFormatLfoAmount),     FXHandleLfoRateAmount);
FX_PARAM(p15,  "Depth:",                u16,  17,  7,    7,    0,     100,    0,     3,  0x8022,  FXTextFormat("%d"),                HandleDepth);
FX_PARAM(p16,  "Src:",                  u16,  18,  6,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_PARAM(p17,  "Amt:",                  s16,  19,  4,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),               FXDefaultParamHandler);
FX_PARAM(p18,  "LFO Type:",             u16,  10,  7,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),       (FXLowCountLfoTypeHandler<kLfoType, 0>));
FX_PARAM(p19,  "CmnLFO Offset [deg]:",  s16,  11,  1,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),       (FXWordHandler<FXHandleLfoOffset, 21>));
FX_PARAM(p20,  "MIDI Sync:",            u8,   14,  5,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),         FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p21,  "BPM:",                  u32,  14,  6,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),           FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p22,  "Base Note:",            u16,  16,  5,    4,    0,     9,      9,     3,  0x8020,  FXTextFunc(FXFormatBaseNote),      FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p23,  "Times:",                u16,  17,  1,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),         FXLfoTimesHandler<kLfo>);
FX_PARAM(p24,  "Src:",                  u8,   20,  4,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),                  FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
// The decimator's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[21] = {};

}  // namespace

FX_EFFECT(StereoDecimator, "Stereo Decimator", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
