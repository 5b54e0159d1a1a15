// A folder that opening or a save works on, held open, with the path it is
// shown by.
//
// The SET folder (and each folder a step works on in it) travels from step
// to step held open, never as a path each step resolves anew: a SET moved
// away meanwhile, another folder put under its old name, leaves every later
// step in the folder checked. What is in it is looked up below the
// descriptor one name at a time, never through a link; the file system's
// looks by a path (ISetFolderIO) are taken through it alone, at the path
// the user named. The path is kept only as the key of the paths below
// (Member) and for the words.
//
// One opened by Hold owns its descriptor; it moves, never copies (the SET
// lock holds the SET folder, and the steps take it by const reference).
// One made by Borrow refers to a descriptor another owner keeps open while
// it is used (a save borrows the lock's) and closes nothing.
#pragma once

#include "app/setfolder/SetFolderIO.h"
#include "platform/Descriptor.h"

#include <wx/string.h>

class CHeldFolder {
public:
    CHeldFolder() = default;
    CHeldFolder(CHeldFolder&&) noexcept = default;
    CHeldFolder& operator=(CHeldFolder&&) noexcept = default;
    CHeldFolder(const CHeldFolder&) = delete;
    CHeldFolder& operator=(const CHeldFolder&) = delete;

    // Opens the folder path names (through links, as the user spelt it)
    // and holds it, shown by path; failed, holding nothing (a look given it
    // then fails with that reason), where it cannot be opened as a folder.
    // flags: added to the opening (O_PATH: a folder its owner cannot read).
    [[nodiscard]] CIOResult Hold(ISetFolderIO& io, const wxString& path, int flags = 0);
    // Hold; where nothing is at path (ENOENT), the folder holding it instead
    // (Parent, TakeParent), where a save makes it with no second look.
    [[nodiscard]] CIOResult HoldOrParent(ISetFolderIO& io, const wxString& path);
    // The folder open at fd, held by a descriptor of its own opened through
    // that one (never by a name), shown by path.
    [[nodiscard]] CIOResult HoldSame(ISetFolderIO& io, int fd, const wxString& path);
    // The folder open at fd, which its owner keeps open while this one is
    // used, shown by path (or by the folder of the path member).
    static CHeldFolder Borrow(int fd, const wxString& path);
    static CHeldFolder BorrowHolding(int fd, const wxString& member);
    // ISetFolderIO::ResolvePath of path; path itself (without a trailing
    // separator) where it cannot be resolved.
    static wxString Resolved(ISetFolderIO& io, const wxString& path);
    void Release();
    // The folder HoldOrParent held for a missing one, borrowed or taken over.
    CHeldFolder Parent() const { return BorrowHolding(parent.Get(), path); }
    CHeldFolder TakeParent()
    {
        CHeldFolder taken = Borrow(kNoFolder, parentAt);  // shown where the look found it
        taken.owned = std::move(parent);
        return taken;
    }

    bool IsHeld() const { return Fd() >= 0; }
    // Done while it holds a folder; else why not (EBADF: never held).
    CIOResult Holding() const { return IsHeld() ? CIOResult() : CIOResult::Failure(unheld); }
    // kNoFolder when none is held.
    int Fd() const { return owned.IsOpen() ? owned.Get() : borrowed; }
    // The path it was held by, without a trailing separator.
    const wxString& Path() const { return path; }
    // The path of the entry name in it, for words and as a key.
    wxString Member(const wxString& name) const { return JoinPath(path, name); }

    // Each step below takes one name in it (never a path, never through a
    // link on the way), looked up below the descriptor through io.
    // lstat of the entry name (the folder itself for an empty name).
    CIOResult Stat(ISetFolderIO& io, const wxString& name, struct stat& status) const;
    // What name is (not through a link); Unknown where it cannot be told.
    EEntryKind Kind(ISetFolderIO& io, const wxString& name) const;
    // The member name as spelt in it: the exact name, else the first entry
    // (by name) differing only in ASCII case, else empty. Failed when
    // neither the name nor the folder can be examined.
    CIOResult Find(ISetFolderIO& io, const wxString& name, wxString& found) const;
    // Its entries (no "." or ".."), in byte order.
    CIOResult List(ISetFolderIO& io, std::vector<wxString>& names) const;
    // A name nothing in it uses, in any case: base, else base2, base3 ...
    CIOResult FreeName(ISetFolderIO& io, const wxString& base, wxString& name) const;
    // The folder name in it (not through a link, or with follow through one
    // the user made there), held by below, shown by Member(name); Below
    // answers with it.
    CIOResult Open(ISetFolderIO& io, const wxString& name, CHeldFolder& below,
                   bool follow = false) const;
    CHeldFolder Below(ISetFolderIO& io, const wxString& name) const;
    // The entry name opened with flags (O_NOFOLLOW added).
    CIOResult OpenFile(ISetFolderIO& io, const wxString& name, int flags,
                       CDescriptor& opened) const;
    // The ISetFolderIO steps so named, on names in it (the first MakeFolder
    // holds the folder made in made).
    CIOResult MakeFolder(ISetFolderIO& io, const wxString& name, CHeldFolder& made) const;
    CIOResult MakeFolder(ISetFolderIO& io, const wxString& name, CDescriptor* made) const
    {
        return io.MakeFolder(Fd(), ToNativeName(name), made);
    }
    // WriteMarkIn: a new file name with text.
    CIOResult MakeFile(ISetFolderIO& io, const wxString& name, const std::string& text,
                       CDescriptor* held = nullptr) const
    {
        return io.WriteMarkIn(Fd(), ToNativeName(name), text, held);
    }
    CIOResult WriteRecord(ISetFolderIO& io, const wxString& name, const std::string& text) const
    {
        return io.WriteRecord(Fd(), ToNativeName(name), text);
    }
    // Copy of name to toName in the folder to holds.
    CIOResult CopyTo(ISetFolderIO& io, const wxString& name, const CHeldFolder& to,
                     const wxString& toName, IMadeListener* made) const
    {
        return io.Copy(Fd(), ToNativeName(name), to.Fd(), ToNativeName(toName), made);
    }
    CIOResult Rename(ISetFolderIO& io, const wxString& from, const wxString& to) const
    {
        return io.Rename(Fd(), ToNativeName(from), ToNativeName(to));
    }
    CIOResult Exchange(ISetFolderIO& io, const wxString& a, const wxString& b) const
    {
        return io.Exchange(Fd(), ToNativeName(a), ToNativeName(b));
    }
    // RemoveHeldFolder: the empty folder name while it is the one at held.
    CIOResult RemoveFolder(ISetFolderIO& io, const wxString& name, int held) const
    {
        return io.RemoveHeldFolder(Fd(), ToNativeName(name), held);
    }
    CIOResult Sync(ISetFolderIO& io, bool whole) const { return io.Sync(Fd(), whole); }

    // Where the folder is now, for words: the path the descriptor gives now
    // where that names it and Path() no longer does; else Path(). ShownPath:
    // path at or below Path() said so (moved: whether it changed); Say:
    // words said so.
    wxString Shown(ISetFolderIO& io) const;
    wxString ShownPath(ISetFolderIO& io, const wxString& path, bool* moved = nullptr) const;
    wxString Say(ISetFolderIO& io, const CSetWords& words) const
    {
        return words.Said(path, Shown(io));
    }

private:
    // Keeps the reason of an opening into owned that failed; answers with it.
    CIOResult Keep(const CIOResult& opened);

    CDescriptor owned;
    CDescriptor parent;
    int borrowed = kNoFolder;
    int unheld = EBADF;
    wxString path;
    wxString parentAt;  // where HoldOrParent found the parent
};
