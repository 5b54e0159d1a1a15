// The text of the marks the editor's saves write, and of the SET's record,
// and their reading; pure (FolderMarks.h touches the files), so fuzzed
// alone. What each is for: docs/SAVING.md ("Marks", "The record of the
// SET"). Their bytes, one line per item:
//
// - ".TDEditBuild" (written first) and ".TDEditDone" (last) hold the same
//   text: "TDEdit save"; the save's number (at most kMaxSaveNumber, which
//   later saves keep); "folder " the identity of the folder written into
//   (FolderIdentity.h: a copy is never taken for the editor's own);
//   "replaces " the fingerprint of the TuneDeck the build replaces ("none",
//   "unknown" when not examined whole: opening tells a newer build whatever
//   marks the TuneDeck carries, and a save the TuneDeck an interrupted swap
//   replaced); "saved " seconds since 1970 (UTC) as the save began (shown,
//   never ordered by); "locks refused" where the save took no lock (else it
//   holds an exclusive flock on its ".TDEditBuild" while it builds). Earlier
//   marks hold the first two lines: they order saves, prove no folder. The
//   instrument reads only "SONGDB.TDD" and "LISTDB.TDL", so marks may ride
//   into the TuneDeck's place until the save moves them into the record.
// - ".TDEditRemoval", forced to the disk before a save removes a folder of
//   its own: "TDEdit removal"; "folder " its identity; "holds " the
//   fingerprint of what it holds; for a whole build "replaces " what that
//   replaced; "recorded " the count of entries it may take, then one line
//   each: kind, size, modification time, change time ":" inode or "-",
//   digest or "-", the name's bytes in hexadecimal; then, appended before
//   each is given its owner's write bit, "opened " a folder's name (its
//   bytes in hexadecimal, "" the folder itself); this mark goes last.
//   (Earlier versions moved the members into ".TDEditRemoved" first.)
// - ".TDEditWritten": SWrittenRecord below.
// - ".TDEditTuneDeck", the record of the SET, written whole in place of the
//   one before (ISetFolderIO::WriteRecord; a full record, or one the editor
//   cannot read, is not written over): "TDEdit tunedeck"; the TuneDeck in
//   use, "none" or the lines after the head of its save's marks (never
//   "locks refused"), then "holds " the fingerprint of what it installed and
//   "made " each folder its save made there as a copy of one it kept (name
//   relative to the TuneDeck, in hexadecimal); each build in progress:
//   "build " number, "folder " its build mark's identity, "claimed " each
//   name (hexadecimal) its save claimed for its renames before making them;
//   each build declined: "declined ", "folder "; each folder put aside, the
//   oldest first: "aside " its name (hexadecimal), "folder " its identity,
//   "holds " the fingerprint of what it held ("unknown" when not recorded).
//   No list drops an entry: one a full list cannot hold is said, and keeps
//   the name "TuneDeck.old*" no save removes. The TuneDeck alone is the form
//   earlier versions wrote.
// - Of earlier versions, still read: ".TDEditAside" in the SET folder
//   ("TDEdit aside", then per folder put aside "folder", "holds", "name" as
//   above; a save takes it out once the record names all it names),
//   ".TDEditKept" in a folder put aside ("TDEdit kept", "beside " the
//   identity of the copy's folder), ".TDEditOffered" ("TDEdit offered", a
//   mark by its bytes that nothing reads any more).
//
// Marks are untrusted input: at most kMaxMarkSize bytes (kMaxRemovalMarkSize,
// kMaxSetRecordSize, kMaxAsideRecordSize for the larger ones), exactly the
// forms above, one spelling each; anything else counts as no mark.
#pragma once

#include "app/setfolder/FolderIdentity.h"
#include "app/setfolder/TuneDeckEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

constexpr size_t kMaxMarkSize = 192;
constexpr uint64_t kMaxSaveNumber = 9999999999999999999u;
constexpr size_t kFingerprintDigits = 16;  // hexadecimal, of a TuneDeck
// What a build replaces when that TuneDeck could not be examined whole.
extern const char kUnknownFingerprint[];

// A save's mark; folder none and replaces empty in the earlier form, saved
// none in marks written before saves kept it.
struct SSaveMark {
    uint64_t number = 0;
    std::optional<SFolderIdentity> folder;
    std::string replaces;
    bool locksRefused = false;  // no lock tells whether it still runs
    std::optional<int64_t> saved = std::nullopt;
    bool operator==(const SSaveMark& other) const
    {
        return number == other.number && folder == other.folder && replaces == other.replaces &&
               locksRefused == other.locksRefused && saved == other.saved;
    }
};
// The text of a mark; of number alone, the earlier form.
std::string SaveMarkText(const SSaveMark& mark);
std::string SaveMarkText(uint64_t number);
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, SSaveMark& mark);
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, uint64_t& number);

// A removal mark: holds empty in the earlier form, replaces empty when no
// TuneDeck a build replaced is known, entries the snapshot compared (for
// the TuneDeck a save replaced) or recorded as the removal began.
struct SRemovalMark {
    SFolderIdentity folder;
    std::string holds;
    std::string replaces;
    bool recorded = false;  // entries were recorded (not an earlier form)
    std::vector<STuneDeckEntry> entries;
    // Not in its text: the folders in it ("" itself) a save of the editor's
    // is recorded making, the only ones the removal may give their owner's
    // write bit back to empty them ("Modes" in docs/SAVING.md). A removal
    // taken up again from its mark alone knows none.
    std::set<std::string> editorsFolders = {};
    std::vector<std::string> opened = {};  // given the write bit, in order (mode back if they stay)
    bool operator==(const SRemovalMark& other) const
    {
        return folder == other.folder && holds == other.holds && replaces == other.replaces &&
               recorded == other.recorded && entries == other.entries &&
               editorsFolders == other.editorsFolders && opened == other.opened;
    }
};
constexpr size_t kMaxRemovalMarkSize = 16u << 20;  // grows with the folder
// The text of a removal mark; empty when it would not fit its reader.
std::string RemovalMarkText(const SRemovalMark& mark);
std::string OpenedLine(const std::string& folder);
[[nodiscard]] bool ParseRemovalMark(const std::string& bytes, SRemovalMark& mark);
// ".TDEditWritten", written into the build right after its build mark and
// held open by the save: "TDEdit written", "folder " the build's identity,
// then a line per entry made there as a removal mark's entries (name
// relative to the build), appended once in place: a folder or link once
// made; a file, created under its own name, once created as kind "w" (told
// by its inode alone) and again once written, the later line taking the
// earlier one's place. A later save removes an unfinished build file by
// file against it and keeps what it does not name. At most
// kMaxRemovalMarkSize bytes; one cut short (a line without its end) is none.
struct SWrittenRecord {
    SFolderIdentity folder;
    std::vector<STuneDeckEntry> entries;
    bool operator==(const SWrittenRecord& other) const
    {
        return folder == other.folder && entries == other.entries;
    }
};
// The head of the record (up to its first entry), one entry's line, all.
std::string WrittenRecordHead(const SFolderIdentity& folder);
std::string WrittenRecordLine(const STuneDeckEntry& entry);
std::string WrittenRecordText(const SWrittenRecord& record);
[[nodiscard]] bool ParseWrittenRecord(const std::string& bytes, SWrittenRecord& record);
// The earlier mark of a TuneDeck a restore put aside beside the copy beside.
std::string KeptMarkText(const SFolderIdentity& beside);
[[nodiscard]] bool ParseKeptMark(const std::string& bytes, SFolderIdentity& beside);
// A folder a restore put aside, as the record of its SET holds it.
struct SAsideFolder {
    SFolderIdentity folder;
    std::string holds;  // the fingerprint of what it held, or "unknown"
    std::string name;   // its name's bytes in the SET
    bool operator==(const SAsideFolder& other) const
    {
        return folder == other.folder && holds == other.holds && name == other.name;
    }
};
constexpr size_t kMaxAsideFolders = 16;  // in a record, and the longest name
constexpr size_t kMaxAsideNameBytes = 255;
// A build as the record names it, as its build mark holds it.
struct SRecordedBuild {
    uint64_t number = 0;
    SFolderIdentity folder;
    // Of a build in progress, the names claimed: where a file system cannot
    // rename without replacing, an empty folder is made under the new name
    // first, and a save killed before its rename leaves it, the editor's.
    std::vector<std::string> claimed = {};
    bool operator==(const SRecordedBuild& other) const
    {
        return number == other.number && folder == other.folder && claimed == other.claimed;
    }
};
constexpr size_t kMaxClaimedNames = 2;  // a build in progress claims; the longest
constexpr size_t kMaxClaimedNameBytes = 64;
constexpr size_t kMaxRecordedBuilds = 16;  // in progress, and declined
// The folders made a record names: every one within kMaxMadeFoldersSize
// bytes of lines (what a removal mark of that TuneDeck could record), each
// name at most kMaxMadeNameBytes. One beyond is no folder a removal opens
// to the editor: it is kept and named. Earlier records name at most 16.
constexpr size_t kMaxMadeNameBytes = 4095;
constexpr size_t kMaxMadeFoldersSize = 16u << 20;
size_t MadeFolderLineSize(const std::string& name);
// The widest record read: every list full, names of 255 bytes, folders made.
constexpr size_t kMaxSetRecordSize = (32u << 10) + kMaxMadeFoldersSize;
// What one mark file holds.
enum class EMarkFile { Absent, NotAMark, Present, Unknown };
class CHeldFolder;
class CIOResult;
class ISetFolderIO;
template <typename T>
struct TIOResultOf;

// The record of a SET folder; its file is read and written in
// FolderMarks.cpp.
class CSetRecord {
public:
    std::optional<SSaveMark> tuneDeck;
    std::vector<SRecordedBuild> building;
    std::vector<SRecordedBuild> declined;
    std::vector<SAsideFolder> aside;
    // With tuneDeck: the folders its save made there, and the fingerprint
    // of what it installed (empty in earlier records), which tells where
    // the medium numbers folders anew that those are still the ones made.
    std::vector<std::string> made = {};
    std::string holds = {};

    // The text; empty when it would not fit its reader (a list or name too
    // long, a name empty, a TuneDeck that names no folder).
    std::string Text() const;
    // False (the record unchanged) when bytes are not exactly such a text.
    [[nodiscard]] bool Parse(const std::string& bytes);
    // Reads the record of the SET folder set: Present, Absent, NotAMark or
    // Unknown (with the reason); the record is empty unless Present.
    TIOResultOf<EMarkFile> Read(ISetFolderIO& io, const CHeldFolder& set);
    // Read, with the folders put aside the earlier versions' record names
    // and this one lacks; where it cannot take them all it takes none, and
    // earlierLeft says so. Present when either record is there; Unknown
    // (with the reason) when either cannot be read.
    TIOResultOf<EMarkFile> ReadWithEarlier(ISetFolderIO& io, const CHeldFolder& set,
                                           bool& earlierLeft);
    // Writes the record, whole, into set, then takes out ".TDEditAside"
    // where this one names every folder it names. EOVERFLOW when it would
    // not fit its reader.
    CIOResult Write(ISetFolderIO& io, const CHeldFolder& set) const;
    // Names the build of mark as in progress, with the names claimed (those
    // the record can hold); false when it holds kMaxRecordedBuilds already.
    bool AddBuilding(const SSaveMark& mark, const std::vector<std::string>& claimed);
    // Names the TuneDeck the save of mark installed, the folders it made
    // there and the fingerprint of what it held (none where that is no
    // folder's); its build is in progress no longer.
    void Install(const SSaveMark& mark, const std::vector<std::string>& madeFolders,
                 const std::string& fingerprint);
    // Takes the build of that number and folder out of those in progress.
    bool DropBuild(const SRecordedBuild& build);
    // Whether a build in progress claimed name (its bytes in the SET).
    bool Claims(const std::string& name) const;
    bool operator==(const CSetRecord& other) const
    {
        return tuneDeck == other.tuneDeck && made == other.made && holds == other.holds &&
               building == other.building && declined == other.declined && aside == other.aside;
    }
};
// The earlier versions' ".TDEditAside", and the widest one read.
constexpr size_t kMaxAsideRecordSize = 12u << 10;
std::string AsideRecordText(const std::vector<SAsideFolder>& aside);
[[nodiscard]] bool ParseAsideRecord(const std::string& bytes, std::vector<SAsideFolder>& aside);
std::string OfferedMarkText();
[[nodiscard]] bool ParseOfferedMark(const std::string& bytes);
// Whether bytes are the start of a build mark (removal false) or a removal
// mark, within that mark's size: what a write cut short leaves.
bool IsMarkBeginning(const std::string& bytes, bool removal);
// Whether bytes begin as any mark file of the editor's does, or are the
// start of one, within the largest mark's size.
bool BeginsAsAMark(const std::string& bytes);
