// Test doubles of the views fan-out: a view that behaves as the window
// layer's views do and counts what it does, and a data object that embeds a
// ViewsManager the way the song database's stores do.
//
// CountingView keeps the update nesting of a view: a begin raises it (the
// viewers hear "begin" only when it becomes 1), an end lowers it (nothing
// at 0; at the outermost end the rows are rebuilt once and the viewers hear
// "end"), and a change outside every bracket refreshes the rows. When a data
// object goes away the view forgets it, asks the data objects it still
// observes for an update, and passes the event on to its data provider.
// Every action is counted and, with a shared log, written as "<name>:<action>".
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/Views.h"

namespace viewtest {

using Lumora::Pellis::IView;
using Lumora::Pellis::IViewable;
using Lumora::Pellis::ViewsManager;

class CountingView final : public IView {
public:
    explicit CountingView(std::string name = "view", std::vector<std::string>* log = nullptr)
        : name(std::move(name)), log(log)
    {}
    CountingView(const CountingView&) = delete;
    CountingView& operator=(const CountingView&) = delete;
    // A view that goes first unregisters from what it still observes.
    ~CountingView()
    {
        const std::vector<IViewable*> still = observed;
        for (IViewable* viewable : still) viewable->RemoveView(this);
    }

    // Attaching registers the view with the data object.
    void Attach(IViewable* viewable)
    {
        viewable->AddView(this);
        if (!Observes(viewable)) observed.push_back(viewable);
    }
    // Detaching unregisters it, then updates the view (through what it
    // still observes).
    void Detach(IViewable* viewable)
    {
        viewable->RemoveView(this);
        Forget(viewable);
        Update(true);
    }
    bool Observes(const IViewable* viewable) const
    {
        return std::find(observed.begin(), observed.end(), viewable) != observed.end();
    }

    // The view's own commands: through every observed data object (which
    // tells all its views), or to this view alone.
    void BeginUpdate(bool propagate) override
    {
        Command(propagate, &IViewable::BeginUpdate, &CountingView::OnBeginUpdate);
    }
    void EndUpdate(bool propagate) override
    {
        Command(propagate, &IViewable::EndUpdate, &CountingView::OnEndUpdate);
    }
    void Update(bool propagate) override
    {
        Command(propagate, &IViewable::Update, &CountingView::OnUpdate);
    }

    void OnBeginUpdate() override
    {
        ++beginNotices;
        if (++nesting == 1) {
            ++viewerBegins;
            Record("viewers-begin");
        }
    }
    void OnEndUpdate() override
    {
        ++endNotices;
        if (nesting == 0) return;
        if (--nesting == 0) {
            ++rebuilds;
            Record("rebuild");
            ++viewerEnds;
            Record("viewers-end");
        }
    }
    void OnUpdate() override
    {
        ++updateNotices;
        if (nesting > 0) return;
        ++refreshes;
        Record("refresh");
    }
    void OnViewableDestroyed(IViewable* viewable) override
    {
        destroyedWith.push_back(viewable);
        Record("destroyed");
        // The destroying manager ignores this removal.
        viewable->RemoveView(this);
        Forget(viewable);
        Update(true);
        ++providerDestroyedNotices;
    }

    // What the view did.
    int nesting = 0;
    int beginNotices = 0;   // OnBeginUpdate calls
    int endNotices = 0;     // OnEndUpdate calls
    int updateNotices = 0;  // OnUpdate calls
    int viewerBegins = 0;   // viewers told that an update begins
    int viewerEnds = 0;     // viewers told that it ended
    int rebuilds = 0;       // rows rebuilt at the end of an outermost update
    int refreshes = 0;      // rows refreshed for a change outside an update
    int providerDestroyedNotices = 0;
    std::vector<IViewable*> destroyedWith;

private:
    void Command(bool propagate, void (IViewable::*toData)(), void (CountingView::*toSelf)())
    {
        if (!propagate) {
            (this->*toSelf)();
            return;
        }
        const std::vector<IViewable*> targets = observed;
        for (IViewable* viewable : targets) (viewable->*toData)();
    }
    void Forget(const IViewable* viewable)
    {
        observed.erase(std::remove(observed.begin(), observed.end(), viewable), observed.end());
    }
    void Record(const char* action)
    {
        if (log) log->push_back(name + ":" + action);
    }

    std::string name;
    std::vector<std::string>* log;
    std::vector<IViewable*> observed;  // in attaching order
};

// A data object with an embedded fan-out, forwarding its IViewable
// operations to the manager. Destroy (or the destructor) destroys the
// manager, which tells every view.
class ManagedViewable final : public IViewable {
public:
    ManagedViewable() : views(new ViewsManager(this)) {}
    ~ManagedViewable() { Destroy(); }
    ManagedViewable(const ManagedViewable&) = delete;
    ManagedViewable& operator=(const ManagedViewable&) = delete;

    void AddView(IView* view) override
    {
        if (views) views->AddView(view);
    }
    void RemoveView(IView* view) override
    {
        if (views) views->RemoveView(view);
    }
    void BeginUpdate() override
    {
        if (views) views->BeginUpdate();
    }
    void EndUpdate() override
    {
        if (views) views->EndUpdate();
    }
    void Update() override
    {
        if (views) views->Update();
    }
    // The manager stays reachable while it tells the views, as it does
    // inside a data object that is being destroyed.
    void Destroy()
    {
        delete views;
        views = nullptr;
    }

private:
    ViewsManager* views;
};

}  // namespace viewtest
