#include "app/TitleBarWidth.h"

#include <wx/dcscreen.h>
#include <wx/font.h>
#include <wx/settings.h>

int TitleBarWidth(const wxString& title)
{
    // The desktop's interface font, which title bars follow; bold, as they
    // draw the title.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.MakeBold();
    wxScreenDC dc;
    dc.SetFont(font);
    return dc.GetTextExtent(title).GetWidth() + kTitleBarButtonsWidth;
}
