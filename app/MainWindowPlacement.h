// The main window's rectangle and sash positions as the configuration file
// holds them: a rectangle as two packed corners, the two sash positions as
// one packed number, and the pull-back of a stored rectangle onto the
// screen. Window-free (no GUI library), so that the configuration file's
// fuzz target reaches it; the screen's metrics come in as values.
#pragma once

#include <cstdint>

struct SScreenMetrics {
    int screenWidth = 0;
    int screenHeight = 0;
    int smallIconWidth = 0;
    int captionHeight = 0;
    int borderHeight = 0;
    int minWindowWidth = 0;
    int minWindowHeight = 0;
};

struct SWindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// (high << 16) OR (low AND 0xFFFF), as a signed 32-bit number.
int32_t PackHighLow(int high, int low);
// The upper 16 bits as a signed number, the lower as an unsigned one.
int UnpackHighSigned(int32_t value);
int UnpackLowUnsigned(int32_t value);

// "XY0" and "XY1" of a rectangle: its left-top and right-bottom pixels.
inline int32_t PackTopLeft(int x, int y) { return PackHighLow(x, y); }
int32_t PackBottomRight(int x, int y, int width, int height);

// The rectangle that "XY0" and "XY1" place: a left edge off the screen or
// a top edge below the limit is pulled back to the limit, a right or bottom
// edge before the left or top one gives the minimum size plus one pixel.
SWindowPlacement PlacementFromConfig(int32_t xy0, int32_t xy1, const SScreenMetrics& metrics);

// Metrics the window system could not give (negative or zero, as GTK gives
// without a window manager) replaced by fixed values.
SScreenMetrics WithFallbackMetrics(SScreenMetrics metrics);
