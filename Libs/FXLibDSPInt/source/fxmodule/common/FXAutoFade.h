// Helpers of the auto-fade modulation effects: the fade-in rate and delay
// words and the texts of their modulation modes.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

// The fade-in rate 1..100: (v x v x 2504 / 10000 + 12) shifted left by 16.
constexpr int32_t FXFadeInRateWord(int32_t v) { return (v * v * 2504 / 10000 + 12) << 16; }
int32_t FXHandleFadeInRate(int32_t command, FXParamHandlerArgs& args, int32_t word);
// The fade-in delay in tens of milliseconds: word = v x 0x1e000 (samples at
// 48 kHz shifted left by 8), then the clear word 0; the apply returns 0
// itself. Typed text: FXParseFixed3 / 10000, unsigned.
int32_t FXHandleFadeInDelay(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t clearWord);
// "D-mod" for 0, "AUTOFADE" for 1.
void FXFormatFadeMode(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// The trigger word of an AUTOFADE source: 0 below 64, else 0x40000000.
constexpr int32_t FXFadeTriggerWord(int32_t value) { return value < 64 ? 0 : 0x40000000; }
