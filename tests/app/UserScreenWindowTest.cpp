// The main window's dialogs and the window behind them as a user meets them
// with the demo SET open, on whatever screen and scale the tests run (CTest
// runs these on 1280 x 1024 and 1400 x 1000 at scale 1, and on 1024 x 768
// at scale 2): Song Remap on the screen whole, opened at its top, its log
// in view after Start; the book showing its rows, not greyed, behind the
// name conflict question of a paste; the column of the lists holding their
// names whole in the font the preferences gave them.
#include "app/AppTestSupport.h"
#include "app/BookTestFrame.h"
#include "app/MainMenus.h"
#include "app/NameConflict.h"
#include "app/ResDataObject.h"
#include "app/ScrolledRows.h"
#include "app/TDPreferences.h"
#include "app/TDRemap.h"
#include "app/TDTuneDeckView.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "songdb/ProductBank.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace {

namespace fs = std::filesystem;
using Lumora::Ordivo::SingleTDSongStorage;
using SongPtr = std::shared_ptr<SingleTDSongStorage>;

// Waits for the window manager: generous, for a loaded machine.
constexpr int kWaitMs = 10000;
// The guard of a modal dialog outlasts every wait inside it.
constexpr int kGuardMs = 4 * kWaitMs;
// The list control draws a cell's text this much narrower than its column
// (the generic control's margins on both sides); a longer text is cut.
constexpr int kCellTextMargins = 8;

class ScreenFrame : public BookTestFrame {
public:
    frmTDRemap* RemapDialog() const { return remapDialog; }
    TDTuneDeckView* DataView() const { return dataView.get(); }
};

// The shown top-level window on the screen as the user has it, once the
// window manager has placed it: its frame (device pixels, from the X
// server) inside the work area, and each of the windows named by id shown
// inside the frame and the work area.
::testing::AssertionResult OnTheWorkArea(wxTopLevelWindow* window, const std::vector<int>& ids)
{
    wxRect frame;
    if (!PumpUntil([&] { return window->IsShownOnScreen() && AtFrameOnScreen(window, frame); },
                   kWaitMs))
        return ::testing::AssertionFailure() << "not placed: frame " << Text(frame);
    PumpUntilSettled(kWaitMs);
    const double scale = window->GetContentScaleFactor();
    const wxRect area = ToDevice(WorkAreaOf(window), scale);
    // The window refits once the window manager gives it its frame; on a
    // loaded machine the new size reaches the server a moment after the
    // program has settled.
    (void)PumpUntil(
        [&] {
            frame = FrameOnScreen(window);
            return area.Contains(frame);
        },
        kWaitMs);
    if (!area.Contains(frame))
        return ::testing::AssertionFailure()
               << "the frame " << Text(frame) << " leaves the work area " << Text(area);
    for (int id : ids) {
        wxWindow* control = window->FindWindow(id);
        if (!control || !control->IsShownOnScreen())
            return ::testing::AssertionFailure() << "window " << id << " not shown";
        const wxRect rect = ToDevice(control->GetScreenRect(), scale);
        if (!area.Contains(rect) || !frame.Contains(rect))
            return ::testing::AssertionFailure()
                   << "window " << id << " at " << Text(rect) << " is off the screen";
    }
    return ::testing::AssertionSuccess();
}

// The part of a control of a dialog's rows that the user sees: inside the
// rows' view (empty when the dialog has no scrolled rows).
wxRect SeenPart(wxWindow* dialog, int id)
{
    auto* rows = dynamic_cast<wxScrolledWindow*>(dialog->FindWindow(kRowsWindowName));
    wxWindow* control = dialog->FindWindow(id);
    if (!rows || !control) return wxRect();
    return control->GetScreenRect().Intersect(rows->GetScreenRect());
}

class UserScreenTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        // The program's own models, as a user opens the demo SET with them.
        UseProgramProducts();
        folder = MakeTestFolder("user-screen-");
        std::wstring error;
        ASSERT_TRUE(demoset::WriteDemoSet((folder / "DEMO.SET").wstring(), error));
        frame = CreateMainFrame<ScreenFrame>();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(ShowAndWait(frame));
        MessageBoxScript none;
        frame->OpenSET(wxString((folder / "DEMO.SET").string()));
        ASSERT_FALSE(frame->GetSetPath().empty());
        ASSERT_GT(frame->GetDataList()->GetItemCount(), 1);
        ASSERT_GT(frame->GetListsList()->GetItemCount(), 0);
        ASSERT_TRUE(PumpUntilSettled(kWaitMs));
    }
    void TearDown() override
    {
        if (frame) frame->SetModified(false);
        DestroyAndWait(frame);
        fs::remove_all(folder);
        FixtureProductsTest::TearDown();
    }

    fs::path folder;
    ScreenFrame* frame = nullptr;
};

// Song Remap as the menu command shows it, twice: on the screen whole with
// Start and Cancel, at the top of its options; after Start the run's
// result, its log and gauge, is in view without scrolling, with "Close" on
// the screen.
TEST_F(UserScreenTest, SongRemapFitsTheScreenAndShowsItsLogAfterStart)
{
    const std::string missing = (folder / "missing.txt").string();
    for (const char* run : {"first run", "second run"}) {
        SCOPED_TRACE(run);
        const auto setUp = [&](wxDialog* shown) {
            auto* dialog = dynamic_cast<frmTDRemap*>(shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(OnTheWorkArea(dialog, {wxID_OK, wxID_CANCEL}));
            // Opened at its top: the line above the first option is in
            // view.
            auto* rows = dynamic_cast<wxScrolledWindow*>(dialog->FindWindow(kRowsWindowName));
            ASSERT_NE(rows, nullptr);
            int x = 0;
            int y = 0;
            rows->GetViewStart(&x, &y);
            EXPECT_EQ(y, 0);
            EXPECT_FALSE(SeenPart(dialog, ID_REMAP_STYLE).IsEmpty());
            TickCheckBox(dialog, ID_REMAP_STYLE, true);
            dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_REMAP_STYLES_PATH))
                ->SetValue(wxString::FromUTF8(missing));
            (void)SaveScreenshot(dialog, "remap-options");
            Press(dialog, wxID_OK);
        };
        ModalActions actions({setUp}, kGuardMs);
        frame->Command(ID_MENU_SONG_REMAP);
        EXPECT_EQ(actions.Left(), 0u);
        frmTDRemap* dialog = frame->RemapDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->IsShown());
        EXPECT_TRUE(OnTheWorkArea(dialog, {wxID_OK}));
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Close");
        // The run said why it changed nothing.
        const wxString log =
            dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_REMAP_LOG))->GetValue();
        EXPECT_TRUE(log.Contains(wxS("Errors occured."))) << log;
        // The log shows some lines, and the gauge whole, inside the rows'
        // view, which is on the screen with the dialog.
        const wxRect seenLog = SeenPart(dialog, ID_REMAP_LOG);
        EXPECT_GE(seenLog.height, 2 * dialog->GetCharHeight()) << Text(seenLog);
        wxWindow* gauge = dialog->FindWindow(ID_REMAP_GAUGE);
        EXPECT_EQ(SeenPart(dialog, ID_REMAP_GAUGE), gauge->GetScreenRect());
        (void)SaveScreenshot(dialog, "remap-after-start");
        Press(dialog, wxID_OK);
        EXPECT_TRUE(WaitForServer(dialog, false));
    }
}

// A paste of entries whose names the book has: while the name conflict
// question is up, the book behind it is enabled (not greyed) and draws its
// rows, the entries it held, as its data view has them.
TEST_F(UserScreenTest, BookShowsItsRowsBehindTheNameConflict)
{
    Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
    const std::vector<SongPtr> before = frame->DataView()->GetRows();
    ASSERT_GE(before.size(), 2u);
    // Two entries of those names as the clipboard hands them over: sent,
    // rendered, and read back.
    ResDataObject sent;
    for (size_t n = 0; n < 2; ++n)
        sent.AddResource(std::make_shared<SingleTDSongStorage>(
            before[n]->GetName(0).c_str(), Lumora::Ordivo::kSongMidi, frame->GetTargetBank()));
    const wxDataFormat format = ResDataObject::GetResDataFormat();
    std::vector<uint8_t> block(sent.GetDataSize(format));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(sent.GetDataHere(format, block.data()));
    ResDataObject data;
    data.SetTargetVersion(frame->GetTargetBank()->GetOwner());
    ASSERT_TRUE(data.SetData(format, block.size(), block.data()));
    ASSERT_EQ(data.GetResourceCount(), 2u);
    // Paints of the book's rows, counted while the question is up.
    int paints = 0;
    wxWindow* rows = book->GetRowsWindow();
    const auto counted = [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    rows->Bind(wxEVT_PAINT, counted);
    const auto behindQuestion = [&](wxDialog* shown) {
        auto* conflict = dynamic_cast<frmNameConflict*>(shown);
        ASSERT_NE(conflict, nullptr);
        wxRect placed;
        EXPECT_TRUE(PumpUntil([&] { return AtFrameOnScreen(conflict, placed); }, kWaitMs));
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_TRUE(book->IsEnabled());
        EXPECT_FALSE(book->IsFrozen());
        EXPECT_EQ(book->GetItemCount(), static_cast<int>(before.size()));
        EXPECT_EQ(frame->DataView()->GetRows(), before);
        paints = 0;
        book->Refresh();
        EXPECT_TRUE(PumpUntil([&] { return paints > 0; }, kWaitMs)) << "the rows are not drawn";
        (void)SaveScreenshot(frame, "book-behind-name-conflict");
        conflict->keepChoice->SetValue(true);
        Press(conflict, wxID_OK);
    };
    ModalActions answers({behindQuestion, behindQuestion}, kGuardMs);
    // What the paste of the clipboard does with its data.
    EXPECT_EQ(frame->AddSongsFromData(data), 2u);
    EXPECT_EQ(answers.Left(), 0u);
    rows->Unbind(wxEVT_PAINT, counted);
    // The batch over, the book is as it was, enabled and drawn.
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(book->IsFrozen());
    EXPECT_EQ(frame->DataView()->GetRows(), before);
}

// Preferences that give the lists a larger font: the lists' column holds
// every name whole in it (the list scrolls sideways where the pane is
// narrower), and still fills the pane.
TEST_F(UserScreenTest, ListsColumnFollowsItsFont)
{
    wxListView* lists = frame->GetListsList();
    const wxFont serif(wxFontInfo(12).FaceName(wxS("Serif")));
    ASSERT_TRUE(serif.IsOk());
    ModalActions actions({[&](wxDialog* shown) {
                             auto* dialog = dynamic_cast<frmTDPreferences*>(shown);
                             ASSERT_NE(dialog, nullptr);
                             dialog->ShowFontSample(dialog->GetListsSample(), serif, *wxBLACK);
                             Press(dialog, wxID_OK);
                         }},
                         kGuardMs);
    frame->Command(ID_MENU_PREFERENCES);
    EXPECT_EQ(actions.Left(), 0u);
    ASSERT_EQ(lists->GetFont().GetPointSize(), 12);
    // The widest name in the font the rows are drawn in.
    const auto widest = [&] {
        wxClientDC dc(lists);
        dc.SetFont(lists->GetFont());
        int most = 0;
        for (long row = 0; row < lists->GetItemCount(); ++row)
            most = std::max(most, dc.GetTextExtent(lists->GetItemText(row)).x);
        return most;
    };
    const int fill = lists->GetSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, lists);
    const auto holds = [&] {
        const int width = lists->GetColumnWidth(0);
        return width >= widest() + kCellTextMargins && width >= fill;
    };
    EXPECT_TRUE(PumpUntil(holds, kWaitMs)) << "column " << lists->GetColumnWidth(0) << " for names "
                                           << widest() << " wide, pane " << fill;
    ASSERT_TRUE(PumpUntilSettled(kWaitMs));
    (void)SaveScreenshot(frame, "lists-serif-12");
}

}  // namespace
