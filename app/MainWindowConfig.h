// The main window's placement and colours as the configuration file holds
// them: a rectangle as two packed corners, the two sash positions as one
// packed number, colours with red in the low byte. Pure functions, so that
// packing and the pull-back onto the screen are tested without a display;
// the screen's metrics come in as values. The window-free half lies in
// app/MainWindowPlacement.h.
#pragma once

#include <wx/colour.h>

#include "app/MainWindowPlacement.h"

// The window system's metrics, with the fallbacks.
SScreenMetrics CurrentScreenMetrics();

// A colour as the configuration file writes it from a window: 0x02 in the
// top byte, then blue, green, red.
long ColourToConfig(const wxColour& colour);
// Any of the two forms back to a colour; the top byte is ignored.
wxColour ColourFromConfig(long value);
