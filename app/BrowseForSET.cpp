#include "app/BrowseForSET.h"

#include "app/OrdivoApp.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/UiSeams.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <unistd.h>

#ifdef __WXGTK__
#include "app/ToolkitSymbols.h"
#endif

namespace {

#ifdef __WXGTK__
// GTK's own calls on the folder dialog (wxWidgets offers none of these),
// looked up once in the toolkit wxWidgets has loaded; null where it has none.
struct SChooserCalls {
    void* (*widgetFor)(void* dialog, int response) = nullptr;
    void (*setUseStock)(void* button, int use) = nullptr;
    void (*setLabel)(void* button, const char* label) = nullptr;
    char* (*folderOf)(void* chooser) = nullptr;
    void (*release)(void* text) = nullptr;
    unsigned long (*connect)(void*, const char*, void (*)(), void*, void*, int) = nullptr;
    void (*disconnect)(void* instance, unsigned long connection) = nullptr;
};

const SChooserCalls& ChooserCalls()
{
    using ToolkitSymbols::Find;
    static const SChooserCalls calls = [] {
        SChooserCalls c;
        Find(c.widgetFor, "gtk_dialog_get_widget_for_response");
        Find(c.setUseStock, "gtk_button_set_use_stock");
        Find(c.setLabel, "gtk_button_set_label");
        Find(c.folderOf, "gtk_file_chooser_get_current_folder");
        Find(c.release, "g_free");
        Find(c.connect, "g_signal_connect_data");
        Find(c.disconnect, "g_signal_handler_disconnect");
        return c;
    }();
    return calls;
}

// GTK's "current-folder-changed" of the folder dialog: the chooser notes the
// folder the dialog shows now (none in GTK's "Recent" view).
void OnCurrentFolderChanged(void* widget, void* chooser)
{
    const SChooserCalls& c = ChooserCalls();
    if (!c.folderOf || !c.release) return;
    char* folder = c.folderOf(widget);
    if (!folder) return;
    static_cast<frmBrowseForSET*>(chooser)->NoteShownFolder(wxString(folder, *wxConvFileName));
    c.release(folder);
}
#endif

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

// The prompt goes to the constructor: GTK's folder dialog shows the prompt
// it was built with as its title and ignores one set later.
frmBrowseForSET::frmBrowseForSET(wxWindow* parent, int mode, const wxString& startPath)
    : wxDirDialog(parent, PromptFor(mode), wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition,
                  wxDefaultSize, wxDirDialogNameStr)
{
    SetPath(startPath);
    chosenPath = startPath;
#ifdef __WXGTK__
    // GTK's dialog carries the stock "Open" button, and wxWidgets offers no
    // call to relabel it nor passes on the folders the dialog moves to.
    const SChooserCalls& c = ChooserCalls();
    constexpr int kResponseAccept = -3;  // GTK_RESPONSE_ACCEPT
    void* button = c.widgetFor && c.setLabel && GetHandle()
                       ? c.widgetFor(GetHandle(), kResponseAccept)
                       : nullptr;
    if (button) {
        if (c.setUseStock) c.setUseStock(button, 0);
        c.setLabel(button, AcceptLabelFor(mode).utf8_str());
    }
    if (c.connect && GetHandle())
        folderSignal =
            c.connect(GetHandle(), "current-folder-changed",
                      reinterpret_cast<void (*)()>(&OnCurrentFolderChanged), this, nullptr, 0);
#endif
}

// The dialog's window outlives this part of the chooser: it no longer
// reports to it.
frmBrowseForSET::~frmBrowseForSET()
{
#ifdef __WXGTK__
    const SChooserCalls& c = ChooserCalls();
    if (c.disconnect && folderSignal != 0 && GetHandle()) c.disconnect(GetHandle(), folderSignal);
#endif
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
    wxFileName folder = wxFileName::DirName(WithoutTrailingSeparator(chosenPath));
    while (folder.GetDirCount() > 0 && !folder.DirExists()) folder.RemoveLastDir();
    return !chosenPath.empty() && folder.DirExists() ? folder.GetPath() : wxGetHomeDir();
}

void frmBrowseForSET::NoteShownFolder(const wxString& folder)
{
    // The first listing counts: a folder made there later is new.
    const wxString key = WithoutTrailingSeparator(folder);
    if (key.empty() || shownNames.count(key) != 0) return;
    std::set<wxString> names;
    if (NamesIn(key, names)) shownNames.emplace(key, std::move(names));
}

void frmBrowseForSET::RemoveIfMadeAndEmpty(const wxString& folder) const
{
    wxString current = WithoutTrailingSeparator(folder);
    for (;;) {
        const wxFileName name(current);
        if (current.empty() || !name.HasName()) return;
        const wxString parent = WithoutTrailingSeparator(name.GetPath());
        // Without a listing of the folder that holds it, no folder is known
        // to be new.
        const auto listed = shownNames.find(parent);
        if (listed == shownNames.end() || listed->second.count(name.GetFullName()) != 0) return;
        // rmdir removes only an empty folder, never one reached through a
        // link or a mount point: anything put into it meanwhile keeps it.
        if (::rmdir(current.fn_str()) != 0) return;
        current = parent;
    }
}

int frmBrowseForSET::ShowFolderDialog()
{
    // What the folder the dialog opens in holds now: a folder that is new
    // there afterwards was made by the dialog's "create folder" button.
    NoteShownFolder(StartFolder());
    if (!HasFolderChooserHandler()) {
        CheckNoSetLockHeld("A folder chooser", GetParent());
        // GTK forgets the folder shown once the dialog is hidden and would
        // come back in its "Recent" view, where typed paths go nowhere.
        SetPath(StartFolder());
        // Fitted to the work area, as every chooser is.
        const int result = ShowChooserModal(*this, [this] { return wxDirDialog::ShowModal(); });
        if (result == wxID_OK) chosenPath = wxDirDialog::GetPath();
        return result;
    }
    SFolderChooserRequest request;
    request.parent = GetParent();
    request.message = GetMessage();
    request.defaultPath = chosenPath.empty() ? StartFolder() : chosenPath;
    request.style = GetWindowStyle();
    request.folderShown = [this](const wxString& folder) { NoteShownFolder(folder); };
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
        RemoveIfMadeAndEmpty(GetPath());
        ShowMessageBox(wxString(wxS("You must select a folder having the .SET extension")) +
                           wxS("\n\nThe folder chosen: ") + DisplayPath(GetPath()),
                       wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, nullptr);
    }
}
