// The ".SET" folder chooser: the library's folder dialog with a prompt and
// an accept button ("Open", or "Save" in destination mode) chosen by a mode.
// It returns OK only for a folder with the extension "SET" (any case) or a
// folder inside one, which stands for that SET (GTK's location bar completes
// ".../X.SET/" with its only subfolder). Any other folder brings a warning
// naming it and the dialog again, opened there. Without a start folder it
// opens in the home folder. A refused folder that the dialog's own "create
// folder" button made and that is still empty is removed again: the chooser
// lists each folder the dialog shows when it first shows it, and a folder
// missing from its parent's listing was made since.
#pragma once

#include <map>
#include <set>

#include <wx/dirdlg.h>

class frmBrowseForSET : public wxDirDialog {
public:
    // Mode 1: a folder to read from; any other mode: a destination.
    static constexpr int kModeRead = 1;
    static constexpr int kModeDestination = 2;

    frmBrowseForSET(wxWindow* parent, int mode, const wxString& startPath);
    ~frmBrowseForSET() override;

    // wxID_OK once a ".SET" folder was chosen (GetPath gives it), else the
    // result the user closed the folder dialog with.
    int ShowModal() override;
    // The chosen folder as the user gave it (the folder dialog of some
    // platforms gives back only folders that exist).
    wxString GetPath() const override;

    // The prompt of a mode.
    static wxString PromptFor(int mode);
    // Whether a chosen path names a folder with the extension SET: the
    // text after the last dot of its last component, in any case.
    static bool HasSetExtension(const wxString& path);
    // The ".SET" folder a chosen path stands for: the path itself, or the
    // deepest ".SET" folder that holds it; empty for any other folder.
    static wxString SetFolderOf(const wxString& path);
    // The accept button's label of a mode, with its mnemonic.
    static wxString AcceptLabelFor(int mode);

    // Removes the folder, and then each folder holding it, while it was made
    // while the chooser was open and is empty; for the caller of a save into
    // the chosen folder that saved nothing there.
    void RemoveIfMadeAndEmpty(const wxString& folder) const;
    // Notes what a folder the dialog shows holds, unless it was noted
    // before (the dialog's own folder changes call it).
    void NoteShownFolder(const wxString& folder);

private:
    // One showing of the folder dialog (or the test's handler).
    int ShowFolderDialog();
    // The folder last chosen, or its nearest existing parent, else home.
    wxString StartFolder() const;

    wxString chosenPath;
    // The names each folder held when the dialog first showed it, by the
    // folder's path; a folder that could not be listed is not here.
    std::map<wxString, std::set<wxString>> shownNames;
    // The dialog's report of the folders it shows (0: none); it ends
    // before the names above go.
    unsigned long folderSignal = 0;
};
