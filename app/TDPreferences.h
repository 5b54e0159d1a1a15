// The preferences dialog: the target model (chosen through the target
// dialog) and the fonts and colours of the main window's three lists. Each
// choice lives in a sample label whose font, colours and text ("Tahoma 8pt.")
// are the choice. The dialog changes nothing outside itself: the preferences
// command fills the samples before showing it and reads them back after OK.
//
// The book's even lines take the odd lines' font and text colour; its edited
// lines take the odd lines' font and background but keep their own text
// colour and style (a style code: bit 1 bold, bit 0 italic). On the
// accessibility bus Bold and Italic are named as the edited lines', the even
// lines' background as the book's, and each font button by the font its
// sample shows. OK is the default button.
#pragma once

#include <vector>

#include <wx/dialog.h>

class wxBoxSizer;
class wxCheckBox;
class wxFlexGridSizer;
class wxStaticText;

// Identifiers of the preferences dialog and its controls.
enum EPreferencesId {
    ID_PREFERENCES_DIALOG = 12000,
    ID_PREF_ODD_SAMPLE = 12001,
    ID_PREF_ODD_FONT = 12002,
    ID_PREF_ODD_BACKGROUND = 12003,
    ID_PREF_EVEN_SAMPLE = 12004,
    ID_PREF_EVEN_BACKGROUND = 12005,
    // The edited-lines sample and its "Color..." button share one number.
    ID_PREF_EDITED_SAMPLE = 12007,
    ID_PREF_EDITED_COLOR = 12007,
    ID_PREF_BOLD = 12008,
    ID_PREF_ITALIC = 12009,
    ID_PREF_LISTS_SAMPLE = 12010,
    ID_PREF_LISTS_FONT = 12011,
    ID_PREF_LISTS_BACKGROUND = 12012,
    ID_PREF_SELECTED_SAMPLE = 12013,
    ID_PREF_SELECTED_FONT = 12014,
    ID_PREF_SELECTED_BACKGROUND = 12015,
    ID_PREF_TARGET_NAME = 12017,
    ID_PREF_CHANGE_TARGET = 12019,
};

// Font style codes of the edited lines.
enum EFontStyleCode { kFontStyleItalic = 1, kFontStyleBold = 2 };

class frmTDPreferences : public wxDialog {
public:
    frmTDPreferences() = default;
    frmTDPreferences(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& position, const wxSize& size, long style)
    {
        Create(parent, id, caption, position, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                const wxSize& size, long style);
    void CreateControls();

    // Shows the font (the system's variable-width font when it is not
    // valid) and the text colour on a sample and names the font in its
    // text. The odd-lines sample passes both on to the even lines and its
    // font to the edited lines.
    void ShowFontSample(wxStaticText* sample, const wxFont& font, const wxColour& colour);
    // Bold for 2 and 3, italic for 1 and 3, neither for any other code: on
    // the edited-lines sample and the two checkboxes.
    void SetFontStyle(int code);
    int GetFontStyle() const;
    void SetTarget(const wxString& name);
    void GetTarget(wxString& out) const { out = targetName; }

    // The samples and checkboxes the preferences command reads.
    wxStaticText* GetOddSample() const { return oddSample; }
    wxStaticText* GetEvenSample() const { return evenSample; }
    wxStaticText* GetEditedSample() const { return editedSample; }
    wxStaticText* GetListsSample() const { return listsSample; }
    wxStaticText* GetSelectedSample() const { return selectedSample; }
    wxCheckBox* GetBoldCheck() const { return boldCheck; }
    wxCheckBox* GetItalicCheck() const { return italicCheck; }
    wxStaticText* GetTargetLabel() const { return targetLabel; }

protected:
    void OnChangeTargetClick(wxCommandEvent& event);
    // The font dialog for the button's sample; on OK the sample shows it.
    void OnFontClick(wxCommandEvent& event);
    // The colour dialog for the button's sample's background; on OK the
    // sample (and for the odd lines the edited lines' too) takes it.
    void OnBackgroundClick(wxCommandEvent& event);
    void OnEditedColorClick(wxCommandEvent& event);
    void OnStyleClick(wxCommandEvent& event);
    // Lays the dialog out for its fonts and sizes it to fit: now and once
    // the toolkit has measured the controls in their new fonts.
    void FitToFonts();
    // A sample's "Font..." button, named on the bus by its row (and by the
    // sample's font, once shown).
    void AddFontButton(wxFlexGridSizer* grid, wxStaticText* sample, int id,
                       const std::vector<const wxWindow*>& rowLabels);

    wxBoxSizer* topRow = nullptr;
    wxStaticText* targetLabel = nullptr;
    wxStaticText* oddSample = nullptr;
    wxStaticText* evenSample = nullptr;
    wxStaticText* editedSample = nullptr;
    wxCheckBox* boldCheck = nullptr;
    wxCheckBox* italicCheck = nullptr;
    wxStaticText* listsSample = nullptr;
    wxStaticText* selectedSample = nullptr;
    wxString targetName;
    // A sample with a font button and the button's name without the font.
    struct SFontButton {
        wxStaticText* sample;
        wxWindow* button;
        wxString name;
    };
    std::vector<SFontButton> fontButtons;

private:
    wxDECLARE_DYNAMIC_CLASS(frmTDPreferences);
    wxDECLARE_EVENT_TABLE();
};
