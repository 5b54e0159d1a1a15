#include "app/NameConflict.h"

#include "app/DialogKeys.h"
#include "app/LabelledControls.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "songdb/SingleResourceStorage.h"

std::wstring NormaliseResourceName(const std::wstring& name)
{
    if (name.empty()) return L"(no name)";
    if (name.size() > Lumora::Ordivo::SingleResourceStorage::kMaxNameLength)
        return name.substr(0, Lumora::Ordivo::SingleResourceStorage::kMaxNameLength);
    return name;
}

namespace {

const wxChar* const kMessage = wxS("A Resource with the same name already exists:");

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(frmNameConflict, wxDialog);

wxBEGIN_EVENT_TABLE(frmNameConflict, wxDialog)
    EVT_RADIOBUTTON(ID_NAME_CONFLICT_KEEP, frmNameConflict::OnKeepSelected)
    EVT_RADIOBUTTON(ID_NAME_CONFLICT_OVERWRITE, frmNameConflict::OnOverwriteSelected)
    EVT_RADIOBUTTON(ID_NAME_CONFLICT_RENAME, frmNameConflict::OnRenameSelected)
    EVT_BUTTON(wxID_CANCEL, frmNameConflict::OnCancelClick)
wxEND_EVENT_TABLE()

bool frmNameConflict::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    NameControlsByTheirLabels(this);
    UseDialogKeys(this);
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    keepChoice->SetValue(true);
    newName->Enable(false);
    return true;
}

void frmNameConflict::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    message = new wxStaticText(this, wxID_STATIC, kMessage);
    sizer->Add(message, 0, wxALL, 5);
    // A long path is shortened in its middle, where the folders are.
    fileLine = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_ELLIPSIZE_MIDDLE);
    fileLine->Hide();
    sizer->Add(fileLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    noteLine = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    noteLine->Hide();
    sizer->Add(noteLine, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // One group: only the first button starts it.
    keepChoice = new wxRadioButton(this, ID_NAME_CONFLICT_KEEP, wxS("Keep the original Resource"));
    sizer->Add(keepChoice, 0, wxEXPAND | wxALL, 5);
    overwriteChoice =
        new wxRadioButton(this, ID_NAME_CONFLICT_OVERWRITE, wxS("Overwrite existing Resource"));
    sizer->Add(overwriteChoice, 0, wxEXPAND | wxALL, 5);
    renameChoice = new wxRadioButton(this, ID_NAME_CONFLICT_RENAME,
                                     wxS("Specify a different name for the new Resource:"));
    sizer->Add(renameChoice, 1, wxEXPAND | wxALL, 5);

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    nameRow->Add(5, 5, 0, wxLEFT | wxRIGHT, 7);
    newName = new wxTextCtrl(this, ID_NAME_CONFLICT_NEW_NAME, wxEmptyString);
    newName->SetMaxLength(Lumora::Ordivo::SingleResourceStorage::kMaxNameLength);
    nameRow->Add(newName, 1, wxEXPAND, 0);
    nameRow->Add(5, 5, 0, wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, wxS("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxS("&Cancel")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void frmNameConflict::SetEntryName(const wxString& name, const wxString& file)
{
    // The name as it is written: an "&" in it is no mnemonic.
    message->SetLabelText(wxString(kMessage) + wxS(" '") + name + wxS("'"));
    fileLine->SetLabelText(file.empty() ? wxString() : wxS("File being imported: ") + file);
    fileLine->SetToolTip(file);
    fileLine->Show(!file.empty());
    // The line is as wide as the rest of the dialog, at most 3/4 of the
    // screen: a longer path is shortened.
    fileLine->SetMinSize(wxDefaultSize);
    if (!file.empty()) {
        const int full = fileLine->GetTextExtent(fileLine->GetLabelText()).x;
        const int display = wxDisplay::GetFromWindow(this);
        const wxRect area =
            wxDisplay(static_cast<unsigned>(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
        fileLine->SetMinSize(wxSize(std::min(full, area.width * 3 / 4), -1));
    }
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void frmNameConflict::WithoutRename(const wxString& why)
{
    renameChoice->Enable(false);
    newName->Enable(false);
    noteLine->SetLabelText(why);
    noteLine->Show(!why.empty());
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

void frmNameConflict::OnKeepSelected(wxCommandEvent&) { newName->Enable(false); }

void frmNameConflict::OnOverwriteSelected(wxCommandEvent&) { newName->Enable(false); }

void frmNameConflict::OnRenameSelected(wxCommandEvent&)
{
    newName->Enable(renameChoice->IsEnabled());
}

void frmNameConflict::OnCancelClick(wxCommandEvent&) { EndModal(wxID_ABORT); }
