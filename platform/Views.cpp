#include "platform/Views.h"

#include <algorithm>

namespace Lumora {
namespace Pellis {

ViewsManager::ViewsManager(IViewable* owner) : owner(owner), destroying(false)
{
}

ViewsManager::~ViewsManager()
{
    destroying = true;
    // Views answer by removing themselves, which is a no-op now; walk a copy
    // anyway so that nothing a view does can disturb the walk.
    const std::vector<IView*> snapshot = views;
    for (IView* view : snapshot)
        view->OnViewableDestroyed(owner);
    views.clear();
}

void ViewsManager::AddView(IView* view)
{
    if (view == nullptr)
        return;
    RemoveView(view);
    views.push_back(view);
}

void ViewsManager::RemoveView(IView* view)
{
    if (destroying)
        return;
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

void ViewsManager::BeginUpdate()
{
    Notify(&IView::OnBeginUpdate);
}

void ViewsManager::EndUpdate()
{
    Notify(&IView::OnEndUpdate);
}

void ViewsManager::Update()
{
    Notify(&IView::OnUpdate);
}

bool ViewsManager::IsRegistered(const IView* view) const
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

void ViewsManager::Notify(void (IView::*notification)())
{
    // A view may add or remove views while it is being told. The walk goes
    // over the registrations as they were when it started; a view removed
    // meanwhile is skipped (it may already be gone), one added meanwhile
    // hears from the next notification on.
    const std::vector<IView*> snapshot = views;
    for (IView* view : snapshot) {
        if (IsRegistered(view))
            (view->*notification)();
    }
}

}  // namespace Pellis
}  // namespace Lumora
