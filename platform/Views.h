// Observer interfaces between data objects and the views that show them,
// and the reusable fan-out that data objects embed.
//
// A viewable (the songs store, a custom list, ...) tells its registered
// views when an update begins, when it ends, when its data changed, and
// when it goes away. Views count update nesting themselves; the viewable
// counts nothing. The interfaces are never deleted through: their
// destructors are protected and not virtual.
#pragma once

#include <vector>

namespace Lumora {
namespace Pellis {

class IViewable;

class IView {
public:
    // The view's own commands. With propagate true they go through every
    // viewable the view observes, which tells all its views (this one
    // included); with false only this view hears them.
    virtual void BeginUpdate(bool propagate) = 0;
    virtual void EndUpdate(bool propagate) = 0;
    virtual void Update(bool propagate) = 0;

    // Notifications from a viewable.
    virtual void OnBeginUpdate() = 0;
    virtual void OnEndUpdate() = 0;
    virtual void OnUpdate() = 0;
    // The observed viewable is being destroyed; forget every pointer into it.
    virtual void OnViewableDestroyed(IViewable* viewable) = 0;

protected:
    ~IView() = default;
};

class IViewable {
public:
    virtual void AddView(IView* view) = 0;
    virtual void RemoveView(IView* view) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Update() = 0;

protected:
    ~IViewable() = default;
};

// The IViewable implementation that data objects embed. The data object
// constructs it with its own IViewable part and forwards each of its
// IViewable operations here unchanged.
class ViewsManager : public IViewable {
public:
    explicit ViewsManager(IViewable* owner);
    ViewsManager(const ViewsManager&) = delete;
    ViewsManager& operator=(const ViewsManager&) = delete;

    // Registers a view once, at the end (adding it again moves it there).
    void AddView(IView* view) override;
    // Drops every registration of the view; ignored while being destroyed.
    void RemoveView(IView* view) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void Update() override;

    // Tells every view, in registration order, that the owner goes away.
    virtual ~ViewsManager();

private:
    void Notify(void (IView::*notification)());
    bool IsRegistered(const IView* view) const;

    IViewable* m_owner;           // borrowed
    std::vector<IView*> m_views;  // not owned, in registration order
    bool m_destroying;
};

}  // namespace Pellis
}  // namespace Lumora
