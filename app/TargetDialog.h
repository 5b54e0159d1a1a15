// The target choice dialog: a read-only combo of the instrument models of
// the program's product database, with OK and Cancel. The caller puts the
// current model in, shows the dialog and, after OK, applies the model the
// combo then names; applying it is not the dialog's work.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxComboBox;

class dlgTarget : public wxDialog {
public:
    static constexpr wxWindowID kDialogId = 10001;
    static constexpr wxWindowID ID_TARGET_COMBO = 10034;

    dlgTarget() = default;
    dlgTarget(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style)
    {
        Create(parent, id, caption, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();

    // The product names of the database, in its order.
    void FillTargetsCombo();
    // Selects the product of that name; a name the combo does not list
    // leaves no selection.
    void SetTarget(const wxString& name);
    // The combo's current value.
    void GetTarget(std::wstring& name) const;

    wxComboBox* GetCombo() const { return targetsCombo; }

private:
    wxComboBox* targetsCombo = nullptr;

    wxDECLARE_DYNAMIC_CLASS(dlgTarget);
};
