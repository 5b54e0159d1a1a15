#include "app/TDAbout.h"

#include "app/DialogFonts.h"
#include "app/DialogKeys.h"
#include "app/TitleBarWidth.h"
#include "app/VersionText.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/res/Xico32.xpm"

const wchar_t* const kAboutProductTitle = L"TuneDeck Editor";
const wchar_t* const kAboutNotice = L"Copyright (C) 2026 Lumo";
const wchar_t* const kAboutLogoName = L"res/Xico32.xpm";

wxIMPLEMENT_DYNAMIC_CLASS(frmTDAbout, wxDialog);

bool frmTDAbout::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& position, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog"));
    CreateControls();
    UseDialogKeys(this);
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // The numbers come from the build: no resource could be missing or short.
    const SFileVersion version = ProgramFileVersion();
    versionText->SetLabel(FormatFileVersion(&version));
    return true;
}

void frmTDAbout::CreateControls()
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialogSizer);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    dialogSizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    row->Add(new wxStaticBitmap(this, wxID_STATIC, GetBitmapResource(kAboutLogoName),
                                wxDefaultPosition, wxSize(32, 32), 0),
             0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    row->Add(texts, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* title = new wxStaticText(this, wxID_STATIC, kAboutProductTitle);
    title->SetFont(MakeDialogFont(wxS("Verdana"), 12, true));
    texts->Add(title, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    versionText = new wxStaticText(this, wxID_STATIC, kVersionPlaceholder);
    texts->Add(versionText, 0, wxALL, 5);
    texts->Add(new wxStaticText(this, wxID_STATIC, kAboutNotice), 0, wxALL, 5);
    auto* close = new wxButton(this, wxID_CANCEL, wxS("&Close"));
    close->SetDefault();
    dialogSizer->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // At least as wide as the title bar needs to show the caption whole.
    dialogSizer->Add(TitleBarWidth(GetTitle()), 0);
}

wxBitmap frmTDAbout::GetBitmapResource(const wxString& name)
{
    if (name == kAboutLogoName) return wxBitmap(Xico32_xpm);
    return wxNullBitmap;
}

wxIcon frmTDAbout::GetIconResource(const wxString&) { return wxNullIcon; }
