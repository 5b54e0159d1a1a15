// "G.Amp Clean Combo" (effect type 195): guitar amp model, clean combo tone stack, with a
// cabinet.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

FX_GUITAR_AMP_CABINET(GuitarAmpCleanComboCabinet, FXGuitarAmpCleanCombo);
