// What a held folder holds, looked up below its descriptor one name at a
// time through io. Above the held folder, which is above the file system's
// steps (SetFolderIO.h).
#pragma once

#include "app/setfolder/HeldFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

namespace Lumora {
namespace Ordivo {
class ResourceFileImporter;
}  // namespace Ordivo
}  // namespace Lumora

// The path of the member name of folder as CHeldFolder::Find spells it
// (empty when none); failed as Find fails.
CIOResult LookUpMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                       wxString& path);
// What the member name of folder is, as ExamineEntry tells it (with
// follow, what a link points to); status (when given): what was found.
CIOResult ExamineMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                        bool follow, EEntryKind& kind, struct stat* status = nullptr);
// The bank files (regular, or links to one) of a "SONGDB.TDD" folder held,
// in name order; failed when it (unexamined: it with a trailing separator)
// or a bank file (unexamined: that file) cannot be examined.
CIOResult ListBankFiles(ISetFolderIO& io, const CHeldFolder& entries, std::vector<wxString>& names,
                        wxString* unexamined = nullptr);
// Whether a folder held holds a TuneDeck opening can read (a "SONGDB.TDD"
// file, or folder with a bank file), none, or unknown (it or its
// "SONGDB.TDD" cannot be listed or examined).
enum class ETuneDeckContent { Complete, None, Unknown };
ETuneDeckContent ExamineTuneDeck(ISetFolderIO& io, const CHeldFolder& tuneDeck);
// What the TuneDeck of the SET held is (through a link), in any case of
// its name: Unknown also when the SET cannot be listed, since it may then
// hold its TuneDeck under another spelling.
EEntryKind TuneDeckKind(ISetFolderIO& io, const CHeldFolder& set);

// Calls visit for the member name of folder (itself for ""), as relative,
// then for all below it in name order ("/" between parts), down by
// descriptor, never through a link. Failed where anything cannot be read.
CIOResult
VisitTree(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
          const wxString& relative,
          const std::function<void(const wxString& relative, const struct stat& status)>& visit);

// What opening finds of a SET's TuneDeck by examination alone; unreadable:
// the message (with the reason) of an examination that failed.
struct STuneDeckFound {
    wxString tuneDeck;
    // Opened below the SET held, or through the link the user made there.
    std::shared_ptr<CHeldFolder> members;
    wxString entries;
    EEntryKind entriesKind = EEntryKind::Missing;
    // A "SONGDB.TDD" folder, opened below members, and its bank files.
    std::shared_ptr<CHeldFolder> banks;
    std::vector<wxString> bankFiles;
    wxString unreadable;
    bool Readable() const
    {
        return unreadable.empty() && (entriesKind == EEntryKind::RegularFile ||
                                      (entriesKind == EEntryKind::Directory && !bankFiles.empty()));
    }
    void Release()
    {
        members.reset();
        banks.reset();
    }
};
// Everything in the SET held is looked up below its descriptor.
STuneDeckFound ExamineSetTuneDeck(ISetFolderIO& io, const CHeldFolder& set);

// Reads the regular file name of folder whole (a link the user made where
// it points), no more than a chunked file holds (2 GiB); the system's
// reason where it cannot (EINVAL: no regular file, EFBIG: too large).
CIOResult ReadMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                     std::vector<uint8_t>& bytes);

// An importer over the member name of a folder held (which outlives it).
class CMemberImporter {
public:
    CMemberImporter(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name);
    ~CMemberImporter();
    CMemberImporter(const CMemberImporter&) = delete;
    CMemberImporter& operator=(const CMemberImporter&) = delete;
    Lumora::Ordivo::ResourceFileImporter& Get() { return *importer; }
    const Lumora::Ordivo::ResourceFileImporter& Get() const { return *importer; }
    // The importer's Import (the storages created); the system's reason why
    // the member could not be opened or read, or 0.
    int Import();
    int OpenError() const;

private:
    ISetFolderIO& io;
    const CHeldFolder& folder;
    wxString name;
    std::vector<uint8_t> bytes;
    int readError = 0;
    std::unique_ptr<Lumora::Ordivo::ResourceFileImporter> importer;
};
