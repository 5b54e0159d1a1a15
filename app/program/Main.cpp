// The program's entry point: the library's diagnostics off, the libraries'
// process-wide objects started, then the library's main entry, which creates
// COrdivoApp and runs its event loop.
#include "app/OrdivoApp.h"
#include "dialogs/TDSong.h"

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    StartProgramLibraries();
    RegisterSongDialog();
    const int result = wxEntry(argc, argv);
    StopProgramLibraries();
    return result;
}
