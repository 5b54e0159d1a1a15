// The complete copies of a TuneDeck that interrupted saves left in a ".SET"
// folder, as opening finds and offers them.
#pragma once

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/SetFolderIO.h"

#include <string>
#include <vector>

#include <wx/string.h>

// The complete copies of a TuneDeck ("TuneDeck.bak*" and "TuneDeck.new*"
// folders that hold a TuneDeck opening can read) that interrupted saves
// left in a SET, the newest first: the editor's whole builds by the number
// of their save, highest first, and among builds of one number (the
// numbers stop at the highest a mark holds) a build before the one it was
// made to replace; then folders without marks by the latest change of
// their entries and lists files (at the same time a "TuneDeck.new*" before
// a "TuneDeck.bak*"). A build that was not finished, and a folder whose
// removal was begun, is no copy. Empty when there is none or the SET
// cannot be listed.
std::vector<wxString> FindTuneDeckCopies(const wxString& setFolder);
// The newest of them, empty when there is none.
wxString FindTuneDeckCopy(const wxString& setFolder);

// A TuneDeck as a whole build is compared with: its fingerprint and marks.
struct STuneDeckMarks {
    std::string fingerprint;
    SFolderMarks marks;
};
STuneDeckMarks ReadTuneDeckMarks(const wxString& tuneDeck);
// Whether opening offers the whole build copy (its marks and fingerprint)
// beside that TuneDeck: never the TuneDeck's own predecessor (the TuneDeck
// was made to replace exactly it); else a build made to replace that
// TuneDeck, or whose save came after the one that wrote it, as the numbers
// in their marks tell; and a build not proven a copy (the editor's own, or
// one on a medium that cannot tell), not one a restore put aside, that a
// save marked to be offered on, or that was made to replace the TuneDeck
// that one replaced (a save beside it that was interrupted before its
// swap).
bool OffersBeside(const wxString& copy, const SFolderMarks& copyMarks,
                  const std::string& copyFingerprint, const STuneDeckMarks& tuneDeck);
// The newest of the editor's whole builds among those copies that opening
// offers beside the SET's TuneDeck folder tuneDeck; empty when there is
// none (file times are not trusted for that).
wxString FindNewerTuneDeckCopy(const wxString& setFolder, const wxString& tuneDeck);
// Before a restore puts copy into the place of the TuneDeck folder
// tuneDeck: marks tuneDeck as kept beside that copy, so that no save takes
// it for the TuneDeck the copy replaced. False (errno at the reason) when
// the mark cannot be written.
[[nodiscard]] bool MarkKeptBeside(ISetFolderIO& io, const wxString& tuneDeck, const wxString& copy);
