// The window system's own choosers, shown as the seams show them without a
// handler (ShowChooserModal): each fits the screen's work area, also a file
// chooser that remembers a size larger than the screen from an earlier run
// and one that opens in a folder with a long name, also on a screen smaller
// than the toolkit's own smallest size of the chooser.
#include "app/BrowseForSET.h"
#include "app/ScrolledRows.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <string>

#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>

namespace {

// The file chooser's remembered size (in its settings, which the window
// tests keep in memory), as a run on a larger screen left it; the default
// again at the end.
class RememberedChooserSize {
public:
    explicit RememberedChooserSize(const wxSize& size)
    {
        if (!newSettings || !setValue || !unref || !reset) return;
        settings = newSettings("org.gtk.Settings.FileChooser");
        if (settings) setValue(settings, "window-size", "(ii)", size.x, size.y);
    }
    ~RememberedChooserSize()
    {
        if (!settings) return;
        reset(settings, "window-size");
        unref(settings);
    }
    RememberedChooserSize(const RememberedChooserSize&) = delete;
    RememberedChooserSize& operator=(const RememberedChooserSize&) = delete;
    bool Set() const { return settings != nullptr; }

private:
    using New = void* (*)(const char*);
    using SetValue = int (*)(void*, const char*, const char*, ...);
    using Reset = void (*)(void*, const char*);
    using Unref = void (*)(void*);
    const New newSettings = reinterpret_cast<New>(dlsym(RTLD_DEFAULT, "g_settings_new"));
    const SetValue setValue = reinterpret_cast<SetValue>(dlsym(RTLD_DEFAULT, "g_settings_set"));
    const Reset reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "g_settings_reset"));
    const Unref unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    void* settings = nullptr;
};

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetUiSeamsForTest();
        parent = new wxFrame(nullptr, wxID_ANY, wxS("parent"), wxPoint(60, 40), wxSize(500, 400));
        ASSERT_TRUE(ShowAndWait(parent));
    }
    void TearDown() override
    {
        DestroyAndWait(parent);
        ResetUiSeamsForTest();
    }

    wxFrame* parent = nullptr;
    wxRect frameOfParent;
};

// Answers a chooser of the window system with Cancel, as its button does.
void CancelChooser(wxDialog* dialog)
{
    using Response = void (*)(void*, int);
    static const auto response =
        reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    constexpr int kCancel = -6;  // GTK_RESPONSE_CANCEL
    ASSERT_NE(response, nullptr);
    response(dialog->GetHandle(), kCancel);
}

// Each chooser, opened over a window near the screen's right edge, is on
// the screen whole: its frame inside the work area. The file chooser opens
// in a folder whose long name the toolkit would show whole, wider than the
// screen.
TEST_F(ChooserTest, EveryChooserFitsTheWorkArea)
{
    const wxRect area = WorkAreaOf(parent);
    parent->Move(area.GetRight() - parent->GetSize().x / 2, area.y + 20);
    ASSERT_TRUE(
        PumpUntil([&] { return AtFrameOnScreen(parent, frameOfParent); }, kWindowManagerMs));
    const RememberedChooserSize remembered(area.GetSize() * 2);
    ASSERT_TRUE(remembered.Set());
    // A folder with a long name, as the user may browse into.
    const std::filesystem::path longFolder =
        MakeTestFolder("tdedit-chooser-") / std::string(200, 'L');
    std::filesystem::create_directories(longFolder);
    struct SRow {
        const char* name;
        std::function<wxDialog*()> make;
        bool ownLoop = false;  // the dialog fits itself in its ShowModal
        // Nothing of it gives way (a colour wheel beside rows of numbers):
        // on a screen narrower than the toolkit's smallest size of it, it
        // lies at the left edge of the work area and inside it down.
        bool fixedSize = false;
    };
    const SRow rows[] = {
        {"import file chooser",
         [&] {
             return new wxFileDialog(
                 parent, wxS("Import songs"), wxString(longFolder.string()), wxEmptyString,
                 wxS("All Songs files (*.mp3, *.mid, *.kar)|*.mp3;*.mid;*.kar"),
                 wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_CHANGE_DIR);
         }},
        {"save file chooser",
         [&] {
             return new wxFileDialog(parent, wxS("Export"), wxEmptyString, wxEmptyString,
                                     wxS("Text files (*.txt)|*.txt"),
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
         }},
        {"folder chooser", [&] { return new wxDirDialog(parent, wxS("Choose a folder")); }},
        {"SET folder chooser",
         [&] {
             return new frmBrowseForSET(parent, frmBrowseForSET::kModeDestination,
                                        wxString(longFolder.string()));
         },
         true},
        {"font chooser", [&] { return new wxFontDialog(parent); }},
        {"colour chooser", [&] { return new wxColourDialog(parent); }, false, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        wxDialog* dialog = row.make();
        {
            ModalAction answer(
                dialog,
                [&] {
                    // The program does not follow a chooser's place: the X
                    // server tells it, once the window manager has framed it.
                    // A frame that leaves the work area for the moment (as the
                    // toolkit sizes it to its contents) is moved and sized back
                    // into it.
                    const wxRect device = ToDevice(area, dialog->GetContentScaleFactor());
                    const auto inside = [&](const wxRect& frame) {
                        if (device.Contains(frame)) return true;
                        return row.fixedSize && frame.width > device.width && frame.x == device.x &&
                               frame.y >= device.y && frame.GetBottom() <= device.GetBottom();
                    };
                    const auto fits = [&] {
                        const wxRect frame = FrameOnScreen(dialog);
                        return !frame.IsEmpty() && inside(frame);
                    };
                    (void)PumpUntil(fits, kWindowManagerMs);
                    PumpUntilSettled();
                    const wxRect frame = FrameOnScreen(dialog);
                    EXPECT_FALSE(frame.IsEmpty());
                    EXPECT_TRUE(inside(frame))
                        << "the frame " << Text(frame) << " leaves the work area " << Text(device);
                    CancelChooser(dialog);
                },
                kWindowManagerMs * 2);
            EXPECT_EQ(row.ownLoop ? dialog->ShowModal() : ShowChooserModal(*dialog), wxID_CANCEL);
            EXPECT_EQ(answer.Runs(), 1);
        }
        DestroyAndWait(dialog);
    }
    std::filesystem::remove_all(longFolder.parent_path());
}

}  // namespace
