// What the editor's earlier saves left in a ".SET" folder, and what a save
// that succeeded does with each: the one routine by which every removal
// goes (the TuneDeck a save replaced, superseded TuneDecks, removals begun,
// unfinished builds, folders made for a build), the survey of the TuneDecks
// earlier saves replaced, and the one place that decides, folder by
// folder, from facts gathered first, what goes, what is kept and named, and
// what is left alone.
//
// A removal proves as it goes: it walks the folder through descriptors
// opened in the SET folder the save holds (never through a link, never into
// a mount point), unlinks a file only when, right then, it is the file
// recorded in the snapshot of what was compared (or, for a folder no save
// compared, recorded as its removal began), and removes a folder only once
// it is empty. Whatever else it meets stays, and so does the folder that
// holds it, named. The snapshot goes into the folder's removal mark first,
// so that a later save goes on over exactly that.
//
// A folder goes only when nothing is lost with it: a removal the editor
// began and was cut short; a TuneDeck a save replaced, exactly as it was,
// proven the editor's own; an unfinished build proven the editor's own
// that no save builds any more (its lock tells), holding nothing but what
// its save recorded making there, each file as it made it; and, whoever
// made it, a folder with the editor's marks (or one made for a build) that
// holds no file but marks. Equal bytes are no
// proof: where nothing proves a folder the editor's own (a medium that
// numbers its folders anew or a network share, a disk without birth times
// or generations) or whether its save still runs (locks refused), it is
// kept and named in the save's result. A folder without the editor's
// marks, a copy of a marked one (where the medium tells), and a build
// whose save holds its lock are kept; a whole build an interrupted save left
// is kept too (the save installs a TuneDeck of a higher number, so opening
// offers it no more); and the TuneDeck that was in use when a copy was
// restored in its place (the SET's record of folders put aside names it, or
// its name "TuneDeck.old*") is never removed. Every folder under a name of
// the editor's folders that stays is named by every save, by its name in the
// SET folder the save holds, until the user moves it. So is a temporary of
// a record the editor keeps in the SET folder that its bytes do not prove
// one (one they prove goes).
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

// Another folder that a removal found under the name of the folder it
// removed (put there while it ran) and that the rename meant for that
// folder moved: where it is now (back under its name, or where the rename
// put it), and the reason it could not be put back (0: it was).
struct SFolderMovedInstead {
    wxString path;
    int reason = 0;
};

// How a removal ended: the folder is gone; something in it is not what
// was recorded (it was added or changed since), so that and the folder
// holding it stay; or a step failed (with the system's reason of the first
// that did).
enum class ERemoval { Removed, Changed, Moved, Failed };
// Removes the folder held open at held (opened when it was checked, under
// the name folder), proving as it goes (see above), over the entries of
// removal: only while folder is, right then, that folder (else Moved:
// nothing is written or removed, and keptIn says where the folder held is
// now, empty when the system does not tell). With write, removal is first written into it as its
// removal mark (a cut mark a killed save left goes first) and forced to the
// disk; where that mark cannot be written, the done mark goes first, so
// that a removal cut short never leaves what looks like a whole build.
// Without write, the folder carries that mark already, or holds nothing
// that needs one. Emptied but for its removal mark, it takes a
// "TuneDeck.tmp*" name of its own before the mark goes. set: the SET folder
// that holds folder, held open, where folder is renamed and removed.
//
// Every act goes on the folder held open: its mark is created in it, its
// rename is checked (before and after) to move it and no other folder (a
// folder the rename moved instead goes back, another when given says
// where it is), and its rmdir goes in the folder that holds it only while
// its name is, right then, the folder walked. The mode of a folder changes
// only where removal names it one a save made (editorsFolders): one that
// refuses to let go of an entry just proven the one recorded, for want of
// its owner's write bit, is given that bit on the descriptor the walk
// holds, and the entry goes; any other folder that cannot be emptied stays
// as it is. keptIn (when given): where the folder is when it stays
// (where the folder held is by then). staying (when given): when it stays,
// the names at its top that stay (its removal mark aside) where the rest
// of what it held is gone, else nothing.
TIOResultOf<ERemoval> RemoveRecordedFolder(ISetFolderIO& io, const CHeldFolder& set,
                                           const wxString& folder, int held,
                                           const SRemovalMark& removal, bool write,
                                           wxString* keptIn = nullptr,
                                           SFolderMovedInstead* another = nullptr,
                                           std::vector<wxString>* staying = nullptr);

// The entry of the mark name of the folder open at folder, when it is a
// regular file (not through a link) of at most limit bytes that isMark
// takes for the mark: as read, with the digest of its bytes, so that a
// removal proves it is still that file. Failed with ENOENT when there is
// none, kNotRecordedError when it is another file, else the reason.
CIOResult MarkEntry(ISetFolderIO& io, int folder, const std::string& name, size_t limit,
                    const std::function<bool(const std::string& bytes)>& isMark,
                    STuneDeckEntry& entry);
// Removes the mark name of the folder open at folder only when, right
// then, it is a regular file (not through a link) of at most limit bytes
// that isMark takes for the mark: its entry, with the digest of the bytes
// read, is proven again just before it is unlinked
// (ISetFolderIO::RemoveRecordedFile). Done when it is gone or was not
// there; failed with kNotRecordedError when it is another file (it stays),
// else with the reason.
CIOResult RemoveMark(ISetFolderIO& io, int folder, const std::string& name, size_t limit,
                     const std::function<bool(const std::string& bytes)>& isMark);
// Whether bytes are whole, or what a write of whole cut short leaves: the
// mark a save wrote, or began to (an isMark of MarkEntry and RemoveMark).
std::function<bool(const std::string&)> WrittenOrBegun(const std::string& whole);

// Records what the folder at folder holds, as a removal that takes it as
// it is now (a save's own build) records it: through descriptors (set as
// for RemoveRecordedFolder), each file with its change time and inode where
// the medium keeps them, else its digest. Failed, with the reason, when
// anything cannot be examined (entries then empty).
CIOResult RecordRemoved(ISetFolderIO& io, const CHeldFolder& set, const wxString& folder,
                        std::vector<STuneDeckEntry>& entries);

// The folders (by their names relative to it, "" for itself) of a folder a
// save made, of those entries its record names: what a removal of it may
// open to the editor again (SRemovalMark::editorsFolders).
std::set<std::string> FoldersMade(const std::vector<STuneDeckEntry>& entries);

// What a save does with one folder of its SET.
enum class ELeftoverAction {
    Leave,             // not a leftover, or not one to touch (see above)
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
    // A name the SET's record says a build in progress claimed for a
    // rename: an empty folder under it is one a save made to rename onto.
    bool claimedName = false;
    EEntryKind kind = EEntryKind::Missing;
    int unexamined = 0;  // errno of an examination that failed, else 0
    EMarkFile removal = EMarkFile::Absent;
    EFolderOwnership removalOwnership = EFolderOwnership::Disproven;
    bool removalRecorded = false;  // its removal mark records the entries
    bool cutRemoval = false;       // a removal mark cut short as it was written
    ESaveMarks marks = ESaveMarks::None;
    EFolderOwnership ownership = EFolderOwnership::Disproven;
    // A mark it carries (its build marks or its removal mark) names another
    // folder by an identity the medium keeps: a copy of a folder of the
    // editor's, whatever else it holds.
    bool markedElsewhere = false;
    // Put aside: the TuneDeck in use when a copy was restored in its place
    // (the user's to move), as the record of the SET names it, or marked so
    // by an earlier version.
    EMarkFile kept = EMarkFile::Absent;
    bool superseded = false;  // a TuneDeck a later save replaced, proven so
    bool earlier = false;     // the same, where nothing proves it
    EBuildRunning running = EBuildRunning::Stopped;
    int runUnexamined = 0;   // errno when running is Unknown
    bool onlyMarks = false;  // no file but marks (and empty folders)
    // Its record of what its save made there is whole and of this folder.
    bool writesRecorded = false;
    bool onlyWhatASaveWrites = false;  // marks, and what that record names
    int writesUnexamined = 0;          // errno when the record could not be read
    // With the record whole, one file alone is not as the record names it,
    // and it is the file its save was writing last (the record does not
    // name it, or names it last): what a save killed as it wrote that file
    // leaves, whichever of the file and its line came first.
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
// The line a save says of a folder at path kept for that reason; file:
// for CutWhileWriting, the file its record does not name (relative to it).
CSetWords KeptLine(const wxString& path, EKeptBecause because, const wxString& file = wxString());
// What a folder a save removes as a leftover is, as it was judged (action),
// for the words that say it stays: a TuneDeck a later save replaced, an
// unfinished build, an empty folder or one of marks alone. None of them is
// said to be an interrupted save's: a replaced TuneDeck whose swap the disk
// did not confirm, or an empty folder another program put, is none.
wxString LeftoverWords(ELeftoverAction action);

struct SLeftoverJudgement {
    ELeftoverAction action = ELeftoverAction::Leave;
    CSetWords line;  // KeepAndName: what is said
    int reason = 0;  // KeepAndName: the system's reason, or 0
    SFolderIdentity identity;
    // What the removal may take: recorded as the facts were gathered.
    SRemovalMark removal;
    // A folder a restore put aside that carries the mark an earlier
    // version wrote into it: that mark as it was found (the SET's record
    // names the folder from then on, and the mark goes while it is that
    // file).
    bool keptMark = false;
    STuneDeckEntry keptMarkEntry;
    // The folder, opened once as its facts were gathered (through it): what
    // its removal acts on. Null where no fact of what it holds was needed.
    std::shared_ptr<const CDescriptor> folder;
};

// The leftovers of one save, cleared once its swap is done.
class CLeftovers {
public:
    // leftBehind: the save's lines of what it left behind. lock: the lock
    // of the SET the save holds, in whose folder every step acts.
    CLeftovers(ISetFolderIO& io, const wxString& set, std::vector<CSetWords>& leftBehind,
               const CSetLock& lock);
    // Once, before the TuneDeck the save replaced (old, empty for none) goes:
    // finds the TuneDecks earlier saves replaced but did not remove (their
    // chain of "replaces", also through removals begun), names every other
    // whole build an interrupted save left (not one a save still writes, or
    // whose run cannot be examined), which opening offers no more once this
    // save is in place, and names the folders restores put aside, which are
    // judged no further (NameFoldersPutAside). oldMarks: the fingerprint of old and
    // its marks as the save found them while old was the TuneDeck (the
    // record beside it speaks for it there). Those proven the editor's own
    // are removed then, the oldest first, the TuneDeck (tuneDeck) in place.
    void Survey(const wxString& old, const STuneDeckMarks& oldMarks, const wxString& tuneDeck);
    // How the folder at path (named name) is dealt with, the TuneDeck
    // (tuneDeck) in place: its facts gathered, judged, and the line said.
    SLeftoverJudgement Judge(const wxString& path, const wxString& name, const wxString& tuneDeck);
    // Surveys (when not done yet), then deals with every folder of the SET
    // but old and tuneDeck as Judge says.
    void Clear(const wxString& old, const STuneDeckMarks& oldMarks, const wxString& tuneDeck);
    // Names, and removes or writes nothing, every folder of the SET under a
    // name of the editor's folders but those in said (named elsewhere) and
    // the TuneDeck (tuneDeck): what stays beside the TuneDeck after a save
    // that could not put its build in place. Each is named by the line a
    // save that succeeds names it by; one that save would remove, as
    // staying until a save puts its TuneDeck in place.
    void NameWhatStays(const std::vector<wxString>& said, const wxString& tuneDeck);
    // Counts the folder at path dealt with: the save named it itself, and
    // no line of the leftovers names it again.
    void Said(const wxString& path) { carried.push_back(path); }
    // Does with the folder at path what judgement says.
    void Carry(const wxString& path, const SLeftoverJudgement& judgement);
    // RemoveRecordedFolder (removal written first when write), with the
    // line of where the folder is then (line, of that path) and the reason
    // in leftBehind when it stays for a failure, and the line of a folder
    // changed while it was removed, also of where it is, when it stays for
    // that; what line names is what changed says (the TuneDeck a save
    // replaced, a folder an interrupted save left). A folder that stays is
    // not judged again in this save under the name it has then.
    // held: the folder, opened when it was checked.
    [[nodiscard]] bool Remove(const wxString& folder, int held, const SRemovalMark& removal,
                              bool write,
                              const std::function<CSetWords(const wxString& where)>& line,
                              const wxString& changed);

private:
    // Names each folder a restore put aside (the SET's record holds it, or
    // it has the name "TuneDeck.old*" a restore gives), but old and the
    // TuneDeck, and counts it dealt with: no save removes or writes into it.
    void NameFoldersPutAside(const wxString& old, const wxString& tuneDeck);
    // Moves the mark an earlier version wrote into folder, a TuneDeck a
    // restore put aside, into the SET's record of folders put aside: the
    // record names the folder, then the mark goes while it is, right then,
    // the file found (mark), in the folder as it was judged (held open at
    // judged). A step that fails leaves the mark, which still names the
    // folder.
    void MoveKeptMark(const wxString& folder, int judged, const STuneDeckEntry& mark);
    // A temporary of a record of the SET folder (named name there) that a
    // save killed as it wrote the record left: removed while its bytes are
    // that record's, else named.
    void ClearRecordTemporary(const wxString& name);
    // The names in the SET folder the save holds; false, said in
    // leftBehind, when it cannot be listed.
    bool ListSet(std::vector<wxString>& names);
    // The line of a folder that was moved away while it was removed (keptIn:
    // where it is, empty when not known), folder its name.
    CSetWords MovedLine(const wxString& changed, const wxString& keptIn,
                        const wxString& folder) const;
    // The SET folder the save's lock holds open (borrowed from the lock),
    // shown by set.
    CHeldFolder Held() const;
    ISetFolderIO& io;
    const wxString& set;
    std::vector<CSetWords>& leftBehind;
    const CSetLock& setLock;
    bool surveyed = false;
    // TuneDecks earlier saves replaced: proven the editor's own (removed,
    // over what the survey recorded of each), and those nothing proves so
    // (kept and named).
    std::vector<std::pair<wxString, SRemovalMark>> superseded;
    std::vector<wxString> earlier;
    // The folders dealt with already.
    std::vector<wxString> carried;
};
