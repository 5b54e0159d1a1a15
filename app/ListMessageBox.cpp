/*
 * Builds a modal box with a message, a grid and a choice of Yes, No, OK and Cancel, and fills it
 * in one of two ways. SetContents makes a one-column list and fits the box to it at once; FillGrid
 * makes a table with column titles, whose rows SetRow then fills and whose widths FitTable settles
 * last. Both go through SetMessage, which sets the text and picks the buttons. The grid's handlers
 * hold the selection to one place, and a double click or Return there answers the box much as a
 * button would.
 */
#include "app/ListMessageBox.h"

#include "app/AccessibleRows.h"
#include "app/DialogKeys.h"
#include "app/LabelledControls.h"
#include "app/ScrolledRows.h"
#include "app/UiSeams.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

constexpr wxWindowID ID_MESSAGE_TEXT = 10049;
constexpr wxWindowID ID_GRID = 10000;
constexpr int kBorder = 5;  // around the message and the grid
// A message or a line wraps at this many average characters (or the
// screen's width): longer lines are hard to follow.
constexpr int kReadableChars = 100;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CustomGrid, wxGrid);

CustomGrid::CustomGrid() = default;

CustomGrid::CustomGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
{
    Create(parent, id, pos, size, style, wxS("grid"));
    Bind(wxEVT_GRID_RANGE_SELECT, &CustomGrid::OnRangeSelect, this);
    Bind(wxEVT_GRID_SELECT_CELL, &CustomGrid::OnSelectCell, this);
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CustomGrid::OnCellLeftClick, this);
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &CustomGrid::OnLabelLeftClick, this);
    Bind(wxEVT_KEY_DOWN, &CustomGrid::OnKeyDown, this);
    // Mouse events do not climb from a child window to its parent, so the handlers for presses and
    // motion are bound on the grid's label and cell windows themselves.
    GetGridRowLabelWindow()->Bind(wxEVT_LEFT_DOWN, &CustomGrid::OnRowLabelLeftDown, this);
    for (wxWindow* window : {GetGridRowLabelWindow(), GetGridColLabelWindow(), GetGridWindow()})
        window->Bind(wxEVT_MOTION, &CustomGrid::Swallow, this);
    for (wxWindow* window : {GetGridColLabelWindow(), GetGridCornerLabelWindow()})
        window->Bind(wxEVT_LEFT_DOWN, &CustomGrid::Swallow, this);
}

// The test is on rows alone: a selection from row 2 to row 4 is vetoed, one from row 2 to row 2 is
// not, which lets a whole row be selected in row mode.
void CustomGrid::OnRangeSelect(wxGridRangeSelectEvent& event)
{
    if (event.Selecting() && event.GetTopRow() != event.GetBottomRow()) {
        event.Veto();
        event.StopPropagation();
    }
}

void CustomGrid::OnSelectCell(wxGridEvent& event)
{
    // The new current cell alone is selected; in row mode the grid widens
    // the block to its row.
    if (event.Selecting())
        SelectBlock(event.GetRow(), event.GetCol(), event.GetRow(), event.GetCol(), false);
    event.Skip();
}

// Control or Shift with a click would add to the selection or stretch it, so such a click is
// vetoed; a plain one goes on to the grid's own handling.
void CustomGrid::OnCellLeftClick(wxGridEvent& event)
{
    if (event.ControlDown() || event.ShiftDown()) {
        event.Veto();
        return;
    }
    event.Skip();
}

// Clicks on column labels and on the corner arrive with row -1 and leave the cursor alone. A row
// label brings the cursor to the row's first cell, so that the keys go on from there.
void CustomGrid::OnLabelLeftClick(wxGridEvent& event)
{
    if (event.GetRow() >= 0) {
        SetGridCursor(event.GetRow(), 0);
        MakeCellVisible(event.GetRow(), 0);
    }
    event.Skip();
}

// Without Skip the press ends here, so in cell mode a row label neither selects its row nor leads
// to OnLabelLeftClick.
void CustomGrid::OnRowLabelLeftDown(wxMouseEvent& event)
{
    if (GetSelectionMode() == wxGridSelectRows) event.Skip();
}

// True when exactly one row (row mode) or one cell is selected. In row mode col stays -1 even
// then, so callers must not use it as an index; on false both are -1.
bool CustomGrid::GetSinglePosition(int& row, int& col) const
{
    row = -1;
    col = -1;
    if (GetSelectionMode() == wxGridSelectRows) {
        const wxArrayInt rows = GetSelectedRows();
        if (rows.size() != 1) return false;
        row = rows[0];
        return true;
    }
    const wxGridCellCoordsArray cells = GetSelectedCells();
    if (cells.size() == 1) {
        row = cells[0].GetRow();
        col = cells[0].GetCol();
        return true;
    }
    // A single cell selected through the cursor may be held as a one-cell block.
    const wxGridCellCoordsArray tops = GetSelectionBlockTopLeft();
    // One cell at row 3, column 2 may come as a block with both corners at (3, 2), while the list
    // of cells is empty. A larger block has differing corners and is not a single position.
    const wxGridCellCoordsArray bottoms = GetSelectionBlockBottomRight();
    if (cells.empty() && tops.size() == 1 && bottoms.size() == 1 && tops[0] == bottoms[0]) {
        row = tops[0].GetRow();
        col = tops[0].GetCol();
        return true;
    }
    return false;
}

void CustomGrid::OnKeyDown(wxKeyEvent& event)
{
    // Tab leaves the grid, one Tab stop (NameCurrentCellOnTheBus).
    if (event.GetKeyCode() == WXK_TAB) return event.Skip();
    // With nothing or several places selected the key is dropped here, as no Skip follows.
    int row = -1;
    int selectedCol = -1;
    if (!GetSinglePosition(row, selectedCol)) return;
    // Left and Right move the cursor along the row also where whole rows
    // are selected: the row stays selected, the cell is heard.
    const int col = GetGridCursorCol();
    const int key = event.GetKeyCode();
    const bool cursorKey = key == WXK_UP || key == WXK_DOWN || key == WXK_LEFT || key == WXK_RIGHT;
    const bool padKey = key == WXK_NUMPAD_UP || key == WXK_NUMPAD_DOWN || key == WXK_NUMPAD_LEFT ||
                        key == WXK_NUMPAD_RIGHT;
    if (cursorKey || padKey) {
        // In a grid of five rows, Down on row 4 ends here instead of reaching the grid. A column
        // of -1, no cursor yet, counts as an edge for Left and Right.
        const bool atEdge =
            cursorKey && ((key == WXK_UP && row == 0) || (key == WXK_LEFT && col <= 0) ||
                          (key == WXK_DOWN && row == GetNumberRows() - 1) ||
                          (key == WXK_RIGHT && (col < 0 || col >= GetNumberCols() - 1)));
        // Shift with an arrow would stretch the selection, so it is not passed on either.
        if (!event.ShiftDown() && !atEdge) event.Skip();
        return;
    }
    if (key == WXK_RETURN) {
        // A question whose OK destroys data answers Return with its default
        // button here too: a click on a name must not turn it into OK.
        auto* box = wxDynamicCast(GetParent(), ListMessageBox);
        if (box && box->AnswerEnterWithDefault()) return;
        // Return is sent as a double click on the current cell, so both share the box's
        // OnGridCellLeftDClick. Where there is no cursor column, column 0 stands in.
        wxGridEvent click(GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, this, row, col < 0 ? 0 : col);
        ProcessWindowEvent(click);
        return;
    }
    event.Skip();
}

wxIMPLEMENT_DYNAMIC_CLASS(ListMessageBox, wxDialog);

wxBEGIN_EVENT_TABLE(ListMessageBox, wxDialog)
    EVT_GRID_CELL_LEFT_DCLICK(ListMessageBox::OnGridCellLeftDClick)
    EVT_BUTTON(wxID_YES, ListMessageBox::OnYesNoClick)
    EVT_BUTTON(wxID_NO, ListMessageBox::OnYesNoClick)
    EVT_SIZE(ListMessageBox::OnSize)
wxEND_EVENT_TABLE()

ListMessageBox::ListMessageBox() = default;

int ListMessageBox::ShowModal()
{
    CheckNoSetLockHeld("A list message box");
    return wxDialog::ShowModal();
}

ListMessageBox::ListMessageBox(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

// Makes all four buttons and a provisional grid; SetMessage later shows the buttons a kind needs,
// and the filling methods resize the grid. The role is asked for through a function reading
// listMode, because SetContents or FillGrid sets the mode after this has run.
bool ListMessageBox::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style)
{
    // Command events stop at the box instead of climbing on to the parent window's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    messageText = new wxStaticText(this, ID_MESSAGE_TEXT, wxS("<Set a Text Message here>"));
    top->Add(messageText, 0, wxALL, kBorder);
    grid = new CustomGrid(this, ID_GRID, wxDefaultPosition, wxSize(200, 150),
                          wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    grid->SetDefaultColSize(50);
    grid->SetDefaultRowSize(22);
    grid->SetColLabelSize(22);
    grid->SetRowLabelSize(49);
    // The grid needs its table before rows, columns or values can be set; the five by five is
    // replaced by the first filling.
    grid->CreateGrid(5, 5, wxGrid::wxGridSelectCells);
    // Tab goes on to the buttons instead of staying in the grid.
    grid->SetTabBehaviour(wxGrid::Tab_Leave);
    // A screen reader hears the cell the keys move to.
    NameCurrentCellOnTheBus(grid);
    top->Add(grid, 1, wxEXPAND | wxALL, kBorder);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    // The one stretching item of the row: it takes up the spare width and so pushes the buttons to
    // the right.
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    yesButton = new wxButton(this, wxID_YES, wxS("&Yes"));
    noButton = new wxButton(this, wxID_NO, wxS("&No"));
    okButton = new wxButton(this, wxID_OK, wxS("&OK"));
    cancelButton = new wxButton(this, wxID_CANCEL, wxS("&Cancel"));
    for (wxButton* button : {yesButton, noButton, okButton, cancelButton})
        buttons->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    okButton->SetDefault();
    // In list mode a message with its answers: an alert on the bus, as a
    // message box; a table to choose from is a dialog.
    UseDialogKeys(this, [this] { return listMode; });
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Null for an id that is not one of the four, wxID_NONE included; AnswerEnterWithDefault relies on
// that when no declining default is set.
wxButton* ListMessageBox::GetButton(wxWindowID id) const
{
    switch (id) {
    case wxID_YES: return yesButton;
    case wxID_NO: return noButton;
    case wxID_OK: return okButton;
    case wxID_CANCEL: return cancelButton;
    default: return nullptr;
    }
}

void ListMessageBox::SetMessage(int kind, const wxString& title, const wxString& message)
{
    SetTitle(title);
    // Kept as given, because wrapping puts line breaks into the label shown; FitToContent starts
    // from this copy each time.
    messageLabel = message;
    messageText->SetLabel(message);
    // The box and each button carry the message as their description (see
    // the header).
    SetAccessibleDescription(GetHandle(), message);
    for (wxButton* button : {yesButton, noButton, okButton, cancelButton})
        SetAccessibleDescription(button->GetHandle(), message);
    // An empty message takes no room above the list.
    if (messageText->IsShown() == message.empty()) {
        // Reached only when the visibility is out of step with the text: shown though empty, or
        // hidden though there are words.
        messageText->Show(!message.empty());
        Layout();
    }
    // Kind 0 gives Yes, No and Cancel; 1 gives Yes and No; 2 gives OK and Cancel; 3 gives OK
    // alone. Yes and OK are thus not shown together, which the code choosing between them relies
    // on.
    yesButton->Show(kind == 0 || kind == 1);
    noButton->Show(kind == 0 || kind == 1);
    okButton->Show(kind == 2 || kind == 3);
    cancelButton->Show(kind == 0 || kind == 2);
    // Escape and the close box click Cancel when shown, else OK when shown.
    SetEscapeId(cancelButton->IsShown() ? wxID_CANCEL : okButton->IsShown() ? wxID_OK : wxID_ANY);
}

// Does nothing for a button that is hidden or unknown, so call it after SetContents or FillGrid
// has shown the buttons. SetContents also moves the focus itself and would undo an earlier call.
void ListMessageBox::SetDefaultButton(wxWindowID id)
{
    wxButton* button = GetButton(id);
    if (!button || !button->IsShown()) return;
    button->SetDefault();
    button->SetFocus();
    // Only a declining default, No or Cancel, is remembered. With OK or Yes as the default, Return
    // in the grid stays a double click.
    declineDefault = id == wxID_OK || id == wxID_YES ? wxID_NONE : id;
}

// With No as the default, Return on a line ends the box with wxID_NO. False tells OnKeyDown to go
// on with its double click, also when the remembered button has since been hidden.
bool ListMessageBox::AnswerEnterWithDefault()
{
    wxButton* button = GetButton(declineDefault);
    if (!button || !button->IsShown()) return false;
    EndDialog(declineDefault);
    return true;
}

// Can be called again with other lines: the grid's rows and columns are adjusted, not made anew.
// No line is selected afterwards.
void ListMessageBox::SetContents(int kind, const wxString& title, const wxString& message,
                                 const std::vector<std::wstring>& items)
{
    listMode = true;
    grid->ClearGrid();
    grid->BeginBatch();
    SetMessage(kind, title, message);
    if (grid->GetNumberCols() > 1)
        grid->DeleteCols(1, grid->GetNumberCols() - 1);
    else if (grid->GetNumberCols() == 0)
        grid->AppendCols(1);
    grid->SetRowLabelSize(0);
    grid->SetColLabelSize(0);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->EnableGridLines(false);
    grid->EnableEditing(false);
    // The row count is brought to the number of items: from five rows to three items, the two rows
    // from index 3 on are deleted.
    const int wanted = static_cast<int>(items.size());
    if (grid->GetNumberRows() < wanted)
        grid->AppendRows(wanted - grid->GetNumberRows());
    else if (grid->GetNumberRows() > wanted)
        grid->DeleteRows(wanted, grid->GetNumberRows() - wanted);
    for (int row = 0; row < wanted; ++row)
        grid->SetCellValue(row, 0, wxString(items[static_cast<size_t>(row)]));
    // The lines' own width, before any wrapping of an earlier filling.
    grid->SetColAttr(0, nullptr);
    grid->AutoSize();
    // Kept because FitToContent may narrow the column to wrap it and may run again from OnSize;
    // the column's width would then no longer tell how long the lines are.
    linesWidth = grid->GetColSize(0);
    grid->EndBatch();
    grid->ClearSelection();
    FitToContent();
    // Return closes the box: the default button has the focus until the
    // user clicks a name (Enter on a name then ends it as a double click).
    if (okButton->IsShown())
        okButton->SetFocus();
    else if (yesButton->IsShown())
        yesButton->SetFocus();
}

// Works in two passes: first the grid asks for its full size, which shows how much the rest of the
// box takes; then the grid is cut to what the work area leaves, with scroll bars where needed.
void ListMessageBox::FitToContent()
{
    const wxRect screen = WorkAreaOf(GetParent() ? GetParent() : this);
    // The room across: a readable width, or the work area less the frame
    // (once known) and the borders where that is less.
    const int across = std::min(kReadableChars * GetCharWidth(),
                                screen.width - (GetSize().x - GetClientSize().x) - 2 * kBorder);
    messageText->SetLabel(messageLabel);
    if (messageText->GetBestSize().x > across) messageText->Wrap(std::max(across, 1));
    const int barX = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid);
    const int gridBorder = grid->GetWindowBorderSize().x;
    const bool wrapLines = linesWidth + gridBorder > across;
    // The grid takes over the attribute, and the attribute its renderer, so neither is deleted
    // here.
    auto* lines = new wxGridCellAttr;
    if (wrapLines) lines->SetRenderer(new wxGridCellAutoWrapStringRenderer);
    grid->SetColAttr(0, lines);
    // Wrapped lines leave room for the scroll bar that their rows may need.
    grid->SetColSize(0, wrapLines ? std::max(across - gridBorder - barX, 1) : linesWidth);
    // Must follow the column's width, since the height of a wrapped line depends on it.
    grid->AutoSizeRows(false);

    wxSize content(grid->GetRowLabelSize(), grid->GetColLabelSize());
    for (int col = 0; col < grid->GetNumberCols(); ++col) content.x += grid->GetColSize(col);
    for (int row = 0; row < grid->GetNumberRows(); ++row) content.y += grid->GetRowSize(row);
    content += grid->GetWindowBorderSize();
    grid->SetMinSize(content);
    // Lifts the minimum an earlier fitting gave the box, so that shorter contents can make it
    // smaller.
    SetMinSize(wxDefaultSize);
    const wxSize whole = GetSizer()->ComputeFittingWindowSize(this);
    // The whole less the grid is what message, buttons, borders and frame take. With a work area
    // 1000 high, a whole of 1300 and a grid of 1180, the rest takes 120 and the grid may have 880.
    const int roomX = screen.width - (whole.x - content.x);
    const int roomY = screen.height - (whole.y - content.y);
    const int barY = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, grid);
    // Each scroll bar takes room from the other direction. Content of 400 by 900 in a room of 410
    // by 880 needs the vertical bar; with a bar 15 wide that makes 415 across, so the horizontal
    // one is needed too. One more look sideways is enough, as its answer changes only if the
    // vertical bar is already there.
    bool sideways = content.x > roomX;
    const bool down = content.y + (sideways ? barY : 0) > roomY;
    sideways = content.x + (down ? barX : 0) > roomX;
    const wxSize shown(std::min(content.x + (down ? barX : 0), std::max(roomX, 0)),
                       std::min(content.y + (sideways ? barY : 0), std::max(roomY, 0)));
    grid->SetMinSize(shown);
    GetSizer()->SetSizeHints(this);
    Layout();
    // Sizing to the content took the grid's scroll bars away.
    grid->ForceRefresh();
    CentreOnParent(wxBOTH);
    fittedToContent = true;
    // OnSize compares the frame with this one, so the resizing done here does not by itself call
    // for another fitting.
    fittedFrame = GetSize() - GetClientSize();
}

// The window manager may tell the frame's size only after the box is shown, and the room was
// reckoned with the earlier one. A change of frame therefore fits the box again; a resize with the
// same frame does not.
void ListMessageBox::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!fittedToContent || !IsShown() || refitQueued || GetSize() - GetClientSize() == fittedFrame)
        return;
    refitQueued = true;
    // Put off until this size event is done, since the fitting resizes the window itself;
    // refitQueued keeps further events from queuing a second one.
    CallAfter([this] {
        refitQueued = false;
        FitToContent();
    });
}

// Leaves the grid in a batch, not repainted, until FitTable ends it; the rows are meant to be set
// in between. A negative rowCount counts as none.
void ListMessageBox::FillGrid(int kind, const wxString& title, const wxString& message,
                              const std::vector<std::wstring>& columnTitles, int rowCount)
{
    listMode = false;
    grid->ClearGrid();
    // Batches are counted, so a second filling before FitTable must not open another: FitTable
    // ends just one.
    if (!batchOpen) {
        grid->BeginBatch();
        batchOpen = true;
    }
    SetMessage(kind, title, message);
    const int cols = static_cast<int>(columnTitles.size());
    if (grid->GetNumberCols() < cols)
        grid->AppendCols(cols - grid->GetNumberCols());
    else if (grid->GetNumberCols() > cols)
        grid->DeleteCols(0, grid->GetNumberCols() - cols);
    for (int col = 0; col < cols; ++col)
        grid->SetColLabelValue(col, wxString(columnTitles[static_cast<size_t>(col)]));
    const int rows = rowCount < 0 ? 0 : rowCount;
    if (grid->GetNumberRows() < rows)
        grid->AppendRows(rows - grid->GetNumberRows());
    else if (grid->GetNumberRows() > rows)
        grid->DeleteRows(0, grid->GetNumberRows() - rows);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->EnableGridLines(true);
    grid->EnableEditing(false);
}

// The first cell is the row's label, so a table of three columns takes four cells. A wrong count
// or a row out of range returns false and changes nothing.
bool ListMessageBox::SetRow(int row, const std::vector<std::wstring>& cells)
{
    if (row < 0 || row >= grid->GetNumberRows() ||
        cells.size() != static_cast<size_t>(grid->GetNumberCols()) + 1)
        return false;
    grid->SetRowLabelValue(row, wxString(cells[0]));
    for (int col = 0; col < grid->GetNumberCols(); ++col)
        grid->SetCellValue(row, col, wxString(cells[static_cast<size_t>(col) + 1]));
    return true;
}

// Sets the width from the columns and keeps the height: row labels of 60 with columns of 100 and
// 150 give 60 + 40 + 250 = 350.
void ListMessageBox::FitTable()
{
    grid->AutoSize();
    grid->SetRowLabelSize(wxGRID_AUTOSIZE);
    if (batchOpen) {
        grid->EndBatch();
        batchOpen = false;
    }
    grid->ClearSelection();
    int width = grid->GetRowLabelSize() + 40;
    for (int col = 0; col < grid->GetNumberCols(); ++col) width += grid->GetColSize(col);
    SetSize(width, GetSize().y);
}

// In row mode the column is ignored. SelectCell and SelectRow hand over to each other on opposite
// answers of the same test, so a call is passed on once at most.
void ListMessageBox::SelectCell(int row, int col)
{
    if (RowSelection()) return SelectRow(row);
    grid->SetGridCursor(row, col);
    grid->MakeCellVisible(row, col);
    grid->SelectBlock(row, col, row, col, false);
}

void ListMessageBox::SelectRow(int row)
{
    if (!RowSelection()) return SelectCell(row, 0);
    grid->SetGridCursor(row, 0);
    grid->MakeCellVisible(row, 0);
    // False replaces the selection instead of adding to it, which keeps GetSinglePosition true.
    grid->SelectRow(row, false);
}

// Also reached by Return, through the event OnKeyDown sends. The answer does not carry the row,
// and with neither OK nor Yes shown the box stays open.
void ListMessageBox::OnGridCellLeftDClick(wxGridEvent&)
{
    if (okButton->IsShown())
        EndModal(wxID_OK);
    else if (yesButton->IsShown())
        EndModal(wxID_YES);
}

// wxDialog ends itself for OK and Cancel, but not for Yes and No; the button's id becomes the
// result of ShowModal.
void ListMessageBox::OnYesNoClick(wxCommandEvent& event) { EndModal(event.GetId()); }
