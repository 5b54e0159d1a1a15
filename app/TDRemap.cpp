/*
 * Collects the tables and options for remapping styles and pads, then follows the run itself in a
 * log and a gauge. The option handlers re-read the controls through Choices, let
 * ComputeRemapEnables turn the result into flags and apply those to the windows, so the enabling
 * rules sit in one function that touches no window. OK passes through OnStartClick, which can hold
 * the dialog open. During a run, begin and end calls share the nesting count: the first begin
 * locks the dialog, and the end that brings the count to zero unlocks it, shows "Close" and moves
 * the focus to the log. Reset must come before the next run to bring back "Start" and Cancel.
 */
#include "app/TDRemap.h"

#include "app/BrowseForSET.h"
#include "app/DialogKeys.h"
#include "app/LabelledControls.h"
#include "app/OrdivoApp.h"
#include "app/ReachableToolBar.h"
#include "app/ScrolledRows.h"
#include "app/UiSeams.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/icon.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/res/folder.xpm"

namespace {

// A key that GetBitmapResource compares with, not a file opened at run time: the picture is
// compiled in from the included XPM.
const wchar_t* const kFolderPictureName = L"res/folder.xpm";
constexpr int kIndent = 20;
// Only the range the gauge is created with; SetRange replaces it.
constexpr int kGaugeRange = 100;
const wxString kTableWildcard =
    wxS("Text files (*.txt)|*.TXT|Comma-separated values (*.csv)|*.CSV|All files|*.*");
const wxString kChooseTable = wxS("Choose a file containing the remapping table");

// A row that starts with the given indentation, holding the window if given.
wxBoxSizer* AddIndentedRow(wxSizer* parent, int indent, wxWindow* window = nullptr)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    parent->Add(row, 0, wxEXPAND, 0);
    // The indentation is an empty spacer, so a row may be created without a window and filled by
    // the caller, as the path rows are.
    row->Add(indent, 5, 0, 0, 0);
    if (window) row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return row;
}

// The parent must be the window whose sizer is passed: the panel for the scrolled rows, the dialog
// itself for the outer sizer.
void AddLine(wxWindow* parent, wxSizer* sizer)
{
    sizer->Add(
        new wxStaticLine(parent, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
        wxEXPAND | wxALL, 5);
}

// A path field with its browse tool beside it.
wxTextCtrl* AddPathRow(wxWindow* parent, wxBoxSizer* row, int fieldId, int barId, int toolId,
                       const wxString& toolTip, wxToolBar*& bar)
{
    auto* field = new wxTextCtrl(parent, fieldId, wxEmptyString);
    // The small minimum width keeps a long path from widening the dialog; the proportion of 1
    // below gives the field the rest of the row.
    field->SetMinSize(wxSize(40, -1));
    row->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Its tool is reached by Tab and named by its tip, as every tool.
    bar = new CReachableToolBar(parent, barId, wxDefaultPosition, wxDefaultSize,
                                wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
    // The bitmap size has to be set before the tool is added, and Realize called after it, or the
    // tool does not appear properly.
    bar->SetToolBitmapSize(wxSize(15, 15));
    bar->AddTool(toolId, wxEmptyString, frmTDRemap::GetBitmapResource(kFolderPictureName), toolTip);
    bar->Realize();
    row->Add(bar, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return field;
}

// Returns the text as typed, blanks included; a field not yet created gives an empty path.
wxString PathOf(const wxTextCtrl* field) { return field ? field->GetValue() : wxString(); }
// IsEnabled is also false when a parent window is disabled, so the Is...Checked accessors all
// answer false while OnBegin keeps the dialog disabled. Read the options before the run begins.
bool EnabledAndChecked(const wxCheckBox* box) { return box && box->IsEnabled() && box->GetValue(); }

void EnableAll(bool enable, std::initializer_list<wxWindow*> windows)
{
    for (wxWindow* window : windows)
        if (window) window->Enable(enable);
}

}  // namespace

// With style and saveDeleted set and dontDelete false, the style section, delete options, deleted
// folder and start are all enabled. Setting dontDelete then turns off deleteOptions and, through
// it, deletedFolder, although saveDeleted is still set.
SRemapEnables ComputeRemapEnables(const SRemapChoices& choices)
{
    SRemapEnables out;
    out.styleSection = choices.style;
    out.deleteOptions = choices.style && !choices.dontDelete;
    out.deletedFolder = out.deleteOptions && choices.saveDeleted;
    // A checked Pad box counts only while the box is allowed: pad without padAllowed and without
    // style leaves start off as well.
    const bool pad = choices.padAllowed && choices.pad;
    out.padSection = pad;
    out.start = choices.style || pad;
    return out;
}

// Judges the text alone; whether the folder exists is not asked. "/songs/My.set" passes, since its
// last folder becomes "MY.SET"; "/songs" and the relative "My.set" do not.
bool IsUsableSETDestination(const wxString& path)
{
    if (path.empty()) return false;
    // DirName takes the whole path as folders, so the last part counts as a folder with or without
    // a separator at its end.
    const wxFileName folder = wxFileName::DirName(path);
    // A bare root has no folders, and Last() below needs at least one.
    if (!folder.IsAbsolute() || folder.GetDirCount() == 0) return false;
    return folder.GetDirs().Last().Upper().EndsWith(wxS(".SET"));
}

// Lets wxWidgets create the dialog by class name through the default constructor. Until Create is
// called, its control pointers are null.
wxIMPLEMENT_DYNAMIC_CLASS(frmTDRemap, wxDialog);

// The two boxes for non-remapped and non-included Styles have no entry because no other control
// depends on them. Cancel is left to wxDialog.
wxBEGIN_EVENT_TABLE(frmTDRemap, wxDialog)
    EVT_CHECKBOX(ID_REMAP_STYLE, frmTDRemap::OnStyleCheck)
    EVT_TOOL(ID_REMAP_BROWSE_STYLES, frmTDRemap::OnBrowseStylesTableClick)
    EVT_RADIOBUTTON(ID_REMAP_DONT_DELETE, frmTDRemap::OnDontDeleteSelected)
    EVT_RADIOBUTTON(ID_REMAP_DELETE, frmTDRemap::OnDeleteSelected)
    EVT_CHECKBOX(ID_REMAP_SAVE_DELETED, frmTDRemap::OnSaveDeletedCheck)
    EVT_TOOL(ID_REMAP_BROWSE_DELETED, frmTDRemap::OnBrowseDeletedSETClick)
    EVT_CHECKBOX(ID_REMAP_PAD, frmTDRemap::OnPadCheck)
    EVT_TOOL(ID_REMAP_BROWSE_PADS, frmTDRemap::OnBrowsePadsTableClick)
    EVT_BUTTON(wxID_OK, frmTDRemap::OnStartClick)
wxEND_EVENT_TABLE()

bool frmTDRemap::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& position, const wxSize& size, long style)
{
    // Command events from the controls stop at this dialog instead of travelling on to its parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog"));
    CreateControls();
    // Both tables' fields stand below one text: each is named by its own
    // group ("Style remap table", "Pad remap table").
    NameControlsByTheirLabels(this, {{stylesPath, styleCheck, wxS("remap table")},
                                     {padsPath, padCheck, wxS("remap table")}});
    UseDialogKeys(this);
    // Fits the dialog to its contents and makes that its minimum size. Centre follows the sizing
    // steps because it works from the size the dialog has by then.
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    KeepRowsInWorkArea(this, rows);
    WheelScrollsRows(rows);
    Centre(wxBOTH);
    logText->Clear();
    gauge->SetValue(0);
    // UpdateControls leaves the pad section alone, so both updates are needed for a consistent
    // first state.
    UpdateControls();
    UpdatePadControls();
    // SetValue sends no event, and none is needed: Choices looks at deleteRadio, which is still
    // unselected, so the updates above already counted "Don't delete".
    dontDeleteRadio->SetValue(true);
    return true;
}

void frmTDRemap::CreateControls()
{
    // The buttons stay below the scrolled rows.
    auto* outerSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outerSizer);
    // rows is null until this call sets it, so it must come before rows is added to the sizer.
    wxPanel* panel = CreateScrolledRows(this, rows);
    outerSizer->Add(rows, 1, wxEXPAND, 0);
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(dialogSizer);
    AddLine(panel, dialogSizer);

    // Tab walks the controls in the order they are created, so moving a creation also changes the
    // keyboard order.
    styleCheck = new wxCheckBox(panel, ID_REMAP_STYLE, wxS("Style"));
    dialogSizer->Add(styleCheck, 0, wxALIGN_LEFT | wxALL, 5);
    stylesText = new wxStaticText(panel, wxID_STATIC, kChooseTable);
    AddIndentedRow(dialogSizer, kIndent, stylesText);
    stylesPath = AddPathRow(panel, AddIndentedRow(dialogSizer, kIndent), ID_REMAP_STYLES_PATH,
                            ID_REMAP_STYLES_TOOLBAR, ID_REMAP_BROWSE_STYLES,
                            wxS("Browse Styles remap table"), stylesTools);
    // wxRB_GROUP starts the group that deleteRadio joins. Another radio button created between the
    // two would join it as well.
    dontDeleteRadio = new wxRadioButton(panel, ID_REMAP_DONT_DELETE, wxS("Don't delete any Song"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    AddIndentedRow(dialogSizer, kIndent, dontDeleteRadio);
    deleteRadio = new wxRadioButton(panel, ID_REMAP_DELETE, wxS("Delete:"));
    AddIndentedRow(dialogSizer, kIndent, deleteRadio);
    deleteNonRemapped = new wxCheckBox(panel, ID_REMAP_DELETE_NON_REMAPPED,
                                       wxS("Song(s) based on non-remapped Styles"));
    AddIndentedRow(dialogSizer, 2 * kIndent, deleteNonRemapped);
    deleteNonIncluded = new wxCheckBox(panel, ID_REMAP_DELETE_NON_INCLUDED,
                                       wxS("Song(s) based on non-included Styles"));
    AddIndentedRow(dialogSizer, 2 * kIndent, deleteNonIncluded);
    saveDeletedCheck =
        new wxCheckBox(panel, ID_REMAP_SAVE_DELETED, wxS("Save deleted Song(s) into a SET folder"));
    AddIndentedRow(dialogSizer, kIndent, saveDeletedCheck);
    wxBoxSizer* row = AddIndentedRow(dialogSizer, kIndent);
    row->Add(15, 5, 0, 0, 0);
    deletedPath =
        AddPathRow(panel, row, ID_REMAP_DELETED_PATH, ID_REMAP_DELETED_TOOLBAR,
                   ID_REMAP_BROWSE_DELETED, wxS("Browse deleted Songs SET"), deletedTools);
    AddLine(panel, dialogSizer);

    padCheck = new wxCheckBox(panel, ID_REMAP_PAD, wxS("Pad"));
    dialogSizer->Add(padCheck, 0, wxALIGN_LEFT | wxALL, 5);
    padsText = new wxStaticText(panel, wxID_STATIC, kChooseTable);
    AddIndentedRow(dialogSizer, kIndent, padsText);
    padsPath = AddPathRow(panel, AddIndentedRow(dialogSizer, kIndent), ID_REMAP_PADS_PATH,
                          ID_REMAP_PADS_TOOLBAR, ID_REMAP_BROWSE_PADS,
                          wxS("Browse Pad Remap table"), padsTools);
    AddLine(panel, dialogSizer);

    // The initial text is cleared at the end of Create.
    logText = new wxTextCtrl(panel, ID_REMAP_LOG, wxS("Log goes here"), wxDefaultPosition,
                             wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_NOHIDESEL);
    // Room for a few lines of log once the dialog is fitted.
    logText->SetMinSize(wxSize(360, 120));
    // No label stands beside the log: it is named for what it holds.
    NameControlOnTheBus(logText, wxS("Log"));
    // The only item here with a proportion, so the log takes whatever extra height the rows get.
    dialogSizer->Add(logText, 1, wxEXPAND | wxALL, 5);
    gauge = new wxGauge(panel, ID_REMAP_GAUGE, kGaugeRange, wxDefaultPosition, wxSize(-1, 12),
                        wxGA_HORIZONTAL);
    dialogSizer->Add(gauge, 0, wxEXPAND | wxALL, 5);
    AddLine(this, outerSizer);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    outerSizer->Add(buttons, 0, wxEXPAND | wxALL, 0);
    // A stretching spacer that pushes the buttons to the right edge.
    buttons->Add(5, 5, 1, 0, 0);
    // The label changes to "Start", "Working..." and "Close", but the identifier stays wxID_OK, so
    // OnStartClick receives the press in each state.
    okButton = new wxButton(this, wxID_OK, wxS("&OK"));
    okButton->SetDefault();
    buttons->Add(okButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    cancelButton = new wxButton(this, wxID_CANCEL, wxS("&Cancel"));
    buttons->Add(cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// Does nothing when the state already fits. Otherwise Layout is needed, since a sizer gives hidden
// windows no space and the remaining button has to move.
void frmTDRemap::ShowCancel(bool show)
{
    if (!cancelButton || cancelButton->IsShown() == show) return;
    cancelButton->Show(show);
    Layout();
}

SRemapChoices frmTDRemap::Choices() const
{
    SRemapChoices choices;
    choices.style = styleCheck && styleCheck->GetValue();
    choices.padAllowed = padCheck && padCheck->IsEnabled();
    choices.pad = padCheck && padCheck->GetValue();
    // Read from the Delete button alone; a missing button counts as "Don't delete", the choice
    // that removes nothing.
    choices.dontDelete = !deleteRadio || !deleteRadio->GetValue();
    choices.saveDeleted = saveDeletedCheck && saveDeletedCheck->GetValue();
    return choices;
}

void frmTDRemap::UpdateControls()
{
    const SRemapEnables enables = ComputeRemapEnables(Choices());
    EnableAll(enables.styleSection,
              {stylesText, stylesPath, stylesTools, dontDeleteRadio, deleteRadio});
    UpdateDeleteControls();
    UpdateStartButton();
}

// Kept apart from UpdateControls so that the radio buttons and the save box refresh only what
// hangs on them; the start button does not depend on these choices.
void frmTDRemap::UpdateDeleteControls()
{
    const SRemapEnables enables = ComputeRemapEnables(Choices());
    EnableAll(enables.deleteOptions, {deleteNonRemapped, deleteNonIncluded, saveDeletedCheck});
    EnableAll(enables.deletedFolder, {deletedPath, deletedTools});
}

void frmTDRemap::UpdatePadControls()
{
    const SRemapEnables enables = ComputeRemapEnables(Choices());
    EnableAll(enables.padSection, {padsText, padsPath, padsTools});
    UpdateStartButton();
}

void frmTDRemap::UpdateStartButton()
{
    if (okButton) okButton->Enable(ComputeRemapEnables(Choices()).start);
}

void frmTDRemap::SetStartCheck(std::function<bool()> check) { startCheck = std::move(check); }

// Skipping the event hands it to wxDialog, which closes the dialog with OK; returning without Skip
// is what keeps it open. The tables are checked first, so startCheck is asked only when no table
// is missing.
void frmTDRemap::OnStartClick(wxCommandEvent& event)
{
    // "Close" after a run has nothing to check.
    if (IsModal() && (!CheckTables() || (startCheck && !startCheck()))) return;
    event.Skip();
}

bool frmTDRemap::CheckTables()
{
    // Without its table a kind would be run over nothing and reported done.
    const struct {
        bool counts;
        wxTextCtrl* field;
        const char* kind;
    } kinds[] = {{IsStyleRemapChecked(), stylesPath, "Style"},
                 {IsPadRemapChecked(), padsPath, "Pad"}};
    wxString missing;
    wxTextCtrl* first = nullptr;
    for (const auto& each : kinds) {
        // The trimming works on a copy, so a field holding only blanks counts as empty but keeps
        // its text. With both tables missing, the message gets a line for Style and one for Pad,
        // and the focus goes to the Style field. Whether a named file exists is not checked here.
        if (!each.counts || !wxString(PathOf(each.field)).Trim(true).Trim(false).empty()) continue;
        missing += wxString::Format(wxS("No %s remap table is chosen.\n"), each.kind);
        if (!first) first = each.field;
    }
    if (!first) return true;
    ShowMessageBox(missing + kChooseTable + wxS("."), wxGetApp().GetAppName(),
                   wxOK | wxICON_EXCLAMATION, this);
    first->SetFocus();
    return false;
}

// Needs the controls to exist. The nesting count and the gauge's range stay as they are.
void frmTDRemap::Reset()
{
    okButton->SetLabel(wxS("Start"));
    ShowCancel(true);
    gauge->SetValue(0);
    logText->Clear();
    // The last run left its log in view: the options open at their top.
    ScrollRowsHome(rows);
}

void frmTDRemap::EnablePadRemap(bool enable)
{
    padCheck->Enable(enable);
    // SetValue sends no checkbox event, so the pad controls must be updated by hand below.
    // Enabling the box again later leaves it unchecked.
    if (!enable) padCheck->SetValue(false);
    UpdatePadControls();
}

bool frmTDRemap::IsStyleRemapChecked() const { return EnabledAndChecked(styleCheck); }
bool frmTDRemap::IsPadRemapChecked() const { return EnabledAndChecked(padCheck); }
bool frmTDRemap::IsDeleteNonRemappedChecked() const { return EnabledAndChecked(deleteNonRemapped); }
bool frmTDRemap::IsDeleteNonIncludedChecked() const { return EnabledAndChecked(deleteNonIncluded); }
bool frmTDRemap::IsSaveDeletedChecked() const { return EnabledAndChecked(saveDeletedCheck); }
wxString frmTDRemap::GetStylesTablePath() const { return PathOf(stylesPath); }
wxString frmTDRemap::GetPadsTablePath() const { return PathOf(padsPath); }
wxString frmTDRemap::GetDeletedSETPath() const { return PathOf(deletedPath); }

void frmTDRemap::OnBegin()
{
    // Closing the modal part with OK hid the dialog, so the first begin has to show it again.
    if (!IsShown()) Show(true);
    Enable(false);
    TellTheBusWhatCanBeUsed(this);
    ++nesting;
    okButton->SetLabel(wxS("Working..."));
    // On a screen too small for the options the run's log and gauge are
    // what the user now follows.
    if (nesting == 1) ScrollRowsToShow(rows, logText, gauge);
}

void frmTDRemap::EndOne()
{
    // Begin, begin, end, end takes the count through 1, 2, 1, 0, and only the last end unlocks the
    // dialog. An end without a begin leaves the count at 0 and still runs the closing steps.
    if (nesting > 0) --nesting;
    if (nesting == 0) {
        Enable(true);
        // The controls come back with the dialog, unheard by the bus.
        TellTheBusWhatCanBeUsed(this);
        // A run cannot be undone: one button closes the log ("Close"), also
        // for Escape and the close box.
        okButton->SetLabel(wxS("Close"));
        ShowCancel(false);
        // Must come after Enable(true), because a window in a disabled dialog cannot take the
        // focus.
        FocusResult();
        Raise();
    }
}

void frmTDRemap::FocusResult()
{
    // The run took the keyboard from the disabled dialog; in the log Escape
    // reaches the dialog and a screen reader reads the result. The caret
    // goes to the start of the last line with text (the log ends with an
    // empty line).
    long line = logText->GetNumberOfLines() - 1;
    while (line > 0 && logText->GetLineLength(line) <= 0) --line;
    // For the log "Read\nDone\n" the last line is empty, so the loop steps back to "Done" and
    // start is where that word begins. A negative result means no such position: the log then gets
    // the focus but the caret stays put.
    const long start = line >= 0 ? logText->XYToPosition(0, line) : -1;
    logText->SetFocus();
    if (start >= 0) {
        logText->SetInsertionPoint(start);
        logText->ShowPosition(start);
    }
}

// The closing text goes into the log before the end, so that the focus
// comes to the log as it is complete.
void frmTDRemap::OnEndW(const std::wstring& text)
{
    // After a matching OnBegin the count is still above zero here, so the logging does not move
    // the focus; EndOne does so once.
    LogW(text);
    EndOne();
}

void frmTDRemap::OnEnd(const std::string& text)
{
    Log(text);
    EndOne();
}

// The gauge always counts from 0, so the start is remembered and subtracted later. SetRange(10,
// 60) gives a gauge of 50; SetPosition(35) then shows 25, while 5 shows 0 and 80 shows 50.
void frmTDRemap::SetRange(int from, int to)
{
    rangeStart = from;
    gauge->SetRange(to - from);
}

void frmTDRemap::SetPosition(int position)
{
    gauge->SetValue(std::clamp(position - rangeStart, 0, gauge->GetRange()));
}

// Advances by one whatever count is passed, and stops at the end of the range.
void frmTDRemap::Step(int) { gauge->SetValue(std::min(gauge->GetValue() + 1, gauge->GetRange())); }

// Adds the text exactly as given, without a line break, unlike Log.
void frmTDRemap::LogW(const std::wstring& text)
{
    logText->AppendText(wxString(text));
    FollowResult();
}

void frmTDRemap::Log(const std::string& text)
{
    // Text that is not valid UTF-8 converts to an empty string, so only a line break is logged.
    // The test for empty must come first, since Last() needs a character.
    wxString line = wxString::FromUTF8(text);
    if (line.empty() || line.Last() != '\n') line += wxS("\n");
    logText->AppendText(line);
    FollowResult();
}

void frmTDRemap::FollowResult()
{
    // What is logged after the run (entries removed but not saved) is the
    // result now.
    if (nesting == 0 && IsShown() && IsEnabled() && !IsModal()) FocusResult();
}

// Cancelling leaves the field untouched. wxFD_CHANGE_DIR asks for the working folder to follow the
// chosen file, which changes what a relative path refers to afterwards.
void frmTDRemap::BrowseTable(const wxString& message, wxTextCtrl* field)
{
    SFileChooserRequest request;
    request.parent = this;
    request.message = message;
    request.defaultFile = field->GetValue();
    request.wildcard = kTableWildcard;
    request.style = wxFD_OPEN | wxFD_CHANGE_DIR;
    wxArrayString paths;
    if (ChooseFiles(request, paths) == wxID_OK && !paths.empty()) field->SetValue(paths[0]);
}

void frmTDRemap::OnStyleCheck(wxCommandEvent&) { UpdateControls(); }

void frmTDRemap::OnBrowseStylesTableClick(wxCommandEvent&)
{
    BrowseTable(wxS("Select the Styles remap table"), stylesPath);
}

// These handlers ignore the event and read the controls afresh, so it does not matter which of
// them fires or in what order.
void frmTDRemap::OnDontDeleteSelected(wxCommandEvent&) { UpdateDeleteControls(); }
void frmTDRemap::OnDeleteSelected(wxCommandEvent&) { UpdateDeleteControls(); }
void frmTDRemap::OnSaveDeletedCheck(wxCommandEvent&) { UpdateDeleteControls(); }

void frmTDRemap::OnBrowseDeletedSETClick(wxCommandEvent&)
{
    // The chooser opens on the folder already in the field, which changes only on OK.
    frmBrowseForSET chooser(this, frmBrowseForSET::kModeDestination, deletedPath->GetValue());
    if (chooser.ShowModal() == wxID_OK) deletedPath->SetValue(chooser.GetPath());
}

void frmTDRemap::OnPadCheck(wxCommandEvent&) { UpdatePadControls(); }

void frmTDRemap::OnBrowsePadsTableClick(wxCommandEvent&)
{
    BrowseTable(wxS("Select the Pads remap table"), padsPath);
}

// Static, so that AddPathRow can call it without a dialog.
wxBitmap frmTDRemap::GetBitmapResource(const wxString& name)
{
    if (name == kFolderPictureName) return wxBitmap(folder_xpm);
    return wxNullBitmap;
}

wxIcon frmTDRemap::GetIconResource(const wxString&) { return wxNullIcon; }
