// The complete copies of a TuneDeck that interrupted saves left in a ".SET"
// folder, as opening finds and offers them, and their restore.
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
std::vector<wxString> FindTuneDeckCopies(ISetFolderIO& io, const wxString& setFolder);
// A whole build among them that could not be told from one a running save
// still writes (the look at its mark's lock failed): path, and the
// system's reason.
struct SUnexaminedCopy {
    wxString path;
    int error = 0;
};
// The same, adding each such build to unexamined rather than leave it out
// without a word.
std::vector<wxString> FindTuneDeckCopies(ISetFolderIO& io, const wxString& setFolder,
                                         std::vector<SUnexaminedCopy>* unexamined);
// The newest of them, empty when there is none.
wxString FindTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder);

// A TuneDeck as a whole build is compared with: its fingerprint and marks.
struct STuneDeckMarks {
    std::string fingerprint;
    SFolderMarks marks;
};
STuneDeckMarks ReadTuneDeckMarks(ISetFolderIO& io, const wxString& tuneDeck);
// Whether opening offers the whole build copy (its marks and fingerprint)
// beside that TuneDeck: never the TuneDeck's own predecessor (the TuneDeck
// was made to replace exactly it), nor a copy of the TuneDeck (its marks
// equal the TuneDeck's own); else a build made to replace that
// TuneDeck, or whose save came after the one that wrote it, as the numbers
// in their marks tell; and a build not proven a copy (the editor's own, or
// one on a medium that cannot tell), not one a restore put aside, that a
// save marked to be offered on, or that was made to replace the TuneDeck
// that one replaced (a save beside it that was interrupted before its
// swap).
bool OffersBeside(ISetFolderIO& io, const wxString& copy, const SFolderMarks& copyMarks,
                  const std::string& copyFingerprint, const STuneDeckMarks& tuneDeck);
// The newest of the editor's whole builds among those copies that opening
// offers beside the SET's TuneDeck folder tuneDeck; empty when there is
// none (file times are not trusted for that).
wxString FindNewerTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder,
                               const wxString& tuneDeck);
// The same, adding to unexamined each build that opening would offer there
// by its marks, but that could not be told from one a running save writes.
wxString FindNewerTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder,
                               const wxString& tuneDeck, std::vector<SUnexaminedCopy>* unexamined);

// What opening has to say about the copies in a SET whose TuneDeck folder
// was examined (found, without a failure): nothing; the offer of a copy
// (in a SET without a TuneDeck folder, the newest complete copy, the
// others named; beside a TuneDeck, a whole build that came after the save
// that wrote it); or the message of whole builds that could not be
// examined, so that none is restored (also after the user agreed to
// restore one).
struct STuneDeckOffer {
    enum class EKind { None, Offer, Unexamined };
    EKind kind = EKind::None;
    wxString tuneDeck;  // the SET's TuneDeck folder; empty when it has none
    wxString copy;      // the copy offered
    wxString text;      // the question, or the message
    // What the SET holds as the question describes it: a restore goes on
    // only while it is so.
    std::string situation;
};
STuneDeckOffer FindTuneDeckOffer(ISetFolderIO& io, const wxString& setFolder,
                                 const STuneDeckFound& found);

// Records in the SET folder setFolder (never inside the folder, which may
// be the user's and carries no mark) that the folder tuneDeck is put aside
// by a restore, under the name of the folder at name, so that no save
// takes it for the TuneDeck a copy replaced and every save names it until
// the user moves it. The folders the record named before, and are gone now,
// leave it; the oldest go where it is full. within: kByPath, or the SET
// folder held open (ISetFolderIO::WriteRecord). before: the record as it
// was, for a restore to put back where it fails; dropped: the paths of the
// folders still there that the record no longer names, the oldest, for it
// was full (AsideDroppedLine says each). False (errno at the reason) when
// it cannot be written.
[[nodiscard]] bool RecordPutAside(ISetFolderIO& io, const wxString& setFolder, int within,
                                  const wxString& tuneDeck, const wxString& name,
                                  std::vector<SAsideFolder>& before,
                                  std::vector<wxString>& dropped);
// What the user reads of a folder put aside that the record of the SET
// folder setFolder no longer names, for it was full.
wxString AsideDroppedLine(const wxString& setFolder, const wxString& dropped);

// How the restore of an offered copy ended: the copy is the TuneDeck (the
// one in use before, if any, kept beside it, and message says where), or
// nothing was restored and message says why, with the system's reason
// (where both folders stay, when neither could take the TuneDeck's name).
enum class ERestored { Restored, Failed };
struct SRestoreOutcome {
    ERestored outcome = ERestored::Restored;
    wxString message;
};
// Puts the copy offer offers into the TuneDeck's place (a rename in a SET
// without a TuneDeck folder; beside one, the TuneDeck in use marked to be
// kept beside the copy, then the swap, in one step where the file system
// can: the TuneDeck in use then stands where the copy stood). The caller holds the lock of the SET, and has found the SET as
// the user agreed to it; within: the SET folder that lock holds open
// (ISetFolderIO::Rename), so that the renames stay in the SET it checked.
[[nodiscard]] SRestoreOutcome RestoreTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder,
                                                  int within, const STuneDeckOffer& offer);
