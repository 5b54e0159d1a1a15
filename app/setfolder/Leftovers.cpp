#include "app/setfolder/Leftovers.h"

#include "app/setfolder/TuneDeckCopies.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// Whether a folder holds nothing but marks (and a removal's hidden folder):
// what a removal leaves once every member was moved aside. False when it
// cannot be listed.
bool HoldsOnlyMarks(const wxString& folder)
{
    std::vector<wxString> names;
    if (!ListFolder(folder, names)) return false;
    return std::all_of(names.begin(), names.end(), IsMarkName);
}

// Removes the files a removal leaves at a folder's top: every mark but the
// removal mark. False (errno at the reason) when one stays.
bool RemoveOtherMarks(ISetFolderIO& io, const wxString& folder)
{
    for (const wxChar* name : kMarkNames) {
        if (name == kRemovalMarkName || name == kRemovedName) continue;
        wxString path;
        errno = 0;
        if (!LookUpMember(folder, name, path)) return false;
        if (path.empty() || EntryKind(path, false) == EEntryKind::Directory) continue;
        errno = 0;
        if (!io.RemoveFile(path)) return false;
    }
    return true;
}

// Whether the entry at path holds what the entry of status at kept holds:
// a file the same bytes, a link the same target; anything else (a folder,
// whose members are compared themselves) its kind. False, errno the
// reason, when either cannot be read; errno 0 when they differ.
bool SameAsKept(const wxString& path, const struct stat& status, const wxString& kept,
                const struct stat& keptStatus)
{
    errno = 0;
    if ((keptStatus.st_mode & S_IFMT) != (status.st_mode & S_IFMT)) return false;
    if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        const fs::path target = fs::read_symlink(ToPath(path), error);
        const fs::path keptTarget = error ? fs::path() : fs::read_symlink(ToPath(kept), error);
        if (error) errno = error.value();
        return !error && target == keptTarget;
    }
    if (!S_ISREG(status.st_mode)) return true;
    if (status.st_size != keptStatus.st_size) return false;
    std::ifstream file(ToPath(path), std::ios::binary);
    std::ifstream keptFile(ToPath(kept), std::ios::binary);
    if (!file || !keptFile) {
        if (errno == 0) errno = EIO;
        return false;
    }
    char block[8192];
    char keptBlock[sizeof block];
    for (;;) {
        file.read(block, sizeof block);
        keptFile.read(keptBlock, sizeof keptBlock);
        const std::streamsize got = file.gcount();
        if (got != keptFile.gcount() || !std::equal(block, block + got, keptBlock)) {
            // A file that changed while it was read differs as well.
            if (file.bad() || keptFile.bad()) errno = EIO;
            return false;
        }
        if (got == 0 || file.eof()) return !file.bad() && !keptFile.bad();
    }
}

// Whether an unfinished build holds nothing but what a save writes there:
// its marks, the entries folder "SONGDB.TDD" with bank files, the lists
// file, and members it keeps from the TuneDeck (found in reference, the
// TuneDeck the SET holds now, with the same bytes: one a user changed
// since is the user's). False also when it cannot be examined whole: errno
// is then the reason, else 0.
bool HoldsOnlyWhatASaveWrites(const wxString& build, const wxString& reference)
{
    bool only = true;
    int failure = 0;
    errno = 0;
    const bool walked =
        VisitTree(build, wxString(), [&](const wxString& relative, const struct stat& status) {
            if (!only || relative.empty()) return;
            const size_t second = relative.find('/', 1);
            const wxString top =
                relative.Mid(1, second == wxString::npos ? wxString::npos : second - 1);
            if (IsMarkName(top)) return;
            const bool folder = S_ISDIR(status.st_mode);
            if (relative == wxS("/SONGDB.TDD") && folder) return;
            if (relative == wxS("/LISTDB.TDL") && S_ISREG(status.st_mode)) return;
            if (top == wxS("SONGDB.TDD") && relative.find('/', second + 1) == wxString::npos &&
                IsBankFileName(relative.Mid(second + 1)) && S_ISREG(status.st_mode))
                return;
            struct stat kept {};
            const wxString keptPath = WithoutTrailingSeparator(reference) + relative;
            errno = 0;
            const bool found = !reference.empty() && StatEntry(keptPath, false, kept) == 0;
            // A reference that cannot be examined proves nothing.
            if (!found && errno != ENOENT && errno != ENOTDIR) failure = errno;
            only = found &&
                   SameAsKept(WithoutTrailingSeparator(build) + relative, status, keptPath, kept);
            if (found && !only) failure = errno;
        });
    if (!walked) return false;
    errno = failure;
    return only;
}

}  // namespace

bool RemoveMarkedFolder(ISetFolderIO& io, const wxString& folder, const SFolderIdentity* identity,
                        int within, wxString* where)
{
    if (where) *where = folder;
    const wxString removal = JoinPath(folder, kRemovalMarkName);
    if (identity) {
        // A mark that was being written when a save was killed is of no use.
        errno = 0;
        if (HoldsCutRemovalMark(folder) && !io.RemoveFile(removal)) return false;
        // What a whole build replaced goes into the mark too: a removal cut
        // short after the build's marks went still tells it.
        const SFolderMarks marks = ReadFolderMarks(folder);
        const SRemovalMark mark{*identity, RemovalFingerprint(folder),
                                marks.state == ESaveMarks::Complete ? marks.mark.replaces
                                                                    : std::string()};
        errno = 0;
        if (mark.holds.empty() || !io.WriteMark(removal, RemovalMarkText(mark), nullptr))
            return io.DeleteFolder(folder);
        // The mark's entry reaches the disk before anything goes; a folder
        // that cannot be flushed is removed all the same.
        (void)io.Sync(folder, false);
    }
    const wxString removed = JoinPath(folder, kRemovedName);
    errno = 0;
    const EEntryKind removedKind = EntryKind(removed, false);
    if (removedKind == EEntryKind::Unknown) return false;
    errno = 0;
    if (removedKind == EEntryKind::Missing && !io.MakeFolder(removed)) return false;
    std::vector<wxString> names;
    errno = 0;
    if (!ListFolder(folder, names)) return false;
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        if (IsMarkName(name)) continue;
        const wxString path = JoinPath(folder, name);
        // A folder moves to another only when it may be written (its ".."
        // changes): a read-only one kept from a TuneDeck is opened to its
        // owner first, as the deleter would.
        struct stat status {};
        if (StatEntry(path, false, status) == 0 && S_ISDIR(status.st_mode) &&
            (status.st_mode & S_IWUSR) == 0)
            (void)::chmod(ToNativeName(path).c_str(), (status.st_mode & 07777) | S_IRWXU);
        errno = 0;
        if (!io.Rename(path, JoinPath(removed, name), kByPath)) return false;
    }
    errno = 0;
    if (!io.DeleteFolder(removed) || !RemoveOtherMarks(io, folder)) return false;
    // Emptied but for its mark, it takes a name of the editor's own before
    // the mark goes: no folder of the editor's is ever left unmarked under
    // a name a user may have chosen.
    wxString last = folder;
    errno = 0;
    const wxString set = wxFileName(WithoutTrailingSeparator(folder)).GetPath();
    const wxString temporary = FreeMemberName(set, kTemporaryName, within);
    if (!temporary.empty() && io.Rename(folder, JoinPath(set, temporary), within))
        last = JoinPath(set, temporary);
    if (where) *where = last;
    errno = 0;
    return io.RemoveFile(JoinPath(last, kRemovalMarkName)) && io.RemoveEmptyFolder(last);
}

namespace {

// Whether folder holds nothing but mark files (no removal's hidden folder,
// nothing else): a folder a save made for its build and marked, or not yet.
// False when it cannot be listed.
bool HoldsOnlyMarkFiles(const wxString& folder)
{
    std::vector<wxString> names;
    if (!ListFolder(folder, names)) return false;
    return std::all_of(names.begin(), names.end(), [&](const wxString& name) {
        return IsMarkName(name) && !SameNameIgnoringCase(name, kRemovedName) &&
               EntryKind(JoinPath(folder, name), false) == EEntryKind::RegularFile;
    });
}

// Whether folder holds nothing but the marks of a save (files of a mark's
// size at its top) and, at its top or in a removal's hidden folder, members
// that stand in the TuneDeck (tuneDeck) under the same path with the same
// bytes: nothing is lost with it, whoever made it. False also when it
// cannot be examined whole.
bool HoldsNothingButMarksAndTuneDeck(const wxString& folder, const wxString& tuneDeck)
{
    bool only = true;
    const bool walked =
        VisitTree(folder, wxString(), [&](const wxString& relative, const struct stat& status) {
            if (!only || relative.empty()) return;
            const size_t second = relative.find('/', 1);
            const wxString top =
                relative.Mid(1, second == wxString::npos ? wxString::npos : second - 1);
            wxString member = relative;
            if (SameNameIgnoringCase(top, kRemovedName)) {
                // The members a removal moved aside, as they stood.
                if (second == wxString::npos) {
                    only = S_ISDIR(status.st_mode);
                    return;
                }
                member = relative.Mid(second);
            } else if (IsMarkName(top)) {
                only = second == wxString::npos && S_ISREG(status.st_mode) &&
                       static_cast<size_t>(status.st_size) <= kMaxMarkSize;
                return;
            }
            struct stat kept {};
            const wxString keptPath = WithoutTrailingSeparator(tuneDeck) + member;
            only = !tuneDeck.empty() && StatEntry(keptPath, false, kept) == 0 &&
                   SameAsKept(WithoutTrailingSeparator(folder) + relative, status, keptPath, kept);
        });
    return walked && only;
}

// A folder of a copy's name that an earlier save left: a whole build, or a
// removal of the editor's own begun, with what it held (its fingerprint)
// and what its marks say.
struct SReplacedCandidate {
    wxString path;
    SFolderMarks marks;
    std::string fingerprint;
    bool removing = false;  // its removal was begun: no copy to offer
    bool numbered = true;   // its marks tell the number of its save
};

// The folders that may be TuneDecks earlier saves replaced.
std::vector<SReplacedCandidate> FindCandidates(const wxString& set, const wxString& old)
{
    std::vector<wxString> names;
    errno = 0;
    // What cannot be listed is said when the leftovers are cleared.
    if (!ListFolder(set, names)) return {};
    std::sort(names.begin(), names.end());
    std::vector<SReplacedCandidate> found;
    for (const wxString& name : names) {
        const wxString path = JoinPath(set, name);
        if (path == old || !IsLeftoverName(name) || EntryKind(path, false) != EEntryKind::Directory)
            continue;
        SRemovalMark removing;
        SFolderIdentity identity;
        // A removal renames the folder it emptied to "TuneDeck.tmp*" before
        // its mark goes.
        if (ReadRemovalMark(path, removing) == EMarkFile::Present) {
            // A removal begun of the editor's own still tells what the
            // folder held and replaced, though its build marks may be gone.
            if (!FolderIdentity(path, identity) || !IsSameFolder(removing.folder, identity) ||
                removing.holds.empty())
                continue;
            // Member by member: GCC 12 takes the marks of an aggregate
            // initialiser for unset on its way out (-Wmaybe-uninitialized).
            SReplacedCandidate candidate;
            candidate.path = path;
            candidate.fingerprint = removing.holds;
            candidate.removing = true;
            candidate.numbered = false;
            candidate.marks.state = ESaveMarks::Complete;
            candidate.marks.mark.folder = removing.folder;
            // (A removal mark of an earlier version does not say what the
            // build replaced; its build marks do until they go.)
            const SFolderMarks built = ReadFolderMarks(path);
            const bool whole = built.state == ESaveMarks::Complete;
            candidate.marks.mark.replaces = !removing.replaces.empty() ? removing.replaces
                                            : whole                    ? built.mark.replaces
                                                                       : std::string();
            // Its save's number, while its build marks tell it.
            candidate.marks.mark.number = whole ? built.mark.number : 0;
            candidate.numbered = whole;
            candidate.marks.ownership = EFolderOwnership::Proven;
            candidate.marks.own = true;
            found.push_back(candidate);
            continue;
        }
        if (!IsCopyName(name)) continue;
        const SFolderMarks marks = ReadFolderMarks(path);
        if (marks.state != ESaveMarks::Complete) continue;
        errno = 0;
        // A removal mark being written when a save was killed: nothing was
        // moved yet, the folder is whole.
        found.push_back({path, marks, TuneDeckFingerprint(path), HoldsCutRemovalMark(path), true});
    }
    return found;
}

bool Contains(const std::vector<wxString>& paths, const wxString& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

SLeftoverJudgement Keep(const wxString& line, int reason)
{
    SLeftoverJudgement judgement;
    judgement.action = ELeftoverAction::KeepAndName;
    judgement.line = line;
    judgement.reason = reason;
    return judgement;
}

SLeftoverJudgement Act(ELeftoverAction action, const SFolderIdentity& identity)
{
    SLeftoverJudgement judgement;
    judgement.action = action;
    judgement.identity = identity;
    return judgement;
}

}  // namespace

CLeftovers::CLeftovers(ISetFolderIO& setIO, const wxString& setFolder, std::vector<wxString>& lines,
                       const CSetLock* lock)
    : io(setIO), set(setFolder), leftBehind(lines), setLock(lock)
{}

void CLeftovers::Survey(const wxString& old, const std::string& replaces, const wxString& tuneDeck)
{
    if (surveyed) return;
    surveyed = true;
    const std::vector<SReplacedCandidate> candidates = FindCandidates(set, old);
    // The TuneDecks the SET held before this save, newest first: the one it
    // replaced, and those that earlier saves replaced but were interrupted
    // before they removed them (each exactly what its successor was made
    // to replace, not proven a copy, not one a restore put aside beside
    // it). Those proven the editor's own, with a successor proven so, go
    // with this save; the others are named.
    std::vector<STuneDeckMarks> chain;
    // Whether a build is offered beside each can be told (not beside a
    // removal begun whose build marks went).
    std::vector<bool> told;
    if (!old.empty()) {
        chain.push_back({replaces, ReadFolderMarks(old)});
        told.push_back(true);
    }
    std::vector<bool> replaced(candidates.size(), false);
    for (size_t link = 0; link < chain.size(); ++link) {
        const SFolderMarks successor = chain[link].marks;
        if (successor.state != ESaveMarks::Complete ||
            successor.ownership == EFolderOwnership::Disproven)
            continue;
        for (size_t k = 0; k < candidates.size(); ++k) {
            const SReplacedCandidate& leftover = candidates[k];
            if (replaced[k] || leftover.marks.ownership == EFolderOwnership::Disproven ||
                leftover.fingerprint.empty() || leftover.fingerprint != successor.mark.replaces)
                continue;
            SFolderIdentity beside;
            const EMarkFile kept = ReadKeptMark(leftover.path, beside);
            if (kept == EMarkFile::Unknown ||
                (kept == EMarkFile::Present &&
                 (!successor.mark.folder || beside == *successor.mark.folder)))
                continue;
            replaced[k] = true;
            (successor.own && leftover.marks.own ? superseded : earlier).push_back(leftover.path);
            chain.push_back({leftover.fingerprint, leftover.marks});
            told.push_back(leftover.numbered);
        }
    }
    // Those proven the editor's own go now, the oldest first: each stays
    // until every TuneDeck before it is gone, so that a save killed at any
    // step leaves whole the chain from the TuneDeck to each that is left.
    for (auto it = superseded.rbegin(); it != superseded.rend(); ++it) {
        Carry(*it, Judge(*it, wxFileName(*it).GetFullName(), tuneDeck));
        carried.push_back(*it);
    }
    // A whole build that opening offered beside one of those TuneDecks is
    // not put out of reach without a word: it is named, and, unless it is
    // proven a copy, marked to be offered on.
    for (size_t k = 0; k < candidates.size(); ++k) {
        const SReplacedCandidate& build = candidates[k];
        if (replaced[k] || build.removing || ReadOfferedMark(build.path) != EMarkFile::Absent)
            continue;
        bool offered = false;
        for (size_t link = 0; link < chain.size() && !offered; ++link)
            offered =
                told[link] && OffersBeside(build.path, build.marks, build.fingerprint, chain[link]);
        if (!offered) continue;
        // Nor is a build a save still writes, or one whose run cannot be
        // examined: opening does not offer it (Judge names the latter).
        const EBuildRunning run = BuildRunning(build.path);
        if (run == EBuildRunning::Running || run == EBuildRunning::Unknown) continue;
        const wxString line = wxS("A save that was interrupted left a complete copy of the "
                                  "TuneDeck in '") +
                              DisplayPath(build.path) + wxS("', which this save did not replace");
        errno = 0;
        if (build.marks.ownership != EFolderOwnership::Disproven &&
            io.WriteMark(JoinPath(build.path, kOfferedMarkName), OfferedMarkText(), nullptr)) {
            leftBehind.push_back(line + wxS(": it is kept, and opening offers it again"));
            continue;
        }
        const int reason = errno;
        leftBehind.push_back(WithReason(line + wxS(": it is kept"), reason));
    }
}

SLeftoverJudgement CLeftovers::Judge(const wxString& path, const wxString& name,
                                     const wxString& tuneDeck)
{
    const wxString shown = wxS("The folder '") + DisplayPath(path) + wxS("'");
    const wxString unexamined =
        shown + wxS(" that an interrupted save left could not be examined, so it was kept");
    const wxString filled = shown + wxS(" that an interrupted save left holds files that the "
                                        "save did not put there, so it was kept");
    const wxString unproven = wxS(": nothing on this medium proves that the editor made it there "
                                  "(it may be a copy), so it was kept");
    if (!IsLeftoverName(name)) return {};
    errno = 0;
    const EEntryKind kind = EntryKind(path, false);
    // What cannot be examined may be a complete copy.
    if (kind == EEntryKind::Unknown) return Keep(unexamined, errno);
    if (kind != EEntryKind::Directory) return {};
    SFolderIdentity identity;
    SRemovalMark removing;
    errno = 0;
    if (!FolderIdentity(path, identity)) return Keep(unexamined, errno);
    errno = 0;
    const EMarkFile removal = ReadRemovalMark(path, removing);
    if (removal == EMarkFile::Unknown) return Keep(unexamined, errno);
    const EFolderOwnership removalOwnership = removal == EMarkFile::Present
                                                  ? CompareIdentity(removing.folder, identity)
                                                  : EFolderOwnership::Disproven;
    if (removalOwnership == EFolderOwnership::Proven) {
        // A removal goes on only over what it found: the members it held
        // then (some perhaps moved aside already), or nothing but the marks
        // and what was moved aside.
        errno = 0;
        const bool found =
            (!removing.holds.empty() && RemovalFingerprint(path) == removing.holds) ||
            HoldsOnlyMarks(path);
        return found ? Act(ELeftoverAction::ResumeRemoval, identity) : Keep(filled, 0);
    }
    if (Contains(superseded, path)) return Act(ELeftoverAction::RemoveSuperseded, identity);
    errno = 0;
    const SFolderMarks marks = ReadFolderMarks(path);
    if (marks.state == ESaveMarks::Unknown) return Keep(unexamined, errno);
    // The TuneDeck a restore put aside is the user's to move: named by
    // every save until then (unless the rules below remove it).
    SFolderIdentity beside;
    errno = 0;
    const EMarkFile keptMark = ReadKeptMark(path, beside);
    if (keptMark == EMarkFile::Unknown) return Keep(unexamined, errno);
    const SLeftoverJudgement kept =
        keptMark == EMarkFile::Present
            ? Keep(shown + wxS(" holds the TuneDeck that was in use when a copy was restored in "
                               "its place, so it was kept"),
                   0)
            : SLeftoverJudgement{};
    const bool temporary = IsNumbered(name, kTemporaryName);
    const bool cutRemoval = HoldsCutRemovalMark(path);
    // A folder made for a build holds nothing but a mark (or nothing yet)
    // until it takes the build's name.
    const bool onlyMarks = temporary && HoldsOnlyMarkFiles(path);
    if (marks.state == ESaveMarks::None && removal != EMarkFile::Present && !cutRemoval &&
        !onlyMarks)
        return kept;  // no folder of the editor's saves (but one a restore put aside)
    errno = 0;
    const EBuildRunning running = BuildRunning(path);
    const int unexaminedRun = errno;
    // A save builds it still.
    if (running == EBuildRunning::Running) return {};
    // A build whose run cannot be examined may be written still: it is not
    // taken for stopped.
    if (running == EBuildRunning::Unknown)
        return Keep(shown + wxS(" holds a TuneDeck that a save wrote; whether that save still "
                                "runs could not be examined, so it was kept"),
                    unexaminedRun);
    if (onlyMarks) return Act(ELeftoverAction::RemoveTemporary, identity);
    errno = 0;
    const bool redundant = HoldsNothingButMarksAndTuneDeck(path, tuneDeck);
    if (marks.state == ESaveMarks::None && removal != EMarkFile::Present)
        // A removal of a folder without the editor's marks, cut short while
        // its mark was written: nothing was moved, the folder is as its
        // owner left it.
        return redundant ? Act(ELeftoverAction::RemoveRedundant, identity) : SLeftoverJudgement{};
    const bool removalBegun = removal == EMarkFile::Present || cutRemoval;
    const EFolderOwnership ownership =
        removal == EMarkFile::Present ? removalOwnership : marks.ownership;
    // A copy the user made of a marked folder, where the medium tells (one
    // a restore put aside is named all the same).
    if (ownership == EFolderOwnership::Disproven) return kept;
    if (redundant) return Act(ELeftoverAction::RemoveRedundant, identity);
    if (marks.state == ESaveMarks::Complete && !removalBegun) {
        // A TuneDeck a save replaced, where nothing proves it the editor's
        // own; any other whole build is for opening to offer.
        if (Contains(earlier, path))
            return Keep(shown + wxS(" holds a TuneDeck that a later save replaced") + unproven, 0);
        return kept;
    }
    if (ownership == EFolderOwnership::Proven) {
        // Where no lock tells, the save that built it may run still.
        if (running == EBuildRunning::Untold)
            return Keep(shown + wxS(" holds a TuneDeck that a save was building; no lock tells "
                                    "whether that save still runs, so it was kept"),
                        0);
        errno = 0;
        if (!HoldsOnlyWhatASaveWrites(path, tuneDeck)) return Keep(filled, errno);
        return Act(ELeftoverAction::RemoveUnfinished, identity);
    }
    if (removalBegun)
        return Keep(shown + wxS(" holds what is left of a TuneDeck whose removal was cut short") +
                        unproven,
                    0);
    if (running == EBuildRunning::Untold)
        return Keep(shown + wxS(" holds an unfinished TuneDeck; no lock tells whether its save "
                                "still runs, and nothing on this medium proves that the editor "
                                "made it there, so it was kept"),
                    0);
    return Keep(
        shown + wxS(" holds an unfinished TuneDeck that an interrupted save left") + unproven, 0);
}

void CLeftovers::Clear(const wxString& old, const std::string& replaces, const wxString& tuneDeck)
{
    Survey(old, replaces, tuneDeck);
    std::vector<wxString> names;
    errno = 0;
    if (!ListFolder(set, names)) {
        const int reason = errno;
        leftBehind.push_back(WithReason(wxS("The SET folder '") +
                                            DisplayPath(WithTrailingSeparator(set)) +
                                            wxS("' could not be searched for folders that "
                                                "interrupted saves left"),
                                        reason));
        return;
    }
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        const wxString path = JoinPath(set, name);
        if (path == old || path == tuneDeck) continue;
        if (!Contains(carried, path)) Carry(path, Judge(path, name, tuneDeck));
    }
}

void CLeftovers::Carry(const wxString& path, const SLeftoverJudgement& judgement)
{
    const auto stays = [](const wxString& where) {
        return wxS("The folder '") + DisplayPath(where) +
               wxS("' that an interrupted save left could not be removed");
    };
    switch (judgement.action) {
    case ELeftoverAction::Leave: break;
    case ELeftoverAction::KeepAndName:
        leftBehind.push_back(WithReason(judgement.line, judgement.reason));
        break;
    case ELeftoverAction::ResumeRemoval: (void)Remove(path, nullptr, stays); break;
    case ELeftoverAction::RemoveTemporary: {
        std::vector<wxString> marks;
        errno = 0;
        bool gone = ListFolder(path, marks);
        for (const wxString& mark : marks)
            if (gone) gone = io.RemoveFile(JoinPath(path, mark));
        if (!gone || !io.RemoveEmptyFolder(path)) {
            const int reason = errno;
            leftBehind.push_back(WithReason(stays(path), reason));
        }
        break;
    }
    case ELeftoverAction::RemoveSuperseded:
    case ELeftoverAction::RemoveUnfinished: (void)Remove(path, &judgement.identity, stays); break;
    case ELeftoverAction::RemoveRedundant: {
        // A removal mark in it, whoever wrote it, goes on as it is.
        SRemovalMark removing;
        const bool marked = ReadRemovalMark(path, removing) == EMarkFile::Present;
        (void)Remove(path, marked ? nullptr : &judgement.identity, stays);
        break;
    }
    }
}

bool CLeftovers::Remove(const wxString& folder, const SFolderIdentity* identity,
                        const std::function<wxString(const wxString& where)>& line)
{
    wxString where;
    errno = 0;
    if (RemoveMarkedFolder(io, folder, identity, setLock ? setLock->Folder() : kByPath, &where))
        return true;
    const int reason = errno;
    leftBehind.push_back(WithReason(line(where), reason));
    // Named as it is now, it is not judged again under that name.
    carried.push_back(where);
    return false;
}
