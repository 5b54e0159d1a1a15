// Questions and messages about a ".SET" folder examined under its lock:
// the lock is let go while the user reads them (no save waits on a
// dialog), and an answer holds only for the SET as asked about (changed
// meanwhile, asked again). The window's asker shows a message box, a
// test's answers.
#pragma once

#include "app/setfolder/SetLock.h"

#include <functional>
#include <optional>
#include <string>

#include <wx/string.h>

struct STuneDeckOffer;

// Which question (or a message) the user is given.
enum class ESetAsked { Message, Offer, ChangedElsewhere, PassedOver, ReadInPart, Overwrite };

// Asks or tells the user with a message box's style; answers wxYES, wxNO,
// wxCANCEL or wxOK. Never called while a SET lock is held.
class ISetAsker {
public:
    virtual ~ISetAsker() = default;
    virtual int Ask(const wxString& text, long style, ESetAsked what) = 0;
    // Opening found offer (at each look under the lock; no question follows
    // the look after a Yes) or, restoring, restores it right now. May come
    // under the lock; it asks nothing.
    virtual void Offered(const STuneDeckOffer& offer, bool restoring)
    {
        (void)offer;
        (void)restoring;
    }
};

// Takes the SET's lock for a save or an opening (of looked, where it holds
// the folder: CSetLock::Take); false, said through asker, when another
// holds it all through the wait or it cannot be taken.
[[nodiscard]] bool TakeSetLock(ISetAsker& asker, ISetFolderIO& io, CSetLock& lock,
                               const wxString& setFolder, bool opening,
                               CHeldFolder* looked = nullptr);

// What a look at the SET under its lock found.
struct SSetLook {
    // Nothing to ask (go on, locked); a question unless the SET is as
    // agreed; a message, then stop.
    enum class EKind { Settled, Ask, Tell };
    EKind kind = EKind::Settled;
    wxString text;
    long style = 0;
    ESetAsked what = ESetAsked::Message;
    // The SET's state as asked about; none when there is none to agree to.
    std::optional<std::string> state;
    // Lets go of what the look holds on the medium before the user is asked
    // (who may unmount it meanwhile); a Yes looks, and holds, again.
    std::function<void()> letGo;

    static SSetLook Settled() { return {}; }
    static SSetLook Ask(const wxString& question, long style, ESetAsked what,
                        std::optional<std::string> state)
    {
        return {EKind::Ask, question, style, what, std::move(state), {}};
    }
    static SSetLook Tell(const wxString& message, long style)
    {
        return {EKind::Tell, message, style, ESetAsked::Message, std::nullopt, {}};
    }
};

// How asking with the SET free ended: nothing to ask; the SET as agreed (by
// a Yes); answered otherwise; the message said; the lock not taken (said).
// Settled and Agreed hold the lock.
enum class ESetAnswer { Settled, Agreed, Declined, Told, NotLocked };

// Takes the lock (when lockable: a folder that does not exist has none) and
// looks. While look asks about a state other than agreed, the lock, looked and
// what the look holds are let go, the user asked, and on Yes the lock taken and
// the SET looked at again, the state asked about agreed. A message is said
// with all let go. The first lock takes looked over where it holds the SET.
[[nodiscard]] ESetAnswer AskWithSetFree(ISetAsker& asker, ISetFolderIO& io, CSetLock& lock,
                                        const wxString& setFolder, bool opening, bool lockable,
                                        std::optional<std::string> agreed,
                                        const std::function<SSetLook()>& look,
                                        CHeldFolder* looked = nullptr);
