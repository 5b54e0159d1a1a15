#include "app/Splash.h"

#include "app/AppEvents.h"
#include "app/OrdivoApp.h"
#include "app/UiSeams.h"

wxBEGIN_EVENT_TABLE(frmSplash, wxSplashScreen)
    EVT_CLOSE(frmSplash::OnCloseWindow)
wxEND_EVENT_TABLE()

frmSplash::frmSplash(COrdivoApp* app, const wxBitmap& bitmap)
    : wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                     GetTimerInterval(ETimerInterval::Splash), nullptr, 0, wxDefaultPosition,
                     wxDefaultSize, wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP),
      app(app)
{}

frmSplash::~frmSplash()
{
    if (app) app->QueueEvent(new wxCommandEvent(EVT_SPLASH_CLOSED, 0));
}

void frmSplash::OnCloseWindow(wxCloseEvent& event)
{
    // The library's splash behaviour stops the timer and destroys the window.
    event.Skip();
}
