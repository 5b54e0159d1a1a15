// "G.Amp California" (effect type 186): guitar amp model, California tone stack.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

FX_GUITAR_AMP(GuitarAmpCalifornia, FXGuitarAmpCalifornia);
