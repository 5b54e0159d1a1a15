#include "app/FolderMarks.h"

#include "app/SetFolderIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <tuple>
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

namespace {

// Closes a descriptor and keeps errno.
void CloseKeepingReason(int fd)
{
    const int reason = errno;
    ::close(fd);
    errno = reason;
}

}  // namespace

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
    for (const wxChar* mark : {kBuildMarkName, kDoneMarkName, kRemovalMarkName})
        if (SameNameIgnoringCase(name, mark)) return true;
    return false;
}

EMarkFile ReadMarkBytes(const wxString& path, std::string& bytes)
{
    bytes.clear();
    if (const int injected = InjectedExaminationFault(path)) {
        errno = injected;
        return EMarkFile::Unknown;
    }
    // Not through a link, and never waiting on a pipe.
    const int fd =
        ::open(ToNativeName(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT  ? EMarkFile::Absent
               : errno == ELOOP ? EMarkFile::NotAMark
                                : EMarkFile::Unknown;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        CloseKeepingReason(fd);
        return EMarkFile::Unknown;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return EMarkFile::NotAMark;
    }
    bytes.assign(kMaxMarkSize + 1, '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, &bytes[filled], bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            CloseKeepingReason(fd);
            bytes.clear();
            return EMarkFile::Unknown;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return EMarkFile::Present;
}

namespace {

EMarkFile ReadMarkFile(const wxString& path, SSaveMark& mark)
{
    std::string bytes;
    const EMarkFile read = ReadMarkBytes(path, bytes);
    if (read != EMarkFile::Present) return read;
    return ParseSaveMark(bytes, mark) ? EMarkFile::Present : EMarkFile::NotAMark;
}

}  // namespace

EMarkFile ReadRemovalMark(const wxString& folder, std::string& removing)
{
    std::string bytes;
    const EMarkFile read = ReadMarkBytes(JoinPath(folder, kRemovalMarkName), bytes);
    if (read != EMarkFile::Present) return read;
    return ParseRemovalMark(bytes, removing) ? EMarkFile::Present : EMarkFile::NotAMark;
}

std::string FolderIdentity(const wxString& folder)
{
    if (const int injected = InjectedExaminationFault(folder)) {
        errno = injected;
        return std::string();
    }
    const std::string native = ToNativeName(WithoutTrailingSeparator(folder));
    struct statx status {};
    if (::statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &status) !=
        0)
        return std::string();
    return IdentityText(status.stx_ino, (status.stx_mask & STATX_BTIME) != 0,
                        status.stx_btime.tv_sec, status.stx_btime.tv_nsec);
}

std::string TuneDeckFingerprint(const wxString& tuneDeck)
{
    if (tuneDeck.empty()) return "none";
    // FNV-1a over every entry's relative name, kind, and a file's size and
    // modification time.
    uint64_t hash = 14695981039346656037u;
    const auto add = [&hash](const std::string& bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211u;
        }
        hash ^= 0xFF;  // the end of this part
        hash *= 1099511628211u;
    };
    errno = 0;
    const bool walked =
        VisitTree(tuneDeck, wxString(), [&](const wxString& relative, const struct stat& status) {
            // The marks at the top are the save's, not the TuneDeck's.
            if (!relative.empty() && relative.find('/', 1) == wxString::npos &&
                IsMarkName(relative.Mid(1)))
                return;
            add(ToNativeName(relative));
            if (S_ISDIR(status.st_mode)) {
                add("d");
                return;
            }
            add(std::string(S_ISREG(status.st_mode)   ? "f "
                            : S_ISLNK(status.st_mode) ? "l "
                                                      : "o ") +
                std::to_string(status.st_size) + ' ' + std::to_string(status.st_mtim.tv_sec) + '.' +
                std::to_string(status.st_mtim.tv_nsec));
        });
    if (!walked) return std::string();
    char text[kFingerprintDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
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
    const std::string identity = built.folder.empty() ? std::string() : FolderIdentity(folder);
    marks.own = IsSameFolder(built.folder, identity);
    return marks;
}

ESaveMarks ReadSaveMarks(const wxString& folder, uint64_t& number)
{
    const SFolderMarks marks = ReadFolderMarks(folder);
    if (marks.state == ESaveMarks::Unfinished || marks.state == ESaveMarks::Complete)
        number = marks.mark.number;
    return marks.state;
}

namespace {

// Whether anything in folder (the folder, its marks, its contents) was
// modified within the last kRunningBuildSeconds, or that cannot be told.
bool ChangedLately(const wxString& folder)
{
    timespec latest{};
    const bool walked =
        VisitTree(folder, wxString(), [&](const wxString&, const struct stat& status) {
            if (std::tie(status.st_mtim.tv_sec, status.st_mtim.tv_nsec) >
                std::tie(latest.tv_sec, latest.tv_nsec))
                latest = status.st_mtim;
        });
    timespec now{};
    if (!walked || ::clock_gettime(CLOCK_REALTIME, &now) != 0) return true;
    return latest.tv_sec >= now.tv_sec - kRunningBuildSeconds;
}

}  // namespace

bool IsBuildInProgress(const wxString& folder)
{
    const wxString mark = JoinPath(folder, kBuildMarkName);
    if (InjectedExaminationFault(mark) != 0) return true;
    const int fd =
        ::open(ToNativeName(mark).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    // A running save holds the lock exclusively; a shared one is refused
    // while it does.
    const bool busy = LockDescriptor(fd, LOCK_SH | LOCK_NB) != 0;
    const int reason = errno;
    ::close(fd);
    // Where the file system keeps no locks, a running save cannot be told
    // by its lock: a build that changed lately may be one.
    if (busy && LocksUnsupported(reason)) return ChangedLately(folder);
    return busy;
}

bool HoldsOnlyAMark(const wxString& folder)
{
    std::vector<wxString> names;
    if (!ListFolder(folder, names) || names.size() > 1) return false;
    if (names.empty()) return true;
    const bool build = names[0] == kBuildMarkName;
    if (!build && names[0] != kRemovalMarkName) return false;
    std::string bytes;
    // A mark that was being written: the start of a mark, within a mark's
    // size.
    return ReadMarkBytes(JoinPath(folder, names[0]), bytes) == EMarkFile::Present &&
           IsMarkBeginning(bytes, !build);
}
