#include "app/TuneDeckSave.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

const wxChar* const kTuneDeckName = wxS("TuneDeck");
const wxChar* const kBackupName = wxS("TuneDeck.bak");
const wxChar* const kBuildingName = wxS("TuneDeck.new");
const wxChar* const kTemporaryName = wxS("TuneDeck.tmp");

fs::path ToPath(const wxString& text) { return fs::path(ToNativeName(text)); }

int& LockWait()
{
    static int wait = kSetLockWaitMs;
    return wait;
}

// Closes a descriptor and keeps errno.
void CloseKeepingReason(int fd)
{
    const int reason = errno;
    ::close(fd);
    errno = reason;
}

}  // namespace

// ---- The lock of a SET

void SetSetLockWaitForTest(int ms) { LockWait() = ms < 0 ? kSetLockWaitMs : ms; }

CSetLock::~CSetLock() { Release(); }

void CSetLock::Release()
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

CSetLock::ETake CSetLock::Take(const wxString& setFolder)
{
    Release();
    if (const int injected = InjectedExaminationFault(setFolder)) {
        errno = injected;
        return ETake::Failed;
    }
    const int folder = ::open(ToNativeName(WithoutTrailingSeparator(setFolder)).c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return ETake::Failed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWait());
    for (;;) {
        if (LockDescriptor(folder, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        // A file system that keeps no locks cannot tell of other saves:
        // saving there goes on as before locks.
        if (LocksUnsupported(errno)) break;
        if (errno != EWOULDBLOCK) {
            CloseKeepingReason(folder);
            return ETake::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(folder);
            errno = EWOULDBLOCK;
            return ETake::Busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    fd = folder;
    return ETake::Taken;
}

wxString SaveRunningMessage(const wxString& setFolder, bool opening)
{
    return wxS("Another save of the SET '") + DisplayPath(WithTrailingSeparator(setFolder)) +
           (opening ? wxS("' is running, so it was not opened.")
                    : wxS("' is running, so nothing "
                          "was saved.")) +
           wxS("\r\nPlease try again when it has finished.");
}

// ---- The marks

const wxChar* const kBuildMarkName = wxS(".TDEditBuild");
const wxChar* const kDoneMarkName = wxS(".TDEditDone");
const wxChar* const kRemovalMarkName = wxS(".TDEditRemoval");

namespace {

const char kMarkHead[] = "TDEdit save\n";
const char kRemovalHead[] = "TDEdit removal\n";
const char kFolderKey[] = "folder ";
const char kReplacesKey[] = "replaces ";
// Enough for every number up to kMaxSaveNumber.
constexpr size_t kMaxMarkDigits = 19;
// The widest identity IdentityText writes: an inode number of 20 digits,
// a birth second of 20 characters with its sign, 10 digits of nanoseconds.
constexpr size_t kMaxIdentity = 20 + 1 + 20 + 1 + 10;
constexpr size_t kFingerprintDigits = 16;
// The widest mark written reads back.
static_assert(sizeof(kMarkHead) - 1 + kMaxMarkDigits + 1 + sizeof(kFolderKey) - 1 + kMaxIdentity +
                      1 + sizeof(kReplacesKey) - 1 + kFingerprintDigits + 1 <=
                  kMaxMarkSize,
              "a mark must fit its reader");
// What a build replaces when that TuneDeck could not be examined whole: it
// matches no TuneDeck.
const char kUnknownFingerprint[] = "unknown";

bool IsMarkName(const wxString& name)
{
    for (const wxChar* mark : {kBuildMarkName, kDoneMarkName, kRemovalMarkName})
        if (SameNameIgnoringCase(name, mark)) return true;
    return false;
}

// The line of text that starts at at (without its end), at moved past it;
// false when no line end follows.
bool TakeLine(const std::string& text, size_t& at, std::string& line)
{
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

bool ParseNumber(const std::string& digits, uint64_t& number)
{
    // One spelling per number: no leading zero.
    if (digits.empty() || digits.size() > kMaxMarkDigits || (digits.size() > 1 && digits[0] == '0'))
        return false;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    number = value;
    return true;
}

bool IsIdentity(const std::string& text)
{
    return !text.empty() && text.size() <= kMaxIdentity &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; });
}

bool IsFingerprint(const std::string& text)
{
    if (text == "none" || text == kUnknownFingerprint) return true;
    return text.size() == kFingerprintDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The line key + value; false when line is no such line.
bool TakeKeyed(const std::string& line, const char* key, std::string& value)
{
    const std::string start(key);
    if (line.compare(0, start.size(), start) != 0) return false;
    value = line.substr(start.size());
    return true;
}

// What one mark file holds.
enum class EMarkFile { Absent, NotAMark, Present, Unknown };

// The bytes of a mark file (at most kMaxMarkSize + 1 of them).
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

EMarkFile ReadMarkFile(const wxString& path, SSaveMark& mark)
{
    std::string bytes;
    const EMarkFile read = ReadMarkBytes(path, bytes);
    if (read != EMarkFile::Present) return read;
    return ParseSaveMark(bytes, mark) ? EMarkFile::Present : EMarkFile::NotAMark;
}

// The removal mark of folder: Present (identity in removing), Absent,
// NotAMark or Unknown.
EMarkFile ReadRemovalMark(const wxString& folder, std::string& removing)
{
    std::string bytes;
    const EMarkFile read = ReadMarkBytes(JoinPath(folder, kRemovalMarkName), bytes);
    if (read != EMarkFile::Present) return read;
    return ParseRemovalMark(bytes, removing) ? EMarkFile::Present : EMarkFile::NotAMark;
}

std::string IdentityText(uint64_t inode, bool born, int64_t seconds, uint32_t nanoseconds)
{
    std::string text = std::to_string(inode);
    if (born) {
        char birth[48];
        std::snprintf(birth, sizeof birth, "-%lld.%09u", static_cast<long long>(seconds),
                      static_cast<unsigned>(nanoseconds));
        text += birth;
    }
    return text;
}

}  // namespace

bool IsSameFolder(const std::string& marked, const std::string& now)
{
    if (marked.empty() || now.empty()) return false;
    if (marked == now) return true;
    // The same birth, to the nanosecond the file system keeps: a file
    // system that numbers a folder anew each time it reads it (FAT) still
    // keeps when it was made; a copy is made later.
    const size_t markedBirth = marked.find('-');
    const size_t nowBirth = now.find('-');
    return markedBirth != std::string::npos && nowBirth != std::string::npos &&
           marked.compare(markedBirth, std::string::npos, now, nowBirth, std::string::npos) == 0;
}

std::string SaveMarkText(const SSaveMark& mark)
{
    std::string text = kMarkHead + std::to_string(mark.number) + "\n";
    if (mark.folder.empty()) return text;
    return text + kFolderKey + mark.folder + "\n" + kReplacesKey + mark.replaces + "\n";
}

std::string SaveMarkText(uint64_t number) { return SaveMarkText(SSaveMark{number, {}, {}}); }

bool ParseSaveMark(const std::string& bytes, SSaveMark& mark)
{
    const size_t head = sizeof(kMarkHead) - 1;
    if (bytes.size() > kMaxMarkSize || bytes.compare(0, head, kMarkHead) != 0) return false;
    size_t at = head;
    std::string line;
    SSaveMark read;
    if (!TakeLine(bytes, at, line) || !ParseNumber(line, read.number)) return false;
    if (at < bytes.size()) {
        std::string folder;
        std::string replaces;
        if (!TakeLine(bytes, at, line) || !TakeKeyed(line, kFolderKey, folder) ||
            !IsIdentity(folder) || !TakeLine(bytes, at, line) ||
            !TakeKeyed(line, kReplacesKey, replaces) || !IsFingerprint(replaces) ||
            at != bytes.size())
            return false;
        read.folder = folder;
        read.replaces = replaces;
    }
    mark = read;
    return true;
}

bool ParseSaveMark(const std::string& bytes, uint64_t& number)
{
    SSaveMark mark;
    if (!ParseSaveMark(bytes, mark)) return false;
    number = mark.number;
    return true;
}

std::string RemovalMarkText(const std::string& folder)
{
    return kRemovalHead + std::string(kFolderKey) + folder + "\n";
}

bool ParseRemovalMark(const std::string& bytes, std::string& folder)
{
    const size_t head = sizeof(kRemovalHead) - 1;
    if (bytes.size() > kMaxMarkSize || bytes.compare(0, head, kRemovalHead) != 0) return false;
    size_t at = head;
    std::string line;
    std::string read;
    if (!TakeLine(bytes, at, line) || !TakeKeyed(line, kFolderKey, read) || !IsIdentity(read) ||
        at != bytes.size())
        return false;
    folder = read;
    return true;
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
    ::close(fd);
    return busy;
}

// ---- The swap

namespace {

// The message of a rename that failed: what could not be moved, then the
// system's reason once, then what the user can do about that reason.
wxString MoveFailureMessage(const wxString& what, int error)
{
    const wxString inUse = wxS("Please check that it is not open in another application.");
    if (error == 0) return what + wxS(". ") + inUse;
    wxString text = WithReason(what, error);
    if (error == EBUSY || error == ETXTBSY)
        text += wxS(".\r\n") + inUse;
    else if (error == EACCES || error == EPERM || error == EROFS)
        text += wxS(".\r\nPlease check that the SET folder may be changed.");
    return text;
}

wxString RenameMessage(const wxString& lead, const wxString& from, const wxString& to, int error)
{
    return MoveFailureMessage(lead + DisplayPath(from) + wxS("' to '") + DisplayPath(to) + wxS("'"),
                              error);
}

// The errors with which a file system refuses the one-step swap itself
// (rather than the folders): only then do two renames take its place. An
// overlay whose layers are other file systems answers EXDEV.
bool ExchangeRefused(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP ||
           error == EXDEV;
}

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

// The folder that holds path ("." for a name alone).
wxString ParentFolder(const wxString& path)
{
    const fs::path parent = ToPath(WithoutTrailingSeparator(path)).parent_path();
    return parent.empty() ? wxString(wxS(".")) : FromNativeName(parent.native());
}

// The folder that path names on disk, through links and ".." parts, without
// a trailing separator; the path itself when it cannot be resolved.
wxString ResolvedFolder(const wxString& path)
{
    const wxString text = WithoutTrailingSeparator(path);
    if (text.empty()) return text;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(ToPath(text), error);
    if (error || resolved.empty()) return text;
    return WithoutTrailingSeparator(FromNativeName(resolved.native()));
}

std::string IdentityOf(const wxString& spelling, const struct stat& status)
{
    return ToNativeName(spelling) + "\n" + std::to_string(status.st_dev) + ":" +
           std::to_string(status.st_ino);
}

// Which folder the TuneDeck of a SET is now, as a text: its spelling and
// identity (device and inode), "none" when the SET has none. False (errno
// at the reason) when it cannot be examined.
bool TuneDeckIdentity(const wxString& set, std::string& identity)
{
    identity = "none";
    wxString tuneDeck;
    errno = 0;
    if (!LookUpMember(set, kTuneDeckName, tuneDeck)) return false;
    if (tuneDeck.empty()) return true;
    struct stat status {};
    if (StatEntry(tuneDeck, false, status) != 0) return errno == ENOENT;
    if (!S_ISDIR(status.st_mode)) return true;
    identity = IdentityOf(tuneDeck, status);
    return true;
}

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

// Whether a folder holds nothing but one mark: a build mark, perhaps cut
// short (what a save killed while it marked its build leaves), or a removal
// mark (a removal killed at its end).
bool HoldsOnlyAMark(const wxString& folder)
{
    std::vector<wxString> names;
    if (!ListFolder(folder, names) || names.size() > 1) return false;
    if (names.empty()) return true;
    const std::string head = names[0] == kBuildMarkName     ? kMarkHead
                             : names[0] == kRemovalMarkName ? kRemovalHead
                                                            : "";
    std::string bytes;
    if (head.empty() || ReadMarkBytes(JoinPath(folder, names[0]), bytes) != EMarkFile::Present)
        return false;
    // A mark that was being written: the start of a mark, within a mark's
    // size.
    const size_t common = std::min(bytes.size(), head.size());
    return bytes.size() <= kMaxMarkSize && bytes.compare(0, common, head, 0, common) == 0;
}

// Whether the folder a descriptor holds open is the one path names (not
// through a link).
bool IsPinnedFolder(int pinned, const wxString& path)
{
    struct stat held {};
    struct stat named {};
    if (pinned < 0 || ::fstat(pinned, &held) != 0 || StatEntry(path, false, named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes a folder of the editor's own: with a removal mark of its identity
// written (and forced to the disk) first unless it carries one already,
// then everything else, the mark last, then the folder; a folder whose mark
// cannot be written goes whole. False (errno at the first reason) when
// anything stays.
bool RemoveMarkedFolder(ISetFolderIO& io, const wxString& folder, const std::string& identity,
                        bool marked)
{
    const wxString removal = JoinPath(folder, kRemovalMarkName);
    if (!marked) {
        errno = 0;
        if (identity.empty() || !io.WriteMark(removal, RemovalMarkText(identity), nullptr))
            return io.DeleteFolder(folder);
        // The mark's entry reaches the disk before anything goes; a folder
        // that cannot be flushed is removed all the same.
        (void)io.Sync(folder, false);
    }
    std::vector<wxString> names;
    errno = 0;
    if (!ListFolder(folder, names)) return false;
    std::sort(names.begin(), names.end());
    int firstError = 0;
    for (const wxString& name : names) {
        if (name == kRemovalMarkName) continue;
        const wxString path = JoinPath(folder, name);
        // Told by the entry itself: what goes is the save's own.
        struct stat status {};
        const bool folder =
            ::lstat(ToNativeName(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        errno = 0;
        const bool gone = folder ? io.DeleteFolder(path) : io.RemoveFile(path);
        if (!gone && firstError == 0) firstError = errno != 0 ? errno : EIO;
    }
    if (firstError != 0) {
        errno = firstError;
        return false;
    }
    // Emptied but for its mark, it takes a name of the editor's own before
    // the mark goes: no folder of the editor's is ever left unmarked under
    // a name a user may have chosen.
    wxString last = folder;
    errno = 0;
    const wxString set = ParentFolder(folder);
    const wxString temporary = FreeMemberName(set, kTemporaryName);
    if (!temporary.empty() && io.Rename(folder, JoinPath(set, temporary)))
        last = JoinPath(set, temporary);
    errno = 0;
    return io.RemoveFile(JoinPath(last, kRemovalMarkName)) && io.RemoveEmptyFolder(last);
}

}  // namespace

EReplaced ReplaceFolder(ISetFolderIO& io, const wxString& set, const wxString& folder,
                        const wxString& target, wxString& aside)
{
    aside = folder;
    errno = 0;
    if (io.Exchange(folder, target)) return EReplaced::Done;
    if (!ExchangeRefused(errno)) return EReplaced::SwapFailed;
    // The system cannot swap: target steps aside first, under a name
    // nothing uses (whatever an interrupted save left stays untouched).
    errno = 0;
    const wxString name = FreeMemberName(set, kBackupName);
    aside = name.empty() ? wxString() : JoinPath(set, name);
    if (aside.empty()) return EReplaced::NoFreeName;
    errno = 0;
    if (!io.Rename(target, aside)) return EReplaced::AsideFailed;
    // folder takes target's own spelling of the name.
    errno = 0;
    if (io.Rename(folder, target)) return EReplaced::Done;
    const int reason = errno;
    const bool putBack = io.Rename(aside, target);
    errno = reason;
    return putBack ? EReplaced::PutBack : EReplaced::Stuck;
}

wxString ReplaceFailureMessage(EReplaced outcome, bool restoring, const wxString& set,
                               const wxString& folder, const wxString& target,
                               const wxString& aside, int error)
{
    switch (outcome) {
    case EReplaced::Done: return wxString();
    case EReplaced::NoFreeName: return WithReason(UnreadableSetMessage(set), error);
    case EReplaced::SwapFailed:
        // The message names the user's folders alone: the folder being
        // built is no place the user's TuneDeck was meant to go.
        return MoveFailureMessage(
            wxS("Cannot replace the TuneDeck folder '") + DisplayPath(target) +
                (restoring ? wxS("' with the copy in '") + DisplayPath(folder) + wxS("'")
                           : wxString(wxS("' with the one the save has written"))),
            error);
    case EReplaced::AsideFailed:
        return RenameMessage(restoring ? wxS("Cannot rename '")
                                       : wxS("Cannot rename existing TuneDeck folder '"),
                             target, aside, error);
    case EReplaced::PutBack:
        return RenameMessage(restoring ? wxS("Cannot rename '")
                                       : wxS("Cannot rename the new TuneDeck folder '"),
                             folder, target, error);
    case EReplaced::Stuck:
        // Neither folder could take the name: both are kept, and where.
        return WithReason(
            wxS("The TuneDeck folder '") + DisplayPath(target) +
                wxS("' could not be replaced, nor put back.\r\nThe previous "
                    "TuneDeck is in '") +
                DisplayPath(aside) +
                (restoring ? wxS("',\r\nthe copy in '") : wxS("',\r\nthe new one in '")) +
                DisplayPath(folder) + wxS("'"),
            error);
    }
    return wxString();
}

// ---- The folder steps of a save

CTuneDeckSave::CTuneDeckSave(ISetFolderIO& setIO, const wxString& setFolder, CSetLock* held)
    : io(setIO), set(ResolvedFolder(setFolder)), setLock(held ? *held : ownLock)
{}

CTuneDeckSave::~CTuneDeckSave() { Release(); }

void CTuneDeckSave::Release()
{
    if (lock >= 0) ::close(lock);
    lock = -1;
    if (pinned >= 0) ::close(pinned);
    pinned = -1;
    ownLock.Release();
}

wxString CTuneDeckSave::GetTuneDeck() const
{
    return previous.empty() ? JoinPath(set, kTuneDeckName) : previous;
}

bool CTuneDeckSave::Fail(const wxString& text)
{
    error = WithReason(text, errno);
    return false;
}

bool CTuneDeckSave::FailAndAbandon(const wxString& text)
{
    (void)Fail(text);
    Abandon();
    return false;
}

bool CTuneDeckSave::Begin()
{
    const wxString creating =
        wxS("Error creating SET directory '") + DisplayPath(WithTrailingSeparator(set)) + wxS("'");
    errno = 0;
    if (set.empty()) return Fail(creating);
    const EEntryKind setKind = EntryKind(set);
    // A SET folder that cannot be examined is not missing.
    if (setKind == EEntryKind::Unknown) return Fail(UnreadableSetMessage(set));
    if (setKind != EEntryKind::Directory) {
        errno = 0;
        if (!io.MakeFolder(set)) return Fail(creating);
        createdSet = true;
        // The new SET's entry in its folder reaches the disk too: after a
        // power cut the saved TuneDeck must not go with the SET.
        errno = 0;
        if (!io.Sync(ParentFolder(set), false)) return FailAndAbandon(creating);
    }
    // A SET folder that did not exist had nothing to lock before.
    const wxString unreadable = UnreadableSetMessage(set);
    if (!setLock.Held()) {
        errno = 0;
        switch (setLock.Take(set)) {
        case CSetLock::ETake::Taken: break;
        case CSetLock::ETake::Busy:
            error = SaveRunningMessage(set, false);
            Abandon();
            return false;
        case CSetLock::ETake::Failed: return FailAndAbandon(unreadable);
        }
    }
    // A SET whose listing fails may hold its TuneDeck under another
    // spelling: saving beside it would leave two.
    errno = 0;
    if (!LookUpMember(set, kTuneDeckName, previous)) return FailAndAbandon(unreadable);
    // A TuneDeck that cannot be examined is not absent: a second one beside
    // it would lose its members.
    const wxString unreadableTuneDeck =
        wxS("Cannot read the TuneDeck folder '") + DisplayPath(previous) + wxS("'");
    errno = 0;
    const EEntryKind kind = EntryKind(previous, false);
    if (kind == EEntryKind::Unknown) return FailAndAbandon(unreadableTuneDeck);
    if (kind == EEntryKind::Link) {
        // The swap would put a folder in the link's place: the user's link
        // (and where it points) is no folder of the save's to replace.
        error = wxS("The TuneDeck folder '") + DisplayPath(previous) +
                wxS("' is a symbolic link, so nothing was saved: a save does not replace a "
                    "link.");
        Abandon();
        return false;
    }
    if (kind != EEntryKind::Directory) previous.clear();
    // Which folder the TuneDeck is: the swap replaces it only while it is
    // that one, and only that one is removed once it was moved aside. The
    // descriptor keeps its identity (an unreferenced folder's inode number
    // may change on some file systems).
    if (!previous.empty()) {
        if (InjectedExaminationFault(previous) == 0)
            pinned = ::open(ToNativeName(previous).c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat status {};
        if (pinned < 0 || ::fstat(pinned, &status) != 0) return FailAndAbandon(unreadableTuneDeck);
        found = IdentityOf(previous, status);
    } else {
        found = "none";
    }
    // This save's number follows every number that the marks in the SET
    // hold.
    uint64_t highest = 0;
    if (!previous.empty()) {
        errno = 0;
        const SFolderMarks marks = ReadFolderMarks(previous);
        if (marks.state == ESaveMarks::Unknown) return FailAndAbandon(unreadableTuneDeck);
        if (marks.state != ESaveMarks::None) highest = marks.mark.number;
    }
    // What the build replaces, for opening to tell it newer whatever marks
    // the TuneDeck carries. A TuneDeck that cannot be walked whole (a
    // folder its owner may not read) is replaced all the same, as before
    // there were fingerprints: its build is then told newer by numbers
    // alone.
    mark.replaces = TuneDeckFingerprint(previous);
    if (mark.replaces.empty()) mark.replaces = kUnknownFingerprint;
    std::vector<wxString> names;
    errno = 0;
    if (!ListFolder(set, names)) return FailAndAbandon(unreadable);
    for (const wxString& name : names) {
        if (!IsLeftoverName(name)) continue;
        const SFolderMarks marks = ReadFolderMarks(JoinPath(set, name));
        if (marks.state == ESaveMarks::Unfinished || marks.state == ESaveMarks::Complete)
            highest = std::max(highest, marks.mark.number);
    }
    // The numbers stay within what a mark can hold: past the highest, saves
    // keep it (the fingerprints still tell a build newer).
    mark.number = highest >= kMaxSaveNumber ? kMaxSaveNumber : highest + 1;
    // The new TuneDeck is built beside the old one, under a name nothing
    // uses, and takes the old one's place only once it is complete. Its
    // folder is made under a name of its own and marked before it takes
    // the build's name: no build is ever without its mark.
    const wxString failed = wxS("Error creating TuneDeck folder '") +
                            DisplayPath(WithTrailingSeparator(GetTuneDeck())) +
                            wxS("' in the SET '") + DisplayPath(WithTrailingSeparator(set)) +
                            wxS("'");
    errno = 0;
    const wxString temporary = FreeMemberName(set, kTemporaryName);
    if (temporary.empty()) return FailAndAbandon(unreadable);
    errno = 0;
    if (!io.MakeFolder(JoinPath(set, temporary))) return FailAndAbandon(failed);
    building = JoinPath(set, temporary);
    errno = 0;
    mark.folder = FolderIdentity(building);
    if (mark.folder.empty()) return FailAndAbandon(failed);
    // The mark's lock keeps other saves from taking the folder for a
    // leftover.
    errno = 0;
    if (!io.WriteMark(JoinPath(building, kBuildMarkName), SaveMarkText(mark), &lock))
        return FailAndAbandon(failed);
    errno = 0;
    const wxString name = FreeMemberName(set, kBuildingName);
    if (name.empty()) return FailAndAbandon(unreadable);
    errno = 0;
    if (!io.Rename(building, JoinPath(set, name))) return FailAndAbandon(failed);
    building = JoinPath(set, name);
    errno = 0;
    if (!io.MakeFolder(JoinPath(building, wxS("SONGDB.TDD")))) return FailAndAbandon(failed);
    return true;
}

bool CTuneDeckSave::KeepUnread(const std::set<wxString>& read)
{
    kept.clear();
    if (previous.empty() || building.empty()) return true;
    if (KeepFolder(previous, building, wxString(), read)) return true;
    // A save that fails leaves nothing of its own in the SET.
    Abandon();
    return false;
}

bool CTuneDeckSave::KeepFolder(const wxString& from, const wxString& to, const wxString& relative,
                               const std::set<wxString>& read)
{
    std::vector<wxString> names;
    errno = 0;
    // What cannot be listed cannot be kept: the old folder stays.
    if (!ListFolder(from, names))
        return Fail(wxS("Cannot read the TuneDeck folder '") + DisplayPath(from) + wxS("'"));
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        const wxString member = relative.empty() ? name : relative + wxS("/") + name;
        if (read.count(member) != 0) continue;
        // The old TuneDeck's marks are of the save that wrote it: the new
        // one has its own (in any case: a medium that ignores case holds
        // one name for both).
        if (relative.empty() && IsMarkName(name)) continue;
        const wxString source = JoinPath(from, name);
        const wxString failed = wxS("Error keeping '") + DisplayPath(member) +
                                wxS("' of the TuneDeck folder '") + DisplayPath(GetTuneDeck()) +
                                wxS("'");
        errno = 0;
        const EEntryKind kind = EntryKind(source, false);
        // What cannot be examined cannot be kept as what it is.
        if (kind == EEntryKind::Unknown) return Fail(failed);
        const bool folder = kind == EEntryKind::Directory;
        wxString match;
        errno = 0;
        if (!LookUpMember(to, name, match)) return Fail(failed);
        // Nor can a folder of the new TuneDeck that cannot be examined be
        // told from a file: the old folder would be copied whole beside it.
        errno = 0;
        const EEntryKind matchKind = EntryKind(match);
        if (matchKind == EEntryKind::Unknown) return Fail(failed);
        if (folder && matchKind == EEntryKind::Directory) {
            if (!KeepFolder(source, match, member, read)) return false;
            continue;
        }
        errno = 0;
        const wxString target = FreeMemberName(to, name);
        if (target.empty() || !io.Copy(source, JoinPath(to, target))) return Fail(failed);
        const wxString within = to.Mid(building.length());
        wxString keptPath = within.empty() ? target : within.Mid(1) + wxS("/") + target;
        keptPath.Replace(wxString(wxFileName::GetPathSeparator()), wxS("/"));
        kept.push_back(keptPath);
    }
    return true;
}

bool CTuneDeckSave::Commit()
{
    if (building.empty())
        return Fail(wxS("Error creating TuneDeck folder '") +
                    DisplayPath(WithTrailingSeparator(GetTuneDeck())) + wxS("'"));
    // Everything in the new folder, kept members included, is on the disk
    // before the folder takes the old one's place.
    // Only then is it marked whole, and that mark reaches the disk too.
    errno = 0;
    if (!io.Sync(building, true) ||
        !io.WriteMark(JoinPath(building, kDoneMarkName), SaveMarkText(mark), nullptr) ||
        !io.Sync(building, false)) {
        (void)Fail(wxS("Error writing the TuneDeck folder '") +
                   DisplayPath(WithTrailingSeparator(GetTuneDeck())) + wxS("' to the disk"));
        Abandon();
        return false;
    }
    // A program that put another TuneDeck in place while this save built
    // keeps its work: this save replaces nothing.
    std::string now;
    errno = 0;
    if (!TuneDeckIdentity(set, now)) return FailAndAbandon(UnreadableSetMessage(set));
    if (now != found) {
        errno = 0;
        return FailAndAbandon(wxS("The TuneDeck of the SET '") +
                              DisplayPath(WithTrailingSeparator(set)) +
                              wxS("' was changed by another program while it was saved, so it "
                                  "was not replaced"));
    }
    wxString old;
    if (previous.empty()) {
        const wxString tuneDeck = JoinPath(set, kTuneDeckName);
        errno = 0;
        if (!io.Rename(building, tuneDeck)) {
            error = RenameMessage(wxS("Cannot rename the new TuneDeck folder '"), building,
                                  tuneDeck, errno);
            Abandon();
            return false;
        }
        previous = tuneDeck;
    } else {
        // One step where the system can: the SET never lacks its TuneDeck
        // folder.
        const EReplaced outcome = ReplaceFolder(io, set, building, previous, old);
        if (outcome != EReplaced::Done) {
            const int reason = errno;
            error = ReplaceFailureMessage(outcome, false, set, building, previous, old, reason);
            // Neither folder could take the name: both are kept.
            if (outcome != EReplaced::Stuck) Abandon();
            return false;
        }
    }
    building.clear();
    if (lock >= 0) ::close(lock);
    lock = -1;
    createdSet = false;  // it holds the TuneDeck now
    // The SET folder's changed entries reach the disk before the old copy
    // goes: after a power cut the SET holds the one or the other.
    errno = 0;
    if (!io.Sync(set, false)) {
        wxString line = wxS("The changes of the SET folder '") +
                        DisplayPath(WithTrailingSeparator(set)) +
                        wxS("' could not be forced to the disk");
        if (!old.empty())
            line += wxS(", so the previous TuneDeck is kept in '") + DisplayPath(old) + wxS("'");
        leftBehind.push_back(WithReason(line, errno));
        return true;
    }
    if (!old.empty()) RemoveOld(old);
    ClearLeftovers(old);
    if (pinned >= 0) ::close(pinned);
    pinned = -1;
    return true;
}

void CTuneDeckSave::RemoveOld(const wxString& old)
{
    // Only the folder this save compared goes: whatever else stands under
    // the name it moved aside is not the save's.
    if (!IsPinnedFolder(pinned, old)) {
        leftBehind.push_back(wxS("The folder '") + DisplayPath(old) +
                             wxS("' is not the TuneDeck that the save replaced, so it was kept"));
        return;
    }
    errno = 0;
    Clear(old, FolderIdentity(old),
          wxS("The previous TuneDeck, now in '") + DisplayPath(old) +
              wxS("', could not be removed"));
}

void CTuneDeckSave::ClearLeftovers(const wxString& old)
{
    // What earlier saves of the editor left goes with the next one that
    // succeeds, as their marks tell: a removal begun, an unfinished build
    // provably the editor's own that no running save holds, a folder made
    // for a build that holds nothing but its mark. A whole build stays: one
    // that may be newer for opening to offer, an older one because a copy
    // the user made of the TuneDeck (a backup by hand) carries marks too.
    // A folder without marks, or a copy of a marked one, is not the
    // editor's to remove.
    std::vector<wxString> names;
    errno = 0;
    if (!ListFolder(set, names)) {
        leftBehind.push_back(WithReason(wxS("The SET folder '") +
                                            DisplayPath(WithTrailingSeparator(set)) +
                                            wxS("' could not be searched for folders that "
                                                "interrupted saves left"),
                                        errno));
        return;
    }
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        const wxString path = JoinPath(set, name);
        if (path == old || !IsLeftoverName(name)) continue;
        const wxString unexamined = wxS("The folder '") + DisplayPath(path) +
                                    wxS("' that an interrupted save left could not be "
                                        "examined, so it was kept");
        const wxString stays = wxS("The folder '") + DisplayPath(path) +
                               wxS("' that an interrupted save left could not be removed");
        errno = 0;
        const EEntryKind kind = EntryKind(path, false);
        if (kind == EEntryKind::Unknown) {
            // What cannot be examined may be a complete copy.
            leftBehind.push_back(WithReason(unexamined, errno));
            continue;
        }
        if (kind != EEntryKind::Directory) continue;
        errno = 0;
        const std::string identity = FolderIdentity(path);
        std::string removing;
        const EMarkFile removal = ReadRemovalMark(path, removing);
        if (identity.empty() || removal == EMarkFile::Unknown) {
            leftBehind.push_back(WithReason(unexamined, errno));
            continue;
        }
        if (removal == EMarkFile::Present && IsSameFolder(removing, identity)) {
            Clear(path, identity, stays, true);
            continue;
        }
        if (IsNumbered(name, kTemporaryName)) {
            if (HoldsOnlyAMark(path) && !IsBuildInProgress(path)) {
                errno = 0;
                bool gone = true;
                for (const wxChar* markName : {kBuildMarkName, kRemovalMarkName}) {
                    const wxString markPath = JoinPath(path, markName);
                    if (gone && EntryKind(markPath, false) != EEntryKind::Missing)
                        gone = io.RemoveFile(markPath);
                }
                if (!gone || !io.RemoveEmptyFolder(path))
                    leftBehind.push_back(WithReason(stays, errno));
            }
            continue;
        }
        errno = 0;
        const SFolderMarks marks = ReadFolderMarks(path);
        if (marks.state == ESaveMarks::Unknown) {
            leftBehind.push_back(WithReason(unexamined, errno));
            continue;
        }
        if (marks.state == ESaveMarks::Unfinished && marks.own && !IsBuildInProgress(path))
            Clear(path, identity, stays);
    }
}

bool CTuneDeckSave::Clear(const wxString& folder, const std::string& identity, const wxString& line,
                          bool marked)
{
    errno = 0;
    if (RemoveMarkedFolder(io, folder, identity, marked)) return true;
    leftBehind.push_back(WithReason(line, errno));
    return false;
}

void CTuneDeckSave::Abandon()
{
    const int reason = errno;
    bool cleared = true;
    if (!building.empty())
        cleared = Clear(building, mark.folder,
                        wxS("The unfinished new TuneDeck in '") + DisplayPath(building) +
                            wxS("' could not be removed"));
    building.clear();
    if (lock >= 0) ::close(lock);
    lock = -1;
    // A SET folder this save made goes too, so that the next save makes it,
    // and forces its entry to the disk, anew; but only when it is empty:
    // what another program put there meanwhile is not the save's.
    errno = 0;
    if (createdSet && cleared && !io.RemoveEmptyFolder(set) && errno != ENOTEMPTY &&
        errno != EEXIST)
        leftBehind.push_back(WithReason(wxS("The new SET folder '") +
                                            DisplayPath(WithTrailingSeparator(set)) +
                                            wxS("' could not be removed"),
                                        errno));
    createdSet = false;
    errno = reason;
}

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
        // An unfinished build is no copy, whatever it holds.
        if ((marks.state != ESaveMarks::Complete && marks.state != ESaveMarks::None) ||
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
