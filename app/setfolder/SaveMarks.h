// The text of the marks that the editor's saves write into the folders
// they build and remove, and its reading. Pure: no file is touched here
// (FolderMarks.h reads and writes them), so the reader is fuzzed alone.
//
// A save marks the folder it builds twice, with hidden files inside it:
// ".TDEditBuild" is written first, into a folder "TuneDeck.tmp*" made for
// it, which only then takes its name "TuneDeck.new*" (so that a build is
// marked from its first moment); ".TDEditDone" is written last, once
// everything in the folder was forced to the disk, and says that it is
// whole. Both hold the same text: "TDEdit save", the save's number, one
// more than the highest number any mark in the SET held when the save
// began (the order of saves comes from the marks, never from file times;
// at most kMaxSaveNumber, which later saves keep); the identity of the
// folder the mark was written into ("folder", FolderIdentity.h), so that
// a copy of a marked folder is never taken for the editor's own; the
// fingerprint of the TuneDeck the build was made to replace ("replaces",
// "none" when the SET had none, "unknown" when it could not be examined
// whole), so that opening tells a whole build newer than the TuneDeck
// whatever marks the TuneDeck carries, and a save tells the TuneDeck it
// replaced when a swap was interrupted before its removal; "saved", when
// the save began by the clock (seconds since 1970, UTC), which opening
// shows and nothing orders by; and, where the save could take no lock, the
// line "locks refused". Marks of earlier
// versions hold only the first two lines: they order saves but never prove
// a folder the editor's own.
//
// The marks go with the folder into the TuneDeck's place (the instrument
// reads only "SONGDB.TDD" and "LISTDB.TDL" there), but only while the save
// runs: once the swap is done (what the build replaced gone or kept), the
// save writes its marks as the TuneDeck in use into the record of the SET
// (below), and takes them out of the TuneDeck. A copy a user makes of the
// TuneDeck then carries no mark, and the record speaks for the folder of
// its identity (FolderMarks.h).
//
// Before a save removes a folder of its own (the old TuneDeck, an
// unfinished build) it writes ".TDEditRemoval" into it ("TDEdit removal",
// the folder's identity, the fingerprint of what it holds, "holds", for a
// whole build what that replaced, "replaces", and "recorded" with the
// entries it may take, one line each: kind, size, modification time, change
// time and inode number or "-", digest or "-", and the name's bytes in
// hexadecimal), forced to the disk; then it removes, file by file, only what
// is still the file recorded there, each folder once it is empty, and that
// mark last: a later save finishes what an interrupted removal left over the
// same entries, and keeps whatever else it finds. (Earlier versions moved
// the members into the hidden folder ".TDEditRemoved" first.) While a save
// builds, it holds an exclusive lock (flock) on its ".TDEditBuild", where
// the medium keeps locks.
//
// The record of the SET, the hidden file ".TDEditTuneDeck" of the SET
// folder, is the one account of the editor's folders there. It is written
// whole, in place of the one before (ISetFolderIO::WriteRecord): by a save
// as it marks its build (naming it in progress; a record the editor cannot
// read, or a full one, is not written over) and again as it installs it,
// or, giving up, removes it (the record as the save found it, none where
// there was none); and by a restore. It holds:
// - "TDEdit tunedeck", then the TuneDeck in use: the lines of the marks of
//   the save that installed it (its number, "folder", "replaces" and
//   "saved"; never "locks refused"), or "none" once a restore put it aside
//   and until a save installs another. A whole build is offered only while
//   its number is higher than the TuneDeck in use's.
// - with the TuneDeck in use, the folders the save that installed it made
//   there as copies of the folders it kept (which a later removal of that
//   TuneDeck alone may open to the editor again), each "made" the bytes of
//   its name relative to the TuneDeck in hexadecimal, every one the save
//   made (within kMaxMadeFoldersSize bytes);
// - the builds in progress, each "build" its save's number, then "folder"
//   the identity its build mark names, then "claimed" the bytes of each
//   name in the SET (in hexadecimal) that its save claimed for its renames
//   before it made them (at most kMaxClaimedNames); the save that installs
//   a TuneDeck drops those (and those declined) whose folder every folder
//   in the SET proves gone, or that no folder in the SET carries the build
//   marks of while no folder holds a name they claimed, and a restore the
//   copy it installs;
// - the builds declined, "declined" and "folder" the same way;
// - the folders put aside, the oldest first: "aside" the bytes of its name
//   in the SET in hexadecimal, "folder" its identity, "holds" the
//   fingerprint of what it held then ("unknown" when that could not be
//   recorded). A restore puts the TuneDeck in use aside in the same write
//   as it takes it out of the record as the TuneDeck in use, never writing
//   inside that folder (it may be the user's, which carries no mark). Such
//   a folder stays, though the copy was made to replace it, and later saves
//   name it until the user moves it: the folder of that identity where the
//   medium tells, else the folder under that name while it holds what it
//   held.
// Each list holds at most its number of entries (kMaxRecordedBuilds,
// kMaxAsideFolders) and never drops one: a folder a full record cannot hold
// is said, and keeps the name "TuneDeck.old*" that no save removes. The
// record of the TuneDeck alone is the form earlier versions wrote.
//
// Earlier versions kept the folders put aside in a file of their own,
// ".TDEditAside" ("TDEdit aside", then for each folder "folder", "holds"
// and "name" the same way): it is read with the record, and a save takes
// it out once the record it wrote names every folder it names. They also
// wrote ".TDEditKept" into the folder put aside ("TDEdit kept" and
// "beside", the identity of the copy's folder as its marks name it; such
// marks are still read), and ".TDEditOffered", "TDEdit offered", into a
// build a save passed over; it is a mark by its bytes, and nothing reads it
// any more.
//
// Marks are read as untrusted input: at most kMaxMarkSize bytes
// (kMaxRemovalMarkSize for a removal mark, kMaxSetRecordSize for the record
// of the SET, kMaxAsideRecordSize for the earlier versions' record of
// folders put aside), exactly the forms above; anything else counts as no
// mark.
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
// The hexadecimal digits of a TuneDeck's fingerprint.
constexpr size_t kFingerprintDigits = 16;
// What a build replaces when that TuneDeck could not be examined whole: it
// matches no TuneDeck.
extern const char kUnknownFingerprint[];

// A save's mark, as above; folder none and replaces empty in the form of
// earlier versions, saved none in marks written before saves kept it.
struct SSaveMark {
    uint64_t number = 0;
    std::optional<SFolderIdentity> folder;
    std::string replaces;
    // Where the save could take no lock (a share mounted without locks,
    // some FUSE file systems), none tells whether it still runs.
    bool locksRefused = false;
    // Only ever shown to the user, never an order (the numbers are).
    std::optional<int64_t> saved = std::nullopt;
    bool operator==(const SSaveMark& other) const
    {
        return number == other.number && folder == other.folder && replaces == other.replaces &&
               locksRefused == other.locksRefused && saved == other.saved;
    }
};
// The text of a mark (of the earlier form when mark.folder is none).
std::string SaveMarkText(const SSaveMark& mark);
// The text of a mark of earlier versions, of save number.
std::string SaveMarkText(uint64_t number);
// The mark of bytes; false when they are not a mark.
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, SSaveMark& mark);
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, uint64_t& number);

// A removal mark, as above: holds empty in the form of earlier versions,
// replaces empty when no TuneDeck a build replaced is known, and entries
// the snapshot of what was compared (for the TuneDeck a save replaced) or
// recorded as the removal began (none in marks of earlier versions).
struct SRemovalMark {
    SFolderIdentity folder;
    std::string holds;
    std::string replaces;
    bool recorded = false;  // entries were recorded (not an earlier form)
    std::vector<STuneDeckEntry> entries;
    // Not part of its text: the folders in it (relative to it, "" for the
    // folder itself) that a save of the editor's is recorded making (the
    // build's own record, or the SET's record of the TuneDeck in use): the
    // removal may give one of those that refuses it its owner's write bit
    // back to empty it. Any other folder keeps its mode, and what it holds.
    // A removal taken up again from its mark alone knows none.
    std::set<std::string> editorsFolders = {};
    bool operator==(const SRemovalMark& other) const
    {
        return folder == other.folder && holds == other.holds && replaces == other.replaces &&
               recorded == other.recorded && entries == other.entries &&
               editorsFolders == other.editorsFolders;
    }
};
// The widest removal mark read: its entries make it grow with the folder.
constexpr size_t kMaxRemovalMarkSize = 16u << 20;
// The text of a removal mark; empty when it would not fit its reader.
std::string RemovalMarkText(const SRemovalMark& mark);
[[nodiscard]] bool ParseRemovalMark(const std::string& bytes, SRemovalMark& mark);
// The record of what a save made in its build (".TDEditWritten", written
// into the build right after its build mark, and held open by the save):
// "TDEdit written", the build folder's identity ("folder"), then one line
// per entry the save made there, in the form of a removal mark's entries
// (the name relative to the build), appended once the entry is in place:
// a file once its name was checked to hold the file written, a folder or a
// link once made. A file is created under its name in the build, so it has
// a line as soon as it was created, of kind "w" (being written: told by its
// inode number alone), and a later line for the same name once it is
// written, which takes that one's place. A later save removes an
// unfinished build file by file against it, and keeps whatever it does not
// name. At most
// kMaxRemovalMarkSize bytes; a record cut short (a line without its end)
// is none.
struct SWrittenRecord {
    SFolderIdentity folder;
    std::vector<STuneDeckEntry> entries;
    bool operator==(const SWrittenRecord& other) const
    {
        return folder == other.folder && entries == other.entries;
    }
};
// The head of the record (up to its first entry), and the line of one
// entry.
std::string WrittenRecordHead(const SFolderIdentity& folder);
std::string WrittenRecordLine(const STuneDeckEntry& entry);
// The whole text of a record.
std::string WrittenRecordText(const SWrittenRecord& record);
[[nodiscard]] bool ParseWrittenRecord(const std::string& bytes, SWrittenRecord& record);
// The mark of a TuneDeck a restore put aside, beside the copy of that
// identity, and its reading.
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
// The most folders put aside a record holds, and the longest name.
constexpr size_t kMaxAsideFolders = 16;
constexpr size_t kMaxAsideNameBytes = 255;
// A build of the editor's as the record of its SET names it: the number of
// its save and the identity of its folder, as its build mark holds them.
struct SRecordedBuild {
    uint64_t number = 0;
    SFolderIdentity folder;
    // Of a build in progress, the names claimed (above), where a file
    // system that cannot rename without replacing makes an empty folder
    // under the new name first: a save killed before its rename leaves it
    // empty, the editor's own. None in records of earlier versions.
    std::vector<std::string> claimed = {};
    bool operator==(const SRecordedBuild& other) const
    {
        return number == other.number && folder == other.folder && claimed == other.claimed;
    }
};
// The most names a build in progress claims, and the longest.
constexpr size_t kMaxClaimedNames = 2;
constexpr size_t kMaxClaimedNameBytes = 64;
// The most builds in progress, and the most builds declined, a record
// holds.
constexpr size_t kMaxRecordedBuilds = 16;
// The folders a save made in the TuneDeck that a record names: every one,
// however many the TuneDeck holds, within kMaxMadeFoldersSize bytes of
// their lines (as many as a removal mark of that TuneDeck could record), each
// name (its path relative to the TuneDeck) at most kMaxMadeNameBytes long.
// A folder beyond that, which no TuneDeck a removal can record reaches, is
// no folder a removal opens to the editor: it is kept and named. Records of
// earlier versions name at most 16.
constexpr size_t kMaxMadeNameBytes = 4095;
constexpr size_t kMaxMadeFoldersSize = 16u << 20;
// The bytes of the line that names the folder made of name in a record.
size_t MadeFolderLineSize(const std::string& name);
// The widest record read: every list full, every name of 255 bytes, and
// the folders made.
constexpr size_t kMaxSetRecordSize = (32u << 10) + kMaxMadeFoldersSize;
// What one mark file holds.
enum class EMarkFile { Absent, NotAMark, Present, Unknown };
class CHeldFolder;
class CIOResult;
class ISetFolderIO;
template <typename T>
struct TIOResultOf;

// The record of a SET folder, as above. Its text is read and written here;
// its file in the SET folder in FolderMarks.cpp.
class CSetRecord {
public:
    std::optional<SSaveMark> tuneDeck;
    std::vector<SRecordedBuild> building;
    std::vector<SRecordedBuild> declined;
    std::vector<SAsideFolder> aside;
    // With tuneDeck: the folders its save made there, and the fingerprint
    // of what it installed (empty in records of earlier versions), which
    // tells, where the medium numbers its folders anew, that the folders
    // made are still the ones its save made.
    std::vector<std::string> made = {};
    std::string holds = {};

    // The text; empty when it would not fit its reader (a list too long, a
    // name too long or empty, a TuneDeck that names no folder). A
    // TuneDeck's "locks refused" is not part of it: no build runs there.
    std::string Text() const;
    // Takes bytes for the record; false (the record unchanged) when they
    // are not exactly the text of one.
    [[nodiscard]] bool Parse(const std::string& bytes);
    // Reads the record of the SET folder set: Present, Absent, NotAMark or
    // Unknown (with the reason); the record is empty unless Present.
    TIOResultOf<EMarkFile> Read(ISetFolderIO& io, const CHeldFolder& set);
    // The record as the editor writes it anew: Read, with the folders put
    // aside that the earlier versions' record names and this one does not
    // hold; where it cannot take them all, it takes none of them and
    // earlierLeft says so (that record then stays, and names them). Present
    // when either record is there; Unknown (with the reason) when either
    // cannot be read.
    TIOResultOf<EMarkFile> ReadWithEarlier(ISetFolderIO& io, const CHeldFolder& set,
                                           bool& earlierLeft);
    // Writes the record into the SET folder set (ISetFolderIO::WriteRecord),
    // whole, in place of the one there; then takes out the record of
    // folders put aside that earlier versions kept (".TDEditAside") where
    // this one names every folder it names. Failed, with the reason, when
    // the record cannot be written (EOVERFLOW: it would not fit its reader).
    CIOResult Write(ISetFolderIO& io, const CHeldFolder& set) const;
    // Names the build of mark as in progress, with the names claimed (those
    // the record can hold); false when it holds kMaxRecordedBuilds already.
    bool AddBuilding(const SSaveMark& mark, const std::vector<std::string>& claimed);
    // Names the TuneDeck the save of mark installed: the folders its save
    // made there (every one within kMaxMadeFoldersSize, each name within
    // kMaxMadeNameBytes) and the fingerprint of what it held (none where
    // that is no fingerprint of a folder); its build is in progress no
    // longer.
    void Install(const SSaveMark& mark, const std::vector<std::string>& madeFolders,
                 const std::string& fingerprint);
    // Takes build (its number and folder, whatever names it claimed) out of
    // the builds in progress; false when the record names no such build.
    bool DropBuild(const SRecordedBuild& build);
    // Whether a build in progress claimed name (its bytes in the SET).
    bool Claims(const std::string& name) const;
    bool operator==(const CSetRecord& other) const
    {
        return tuneDeck == other.tuneDeck && made == other.made && holds == other.holds &&
               building == other.building && declined == other.declined && aside == other.aside;
    }
};
// The record of the folders put aside that earlier versions kept in a file
// of its own, and the widest one read.
constexpr size_t kMaxAsideRecordSize = 12u << 10;
std::string AsideRecordText(const std::vector<SAsideFolder>& aside);
[[nodiscard]] bool ParseAsideRecord(const std::string& bytes, std::vector<SAsideFolder>& aside);
// The mark earlier versions wrote into a whole build a save passed over.
std::string OfferedMarkText();
[[nodiscard]] bool ParseOfferedMark(const std::string& bytes);
// Whether bytes are the start of a build mark (removal false) or a removal
// mark, within that mark's size: what a write cut short leaves.
bool IsMarkBeginning(const std::string& bytes, bool removal);
// Whether bytes begin as a mark file of the editor's does (a save's mark,
// a removal mark, the record of what a save made, a kept or offered mark),
// or are the start of one, within the largest mark's size: what a folder
// made for a build may hold under a mark's name.
bool BeginsAsAMark(const std::string& bytes);
