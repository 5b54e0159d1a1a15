// The name conflict dialog under Xvfb: its first state, the new-name field
// following the choice, and its results for every way of ending it.
#include "app/NameConflict.h"
#include "app/WindowTestSupport.h"
#include "app/WxText.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// Checks frmNameConflict from outside, through its controls, its modal result and the events a
// user would cause. MakeDialog builds a dialog without a parent; Choose and Click feed it
// hand-made events that need no keyboard focus, while the Enter test sends real keys to the
// screen. Tests that build a dialog finish with DestroyAndWait, so none is left over for the next
// row or test. The last test needs no window and checks two text functions directly.
constexpr long kStyle = wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL;

frmNameConflict* MakeDialog()
{
    return new frmNameConflict(nullptr, ID_NAME_CONFLICT, wxS("Name conflict"), wxDefaultPosition,
                               wxSize(400, 300), kStyle);
}

// SetValue moves the selection without sending an event, so the event a user's click would send is
// built here; without it the dialog would not hear of the choice and the name field would stay as
// it was.
void Choose(wxRadioButton* choice)
{
    choice->SetValue(true);
    wxCommandEvent selected(wxEVT_RADIOBUTTON, choice->GetId());
    selected.SetEventObject(choice);
    choice->ProcessWindowEvent(selected);
}

// ASSERT_NE needs a function that returns void, and on failure it leaves only this helper: the
// caller goes on.
void Click(wxDialog* dialog, wxWindowID id)
{
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

TEST(NameConflictTest, ControlsAndTheirFirstState)
{
    frmNameConflict* dialog = MakeDialog();
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_EQ(dialog->GetTitle(), "Name conflict");
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(dialog->keepChoice->GetLabel(), "Keep the original Resource");
    EXPECT_EQ(dialog->overwriteChoice->GetLabel(), "Overwrite existing Resource");
    EXPECT_EQ(dialog->renameChoice->GetLabel(), "Specify a different name for the new Resource:");
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK))->GetLabel(), "&OK");
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL))->GetLabel(), "&Cancel");
    EXPECT_TRUE(dialog->keepChoice->GetValue());
    EXPECT_FALSE(dialog->overwriteChoice->GetValue());
    EXPECT_FALSE(dialog->renameChoice->GetValue());
    EXPECT_FALSE(dialog->newName->IsEnabled());

    struct Step {
        wxRadioButton* choice;
        bool fieldEnabled;
    };
    // Starting from Keep, each step must flip the field: disabled at first, then enabled,
    // disabled, enabled, disabled. Rename is entered once from each of the other two choices.
    const Step steps[] = {{dialog->renameChoice, true},
                          {dialog->overwriteChoice, false},
                          {dialog->renameChoice, true},
                          {dialog->keepChoice, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.choice->GetLabel().ToStdString());
        Choose(step.choice);
        EXPECT_EQ(dialog->newName->IsEnabled(), step.fieldEnabled);
        // One group: the others went off.
        EXPECT_EQ(int(dialog->keepChoice->GetValue()) + int(dialog->overwriteChoice->GetValue()) +
                      int(dialog->renameChoice->GetValue()),
                  1);
    }
    Choose(dialog->renameChoice);
    dialog->newName->ChangeValue(wxS("Bossa Nova 2"));

    dialog->Show();
    ASSERT_TRUE(WaitUntilShown(dialog));
    EXPECT_TRUE(LayoutIsSound(dialog));
    EXPECT_TRUE(ScreenshotShowsWindow(dialog, "frmNameConflict"));
    DestroyAndWait(dialog);
}

// The question names the entry and, for an import, the file it comes
// from; a path longer than the screen is shortened, not the dialog widened.
// A full book takes away the choice of another name, saying why.
TEST(NameConflictTest, NamesTheFileAndOffersOnlyWhatCanBeDone)
{
    struct Row {
        const char* name;
        wxString file;
        bool full;
    };
    // 18 + 400 + 9 = 427 characters, long enough for the width check below to mean something.
    const wxString longPath = wxS("/media/user/MUSIC/") + wxString('x', 400) + wxS("/SONG.MID");
    const Row rows[] = {
        {"a paste", wxString(), false},
        {"an import", wxS("/media/user/MUSIC/SONG.MID"), false},
        {"a path wider than the screen", longPath, false},
        {"a full book", wxS("/media/user/MUSIC/SONG.MID"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmNameConflict* dialog = MakeDialog();
        dialog->SetEntryName(wxS("Bossa & Nova"), row.file);
        if (row.full) dialog->WithoutRename(wxS("The book is full."));
        // GetLabelText strips mnemonic markers, so the ampersand of the entry's name comes back
        // only if the dialog escaped it when it set the label.
        EXPECT_EQ(dialog->message->GetLabelText(),
                  "A Resource with the same name already exists: 'Bossa & Nova'");
        EXPECT_EQ(dialog->fileLine->IsShown(), !row.file.empty());
        if (!row.file.empty()) {
            EXPECT_EQ(dialog->fileLine->GetLabelText(), "File being imported: " + row.file);
        }
        EXPECT_EQ(dialog->renameChoice->IsEnabled(), !row.full);
        EXPECT_EQ(dialog->noteLine->IsShown(), row.full);
        // Choosing the rename button of a full book enables no name field.
        Choose(dialog->renameChoice);
        // Choose delivers its event even to a disabled button, which a user could not click, so
        // this tests the dialog's own rule and not just the greyed button.
        EXPECT_EQ(dialog->newName->IsEnabled(), !row.full);
        Choose(dialog->keepChoice);

        dialog->Show();
        ASSERT_TRUE(WaitUntilShown(dialog));
        const wxRect area = wxDisplay(0u).GetClientArea();
        EXPECT_LE(dialog->GetSize().x, area.width);
        EXPECT_TRUE(LayoutIsSound(dialog));
        DestroyAndWait(dialog);
    }
}

// Cancel, Escape and the close box all end with wxID_ABORT, although the Cancel button's own
// identifier is wxID_CANCEL.
TEST(NameConflictTest, ResultsPerWayOfEnding)
{
    enum class EWay { Ok, Cancel, Escape, CloseBox };
    struct Row {
        const char* name;
        EWay way;
        int result;
    };
    const Row rows[] = {
        {"OK", EWay::Ok, wxID_OK},
        {"Cancel", EWay::Cancel, wxID_ABORT},
        {"Escape", EWay::Escape, wxID_ABORT},
        {"close box", EWay::CloseBox, wxID_ABORT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmNameConflict* dialog = MakeDialog();
        const int result = ShowModalWhile(dialog, [&] {
            switch (row.way) {
            case EWay::Ok: Click(dialog, wxID_OK); break;
            case EWay::Cancel: Click(dialog, wxID_CANCEL); break;
            // wxDialog looks for Escape in the char hook event, so sending that event straight to
            // the dialog needs no keyboard focus.
            case EWay::Escape: {
                wxKeyEvent key(wxEVT_CHAR_HOOK);
                key.m_keyCode = WXK_ESCAPE;
                key.SetEventObject(dialog);
                dialog->ProcessWindowEvent(key);
                break;
            }
            case EWay::CloseBox: dialog->Close(); break;
            }
        });
        EXPECT_EQ(result, row.result);
        DestroyAndWait(dialog);
    }
}

// Real key presses: the new-name field takes 17 characters of a longer
// name typed, and Enter in it accepts the dialog, OK being its default
// button.
TEST(NameConflictTest, EnterInTheNameFieldAccepts)
{
    frmNameConflict* dialog = MakeDialog();
    Choose(dialog->renameChoice);
    // Emptied first, so the value checked at the end holds typed letters alone.
    dialog->newName->ChangeValue(wxEmptyString);
    const int result = ShowModalWhile(
        dialog,
        [dialog] {
            // Real keys go to the window that has the keyboard.
            ASSERT_TRUE(FocusedOnScreen(dialog->newName));
            // Queued, so the keys are sent from a later turn of the event loop, after this
            // callback has returned.
            dialog->CallAfter([] {
                wxUIActionSimulator keys;
                // These are 21 letters, a to u; the field keeps the first 17, a to q, and drops
                // the last four.
                keys.Text("abcdefghijklmnopqrstu");
                keys.Char(WXK_RETURN);
            });
        },
        5000);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog->newName->GetValue(), "abcdefghijklmnopq");
    DestroyAndWait(dialog);
}

// An empty name gets a placeholder, 17 characters stay whole, 18 are cut to 17, and spaces at the
// ends are kept.
TEST(NameConflictTest, NormalisedNames)
{
    struct Row {
        const wchar_t* typed;
        const wchar_t* stored;
    };
    const Row rows[] = {
        {L"", L"(no name)"},
        {L"Bossa", L"Bossa"},
        {L"12345678901234567", L"12345678901234567"},
        {L"123456789012345678", L"12345678901234567"},
        {L" padded ", L" padded "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(wxString(row.typed).ToStdString());
        EXPECT_EQ(NormaliseResourceName(row.typed), row.stored);
    }
    // The four UTF-8 bytes are one character beyond U+FFFF, which no single 16-bit unit can hold;
    // it becomes one U+FFFD, so the result has three characters.
    EXPECT_EQ(Ucs2FromWx(wxString::FromUTF8("a\xF0\x9F\x8E\xB5z")), std::wstring(L"a\xFFFDz"));
}

}  // namespace
