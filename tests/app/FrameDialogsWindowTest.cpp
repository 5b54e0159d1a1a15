// The main window's preferences, song remap and about commands under Xvfb,
// driven through their menu commands: fonts and colours applied with the
// same target, a new target through the target dialog with its list of
// entries it cannot keep (Cancel keeps the target, OK drops the entries), a
// model without a song database refused, all of it kept after a restart;
// remap runs with valid tables, a missing table, an unreadable table,
// the keyboard on the result after a run, removed entries saved
// into a new SET that then opens, a refused folder, a second run that starts
// afresh, the demo SET with its tables; the about box.
#include "app/BookTestFrame.h"
#include "app/ListMessageBox.h"
#include "app/MainMenus.h"
#include "app/ScrolledRows.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/TDAbout.h"
#include "app/TDEdit.h"
#include "app/TDPreferences.h"
#include "app/TDRemap.h"
#include "app/TDTuneDeckView.h"
#include "app/TargetDialog.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

namespace fs = std::filesystem;
using Lumora::Ordivo::SingleTDSongStorage;
using SongPtr = std::shared_ptr<SingleTDSongStorage>;

class DialogsFrame : public BookTestFrame {
public:
    SongPtr AddStyle(const wchar_t* name, uint8_t bank, uint8_t position)
    {
        auto entry =
            std::make_shared<SingleTDSongStorage>(name, Lumora::Ordivo::kSongStyle, targetBank);
        entry->SetStyleBank(bank);
        entry->SetStylePosition(position);
        entry->ClearModified();
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    Lumora::Pellis::wxVirtualReport* DataList() const { return dataList; }
    Lumora::Pellis::wxVirtualReport* CurrentList() const { return currentList; }
    wxListView* ListsList() const { return listsList; }
    wxStaticText* TargetLabel() const { return targetLabel; }
    frmTDRemap* RemapDialog() const { return remapDialog; }
    uint32_t EditedColour() const { return editedColour; }
    uint32_t EditedStyle() const { return editedFontStyle; }
};

class FrameDialogsTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        frame = CreateMainFrame<DialogsFrame>();
        ASSERT_NE(frame, nullptr);
        frame->Show(true);
        // The dialogs open over the window once the window manager has
        // placed it.
        ASSERT_TRUE(ShownOnScreen(frame));
        folder = fs::temp_directory_path() /
                 ("tdedit-dialogs-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        if (frame) {
            // Gone before the product database changes under it.
            frame->SetModified(false);
            wxWeakRef<wxWindow> alive(frame);
            frame->Destroy();
            EXPECT_TRUE(PumpUntil([&] { return !alive; }));
        }
        fs::remove_all(folder);
        FixtureProductsTest::TearDown();
    }
    std::string WriteTable(const char* name, const char* text)
    {
        const fs::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

    DialogsFrame* frame = nullptr;
    fs::path folder;
};

// ----- preferences -----

TEST_F(FrameDialogsTest, SameTargetAppliesOnlyFontsAndColours)
{
    ISongDialog* entryDialog = frame->GetSongDialog();
    Lumora::Ordivo::CBank* bank = frame->GetTargetBank();
    const wxFont bookFont(wxFontInfo(13).Family(wxFONTFAMILY_SWISS));
    const wxFont listsFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold());
    ModalActions actions({[&](wxDialog* shown) {
        auto* dialog = dynamic_cast<frmTDPreferences*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetId(), ID_PREFERENCES_DIALOG);
        EXPECT_EQ(dialog->GetTitle(), "Preferences");
        // Filled from the lists.
        EXPECT_EQ(dialog->GetTargetLabel()->GetLabel(), "Fixture Gen3");
        EXPECT_EQ(dialog->GetOddSample()->GetFont().GetPointSize(),
                  frame->DataList()->GetFont().GetPointSize());
        EXPECT_EQ(dialog->GetEditedSample()->GetForegroundColour(), *wxRED);
        EXPECT_TRUE(LayoutIsSound(dialog));
        EXPECT_TRUE(ScreenshotShowsWindow(dialog, "frmTDPreferences"));
        dialog->ShowFontSample(dialog->GetOddSample(), bookFont, wxColour(0, 0, 128));
        dialog->GetOddSample()->SetBackgroundColour(wxColour(250, 250, 240));
        dialog->GetEvenSample()->SetBackgroundColour(wxColour(230, 240, 255));
        dialog->GetEditedSample()->SetForegroundColour(wxColour(0, 128, 0));
        dialog->SetFontStyle(kFontStyleBold | kFontStyleItalic);
        dialog->ShowFontSample(dialog->GetListsSample(), listsFont, wxColour(64, 0, 0));
        dialog->GetListsSample()->SetBackgroundColour(wxColour(255, 255, 200));
        dialog->ShowFontSample(dialog->GetSelectedSample(), listsFont, wxColour(0, 64, 0));
        dialog->GetSelectedSample()->SetBackgroundColour(wxColour(200, 255, 255));
        Press(dialog, wxID_OK);
    }});
    MessageBoxScript boxes;
    frame->Command(ID_MENU_PREFERENCES);
    EXPECT_EQ(actions.Left(), 0u);

    EXPECT_EQ(frame->DataList()->GetFont().GetPointSize(), 13);
    EXPECT_EQ(frame->DataList()->GetForegroundColour(), wxColour(0, 0, 128));
    EXPECT_EQ(frame->DataList()->GetBackgroundColour(), wxColour(250, 250, 240));
    EXPECT_EQ(frame->DataList()->GetAltBackgroundColour(), wxColour(230, 240, 255));
    EXPECT_EQ(frame->EditedColour(), 0x02008000u);
    EXPECT_EQ(frame->EditedStyle(), 3u);
    EXPECT_EQ(frame->ListsList()->GetFont().GetPointSize(), 11);
    EXPECT_EQ(frame->ListsList()->GetBackgroundColour(), wxColour(255, 255, 200));
    EXPECT_EQ(frame->CurrentList()->GetForegroundColour(), wxColour(0, 64, 0));
    // The current list shows no alternating rows afterwards.
    EXPECT_EQ(frame->CurrentList()->GetAltBackgroundColour(),
              frame->CurrentList()->GetBackgroundColour());
    EXPECT_EQ(frame->CurrentList()->GetBackgroundColour(), wxColour(200, 255, 255));
    // The target, and so the entry dialog, stay.
    EXPECT_EQ(frame->GetTargetBank(), bank);
    EXPECT_EQ(frame->GetSongDialog(), entryDialog);
    EXPECT_TRUE(frame->DataList()->IsShown());
    EXPECT_TRUE(boxes.Asked().empty());
}

TEST_F(FrameDialogsTest, CancelChangesNothing)
{
    const wxFont before = frame->DataList()->GetFont();
    ModalActions actions({[&](wxDialog* shown) {
        auto* dialog = dynamic_cast<frmTDPreferences*>(shown);
        dialog->ShowFontSample(dialog->GetOddSample(), wxFont(wxFontInfo(20)), *wxGREEN);
        dialog->SetTarget(wxS("Fixture Gen2"));
        Press(dialog, wxID_CANCEL);
    }});
    frame->Command(ID_MENU_PREFERENCES);
    EXPECT_EQ(frame->DataList()->GetFont(), before);
    EXPECT_EQ(frame->TargetLabel()->GetLabel(), "Target: Fixture Gen3");
}

// The target dialog from "Change...": Cancel keeps the name, a chosen
// product shows at once; then the entries Fixture Gen2 cannot keep are
// listed: Cancel, and Return, its default, keep target and entries (the
// colours stay applied), OK drops them and applies the target.
TEST_F(FrameDialogsTest, NewTargetListsTheEntriesItCannotKeep)
{
    frame->AddStyle(L"Gen3 Style", 0, 1);
    ASSERT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    struct Row {
        const char* name;
        int listAnswer;
        const char* target;
        size_t entries;
    };
    // Return is pressed as a key: the list's default button answers, also
    // after a click on a name.
    constexpr int kReturn = -1;
    constexpr int kReturnOnName = -2;
    const Row rows[] = {
        {"Cancel keeps the target", wxID_CANCEL, "Target: Fixture Gen3", 1},
        {"Return keeps the target", kReturn, "Target: Fixture Gen3", 1},
        {"Return on a clicked name keeps the target", kReturnOnName, "Target: Fixture Gen3", 1},
        {"OK drops the entries", wxID_OK, "Target: Fixture Gen2", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ISongDialog* entryDialog = frame->GetSongDialog();
        ModalActions actions({
            [&](wxDialog* shown) {
                auto* dialog = dynamic_cast<frmTDPreferences*>(shown);
                ASSERT_NE(dialog, nullptr);
                dialog->GetEvenSample()->SetBackgroundColour(wxColour(1, 2, 3));
                Press(dialog, ID_PREF_CHANGE_TARGET);  // cancelled: the name stays
                EXPECT_EQ(dialog->GetTargetLabel()->GetLabel(), "Fixture Gen3");
                Press(dialog, ID_PREF_CHANGE_TARGET);  // Fixture Gen2 chosen
                EXPECT_EQ(dialog->GetTargetLabel()->GetLabel(), "Fixture Gen2");
                Press(dialog, wxID_OK);
            },
            [](wxDialog* target) {
                EXPECT_NE(dynamic_cast<dlgTarget*>(target), nullptr);
                Press(target, wxID_CANCEL);
            },
            [](wxDialog* target) {
                auto* dialog = dynamic_cast<dlgTarget*>(target);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->GetCombo()->GetValue(), "Fixture Gen3");
                dialog->GetCombo()->SetValue(wxS("Fixture Gen2"));
                Press(dialog, wxID_OK);
            },
            [&](wxDialog* list) {
                EXPECT_EQ(list->GetId(), 10044);
                // Dropping entries is no default answer.
                auto* box = dynamic_cast<ListMessageBox*>(list);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->GetDefaultItem(), box->GetButton(wxID_CANCEL));
                if (row.listAnswer != kReturn && row.listAnswer != kReturnOnName) {
                    Press(list, row.listAnswer);
                    return;
                }
                // A real key goes to the window that has the keyboard.
                ASSERT_TRUE(FocusedOnScreen(box));
                const wxRect area = box->GetScreenRect();
                wxUIActionSimulator keys;
                keys.MouseMove(area.GetPosition() + wxPoint(area.width / 2, 10));
                if (row.listAnswer == kReturnOnName) {
                    // As a click on the first name leaves the box.
                    box->SelectItem(0);
                    box->FocusGrid();
                    EXPECT_TRUE(FocusedOnScreen(box->GetGrid()));
                }
                keys.Char(WXK_RETURN);
            },
        });
        frame->Command(ID_MENU_PREFERENCES);
        EXPECT_EQ(actions.Left(), 0u);
        EXPECT_EQ(frame->TargetLabel()->GetLabel(), row.target);
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), row.entries);
        EXPECT_EQ(frame->DataList()->GetAltBackgroundColour(), wxColour(1, 2, 3));
        EXPECT_EQ(frame->GetSongDialog() != entryDialog, row.listAnswer == wxID_OK);
    }
}

TEST_F(FrameDialogsTest, ModelWithoutSongDatabaseKeepsTheTarget)
{
    Lumora::Ordivo::CBank* bank = frame->GetTargetBank();
    ModalActions actions({[&](wxDialog* shown) {
        auto* dialog = dynamic_cast<frmTDPreferences*>(shown);
        dialog->GetEvenSample()->SetBackgroundColour(wxColour(9, 8, 7));
        dialog->SetTarget(wxS("No Such Model"));
        Press(dialog, wxID_OK);
    }});
    MessageBoxScript boxes({wxOK});
    frame->Command(ID_MENU_PREFERENCES);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked()[0].message.Contains("No Such Model"));
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(frame->GetTargetBank(), bank);
    EXPECT_EQ(frame->DataList()->GetAltBackgroundColour(), wxColour(9, 8, 7));
}

// What the preferences applied is written when the window closes and read
// by the next one: fonts, colours, the edited lines' look and the target.
TEST_F(FrameDialogsTest, PreferencesAreKeptAfterARestart)
{
    ModalActions actions({
        [&](wxDialog* shown) {
            auto* dialog = dynamic_cast<frmTDPreferences*>(shown);
            ASSERT_NE(dialog, nullptr);
            dialog->ShowFontSample(dialog->GetOddSample(),
                                   wxFont(wxFontInfo(15).Family(wxFONTFAMILY_SWISS)),
                                   wxColour(0, 0, 128));
            dialog->GetEvenSample()->SetBackgroundColour(wxColour(230, 240, 255));
            dialog->GetEditedSample()->SetForegroundColour(wxColour(0, 128, 0));
            dialog->SetFontStyle(kFontStyleItalic);
            dialog->GetListsSample()->SetBackgroundColour(wxColour(255, 255, 200));
            dialog->GetSelectedSample()->SetBackgroundColour(wxColour(200, 255, 255));
            Press(dialog, ID_PREF_CHANGE_TARGET);
            Press(dialog, wxID_OK);
        },
        [](wxDialog* target) {
            dynamic_cast<dlgTarget*>(target)->GetCombo()->SetValue(wxS("Fixture Gen2"));
            Press(target, wxID_OK);
        },
    });
    frame->Command(ID_MENU_PREFERENCES);
    ASSERT_EQ(actions.Left(), 0u);
    ASSERT_EQ(frame->TargetLabel()->GetLabel(), "Target: Fixture Gen2");
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    frame = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return !alive; }));

    frame = CreateMainFrame<DialogsFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->TargetLabel()->GetLabel(), "Target: Fixture Gen2");
    EXPECT_EQ(frame->DataList()->GetFont().GetPointSize(), 15);
    EXPECT_EQ(frame->DataList()->GetForegroundColour(), wxColour(0, 0, 128));
    EXPECT_EQ(frame->DataList()->GetAltBackgroundColour(), wxColour(230, 240, 255));
    EXPECT_EQ(frame->EditedColour() & 0xFFFFFFu, 0x008000u);
    EXPECT_EQ(frame->EditedStyle(), 1u);
    EXPECT_EQ(frame->ListsList()->GetBackgroundColour(), wxColour(255, 255, 200));
    EXPECT_EQ(frame->CurrentList()->GetBackgroundColour(), wxColour(200, 255, 255));
    EXPECT_EQ(frame->CurrentList()->GetAltBackgroundColour(), wxColour(200, 255, 255));
}

// ----- song remap -----

// What the remap dialog is set to in one run.
struct SRemapSetting {
    std::string stylesTable;
    bool deleteNonIncluded = false;
    bool saveDeleted = false;
    std::string deletedSet;
};

SRemapSetting StylesOnly(const std::string& table)
{
    SRemapSetting setting;
    setting.stylesTable = table;
    return setting;
}

ModalActions::Action SetUpRemap(const SRemapSetting& setting, const std::string& screenshot = "")
{
    return [setting, screenshot](wxDialog* shown) {
        auto* dialog = dynamic_cast<frmTDRemap*>(shown);
        ASSERT_NE(dialog, nullptr);
        auto check = [&](int id, bool value) { TickCheckBox(dialog, id, value); };
        check(ID_REMAP_STYLE, true);
        dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_REMAP_STYLES_PATH))
            ->SetValue(setting.stylesTable);
        if (setting.deleteNonIncluded || setting.saveDeleted) {
            auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(ID_REMAP_DELETE));
            radio->SetValue(true);
            wxCommandEvent event(wxEVT_RADIOBUTTON, ID_REMAP_DELETE);
            dialog->GetEventHandler()->ProcessEvent(event);
            check(ID_REMAP_DELETE_NON_INCLUDED, setting.deleteNonIncluded);
            check(ID_REMAP_SAVE_DELETED, setting.saveDeleted);
            dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_REMAP_DELETED_PATH))
                ->SetValue(wxString::FromUTF8(setting.deletedSet));
        }
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Start");
        if (!screenshot.empty()) {
            EXPECT_TRUE(LayoutIsSound(dialog));
            EXPECT_TRUE(LayoutIsSound(dialog->FindWindow(kRowsWindowName)));
            EXPECT_TRUE(ScreenshotShowsWindow(dialog, screenshot));
        }
        Press(dialog, wxID_OK);
    };
}

wxString RemapLog(DialogsFrame* frame)
{
    return dynamic_cast<wxTextCtrl*>(frame->RemapDialog()->FindWindow(ID_REMAP_LOG))->GetValue();
}

// The line of the remap log that the caret stands at the start of (what a
// screen reader reads as the log takes the focus); "(not at a line's
// start)" otherwise.
wxString RemapCaretLine(DialogsFrame* frame)
{
    auto* log = dynamic_cast<wxTextCtrl*>(frame->RemapDialog()->FindWindow(ID_REMAP_LOG));
    long column = 0;
    long line = 0;
    if (!log->PositionToXY(log->GetInsertionPoint(), &column, &line) || column != 0)
        return wxS("(not at a line's start)");
    return log->GetLineText(line);
}

TEST_F(FrameDialogsTest, RemapWithValidTablesMovesStyles)
{
    SongPtr moved = frame->AddStyle(L"Moved", 0, 1);
    SongPtr kept = frame->AddStyle(L"Kept", 3, 3);
    const std::string table = WriteTable("styles.txt", "# demo\n1 2 5 6\n");
    ModalActions actions({SetUpRemap(StylesOnly(table), "frmTDRemap-before")});
    frame->Command(ID_MENU_SONG_REMAP);
    ASSERT_NE(frame->RemapDialog(), nullptr);
    EXPECT_EQ(actions.Left(), 0u);

    EXPECT_EQ(moved->GetStyleBank(), 4);
    EXPECT_EQ(moved->GetStylePosition(), 5);
    EXPECT_EQ(kept->GetStyleBank(), 3);
    EXPECT_TRUE(frame->IsModified());
    frmTDRemap* dialog = frame->RemapDialog();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(dialog->GetNesting(), 0);
    // One button, which closes: a run cannot be undone.
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Close");
    EXPECT_TRUE(dialog->FindWindow(wxID_OK)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(wxID_CANCEL)->IsShown());
    // One line per log line; the closing empty text ends it.
    EXPECT_EQ(RemapLog(frame), "Starting...\n'Moved': style remapped.\nOperation completed.\n\n");
    auto* gauge = dynamic_cast<wxGauge*>(dialog->FindWindow(ID_REMAP_GAUGE));
    EXPECT_EQ(gauge->GetValue(), gauge->GetRange());
    EXPECT_TRUE(LayoutIsSound(dialog));
    EXPECT_TRUE(LayoutIsSound(dialog->FindWindow(kRowsWindowName)));
    EXPECT_TRUE(ScreenshotShowsWindow(dialog, "frmTDRemap-after"));
    // "Close" hides the dialog; the next run offers Cancel again.
    Press(dialog, wxID_OK);
    EXPECT_FALSE(dialog->IsShown());
    dialog->Reset();
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Start");
    EXPECT_TRUE(dialog->FindWindow(wxID_CANCEL)->IsShown());
}

// After a run the dialog has the keyboard, in the log on the run's result,
// which a screen reader reads at once: Escape, a real key, closes it as
// "Close" does.
TEST_F(FrameDialogsTest, AfterARunTheKeyboardIsOnTheResultAndEscapeCloses)
{
    frame->AddStyle(L"Moved", 0, 1);
    const std::string table = WriteTable("styles.txt", "1 2 5 6\n");
    ModalActions actions({SetUpRemap(StylesOnly(table))});
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(actions.Left(), 0u);
    frmTDRemap* dialog = frame->RemapDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ShownOnScreen(dialog));
    auto* log = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_REMAP_LOG));
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(FocusedOnScreen(log)) << "the keyboard is not in the log";
    // Where the window manager's activation leaves it.
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    EXPECT_EQ(wxWindow::FindFocus(), log);
    EXPECT_EQ(RemapCaretLine(frame), "Operation completed.");
    if (AccessibilityBusOn()) EXPECT_TRUE(FocusedObjectOnTheBusNamed(wxS("Log")));
    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
    EXPECT_TRUE(WaitForServer(dialog, false));
}

// Start with "Style" ticked and no table runs nothing: the dialog says
// what is missing and stays open with every setting kept, Cancel then
// leaves the book as it was.
TEST_F(FrameDialogsTest, RemapWithoutItsTableRunsNothing)
{
    SongPtr entry = frame->AddStyle(L"Untouched", 0, 1);
    MessageBoxScript boxes({wxOK});
    bool stayed = false;
    ModalActions actions({[&](wxDialog* shown) {
        auto* dialog = dynamic_cast<frmTDRemap*>(shown);
        ASSERT_NE(dialog, nullptr);
        TickCheckBox(dialog, ID_REMAP_STYLE, true);
        Press(dialog, wxID_OK);
        stayed = dialog->IsModal();
        EXPECT_TRUE(dialog->IsStyleRemapChecked());
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Start");
        Press(dialog, wxID_CANCEL);
    }});
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(actions.Left(), 0u);
    EXPECT_TRUE(stayed) << "Start ran without a table";
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message,
              "No Style remap table is chosen.\nChoose a file containing the remapping table.");
    EXPECT_EQ(RemapLog(frame), "");
    EXPECT_FALSE(entry->IsModified());
    EXPECT_FALSE(frame->IsModified());
    EXPECT_FALSE(frame->RemapDialog()->IsShown());
}

TEST_F(FrameDialogsTest, UnreadableTableChangesNothingAndSavesNothing)
{
    SongPtr entry = frame->AddStyle(L"Untouched", 0, 1);
    // clang-format off
    const fs::path deleted = folder / "OUT.SET";
    ModalActions actions({SetUpRemap({(folder / "missing.txt").string(), true, true, deleted.string()})});
    // clang-format on
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(entry->GetStyleBank(), 0);
    EXPECT_FALSE(entry->IsModified());
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_FALSE(fs::exists(deleted));
    const wxString log = RemapLog(frame);
    EXPECT_TRUE(log.Contains("Error: cannot open table file '")) << log;
    EXPECT_TRUE(log.EndsWith("Errors occured.\n\n")) << log;
    EXPECT_EQ(frame->RemapDialog()->FindWindow(wxID_OK)->GetLabel(), "Close");
}

TEST_F(FrameDialogsTest, RemovedEntriesGoIntoANewSetThatOpens)
{
    frame->AddStyle(L"Listed", 0, 1);
    frame->AddStyle(L"Not Listed A", 7, 7);
    frame->AddStyle(L"Not Listed B", 7, 8);
    const std::string table = WriteTable("styles.txt", "1 2 1 3\n");
    const fs::path deleted = folder / "REMOVED.SET";
    ModalActions actions({SetUpRemap({table, true, true, deleted.string()})});
    MessageBoxScript boxes;
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(actions.Left(), 0u);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    EXPECT_TRUE(frame->IsModified());
    ASSERT_TRUE(fs::is_directory(deleted / "TuneDeck" / "SONGDB.TDD"));
    EXPECT_FALSE(fs::exists(deleted / "TuneDeck" / "LISTDB.TDL"));

    EXPECT_TRUE(boxes.Asked().empty());

    // The new SET opens with the two removed entries; it has no lists file,
    // which opening notes.
    frame->SetModified(false);
    boxes.Queue(wxOK);
    frame->OpenSET(wxString(deleted.string()));
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 2u);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked()[0].message.Contains("LISTDB.TDL")) << boxes.Asked()[0].message;
}

// Removed entries whose SET cannot be written go back into the book, and
// the log says so.
TEST_F(FrameDialogsTest, RemovedEntriesThatCannotBeSavedStayInTheBook)
{
    SongPtr listed = frame->AddStyle(L"Listed", 0, 1);
    SongPtr removedA = frame->AddStyle(L"Not Listed A", 7, 7);
    SongPtr removedB = frame->AddStyle(L"Not Listed B", 7, 8);
    auto both = frame->AddList(L"Both", {removedB, listed, removedA});
    auto kept = frame->AddList(L"Kept", {listed});
    const std::string table = WriteTable("styles.txt", "1 2 1 3\n");
    std::ofstream(folder / "plain") << "a file, no folder";
    const fs::path deleted = folder / "plain" / "REMOVED.SET";
    ModalActions actions({SetUpRemap({table, true, true, deleted.string()})});
    MessageBoxScript boxes({wxOK});
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(actions.Left(), 0u);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked()[0].message.StartsWith(wxS("Error creating SET directory '")))
        << boxes.Asked()[0].message;
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 3u);
    EXPECT_NE(frame->GetSongsStore()->FindByName(L"Not Listed A"), -1);
    EXPECT_NE(frame->GetSongsStore()->FindByName(L"Not Listed B"), -1);
    EXPECT_TRUE(RemapLog(frame).Contains(
        wxS("The deleted Songs could not be saved: 2 of 2 put back into the book.")))
        << RemapLog(frame);
    // That line, logged after the run, is the result the keyboard is on.
    EXPECT_EQ(RemapCaretLine(frame),
              "The deleted Songs could not be saved: 2 of 2 put back into the book.");
    // Back in the lists too, each in its old place.
    EXPECT_EQ(both->GetEntries(), (std::vector<SongPtr>{removedB, listed, removedA}));
    EXPECT_EQ(kept->GetEntries(), (std::vector<SongPtr>{listed}));
}

// The SET for the removed entries is replaced only as the user agreed to
// replace it: one that another editor saved into meanwhile is asked about
// again, and No puts the removed entries back into the book.
TEST_F(FrameDialogsTest, RemovedEntriesReplaceOnlyTheTuneDeckTheUserAgreedTo)
{
    frame->AddStyle(L"Listed", 0, 1);
    frame->AddStyle(L"Not Listed", 7, 7);
    const std::string table = WriteTable("styles.txt", "1 2 1 3\n");
    const fs::path deleted = folder / "HELD.SET";
    const fs::path bank = deleted / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD";
    fs::create_directories(bank.parent_path());
    std::ofstream(bank, std::ios::binary) << "theirs";
    const wxString overwrite =
        wxS("The destination SET already contains TuneDeck data.\r\nDo you want to overwrite it?");
    std::vector<wxString> asked;
    SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
        asked.push_back(message);
        if (message != overwrite) return static_cast<int>(wxNO);
        // Another editor saves there while the user is asked.
        std::ofstream(bank, std::ios::binary | std::ios::trunc) << "theirs, saved again";
        return static_cast<int>(wxYES);
    });
    ModalActions actions({SetUpRemap({table, true, true, deleted.string()})});
    frame->Command(ID_MENU_SONG_REMAP);
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(actions.Left(), 0u);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], overwrite);
    EXPECT_TRUE(asked[1].StartsWith(wxS("The TuneDeck of the SET '") + wxString(deleted.string()) +
                                    wxS("/' was changed by another program")))
        << asked[1];
    std::ifstream in(bank, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs, saved again");
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 2u);
    EXPECT_TRUE(RemapLog(frame).Contains(
        wxS("The deleted Songs could not be saved: 1 of 1 put back into the book.")))
        << RemapLog(frame);
}

TEST_F(FrameDialogsTest, SaveChosenWithNothingRemovedStillWritesTheSet)
{
    frame->AddStyle(L"Listed", 0, 1);
    const std::string table = WriteTable("styles.txt", "1 2 1 3\n");
    const fs::path deleted = folder / "EMPTY.SET";
    ModalActions actions({SetUpRemap({table, true, true, deleted.string()})});
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    EXPECT_TRUE(fs::is_directory(deleted / "TuneDeck" / "SONGDB.TDD"));
}

TEST_F(FrameDialogsTest, FolderForRemovedEntriesIsCheckedBeforeTheRun)
{
    frame->AddStyle(L"Not Listed", 7, 7);
    const std::string table = WriteTable("styles.txt", "1 2 1 3\n");
    fs::create_directories(folder / "HELD.SET" / "TuneDeck");
    fs::create_directories(folder / "CAPS.SET" / "TUNEDECK");
    fs::create_directories(folder / "LOCKED.SET" / "TuneDeck");
    // The TuneDeck of LOCKED.SET cannot be examined: it may hold data.
    FailingIO io;
    io.examinationFault = [](const wxString& path) {
        return path.EndsWith(wxS("LOCKED.SET/TuneDeck")) ? EACCES : 0;
    };
    frame->SetSetFolderIO(&io);
    struct SIOReset {
        frmTDEdit* frame;
        ~SIOReset() { frame->SetSetFolderIO(nullptr); }
    } ioReset{frame};
    struct Row {
        const char* name;
        std::string path;
        std::deque<int> answers;
        size_t entriesLeft;
    };
    const Row rows[] = {
        {"empty", "", {wxOK}, 1},
        {"relative", "OUT.SET", {wxOK}, 1},
        {"no .SET", (folder / "OUT").string(), {wxOK}, 1},
        {"holds TuneDeck data, No", (folder / "HELD.SET").string(), {wxNO}, 1},
        {"holds TuneDeck data, Cancel", (folder / "HELD.SET").string(), {wxCANCEL}, 1},
        {"holds TuneDeck data in capitals, No", (folder / "CAPS.SET").string(), {wxNO}, 1},
        {"a TuneDeck that cannot be examined, Return",
         (folder / "LOCKED.SET").string(),
         {MessageBoxScript::kPressReturn},
         1},
        // The overwrite is no default answer.
        {"holds TuneDeck data, Return",
         (folder / "HELD.SET").string(),
         {MessageBoxScript::kPressReturn},
         1},
        {"holds TuneDeck data, Yes", (folder / "HELD.SET").string(), {wxYES}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool refused = row.entriesLeft == 1;
        MessageBoxScript boxes(row.answers);
        // A refusal is said over the dialog, which stays open with what the
        // user set; the user then cancels.
        ModalActions actions({[&](wxDialog* shown) {
            SetUpRemap({table, true, true, row.path})(shown);
            if (!refused) return;
            EXPECT_TRUE(shown->IsModal());
            ASSERT_FALSE(boxes.Asked().empty());
            EXPECT_EQ(boxes.Asked()[0].parent, shown);
            auto* dialog = dynamic_cast<frmTDRemap*>(shown);
            EXPECT_TRUE(dialog->IsSaveDeletedChecked());
            EXPECT_TRUE(dialog->IsDeleteNonIncludedChecked());
            EXPECT_EQ(dialog->GetDeletedSETPath(), wxString::FromUTF8(row.path));
            EXPECT_EQ(dialog->GetStylesTablePath(), wxString::FromUTF8(table));
            Press(shown, wxID_CANCEL);
        }});
        frame->Command(ID_MENU_SONG_REMAP);
        EXPECT_EQ(actions.Left(), 0u);
        EXPECT_EQ(boxes.Left(), 0u);
        // A SET that holds, or may hold, TuneDeck data is asked about first,
        // No the default; the others are refused with OK.
        ASSERT_FALSE(boxes.Asked().empty());
        const bool asked = boxes.Asked()[0].message ==
                           "The destination SET already contains TuneDeck data.\r\nDo you "
                           "want to overwrite it?";
        EXPECT_EQ(asked, row.answers.front() != wxOK);
        if (asked) {
            EXPECT_EQ(boxes.Asked()[0].style, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
        }
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), row.entriesLeft);
        if (row.entriesLeft == 1) {
            // Nothing ran: the log stays empty.
            EXPECT_EQ(RemapLog(frame), "");
        }
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "OUT.SET"));
}

TEST_F(FrameDialogsTest, SecondRunStartsAfreshWithTheSameChoices)
{
    frame->AddStyle(L"Moved", 0, 1);
    const std::string table = WriteTable("styles.txt", "1 2 5 6\n");
    {
        ModalActions actions({SetUpRemap(StylesOnly(table))});
        frame->Command(ID_MENU_SONG_REMAP);
    }
    ASSERT_EQ(frame->RemapDialog()->FindWindow(wxID_OK)->GetLabel(), "Close");
    ModalActions actions({[&](wxDialog* shown) {
        auto* dialog = dynamic_cast<frmTDRemap*>(shown);
        ASSERT_EQ(dialog, frame->RemapDialog());
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_REMAP_LOG))->GetValue(), "");
        EXPECT_EQ(dynamic_cast<wxGauge*>(dialog->FindWindow(ID_REMAP_GAUGE))->GetValue(), 0);
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), "Start");
        EXPECT_TRUE(dialog->IsStyleRemapChecked());
        EXPECT_EQ(dialog->GetStylesTablePath(), table);
        Press(dialog, wxID_CANCEL);
    }});
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(actions.Left(), 0u);
    EXPECT_FALSE(frame->RemapDialog()->IsShown());
}

TEST_F(FrameDialogsTest, PadRemapFollowsTheTarget)
{
    // Fixture Gen3 reads performances and has pad banks.
    ModalActions actions({[](wxDialog* shown) {
        EXPECT_TRUE(shown->FindWindow(ID_REMAP_PAD)->IsEnabled());
        Press(shown, wxID_CANCEL);
    }});
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(actions.Left(), 0u);
}

// The demo SET with the tables the build writes beside it: its two style
// entries move.
TEST_F(FrameDialogsTest, DemoSetRemapsWithItsTables)
{
    const fs::path set = folder / "DEMO.SET";
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(set.wstring(), error));
    ASSERT_TRUE(demoset::WriteDemoRemapTables(set.wstring(), error));
    frame->OpenSET(wxString(set.string()));
    ASSERT_EQ(frame->GetSongsStore()->GetCount(), demoset::DemoEntries().size());
    ModalActions actions(
        {SetUpRemap(StylesOnly(fs::path(demoset::DemoStylesTableFile(set.wstring())).string()))});
    frame->Command(ID_MENU_SONG_REMAP);
    EXPECT_EQ(actions.Left(), 0u);
    const wxString log = RemapLog(frame);
    EXPECT_TRUE(log.Contains("'Waltz Practice': style remapped.")) << log;
    EXPECT_TRUE(log.Contains("'Bossa Lesson': style remapped.")) << log;
    EXPECT_TRUE(log.EndsWith("Operation completed.\n\n")) << log;
    EXPECT_TRUE(frame->IsModified());
}

// ----- about box -----

TEST_F(FrameDialogsTest, AboutBoxOpensAndCloses)
{
    ModalActions actions({[](wxDialog* shown) {
        EXPECT_NE(dynamic_cast<frmTDAbout*>(shown), nullptr);
        EXPECT_EQ(shown->GetId(), kAboutDialogId);
        EXPECT_EQ(shown->GetTitle(), "About TuneDeck Editor");
        Press(shown, wxID_CANCEL);
    }});
    frame->Command(ID_MENU_ABOUT);
    EXPECT_EQ(actions.Left(), 0u);
}

}  // namespace
