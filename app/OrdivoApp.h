// The application object: names the program, reads the command line (one
// optional "Filename"), shows the splash picture, opens the configuration
// file in the user's XDG configuration folder, creates the main window and
// sets up the effects library. The main window is shown once the splash
// screen has gone (or at once when the program carries no splash picture).
#pragma once

#include <memory>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/string.h>

class frmSplash;
class frmTDEdit;

// "LUMO" and "LUMO ARVO-Daviru TuneDeck Editor".
extern const wxChar* const kVendorName;
extern const wxChar* const kApplicationName;
// The main window's identifier and caption.
constexpr int kMainWindowId = 10000;
extern const wxChar* const kMainWindowCaption;

class COrdivoApp : public wxApp {
public:
    COrdivoApp() = default;
    ~COrdivoApp() override = default;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // Handler of EVT_SPLASH_CLOSED: shows the main window.
    void OnShowMainFrame(wxCommandEvent& event);

    const wxString& GetStartupFile() const { return startupFile; }
    frmTDEdit* GetMainFrame() const { return mainFrame; }
    frmSplash* GetSplash() const { return splash; }

private:
    wxString startupFile;
    std::unique_ptr<wxBitmap> splashBitmap;  // released in OnExit
    frmSplash* splash = nullptr;             // destroys itself
    frmTDEdit* mainFrame = nullptr;          // the library destroys it as top window

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(COrdivoApp);

// The configuration file of a program: the user's configuration folder +
// vendor + application name + the program's base name + ".ini".
wxFileName BuildConfigFilePath(const wxString& programPath, const wxString& userConfigFolder,
                               const wxString& vendor, const wxString& application);
// The user's configuration folder in the XDG layout: $XDG_CONFIG_HOME, else
// ~/.config.
wxString GetUserConfigFolder();
// Creates the folder of the file with every missing parent; false when it
// does not exist afterwards.
[[nodiscard]] bool CreateConfigFolders(const wxFileName& file);

// A picture among the program resources (PNG); an invalid bitmap when the
// resource is missing or no PNG.
wxBitmap LoadResourceBitmap(const char* name);

// Registers the program resources and starts the libraries' process-wide
// objects (platform services, MIDI data layer, effects index, performance
// codec, then the platform's ordered start-up); stops them in reverse order.
// The program and test programs call them around the library's entry.
void StartProgramLibraries();
void StopProgramLibraries();
