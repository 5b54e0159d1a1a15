// Reads arbitrary bytes as a custom list item (the first byte chooses the
// chunk release, the rest is the item's data) against a small songs store,
// as opening "LISTDB.TDL" does. A list read is written, read back and
// written again: the two writings must be the same bytes, and the list read
// back must hold the same entries. Then the store changes and the lists must
// follow it.
#include "platform/Chunk.h"
#include "platform/LittleEndian.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"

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

std::shared_ptr<ChunkedFileReaderItem> Item(uint8_t release, const uint8_t* data, size_t size)
{
    auto item = std::make_shared<ChunkedFileReaderItem>();
    item->header.key.kind = kKindTuneDeckList;
    item->header.key.bank = 0;
    item->header.key.position = 0;
    item->header.itemVersion = 0;
    item->header.itemRelease = release;
    item->header.SetNameW(L"Fuzz");
    const uint32_t id =
        8u | (uint32_t(release) << 16) | (uint32_t(SingleTDListStorage::kItemFlags) << 24);
    item->chunk =
        std::make_unique<CChunkOrphan>(SChunkHdr(id, static_cast<uint32_t>(size)), data, true);
    return item;
}

Bytes Write(SingleTDListStorage& list, uint8_t id[4])
{
    list.GetChunkId(id, 0);
    const uint32_t word = GetLE32(id);
    CChunkOrphan chunk(SChunkHdr(word, 0));
    std::wstring message;
    Check(list.WriteItem(chunk, 0, message));
    Check(chunk.Rewind());
    const uint8_t* p = chunk.GetBuffer();
    return p ? Bytes(p, p + chunk.GetDataSize()) : Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t release = data[0] & 0x07;

    CTDSongsStore store(data[0] & 0x08 ? kNumberingManual : kNumberingAutomatic, nullptr);
    std::vector<std::shared_ptr<SingleTDSongStorage>> entries;
    for (const wchar_t* name : {L"A", L"B", L"A", L"Song", L"Caf\u00e9", L"\u0141"}) {
        entries.push_back(std::make_shared<SingleTDSongStorage>(name, kSongStyle, nullptr));
        Check(store.Add(entries.back()));
    }

    auto item = Item(release, data + 1, size - 1);
    std::vector<std::wstring> unmatched;
    std::unique_ptr<SingleTDListStorage> list =
        SingleTDListStorage::CreateFromItem(*item, &store, &unmatched);
    Check((list != nullptr) == (release <= SingleTDListStorage::kMaxListRelease));
    if (!list) return 0;
    for (const auto& entry : list->GetEntries()) Check(store.IndexOf(entry.get()) >= 0);
    for (const std::wstring& name : unmatched) Check(store.FindByName(name) < 0);

    // Write, read back, write again.
    uint8_t firstId[4];
    const Bytes first = Write(*list, firstId);
    auto again = Item(firstId[2], first.data(), first.size());
    unmatched.clear();
    std::unique_ptr<SingleTDListStorage> read =
        SingleTDListStorage::CreateFromItem(*again, &store, &unmatched);
    Check(read != nullptr);
    Check(unmatched.empty());
    Check(read->GetEntries() == list->GetEntries());
    uint8_t secondId[4];
    Check(Write(*read, secondId) == first);

    // The lists follow the store.
    (void)store.ReplaceAt(nullptr, 1);  // refused or not, the lists must follow
    (void)store.RemoveAt(0);
    for (const SingleTDListStorage* l : {list.get(), read.get()}) {
        Check(l->IndexOf(entries[0].get()) < 0);
        Check(l->IndexOf(entries[1].get()) < 0);
    }
    store.Clear(nullptr);
    Check(list->GetCount() == 0 && read->GetCount() == 0);
    return 0;
}
