#include "app/BrowseForSET.h"

#include "app/OrdivoApp.h"
#include "app/SetFolderIO.h"
#include "app/UiSeams.h"

#include <wx/filename.h>

// The prompt goes to the constructor: the folder dialog of some platforms
// (GTK) shows the prompt it was built with as its title and ignores one set
// later.
frmBrowseForSET::frmBrowseForSET(wxWindow* parent, int mode, const wxString& startPath)
    : wxDirDialog(parent, PromptFor(mode), wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition,
                  wxDefaultSize, wxDirDialogNameStr)
{
    SetPath(startPath);
    chosenPath = startPath;
}

wxString frmBrowseForSET::GetPath() const { return chosenPath; }

wxString frmBrowseForSET::PromptFor(int mode)
{
    return mode == kModeRead ? wxS("Select a .SET folder to read from")
                             : wxS("Select a .SET folder as destination");
}

bool frmBrowseForSET::HasSetExtension(const wxString& path)
{
    // A trailing separator would leave no name to take the extension from.
    const wxFileName name(WithoutTrailingSeparator(path));
    return name.HasExt() && SameNameIgnoringCase(name.GetExt(), wxS("SET"));
}

int frmBrowseForSET::ShowFolderDialog()
{
    if (!HasFolderChooserHandler()) {
        const int result = wxDirDialog::ShowModal();
        if (result == wxID_OK) chosenPath = wxDirDialog::GetPath();
        return result;
    }
    SFolderChooserRequest request;
    request.parent = GetParent();
    request.message = GetMessage();
    request.defaultPath = chosenPath;
    request.style = GetWindowStyle();
    wxString chosen;
    const int result = ChooseFolder(request, chosen);
    if (result == wxID_OK) chosenPath = chosen;
    return result;
}

int frmBrowseForSET::ShowModal()
{
    for (;;) {
        const int result = ShowFolderDialog();
        if (result != wxID_OK) return result;
        if (HasSetExtension(GetPath())) return wxID_OK;
        ShowMessageBox(wxS("You must select a folder having the .SET extension"),
                       wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, nullptr);
    }
}
