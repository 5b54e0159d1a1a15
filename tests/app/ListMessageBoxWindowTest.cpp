// The list message box under Xvfb: the result of each kind with each way
// of ending it, the list and table modes, SetRow's guards, FitTable's width
// and the grid's key guards, and Tab leaving the grid from every cell.
#include "app/ListMessageBox.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace {

const std::vector<std::wstring> kNames = {L"Alpha", L"Bravo", L"Charlie"};

void Click(ListMessageBox* box, wxWindowID id)
{
    wxButton* button = box->GetButton(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void PressEscape(ListMessageBox* box)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(box);
    box->ProcessWindowEvent(key);
}

void DoubleClick(ListMessageBox* box, int row)
{
    wxGridEvent click(box->GetGrid()->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, box->GetGrid(), row, 0);
    box->GetGrid()->ProcessWindowEvent(click);
}

void PressKey(CustomGrid* grid, int keyCode, bool shift = false)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = keyCode;
    key.SetShiftDown(shift);
    key.SetEventObject(grid);
    grid->ProcessWindowEvent(key);
}

// True when the key moved the grid cursor (the guard passed it on).
bool KeyMoves(CustomGrid* grid, int keyCode, bool shift = false)
{
    const int row = grid->GetGridCursorRow();
    const int col = grid->GetGridCursorCol();
    PressKey(grid, keyCode, shift);
    const bool moved = grid->GetGridCursorRow() != row || grid->GetGridCursorCol() != col;
    return moved;
}

TEST(ListMessageBoxTest, ResultsPerKindAndWayOfEnding)
{
    enum class EWay { Yes, No, Ok, Cancel, Escape, CloseBox, DoubleClick, Enter };
    struct Row {
        const char* name;
        int kind;
        EWay way;
        int expected;
    };
    const Row rows[] = {
        {"kind 0 Yes", 0, EWay::Yes, wxID_YES},
        {"kind 0 No", 0, EWay::No, wxID_NO},
        {"kind 0 Cancel", 0, EWay::Cancel, wxID_CANCEL},
        {"kind 0 Escape", 0, EWay::Escape, wxID_CANCEL},
        {"kind 0 double click", 0, EWay::DoubleClick, wxID_YES},
        {"kind 1 Yes", 1, EWay::Yes, wxID_YES},
        {"kind 1 No", 1, EWay::No, wxID_NO},
        {"kind 1 close box", 1, EWay::CloseBox, wxID_CANCEL},
        {"kind 1 Enter", 1, EWay::Enter, wxID_YES},
        {"kind 2 OK", 2, EWay::Ok, wxID_OK},
        {"kind 2 Cancel", 2, EWay::Cancel, wxID_CANCEL},
        {"kind 2 Escape", 2, EWay::Escape, wxID_CANCEL},
        {"kind 2 close box", 2, EWay::CloseBox, wxID_CANCEL},
        {"kind 2 double click", 2, EWay::DoubleClick, wxID_OK},
        {"kind 3 OK", 3, EWay::Ok, wxID_OK},
        {"kind 3 Escape", 3, EWay::Escape, wxID_OK},
        {"kind 3 close box", 3, EWay::CloseBox, wxID_OK},
        {"kind 3 double click", 3, EWay::DoubleClick, wxID_OK},
        {"kind 3 Enter", 3, EWay::Enter, wxID_OK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* box = new ListMessageBox(nullptr);
        box->SetContents(row.kind, wxS("Title"), wxS("Message"), kNames);
        const int result = ShowModalWhile(box, [&] {
            switch (row.way) {
            case EWay::Yes: Click(box, wxID_YES); break;
            case EWay::No: Click(box, wxID_NO); break;
            case EWay::Ok: Click(box, wxID_OK); break;
            case EWay::Cancel: Click(box, wxID_CANCEL); break;
            case EWay::Escape: PressEscape(box); break;
            case EWay::CloseBox: box->Close(); break;
            case EWay::DoubleClick: DoubleClick(box, 1); break;
            case EWay::Enter:
                box->SelectItem(1);
                PressKey(box->GetGrid(), WXK_RETURN);
                break;
            }
        });
        EXPECT_EQ(result, row.expected);
        box->Destroy();
    }
    PumpUntilSettled();
}

TEST(ListMessageBoxTest, ListModeShowsTheNamesAndTheKindsButtons)
{
    auto* box = new ListMessageBox(nullptr);
    box->SetContents(3, wxS("Removed entries"), wxS("These entries were removed:"), kNames);
    CustomGrid* grid = box->GetGrid();
    EXPECT_EQ(box->GetTitle(), "Removed entries");
    EXPECT_EQ(box->GetMessageText()->GetLabel(), "These entries were removed:");
    ASSERT_EQ(grid->GetNumberCols(), 1);
    ASSERT_EQ(grid->GetNumberRows(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid->GetCellValue(row, 0), wxString(kNames[static_cast<size_t>(row)]));
    EXPECT_EQ(grid->GetRowLabelSize(), 0);
    EXPECT_EQ(grid->GetColLabelSize(), 0);
    EXPECT_FALSE(grid->GridLinesEnabled());
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_FALSE(box->GetButton(wxID_YES)->IsShown());
    EXPECT_FALSE(box->GetButton(wxID_CANCEL)->IsShown());
    EXPECT_TRUE(box->GetButton(wxID_OK)->IsShown());

    // Nothing selected: arrows and Enter do nothing.
    int row = 0;
    int col = 0;
    EXPECT_FALSE(box->GetSelectedCell(row, col));
    EXPECT_EQ(row, -1);
    EXPECT_EQ(col, -1);
    EXPECT_FALSE(KeyMoves(grid, WXK_DOWN));

    // A second filling with fewer names drops the surplus rows.
    box->SetContents(2, wxS("T"), wxS("M"), {L"Only"});
    EXPECT_EQ(grid->GetNumberRows(), 1);
    EXPECT_TRUE(box->GetButton(wxID_CANCEL)->IsShown());
    box->Show();
    EXPECT_TRUE(LayoutIsSound(box));
    EXPECT_TRUE(ScreenshotShowsWindow(box, "ListMessageBox-list"));
    DestroyAndWait(box);
}

TEST(ListMessageBoxTest, TableModeRowsFitAndKeyGuards)
{
    auto* box = new ListMessageBox(nullptr);
    box->FillGrid(2, wxS("Choose"), wxS("Pick one"), {L"A", L"B", L"C", L"D"}, 3);
    CustomGrid* grid = box->GetGrid();
    EXPECT_EQ(grid->GetNumberCols(), 4);
    EXPECT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetColLabelValue(2), "C");

    struct SetRowCase {
        const char* name;
        int row;
        size_t texts;
        bool accepted;
    };
    // clang-format off
    const SetRowCase cases[] = {
        {"five texts", 0, 5, true}, {"four texts", 0, 4, false}, {"six texts", 0, 6, false},
        {"last row", 2, 5, true},   {"past the end", 3, 5, false}, {"negative row", -1, 5, false},
    };
    // clang-format on
    for (const SetRowCase& item : cases) {
        SCOPED_TRACE(item.name);
        std::vector<std::wstring> texts(item.texts, L"x");
        texts[0] = L"Title" + std::to_wstring(item.row);
        EXPECT_EQ(box->SetRow(item.row, texts), item.accepted);
    }
    EXPECT_EQ(grid->GetRowLabelValue(0), "Title0");
    EXPECT_TRUE(box->SetRow(1, {L"Middle", L"1", L"2", L"3", L"4"}));
    EXPECT_EQ(grid->GetCellValue(1, 3), "4");

    box->FitTable();
    int width = grid->GetRowLabelSize() + 40;
    for (int col = 0; col < grid->GetNumberCols(); ++col) width += grid->GetColSize(col);
    // Never narrower than the buttons need.
    EXPECT_EQ(box->GetSize().x, std::max(width, box->GetMinSize().x));

    // Row selection: nothing moves on Up on the first row, Left on the
    // first column, Down on the last row or Shift with an arrow; Down in
    // the middle moves, and Right moves the cursor along the row, which
    // stays the one selected.
    box->UseRowSelection();
    box->SelectRow(0);
    int row = -1;
    int col = 0;
    EXPECT_TRUE(box->GetSelectedCell(row, col));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, -1);
    EXPECT_FALSE(KeyMoves(grid, WXK_UP));
    EXPECT_FALSE(KeyMoves(grid, WXK_LEFT));
    EXPECT_FALSE(KeyMoves(grid, WXK_DOWN, true));
    EXPECT_TRUE(KeyMoves(grid, WXK_DOWN));
    EXPECT_EQ(grid->GetSelectedRows(), wxArrayInt(1, 1));
    EXPECT_TRUE(KeyMoves(grid, WXK_RIGHT));
    EXPECT_EQ(grid->GetGridCursorCol(), 1);
    EXPECT_EQ(grid->GetSelectedRows(), wxArrayInt(1, 1));
    EXPECT_TRUE(box->GetSelectedCell(row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, -1);
    box->SelectRow(2);
    EXPECT_FALSE(KeyMoves(grid, WXK_DOWN));

    // Cell selection: Right on the last column does nothing, Right before it moves.
    box->UseCellSelection();
    box->SelectCell(1, 3);
    EXPECT_TRUE(box->GetSelectedCell(row, col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 3);
    EXPECT_FALSE(KeyMoves(grid, WXK_RIGHT));
    EXPECT_TRUE(KeyMoves(grid, WXK_LEFT));
    box->Show();
    EXPECT_TRUE(LayoutIsSound(box));
    EXPECT_TRUE(ScreenshotShowsWindow(box, "ListMessageBox-table"));
    DestroyAndWait(box);
}

// The grid is one Tab stop: Tab goes on to OK and Shift+Tab round to
// Cancel from any cell, in cell and in row selection, from its cells, which
// the focus moves to as it comes to the grid: the toolkit's search for the
// next control must not stop at the grid's own window. The cursor stays
// where it was.
TEST(ListMessageBoxTest, TabAndShiftTabLeaveTheGridFromEveryCell)
{
    auto* box = new ListMessageBox(nullptr);
    box->FillGrid(2, wxS("Choose"), wxS("Pick one"), {L"A", L"B", L"C", L"D"}, 2);
    (void)box->SetRow(0, {L"One", L"a", L"b", L"c", L"d"});
    (void)box->SetRow(1, {L"Two", L"e", L"f", L"g", L"h"});
    box->FitTable();
    box->Show();
    ASSERT_TRUE(FocusedOnScreen(box));
    CustomGrid* grid = box->GetGrid();
    struct SLeave {
        const char* name;
        int modifiers;
        wxWindowID to;
    };
    const SLeave keys[] = {
        {"Tab", wxMOD_NONE, wxID_OK},
        {"Shift+Tab", wxMOD_SHIFT, wxID_CANCEL},
    };
    for (const bool rows : {false, true}) {
        if (rows)
            box->UseRowSelection();
        else
            box->UseCellSelection();
        for (int column = 0; column < grid->GetNumberCols(); ++column) {
            for (const SLeave& key : keys) {
                SCOPED_TRACE(std::string(key.name) + (rows ? " in a row" : " on a cell") +
                             " of column " + std::to_string(column));
                box->SelectCell(1, column);
                grid->SetGridCursor(1, column);
                grid->SetFocus();
                ASSERT_TRUE(PumpUntil([grid] { return grid->GetGridWindow()->HasFocus(); }));
                PressKey(WXK_TAB, key.modifiers);
                wxWindow* focus = wxWindow::FindFocus();
                EXPECT_EQ(focus, box->GetButton(key.to))
                    << (focus ? focus->GetClassInfo()->GetClassName() : wxS("nothing"));
                EXPECT_EQ(grid->GetGridCursorRow(), 1);
                EXPECT_EQ(grid->GetGridCursorCol(), column);
            }
        }
    }
    DestroyAndWait(box);
}

// A table without a message (the choosers of a copy's source) has its list
// at the top, no empty strip above it; a message shows above the list. One
// box in turn, as the choosers keep theirs for later uses.
TEST(ListMessageBoxTest, TableWithoutAMessageStartsAtTheTop)
{
    auto* box = new ListMessageBox(nullptr);
    struct Row {
        const char* name;
        const char* message;
    };
    const Row rows[] = {
        {"no message", ""},
        {"a message", "Pick one"},
        {"no message again", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box->FillGrid(2, wxS("Choose source Keyboard Set"), wxString::FromUTF8(row.message),
                      {L"A", L"B", L"C", L"D"}, 2);
        for (int line = 0; line < 2; ++line)
            EXPECT_TRUE(box->SetRow(line, {L"Entry", L"1", L"2", L"3", L"4"}));
        box->FitTable();
        ASSERT_TRUE(ShowAndWait(box));
        wxStaticText* message = box->GetMessageText();
        const int gridTop = box->GetGrid()->GetPosition().y;
        if (*row.message) {
            EXPECT_TRUE(message->IsShown());
            EXPECT_GE(gridTop, message->GetRect().GetBottom());
        } else {
            // Only the grid's own border above it.
            EXPECT_EQ(gridTop, 5);
        }
        EXPECT_TRUE(LayoutIsSound(box));
        EXPECT_TRUE(ScreenshotShowsWindow(box, std::string("ListMessageBox-") + row.name));
        box->Hide();
        ASSERT_TRUE(WaitForServer(box, false));
    }
    DestroyAndWait(box);
}

// Whether the grid shows the row's text whole without scrolling sideways:
// its column lies within the grid's window and the row is as tall as the
// lines the text needs at that width. why receives the sizes when not.
bool ShowsWhole(CustomGrid* grid, int row, std::string& why)
{
    const int column = grid->GetColSize(0);
    const int shown = grid->GetGridWindow()->GetClientSize().x;
    const int text = grid->GetTextExtent(grid->GetCellValue(row, 0)).x;
    const int lines = (text + column - 1) / std::max(column, 1);
    why = "row " + std::to_string(row) + ": column " + std::to_string(column) + " px in " +
          std::to_string(shown) + " px shown, text " + std::to_string(text) + " px, row " +
          std::to_string(grid->GetRowSize(row)) + " px high";
    return column <= shown && grid->GetRowSize(row) >= lines * grid->GetCharHeight();
}

// List mode with long lines under a shown parent: the grid shows whole
// lines up to a readable width of 100 average characters and wraps them
// there beyond that (so does the message), it scrolls down when the lines
// are taller than the screen, the box sits in the middle of its parent as
// far as the screen allows and Return closes it through its default button.
TEST(ListMessageBoxTest, LongLinesWrapAtAReadableWidthAndReturnCloses)
{
    auto* parent =
        new wxFrame(nullptr, wxID_ANY, wxS("parent"), wxPoint(100, 80), wxSize(700, 500));
    ASSERT_TRUE(ShowAndWait(parent));
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxString shortMessage =
        wxS("Some of the TuneDeck data could not be read and is missing:");
    wxString longMessage;
    while (longMessage.length() < 400) longMessage += shortMessage + wxS(" ");

    struct Row {
        const char* name;
        std::vector<std::wstring> items;
        wxString message;
        bool wraps;  // at the readable width
        bool scrollsDown;
    };
    const std::wstring longLine =
        L"LISTDB.TDL: list 'Evening' (bank 0, position 3) refers to no entry named 'Harbour Lights'";
    // A damaged SET's report as opening gives it.
    const std::wstring damaged =
        L"SONG03.TDB: item 12 \"Harbour Lights\", the chunk at byte 40960: its header has the "
        L"invalid flags byte 0x7F and it claims 4294967295 bytes, but only 1830 bytes of the file "
        L"follow its header; 10 items from here on could not be read";
    std::vector<std::wstring> many(200, L"An entry among many");
    const Row rows[] = {
        {"a long line", {L"Alpha", longLine, L"Bravo"}, shortMessage, false, false},
        {"a damaged SET",
         {damaged, L"LISTDB.TDL: the file cannot be opened"},
         shortMessage,
         true,
         false},
        {"one word wider than the screen",
         {L"Alpha", std::wstring(600, L'W')},
         shortMessage,
         true,
         false},
        {"a message wider than the screen", {L"Alpha", L"Bravo"}, longMessage, true, false},
        {"taller than the screen", many, shortMessage, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* box = new ListMessageBox(parent);
        box->SetContents(3, wxS("Problems"), row.message, row.items);
        CustomGrid* grid = box->GetGrid();
        const int result = ShowModalWhile(box, [&] {
            ASSERT_TRUE(ShownOnScreen(box));
            EXPECT_TRUE(LayoutIsSound(box));
            const wxRect area = box->GetScreenRect();
            EXPECT_TRUE(screen.Contains(area)) << Text(area);
            // Centred on the parent where the screen allows it.
            const wxPoint middle = parent->GetScreenRect().GetPosition() + parent->GetSize() / 2;
            const wxPoint centre = area.GetPosition() + area.GetSize() / 2;
            EXPECT_NEAR(centre.x, middle.x, 2);
            // Wrapped at a readable width, with room for the borders, the
            // frame and a scroll bar.
            if (row.wraps) {
                EXPECT_LE(area.width, 100 * box->GetCharWidth() + 80) << Text(area);
                EXPECT_GT(area.width, 90 * box->GetCharWidth()) << Text(area);
            }
            if (!row.scrollsDown) {
                EXPECT_NEAR(centre.y, middle.y, 2);
            }
            // Every line whole, never a scroll bar across; one down beyond
            // the screen's height.
            std::string why;
            for (int line = 0; line < grid->GetNumberRows(); ++line)
                EXPECT_TRUE(ShowsWhole(grid, line, why)) << why;
            EXPECT_LE(grid->GetScrollRange(wxHORIZONTAL), grid->GetScrollThumb(wxHORIZONTAL));
            EXPECT_EQ(grid->GetScrollRange(wxVERTICAL) > grid->GetScrollThumb(wxVERTICAL),
                      row.scrollsDown)
                << grid->GetScrollRange(wxVERTICAL) << " " << grid->GetScrollThumb(wxVERTICAL);
            // The message whole within the box, and all of it.
            wxStaticText* message = box->GetMessageText();
            EXPECT_LE(message->GetRect().GetRight(), box->GetClientSize().x)
                << Text(message->GetRect()) << " in " << box->GetClientSize().x;
            EXPECT_GE(message->GetSize().x, message->GetBestSize().x);
            wxString said = message->GetLabelText();
            said.Replace(wxS("\n"), wxS(" "));
            wxString given = row.message;
            EXPECT_EQ(said.Trim().Freq(' '), given.Trim().Freq(' '));
            if (row.items.front() == L"Alpha" || row.items.front() == damaged) {
                EXPECT_TRUE(ScreenshotShowsWindow(box, std::string("ListMessageBox-") +
                                                           (row.wraps ? "wrapped-" : "") +
                                                           std::to_string(&row - rows)));
            }
            // Return, pressed as a key, closes the box.
            ASSERT_TRUE(FocusedOnScreen(box));
            wxUIActionSimulator keys;
            keys.MouseMove(area.GetPosition() + wxPoint(area.width / 2, 10));
            keys.Char(WXK_RETURN);
        });
        EXPECT_EQ(result, wxID_OK);
        DestroyAndWait(box);
    }
    DestroyAndWait(parent);
}

}  // namespace
