// The page of the two tube preamps.
#include "Libs/FXLibDSPInt/source/fxmodule/TubePreAmp_common.h"

#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Builds the fifteen-entry parameter table of the tube preamps and the callbacks that go with it.
// Each entry ties a packed bit field to its range, its text and a handler; on FXCmdApply the
// handlers bound to coefficient words write them into the image. The wet level reaches word 17 by
// three routes, the Wet/Dry handler, FXWriteTubePreAmpLevel and FXModulateTubePreAmp, so all three
// must name the same word. Src and Amt have no word of their own and take effect through the
// modulation callback.
constexpr int32_t kWetWord = 17;
constexpr int32_t kPhaseWord = 15;
// As a signed number this is -2147483647, the exact negative of 0x7fffffff, so inverting changes
// the sign and not the size.
constexpr int32_t kInvertedPhase = static_cast<int32_t>(0x80000001u);

int32_t HandlePhase(int32_t command, FXParamHandlerArgs& args)
{
    // Value 1 inverts; p8 defaults to 1, so the first stage starts out inverted. Without an image
    // no word is written, but the default handler below still runs.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kPhaseWord,
                            args.value == 1 ? kInvertedPhase : FXFullScale);
    return FXDefaultParamHandler(command, args);
}

// clang-format off
//        name  label                     type  byte shift width min    max   def   len flags    text                             handler
FX_PARAM(p0,   "Wet/Dry:",               u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),      FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,   "Src:",                   u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                   s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),             FXDefaultParamHandler);
FX_PARAM(p3,   "Tube1 Low Cut [Hz]:",    u16,  3,   5,    7,    0,     104,  3,    4,  0x8026,  FXTextFunc(FXFormatTubeLowCut),  (FXTubeHandler3<FXHandleTubeLowCut, 4, 2, 3>));
FX_PARAM(p4,   "High Cut [Hz]:",         u16,  4,   4,    7,    0,     101,  96,   5,  0x8026,  FXTextFunc(FXFormatHighCut),     FXTubeHighCutHandler<1>);
FX_PARAM(p5,   "Tube1 Gain [dB]:",       s16,  5,   3,    7,    -48,   48,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),      (FXWordHandler<FXHandleTubeGain, 9>));
// Word 13 goes both to this handler and to the bias handler of p7, as word 14 does to p12 and p13,
// so renumbering it touches two parameters. The outer parentheses keep the template's commas from
// splitting the macro's arguments.
FX_PARAM(p6,   "Saturation [%]:",        u16,  6,   2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),              (FXTubeHandler2<FXHandleTubeSaturation, 11, 13>));
FX_PARAM(p7,   "Tube1 Bias:",            u16,  7,   1,    7,    0,     100,  30,   3,  0x8022,  FXTextFormat("%d"),              (FXWordHandler<FXHandleTubeBias, 13>));
FX_PARAM(p8,   "Tube1 Phase:",           u8,   8,   0,    1,    0,     1,    1,    3,  0x8020,  FXTextFunc(FXFormatTubePhase),   HandlePhase);
FX_PARAM(p9,   "Tube2 Low Cut [Hz]:",    u16,  8,   1,    7,    0,     104,  3,    4,  0x8026,  FXTextFunc(FXFormatTubeLowCut),  (FXTubeHandler3<FXHandleTubeLowCut, 8, 6, 7>));
FX_PARAM(p10,  "High Cut [Hz]:",         u16,  9,   0,    7,    0,     101,  100,  5,  0x8026,  FXTextFunc(FXFormatHighCut),     FXTubeHighCutHandler<5>);
FX_PARAM(p11,  "Tube2 Gain [dB]:",       s16,  9,   7,    7,    -48,   48,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),      (FXWordHandler<FXHandleTubeGain, 10>));
FX_PARAM(p12,  "Saturation [%]:",        u16,  10,  6,    7,    0,     100,  11,   3,  0x8022,  FXTextFormat("%d"),              (FXTubeHandler2<FXHandleTubeSaturation, 12, 14>));
FX_PARAM(p13,  "Tube2 Bias:",            u16,  11,  5,    7,    0,     100,  40,   3,  0x8022,  FXTextFormat("%d"),              (FXWordHandler<FXHandleTubeBias, 14>));
// Eight signed bits are needed: seven would stop at -64, short of -96.
FX_PARAM(p14,  "Tube2 Out Level [dB]:",  s16,  12,  4,    8,    -96,   0,    -1,   4,  0x8026,  FXTextFunc(FXFormatHalfDB),      (FXWordHandler<FXHandleTubeOutLevel, 16>));
// clang-format on

}  // namespace

// The position is the parameter number. The modulation below names 0, 1 and 2, so these must stay
// Wet/Dry, Src and Amt.
const FXParamDesc* const FXTubePreAmpParams[15] = {&p0, &p1, &p2,  &p3,  &p4,  &p5,  &p6, &p7,
                                                   &p8, &p9, &p10, &p11, &p12, &p13, &p14};

int32_t FXHandleTubeHighCut(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word,
                            args.value == FXTubeHighCutSteps - 1 ? FXFullScale
                                                                 : FXTubeHighCutWord(args.value));
    // Typed text returns here and does not reach the default handler, which still gets the other
    // commands, FXCmdApply included.
    if (command == FXCmdParseText) return FXHighCutFromText(args.text);
    return FXDefaultParamHandler(command, args);
}

void FXWriteTubePreAmpLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetLevelQ31(image, dspSlot, unit, 0, kWetWord, on);
}

void FXModulateTubePreAmp(const FXModulationArgs& args)
{
    FXWetModulationCallback<0, 1, 2, kWetWord>(args);
}
