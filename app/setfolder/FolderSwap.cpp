#include "app/setfolder/FolderSwap.h"

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/MediumIdentity.h"
#include "platform/Descriptor.h"

#include <cerrno>
#include <initializer_list>

#include <sys/stat.h>

#include <fcntl.h>

#include <wx/filename.h>

namespace {

// What error means for the folders of a move that failed (the first that
// is a mount point, for EBUSY; the first, for a file system that cannot
// move it), or what the user can do, as a sentence without its full stop;
// empty when nothing is known. cannotMove: the sentence says that the
// folder cannot be moved (so nothing was).
CSetWords MoveFailureCause(ISetFolderIO& io, int within, std::initializer_list<wxString> moved,
                           int error, bool& cannotMove)
{
    // The system answers EBUSY to any move of a mount point (a medium or
    // another folder mounted there). Only words hang on it: a folder that
    // cannot be examined is not called one.
    const auto isMountPoint = [&](const wxString& folder) {
        CDescriptor inner;
        if (folder.empty() ||
            !io.OpenAt(within, ToPath(WithoutTrailingSeparator(folder)).filename().string(),
                       O_PATH | O_NOFOLLOW, inner)
                 .Ok())
            return false;
        const TIOResultOf<bool> mounted = IsMountPointAt(io, within, inner.Get());
        return mounted.result.Ok() && mounted.value;
    };
    cannotMove = true;
    if (error == EBUSY)
        for (const wxString& folder : moved)
            if (isMountPoint(folder))
                return wxS("The folder '") + CSetWords::Path(folder) +
                       wxS("' is a mount point (a medium or another folder is mounted there), "
                           "which cannot be moved");
    // An overlay cannot move a folder of its lower layer unless it was
    // mounted to redirect folders.
    if (error == EXDEV && moved.size() > 0)
        return wxS("This file system cannot move the folder '") + CSetWords::Path(*moved.begin()) +
               wxS("' (as an overlay cannot move a folder of its lower layer)");
    cannotMove = false;
    if (error == 0 || error == EBUSY || error == ETXTBSY)
        return wxS("Please check that it is not open in another application");
    if (error == EACCES || error == EPERM || error == EROFS)
        return wxS("Please check that the SET folder may be changed");
    return CSetWords();
}

// The message of a move that failed and left the SET as it was: what, the
// reason once, then what it means (MoveFailureCause). A save's ends as
// every failed save's; a restore's says, where the cause tells, that the
// SET was not changed.
CSetWords MoveFailureMessage(ISetFolderIO& io, int within, const CSetWords& what,
                             std::initializer_list<wxString> moved, int error, bool saving)
{
    bool cannotMove = false;
    const CSetWords cause = MoveFailureCause(io, within, moved, error, cannotMove);
    // Without a reason, what the user can do follows what failed.
    if (error == 0) {
        const CSetWords text = what + wxS(". ") + cause + wxS(".");
        return saving ? SaveFailedMessage(text, wxString()) : text;
    }
    if (saving)
        return SaveFailedMessage(
            what,
            SystemReason(error) + (cause.empty() ? CSetWords() : wxS(".\r\n") + cause + wxS(".")));
    const CSetWords text = WithReason(what, error);
    if (cause.empty()) return text;
    return text + wxS(".\r\n") + cause +
           (cannotMove ? wxS(", so the SET was not changed.") : wxS("."));
}

// After a swap in one step, which goes by the names: each name must hold
// the other's folder held. Else (or a look tells nothing) the two are
// swapped back: Another, or the look's reason; Stuck where that fails.
TIOResultOf<EReplaced> CheckExchanged(ISetFolderIO& io, const CHeldFolder& set,
                                      const wxString& folder, const wxString& target,
                                      const SReplacedFolders& held)
{
    if (held.folder < 0 || held.target < 0) return {EReplaced::Done};
    const TIOResultOf<bool> holds = NamesHold(io, set.Fd(), target, folder, held);
    if (holds.value) return {EReplaced::Done};
    const CIOResult back = set.Exchange(io, LastName(folder), LastName(target));
    if (!back.Ok()) return {EReplaced::Stuck, back};
    const bool another = holds.Error() == 0 || holds.Error() == ENOENT;
    return {another ? EReplaced::Another : EReplaced::SwapFailed, holds.result};
}

}  // namespace

TIOResultOf<bool> NamesHold(ISetFolderIO& io, int within, const wxString& folder,
                            const wxString& target, const SReplacedFolders& held)
{
    const TIOResultOf<bool> holds = NameHolds(io, within, LastPart(folder), held.folder);
    if (!holds.value || held.target < 0) return holds;
    return NameHolds(io, within, LastPart(target), held.target);
}

CSetWords RenameMessage(ISetFolderIO& io, int within, const wxString& lead, const wxString& from,
                        const wxString& to, int error, bool saving)
{
    // A folder gone since (a build a save gave up) is not quoted.
    struct stat status {};
    const bool gone = io.StatAt(within, LastPart(from), status).Error() == ENOENT;
    return MoveFailureMessage(
        io, within,
        (gone ? CSetWords(lead.BeforeLast('\'').Trim()) : lead + CSetWords::Path(from) + wxS("'")) +
            wxS(" to '") + CSetWords::Path(to) + wxS("'"),
        {from, to}, error, saving);
}

TIOResultOf<EReplaced> ReplaceFolder(ISetFolderIO& io, const CHeldFolder& set,
                                     const wxString& folder, const wxString& target,
                                     wxString& aside, SReplacedFolders held)
{
    aside = folder;
    const CIOResult swapped = set.Exchange(io, LastName(folder), LastName(target));
    if (swapped.Ok()) return CheckExchanged(io, set, folder, target, held);
    // Only where the file system refuses the one-step swap itself (rather
    // than the folders) do two renames take its place. An overlay whose
    // layers are other file systems answers EXDEV.
    const int refused = swapped.Error();
    if (refused != EINVAL && refused != ENOSYS && refused != EOPNOTSUPP && refused != ENOTSUP &&
        refused != EXDEV)
        return {EReplaced::SwapFailed, swapped};
    // target steps aside under a name nothing uses (whatever an
    // interrupted save left stays untouched).
    wxString name;
    const CIOResult named = set.FreeName(io, kBackupName, name);
    if (!named.Ok()) {
        aside.clear();
        return {EReplaced::NoFreeName, named};
    }
    aside = set.Member(name);
    return ReplaceByRenames(io, set, folder, target, aside, held);
}

TIOResultOf<EReplaced> ReplaceByRenames(ISetFolderIO& io, const CHeldFolder& set,
                                        const wxString& folder, const wxString& target,
                                        const wxString& aside, SReplacedFolders held)
{
    const int within = set.Fd();
    // Each folder is held from here at the latest: every rename moves only
    // the folder held.
    CDescriptor folderOpened;
    CDescriptor targetOpened;
    const auto open = [&](const wxString& name, int& fd, CDescriptor& opened) {
        if (fd >= 0) return CIOResult();
        const CIOResult result =
            set.OpenFile(io, LastName(name), O_RDONLY | O_DIRECTORY | O_NONBLOCK, opened);
        fd = opened.Get();
        return result;
    };
    const CIOResult targetHeld = open(target, held.target, targetOpened);
    if (!targetHeld.Ok()) return {EReplaced::AsideFailed, targetHeld};
    const CIOResult folderHeld = open(folder, held.folder, folderOpened);
    if (!folderHeld.Ok()) return {EReplaced::PutBack, folderHeld};
    const TIOResultOf<ERenamedHeld> movedAside =
        RenameChecked(io, within, target, aside, held.target);
    switch (movedAside.value) {
    // One that the look after could not confirm goes on as done: the next
    // rename looks again, and the caller checks the swap as after one step.
    case ERenamedHeld::Renamed:
    case ERenamedHeld::Unconfirmed: break;
    case ERenamedHeld::NotHeld:
    case ERenamedHeld::PutBack: return {EReplaced::Another};
    case ERenamedHeld::NotPutBack:
    case ERenamedHeld::Failed: return {EReplaced::AsideFailed, movedAside.result};
    }
    // folder takes target's own spelling of the name.
    const TIOResultOf<ERenamedHeld> moved = RenameChecked(io, within, folder, target, held.folder);
    if (RenameDone(moved.value)) return {EReplaced::Done};
    // Target goes back under its name, whatever the way back answers; the
    // reason said is the one of the rename that failed.
    const bool putBack = moved.value != ERenamedHeld::NotPutBack &&
                         RenameDone(RenameChecked(io, within, aside, target, held.target).value);
    if (!putBack) return {EReplaced::Stuck, moved.result};
    return {moved.value == ERenamedHeld::Failed ? EReplaced::PutBack : EReplaced::Another,
            moved.result};
}

CSetWords ReplaceFailureMessage(ISetFolderIO& io, int within, EReplaced outcome, bool restoring,
                                const wxString& set, const wxString& folder, const wxString& target,
                                const wxString& aside, int error)
{
    const bool saving = !restoring;
    switch (outcome) {
    case EReplaced::Done: return CSetWords();
    case EReplaced::NoFreeName:
        return saving ? SaveFailedMessage(UnreadableSetMessage(set), SystemReason(error))
                      : WithReason(UnreadableSetMessage(set), error);
    case EReplaced::SwapFailed:
        // The message names the user's folders alone: the folder being
        // built is no place the user's TuneDeck was meant to go.
        return MoveFailureMessage(
            io, within,
            wxS("Cannot replace the TuneDeck folder '") + CSetWords::Path(target) +
                (restoring ? wxS("' with the copy in '") + CSetWords::Path(folder) + wxS("'")
                           : CSetWords(wxS("' with the one the save has written"))),
            {target, folder}, error, saving);
    case EReplaced::AsideFailed:
        return RenameMessage(io, within,
                             restoring ? wxS("Cannot rename '")
                                       : wxS("Cannot rename existing TuneDeck folder '"),
                             target, aside, error, saving);
    case EReplaced::PutBack:
        return RenameMessage(io, within,
                             restoring ? wxS("Cannot rename '")
                                       : wxS("Cannot rename the new TuneDeck folder '"),
                             folder, target, error, saving);
    case EReplaced::Another: {
        // What the other program put there stays. An empty name (nothing
        // is under it now) is not said.
        const CSetWords places =
            target.empty() || folder.empty()
                ? CSetWords::Path(target.empty() ? folder : target)
                : CSetWords::Path(target) + wxS("' or of '") + CSetWords::Path(folder);
        const CSetWords text =
            wxS("Another program put a folder in the place of '") + places +
            (restoring ? wxS("' while the copy was restored, so nothing was replaced")
                       : wxS("' while the save replaced the TuneDeck, so nothing was replaced"));
        return saving ? SaveFailedMessage(text, wxString()) : text;
    }
    case EReplaced::Stuck:
        // Neither folder could take the name: both are kept, and where.
        // The name itself is said, not a path: nothing may be there now.
        return WithReason(
            wxS("The TuneDeck folder could not be replaced, nor put back: neither folder could "
                "take the name '") +
                DisplayPath(wxFileName(target).GetFullName()) + wxS("' in the SET folder '") +
                CSetWords::Path(WithTrailingSeparator(set)) +
                wxS("'.\r\nThe previous TuneDeck is in '") + CSetWords::Path(aside) +
                (restoring ? wxS("',\r\nthe copy in '") : wxS("',\r\nthe new one in '")) +
                CSetWords::Path(folder) + wxS("'"),
            error);
    }
    return CSetWords();
}
