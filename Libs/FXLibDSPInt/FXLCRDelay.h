// The L/C/R delay cores: the handlers that "L/C/R Delay", "L/C/R Long
// Delay", "L/C/R BPM Delay" and "LCR BPM Long Dly" share.
//
// Coefficient words of the L/C/R delay programs:
//   0, 1, 2   delay length of the L, C and R tap (module handlers)
//   3, 4, 5   tap levels               v x FS / 50              (0..50)
//   6         high damping             FS - v x FS / 100        (0..100)
//   7         low damping, 24-bit      x x 0x7fffff / 1000 with x = v - 1000
//                                      up to 50, 9v - 1400 above
//   8         spread                   (v + 50) x FS / 100      (0..50)
//   9         input level (D-mod)      (100 - d) x FS / 100 when the pair's
//                                      source s is not 0 and its amount d is
//                                      above 0, else FS
//   10        centre-tap feedback      v x FS / 100             (-100..100)
//   11, 12    wet and dry gain         FXHandleWetDry
//   13        base address of the delay memory (module setup callbacks)
// FS = 0x7fffffff; quotients truncate toward zero.
//
// Two handler sets name the same words: the LCRDelay_common set computes in
// 64-bit integers, its xgp_lcdly_2 twins (FXHandleLCRLong...) in double
// precision truncated toward zero; for every value in the parameters' ranges
// both give the same word. The input level comes as a pair of handlers per
// parameter layout: the plain form (Src 11, Input Level Dmod 12) and the
// tempo form (Src 17, Input Level Dmod 18); each handler takes its own new
// value and reads the other parameter of its pair. Every handler ends in
// FXDefaultParamHandler, which also reads their typed text.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

// Word arithmetic of the delay cores (64-bit, truncating), shared with the
// two-line and multitap delays.
int32_t FXCalcDelayFeedback(int32_t value);
int32_t FXCalcDelayHighDamp(int32_t value);
int32_t FXCalcDelayLowDamp(int32_t value);
int32_t FXCalcDelaySpread(int32_t value);
int32_t FXCalcDelayInputLevel(int32_t source, int32_t amount);

// Handler bodies of the delay cores: one word from the new value; the input
// level from a Src (the new value when `isSource`) and the other parameter
// of its pair. Both write on FXCmdApply and end in FXDefaultParamHandler.
using FXDelayWordFunction = int32_t (*)(int32_t value);
using FXDelayInputFunction = int32_t (*)(int32_t source, int32_t amount);
int32_t FXHandleDelayWord(int32_t command, FXParamHandlerArgs& args, int32_t word,
                          FXDelayWordFunction calc);
int32_t FXHandleDelayInput(int32_t command, FXParamHandlerArgs& args, int32_t word, bool isSource,
                           int32_t otherParam, FXDelayInputFunction calc = FXCalcDelayInputLevel);

// LCRDelay_common.
int32_t FXHandleLCRLevelL(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLevelC(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLevelR(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRFeedback(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRHighDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLowDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRSpread(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRDmodSrc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRInputDmod(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRBPMDmodSrc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRBPMInputDmod(int32_t command, FXParamHandlerArgs& args);
// Wet/Dry of all four modules: FXHandleWetDry with words 11 and 12.
int32_t FXHandleLCRWetDry(int32_t command, FXParamHandlerArgs& args);

// xgp_lcdly_2.
int32_t FXHandleLCRLongLevelL(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongLevelC(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongLevelR(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongFeedback(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongHighDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongLowDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongSpread(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongDmodSrc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongInputDmod(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongBPMDmodSrc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLCRLongBPMInputDmod(int32_t command, FXParamHandlerArgs& args);
