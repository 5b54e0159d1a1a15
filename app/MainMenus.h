// The main window's identifiers and its menu bar, built from one table of
// labels, identifiers and accelerators (the text after a tab). The library
// builds the window's accelerator table from these labels.
#pragma once

class wxMenu;
class wxMenuBar;

// Windows of the main window.
enum EMainWindowId {
    ID_MAIN_SPLITTER = 10030,
    ID_BOOK_PANEL = 10031,
    ID_DATA_LIST = 10032,
    ID_FILTER_CHECK = 10035,
    ID_LISTS_AREA = 10036,
    ID_LISTS_SPLITTER = 10037,
    ID_LISTS_PANEL = 10038,
    ID_LISTS_LIST = 10039,
    ID_CURRENT_PANEL = 10040,
    ID_CURRENT_LIST = 10041,
};

// Commands of the menus and the "Filter..." button.
enum EMainCommandId {
    ID_MENU_NEW = 10003,
    ID_MENU_OPEN = 10004,
    ID_MENU_SAVE = 10005,
    ID_MENU_SAVE_AS = 10006,
    ID_MENU_IMPORT_FILES = 10007,
    ID_MENU_EXPORT_BOOK = 10008,
    ID_MENU_EXPORT_CURRENT_LIST = 10009,
    ID_MENU_PREFERENCES = 10010,
    ID_MENU_QUIT = 10011,
    ID_MENU_UNDO = 10012,
    ID_MENU_REDO = 10013,
    ID_MENU_CUT = 10014,
    ID_MENU_COPY = 10015,
    ID_MENU_PASTE = 10016,
    ID_MENU_DELETE = 10017,
    ID_MENU_SELECT_ALL = 10018,
    ID_MENU_MOVE_UP = 10019,
    ID_MENU_MOVE_DOWN = 10020,
    ID_MENU_NEW_ENTRY = 10021,
    ID_MENU_NEW_STYLE = 10022,
    ID_MENU_NEW_MIDI = 10023,
    ID_MENU_NEW_MP3 = 10024,
    ID_MENU_NEW_LIST = 10025,
    ID_MENU_FIND_REPLACE = 10026,
    ID_MENU_FILTER = 10027,
    ID_MENU_USER_GUIDE = 10028,
    ID_MENU_ABOUT = 10029,
    ID_MENU_SONG_REMAP = 10042,
};

// Commands of the three context menus.
enum EContextCommandId {
    ID_DATA_EDIT = 10101,
    ID_DATA_NEW_STYLE = 10102,
    ID_DATA_NEW_MIDI = 10103,
    ID_DATA_NEW_MP3 = 10104,
    ID_DATA_CUT = 10105,
    ID_DATA_COPY = 10106,
    ID_DATA_PASTE = 10107,
    ID_DATA_DELETE = 10108,
    ID_DATA_SELECT_ALL = 10109,
    ID_LISTS_EDIT = 10201,
    ID_LISTS_NEW_LIST = 10202,
    ID_LISTS_DELETE = 10203,
    ID_LISTS_MOVE_UP = 10204,
    ID_LISTS_MOVE_DOWN = 10205,
    ID_CURRENT_EDIT = 10301,
    ID_CURRENT_NEW_STYLE = 10302,
    ID_CURRENT_NEW_MIDI = 10303,
    ID_CURRENT_NEW_MP3 = 10304,
    ID_CURRENT_CUT = 10305,
    ID_CURRENT_COPY = 10306,
    ID_CURRENT_PASTE = 10307,
    ID_CURRENT_DELETE = 10308,
    ID_CURRENT_SELECT_ALL = 10309,
    ID_CURRENT_MOVE_UP = 10310,
    ID_CURRENT_MOVE_DOWN = 10311,
    // The "New Entry" submenu item of the data and current list menus.
    ID_CONTEXT_NEW_ENTRY = 5117,
    // "Sort by" (the book), "Columns" (book, selected list): filled as shown.
    ID_CONTEXT_SORT_BY = 10110,
    ID_CONTEXT_COLUMNS = 10111,
};

// The three context menus.
enum class EContextMenu { DataList, ListsList, CurrentList };

// One row of the menu table.
struct SMenuRow {
    enum EKind { MENU_ITEM, MENU_SEPARATOR, MENU_SUBMENU_BEGIN, MENU_SUBMENU_END, MENU_TITLE };
    EKind kind;
    int id;             // 0 for separators, titles and submenu ends
    const char* label;  // title, item label (accelerator after a tab) or submenu label
};

// The rows of the menu bar in order: each MENU_TITLE starts a menu.
const SMenuRow* GetMainMenuRows(unsigned& count);

// A new context menu as its table gives it; the caller owns it.
wxMenu* BuildContextMenu(EContextMenu menu);

// The menu bar as the table gives it (Edit still holding Undo, Redo, the
// separator after them and "Find and Replace...").
wxMenuBar* BuildMainMenuBar();

// Removes from the Edit menu the items the editor does not offer (Undo,
// Redo, "Find and Replace...") and then the separator that is first.
void RemoveUnofferedEditItems(wxMenuBar* bar);
