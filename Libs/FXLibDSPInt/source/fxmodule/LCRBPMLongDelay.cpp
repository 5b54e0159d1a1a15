// "LCR BPM Long Dly", effect type 168: a three-tap delay whose tap times are
// note lengths of a tempo (each capped at 0x7ffff samples).
#include "Libs/FXLibDSPInt/source/fxmodule/LCRDelay_common.h"

FX_LCR_BPM_DELAY(LCRBPMLongDelay, FXLCRBPMDelayLong);
