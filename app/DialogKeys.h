// The keyboard as every dialog of the program answers it, whatever its
// controls:
// - Return presses the push button or tool that has the focus; the
//   dialog's default button (else its affirmative one, OK) takes Return
//   only where the focus is on a control that has no use for it (a one-line text field, a combo box, a
//   check box, a radio button, a spin field, a choice). Every other control
//   (a list, a grid, a text of several lines) keeps Return for itself.
// - A control that is disabled or hidden while it has the focus hands the
//   focus on to the nearest control of its group (KeepFocusInWindow), so
//   that Escape and the dialog's shortcuts always reach the dialog.
// - A combo box is one Tab stop (MakeComboOneTabStop).
// - On the accessibility bus the dialog is a dialog, a message box an
//   alert (not the frame the toolkit makes of every window).
#pragma once

#include <functional>

class wxDialog;
class wxWindow;

// Whether the default button takes Return while the control has the focus.
bool LeavesReturnToDefault(const wxWindow* focus);

// Installs the above on a dialog whose controls are made: once, at the end
// of its creation. A message box of the library is an alert on the bus by
// itself; any other dialog is one while alert (asked as it shows) says so:
// a message of the program's own make.
void UseDialogKeys(wxDialog* dialog, std::function<bool()> alert = {});
