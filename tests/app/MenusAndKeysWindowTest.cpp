// The main window as a user drives it, under Xvfb: each context menu opened
// for real over its list and its commands chosen in it while the focus is
// elsewhere (as GTK leaves it while its menu is open), the Edit menu's
// shortcuts pressed as real keys in each of the three lists, the export
// item's shortcut hint, and the first layout: columns sized to their
// content once the book has rows, and a book pane that grows with the
// window.
#include "app/BookTestFrame.h"
#include "app/ListsItemData.h"
#include "app/MainMenus.h"
#include "app/NameConflict.h"
#include "app/ResDataObject.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "dialogs/TDSong.h"
#include "songdb/ProductBank.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

using namespace Lumora::Ordivo;
namespace fs = std::filesystem;
using SongPtr = std::shared_ptr<SingleTDSongStorage>;
using ListPtr = std::shared_ptr<SingleTDListStorage>;

namespace {

// Chooses an item of a GTK menu as a click does: the menu closes first,
// then the item is activated (GTK's own order). False without the GTK
// functions or the item.
bool ActivateMenuItem(wxMenu* menu, int id)
{
    using Parent = void* (*)(void*);
    using Activate = void (*)(void*, void*, int);
    // clang-format off
    const auto parent = reinterpret_cast<Parent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_parent"));
    const auto activate = reinterpret_cast<Activate>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_activate_item"));
    // clang-format on
    wxMenuItem* item = menu ? menu->FindItem(id) : nullptr;
    if (!parent || !activate || !item || !item->GetMenuItem()) return false;
    activate(parent(item->GetMenuItem()), item->GetMenuItem(), 1);
    return true;
}

class MenuFrame : public BookTestFrame {
public:
    // Runs while the context menu is open (GTK's loop): moves the focus,
    // may change the selection, then chooses the item.
    std::function<void(wxMenu*)> whileOpen;
    std::deque<wxString> renames;  // answers of the name conflict dialog
    bool popupShown = false;
    int popups = 0;
    wxPoint poppedAt;  // where the last context menu opened, in the client

    wxSplitterWindow* MainSplitter() const { return mainSplitter; }
    wxPanel* BookPanel() const { return bookPanel; }
    bool FitPending() const { return fitDataColumns; }
    void SetSetPath(const wxString& path) { setPath = path; }

protected:
    void PopupContextMenu(wxMenu* menu, const wxPoint& framePoint) override
    {
        ++popups;
        poppedAt = framePoint;
        popupShown = false;
        wxTimer choose;
        choose.Bind(wxEVT_TIMER, [this, menu](wxTimerEvent&) {
            popupShown = menu->m_popupShown;
            if (whileOpen) whileOpen(menu);
        });
        choose.StartOnce(100);
        frmTDEdit::PopupContextMenu(menu, framePoint);
        choose.Stop();
    }
    int RunModalDialog(wxDialog& dialog) override
    {
        auto* conflict = dynamic_cast<frmNameConflict*>(&dialog);
        if (!conflict || renames.empty()) {
            ADD_FAILURE() << "unexpected dialog";
            return wxID_CANCEL;
        }
        conflict->renameChoice->SetValue(true);
        conflict->newName->ChangeValue(renames.front());
        renames.pop_front();
        return wxID_OK;
    }
};

std::vector<std::wstring> Names(const ListPtr& list)
{
    std::vector<std::wstring> names;
    for (const SongPtr& entry : list->GetEntries())
        names.push_back(entry ? entry->GetName(0) : L"<null>");
    return names;
}

void SelectOnly(wxListCtrl* list, const std::vector<int>& rows)
{
    for (long item = 0; item < list->GetItemCount(); ++item)
        list->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    for (int row : rows) list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// The row of the book showing the entry (its name is in the third column).
int BookRow(MenuFrame* frame, const wchar_t* name)
{
    wxListCtrl* data = frame->GetDataList();
    for (long row = 0; row < data->GetItemCount(); ++row)
        if (data->GetItemText(row, 2) == wxString(name)) return int(row);
    ADD_FAILURE() << "no book row for " << wxString(name).ToStdString();
    return -1;
}

// The names the clipboard's resource data holds.
std::vector<std::wstring> ClipboardNames()
{
    std::vector<std::wstring> names;
    if (!wxTheClipboard->Open()) return names;
    ResDataObject data;
    if (wxTheClipboard->GetData(data))
        for (size_t index = 0; index < data.GetResourceCount(); ++index)
            if (auto entry =
                    std::dynamic_pointer_cast<SingleTDSongStorage>(data.GetResource(index)))
                names.push_back(entry->GetName(0));
    wxTheClipboard->Close();
    return names;
}

class MenusAndKeysTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        frame = CreateMainFrame<MenuFrame>();
        ASSERT_NE(frame, nullptr);
        frame->SetSize(900, 700);
        frame->Show(true);
        // Placed by the window manager before a test turns points of the
        // lists into screen points: a window moved meanwhile would put them
        // elsewhere.
        ASSERT_TRUE(ShownOnScreen(frame));
    }
    void TearDown() override
    {
        set.reset();
        if (frame) {
            frame->SetModified(false);
            wxWeakRef<wxWindow> alive(frame);
            frame->Close(true);
            PumpUntil([&] { return !alive; });
        }
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        FixtureProductsTest::TearDown();
    }
    // Book A, B, C; list "Set" with A and B, shown; list "Other" empty.
    void Fill()
    {
        frame->Entry(L"A");
        frame->Entry(L"B");
        frame->Entry(L"C");
        set = frame->AddList(L"Set", {frame->BookEntry(L"A"), frame->BookEntry(L"B")});
        frame->AddList(L"Other");
        frame->RefreshViews();
        frame->GetListsList()->Select(0, true);
        PumpUntil([&] { return frame->GetCurrentList() == set; }, 2000);
        frame->SetCurrentList(set);
        frame->UpdateCounters();
    }
    // Opens the list's context menu for real over the row (-1: keeps the
    // selection) and chooses the item while the focus is on another window.
    void Choose(wxListCtrl* list, int row, int id, wxWindow* focusWhileOpen,
                const std::function<void()>& alsoWhileOpen = {})
    {
        wxPoint at = wxDefaultPosition;
        if (row >= 0) {
            wxRect rect;
            ASSERT_TRUE(list->GetItemRect(row, rect));
            at = list->ClientToScreen(wxPoint(rect.x + 4, rect.y + rect.height / 2));
        }
        bool chosen = false;
        frame->whileOpen = [&](wxMenu* menu) {
            SetFocusHandler([focusWhileOpen] { return focusWhileOpen; });
            if (alsoWhileOpen) alsoWhileOpen();
            chosen = ActivateMenuItem(menu, id);
        };
        const EContextMenu which = list == frame->GetDataList()    ? EContextMenu::DataList
                                   : list == frame->GetListsList() ? EContextMenu::ListsList
                                                                   : EContextMenu::CurrentList;
        frame->ShowPopupMenu(list, at, frame->GetContextMenu(which));
        frame->whileOpen = nullptr;
        EXPECT_TRUE(chosen) << id;
        EXPECT_TRUE(frame->popupShown) << "the context menu was not shown";
        PumpUntilSettled();
    }

    // Puts the focus on the list and presses the key there as a user does.
    void Press(wxListCtrl* list, int key, int modifiers)
    {
        // A real key goes to the window that has the keyboard.
        ASSERT_TRUE(FocusedOnScreen(list));
        ASSERT_TRUE(PumpUntil([&] { return frame->GetFocusedList() == list; }, kWindowManagerMs));
        input.Char(key, modifiers);
    }
    // Keys go where the pointer is when no window manager runs.
    void PointAtFrame()
    {
        frame->Raise();
        input.MouseMove(frame->GetScreenRect().GetPosition() + wxPoint(20, 60));
    }

    MenuFrame* frame = nullptr;
    ListPtr set;
    wxUIActionSimulator input;
};

// ---------------------------------------------------------------------------
// Context menus

TEST_F(MenusAndKeysTest, ContextMenuCommandsActOnTheListTheMenuWasOpenedOn)
{
    MessageBoxScript boxes;
    Fill();
    wxListCtrl* data = frame->GetDataList();
    wxListCtrl* current = frame->GetCurrentListControl();
    wxListCtrl* lists = frame->GetListsList();
    auto* dialog = dynamic_cast<frmTDSong*>(frame->GetSongDialog());
    ASSERT_NE(dialog, nullptr);

    // Edit in the book, the focus on the current list: the book's entry is
    // edited through the entry dialog.
    SelectOnly(current, {1});
    {
        wxString shownName;
        ModalAction edit(dialog, [&] {
            shownName = wxDynamicCast(dialog->FindWindow(ID_NAME_TEXT), wxTextCtrl)->GetValue();
            wxDynamicCast(dialog->FindWindow(ID_ARTIST_COMBO), wxComboBox)
                ->ChangeValue(wxS("Book Artist"));
            dialog->EndModal(wxID_OK);
        });
        Choose(data, BookRow(frame, L"C"), ID_DATA_EDIT, current);
        EXPECT_EQ(edit.Runs(), 1);
        EXPECT_EQ(shownName, "C");
    }
    EXPECT_EQ(frame->BookEntry(L"C")->GetArtist(), L"Book Artist");
    EXPECT_EQ(frame->BookEntry(L"B")->GetArtist(), L"");

    // Edit in the current list, the focus on the book.
    SelectOnly(data, {BookRow(frame, L"C")});
    {
        ModalAction edit(dialog, [&] {
            wxDynamicCast(dialog->FindWindow(ID_ARTIST_COMBO), wxComboBox)
                ->ChangeValue(wxS("List Artist"));
            dialog->EndModal(wxID_OK);
        });
        Choose(current, 0, ID_CURRENT_EDIT, data);
        EXPECT_EQ(edit.Runs(), 1);
    }
    EXPECT_EQ(frame->BookEntry(L"A")->GetArtist(), L"List Artist");
    EXPECT_EQ(frame->BookEntry(L"C")->GetArtist(), L"Book Artist");

    // Copy in the current list, the focus on the book where C is selected:
    // the list's entry is copied.
    SelectOnly(data, {BookRow(frame, L"C")});
    Choose(current, 1, ID_CURRENT_COPY, data);
    ASSERT_TRUE(PumpUntil([] { return !ClipboardNames().empty(); }, 3000));
    EXPECT_EQ(ClipboardNames(), (std::vector<std::wstring>{L"B"}));

    // Paste in the current list, the focus on the book: B goes into the list
    // before the row the menu was opened on.
    Choose(current, 0, ID_CURRENT_PASTE, data);
    EXPECT_EQ(Names(set), (std::vector<std::wstring>{L"B", L"A", L"B"}));

    // Paste in the book, the focus on the lists list: a copy of B, renamed.
    frame->renames = {wxS("B2")};
    Choose(data, BookRow(frame, L"A"), ID_DATA_PASTE, lists);
    EXPECT_TRUE(frame->renames.empty());
    EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"A", L"B", L"C", L"B2"}));

    // Copy in the book, the focus on the current list.
    Choose(data, BookRow(frame, L"C"), ID_DATA_COPY, current);
    ASSERT_TRUE(
        PumpUntil([] { return ClipboardNames() == std::vector<std::wstring>{L"C"}; }, 3000));

    // Cut in the current list, the focus on the book: the list loses its
    // first row, the book keeps everything.
    Choose(current, 0, ID_CURRENT_CUT, data);
    EXPECT_EQ(Names(set), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(frame->BookNames().size(), 4u);
    ASSERT_TRUE(
        PumpUntil([] { return ClipboardNames() == std::vector<std::wstring>{L"B"}; }, 3000));

    // Cut in the book, the focus on the current list: asked, then gone
    // from the book, and the list keeps its rows.
    boxes.Queue(wxYES);
    Choose(data, BookRow(frame, L"B2"), ID_DATA_CUT, current);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked().back().message, "Do you really want to delete 1 Song?");
    EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(Names(set), (std::vector<std::wstring>{L"A", L"B"}));

    // Delete in the current list, the focus on the book.
    Choose(current, 1, ID_CURRENT_DELETE, data);
    EXPECT_EQ(Names(set), (std::vector<std::wstring>{L"A"}));
    EXPECT_EQ(frame->BookNames().size(), 3u);

    // Delete in the book, the focus on the lists list; the selection
    // changed while the menu was open does not change what is deleted.
    boxes.Queue(wxYES);
    Choose(data, BookRow(frame, L"C"), ID_DATA_DELETE, lists, [&] { SelectOnly(data, {}); });
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"A", L"B"}));

    // The lists list: Edit starts renaming the row the menu was opened on,
    // Delete asks about that list, with the focus on the book.
    Choose(lists, 1, ID_LISTS_EDIT, data);
    ASSERT_TRUE(PumpUntil([&] { return lists->GetEditControl() != nullptr; }));
    EXPECT_EQ(lists->GetEditControl()->GetValue(), "Other");
    lists->EndEditLabel(true);
    PumpUntilSettled();
    boxes.Queue(wxYES);
    Choose(lists, 1, ID_LISTS_DELETE, data);
    ASSERT_EQ(boxes.Asked().size(), 3u);
    EXPECT_EQ(boxes.Asked().back().message, "Do you really want to delete the List 'Other'?");
    EXPECT_EQ(frame->ListsTexts(), (std::vector<wxString>{wxS("Set")}));
    EXPECT_EQ(boxes.Left(), 0u);
}

// ---------------------------------------------------------------------------
// Shortcuts pressed as keys

TEST_F(MenusAndKeysTest, MenuShortcutsReachTheCommandsFromEachList)
{
    MessageBoxScript boxes;
    Fill();
    SetFocusHandler([] { return wxWindow::FindFocus(); });
    wxListCtrl* data = frame->GetDataList();
    wxListCtrl* current = frame->GetCurrentListControl();
    wxListCtrl* lists = frame->GetListsList();
    PointAtFrame();
    auto press = [&](wxListCtrl* list, int key, int modifiers) { Press(list, key, modifiers); };

    // The lists list: Ctrl+Down and Ctrl+Up move the selected list, Del
    // asks to delete it, Ctrl+L adds a list.
    SelectOnly(lists, {0});
    press(lists, WXK_DOWN, wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return frame->ListsTexts() == std::vector<wxString>{"Other", "Set"};
        },
        2000));
    press(lists, WXK_UP, wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return frame->ListsTexts() == std::vector<wxString>{"Set", "Other"};
        },
        2000));
    boxes.Queue(wxNO);
    press(lists, WXK_DELETE, wxMOD_NONE);
    EXPECT_TRUE(PumpUntil([&] { return boxes.Asked().size() == 1; }, 2000));
    if (!boxes.Asked().empty()) {
        EXPECT_EQ(boxes.Asked().back().message, "Do you really want to delete the List 'Set'?");
    }
    press(lists, 'L', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return lists->GetItemCount() == 3; }, 2000));
    if (lists->GetEditControl()) lists->EndEditLabel(true);
    PumpUntilSettled();
    SelectOnly(lists, {0});
    frame->SetCurrentList(set);

    // The current list: Ctrl+Down moves the entry, Del removes it.
    SelectOnly(current, {0});
    press(current, WXK_DOWN, wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Names(set) == std::vector<std::wstring>{L"B", L"A"};
        },
        2000));
    press(current, WXK_UP, wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Names(set) == std::vector<std::wstring>{L"A", L"B"};
        },
        2000));
    SelectOnly(current, {1});
    press(current, WXK_DELETE, wxMOD_NONE);
    EXPECT_TRUE(PumpUntil([&] { return Names(set) == std::vector<std::wstring>{L"A"}; }, 2000));

    // The book: Del asks to delete the selected entry.
    SelectOnly(data, {BookRow(frame, L"C")});
    boxes.Queue(wxYES);
    press(data, WXK_DELETE, wxMOD_NONE);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return frame->BookNames() == std::vector<std::wstring>{L"A", L"B"};
        },
        2000));
    EXPECT_EQ(boxes.Left(), 0u);
}

TEST_F(MenusAndKeysTest, MenuShortcutsWaitWhileAListIsRenamed)
{
    // While a list's name is typed, Ctrl+L and Ctrl+Down belong to no list:
    // they add or move nothing. The box keeps its own editing keys.
    MessageBoxScript boxes;
    Fill();
    SetFocusHandler([] { return wxWindow::FindFocus(); });
    wxListCtrl* lists = frame->GetListsList();
    PointAtFrame();
    SelectOnly(lists, {0});
    Press(lists, WXK_F2, wxMOD_NONE);
    ASSERT_TRUE(PumpUntil(
        [&] { return lists->GetEditControl() && lists->GetEditControl()->HasFocus(); }, 2000));
    input.Char('L', wxMOD_CONTROL);
    input.Char(WXK_DOWN, wxMOD_CONTROL);
    PumpUntilSettled();
    EXPECT_EQ(lists->GetItemCount(), 2);
    ASSERT_NE(lists->GetEditControl(), nullptr) << "the rename ended";
    input.Char(WXK_END, wxMOD_NONE);
    input.Char(WXK_BACK, wxMOD_NONE);
    input.Char('a', wxMOD_NONE);
    input.Char('l', wxMOD_NONE);
    EXPECT_TRUE(PumpUntil(
        [&] { return lists->GetEditControl() && lists->GetEditControl()->GetValue() == "Seal"; },
        2000));
    input.Char(WXK_RETURN, wxMOD_NONE);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return frame->ListsTexts() == std::vector<wxString>{"Seal", "Other"};
        },
        2000));
    EXPECT_EQ(boxes.Left(), 0u);
    EXPECT_TRUE(boxes.Asked().empty());
}

// The context-menu key and Shift+F10 open a list's menu at the row the
// keys work on, scrolled into view, not at the list's corner.
TEST_F(MenusAndKeysTest, MenuKeyOpensTheContextMenuAtTheFocusedRow)
{
    Fill();
    for (int i = 0; i < 80; ++i) frame->Entry(wxString::Format("Entry %02d", i).wc_str());
    frame->RefreshViews();
    wxListCtrl* data = frame->GetDataList();
    ASSERT_TRUE(PumpUntil([&] { return data->GetItemCount() == 83; }));
    struct SRow {
        const char* name;
        wxListCtrl* list;
        long row;
        int key;
        int modifiers;
        int item;  // chosen to close the menu
    };
    const SRow rows[] = {
        {"menu key in the book", data, 75, WXK_MENU, wxMOD_NONE, ID_DATA_SELECT_ALL},
        {"Shift+F10 in the book", data, 60, WXK_F10, wxMOD_SHIFT, ID_DATA_SELECT_ALL},
        {"menu key in the lists", frame->GetListsList(), 1, WXK_MENU, wxMOD_NONE, ID_LISTS_MOVE_UP},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SelectOnly(row.list, {static_cast<int>(row.row)});
        row.list->SetItemState(row.row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        row.list->EnsureVisible(0);
        PumpUntilSettled();
        const int before = frame->popups;
        bool chosen = false;
        frame->whileOpen = [&](wxMenu* menu) { chosen = ActivateMenuItem(menu, row.item); };
        Press(row.list, row.key, row.modifiers);
        EXPECT_TRUE(PumpUntil([&] { return frame->popups > before; }, kWindowManagerMs));
        frame->whileOpen = nullptr;
        EXPECT_TRUE(chosen);
        PumpUntilSettled();
        // The row is in view and the menu opened on it.
        wxRect rect;
        ASSERT_TRUE(row.list->GetItemRect(row.row, rect));
        EXPECT_GE(rect.y, 0);
        EXPECT_LE(rect.GetBottom(), row.list->GetClientSize().y);
        const wxPoint at = row.list->ScreenToClient(frame->ClientToScreen(frame->poppedAt));
        EXPECT_TRUE(rect.Contains(at)) << at.x << "," << at.y << " outside " << Text(rect);
    }
}

// ---------------------------------------------------------------------------
// The export item's label

TEST_F(MenusAndKeysTest, ExportListKeepsItsShortcutWhenRelabelled)
{
    Fill();
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_MENU_EXPORT_CURRENT_LIST);
    ASSERT_NE(item, nullptr);
    for (const std::vector<int>& selection : {std::vector<int>{0}, std::vector<int>{}}) {
        SCOPED_TRACE(selection.empty() ? "no list selected" : "one list selected");
        SelectOnly(frame->GetListsList(), selection);
        frame->UpdateWindowUI();
        PumpUntilSettled();
        EXPECT_EQ(item->GetItemLabel(), selection.empty()
                                            ? wxString("E&xport Current List\tCtrl+Shift+E")
                                            : wxString("E&xport List 'Set'\tCtrl+Shift+E"));
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(accel, nullptr);
        EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL | wxACCEL_SHIFT);
        EXPECT_EQ(accel->GetKeyCode(), 'E');
        // GTK shows beside the label the accelerator attached to the item.
        using Closures = void* (*)(void*);
        using Length = unsigned (*)(void*);
        using Free = void (*)(void*);
        // clang-format off
        const auto closures = reinterpret_cast<Closures>(dlsym(RTLD_DEFAULT, "gtk_widget_list_accel_closures"));
        const auto length = reinterpret_cast<Length>(dlsym(RTLD_DEFAULT, "g_list_length"));
        const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_list_free"));
        // clang-format on
        ASSERT_TRUE(closures && length && release);
        void* attached = closures(item->GetMenuItem());
        EXPECT_EQ(length(attached), 1u);
        release(attached);
    }
}

// Whether GTK draws the item's key hint: its label widget draws the hint
// only while it is at least as wide as its text and the hint together.
// why receives the widths when it is not.
bool KeyHintShown(wxMenuItem* item, std::string& why)
{
    using Child = void* (*)(void*);
    using Width = int (*)(void*);
    using Preferred = void (*)(void*, int*, int*);
    using AccelWidth = unsigned (*)(void*);
    // clang-format off
    const auto child = reinterpret_cast<Child>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    const auto allocated = reinterpret_cast<Width>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    const auto preferred = reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    const auto accelWidth = reinterpret_cast<AccelWidth>(dlsym(RTLD_DEFAULT, "gtk_accel_label_get_accel_width"));
    // clang-format on
    if (!child || !allocated || !preferred || !accelWidth || !item->GetMenuItem()) {
        why = "no GTK label to look at";
        return false;
    }
    void* label = child(item->GetMenuItem());
    int minimum = 0;
    int natural = 0;
    preferred(label, &minimum, &natural);
    const int hint = static_cast<int>(accelWidth(label));
    const int width = allocated(label);
    why = "label " + std::to_string(width) + " px wide for a text of " + std::to_string(natural) +
          " px and a hint of " + std::to_string(hint) + " px";
    return hint > 0 && width >= natural + hint;
}

bool Mapped(wxMenu* menu)
{
    using IsMapped = int (*)(void*);
    const auto mapped = reinterpret_cast<IsMapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    return mapped && menu && menu->m_menu && mapped(menu->m_menu);
}

// The File menu opened by its key shows the export item's key hint beside
// "Export List '...'" whatever the length of the list's name, also when the
// menu last opened with a shorter one, and the item keeps its mnemonic: X
// in the open menu exports the list.
TEST_F(MenusAndKeysTest, ExportListShowsItsKeyHintForEveryName)
{
    std::vector<wxString> asked;
    SetFileChooserHandler([&](const SFileChooserRequest& request, wxArrayString&) {
        asked.push_back(request.message);
        return wxID_CANCEL;
    });
    wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_MENU_EXPORT_CURRENT_LIST);
    ASSERT_NE(item, nullptr);
    wxMenu* file = item->GetMenu();
    ASSERT_NE(file, nullptr);
    // Each longer than the one before; the last is 16 of the widest letter.
    const wchar_t* const names[] = {L"Warm Up", L"Rock & Roll", L"Sixteen letters!",
                                    L"WWWWWWWWWWWWWWWW"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(wxString(name).ToStdString());
        ListsItemData::ReleaseAll(frame->GetListsList());
        frame->AddList(name);
        SelectOnly(frame->GetListsList(), {0});
        ASSERT_TRUE(FocusedOnScreen(frame->GetListsList()));
        PressKey('F', wxMOD_ALT);
        ASSERT_TRUE(PumpUntil([&] { return Mapped(file); }, kWindowManagerMs));
        EXPECT_EQ(item->GetItemLabelText(), wxS("Export List '") + wxString(name) + wxS("'"));
        std::string why;
        EXPECT_TRUE(PumpUntil([&] { return KeyHintShown(item, why); }, kWindowManagerMs)) << why;
        asked.clear();
        PressKey('x');
        EXPECT_TRUE(PumpUntil([&] { return !asked.empty(); }, kWindowManagerMs));
        EXPECT_EQ(asked, std::vector<wxString>{wxS("Export List '") + wxString(name) +
                                               wxS("' as text file")});
        if (Mapped(file)) PressKey(WXK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return !Mapped(file); }, kWindowManagerMs));
    }
    SetFileChooserHandler(nullptr);
}

// ---------------------------------------------------------------------------
// First layout

TEST_F(MenusAndKeysTest, ColumnsFitTheirContentOnceWithoutConfiguredWidths)
{
    const fs::path folder = MakeTestFolder("menus-and-keys-");
    const fs::path demo = folder / "DEMO.SET";
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(demo.wstring(), error)) << error;
    wxListCtrl* data = frame->GetDataList();
    ASSERT_TRUE(frame->FitPending());
    std::vector<int> before;
    for (int col = 0; col < data->GetColumnCount(); ++col)
        before.push_back(data->GetColumnWidth(col));
    MessageBoxScript boxes({wxOK, wxOK, wxOK});
    frame->OpenSET(wxString::FromUTF8(demo.string()));
    ASSERT_GT(data->GetItemCount(), 0);
    EXPECT_FALSE(frame->FitPending());
    bool changed = false;
    for (int col = 0; col < data->GetColumnCount(); ++col) {
        // No column is narrower than its title or its widest shown text.
        const int width = data->GetColumnWidth(col);
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        data->GetColumn(col, head);
        EXPECT_GE(width, data->GetTextExtent(head.GetText()).x) << col;
        for (long row = 0; row < std::min(data->GetItemCount(), 5); ++row)
            EXPECT_GE(width, data->GetTextExtent(data->GetItemText(row, col)).x)
                << col << " " << row;
        changed = changed || width != before[size_t(col)];
    }
    EXPECT_TRUE(changed);
    // Widths the user then sets stay when the book changes again.
    data->SetColumnWidth(0, 33);
    frame->UpdateCounters();
    EXPECT_EQ(data->GetColumnWidth(0), 33);
    EXPECT_TRUE(LayoutIsSound(frame));
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "frmTDEdit-demo-first-start"));
    frame->SetModified(false);
    fs::remove_all(folder);
}

TEST_F(MenusAndKeysTest, BookPaneGrowsWithTheWindowFromItsFixedStart)
{
    auto* fresh = CreateMainFrame<MenuFrame>();
    ASSERT_NE(fresh, nullptr);
    fresh->Show(true);
    ASSERT_TRUE(ShownOnScreen(fresh));
    // The start sash stays where it is fixed (or where the lists' own
    // minimum height stops it).
    ASSERT_TRUE(PumpUntil([&] { return fresh->BookPanel()->GetSize().y == StartBookHeight(fresh); },
                          kWindowManagerMs))
        << fresh->BookPanel()->GetSize().y << ", start " << StartBookHeight(fresh);
    fresh->SetSize(900, 800);
    ASSERT_TRUE(SizedOnScreen(fresh, wxSize(900, 800)));
    EXPECT_TRUE(
        PumpUntil([&] { return fresh->BookPanel()->GetSize().y >= 200 + 150; }, kWindowManagerMs))
        << fresh->BookPanel()->GetSize().y;
    const int grown = fresh->BookPanel()->GetSize().y;
    fresh->SetSize(500, 400);
    ASSERT_TRUE(SizedOnScreen(fresh, wxSize(500, 400)));
    EXPECT_TRUE(
        PumpUntil([&] { return fresh->BookPanel()->GetSize().y < grown; }, kWindowManagerMs));
    fresh->SetModified(false);
    wxWeakRef<wxWindow> alive(fresh);
    fresh->Close(true);
    PumpUntil([&] { return !alive; });
}

// ---------------------------------------------------------------------------
// A failed save

// "Save" into a SET that cannot be written says why before the chooser
// asks for another folder.
TEST_F(MenusAndKeysTest, FailedSaveTellsWhyBeforeTheChooser)
{
    std::vector<std::string> order;
    SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
        order.push_back("box: " + message.ToStdString());
        return static_cast<int>(wxOK);
    });
    SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString&) {
        order.push_back("chooser: " + request.message.ToStdString());
        return static_cast<int>(wxID_CANCEL);
    });
    const fs::path missing = MakeTestFolder("menus-and-keys-save-") / "gone" / "X.SET";
    frame->SetSetPath(wxString::FromUTF8(missing.string()) + "/");
    frame->Entry(L"A");
    frame->SetModified(true);
    wxCommandEvent save(wxEVT_MENU, ID_MENU_SAVE);
    frame->ProcessWindowEvent(save);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].rfind("box: ", 0), 0u) << order[0];
    EXPECT_EQ(order[1], "chooser: Select a .SET folder as destination");
    EXPECT_TRUE(frame->IsModified());
    SetMessageBoxHandler(nullptr);
    SetFolderChooserHandler(nullptr);
    fs::remove_all(missing.parent_path().parent_path());
}

}  // namespace
