// "G.Amp Clean Combo" (effect type 185): guitar amp model, clean combo tone stack.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

FX_GUITAR_AMP(GuitarAmpCleanCombo, FXGuitarAmpCleanCombo);
