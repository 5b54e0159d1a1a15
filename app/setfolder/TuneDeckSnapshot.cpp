#include "app/setfolder/TuneDeckSnapshot.h"

#include "app/setfolder/FolderMarks.h"
#include "platform/Descriptor.h"

#include <cerrno>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

namespace {

EEntryKind KindOf(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) return EEntryKind::Directory;
    if (S_ISREG(status.st_mode)) return EEntryKind::RegularFile;
    if (S_ISLNK(status.st_mode)) return EEntryKind::Link;
    return EEntryKind::Other;
}

// What a failed examination means: a member that went between its listing
// and its examination was changed, not unreadable.
ETuneDeckState NotRecorded(STuneDeckSnapshot& snapshot)
{
    const int reason = errno;
    snapshot = STuneDeckSnapshot();
    errno = reason;
    return reason == ENOENT || reason == ENOTDIR ? ETuneDeckState::Changing
                                                 : ETuneDeckState::Unknown;
}

}  // namespace

bool STuneDeckEntry::operator==(const STuneDeckEntry& other) const
{
    if (name != other.name || kind != other.kind) return false;
    if (kind == EEntryKind::Directory) return true;
    if (std::tie(size, modifiedSeconds, modifiedNanoseconds) !=
        std::tie(other.size, other.modifiedSeconds, other.modifiedNanoseconds))
        return false;
    // A change time or a digest recorded on one side only (the medium told
    // apart differently) is no difference of the TuneDeck.
    if (digestKept && other.digestKept && digest != other.digest) return false;
    return !changeTimeKept || !other.changeTimeKept ||
           std::tie(changedSeconds, changedNanoseconds) ==
               std::tie(other.changedSeconds, other.changedNanoseconds);
}

bool SameTuneDeckContent(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b)
{
    using EState = STuneDeckSnapshot::EState;
    if (a.state == EState::Unknown || b.state == EState::Unknown || a.state != b.state)
        return false;
    if (a.state == EState::None) return true;
    return a.entries == b.entries && a.marks == b.marks;
}

bool SameTuneDeck(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b)
{
    return SameTuneDeckContent(a, b) && a.spelling == b.spelling;
}

uint64_t ContentDigest(uint64_t digest, const unsigned char* bytes, size_t size)
{
    constexpr uint64_t kPrime = 1099511628211ull;
    for (size_t index = 0; index < size; ++index) digest = (digest ^ bytes[index]) * kPrime;
    return digest;
}

bool FileDigest(const wxString& path, uint64_t& digest)
{
    digest = kEmptyDigest;
    if (const int injected = InjectedExaminationFault(path)) {
        errno = injected;
        return false;
    }
    // Not through a link, and never waiting on a pipe.
    const CDescriptor file(
        ::open(ToNativeName(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) return false;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return false;
    // Another kind in the file's place: it changed since it was listed.
    if (!S_ISREG(status.st_mode)) {
        errno = ENOENT;
        return false;
    }
    std::vector<unsigned char> block(1 << 16);
    for (;;) {
        const ssize_t got = ::read(file.Get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        digest = ContentDigest(digest, block.data(), static_cast<size_t>(got));
    }
}

ETuneDeckState RecordTuneDeckState(const wxString& setFolder, STuneDeckSnapshot& snapshot)
{
    snapshot = STuneDeckSnapshot();
    wxString tuneDeck;
    errno = 0;
    if (!LookUpMember(WithoutTrailingSeparator(setFolder), kTuneDeckName, tuneDeck))
        return ETuneDeckState::Unknown;
    return RecordTuneDeckFolder(tuneDeck, snapshot);
}

ETuneDeckState RecordTuneDeckFolder(const wxString& tuneDeck, STuneDeckSnapshot& snapshot,
                                    EContentDigests digests)
{
    snapshot = STuneDeckSnapshot();
    errno = 0;
    // A link in the TuneDeck's place is recorded as the link it is.
    const EEntryKind kind = EntryKind(tuneDeck, false);
    if (kind == EEntryKind::Unknown) return ETuneDeckState::Unknown;
    if (kind != EEntryKind::Directory && kind != EEntryKind::Link) {
        snapshot = STuneDeckSnapshot::None();
        return ETuneDeckState::Recorded;
    }
    STuneDeckSnapshot recorded;
    recorded.state = STuneDeckSnapshot::EState::Present;
    recorded.spelling = ToNativeName(wxFileName(WithoutTrailingSeparator(tuneDeck)).GetFullName());
    // Where the medium makes change times up at each mount they tell
    // nothing across one.
    const bool changeTimes = MediumNumbers(tuneDeck) == EMediumNumbers::Kept;
    const bool digest = digests == EContentDigests::Always ||
                        (digests == EContentDigests::ByMedium && !changeTimes);
    std::vector<wxString> marks;
    errno = 0;
    const bool walked =
        VisitTree(tuneDeck, wxString(), [&](const wxString& relative, const struct stat& status) {
            STuneDeckEntry entry;
            entry.kind = KindOf(status);
            // The folder itself is its spelling.
            if (relative.empty() && entry.kind == EEntryKind::Directory) return;
            const wxString name = relative.Mid(1);
            entry.name = ToNativeName(name);
            if (entry.kind != EEntryKind::Directory) {
                entry.size = static_cast<uint64_t>(status.st_size);
                entry.modifiedSeconds = status.st_mtim.tv_sec;
                entry.modifiedNanoseconds = status.st_mtim.tv_nsec;
                entry.changeTimeKept = changeTimes;
                if (changeTimes) {
                    entry.changedSeconds = status.st_ctim.tv_sec;
                    entry.changedNanoseconds = status.st_ctim.tv_nsec;
                }
            }
            if (entry.kind == EEntryKind::RegularFile && name.find('/') == wxString::npos &&
                IsMarkName(name))
                marks.push_back(name);
            recorded.entries.push_back(std::move(entry));
        });
    if (!walked) return NotRecorded(snapshot);
    for (STuneDeckEntry& entry : recorded.entries) {
        if (!digest || entry.kind != EEntryKind::RegularFile) continue;
        errno = 0;
        if (!FileDigest(JoinPath(tuneDeck, FromNativeName(entry.name)), entry.digest))
            return NotRecorded(snapshot);
        entry.digestKept = true;
    }
    for (const wxString& name : marks) {
        std::string bytes;
        errno = 0;
        const EMarkFile read = ReadMarkBytes(JoinPath(tuneDeck, name), bytes);
        if (read == EMarkFile::Unknown) return NotRecorded(snapshot);
        if (read == EMarkFile::Absent) {
            errno = ENOENT;
            return NotRecorded(snapshot);
        }
        recorded.marks += ToNativeName(name) + '\0' + std::to_string(bytes.size()) + '\0' + bytes;
    }
    snapshot = std::move(recorded);
    return ETuneDeckState::Recorded;
}
