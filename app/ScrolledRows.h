// Dialogs that fit the screen's work area at any scale. A dialog keeps its
// rows in a scrolled window above its buttons, as large as its rows while
// the dialog fits the work area, else cut to fit with its rows scrolling,
// so that the buttons below stay on the screen.
#pragma once

#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

class wxTopLevelWindow;

// The window that holds a dialog's rows, named kRowsWindowName, and the
// panel inside it that the rows are children of (give the panel a sizer).
// It scrolls the panel each way FitRowsToWorkArea cuts it, to a control that
// takes the focus too; Shift with the mouse wheel scrolls sideways.
extern const char* const kRowsWindowName;
wxPanel* CreateScrolledRows(wxWindow* parent, wxScrolledWindow*& window);

// The work area (the screen without panels) of the display the window is
// on, or of the first display.
wxRect WorkAreaOf(const wxWindow* window);

// The client size that the work area leaves inside a frame of the given
// size (the window manager's border and title).
wxSize RoomInsideFrame(const wxTopLevelWindow* dialog, const wxSize& frame);

// Sets the rows window's least size: all its panel's rows, or, where the
// client would not fit the work area inside a frame of that size, as much
// as fits, scrolling each way they do not. Returns the client height that
// shows all the rows.
int FitRowsToWorkArea(wxTopLevelWindow* dialog, wxScrolledWindow* rows, const wxSize& frame);

// For a dialog with no fitting of its own: fits the rows (above), makes
// the dialog's least size its sizer's, now and whenever its frame changes,
// and keeps it inside the work area.
void KeepRowsInWorkArea(wxTopLevelWindow* dialog, wxScrolledWindow* rows);

// Scrolls a cut rows window so that the rows from the top of `first` to the
// bottom of `last` (windows of its panel) are in view; when they are taller
// than the view, their end is. Rows that are not cut do not move.
void ScrollRowsToShow(wxScrolledWindow* rows, const wxWindow* first, const wxWindow* last);

// Scrolls a cut rows window as little as shows the window (a control of
// its panel) whole, or its start where larger than the view. The rows do
// this themselves whenever the focus moves to one of their controls.
void ScrollRowsToWindow(wxScrolledWindow* rows, const wxWindow* window);

// The mouse wheel over a control of the rows that takes it as a change of
// value (a drop-down, a spin control, a slider) scrolls the rows unless the
// control has the focus. For each such control there at the time of call.
void WheelScrollsRows(wxScrolledWindow* rows);

// Scrolls a cut rows window back to its top left, and then, when the window
// that has the focus lies in the rows, far enough to show it.
void ScrollRowsHome(wxScrolledWindow* rows);

// Moves a top-level window inside the work area of its display, as far as
// it fits there.
void MoveIntoWorkArea(wxTopLevelWindow* window);

// The place nearest to place where a frame of size outer lies inside the
// work area of reference's display, as far as it fits there.
wxPoint PlaceInWorkArea(const wxWindow* reference, const wxPoint& place, const wxSize& outer);
