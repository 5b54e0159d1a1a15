// Imports arbitrary bytes as a chunked resource file with every kind
// enabled, a small songs store for the lists, and a target of one of the
// four performance generations (or none), chosen by the first byte, which
// also says whether a root that disagrees with the bytes is recovered. The
// count must match the storages, key order must hold when sorted, and what
// an import made must export; an export without errors imports again into
// as many storages as have items to write.
#include "PerfFuzzSupport.h"

#include "songdb/ProductVersion.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

namespace {

using namespace Lumora::Ordivo;
using perffuzz::Check;

uint64_t KeyOf(const SingleResourceStorage& storage)
{
    return (uint64_t(storage.GetKind(0)) * 256 + storage.GetBank(0)) * 65536 +
           storage.GetPosition(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    perffuzz::StartLibraries();
    static perffuzz::SProducts products;
    const int choice = data[0] % 5;
    const bool sorted = (data[0] & 0x80) == 0;
    CProductVersion* target =
        choice < 4 ? products.products[size_t(choice)]->GetVersion(0) : nullptr;

    CTDSongsStore store(kNumberingUnnumbered, nullptr);
    // Names for the import to meet: distinct, so the book takes each.
    for (const wchar_t* name : {L"Song", L"Ballad", L"NoName"})
        (void)store.Add(std::make_shared<SingleTDSongStorage>(name, kSongStyle, nullptr));

    ResourceFileImporter importer(true);
    importer.SetSongsStore(&store);
    importer.SetTargetVersion(target);
    importer.SetSorted(sorted);
    importer.SetRecovery((data[0] & 0x20) != 0);
    const int count = importer.ImportBuffer(data + 1, uint32_t(size - 1));
    Check(count >= 0 && size_t(count) == importer.GetCount());
    for (size_t i = 0; i < importer.GetCount(); ++i) Check(importer.GetStorage(i) != nullptr);
    Check(importer.GetStorage(importer.GetCount()) == nullptr);
    if (sorted)
        for (size_t i = 1; i < importer.GetCount(); ++i)
            Check(KeyOf(*importer.GetStorage(i - 1)) <= KeyOf(*importer.GetStorage(i)));
    if (count == 0) return 0;

    ResourceFileExporter exporter(target);
    exporter.SetCompression((data[0] & 0x40) != 0);
    for (const auto& storage : importer.GetStorages()) exporter.Add(storage, true);
    Check(exporter.GetItemCount() == importer.GetCount());
    std::unique_ptr<uint8_t[]> image;
    uint32_t imageSize = 0;
    const bool written = exporter.WriteGroupToMemory(0, image, imageSize);
    Check(written == (imageSize != 0));
    if (!written || !exporter.GetErrors().empty()) return 0;

    ResourceFileImporter again(true);
    again.SetSongsStore(&store);
    again.SetTargetVersion(target);
    again.SetSorted(sorted);
    // A storage with nothing to write (a version-0 PCM information whose
    // lists are all empty) has no item in the file.
    int expected = 0;
    for (const auto& storage : importer.GetStorages())
        if (storage->GetItemCount() > 0) ++expected;
    Check(again.ImportBuffer(image.get(), imageSize) == expected);
    return 0;
}
