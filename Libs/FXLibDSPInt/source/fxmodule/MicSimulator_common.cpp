// The page of the two mic models.
#include "Libs/FXLibDSPInt/source/fxmodule/MicSimulator_common.h"

#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/source/fxmodule/TubePreAmp_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kMicType = 3;
constexpr int32_t kMicPosition = 4;
constexpr int32_t kWetWord = 19;

// The type's response, then its position words.
int32_t HandleMicType(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXWriteMicTypeCoefs(*args.image, args.dspSlot, args.value);
        FXWriteMicCoefs(*args.image, args.dspSlot, args.value,
                        FXGetParamValue(args.unit, kMicPosition));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleMicPosition(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteMicCoefs(*args.image, args.dspSlot, FXGetParamValue(args.unit, kMicType),
                        args.value);
    return FXDefaultParamHandler(command, args);
}

// clang-format off
//        name  label                    type  byte shift width min    max   def   len flags    text                             handler
FX_PARAM(p0,   "Wet/Dry:",              u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),      FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,   "Src:",                  u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                  s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),             FXDefaultParamHandler);
FX_PARAM(p3,   "Mic Type:",             u16,  3,   5,    4,    0,     8,    0,    0,  0x8020,  FXTextFunc(FXFormatMicType),     HandleMicType);
FX_PARAM(p4,   "Mic Position:",         u16,  4,   1,    2,    0,     3,    0,    0,  0x8020,  FXTextFunc(FXFormatMicPosition), HandleMicPosition);
FX_PARAM(p5,   "Tube Low Cut [Hz]:",    u16,  4,   3,    7,    0,     104,  0,    4,  0x8026,  FXTextFunc(FXFormatTubeLowCut),  (FXTubeHandler3<FXHandleTubeLowCut, 4, 2, 3>));
FX_PARAM(p6,   "High Cut [Hz]:",        u16,  5,   2,    7,    0,     101,  101,  5,  0x8026,  FXTextFunc(FXFormatHighCut),     FXTubeHighCutHandler<1>);
FX_PARAM(p7,   "Tube Gain [dB]:",       s16,  6,   1,    7,    -48,   48,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),      (FXWordHandler<FXHandleTubeGain, 15>));
FX_PARAM(p8,   "Saturation [%]:",       u16,  7,   0,    7,    0,     100,  11,   3,  0x8022,  FXTextFormat("%d"),              (FXTubeHandler2<FXHandleTubeSaturation, 16, 17>));
FX_PARAM(p9,   "Tube Bias:",            u16,  7,   7,    7,    0,     100,  30,   3,  0x8022,  FXTextFormat("%d"),              (FXWordHandler<FXHandleTubeBias, 17>));
FX_PARAM(p10,  "Tube Out Level [dB]:",  s16,  8,   6,    8,    -96,   0,    0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),      (FXWordHandler<FXHandleTubeOutLevel, 18>));
// clang-format on

}  // namespace

const FXParamDesc* const FXMicSimulatorParams[11] = {&p0, &p1, &p2, &p3, &p4, &p5,
                                                     &p6, &p7, &p8, &p9, &p10};

void FXWriteMicSimulatorLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetLevelQ31(image, dspSlot, unit, 0, kWetWord, on);
}

void FXModulateMicSimulator(const FXModulationArgs& args)
{
    FXWetModulationCallback<0, 1, 2, kWetWord>(args);
}
