// The about box: the program's logo, its product title, its version (the
// build's four numbers, VersionText.h) and the maker's notice line, with one
// "&Close" button. The button carries wxID_CANCEL, so it, Escape and the
// close box all end the modal loop alike. The dialog fits itself to its
// sizer whatever size the caller asks for.
#pragma once

#include <wx/dialog.h>

class wxStaticText;

constexpr int kAboutDialogId = 13000;
// The product title; the about command's caption is "About " + it.
extern const wchar_t* const kAboutProductTitle;
extern const wchar_t* const kAboutNotice;
// The name under which the bitmap lookup gives the logo.
extern const wchar_t* const kAboutLogoName;

class frmTDAbout : public wxDialog {
public:
    frmTDAbout() = default;
    frmTDAbout(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
               const wxSize& size, long style)
    {
        Create(parent, id, caption, position, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                const wxSize& size, long style);
    void CreateControls();

    wxStaticText* GetVersionText() const { return versionText; }

    // The logo for kAboutLogoName, an empty bitmap for any other name.
    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips() { return true; }

private:
    wxStaticText* versionText = nullptr;

    wxDECLARE_DYNAMIC_CLASS(frmTDAbout);
};
