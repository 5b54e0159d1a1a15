#include "app/setfolder/SaveFlow.h"

#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "songdb/ResourceFileExporter.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/log.h>

namespace {

// Saving over a SET read only in part, or without entries read from it.
wxString PartlyReadQuestion(bool readInPart, size_t dropped, size_t leftWithTarget)
{
    wxString text = readInPart ? wxS("The TuneDeck of this SET was read only in part.\r\nSaving "
                                     "replaces it without what could not be read.\r\n")
                               : wxS("");
    const auto drops = [&text](size_t n, const wxChar* why) {
        if (n > 0)
            text << wxS("The save drops ") << n << (n == 1 ? wxS(" entry") : wxS(" entries"))
                 << wxS(" read from it that ") << why << wxS(".\r\n");
    };
    drops(dropped, wxS("the book no longer holds"));
    drops(leftWithTarget, wxS("left the book when the target changed"));
    return text + wxS("Do you want to continue?");
}

// The question of a save that found the TuneDeck not as agreed (now): the SET folder gone; the
// TuneDeck changing as it is looked at; what it held not recorded (no change can be told); one
// where there was none; the one there gone (missing: nothing under its name); or changed, lost
// naming what the save replaces that changed (the rest it keeps).
wxString ChangedElsewhereQuestion(const wxString& setFolder, bool setFolderGone, bool missing,
                                  ETuneDeckState recorded, const SAgreedState& agreed,
                                  const STuneDeckSnapshot& now,
                                  const std::vector<std::string>& lost)
{
    using EState = STuneDeckSnapshot::EState;
    using EFrom = SAgreedState::EFrom;
    const EFrom from = agreed.from;
    const wxString set = DisplayPath(WithTrailingSeparator(setFolder));
    const wxString since = from == EFrom::Read     ? wxS("since it was read")
                           : from == EFrom::Chosen ? wxS("since the SET was chosen")
                           : from == EFrom::Asked  ? wxS("since you were asked")
                                                   : wxS("while it was saved");
    const wxString ask = wxS("\r\nDo you want to continue?");
    if (setFolderGone && agreed.state.state == EState::Present)
        return wxS("The SET folder '") + set +
               wxS("' is no longer there: it was moved or deleted ") + since +
               wxS(".\r\nSaving makes a new SET folder there, which holds only the TuneDeck.") +
               ask;
    if (recorded == ETuneDeckState::Changing)
        return wxS("The TuneDeck of the SET '") + set +
               wxS("' is being changed by another program.\r\nSaving replaces it, and those "
                   "changes are lost.") +
               ask;
    if (agreed.state.state == EState::Unknown && (from == EFrom::Read || from == EFrom::Chosen))
        return wxS("What the TuneDeck of the SET '") + set + wxS("' held could not be recorded ") +
               (from == EFrom::Read ? wxS("when it was read") : wxS("when the SET was chosen")) +
               wxS(", so whether another program changed it since cannot be told.\r\nSaving "
                   "replaces it, and any such changes are lost.") +
               ask;
    if (agreed.state.state == EState::None && now.state == EState::Present)
        return wxS("The SET '") + set +
               wxS("' now holds a TuneDeck folder that another program put there ") + since +
               wxS(".\r\nSaving replaces it, and what it holds is lost.") + ask;
    if (agreed.state.state == EState::Present && now.state == EState::None && missing)
        return wxS("The SET '") + set +
               wxS("' no longer holds its TuneDeck folder: it was moved or removed ") + since +
               wxS(".\r\nSaving puts a new TuneDeck folder there.") + ask;
    wxString changes = lost.empty() ? wxS("those changes") : wxS("the changes to '");
    for (size_t n = 0; n < lost.size() && n < 8; ++n)
        changes << (n == 0 ? wxS("") : wxS("', '")) << FromNativeName(lost[n]);
    if (!lost.empty()) changes << wxS("'") << (lost.size() > 8 ? wxS(" and others") : wxS(""));
    return wxS("The TuneDeck of the SET '") + set + wxS("' was changed by another program ") +
           since + wxS(".\r\nSaving replaces it, and ") + changes + wxS(" are lost.") + ask;
}

// The question of a save past a whole build an interrupted save left since
// the SET was read or chosen (opening offers it until the save is in
// place); called that save's only where its mark proves the folder.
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

// The highest save number the marks in set hold (0 where no folder is
// held); none where that cannot be told.
std::optional<uint64_t> HighestSavesOf(ISetFolderIO& io, const CHeldFolder& set)
{
    if (!set.IsHeld()) return 0;
    const TIOResultOf<uint64_t> saves = HighestSaveNumber(io, set);
    if (!saves.result.Ok()) return std::nullopt;
    return saves.value;
}

}  // namespace

// ---- Opening

// What is offered: docs/SAVING.md. Beside a TuneDeck No is the default: the
// save numbers are only as good as the SET's marks (a copy brought from
// another SET carries its own).
bool CSaveFlow::OfferTuneDeckCopy(CSetLock& lock, const wxString& setFolder, CHeldFolder& held)
{
    STuneDeckOffer offer;  // the SET as last looked at
    const ESetAnswer answer = AskWithSetFree(
        *user, IO(), lock, setFolder, true, true, std::nullopt,
        [&] {
            // In the SET the lock holds; what cannot be examined the caller
            // says.
            const STuneDeckFound found = ExamineSetTuneDeck(IO(), lock.Set());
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
            // Let go while the user is asked: a Yes holds them again under
            // the lock and restores only what that look found as asked.
            said.letGo = [&offer] {
                offer.heldCopy.Reset();
                offer.heldTuneDeck.Reset();
            };
            return said;
        },
        &held);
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
    offer = STuneDeckOffer();  // the medium free while the user reads
    const bool done = restored.outcome == ERestored::Restored;
    if (restored.message.empty()) return true;
    lock.Release();
    user->Ask(restored.message, wxOK | (done ? wxICON_INFORMATION : wxICON_EXCLAMATION),
              ESetAsked::Message);
    return TakeSetLock(*user, IO(), lock, setFolder, true);
}

EOpenStop CSaveFlow::CheckSetToOpen(const wxString& path, const wxString& folder, CHeldFolder* held)
{
    if (path.empty()) return EOpenStop::Silent;
    const auto unreadable = [&](int reason) {
        user->Ask(WithReason(UnreadableSetMessage(folder), reason), wxOK | wxICON_ERROR,
                  ESetAsked::Message);
        return EOpenStop::Silent;
    };
    // Examined, held, before the book is cleared: a folder that cannot be
    // read, or holds nothing to open, must not cost the user the book. What
    // a path that cannot be held names is told: its reason, never "not found".
    CHeldFolder checked;
    const CIOResult opened = checked.Hold(IO(), folder);
    EEntryKind setKind = EEntryKind::Directory;
    const int reason = opened.Ok() ? 0 : ExamineEntry(IO(), folder, true, setKind).Error();
    if (setKind == EEntryKind::Unknown) return unreadable(reason);
    if (setKind != EEntryKind::Directory) {
        wxLogDebug(wxS("SET open: dir not found! Path='%s'"), path);
        return EOpenStop::NotFound;
    }
    if (!IsSetFolderName(wxFileName(WithoutTrailingSeparator(folder)).GetFullName())) {
        wxLogDebug(wxS("SET open: not a .SET dir! Path='%s'"), path);
        return EOpenStop::NotSet;
    }
    if (!opened.Ok()) return unreadable(opened.Error());
    // Said once everything examined is let go: the medium is free.
    wxString told;
    const EOpenStop stop = ExamineSetToOpen(checked, told);
    if (held && stop == EOpenStop::None) *held = std::move(checked);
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
    // Only a copy could be opened: one not told from a running save's build
    // is said before the book is cleared.
    const STuneDeckOffer offer = FindTuneDeckOffer(IO(), checked, found);
    if (offer.kind == STuneDeckOffer::EKind::Unexamined) {
        told = offer.text;
        return EOpenStop::Silent;
    }
    if (offer.kind == STuneDeckOffer::EKind::None) return EOpenStop::NoTuneDeck;
    return EOpenStop::None;
}

// ---- Saving

void CSaveFlow::NoteSetMount(const wxString& folder, int open)
{
    mountedSet.clear();
    SMountPlace place;
    const CIOResult found =
        open >= 0 ? IO().StatMount(open, place) : MountHolding(IO(), folder, place);
    if (!found.Ok()) return;  // nothing is compared later
    mountedSet = folder;
    setMount = place;
}

wxString CSaveFlow::MediumGoneMessage(const wxString& folder, int held)
{
    if (mountedSet.empty() || mountedSet != folder) return wxString();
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

void CSaveFlow::NoteReadSet(int held)
{
    struct stat status {};
    readSetId.reset();
    if (held >= 0 && IO().StatAt(held, std::string(), status).Ok())
        readSetId = std::make_pair(status.st_dev, status.st_ino);
}

bool CSaveFlow::IsReadSet(const CHeldFolder& set, const wxString& folder)
{
    if (readSet.empty()) return false;
    // The folder held is told by what it is, wherever it went.
    struct stat status {};
    const bool spelt = WithoutTrailingSeparator(readSet) == WithoutTrailingSeparator(folder);
    if (readSetId && !spelt && set.Stat(IO(), wxString(), status).Ok())
        return *readSetId == std::make_pair(status.st_dev, status.st_ino);
    return set.Holding().Error() == ENOENT ? spelt : SameFolder(IO(), readSet, folder);
}

bool CSaveFlow::MediumIsThere(const wxString& folder)
{
    const wxString gone = MediumGoneMessage(folder, kNoFolder);
    if (gone.empty()) return true;
    user->Ask(gone, wxOK | wxICON_EXCLAMATION, ESetAsked::Message);
    return false;
}

void CSaveFlow::NoteDropped(const wxString& setPath, size_t count, bool byTargetChange)
{
    if (count == 0 || setPath.empty()) return;
    if (partlyReadSet != setPath) ForgetPartlyRead();
    partlyReadSet = setPath;
    (byTargetChange ? leftWithTarget : partlyReadDropped) += count;
}

void CSaveFlow::ForgetPartlyRead()
{
    partlyReadSet.clear();
    readInPart = false;
    partlyReadDropped = leftWithTarget = 0;
}

void CSaveFlow::Forget()
{
    ForgetPartlyRead();
    readSet.clear();
    readMembers.clear();
    readState = STuneDeckSnapshot();
    unconfirmedSet.clear();
}

ESaveResult CSaveFlow::LockIfUnchanged(const wxString& folder, SAgreedState& agreed, CSetLock& lock,
                                       const TReplaced& replaced, CHeldFolder* set)
{
    // Another editor (or the instrument) may have saved since: the check
    // and the whole save hold the SET's lock, let go while the user is
    // asked. A SET folder the save must make has nothing to lock: the save
    // compares again once it holds the lock (CTuneDeckSave::Begin).
    const bool lockable = set && (set->IsHeld() || set->Holding().Error() == ENOENT)
                              ? set->IsHeld()
                              : EntryKind(IO(), folder) == EEntryKind::Directory;
    // The TuneDeck last asked about: a Yes holds for it as it was then.
    std::optional<STuneDeckSnapshot> asked;
    const ESetAnswer answer = AskWithSetFree(
        *user, IO(), lock, folder, false, lockable, std::nullopt,
        [&] {
            if (asked) {
                agreed.state = *asked;
                agreed.from = SAgreedState::EFrom::Asked;
                agreed.askAnyway = false;
                asked.reset();
            }
            // The medium may have gone while the user read a question.
            // Both are looked at in the SET folder the lock holds, never
            // again by its path (another may lie there by now).
            if (const wxString gone = MediumGoneMessage(folder, lock.Folder()); !gone.empty())
                return SSetLook::Tell(gone, wxOK | wxICON_EXCLAMATION);
            STuneDeckSnapshot now;
            CHeldFolder looked;
            const TIOResultOf<ETuneDeckState> recorded =
                lock.Held() ? RecordTuneDeckState(IO(), lock.Set(), now)
                            : RecordSetTuneDeck(IO(), folder, looked, now, set);
            const CHeldFolder& set = lock.Held() ? lock.Set() : looked;
            if (recorded.value == ETuneDeckState::Unknown)
                return SSetLook::Tell(
                    SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(recorded.Error())),
                    wxOK | wxICON_EXCLAMATION);
            if (!agreed.askAnyway && SameTuneDeck(now, agreed.state, replaced)) {
                // A whole build left since the SET was read or chosen
                // (beside a TuneDeck or none) is what opening offers: put
                // out of reach only once the user agreed to that build.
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
            // Whether the SET folder is still there (a failed look is no
            // answer); the one the lock holds is, wherever it was moved.
            EEntryKind setKind = lock.Held() ? EEntryKind::Directory : EEntryKind::Unknown;
            const int setReason =
                lock.Held() ? 0 : ExamineEntry(IO(), folder, true, setKind).Error();
            if (setKind == EEntryKind::Unknown)
                return SSetLook::Tell(
                    SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(setReason)),
                    wxOK | wxICON_EXCLAMATION);
            // A file under the TuneDeck's name is no TuneDeck gone.
            const bool missing = now.state == STuneDeckSnapshot::EState::None &&
                                 SetTuneDeckKind(IO(), set, recorded) == EEntryKind::Missing;
            // One that changed while recorded (Unknown) is no state to
            // agree to: asked again until it holds still.
            asked = now;
            return SSetLook::Ask(
                ChangedElsewhereQuestion(folder, setKind == EEntryKind::Missing, missing,
                                         recorded.value, agreed, now,
                                         ReplacedChanges(agreed.state, now, replaced)),
                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, ESetAsked::ChangedElsewhere,
                std::nullopt);
        },
        set);
    switch (answer) {
    case ESetAnswer::Settled:
    case ESetAnswer::Agreed: return ESaveResult::Saved;
    case ESetAnswer::Declined: return ESaveResult::Declined;
    default: return ESaveResult::Failed;
    }
}

ESaveResult CSaveFlow::SaveInto(const wxString& folder, const STuneDeckSnapshot* agreedState,
                                std::optional<uint64_t> agreedSaves, ISaveWriter& writer,
                                bool checkMedium, CHeldFolder* looked)
{
    // The one look at the SET's path (the caller's, where it holds the SET
    // or the folder holding a missing one, in which the save makes it).
    CHeldFolder set;
    if (looked) set = std::move(*looked);
    if (!set.IsHeld() && !set.Parent().IsHeld()) (void)set.HoldOrParent(IO(), folder);
    const auto recordNow = [&](STuneDeckSnapshot& now) {  // else Unknown
        if (set.IsHeld()) return RecordTuneDeckState(IO(), set, now);
        CHeldFolder again;
        return RecordSetTuneDeck(IO(), folder, again, now, &set);
    };
    if (const wxString gone = checkMedium ? MediumGoneMessage(folder, set.Fd()) : wxString();
        !gone.empty()) {
        set.Release();  // nothing held while the user reads
        user->Ask(gone, wxOK | wxICON_EXCLAMATION, ESetAsked::Message);
        return ESaveResult::Failed;
    }
    if (!partlyReadSet.empty() && SameFolder(IO(), partlyReadSet, folder)) {
        set.Release();
        if (user->Ask(PartlyReadQuestion(readInPart, partlyReadDropped, leftWithTarget),
                      wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, ESetAsked::ReadInPart) != wxYES)
            return ESaveResult::Declined;
        (void)set.HoldOrParent(IO(), folder);
    }
    // A SET not noted yet gets its mount now: a medium taken out while the
    // messages show is not taken for its.
    SMountPlace mountBefore;
    const int on = set.IsHeld() ? set.Fd() : set.Parent().Fd();
    const bool mountKnown =
        mountedSet != folder &&
        (on >= 0 ? IO().StatMount(on, mountBefore) : MountHolding(IO(), folder, mountBefore)).Ok();
    // The state agreed: the one given, or read (an unconfirmed last save's
    // where the TuneDeck holds what it installed); else the one the SET
    // holds now. Each is compared again under the lock.
    if (!agreedState && !unconfirmedSet.empty() && SameFolder(IO(), unconfirmedSet, folder)) {
        STuneDeckSnapshot now;
        (void)recordNow(now);  // Unknown matches nothing
        if (SameTuneDeck(now, unconfirmedState)) {
            readSet = unconfirmedSet;
            NoteReadSet(set.Fd());
            readState = unconfirmedState;
            readSaves = unconfirmedSaves;
            readMembers = unconfirmedMembers;
        }
    }
    SAgreedState agreed;
    if (agreedState)
        agreed = SAgreedState{*agreedState, SAgreedState::EFrom::Chosen, false, agreedSaves};
    else if (IsReadSet(set, folder))
        agreed = SAgreedState{readState, SAgreedState::EFrom::Read, false, readSaves};
    else {
        (void)recordNow(agreed.state);
        agreed.from = SAgreedState::EFrom::Chosen;
        agreed.saves = HighestSavesOf(IO(), set);
        agreed.savesFrom = agreed.from;
    }
    // The SET read loses what was read; another SET's TuneDeck its data
    // (else overwritten entries came back). The rest is kept, as it is then.
    const bool readHere = IsReadSet(set, folder);
    const TReplaced replaced = readHere ? Replacing(readMembers) : TReplaced(IsTuneDeckData);
    ESaveStep step = ESaveStep::Changed;
    while (step == ESaveStep::Changed) {
        CSetLock lock;
        const ESaveResult checked = LockIfUnchanged(folder, agreed, lock, replaced, &set);
        if (checked != ESaveResult::Saved) return checked;
        step = SaveSet(folder, lock, agreed.state, replaced, readHere, writer, set.TakeParent());
        // Changed after the check, where no lock kept saves out (a new SET
        // folder, no locks): asked about as it is now, whatever it holds.
        agreed.askAnyway = true;
    }
    if (step != ESaveStep::Done && step != ESaveStep::Unconfirmed) return ESaveResult::Failed;
    const ESaveResult saved =
        step == ESaveStep::Done ? ESaveResult::Saved : ESaveResult::Unconfirmed;
    // Unconfirmed: a SET read in part is still asked about.
    if (saved == ESaveResult::Saved && !partlyReadSet.empty() &&
        SameFolder(IO(), partlyReadSet, folder))
        ForgetPartlyRead();
    // A SET noted keeps its note (its mount was compared under the lock).
    if (mountedSet.empty() || mountedSet != folder) {
        mountedSet = mountKnown ? folder : wxString();
        if (mountKnown) setMount = mountBefore;
    }
    return saved;
}

CSaveFlow::SDestination CSaveFlow::ExamineDestination(const wxString& chosen, CHeldFolder* looked)
{
    SDestination destination;
    // Held as one folder: the save replaces what the user is asked about
    // only while it is so. The open SET is compared with what was read.
    CHeldFolder held;
    const TIOResultOf<ETuneDeckState> recorded =
        RecordSetTuneDeck(IO(), chosen, held, destination.asked);
    const EEntryKind existing = SetTuneDeckKind(IO(), held, recorded);
    destination.readHere = IsReadSet(held, chosen);
    // Data too: a complete copy an interrupted save left, a TuneDeck not
    // examined, a SET folder not listed (another spelling).
    destination.holdsData = existing == EEntryKind::Directory || existing == EEntryKind::Unknown ||
                            (held.IsHeld() && !FindTuneDeckCopy(IO(), held).empty());
    destination.saves = HighestSavesOf(IO(), held);
    destination.thereAsChosen = held.IsHeld();
    // Let go before a question; else the save takes it over.
    if (looked && !destination.holdsData) *looked = std::move(held);
    held.Release();
    return destination;
}

ESaveStep CSaveFlow::SaveSet(const wxString& setFolder, CSetLock& lock,
                             const STuneDeckSnapshot& agreed, const TReplaced& replaced,
                             bool readHere, ISaveWriter& writer, CHeldFolder parent)
{
    writer.Begin(setFolder);
    CTuneDeckSave save(IO(), setFolder, &lock, std::move(parent));
    const wxString heldAt = save.GetSet();  // before the SET is held
    // All the save holds on the medium is let go before a word is said:
    // the user may remove it meanwhile. The writer's words come first.
    const auto release = [&] {
        save.ReleaseLocks();
        lock.Release();
        writer.Released();
    };
    const auto report = [&](const wxString& text) {
        release();
        user->Ask(text, wxOK | wxICON_EXCLAMATION, ESetAsked::Message);
    };
    const ESaveStep began = save.Begin(agreed, replaced);
    if (began != ESaveStep::Done) {
        began == ESaveStep::Changed ? release() : report(save.SayFailed(save.GetFailure()));
        return began == ESaveStep::Changed ? began : ESaveStep::Failed;
    }
    // The words name the SET as the user spelt it, unless the folder held
    // was moved away since the lock was taken.
    const auto moved = [&] {
        return lock.Held() ? lock.Set().Shown(IO()) != lock.Set().Path() : save.GetSet() != heldAt;
    };
    const auto where = [&] {
        return wxS(" in the SET '") +
               DisplayPath(WithTrailingSeparator(moved() ? save.GetSet()
                                                         : WithoutTrailingSeparator(setFolder))) +
               wxS("'");
    };
    wxString what;
    wxString reason;
    const bool written = writer.Write(save, what, reason);
    if (!written) save.Abandon();
    if (!written || !save.KeepUnreplaced()) {
        report(save.SayFailed(written ? save.GetFailure()
                                      : SaveFailedMessage(what + where(), reason)));
        writer.Finish(false);
        return ESaveStep::Failed;
    }
    const ESaveStep committed = save.Commit();
    if (committed == ESaveStep::Unconfirmed) {
        // The book stays changed; the next save compares with this one's
        // TuneDeck or the one read before, whichever the SET then holds.
        writer.Finish(false);
        if (writer.IsReadBook()) {
            unconfirmedSet = WithTrailingSeparator(setFolder);
            unconfirmedState = save.GetInstalled();
            unconfirmedSaves = save.GetNumber();
            unconfirmedMembers = save.GetWritten();
            // Whichever TuneDeck the medium holds once back, this build is
            // not one begun since the SET was read.
            if (readHere && readSaves) readSaves = std::max(*readSaves, unconfirmedSaves);
        }
        report(save.SayFailed(save.GetFailure()));
        return committed;
    }
    if (committed != ESaveStep::Done) {
        writer.Finish(false);
        if (committed == ESaveStep::Changed && save.GetLeftBehind().empty()) {
            release();
            return committed;
        }
        report(save.SayFailed(save.GetFailure()));
        return committed == ESaveStep::Changed ? committed : ESaveStep::Failed;
    }
    if (writer.IsReadBook()) {
        // What counts as read is what this save wrote, never a listing: a file
        // put into the TuneDeck since the swap is kept by the next save, as is
        // one rewritten there; one it wrote, rewritten, makes the next save ask.
        readSet = WithTrailingSeparator(setFolder);
        readState = save.GetInstalled();
        readSaves = save.GetNumber();
        readMembers = save.GetWritten();
        unconfirmedSet.clear();
        NoteReadSet(lock.Folder());
    }
    if (!save.GetLeftBehind().empty()) {
        wxString text = wxS("The TuneDeck was saved") + where() + wxS(", but:");
        for (const wxString& line : save.GetLeftBehind()) text += wxS("\r\n") + line;
        report(text);
    } else if (moved()) {
        report(wxS("The TuneDeck was saved") + where() + wxS("."));
    }
    release();
    writer.Finish(true);
    return ESaveStep::Done;
}

EOpenStop CSaveFlow::Open(const wxString& path, const std::function<bool()>& clear,
                          const ReadCall& read, bool clearAsks)
{
    const wxString folder = path.empty() ? wxString() : WithTrailingSeparator(path);
    // Asked before any copy is offered: a restore changes the disk.
    CHeldFolder held;
    EOpenStop stop = CheckSetToOpen(path, folder, &held);
    if (clearAsks) held.Release();
    if (stop == EOpenStop::None && !clear()) stop = EOpenStop::Silent;
    if (stop != EOpenStop::None) return stop;
    Forget();
    // Under the lock: a running save's build is no copy, and no save
    // replaces the TuneDeck while it is read.
    CSetLock lock;
    if (!OfferTuneDeckCopy(lock, folder, held)) return EOpenStop::Silent;
    STuneDeckFound found = ExamineSetTuneDeck(IO(), lock.Set());
    if (!found.unreadable.empty()) {
        found.Release();
        lock.Release();
        user->Ask(found.unreadable, wxOK | wxICON_ERROR, ESetAsked::Message);
        return EOpenStop::Silent;
    }
    if (!found.Readable()) return EOpenStop::NoTuneDeck;
    // A save checks the TuneDeck is still so, and asks about a whole build
    // of a higher number than the marks hold now (begun since).
    (void)RecordTuneDeckState(IO(), lock.Set(), readState);
    const TIOResultOf<uint64_t> saves = HighestSaveNumber(IO(), lock.Set());
    readSaves = saves.result.Ok() ? std::optional<uint64_t>(saves.value) : std::nullopt;
    std::vector<wxString> opened;
    read(folder, lock, found, opened, readSet);
    NoteReadSet(lock.Folder());
    NoteSetMount(readSet, lock.Folder());
    // Everything read: the folders are let go (a linked TuneDeck's too), so
    // that saves may go on while the user reads what opening says next.
    found.Release();
    lock.Release();
    // What was read may be replaced by a save; every other member is kept.
    const wxString within = WithTrailingSeparator(found.tuneDeck);
    for (const wxString& file : opened) {
        wxString relative = file.StartsWith(within) ? file.Mid(within.length()) : wxString();
        relative.Replace(wxString(wxFileName::GetPathSeparator()), wxS("/"));
        if (!relative.empty()) readMembers.insert(relative);
    }
    return EOpenStop::None;
}

ESaveResult CSaveFlow::SaveAs(const wxString& chosen, const SaveCall& save, bool& chooseAgain,
                              bool& madeByChooser)
{
    CHeldFolder looked;
    const SDestination to = ExamineDestination(chosen, &looked);
    const int answer =
        !to.holdsData
            ? wxYES
            : user->Ask(wxS("The destination SET already contains TuneDeck data.\r\nDo you want "
                            "to overwrite it?"),
                        wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, ESetAsked::Overwrite);
    chooseAgain = answer != wxYES && answer != wxCANCEL;
    madeByChooser = false;
    if (answer != wxYES) return ESaveResult::Declined;
    const ESaveResult result =
        save(WithTrailingSeparator(chosen), to.readHere ? nullptr : &to.asked,
             to.readHere ? std::nullopt : to.saves, looked);
    chooseAgain = result == ESaveResult::Failed;
    madeByChooser =
        to.thereAsChosen && result != ESaveResult::Saved && result != ESaveResult::Unconfirmed;
    return result;
}

SBookFileWritten WriteBookFile(ISetFolderIO& io, Lumora::Ordivo::ResourceFileExporter& exporter,
                               const wxString& building, IMadeListener* made)
{
    SBookFileWritten out;
    const size_t groups = exporter.GetGroupCount();
    const TIOResultOf<int> written =
        groups > 0 ? io.WriteExport(exporter, made) : TIOResultOf<int>{};
    out.complete = written.value >= 0 && static_cast<size_t>(written.value) == groups;
    // The first failure's reason as its writer kept it; a file another
    // program replaced under its name is said by the line naming it.
    out.error = out.complete ? 0 : written.Error();
    if (!out.complete && exporter.WasReplaced())
        out.error = 0;
    else if (!out.complete && out.error == 0)
        out.error = NoSpaceError(exporter.GetFolder());
    // The lines name the folder being built: the user's TuneDeck instead.
    out.lines = wxString(exporter.GetErrors());
    const wxString set = FindEnclosingSetFolder(WithTrailingSeparator(building) + wxS("x"));
    const wxString build = WithoutTrailingSeparator(building);
    if (!out.lines.empty() && !build.empty())
        out.lines.Replace(build,
                          DisplayPath(set.empty() ? building : JoinPath(set, kTuneDeckName)));
    return out;
}
