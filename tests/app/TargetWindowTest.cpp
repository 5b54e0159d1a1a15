// The target under Xvfb: the target choice dialog (its products in database
// order, the name put in and read back, unknown names, the ways of ending
// it) and the main window's target change (labels, sort state, the shown
// list, entries the new target cannot take leaving store and lists, the
// same bank again, unknown names).
#include "app/BookTestFrame.h"
#include "app/ListMessageBox.h"
#include "app/ListsItemData.h"
#include "app/MainMenus.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/TDPreferences.h"
#include "app/TDTuneDeckView.h"
#include "app/TargetDialog.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "platform/RMApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/grid.h>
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

class TargetFrame : public BookTestFrame {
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

    // A model that cannot read the style's performance: the style leaves
    // the store and the list, the song stays; sort and shown list stay.
    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
    EXPECT_EQ(frame->TargetLabel()->GetLabel(), "Target: Fixture Gen2");
    EXPECT_EQ(frame->ListsCaption()->GetLabel(), "Custom Lists");
    EXPECT_EQ(CRMApi::GetInstance()->GetConfigProvider(), frame->GetTargetBank()->GetOwner());
    EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Midi Entry"});
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetTargetBank(), frame->GetTargetBank());
    EXPECT_EQ(frame->DataList()->GetSortColumn(), 2);
    EXPECT_FALSE(frame->DataList()->IsSortAscending());
    EXPECT_EQ(frame->CurrentList()->GetItemCount(), 1);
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

// The whole path of a change of target, as a user takes it with the demo SET
// (songs, an empty entry and styles, made for the newest model): opened for
// an older model, every entry is there; opened for the newest and changed to
// an older one in the preferences, only the styles (whose performances the
// older model cannot load) are listed and leave; the save says they left with
// the change of target, and the SET opened again holds everything else.
TEST_F(TargetTest, ChangeToAnOlderModelKeepsTheSongsAndTheEmptyEntry)
{
    UseProgramProducts();
    const std::filesystem::path root = MakeTestFolder("target-keeps-songs-");
    // The test's folder stands for the medium of its SETs.
    WatchMediumForTest(wxString::FromUTF8(root.string()));
    const std::vector<std::wstring> all{L"Morning Walk", L"Harbour Lights", L"Night Train",
                                        L"Sunny Side",   L"Waltz Practice", L"Bossa Lesson",
                                        L"Empty Slot"};
    const std::vector<std::wstring> styles{L"Waltz Practice", L"Bossa Lesson"};
    const std::vector<std::wstring> kept{L"Morning Walk", L"Harbour Lights", L"Night Train",
                                         L"Sunny Side", L"Empty Slot"};
    const std::vector<std::vector<std::wstring>> keptLists{
        {L"Evening Set", L"Harbour Lights", L"Night Train"},
        {L"Warm Up", L"Morning Walk", L"Sunny Side", L"Morning Walk"}};
    for (const char* older : {"Sibe v1.1", "SibeLe", "Tulk"}) {
        SCOPED_TRACE(older);
        const std::filesystem::path set = root / older / "DEMO.SET";
        std::wstring error;
        ASSERT_TRUE(demoset::WriteDemoSet(set.wstring(), error)) << error;
        const wxString setPath = wxString::FromUTF8(set.string());
        auto* frame = CreateMainFrame<TargetFrame>();
        ASSERT_NE(frame, nullptr);
        MessageBoxScript boxes;

        // Opened for the older model: every entry, and no list of any.
        {
            ModalActions noList({});
            ASSERT_TRUE(frame->SetTarget(wxString::FromUTF8(older)));
            frame->OpenSET(setPath);
        }
        EXPECT_EQ(frame->BookNames(), all);

        // Opened for the newest, then changed to the older one.
        ASSERT_TRUE(frame->ClearAll());
        ASSERT_TRUE(frame->SetTarget(wxS("Rova")));
        frame->OpenSET(setPath);
        ASSERT_EQ(frame->BookNames(), all);
        wxString message;
        std::vector<std::wstring> listed;
        {
            ModalActions actions({
                [](wxDialog* shown) {
                    ASSERT_NE(dynamic_cast<frmTDPreferences*>(shown), nullptr);
                    Press(shown, ID_PREF_CHANGE_TARGET);
                    Press(shown, wxID_OK);
                },
                [older](wxDialog* target) {
                    auto* dialog = dynamic_cast<dlgTarget*>(target);
                    ASSERT_NE(dialog, nullptr);
                    dialog->GetCombo()->SetValue(wxString::FromUTF8(older));
                    Press(dialog, wxID_OK);
                },
                [&](wxDialog* list) {
                    auto* box = dynamic_cast<ListMessageBox*>(list);
                    ASSERT_NE(box, nullptr);
                    message = box->GetMessageText()->GetLabel();
                    for (int row = 0; row < box->GetGrid()->GetNumberRows(); ++row)
                        listed.push_back(box->GetGrid()->GetCellValue(row, 0).ToStdWstring());
                    Press(list, wxID_OK);
                },
            });
            wxCommandEvent preferences(wxEVT_MENU, ID_MENU_PREFERENCES);
            frame->ProcessWindowEvent(preferences);
            EXPECT_EQ(actions.Left(), 0u);
        }
        EXPECT_EQ(message, "The following entries are not supported in the selected Target.\nIf "
                           "you choose to continue, they will be deleted from memory.");
        EXPECT_EQ(listed, styles);
        EXPECT_EQ(frame->TargetLabel()->GetLabel(), "Target: " + wxString::FromUTF8(older));
        EXPECT_EQ(frame->BookNames(), kept);
        EXPECT_EQ(frame->ListContents(), keptLists);

        // The save says why the styles go, and writes on Yes.
        boxes.Queue(wxYES);
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message,
                  "The save drops 2 entries read from it that left the book when the target "
                  "changed.\r\nDo you want to continue?");

        // Opened again, for the older model: everything kept is there.
        ASSERT_TRUE(frame->ClearAll());
        {
            ModalActions noList({});
            frame->OpenSET(setPath);
        }
        EXPECT_EQ(frame->BookNames(), kept);
        EXPECT_EQ(frame->ListContents(), keptLists);
        EXPECT_EQ(boxes.Asked().size(), 1u);
        frame->SetModified(false);
        DestroyAndWait(frame);
    }
    std::filesystem::remove_all(root);
}
