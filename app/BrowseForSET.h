// The ".SET" folder chooser: the library's folder dialog with a prompt
// chosen by a mode, which returns OK only for a folder whose name has the
// extension "SET" (in any case). Any folder inside a ".SET" folder stands
// for that SET (GTK's location bar completes a typed ".../X.SET/" with a
// SET's only subfolder, ".../X.SET/TuneDeck/SONGDB.TDD/"). Any other folder
// brings a warning naming it and the dialog again, opened in that folder,
// until the user picks a ".SET" folder or cancels. Without a start folder
// the dialog opens in the home folder. In destination mode the dialog's
// accept button reads "Save". A refused folder that was made while the
// chooser was open (the dialog's own "create folder" button) and is still
// empty is removed again, wherever the user made it: the chooser lists each
// folder the dialog shows when it first shows it, and a folder missing from
// its parent's listing was made since. A folder in a folder that was never
// listed is kept.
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

    // Removes the folder when it was made while the chooser was open and is
    // empty, then each folder holding it that was made so and is left
    // empty by that; anything else stays. For the caller of a save into
    // the chosen folder that saved nothing there.
    void RemoveIfMadeAndEmpty(const wxString& folder) const;
    // Notes what a folder the dialog shows holds, unless it was noted
    // before (the dialog's own folder changes call it).
    void NoteShownFolder(const wxString& folder);

private:
    // One showing of the folder dialog (or of the test's handler), opened in
    // the folder last chosen.
    int ShowFolderDialog();
    // Where the folder dialog opens: the folder last chosen, or the nearest
    // of its parents that exists; the home folder when there is none.
    wxString StartFolder() const;

    wxString chosenPath;
    // The names each folder held when the dialog first showed it, by the
    // folder's path; a folder that could not be listed is not here.
    std::map<wxString, std::set<wxString>> shownNames;
    // The dialog's report of the folders it shows (0: none); it ends
    // before the names above go.
    unsigned long folderSignal = 0;
};
