/*
 * Builds and runs the dialog that edits one song, several songs at once or a new one. Create lays
 * out the rows and wraps their controls in field editors; SetTarget then removes the rows the
 * target product cannot use. SetSongs or SetNewSong fills the editors, ShowModal keeps the dialog
 * open until its checks pass, and ApplyToSongs lets each editor write to the entries. The editors
 * list owns the editors, while members such as qspEditor point into it and turn null when a row is
 * removed. Size limits depend on the window manager's frame, so a fit that comes too early is
 * repeated from idle time.
 */
#include "dialogs/TDSong.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/regex.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/AppEvents.h"
#include "app/DialogKeys.h"
#include "app/UiSeams.h"
#include "app/DriveUnits.h"
#include "app/LabelledControls.h"
#include "app/ReachableToolBar.h"
#include "app/ScrolledRows.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/ProductsDB.h"
#include "songdb/TDSongsStore.h"

using namespace Lumora::Ordivo;

// The macro lets wxWidgets create the dialog by class name, through the default constructor; that
// constructor therefore runs Init alone, and the window itself comes with a later call of Create.
wxIMPLEMENT_DYNAMIC_CLASS(frmTDSong, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(frmTDSong, wxDialog)
    EVT_TIMER(ID_TIMER_UP_DELAY, frmTDSong::OnSelNrUpDelayTimer)
    EVT_TIMER(ID_TIMER_UP_REPEAT, frmTDSong::OnSelNrUpRepeatTimer)
    EVT_TIMER(ID_TIMER_DOWN_DELAY, frmTDSong::OnSelNrDownDelayTimer)
    EVT_TIMER(ID_TIMER_DOWN_REPEAT, frmTDSong::OnSelNrDownRepeatTimer)
    EVT_TIMER(ID_TIMER_DRIVE_REFRESH, frmTDSong::OnDriveRefreshTimer)
    EVT_CHECKBOX(ID_ARTIST_CHANGE, frmTDSong::OnArtistChangeClick)
    EVT_TEXT(ID_ARTIST_COMBO, frmTDSong::OnArtistTextUpdated)
    EVT_CHECKBOX(ID_GENRE_CHANGE, frmTDSong::OnGenreChangeClick)
    EVT_TEXT(ID_GENRE_COMBO, frmTDSong::OnGenreTextUpdated)
    EVT_CHECKBOX(ID_KEY_CHANGE, frmTDSong::OnKeyChangeClick)
    EVT_CHECKBOX(ID_METER_CHANGE, frmTDSong::OnMeterChangeClick)
    EVT_CHECKBOX(ID_SYNCHRO_START_CHANGE, frmTDSong::OnSynchroStartChangeClick)
    EVT_CHECKBOX(ID_SYNCHRO_STOP_CHANGE, frmTDSong::OnSynchroStopChangeClick)
    EVT_CHECKBOX(ID_MEMORY_CHANGE, frmTDSong::OnMemoryChangeClick)
    EVT_CHECKBOX(ID_HARMONY_CHANGE, frmTDSong::OnHarmonyTrackChangeClick)
    EVT_TOOL(ID_QSP_COPY_ALL, frmTDSong::OnCopyAllQSPClick)
    EVT_CHECKBOX(ID_QSP1_CHANGE, frmTDSong::OnQSP1ChangeClick)
    EVT_TOOL(ID_QSP1_COPY, frmTDSong::OnCopyQSP1Click)
    EVT_CHECKBOX(ID_QSP2_CHANGE, frmTDSong::OnQSP2ChangeClick)
    EVT_TOOL(ID_QSP2_COPY, frmTDSong::OnCopyQSP2Click)
    EVT_CHECKBOX(ID_QSP3_CHANGE, frmTDSong::OnQSP3ChangeClick)
    EVT_TOOL(ID_QSP3_COPY, frmTDSong::OnCopyQSP3Click)
    EVT_CHECKBOX(ID_QSP4_CHANGE, frmTDSong::OnQSP4ChangeClick)
    EVT_TOOL(ID_QSP4_COPY, frmTDSong::OnCopyQSP4Click)
    EVT_CHECKBOX(ID_VP_CHANGE, frmTDSong::OnVPPresetChangeClick)
    EVT_CHECKBOX(ID_VP_BANK_CHANGE, frmTDSong::OnVPBankChangeClick)
    EVT_COMBOBOX(ID_VP_BANK_COMBO, frmTDSong::OnVPBankSelected)
    EVT_CHECKBOX(ID_VP_POSITION_CHANGE, frmTDSong::OnVPPositionChangeClick)
    EVT_CHECKBOX(ID_VP_USE_GLOBAL, frmTDSong::OnUseGlobalVPPresetClick)
    EVT_CHECKBOX(ID_STYLE_BANK_CHANGE, frmTDSong::OnStyleBankChangeClick)
    EVT_COMBOBOX(ID_STYLE_BANK_COMBO, frmTDSong::OnStyleBankSelected)
    EVT_CHECKBOX(ID_STYLE_POSITION_CHANGE, frmTDSong::OnStylePositionChangeClick)
    EVT_CHECKBOX(ID_SET_UNIT_CHANGE, frmTDSong::OnDirectSetUnitChangeClick)
    EVT_COMBOBOX(ID_SET_UNIT_COMBO, frmTDSong::OnDirectSetUnitSelected)
    EVT_CHECKBOX(ID_SET_PATH_CHANGE, frmTDSong::OnDirectSetPathChangeClick)
    EVT_TOOL(ID_SET_BROWSE, frmTDSong::OnBrowseSourceSETClick)
    EVT_CHECKBOX(ID_RES_UNIT_CHANGE, frmTDSong::OnResourceUnitChangeClick)
    EVT_COMBOBOX(ID_RES_UNIT_COMBO, frmTDSong::OnResourceUnitSelected)
    EVT_CHECKBOX(ID_RES_PATH_CHANGE, frmTDSong::OnResourcePathChangeClick)
    EVT_TOOL(ID_READ_TAGS, frmTDSong::OnReadTagsClick)
    EVT_TOOL(ID_RES_BROWSE, frmTDSong::OnBrowseResourceFileClick)
    EVT_CHECKBOX(ID_TXT_UNIT_CHANGE, frmTDSong::OnTxtUnitChangeClick)
    EVT_COMBOBOX(ID_TXT_UNIT_COMBO, frmTDSong::OnTxtUnitSelected)
    EVT_CHECKBOX(ID_TXT_PATH_CHANGE, frmTDSong::OnTxtPathChangeClick)
    EVT_TOOL(ID_TXT_BROWSE, frmTDSong::OnBrowseTxtFileClick)
    EVT_TOOL(ID_PREV_SONG, frmTDSong::OnPrevSongClick)
    EVT_TOOL(ID_NEXT_SONG, frmTDSong::OnNextSongClick)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The three words are shared by the Synchro Start, Synchro Stop and Memory combos. The caller of
// Items passes their number by hand, so a word added here needs the 3 in CreateFieldsGrid raised
// as well.
const wchar_t* const kSwitchItems[] = {L"Unchanged", L"Off", L"On"};

// The keys of the tools, from wherever the focus is (Tab reaches the tools
// too): none that a text or a combo takes for itself.
struct SToolKey {
    // Serves as the tool's id and as the command id of the accelerator, so a key press arrives as
    // a menu event that the tool's own EVT_TOOL entry can handle.
    int tool;
    int flags;
    int key;
    const char* name;  // as the tool tip names it
};
// Three places read this table: TipWithKey for the tips, and Create for both the accelerators and
// the OnToolKey bindings. A new row also needs its tool bar in the list OnToolKey searches, or the
// key is swallowed there without effect.
const SToolKey kToolKeys[] = {
    {ID_PREV_SONG, wxACCEL_ALT, WXK_LEFT, "Alt+Left"},
    {ID_NEXT_SONG, wxACCEL_ALT, WXK_RIGHT, "Alt+Right"},
    {ID_QSP_COPY_ALL, wxACCEL_CTRL, 'K', "Ctrl+K"},
    {ID_QSP1_COPY, wxACCEL_CTRL, '1', "Ctrl+1"},
    {ID_QSP2_COPY, wxACCEL_CTRL, '2', "Ctrl+2"},
    {ID_QSP3_COPY, wxACCEL_CTRL, '3', "Ctrl+3"},
    {ID_QSP4_COPY, wxACCEL_CTRL, '4', "Ctrl+4"},
    {ID_SET_BROWSE, wxACCEL_CTRL, 'D', "Ctrl+D"},
    {ID_READ_TAGS, wxACCEL_NORMAL, WXK_F5, "F5"},
    {ID_RES_BROWSE, wxACCEL_CTRL, 'O', "Ctrl+O"},
    {ID_TXT_BROWSE, wxACCEL_CTRL, 'T', "Ctrl+T"},
};

// A tool's tip followed by its key.
wxString TipWithKey(const wxString& tip, int tool)
{
    // The first row with the tool's id wins, and a tool without a row keeps its plain tip. "Browse
    // Txt File" with ID_TXT_BROWSE becomes "Browse Txt File (Ctrl+T)".
    for (const SToolKey& key : kToolKeys)
        if (key.tool == tool) return tip + wxS(" (") + key.name + wxS(")");
    return tip;
}
// How often the mount table is looked at, in place of the system's media
// notifications.
constexpr int kMediaPollMs = 2000;

// A width of -1 leaves the label at its natural size. Any positive width is the least the label
// gets, which lets the labels of different rows form one column.
wxStaticText* Label(wxWindow* parent, const wxString& text, int width = -1,
                    long style = wxALIGN_RIGHT, wxWindowID id = wxID_STATIC)
{
    wxStaticText* label =
        new wxStaticText(parent, id, text, wxDefaultPosition, wxSize(width, -1), style);
    // A fixed width never cuts the label: longer texts (a "Keyboard Set"
    // word, a longer translation) widen their column.
    if (width > 0) {
        // Four pixels are kept beyond the measured text. At a width of 80, a text of 70 needs 74
        // and the label stays at 80, while a text of 90 needs 94 and raises the minimum to 94.
        const int needed = label->GetTextExtent(text).x + 4;
        if (needed > width) label->SetMinSize(wxSize(needed, -1));
    }
    return label;
}

// A control created at a small fixed size keeps that size where the
// toolkit can draw it so, and grows to the size it needs where not.
template <class Control>
Control* AtLeastBest(Control* control)
{
    // IncTo raises width and height separately: a minimum of 15 by 15 against a best size of 12 by
    // 28 ends as 15 by 28, so neither dimension shrinks.
    wxSize size = control->GetMinSize();
    size.IncTo(control->GetBestSize());
    control->SetMinSize(size);
    return control;
}

// An empty static text instead of a sizer's own spacer, because the field editors are handed these
// placeholders as windows (see CreateEditors), which a sizer spacer is not.
wxStaticText* Spacer(wxWindow* parent, int width, int height)
{
    return new wxStaticText(parent, wxID_STATIC, wxEmptyString, wxDefaultPosition,
                            wxSize(width, height), wxALIGN_LEFT);
}

// wxCB_READONLY limits the user to the given items, so the fields built with it cannot hold a free
// text that their editors would have to parse.
wxComboBox* ReadOnlyCombo(wxWindow* parent, wxWindowID id, const wxArrayString& items,
                          int width = -1)
{
    return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), items,
                          wxCB_READONLY);
}

// The bar comes back empty and not yet realized. Callers add their tools first and then call
// Realize, without which added tools do not appear.
wxToolBar* ToolBar(wxWindow* parent, wxWindowID id, bool border)
{
    wxToolBar* bar = new CReachableToolBar(parent, id, wxDefaultPosition, wxDefaultSize,
                                           wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER |
                                               (border ? 0 : wxNO_BORDER));
    bar->SetToolPacking(0);
    bar->SetToolSeparation(0);
    bar->SetToolBitmapSize(wxSize(15, 15));
    return bar;
}

void AddTool(wxToolBar* bar, int id, const wxString& picture, const wxString& tip)
{
    // The id is used twice, for the tool and for finding its key in kToolKeys, so the tip cannot
    // name another tool's key.
    bar->AddTool(id, wxEmptyString, frmTDSong::GetToolBitmap(picture), wxNullBitmap, wxITEM_NORMAL,
                 TipWithKey(tip, id), wxEmptyString);
}

// The copy-all tool shares its tip with the tool of each set: on the bus it
// is named by its label and its tip together ("Copy all Keyboard Sets from
// another Song (Ctrl+K)"), which says that it copies them all.
void NameCopyAllTool(wxWindow* dialog, const wxStaticText* label)
{
    // Runs once when the group is built and again from SetTarget, after the placeholder in the
    // label has been replaced, since the name is composed from the label as it stands at that
    // moment.
    auto* bar = dynamic_cast<wxToolBar*>(dialog->FindWindow(ID_QSP_ALL_TOOLBAR));
    if (!bar || !label) return;
    const wxString tip = bar->GetToolShortHelp(ID_QSP_COPY_ALL);
    const wxString verb = wxS("Copy");
    // A tip that does not begin with this English verb, such as a translated one, leaves the
    // tool's name as it is, because the join below works only by cutting the verb off.
    if (!tip.StartsWith(verb)) return;
    // Mid drops the four letters of the verb and keeps the space after it, which then separates
    // the label from the rest of the tip.
    SetAccessibleName(ToolWidget(bar, ID_QSP_COPY_ALL),
                      LabelAsRead(label->GetLabel()) + tip.Mid(verb.length()));
}

// The array arrives as a bare pointer, so its length must be passed and must not exceed the real
// number of items; nothing here can detect a wrong count.
wxArrayString Items(const wchar_t* const* items, size_t count)
{
    wxArrayString out;
    for (size_t i = 0; i < count; ++i) out.Add(items[i]);
    return out;
}

// A column of a change check beside its label, above a read-only combo:
// the bank or the position of the voice preset and style rows.
wxBoxSizer* BankColumn(wxWindow* parent, wxCheckBox*& check, wxWindowID checkId,
                       wxStaticText*& label, const wxString& text, wxComboBox*& combo,
                       wxWindowID comboId)
{
    // The three controls go back through the reference parameters while the returned sizer still
    // belongs to nobody: the caller has to add it to a row, which then owns it.
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* head = new wxBoxSizer(wxHORIZONTAL);
    check = new wxCheckBox(parent, checkId, wxEmptyString);
    head->Add(check, 0, wxALIGN_CENTER_VERTICAL);
    label = Label(parent, text, -1, wxALIGN_LEFT);
    head->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    column->Add(head, 0);
    combo = new wxComboBox(parent, comboId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           nullptr, wxCB_READONLY);
    column->Add(combo, 0, wxEXPAND | wxRIGHT, 5);
    return column;
}

// The head of the style and link rows: the row's placeholder in the check
// column, then its label below a spacer of the given height.
void RowHead(wxWindow* parent, wxBoxSizer* row, wxStaticText*& spacer, const wxString& label,
             wxWindowID labelId, int spacerHeight, wxStaticText** labelOut)
{
    // The placeholder is as wide as a small check box, so that the labels of rows without a check
    // of their own start at the same place as the others. It is returned because the row's editor
    // receives it.
    spacer = Spacer(parent, 17, 5);
    row->Add(spacer, 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(5, spacerHeight);
    wxStaticText* text = Label(parent, label, 80, wxALIGN_RIGHT, labelId);
    // Callers that find the label by its id later, as the style row does, pass null here.
    if (labelOut) *labelOut = text;
    column->Add(text, 0, wxALL, 3);
    row->Add(column, 0);
}

// The controls of a link row (direct SET, resource file, txt file).
struct SLinkRow {
    // All the windows belong to their wxWidgets parents, and the struct is only a parcel of
    // pointers that the row functions copy into members.
    wxSplitterWindow* splitter;
    // Kept because the unit pane is laid out by itself in LayoutPanes, apart from the layout of
    // the row around it.
    wxSizer* unitPaneSizer;
    wxCheckBox* unitCheck;
    wxComboBox* unit;
    wxCheckBox* pathCheck;
    wxTextCtrl* path;
    wxToolBar* tools;
};

// One pane of a link row's splitter: a panel whose vertical sizer starts,
// below a spacer where asked, with a change check beside the pane's label.
wxBoxSizer* LinkPane(wxSplitterWindow* splitter, wxWindowID paneId, wxWindowID checkId,
                     const wxString& label, bool topSpacer, wxPanel*& pane, wxCheckBox*& check)
{
    // The 60 pixels match the minimum pane size that LinkRow sets on the splitter.
    pane = new wxPanel(splitter, paneId, wxDefaultPosition, wxSize(60, -1),
                       wxTAB_TRAVERSAL | wxNO_BORDER);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    pane->SetSizer(sizer);
    // The spacer comes first in the sizer, so it pushes the check, the label and the control added
    // later down together. Both panes of a splitter get the same choice, which keeps their heads
    // level.
    if (topSpacer) sizer->Add(5, 10);
    wxBoxSizer* head = new wxBoxSizer(wxHORIZONTAL);
    check = new wxCheckBox(pane, checkId, wxEmptyString);
    head->Add(check, 0, wxALIGN_CENTER_VERTICAL);
    head->Add(Label(pane, label, -1, wxALIGN_LEFT), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    sizer->Add(head, 0);
    return sizer;
}

// Adds to the row a splitter of a unit pane and a path pane.
SLinkRow LinkRow(wxWindow* parent, wxBoxSizer* row, wxWindowID splitterId, wxWindowID unitPaneId,
                 wxWindowID pathPaneId, wxWindowID unitCheckId, wxWindowID unitId,
                 wxWindowID pathCheckId, wxWindowID pathId, wxWindowID barId, bool barBorder,
                 bool topSpacers)
{
    // Value initialisation sets every pointer to null before the steps below fill them in.
    SLinkRow out{};
    out.splitter = new wxSplitterWindow(parent, splitterId, wxDefaultPosition, wxSize(100, -1),
                                        wxSP_LIVE_UPDATE | wxNO_BORDER);
    // A minimum above zero also keeps the user from dragging the sash to the edge, which in a
    // wxSplitterWindow would close one pane and unsplit the row.
    out.splitter->SetMinimumPaneSize(60);
    wxPanel* unitPane = nullptr;
    wxBoxSizer* unitSizer = LinkPane(out.splitter, unitPaneId, unitCheckId, _("Unit"), topSpacers,
                                     unitPane, out.unitCheck);
    out.unitPaneSizer = unitSizer;
    out.unit = new wxComboBox(unitPane, unitId, wxEmptyString, wxDefaultPosition, wxSize(40, -1), 0,
                              nullptr, wxCB_DROPDOWN);
    unitSizer->Add(out.unit, 0, wxEXPAND | wxRIGHT, 3);
    wxPanel* pathPane = nullptr;
    wxBoxSizer* pathSizer = LinkPane(out.splitter, pathPaneId, pathCheckId, _("Path"), topSpacers,
                                     pathPane, out.pathCheck);
    wxBoxSizer* pathLine = new wxBoxSizer(wxHORIZONTAL);
    out.path = new wxTextCtrl(pathPane, pathId, wxEmptyString, wxDefaultPosition, wxSize(40, -1));
    pathLine->Add(out.path, 1, wxALIGN_CENTER_VERTICAL);
    out.tools = ToolBar(pathPane, barId, barBorder);
    pathLine->Add(out.tools, 0, wxALIGN_CENTER_VERTICAL);
    pathSizer->Add(pathLine, 0, wxEXPAND);
    // Both panes were created as children of this splitter, which SplitVertically requires. The
    // sash position of 100 is set again in Create, once the dialog has its size.
    out.splitter->SplitVertically(unitPane, pathPane, 100);
    row->Add(out.splitter, 1, wxEXPAND);
    return out;
}

SourceChooserHandler& ChooserHandler()
{
    // A static inside the function is constructed on the first call, so a handler can be set at
    // any point of the program's start. The reference lets the setter assign straight into it.
    static SourceChooserHandler handler;
    return handler;
}

}  // namespace

// Replaces the way the source of a copy is chosen. An empty handler brings back the built-in
// ChooseSource dialog, since ChooseSourceEntry tests the handler before it calls it.
void SetSourceChooserHandler(SourceChooserHandler handler)
{
    ChooserHandler() = std::move(handler);
}

// First half of the two-step creation: no window exists until Create is called.
frmTDSong::frmTDSong() { Init(); }

frmTDSong::frmTDSong(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

// Gives each timer its owner and id before anything can start it. The ids of the first five lead
// to the event table, while the media poll is bound in Create and unbound in the destructor.
void frmTDSong::Init()
{
    driveRefreshTimer.SetOwner(this, ID_TIMER_DRIVE_REFRESH);
    upDelayTimer.SetOwner(this, ID_TIMER_UP_DELAY);
    upRepeatTimer.SetOwner(this, ID_TIMER_UP_REPEAT);
    downDelayTimer.SetOwner(this, ID_TIMER_DOWN_DELAY);
    downRepeatTimer.SetOwner(this, ID_TIMER_DOWN_REPEAT);
    mediaPollTimer.SetOwner(this, ID_TIMER_MEDIA_POLL);
}

// The order matters: controls come first, then their accessible names and the editors, both of
// which copy control pointers. The drive combos are filled before polling begins, and centring
// comes last, when the size is known.
bool frmTDSong::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
{
    // Command events stop at this dialog instead of travelling on to its parent. That is why
    // StepTo queues its event on the parent explicitly.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // HeadedControls copies the member pointers as they are now, so it has to follow
    // CreateControls; called earlier it would hand over unset pointers.
    NameControlsByTheirLabels(this, HeadedControls());
    UseDialogKeys(this);
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    // The sash is placed again now that the sizer has given the splitters their real widths. The
    // direct SET splitter has no member and is found by its id.
    for (wxSplitterWindow* splitter :
         {static_cast<wxSplitterWindow*>(FindWindow(ID_SET_SPLITTER)), resSplitter, txtSplitter})
        if (splitter) splitter->SetSashPosition(100, true);
    // The tools have keys of their own (their tool tips name them).
    std::vector<wxAcceleratorEntry> entries;
    for (const SToolKey& key : kToolKeys) entries.emplace_back(key.flags, key.key, key.tool);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    // A handler added by Bind is tried before the static event table. OnToolKey therefore sees the
    // key's command first, and its Skip lets the command fall through to the tool's EVT_TOOL
    // entry.
    for (const SToolKey& key : kToolKeys) Bind(wxEVT_MENU, &frmTDSong::OnToolKey, this, key.tool);
    // Editors are built from the finished controls, and they have to exist before SetTarget,
    // SetSongs or SetNewSong is called, since those work through them.
    CreateEditors();
    Bind(wxEVT_TIMER, &frmTDSong::OnMediaPollTimer, this, ID_TIMER_MEDIA_POLL);
    Bind(wxEVT_SHOW, &frmTDSong::OnShown, this);
    Bind(wxEVT_SIZE, &frmTDSong::OnSized, this);
    Bind(wxEVT_IDLE, &frmTDSong::OnIdleFit, this);
    FillDriveCombos();
    // The list of drives is stored before the poll timer starts, so the first tick already has a
    // state to compare with.
    polledDrives = Drives();
    mediaPollTimer.Start(kMediaPollMs, wxTIMER_CONTINUOUS);
    Centre();
    return true;
}

frmTDSong::~frmTDSong()
{
    // All timers stop before the editors are deleted, because the step timers' handlers call into
    // selNrEditor.
    mediaPollTimer.Stop();
    Unbind(wxEVT_TIMER, &frmTDSong::OnMediaPollTimer, this, ID_TIMER_MEDIA_POLL);
    for (wxTimer* timer :
         {&downRepeatTimer, &downDelayTimer, &upRepeatTimer, &upDelayTimer, &driveRefreshTimer})
        timer->Stop();
    // The list owns the editors, and the named members only point to some of them, so deleting
    // through those as well would free an editor twice. The controls still exist here: wxDialog's
    // destructor destroys the child windows after this body.
    for (ITDFieldEditor* editor : editors) delete editor;
    editors.clear();
}

// The calls run from top to bottom of the dialog. Child windows are created in the same order,
// which sets the Tab order and decides which field FocusFirstField finds, so moving a call moves
// more than the picture.
void frmTDSong::CreateControls()
{
    // The rows scroll when the dialog would be taller than the screen; the
    // bottom row with OK and Cancel stays below them.
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    // Two windows come out of this call: rowsWindow scrolls, and rowsPanel inside it is the parent
    // of every control in the rows.
    rowsPanel = CreateScrolledRows(this, rowsWindow);
    outer->Add(rowsWindow, 1, wxEXPAND);
    mainSizer = new wxBoxSizer(wxVERTICAL);
    rowsPanel->SetSizer(mainSizer);
    CreateNameRow();
    CreateFieldsGrid();
    CreateQSPGroup();
    CreateVoicePresetRow();
    CreateStyleRow();
    CreateDirectSETRow();
    CreateResourceFileRow();
    CreateTxtFileRow();
    // Adds to the dialog's own sizer and not to mainSizer, so it needs the outer sizer set above
    // and must come after rowsWindow was added to it.
    CreateBottomRow();
    BindSelectionNumber();
    WheelScrollsRows(rowsWindow);
}

void frmTDSong::CreateNameRow()
{
    // Rows 1-4: spacer, line, name and selection number, line.
    mainSizer->Add(4, 4, 0, wxALIGN_CENTER_HORIZONTAL);
    mainSizer->Add(
        new wxStaticLine(rowsPanel, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
        0, wxEXPAND | wxALL, 5);
    wxBoxSizer* nameRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    nameSpacer = Spacer(rowsPanel, 22, 5);
    nameRow->Add(nameSpacer, 0, wxALIGN_CENTER_VERTICAL);
    nameRow->Add(Label(rowsPanel, _("Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    nameText = new wxTextCtrl(rowsPanel, ID_NAME_TEXT, wxEmptyString);
    // The control itself stops typing after 17 characters, so the name needs no handler like the
    // one that trims artist and genre.
    nameText->SetMaxLength(17);
    nameRow->Add(nameText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wxStaticText* selNrLabel = Label(rowsPanel, _("Selection No.:"), 80);
    nameRow->Add(selNrLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    // The 15 by 15 request is often smaller than a native button can be drawn, and AtLeastBest
    // then enlarges it.
    selNrDown = AtLeastBest(new wxButton(rowsPanel, ID_SELNR_DOWN, wxS("-"), wxDefaultPosition,
                                         wxSize(15, 15), wxBU_EXACTFIT));
    nameRow->Add(selNrDown, 0, wxALIGN_CENTER_VERTICAL);
    // Read only as well: GTK takes a selected number away before it offers
    // a typed character (which the key handler then swallows), and pastes
    // by mouse or menu pass no key handler.
    selNrText = new wxTextCtrl(rowsPanel, ID_SELNR_TEXT, wxS("8888"), wxDefaultPosition,
                               wxSize(40, -1), wxTE_READONLY);
    selNrText->Enable(false);
    nameRow->Add(selNrText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    selNrUp = AtLeastBest(new wxButton(rowsPanel, ID_SELNR_UP, wxS("+"), wxDefaultPosition,
                                       wxSize(15, 15), wxBU_EXACTFIT));
    nameRow->Add(selNrUp, 0, wxALIGN_CENTER_VERTICAL);
    // "-" and "+" say on the bus what they step.
    const wxString selNr = LabelAsRead(selNrLabel->GetLabel());
    // The visible signs are too short to be understood by ear, so the names are built from the
    // field's label and follow its translation; the added direction words are not translated.
    NameControlOnTheBus(selNrDown, selNr + wxS(" down"));
    NameControlOnTheBus(selNrUp, selNr + wxS(" up"));
    mainSizer->Add(new wxStaticLine(rowsPanel, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
}

void frmTDSong::CreateFieldsGrid()
{
    // Row 5: the fields grid, two fields per row as check, label, value.
    wxFlexGridSizer* grid = new wxFlexGridSizer(4, 6, 5, 1);
    grid->AddGrowableCol(2);
    grid->AddGrowableCol(5);
    mainSizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // A flex grid is filled in call order, so every field must add exactly three cells or all
    // later ones shift. With valueSizer given, value is ignored and may be null, as for the key
    // with its two combos; second marks the right-hand field, set off by 20 pixels.
    auto addField = [&](wxCheckBox* check, const wxString& label, wxWindow* value, bool second,
                        wxSizer* valueSizer = nullptr, wxStaticText** labelOut = nullptr) {
        grid->Add(check, 0, wxALIGN_CENTER_VERTICAL | (second ? wxLEFT : 0), second ? 20 : 0);
        wxStaticText* text = Label(rowsPanel, label);
        if (labelOut) *labelOut = text;
        grid->Add(text, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
        if (valueSizer)
            grid->Add(valueSizer, 1, wxEXPAND);
        else
            grid->Add(value, 1, wxEXPAND);
    };
    artistChange = new wxCheckBox(rowsPanel, ID_ARTIST_CHANGE, wxEmptyString);
    artistCombo = new wxComboBox(rowsPanel, ID_ARTIST_COMBO, wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    addField(artistChange, _("Artist:"), artistCombo, false);
    genreChange = new wxCheckBox(rowsPanel, ID_GENRE_CHANGE, wxEmptyString);
    genreCombo = new wxComboBox(rowsPanel, ID_GENRE_COMBO, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    addField(genreChange, _("Genre:"), genreCombo, true);
    keyChange = new wxCheckBox(rowsPanel, ID_KEY_CHANGE, wxEmptyString);
    // The numbers 13 and 3 must agree with the lengths of the two tables in TDFields, because
    // Items reads that many entries without a check.
    tonicCombo = ReadOnlyCombo(rowsPanel, ID_TONIC_COMBO, Items(TDFields::kTonicItems, 13));
    modeCombo = ReadOnlyCombo(rowsPanel, ID_MODE_COMBO, Items(TDFields::kModeItems, 3));
    wxBoxSizer* keySizer = new wxBoxSizer(wxHORIZONTAL);
    keySizer->Add(tonicCombo, 1, wxRIGHT, 2);
    keySizer->Add(modeCombo, 1);
    addField(keyChange, _("Key:"), nullptr, false, keySizer, &keyLabel);
    meterChange = new wxCheckBox(rowsPanel, ID_METER_CHANGE, wxEmptyString);
    wxArrayString meters;
    for (int i = 0; i < TDFields::kMeterItemCount; ++i) meters.Add(TDFields::MeterItemText(i));
    meterCombo = ReadOnlyCombo(rowsPanel, ID_METER_COMBO, meters, 70);
    // Added by hand in the same order as addField does, check, label and value, because this label
    // takes an extra style that the helper does not pass on.
    grid->Add(meterChange, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    grid->Add(Label(rowsPanel, _("Meter:"), -1, wxALIGN_RIGHT | wxST_NO_AUTORESIZE), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
    grid->Add(meterCombo, 1, wxEXPAND);
    const wxArrayString switches = Items(kSwitchItems, 3);
    synchroStartChange = new wxCheckBox(rowsPanel, ID_SYNCHRO_START_CHANGE, wxEmptyString);
    synchroStartCombo = ReadOnlyCombo(rowsPanel, ID_SYNCHRO_START_COMBO, switches);
    addField(synchroStartChange, _("Synchro Start:"), synchroStartCombo, false);
    synchroStopChange = new wxCheckBox(rowsPanel, ID_SYNCHRO_STOP_CHANGE, wxEmptyString);
    synchroStopCombo = ReadOnlyCombo(rowsPanel, ID_SYNCHRO_STOP_COMBO, switches);
    addField(synchroStopChange, _("Synchro Stop:"), synchroStopCombo, true);
    memoryChange = new wxCheckBox(rowsPanel, ID_MEMORY_CHANGE, wxEmptyString);
    memoryCombo = ReadOnlyCombo(rowsPanel, ID_MEMORY_COMBO, switches);
    addField(memoryChange, _("Memory:"), memoryCombo, false);
    harmonyChange = new wxCheckBox(rowsPanel, ID_HARMONY_CHANGE, wxEmptyString);
    wxArrayString harmony;
    for (const std::wstring& item : TDFields::HarmonyItems(2)) harmony.Add(item);
    harmonyCombo = ReadOnlyCombo(rowsPanel, ID_HARMONY_COMBO, harmony);
    // The label is kept because SetTarget destroys it together with the check and the combo.
    // Harmony is the last field of the grid, so its removal shifts no other cell.
    addField(harmonyChange, _("Harmony Track:"), harmonyCombo, true, nullptr, &harmonyLabel);
    mainSizer->Add(new wxStaticLine(rowsPanel, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
}

// A grid of three rows and two columns: the copy-all tool and a filler in the first row, sets 1
// and 2 in the second, sets 3 and 4 in the third. The row's sizer and the line below it are kept
// in members so that SetTarget can take the whole group away.
void frmTDSong::CreateQSPGroup()
{
    // Row 7: the QSP group.
    wxBoxSizer* qspRow = new wxBoxSizer(wxHORIZONTAL);
    qspSizer = qspRow;
    mainSizer->Add(qspRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // The marker in angle brackets stays in the text until SetTarget knows which word the product
    // uses and replaces it.
    qspLabel = Label(rowsPanel, _("<QSP>:"), 80);
    qspRow->Add(qspLabel, 0, wxALIGN_TOP | wxALL, 3);
    wxFlexGridSizer* qspGrid = new wxFlexGridSizer(3, 2, 0, 0);
    qspGrid->AddGrowableCol(0);
    qspGrid->AddGrowableCol(1);
    qspRow->Add(qspGrid, 1, wxEXPAND);
    wxBoxSizer* copyAll = new wxBoxSizer(wxHORIZONTAL);
    qspCopyAllLabel = Label(rowsPanel, _("Copy all <QSP>s:"));
    copyAll->Add(qspCopyAllLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wxToolBar* copyAllBar = ToolBar(rowsPanel, ID_QSP_ALL_TOOLBAR, false);
    AddTool(copyAllBar, ID_QSP_COPY_ALL, wxS("res/folder.xpm"), _("Copy from another Song"));
    copyAllBar->Realize();
    copyAll->Add(copyAllBar, 0, wxALIGN_CENTER_VERTICAL);
    qspGrid->Add(copyAll, 0, wxEXPAND);
    // Needs both the realized tool bar and the label, so it stands after Realize. The name made
    // here still contains the marker; SetTarget repeats the call with the final word.
    NameCopyAllTool(this, qspCopyAllLabel);
    // Fills the second cell of the first row. Without it set 1 would move up beside the copy-all
    // tool and the pairs would break.
    qspGrid->Add(5, 5);
    // The four arrays run in parallel: index n is set n + 1 in each of them, and the same index is
    // used for qspTexts, qspChecks, qspTools and the calls into CQSPEditor.
    const int qspTextIds[4] = {ID_QSP1_TEXT, ID_QSP2_TEXT, ID_QSP3_TEXT, ID_QSP4_TEXT};
    const int qspCheckIds[4] = {ID_QSP1_CHANGE, ID_QSP2_CHANGE, ID_QSP3_CHANGE, ID_QSP4_CHANGE};
    const int qspBarIds[4] = {ID_QSP1_TOOLBAR, ID_QSP2_TOOLBAR, ID_QSP3_TOOLBAR, ID_QSP4_TOOLBAR};
    const int qspToolIds[4] = {ID_QSP1_COPY, ID_QSP2_COPY, ID_QSP3_COPY, ID_QSP4_COPY};
    for (int n = 0; n < 4; ++n) {
        wxBoxSizer* cell = new wxBoxSizer(wxHORIZONTAL);
        qspChecks[n] = new wxCheckBox(rowsPanel, qspCheckIds[n], wxEmptyString);
        cell->Add(qspChecks[n], 0, wxALIGN_CENTER_VERTICAL);
        cell->Add(Label(rowsPanel, wxString::Format("%d:", n + 1)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 3);
        qspTexts[n] = new wxTextCtrl(rowsPanel, qspTextIds[n], wxEmptyString);
        if (n == 0) qspTexts[n]->SetBackgroundColour(wxColour(255, 255, 128));
        cell->Add(qspTexts[n], 1, wxALIGN_CENTER_VERTICAL);
        qspTools[n] = ToolBar(rowsPanel, qspBarIds[n], false);
        AddTool(qspTools[n], qspToolIds[n], wxS("res/folder.xpm"), _("Copy from another Song"));
        qspTools[n]->Realize();
        cell->Add(qspTools[n], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        qspGrid->Add(cell, 1, wxEXPAND);
    }
    qspLine = new wxStaticLine(rowsPanel, ID_QSP_LINE);
    mainSizer->Add(qspLine, 0, wxEXPAND | wxALL, 5);
}

// Everything in the row hangs below vpSizer, nested sizers included, so that SetTarget can remove
// it with one RemoveGroup call. The line below lies directly in mainSizer and has to be destroyed
// separately.
void frmTDSong::CreateVoicePresetRow()
{
    // Row 9: the voice preset.
    wxBoxSizer* vpRow = new wxBoxSizer(wxHORIZONTAL);
    vpSizer = vpRow;
    mainSizer->Add(vpRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    wxBoxSizer* vpChangeColumn = new wxBoxSizer(wxVERTICAL);
    vpChangeSizer = vpChangeColumn;
    vpChangeColumn->Add(15, 17);
    vpChange = AtLeastBest(
        new wxCheckBox(rowsPanel, ID_VP_CHANGE, wxEmptyString, wxDefaultPosition, wxSize(15, 15)));
    vpChangeColumn->Add(vpChange, 0);
    vpRow->Add(vpChangeColumn, 0);
    wxBoxSizer* vpLabelColumn = new wxBoxSizer(wxVERTICAL);
    vpLabelColumn->Add(5, 7);
    vpLabel = Label(rowsPanel, _("Voice Preset:"), 80);
    vpLabelColumn->Add(vpLabel, 0, wxALL, 3);
    vpRow->Add(vpLabelColumn, 0);
    wxBoxSizer* vpBox = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* vpColumns = new wxBoxSizer(wxHORIZONTAL);
    // The stretch factors 1 and 2 split the width between bank and position: 300 pixels become 100
    // and 200. The style row uses the same factors, so the columns of both rows have the same
    // proportions.
    vpColumns->Add(BankColumn(rowsPanel, vpBankChange, ID_VP_BANK_CHANGE, vpBankLabel, _("Bank"),
                              vpBankCombo, ID_VP_BANK_COMBO),
                   1, wxEXPAND);
    vpColumns->Add(BankColumn(rowsPanel, vpPositionChange, ID_VP_POSITION_CHANGE, vpPositionLabel,
                              _("Position"), vpPositionCombo, ID_VP_POSITION_COMBO),
                   2, wxEXPAND);
    vpBox->Add(vpColumns, 0, wxEXPAND);
    vpUseGlobal = new wxCheckBox(rowsPanel, ID_VP_USE_GLOBAL, _("Use global Voice Preset"));
    vpBox->Add(vpUseGlobal, 0, wxTOP, 3);
    vpRow->Add(vpBox, 1, wxEXPAND);
    vpLine = new wxStaticLine(rowsPanel, ID_VP_LINE);
    mainSizer->Add(vpLine, 0, wxEXPAND | wxALL, 5);
}

// Pairs controls with the heading of their row, since many rows use the same small labels, such as
// "Bank" or "Unit", which alone do not say what they belong to. A non-empty third value supplies
// words of its own.
std::vector<SHeadedControl> frmTDSong::HeadedControls()
{
    // No member holds the style row's label, so it is looked up by its id; the row must therefore
    // exist by now.
    const wxWindow* styleLabel = FindWindow(ID_STYLE_LABEL);
    std::vector<SHeadedControl> headed = {
        // The key's second combo has no label of its own: it is named by
        // the words its items show.
        {modeCombo, keyLabel, _("maj or min")},       {vpBankChange, vpLabel, wxString()},
        {vpBankCombo, vpLabel, wxString()},           {vpPositionChange, vpLabel, wxString()},
        {vpPositionCombo, vpLabel, wxString()},       {styleBankChange, styleLabel, wxString()},
        {styleBankCombo, styleLabel, wxString()},     {stylePositionChange, styleLabel, wxString()},
        {stylePositionCombo, styleLabel, wxString()}, {setUnitChange, setLabel, wxString()},
        {setUnitCombo, setLabel, wxString()},         {setPathChange, setLabel, wxString()},
        {setPathText, setLabel, wxString()},          {resUnitChange, resLabel, wxString()},
        {resUnitCombo, resLabel, wxString()},         {resPathChange, resLabel, wxString()},
        {resPathText, resLabel, wxString()},          {txtUnitChange, txtLabel, wxString()},
        {txtUnitCombo, txtLabel, wxString()},         {txtPathChange, txtLabel, wxString()},
        {txtPathText, txtLabel, wxString()},
    };
    // The sets' fields and boxes are labelled "1:" to "4:" under the
    // group's heading: "Keyboard Set 1" on the bus.
    for (int n = 0; n < 4; ++n) {
        headed.push_back({qspChecks[n], qspLabel, wxString()});
        headed.push_back({qspTexts[n], qspLabel, wxString()});
    }
    return headed;
}

void frmTDSong::CreateStyleRow()
{
    // Row 11: the selection number's spacer, alone in its row.
    selNrSpacer = Spacer(rowsPanel, 17, 5);
    mainSizer->Add(selNrSpacer, 0, wxLEFT, 5);

    // Row 12: the style bank and position.
    wxBoxSizer* styleRow = new wxBoxSizer(wxHORIZONTAL);
    styleSizer = styleRow;
    mainSizer->Add(styleRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    RowHead(rowsPanel, styleRow, styleSpacer, _("Resource:"), ID_STYLE_LABEL, 7, nullptr);
    // BankColumn insists on a place to put the label. Both calls write to this one, and the
    // overwritten pointer loses nothing because the labels belong to rowsPanel.
    wxStaticText* unusedLabel = nullptr;
    styleRow->Add(BankColumn(rowsPanel, styleBankChange, ID_STYLE_BANK_CHANGE, unusedLabel,
                             _("Bank"), styleBankCombo, ID_STYLE_BANK_COMBO),
                  1, wxEXPAND);
    styleRow->Add(BankColumn(rowsPanel, stylePositionChange, ID_STYLE_POSITION_CHANGE, unusedLabel,
                             _("Position"), stylePositionCombo, ID_STYLE_POSITION_COMBO),
                  2, wxEXPAND);
}

// Takes the parcel returned by LinkRow apart into members, except for the splitter, which Create
// finds by ID_SET_SPLITTER. The tool is added after LinkRow, so Realize is called here.
void frmTDSong::CreateDirectSETRow()
{
    // Row 13: the direct SET.
    wxBoxSizer* setRow = new wxBoxSizer(wxHORIZONTAL);
    setSizer = setRow;
    mainSizer->Add(setRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    RowHead(rowsPanel, setRow, setSpacer, _("Direct Set:"), wxID_STATIC, 14, &setLabel);
    SLinkRow set = LinkRow(rowsPanel, setRow, ID_SET_SPLITTER, ID_SET_UNIT_PANE, ID_SET_PATH_PANE,
                           ID_SET_UNIT_CHANGE, ID_SET_UNIT_COMBO, ID_SET_PATH_CHANGE,
                           ID_SET_PATH_TEXT, ID_SET_TOOLBAR, true, true);
    setUnitChange = set.unitCheck;
    setUnitCombo = set.unit;
    setPathChange = set.pathCheck;
    setPathText = set.path;
    setTools = set.tools;
    AddTool(setTools, ID_SET_BROWSE, wxS("res/folder.xpm"), _("Browse source SET"));
    setTools->Realize();
}

// The bar holds two tools with separate rules: reading tags is switched by SetSongs and
// SetNewSong, browsing by the path's change check in OnResourcePathChangeClick.
void frmTDSong::CreateResourceFileRow()
{
    // Row 14: the resource file.
    wxBoxSizer* resRow = new wxBoxSizer(wxHORIZONTAL);
    resSizer = resRow;
    mainSizer->Add(resRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    RowHead(rowsPanel, resRow, resSpacer, _("Resource:"), ID_RES_LABEL, 7, &resLabel);
    SLinkRow res = LinkRow(rowsPanel, resRow, ID_RES_SPLITTER, ID_RES_UNIT_PANE, ID_RES_PATH_PANE,
                           ID_RES_UNIT_CHANGE, ID_RES_UNIT_COMBO, ID_RES_PATH_CHANGE,
                           ID_RES_PATH_TEXT, ID_RES_TOOLBAR, false, false);
    // The splitter and its unit pane's sizer are kept for LayoutPanes, which lays the pane out by
    // itself after new entries are loaded.
    resSplitter = res.splitter;
    resUnitPaneSizer = res.unitPaneSizer;
    resUnitChange = res.unitCheck;
    resUnitCombo = res.unit;
    resPathChange = res.pathCheck;
    resPathText = res.path;
    resTools = res.tools;
    AddTool(resTools, ID_READ_TAGS, wxS("res/RepeatHS.png"), _("Read Tags from Resource File"));
    AddTool(resTools, ID_RES_BROWSE, wxS("res/folder.xpm"), _("Browse Resource File"));
    resTools->Realize();
}

// Built like the other link rows, but its row sizer is not kept, and CreateEditors accordingly
// passes null for the splitter and the sizer of this editor.
void frmTDSong::CreateTxtFileRow()
{
    // Row 15: the txt file, and the line below it.
    wxBoxSizer* txtRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(txtRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    RowHead(rowsPanel, txtRow, txtSpacer, _("Txt File:"), ID_TXT_LABEL, 25, &txtLabel);
    SLinkRow txt = LinkRow(rowsPanel, txtRow, ID_TXT_SPLITTER, ID_TXT_UNIT_PANE, ID_TXT_PATH_PANE,
                           ID_TXT_UNIT_CHANGE, ID_TXT_UNIT_COMBO, ID_TXT_PATH_CHANGE,
                           ID_TXT_PATH_TEXT, ID_TXT_TOOLBAR, true, true);
    txtSplitter = txt.splitter;
    txtUnitPaneSizer = txt.unitPaneSizer;
    txtUnitChange = txt.unitCheck;
    txtUnitCombo = txt.unit;
    txtPathChange = txt.pathCheck;
    txtPathText = txt.path;
    txtTools = txt.tools;
    AddTool(txtTools, ID_TXT_BROWSE, wxS("res/folder.xpm"), _("Browse Txt File"));
    txtTools->Realize();
}

void frmTDSong::CreateBottomRow()
{
    // Row 16, the line above the buttons, and row 17: previous and next,
    // OK and Cancel.
    GetSizer()->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    GetSizer()->Add(bottom, 0, wxEXPAND | wxALL, 5);
    stepTools = new CReachableToolBar(this, ID_STEP_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                                      wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
    stepTools->SetToolSeparation(20);
    stepTools->SetMargins(2, 2);
    stepTools->SetToolBitmapSize(wxSize(16, 16));
    // The step tools bring a second picture for the disabled state, because EnablePrevious and
    // EnableNext can grey them out.
    stepTools->AddTool(ID_PREV_SONG, wxEmptyString, GetToolBitmap(wxS("res/GoRtlHS.png")),
                       GetToolBitmap(wxS("res/GoRtlHS_disabled.png")), wxITEM_NORMAL,
                       TipWithKey(_("Previous Song"), ID_PREV_SONG), wxEmptyString);
    stepTools->AddTool(ID_NEXT_SONG, wxEmptyString, GetToolBitmap(wxS("res/GoLtrHS.png")),
                       GetToolBitmap(wxS("res/GoLtrHS_disabled.png")), wxITEM_NORMAL,
                       TipWithKey(_("Next Song"), ID_NEXT_SONG), wxEmptyString);
    stepTools->Realize();
    bottom->Add(stepTools, 0, wxALIGN_CENTER_VERTICAL);
    // The stretch factor of 1 makes this gap take up all the spare width, which pushes OK and
    // Cancel to the right edge.
    bottom->Add(5, 1, 1);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    bottom->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    bottom->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                3);
}

// Mouse and key events do not travel from a control up to its parent, so an event table entry in
// the dialog would not see them; the handlers are bound on the controls themselves.
void frmTDSong::BindSelectionNumber()
{
    // The selection number's buttons step and repeat while held; its text
    // takes no typing.
    selNrDown->Bind(wxEVT_LEFT_DOWN, &frmTDSong::OnSelNrDownMouseDown, this);
    selNrDown->Bind(wxEVT_LEFT_UP, &frmTDSong::OnSelNrDownMouseUp, this);
    selNrText->Bind(wxEVT_CHAR, &frmTDSong::OnSelNrChar, this);
    selNrUp->Bind(wxEVT_LEFT_DOWN, &frmTDSong::OnSelNrUpMouseDown, this);
    selNrUp->Bind(wxEVT_LEFT_UP, &frmTDSong::OnSelNrUpMouseUp, this);
    selNrDown->Bind(wxEVT_BUTTON, &frmTDSong::OnSelNrButton, this);
    selNrUp->Bind(wxEVT_BUTTON, &frmTDSong::OnSelNrButton, this);
}

// Each editor gets the controls of one field and is put into the list, which owns it. The list
// order is the order in which Clear, SetTo, SetNew and Get are called. The control structs are
// filled by position, so the arguments must match their declarations. Editors that other methods
// address directly also get a member; the synchro, memory, resource file and txt file editors are
// reached through the list alone.
void frmTDSong::CreateEditors()
{
    nameEditor = new CNameEditor({nameSpacer, nameText});
    editors.push_back(nameEditor);
    artistEditor = new CAuthorEditor({artistChange, artistCombo});
    editors.push_back(artistEditor);
    genreEditor = new CGenreEditor({genreChange, genreCombo});
    editors.push_back(genreEditor);
    keyEditor = new CKeySignatureEditor({keyChange, tonicCombo, modeCombo});
    editors.push_back(keyEditor);
    meterEditor = new CTimeSignatureEditor({meterChange, meterCombo});
    editors.push_back(meterEditor);
    editors.push_back(new CSynchroStEditor(
        {synchroStartChange, synchroStartCombo, synchroStopChange, synchroStopCombo}));
    editors.push_back(new CMemoryEditor({memoryChange, memoryCombo}));
    harmonyEditor = new CHarmonyTrackEditor({harmonyChange, harmonyCombo});
    editors.push_back(harmonyEditor);
    // The struct is filled in a loop because it holds three arrays of four, index 0 being set 1.
    CQSPEditor::SControls qsp;
    qsp.label = qspLabel;
    for (int n = 0; n < 4; ++n) {
        qsp.texts[n] = qspTexts[n];
        qsp.checks[n] = qspChecks[n];
        qsp.tools[n] = qspTools[n];
    }
    qspEditor = new CQSPEditor(qsp);
    editors.push_back(qspEditor);
    selNrEditor = new CSongSelNrEditor({selNrSpacer, selNrText, selNrDown, selNrUp});
    editors.push_back(selNrEditor);
    styleEditor = new CStyleEditor({styleSizer, styleSpacer, styleBankCombo, stylePositionCombo,
                                    styleBankChange, stylePositionChange});
    editors.push_back(styleEditor);
    // This editor also receives the dialog and the whole row's sizer; UpdateStyleBank calls it
    // whenever the chosen style bank may have changed.
    setEditor = new CExternalSETEditor({this, setSizer, setSpacer, setUnitCombo, setPathText,
                                        setUnitChange, setPathChange, setTools, ID_SET_BROWSE});
    editors.push_back(setEditor);
    vpEditor =
        new CVPPresetEditor({vpChangeSizer, vpChange, vpBankCombo, vpPositionCombo, vpBankChange,
                             vpPositionChange, vpBankLabel, vpPositionLabel, vpUseGlobal});
    editors.push_back(vpEditor);
    editors.push_back(
        new CResFileEditor({resSpacer, resUnitCombo, resPathText, resUnitChange, resPathChange,
                            resLabel, resTools, ID_RES_BROWSE, resSplitter, resSizer}));
    editors.push_back(
        new CTxtFileEditor({txtSpacer, txtUnitCombo, txtPathText, txtUnitChange, txtPathChange,
                            txtLabel, txtTools, ID_TXT_BROWSE, nullptr, nullptr}));
}

// ---------------------------------------------------------------------------
// Target

void frmTDSong::RemoveEditor(ITDFieldEditor* editor)
{
    // The editor leaves the list before it is deleted, so the destructor cannot delete it a second
    // time and the loops over the list cannot reach it. Callers must set their own member to null
    // afterwards, since this gets a copy of the pointer.
    auto found = std::find(editors.begin(), editors.end(), editor);
    if (found != editors.end()) editors.erase(found);
    delete editor;
}

// Destroys the windows of a sizer and, by recursion, of all sizers inside it, then removes the
// sizer from its parent. Every member that pointed to one of these controls or sizers is dangling
// afterwards, so SetTarget sets them to null at once.
void frmTDSong::RemoveGroup(wxSizer* sizer, wxSizer* parent)
{
    if (!sizer) return;
    // The items are collected before anything is destroyed: a destroyed window detaches itself
    // from its sizer, which would change the list of children while it is being walked.
    std::vector<wxWindow*> windows;
    std::vector<wxSizer*> sizers;
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsWindow())
            windows.push_back(item->GetWindow());
        else if (item->IsSizer())
            sizers.push_back(item->GetSizer());
    }
    for (wxWindow* window : windows) window->Destroy();
    // The current sizer is passed as the parent, so each child sizer is taken out of it before the
    // outer one goes.
    for (wxSizer* child : sizers) RemoveGroup(child, sizer);
    // Removing a sizer from its parent also deletes it, together with the plain spacers that
    // neither list above collected.
    if (parent) parent->Remove(sizer);
}

void frmTDSong::ReplaceQSPPlaceholder(wxStaticText* label, const wxString& word)
{
    // Replaces the marker wherever it stands in the text: with "Keyboard Set", "<QSP>:" becomes
    // "Keyboard Set:" and "Copy all <QSP>s:" becomes "Copy all Keyboard Sets:". The label's
    // present minimum width is passed on, so that its column is not given up.
    if (!label) return;
    wxString text = label->GetLabel();
    wxRegEx placeholder(wxS("<QSP>"));
    placeholder.ReplaceAll(&text, word);
    SetRowLabel(label, text, label->GetMinSize().x);
}

// Adapts the dialog to the product that owns the target bank. Rows the product cannot use are
// destroyed and not merely hidden, and nothing here builds them again, so later code has to test
// the editor members for null.
void frmTDSong::SetTarget(CTDSongsStore* value)
{
    store = value;
    // The product is reached step by step from store to bank to version, and any missing link
    // leaves null. The store is remembered even then, but the rows stay as they are.
    CBank* bank = store ? store->GetTargetBank() : nullptr;
    CProductVersion* version = bank ? bank->GetOwner() : nullptr;
    CProduct* product = version ? version->GetOwner() : nullptr;
    if (!version || !product) return;
    // Set before the labels are changed below; the source chooser, the error message and the
    // spoken texts use the same word later.
    qspWord = version->GetQSPNaming() ? L"QSP" : L"Keyboard Set";
    if (selNrEditor) selNrEditor->SetStore(store);
    if (qspEditor) qspEditor->SetTarget(store);
    const bool vocal = product->GetVocalProcessor() != 0;
    const SChunkFormat& chunk = version->GetTDSongChunk();
    const int level = version->GetPerformanceGeneration();
    // The harmony field stays only for a product with a vocal processor whose chunk has a version
    // not above 0 and a release below 1. Version 0 with release 0 keeps it, version 0 with release
    // 1 removes it.
    if (harmonyEditor && (!vocal || chunk.version > 0 || chunk.release >= 1)) {
        RemoveEditor(harmonyEditor);
        harmonyEditor = nullptr;
        // The sizer must be asked for while the combo still exists. It is needed after the three
        // controls are gone, to close the gap they leave.
        wxSizer* grid = harmonyCombo->GetContainingSizer();
        harmonyChange->Destroy();
        harmonyLabel->Destroy();
        harmonyCombo->Destroy();
        harmonyChange = nullptr;
        harmonyLabel = nullptr;
        harmonyCombo = nullptr;
        if (grid) grid->Layout();
    }
    if (qspEditor) {
        // The sets need generation 1 and the voice preset below needs generation 2 plus a vocal
        // processor. Generation 1 thus shows the sets without the preset, and generation 0 shows
        // neither.
        if (level >= 1) {
            ReplaceQSPPlaceholder(qspLabel, qspWord);
            ReplaceQSPPlaceholder(qspCopyAllLabel, qspWord);
            NameCopyAllTool(this, qspCopyAllLabel);
        } else {
            // The editor goes first, so that at no time does an editor exist whose controls have
            // been destroyed. The voice preset below follows the same order.
            RemoveEditor(qspEditor);
            qspEditor = nullptr;
            RemoveGroup(qspSizer, mainSizer);
            qspLine->Destroy();
            qspSizer = nullptr;
            qspLine = nullptr;
            qspLabel = qspCopyAllLabel = nullptr;
            // OnToolKey walks over these tool bars and skips null ones, so a pointer left standing
            // would be used after its window is gone.
            for (int n = 0; n < 4; ++n) {
                qspTexts[n] = nullptr;
                qspChecks[n] = nullptr;
                qspTools[n] = nullptr;
            }
        }
    }
    if (vpEditor && !(vocal && level >= 2)) {
        RemoveEditor(vpEditor);
        vpEditor = nullptr;
        RemoveGroup(vpSizer, mainSizer);
        vpLine->Destroy();
        vpSizer = vpChangeSizer = nullptr;
        vpLine = nullptr;
        vpChange = vpBankChange = vpPositionChange = vpUseGlobal = nullptr;
        vpBankLabel = vpPositionLabel = nullptr;
        vpBankCombo = vpPositionCombo = nullptr;
    }
    FitHeightToRows();
}

void frmTDSong::FitHeightToRows()
{
    // The rows shown depend on the target and on the loaded entry type:
    // the client height is always that of the rows shown, and only the
    // width stays the user's. Rows taller or wider than the screen's work
    // area scroll: the client is then as large as fits, and the user may
    // make it taller up to all the rows.
    SizeUnitColumns();
    AlignLinkRows();
    mainSizer->Layout();
    // A window manager takes its frame away from a hidden window and gives
    // it back after the window is shown again. The limits count the frame
    // as it is when they are set, so the height limit waits for the frame
    // the dialog had when last shown: a limit set without it would squeeze
    // the rows once it is back.
    const wxSize frame = GetSize() - GetClientSize();
    // True when the dialog is visible and its frame is the one last recorded, or when none was
    // recorded yet. Only then is the height limit set, and only then does the fit count as final.
    const bool framed = IsShown() && (shownFrame == wxDefaultSize || frame == shownFrame);
    // A frame of zero is believed only as long as no other has been seen. Later a zero means that
    // the window is hidden, and the recorded frame is used for the calculation.
    const bool frameKnown = frame != wxSize(0, 0) || shownFrame == wxDefaultSize;
    const wxSize fitFrame = frameKnown ? frame : shownFrame;
    allRowsHeight = FitRowsToWorkArea(this, rowsWindow, fitFrame);
    const wxSize minimum = GetSizer()->GetMinSize();
    // The user's width, as far as the work area has room for it.
    const int width =
        std::max(std::min(GetClientSize().GetWidth(), RoomInsideFrame(this, fitFrame).x),
                 minimum.GetWidth());
    // The old limits are lifted first, otherwise a new minimum could meet an older, smaller
    // maximum, and SetClientSize could be held back by limits that no longer apply.
    SetMinClientSize(wxDefaultSize);
    SetMaxClientSize(wxDefaultSize);
    SetMinClientSize(minimum);
    // A width of -1 leaves the width without a limit, so the dialog can be widened freely but not
    // made taller than all its rows.
    if (framed) SetMaxClientSize(wxSize(-1, allRowsHeight));
    SetClientSize(width, minimum.GetHeight());
    Layout();
    // Without a reliable frame the work is left marked as unfinished, and OnIdleFit calls this
    // method again once the frame is there.
    limitsPending = !framed;
    if (!framed) return;
    shownFrame = frame;
    MoveIntoWorkArea(this);
}

void frmTDSong::AlignLinkRows()
{
    // The labels of the link rows share the width of the widest, so that
    // their splitters, whose sashes stand at one position, line up.
    int width = 0;
    // With minimum widths of 80, 94 and 80 all three labels end at 94. The height of -1 leaves
    // their height to the text.
    for (wxStaticText* label : {setLabel, resLabel, txtLabel})
        if (label) width = std::max(width, label->GetMinSize().GetWidth());
    for (wxStaticText* label : {setLabel, resLabel, txtLabel})
        if (label && label->GetMinSize().GetWidth() != width) label->SetMinSize(wxSize(width, -1));
}

// Tells whether the limits in force are still those the rows need. Client limits are worked out
// from the outer limits and the present frame, so a frame that changes after they were set makes
// them differ.
bool frmTDSong::LimitsFitRows() const
{
    const wxSize minimum = GetSizer()->GetMinSize();
    return GetMinClientSize() == minimum && GetMaxClientSize().GetHeight() == allRowsHeight;
}

bool frmTDSong::Layout()
{
    // The rows lie in a window of their own: their layout follows the
    // dialog's, also when only rows inside it were shown or hidden.
    if (rowsPanel && rowsPanel->GetSizer()) rowsPanel->SetMinSize(mainSizer->GetMinSize());
    if (rowsWindow) rowsWindow->FitInside();
    const bool done = wxDialog::Layout();
    if (rowsWindow) rowsWindow->Layout();
    if (rowsPanel) rowsPanel->Layout();
    return done;
}

void frmTDSong::OnShown(wxShowEvent& event)
{
    event.Skip();
    // Showing only raises the flag. The frame may not be there yet, so the fit is left to
    // OnIdleFit.
    if (event.IsShown()) limitsPending = true;
}

void frmTDSong::OnSized(wxSizeEvent& event)
{
    event.Skip();
    if (!IsShown()) return;
    // The window manager's frame came (back) after the limits were set.
    const wxSize frame = GetSize() - GetClientSize();
    // A zero frame is not recorded, as it would overwrite the value that FitHeightToRows and
    // OnIdleFit compare with.
    if (frame != wxSize(0, 0)) shownFrame = frame;
    // The fit is requested and not done here, because FitHeightToRows resizes the dialog itself
    // and would cause further size events inside this one.
    if (!limitsPending && !LimitsFitRows()) limitsPending = true;
}

void frmTDSong::OnIdleFit(wxIdleEvent& event)
{
    event.Skip();
    // The flag is cleared by a fit made with a reliable frame. Until then later idle events try
    // again, and once it is cleared they return here at little cost.
    if (!limitsPending || !IsShownOnScreen()) return;
    // Not before the window manager's frame is back.
    if (shownFrame != wxDefaultSize && GetSize() - GetClientSize() != shownFrame) return;
    FitHeightToRows();
}

// The pointer is stored and also passed to the editor, so the names table must stay alive as long
// as the dialog uses it.
void frmTDSong::SetStylesNames(const CStylesNames* names)
{
    stylesNames = names;
    if (styleEditor) styleEditor->SetNames(names);
}

void frmTDSong::SetVPPresetsNames(const CVPPresetsNames* names)
{
    vpPresetsNames = names;
    // SetTarget may have removed this editor, in which case the names are stored but shown
    // nowhere.
    if (vpEditor) vpEditor->SetNames(names);
}

namespace {

void AddName(wxComboBox* combo, const wchar_t* name)
{
    // Null and empty names are ignored, so callers can pass the text of an empty combo without a
    // test.
    if (!name || !*name) return;
    const wxString text(name);
    // The comparison ignores case, so "ballad" is not added beside "Ballad"; the spelling that
    // came first stays.
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        if (combo->GetString(i).IsSameAs(text, false)) return;
    // Appending keeps the text shown; a sorted combo places the item.
    const wxString shown = combo->GetValue();
    combo->Append(text);
    // ChangeValue sends no text event, so putting the text back does not run the length check of
    // OnArtistTextUpdated or OnGenreTextUpdated.
    combo->ChangeValue(shown);
}

}  // namespace

// The filter gets the name even if the combo already had it, so avoiding duplicates there is left
// to the filter.
void frmTDSong::AddArtist(const wchar_t* name)
{
    AddName(artistCombo, name);
    if (filterDialog) filterDialog->AddArtist(name);
}

void frmTDSong::AddGenre(const wchar_t* name)
{
    AddName(genreCombo, name);
    if (filterDialog) filterDialog->AddGenre(name);
}

// Connects the filter late: the names already in both combos are handed over once, and AddArtist
// and AddGenre pass on new ones from then on. Null disconnects it. The pointer is borrowed, as the
// destructor does not delete it.
void frmTDSong::SetFilterDialog(IFilterNameLists* filter)
{
    filterDialog = filter;
    if (!filterDialog) return;
    // The converted text lives only until the call returns, so the filter has to copy a name it
    // wants to keep.
    for (unsigned i = 0; i < genreCombo->GetCount(); ++i)
        filterDialog->AddGenre(Ucs2FromWx(genreCombo->GetString(i)).c_str());
    for (unsigned i = 0; i < artistCombo->GetCount(); ++i)
        filterDialog->AddArtist(Ucs2FromWx(artistCombo->GetString(i)).c_str());
}

// ---------------------------------------------------------------------------
// Loading and applying

void frmTDSong::ClearEditors()
{
    for (ITDFieldEditor* editor : editors) editor->Clear();
}

void frmTDSong::LayoutPanes()
{
    // A hidden splitter is left out, and a pane's sizer is asked directly because the unit pane
    // has a layout of its own inside the splitter.
    if (resSplitter && resSplitter->IsShown() && resUnitPaneSizer) resUnitPaneSizer->Layout();
    if (txtSplitter && txtSplitter->IsShown() && txtUnitPaneSizer) txtUnitPaneSizer->Layout();
}

void frmTDSong::SetSongs(const Songs* entries)
{
    // Without entries the dialog keeps what it showed before, title and fields included.
    if (!entries || entries->empty()) return;
    // What a step said goes with the entry it named.
    announcer.Withdraw();
    // Drawing is held back until Thaw, so the user does not see the fields being emptied and
    // refilled one after the other. No return may be placed between the two calls, or the dialog
    // would stay frozen.
    Freeze();
    commonType = SingleTDSongStorage::GetCommonSongType(*entries);
    // Decides the title here and is read again by AnnounceEntry. Several entries have no previous
    // or next one and no single resource file, hence the hidden step tools and the disabled tag
    // tool.
    multiple = entries->size() > 1;
    wxString title;
    if (multiple) {
        title = wxS("Multiple ") + wxString(TDFields::TypeText(commonType, true));
        stepTools->Hide();
        resTools->EnableTool(ID_READ_TAGS, false);
    } else {
        title = TDFields::TypeText(commonType, false);
        stepTools->Show();
        resTools->EnableTool(ID_READ_TAGS, true);
    }
    SetTitle(title);
    // All editors are emptied before any is filled, so nothing of the entry shown before can
    // remain in a field.
    ClearEditors();
    for (ITDFieldEditor* editor : editors) editor->SetTo(*entries);
    // Must follow the editors: the positions and the direct SET row depend on the bank the style
    // editor has just selected.
    UpdateStyleBank();
    // Tempo and transpose have no field in the dialog. They are held in members and written back
    // by ApplyToSongs, which applies the same test for a single entry.
    if (entries->size() == 1 && (*entries)[0]) {
        tempo = (*entries)[0]->GetTempo();
        transpose = (*entries)[0]->GetMasterTranspose();
    }
    newSong = false;
    Thaw();
    LayoutPanes();
    Layout();
    FitHeightToRows();
    Refresh(true);
    Update();
    // A step (Next or Previous) loads another entry into the open dialog
    // and leaves the focus where it was, on a button as well: only the
    // title and the fields change, which a screen reader does not read
    // there. The entry is said at the focus once the step is done and the
    // focus settled (a step tool that greys out hands it on).
    if (IsShown() && !multiple) CallAfter(&frmTDSong::AnnounceEntry);
}

void frmTDSong::AnnounceEntry()
{
    // The call was queued earlier, so the dialog may meanwhile have been closed, given several
    // entries or switched to a new song.
    if (!IsShown() || multiple || newSong) return;
    const wxString name = nameText ? nameText->GetValue() : wxString();
    // The spoken text is the name, a comma and the title, which tells the type; an entry without a
    // name is announced by the title alone.
    announcer.Say(this, name.empty() ? GetTitle() : name + wxS(", ") + GetTitle());
}

// Counterpart of SetSongs for an entry that does not exist yet: the editors take defaults for the
// type and bank in place of values from entries. The bank is null without a store.
void frmTDSong::SetNewSong(ESongType type)
{
    announcer.Withdraw();
    Freeze();
    multiple = false;
    commonType = type;
    SetTitle(wxS("New ") + wxString(TDFields::TypeText(type, false)));
    stepTools->Hide();
    // Tags of the chosen resource file may be read for a new entry too.
    resTools->EnableTool(ID_READ_TAGS, true);
    CBank* bank = store ? store->GetTargetBank() : nullptr;
    for (ITDFieldEditor* editor : editors) editor->SetNew(type, bank);
    // As in SetSongs, this has to wait until the style editor has chosen its bank.
    UpdateStyleBank();
    // The values that have no field start from the type's default tempo and no transposition.
    // ApplyToSongs writes them once the new entry is passed to it.
    tempo = SingleTDSongStorage::GetDefaultTempo(type);
    transpose = 0;
    newSong = true;
    Thaw();
    LayoutPanes();
    Layout();
    FitHeightToRows();
}

void frmTDSong::UpdateStyleBank()
{
    // Everything that depends on the style bank is brought up to date in one place, for loading as
    // well as for the user's choice. The height is not fitted here; callers do that afterwards.
    const int bank = SelectedBank(styleBankCombo);
    if (styleEditor) styleEditor->FillPositions(bank);
    if (setEditor) setEditor->UpdateForStyleBank(bank);
    Layout();
}

bool frmTDSong::ApplyToSongs(const Songs* entries)
{
    // Every editor is applied to every entry, and null entries are passed over. The result tells
    // whether at least one entry now reports itself modified; a null list counts as no change.
    if (!entries) return false;
    for (const SongPtr& entry : *entries) {
        if (!entry) continue;
        for (ITDFieldEditor* editor : editors) editor->Get(entry);
    }
    // Comes after all entries have been written, so copies refused for several songs are reported
    // in one message and not one by one.
    ReportRefusedCopies();
    // With several entries the members may still hold the tempo and transpose of a song loaded
    // earlier, and writing them would spread those values over the whole selection.
    if (entries->size() == 1 && (*entries)[0]) {
        (*entries)[0]->SetTempo(tempo);
        // The transpose is the song's own, 0 for a new song, or a tag's value
        // that ReadTags took only within the range: so only a song without a
        // performance refuses it, and that has none to keep.
        (void)(*entries)[0]->SetMasterTranspose(transpose);
    }
    for (const SongPtr& entry : *entries)
        if (entry && entry->IsModified()) return true;
    return false;
}

void frmTDSong::FocusFirstField()
{
    // Children are listed in the order of their creation, which is the order of the rows. Hidden,
    // disabled and non-focusable ones are passed over; if none remains, the focus stays where it
    // is.
    for (wxWindow* child : rowsPanel->GetChildren())
        if (child->IsShown() && child->IsEnabled() && child->AcceptsFocusFromKeyboard()) {
            child->SetFocus();
            return;
        }
}

// Runs the dialog until it is cancelled or its checks pass. It writes to no entry; the caller does
// that through ApplyToSongs.
int frmTDSong::ShowModal()
{
    // Every opening shows the rows from their top, with the first field
    // focused, wherever the last one left them.
    FocusFirstField();
    ScrollRowsHome(rowsWindow);
    int result = wxDialog::ShowModal();
    // After a refused OK the dialog opens again with everything the user entered. The name and
    // number are tested first, and the linked paths only when those have passed, so only one
    // complaint appears at a time.
    while (result == wxID_OK && !(CheckNameAndNumber() && CheckLinkedPaths()))
        result = wxDialog::ShowModal();
    if (result == wxID_OK) {
        // Artist and genre join the drop-down lists only after an accepted OK, so cancelled or
        // refused texts do not end up there.
        AddArtist(Ucs2FromWx(artistCombo->GetValue()).c_str());
        AddGenre(Ucs2FromWx(genreCombo->GetValue()).c_str());
    }
    return result;
}

void frmTDSong::EnablePrevious(bool enable) { stepTools->EnableTool(ID_PREV_SONG, enable); }

void frmTDSong::EnableNext(bool enable) { stepTools->EnableTool(ID_NEXT_SONG, enable); }

// ---------------------------------------------------------------------------
// Placement

void frmTDSong::SaveConfig(wxConfigBase* config)
{
    if (!config) return;
    // What the rows hold changes the dialog's least size after it was last
    // fitted (the names tables fill its drop-downs), and a dialog that was
    // never shown is not fitted again: the placement written is the one it
    // has once fitted to its rows as they are, which is also what reading
    // it back gives, so a restart writes the same placement.
    FitHeightToRows();
    const wxRect rect = GetRect();
    long xy0 = 0;
    long xy1 = 0;
    // Four numbers are packed into two, which LoadConfig unpacks with DecodePlacement. The two
    // functions must change together, or placements saved before are read wrongly.
    TDFields::EncodePlacement({rect.x, rect.y, rect.width, rect.height}, xy0, xy1);
    config->Write(wxS("XY0"), xy0);
    config->Write(wxS("XY1"), xy1);
}

void frmTDSong::LoadConfig(wxConfigBase* config)
{
    long xy0 = 0;
    long xy1 = 0;
    // Both values are needed: if one is missing, the dialog keeps its present place and size.
    if (!config || !config->Read(wxS("XY0"), &xy0) || !config->Read(wxS("XY1"), &xy1)) return;
    TDFields::SPlacement rect = TDFields::DecodePlacement(xy0, xy1);
    std::vector<TDFields::SPlacement> displays;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        // The client area leaves out task bars and similar panels, so the dialog is not restored
        // beneath one of them.
        const wxRect area = wxDisplay(i).GetClientArea();
        displays.push_back({area.x, area.y, area.width, area.height});
    }
    // The displays may have changed since the placement was saved, so it is checked against those
    // connected now before it is used.
    rect = TDFields::KeepOnDisplays(rect, displays);
    SetSize(rect.x, rect.y, rect.width, rect.height, wxSIZE_AUTO);
    // The saved height was that of the rows shown then.
    FitHeightToRows();
}

// ---------------------------------------------------------------------------
// Change checkboxes

void frmTDSong::EnableAsTicked(wxCommandEvent& event, wxWindow* control, bool focus)
{
    // Shared by the change checks: a tick enables the field and, if asked, moves the focus there;
    // removing the tick disables the field and leaves the focus alone. A null control is accepted,
    // as SetTarget removes some of them.
    if (!control) return;
    control->Enable(event.IsChecked());
    if (focus && event.IsChecked()) control->SetFocus();
}

void frmTDSong::OnArtistChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, artistCombo, true);
}

void frmTDSong::OnGenreChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, genreCombo, true);
}

void frmTDSong::OnKeyChangeClick(wxCommandEvent& event)
{
    // The mode combo is enabled without taking the focus, so that the focus goes to the tonic, the
    // first of the two.
    EnableAsTicked(event, modeCombo, false);
    EnableAsTicked(event, tonicCombo, true);
}

void frmTDSong::OnMeterChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, meterCombo, true);
}

void frmTDSong::OnSynchroStartChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, synchroStartCombo, true);
}

void frmTDSong::OnSynchroStopChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, synchroStopCombo, true);
}

void frmTDSong::OnMemoryChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, memoryCombo, true);
}

void frmTDSong::OnHarmonyTrackChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, harmonyCombo, true);
}

void frmTDSong::OnQSP1ChangeClick(wxCommandEvent& event)
{
    // The editor counts the sets from 0, so box 1 passes index 0. The handlers of the other three
    // boxes differ only in this index.
    if (qspEditor) qspEditor->EnableQSP(0, event.IsChecked());
}

void frmTDSong::OnQSP2ChangeClick(wxCommandEvent& event)
{
    if (qspEditor) qspEditor->EnableQSP(1, event.IsChecked());
}

void frmTDSong::OnQSP3ChangeClick(wxCommandEvent& event)
{
    if (qspEditor) qspEditor->EnableQSP(2, event.IsChecked());
}

void frmTDSong::OnQSP4ChangeClick(wxCommandEvent& event)
{
    if (qspEditor) qspEditor->EnableQSP(3, event.IsChecked());
}

void frmTDSong::OnVPPresetChangeClick(wxCommandEvent&)
{
    // This check governs several controls of the row, so the editor works out their states instead
    // of EnableAsTicked switching a single one.
    if (vpEditor) vpEditor->OnChangeToggled();
}

void frmTDSong::OnVPBankChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, vpBankCombo, false);
}

void frmTDSong::OnVPBankSelected(wxCommandEvent&)
{
    // The positions offered belong to one bank, so choosing another bank needs a new list.
    if (vpEditor) vpEditor->FillPositions(SelectedBank(vpBankCombo));
    Layout();
}

void frmTDSong::OnVPPositionChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, vpPositionCombo, false);
}

void frmTDSong::OnUseGlobalVPPresetClick(wxCommandEvent&)
{
    if (vpEditor) vpEditor->UpdateEnabling();
}

void frmTDSong::OnStyleBankChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, styleBankCombo, true);
}

void frmTDSong::OnStyleBankSelected(wxCommandEvent&)
{
    // The chosen bank also drives the direct SET editor, so the rows shown can differ afterwards
    // and the height is fitted again.
    UpdateStyleBank();
    FitHeightToRows();
}

void frmTDSong::OnStylePositionChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, stylePositionCombo, true);
}

void frmTDSong::OnDirectSetUnitChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, setUnitCombo, true);
}

void frmTDSong::OnDirectSetPathChangeClick(wxCommandEvent& event)
{
    // The browse tool fills the path, so it is enabled and disabled along with it. The resource
    // file and txt file handlers keep the same pairing.
    setTools->EnableTool(ID_SET_BROWSE, event.IsChecked());
    EnableAsTicked(event, setPathText, true);
}

void frmTDSong::OnResourceUnitChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, resUnitCombo, true);
}

void frmTDSong::OnResourcePathChangeClick(wxCommandEvent& event)
{
    resTools->EnableTool(ID_RES_BROWSE, event.IsChecked());
    EnableAsTicked(event, resPathText, true);
}

void frmTDSong::OnTxtUnitChangeClick(wxCommandEvent& event)
{
    EnableAsTicked(event, txtUnitCombo, true);
}

void frmTDSong::OnTxtPathChangeClick(wxCommandEvent& event)
{
    txtTools->EnableTool(ID_TXT_BROWSE, event.IsChecked());
    EnableAsTicked(event, txtPathText, true);
}

// ---------------------------------------------------------------------------
// Artist and genre length

void frmTDSong::LimitComboText(wxComboBox* combo, const wxString& text, size_t max)
{
    // The caret is passed in so that it can be placed properly in the shortened text, whether the
    // excess was typed at the end or pasted in the middle.
    const TDFields::SLimitedText limited =
        TDFields::LimitText(Ucs2FromWx(text), combo->GetInsertionPoint(), max);
    if (!limited.changed) return;
    // ChangeValue raises no text event; SetValue would call this handler again from inside itself.
    // It also moves the caret, which is why the caret is set afterwards.
    combo->ChangeValue(limited.text);
    combo->SetInsertionPoint(limited.caret);
}

void frmTDSong::OnArtistTextUpdated(wxCommandEvent& event)
{
    LimitComboText(artistCombo, event.GetString(), SingleTDSongStorage::kMaxTextLength);
}

void frmTDSong::OnGenreTextUpdated(wxCommandEvent& event)
{
    LimitComboText(genreCombo, event.GetString(), SingleTDSongStorage::kMaxTextLength);
}

// ---------------------------------------------------------------------------
// Selection-number buttons

void frmTDSong::OnSelNrDownMouseDown(wxMouseEvent& event)
{
    // Marks the press as a mouse press until after the click, so that OnSelNrButton does not step
    // a second time for it.
    mouseStepping = true;
    if (selNrEditor && selNrDown->IsEnabled()) {
        // A held button gives one step at once, one more when the first delay has passed, and then
        // one with every tick of the repeat timer.
        selNrEditor->StepDown();
        downDelayTimer.StartOnce(GetTimerInterval(ETimerInterval::RepeatFirstDelay));
    }
    // The native button needs the event as well, to show itself pressed and to produce its click.
    event.Skip();
}

void frmTDSong::OnSelNrDownMouseUp(wxMouseEvent& event)
{
    // The click that the release makes comes before this.
    CallAfter([this] { mouseStepping = false; });
    // The release can come during the first delay or during the repetition, so both timers are
    // stopped.
    downDelayTimer.Stop();
    downRepeatTimer.Stop();
    event.Skip();
}

void frmTDSong::OnSelNrUpMouseDown(wxMouseEvent& event)
{
    mouseStepping = true;
    if (selNrEditor && selNrUp->IsEnabled()) {
        // Same sequence as for the minus button, with timers of its own, so that stopping one
        // direction does not touch the other.
        selNrEditor->StepUp();
        upDelayTimer.StartOnce(GetTimerInterval(ETimerInterval::RepeatFirstDelay));
    }
    event.Skip();
}

void frmTDSong::OnSelNrUpMouseUp(wxMouseEvent& event)
{
    // The click that the release makes comes before this.
    CallAfter([this] { mouseStepping = false; });
    upDelayTimer.Stop();
    upRepeatTimer.Stop();
    event.Skip();
}

void frmTDSong::OnSelNrDownDelayTimer(wxTimerEvent&)
{
    downDelayTimer.Stop();
    if (selNrEditor) selNrEditor->StepDown();
    // The one-shot delay hands over to the continuous timer here, which runs until the button is
    // released or the dialog is destroyed.
    downRepeatTimer.Start(GetTimerInterval(ETimerInterval::RepeatNext), wxTIMER_CONTINUOUS);
}

void frmTDSong::OnSelNrDownRepeatTimer(wxTimerEvent&)
{
    if (selNrEditor) selNrEditor->StepDown();
}

void frmTDSong::OnSelNrUpDelayTimer(wxTimerEvent&)
{
    upDelayTimer.Stop();
    if (selNrEditor) selNrEditor->StepUp();
    upRepeatTimer.Start(GetTimerInterval(ETimerInterval::RepeatNext), wxTIMER_CONTINUOUS);
}

void frmTDSong::OnSelNrUpRepeatTimer(wxTimerEvent&)
{
    if (selNrEditor) selNrEditor->StepUp();
}

void frmTDSong::OnSelNrButton(wxCommandEvent& event)
{
    // A press of the mouse has stepped already; the keyboard's press
    // (Space on the focused button) steps here, once per press.
    if (mouseStepping || !selNrEditor) return;
    // Both buttons share this handler, and the id of the event's source tells which way to step.
    if (event.GetId() == ID_SELNR_UP)
        selNrEditor->StepUp();
    else
        selNrEditor->StepDown();
}

void frmTDSong::OnToolKey(wxCommandEvent& event)
{
    // The tools' own commands have the same type as the keys'; a key's
    // comes from the dialog's table. It does what a click does where the
    // tool can be clicked: shown and enabled.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    wxToolBar* bar = nullptr;
    // Looks for the bar that holds the tool. Members of removed rows are null, and the copy-all
    // bar is looked up by its id because no member holds it.
    for (wxToolBar* tools :
         {stepTools, setTools, resTools, txtTools, qspTools[0], qspTools[1], qspTools[2],
          qspTools[3], dynamic_cast<wxToolBar*>(FindWindow(ID_QSP_ALL_TOOLBAR))})
        if (tools && tools->FindById(event.GetId())) bar = tools;
    // Skip passes the command on to the tool's own handler in the event table. Without it the key
    // ends here, which is what happens for a hidden or disabled tool.
    if (bar && bar->IsShownOnScreen() && bar->IsEnabled() && bar->GetToolEnabled(event.GetId()))
        event.Skip();
}

void frmTDSong::OnSelNrChar(wxKeyEvent& event)
{
    // The number changes only by the buttons: no character, deletion or
    // paste reaches the text. Every other key goes on: Tab, Return, Escape,
    // the keys that only move (arrows, Home, End) and the dialog's
    // mnemonics (Alt with a letter), as from any other field.
    const int key = event.GetKeyCode();
    // A letter has a Unicode key and is held back, while Left has none and passes. Alt with a
    // letter passes as a mnemonic, but Ctrl and Alt together count as typing, since AltGr
    // characters arrive that way on some keyboards.
    const bool edits = key == WXK_BACK || key == WXK_DELETE || key == WXK_NUMPAD_DELETE ||
                       key == WXK_INSERT || key == WXK_NUMPAD_INSERT ||
                       (event.GetUnicodeKey() != WXK_NONE && key != WXK_TAB && key != WXK_RETURN &&
                        key != WXK_ESCAPE && !(event.AltDown() && !event.ControlDown()));
    if (!edits) event.Skip();
}

// ---------------------------------------------------------------------------
// QSP copies and stepping

bool frmTDSong::ChooseSourceEntry(SongPtr& entry, int* qsp, int replaced)
{
    // Lets the user pick the entry, and with qsp also the set, to copy from. Both parameters go in
    // as the present choice and come out as the new one; on a false result neither has been
    // changed.
    if (!store || store->GetCount() == 0) return false;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // The wait cursor covers the gathering of the names and must be taken off on every way out
    // before the chooser opens.
    if (top) top->SetCursor(wxCursor(wxCURSOR_WAIT));
    const std::vector<TDFields::SSourceRow> rows = TDFields::SourceRows(store->GetEntries());
    if (rows.empty()) {
        if (top) top->SetCursor(wxNullCursor);
        return false;
    }
    SSourceChooserRequest request;
    request.parent = this;
    request.title = wxS("Choose source ") + wxString(qspWord);
    for (int n = 1; n <= 4; ++n)
        request.columns.push_back(wxString(qspWord) + wxString::Format(" %d", n));
    for (const TDFields::SSourceRow& row : rows) {
        std::vector<wxString> cells{row.name};
        // An entry without a name for a set still gets an empty cell, otherwise the following
        // names would move one column to the left.
        for (int n = 0; n < 4; ++n) {
            std::wstring name;
            if (!row.entry->GetQSPName(n, name)) name.clear();
            cells.push_back(name);
        }
        request.rows.push_back(cells);
    }
    // The chooser opens on the entry copied from last; without an earlier copy the pointer passed
    // here is null.
    request.row = TDFields::SourceRowOf(rows, entry.get());
    // A column of -1 asks for a whole entry. When a single set is wanted, an index of -1, meaning
    // no earlier source, is raised to 0 so that the first set is preselected.
    request.column = qsp ? std::max(*qsp, 0) : -1;
    const wxString word(qspWord);
    // With replaced at 1 this reads "Replaces Keyboard Set 2", and a negative value stands for all
    // four. The name of the song being edited is added if it has one.
    request.purpose = replaced >= 0 ? wxString::Format(wxS("Replaces %s %d"), word, replaced + 1)
                                    : wxS("Replaces all four ") + word + wxS("s");
    if (nameText && !nameText->GetValue().empty())
        request.purpose += wxS(" of ") + nameText->GetValue();
    int row = request.row;
    int column = request.column;
    const SourceChooserHandler& handler = ChooserHandler();
    if (top) top->SetCursor(wxNullCursor);
    // Row and column are copies of the request's values, which the chooser overwrites with the
    // user's choice. A handler that has been set takes the place of the built-in dialog.
    const int answer = handler ? handler(request, row, column) : ChooseSource(request, row, column);
    // The row is used as an index below, so an answer outside the list is treated like a cancelled
    // choice.
    if (answer != wxID_OK || row < 0 || static_cast<size_t>(row) >= rows.size()) return false;
    // The chosen row's own entry, if the store still holds it.
    if (store->IndexOf(rows[static_cast<size_t>(row)].entry.get()) == -1) return false;
    entry = rows[static_cast<size_t>(row)].entry;
    // The column is brought into 0 to 3, so the caller receives a valid set index even if the
    // chooser returned -1.
    if (qsp) *qsp = std::clamp(column, 0, 3);
    return true;
}

void frmTDSong::ReportRefusedCopies()
{
    if (!qspEditor) return;
    // The refusals have been gathered by the editor while ApplyToSongs went through the entries;
    // an empty list means that no message is shown.
    const std::vector<CQSPEditor::SRefusedCopy> refused = qspEditor->TakeRefusedCopies();
    if (refused.empty()) return;
    wxString message = wxString::Format(_("These %ss could not be copied and were left as they "
                                          "were (their data is of another kind):"),
                                        wxString(qspWord));
    // Indices count from 0 and the user's numbers from 1: index 1 copied from source index 2 is
    // shown as set 2 from #3.
    for (const CQSPEditor::SRefusedCopy& copy : refused)
        message += wxString::Format("\n\"%s\" %s %d from \"%s\" #%d", wxString(copy.entry),
                                    wxString(qspWord), copy.index + 1, wxString(copy.source),
                                    copy.sourceIndex + 1);
    ShowMessageBox(message, wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, nullptr);
}

void frmTDSong::OnCopyAllQSPClick(wxCommandEvent&)
{
    if (!qspEditor) return;
    SongPtr entry;
    int index = -1;
    // No source yet leaves entry empty and index -1.
    (void)qspEditor->GetCopySource(0, entry, index);
    // Copying enables each field in turn, which takes the focus; the user
    // stays where the command was given (the tool, or the field of Ctrl+K).
    wxWindow* focused = FindFocus();
    // Called without a set index, so the chooser offers whole entries; the index read above is not
    // used further.
    if (!ChooseSourceEntry(entry)) return;
    qspEditor->CopyAllFrom(entry);
    // The focused control may have become disabled or hidden in the meantime, and then the focus
    // stays where the copying left it.
    if (focused && focused->IsEnabled() && focused->IsShownOnScreen()) focused->SetFocus();
    AnnounceCopies(0, 3);
}

void frmTDSong::CopyQSPFromEntry(int n)
{
    if (!qspEditor) return;
    SongPtr entry;
    int index = -1;
    // No source yet leaves entry empty and index -1.
    (void)qspEditor->GetCopySource(n, entry, index);
    // The index goes in as the set copied from last and comes out as the one now chosen, while n
    // remains the set that is replaced.
    if (!ChooseSourceEntry(entry, &index, n)) return;
    qspEditor->SetCopySource(n, entry, index);
    AnnounceCopies(n, n);
}

void frmTDSong::AnnounceCopies(int first, int last)
{
    // The fields changed away from the focus, which stays where the copy
    // was asked for: "Keyboard Set 2 Piano, Copied from Harbour Lights #3".
    static const int kTexts[] = {ID_QSP1_TEXT, ID_QSP2_TEXT, ID_QSP3_TEXT, ID_QSP4_TEXT};
    wxString said;
    // The range includes both ends and is kept within 0 to 3. Copy all passes 0 and 3, a single
    // copy passes the same number twice, and several sets are joined with semicolons into one
    // announcement.
    for (int n = std::max(first, 0); n <= std::min(last, 3); ++n) {
        // The fields are looked up by id, and one that no longer exists is simply left out of the
        // text.
        const auto* text = dynamic_cast<const wxTextCtrl*>(FindWindow(kTexts[n]));
        if (!text) continue;
        if (!said.empty()) said += wxS("; ");
        said += wxString::Format(wxS("%s %d "), wxString(qspWord), n + 1) + text->GetValue() +
                wxS(", ") + text->GetToolTipText();
    }
    if (!said.empty()) announcer.Say(this, said);
}

void frmTDSong::OnCopyQSP1Click(wxCommandEvent&) { CopyQSPFromEntry(0); }

void frmTDSong::OnCopyQSP2Click(wxCommandEvent&) { CopyQSPFromEntry(1); }

void frmTDSong::OnCopyQSP3Click(wxCommandEvent&) { CopyQSPFromEntry(2); }

void frmTDSong::OnCopyQSP4Click(wxCommandEvent&) { CopyQSPFromEntry(3); }

bool frmTDSong::CheckNameAndNumber()
{
    wxString message;
    // The name is tested before the number, and the first failure alone is reported. A missing
    // editor counts as passed.
    if (nameEditor && !nameEditor->IsNameFree(store))
        message = _("A Song with the same name already exists. Please enter a different name.");
    else if (selNrEditor && !selNrEditor->IsNumberFree())
        message = _(
            "A Song with the same Selection Number already exists. Please enter a different value.");
    else
        return true;
    ShowMessageBox(message, wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, nullptr);
    return false;
}

void frmTDSong::StepTo(const wxEventType& type)
{
    // A step applies the edit: the name and number are tested first, and a
    // refused one keeps the dialog on this entry.
    if (!CheckNameAndNumber() || !CheckLinkedPaths()) return;
    // A step accepts the edit just as OK does, so the same names are added to the lists as in
    // ShowModal.
    AddArtist(Ucs2FromWx(artistCombo->GetValue()).c_str());
    AddGenre(Ucs2FromWx(genreCombo->GetValue()).c_str());
    // The event is queued and not handled at once, so the tool's click handler is finished before
    // the parent reacts to the step. QueueEvent takes over ownership of the event.
    if (GetParent()) GetParent()->GetEventHandler()->QueueEvent(new wxCommandEvent(type, 0));
}

void frmTDSong::OnPrevSongClick(wxCommandEvent&) { StepTo(EVT_PREV_SONG); }

void frmTDSong::OnNextSongClick(wxCommandEvent&) { StepTo(EVT_NEXT_SONG); }

// Registers the function that creates this dialog, so other code can open it through the
// ISongDialog interface without knowing the class. It has to run before the first song dialog is
// requested.
void RegisterSongDialog()
{
    SetSongDialogFactory([](wxWindow* parent) -> ISongDialog* {
        return new frmTDSong(parent, ID_FRMTDSONG, _("Song"), wxDefaultPosition, wxDefaultSize,
                             wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                 wxTAB_TRAVERSAL | wxBORDER_RAISED);
    });
}
