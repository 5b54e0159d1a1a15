// The main window under Xvfb: its state right after creation, the clearing
// of the book with its save question, closing with and without changes,
// and a refused start without a product database.
#include "app/AppTestSupport.h"
#include "app/MainMenus.h"
#include "app/OrdivoApp.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "platform/ProgramResources.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <memory>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace {

constexpr long kFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX |
                             wxMAXIMIZE_BOX | wxCLOSE_BOX | wxTAB_TRAVERSAL;

enum class ESaveOutcome { Saved, Failed, Cancelled };

// The main window with its save step scripted and its controls in reach.
class TestFrame : public frmTDEdit {
public:
    ESaveOutcome saveOutcome = ESaveOutcome::Saved;
    int saves = 0;

    bool Save() override
    {
        ++saves;
        if (saveOutcome != ESaveOutcome::Saved)
            return false;
        modified = false;
        return true;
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

    void AddEntry(const wchar_t* name)
    {
        auto entry = std::make_shared<Lumora::Ordivo::SingleTDSongStorage>(name, 3, targetBank);
        ASSERT_TRUE(songsStore->Add(entry));
        modified = true;
    }
};

TestFrame* CreateFrame()
{
    auto* frame = new TestFrame;
    if (!frame->Create(nullptr, kMainWindowId, kMainWindowCaption, wxDefaultPosition,
                       wxSize(500, 400), kFrameStyle)) {
        frame->Destroy();
        return nullptr;
    }
    return frame;
}

// The window's area on screen, in the coordinates of the screen.
wxRect ScreenArea(const wxWindow* window)
{
    return wxRect(window->GetScreenPosition(), window->GetSize());
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { UseFixtureProducts(); }
    void TearDown() override
    {
        ResetUiSeamsForTest();
        UseProgramProducts();
        PumpFor(20);
    }
};

// At the start-up size of 500 by 400 the header row and the counters row
// fit: the target label and the "Total:" group with its last text lie inside
// the frame and inside the book panel.
TEST_F(MainWindowTest, EveryControlShowsAtTheStartSize)
{
    TestFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    frame->Show(true);
    // Under load the size events may come late: wait for the splitter to
    // have placed the book panel, then for its own layout.
    ASSERT_TRUE(PumpUntil([&] { return frame->BookPanel()->GetSize() == wxSize(500, 200); }, 5000))
        << frame->BookPanel()->GetSize().x << "x" << frame->BookPanel()->GetSize().y;
    PumpFor(200);
    ASSERT_EQ(frame->GetSize(), wxSize(500, 400));
    const wxRect outer = frame->GetScreenRect();
    const wxRect book = ScreenArea(frame->BookPanel());
    wxWindow* totalSongs = frame->Total()->GetNextSibling();
    ASSERT_NE(totalSongs, nullptr);
    for (const wxWindow* control : {static_cast<const wxWindow*>(frame->Target()),
                                    static_cast<const wxWindow*>(frame->Total()),
                                    static_cast<const wxWindow*>(totalSongs)}) {
        SCOPED_TRACE(control->GetLabel().ToStdString());
        const wxRect area = ScreenArea(control);
        EXPECT_TRUE(outer.Contains(area)) << area.x << "," << area.y << " " << area.width << "x"
                                          << area.height;
        EXPECT_TRUE(book.Contains(area));
        EXPECT_GE(area.width, control->GetBestSize().x);
    }
    EXPECT_FALSE(SaveScreenshot(frame, "frmTDEdit-500x400").empty());
    frame->Destroy();
}

TEST_F(MainWindowTest, RightAfterCreation)
{
    TestFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), wxString(kApplicationName) + " - (new SET)");
    for (wxStaticText* counter : {frame->Total(), frame->Filtered(), frame->Lists(), frame->Current()})
        EXPECT_EQ(counter->GetLabel(), "0");
    EXPECT_FALSE(frame->FilterCheck()->GetValue());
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
    frame->Raise();
    EXPECT_TRUE(PumpUntil([&] { return GetFocusedWindow() == frame->DataList(); }, 2000));
    frame->SetSize(100, 100);
    PumpFor(100);
    EXPECT_GE(frame->GetSize().x, 280);
    EXPECT_GE(frame->GetSize().y, 240);
    frame->SetSize(700, 500);
    EXPECT_FALSE(SaveScreenshot(frame, "frmTDEdit").empty());

    wxWeakRef<wxWindow> alive(frame);
    MessageBoxScript boxes;  // not modified: nothing is asked
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    EXPECT_TRUE(boxes.Asked().empty());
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
        frame->SetModified(row.modified);
        frame->saveOutcome = row.save;
        frame->saves = 0;
        MessageBoxScript boxes;
        if (row.answer)
            boxes.Queue(row.answer);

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
        EXPECT_EQ(frame->Total()->GetLabel(), row.cleared ? "0" : "0");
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
        PumpUntil([&] { return !alive; }, row.closes ? 5000 : 200);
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
    const std::vector<uint8_t> noProducts = MakeZip({{"Products.xml", "<ORDIVO><PRODUCTS/></ORDIVO>"}});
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
        PumpFor(20);
    }
}

}  // namespace
