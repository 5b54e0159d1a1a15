// Loads the names of a name table from arbitrary bytes as a chunked resource
// file, for both kinds of table and with bank offsets that wrap, and
// checks that every name lands inside the table and nothing else changes.
#include "songdb/ResourcesNames.h"

#include "songdb/ChunkedFileReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Lumora::Ordivo::CResourcesNames;
using Lumora::Ordivo::EResourceKind;
using Lumora::Ordivo::kKindStyle;
using Lumora::Ordivo::kKindVPPreset;

void Check(bool condition)
{
    if (!condition) std::abort();
}

// The file lives in memory: a file on disk per input is slow.
int InputFd()
{
    static const int fd = memfd_create("resources_names", 0);
    return fd;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    const int fd = InputFd();
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    return size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size);
}

void Load(EResourceKind kind, int bankOffset, const std::wstring& path)
{
    CResourcesNames table(kind);
    table.SetBankCount(4);
    table.InitBanks(0, 3, L"User", 8);
    table.GetNameAt(1) = L"Kept";
    const int taken = table.LoadFromFile(path, bankOffset);
    Check(taken >= 0 && taken <= 4 * 8);
    Check(table.GetCount() == 4 && table.GetNameAt(1) == L"Kept");
    int named = 0;
    for (unsigned bank = 0; bank < table.GetCount(); ++bank) {
        Check(table.GetBankSize(bank) == 8);
        for (unsigned position = 0; position < 8; ++position)
            named += table.GetName(bank, position) != table.GetPlaceholder();
    }
    Check(named <= taken);
    const CResourcesNames& readOnly = table;
    Check(readOnly.GetName(4, 0).empty() && readOnly.GetNameAt(4).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    if (!WriteInput(data, size)) return 0;
    const std::string narrow = "/proc/self/fd/" + std::to_string(InputFd());
    const std::wstring path(narrow.begin(), narrow.end());
    Load(kKindStyle, 254, path);
    Load(kKindVPPreset, -1, path);
    return 0;
}
