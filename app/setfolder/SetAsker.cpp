/*
 * Takes a SET's lock and puts questions about the SET to the user without holding that lock while
 * they answer. TakeSetLock turns a failed take into a message; AskWithSetFree loops over take,
 * look, release and ask until the look settles, finds the agreed state, or the user stops.
 */
#include "app/setfolder/SetAsker.h"

#include "app/setfolder/SetFolderIO.h"

bool TakeSetLock(ISetAsker& asker, ISetFolderIO& io, CSetLock& lock, const wxString& setFolder,
                 bool opening, CHeldFolder* looked)
{
    const TIOResultOf<CSetLock::ETake> taken = lock.Take(io, setFolder, looked);
    if (taken.value == CSetLock::ETake::Taken) return true;
    const int reason = taken.Error();
    const wxString text =
        taken.value == CSetLock::ETake::Busy ? SaveRunningMessage(setFolder, opening)
        : opening                            ? WithReason(UnreadableSetMessage(setFolder), reason)
                  : SaveFailedMessage(UnreadableSetMessage(setFolder), SystemReason(reason));
    asker.Ask(text, wxOK | (opening ? wxICON_ERROR : wxICON_EXCLAMATION), ESetAsked::Message);
    return false;
}

ESetAnswer AskWithSetFree(ISetAsker& asker, ISetFolderIO& io, CSetLock& lock,
                          const wxString& setFolder, bool opening, bool lockable,
                          std::optional<std::string> agreed, const std::function<SSetLook()>& look,
                          CHeldFolder* looked)
{
    for (;;) {
        if (lockable && !TakeSetLock(asker, io, lock, setFolder, opening, looked))
            return ESetAnswer::NotLocked;
        const SSetLook found = look();
        if (found.kind == SSetLook::EKind::Settled) return ESetAnswer::Settled;
        if (found.kind == SSetLook::EKind::Ask && found.state && agreed && *found.state == *agreed)
            return ESetAnswer::Agreed;
        lock.Release();
        if (looked) looked->Release();
        if (found.letGo) found.letGo();
        const int answer = asker.Ask(found.text, found.style, found.what);
        if (found.kind == SSetLook::EKind::Tell) return ESetAnswer::Told;
        if (answer != wxYES) return ESetAnswer::Declined;
        // A Yes agrees to this state alone: asked about A, a next look that finds A returns Agreed
        // with the lock held, while one that finds B lets everything go and asks anew.
        agreed = found.state;
    }
}
