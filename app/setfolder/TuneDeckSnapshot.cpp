/*
 * Records what a TuneDeck folder holds as a snapshot and tells whether two such snapshots are the
 * same, so that a save can notice what changed since the user agreed to replace it.
 * RecordSetTuneDeck holds the SET folder and RecordTuneDeckState finds the TuneDeck's name in it;
 * both end in RecordTuneDeckFolder, which walks the tree, adds digests where the medium needs them
 * and reads the mark files. The comparisons and the fingerprint then work on the snapshot alone,
 * without the disk. Entries are compared and digested in order, so a snapshot made from another
 * source must first be put in the walk's order by SortAsRecorded. An Unknown snapshot equals
 * nothing, itself included, so a failed look can't pass for agreement.
 */
#include "app/setfolder/TuneDeckSnapshot.h"

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/FolderMembers.h"
#include "platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/arrstr.h>

namespace {

// A member that went between its listing and examination changed.
TIOResultOf<ETuneDeckState> NotRecorded(STuneDeckSnapshot& snapshot, int reason)
{
    // The snapshot is emptied, so a caller that overlooks the state still holds one that matches
    // nothing.
    snapshot = STuneDeckSnapshot();
    return {reason == ENOENT || reason == ENOTDIR ? ETuneDeckState::Changing
                                                  : ETuneDeckState::Unknown,
            CIOResult::Failure(reason)};
}

}  // namespace

// Comparing whole strings would give another order: '.' sorts before '/', so "A.TXT" would come
// between "A" and "A/B" and part a folder from its members.
void SortAsRecorded(std::vector<STuneDeckEntry>& entries)
{
    // Part by part: "A/B" right after "A", before "A.TXT", as a walk meets.
    std::stable_sort(
        entries.begin(), entries.end(), [](const STuneDeckEntry& a, const STuneDeckEntry& b) {
            size_t left = 0;
            size_t right = 0;
            for (;;) {
                // On the last part find gives npos, which min turns into the name's size; that
                // value then marks the end of the name below.
                const size_t leftEnd = std::min(a.name.find('/', left), a.name.size());
                const size_t rightEnd = std::min(b.name.find('/', right), b.name.size());
                const int order =
                    a.name.compare(left, leftEnd - left, b.name, right, rightEnd - right);
                if (order != 0) return order < 0;
                // All parts so far were equal. The name that ends first is the parent and goes
                // first; when both end here the names are equal and the answer must be false, as a
                // sort's ordering requires.
                if (leftEnd == a.name.size() || rightEnd == b.name.size())
                    return leftEnd == a.name.size() && rightEnd != b.name.size();
                left = leftEnd + 1;
                right = rightEnd + 1;
            }
        });
}

// Entries are compared pairwise in order, and marks by their bytes. The spelling of the folder's
// name is left out; SameTuneDeck adds it.
bool SameTuneDeckContent(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b)
{
    using EState = STuneDeckSnapshot::EState;
    if (a.state == EState::Unknown || b.state == EState::Unknown || a.state != b.state)
        return false;
    if (a.state == EState::None) return true;
    return a.entries == b.entries && a.marks == b.marks;
}

// With replaced given, a difference in a member it doesn't choose is no difference: if it chooses
// only "A.TXT", a changed "B.TXT" still gives true. State, spelling and marks must agree either
// way.
bool SameTuneDeck(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b, const TReplaced& replaced)
{
    if (!replaced) return SameTuneDeckContent(a, b) && a.spelling == b.spelling;
    return a.state != STuneDeckSnapshot::EState::Unknown && a.state == b.state &&
           a.spelling == b.spelling && a.marks == b.marks &&
           ReplacedChanges(a, b, replaced).empty();
}

// The set is captured by copy, so the returned function may outlive the caller's set.
TReplaced Replacing(const std::set<wxString>& read)
{
    return [read](const std::string& name, EEntryKind) {
        return read.count(FromNativeName(name)) != 0;
    };
}

// Chooses by place as well as by name: at the top the entries folder's name or the lists file, and
// bank files directly in the entries folder. A bank file one folder deeper has a "/" left in below
// and is refused. Folders themselves are not chosen, but a file or link standing under the entries
// folder's name is.
bool IsTuneDeckData(const std::string& name, EEntryKind kind)
{
    const wxString top = FromNativeName(name).BeforeFirst('/');
    const wxString below = FromNativeName(name).AfterFirst('/');
    const bool entries = SameNameIgnoringCase(top, kEntriesName);
    return kind != EEntryKind::Directory &&
           (below.empty() ? entries || SameNameIgnoringCase(top, kListsName)
                          : entries && !below.Contains(wxS("/")) && IsBankFileName(below));
}

std::vector<std::string> ReplacedChanges(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b,
                                         const TReplaced& replaced)
{
    // Looked up both ways, so that members added, removed and altered are all found. A file grown
    // from 10 to 12 bytes has no equal entry on either side and is met twice; the set keeps its
    // name once.
    std::set<std::string> changed;
    for (const auto& [one, other] : {std::tie(a, b), std::tie(b, a)})
        for (const STuneDeckEntry& entry : one.entries)
            if ((!replaced || replaced(entry.name, entry.kind)) &&
                std::find(other.entries.begin(), other.entries.end(), entry) == other.entries.end())
                changed.insert(entry.name);
    return {changed.begin(), changed.end()};
}

STuneDeckEntry EntryOf(const std::string& name, const struct stat& status, bool changeTimes)
{
    STuneDeckEntry entry;
    entry.name = name;
    entry.kind = KindFound(CIOResult(), status);
    // A folder goes by name and kind alone: its own times and size move as members come and go,
    // and those members have entries of their own.
    if (entry.kind == EEntryKind::Directory) return entry;
    entry.size = static_cast<uint64_t>(status.st_size);
    entry.modifiedSeconds = status.st_mtim.tv_sec;
    entry.modifiedNanoseconds = status.st_mtim.tv_nsec;
    entry.changeTimeKept = changeTimes;
    // Where the medium doesn't keep these numbers they stay unset, as comparing them would report
    // changes that never happened.
    if (changeTimes) {
        entry.changedSeconds = status.st_ctim.tv_sec;
        entry.changedNanoseconds = status.st_ctim.tv_nsec;
        entry.inode = static_cast<uint64_t>(status.st_ino);
    }
    return entry;
}

// Goes down part by part from the held folder, so that the file is sought in that folder even if
// its path now leads elsewhere. For "A/B.TXT" it steps into "A" once and opens "B.TXT" there.
// After a failure, digest is that of no bytes and must not be used.
CIOResult FileDigest(ISetFolderIO& io, const CHeldFolder& folder, const wxString& relative,
                     uint64_t& digest)
{
    digest = kEmptyDigest;
    if (!folder.IsHeld()) return folder.Holding();
    // The '\0' turns off wxSplit's escape character; with the default one a backslash in a file's
    // name would be taken as an escape.
    const wxArrayString parts = wxSplit(relative, '/', '\0');
    CHeldFolder way = CHeldFolder::Borrow(folder.Fd(), folder.Path());
    for (size_t k = 0; k + 1 < parts.size(); ++k) way = way.Below(io, parts[k]);
    CDescriptor file;  // never waiting on a pipe
    const CIOResult opened =
        way.OpenFile(io, parts.empty() ? relative : parts.back(), O_NONBLOCK, file);
    if (!opened.Ok()) return opened;
    struct stat status {};
    const CIOResult stated = io.StatAt(file.Get(), std::string(), status);
    if (!stated.Ok()) return stated;
    // RecordTuneDeckFolder asks only for what its walk saw as a regular file, so another kind here
    // means it was exchanged since. ENOENT makes NotRecorded answer Changing instead of Unknown.
    if (!S_ISREG(status.st_mode)) return CIOResult::Failure(ENOENT);
    return CIOResult::OfCall(ReadOpenFile(file.Get(), SIZE_MAX, nullptr, &digest));
}

// Both the reading of a mark and IsEditorMarkFile take their limit from here, so the two agree on
// which file is too large to be a mark.
size_t MarkFileLimit(const wxString& name)
{
    return SameNameIgnoringCase(name, kWrittenMarkName) ||
                   SameNameIgnoringCase(name, kRemovalMarkName)
               ? kMaxRemovalMarkSize
               : kMaxMarkSize;
}

// The name only selects the format; the bytes decide. A user's own file that happens to bear a
// mark's name is thus not taken for a mark, and stays in the fingerprint as a member.
bool IsEditorMarkFile(const wxString& name, const std::string& bytes)
{
    if (bytes.size() > MarkFileLimit(name)) return false;
    bool whole = false;
    if (SameNameIgnoringCase(name, kBuildMarkName) || SameNameIgnoringCase(name, kDoneMarkName)) {
        SSaveMark mark;
        whole = ParseSaveMark(bytes, mark);
    } else if (SameNameIgnoringCase(name, kWrittenMarkName)) {
        SWrittenRecord record;
        whole = ParseWrittenRecord(bytes, record);
    } else if (SameNameIgnoringCase(name, kRemovalMarkName)) {
        SRemovalMark removal;
        whole = ParseRemovalMark(bytes, removal);
    } else if (SameNameIgnoringCase(name, kKeptMarkName)) {
        SFolderIdentity beside;
        whole = ParseKeptMark(bytes, beside);
    } else if (SameNameIgnoringCase(name, kOfferedMarkName)) {
        whole = ParseOfferedMark(bytes);
    } else {
        return false;
    }
    // A mark whose writing was cut short doesn't parse but still counts: it begins as one and
    // lacks the final newline. A file that ends in a newline and doesn't parse is refused. The
    // empty test must come before back(), which an empty string doesn't allow.
    return whole || (BeginsAsAMark(bytes) && (bytes.empty() || bytes.back() != '\n'));
}

// Fills markFiles for a snapshot whose entries are already there. Name and kind are tested before
// the file is opened, so ordinary members are not read. A mark that can't be read is not noted,
// and so counts as a member in the fingerprint.
void NoteMarkFiles(ISetFolderIO& io, int folder, STuneDeckSnapshot& snapshot)
{
    const CHeldFolder held = CHeldFolder::Borrow(folder, wxString());
    for (const STuneDeckEntry& entry : snapshot.entries) {
        const wxString name = FromNativeName(entry.name);
        std::string bytes;
        if (entry.kind == EEntryKind::RegularFile && entry.name.find('/') == std::string::npos &&
            IsMarkName(name) &&
            ReadMarkBytes(io, held, name, bytes, MarkFileLimit(name)).value == EMarkFile::Present &&
            IsEditorMarkFile(name, bytes))
            snapshot.markFiles.insert(entry.name);
    }
}

// Gives "none" without a TuneDeck and an empty text for an Unknown snapshot, which callers must
// not treat as a match. The folder's spelling doesn't enter it.
std::string SnapshotFingerprint(const STuneDeckSnapshot& snapshot)
{
    using EState = STuneDeckSnapshot::EState;
    if (snapshot.state == EState::None) return "none";
    if (snapshot.state != EState::Present) return std::string();
    uint64_t digest = kEmptyDigest;
    // Each part closed by a byte no text holds: no two records run together.
    const auto part = [&](const std::string& bytes) {
        digest = ContentDigest(digest, bytes);
        const unsigned char end = 0xFF;
        digest = ContentDigest(digest, &end, 1);
    };
    for (const STuneDeckEntry& entry : snapshot.entries) {
        // Skipping the marks keeps the fingerprint the same before and after a save takes them out
        // of the TuneDeck.
        if (entry.name.find('/') == std::string::npos && snapshot.markFiles.count(entry.name) != 0)
            continue;
        part(entry.name);
        if (entry.kind == EEntryKind::Directory) {
            part("d");
            continue;
        }
        // A file of 12 bytes modified at second 100 and 5 nanoseconds gives "f 12 100.5". The
        // nanoseconds are not padded; this is a key to compare, not a decimal number.
        part(std::string(entry.kind == EEntryKind::RegularFile ? "f"
                         : entry.kind == EEntryKind::Link      ? "l"
                                                               : "o") +
             ' ' + std::to_string(entry.size) + ' ' + std::to_string(entry.modifiedSeconds) + '.' +
             std::to_string(entry.modifiedNanoseconds));
        if (entry.changeTimeKept)
            part("c " + std::to_string(entry.changedSeconds) + '.' +
                 std::to_string(entry.changedNanoseconds) + ' ' + std::to_string(entry.inode));
        if (entry.digestKept) part("x " + std::to_string(entry.digest));
    }
    // Zeros in front keep the length fixed: a digest of 0x1f becomes fourteen zeros and "1f".
    char text[kFingerprintDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// A name under which nothing lies is recorded as no TuneDeck and gives "none"; an empty text means
// that the look failed or the folder was changing.
std::string TuneDeckFingerprint(ISetFolderIO& io, const CHeldFolder& in, const wxString& name)
{
    STuneDeckSnapshot snapshot;
    if (RecordTuneDeckFolder(io, in, name, snapshot, EContentDigests::ByMedium).value !=
        ETuneDeckState::Recorded)
        return std::string();
    return SnapshotFingerprint(snapshot);
}

TIOResultOf<ETuneDeckState> RecordTuneDeckState(ISetFolderIO& io, const CHeldFolder& set,
                                                STuneDeckSnapshot& snapshot)
{
    snapshot = STuneDeckSnapshot();
    wxString tuneDeck;
    // The name as found is passed on, so the snapshot's spelling is that of the disk and not of
    // kTuneDeckName.
    const CIOResult looked = set.Find(io, kTuneDeckName, tuneDeck);
    if (!looked.Ok()) return {ETuneDeckState::Unknown, looked};
    if (tuneDeck.empty()) {
        snapshot = STuneDeckSnapshot::None();
        return {ETuneDeckState::Recorded};
    }
    return RecordTuneDeckFolder(io, set, tuneDeck, snapshot, EContentDigests::ByMedium);
}

// With looked given and its parent held, the SET is opened in that parent, not by its whole path.
// A missing SET is a successful answer, None, and leaves set without a folder; other failures give
// Unknown with their reason.
TIOResultOf<ETuneDeckState> RecordSetTuneDeck(ISetFolderIO& io, const wxString& path,
                                              CHeldFolder& set, STuneDeckSnapshot& snapshot,
                                              const CHeldFolder* looked)
{
    const CHeldFolder in = looked ? looked->Parent() : CHeldFolder();
    const CIOResult held =
        in.IsHeld() ? in.Open(io, LastName(path), set, true) : set.HoldOrParent(io, path);
    if (held.Ok()) return RecordTuneDeckState(io, set, snapshot);
    // ENOTDIR alone doesn't prove the SET missing, as something that is no folder may lie under
    // its name; hence the second look at the path.
    const bool missing = held.Error() == ENOENT || (!in.IsHeld() && held.Error() == ENOTDIR &&
                                                    EntryKind(io, path) == EEntryKind::Missing);
    snapshot = missing ? STuneDeckSnapshot::None() : STuneDeckSnapshot();
    if (missing) return {ETuneDeckState::Recorded};
    return {ETuneDeckState::Unknown, held};
}

// Without a held SET, the recording's answer tells why: Unknown means it could not be looked at,
// otherwise there is no SET folder and so no TuneDeck.
EEntryKind SetTuneDeckKind(ISetFolderIO& io, const CHeldFolder& set,
                           const TIOResultOf<ETuneDeckState>& recorded)
{
    if (set.IsHeld()) return TuneDeckKind(io, set);
    return recorded.value == ETuneDeckState::Unknown ? EEntryKind::Unknown : EEntryKind::Missing;
}

// An empty name means the folder in itself. The result is built in a local snapshot and handed
// over only when whole, so no failure leaves the caller with half a listing.
TIOResultOf<ETuneDeckState> RecordTuneDeckFolder(ISetFolderIO& io, const CHeldFolder& in,
                                                 const wxString& name, STuneDeckSnapshot& snapshot,
                                                 EContentDigests digests)
{
    snapshot = STuneDeckSnapshot();
    struct stat status {};
    const CIOResult stated = in.Stat(io, name, status);
    const EEntryKind kind = KindFound(stated, status);
    if (kind == EEntryKind::Unknown) return {ETuneDeckState::Unknown, stated};
    // A file or other entry under the name counts as no TuneDeck here; SetTuneDeckKind is what
    // tells such an entry from a missing one.
    if (kind != EEntryKind::Directory && kind != EEntryKind::Link) {
        snapshot = STuneDeckSnapshot::None();
        return {ETuneDeckState::Recorded};
    }
    const wxString tuneDeck = name.empty() ? in.Path() : in.Member(name);
    STuneDeckSnapshot recorded;
    recorded.state = STuneDeckSnapshot::EState::Present;
    recorded.spelling = LastPart(tuneDeck);
    const bool changeTimes = MediumNumbersIn(io, in, name) == EMediumNumbers::Kept;
    // Without change times, a file rewritten at the same size with its modification time set back
    // would look untouched, so its content is digested instead.
    const bool digest = digests == EContentDigests::Always ||
                        (digests == EContentDigests::ByMedium && !changeTimes);
    // A folder is held once and walked and read through it; a link is
    // walked as the entry it is.
    const bool folder = kind == EEntryKind::Directory;
    // For a link deck stays unheld. That does no harm, as the walk then yields the link alone, and
    // deck is used only for regular files.
    const CHeldFolder deck = name.empty() ? CHeldFolder::Borrow(in.Fd(), in.Path())
                             : folder     ? in.Below(io, name)
                                          : CHeldFolder();
    std::vector<wxString> marks;
    const CIOResult walked =
        VisitTree(io, folder ? deck : in, folder ? wxString() : name, wxString(),
                  [&](const wxString& relative, const struct stat& status) {
                      // The root comes with an empty relative and is no member of itself. A link
                      // as root is kept, as an entry with an empty name; the others begin with
                      // "/", which Mid(1) takes off.
                      if (relative.empty() && S_ISDIR(status.st_mode)) return;
                      const wxString member = relative.Mid(1);
                      STuneDeckEntry entry = EntryOf(ToNativeName(member), status, changeTimes);
                      if (entry.kind == EEntryKind::RegularFile &&
                          member.find('/') == wxString::npos && IsMarkName(member))
                          marks.push_back(member);
                      recorded.entries.push_back(std::move(entry));
                  });
    if (!walked.Ok()) return NotRecorded(snapshot, walked.Error());
    for (STuneDeckEntry& entry : recorded.entries) {
        if (!digest || entry.kind != EEntryKind::RegularFile) continue;
        const CIOResult digested = FileDigest(io, deck, FromNativeName(entry.name), entry.digest);
        if (!digested.Ok()) return NotRecorded(snapshot, digested.Error());
        entry.digestKept = true;
    }
    for (const wxString& mark : marks) {
        std::string bytes;
        const TIOResultOf<EMarkFile> read =
            ReadMarkBytes(io, deck, mark, bytes, MarkFileLimit(mark));
        if (read.value == EMarkFile::Unknown) return NotRecorded(snapshot, read.Error());
        // The walk has just seen this file, so its absence means the folder is changing.
        if (read.value == EMarkFile::Absent) return NotRecorded(snapshot, ENOENT);
        // The size before the bytes keeps neighbouring marks apart whatever they contain: a mark M
        // holding "abc" adds M, a zero byte, "3", a zero byte and "abc". Files under a mark's name
        // that are no marks are included too; only markFiles tells them apart.
        recorded.marks += ToNativeName(mark) + '\0' + std::to_string(bytes.size()) + '\0' + bytes;
        if (read.value == EMarkFile::Present && IsEditorMarkFile(mark, bytes))
            recorded.markFiles.insert(ToNativeName(mark));
    }
    snapshot = std::move(recorded);
    return {ETuneDeckState::Recorded};
}
