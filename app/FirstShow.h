// The first show of a top-level window under a window manager.
//
// wxGTK holds a window's first show back until the window manager has told
// its frame's size (for a process's first window, and after a frame of
// nothing, as openbox reports for a new dialog), unless the program set the
// client area. Under openbox that show maps the window at 2 by 1 pixels,
// below its contents' minimum (a critical), at the screen's top-left corner.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Call right before the first Show of a window with a frame: its client
// area, as laid out now, is set as its own, so it maps at once where and as
// large as it was placed. The frame, once known, is added around it: a
// window whose outer size counts takes it back itself (frmTDEdit::OnFrameSize).
void MapFirstShowAtOnce(wxTopLevelWindow& window);

// Whether the window system shows the window where the program knows it:
// the X server has mapped it (under a window manager, once framed and
// placed) and the program's rectangle of it is the frame's on the screen,
// as near as a scaled screen rounds the borders (a maximized window: once
// the program knows it maximized, as large as its frame). True where the
// toolkit cannot tell.
bool WindowSystemShows(wxTopLevelWindow& window);

// The top-left corner of the window's frame as the window system has it,
// when the X server shows the window framed; false otherwise. wxWidgets
// takes it from the window's place minus a frame size kept per kind of
// window, which a dialog reported without a frame (openbox does so for a
// hidden one) leaves at nothing for every later window of that kind.
bool FrameOriginOnScreen(wxTopLevelWindow& window, wxPoint& origin);

// How much larger (negative: smaller) the window system reports the shown
// window than wxWidgets holds it (it takes a new size in at GTK's next
// layout, later than GDK). Nothing when they agree or it cannot tell.
wxSize SizeNotTakenIn(wxTopLevelWindow& window);
