// The entry dialog: edits one TuneDeck entry, several entries at once or a
// new entry. Every field has a row of controls and one field editor
// (TDFieldEdit.h) that moves the value between the controls and the
// entries; in multiple mode each field has a "change" checkbox and only the
// ticked fields are written. The dialog adapts itself once to its target
// (the harmony track, the QSPs and the voice preset go where the target
// lacks them), keeps the unit combos of the linked files filled with the
// mounted media, finds and browses linked files and reads their tags.
//
// The main window reaches it through ISongDialog (app/SongDialog.h);
// RegisterSongDialog installs the factory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/SongDialog.h"
#include "app/DriveUnits.h"
#include "app/LabelledControls.h"
#include "dialogs/FieldTables.h"
#include "dialogs/TDFieldEdit.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxFlexGridSizer;
class wxPanel;
class wxScrolledWindow;
class wxSizer;
class wxSplitterWindow;
class wxStaticLine;
struct SHeadedControl;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

// Window identifiers of the entry dialog.
enum ETDSongIds {
    ID_FRMTDSONG = 11000,
    ID_NAME_TEXT = 11001,
    ID_ARTIST_CHANGE = 11002,
    ID_ARTIST_COMBO = 11003,
    ID_GENRE_CHANGE = 11004,
    ID_GENRE_COMBO = 11005,
    ID_KEY_CHANGE = 11006,
    ID_TONIC_COMBO = 11007,
    ID_MODE_COMBO = 11008,
    ID_METER_CHANGE = 11009,
    ID_METER_COMBO = 11010,
    ID_SYNCHRO_START_CHANGE = 11011,
    ID_SYNCHRO_START_COMBO = 11012,
    ID_SYNCHRO_STOP_CHANGE = 11013,
    ID_SYNCHRO_STOP_COMBO = 11014,
    ID_MEMORY_CHANGE = 11015,
    ID_MEMORY_COMBO = 11016,
    ID_HARMONY_CHANGE = 11017,
    ID_HARMONY_COMBO = 11018,
    ID_SELNR_DOWN = 11019,
    ID_SELNR_TEXT = 11020,
    ID_SELNR_UP = 11021,
    ID_STYLE_LABEL = 11022,
    ID_STYLE_BANK_CHANGE = 11023,
    ID_STYLE_BANK_COMBO = 11024,
    ID_VP_CHANGE = 11025,
    ID_STYLE_POSITION_CHANGE = 11026,
    ID_STYLE_POSITION_COMBO = 11027,
    ID_RES_LABEL = 11028,
    ID_RES_SPLITTER = 11029,
    ID_RES_UNIT_PANE = 11030,
    ID_RES_UNIT_CHANGE = 11031,
    ID_RES_UNIT_COMBO = 11032,
    ID_RES_PATH_PANE = 11033,
    ID_RES_PATH_CHANGE = 11034,
    ID_RES_PATH_TEXT = 11035,
    ID_RES_TOOLBAR = 11036,
    ID_RES_BROWSE = 11037,
    ID_READ_TAGS = 11038,
    ID_TXT_LABEL = 11039,
    ID_TXT_SPLITTER = 11040,
    ID_TXT_UNIT_PANE = 11041,
    ID_TXT_UNIT_CHANGE = 11042,
    ID_TXT_UNIT_COMBO = 11043,
    ID_TXT_PATH_PANE = 11044,
    ID_TXT_PATH_CHANGE = 11045,
    ID_TXT_PATH_TEXT = 11046,
    ID_TXT_TOOLBAR = 11047,
    ID_TXT_BROWSE = 11048,
    ID_STEP_TOOLBAR = 11049,
    ID_PREV_SONG = 11050,
    ID_NEXT_SONG = 11051,
    ID_VP_USE_GLOBAL = 11053,
    ID_SET_SPLITTER = 11054,
    ID_VP_BANK_CHANGE = 11055,
    ID_VP_BANK_COMBO = 11056,
    ID_VP_POSITION_CHANGE = 11057,
    ID_VP_POSITION_COMBO = 11058,
    ID_SET_UNIT_PANE = 11059,
    ID_QSP1_TEXT = 11060,
    ID_SET_UNIT_CHANGE = 11062,
    ID_SET_UNIT_COMBO = 11063,
    ID_SET_PATH_PANE = 11064,
    ID_SET_PATH_CHANGE = 11065,
    ID_SET_PATH_TEXT = 11066,
    ID_SET_TOOLBAR = 11067,
    ID_SET_BROWSE = 11068,
    ID_QSP2_TEXT = 11069,
    ID_QSP3_TEXT = 11071,
    ID_QSP4_TEXT = 11073,
    ID_VP_LINE = 11075,
    ID_QSP_LINE = 11078,
    ID_QSP1_CHANGE = 11081,
    ID_QSP2_CHANGE = 11082,
    ID_QSP3_CHANGE = 11083,
    ID_QSP4_CHANGE = 11084,
    ID_QSP_ALL_TOOLBAR = 11086,
    ID_QSP_COPY_ALL = 11087,
    ID_QSP1_TOOLBAR = 11088,
    ID_QSP1_COPY = 11089,
    ID_QSP3_TOOLBAR = 11090,
    ID_QSP3_COPY = 11091,
    ID_QSP2_TOOLBAR = 11092,
    ID_QSP2_COPY = 11093,
    ID_QSP4_TOOLBAR = 11094,
    ID_QSP4_COPY = 11095,
};

// Timers of the dialog.
enum ETDSongTimers {
    ID_TIMER_DRIVE_REFRESH = 88,
    ID_TIMER_UP_DELAY = 89,
    ID_TIMER_UP_REPEAT = 90,
    ID_TIMER_DOWN_DELAY = 91,
    ID_TIMER_DOWN_REPEAT = 92,
    // Polls the mount table in place of the system's media notifications.
    ID_TIMER_MEDIA_POLL = 87,
};

// Picks the source of a QSP copy: rows of entry names with their four QSP
// names. Answers wxID_OK with the chosen row (and column in cell mode).
struct SSourceChooserRequest {
    wxWindow* parent = nullptr;
    wxString title;
    std::vector<wxString> columns;
    std::vector<std::vector<wxString>> rows;  // name, then the four QSP names
    int row = 0;
    int column = -1;  // -1: row mode
    // What the choice will replace, said on the bus with the table.
    wxString purpose;
};
using SourceChooserHandler =
    std::function<int(const SSourceChooserRequest& request, int& row, int& column)>;
// Installing an empty handler restores the default, a table dialog.
void SetSourceChooserHandler(SourceChooserHandler handler);
int ChooseSource(const SSourceChooserRequest& request, int& row, int& column);

class frmTDSong : public wxDialog, public ISongDialog {
public:
    frmTDSong();
    frmTDSong(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);
    ~frmTDSong() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();
    static wxBitmap GetToolBitmap(const wxString& name);

    // ISongDialog.
    void SetTarget(Lumora::Ordivo::CTDSongsStore* store) override;
    void SetStylesNames(const Lumora::Ordivo::CStylesNames* names) override;
    void SetVPPresetsNames(const Lumora::Ordivo::CVPPresetsNames* names) override;
    void AddArtist(const wchar_t* name) override;
    void AddGenre(const wchar_t* name) override;
    void SetFilterDialog(IFilterNameLists* filter) override;
    void SetSongs(const Songs* entries) override;
    void SetNewSong(Lumora::Ordivo::ESongType type) override;
    void EnablePrevious(bool enable) override;
    void EnableNext(bool enable) override;
    int ShowModal() override;
    bool ApplyToSongs(const Songs* entries) override;
    void SaveConfig(wxConfigBase* config) override;
    void LoadConfig(wxConfigBase* config) override;
    wxDialog* GetDialog() override { return this; }
    // Lays out the rows' window with the dialog.
    bool Layout() override;

    // Drives and linked files.
    void FillDriveCombos();
    [[nodiscard]] bool FindLinkedFile(wxComboBox* unitCombo, wxTextCtrl* pathText, std::string& out,
                                      bool folder = false);
    void SetUnitAndPath(const std::string& nativePath, wxComboBox* unitCombo, wxTextCtrl* pathText);
    void ReadTags(const std::string& nativePath);
    // A change of the mounted media: the unit combos are refilled once, a
    // second after the last of a burst.
    void OnMediaChanged();
    int GetDriveRefillCount() const { return driveRefills; }

    // replaced: the QSP (0 to 3) the choice will replace, -1 for all four.
    [[nodiscard]] bool ChooseSourceEntry(SongPtr& entry, int* qsp = nullptr, int replaced = -1);

    // For the tests.
    int GetTempo() const { return tempo; }
    int GetTranspose() const { return transpose; }
    bool IsMultiple() const { return multiple; }
    bool IsNewSong() const { return newSong; }
    int GetCommonType() const { return commonType; }
    const std::vector<ITDFieldEditor*>& GetEditors() const { return editors; }
    CSongSelNrEditor* GetSelNrEditor() const { return selNrEditor; }
    CQSPEditor* GetQSPEditor() const { return qspEditor; }
    static void LimitComboText(wxComboBox* combo, const wxString& text, size_t max);

private:
    void Init();
    // The steps of CreateControls, one band of rows each, top to bottom.
    void CreateNameRow();
    void CreateFieldsGrid();
    void CreateQSPGroup();
    void CreateVoicePresetRow();
    void CreateStyleRow();
    // The controls named on the bus by their row's heading too: the rows
    // repeat their labels ("Bank", "Unit", "Path").
    std::vector<SHeadedControl> HeadedControls();
    void CreateDirectSETRow();
    void CreateResourceFileRow();
    void CreateTxtFileRow();
    void CreateBottomRow();
    // The selection number's buttons step and repeat while held.
    void BindSelectionNumber();
    void CreateEditors();
    void RemoveEditor(ITDFieldEditor* editor);
    void RemoveGroup(wxSizer* sizer, wxSizer* parent);
    void ReplaceQSPPlaceholder(wxStaticText* label, const wxString& word);
    void UpdateStyleBank();
    void ClearEditors();
    void LayoutPanes();
    // The client height of the rows shown, fixed while the dialog is on
    // the screen; the limits wait for the dialog to be shown.
    void FitHeightToRows();
    void AlignLinkRows();
    void SizeUnitColumns();
    [[nodiscard]] bool LimitsFitRows() const;
    void FocusFirstField();
    void OnShown(wxShowEvent& event);
    void OnSized(wxSizeEvent& event);
    void OnIdleFit(wxIdleEvent& event);
    void CopyQSPFromEntry(int n);
    // Tells the user of the QSP copies that the last apply could not make.
    void ReportRefusedCopies();
    // False, after telling the user, when another entry has the name or the
    // selection number shown.
    [[nodiscard]] bool CheckNameAndNumber();
    // False, after telling the user, when a linked file's unit and path as
    // typed cannot be stored.
    [[nodiscard]] bool CheckLinkedPaths();
    void StepTo(const wxEventType& type);
    // Says the entry a step loaded where the keyboard focus is.
    void AnnounceEntry();
    // Says there the QSPs first to last (0 to 3) as copied.
    void AnnounceCopies(int first, int last);
    void EnableAsTicked(wxCommandEvent& event, wxWindow* control, bool focus);
    void OnUnitSelected(wxComboBox* combo);
    void BrowseLinkedFile(wxComboBox* unit, wxTextCtrl* path, bool resource);
    std::vector<TDFields::SDrive> Drives();

    // Handlers.
    void OnSelNrUpDelayTimer(wxTimerEvent& event);
    void OnSelNrUpRepeatTimer(wxTimerEvent& event);
    void OnSelNrDownDelayTimer(wxTimerEvent& event);
    void OnSelNrDownRepeatTimer(wxTimerEvent& event);
    void OnDriveRefreshTimer(wxTimerEvent& event);
    void OnMediaPollTimer(wxTimerEvent& event);
    void OnArtistChangeClick(wxCommandEvent& event);
    void OnArtistTextUpdated(wxCommandEvent& event);
    void OnGenreChangeClick(wxCommandEvent& event);
    void OnGenreTextUpdated(wxCommandEvent& event);
    void OnKeyChangeClick(wxCommandEvent& event);
    void OnMeterChangeClick(wxCommandEvent& event);
    void OnSynchroStartChangeClick(wxCommandEvent& event);
    void OnSynchroStopChangeClick(wxCommandEvent& event);
    void OnMemoryChangeClick(wxCommandEvent& event);
    void OnHarmonyTrackChangeClick(wxCommandEvent& event);
    void OnCopyAllQSPClick(wxCommandEvent& event);
    void OnQSP1ChangeClick(wxCommandEvent& event);
    void OnCopyQSP1Click(wxCommandEvent& event);
    void OnQSP2ChangeClick(wxCommandEvent& event);
    void OnCopyQSP2Click(wxCommandEvent& event);
    void OnQSP3ChangeClick(wxCommandEvent& event);
    void OnCopyQSP3Click(wxCommandEvent& event);
    void OnQSP4ChangeClick(wxCommandEvent& event);
    void OnCopyQSP4Click(wxCommandEvent& event);
    void OnVPPresetChangeClick(wxCommandEvent& event);
    void OnVPBankChangeClick(wxCommandEvent& event);
    void OnVPBankSelected(wxCommandEvent& event);
    void OnVPPositionChangeClick(wxCommandEvent& event);
    void OnUseGlobalVPPresetClick(wxCommandEvent& event);
    void OnStyleBankChangeClick(wxCommandEvent& event);
    void OnStyleBankSelected(wxCommandEvent& event);
    void OnStylePositionChangeClick(wxCommandEvent& event);
    void OnDirectSetUnitChangeClick(wxCommandEvent& event);
    void OnDirectSetUnitSelected(wxCommandEvent& event);
    void OnDirectSetPathChangeClick(wxCommandEvent& event);
    void OnBrowseSourceSETClick(wxCommandEvent& event);
    void OnResourceUnitChangeClick(wxCommandEvent& event);
    void OnResourceUnitSelected(wxCommandEvent& event);
    void OnResourcePathChangeClick(wxCommandEvent& event);
    void OnReadTagsClick(wxCommandEvent& event);
    void OnBrowseResourceFileClick(wxCommandEvent& event);
    void OnTxtUnitChangeClick(wxCommandEvent& event);
    void OnTxtUnitSelected(wxCommandEvent& event);
    void OnTxtPathChangeClick(wxCommandEvent& event);
    void OnBrowseTxtFileClick(wxCommandEvent& event);
    void OnPrevSongClick(wxCommandEvent& event);
    void OnNextSongClick(wxCommandEvent& event);
    void OnSelNrDownMouseDown(wxMouseEvent& event);
    void OnSelNrDownMouseUp(wxMouseEvent& event);
    void OnSelNrUpMouseDown(wxMouseEvent& event);
    void OnSelNrUpMouseUp(wxMouseEvent& event);
    void OnSelNrChar(wxKeyEvent& event);
    void OnSelNrButton(wxCommandEvent& event);
    void OnToolKey(wxCommandEvent& event);

    // Controls and sizers.
    // The rows (all but the bottom row), in a window that scrolls them when
    // the dialog would be taller than the screen.
    wxScrolledWindow* rowsWindow = nullptr;
    wxPanel* rowsPanel = nullptr;  // inside rowsWindow: the rows' parent
    wxBoxSizer* mainSizer = nullptr;
    wxStaticText* nameSpacer = nullptr;
    wxTextCtrl* nameText = nullptr;
    wxButton* selNrDown = nullptr;
    wxTextCtrl* selNrText = nullptr;
    wxButton* selNrUp = nullptr;
    wxCheckBox* artistChange = nullptr;
    wxComboBox* artistCombo = nullptr;
    wxCheckBox* genreChange = nullptr;
    wxComboBox* genreCombo = nullptr;
    wxCheckBox* keyChange = nullptr;
    wxComboBox* tonicCombo = nullptr;
    wxComboBox* modeCombo = nullptr;
    wxCheckBox* meterChange = nullptr;
    wxComboBox* meterCombo = nullptr;
    wxCheckBox* synchroStartChange = nullptr;
    wxComboBox* synchroStartCombo = nullptr;
    wxCheckBox* synchroStopChange = nullptr;
    wxComboBox* synchroStopCombo = nullptr;
    wxCheckBox* memoryChange = nullptr;
    wxComboBox* memoryCombo = nullptr;
    wxStaticText* keyLabel = nullptr;
    wxCheckBox* harmonyChange = nullptr;
    wxStaticText* harmonyLabel = nullptr;
    wxComboBox* harmonyCombo = nullptr;
    wxSizer* qspSizer = nullptr;
    wxStaticText* qspLabel = nullptr;
    wxStaticText* qspCopyAllLabel = nullptr;
    wxStaticLine* qspLine = nullptr;
    wxTextCtrl* qspTexts[4] = {};
    wxCheckBox* qspChecks[4] = {};
    wxToolBar* qspTools[4] = {};
    wxSizer* vpSizer = nullptr;
    wxSizer* vpChangeSizer = nullptr;
    wxStaticLine* vpLine = nullptr;
    wxCheckBox* vpChange = nullptr;
    wxStaticText* vpLabel = nullptr;
    wxCheckBox* vpBankChange = nullptr;
    wxStaticText* vpBankLabel = nullptr;
    wxComboBox* vpBankCombo = nullptr;
    wxCheckBox* vpPositionChange = nullptr;
    wxStaticText* vpPositionLabel = nullptr;
    wxComboBox* vpPositionCombo = nullptr;
    wxCheckBox* vpUseGlobal = nullptr;
    wxStaticText* selNrSpacer = nullptr;
    wxSizer* styleSizer = nullptr;
    wxStaticText* styleSpacer = nullptr;
    wxCheckBox* styleBankChange = nullptr;
    wxComboBox* styleBankCombo = nullptr;
    wxCheckBox* stylePositionChange = nullptr;
    wxComboBox* stylePositionCombo = nullptr;
    wxSizer* setSizer = nullptr;
    wxStaticText* setSpacer = nullptr;
    wxCheckBox* setUnitChange = nullptr;
    wxComboBox* setUnitCombo = nullptr;
    wxCheckBox* setPathChange = nullptr;
    wxTextCtrl* setPathText = nullptr;
    wxToolBar* setTools = nullptr;
    wxSizer* resSizer = nullptr;
    wxStaticText* resSpacer = nullptr;
    wxStaticText* setLabel = nullptr;
    wxStaticText* resLabel = nullptr;
    wxSplitterWindow* resSplitter = nullptr;
    wxSizer* resUnitPaneSizer = nullptr;
    wxCheckBox* resUnitChange = nullptr;
    wxComboBox* resUnitCombo = nullptr;
    wxCheckBox* resPathChange = nullptr;
    wxTextCtrl* resPathText = nullptr;
    wxToolBar* resTools = nullptr;
    wxStaticText* txtSpacer = nullptr;
    wxStaticText* txtLabel = nullptr;
    wxSplitterWindow* txtSplitter = nullptr;
    wxSizer* txtUnitPaneSizer = nullptr;
    wxCheckBox* txtUnitChange = nullptr;
    wxComboBox* txtUnitCombo = nullptr;
    wxCheckBox* txtPathChange = nullptr;
    wxTextCtrl* txtPathText = nullptr;
    wxToolBar* txtTools = nullptr;
    wxToolBar* stepTools = nullptr;

    // Editors, owned, in creation order; typed pointers for direct calls.
    std::vector<ITDFieldEditor*> editors;
    CNameEditor* nameEditor = nullptr;
    CAuthorEditor* artistEditor = nullptr;
    CGenreEditor* genreEditor = nullptr;
    CSongSelNrEditor* selNrEditor = nullptr;
    CTimeSignatureEditor* meterEditor = nullptr;
    CKeySignatureEditor* keyEditor = nullptr;
    CHarmonyTrackEditor* harmonyEditor = nullptr;
    CQSPEditor* qspEditor = nullptr;
    CStyleEditor* styleEditor = nullptr;
    CExternalSETEditor* setEditor = nullptr;
    CVPPresetEditor* vpEditor = nullptr;

    wxTimer driveRefreshTimer;
    wxTimer upDelayTimer;
    wxTimer upRepeatTimer;
    wxTimer downDelayTimer;
    wxTimer downRepeatTimer;
    wxTimer mediaPollTimer;
    std::vector<TDFields::SDrive> polledDrives;
    int driveRefills = 0;
    int unitSash = 0;            // the sash position the unit columns last needed
    bool mouseStepping = false;  // a selection-number button held by the mouse
    bool limitsPending = false;
    int allRowsHeight = 0;              // the client height that shows every row
    wxSize shownFrame = wxDefaultSize;  // the window manager's, when last shown
    // Carries to the focused control on the bus what changed elsewhere: the
    // entry a step loaded, a Keyboard Set copied, the path a Browse put.
    CFocusAnnouncer announcer;

    Lumora::Ordivo::CTDSongsStore* store = nullptr;
    const Lumora::Ordivo::CStylesNames* stylesNames = nullptr;
    const Lumora::Ordivo::CVPPresetsNames* vpPresetsNames = nullptr;
    IFilterNameLists* filterDialog = nullptr;  // borrowed; the main window's
    std::wstring qspWord;
    int commonType = 0;
    bool multiple = false;
    bool newSong = false;
    int tempo = 0;
    int transpose = 0;

    wxDECLARE_DYNAMIC_CLASS(frmTDSong);
    wxDECLARE_EVENT_TABLE();
};

// Installs the factory through which the main window makes its entry dialog.
void RegisterSongDialog();
