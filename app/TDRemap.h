// The remap dialog: collects the remap tables and options of a song remap,
// then, as the remapper's progress display, shows its log and gauge. Modal
// while the user sets the options (OK reads "Start"); shown, not modal and
// disabled while the remapper runs ("Working..."); enabled again at the
// outermost end ("Close", Cancel hidden), counted over nested operations,
// with the keyboard in the log on its last line of text (the run's result),
// for a screen reader. Start refuses, with the dialog left as set, while a
// kind that counts has no table. What counts for a run is enabled and
// checked (the Is...Checked accessors): check boxes keep their state while
// disabled.
#pragma once

#include "songdb/ProgressUI.h"

#include <functional>

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxGauge;
class wxRadioButton;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

// Identifiers of the remap dialog's windows.
enum ERemapId {
    ID_REMAP_DIALOG = 10002,
    ID_REMAP_PAD = 10000,
    ID_REMAP_PADS_PATH = 10001,
    ID_REMAP_PADS_TOOLBAR = 10003,
    ID_REMAP_STYLES_PATH = 10004,
    ID_REMAP_STYLES_TOOLBAR = 10005,
    ID_REMAP_BROWSE_STYLES = 10006,
    ID_REMAP_DONT_DELETE = 10007,
    ID_REMAP_SAVE_DELETED = 10008,
    ID_REMAP_DELETED_PATH = 10009,
    ID_REMAP_DELETED_TOOLBAR = 10010,
    ID_REMAP_BROWSE_DELETED = 10011,
    ID_REMAP_BROWSE_PADS = 10012,
    ID_REMAP_LOG = 10013,
    ID_REMAP_GAUGE = 10014,
    ID_REMAP_STYLE = 10043,
    ID_REMAP_DELETE = 10046,
    ID_REMAP_DELETE_NON_REMAPPED = 10048,
    ID_REMAP_DELETE_NON_INCLUDED = 10050,
};

// The choices that decide which controls are enabled.
struct SRemapChoices {
    bool style = false;        // "Style" checked
    bool padAllowed = true;    // "Pad" enabled (the target can remap pads)
    bool pad = false;          // "Pad" checked
    bool dontDelete = true;    // "Don't delete any Song" selected
    bool saveDeleted = false;  // "Save deleted Song(s) into a SET folder" checked
};

// Which controls are enabled for those choices.
struct SRemapEnables {
    bool styleSection = false;   // the styles text, path, tool and the two radio buttons
    bool deleteOptions = false;  // the two delete boxes and the save box
    bool deletedFolder = false;  // the folder field and its tool
    bool padSection = false;     // the pads text, path and tool
    bool start = false;          // the OK button
};
SRemapEnables ComputeRemapEnables(const SRemapChoices& choices);

// Whether a typed folder may receive the deleted entries: an absolute path
// whose last folder ends in ".SET" (any case), never the working folder.
bool IsUsableSETDestination(const wxString& path);

class frmTDRemap : public wxDialog, public Lumora::Pellis::IProgressUIListener {
public:
    frmTDRemap() = default;
    frmTDRemap(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
               const wxSize& size, long style)
    {
        Create(parent, id, caption, position, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                const wxSize& size, long style);
    void CreateControls();

    void UpdateControls();
    void UpdateDeleteControls();
    void UpdatePadControls();
    void UpdateStartButton();
    // Before every run: "Start", the gauge at 0, an empty log.
    void Reset();
    // Disabling also unchecks "Pad".
    void EnablePadRemap(bool enable);
    // Asked when Start is pressed in the modal part: false (after saying
    // why) keeps the dialog open as the user set it. Empty: no check.
    void SetStartCheck(std::function<bool()> check);

    bool IsStyleRemapChecked() const;
    bool IsPadRemapChecked() const;
    bool IsDeleteNonRemappedChecked() const;
    bool IsDeleteNonIncludedChecked() const;
    bool IsSaveDeletedChecked() const;
    wxString GetStylesTablePath() const;
    wxString GetPadsTablePath() const;
    wxString GetDeletedSETPath() const;

    // The progress display.
    void OnBegin() override;
    void OnEndW(const std::wstring& text) override;
    void OnEnd(const std::string& text) override;
    int GetNesting() override { return nesting; }
    void SetRange(int from, int to) override;
    void SetPosition(int position) override;
    void Step(int count) override;
    void LogW(const std::wstring& text) override;
    // The text (UTF-8) and a line break, unless the text ends its line.
    void Log(const std::string& text) override;

    // The folder picture for "res/folder.xpm", an empty bitmap otherwise.
    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips() { return true; }

protected:
    void OnStyleCheck(wxCommandEvent& event);
    void OnBrowseStylesTableClick(wxCommandEvent& event);
    void OnDontDeleteSelected(wxCommandEvent& event);
    void OnDeleteSelected(wxCommandEvent& event);
    void OnSaveDeletedCheck(wxCommandEvent& event);
    void OnBrowseDeletedSETClick(wxCommandEvent& event);
    void OnPadCheck(wxCommandEvent& event);
    void OnBrowsePadsTableClick(wxCommandEvent& event);
    void OnStartClick(wxCommandEvent& event);

    SRemapChoices Choices() const;
    // The file dialog of a table; on OK the field takes the chosen path.
    void BrowseTable(const wxString& message, wxTextCtrl* field);
    // Ends one begun operation; the outermost end enables the dialog again.
    void EndOne();
    // False, after saying which table is missing and focusing its field,
    // when a kind that counts has no table.
    bool CheckTables();
    // The log has the focus, on its last line of text.
    void FocusResult();
    // Once a run has ended, a line logged is the result the log shows.
    void FollowResult();
    // Cancel is hidden once a run has ended: the one button left closes.
    void ShowCancel(bool show);

    wxCheckBox* styleCheck = nullptr;
    wxStaticText* stylesText = nullptr;
    wxTextCtrl* stylesPath = nullptr;
    wxToolBar* stylesTools = nullptr;
    wxRadioButton* dontDeleteRadio = nullptr;
    wxRadioButton* deleteRadio = nullptr;
    wxCheckBox* deleteNonRemapped = nullptr;
    wxCheckBox* deleteNonIncluded = nullptr;
    wxCheckBox* saveDeletedCheck = nullptr;
    wxTextCtrl* deletedPath = nullptr;
    wxToolBar* deletedTools = nullptr;
    wxCheckBox* padCheck = nullptr;
    wxStaticText* padsText = nullptr;
    wxTextCtrl* padsPath = nullptr;
    wxToolBar* padsTools = nullptr;
    wxTextCtrl* logText = nullptr;
    wxGauge* gauge = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    // The options, log and gauge, scrolled on a screen too small for them.
    wxScrolledWindow* rows = nullptr;
    int nesting = 0;
    int rangeStart = 0;
    std::function<bool()> startCheck;

private:
    wxDECLARE_DYNAMIC_CLASS(frmTDRemap);
    wxDECLARE_EVENT_TABLE();
};
