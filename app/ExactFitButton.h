// An exact-fit button (wxBU_EXACTFIT) with a little room beside its label:
// GTK sizes such a button to the bare label and draws the label flush
// against the border, where its closing dots look cut off. The room is one
// character of the button's font, worked out from the font it has when
// the sizer asks, so a font set after creation counts.
#pragma once

#include <wx/button.h>

class CExactFitButton : public wxButton {
public:
    CExactFitButton(wxWindow* parent, wxWindowID id, const wxString& label,
                    const wxString& name = wxASCII_STR(wxButtonNameStr));

    bool SetFont(const wxFont& font) override;

protected:
    wxSize DoGetBestSize() const override;
};
