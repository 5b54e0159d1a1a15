/*
 * Names the entries kept beside and inside a TuneDeck, reads the marks and records among them, and
 * works out what they say of a folder. The readers go through ReadMarkBytes, which tells absent,
 * not a mark and unknown apart, and a parser then decides whether the bytes count. ReadFolderMarks
 * asks the marks inside the folder first and the SET's record only when there is no build mark.
 * Folders put aside may stand in two records, the SET's and an earlier ".TDEditAside"; readers
 * merge them until CSetRecord::Write can take the earlier one out.
 */
#include "app/setfolder/FolderMarks.h"

#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/Leftovers.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const wxChar* const kTuneDeckName = wxS("TuneDeck");
const wxChar* const kBackupName = wxS("TuneDeck.bak");
const wxChar* const kBuildingName = wxS("TuneDeck.new");
const wxChar* const kTemporaryName = wxS("TuneDeck.tmp");
const wxChar* const kAsideName = wxS("TuneDeck.old");
const wxChar* const kBuildMarkName = wxS(".TDEditBuild");
const wxChar* const kDoneMarkName = wxS(".TDEditDone");
const wxChar* const kRemovalMarkName = wxS(".TDEditRemoval");
const wxChar* const kKeptMarkName = wxS(".TDEditKept");
const wxChar* const kOfferedMarkName = wxS(".TDEditOffered");
const wxChar* const kRemovedName = wxS(".TDEditRemoved");
const wxChar* const kRecordName = wxS(".TDEditTuneDeck");
const wxChar* const kAsideRecordName = wxS(".TDEditAside");
const wxChar* const kWrittenMarkName = wxS(".TDEditWritten");
// The two record names, ".TDEditTuneDeck" and ".TDEditAside", are not in this list, so IsMarkName
// answers false for them.
const std::array<const wxChar*, 7> kMarkNames = {
    kBuildMarkName,   kDoneMarkName, kRemovalMarkName, kKeptMarkName,
    kOfferedMarkName, kRemovedName,  kWrittenMarkName};

bool StartsWithIgnoringCase(const wxString& name, const wxString& start)
{
    return name.length() >= start.length() &&
           SameNameIgnoringCase(name.Left(start.length()), start);
}

// The number may be missing, as all_of holds for an empty rest: "TuneDeck.bak" and
// "tunedeck.BAK12" both match "TuneDeck.bak", while "TuneDeck.bak2x" does not.
bool IsNumbered(const wxString& name, const wxChar* start)
{
    if (!StartsWithIgnoringCase(name, start)) return false;
    const wxString rest = name.Mid(wxString(start).length());
    return std::all_of(rest.begin(), rest.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

bool IsCopyName(const wxString& name)
{
    return IsNumbered(name, kBackupName) || IsNumbered(name, kBuildingName);
}

// Folders named "TuneDeck.old" are not among these; IsAsideName answers for them, so code handling
// leftovers by this test passes them by.
bool IsLeftoverName(const wxString& name)
{
    return IsCopyName(name) || IsNumbered(name, kTemporaryName);
}

bool IsAsideName(const wxString& name) { return IsNumbered(name, kAsideName); }

bool IsMarkName(const wxString& name)
{
    return std::any_of(kMarkNames.begin(), kMarkNames.end(),
                       [&](const wxChar* mark) { return SameNameIgnoringCase(name, mark); });
}

// Reads a mark's raw bytes without judging them. On any answer but Present, bytes is empty, so a
// caller cannot pick up part of a file. Absent is answered for ENOENT alone; a failure that leaves
// the question open becomes Unknown and carries its error.
TIOResultOf<EMarkFile> ReadMarkBytes(ISetFolderIO& io, const CHeldFolder& folder,
                                     const wxString& name, std::string& bytes, size_t limit)
{
    bytes.clear();
    CDescriptor mark;
    const CIOResult opened = folder.OpenFile(io, name, O_NONBLOCK, mark);  // never a pipe's wait
    if (!opened.Ok()) {
        if (opened.Error() == ENOENT) return {EMarkFile::Absent};
        // ELOOP is what opening reports for a symbolic link it will not follow: something bears
        // the name, but it is no mark.
        if (opened.Error() == ELOOP) return {EMarkFile::NotAMark};
        return {EMarkFile::Unknown, opened};
    }
    struct stat status {};
    // Asked of the open descriptor rather than the name, so the file examined is the one read
    // below even if the name is replaced meanwhile.
    const CIOResult stated = io.StatAt(mark.Get(), std::string(), status);
    if (!stated.Ok()) return {EMarkFile::Unknown, stated};
    if (!S_ISREG(status.st_mode)) return {EMarkFile::NotAMark};
    if (!ReadOpenFile(mark.Get(), limit, &bytes, nullptr)) {
        // errno is taken before clearing the bytes, as later calls may change it.
        const CIOResult read = CIOResult::Failure(errno);
        bytes.clear();
        return {EMarkFile::Unknown, read};
    }
    return {EMarkFile::Present};
}

namespace {

// The mark file name in folder as parse reads it (else as ReadMarkBytes).
template <typename Parse>
TIOResultOf<EMarkFile> ReadParsedMark(ISetFolderIO& io, const CHeldFolder& folder,
                                      const wxString& name, Parse parse,
                                      size_t limit = kMaxMarkSize)
{
    std::string bytes;
    const TIOResultOf<EMarkFile> read = ReadMarkBytes(io, folder, name, bytes, limit);
    if (read.value != EMarkFile::Present) return read;
    // A file that was read but does not parse is NotAMark, never Unknown: reading it again would
    // not help, whereas Unknown means the contents could not be learnt.
    return {parse(bytes) ? EMarkFile::Present : EMarkFile::NotAMark};
}

TIOResultOf<EMarkFile> ReadMarkFile(ISetFolderIO& io, const CHeldFolder& folder,
                                    const wxString& name, SSaveMark& mark)
{
    return ReadParsedMark(io, folder, name,
                          [&](const std::string& bytes) { return ParseSaveMark(bytes, mark); });
}

// Whether folder holds a removal mark cut short, or (whole) any at all.
bool HoldsRemoval(ISetFolderIO& io, const CHeldFolder& folder, bool whole)
{
    std::string bytes;
    const EMarkFile read =
        ReadMarkBytes(io, folder, kRemovalMarkName, bytes, kMaxRemovalMarkSize).value;
    SRemovalMark removal;
    // An unreadable mark counts as a removal mark when any will do, but not as one cut short,
    // which only its bytes can show.
    if (read != EMarkFile::Present) return whole && read == EMarkFile::Unknown;
    const bool parsed = ParseRemovalMark(bytes, removal);
    // A mark that parses is whole; one that does not parse but begins like a removal mark was cut
    // short. With whole set both count, without it only the second.
    return whole ? parsed || IsMarkBeginning(bytes, true) : !parsed && IsMarkBeginning(bytes, true);
}

// The folders of earlier that aside does not hold yet.
std::vector<SAsideFolder> NotHeld(const std::vector<SAsideFolder>& aside,
                                  const std::vector<SAsideFolder>& earlier)
{
    std::vector<SAsideFolder> missing;
    for (const SAsideFolder& each : earlier)
        if (std::find(aside.begin(), aside.end(), each) == aside.end()) missing.push_back(each);
    return missing;
}

// ".TDEditAside" in set as CSetRecord::Read reads the record; missing: the
// folders it names that record lacks.
TIOResultOf<EMarkFile> ReadEarlierAside(ISetFolderIO& io, const CHeldFolder& set,
                                        const CSetRecord& record,
                                        std::vector<SAsideFolder>& missing)
{
    std::vector<SAsideFolder> earlier;
    const TIOResultOf<EMarkFile> read = ReadParsedMark(
        io, set, kAsideRecordName,
        [&](const std::string& bytes) { return ParseAsideRecord(bytes, earlier); },
        kMaxAsideRecordSize);
    // Stays empty unless the earlier record was read and parsed, so callers can append missing
    // without checking the answer first.
    missing = read.value == EMarkFile::Present ? NotHeld(record.aside, earlier)
                                               : std::vector<SAsideFolder>();
    return read;
}

SFolderMarks UnknownMarks(int reason)
{
    SFolderMarks marks;
    marks.state = ESaveMarks::Unknown;
    marks.error = reason;
    return marks;
}

// The marks set's record holds for folder, when it names it.
SFolderMarks RecordedMarks(ISetFolderIO& io, const CHeldFolder& set, const CHeldFolder& folder)
{
    SFolderMarks marks;
    SSaveMark record;
    const TIOResultOf<EMarkFile> read = ReadTuneDeckRecord(io, set, record);
    switch (read.value) {
    case EMarkFile::Unknown: return UnknownMarks(read.Error());
    case EMarkFile::Present: break;
    default: return marks;
    }
    SFolderIdentity identity;
    const CIOResult identified = FolderIdentity(io, folder, identity);
    if (!identified.Ok()) {
        // What is not there has no marks.
        if (identified.Error() != ENOENT && identified.Error() != ENOTDIR)
            return UnknownMarks(identified.Error());
        return marks;
    }
    // Beside the TuneDeck, only the folder it names has them; the TuneDeck,
    // proven its own or not (a SET copied whole), as a copy would.
    const EFolderOwnership ownership = CompareIdentity(*record.folder, identity);
    // In a SET copied whole, the copied TuneDeck usually has another inode than the record names.
    // It still gets the recorded marks as Complete, but with own false; a "TuneDeck.bak" in the
    // same position gets none.
    if (ownership != EFolderOwnership::Proven &&
        !SameNameIgnoringCase(LastName(folder.Path()), kTuneDeckName))
        return marks;
    marks.state = ESaveMarks::Complete;
    marks.mark = record;
    marks.ownership = ownership;
    marks.own = ownership == EFolderOwnership::Proven;
    marks.recorded = true;
    return marks;
}

}  // namespace

TIOResultOf<EMarkFile> ReadRemovalMark(ISetFolderIO& io, const CHeldFolder& folder,
                                       SRemovalMark& removing)
{
    return ReadParsedMark(
        io, folder, kRemovalMarkName,
        [&](const std::string& bytes) { return ParseRemovalMark(bytes, removing); },
        kMaxRemovalMarkSize);
}

bool HoldsCutRemovalMark(ISetFolderIO& io, const CHeldFolder& folder)
{
    return HoldsRemoval(io, folder, false);
}

// The object is reset first, so when no record is found nothing from an earlier read survives in
// it.
TIOResultOf<EMarkFile> CSetRecord::Read(ISetFolderIO& io, const CHeldFolder& set)
{
    *this = CSetRecord();
    return ReadParsedMark(
        io, set, kRecordName, [&](const std::string& bytes) { return Parse(bytes); },
        kMaxSetRecordSize);
}

// A SET's record may be present and name only folders put aside; that is Absent here, since it
// says nothing of the TuneDeck. The caller's record changes only when the answer is Present.
TIOResultOf<EMarkFile> ReadTuneDeckRecord(ISetFolderIO& io, const CHeldFolder& set,
                                          SSaveMark& record)
{
    CSetRecord read;
    const TIOResultOf<EMarkFile> found = read.Read(io, set);
    if (found.value != EMarkFile::Present) return found;
    if (!read.tuneDeck) return {EMarkFile::Absent};
    record = *read.tuneDeck;
    return found;
}

TIOResultOf<EMarkFile> ReadKeptMark(ISetFolderIO& io, const CHeldFolder& folder,
                                    SFolderIdentity& beside)
{
    return ReadParsedMark(io, folder, kKeptMarkName,
                          [&](const std::string& bytes) { return ParseKeptMark(bytes, beside); });
}

// Reads the SET's record and takes in the folders that only ".TDEditAside" names, so a following
// Write can replace both. Either file being Unknown ends it at once: writing from a partial view
// could lose folders.
TIOResultOf<EMarkFile> CSetRecord::ReadWithEarlier(ISetFolderIO& io, const CHeldFolder& set,
                                                   bool& earlierLeft)
{
    earlierLeft = false;
    const TIOResultOf<EMarkFile> found = Read(io, set);
    if (found.value == EMarkFile::Unknown) return found;
    std::vector<SAsideFolder> missing;
    const TIOResultOf<EMarkFile> before = ReadEarlierAside(io, set, *this, missing);
    if (before.value == EMarkFile::Unknown) return before;
    // All or none are taken in. Past the limit the record keeps just its own folders, and
    // earlierLeft tells the caller that the earlier record still holds others.
    if (aside.size() + missing.size() <= kMaxAsideFolders)
        aside.insert(aside.end(), missing.begin(), missing.end());
    else
        earlierLeft = true;
    if (found.value == EMarkFile::Present || before.value == EMarkFile::Present)
        return {EMarkFile::Present};
    return found;
}

// The new record is written before the earlier one is taken out, so an interruption between the
// two leaves both, and readers merge them without duplicates. The other order could lose the
// folders named only in the earlier record.
CIOResult CSetRecord::Write(ISetFolderIO& io, const CHeldFolder& set) const
{
    const std::string text = Text();
    // An empty text stands for a record that cannot be written, and fails before the existing file
    // is touched.
    if (text.empty()) return CIOResult::Failure(EOVERFLOW);
    const CIOResult written = set.WriteRecord(io, kRecordName, text);
    if (!written.Ok()) return written;
    // ".TDEditAside" goes only while it is, right then, such a record that
    // this one names whole; else it stays, read with this one, until a
    // later write takes it out.
    (void)RemoveMark(io, set.Fd(), ToNativeName(kAsideRecordName), kMaxAsideRecordSize,
                     [&](const std::string& bytes) {
                         // Judged on the bytes handed over at removal, not on an earlier read: a
                         // single folder this record lacks keeps the file. The removal's result is
                         // dropped because the record itself is already written.
                         std::vector<SAsideFolder> earlier;
                         return ParseAsideRecord(bytes, earlier) && NotHeld(aside, earlier).empty();
                     });
    return CIOResult();
}

// Unlike ReadWithEarlier, this merges without a limit, as the list is only read and not written
// back. The caller's list is replaced only on Present.
TIOResultOf<EMarkFile> ReadAsideRecord(ISetFolderIO& io, const CHeldFolder& set,
                                       std::vector<SAsideFolder>& aside)
{
    CSetRecord record;
    const TIOResultOf<EMarkFile> found = record.Read(io, set);
    if (found.value == EMarkFile::Unknown) return found;
    std::vector<SAsideFolder> missing;
    const TIOResultOf<EMarkFile> before = ReadEarlierAside(io, set, record, missing);
    if (before.value == EMarkFile::Unknown) return before;
    // With neither record present, a damaged one outranks a missing one, so NotAMark is not
    // reported as Absent.
    if (found.value != EMarkFile::Present && before.value != EMarkFile::Present)
        return found.value == EMarkFile::NotAMark ? found : before;
    aside = record.aside;
    aside.insert(aside.end(), missing.begin(), missing.end());
    return {EMarkFile::Present};
}

// Identity decides when it can; only when it proves nothing do the name and the contents'
// fingerprint stand in. The fingerprint is shared between calls, so the caller must start with an
// empty string for each folder and pass the same one for all entries compared with it.
bool IsFolderAside(ISetFolderIO& io, const SAsideFolder& aside, const CHeldFolder& folder,
                   const SFolderIdentity& identity, std::string& fingerprint)
{
    switch (CompareIdentity(aside.folder, identity)) {
    case EFolderOwnership::Proven: return true;
    case EFolderOwnership::Disproven: return false;
    case EFolderOwnership::Unprovable: break;
    }
    // Moved away, replaced, or holding something else now: not it.
    if (LastPart(folder.Path()) != aside.name || aside.holds == kUnknownFingerprint) return false;
    // Computed at most once when it succeeds, and only if an entry gets this far. A fingerprint
    // that stays empty matches nothing.
    if (fingerprint.empty()) fingerprint = TuneDeckFingerprint(io, folder, wxString());
    return !fingerprint.empty() && fingerprint == aside.holds;
}

TIOResultOf<EMarkFile> RecordedAside(ISetFolderIO& io, const CHeldFolder& set,
                                     const CHeldFolder& folder)
{
    std::vector<SAsideFolder> aside;
    const TIOResultOf<EMarkFile> read = ReadAsideRecord(io, set, aside);
    switch (read.value) {
    case EMarkFile::Unknown: return read;
    case EMarkFile::Present: break;
    // Damaged records name no folder, so they count as Absent here, and ReadPutAside lets the kept
    // mark's own answer stand.
    default: return {EMarkFile::Absent};
    }
    SFolderIdentity identity;
    const CIOResult identified = FolderIdentity(io, folder, identity);
    if (!identified.Ok()) {
        if (identified.Error() == ENOENT || identified.Error() == ENOTDIR)
            return {EMarkFile::Absent};
        return {EMarkFile::Unknown, identified};
    }
    std::string fingerprint;
    for (const SAsideFolder& each : aside)
        if (IsFolderAside(io, each, folder, identity, fingerprint)) return {EMarkFile::Present};
    return {EMarkFile::Absent};
}

// Either source is enough: the kept mark inside the folder or an entry in the SET's records. A
// kept mark that cannot be read is therefore still overruled by a record naming the folder, and
// Unknown is returned only when neither says Present.
TIOResultOf<EMarkFile> ReadPutAside(ISetFolderIO& io, const CHeldFolder& set,
                                    const CHeldFolder& folder)
{
    SFolderIdentity beside;
    const TIOResultOf<EMarkFile> kept = ReadKeptMark(io, folder, beside);
    if (kept.value == EMarkFile::Present) return kept;
    const TIOResultOf<EMarkFile> recorded = RecordedAside(io, set, folder);
    if (recorded.value == EMarkFile::Present) return recorded;
    if (kept.value == EMarkFile::Unknown) return kept;
    // RecordedAside has only Unknown or Absent left here. Unknown is passed on; with Absent, the
    // kept mark's answer, Absent or NotAMark, stands.
    return recorded.value != EMarkFile::Absent ? recorded : kept;
}

// A build mark without its done mark means Unfinished, and two equal marks mean Complete. A build
// mark that is there but does not parse yields marks as constructed, without asking the SET's
// record, which speaks only for folders with no build mark.
SFolderMarks ReadFolderMarks(ISetFolderIO& io, const CHeldFolder& set, const CHeldFolder& folder)
{
    SFolderMarks marks;
    SSaveMark built;
    const TIOResultOf<EMarkFile> buildMark = ReadMarkFile(io, folder, kBuildMarkName, built);
    switch (buildMark.value) {
    case EMarkFile::Unknown: return UnknownMarks(buildMark.Error());
    case EMarkFile::Present: break;
    case EMarkFile::Absent: return RecordedMarks(io, set, folder);
    default: return marks;
    }
    SSaveMark done;
    const TIOResultOf<EMarkFile> doneMark = ReadMarkFile(io, folder, kDoneMarkName, done);
    switch (doneMark.value) {
    case EMarkFile::Unknown: return UnknownMarks(doneMark.Error());
    case EMarkFile::Present:
        // Marks of two saves in one folder are none of a save's.
        if (!(done == built)) return marks;
        marks.state = ESaveMarks::Complete;
        break;
    default:  // missing, or cut short by a crash
        marks.state = ESaveMarks::Unfinished;
        break;
    }
    marks.mark = built;
    SFolderIdentity identity;
    // A folder that cannot be identified counts as Disproven, and a mark without an identity as
    // Unprovable; own is true in neither case.
    if (!FolderIdentity(io, folder, identity).Ok())
        marks.ownership = EFolderOwnership::Disproven;
    else if (!built.folder)
        marks.ownership = EFolderOwnership::Unprovable;
    else
        marks.ownership = CompareIdentity(*built.folder, identity);
    marks.own = marks.ownership == EFolderOwnership::Proven;
    return marks;
}

bool HoldsRemovalMark(ISetFolderIO& io, const CHeldFolder& folder)
{
    return HoldsRemoval(io, folder, true);
}

// Tells whether a save is still building in folder by trying the lock on its build mark. Untold
// means locks cannot answer, either because the mark itself says they were refused or because the
// file system does not support them.
TIOResultOf<EBuildRunning> BuildRunning(ISetFolderIO& io, const CHeldFolder& folder)
{
    SSaveMark built;
    // Asked before the lock: where the save got none, a shared lock could succeed here and pass a
    // running save off as Stopped.
    if (ReadMarkFile(io, folder, kBuildMarkName, built).value == EMarkFile::Present &&
        built.locksRefused)
        return {EBuildRunning::Untold};
    CDescriptor fd;
    const CIOResult opened = folder.OpenFile(io, kBuildMarkName, O_NONBLOCK, fd);
    if (!opened.Ok()) {
        if (opened.Error() == ENOENT) return {EBuildRunning::Stopped};
        return {EBuildRunning::Unknown, opened};
    }
    // A running save holds the lock exclusively, refusing a shared one.
    const CIOResult locked = io.Lock(fd.Get(), LOCK_SH | LOCK_NB);
    const int reason = locked.Error();
    if (locked.Ok()) return {EBuildRunning::Stopped};
    if (reason == EWOULDBLOCK) return {EBuildRunning::Running};
    if (LocksUnsupported(reason)) return {EBuildRunning::Untold};
    return {EBuildRunning::Unknown, locked};
}
