// The complete copies of a TuneDeck that interrupted saves left in a ".SET"
// folder, as opening finds and offers them, and their restore.
#pragma once

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/FolderMembers.h"
#include "app/setfolder/SetFolderIO.h"
#include "platform/Descriptor.h"

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// A whole build not told from one a running save still writes (the look at
// its mark's lock failed), with the system's reason.
struct SUnexaminedCopy {
    wxString path;
    int error = 0;
};
// The complete copies of a TuneDeck in the SET held open ("TuneDeck.bak*"
// and "TuneDeck.new*" folders holding a TuneDeck opening can read, and the
// "TuneDeck.old*" folders restores put aside), examined below it by name
// (paths below set.Path()), newest first: the editor's whole builds by save
// number, highest first, and at one number (numbers stop at the highest a
// mark holds) a build before the one it was made to replace; then folders
// without marks by the latest change of their entries and lists files (at
// one time a "TuneDeck.new*" first). An unfinished build, or a folder whose
// removal was begun, is no copy. Empty when none or the SET cannot be
// listed. Unexamined builds go into unexamined, when given, not unsaid.
std::vector<wxString> FindTuneDeckCopies(ISetFolderIO& io, const CHeldFolder& set,
                                         std::vector<SUnexaminedCopy>* unexamined = nullptr);
// The newest of them, empty when there is none.
wxString FindTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set);

// A TuneDeck as a whole build is compared with: its fingerprint and marks.
struct STuneDeckMarks {
    std::string fingerprint;
    SFolderMarks marks;
};
// tuneDeck: a folder of the SET held, looked up below it.
STuneDeckMarks ReadTuneDeckMarks(ISetFolderIO& io, const CHeldFolder& set,
                                 const wxString& tuneDeck);
// Whether opening offers the whole build copy beside that TuneDeck: only
// one newer than the TuneDeck in use. Beside a TuneDeck a save numbered, a
// build of a higher number, never a copy of the TuneDeck (equal marks) nor
// its predecessor; where numbers tie (at the highest), or beside a TuneDeck
// no save numbered, a build made to replace exactly it. Never a folder a
// restore put aside.
bool OffersBeside(ISetFolderIO& io, const CHeldFolder& set, const wxString& copy,
                  const SFolderMarks& copyMarks, const std::string& copyFingerprint,
                  const STuneDeckMarks& tuneDeck);
// The newest whole build opening offers beside the TuneDeck folder
// tuneDeck; empty when none (file times are not trusted for that). Builds
// it would offer by their marks but not told from one a running save
// writes go into unexamined, when given.
wxString FindNewerTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                               std::vector<SUnexaminedCopy>* unexamined = nullptr);

// The highest save number the SET's record of its TuneDeck and the marks
// of the builds beside it (whole or not) hold: every later save numbers its
// build above it and above the TuneDeck's own marks. Failed, with the
// reason, when the SET cannot be listed.
TIOResultOf<uint64_t> HighestSaveBeside(ISetFolderIO& io, const CHeldFolder& set);
// The same with the TuneDeck's marks: a whole build of a higher number was
// begun after this was taken, whatever any clock says. Failed also when
// the TuneDeck's marks cannot be read.
TIOResultOf<uint64_t> HighestSaveNumber(ISetFolderIO& io, const CHeldFolder& set);
// A whole build, begun after a window took the highest save number, that a
// save into the SET would pass over: opening offers it beside the TuneDeck
// in use until a save installs a higher number. copy: where (empty: none);
// situation: the SET as a question about it describes it (copy, identity,
// marks), which an answer holds for.
struct SBuildSince {
    wxString copy;
    SFolderMarks marks;
    std::string situation;
};
// The newest whole build opening offers beside tuneDeck (without one,
// FindTuneDeckCopy), when its save number is above known; else none. A
// build whose run cannot be told is left to the save, which names it.
SBuildSince FindBuildSince(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                           uint64_t known);

// What opening says of the copies in a SET whose TuneDeck folder was
// examined without failure: nothing; the offer of a copy (without a
// TuneDeck, the newest complete copy, the others named; beside one, a whole
// build that came after the save that wrote it); or the message of whole
// builds not examined, so that none is restored (even once agreed). An
// empty TuneDeck folder beside a whole build or a "TuneDeck.bak*" copy
// counts as none: a save or restore, where the file system cannot rename
// without replacing, made it to rename onto and stopped first. Paths are
// below set.Path(); the text names them where the SET is as it is made.
struct STuneDeckOffer {
    enum class EKind { None, Offer, Unexamined };
    EKind kind = EKind::None;
    wxString tuneDeck;  // the SET's TuneDeck folder; empty when it has none
    // The empty one that counts as none: the restore removes it (only while
    // empty) before the copy takes its name.
    wxString emptyTuneDeck;
    wxString copy;   // the copy offered
    wxString aside;  // beside a TuneDeck: where the question says it goes
    wxString text;   // the question, or the message
    // The SET as the question describes it: a restore goes on only while so.
    std::string situation;
    // The copy and the TuneDeck folder (in use, or empty), held open from
    // the question on: what it says was examined through them, and the
    // restore moves or removes each only while its name still holds it.
    CDescriptor heldCopy;
    CDescriptor heldTuneDeck;
};
STuneDeckOffer FindTuneDeckOffer(ISetFolderIO& io, const CHeldFolder& set,
                                 const STuneDeckFound& found);

// Removes the SET's record only while, right then, its bytes are exactly
// text: the record a save wrote into a SET that had none, taken out when
// that save gives up. Done when gone or absent; failed with
// kNotRecordedError when another record or file is there (it stays), else
// with the reason.
CIOResult RemoveSetRecordAsWritten(ISetFolderIO& io, const CHeldFolder& set,
                                   const std::string& text);
// "The record of the SET folder '<setFolder>' " and text.
CSetWords SetRecordLine(const wxString& setFolder, const CSetWords& text);
// The record, full, could not name a save's build as in progress.
CSetWords BuildUnheldLine(const wxString& setFolder);
// Records in the SET's record (never inside the folder, which may be the
// user's and carries no mark) that a restore put the folder tuneDeck aside,
// under the name of the folder at name (replacing its entry under formerly,
// when given): no save takes it for the TuneDeck a copy replaced, and every
// save names it until the user moves it. inUse: it is the TuneDeck in use,
// which the record (in the same write) no longer names as installed by a
// save. Folders put aside and gone now leave the record; a full one drops
// none: held is false and the folder not added (AsideUnheldLine). before:
// the record as it was, for a failed restore to put back. tuneDeckHeld,
// nameHeld: those folders where the caller holds them open (kNoFolder:
// looked up by name), looked at through those descriptors alone. Failed,
// with the reason, when a record cannot be read or written.
CIOResult RecordPutAside(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                         const wxString& name, const wxString& formerly, bool inUse,
                         CSetRecord& before, bool& held, int tuneDeckHeld = kNoFolder,
                         int nameHeld = kNoFolder);
// A folder put aside that the SET's record, full, cannot hold.
CSetWords AsideUnheldLine(const wxString& setFolder, const wxString& unheld);

// The copy is the TuneDeck (message says where the one in use before is
// kept), or nothing was restored and message says why, with the system's
// reason (and where both folders stay, when neither took the TuneDeck's
// name).
enum class ERestored { Restored, Failed };
struct SRestoreOutcome {
    ERestored outcome = ERestored::Restored;
    wxString message;
};
// Puts the offered copy in the TuneDeck's place: without a TuneDeck folder
// a rename (after the empty one that counts as none is removed while
// empty). Beside one, the SET's record first says the TuneDeck in use is
// put aside (no longer installed by a save); then the swap, in one step
// where the file system can, after which it takes a free "TuneDeck.old*"
// name. Where the record is full, it takes that name first, then the copy
// its place: never under a name a save may remove. The caller holds the
// SET's lock and found the SET as the user agreed; set: the SET folder the
// lock holds open (CSetLock::Set), so that every look and rename stays in
// the SET checked, and the message names it where it is.
[[nodiscard]] SRestoreOutcome RestoreTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set,
                                                  const STuneDeckOffer& offer);
