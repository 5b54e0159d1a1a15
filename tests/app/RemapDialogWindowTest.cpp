// The remap dialog on its own under Xvfb: the controls that its choices
// enable, the accessors that count only enabled boxes, the table choosers,
// Reset, and the progress display's nesting, gauge and log; Start refused
// without a table; what the bus hears of the tools' states.
#include "app/ReachableToolBar.h"
#include "app/TDRemap.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include <dlfcn.h>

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

// Start with a kind ticked and no table for it runs nothing: the dialog
// says which table is missing and stays open as the user set it, with the
// focus in the field that lacks its table.
TEST_F(RemapDialogTest, StartWithoutATableForATickedKindSaysWhatIsMissing)
{
    const wxString choose = wxS("Choose a file containing the remapping table.");
    struct Row {
        const char* name;
        bool style;
        const char* stylesTable;
        bool pad;
        const char* padsTable;
        // Empty: Start runs.
        wxString said;
        int focusedField;
    };
    const Row rows[] = {
        {"style without its table", true, "", false, "/tables/pads.txt",
         wxS("No Style remap table is chosen.\n") + choose, ID_REMAP_STYLES_PATH},
        {"style with blanks only", true, "   ", false, "",
         wxS("No Style remap table is chosen.\n") + choose, ID_REMAP_STYLES_PATH},
        {"pad without its table", true, "/tables/styles.txt", true, "",
         wxS("No Pad remap table is chosen.\n") + choose, ID_REMAP_PADS_PATH},
        {"neither has its table", true, "", true, "",
         wxS("No Style remap table is chosen.\nNo Pad remap table is chosen.\n") + choose,
         ID_REMAP_STYLES_PATH},
        {"style with its table, pad unticked", true, "/tables/styles.txt", false, "", wxString(),
         0},
        {"pad alone with its table", false, "", true, "/tables/pads.txt", wxString(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->Reset();
        Check(ID_REMAP_STYLE, row.style);
        Check(ID_REMAP_PAD, row.pad);
        Find<wxTextCtrl>(ID_REMAP_STYLES_PATH)->ChangeValue(row.stylesTable);
        Find<wxTextCtrl>(ID_REMAP_PADS_PATH)->ChangeValue(row.padsTable);
        MessageBoxScript boxes({wxOK});
        bool stayed = false;
        bool focused = false;
        ModalAction start(dialog, [&] {
            Press(dialog, wxID_OK);
            stayed = dialog->IsModal();
            if (!stayed) return;
            focused = static_cast<bool>(FocusedOnScreen(dialog->FindWindow(row.focusedField)));
            dialog->EndModal(wxID_CANCEL);
        });
        const int answer = dialog->ShowModal();
        if (row.said.empty()) {
            EXPECT_EQ(answer, wxID_OK);
            EXPECT_TRUE(boxes.Asked().empty());
            continue;
        }
        EXPECT_TRUE(stayed) << "Start ran without a table";
        EXPECT_EQ(answer, wxID_CANCEL);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message, row.said);
        EXPECT_EQ(boxes.Asked()[0].parent, dialog);
        EXPECT_NE(boxes.Asked()[0].style & wxOK, 0);
        EXPECT_TRUE(focused) << "the field without its table does not have the focus";
        // Every setting kept.
        EXPECT_EQ(Find<wxCheckBox>(ID_REMAP_STYLE)->GetValue(), row.style);
        EXPECT_EQ(Find<wxCheckBox>(ID_REMAP_PAD)->GetValue(), row.pad);
        EXPECT_EQ(dialog->GetStylesTablePath(), row.stylesTable);
        EXPECT_EQ(dialog->GetPadsTablePath(), row.padsTable);
    }
}

// The state changes an accessible object tells the bus, as a screen
// reader's cache of the object follows them: the last value told of each
// state.
class CToldStates {
public:
    explicit CToldStates(void* widget)
    {
        using AccessibleOf = void* (*)(void*);
        using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
        const auto accessibleOf =
            reinterpret_cast<AccessibleOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_accessible"));
        const auto connect =
            reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
        accessible = widget && accessibleOf ? accessibleOf(widget) : nullptr;
        if (accessible && connect)
            handler = connect(accessible, "state-change", reinterpret_cast<void (*)()>(&OnChange),
                              this, nullptr, 0);
    }
    ~CToldStates()
    {
        using Disconnect = void (*)(void*, unsigned long);
        const auto disconnect =
            reinterpret_cast<Disconnect>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
        if (handler && disconnect) disconnect(accessible, handler);
    }
    CToldStates(const CToldStates&) = delete;
    CToldStates& operator=(const CToldStates&) = delete;

    void* Accessible() const { return accessible; }
    bool Connected() const { return handler != 0; }
    std::optional<bool> Last(const std::string& state) const
    {
        const auto told = last.find(state);
        if (told == last.end()) return std::nullopt;
        return told->second;
    }

private:
    static void OnChange(void*, const char* state, int value, void* data)
    {
        if (state) static_cast<CToldStates*>(data)->last[state] = value != 0;
    }
    void* accessible = nullptr;
    unsigned long handler = 0;
    std::map<std::string, bool> last;
};

// A browse tool enabled with its section, and the Close button after a
// run, tell the bus that they can be used: a screen reader that learnt of
// them while they were greyed out would otherwise go on calling them
// dimmed. Asked afresh, they say so too.
TEST_F(RemapDialogTest, EnabledButtonsTellTheBusTheyAreSensitive)
{
    const struct {
        const char* name;
        int bar;
        int tool;
    } tools[] = {{"styles", ID_REMAP_STYLES_TOOLBAR, ID_REMAP_BROWSE_STYLES},
                 {"deleted", ID_REMAP_DELETED_TOOLBAR, ID_REMAP_BROWSE_DELETED},
                 {"pads", ID_REMAP_PADS_TOOLBAR, ID_REMAP_BROWSE_PADS}};
    std::vector<std::unique_ptr<CToldStates>> told;
    for (const auto& tool : tools) {
        void* widget = ToolWidget(Find<wxToolBar>(tool.bar), tool.tool);
        ASSERT_NE(widget, nullptr) << tool.name;
        told.push_back(std::make_unique<CToldStates>(widget));
        ASSERT_TRUE(told.back()->Connected()) << tool.name;
    }
    auto ok = std::make_unique<CToldStates>(Ok()->GetHandle());
    const auto expectTold = [&](bool sensitive, const char* when) {
        for (size_t k = 0; k < told.size(); ++k) {
            SCOPED_TRACE(std::string(tools[k].name) + " " + when);
            EXPECT_EQ(told[k]->Last("sensitive"), std::optional<bool>(sensitive));
            EXPECT_EQ(told[k]->Last("enabled"), std::optional<bool>(sensitive));
            EXPECT_EQ(AccessibleHasState(told[k]->Accessible(), "sensitive"),
                      std::optional<bool>(sensitive));
        }
    };
    Check(ID_REMAP_STYLE, true);
    Select(ID_REMAP_DELETE);
    Check(ID_REMAP_SAVE_DELETED, true);
    Check(ID_REMAP_PAD, true);
    expectTold(true, "enabled with its section");
    Check(ID_REMAP_STYLE, false);
    Check(ID_REMAP_PAD, false);
    expectTold(false, "disabled with its section");
    Check(ID_REMAP_STYLE, true);
    Check(ID_REMAP_PAD, true);

    // A run disables the whole dialog and enables it again at its end.
    dialog->Reset();
    dialog->OnBegin();
    expectTold(false, "while the run goes on");
    EXPECT_EQ(ok->Last("sensitive"), std::optional<bool>(false));
    dialog->OnEnd(std::string());
    expectTold(true, "after the run");
    EXPECT_EQ(ok->Last("sensitive"), std::optional<bool>(true));
    EXPECT_EQ(AccessibleHasState(ok->Accessible(), "sensitive"), std::optional<bool>(true));
}

}  // namespace
