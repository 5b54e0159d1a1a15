/*
 * Does the work on the medium for SET folders (looking, listing, reading, copying, renaming,
 * flushing, locking, removing) and holds the path, name and message helpers around it.
 * CLocalSetFolderIO works largely relative to folder descriptors the caller holds, with names as
 * raw bytes, so a folder renamed meanwhile is still the one meant. Paths kept as wxString pass
 * through FromNativeName and ToNativeName, which bring the same bytes back. Where something new is
 * made, it is made without replacing and then checked to be what its name holds. Failures travel
 * as CIOResult or errno, so a reason is saved before cleanup can overwrite it.
 */
#include "app/setfolder/SetFolderIO.h"

#include "platform/AsciiCase.h"
#include "platform/ContentDigest.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/SingleTDListStorage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// Whether name is one entry's name in a folder (a change takes no other).
bool OneName(const std::string& name)
{
    // A slash or ".." would let the calls relative to a folder descriptor reach an entry outside
    // that folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A stray byte b of a name is carried as the character kStrayBase + b; only
// bytes from 0x80 can be stray.
constexpr wchar_t kStrayBase = 0xDC00;

// The character of the UTF-8 sequence at bytes[at] and its length; 0 when
// the sequence is cut, overlong, a surrogate or beyond U+10FFFF.
int DecodeSequence(const std::string& bytes, size_t at, wchar_t& out)
{
    const auto first = static_cast<unsigned char>(bytes[at]);
    const int length = first >= 0xC2 && first <= 0xDF   ? 2
                       : first >= 0xE0 && first <= 0xEF ? 3
                       : first >= 0xF0 && first <= 0xF4 ? 4
                                                        : 0;
    // A lead byte of 0 length covers stray continuation bytes and 0xC0 and 0xC1, which could only
    // begin overlong forms.
    if (length == 0 || bytes.size() - at < static_cast<size_t>(length)) return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    uint32_t code = first & (0xFFu >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // Surrogates must be refused for names to survive the round trip: ED B3 BF would decode to
    // 0xDCFF, which ToNativeName writes back as the single byte FF. On a refusal out stays
    // untouched, so the caller keeps the stray character it put there.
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
        return;
    }
    // The lead byte (0xC0, 0xE0 or 0xF0 with the top bits), then 6 bits each.
    const int extra = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    // With extra 2 the shift leaves 0xE0 as the lead's marker; 0x20AC gives E2, and the loop then
    // adds 82 and AC.
    out += static_cast<char>(((0xFFu << (7 - extra)) & 0xFFu) | (code >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k)
        out += static_cast<char>(0x80u | ((code >> (6 * k)) & 0x3Fu));
}

const wxString kSeparator = wxString(wxFileName::GetPathSeparator());

bool EndsWithSeparator(const wxString& path)
{
    return !path.empty() && path.Last() == wxFileName::GetPathSeparator();
}

// The names (no "." or "..") in the folder open at fd, which it closes, in
// name order: 0, else the reason.
int ListOwned(int fd, std::vector<std::string>& names)
{
    names.clear();
    // A failed open or dup is passed straight in, so its errno must still stand here; callers do
    // nothing between the two calls.
    if (fd < 0) return errno;
    DIR* const listing = ::fdopendir(fd);
    if (!listing) {
        const int reason = errno;
        ::close(fd);
        // Until fdopendir succeeds the descriptor is still ours to close; afterwards closedir
        // closes it with the listing.
        return reason;
    }
    ::rewinddir(listing);
    int reason = 0;
    for (;;) {
        errno = 0;  // readdir tells its end from a failure only by errno
        const dirent* entry = ::readdir(listing);
        if (!entry) {
            reason = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);
    // Sorted by bytes, so the result does not depend on the order the file system lists in. After
    // a failure part way the names read so far are left in names: go by the returned reason, not
    // by the list.
    std::sort(names.begin(), names.end());
    return reason;
}

// The same for a folder held open, through a copy of its descriptor (its
// position shared, so rewound); false with errno at the reason.
bool ListHeldFolder(int folder, std::vector<std::string>& names)
{
    // Zero is stored in errno on success, which is what the test below relies on.
    errno = ListOwned(::dup(folder), names);
    return errno == 0;
}

// The listener of the files one step writes: the IO's own (its steps), and
// what the step made for a save (each file once checked).
class CStepListener : public ISafeFileSaveListener {
public:
    CStepListener(ISafeFileSaveListener& io, IMadeListener* made) : own(io), also(made) {}
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
    {
        own.OnSafeSaveStep(step, folder, name);
    }
    // A file is told of twice, here when created and empty and again in OnSafeSaveWritten with
    // what was written, so that one left half written by a killed save can still be known as made.
    void OnSafeSaveBegun(int folder, const std::string& name, int descriptor) override
    {
        own.OnSafeSaveBegun(folder, name, descriptor);
        if (also) also->Begun(folder, name, descriptor);
    }
    void OnSafeSaveWritten(int folder, const std::string& name, int descriptor,
                           const SWrittenFile& written) override
    {
        own.OnSafeSaveWritten(folder, name, descriptor, written);
        if (also) also->Made(folder, name, descriptor, &written);
    }

private:
    ISafeFileSaveListener& own;
    IMadeListener* also;
};

}  // namespace

const wxChar* const kEntriesName = wxS("SONGDB.TDD");
const wxChar* const kListsName = wxS("LISTDB.TDL");

bool LocksUnsupported(int error)
{
    // These errors mean the file system has no locks, and WriteMarkIn then goes on without one. A
    // lock held by another (EWOULDBLOCK) is not among them and stays a failure.
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

EEntryKind KindFound(const CIOResult& stated, const struct stat& status)
{
    // status is read only when the call succeeded. The reason is put back into errno for callers
    // that get just the kind; ENOTDIR counts as missing because a path that runs through a file
    // names nothing.
    if (!stated.Ok()) {
        errno = stated.Error();
        return errno == ENOENT || errno == ENOTDIR ? EEntryKind::Missing : EEntryKind::Unknown;
    }
    if (S_ISDIR(status.st_mode)) return EEntryKind::Directory;
    if (S_ISREG(status.st_mode)) return EEntryKind::RegularFile;
    if (S_ISLNK(status.st_mode)) return EEntryKind::Link;
    return EEntryKind::Other;
}

EEntryKind EntryKind(ISetFolderIO& io, const wxString& path, bool follow)
{
    // The result can be dropped because a failure shows as Unknown, with its reason left in errno
    // by KindFound.
    EEntryKind kind = EEntryKind::Missing;
    (void)ExamineEntry(io, path, follow, kind);
    return kind;
}

wxString FromNativeName(const std::string& bytes)
{
    // Every byte string gets a text, valid UTF-8 or not, and ToNativeName gives the same bytes
    // back. The bytes 61 FF become 'a' and the character 0xDCFF, which turn into 61 FF again.
    std::wstring text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // ASCII as it is, else a sequence, else a stray byte.
        auto character = static_cast<wchar_t>(byte < 0x80 ? byte : kStrayBase + byte);
        // A refused sequence returns 0, raised to 1 here, so only its first byte is taken as stray
        // and decoding starts afresh at the next one; without that the loop would never advance.
        const int length = byte < 0x80 ? 1 : std::max(DecodeSequence(bytes, at, character), 1);
        text += character;
        at += static_cast<size_t>(length);
    }
    return wxString(text);
}

std::string ToNativeName(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wchar_t c = static_cast<wchar_t>((*it).GetValue());
        // Only 0xDC80 to 0xDCFF carry stray bytes. Other surrogates are encoded like ordinary
        // characters.
        if (c >= kStrayBase + 0x80 && c <= kStrayBase + 0xFF)
            bytes += static_cast<char>(c - kStrayBase);
        else
            EncodeCharacter(static_cast<uint32_t>(c), bytes);
    }
    return bytes;
}

// Built from the native bytes, not through a locale's conversion, so names that are not valid
// UTF-8 still reach the file they name.
fs::path ToPath(const wxString& text) { return fs::path(ToNativeName(text)); }

wxString DisplayPath(const wxString& path)
{
    // For reading only: stray bytes come out as U+FFFD, so the result may no longer name the entry
    // and must not be used to open it.
    wxString shown;
    for (wxString::const_iterator it = path.begin(); it != path.end(); ++it) {
        const auto c = static_cast<uint32_t>((*it).GetValue());
        shown += (c >= 0xD800 && c <= 0xDFFF) ? wxUniChar(0xFFFD) : *it;
    }
    return shown;
}

wxString SystemReason(int error)
{
    // An error of 0 means no reason is known; the empty text makes WithReason leave its message as
    // it is.
    return error == 0 ? wxString() : wxString::FromUTF8(std::strerror(error));
}

wxString WithReason(const wxString& text, int error)
{
    const wxString reason = SystemReason(error);
    return reason.empty() ? text : text + wxS(":\r\n") + reason;
}

void CSetWords::Add(const wxString& text)
{
    // Text is joined to a text part before it, so parts holds no empty text and breaks only around
    // a path or the sentence on the unchanged SET.
    if (text.empty()) return;
    if (!parts.empty() && parts.back().kind == EPart::Text)
        parts.back().text += text;
    else
        parts.push_back({text, EPart::Text});
}

CSetWords& CSetWords::operator+=(const CSetWords& more)
{
    for (const SPart& part : more.parts)
        part.kind == EPart::Text ? Add(part.text) : parts.push_back(part);
    return *this;
}

// Words are put together before it is known where the SET ends up, so paths are settled only here.
// With set "/m/A.SET" and now "/m/B.SET", a part "/m/A.SET/TuneDeck" is said as
// "/m/B.SET/TuneDeck". If either is empty the paths are said as they were recorded.
wxString CSetWords::Said(const wxString& set, const wxString& now, bool leftBehind) const
{
    const wxString from = WithoutTrailingSeparator(set);
    const wxString to = WithoutTrailingSeparator(now);
    const bool moved = !from.empty() && !to.empty() && from != to;
    wxString said;
    for (const SPart& part : parts) {
        switch (part.kind) {
        case EPart::Text: said += part.text; break;
        case EPart::SetUnchanged:
            said += leftBehind ? wxS("The TuneDeck of the SET on disk was not changed.")
                               : wxS("The SET on disk was not changed.");
            break;
        case EPart::Path:
            said += DisplayPath(moved ? MovedPath(part.text, from, to) : part.text);
            break;
        }
    }
    return said;
}

CSetWords WithReason(const CSetWords& words, int error)
{
    const wxString reason = SystemReason(error);
    return reason.empty() ? words : words + (wxS(":\r\n") + reason);
}

// Reads from the descriptor's current position to the end, without rewinding. Either result may be
// left out with null. A bytes result longer than limit tells the caller the file was too long,
// which is no failure here; a digest covers the whole file whatever the limit.
bool ReadOpenFile(int fd, size_t limit, std::string* bytes, uint64_t* digest)
{
    if (bytes) bytes->clear();
    if (digest) *digest = kEmptyDigest;
    // Not cleared: most files read are marks of a few bytes.
    unsigned char block[1 << 16];
    for (;;) {
        // Bytes alone stop one past the limit ("too long").
        size_t want = sizeof block;
        // With a limit of 192 and nothing read yet this asks for 193 bytes: the one byte too many
        // proves the file too long without reading the rest.
        if (bytes && !digest) want = std::min(want, limit - std::min(limit, bytes->size()) + 1);
        const ssize_t got = ::read(fd, block, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        const auto size = static_cast<size_t>(got);
        if (digest) *digest = ContentDigest(*digest, block, size);
        if (bytes && bytes->size() <= limit) {
            // With a digest wanted too, blocks go on arriving past the limit; only the part that
            // still fits into limit + 1 bytes is kept.
            const size_t room = limit + 1 - bytes->size();
            bytes->append(reinterpret_cast<const char*>(block), std::min(room, size));
            if (!digest && bytes->size() > limit) return true;
        }
    }
}

int NoSpaceError(int folder)
{
    struct statvfs volume {};
    // 0 also stands for "could not tell", so a caller must not take it as proof of free space.
    // f_bavail counts what unprivileged users may still use, not the blocks kept for root.
    if (folder < 0 || fstatvfs(folder, &volume) != 0) return 0;
    return volume.f_bavail == 0 ? ENOSPC : 0;
}

bool IsSetFolderName(const wxString& name)
{
    // At least one character must come before the extension: ".SET" alone is no SET folder.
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
    // Names equal but for case are ordered by their exact characters, "A.TDD" before "a.tdd", so
    // the order never depends on how the folder was listed.
    std::sort(banks.begin(), banks.end(), [](const wxString& a, const wxString& b) {
        const int folded = CompareAsciiNoCase(a.ToStdWstring(), b.ToStdWstring());
        return folded != 0 ? folded < 0 : a.compare(b) < 0;
    });
    return banks;
}

// The innermost SET wins: "/x/A.SET/B.SET/f.tdd" gives "/x/A.SET/B.SET/". Only folders are looked
// at, so "/x/A.SET" without a trailing separator counts as a file in "/x" and finds none. Empty
// when no folder on the way up is a SET.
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
    // Without this an empty folder would gain a separator and turn a relative name into one at the
    // root.
    if (folder.empty()) return name;
    return WithTrailingSeparator(folder) + name;
}

wxString WithoutTrailingSeparator(const wxString& path)
{
    // The last character is kept even when it is a separator, so the root stays "/" and does not
    // become empty.
    wxString result = path;
    while (result.length() > 1 && EndsWithSeparator(result)) result.RemoveLast();
    return result;
}

std::string LastPart(const wxString& path)
{
    // The separator has to go first: the filename of a path that ends in one is empty.
    return ToPath(WithoutTrailingSeparator(path)).filename().string();
}

wxString LastName(const wxString& path) { return FromNativeName(LastPart(path)); }

wxString WithTrailingSeparator(const wxString& path)
{
    return EndsWithSeparator(path) ? path : path + kSeparator;
}

bool IsAtOrBelow(const wxString& path, const wxString& folder)
{
    const wxString at = WithoutTrailingSeparator(folder);
    // Compared as text, with the separator included, so that "/m/A.SET2" is not taken to be below
    // "/m/A.SET". Links and dots are not resolved.
    return !at.empty() && (path == at || path.StartsWith(WithTrailingSeparator(at)));
}

wxString MovedPath(const wxString& path, const wxString& from, const wxString& to)
{
    // A path outside from is returned unchanged. "/a/X.SET/TuneDeck" moved from "/a/X.SET/" to
    // "/a/Y.SET/" loses its first 8 characters and becomes "/a/Y.SET/TuneDeck"; the rest keeps its
    // leading separator.
    if (!IsAtOrBelow(path, from)) return path;
    return WithoutTrailingSeparator(to) + path.Mid(WithoutTrailingSeparator(from).length());
}

CSetWords UnreadableSetMessage(const wxString& setFolder)
{
    // The folder goes in as a path part, not as text, so that Said can follow a SET that moves
    // before the message is shown.
    return wxS("Cannot read the SET folder '") + CSetWords::Path(WithTrailingSeparator(setFolder)) +
           wxS("'");
}

CSetWords SaveFailedMessage(const CSetWords& what, const CSetWords& reason)
{
    CSetWords text = what;
    if (!reason.empty()) text += wxS(":\r\n") + reason;
    // The sentence on the unchanged SET stays a part of its own because its wording depends on
    // leftBehind, known only when Said is called.
    return text + wxS("\r\n") + CSetWords::SetUnchanged() +
           wxS(" Please try again once the cause is removed, or save the book into another SET "
               "(Save As).");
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
    // A null entry is skipped and not counted as an empty List.
    return static_cast<size_t>(std::count_if(lists.begin(), lists.end(), [](const auto& list) {
        return list && list->GetCount() == 0;
    }));
}

CIOResult ExamineEntry(ISetFolderIO& io, const wxString& path, bool follow, EEntryKind& kind,
                       struct stat* found)
{
    // A missing entry is a success with the kind Missing; only a failure that leaves the kind
    // Unknown is returned as one. For an empty path nothing is looked up and found stays as the
    // caller set it.
    kind = EEntryKind::Missing;
    if (path.empty()) return CIOResult();
    struct stat own {};
    struct stat& status = found ? *found : own;
    const CIOResult stated = io.Stat(path, follow, status);
    kind = KindFound(stated, status);
    return kind == EEntryKind::Unknown ? stated : CIOResult();
}

// Two spellings name one folder when both lead, through links, to the same device and inode. A
// folder that is missing or cannot be examined equals another only by its spelling.
bool SameFolder(ISetFolderIO& io, const wxString& a, const wxString& b)
{
    // One spelling names one folder: nothing to look up.
    if (WithoutTrailingSeparator(a) == WithoutTrailingSeparator(b)) return true;
    struct stat first {};
    struct stat second {};
    EEntryKind kind = EEntryKind::Missing;
    if (!a.empty() && !b.empty() && ExamineEntry(io, a, true, kind, &first).Ok() &&
        kind != EEntryKind::Missing && ExamineEntry(io, b, true, kind, &second).Ok() &&
        kind != EEntryKind::Missing)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return WithoutTrailingSeparator(a) == WithoutTrailingSeparator(b);
}

wxString NameByCase(std::vector<wxString> names, const wxString& name)
{
    // Sorted first so that of several names differing in case the same one is chosen on every
    // call: "TUNEDECK" comes before "TuneDeck".
    std::sort(names.begin(), names.end());
    for (const wxString& candidate : names)
        if (SameNameIgnoringCase(candidate, name)) return candidate;
    return wxString();
}

wxString HeldFolderPath(int folder)
{
    if (folder < 0) return wxString();
    // The link follows the held folder, so after a rename it gives the name the folder has now,
    // not the one it was opened by.
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    std::vector<char> target(4096);
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    // readlink cuts without saying so: a target that fills the whole buffer may be incomplete and
    // counts as unknown.
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return wxString();
    const wxString path = FromNativeName(std::string(target.data(), static_cast<size_t>(length)));
    // The system names a folder that is gone so, or one outside this
    // process's root without its leading separator.
    if (path[0] != '/' || path.EndsWith(wxS(" (deleted)"))) return wxString();
    return path;
}

CSetWords UnreadableTuneDeckMessage(const wxString& tuneDeck)
{
    return wxS("Cannot read the TuneDeck folder '") +
           CSetWords::Path(WithTrailingSeparator(tuneDeck)) + wxS("'");
}

// With made the folder is opened again and checked by OpenFolderMade, so success means the
// descriptor holds an empty folder on the same medium as within. Without it only the making is
// reported.
CIOResult CLocalSetFolderIO::MakeFolder(int within, const std::string& name, CDescriptor* made)
{
    if (made) made->Reset();
    if (!OneName(name)) return CIOResult::Failure(EINVAL);
    if (::mkdirat(within, name.c_str(), 0777) != 0) return CIOResult::Failure(errno);
    if (!made) return CIOResult();
    OnFolderMade(within, name);
    return CIOResult::OfCall(OpenFolderMade(within, name, *made));
}

// Called after a folder is made and before it is opened again by name; nothing is done here.
void CLocalSetFolderIO::OnFolderMade(int, const std::string&) {}

int CLocalSetFolderIO::RenameAt(int fromFolder, const char* from, int toFolder, const char* to,
                                unsigned flags)
{
    return RenameInFolder(fromFolder, from, toFolder, to, flags);
}

// Tries a rename that refuses an existing target. Only where the file system does not know that
// flag is a folder moved by claiming the target name with an empty folder first; a file then fails
// with kSafeSaveUnsupportedError.
CIOResult CLocalSetFolderIO::Rename(int folder, const std::string& source,
                                    const std::string& target)
{
    if (!OneName(source) || !OneName(target)) return CIOResult::Failure(EINVAL);
    // Never the plain rename: it would replace another's entry put there.
    if (RenameAt(folder, source.c_str(), folder, target.c_str(), kRenameNoReplace) == 0)
        return CIOResult();
    if (!RenameFlagsUnsupported(errno)) return CIOResult::Failure(errno);
    // A rename replaces a folder only while it is empty, never a file: a
    // folder moved onto an empty one made for it costs no one a byte,
    // whatever happens to the name meanwhile. Nothing else is renamed so.
    struct stat status {};
    if (::fstatat(folder, source.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return CIOResult::Failure(errno);
    if (!S_ISDIR(status.st_mode)) return CIOResult::Failure(kSafeSaveUnsupportedError);
    // This takes the place of the missing flag: mkdirat fails with EEXIST if anything already has
    // the target name, so nobody's entry is touched.
    if (::mkdirat(folder, target.c_str(), S_IRWXU) != 0) return CIOResult::Failure(errno);
    OnFolderMade(folder, target);
    CDescriptor claimed;
    if (!OpenFolderMade(folder, target, claimed)) return CIOResult::Failure(errno);
    struct stat made {};
    // Should another program fill the claimed folder before this call, the rename fails with
    // ENOTEMPTY and its files stay.
    if (::fstat(claimed.Get(), &made) == 0 &&
        RenameAt(folder, source.c_str(), folder, target.c_str(), 0) == 0)
        return CIOResult();
    const int reason = errno;
    // The folder made for the name goes again while it is that folder.
    struct stat named {};
    // The name may have been taken over since, so device and inode are compared with the folder
    // claimed above, and AT_REMOVEDIR refuses one that is no longer empty.
    if (::fstatat(folder, target.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == made.st_dev && named.st_ino == made.st_ino)
        (void)::unlinkat(folder, target.c_str(), AT_REMOVEDIR);  // an empty one left is harmless
    errno = reason;
    return CIOResult::Failure(reason);
}

CIOResult CLocalSetFolderIO::Exchange(int within, const std::string& a, const std::string& b)
{
    if (!OneName(a) || !OneName(b)) return CIOResult::Failure(EINVAL);
    // Both names must exist, and they change places in one step, so neither is missing at any
    // moment. There is no fallback: where the file system cannot exchange, this fails and both
    // stay as they were.
    return CIOResult::OfCall(RenameAt(within, a.c_str(), within, b.c_str(), kRenameExchange) == 0);
}

CIOResult CLocalSetFolderIO::Copy(int fromFolder, const std::string& from, int toFolder,
                                  const std::string& to, IMadeListener* made)
{
    if (!OneName(from) || !OneName(to)) return CIOResult::Failure(EINVAL);
    return CIOResult::OfCall(CopyEntry(fromFolder, from, toFolder, to, made));
}

// Copies one entry, and a folder with all below it by calling itself. It stops at the first
// failure with errno set and removes nothing: what was already copied stays, known to the caller
// through made.
bool CLocalSetFolderIO::CopyEntry(int from, const std::string& name, int to,
                                  const std::string& toName, IMadeListener* made)
{
    struct stat status {};
    if (::fstatat(from, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(status.st_mode)) {
        // A link is copied as the link it is, never followed.
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlinkat(from, name.c_str(), target.data(), target.size());
        if (length < 0) return false;
        // A target that fills the buffer may have been cut; it is refused so that no link to a
        // shortened path is made.
        if (static_cast<size_t>(length) >= target.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        target[static_cast<size_t>(length)] = '\0';
        if (::symlinkat(target.data(), to, toName.c_str()) != 0) return false;
        // Told only once read back as the link made.
        std::vector<char> readBack(target.size());
        const ssize_t back = ::readlinkat(to, toName.c_str(), readBack.data(), readBack.size());
        if (made && back == length &&
            std::equal(readBack.begin(), readBack.begin() + back, target.begin()))
            made->Made(to, toName, -1, nullptr);
        return true;
    }
    if (S_ISREG(status.st_mode)) return CopyFile(from, name, to, toName, made);
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTSUP;  // a device, pipe or socket is no member of a SET
        return false;
    }
    // The entry may have changed since it was examined. With these flags a link put in its place
    // makes the open fail instead of leading the copy elsewhere.
    CDescriptor source(
        ::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.IsOpen()) return false;
    // Made with full owner rights whatever the source has, since a read-only folder could not be
    // filled. A source of mode 0555 is copied into one of at most 0700 and set to 0555 after its
    // last member.
    if (::mkdirat(to, toName.c_str(), S_IRWXU) != 0) return false;
    CDescriptor copy;
    if (!OpenFolderMade(to, toName, copy)) return false;
    // Told before its members, so a copy that breaks off has its folder on record as well as what
    // is in it.
    if (made) made->Made(to, toName, copy.Get(), nullptr);
    std::vector<std::string> names;
    if (!ListHeldFolder(source.Get(), names)) return false;
    for (const std::string& member : names)
        if (!CopyEntry(source.Get(), member, copy.Get(), member, made)) return false;
    return ::fchmod(copy.Get(), status.st_mode & 07777) == 0;
}

bool CLocalSetFolderIO::CopyFile(int from, const std::string& name, int to,
                                 const std::string& toName, IMadeListener* made)
{
    // Not through a link, not waiting for a writer: the regular file found.
    CDescriptor source(
        ::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!source.IsOpen()) return false;
    struct stat status {};
    // Examined again through the descriptor: the type CopyEntry saw belonged to the name, which
    // may lead to another entry by now.
    if (::fstat(source.Get(), &status) != 0) return false;
    if (!S_ISREG(status.st_mode)) {
        errno = ENOTSUP;
        return false;
    }
    CSafeFileSave save(to, toName);
    // Made under its name in the build, flushed with it before the swap;
    // what another program put under the name stays.
    save.SetSyncDeferred(true);
    save.SetPlace(ESafeSavePlace::InPlace);
    CStepListener listener(*this, made);
    save.SetListener(&listener);
    if (!save.Begin()) return false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(source.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!save.Write(buffer.data(), static_cast<size_t>(got))) return false;
    }
    // Set through the save's own descriptor before Commit, so the name is not looked up again for
    // it.
    if (::fchmod(save.GetDescriptor(), status.st_mode & 07777) != 0) return false;
    return save.Commit();
}

bool CLocalSetFolderIO::OpenFolderMade(int within, const std::string& name, CDescriptor& made)
{
    // Opened by its name again: another program may have put a folder of
    // its own there meanwhile. Only an empty folder on the medium of within
    // (no mount put there) is the one made; nothing is written into another.
    const CIOResult opened = OpenAt(within, name, O_DIRECTORY | O_NOFOLLOW, made);
    if (!opened.Ok()) {
        errno = opened.Error();
        return false;
    }
    struct stat folder {};
    struct stat holder {};
    std::vector<std::string> names;
    // The reason where every call worked but the folder found is not the one made; a failing call
    // puts its own errno in its place.
    int reason = kSafeSaveReplacedError;
    if (::fstat(made.Get(), &folder) != 0 || ::fstat(within, &holder) != 0 ||
        !ListHeldFolder(made.Get(), names))
        reason = errno;
    else if (S_ISDIR(folder.st_mode) && folder.st_dev == holder.st_dev && names.empty())
        return true;
    // The caller gets no descriptor to a folder that failed the check. errno is set after the
    // reset, as closing may change it.
    made.Reset();
    errno = reason;
    return false;
}

void CLocalSetFolderIO::OnSafeSaveStep(ESafeSaveStep, int, const std::string&) {}

void IMadeListener::Begun(int, const std::string&, int) {}

wxString WriteReason(int error)
{
    // Two results of a safe save get words of their own, as the system's text would not tell the
    // user what happened to the file.
    if (error == kSafeSaveReplacedError)
        return wxS("Another program replaced the file under its name while the save wrote it");
    if (error == kSafeSaveUnsupportedError)
        return wxS("The file system cannot put the file in place without the risk of replacing "
                   "another program's file under its name");
    return SystemReason(error);
}

bool FolderFlushUnsupported(int error)
{
    // For folders alone: FlushOpen treats the same errors as a failure when a file gives them,
    // since its bytes may then not be on the disk.
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

// The flushes made here go through this one call, so a derived IO that overrides it sees them; the
// flag tells a folder from a file and changes nothing here.
int CLocalSetFolderIO::Flush(int descriptor, bool) { return ::fsync(descriptor); }

bool CLocalSetFolderIO::FlushOpen(int fd, bool folder)
{
    const int flushed = Flush(fd, folder);
    const int reason = errno;
    // A file system that cannot flush folders leaves nothing more to do:
    // saving there goes on.
    if (flushed == 0 || (folder && FolderFlushUnsupported(reason))) return true;
    errno = reason;
    return false;
}

// With whole, members are flushed before the folder that names them, down through the subfolders.
// Without it names stays empty, the loop does nothing and only the folder's own entries are
// flushed. The first failure ends the walk with its errno.
bool CLocalSetFolderIO::SyncHeld(int folder, bool whole)
{
    std::vector<std::string> names;
    if (whole && !ListHeldFolder(folder, names)) return false;
    for (const std::string& name : names) {
        // Files and folders only: a link is an entry of its folder, and a
        // pipe would wait for a writer.
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
        const bool isFolder = S_ISDIR(status.st_mode);
        if (!isFolder && !S_ISREG(status.st_mode)) continue;
        const CDescriptor entry(::openat(folder, name.c_str(),
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                                             (isFolder ? O_DIRECTORY : 0)));
        if (!entry.IsOpen() ||
            !(isFolder ? SyncHeld(entry.Get(), true) : FlushOpen(entry.Get(), false)))
            return false;
    }
    return FlushOpen(folder, true);
}

CIOResult CLocalSetFolderIO::Sync(int held, bool whole)
{
    return CIOResult::OfCall(SyncHeld(held, whole));
}

// Creates a mark that must not exist yet; O_EXCL makes an existing entry, even a dangling link,
// fail with EEXIST. With held the mark comes back open and locked but not yet flushed; without it
// the text is flushed before success is reported.
CIOResult CLocalSetFolderIO::WriteMarkIn(int folder, const std::string& name,
                                         const std::string& text, CDescriptor* held)
{
    if (held) held->Reset();
    if (folder < 0 || !OneName(name)) return CIOResult::Failure(EINVAL);
    CDescriptor mark(
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!mark.IsOpen()) return CIOResult::Failure(errno);
    const int fd = mark.Get();
    // From here on a failure leaves the file behind, perhaps with its text cut short, which is the
    // state IsMarkBeginning is there to recognise.
    OnSafeSaveStep(ESafeSaveStep::Created, folder, name);
    // Locked before it says anything, so a mark that can be read is locked
    // while its save runs; without locks (the mark says so, BuildRunning)
    // saving goes on.
    if (held) {
        const CIOResult locked = Lock(fd, LOCK_EX | LOCK_NB);
        if (!locked.Ok() && !LocksUnsupported(locked.Error())) return locked;
    }
    if (!WriteAll(fd, text.data(), text.size())) return CIOResult::Failure(errno);
    if (!held && Flush(fd, false) != 0) return CIOResult::Failure(errno);
    // Written in place: the name must still hold it (not another's link).
    if (!EntryHoldsFile(folder, name, fd)) return CIOResult::Failure(errno);
    // The lock lives as long as this descriptor, so the caller must keep it open while the save
    // runs. On the failures above it closes with mark and the lock goes.
    if (held) *held = std::move(mark);
    return CIOResult();
}

CIOResult CLocalSetFolderIO::AppendToMark(int file, const std::string& text)
{
    // Writes at the descriptor's own position, so a mark kept open since it was written grows at
    // its end. Nothing is flushed here.
    return CIOResult::OfCall(WriteAll(file, text.data(), text.size()));
}

// The new text is written beside the old record and takes its name only when complete, so a kill
// leaves either the old record or the new one; where renames cannot refuse to replace,
// RewriteRecord writes in place. Success also needs the folder's entries flushed, unless the file
// system cannot flush folders.
CIOResult CLocalSetFolderIO::WriteRecord(int folder, const std::string& name,
                                         const std::string& text)
{
    if (!OneName(name)) return CIOResult::Failure(EINVAL);
    // Only a record of the same kind is replaced: its first line is text's
    // (or, cut short by a kill, as far as it goes; an empty file too).
    const std::string head = text.substr(0, text.find('\n') + 1);
    // Text without a newline gives an empty head, and then nothing counts as a record to be
    // replaced.
    const auto isRecord = [&head](int old) {
        std::string bytes;
        if (head.empty() || !ReadOpenFile(old, head.size(), &bytes, nullptr)) return false;
        // Only the shared length is compared. Against the 16 bytes of "TDEdit tunedeck" and its
        // newline, an old file cut to "TDEdit tu" matches over 9 bytes and may go, while "TDEdit
        // aside" differs at its eighth byte and stays.
        const size_t common = std::min(bytes.size(), head.size());
        return bytes.compare(0, common, head, 0, common) == 0;
    };
    CSafeFileSave save(folder, name);
    save.SetListener(this);
    save.SetRenameCall(
        [this](int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
            return RenameAt(fromFolder, from, toFolder, to, flags);
        });
    save.SetReplaceCheck(isRecord);
    // Flushed here through Flush (as every flush of a save) before Commit
    // names it; the folder's entries once named.
    save.SetSyncDeferred(true);
    if (!save.Begin()) return CIOResult::Failure(save.GetPlatformError());
    // The bytes must be on the disk before Commit gives them the record's name, or a power cut
    // could leave the name on an empty file with the old record gone.
    if (!save.Write(text.data(), text.size()) || Flush(save.GetDescriptor(), false) != 0)
        return CIOResult::Failure(errno);
    if (!save.Commit()) {
        // Any other failure, such as a file that is no record under the name, must not reach the
        // fallback and is returned as it is.
        if (save.GetPlatformError() != kSafeSaveUnsupportedError)
            return CIOResult::Failure(save.GetPlatformError());
        // Where nothing renames without replacing: in place instead.
        if (!RewriteRecord(folder, name, text, isRecord)) return CIOResult::Failure(errno);
    }
    return CIOResult::OfCall(Flush(folder, true) == 0 || FolderFlushUnsupported(errno));
}

bool CLocalSetFolderIO::RewriteRecord(int folder, const std::string& name, const std::string& text,
                                      const std::function<bool(int)>& isRecord)
{
    // Created, or rewritten through the descriptor checked to hold a record
    // (a regular file whose bytes begin as one); another's file stays.
    bool created = true;
    CDescriptor file(
        ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.IsOpen()) {
        if (errno != EEXIST) return false;
        created = false;
        // Opened without O_CREAT this time, and without waiting should the entry be a pipe; type
        // and first bytes are checked through this descriptor, the same one that is written to
        // below.
        file.Reset(::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            !isRecord(file.Get())) {
            errno = EEXIST;  // a link, or another program's entry
            return false;
        }
    }
    OnSafeSaveStep(ESafeSaveStep::Created, folder, name);
    // isRecord moved the position, hence the seek. The cut comes after the write and drops what a
    // longer old record leaves: 200 bytes written over 300 end as 200. The name is checked last,
    // as another program may have replaced the file meanwhile.
    const bool written = ::lseek(file.Get(), 0, SEEK_SET) == 0 &&
                         WriteAll(file.Get(), text.data(), text.size()) &&
                         ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 &&
                         Flush(file.Get(), false) == 0 && EntryHoldsFile(folder, name, file.Get());
    // A record that was there before is not removed after a failed write; only a file created here
    // is cleaned up below.
    if (written || !created) return written;
    // A record this write created and could not finish goes again.
    const int reason = errno;
    if (EntryHoldsFile(folder, name, file.Get()))
        (void)::unlinkat(folder, name.c_str(), 0);  // a cut record reads as none
    errno = reason;
    return false;
}

// Tells whether the entry under name is still the one recorded, by the strongest evidence the
// record kept: the inode and change time, else the digest of its bytes. kNotRecordedError means it
// is another or changed entry; other errors mean that it could not be examined.
CIOResult ProvesRecorded(ISetFolderIO& io, int folder, const std::string& name,
                         const STuneDeckEntry& recorded)
{
    struct stat now {};
    const CIOResult stated = io.StatAt(folder, name, now);
    if (!stated.Ok()) return stated;
    const CIOResult other = CIOResult::Failure(kNotRecordedError);
    const EEntryKind kind = KindFound(stated, now);
    // A file recorded as begun has grown since: only its inode tells it.
    if (recorded.begun)
        return kind == EEntryKind::RegularFile && recorded.changeTimeKept &&
                       now.st_ino == recorded.inode
                   ? CIOResult()
                   : other;
    // A folder is never proven here, whatever was recorded; RemoveHeldFolder tells it by its
    // descriptor instead.
    if (kind != recorded.kind || recorded.kind == EEntryKind::Directory ||
        static_cast<uint64_t>(now.st_size) != recorded.size ||
        now.st_mtim.tv_sec != recorded.modifiedSeconds ||
        now.st_mtim.tv_nsec != recorded.modifiedNanoseconds)
        return other;
    // The change time cannot be set by a program the way the modification time can, so together
    // with the inode it settles the matter without reading the file.
    if (recorded.changeTimeKept)
        return now.st_ino == recorded.inode && now.st_ctim.tv_sec == recorded.changedSeconds &&
                       now.st_ctim.tv_nsec == recorded.changedNanoseconds
                   ? CIOResult()
                   : other;
    // With neither change time nor digest, size and modification time are enough for a link but
    // not for a regular file, whose bytes may have been changed and its time put back.
    if (!recorded.digestKept) return recorded.kind != EEntryKind::RegularFile ? CIOResult() : other;
    CDescriptor file;
    const CIOResult open = io.OpenAt(folder, name, O_NOFOLLOW | O_NONBLOCK, file);
    // ELOOP means a link has taken the name and ENOENT that it is gone: both say "not the one
    // recorded", not "could not be read".
    if (!open.Ok()) return open.Error() == ELOOP || open.Error() == ENOENT ? other : open;
    struct stat opened {};
    uint64_t digest = 0;
    const CIOResult examined = io.StatAt(file.Get(), std::string(), opened);
    if (!examined.Ok()) return examined;
    if (!ReadOpenFile(file.Get(), SIZE_MAX, nullptr, &digest)) return CIOResult::Failure(errno);
    // Device and inode tie the bytes just read to the entry examined by name at the start; a file
    // swapped in between does not count.
    if (opened.st_ino != now.st_ino || opened.st_dev != now.st_dev || digest != recorded.digest)
        return other;
    return CIOResult();
}

CIOResult CLocalSetFolderIO::RemoveRecordedFile(int folder, const std::string& name,
                                                const STuneDeckEntry& recorded)
{
    // The proof comes directly before the removal and its error is passed on, so the caller can
    // tell an entry to keep (kNotRecordedError) from one that could not be examined.
    const CIOResult proven = ProvesRecorded(*this, folder, name, recorded);
    if (!proven.Ok()) return proven;
    return CIOResult::OfCall(::unlinkat(folder, name.c_str(), 0) == 0);
}

CIOResult CLocalSetFolderIO::RemoveHeldFolder(int parent, const std::string& name, int held)
{
    // The name must still lead to the folder held open, and AT_REMOVEDIR takes only an empty one,
    // so the caller has to empty it first.
    if (!EntryHoldsFile(parent, name, held)) return CIOResult::Failure(errno);
    return CIOResult::OfCall(::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0);
}

CIOResult CLocalSetFolderIO::SetOwnerWrite(int folder, bool allow)
{
    struct stat status {};
    if (::fstat(folder, &status) != 0) return CIOResult::Failure(errno);
    if (!S_ISDIR(status.st_mode)) return CIOResult::Failure(ENOTDIR);
    // Only the owner's write bit changes: 0555 becomes 0755 when allowed and 0555 again when taken
    // back.
    const mode_t mode = status.st_mode & 07777;
    return CIOResult::OfCall(::fchmod(folder, allow ? mode | S_IWUSR : mode & ~S_IWUSR) == 0);
}

TIOResultOf<int> CLocalSetFolderIO::WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter,
                                                IMadeListener* made)
{
    // Into the build under their names (never over another's file), forced
    // to the disk together once all are written, before the swap.
    exporter.SetSyncDeferred(true);
    exporter.SetPlace(ESafeSavePlace::InPlace);
    CStepListener listener(*this, made);
    exporter.SetSaveListener(&listener);
    const int written = exporter.Write();
    // The listener lives on this function's stack while the exporter outlives it, so it has to be
    // taken out before returning.
    exporter.SetSaveListener(nullptr);
    // A failed flush turns the count into -1, so files that may not be on the disk are not
    // reported as written.
    const int synced = exporter.SyncWritten() ? written : -1;
    const int reason = exporter.GetWriteError();
    return {synced, reason != 0 ? CIOResult::Failure(reason) : CIOResult()};
}

CIOResult CLocalSetFolderIO::Stat(const wxString& path, bool follow, struct stat& status)
{
    const std::string native = ToNativeName(path);
    return CIOResult::OfCall(
        (follow ? ::stat(native.c_str(), &status) : ::lstat(native.c_str(), &status)) == 0);
}

CIOResult CLocalSetFolderIO::StatAt(int folder, const std::string& name, struct stat& status)
{
    // An empty name asks about the descriptor itself, which ProvesRecorded uses for a file it has
    // opened; a link under a name is examined as the link.
    if (name.empty()) return CIOResult::OfCall(::fstat(folder, &status) == 0);
    return CIOResult::OfCall(::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0);
}

CIOResult CLocalSetFolderIO::StatIdentity(int fd, unsigned mask, struct statx& status)
{
    return CIOResult::OfCall(::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, mask, &status) ==
                             0);
}

CIOResult CLocalSetFolderIO::StatMedium(int fd, const wxString&, struct statfs& medium)
{
    return CIOResult::OfCall(::fstatfs(fd, &medium) == 0);
}

CIOResult CLocalSetFolderIO::StatGeneration(int fd, uint32_t& generation)
{
    // Declared a long, answered as an int by ext2/3/4 and btrfs.
    long value = 0;
    // value starts at 0 because an answer of four bytes leaves the rest of a wider long as it was;
    // the mask below then keeps the low 32 bits.
    if (::ioctl(fd, FS_IOC_GETVERSION, &value) != 0) return CIOResult::Failure(errno);
    generation = static_cast<uint32_t>(static_cast<unsigned long>(value) & 0xFFFFFFFFu);
    return CIOResult();
}

CIOResult CLocalSetFolderIO::ResolvePath(const wxString& path, wxString& resolved)
{
    resolved.clear();
    const wxString text = WithoutTrailingSeparator(path);
    if (text.empty()) return CIOResult::Failure(ENOENT);
    std::error_code error;
    // The end of the path need not exist, so a SET about to be made resolves too: with "/a/l" a
    // link to "/b", "/a/l/New.SET" gives "/b/New.SET". On a failure resolved is left empty.
    const fs::path canonical = fs::weakly_canonical(ToPath(text), error);
    if (error) return CIOResult::Failure(error.value());
    if (canonical.empty()) return CIOResult::Failure(ENOENT);
    resolved = WithoutTrailingSeparator(FromNativeName(canonical.native()));
    return CIOResult();
}

CIOResult CLocalSetFolderIO::ListAt(int folder, const wxString&, std::vector<std::string>& names)
{
    // A descriptor of its own (also for an O_PATH one): the listing moves
    // its position, and closes it.
    const int reason = ListOwned(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), names);
    return reason == 0 ? CIOResult() : CIOResult::Failure(reason);
}

CIOResult CLocalSetFolderIO::Open(const wxString& path, int flags, CDescriptor& opened)
{
    // Close-on-exec is added whatever flags holds, so a program started meanwhile does not inherit
    // the descriptor and keep the medium busy. After a failure opened holds none.
    opened.Reset(::open(ToNativeName(path).c_str(), O_RDONLY | O_CLOEXEC | flags));
    return CIOResult::OfCall(opened.IsOpen());
}

CIOResult CLocalSetFolderIO::OpenAt(int folder, const std::string& name, int flags,
                                    CDescriptor& opened)
{
    opened.Reset(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | flags));
    return CIOResult::OfCall(opened.IsOpen());
}

CIOResult CLocalSetFolderIO::Lock(int fd, int operation)
{
    // Without LOCK_NB this waits for the holder; with it a lock held elsewhere fails at once.
    return CIOResult::OfCall(::flock(fd, operation) == 0);
}
