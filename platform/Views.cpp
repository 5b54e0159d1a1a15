#include "platform/Views.h"

#include <algorithm>

namespace Lumora {
namespace Pellis {

ViewsManager::ViewsManager(IViewable* owner) : m_owner(owner), m_destroying(false) {}

ViewsManager::~ViewsManager()
{
    m_destroying = true;
    // Views answer by removing themselves, which is a no-op now; walk a copy
    // anyway so that nothing a view does can disturb the walk.
    const std::vector<IView*> snapshot = m_views;
    for (IView* view : snapshot) view->OnViewableDestroyed(m_owner);
    m_views.clear();
}

void ViewsManager::AddView(IView* view)
{
    if (view == nullptr) return;
    RemoveView(view);
    m_views.push_back(view);
}

void ViewsManager::RemoveView(IView* view)
{
    if (m_destroying) return;
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void ViewsManager::BeginUpdate() { Notify(&IView::OnBeginUpdate); }

void ViewsManager::EndUpdate() { Notify(&IView::OnEndUpdate); }

void ViewsManager::Update() { Notify(&IView::OnUpdate); }

bool ViewsManager::IsRegistered(const IView* view) const
{
    return std::find(m_views.begin(), m_views.end(), view) != m_views.end();
}

void ViewsManager::Notify(void (IView::*notification)())
{
    // A view may add or remove views while it is being told. The walk goes
    // over the registrations as they were when it started; a view removed
    // meanwhile is skipped (it may already be gone), one added meanwhile
    // hears from the next notification on.
    const std::vector<IView*> snapshot = m_views;
    for (IView* view : snapshot) {
        if (IsRegistered(view)) (view->*notification)();
    }
}

}  // namespace Pellis
}  // namespace Lumora
