// What earlier saves left in a ".SET" folder, and what a save that
// succeeded does with each (docs/SAVING.md tells it medium by medium): the
// one removal every folder goes through, the survey of the TuneDecks
// earlier saves replaced, and the one judgement that decides, from facts
// gathered first, what goes, what is kept and named, and what is left. A
// removal proves as it goes (see RemoveRecordedFolder); a folder goes only
// when nothing is lost with it (Judge), and every folder under a name of
// the editor's folders that stays is named by every save until the user
// moves it.
#pragma once

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/SetLock.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSnapshot.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

// Another folder, put under the name of one being removed, that its rename
// moved: where it is now, and why it could not be put back (0: it was).
struct SFolderMovedInstead {
    wxString path;
    int reason = 0;
};

// How a removal ended: gone; something in it not as recorded stays, with
// the folder; the folder was moved away; a step failed (the first reason).
enum class ERemoval { Removed, Changed, Moved, Failed };
// Removes the folder held open at held (opened when it was checked, under
// the name folder in set, the SET folder held where its renames and rmdir
// go), proving as it goes over removal's entries (a file only while it is,
// right then, the one recorded), only while folder is, right then, that
// folder (else Moved, nothing done). With write, removal is first written
// into it as its removal mark and forced to the disk (where that fails the
// done mark goes first). Emptied but for its mark, it takes a
// "TuneDeck.tmp*" name before the mark goes. Only a folder named in
// removal.editorsFolders is given its owner's write bit to let go of a
// proven entry, once its removal mark records it; it, and one that
// removal.opened names, gets its mode back where it stays. keptIn: where
// the folder is when it stays; another: a folder its checked rename moved
// instead; staying: the names at its top that stay (its removal mark
// aside) where the rest of it went.
TIOResultOf<ERemoval> RemoveRecordedFolder(ISetFolderIO& io, const CHeldFolder& set,
                                           const wxString& folder, int held,
                                           const SRemovalMark& removal, bool write,
                                           wxString* keptIn = nullptr,
                                           SFolderMovedInstead* another = nullptr,
                                           std::vector<wxString>* staying = nullptr);

// The entry of the mark name of the folder open at folder, when it is a
// regular file (not a link) of at most limit bytes that isMark takes for the
// mark, with the digest of the bytes read for a removal to prove. Failed with
// ENOENT when there is none, kNotRecordedError when it is another file.
CIOResult MarkEntry(ISetFolderIO& io, int folder, const std::string& name, size_t limit,
                    const std::function<bool(const std::string& bytes)>& isMark,
                    STuneDeckEntry& entry);
// Removes that mark (MarkEntry), proven again right before its unlink. Done
// when it is gone or was not there; kNotRecordedError when it is another
// file (it stays); else the reason.
CIOResult RemoveMark(ISetFolderIO& io, int folder, const std::string& name, size_t limit,
                     const std::function<bool(const std::string& bytes)>& isMark);
// Whether bytes are whole, or what a write of whole cut short leaves.
std::function<bool(const std::string&)> WrittenOrBegun(const std::string& whole);

// Records what the folder at folder holds as a removal of a save's own
// build takes it. Failed when anything cannot be examined (entries empty).
CIOResult RecordRemoved(ISetFolderIO& io, const CHeldFolder& set, const wxString& folder,
                        std::vector<STuneDeckEntry>& entries);

// The folders of entries ("" for the folder itself) of a folder a save
// made: what its removal may open to the editor (editorsFolders).
std::set<std::string> FoldersMade(const std::vector<STuneDeckEntry>& entries);

// What a save does with one folder of its SET.
enum class ELeftoverAction {
    Leave,             // not a leftover, or not one to touch
    KeepAndName,       // kept, with a line in the save's result
    ResumeRemoval,     // a removal of the editor's own cut short
    RemoveTemporary,   // a folder of a save's that holds no file but marks
    RemoveSuperseded,  // a TuneDeck a save replaced, exactly as it was
    RemoveUnfinished,  // an unfinished build of the editor's own
};
// Why a folder is kept and named.
enum class EKeptBecause {
    Unexamined,          // it, or its marks, could not be examined
    RunUnexamined,       // whether its save still runs could not be examined
    Filled,              // it holds files a save did not put there
    WritesUnrecorded,    // a build whose save left no record of what it wrote
    RemovalUnrecorded,   // a removal an earlier version began recorded nothing
    SupersededUnproven,  // a replaced TuneDeck nothing proves the editor's own
    BuildingUntold,      // the editor's own build whose save no lock tells
    RemovalUnproven,     // a removal cut short that nothing proves the editor's
    UnfinishedUntold,    // an unfinished build, no lock, nothing proves it
    UnfinishedUnproven,  // an unfinished build nothing proves the editor's
    RestoredAside,       // the TuneDeck in use when a copy was restored
    AsideName,           // under a restore's name, though none is shown putting it there
    WithoutMarks,        // a folder under a leftover's name without the editor's marks
    CopyOfAnother,       // its marks name another folder: a copy
    Building,            // a build whose save still runs (its lock tells)
    Whole,               // a whole build an interrupted save left
    CutWhileWriting,     // a build that holds one file its save's record does not name
};

// The facts a save gathers about one folder of its SET before it decides.
struct SLeftoverFacts {
    bool leftoverName = false;   // named like a folder a save leaves
    bool temporaryName = false;  // "TuneDeck.tmp*"
    // A name a build in progress claimed for a rename (the SET's record
    // says): an empty folder under it is one a save made to rename onto.
    bool claimedName = false;
    EEntryKind kind = EEntryKind::Missing;
    int unexamined = 0;  // errno of an examination that failed, else 0
    EMarkFile removal = EMarkFile::Absent;
    EFolderOwnership removalOwnership = EFolderOwnership::Disproven;
    bool removalRecorded = false;  // its removal mark records the entries
    bool cutRemoval = false;       // a removal mark cut short as it was written
    ESaveMarks marks = ESaveMarks::None;
    EFolderOwnership ownership = EFolderOwnership::Disproven;
    // A mark it carries names another folder by an identity the medium
    // keeps: a copy of a folder of the editor's, whatever else it holds.
    bool markedElsewhere = false;
    // Put aside by a restore (the SET's record names it, or an earlier
    // version's mark): the user's to move.
    EMarkFile kept = EMarkFile::Absent;
    bool superseded = false;  // a TuneDeck a later save replaced, proven so
    bool earlier = false;     // the same, where nothing proves it
    EBuildRunning running = EBuildRunning::Stopped;
    int runUnexamined = 0;             // errno when running is Unknown
    bool onlyMarks = false;            // no file but marks (and empty folders)
    bool writesRecorded = false;       // its save's record of what it made, whole and of it
    bool onlyWhatASaveWrites = false;  // marks, and what that record names
    int writesUnexamined = 0;          // errno when the record could not be read
    // With the record whole, one file alone is not as it names it, and its
    // save was writing it last (not named, or named last): what a save
    // killed as it wrote that file leaves, whichever came first.
    bool cutWhileWriting = false;
};
// What the facts decide; for KeepAndName, why, and the system's reason.
struct SLeftoverDecision {
    ELeftoverAction action = ELeftoverAction::Leave;
    EKeptBecause because = EKeptBecause::Unexamined;
    int reason = 0;
};
// The leftover decision: a pure function of the facts.
SLeftoverDecision Judge(const SLeftoverFacts& facts);

struct SLeftoverJudgement {
    ELeftoverAction action = ELeftoverAction::Leave;
    CSetWords line;  // KeepAndName: what is said
    int reason = 0;  // KeepAndName: the system's reason, or 0
    SFolderIdentity identity;
    SRemovalMark removal;  // what the removal may take, recorded with the facts
    // A folder a restore put aside carrying the mark an earlier version
    // wrote: that mark as found (it goes, while it is that file, once the
    // SET's record names the folder).
    bool keptMark = false;
    STuneDeckEntry keptMarkEntry;
    // The folder, opened once as its facts were gathered: what its removal
    // acts on. Null where no fact of what it holds was needed.
    std::shared_ptr<const CDescriptor> folder;
};

// The leftovers of one save, cleared once its swap is done.
class CLeftovers {
public:
    // leftBehind: the save's lines of what it left behind. lock: the lock
    // of the SET the save holds, in whose folder every step acts.
    CLeftovers(ISetFolderIO& io, const wxString& set, std::vector<CSetWords>& leftBehind,
               const CSetLock& lock);
    // Once, before the TuneDeck the save replaced (old, empty for none;
    // oldMarks: its fingerprint and marks as the save found them) goes:
    // follows the chain of "replaces" (also through removals begun) to the
    // TuneDecks earlier saves replaced but did not remove, and removes those
    // proven the editor's own, the oldest first; names every other whole
    // build an interrupted save left (not one a save still writes, or whose
    // run cannot be examined), and the folders restores put aside.
    void Survey(const wxString& old, const STuneDeckMarks& oldMarks, const wxString& tuneDeck);
    // How the folder at path (named name) is dealt with, and the line said.
    SLeftoverJudgement Judge(const wxString& path, const wxString& name, const wxString& tuneDeck);
    // Surveys, then deals with every folder but old and tuneDeck as judged.
    void Clear(const wxString& old, const STuneDeckMarks& oldMarks, const wxString& tuneDeck);
    // After a save that could not put its build in place: names, removing
    // or writing nothing, every folder under a name of the editor's folders
    // but those in said and tuneDeck, by the line a save that succeeds
    // names it by; one that save would remove, as staying until then.
    void NameWhatStays(const std::vector<wxString>& said, const wxString& tuneDeck);
    // The save named the folder at path itself: no leftover line names it.
    void Said(const wxString& path) { carried.push_back(path); }
    // Does with the folder at path what judgement says.
    void Carry(const wxString& path, const SLeftoverJudgement& judgement);
    // RemoveRecordedFolder of folder (held: opened when it was checked),
    // saying where it is when it stays: for a failure, line(where) with the
    // reason; changed (what the folder is: the TuneDeck a save replaced...)
    // when it was changed or moved while removed. A folder that stays is
    // not judged again in this save under the name it has then.
    [[nodiscard]] bool Remove(const wxString& folder, int held, const SRemovalMark& removal,
                              bool write,
                              const std::function<CSetWords(const wxString& where)>& line,
                              const wxString& changed);

private:
    // Names each folder a restore put aside (the SET's record holds it, or
    // it has the name "TuneDeck.old*" while that record is full), but old
    // and tuneDeck, and counts it dealt with: no save removes or writes
    // into it.
    void NameFoldersPutAside(const wxString& old, const wxString& tuneDeck);
    // The names in the SET folder held; false, said, when it cannot be listed.
    bool ListSet(std::vector<wxString>& names);
    // The SET folder the save's lock holds open, shown by set.
    CHeldFolder Held() const;
    ISetFolderIO& io;
    const wxString& set;
    std::vector<CSetWords>& leftBehind;
    const CSetLock& setLock;
    bool surveyed = false;
    // TuneDecks earlier saves replaced: proven the editor's own (removed,
    // over what the survey recorded of each), and those nothing proves so.
    std::vector<std::pair<wxString, SRemovalMark>> superseded;
    std::vector<wxString> earlier;
    std::vector<wxString> carried;  // the folders dealt with already
};
