/*
 * Turns constant row tables into the main menu bar and the context menus of three lists. BuildRows
 * walks a table once, keeping the current menu and a stack of open submenus, and passes each
 * titled menu to a callback. The menu bar takes its menus through that callback, while a context
 * menu is filled directly. RemoveUnofferedEditItems works afterwards on a finished bar, so the
 * table itself keeps the full set of rows.
 */
#include "app/MainMenus.h"

#include <vector>

#include <wx/menu.h>

namespace {

// Row order is menu order. Each submenu begin needs its end before the next title, and the first
// row must be a title because the bar is built without a starting menu. Text after the tab is the
// shortcut.
const SMenuRow kRows[] = {
    {SMenuRow::MENU_TITLE, 0, "&File"},
    {SMenuRow::MENU_ITEM, ID_MENU_NEW, "&New"},
    {SMenuRow::MENU_ITEM, ID_MENU_OPEN, "&Open...\tCtrl+O"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_SAVE, "&Save\tCtrl+S"},
    {SMenuRow::MENU_ITEM, ID_MENU_SAVE_AS, "Save &As...\tCtrl+Shift+S"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_IMPORT_FILES, "&Import Files...\tCtrl+I"},
    {SMenuRow::MENU_ITEM, ID_MENU_EXPORT_BOOK, "&Export Book...\tCtrl+E"},
    {SMenuRow::MENU_ITEM, ID_MENU_EXPORT_CURRENT_LIST, "E&xport Current List\tCtrl+Shift+E"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_PREFERENCES, "&Preferences..."},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_QUIT, "&Quit\tCtrl+Q"},

    {SMenuRow::MENU_TITLE, 0, "&Edit"},
    {SMenuRow::MENU_ITEM, ID_MENU_UNDO, "Undo\tCtrl+Z"},
    {SMenuRow::MENU_ITEM, ID_MENU_REDO, "Redo\tCtrl+Y"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_CUT, "Cut\tCtrl+X"},
    {SMenuRow::MENU_ITEM, ID_MENU_COPY, "Copy\tCtrl+C"},
    {SMenuRow::MENU_ITEM, ID_MENU_PASTE, "Paste\tCtrl+V"},
    {SMenuRow::MENU_ITEM, ID_MENU_DELETE, "Delete\tDel"},
    {SMenuRow::MENU_ITEM, ID_MENU_SELECT_ALL, "Select All\tCtrl+A"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_MOVE_UP, "Move &Up\tCtrl+Up"},
    {SMenuRow::MENU_ITEM, ID_MENU_MOVE_DOWN, "Move &Down\tCtrl+Down"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_SUBMENU_BEGIN, ID_MENU_NEW_ENTRY, "New Entry"},
    {SMenuRow::MENU_ITEM, ID_MENU_NEW_STYLE, "Style\tCtrl+N"},
    {SMenuRow::MENU_ITEM, ID_MENU_NEW_MIDI, "MIDI\tCtrl+Shift+N"},
    {SMenuRow::MENU_ITEM, ID_MENU_NEW_MP3, "MP3\tAlt+N"},
    {SMenuRow::MENU_SUBMENU_END, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_NEW_LIST, "New List\tCtrl+L"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_MENU_FIND_REPLACE, "Find and Replace..."},
    {SMenuRow::MENU_ITEM, ID_MENU_FILTER, "Filter...\tCtrl+F"},
    {SMenuRow::MENU_ITEM, ID_MENU_SONG_REMAP, "Song Remap...\tCtrl+R"},

    {SMenuRow::MENU_TITLE, 0, "&Help"},
    {SMenuRow::MENU_ITEM, ID_MENU_USER_GUIDE, "TuneDeck Editor User &Guide\tF1"},
    {SMenuRow::MENU_ITEM, ID_MENU_ABOUT, "&About..."},
};

// Has no title row, so every row lands in the menu passed as first. "Sort by" and "Columns" have
// no rows between begin and end and are attached as empty submenus.
const SMenuRow kDataListRows[] = {
    {SMenuRow::MENU_ITEM, ID_DATA_EDIT, "&Edit"},
    {SMenuRow::MENU_SUBMENU_BEGIN, ID_CONTEXT_NEW_ENTRY, "New Entry"},
    {SMenuRow::MENU_ITEM, ID_DATA_NEW_STYLE, "Style\tCtrl+N"},
    {SMenuRow::MENU_ITEM, ID_DATA_NEW_MIDI, "MIDI\tCtrl+Shift+N"},
    {SMenuRow::MENU_ITEM, ID_DATA_NEW_MP3, "MP3\tAlt+N"},
    {SMenuRow::MENU_SUBMENU_END, 0, nullptr},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_DATA_CUT, "Cut\tCtrl+X"},
    {SMenuRow::MENU_ITEM, ID_DATA_COPY, "Copy\tCtrl+C"},
    {SMenuRow::MENU_ITEM, ID_DATA_PASTE, "Paste\tCtrl+V"},
    {SMenuRow::MENU_ITEM, ID_DATA_DELETE, "Delete\tDel"},
    {SMenuRow::MENU_ITEM, ID_DATA_SELECT_ALL, "Select All\tCtrl+A"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_SUBMENU_BEGIN, ID_CONTEXT_SORT_BY, "Sort by"},
    {SMenuRow::MENU_SUBMENU_END, 0, nullptr},
    {SMenuRow::MENU_SUBMENU_BEGIN, ID_CONTEXT_COLUMNS, "Columns"},
    {SMenuRow::MENU_SUBMENU_END, 0, nullptr},
};

const SMenuRow kListsListRows[] = {
    {SMenuRow::MENU_ITEM, ID_LISTS_EDIT, "&Edit"},
    {SMenuRow::MENU_ITEM, ID_LISTS_NEW_LIST, "New List\tCtrl+L"},
    {SMenuRow::MENU_ITEM, ID_LISTS_DELETE, "Delete\tDel"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_LISTS_MOVE_UP, "Move &Up\tCtrl+Up"},
    {SMenuRow::MENU_ITEM, ID_LISTS_MOVE_DOWN, "Move &Down\tCtrl+Down"},
};

// Cut, copy and the like have their own identifiers here, apart from the data list's, so a command
// tells which list it is for; the "New Entry" and "Columns" submenus share theirs.
const SMenuRow kCurrentListRows[] = {
    {SMenuRow::MENU_ITEM, ID_CURRENT_EDIT, "&Edit"},
    {SMenuRow::MENU_SUBMENU_BEGIN, ID_CONTEXT_NEW_ENTRY, "New Entry"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_NEW_STYLE, "Style\tCtrl+N"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_NEW_MIDI, "MIDI\tCtrl+Shift+N"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_NEW_MP3, "MP3\tAlt+N"},
    {SMenuRow::MENU_SUBMENU_END, 0, nullptr},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_CURRENT_CUT, "Cut\tCtrl+X"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_COPY, "Copy\tCtrl+C"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_PASTE, "Paste\tCtrl+V"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_DELETE, "Delete\tDel"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_SELECT_ALL, "Select All\tCtrl+A"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_ITEM, ID_CURRENT_MOVE_UP, "Move &Up\tCtrl+Up"},
    {SMenuRow::MENU_ITEM, ID_CURRENT_MOVE_DOWN, "Move &Down\tCtrl+Down"},
    {SMenuRow::MENU_SEPARATOR, 0, nullptr},
    {SMenuRow::MENU_SUBMENU_BEGIN, ID_CONTEXT_COLUMNS, "Columns"},
    {SMenuRow::MENU_SUBMENU_END, 0, nullptr},
};

// Builds the rows into menus: a title row starts a new menu, handed to
// take together with its title; rows before any title go into first.
template <typename TakeMenu>
void BuildRows(const SMenuRow* rows, unsigned count, wxMenu* first, TakeMenu take)
{
    wxMenu* menu = first;
    wxString title;
    // The open submenus, innermost last, with their identifiers and labels.
    struct SOpenSubmenu {
        wxMenu* parent;
        wxMenu* submenu;
        int id;
        const char* label;
    };
    // Used as a stack, so submenus can nest to any depth.
    std::vector<SOpenSubmenu> open;
    // Captures by reference, so it follows both a new title's menu and the innermost open submenu.
    auto current = [&]() { return open.empty() ? menu : open.back().submenu; };
    for (unsigned index = 0; index < count; ++index) {
        const SMenuRow& row = rows[index];
        switch (row.kind) {
        case SMenuRow::MENU_TITLE:
            // Hands over the previous menu while title still holds its text; the lines below
            // replace both. The test against first keeps the caller's own menu from being handed
            // out.
            if (menu && menu != first) take(menu, title);
            menu = new wxMenu;
            title = wxString::FromUTF8(row.label);
            break;
        case SMenuRow::MENU_ITEM:
            current()->Append(row.id, wxString::FromUTF8(row.label), wxEmptyString, wxITEM_NORMAL);
            break;
        case SMenuRow::MENU_SEPARATOR: current()->AppendSeparator(); break;
        case SMenuRow::MENU_SUBMENU_BEGIN:
            // The parent is worked out before the push, so it is the enclosing menu and not the
            // new submenu.
            open.push_back({current(), new wxMenu, row.id, row.label});
            break;
        case SMenuRow::MENU_SUBMENU_END: {
            // A copy, because pop_back destroys the element. An end row without a begin would read
            // an empty vector here.
            const SOpenSubmenu done = open.back();
            open.pop_back();
            // Attached only once filled. The parent gets no rows between begin and end, so the
            // submenu still sits where its begin row stands.
            done.parent->Append(done.id, wxString::FromUTF8(done.label), done.submenu);
            break;
        }
        }
    }
    // No title row follows the last menu, so it is handed over here: File goes when Edit starts,
    // Edit when Help starts, and Help at this point.
    if (menu && menu != first) take(menu, title);
}

}  // namespace

// The caller receives a new menu and owns it. Any value other than DataList and ListsList gives
// the current list's menu.
wxMenu* BuildContextMenu(EContextMenu which)
{
    auto* menu = new wxMenu;
    // Taking the table by reference keeps its array type, which std::size needs; a pointer would
    // lose the length. The callback is empty because these tables have no titles.
    const auto build = [menu](const auto& rows) {
        BuildRows(rows, std::size(rows), menu, [](wxMenu*, const wxString&) {});
    };
    if (which == EContextMenu::DataList)
        build(kDataListRows);
    else if (which == EContextMenu::ListsList)
        build(kListsListRows);
    else
        build(kCurrentListRows);
    return menu;
}

// Gives out the static table itself, so there is nothing to free; count receives its length.
const SMenuRow* GetMainMenuRows(unsigned& count)
{
    count = std::size(kRows);
    return kRows;
}

wxMenuBar* BuildMainMenuBar()
{
    auto* bar = new wxMenuBar;
    // With no first menu, each title's menu goes to the bar in table order, and the bar owns it
    // from then on.
    BuildRows(kRows, std::size(kRows), nullptr,
              [bar](wxMenu* menu, const wxString& title) { bar->Append(menu, title); });
    return bar;
}

// Can run again without harm: identifiers already gone are skipped, and the first item is then no
// longer a separator.
void RemoveUnofferedEditItems(wxMenuBar* bar)
{
    if (!bar) return;
    // FindMenu ignores the mnemonic mark, so "Edit" matches the table's "&Edit".
    const int editIndex = bar->FindMenu(wxS("Edit"));
    if (editIndex == wxNOT_FOUND) return;
    wxMenu* edit = bar->GetMenu(editIndex);
    for (int id : {ID_MENU_UNDO, ID_MENU_REDO, ID_MENU_FIND_REPLACE})
        if (edit->FindItem(id)) edit->Destroy(id);
    // Undo and Redo were the first two items, so their separator is now on top and would show as a
    // stray line above Cut.
    if (edit->GetMenuItemCount() > 0) {
        wxMenuItem* first = edit->FindItemByPosition(0);
        if (first && first->IsSeparator()) edit->Destroy(first);
    }
}
