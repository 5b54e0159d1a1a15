// The keyboard as every dialog of the program answers it, whatever its
// controls:
// - Return presses the push button or tool that has the focus; the
//   dialog's default button (else its affirmative one, OK) takes Return
//   only from a control that has no use for it (LeavesReturnToDefault).
// - The focus of a control disabled or hidden goes near (KeepFocusInWindow).
// - A combo box is one Tab stop (MakeComboOneTabStop).
// - On the accessibility bus the dialog is a dialog, a message box an
//   alert (not the frame the toolkit makes of every window).
#pragma once

#include <functional>

class wxDialog;
class wxWindow;

// Whether the default button takes Return while the control has the focus:
// a one-line text, a combo box, a check box, a radio button, a spin field, a
// choice or a slider; not a list, a grid or a text of several lines.
bool LeavesReturnToDefault(const wxWindow* focus);

// Installs the above on a dialog whose controls are made: once, at the end
// of its creation. A message box of the library is an alert on the bus by
// itself; any other dialog is one while alert (asked as it shows) says so:
// a message of the program's own make.
void UseDialogKeys(wxDialog* dialog, std::function<bool()> alert = {});

// The dialog's default button stays its default wherever the focus is, on
// the accessibility bus too: its other push buttons do not take the default
// over as they get the focus, and Return on one of them still presses it.
void KeepDefaultButton(wxDialog* dialog);
