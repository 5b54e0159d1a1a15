#include "platform/Views.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Lumora::Pellis::IView;
using Lumora::Pellis::IViewable;
using Lumora::Pellis::ViewsManager;

namespace {

// A data object as the songs store embeds its fan-out: its IViewable part
// forwards every operation to the manager.
class Viewable : public IViewable {
public:
    Viewable() : views(new ViewsManager(this)) {}
    ~Viewable() { Destroy(); }
    Viewable(const Viewable&) = delete;
    Viewable& operator=(const Viewable&) = delete;
    void AddView(IView* view) override { views->AddView(view); }
    void RemoveView(IView* view) override { views->RemoveView(view); }
    void BeginUpdate() override { views->BeginUpdate(); }
    void EndUpdate() override { views->EndUpdate(); }
    void Update() override { views->Update(); }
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

// Records every notification as "<name>:<event>" in a shared log; a hook
// runs inside each notification.
class RecordingView : public IView {
public:
    RecordingView(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log)
    {}
    virtual ~RecordingView() = default;

    void BeginUpdate(bool) override {}
    void EndUpdate(bool) override {}
    void Update(bool) override {}
    void OnBeginUpdate() override { Record("begin"); }
    void OnEndUpdate() override { Record("end"); }
    void OnUpdate() override { Record("update"); }
    void OnViewableDestroyed(IViewable* viewable) override
    {
        destroyedWith.push_back(viewable);
        Record("destroyed");
        // A view forgets the viewable by unregistering from it.
        viewable->RemoveView(this);
    }

    std::function<void()> hook;
    std::vector<IViewable*> destroyedWith;

private:
    void Record(const char* event)
    {
        log.push_back(name + ":" + event);
        if (hook) hook();
    }

    std::string name;
    std::vector<std::string>& log;
};

class ViewsManagerTest : public ::testing::Test {
protected:
    // The views outlive the data object, which tells them when it goes.
    std::vector<std::string> log;
    RecordingView a{"A", log}, b{"B", log}, c{"C", log};
    Viewable data;
};

TEST_F(ViewsManagerTest, EveryNotificationReachesViewsInRegistrationOrder)
{
    data.AddView(&a);
    data.AddView(&b);
    data.AddView(&c);

    struct Case {
        void (IViewable::*operation)();
        const char* event;
    };
    const Case cases[] = {
        {&IViewable::BeginUpdate, "begin"},
        {&IViewable::EndUpdate, "end"},
        {&IViewable::Update, "update"},
    };
    for (const Case& notification : cases) {
        log.clear();
        (data.*notification.operation)();
        const std::string e = notification.event;
        EXPECT_EQ(log, (std::vector<std::string>{"A:" + e, "B:" + e, "C:" + e})) << e;
    }
}

TEST_F(ViewsManagerTest, AddingAViewAgainLeavesOneRegistrationAtTheEnd)
{
    data.AddView(&a);
    data.AddView(&b);
    data.AddView(&a);
    data.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"B:update", "A:update"}));
}

TEST_F(ViewsManagerTest, RemovingViews)
{
    data.AddView(&a);
    data.AddView(&b);
    data.AddView(&c);

    data.RemoveView(&b);
    data.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"A:update", "C:update"}));

    // A view that is not registered (any more) changes nothing.
    log.clear();
    data.RemoveView(&b);
    data.RemoveView(nullptr);
    data.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"A:update", "C:update"}));
}

TEST_F(ViewsManagerTest, NullViewIsNotRegistered)
{
    data.AddView(nullptr);
    data.AddView(&a);
    data.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"A:update"}));
}

TEST_F(ViewsManagerTest, NestedUpdatesReachEveryViewEachTime)
{
    data.AddView(&a);
    data.AddView(&b);
    data.BeginUpdate();
    data.BeginUpdate();
    data.EndUpdate();
    data.EndUpdate();
    // clang-format off
    EXPECT_EQ(log, (std::vector<std::string>{"A:begin", "B:begin", "A:begin", "B:begin", "A:end", "B:end",
                                             "A:end", "B:end"}));
    // clang-format on
}

TEST_F(ViewsManagerTest, DestructionTellsEveryViewOnceWithTheOwner)
{
    data.AddView(&a);
    data.AddView(&b);
    data.AddView(&c);
    data.Destroy();

    EXPECT_EQ(log, (std::vector<std::string>{"A:destroyed", "B:destroyed", "C:destroyed"}));
    for (RecordingView* view : {&a, &b, &c})
        EXPECT_EQ(view->destroyedWith, std::vector<IViewable*>{&data});
}

TEST_F(ViewsManagerTest, ViewAddedDuringDestructionIsNotTold)
{
    data.AddView(&a);
    a.hook = [&] { data.AddView(&b); };
    data.Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"A:destroyed"}));
}

// Views that change the registrations while they are being told: the walk
// stays valid, views added meanwhile hear from the next notification on,
// views removed meanwhile hear nothing more.
TEST_F(ViewsManagerTest, ViewAddingViewsDuringNotification)
{
    data.AddView(&a);
    data.AddView(&b);
    std::vector<std::unique_ptr<RecordingView>> added;
    a.hook = [&] {
        // Enough registrations to make the vector grow.
        for (int i = 0; i < 16; ++i) {
            added.push_back(
                std::make_unique<RecordingView>("N" + std::to_string(added.size()), log));
            data.AddView(added.back().get());
        }
    };
    data.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"A:update", "B:update"}));

    a.hook = nullptr;
    log.clear();
    data.Update();
    ASSERT_EQ(log.size(), 18u);
    EXPECT_EQ(log[2], "N0:update");
    EXPECT_EQ(log[17], "N15:update");
    data.Destroy();
}

TEST_F(ViewsManagerTest, ViewRemovingViewsDuringNotification)
{
    auto doomed = std::make_unique<RecordingView>("D", log);
    data.AddView(&a);
    data.AddView(&b);
    data.AddView(doomed.get());
    data.AddView(&c);
    b.hook = [&] {
        data.RemoveView(&b);
        data.RemoveView(doomed.get());
        doomed.reset();  // a removed view may be gone at once
    };
    data.BeginUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"A:begin", "B:begin", "C:begin"}));

    b.hook = nullptr;
    log.clear();
    data.EndUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"A:end", "C:end"}));
}

TEST_F(ViewsManagerTest, ViewReAddingItselfDuringNotificationIsToldOnce)
{
    data.AddView(&a);
    data.AddView(&b);
    a.hook = [&] { data.AddView(&a); };
    data.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"A:update", "B:update"}));

    a.hook = nullptr;
    log.clear();
    data.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"B:update", "A:update"}));
}

}  // namespace
