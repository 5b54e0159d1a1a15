// The main window's configuration under Xvfb: what a closing window writes
// and what a new window takes back (rectangle, sashes, a column width, the
// lists list's font and colours, the edited-lines values), the column
// widths against the fit of the first rows, and the configuration's damaged
// or missing values.
#include "app/AppTestSupport.h"
#include "app/BookTestFrame.h"
#include "app/MainMenus.h"
#include "app/MainWindowConfig.h"
#include "app/OrdivoApp.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/ProductsDB.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>

namespace {

class ConfigFrame : public BookTestFrame {
public:
    wxSplitterWindow* MainSplitter() const { return mainSplitter; }
    wxSplitterWindow* ListsSplitter() const { return listsSplitter; }
    wxListView* ListsList() const { return listsList; }
    Lumora::Pellis::wxVirtualReport* DataList() const { return dataList; }
    uint32_t EditedColour() const { return editedColour; }
    uint32_t EditedFontStyle() const { return editedFontStyle; }
    const wxFileName& LastFolder() const { return lastFolder; }
    void SetLastFolder(const wxString& path) { lastFolder.AssignDir(path); }
};

ConfigFrame* CreateFrame() { return CreateMainFrame<ConfigFrame>(); }

void CloseFrame(ConfigFrame* frame)
{
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
}

long ReadNumber(const wxString& key)
{
    long value = -12345;
    wxConfigBase::Get()->Read(key, &value);
    return value;
}

class MainWindowConfigTest : public FixtureProductsTest {};

// The window manager has maximized the window beyond its normal rectangle
// and the program knows its size (its place may be a pixel off the frame's:
// a maximized frame loses its border).
bool ShownMaximized(wxTopLevelWindow* window, const wxRect& normal)
{
    const wxRect shown = FrameOnScreen(window);
    return window->IsMaximized() && shown.width > normal.width && shown.height > normal.height &&
           window->GetSize() == shown.GetSize();
}

// The toolkit's calls that take in the X server's events one by one and lay
// a window out, looked up in the toolkit wxWidgets has loaded; each is null
// when it is not there.
struct SToolkitSteps {
    using Sync = void (*)(void*);
    using DisplayOf = void* (*)();
    using Next = void* (*)();
    using Handle = void (*)(void*);
    // clang-format off
    const Sync sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    const DisplayOf display = reinterpret_cast<DisplayOf>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    const Next next = reinterpret_cast<Next>(dlsym(RTLD_DEFAULT, "gdk_event_get"));
    const Handle handle = reinterpret_cast<Handle>(dlsym(RTLD_DEFAULT, "gtk_main_do_event"));
    const Handle release = reinterpret_cast<Handle>(dlsym(RTLD_DEFAULT, "gdk_event_free"));
    const Handle checkResize = reinterpret_cast<Handle>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    // clang-format on
    bool Usable() const
    {
        return sync && display && next && handle && release && checkResize && display();
    }
};

const SToolkitSteps& ToolkitSteps()
{
    static const SToolkitSteps steps;
    return steps;
}

// Takes in the events the X server has sent, one by one (GDK's queue,
// handed on to GTK and the program's handlers), without running the event
// loop: no layout by GTK, no queued work of the program. True as soon as
// the condition holds (checked before each event) within timeoutMs; false
// also when the toolkit's calls are not there.
bool TakeInServerEventsUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const SToolkitSteps& gtk = ToolkitSteps();
    if (!gtk.Usable()) return false;
    wxStopWatch watch;
    for (;;) {
        gtk.sync(gtk.display());
        if (condition()) return true;
        if (void* event = gtk.next()) {
            gtk.handle(event);
            gtk.release(event);
            continue;
        }
        if (watch.Time() > timeoutMs) return false;
        wxMilliSleep(5);
    }
}

// Takes in, as above, every event the X server has sent so far.
bool TakeInServerEvents()
{
    const SToolkitSteps& gtk = ToolkitSteps();
    if (!gtk.Usable()) return false;
    gtk.sync(gtk.display());
    while (void* event = gtk.next()) {
        gtk.handle(event);
        gtk.release(event);
    }
    return true;
}

// Has GTK lay the top-level window out now, at the size its window system
// reported last, as its layout step in the event loop does.
bool LayOutNow(wxTopLevelWindow* window)
{
    const SToolkitSteps& gtk = ToolkitSteps();
    if (!gtk.Usable() || !window->GetHandle()) return false;
    gtk.checkResize(window->GetHandle());
    return true;
}

// Shows the window and moves and sizes it to place as a user does; true
// once the screen and the program agree on place and every event has come
// in.
::testing::AssertionResult ShowAndPlace(ConfigFrame* frame, const wxRect& place)
{
    frame->Show(true);
    const ::testing::AssertionResult shown = ShownOnScreen(frame);
    if (!shown) return shown;
    frame->SetSize(place);
    const ::testing::AssertionResult sized = SizedOnScreen(frame, place.GetSize());
    if (!sized) return sized;
    if (FrameOnScreen(frame) != place)
        return ::testing::AssertionFailure() << "on the screen at " << Text(FrameOnScreen(frame));
    PumpUntilSettled();
    if (frame->GetRect() != place)
        return ::testing::AssertionFailure() << "the program has it at " << Text(frame->GetRect());
    return ::testing::AssertionSuccess();
}

// What the user sees after a restart under the window manager: the frame
// where it was left and as large, both sashes where they were, also once
// the window manager has framed the window and every event has come in.
TEST_F(MainWindowConfigTest, ANewWindowTakesBackWhatTheLastOneWrote)
{
    const wxRect place(100, 50, 800, 600);
    ConfigFrame* first = CreateFrame();
    ASSERT_NE(first, nullptr);
    // The user moves and sizes the window and drags both sashes.
    ASSERT_TRUE(ShowAndPlace(first, place));
    first->MainSplitter()->SetSashPosition(250, true);
    first->ListsSplitter()->SetSashPosition(140, true);
    PumpUntilSettled();
    ASSERT_EQ(first->MainSplitter()->GetSashPosition(), 250);
    ASSERT_EQ(first->ListsSplitter()->GetSashPosition(), 140);
    first->DataList()->SetColumnWidth(0, 77);
    wxFont listsFont = first->ListsList()->GetFont();
    listsFont.SetPointSize(listsFont.GetPointSize() + 3);
    listsFont.SetWeight(wxFONTWEIGHT_BOLD);
    first->ListsList()->SetFont(listsFont);
    first->ListsList()->SetForegroundColour(wxColour(0x12, 0x34, 0x56));
    first->ListsList()->SetBackgroundColour(wxColour(250, 240, 230));
    first->SetLastFolder(wxS("/tmp/songs"));
    CloseFrame(first);

    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxS("/TDFrame"));
    EXPECT_EQ(config->Read(wxS("Target"), wxEmptyString), "Fixture Gen3");
    EXPECT_EQ(config->Read(wxS("LastPath"), wxEmptyString), "/tmp/songs/");
    EXPECT_EQ(ReadNumber(wxS("Maximized")), 0);
    EXPECT_EQ(ReadNumber(wxS("XY0")), 100 * 65536 + 50);
    EXPECT_EQ(ReadNumber(wxS("XY1")), 899 * 65536 + 649);
    EXPECT_EQ(ReadNumber(wxS("Splitters")), 250 * 65536 + 140);
    EXPECT_EQ(ReadNumber(wxS("DataList/Color.Edited")), 255);
    EXPECT_EQ(ReadNumber(wxS("DataList/Font.Edited")), 0);
    EXPECT_EQ(ReadNumber(wxS("Lists/Color.Foreground")), 0x02563412L);
    EXPECT_FALSE(config->Read(wxS("Lists/Font"), wxEmptyString).empty());
    config->SetPath(wxS("/"));

    ConfigFrame* second = CreateFrame();
    ASSERT_NE(second, nullptr);
    second->Show(true);
    ASSERT_TRUE(WaitUntilShown(second));
    PumpUntilSettled();
    EXPECT_EQ(FrameOnScreen(second), place)
        << FrameOnScreen(second).x << "," << FrameOnScreen(second).y << " "
        << FrameOnScreen(second).width << "x" << FrameOnScreen(second).height;
    EXPECT_EQ(second->GetRect(), place);
    EXPECT_EQ(second->MainSplitter()->GetSashPosition(), 250);
    EXPECT_EQ(second->ListsSplitter()->GetSashPosition(), 140);
    EXPECT_TRUE(ScreenshotShowsWindow(second, "frmTDEdit-restarted"));
    EXPECT_EQ(second->DataList()->GetColumnWidth(0), 77);
    EXPECT_EQ(second->ListsList()->GetFont().GetPointSize(), listsFont.GetPointSize());
    EXPECT_EQ(second->ListsList()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(second->ListsList()->GetForegroundColour(), wxColour(0x12, 0x34, 0x56));
    EXPECT_EQ(second->ListsList()->GetBackgroundColour(), wxColour(250, 240, 230));
    EXPECT_EQ(second->LastFolder().GetPath(), "/tmp/songs");
    CloseFrame(second);
}

// A window closed maximized: the window manager restores it only after the
// close has written the configuration, which still holds the rectangle and
// the sash the window had before it was maximized. A new window comes back
// maximized and, restored, takes that rectangle and sash again.
TEST_F(MainWindowConfigTest, AWindowClosedMaximizedKeepsItsNormalRectangle)
{
    // Later windows of the tests are not to open maximized, whatever this
    // one leaves.
    struct SNotMaximized {
        ~SNotMaximized() { wxConfigBase::Get()->DeleteEntry(wxS("/TDFrame/Maximized")); }
    } notMaximized;
    const wxRect place(120, 80, 700, 500);
    ConfigFrame* first = CreateFrame();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(ShowAndPlace(first, place));
    first->MainSplitter()->SetSashPosition(230, true);
    PumpUntilSettled();
    ASSERT_EQ(first->MainSplitter()->GetSashPosition(), 230);
    first->Maximize(true);
    ASSERT_TRUE(PumpUntil([&] { return ShownMaximized(first, place); }, 10000))
        << "maximized " << first->IsMaximized() << ", on the screen " << FrameOnScreen(first).x
        << "," << FrameOnScreen(first).y << " " << FrameOnScreen(first).width << "x"
        << FrameOnScreen(first).height << ", known " << first->GetRect().x << ","
        << first->GetRect().y << " " << first->GetRect().width << "x" << first->GetRect().height;
    PumpUntilSettled();
    CloseFrame(first);

    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxS("/TDFrame"));
    EXPECT_EQ(ReadNumber(wxS("Maximized")), 1);
    EXPECT_EQ(ReadNumber(wxS("XY0")), PackTopLeft(place.x, place.y));
    EXPECT_EQ(ReadNumber(wxS("XY1")), PackBottomRight(place.x, place.y, place.width, place.height));
    EXPECT_EQ(UnpackHighSigned(static_cast<int32_t>(ReadNumber(wxS("Splitters")))), 230);
    config->SetPath(wxS("/"));

    ConfigFrame* second = CreateFrame();
    ASSERT_NE(second, nullptr);
    second->Show(true);
    ASSERT_TRUE(PumpUntil([&] { return ShownMaximized(second, place); }, 10000));
    PumpUntilSettled();
    second->Maximize(false);
    EXPECT_TRUE(
        PumpUntil([&] { return !second->IsMaximized() && FrameOnScreen(second) == place; }, 10000))
        << FrameOnScreen(second).x << "," << FrameOnScreen(second).y << " "
        << FrameOnScreen(second).width << "x" << FrameOnScreen(second).height;
    // The program learns the restored size from the toolkit a little later.
    EXPECT_TRUE(PumpUntil([&] { return second->GetRect() == place; }, 10000))
        << second->GetRect().x << "," << second->GetRect().y << " " << second->GetRect().width
        << "x" << second->GetRect().height;
    EXPECT_TRUE(PumpUntil([&] { return second->MainSplitter()->GetSashPosition() == 230; }, 10000))
        << second->MainSplitter()->GetSashPosition();
    CloseFrame(second);
    config->SetPath(wxS("/TDFrame"));
    EXPECT_EQ(ReadNumber(wxS("Maximized")), 0);
    EXPECT_EQ(ReadNumber(wxS("XY0")), PackTopLeft(place.x, place.y));
    config->SetPath(wxS("/"));
}

// Closed right after the window manager restored it, before the toolkit has
// laid the window out at its restored size (the window system has reported
// the state and the size, the program still holds a maximized size): the
// configuration gets the restored rectangle and the sash as the restored
// window has them. The program may have taken in the maximized size while
// the window was maximized, or only once the window manager had reported
// the restore (the toolkit lays out at the size the window system reported
// last, and that size comes after the state).
TEST_F(MainWindowConfigTest, AWindowClosedRightAfterItWasRestoredWritesItsNormalRectangle)
{
    struct Row {
        const char* name;
        bool laidOutMaximized;  // before the restore, else after its state came
    };
    const Row rows[] = {
        {"maximized size taken in while maximized", true},
        {"maximized size taken in once restored", false},
    };
    const wxRect place(120, 80, 700, 500);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ConfigFrame* frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(ShowAndPlace(frame, place));
        frame->MainSplitter()->SetSashPosition(230, true);
        PumpUntilSettled();
        ASSERT_EQ(frame->MainSplitter()->GetSashPosition(), 230);

        frame->Maximize(true);
        const auto serverMaximized = [&] {
            const wxRect shown = FrameOnScreen(frame);
            return frame->IsMaximized() && shown.width > place.width && shown.height > place.height;
        };
        if (row.laidOutMaximized) {
            ASSERT_TRUE(PumpUntil(
                [&] {
                    return serverMaximized() && frame->GetSize() == FrameOnScreen(frame).GetSize();
                },
                kWindowManagerMs))
                << "on the screen " << Text(FrameOnScreen(frame)) << ", known "
                << Text(frame->GetRect());
            PumpUntilSettled();
            ASSERT_GT(frame->MainSplitter()->GetSashPosition(), 230);
            frame->Maximize(false);
        } else {
            ASSERT_TRUE(TakeInServerEventsUntil(serverMaximized, kWindowManagerMs))
                << "on the screen " << Text(FrameOnScreen(frame));
            ASSERT_TRUE(TakeInServerEvents());
            frame->Maximize(false);
            // The state comes first; the toolkit lays the window out at the
            // maximized size the window system still reports.
            ASSERT_TRUE(
                TakeInServerEventsUntil([&] { return !frame->IsMaximized(); }, kWindowManagerMs));
            ASSERT_TRUE(LayOutNow(frame));
            ASSERT_GT(frame->GetClientSize().x, place.width) << Text(frame->GetRect());
        }
        ASSERT_TRUE(TakeInServerEventsUntil(
            [&] { return !frame->IsMaximized() && FrameOnScreen(frame) == place; },
            kWindowManagerMs))
            << "on the screen " << Text(FrameOnScreen(frame));
        ASSERT_TRUE(TakeInServerEvents());
        // The toolkit has not laid the window out at its restored size yet.
        ASSERT_GT(frame->GetClientSize().x, place.width) << Text(frame->GetRect());
        CloseFrame(frame);

        wxConfigBase* config = wxConfigBase::Get();
        config->SetPath(wxS("/TDFrame"));
        EXPECT_EQ(ReadNumber(wxS("Maximized")), 0);
        EXPECT_EQ(ReadNumber(wxS("XY0")), PackTopLeft(place.x, place.y));
        EXPECT_EQ(ReadNumber(wxS("XY1")),
                  PackBottomRight(place.x, place.y, place.width, place.height));
        EXPECT_EQ(UnpackHighSigned(static_cast<int32_t>(ReadNumber(wxS("Splitters")))), 230);
        config->SetPath(wxS("/"));
    }
}

// Damaged and missing values: a bad font and an unknown target leave the
// window as creation made it; "XY0" alone does not move it; the edited-lines
// values are taken as they are.
TEST_F(MainWindowConfigTest, DamagedAndMissingValues)
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(wxS("/TDFrame/Target"), wxS("No Such Model"));
    config->Write(wxS("/TDFrame/XY0"), 300L * 65536 + 200);
    config->Write(wxS("/TDFrame/Splitters"), wxS("garbage"));
    config->Write(wxS("/TDFrame/Lists/Font"), wxS("not a font at all"));
    config->Write(wxS("/TDFrame/DataList/Color.Edited"), 0x02FF0000L);
    config->Write(wxS("/TDFrame/DataList/Font.Edited"), 9L);
    config->SetPath(wxS("/"));

    ConfigFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSize(), wxSize(500, 400));
    EXPECT_NE(frame->GetPosition(), wxPoint(300, 200));
    ASSERT_NE(frame->GetTargetBank(), nullptr);
    EXPECT_EQ(frame->GetTargetBank()->GetOwner()->GetOwner()->GetName(), L"Fixture Gen3");
    EXPECT_EQ(frame->EditedColour(), 0x02FF0000u);
    EXPECT_EQ(frame->EditedFontStyle(), 9u);
    EXPECT_FALSE(frame->LastFolder().IsOk());
    CloseFrame(frame);
}

// Column widths in the configuration that the user never set (a first run
// without rows wrote the list's default widths) give way to the fit of the
// first rows; a width the user set stays, and is written as set again.
TEST_F(MainWindowConfigTest, FirstRowsFitTheColumnsUnlessTheUserSetTheirWidths)
{
    struct Row {
        const char* name;
        bool nameSetByUser;  // Column.2.WidthSet: the names' column
    };
    const Row rows[] = {
        {"the default widths of a run without rows", false},
        {"the names' width set by the user", true},
    };
    const wchar_t* const name = L"Harbour Lights W";  // 16 letters, the longest name
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wxConfigBase* config = wxConfigBase::Get();
        config->DeleteAll();
        config->Write(wxS("/TDFrame/Target"), wxS("Fixture Gen3"));
        config->SetPath(wxS("/TDFrame/DataList"));
        // As many slots as the data list has fields at most (those past
        // its fields are not read).
        for (int slot = 0; slot < 22; ++slot) {
            config->Write(wxString::Format("Column.%d.Field", slot), static_cast<long>(slot));
            config->Write(wxString::Format("Column.%d.Width", slot), 80L);
            config->Write(wxString::Format("Column.%d.Order", slot), static_cast<long>(slot));
        }
        if (row.nameSetByUser) config->Write(wxS("Column.2.WidthSet"), 1L);
        config->SetPath(wxS("/"));

        ConfigFrame* frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        frame->SetSize(900, 600);
        frame->Show(true);
        ASSERT_TRUE(ShownOnScreen(frame));
        Lumora::Pellis::wxVirtualReport* list = frame->DataList();
        ASSERT_EQ(list->GetColumnCount(), list->GetFieldCount());
        for (int col = 0; col < list->GetColumnCount(); ++col)
            ASSERT_EQ(list->GetColumnWidth(col), 80) << col;
        frame->Entry(name);
        frame->RefreshViews();
        ASSERT_EQ(list->GetItemCount(), 1);
        ASSERT_EQ(list->GetItemText(0, 2), wxString(name));
        const int nameWidth = list->GetTextExtent(wxString(name)).x;
        ASSERT_GT(nameWidth, 80);
        if (row.nameSetByUser) {
            EXPECT_EQ(list->GetColumnWidth(2), 80);
        } else {
            EXPECT_GE(list->GetColumnWidth(2), nameWidth);
        }
        // The other columns are as wide as their titles at least.
        for (int col = 0; col < list->GetColumnCount(); ++col) {
            if (col == 2) continue;
            wxListItem head;
            head.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(col, head);
            EXPECT_GE(list->GetColumnWidth(col), list->GetTextExtent(head.GetText()).x) << col;
        }
        const int width = list->GetColumnWidth(2);
        frame->SetModified(false);
        CloseFrame(frame);
        EXPECT_EQ(ReadNumber(wxS("/TDFrame/DataList/Column.2.Width")), width);
        EXPECT_EQ(ReadNumber(wxS("/TDFrame/DataList/Column.2.WidthSet")),
                  row.nameSetByUser ? 1 : 0);
        EXPECT_EQ(ReadNumber(wxS("/TDFrame/DataList/Column.0.WidthSet")), 0);
    }
}

// Run on every screen of the window tests (the restarts' name).
class ProgramRestartAfterADialogTest : public FixtureProductsTest {};

// The program has the window at rect and the screen shows its frame there
// (in device pixels on a scaled screen).
::testing::AssertionResult PlacedAt(wxTopLevelWindow* window, const wxRect& rect)
{
    wxRect frame;
    if (PumpUntil([&] { return window->GetRect() == rect && AtFrameOnScreen(window, frame); },
                  kWindowManagerMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program has it at " << Text(window->GetRect())
                                         << ", the screen at " << Text(FrameOnScreen(window));
}

// The user opens the entry dialog and closes it (the window manager takes
// the hidden dialog's frame away), and moves the main window before or
// after: the program knows the frame where it is on the screen, the
// configuration keeps it, and the next window opens there, not its frame's
// size lower and right.
TEST_F(ProgramRestartAfterADialogTest, TheWindowComesBackWhereItWasLeft)
{
    struct Row {
        const char* name;
        bool movedAfterTheDialog;
    };
    const Row rows[] = {{"moved after the dialog", true}, {"moved before the dialog", false}};
    // Left at 121,110 where the screen has room for the window's least size.
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxSize size(360, 362);
    const wxRect place(std::min(121, area.GetRight() - size.x - 10),
                       std::min(110, area.GetBottom() - size.y - 16), size.x, size.y);
    const wxRect elsewhere(place.x - 40, place.y / 2, size.x, size.y);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ConfigFrame* first = CreateFrame();
        ASSERT_NE(first, nullptr);
        first->Show(true);
        ASSERT_TRUE(ShownOnScreen(first));
        first->SetSize(row.movedAfterTheDialog ? elsewhere : place);
        ASSERT_TRUE(PlacedAt(first, row.movedAfterTheDialog ? elsewhere : place));
        auto* dialog = dynamic_cast<wxDialog*>(first->GetSongDialog());
        ASSERT_NE(dialog, nullptr);
        {
            ModalAction open(dialog, [dialog] {
                EXPECT_TRUE(ShownOnScreen(dialog));
                dialog->EndModal(wxID_CANCEL);
            });
            EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
            EXPECT_EQ(open.Runs(), 1);
        }
        EXPECT_TRUE(WaitForServer(dialog, false));
        EXPECT_TRUE(PumpUntil([dialog] { return dialog->GetSize() == dialog->GetClientSize(); },
                              kWindowManagerMs));
        if (row.movedAfterTheDialog) {
            first->SetSize(place);
        }
        PumpUntilSettled();
        EXPECT_TRUE(PlacedAt(first, place));
        CloseFrame(first);
        EXPECT_EQ(ReadNumber(wxS("/TDFrame/XY0")), PackTopLeft(place.x, place.y));
        EXPECT_EQ(ReadNumber(wxS("/TDFrame/XY1")),
                  PackBottomRight(place.x, place.y, place.width, place.height));

        ConfigFrame* second = CreateFrame();
        ASSERT_NE(second, nullptr);
        second->Show(true);
        ASSERT_TRUE(WaitUntilShown(second));
        PumpUntilSettled();
        // Where it was left; the frame on the screen there too (its place
        // in device pixels, as near as a scaled screen rounds its border).
        EXPECT_EQ(second->GetPosition(), place.GetPosition()) << Text(second->GetRect());
        const double scale = second->GetContentScaleFactor();
        const wxRect shown = FrameOnScreen(second);
        EXPECT_NEAR(shown.x, place.x * scale, scale - 1) << Text(shown);
        EXPECT_NEAR(shown.y, place.y * scale, scale - 1) << Text(shown);
        CloseFrame(second);
        EXPECT_EQ(ReadNumber(wxS("/TDFrame/XY0")), PackTopLeft(place.x, place.y));
    }
}

// A window above and left of the screen comes back pulled onto it.
TEST_F(MainWindowConfigTest, OffScreenPlacementIsPulledBack)
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(wxS("/TDFrame/XY0"), static_cast<long>(PackTopLeft(-40, -10)));
    config->Write(wxS("/TDFrame/XY1"), static_cast<long>(PackBottomRight(-40, -10, 600, 400)));
    config->SetPath(wxS("/"));
    const SScreenMetrics metrics = CurrentScreenMetrics();
    const SWindowPlacement expected =
        PlacementFromConfig(PackTopLeft(-40, -10), PackBottomRight(-40, -10, 600, 400), metrics);
    EXPECT_EQ(expected.x, metrics.screenWidth - 2 * metrics.smallIconWidth);
    EXPECT_EQ(expected.y, metrics.screenHeight - metrics.captionHeight - metrics.borderHeight);

    ConfigFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPosition(), wxPoint(expected.x, expected.y));
    CloseFrame(frame);
}

}  // namespace
