// The name conflict dialog: an entry being added (pasted, dropped, imported)
// has the name of an entry already in the book. The user keeps the entry
// that is there, overwrites it, or gives the new entry another name; Cancel
// (also Escape and the close box) ends with wxID_ABORT, which stops the
// whole batch. The caller reads the answer from the controls after
// ShowModal and may show the dialog again, keeping the user's choice and
// text, while a typed name is still taken.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

enum ENameConflictId {
    ID_NAME_CONFLICT = 14000,
    ID_NAME_CONFLICT_KEEP = 14001,
    ID_NAME_CONFLICT_OVERWRITE = 14002,
    ID_NAME_CONFLICT_RENAME = 14003,
    ID_NAME_CONFLICT_NEW_NAME = 14004,
};

// A name typed for a resource, as it will be stored: an empty one becomes
// "(no name)", a longer one is cut to 17 characters; no upper-casing.
std::wstring NormaliseResourceName(const std::wstring& name);

class frmNameConflict : public wxDialog {
public:
    frmNameConflict() = default;
    frmNameConflict(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                    const wxSize& size, long style)
    {
        Create(parent, id, caption, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();
    // Names the entry in the message and, for an import, its file on a
    // line of its own.
    void SetEntryName(const wxString& name, const wxString& file = wxString());
    // Takes away the choice of another name (the book has no room for one
    // more entry), saying why under the message.
    void WithoutRename(const wxString& why);

    static bool ShowToolTips() { return true; }

    void OnKeepSelected(wxCommandEvent& event);
    void OnOverwriteSelected(wxCommandEvent& event);
    void OnRenameSelected(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);

    wxRadioButton* keepChoice = nullptr;
    wxRadioButton* overwriteChoice = nullptr;
    wxRadioButton* renameChoice = nullptr;
    wxTextCtrl* newName = nullptr;
    wxStaticText* message = nullptr;
    // The file being imported, and why a choice is not offered; hidden
    // while empty.
    wxStaticText* fileLine = nullptr;
    wxStaticText* noteLine = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(frmNameConflict);
    wxDECLARE_EVENT_TABLE();
};
