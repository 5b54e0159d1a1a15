/*
 * Checks how views attached to a data object react to its begin, end and update notices, using the
 * counters that each CountingView keeps. The first test plays strings of operations on the data
 * object and compares the counters. The others cover commands given through a view, data that is
 * destroyed, detaching, and a view that goes away before its data. Where order matters, the views
 * write to one shared log. A view hears a data object only after Attach, and it can observe
 * several at once.
 */
#include "platform/support/CountingView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lumora::Pellis::IViewable;
using viewtest::CountingView;
using viewtest::ManagedViewable;

// The nesting value is the depth left after the last operation, so it is above zero only for a row
// with unclosed brackets.
struct SSequenceCase {
    const char* name;
    const char* operations;  // B begin, E end, U update on the data object
    int rebuilds;
    int refreshes;
    int viewerBegins;
    int nesting;
};

// Every view hears every notification; each counts nesting itself and
// rebuilds once, at the end of the outermost update.
TEST(CountingViewTest, RebuildsOnceAtTheEndOfTheOutermostUpdate)
{
    // In "BBEEUBEU" the nesting goes 1, 2, 1, 0 and the first rebuild follows; U at depth 0
    // refreshes; BE rebuilds again, and the last U refreshes again. In "BEEBE" the extra E must
    // not take the depth below zero, or the next B would not open a new outermost bracket.
    const SSequenceCase cases[] = {
        {"flat bracket", "BE", 1, 0, 1, 0},
        {"nested brackets", "BBEE", 1, 0, 1, 0},
        {"inner end only", "BBE", 0, 0, 1, 1},
        {"changes inside are ignored", "BUBUEUE", 1, 0, 1, 0},
        {"change outside refreshes", "U", 0, 1, 0, 0},
        {"end without begin does nothing", "EEU", 0, 1, 0, 0},
        {"extra end after a bracket", "BEEBE", 2, 0, 2, 0},
        {"two brackets in a row", "BBEEUBEU", 2, 2, 2, 0},
    };
    for (const SSequenceCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Created anew for each row, so the counters start fresh. The views are declared after the
        // data and are therefore destroyed before it.
        ManagedViewable data;
        CountingView a("A"), b("B");
        a.Attach(&data);
        b.Attach(&data);
        for (const char* op = row.operations; *op; ++op) {
            switch (*op) {
            case 'B': data.BeginUpdate(); break;
            case 'E': data.EndUpdate(); break;
            default: data.Update(); break;
            }
        }
        for (const CountingView* view : {&a, &b}) {
            EXPECT_EQ(view->rebuilds, row.rebuilds);
            EXPECT_EQ(view->viewerEnds, row.rebuilds);
            EXPECT_EQ(view->refreshes, row.refreshes);
            EXPECT_EQ(view->viewerBegins, row.viewerBegins);
            EXPECT_EQ(view->nesting, row.nesting);
        }
        const std::string ops = row.operations;
        // Notices are counted even when they have no effect: "BUBUEUE" delivers three updates and
        // causes no refresh.
        EXPECT_EQ(a.beginNotices, int(std::count(ops.begin(), ops.end(), 'B')));
        EXPECT_EQ(a.endNotices, int(std::count(ops.begin(), ops.end(), 'E')));
        EXPECT_EQ(a.updateNotices, int(std::count(ops.begin(), ops.end(), 'U')));
    }
}

TEST(CountingViewTest, OwnCommandsGoThroughTheDataOrToTheViewAlone)
{
    ManagedViewable data;
    CountingView a("A"), b("B");
    a.Attach(&data);
    b.Attach(&data);

    // With false the command stays in this view, so B sees neither the bracket nor the rebuild.
    a.BeginUpdate(false);
    EXPECT_EQ(a.nesting, 1);
    EXPECT_EQ(b.nesting, 0);
    a.EndUpdate(false);
    EXPECT_EQ(a.rebuilds, 1);
    EXPECT_EQ(b.rebuilds, 0);

    // With true the command travels through the data object and reaches both views. The update
    // falls inside the bracket, so it causes no refresh.
    a.BeginUpdate(true);
    a.Update(true);
    a.EndUpdate(true);
    for (const CountingView* view : {&a, &b}) {
        EXPECT_EQ(view->nesting, 0);
        EXPECT_EQ(view->refreshes, 0);
    }
    // One rebuild from the private bracket and one from the shared one; B took part only in the
    // second.
    EXPECT_EQ(a.rebuilds, 2);
    EXPECT_EQ(b.rebuilds, 1);
}

TEST(CountingViewTest, DestroyedDataIsForgottenAndTheRestAskedForAnUpdate)
{
    std::vector<std::string> log;
    ManagedViewable songs, list;
    CountingView a("A", &log), b("B", &log), c("C", &log);
    a.Attach(&songs);
    b.Attach(&songs);
    c.Attach(&songs);
    a.Attach(&list);

    // B and C observe nothing else, so no refresh follows their notice.
    songs.Destroy();
    // Every view is told once, in registration order; A still observes the
    // list, which its update reaches.
    EXPECT_EQ(log,
              (std::vector<std::string>{"A:destroyed", "A:refresh", "B:destroyed", "C:destroyed"}));
    for (const CountingView* view : {&a, &b, &c}) {
        EXPECT_EQ(view->destroyedWith, (std::vector<IViewable*>{&songs}));
        EXPECT_EQ(view->providerDestroyedNotices, 1);
        EXPECT_FALSE(view->Observes(&songs));
    }
    EXPECT_TRUE(a.Observes(&list));

    // The list still reaches A, and only A.
    log.clear();
    list.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"A:refresh"}));
}

TEST(CountingViewTest, DetachingUnregistersThenUpdates)
{
    std::vector<std::string> log;
    ManagedViewable songs, list;
    CountingView a("A", &log), b("B", &log);
    a.Attach(&songs);
    b.Attach(&songs);
    a.Attach(&list);

    // A is unregistered before the update is requested, and that request does not pass through the
    // songs, so B logs nothing.
    a.Detach(&songs);
    // The update goes through the list, which A still observes.
    EXPECT_EQ(log, (std::vector<std::string>{"A:refresh"}));
    log.clear();
    songs.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"B:refresh"}));
}

TEST(CountingViewTest, AViewThatGoesFirstLeavesNoRegistration)
{
    ManagedViewable data;
    CountingView kept("K");
    kept.Attach(&data);
    {
        CountingView gone("G");
        gone.Attach(&data);
    }
    data.Update();  // would reach the destroyed view if it were still registered
    // Exactly one refresh also shows that removing the other view left this registration in place.
    EXPECT_EQ(kept.refreshes, 1);
}

}  // namespace
