// A viewable for tests: the real fan-out (ViewsManager) behind the
// IViewable operations, with nothing else.
#pragma once

#include "platform/Views.h"

class FakeViewable final : public Lumora::Pellis::IViewable {
public:
    FakeViewable() : views(this) {}
    void AddView(Lumora::Pellis::IView* view) override { views.AddView(view); }
    void RemoveView(Lumora::Pellis::IView* view) override { views.RemoveView(view); }
    void BeginUpdate() override { views.BeginUpdate(); }
    void EndUpdate() override { views.EndUpdate(); }
    void Update() override { views.Update(); }
    ~FakeViewable() = default;

private:
    Lumora::Pellis::ViewsManager views;
};
