#include "app/TDPreferences.h"

#include "app/DialogFonts.h"
#include "app/DialogKeys.h"
#include "app/ExactFitButton.h"
#include "app/LabelledControls.h"
#include "app/ReachableToolBar.h"
#include "app/TargetDialog.h"
#include "app/UiSeams.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <vector>

namespace {

// The target dialog's style as the preferences open it.
constexpr long kTargetDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

const wxString kSansSerif = wxS("Microsoft Sans Serif");
const wxString kTahoma = wxS("Tahoma");

wxStaticText* AddRowLabel(wxWindow* parent, wxSizer* sizer, const wxString& text, bool bold,
                          const wxString& face)
{
    auto* label = new wxStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_RIGHT);
    label->SetFont(MakeDialogFont(face, 8, bold));
    sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    return label;
}

// The right-aligned cell of the grid that holds a row's labels.
wxBoxSizer* AddLabelCell(wxFlexGridSizer* grid)
{
    auto* cell = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(cell, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 0);
    return cell;
}

// A sample alone in a sizer that fills its cell of the grid.
wxStaticText* AddSample(wxWindow* parent, wxFlexGridSizer* grid, int id, bool white)
{
    auto* cell = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(cell, 0, wxEXPAND, 0);
    auto* sample = new wxStaticText(parent, id, wxS("Static text "), wxDefaultPosition,
                                    wxDefaultSize, wxBORDER_NONE);
    if (white) sample->SetBackgroundColour(*wxWHITE);
    cell->Add(sample, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return sample;
}

// A button of a row. The rows' buttons share their captions ("Font...",
// "Background..."): on the accessibility bus each is named by what its row
// says it changes.
wxButton* AddGridButton(wxWindow* parent, wxFlexGridSizer* grid, int id, const wxString& label,
                        bool exactFit, const std::vector<const wxWindow*>& rowLabels)
{
    wxButton* button =
        exactFit ? new CExactFitButton(parent, id, label) : new wxButton(parent, id, label);
    button->SetFont(MakeDialogFont(kTahoma, 8, false));
    grid->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    NameButtonByRow(button, rowLabels);
    return button;
}

// Gives a sample at least the size of its text in its font as Pango
// measures it at once: GTK measures a label in a new font only once it has
// restyled it, after the events of the change, so the dialog would be
// fitted to the old font. GTK rounds the label's size up, hence the pixel.
void SizeToText(wxStaticText* sample)
{
    if (sample) sample->SetMinSize(sample->GetTextExtent(sample->GetLabel()) + wxSize(1, 1));
}

// A box of the edited lines' style, unticked.
wxCheckBox* AddStyleBox(wxWindow* parent, wxSizer* boxes, int id, const wxString& label)
{
    auto* box = new wxCheckBox(parent, id, label);
    box->SetFont(MakeDialogFont(kTahoma, 8, false));
    boxes->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return box;
}

void AddSpacerRow(wxFlexGridSizer* grid)
{
    for (int column = 0; column < 4; ++column) grid->Add(5, 5, 0, 0, 0);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(frmTDPreferences, wxDialog);

wxBEGIN_EVENT_TABLE(frmTDPreferences, wxDialog)
    EVT_BUTTON(ID_PREF_CHANGE_TARGET, frmTDPreferences::OnChangeTargetClick)
    EVT_BUTTON(ID_PREF_ODD_FONT, frmTDPreferences::OnFontClick)
    EVT_BUTTON(ID_PREF_ODD_BACKGROUND, frmTDPreferences::OnBackgroundClick)
    EVT_BUTTON(ID_PREF_EVEN_BACKGROUND, frmTDPreferences::OnBackgroundClick)
    EVT_BUTTON(ID_PREF_EDITED_COLOR, frmTDPreferences::OnEditedColorClick)
    EVT_CHECKBOX(ID_PREF_BOLD, frmTDPreferences::OnStyleClick)
    EVT_CHECKBOX(ID_PREF_ITALIC, frmTDPreferences::OnStyleClick)
    EVT_BUTTON(ID_PREF_LISTS_FONT, frmTDPreferences::OnFontClick)
    EVT_BUTTON(ID_PREF_LISTS_BACKGROUND, frmTDPreferences::OnBackgroundClick)
    EVT_BUTTON(ID_PREF_SELECTED_FONT, frmTDPreferences::OnFontClick)
    EVT_BUTTON(ID_PREF_SELECTED_BACKGROUND, frmTDPreferences::OnBackgroundClick)
wxEND_EVENT_TABLE()

bool frmTDPreferences::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& position, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog"));
    CreateControls();
    NameControlsByTheirLabels(this);
    UseDialogKeys(this);
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void frmTDPreferences::CreateControls()
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(dialogSizer);
    topRow = new wxBoxSizer(wxHORIZONTAL);
    dialogSizer->Add(topRow, 0, wxEXPAND | wxBOTTOM, 4);
    const wxWindow* targetRow = AddRowLabel(this, topRow, wxS("Target:"), true, kSansSerif);
    targetLabel = new wxStaticText(this, ID_PREF_TARGET_NAME, wxS("<none>"));
    targetLabel->SetFont(MakeDialogFont(kSansSerif, 8, false));
    topRow->Add(targetLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    auto* changeTarget = new wxButton(this, ID_PREF_CHANGE_TARGET, wxS("Change..."));
    topRow->Add(changeTarget, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    NameButtonByRow(changeTarget, {targetRow});

    // The grid of the samples: a row of labels, sample and buttons for each
    // of the lists' looks, in four columns.
    auto* fontsBox = new wxStaticBox(this, wxID_ANY, wxS("Fonts && Colors"));
    fontsBox->SetFont(MakeDialogFont(kTahoma, 8, true));
    auto* boxSizer = new wxStaticBoxSizer(fontsBox, wxVERTICAL);
    dialogSizer->Add(boxSizer, 1, wxEXPAND | wxALL, 5);
    auto* grid = new wxFlexGridSizer(4, 4, 2);
    for (int row : {0, 1, 2}) grid->AddGrowableRow(row);
    grid->AddGrowableCol(1);
    boxSizer->Add(grid, 1, wxEXPAND | wxTOP | wxBOTTOM, 4);

    // Rows 0 and 1: the book's odd and even lines. The font is the whole
    // book's, the background the odd lines'; the even lines are the book's too.
    wxBoxSizer* bookLabels = AddLabelCell(grid);
    const std::vector<const wxWindow*> bookRow = {
        AddRowLabel(this, bookLabels, wxS("Book:"), true, kSansSerif),
        AddRowLabel(this, bookLabels, wxS("Odd Lines:"), false, kTahoma)};
    oddSample = AddSample(this, grid, ID_PREF_ODD_SAMPLE, true);
    AddFontButton(grid, oddSample, ID_PREF_ODD_FONT, {bookRow.front()});
    AddGridButton(this, grid, ID_PREF_ODD_BACKGROUND, wxS("Background..."), false, bookRow);
    const wxWindow* evenRow =
        AddRowLabel(this, AddLabelCell(grid), wxS("Even Lines:"), false, kTahoma);
    evenSample = AddSample(this, grid, ID_PREF_EVEN_SAMPLE, true);
    grid->Add(5, 5, 0, 0, 0);
    AddGridButton(this, grid, ID_PREF_EVEN_BACKGROUND, wxS("Background..."), false,
                  {bookRow.front(), evenRow});

    // Row 2: edited lines.
    const wxWindow* editedRow =
        AddRowLabel(this, AddLabelCell(grid), wxS("Edited Lines:"), false, kTahoma);
    editedSample = AddSample(this, grid, ID_PREF_EDITED_SAMPLE, true);
    AddGridButton(this, grid, ID_PREF_EDITED_COLOR, wxS("Color..."), true, {editedRow});
    auto* styleBoxes = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(styleBoxes, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 0);
    boldCheck = AddStyleBox(this, styleBoxes, ID_PREF_BOLD, wxS("Bold"));
    italicCheck = AddStyleBox(this, styleBoxes, ID_PREF_ITALIC, wxS("Italic"));
    // The boxes style the edited lines only: their captions say so beside
    // the row's label, the bus in their names ("Edited Lines Bold").
    for (wxCheckBox* box : {boldCheck, italicCheck})
        NameControlOnTheBus(box, LabelAsRead(editedRow->GetLabel()) + wxS(" ") +
                                     LabelAsRead(box->GetLabel()));
    AddSpacerRow(grid);

    // Row 4: the lists list; row 6: the current list.
    const wxWindow* listsRow =
        AddRowLabel(this, AddLabelCell(grid), wxS("Lists:"), true, kSansSerif);
    listsSample = AddSample(this, grid, ID_PREF_LISTS_SAMPLE, true);
    AddFontButton(grid, listsSample, ID_PREF_LISTS_FONT, {listsRow});
    AddGridButton(this, grid, ID_PREF_LISTS_BACKGROUND, wxS("Background..."), false, {listsRow});
    AddSpacerRow(grid);
    const wxWindow* selectedRow =
        AddRowLabel(this, AddLabelCell(grid), wxS("Selected List:"), true, kSansSerif);
    selectedSample = AddSample(this, grid, ID_PREF_SELECTED_SAMPLE, false);
    AddFontButton(grid, selectedSample, ID_PREF_SELECTED_FONT, {selectedRow});
    AddGridButton(this, grid, ID_PREF_SELECTED_BACKGROUND, wxS("Background..."), false,
                  {selectedRow});

    // OK and Cancel at the right; Return confirms the dialog: OK is its
    // default button, on the bus too.
    auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
    dialogSizer->Add(bottomRow, 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    bottomRow->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, wxS("&OK"));
    ok->SetDefault();
    bottomRow->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottomRow->Add(new wxButton(this, wxID_CANCEL, wxS("&Cancel")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Nearly every stop is a button: none takes the default over.
    KeepDefaultButton(this);
}

void frmTDPreferences::AddFontButton(wxFlexGridSizer* grid, wxStaticText* sample, int id,
                                     const std::vector<const wxWindow*>& rowLabels)
{
    wxWindow* button = AddGridButton(this, grid, id, wxS("Font..."), true, rowLabels);
    fontButtons.push_back({sample, button, AccessibleName(button->GetHandle())});
}

void frmTDPreferences::ShowFontSample(wxStaticText* sample, const wxFont& font,
                                      const wxColour& colour)
{
    if (!sample) return;
    wxFont shown = font;
    if (!shown.IsOk()) shown = wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT);
    shown.SetEncoding(wxFONTENCODING_SYSTEM);
    sample->SetFont(shown);
    sample->SetForegroundColour(colour);
    sample->SetLabel(wxString::Format(wxS("%s %dpt."), shown.GetFaceName(), shown.GetPointSize()));
    SizeToText(sample);
    // The font button names the font the sample now shows.
    for (const SFontButton& each : fontButtons)
        if (each.sample == sample && !each.name.empty())
            NameControlOnTheBus(each.button, each.name + wxS(", ") + sample->GetLabel());

    if (sample == oddSample) {
        ShowFontSample(evenSample, shown, colour);
        const int style = GetFontStyle();
        const wxColour editedColour =
            editedSample ? editedSample->GetForegroundColour() : wxColour();
        ShowFontSample(editedSample, shown, colour);
        if (editedSample) editedSample->SetForegroundColour(editedColour);
        SetFontStyle(style);
    }
    FitToFonts();
}

void frmTDPreferences::FitToFonts()
{
    Fit();
    // Fitted again once GTK has measured the samples in their new fonts.
    CallAfter([this] { Fit(); });
}

void frmTDPreferences::SetFontStyle(int code)
{
    const bool bold = code == (kFontStyleBold) || code == (kFontStyleBold | kFontStyleItalic);
    const bool italic = code == (kFontStyleItalic) || code == (kFontStyleBold | kFontStyleItalic);
    if (!editedSample) return;
    wxFont font = editedSample->GetFont();
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    if (boldCheck) boldCheck->SetValue(bold);
    font.SetStyle(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    if (italicCheck) italicCheck->SetValue(italic);
    editedSample->SetFont(font);
    SizeToText(editedSample);
}

int frmTDPreferences::GetFontStyle() const
{
    int code = 0;
    if (boldCheck && boldCheck->GetValue()) code += kFontStyleBold;
    if (italicCheck && italicCheck->GetValue()) code += kFontStyleItalic;
    return code;
}

void frmTDPreferences::SetTarget(const wxString& name)
{
    targetName = name;
    if (targetLabel) targetLabel->SetLabel(name);
    if (topRow) topRow->Layout();
}

void frmTDPreferences::OnChangeTargetClick(wxCommandEvent&)
{
    dlgTarget dialog(this, dlgTarget::kDialogId, wxS("Target"), wxDefaultPosition, wxSize(400, 300),
                     kTargetDialogStyle);
    dialog.SetTarget(targetName);
    if (dialog.ShowModal() == wxID_OK) {
        std::wstring chosen;
        dialog.GetTarget(chosen);
        SetTarget(wxString(chosen));
    }
}

void frmTDPreferences::OnFontClick(wxCommandEvent& event)
{
    for (const SFontButton& each : fontButtons) {
        if (each.button->GetId() != event.GetId()) continue;
        wxStaticText* sample = each.sample;
        wxFont font;
        wxColour colour;
        if (ChooseFontAndColour(this, sample->GetFont(), sample->GetForegroundColour(), font,
                                colour))
            ShowFontSample(sample, font, colour);
    }
}

void frmTDPreferences::OnBackgroundClick(wxCommandEvent& event)
{
    const int id = event.GetId();
    wxStaticText* sample = id == ID_PREF_ODD_BACKGROUND     ? oddSample
                           : id == ID_PREF_EVEN_BACKGROUND  ? evenSample
                           : id == ID_PREF_LISTS_BACKGROUND ? listsSample
                                                            : selectedSample;
    wxColour colour;
    if (!ChooseColour(this, sample->GetBackgroundColour(), colour)) return;
    // The edited lines are drawn over the odd lines' background.
    for (wxStaticText* shown : {sample, sample == oddSample ? editedSample : nullptr}) {
        if (!shown) continue;
        shown->SetBackgroundColour(colour);
        shown->Refresh();
    }
}

void frmTDPreferences::OnEditedColorClick(wxCommandEvent&)
{
    wxColour colour;
    if (!ChooseColour(this, editedSample->GetForegroundColour(), colour)) return;
    editedSample->SetForegroundColour(colour);
    editedSample->Refresh();
}

void frmTDPreferences::OnStyleClick(wxCommandEvent&)
{
    // Only the edited lines change; the boxes say both weight and slant.
    SetFontStyle(GetFontStyle());
    FitToFonts();
}
