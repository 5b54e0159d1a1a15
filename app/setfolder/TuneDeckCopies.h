// The complete copies of a TuneDeck that interrupted saves left in a ".SET"
// folder, as opening finds and offers them, and their restore.
#pragma once

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/SetFolderIO.h"
#include "platform/Descriptor.h"

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// A whole build among the copies below that could not be told from one a
// running save still writes (the look at its mark's lock failed): path,
// and the system's reason.
struct SUnexaminedCopy {
    wxString path;
    int error = 0;
};
// The complete copies of a TuneDeck ("TuneDeck.bak*" and "TuneDeck.new*"
// folders that hold a TuneDeck opening can read, and the "TuneDeck.old*"
// folders restores put aside) in a SET, the newest first: the editor's whole builds by the number
// of their save, highest first, and among builds of one number (the
// numbers stop at the highest a mark holds) a build before the one it was
// made to replace; then folders without marks by the latest change of
// their entries and lists files (at the same time a "TuneDeck.new*" before
// a "TuneDeck.bak*"). A build that was not finished, and a folder whose
// removal was begun, is no copy. Empty when there is none or the SET
// cannot be listed. The SET folder set is the one held open: each copy is
// looked up and examined below it, by its name there (the paths returned
// are below set.Path()). Where unexamined is given, each such unexamined
// build is added to it rather than left out without a word.
std::vector<wxString> FindTuneDeckCopies(ISetFolderIO& io, const CHeldFolder& set,
                                         std::vector<SUnexaminedCopy>* unexamined = nullptr);
// The newest of them, empty when there is none.
wxString FindTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set);

// A TuneDeck as a whole build is compared with: its fingerprint and marks.
struct STuneDeckMarks {
    std::string fingerprint;
    SFolderMarks marks;
};
// tuneDeck: a folder of the SET folder set, looked up below it.
STuneDeckMarks ReadTuneDeckMarks(ISetFolderIO& io, const CHeldFolder& set,
                                 const wxString& tuneDeck);
// Whether opening offers the whole build copy (its marks and fingerprint)
// beside that TuneDeck: only a build newer than the TuneDeck in use. Beside
// a TuneDeck a save numbered (its marks, or the SET's record of it), a
// build of a higher save number, never a copy of the TuneDeck (its marks
// equal the TuneDeck's own) nor the TuneDeck's own predecessor; at the
// highest number, where numbers tie, a build made to replace exactly that
// TuneDeck. Beside a TuneDeck no save numbered, only a build made to
// replace exactly it. Never a folder a restore put aside.
bool OffersBeside(ISetFolderIO& io, const CHeldFolder& set, const wxString& copy,
                  const SFolderMarks& copyMarks, const std::string& copyFingerprint,
                  const STuneDeckMarks& tuneDeck);
// The newest of the editor's whole builds among those copies that opening
// offers beside the SET's TuneDeck folder tuneDeck; empty when there is
// none (file times are not trusted for that). Where unexamined is given,
// each build that opening would offer there by its marks, but that could
// not be told from one a running save writes, is added to it.
wxString FindNewerTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                               std::vector<SUnexaminedCopy>* unexamined = nullptr);

// The highest number of a save that the SET's record of its TuneDeck and
// the marks of the builds beside it (whole or not) hold, in the SET folder
// set held: every save that begins later numbers its build above it and
// above the TuneDeck's own marks. Failed, with the reason, when the SET
// cannot be listed.
TIOResultOf<uint64_t> HighestSaveBeside(ISetFolderIO& io, const CHeldFolder& set);
// The same, the marks of the SET's TuneDeck folder included, in the SET
// folder set held open: a whole build of a higher number was begun after
// this was taken, whatever any clock says. Failed, with the reason, when
// the SET cannot be listed or the TuneDeck's marks cannot be read.
TIOResultOf<uint64_t> HighestSaveNumber(ISetFolderIO& io, const CHeldFolder& set);
// A whole build that a save into the SET would pass over, begun after a
// window took the highest save number there: opening offers it beside the
// TuneDeck in use, and a save installs a TuneDeck of a higher number, after
// which opening offers it no more. copy: where it is (empty: there is
// none); marks: its marks; situation: the SET as a question about it
// describes it (the copy, its identity and its marks), which an answer
// holds for.
struct SBuildSince {
    wxString copy;
    SFolderMarks marks;
    std::string situation;
};
// The newest whole build that opening offers beside the TuneDeck folder
// tuneDeck of the SET folder set held open (FindNewerTuneDeckCopy; with
// tuneDeck empty, in a SET without one, FindTuneDeckCopy), when
// the number of its save is above known; none otherwise. A build whose run
// cannot be told is left to the save, which names it.
SBuildSince FindBuildSince(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                           uint64_t known);

// What opening has to say about the copies in a SET whose TuneDeck folder
// was examined (found, without a failure): nothing; the offer of a copy
// (in a SET without a TuneDeck folder, the newest complete copy, the
// others named; beside a TuneDeck, a whole build that came after the save
// that wrote it); or the message of whole builds that could not be
// examined, so that none is restored (also after the user agreed to
// restore one). A TuneDeck folder that holds nothing at all, beside a whole
// build or a "TuneDeck.bak*" copy, counts as none: it is the folder a save
// or a restore made to rename its folder onto, where the file system cannot
// rename without replacing, and was stopped before that rename. The paths
// it holds are below set.Path() (where the steps look them up below the
// folder held); the text names them where the SET is as it is made.
struct STuneDeckOffer {
    enum class EKind { None, Offer, Unexamined };
    EKind kind = EKind::None;
    wxString tuneDeck;  // the SET's TuneDeck folder; empty when it has none
    // The empty TuneDeck folder that counts as none: the restore removes it
    // (only while it is empty) before the copy takes its name.
    wxString emptyTuneDeck;
    wxString copy;  // the copy offered
    // Beside a TuneDeck: where the question says the TuneDeck in use goes.
    wxString aside;
    wxString text;  // the question, or the message
    // What the SET holds as the question describes it: a restore goes on
    // only while it is so.
    std::string situation;
    // The copy, and the TuneDeck folder (in use, or the empty one), held
    // open from the question on; all the question says of them was
    // examined through what is held, and the restore moves or removes each
    // only while its name still holds it.
    CDescriptor heldCopy;
    CDescriptor heldTuneDeck;
};
STuneDeckOffer FindTuneDeckOffer(ISetFolderIO& io, const CHeldFolder& set,
                                 const STuneDeckFound& found);

// Removes the record of the SET folder set (looked up below the folder
// held) only while, right then, its bytes are exactly text: the record a
// save wrote into a SET that had none, taken out again when that save gives
// up. Done when it is gone or was not there; failed with kNotRecordedError
// when another record, or another program's file, is there (it stays),
// else with the reason.
CIOResult RemoveSetRecordAsWritten(ISetFolderIO& io, const CHeldFolder& set,
                                   const std::string& text);
// A line about the record of the SET folder setFolder: its path, then
// text.
CSetWords SetRecordLine(const wxString& setFolder, const CSetWords& text);
// What the user reads when the record of the SET folder setFolder, full,
// could not name a save's build as in progress.
CSetWords BuildUnheldLine(const wxString& setFolder);
// Records in the record of the SET folder set (never inside the folder,
// which may be the user's and carries no mark) that the folder tuneDeck is
// put aside by a restore, under the name of the folder at name (replacing
// what the record held of it under the name of formerly, when given), so
// that no save takes it for the TuneDeck a copy replaced and every save
// names it until the user moves it; inUse: it is the TuneDeck in use, which
// the record then no longer names as the TuneDeck a save installed (in the
// same write). The folders put aside the record named before, and are gone
// now, leave it. A record that is full drops none: held is then false and
// the folder is not added (AsideUnheldLine says so). The record is read and
// written in the SET folder held open. before: the record as it was, for a
// restore to put back where it fails. tuneDeckHeld, nameHeld: the folders
// tuneDeck and name open where the caller holds them (kNoFolder: looked up
// by their names), looked at through those descriptors alone. Failed, with
// the reason, when a record cannot be read or written.
CIOResult RecordPutAside(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                         const wxString& name, const wxString& formerly, bool inUse,
                         CSetRecord& before, bool& held, int tuneDeckHeld = kNoFolder,
                         int nameHeld = kNoFolder);
// What the user reads of a folder put aside that the record of the SET
// folder setFolder cannot hold, for it is full.
CSetWords AsideUnheldLine(const wxString& setFolder, const wxString& unheld);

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
// without a TuneDeck folder, after the empty folder that counts as none is
// removed while it is empty). Beside one, the record of the SET folder
// first says that the TuneDeck in use is put aside (and no longer that it
// is the TuneDeck a save installed); then the swap, in one step where the
// file system can, after which the TuneDeck in use takes a free
// "TuneDeck.old*" name. Where the record of folders put aside is full, the
// TuneDeck in use takes that name first, then the copy its place: it is
// never under a name a save may remove. The caller holds the lock of the
// SET, and has found the SET as the user agreed to it; set: the SET folder
// that lock holds open (CSetLock::Set), so that every look and every rename
// stays in the SET it checked, and the message names it where it is.
[[nodiscard]] SRestoreOutcome RestoreTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set,
                                                  const STuneDeckOffer& offer);
