#include "app/setfolder/TuneDeckCopies.h"

#include "app/setfolder/SetFolderIO.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const wxString& text) { return fs::path(ToNativeName(text)); }

// When a copy of a TuneDeck last changed: the latest change of its entries
// (the "SONGDB.TDD" file, or that folder and its bank files) and lists file.
fs::file_time_type LatestChange(const wxString& copy)
{
    fs::file_time_type latest = fs::file_time_type::min();
    const auto take = [&](const wxString& path) {
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(ToPath(path), error);
        if (!error && time > latest) latest = time;
    };
    const wxString entries = FindMember(copy, wxS("SONGDB.TDD"));
    take(entries);
    std::vector<wxString> banks;
    if (IsDirectory(entries) && ListBankFiles(entries, banks))
        for (const wxString& bank : banks) take(bank);
    const wxString lists = FindMember(copy, wxS("LISTDB.TDL"));
    if (IsRegularFile(lists)) take(lists);
    return latest;
}

}  // namespace

std::vector<wxString> FindTuneDeckCopies(const wxString& setFolder)
{
    std::vector<wxString> names;
    if (!ListFolder(setFolder, names)) return {};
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
        if (!IsCopyName(name) || !IsDirectory(path)) continue;
        // A folder whose removal a save began is no copy, whoever began it
        // (where the medium cannot prove it the editor's own too: it may
        // hold part of a TuneDeck).
        if (HoldsRemovalMark(path)) continue;
        const SFolderMarks marks = ReadFolderMarks(path);
        // An unfinished build is no copy, whatever it holds; nor is a whole
        // one whose save holds its lock still. Where no lock tells, a whole
        // build is offered: the swap of a save that still runs puts back
        // whatever a restore put in its place.
        if ((marks.state != ESaveMarks::Complete && marks.state != ESaveMarks::None) ||
            (marks.state == ESaveMarks::Complete && BuildRunning(path) == EBuildRunning::Running) ||
            !HoldsTuneDeck(path))
            continue;
        const bool marked = marks.state == ESaveMarks::Complete;
        copies.push_back({marked, marks.mark.number,
                          marked ? TuneDeckFingerprint(path) : std::string(), marks.mark.replaces,
                          0, marked ? fs::file_time_type::min() : LatestChange(path),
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

wxString FindTuneDeckCopy(const wxString& setFolder)
{
    const std::vector<wxString> copies = FindTuneDeckCopies(setFolder);
    return copies.empty() ? wxString() : copies.front();
}

STuneDeckMarks ReadTuneDeckMarks(const wxString& tuneDeck)
{
    STuneDeckMarks read;
    read.marks = ReadFolderMarks(tuneDeck);
    read.fingerprint = TuneDeckFingerprint(tuneDeck);
    return read;
}

bool OffersBeside(const wxString& copy, const SFolderMarks& copyMarks,
                  const std::string& copyFingerprint, const STuneDeckMarks& tuneDeck)
{
    if (copyMarks.state != ESaveMarks::Complete) return false;
    const bool marked = tuneDeck.marks.state == ESaveMarks::Complete;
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
    SFolderIdentity beside;
    if (ReadKeptMark(copy, beside) != EMarkFile::Absent) return false;
    if (ReadOfferedMark(copy) == EMarkFile::Present) return true;
    return marked && tuneDeck.marks.ownership != EFolderOwnership::Disproven &&
           !copyReplaces.empty() && copyReplaces != kUnknownFingerprint && copyReplaces == replaced;
}

wxString FindNewerTuneDeckCopy(const wxString& setFolder, const wxString& tuneDeck)
{
    const STuneDeckMarks own = ReadTuneDeckMarks(tuneDeck);
    // The editor's whole builds come first, the highest number first.
    for (const wxString& copy : FindTuneDeckCopies(setFolder)) {
        const SFolderMarks marks = ReadFolderMarks(copy);
        if (marks.state != ESaveMarks::Complete) break;
        if (OffersBeside(copy, marks, TuneDeckFingerprint(copy), own)) return copy;
    }
    return wxString();
}

bool MarkKeptBeside(ISetFolderIO& io, const wxString& tuneDeck, const wxString& copy)
{
    const SFolderMarks marks = ReadFolderMarks(copy);
    // A copy whose marks name no folder replaces nothing for good.
    if (marks.state != ESaveMarks::Complete || !marks.mark.folder) return true;
    const wxString path = JoinPath(tuneDeck, kKeptMarkName);
    errno = 0;
    const EEntryKind kind = EntryKind(path, false);
    if (kind == EEntryKind::Unknown) return false;
    // One that an earlier restore wrote before it failed names another copy.
    errno = 0;
    if (kind != EEntryKind::Missing && !io.RemoveFile(path)) return false;
    errno = 0;
    return io.WriteMark(path, KeptMarkText(*marks.mark.folder), nullptr);
}
