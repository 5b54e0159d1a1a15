// A folder that opening or a save works on, held open, with the path it is
// shown by.
//
// The SET folder (and each folder a step works on in it) travels from step
// to step as the folder itself, held open by a descriptor, never as a path
// string that each step resolves anew: a SET moved away while a step runs,
// and another folder put under its old name, leaves every later step
// working in the folder that was checked. What a step looks at below it,
// it looks up below the descriptor by one name at a time (the steps
// below), never through a link. The file system's steps by a path
// (ISetFolderIO) are taken through it alone: nothing in a SET is reached by
// a path walked from the SET folder.
//
// The path is kept for two uses only: as the key by which paths below the
// folder are told from others (JoinPath(Path(), name) is below it), and
// for the words. Words name the folder where it is as they are said
// (Shown): the path the held descriptor gives now, where that path still
// names the held folder; else the path it was held by.
//
// Ownership: a CHeldFolder opened by Hold owns its descriptor and closes it
// when it goes; it moves, it is never copied. The SET lock (CSetLock) holds
// the SET folder as one, and opening's offer and the restore take it by
// const reference from there: a step never outlives the folder it was
// given. One made by Borrow refers to a descriptor another owner keeps
// open for as long as it is used, and closes nothing: a save and its
// removals borrow the descriptor of the lock the save holds, shown by the
// path the save was given (its words say the SET where it is as they are
// read: Say).
#pragma once

#include "app/setfolder/SetFolderIO.h"
#include "platform/Descriptor.h"

#include <wx/string.h>

class CHeldFolder {
public:
    // Holds nothing: Fd() is kNoFolder until Hold.
    CHeldFolder() = default;
    CHeldFolder(CHeldFolder&&) noexcept = default;
    CHeldFolder& operator=(CHeldFolder&&) noexcept = default;
    CHeldFolder(const CHeldFolder&) = delete;
    CHeldFolder& operator=(const CHeldFolder&) = delete;

    // Opens the folder path names (through links on the way, as the user
    // spelt it) through io and holds it, shown by path (its trailing
    // separator aside). Failed, holding nothing, when it cannot be opened
    // as a folder: a look given it then fails with that reason, as a look
    // by its path would (ENOENT where nothing is there). flags: added to
    // the opening (O_PATH: a folder its owner may not read).
    [[nodiscard]] CIOResult Hold(ISetFolderIO& io, const wxString& path, int flags = 0);
    // The same for the entry of the folder open at folder named by the last
    // part of path, through a link there (as the user made it).
    [[nodiscard]] CIOResult HoldAt(ISetFolderIO& io, int folder, const wxString& path);
    // The folder open at fd, opened anew through that descriptor (never by
    // a name) and held with a descriptor of its own, shown by path.
    [[nodiscard]] CIOResult HoldSame(ISetFolderIO& io, int fd, const wxString& path);
    // The folder open at fd, which its owner keeps open while this one is
    // used, shown by path.
    static CHeldFolder Borrow(int fd, const wxString& path);
    // The same for the folder open at fd that holds the entry at the path
    // member, shown by the path of member's folder.
    static CHeldFolder BorrowHolding(int fd, const wxString& member);
    // The path that path names on disk, through links and ".." parts,
    // without a trailing separator (parts that do not exist yet as spelt);
    // path itself (without one) where it cannot be resolved.
    static wxString Resolved(ISetFolderIO& io, const wxString& path);
    // Lets go of the folder (closes the descriptor when it is its own).
    void Release();

    bool IsHeld() const { return Fd() >= 0; }
    // Done while it holds a folder; else the reason it holds none (EBADF
    // where it was never held).
    CIOResult Holding() const { return IsHeld() ? CIOResult() : CIOResult::Failure(unheld); }
    // The descriptor of the folder, kNoFolder when none is held.
    int Fd() const { return owned.IsOpen() ? owned.Get() : borrowed; }
    // The path it was held by, without a trailing separator: the key of
    // the paths below it.
    const wxString& Path() const { return path; }
    // The path of the entry name in it, for words and as a key (what is
    // in it is looked up below the descriptor, by the name).
    wxString Member(const wxString& name) const { return JoinPath(path, name); }

    // What it holds, each step below the descriptor through io by a name in
    // it (one part: never a path, never through a link on the way).
    // Nothing is looked up by the path again.

    // lstat of the entry name (the folder itself for an empty name).
    CIOResult Stat(ISetFolderIO& io, const wxString& name, struct stat& status) const;
    // What name is (not through a link); Unknown when it cannot be
    // examined.
    EEntryKind Kind(ISetFolderIO& io, const wxString& name) const;
    // The member name as the folder spells it: the exact name where it is
    // there, else the first entry (in name order) that differs only in
    // ASCII case; found is empty when there is none. Failed when neither
    // the name nor the folder can be examined.
    CIOResult Find(ISetFolderIO& io, const wxString& name, wxString& found) const;
    // The names of its entries (no "." or ".."), in byte order.
    CIOResult List(ISetFolderIO& io, std::vector<wxString>& names) const;
    // A name nothing in it uses, in any case: base, else base2, base3 ...
    CIOResult FreeName(ISetFolderIO& io, const wxString& base, wxString& name) const;
    // The bytes of the regular file name (more than limit: the first
    // limit + 1); failed with ENOENT when there is none, ELOOP for a link,
    // EISDIR (or EINVAL) for another entry, else the reason.
    CIOResult ReadSmall(ISetFolderIO& io, const wxString& name, size_t limit,
                        std::string& bytes) const;
    // The folder name in it, held by below: its own descriptor, shown by
    // Member(name). Never through a link. Below answers with it.
    CIOResult Open(ISetFolderIO& io, const wxString& name, CHeldFolder& below) const;
    CHeldFolder Below(ISetFolderIO& io, const wxString& name) const;
    // The entry name opened with flags (O_NOFOLLOW added).
    CIOResult OpenFile(ISetFolderIO& io, const wxString& name, int flags,
                       CDescriptor& opened) const;
    // Whether it is the folder other holds (device and inode).
    TIOResultOf<bool> Same(ISetFolderIO& io, const CHeldFolder& other) const;
    // Whether the entry name is, right then, the entry open at held.
    TIOResultOf<bool> Holds(ISetFolderIO& io, const wxString& name, int held) const;
    // Makes the folder name, held by made once checked to be the empty
    // folder made on this medium (ISetFolderIO::MakeFolder).
    CIOResult MakeFolder(ISetFolderIO& io, const wxString& name, CHeldFolder& made) const;
    // The same, the folder made kept in made (when given) by the caller.
    CIOResult MakeFolder(ISetFolderIO& io, const wxString& name, CDescriptor* made) const;
    // Creates the file name, which must not exist, with text, forced to
    // the disk; with held, locked and kept open there instead
    // (ISetFolderIO::WriteMarkIn).
    CIOResult MakeFile(ISetFolderIO& io, const wxString& name, const std::string& text,
                       CDescriptor* held = nullptr) const;
    // Puts the record name in place whole (ISetFolderIO::WriteRecord).
    CIOResult WriteRecord(ISetFolderIO& io, const wxString& name, const std::string& text) const;
    // Copies the entry name, with all below it, to toName in the folder to
    // holds (ISetFolderIO::Copy).
    CIOResult CopyTo(ISetFolderIO& io, const wxString& name, const CHeldFolder& to,
                     const wxString& toName, IMadeListener* made) const;
    // Renames from to the free name to in it (ISetFolderIO::Rename); swaps
    // two entries of it in one step (ISetFolderIO::Exchange).
    CIOResult Rename(ISetFolderIO& io, const wxString& from, const wxString& to) const;
    CIOResult Exchange(ISetFolderIO& io, const wxString& a, const wxString& b) const;
    // Removes the file name while it is the one recorded
    // (ISetFolderIO::RemoveRecordedFile); the empty folder name while it is
    // the folder open at held (ISetFolderIO::RemoveHeldFolder).
    CIOResult RemoveFile(ISetFolderIO& io, const wxString& name,
                         const STuneDeckEntry& recorded) const;
    CIOResult RemoveFolder(ISetFolderIO& io, const wxString& name, int held) const;
    // Forces its entries (with whole, all below it) to the disk.
    CIOResult Sync(ISetFolderIO& io, bool whole) const;

    // Where the folder is now, for words: the path the descriptor gives
    // now where the folder was moved away from Path() (another folder, or
    // nothing, under that path now) and that path names it; else Path().
    wxString Shown(ISetFolderIO& io) const;
    // path (Path() itself, or a path below it) as the folder is shown now;
    // any other path as it is. moved (when given): whether it was said
    // elsewhere than as given.
    wxString ShownPath(ISetFolderIO& io, const wxString& path, bool* moved = nullptr) const;
    // words said where the folder is now: each path of it (or below it)
    // they quote as Shown.
    wxString Say(ISetFolderIO& io, const CSetWords& words) const
    {
        return words.Said(path, Shown(io));
    }

private:
    // Keeps the reason of an opening into owned that failed (owned then
    // holds nothing); answers with it.
    CIOResult Keep(const CIOResult& opened);

    CDescriptor owned;
    int borrowed = kNoFolder;
    int unheld = EBADF;
    wxString path;
};
