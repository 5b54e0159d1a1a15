#include "app/BrowseForSET.h"

#include "app/OrdivoApp.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/UiSeams.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <unistd.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

// The existing folder nearest to a path: the path itself or the closest of
// its parents; empty when none exists.
wxString NearestExistingFolder(const wxString& path)
{
    wxFileName folder = wxFileName::DirName(WithoutTrailingSeparator(path));
    while (folder.GetDirCount() > 0 && !folder.DirExists()) folder.RemoveLastDir();
    return !path.empty() && folder.DirExists() ? folder.GetPath() : wxString();
}

// Puts a label on the folder dialog's accept button. The GTK dialog
// carries the stock "Open" button and wxWidgets offers no call to change it,
// so GTK's own calls are looked up in the toolkit wxWidgets has loaded.
void SetAcceptLabel(wxDirDialog& dialog, const wxString& label)
{
#ifdef __WXGTK__
    using WidgetForResponse = void* (*)(void*, int);
    using SetUseStock = void (*)(void*, int);
    using SetLabel = void (*)(void*, const char*);
    static const auto widgetFor = reinterpret_cast<WidgetForResponse>(
        dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    static const auto setUseStock =
        reinterpret_cast<SetUseStock>(dlsym(RTLD_DEFAULT, "gtk_button_set_use_stock"));
    static const auto setLabel =
        reinterpret_cast<SetLabel>(dlsym(RTLD_DEFAULT, "gtk_button_set_label"));
    constexpr int kResponseAccept = -3;  // GTK_RESPONSE_ACCEPT
    if (!widgetFor || !setLabel || !dialog.GetHandle()) return;
    void* button = widgetFor(dialog.GetHandle(), kResponseAccept);
    if (!button) return;
    if (setUseStock) setUseStock(button, 0);
    setLabel(button, label.utf8_str());
#else
    (void)dialog;
    (void)label;
#endif
}

// The names in a folder (all of them: a new folder may be named like a
// hidden one); false, with no names, when it cannot be listed.
bool NamesIn(const wxString& folder, std::set<wxString>& names)
{
    names.clear();
    wxDir dir;
    if (folder.empty() || !wxDir::Exists(folder) || !dir.Open(folder)) return false;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
        names.insert(name);
    return true;
}

}  // namespace

// The prompt goes to the constructor: the folder dialog of some platforms
// (GTK) shows the prompt it was built with as its title and ignores one set
// later.
frmBrowseForSET::frmBrowseForSET(wxWindow* parent, int mode, const wxString& startPath)
    : wxDirDialog(parent, PromptFor(mode), wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition,
                  wxDefaultSize, wxDirDialogNameStr)
{
    SetPath(startPath);
    chosenPath = startPath;
    SetAcceptLabel(*this, AcceptLabelFor(mode));
}

wxString frmBrowseForSET::GetPath() const { return chosenPath; }

wxString frmBrowseForSET::PromptFor(int mode)
{
    return mode == kModeRead ? wxS("Select a .SET folder to read from")
                             : wxS("Select a .SET folder as destination");
}

wxString frmBrowseForSET::AcceptLabelFor(int mode)
{
    return mode == kModeRead ? wxS("_Open") : wxS("_Save");
}

bool frmBrowseForSET::HasSetExtension(const wxString& path)
{
    // A trailing separator would leave no name to take the extension from.
    const wxFileName name(WithoutTrailingSeparator(path));
    return name.HasExt() && SameNameIgnoringCase(name.GetExt(), wxS("SET"));
}

wxString frmBrowseForSET::SetFolderOf(const wxString& path)
{
    if (HasSetExtension(path)) return path;
    // The deepest enclosing folder with the extension, as opening a file
    // takes the SET that holds it.
    wxFileName folder = wxFileName::DirName(WithoutTrailingSeparator(path));
    while (folder.GetDirCount() > 0) {
        folder.RemoveLastDir();
        const wxString enclosing = WithoutTrailingSeparator(folder.GetPath(wxPATH_GET_VOLUME));
        if (HasSetExtension(enclosing)) return enclosing;
    }
    return wxString();
}

wxString frmBrowseForSET::StartFolder() const
{
    // Without a folder of its own GTK's dialog opens in its "Recent" view,
    // where typed paths go nowhere: the home folder stands in.
    const wxString folder = NearestExistingFolder(chosenPath);
    return folder.empty() ? wxGetHomeDir() : folder;
}

void frmBrowseForSET::RemoveIfMadeByTheDialog(const wxString& refused) const
{
    // Without the names that were there, no folder is known to be new.
    if (shownFolder.empty() || !shownListed) return;
    const wxFileName folder(WithoutTrailingSeparator(refused));
    if (!folder.HasName() ||
        WithoutTrailingSeparator(folder.GetPath()) != WithoutTrailingSeparator(shownFolder))
        return;
    if (shownNames.count(folder.GetFullName()) != 0) return;
    // rmdir removes only an empty folder, and never one reached through a
    // link: anything put into it meanwhile keeps it.
    (void)::rmdir(folder.GetFullPath().fn_str());
}

int frmBrowseForSET::ShowFolderDialog()
{
    // What the folder the dialog opens in holds now: a folder that is new
    // there afterwards was made by the dialog's "create folder" button.
    shownFolder = StartFolder();
    shownListed = NamesIn(shownFolder, shownNames);
    if (!HasFolderChooserHandler()) {
        CheckNoSetLockHeld("A folder chooser");
        // GTK forgets the folder shown once the dialog is hidden and would
        // come back in its "Recent" view, where typed paths go nowhere.
        SetPath(StartFolder());
        const int result = wxDirDialog::ShowModal();
        if (result == wxID_OK) chosenPath = wxDirDialog::GetPath();
        return result;
    }
    SFolderChooserRequest request;
    request.parent = GetParent();
    request.message = GetMessage();
    request.defaultPath = chosenPath.empty() ? StartFolder() : chosenPath;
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
        const wxString set = SetFolderOf(GetPath());
        if (!set.empty()) {
            chosenPath = set;
            return wxID_OK;
        }
        RemoveIfMadeByTheDialog(GetPath());
        ShowMessageBox(wxString(wxS("You must select a folder having the .SET extension")) +
                           wxS("\n\nThe folder chosen: ") + DisplayPath(GetPath()),
                       wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, nullptr);
    }
}
