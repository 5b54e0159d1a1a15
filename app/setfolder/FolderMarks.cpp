#include "app/setfolder/FolderMarks.h"

#include "app/setfolder/SetFolderIO.h"
#include "platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const wxChar* const kTuneDeckName = wxS("TuneDeck");
const wxChar* const kBackupName = wxS("TuneDeck.bak");
const wxChar* const kBuildingName = wxS("TuneDeck.new");
const wxChar* const kTemporaryName = wxS("TuneDeck.tmp");
const wxChar* const kBuildMarkName = wxS(".TDEditBuild");
const wxChar* const kDoneMarkName = wxS(".TDEditDone");
const wxChar* const kRemovalMarkName = wxS(".TDEditRemoval");
const wxChar* const kKeptMarkName = wxS(".TDEditKept");
const wxChar* const kOfferedMarkName = wxS(".TDEditOffered");
const wxChar* const kRemovedName = wxS(".TDEditRemoved");
const std::array<const wxChar*, 6> kMarkNames = {kBuildMarkName, kDoneMarkName,    kRemovalMarkName,
                                                 kKeptMarkName,  kOfferedMarkName, kRemovedName};

bool StartsWithIgnoringCase(const wxString& name, const wxString& start)
{
    return name.length() >= start.length() &&
           SameNameIgnoringCase(name.Left(start.length()), start);
}

// Whether name is start, in any case, with digits after it or none.
bool IsNumbered(const wxString& name, const wxChar* start)
{
    if (!StartsWithIgnoringCase(name, start)) return false;
    const wxString rest = name.Mid(wxString(start).length());
    return std::all_of(rest.begin(), rest.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

// The folders that may hold a complete copy of a TuneDeck: "TuneDeck.bak"
// and "TuneDeck.new", each also with a number after it.
bool IsCopyName(const wxString& name)
{
    return IsNumbered(name, kBackupName) || IsNumbered(name, kBuildingName);
}

// The folders a save of this program leaves only when it was interrupted
// or could not clear them: the copy names and "TuneDeck.tmp*".
bool IsLeftoverName(const wxString& name)
{
    return IsCopyName(name) || IsNumbered(name, kTemporaryName);
}

bool IsMarkName(const wxString& name)
{
    return std::any_of(kMarkNames.begin(), kMarkNames.end(),
                       [&](const wxChar* mark) { return SameNameIgnoringCase(name, mark); });
}

EMarkFile ReadMarkBytes(const wxString& path, std::string& bytes)
{
    bytes.clear();
    if (const int injected = InjectedExaminationFault(path)) {
        errno = injected;
        return EMarkFile::Unknown;
    }
    // Not through a link, and never waiting on a pipe.
    const CDescriptor mark(
        ::open(ToNativeName(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!mark.IsOpen())
        return errno == ENOENT  ? EMarkFile::Absent
               : errno == ELOOP ? EMarkFile::NotAMark
                                : EMarkFile::Unknown;
    struct stat status {};
    if (::fstat(mark.Get(), &status) != 0) return EMarkFile::Unknown;
    if (!S_ISREG(status.st_mode)) return EMarkFile::NotAMark;
    bytes.assign(kMaxMarkSize + 1, '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(mark.Get(), &bytes[filled], bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            bytes.clear();
            return EMarkFile::Unknown;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return EMarkFile::Present;
}

namespace {

// The mark file at path as parse reads its bytes: Present when it is one,
// NotAMark when it is not, else as ReadMarkBytes found it.
template <typename Parse>
EMarkFile ReadParsedMark(const wxString& path, Parse parse)
{
    std::string bytes;
    const EMarkFile read = ReadMarkBytes(path, bytes);
    if (read != EMarkFile::Present) return read;
    return parse(bytes) ? EMarkFile::Present : EMarkFile::NotAMark;
}

EMarkFile ReadMarkFile(const wxString& path, SSaveMark& mark)
{
    return ReadParsedMark(path,
                          [&](const std::string& bytes) { return ParseSaveMark(bytes, mark); });
}

}  // namespace

EMarkFile ReadRemovalMark(const wxString& folder, SRemovalMark& removing)
{
    return ReadParsedMark(JoinPath(folder, kRemovalMarkName), [&](const std::string& bytes) {
        return ParseRemovalMark(bytes, removing);
    });
}

bool HoldsCutRemovalMark(const wxString& folder)
{
    std::string bytes;
    SRemovalMark removal;
    return ReadMarkBytes(JoinPath(folder, kRemovalMarkName), bytes) == EMarkFile::Present &&
           IsMarkBeginning(bytes, true) && !ParseRemovalMark(bytes, removal);
}

EMarkFile ReadKeptMark(const wxString& folder, SFolderIdentity& beside)
{
    return ReadParsedMark(JoinPath(folder, kKeptMarkName),
                          [&](const std::string& bytes) { return ParseKeptMark(bytes, beside); });
}

EMarkFile ReadOfferedMark(const wxString& folder)
{
    return ReadParsedMark(JoinPath(folder, kOfferedMarkName), ParseOfferedMark);
}

namespace {

// FNV-1a over every entry's relative name, kind, and a file's size and
// modification time.
class CFingerprint {
public:
    void Add(const wxString& relative, const struct stat& status)
    {
        Part(ToNativeName(relative));
        if (S_ISDIR(status.st_mode)) {
            Part("d");
            return;
        }
        Part(std::string(S_ISREG(status.st_mode)   ? "f "
                         : S_ISLNK(status.st_mode) ? "l "
                                                   : "o ") +
             std::to_string(status.st_size) + ' ' + std::to_string(status.st_mtim.tv_sec) + '.' +
             std::to_string(status.st_mtim.tv_nsec));
    }
    std::string Text() const
    {
        char text[kFingerprintDigits + 1];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

private:
    void Part(const std::string& bytes)
    {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211u;
        }
        hash ^= 0xFF;  // the end of this part
        hash *= 1099511628211u;
    }
    uint64_t hash = 14695981039346656037u;
};

// Adds the members of folder to fingerprint, each under "/" + its name, in
// name order; with removed, also the members of that folder as if they
// stood in folder. The marks at their tops are the saves', not the
// TuneDeck's. False (errno at the reason) when
// anything cannot be examined, or a name stands in both.
bool AddMembers(CFingerprint& fingerprint, const wxString& folder, const wxString& removed)
{
    std::vector<std::pair<wxString, wxString>> members;  // name, path
    for (const wxString& from : {folder, removed}) {
        if (from.empty()) continue;
        std::vector<wxString> names;
        errno = 0;
        if (!ListFolder(from, names)) return false;
        for (const wxString& name : names)
            if (!IsMarkName(name)) members.emplace_back(name, JoinPath(from, name));
    }
    std::sort(members.begin(), members.end());
    for (size_t k = 1; k < members.size(); ++k)
        if (members[k].first == members[k - 1].first) {
            errno = EEXIST;
            return false;
        }
    for (const auto& member : members)
        if (!VisitTree(member.second, wxS("/") + member.first,
                       [&](const wxString& relative, const struct stat& status) {
                           fingerprint.Add(relative, status);
                       }))
            return false;
    return true;
}

// The fingerprint of folder as a TuneDeck, with removed's members as its
// own.
std::string FolderFingerprint(const wxString& folder, const wxString& removed)
{
    struct stat status {};
    errno = 0;
    if (StatEntry(folder, false, status) != 0) return std::string();
    CFingerprint fingerprint;
    fingerprint.Add(wxString(), status);
    if (!S_ISDIR(status.st_mode)) return fingerprint.Text();
    if (!AddMembers(fingerprint, folder, removed)) return std::string();
    return fingerprint.Text();
}

}  // namespace

std::string TuneDeckFingerprint(const wxString& tuneDeck)
{
    if (tuneDeck.empty()) return "none";
    return FolderFingerprint(tuneDeck, wxString());
}

std::string RemovalFingerprint(const wxString& folder)
{
    const wxString removed = JoinPath(folder, kRemovedName);
    errno = 0;
    const EEntryKind kind = EntryKind(removed, false);
    if (kind == EEntryKind::Unknown) return std::string();
    if (kind != EEntryKind::Directory && kind != EEntryKind::Missing) return std::string();
    return FolderFingerprint(folder, kind == EEntryKind::Directory ? removed : wxString());
}

SFolderMarks ReadFolderMarks(const wxString& folder)
{
    SFolderMarks marks;
    SSaveMark built;
    switch (ReadMarkFile(JoinPath(folder, kBuildMarkName), built)) {
    case EMarkFile::Unknown: marks.state = ESaveMarks::Unknown; return marks;
    case EMarkFile::Present: break;
    default: return marks;
    }
    SSaveMark done;
    switch (ReadMarkFile(JoinPath(folder, kDoneMarkName), done)) {
    case EMarkFile::Unknown: marks.state = ESaveMarks::Unknown; return marks;
    case EMarkFile::Present:
        // Marks of two saves in one folder are none of a save's.
        if (!(done == built)) return marks;
        marks.state = ESaveMarks::Complete;
        break;
    default:
        // The last mark missing, or cut short by a crash while it was
        // written: the build was not finished.
        marks.state = ESaveMarks::Unfinished;
        break;
    }
    marks.mark = built;
    errno = 0;
    SFolderIdentity identity;
    if (!FolderIdentity(folder, identity))
        marks.ownership = EFolderOwnership::Disproven;
    else if (!built.folder)
        marks.ownership = EFolderOwnership::Unprovable;
    else
        marks.ownership = CompareIdentity(*built.folder, identity);
    marks.own = marks.ownership == EFolderOwnership::Proven;
    return marks;
}

ESaveMarks ReadSaveMarks(const wxString& folder, uint64_t& number)
{
    const SFolderMarks marks = ReadFolderMarks(folder);
    if (marks.state == ESaveMarks::Unfinished || marks.state == ESaveMarks::Complete)
        number = marks.mark.number;
    return marks.state;
}

bool HoldsRemovalMark(const wxString& folder)
{
    std::string bytes;
    const EMarkFile read = ReadMarkBytes(JoinPath(folder, kRemovalMarkName), bytes);
    SRemovalMark removal;
    return read == EMarkFile::Unknown ||
           (read == EMarkFile::Present &&
            (ParseRemovalMark(bytes, removal) || IsMarkBeginning(bytes, true)));
}

EBuildRunning BuildRunning(const wxString& folder)
{
    const wxString mark = JoinPath(folder, kBuildMarkName);
    if (const int injected = InjectedExaminationFault(mark)) {
        errno = injected;
        return EBuildRunning::Unknown;
    }
    // A mark its save wrote without a lock says nothing by a lock this
    // editor may take on it.
    SSaveMark built;
    if (ReadMarkFile(mark, built) == EMarkFile::Present && built.locksRefused)
        return EBuildRunning::Untold;
    const CDescriptor fd(
        ::open(ToNativeName(mark).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) return errno == ENOENT ? EBuildRunning::Stopped : EBuildRunning::Unknown;
    // A running save holds the lock exclusively; a shared one is refused
    // while it does.
    const bool busy = LockDescriptor(fd.Get(), LOCK_SH | LOCK_NB) != 0;
    const int reason = errno;
    if (!busy) return EBuildRunning::Stopped;
    if (reason == EWOULDBLOCK) return EBuildRunning::Running;
    // Where this editor's locks are refused, no lock tells.
    return LocksUnsupported(reason) ? EBuildRunning::Untold : EBuildRunning::Unknown;
}
