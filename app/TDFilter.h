// frmTDFilter: the modal dialog in which the book filter's criteria are made.
// One row per criterion (type, name, genre, artist, meter, tempo), each with
// a box that switches it on and the control(s) for its value. The main
// window keeps one, so the last criteria applied are shown again (Cancel
// puts back what it cancelled); "Clear All" resets every row without
// closing. The tempo criterion is always on: an unticked row gives the
// whole range, which still leaves out entries without a tempo.
//
// Each tempo value is a text with a spin button beside it (CTempoControl),
// one Tab stop: Up and Down in the text step as the arrows do. A toolkit
// spin control would step before the program could refuse; here the
// dialog refuses every arrow step and sets the value itself, so "from"
// stays at or below "to" and both within the range. Below 30 the text
// shows "--", read back as the range minimum and stepping up to the lowest
// tempo. A typed value is limited only by the range.
#pragma once

#include <wx/dialog.h>

#include "app/SongDialog.h"

class CSongFilter;
class wxCheckBox;
class wxComboBox;
class wxSpinButton;
class wxKeyEvent;
class wxSpinEvent;
class wxTextCtrl;
class wxWindow;

// A number in a text, stepped by a spin button whose every step the owner
// refuses and sets. The spin button holds the range and the value shown,
// for the accessibility bus; for "--" it holds the step below the minimum.
class CTempoControl {
public:
    // The value a control reads while it shows "--".
    static constexpr const wchar_t* kDashes = L"--";

    // Both windows get the identifier, so the spin events carry it.
    void Create(wxWindow* parent, wxWindowID id);

    // The shown number clamped into the range; the minimum for "--", an
    // empty or any other text that does not begin with digits.
    int GetValue() const;
    // Shows the value clamped into the range.
    void SetValue(int value);
    void ShowDashes();
    bool ShowsDashes() const;
    // A shown number outside the new range is clamped; "--" stays.
    void SetRange(int minimum, int maximum);
    int GetMin() const { return minimum; }
    int GetMax() const { return maximum; }
    void Enable(bool enable);
    void SetFocus();
    // Gives the spin button the range, from one below the minimum, and the
    // value shown ("--" as the step below the minimum); not while held.
    void SyncArrows();
    void HoldArrows(bool hold) { arrowsHeld = hold; }

    wxTextCtrl* GetText() const { return text; }
    wxSpinButton* GetArrows() const { return arrows; }

private:
    wxTextCtrl* text = nullptr;
    wxSpinButton* arrows = nullptr;
    int minimum = 0;
    int maximum = 250;
    bool arrowsHeld = false;
};

class frmTDFilter : public wxDialog, public IFilterNameLists {
public:
    // Identifiers of the dialog and its controls.
    enum {
        ID_FRMTDFILTER = 15000,
        ID_TYPE_CHECK = 15001,
        ID_TYPE_COMBO = 15002,
        ID_NAME_CHECK = 15003,
        ID_NAME_TEXT = 15004,
        ID_GENRE_CHECK = 15005,
        ID_GENRE_COMBO = 15006,
        ID_ARTIST_CHECK = 15007,
        ID_ARTIST_COMBO = 15008,
        ID_METER_CHECK = 15009,
        ID_METER_COMBO = 15010,
        ID_TEMPO_CHECK = 15011,
        ID_TEMPO_FROM = 15012,
        ID_TEMPO_TO = 15013,
        ID_BOTTOM_LINE = 15014,
        ID_TOP_LINE = 11079,
    };
    // The lowest tempo a value can have; an arrow step below it shows "--".
    static constexpr int kLowestTempo = 30;
    // Meter item k (1 ... 48) stands for the meter code kMeterCodeBase + k.
    static constexpr int kMeterCodeBase = 0x1F;

    frmTDFilter() = default;
    frmTDFilter(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style)
    {
        Create(parent, id, caption, pos, size, style);
    }

    // Always true.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();

    // The dialog's state as criteria; the tempo criterion is always on.
    void GetCriteria(CSongFilter& criteria) const;
    // Every row unticked, its controls disabled and reset.
    void ClearAll();
    // Cancel, Escape and the close box put every row back as it was shown.
    int ShowModal() override;
    // A null or empty name, or one listed already (ignoring case), is not
    // added; the lists keep their items sorted.
    void AddArtist(const wchar_t* name) override;
    void AddGenre(const wchar_t* name) override;
    void SetTempoRange(int minimum, int maximum);
    void SetTempoValues(int from, int to);

    // The controls, for the main window's tests.
    CTempoControl& GetTempoFrom() { return tempoFrom; }
    CTempoControl& GetTempoTo() { return tempoTo; }

private:
    // Enables the row's controls as the box says; with focus, a ticked row
    // gets the focus.
    void EnableRow(wxCheckBox* box, bool focus);
    void OnRowCheck(wxCommandEvent& event);
    // One step of "from" or "to" by the arrow rules, for the arrows and keys.
    void Step(CTempoControl& control, bool up);
    void OnTempoKey(wxKeyEvent& event);
    // A step of a tempo field's arrows, refused and made by Step.
    void OnArrow(wxSpinEvent& event);
    void OnClearAllClick(wxCommandEvent& event);
    // Each showing centres the dialog over its parent as it is then.
    void OnShow(wxShowEvent& event);

    wxCheckBox* typeCheck = nullptr;
    wxComboBox* typeCombo = nullptr;
    wxCheckBox* nameCheck = nullptr;
    wxTextCtrl* nameText = nullptr;
    wxCheckBox* genreCheck = nullptr;
    wxComboBox* genreCombo = nullptr;
    wxCheckBox* artistCheck = nullptr;
    wxComboBox* artistCombo = nullptr;
    wxCheckBox* meterCheck = nullptr;
    wxComboBox* meterCombo = nullptr;
    wxCheckBox* tempoCheck = nullptr;
    CTempoControl tempoFrom;
    CTempoControl tempoTo;

    wxDECLARE_DYNAMIC_CLASS(frmTDFilter);
    wxDECLARE_EVENT_TABLE();
};
