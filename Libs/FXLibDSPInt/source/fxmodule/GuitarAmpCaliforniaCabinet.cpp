// "G.Amp California" (effect type 196): guitar amp model, California tone stack, with a
// cabinet.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

FX_GUITAR_AMP_CABINET(GuitarAmpCaliforniaCabinet, FXGuitarAmpCalifornia);
