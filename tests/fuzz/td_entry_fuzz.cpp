// Reads arbitrary bytes as the chunk of a TuneDeck entry item (the first
// input byte chooses the item's release, the rest is the chunk's data), as
// an import does, then draws its export rows and writes it again: what was
// read must write, read back and write again byte for byte. The same bytes
// are also read as the performance item that follows an entry.
#include "platform/Chunk.h"
#include "platform/LittleEndian.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDSongStorage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Lumora::Ordivo;

void Check(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

uint32_t IdWord(const uint8_t id[4]) { return GetLE32(id); }

std::unique_ptr<ChunkedFileReaderItem> MakeItem(const uint8_t id[4], const uint8_t* data,
                                                size_t size, uint8_t kind)
{
    auto item = std::make_unique<ChunkedFileReaderItem>();
    item->header.key.kind = kind;
    item->header.key.bank = 1;
    item->header.key.position = 2;
    item->header.SetNameW(L"Fuzz");
    item->chunk = std::make_unique<CChunkOrphan>(SChunkHdr(IdWord(id), static_cast<uint32_t>(size)),
                                                 data, true);
    return item;
}

std::vector<uint8_t> Write(SingleResourceStorage& storage, int item, bool& ok)
{
    uint8_t id[4];
    storage.GetChunkId(id, item);
    CChunkOrphan chunk(SChunkHdr(IdWord(id), 0));
    std::wstring message;
    ok = storage.WriteItem(chunk, item, message);
    ok = chunk.Rewind() && ok;
    const uint8_t* bytes = chunk.GetBuffer();
    return bytes ? std::vector<uint8_t>(bytes, bytes + chunk.GetDataSize())
                 : std::vector<uint8_t>();
}

void FuzzEntry(uint8_t release, const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    const uint8_t id[4] = {8, 0, release, 0x10};
    auto item = MakeItem(id, data, size, kKindTuneDeckEntry);
    std::unique_ptr<SingleTDSongStorage> entry = SingleTDSongStorage::CreateFromItem(*item);
    if (release > 3) {
        Check(entry == nullptr);
        return;
    }
    Check(entry != nullptr);

    std::wostringstream table;
    for (EExportFormat format : {kExportText, kExportSylk}) {
        entry->WriteExportHeader(format, 1, table);
        entry->WriteExportRow(format, 2, 1, table);
        entry->WriteExportFooter(format, 3, table);
    }
    SMeter meter;
    SKeySignature key;
    (void)entry->GetMeter(meter);
    (void)entry->GetKey(key);
    entry->GetResourceFileName();
    entry->GetTxtFolder();

    bool ok = false;
    const std::vector<uint8_t> first = Write(*entry, 0, ok);
    Check(ok);
    auto again = MakeItem(id, first.data(), first.size(), kKindTuneDeckEntry);
    std::unique_ptr<SingleTDSongStorage> back = SingleTDSongStorage::CreateFromItem(*again);
    Check(back != nullptr);
    const std::vector<uint8_t> second = Write(*back, 0, ok);
    Check(ok);
    Check(second == first);
}

void FuzzPerformance(uint8_t release, const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    const uint8_t id[4] = {9, 0, release, 0x18};
    auto item = MakeItem(id, data, size, kKindStylePerformance);
    std::unique_ptr<SingleStylePerfStorage> perf = CreateStylePerfStorage(*item, nullptr);
    if (!perf) return;
    perf->GetStyleBank();
    (void)perf->SetStylePosition(perf->GetStylePosition());
    bool ok = false;
    const std::vector<uint8_t> written = Write(*perf, 0, ok);
    Check(ok && written == std::vector<uint8_t>(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t release = data[0] % 6;
    FuzzEntry(release, data + 1, size - 1);
    FuzzPerformance(data[0] & 3, data + 1, size - 1);
    return 0;
}
