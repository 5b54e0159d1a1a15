// The keyboard when the window manager activates the main window late: the
// start-up SET opens while the window is not active (the window manager did
// not give it the keyboard as it mapped it, or another window of the
// program held the keyboard meanwhile), and the window is activated only
// afterwards, as a click on its frame does. Once active, the book holds the
// keyboard, however late that comes.
#include "app/DemoSetWindowTest.h"
#include "app/TDEdit.h"
#include "app/WindowTestSupport.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

class KeyboardReachActivationTest : public DemoSetWindowTest {
protected:
    KeyboardReachActivationTest() : DemoSetWindowTest("keyboard-activation-") {}

    void TearDown() override
    {
        DestroyAndWait(other);
        DemoSetWindowTest::TearDown();
    }

    // Another window of the program, holding the keyboard in a text field.
    void ShowOtherWindow()
    {
        other = new wxFrame(nullptr, wxID_ANY, wxS("Other window"), wxDefaultPosition,
                            wxSize(300, 200));
        auto* text = new wxTextCtrl(other, wxID_ANY);
        ASSERT_TRUE(ShowAndWait(other));
        ASSERT_TRUE(FocusedOnScreen(text));
    }

    wxFrame* other = nullptr;
};

// Asks the window manager not to give the window the keyboard as it maps
// it (as for a window that a program shows while the user works elsewhere).
void NoFocusOnMap(wxWindow* window)
{
    using SetFocusOnMap = void (*)(void*, int);
    static const auto setFocusOnMap =
        reinterpret_cast<SetFocusOnMap>(dlsym(RTLD_DEFAULT, "gtk_window_set_focus_on_map"));
    if (setFocusOnMap && window->GetHandle()) setFocusOnMap(window->GetHandle(), 0);
}

// The main window shown while another window of the program holds the
// keyboard (and asking the window manager not to take it as it maps the
// window), the start-up SET opened meanwhile, then the window activated:
// the book holds the keyboard.
TEST_F(KeyboardReachActivationTest, TheBookTakesTheKeyboardWhenTheWindowIsActivatedLate)
{
    ASSERT_NO_FATAL_FAILURE(ShowOtherWindow());
    frame = CreateMainFrame<frmTDEdit>();
    ASSERT_NE(frame, nullptr);
    frame->SetStartupFile(
        wxString((folder / "DEMO.SET" / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD").string()));
    NoFocusOnMap(frame);
    MessageBoxScript none;
    frame->Show(true);
    ASSERT_TRUE(PumpUntil([&] { return !frame->GetSetPath().empty(); }, kWindowManagerMs))
        << "the start-up SET was not opened";
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    // As a click on the window's frame does, where the window is not active.
    if (!frame->IsActive()) frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, kWindowManagerMs))
        << "the window manager did not activate the window";
    EXPECT_TRUE(BookHasTheKeys()) << "the toolkit's focus is "
                                  << (FocusedWidget(frame) ? "elsewhere" : "nowhere");
}

}  // namespace
