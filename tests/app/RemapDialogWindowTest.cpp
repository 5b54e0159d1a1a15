// The remap dialog on its own under Xvfb: the controls that its choices
// enable, the accessors that count only enabled boxes, the table choosers,
// Reset, and the progress display's nesting, gauge and log.
#include "app/TDRemap.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

constexpr long kRemapStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

class RemapDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = new frmTDRemap(nullptr, ID_REMAP_DIALOG, wxS("Song Remap"), wxDefaultPosition,
                                wxDefaultSize, kRemapStyle);
    }
    void TearDown() override
    {
        dialog->Destroy();
        ResetUiSeamsForTest();
        PumpUntilSettled();
    }
    template <class T>
    T* Find(int id)
    {
        return dynamic_cast<T*>(dialog->FindWindow(id));
    }
    void Check(int id, bool value) { TickCheckBox(dialog, id, value); }
    void Select(int id)
    {
        auto* radio = Find<wxRadioButton>(id);
        ASSERT_NE(radio, nullptr) << id;
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        dialog->GetEventHandler()->ProcessEvent(event);
    }
    void Tool(int id)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        dialog->GetEventHandler()->ProcessEvent(event);
    }
    bool Enabled(int id) { return dialog->FindWindow(id)->IsEnabled(); }
    wxButton* Ok() { return Find<wxButton>(wxID_OK); }
    wxString LogText() { return Find<wxTextCtrl>(ID_REMAP_LOG)->GetValue(); }
    wxGauge* Gauge() { return Find<wxGauge>(ID_REMAP_GAUGE); }

    frmTDRemap* dialog = nullptr;
};

TEST_F(RemapDialogTest, FreshDialogStartsWithNothingToRun)
{
    EXPECT_TRUE(Find<wxRadioButton>(ID_REMAP_DONT_DELETE)->GetValue());
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(Gauge()->GetValue(), 0);
    EXPECT_FALSE(Ok()->IsEnabled());
    for (int id : {ID_REMAP_STYLES_PATH, ID_REMAP_STYLES_TOOLBAR, ID_REMAP_DONT_DELETE,
                   ID_REMAP_DELETE, ID_REMAP_DELETE_NON_REMAPPED, ID_REMAP_DELETE_NON_INCLUDED,
                   ID_REMAP_SAVE_DELETED, ID_REMAP_DELETED_PATH, ID_REMAP_DELETED_TOOLBAR,
                   ID_REMAP_PADS_PATH, ID_REMAP_PADS_TOOLBAR})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_REMAP_STYLE));
    EXPECT_TRUE(Enabled(ID_REMAP_PAD));
    EXPECT_EQ(frmTDRemap::GetBitmapResource(wxS("res/folder.xpm")).GetSize(), wxSize(16, 16));
    EXPECT_FALSE(frmTDRemap::GetBitmapResource(wxS("res/other.xpm")).IsOk());
}

TEST_F(RemapDialogTest, ChoicesEnableTheirControlsAndAccessorsCountOnlyEnabledBoxes)
{
    // Ticked while "Style" is off: they keep their state and count for nothing.
    Find<wxCheckBox>(ID_REMAP_DELETE_NON_REMAPPED)->SetValue(true);
    Find<wxCheckBox>(ID_REMAP_DELETE_NON_INCLUDED)->SetValue(true);
    Find<wxCheckBox>(ID_REMAP_SAVE_DELETED)->SetValue(true);

    Check(ID_REMAP_STYLE, true);
    EXPECT_TRUE(Ok()->IsEnabled());
    EXPECT_TRUE(Enabled(ID_REMAP_STYLES_PATH));
    EXPECT_TRUE(Enabled(ID_REMAP_DELETE));
    EXPECT_FALSE(Enabled(ID_REMAP_DELETE_NON_REMAPPED));
    EXPECT_TRUE(dialog->IsStyleRemapChecked());
    EXPECT_FALSE(dialog->IsDeleteNonRemappedChecked());
    EXPECT_FALSE(dialog->IsSaveDeletedChecked());

    Select(ID_REMAP_DELETE);
    EXPECT_TRUE(Enabled(ID_REMAP_DELETE_NON_REMAPPED));
    EXPECT_TRUE(Enabled(ID_REMAP_DELETED_PATH));
    EXPECT_TRUE(Enabled(ID_REMAP_DELETED_TOOLBAR));
    EXPECT_TRUE(dialog->IsDeleteNonRemappedChecked());
    EXPECT_TRUE(dialog->IsDeleteNonIncludedChecked());
    EXPECT_TRUE(dialog->IsSaveDeletedChecked());

    Check(ID_REMAP_SAVE_DELETED, false);
    EXPECT_FALSE(Enabled(ID_REMAP_DELETED_PATH));
    EXPECT_FALSE(dialog->IsSaveDeletedChecked());

    Select(ID_REMAP_DONT_DELETE);
    EXPECT_FALSE(Enabled(ID_REMAP_DELETE_NON_INCLUDED));
    EXPECT_FALSE(dialog->IsDeleteNonIncludedChecked());

    Check(ID_REMAP_STYLE, false);
    EXPECT_FALSE(Ok()->IsEnabled());
    EXPECT_FALSE(dialog->IsStyleRemapChecked());

    Check(ID_REMAP_PAD, true);
    EXPECT_TRUE(Ok()->IsEnabled());
    EXPECT_TRUE(Enabled(ID_REMAP_PADS_PATH));
    EXPECT_TRUE(dialog->IsPadRemapChecked());

    // A target that cannot remap pads unchecks and disables "Pad".
    dialog->EnablePadRemap(false);
    EXPECT_FALSE(Enabled(ID_REMAP_PAD));
    EXPECT_FALSE(Find<wxCheckBox>(ID_REMAP_PAD)->GetValue());
    EXPECT_FALSE(Enabled(ID_REMAP_PADS_PATH));
    EXPECT_FALSE(dialog->IsPadRemapChecked());
    EXPECT_FALSE(Ok()->IsEnabled());
    dialog->EnablePadRemap(true);
    EXPECT_TRUE(Enabled(ID_REMAP_PAD));
    EXPECT_FALSE(dialog->IsPadRemapChecked());
}

TEST_F(RemapDialogTest, TableChoosersFillTheirFields)
{
    Check(ID_REMAP_STYLE, true);
    Check(ID_REMAP_PAD, true);
    Find<wxTextCtrl>(ID_REMAP_STYLES_PATH)->SetValue(wxS("/old/styles.txt"));
    std::vector<SFileChooserRequest> asked;
    wxString answer = wxS("/tables/styles.txt");
    int result = wxID_OK;
    SetFileChooserHandler([&](const SFileChooserRequest& request, wxArrayString& paths) {
        asked.push_back(request);
        paths.clear();
        paths.push_back(answer);
        return result;
    });
    Tool(ID_REMAP_BROWSE_STYLES);
    ASSERT_EQ(asked.size(), 1u);
    // clang-format off
    EXPECT_EQ(asked[0].message, "Select the Styles remap table");
    EXPECT_EQ(asked[0].defaultFile, "/old/styles.txt");
    EXPECT_EQ(asked[0].defaultDir, "");
    EXPECT_EQ(asked[0].wildcard, "Text files (*.txt)|*.TXT|Comma-separated values (*.csv)|*.CSV|All files|*.*");
    // clang-format on
    EXPECT_EQ(asked[0].style, wxFD_OPEN | wxFD_CHANGE_DIR);
    EXPECT_EQ(asked[0].parent, dialog);
    EXPECT_EQ(dialog->GetStylesTablePath(), "/tables/styles.txt");

    answer = wxS("/tables/pads.csv");
    Tool(ID_REMAP_BROWSE_PADS);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].message, "Select the Pads remap table");
    EXPECT_EQ(dialog->GetPadsTablePath(), "/tables/pads.csv");

    result = wxID_CANCEL;
    answer = wxS("/elsewhere.txt");
    Tool(ID_REMAP_BROWSE_PADS);
    EXPECT_EQ(dialog->GetPadsTablePath(), "/tables/pads.csv");
}

TEST_F(RemapDialogTest, NestedOperationsEndOnlyAtTheOutermostEnd)
{
    struct Step {
        const char* name;
        std::function<void(frmTDRemap&)> call;
        int nesting;
        bool enabled;
        const char* label;
        const char* log;
    };
    // clang-format off
    const Step script[] = {
        {"begin", [](frmTDRemap& d) { d.OnBegin(); }, 1, false, "Working...", ""},
        {"log", [](frmTDRemap& d) { d.Log("Starting..."); }, 1, false, "Working...", "Starting...\n"},
        {"nested begin", [](frmTDRemap& d) { d.OnBegin(); }, 2, false, "Working...", "Starting...\n"},
        {"nested end, wide", [](frmTDRemap& d) { d.OnEndW(L"inner done"); }, 1, false, "Working...",
         "Starting...\ninner done"},
        {"wide log is unchanged", [](frmTDRemap& d) { d.LogW(L"\n"); }, 1, false, "Working...",
         "Starting...\ninner done\n"},
        {"UTF-8 log", [](frmTDRemap& d) { d.Log("'Caf\xC3\xA9'"); }, 1, false, "Working...",
         "Starting...\ninner done\n'Caf\u00e9'\n"},
        {"a line that ends itself is one line", [](frmTDRemap& d) { d.Log("'A': style remapped.\n"); }, 1,
         false, "Working...", "Starting...\ninner done\n'Caf\u00e9'\n'A': style remapped.\n"},
        {"outer end, empty text", [](frmTDRemap& d) { d.OnEnd(std::string()); }, 0, true, "Close",
         "Starting...\ninner done\n'Caf\u00e9'\n'A': style remapped.\n\n"},
        {"an end too many stays at 0", [](frmTDRemap& d) { d.OnEnd("late"); }, 0, true, "Close",
         "Starting...\ninner done\n'Caf\u00e9'\n'A': style remapped.\n\nlate\n"},
    };
    // clang-format on
    dialog->Reset();
    EXPECT_EQ(Ok()->GetLabel(), "Start");
    EXPECT_FALSE(dialog->IsShown());
    for (const Step& step : script) {
        SCOPED_TRACE(step.name);
        step.call(*dialog);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->GetNesting(), step.nesting);
        EXPECT_EQ(dialog->IsEnabled(), step.enabled);
        EXPECT_EQ(Ok()->GetLabel(), step.label);
        // Once the run has ended only the button that closes is left.
        EXPECT_EQ(Find<wxButton>(wxID_CANCEL)->IsShown(), step.nesting > 0);
        EXPECT_EQ(LogText(), wxString::FromUTF8(step.log));
    }
    dialog->Reset();
    EXPECT_TRUE(Find<wxButton>(wxID_CANCEL)->IsShown());
}

TEST_F(RemapDialogTest, GaugeFollowsTheRangeAndResetClearsIt)
{
    dialog->SetRange(5, 15);
    EXPECT_EQ(Gauge()->GetRange(), 10);
    dialog->SetPosition(7);
    EXPECT_EQ(Gauge()->GetValue(), 2);
    dialog->Step(5);  // one step, whatever the count
    EXPECT_EQ(Gauge()->GetValue(), 3);
    dialog->SetPosition(15);
    EXPECT_EQ(Gauge()->GetValue(), 10);
    // Past the end the gauge stays full instead of refusing the value.
    dialog->Step(1);
    EXPECT_EQ(Gauge()->GetValue(), 10);
    dialog->Log("line");
    dialog->Reset();
    EXPECT_EQ(Gauge()->GetValue(), 0);
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(Ok()->GetLabel(), "Start");
}

TEST_F(RemapDialogTest, DeletedSETFolderComesFromTheSETChooser)
{
    Find<wxTextCtrl>(ID_REMAP_DELETED_PATH)->SetValue(wxS("/media/user/STICK/OLD.SET"));
    std::vector<SFolderChooserRequest> asked;
    wxString answer = wxS("/media/user/STICK/REMOVED.SET");
    int result = wxID_OK;
    SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString& path) {
        asked.push_back(request);
        path = answer;
        return result;
    });
    Tool(ID_REMAP_BROWSE_DELETED);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Select a .SET folder as destination");
    EXPECT_EQ(asked[0].defaultPath, "/media/user/STICK/OLD.SET");
    EXPECT_EQ(dialog->GetDeletedSETPath(), "/media/user/STICK/REMOVED.SET");

    result = wxID_CANCEL;
    answer = wxS("/elsewhere/OTHER.SET");
    Tool(ID_REMAP_BROWSE_DELETED);
    EXPECT_EQ(dialog->GetDeletedSETPath(), "/media/user/STICK/REMOVED.SET");
}

// The three browse tools as a keyboard user and a screen reader meet them,
// each enabled by its section: Tab stops on each, Space presses it, and
// each is named on the accessibility bus by its tool tip (the bus itself is
// asked where the runs have it on).
TEST_F(RemapDialogTest, ToolsAreReachedByTabAndNamedByTheirTips)
{
    Check(ID_REMAP_STYLE, true);
    Select(ID_REMAP_DELETE);
    Check(ID_REMAP_SAVE_DELETED, true);
    Check(ID_REMAP_PAD, true);
    const SToolsReach reach = ReachToolsByTab(dialog);
    EXPECT_EQ(reach.pressable, 3u);
    EXPECT_TRUE(reach.unreached.empty()) << ::testing::PrintToString(reach.unreached);
    EXPECT_TRUE(reach.unnamed.empty()) << ::testing::PrintToString(reach.unnamed);
}

}  // namespace
