// The preferences dialog under Xvfb: its style codes, the odd lines' font
// passed on to the even and edited lines, which samples each background
// button colours, the bold and italic boxes, cancelled choosers, the layout
// after a larger font, the ways it ends, a screenshot, and what the
// accessibility bus hears of the controls.
#include "app/ReachableToolBar.h"
#include "app/TDPreferences.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <dlfcn.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Gives each test a new preferences dialog and takes it down again, with the chooser seams reset.
// A test usually installs a chooser handler that answers in place of the real font or colour
// dialog, sends a button event with Click, and then reads the sample labels, whose font, colours
// and text are the dialog's visible state. The handler must be installed before the click, because
// the dialog asks for the font or colour while it handles the event. Most checks run on a dialog
// that is not shown; those of layout, real keys and results show it, some of them modally.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = new frmTDPreferences(nullptr, ID_PREFERENCES_DIALOG, wxS("Preferences"),
                                      wxDefaultPosition, wxSize(400, 300),
                                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    }
    void TearDown() override
    {
        // The handlers capture locals of the test body by reference, and those are gone by now, so
        // the seams are reset before events run again. Destroy only schedules the deletion of a
        // top-level window; pumping the events afterwards lets it happen before the next test
        // builds its dialog.
        dialog->Destroy();
        ResetUiSeamsForTest();
        PumpUntilSettled();
    }
    // The event goes to the dialog's handler and not to the button, so it is matched by identifier
    // alone. It carries no event object and works while the dialog is hidden.
    void Click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        dialog->GetEventHandler()->ProcessEvent(event);
    }
    void Tick(wxCheckBox* box, bool value) { TickCheckBox(dialog, box->GetId(), value); }
    // The text a sample is expected to show for its font: a face called Sans at 8 points gives
    // "Sans 8pt.". Weight and slant do not appear in it, which is why the tests can expect the
    // same text before and after a change of bold or italic.
    static wxString SampleText(const wxFont& font)
    {
        return font.GetFaceName() + wxString::Format(wxS(" %dpt."), font.GetPointSize());
    }

    // Not owned by a smart pointer: TearDown ends it with Destroy, so a test may hide the dialog
    // or end its modal loop but must not destroy it.
    frmTDPreferences* dialog = nullptr;
};

// Return on a check box confirms the dialog, as in every other dialog, and
// leaves the box as it was: on Bold and Italic too.
TEST_F(PreferencesTest, ReturnOnTheStyleBoxesConfirms)
{
    for (const int id : {int(ID_PREF_BOLD), int(ID_PREF_ITALIC)}) {
        SCOPED_TRACE(id);
        auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
        ASSERT_NE(box, nullptr);
        // Unticked before the key press, so a Return that toggled the box would leave it ticked
        // and fail the last check.
        box->SetValue(false);
        // Set up before ShowModal, which does not return until the dialog ends.
        ModalAction press(dialog, [box] {
            box->SetFocus();
            EXPECT_TRUE(FocusedOnScreen(box));
            PressKey(WXK_RETURN);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        EXPECT_FALSE(box->GetValue());
    }
}

// Code 1 is italic, 2 is bold and 3 is both, but the code is not a plain set of bits: -1 has both
// low bits set and must still tick neither box. Codes outside 0 to 3 read back as 0, not as the
// number that was set.
TEST_F(PreferencesTest, StyleCodesTickTheBoxesAndStyleTheEditedSample)
{
    struct Row {
        const char* name;
        int code;
        bool bold;
        bool italic;
        int readBack;
    };
    // clang-format off
    const Row rows[] = {
        {"regular", 0, false, false, 0},     {"italic", 1, false, true, 1},
        {"bold", 2, true, false, 2},         {"bold italic", 3, true, true, 3},
        {"four is neither", 4, false, false, 0}, {"minus one is neither", -1, false, false, 0},
    };
    // clang-format on
    const wxString textBefore = dialog->GetEditedSample()->GetLabel();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // From the opposite state, so that every row changes something.
        dialog->SetFontStyle(row.bold ? 0 : 3);
        // For example, the italic row starts from 3 and goes to 1, so bold must go off while
        // italic stays; the bold row starts from 0 and goes to 2.
        dialog->SetFontStyle(row.code);
        EXPECT_EQ(dialog->GetBoldCheck()->GetValue(), row.bold);
        EXPECT_EQ(dialog->GetItalicCheck()->GetValue(), row.italic);
        const wxFont font = dialog->GetEditedSample()->GetFont();
        EXPECT_EQ(font.GetWeight() == wxFONTWEIGHT_BOLD, row.bold);
        EXPECT_EQ(font.GetStyle() == wxFONTSTYLE_ITALIC, row.italic);
        EXPECT_EQ(dialog->GetFontStyle(), row.readBack);
        EXPECT_EQ(dialog->GetEditedSample()->GetLabel(), textBefore);
    }
}

TEST_F(PreferencesTest, OddFontPassesToTheEvenAndEditedLines)
{
    // The edited lines get a colour and a weight of their own first, to show below that the odd
    // lines' font does not overwrite them.
    dialog->GetEditedSample()->SetForegroundColour(*wxRED);
    dialog->SetFontStyle(kFontStyleBold);
    // Not bold, so any bold found on the edited sample afterwards was put there by the dialog and
    // did not come from the chooser.
    const wxFont chosen(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
    wxFont asked;
    SetFontColourChooserHandler(
        [&](wxWindow* parent, const wxFont& font, const wxColour&, wxFont& out, wxColour& colour) {
            EXPECT_EQ(parent, dialog);
            asked = font;
            out = chosen;
            colour = *wxBLUE;
            return true;
        });
    Click(ID_PREF_ODD_FONT);
    // The expected text is taken from the font the sample now has, because the chosen font gives a
    // family and a size but no face name.
    const wxString text = SampleText(dialog->GetOddSample()->GetFont());
    EXPECT_EQ(dialog->GetOddSample()->GetFont().GetPointSize(), 8);
    for (wxStaticText* sample :
         {dialog->GetOddSample(), dialog->GetEvenSample(), dialog->GetEditedSample()}) {
        SCOPED_TRACE(sample->GetId());
        EXPECT_EQ(sample->GetLabel(), text);
        // Only the face is compared, since the edited sample differs from the others in weight.
        EXPECT_EQ(sample->GetFont().GetFaceName(), dialog->GetOddSample()->GetFont().GetFaceName());
    }
    EXPECT_EQ(dialog->GetOddSample()->GetForegroundColour(), *wxBLUE);
    EXPECT_EQ(dialog->GetEvenSample()->GetForegroundColour(), *wxBLUE);
    // The edited lines keep their own colour and bold.
    EXPECT_EQ(dialog->GetEditedSample()->GetForegroundColour(), *wxRED);
    EXPECT_EQ(dialog->GetEditedSample()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(dialog->GetFontStyle(), kFontStyleBold);

    // The lists' font changes only the lists sample.
    const wxString evenBefore = dialog->GetEvenSample()->GetLabel();
    // Replaces the first handler. The 14 points differ from the 8 now in the even lines, so a font
    // that reached them by mistake would change their label.
    SetFontColourChooserHandler(
        [&](wxWindow*, const wxFont&, const wxColour&, wxFont& out, wxColour& colour) {
            out = wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS));
            colour = *wxGREEN;
            return true;
        });
    Click(ID_PREF_LISTS_FONT);
    EXPECT_EQ(dialog->GetListsSample()->GetFont().GetPointSize(), 14);
    EXPECT_EQ(dialog->GetListsSample()->GetForegroundColour(), *wxGREEN);
    EXPECT_EQ(dialog->GetEvenSample()->GetLabel(), evenBefore);
    EXPECT_NE(dialog->GetSelectedSample()->GetForegroundColour(), *wxGREEN);
}

TEST_F(PreferencesTest, InvalidFontShowsTheSystemFont)
{
    // An invalid font has no face name or size to show, so the sample must take a valid one, and
    // its label must describe the font really used.
    dialog->ShowFontSample(dialog->GetListsSample(), wxNullFont, *wxBLACK);
    EXPECT_TRUE(dialog->GetListsSample()->GetFont().IsOk());
    EXPECT_EQ(dialog->GetListsSample()->GetLabel(),
              SampleText(dialog->GetListsSample()->GetFont()));
}

TEST_F(PreferencesTest, EachBackgroundButtonColoursItsSamples)
{
    struct Row {
        const char* name;
        int button;
        std::vector<int> coloured;  // samples by identifier
    };
    // clang-format off
    const Row rows[] = {
        {"odd lines also colour the edited lines", ID_PREF_ODD_BACKGROUND, {ID_PREF_ODD_SAMPLE, ID_PREF_EDITED_SAMPLE}},
        {"even lines", ID_PREF_EVEN_BACKGROUND, {ID_PREF_EVEN_SAMPLE}},
        {"lists", ID_PREF_LISTS_BACKGROUND, {ID_PREF_LISTS_SAMPLE}},
        {"selected list", ID_PREF_SELECTED_BACKGROUND, {ID_PREF_SELECTED_SAMPLE}},
    };
    // clang-format on
    // clang-format off
    const std::vector<std::pair<int, wxStaticText*>> samples = {
        {ID_PREF_ODD_SAMPLE, dialog->GetOddSample()},       {ID_PREF_EVEN_SAMPLE, dialog->GetEvenSample()},
        {ID_PREF_EDITED_SAMPLE, dialog->GetEditedSample()}, {ID_PREF_LISTS_SAMPLE, dialog->GetListsSample()},
        {ID_PREF_SELECTED_SAMPLE, dialog->GetSelectedSample()},
    };
    // clang-format on
    const wxColour picked(12, 34, 56);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All samples go back to white before each row, so a colour left by the previous button
        // cannot count for this one.
        for (const auto& sample : samples) sample.second->SetBackgroundColour(*wxWHITE);
        SetColourChooserHandler([&](wxWindow*, const wxColour& initial, wxColour& out) {
            // The chooser must open on the sample's present background, which was just set to
            // white.
            EXPECT_EQ(initial, *wxWHITE);
            out = picked;
            return true;
        });
        Click(row.button);
        for (const auto& sample : samples) {
            // Checked both ways: a listed sample must have the picked colour and an unlisted one
            // must not. The odd button thus has to colour two of the five samples and leave three
            // white.
            const bool expected = std::find(row.coloured.begin(), row.coloured.end(),
                                            sample.first) != row.coloured.end();
            EXPECT_EQ(sample.second->GetBackgroundColour() == picked, expected) << sample.first;
        }
    }
}

TEST_F(PreferencesTest, EditedColourAndBoldTouchOnlyTheEditedSample)
{
    SetColourChooserHandler([](wxWindow*, const wxColour&, wxColour& out) {
        out = wxColour(200, 0, 100);
        return true;
    });
    Click(ID_PREF_EDITED_COLOR);
    EXPECT_EQ(dialog->GetEditedSample()->GetForegroundColour(), wxColour(200, 0, 100));
    EXPECT_NE(dialog->GetOddSample()->GetForegroundColour(), wxColour(200, 0, 100));
    EXPECT_EQ(dialog->GetEditedSample()->GetBackgroundColour(), *wxWHITE);

    const wxString text = dialog->GetEditedSample()->GetLabel();
    Tick(dialog->GetBoldCheck(), true);
    EXPECT_EQ(dialog->GetEditedSample()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(dialog->GetOddSample()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(dialog->GetEditedSample()->GetLabel(), text);
    Tick(dialog->GetItalicCheck(), true);
    EXPECT_EQ(dialog->GetEditedSample()->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    // Both boxes together give the combined code; unticking Bold below must take away its part
    // alone and leave italic.
    EXPECT_EQ(dialog->GetFontStyle(), kFontStyleBold | kFontStyleItalic);
    Tick(dialog->GetBoldCheck(), false);
    EXPECT_NE(dialog->GetEditedSample()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(dialog->GetFontStyle(), kFontStyleItalic);
}

TEST_F(PreferencesTest, CancelledChoosersChangeNothing)
{
    // Returning false stands for a cancelled chooser. The handlers leave their out parameters
    // unwritten, so a dialog that ignored the result would apply whatever it had passed in.
    SetFontColourChooserHandler(
        [](wxWindow*, const wxFont&, const wxColour&, wxFont&, wxColour&) { return false; });
    SetColourChooserHandler([](wxWindow*, const wxColour&, wxColour&) { return false; });
    const wxString text = dialog->GetOddSample()->GetLabel();
    for (int button : {ID_PREF_ODD_FONT, ID_PREF_LISTS_FONT, ID_PREF_SELECTED_FONT,
                       ID_PREF_ODD_BACKGROUND, ID_PREF_EVEN_BACKGROUND, ID_PREF_LISTS_BACKGROUND,
                       ID_PREF_SELECTED_BACKGROUND, ID_PREF_EDITED_COLOR})
        Click(button);
    EXPECT_EQ(dialog->GetOddSample()->GetLabel(), text);
    for (wxStaticText* sample : {dialog->GetOddSample(), dialog->GetEvenSample(),
                                 dialog->GetEditedSample(), dialog->GetListsSample()})
        EXPECT_EQ(sample->GetBackgroundColour(), *wxWHITE);
}

TEST_F(PreferencesTest, TargetNameShowsInTheTopRow)
{
    // With no target set the label shows a placeholder; SetTarget must change both the stored name
    // and this label.
    EXPECT_EQ(dialog->GetTargetLabel()->GetLabel(), "<none>");
    dialog->SetTarget(wxS("Fixture Gen3"));
    wxString target;
    dialog->GetTarget(target);
    EXPECT_EQ(target, "Fixture Gen3");
    EXPECT_EQ(dialog->GetTargetLabel()->GetLabel(), "Fixture Gen3");
}

// The exact-fit buttons leave room beside their label, so that GTK does not
// draw it against the border with its closing dots cut off.
TEST_F(PreferencesTest, ExactFitButtonsShowTheirWholeLabel)
{
    dialog->Show(true);
    ASSERT_TRUE(ShownOnScreen(dialog));
    // Only direct children of the dialog are searched. The count is asserted before the loop, so
    // the check cannot pass by finding no buttons.
    std::vector<wxButton*> exactFit;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child); button && button->HasFlag(wxBU_EXACTFIT))
            exactFit.push_back(button);
    ASSERT_EQ(exactFit.size(), 4u);  // three "Font..." and "Color..."
    for (wxButton* button : exactFit) {
        SCOPED_TRACE(button->GetId());
        EXPECT_TRUE(RoomBesideLabel(button));
    }
    dialog->Show(false);
}

// The windows a sizer holds, through its nested sizers.
void CollectWindows(wxSizer* sizer, std::vector<wxWindow*>& windows)
{
    // Items that are neither a window nor a sizer, such as spacers, are passed over. The frame of
    // a static box sizer is not one of its items, so it is not collected with the controls inside
    // it.
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsWindow()) windows.push_back(item->GetWindow());
        if (item->IsSizer()) CollectWindows(item->GetSizer(), windows);
    }
}

// A larger font chosen in the shown dialog lays it out again: every control
// of the group box keeps its best size inside the box, and the dialog is at
// least its best size.
TEST_F(PreferencesTest, LargerFontsGrowTheShownDialog)
{
    struct Row {
        const char* name;
        int button;
        int points;
    };
    // The rows build on each other, as the dialog is not reset between them: by the last one the
    // lists are at 12 points and the selected list at 14. The odd lines' font then enlarges the
    // even and edited lines too.
    const Row rows[] = {
        {"lists font", ID_PREF_LISTS_FONT, 12},
        {"selected list font", ID_PREF_SELECTED_FONT, 14},
        {"odd lines font", ID_PREF_ODD_FONT, 16},
    };
    wxStaticBoxSizer* group = nullptr;
    // GetSizer gives null for an item that holds no sizer, and dynamic_cast passes null through,
    // so such items are skipped. The group box must sit directly in the dialog's top sizer to be
    // found here.
    for (wxSizerItem* item : dialog->GetSizer()->GetChildren())
        if (auto* found = dynamic_cast<wxStaticBoxSizer*>(item->GetSizer())) group = found;
    ASSERT_NE(group, nullptr);
    std::vector<wxWindow*> controls;
    CollectWindows(group, controls);
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GT(controls.size(), 10u);
    dialog->Show(true);
    ASSERT_TRUE(WaitUntilShown(dialog));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetFontColourChooserHandler(
            [&](wxWindow*, const wxFont&, const wxColour&, wxFont& out, wxColour& colour) {
                out = wxFont(wxFontInfo(row.points).Family(wxFONTFAMILY_SWISS));
                colour = *wxBLACK;
                return true;
            });
        Click(row.button);
        // The new sizes are read only once the pending layout events have been handled.
        PumpUntilSettled();
        // Read again for each row, because the box grows with the fonts. GetRect is relative to
        // the parent window, so the comparison with the controls holds only while they and the box
        // share one parent.
        const wxRect box = group->GetStaticBox()->GetRect();
        for (wxWindow* control : controls) {
            SCOPED_TRACE(control->GetLabel());
            EXPECT_TRUE(box.Contains(control->GetRect()))
                << "control " << control->GetRect().x << "," << control->GetRect().y << " "
                << control->GetRect().width << "x" << control->GetRect().height << ", box " << box.x
                << "," << box.y << " " << box.width << "x" << box.height;
            // A control squeezed to fit would still lie inside the box, so its width is compared
            // with what it needs as well.
            EXPECT_GE(control->GetSize().x, control->GetBestSize().x);
        }
        EXPECT_GE(dialog->GetSize().x, dialog->GetBestSize().x);
        EXPECT_GE(dialog->GetSize().y, dialog->GetBestSize().y);
        EXPECT_TRUE(LayoutIsSound(dialog));
    }
    dialog->Show(false);
}

TEST_F(PreferencesTest, OkCancelAndCloseBoxEndIt)
{
    // The values set from here on fill the dialog for the screenshot in the first row; the results
    // checked below do not depend on them.
    dialog->SetTarget(wxS("Fixture Gen3"));
    dialog->ShowFontSample(dialog->GetOddSample(),
                           wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), *wxBLACK);
    dialog->ShowFontSample(dialog->GetListsSample(),
                           wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), *wxBLACK);
    dialog->ShowFontSample(dialog->GetSelectedSample(),
                           wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), *wxBLACK);
    dialog->GetEvenSample()->SetBackgroundColour(wxColour(230, 240, 255));
    dialog->GetEditedSample()->SetForegroundColour(*wxRED);
    dialog->SetFontStyle(kFontStyleBold);
    struct Row {
        const char* name;
        ModalActions::Action action;
        int result;
    };
    const Row rows[] = {
        {"OK",
         [](wxDialog* shown) {
             // Layout and screenshot are checked before the OK event, while the dialog is still on
             // the screen.
             EXPECT_TRUE(LayoutIsSound(shown));
             EXPECT_TRUE(ScreenshotShowsWindow(shown, "frmTDPreferences"));
             wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
             shown->GetEventHandler()->ProcessEvent(ok);
         },
         wxID_OK},
        {"Cancel",
         [](wxDialog* shown) {
             wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
             shown->GetEventHandler()->ProcessEvent(cancel);
         },
         wxID_CANCEL},
        {"close box", [](wxDialog* shown) { shown->Close(); }, wxID_CANCEL},
    };
    // The same dialog is run modally three times: ending a modal loop hides it but does not
    // destroy it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModalActions actions({row.action});
        EXPECT_EQ(dialog->ShowModal(), row.result);
        // No action left means that the row's own action ran, so the result came from it.
        EXPECT_EQ(actions.Left(), 0u);
    }
}

// On the accessibility bus each control says what it is for where its
// caption alone does not, and only the bus hears it: Bold and Italic are
// the edited lines', the even lines' background is the book's, each font
// button names the font now chosen, OK is the default button that Return
// presses.
TEST_F(PreferencesTest, OnTheBusTheControlsSayWhatTheyAreFor)
{
    // Two of these buttons have the same caption, "Background...", so only the name on the bus
    // tells the even lines' button from the odd lines'.
    const struct {
        int id;
        const char* caption;
        const char* name;
    } named[] = {
        {ID_PREF_BOLD, "Bold", "Edited Lines Bold"},
        {ID_PREF_ITALIC, "Italic", "Edited Lines Italic"},
        {ID_PREF_EVEN_BACKGROUND, "Background...", "Change the Book Even Lines background"},
        {ID_PREF_ODD_BACKGROUND, "Background...", "Change the Book Odd Lines background"},
    };
    for (const auto& each : named) {
        SCOPED_TRACE(each.name);
        wxWindow* control = dialog->FindWindow(each.id);
        ASSERT_NE(control, nullptr);
        // The visible caption must stay short; the longer name is for the bus alone.
        EXPECT_EQ(control->GetLabel(), each.caption);
        EXPECT_EQ(AccessibleName(control->GetHandle()), each.name);
    }

    // Each font button is named by the font its sample shows, and follows
    // a new choice.
    const struct {
        int button;
        wxStaticText* sample;
        int points;
        // Only the start of the name; the text of the sample's font is added to it, as in "Change
        // the Book font, " followed by "Sans 10pt." for a face called Sans.
        const char* name;
    } fonts[] = {
        {ID_PREF_ODD_FONT, dialog->GetOddSample(), 10, "Change the Book font, "},
        {ID_PREF_LISTS_FONT, dialog->GetListsSample(), 11, "Change the Lists font, "},
        {ID_PREF_SELECTED_FONT, dialog->GetSelectedSample(), 12, "Change the Selected List font, "},
    };
    for (const auto& each : fonts) {
        SCOPED_TRACE(each.name);
        // Set without a chooser, so this first part shows that the button's name follows
        // ShowFontSample itself.
        dialog->ShowFontSample(
            each.sample, wxFont(wxFontInfo(each.points).Family(wxFONTFAMILY_SWISS)), *wxBLACK);
        wxWindow* button = dialog->FindWindow(each.button);
        EXPECT_EQ(button->GetLabel(), "Font...");
        const wxString shown = SampleText(each.sample->GetFont());
        EXPECT_EQ(each.sample->GetLabel(), shown);
        EXPECT_EQ(AccessibleName(button->GetHandle()), each.name + shown);
        SetFontColourChooserHandler(
            [&](wxWindow*, const wxFont&, const wxColour&, wxFont& out, wxColour& colour) {
                // Four points more than before, 10 to 14 for the odd lines, so the old and new
                // names cannot be equal.
                out = wxFont(wxFontInfo(each.points + 4).Family(wxFONTFAMILY_SWISS));
                colour = *wxBLACK;
                return true;
            });
        Click(each.button);
        const wxString chosen = SampleText(each.sample->GetFont());
        // Without this difference the next check would also pass on a name that had not been
        // updated.
        EXPECT_NE(chosen, shown);
        EXPECT_EQ(AccessibleName(button->GetHandle()), each.name + chosen);
    }

    // OK, the button Return presses, has the default state.
    using AccessibleOf = void* (*)(void*);
    // Looked up among the libraries already loaded, so the test needs no GTK header. The type
    // above must match the real function, one pointer in and one pointer out, as the cast checks
    // nothing.
    const auto accessibleOf =
        reinterpret_cast<AccessibleOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_accessible"));
    ASSERT_NE(accessibleOf, nullptr);
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    EXPECT_EQ(ok->GetLabel(), "&OK");
    // Compared as an optional, so an empty answer equals neither true nor false. The check on
    // Cancel below therefore fails too if the state could not be read, instead of taking that for
    // "not default".
    EXPECT_EQ(AccessibleHasState(accessibleOf(ok->GetHandle()), "default"),
              std::optional<bool>(true));
    EXPECT_EQ(
        AccessibleHasState(accessibleOf(dialog->FindWindow(wxID_CANCEL)->GetHandle()), "default"),
        std::optional<bool>(false));
}

}  // namespace
