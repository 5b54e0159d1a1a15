// "Stereo BPM Delay", effect type 65: a two-line delay whose lines are note
// lengths of a tempo with a fine adjustment (each capped at 0x1ffff samples).
#include "Libs/FXLibDSPInt/source/fxmodule/BPMDelay_common.h"

FX_STEREO_BPM_DELAY(StereoBPMDelay, FXStereoBPMDelayNormal);
