// "G.Amp Tweed" (effect type 197): guitar amp model, tweed tone stack, with a
// cabinet.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

FX_GUITAR_AMP_CABINET(GuitarAmpTweedCabinet, FXGuitarAmpTweed);
