/*
 * Looks up and examines the bank data of a TuneDeck folder below held descriptors, and reads its
 * files into memory for an importer. The usual path is Find, which gives the spelling on disk,
 * then ExamineMember, which gives the kind, then Open or ReadMember on that same name. Results
 * keep absent apart from unreadable: a missing member is a success with kind Missing or an empty
 * name, while a failed look becomes Unknown or a failed CIOResult. Callers must test for failure
 * before they take an empty result to mean that nothing is there.
 */
#include "app/setfolder/FolderMembers.h"

#include "app/setfolder/FolderMarks.h"
#include "songdb/ResourceFileImporter.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

// An empty path alone does not tell a missing member from a failed look; only the returned result
// does.
CIOResult LookUpMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                       wxString& path)
{
    wxString found;
    const CIOResult looked = folder.Find(io, name, found);
    path = found.empty() ? found : folder.Member(found);
    return looked;
}

CIOResult ExamineMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                        bool follow, EEntryKind& kind, struct stat* found)
{
    kind = EEntryKind::Missing;
    // Find leaves the name empty when nothing matches, so its result can be passed on here
    // unchecked and comes out as Missing without a system call.
    if (name.empty()) return CIOResult();
    struct stat own {};
    struct stat& status = found ? *found : own;
    CIOResult stated = folder.Stat(io, name, status);
    kind = KindFound(stated, status);
    if (follow && kind == EEntryKind::Link) {
        // Where the link the user made points: opened through it there.
        CDescriptor target;
        // O_PATH gets a descriptor without opening the target for reading, so an unreadable file
        // can still be told by kind and a FIFO cannot block. The empty name then examines that
        // descriptor, and status is overwritten with the target's.
        stated = io.OpenAt(folder.Fd(), ToNativeName(name), O_PATH, target);
        if (stated.Ok()) stated = io.StatAt(target.Get(), std::string(), status);
        kind = KindFound(stated, status);
    }
    // Missing is an answer and not an error, so a failure is passed on only where the kind stays
    // Unknown.
    return kind == EEntryKind::Unknown ? stated : CIOResult();
}

CIOResult ListBankFiles(ISetFolderIO& io, const CHeldFolder& entries, std::vector<wxString>& names,
                        wxString* unexamined)
{
    names.clear();
    std::vector<wxString> all;
    const CIOResult listed = entries.List(io, all);
    if (!listed.Ok()) {
        if (unexamined) *unexamined = WithTrailingSeparator(entries.Path());
        return listed;
    }
    for (const wxString& name : SelectBankFiles(all)) {
        // A bank file that cannot be examined may hold entries.
        EEntryKind kind = EEntryKind::Unknown;
        const CIOResult stated = ExamineMember(io, entries, name, true, kind);
        if (kind == EEntryKind::Unknown) {
            if (unexamined) *unexamined = entries.Member(name);
            // The names gathered so far stay in the list: if the second of three bank files fails,
            // names holds at most the first. It is a full listing only on success.
            return stated;
        }
        if (kind == EEntryKind::RegularFile) names.push_back(name);
    }
    return CIOResult();
}

ETuneDeckContent ExamineTuneDeck(ISetFolderIO& io, const CHeldFolder& tuneDeck)
{
    wxString entries;
    // A failed look must not become None, or an unreadable TuneDeck would pass for an empty one.
    if (!tuneDeck.Find(io, kEntriesName, entries).Ok()) return ETuneDeckContent::Unknown;
    if (entries.empty()) return ETuneDeckContent::None;
    EEntryKind kind = EEntryKind::Unknown;
    (void)ExamineMember(io, tuneDeck, entries, true, kind);
    if (kind == EEntryKind::Unknown) return ETuneDeckContent::Unknown;
    if (kind == EEntryKind::RegularFile) return ETuneDeckContent::Complete;
    if (kind != EEntryKind::Directory) return ETuneDeckContent::None;
    CHeldFolder banks;
    std::vector<wxString> names;
    if (!tuneDeck.Open(io, entries, banks).Ok() || !ListBankFiles(io, banks, names).Ok())
        return ETuneDeckContent::Unknown;
    return names.empty() ? ETuneDeckContent::None : ETuneDeckContent::Complete;
}

EEntryKind TuneDeckKind(ISetFolderIO& io, const CHeldFolder& set)
{
    wxString tuneDeck;
    if (!set.Find(io, kTuneDeckName, tuneDeck).Ok()) return EEntryKind::Unknown;
    if (tuneDeck.empty()) return EEntryKind::Missing;
    // Through a link, where it points.
    EEntryKind kind = EEntryKind::Unknown;
    (void)ExamineMember(io, set, tuneDeck, true, kind);
    return kind;
}

CIOResult VisitTree(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                    const wxString& relative,
                    const std::function<void(const wxString&, const struct stat&)>& visit)
{
    struct stat status {};
    const CIOResult stated = folder.Stat(io, name, status);
    if (!stated.Ok()) return stated;
    visit(relative, status);
    // A link's own status is not that of a directory, so a link is visited but never entered.
    if (!S_ISDIR(status.st_mode)) return CIOResult();
    // Down by descriptor: opened below the folder held (itself for "").
    CHeldFolder below;
    const CIOResult opened = name.empty() ? CIOResult() : folder.Open(io, name, below);
    const CHeldFolder& walked = name.empty() ? folder : below;
    std::vector<wxString> names;
    const CIOResult listed = opened.Ok() ? walked.List(io, names) : opened;
    if (!listed.Ok()) return listed;
    // Directory listings come in no fixed order; sorting makes the sequence of visits the same for
    // the same tree.
    std::sort(names.begin(), names.end());
    for (const wxString& each : names) {
        // With relative "TuneDeck" a child "a" is visited as "TuneDeck/a"; with an empty relative
        // it becomes "/a". Each level keeps its descriptor open until its children are done, and
        // visits made before a failure are not undone.
        const CIOResult visited = VisitTree(io, walked, each, relative + wxS("/") + each, visit);
        if (!visited.Ok()) return visited;
    }
    return CIOResult();
}

STuneDeckFound ExamineSetTuneDeck(ISetFolderIO& io, const CHeldFolder& set)
{
    STuneDeckFound found;
    // A SET that cannot be listed may spell its TuneDeck otherwise.
    wxString name;
    const CIOResult looked = set.Find(io, kTuneDeckName, name);
    if (!looked.Ok()) {
        found.unreadable = WithReason(UnreadableSetMessage(set.Shown(io)), looked.Error());
        return found;
    }
    if (name.empty()) return found;
    found.tuneDeck = set.Member(name);
    const auto unreadableTuneDeck = [&](const CIOResult& failed) {
        found.unreadable = WithReason(UnreadableTuneDeckMessage(set.ShownPath(io, found.tuneDeck)),
                                      failed.Error());
        return found;
    };
    EEntryKind kind = EEntryKind::Missing;
    const CIOResult stated = ExamineMember(io, set, name, true, kind);
    if (!stated.Ok()) return unreadableTuneDeck(stated);
    if (kind != EEntryKind::Directory) {
        // Something other than a folder under this name counts as no TuneDeck: the path is cleared
        // and no message is set.
        found.tuneDeck.clear();
        return found;
    }
    found.members = std::make_shared<CHeldFolder>();
    const CHeldFolder& tuneDeck = *found.members;
    const CIOResult held =
        set.Open(io, name, *found.members, set.Kind(io, name) == EEntryKind::Link);
    if (!held.Ok()) return unreadableTuneDeck(held);
    // What could not be read is named: the TuneDeck folder, where the
    // entries cannot be looked for, else the entries or the bank file.
    const wxString folder = WithTrailingSeparator(found.tuneDeck);
    wxString unexamined;
    CIOResult examined = tuneDeck.Find(io, kEntriesName, found.entries);
    if (!examined.Ok()) {
        found.entriesKind = EEntryKind::Unknown;
        // Named only where the listing shows them: a failed look at a name
        // says nothing of whether it is there.
        std::vector<wxString> names;
        unexamined = tuneDeck.List(io, names).Ok() && !NameByCase(names, kEntriesName).empty()
                         ? tuneDeck.Member(kEntriesName)
                         : folder;
    } else {
        // Where the look found no entries, found.entries is empty and this gives Missing with
        // success, so the result is not Readable yet carries no message.
        examined = ExamineMember(io, tuneDeck, found.entries, true, found.entriesKind);
        unexamined = tuneDeck.Member(found.entries);
    }
    if (found.entriesKind == EEntryKind::Directory) {
        found.banks = std::make_shared<CHeldFolder>();
        examined = tuneDeck.Open(io, found.entries, *found.banks);
        // If the open fails, the message names the entries folder itself; ListBankFiles replaces
        // this path when a single bank file is at fault.
        unexamined = WithTrailingSeparator(unexamined);
        if (examined.Ok()) examined = ListBankFiles(io, *found.banks, found.bankFiles, &unexamined);
        // Turning the kind to Unknown leads into the message below and keeps Readable false even
        // when bankFiles was partly filled.
        if (!examined.Ok()) found.entriesKind = EEntryKind::Unknown;
    }
    if (found.entriesKind == EEntryKind::Unknown)
        found.unreadable = WithReason(
            unexamined == folder ? UnreadableTuneDeckMessage(set.ShownPath(io, found.tuneDeck))
                                 : CSetWords(wxS("Cannot read '") +
                                             DisplayPath(set.ShownPath(io, unexamined)) + wxS("'")),
            examined.Error());
    return found;
}

CIOResult ReadMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                     std::vector<uint8_t>& bytes)
{
    // A link the user made is read where it points; a regular file whole,
    // no more than a chunked file holds (2 GiB).
    const int follow = folder.Kind(io, name) == EEntryKind::Link ? 0 : O_NOFOLLOW;
    constexpr auto kMost = static_cast<size_t>(INT32_MAX);
    bytes.clear();
    CDescriptor file;
    struct stat status {};
    std::string read;
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. With O_NOFOLLOW, a link
    // put in the file's place after the look at its kind makes the open fail. The type is then
    // checked on the open descriptor, not by name again.
    CIOResult step = io.OpenAt(folder.Fd(), ToNativeName(name), O_NONBLOCK | follow, file);
    if (step.Ok()) step = io.StatAt(file.Get(), std::string(), status);
    if (step.Ok() && !S_ISREG(status.st_mode)) step = CIOResult::Failure(EINVAL);
    // A size of 2147483647 passes and 2147483648 gives EFBIG, before anything is read.
    if (step.Ok() && (status.st_size < 0 || status.st_size > INT32_MAX))
        step = CIOResult::Failure(EFBIG);
    if (step.Ok()) step = CIOResult::OfCall(ReadOpenFile(file.Get(), kMost, &read, nullptr));
    // The file may have grown since its size was taken, so the length read is checked too. Import
    // relies on this limit when it narrows the size to 32 bits.
    if (step.Ok() && read.size() > kMost) step = CIOResult::Failure(EFBIG);
    if (step.Ok()) bytes.assign(read.begin(), read.end());
    return step;
}

CMemberImporter::CMemberImporter(ISetFolderIO& folderIO, const CHeldFolder& in,
                                 const wxString& member)
    : io(folderIO), folder(in), name(member),
      importer(std::make_unique<Lumora::Ordivo::ResourceFileImporter>(false))
{
    // A member cut short gives every item that lies wholly inside it.
    importer->SetRecovery(true);
}

// Defined here because the header only declares ResourceFileImporter, and unique_ptr needs the
// complete type to delete it.
CMemberImporter::~CMemberImporter() = default;

int CMemberImporter::Import()
{
    const CIOResult read = ReadMember(io, folder, name, bytes);
    if (!read.Ok()) {
        readError = read.Error();
        return 0;
    }
    // The buffer is a member, so it stays in place after this call for as long as the object
    // lives.
    return importer->ImportBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int CMemberImporter::OpenError() const
{
    // An error from ReadMember comes first, since the importer was then never given the bytes.
    // Import returns 0 in that case, so this tells a failed read from a member without storages.
    return readError != 0 ? readError : importer->GetReader().GetOpenError();
}
