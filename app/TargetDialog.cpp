/*
 * Lets the user pick one product name from the product database. Create builds the controls and
 * then fills the read-only combo. From then on the combo's selection is the only state, which
 * SetTarget changes and GetTarget reads back as text.
 */
#include "app/TargetDialog.h"

#include "app/DialogKeys.h"
#include "app/LabelledControls.h"

#include "songdb/ProductsDB.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(dlgTarget, wxDialog);

bool dlgTarget::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    // Keeps command events of the dialog's controls from propagating to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Needs the controls to exist, so it follows CreateControls.
    NameControlsByTheirLabels(this);
    UseDialogKeys(this);
    FillTargetsCombo();
    // Comes after the filling, so that the minimum size can allow for the longest name, and before
    // centring, which depends on the final size.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void dlgTarget::CreateControls()
{
    // The dialog owns this sizer and the controls, and the sizer owns the nested ones, so nothing
    // here is deleted by hand.
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialogSizer);

    auto* choiceSizer = new wxBoxSizer(wxHORIZONTAL);
    dialogSizer->Add(choiceSizer, 0, wxEXPAND | wxALL, 5);
    choiceSizer->Add(new wxStaticText(this, wxID_STATIC, wxS("Choose a new Target:")), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
    targetsCombo =
        new wxComboBox(this, ID_TARGET_COMBO, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxArrayString(), wxCB_READONLY, wxDefaultValidator, wxS("comboBox"));
    choiceSizer->Add(targetsCombo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* buttonsSizer = new wxBoxSizer(wxHORIZONTAL);
    dialogSizer->Add(buttonsSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 4);
    auto* okButton = new wxButton(this, wxID_OK, wxS("&OK"));
    okButton->SetDefault();
    buttonsSizer->Add(okButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonsSizer->Add(new wxButton(this, wxID_CANCEL, wxS("&Cancel")), 0,
                      wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void dlgTarget::FillTargetsCombo()
{
    if (!targetsCombo) return;
    targetsCombo->Clear();
    const Lumora::Ordivo::CProductsDB* db = Lumora::Ordivo::CProductsDB::GetInstance();
    const unsigned n = db->GetProductCount();
    // In builds without asserts an empty database just leaves the combo empty.
    wxASSERT_MSG(n > 0, wxS("ProductsDB is empty!"));
    for (unsigned index = 0; index < n; ++index)
        targetsCombo->Append(wxString(db->GetProductName(index)));
}

// The match is case-sensitive: with rows "A" and "B", "B" selects row 1, while "b" clears the
// selection.
void dlgTarget::SetTarget(const wxString& name)
{
    if (!targetsCombo) return;
    // A read-only combo takes only a listed value: select it by its row.
    // For a name it does not list, filling it again leaves no selection
    // (the window system keeps the old one on a selection of none).
    const int row = targetsCombo->FindString(name, true);
    if (row == wxNOT_FOUND)
        FillTargetsCombo();
    else
        targetsCombo->SetSelection(row);
}

// Gives an empty string when nothing is selected.
void dlgTarget::GetTarget(std::wstring& name) const
{
    name = targetsCombo ? targetsCombo->GetValue().ToStdWstring() : std::wstring();
}
