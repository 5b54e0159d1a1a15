// The main window's menus and dialogs as a keyboard user and a screen
// reader meet them, started with the demo SET (CTest runs these with the
// accessibility bus on, at scale 1 and on a small screen of scale 2): the
// lists' context menus, opened with Shift+F10, sort the book and choose the
// columns of the book and of the selected list as the headers do; the
// Filter forgets what its Cancel cancelled; Preferences' OK is the default
// button on the bus.
#include "app/AccessibleRows.h"
#include "app/AppTestSupport.h"
#include "app/DemoSetWindowTest.h"
#include "app/TDEdit.h"
#include "app/TDFilter.h"
#include "app/TDPreferences.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

// Last: its macros (None, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

// The toolkit's and the X server's calls a test needs to see what a user
// and a screen reader meet in a menu and a table, found in the running
// program.
struct SToolkit {
    int (*mapped)(void*) = nullptr;
    void* (*accessibleOf)(void*) = nullptr;
    int (*columns)(void*) = nullptr;
    const char* (*columnDescription)(void*, int) = nullptr;
    void* (*selectedItem)(void*) = nullptr;
    void* (*grabbing)() = nullptr;
    void* (*toplevelOf)(void*) = nullptr;
    void* (*windowOf)(void*) = nullptr;
    unsigned long (*xidOf)(void*) = nullptr;
    Display* (*display)() = nullptr;
    Display* (*open)(const char*) = nullptr;
    int (*grabPointer)(Display*, Window, int, unsigned, int, int, Window, Cursor, Time) = nullptr;
    int (*ungrabPointer)(Display*, Time) = nullptr;
    int (*sync)(Display*, int) = nullptr;
    Window (*root)(Display*) = nullptr;

    bool Complete() const
    {
        return mapped && accessibleOf && columns && columnDescription && selectedItem && grabbing &&
               toplevelOf && windowOf && xidOf && display && open && grabPointer && ungrabPointer &&
               sync && root;
    }
};

const SToolkit& Toolkit()
{
    static const SToolkit toolkit = [] {
        SToolkit t;
        const auto find = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(RTLD_DEFAULT, name));
        };
        find(t.mapped, "gtk_widget_get_mapped");
        find(t.accessibleOf, "gtk_widget_get_accessible");
        find(t.columns, "atk_table_get_n_columns");
        find(t.columnDescription, "atk_table_get_column_description");
        find(t.selectedItem, "gtk_menu_shell_get_selected_item");
        find(t.grabbing, "gtk_grab_get_current");
        find(t.toplevelOf, "gtk_widget_get_toplevel");
        find(t.windowOf, "gtk_widget_get_window");
        find(t.xidOf, "gdk_x11_window_get_xid");
        find(t.display, "gdk_x11_get_default_xdisplay");
        find(t.open, "XOpenDisplay");
        find(t.grabPointer, "XGrabPointer");
        find(t.ungrabPointer, "XUngrabPointer");
        find(t.sync, "XSync");
        find(t.root, "XDefaultRootWindow");
        return t;
    }();
    return toolkit;
}

bool Mapped(wxMenu* menu) { return menu && menu->m_menu && Toolkit().mapped(menu->m_menu); }

// The X window of the top-level window holding a toolkit widget.
Window TopXid(void* widget)
{
    void* top = widget ? Toolkit().toplevelOf(widget) : nullptr;
    void* window = top ? Toolkit().windowOf(top) : nullptr;
    return window ? Toolkit().xidOf(window) : 0;
}

bool MenuOnScreen(wxMenu* menu) { return Mapped(menu) && ServerShowsXid(TopXid(menu->m_menu)); }

// Whether no client holds the pointer: a menu grabs it, and lets it go
// only as it closes; one that opens meanwhile is refused its own grab and
// is not shown. Asked as another client of the server would find it.
bool PointerFree()
{
    const SToolkit& t = Toolkit();
    static Display* const probe = t.open(nullptr);
    if (!probe) return false;
    const bool isFree = t.grabPointer(probe, t.root(probe), 0, 0, GrabModeAsync, GrabModeAsync,
                                      None, None, CurrentTime) == GrabSuccess;
    if (isFree) t.ungrabPointer(probe, CurrentTime);
    t.sync(probe, 0);
    return isFree;
}

void* AccessibleOf(wxWindow* window)
{
    void* widget =
        window ? (window->m_wxwindow ? window->m_wxwindow : window->GetHandle()) : nullptr;
    return widget ? Toolkit().accessibleOf(widget) : nullptr;
}

// The column titles a screen reader's table commands read of the list.
std::vector<wxString> ColumnsOnTheBus(wxListView* list)
{
    std::vector<wxString> titles;
    void* table = AccessibleOf(ListRowsWindow(list));
    for (int column = 0; table && column < Toolkit().columns(table); ++column) {
        const char* title = Toolkit().columnDescription(table, column);
        titles.push_back(title ? wxString::FromUTF8(title) : wxString());
    }
    return titles;
}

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

bool Contains(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

wxMenuItem* ItemLabelled(wxMenu* menu, const wxString& label)
{
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == label) return item;
    return nullptr;
}

// Runs the toolkit's loop until the condition holds; false when it did not
// within timeoutMs. For the keys inside an open menu: the menu runs its
// own loop inside the handler of the key that opened it, itself inside a
// yield of the key's simulation, where the harness's pumps (a yield only
// if none runs) do nothing, and a key pressed there would wait for the
// next one to be taken in.
bool PumpInMenu(const std::function<bool()>& condition, int timeoutMs = kWindowManagerMs)
{
    wxStopWatch watch;
    for (;;) {
        Toolkit().sync(Toolkit().display(), 0);
        wxTheApp->Yield();
        if (condition()) return true;
        if (watch.Time() > timeoutMs) return false;
        wxMilliSleep(5);
    }
}

// Presses a key in the open menu and waits until what it does is done.
bool PressInMenu(int key, const std::function<bool()>& done)
{
    wxUIActionSimulator().Char(key);
    return PumpInMenu(done);
}

// Presses Down in the open menu until the item is the one selected; false
// when a round of the menu never came to it.
bool DownTo(wxMenu* menu, wxMenuItem* item)
{
    const auto selected = [menu] { return Toolkit().selectedItem(menu->m_menu); };
    for (size_t press = 0; press <= menu->GetMenuItemCount() + 1; ++press) {
        void* before = selected();
        if (before == item->GetMenuItem()) return true;
        if (!PressInMenu(WXK_DOWN, [&] { return selected() != before; })) return false;
    }
    return false;
}

// In the context menu the keys opened, as a keyboard user goes: Down to the
// item labelled submenu, Right opens its submenu, Down to the item
// labelled item, Return. ticked receives whether the item was ticked as
// the menu showed it. Empty once the item was chosen, else what failed.
std::string ChooseInOpenMenu(wxMenu* menu, const wxString& submenu, const wxString& item,
                             bool& ticked)
{
    const std::string path = submenu.utf8_string() + " > " + item.utf8_string();
    if (!PumpInMenu([&] { return MenuOnScreen(menu); })) return "the menu never came on the screen";
    wxMenuItem* parent = ItemLabelled(menu, submenu);
    if (!parent || !parent->GetSubMenu() || !parent->IsEnabled()) return "no item " + path;
    if (!DownTo(menu, parent)) return "Down never came to " + submenu.utf8_string();
    wxMenu* sub = parent->GetSubMenu();
    if (!PressInMenu(WXK_RIGHT, [&] { return MenuOnScreen(sub); }))
        return "Right did not open " + submenu.utf8_string();
    wxMenuItem* chosen = ItemLabelled(sub, item);
    if (!chosen || !chosen->IsEnabled()) return "no item " + path;
    if (!DownTo(sub, chosen)) return "Down never came to " + path;
    ticked = chosen->IsCheckable() && chosen->IsChecked();
    if (!PressInMenu(WXK_RETURN, [&] { return !Mapped(menu); })) return "Return left the menu open";
    return "";
}

// What a choice in a context menu came to.
struct SChosen {
    std::string failure;  // empty once the item was chosen
    bool ticked = false;  // whether the item was ticked as the menu showed it
    int presses = 0;      // the presses of Shift+F10 it took
};

// Opens the context menu of the list, which holds the keyboard in the
// top-level window top, with Shift+F10 and chooses the item labelled item
// in its submenu labelled submenu by keys (ChooseInOpenMenu). The key is
// pressed once the window is on the screen, active, has the X server's
// keyboard focus, and no client holds the pointer: a menu shown while one
// does (a menu closed a moment before) is refused its grab and does not
// open. A refusal all the same (another program's grab comes at any time)
// is met as a user meets it: once the window is ready again, the key is
// pressed again, three times at most.
SChosen ChooseInContextMenu(wxTopLevelWindow* top, wxWindow* list, wxMenu* menu,
                            const wxString& submenu, const wxString& item)
{
    SChosen chosen;
    bool opened = false;
    bool done = false;
    wxTimer inMenu;
    // The menu's own event loop runs the timer: the key's handler returns
    // only once the menu is closed.
    inMenu.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Mapped is not yet open: the menu's map handler asks the clipboard
        // about Paste, and the timer may run inside that wait, before the
        // menu is on the screen and takes the keys. Keys pressed there went
        // to a menu half shown (the toolkit then reported it not visible
        // and dropped it). The menu is open once it holds the toolkit's
        // grab, the last step of its showing.
        if (opened || !Mapped(menu) || Toolkit().grabbing() != menu->m_menu) return;
        opened = true;
        inMenu.Stop();
        chosen.failure = ChooseInOpenMenu(menu, submenu, item, chosen.ticked);
        for (int press = 0; press < 3 && Mapped(menu); ++press)
            (void)PressInMenu(WXK_ESCAPE, [&] { return !Mapped(menu); });
        done = true;
    });
    inMenu.Start(20);
    const Window topXid = TopXid(top->GetHandle());
    std::string notReady;
    const auto ready = [&] {
        notReady = Mapped(menu)                                 ? "the menu is still open"
                   : !ServerShowsXid(topXid)                    ? "the window is not shown"
                   : !ServerFocusIn(topXid)                     ? "the server's focus is elsewhere"
                   : !top->IsActive()                           ? "the window is not active"
                   : !WidgetBelongsTo(FocusedWidget(top), list) ? "the list has not the keyboard"
                   : !PointerFree()                             ? "the pointer is grabbed"
                                                                : "";
        return notReady.empty();
    };
    // The pointer out of the menu's way: an item it rests on is selected.
    wxUIActionSimulator().MouseMove(wxPoint(wxGetDisplaySize().x - 2, wxGetDisplaySize().y - 2));
    while (!opened && chosen.presses < 3) {
        if (!PumpUntil([&] { return opened || ready(); }, kWindowManagerMs)) {
            chosen.failure = "never ready for the key: " + notReady;
            break;
        }
        if (opened) break;
        ++chosen.presses;
        PressKey(WXK_F10, wxMOD_SHIFT);
        (void)PumpUntil([&] { return opened; }, 2000);
    }
    if (opened && !PumpUntil([&] { return done; }, 3 * kWindowManagerMs))
        chosen.failure = "the menu's keys never ended";
    inMenu.Stop();
    if (!opened && chosen.failure.empty()) chosen.failure = "Shift+F10 opened no menu";
    // The menu off the screen and its grab let go before anything else.
    (void)PumpUntil([&] { return !ServerShowsXid(TopXid(menu->m_menu)) && PointerFree(); },
                    kWindowManagerMs);
    PumpUntilSettled();
    return chosen;
}

// Presses Tab until the window of that identifier, or one inside it, has
// the keyboard; false when it never did.
bool TabTo(wxWindow* top, int id)
{
    for (int press = 0; press < 40; ++press) {
        for (wxWindow* focus = wxWindow::FindFocus(); focus && focus != top;
             focus = focus->GetParent())
            if (focus->GetId() == id) return true;
        PressKey(WXK_TAB);
    }
    return false;
}

class KeyboardReachMenusTest : public DemoSetWindowTest {
protected:
    KeyboardReachMenusTest() : DemoSetWindowTest("keyboard-menus-") {}

    void SetUp() override
    {
        DemoSetWindowTest::SetUp();
        ASSERT_TRUE(Toolkit().Complete()) << "the toolkit's calls are missing";
    }
    void StartWithDemo()
    {
        MessageBoxScript none;
        ASSERT_NO_FATAL_FAILURE(DemoSetWindowTest::StartWithDemo());
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }
    // The numbers the book shows under its "Tempo" column, row by row.
    std::vector<long> Tempos()
    {
        Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
        const std::vector<wxString> titles = ColumnTitles(book);
        const auto tempo = std::find(titles.begin(), titles.end(), wxS("Tempo"));
        std::vector<long> tempos;
        if (tempo == titles.end()) {
            ADD_FAILURE() << "the book shows no Tempo";
            return tempos;
        }
        for (long row = 0; row < book->GetItemCount(); ++row) {
            long value = 0;
            EXPECT_TRUE(book->GetItemText(row, int(tempo - titles.begin())).ToLong(&value)) << row;
            tempos.push_back(value);
        }
        return tempos;
    }
};

// The book's context menu, opened with Shift+F10, sorts it by a column
// shown: "Sort by" > "Tempo" orders the rows by tempo, and again the other
// way round, as a second click on the header does; the column sorted by is
// the one ticked.
TEST_F(KeyboardReachMenusTest, TheBookIsSortedFromItsContextMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
    wxMenu* menu = frame->GetContextMenu(EContextMenu::DataList);
    const std::vector<long> before = Tempos();
    ASSERT_GT(before.size(), 3u);
    ASSERT_FALSE(std::is_sorted(before.begin(), before.end())) << "already in tempo order";
    const struct {
        const char* name;
        bool ascending;
        bool ticked;  // Tempo ticked as the menu opens
    } steps[] = {{"once", true, false}, {"again", false, true}, {"a third time", true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(BookHasTheKeys());
        const SChosen chosen = ChooseInContextMenu(frame, book, menu, wxS("Sort by"), wxS("Tempo"));
        ASSERT_EQ(chosen.failure, "");
        EXPECT_EQ(chosen.ticked, step.ticked);
        std::vector<long> tempos = Tempos();
        if (!step.ascending) std::reverse(tempos.begin(), tempos.end());
        EXPECT_TRUE(std::is_sorted(tempos.begin(), tempos.end()))
            << ::testing::PrintToString(tempos);
        EXPECT_EQ(ColumnTitles(book)[static_cast<size_t>(book->GetSortColumn())], "Tempo");
        EXPECT_EQ(book->IsSortAscending(), step.ascending);
    }
    frame->SetModified(false);
}

// "Columns" in the context menus of the book and of the selected list
// (reached by Tab, a list chosen in Set Lists) takes a column out, as the
// header's menu does: "Columns" > "Genre" takes Genre out of the table a
// screen reader reads, and again puts it back; a client of the bus finds
// the tables as they were left.
TEST_F(KeyboardReachMenusTest, ColumnsAreChosenFromTheContextMenus)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    wxListView* book = frame->GetDataList();
    wxListView* lists = frame->GetListsList();
    wxListView* current = frame->GetCurrentListControl();
    const struct {
        const char* name;
        wxListView* list;
        EContextMenu menu;
        bool shown;  // Genre shown after the choice
    } steps[] = {
        {"book: taken out", book, EContextMenu::DataList, false},
        {"book: put back", book, EContextMenu::DataList, true},
        {"book: taken out again", book, EContextMenu::DataList, false},
        {"selected list: taken out", current, EContextMenu::CurrentList, false},
        {"selected list: put back", current, EContextMenu::CurrentList, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.list == current && current->GetItemCount() == 0) {
            ASSERT_TRUE(TabTo(frame, lists->GetId())) << "Tab never came to Set Lists";
            PressKey(WXK_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return current->GetItemCount() > 0; }, kWindowManagerMs));
            ASSERT_TRUE(TabTo(frame, current->GetId())) << "Tab never came to the selected list";
        }
        ASSERT_EQ(Contains(ColumnTitles(step.list), wxS("Genre")), !step.shown);
        ASSERT_TRUE(PumpUntil([&] { return WidgetBelongsTo(FocusedWidget(frame), step.list); },
                              kWindowManagerMs))
            << "the list does not hold the keyboard";
        const SChosen chosen = ChooseInContextMenu(
            frame, step.list, frame->GetContextMenu(step.menu), wxS("Columns"), wxS("Genre"));
        ASSERT_EQ(chosen.failure, "");
        EXPECT_EQ(chosen.ticked, !step.shown);
        EXPECT_EQ(Contains(ColumnTitles(step.list), wxS("Genre")), step.shown);
        EXPECT_EQ(ColumnsOnTheBus(step.list), ColumnTitles(step.list));
    }
    if (AccessibilityBusOn()) {
        // A client of the bus finds each table, its first row's cells those
        // of the columns shown: the book's without Genre, the selected
        // list's with it.
        std::vector<SAccessibleObject> objects;
        ASSERT_TRUE(WalkAccessibleObjects(objects));
        for (wxListView* list : {book, current}) {
            const std::string name = CurrentRowName(list).utf8_string();
            SCOPED_TRACE(name);
            const auto table = std::find_if(objects.begin(), objects.end(), [&](const auto& o) {
                return o.role == "table" && o.name == name;
            });
            ASSERT_NE(table, objects.end()) << "the bus shows no table named so";
            std::vector<wxString> cells;
            for (auto child = table + 1; child != objects.end() && child->depth > table->depth &&
                                         int(cells.size()) < list->GetColumnCount();
                 ++child)
                if (child->depth == table->depth + 1 && child->role == "table cell")
                    cells.push_back(wxString::FromUTF8(child->name));
            std::vector<wxString> texts;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                texts.push_back(list->GetItemText(0, column));
            EXPECT_EQ(cells, texts);
        }
    }
    frame->SetModified(false);
}

// Cancel and Escape in the Filter forget what they cancelled: the next
// Filter shows what was last applied, also after another SET was opened.
// A Tempo from 150 ticked and cancelled leaves Tempo unticked, so that a
// Name filter "Walk" finds "Morning Walk" (tempo 112).
TEST_F(KeyboardReachMenusTest, TheFilterForgetsWhatItsCancelCancelled)
{
    const struct {
        const char* name;
        std::function<void(frmTDEdit*)> between;
    } rows[] = {
        {"at once", [](frmTDEdit*) {}},
        {"after another SET was opened",
         [this](frmTDEdit* main) {
             MessageBoxScript none;
             main->OpenSET(wxString((folder / "DEMO.SET").wstring()));
             ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
             ASSERT_TRUE(BookHasTheKeys());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(StartWithDemo());
        // Tempo ticked, from typed as 150, and Escape.
        int shown = 0;
        {
            ModalActions cancel({[&](wxDialog* dialog) {
                ++shown;
                ASSERT_TRUE(FocusedOnScreen(dialog));
                ASSERT_TRUE(TabTo(dialog, frmTDFilter::ID_TEMPO_CHECK));
                PressKey(WXK_SPACE);
                ASSERT_TRUE(TabTo(dialog, frmTDFilter::ID_TEMPO_FROM));
                PressKey(WXK_END);
                for (int back = 0; back < 3; ++back) PressKey(WXK_BACK);
                for (char digit : {'1', '5', '0'}) PressKey(digit);
                auto* from =
                    wxDynamicCast(dialog->FindWindow(frmTDFilter::ID_TEMPO_FROM), wxTextCtrl);
                ASSERT_NE(from, nullptr);
                EXPECT_EQ(from->GetValue(), "150");
                PressKey(WXK_ESCAPE);
            }});
            PressKey('f', wxMOD_CONTROL);
            ASSERT_TRUE(PumpUntil([&] { return shown == 1 && cancel.Left() == 0; }, 60000));
            ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
        }
        row.between(frame);
        // The next Filter: Tempo as last applied (never: unticked, the
        // target's range); Name "Walk" and Return.
        wxString tempoShown;
        bool tempoTicked = true;
        {
            ModalActions apply({[&](wxDialog* dialog) {
                ++shown;
                ASSERT_TRUE(FocusedOnScreen(dialog));
                auto* tempo =
                    wxDynamicCast(dialog->FindWindow(frmTDFilter::ID_TEMPO_CHECK), wxCheckBox);
                auto* from =
                    wxDynamicCast(dialog->FindWindow(frmTDFilter::ID_TEMPO_FROM), wxTextCtrl);
                ASSERT_TRUE(tempo && from);
                tempoTicked = tempo->GetValue();
                tempoShown = from->GetValue();
                ASSERT_TRUE(TabTo(dialog, frmTDFilter::ID_NAME_CHECK));
                PressKey(WXK_SPACE);
                for (char letter : {'W', 'a', 'l', 'k'}) PressKey(letter);
                PressKey(WXK_RETURN);
            }});
            PressKey('f', wxMOD_CONTROL);
            ASSERT_TRUE(PumpUntil([&] { return shown == 2 && apply.Left() == 0; }, 60000));
            ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
        }
        EXPECT_FALSE(tempoTicked);
        EXPECT_EQ(tempoShown, "30");
        Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
        ASSERT_EQ(book->GetItemCount(), 1) << CurrentRowName(book);
        EXPECT_TRUE(CurrentRowName(book).Contains(wxS("Morning Walk"))) << CurrentRowName(book);
        frame->SetModified(false);
    }
}

// Preferences' OK, the button Return presses from its check boxes, is the
// default button on the accessibility bus wherever the focus is, as the
// entry dialog's OK is; Return on another focused button still presses
// that button.
TEST_F(KeyboardReachMenusTest, PreferencesOkIsTheDefaultButton)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    int shown = 0;
    std::vector<std::string> notDefault;  // the focused controls where OK was not
    std::vector<std::string> alsoDefault;
    ModalActions act({[&](wxDialog* dialog) {
        ++shown;
        ASSERT_TRUE(FocusedOnScreen(dialog));
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
        ASSERT_TRUE(ok && cancel);
        for (int press = 0; press < 16; ++press) {
            wxWindow* focus = wxWindow::FindFocus();
            const std::string where = focus ? focus->GetLabel().utf8_string() : "nothing";
            if (AccessibleHasState(AccessibleOf(ok), "default") != std::optional<bool>(true))
                notDefault.push_back(where);
            if (AccessibleHasState(AccessibleOf(cancel), "default") != std::optional<bool>(false))
                alsoDefault.push_back(where);
            PressKey(WXK_TAB);
        }
        if (AccessibilityBusOn()) {
            std::vector<SAccessibleObject> objects;
            EXPECT_TRUE(WalkAccessibleObjects(objects));
            std::vector<std::string> defaults;
            for (const SAccessibleObject& object : objects)
                if (object.states.find("default") != std::string::npos)
                    defaults.push_back(object.role + " \"" + object.name + "\"");
            EXPECT_EQ(defaults, std::vector<std::string>{"push button \"OK\""});
        }
        // Return on a focused button presses that button, the dialog open.
        int pressed = 0;
        const auto count = [&](wxCommandEvent& event) {
            if (event.GetId() == ID_PREF_CHANGE_TARGET)
                ++pressed;
            else
                event.Skip();
        };
        dialog->Bind(wxEVT_BUTTON, count);
        ASSERT_TRUE(TabTo(dialog, ID_PREF_CHANGE_TARGET));
        PressKey(WXK_RETURN);
        EXPECT_EQ(pressed, 1);
        EXPECT_TRUE(dialog->IsModal());
        dialog->Unbind(wxEVT_BUTTON, count);
        PressKey(WXK_ESCAPE);
    }});
    // "p" once the File menu is open: the menu's map handler asks the
    // clipboard about Paste and lets the loop run meanwhile, and a key
    // taken in there comes before the menu takes keys.
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    PressKey('f', wxMOD_ALT);
    ASSERT_TRUE(
        PumpUntil([&] { return MenuOnScreen(file) && Toolkit().grabbing() == file->m_menu; },
                  kWindowManagerMs))
        << "Alt+F opened no File menu";
    PressKey('p');
    ASSERT_TRUE(PumpUntil([&] { return shown == 1 && act.Left() == 0; }, 60000))
        << "Preferences shown " << shown << " times";
    EXPECT_EQ(notDefault, std::vector<std::string>());
    EXPECT_EQ(alsoDefault, std::vector<std::string>());
    frame->SetModified(false);
}

}  // namespace
