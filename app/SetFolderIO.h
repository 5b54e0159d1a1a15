// The file-system side of opening and saving a ".SET" folder.
//
// Layout of a SET folder as the editor reads and writes it:
//
//   <name>.SET/TuneDeck/SONGDB.TDD            a file, or a folder of bank
//                                             files "*.tdd" (BANK01.TDD ...)
//   <name>.SET/TuneDeck/LISTDB.TDL            the custom lists (optional)
//   <name>.SET/TuneDeck/.TDEditBuild          the marks of the editor's save
//   <name>.SET/TuneDeck/.TDEditDone           that wrote it (see "The marks
//                                             of the editor's own saves")
//   <name>.SET/TuneDeck.new*, TuneDeck.bak*   a save's build, or the TuneDeck
//                                             it moved aside, while it runs
//   <name>.SET/STYLE/<base>NN.STY             style names per bank group
//   <name>.SET/VOICEPRESET/<base>NN.VOC       voice-preset names
//   <name>.SET/GLOBAL/VPPRESET.VOC            read when VOICEPRESET is absent
//
// The instrument writes these names in upper case on a file system that
// ignores case; Linux file systems do not, so every member of a SET is
// looked up by its exact name first and then by a name that differs only in
// the case of ASCII letters, and the bank files of a "SONGDB.TDD" folder are
// enumerated here (not through a case-sensitive pattern) in name order.
//
// Names are taken byte for byte from the file system: a name that is not
// UTF-8 (copied from another system) is still found, read and kept, its
// stray bytes carried in the text as U+DC80 ... U+DCFF.
//
// Folder creation, renames, deletion, copies and the writing of the
// exporter's files go through one replaceable interface (ISetFolderIO), so
// that tests make any single step fail; the program uses the local file
// system. A failing step leaves errno at the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/string.h>

namespace Lumora {
namespace Ordivo {
class ResourceFileExporter;
class ResourceFileImporter;
class SingleTDListStorage;
}  // namespace Ordivo
}  // namespace Lumora

// --- Names as the file system holds them

// The text of a name's bytes: each UTF-8 sequence as its character, any
// other byte b as the character U+DC00 + b.
wxString FromNativeName(const std::string& bytes);
// The bytes of such a text (FromNativeName's inverse).
std::string ToNativeName(const wxString& text);
// Whether the libraries' wide paths (one unit of at most 0xFFFF per
// character) reach the same bytes.
bool IsWidePath(const wxString& path);
// A path as messages show it: stray bytes as U+FFFD.
wxString DisplayPath(const wxString& path);
// The system's reason for errno ("" for 0).
wxString SystemReason(int error);
// text, then ":\r\n" and the system's reason when error is one (not 0).
wxString WithReason(const wxString& text, int error);
// ENOSPC when the file system of path has no block left for the user, else
// 0: the reason of a failed write whose own error was not kept.
int NoSpaceError(const wxString& path);

// --- Pure helpers on names and paths

// A SET folder's name: at least one character before a final ".set" in any
// case (".set" alone is none).
bool IsSetFolderName(const wxString& name);
// The extension of a file name is "tdd" in any case.
bool HasTddExtension(const wxString& path);
// Whether two names are the same but for the case of ASCII letters.
bool SameNameIgnoringCase(const wxString& a, const wxString& b);
// Whether a name ends in ".tdd" in any case (with something before it).
bool IsBankFileName(const wxString& name);
// The bank file names among names, in name order (case of ASCII letters
// ignored, then byte order).
std::vector<wxString> SelectBankFiles(const std::vector<wxString>& names);
// The deepest folder of a file's path whose name is a SET folder name, as a
// path ending with the separator; empty when there is none. Only the text
// is examined.
wxString FindEnclosingSetFolder(const wxString& filePath);
// folder + separator + name, with exactly one separator between them.
wxString JoinPath(const wxString& folder, const wxString& name);
// The path without a trailing separator (the root stays "/").
wxString WithoutTrailingSeparator(const wxString& path);
// The path with a trailing separator.
wxString WithTrailingSeparator(const wxString& path);
// The message of a SET folder that cannot be listed (without the reason).
wxString UnreadableSetMessage(const wxString& setFolder);
// The question asked before empty lists are deleted by a save.
wxString EmptyListsQuestion(size_t count);
// The number of lists without entries; null lists are not counted.
size_t
CountEmptyLists(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>>& lists);

// --- Reading the file system
//
// Every examination (a stat, a listing) tells a failure from an answer: a
// path that cannot be examined is never taken as absent or empty. Tests
// make any examination fail through SetExaminationFaultForTest.

// What a path names, through links (follow) or not; Unknown (errno at the
// system's reason) when it cannot be examined.
enum class EEntryKind { Missing, Directory, RegularFile, Link, Other, Unknown };
EEntryKind EntryKind(const wxString& path, bool follow = true);
// Whether path names a folder (a regular file): false also when it cannot
// be examined; callers that must tell the two apart use EntryKind.
bool IsDirectory(const wxString& path);
bool IsRegularFile(const wxString& path);
// Makes every examination of a path fail with the error fault answers for
// it (0: none) until it is reset with null.
void SetExaminationFaultForTest(std::function<int(const wxString& path)> fault);
// Whether two paths name the same folder on disk (device and inode),
// however each is spelt: through a link, with ".." or "." parts, with
// trailing separators. Paths that do not both exist are compared as text,
// trailing separators aside.
bool SameFolder(const wxString& a, const wxString& b);
// The names of the entries of a folder (files and folders, no "." or
// ".."); false when the folder cannot be read.
[[nodiscard]] bool ListFolder(const wxString& folder, std::vector<wxString>& names);
// The member of folder named name: the exact name when it exists, else the
// first entry (in name order) whose name differs only in ASCII case; path
// is the full path, empty when there is none (always for an empty folder).
// False, with errno at the system's reason, when the folder exists but
// cannot be listed: nothing can then be said about its members.
[[nodiscard]] bool LookUpMember(const wxString& folder, const wxString& name, wxString& path);
// LookUpMember's path; empty also when the folder cannot be listed.
wxString FindMember(const wxString& folder, const wxString& name);
// The bank files of a "SONGDB.TDD" folder as full paths, in name order;
// false (errno at the reason) when the folder or one of its bank files
// cannot be examined. Only regular files count.
[[nodiscard]] bool ListBankFiles(const wxString& folder, std::vector<wxString>& paths);
// A name for a new folder inside folder that nothing there uses yet: base,
// else base followed by 2, 3, ...; empty (errno at the reason) when the
// folder cannot be listed.
wxString FreeMemberName(const wxString& folder, const wxString& base);
// The whole content of a regular file; false when it cannot be read or
// holds more than a chunked file can (2 GiB).
[[nodiscard]] bool ReadWholeFile(const wxString& path, std::vector<uint8_t>& bytes);
// The relative paths ("/" between parts) of every file below folder.
void ListFilesBelow(const wxString& folder, std::set<wxString>& files);
// What a folder holds: a TuneDeck that opening can read (a "SONGDB.TDD"
// file, or a "SONGDB.TDD" folder with at least one bank file), none, or
// unknown when the folder or its "SONGDB.TDD" cannot be listed or examined
// (errno at the system's reason).
enum class ETuneDeckContent { Complete, None, Unknown };
ETuneDeckContent ExamineTuneDeck(const wxString& folder);
// Whether a folder holds a TuneDeck that opening can read.
bool HoldsTuneDeck(const wxString& folder);

// What the TuneDeck folder of a SET holds as one text: its spelling, its
// identity (device and inode) and, for every entry below it, its kind,
// size, identity and change times; "none" when the SET has no TuneDeck.
// False (errno at the reason) when any of it cannot be examined. Two texts
// that differ mean that the TuneDeck was changed in between.
[[nodiscard]] bool RecordTuneDeckState(const wxString& setFolder, std::string& state);

// --- The marks of the editor's own saves
//
// A save marks the folder it builds twice, with hidden files inside it:
// ".TDEditBuild" is written first, as soon as the folder is made, and says
// that the folder is the editor's own; ".TDEditDone" is written last, once
// everything in the folder was forced to the disk, and says that it is
// whole. Both hold the save's number, "TDEdit save" and a decimal number on
// lines of their own, one more than the highest number any mark in the SET
// held when the save began: the order of saves comes from the marks, never
// from file times. The marks go with the folder into the TuneDeck's place
// (the instrument reads only "SONGDB.TDD" and "LISTDB.TDL" there), so that
// a TuneDeck a later save moves aside is known as the editor's own and
// older; a save never keeps the previous TuneDeck's marks as unread
// members. While a save builds, it holds an exclusive lock (flock) on its
// ".TDEditBuild": a build whose mark is locked belongs to a save that is
// still running and is not another save's leftover.
// Marks are read as untrusted input: at most kMaxMarkSize bytes, exactly
// the form above; anything else counts as no mark.
extern const wxChar* const kBuildMarkName;
extern const wxChar* const kDoneMarkName;
constexpr size_t kMaxMarkSize = 64;
// The text of a mark of save number.
std::string SaveMarkText(uint64_t number);
// The save number of a mark's bytes; false when they are not a mark.
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, uint64_t& number);
// What the marks of a folder say: no mark of the editor (a folder the
// editor did not make, or made before saves marked their folders), a
// build that was not finished, a whole build, or unknown (errno at the
// reason) when a mark cannot be read.
enum class ESaveMarks { None, Unfinished, Complete, Unknown };
ESaveMarks ReadSaveMarks(const wxString& folder, uint64_t& number);
// Whether a running save holds the lock of the build mark in folder (also
// when the mark cannot be opened to find out).
bool IsBuildInProgress(const wxString& folder);

// An importer over one member of a SET, whatever the bytes of its name: the
// library reads the path itself when its wide text reaches the same bytes,
// else the bytes read here.
class CMemberImporter {
public:
    explicit CMemberImporter(const wxString& path);
    ~CMemberImporter();
    CMemberImporter(const CMemberImporter&) = delete;
    CMemberImporter& operator=(const CMemberImporter&) = delete;
    Lumora::Ordivo::ResourceFileImporter& Get() { return *importer; }
    // The importer's Import: the number of storages created.
    int Import();

private:
    wxString path;
    std::vector<uint8_t> bytes;
    std::unique_ptr<Lumora::Ordivo::ResourceFileImporter> importer;
};

// --- Changing the file system

class ISetFolderIO {
public:
    virtual ~ISetFolderIO() = default;
    // One folder level (the parent must exist); true when it was created.
    [[nodiscard]] virtual bool MakeFolder(const wxString& path) = 0;
    // Moves a file or folder; true when it moved.
    [[nodiscard]] virtual bool Rename(const wxString& from, const wxString& to) = 0;
    // Deletes a folder with everything in it; true when it is gone.
    [[nodiscard]] virtual bool DeleteFolder(const wxString& path) = 0;
    // Swaps two folders in one step; false (nothing changed) where the
    // system cannot.
    [[nodiscard]] virtual bool Exchange(const wxString& a, const wxString& b) = 0;
    // Copies a file or a folder with everything in it to a new name.
    [[nodiscard]] virtual bool Copy(const wxString& from, const wxString& to) = 0;
    // Forces a file or a folder's entries to the disk; with whole, also
    // everything below a folder. A folder whose file system cannot flush
    // folders (FolderFlushUnsupported) counts as flushed: nothing more can
    // be done for it. A file has no such exception.
    [[nodiscard]] virtual bool Sync(const wxString& path, bool whole) = 0;
    // Lets the exporter write its files; the number of files written.
    virtual int WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter) = 0;
    // Writes a new small file (a save's mark) that must not exist yet and
    // forces it to the disk. With held, the file is locked (flock,
    // exclusive) before anything is written and stays open and locked:
    // *held is its descriptor, which the caller closes; such a mark (the
    // first of a build) is not flushed here but with the folder it marks.
    [[nodiscard]] virtual bool WriteMark(const wxString& path, const std::string& text,
                                         int* held) = 0;
    // Removes a folder only when it is empty; true when it is gone.
    [[nodiscard]] virtual bool RemoveEmptyFolder(const wxString& path) = 0;
};

// Whether a folder flush (fsync on a folder) that failed with error failed
// only because the file system cannot flush a folder (EINVAL, ENOTSUP,
// EOPNOTSUPP), not for a fault of the disk.
bool FolderFlushUnsupported(int error);

// The local file system. DeleteFolder refuses an empty path, the root, a
// link and any path with a ".." part; it is used only on the program's own
// folders and removes them whole, hidden members included, giving the
// owner access to each folder inside first (a kept copy of a read-only
// folder goes too). Exchange is Linux's renameat2 with RENAME_EXCHANGE.
// Copy keeps links as links and each file's and folder's permission bits,
// but a folder gets its own bits only once everything in it was copied:
// until then it stays open to its owner, so a copy cut short can be
// removed.
class CLocalSetFolderIO : public ISetFolderIO {
public:
    [[nodiscard]] bool MakeFolder(const wxString& path) override;
    [[nodiscard]] bool Rename(const wxString& from, const wxString& to) override;
    [[nodiscard]] bool DeleteFolder(const wxString& path) override;
    [[nodiscard]] bool Exchange(const wxString& a, const wxString& b) override;
    [[nodiscard]] bool Copy(const wxString& from, const wxString& to) override;
    [[nodiscard]] bool Sync(const wxString& path, bool whole) override;
    int WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter) override;
    [[nodiscard]] bool WriteMark(const wxString& path, const std::string& text, int* held) override;
    [[nodiscard]] bool RemoveEmptyFolder(const wxString& path) override;

protected:
    // fsync of an open file (folder false) or folder: 0, else -1 with errno
    // at the reason. Tests replace it to answer as other file systems do.
    virtual int Flush(int descriptor, bool folder);

private:
    // Flushes one file or folder, not through a link.
    [[nodiscard]] bool SyncEntry(const std::string& path, bool folder);
};

// How putting a folder into another's place ended: done; nothing changed;
// folder could not take the other's name, which was put back; or neither
// could (the other is then in aside).
enum class EReplaced { Done, Unchanged, PutBack, Stuck };
// Puts folder into the place of target, both in the SET folder set: in
// one step where the file system can (target then in folder's former
// place), else by renames: target to a free "TuneDeck.bak*" name, folder
// to target's own spelling, target put back when that fails. aside is
// where target went, or was to go (empty when no free name could be
// found); errno at the reason of the step that failed.
EReplaced ReplaceFolder(ISetFolderIO& io, const wxString& set, const wxString& folder,
                        const wxString& target, wxString& aside);

// --- The folder steps of a save
//
// A save builds the new TuneDeck in a folder "TuneDeck.new" (or the next
// free name) beside the old one, marks it as its build first (holding the
// mark's lock while it builds), copies into it every member of the old one
// that opening did not read (not the old one's marks), forces it whole to
// the disk, marks it whole and swaps the two in one step where the file
// system can (else: the old one to "TuneDeck.bak", or the next free name,
// the new one to its place, the old one put back when that fails). The SET
// keeps its own spelling of the TuneDeck folder. Only once the SET folder's
// changed entries are on the disk is the old TuneDeck deleted, with what
// earlier saves of the editor left, as their marks tell: a build that was
// not finished (unless a running save holds its lock). A whole build is
// kept: one that may be newer than that TuneDeck for opening to offer, an
// older one because a copy the user made of a TuneDeck carries the same
// marks as a TuneDeck an interrupted save left aside; a folder without
// the marks (made by hand, or by a version that did not mark its saves) is
// never removed, and neither is one whose marks cannot be read (that one is
// reported). Every failure before the swap leaves the SET as it was; a SET
// folder that the save made goes again when nothing but the save's own
// folder landed in it.
//
// The SET folder is taken as the folder it names on disk, however it is
// spelt. Messages name the user's SET and TuneDeck folders (never the
// temporary one alone) and the system's reason.
class CTuneDeckSave {
public:
    CTuneDeckSave(ISetFolderIO& io, const wxString& setFolder);
    ~CTuneDeckSave();
    CTuneDeckSave(const CTuneDeckSave&) = delete;
    CTuneDeckSave& operator=(const CTuneDeckSave&) = delete;
    // Makes the SET folder when missing (and forces its entry in its
    // folder to the disk), the new TuneDeck folder and its entries folder
    // "SONGDB.TDD".
    [[nodiscard]] bool Begin();
    // The new TuneDeck folder, where the caller writes.
    const wxString& GetBuilding() const { return building; }
    // The TuneDeck folder as the user knows it.
    wxString GetTuneDeck() const;
    // Copies the members of the previous TuneDeck folder that are not in
    // read (paths relative to it, "/" between parts) into the new one, a
    // member whose name the new one uses under a free name.
    [[nodiscard]] bool KeepUnread(const std::set<wxString>& read);
    // The members kept, relative to the new folder.
    const std::vector<wxString>& GetKept() const { return kept; }
    // Puts the new folder in place and clears the old one; fails, and
    // replaces nothing, when the TuneDeck is no longer the folder Begin
    // found (another save put its own in place meanwhile).
    [[nodiscard]] bool Commit();
    // After a failure before Commit: deletes the new folder, and the SET
    // folder when this save made it and nothing else is in it; what it
    // cannot delete is named in GetLeftBehind.
    void Abandon();
    // The last failure's message; lines about what was left behind (folders
    // that could not be removed, complete copies kept) also after a
    // success.
    const wxString& GetError() const { return error; }
    const std::vector<wxString>& GetLeftBehind() const { return leftBehind; }

private:
    [[nodiscard]] bool Fail(const wxString& text);
    // Fail, then Abandon.
    [[nodiscard]] bool FailAndAbandon(const wxString& text);
    // Deletes a folder; a line in leftBehind (what, the path, the reason)
    // when it stays.
    bool Clear(const wxString& folder, const wxString& what);
    // A rename that failed: its message (lead, from, to), then Abandon.
    void RenameFailed(const wxString& from, const wxString& to, const wxString& lead);
    [[nodiscard]] bool RenameOrAbandon(const wxString& from, const wxString& to,
                                       const wxString& lead);
    [[nodiscard]] bool KeepFolder(const wxString& from, const wxString& to,
                                  const wxString& relative, const std::set<wxString>& read);
    void ClearLeftovers(const wxString& old);
    // Drops the lock of the build mark.
    void Release();
    ISetFolderIO& io;
    wxString set;
    wxString building;
    wxString previous;
    bool createdSet = false;  // this save made the SET folder
    uint64_t number = 0;      // this save's number, in its marks
    int lock = -1;            // the build mark, locked while building
    std::string found;        // the TuneDeck folder Begin found
    wxString error;
    std::vector<wxString> kept;
    std::vector<wxString> leftBehind;
};

// The complete copies of a TuneDeck ("TuneDeck.bak*" and "TuneDeck.new*"
// folders that hold a TuneDeck opening can read) that interrupted saves
// left in a SET, the newest first: the editor's whole builds by the number
// of their save, highest first; then folders without marks by the latest
// change of their entries and lists files (at the same time a
// "TuneDeck.new*" before a "TuneDeck.bak*"). A build that was not finished
// is no copy. Empty when there is none or the SET cannot be listed.
std::vector<wxString> FindTuneDeckCopies(const wxString& setFolder);
// The newest of them, empty when there is none.
wxString FindTuneDeckCopy(const wxString& setFolder);
// The newest of the editor's whole builds among those copies when its save
// came after the one that wrote the SET's TuneDeck folder tuneDeck, as the
// numbers in their marks tell; empty when there is none, or when tuneDeck
// carries no marks of a whole build (nothing then tells which is newer:
// file times are not trusted for that).
wxString FindNewerTuneDeckCopy(const wxString& setFolder, const wxString& tuneDeck);

// The interface in use: the local file system unless a test installed
// another.
ISetFolderIO& GetSetFolderIO();
// Installs io (not owned) until it is reset with null.
void SetSetFolderIOForTest(ISetFolderIO* io);
