// The width a dialog needs for the window manager to show its whole title
// (the caption in the bold interface font beside the frame's buttons): a
// dialog sized to its controls alone may be narrower, and the title is then
// cut in the middle ("LUMO AR... k Editor").
#pragma once

#include <wx/string.h>

// Room for the frame's buttons and the space around the title: a fixed
// allowance, as no window manager tells its theme's sizes.
constexpr int kTitleBarButtonsWidth = 120;

// The client width at which the title shows whole: the title's width in the
// bold interface font plus the buttons' allowance.
int TitleBarWidth(const wxString& title);
