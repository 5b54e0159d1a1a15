// The songs store over TuneDeck entries: the slot grid from a target bank,
// entries the target cannot read dropped, selection numbers following a
// replaced entry, marked entries, and the manual mode's addition that gives
// the target bank.
#include "songdb/TDSongsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "songdb/ChunkedFileReader.h"
#include "songdb/SingleTDListStorage.h"
#include "tests/platform/support/CountingView.h"
#include "tests/songdb/support/EntryTestSupport.h"
#include "tests/songdb/support/RecordingStoreObserver.h"

namespace {

using namespace Lumora::Ordivo;
using Entry = std::shared_ptr<SingleTDSongStorage>;
using Observer = storetest::RecordingStoreObserver<SingleTDSongStorage>;

Entry Make(const std::wstring& name, CBank* bank = nullptr)
{
    return std::make_shared<SingleTDSongStorage>(name, kSongStyle, bank);
}

// A bank whose TuneDeck song range is banks first..last of positions slots
// each, for TDSONG release 3, with a performance loader (may be empty).
std::unique_ptr<CProduct> SongsProduct(int first, int last, int positions,
                                       const std::string& loader = "", bool inUse = true)
{
    // clang-format off
    const std::string banks = std::string("<BANK name='B'><TUNEDECK use='") + (inUse ? "yes" : "no") +
                              "'><SONGS bankFrom='" + std::to_string(first) + "' bankTo='" +
                              std::to_string(last) + "' posCount='" + std::to_string(positions) +
                              // clang-format on
                              "'/></TUNEDECK></BANK>";
    return entrytest::EntryProduct(3, loader, banks);
}

// A target bank of 60 banks of 50 positions gives a grid of 3000 slots; the
// whole change is one view update, with the renumbering inside it.
TEST(TDSongsStoreTest, TargetBankGivesTheSongGrid)
{
    auto product = SongsProduct(0, 59, 50);
    CBank* bank = entrytest::FirstBank(product);
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    EXPECT_EQ(store.GetCapacity(), 16129u);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(store.Add(Make(L"S" + std::to_wstring(i))));

    std::vector<std::string> log;
    Observer observer(&log);
    viewtest::CountingView view("v", &log);
    EXPECT_TRUE(store.AddObserver(&observer));
    view.Attach(&store);
    store.SetTargetBank(bank);
    EXPECT_EQ(log, (std::vector<std::string>{"v:viewers-begin", "OnRenumbered", "v:rebuild",
                                             "v:viewers-end"}));
    EXPECT_EQ(store.GetTargetBank(), bank);
    EXPECT_EQ(store.GetCapacity(), 3000u);
    std::string name;
    store.GetArea().GetName(name);
    EXPECT_EQ(name, "TDSongs");
    ASSERT_EQ(store.GetArea().GetRanges().size(), 1u);
    EXPECT_EQ(store.GetArea().GetRanges()[0].GetSlotsPerBank(), 50);
    EXPECT_EQ(store.GetAt(49)->GetBank(0), 0);
    EXPECT_EQ(store.GetAt(49)->GetPosition(0), 49);
    EXPECT_EQ(store.GetAt(50)->GetBank(0), 1);
    EXPECT_EQ(store.GetAt(50)->GetPosition(0), 0);
    // Each entry now writes for the bank's TDSONG release.
    EXPECT_EQ(store.GetAt(0)->GetTargetBank(), bank);
    EXPECT_EQ(store.GetAt(0)->GetTargetRelease(0), 3);
    uint8_t b = 0, p = 0;
    store.IndexToBankPos(2999, b, p);
    EXPECT_EQ(b, 59);
    EXPECT_EQ(p, 49);

    // A null bank changes nothing.
    log.clear();
    store.SetTargetBank(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(store.GetTargetBank(), bank);

    // A bank whose TuneDeck is not in use takes the grid of no ranges.
    auto unused = SongsProduct(0, 59, 50, "", false);
    store.SetTargetBank(entrytest::FirstBank(unused));
    EXPECT_EQ(store.GetCapacity(), 16129u);
    EXPECT_EQ(store.GetAt(50)->GetBank(0), 255);
    EXPECT_EQ(store.GetAt(50)->GetPosition(0), 50);
    EXPECT_TRUE(store.RemoveObserver(&observer));
    view.Detach(&store);
}

// A song range smaller than the store drops the entries past it, and each
// one leaves every list.
TEST(TDSongsStoreTest, SmallerSongRangeDropsEntriesFromTheLists)
{
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    std::vector<Entry> entries;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) {
        entries.push_back(Make(name));
        EXPECT_TRUE(store.Add(entries.back()));
    }
    SingleTDListStorage list(L"Gig", &store);
    for (const Entry& entry : entries) EXPECT_TRUE(list.Insert(entry, -1));

    auto product = SongsProduct(0, 0, 3);
    store.SetTargetBank(entrytest::FirstBank(product));
    EXPECT_EQ(store.GetCount(), 3u);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(2), entries[2]);
    EXPECT_EQ(list.IndexOf(entries[3].get()), -1);
}

// Entries whose performance is of a later generation than the target's
// product version leave the store (and the lists); the walk examines the
// same index again after a removal.
TEST(TDSongsStoreTest, TargetOfAnEarlierGenerationRemovesEntries)
{
    entrytest::FakeCodecs codecs({2, 3});
    auto third = SongsProduct(0, 9, 10, "Q7M3C");
    auto second = SongsProduct(0, 9, 10, "Q7M2C");
    for (ENumberingMode mode : {kNumberingAutomatic, kNumberingManual}) {
        SCOPED_TRACE(mode);
        CTDSongsStore store(mode, nullptr);
        Entry a = Make(L"A", entrytest::FirstBank(third));
        Entry b = Make(L"B", entrytest::FirstBank(third));
        Entry c = Make(L"C", entrytest::FirstBank(second));
        Entry d = Make(L"D", entrytest::FirstBank(third));
        for (const Entry& e : {a, b, c, d}) ASSERT_TRUE(store.Add(e));
        SingleTDListStorage list(L"Gig", &store);
        EXPECT_TRUE(list.Insert(b, -1));
        EXPECT_TRUE(list.Insert(c, -1));

        std::vector<std::string> log;
        Observer observer(&log);
        EXPECT_TRUE(store.AddObserver(&observer));
        store.SetTargetBank(entrytest::FirstBank(second));
        EXPECT_TRUE(store.RemoveObserver(&observer));
        EXPECT_EQ(store.IndexOf(a.get()), -1);
        EXPECT_EQ(store.IndexOf(b.get()), -1);
        EXPECT_EQ(store.IndexOf(d.get()), -1);
        EXPECT_NE(store.IndexOf(c.get()), -1);
        ASSERT_EQ(list.GetCount(), 1u);
        EXPECT_EQ(list.GetAt(0), c);
        int removed = 0;
        for (const std::string& call : log) removed += call.compare(0, 8, "OnRemove") == 0;
        EXPECT_EQ(removed, 3);
    }
}

// ReplaceAt and PlaceAt hand the slot's selection number to the new entry
// (0 for an empty slot); a manual Insert onto an occupied slot keeps the new
// entry's own number.
TEST(TDSongsStoreTest, SelectionNumbersFollowTheSlot)
{
    CTDSongsStore automatic(kNumberingAutomatic, nullptr);
    Entry a = Make(L"A");
    a->SetSelectionNumber(12);
    EXPECT_TRUE(automatic.Add(a));
    Entry b = Make(L"B");
    b->SetSelectionNumber(40);
    EXPECT_TRUE(automatic.ReplaceAt(b, 0));
    EXPECT_EQ(b->GetSelectionNumber(), 12u);
    EXPECT_EQ(automatic.FindBySelectionNumber(12), 0);
    EXPECT_EQ(automatic.FindBySelectionNumber(0), -1);
    EXPECT_EQ(automatic.FindBySelectionNumber(40), -1);

    CRMArea area(kKindTuneDeckEntry, "grid", nullptr);
    ASSERT_TRUE(area.AddRange(CRMBankRange(kKindTuneDeckEntry, -1, 0, 1, 0, 3)));
    CTDSongsStore manual(kNumberingManual, &area);
    Entry c = Make(L"C");
    c->SetSelectionNumber(7);
    EXPECT_TRUE(manual.PlaceAt(c, 1, 1));
    EXPECT_EQ(c->GetSelectionNumber(), 0u);
    EXPECT_EQ(manual.IndexOf(c.get()), 4);

    c->SetSelectionNumber(12);
    Entry d = Make(L"D");
    d->SetSelectionNumber(9);
    EXPECT_TRUE(manual.PlaceAt(d, 1, 1));
    EXPECT_EQ(d->GetSelectionNumber(), 12u);

    Entry e = Make(L"E");
    e->SetSelectionNumber(5);
    EXPECT_TRUE(manual.Insert(e, 4));
    EXPECT_EQ(manual.GetAt(4), e);
    EXPECT_EQ(e->GetSelectionNumber(), 5u);
    EXPECT_EQ(manual.FindBySelectionNumber(0), -1);

    // A refused replacement leaves the number alone.
    Entry f = Make(L"F");
    f->SetSelectionNumber(3);
    EXPECT_FALSE(manual.PlaceAt(f, 2, 0));
    EXPECT_FALSE(automatic.ReplaceAt(f, 5));
    EXPECT_EQ(f->GetSelectionNumber(), 3u);
}

// A manual store asks its observers before an addition, gives the entry the
// target bank (so it writes for the target) and brackets it as one update.
TEST(TDSongsStoreTest, ManualAddGivesTheTargetBank)
{
    auto product = SongsProduct(0, 1, 3);
    CBank* bank = entrytest::FirstBank(product);
    CTDSongsStore store(kNumberingManual, nullptr);
    store.SetTargetBank(bank);
    EXPECT_EQ(store.GetCount(), 6u);

    std::vector<std::string> log;
    Observer observer(&log);
    viewtest::CountingView view("v", &log);
    EXPECT_TRUE(store.AddObserver(&observer));
    view.Attach(&store);
    Entry a = Make(L"A");
    EXPECT_EQ(a->GetTargetRelease(0), 1);  // no bank: version 0, release 1
    ASSERT_TRUE(store.Add(a));
    EXPECT_EQ(a->GetTargetBank(), bank);
    EXPECT_EQ(a->GetTargetRelease(0), 3);
    EXPECT_EQ(a->GetBank(0), 0);
    EXPECT_EQ(a->GetPosition(0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"OnAdd A@0", "v:viewers-begin", "v:rebuild",
                                             "v:viewers-end"}));

    // Inserted into an empty slot by its own place, likewise.
    Entry b = Make(L"B");
    EXPECT_TRUE(b->SetBank(1));
    EXPECT_TRUE(b->SetPosition(2));
    log.clear();
    ASSERT_TRUE(store.Insert(b, -1));
    EXPECT_EQ(store.GetAt(5), b);
    EXPECT_EQ(b->GetTargetBank(), bank);
    EXPECT_EQ(log, (std::vector<std::string>{"OnAdd B@5", "v:viewers-begin", "v:rebuild",
                                             "v:viewers-end"}));

    observer.vetoAdd = true;
    EXPECT_FALSE(store.Add(Make(L"C")));
    EXPECT_EQ(store.FindByName(L"C"), -1);
    EXPECT_TRUE(store.RemoveObserver(&observer));
    view.Detach(&store);
}

// Marked entries (a performance read from a file could not be attached) are
// collected in store order and removed in one view update.
TEST(TDSongsStoreTest, MarkedSongs)
{
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    std::vector<Entry> entries;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) {
        entries.push_back(Make(name));
        EXPECT_TRUE(store.Add(entries.back()));
    }
    const ChunkedFileReaderItem noChunk;
    EXPECT_FALSE(entries[1]->AttachPerformance(noChunk, nullptr));
    EXPECT_FALSE(entries[2]->AttachPerformance(noChunk, nullptr));
    std::vector<Entry> marked{entries[0]};
    store.GetMarkedSongs(marked);
    EXPECT_EQ(marked, (std::vector<Entry>{entries[1], entries[2]}));

    std::vector<std::string> log;
    viewtest::CountingView view("v", &log);
    view.Attach(&store);
    store.RemoveMarkedSongs();
    EXPECT_EQ(store.GetCount(), 2u);
    EXPECT_EQ(store.GetAt(1), entries[3]);
    EXPECT_EQ(view.viewerBegins, 1);
    EXPECT_EQ(view.nesting, 0);
    EXPECT_EQ(view.refreshes, 1);
    store.GetMarkedSongs(marked);
    EXPECT_TRUE(marked.empty());
    view.Detach(&store);
}

// The walks that lookups from indexes must agree with.
int WalkByName(const CTDSongsStore& store, const std::wstring& name)
{
    const CTDSongsStore::Entries& entries = store.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] && entries[i]->GetName(0) == name) return static_cast<int>(i);
    return -1;
}

int WalkByNumber(const CTDSongsStore& store, uint32_t number)
{
    const CTDSongsStore::Entries& entries = store.GetEntries();
    for (size_t i = 0; number != 0 && i < entries.size(); ++i)
        if (entries[i] && entries[i]->GetSelectionNumber() == number) return static_cast<int>(i);
    return -1;
}

const std::vector<std::wstring> kLookupNames = {L"A", L"B", L"C", L"D", L"E"};
constexpr uint32_t kLookupNumbers = 4;  // 0 (none) to 3

void ExpectLookupsAsWalks(const CTDSongsStore& store, const std::string& where)
{
    for (const std::wstring& name : kLookupNames)
        ASSERT_EQ(store.FindByName(name), WalkByName(store, name)) << where;
    for (uint32_t number = 0; number < kLookupNumbers; ++number)
        ASSERT_EQ(store.FindBySelectionNumber(number), WalkByNumber(store, number)) << where;
}

// Looks names and numbers up while it is told of each change, so the
// indexes are built from the store as it is before the change; with
// vetoEvery n above 0 it refuses every n-th addition, removal or
// replacement it is asked about, after looking.
class LookingObserver final : public IStoreObserver<SingleTDSongStorage> {
public:
    LookingObserver(const CTDSongsStore& store, int vetoEvery) : store(store), vetoEvery(vetoEvery)
    {}
    bool OnAdd(IStore<SingleTDSongStorage>*, const Entry& entry, int&) override
    {
        return Look(entry);
    }
    bool OnRemove(IStore<SingleTDSongStorage>*, const Entry& entry) override { return Look(entry); }
    bool OnReplace(IStore<SingleTDSongStorage>*, const Entry& oldEntry, const Entry&) override
    {
        return Look(oldEntry);
    }
    void OnRenumbered(IStore<SingleTDSongStorage>*) override {}
    void OnClear(IStore<SingleTDSongStorage>*) override {}
    void OnModeChanged(IStore<SingleTDSongStorage>*, ENumberingMode) override {}

private:
    bool Look(const Entry& entry)
    {
        if (entry) {
            (void)store.FindByName(entry->GetName(0));  // only builds the indexes
            (void)store.FindBySelectionNumber(entry->GetSelectionNumber());  // likewise
        }
        return vetoEvery == 0 || ++asked % vetoEvery != 0;
    }
    const CTDSongsStore& store;
    const int vetoEvery;
    int asked = 0;
};

// Inside a run of lookups, FindByName and FindBySelectionNumber answer as
// the walks do (the first entry in store order) after every kind of change
// in each numbering mode: additions at the end and into empty slots,
// insertions, removals, moves, replacements and placements (which carry
// selection numbers), clearing, incoming entries renamed before they are
// added, duplicate names and numbers, lookups made while observers are
// asked, changes an observer refuses after looking, and nested runs.
TEST(TDSongsStoreTest, LookupsAnswerAsTheWalks)
{
    CRMArea area(kKindTuneDeckEntry, "grid", nullptr);
    ASSERT_TRUE(area.AddRange(CRMBankRange(kKindTuneDeckEntry, -1, 0, 1, 0, 12)));
    for (const int vetoEvery : {0, 3}) {
        for (ENumberingMode mode : {kNumberingAutomatic, kNumberingManual, kNumberingUnnumbered}) {
            CTDSongsStore store(mode, &area);
            LookingObserver observer(store, vetoEvery);
            EXPECT_TRUE(store.AddObserver(&observer));
            std::mt19937 random(7u + static_cast<unsigned>(mode) +
                                10u * static_cast<unsigned>(vetoEvery));
            auto pick = [&](size_t count) {
                return count == 0 ? 0 : static_cast<int>(random() % count);
            };
            auto make = [&] {
                Entry entry = Make(kLookupNames[static_cast<size_t>(pick(kLookupNames.size()))]);
                entry->SetSelectionNumber(static_cast<uint32_t>(pick(kLookupNumbers)));
                return entry;
            };
            store.BeginLookups();
            for (int step = 0; step < 600; ++step) {
                const int count = static_cast<int>(store.GetCount());
                const int op = pick(10);
                switch (op) {
                case 0:
                case 1:
                    (void)store.Add(make());  // refused when the grid is full
                    break;
                case 2: {
                    // A name conflict renames the incoming entry, then adds it.
                    Entry entry = make();
                    // The name is set even when a performance refuses it.
                    (void)entry->SetName(
                        kLookupNames[static_cast<size_t>(pick(kLookupNames.size()))]);
                    (void)store.Add(entry);  // refused when the grid is full
                    break;
                }
                case 3:
                    (void)store.Insert(make(),
                                       pick(static_cast<size_t>(count) + 2));  // may be refused
                    break;
                case 4:
                    (void)store.RemoveAt(pick(static_cast<size_t>(count) + 1));  // may be refused
                    break;
                case 5:
                    // May be refused.
                    (void)store.Remove(static_cast<size_t>(pick(static_cast<size_t>(count) + 1)));
                    break;
                case 6:
                    (void)store.Move(pick(static_cast<size_t>(count) + 1),
                                     pick(static_cast<size_t>(count) + 1));  // may be refused
                    break;
                case 7:
                    (void)store.ReplaceAt(make(),
                                          pick(static_cast<size_t>(count) + 1));  // may be refused
                    break;
                case 8:
                    (void)store.PlaceAt(make(), pick(3), pick(13));  // only the manual mode places
                    break;
                default:
                    if (pick(8) == 0) {
                        store.Clear(nullptr);
                    } else {
                        // A nested run changes nothing.
                        store.BeginLookups();
                        ExpectLookupsAsWalks(store, "nested");
                        store.EndLookups();
                    }
                    break;
                }
                // clang-format off
                ExpectLookupsAsWalks(store, "veto every " + std::to_string(vetoEvery) + ", mode " +
                                                std::to_string(mode) + ", step " + std::to_string(step) +
                                                // clang-format on
                                                ", operation " + std::to_string(op));
            }
            store.EndLookups();
            ExpectLookupsAsWalks(store, "after the run");
            EXPECT_TRUE(store.RemoveObserver(&observer));
        }
    }
}

// A run of lookups starts from the store as it is: entries renamed or given
// other selection numbers between runs are found by their new keys, and a
// run may be opened and closed on an empty store.
TEST(TDSongsStoreTest, LookupRunsSeeChangesMadeBetweenThem)
{
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    store.BeginLookups();
    EXPECT_EQ(store.FindByName(L"A"), -1);
    store.EndLookups();

    Entry a = Make(L"A");
    a->SetSelectionNumber(1);
    Entry b = Make(L"B");
    ASSERT_TRUE(store.Add(a));
    ASSERT_TRUE(store.Add(b));
    {
        CTDSongsStore::LookupScope lookups(store);
        EXPECT_EQ(store.FindByName(L"B"), 1);
        EXPECT_EQ(store.FindBySelectionNumber(1), 0);
        EXPECT_EQ(store.FindBySelectionNumber(2), -1);
    }
    ASSERT_TRUE(a->SetName(L"B"));
    b->SetSelectionNumber(2);
    a->SetSelectionNumber(0);
    {
        CTDSongsStore::LookupScope lookups(store);
        EXPECT_EQ(store.FindByName(L"A"), -1);
        EXPECT_EQ(store.FindByName(L"B"), 0);
        EXPECT_EQ(store.FindBySelectionNumber(1), -1);
        EXPECT_EQ(store.FindBySelectionNumber(2), 1);
    }
    // Unbalanced ends are ignored.
    store.EndLookups();
    EXPECT_EQ(store.FindByName(L"B"), 0);
}

}  // namespace
