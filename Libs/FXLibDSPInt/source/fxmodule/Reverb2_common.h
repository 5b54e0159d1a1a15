// The two compact reverbs ("Reverb2 Spring", "Reverb2 Room"): four controls
// whose words differ only in their constants. Words: 7 pre delay, 16 time,
// 17 high damp, 19 low damp, 22 dry, 23 wet.
//
// The Time text is read as one less than the number shown (FXParseFixed3
// / 1000 - 1), as the instrument does.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXCrossfadeLevels.h"

struct FXReverb2Model {
    int32_t timeBase;     // word 16 at Time 99
    int32_t lowDampBase;  // word 19 at Low Damp 0
    int32_t lowDampSpan;  // taken away at Low Damp 100
};

// a = 99 - v: word 16 = timeBase - a x a x 0x30000000 / 9801 (64-bit).
int32_t FXHandleReverb2Time(int32_t command, FXParamHandlerArgs& args, const FXReverb2Model& model);
// b = 100 - v: word 17 = b x b x 2011432191 / 10000 + 136051456 (64-bit).
int32_t FXHandleReverb2HighDamp(int32_t command, FXParamHandlerArgs& args);
// Word 19 = lowDampBase - v x v x lowDampSpan / 10000.
int32_t FXHandleReverb2LowDamp(int32_t command, FXParamHandlerArgs& args,
                               const FXReverb2Model& model);
// Word 7 = v x 48.
int32_t FXHandleReverb2PreDelay(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleReverb2WetDry(int32_t command, FXParamHandlerArgs& args);

template <const FXReverb2Model& Model>
int32_t FXReverb2TimeHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleReverb2Time(command, args, Model);
}
template <const FXReverb2Model& Model>
int32_t FXReverb2LowDampHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleReverb2LowDamp(command, args, Model);
}

// For DSP slots 5 and 6: entries 91 and 93 lowered.
void FXSetupReverb2(FXCoefImage& image, int16_t dspSlot);
// The wet/dry pair: Wet/Dry (4, Src 5, Amt 6) on words 23 and 22.
inline constexpr FXWetDryPair FXReverb2Levels = {4, 23, 22};
