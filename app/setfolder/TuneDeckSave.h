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
// The steps, marks and records are in docs/SAVING.md ("The steps of a
// save"); what earlier saves left is judged in Leftovers.h. Messages are
// kept as what happened and made when they are read, with the SET where it
// is then (CSetWords); they name the user's folders, never a temporary one
// alone, and the system's reason.
//
// How a step ended: taken; not taken because the TuneDeck is not the one
// the user agreed to replace (nothing replaced: the caller asks); another
// save holds the SET's lock all through the wait; failed (GetError); or, of
// Commit alone, taken but unconfirmed: the build is the TuneDeck but the SET
// folder's changes could not be forced to the disk, so nothing was removed
// nor undone, and GetError says where each TuneDeck is and to save again.
// A step that ended neither Done nor Unconfirmed left the SET as it was.
enum class ESaveStep { Done, Changed, Busy, Failed, Unconfirmed };

// What a save made in its build, as it made it (IMadeListener): for its own
// removal of the build, and appended to ".TDEditWritten" for a later save's.
// Only entries in the build (known by folder identity) are recorded.
class CBuildRecord : public IMadeListener {
public:
    explicit CBuildRecord(ISetFolderIO& setIO) : io(setIO) {}
    // The text the record begins with, before it exists.
    void Begin(const std::string& head);
    // Records from now on into file, for the build open at build;
    // changeTimes: the medium keeps them (else files go with their digest).
    void Start(CDescriptor build, CDescriptor file, bool changeTimes);
    // A file is recorded twice: as it was created (being written), and
    // once written; the later line takes the earlier one's place.
    void Begun(int folder, const std::string& name, int descriptor) override
    {
        Record(folder, name, descriptor, nullptr, true);
    }
    void Made(int folder, const std::string& name, int descriptor,
              const SWrittenFile* written) override
    {
        Record(folder, name, descriptor, written, false);
    }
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
    // Folders made in it, held open: few enough for a process's descriptors.
    static constexpr size_t kHeldFolders = 64;
    std::vector<CDescriptor> held;
    std::vector<STuneDeckEntry> entries;
    std::string text;
};

class CTuneDeckSave {
public:
    // held: the caller's lock (else Begin takes one); parent: held to make it in.
    CTuneDeckSave(ISetFolderIO& io, const wxString& setFolder, CSetLock* held = nullptr,
                  CHeldFolder parent = CHeldFolder());
    ~CTuneDeckSave();
    CTuneDeckSave(const CTuneDeckSave&) = delete;
    CTuneDeckSave& operator=(const CTuneDeckSave&) = delete;
    // Makes the SET folder when missing, takes the lock, pins the TuneDeck
    // and compares what it replaces (replaces; empty: all) with agreed, what
    // the user agreed to replace (None: no SET folder; Unknown matches
    // nothing): Changed when they differ, also where no lock could be taken.
    // Then numbers the save and makes the build with its mark and its entries
    // folder "SONGDB.TDD".
    [[nodiscard]] ESaveStep Begin(const STuneDeckSnapshot& agreed, TReplaced replaces = {});
    // The new TuneDeck folder, where the caller writes.
    const wxString& GetBuilding() const { return building; }
    // Hears of what the caller wrote into the build (WriteExport).
    IMadeListener* GetMadeListener() { return &record; }
    // Opens the build held since it was made, or its folder member (never
    // through a link), for the caller to write in.
    CIOResult OpenBuilding(const wxString& member, CDescriptor& folder) const;
    // The SET folder the save holds, where it is now: what its words name.
    wxString GetSet() { return Place(); }
    // The TuneDeck folder as the user knows it.
    wxString GetTuneDeck() const;
    // Copies the members of the previous TuneDeck not in read (relative,
    // "/" between parts) into the build, under a free name where the build
    // uses theirs. At its top a file under a mark's name that is no mark by
    // its bytes (IsEditorMarkFile) is kept under a numbered name, said once
    // the build is in place.
    [[nodiscard]] bool KeepUnread(const std::set<wxString>& read)
    {
        replaced = Replacing(read);
        return KeepUnreplaced();
    }
    // The same for every member but those it replaces (Begin's replaces).
    [[nodiscard]] bool KeepUnreplaced();
    // The members kept, relative to the new folder.
    const std::vector<wxString>& GetKept() const { return kept; }
    // The files this save recorded writing into its build (relative), the
    // members kept aside: what a window counts as read afterwards. Never a
    // listing: what another program put there is no file the save wrote.
    std::set<wxString> GetWritten() const;
    // The TuneDeck this save installed as recorded, without its marks: what
    // the window agreed to replace next. Never a look at the folder, so that
    // another program's change since differs and the next save asks.
    // Matches nothing before a save is done, or where a mark stayed in.
    STuneDeckSnapshot GetInstalled() const { return marksOut ? Written() : STuneDeckSnapshot(); }
    // The number of this save once Begin numbered it (0 before).
    uint64_t GetNumber() const { return mark.number; }
    // Puts the build in place and clears the old TuneDeck; Changed, and
    // replaces nothing, when the TuneDeck is no longer the folder Begin
    // pinned holding what it compared (a swap that met anything else is
    // undone at once). The folder moved aside goes only while it still
    // holds that; else it is kept and named.
    [[nodiscard]] ESaveStep Commit();
    // After a failure before Commit: removes the build while it is this
    // save's, and the SET folder it made while empty; what stays is named.
    void Abandon();
    // The last failure's message; lines about what was left behind (also
    // after a success). Made as they are read, naming the SET where it is
    // then (last held), never another folder put under its old name.
    wxString GetError();
    std::vector<wxString> GetLeftBehind();
    // The last failure, as it happened, to be said with SayFailed.
    const CSetWords& GetFailure() const { return error; }
    // failure (the save's or the writing's) with the lines about what was
    // left behind: where anything stays, the SET's TuneDeck was not changed.
    wxString SayFailed(const CSetWords& failure);
    // Once the save has ended: lets go of all it holds, its own lock too.
    void ReleaseLocks();

private:
    // The failure's one message (SaveFailedMessage) of text and reason (an
    // errno value taken before the text was built).
    [[nodiscard]] bool Fail(int reason, const CSetWords& text);
    // Fail, or text as the error, then Abandon.
    [[nodiscard]] ESaveStep FailAndAbandon(int reason, const CSetWords& text);
    [[nodiscard]] ESaveStep Ended(ESaveStep step, const CSetWords& text);
    // The steps of Begin, each Done or having abandoned the save.
    [[nodiscard]] ESaveStep MakeSetFolder();
    [[nodiscard]] ESaveStep LockSet();
    [[nodiscard]] ESaveStep PinTuneDeck();
    [[nodiscard]] ESaveStep CompareWithAgreed(const STuneDeckSnapshot& agreed);
    [[nodiscard]] ESaveStep NumberSave();
    [[nodiscard]] ESaveStep MakeBuild();
    // The steps of Commit, each Done or the save's answer; the TuneDeck
    // swapped out goes to old.
    [[nodiscard]] ESaveStep MakeBuildWhole();
    [[nodiscard]] ESaveStep CheckStillPinned();
    [[nodiscard]] ESaveStep TakeTuneDeckName();
    [[nodiscard]] ESaveStep SwapIn(wxString& old);
    // An entry under the TuneDeck's name that no save replaces (no folder),
    // and the line saying so.
    static bool IsNoFolder(EEntryKind kind)
    {
        return kind == EEntryKind::RegularFile || kind == EEntryKind::Link ||
               kind == EEntryKind::Other;
    }
    CSetWords NotAFolderLine() const;
    // After the build could not be put in place: names what stays beside
    // the TuneDeck (CLeftovers::NameWhatStays), but the folders in said.
    void NameWhatStays(const std::vector<wxString>& said);
    TIOResultOf<bool> StillPinned() const;
    // The TuneDeck's name (empty: none) and kind (not through a link).
    TIOResultOf<EEntryKind> FindTuneDeck(wxString& name) const;
    enum class ESwapped { AsCompared, Otherwise, Unknown };
    // Undoes a swap that moved aside old: Changed, or Failed.
    [[nodiscard]] ESaveStep PutBack(const wxString& old, ESwapped swapped, int reason);
    // Whether folder holds what Begin compared (its spelling aside).
    TIOResultOf<ESwapped> HoldsCompared(const wxString& folder) const;
    // What is known of the build when the folder under its name is not it.
    CSetWords BuildGoneLine() const;
    // Ends the save whose rename of its build from from to to met another
    // program's folder under the build's name (NotHeld, from and to the
    // same, where a look found it), said with when.
    [[nodiscard]] ESaveStep AnotherUnderBuildsName(const TIOResultOf<ERenamedHeld>& renamed,
                                                   const wxString& from, const wxString& to,
                                                   const wxString& when);
    // The answer of a save that found the TuneDeck changed as it swapped.
    CSetWords ChangedWhileSaved() const;
    // The SET folder in words, and the message of one that cannot be read.
    CSetWords SetPath() const { return CSetWords::Path(WithTrailingSeparator(set)); }
    CSetWords Unreadable() const { return UnreadableSetMessage(set); }
    // Removes this save's build (CLeftovers::Remove); false, said, if it stays.
    [[nodiscard]] bool Clear(const wxString& folder, const SFolderIdentity* identity,
                             const std::function<CSetWords(const wxString& where)>& line);
    [[nodiscard]] bool KeepFolder(const CHeldFolder& from, const CHeldFolder& to,
                                  const wxString& relative);
    // Removes the TuneDeck the swap moved aside, or names it.
    void RemoveOld(const wxString& old);
    // Records this save's marks as the TuneDeck in use in the SET's record,
    // then takes them out of the TuneDeck (where that fails, said).
    void TakeMarksOut();
    // Takes out of record the builds (in progress and declined) proven no
    // longer in the SET.
    void DropGoneBuilds(CSetRecord& record) const;
    // Names the marked build as in progress in the SET's record, with the
    // names its renames claim; what keeps it from that is said.
    void RecordBuilding(const std::vector<std::string>& claimed);
    // Takes the build removed out of the record again, as it was found.
    void ForgetBuilding();
    CSetWords RecordLine(const wxString& text) const { return SetRecordLine(set, text); }
    // Where the SET folder held is now (last seen, once let go).
    wxString Place();
    // Where the system says the folder held is, spelled below the SET as
    // given, so that the words follow the SET.
    wxString HeldInSet(int folder) const;
    // ReleaseLocks without a look (the caller's lock may be gone by now).
    void LetGo();
    // The SET folder the lock holds: what every step of the save takes.
    CHeldFolder Held() const { return CHeldFolder::Borrow(setLock.Folder(), set); }
    CHeldFolder Build() const { return CHeldFolder::Borrow(madeFolder.Get(), building); }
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
    CDescriptor madeSet;         // the SET folder it made (or found made first), held open
    SSaveMark mark;              // this save's marks (its folder once the build mark is written)
    CDescriptor madeFolder;      // the folder made for the build, held open: the build
    CDescriptor entriesFolder;   // its entries folder, held open as it was made
    std::string begunMark;       // the build mark as the save began to write it
    bool marksOut = false;       // the installed TuneDeck's marks were taken out
    bool buildRecorded = false;  // the SET's record may name the build in progress
    bool recordFound = false;    // the SET held a record when the build was named
    std::string recordWritten;   // the record as naming the build wrote it
    CSetWords recordUnwritten;   // why it was not named: said where the build stays
    SFolderMarks replacedMarks;  // those of the TuneDeck it replaces, as Begin found it
    CDescriptor lock;            // the build mark, locked while building
    CDescriptor pinned;          // the TuneDeck folder Begin found
    CBuildRecord record;         // what this save made in its build
    STuneDeckSnapshot compared;  // what it held as Begin compared it
    TReplaced replaced;          // of that, what it replaces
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
