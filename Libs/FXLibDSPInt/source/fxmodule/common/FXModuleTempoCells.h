// The last-host-tempo cells of the tempo-synced effect modules, one per
// module. Each starts at 12000 (120.00 BPM), takes the host tempo (the
// library's tempo sent, FXGetTempoX100) when the module's modulation
// callback is told of a tempo change, and returns to 12000 with
// FXResetModuleState().
#pragma once

#include "Libs/FXLibDSPInt/FXModuleState.h"

extern FXTempoCell FXTempoMultiModeFilter;
extern FXTempoCell FXTempoStereoRandomFilter;
