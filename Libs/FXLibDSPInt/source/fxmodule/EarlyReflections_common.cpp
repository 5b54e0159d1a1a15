// The pre-EQ parameters shared by both early-reflection effects (4, 5, 9
// and 10 of their pages).
#include "Libs/FXLibDSPInt/source/fxmodule/EarlyReflections_common.h"

#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

//               name                        label                  type  byte shift width min   max  def len flags    text                                 handler
FX_SHARED_PARAM(FXEarlyReflectionsParam4,   "Pre LEQ Gain [dB]:",  s16,  5,   7,    6,    -30,  30,  0,  4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleERPreLEQGain);
FX_SHARED_PARAM(FXEarlyReflectionsParam5,   "Pre HEQ Gain [dB]:",  s16,  6,   5,    6,    -30,  30,  0,  4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleERPreHEQGain);
FX_SHARED_PARAM(FXEarlyReflectionsParam9,   "Pre LEQ Fc:",         u8,   7,   3,    1,    0,    1,   0,  1,  0x8020,  FXTextFunc(FXFormatPreLowEQFc),  FXHandleERPreLEQFc);
FX_SHARED_PARAM(FXEarlyReflectionsParam10,  "Pre HEQ Fc:",         u8,   7,   4,    1,    0,    1,   0,  1,  0x8020,  FXTextFunc(FXFormatPreHighEQFc),  FXHandleERPreHEQFc);
