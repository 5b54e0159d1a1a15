// The main window under Xvfb: its state right after creation, the clearing
// of the book with its save question, closing with and without changes,
// and a refused start without a product database.
#include "app/AppTestSupport.h"
#include "app/MainMenus.h"
#include "app/OrdivoApp.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "platform/ProgramResources.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace {

enum class ESaveOutcome { Saved, Failed, Cancelled };

// The main window with its save step scripted and its controls in reach.
class TestFrame : public frmTDEdit {
public:
    ESaveOutcome saveOutcome = ESaveOutcome::Saved;
    int saves = 0;

    ESaveResult Save() override
    {
        ++saves;
        if (saveOutcome == ESaveOutcome::Failed) return ESaveResult::Failed;
        if (saveOutcome == ESaveOutcome::Cancelled) return ESaveResult::Declined;
        modified = false;
        return ESaveResult::Saved;
    }

    // The book's column of the names: the list shows the view's field
    // positions, not the fields' ids.
    int NameColumn() const
    {
        return dataList->FieldToColumn(
            dataView->GetModel().GetFieldPosition(CSongColumnModel::kFieldName));
    }
    wxStaticText* Total() const { return totalCountLabel; }
    wxStaticText* Filtered() const { return filteredCountLabel; }
    wxStaticText* Lists() const { return listsCountLabel; }
    wxStaticText* Current() const { return currentCountLabel; }
    wxStaticText* Target() const { return targetLabel; }
    wxCheckBox* FilterCheck() const { return filterCheck; }
    Lumora::Pellis::wxVirtualReport* DataList() const { return dataList; }
    Lumora::Pellis::wxVirtualReport* CurrentList() const { return currentList; }
    wxPanel* BookPanel() const { return bookPanel; }
    wxSplitterWindow* MainSplitter() const { return mainSplitter; }
    void SetSetPath(const wxString& path) { setPath = path; }

    std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>
    AddSong(const wchar_t* name, uint8_t type, uint32_t selNo, const wchar_t* artist, int tempo)
    {
        auto entry = std::make_shared<Lumora::Ordivo::SingleTDSongStorage>(name, type, targetBank);
        entry->SetSelectionNumber(selNo);
        entry->SetArtist(artist);
        entry->SetGenre(type == 3 ? L"Style" : L"Song");
        entry->SetTempo(tempo);
        entry->ClearModified();
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    // Shows a list in the current list as selecting it in the lists list does.
    void ShowList(const std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>& list)
    {
        selectedList = list;
        listView->SetList(list);
        UpdateCounters();
    }
    TDTuneDeckView* DataView() const { return dataView.get(); }

    void AddEntry(const wchar_t* name)
    {
        auto entry = std::make_shared<Lumora::Ordivo::SingleTDSongStorage>(name, 3, targetBank);
        ASSERT_TRUE(songsStore->Add(entry));
        modified = true;
    }
};

TestFrame* CreateFrame() { return CreateMainFrame<TestFrame>(); }

// The window's area on screen, in the coordinates of the screen.
wxRect ScreenArea(const wxWindow* window)
{
    return wxRect(window->GetScreenPosition(), window->GetSize());
}

class MainWindowTest : public FixtureProductsTest {};

// At the start-up size of 500 by 400 the header row and the counters row
// fit: the target label and the "Total:" group with its last text lie inside
// the frame and inside the book panel.
TEST_F(MainWindowTest, EveryControlShowsAtTheStartSize)
{
    TestFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    frame->Show(true);
    ASSERT_TRUE(ShownOnScreen(frame));
    // The window manager's frame is part of the 500 by 400; the book panel
    // spans the client area and keeps its 200 pixels, or what the lists'
    // own minimum height leaves of them, whichever windows came before.
    ASSERT_EQ(FrameOnScreen(frame).GetSize(), wxSize(500, 400));
    ASSERT_EQ(frame->GetSize(), wxSize(500, 400));
    EXPECT_EQ(frame->BookPanel()->GetSize(),
              wxSize(frame->GetClientSize().x, StartBookHeight(frame)));
    const wxRect outer = frame->GetScreenRect();
    const wxRect book = ScreenArea(frame->BookPanel());
    wxWindow* totalSongs = frame->Total()->GetNextSibling();
    ASSERT_NE(totalSongs, nullptr);
    for (const wxWindow* control :
         {static_cast<const wxWindow*>(frame->Target()),
          static_cast<const wxWindow*>(frame->Total()), static_cast<const wxWindow*>(totalSongs)}) {
        SCOPED_TRACE(control->GetLabel().ToStdString());
        const wxRect area = ScreenArea(control);
        EXPECT_TRUE(outer.Contains(area))
            << area.x << "," << area.y << " " << area.width << "x" << area.height;
        EXPECT_TRUE(book.Contains(area));
        EXPECT_GE(area.width, control->GetBestSize().x);
    }
    EXPECT_TRUE(LayoutIsSound(frame));
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "frmTDEdit-500x400"));
    frame->Destroy();
}

// The "Filter..." button leaves room beside its label at the start size and
// maximized.
TEST_F(MainWindowTest, FilterButtonShowsItsWholeLabelAtEverySize)
{
    TestFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    frame->Show(true);
    ASSERT_TRUE(ShownOnScreen(frame));
    wxWindow* button = frame->FindWindow(ID_MENU_FILTER);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(RoomBesideLabel(button));
    const wxSize start = frame->GetSize();
    frame->Maximize(true);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetSize().x > start.x; }, kWindowManagerMs));
    PumpUntilSettled();
    EXPECT_TRUE(RoomBesideLabel(button));
    frame->Destroy();
}

// The book's Name column, fitted when the book first shows rows, has room
// for a name as long as the name field allows, however short the names
// then shown, in a maximized window; a width the user set stays.
TEST_F(MainWindowTest, NameColumnHasRoomForAFullNameAtTheFirstOpen)
{
    const std::filesystem::path set = MakeTestFolder("tdedit-name-column-") / "DEMO.SET";
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(set.wstring(), error));
    struct SRow {
        const char* name;
        bool userWidth;
    };
    const SRow rows[] = {{"fitted", false}, {"set by the user", true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestFrame* frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        frame->Show(true);
        ASSERT_TRUE(ShownOnScreen(frame));
        const wxSize start = frame->GetSize();
        frame->Maximize(true);
        ASSERT_TRUE(PumpUntil([&] { return frame->GetSize().x > start.x; }, kWindowManagerMs));
        Lumora::Pellis::wxVirtualReport* list = frame->DataList();
        const int column = frame->NameColumn();
        ASSERT_GE(column, 0);
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(column, head));
        ASSERT_EQ(head.GetText(), wxS("Name"));
        if (row.userWidth) {
            // The user drags the column's edge.
            list->SetColumnWidth(column, 60);
            wxListEvent drag(wxEVT_LIST_COL_END_DRAG, list->GetId());
            drag.SetEventObject(list);
            drag.m_col = column;
            list->GetEventHandler()->ProcessEvent(drag);
        }
        frame->OpenSET(wxString(set.string()));
        PumpUntilSettled();
        ASSERT_GT(list->GetItemCount(), 0);
        const int full = 17 * list->GetRowsWindow()->GetCharWidth() + 8;  // the cell's margin
        if (row.userWidth)
            EXPECT_EQ(list->GetColumnWidth(column), 60);
        else
            EXPECT_GE(list->GetColumnWidth(column), full);
        frame->SetModified(false);
        frame->Destroy();
        PumpUntilSettled();
    }
    std::filesystem::remove_all(set.parent_path());
}

// The first resize or maximize right after start shares the height gained
// between the book and the lists (half each), as every later one does; a
// window made smaller again takes height from the book too.
TEST_F(MainWindowTest, TheFirstResizeAfterStartSharesTheHeight)
{
    enum class EWay { Resize, Maximize };
    struct Row {
        const char* name;
        EWay way;
    };
    const Row rows[] = {{"resized to 1200 by 800", EWay::Resize}, {"maximized", EWay::Maximize}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestFrame* frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        // Placed as a configuration places it, large enough for the book's
        // start height above the lists' minimum.
        frame->SetSize(700, 500);
        frame->Show(true);
        ASSERT_TRUE(ShownOnScreen(frame));
        wxSplitterWindow* splitter = frame->MainSplitter();
        const int start = splitter->GetSashPosition();
        ASSERT_EQ(start, 200);
        const int startHeight = splitter->GetClientSize().y;
        if (row.way == EWay::Resize) {
            frame->SetSize(1200, 800);
            ASSERT_TRUE(SizedOnScreen(frame, wxSize(1200, 800)));
        } else {
            frame->Maximize(true);
            ASSERT_TRUE(PumpUntil(
                [&] {
                    return frame->IsMaximized() && FrameOnScreen(frame).height > 400 &&
                           frame->GetSize() == FrameOnScreen(frame).GetSize();
                },
                kWindowManagerMs));
        }
        PumpUntilSettled();
        const int gained = splitter->GetClientSize().y - startHeight;
        ASSERT_GT(gained, 100);
        EXPECT_EQ(splitter->GetSashPosition(), start + gained / 2) << "gained " << gained;
        if (row.way == EWay::Resize) {
            // Smaller again, the book gives back height too.
            const int grown = splitter->GetSashPosition();
            frame->SetSize(500, 400);
            ASSERT_TRUE(SizedOnScreen(frame, wxSize(500, 400)));
            PumpUntilSettled();
            EXPECT_LT(splitter->GetSashPosition(), grown);
        }
        DestroyAndWait(frame);
    }
}

// A size asked for in the same turn of the event loop in which the window
// learns its frame stays: the start size the window takes back once the
// frame is known does not undo it. A move alone keeps the start size.
TEST_F(MainWindowTest, ASizeAskedWhenTheFrameBecomesKnownStays)
{
    struct Row {
        const char* name;
        bool sized;    // SetSize to 700x500, else SetPosition
        wxRect shown;  // the frame in the end
    };
    const Row rows[] = {
        {"new size", true, wxRect(120, 80, 700, 500)},
        {"move", false, wxRect(120, 80, 500, 400)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestFrame* frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        {
            // Work queued for later waits, as it does while the toolkit
            // reports the frame and the new size is asked for before the
            // next turn.
            wxTheApp->SuspendProcessingOfPendingEvents();
            struct SResume {
                ~SResume() { wxTheApp->ResumeProcessingOfPendingEvents(); }
            } resume;
            frame->Show(true);
            // The frame is known to the program once its outer size is the
            // one the window manager's frame has on the screen.
            ASSERT_TRUE(PumpUntil(
                [&] {
                    const wxRect shown = FrameOnScreen(frame);
                    return !shown.IsEmpty() && frame->GetSize() == shown.GetSize();
                },
                kWindowManagerMs))
                << "the program has " << frame->GetSize().x << "x" << frame->GetSize().y
                << ", the screen " << FrameOnScreen(frame).width << "x"
                << FrameOnScreen(frame).height;
            if (row.sized)
                frame->SetSize(row.shown);
            else
                frame->SetPosition(row.shown.GetPosition());
        }
        ASSERT_TRUE(SizedOnScreen(frame, row.shown.GetSize()));
        // The window manager moves the frame a little after the program
        // asked, and the program learns the new place a little after the
        // screen shows it: wait for both (a place undone never comes).
        (void)PumpUntil(
            [&] { return FrameOnScreen(frame) == row.shown && frame->GetRect() == row.shown; },
            kWindowManagerMs);
        PumpUntilSettled();
        EXPECT_EQ(frame->GetRect(), row.shown)
            << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width
            << "x" << frame->GetRect().height;
        EXPECT_EQ(FrameOnScreen(frame), row.shown)
            << FrameOnScreen(frame).x << "," << FrameOnScreen(frame).y << " "
            << FrameOnScreen(frame).width << "x" << FrameOnScreen(frame).height;
        DestroyAndWait(frame);
    }
}

// Sized down as far as it goes, by the program or through the window
// system, with a book whose lists scroll: every control keeps at least its
// minimum size (no toolkit critical for a scroll bar squeezed below its
// own), and the counters' two groups keep a gap.
TEST_F(MainWindowTest, AtItsSmallestSizeEveryControlKeepsItsRoom)
{
    struct Row {
        const char* name;
        std::function<void(wxTopLevelWindow*)> shrink;
    };
    const Row rows[] = {
        {"by the program", [](wxTopLevelWindow* frame) { frame->SetSize(100, 100); }},
        {"through the window system",
         [](wxTopLevelWindow* frame) { ASSERT_TRUE(RequestSize(frame, wxSize(100, 100))); }},
    };
    const std::filesystem::path set = MakeTestFolder("tdedit-smallest-") / "DEMO.SET";
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(set.wstring(), error));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestFrame* frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        frame->OpenSET(wxString(set.string()));
        ASSERT_EQ(frame->GetSetPath(), wxString(set.string()) + "/");
        frame->Show(true);
        ASSERT_TRUE(ShownOnScreen(frame));
        row.shrink(frame);
        ASSERT_TRUE(SizedOnScreen(frame, frame->GetMinSize()));
        PumpUntilSettled();
        EXPECT_TRUE(LayoutIsSound(frame));
        // "Songs" of the filtered count, then "Total:".
        wxWindow* filteredSongs = frame->Filtered()->GetNextSibling();
        wxWindow* total = frame->Total()->GetPrevSibling();
        ASSERT_NE(filteredSongs, nullptr);
        ASSERT_NE(total, nullptr);
        EXPECT_GE(total->GetScreenRect().GetLeft() - filteredSongs->GetScreenRect().GetRight(),
                  frame->BookPanel()->GetCharWidth())
            << Text(filteredSongs->GetScreenRect()) << " " << Text(total->GetScreenRect());
        EXPECT_TRUE(ScreenshotShowsWindow(frame, "frmTDEdit-smallest"));
        DestroyAndWait(frame);
    }
    std::filesystem::remove_all(set.parent_path());
}

TEST_F(MainWindowTest, RightAfterCreation)
{
    TestFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), wxString(kApplicationName) + " - (new SET)");
    for (wxStaticText* counter :
         {frame->Total(), frame->Filtered(), frame->Lists(), frame->Current()})
        EXPECT_EQ(counter->GetLabel(), "0");
    EXPECT_FALSE(frame->FilterCheck()->GetValue());
    // An open book shows its folder; a clear brings back the new book.
    frame->SetSetPath(wxS("/media/u/STICK/MY.SET"));
    frame->UpdateTitle();
    EXPECT_EQ(frame->GetTitle(), wxString(kApplicationName) + " - [/media/u/STICK/MY.SET]");
    EXPECT_TRUE(frame->ClearAll());
    EXPECT_EQ(frame->GetSetPath(), "");
    EXPECT_EQ(frame->GetTitle(), wxString(kApplicationName) + " - (new SET)");
    EXPECT_EQ(frame->Target()->GetLabel(), "Target: Fixture Gen3");
    ASSERT_NE(frame->GetTargetBank(), nullptr);
    EXPECT_EQ(frame->GetTargetBank()->GetName(), L"User");
    EXPECT_FALSE(frame->IsModified());
    EXPECT_FALSE(frame->IsShown());

    // The Edit menu begins with Cut: Undo, Redo, their separator and "Find
    // and Replace..." are gone.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    wxMenu* edit = bar->GetMenu(1);
    EXPECT_EQ(edit->FindItemByPosition(0)->GetId(), ID_MENU_CUT);
    for (int removed : {ID_MENU_UNDO, ID_MENU_REDO, ID_MENU_FIND_REPLACE})
        EXPECT_EQ(bar->FindItem(removed), nullptr) << removed;

    frame->Show(true);
    // The book takes the focus once the window manager has activated the
    // window.
    ASSERT_TRUE(FocusedOnScreen(frame));
    EXPECT_TRUE(
        PumpUntil([&] { return GetFocusedWindow() == frame->DataList(); }, kWindowManagerMs));
    // The smallest size is kept on the screen, once the window manager has
    // applied it.
    frame->SetSize(100, 100);
    ASSERT_TRUE(ShownOnScreen(frame));
    EXPECT_GE(frame->GetSize().x, 280);
    EXPECT_GE(frame->GetSize().y, 240);
    EXPECT_GE(FrameOnScreen(frame).width, 280);
    EXPECT_GE(FrameOnScreen(frame).height, 240);
    frame->SetSize(700, 500);
    ASSERT_TRUE(SizedOnScreen(frame, wxSize(700, 500)));
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "frmTDEdit"));

    wxWeakRef<wxWindow> alive(frame);
    MessageBoxScript boxes;  // not modified: nothing is asked
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    EXPECT_TRUE(boxes.Asked().empty());
}

std::vector<wxString> ColumnTexts(wxListCtrl* list, int column)
{
    std::vector<wxString> texts;
    for (long item = 0; item < list->GetItemCount(); ++item)
        texts.push_back(list->GetItemText(item, column));
    return texts;
}

wxString ColumnTitle(wxListCtrl* list, int column)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, item);
    return item.GetText();
}

// Both lists over the song views of the target: its columns, header sorts
// on the book that keep the selection, the list's own order in the current
// list, and a drop marker.
TEST_F(MainWindowTest, BothListsShowTheSongViews)
{
    TestFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    Lumora::Pellis::wxVirtualReport* data = frame->DataList();
    Lumora::Pellis::wxVirtualReport* current = frame->CurrentList();
    frame->SetSize(900, 600);
    frame->Show(true);
    ASSERT_TRUE(ShownOnScreen(frame));
    // "Fixture Gen3": generation 3 with a vocal processor, "Keyboard Set" titles.
    ASSERT_EQ(data->GetColumnCount(), 20);
    ASSERT_EQ(current->GetColumnCount(), 21);
    EXPECT_EQ(ColumnTitle(data, 0), "Sel. No.");
    EXPECT_EQ(ColumnTitle(data, 12), "Keyboard Set 1");
    EXPECT_EQ(ColumnTitle(data, 16), "Voice Preset");
    EXPECT_EQ(ColumnTitle(data, 19), "Txt File");
    EXPECT_EQ(ColumnTitle(current, 0), "Index");
    EXPECT_EQ(data->GetSortColumn(), 0);
    EXPECT_EQ(current->GetSortColumn(), -1);

    frame->GetSongsStore()->BeginUpdate();
    auto bossa = frame->AddSong(L"Bossa Nova", 3, 12, L"Jobim", 130);
    auto blues = frame->AddSong(L"blues walk", 1, 3, L"Lou", 96);
    auto anthem = frame->AddSong(L"Anthem", 2, 0, L"Band", 0);
    auto waltz = frame->AddSong(L"Waltz", 3, 7, L"Strauss", 180);
    auto disco = frame->AddSong(L"Disco", 1, 1, L"abba", 120);
    frame->GetSongsStore()->EndUpdate();
    frame->UpdateCounters();
    EXPECT_EQ(frame->Total()->GetLabel(), "5");
    EXPECT_EQ(frame->Filtered()->GetLabel(), "5");
    // Sorted by the first column: selection numbers, none last.
    EXPECT_EQ(ColumnTexts(data, 2),
              (std::vector<wxString>{"Disco", "blues walk", "Waltz", "Bossa Nova", "Anthem"}));

    // Select two entries, then sort by name: they stay selected.
    frame->DataView()->select(blues);
    data->GetRow(2)->Select(true);  // Waltz
    ClickListHeader(data, 2);
    EXPECT_EQ(ColumnTexts(data, 2),
              (std::vector<wxString>{"Anthem", "blues walk", "Bossa Nova", "Disco", "Waltz"}));
    std::vector<wxString> selected;
    for (Lumora::Pellis::IVirtualRow* row = data->GetFirstSelected(); row;
         row = row->GetNextSelected())
        selected.push_back(data->GetItemText(row->GetIndex(), 2));
    EXPECT_EQ(selected, (std::vector<wxString>{"blues walk", "Waltz"}));
    ClickListHeader(data, 2);
    const std::vector<wxString> descending = ColumnTexts(data, 2);
    ASSERT_EQ(descending.size(), 5u);
    EXPECT_EQ(descending.front(), "Waltz");
    EXPECT_EQ(data->GetSortColumn(), 2);
    EXPECT_FALSE(data->IsSortAscending());

    // The current list shows the list's order and ignores header clicks.
    auto list =
        std::make_shared<Lumora::Ordivo::SingleTDListStorage>(L"Gig", frame->GetSongsStore());
    for (const auto& entry : {waltz, anthem, disco, bossa}) ASSERT_TRUE(list->Insert(entry, -1));
    frame->ShowList(list);
    // clang-format off
    EXPECT_EQ(frame->Current()->GetLabel(), "4");
    EXPECT_EQ(ColumnTexts(current, 3), (std::vector<wxString>{"Waltz", "Anthem", "Disco", "Bossa Nova"}));
    EXPECT_EQ(ColumnTexts(current, 0), (std::vector<wxString>{"1", "2", "3", "4"}));
    // clang-format on
    ClickListHeader(current, 3);
    EXPECT_EQ(ColumnTexts(current, 3),
              (std::vector<wxString>{"Waltz", "Anthem", "Disco", "Bossa Nova"}));

    ASSERT_TRUE(WaitUntilShown(frame));
    EXPECT_EQ(frame->BookPanel()->GetSize().x, frame->GetClientSize().x);
    current->SetDropMarker(2);
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "lists"));

    // Another target: new views with its columns, the book's sort kept.
    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
    EXPECT_EQ(data->GetColumnCount(), 19);
    EXPECT_EQ(ColumnTitle(data, 12), "QSP 1");
    EXPECT_EQ(data->GetSortColumn(), 2);
    EXPECT_FALSE(data->IsSortAscending());
    // The fixture's second generation cannot read the styles' performances:
    // the store drops them; the songs stay.
    EXPECT_EQ(ColumnTexts(data, 2), (std::vector<wxString>{"Disco", "blues walk", "Anthem"}));

    // New clears both lists.
    EXPECT_TRUE(frame->ClearAll());
    EXPECT_EQ(data->GetItemCount(), 0);
    EXPECT_EQ(current->GetItemCount(), 0);
    frame->Destroy();
}

TEST_F(MainWindowTest, ClearAllAsksOnlyWhenModifiedAndKeepsTheBookUnlessSaved)
{
    struct Row {
        const char* name;
        bool modified;
        int answer;  // 0: no question expected
        ESaveOutcome save;
        bool cleared;
    };
    const Row rows[] = {
        {"not modified: nothing asked", false, 0, ESaveOutcome::Saved, true},
        {"Yes, saved", true, wxYES, ESaveOutcome::Saved, true},
        {"Yes, save failed", true, wxYES, ESaveOutcome::Failed, false},
        {"Yes, save cancelled", true, wxYES, ESaveOutcome::Cancelled, false},
        {"No", true, wxNO, ESaveOutcome::Saved, true},
        {"Cancel", true, wxCANCEL, ESaveOutcome::Saved, false},
    };
    TestFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame->AddEntry(L"Song");
        frame->UpdateCounters();
        frame->SetModified(row.modified);
        frame->saveOutcome = row.save;
        frame->saves = 0;
        MessageBoxScript boxes;
        if (row.answer) boxes.Queue(row.answer);

        EXPECT_EQ(frame->ClearAll(), row.cleared);
        ASSERT_EQ(boxes.Asked().size(), row.answer ? 1u : 0u);
        if (row.answer) {
            EXPECT_EQ(boxes.Asked()[0].message, "Do you want to save?");
            EXPECT_EQ(boxes.Asked()[0].caption, kApplicationName);
            EXPECT_EQ(boxes.Asked()[0].style, wxYES_NO | wxCANCEL | wxICON_QUESTION);
            EXPECT_EQ(boxes.Asked()[0].parent, frame);
        }
        EXPECT_EQ(frame->saves, row.answer == wxYES ? 1 : 0);
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), row.cleared ? 0u : 1u);
        EXPECT_EQ(frame->IsModified(), !row.cleared);
        // A kept book keeps its counters.
        EXPECT_EQ(frame->Total()->GetLabel(), row.cleared ? "0" : "1");
        // Reset for the next row.
        frame->SetModified(false);
        ASSERT_TRUE(frame->ClearAll());
    }
    frame->Destroy();
}

TEST_F(MainWindowTest, ClosingWithChanges)
{
    struct Row {
        const char* name;
        int answer;
        ESaveOutcome save;
        bool closes;
    };
    const Row rows[] = {
        {"Cancel keeps the window", wxCANCEL, ESaveOutcome::Saved, false},
        {"failed save keeps the window", wxYES, ESaveOutcome::Failed, false},
        {"saved closes", wxYES, ESaveOutcome::Saved, true},
        {"No closes", wxNO, ESaveOutcome::Saved, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestFrame* frame = CreateFrame();
        ASSERT_NE(frame, nullptr);
        frame->Show(true);
        frame->AddEntry(L"Song");
        frame->saveOutcome = row.save;
        wxWeakRef<wxWindow> alive(frame);
        MessageBoxScript boxes({row.answer});
        frame->Close();
        // A window that closes goes at the next idle time; one that stays
        // is still there once the event loop has nothing left to do.
        if (row.closes)
            PumpUntil([&] { return !alive; });
        else
            EXPECT_TRUE(PumpUntilSettled());
        EXPECT_EQ(!alive, row.closes);
        EXPECT_EQ(boxes.Asked().size(), 1u);
        if (alive) {
            EXPECT_TRUE(frame->IsModified());
            EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
            frame->Destroy();
            PumpUntil([&] { return !alive; });
        }
    }
}

TEST_F(MainWindowTest, RefusesToStartWithoutProducts)
{
    const std::vector<uint8_t> noProducts =
        MakeZip({{"Products.xml", "<ORDIVO><PRODUCTS/></ORDIVO>"}});
    const std::vector<uint8_t> notAnArchive(64, 0x55);
    struct Row {
        const char* name;
        const std::vector<uint8_t>* archive;  // null: none registered
        const char* message;
    };
    const Row rows[] = {
        {"archive holds no product", &noProducts, "holds no instrument model"},
        {"archive unreadable", &notAnArchive, "holds no entry"},
        {"archive missing", nullptr, "missing from the program"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Lumora::Ordivo::CProductsDB::GetInstance()->ClearProducts();
        CProgramResources::Register({nullptr, 101u, 113u,
                                     row.archive ? row.archive->data() : nullptr,
                                     row.archive ? row.archive->size() : 0u});
        MessageBoxScript boxes({wxOK});
        EXPECT_EQ(CreateFrame(), nullptr);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_NE(boxes.Asked()[0].message.Find(row.message), wxNOT_FOUND)
            << boxes.Asked()[0].message.ToStdString();
        EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
        PumpUntilSettled();
    }
}

}  // namespace
