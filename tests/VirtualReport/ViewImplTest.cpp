// The view half of the data providers: update nesting, observation and
// viewers, traced through a recording provider and recording viewers over
// viewables that use the real fan-out.
#include "wxControls/VirtualReport/ViewImpl.h"

#include "VirtualReport/FakeViewable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumora {
namespace Pellis {
namespace {

using Trace = std::vector<std::string>;

// Writes its name and the event into a trace it shares with the provider and other viewers, so one
// list shows the order in which they were told, not only that they were.
class RecordingViewer : public IViewer {
public:
    RecordingViewer(Trace& trace, std::string name) : trace(trace), name(std::move(name)) {}
    void OnBeginUpdate() override { trace.push_back(name + ".begin"); }
    void OnEndUpdate() override { trace.push_back(name + ".end"); }
    void OnUpdate() override { trace.push_back(name + ".update"); }

private:
    // Held by reference, so the trace must outlive the viewer.
    Trace& trace;
    std::string name;
};

// A provider that embeds a CViewImpl as the song views do, and records the
// notifications that reach it as owner.
class RecordingProvider : public IVirtualReportDataProviderW {
public:
    // Passing this makes the provider the owner that the view notifies. The calls with a propagate
    // flag go into the view, and the On... calls come back from it.
    explicit RecordingProvider(Trace& trace) : trace(trace), view(this) {}

    void BeginUpdate(bool propagate) override { view.BeginUpdate(propagate); }
    void EndUpdate(bool propagate) override { view.EndUpdate(propagate); }
    void Update(bool propagate) override { view.Update(propagate); }
    // None of the expected traces holds this entry, so a begin notification reaching the owner
    // would fail the tests; only viewers hear the begin.
    void OnBeginUpdate() override { trace.push_back("provider.begin"); }
    void OnEndUpdate() override { trace.push_back("provider.rebuild"); }
    void OnUpdate() override { trace.push_back("provider.update"); }
    void OnViewableDestroyed(IViewable*) override { trace.push_back("provider.destroyed"); }
    // Adds a viewer and does not replace an earlier one.
    void SetViewer(IViewer* viewer) override { view.AddViewer(viewer); }
    // From here on the answers are fixed, as the tests use no fields or rows.
    int GetFieldCount() override { return 0; }
    const char* GetFieldTitle(int) override { return nullptr; }
    int GetRowCount() override { return 0; }
    int GetRowIndex(IVirtualRow*) override { return -1; }
    bool GetRowColours(IVirtualRow*, int, int*, unsigned long*) override { return false; }
    const char* GetCellText(IVirtualRow*, int) override { return nullptr; }
    void SortByField(int, bool) override {}
    const wchar_t* GetFieldTitleW(int) override { return nullptr; }
    const wchar_t* GetCellTextW(IVirtualRow*, int) override { return nullptr; }
    virtual ~RecordingProvider() = default;

    Trace& trace;
    CViewImpl view;
};

// Members are destroyed in reverse order, so the provider goes first, while the store it
// unregisters from, its viewer and the trace still exist. Keep the provider last.
class ViewImplTest : public ::testing::Test {
protected:
    Trace trace;
    FakeViewable store;
    RecordingViewer report{trace, "report"};
    std::unique_ptr<RecordingProvider> provider = std::make_unique<RecordingProvider>(trace);

    void SetUp() override
    {
        provider->view.Observe(&store);
        provider->SetViewer(&report);
        // Drops whatever the setup itself recorded, so each test starts from an empty trace.
        trace.clear();
    }
};

TEST_F(ViewImplTest, StoreUpdatesReachViewersOnceAndProviderRebuildsAtOutermostEnd)
{
    // The calls are member pointers of the interface, so each row is a script played on the store.
    struct Row {
        const char* name;
        std::vector<void (IViewable::*)()> calls;
        Trace expected;
    };
    const Row rows[] = {
        {"nested updates",
         {&IViewable::BeginUpdate, &IViewable::BeginUpdate, &IViewable::EndUpdate,
          &IViewable::EndUpdate},
         {"report.begin", "provider.rebuild", "report.end"}},
        {"change inside an update waits for its end",
         {&IViewable::BeginUpdate, &IViewable::Update, &IViewable::EndUpdate},
         {"report.begin", "provider.rebuild", "report.end"}},
        {"change outside an update", {&IViewable::Update}, {"provider.update", "report.update"}},
        {"end without begin does nothing", {&IViewable::EndUpdate}, {}},
        {"extra end after a closed update",
         {&IViewable::BeginUpdate, &IViewable::EndUpdate, &IViewable::EndUpdate,
          &IViewable::Update},
         {"report.begin", "provider.rebuild", "report.end", "provider.update", "report.update"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        trace.clear();
        for (auto call : row.calls) (store.*call)();
        EXPECT_EQ(trace, row.expected);
        // The rows share one store and provider, so nesting left over from one would distort the
        // next. It must also not fall below 0 after an end without a begin.
        EXPECT_EQ(provider->view.GetNesting(), 0);
    }
}

TEST_F(ViewImplTest, PropagationGoesThroughObservedViewablesOrStaysLocal)
{
    // A second provider on the same store, with its own trace, shows whether a call travelled
    // through the store or stayed local. It has no viewers, so only its owner entry can appear.
    Trace otherTrace;
    RecordingProvider other(otherTrace);
    other.view.Observe(&store);

    provider->BeginUpdate(true);
    provider->EndUpdate(true);
    EXPECT_EQ(otherTrace, (Trace{"provider.rebuild"}));
    // The calling provider hears its own update once, through the store, and not a second time
    // directly.
    EXPECT_EQ(trace, (Trace{"report.begin", "provider.rebuild", "report.end"}));

    trace.clear();
    otherTrace.clear();
    // Without propagation only this provider and its viewers are told.
    provider->Update(false);
    EXPECT_TRUE(otherTrace.empty());
    EXPECT_EQ(trace, (Trace{"provider.update", "report.update"}));
}

TEST_F(ViewImplTest, ObserveTwiceRegistersOnceAndAnnouncesThroughTheOthers)
{
    // This local is destroyed before the fixture's provider, while still observed, so the view has
    // to drop it by itself.
    FakeViewable list;
    provider->view.Observe(&list);
    trace.clear();

    // Observing the store again stops the old observation first: the change
    // is announced through the list, which is still observed.
    provider->view.Observe(&store);
    EXPECT_EQ(trace, (Trace{"provider.update", "report.update"}));

    trace.clear();
    // A double registration would show here as each entry appearing twice for one change.
    store.Update();
    EXPECT_EQ(trace, (Trace{"provider.update", "report.update"}));
}

TEST_F(ViewImplTest, StopObservingTheLastViewableAnnouncesNothing)
{
    // The store is the only viewable observed, so none is left to carry the announcement.
    provider->view.StopObserving(&store);
    EXPECT_TRUE(trace.empty());
    store.Update();
    EXPECT_TRUE(trace.empty());
    // Not observed: nothing happens.
    provider->view.StopObserving(&store);
    provider->view.Observe(nullptr);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ViewImplTest, ViewersAddedTwiceHearTwiceAndRemovalAnnouncesAChange)
{
    RecordingViewer second(trace, "second");
    // SetUp has already added this viewer, so it is now registered twice.
    provider->view.AddViewer(&report);
    provider->view.AddViewer(&second);
    provider->view.AddViewer(nullptr);
    store.Update();
    EXPECT_EQ(trace, (Trace{"provider.update", "report.update", "report.update", "second.update"}));

    trace.clear();
    provider->view.RemoveViewer(&report);
    // One removal takes away one of the two registrations, and it does so before the change is
    // announced: report is heard once, not twice.
    EXPECT_EQ(trace, (Trace{"provider.update", "report.update", "second.update"}));

    trace.clear();
    // A viewer that was never added is ignored, and no change is announced either.
    RecordingViewer stranger(trace, "stranger");
    provider->view.RemoveViewer(&stranger);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ViewImplTest, ViewableDestroyedFirstIsDroppedAndTheOwnerTold)
{
    // Kept on the heap so that the test decides when the viewable dies, ahead of its observer.
    auto list = std::make_unique<FakeViewable>();
    provider->view.Observe(list.get());
    trace.clear();
    list.reset();
    // The change still arrives because the store remains observed, and it comes before the owner
    // hears of the destruction.
    EXPECT_EQ(trace, (Trace{"provider.update", "report.update", "provider.destroyed"}));
    // The provider's destruction no longer touches the destroyed list.
    provider.reset();
}

TEST_F(ViewImplTest, DestroyedViewUnregistersFromEveryViewable)
{
    FakeViewable list;
    provider->view.Observe(&list);
    provider.reset();
    // Clears anything recorded during the destruction, so an entry after this point could only
    // come through a registration left behind in one of the viewables.
    trace.clear();
    store.Update();
    list.Update();
    EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace Pellis
}  // namespace Lumora
