// The book as a user meets it right after a SET opens, on whatever screen
// and scale the tests run (CTest runs these at scale 1 and on two screens
// of scale 2): the keys that move in a list select at once, and the names'
// column holds a name as long as the name field allows; from start-up on,
// the book holds the keyboard once a SET is open.
#include "app/AccessibleRows.h"
#include "app/AppTestSupport.h"
#include "app/BookTestFrame.h"
#include "app/DefunctAccessibles.h"
#include "app/DemoSetWindowTest.h"
#include "app/ReachableToolBar.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "songdb/SingleResourceStorage.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

namespace fs = std::filesystem;

class BookLayoutTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        // The program's own models, as a user opens the demo SET with them.
        UseProgramProducts();
        folder = MakeTestFolder("book-layout-");
        std::wstring error;
        ASSERT_TRUE(demoset::WriteDemoSet((folder / "DEMO.SET").wstring(), error));
    }
    void TearDown() override
    {
        DestroyAndWait(frame);
        fs::remove_all(folder);
        FixtureProductsTest::TearDown();
    }
    // A main window made as the program makes it with a fresh
    // configuration, shown and placed, with the demo SET opened in it: the
    // first SET the window opens.
    void ShowWithDemoOpen()
    {
        DestroyAndWait(frame);
        frame = CreateMainFrame<BookTestFrame>();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(ShowAndWait(frame));
        MessageBoxScript none;
        frame->OpenSET(wxString((folder / "DEMO.SET").string()));
        ASSERT_FALSE(frame->GetSetPath().empty());
        ASSERT_GT(frame->GetDataList()->GetItemCount(), 2);
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }

    fs::path folder;
    BookTestFrame* frame = nullptr;
};

// Right after the SET opens the book holds a current row, selected; with
// the book focused, each key that moves in a list selects the row it moves
// to at once: nothing is skipped, and the selected row is the current one,
// in view.
TEST_F(BookLayoutTest, RightAfterASetOpensTheKeysSelectAtOnce)
{
    struct SRow {
        const char* name;
        std::vector<int> keys;
        // The row selected at the end; -1 the last row, -2 the last row of
        // the first page.
        long selected;
    };
    const SRow rows[] = {
        {"End", {WXK_END}, -1},       {"Home", {WXK_HOME}, 0},
        {"Down", {WXK_DOWN}, 1},      {"Down twice", {WXK_DOWN, WXK_DOWN}, 2},
        {"Up", {WXK_UP}, 0},          {"Page Down", {WXK_PAGEDOWN}, -2},
        {"Page Up", {WXK_PAGEUP}, 0}, {"End, then Up", {WXK_END, WXK_UP}, -3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ShowWithDemoOpen();
        Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
        const long count = book->GetItemCount();
        EXPECT_NE(book->GetFocusedItem(), -1) << "no current row";
        EXPECT_EQ(SelectedRows(book), std::vector<long>{book->GetFocusedItem()});
        ASSERT_TRUE(FocusedOnScreen(book));
        for (int key : row.keys) PressKey(key);
        long expected = row.selected;
        if (expected == -1) expected = count - 1;
        if (expected == -2) expected = std::min(count, long(book->GetCountPerPage())) - 1;
        if (expected == -3) expected = count - 2;
        EXPECT_EQ(SelectedRows(book), std::vector<long>{expected});
        EXPECT_EQ(book->GetFocusedItem(), expected);
        // In view, among the rows the list shows a page of.
        const long top = book->GetTopItem();
        EXPECT_TRUE(expected >= top && expected < top + book->GetCountPerPage())
            << "row " << expected << " out of the page of " << book->GetCountPerPage() << " from "
            << top;
        frame->SetModified(false);
    }
}

// Right after a SET with lists opens, the Custom Lists list holds a current
// row too, the one a screen reader names: with it focused, each key that
// moves in a list moves from that row and selects the list it moves to at
// once (Up on the first row selects that row), Space selects the current
// row itself, and the entries of the list selected are shown.
TEST_F(BookLayoutTest, RightAfterASetWithListsOpensTheListsKeysSelectAtOnce)
{
    struct SRow {
        const char* name;
        std::vector<int> keys;
        // The row selected at the end; -1 the last row, -2 the one before.
        long selected;
    };
    const SRow rows[] = {
        {"End", {WXK_END}, -1},
        {"Home", {WXK_HOME}, 0},
        {"Down", {WXK_DOWN}, 1},
        {"Space", {WXK_SPACE}, 0},
        {"Space, then Down", {WXK_SPACE, WXK_DOWN}, 1},
        {"Up", {WXK_UP}, 0},
        {"Page Down", {WXK_PAGEDOWN}, -1},
        {"Page Up", {WXK_PAGEUP}, 0},
        {"End, then Up", {WXK_END, WXK_UP}, -2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ShowWithDemoOpen();
        wxListView* lists = frame->GetListsList();
        const long count = lists->GetItemCount();
        ASSERT_GT(count, 1) << "the demo SET has no lists";
        EXPECT_NE(lists->GetFocusedItem(), -1) << "no current row";
        EXPECT_EQ(SelectedRows(lists), std::vector<long>());
        ASSERT_TRUE(FocusedOnScreen(lists));
        for (int key : row.keys) PressKey(key);
        long expected = row.selected;
        if (expected == -1) expected = count - 1;
        if (expected == -2) expected = count - 2;
        EXPECT_EQ(SelectedRows(lists), std::vector<long>{expected});
        EXPECT_EQ(lists->GetFocusedItem(), expected);
        // The selected list's entries are the ones shown beside it.
        const BookTestFrame::ListPtr shown = frame->GetCurrentList();
        ASSERT_NE(shown, nullptr) << "no list shown";
        EXPECT_EQ(wxString(shown->GetName(0)).ToStdString(),
                  lists->GetItemText(expected).ToStdString());
        EXPECT_EQ(frame->GetCurrentListControl()->GetItemCount(),
                  static_cast<int>(shown->GetEntries().size()));
        frame->SetModified(false);
    }
}

// At the first open, before the user has sized it, the names' column is
// wide enough for a name as long as the name field allows, in the list's
// font and at the screen's scale: measured as the list measures its texts
// when it paints them, the list's 8 pixels around a cell's text included.
TEST_F(BookLayoutTest, AtTheFirstOpenTheNameColumnHoldsTheLongestName)
{
    const std::vector<wxString> names = {wxS("Autumn Leaves Sky"), wxS("AUTUMN LEAVES SKY"),
                                         wxS("Moonlight Serenad")};
    for (const wxString& name : names)
        ASSERT_EQ(name.length(), Lumora::Ordivo::SingleResourceStorage::kMaxNameLength);
    ShowWithDemoOpen();
    Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
    // The column headed "Name", as the list shows it.
    int column = -1;
    for (int k = 0; k < book->GetColumnCount() && column < 0; ++k) {
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        if (book->GetColumn(k, head) && head.GetText() == wxS("Name")) column = k;
    }
    ASSERT_GE(column, 1);  // no row picture before its texts
    // The texts measured in a paint of the rows, as the list draws them.
    wxWindow* rows = book->GetRowsWindow();
    std::vector<int> extents;
    const auto measure = [&](wxPaintEvent& event) {
        event.Skip();
        if (!extents.empty()) return;
        wxPaintDC dc(rows);
        dc.SetFont(book->GetFont());
        for (const wxString& name : names) extents.push_back(dc.GetTextExtent(name).x);
    };
    rows->Bind(wxEVT_PAINT, measure);
    rows->Refresh();
    rows->Update();
    const bool painted = PumpUntil([&] { return !extents.empty(); }, kWindowManagerMs);
    rows->Unbind(wxEVT_PAINT, measure);
    ASSERT_TRUE(painted) << "the rows were not painted";
    for (size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k].ToStdString());
        EXPECT_GE(book->GetColumnWidth(column), extents[k] + 8)
            << "at scale " << book->GetContentScaleFactor();
    }
    frame->SetModified(false);
}

// The keyboard from the first moment, as a user meets it: the program is
// started as start-up starts it (the main window made and shown, with the
// demo's bank file as its start-up file) and the test sets no focus
// itself; it presses real keys and reads the focus from the toolkit and
// from the accessible objects. Where the runs have the accessibility bus on
// (TD_WINDOW_A11Y), a client asks the bus about every object of the
// program as a screen reader does; the suite fails on any warning of the
// toolkit meanwhile.
class KeyboardReachTest : public DemoSetWindowTest {
protected:
    KeyboardReachTest() : DemoSetWindowTest("keyboard-reach-") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoSetWindowTest::SetUp());
        std::wstring error;
        ASSERT_TRUE(demoset::WriteDemoSet((folder / "OTHER.SET").wstring(), error));
    }
    void TearDown() override
    {
        SetFolderChooserHandler(nullptr);
        DemoSetWindowTest::TearDown();
    }
};

std::string Describe(wxWindow* window)
{
    if (!window) return "no window";
    return wxString(window->GetClassInfo()->GetClassName()).ToStdString() + " " +
           std::to_string(window->GetId());
}

// Whether a dialog of the program is on the screen.
bool DialogShown()
{
    return std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* window) {
        return window->IsShown() && dynamic_cast<wxDialog*>(window);
    });
}

bool InBook(wxWindow* book, wxWindow* window)
{
    for (; window; window = window->GetParent())
        if (window == book) return true;
    return false;
}

// The book holds the keyboard, as the toolkit, the program and the
// accessible objects see it, and End, Home and Down select at once: the
// user's first key acts.
void ExpectBookHasTheKeys(frmTDEdit* frame)
{
    Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
    ASSERT_GT(book->GetItemCount(), 2);
    const bool focused =
        PumpUntil([&] { return frame->IsActive() && WidgetBelongsTo(FocusedWidget(frame), book); },
                  kWindowManagerMs);
    ASSERT_TRUE(focused) << (frame->IsActive() ? "the window is active"
                                               : "the window is not active")
                         << ", the toolkit's focus is "
                         << (FocusedWidget(frame) ? "elsewhere" : "nowhere")
                         << ", the program's on " << Describe(wxWindow::FindFocus());
    EXPECT_TRUE(InBook(book, wxWindow::FindFocus())) << Describe(wxWindow::FindFocus());
    EXPECT_TRUE(AccessibleReportsFocused(FocusedWidget(frame)));
    EXPECT_NE(book->GetFocusedItem(), -1) << "no current row";
    if (AccessibilityBusOn()) {
        // The bus names one focused object, inside the window.
        std::vector<SAccessibleObject> objects;
        ASSERT_TRUE(WalkAccessibleObjects(objects));
        std::vector<std::string> focusedObjects;
        for (const SAccessibleObject& object : objects)
            if (object.states.find("focused") != std::string::npos)
                focusedObjects.push_back(object.role + " at depth " + std::to_string(object.depth));
        EXPECT_EQ(focusedObjects.size(), 1u) << ::testing::PrintToString(focusedObjects);
    }
    const long last = book->GetItemCount() - 1;
    const struct {
        const char* name;
        int key;
        long selected;
    } keys[] = {{"End", WXK_END, last}, {"Home", WXK_HOME, 0}, {"Down", WXK_DOWN, 1}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        PressKey(key.key);
        EXPECT_EQ(SelectedRows(book), std::vector<long>{key.selected});
        EXPECT_EQ(book->GetFocusedItem(), key.selected);
        // A screen reader hears the row the key moved to: the focused
        // object is named by it.
        const wxString row =
            wxString::Format(wxS("Book, row %ld of %ld, selected: "), key.selected + 1, last + 1);
        wxString heard;
        EXPECT_TRUE(PumpUntil(
            [&] {
                heard = AccessibleName(FocusedWidget(frame));
                return heard.StartsWith(row);
            },
            kWindowManagerMs))
            << heard;
        for (int column = 0; column < book->GetColumnCount(); ++column)
            EXPECT_NE(heard.Find(book->GetItemText(key.selected, column)), wxNOT_FOUND)
                << "column " << column << ": " << heard;
    }
    // The rows sorted the other way round: the name follows the entry that
    // is now in the current row.
    const wxString beforeSort = AccessibleName(FocusedWidget(frame));
    book->SetSortIndicator(std::max(book->GetSortColumn(), 0), !book->IsSortAscending());
    EXPECT_NE(CurrentRowName(book), beforeSort);
    EXPECT_TRUE(
        PumpUntil([&] { return AccessibleName(FocusedWidget(frame)) == CurrentRowName(book); },
                  kWindowManagerMs))
        << AccessibleName(FocusedWidget(frame));
    // The same name reaches a client of the bus.
    if (AccessibilityBusOn()) EXPECT_TRUE(FocusedObjectOnTheBusNamed(CurrentRowName(book)));
}

// Once a SET is open the book holds the keyboard: at start-up, after
// File > Open (the focus was elsewhere before) and after a dialog closes.
TEST_F(KeyboardReachTest, OnceASetIsOpenTheBookHoldsTheKeyboard)
{
    frame = CreateMainFrame<frmTDEdit>();
    ASSERT_NE(frame, nullptr);
    frame->SetStartupFile(
        wxString((folder / "DEMO.SET" / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD").string()));
    MessageBoxScript none;
    frame->Show(true);
    ASSERT_TRUE(PumpUntil([&] { return !frame->GetSetPath().empty(); }, kWindowManagerMs))
        << "the start-up SET was not opened";
    {
        SCOPED_TRACE("at start-up");
        ExpectBookHasTheKeys(frame);
    }

    // Tab takes the focus out of the book; File > Open (Ctrl+O) reads
    // another SET.
    PressKey(WXK_TAB);
    ASSERT_FALSE(InBook(frame->GetDataList(), wxWindow::FindFocus()));
    const wxString other((folder / "OTHER.SET").string());
    SetFolderChooserHandler([&](const SFolderChooserRequest&, wxString& path) {
        path = other;
        return static_cast<int>(wxID_OK);
    });
    PressKey('o', wxMOD_CONTROL);
    ASSERT_TRUE(
        PumpUntil([&] { return frame->GetSetPath().Contains(wxS("OTHER.SET")); }, kWindowManagerMs))
        << "File > Open did not open the SET";
    {
        SCOPED_TRACE("after File > Open");
        ExpectBookHasTheKeys(frame);
    }

    // Dialogs opened and closed by keys alone: the filter (Ctrl+F) left with
    // Escape, the preferences (File > Preferences) confirmed with Alt+O
    // ("&OK"), which shows the book anew.
    const struct {
        const char* name;
        std::function<void()> open;
        int close;
        int closeModifiers;
    } dialogs[] = {
        {"the filter, left", [] { PressKey('f', wxMOD_CONTROL); }, WXK_ESCAPE, wxMOD_NONE},
        {"the preferences, confirmed",
         [] {
             PressKey('f', wxMOD_ALT);
             PressKey('p');
         },
         'o', wxMOD_ALT},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(std::string("after a dialog closed: ") + dialog.name);
        int shown = 0;
        ModalActions close({[&](wxDialog*) {
            ++shown;
            PressKey(dialog.close, dialog.closeModifiers);
        }});
        dialog.open();
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && close.Left() == 0; }, kWindowManagerMs));
        ASSERT_TRUE(PumpUntil([&] { return !DialogShown(); }, kWindowManagerMs))
            << "the dialog stays";
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
        ExpectBookHasTheKeys(frame);
    }
}

// With the accessibility bus on, a client that asks about every object of
// the program after File > Open brings no warning of the toolkit (the
// suite fails on each): the main window with its menus, lists and book.
TEST_F(KeyboardReachTest, AScreenReaderAsksAboutEveryObjectAfterOpen)
{
    if (!AccessibilityBusOn()) GTEST_SKIP() << "the accessibility bus is off in this run";
    frame = CreateMainFrame<frmTDEdit>();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ShowAndWait(frame));
    const wxString set((folder / "DEMO.SET").string());
    SetFolderChooserHandler([&](const SFolderChooserRequest&, wxString& path) {
        path = set;
        return static_cast<int>(wxID_OK);
    });
    MessageBoxScript none;
    // File > Open as the user chooses it: the menu opened by its mnemonic,
    // then the item by its own.
    ASSERT_TRUE(FocusedOnScreen(frame));
    PressKey('f', wxMOD_ALT);
    PressKey('o');
    ASSERT_TRUE(PumpUntil([&] { return !frame->GetSetPath().empty(); }, kWindowManagerMs))
        << "File > Open did not open the SET";
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    std::vector<SAccessibleObject> objects;
    ASSERT_TRUE(WalkAccessibleObjects(objects));
    // The window, its menus and its three lists are among them.
    const auto hasRole = [&](const std::string& role) {
        return std::any_of(objects.begin(), objects.end(),
                           [&](const SAccessibleObject& o) { return o.role == role; });
    };
    EXPECT_TRUE(hasRole("frame"));
    EXPECT_TRUE(hasRole("menu bar"));
    EXPECT_TRUE(hasRole("menu item"));
    // Asked twice, as a reader does on each change of the focus.
    ASSERT_TRUE(WalkAccessibleObjects(objects));
}

// A screen reader (or the accessibility bridge for it) may hold the
// accessible object of a control after the control is gone, as when a
// dialog closes while the reader is asking about it: the object then still
// answers with its states, "defunct" among them, where the toolkit's own
// answer for buttons, labels, text fields and windows is none (and the
// bridge prints critical warnings when it lists such an object). The
// program's start makes them answer; each kind of control the program
// uses is tried, held as a reader holds it, destroyed, then asked.
TEST(DefunctAccessibleTest, AControlThatIsGoneStillAnswersWithItsStates)
{
    using AccessibleOf = void* (*)(void*);
    using Ref = void* (*)(void*);
    using Unref = void (*)(void*);
    // clang-format off
    const auto accessibleOf = reinterpret_cast<AccessibleOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_accessible"));
    const auto ref = reinterpret_cast<Ref>(dlsym(RTLD_DEFAULT, "g_object_ref"));
    const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    // clang-format on
    ASSERT_TRUE(accessibleOf && ref && unref);
    KeepDefunctAccessiblesAnswering();

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("Defunct"));
    const struct {
        const char* kind;
        std::function<wxWindow*(wxWindow*)> make;
    } controls[] = {
        {"button", [](wxWindow* p) { return new wxButton(p, wxID_OK); }},
        {"label", [](wxWindow* p) { return new wxStaticText(p, wxID_ANY, wxS("Songs")); }},
        {"text field", [](wxWindow* p) { return new wxTextCtrl(p, wxID_ANY, wxS("x")); }},
        {"check box", [](wxWindow* p) { return new wxCheckBox(p, wxID_ANY, wxS("All")); }},
        {"radio button", [](wxWindow* p) { return new wxRadioButton(p, wxID_ANY, wxS("One")); }},
        {"toggle button", [](wxWindow* p) { return new wxToggleButton(p, wxID_ANY, wxS("On")); }},
        {"spin field", [](wxWindow* p) { return new wxSpinCtrl(p, wxID_ANY); }},
        {"window", [](wxWindow*) { return new wxDialog(nullptr, wxID_ANY, wxS("Question")); }},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.kind);
        wxWindow* window = control.make(frame);
        void* accessible = accessibleOf(window->GetHandle());
        ASSERT_NE(accessible, nullptr);
        ref(accessible);
        EXPECT_EQ(AccessibleHasState(accessible, "defunct"), std::optional<bool>(false))
            << "while the control lives";
        DestroyAndWait(window);
        EXPECT_EQ(AccessibleHasState(accessible, "defunct"), std::optional<bool>(true))
            << "once the control is gone";
        unref(accessible);
    }
    DestroyAndWait(frame);
}

}  // namespace
