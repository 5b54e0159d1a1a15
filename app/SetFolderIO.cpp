#include "app/SetFolderIO.h"

#include "app/AsciiCase.h"
#include "songdb/FolderDeleter.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/SingleTDListStorage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// A stray byte b of a name is carried as the character kStrayBase + b; only
// bytes from 0x80 can be stray.
constexpr wchar_t kStrayBase = 0xDC00;

bool IsStray(wchar_t c) { return c >= kStrayBase + 0x80 && c <= kStrayBase + 0xFF; }

// The character of the UTF-8 sequence at bytes[at] and its length; 0 when
// the sequence is cut, overlong, a surrogate or beyond U+10FFFF.
int DecodeSequence(const std::string& bytes, size_t at, wchar_t& out)
{
    const auto first = static_cast<unsigned char>(bytes[at]);
    const int length = first >= 0xC2 && first <= 0xDF   ? 2
                       : first >= 0xE0 && first <= 0xEF ? 3
                       : first >= 0xF0 && first <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || bytes.size() - at < static_cast<size_t>(length)) return 0;
    uint32_t code = first & (0xFFu >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    if ((length == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return 0;
    out = static_cast<wchar_t>(code);
    return length;
}

void EncodeCharacter(uint32_t code, std::string& out)
{
    if (code > 0x10FFFF) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Paths keep the file system's bytes: converted here, never through the
// locale.
fs::path ToPath(const wxString& text) { return fs::path(ToNativeName(text)); }

wxString FromPath(const fs::path& path) { return FromNativeName(path.native()); }

// errno for a failed std::filesystem call.
bool Failed(const std::error_code& error)
{
    if (error) errno = error.value();
    return static_cast<bool>(error);
}

const wxString kSeparator = wxString(wxFileName::GetPathSeparator());

bool EndsWithSeparator(const wxString& path)
{
    return !path.empty() && path.Last() == wxFileName::GetPathSeparator();
}

bool ByNameIgnoringCase(const wxString& a, const wxString& b)
{
    const int folded = CompareAsciiNoCase(a.ToStdWstring(), b.ToStdWstring());
    if (folded != 0) return folded < 0;
    return a.compare(b) < 0;
}

std::function<int(const wxString&)>& ExaminationFault()
{
    static std::function<int(const wxString&)> fault;
    return fault;
}

// The error a test made the examination of path fail with, 0 for none.
int InjectedFault(const wxString& path)
{
    const auto& fault = ExaminationFault();
    return fault ? fault(path) : 0;
}

// stat (follow) or lstat of path: 0, else -1 with errno at the reason.
int StatPath(const wxString& path, bool follow, struct stat& status)
{
    if (const int injected = InjectedFault(path)) {
        errno = injected;
        return -1;
    }
    const std::string native = ToNativeName(path);
    return follow ? ::stat(native.c_str(), &status) : ::lstat(native.c_str(), &status);
}

}  // namespace

void SetExaminationFaultForTest(std::function<int(const wxString& path)> fault)
{
    ExaminationFault() = std::move(fault);
}

EEntryKind EntryKind(const wxString& path, bool follow)
{
    if (path.empty()) return EEntryKind::Missing;
    struct stat status {};
    if (StatPath(path, follow, status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? EEntryKind::Missing : EEntryKind::Unknown;
    if (S_ISDIR(status.st_mode)) return EEntryKind::Directory;
    if (S_ISREG(status.st_mode)) return EEntryKind::RegularFile;
    if (S_ISLNK(status.st_mode)) return EEntryKind::Link;
    return EEntryKind::Other;
}

wxString FromNativeName(const std::string& bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        wchar_t character = 0;
        if (byte < 0x80) {
            text += static_cast<wchar_t>(byte);
            ++at;
        } else if (const int length = DecodeSequence(bytes, at, character)) {
            text += character;
            at += static_cast<size_t>(length);
        } else {
            text += static_cast<wchar_t>(kStrayBase + byte);
            ++at;
        }
    }
    return wxString(text);
}

std::string ToNativeName(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wchar_t c = static_cast<wchar_t>((*it).GetValue());
        if (IsStray(c))
            bytes += static_cast<char>(c - kStrayBase);
        else
            EncodeCharacter(static_cast<uint32_t>(c), bytes);
    }
    return bytes;
}

bool IsWidePath(const wxString& path)
{
    for (wxString::const_iterator it = path.begin(); it != path.end(); ++it) {
        const auto c = static_cast<uint32_t>((*it).GetValue());
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    }
    return true;
}

wxString DisplayPath(const wxString& path)
{
    wxString shown;
    for (wxString::const_iterator it = path.begin(); it != path.end(); ++it) {
        const auto c = static_cast<uint32_t>((*it).GetValue());
        shown += (c >= 0xD800 && c <= 0xDFFF) ? wxUniChar(0xFFFD) : *it;
    }
    return shown;
}

wxString SystemReason(int error)
{
    return error == 0 ? wxString() : wxString::FromUTF8(std::strerror(error));
}

wxString WithReason(const wxString& text, int error)
{
    const wxString reason = SystemReason(error);
    return reason.empty() ? text : text + wxS(":\r\n") + reason;
}

int NoSpaceError(const wxString& path)
{
    struct statvfs volume {};
    if (path.empty() || statvfs(ToNativeName(path).c_str(), &volume) != 0) return 0;
    return volume.f_bavail == 0 ? ENOSPC : 0;
}

bool IsSetFolderName(const wxString& name)
{
    if (name.length() < 5) return false;
    return SameNameIgnoringCase(name.Right(4), wxS(".set"));
}

bool HasTddExtension(const wxString& path)
{
    return SameNameIgnoringCase(wxFileName(path).GetExt(), wxS("tdd"));
}

bool SameNameIgnoringCase(const wxString& a, const wxString& b)
{
    return CompareAsciiNoCase(a.ToStdWstring(), b.ToStdWstring()) == 0;
}

bool IsBankFileName(const wxString& name)
{
    return name.length() > 4 && SameNameIgnoringCase(name.Right(4), wxS(".tdd"));
}

std::vector<wxString> SelectBankFiles(const std::vector<wxString>& names)
{
    std::vector<wxString> banks;
    for (const wxString& name : names)
        if (IsBankFileName(name)) banks.push_back(name);
    std::sort(banks.begin(), banks.end(), ByNameIgnoringCase);
    return banks;
}

wxString FindEnclosingSetFolder(const wxString& filePath)
{
    wxFileName name(filePath);
    wxArrayString folders = name.GetDirs();
    while (!folders.empty()) {
        if (IsSetFolderName(folders.Last())) {
            wxFileName set;
            set.AssignDir(name.GetPath(wxPATH_GET_VOLUME));
            while (set.GetDirCount() > folders.size()) set.RemoveLastDir();
            return set.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        }
        folders.RemoveAt(folders.size() - 1);
    }
    return wxString();
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    if (folder.empty()) return name;
    return WithTrailingSeparator(folder) + name;
}

wxString WithoutTrailingSeparator(const wxString& path)
{
    wxString result = path;
    while (result.length() > 1 && EndsWithSeparator(result)) result.RemoveLast();
    return result;
}

wxString WithTrailingSeparator(const wxString& path)
{
    return EndsWithSeparator(path) ? path : path + kSeparator;
}

wxString UnreadableSetMessage(const wxString& setFolder)
{
    return wxS("Cannot read the SET folder '") + DisplayPath(WithTrailingSeparator(setFolder)) +
           wxS("'");
}

wxString EmptyListsQuestion(size_t count)
{
    wxString text = wxString::Format(wxS("%zu"), count) + wxS(" empty List");
    if (count > 1) text += wxS("s");
    return text + wxS(" will be deleted.\r\nDo you want to continue?");
}

size_t
CountEmptyLists(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>>& lists)
{
    return static_cast<size_t>(std::count_if(lists.begin(), lists.end(), [](const auto& list) {
        return list && list->GetCount() == 0;
    }));
}

bool IsDirectory(const wxString& path) { return EntryKind(path) == EEntryKind::Directory; }

bool IsRegularFile(const wxString& path) { return EntryKind(path) == EEntryKind::RegularFile; }

bool SameFolder(const wxString& a, const wxString& b)
{
    struct stat first {};
    struct stat second {};
    if (!a.empty() && !b.empty() && ::stat(ToNativeName(a).c_str(), &first) == 0 &&
        ::stat(ToNativeName(b).c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return WithoutTrailingSeparator(a) == WithoutTrailingSeparator(b);
}

bool ListFolder(const wxString& folder, std::vector<wxString>& names)
{
    names.clear();
    if (const int injected = InjectedFault(folder)) {
        errno = injected;
        return false;
    }
    std::error_code error;
    fs::directory_iterator it(ToPath(folder), error);
    if (Failed(error)) return false;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (Failed(error)) return false;
        names.push_back(FromPath(it->path().filename()));
    }
    return !Failed(error);
}

bool LookUpMember(const wxString& folder, const wxString& name, wxString& path)
{
    path.clear();
    // No folder names no member: the bare name would be looked up in the
    // working folder, outside any SET.
    if (folder.empty()) return true;
    const wxString exact = JoinPath(folder, name);
    // A link counts as the member it is, wherever it points.
    const EEntryKind kind = EntryKind(exact, false);
    if (kind == EEntryKind::Unknown) return false;
    if (kind != EEntryKind::Missing) {
        path = exact;
        return true;
    }
    std::vector<wxString> names;
    errno = 0;
    if (!ListFolder(folder, names)) {
        // A folder that is not there has no members; one that is there (or
        // cannot be examined) but cannot be listed may have any.
        const int reason = errno != 0 ? errno : EIO;
        if (EntryKind(folder) == EEntryKind::Missing) return true;
        errno = reason;
        return false;
    }
    std::sort(names.begin(), names.end());
    for (const wxString& candidate : names)
        if (SameNameIgnoringCase(candidate, name)) {
            path = JoinPath(folder, candidate);
            break;
        }
    return true;
}

wxString FindMember(const wxString& folder, const wxString& name)
{
    wxString path;
    return LookUpMember(folder, name, path) ? path : wxString();
}

bool ListBankFiles(const wxString& folder, std::vector<wxString>& paths)
{
    paths.clear();
    std::vector<wxString> names;
    if (!ListFolder(folder, names)) return false;
    for (const wxString& name : SelectBankFiles(names)) {
        const wxString path = JoinPath(folder, name);
        // A bank file that cannot be examined may hold entries.
        const EEntryKind kind = EntryKind(path);
        if (kind == EEntryKind::Unknown) return false;
        if (kind == EEntryKind::RegularFile) paths.push_back(path);
    }
    return true;
}

wxString FreeMemberName(const wxString& folder, const wxString& base)
{
    wxString name = base;
    for (int number = 2;; ++number) {
        wxString used;
        if (!LookUpMember(folder, name, used)) return wxString();
        if (used.empty()) return name;
        name = base + wxString::Format(wxS("%d"), number);
    }
}

bool ReadWholeFile(const wxString& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (!IsRegularFile(path)) return false;
    std::ifstream in(ToPath(path), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > INT32_MAX) return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        bytes.clear();
        return false;
    }
    return true;
}

void ListFilesBelow(const wxString& folder, std::set<wxString>& files)
{
    files.clear();
    const fs::path base = ToPath(folder);
    std::error_code error;
    fs::recursive_directory_iterator it(base, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        const fs::path relative = it->path().lexically_relative(base);
        wxString text;
        for (const fs::path& part : relative)
            text += (text.empty() ? wxString() : wxString(wxS("/"))) + FromPath(part);
        files.insert(text);
    }
}

ETuneDeckContent ExamineTuneDeck(const wxString& folder)
{
    wxString entries;
    errno = 0;
    if (!LookUpMember(folder, wxS("SONGDB.TDD"), entries)) return ETuneDeckContent::Unknown;
    if (entries.empty()) return ETuneDeckContent::None;
    const EEntryKind kind = EntryKind(entries);
    if (kind == EEntryKind::Unknown) return ETuneDeckContent::Unknown;
    if (kind == EEntryKind::RegularFile) return ETuneDeckContent::Complete;
    if (kind != EEntryKind::Directory) return ETuneDeckContent::None;
    std::vector<wxString> banks;
    errno = 0;
    if (!ListBankFiles(entries, banks)) return ETuneDeckContent::Unknown;
    return banks.empty() ? ETuneDeckContent::None : ETuneDeckContent::Complete;
}

bool HoldsTuneDeck(const wxString& folder)
{
    return ExamineTuneDeck(folder) == ETuneDeckContent::Complete;
}

namespace {

// One line of RecordTuneDeckState for path (relative below the TuneDeck),
// then the lines of everything below it, in name order; links are entries,
// never followed.
bool DescribeTree(const wxString& path, const wxString& relative, std::string& state)
{
    struct stat status {};
    if (StatPath(path, false, status) != 0) return false;
    state += ToNativeName(relative);
    state += '\0';
    state += std::to_string(status.st_mode) + ' ' + std::to_string(status.st_dev) + ' ' +
             std::to_string(status.st_ino) + ' ' + std::to_string(status.st_size) + ' ' +
             std::to_string(status.st_mtim.tv_sec) + '.' + std::to_string(status.st_mtim.tv_nsec) +
             ' ' + std::to_string(status.st_ctim.tv_sec) + '.' +
             std::to_string(status.st_ctim.tv_nsec) + '\n';
    if (!S_ISDIR(status.st_mode)) return true;
    std::vector<wxString> names;
    if (!ListFolder(path, names)) return false;
    std::sort(names.begin(), names.end());
    for (const wxString& name : names)
        if (!DescribeTree(JoinPath(path, name), relative + wxS("/") + name, state)) return false;
    return true;
}

// What one mark file holds.
enum class EMarkFile { Absent, NotAMark, Valid, Unknown };

EMarkFile ReadMarkFile(const wxString& path, uint64_t& number)
{
    if (const int injected = InjectedFault(path)) {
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
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return EMarkFile::Unknown;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return EMarkFile::NotAMark;
    }
    std::string bytes(kMaxMarkSize + 1, '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, &bytes[filled], bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int reason = errno;
            ::close(fd);
            errno = reason;
            return EMarkFile::Unknown;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return ParseSaveMark(bytes, number) ? EMarkFile::Valid : EMarkFile::NotAMark;
}

}  // namespace

bool RecordTuneDeckState(const wxString& setFolder, std::string& state)
{
    state.clear();
    wxString tuneDeck;
    errno = 0;
    if (!LookUpMember(setFolder, wxS("TuneDeck"), tuneDeck)) return false;
    const EEntryKind kind = EntryKind(tuneDeck);
    if (kind == EEntryKind::Unknown) return false;
    if (kind != EEntryKind::Directory) {
        state = "none";
        return true;
    }
    if (!DescribeTree(tuneDeck, wxFileName(tuneDeck).GetFullName(), state)) {
        state.clear();
        return false;
    }
    return true;
}

const wxChar* const kBuildMarkName = wxS(".TDEditBuild");
const wxChar* const kDoneMarkName = wxS(".TDEditDone");

namespace {

const char kMarkHead[] = "TDEdit save\n";
// Enough for every 64-bit number without overflow.
constexpr size_t kMaxMarkDigits = 19;

}  // namespace

std::string SaveMarkText(uint64_t number) { return kMarkHead + std::to_string(number) + "\n"; }

bool ParseSaveMark(const std::string& bytes, uint64_t& number)
{
    const size_t head = sizeof(kMarkHead) - 1;
    if (bytes.size() > kMaxMarkSize || bytes.size() < head + 2 ||
        bytes.compare(0, head, kMarkHead) != 0 || bytes.back() != '\n')
        return false;
    const size_t digits = bytes.size() - head - 1;
    // One spelling per number: no leading zero.
    if (digits > kMaxMarkDigits || (digits > 1 && bytes[head] == '0')) return false;
    uint64_t value = 0;
    for (size_t at = head; at < head + digits; ++at) {
        if (bytes[at] < '0' || bytes[at] > '9') return false;
        value = value * 10 + static_cast<uint64_t>(bytes[at] - '0');
    }
    number = value;
    return true;
}

ESaveMarks ReadSaveMarks(const wxString& folder, uint64_t& number)
{
    uint64_t built = 0;
    switch (ReadMarkFile(JoinPath(folder, kBuildMarkName), built)) {
    case EMarkFile::Unknown: return ESaveMarks::Unknown;
    case EMarkFile::Valid: break;
    default: return ESaveMarks::None;
    }
    uint64_t done = 0;
    switch (ReadMarkFile(JoinPath(folder, kDoneMarkName), done)) {
    case EMarkFile::Unknown: return ESaveMarks::Unknown;
    case EMarkFile::Valid:
        // Marks of two saves in one folder are none of a save's.
        if (done != built) return ESaveMarks::None;
        number = built;
        return ESaveMarks::Complete;
    default:
        // The last mark missing, or cut short by a crash while it was
        // written: the build was not finished.
        number = built;
        return ESaveMarks::Unfinished;
    }
}

bool IsBuildInProgress(const wxString& folder)
{
    const wxString mark = JoinPath(folder, kBuildMarkName);
    if (InjectedFault(mark) != 0) return true;
    const int fd =
        ::open(ToNativeName(mark).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    // A running save holds the lock exclusively; a shared one is refused
    // while it does.
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

CMemberImporter::CMemberImporter(const wxString& member) : path(member)
{
    // A member cut short gives every item that lies wholly inside it.
    if (IsWidePath(path)) {
        importer = std::make_unique<Lumora::Ordivo::ResourceFileImporter>(path.ToStdWstring(),
                                                                          false, true);
    } else {
        importer = std::make_unique<Lumora::Ordivo::ResourceFileImporter>(false);
        importer->SetRecovery(true);
    }
}

CMemberImporter::~CMemberImporter() = default;

int CMemberImporter::Import()
{
    if (IsWidePath(path)) return importer->Import();
    if (!ReadWholeFile(path, bytes)) return 0;
    return importer->ImportBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool CLocalSetFolderIO::MakeFolder(const wxString& path)
{
    std::error_code error;
    return !path.empty() && fs::create_directory(ToPath(WithoutTrailingSeparator(path)), error) &&
           !Failed(error);
}

bool CLocalSetFolderIO::Rename(const wxString& from, const wxString& to)
{
    if (from.empty() || to.empty()) return false;
    std::error_code error;
    fs::rename(ToPath(WithoutTrailingSeparator(from)), ToPath(WithoutTrailingSeparator(to)), error);
    return !Failed(error);
}

namespace {

// Removes a real folder with everything in it, links as links, by
// descriptor: no link met on the way is followed and no mount point (a
// medium, or a folder bound there) is entered. Each folder is opened
// to its owner first: a read-only folder (kept from a TuneDeck, or cut short
// while it was copied) must not keep its members. Every entry is tried;
// false (errno at the first reason) when anything stays.
bool RemoveTree(const fs::path& folder)
{
    Lumora::Ordivo::SFolderRemoval removal;
    removal.removeFolder = true;
    removal.openToOwner = true;
    const Lumora::Ordivo::SFolderRemovalResult result =
        Lumora::Ordivo::RemoveFolderMembers(folder.string(), removal);
    errno = result.firstError;
    return result.firstError == 0;
}

// Copies one file system entry as CLocalSetFolderIO::Copy describes.
bool CopyTree(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(from, error);
    if (Failed(error)) return false;
    if (fs::is_symlink(status)) {
        fs::copy_symlink(from, to, error);
        return !Failed(error);
    }
    if (fs::is_regular_file(status)) {
        fs::copy_file(from, to, error);
        return !Failed(error);
    }
    if (!fs::is_directory(status)) {
        errno = ENOTSUP;  // a device, pipe or socket is no member of a SET
        return false;
    }
    if (::mkdir(to.c_str(), S_IRWXU) != 0) return false;
    fs::directory_iterator it(from, error);
    for (; !Failed(error) && it != fs::directory_iterator(); it.increment(error))
        if (!CopyTree(it->path(), to / it->path().filename())) return false;
    if (Failed(error)) return false;
    fs::permissions(to, status.permissions(), error);
    return !Failed(error);
}

}  // namespace

bool CLocalSetFolderIO::DeleteFolder(const wxString& path)
{
    const wxString folder = WithoutTrailingSeparator(path);
    if (folder.empty() || folder == kSeparator) return false;
    const fs::path native = ToPath(folder);
    for (const fs::path& part : native)
        if (part == "..") return false;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(native, error))) return false;
    // The program's own folders go whole: a hidden member must not keep
    // them (and every later save) alive.
    return RemoveTree(native);
}

bool CLocalSetFolderIO::Exchange(const wxString& a, const wxString& b)
{
#if defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kRenameExchange = 1u << 1;  // RENAME_EXCHANGE
    const std::string first = ToNativeName(WithoutTrailingSeparator(a));
    const std::string second = ToNativeName(WithoutTrailingSeparator(b));
    if (a.empty() || b.empty()) return false;
    return syscall(SYS_renameat2, AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(),
                   kRenameExchange) == 0;
#else
    // Without the system call both paths go unused.
    (void)a;
    (void)b;
    errno = ENOSYS;
    return false;
#endif
}

bool CLocalSetFolderIO::Copy(const wxString& from, const wxString& to)
{
    if (from.empty() || to.empty()) return false;
    return CopyTree(ToPath(WithoutTrailingSeparator(from)), ToPath(WithoutTrailingSeparator(to)));
}

bool FolderFlushUnsupported(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

int CLocalSetFolderIO::Flush(int descriptor, bool) { return ::fsync(descriptor); }

bool CLocalSetFolderIO::SyncEntry(const std::string& path, bool folder)
{
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const int flushed = Flush(fd, folder);
    const int reason = errno;
    ::close(fd);
    // A file system that cannot flush a folder (some answer so for every
    // folder) leaves nothing more to do for it: saving there must go on.
    if (flushed == 0 || (folder && FolderFlushUnsupported(reason))) return true;
    errno = reason;
    return false;
}

bool CLocalSetFolderIO::Sync(const wxString& path, bool whole)
{
    if (path.empty()) return false;
    const fs::path native = ToPath(WithoutTrailingSeparator(path));
    std::error_code error;
    const fs::file_status status = fs::symlink_status(native, error);
    if (Failed(error)) return false;
    const bool folder = fs::is_directory(status);
    if (whole && folder) {
        // Files and folders only: a link is an entry of its folder, and
        // opening a pipe would wait for a writer.
        fs::recursive_directory_iterator it(native, error);
        for (; !Failed(error) && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::file_status kind = it->symlink_status(error);
            if (Failed(error)) return false;
            if ((fs::is_directory(kind) || fs::is_regular_file(kind)) &&
                !SyncEntry(it->path().string(), fs::is_directory(kind)))
                return false;
        }
        if (Failed(error)) return false;
    }
    return SyncEntry(native.string(), folder);
}

bool CLocalSetFolderIO::WriteMark(const wxString& path, const std::string& text, int* held)
{
    if (held) *held = -1;
    if (path.empty()) {
        errno = EINVAL;
        return false;
    }
    const int fd = ::open(ToNativeName(path).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Locked before it says anything: a mark that can be read is locked
    // while its save runs.
    bool written = !held || ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            written = false;
        } else {
            done += static_cast<size_t>(put);
        }
    }
    if (written && !held && Flush(fd, false) != 0) written = false;
    const int reason = errno;
    if (written && held) {
        *held = fd;
        return true;
    }
    ::close(fd);
    errno = reason;
    return written;
}

bool CLocalSetFolderIO::RemoveEmptyFolder(const wxString& path)
{
    if (path.empty()) {
        errno = EINVAL;
        return false;
    }
    return ::rmdir(ToNativeName(WithoutTrailingSeparator(path)).c_str()) == 0;
}

int CLocalSetFolderIO::WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter)
{
    // The files go into the folder being built, which becomes the TuneDeck
    // only after the whole save: they are forced to the disk together once
    // all are written, still before that swap.
    exporter.SetSyncDeferred(true);
    const int written = exporter.Write();
    return exporter.SyncWritten() ? written : -1;
}

// ---- The folder steps of a save

namespace {

const wxChar* const kTuneDeckName = wxS("TuneDeck");
const wxChar* const kBackupName = wxS("TuneDeck.bak");
const wxChar* const kBuildingName = wxS("TuneDeck.new");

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
// overlay answers EXDEV to the swap of a folder of a lower layer; the
// renames then tell whether that folder can move at all.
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

// The folders a save of this program leaves only when it was interrupted or
// could not clear them: "TuneDeck.bak" and "TuneDeck.new", each also with a
// number after it.
bool IsLeftoverName(const wxString& name)
{
    for (const wxChar* start : {kBackupName, kBuildingName}) {
        if (!StartsWithIgnoringCase(name, start)) continue;
        const wxString rest = name.Mid(wxString(start).length());
        if (std::all_of(rest.begin(), rest.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

// The folder that holds path ("." for a name alone).
wxString ParentFolder(const wxString& path)
{
    const fs::path parent = ToPath(WithoutTrailingSeparator(path)).parent_path();
    return parent.empty() ? wxString(wxS(".")) : FromPath(parent);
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
    return WithoutTrailingSeparator(FromPath(resolved));
}

// Which folder is the TuneDeck of a SET now, as a text: its spelling and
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
    if (StatPath(tuneDeck, true, status) != 0) return errno == ENOENT;
    if (!S_ISDIR(status.st_mode)) return true;
    identity = ToNativeName(tuneDeck) + "\n" + std::to_string(status.st_dev) + ":" +
               std::to_string(status.st_ino);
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

}  // namespace

EReplaced ReplaceFolder(ISetFolderIO& io, const wxString& set, const wxString& folder,
                        const wxString& target, wxString& aside)
{
    aside = folder;
    errno = 0;
    if (io.Exchange(folder, target)) return EReplaced::Done;
    if (!ExchangeRefused(errno)) return EReplaced::Unchanged;
    // The system cannot swap: target steps aside first, under a name
    // nothing uses (whatever an interrupted save left stays untouched).
    errno = 0;
    const wxString name = FreeMemberName(set, kBackupName);
    aside = name.empty() ? wxString() : JoinPath(set, name);
    if (aside.empty()) return EReplaced::Unchanged;
    errno = 0;
    if (!io.Rename(target, aside)) return EReplaced::Unchanged;
    // folder takes target's own spelling of the name.
    errno = 0;
    if (io.Rename(folder, target)) return EReplaced::Done;
    const int reason = errno;
    const bool putBack = io.Rename(aside, target);
    errno = reason;
    return putBack ? EReplaced::PutBack : EReplaced::Stuck;
}

CTuneDeckSave::CTuneDeckSave(ISetFolderIO& setIO, const wxString& setFolder)
    : io(setIO), set(ResolvedFolder(setFolder))
{}

CTuneDeckSave::~CTuneDeckSave() { Release(); }

void CTuneDeckSave::Release()
{
    if (lock >= 0) ::close(lock);
    lock = -1;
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
    // A SET whose listing fails may hold its TuneDeck under another
    // spelling: saving beside it would leave two.
    const wxString unreadable = UnreadableSetMessage(set);
    errno = 0;
    if (!LookUpMember(set, kTuneDeckName, previous)) return FailAndAbandon(unreadable);
    // A TuneDeck that cannot be examined is not absent: a second one beside
    // it would lose its members.
    const wxString unreadableTuneDeck =
        wxS("Cannot read the TuneDeck folder '") + DisplayPath(previous) + wxS("'");
    errno = 0;
    const EEntryKind kind = EntryKind(previous);
    if (kind == EEntryKind::Unknown) return FailAndAbandon(unreadableTuneDeck);
    if (kind != EEntryKind::Directory) previous.clear();
    // This save's number follows every number that the marks in the SET
    // hold.
    uint64_t highest = 0;
    if (!previous.empty()) {
        errno = 0;
        const ESaveMarks marks = ReadSaveMarks(previous, highest);
        if (marks == ESaveMarks::Unknown) return FailAndAbandon(unreadableTuneDeck);
    }
    // Which folder the TuneDeck is: the swap replaces it only while it is
    // that one.
    errno = 0;
    if (!TuneDeckIdentity(set, found)) return FailAndAbandon(unreadable);
    std::vector<wxString> names;
    errno = 0;
    if (!ListFolder(set, names)) return FailAndAbandon(unreadable);
    for (const wxString& name : names) {
        uint64_t other = 0;
        const ESaveMarks marks =
            IsLeftoverName(name) ? ReadSaveMarks(JoinPath(set, name), other) : ESaveMarks::None;
        if (marks == ESaveMarks::Unfinished || marks == ESaveMarks::Complete)
            highest = std::max(highest, other);
    }
    number = highest + 1;
    // The new TuneDeck is built beside the old one, under a name nothing
    // uses, and takes the old one's place only once it is complete.
    errno = 0;
    const wxString name = FreeMemberName(set, kBuildingName);
    if (name.empty()) return FailAndAbandon(unreadable);
    const wxString folder = JoinPath(set, name);
    const wxString failed = wxS("Error creating TuneDeck folder '") +
                            DisplayPath(WithTrailingSeparator(GetTuneDeck())) +
                            wxS("' in the SET '") + DisplayPath(WithTrailingSeparator(set)) +
                            wxS("'");
    errno = 0;
    if (!io.MakeFolder(folder)) return FailAndAbandon(failed);
    building = folder;
    // The mark comes first: from here on the folder is known as this
    // save's build, and its lock keeps other saves from taking it for a
    // leftover.
    errno = 0;
    if (!io.WriteMark(JoinPath(building, kBuildMarkName), SaveMarkText(number), &lock))
        return FailAndAbandon(failed);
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
        // one has its own.
        if (relative.empty() && (name == kBuildMarkName || name == kDoneMarkName)) continue;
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
        keptPath.Replace(kSeparator, wxS("/"));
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
        !io.WriteMark(JoinPath(building, kDoneMarkName), SaveMarkText(number), nullptr) ||
        !io.Sync(building, false)) {
        (void)Fail(wxS("Error writing the TuneDeck folder '") +
                   DisplayPath(WithTrailingSeparator(GetTuneDeck())) + wxS("' to the disk"));
        Abandon();
        return false;
    }
    // Another save that put its TuneDeck in place while this one built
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
        if (!RenameOrAbandon(building, tuneDeck, wxS("Cannot rename the new TuneDeck folder '")))
            return false;
        previous = tuneDeck;
    } else {
        // One step where the system can: the SET never lacks its TuneDeck
        // folder.
        const wxString lead = wxS("Cannot rename existing TuneDeck folder '");
        switch (ReplaceFolder(io, set, building, previous, old)) {
        case EReplaced::Done: break;
        case EReplaced::Unchanged:
            if (old.empty()) return FailAndAbandon(UnreadableSetMessage(set));
            if (old == building) {
                // The one-step swap failed: the message names the user's
                // folder alone, since the folder being built is no place
                // the user's TuneDeck was meant to go.
                error = MoveFailureMessage(wxS("Cannot replace the TuneDeck folder '") +
                                               DisplayPath(previous) +
                                               wxS("' with the one the save has written"),
                                           errno);
                Abandon();
                return false;
            }
            RenameFailed(previous, old, lead);
            return false;
        case EReplaced::PutBack:
            RenameFailed(building, previous, wxS("Cannot rename the new TuneDeck folder '"));
            return false;
        case EReplaced::Stuck:
            // Neither folder could take the name: keep both and say where.
            return Fail(wxS("The TuneDeck folder '") + DisplayPath(previous) +
                        wxS("' could not be replaced, nor put back.\r\nThe previous TuneDeck is "
                            "in '") +
                        DisplayPath(old) + wxS("',\r\nthe new one in '") + DisplayPath(building) +
                        wxS("'"));
        }
    }
    building.clear();
    Release();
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
    if (!old.empty())
        Clear(old, wxS("The previous TuneDeck, now in '") + DisplayPath(old) +
                       wxS("', could not be removed"));
    ClearLeftovers(old);
    return true;
}

void CTuneDeckSave::ClearLeftovers(const wxString& old)
{
    // What earlier saves of the editor left goes with the next one that
    // succeeds, as their marks tell: an unfinished build that no running
    // save holds. A whole build stays: one that may be newer for opening to
    // offer, an older one because a copy the user made of the TuneDeck (a
    // backup by hand) carries the very same marks. A folder without marks
    // is not the editor's to remove.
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
        errno = 0;
        const EEntryKind kind = EntryKind(path, false);
        uint64_t found = 0;
        const ESaveMarks marks =
            kind == EEntryKind::Directory ? ReadSaveMarks(path, found) : ESaveMarks::None;
        if (kind == EEntryKind::Unknown || marks == ESaveMarks::Unknown) {
            // What cannot be examined may be a complete copy.
            leftBehind.push_back(WithReason(wxS("The folder '") + DisplayPath(path) +
                                                wxS("' that an interrupted save left could not be "
                                                    "examined, so it was kept"),
                                            errno));
            continue;
        }
        if (marks == ESaveMarks::Unfinished && !IsBuildInProgress(path))
            Clear(path, wxS("The folder '") + DisplayPath(path) +
                            wxS("' that an interrupted save left could not be removed"));
    }
}

void CTuneDeckSave::RenameFailed(const wxString& from, const wxString& to, const wxString& lead)
{
    error = RenameMessage(lead, from, to, errno);
    Abandon();
}

bool CTuneDeckSave::RenameOrAbandon(const wxString& from, const wxString& to, const wxString& lead)
{
    errno = 0;
    if (io.Rename(from, to)) return true;
    RenameFailed(from, to, lead);
    return false;
}

bool CTuneDeckSave::Clear(const wxString& folder, const wxString& line)
{
    errno = 0;
    if (io.DeleteFolder(folder)) return true;
    leftBehind.push_back(WithReason(line, errno));
    return false;
}

void CTuneDeckSave::Abandon()
{
    const int reason = errno;
    bool cleared = true;
    if (!building.empty())
        cleared = Clear(building, wxS("The unfinished new TuneDeck in '") + DisplayPath(building) +
                                      wxS("' could not be removed"));
    building.clear();
    Release();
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
        if (!IsLeftoverName(name) || !IsDirectory(path)) continue;
        uint64_t number = 0;
        const ESaveMarks marks = ReadSaveMarks(path, number);
        // An unfinished build is no copy, whatever it holds.
        if ((marks != ESaveMarks::Complete && marks != ESaveMarks::None) || !HoldsTuneDeck(path))
            continue;
        const bool marked = marks == ESaveMarks::Complete;
        copies.push_back({marked, number, marked ? fs::file_time_type::min() : LatestChange(path),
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
    uint64_t own = 0;
    if (ReadSaveMarks(tuneDeck, own) != ESaveMarks::Complete) return wxString();
    // The editor's whole builds come first, the highest number first.
    const std::vector<wxString> copies = FindTuneDeckCopies(setFolder);
    uint64_t newest = 0;
    if (copies.empty() || ReadSaveMarks(copies.front(), newest) != ESaveMarks::Complete ||
        newest <= own)
        return wxString();
    return copies.front();
}

namespace {

ISetFolderIO*& InstalledIO()
{
    static ISetFolderIO* io = nullptr;
    return io;
}

}  // namespace

ISetFolderIO& GetSetFolderIO()
{
    static CLocalSetFolderIO local;
    ISetFolderIO* io = InstalledIO();
    return io ? *io : local;
}

void SetSetFolderIOForTest(ISetFolderIO* io) { InstalledIO() = io; }
