#include "songdb/ResourceFileImporter.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <optional>

#include "platform/Chunk.h"
#include "platform/ResourceLink.h"
#include "songdb/BlackBoxStorage.h"
#include "songdb/SinglePCMStorage.h"
#include "songdb/SingleSoundStorage.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleStyleStorage.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

namespace Lumora {
namespace Ordivo {

namespace {

const uint8_t kRawFlag = 0x40;
// Sound items that are no sounds of their own: chunk type 7, release 0 at
// bank 7 or 8, position 127.
const uint8_t kSkippedSoundType = 7;
const uint8_t kSkippedSoundRelease = 0;
const uint8_t kSkippedSoundBankA = 7;
const uint8_t kSkippedSoundBankB = 8;
const uint8_t kSkippedSoundPosition = 127;
const int kLastPCMInfoLayout = 7;

// The link resolver, shared by every importer alive: installed when the
// first is made, the previous one restored when the last goes. It holds no
// state, so one instance outliving them all is never used after it is gone.
class LinkResolverInstall {
public:
    static void Acquire()
    {
        LinkResolverInstall& self = Instance();
        if (self.users++ == 0) self.previous = CResourceLink::GetResolver();
        CResourceLink::SetResolver(&self.resolver);
    }
    static void Release()
    {
        LinkResolverInstall& self = Instance();
        if (self.users == 0 || --self.users != 0) return;
        if (CResourceLink::GetResolver() == &self.resolver)
            CResourceLink::SetResolver(self.previous);
        self.previous = nullptr;
    }

private:
    static LinkResolverInstall& Instance()
    {
        static LinkResolverInstall instance;
        return instance;
    }
    CDeserializableTripletByAlias resolver;
    IDeserializableTripletStrategy* previous = nullptr;
    int users = 0;
};

std::wstring ItemText(const ChunkedFileReaderItem& item)
{
    std::wstring name;
    (void)item.header.GetNameW(name);  // a name that is not UTF-8 shows what came before the fault
                                       // clang-format off
    return L"'" + name + L"' (kind " + std::to_wstring(item.header.key.kind) + L", bank " +
           std::to_wstring(item.header.key.bank) + L", position " + std::to_wstring(item.header.key.position) +
                                       // clang-format on
           L")";
}

uint64_t KeyOf(const SingleResourceStorage& storage)
{
    return (uint64_t(storage.GetKind(0)) * 256 + storage.GetBank(0)) * 65536 +
           storage.GetPosition(0);
}

std::shared_ptr<SingleResourceStorage> Opaque(const ChunkedFileReaderItem& item)
{
    return std::shared_ptr<SingleResourceStorage>(BlackBoxStorage::CreateBlackBoxStorage(item));
}

}  // namespace

ResourceFileImporter::ResourceFileImporter(const std::wstring& path, bool enableAll, bool recover)
    : reader(path, recover)
{
    for (bool& kind : enabled) kind = enableAll;
    LinkResolverInstall::Acquire();
}

ResourceFileImporter::ResourceFileImporter(bool enableAll)
{
    for (bool& kind : enabled) kind = enableAll;
    LinkResolverInstall::Acquire();
}

ResourceFileImporter::~ResourceFileImporter()
{
    Clear();
    reader.Close();
    LinkResolverInstall::Release();
}

void ResourceFileImporter::EnableKind(int kind)
{
    if (kind < 0 || kind >= kKindCount) return;
    enabled[kind] = true;
    if (kind == kKindStyle || kind == kKindTuneDeckEntry) enabled[kKindStylePerformance] = true;
}

bool ResourceFileImporter::IsKindEnabled(int kind) const
{
    return kind >= 0 && kind < kKindCount && enabled[kind];
}

std::shared_ptr<SingleResourceStorage> ResourceFileImporter::GetStorage(size_t n) const
{
    return n < storages.size() ? storages[n] : nullptr;
}

void ResourceFileImporter::Clear()
{
    storages.clear();
    pendingPCMInfo.reset();
    dropped.clear();
}

int ResourceFileImporter::ImportBuffer(const uint8_t* buffer, uint32_t size)
{
    Clear();
    if (!reader.Open(buffer, size)) return 0;
    return Import();
}

int ResourceFileImporter::Import()
{
    Clear();
    if (!reader.IsOpen()) return 0;
    // The store does not change while a file is imported: the names of the
    // list entries are looked up in it from an index made once for the
    // whole file, not by a walk of the store per name.
    std::optional<CTDSongsStore::LookupScope> lookups;
    if (songsStore) lookups.emplace(*songsStore);
    std::copy(std::begin(enabled), std::end(enabled), std::begin(savedKinds));
    enabled[kKindStylePerformance] = false;
    const bool performancesLater = savedKinds[kKindStyle] || savedKinds[kKindTuneDeckEntry];
    // The walk reads every item once; the performances it meets wait until
    // every style and entry exists.
    std::vector<std::shared_ptr<ChunkedFileReaderItem>> performances;
    int count = ImportPass(performancesLater ? &performances : nullptr);
    for (const std::wstring& line : reader.GetErrors()) dropped.push_back(line);
    if (performancesLater) {
        for (bool& kind : enabled) kind = false;
        enabled[kKindStylePerformance] = true;
        for (const std::shared_ptr<ChunkedFileReaderItem>& item : performances) Take(*item, count);
        InsertPendingPCMInfo(count);
    }
    std::copy(std::begin(savedKinds), std::end(savedKinds), std::begin(enabled));
    if (reader.IsRootRecovered()) {
        // Where the file ends, and what could be taken from it.
        const uint64_t end = reader.GetBufferSize();
        const uint64_t declared = reader.GetDeclaredFileSize();
        // clang-format off
        std::wstring line = declared > end ? L"truncated at byte " + std::to_wstring(end)
                                           : L"its root size is damaged (" + std::to_wstring(declared) +
                                                 L" bytes declared, " + std::to_wstring(end) + L" in the file)";
        dropped.push_back(line + L"; " + std::to_wstring(count) + L" entries read");
        // clang-format on
    }
    return count;
}

int ResourceFileImporter::ImportPass(
    std::vector<std::shared_ptr<ChunkedFileReaderItem>>* performances)
{
    const uint32_t n = reader.GetIndexCount();
    if (!reader.Rewind()) return 0;
    int count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        std::shared_ptr<ChunkedFileReaderItem> item = reader.NextItem();
        if (!item) continue;
        if (IsKindEnabled(item->header.key.kind))
            Take(*item, count);
        else if (performances && item->header.key.kind == kKindStylePerformance)
            performances->push_back(std::move(item));
        else
            // A caller that rewrites the file from what it took would lose
            // the item: it is listed.
            Drop(*item, L"of a kind not read from this file");
    }
    InsertPendingPCMInfo(count);
    return count;
}

void ResourceFileImporter::Take(const ChunkedFileReaderItem& item, int& count)
{
    std::shared_ptr<SingleResourceStorage> storage = Create(item, count);
    if (!storage) return;
    Insert(storage);
    storage->ClearModified();
    ++count;
}

void ResourceFileImporter::InsertPendingPCMInfo(int& count)
{
    if (!pendingPCMInfo) return;
    // Its modified mark stays as the PCM information reader left it.
    Insert(std::shared_ptr<SingleResourceStorage>(std::move(pendingPCMInfo)));
    ++count;
}

void ResourceFileImporter::Drop(const ChunkedFileReaderItem& item, const std::wstring& why)
{
    dropped.push_back(L"Item " + ItemText(item) + L": " + why);
}

std::shared_ptr<SingleResourceStorage>
ResourceFileImporter::Create(const ChunkedFileReaderItem& item, int& count)
{
    if (!item.IsValid()) {
        // An item without its data was listed by the reader. One whose
        // flags mark it as not valid is listed here: a caller that rewrites
        // the file from what it took would lose it.
        if (item.GetChunk()) {
            wchar_t flags[8];
            std::swprintf(flags, 8, L"0x%02X", unsigned(item.GetChunk()->GetFlags()));
            Drop(item, L"its header has the invalid flags byte " + std::wstring(flags));
        }
        return nullptr;
    }
    const uint8_t kind = item.header.key.kind;
    std::shared_ptr<SingleResourceStorage> made;
    if ((item.GetChunk()->GetFlags() & kRawFlag) != 0) {
        made = Opaque(item);
    } else {
        switch (kind) {
        case kKindSinglePerformance: made = CreateStylePerfStorage(item, targetVersion); break;
        case kKindStyle: made = CreateStyleStorage(item); break;
        case kKindGlobal: return nullptr;  // global items yield no storage
        case kKindSound: {
            const SChunkHdr& header = item.GetChunk()->GetHeader();
            const uint8_t bank = item.header.key.bank;
            if (header.id[0] == kSkippedSoundType && item.GetRelease() == kSkippedSoundRelease &&
                (bank == kSkippedSoundBankA || bank == kSkippedSoundBankB) &&
                item.header.key.position == kSkippedSoundPosition)
                return nullptr;
            made = CreateSoundStorage(item);
            break;
        }
        case kKindPCMInfo: return CreatePCMInfo(item, count);
        case kKindPCMData: made = CreatePCMDataStorage(item); break;
        case kKindStylePerformance: return AttachPerformance(item);
        case kKindPad: made = CreatePadStorage(item); break;
        case kKindTuneDeckEntry: made = SingleTDSongStorage::CreateFromItem(item); break;
        case kKindTuneDeckList: {
            std::vector<std::wstring> unmatched;
            std::wstring name;
            // A name that is not UTF-8 keeps what came before the fault.
            (void)item.header.GetNameW(name);
            made = SingleTDListStorage::CreateFromItem(item, songsStore, &unmatched);
            for (const std::wstring& entry : unmatched)
                dropped.push_back(L"List '" + name + L"': no entry named '" + entry + L"'");
            break;
        }
        default: made = Opaque(item); break;
        }
    }
    if (!made) Drop(item, L"could not be read");
    return made;
}

std::shared_ptr<SingleResourceStorage>
ResourceFileImporter::CreatePCMInfo(const ChunkedFileReaderItem& item, int& count)
{
    const SChunkHdr& header = item.GetChunk()->GetHeader();
    const int codec = GetPCMInfoVersion(header.id[0], header.id[1], header.id[2]);
    if (codec < 0 || codec > kLastPCMInfoLayout) {
        // A version without a reader is carried unchanged.
        std::shared_ptr<SingleResourceStorage> made = Opaque(item);
        if (!made) Drop(item, L"could not be read");
        return made;
    }
    if (codec == 0) {
        pendingPCMInfo = CreatePCMInfoStorage(item, std::move(pendingPCMInfo));
        if (!pendingPCMInfo) Drop(item, L"could not be read");
        return nullptr;
    }
    // A storage of its own: the one pending so far is kept first.
    InsertPendingPCMInfo(count);
    pendingPCMInfo = CreatePCMInfoStorage(item, nullptr);
    if (!pendingPCMInfo) Drop(item, L"could not be read");
    return nullptr;
}

std::shared_ptr<SingleResourceStorage>
ResourceFileImporter::AttachPerformance(const ChunkedFileReaderItem& item)
{
    const uint8_t bank = item.header.key.bank;
    const uint8_t position = item.header.key.position;
    for (const std::shared_ptr<SingleResourceStorage>& owner : storages) {
        const uint8_t kind = owner->GetKind(0);
        const bool styleMatch =
            kind == kKindStyle && owner->GetBank(0) == bank && owner->GetPosition(0) == position;
        // The entry's performance bank is its bank + 32, modulo 256.
        const bool entryMatch =
            kind == kKindTuneDeckEntry && owner->GetPosition(0) == position &&
            static_cast<uint8_t>(owner->GetBank(0) + SingleTDSongStorage::kPerformanceBankOffset) ==
                bank;
        if (!styleMatch && !entryMatch) continue;
        // A performance its owner cannot read is gone: it is listed.
        if (auto* style = dynamic_cast<SingleStyleStorage*>(owner.get())) {
            if (!style->AttachPerformance(item, targetVersion)) Drop(item, L"could not be read");
            return nullptr;
        }
        if (auto* entry = dynamic_cast<SingleTDSongStorage*>(owner.get())) {
            if (!entry->AttachPerformance(item, targetVersion)) Drop(item, L"could not be read");
            return nullptr;
        }
        // The owner was read raw: the performance stays beside it, raw too.
        std::shared_ptr<SingleResourceStorage> made = Opaque(item);
        if (!made) Drop(item, L"could not be read");
        return made;
    }
    Drop(item, L"performance without a style or entry to belong to");
    return nullptr;
}

void ResourceFileImporter::Insert(const std::shared_ptr<SingleResourceStorage>& storage)
{
    if (!sorted) {
        storages.push_back(storage);
        return;
    }
    // The list is in key order already: the first storage whose key is not
    // below the new one's is found by halving, so a file of thousands of
    // items is not walked once per item. The new storage goes before older
    // ones of its key.
    const uint64_t key = KeyOf(*storage);
    const auto at = std::lower_bound(storages.begin(), storages.end(), key,
                                     [](const std::shared_ptr<SingleResourceStorage>& held,
                                        uint64_t wanted) { return KeyOf(*held) < wanted; });
    storages.insert(at, storage);
}

}  // namespace Ordivo
}  // namespace Lumora
