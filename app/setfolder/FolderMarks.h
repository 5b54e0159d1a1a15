// The folders of the editor's saves in a ".SET" folder and their marks as
// found on disk: the folders' names, the reading of a folder's marks and
// of the SET's record (CSetRecord::Read and Write; their text is in
// SaveMarks.h), a TuneDeck's fingerprint, whether a save still builds.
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

// The folder names (docs/SAVING.md, "The layout of a SET") and the mark
// names (SaveMarks.h); kRemovedName is the earlier versions' hidden folder
// of a removal.
extern const wxChar* const kTuneDeckName;
extern const wxChar* const kBackupName;
extern const wxChar* const kBuildingName;
extern const wxChar* const kTemporaryName;
extern const wxChar* const kAsideName;
extern const wxChar* const kBuildMarkName;
extern const wxChar* const kDoneMarkName;
extern const wxChar* const kRemovalMarkName;
extern const wxChar* const kKeptMarkName;
extern const wxChar* const kOfferedMarkName;
extern const wxChar* const kRecordName;
extern const wxChar* const kAsideRecordName;
extern const wxChar* const kRemovedName;
extern const wxChar* const kWrittenMarkName;
// Every name above a save puts into a folder it builds or removes.
extern const std::array<const wxChar*, 7> kMarkNames;

// Whether name is start, in any case, followed by anything; by digits.
bool StartsWithIgnoringCase(const wxString& name, const wxString& start);
bool IsNumbered(const wxString& name, const wxChar* start);
// Names, in any case, with a number or none: of a complete copy
// ("TuneDeck.bak*", "TuneDeck.new*"); of what only an interrupted save
// leaves (those and "TuneDeck.tmp*"); of a folder put aside
// ("TuneDeck.old*"); and of kMarkNames.
bool IsCopyName(const wxString& name);
bool IsLeftoverName(const wxString& name);
bool IsAsideName(const wxString& name);
bool IsMarkName(const wxString& name);

// Every reading below looks at a folder held, never through a link (one
// not held answers as a look by its path would). The bytes of the mark file name in folder (at most limit + 1); Unknown
// with the reason when it cannot be read.
TIOResultOf<EMarkFile> ReadMarkBytes(ISetFolderIO& io, const CHeldFolder& folder,
                                     const wxString& name, std::string& bytes, size_t limit);
// The removal mark of folder (Present: in removing).
TIOResultOf<EMarkFile> ReadRemovalMark(ISetFolderIO& io, const CHeldFolder& folder,
                                       SRemovalMark& removing);
// Whether folder holds a removal mark cut short as it was written.
bool HoldsCutRemovalMark(ISetFolderIO& io, const CHeldFolder& folder);
// The earlier versions' mark of a TuneDeck put aside (beside: the copy's).
TIOResultOf<EMarkFile> ReadKeptMark(ISetFolderIO& io, const CHeldFolder& folder,
                                    SFolderIdentity& beside);

// The folders put aside in set: those of its record, then those of the
// earlier versions' record it lacks. Present when either record is there,
// NotAMark when the record is none and no earlier one is there, Absent, or
// Unknown (with the reason) when either cannot be read.
TIOResultOf<EMarkFile> ReadAsideRecord(ISetFolderIO& io, const CHeldFolder& set,
                                       std::vector<SAsideFolder>& aside);
// Whether aside is folder (of identity): by identity where the medium
// proves it, else the folder under its name while it holds what it held
// (fingerprint: of folder, taken once when first needed).
bool IsFolderAside(ISetFolderIO& io, const SAsideFolder& aside, const CHeldFolder& folder,
                   const SFolderIdentity& identity, std::string& fingerprint);
// Whether set's records name folder as put aside: Present, Absent, Unknown.
TIOResultOf<EMarkFile> RecordedAside(ISetFolderIO& io, const CHeldFolder& set,
                                     const CHeldFolder& folder);
// Whether folder was put aside: Present when its earlier mark or set's
// record says so; else Unknown (the first reason) when either cannot be
// read; else as ReadKeptMark found the mark.
TIOResultOf<EMarkFile> ReadPutAside(ISetFolderIO& io, const CHeldFolder& set,
                                    const CHeldFolder& folder);

// SnapshotFingerprint of the TuneDeck folder name in in (itself for an
// empty name; a link as the link it is) as recorded now; empty when it
// cannot be recorded.
std::string TuneDeckFingerprint(ISetFolderIO& io, const CHeldFolder& in, const wxString& name);

// The TuneDeck in use as set's record names it (Absent: also where none).
TIOResultOf<EMarkFile> ReadTuneDeckRecord(ISetFolderIO& io, const CHeldFolder& set,
                                          SSaveMark& record);

// What the marks of a folder say: none of the editor's, a build not
// finished, a whole build, or unknown (error: the reason).
enum class ESaveMarks { None, Unfinished, Complete, Unknown };
struct SFolderMarks {
    ESaveMarks state = ESaveMarks::None;
    SSaveMark mark;  // the build mark
    // Whether the build mark was written into this very folder
    // (FolderIdentity.h); an earlier mark names none.
    EFolderOwnership ownership = EFolderOwnership::Disproven;
    bool own = false;  // ownership is Proven
    int error = 0;     // the reason, where state is Unknown
    // No build mark: the marks are the record's, of a TuneDeck a save
    // installed.
    bool recorded = false;
};
// A folder without a build mark has the marks set's record holds when
// proven the folder it names; the TuneDeck folder has them in any case,
// owned as their identity tells (a SET copied whole, a TuneDeck put back
// by hand). No other has them: it may be a user's copy. Read through
// folder's descriptor, never by its name again.
[[nodiscard]] SFolderMarks ReadFolderMarks(ISetFolderIO& io, const CHeldFolder& set,
                                           const CHeldFolder& folder);
// Whether folder holds a removal mark, whole or cut short (or unknown).
bool HoldsRemovalMark(ISetFolderIO& io, const CHeldFolder& folder);
// Whether a save still builds folder, by the lock of its build mark
// (never a clock): Running while held; Stopped when taken at once; Untold
// where locks are refused (to that save or this editor); Unknown with the
// reason.
enum class EBuildRunning { Stopped, Running, Untold, Unknown };
TIOResultOf<EBuildRunning> BuildRunning(ISetFolderIO& io, const CHeldFolder& folder);
