#include "app/OrdivoApp.h"

#include "app/AppEvents.h"
#include "app/AppResources.h"
#include "app/DefunctAccessibles.h"
#include "app/Splash.h"
#include "app/TDEdit.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "mididata/MidiDataStartup.h"
#include "performance/PerfImageQ7M3C.h"
#include "platform/FMApi.h"
#include "platform/GlobalObject.h"
#include "platform/ProgramResources.h"
#include "platform/RMApi.h"
#include "songdb/SingleStylePerfStorage.h"

#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>

const wxChar* const kVendorName = wxS("LUMO");
const wxChar* const kApplicationName = wxS("LUMO ARVO-Daviru TuneDeck Editor");
const wxChar* const kMainWindowCaption = wxS("LUMO ARVO series TuneDeck editor");

namespace {

// The library's default frame style without clipping children, with tab
// traversal.
constexpr long kMainWindowStyle = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX |
                                  wxMAXIMIZE_BOX | wxCLOSE_BOX | wxTAB_TRAVERSAL;

const wxCmdLineEntryDesc kCommandLine[] = {
    {wxCMD_LINE_PARAM, nullptr, nullptr, "Filename", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(COrdivoApp);

wxBEGIN_EVENT_TABLE(COrdivoApp, wxApp)
    EVT_COMMAND(0, EVT_SPLASH_CLOSED, COrdivoApp::OnShowMainFrame)
wxEND_EVENT_TABLE()

bool COrdivoApp::OnInit()
{
    SetVendorName(kVendorName);
    SetAppName(kApplicationName);
    wxLog::EnableLogging(false);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);

    // The command line comes first, so that a refused one shows no splash.
    if (!wxApp::OnInit()) return false;
    // Before the splash, the first window that may be destroyed while a
    // screen reader holds its accessible objects.
    KeepDefunctAccessiblesAnswering();

    wxBitmap picture = LoadResourceBitmap(kSplashResourceName);
    if (picture.IsOk()) {
        splashBitmap = std::make_unique<wxBitmap>(picture);
        splash = new frmSplash(this, *splashBitmap);
    }

    const wxFileName configPath =
        BuildConfigFilePath(wxStandardPaths::Get().GetExecutablePath(), GetUserConfigFolder(),
                            GetVendorName(), GetAppName());
    // Without the folders the program still runs; the configuration is then
    // not written at the end.
    (void)CreateConfigFolders(configPath);
    delete wxConfigBase::Set(new wxFileConfig(GetAppName(), GetVendorName(),
                                              configPath.GetFullPath(), wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE, wxConvAuto()));

    mainFrame = new frmTDEdit;
    if (!mainFrame->Create(nullptr, kMainWindowId, kMainWindowCaption, wxDefaultPosition,
                           wxSize(500, 400), kMainWindowStyle)) {
        mainFrame->Destroy();
        mainFrame = nullptr;
        if (splash) {
            splash->Destroy();
            splash = nullptr;
        }
        return false;
    }
    SetTopWindow(mainFrame);
    SetExitOnFrameDelete(true);
    mainFrame->SetStartupFile(startupFile);

    // The legacy type map comes after the effect index, which the program
    // libraries built for the performance codecs.
    FXGetLibInterface()->BuildLegacyTypeMap();

    // Without a splash picture nothing will announce its end: show now.
    if (!splash) mainFrame->Show(true);
    return true;
}

int COrdivoApp::OnExit()
{
    splashBitmap.reset();
    // Deleting the configuration object writes the configuration file (the
    // library of 3.2 would do it only at its clean-up, after OnExit).
    delete wxConfigBase::Set(nullptr);
    return wxApp::OnExit();
}

void COrdivoApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    parser.SetDesc(kCommandLine);
}

bool COrdivoApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    (void)wxApp::OnCmdLineParsed(parser);  // the base only reads the standard options
    if (parser.GetParamCount() > 0) startupFile = parser.GetParam(0);
    return true;
}

void COrdivoApp::OnShowMainFrame(wxCommandEvent&)
{
    splash = nullptr;
    if (mainFrame) mainFrame->Show(true);
}

wxFileName BuildConfigFilePath(const wxString& programPath, const wxString& userConfigFolder,
                               const wxString& vendor, const wxString& application)
{
    wxFileName path(programPath);
    path.SetPath(userConfigFolder);
    path.AppendDir(vendor);
    path.AppendDir(application);
    path.SetExt(wxS("ini"));
    return path;
}

wxString GetUserConfigFolder()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return paths.GetUserConfigDir();
}

bool CreateConfigFolders(const wxFileName& file)
{
    return wxFileName::DirExists(file.GetPath()) ||
           wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

wxBitmap LoadResourceBitmap(const char* name)
{
    const SProgramResource* resource = CProgramResources::Find(name);
    if (!resource || !resource->data || resource->size == 0) return wxBitmap();
    wxMemoryInputStream stream(resource->data, resource->size);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

void StartProgramLibraries()
{
    RegisterAppResources();
    // A registration is refused only when made already (a test program that
    // starts twice), which does no harm.
    (void)CRMApi::RegisterStartup();
    (void)CFMApi::RegisterStartup();
    (void)RegisterMidiDataStartup();
    // The performance images look their effect types up in the effects
    // index, so the index exists before the codec is registered.
    (void)FXGetLibInterface();
    (void)FXBuildEffectIndex();
    Lumora::Performance::RegisterPerformanceStartup();
    PlatformStartup();
}

void StopProgramLibraries()
{
    PlatformShutdown();
    // The codecs of every generation go before the effects index they use.
    for (int generation = 1; generation <= 3; ++generation)
        Lumora::Ordivo::RegisterPerformanceCodec(generation, Lumora::Ordivo::SPerformanceCodec());
    FXFreeEffectIndex();
}
