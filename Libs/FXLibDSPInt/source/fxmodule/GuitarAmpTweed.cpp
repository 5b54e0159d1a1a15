// "G.Amp Tweed" (effect type 187): guitar amp model, tweed tone stack.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

FX_GUITAR_AMP(GuitarAmpTweed, FXGuitarAmpTweed);
