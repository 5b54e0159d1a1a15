// The program's seams to the user and the clock: every message box, file,
// folder, font and colour chooser, the question "which window has the
// focus" and the intervals of the program's timers go through the functions
// here. By default they ask the window system; tests install handlers that
// answer at once and record what was asked, so window code runs unattended.
//
// No dialog may show while the lock of a SET is held (another editor's save
// or opening of it would wait on the user and fail): every seam that shows
// one checks it, handler or not, and reports a dialog under a lock as a
// fault of its caller (CheckNoSetLockHeld). The locks are held by windows
// that open and save SETs (ISetLockHolder): the window a dialog belongs to
// is asked, else every one. Nor may one show while a descriptor on the
// SET's medium is open (the person may remove the medium meanwhile, and an
// open descriptor keeps it busy): where a test names the medium
// (WatchMediumForTest), the same seams report that too.
#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

// Message boxes: wxMessageBox's arguments and answer (wxYES, wxNO,
// wxCANCEL, wxOK). The style carries the default button as wxMessageBox
// takes it (wxNO_DEFAULT, wxCANCEL_DEFAULT; Yes or OK without them). The
// box shown by default is at least as wide as its title bar needs.
using MessageBoxHandler = std::function<int(const wxString& message, const wxString& caption,
                                            long style, wxWindow* parent)>;
int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent);
// The answer of a box of this style's default button: what Return gives.
int MessageBoxDefaultAnswer(long style);

// File chooser: wxFileDialog's arguments; the chosen paths (one unless the
// style allows many). Answers wxID_OK or wxID_CANCEL.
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
// A wildcard ("text|patterns|text|patterns...") whose patterns match letters
// in either case, each letter given as a bracket of both ("*.mid" becomes
// "*.[mM][iI][dD]"); the texts the user reads stay as they are. The file
// chooser of the window system (GTK) matches patterns case-sensitively, and
// instruments and other systems name files in capitals (SONG.MID): the
// chooser shown for opening files takes its wildcard through this.
wxString CaseInsensitiveWildcard(const wxString& wildcard);

// Folder chooser: wxDirDialog's arguments; the chosen folder. Answers
// wxID_OK or wxID_CANCEL. folderShown, when set, is told each folder the
// chooser shows as the user moves into it, before the user can make a
// folder there (a handler standing in for the dialog calls it where its
// user moves).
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

// Shows a chooser of the window system (the file, folder, font and colour
// dialogs above show through this) modally, fitted to the work area of the
// screen: the toolkit's file chooser opens at the size it had last time,
// which a larger screen or a long folder name may have made wider than this
// screen. It opens centred on its parent as far as the work area allows.
int ShowChooserModal(wxDialog& dialog);
// The same for a chooser whose own modal loop show runs (a dialog derived
// from a chooser that shows its base class's loop).
int ShowChooserModal(wxDialog& dialog, const std::function<int()>& show);

// Font and colour choosers: true with the chosen value, false when cancelled
// (the value is then untouched).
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

// Reports a dialog about to show while a SET lock is held by the window the
// dialog belongs to (parent's top-level window, when that holds locks),
// else by any top-level window: an assertion (a failure of the test that
// shows it); where assertions are off, as in the program, a line on the
// error output. The dialog still shows: the user must not lose the
// message. dialog names it in the report.
void CheckNoSetLockHeld(const char* dialog, wxWindow* parent = nullptr);

// Tests: the medium of the SETs the test opens and saves, by a folder that
// stands for its mount point. From then on every seam that shows a dialog
// (CheckNoSetLockHeld) also looks through the descriptors this process
// holds open (/proc/self/fd) and reports, as it reports a lock, each one
// on the folder's device whose entry lies at or below the folder (a file,
// a folder, an O_PATH handle alike: each keeps a medium busy), but those
// of others: descriptors the test holds as another program would (its
// lock on a build), which would be that program's. Empty: nothing is
// watched, as in the program.
void WatchMediumForTest(const wxString& folder, std::vector<int> others = {});
// The descriptors open on the watched medium, as the report names them
// (their paths); empty when nothing is watched.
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
