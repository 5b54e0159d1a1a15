// Reads arbitrary bytes as PCM information items of every layout (versions
// 1 to 7 whole; version 0 as four items of banks 0 to 3, split where the
// first three bytes say, merged into one storage) and as PCM data items of
// both versions. Whatever is read is written, read back and written again:
// the two writings must be the same bytes, and what was read back must hold
// as many records as the first reading.
#include "platform/Chunk.h"
#include "platform/LittleEndian.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/SinglePCMStorage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Lumora::Ordivo;
using Bytes = std::vector<uint8_t>;

void Check(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

std::shared_ptr<ChunkedFileReaderItem> Item(const uint8_t id[4], uint8_t kind, uint8_t bank,
                                            const uint8_t* data, size_t size)
{
    auto item = std::make_shared<ChunkedFileReaderItem>();
    item->header.key.kind = kind;
    item->header.key.bank = bank;
    item->header.key.position = 0;
    item->header.itemVersion = id[1];
    item->header.itemRelease = id[2];
    item->header.SetNameW(L"Fuzz");
    static const uint8_t none = 0;
    item->chunk = std::make_unique<CChunkOrphan>(
        SChunkHdr(GetLE32(id), static_cast<uint32_t>(size)), size ? data : &none, true);
    return item;
}

// Every item of a storage as written: its bytes, or empty when refused.
std::vector<Bytes> WriteAll(SingleResourceStorage& storage, bool& ok)
{
    std::vector<Bytes> items;
    ok = true;
    for (int n = 0; n < storage.GetItemCount(); ++n) {
        uint8_t id[4];
        storage.GetChunkId(id, n);
        CChunkOrphan chunk(SChunkHdr(GetLE32(id), 0));
        std::wstring message;
        const bool written = storage.WriteItem(chunk, n, message);
        Check(chunk.Rewind());
        ok = ok && written;
        Bytes bytes;
        if (written && chunk.GetBuffer() != nullptr)
            bytes.assign(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetDataSize());
        items.push_back(bytes);
    }
    return items;
}

void SameCounts(SinglePCMInfoStorage& a, SinglePCMInfoStorage& b)
{
    Check(a.GetSampleCount() == b.GetSampleCount());
    Check(a.GetDrumSampleCount() == b.GetDrumSampleCount());
    Check(a.GetSampleRangeCount() == b.GetSampleRangeCount());
    Check(a.GetMultisampleCount() == b.GetMultisampleCount());
}

// Merges four version-0 items into one storage; null when none was read.
std::unique_ptr<SinglePCMInfoStorage> ReadVersion0(const Bytes (&parts)[4])
{
    static const uint8_t id[4] = {7, 0, 0, 0x18};
    std::unique_ptr<SinglePCMInfoStorage> pending;
    for (uint8_t bank = 0; bank < 4; ++bank)
        pending = CreatePCMInfoStorage(
            *Item(id, kKindPCMInfo, bank, parts[bank].data(), parts[bank].size()),
            std::move(pending));
    return pending;
}

void FuzzVersion0(const uint8_t* data, size_t size)
{
    if (size < 3) return;
    Bytes parts[4];
    size_t at = 3;
    for (int n = 0; n < 3; ++n) {
        const size_t length = std::min<size_t>(data[n] * 4u, size - at);
        parts[n].assign(data + at, data + at + length);
        at += length;
    }
    parts[3].assign(data + at, data + size);
    auto first = ReadVersion0(parts);
    if (!first) return;
    // One item per list that holds records, each under its list's bank;
    // an empty list has no item.
    Check(first->GetItemCount() <= 4);
    bool ok = false;
    const std::vector<Bytes> written = WriteAll(*first, ok);
    if (!ok) return;
    Bytes again[4];
    for (int n = 0; n < first->GetItemCount(); ++n) {
        const uint8_t bank = first->GetBank(n);
        Check(bank < 4 && again[bank].empty() && !written[size_t(n)].empty());
        again[bank] = written[size_t(n)];
    }
    auto second = ReadVersion0(again);
    Check(second != nullptr);
    SameCounts(*first, *second);
    bool okAgain = false;
    Check(WriteAll(*second, okAgain) == written);
    Check(okAgain);
}

void FuzzInfo(const uint8_t id[4], const uint8_t* data, size_t size)
{
    auto first = CreatePCMInfoStorage(*Item(id, kKindPCMInfo, 0, data, size), nullptr);
    if (!first) return;
    bool ok = false;
    const std::vector<Bytes> written = WriteAll(*first, ok);
    // Only a type a version-1 layout cannot hold is refused.
    if (!ok) return;
    Check(written.size() == 1);
    auto second = CreatePCMInfoStorage(
        *Item(id, kKindPCMInfo, 0, written[0].data(), written[0].size()), nullptr);
    Check(second != nullptr);
    SameCounts(*first, *second);
    bool okAgain = false;
    Check(WriteAll(*second, okAgain) == written);
    Check(okAgain);
    std::unique_ptr<SinglePCMInfoStorage> copy(second->Clone());
    Check(WriteAll(*copy, okAgain) == written);
}

void FuzzData(const uint8_t id[4], const uint8_t* data, size_t size)
{
    auto first = CreatePCMDataStorage(*Item(id, kKindPCMData, 0, data, size));
    if (!first) return;
    Check(static_cast<uint64_t>(first->GetDataSize()) <= size);
    bool ok = false;
    const std::vector<Bytes> written = WriteAll(*first, ok);
    Check(ok && written.size() == 1);
    auto second =
        CreatePCMDataStorage(*Item(id, kKindPCMData, 0, written[0].data(), written[0].size()));
    Check(second != nullptr);
    bool okAgain = false;
    Check(WriteAll(*second, okAgain) == written);
    Check(okAgain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t infoIds[][4] = {
        {7, 0, 1, 0x18},  {7, 0, 5, 0x18},  {17, 0, 0, 0x18}, {17, 1, 0, 0x18},
        {17, 2, 0, 0x18}, {17, 3, 0, 0x18}, {17, 4, 0, 0x18}, {17, 5, 7, 0x18},
    };
    static const uint8_t dataIds[][4] = {{7, 0, 2, 0x18}, {7, 0, 5, 0x18}, {18, 0, 0, 0x18}};
    for (const auto& id : infoIds) FuzzInfo(id, data, size);
    FuzzVersion0(data, size);
    for (const auto& id : dataIds) FuzzData(id, data, size);
    ResetSampleNameCounter();
    return 0;
}
