// A modal message with a read-only grid under it and a set of buttons chosen
// by a kind code. List mode shows one column of names (entries an operation
// concerns); table mode shows row and column titles and lets the user pick
// one row or one cell.
//
// Kinds: 0 Yes, No, Cancel; 1 Yes, No; 2 OK, Cancel; 3 OK. Yes and No end
// the dialog with wxID_YES and wxID_NO; a double click or Enter in the grid
// ends it as OK when OK is shown, else as Yes. A box whose default button
// was made Cancel or No (a question whose Yes or OK destroys data) answers
// Enter in the grid with that button, as it answers Return anywhere else.
// On the accessibility bus the box in list mode is an alert (in table mode a
// dialog), and the box and each of its buttons carry the message as their
// description.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/grid.h>

class wxButton;
class wxStaticText;

// A grid that keeps its selection to exactly one cell or row and turns
// Enter into a double click on the selected position.
class CustomGrid : public wxGrid {
public:
    CustomGrid();
    CustomGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The one selected position: (row, column) in cell mode, (row, -1) in
    // row mode. False unless exactly one is selected.
    [[nodiscard]] bool GetSinglePosition(int& row, int& col) const;

private:
    void OnRangeSelect(wxGridRangeSelectEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnRowLabelLeftDown(wxMouseEvent& event);
    void Swallow(wxMouseEvent&) {}

    wxDECLARE_DYNAMIC_CLASS(CustomGrid);
};

class ListMessageBox : public wxDialog {
public:
    static constexpr wxWindowID kDialogId = 10044;

    ListMessageBox();
    ListMessageBox(wxWindow* parent, wxWindowID id = kDialogId,
                   const wxString& caption = wxS("<Set Title>"),
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                   long style = wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX);
    bool Create(wxWindow* parent, wxWindowID id = kDialogId,
                const wxString& caption = wxS("<Set Title>"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX);

    // Reports a box shown under a SET lock (CheckNoSetLockHeld).
    int ShowModal() override;

    void SetMessage(int kind, const wxString& title, const wxString& message);
    // Makes a shown button the default one, with the focus, so that Return
    // gives its answer (OK is the default until then), also in the grid;
    // call after the contents are set.
    void SetDefaultButton(wxWindowID id);
    // Enter in the grid: ends the box with its default button when that was
    // made Cancel or No (true); false when Enter ends it as a double click.
    [[nodiscard]] bool AnswerEnterWithDefault();
    // List mode: one column of the items, no labels, no grid lines.
    void SetContents(int kind, const wxString& title, const wxString& message,
                     const std::vector<std::wstring>& items);
    // Table mode: titles and rows first; the grid repaints at FitTable.
    void FillGrid(int kind, const wxString& title, const wxString& message,
                  const std::vector<std::wstring>& columnTitles, int rowCount);
    // The row title, then one text per column; false (nothing changed) for
    // any other count or a row outside the grid.
    [[nodiscard]] bool SetRow(int row, const std::vector<std::wstring>& cells);
    void FitTable();
    void UseRowSelection() { grid->SetSelectionMode(wxGrid::wxGridSelectRows); }
    void UseCellSelection() { grid->SetSelectionMode(wxGrid::wxGridSelectCells); }
    void SelectCell(int row, int col);
    // The row in row selection mode, else its first cell.
    void SelectRow(int row);
    void SelectItem(int row) { SelectRow(row); }
    void FocusGrid() { grid->SetFocus(); }
    // False with -1, -1 when nothing is selected; the column is -1 in row
    // selection mode.
    bool GetSelectedCell(int& row, int& col) const { return grid->GetSinglePosition(row, col); }

    CustomGrid* GetGrid() const { return grid; }
    wxStaticText* GetMessageText() const { return messageText; }
    wxButton* GetButton(wxWindowID id) const;

private:
    // Sizes the grid to its content, at most to the screen's room (it
    // scrolls beyond, a wider message or line wraps), fits the box around
    // it and centres it on its parent.
    void FitToContent();
    // Fits again once the window manager's frame is known.
    void OnSize(wxSizeEvent& event);
    void OnGridCellLeftDClick(wxGridEvent& event);
    void OnYesNoClick(wxCommandEvent& event);
    bool RowSelection() const { return grid->GetSelectionMode() == wxGrid::wxGridSelectRows; }

    wxStaticText* messageText = nullptr;
    CustomGrid* grid = nullptr;
    wxButton* yesButton = nullptr;
    wxButton* noButton = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    bool batchOpen = false;
    // Set by SetContents, cleared by FillGrid.
    bool listMode = false;
    wxString messageLabel;  // before any wrapping
    int linesWidth = 0;     // of the list's column, each line on one row
    // The default button's answer when it does not accept; wxID_NONE when
    // OK or Yes is the default.
    wxWindowID declineDefault = wxID_NONE;
    // The frame around the client area when FitToContent last ran.
    bool fittedToContent = false;
    wxSize fittedFrame;
    bool refitQueued = false;

    wxDECLARE_DYNAMIC_CLASS(ListMessageBox);
    wxDECLARE_EVENT_TABLE();
};
