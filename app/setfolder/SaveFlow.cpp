#include "app/setfolder/SaveFlow.h"

#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckCopies.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/log.h>

namespace {

// Saving over a SET read only in part; dropped is the number of entries read
// from it that the book no longer holds.
wxString PartlyReadQuestion(size_t dropped)
{
    wxString text = wxS("The TuneDeck of this SET was read only in part.\r\nSaving replaces it "
                        "without what could not be read.\r\n");
    if (dropped > 0)
        text << wxS("The save drops ") << dropped
             << (dropped == 1 ? wxS(" entry") : wxS(" entries"))
             << wxS(" read from it that the book no longer holds.\r\n");
    return text + wxS("Do you want to continue?");
}

// What a save found of a SET whose TuneDeck is not as the user agreed to
// replace: the SET folder that was there is gone (moved or deleted);
// its TuneDeck is being changed as it is looked at; what it held could not
// be recorded, so no change can be told; a TuneDeck is there where there
// was none; the TuneDeck that was there is not (nothing is replaced); or it
// was changed.
enum class ESetChange { Gone, Changing, NotRecorded, Appeared, Missing, Changed };

ESetChange SetChangeOf(bool setFolderGone, ETuneDeckState recorded, const SAgreedState& agreed,
                       const STuneDeckSnapshot& now)
{
    using EState = STuneDeckSnapshot::EState;
    using EFrom = SAgreedState::EFrom;
    if (setFolderGone && agreed.state.state == EState::Present) return ESetChange::Gone;
    if (recorded == ETuneDeckState::Changing) return ESetChange::Changing;
    if (agreed.state.state == EState::Unknown &&
        (agreed.from == EFrom::Read || agreed.from == EFrom::Chosen))
        return ESetChange::NotRecorded;
    if (agreed.state.state == EState::None && now.state == EState::Present)
        return ESetChange::Appeared;
    if (agreed.state.state == EState::Present && now.state == EState::None)
        return ESetChange::Missing;
    return ESetChange::Changed;
}

// When the state the user agreed to was taken, as the questions say it.
wxString SinceAgreed(SAgreedState::EFrom from)
{
    switch (from) {
    case SAgreedState::EFrom::Read: return wxS("since it was read");
    case SAgreedState::EFrom::Chosen: return wxS("since the SET was chosen");
    case SAgreedState::EFrom::Asked: return wxS("since you were asked");
    case SAgreedState::EFrom::Saving: break;
    }
    return wxS("while it was saved");
}

// The question of a save into a SET whose TuneDeck is not as the user
// agreed to replace, saying what is known of it.
wxString ChangedElsewhereQuestion(const wxString& setFolder, ESetChange change,
                                  SAgreedState::EFrom from)
{
    const wxString set = DisplayPath(WithTrailingSeparator(setFolder));
    const wxString since = SinceAgreed(from);
    const wxString ask = wxS("\r\nDo you want to continue?");
    switch (change) {
    case ESetChange::Gone:
        return wxS("The SET folder '") + set +
               wxS("' is no longer there: it was moved or deleted ") + since +
               wxS(".\r\nSaving makes a new SET folder there, which holds only the TuneDeck.") +
               ask;
    case ESetChange::Changing:
        return wxS("The TuneDeck of the SET '") + set +
               wxS("' is being changed by another program.\r\nSaving replaces it, and those "
                   "changes are lost.") +
               ask;
    case ESetChange::NotRecorded:
        return wxS("What the TuneDeck of the SET '") + set + wxS("' held could not be recorded ") +
               (from == SAgreedState::EFrom::Read ? wxS("when it was read")
                                                  : wxS("when the SET was chosen")) +
               wxS(", so whether another program changed it since cannot be told.\r\nSaving "
                   "replaces it, and any such changes are lost.") +
               ask;
    case ESetChange::Appeared:
        return wxS("The SET '") + set +
               wxS("' now holds a TuneDeck folder that another program put "
                   "there ") +
               since + wxS(".\r\nSaving replaces it, and what it holds is lost.") + ask;
    case ESetChange::Missing:
        return wxS("The SET '") + set +
               wxS("' no longer holds its TuneDeck folder: it was moved or removed ") + since +
               wxS(".\r\nSaving puts a new TuneDeck folder there.") + ask;
    case ESetChange::Changed: break;
    }
    return wxS("The TuneDeck of the SET '") + set + wxS("' was changed by another program ") +
           since + wxS(".\r\nSaving replaces it, and those changes are lost.") + ask;
}

// The question of a save into a SET where a save that was interrupted left
// a whole build since the window read the SET (from Read) or the SET was
// chosen: opening offers that build now, and no more once the save's
// TuneDeck is in place. Only where its mark proves the folder the one its
// save built is it called that save's.
wxString PassedOverQuestion(const wxString& setFolder, const SBuildSince& build,
                            SAgreedState::EFrom from)
{
    const wxString since =
        wxS("Since the SET '") + DisplayPath(WithTrailingSeparator(setFolder)) +
        (from == SAgreedState::EFrom::Chosen ? wxS("' was chosen, ") : wxS("' was read, "));
    const wxString copy = wxS("'") + DisplayPath(build.copy) + wxS("'");
    const wxString which = wxString::Format(
        wxS(" (save %llu)"), static_cast<unsigned long long>(build.marks.mark.number));
    const wxString left =
        build.marks.own
            ? wxS("a save that was interrupted left a complete copy of the TuneDeck in ") + copy +
                  which
            : wxS("the folder ") + copy +
                  wxS(" came to hold a complete copy of the TuneDeck that the marks of a save "
                      "name") +
                  which;
    return since + left +
           wxS(".\r\nSaving replaces the TuneDeck, and opening then no longer offers that copy: "
               "it is kept.\r\nDo you want to continue?");
}

// The highest save number the marks in the SET folder set hold (none held:
// no folder was there, and it held no build); none where that cannot be
// told.
std::optional<uint64_t> HighestSavesOf(ISetFolderIO& io, const CHeldFolder& set)
{
    if (!set.IsHeld()) return 0;
    const TIOResultOf<uint64_t> saves = HighestSaveNumber(io, set);
    if (!saves.result.Ok()) return std::nullopt;
    return saves.value;
}

}  // namespace

// ---- Opening

// Takes the lock of the SET for opening and offers to put in place a copy
// that an interrupted save left: in a SET without "TuneDeck", the newest
// complete copy (the others are named and stay); beside a TuneDeck, a
// whole build of a higher save number than the TuneDeck in use (a save
// killed once its build was whole, before the swap), the question saying
// which is newer and when each was saved, No the default (the save numbers
// that order the two are only as good as the marks in the SET: a copy
// brought from another SET carries its own); Yes restores it
// (RestoreTuneDeckCopy), and the TuneDeck in use stays in the SET beside
// it as "TuneDeck.old*", where the question and a notice after the restore
// say. The copies are examined and restored under the lock, which is let go
// while the user is asked or told (a save waits on no dialog): the copy is
// restored only when the SET is, under the lock again, as the user was
// asked about it, else the user is asked again. A whole build that cannot
// be told from a running save's is said, and none is restored. False when
// the lock could not be taken (said in a message); the lock is held
// otherwise.
bool CSaveFlow::OfferTuneDeckCopy(CSetLock& lock, const wxString& setFolder)
{
    // The SET as last looked at.
    STuneDeckOffer offer;
    const ESetAnswer answer =
        AskWithSetFree(*user, IO(), lock, setFolder, true, true, std::nullopt, [&] {
            // The SET as the lock holds it: everything in it is examined
            // there, and the words name it where it is.
            const STuneDeckFound found = ExamineSetTuneDeck(IO(), lock.Set());
            // What cannot be examined is said by the caller.
            if (!found.unreadable.empty()) return SSetLook::Settled();
            offer = FindTuneDeckOffer(IO(), lock.Set(), found);
            SSetLook said;
            switch (offer.kind) {
            case STuneDeckOffer::EKind::None: return SSetLook::Settled();
            case STuneDeckOffer::EKind::Unexamined:
                said = SSetLook::Tell(offer.text, wxOK | wxICON_EXCLAMATION);
                break;
            case STuneDeckOffer::EKind::Offer:
                said = SSetLook::Ask(offer.text,
                                     wxYES_NO | (offer.tuneDeck.empty() ? 0 : wxNO_DEFAULT) |
                                         wxICON_QUESTION,
                                     ESetAsked::Offer, offer.situation);
                user->Offered(offer, false);
                break;
            }
            // The copy and the TuneDeck the offer holds are let go while
            // the user is asked: a Yes finds and holds them again under the
            // lock, and restores only what that look found as asked about.
            said.letGo = [&offer] {
                offer.heldCopy.Reset();
                offer.heldTuneDeck.Reset();
            };
            return said;
        });
    switch (answer) {
    case ESetAnswer::NotLocked: return false;
    case ESetAnswer::Settled: return true;
    case ESetAnswer::Agreed: break;
    // Opening goes on under the lock.
    case ESetAnswer::Declined:
    case ESetAnswer::Told: return TakeSetLock(*user, IO(), lock, setFolder, true);
    }
    user->Offered(offer, true);
    const SRestoreOutcome restored = RestoreTuneDeckCopy(IO(), lock.Set(), offer);
    // The folders the offer held are let go: nothing keeps the medium
    // busy while the user reads how the restore ended.
    offer = STuneDeckOffer();
    const bool done = restored.outcome == ERestored::Restored;
    if (restored.message.empty()) return true;
    // Where the TuneDeck in use went, or why nothing was restored, is said
    // with the SET free.
    lock.Release();
    user->Ask(restored.message, wxOK | (done ? wxICON_INFORMATION : wxICON_EXCLAMATION),
              ESetAsked::Message);
    return TakeSetLock(*user, IO(), lock, setFolder, true);
}

EOpenStop CSaveFlow::CheckSetToOpen(const wxString& path, const wxString& folder)
{
    if (path.empty()) return EOpenStop::Silent;
    // An examination that fails is no answer: its reason is shown, never
    // "not found".
    EEntryKind setKind = EEntryKind::Unknown;
    const int reason = ExamineEntry(IO(), folder, true, setKind).Error();
    if (setKind == EEntryKind::Unknown) {
        user->Ask(WithReason(UnreadableSetMessage(folder), reason), wxOK | wxICON_ERROR,
                  ESetAsked::Message);
        return EOpenStop::Silent;
    }
    if (setKind != EEntryKind::Directory) {
        wxLogDebug(wxS("SET open: dir not found! Path='%s'"), path);
        return EOpenStop::NotFound;
    }
    if (!IsSetFolderName(wxFileName(WithoutTrailingSeparator(folder)).GetFullName())) {
        wxLogDebug(wxS("SET open: not a .SET dir! Path='%s'"), path);
        return EOpenStop::NotSet;
    }
    // Examined before the book is cleared, changing nothing: a folder that
    // cannot be read, or holds nothing to open, must not cost the book the
    // user holds. The folder is held as it is examined: each look goes to
    // the folder found here.
    CHeldFolder checked;
    const CIOResult held = checked.Hold(IO(), folder);
    if (!held.Ok()) {
        user->Ask(WithReason(UnreadableSetMessage(folder), held.Error()), wxOK | wxICON_ERROR,
                  ESetAsked::Message);
        return EOpenStop::Silent;
    }
    // What the examination says is said once everything it held is let go
    // (the SET folder, a linked TuneDeck, the copy found): the medium is
    // free while the user reads it.
    wxString told;
    const EOpenStop stop = ExamineSetToOpen(checked, told);
    checked.Release();
    if (!told.empty()) user->Ask(told, wxOK | wxICON_ERROR, ESetAsked::Message);
    if (stop == EOpenStop::NoTuneDeck)
        wxLogDebug(wxS("SET open: tunedeck not found! Path='%s'"), path);
    return stop;
}

EOpenStop CSaveFlow::ExamineSetToOpen(const CHeldFolder& checked, wxString& told)
{
    const STuneDeckFound found = ExamineSetTuneDeck(IO(), checked);
    const bool entries =
        found.entriesKind == EEntryKind::Directory || found.entriesKind == EEntryKind::RegularFile;
    if (!found.unreadable.empty()) {
        told = found.unreadable;
        return EOpenStop::Silent;
    }
    if (!found.tuneDeck.empty() && entries) return EOpenStop::None;
    // Only a copy could be opened: a whole build that cannot be told from a
    // running save's is said before the book is cleared.
    const STuneDeckOffer offer = FindTuneDeckOffer(IO(), checked, found);
    if (offer.kind == STuneDeckOffer::EKind::Unexamined) {
        told = offer.text;
        return EOpenStop::Silent;
    }
    if (offer.kind == STuneDeckOffer::EKind::None) return EOpenStop::NoTuneDeck;
    return EOpenStop::None;
}

EOpenStop CSaveFlow::LockAndFindTuneDeck(const wxString& path, const wxString& folder,
                                         CSetLock& lock, STuneDeckFound& found)
{
    // Copies are examined and restored, and the TuneDeck read, under the
    // lock of the SET: a running save's build is no copy, and no save
    // replaces the TuneDeck while it is read.
    if (!OfferTuneDeckCopy(lock, folder)) return EOpenStop::Silent;
    found = ExamineSetTuneDeck(IO(), lock.Set());
    if (!found.unreadable.empty()) {
        // Said with the SET free for others' saves, and let go.
        found.Release();
        lock.Release();
        user->Ask(found.unreadable, wxOK | wxICON_ERROR, ESetAsked::Message);
        return EOpenStop::Silent;
    }
    if (!found.Readable()) {
        wxLogDebug(wxS("SET open: tunedeck not found! Path='%s'"), path);
        return EOpenStop::NoTuneDeck;
    }
    return EOpenStop::None;
}

SReadRecord CSaveFlow::RecordRead(const CSetLock& lock)
{
    // What the TuneDeck holds as it is read: a save checks that it is
    // still so before it replaces it.
    SReadRecord record;
    (void)RecordTuneDeckState(IO(), lock.Set(), record.state);
    // And the highest save number the SET's marks hold: a whole build of a
    // higher one that a save finds was begun since, and is asked about.
    const TIOResultOf<uint64_t> saves = HighestSaveNumber(IO(), lock.Set());
    if (saves.result.Ok()) record.saves = saves.value;
    return record;
}

void CSaveFlow::RememberRead(const wxString& setPath, const wxString& tuneDeck,
                             const std::vector<wxString>& opened, const SReadRecord& record)
{
    // What was read may be replaced by a save; every other member of the
    // TuneDeck folder is kept.
    readSet = setPath;
    readState = record.state;
    readSaves = record.saves;
    readMembers.clear();
    unconfirmedSet.clear();
    const wxString within = WithTrailingSeparator(tuneDeck);
    for (const wxString& file : opened) {
        wxString relative = file.StartsWith(within) ? file.Mid(within.length()) : wxString();
        relative.Replace(wxString(wxFileName::GetPathSeparator()), wxS("/"));
        if (!relative.empty()) readMembers.insert(relative);
    }
}

// ---- Saving

void CSaveFlow::NoteSetMount(const wxString& folder, int open)
{
    mountedSet.clear();
    SMountPlace place;
    const CIOResult found =
        open >= 0 ? IO().StatMount(open, place) : MountHolding(IO(), folder, place);
    // Where it cannot be told, nothing is compared later.
    if (!found.Ok()) return;
    mountedSet = folder;
    setMount = place;
}

void CSaveFlow::NoteSavedMount(const wxString& folder, const SMountPlace* before)
{
    // The SET noted already: the save compared its mount under the lock
    // before it wrote, and the note stays.
    if (!mountedSet.empty() && mountedSet == folder) return;
    mountedSet.clear();
    if (!before) return;
    mountedSet = folder;
    setMount = *before;
}

wxString CSaveFlow::MediumGoneMessage(const wxString& folder)
{
    return MediumGoneMessage(folder, kNoFolder);
}

wxString CSaveFlow::MediumGoneMessage(const wxString& folder, int held)
{
    if (mountedSet.empty() || mountedSet != folder) return wxString();
    // Under the lock, the folder the save holds is the one it writes into,
    // whatever the path names by now.
    SMountPlace now;
    const CIOResult found = held >= 0 ? IO().StatMount(held, now) : MountHolding(IO(), folder, now);
    if (found.Ok() && now == setMount) return wxString();
    if (!found.Ok())
        return SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(found.Error()));
    return wxS("The medium of the SET folder '") + DisplayPath(WithTrailingSeparator(folder)) +
           wxS("' is not there: it was removed or unmounted since the SET was opened or "
               "saved.\r\nNothing was saved, and the book keeps its changes. Please put the "
               "medium back and save again, or save the book into another SET (Save As).");
}

bool CSaveFlow::MediumIsThere(const wxString& folder)
{
    const wxString gone = MediumGoneMessage(folder);
    if (gone.empty()) return true;
    user->Ask(gone, wxOK | wxICON_EXCLAMATION, ESetAsked::Message);
    return false;
}

void CSaveFlow::NoteDropped(const wxString& setPath, size_t count)
{
    if (count == 0 || setPath.empty()) return;
    if (partlyReadSet != setPath) partlyReadDropped = 0;
    partlyReadSet = setPath;
    partlyReadDropped += count;
}

void CSaveFlow::Forget()
{
    partlyReadSet.clear();
    partlyReadDropped = 0;
    readSet.clear();
    readMembers.clear();
    readState = STuneDeckSnapshot();
    unconfirmedSet.clear();
}

void CSaveFlow::TakeUnconfirmedIfThere(const wxString& folder)
{
    if (unconfirmedSet.empty() || !SameFolder(IO(), unconfirmedSet, folder)) return;
    // Looked at once, without the lock: the save compares again under it,
    // and asks when another program changed the TuneDeck meanwhile.
    STuneDeckSnapshot now;
    CHeldFolder set;
    (void)RecordSetTuneDeck(IO(), folder, set, now);  // Unknown matches nothing
    if (!SameTuneDeck(now, unconfirmedState)) return;
    readSet = unconfirmedSet;
    readState = unconfirmedState;
    readSaves = unconfirmedSaves;
    readMembers = unconfirmedMembers;
}

ESaveResult CSaveFlow::LockIfUnchanged(const wxString& folder, SAgreedState& agreed, CSetLock& lock)
{
    // Another editor (or the instrument) may have saved into the SET since
    // it was read here, or since the user agreed to overwrite it: replacing
    // its TuneDeck would drop that work. The check and the whole save hold
    // the lock of the SET, so that no other save comes in between; it is
    // not held while the user is asked. A SET folder the save must make has
    // nothing to lock before it exists: the save compares again once it
    // holds the lock (CTuneDeckSave::Begin).
    const bool lockable = EntryKind(IO(), folder) == EEntryKind::Directory;
    // The TuneDeck the user was last asked about: a Yes holds for it as it
    // was then (the look runs again only after a Yes).
    std::optional<STuneDeckSnapshot> asked;
    const ESetAnswer answer =
        AskWithSetFree(*user, IO(), lock, folder, false, lockable, std::nullopt, [&] {
            if (asked) {
                agreed.state = *asked;
                agreed.from = SAgreedState::EFrom::Asked;
                agreed.askAnyway = false;
                asked.reset();
            }
            // The medium may have been removed while the user read a
            // question: nothing is written where it was mounted.
            // The medium and the TuneDeck are looked at in the SET folder
            // the lock holds, the folder the save writes into, never again
            // by its path (another folder may lie there by now). A SET
            // folder the save makes has nothing held yet.
            if (const wxString gone = MediumGoneMessage(folder, lock.Folder()); !gone.empty())
                return SSetLook::Tell(gone, wxOK | wxICON_EXCLAMATION);
            STuneDeckSnapshot now;
            CHeldFolder looked;
            const TIOResultOf<ETuneDeckState> recorded =
                lock.Held() ? RecordTuneDeckState(IO(), lock.Set(), now)
                            : RecordSetTuneDeck(IO(), folder, looked, now);
            const CHeldFolder& set = lock.Held() ? lock.Set() : looked;
            if (recorded.value == ETuneDeckState::Unknown)
                return SSetLook::Tell(
                    SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(recorded.Error())),
                    wxOK | wxICON_EXCLAMATION);
            if (!agreed.askAnyway && SameTuneDeck(now, agreed.state)) {
                // A whole build that a save left since the SET was read or
                // chosen is what opening offers now: the save puts it out
                // of reach only once the user agreed, for that very build.
                // A SET without a TuneDeck too: opening offers its newest
                // whole copy.
                if (!agreed.saves || now.state == STuneDeckSnapshot::EState::Unknown)
                    return SSetLook::Settled();
                const SBuildSince build =
                    FindBuildSince(IO(), set,
                                   now.state == STuneDeckSnapshot::EState::Present
                                       ? set.Member(FromNativeName(now.spelling))
                                       : wxString(),
                                   *agreed.saves);
                if (build.copy.empty()) return SSetLook::Settled();
                return SSetLook::Ask(PassedOverQuestion(folder, build, agreed.savesFrom),
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                                     ESetAsked::PassedOver, build.situation);
            }
            // What the question says is known: whether the SET folder is
            // still there (its examination failing is no answer). The one
            // the lock holds is, wherever it was moved: the save writes
            // there.
            EEntryKind setKind = lock.Held() ? EEntryKind::Directory : EEntryKind::Unknown;
            const int setReason =
                lock.Held() ? 0 : ExamineEntry(IO(), folder, true, setKind).Error();
            if (setKind == EEntryKind::Unknown)
                return SSetLook::Tell(
                    SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(setReason)),
                    wxOK | wxICON_EXCLAMATION);
            ESetChange change =
                SetChangeOf(setKind == EEntryKind::Missing, recorded.value, agreed, now);
            // Something other than a folder under the TuneDeck's name (a
            // file) is no TuneDeck gone: the save cannot put one there.
            if (change == ESetChange::Missing &&
                SetTuneDeckKind(IO(), set, recorded) != EEntryKind::Missing)
                change = ESetChange::Changed;
            // A TuneDeck that changed while it was recorded is no state to
            // agree to (its snapshot is Unknown, the same as none): asked
            // again, until it holds still.
            asked = now;
            return SSetLook::Ask(ChangedElsewhereQuestion(folder, change, agreed.from),
                                 wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                                 ESetAsked::ChangedElsewhere, std::nullopt);
        });
    switch (answer) {
    case ESetAnswer::Settled:
    case ESetAnswer::Agreed: return ESaveResult::Saved;
    case ESetAnswer::Declined: return ESaveResult::Declined;
    default: return ESaveResult::Failed;
    }
}

ESaveResult CSaveFlow::SaveUnlessChanged(const wxString& folder, SAgreedState agreed,
                                         ISaveWriter& writer)
{
    for (;;) {
        CSetLock lock;
        const ESaveResult checked = LockIfUnchanged(folder, agreed, lock);
        if (checked != ESaveResult::Saved) return checked;
        const ESaveStep saved = SaveSet(folder, lock, agreed.state, writer);
        if (saved == ESaveStep::Done) return ESaveResult::Saved;
        if (saved == ESaveStep::Unconfirmed) return ESaveResult::Unconfirmed;
        if (saved != ESaveStep::Changed) return ESaveResult::Failed;
        // The TuneDeck changed after the check, where no lock kept other
        // saves out (a new SET folder, a file system that keeps no locks):
        // the user is asked about it as it is now, whatever it holds.
        agreed.askAnyway = true;
    }
}

ESaveResult CSaveFlow::SaveInto(const wxString& folder, const STuneDeckSnapshot* agreedState,
                                std::optional<uint64_t> agreedSaves, ISaveWriter& writer)
{
    if (!partlyReadSet.empty() && SameFolder(IO(), partlyReadSet, folder) &&
        user->Ask(PartlyReadQuestion(partlyReadDropped), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                  ESetAsked::ReadInPart) != wxYES)
        return ESaveResult::Declined;
    // The file system of a SET this window has not noted yet, noted before
    // the save and its messages: a medium taken out while they show is not
    // taken for the SET's after it.
    SMountPlace mountBefore;
    const bool mountKnown = mountedSet != folder && MountHolding(IO(), folder, mountBefore).Ok();
    // The state the user agreed to replace: the one read, or the one the
    // user was asked about; where this window neither read nor asked, the
    // one the SET holds as the save is asked for (the save compares it
    // again under the lock).
    if (!agreedState) TakeUnconfirmedIfThere(folder);
    SAgreedState agreed;
    if (agreedState)
        agreed = SAgreedState{*agreedState, SAgreedState::EFrom::Chosen, false, agreedSaves};
    else if (!readSet.empty() && SameFolder(IO(), readSet, folder))
        agreed = SAgreedState{readState, SAgreedState::EFrom::Read, false, readSaves};
    else {
        CHeldFolder set;
        (void)RecordSetTuneDeck(IO(), folder, set,
                                agreed.state);  // Unknown when it cannot be told
        agreed.from = SAgreedState::EFrom::Chosen;
        agreed.saves = HighestSavesOf(IO(), set);
        agreed.savesFrom = agreed.from;
    }
    const ESaveResult saved = SaveUnlessChanged(folder, agreed, writer);
    if (saved != ESaveResult::Saved && saved != ESaveResult::Unconfirmed) return saved;
    // The book may be the SET's TuneDeck now, or not (Unconfirmed): a SET
    // read in part is still asked about then.
    if (saved == ESaveResult::Saved && !partlyReadSet.empty() &&
        SameFolder(IO(), partlyReadSet, folder)) {
        partlyReadSet.clear();
        partlyReadDropped = 0;
    }
    NoteSavedMount(folder, mountKnown ? &mountBefore : nullptr);
    return saved;
}

CSaveFlow::SDestination CSaveFlow::ExamineDestination(const wxString& chosen)
{
    SDestination destination;
    // What the destination holds as the user is asked about it: the
    // save replaces it only while it is so (another editor may save
    // there meanwhile). The open SET is compared with what was read.
    // The destination is examined as one folder, held open.
    CHeldFolder held;
    const TIOResultOf<ETuneDeckState> recorded =
        RecordSetTuneDeck(IO(), chosen, held, destination.asked);
    const EEntryKind existing = SetTuneDeckKind(IO(), held, recorded);
    destination.readHere = !readSet.empty() && SameFolder(IO(), readSet, chosen);
    // A complete copy that an interrupted save left is TuneDeck data
    // too: the save would otherwise go on as if the SET held none. So
    // is a TuneDeck that cannot be examined, and a SET folder that
    // cannot be listed (it may hold its TuneDeck under another
    // spelling).
    destination.holdsData = existing == EEntryKind::Directory || existing == EEntryKind::Unknown ||
                            (held.IsHeld() && !FindTuneDeckCopy(IO(), held).empty());
    // The builds of its saves as the user is asked: one begun since is
    // asked about before the save passes it over.
    destination.saves = HighestSavesOf(IO(), held);
    destination.thereAsChosen = held.IsHeld();
    // Let go before the save takes the folder's lock.
    held.Release();
    return destination;
}

int CSaveFlow::AskOverwrite()
{
    return user->Ask(
        wxS("The destination SET already contains TuneDeck data.\r\nDo you want to overwrite it?"),
        wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, ESetAsked::Overwrite);
}

void CSaveFlow::KeepUnconfirmed(CTuneDeckSave& save, const wxString& setFolder, bool readHere)
{
    unconfirmedSet = WithTrailingSeparator(setFolder);
    unconfirmedState = save.GetInstalled();
    unconfirmedSaves = save.GetNumber();
    unconfirmedMembers = save.GetWritten();
    // Whichever TuneDeck the medium holds once it is back, this save's
    // build is no build begun since the SET was read.
    if (readHere && readSaves) readSaves = std::max(*readSaves, unconfirmedSaves);
}

void CSaveFlow::KeepSaved(CTuneDeckSave& save, const wxString& setFolder)
{
    // The next save into this SET replaces what this one wrote and keeps
    // again what it kept.
    readSet = WithTrailingSeparator(setFolder);
    // What counts as read is what this save wrote, as it recorded making
    // it, never a listing: a file another program put into the TuneDeck
    // since the swap is unread, and the next save keeps it; one it rewrote
    // there since differs from what the user agreed to replace, and the
    // next save asks.
    readState = save.GetInstalled();
    readSaves = save.GetNumber();
    readMembers = save.GetWritten();
    unconfirmedSet.clear();
}

ESaveStep CSaveFlow::SaveSet(const wxString& setFolder, CSetLock& lock,
                             const STuneDeckSnapshot& agreed, ISaveWriter& writer)
{
    writer.Begin(setFolder);
    CTuneDeckSave save(IO(), setFolder, &lock);
    const wxString heldAt = save.GetSet();  // before the SET is held
    // Everything the save holds on the SET's medium is let go before a
    // word is said: the person may remove the medium meanwhile (as a
    // message that the disk did not confirm the save asks before it is
    // removed). What the writing had to say comes first, in its order.
    const auto release = [&] {
        save.ReleaseLocks();
        lock.Release();
        writer.Released();
    };
    const auto report = [&](const wxString& text) {
        release();
        user->Ask(text, wxOK | wxICON_EXCLAMATION, ESetAsked::Message);
    };
    // What a failed save could not clear away is said with its failure.
    const auto withLeftBehind = [&](const CSetWords& text) { return save.SayFailed(text); };
    const ESaveStep began = save.Begin(agreed);
    if (began == ESaveStep::Changed) {
        release();
        return began;
    }
    if (began != ESaveStep::Done) {
        report(withLeftBehind(save.GetFailure()));
        return ESaveStep::Failed;
    }
    // The SET as the save holds it, where it is when the words are said:
    // as the user spelt it, unless it was moved away meanwhile.
    // Moved away since the lock was taken (also before this save began
    // under it): the folder the lock holds is no longer the one its path
    // names.
    const auto moved = [&] {
        return lock.Held() ? lock.Set().Shown(IO()) != lock.Set().Path() : save.GetSet() != heldAt;
    };
    const auto where = [&] {
        return wxS(" in the SET '") +
               DisplayPath(WithTrailingSeparator(moved() ? save.GetSet()
                                                         : WithoutTrailingSeparator(setFolder))) +
               wxS("'");
    };
    // A write that failed is said once: what failed, the system's reason
    // (else the writer's lines), and that the SET was not changed.
    wxString what;
    wxString reason;
    if (!writer.Write(save, what, reason)) {
        save.Abandon();
        report(withLeftBehind(SaveFailedMessage(what + where(), reason)));
        writer.Finish(false);
        return ESaveStep::Failed;
    }
    // Only the open SET's own TuneDeck was read: what it holds besides
    // goes into the new one. Another SET's TuneDeck is replaced whole, as
    // the user confirmed: keeping its members would bring the entries the
    // user overwrote back at the next open.
    // The same SET is the same folder on disk, whatever path spells it.
    const bool readHere = !readSet.empty() && SameFolder(IO(), readSet, setFolder);
    if (readHere && !save.KeepUnread(readMembers)) {
        report(withLeftBehind(save.GetFailure()));
        writer.Finish(false);
        return ESaveStep::Failed;
    }
    const ESaveStep committed = save.Commit();
    if (committed == ESaveStep::Unconfirmed) {
        // The book stays changed, its lists as they were; the next save
        // into this SET compares with this one's TuneDeck or the one read
        // before, whichever the SET then holds.
        writer.Finish(false);
        if (writer.IsReadBook()) KeepUnconfirmed(save, setFolder, readHere);
        report(withLeftBehind(save.GetFailure()));
        return committed;
    }
    if (committed != ESaveStep::Done) {
        writer.Finish(false);
        if (committed == ESaveStep::Changed && save.GetLeftBehind().empty()) {
            release();
            return committed;
        }
        report(withLeftBehind(save.GetFailure()));
        return committed == ESaveStep::Changed ? committed : ESaveStep::Failed;
    }
    if (writer.IsReadBook()) KeepSaved(save, setFolder);
    if (!save.GetLeftBehind().empty()) {
        wxString text = wxS("The TuneDeck was saved") + where() + wxS(", but:");
        for (const wxString& line : save.GetLeftBehind()) text += wxS("\r\n") + line;
        report(text);
    } else if (moved()) {
        // The SET was moved away while the save held it: the book went
        // where the SET is now, not where the window names it.
        report(wxS("The TuneDeck was saved") + where() + wxS("."));
    }
    release();
    writer.Finish(true);
    return ESaveStep::Done;
}
