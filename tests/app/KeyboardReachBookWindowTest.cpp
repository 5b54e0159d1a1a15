// The main window's lists from the keyboard, as a user meets them right
// after a SET opens: the program is started as start-up starts it and the
// test sets no focus itself; it presses real keys and reads the focus and
// the names from the toolkit and, where the runs have the accessibility
// bus on, from a client of the bus.
#include "app/AccessibleRows.h"
#include "app/AppTestSupport.h"
#include "app/DemoSetWindowTest.h"
#include "app/ReachableToolBar.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace {

class KeyboardReachBookTest : public DemoSetWindowTest {
protected:
    KeyboardReachBookTest() : DemoSetWindowTest("keyboard-reach-book-") {}

    // The main window started with the demo SET, once the SET is open, the
    // book holds the keyboard and the window has settled.
    void StartWithDemoOpen()
    {
        {
            MessageBoxScript none;
            ASSERT_NO_FATAL_FAILURE(StartWithDemo());
        }
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }
};

// The text of a row in the column headed title; empty when none is.
wxString CellUnder(wxListCtrl* list, long row, const wxString& title)
{
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        if (list->GetColumn(column, head) && head.GetText() == title)
            return list->GetItemText(row, column);
    }
    return wxString();
}

// Whether the window belongs to the list (the list or a window inside it).
bool InList(wxWindow* list, wxWindow* window)
{
    for (; window; window = window->GetParent())
        if (window == list) return true;
    return false;
}

// Return on the book opens the entry dialog for the current row, also
// where no row may be selected: right after the SET opens, and after a
// filter has been applied (the filter opened with Ctrl+F and confirmed with
// Alt+O). No click and no Space comes before it.
TEST_F(KeyboardReachBookTest, ReturnOnTheBookOpensTheCurrentRow)
{
    const struct {
        const char* name;
        std::function<void()> before;
    } rows[] = {
        {"right after the SET opens", [] {}},
        {"after a filter",
         [] {
             int shown = 0;
             ModalActions confirm({[&](wxDialog*) {
                 ++shown;
                 PressKey('o', wxMOD_ALT);
             }});
             PressKey('f', wxMOD_CONTROL);
             ASSERT_TRUE(PumpUntil([&] { return shown == 1; }, kWindowManagerMs))
                 << "the filter did not open";
             ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartWithDemoOpen();
        row.before();
        Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
        ASSERT_TRUE(PumpUntil([&] { return WidgetBelongsTo(FocusedWidget(frame), book); },
                              kWindowManagerMs))
            << "the book does not hold the keyboard";
        const long current = book->GetFocusedItem();
        ASSERT_NE(current, -1) << "no current row";
        // Right after the SET opens the current row is selected; after a
        // filter no row may be, but none other than the current one.
        const std::vector<long> selected = SelectedRows(book);
        ASSERT_TRUE(selected.empty() || selected == std::vector<long>{current})
            << ::testing::PrintToString(selected);
        const wxString name = CellUnder(book, current, wxS("Name"));
        ASSERT_FALSE(name.empty());

        ASSERT_NE(frame->GetSongDialog(), nullptr);
        wxDialog* entryDialog = frame->GetSongDialog()->GetDialog();
        wxDialog* opened = nullptr;
        wxString shownName;
        ModalActions leave({[&](wxDialog* dialog) {
            opened = dialog;
            if (auto* field = wxDynamicCast(dialog->FindWindow(11001), wxTextCtrl))
                shownName = field->GetValue();
            PressKey(WXK_ESCAPE);
        }});
        PressKey(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return leave.Left() == 0; }, kWindowManagerMs))
            << "Return opened nothing";
        ASSERT_TRUE(PumpUntil([&] { return !entryDialog->IsShown(); }, kWindowManagerMs));
        EXPECT_EQ(opened, entryDialog);
        EXPECT_EQ(shownName, name);
        // The row opened is the one selected now, and still the current one.
        EXPECT_EQ(SelectedRows(book), std::vector<long>{current});
        EXPECT_EQ(book->GetFocusedItem(), current);
        frame->SetModified(false);
    }
}

// Tab from the book comes to the pane of the lists, whose focused object a
// screen reader hears named by its current row as the book's is: its row
// number, its text and whether it is selected; the keys that move in it
// name the row they moved to. No Tab stop of the main window is without a
// name.
TEST_F(KeyboardReachBookTest, TheListsPaneIsNamedByItsCurrentRow)
{
    StartWithDemoOpen();
    wxListView* lists = frame->GetListsList();
    ASSERT_GT(lists->GetItemCount(), 1) << "the demo SET has no lists";
    // The Tab stops whose focused object has no name, by their windows.
    std::vector<std::string> unnamed;
    const auto noteUnnamed = [&] {
        void* focused = FocusedWidget(frame);
        if (!focused || !AccessibleName(focused).empty()) return;
        const wxWindow* window = wxWindow::FindFocus();
        unnamed.push_back(window ? wxString(window->GetClassInfo()->GetClassName()).ToStdString() +
                                       " " + std::to_string(window->GetId())
                                 : std::string("no window"));
    };
    noteUnnamed();
    // The Tab stops from the book round the window back to the book.
    bool reached = false;
    for (int press = 0; press < 20; ++press) {
        PressKey(WXK_TAB);
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
        if (InList(lists, wxWindow::FindFocus()) && !reached) {
            reached = true;
            const wxString heard = AccessibleName(FocusedWidget(frame));
            EXPECT_EQ(heard, CurrentRowName(lists));
            // Named by what it is (its caption, the target's word for the
            // lists), then its row.
            const wxString row = wxString::Format(wxS(", row 1 of %d: "), lists->GetItemCount());
            EXPECT_TRUE(heard.StartsWith(wxS("Set Lists") + row) ||
                        heard.StartsWith(wxS("Custom Lists") + row))
                << heard;
            if (AccessibilityBusOn()) EXPECT_TRUE(FocusedObjectOnTheBusNamed(heard));
            // Down selects the current row at once, End the last: the name
            // follows.
            const long last = lists->GetItemCount() - 1;
            const struct {
                const char* name;
                int key;
                long row;
            } keys[] = {{"Down", WXK_DOWN, 0}, {"End", WXK_END, last}};
            for (const auto& key : keys) {
                SCOPED_TRACE(key.name);
                PressKey(key.key);
                const wxString expected =
                    heard.BeforeFirst(',') +
                    wxString::Format(wxS(", row %ld of %ld, selected: "), key.row + 1, last + 1) +
                    lists->GetItemText(key.row);
                wxString now;
                EXPECT_TRUE(PumpUntil(
                    [&] {
                        now = AccessibleName(FocusedWidget(frame));
                        return now == expected;
                    },
                    kWindowManagerMs))
                    << now;
            }
        }
        noteUnnamed();
        if (WidgetBelongsTo(FocusedWidget(frame), frame->GetDataList())) break;
    }
    EXPECT_TRUE(reached) << "Tab never came to the lists";
    EXPECT_EQ(unnamed, std::vector<std::string>());
}

}  // namespace
