// The window-test harness's own checks: a toolkit warning fails the running
// test, the layout check finds squeezed, cut-off and over-tall windows, and
// the screenshot check refuses a blank picture.
#include "app/WindowTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// A warning as GTK writes one, through GLib's logging.
void LogGtkWarning()
{
    using Log = void (*)(const char*, int, const char*, ...);
    const auto log = reinterpret_cast<Log>(dlsym(RTLD_DEFAULT, "g_log"));
    ASSERT_NE(log, nullptr);
    log("Gtk", 1 << 4, "%s", "Negative content width -3 (allocation 15)");
}

TEST(WindowHarnessTest, ToolkitWarningFailsTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE(LogGtkWarning(), "Gtk warning: Negative content width -3");
}

// A dialog with a label and a button fitted to them, then spoilt as the row
// says.
TEST(WindowHarnessTest, LayoutCheckFindsWhatAUserSees)
{
    struct SRow {
        const char* name;
        std::function<void(wxDialog*, wxStaticText*, wxButton*)> spoil;
        const char* fault;  // null: sound
    };
    const SRow rows[] = {
        {"fitted", [](wxDialog*, wxStaticText*, wxButton*) {}, nullptr},
        {"label squeezed",
         [](wxDialog* dialog, wxStaticText* label, wxButton*) {
             label->SetMinSize(wxSize(label->GetBestSize().x / 2, -1));
             dialog->Layout();
         },
         "wide, its best width"},
        {"button beyond the edge",
         [](wxDialog* dialog, wxStaticText*, wxButton* button) {
             button->Move(dialog->GetClientSize().x - button->GetSize().x / 2, 0);
         },
         "reaches outside"},
        {"empty band under the button",
         [](wxDialog* dialog, wxStaticText*, wxButton*) {
             const wxSize client = dialog->GetClientSize();
             dialog->SetClientSize(client.x, client.y + 200);
             dialog->Layout();
         },
         "empty band"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxS("Harness"), wxDefaultPosition,
                                    wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* label = new wxStaticText(dialog, wxID_ANY, wxS("A label of some length"));
        auto* button = new wxButton(dialog, wxID_OK, wxS("OK"));
        sizer->Add(label, 0, wxALL, 5);
        sizer->Add(button, 0, wxALL, 5);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        ASSERT_TRUE(WaitUntilShown(dialog));
        row.spoil(dialog, label, button);
        const ::testing::AssertionResult result = LayoutIsSound(dialog);
        if (row.fault) {
            EXPECT_FALSE(result);
            EXPECT_NE(std::string(result.message()).find(row.fault), std::string::npos)
                << result.message();
        } else {
            EXPECT_TRUE(result);
        }
        DestroyAndWait(dialog);
    }
}

TEST(WindowHarnessTest, ScreenshotCheckWantsTheDrawnWindow)
{
    auto* blank = new wxFrame(nullptr, wxID_ANY, wxS("Blank"), wxPoint(40, 40), wxSize(200, 120),
                              wxBORDER_NONE);
    blank->SetBackgroundColour(*wxWHITE);
    blank->Show();
    // Without a frame, the toolkit may keep the place the window manager
    // gave the window while taking it in (the screen's corner) after the
    // window manager has put it where it was asked: the window is placed
    // again once the server shows it, so that both agree.
    ASSERT_TRUE(WaitForServer(blank, true));
    blank->Move(wxPoint(41, 41));
    blank->Move(wxPoint(40, 40));
    ASSERT_TRUE(ShownOnScreen(blank));
    const ::testing::AssertionResult empty = ScreenshotShowsWindow(blank, "blank");
    EXPECT_FALSE(empty);
    EXPECT_NE(std::string(empty.message()).find("blank"), std::string::npos) << empty.message();
    new wxStaticText(blank, wxID_ANY, wxS("Some words drawn"), wxPoint(10, 10));
    blank->Refresh();
    EXPECT_TRUE(ScreenshotShowsWindow(blank, "drawn"));
    DestroyAndWait(blank);
}

// The guards of modal dialogs never end a dialog while the test's action
// is still at work with it, however long the action waits: each runner
// gets an action that pumps the loop well past the guard's time, then ends
// the dialog itself.
TEST(WindowHarnessTest, GuardsOutlastTheActionsTheyGuard)
{
    constexpr int kGuardMs = 200;
    constexpr int kEnded = 7;
    struct SRow {
        const char* name;
        std::function<int(wxDialog*, const std::function<void(wxDialog*)>&)> run;
    };
    const SRow rows[] = {
        {"ShowModalWhile",
         [](wxDialog* dialog, const std::function<void(wxDialog*)>& act) {
             return ShowModalWhile(
                 dialog, [dialog, act] { act(dialog); }, kGuardMs);
         }},
        {"ModalAction",
         [](wxDialog* dialog, const std::function<void(wxDialog*)>& act) {
             ModalAction action(
                 dialog, [dialog, act] { act(dialog); }, kGuardMs);
             const int result = dialog->ShowModal();
             EXPECT_EQ(action.Runs(), 1);
             return result;
         }},
        {"ModalActions",
         [](wxDialog* dialog, const std::function<void(wxDialog*)>& act) {
             ModalActions actions({act}, kGuardMs);
             const int result = dialog->ShowModal();
             EXPECT_EQ(actions.Left(), 0u);
             return result;
         }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxS("Guarded"));
        bool acted = false;
        const int result = row.run(dialog, [&acted](wxDialog* shown) {
            EXPECT_TRUE(PumpPastTimer(3 * kGuardMs));
            EXPECT_TRUE(shown->IsModal());
            acted = true;
            shown->EndModal(kEnded);
        });
        EXPECT_TRUE(acted);
        EXPECT_EQ(result, kEnded);
        DestroyAndWait(dialog);
    }
}

// A dialog shown modally again and again, its action ending it at once:
// the action runs once per showing and never ends a dialog that is not
// modal.
TEST(WindowHarnessTest, ModalActionRunsOncePerShowing)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, wxS("Again"));
    {
        ModalAction action(dialog, [dialog] { dialog->EndModal(wxID_OK); });
        for (int showing = 1; showing <= 3; ++showing) {
            SCOPED_TRACE(showing);
            EXPECT_EQ(dialog->ShowModal(), wxID_OK);
            EXPECT_EQ(action.Runs(), showing);
            // Everything the window manager still sends about the dialog.
            ASSERT_TRUE(WaitForServer(dialog, false));
            EXPECT_EQ(action.Runs(), showing);
            EXPECT_FALSE(dialog->IsShown());
        }
    }
    DestroyAndWait(dialog);
}

// A size the window manager does not give fails the wait, naming the size
// asked for and the one on the screen.
TEST(WindowHarnessTest, SizeWaitFailsNamingTheSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Sized"), wxPoint(60, 60), wxSize(300, 200));
    ASSERT_TRUE(ShowAndWait(frame));
    frame->SetSize(360, 240);
    EXPECT_TRUE(SizedOnScreen(frame, wxSize(360, 240)));
    EXPECT_EQ(FrameOnScreen(frame).GetSize(), wxSize(360, 240));
    // Asked for something else than the program asked the window manager.
    const ::testing::AssertionResult other = SizedOnScreen(frame, wxSize(123, 45), 300);
    EXPECT_FALSE(other);
    EXPECT_NE(std::string(other.message()).find("did not take the size 123x45"), std::string::npos)
        << other.message();
    EXPECT_NE(std::string(other.message()).find("360x240"), std::string::npos) << other.message();
    DestroyAndWait(frame);
}

// Concurrent runs of the tests (shards, other checkouts) get folders of
// their own.
TEST(WindowHarnessTest, TestFoldersAreThisRunsOwn)
{
    const std::filesystem::path folder = MakeTestFolder("harness-");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_NE(folder.filename().string().find(std::to_string(getpid())), std::string::npos)
        << folder;
    std::filesystem::remove_all(folder);
}

}  // namespace
