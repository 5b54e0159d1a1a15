#include "app/DialogKeys.h"

#include "app/LabelledControls.h"
#include "app/ReachableToolBar.h"
#include "app/ToolkitSymbols.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

void Press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void MakeCombosOneTabStop(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (dynamic_cast<wxComboBox*>(child))
            MakeComboOneTabStop(child);
        else
            MakeCombosOneTabStop(child);
    }
}

// Return with the focus on a control that leaves it to the default button
// presses that button, as a click does. A push button or a tool that has
// the focus is pressed by the toolkit itself, which no accelerator of the
// dialog may take Return from.
void OnCharHook(wxDialog* dialog, wxKeyEvent& event)
{
    event.Skip();
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.GetModifiers() != wxMOD_NONE)
        return;
    wxWindow* focus = wxWindow::FindFocus();
    // A dialog without a default button confirms with its affirmative one.
    auto* button = dynamic_cast<wxButton*>(dialog->GetDefaultItem());
    if (!button) button = dynamic_cast<wxButton*>(dialog->FindWindow(dialog->GetAffirmativeId()));
    if (!focus || wxGetTopLevelParent(focus) != dialog || !LeavesReturnToDefault(focus) ||
        !button || !button->IsShownOnScreen() || !button->IsEnabled())
        return;
    event.Skip(false);
    Press(button);
}

}  // namespace

bool LeavesReturnToDefault(const wxWindow* focus)
{
    if (const auto* text = dynamic_cast<const wxTextCtrl*>(focus))
        return !text->IsMultiLine() && !text->HasFlag(wxTE_PROCESS_ENTER);
    // A combo box is a choice with a text: asked before the choice.
    if (const auto* combo = dynamic_cast<const wxComboBox*>(focus))
        return !combo->HasFlag(wxTE_PROCESS_ENTER);
    return dynamic_cast<const wxChoice*>(focus) || dynamic_cast<const wxCheckBox*>(focus) ||
           dynamic_cast<const wxRadioButton*>(focus) || dynamic_cast<const wxSpinCtrl*>(focus) ||
           dynamic_cast<const wxSpinCtrlDouble*>(focus) ||
           dynamic_cast<const wxSpinButton*>(focus) || dynamic_cast<const wxSlider*>(focus);
}

void UseDialogKeys(wxDialog* dialog, std::function<bool()> alert)
{
    if (!dialog) return;
    // A message box makes its window and controls only as it is shown:
    // the toolkit's side is taken up then (both steps do nothing twice).
    const auto takeUp = [dialog, alert] {
        const bool isAlert = dynamic_cast<wxMessageDialogBase*>(dialog) || (alert && alert());
        KeepFocusInWindow(dialog);
        MakeCombosOneTabStop(dialog);
        // The toolkit tells the bus of every window as a frame: a screen
        // reader reads a message box's text out only from an alert.
        SetAccessibleRole(dialog->GetHandle(),
                          isAlert ? EAccessibleRole::Alert : EAccessibleRole::Dialog);
    };
    takeUp();
    dialog->Bind(wxEVT_SHOW, [takeUp](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) takeUp();
    });
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) { OnCharHook(dialog, event); });
}

void KeepDefaultButton(wxDialog* dialog)
{
    static void (*receivesDefault)(void*, int) = nullptr;
    static const bool found =
        ToolkitSymbols::Find(receivesDefault, "gtk_widget_set_receives_default");
    if (!dialog || !found) return;
    for (wxWindow* child : dialog->GetChildren())
        if (dynamic_cast<wxButton*>(child) && child != dialog->GetDefaultItem() &&
            child->GetHandle())
            receivesDefault(child->GetHandle(), 0);
    // The toolkit now gives Return to the default button: a focused one is pressed here.
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        event.Skip();
        auto* button = dynamic_cast<wxButton*>(wxWindow::FindFocus());
        const int key = event.GetKeyCode();
        if (!button || button->GetParent() != dialog || button == dialog->GetDefaultItem() ||
            (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.GetModifiers() != wxMOD_NONE)
            return;
        event.Skip(false);
        Press(button);
    });
}
