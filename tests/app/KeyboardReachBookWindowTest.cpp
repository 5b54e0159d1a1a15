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
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <dlfcn.h>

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

// ATK's calls, as the accessibility bridge makes them for a screen reader's
// table commands, found in the running program.
struct SAtk {
    using Object = void*;
    Object (*accessibleOf)(void*) = nullptr;
    int (*isA)(void*, unsigned long) = nullptr;
    unsigned long (*tableType)() = nullptr;
    int (*role)(Object) = nullptr;
    const char* (*roleName)(int) = nullptr;
    const char* (*name)(Object) = nullptr;
    int (*rows)(Object) = nullptr;
    int (*columns)(Object) = nullptr;
    Object (*refAt)(Object, int, int) = nullptr;
    Object (*header)(Object, int) = nullptr;
    const char* (*description)(Object, int) = nullptr;
    int (*rowSelected)(Object, int) = nullptr;
    Object (*caption)(Object) = nullptr;
    void (*unref)(void*) = nullptr;
    unsigned long (*connect)(void*, const char*, void (*)(Object, void*, void*), void*, void*,
                             int) = nullptr;
    void (*disconnect)(void*, unsigned long) = nullptr;

    bool Complete() const
    {
        return accessibleOf && isA && tableType && role && roleName && name && rows && columns &&
               refAt && header && description && rowSelected && caption && unref && connect &&
               disconnect;
    }
};

const SAtk& Atk()
{
    static const SAtk atk = [] {
        SAtk a;
        const auto find = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(RTLD_DEFAULT, name));
        };
        find(a.accessibleOf, "gtk_widget_get_accessible");
        find(a.isA, "g_type_check_instance_is_a");
        find(a.tableType, "atk_table_get_type");
        find(a.role, "atk_object_get_role");
        find(a.roleName, "atk_role_get_name");
        find(a.name, "atk_object_get_name");
        find(a.rows, "atk_table_get_n_rows");
        find(a.columns, "atk_table_get_n_columns");
        find(a.refAt, "atk_table_ref_at");
        find(a.header, "atk_table_get_column_header");
        find(a.description, "atk_table_get_column_description");
        find(a.rowSelected, "atk_table_is_row_selected");
        find(a.caption, "atk_table_get_caption");
        find(a.unref, "g_object_unref");
        find(a.connect, "g_signal_connect_data");
        find(a.disconnect, "g_signal_handler_disconnect");
        return a;
    }();
    return atk;
}

wxString FromAtk(const char* text) { return text ? wxString::FromUTF8(text) : wxString(); }

// The accessible object of the list's rows window: what the bus serves of
// the list.
void* RowsObject(wxListView* list)
{
    wxWindow* rows = ListRowsWindow(list);
    void* widget = rows->m_wxwindow ? rows->m_wxwindow : rows->GetHandle();
    return widget ? Atk().accessibleOf(widget) : nullptr;
}

// The titles of the list's columns.
std::vector<wxString> ColumnTitles(wxListCtrl* list)
{
    std::vector<wxString> titles;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        titles.push_back(list->GetColumn(column, head) ? head.GetText() : wxString());
    }
    return titles;
}

// Counts the names a toolkit object is given (each one a screen reader
// hears when the object has the focus) while it lives.
class CNamesHeard {
public:
    explicit CNamesHeard(void* accessible) : object(accessible)
    {
        id = Atk().connect(object, "property-change::accessible-name", &OnName, this, nullptr, 0);
    }
    ~CNamesHeard()
    {
        if (id) Atk().disconnect(object, id);
    }
    CNamesHeard(const CNamesHeard&) = delete;
    CNamesHeard& operator=(const CNamesHeard&) = delete;

    std::vector<std::string> names;

private:
    static void OnName(void* accessible, void*, void* data)
    {
        static_cast<CNamesHeard*>(data)->names.push_back(
            FromAtk(Atk().name(accessible)).utf8_string());
    }
    void* object;
    unsigned long id = 0;
};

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
            // Down moves from the row heard and selects the next at once,
            // Home the first, End the last: the name follows.
            const long last = lists->GetItemCount() - 1;
            const struct {
                const char* name;
                int key;
                long row;
            } keys[] = {{"Down", WXK_DOWN, 1}, {"Home", WXK_HOME, 0}, {"End", WXK_END, last}};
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

// Each of the three lists is a table on the accessibility bus, as a
// screen reader's table commands read one: its rows and columns are the
// list's, each cell is named by its text and each column's header by its
// title, the selected rows are told, and the caption above the list is its
// caption. A client of the bus finds the table, named by the list and its
// current row, and its first row's cells among its children.
TEST_F(KeyboardReachBookTest, EachListIsATableOfItsCells)
{
    ASSERT_TRUE(Atk().Complete()) << "the toolkit's accessibility interface is missing";
    StartWithDemoOpen();
    wxListView* lists = frame->GetListsList();
    ASSERT_GT(lists->GetItemCount(), 0) << "the demo SET has no lists";
    // A list selected, so that the selected list shows its entries.
    lists->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxListView* current = frame->GetCurrentListControl();
    ASSERT_TRUE(PumpUntil([&] { return current->GetItemCount() > 0; }, kWindowManagerMs))
        << "the selected list shows no entries";
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    const struct {
        const char* caption;
        wxListView* list;
    } each[] = {{"Book", frame->GetDataList()}, {"Lists", lists}, {"Selected List", current}};
    const SAtk& atk = Atk();
    std::vector<SAccessibleObject> objects;
    if (AccessibilityBusOn()) ASSERT_TRUE(WalkAccessibleObjects(objects));
    for (const auto& one : each) {
        SCOPED_TRACE(one.caption);
        wxListView* list = one.list;
        void* table = RowsObject(list);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(FromAtk(atk.roleName(atk.role(table))).utf8_string(), "table");
        ASSERT_TRUE(atk.isA(table, atk.tableType())) << "no table interface";
        EXPECT_EQ(atk.rows(table), list->GetItemCount());
        ASSERT_EQ(atk.columns(table), list->GetColumnCount());
        const std::vector<wxString> titles = ColumnTitles(list);
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(FromAtk(atk.description(table, column)), titles[column]);
            void* header = atk.header(table, column);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(FromAtk(atk.name(header)), titles[column]);
            for (long row : {0L, long(list->GetItemCount()) - 1}) {
                void* cell = atk.refAt(table, static_cast<int>(row), column);
                ASSERT_NE(cell, nullptr) << "row " << row;
                EXPECT_EQ(FromAtk(atk.name(cell)), list->GetItemText(row, column));
                EXPECT_EQ(FromAtk(atk.roleName(atk.role(cell))).utf8_string(), "table cell");
                atk.unref(cell);
            }
        }
        for (long row = 0; row < list->GetItemCount(); ++row)
            EXPECT_EQ(atk.rowSelected(table, static_cast<int>(row)) != 0, list->IsSelected(row))
                << "row " << row;
        void* caption = atk.caption(table);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(CurrentRowName(list).StartsWith(FromAtk(atk.name(caption)) + wxS(", ")))
            << FromAtk(atk.name(caption));
        if (!AccessibilityBusOn()) continue;
        // On the bus: the table, and its first row's cells in order.
        const std::string name = CurrentRowName(list).utf8_string();
        const auto found = std::find_if(objects.begin(), objects.end(), [&](const auto& object) {
            return object.role == "table" && object.name == name;
        });
        ASSERT_NE(found, objects.end()) << "the bus shows no table named " << name;
        std::vector<std::string> cells;
        for (auto child = found + 1; child != objects.end() && child->depth > found->depth; ++child)
            if (child->depth == found->depth + 1 && child->role == "table cell")
                cells.push_back(child->name);
        ASSERT_GE(cells.size(), static_cast<size_t>(list->GetColumnCount()));
        for (int column = 0; column < list->GetColumnCount(); ++column)
            EXPECT_EQ(wxString::FromUTF8(cells[column]), list->GetItemText(0, column))
                << "column " << column;
    }
}

// A move of the keys in a list is heard once, as the row it came to then
// stands (selected), and its name leaves out the columns that hold
// nothing: in the book, whose demo entries leave columns empty, and in the
// lists of the SET, reached by Tab, where Down moves from the row heard.
TEST_F(KeyboardReachBookTest, AMoveInAListNamesItsRowOnceWithoutEmptyColumns)
{
    ASSERT_TRUE(Atk().Complete()) << "the toolkit's accessibility interface is missing";
    StartWithDemoOpen();
    auto* book = frame->GetDataList();
    wxListView* lists = frame->GetListsList();
    ASSERT_GT(book->GetItemCount(), 2);
    ASSERT_GT(lists->GetItemCount(), 1) << "the demo SET has no lists";
    ASSERT_TRUE(WidgetBelongsTo(FocusedWidget(frame), book)) << "the book has no focus";
    const auto moveOnce = [&](wxListView* list) {
        const long from = list->GetFocusedItem();
        CNamesHeard heard(RowsObject(list));
        PressKey(WXK_DOWN);
        EXPECT_TRUE(PumpUntilSettled(kWindowManagerMs));
        EXPECT_EQ(list->GetFocusedItem(), from + 1);
        EXPECT_EQ(SelectedRows(list), std::vector<long>{from + 1});
        const wxString name = CurrentRowName(list);
        EXPECT_EQ(heard.names, std::vector<std::string>{name.utf8_string()});
        EXPECT_EQ(AccessibleName(FocusedWidget(frame)), name);
        EXPECT_TRUE(name.Contains(
            wxString::Format(wxS(", row %ld of %d, selected"), from + 2, list->GetItemCount())))
            << name;
        // Every column that holds text is named, none that holds nothing.
        const std::vector<wxString> titles = ColumnTitles(list);
        size_t empty = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            const wxString text = list->GetItemText(from + 1, column);
            const wxString said = titles[column].empty() ? text : titles[column] + wxS(" ") + text;
            if (!text.empty()) {
                EXPECT_TRUE(name.Contains(said)) << name << " lacks " << said;
                continue;
            }
            ++empty;
            if (titles[column].empty()) continue;
            EXPECT_FALSE(name.Contains(titles[column] + wxS(" ,")) ||
                         name.EndsWith(titles[column] + wxS(" ")))
                << name << " names the empty " << titles[column];
        }
        return empty;
    };
    {
        SCOPED_TRACE("book");
        EXPECT_GT(moveOnce(book), 0u) << "the demo entry leaves no column empty";
    }
    // Tab to the lists, whose current row is not selected yet.
    for (int press = 0; press < 20 && !InList(lists, wxWindow::FindFocus()); ++press) {
        PressKey(WXK_TAB);
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }
    ASSERT_TRUE(InList(lists, wxWindow::FindFocus())) << "Tab never came to the lists";
    EXPECT_EQ(SelectedRows(lists), std::vector<long>());
    {
        SCOPED_TRACE("lists");
        moveOnce(lists);
    }
    frame->SetModified(false);
}

// A filtered book says it is filtered, and the counts beside "Filtered:"
// are said with the switch, a Tab stop: the switch ticked and unticked by
// Space, the book heard again by Shift+Tab.
TEST_F(KeyboardReachBookTest, AFilteredBookSaysSoAndTheSwitchSaysTheCounts)
{
    StartWithDemoOpen();
    Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
    wxWindow* filtered = frame->FindWindow(10035);
    ASSERT_NE(filtered, nullptr);
    const auto heardAt = [&](const wxString& start) {
        wxString heard;
        const bool ok = PumpUntil(
            [&] {
                heard = AccessibleName(FocusedWidget(frame));
                return heard.StartsWith(start);
            },
            kWindowManagerMs);
        return ok ? ::testing::AssertionSuccess()
                  : ::testing::AssertionFailure() << "heard \"" << heard << "\"";
    };
    EXPECT_TRUE(heardAt(wxS("Book, row ")));
    const struct {
        const char* name;
        const wchar_t* book;
    } rows[] = {{"ticked", L"Book, filtered, row "}, {"unticked", L"Book, row "}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int presses = 0;
        for (; wxWindow::FindFocus() != filtered && presses < 10; ++presses) PressKey(WXK_TAB);
        ASSERT_EQ(wxWindow::FindFocus(), filtered) << "Tab never came to the switch";
        PressKey(WXK_SPACE);
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
        const size_t total = frame->GetSongsStore()->GetCount();
        const wxString counts = wxString::Format(wxS("Filtered, %d Songs, Total %zu Songs"),
                                                 book->GetItemCount(), total);
        EXPECT_TRUE(heardAt(counts));
        if (AccessibilityBusOn()) EXPECT_TRUE(FocusedObjectOnTheBusNamed(counts));
        for (; presses > 0 && !WidgetBelongsTo(FocusedWidget(frame), book); --presses)
            PressKey(WXK_TAB, wxMOD_SHIFT);
        ASSERT_TRUE(WidgetBelongsTo(FocusedWidget(frame), book)) << "Shift+Tab never came back";
        EXPECT_TRUE(heardAt(row.book));
    }
}

// A screen reader that reads a long book at length, cell by cell, leaves no
// object behind for every cell it asked for: the table keeps those of the
// rows in view and the current row, and a few more, while the book lives.
TEST_F(KeyboardReachBookTest, ALongBookReadAtLengthKeepsFewCellObjects)
{
    ASSERT_TRUE(Atk().Complete()) << "the toolkit's accessibility interface is missing";
    void (*addWeak)(void*, void**) = nullptr;
    void (*removeWeak)(void*, void**) = nullptr;
    addWeak = reinterpret_cast<decltype(addWeak)>(dlsym(RTLD_DEFAULT, "g_object_add_weak_pointer"));
    removeWeak =
        reinterpret_cast<decltype(removeWeak)>(dlsym(RTLD_DEFAULT, "g_object_remove_weak_pointer"));
    ASSERT_TRUE(addWeak && removeWeak);
    StartWithDemoOpen();
    Lumora::Ordivo::CTDSongsStore* store = frame->GetSongsStore();
    store->BeginBatch();
    for (int n = 1; n <= 600; ++n) {
        auto entry = std::make_shared<Lumora::Ordivo::SingleTDSongStorage>(
            (L"Long " + std::to_wstring(n)).c_str(), Lumora::Ordivo::kSongMidi,
            frame->GetTargetBank());
        ASSERT_TRUE(store->Add(entry)) << "the book took only " << n - 1;
    }
    store->EndBatch();
    store->Update();
    frame->UpdateCounters();
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
    void* table = RowsObject(book);
    ASSERT_NE(table, nullptr);
    const SAtk& atk = Atk();
    const int rows = atk.rows(table);
    const int columns = atk.columns(table);
    ASSERT_GE(rows, 600);
    ASSERT_GT(columns, 0);
    // Every cell, row by row, as a reader reading on asks for them; each
    // watched until it is gone.
    std::vector<void*> cells;
    cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            void* cell = atk.refAt(table, row, column);
            ASSERT_NE(cell, nullptr) << "row " << row << ", column " << column;
            cells.push_back(cell);
            addWeak(cell, &cells.back());
            atk.unref(cell);
        }
    const size_t kept = static_cast<size_t>(
        std::count_if(cells.begin(), cells.end(), [](void* cell) { return cell != nullptr; }));
    for (void*& cell : cells)
        if (cell) removeWeak(cell, &cell);
    const size_t inView = static_cast<size_t>(book->GetCountPerPage() + 2) * columns;
    EXPECT_LE(kept, 2 * inView + 256) << "of " << cells.size() << " cells asked for";
    frame->SetModified(false);
}

}  // namespace
