// The generic store and its three numbering strategies, over a small storage
// type: every operation in every mode with what it returns, where the
// elements end up, which observer calls and view brackets it makes, in which
// order, and what a veto leaves.
#include "songdb/ResourcesStore.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/support/CountingView.h"
#include "tests/songdb/support/RecordingProgressListener.h"
#include "tests/songdb/support/RecordingStoreObserver.h"

namespace {

using namespace Lumora::Ordivo;

// The smallest storage the store template can be tried with: a name, a kind and the place kept by
// the base class. The kind can be chosen because sounds marked as placeholders are numbered
// differently from other entries.
class StoreItem : public SingleResourceStorage {
public:
    explicit StoreItem(const std::wstring& name, uint8_t kind = kKindTuneDeckEntry)
        : SingleResourceStorage(kind, name, false)
    {}
    // The copy is made with new and returned as a raw pointer, so it belongs to whoever calls
    // Clone.
    SingleResourceStorage* Clone() const override { return new StoreItem(*this); }
    // Writing is refused, so no test here can rest on the contents of a chunk.
    bool WriteItem(CChunk&, int, std::wstring&) override { return false; }
    void MakePlaceholder() { SetPlaceholder(true); }
};

using Store = _TResourcesStore<StoreItem>;
using Item = std::shared_ptr<StoreItem>;
using Observer = storetest::RecordingStoreObserver<StoreItem>;

// Entries are shared pointers because the store shares them: a test can keep its own pointer and
// see the place the store assigned.
Item Make(const std::wstring& name) { return std::make_shared<StoreItem>(name); }

// An area of TuneDeck entries with the given ranges {first, last, slots}.
CRMArea Grid(std::initializer_list<std::array<int, 3>> ranges)
{
    // The last bank of a range is included, so {0, 1, 3} is two banks of three slots and gives six
    // places. The order of the ranges is the order in which their slots are counted.
    CRMArea area(kKindTuneDeckEntry, "grid", nullptr);
    for (const auto& r : ranges)
        EXPECT_TRUE(area.AddRange(CRMBankRange(kKindTuneDeckEntry, -1, r[0], r[1], 0, r[2])));
    return area;
}

// "A@0/1 _ C@-": each element's name and place, "_" for an empty slot,
// "-" for bank and position 255.
std::string Layout(const Store& store)
{
    std::ostringstream out;
    for (const Item& item : store.GetEntries()) {
        // Nothing has been written before the first element, so the separating blank goes only
        // between elements.
        if (out.tellp() > 0) out << ' ';
        // A null pointer in the sequence is an empty slot. It is printed, so that a manual store
        // with holes differs from one whose entries moved together.
        if (!item) {
            out << '_';
            continue;
        }
        for (wchar_t c : item->GetName(0)) out << char(c);
        // Both values have to be 255 for "no place". Without an area the numbered entries sit on
        // bank 255 too, and there 255/0 is a real place that must not be shown as "-".
        if (item->GetBank(0) == 255 && item->GetPosition(0) == 255)
            out << "@-";
        else
            out << '@' << int(item->GetBank(0)) << '/' << int(item->GetPosition(0));
    }
    return out.str();
}

// The shared log with the view's brackets as "[" and "]".
std::string Calls(const std::vector<std::string>& log)
{
    std::string out;
    for (const std::string& call : log) {
        // Every view entry starts with "v:". Only the two brackets are translated and the others,
        // such as "v:rebuild", are left out, so the expected strings show the observer calls and
        // where they lie relative to the view update.
        std::string shown;
        if (call == "v:viewers-begin")
            shown = "[";
        else if (call == "v:viewers-end")
            shown = "]";
        else if (call.compare(0, 2, "v:") == 0)
            continue;
        else
            shown = call;
        if (!out.empty()) out += ' ';
        out += shown;
    }
    return out;
}

// A store of the grid banks 0..1 x 3 slots holding A, B, C (added before
// the observer and the view arrive), one recording observer and one view
// writing into the same log, and an entry D to bring in.
struct Fixture {
    // The store is given the address of area, so area has to be declared before store: members are
    // built in the order of declaration, whatever the initializer list says.
    explicit Fixture(ENumberingMode mode)
        : area(Grid({{0, 1, 3}})), store(kKindTuneDeckEntry, "Test", mode, &area)
    {
        // Added in this order, the three entries get the slots 0/0, 0/1 and 0/2 in the numbered
        // modes, which is the starting layout of the rows in the table below. Slots 3 to 5 are
        // free.
        for (const wchar_t* name : {L"A", L"B", L"C"}) EXPECT_TRUE(store.Add(Make(name)));
        EXPECT_TRUE(store.AddObserver(&observer));
        view.Attach(&store);
    }
    // Members are destroyed in reverse order, so observer and view are gone before the store. The
    // store's destructor still calls its observers and views, so both must be taken off here
    // first.
    ~Fixture()
    {
        EXPECT_TRUE(store.RemoveObserver(&observer));
        view.Detach(&store);
    }

    CRMArea area;
    Store store;
    // Has to stand before observer and view, which are given its address when they are built.
    std::vector<std::string> log;
    Observer observer{&log};
    viewtest::CountingView view{"v", &log};
    // Belongs to the fixture and is not in the store yet. Rows can give it a place beforehand, as
    // the insertion at -1 does with 1/2, which is slot 1 * 3 + 2 = 5.
    Item d = Make(L"D");
    progresstest::RecordingProgressListener progress;
};

// One row of the table: run the operation on a fresh fixture, then compare the return value, the
// layout and the calls. Calls before "[" are made outside the view update. A refused operation
// with an empty calls string was turned down before any observer was asked, while a vetoed one
// shows the question but no bracket.
struct OperationCase {
    const char* name;
    ENumberingMode mode;
    // Returns long so that one signature fits the yes or no of Add, the position from Remove and
    // the step counts of Clear.
    std::function<long(Fixture&)> operation;
    long result;
    // For a manual store the layout has six elements, with "_" for the empty ones. Removing B
    // there gives "A@0/0 _ C@0/2 _ _ _", whereas the automatic store closes the gap and C becomes
    // 0/1.
    const char* layout;
    // In automatic numbering a change ends with OnRenumbered. Replacing an entry does not, because
    // no other entry moves. A move reports OnAdd inside the bracket and, as the row with vetoAdd
    // shows, goes ahead whatever the observer answers.
    const char* calls;
};

// The cue is a pointer to one of the observer's veto flags, so one helper serves additions,
// removals and replacements. The flag is not reset, which is harmless because each row has its own
// fixture.
long Veto(Fixture& f, bool Observer::*cue, const std::function<long(Fixture&)>& operation)
{
    f.observer.*cue = true;
    return operation(f);
}

long BatchOf(Fixture& f, const std::function<long(Fixture&)>& operations)
{
    // The result is computed first and then the scope ends the batch, so numbering and
    // OnRenumbered are done by the time the caller compares the layout. In a nested batch the
    // inner scope ends without numbering; only the outermost one does it.
    Store::BatchScope batch(f.store);
    return operations(f);
}

// clang-format off
const OperationCase kOperationCases[] = {
    // Automatic: places follow the sequence.
    {"auto add", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.Add(f.d); }, 1,
     "A@0/0 B@0/1 C@0/2 D@1/0", "OnAdd D@3 [ OnRenumbered ]"},
    {"auto add vetoed", kNumberingAutomatic, [](Fixture& f) -> long { return Veto(f, &Observer::vetoAdd, [](Fixture& g) -> long { return g.store.Add(g.d); }); },
     0, "A@0/0 B@0/1 C@0/2", "OnAdd D@3"},
    {"auto insert at 0", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.Insert(f.d, 0); }, 1,
     "D@0/0 A@0/1 B@0/2 C@1/0", "OnAdd D@0 [ OnRenumbered ]"},
    {"auto insert past the end appends", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.Insert(f.d, 10); }, 1,
     "A@0/0 B@0/1 C@0/2 D@1/0", "OnAdd D@3 [ OnRenumbered ]"},
    {"auto insert vetoed", kNumberingAutomatic, [](Fixture& f) -> long { return Veto(f, &Observer::vetoAdd, [](Fixture& g) -> long { return g.store.Insert(g.d, 0); }); },
     0, "A@0/0 B@0/1 C@0/2", "OnAdd D@0"},
    {"auto removeAt 1", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.RemoveAt(1); }, 1,
     "A@0/0 C@0/1", "OnRemove B [ OnRenumbered ]"},
    {"auto removeAt vetoed", kNumberingAutomatic, [](Fixture& f) -> long { return Veto(f, &Observer::vetoRemove, [](Fixture& g) -> long { return g.store.RemoveAt(1); }); },
     0, "A@0/0 B@0/1 C@0/2", "OnRemove B"},
    {"auto removeAt outside", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.RemoveAt(3) || f.store.RemoveAt(-1); }, 0,
     "A@0/0 B@0/1 C@0/2", ""},
    {"auto remove gives the next position", kNumberingAutomatic, [](Fixture& f) -> long { return long(f.store.Remove(1)); }, 1,
     "A@0/0 C@0/1", "OnRemove B [ OnRenumbered ]"},
    {"auto remove vetoed gives the end", kNumberingAutomatic, [](Fixture& f) -> long { return Veto(f, &Observer::vetoRemove, [](Fixture& g) -> long { return long(g.store.Remove(1)); }); },
     3, "A@0/0 B@0/1 C@0/2", "OnRemove B"},
    {"auto move 0 to the end", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.Move(0, 3); }, 1,
     "B@0/0 C@0/1 A@0/2", "[ OnAdd A@2 OnRenumbered ]"},
    {"auto move 0 to 2", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.Move(0, 2); }, 1,
     "B@0/0 A@0/1 C@0/2", "[ OnAdd A@1 OnRenumbered ]"},
    {"auto move past the end", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.Move(0, 4); }, 0,
     "A@0/0 B@0/1 C@0/2", ""},
    {"auto move ignores a veto", kNumberingAutomatic, [](Fixture& f) -> long { return Veto(f, &Observer::vetoAdd, [](Fixture& g) -> long { return g.store.Move(2, 0); }); },
     1, "C@0/0 A@0/1 B@0/2", "[ OnAdd C@0 OnRenumbered ]"},
    {"auto replaceAt 1", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.ReplaceAt(f.d, 1); }, 1,
     "A@0/0 D@0/1 C@0/2", "OnReplace B>D [ ]"},
    {"auto replaceAt vetoed", kNumberingAutomatic, [](Fixture& f) -> long { return Veto(f, &Observer::vetoReplace, [](Fixture& g) -> long { return g.store.ReplaceAt(g.d, 1); }); },
     0, "A@0/0 B@0/1 C@0/2", "OnReplace B>D"},
    {"auto replaceAt outside", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.ReplaceAt(f.d, 3); }, 0,
     "A@0/0 B@0/1 C@0/2", ""},
    {"auto placeAt", kNumberingAutomatic, [](Fixture& f) -> long { return f.store.PlaceAt(f.d, 1, 0); }, 0,
     "A@0/0 B@0/1 C@0/2", ""},
    {"auto clear", kNumberingAutomatic, [](Fixture& f) -> long { f.store.Clear(&f.progress); return f.progress.stepTotal; }, 3,
     "", "OnClear [ ]"},

    // Manual: the sequence is the grid of six slots.
    {"manual add", kNumberingManual, [](Fixture& f) -> long { return f.store.Add(f.d); }, 1,
     "A@0/0 B@0/1 C@0/2 D@1/0 _ _", "OnAdd D@3 [ ]"},
    {"manual add vetoed", kNumberingManual, [](Fixture& f) -> long { return Veto(f, &Observer::vetoAdd, [](Fixture& g) -> long { return g.store.Add(g.d); }); },
     0, "A@0/0 B@0/1 C@0/2 _ _ _", "OnAdd D@3"},
    {"manual add of nothing", kNumberingManual, [](Fixture& f) -> long { return f.store.Add(nullptr); }, 0,
     "A@0/0 B@0/1 C@0/2 _ _ _", ""},
    {"manual insert into an occupied slot replaces", kNumberingManual, [](Fixture& f) -> long { return f.store.Insert(f.d, 0); }, 1,
     "D@0/0 B@0/1 C@0/2 _ _ _", "OnReplace A>D [ ]"},
    {"manual insert into an empty slot", kNumberingManual, [](Fixture& f) -> long { return f.store.Insert(f.d, 4); }, 1,
     "A@0/0 B@0/1 C@0/2 _ D@1/1 _", "OnAdd D@4 [ ]"},
    {"manual insert by the entry's place", kNumberingManual,
     [](Fixture& f) -> long { EXPECT_TRUE(f.d->SetBank(1) && f.d->SetPosition(2)); return f.store.Insert(f.d, -1); }, 1,
     "A@0/0 B@0/1 C@0/2 _ _ D@1/2", "OnAdd D@5 [ ]"},
    {"manual insert by a place outside the grid", kNumberingManual, [](Fixture& f) -> long { return f.store.Insert(f.d, 6); }, 0,
     "A@0/0 B@0/1 C@0/2 _ _ _", ""},
    {"manual insert of nothing", kNumberingManual, [](Fixture& f) -> long { return f.store.Insert(nullptr, 4); }, 0,
     "A@0/0 B@0/1 C@0/2 _ _ _", ""},
    {"manual insert vetoed", kNumberingManual, [](Fixture& f) -> long { return Veto(f, &Observer::vetoAdd, [](Fixture& g) -> long { return g.store.Insert(g.d, 4); }); },
     0, "A@0/0 B@0/1 C@0/2 _ _ _", "OnAdd D@4"},
    {"manual removeAt 1 leaves the slot empty", kNumberingManual, [](Fixture& f) -> long { return f.store.RemoveAt(1); }, 1,
     "A@0/0 _ C@0/2 _ _ _", "OnRemove B [ ]"},
    {"manual removeAt vetoed", kNumberingManual, [](Fixture& f) -> long { return Veto(f, &Observer::vetoRemove, [](Fixture& g) -> long { return g.store.RemoveAt(1); }); },
     0, "A@0/0 B@0/1 C@0/2 _ _ _", "OnRemove B"},
    {"manual remove gives the next position", kNumberingManual, [](Fixture& f) -> long { return long(f.store.Remove(1)); }, 2,
     "A@0/0 _ C@0/2 _ _ _", "OnRemove B [ ]"},
    {"manual move onto an empty slot", kNumberingManual, [](Fixture& f) -> long { return f.store.Move(0, 3); }, 1,
     "_ B@0/1 C@0/2 A@1/0 _ _", "[ OnAdd A@3 ]"},
    {"manual move onto an occupied slot is refused", kNumberingManual, [](Fixture& f) -> long { return f.store.Move(0, 2); }, 0,
     "A@0/0 B@0/1 C@0/2 _ _ _", ""},
    {"manual move from an empty slot", kNumberingManual, [](Fixture& f) -> long { return f.store.Move(3, 4); }, 0,
     "A@0/0 B@0/1 C@0/2 _ _ _", ""},
    {"manual move outside", kNumberingManual, [](Fixture& f) -> long { return f.store.Move(0, 6); }, 0,
     "A@0/0 B@0/1 C@0/2 _ _ _", ""},
    {"manual replaceAt an occupied slot", kNumberingManual, [](Fixture& f) -> long { return f.store.ReplaceAt(f.d, 1); }, 1,
     "A@0/0 D@0/1 C@0/2 _ _ _", "OnReplace B>D [ ]"},
    {"manual replaceAt an empty slot", kNumberingManual, [](Fixture& f) -> long { return f.store.ReplaceAt(f.d, 4); }, 1,
     "A@0/0 B@0/1 C@0/2 _ D@1/1 _", "OnReplace _>D [ ]"},
    {"manual replaceAt vetoed", kNumberingManual, [](Fixture& f) -> long { return Veto(f, &Observer::vetoReplace, [](Fixture& g) -> long { return g.store.ReplaceAt(g.d, 1); }); },
     0, "A@0/0 B@0/1 C@0/2 _ _ _", "OnReplace B>D"},
    {"manual placeAt an empty slot", kNumberingManual, [](Fixture& f) -> long { return f.store.PlaceAt(f.d, 1, 0); }, 1,
     "A@0/0 B@0/1 C@0/2 D@1/0 _ _", "OnReplace _>D [ ]"},
    {"manual placeAt an occupied slot", kNumberingManual, [](Fixture& f) -> long { return f.store.PlaceAt(f.d, 0, 1); }, 1,
     "A@0/0 D@0/1 C@0/2 _ _ _", "OnReplace B>D [ ]"},
    {"manual placeAt outside the grid", kNumberingManual, [](Fixture& f) -> long { return f.store.PlaceAt(f.d, 2, 0) || f.store.PlaceAt(f.d, 0, 3); }, 0,
     "A@0/0 B@0/1 C@0/2 _ _ _", ""},
    {"manual placeAt vetoed", kNumberingManual, [](Fixture& f) -> long { return Veto(f, &Observer::vetoReplace, [](Fixture& g) -> long { return g.store.PlaceAt(g.d, 1, 0); }); },
     0, "A@0/0 B@0/1 C@0/2 _ _ _", "OnReplace _>D"},
    {"manual clear steps once per slot", kNumberingManual, [](Fixture& f) -> long { f.store.Clear(&f.progress); return f.progress.Count("Step:1"); }, 6,
     "_ _ _ _ _ _", "OnClear [ ]"},

    // Unnumbered: no places.
    {"unnumbered add", kNumberingUnnumbered, [](Fixture& f) -> long { return f.store.Add(f.d); }, 1,
     "A@- B@- C@- D@-", "OnAdd D@3 [ ]"},
    {"unnumbered add vetoed", kNumberingUnnumbered, [](Fixture& f) -> long { return Veto(f, &Observer::vetoAdd, [](Fixture& g) -> long { return g.store.Add(g.d); }); },
     0, "A@- B@- C@-", "OnAdd D@3"},
    {"unnumbered insert at 0", kNumberingUnnumbered, [](Fixture& f) -> long { return f.store.Insert(f.d, 0); }, 1,
     "D@- A@- B@- C@-", "OnAdd D@0 [ ]"},
    {"unnumbered insert at -1 appends", kNumberingUnnumbered, [](Fixture& f) -> long { return f.store.Insert(f.d, -1); }, 1,
     "A@- B@- C@- D@-", "OnAdd D@3 [ ]"},
    {"unnumbered removeAt 1", kNumberingUnnumbered, [](Fixture& f) -> long { return f.store.RemoveAt(1); }, 1,
     "A@- C@-", "OnRemove B [ ]"},
    {"unnumbered removeAt vetoed", kNumberingUnnumbered, [](Fixture& f) -> long { return Veto(f, &Observer::vetoRemove, [](Fixture& g) -> long { return g.store.RemoveAt(1); }); },
     0, "A@- B@- C@-", "OnRemove B"},
    {"unnumbered move to the end is refused", kNumberingUnnumbered, [](Fixture& f) -> long { return f.store.Move(0, 3); }, 0,
     "A@- B@- C@-", ""},
    {"unnumbered move 0 to 2", kNumberingUnnumbered, [](Fixture& f) -> long { return f.store.Move(0, 2); }, 1,
     "B@- A@- C@-", "[ OnAdd A@1 ]"},
    {"unnumbered replaceAt 1", kNumberingUnnumbered, [](Fixture& f) -> long { EXPECT_TRUE(f.d->SetBank(1)); return f.store.ReplaceAt(f.d, 1); }, 1,
     "A@- D@- C@-", "OnReplace B>D [ ]"},
    {"unnumbered replaceAt vetoed", kNumberingUnnumbered, [](Fixture& f) -> long { return Veto(f, &Observer::vetoReplace, [](Fixture& g) -> long { return g.store.ReplaceAt(g.d, 1); }); },
     0, "A@- B@- C@-", "OnReplace B>D"},
    {"unnumbered placeAt", kNumberingUnnumbered, [](Fixture& f) -> long { return f.store.PlaceAt(f.d, 0, 0); }, 0,
     "A@- B@- C@-", ""},
    {"unnumbered clear", kNumberingUnnumbered, [](Fixture& f) -> long { f.store.Clear(&f.progress); return f.progress.stepTotal; }, 3,
     "", "OnClear [ ]"},

    // Batches: every change asked of the observers as it comes, the
    // numbering and OnRenumbered once at the end, all in one view update.
    {"auto batch of additions", kNumberingAutomatic, [](Fixture& f) -> long { return BatchOf(f, [](Fixture& g) -> long { return g.store.Add(g.d) + g.store.Insert(Make(L"E"), 0); }); },
     2, "E@0/0 A@0/1 B@0/2 C@1/0 D@1/1", "[ OnAdd D@3 OnAdd E@0 OnRenumbered ]"},
    {"auto batch of removals and a move", kNumberingAutomatic, [](Fixture& f) -> long { return BatchOf(f, [](Fixture& g) -> long { return g.store.RemoveAt(0) + g.store.Move(1, 0); }); },
     2, "C@0/0 B@0/1", "[ OnRemove A OnAdd C@0 OnRenumbered ]"},
    {"auto batch refused when full", kNumberingAutomatic, [](Fixture& f) -> long { return BatchOf(f, [](Fixture& g) -> long { long added = 0; for (const wchar_t* name : {L"D", L"E", L"F", L"G"}) added += g.store.Add(Make(name)); return added; }); },
     3, "A@0/0 B@0/1 C@0/2 D@1/0 E@1/1 F@1/2", "[ OnAdd D@3 OnAdd E@4 OnAdd F@5 OnRenumbered ]"},
    {"auto batch with a vetoed addition", kNumberingAutomatic, [](Fixture& f) -> long { return Veto(f, &Observer::vetoAdd, [](Fixture& g) -> long { return BatchOf(g, [](Fixture& h) -> long { return h.store.Add(h.d); }); }); },
     0, "A@0/0 B@0/1 C@0/2", "[ OnAdd D@3 ]"},
    {"auto nested batches number once", kNumberingAutomatic, [](Fixture& f) -> long { return BatchOf(f, [](Fixture& g) -> long { return g.store.Add(g.d) + BatchOf(g, [](Fixture& h) -> long { return h.store.Add(Make(L"E")); }); }); },
     2, "A@0/0 B@0/1 C@0/2 D@1/0 E@1/1", "[ OnAdd D@3 OnAdd E@4 OnRenumbered ]"},
    {"auto empty batch", kNumberingAutomatic, [](Fixture& f) -> long { return BatchOf(f, [](Fixture&) -> long { return 0; }); },
     0, "A@0/0 B@0/1 C@0/2", "[ ]"},
    {"auto end of batch without a batch", kNumberingAutomatic, [](Fixture& f) -> long { f.store.EndBatch(); return 0; },
     0, "A@0/0 B@0/1 C@0/2", ""},
    {"manual batch", kNumberingManual, [](Fixture& f) -> long { return BatchOf(f, [](Fixture& g) -> long { return g.store.Add(g.d); }); },
     1, "A@0/0 B@0/1 C@0/2 D@1/0 _ _", "[ OnAdd D@3 ]"},
    {"unnumbered batch", kNumberingUnnumbered, [](Fixture& f) -> long { return BatchOf(f, [](Fixture& g) -> long { return g.store.Add(g.d); }); },
     1, "A@- B@- C@- D@-", "[ OnAdd D@3 ]"},
};
// clang-format on

TEST(ResourcesStoreTest, EveryOperationInEveryMode)
{
    for (const OperationCase& row : kOperationCases) {
        SCOPED_TRACE(row.name);
        // A new store for each row, so no veto flag, batch or changed layout passes from one row
        // to the next.
        Fixture f(row.mode);
        // Drops what attaching the observer and the view has logged, so that the calls compared
        // are those of the operation.
        f.log.clear();
        // Only the difference is compared, so rebuilds from the set-up do not count.
        const int rebuildsBefore = f.view.rebuilds;
        EXPECT_EQ(row.operation(f), row.result);
        EXPECT_EQ(Layout(f.store), row.layout);
        EXPECT_EQ(Calls(f.log), row.calls);
        // Every bracket is closed, and the view rebuilt once per outer bracket.
        EXPECT_EQ(f.view.nesting, 0);
        // The expected rebuilds are read from the row itself: a "[" in the calls stands for one
        // outer bracket and one rebuild. The empty batch, "[ ]", therefore rebuilds once although
        // nothing changed, and EndBatch without a batch does not rebuild.
        const std::string calls = row.calls;
        EXPECT_EQ(f.view.rebuilds - rebuildsBefore, calls.find('[') == std::string::npos ? 0 : 1);
    }
}

// Clear steps the progress display only, and only with Step; without a
// display nothing is stepped.
TEST(ResourcesStoreTest, ClearStepsTheDisplayOnly)
{
    for (ENumberingMode mode : {kNumberingAutomatic, kNumberingManual, kNumberingUnnumbered}) {
        SCOPED_TRACE(mode);
        Fixture f(mode);
        f.store.Clear(&f.progress);
        // A manual store steps once for each of its six slots, empty ones included. The other two
        // make a single step worth the three entries they hold.
        const std::vector<std::string> expected =
            mode == 1 ? std::vector<std::string>(6, "Step:1") : std::vector<std::string>{"Step:3"};
        EXPECT_EQ(f.progress.Calls(), expected);
        // The first store is already empty, so a second one is needed to show that Clear without a
        // display still removes the entries.
        Fixture g(mode);
        g.store.Clear(nullptr);
        EXPECT_EQ(g.store.FindByName(L"A"), -1);
    }
}

// The first observer that vetoes stops the asking; observers are asked in
// registration order, each registered once.
TEST(ResourcesStoreTest, ObserversAreAskedInOrderUntilOneVetoes)
{
    std::vector<std::string> log;
    // Log, observers and area are declared before the store and so outlive it. That is needed
    // because two observers are still registered when the store is destroyed, and its destructor
    // calls them.
    Observer first(&log, "1:");
    Observer second(&log, "2:");
    Observer third(&log, "3:");
    CRMArea area = Grid({{0, 1, 3}});
    Store store(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &area);
    EXPECT_FALSE(store.AddObserver(nullptr));
    EXPECT_TRUE(store.AddObserver(&first));
    EXPECT_TRUE(store.AddObserver(&second));
    EXPECT_TRUE(store.AddObserver(&third));
    // Adding an observer again succeeds but neither doubles nor moves it. If it did, the log below
    // would show "1:" twice or last.
    EXPECT_TRUE(store.AddObserver(&first));  // already there: stays first

    // All observers are asked about the addition before any of them hears of the renumbering; the
    // calls do not alternate by observer.
    EXPECT_TRUE(store.Add(Make(L"A")));
    // clang-format off
    EXPECT_EQ(log, (std::vector<std::string>{"1:OnAdd A@0", "2:OnAdd A@0", "3:OnAdd A@0", "1:OnRenumbered",
                                             "2:OnRenumbered", "3:OnRenumbered"}));
    // clang-format on
    EXPECT_EQ(first.lastStore, &store);

    log.clear();
    // The first observer has already heard OnRemove when the second refuses, and the entry stays.
    // An observer must therefore treat the call as a question and not as proof that the entry is
    // gone. The third is not asked at all.
    second.vetoRemove = true;
    EXPECT_FALSE(store.RemoveAt(0));
    EXPECT_EQ(log, (std::vector<std::string>{"1:OnRemove A", "2:OnRemove A"}));

    log.clear();
    // Taking off an observer that is not registered, or none, reports false. With the second one
    // gone its veto no longer counts, although its flag is still set, and the same removal
    // succeeds.
    EXPECT_TRUE(store.RemoveObserver(&second));
    EXPECT_FALSE(store.RemoveObserver(&second));
    EXPECT_FALSE(store.RemoveObserver(nullptr));
    EXPECT_TRUE(store.RemoveAt(0));
    EXPECT_EQ(log, (std::vector<std::string>{"1:OnRemove A", "3:OnRemove A", "1:OnRenumbered",
                                             "3:OnRenumbered"}));
}

// Changing the mode adapts the sequence and then tells the observers, in
// one view update; the same mode again changes nothing.
TEST(ResourcesStoreTest, ModeChanges)
{
    // Leaving manual mode for automatic closes the gaps: moving slot 1 to slot 4 gives A _ C _ B
    // _, which becomes A, C, B on the first three places. Leaving it for unnumbered mode keeps the
    // empty slots and sends no OnRenumbered, as there are no numbers to announce.
    struct Case {
        const char* name;
        ENumberingMode from;
        // Brings the store into the wanted state before the log is cleared, so its calls are not
        // compared.
        std::function<void(Fixture&)> prepare;
        ENumberingMode to;
        const char* layout;
        const char* calls;
    } cases[] = {
        {"auto to manual", kNumberingAutomatic, nullptr, kNumberingManual,
         "A@0/0 B@0/1 C@0/2 _ _ _", "[ OnRenumbered OnModeChanged 1 ]"},
        {"manual to auto drops the empty slots", kNumberingManual,
         [](Fixture& f) { EXPECT_TRUE(f.store.Move(1, 4)); },
         // clang-format off
         kNumberingAutomatic, "A@0/0 C@0/1 B@0/2", "[ OnRenumbered OnModeChanged 0 ]"},
        {"auto to unnumbered", kNumberingAutomatic, nullptr, kNumberingUnnumbered, "A@- B@- C@-",
         // clang-format on
         "[ OnModeChanged 2 ]"},
        {"manual to unnumbered keeps the empty slots", kNumberingManual, nullptr,
         kNumberingUnnumbered,
         // clang-format off
         "A@- B@- C@- _ _ _", "[ OnModeChanged 2 ]"},
        {"unnumbered to auto numbers", kNumberingUnnumbered, nullptr, kNumberingAutomatic, "A@0/0 B@0/1 C@0/2",
         // clang-format on
         "[ OnRenumbered OnModeChanged 0 ]"},
        {"the same mode", kNumberingManual, nullptr, kNumberingManual, "A@0/0 B@0/1 C@0/2 _ _ _",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.from);
        // Rows with nullptr hold an empty std::function, and calling one throws.
        if (c.prepare) c.prepare(f);
        f.log.clear();
        f.store.SetNumberingMode(c.to);
        // The stored mode and the mode of the strategy at work are separate values and have to
        // agree after a change.
        EXPECT_EQ(f.store.GetNumberingMode(), c.to);
        EXPECT_EQ(f.store.GetStrategyMode(), c.to);
        EXPECT_EQ(Layout(f.store), c.layout);
        EXPECT_EQ(Calls(f.log), c.calls);
    }

    // Any other mode number numbers as unnumbered.
    Fixture f(static_cast<ENumberingMode>(7));
    // The number passed in is kept as it was given, while the strategy behind it reports
    // unnumbered. Code that wants to know how the store really numbers has to ask GetStrategyMode.
    EXPECT_EQ(f.store.GetNumberingMode(), 7);
    EXPECT_EQ(f.store.GetStrategyMode(), 2);
    EXPECT_EQ(Layout(f.store), "A@- B@- C@-");
}

// Five entries on banks 0..1 of 3 positions; the seventh Add fails; an
// insertion at 0 renumbers all.
TEST(ResourcesStoreTest, AutomaticFillsTheGridInOrder)
{
    CRMArea area = Grid({{0, 1, 3}});
    Store store(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &area);
    // Two banks of three slots each give six.
    EXPECT_EQ(store.GetCapacity(), 6u);
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) ASSERT_TRUE(store.Add(Make(name)));
    EXPECT_EQ(Layout(store), "A@0/0 B@0/1 C@0/2 D@1/0 E@1/1");
    EXPECT_TRUE(store.Add(Make(L"F")));
    EXPECT_FALSE(store.Add(Make(L"G")));
    // A full store refuses insertion at the front as well; the last entry is not pushed out to
    // make room.
    EXPECT_FALSE(store.Insert(Make(L"G"), 0));
    EXPECT_TRUE(store.RemoveAt(5));
    // Every entry moves up one slot. C crosses into the next bank, from 0/2 to 1/0, and E ends in
    // the slot that F has just left.
    EXPECT_TRUE(store.Insert(Make(L"Z"), 0));
    EXPECT_EQ(Layout(store), "Z@0/0 A@0/1 B@0/2 C@1/0 D@1/1 E@1/2");
}

// Full means that Add finds no place: as many entries as the grid holds in
// automatic numbering, no empty slot in manual numbering, never without
// numbering; a removal makes room again.
TEST(ResourcesStoreTest, FullWhenAddFindsNoPlace)
{
    for (ENumberingMode mode : {kNumberingAutomatic, kNumberingManual, kNumberingUnnumbered}) {
        SCOPED_TRACE(mode);
        CRMArea area = Grid({{0, 1, 3}});
        Store store(kKindTuneDeckEntry, "Test", mode, &area);
        const bool limited = mode != kNumberingUnnumbered;
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F"}) {
            // Asked before each addition, so the store must not call itself full while the sixth
            // slot is still free.
            EXPECT_FALSE(store.IsFull());
            ASSERT_TRUE(store.Add(Make(name)));
        }
        EXPECT_EQ(store.IsFull(), limited);
        EXPECT_EQ(store.Add(Make(L"G")), !limited);
        // The rest needs a store that can be full, and the unnumbered one has no limit.
        if (!limited) continue;
        // The manual store still has six elements after this, one of them empty. IsFull must look
        // for that empty slot and not compare the length with the capacity.
        ASSERT_TRUE(store.RemoveAt(2));
        EXPECT_FALSE(store.IsFull());
        EXPECT_TRUE(store.Add(Make(L"H")));
        EXPECT_TRUE(store.IsFull());
    }
}

// Four entries A, B, C, D: the move target counts positions before the
// removal.
TEST(ResourcesStoreTest, AutomaticMoveTargets)
{
    // Moving A to 3 takes it out first, so the target shrinks to 2 and the order is B, C, A, D.
    // Target 4, the number of entries, means the end, and 5 is refused. Moving an entry onto
    // itself succeeds and changes nothing.
    const struct {
        int from, to;
        bool result;
        const char* order;
    } cases[] = {
        // clang-format off
        {0, 4, true, "BCDA"}, {0, 3, true, "BCAD"}, {0, 5, false, "ABCD"}, {3, 0, true, "DABC"},
        {1, 1, true, "ABCD"}, {4, 0, false, "ABCD"}, {0, -1, false, "ABCD"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        CRMArea area = Grid({{0, 1, 3}});
        Store store(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &area);
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) EXPECT_TRUE(store.Add(Make(name)));
        EXPECT_EQ(store.Move(c.from, c.to), c.result);
        std::string order;
        for (const Item& item : store.GetEntries()) order += char(item->GetName(0)[0]);
        EXPECT_EQ(order, c.order);
        // Whatever the order, the element at index 3 must have the place 1/0, because bank 0 holds
        // three. This shows that the places were given out again after the move instead of
        // travelling with the entries.
        EXPECT_EQ(store.GetAt(0)->GetBank(0), 0);
        EXPECT_EQ(store.GetAt(3)->GetBank(0), 1);
        EXPECT_EQ(store.GetAt(3)->GetPosition(0), 0);
    }
}

// Without ranges: 16129 entries fit; the first 255 are numbered on bank 255
// and the others get no place (they would otherwise keep stale places that
// duplicate numbered ones).
TEST(ResourcesStoreTest, NoRangesNumbersTheFirst255)
{
    // Filled unnumbered (one by one the automatic store would renumber
    // 16129 times), then numbered: the one entry past the capacity goes.
    Store store(kKindTuneDeckEntry, "Test", kNumberingUnnumbered, nullptr);
    // A null area is replaced by a default one with a single range on bank 255. Its capacity is
    // larger than its 255 slots, so an entry can be accepted without getting a place.
    EXPECT_EQ(store.GetCapacity(), 16129u);
    ASSERT_EQ(store.GetArea().GetRanges().size(), 1u);
    EXPECT_EQ(store.GetArea().GetRanges()[0].GetFirstBank(), 255);
    EXPECT_EQ(store.GetArea().GetRanges()[0].GetSlotsPerBank(), 255);
    // One entry more than the capacity, which is possible because an unnumbered store does not
    // refuse additions.
    for (int i = 0; i < 16130; ++i) {
        Item item = Make(L"S" + std::to_wstring(i));
        ASSERT_TRUE(store.Add(item)) << i;
        // Gives all entries the same old place 3/7. If numbering skipped the entries after the
        // first 255, this place would still be there in the checks below.
        EXPECT_TRUE(item->SetBank(3));
        EXPECT_TRUE(item->SetPosition(7));
    }
    // The change of mode cuts the sequence to the capacity, numbers the first 255 entries and
    // takes the place from the others.
    store.SetNumberingMode(kNumberingAutomatic);
    EXPECT_EQ(store.GetCount(), 16129u);
    EXPECT_FALSE(store.Add(Make(L"one more")));
    EXPECT_EQ(store.GetAt(0)->GetBank(0), 255);
    EXPECT_EQ(store.GetAt(0)->GetPosition(0), 0);
    // 254 is the last position handed out. Position 255 on bank 255 would look the same as having
    // no place.
    EXPECT_EQ(store.GetAt(254)->GetPosition(0), 254);
    // The first entry without a place, the one after it, and the last entry in the store.
    for (int i : {255, 256, 16128}) {
        EXPECT_EQ(store.GetAt(i)->GetBank(0), 255) << i;
        EXPECT_EQ(store.GetAt(i)->GetPosition(0), 255) << i;
    }
    // Started at 0 so that the 255 in both can only come from the call. Index 255 is inside the
    // capacity but past the last slot.
    uint8_t bank = 0, position = 0;
    store.IndexToBankPos(255, bank, position);
    EXPECT_EQ(bank, 255);
    EXPECT_EQ(position, 255);
}

// The grid of 60 banks of 50 slots; several ranges count each range's banks
// times its own slots per bank, and the slots run range after range.
TEST(ResourcesStoreTest, GridIndexesAndCapacity)
{
    CRMArea big = Grid({{0, 59, 50}});
    Store store(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &big);
    EXPECT_EQ(store.GetCapacity(), 3000u);
    uint8_t bank = 0, position = 0;
    // Index 50 is the first slot of the second bank, since 50 / 50 = 1 with remainder 0. The last
    // one is 59 * 50 + 49 = 2999. Indexes outside the grid, on either side, give 255.
    store.IndexToBankPos(50, bank, position);
    EXPECT_EQ(bank, 1);
    EXPECT_EQ(position, 0);
    store.IndexToBankPos(2999, bank, position);
    EXPECT_EQ(bank, 59);
    EXPECT_EQ(position, 49);
    store.IndexToBankPos(3000, bank, position);
    EXPECT_EQ(bank, 255);
    EXPECT_EQ(position, 255);
    store.IndexToBankPos(-1, bank, position);
    EXPECT_EQ(bank, 255);
    // The inverse of the lookup of index 50 above.
    EXPECT_EQ(store.BankPosToIndex(1, 0), 50);

    CRMArea two = Grid({{0, 1, 3}, {10, 10, 5}});
    Store split(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &two);
    EXPECT_EQ(split.GetCapacity(), 2u * 3u + 1u * 5u);
    // The first range uses the indexes 0 to 5, so index 6 starts the second range at 10/0 and
    // index 10 is its last slot, 10/4. Index 11 equals the capacity and is already outside.
    const struct {
        int index;
        int bank, position;
    } slots[] = {{0, 0, 0}, {5, 1, 2}, {6, 10, 0}, {10, 10, 4}, {11, 255, 255}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.index);
        split.IndexToBankPos(s.index, bank, position);
        EXPECT_EQ(bank, s.bank);
        EXPECT_EQ(position, s.position);
        // 255/255 means "no place" here and cannot be turned back into the index it came from.
        if (s.bank != 255) {
            EXPECT_EQ(split.BankPosToIndex(s.bank, s.position), s.index);
        }
    }
    // Bank 2 falls into the gap between the two ranges. The next two lookups use a position equal
    // to the slots per bank of their own range, 3 and 5, so each range must be checked against its
    // own size.
    EXPECT_EQ(split.BankPosToIndex(2, 0), -1);
    EXPECT_EQ(split.BankPosToIndex(0, 3), -1);
    EXPECT_EQ(split.BankPosToIndex(10, 5), -1);
    // Eleven entries fit and the twelfth is refused. Index 6 then carries bank 10, so numbering
    // uses the same order of slots as the index lookup.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(split.Add(Make(L"S" + std::to_wstring(i))), i < 11) << i;
    EXPECT_EQ(split.GetAt(6)->GetBank(0), 10);
    EXPECT_EQ(split.GetAt(10)->GetPosition(0), 4);

    // An area given without ranges has no slots.
    CRMArea none(kKindTuneDeckEntry, "none", nullptr);
    // An area without ranges is not the same as no area: passing nullptr gives the large default
    // range, while this gives no slots, and the first addition fails.
    Store empty(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &none);
    EXPECT_EQ(empty.GetCapacity(), 0u);
    EXPECT_FALSE(empty.Add(Make(L"A")));
}

// A smaller grid drops the entries past it, each announced with OnRemove
// (whose veto cannot keep it); a manual store keeps its length at the
// capacity.
TEST(ResourcesStoreTest, SmallerGridDropsTheEntriesPastIt)
{
    for (ENumberingMode mode : {kNumberingAutomatic, kNumberingManual}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> log;
        // Declared before the store because it stays registered until the store is destroyed.
        Observer observer(&log);
        CRMArea area = Grid({{0, 1, 3}});
        Store store(kKindTuneDeckEntry, "Test", mode, &area);
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
            EXPECT_TRUE(store.Add(Make(name)));
        // The veto is set although the entries must go; a refusal here has no effect, unlike with
        // RemoveAt.
        observer.vetoRemove = true;
        EXPECT_TRUE(store.AddObserver(&observer));
        CRMArea small = Grid({{0, 0, 3}});
        // With three slots left, indexes 3 and 4 are dropped from the end, E before D, so the
        // indexes of the remaining ones stay valid. The empty sixth slot of the manual store goes
        // without a call, and both modes announce the renumbering once at the end.
        store.SetBankRanges(&small);
        EXPECT_EQ(store.GetCapacity(), 3u);
        EXPECT_EQ(Layout(store), "A@0/0 B@0/1 C@0/2");
        EXPECT_EQ(log, (std::vector<std::string>{"OnRemove E", "OnRemove D", "OnRenumbered"}));

        // A larger grid again: manual stores grow their empty slots.
        store.SetBankRanges(&area);
        // The dropped entries do not return: the manual store has three entries and three empty
        // slots, the automatic one just its three entries.
        EXPECT_EQ(store.GetCount(), mode == 1 ? 6u : 3u);
    }
}

// A placeholder sound takes no slot and keeps its place.
TEST(ResourcesStoreTest, PlaceholderSoundsTakeNoSlot)
{
    CRMArea area = Grid({{0, 1, 3}});
    Store store(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &area);
    auto sound = std::make_shared<StoreItem>(L"P", kKindSound);
    sound->MakePlaceholder();
    // The place is set before the sound is added, so the layout can show that numbering leaves it
    // alone.
    EXPECT_TRUE(sound->SetBank(9));
    EXPECT_TRUE(sound->SetPosition(9));
    // A sound without the placeholder mark, to show that the mark and not the kind alone makes
    // numbering pass over an entry.
    auto plainSound = std::make_shared<StoreItem>(L"S", kKindSound);
    EXPECT_TRUE(store.Add(Make(L"A")));
    EXPECT_TRUE(store.Add(sound));
    EXPECT_TRUE(store.Add(plainSound));
    EXPECT_TRUE(store.Add(Make(L"B")));
    // S gets 0/1, directly after A, as if P were not there, although P keeps its position in the
    // sequence.
    EXPECT_EQ(Layout(store), "A@0/0 P@9/9 S@0/1 B@0/2");
}

// Lookups skip empty slots; the target bank reaches every entry.
TEST(ResourcesStoreTest, LookupsAndTargetBank)
{
    Fixture f(kNumberingManual);
    // Empties slot 0, so the addition puts a second B there and the name exists in slots 0 and 1.
    // The search has to return the first match and to distinguish upper from lower case.
    EXPECT_TRUE(f.store.RemoveAt(0));
    EXPECT_TRUE(f.store.Add(Make(L"B")));  // the first empty slot: 0
    EXPECT_EQ(f.store.FindByName(L"B"), 0);
    EXPECT_EQ(f.store.FindByName(L"b"), -1);
    EXPECT_EQ(f.store.FindByName(L"C"), 2);
    // IndexOf compares the pointer and not the name.
    EXPECT_EQ(f.store.IndexOf(f.store.GetAt(2).get()), 2);
    EXPECT_EQ(f.store.IndexOf(f.d.get()), -1);
    // Slots 3 to 5 hold null pointers, yet searching for null must not find them.
    EXPECT_EQ(f.store.IndexOf(nullptr), -1);
    EXPECT_EQ(f.store.GetAt(6), nullptr);
    EXPECT_EQ(f.store.GetAt(-1), nullptr);

    // Marked before the log is cleared, so only the work of ClearAllModified is compared: one view
    // update and no observer call.
    f.store.GetAt(1)->SetModified();
    f.log.clear();
    f.store.ClearAllModified();
    EXPECT_FALSE(f.store.GetAt(1)->IsModified());
    EXPECT_EQ(Calls(f.log), "[ ]");

    f.store.SetCompressibleAll(false);
    EXPECT_FALSE(f.store.GetAt(2)->IsCompressible());

    CBank* bank = reinterpret_cast<CBank*>(&f);  // only carried, never used
    f.log.clear();
    f.store.SetTargetBank(bank);
    EXPECT_EQ(Calls(f.log), "[ ]");
    EXPECT_EQ(f.store.GetTargetBank(), bank);
    EXPECT_EQ(f.store.GetAt(2)->GetTargetBank(), bank);
    // An entry added afterwards is given the bank as well.
    EXPECT_TRUE(f.store.Add(f.d));
    EXPECT_EQ(f.d->GetTargetBank(), bank);
    // Takes the made-up pointer back from the store before the fixture is torn down.
    f.store.SetTargetBank(nullptr);
}

// The destructor clears through the strategy, and the views hear that the
// store goes away.
TEST(ResourcesStoreTest, DestructionClearsAndTellsTheViews)
{
    std::vector<std::string> log;
    // Observer and view live outside the inner block because they must still exist when the
    // store's destructor calls them. Unlike the fixture, this test does not take them off
    // beforehand.
    Observer observer(&log);
    viewtest::CountingView view("v", &log);
    // Keeps the entry alive beyond the store, so that its reference count can be checked
    // afterwards.
    Item kept = Make(L"A");
    {
        CRMArea area = Grid({{0, 1, 3}});
        Store store(kKindTuneDeckEntry, "Test", kNumberingAutomatic, &area);
        EXPECT_TRUE(store.Add(kept));
        EXPECT_TRUE(store.AddObserver(&observer));
        view.Attach(&store);
        log.clear();
    }
    // The observers hear OnClear first, then the views get one complete update for the emptied
    // store, and only after that the news that it is going away. A view may therefore still read
    // the store during the rebuild.
    EXPECT_EQ(log, (std::vector<std::string>{"OnClear", "v:viewers-begin", "v:rebuild",
                                             "v:viewers-end", "v:destroyed"}));
    // Only the test's own pointer is left, so the store has let go of the entry.
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(view.destroyedWith.size(), 1u);
}

}  // namespace
