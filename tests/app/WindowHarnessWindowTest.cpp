// The window-test harness's own checks: a toolkit warning fails the running
// test, the layout check finds squeezed, cut-off and over-tall windows, and
// the screenshot check refuses a blank picture.
#include "app/WindowTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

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
    ASSERT_TRUE(ShownOnScreen(blank));
    const ::testing::AssertionResult empty = ScreenshotShowsWindow(blank, "blank");
    EXPECT_FALSE(empty);
    EXPECT_NE(std::string(empty.message()).find("blank"), std::string::npos) << empty.message();
    new wxStaticText(blank, wxID_ANY, wxS("Some words drawn"), wxPoint(10, 10));
    blank->Refresh();
    EXPECT_TRUE(ScreenshotShowsWindow(blank, "drawn"));
    DestroyAndWait(blank);
}

}  // namespace
