// How a store of storages tells the objects that follow it (the custom
// lists follow the songs store) about its changes.
//
// The store asks every observer, in registration order, before it adds,
// removes or replaces an element; the first observer that answers false
// vetoes the change and the store leaves everything as it was. It tells
// them before it clears itself, and after it renumbered its elements or
// took another numbering mode. Entries travel as shared pointers: a store
// and its observers share the storages.
#pragma once

#include <cstdint>
#include <memory>

namespace Lumora {
namespace Ordivo {

// How a store numbers its elements: in order over its grid, at the places
// the user gave them, or not at all.
enum ENumberingMode : int32_t {
    kNumberingAutomatic = 0,
    kNumberingManual = 1,
    kNumberingUnnumbered = 2,
};

template <class T>
class IStoreObserver;

// The part of a store that observers register with.
template <class T>
class IStore {
public:
    virtual ~IStore() = default;
    // False for null; true when already registered; else appended, true.
    [[nodiscard]] virtual bool AddObserver(IStoreObserver<T>* observer) = 0;
    // False for null or an observer that is not registered; else removed, true.
    [[nodiscard]] virtual bool RemoveObserver(IStoreObserver<T>* observer) = 0;
};

template <class T>
class IStoreObserver {
public:
    // Before an entry goes to index position; false vetoes it.
    [[nodiscard]] virtual bool OnAdd(IStore<T>* store, const std::shared_ptr<T>& entry,
                                     int& position) = 0;
    // Before an entry leaves the store; false vetoes it.
    [[nodiscard]] virtual bool OnRemove(IStore<T>* store, const std::shared_ptr<T>& entry) = 0;
    // Before an element (oldEntry, possibly empty) is replaced by newEntry
    // (possibly empty); false vetoes it.
    [[nodiscard]] virtual bool OnReplace(IStore<T>* store, const std::shared_ptr<T>& oldEntry,
                                         const std::shared_ptr<T>& newEntry) = 0;
    // After the store gave its elements new banks and positions.
    virtual void OnRenumbered(IStore<T>* store) = 0;
    // Before the store drops every element.
    virtual void OnClear(IStore<T>* store) = 0;
    // After the store took another numbering mode and adapted its elements.
    virtual void OnModeChanged(IStore<T>* store, ENumberingMode mode) = 0;

protected:
    // Stores never own their observers.
    ~IStoreObserver() = default;
};

}  // namespace Ordivo
}  // namespace Lumora
