// Functions the multitap delays ("St. Multitap Delay", "St.BPM Mtap Delay")
// and the auto-panning delays ("St. AutoPanningDly", "St.BPMAutoPanDly")
// share, and the delay-time text of the chained multitap sections.
//
// Multitap program words: 4 input level (D-mod), 5 tap 2 feedback, 8 spread,
// 9 and 10 wet and dry gain, 11 and 12 the mode's routing pair, 13 and 14
// the mode's cross switch, 15 and 16 the base addresses of the two delay
// memories. Parameters read (the same in both modules): 2 Wet/Dry, 3 and 4
// its Src and Amt, 5 Feedback (Tap2), 6 and 7 its Src and Amt, 10 Src and 11
// Input Level Dmod of the input level, 12 Spread, 13 and 14 its Src and Amt.
//
// Auto-panning program: words 8 and 9 are the base addresses of the L and R
// delay memory, word 21 the common-LFO phase offset; LFO Type patches
// program entries 42 (LFO select), 37 (the rate address: the unit's own word
// 14 or the common offset word 21) and 39 (operation selector 0, 65 or 66).
//
// Setups lower the 16-bit upper part of two program entries by 1024,
// modulo 65536, for DSP slots 5 and 6 only, then write the base addresses
// (slot x 0x40000, + 0x20000 for the second memory) in every slot.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// Setup callback of both multitap delays (program entries 108 and 110,
// words 15 and 16).
void FXMultitapSetup(FXCoefImage& image, int16_t dspSlot);
// Mode (0..3), one batch: cross switch words 13, 14 = (0, FS) for modes 0
// and 1, (FS, 0) for 2 and 3; then the routing pair 11, 12 = (0x40000000, 0)
// for modes 0 and 2, (0, 0x40000000) for 1 and 3.
int32_t FXHandleMultitapMode(int32_t command, FXParamHandlerArgs& args);
// Src (10) and Input Level Dmod (11) of the input level: word 4.
int32_t FXHandleMultitapSrc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleInputDmod(int32_t command, FXParamHandlerArgs& args);
// The body of both multitap modulation callbacks: nothing while the enabled
// flag is clear; otherwise the spread, input level, feedback and wet/dry
// words move when their sources match.
void FXModulateMultitap(int16_t dspSlot, FXCoefImage& image, int32_t enabled, int16_t unit,
                        int32_t source, int32_t value);

// Setup callback of both auto-panning delays (program entries 96 and 106,
// words 8 and 9).
void FXAutoPanSetup(FXCoefImage& image, int16_t dspSlot);
// CmnLFO Offset [deg]: FXHandleLfoOffset with word 21.
int32_t FXHandleAutoPanLfoOffset(int32_t command, FXParamHandlerArgs& args);
// LFO Type: the program entry patches; writes no word and returns 0.
int32_t FXHandleAutoPanLfoType(int32_t command, FXParamHandlerArgs& args);

// A delay time in tenths of a millisecond: "%d.%d", the text of
// FXFormatTenths.
void FXFormatTenthsMs(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
