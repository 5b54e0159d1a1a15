// The stereo two-line delay cores: the handlers and callbacks that the two
// cross delays ("Stereo/CrossDelay", "St/Cross Long Dly",
// StereoCrossDelay_common) and the two tempo delays ("Stereo BPM Delay",
// "St. BPM Long Dly", BPMDelay_common) share.
//
// Coefficient words of the two-line delay programs:
//   0, 1     delay length of the L and R line (module handlers)
//   2        input level (D-mod): (100 - d) x FS / 100 when the pair's Src is
//            not 0 and its Input Level Dmod d is above 0, else FS
//   3, 4     L and R feedback        v x FS / 100
//   5        high damping            FS - v x FS / 100
//   6        low damping, 24-bit     the L/C/R formula (FXLCRDelay.h)
//   7        spread                  (v + 50) x FS / 100 (cross delays only)
//   8, 9     wet and dry gain        FXHandleWetDry
//   10, 11   routing: 0x40000000 in word 10 for stereo, in word 11 for
//            cross, written as one batch
//   12, 13   base addresses of the L and R delay memory (module setups)
// Parameters the shared code reads: cross delays 2 Wet/Dry, 3/4 its Src and
// Amt, 5/6 L/R Feedback, 7 their Src, 8/9 Amt L/R, 12 Src and 13 Input Level
// Dmod of the input level; tempo delays 20 Src and 21 Input Level Dmod.
// Handlers write on FXCmdApply and pass every command to
// FXDefaultParamHandler.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

// StereoCrossDelay_common.
int32_t FXHandleCrossDelayWetDry(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleCrossDelayFeedbackL(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleCrossDelayFeedbackR(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleCrossDelayHighDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleCrossDelayLowDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleCrossDelayDmodSrc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleCrossDelayInputDmod(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleCrossDelaySpread(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleStereoCross(int32_t command, FXParamHandlerArgs& args);
// Level callback: FXWriteLevelCoefs with Wet/Dry parameter 2, words 8 and 9.
void FXCrossDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
// Modulation callback (nothing while the enabled flag is clear): the input
// level, the two feedbacks (each with its own amount) and the wet/dry.
void FXCrossDelayModulate(const FXModulationArgs& args);
// "Stereo" for 0, "Cross" for any other value.
void FXFormatStereoCross(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// BPMDelay_common.
int32_t FXHandleBPMDelayWetDry(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleBPMDelayFeedbackL(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleBPMDelayFeedbackR(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleBPMDelayHighDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleBPMDelayLowDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleBPMDelayDmodSrc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleBPMDelayInputDmod(int32_t command, FXParamHandlerArgs& args);
