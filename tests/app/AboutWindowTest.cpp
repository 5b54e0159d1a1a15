// The about box under Xvfb: fitted to its sizer (and to its title) and
// centred whatever size is asked, the logo, the build's version, a
// screenshot, and the three ways that end it (Close, Escape, the close box)
// alike.
#include "app/TDAbout.h"
#include "app/VersionText.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        about = new frmTDAbout(nullptr, kAboutDialogId, wxString(L"About ") + kAboutProductTitle,
                               wxDefaultPosition, wxSize(400, 300), wxCAPTION | wxCLOSE_BOX);
    }
    void TearDown() override { DestroyAndWait(about); }
    frmTDAbout* about = nullptr;
};

TEST_F(AboutTest, FittedCentredWithLogoAndVersion)
{
    EXPECT_NE(about->GetSize(), wxSize(400, 300));
    EXPECT_EQ(about->GetSize(), about->GetMinSize());
    // Its caption is wider than its contents: the box takes the title's width.
    EXPECT_TRUE(TitleShowsWhole(about));
    const SFileVersion version = ProgramFileVersion();
    ASSERT_NE(about->GetVersionText(), nullptr);
    EXPECT_EQ(about->GetVersionText()->GetLabel(), FormatFileVersion(&version));
    EXPECT_TRUE(about->GetVersionText()->GetLabel().StartsWith("v. "));

    const wxBitmap logo = frmTDAbout::GetBitmapResource(kAboutLogoName);
    ASSERT_TRUE(logo.IsOk());
    EXPECT_EQ(logo.GetSize(), wxSize(32, 32));
    EXPECT_FALSE(frmTDAbout::GetBitmapResource(wxS("res/other.xpm")).IsOk());
    wxStaticBitmap* shown = nullptr;
    for (wxWindow* child : about->GetChildren())
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) shown = bitmap;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetBitmap().GetSize(), wxSize(32, 32));

    auto* close = wxDynamicCast(about->FindWindow(wxID_CANCEL), wxButton);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), "&Close");
    EXPECT_EQ(about->GetDefaultItem(), close);

    // Centred on the screen: equal margins within a pixel or two of the
    // window manager's frame.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect area = about->GetRect();
    EXPECT_NEAR(area.x - screen.x, screen.GetRight() - area.GetRight(), 4);
    EXPECT_NEAR(area.y - screen.y, screen.GetBottom() - area.GetBottom(), 4);
}

TEST_F(AboutTest, CloseEscapeAndCloseBoxEndItAlike)
{
    struct Row {
        const char* name;
        ModalActions::Action action;
    };
    const Row rows[] = {
        {"Close",
         [](wxDialog* shown) {
             EXPECT_TRUE(LayoutIsSound(shown));
             EXPECT_TRUE(TitleShowsWhole(shown));
             EXPECT_TRUE(ScreenshotShowsWindow(shown, "frmTDAbout"));
             wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
             shown->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(click);
         }},
        {"Escape",
         [](wxDialog* shown) {
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_ESCAPE;
             key.SetEventObject(shown);
             shown->GetEventHandler()->ProcessEvent(key);
         }},
        {"close box", [](wxDialog* shown) { shown->Close(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModalActions actions({row.action});
        EXPECT_EQ(about->ShowModal(), wxID_CANCEL);
        EXPECT_EQ(actions.Left(), 0u);
        EXPECT_FALSE(about->IsShown());
    }
}

}  // namespace
