/*
 * Keeps an ordered selection of shared song entries in step with the store they belong to, and
 * reads and writes it as a chunk of names. Only names are written, and reading looks each one up
 * in the store, so the store has to be filled before a list is read. New and read lists register
 * as observers, after which the store's callbacks remove, swap or clear their entries; a copy gets
 * no callbacks. SetTargetBank settles the version that WriteItem later checks, so it belongs
 * before writing.
 */
#include "songdb/SingleTDListStorage.h"

#include "platform/Chunk.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/TDSongsStore.h"

namespace Lumora {
namespace Ordivo {

namespace {

// Id bytes of a chunk id word.
uint8_t IdByte(uint32_t id, int n) { return static_cast<uint8_t>(id >> (8 * n)); }

// A version or release of the product database as a byte (-1 reads 255).
uint8_t FormatByte(int32_t value) { return static_cast<uint8_t>(value); }

}  // namespace

// The source fields are set too because SetTargetBank with null copies them into the target; a new
// list then still has version 0, release 0, which WriteItem accepts.
SingleTDListStorage::SingleTDListStorage(const std::wstring& name, CTDSongsStore* store)
    : SingleResourceStorage(kKindTuneDeckList, name, false), store(store), views(this)
{
    (void)SetSourceChunkType(kChunkType);     // the base part never refuses
    (void)SetTargetChunkType(kChunkType);     // the base part never refuses
    (void)SetSourceVersion(kListVersion, 0);  // the base part never refuses
    (void)SetTargetVersion(kListVersion, 0);  // the base part never refuses
    // Comes last, so that the store is given a list whose fields are all set.
    Register();
}

SingleTDListStorage::SingleTDListStorage(const ChunkedFileReaderItem& item, CTDSongsStore* store)
    : SingleResourceStorage(item, false), store(store), views(this)
{
    Register();
}

// The registered flag is not in the initializer list and so keeps its default of false, which
// stops the copy's destructor from calling the store.
SingleTDListStorage::SingleTDListStorage(const SingleTDListStorage& other)
    : SingleResourceStorage(other), IViewable(), IStoreObserver<SingleTDSongStorage>(),
      entries(other.entries), store(other.store), views(this)
{}

SingleTDListStorage::~SingleTDListStorage()
{
    if (registered && store) (void)store->RemoveObserver(this);  // registered: the store holds it
    entries.clear();
    // The views manager tells the views that the list goes away.
}

void SingleTDListStorage::Register()
{
    // Keeps the store's answer, so a registration that was refused is not undone in the
    // destructor.
    if (store) registered = store->AddObserver(this);
}

SingleTDListStorage* SingleTDListStorage::Clone() const { return new SingleTDListStorage(*this); }

void SingleTDListStorage::GetChunkId(uint8_t out[4], int item) const
{
    if (item != 0) {
        out[3] = 0x7F;
        return;
    }
    out[0] = GetTargetChunkType(0);
    out[1] = GetTargetVersion(0);
    out[2] = GetTargetRelease(0);
    out[3] = kItemFlags;
}

bool SingleTDListStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    if (item != 0) return false;
    // A list for any other version or release could not be read back.
    if (GetTargetVersion(0) != kListVersion || GetTargetRelease(0) > kMaxListRelease) {
        // A target of version 1, release 2 ends the message with "(target=1.2)".
        message = L"unsupported target version (target=" + std::to_wstring(GetTargetVersion(0)) +
                  L"." + std::to_wstring(GetTargetRelease(0)) + L")";
        return false;
    }
    bool result = true;
    for (const Entry& entry : entries) {
        std::unique_ptr<CChunk> sub;
        // A sub-chunk that was not created has nothing to close, so the loop goes straight on to
        // the next entry.
        if (!chunk.CreateChunk(sub, kNameChunkId)) {
            result = false;
            continue;
        }
        // The name is asked from the entry at this moment, so one renamed since it joined the list
        // is written under its present name.
        const std::wstring name = entry->GetName(0);
        const bool written = WriteCP1252String(*sub, name) && WriteUTF16String(*sub, name);
        // CloseChunk stands first in the test so that the sub-chunk is closed even when a string
        // failed.
        if (!chunk.CloseChunk(sub) || !written) result = false;
    }
    return result;
}

void SingleTDListStorage::SetTargetBank(CBank* bank)
{
    SingleResourceStorage::SetTargetBank(bank);
    // A refused chunk type or version leaves the one held: writing checks
    // the target it finds.
    if (bank) {
        (void)SetTargetChunkType(kChunkType);
        const CProductVersion* version = bank->GetOwner();
        if (version) {
            // If the base part takes a version of -1, it is held as 255 and WriteItem then refuses
            // the target.
            const SChunkFormat& format = version->GetTDSongChunk();
            (void)SetTargetVersion(FormatByte(format.version), FormatByte(format.release));
        }
        return;
    }
    (void)SetTargetChunkType(GetSourceChunkType());
    (void)SetTargetVersion(GetSourceVersion(), GetSourceRelease());
}

// An entry new to the store does not join the list, and the position is left as it was passed.
bool SingleTDListStorage::OnAdd(IStore<SingleTDSongStorage>*, const Entry&, int&) { return true; }

bool SingleTDListStorage::OnRemove(IStore<SingleTDSongStorage>*, const Entry& entry)
{
    // The index stays put after an erase because the next element moves into its place: removing A
    // from A B A leaves B, with no A skipped.
    for (size_t i = 0; i < entries.size();) {
        if (entries[i] == entry)
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return true;
}

bool SingleTDListStorage::OnReplace(IStore<SingleTDSongStorage>*, const Entry& oldEntry,
                                    const Entry& newEntry)
{
    if (!oldEntry) return true;
    // Each element is looked at once, so a replacement by itself changes nothing.
    std::vector<Entry> kept;
    // The new order is built aside, so entries stays unchanged during the walk. Replacing A by C
    // turns A B A into C B C; an empty newEntry leaves just B.
    kept.reserve(entries.size());
    for (const Entry& element : entries) {
        if (element != oldEntry)
            kept.push_back(element);
        else if (newEntry)
            kept.push_back(newEntry);
    }
    entries.swap(kept);
    return true;
}

// The list holds pointers and no store numbers, so new numbers change nothing in it.
void SingleTDListStorage::OnRenumbered(IStore<SingleTDSongStorage>*) {}

void SingleTDListStorage::OnClear(IStore<SingleTDSongStorage>*) { entries.clear(); }

void SingleTDListStorage::OnModeChanged(IStore<SingleTDSongStorage>*, ENumberingMode) {}

bool SingleTDListStorage::Insert(const Entry& entry, int index)
{
    if (!entry) return false;
    // With 3 entries, index 3 already means the end, and -1 or 4 are turned into 3.
    if (index < 0 || static_cast<size_t>(index) > entries.size())
        index = static_cast<int>(entries.size());
    entries.insert(entries.begin() + index, entry);
    return true;
}

bool SingleTDListStorage::RemoveAt(int index)
{
    // The count itself is outside here, unlike in Insert: with 3 entries only 0 to 2 are valid.
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    entries.erase(entries.begin() + index);
    return true;
}

int SingleTDListStorage::IndexOf(const SingleTDSongStorage* entry) const
{
    // Compares addresses, so a different entry with the same name is not found.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].get() == entry) return static_cast<int>(i);
    return -1;
}

SingleTDListStorage::Entry SingleTDListStorage::GetAt(int index) const
{
    // An index outside the list gives an empty pointer, which the caller has to test for.
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return Entry();
    return entries[static_cast<size_t>(index)];
}

bool SingleTDListStorage::AppendByName(const std::wstring& name)
{
    if (!store) return false;
    const int at = store->FindByName(name);
    if (at < 0) return false;
    // A name already in the list is appended again, so repeated entries survive writing and
    // reading.
    entries.push_back(store->GetAt(at));
    return true;
}

std::unique_ptr<SingleTDListStorage>
SingleTDListStorage::CreateFromItem(const ChunkedFileReaderItem& item, CTDSongsStore* store,
                                    std::vector<std::wstring>* unmatched)
{
    CChunkOrphan* chunk = item.GetChunk();
    // Checked before the list is built, because its constructor registers with the store.
    if (!chunk || item.GetVersion() != kListVersion || item.GetRelease() > kMaxListRelease)
        return nullptr;
    auto list = std::make_unique<SingleTDListStorage>(item, store);
    std::unique_ptr<CChunk> sub;
    while (chunk->OpenNextChunk(sub)) {
        const uint32_t id = sub->GetId();
        // For the id written above, 0x08010000, byte 0 is 0 and matches, and byte 2 is 1, so the
        // 16-bit name is read as well.
        if (IdByte(id, 0) == kNameNumber) {
            std::wstring name;
            // Read even when the second name will be used, since it lies in front of it in the
            // data.
            ReadCP1252String(*sub, name);
            if (IdByte(id, 2) != 0) ReadUTF16String(*sub, name);
            // Without a store no name is looked up: the list stays empty and nothing is added to
            // unmatched.
            if (store && !list->AppendByName(name) && unmatched) unmatched->push_back(name);
        }
        // If a sub-chunk cannot be closed, reading stops and the elements found so far are still
        // returned.
        if (!chunk->CloseChunk(sub)) break;
    }
    return list;
}

}  // namespace Ordivo
}  // namespace Lumora
