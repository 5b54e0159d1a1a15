// A store of storages in one ordered sequence, each element given its place
// on the instrument (a bank and a position) by a numbering strategy:
//
//   mode 0, automatic:  places follow the order of the sequence, no gaps;
//                       the sequence holds at most capacity entries.
//   mode 1, manual:     the sequence is the slot grid itself (capacity
//                       elements, empty ones are empty slots) and entries
//                       keep the slot they were given.
//   mode 2, unnumbered: no places at all (bank and position 255); any other
//                       mode number numbers like this one too.
//
// The slot grid comes from the area's bank ranges {first bank, last bank,
// offset, slots per bank}: range after range, bank after bank, position 0
// upwards. The capacity is the sum over the ranges of banks x slots per
// bank. A store without ranges of its own has the single range {255, 255,
// 0, 255 slots} and a capacity of 16129 (127 x 127): entries past the 255
// numbered places get bank and position 255.
//
// Observers (IStoreObserver) are asked before each addition, removal and
// replacement and may veto it; views (IViewable, fanned out by a
// ViewsManager) see every change bracketed by BeginUpdate and EndUpdate.
//
// T is a storage type derived from SingleResourceStorage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/RMApi.h"
#include "platform/Views.h"
#include "songdb/ProgressUI.h"
#include "songdb/SingleResourceStorage.h"
#include "songdb/StoreObserver.h"

namespace Lumora {
namespace Ordivo {

class CBank;

// The first index in a sequence of each key, as a walk from the front would
// find it, kept for a run of lookups. keyOf(element) gives an element's key;
// empty elements have none. The index follows the sequence by a count of
// changes its owner bumps whenever the sequence changes other than by an
// element appended at its end: a new count rebuilds the index at the next
// lookup, and appended elements join it then.
template <class K>
class CFirstIndex {
public:
    template <class Sequence, class Key>
    int Find(const K& key, const Sequence& elements, uint64_t changes, Key keyOf)
    {
        if (changes != seenChanges) {
            first.clear();
            indexed = 0;
            seenChanges = changes;
        }
        for (; indexed < elements.size(); ++indexed)
            if (elements[indexed])
                first.emplace(keyOf(*elements[indexed]),
                              static_cast<int>(indexed));  // the first one stays
        const auto found = first.find(key);
        return found == first.end() ? -1 : found->second;
    }
    // Frees the index; the next lookup rebuilds it.
    void Release()
    {
        std::unordered_map<K, int>().swap(first);
        indexed = 0;
    }

private:
    std::unordered_map<K, int> first;
    size_t indexed = 0;            // elements [0, indexed) are in the map
    uint64_t seenChanges = ~0ull;  // the count the map was built for
};

template <class T>
class _TResourcesStore : public IStore<T>, public Pellis::IViewable {
public:
    using Entry = std::shared_ptr<T>;
    using Entries = std::vector<Entry>;

    // Bank and position of an unnumbered storage, and of a slot outside the grid.
    static constexpr uint8_t kNoPlace = 255;
    // The grid of a store without ranges of its own: one bank (255) of 255
    // slots, and room for 127 x 127 entries.
    static constexpr int kNoRangesBank = 255;
    static constexpr int kNoRangesSlots = 255;
    static constexpr uint32_t kNoRangesCapacity = 16129;

    class INumberingStrategy {
    public:
        explicit INumberingStrategy(_TResourcesStore* store) : store(store) {}
        virtual ~INumberingStrategy() = default;
        INumberingStrategy(const INumberingStrategy&) = delete;
        INumberingStrategy& operator=(const INumberingStrategy&) = delete;

        virtual ENumberingMode GetMode() const = 0;
        // Fits the sequence to a changed grid.
        virtual void Adapt() = 0;
        // Whether Add would find no place for another entry.
        virtual bool IsFull() const = 0;
        [[nodiscard]] virtual bool Add(const Entry& entry) = 0;
        [[nodiscard]] virtual bool Insert(const Entry& entry, int index) = 0;
        virtual size_t Remove(size_t position) = 0;
        [[nodiscard]] virtual bool RemoveAt(int index) = 0;
        [[nodiscard]] virtual bool Move(int from, int to) = 0;
        [[nodiscard]] virtual bool PlaceAt(const Entry& entry, int bank, int position) = 0;
        [[nodiscard]] virtual bool ReplaceAt(const Entry& entry, int index) = 0;
        virtual void Clear(Pellis::IProgressUIListener* listener) = 0;

    protected:
        _TResourcesStore* store;  // borrowed: the store owns the strategy
    };

    class CAutoNumberingStrategy;
    class CManualNumberingStrategy;
    class CUnnumberedStrategy;

    // An area of id kind and the given name; ranges (may be null) as for
    // SetBankRanges; then the strategy of the mode.
    _TResourcesStore(EResourceKind kind, const char* name, ENumberingMode mode,
                     const CRMArea* ranges)
        : area(kind, name, nullptr), views(this)
    {
        SetBankRanges(ranges);
        SetNumberingMode(mode);
    }
    _TResourcesStore(const _TResourcesStore&) = delete;
    _TResourcesStore& operator=(const _TResourcesStore&) = delete;

    // Clears the store through its strategy (observers hear OnClear), then
    // releases the strategy and the entries; the views hear that it goes.
    ~_TResourcesStore() override
    {
        if (strategy) strategy->Clear(nullptr);
        strategy.reset();
        entries.clear();
    }

    [[nodiscard]] bool AddObserver(IStoreObserver<T>* observer) override
    {
        if (!observer) return false;
        if (IsObserver(observer)) return true;
        observers.push_back(observer);
        return true;
    }
    [[nodiscard]] bool RemoveObserver(IStoreObserver<T>* observer) override
    {
        if (!observer) return false;
        for (auto it = observers.begin(); it != observers.end(); ++it) {
            if (*it == observer) {
                observers.erase(it);
                return true;
            }
        }
        return false;
    }
    bool IsObserver(const IStoreObserver<T>* observer) const
    {
        for (IStoreObserver<T>* o : observers)
            if (o == observer) return true;
        return false;
    }

    // A new strategy for a mode that differs from the current one; the
    // strategy adapts the sequence, then the observers hear OnModeChanged,
    // all inside one view update.
    virtual void SetNumberingMode(ENumberingMode mode)
    {
        if (numberingMode == mode && strategy && strategy->GetMode() == mode) return;
        UpdateScope scope(*this);
        strategy.reset();
        numberingMode = mode;
        strategy = MakeStrategy(mode);
        ++changes;
        for (IStoreObserver<T>* observer : ObserversNow()) observer->OnModeChanged(this, mode);
    }
    ENumberingMode GetNumberingMode() const { return numberingMode; }
    // The mode the strategy numbers by (0, 1 or 2); -1 without one.
    int GetStrategyMode() const { return strategy ? strategy->GetMode() : -1; }

    // Whether the store has no place left for another entry: its grid is
    // taken (automatic numbering: as many entries as the capacity; manual:
    // no empty slot). An unnumbered store is never full.
    bool IsFull() const { return !strategy || strategy->IsFull(); }
    [[nodiscard]] virtual bool Add(const Entry& entry)
    {
        if (!strategy) return false;
        const size_t before = entries.size();
        if (!strategy->Add(entry))
            return false;  // refused: the store, and so the lookup indexes, stay as they were
        // An entry appended at the end joins the lookup indexes as it is;
        // one put into an empty slot changes what they hold.
        if (entries.size() != before + 1 || entries.back() != entry) ++changes;
        return true;
    }
    [[nodiscard]] virtual bool Insert(const Entry& entry, int index)
    {
        ChangeCounter counted(*this);
        return strategy ? strategy->Insert(entry, index) : false;
    }
    // Removes the element at a position; returns the position of the next
    // element, or the end position (GetCount) when refused.
    virtual size_t Remove(size_t position)
    {
        ChangeCounter counted(*this);
        return strategy ? strategy->Remove(position) : entries.size();
    }
    [[nodiscard]] virtual bool RemoveAt(int index)
    {
        ChangeCounter counted(*this);
        return strategy ? strategy->RemoveAt(index) : false;
    }
    [[nodiscard]] virtual bool Move(int from, int to)
    {
        ChangeCounter counted(*this);
        return strategy ? strategy->Move(from, to) : false;
    }
    [[nodiscard]] virtual bool PlaceAt(const Entry& entry, int bank, int position)
    {
        ChangeCounter counted(*this);
        return strategy ? strategy->PlaceAt(entry, bank, position) : false;
    }
    [[nodiscard]] virtual bool ReplaceAt(const Entry& entry, int index)
    {
        ChangeCounter counted(*this);
        return strategy ? strategy->ReplaceAt(entry, index) : false;
    }
    // The listener (may be null) only hears Step.
    virtual void Clear(Pellis::IProgressUIListener* listener)
    {
        ChangeCounter counted(*this);
        if (strategy) strategy->Clear(listener);
    }
    virtual void SetCompressibleAll(bool value)
    {
        for (const Entry& entry : entries)
            if (entry) entry->SetCompressible(value);
    }
    // Stores the bank and gives it to every entry, inside one view update.
    virtual void SetTargetBank(CBank* bank)
    {
        targetBank = bank;
        UpdateScope scope(*this);
        for (const Entry& entry : entries)
            if (entry) entry->SetTargetBank(bank);
    }
    // Bank and position of a slot of the grid; 255 and 255 outside it.
    virtual void IndexToBankPos(int index, uint8_t& bank, uint8_t& position) const
    {
        bank = kNoPlace;
        position = kNoPlace;
        if (index < 0) return;
        int64_t rest = index;
        for (const CRMBankRange& range : area.GetRanges()) {
            const int64_t slots = range.GetSlotsPerBank();
            const int64_t banks = range.GetHeldBankCount();
            if (slots <= 0 || banks <= 0) continue;
            if (rest < banks * slots) {
                bank = static_cast<uint8_t>(range.GetFirstBank() + rest / slots);
                position = static_cast<uint8_t>(rest % slots);
                return;
            }
            rest -= banks * slots;
        }
    }
    // The slot of a bank and position; -1 when no range holds the bank or
    // the position is not below its slots per bank.
    virtual int BankPosToIndex(int bank, int position) const
    {
        int64_t before = 0;
        for (const CRMBankRange& range : area.GetRanges()) {
            const int64_t slots = range.GetSlotsPerBank();
            const int64_t banks = range.GetHeldBankCount();
            if (slots <= 0 || banks <= 0) continue;
            if (range.HoldsBank(bank)) {
                if (position < 0 || position >= slots) return -1;
                return static_cast<int>(before + (bank - range.GetFirstBank()) * slots + position);
            }
            before += banks * slots;
        }
        return -1;
    }
    // Numbers the elements along the grid in sequence order (see the
    // class comment), then tells the observers OnRenumbered, inside one
    // view update. A sound that is a placeholder takes no place; entries
    // past the grid get bank and position 255.
    virtual void UpdateSlots()
    {
        UpdateScope scope(*this);
        const std::vector<CRMBankRange>& ranges = area.GetRanges();
        size_t rangeIndex = 0;
        int bankInRange = 0;
        int counter = 0;
        auto usable = [&](size_t r) {
            return ranges[r].GetSlotsPerBank() > 0 && ranges[r].GetHeldBankCount() > 0;
        };
        while (rangeIndex < ranges.size() && !usable(rangeIndex)) ++rangeIndex;
        for (const Entry& entry : entries) {
            if (entry && entry->IsPlaceholder() && entry->GetKind(0) == kKindSound) continue;
            if (rangeIndex >= ranges.size()) {
                // Past the last bank: no place of the grid is left.
                if (entry) {
                    (void)entry->SetBank(kNoPlace);      // the entry's own place is set either way
                    (void)entry->SetPosition(kNoPlace);  // the entry's own place is set either way
                }
                continue;
            }
            const CRMBankRange& range = ranges[rangeIndex];
            if (entry) {
                // The entry's own place is set either way.
                (void)entry->SetBank(static_cast<uint8_t>(range.GetFirstBank() + bankInRange));
                // The entry's own place is set either way.
                (void)entry->SetPosition(static_cast<uint8_t>(counter));
            }
            counter = (counter + 1) % range.GetSlotsPerBank();
            if (counter == 0 && ++bankInRange >= range.GetHeldBankCount()) {
                bankInRange = 0;
                ++rangeIndex;
                while (rangeIndex < ranges.size() && !usable(rangeIndex)) ++rangeIndex;
            }
        }
        for (IStoreObserver<T>* observer : ObserversNow()) observer->OnRenumbered(this);
    }

    // Replaces the grid: the ranges of the given area in order, or the
    // single range of a store without ranges for null; then the strategy
    // adapts the sequence to it.
    void SetBankRanges(const CRMArea* ranges)
    {
        area.ClearRanges();
        if (ranges) {
            uint64_t slots = 0;
            for (const CRMBankRange& range : ranges->GetRanges()) {
                // The ranges come from an area, which holds no overlapping
                // ones, so each copy is taken.
                (void)area.AddRange(CRMBankRange(area.GetId(), range.GetKind(),
                                                 range.GetFirstBank(), range.GetLastBank(),
                                                 range.GetBankOffset(), range.GetSlotsPerBank()));
            }
            for (const CRMBankRange& range : area.GetRanges()) {
                if (range.GetSlotsPerBank() > 0)
                    slots += static_cast<uint64_t>(range.GetHeldBankCount()) *
                             static_cast<uint64_t>(range.GetSlotsPerBank());
            }
            capacity = static_cast<uint32_t>(slots);
        } else {
            // The only range of an empty area is always taken.
            (void)area.AddRange(
                CRMBankRange(area.GetId(), -1, kNoRangesBank, kNoRangesBank, 0, kNoRangesSlots));
            capacity = kNoRangesCapacity;
        }
        if (strategy) strategy->Adapt();
        ++changes;
    }
    const CRMArea& GetArea() const { return area; }
    uint32_t GetCapacity() const { return capacity; }
    CBank* GetTargetBank() const { return targetBank; }

    // IViewable: forwarded to the views manager.
    void AddView(Pellis::IView* view) override { views.AddView(view); }
    void RemoveView(Pellis::IView* view) override { views.RemoveView(view); }
    void BeginUpdate() override { views.BeginUpdate(); }
    void EndUpdate() override { views.EndUpdate(); }
    void Update() override { views.Update(); }

    // Elements, empty slots included.
    size_t GetCount() const { return entries.size(); }
    const Entries& GetEntries() const { return entries; }
    // The element at an index; empty out of range.
    Entry GetAt(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= entries.size()) return Entry();
        return entries[static_cast<size_t>(index)];
    }
    // Index of the element holding that very entry; -1 when absent.
    int IndexOf(const T* entry) const
    {
        if (!entry) return -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].get() == entry) return static_cast<int>(i);
        return -1;
    }
    // Index of the first entry whose name equals the text exactly; -1 when none.
    int FindByName(const std::wstring& name) const
    {
        if (lookupDepth > 0)
            return names.Find(name, entries, changes,
                              [](const T& entry) { return entry.GetName(0); });
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] && entries[i]->HasName(name)) return static_cast<int>(i);
        return -1;
    }
    // A run of lookups answered from indexes instead of walks of the
    // sequence, for a caller that looks up many names while it adds entries
    // (an import). While a run is open the entries in the store must keep
    // their names (an incoming entry may be renamed before it is added):
    // the store cannot see a rename. Its own changes it follows: an entry
    // appended at the end joins the indexes, any other change has them
    // rebuilt at the next lookup. Answers are those of the walk, the first
    // entry in store order. Runs nest; the outermost one frees the indexes.
    void BeginLookups()
    {
        // Names may have changed since an earlier run.
        if (lookupDepth++ == 0) ++changes;
    }
    void EndLookups()
    {
        if (lookupDepth > 0 && --lookupDepth == 0) {
            names.Release();
            numbers.Release();
        }
    }
    // Begin now and End when the scope ends, on one store.
    template <void (_TResourcesStore::*Begin)(), void (_TResourcesStore::*End)()>
    class Scope {
    public:
        explicit Scope(_TResourcesStore& store) : store(store) { (store.*Begin)(); }
        ~Scope() { (store.*End)(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        _TResourcesStore& store;
    };
    using LookupScope = Scope<&_TResourcesStore::BeginLookups, &_TResourcesStore::EndLookups>;
    // A batch of changes numbered once: inside it each addition, insertion,
    // removal or move is still asked of the observers and bracketed by its
    // own view update as it is made, but the renumbering that would follow
    // each is left for the end of the batch, where UpdateSlots numbers the
    // sequence once and tells the observers OnRenumbered once. The whole
    // batch is one view update. Batches nest; only the outermost one
    // renumbers, and only when a change inside it asked for that.
    void BeginBatch()
    {
        BeginUpdate();
        ++batchDepth;
    }
    void EndBatch()
    {
        if (batchDepth == 0) return;
        if (--batchDepth == 0 && renumberDue) {
            renumberDue = false;
            UpdateSlots();
        }
        EndUpdate();
    }
    using BatchScope = Scope<&_TResourcesStore::BeginBatch, &_TResourcesStore::EndBatch>;

    // ClearModified on every entry, inside one view update.
    void ClearAllModified()
    {
        UpdateScope scope(*this);
        for (const Entry& entry : entries)
            if (entry) entry->ClearModified();
    }

protected:
    // A view update.
    using UpdateScope = Scope<&_TResourcesStore::BeginUpdate, &_TResourcesStore::EndUpdate>;

    // Counts a change of the sequence when the scope ends, after whatever
    // the change made.
    class ChangeCounter {
    public:
        explicit ChangeCounter(_TResourcesStore& store) : store(store) {}
        ~ChangeCounter() { ++store.changes; }
        ChangeCounter(const ChangeCounter&) = delete;
        ChangeCounter& operator=(const ChangeCounter&) = delete;

    private:
        _TResourcesStore& store;
    };

    // The observers as they are now: an observer that unregisters while it
    // is told does not disturb the walk.
    std::vector<IStoreObserver<T>*> ObserversNow() const { return observers; }

    // Asking the observers; the first false answer vetoes.
    [[nodiscard]] bool NotifyAdd(const Entry& entry, int position)
    {
        for (IStoreObserver<T>* observer : ObserversNow()) {
            int asked = position;
            if (!observer->OnAdd(this, entry, asked)) return false;
        }
        return true;
    }
    [[nodiscard]] bool NotifyRemove(const Entry& entry)
    {
        for (IStoreObserver<T>* observer : ObserversNow())
            if (!observer->OnRemove(this, entry)) return false;
        return true;
    }
    [[nodiscard]] bool NotifyReplace(const Entry& oldEntry, const Entry& newEntry)
    {
        for (IStoreObserver<T>* observer : ObserversNow())
            if (!observer->OnReplace(this, oldEntry, newEntry)) return false;
        return true;
    }
    void NotifyClear()
    {
        for (IStoreObserver<T>* observer : ObserversNow()) observer->OnClear(this);
    }
    // Drops the elements past the capacity, each entry announced with
    // OnRemove (its answer cannot keep it).
    void CutToCapacity()
    {
        while (entries.size() > capacity) {
            const Entry last = entries.back();
            if (last) (void)NotifyRemove(last);  // the answer cannot keep the entry
            entries.pop_back();
        }
    }
    // The renumbering after a change of the automatic strategy: now, or at
    // the end of the batch the change is part of.
    void RenumberNowOrAfterBatch()
    {
        if (batchDepth > 0)
            renumberDue = true;
        else
            UpdateSlots();
    }
    // Gives an entry the target bank and the place of a slot.
    void PlaceInSlot(const Entry& entry, int index)
    {
        entry->SetTargetBank(targetBank);
        uint8_t bank = kNoPlace;
        uint8_t position = kNoPlace;
        IndexToBankPos(index, bank, position);
        (void)entry->SetBank(bank);          // the entry's own place is set either way
        (void)entry->SetPosition(position);  // the entry's own place is set either way
    }
    void Unplace(const Entry& entry)
    {
        entry->SetTargetBank(targetBank);
        (void)entry->SetBank(kNoPlace);      // the entry's own place is set either way
        (void)entry->SetPosition(kNoPlace);  // the entry's own place is set either way
    }
    static bool IsIndexIn(int index, size_t count)
    {
        return index >= 0 && static_cast<size_t>(index) < count;
    }

    std::unique_ptr<INumberingStrategy> MakeStrategy(ENumberingMode mode);

    Entries entries;
    CRMArea area;
    ENumberingMode numberingMode = kNumberingAutomatic;  // the constructor sets it
    uint32_t capacity = 0;
    CBank* targetBank = nullptr;  // borrowed from the product database
    Pellis::ViewsManager views;
    std::vector<IStoreObserver<T>*> observers;  // borrowed, registration order
    std::unique_ptr<INumberingStrategy> strategy;
    int batchDepth = 0;                       // open BeginBatch calls
    bool renumberDue = false;                 // a change inside the batch left the numbering stale
    int lookupDepth = 0;                      // open BeginLookups calls
    uint64_t changes = 0;                     // changes other than appending one entry at the end
    mutable CFirstIndex<std::wstring> names;  // FindByName's index during a run of lookups
    // During a run of lookups, the index of a number a derived store gives
    // its entries (the songs store's selection numbers).
    mutable CFirstIndex<uint32_t> numbers;
};

// Shared by the automatic and the unnumbered strategy: the sequence holds
// only entries, and removal, replacement and clearing work alike.
template <class T>
class _TResourcesStore<T>::CAutoNumberingStrategy : public INumberingStrategy {
public:
    using Base = INumberingStrategy;
    using Base::store;

    explicit CAutoNumberingStrategy(_TResourcesStore* owner) : Base(owner)
    {
        Entries& entries = store->entries;
        Entries kept;
        for (const Entry& entry : entries)
            if (entry) kept.push_back(entry);
        entries.swap(kept);
        Adapt();
    }

    ENumberingMode GetMode() const override { return kNumberingAutomatic; }
    // A changed grid is numbered at once, batch or not: OnModeChanged and
    // the callers of SetBankRanges see the sequence numbered.
    void Adapt() override
    {
        store->CutToCapacity();
        store->UpdateSlots();
    }
    [[nodiscard]] bool Add(const Entry& entry) override
    {
        if (IsFull()) return false;
        if (!store->NotifyAdd(entry, static_cast<int>(store->entries.size()))) return false;
        UpdateScope scope(*store);
        store->entries.push_back(entry);
        if (entry) Took(entry);
        Renumber();
        return true;
    }
    [[nodiscard]] bool Insert(const Entry& entry, int index) override
    {
        if (IsFull()) return false;
        const size_t at = LimitToCount(index);
        if (!store->NotifyAdd(entry, static_cast<int>(at))) return false;
        UpdateScope scope(*store);
        store->entries.insert(store->entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
        if (entry) Took(entry);
        Renumber();
        return true;
    }
    size_t Remove(size_t position) override
    {
        if (position >= store->entries.size()) return store->entries.size();
        return Erase(position) ? position : store->entries.size();
    }
    [[nodiscard]] bool RemoveAt(int index) override
    {
        return IsIndexIn(index, store->entries.size()) && Erase(static_cast<size_t>(index));
    }
    [[nodiscard]] bool Move(int from, int to) override
    {
        const size_t count = store->entries.size();
        if (!IsIndexIn(from, count) || to < 0 || !MoveTargetFits(to, count)) return false;
        if (from == to) return true;
        Entry entry = store->entries[static_cast<size_t>(from)];
        if (!entry) return false;
        UpdateScope scope(*store);
        store->entries.erase(store->entries.begin() + from);
        if (from < to) --to;
        // The entry stays in the store: observers keep it; the answer
        // cannot stop the move.
        (void)store->NotifyAdd(entry, to);
        store->entries.insert(store->entries.begin() + to, entry);
        Renumber();
        return true;
    }
    [[nodiscard]] bool PlaceAt(const Entry&, int, int) override { return false; }
    [[nodiscard]] bool ReplaceAt(const Entry& entry, int index) override
    {
        if (!IsIndexIn(index, store->entries.size())) return false;
        Entry& slot = store->entries[static_cast<size_t>(index)];
        if (!store->NotifyReplace(slot, entry)) return false;
        UpdateScope scope(*store);
        slot = entry;
        if (entry) Replaced(entry, index);
        return true;
    }
    void Clear(Pellis::IProgressUIListener* listener) override
    {
        store->NotifyClear();
        UpdateScope scope(*store);
        const size_t dropped = store->entries.size();
        store->entries.clear();
        if (listener) listener->Step(static_cast<int>(dropped));
    }

protected:
    // The unnumbered strategy adopts the sequence as it is.
    struct Adopt {};
    CAutoNumberingStrategy(_TResourcesStore* owner, Adopt) : Base(owner) {}

    bool IsFull() const override { return store->entries.size() >= store->capacity; }
    // To may be the count itself (the end) in automatic mode.
    virtual bool MoveTargetFits(int to, size_t count) const
    {
        return static_cast<size_t>(to) <= count;
    }
    virtual void Renumber() { store->RenumberNowOrAfterBatch(); }
    // An entry added or inserted gets the target bank (renumbering places it).
    virtual void Took(const Entry& entry) { entry->SetTargetBank(store->targetBank); }
    // A replacing entry gets the target bank and the place of its index; the
    // sequence is not renumbered.
    virtual void Replaced(const Entry& entry, int index) { store->PlaceInSlot(entry, index); }

    size_t LimitToCount(int index) const
    {
        const size_t count = store->entries.size();
        return (index < 0 || static_cast<size_t>(index) > count) ? count
                                                                 : static_cast<size_t>(index);
    }
    [[nodiscard]] bool Erase(size_t at)
    {
        if (!store->NotifyRemove(store->entries[at])) return false;
        UpdateScope scope(*store);
        store->entries.erase(store->entries.begin() + static_cast<std::ptrdiff_t>(at));
        Renumber();
        return true;
    }
};

template <class T>
class _TResourcesStore<T>::CUnnumberedStrategy : public CAutoNumberingStrategy {
public:
    using Auto = CAutoNumberingStrategy;
    using Auto::store;

    // Every entry loses its place; empty slots stay.
    explicit CUnnumberedStrategy(_TResourcesStore* owner) : Auto(owner, typename Auto::Adopt())
    {
        for (const Entry& entry : store->entries) {
            if (entry) {
                (void)entry->SetBank(kNoPlace);      // the entry's own place is set either way
                (void)entry->SetPosition(kNoPlace);  // the entry's own place is set either way
            }
        }
    }

    ENumberingMode GetMode() const override { return kNumberingUnnumbered; }
    void Adapt() override {}

protected:
    bool IsFull() const override { return false; }
    bool MoveTargetFits(int to, size_t count) const override
    {
        return static_cast<size_t>(to) < count;
    }
    void Renumber() override {}
    void Took(const Entry& entry) override { store->Unplace(entry); }
    void Replaced(const Entry& entry, int) override { store->Unplace(entry); }
};

template <class T>
class _TResourcesStore<T>::CManualNumberingStrategy : public INumberingStrategy {
public:
    using Base = INumberingStrategy;
    using Base::store;

    explicit CManualNumberingStrategy(_TResourcesStore* owner) : Base(owner) { Adapt(); }

    ENumberingMode GetMode() const override { return kNumberingManual; }
    bool IsFull() const override
    {
        for (const Entry& element : store->entries)
            if (!element) return false;
        return true;
    }
    // The sequence becomes the grid: cut to the capacity, empty slots
    // appended up to it, every slot numbered by its index.
    void Adapt() override
    {
        store->CutToCapacity();
        store->entries.resize(store->capacity);
        store->UpdateSlots();
    }
    // Into the first empty slot, asking the observers first.
    [[nodiscard]] bool Add(const Entry& entry) override
    {
        if (!entry) return false;
        Entries& entries = store->entries;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i]) return Fill(entry, static_cast<int>(i));
        }
        return false;
    }
    // Into the slot of the index, or, for an index outside the sequence,
    // the slot of the entry's own bank and position. An occupied slot is
    // replaced (OnReplace); the entry keeps its own selection number.
    [[nodiscard]] bool Insert(const Entry& entry, int index) override
    {
        if (!entry) return false;
        const size_t count = store->entries.size();
        int slot = index;
        if (!IsIndexIn(index, count)) {
            slot = store->BankPosToIndex(entry->GetBank(0), entry->GetPosition(0));
            if (!IsIndexIn(slot, count)) return false;
        }
        if (store->entries[static_cast<size_t>(slot)]) return ReplaceAt(entry, slot);
        return Fill(entry, slot);
    }
    size_t Remove(size_t position) override
    {
        if (position >= store->entries.size()) return store->entries.size();
        return Empty(position) ? position + 1 : store->entries.size();
    }
    [[nodiscard]] bool RemoveAt(int index) override
    {
        return IsIndexIn(index, store->entries.size()) && Empty(static_cast<size_t>(index));
    }
    // Only onto an empty slot: an occupant would leave the store while the
    // observers keep it.
    [[nodiscard]] bool Move(int from, int to) override
    {
        const size_t count = store->entries.size();
        if (!IsIndexIn(from, count) || !IsIndexIn(to, count)) return false;
        if (from == to) return true;
        Entry entry = store->entries[static_cast<size_t>(from)];
        if (!entry || store->entries[static_cast<size_t>(to)]) return false;
        UpdateScope scope(*store);
        store->entries[static_cast<size_t>(from)].reset();
        (void)store->NotifyAdd(entry, to);  // the answer cannot stop the move
        store->entries[static_cast<size_t>(to)] = entry;
        uint8_t bank = kNoPlace;
        uint8_t position = kNoPlace;
        store->IndexToBankPos(to, bank, position);
        (void)entry->SetBank(bank);          // the entry's own place is set either way
        (void)entry->SetPosition(position);  // the entry's own place is set either way
        return true;
    }
    [[nodiscard]] bool PlaceAt(const Entry& entry, int bank, int position) override
    {
        const int slot = store->BankPosToIndex(bank, position);
        if (!IsIndexIn(slot, store->entries.size())) return false;
        Entry& element = store->entries[static_cast<size_t>(slot)];
        if (!store->NotifyReplace(element, entry)) return false;
        UpdateScope scope(*store);
        element = entry;
        if (entry) {
            entry->SetTargetBank(store->targetBank);
            // The entry's own place is set either way.
            (void)entry->SetBank(static_cast<uint8_t>(bank));
            // The entry's own place is set either way.
            (void)entry->SetPosition(static_cast<uint8_t>(position));
        }
        return true;
    }
    [[nodiscard]] bool ReplaceAt(const Entry& entry, int index) override
    {
        if (!IsIndexIn(index, store->entries.size())) return false;
        Entry& element = store->entries[static_cast<size_t>(index)];
        if (!store->NotifyReplace(element, entry)) return false;
        UpdateScope scope(*store);
        element = entry;
        if (entry) store->PlaceInSlot(entry, index);
        return true;
    }
    // Every slot emptied, the listener stepped by 1 for each; the grid keeps
    // its length.
    void Clear(Pellis::IProgressUIListener* listener) override
    {
        store->NotifyClear();
        UpdateScope scope(*store);
        for (Entry& element : store->entries) {
            element.reset();
            if (listener) listener->Step(1);
        }
    }

private:
    [[nodiscard]] bool Fill(const Entry& entry, int slot)
    {
        if (!store->NotifyAdd(entry, slot)) return false;
        UpdateScope scope(*store);
        store->entries[static_cast<size_t>(slot)] = entry;
        store->PlaceInSlot(entry, slot);
        return true;
    }
    [[nodiscard]] bool Empty(size_t at)
    {
        if (!store->NotifyRemove(store->entries[at])) return false;
        UpdateScope scope(*store);
        store->entries[at].reset();
        return true;
    }
};

template <class T>
std::unique_ptr<typename _TResourcesStore<T>::INumberingStrategy>
_TResourcesStore<T>::MakeStrategy(ENumberingMode mode)
{
    if (mode == kNumberingAutomatic)
        return std::unique_ptr<INumberingStrategy>(new CAutoNumberingStrategy(this));
    if (mode == kNumberingManual)
        return std::unique_ptr<INumberingStrategy>(new CManualNumberingStrategy(this));
    return std::unique_ptr<INumberingStrategy>(new CUnnumberedStrategy(this));
}

}  // namespace Ordivo
}  // namespace Lumora
