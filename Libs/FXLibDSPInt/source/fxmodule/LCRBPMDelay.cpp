// "L/C/R BPM Delay", effect type 64: a three-tap delay whose tap times are
// note lengths of a tempo (each capped at 0x3ffff samples).
#include "Libs/FXLibDSPInt/source/fxmodule/LCRDelay_common.h"

FX_LCR_BPM_DELAY(LCRBPMDelay, FXLCRBPMDelayNormal);
