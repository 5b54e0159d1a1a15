#include "app/UiSeams.h"

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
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

}  // namespace

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    if (Seams().messageBox) return Seams().messageBox(message, caption, style, parent);
    return wxMessageBox(message, caption, style, parent);
}

int MessageBoxDefaultAnswer(long style)
{
    if ((style & wxCANCEL) && (style & wxCANCEL_DEFAULT)) return wxCANCEL;
    if (style & wxYES_NO) return (style & wxNO_DEFAULT) ? wxNO : wxYES;
    return wxOK;
}

int ChooseFiles(const SFileChooserRequest& request, wxArrayString& paths)
{
    if (Seams().fileChooser) return Seams().fileChooser(request, paths);
    wxFileDialog dialog(request.parent, request.message, request.defaultDir, request.defaultFile,
                        request.wildcard, request.style);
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
    if (Seams().folderChooser) return Seams().folderChooser(request, path);
    wxDirDialog dialog(request.parent, request.message, request.defaultPath, request.style);
    if (dialog.ShowModal() != wxID_OK) return wxID_CANCEL;
    path = dialog.GetPath();
    return wxID_OK;
}

bool HasFolderChooserHandler() { return static_cast<bool>(Seams().folderChooser); }

bool ChooseFont(wxWindow* parent, const wxFont& initial, wxFont& out)
{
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
