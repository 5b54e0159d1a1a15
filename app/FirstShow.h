// The first show of a top-level window under a window manager.
//
// wxGTK holds the first show of a window back until the window manager has
// told the size of its frame, unless the program has set the window's client
// area. It does so whenever it does not know that size yet: for the first
// window of a process, and again after a window manager reported a frame of
// nothing (openbox does so for a new dialog before it frames it). Under
// openbox that held-back show maps the window at 2 by 1 pixels, so GTK lays
// the window's contents out below their minimum (a critical for a menu bar
// or scroll bar) before the real size comes, and the position the program
// asked for is lost: the window opens at the screen's top-left corner.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Call right before the first Show of a window with a frame (a caption and
// a border): its client area, as laid out now, is set as the window's own,
// so the window maps at once where and as large as it was placed. When the window manager's frame then becomes
// known, the frame is added around that client area: a window whose outer
// size counts takes it back itself (frmTDEdit::OnFrameSize).
void MapFirstShowAtOnce(wxTopLevelWindow& window);

// Whether the window system shows the window where the program knows it:
// the X server has mapped it, which under a window manager comes once the
// manager has framed and placed it, and the window's rectangle as the
// program holds it is the frame's on the screen (the program learns the
// place a little after the map), as near as a scaled screen rounds the
// frame's borders. A maximized window is where the window manager put it
// once the program knows it maximized and as large as its frame. True
// where the toolkit cannot tell.
bool WindowSystemShows(wxTopLevelWindow& window);

// The top-left corner of the window's frame as the window system has it,
// when the X server shows the window framed; false otherwise (not shown,
// not mapped, or the toolkit cannot tell). wxWidgets takes a frame's place
// from the window's own minus a frame size it keeps per kind of window; a
// dialog of that kind that the window manager once reported without a
// frame (openbox does so for a hidden dialog) leaves that size at nothing,
// and every later move of a window of that kind is taken as its client
// area's place.
bool FrameOriginOnScreen(wxTopLevelWindow& window, wxPoint& origin);

// How much larger (negative: smaller) the window system has reported the
// shown top-level window than wxWidgets holds it: GDK takes in a new size as
// soon as the X server reports it, wxWidgets when GTK next lays the window
// out, later in the event loop. Nothing when the two agree or the toolkit
// cannot tell.
wxSize SizeNotTakenIn(wxTopLevelWindow& window);
