#include "app/TDFilter.h"

#include "app/DialogKeys.h"
#include "app/ToolkitSymbols.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/LabelledControls.h"
#include "app/SongFilter.h"

namespace {

constexpr int kTempoControlWidth = 60;
constexpr int kMeterComboWidth = 80;
// Meters of the meter list after "---": numerators 1 to 16 over 4, 8, 16.
constexpr int kMeterNumerators = 16;
constexpr int kMeterDenominators[] = {4, 8, 16};

// The shown text's leading number; false for anything else.
bool ParseLeadingNumber(const wxString& text, long long& out)
{
    const wxString trimmed = wxString(text).Trim(false).Trim(true);
    long long value = 0;
    size_t digits = 0;
    for (wxUniChar c : trimmed) {
        if (c < '0' || c > '9') break;
        // Saturates: a typed number this long is above every range anyway.
        if (value < std::numeric_limits<int>::max()) value = value * 10 + (c - '0');
        ++digits;
    }
    if (digits == 0) return false;
    out = value;
    return true;
}

void AddName(wxComboBox* combo, const wchar_t* name)
{
    if (!combo || !name || !*name) return;
    const wxString text(name);
    if (combo->FindString(text, false) != wxNOT_FOUND) return;
    // The text being typed stays as it is; the sorted list places the item.
    const wxString shown = combo->GetValue();
    combo->Append(text);
    combo->ChangeValue(shown);
}

// The spin part of a tempo field: only the mouse uses it. The keyboard
// steps the value with Up and Down in the text, so the field is one Tab
// stop, and a click on an arrow leaves the focus where it is.
class CTempoArrows : public wxSpinButton {
public:
    CTempoArrows(wxWindow* parent, wxWindowID id)
        : wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize,
                       wxSP_VERTICAL | wxSP_ARROW_KEYS)
    {}
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

#ifdef __WXGTK__
// The toolkit's "output" of the spin part: the text its accessible object
// serves. While the field shows "--", so does the spin part; a number is
// left to the toolkit.
int OnArrowsOutput(void* spin, void* data)
{
    const auto* control = static_cast<const CTempoControl*>(data);
    if (!control || !control->ShowsDashes()) return 0;
    static void (*setText)(void*, const char*) = nullptr;
    static const bool found = ToolkitSymbols::Find(setText, "gtk_entry_set_text");
    if (!found) return 0;
    setText(spin, "--");
    return 1;
}
#endif

// Has the spin part show "--" as the field does (nothing where the toolkit
// is not GTK).
void ShowDashesOnArrows(wxSpinButton* arrows, CTempoControl* control)
{
#ifdef __WXGTK__
    static unsigned long (*connect)(void*, const char*, void (*)(), void*, void*, int) = nullptr;
    static void (*setNumeric)(void*, int) = nullptr;
    static const bool found = ToolkitSymbols::Find(connect, "g_signal_connect_data") &&
                              ToolkitSymbols::Find(setNumeric, "gtk_spin_button_set_numeric");
    if (!found || !arrows->GetHandle()) return;
    // A numeric spin part would keep only digits (and a sign below zero).
    setNumeric(arrows->GetHandle(), 0);
    (void)connect(arrows->GetHandle(), "output", reinterpret_cast<void (*)()>(&OnArrowsOutput),
                  control, nullptr, 0);
#else
    (void)arrows;
    (void)control;
#endif
}

}  // namespace

void CTempoControl::Create(wxWindow* parent, wxWindowID id)
{
    text = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition,
                          wxSize(kTempoControlWidth, -1));
    arrows = new CTempoArrows(parent, id);
    // The control lives as long as its dialog, which destroys the spin part.
    ShowDashesOnArrows(arrows, this);
    // A typed value shows on the spin part too.
    text->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        SyncArrows();
    });
    SetValue(0);
}

void CTempoControl::SyncArrows()
{
    // The lower bound is one below the minimum: at the minimum the window
    // system would grey the down arrow and report no click, where one click
    // down shows "--". While the spin part reports a step it sets its own
    // position back after the refusal; the owner syncs it after that.
    if (!arrows || arrowsHeld) return;
    arrows->SetRange(minimum - 1, maximum);
    arrows->SetValue(ShowsDashes() ? minimum - 1 : GetValue());
}

bool CTempoControl::ShowsDashes() const { return text && text->GetValue() == kDashes; }

int CTempoControl::GetValue() const
{
    long long value = 0;
    if (!text || !ParseLeadingNumber(text->GetValue(), value)) return minimum;
    return static_cast<int>(std::clamp<long long>(value, minimum, maximum));
}

void CTempoControl::SetValue(int value)
{
    if (text) text->ChangeValue(wxString::Format(wxS("%d"), std::clamp(value, minimum, maximum)));
    SyncArrows();
}

void CTempoControl::ShowDashes()
{
    if (text) text->ChangeValue(kDashes);
    SyncArrows();
}

void CTempoControl::SetRange(int newMinimum, int newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum < newMinimum ? newMinimum : newMaximum;
    long long shown = 0;
    if (text && ParseLeadingNumber(text->GetValue(), shown) && (shown < minimum || shown > maximum))
        SetValue(GetValue());
    SyncArrows();
}

void CTempoControl::Enable(bool enable)
{
    if (text) text->Enable(enable);
    if (arrows) arrows->Enable(enable);
}

void CTempoControl::SetFocus()
{
    if (text) text->SetFocus();
}

wxIMPLEMENT_DYNAMIC_CLASS(frmTDFilter, wxDialog);

wxBEGIN_EVENT_TABLE(frmTDFilter, wxDialog)
    // Only the rows' boxes send box events in this range.
    EVT_COMMAND_RANGE(ID_TYPE_CHECK, ID_TEMPO_CHECK, wxEVT_CHECKBOX, frmTDFilter::OnRowCheck)
    EVT_SPIN_UP(ID_TEMPO_FROM, frmTDFilter::OnArrow)
    EVT_SPIN_DOWN(ID_TEMPO_FROM, frmTDFilter::OnArrow)
    EVT_SPIN_UP(ID_TEMPO_TO, frmTDFilter::OnArrow)
    EVT_SPIN_DOWN(ID_TEMPO_TO, frmTDFilter::OnArrow)
    EVT_BUTTON(wxID_REVERT, frmTDFilter::OnClearAllClick)
    EVT_SHOW(frmTDFilter::OnShow)
wxEND_EVENT_TABLE()

bool frmTDFilter::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // The tempo range's fields are named by their row too ("Tempo from"):
    // its heading is the label right after the row's box.
    const wxWindow* tempoLabel = nullptr;
    wxSizer* row = tempoCheck->GetContainingSizer();
    for (size_t cell = 0; cell + 1 < row->GetItemCount() && !tempoLabel; ++cell)
        if (row->GetItem(cell)->GetWindow() == tempoCheck)
            tempoLabel = row->GetItem(cell + 1)->GetWindow();
    NameControlsByTheirLabels(this, {{tempoFrom.GetText(), tempoLabel, wxString()},
                                     {tempoFrom.GetArrows(), tempoLabel, wxS("from")},
                                     {tempoTo.GetText(), tempoLabel, wxString()},
                                     {tempoTo.GetArrows(), tempoLabel, wxS("to")}});
    UseDialogKeys(this);
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // Wider, never taller nor smaller.
    const wxSize current = GetSize();
    SetSizeHints(current, wxSize(-1, current.y));
    ClearAll();
    return true;
}

void frmTDFilter::CreateControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);

    mainSizer->Add(
        new wxStaticLine(this, ID_TOP_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
        wxEXPAND | wxALL, 5);

    auto* grid = new wxFlexGridSizer(3, 1, 2);
    for (int row = 0; row <= 5; ++row) grid->AddGrowableRow(row);
    grid->AddGrowableCol(2);
    // A margin on both sides too: the value controls reach the grid's right
    // edge and would touch the dialog's border.
    mainSizer->Add(grid, 1, wxEXPAND | wxALL, 5);

    // One row: its box, its label and a box sizer for its value controls.
    auto addRow = [&](wxCheckBox*& box, wxWindowID checkId, const wxString& label,
                      long labelStyle) {
        box = new wxCheckBox(this, checkId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxCHK_2STATE);
        grid->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
                  2);
        grid->Add(new wxStaticText(this, wxID_STATIC, label, wxDefaultPosition, wxDefaultSize,
                                   labelStyle),
                  0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
        auto* values = new wxBoxSizer(wxHORIZONTAL);
        grid->Add(values, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
        return values;
    };
    constexpr int kValueFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;

    wxBoxSizer* values = addRow(typeCheck, ID_TYPE_CHECK, wxS("Type:"), 0);
    const wxString types[] = {wxS("none"), wxS("midi"), wxS("mp3"), wxS("sty")};
    typeCombo = new wxComboBox(this, ID_TYPE_COMBO, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               WXSIZEOF(types), types, wxCB_READONLY);
    values->Add(typeCombo, 1, kValueFlags, 2);

    values = addRow(nameCheck, ID_NAME_CHECK, wxS("Name:"), 0);
    nameText = new wxTextCtrl(this, ID_NAME_TEXT, wxEmptyString);
    values->Add(nameText, 1, kValueFlags, 2);

    values = addRow(genreCheck, ID_GENRE_CHECK, wxS("Genre:"), 0);
    genreCombo = new wxComboBox(this, ID_GENRE_COMBO, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    values->Add(genreCombo, 1, kValueFlags, 2);

    values = addRow(artistCheck, ID_ARTIST_CHECK, wxS("Artist:"), 0);
    artistCombo = new wxComboBox(this, ID_ARTIST_COMBO, wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    values->Add(artistCombo, 1, kValueFlags, 2);

    values = addRow(meterCheck, ID_METER_CHECK, wxS("Meter:"), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    wxArrayString meters;
    meters.Add(wxS("---"));
    for (int denominator : kMeterDenominators)
        for (int numerator = 1; numerator <= kMeterNumerators; ++numerator)
            meters.Add(wxString::Format(wxS("%d/%d"), numerator, denominator));
    meterCombo = new wxComboBox(this, ID_METER_COMBO, wxEmptyString, wxDefaultPosition,
                                wxSize(kMeterComboWidth, -1), meters, wxCB_READONLY);
    values->Add(meterCombo, 0, kValueFlags, 2);

    values = addRow(tempoCheck, ID_TEMPO_CHECK, wxS("Tempo:"), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    for (auto [word, field, id] : {std::make_tuple(wxS("from"), &tempoFrom, ID_TEMPO_FROM),
                                   std::make_tuple(wxS("to"), &tempoTo, ID_TEMPO_TO)}) {
        values->Add(new wxStaticText(this, wxID_STATIC, word), 0, kValueFlags, 2);
        field->Create(this, id);
        values->Add(field->GetText(), 0, kValueFlags, 2);
        values->Add(field->GetArrows(), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
        field->GetText()->Bind(wxEVT_KEY_DOWN, &frmTDFilter::OnTempoKey, this);
    }

    mainSizer->Add(
        new wxStaticLine(this, ID_BOTTOM_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
        0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL, 0);
    auto* ok = new wxButton(this, wxID_OK, wxS("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_REVERT, wxS("Clear All")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxS("&Cancel")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void frmTDFilter::GetCriteria(CSongFilter& criteria) const
{
    criteria.typeOn = typeCheck->GetValue();
    if (criteria.typeOn)
        criteria.type =
            static_cast<uint8_t>(typeCombo->GetSelection() < 0 ? 0 : typeCombo->GetSelection());

    if (nameCheck->GetValue())
        criteria.SetName(nameText->GetValue());
    else
        criteria.nameOn = false;
    if (genreCheck->GetValue())
        criteria.SetGenre(genreCombo->GetValue());
    else
        criteria.genreOn = false;
    if (artistCheck->GetValue())
        criteria.SetArtist(artistCombo->GetValue());
    else
        criteria.artistOn = false;

    criteria.meterOn = meterCheck->GetValue();
    if (criteria.meterOn) {
        const int selection = meterCombo->GetSelection();
        criteria.meterCode = selection <= 0 ? CSongFilter::kNoMeter
                                            : static_cast<uint8_t>(kMeterCodeBase + selection);
    }

    if (tempoCheck->GetValue()) {
        criteria.tempoFrom = tempoFrom.GetValue();
        criteria.tempoTo = tempoTo.GetValue();
    } else {
        criteria.tempoFrom = tempoFrom.GetMin();
        criteria.tempoTo = tempoTo.GetMax();
    }
    criteria.tempoOn = true;
}

void frmTDFilter::ClearAll()
{
    for (wxCheckBox* box :
         {typeCheck, nameCheck, genreCheck, artistCheck, meterCheck, tempoCheck}) {
        box->SetValue(false);
        EnableRow(box, false);
    }
    typeCombo->SetSelection(0);
    nameText->ChangeValue(wxEmptyString);
    genreCombo->ChangeValue(wxEmptyString);
    artistCombo->ChangeValue(wxEmptyString);
    meterCombo->SetSelection(0);
    tempoFrom.SetValue(tempoFrom.GetMin());
    tempoTo.SetValue(tempoTo.GetMax());
}

int frmTDFilter::ShowModal()
{
    wxCheckBox* const boxes[] = {typeCheck,   nameCheck,  genreCheck,
                                 artistCheck, meterCheck, tempoCheck};
    wxTextEntry* const texts[] = {nameText, genreCombo, artistCombo, tempoFrom.GetText(),
                                  tempoTo.GetText()};
    bool ticked[std::size(boxes)];
    wxString shown[std::size(texts)];
    for (size_t row = 0; row < std::size(boxes); ++row) ticked[row] = boxes[row]->GetValue();
    for (size_t text = 0; text < std::size(texts); ++text) shown[text] = texts[text]->GetValue();
    const int type = typeCombo->GetSelection();
    const int meter = meterCombo->GetSelection();
    const int result = wxDialog::ShowModal();
    if (result == wxID_OK) return result;
    for (size_t row = 0; row < std::size(boxes); ++row) {
        boxes[row]->SetValue(ticked[row]);
        EnableRow(boxes[row], false);
    }
    for (size_t text = 0; text < std::size(texts); ++text) texts[text]->ChangeValue(shown[text]);
    typeCombo->SetSelection(type);
    meterCombo->SetSelection(meter);
    tempoFrom.SyncArrows();
    tempoTo.SyncArrows();
    return result;
}

void frmTDFilter::AddArtist(const wchar_t* name) { AddName(artistCombo, name); }
void frmTDFilter::AddGenre(const wchar_t* name) { AddName(genreCombo, name); }

void frmTDFilter::SetTempoRange(int minimum, int maximum)
{
    tempoFrom.SetRange(minimum, maximum);
    tempoTo.SetRange(minimum, maximum);
}

void frmTDFilter::SetTempoValues(int from, int to)
{
    tempoFrom.SetValue(from);
    tempoTo.SetValue(to);
}

void frmTDFilter::EnableRow(wxCheckBox* box, bool focus)
{
    const bool ticked = box->GetValue();
    if (box == tempoCheck) {
        // The tempo row's two fields go together.
        tempoFrom.Enable(ticked);
        tempoTo.Enable(ticked);
        if (ticked && focus) tempoFrom.SetFocus();
        return;
    }
    wxWindow* control = box == typeCheck     ? static_cast<wxWindow*>(typeCombo)
                        : box == nameCheck   ? static_cast<wxWindow*>(nameText)
                        : box == genreCheck  ? static_cast<wxWindow*>(genreCombo)
                        : box == artistCheck ? static_cast<wxWindow*>(artistCombo)
                                             : static_cast<wxWindow*>(meterCombo);
    control->Enable(ticked);
    if (ticked && focus) control->SetFocus();
}

void frmTDFilter::OnRowCheck(wxCommandEvent& event)
{
    if (auto* box = wxDynamicCast(FindWindow(event.GetId()), wxCheckBox)) EnableRow(box, true);
}

void frmTDFilter::Step(CTempoControl& control, bool up)
{
    const bool from = &control == &tempoFrom;
    // "--" counts as 0: up from it is the lowest tempo, down from that "--".
    const int value = control.ShowsDashes() ? 0 : control.GetValue();
    if (up ? value >= control.GetMax() : value <= 0) return;
    int next = value + (up ? 1 : -1);
    if (next == (up ? 1 : kLowestTempo - 1)) next = up ? kLowestTempo : 0;
    if (from ? up && next > tempoTo.GetValue() : !up && next < tempoFrom.GetValue()) return;
    if (next > 0)
        control.SetValue(next);
    else
        control.ShowDashes();
}

void frmTDFilter::OnArrow(wxSpinEvent& event)
{
    CTempoControl& control = event.GetId() == ID_TEMPO_FROM ? tempoFrom : tempoTo;
    // The spin part gets the value shown once it has set its own position
    // back after the refusal.
    event.Veto();
    control.HoldArrows(true);
    Step(control, event.GetEventType() == wxEVT_SPIN_UP);
    control.HoldArrows(false);
    CallAfter([&control] { control.SyncArrows(); });
}

void frmTDFilter::OnTempoKey(wxKeyEvent& event)
{
    // Up and Down in a tempo field step it as its arrows do; the window
    // system would otherwise move the focus to a neighbouring control.
    const int key = event.GetKeyCode();
    const bool up = key == WXK_UP || key == WXK_NUMPAD_UP;
    if ((!up && key != WXK_DOWN && key != WXK_NUMPAD_DOWN) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    Step(event.GetEventObject() == tempoFrom.GetText() ? tempoFrom : tempoTo, up);
}

void frmTDFilter::OnClearAllClick(wxCommandEvent&) { ClearAll(); }

void frmTDFilter::OnShow(wxShowEvent& event)
{
    event.Skip();
    // The main window may have moved since the last showing. Placed once on
    // the screen: a window manager may put a window shown again back where
    // it was, whatever place was asked for while it was hidden.
    if (event.IsShown() && GetParent()) CentreOnParent(wxBOTH);
}
