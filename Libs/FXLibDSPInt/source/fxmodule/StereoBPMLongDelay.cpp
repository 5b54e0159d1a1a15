// "St. BPM Long Dly", effect type 169: a two-line delay whose lines are note
// lengths of a tempo with a fine adjustment (each capped at 0x3ffff samples).
#include "Libs/FXLibDSPInt/source/fxmodule/BPMDelay_common.h"

FX_STEREO_BPM_DELAY(StereoBPMLongDelay, FXStereoBPMDelayLong);
