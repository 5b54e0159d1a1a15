#include "app/DialogFonts.h"

#include <wx/fontenum.h>

wxFont MakeDialogFont(const wxString& face, int points, bool bold)
{
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_SWISS).Style(wxFONTSTYLE_NORMAL).Underlined(false);
    if (bold) info.Bold();
    if (wxFontEnumerator::IsValidFacename(face)) info.FaceName(face);
    return wxFont(info);
}
