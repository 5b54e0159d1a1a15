// An exact-fit button (wxBU_EXACTFIT) with one character of its font as
// room beside its label: GTK draws the bare label flush against the border,
// where its closing dots look cut off. A font set after creation counts.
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
