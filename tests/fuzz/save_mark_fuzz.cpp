// Reads arbitrary bytes as the marks the editor's saves leave in a SET
// folder: a build or done mark and a removal mark. A mark is untrusted input
// (a user or another program may have written the file): what parses must
// be exactly the text of what was read, and what was read must be a mark
// the editor can write.
#include "app/SaveMarks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SSaveMark mark;
    if (ParseSaveMark(bytes, mark)) {
        if (SaveMarkText(mark) != bytes || mark.number > kMaxSaveNumber) std::abort();
        SSaveMark again;
        if (!ParseSaveMark(SaveMarkText(mark), again) || !(again == mark)) std::abort();
    }
    std::string folder;
    if (ParseRemovalMark(bytes, folder) && RemovalMarkText(folder) != bytes) std::abort();
    // Whatever a mark holds as a folder's identity compares without fault.
    (void)IsSameFolder(mark.folder, folder);
    (void)IsMarkBeginning(bytes, false);
    (void)IsMarkBeginning(bytes, true);
    return 0;
}
