// How a save replaces the TuneDeck of a ".SET" folder: the build, the
// swap, the removal of the old TuneDeck and of what earlier saves left.
// The lock it holds is in SetLock.h, the marks it writes in FolderMarks.h,
// the swap in FolderSwap.h, the copies opening offers in TuneDeckCopies.h.
//
// Every file system change goes through ISetFolderIO (SetFolderIO.h), so
// that tests make any single step fail or stop there.
#pragma once

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/Leftovers.h"
#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/SetLock.h"
#include "app/setfolder/TuneDeckSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

// --- The folder steps of a save
//
// A save builds the new TuneDeck beside the old one (see the marks in SaveMarks.h),
// holding the lock of the SET (the caller's, or its own taken in Begin),
// copies into it every member of the old one that opening did not read
// (not the old one's marks, told by their bytes: another's file under a
// mark's name is kept under a free name), forces it whole to the disk,
// marks it whole and swaps the two in one step where the file system can
// (else: the old
// one to "TuneDeck.bak", or the next free name, the new one to its place,
// the old one put back when that fails). The SET keeps its own spelling of
// the TuneDeck folder (also on a medium that ignores case, which finds it
// under any); a TuneDeck that is a link is not replaced. Only once
// the SET folder's changed entries are on the disk is the old TuneDeck
// removed, when the folder moved aside is the one Begin found (its
// descriptor is kept open: an unreferenced folder's inode number may change
// on some file systems) and still holds what Begin compared (a swap that
// moved aside anything else is undone at once; a program that changed the
// old TuneDeck since the swap keeps it, named), with what earlier saves of
// the editor left, as Leftovers.h decides: each only when nothing is lost
// with it, and what nothing proves the editor's own, or no longer built, is
// kept and named. A folder without the marks, a copy of a marked folder
// (where the medium tells), and one whose marks cannot be read (reported)
// are never removed. Whether the old TuneDeck went or stays, the save then
// records its marks as the TuneDeck in use in the record of the SET
// (".TDEditTuneDeck", SaveMarks.h) and takes them out of it. Every failure before the swap leaves the SET
// as it was; a SET folder that the save made goes again when nothing but
// the save's own folder landed in it.
//
// The SET folder is taken as the folder it names on disk, however it is
// spelt. Messages name the user's SET and TuneDeck folders (never the
// temporary one alone) and the system's reason. They are kept as what
// happened, each path as the save knows it in the SET it holds, and made
// when they are read, with the SET where it is then (CSetWords).
// How a step of a save ended: taken; not taken because the TuneDeck is not
// the one the user agreed to replace (nothing was replaced: the caller
// asks); not taken because another save of the SET holds its lock all
// through the wait; failed (GetError says why); or, of Commit alone, taken
// but not confirmed: the build is the TuneDeck, but the SET folder's
// changes could not be forced to the disk after the swap, so a medium
// removed then may hold the previous TuneDeck again once it is back.
// Nothing was removed (the previous TuneDeck stays beside the new one), no
// swap is undone, and GetError says where each is and that the user is to
// save again. A step that did not end Done or Unconfirmed has left the SET
// as it was (Abandon ran).
enum class ESaveStep { Done, Changed, Busy, Failed, Unconfirmed };

// What a save made in its build, as it made it (IMadeListener): kept for
// the save's own removal of the build, and appended to the build's record
// ".TDEditWritten" (SaveMarks.h), through the descriptor that created it,
// for a later save's. Only entries in the build (a folder of it, known by
// its identity while it is held open or recorded) are recorded.
class CBuildRecord : public IMadeListener {
public:
    // Examines what was made through io.
    explicit CBuildRecord(ISetFolderIO& setIO) : io(setIO) {}
    // The text the record begins with, before it exists.
    void Begin(const std::string& head);
    // Records from now on into file (the record, open), for the build open
    // at build; changeTimes: the medium keeps change times (else each file
    // is recorded with the digest of the bytes written).
    void Start(CDescriptor build, CDescriptor file, bool changeTimes);
    // A file is recorded twice: as it was created (being written), and
    // once written; the later line takes the earlier one's place.
    void Begun(int folder, const std::string& name, int descriptor) override;
    void Made(int folder, const std::string& name, int descriptor,
              const SWrittenFile* written) override;
    // Lets go of the record and the build (their descriptors).
    void Stop();
    const std::vector<STuneDeckEntry>& Entries() const { return entries; }
    // Whether an entry of that name (relative to the build) was recorded.
    bool Names(const std::string& name) const;
    // Everything the record was to hold, written or not.
    const std::string& Text() const { return text; }

private:
    void Record(int folder, const std::string& name, int descriptor, const SWrittenFile* written,
                bool begun);

    ISetFolderIO& io;
    CDescriptor build;
    CDescriptor file;
    bool changeTimes = true;
    std::map<std::pair<uint64_t, uint64_t>, std::string> folders;  // by device and inode
    // The folders made in it, held open while it is recorded: at most
    // kHeldFolders, well within the descriptors a process may hold.
    static constexpr size_t kHeldFolders = 64;
    std::vector<CDescriptor> held;
    std::vector<STuneDeckEntry> entries;
    std::string text;
};

class CTuneDeckSave {
public:
    // held: the lock of the SET the caller took (null, or not held: Begin
    // takes one of its own).
    CTuneDeckSave(ISetFolderIO& io, const wxString& setFolder, CSetLock* held = nullptr);
    ~CTuneDeckSave();
    CTuneDeckSave(const CTuneDeckSave&) = delete;
    CTuneDeckSave& operator=(const CTuneDeckSave&) = delete;
    // Makes the SET folder when missing (and forces its entry in its
    // folder to the disk), takes the lock, pins the TuneDeck and compares
    // it with agreed, the state the user agreed to replace (a snapshot
    // recorded when the book was read, or when the user was asked; None for
    // a SET folder that did not exist; Unknown when nothing is known, which
    // matches nothing): Changed when they differ, also where no lock could
    // be taken (a new SET folder, a file system that keeps no locks). Then
    // numbers the save and makes the new TuneDeck folder with its mark and
    // its entries folder "SONGDB.TDD".
    [[nodiscard]] ESaveStep Begin(const STuneDeckSnapshot& agreed);
    // The new TuneDeck folder, where the caller writes.
    const wxString& GetBuilding() const { return building; }
    // Hears of what the caller wrote into the build (ISetFolderIO's
    // WriteExport): the save removes a build it gives up only as it made it.
    IMadeListener* GetMadeListener() { return &record; }
    // Opens the new TuneDeck folder, or its folder member when given, for
    // the caller to write in: the build this save holds open since it made
    // it, whatever its name holds by then (its member never through a
    // link). Failed with the reason otherwise.
    CIOResult OpenBuilding(const wxString& member, CDescriptor& folder) const;
    // The SET folder the save holds, where it is now (one moved away while
    // the save held it is named where it went): what its words name.
    wxString GetSet();
    // The TuneDeck folder as the user knows it.
    wxString GetTuneDeck() const;
    // Copies the members of the previous TuneDeck folder that are not in
    // read (paths relative to it, "/" between parts) into the new one, a
    // member whose name the new one uses under a free name. A file at its
    // top under a mark's name is left only while its bytes are the
    // editor's mark (IsEditorMarkFile); anything else there is a member,
    // kept under a numbered name that no mark uses (the build's own marks
    // are written under those names) and said once the build is in place.
    [[nodiscard]] bool KeepUnread(const std::set<wxString>& read);
    // The members kept, relative to the new folder.
    const std::vector<wxString>& GetKept() const { return kept; }
    // The files this save wrote into its build (relative to it, "/"
    // between parts), as it recorded making them, the members it kept
    // aside: what a window counts as read once the build is the TuneDeck.
    // Never a listing: what another program put there meanwhile is no
    // file the save wrote, and the next save keeps it.
    std::set<wxString> GetWritten() const;
    // The TuneDeck this save installed, as it recorded making it (each
    // file with its inode and change time where the medium keeps them,
    // else the digest of the bytes written), under the TuneDeck's spelling
    // and without the marks it took out: what the window agreed to replace
    // at its next save. Never a look at the folder: what another program
    // changed there since the swap differs from it, and the next save asks.
    // Not recorded (matches nothing) before a save is done, or where its
    // marks could not all be taken out.
    STuneDeckSnapshot GetInstalled() const;
    // The number of this save, once Begin numbered it (0 before): above
    // every number the marks in the SET held, and every later save's is
    // above it.
    uint64_t GetNumber() const { return mark.number; }
    // Puts the new folder in place and clears the old one; Changed, and
    // replaces nothing, when the TuneDeck is no longer the folder Begin
    // pinned holding what Begin compared. The swap renames in the SET
    // folder the lock holds open; a swap that moved aside anything else
    // (another save's TuneDeck put in place meanwhile, where no lock kept
    // it out), or put anything but this save's build in place, is undone at
    // once and answers Changed. The folder moved aside goes only while it
    // still holds what Begin compared; else it is kept and named.
    // Unconfirmed where the swap's changes could not be forced to the disk:
    // the old one is kept, and GetInstalled says what was installed.
    [[nodiscard]] ESaveStep Commit();
    // After a failure before Commit: removes the new folder (only while it
    // is the one this save built), and the SET folder when this save made it
    // and nothing else is in it; what it cannot remove is named in
    // GetLeftBehind.
    void Abandon();
    // The last failure's message; lines about what was left behind (folders
    // that could not be removed, complete copies kept) also after a
    // success.
    // Both are made as they are read, from what happened, naming the SET
    // where it is then (where the save last held it, once it let go): a
    // line about a step before the SET was moved away names the folder
    // where it went, never another put under its old name.
    wxString GetError();
    std::vector<wxString> GetLeftBehind();
    // The last failure, as it happened, to be said with GetLeftBehind
    // (SayFailed).
    const CSetWords& GetFailure() const { return error; }
    // failure (the save's own, or the writing's that the save served),
    // said with the lines about what was left behind: where anything stays,
    // it says that the SET's TuneDeck was not changed, not the SET.
    wxString SayFailed(const CSetWords& failure);
    // Once the save has ended (done, failed or abandoned): lets go of what
    // it holds (the lock of the build mark, the pinned TuneDeck), its own
    // lock of the SET included.
    void ReleaseLocks();

private:
    // The failure's one message (SaveFailedMessage): text, the reason (an
    // errno value taken before the text was built), that the SET was not
    // changed and what to do.
    [[nodiscard]] bool Fail(int reason, const CSetWords& text);
    // Fail, then Abandon.
    [[nodiscard]] ESaveStep FailAndAbandon(int reason, const CSetWords& text);
    // The steps of Begin, each Done or having abandoned the save.
    [[nodiscard]] ESaveStep MakeSetFolder();
    [[nodiscard]] ESaveStep LockSet();
    [[nodiscard]] ESaveStep PinTuneDeck();
    [[nodiscard]] ESaveStep CompareWithAgreed(const STuneDeckSnapshot& agreed);
    [[nodiscard]] ESaveStep NumberSave();
    [[nodiscard]] ESaveStep MakeBuild();
    // The steps of Commit, each Done or the save's answer (its message in
    // GetError): the build flushed and marked whole; the TuneDeck checked
    // to be still the folder Begin pinned; the build put in place, under
    // the TuneDeck's name where the SET had none (TakeTuneDeckName), else
    // swapped with the TuneDeck, which goes to old (SwapIn).
    [[nodiscard]] ESaveStep MakeBuildWhole();
    [[nodiscard]] ESaveStep CheckStillPinned();
    [[nodiscard]] ESaveStep TakeTuneDeckName();
    [[nodiscard]] ESaveStep SwapIn(wxString& old);
    // Whether an entry of that kind under the TuneDeck's name is another
    // program's that no save replaces (no folder), and the line that says
    // so.
    static bool IsNoFolder(EEntryKind kind);
    CSetWords NotAFolderLine() const;
    // After the build could not be put in place: names what stays beside
    // the TuneDeck (CLeftovers::NameWhatStays), but the folders in said.
    void NameWhatStays(const std::vector<wxString>& said);
    // Once the build is the TuneDeck: it is no build any more, the SET is
    // no longer this save's to remove, and the members kept under another
    // name are said.
    void RecordInstalled();
    // Forces the SET folder's changed entries to the disk before what the
    // save replaced (old, empty for none) goes; false, when they cannot be,
    // with the error that the disk did not confirm the save and where the
    // new TuneDeck and the old one are.
    [[nodiscard]] bool FlushSetFolder(const wxString& old);
    // Removes what the save replaced (old, empty for none) and clears the
    // leftovers of earlier saves.
    void RemoveReplaced(const wxString& old);
    // Whether the SET's TuneDeck is still the folder Begin pinned (none
    // when it pinned none), by the descriptor it holds: within one mount
    // the folder's identity; false with the reason when it cannot be
    // examined.
    TIOResultOf<bool> StillPinned() const;
    // The TuneDeck's name in the SET folder the lock holds (empty for none)
    // and what it is (not through a link); Unknown with the reason when the
    // SET, or the TuneDeck, cannot be examined.
    TIOResultOf<EEntryKind> FindTuneDeck(wxString& name) const;
    // Whether the swap moved aside the folder Begin pinned, still holding
    // what Begin compared, and put this save's build in its place (with
    // the reason where it cannot be told).
    enum class ESwapped { AsCompared, Otherwise, Unknown };
    TIOResultOf<ESwapped> CheckSwap(const wxString& old) const;
    // Undoes a swap that moved aside old: Changed when it was put back,
    // Failed (said) when it could not be.
    [[nodiscard]] ESaveStep PutBack(const wxString& old, ESwapped swapped, int reason);
    // Whether folder holds what Begin compared (its spelling aside).
    TIOResultOf<ESwapped> HoldsCompared(const wxString& folder) const;
    // Names folder, under the name the build's folder was made by, as
    // another program's put there before the save opened the folder it
    // made: left as it is, and named by no other line.
    void TakenBeforeOpened(const wxString& folder);
    // What is known of this save's build when the folder under its name is
    // not it.
    CSetWords BuildGoneLine() const;
    // Ends the save whose checked rename of its build from from to to met
    // another program's folder under the build's name (renamed: how it
    // ended; NotHeld, from and to the same, where a look found it), said
    // with when it was found and where that folder is when it could not go
    // back.
    [[nodiscard]] ESaveStep AnotherUnderBuildsName(const TIOResultOf<ERenamedHeld>& renamed,
                                                   const wxString& from, const wxString& to,
                                                   const wxString& when);
    // The answer of a save that found the TuneDeck changed as it swapped.
    CSetWords ChangedWhileSaved() const;
    // The message of the SET folder that cannot be read.
    CSetWords Unreadable() const;
    // The message of a SET folder this save made that another program
    // replaced under its name before the save opened it.
    CSetWords AnothersFolderUnderSetsName() const;
    // Removes this save's build, the folder of that identity, over what it
    // holds as the removal begins (CLeftovers::Remove, its removal mark
    // written first); false, with a line in leftBehind (line of where the
    // folder is then, and the reason; or what changed meanwhile), when it
    // stays.
    [[nodiscard]] bool Clear(const wxString& folder, const SFolderIdentity* identity,
                             const std::function<CSetWords(const wxString& where)>& line);
    // Whether the folder building names in the SET folder the lock holds
    // is, right then, the build this save holds.
    bool IsOwnBuild() const;
    // The folder pinned (under the name folder), held by its descriptor.
    CHeldFolder Pinned(const wxString& folder) const;
    // The build: the folder made for it, held by its descriptor (under the
    // name building).
    CHeldFolder Build() const;
    // Copies the members of the old folder from (the folder pinned, or a
    // folder below it at relative) that are not in read into the folder to
    // of the build.
    [[nodiscard]] bool KeepFolder(const CHeldFolder& from, const CHeldFolder& to,
                                  const wxString& relative, const std::set<wxString>& read);
    // Removes the TuneDeck the swap moved aside (old); where it stays, it
    // is named in leftBehind.
    void RemoveOld(const wxString& old);
    // Once the swap is done, whether what the save replaced went or stays
    // (kept and named): records this save's marks beside the TuneDeck it
    // installed, then takes them out of it. Where a step fails the marks
    // stay, said, and the next save replaces the TuneDeck.
    void TakeMarksOut();
    // Writes the record of the SET anew with this save's marks as the
    // TuneDeck in use, and its build no longer in progress (nor the builds
    // no longer in the SET).
    CIOResult WriteInstalledRecord();
    // Takes out of record the builds (in progress and declined) that are no
    // longer in the SET: only where the SET was listed and every folder in
    // it examined, and each folder proven another one than the build.
    void DropGoneBuilds(CSetRecord& record) const;
    // Names this save's build, once marked, as in progress in the record of
    // the SET, with the names (their bytes in the SET) its renames are to
    // claim; what keeps the record from naming it is said, and the save
    // goes on.
    void RecordBuilding(const std::vector<std::string>& claimed);
    // Once the save removed its build when it gave up: takes the build out
    // of the record again, leaving the record as the save found it (none
    // where there was none).
    void ForgetBuilding();
    // A line about the record of the SET: its path, then text.
    CSetWords RecordLine(const wxString& text) const;
    // Says, once the build is the TuneDeck, where each member under a
    // mark's name that the save kept went.
    void SayRenamedMarks();
    // Where the SET folder the lock holds is now (where it was last seen
    // held, once the lock is let go): what the words name it by.
    wxString Place();
    // Where the system says the folder held as folder is (HeldFolderPath),
    // spelled below the SET as the save was given it: that path names the
    // SET where it was at this moment, and the words say it wherever the
    // SET is when they are read.
    wxString HeldInSet(int folder) const;
    // ReleaseLocks, without a look at where the SET is (the caller's lock
    // may be gone by the time the save is).
    void LetGo();
    // Takes out of the folder made for the build, before it goes (Abandon),
    // the build mark whose write failed, only while its bytes are what this
    // save began to write.
    void TakeOutUnfinishedMark();
    // Removes the SET folder this save made (Abandon), in the folder that
    // holds it, only while its name there is still that folder and it is
    // empty.
    void RemoveMadeSet();
    // The SET folder the lock holds open (borrowed from the lock), shown by
    // set: what every step of the save takes.
    CHeldFolder Held() const;
    ISetFolderIO& io;
    wxString set;
    wxString building;
    wxString built;  // the name the build took, where the swap looks for it
    wxString previous;
    CSetLock ownLock;
    CSetLock& setLock;
    bool createdSet = false;     // this save made the SET folder
    bool removedSet = false;     // and removed it again as it gave up
    CHeldFolder setParent;       // the folder that holds the SET it made
    CDescriptor madeSet;         // the SET folder it made, held open
    SSaveMark mark;              // this save's marks (its folder once the build mark is written)
    CDescriptor madeFolder;      // the folder made for the build, held open: the build
    CDescriptor entriesFolder;   // its entries folder, held open as it was made
    std::string begunMark;       // the build mark as the save began to write it
    bool marksOut = false;       // the installed TuneDeck's marks were taken out
    bool buildRecorded = false;  // the SET's record may name the build in progress
    bool recordFound = false;    // the SET held a record when the build was named
    std::string recordWritten;   // the record as naming the build wrote it
    SFolderMarks replacedMarks;  // those of the TuneDeck it replaces, as Begin found it
    CDescriptor lock;            // the build mark, locked while building
    CDescriptor pinned;          // the TuneDeck folder Begin found
    CBuildRecord record;         // what this save made in its build
    STuneDeckSnapshot compared;  // what it held as Begin compared it
    CSetWords error;
    std::vector<wxString> kept;
    // Whether name (relative to the build, "/" between parts) is a member
    // kept or lies in one.
    bool InKept(const wxString& name) const;
    // The TuneDeck this save wrote, as GetInstalled tells it whether or not
    // its marks are out yet (the fingerprint leaves them out).
    STuneDeckSnapshot Written() const;
    // Members under a mark's name (relative to the old TuneDeck) and the
    // names they were kept under.
    std::vector<std::pair<wxString, wxString>> renamedMarks;
    std::vector<CSetWords> leftBehind;
    wxString place;  // where the SET was last seen held
    CLeftovers leftovers;
};
