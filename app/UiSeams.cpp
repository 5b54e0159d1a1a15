#include "app/UiSeams.h"

#include "app/setfolder/SetLock.h"
#include "app/TitleBarWidth.h"

#include <cstdio>

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
// After msgdlg.h, which declares its base class.
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/arrstr.h>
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
};

SSeams& Seams()
{
    static SSeams seams;
    return seams;
}

// The library's own message dialog, built from its controls so that it can
// be made as wide as its title bar needs (the toolkit's native box sizes
// itself to its text alone and cannot be resized before it shows). Texts,
// buttons, the default button and the icon are wxMessageBox's; Escape and
// the close box answer Cancel as the native box does, also on a Yes/No box
// without a Cancel button.
class CMessageDialog : public wxGenericMessageDialog {
public:
    CMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, long style)
        : wxGenericMessageDialog(parent, message, caption, style)
    {
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
                EndModal(wxID_CANCEL);
            else
                event.Skip();
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
    }

protected:
    // A spacer as wide as the title bar needs, under the message.
    void AddMessageDialogDetails(wxSizer* sizer) override
    {
        sizer->Add(TitleBarWidth(GetCaption()), 0);
    }
};

// wxMessageBox through the dialog above: the same default icon and answers.
int ShowMessageDialog(const wxString& message, const wxString& caption, long style,
                      wxWindow* parent)
{
    if (!(style & wxICON_NONE) && !(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    // The dialog puts each line into a label of its own; a carriage return
    // left at a line's end would show as one more, empty line.
    wxString lines(message);
    lines.Replace(wxS("\r\n"), wxS("\n"));
    CMessageDialog dialog(parent, lines, caption, style);
    switch (dialog.ShowModal()) {
    case wxID_OK: return wxOK;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_HELP: return wxHELP;
    default: return wxCANCEL;
    }
}

}  // namespace

void CheckNoSetLockHeld(const char* dialog)
{
    if (HeldSetLocks() <= 0) return;
    const wxString text = wxString::Format(
        wxS("%s shown while the lock of a SET is held: other saves and openings of it wait"),
        dialog);
    if (wxTheAssertHandler)
        wxFAIL_MSG(text);
    else
        std::fprintf(stderr, "%s\n", text.utf8_str().data());
}

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    CheckNoSetLockHeld("A message box");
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
    // Texts and patterns alternate between the bars; a wildcard without a
    // bar is patterns alone.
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
                patterns += '[';
                patterns += wxUniChar(l);
                patterns += wxUniChar(l - 'a' + 'A');
                patterns += ']';
            }
            if (c == ']') inBracket = false;
        }
        parts[n] = patterns;
    }
    return wxJoin(parts, '|', '\0');
}

int ChooseFiles(const SFileChooserRequest& request, wxArrayString& paths)
{
    CheckNoSetLockHeld("A file chooser");
    if (Seams().fileChooser) return Seams().fileChooser(request, paths);
    // A chooser for saving keeps its patterns: it takes the extension it
    // adds to a typed name from the chosen filter's first pattern.
    const wxString wildcard =
        (request.style & wxFD_SAVE) ? request.wildcard : CaseInsensitiveWildcard(request.wildcard);
    wxFileDialog dialog(request.parent, request.message, request.defaultDir, request.defaultFile,
                        wildcard, request.style);
    if (dialog.ShowModal() != wxID_OK) return wxID_CANCEL;
    paths.clear();
    if (request.style & wxFD_MULTIPLE)
        dialog.GetPaths(paths);
    else
        paths.push_back(dialog.GetPath());
    return wxID_OK;
}

int ChooseFolder(const SFolderChooserRequest& request, wxString& path)
{
    CheckNoSetLockHeld("A folder chooser");
    if (Seams().folderChooser) return Seams().folderChooser(request, path);
    wxDirDialog dialog(request.parent, request.message, request.defaultPath, request.style);
    if (dialog.ShowModal() != wxID_OK) return wxID_CANCEL;
    path = dialog.GetPath();
    return wxID_OK;
}

bool HasFolderChooserHandler() { return static_cast<bool>(Seams().folderChooser); }

bool ChooseFont(wxWindow* parent, const wxFont& initial, wxFont& out)
{
    CheckNoSetLockHeld("A font chooser");
    if (Seams().fontChooser) return Seams().fontChooser(parent, initial, out);
    wxFontData data;
    data.SetInitialFont(initial);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    out = dialog.GetFontData().GetChosenFont();
    return true;
}

bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& out)
{
    CheckNoSetLockHeld("A colour chooser");
    if (Seams().colourChooser) return Seams().colourChooser(parent, initial, out);
    wxColourData data;
    data.SetColour(initial);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    out = dialog.GetColourData().GetColour();
    return true;
}

bool ChooseFontAndColour(wxWindow* parent, const wxFont& initialFont, const wxColour& initialColour,
                         wxFont& font, wxColour& colour)
{
    CheckNoSetLockHeld("A font chooser");
    if (Seams().fontColourChooser)
        return Seams().fontColourChooser(parent, initialFont, initialColour, font, colour);
    wxFontData data;
    data.SetInitialFont(initialFont);
    data.SetColour(initialColour);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    font = dialog.GetFontData().GetChosenFont();
    colour = dialog.GetFontData().GetColour();
    return true;
}

wxWindow* GetFocusedWindow()
{
    if (Seams().focus) return Seams().focus();
    return wxWindow::FindFocus();
}

bool LaunchDocument(const wxString& path)
{
    if (Seams().launcher) return Seams().launcher(path);
    return wxLaunchDefaultApplication(path);
}

void SetDocumentLauncher(DocumentLauncher launcher) { Seams().launcher = std::move(launcher); }

int GetTimerInterval(ETimerInterval timer) { return Seams().intervals[static_cast<int>(timer)]; }

void SetMessageBoxHandler(MessageBoxHandler handler) { Seams().messageBox = std::move(handler); }

void SetFileChooserHandler(FileChooserHandler handler) { Seams().fileChooser = std::move(handler); }

void SetFolderChooserHandler(FolderChooserHandler handler)
{
    Seams().folderChooser = std::move(handler);
}

void SetFontChooserHandler(FontChooserHandler handler) { Seams().fontChooser = std::move(handler); }

void SetColourChooserHandler(ColourChooserHandler handler)
{
    Seams().colourChooser = std::move(handler);
}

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
