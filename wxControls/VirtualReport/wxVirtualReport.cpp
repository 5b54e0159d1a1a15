#include "wxControls/VirtualReport/wxVirtualReport.h"

#include "wxControls/VirtualReport/ColourValue.h"
#include "wxControls/VirtualReport/SortArrows.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include <wx/confbase.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>

namespace Lumora {
namespace Pellis {

namespace {

// The image list and the row attribute that every control shares, and the
// number of live controls that decides when the list goes.
struct SSharedResources {
    wxImageList* images = nullptr;
    int liveControls = 0;
};

SSharedResources& Shared()
{
    static SSharedResources shared;
    return shared;
}

// What a column's width is made of when the generic list control sizes it
// to its contents (pixels).
struct SColumnExtents {
    int title = 0;        // the title's text
    int titleImage = -1;  // the picture in the header, -1 for none
    bool rows = false;
    int widestCell = 0;  // the widest cell's text
    int cellImage = -1;  // the picture in every cell of the column, -1 for none
};

// The generic list control's sizing to contents with its title
// (wxLIST_AUTOSIZE_USEHEADER) on GTK, from the same extents: 10 pixels
// around what is measured, 6 more on each side of the title, 2 between the
// header's picture and the title and 5 between a cell's picture and its
// text; at least 10 for an empty column.
int GenericAutosizeWidth(const SColumnExtents& extents)
{
    constexpr int kMargin = 10;
    constexpr int kTitleExtra = 6;
    constexpr int kTitleImageGap = 2;
    constexpr int kCellImageGap = 5;
    int widest = kMargin;
    int title = extents.title + kMargin + 2 * kTitleExtra;
    if (extents.titleImage >= 0) title += extents.titleImage + kTitleImageGap;
    widest = std::max(widest, title);
    if (extents.rows) {
        const int image = extents.cellImage >= 0 ? extents.cellImage + kCellImageGap : 0;
        widest = std::max(widest, image + extents.widestCell);
    }
    return widest + kMargin;
}

wxItemAttr& SharedRowAttr()
{
    static wxItemAttr attr;
    return attr;
}

// The pictures at the screen's scale: images of the device's pixels,
// marked with the scale, which the list draws at the layout's 16 x 16.
wxImageList* MakeArrowImages(double scale)
{
    const int side = ScaledArrowImageSize(scale);
    auto* images = new wxImageList(kSortArrowImageSize, kSortArrowImageSize, true);
    for (int picture = 0; picture < kSortArrowPictures; ++picture) {
        wxImage image(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const uint32_t rgb = ScaledSortArrowPixel(picture, x, y, scale);
                image.SetRGB(x, y, static_cast<unsigned char>(rgb >> 16),
                             static_cast<unsigned char>(rgb >> 8), static_cast<unsigned char>(rgb));
            }
        }
        image.SetMaskColour(static_cast<unsigned char>(kArrowBackground >> 16),
                            static_cast<unsigned char>(kArrowBackground >> 8),
                            static_cast<unsigned char>(kArrowBackground));
        wxBitmap bitmap(image);
        if (side != kSortArrowImageSize) bitmap.SetScaleFactor(scale);
        images->Add(bitmap);
    }
    return images;
}

long ToConfigValue(const wxColour& colour)
{
    return static_cast<long>(
        EncodeColourValue(SColourRGB{colour.Red(), colour.Green(), colour.Blue()}));
}

wxColour FromConfigValue(long value)
{
    const SColourRGB rgb = DecodeColourValue(static_cast<uint32_t>(value));
    return wxColour(rgb.red, rgb.green, rgb.blue);
}

wxColour ReadColour(wxConfigBase* config, const wxString& key, const wxColour& current)
{
    long value = 0;
    if (!config->Read(key, &value, ToConfigValue(current))) return current;
    return FromConfigValue(value);
}

wxString ColumnKey(int slot, const char* what)
{
    return wxString::Format(wxS("Column.%d.%s"), slot, what);
}

// A width read from the file: any negative value sizes to the contents.
int ColumnWidthFromConfig(long width)
{
    if (width == wxLIST_AUTOSIZE_USEHEADER) return wxLIST_AUTOSIZE_USEHEADER;
    if (width < 0 || width > 0x7FFF) return wxLIST_AUTOSIZE;
    return static_cast<int>(width);
}

}  // namespace

// --- Rows

long wxVirtualReportRow::GetItemData()
{
    if (index < 0 || index >= report->GetItemCount()) return 0;
    return static_cast<long>(report->wxListCtrl::GetItemData(index));
}

IVirtualRow* wxVirtualReportRow::GetPrevious() { return report->GetRow(index - 1); }

IVirtualRow* wxVirtualReportRow::GetNext() { return report->GetRow(index + 1); }

IVirtualRow* wxVirtualReportRow::GetNextSelected()
{
    if (index < 0 || index >= report->GetItemCount()) return nullptr;
    return report->GetRow(
        static_cast<int>(report->GetNextItem(index, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
}

void wxVirtualReportRow::Select(bool select)
{
    // A row handed out before the rows shrank names no item any more.
    if (index < 0 || index >= report->GetItemCount()) return;
    report->SetItemState(index, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    report->SetItemState(index, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    report->EnsureVisible(index);
}

bool wxVirtualReportRow::IsSelected()
{
    if (index < 0 || index >= report->GetItemCount()) return false;
    return report->GetItemState(index, wxLIST_STATE_SELECTED) != 0;
}

// --- The control

wxIMPLEMENT_DYNAMIC_CLASS(wxVirtualReport, wxListView);

wxBEGIN_EVENT_TABLE(wxVirtualReport, wxListView)
    EVT_LIST_COL_RIGHT_CLICK(wxID_ANY, wxVirtualReport::OnColRightClick)
    EVT_LIST_COL_CLICK(wxID_ANY, wxVirtualReport::OnColClick)
    EVT_MENU(wxID_ANY, wxVirtualReport::OnFieldMenu)
    EVT_LIST_COL_END_DRAG(wxID_ANY, wxVirtualReport::OnColEndDrag)
wxEND_EVENT_TABLE()

wxVirtualReport::wxVirtualReport() = default;

wxVirtualReport::wxVirtualReport(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxValidator& validator,
                                 const wxString& name)
{
    Create(parent, id, pos, size, style, validator, name);
}

bool wxVirtualReport::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxValidator& validator,
                             const wxString& name)
{
    const long viewMode = wxLC_ICON | wxLC_SMALL_ICON | wxLC_LIST;
    if (!wxListView::Create(parent, id, pos, size, (style & ~viewMode) | wxLC_REPORT | wxLC_VIRTUAL,
                            validator, name))
        return false;
    sortingEnabled = true;
    Reset();
    SSharedResources& shared = Shared();
    if (!shared.images) shared.images = MakeArrowImages(GetContentScaleFactor());
    ++shared.liveControls;
    counted = true;
    SetImageList(shared.images, wxIMAGE_LIST_SMALL);
    altBackground = GetBackgroundColour();
    if (wxWindow* inner = GetRowsWindow(); inner && inner != this)
        inner->Bind(wxEVT_PAINT, &wxVirtualReport::OnPaint, this);
    KeysSelectAtOnce(this);
    return true;
}

wxVirtualReport::~wxVirtualReport()
{
    IVirtualReportDataProviderW* old = provider;
    provider = nullptr;
    widener.SetProvider(nullptr);
    if (old) old->SetViewer(nullptr);
    ReleaseFieldMenu();
    rows.clear();
    if (counted) {
        SetImageList(nullptr, wxIMAGE_LIST_SMALL);
        SSharedResources& shared = Shared();
        if (--shared.liveControls == 0) {
            delete shared.images;
            shared.images = nullptr;
        }
    }
}

wxImageList* wxVirtualReport::GetSharedImageList() { return Shared().images; }

wxWindow* wxVirtualReport::GetRowsWindow() const
{
    // The generic control draws its rows on an inner window (m_mainWin); its
    // class is private to the library, so it is found among the children by
    // its address.
    for (wxWindow* child : GetChildren())
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) return child;
    return const_cast<wxVirtualReport*>(this);
}

// --- IViewer

void wxVirtualReport::OnBeginUpdate() { Freeze(); }

void wxVirtualReport::OnEndUpdate()
{
    if (IsFrozen()) Thaw();
    OnUpdate();
}

void wxVirtualReport::OnUpdate()
{
    const int count = provider ? std::max(0, provider->GetRowCount()) : 0;
    SetItemCount(count);
    if (count > 0) {
        KeepCurrentRow(this);
        RefreshItems(0, count - 1);
    } else {
        DeleteAllItems();
    }
}

void KeepCurrentRow(wxListView* list)
{
    if (list && list->GetItemCount() > 0 && list->GetFocusedItem() == -1)
        list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
}

void KeysSelectAtOnce(wxListView* list)
{
    if (!list) return;
    // The generic list hands the keys of its inner window to the control
    // first; a native list gets them itself.
    list->Bind(wxEVT_CHAR, [list](wxKeyEvent& event) {
        event.Skip();
        if (list->GetItemCount() == 0) return;
        const int key = event.GetKeyCode();
        const bool moves = key == WXK_UP || key == WXK_DOWN || key == WXK_HOME || key == WXK_END ||
                           key == WXK_PAGEUP || key == WXK_PAGEDOWN;
        if (!moves && key != WXK_SPACE) return;
        // The list moves from its current row; without one it ignores the key.
        KeepCurrentRow(list);
        if (event.HasAnyModifiers()) return;
        const long current = list->GetFocusedItem();
        if (current < 0 || current >= list->GetItemCount()) return;
        const bool selected = list->IsSelected(current);
        // Space selects the current row the user hears; a list of one
        // selection would take it for the row's activation instead.
        // Up and Down move from the current row and select the row they
        // come to; where there is none to come to (Up on the first row,
        // Down on the last) the list would ignore the key, and the current
        // row itself is selected.
        const bool atEdge = (key == WXK_UP && current == 0) ||
                            (key == WXK_DOWN && current == list->GetItemCount() - 1);
        if (selected || !(key == WXK_SPACE || atEdge)) return;
        list->SetItemState(current, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->EnsureVisible(current);
        event.Skip(false);
    });
}

void ReturnActivatesCurrentRow(wxListView* list)
{
    if (!list) return;
    // Seen before the generic list's own handling, which then activates
    // the row selected here.
    list->Bind(wxEVT_CHAR, [list](wxKeyEvent& event) {
        event.Skip();
        const int key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() ||
            list->GetSelectedItemCount() > 0)
            return;
        const long current = list->GetFocusedItem();
        if (current < 0 || current >= list->GetItemCount()) return;
        list->SetItemState(current, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    });
}

// --- Attaching

void wxVirtualReport::SetDataProvider(IVirtualReportDataProvider* narrow)
{
    Attach(nullptr, narrow);
}

void wxVirtualReport::AttachDataProvider(IVirtualReportDataProviderW* direct)
{
    Attach(direct, nullptr);
}

void wxVirtualReport::Reset()
{
    // The old provider forgets this control before anything else changes.
    IVirtualReportDataProviderW* old = provider;
    provider = nullptr;
    if (old) old->SetViewer(nullptr);
    widener.SetProvider(nullptr);
    ReleaseFieldMenu();
    rows.clear();
    columnMap.Clear();
    widthSetByUser.clear();
    dropMarker = -1;
    if (m_mainWin) {
        DeleteAllColumns();
        DeleteAllItems();
    }
}

void wxVirtualReport::ReleaseFieldMenu()
{
    delete fieldMenu;
    fieldMenu = nullptr;
    if (reservedMenuIds > 0) UnreserveControlId(firstMenuId, reservedMenuIds);
    firstMenuId = -1;
    reservedMenuIds = 0;
}

void wxVirtualReport::Attach(IVirtualReportDataProviderW* direct,
                             IVirtualReportDataProvider* narrow)
{
    Reset();
    if (narrow) {
        widener.SetProvider(narrow);
        provider = &widener;
    } else {
        provider = direct;
    }
    if (!provider) return;
    provider->SetViewer(static_cast<IVirtualReport*>(this));
    const int count = std::max(0, provider->GetFieldCount());
    columnMap.Reset(count);
    widthSetByUser.assign(static_cast<size_t>(count), false);
    fieldMenu = new wxMenu;
    if (count > 0) {
        // The field items, then the items that sort by a field.
        firstMenuId = NewControlId(2 * count);
        reservedMenuIds = 2 * count;
    }
    for (int field = 0; field < count; ++field) {
        InsertFieldColumn(field, field);
        // A menu item needs a label: a field without a title gets a blank one.
        const wxString title = FieldTitle(field);
        fieldMenu->AppendCheckItem(firstMenuId + field, title.empty() ? wxString(wxS(" ")) : title);
        fieldMenu->Check(firstMenuId + field, true);
    }
}

wxString wxVirtualReport::FieldTitle(int field) const
{
    const wchar_t* title = provider ? provider->GetFieldTitleW(field) : nullptr;
    return title ? wxString(title) : wxString();
}

void wxVirtualReport::InsertFieldColumn(int column, int field)
{
    InsertColumn(column, FieldTitle(field), wxLIST_FORMAT_LEFT);
}

// --- Rows as the providers see them

IVirtualRow* wxVirtualReport::HitTest(wxPoint point)
{
    int flags = 0;
    const long index = wxListView::HitTest(point, flags);
    return GetRow(static_cast<int>(index));
}

IVirtualRow* wxVirtualReport::GetRow(int index)
{
    if (index < 0 || index >= GetItemCount()) return nullptr;
    const size_t slot = static_cast<size_t>(index);
    if (slot >= rows.size()) rows.resize(slot + 1);
    if (!rows[slot]) rows[slot] = std::make_unique<wxVirtualReportRow>(this, index);
    return rows[slot].get();
}

IVirtualRow* wxVirtualReport::GetFirstSelected()
{
    return GetRow(static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
}

int wxVirtualReport::GetSelectedCount() { return GetSelectedItemCount(); }

void wxVirtualReport::SelectAll(bool select)
{
    Freeze();
    if (select) {
        const long count = GetItemCount();
        for (long item = 0; item < count; ++item)
            SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    } else {
        long item = -1;
        while ((item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
            SetItemState(item, 0, wxLIST_STATE_SELECTED);
    }
    Thaw();
}

// --- Sorting

void wxVirtualReport::EnableSorting(bool enable)
{
    if (!enable) {
        if (FieldToColumn(0) == -1) ShowField(0);
        sortingEnabled = true;
        SetSortIndicator(FieldToColumn(0), false);
        ClearColumnImages();
    }
    sortingEnabled = enable;
}

int wxVirtualReport::GetSortColumn() const
{
    return sortingEnabled ? columnMap.GetSortColumn() : -1;
}

void wxVirtualReport::SetSortIndicator(int column, bool ascending)
{
    if (!sortingEnabled || !provider) return;
    const int field = columnMap.GetField(column);
    if (field < 0) return;
    const int old = columnMap.GetSortColumn();
    if (old >= 0 && old < GetColumnCount()) SetColumnArrow(old, -1);
    columnMap.SetSort(column, ascending);
    provider->SortByField(field, ascending);
    SetColumnArrow(column, ascending ? kSortArrowUp : kSortArrowDown);
    Refresh();
}

void wxVirtualReport::SetColumnArrow(int column, int picture)
{
    if (column < 0 || column >= GetColumnCount()) return;
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    if (!GetColumn(column, item)) return;
    item.SetMask(wxLIST_MASK_IMAGE);
    item.SetImage(picture);
    SetColumn(column, item);
}

void wxVirtualReport::ClearColumnImages()
{
    for (int column = 0; column < GetColumnCount(); ++column) SetColumnArrow(column, -1);
}

void wxVirtualReport::OnColClick(wxListEvent& event)
{
    if (!sortingEnabled) return;
    SortByColumn(event.GetColumn());
}

void wxVirtualReport::SortByColumn(int column)
{
    const bool ascending = column == columnMap.GetSortColumn() ? !columnMap.IsAscending() : true;
    SetSortIndicator(column, ascending);
}

// --- Fields

void wxVirtualReport::OnColRightClick(wxListEvent& event)
{
    if (fieldMenu) PopupMenu(fieldMenu, event.GetPoint());
}

void wxVirtualReport::FillHeaderMenus(wxMenu* menu, int sortById, int columnsId)
{
    wxMenuItem* sortBy = menu ? menu->FindItem(sortById) : nullptr;
    wxMenuItem* columns = menu ? menu->FindItem(columnsId) : nullptr;
    for (wxMenuItem* item : {sortBy, columns}) {
        wxMenu* submenu = item ? item->GetSubMenu() : nullptr;
        if (!submenu) continue;
        while (submenu->GetMenuItemCount() > 0) submenu->Destroy(submenu->FindItemByPosition(0));
        // Its commands come to this control whichever window shows the menu.
        submenu->Unbind(wxEVT_MENU, &wxVirtualReport::OnFieldMenu, this);
        submenu->Bind(wxEVT_MENU, &wxVirtualReport::OnFieldMenu, this);
        const int fieldCount = columnMap.GetFieldCount();
        if (item == columns) {
            for (int field = 0; field < fieldCount; ++field) {
                const wxString title = FieldTitle(field);
                submenu->AppendCheckItem(firstMenuId + field, title.empty() ? wxS(" ") : title);
                submenu->Check(firstMenuId + field, FieldToColumn(field) != -1);
            }
            continue;
        }
        // One item per column shown, the sort column's ticked. Check items:
        // the toolkit reports no choice of a radio item already ticked.
        for (int column = 0; sortingEnabled && column < GetColumnCount(); ++column) {
            const int field = columnMap.GetField(column);
            const wxString title = FieldTitle(field);
            submenu->AppendCheckItem(firstMenuId + fieldCount + field,
                                     title.empty() ? wxS(" ") : title);
            if (column == GetSortColumn()) submenu->Check(firstMenuId + fieldCount + field, true);
        }
    }
}

void wxVirtualReport::OnFieldMenu(wxCommandEvent& event)
{
    // Commands of other menus (a context menu shown from this control) go
    // on to the parents.
    const int fieldCount = columnMap.GetFieldCount();
    if (!fieldMenu || firstMenuId == -1 || event.GetId() < firstMenuId ||
        event.GetId() - firstMenuId >= 2 * fieldCount) {
        event.Skip();
        return;
    }
    if (event.GetId() - firstMenuId >= fieldCount) {
        if (sortingEnabled) SortByColumn(FieldToColumn(event.GetId() - firstMenuId - fieldCount));
        return;
    }
    const int field = event.GetId() - firstMenuId;
    const bool hidden = FieldToColumn(field) == -1;
    if (!hidden && GetColumnCount() == 1) {
        fieldMenu->Check(event.GetId(), true);
        return;
    }
    if (hidden)
        ShowField(field);
    else
        HideField(field);
}

void wxVirtualReport::ShowField(int field)
{
    if (!provider) return;
    int column = -1;
    switch (columnMap.Show(field, column)) {
    case CReportColumnMap::kChanged: break;
    case CReportColumnMap::kAlreadyShown:
        wxLogDebug(wxS("wxVirtualReport::ShowField(): attempting to show an already shown field!"));
        return;
    case CReportColumnMap::kNothingToShow:
        wxLogDebug(wxS("wxVirtualReport::ShowField(): nothing more to show!"));
        return;
    case CReportColumnMap::kNoFreeColumn:
        wxLogDebug(wxS("wxVirtualReport::ShowField(): no more free columns!"));
        return;
    default: return;
    }
    InsertFieldColumn(column, field);
    // The column comes back at the default width, not one the user set.
    widthSetByUser[static_cast<size_t>(field)] = false;
    if (fieldMenu) fieldMenu->Check(firstMenuId + field, true);
    Refresh();
}

void wxVirtualReport::HideField(int field)
{
    if (!provider) return;
    int column = -1;
    bool sortHidden = false;
    switch (columnMap.Hide(field, column, sortHidden)) {
    case CReportColumnMap::kChanged: break;
    case CReportColumnMap::kAlreadyHidden:
        wxLogDebug(
            wxS("wxVirtualReport::HideField(): attempting to hide an already hidden field!"));
        return;
    default: return;
    }
    DeleteColumn(column);
    if (fieldMenu) fieldMenu->Check(firstMenuId + field, false);
    if (sortHidden) SetSortIndicator(0, true);
}

// --- Drop marker

void wxVirtualReport::SetDropMarker(int index)
{
    dropMarker = index < -1 ? 0 : index;
    Refresh();
}

void wxVirtualReport::ClearDropMarker()
{
    dropMarker = -1;
    Refresh();
}

int wxVirtualReport::GetDropMarkerY() const
{
    if (dropMarker == -1) return -1;
    const long count = GetItemCount();
    if (count <= 0) return 0;
    wxRect bounds;
    const long item = std::min<long>(dropMarker, count - 1);
    if (!GetItemRect(item, bounds, wxLIST_RECT_BOUNDS)) return 0;
    int y = dropMarker >= count ? bounds.y + bounds.height - 1 : bounds.y;
    // The item rectangles are in the control's coordinates, the line is
    // drawn on the inner window below the header. That window scrolls by
    // whole rows, so the top row starts at its y = 0; measuring from the top
    // row's rectangle keeps the line on the row edges whatever the header
    // adds to the rectangles.
    const wxWindow* inner = GetRowsWindow();
    if (inner != this) {
        wxRect top;
        if (GetItemRect(GetTopItem(), top, wxLIST_RECT_BOUNDS))
            y -= top.y;
        else
            y -= inner->GetPosition().y;
    }
    return y;
}

void wxVirtualReport::OnPaint(wxPaintEvent& event)
{
    wxWindow* inner = GetRowsWindow();
    if (dropMarker == -1 || paintingRows || inner == this) {
        event.Skip();
        return;
    }
    // The rows first: the inner window's own handler, reached by handing it
    // the event once more while this handler steps aside.
    paintingRows = true;
    inner->GetEventHandler()->ProcessEventLocally(event);
    paintingRows = false;

    wxPaintDC dc(inner);
    dc.SetDeviceOrigin(0, 0);
    dc.SetPen(wxPen(GetTextColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int y = GetDropMarkerY();
    dc.DrawLine(0, y, inner->GetClientSize().x, y);
}

// --- Row appearance

wxString wxVirtualReport::OnGetItemText(long item, long column) const
{
    if (!provider) return wxString();
    const int field = columnMap.GetField(static_cast<int>(column));
    if (field < 0) return wxString();
    wxVirtualReportRow row(const_cast<wxVirtualReport*>(this), static_cast<int>(item));
    const wchar_t* text = provider->GetCellTextW(&row, field);
    return text ? wxString(text) : wxString();
}

int wxVirtualReport::OnGetItemImage(long) const { return kSortArrowNone; }

wxItemAttr* wxVirtualReport::OnGetItemAttr(long item) const
{
    wxItemAttr& attr = SharedRowAttr();
    attr.SetBackgroundColour(item % 2 == 1 ? altBackground : GetBackgroundColour());
    attr.SetTextColour(GetTextColour());
    attr.SetFont(GetFont());
    if (provider) {
        wxVirtualReportRow row(const_cast<wxVirtualReport*>(this), static_cast<int>(item));
        int style = 0;
        unsigned long colour = 0;
        if (provider->GetRowColours(&row, 0, &style, &colour)) {
            attr.SetTextColour(FromConfigValue(static_cast<long>(colour & 0xFFFFFFu)));
            wxFont font = GetFont();
            if (style == kFontStyleBold || style == (kFontStyleBold | kFontStyleItalic))
                font.SetWeight(wxFONTWEIGHT_BOLD);
            if (style == kFontStyleItalic || style == (kFontStyleBold | kFontStyleItalic))
                font.SetStyle(wxFONTSTYLE_ITALIC);
            attr.SetFont(font);
        }
    }
    return &attr;
}

// --- Column widths

bool wxVirtualReport::IsColumnWidthSetByUser(int column) const
{
    const int field = columnMap.GetField(column);
    return field >= 0 && static_cast<size_t>(field) < widthSetByUser.size() &&
           widthSetByUser[static_cast<size_t>(field)];
}

void wxVirtualReport::OnColEndDrag(wxListEvent& event)
{
    // The list has taken the new width; it is the user's from now on.
    const int field = columnMap.GetField(event.GetColumn());
    if (field >= 0 && static_cast<size_t>(field) < widthSetByUser.size())
        widthSetByUser[static_cast<size_t>(field)] = true;
    event.Skip();
}

void wxVirtualReport::FitColumnsToContents()
{
    wxWindow* rowsWindow = GetRowsWindow();
    if (!provider || rowsWindow == this) {
        // A native list measures its rows itself.
        for (int column = 0; column < GetColumnCount(); ++column) {
            if (IsColumnWidthSetByUser(column)) continue;
            SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
            const int header = GetColumnWidth(column);
            SetColumnWidth(column, wxLIST_AUTOSIZE);
            if (GetColumnWidth(column) < header) SetColumnWidth(column, header);
        }
        return;
    }
    // The generic list's own sizing asks for every cell of a row to measure
    // one, and gives up after 20 ms a column, leaving the rows it did not
    // reach unmeasured: each width is worked out here instead, over every
    // row, as the list works it out (GenericAutosizeWidth), measuring each
    // text once.
    wxClientDC dc(rowsWindow);
    dc.SetFont(rowsWindow->GetFont());
    std::unordered_map<std::wstring, int> measured;
    const auto textWidth = [&](const wchar_t* text) {
        if (!text || !*text) return 0;
        auto found = measured.find(text);
        if (found == measured.end())
            found = measured.emplace(text, dc.GetTextExtent(wxString(text)).x).first;
        return found->second;
    };
    wxImageList* images = GetImageList(wxIMAGE_LIST_SMALL);
    const auto imageWidth = [images](int image) {
        int width = 0;
        int height = 0;
        if (image < 0 || !images) return -1;
        (void)images->GetSize(image, width, height);  // a picture it lacks is 0 wide
        return width;
    };
    const int rowImage = imageWidth(OnGetItemImage(0));
    const int count = GetItemCount();
    for (int column = 0; column < GetColumnCount(); ++column) {
        if (IsColumnWidthSetByUser(column)) continue;
        const int field = columnMap.GetField(column);
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
        if (!GetColumn(column, header)) continue;
        SColumnExtents extents;
        extents.title = dc.GetTextExtent(header.GetText()).x;
        extents.titleImage = imageWidth(header.GetImage());
        extents.rows = count > 0;
        // A column without a field shows empty cells.
        for (int item = 0; field >= 0 && item < count; ++item) {
            wxVirtualReportRow row(this, item);
            extents.widestCell =
                std::max(extents.widestCell, textWidth(provider->GetCellTextW(&row, field)));
        }
        if (column == 0) extents.cellImage = rowImage;
        SetColumnWidth(column, GenericAutosizeWidth(extents));
    }
}

// --- Configuration

void wxVirtualReport::SaveConfig(wxConfigBase* config)
{
    if (!config) return;
    // Where the header cannot be reordered (the generic control) the list
    // gives no order: the screen order is then the column order.
    wxArrayInt order = GetColumnCount() > 0 ? GetColumnsOrder() : wxArrayInt();
    if (static_cast<int>(order.size()) != GetColumnCount()) {
        order.clear();
        for (int column = 0; column < GetColumnCount(); ++column) order.push_back(column);
    }
    const std::vector<int>& map = columnMap.GetEntries();
    for (int slot = 0; slot < columnMap.GetFieldCount(); ++slot) {
        const int field = map[static_cast<size_t>(slot)];
        const bool used = field != -1 && slot < GetColumnCount();
        config->Write(ColumnKey(slot, "Field"), static_cast<long>(field));
        config->Write(ColumnKey(slot, "Width"), static_cast<long>(used ? GetColumnWidth(slot) : 0));
        const long position = used && static_cast<size_t>(slot) < order.size() ? order[slot] : -1;
        config->Write(ColumnKey(slot, "Order"), position);
        config->Write(ColumnKey(slot, "WidthSet"), used && IsColumnWidthSetByUser(slot) ? 1L : 0L);
    }
    config->Write(wxS("Sort.Column"), static_cast<long>(columnMap.GetSortColumn()));
    config->Write(wxS("Sort.Dir"), columnMap.IsAscending());
    config->Write(wxS("Color.Foreground"), ToConfigValue(GetForegroundColour()));
    config->Write(wxS("Color.Background"), ToConfigValue(GetBackgroundColour()));
    config->Write(wxS("Color.AltBackground"), ToConfigValue(altBackground));
    config->Write(wxS("Font"), GetFont().GetNativeFontInfoDesc());
}

void wxVirtualReport::LoadConfig(wxConfigBase* config)
{
    if (!config) return;
    // Attach the provider again, the way it was attached: every field shown.
    if (provider == &widener)
        Attach(nullptr, widener.GetProvider());
    else
        Attach(provider, nullptr);

    if (provider) LoadColumns(config);

    long sortColumn = 0;
    bool ascending = true;
    config->Read(wxS("Sort.Column"), &sortColumn, 0L);
    config->Read(wxS("Sort.Dir"), &ascending, true);
    if (sortColumn >= 0 && sortColumn < columnMap.GetFieldCount())
        SetSortIndicator(static_cast<int>(sortColumn), ascending);

    SetForegroundColour(ReadColour(config, wxS("Color.Foreground"), GetForegroundColour()));
    SetBackgroundColour(ReadColour(config, wxS("Color.Background"), GetBackgroundColour()));
    altBackground = ReadColour(config, wxS("Color.AltBackground"), altBackground);

    wxString description;
    config->Read(wxS("Font"), &description, wxString());
    if (!description.empty()) {
        // A description the font system does not know leaves the font as it
        // is. The GTK port puts its default face in place of an unknown one,
        // so the face it settled on must be the one the description names.
        wxFont font;
        if (font.SetNativeFontInfo(description) && font.IsOk() && !font.GetFaceName().empty() &&
            wxFontEnumerator::IsValidFacename(font.GetFaceName()) &&
            description.Lower().StartsWith(font.GetFaceName().Lower()))
            SetFont(font);
    }
}

void wxVirtualReport::LoadColumns(wxConfigBase* config)
{
    const int fieldCount = columnMap.GetFieldCount();
    std::vector<int> fields;
    std::vector<int> widths;
    std::vector<bool> widthsSet;
    std::vector<int> order;
    for (int slot = 0; slot < fieldCount; ++slot) {
        long field = -1;
        long width = -1;
        config->Read(ColumnKey(slot, "Field"), &field, -1L);
        config->Read(ColumnKey(slot, "Width"), &width, -1L);
        if (field == -1) break;
        // Out of range for an int is out of range for the map as well.
        fields.push_back(field < 0 || field > fieldCount ? fieldCount : static_cast<int>(field));
        widths.push_back(ColumnWidthFromConfig(width));
        long set = 0;
        config->Read(ColumnKey(slot, "WidthSet"), &set, 0L);
        widthsSet.push_back(set == 1 && width >= 0);
        long position = -1;
        config->Read(ColumnKey(slot, "Order"), &position, -1L);
        if (position != -1)
            order.push_back(position < -1 || position > fieldCount ? fieldCount
                                                                   : static_cast<int>(position));
    }
    // A group that is not as SaveConfig writes it shows every field.
    if (fields.empty() || !CReportColumnMap::IsValidFieldList(fields, fieldCount) ||
        !CReportColumnMap::IsPermutation(order, static_cast<int>(fields.size())))
        return;

    // Column index and field are still the same here.
    for (size_t slot = 0; slot < fields.size(); ++slot) {
        SetColumnWidth(fields[slot], widths[slot]);
        widthSetByUser[static_cast<size_t>(fields[slot])] = widthsSet[slot];
    }
    (void)columnMap.Assign(fields);  // the fields were checked above
    int deleted = 0;
    for (int field = 0; field < fieldCount; ++field) {
        if (columnMap.FieldToColumn(field) != -1) continue;
        DeleteColumn(field - deleted);
        fieldMenu->Check(firstMenuId + field, false);
        ++deleted;
    }
    wxArrayInt screenOrder;
    for (int column : order) screenOrder.push_back(column);
    if (static_cast<int>(screenOrder.size()) == GetColumnCount()) SetColumnsOrder(screenOrder);
}

}  // namespace Pellis
}  // namespace Lumora
