// Custom lists: following the songs store, the list operations, the list
// chunk byte by byte, reading names back against the store, and round trips.
#include "songdb/SingleTDListStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "songdb/TDSongsStore.h"
#include "tests/platform/support/CountingView.h"
#include "tests/songdb/support/EntryTestSupport.h"
#include "tests/songdb/support/RecordingProgressListener.h"

namespace {

using namespace Lumora::Ordivo;
using Entry = std::shared_ptr<SingleTDSongStorage>;
using Bytes = std::vector<uint8_t>;

Entry Make(const std::wstring& name)
{
    return std::make_shared<SingleTDSongStorage>(name, kSongMidi, nullptr);
}

// One name sub-chunk {number, 0, release, 0x08} holding the code page 1252
// bytes and the 16-bit units given (each closed by its 0).
Bytes Sub(uint8_t number, uint8_t release, const Bytes& narrow, const std::vector<uint16_t>& wide)
{
    Bytes data = narrow;
    data.push_back(0);
    for (uint16_t unit : wide) {
        data.push_back(static_cast<uint8_t>(unit >> 8));
        data.push_back(static_cast<uint8_t>(unit));
    }
    data.push_back(0);
    data.push_back(0);
    Bytes out = {number, 0, release, 0x08, 0, 0, 0, static_cast<uint8_t>(data.size())};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::shared_ptr<ChunkedFileReaderItem> ListItem(const Bytes& data, uint8_t version = 0,
                                                uint8_t release = 1,
                                                const std::wstring& name = L"Gig")
{
    const uint8_t id[4] = {8, version, release, 0x10};
    return entrytest::MakeItem(id, data, kKindTuneDeckList, 0, 3, name);
}

// A store holding A, B, C, D and a list registered with it.
struct StoreWithList {
    StoreWithList()
    {
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) {
            entries.push_back(Make(name));
            EXPECT_TRUE(store.Add(entries.back()));
        }
    }
    CTDSongsStore store{kNumberingAutomatic, nullptr};
    std::vector<Entry> entries;
    SingleTDListStorage list{L"Gig", &store};

    std::string Names() const
    {
        std::string out;
        for (const Entry& e : list.GetEntries()) out += char(e->GetName(0)[0]);
        return out;
    }
};

TEST(SingleTDListStorageTest, NewListFields)
{
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    SingleTDListStorage list(L"  My list  ", &store);
    EXPECT_EQ(list.GetName(0), L"  My list  ");  // lists are not trimmed
    EXPECT_EQ(list.GetKind(0), kKindTuneDeckList);
    EXPECT_EQ(list.GetKindName(), L"TuneDeck List");
    EXPECT_EQ(list.GetSourceChunkType(), 8);
    EXPECT_EQ(list.GetTargetChunkType(0), 8);
    EXPECT_EQ(list.GetSourceVersionRelease(), 0);
    EXPECT_EQ(list.GetTargetVersion(0), 0);
    EXPECT_EQ(list.GetTargetRelease(0), 0);
    EXPECT_TRUE(list.IsModified());
    EXPECT_TRUE(list.IsRegistered());
    EXPECT_TRUE(store.IsObserver(&list));
    EXPECT_EQ(list.GetStore(), &store);

    SingleTDListStorage loose(L"Loose", nullptr);
    EXPECT_FALSE(loose.IsRegistered());
}

// Removed entries leave the list (every occurrence), replaced ones are
// replaced in place, clearing empties it; a list never vetoes and its
// reactions leave the modified mark alone.
TEST(SingleTDListStorageTest, FollowsTheStore)
{
    const struct {
        const char* name;
        void (*change)(StoreWithList&);
        const char* result;
    } cases[] = {
        // clang-format off
        {"removal of an entry held twice", [](StoreWithList& s) { EXPECT_TRUE(s.store.RemoveAt(0)); }, "BC"},
        {"replacement of an entry held twice", [](StoreWithList& s) { EXPECT_TRUE(s.store.ReplaceAt(Make(L"Z"), 0)); }, "ZBZC"},
        {"replacement by itself", [](StoreWithList& s) { EXPECT_TRUE(s.store.ReplaceAt(s.entries[0], 0)); }, "ABAC"},
        {"replacement by nothing", [](StoreWithList& s) { EXPECT_TRUE(s.store.ReplaceAt(nullptr, 0)); }, "BC"},
        {"clear", [](StoreWithList& s) { s.store.Clear(nullptr); }, ""},
        {"move", [](StoreWithList& s) { EXPECT_TRUE(s.store.Move(0, 4)); }, "ABAC"},
        {"addition", [](StoreWithList& s) { EXPECT_TRUE(s.store.Add(Make(L"E"))); }, "ABAC"},
        {"mode change", [](StoreWithList& s) { s.store.SetNumberingMode(kNumberingManual); }, "ABAC"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWithList s;
        for (int i : {0, 1, 0, 2})
            EXPECT_TRUE(s.list.Insert(s.entries[static_cast<size_t>(i)], -1));
        s.list.ClearModified();
        c.change(s);
        EXPECT_EQ(s.Names(), c.result);
        EXPECT_FALSE(s.list.IsModified());
    }

    // A clipboard copy does not follow the store.
    StoreWithList s;
    EXPECT_TRUE(s.list.Insert(s.entries[1], -1));
    SingleTDListStorage copy(s.list);
    std::unique_ptr<SingleResourceStorage> clone(s.list.Clone());
    EXPECT_FALSE(copy.IsRegistered());
    EXPECT_TRUE(copy.IsModified());
    EXPECT_EQ(copy.GetStore(), &s.store);
    s.store.Clear(nullptr);
    EXPECT_EQ(s.list.GetCount(), 0u);
    ASSERT_EQ(copy.GetCount(), 1u);
    EXPECT_EQ(copy.GetAt(0), s.entries[1]);
    EXPECT_EQ(static_cast<SingleTDListStorage*>(clone.get())->GetCount(), 1u);
    EXPECT_TRUE(s.store.IsObserver(&s.list));
    EXPECT_FALSE(s.store.IsObserver(&copy));
}

TEST(SingleTDListStorageTest, ListOperations)
{
    StoreWithList s;
    for (int i : {0, 1, 2}) EXPECT_TRUE(s.list.Insert(s.entries[static_cast<size_t>(i)], -1));
    EXPECT_TRUE(s.list.Insert(s.entries[3], 100));
    EXPECT_TRUE(s.list.Insert(s.entries[3], 0));
    EXPECT_FALSE(s.list.Insert(nullptr, 0));
    EXPECT_EQ(s.Names(), "DABCD");
    EXPECT_EQ(s.list.IndexOf(s.entries[3].get()), 0);
    EXPECT_EQ(s.list.IndexOf(s.entries[2].get()), 3);
    EXPECT_EQ(s.list.IndexOf(nullptr), -1);
    EXPECT_FALSE(s.list.RemoveAt(5));
    EXPECT_FALSE(s.list.RemoveAt(-1));
    EXPECT_TRUE(s.list.RemoveAt(0));
    EXPECT_EQ(s.Names(), "ABCD");
    EXPECT_EQ(s.list.GetAt(4), nullptr);
    EXPECT_EQ(s.list.GetAt(-1), nullptr);
}

// The views of a list hear its updates and that it goes away; a copy has no
// views of its own to begin with.
TEST(SingleTDListStorageTest, ViewsOfAList)
{
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    viewtest::CountingView view;
    auto list = std::make_unique<SingleTDListStorage>(L"Gig", &store);
    view.Attach(list.get());
    list->BeginUpdate();
    list->EndUpdate();
    EXPECT_EQ(view.rebuilds, 1);
    SingleTDListStorage copy(*list);
    copy.Update();
    EXPECT_EQ(view.refreshes, 0);
    const SingleTDListStorage* gone = list.get();
    EXPECT_TRUE(store.IsObserver(gone));
    list.reset();
    ASSERT_EQ(view.destroyedWith.size(), 1u);
    EXPECT_FALSE(store.IsObserver(gone));
}

// A copy may outlive the store it came from.
TEST(SingleTDListStorageTest, CopyOutlivesTheStore)
{
    std::unique_ptr<SingleTDListStorage> copy;
    {
        CTDSongsStore store(kNumberingAutomatic, nullptr);
        Entry a = Make(L"A");
        EXPECT_TRUE(store.Add(a));
        SingleTDListStorage list(L"Gig", &store);
        EXPECT_TRUE(list.Insert(a, -1));
        copy.reset(list.Clone());
    }
    EXPECT_EQ(copy->GetCount(), 1u);
    copy.reset();
}

// The list chunk: one sub-chunk 00 00 01 08 per element, the name in code
// page 1252 and as 16-bit units.
TEST(SingleTDListStorageTest, ChunkBytes)
{
    StoreWithList s;
    EXPECT_TRUE(s.entries[0]->SetName(L"Caf\u00e9"));
    EXPECT_TRUE(s.entries[1]->SetName(L"Pop"));
    EXPECT_TRUE(s.list.Insert(s.entries[0], -1));
    EXPECT_TRUE(s.list.Insert(s.entries[1], -1));
    EXPECT_TRUE(s.list.Insert(s.entries[0], -1));
    const entrytest::Written written = entrytest::WriteOne(s.list, 0);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(Bytes(written.id, written.id + 4), (Bytes{8, 0, 0, 0x10}));
    const Bytes cafe = {0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x0F,  // header
                        0x43, 0x61, 0x66, 0xE9, 0x00,                    // "Café" in 1252
                        0x00, 0x43, 0x00, 0x61, 0x00, 0x66, 0x00, 0xE9, 0x00, 0x00};
    const Bytes pop = {0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x0C, 0x50, 0x6F,
                       0x70, 0x00, 0x00, 0x50, 0x00, 0x6F, 0x00, 0x70, 0x00, 0x00};
    EXPECT_EQ(written.data, Join({cafe, pop, cafe}));

    // An empty list writes an empty chunk; items past 0 do not exist.
    SingleTDListStorage empty(L"Empty", &s.store);
    const entrytest::Written none = entrytest::WriteOne(empty, 0);
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.data.empty());
    const entrytest::Written past = entrytest::WriteOne(s.list, 1);
    EXPECT_FALSE(past.ok);
    EXPECT_EQ(past.id[3], 0x7F);
    EXPECT_EQ(s.list.GetItemCount(), 1);
}

// The target bank gives the entries' TDSONG version and release, not the
// TDLIST ones; only version 0, release 0..3 is written.
TEST(SingleTDListStorageTest, TargetVersions)
{
    const struct {
        const char* name;
        const char* chunk;
        bool writes;
        uint8_t id[4];
    } cases[] = {
        {"TDSONG 0.0 beside TDLIST 0.1",
         "<TDSONG version='0' release='0'/><TDLIST version='0' release='1'/>",
         true,
         {8, 0, 0, 0x10}},
        {"TDSONG 0.3", "<TDSONG version='0' release='3'/>", true, {8, 0, 3, 0x10}},
        {"TDSONG 0.4", "<TDSONG version='0' release='4'/>", false, {8, 0, 4, 0x10}},
        {"TDSONG 1.0", "<TDSONG version='1' release='0'/>", false, {8, 1, 0, 0x10}},
        {"no TDSONG keeps what it had", "<TDLIST version='0' release='2'/>", true, {8, 0, 0, 0x10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto product = ProductTest::ProductWithVersion(std::string("<CHUNK>") + c.chunk +
                                                       "</CHUNK><BANK name='B'/>");
        StoreWithList s;
        EXPECT_TRUE(s.list.Insert(s.entries[0], -1));
        s.list.SetTargetBank(entrytest::FirstBank(product));
        const entrytest::Written written = entrytest::WriteOne(s.list, 0);
        EXPECT_EQ(Bytes(written.id, written.id + 4), Bytes(c.id, c.id + 4));
        EXPECT_EQ(written.ok, c.writes);
        if (c.writes) {
            EXPECT_TRUE(written.message.empty());
            EXPECT_FALSE(written.data.empty());
        } else {
            EXPECT_EQ(written.message, L"unsupported target version (target=" +
                                           std::to_wstring(c.id[1]) + L"." +
                                           std::to_wstring(c.id[2]) + L")");
            EXPECT_TRUE(written.data.empty());
        }
    }

    // Without a bank the target returns to the source.
    auto product = ProductTest::ProductWithVersion(
        "<CHUNK><TDSONG version='0' release='3'/></CHUNK><BANK name='B'/>");
    auto item = ListItem(Bytes(), 0, 2);
    auto list = SingleTDListStorage::CreateFromItem(*item, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    list->SetTargetBank(entrytest::FirstBank(product));
    EXPECT_EQ(list->GetTargetRelease(0), 3);
    list->SetTargetBank(nullptr);
    EXPECT_EQ(list->GetTargetBank(), nullptr);
    EXPECT_EQ(list->GetTargetChunkType(0), 8);
    EXPECT_EQ(list->GetTargetVersion(0), 0);
    EXPECT_EQ(list->GetTargetRelease(0), 2);
}

// Names read back against the store: the 16-bit form where the sub-chunk's
// release says it is there, other sub-chunks skipped, the first entry of a
// name taken, and every unmatched name reported.
TEST(SingleTDListStorageTest, ReadingMatchesNamesInTheStore)
{
    StoreWithList s;
    Entry twin = Make(L"B");
    EXPECT_TRUE(s.store.Insert(twin, 0));  // an earlier B than the original one
    EXPECT_TRUE(s.entries[2]->SetName(L"Caf\u00e9"));
    const Bytes data = Join({
        Sub(0, 1, {'C', 'a', 'f', 'e'}, {'C', 'a', 'f', 0xE9}),  // the 16-bit form wins
        Sub(0, 0, {'A'}, {'X'}),                                 // release 0: 1252 only
        Sub(1, 1, {'D'}, {'D'}),                                 // not a name: skipped
        Sub(0, 1, {'B'}, {'B'}),
        Sub(0, 1, {'Q'}, {'Q'}),  // not in the store
        Sub(0, 1, {'a'}, {'a'}),  // names match exactly
        Sub(0, 1, {'D'}, {'D'}),
    });
    auto item = ListItem(data, 0, 3, L"Gig");
    std::vector<std::wstring> unmatched;
    auto list = SingleTDListStorage::CreateFromItem(*item, &s.store, &unmatched);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(0), L"Gig");
    EXPECT_EQ(list->GetPosition(0), 3);
    EXPECT_TRUE(list->IsRegistered());
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetAt(0), s.entries[2]);
    EXPECT_EQ(list->GetAt(1), s.entries[0]);
    EXPECT_EQ(list->GetAt(2), twin);
    EXPECT_EQ(list->GetAt(3), s.entries[3]);
    EXPECT_EQ(unmatched, (std::vector<std::wstring>{L"Q", L"a"}));

    // It follows the store like any list.
    EXPECT_TRUE(s.store.RemoveAt(0));
    EXPECT_EQ(list->GetCount(), 3u);

    // Without a store the list is empty and nothing is reported.
    unmatched.clear();
    auto loose = SingleTDListStorage::CreateFromItem(*item, nullptr, &unmatched);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetCount(), 0u);
    EXPECT_TRUE(unmatched.empty());
}

TEST(SingleTDListStorageTest, ItemsThatGiveNoList)
{
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    const Bytes data = Sub(0, 1, {'A'}, {'A'});
    const struct {
        const char* name;
        std::shared_ptr<ChunkedFileReaderItem> item;
        bool list;
    } cases[] = {
        {"version 1", ListItem(data, 1, 0), false},
        {"release 4", ListItem(data, 0, 4), false},
        {"release 3", ListItem(data, 0, 3), true},
        {"release 0", ListItem(data, 0, 0), true},
        {"no chunk", std::make_shared<ChunkedFileReaderItem>(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = SingleTDListStorage::CreateFromItem(*c.item, &store, nullptr);
        EXPECT_EQ(list != nullptr, c.list);
    }
    EXPECT_EQ(store.GetCount(), 0u);

    // A damaged sub-chunk ends the names; those before it stay.
    Bytes damaged = Join({Sub(0, 1, {'A'}, {'A'}), Bytes{0, 0, 1, 0x08, 0, 0, 0, 0x40, 'B'}});
    Entry a = Make(L"A");
    EXPECT_TRUE(store.Add(a));
    auto item = ListItem(damaged);
    auto list = SingleTDListStorage::CreateFromItem(*item, &store, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetAt(0), a);
}

// Write, read against the same store, write again: the same bytes.
TEST(SingleTDListStorageTest, RoundTrip)
{
    StoreWithList s;
    EXPECT_TRUE(s.entries[1]->SetName(L"\u0141\u00f3d\u017a \u20ac"));  // outside 1252 in part
    for (int i : {3, 1, 0, 1}) EXPECT_TRUE(s.list.Insert(s.entries[static_cast<size_t>(i)], -1));
    for (uint8_t release : {0, 1, 3}) {
        SCOPED_TRACE(int(release));
        // clang-format off
        auto product = ProductTest::ProductWithVersion("<CHUNK><TDSONG version='0' release='" +
                                                       std::to_string(release) + "'/></CHUNK><BANK name='B'/>");
        // clang-format on
        s.list.SetTargetBank(entrytest::FirstBank(product));
        const entrytest::Written first = entrytest::WriteOne(s.list, 0);
        ASSERT_TRUE(first.ok);
        auto item = ListItem(first.data, first.id[1], first.id[2], s.list.GetName(0));
        std::vector<std::wstring> unmatched;
        auto read = SingleTDListStorage::CreateFromItem(*item, &s.store, &unmatched);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(unmatched.empty());
        EXPECT_EQ(read->GetEntries(), s.list.GetEntries());
        read->SetTargetBank(entrytest::FirstBank(product));
        const entrytest::Written second = entrytest::WriteOne(*read, 0);
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(Bytes(second.id, second.id + 4), Bytes(first.id, first.id + 4));
        EXPECT_EQ(second.data, first.data);
    }
}

}  // namespace
