// A store observer for tests: records every call it hears as one text, in
// order, and vetoes additions, removals or replacements on cue.
//
// Calls are written as "OnAdd <name>@<position>", "OnRemove <name>",
// "OnReplace <old>><new>", "OnRenumbered", "OnClear" and "OnModeChanged
// <mode>", an empty entry showing as "_", each after the observer's prefix.
// With a shared log (a CountingView can write into the same one) the order
// of observer calls and view brackets can be checked together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "songdb/StoreObserver.h"

namespace storetest {

template <class T>
class RecordingStoreObserver final : public Lumora::Ordivo::IStoreObserver<T> {
public:
    using Store = Lumora::Ordivo::IStore<T>;
    using Entry = std::shared_ptr<T>;

    explicit RecordingStoreObserver(std::vector<std::string>* sharedLog = nullptr,
                                    std::string prefix = "")
        : log(sharedLog ? sharedLog : &ownLog), prefix(std::move(prefix))
    {}
    RecordingStoreObserver(const RecordingStoreObserver&) = delete;
    RecordingStoreObserver& operator=(const RecordingStoreObserver&) = delete;
    ~RecordingStoreObserver() = default;

    bool OnAdd(Store* store, const Entry& entry, int& position) override
    {
        Record(store, "OnAdd " + Name(entry) + "@" + std::to_string(position));
        return !vetoAdd;
    }
    bool OnRemove(Store* store, const Entry& entry) override
    {
        Record(store, "OnRemove " + Name(entry));
        return !vetoRemove;
    }
    bool OnReplace(Store* store, const Entry& oldEntry, const Entry& newEntry) override
    {
        Record(store, "OnReplace " + Name(oldEntry) + ">" + Name(newEntry));
        return !vetoReplace;
    }
    void OnRenumbered(Store* store) override { Record(store, "OnRenumbered"); }
    void OnClear(Store* store) override { Record(store, "OnClear"); }
    void OnModeChanged(Store* store, Lumora::Ordivo::ENumberingMode mode) override
    {
        Record(store, "OnModeChanged " + std::to_string(mode));
    }

    const std::vector<std::string>& Calls() const { return *log; }
    void ClearCalls() { log->clear(); }

    // Cues: answer false to the next and every later call of the kind.
    bool vetoAdd = false;
    bool vetoRemove = false;
    bool vetoReplace = false;
    // The store of the last call.
    Store* lastStore = nullptr;

private:
    void Record(Store* store, const std::string& call)
    {
        lastStore = store;
        log->push_back(prefix + call);
    }
    static std::string Name(const Entry& entry)
    {
        if (!entry) return "_";
        std::string out;
        for (wchar_t c : entry->GetName(0)) out += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
        return out;
    }

    std::vector<std::string> ownLog;
    std::vector<std::string>* log;
    std::string prefix;
};

}  // namespace storetest
