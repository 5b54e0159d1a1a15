// The folders of the editor's saves in a ".SET" folder and the marks they
// carry, as found on disk: the names of the folders a save builds and
// leaves, the reading of the marks in a folder and of the record of the
// SET (CSetRecord::Read and Write are defined here; SaveMarks.h holds
// their text, MediumIdentity.h the identity of a folder), the fingerprint
// of a TuneDeck, and whether a save still builds a folder.
#pragma once

#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SaveMarks.h"

#include <array>

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

class CHeldFolder;
class ISetFolderIO;

// The TuneDeck folder, and the names of the folders a save builds in
// ("TuneDeck.tmp*", then "TuneDeck.new*") and moves the old TuneDeck aside
// to ("TuneDeck.bak*").
extern const wxChar* const kTuneDeckName;
extern const wxChar* const kBackupName;
extern const wxChar* const kBuildingName;
extern const wxChar* const kTemporaryName;
// The name a restore gives the TuneDeck in use that it puts aside
// ("TuneDeck.old*"): no save removes a folder of that name.
extern const wxChar* const kAsideName;
// The mark files.
extern const wxChar* const kBuildMarkName;
extern const wxChar* const kDoneMarkName;
extern const wxChar* const kRemovalMarkName;
extern const wxChar* const kKeptMarkName;
extern const wxChar* const kOfferedMarkName;
// The record of the SET, a hidden file of the SET folder (SaveMarks.h).
extern const wxChar* const kRecordName;
// The record of the folders restores put aside that earlier versions kept
// in a hidden file of its own in the SET folder: read, and taken out once
// the SET's record holds them.
extern const wxChar* const kAsideRecordName;
// The hidden folder a removal moves a folder's members into before it
// deletes them.
extern const wxChar* const kRemovedName;
// The record of what a save made in its build (SaveMarks.h).
extern const wxChar* const kWrittenMarkName;
// Every name above that a save puts into a folder it builds or removes:
// the mark files and the removal's hidden folder.
extern const std::array<const wxChar*, 7> kMarkNames;

// Whether name is start, in any case, followed by something or nothing.
bool StartsWithIgnoringCase(const wxString& name, const wxString& start);
// Whether name is start, in any case, with digits after it or none.
bool IsNumbered(const wxString& name, const wxChar* start);
// The folders that may hold a complete copy of a TuneDeck: "TuneDeck.bak"
// and "TuneDeck.new", each also with a number after it.
bool IsCopyName(const wxString& name);
// The folders a save of this program leaves only when it was interrupted
// or could not clear them: the copy names and "TuneDeck.tmp*".
bool IsLeftoverName(const wxString& name);
// Whether name is one a restore gives a folder it puts aside:
// "TuneDeck.old", also with a number after it.
bool IsAsideName(const wxString& name);
// Whether name is that of a mark file (or of a removal's hidden folder), in
// any case.
bool IsMarkName(const wxString& name);

// Every reading below looks at a folder held (HeldFolder.h), never through
// a link: one that could not be held answers as a look by its path would
// (a folder not there holds no mark; a file in its place cannot be read).
//
// The bytes of the mark file name in folder (at most limit + 1 of them);
// Unknown with the reason when it cannot be read.
TIOResultOf<EMarkFile> ReadMarkBytes(ISetFolderIO& io, const CHeldFolder& folder,
                                     const wxString& name, std::string& bytes, size_t limit);
// The removal mark of folder: Present (in removing), Absent, NotAMark or
// Unknown (with the reason).
TIOResultOf<EMarkFile> ReadRemovalMark(ISetFolderIO& io, const CHeldFolder& folder,
                                       SRemovalMark& removing);
// Whether folder holds a removal mark that was being written: empty, or the
// start of one cut short.
bool HoldsCutRemovalMark(ISetFolderIO& io, const CHeldFolder& folder);
// The mark earlier versions wrote into a TuneDeck a restore put aside (the
// copy's identity in beside).
TIOResultOf<EMarkFile> ReadKeptMark(ISetFolderIO& io, const CHeldFolder& folder,
                                    SFolderIdentity& beside);

// The folders restores put aside in the SET folder set, as its records
// name them: those of its record, then those of the earlier versions'
// record that it does not hold. Present (in aside) when either record is
// there, NotAMark when what is under the record's name is none and no
// earlier record is there, Absent, or Unknown (with the reason) when
// either cannot be read.
TIOResultOf<EMarkFile> ReadAsideRecord(ISetFolderIO& io, const CHeldFolder& set,
                                       std::vector<SAsideFolder>& aside);
// Whether one folder of that record is folder (of identity, when it could
// be examined): the folder of its identity, where the medium proves it;
// where nothing proves it (a medium that numbers folders anew, no birth
// time and no generation), the folder under its name, while it holds what
// it held (fingerprint: of folder, taken only when asked for and kept for
// the next one; empty when it cannot be recorded).
bool IsFolderAside(ISetFolderIO& io, const SAsideFolder& aside, const CHeldFolder& folder,
                   const SFolderIdentity& identity, std::string& fingerprint);
// Whether the record of the SET set names folder, held in it, as put aside
// by a restore: Present, Absent, or Unknown (with the reason).
TIOResultOf<EMarkFile> RecordedAside(ISetFolderIO& io, const CHeldFolder& set,
                                     const CHeldFolder& folder);
// Whether folder is a TuneDeck a restore put aside: Present when the mark
// of an earlier version in it, or the record of its SET set, says so; else
// Unknown when either cannot be read (with the reason of the first that
// could not); else as ReadKeptMark found the mark (NotAMark, Absent).
TIOResultOf<EMarkFile> ReadPutAside(ISetFolderIO& io, const CHeldFolder& set,
                                    const CHeldFolder& folder);

// The fingerprint (SnapshotFingerprint) of the TuneDeck folder name in the
// folder held in (in itself for an empty name) as recorded now (a link in
// its place as the link it is); "none" where no folder is there; empty
// when it cannot be recorded.
std::string TuneDeckFingerprint(ISetFolderIO& io, const CHeldFolder& in, const wxString& name);

// The TuneDeck in use as the record of the SET folder set names it:
// Present (in record), Absent (also where the record names none), NotAMark
// or Unknown (with the reason).
TIOResultOf<EMarkFile> ReadTuneDeckRecord(ISetFolderIO& io, const CHeldFolder& set,
                                          SSaveMark& record);

// What the marks of a folder say: no mark of the editor (a folder the
// editor did not make), a build that was not finished, a whole build, or
// unknown (error holds the reason) when a mark cannot be read.
enum class ESaveMarks { None, Unfinished, Complete, Unknown };
struct SFolderMarks {
    ESaveMarks state = ESaveMarks::None;
    SSaveMark mark;  // the build mark
    // Whether the build mark was written into this very folder (the folder
    // is the editor's own, not a copy of one), it was not (a copy, or a
    // mark of an earlier version that names no folder where the medium
    // could tell), or nothing on the medium tells (FolderIdentity.h).
    EFolderOwnership ownership = EFolderOwnership::Disproven;
    bool own = false;  // ownership is Proven
    int error = 0;     // the reason, where state is Unknown
    // The folder carries no build mark: the marks are those the SET's
    // record holds of the TuneDeck a save installed (no interrupted save
    // left it, wherever it is now).
    bool recorded = false;
};
// A folder without a build mark has the marks its SET's record holds when
// it is proven the folder the record names; the SET's TuneDeck folder has
// them in any case, owned as their identity tells (another folder there is
// as a copy of a marked one: the SET was copied whole, or the TuneDeck put
// back by hand). No other folder has them: it may be a user's copy. The
// marks and identity of folder are read through its descriptor, never by
// its name again; the record of its SET in set.
[[nodiscard]] SFolderMarks ReadFolderMarks(ISetFolderIO& io, const CHeldFolder& set,
                                           const CHeldFolder& folder);
// Whether folder holds a removal mark, whole or cut short, whoever wrote
// it (or that cannot be told).
bool HoldsRemovalMark(ISetFolderIO& io, const CHeldFolder& folder);
// Whether a save still builds folder: Running while a save holds the lock
// of its build mark; Stopped when this editor takes that lock at once;
// Untold when no lock can tell (the mark says its save could take none, or
// this editor's locks are refused); Unknown (with the reason) when the
// mark cannot be opened or its lock not examined. No clock decides it: a
// file server's clock, or a corrected one, can say anything.
enum class EBuildRunning { Stopped, Running, Untold, Unknown };
TIOResultOf<EBuildRunning> BuildRunning(ISetFolderIO& io, const CHeldFolder& folder);
