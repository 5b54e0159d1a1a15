#include "app/UiSeams.h"

#include "app/DialogKeys.h"
#include "app/LabelledControls.h"
#include "app/ScrolledRows.h"
#include "app/TitleBarWidth.h"
#include "app/ToolkitSymbols.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dcscreen.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
// After msgdlg.h, which declares its base class.
#include <wx/generic/msgdlgg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

struct SSeams {
    MessageBoxHandler messageBox;
    FileChooserHandler fileChooser;
    FolderChooserHandler folderChooser;
    FontChooserHandler fontChooser;
    ColourChooserHandler colourChooser;
    FontColourChooserHandler fontColourChooser;
    FocusHandler focus;
    DocumentLauncher launcher;
    int intervals[4] = {2000, 1000, 500, 100};
    // The medium a test watches (WatchMediumForTest); empty when none is.
    std::string watchedFolder;
    dev_t watchedDevice = 0;
    std::vector<int> othersDescriptors;
};

SSeams& Seams()
{
    static SSeams seams;
    return seams;
}

// The library's margin in a message box; an allowance for the frame.
constexpr int kRowMargin = 10;
constexpr int kFrameAllowance = 20;

// The width a message box over parent may take inside its frame.
int BoxRoom(wxWindow* parent) { return WorkAreaOf(parent).width - kFrameAllowance; }

// The room the library keeps for a message box's icon and beside it.
constexpr int kLeastIconWidth = 48;
constexpr int kIconGap = 20;

void UseInterfaceFont(wxDC& dc) { dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)); }

// The message's lines broken to width in the interface font: between words,
// and inside a word (a long path) wider alone. A line's last word is not
// left alone in a row: the word before it goes down too where both fit.
wxString WrapToWidth(const wxString& message, int width)
{
    wxScreenDC dc;
    UseInterfaceFont(dc);
    const auto fits = [&dc, width](const wxString& text) {
        return dc.GetTextExtent(text).x <= width;
    };
    wxString wrapped;
    const wxArrayString lines = wxSplit(message, '\n', '\0');
    for (size_t n = 0; n < lines.size(); ++n) {
        if (n > 0) wrapped += '\n';
        // The rows of this line, and whether the last break was between words.
        wxArrayString rows;
        bool brokenBetweenWords = false;
        wxString line;
        for (wxString word : wxSplit(lines[n], ' ', '\0')) {
            if (line.empty() || fits(line + ' ' + word)) {
                line = line.empty() ? word : line + ' ' + word;
                if (line != word) continue;
            } else {
                rows.push_back(line);
                brokenBetweenWords = true;
                line = word;
            }
            // A word wider than the line on its own goes on in the next.
            while (line.length() > 1 && !fits(line)) {
                size_t keep = line.length() - 1;
                while (keep > 1 && !fits(line.Left(keep))) --keep;
                rows.push_back(line.Left(keep));
                brokenBetweenWords = false;
                line = line.Mid(keep);
            }
        }
        if (brokenBetweenWords && !rows.empty() && !line.Contains(' ') &&
            rows.back().Contains(' ')) {
            const wxString down = rows.back().AfterLast(' ') + ' ' + line;
            if (fits(down)) {
                rows.back() = rows.back().BeforeLast(' ');
                line = down;
            }
        }
        for (const wxString& row : rows) wrapped += row + '\n';
        wrapped += line;
    }
    return wrapped;
}

// The library's message dialog, which can be as wide as its title bar
// needs (the native box cannot). Escape and the close box answer Cancel as
// the native box does, also on a Yes/No box without a Cancel button.
class CMessageDialog : public wxGenericMessageDialog {
public:
    // text is the message as given, message as the box shows it (wrapped).
    CMessageDialog(wxWindow* parent, const wxString& text, const wxString& message,
                   const wxString& caption, long style)
        : wxGenericMessageDialog(parent, message, caption, style)
    {
        UseDialogKeys(this);
        Bind(wxEVT_SHOW, [this, text](wxShowEvent& event) {
            event.Skip();
            if (!event.IsShown()) return;
            // The library sizes the box before its texts have their shown
            // sizes (long lines came out wider than the work area at scale
            // 2): once shown, it takes the size its contents need.
            if (GetSizer()) {
                const wxSize before = GetSize();
                GetSizer()->SetSizeHints(this);
                if (GetSize() != before) Centre(wxBOTH);
            }
            // A focused button is said with its description: each carries
            // the message, so that "Yes" is heard with its question.
            SetAccessibleDescription(GetHandle(), text);
            for (wxWindow* child : GetChildren())
                if (dynamic_cast<wxButton*>(child))
                    SetAccessibleDescription(child->GetHandle(), text);
        });
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
                EndModal(wxID_CANCEL);
            else
                event.Skip();
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
    }

    // The library stacks the buttons on a screen narrower than 640 toolkit
    // pixels (1024 at scale 2), taking it for a hand-held's: they stay in
    // one row wherever the work area has room for it.
    int ShowModal() override
    {
        const wxSystemScreenType before = wxSystemSettings::GetScreenType();
        const bool row = before < wxSYS_SCREEN_SMALL && ButtonsFitInARow();
        if (row) wxSystemSettings::SetScreenType(wxSYS_SCREEN_DESKTOP);
        const int result = wxGenericMessageDialog::ShowModal();
        if (row) wxSystemSettings::SetScreenType(before);
        return result;
    }

protected:
    // A spacer as wide as the title bar needs, under the message.
    void AddMessageDialogDetails(wxSizer* sizer) override
    {
        // No wider than the work area: a title too long for it is cut anyway.
        sizer->Add(std::min(TitleBarWidth(GetCaption()), BoxRoom(GetParent()) - 2 * kRowMargin), 0);
    }

private:
    // Whether the buttons side by side, with margins and frame, fit.
    bool ButtonsFitInARow() const
    {
        const long style = GetMessageDialogStyle();
        wxArrayString labels;
        if (style & wxYES_NO) {
            labels.push_back(GetYesLabel());
            labels.push_back(GetNoLabel());
        }
        if (style & wxOK) labels.push_back(GetOKLabel());
        if (style & wxCANCEL) labels.push_back(GetCancelLabel());
        if (style & wxHELP) labels.push_back(GetHelpLabel());
        // At least the standard size, else the label with room each side.
        const int least = wxButton::GetDefaultSize().x;
        wxScreenDC dc;
        UseInterfaceFont(dc);
        int row = 2 * kRowMargin;
        for (const wxString& label : labels)
            row += std::max(least,
                            dc.GetTextExtent(wxStripMenuCodes(label)).x + 4 * dc.GetCharWidth()) +
                   2 * kButtonMargin;
        return row <= BoxRoom(GetParent());
    }

    static constexpr int kButtonMargin = 3;
};

// wxMessageBox through the dialog above: the same icon and answers. Lines
// are broken to the room beside the icon (the labels do not wrap); a
// carriage return at a line's end would show as an empty line.
int ShowMessageDialog(const wxString& message, const wxString& caption, long style,
                      wxWindow* parent)
{
    if (!(style & wxICON_NONE) && !(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxString text(message);
    text.Replace(wxS("\r\n"), wxS("\n"));
    const wxSize icon = wxArtProvider::GetSizeHint(wxART_MESSAGE_BOX);
    const int iconRoom = (style & wxICON_NONE) ? 0 : std::max(icon.x, kLeastIconWidth) + kIconGap;
    const wxString lines =
        WrapToWidth(text, std::max(BoxRoom(parent) - 2 * kRowMargin - iconRoom, 1));
    CMessageDialog dialog(parent, text, lines, caption, style);
    switch (dialog.ShowModal()) {
    case wxID_OK: return wxOK;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_HELP: return wxHELP;
    default: return wxCANCEL;
    }
}

// A fault of a seam's caller: an assertion, else a line on stderr.
void ReportSeamFault(const wxString& text)
{
    if (wxTheAssertHandler)
        wxFAIL_MSG(text);
    else
        std::fprintf(stderr, "%s\n", text.utf8_str().data());
}

}  // namespace

void WatchMediumForTest(const wxString& folder, std::vector<int> others)
{
    SSeams& seams = Seams();
    seams.watchedFolder.clear();
    seams.othersDescriptors = std::move(others);
    std::string bytes = folder.utf8_string();
    while (bytes.size() > 1 && bytes.back() == '/') bytes.pop_back();
    struct stat status {};
    if (bytes.empty() || ::stat(bytes.c_str(), &status) != 0) return;
    seams.watchedFolder = bytes;
    seams.watchedDevice = status.st_dev;
}

std::vector<wxString> DescriptorsOnWatchedMedium()
{
    std::vector<wxString> found;
    const SSeams& seams = Seams();
    if (seams.watchedFolder.empty()) return found;
    DIR* const listing = ::opendir("/proc/self/fd");
    if (!listing) return found;
    const int own = ::dirfd(listing);
    const std::string& folder = seams.watchedFolder;
    while (const dirent* entry = ::readdir(listing)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own ||
            std::find(seams.othersDescriptors.begin(), seams.othersDescriptors.end(), fd) !=
                seams.othersDescriptors.end())
            continue;
        struct stat status {};
        if (::fstat(static_cast<int>(fd), &status) != 0 || status.st_dev != seams.watchedDevice)
            continue;
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0) continue;
        std::string path(target, static_cast<size_t>(length));
        // An entry removed while it is open is still on the medium.
        const std::string removed = " (deleted)";
        if (path.size() > removed.size() &&
            path.compare(path.size() - removed.size(), removed.size(), removed) == 0)
            path.resize(path.size() - removed.size());
        const bool below = path.compare(0, folder.size(), folder) == 0 &&
                           (path.size() == folder.size() || path[folder.size()] == '/');
        if (below) found.push_back(wxString::FromUTF8(path));
    }
    ::closedir(listing);
    return found;
}

void CheckNoSetLockHeld(const char* dialog, wxWindow* parent)
{
    const std::vector<wxString> onMedium = DescriptorsOnWatchedMedium();
    if (!onMedium.empty()) {
        wxString text = wxString::Format(
            wxS("%s shown while descriptors on the SET's medium are open (it cannot be removed "
                "meanwhile):"),
            dialog);
        for (const wxString& path : onMedium) text += wxS(" '") + path + wxS("'");
        ReportSeamFault(text);
    }
    const auto held = [](wxWindow* window) {
        auto* const holder = dynamic_cast<ISetLockHolder*>(window);
        return holder ? holder->HeldSetLocks() : 0;
    };
    wxWindow* const top = parent ? wxGetTopLevelParent(parent) : nullptr;
    // Parent's top-level window when it holds locks itself, else all.
    int locks = held(top);
    if (!dynamic_cast<ISetLockHolder*>(top))
        for (wxWindow* window : wxTopLevelWindows) locks += held(window);
    if (locks <= 0) return;
    ReportSeamFault(wxString::Format(
        wxS("%s shown while the lock of a SET is held: other saves and openings of it wait"),
        dialog));
}

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    CheckNoSetLockHeld("A message box", parent);
    if (Seams().messageBox) return Seams().messageBox(message, caption, style, parent);
    return ShowMessageDialog(message, caption, style, parent);
}

int MessageBoxDefaultAnswer(long style)
{
    if ((style & wxCANCEL) && (style & wxCANCEL_DEFAULT)) return wxCANCEL;
    if (style & wxYES_NO) return (style & wxNO_DEFAULT) ? wxNO : wxYES;
    return wxOK;
}

wxString CaseInsensitiveWildcard(const wxString& wildcard)
{
    // Texts and patterns alternate; a wildcard without a bar is patterns.
    wxArrayString parts = wxSplit(wildcard, '|', '\0');
    const size_t firstPatterns = parts.size() == 1 ? 0 : 1;
    for (size_t n = firstPatterns; n < parts.size(); n += 2) {
        wxString patterns;
        bool inBracket = false;
        for (const wxUniChar c : parts[n]) {
            // A bracket the pattern has already matches what it says.
            if (c == '[') inBracket = true;
            const wxUniChar::value_type v = c.GetValue();
            const bool lower = v >= 'a' && v <= 'z';
            const bool upper = v >= 'A' && v <= 'Z';
            if (inBracket || !(lower || upper)) {
                patterns += c;
            } else {
                const wxUniChar::value_type l = lower ? v : v - 'A' + 'a';
                patterns << '[' << wxUniChar(l) << wxUniChar(l - 'a' + 'A') << ']';
            }
            if (c == ']') inBracket = false;
        }
        parts[n] = patterns;
    }
    return wxJoin(parts, '|', '\0');
}

namespace {

// The toolkit's calls on the chooser's window, in toolkit pixels without
// the frame. None is used unless every one was found.
struct SGtkWindow : ToolkitSymbols::SCallTable {
    using Size = void (*)(void*, int*, int*);
    using Resize = void (*)(void*, int, int);
    using TypeOf = unsigned long (*)();
    using Get = int (*)(void* widget);
    using Set = void (*)(void* widget, int value);
    Size getSize = Sym("gtk_window_get_size");
    Size getPosition = Sym("gtk_window_get_position");
    Size getSizeRequest = Sym("gtk_widget_get_size_request");
    Size preferredWidth = Sym("gtk_widget_get_preferred_width");
    Size preferredHeight = Sym("gtk_widget_get_preferred_height");
    Resize resize = Sym("gtk_window_resize");
    Resize move = Sym("gtk_window_move");
    Resize sizeRequest = Sym("gtk_widget_set_size_request");
    void (*setPosition)(void*, int) = Sym("gtk_window_set_position");
    void (*forAll)(void* container, void (*each)(void* widget, void* data),
                   void* data) = Sym("gtk_container_forall");
    TypeOf containerType = Sym("gtk_container_get_type");
    TypeOf labelType = Sym("gtk_label_get_type");
    TypeOf entryType = Sym("gtk_entry_get_type");
    TypeOf scrolledType = Sym("gtk_scrolled_window_get_type");
    int (*isA)(void* instance, unsigned long type) = Sym("g_type_check_instance_is_a");
    const char* (*typeName)(void* instance) = Sym("g_type_name_from_instance");
    Get ellipsize = Sym("gtk_label_get_ellipsize");
    Get widthChars = Sym("gtk_entry_get_width_chars");
    Get minContentHeight = Sym("gtk_scrolled_window_get_min_content_height");
    Get allocatedWidth = Sym("gtk_widget_get_allocated_width");
    Set setEllipsize = Sym("gtk_label_set_ellipsize");
    Set setWidthChars = Sym("gtk_entry_set_width_chars");
    Set setMinContentHeight = Sym("gtk_scrolled_window_set_min_content_height");
};

const SGtkWindow& Gtk()
{
    static const SGtkWindow gtk;
    return gtk;
}

// The path bar's buttons are each as wide as a folder's name; a name wider
// than the bar would widen the chooser past the screen. Such a name, and
// only such, is shortened in its middle to the bar's width for one button.
constexpr int kEllipsizeNone = 0;    // PANGO_ELLIPSIZE_NONE
constexpr int kEllipsizeMiddle = 2;  // PANGO_ELLIPSIZE_MIDDLE

// The labels inside a widget.
void CollectLabels(void* widget, void* data)
{
    const SGtkWindow& gtk = Gtk();
    if (gtk.isA(widget, gtk.labelType()))
        static_cast<std::vector<void*>*>(data)->push_back(widget);
    else if (gtk.isA(widget, gtk.containerType()))
        gtk.forAll(widget, &CollectLabels, data);
}

// A path bar button's labels, whole or shortened to room (the int data).
void FitButtonLabels(void* button, void* data)
{
    const SGtkWindow& gtk = Gtk();
    const int room = *static_cast<const int*>(data);
    std::vector<void*> labels;
    CollectLabels(button, &labels);
    for (void* label : labels) {
        wxSize buttonWidth;
        gtk.preferredWidth(button, &buttonWidth.x, &buttonWidth.y);
        // A shortened label still asks for its whole name as its natural
        // width; the button's own parts (padding, a picture) come on top.
        wxSize labelWidth;
        gtk.preferredWidth(label, &labelWidth.x, &labelWidth.y);
        const int roomForLabel = room - (buttonWidth.y - labelWidth.y);
        const bool whole = labelWidth.y <= roomForLabel;
        const int mode = whole ? kEllipsizeNone : kEllipsizeMiddle;
        const int asked = whole ? -1 : std::max(roomForLabel, 1);
        wxSize request;
        gtk.getSizeRequest(label, &request.x, &request.y);
        if (gtk.ellipsize(label) == mode && request.x == asked) continue;
        gtk.setEllipsize(label, mode);
        gtk.sizeRequest(label, asked, -1);
    }
}

// The path bars under a widget give up the chooser's excess (int data).
void FitPathBarLabels(void* widget, void* data)
{
    const SGtkWindow& gtk = Gtk();
    if (std::strcmp(gtk.typeName(widget), "GtkPathBar") != 0) {
        if (gtk.isA(widget, gtk.containerType())) gtk.forAll(widget, &FitPathBarLabels, data);
        return;
    }
    const int width = gtk.allocatedWidth(widget);
    if (width <= 1) return;  // not laid out yet
    // The bar keeps room for its two arrows, each two thirds of its height
    // and 5 pixels, at most its height.
    wxSize height;
    gtk.preferredHeight(widget, &height.x, &height.y);
    const int arrow = std::min(height.x * 2 / 3 + 5, height.x);
    int room = width - *static_cast<const int*>(data) - 2 * arrow;
    gtk.forAll(widget, &FitButtonLabels, &room);
}

// The top-level window a chooser shows over; null when none.
const wxTopLevelWindow* ChooserParent(const wxDialog& dialog)
{
    return dialog.GetParent()
               ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(dialog.GetParent()))
               : nullptr;
}

// The room a chooser has: the work area, less a frame like its parent's.
wxSize ChooserRoom(const wxDialog& dialog)
{
    const wxTopLevelWindow* parent = ChooserParent(dialog);
    if (!parent) return WorkAreaOf(nullptr).GetSize();
    return RoomInsideFrame(parent, parent->GetSize() - parent->GetClientSize());
}

// A shown chooser's size: the toolkit's, or its contents' least where
// larger (the toolkit reports growth only once the window manager answers).
wxSize ChooserSize(void* window)
{
    const SGtkWindow& gtk = Gtk();
    wxSize size;
    gtk.getSize(window, &size.x, &size.y);
    wxSize least;
    int natural = 0;
    gtk.preferredWidth(window, &least.x, &natural);
    gtk.preferredHeight(window, &least.y, &natural);
    return wxSize(std::max(size.x, least.x), std::max(size.y, least.y));
}

void FitPathBars(wxDialog& dialog)
{
    void* window = dialog.GetHandle();
    int excess = std::max(ChooserSize(window).x - ChooserRoom(dialog).x, 0);
    FitPathBarLabels(window, &excess);
}

// The chooser's least size comes from its text fields and lists: at a large
// scale, more than a small work area. Where it does not fit, those asking
// for more than a few characters across, or rows down, ask for that much.
constexpr int kFewChars = 20;
constexpr int kFewRowsHeight = 100;

struct SShrinkParts {
    bool across = false;
    bool down = false;
};

void LetPartsShrink(void* widget, void* data)
{
    const SGtkWindow& gtk = Gtk();
    const auto* shrink = static_cast<const SShrinkParts*>(data);
    if (shrink->across && gtk.isA(widget, gtk.entryType()) && gtk.widthChars(widget) > kFewChars)
        gtk.setWidthChars(widget, kFewChars);
    if (shrink->down && gtk.isA(widget, gtk.scrolledType())) {
        if (gtk.minContentHeight(widget) > kFewRowsHeight)
            gtk.setMinContentHeight(widget, kFewRowsHeight);
        wxSize asked;
        gtk.getSizeRequest(widget, &asked.x, &asked.y);
        if (asked.y > kFewRowsHeight) gtk.sizeRequest(widget, asked.x, kFewRowsHeight);
    }
    if (gtk.isA(widget, gtk.containerType())) gtk.forAll(widget, &LetPartsShrink, data);
}

// Fits a shown chooser to its room, where it is or over its parent.
void FitChooser(wxDialog& dialog, bool overParent)
{
    const SGtkWindow& gtk = Gtk();
    void* window = dialog.GetHandle();
    if (!gtk.found || !window) return;
    const wxTopLevelWindow* parent = ChooserParent(dialog);
    const wxRect area = WorkAreaOf(parent);
    const wxSize frame = parent ? parent->GetSize() - parent->GetClientSize() : wxSize(0, 0);
    const wxSize room = ChooserRoom(dialog);
    wxSize size;
    gtk.getSize(window, &size.x, &size.y);
    const wxSize asked = ChooserSize(window);
    if (asked.x > room.x || asked.y > room.y) {
        SShrinkParts shrink;
        shrink.across = asked.x > room.x;
        shrink.down = asked.y > room.y;
        LetPartsShrink(window, &shrink);
    }
    const wxSize fitted(std::max(std::min(size.x, room.x), 1),
                        std::max(std::min(size.y, room.y), 1));
    if (fitted != size) gtk.resize(window, fitted.x, fitted.y);
    const wxSize whole = fitted + frame;
    wxPoint wanted;
    if (overParent) {
        const wxRect over = parent ? parent->GetScreenRect() : area;
        wanted = over.GetPosition() + (over.GetSize() - whole) / 2;
        // The toolkit's own placement over the parent would come after this.
        gtk.setPosition(window, 0);
    } else {
        gtk.getPosition(window, &wanted.x, &wanted.y);
    }
    const wxPoint place = PlaceInWorkArea(parent, wanted, whole);
    // Where it is, it moves only when it was made smaller here.
    if (overParent || (fitted != size && place != wanted)) gtk.move(window, place.x, place.y);
}

}  // namespace

int ShowChooserModal(wxDialog& dialog)
{
    return ShowChooserModal(dialog, [&dialog] { return dialog.ShowModal(); });
}

int ShowChooserModal(wxDialog& dialog, const std::function<int()>& show)
{
    // The toolkit gives the chooser its remembered size as it shows it; a
    // dialog shown again (after a refused folder) is fitted each time.
    const auto fit = [&dialog](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || !Gtk().found || !dialog.GetHandle()) return;
        FitPathBars(dialog);
        FitChooser(dialog, true);
    };
    dialog.Bind(wxEVT_SHOW, fit);
    // New labels in each folder and a new width are fitted again.
    const auto refit = [&dialog](wxIdleEvent& event) {
        event.Skip();
        if (!dialog.IsShown() || !Gtk().found || !dialog.GetHandle()) return;
        FitPathBars(dialog);
        // The toolkit may have grown the chooser to its labels' old width.
        FitChooser(dialog, false);
    };
    wxTheApp->Bind(wxEVT_IDLE, refit);
    const int result = show();
    wxTheApp->Unbind(wxEVT_IDLE, refit);
    dialog.Unbind(wxEVT_SHOW, fit);
    return result;
}

int ChooseFiles(const SFileChooserRequest& request, wxArrayString& paths)
{
    CheckNoSetLockHeld("A file chooser", request.parent);
    if (Seams().fileChooser) return Seams().fileChooser(request, paths);
    // Saving keeps the patterns: their first extension goes on a name.
    const wxString wildcard =
        (request.style & wxFD_SAVE) ? request.wildcard : CaseInsensitiveWildcard(request.wildcard);
    wxFileDialog dialog(request.parent, request.message, request.defaultDir, request.defaultFile,
                        wildcard, request.style);
    if (ShowChooserModal(dialog) != wxID_OK) return wxID_CANCEL;
    paths.clear();
    if (request.style & wxFD_MULTIPLE)
        dialog.GetPaths(paths);
    else
        paths.push_back(dialog.GetPath());
    return wxID_OK;
}

int ChooseFolder(const SFolderChooserRequest& request, wxString& path)
{
    CheckNoSetLockHeld("A folder chooser", request.parent);
    if (Seams().folderChooser) return Seams().folderChooser(request, path);
    wxDirDialog dialog(request.parent, request.message, request.defaultPath, request.style);
    if (ShowChooserModal(dialog) != wxID_OK) return wxID_CANCEL;
    path = dialog.GetPath();
    return wxID_OK;
}

bool HasFolderChooserHandler() { return static_cast<bool>(Seams().folderChooser); }

bool ChooseFont(wxWindow* parent, const wxFont& initial, wxFont& out)
{
    CheckNoSetLockHeld("A font chooser", parent);
    if (Seams().fontChooser) return Seams().fontChooser(parent, initial, out);
    wxFontData data;
    data.SetInitialFont(initial);
    wxFontDialog dialog(parent, data);
    if (ShowChooserModal(dialog) != wxID_OK) return false;
    out = dialog.GetFontData().GetChosenFont();
    return true;
}

bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& out)
{
    CheckNoSetLockHeld("A colour chooser", parent);
    if (Seams().colourChooser) return Seams().colourChooser(parent, initial, out);
    wxColourData data;
    data.SetColour(initial);
    wxColourDialog dialog(parent, &data);
    if (ShowChooserModal(dialog) != wxID_OK) return false;
    out = dialog.GetColourData().GetColour();
    return true;
}

bool ChooseFontAndColour(wxWindow* parent, const wxFont& initialFont, const wxColour& initialColour,
                         wxFont& font, wxColour& colour)
{
    CheckNoSetLockHeld("A font chooser", parent);
    if (Seams().fontColourChooser)
        return Seams().fontColourChooser(parent, initialFont, initialColour, font, colour);
    wxFontData data;
    data.SetInitialFont(initialFont);
    data.SetColour(initialColour);
    wxFontDialog dialog(parent, data);
    if (ShowChooserModal(dialog) != wxID_OK) return false;
    font = dialog.GetFontData().GetChosenFont();
    colour = dialog.GetFontData().GetColour();
    return true;
}

wxWindow* GetFocusedWindow() { return Seams().focus ? Seams().focus() : wxWindow::FindFocus(); }

bool LaunchDocument(const wxString& path)
{
    return Seams().launcher ? Seams().launcher(path) : wxLaunchDefaultApplication(path);
}

void SetDocumentLauncher(DocumentLauncher launcher) { Seams().launcher = std::move(launcher); }

int GetTimerInterval(ETimerInterval timer) { return Seams().intervals[static_cast<int>(timer)]; }

void SetMessageBoxHandler(MessageBoxHandler handler) { Seams().messageBox = std::move(handler); }

void SetFileChooserHandler(FileChooserHandler handler) { Seams().fileChooser = std::move(handler); }

void SetFolderChooserHandler(FolderChooserHandler h) { Seams().folderChooser = std::move(h); }

void SetFontChooserHandler(FontChooserHandler handler) { Seams().fontChooser = std::move(handler); }

void SetColourChooserHandler(ColourChooserHandler h) { Seams().colourChooser = std::move(h); }

void SetFontColourChooserHandler(FontColourChooserHandler handler)
{
    Seams().fontColourChooser = std::move(handler);
}

void SetFocusHandler(FocusHandler handler) { Seams().focus = std::move(handler); }

void SetTimerInterval(ETimerInterval timer, int milliseconds)
{
    Seams().intervals[static_cast<int>(timer)] = milliseconds;
}

void ResetUiSeamsForTest() { Seams() = SSeams(); }
