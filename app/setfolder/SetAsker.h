// Questions and messages of a save or an opening about a ".SET" folder
// that it examines under the lock of the SET: the lock is let go while the
// user reads them (another editor's save or opening of the SET waits on no
// dialog), and an answer holds only for the SET as the user was asked
// about it. Under the lock again, the SET is looked at anew: changed
// meanwhile, the user is asked again. The user is asked through an asker
// the caller gives: the window shows a message box, a test answers.
#pragma once

#include "app/setfolder/SetLock.h"

#include <functional>
#include <optional>
#include <string>

#include <wx/string.h>

struct STuneDeckOffer;

// Which question (or a message) the user is given: a copy an interrupted
// save left that opening offers; a TuneDeck another program changed since
// it was agreed to; a whole build a save would pass over; a SET read only
// in part; a destination of Save As that holds TuneDeck data.
enum class ESetAsked { Message, Offer, ChangedElsewhere, PassedOver, ReadInPart, Overwrite };

// Asks or tells the user: text with a message box's style (wxYES_NO,
// wxOK, wxCANCEL, the default button as wxNO_DEFAULT, the icon), and which
// question it is; answers wxYES, wxNO, wxCANCEL or wxOK. Never called
// while a SET lock is held.
class ISetAsker {
public:
    virtual ~ISetAsker() = default;
    virtual int Ask(const wxString& text, long style, ESetAsked what) = 0;
    // Opening found offer to make (restoring false: at each look under the
    // lock that finds it; the question follows unless the look is the one
    // after a Yes, which finds the copy as agreed and asks nothing), or
    // restores it, as the user agreed (restoring true: its folders held,
    // right before the restore). May come while the SET lock is held; it
    // asks nothing. Heard by nobody by default.
    virtual void Offered(const STuneDeckOffer& offer, bool restoring)
    {
        (void)offer;
        (void)restoring;
    }
};

// Takes the lock of the SET for a save (opening false) or an opening;
// false, said through asker, when another save or opening holds it all
// through the wait or the SET folder cannot be locked.
[[nodiscard]] bool TakeSetLock(ISetAsker& asker, ISetFolderIO& io, CSetLock& lock,
                               const wxString& setFolder, bool opening);

// What a look at the SET under its lock found.
struct SSetLook {
    enum class EKind {
        Settled,  // nothing to ask: go on, holding the lock
        Ask,      // a question, unless the SET is as the user agreed
        Tell,     // a message, then stop
    };
    EKind kind = EKind::Settled;
    wxString text;
    long style = 0;
    ESetAsked what = ESetAsked::Message;
    // What the SET holds as the question describes it; none when it holds
    // no state to agree to (it changed while it was looked at).
    std::optional<std::string> state;
    // Lets go of what the look holds on the SET's medium (the folders it
    // examined), run before the user is asked or told: a person may unmount
    // the medium meanwhile. A Yes looks again under the lock, which holds
    // anew what the look needs.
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

// How asking with the SET free ended. Settled and Agreed hold the lock
// (when lockable); the others have let it go.
enum class ESetAnswer {
    Settled,    // the look found nothing to ask
    Agreed,     // the SET is in the state the user agreed to (by a Yes)
    Declined,   // the user answered the question otherwise
    Told,       // the look's message was said
    NotLocked,  // the lock could not be taken (said in a message)
};

// Takes the lock of setFolder (only when lockable: a folder that does not
// exist has none) and looks at the SET under it. While look asks about a
// state other than agreed (the state the user agreed to, if any), the lock
// is let go (with what the look holds: SSetLook::letGo), the user asked
// (through asker), and on Yes the lock taken again and the SET looked at
// again, agreed now the state asked about. A message of look is said with
// the lock, and what the look holds, let go. opening: as for TakeSetLock.
[[nodiscard]] ESetAnswer AskWithSetFree(ISetAsker& asker, ISetFolderIO& io, CSetLock& lock,
                                        const wxString& setFolder, bool opening, bool lockable,
                                        std::optional<std::string> agreed,
                                        const std::function<SSetLook()>& look);
