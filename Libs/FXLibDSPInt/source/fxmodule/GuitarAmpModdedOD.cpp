// "G.Amp Modded OD" (effect type 188): guitar amp model, modded overdrive tone stack.
// The Volume modulation acts even while the slot is disabled (its wet word
// stays 0 meanwhile).
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

FX_GUITAR_AMP(GuitarAmpModdedOD, FXGuitarAmpModdedOD);
