// How a save replaces the TuneDeck of a ".SET" folder, and what it leaves
// for opening to find: the lock of the SET, the marks of the editor's own
// saves, the build, the swap, the removal of the old TuneDeck, and the
// complete copies that interrupted saves left.
//
// Every file system change goes through ISetFolderIO (SetFolderIO.h), so
// that tests make any single step fail or stop there.
#pragma once

#include "app/SetFolderIO.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <wx/string.h>

// --- The lock of a SET
//
// Every save holds one exclusive lock on the SET folder (flock on a
// descriptor of the folder itself: nothing is written on the medium for
// it) from its check that the TuneDeck is still what was read, through the
// swap, to the removal of the old TuneDeck; opening holds it while it
// examines and restores copies and reads the TuneDeck. The lock belongs to
// the descriptor, so two saves of one program exclude each other too.

// How long taking the lock waits while another save holds it.
constexpr int kSetLockWaitMs = 3000;
// Makes every wait last ms instead (negative: kSetLockWaitMs again).
void SetSetLockWaitForTest(int ms);

class CSetLock {
public:
    CSetLock() = default;
    ~CSetLock();
    CSetLock(const CSetLock&) = delete;
    CSetLock& operator=(const CSetLock&) = delete;
    // Taken; held by another save all through the wait; or the folder could
    // not be opened or locked (errno at the reason).
    enum class ETake { Taken, Busy, Failed };
    ETake Take(const wxString& setFolder);
    void Release();
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

// The message of a save (opening false) or an opening that found the SET
// held by another save all through its wait.
wxString SaveRunningMessage(const wxString& setFolder, bool opening);

// --- The marks of the editor's own saves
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
// folder the mark was written into ("folder", its inode number and, where
// the file system keeps it, its birth time; never the device, which
// changes when a medium is plugged in again), so that a copy of a marked
// folder is never taken for the editor's own; and the fingerprint of the
// TuneDeck the build was made to replace ("replaces", "none" when the SET
// had none, "unknown" when it could not be examined whole), so that
// opening tells a whole build newer than the TuneDeck
// whatever marks the TuneDeck carries. Marks of earlier versions hold only
// the first two lines: they order saves but never prove a folder the
// editor's own.
//
// The marks go with the folder into the TuneDeck's place (the instrument
// reads only "SONGDB.TDD" and "LISTDB.TDL" there). Before a save removes a
// folder of its own (the old TuneDeck, an unfinished build) it writes
// ".TDEditRemoval" into it ("TDEdit removal" and the folder's identity),
// forced to the disk, removes everything else and that mark last: a later
// save finishes what an interrupted removal left. While a save builds, it
// holds an exclusive lock (flock) on its ".TDEditBuild".
//
// Marks are read as untrusted input: at most kMaxMarkSize bytes, exactly
// the forms above; anything else counts as no mark.
extern const wxChar* const kBuildMarkName;
extern const wxChar* const kDoneMarkName;
extern const wxChar* const kRemovalMarkName;
constexpr size_t kMaxMarkSize = 160;
constexpr uint64_t kMaxSaveNumber = 9999999999999999999u;

struct SSaveMark {
    uint64_t number = 0;
    // The identity of the folder the mark was written into; empty in the
    // form of earlier versions.
    std::string folder;
    // The fingerprint of the TuneDeck the build replaces, or "none"; empty
    // in the form of earlier versions.
    std::string replaces;
    bool operator==(const SSaveMark& other) const
    {
        return number == other.number && folder == other.folder && replaces == other.replaces;
    }
};
// The text of a mark (of the earlier form when mark.folder is empty).
std::string SaveMarkText(const SSaveMark& mark);
// The text of a mark of earlier versions, of save number.
std::string SaveMarkText(uint64_t number);
// The mark of bytes; false when they are not a mark.
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, SSaveMark& mark);
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, uint64_t& number);
// The text of a removal mark of the folder of that identity, and its
// reading (false when the bytes are no such mark).
std::string RemovalMarkText(const std::string& folder);
[[nodiscard]] bool ParseRemovalMark(const std::string& bytes, std::string& folder);
// The identity of a folder as marks hold it (not through a link); empty
// (errno at the reason) when it cannot be examined.
std::string FolderIdentity(const wxString& folder);
// Whether the identity a mark holds is that of the folder now: the same
// inode number and birth, or, where the file system keeps births, the same
// birth under another number (FAT numbers a folder anew when it reads it
// again).
bool IsSameFolder(const std::string& marked, const std::string& now);
// The fingerprint of the TuneDeck folder tuneDeck (its tree's names, kinds,
// sizes and modification times, the marks at its top aside), "none" for
// an empty path; empty (errno at the reason) when it cannot be examined.
std::string TuneDeckFingerprint(const wxString& tuneDeck);

// What the marks of a folder say: no mark of the editor (a folder the
// editor did not make), a build that was not finished, a whole build, or
// unknown (errno at the reason) when a mark cannot be read.
enum class ESaveMarks { None, Unfinished, Complete, Unknown };
struct SFolderMarks {
    ESaveMarks state = ESaveMarks::None;
    SSaveMark mark;  // the build mark
    // The build mark was written into this very folder: the folder is the
    // editor's own, not a copy of one.
    bool own = false;
};
SFolderMarks ReadFolderMarks(const wxString& folder);
ESaveMarks ReadSaveMarks(const wxString& folder, uint64_t& number);
// Whether a running save holds the lock of the build mark in folder (also
// when the mark cannot be opened to find out).
bool IsBuildInProgress(const wxString& folder);

// --- The swap

// How putting a folder into another's place ended: done; no free name to
// move target aside under (the SET could not be listed); the one-step swap
// failed; target could not be moved aside; folder could not take target's
// name, and target was put back; or neither could (target is in aside).
enum class EReplaced { Done, NoFreeName, SwapFailed, AsideFailed, PutBack, Stuck };
// Puts folder into the place of target, both in the SET folder set: in
// one step where the file system can (target then in folder's former
// place), else by renames: target to a free "TuneDeck.bak*" name, folder
// to target's own spelling, target put back when that fails. aside is
// where target went, or was to go; errno at the reason of the step that
// failed.
EReplaced ReplaceFolder(ISetFolderIO& io, const wxString& set, const wxString& folder,
                        const wxString& target, wxString& aside);
// The message of an outcome other than Done, with the reason error: of a
// save (folder is its build) or of the restore of a copy.
wxString ReplaceFailureMessage(EReplaced outcome, bool restoring, const wxString& set,
                               const wxString& folder, const wxString& target,
                               const wxString& aside, int error);

// --- The folder steps of a save
//
// A save builds the new TuneDeck beside the old one (see the marks above),
// holding the lock of the SET (the caller's, or its own taken in Begin),
// copies into it every member of the old one that opening did not read
// (not the old one's marks), forces it whole to the disk, marks it whole
// and swaps the two in one step where the file system can (else: the old
// one to "TuneDeck.bak", or the next free name, the new one to its place,
// the old one put back when that fails). The SET keeps its own spelling of
// the TuneDeck folder; a TuneDeck that is a link is not replaced. Only once
// the SET folder's changed entries are on the disk is the old TuneDeck
// removed, when the folder moved aside is the one Begin found (its
// descriptor is kept open: an unreferenced folder's inode number may change
// on some file systems), with what earlier saves of the editor left, as
// their marks tell: a build that was not finished, provably the editor's
// own, that no running save holds; a removal that was not finished; a
// "TuneDeck.tmp*" folder holding nothing but a build mark. A whole build is
// kept (one that may be newer than that TuneDeck for opening to offer, an
// older one because a copy the user made of a TuneDeck carries marks too);
// a folder without the marks, a copy of a marked folder, one whose marks
// cannot be read (reported) are never removed. Every failure before the
// swap leaves the SET as it was; a SET folder that the save made goes again
// when nothing but the save's own folder landed in it.
//
// The SET folder is taken as the folder it names on disk, however it is
// spelt. Messages name the user's SET and TuneDeck folders (never the
// temporary one alone) and the system's reason.
class CTuneDeckSave {
public:
    // held: the lock of the SET the caller took (null, or not held: Begin
    // takes one of its own).
    CTuneDeckSave(ISetFolderIO& io, const wxString& setFolder, CSetLock* held = nullptr);
    ~CTuneDeckSave();
    CTuneDeckSave(const CTuneDeckSave&) = delete;
    CTuneDeckSave& operator=(const CTuneDeckSave&) = delete;
    // Makes the SET folder when missing (and forces its entry in its
    // folder to the disk), takes the lock, makes the new TuneDeck folder and
    // its entries folder "SONGDB.TDD".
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
    // found.
    [[nodiscard]] bool Commit();
    // After a failure before Commit: removes the new folder, and the SET
    // folder when this save made it and nothing else is in it; what it
    // cannot remove is named in GetLeftBehind.
    void Abandon();
    // The last failure's message; lines about what was left behind (folders
    // that could not be removed, complete copies kept) also after a
    // success.
    const wxString& GetError() const { return error; }
    const std::vector<wxString>& GetLeftBehind() const { return leftBehind; }
    // Once the save has ended (done, failed or abandoned): lets go of what
    // it holds, its own lock of the SET included.
    void ReleaseLocks() { Release(); }

private:
    [[nodiscard]] bool Fail(const wxString& text);
    // Fail, then Abandon.
    [[nodiscard]] bool FailAndAbandon(const wxString& text);
    // Removes a folder of the editor's own of that identity, marked for
    // removal first unless marked says it is already (whole when the mark
    // cannot be written); a line in leftBehind (line, the reason) when it
    // stays.
    bool Clear(const wxString& folder, const std::string& identity, const wxString& line,
               bool marked = false);
    [[nodiscard]] bool KeepFolder(const wxString& from, const wxString& to,
                                  const wxString& relative, const std::set<wxString>& read);
    void RemoveOld(const wxString& old);
    void ClearLeftovers(const wxString& old);
    // Drops the lock of the build mark, the pinned TuneDeck, and the lock of
    // the SET when it is this save's own.
    void Release();
    ISetFolderIO& io;
    wxString set;
    wxString building;
    wxString previous;
    CSetLock ownLock;
    CSetLock& setLock;
    bool createdSet = false;  // this save made the SET folder
    SSaveMark mark;           // this save's marks
    int lock = -1;            // the build mark, locked while building
    int pinned = -1;          // the TuneDeck folder Begin found
    std::string found;        // its spelling and identity
    wxString error;
    std::vector<wxString> kept;
    std::vector<wxString> leftBehind;
};

// The complete copies of a TuneDeck ("TuneDeck.bak*" and "TuneDeck.new*"
// folders that hold a TuneDeck opening can read) that interrupted saves
// left in a SET, the newest first: the editor's whole builds by the number
// of their save, highest first; then folders without marks by the latest
// change of their entries and lists files (at the same time a
// "TuneDeck.new*" before a "TuneDeck.bak*"). A build that was not finished,
// and a folder whose removal was begun, is no copy. Empty when there is
// none or the SET cannot be listed.
std::vector<wxString> FindTuneDeckCopies(const wxString& setFolder);
// The newest of them, empty when there is none.
wxString FindTuneDeckCopy(const wxString& setFolder);
// The newest of the editor's whole builds among those copies that was made
// to replace the SET's TuneDeck folder tuneDeck as it is now (its
// fingerprint), or whose save came after the one that wrote tuneDeck, as
// the numbers in their marks tell; empty when there is none (file times
// are not trusted for that).
wxString FindNewerTuneDeckCopy(const wxString& setFolder, const wxString& tuneDeck);
