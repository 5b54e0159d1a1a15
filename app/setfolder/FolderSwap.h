// Putting one folder into another's place in a ".SET" folder: in one step
// where the file system can, else by two renames with the way back, and the
// messages of each way it can fail.
#pragma once

#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/SetFolderIO.h"

#include <wx/string.h>

// How putting a folder into another's place ended: done; no free name to
// move target aside under (the SET could not be listed); the one-step swap
// failed; target could not be moved aside; folder could not take target's
// name, and target was put back; neither could (target is in aside); or a
// name did not hold the folder checked (another program's folder was not
// moved, or went back), and nothing was replaced.
enum class EReplaced { Done, NoFreeName, SwapFailed, AsideFailed, PutBack, Stuck, Another };
// The folders a replacement moves, held open since they were checked (-1:
// opened as the replacement begins, under their names).
struct SReplacedFolders {
    int folder = -1;
    int target = -1;
};
// Whether, right then, the name of folder holds the folder open at
// held.folder and the name of target the one at held.target (where one is
// held), both in the folder open at within; failed with the reason when a
// look tells nothing.
TIOResultOf<bool> NamesHold(ISetFolderIO& io, int within, const wxString& folder,
                            const wxString& target, const SReplacedFolders& held);
// Puts folder into the place of target, both in the SET folder set held
// open (whatever its path names by then): in one step where the file
// system can (each name then checked to hold the other's folder held, else
// swapped back), else by ReplaceByRenames with target going to a free
// "TuneDeck.bak*" name. aside is where target went, or was to go; with the
// outcome, the system's reason of the step that failed.
TIOResultOf<EReplaced> ReplaceFolder(ISetFolderIO& io, const CHeldFolder& set,
                                     const wxString& folder, const wxString& target,
                                     wxString& aside, SReplacedFolders held = {});
// Two renames, each checked (RenameChecked) to move the folder held:
// target to aside, then folder to target's own spelling, target put back
// when that fails.
TIOResultOf<EReplaced> ReplaceByRenames(ISetFolderIO& io, const CHeldFolder& set,
                                        const wxString& folder, const wxString& target,
                                        const wxString& aside, SReplacedFolders held = {});
// The message of an outcome other than Done, with the reason error: of a
// save (folder is its build), which but for Stuck ends as every failed
// save's does (SaveFailedMessage), or of the restore of a copy. Of Another,
// only the names given (not empty) are said. The folders are looked at in
// within, the SET folder held open.
CSetWords ReplaceFailureMessage(ISetFolderIO& io, int within, EReplaced outcome, bool restoring,
                                const wxString& set, const wxString& folder, const wxString& target,
                                const wxString& aside, int error);
// The message of a rename of from to to that failed with error and left
// the SET as it was, led by lead (which ends with an opening apostrophe;
// where from is gone since, it is not quoted, and lead ends before it); a
// folder that is a mount point, or that the file system cannot move, is
// named with that cause. A save's (saving) ends as every failed save's
// does. The folders are looked at in within, the SET folder held open.
CSetWords RenameMessage(ISetFolderIO& io, int within, const wxString& lead, const wxString& from,
                        const wxString& to, int error, bool saving = false);
