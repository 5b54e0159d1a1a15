#include "app/TuneDeckCopies.h"

#include "app/FolderMarks.h"
#include "app/SetFolderIO.h"

#include <algorithm>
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
        fs::file_time_type changed;
        bool building;  // a "TuneDeck.new*" folder
        wxString path;
    };
    std::vector<SCopy> copies;
    for (const wxString& name : names) {
        const wxString path = JoinPath(setFolder, name);
        if (!IsCopyName(name) || !IsDirectory(path)) continue;
        // A folder whose removal a save began is no copy.
        std::string removing;
        if (ReadRemovalMark(path, removing) == EMarkFile::Present &&
            IsSameFolder(removing, FolderIdentity(path)))
            continue;
        const SFolderMarks marks = ReadFolderMarks(path);
        // An unfinished build is no copy, whatever it holds; nor is a whole
        // one that a running save may still hold (where locks are not kept).
        if ((marks.state != ESaveMarks::Complete && marks.state != ESaveMarks::None) ||
            (marks.state == ESaveMarks::Complete && IsBuildInProgress(path)) ||
            !HoldsTuneDeck(path))
            continue;
        const bool marked = marks.state == ESaveMarks::Complete;
        copies.push_back({marked, marks.mark.number,
                          marked ? fs::file_time_type::min() : LatestChange(path),
                          StartsWithIgnoringCase(name, kBuildingName), path});
    }
    // The editor's builds in the order of their saves, then the others by
    // time; at the same time (file systems that keep times in steps of
    // seconds) the copy that a save was building is newer than the one it
    // moved aside.
    std::stable_sort(copies.begin(), copies.end(), [](const SCopy& a, const SCopy& b) {
        if (a.marked != b.marked) return a.marked;
        if (a.marked) return a.number > b.number;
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

wxString FindNewerTuneDeckCopy(const wxString& setFolder, const wxString& tuneDeck)
{
    const SFolderMarks own = ReadFolderMarks(tuneDeck);
    const std::string fingerprint = TuneDeckFingerprint(tuneDeck);
    // The editor's whole builds come first, the highest number first.
    for (const wxString& copy : FindTuneDeckCopies(setFolder)) {
        const SFolderMarks marks = ReadFolderMarks(copy);
        if (marks.state != ESaveMarks::Complete) break;
        const bool replacesIt = !fingerprint.empty() && marks.mark.replaces == fingerprint;
        const bool after = own.state == ESaveMarks::Complete && marks.mark.number > own.mark.number;
        if (replacesIt || after) return copy;
    }
    return wxString();
}
