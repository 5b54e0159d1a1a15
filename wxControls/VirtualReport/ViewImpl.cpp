#include "wxControls/VirtualReport/ViewImpl.h"

#include <algorithm>

namespace Lumora {
namespace Pellis {

CViewImpl::CViewImpl(IVirtualReportDataProviderW* owner) : owner(owner) {}

CViewImpl::~CViewImpl()
{
    for (IViewable* viewable : observed) viewable->RemoveView(this);
}

void CViewImpl::BeginUpdate(bool propagate)
{
    if (!propagate) {
        OnBeginUpdate();
        return;
    }
    // A copy: a viewable's views may change what this view observes.
    const std::vector<IViewable*> targets = observed;
    for (IViewable* viewable : targets) viewable->BeginUpdate();
}

void CViewImpl::EndUpdate(bool propagate)
{
    if (!propagate) {
        OnEndUpdate();
        return;
    }
    const std::vector<IViewable*> targets = observed;
    for (IViewable* viewable : targets) viewable->EndUpdate();
}

void CViewImpl::Update(bool propagate)
{
    if (!propagate) {
        OnUpdate();
        return;
    }
    const std::vector<IViewable*> targets = observed;
    for (IViewable* viewable : targets) viewable->Update();
}

void CViewImpl::OnBeginUpdate()
{
    ++nesting;
    if (nesting <= 1) NotifyViewers(&IViewer::OnBeginUpdate);
}

void CViewImpl::OnEndUpdate()
{
    if (nesting == 0) return;
    --nesting;
    if (nesting > 0) return;
    if (owner) owner->OnEndUpdate();
    NotifyViewers(&IViewer::OnEndUpdate);
}

void CViewImpl::OnUpdate()
{
    if (nesting > 0) return;
    if (owner) owner->OnUpdate();
    NotifyViewers(&IViewer::OnUpdate);
}

void CViewImpl::OnViewableDestroyed(IViewable* viewable)
{
    StopObserving(viewable);
    if (owner) owner->OnViewableDestroyed(viewable);
}

void CViewImpl::Observe(IViewable* viewable)
{
    if (!viewable) return;
    StopObserving(viewable);
    viewable->AddView(this);
    observed.push_back(viewable);
}

void CViewImpl::StopObserving(IViewable* viewable)
{
    auto found = std::find(observed.begin(), observed.end(), viewable);
    if (found == observed.end()) return;
    viewable->RemoveView(this);
    observed.erase(found);
    Update(true);
}

void CViewImpl::AddViewer(IViewer* viewer)
{
    if (viewer) viewers.push_back(viewer);
}

void CViewImpl::RemoveViewer(IViewer* viewer)
{
    auto found = std::find(viewers.begin(), viewers.end(), viewer);
    if (found == viewers.end()) return;
    viewers.erase(found);
    Update(true);
}

void CViewImpl::NotifyViewers(void (IViewer::*notification)())
{
    // A copy: a viewer may attach or detach providers while it is told.
    const std::vector<IViewer*> targets = viewers;
    for (IViewer* viewer : targets) (viewer->*notification)();
}

}  // namespace Pellis
}  // namespace Lumora
