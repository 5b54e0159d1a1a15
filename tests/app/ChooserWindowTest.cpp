// The window system's own choosers, shown as the seams show them without a
// handler (ShowChooserModal): each fits the screen's work area, also a file
// chooser that remembers a size larger than the screen from an earlier run
// and one that opens in a folder with a long name, also on a screen smaller
// than the toolkit's own smallest size of the chooser; their path bars show
// the folders' names, shortening only a name too wide for the bar.
#include "app/BrowseForSET.h"
#include "app/ScrolledRows.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Shows a chooser as the program does (a dialog that fits itself in its own
// ShowModal through it, else through ShowChooserModal), runs the checks
// once it is shown, answers it with Cancel and destroys it.
void CheckChooserThenCancel(wxDialog* dialog, bool ownLoop, const std::function<void()>& checks)
{
    {
        ModalAction answer(
            dialog,
            [&] {
                checks();
                CancelChooser(dialog);
            },
            kWindowManagerMs * 2);
        EXPECT_EQ(ownLoop ? dialog->ShowModal() : ShowChooserModal(*dialog), wxID_CANCEL);
        EXPECT_EQ(answer.Runs(), 1);
    }
    DestroyAndWait(dialog);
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
        CheckChooserThenCancel(dialog, row.ownLoop, [&] {
            // The program does not follow a chooser's place: the X server
            // tells it, once the window manager has framed it. A frame that
            // leaves the work area for the moment (as the toolkit sizes it to
            // its contents) is moved and sized back into it.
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
        });
    }
    std::filesystem::remove_all(longFolder.parent_path());
}

// One folder button of a chooser's path bar, as the toolkit shows it.
struct SPathButton {
    std::string name;        // the label's text
    int width = 0;           // the width the label asks for to show it whole
    bool shown = false;      // on the bar (the others wait behind its arrows)
    bool current = false;    // the folder the chooser shows
    bool shortened = false;  // laid out with an ellipsis
};

struct SPathBar {
    int width = 0;
    std::vector<SPathButton> buttons;  // from the innermost folder up
};

struct SGtkParts {
    using Get = int (*)(void*);
    using Text = const char* (*)(void*);
    using Pointer = void* (*)(void*);
    using Each = void (*)(void*, void*);
    using ForAll = void (*)(void*, Each, void*);
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using TypeName = const char* (*)(void*);
    using Width = void (*)(void*, int*, int*);
    // clang-format off
    const TypeName typeName = reinterpret_cast<TypeName>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
    const IsA isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    const ForAll forAll = reinterpret_cast<ForAll>(dlsym(RTLD_DEFAULT, "gtk_container_forall"));
    const TypeOf containerType = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
    const TypeOf labelType = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gtk_label_get_type"));
    const TypeOf toggleType = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gtk_toggle_button_get_type"));
    const Get active = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_toggle_button_get_active"));
    const Get childVisible = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_widget_get_child_visible"));
    const Get mapped = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    const Get allocatedWidth = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    const Width preferredWidth = reinterpret_cast<Width>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    const Text text = reinterpret_cast<Text>(dlsym(RTLD_DEFAULT, "gtk_label_get_text"));
    const Pointer layout = reinterpret_cast<Pointer>(dlsym(RTLD_DEFAULT, "gtk_label_get_layout"));
    const Get ellipsized = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "pango_layout_is_ellipsized"));
    // clang-format on
    bool Usable() const
    {
        return typeName && isA && forAll && containerType && labelType && toggleType && active &&
               childVisible && mapped && allocatedWidth && preferredWidth && text && layout &&
               ellipsized;
    }
};

const SGtkParts& GtkParts()
{
    static const SGtkParts gtk;
    return gtk;
}

void FindLabel(void* widget, void* data)
{
    const SGtkParts& gtk = GtkParts();
    if (gtk.isA(widget, gtk.labelType()))
        *static_cast<void**>(data) = widget;
    else if (gtk.isA(widget, gtk.containerType()))
        gtk.forAll(widget, &FindLabel, data);
}

void AddPathButton(void* button, void* data)
{
    const SGtkParts& gtk = GtkParts();
    // The bar's arrows are plain buttons; the root folder shows a picture.
    void* label = nullptr;
    if (!gtk.isA(button, gtk.toggleType())) return;
    FindLabel(button, &label);
    if (!label) return;
    SPathButton found;
    found.name = gtk.text(label);
    int least = 0;
    gtk.preferredWidth(label, &least, &found.width);
    found.shown = gtk.childVisible(button) && gtk.mapped(button);
    found.current = gtk.active(button) != 0;
    found.shortened = gtk.ellipsized(gtk.layout(label)) != 0;
    static_cast<SPathBar*>(data)->buttons.push_back(found);
}

// The shown path bar of a chooser (its folder buttons none when it has
// none).
void FindPathBar(void* widget, void* data)
{
    const SGtkParts& gtk = GtkParts();
    if (std::string(gtk.typeName(widget)) == "GtkPathBar") {
        if (!gtk.mapped(widget)) return;
        auto* bar = static_cast<SPathBar*>(data);
        bar->width = gtk.allocatedWidth(widget);
        bar->buttons.clear();
        gtk.forAll(widget, &AddPathButton, bar);
        return;
    }
    if (gtk.isA(widget, gtk.containerType())) gtk.forAll(widget, &FindPathBar, data);
}

SPathBar PathBarOf(wxDialog* dialog)
{
    SPathBar bar;
    if (GtkParts().Usable()) FindPathBar(dialog->GetHandle(), &bar);
    return bar;
}

std::string Describe(const SPathBar& bar)
{
    std::string text = "bar " + std::to_string(bar.width) + " wide:";
    for (const SPathButton& button : bar.buttons)
        text += " [" + button.name + (button.current ? " current" : "") +
                (button.shown ? "" : " hidden") + (button.shortened ? " shortened" : "") + " " +
                std::to_string(button.width) + "]";
    return text;
}

// What the user reads on a shown chooser's path bar: the folder shown, by
// its name, and the folders above it nearest to it, as far as the bar has
// room, each by its name; a name is shortened only when it alone is wider
// than the bar could show (shortenedName names the one expected to be).
::testing::AssertionResult PathBarShowsNames(const SPathBar& bar,
                                             const std::string& shortenedName = std::string())
{
    size_t current = bar.buttons.size();
    for (size_t n = 0; n < bar.buttons.size(); ++n)
        if (bar.buttons[n].current) current = n;
    if (current == bar.buttons.size())
        return ::testing::AssertionFailure() << "no current folder: " << Describe(bar);
    if (!bar.buttons[current].shown)
        return ::testing::AssertionFailure()
               << "the current folder is not shown: " << Describe(bar);
    // The shown buttons follow on from the current one, nearest first.
    for (size_t n = current + 1; n < bar.buttons.size(); ++n)
        if (bar.buttons[n].shown && !bar.buttons[n - 1].shown)
            return ::testing::AssertionFailure()
                   << "a folder farther up is shown in place of a nearer one: " << Describe(bar);
    for (const SPathButton& button : bar.buttons) {
        if (!button.shown) continue;
        const bool tooWide = button.width > bar.width / 2;
        if (button.shortened && (!tooWide || button.name != shortenedName))
            return ::testing::AssertionFailure()
                   << "\"" << button.name << "\" is shortened: " << Describe(bar);
        if (!button.shortened && button.name == shortenedName)
            return ::testing::AssertionFailure()
                   << "\"" << button.name << "\" is not shortened: " << Describe(bar);
    }
    return ::testing::AssertionSuccess() << Describe(bar);
}

// Each chooser of the program (Open, Save As, Import, Export) opened in a
// folder with short names shows them whole on its path bar, the folder
// shown and its parents nearest to it; opened in a folder whose name alone
// is wider than the screen, only that name is shortened.
TEST_F(ChooserTest, PathBarShowsFolderNamesWhereTheyFit)
{
    // Every folder above the one shown has a short name, the test's own
    // among them: on the small screen at scale 2 one button of the bar has
    // room for about fifty characters, and a name as long as the test's
    // (which holds the process number) is rightly shortened there.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("tdpb-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    const std::filesystem::path deep = base / "Documents" / "projects";
    const std::filesystem::path longFolder = base / std::string(200, 'L');
    std::filesystem::create_directories(deep);
    std::filesystem::create_directories(longFolder);
    const wxString songs = wxS("All Songs files (*.mp3, *.mid, *.kar)|*.mp3;*.mid;*.kar");
    struct SRow {
        const char* name;
        std::function<wxDialog*()> make;
        bool ownLoop = false;  // the dialog fits itself in its ShowModal
        std::string shortened;
    };
    const SRow rows[] = {
        {"Open (SET folder chooser)",
         [&] {
             return new frmBrowseForSET(parent, frmBrowseForSET::kModeRead,
                                        wxString(deep.string()));
         },
         true, std::string()},
        {"Save As (SET folder chooser)",
         [&] {
             return new frmBrowseForSET(parent, frmBrowseForSET::kModeDestination,
                                        wxString(deep.string()));
         },
         true, std::string()},
        {"Import (file chooser)",
         [&] {
             return new wxFileDialog(parent, wxS("Import songs"), wxString(deep.string()),
                                     wxEmptyString, songs,
                                     wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
         },
         false, std::string()},
        {"Export (file chooser for saving)",
         [&] {
             return new wxFileDialog(parent, wxS("Export"), wxString(deep.string()),
                                     wxS("Book.txt"), wxS("Text files (*.txt)|*.txt"),
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
         },
         false, std::string()},
        {"Import in a folder with a long name",
         [&] {
             return new wxFileDialog(parent, wxS("Import songs"), wxString(longFolder.string()),
                                     wxEmptyString, songs,
                                     wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
         },
         false, std::string(200, 'L')},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        wxDialog* dialog = row.make();
        CheckChooserThenCancel(dialog, row.ownLoop, [&] {
            // The toolkit reads the folders' names after it shows the
            // chooser; the bar gets its buttons once it has them all.
            const auto laidOut = [&] {
                const SPathBar bar = PathBarOf(dialog);
                for (const SPathButton& button : bar.buttons)
                    if (button.current && button.shown) return true;
                return false;
            };
            EXPECT_TRUE(PumpUntil(laidOut, kWindowManagerMs));
            PumpUntilSettled();
            EXPECT_TRUE(PathBarShowsNames(PathBarOf(dialog), row.shortened));
        });
    }
    std::filesystem::remove_all(base);
}

}  // namespace
