#include "app/setfolder/TuneDeckCopies.h"

#include "app/setfolder/FolderSwap.h"
#include "app/setfolder/SetFolderIO.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// When a copy of a TuneDeck last changed: the latest change of its entries
// (the "SONGDB.TDD" file, or that folder and its bank files) and lists file.
fs::file_time_type LatestChange(ISetFolderIO& io, const wxString& copy)
{
    fs::file_time_type latest = fs::file_time_type::min();
    const auto take = [&](const wxString& path) {
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(ToPath(path), error);
        if (!error && time > latest) latest = time;
    };
    const wxString entries = FindMember(io, copy, wxS("SONGDB.TDD"));
    take(entries);
    std::vector<wxString> banks;
    if (IsDirectory(io, entries) && ListBankFiles(io, entries, banks).Ok())
        for (const wxString& bank : banks) take(bank);
    const wxString lists = FindMember(io, copy, wxS("LISTDB.TDL"));
    if (IsRegularFile(io, lists)) take(lists);
    return latest;
}

}  // namespace

std::vector<wxString> FindTuneDeckCopies(ISetFolderIO& io, const wxString& setFolder)
{
    return FindTuneDeckCopies(io, setFolder, nullptr);
}

std::vector<wxString> FindTuneDeckCopies(ISetFolderIO& io, const wxString& setFolder,
                                         std::vector<SUnexaminedCopy>* unexamined)
{
    std::vector<wxString> names;
    if (!ListFolder(io, setFolder, names).Ok()) return {};
    std::sort(names.begin(), names.end());
    struct SCopy {
        bool marked;  // a whole build of the editor, of save number
        uint64_t number;
        std::string fingerprint;
        std::string replaces;
        size_t successions;  // builds of its number it comes after
        fs::file_time_type changed;
        bool building;  // a "TuneDeck.new*" folder
        wxString path;
    };
    std::vector<SCopy> copies;
    for (const wxString& name : names) {
        const wxString path = JoinPath(setFolder, name);
        if (!IsCopyName(name) || !IsDirectory(io, path)) continue;
        // A folder whose removal a save began is no copy, whoever began it
        // (where the medium cannot prove it the editor's own too: it may
        // hold part of a TuneDeck).
        if (HoldsRemovalMark(io, path)) continue;
        const SFolderMarks marks = ReadFolderMarks(io, path);
        // An unfinished build is no copy, whatever it holds; nor is a whole
        // one whose save holds its lock still. Where no lock tells, a whole
        // build is offered: the swap of a save that still runs puts back
        // whatever a restore put in its place.
        if ((marks.state != ESaveMarks::Complete && marks.state != ESaveMarks::None) ||
            !HoldsTuneDeck(io, path))
            continue;
        const bool marked = marks.state == ESaveMarks::Complete;
        if (marked) {
            const TIOAnswer<EBuildRunning> run = BuildRunning(io, path);
            if (run.value == EBuildRunning::Unknown && unexamined)
                unexamined->push_back({path, run.error});
            if (run.value == EBuildRunning::Running || run.value == EBuildRunning::Unknown)
                continue;
        }
        copies.push_back(
            {marked, marks.mark.number, marked ? TuneDeckFingerprint(io, path) : std::string(),
             marks.mark.replaces, 0, marked ? fs::file_time_type::min() : LatestChange(io, path),
             StartsWithIgnoringCase(name, kBuildingName), path});
    }
    // Past the highest number saves keep it: a build made to replace
    // another of its number comes after it, and after what that one came
    // after (the chain is followed as far as the copies go, never round).
    for (size_t pass = 0; pass < copies.size(); ++pass)
        for (SCopy& later : copies)
            for (const SCopy& earlier : copies)
                if (later.marked && earlier.marked && &later != &earlier &&
                    later.number == earlier.number && !earlier.fingerprint.empty() &&
                    later.replaces == earlier.fingerprint)
                    later.successions = std::max(later.successions,
                                                 std::min(earlier.successions + 1, copies.size()));
    // The editor's builds in the order of their saves, then the others by
    // time; at the same time (file systems that keep times in steps of
    // seconds) the copy that a save was building is newer than the one it
    // moved aside.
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

wxString FindTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder)
{
    const std::vector<wxString> copies = FindTuneDeckCopies(io, setFolder);
    return copies.empty() ? wxString() : copies.front();
}

STuneDeckMarks ReadTuneDeckMarks(ISetFolderIO& io, const wxString& tuneDeck)
{
    STuneDeckMarks read;
    read.marks = ReadFolderMarks(io, tuneDeck);
    read.fingerprint = TuneDeckFingerprint(io, tuneDeck);
    return read;
}

bool OffersBeside(ISetFolderIO& io, const wxString& copy, const SFolderMarks& copyMarks,
                  const std::string& copyFingerprint, const STuneDeckMarks& tuneDeck)
{
    if (copyMarks.state != ESaveMarks::Complete) return false;
    const bool marked = tuneDeck.marks.state == ESaveMarks::Complete;
    // A copy of the TuneDeck itself, as a user makes of one that carries
    // its marks (or that an earlier version left marked), is no later build.
    if (marked && copyMarks.mark == tuneDeck.marks.mark) return false;
    const std::string& replaced = tuneDeck.marks.mark.replaces;
    // The TuneDeck took exactly this one's place.
    if (marked && !copyFingerprint.empty() && replaced == copyFingerprint) return false;
    const std::string& copyReplaces = copyMarks.mark.replaces;
    if (!tuneDeck.fingerprint.empty() && tuneDeck.fingerprint != kUnknownFingerprint &&
        copyReplaces == tuneDeck.fingerprint)
        return true;
    if (marked && copyMarks.mark.number > tuneDeck.marks.mark.number) return true;
    // A copy of a build (the user's, on a medium that tells) is not offered
    // for what its marks say; where nothing tells, a build is, since a save
    // named it so (offering loses nothing).
    if (copyMarks.ownership == EFolderOwnership::Disproven) return false;
    if (ReadPutAside(io, copy) != EMarkFile::Absent) return false;
    if (ReadOfferedMark(io, copy) == EMarkFile::Present) return true;
    return marked && tuneDeck.marks.ownership != EFolderOwnership::Disproven &&
           !copyReplaces.empty() && copyReplaces != kUnknownFingerprint && copyReplaces == replaced;
}

wxString FindNewerTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder,
                               const wxString& tuneDeck)
{
    return FindNewerTuneDeckCopy(io, setFolder, tuneDeck, nullptr);
}

wxString FindNewerTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder,
                               const wxString& tuneDeck, std::vector<SUnexaminedCopy>* unexamined)
{
    const STuneDeckMarks own = ReadTuneDeckMarks(io, tuneDeck);
    std::vector<SUnexaminedCopy> builds;
    const std::vector<wxString> copies = FindTuneDeckCopies(io, setFolder, &builds);
    if (unexamined)
        for (const SUnexaminedCopy& build : builds)
            if (OffersBeside(io, build.path, ReadFolderMarks(io, build.path),
                             TuneDeckFingerprint(io, build.path), own))
                unexamined->push_back(build);
    // The editor's whole builds come first, the highest number first.
    for (const wxString& copy : copies) {
        const SFolderMarks marks = ReadFolderMarks(io, copy);
        if (marks.state != ESaveMarks::Complete) break;
        if (OffersBeside(io, copy, marks, TuneDeckFingerprint(io, copy), own)) return copy;
    }
    return wxString();
}

namespace {

// Whether copy is a whole build of the editor's, its build mark written
// into this very folder, that no restore put aside: a save that was
// interrupted left it.
bool LeftByASave(ISetFolderIO& io, const wxString& copy)
{
    const SFolderMarks marks = ReadFolderMarks(io, copy);
    return marks.state == ESaveMarks::Complete && marks.own &&
           ReadPutAside(io, copy) == EMarkFile::Absent;
}

// The question that offers the copies in a SET without "TuneDeck", the
// newest first. Only of a whole build of the editor's is it known that a
// save left it: of any other folder, that the SET holds it.
wxString RestoreQuestion(ISetFolderIO& io, const std::vector<wxString>& copies)
{
    const bool saves = std::all_of(copies.begin(), copies.end(),
                                   [&](const wxString& copy) { return LeftByASave(io, copy); });
    const wxString& copy = copies.front();
    if (copies.size() == 1)
        return (saves ? wxS("The SET has no TuneDeck folder, but a save that was interrupted "
                            "left a complete copy in '")
                      : wxS("The SET has no TuneDeck folder, but it holds a complete copy of a "
                            "TuneDeck in '")) +
               DisplayPath(copy) + wxS("'.\r\nDo you want to restore it?");
    wxString question = (saves ? wxS("The SET has no TuneDeck folder, but saves that were "
                                     "interrupted left complete copies in '")
                               : wxS("The SET has no TuneDeck folder, but it holds complete "
                                     "copies of a TuneDeck in '")) +
                        DisplayPath(copy) + wxS("' (the newest)");
    for (size_t k = 1; k < copies.size(); ++k)
        question += (k + 1 == copies.size() ? wxS(" and '") : wxS(", '")) + DisplayPath(copies[k]) +
                    wxS("'");
    return question + wxS(".\r\nDo you want to restore the newest one? The other copies stay "
                          "where they are.");
}

// The question that offers a whole build that an interrupted save left
// after the save that wrote the TuneDeck, and says where the TuneDeck in
// use goes: into the copy's place (RestoreTuneDeckCopy).
wxString NewerCopyQuestion(const wxString& copy, const wxString& tuneDeck)
{
    return wxS("A save that was interrupted left a complete copy of the TuneDeck in '") +
           DisplayPath(copy) + wxS("', saved after the TuneDeck folder '") + DisplayPath(tuneDeck) +
           wxS("'.\r\nDo you want to restore it? The TuneDeck folder in use now is kept in the "
               "SET, in '") +
           DisplayPath(copy) + wxS("' where the copy is now.");
}

// The message of whole builds whose run could not be told: none of them
// is restored, and what opens instead.
wxString UnexaminedMessage(const std::vector<SUnexaminedCopy>& builds, const wxString& tuneDeck)
{
    wxString text;
    if (builds.size() == 1) {
        text = WithReason(wxS("The complete copy of the TuneDeck in '") +
                              DisplayPath(builds.front().path) +
                              wxS("' could not be examined (whether a save is still writing it "
                                  "cannot be told), so it is not restored"),
                          builds.front().error);
    } else {
        text = wxS("Complete copies of the TuneDeck could not be examined (whether a save is "
                   "still writing them cannot be told), so none of them is restored:");
        for (const SUnexaminedCopy& build : builds)
            text += wxS("\r\n'") + DisplayPath(build.path) + wxS("': ") + SystemReason(build.error);
    }
    const wxString stay =
        builds.size() == 1 ? wxS("the copy stays in the SET.") : wxS("the copies stay in the SET.");
    if (tuneDeck.empty()) return text + wxS("\r\nThe SET has no TuneDeck folder; ") + stay;
    return text + wxS("\r\nThe TuneDeck folder '") + DisplayPath(tuneDeck) +
           wxS("' in use now is opened; ") + stay;
}

// The record of the folders put aside in the SET folder as in says, as a
// restore finds it: what it holds (none when there is no record, or what is
// there is none), and of those folders the ones still in the SET, under
// any name of its members (all of them where that cannot be told). False
// (errno at the reason) when the record cannot be read.
[[nodiscard]] bool ReadAsideStill(ISetFolderIO& io, const SInSet& in,
                                  std::vector<SAsideFolder>& held, std::vector<SAsideFolder>& still)
{
    errno = 0;
    const EMarkFile read = ReadAsideRecord(io, in.set, held, in);
    if (read == EMarkFile::Unknown) return false;
    if (read != EMarkFile::Present) held.clear();
    std::vector<wxString> names;
    still = held;
    if (held.empty() || !ListFolderInSet(io, in, names).Ok()) return true;
    std::vector<bool> found(held.size(), false);
    for (const wxString& name : names) {
        const wxString path = JoinPath(in.set, name);
        const EEntryKind kind = EntryKindInSet(io, in.set, path, in.within);
        if (kind == EEntryKind::Unknown) return true;
        if (kind != EEntryKind::Directory) continue;
        SFolderIdentity identity;
        if (!FolderIdentity(io, path, identity, in).Ok()) return true;
        std::string fingerprint;
        for (size_t k = 0; k < held.size(); ++k)
            if (!found[k]) found[k] = IsFolderAside(io, held[k], path, identity, fingerprint);
    }
    still.clear();
    for (size_t k = 0; k < held.size(); ++k)
        if (found[k]) still.push_back(held[k]);
    return true;
}

// Writes the record of the folders put aside in the SET folder setFolder
// (within: the SET folder the restore holds open).
[[nodiscard]] bool WriteAsideRecord(ISetFolderIO& io, const wxString& setFolder, int within,
                                    const std::vector<SAsideFolder>& aside)
{
    const std::string text = AsideRecordText(aside);
    if (text.empty()) {
        errno = ENAMETOOLONG;
        return false;
    }
    return io.WriteRecord(JoinPath(setFolder, kAsideRecordName), text, within).Ok();
}

}  // namespace

wxString AsideDroppedLine(const wxString& setFolder, const wxString& dropped)
{
    return wxS("The record of the folders that restores put aside in the SET folder '") +
           DisplayPath(WithTrailingSeparator(setFolder)) +
           wxString::Format(wxS("' holds at most %zu of them: the folder '"), kMaxAsideFolders) +
           DisplayPath(dropped) + wxS("' is no longer named by later saves");
}

bool RecordPutAside(ISetFolderIO& io, const wxString& setFolder, int within,
                    const wxString& tuneDeck, const wxString& name,
                    std::vector<SAsideFolder>& before, std::vector<wxString>& dropped)
{
    dropped.clear();
    const SInSet in{setFolder, within};
    std::vector<SAsideFolder> aside;
    if (!ReadAsideStill(io, in, before, aside)) return false;
    SAsideFolder putAside;
    if (!FolderIdentity(io, tuneDeck, putAside.folder, in).Ok()) return false;
    putAside.holds = TuneDeckFingerprint(io, tuneDeck);
    if (putAside.holds.empty()) putAside.holds = kUnknownFingerprint;
    putAside.name = ToNativeName(wxFileName(WithoutTrailingSeparator(name)).GetFullName());
    // The same folder put aside again is named once, where it goes now.
    aside.erase(std::remove_if(aside.begin(), aside.end(),
                               [&](const SAsideFolder& each) {
                                   return IsSameFolder(each.folder, putAside.folder) ||
                                          (each.name == putAside.name &&
                                           each.holds == putAside.holds);
                               }),
                aside.end());
    std::vector<wxString> oldest;
    while (aside.size() >= kMaxAsideFolders) {
        oldest.push_back(JoinPath(setFolder, FromNativeName(aside.front().name)));
        aside.erase(aside.begin());
    }
    aside.push_back(putAside);
    if (!WriteAsideRecord(io, setFolder, within, aside)) return false;
    dropped = oldest;
    return true;
}

STuneDeckOffer FindTuneDeckOffer(ISetFolderIO& io, const wxString& setFolder,
                                 const STuneDeckFound& found)
{
    STuneDeckOffer offer;
    offer.tuneDeck = found.tuneDeck;
    std::vector<SUnexaminedCopy> unexamined;
    std::vector<wxString> copies;
    if (found.tuneDeck.empty()) {
        copies = FindTuneDeckCopies(io, setFolder, &unexamined);
        if (!copies.empty()) offer.copy = copies.front();
    } else {
        offer.copy = FindNewerTuneDeckCopy(io, setFolder, found.tuneDeck, &unexamined);
    }
    // A build that may be the newest is not passed over without a word.
    if (!unexamined.empty()) {
        offer.kind = STuneDeckOffer::EKind::Unexamined;
        offer.copy.clear();
        offer.text = UnexaminedMessage(unexamined, found.tuneDeck);
        return offer;
    }
    if (offer.copy.empty()) return offer;
    offer.kind = STuneDeckOffer::EKind::Offer;
    if (found.tuneDeck.empty()) {
        offer.text = RestoreQuestion(io, copies);
        offer.situation = "none";
    } else {
        offer.text = NewerCopyQuestion(offer.copy, found.tuneDeck);
        offer.situation = ToNativeName(found.tuneDeck) + '\n' +
                          FolderIdentityText(io, found.tuneDeck) + '\n' +
                          TuneDeckFingerprint(io, found.tuneDeck);
    }
    for (const wxString& each : copies) offer.situation += '\n' + ToNativeName(each);
    offer.situation += '\n' + ToNativeName(offer.copy) + '\n' + FolderIdentityText(io, offer.copy);
    return offer;
}

SRestoreOutcome RestoreTuneDeckCopy(ISetFolderIO& io, const wxString& setFolder, int within,
                                    const STuneDeckOffer& offer)
{
    const wxString& copy = offer.copy;
    const auto failed = [](const wxString& message) {
        return SRestoreOutcome{ERestored::Failed, message};
    };
    if (offer.tuneDeck.empty()) {
        const wxString tuneDeck = JoinPath(setFolder, kTuneDeckName);
        const CIOResult renamed = io.Rename(copy, tuneDeck, within);
        if (renamed.Ok()) return {};
        return failed(RenameMessage(wxS("Cannot rename '"), copy, tuneDeck, renamed.Error()));
    }
    const wxString& tuneDeck = offer.tuneDeck;
    std::vector<SAsideFolder> before;
    std::vector<wxString> dropped;
    if (!RecordPutAside(io, setFolder, within, tuneDeck, copy, before, dropped)) {
        // The TuneDeck in use must stay beside the copy, named: without its
        // record nothing is restored.
        const int reason = errno;
        return failed(WithReason(wxS("Cannot record in the SET folder '") +
                                     DisplayPath(WithTrailingSeparator(setFolder)) +
                                     wxS("' that the TuneDeck folder '") + DisplayPath(tuneDeck) +
                                     wxS("' is kept"),
                                 reason));
    }
    wxString aside;
    const EReplaced outcome = ReplaceFolder(io, setFolder, within, copy, tuneDeck, aside);
    const int reason = errno;
    if (outcome == EReplaced::Done) {
        // By two renames the TuneDeck in use stepped aside under a free
        // name: it takes the copy's, which the question named (where that
        // fails it stays, and is named, where it is).
        if (aside != copy && io.Rename(aside, copy, within).Ok()) aside = copy;
    }
    // What is said of the record besides: a folder it no longer names, and
    // a write of it that failed.
    std::vector<wxString> notes;
    for (const wxString& each : dropped) notes.push_back(AsideDroppedLine(setFolder, each) + '.');
    const wxString record = wxS("The record of the folders that restores put aside in the SET "
                                "folder '") +
                            DisplayPath(WithTrailingSeparator(setFolder)) + wxS("' could not be ");
    if (outcome == EReplaced::Done || outcome == EReplaced::Stuck) {
        // Recorded under the name it has now, where that is not the copy's
        // (a medium that proves nothing by numbers finds it by that name).
        std::vector<SAsideFolder> recorded;
        std::vector<wxString> alsoDropped;
        if (aside != copy &&
            !RecordPutAside(io, setFolder, within, aside, aside, recorded, alsoDropped)) {
            const int failure = errno;
            notes.push_back(WithReason(record +
                                           wxS("updated, so later saves may not name the "
                                               "folder '") +
                                           DisplayPath(aside) + wxS("'"),
                                       failure));
        }
        for (const wxString& each : alsoDropped)
            notes.push_back(AsideDroppedLine(setFolder, each) + '.');
    } else {
        // A TuneDeck that stayed in its place is kept beside nothing: the
        // record is put back as it was.
        if (!WriteAsideRecord(io, setFolder, within, before)) {
            const int failure = errno;
            notes.push_back(WithReason(record + wxS("put back as it was"), failure));
        }
    }
    wxString told;
    for (const wxString& note : notes) told += wxS("\r\n") + note;
    if (outcome != EReplaced::Done)
        return failed(
            ReplaceFailureMessage(outcome, true, setFolder, copy, tuneDeck, aside, reason) + told);
    return {ERestored::Restored, wxS("The copy in '") + DisplayPath(copy) +
                                     wxS("' is now the TuneDeck folder '") + DisplayPath(tuneDeck) +
                                     wxS("'.\r\nThe TuneDeck folder that was in use is kept in '") +
                                     DisplayPath(aside) + wxS("'.") + told};
}
