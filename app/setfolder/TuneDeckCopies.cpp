#include "app/setfolder/TuneDeckCopies.h"

#include "app/setfolder/FolderSwap.h"
#include "app/setfolder/Leftovers.h"
#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SetFolderIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include <wx/datetime.h>
#include <wx/filename.h>

namespace {

// A modification time: seconds and nanoseconds.
using TChangeTime = std::pair<int64_t, int64_t>;
constexpr TChangeTime kNoChangeTime{std::numeric_limits<int64_t>::min(), 0};

// The modification time of folder's member name (a link: of its target);
// kNoChangeTime when it cannot be examined.
TChangeTime ChangeTime(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name)
{
    struct stat status {};
    EEntryKind kind = EEntryKind::Unknown;
    if (!ExamineMember(io, folder, name, true, kind, &status).Ok() || kind == EEntryKind::Missing)
        return kNoChangeTime;
    return {static_cast<int64_t>(status.st_mtim.tv_sec),
            static_cast<int64_t>(status.st_mtim.tv_nsec)};
}

// When a copy of a TuneDeck last changed: the latest change of its entries
// (the "SONGDB.TDD" file, or that folder and its bank files) and lists file.
TChangeTime LatestChange(ISetFolderIO& io, const CHeldFolder& copy)
{
    TChangeTime latest = kNoChangeTime;
    const auto member = [&](const wxString& name) {
        wxString found;
        return copy.Find(io, name, found).Ok() ? found : wxString();
    };
    const auto kind = [&](const wxString& name) {
        EEntryKind found = EEntryKind::Unknown;
        (void)ExamineMember(io, copy, name, true, found);
        return found;
    };
    const wxString entries = member(kEntriesName);
    latest = std::max(latest, ChangeTime(io, copy, entries));
    CHeldFolder banks;
    std::vector<wxString> names;
    if (kind(entries) == EEntryKind::Directory && copy.Open(io, entries, banks).Ok() &&
        ListBankFiles(io, banks, names).Ok())
        for (const wxString& bank : names) latest = std::max(latest, ChangeTime(io, banks, bank));
    const wxString lists = member(wxS("LISTDB.TDL"));
    if (kind(lists) == EEntryKind::RegularFile)
        latest = std::max(latest, ChangeTime(io, copy, lists));
    return latest;
}

}  // namespace

std::vector<wxString> FindTuneDeckCopies(ISetFolderIO& io, const CHeldFolder& set,
                                         std::vector<SUnexaminedCopy>* unexamined)
{
    std::vector<wxString> names;
    if (!set.List(io, names).Ok()) return {};
    std::sort(names.begin(), names.end());
    struct SCopy {
        bool marked;  // a whole build of the editor, of save number
        uint64_t number;
        std::string fingerprint;
        std::string replaces;
        size_t successions;  // builds of its number it comes after
        TChangeTime changed;
        bool building;  // a "TuneDeck.new*" folder
        wxString path;
    };
    std::vector<SCopy> copies;
    for (const wxString& name : names) {
        const wxString path = set.Member(name);
        CHeldFolder copy;
        if ((!IsCopyName(name) && !IsAsideName(name)) ||
            set.Kind(io, name) != EEntryKind::Directory || !set.Open(io, name, copy).Ok())
            continue;
        // A folder whose removal a save began is no copy, whoever began it
        // (also where the medium cannot prove it the editor's: it may hold
        // part of a TuneDeck).
        if (HoldsRemovalMark(io, copy)) continue;
        const SFolderMarks marks = ReadFolderMarks(io, set, copy);
        // Nor is an unfinished build, or a whole one whose save still holds
        // its lock. Where no lock tells, a whole build is offered: the swap
        // of a save still running puts back what a restore put in its place.
        if ((marks.state != ESaveMarks::Complete && marks.state != ESaveMarks::None) ||
            ExamineTuneDeck(io, copy) != ETuneDeckContent::Complete)
            continue;
        const bool marked = marks.state == ESaveMarks::Complete;
        if (marked) {
            const TIOResultOf<EBuildRunning> run = BuildRunning(io, copy);
            if (run.value == EBuildRunning::Unknown && unexamined)
                unexamined->push_back({path, run.Error()});
            if (run.value == EBuildRunning::Running || run.value == EBuildRunning::Unknown)
                continue;
        }
        copies.push_back({marked, marks.mark.number,
                          marked ? TuneDeckFingerprint(io, copy, wxString()) : std::string(),
                          marks.mark.replaces, 0, marked ? kNoChangeTime : LatestChange(io, copy),
                          StartsWithIgnoringCase(name, kBuildingName), path});
    }
    // Past the highest number saves keep, a build made to replace another
    // of its number comes after it and its predecessors (followed as far as
    // the copies go, never round).
    for (size_t pass = 0; pass < copies.size(); ++pass)
        for (SCopy& later : copies)
            for (const SCopy& earlier : copies)
                if (later.marked && earlier.marked && &later != &earlier &&
                    later.number == earlier.number && !earlier.fingerprint.empty() &&
                    later.replaces == earlier.fingerprint)
                    later.successions = std::max(later.successions,
                                                 std::min(earlier.successions + 1, copies.size()));
    // At one time (file systems keeping times in steps of seconds) the copy
    // a save was building is newer than the one it moved aside.
    std::stable_sort(copies.begin(), copies.end(), [](const SCopy& a, const SCopy& b) {
        if (a.marked != b.marked) return a.marked;
        if (a.marked) {
            if (a.number != b.number) return a.number > b.number;
            return a.successions > b.successions;
        }
        if (a.changed != b.changed) return a.changed > b.changed;
        return a.building && !b.building;
    });
    std::vector<wxString> paths;
    for (const SCopy& copy : copies) paths.push_back(copy.path);
    return paths;
}

wxString FindTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set)
{
    const std::vector<wxString> copies = FindTuneDeckCopies(io, set);
    return copies.empty() ? wxString() : copies.front();
}

STuneDeckMarks ReadTuneDeckMarks(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck)
{
    STuneDeckMarks read;
    read.marks = ReadFolderMarks(io, set, set.Below(io, LastName(tuneDeck)));
    read.fingerprint = TuneDeckFingerprint(io, set, LastName(tuneDeck));
    return read;
}

bool OffersBeside(ISetFolderIO& io, const CHeldFolder& set, const wxString& copy,
                  const SFolderMarks& copyMarks, const std::string& copyFingerprint,
                  const STuneDeckMarks& tuneDeck)
{
    if (copyMarks.state != ESaveMarks::Complete) return false;
    // A TuneDeck a restore put aside was in use before the one in use now.
    if (IsAsideName(wxFileName(WithoutTrailingSeparator(copy)).GetFullName()) ||
        ReadPutAside(io, set, set.Below(io, LastName(copy))).value != EMarkFile::Absent)
        return false;
    const std::string& copyReplaces = copyMarks.mark.replaces;
    const bool replacesInUse = !tuneDeck.fingerprint.empty() &&
                               tuneDeck.fingerprint != kUnknownFingerprint &&
                               copyReplaces == tuneDeck.fingerprint;
    // A TuneDeck no save of the editor's numbered (the user's, or an
    // earlier version's): only replacing it tells a build newer.
    if (tuneDeck.marks.state != ESaveMarks::Complete) return replacesInUse;
    const SSaveMark& inUse = tuneDeck.marks.mark;
    // A user's copy of the TuneDeck (with its marks, or left marked by an
    // earlier version) is no later build, nor is the one it replaced.
    if (copyMarks.mark == inUse) return false;
    if (!copyFingerprint.empty() && inUse.replaces == copyFingerprint) return false;
    // Save numbers tie only at the highest a mark holds.
    if (copyMarks.mark.number != inUse.number) return copyMarks.mark.number > inUse.number;
    return replacesInUse;
}

wxString FindNewerTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                               std::vector<SUnexaminedCopy>* unexamined)
{
    const STuneDeckMarks own = ReadTuneDeckMarks(io, set, tuneDeck);
    std::vector<SUnexaminedCopy> builds;
    const std::vector<wxString> copies = FindTuneDeckCopies(io, set, &builds);
    if (unexamined)
        for (const SUnexaminedCopy& build : builds) {
            const CHeldFolder held = set.Below(io, LastName(build.path));
            if (OffersBeside(io, set, build.path, ReadFolderMarks(io, set, held),
                             TuneDeckFingerprint(io, held, wxString()), own))
                unexamined->push_back(build);
        }
    // The editor's whole builds first, the highest number first.
    for (const wxString& copy : copies) {
        const CHeldFolder held = set.Below(io, LastName(copy));
        const SFolderMarks marks = ReadFolderMarks(io, set, held);
        if (marks.state != ESaveMarks::Complete) break;
        if (OffersBeside(io, set, copy, marks, TuneDeckFingerprint(io, held, wxString()), own))
            return copy;
    }
    return wxString();
}

TIOResultOf<uint64_t> HighestSaveBeside(ISetFolderIO& io, const CHeldFolder& held)
{
    uint64_t highest = 0;
    // The record of the TuneDeck an earlier save installed keeps its
    // number, whatever folder is the TuneDeck now.
    SSaveMark recorded;
    if (ReadTuneDeckRecord(io, held, recorded).value == EMarkFile::Present)
        highest = recorded.number;
    std::vector<wxString> names;
    const CIOResult listed = held.List(io, names);
    if (!listed.Ok()) return {0, listed};
    for (const wxString& name : names) {
        if (!IsLeftoverName(name)) continue;
        const SFolderMarks marks = ReadFolderMarks(io, held, held.Below(io, name));
        if (marks.state == ESaveMarks::Unfinished || marks.state == ESaveMarks::Complete)
            highest = std::max(highest, marks.mark.number);
    }
    return {highest, CIOResult()};
}

TIOResultOf<uint64_t> HighestSaveNumber(ISetFolderIO& io, const CHeldFolder& set)
{
    wxString tuneDeck;
    const CIOResult looked = LookUpMember(io, set, kTuneDeckName, tuneDeck);
    if (!looked.Ok()) return {0, looked};
    TIOResultOf<uint64_t> highest = HighestSaveBeside(io, set);
    // A SET without a TuneDeck: the builds beside it alone.
    if (tuneDeck.empty()) return highest;
    const SFolderMarks marks = ReadFolderMarks(io, set, set.Below(io, LastName(tuneDeck)));
    if (marks.state == ESaveMarks::Unknown) return {0, CIOResult::Failure(marks.error)};
    if (marks.state != ESaveMarks::None) highest.value = std::max(highest.value, marks.mark.number);
    return highest;
}

SBuildSince FindBuildSince(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                           uint64_t known)
{
    SBuildSince found;
    // Highest number first: where the newest was there already, so were the
    // others.
    const wxString copy =
        tuneDeck.empty() ? FindTuneDeckCopy(io, set) : FindNewerTuneDeckCopy(io, set, tuneDeck);
    if (copy.empty()) return found;
    const CHeldFolder held = set.Below(io, LastName(copy));
    const SFolderMarks marks = ReadFolderMarks(io, set, held);
    if (marks.state != ESaveMarks::Complete || marks.mark.number <= known) return found;
    found.copy = copy;
    found.marks = marks;
    found.situation =
        ToNativeName(copy) + '\n' + FolderIdentityText(io, held) + '\n' + SaveMarkText(marks.mark);
    return found;
}

namespace {

// Whether an interrupted save left copy: a whole build of the editor's,
// marked in this very folder, no restore put aside. (One the SET's record
// names was installed by a save and moved away since: no save left it.)
bool LeftByASave(ISetFolderIO& io, const CHeldFolder& set, const wxString& copy)
{
    const CHeldFolder held = set.Below(io, LastName(copy));
    const SFolderMarks marks = ReadFolderMarks(io, set, held);
    return marks.state == ESaveMarks::Complete && marks.own && !marks.recorded &&
           ReadPutAside(io, set, held).value == EMarkFile::Absent;
}

// The question offering the copies, newest first, in a SET without a
// TuneDeck (or with the empty emptyTuneDeck). Only of the editor's whole
// builds is it known that a save left them; of others, that the SET holds
// them.
CSetWords RestoreQuestion(ISetFolderIO& io, const CHeldFolder& set,
                          const std::vector<wxString>& copies, const wxString& emptyTuneDeck)
{
    const bool saves = std::all_of(copies.begin(), copies.end(), [&](const wxString& copy) {
        return LeftByASave(io, set, copy);
    });
    const bool empty = !emptyTuneDeck.empty();
    const CSetWords lead = empty ? wxS("The TuneDeck folder '") + CSetWords::Path(emptyTuneDeck) +
                                       wxS("' is empty, but ")
                                 : CSetWords(wxS("The SET has no TuneDeck folder, but "));
    const wxString holds = empty ? wxS("the SET holds ") : wxS("it holds ");
    const wxString removed =
        empty ? wxS("\r\nThe empty TuneDeck folder is then removed.") : wxString();
    const wxString& copy = copies.front();
    if (copies.size() == 1)
        return lead +
               (saves ? wxS("a save that was interrupted left a complete copy in '")
                      : holds + wxS("a complete copy of a TuneDeck in '")) +
               CSetWords::Path(copy) + wxS("'.\r\nDo you want to restore it?") + removed;
    CSetWords question = lead +
                         (saves ? wxS("saves that were interrupted left complete copies in '")
                                : holds + wxS("complete copies of a TuneDeck in '")) +
                         CSetWords::Path(copy) + wxS("' (the newest)");
    for (size_t k = 1; k < copies.size(); ++k)
        question += (k + 1 == copies.size() ? wxS(" and '") : wxS(", '")) +
                    CSetWords::Path(copies[k]) + wxS("'");
    return question +
           wxS(".\r\nDo you want to restore the newest one? The other copies stay where they "
               "are.") +
           removed;
}

// Whether the SET's TuneDeck folder (a folder, no link) holds nothing at
// all: what a save or a restore makes under the name to rename its folder
// onto, where the file system cannot rename without replacing. A folder
// that cannot be listed is not called empty.
bool IsEmptyTuneDeck(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck)
{
    CHeldFolder held;
    std::vector<wxString> names;
    return set.Open(io, LastName(tuneDeck), held).Ok() && held.List(io, names).Ok() &&
           names.empty();
}

// Whether copy is what a save stopped before naming its build leaves
// beside the empty folder it made: its whole build, or the TuneDeck it
// moved aside ("TuneDeck.bak*").
bool LeftBesideTheClaimedName(ISetFolderIO& io, const CHeldFolder& set, const wxString& copy)
{
    return ReadFolderMarks(io, set, set.Below(io, LastName(copy))).state == ESaveMarks::Complete ||
           StartsWithIgnoringCase(wxFileName(WithoutTrailingSeparator(copy)).GetFullName(),
                                  kBackupName);
}

// "written by save" and its number, and the date and time its marks hold
// (the clock's then, in local time) where they hold one.
wxString WrittenBy(const SSaveMark& mark)
{
    wxString text =
        wxString::Format(wxS("written by save %llu"), static_cast<unsigned long long>(mark.number));
    if (!mark.saved) return text;
    const wxDateTime when(static_cast<time_t>(*mark.saved));
    if (!when.IsValid()) return text;
    return text + wxS(" on ") + when.Format(wxS("%Y-%m-%d")) + wxS(" at ") +
           when.Format(wxS("%H:%M:%S"));
}

// The question offering a whole build an interrupted save left, newer than
// the TuneDeck in use: when each was saved, and where the one in use goes.
// Each paragraph is one line the message box wraps to its own width: a
// break inside a sentence would leave a word or two alone on a line
// wherever the box is narrower.
CSetWords NewerCopyQuestion(const wxString& copy, const SFolderMarks& copyMarks,
                            const wxString& tuneDeck, const SFolderMarks& inUse,
                            const wxString& aside)
{
    const wxString inUseWritten = inUse.state == ESaveMarks::Complete
                                      ? WrittenBy(inUse.mark)
                                      : wxString(wxS("which that save was made to replace"));
    return wxS("A save that was interrupted left a complete copy of the TuneDeck that is newer "
               "than the TuneDeck in use.\r\nThe newer copy, ") +
           WrittenBy(copyMarks.mark) + wxS(", is in '") + CSetWords::Path(copy) +
           wxS("'.\r\nThe TuneDeck in use, ") + inUseWritten + wxS(", is in '") +
           CSetWords::Path(tuneDeck) +
           wxS("'.\r\nDo you want to restore the newer copy?\r\nThe TuneDeck in use is then kept "
               "in the SET, in '") +
           CSetWords::Path(aside) + wxS("'.");
}

// Whole builds whose run could not be told: none is restored, and what
// opens instead.
CSetWords UnexaminedMessage(const std::vector<SUnexaminedCopy>& builds, const wxString& tuneDeck)
{
    CSetWords text;
    if (builds.size() == 1) {
        text = WithReason(wxS("The complete copy of the TuneDeck in '") +
                              CSetWords::Path(builds.front().path) +
                              wxS("' could not be examined (whether a save is still writing it "
                                  "cannot be told), so it is not restored"),
                          builds.front().error);
    } else {
        text = wxS("Complete copies of the TuneDeck could not be examined (whether a save is "
                   "still writing them cannot be told), so none of them is restored:");
        for (const SUnexaminedCopy& build : builds)
            text +=
                wxS("\r\n'") + CSetWords::Path(build.path) + wxS("': ") + SystemReason(build.error);
    }
    const wxString stay =
        builds.size() == 1 ? wxS("the copy stays in the SET.") : wxS("the copies stay in the SET.");
    if (tuneDeck.empty()) return text + wxS("\r\nThe SET has no TuneDeck folder; ") + stay;
    return text + wxS("\r\nThe TuneDeck folder '") + CSetWords::Path(tuneDeck) +
           wxS("' in use now is opened; ") + stay;
}

// The SET's record as a restore finds it (with what earlier versions'
// record of folders put aside names, SaveMarks.h; none when absent), and
// the folders put aside still in the SET under any name (all where that
// cannot be told). Failed, with the reason, when it cannot be read.
CIOResult ReadRecordStill(ISetFolderIO& io, const CHeldFolder& set, CSetRecord& held,
                          std::vector<SAsideFolder>& still)
{
    bool earlierLeft = false;
    const TIOResultOf<EMarkFile> read = held.ReadWithEarlier(io, set, earlierLeft);
    if (read.value == EMarkFile::Unknown) return read.result;
    std::vector<wxString> names;
    still = held.aside;
    if (held.aside.empty() || !set.List(io, names).Ok()) return CIOResult();
    std::vector<bool> found(held.aside.size(), false);
    for (const wxString& name : names) {
        const EEntryKind kind = set.Kind(io, name);
        if (kind == EEntryKind::Unknown) return CIOResult();
        if (kind != EEntryKind::Directory) continue;
        SFolderIdentity identity;
        const CHeldFolder folder = set.Below(io, name);
        if (!FolderIdentity(io, folder, identity).Ok()) return CIOResult();
        std::string fingerprint;
        for (size_t k = 0; k < held.aside.size(); ++k)
            if (!found[k])
                found[k] = IsFolderAside(io, held.aside[k], folder, identity, fingerprint);
    }
    still.clear();
    for (size_t k = 0; k < held.aside.size(); ++k)
        if (found[k]) still.push_back(held.aside[k]);
    return CIOResult();
}

}  // namespace

CIOResult RemoveSetRecordAsWritten(ISetFolderIO& io, const CHeldFolder& set,
                                   const std::string& text)
{
    return RemoveMark(io, set.Fd(), ToNativeName(kRecordName), kMaxSetRecordSize,
                      [&](const std::string& bytes) { return bytes == text; });
}

CSetWords SetRecordLine(const wxString& setFolder, const CSetWords& text)
{
    return wxS("The record of the SET folder '") +
           CSetWords::Path(WithTrailingSeparator(setFolder)) + wxS("' ") + text;
}

CSetWords BuildUnheldLine(const wxString& setFolder)
{
    return SetRecordLine(
        setFolder, wxString::Format(wxS("holds at most %zu builds in progress, so it did not name "
                                        "the new TuneDeck as one while it was built; the build's "
                                        "own marks named it all the same"),
                                    kMaxRecordedBuilds));
}

CSetWords AsideUnheldLine(const wxString& setFolder, const wxString& unheld)
{
    return wxS("The record of the folders that restores put aside in the SET folder '") +
           CSetWords::Path(WithTrailingSeparator(setFolder)) +
           wxString::Format(wxS("' holds at most %zu of them, so it cannot hold the folder '"),
                            kMaxAsideFolders) +
           CSetWords::Path(unheld) + wxS("'; that folder is kept all the same");
}

CIOResult RecordPutAside(ISetFolderIO& io, const CHeldFolder& set, const wxString& tuneDeck,
                         const wxString& name, const wxString& formerly, bool inUse,
                         CSetRecord& before, bool& held, int tuneDeckHeld, int nameHeld)
{
    held = false;
    // Through the caller's descriptor where it holds one: what the name
    // holds meanwhile is not what is recorded.
    const CHeldFolder atTuneDeck = tuneDeckHeld == kNoFolder
                                       ? set.Below(io, LastName(tuneDeck))
                                       : CHeldFolder::Borrow(tuneDeckHeld, tuneDeck);
    std::vector<SAsideFolder> aside;
    const CIOResult read = ReadRecordStill(io, set, before, aside);
    if (!read.Ok()) return read;
    SAsideFolder putAside;
    const CIOResult identified = FolderIdentity(io, atTuneDeck, putAside.folder);
    if (!identified.Ok()) return identified;
    putAside.holds = TuneDeckFingerprint(io, atTuneDeck, wxString());
    if (putAside.holds.empty()) putAside.holds = kUnknownFingerprint;
    const auto nameOf = [](const wxString& path) {
        return ToNativeName(wxFileName(WithoutTrailingSeparator(path)).GetFullName());
    };
    putAside.name = nameOf(name);
    const std::string former = formerly.empty() ? putAside.name : nameOf(formerly);
    // A folder put aside again, or recorded under its former name, is named
    // once, where it goes now.
    aside.erase(std::remove_if(aside.begin(), aside.end(),
                               [&](const SAsideFolder& each) {
                                   return IsSameFolder(each.folder, putAside.folder) ||
                                          ((each.name == putAside.name || each.name == former) &&
                                           each.holds == putAside.holds);
                               }),
                aside.end());
    CSetRecord record = before;
    record.aside = aside;
    // The TuneDeck in use put aside is no longer the one a save installed (a
    // later save would take it for the one it replaced); the copy restored
    // carries its own marks, and a later save records its own TuneDeck.
    if (inUse) {
        record.tuneDeck.reset();
        record.made.clear();
        record.holds.clear();
        // Neither the copy restored (a build a save left whole) nor the
        // TuneDeck put aside is a build in progress: a record naming them
        // would fill with folders no save builds.
        const SFolderMarks restored =
            ReadFolderMarks(io, set,
                            nameHeld == kNoFolder ? set.Below(io, LastName(name))
                                                  : CHeldFolder::Borrow(nameHeld, name));
        if (restored.state == ESaveMarks::Complete && restored.mark.folder &&
            restored.ownership != EFolderOwnership::Disproven)
            (void)record.DropBuild({restored.mark.number, *restored.mark.folder});
        record.building.erase(std::remove_if(record.building.begin(), record.building.end(),
                                             [&](const SRecordedBuild& build) {
                                                 return IsSameFolder(build.folder, putAside.folder);
                                             }),
                              record.building.end());
    }
    // A full record drops none it holds: the caller says this one is not.
    const bool room = aside.size() < kMaxAsideFolders;
    if (room) record.aside.push_back(putAside);
    if (!room && !inUse) return CIOResult();
    const CIOResult written = record.Write(io, set);
    held = written.Ok() && room;
    return written;
}

namespace {

// The offer of nothing where the copy or the TuneDeck folder (in use, or
// empty) is another folder than the one examined (error 0: changed, all is
// examined again), gone (ENOENT), or could not be held or looked at (said,
// with the reason error).
STuneDeckOffer NotOffered(ISetFolderIO& io, const CHeldFolder& set, STuneDeckOffer offer, int error,
                          bool& changed)
{
    const wxString& inUse = offer.tuneDeck.empty() ? offer.emptyTuneDeck : offer.tuneDeck;
    offer.kind = STuneDeckOffer::EKind::None;
    changed = error == 0;
    if (error != 0 && error != ENOENT) {
        offer.kind = STuneDeckOffer::EKind::Unexamined;
        offer.text = set.Say(
            io, WithReason(UnreadableTuneDeckMessage(offer.heldCopy.IsOpen() ? inUse : offer.copy),
                           error));
    }
    offer.copy.clear();
    offer.heldCopy.Reset();
    offer.heldTuneDeck.Reset();
    return offer;
}

// The offer from one examination; changed: a folder it was about changed
// meanwhile.
STuneDeckOffer OfferOnce(ISetFolderIO& io, const CHeldFolder& set, const STuneDeckFound& found,
                         bool& changed)
{
    changed = false;
    STuneDeckOffer offer;
    offer.tuneDeck = found.tuneDeck;
    std::vector<SUnexaminedCopy> unexamined;
    std::vector<wxString> copies;
    const bool empty = !found.tuneDeck.empty() && IsEmptyTuneDeck(io, set, found.tuneDeck);
    if (found.tuneDeck.empty() || empty) copies = FindTuneDeckCopies(io, set, &unexamined);
    // An empty TuneDeck folder beside what a save leaves is the one it made
    // to rename its build onto: the newest whole copy is offered as in a SET
    // without a TuneDeck (a whole build before the TuneDeck moved aside),
    // also where no save numbered the TuneDeck replaced. Beside nothing of a
    // save's it stays the TuneDeck in use.
    if (empty && std::any_of(copies.begin(), copies.end(), [&](const wxString& copy) {
            return LeftBesideTheClaimedName(io, set, copy);
        })) {
        offer.tuneDeck.clear();
        offer.emptyTuneDeck = found.tuneDeck;
    } else if (empty) {
        copies.clear();
        unexamined.clear();
    }
    if (offer.tuneDeck.empty()) {
        if (!copies.empty()) offer.copy = copies.front();
    } else {
        offer.copy = FindNewerTuneDeckCopy(io, set, found.tuneDeck, &unexamined);
    }
    // A build that may be the newest is not passed over without a word.
    if (!unexamined.empty()) {
        offer.kind = STuneDeckOffer::EKind::Unexamined;
        offer.copy.clear();
        offer.text = set.Say(io, UnexaminedMessage(unexamined, found.tuneDeck));
        return offer;
    }
    if (offer.copy.empty()) return offer;
    // The folders the question is about are held from here, examined again
    // through what is held, then checked to be under their names: a copy no
    // longer as examined, or an empty TuneDeck that holds something now, is
    // not offered.
    const wxString& inUse = offer.tuneDeck.empty() ? offer.emptyTuneDeck : offer.tuneDeck;
    const auto hold = [&](const wxString& folder, CDescriptor& held) {
        return folder.empty() ? CIOResult()
                              : set.OpenFile(io, LastName(folder), O_DIRECTORY | O_NONBLOCK, held);
    };
    CIOResult held = hold(offer.copy, offer.heldCopy);
    if (held.Ok()) held = hold(inUse, offer.heldTuneDeck);
    if (!held.Ok()) return NotOffered(io, set, std::move(offer), held.Error(), changed);
    const CHeldFolder copyHeld = CHeldFolder::Borrow(offer.heldCopy.Get(), offer.copy);
    const CHeldFolder inUseHeld = CHeldFolder::Borrow(offer.heldTuneDeck.Get(), inUse);
    const SFolderMarks copyMarks = ReadFolderMarks(io, set, copyHeld);
    STuneDeckMarks inUseMarks;
    bool still = ExamineTuneDeck(io, copyHeld) == ETuneDeckContent::Complete &&
                 !HoldsRemovalMark(io, copyHeld);
    if (!offer.tuneDeck.empty()) {
        inUseMarks = {TuneDeckFingerprint(io, inUseHeld, wxString()),
                      ReadFolderMarks(io, set, inUseHeld)};
        still = still && OffersBeside(io, set, offer.copy, copyMarks,
                                      TuneDeckFingerprint(io, copyHeld, wxString()), inUseMarks);
    } else {
        still = still &&
                (copyMarks.state == ESaveMarks::Complete || copyMarks.state == ESaveMarks::None) &&
                (inUse.empty() || IsEmptyTuneDeck(io, set, inUse));
    }
    if (!still) return NotOffered(io, set, std::move(offer), 0, changed);
    offer.kind = STuneDeckOffer::EKind::Offer;
    CSetWords question;
    if (offer.tuneDeck.empty()) {
        question = RestoreQuestion(io, set, copies, offer.emptyTuneDeck);
        // The empty folder is removed only while it is the one asked about.
        offer.situation = inUse.empty() ? std::string("none")
                                        : "empty\n" + ToNativeName(inUse) + '\n' +
                                              FolderIdentityText(io, inUseHeld);
    } else {
        // Where the TuneDeck in use would go; the restore takes the next
        // free name should this one be taken by then.
        wxString asideName;
        offer.aside = set.Member(
            set.FreeName(io, kAsideName, asideName).Ok() ? asideName : wxString(kAsideName));
        question = NewerCopyQuestion(offer.copy, copyMarks, inUse, inUseMarks.marks, offer.aside);
        offer.situation = ToNativeName(inUse) + '\n' + FolderIdentityText(io, inUseHeld) + '\n' +
                          inUseMarks.fingerprint;
    }
    for (const wxString& each : copies) offer.situation += '\n' + ToNativeName(each);
    offer.situation += '\n' + ToNativeName(offer.copy) + '\n' + FolderIdentityText(io, copyHeld);
    // A look that tells nothing is said with its reason; nothing is offered.
    const TIOResultOf<bool> asked = NamesHold(io, set.Fd(), offer.copy, inUse,
                                              {offer.heldCopy.Get(), offer.heldTuneDeck.Get()});
    if (!asked.value) return NotOffered(io, set, std::move(offer), asked.Error(), changed);
    offer.text = set.Say(io, question);  // where the SET is now
    return offer;
}

}  // namespace

STuneDeckOffer FindTuneDeckOffer(ISetFolderIO& io, const CHeldFolder& set,
                                 const STuneDeckFound& found)
{
    // A folder changed as it was examined is examined again as it is.
    for (;;) {
        bool changed = false;
        STuneDeckOffer offer = OfferOnce(io, set, found, changed);
        if (!changed) return offer;
    }
}

namespace {

// How a restore ended, its message as made (said where the SET is at the
// end).
struct SRestoreWords {
    ERestored outcome = ERestored::Restored;
    CSetWords message;
};

SRestoreWords RestoreFailed(const CSetWords& message) { return {ERestored::Failed, message}; }

// A restore found another folder than the one asked about under the
// copy's name or the TuneDeck's: said only of a name that holds something
// now (without a TuneDeck folder, its name is free); where a look tells
// nothing, or neither name holds anything, both names are said.
SRestoreWords AnotherUnderAName(ISetFolderIO& io, const CHeldFolder& set, const wxString& copy,
                                const wxString& tuneDeck)
{
    const auto holdsSomething = [&](const wxString& name) {
        struct stat status {};
        return io.StatAt(set.Fd(), LastPart(name), status).Error() != ENOENT;
    };
    const bool atCopy = holdsSomething(copy);
    const bool atTuneDeck = holdsSomething(tuneDeck);
    return RestoreFailed(ReplaceFailureMessage(io, set.Fd(), EReplaced::Another, true, set.Path(),
                                               atCopy || !atTuneDeck ? copy : wxString(),
                                               atTuneDeck || !atCopy ? tuneDeck : wxString(),
                                               wxString(), 0));
}

// The copy restored in a SET without a TuneDeck folder, or with the empty
// one the question was about.
SRestoreWords RestoreWithoutTuneDeck(ISetFolderIO& io, const CHeldFolder& set,
                                     const STuneDeckOffer& offer)
{
    const int within = set.Fd();
    const wxString& copy = offer.copy;
    const wxString& empty = offer.emptyTuneDeck;
    const wxString tuneDeck = empty.empty() ? set.Member(kTuneDeckName) : empty;
    if (!empty.empty()) {
        // Only while empty (rmdir): what was put into it since stays, and
        // nothing is restored. A restore stopped right after finds no
        // TuneDeck folder, and the copy is offered again.
        const CIOResult removed =
            io.RemoveHeldFolder(within, LastPart(empty), offer.heldTuneDeck.Get());
        if (removed.Error() == kNotRecordedError) return AnotherUnderAName(io, set, copy, tuneDeck);
        if (!removed.Ok())
            return RestoreFailed(WithReason(
                wxS("Cannot remove the empty TuneDeck folder '") + CSetWords::Path(empty) +
                    wxS("' to restore the copy in '") + CSetWords::Path(copy) + wxS("'"),
                removed.Error()));
    }
    const TIOResultOf<ERenamedHeld> renamed =
        RenameChecked(io, within, copy, tuneDeck, offer.heldCopy.Get());
    if (RenameDone(renamed.value)) return {};
    if (renamed.value == ERenamedHeld::Failed)
        return RestoreFailed(
            RenameMessage(io, within, wxS("Cannot rename '"), copy, tuneDeck, renamed.Error()));
    return AnotherUnderAName(io, set, copy, tuneDeck);
}

// Where the TuneDeck in use went as the copy took its place: how that
// ended, its name (aside), and the reason where that cannot be told.
struct SPutAside {
    TIOResultOf<EReplaced> outcome{EReplaced::Done};
    wxString aside;
    int unplaced = 0;
};

// Replaces the TuneDeck in use (tuneDeck) by the copy, the TuneDeck going
// aside under old. held: the record holds it put aside.
SPutAside ReplaceByCopy(ISetFolderIO& io, const CHeldFolder& set, const wxString& copy,
                        const wxString& tuneDeck, const wxString& old,
                        const SReplacedFolders& moved, bool held)
{
    SPutAside put;
    put.aside = old;
    if (!held) {
        // Unrecorded, it takes its own name first, then the copy its place:
        // no moment leaves it under a name a save may remove.
        put.outcome = ReplaceByRenames(io, set, copy, tuneDeck, old, moved);
        return put;
    }
    // In one step where the file system can; the TuneDeck in use then
    // takes its own name from where the copy stood.
    put.outcome = ReplaceFolder(io, set, copy, tuneDeck, put.aside, moved);
    if (put.outcome.value != EReplaced::Done) return put;
    const int within = set.Fd();
    const int inUse = moved.target;
    const TIOResultOf<ERenamedHeld> named = RenameChecked(io, within, put.aside, old, inUse);
    // A failed step tells nothing of where the folder is: it is looked for
    // under both names, and where neither look answers, said with the
    // system's reason.
    const auto holds = [&](const wxString& name) {
        return NameHolds(io, within, LastPart(name), inUse);
    };
    const TIOResultOf<bool> atOld = named.value == ERenamedHeld::Failed
                                        ? holds(old)
                                        : TIOResultOf<bool>{RenameDone(named.value)};
    if (atOld.value) put.aside = old;
    if (!atOld.value && named.value == ERenamedHeld::Failed && !holds(put.aside).value)
        put.unplaced = named.Error();
    return put;
}

// The words of a restore that replaced tuneDeck by copy, meaning to put it
// aside under old, as put says; told: the lines about the record besides.
SRestoreWords Restored(ISetFolderIO& io, const CHeldFolder& set, const SPutAside& put,
                       const wxString& copy, const wxString& tuneDeck, const wxString& old,
                       const CSetWords& told)
{
    if (put.outcome.value != EReplaced::Done)
        return RestoreFailed(ReplaceFailureMessage(io, set.Fd(), put.outcome.value, true,
                                                   set.Path(), copy, tuneDeck, put.aside,
                                                   put.outcome.Error()) +
                             told);
    const CSetWords restored = wxS("The copy in '") + CSetWords::Path(copy) +
                               wxS("' is now the TuneDeck folder '") + CSetWords::Path(tuneDeck) +
                               wxS("'.\r\nThe TuneDeck folder that was in use is kept in '");
    if (put.unplaced != 0)
        return {ERestored::Restored,
                WithReason(restored + CSetWords::Path(old) + wxS("' or in '") +
                               CSetWords::Path(put.aside) + wxS("': which could not be checked"),
                           put.unplaced) +
                    told};
    return {ERestored::Restored, restored + CSetWords::Path(put.aside) + wxS("'.") + told};
}

SRestoreWords RestoreCopy(ISetFolderIO& io, const CHeldFolder& set, const STuneDeckOffer& offer)
{
    if (offer.tuneDeck.empty()) return RestoreWithoutTuneDeck(io, set, offer);
    const int within = set.Fd();
    const wxString& setFolder = set.Path();  // as the words name it
    const wxString& copy = offer.copy;
    const wxString& tuneDeck = offer.tuneDeck;
    // The folders held since the question examined them: each is moved or
    // removed only while its name still holds it (RenameChecked); nothing
    // is recorded nor moved unless both names still hold them.
    const int copied = offer.heldCopy.Get();
    const int inUse = offer.heldTuneDeck.Get();
    const SReplacedFolders moved{copied, inUse};
    const TIOResultOf<bool> asked = NamesHold(io, within, copy, tuneDeck, moved);
    if (!asked.value)
        return asked.Error() == 0 || asked.Error() == ENOENT
                   ? AnotherUnderAName(io, set, copy, tuneDeck)
                   : RestoreFailed(WithReason(UnreadableSetMessage(setFolder), asked.Error()));
    // The TuneDeck in use goes aside under a name that says what it is.
    wxString freeName;
    const CIOResult named = set.FreeName(io, kAsideName, freeName);
    if (!named.Ok())
        return RestoreFailed(WithReason(UnreadableSetMessage(setFolder), named.Error()));
    const wxString old = set.Member(freeName);
    const CSetWords recordOf = SetRecordLine(setFolder, wxS("could not be "));
    std::vector<CSetWords> notes;  // said of the record besides
    const auto told = [&] {
        CSetWords lines;
        for (const CSetWords& note : notes) lines += wxS("\r\n") + note;
        return lines;
    };
    // Put back as it was where nothing was restored.
    CSetRecord before;
    const auto putBack = [&] {
        const CIOResult back = before.Write(io, set);
        if (!back.Ok())
            notes.push_back(WithReason(recordOf + wxS("put back as it was"), back.Error()));
    };
    // The record is as the restore leaves it before anything moves, in one
    // write: the folder put aside named as such, no longer as installed.
    bool held = false;
    const CIOResult recorded =
        RecordPutAside(io, set, tuneDeck, copy, wxString(), true, before, held, inUse, copied);
    if (!recorded.Ok()) {
        // Without the record naming the TuneDeck in use, nothing is restored.
        return RestoreFailed(WithReason(wxS("Cannot record in the SET folder '") +
                                            CSetWords::Path(WithTrailingSeparator(setFolder)) +
                                            wxS("' that the TuneDeck folder '") +
                                            CSetWords::Path(tuneDeck) + wxS("' is kept"),
                                        recorded.Error()));
    }
    // Checked again right before anything moves: another program's folder
    // put under a name meanwhile is neither swapped nor renamed, and the
    // record goes back as it was.
    const TIOResultOf<bool> still = NamesHold(io, within, copy, tuneDeck, moved);
    if (!still.value) {
        putBack();
        return still.Error() == 0 || still.Error() == ENOENT
                   ? RestoreFailed(AnotherUnderAName(io, set, copy, tuneDeck).message + told())
                   : RestoreFailed(WithReason(UnreadableSetMessage(setFolder), still.Error()) +
                                   told());
    }
    const SPutAside put = ReplaceByCopy(io, set, copy, tuneDeck, old, moved, held);
    const wxString& aside = put.aside;
    const bool replaced =
        put.outcome.value == EReplaced::Done || put.outcome.value == EReplaced::Stuck;
    if (!held && replaced) notes.push_back(AsideUnheldLine(setFolder, old) + wxS("."));
    if (held && replaced) {
        // Recorded under its name now, where not the copy's (a medium that
        // proves nothing by numbers finds it by that name).
        CSetRecord recordedAside;
        bool stillHeld = false;
        const CIOResult renamed = aside != copy
                                      ? RecordPutAside(io, set, aside, aside, copy, false,
                                                       recordedAside, stillHeld, inUse, inUse)
                                      : CIOResult();
        if (!renamed.Ok())
            notes.push_back(WithReason(recordOf +
                                           wxS("updated, so later saves may not name the "
                                               "folder '") +
                                           CSetWords::Path(aside) + wxS("'"),
                                       renamed.Error()));
    } else if (!replaced) {
        putBack();  // the TuneDeck stayed in its place
    }
    return Restored(io, set, put, copy, tuneDeck, old, told());
}

}  // namespace

SRestoreOutcome RestoreTuneDeckCopy(ISetFolderIO& io, const CHeldFolder& set,
                                    const STuneDeckOffer& offer)
{
    const SRestoreWords restored = RestoreCopy(io, set, offer);
    // Said where the SET is now, should it have moved meanwhile.
    return {restored.outcome, set.Say(io, restored.message)};
}
