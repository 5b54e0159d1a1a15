// Reads arbitrary bytes as the marks the editor's saves leave in a SET
// folder: a build or done mark, the record of the SET (the TuneDeck in
// use, builds, folders put aside), a removal mark, the record of the
// folders put aside earlier versions kept (and the mark they wrote into
// such a folder), the mark of a
// build offered on, the record of what a save wrote into its build, and a
// folder's identity alone. A mark is untrusted input (a user or another program may have
// written the file): what parses must be exactly the text of what was
// read, and what was read must be a mark the editor can write; marks of
// earlier versions read as they always did.
#include "app/setfolder/SaveMarks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SSaveMark mark;
    if (ParseSaveMark(bytes, mark)) {
        if (SaveMarkText(mark) != bytes || mark.number > kMaxSaveNumber) std::abort();
        SSaveMark again;
        if (!ParseSaveMark(SaveMarkText(mark), again) || !(again == mark)) std::abort();
    }
    CSetRecord record;
    if (record.Parse(bytes)) {
        if (record.Text() != bytes || (record.tuneDeck && !record.tuneDeck->folder) ||
            (record.tuneDeck && record.tuneDeck->locksRefused) ||
            record.building.size() > kMaxRecordedBuilds ||
            record.declined.size() > kMaxRecordedBuilds || record.aside.size() > kMaxAsideFolders ||
            std::any_of(record.made.begin(), record.made.end(), [](const std::string& name) {
                return name.empty() || name.size() > kMaxMadeNameBytes;
            }))
            std::abort();
        CSetRecord again;
        if (!again.Parse(record.Text()) || !(again == record)) std::abort();
    }
    SRemovalMark removal;
    if (ParseRemovalMark(bytes, removal) && RemovalMarkText(removal) != bytes) std::abort();
    std::vector<SAsideFolder> aside;
    if (ParseAsideRecord(bytes, aside)) {
        if (AsideRecordText(aside) != bytes || aside.size() > kMaxAsideFolders) std::abort();
        for (const SAsideFolder& folder : aside)
            if (folder.name.empty() || folder.name.size() > kMaxAsideNameBytes) std::abort();
        std::vector<SAsideFolder> again;
        if (!ParseAsideRecord(AsideRecordText(aside), again) || !(again == aside)) std::abort();
    }
    SWrittenRecord written;
    if (ParseWrittenRecord(bytes, written)) {
        if (WrittenRecordText(written) != bytes) std::abort();
        SWrittenRecord again;
        if (!ParseWrittenRecord(WrittenRecordText(written), again) || !(again == written))
            std::abort();
    }
    SFolderIdentity kept;
    if (ParseKeptMark(bytes, kept) && KeptMarkText(kept) != bytes) std::abort();
    if (ParseOfferedMark(bytes) && OfferedMarkText() != bytes) std::abort();
    SFolderIdentity identity;
    if (ParseIdentity(bytes, identity)) {
        if (IdentityText(identity) != bytes) std::abort();
        // A folder is the same as itself, unless nothing can prove it: a
        // medium that numbers folders anew, or neither a birth nor a
        // generation.
        if (IsSameFolder(identity, identity) !=
            (!identity.renumbers && (identity.born || identity.generated)))
            std::abort();
    }
    // Whatever a mark holds as a folder's identity compares without fault.
    if (mark.folder) {
        (void)IsSameFolder(*mark.folder, removal.folder);
        (void)IsSameFolder(removal.folder, *mark.folder);
    }
    (void)IsMarkBeginning(bytes, false);
    (void)IsMarkBeginning(bytes, true);
    return 0;
}
