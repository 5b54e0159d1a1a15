// The target under Xvfb: the target choice dialog (its products in database
// order, the name put in and read back, unknown names, the ways of ending
// it) and the main window's target change (labels, sort state, the shown
// list, entries the new target cannot take leaving store and lists, the
// same bank again, unknown names).
#include "app/ListsItemData.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/TargetDialog.h"
#include "app/WindowTestSupport.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "platform/RMApi.h"

#include <gtest/gtest.h>

#include <functional>

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/weakref.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

namespace {

using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;

class TargetTest : public FixtureProductsTest {};

dlgTarget* MakeTargetDialog()
{
    return new dlgTarget(nullptr, dlgTarget::kDialogId, wxS("Target"), wxDefaultPosition,
                         wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
}

TEST_F(TargetTest, DialogListsProductsAndGivesBackTheChosenName)
{
    // The database as the main window loads it.
    frmTDEdit* frame = CreateMainFrame<frmTDEdit>();
    ASSERT_NE(frame, nullptr);
    dlgTarget* dialog = MakeTargetDialog();
    wxComboBox* combo = dialog->GetCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetId(), 10034);
    EXPECT_EQ(dialog->GetId(), 10001);
    EXPECT_EQ(dialog->GetTitle(), "Target");
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(0), "Fixture Gen3");
    EXPECT_EQ(combo->GetString(1), "Fixture Gen2");

    std::wstring name;
    dialog->SetTarget(wxS("Fixture Gen2"));
    dialog->GetTarget(name);
    EXPECT_EQ(name, L"Fixture Gen2");
    dialog->SetTarget(wxS("No Such Model"));
    dialog->GetTarget(name);
    EXPECT_EQ(name, L"");

    dialog->SetTarget(wxS("Fixture Gen2"));
    dialog->Show();
    ASSERT_TRUE(WaitUntilShown(dialog));
    EXPECT_TRUE(LayoutIsSound(dialog));
    EXPECT_TRUE(ScreenshotShowsWindow(dialog, "dlgTarget"));
    dialog->Hide();

    struct Row {
        const char* name;
        std::function<void()> end;
        int expected;
    };
    // clang-format off
    const Row rows[] = {
        {"OK", [&] {
             wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
             click.SetEventObject(dialog->FindWindow(wxID_OK));
             dialog->FindWindow(wxID_OK)->ProcessWindowEvent(click);
         }, wxID_OK},
        {"Cancel", [&] {
             wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
             click.SetEventObject(dialog->FindWindow(wxID_CANCEL));
             dialog->FindWindow(wxID_CANCEL)->ProcessWindowEvent(click);
         }, wxID_CANCEL},
        {"Escape", [&] {
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_ESCAPE;
             key.SetEventObject(dialog);
             dialog->ProcessWindowEvent(key);
         }, wxID_CANCEL},
        {"close box", [&] { dialog->Close(); }, wxID_CANCEL},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShowModalWhile(dialog, row.end), row.expected);
    }
    dialog->GetTarget(name);
    EXPECT_EQ(name, L"Fixture Gen2");
    dialog->Destroy();
    frame->Destroy();
}

// The products combo takes no typing: keys typed into it leave the chosen
// product, so OK gives back a product of the database.
TEST_F(TargetTest, TypedKeysLeaveTheChosenProduct)
{
    frmTDEdit* frame = CreateMainFrame<frmTDEdit>();
    ASSERT_NE(frame, nullptr);
    dlgTarget* dialog = MakeTargetDialog();
    wxComboBox* combo = dialog->GetCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
    dialog->SetTarget(wxS("Fixture Gen2"));
    std::wstring name;
    EXPECT_EQ(ShowModalWhile(dialog,
                             [&] {
                                 EXPECT_TRUE(FocusedOnScreen(combo));
                                 for (int key : {int('X'), int('Y'), int(WXK_BACK), int('Z')})
                                     PressKey(key);
                                 EXPECT_EQ(combo->GetValue(), "Fixture Gen2");
                                 dialog->GetTarget(name);
                                 wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                                 click.SetEventObject(dialog->FindWindow(wxID_OK));
                                 dialog->FindWindow(wxID_OK)->ProcessWindowEvent(click);
                             }),
              wxID_OK);
    EXPECT_EQ(name, L"Fixture Gen2");
    dialog->Destroy();
    frame->Destroy();
}

class TargetFrame : public frmTDEdit {
public:
    wxStaticText* TargetLabel() const { return targetLabel; }
    wxStaticText* ListsCaption() const { return listsCaption; }
    Lumora::Pellis::wxVirtualReport* DataList() const { return dataList; }
    Lumora::Pellis::wxVirtualReport* CurrentList() const { return currentList; }
    std::shared_ptr<SingleTDSongStorage> Add(const wchar_t* name, uint8_t type)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, type, targetBank);
        entry->CreateStylePerf(false);
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    std::shared_ptr<SingleTDListStorage>
    AddShownList(const std::vector<std::shared_ptr<SingleTDSongStorage>>& entries)
    {
        auto list = std::make_shared<SingleTDListStorage>(L"Gig", songsStore.get());
        for (const auto& entry : entries) EXPECT_TRUE(list->Insert(entry, -1));
        const long row = listsList->InsertItem(0, wxS("Gig"));
        ListsItemData::Set(listsList, row, list);
        selectedList = list;
        listView->SetList(list);
        return list;
    }
    const void* SongDialogWindow() const { return songDialog ? songDialog->GetDialog() : nullptr; }
};

TEST_F(TargetTest, ChangeKeepsSortAndShownListAndDropsWhatTheTargetCannotTake)
{
    auto* frame = CreateMainFrame<TargetFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->TargetLabel()->GetLabel(), "Target: Fixture Gen3");
    EXPECT_EQ(frame->ListsCaption()->GetLabel(), "Set Lists");
    auto* gen3Version = frame->GetTargetBank()->GetOwner();
    EXPECT_EQ(CRMApi::GetInstance()->GetConfigProvider(), gen3Version);

    auto style = frame->Add(L"Style Entry", 3);
    auto midi = frame->Add(L"Midi Entry", 1);
    auto list = frame->AddShownList({style, midi, style});
    frame->DataList()->SetSortIndicator(2, false);

    // The same bank again: new views and entry dialog, no entry changes.
    const void* dialogBefore = frame->SongDialogWindow();
    frame->ApplyTarget(frame->GetTargetBank());
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 2u);
    EXPECT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(frame->DataList()->GetSortColumn(), 2);
    EXPECT_FALSE(frame->DataList()->IsSortAscending());
    EXPECT_EQ(frame->CurrentList()->GetItemCount(), 3);
    if (dialogBefore) {
        EXPECT_NE(frame->SongDialogWindow(), dialogBefore);
    }

    // Unknown names and a null bank change nothing.
    EXPECT_FALSE(frame->SetTarget(wxS("No Such Model")));
    EXPECT_FALSE(frame->SetTarget(wxS("fixture gen2")));  // names compare with case
    frame->ApplyTarget(nullptr);
    EXPECT_EQ(frame->GetTargetBank()->GetOwner(), gen3Version);

    // A model that cannot read the entries' performances: they leave the
    // store and the list; sort and shown list stay.
    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
    EXPECT_EQ(frame->TargetLabel()->GetLabel(), "Target: Fixture Gen2");
    EXPECT_EQ(frame->ListsCaption()->GetLabel(), "Custom Lists");
    EXPECT_EQ(CRMApi::GetInstance()->GetConfigProvider(), frame->GetTargetBank()->GetOwner());
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 0u);
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(list->GetTargetBank(), frame->GetTargetBank());
    EXPECT_EQ(frame->DataList()->GetSortColumn(), 2);
    EXPECT_FALSE(frame->DataList()->IsSortAscending());
    EXPECT_EQ(frame->CurrentList()->GetItemCount(), 0);
    frame->Destroy();
}

// Only an entry dialog that exists while the configuration is read (made by
// the configured target) takes its placement from "TDSongFrame".
TEST_F(TargetTest, EntryDialogPlacementComesBackWithTheConfiguredTarget)
{
    const auto close = [](frmTDEdit* frame) {
        wxWeakRef<wxWindow> alive(frame);
        frame->Close();
        EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    };
    auto* first = CreateMainFrame<TargetFrame>();
    ASSERT_NE(first, nullptr);
    ISongDialog* dialog = first->GetSongDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->GetDialog()->SetSize(120, 80, 520, 410);
    const wxRect placed = dialog->GetDialog()->GetRect();
    close(first);
    wxConfigBase* config = wxConfigBase::Get();
    long xy0 = 0;
    EXPECT_TRUE(config->Read(wxS("/TDFrame/TDSongFrame/XY0"), &xy0));
    EXPECT_EQ(xy0, placed.x * 65536L + placed.y);

    auto* second = CreateMainFrame<TargetFrame>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetSongDialog(), nullptr);
    EXPECT_EQ(second->GetSongDialog()->GetDialog()->GetRect().GetTopLeft(), placed.GetTopLeft());
    second->SetModified(false);
    second->Destroy();

    // Without "Target" the dialog comes from the first product, after the
    // configuration was read.
    ASSERT_TRUE(config->DeleteEntry(wxS("/TDFrame/Target")));
    auto* third = CreateMainFrame<TargetFrame>();
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third->GetSongDialog(), nullptr);
    EXPECT_NE(third->GetSongDialog()->GetDialog()->GetRect().GetTopLeft(), placed.GetTopLeft());
    DestroyAndWait(third);
}

}  // namespace
