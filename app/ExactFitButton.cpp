#include "app/ExactFitButton.h"

#include <algorithm>

CExactFitButton::CExactFitButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                 const wxString& name)
    : wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
               wxDefaultValidator, name)
{}

bool CExactFitButton::SetFont(const wxFont& font)
{
    const bool changed = wxButton::SetFont(font);
    // Measured again in the new font.
    InvalidateBestSize();
    return changed;
}

wxSize CExactFitButton::DoGetBestSize() const
{
    wxSize size = wxButton::DoGetBestSize();
    // At least the label in the button's own font, as the text measures
    // now, with the room beside it.
    const int label = GetTextExtent(wxStripMenuCodes(GetLabel())).x;
    size.x = std::max(size.x, label + 2) + GetCharWidth();
    return size;
}
