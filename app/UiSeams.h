// The program's seams to the user and the clock: every message box, file,
// folder, font and colour chooser, the focused window and the timers'
// intervals go through here. By default they ask the window system; tests
// install handlers that answer at once and record what was asked.
//
// No dialog may show while the lock of a SET is held (another editor's save
// or opening of it would wait on the user and fail), nor while a descriptor
// on the SET's medium is open (it keeps the medium busy while the person may
// remove it): every seam that shows one checks it (CheckNoSetLockHeld).
#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

// Message boxes: wxMessageBox's arguments, style (with wxNO_DEFAULT or
// wxCANCEL_DEFAULT) and answer. The box shown by default is at least as
// wide as its title bar needs.
using MessageBoxHandler = std::function<int(const wxString& message, const wxString& caption,
                                            long style, wxWindow* parent)>;
int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent);
// The answer of a box of this style's default button: what Return gives.
int MessageBoxDefaultAnswer(long style);

// File chooser: wxFileDialog's arguments; the chosen paths. Answers wxID_OK
// or wxID_CANCEL.
struct SFileChooserRequest {
    wxWindow* parent = nullptr;
    wxString message;
    wxString defaultDir;
    wxString defaultFile;
    wxString wildcard;
    long style = 0;
};
using FileChooserHandler =
    std::function<int(const SFileChooserRequest& request, wxArrayString& paths)>;
int ChooseFiles(const SFileChooserRequest& request, wxArrayString& paths);
// A wildcard ("text|patterns|...") whose patterns match either case
// ("*.mid" becomes "*.[mM][iI][dD]"). GTK's chooser matches case-sensitively
// and instruments name files in capitals (SONG.MID): opening goes through it.
wxString CaseInsensitiveWildcard(const wxString& wildcard);

// Folder chooser: wxDirDialog's arguments; the chosen folder. Answers
// wxID_OK or wxID_CANCEL. folderShown, when set, is told each folder the
// chooser shows, before the user can make a folder there (a handler calls
// it where its user moves).
struct SFolderChooserRequest {
    wxWindow* parent = nullptr;
    wxString message;
    wxString defaultPath;
    long style = 0;
    std::function<void(const wxString& folder)> folderShown;
};
using FolderChooserHandler =
    std::function<int(const SFolderChooserRequest& request, wxString& path)>;
int ChooseFolder(const SFolderChooserRequest& request, wxString& path);
// Whether a handler answers the folder chooser (a dialog that is itself the
// library's folder dialog then asks the handler instead of showing itself).
bool HasFolderChooserHandler();

// Shows a chooser modally, fitted to the work area and centred on its
// parent: the toolkit's file chooser opens at its last size, which a larger
// screen or a long folder name may have made wider than this one.
int ShowChooserModal(wxDialog& dialog);
// The same where show runs the chooser's modal loop (a derived dialog).
int ShowChooserModal(wxDialog& dialog, const std::function<int()>& show);

// Font and colour choosers: true with the chosen value, false (the value
// untouched) when cancelled.
using FontChooserHandler =
    std::function<bool(wxWindow* parent, const wxFont& initial, wxFont& out)>;
[[nodiscard]] bool ChooseFont(wxWindow* parent, const wxFont& initial, wxFont& out);
using ColourChooserHandler =
    std::function<bool(wxWindow* parent, const wxColour& initial, wxColour& out)>;
[[nodiscard]] bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& out);
// A font with its text colour (the font dialog's font data): true with the
// chosen font and colour, false when cancelled (both untouched).
using FontColourChooserHandler =
    std::function<bool(wxWindow* parent, const wxFont& initialFont, const wxColour& initialColour,
                       wxFont& font, wxColour& colour)>;
[[nodiscard]] bool ChooseFontAndColour(wxWindow* parent, const wxFont& initialFont,
                                       const wxColour& initialColour, wxFont& font,
                                       wxColour& colour);

// The window with the keyboard focus (wxWindow::FindFocus by default).
using FocusHandler = std::function<wxWindow*()>;
wxWindow* GetFocusedWindow();

// Opens a document with the desktop's default application
// (wxLaunchDefaultApplication by default); true when it was handed over.
using DocumentLauncher = std::function<bool(const wxString& path)>;
[[nodiscard]] bool LaunchDocument(const wxString& path);
void SetDocumentLauncher(DocumentLauncher launcher);

// The program's timers, in milliseconds.
enum class ETimerInterval {
    Splash,            // the splash screen closes after it
    DriveRefresh,      // one-shot refresh of the drive list after a device change
    RepeatFirstDelay,  // auto-repeat of the selection-number buttons: first step
    RepeatNext,        //   and every further step
};
int GetTimerInterval(ETimerInterval timer);

// A window whose work takes SET locks: how many it holds now.
class ISetLockHolder {
public:
    virtual ~ISetLockHolder() = default;
    virtual int HeldSetLocks() = 0;
};

// Reports a dialog about to show while a SET lock is held by parent's
// top-level window (when that holds locks), else by any: an assertion, else
// a line on stderr. The dialog still shows: the user must not lose it.
void CheckNoSetLockHeld(const char* dialog, wxWindow* parent = nullptr);

// Tests: the medium of the SETs the test uses, by a folder standing for its
// mount point. From then on CheckNoSetLockHeld also reports each descriptor
// of this process (/proc/self/fd, O_PATH ones too) on the folder's device
// at or below the folder, but others: those the test holds as another
// program would. Empty: nothing is watched, as in the program.
void WatchMediumForTest(const wxString& folder, std::vector<int> others = {});
// The paths of the descriptors open on the watched medium.
std::vector<wxString> DescriptorsOnWatchedMedium();

// Installing an empty handler restores the default.
void SetMessageBoxHandler(MessageBoxHandler handler);
void SetFileChooserHandler(FileChooserHandler handler);
void SetFolderChooserHandler(FolderChooserHandler handler);
void SetFontChooserHandler(FontChooserHandler handler);
void SetColourChooserHandler(ColourChooserHandler handler);
void SetFontColourChooserHandler(FontColourChooserHandler handler);
void SetFocusHandler(FocusHandler handler);
void SetTimerInterval(ETimerInterval timer, int milliseconds);

// Every handler and interval back to the defaults.
void ResetUiSeamsForTest();
