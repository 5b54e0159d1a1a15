// wxVirtualReport: the report list control of the user-interface kit. A
// wxListView in virtual report mode that shows an attached data provider
// (VirtualReport.h) as a table: it keeps no rows, only the item count, and
// asks the provider for the cells and colours of the visible rows.
//
// Each provider field can be a column (CReportColumnMap keeps which). A
// check menu on the column headers shows and hides fields; the last column
// cannot be hidden. A header click sorts by that column, a second one
// reverses the direction; an arrow in the header marks the sort column.
// Both choices can also be given to a menu of the owner's, for the keys
// (FillHeaderMenus).
// Odd rows have an alternate background; the provider may give single rows
// their own text colour and bold or italic type. A marker line between rows
// shows where dragged entries will land.
//
// SaveConfig and LoadConfig write and read, in the config object's current
// group (the caller picks it):
//   Column.<n>.Field   field shown in column slot n, -1 for a free slot
//   Column.<n>.Width   its width in pixels, 0 for a free slot
//   Column.<n>.Order   the column shown at screen position n, -1 for none
//   Column.<n>.WidthSet 1 when the user set the width (dragged the column's
//                      edge), 0 when it is the control's own; a file
//                      without it holds no width the user set
//   Sort.Column, Sort.Dir, Color.Foreground, Color.Background,
//   Color.AltBackground (colour values of ColourValue.h), Font (the
//   library's native font description)
// n runs over 0 ... field count - 1 in decimal. A column group that does not
// name strictly increasing fields inside the provider's range, or whose
// order entries are not a permutation of the columns, is not used: the
// control then shows every field as after attaching.
//
// A list that shows rows always has a current row (the focused one, the first
// after rows come to an empty list), so that the keys that move in a list
// select at once.
//
// On GTK the list control is wxWidgets' generic one: the marker is drawn on
// its inner window after the rows, and where the header cannot be dragged
// the Order keys still go round unchanged.
//
// A provider is borrowed. Attaching another one, detaching (null) and
// destroying the control tell the previous provider to drop this control as
// its viewer (SetViewer(nullptr)); detach a provider before deleting it.
#pragma once

#include <memory>
#include <vector>

#include <wx/listctrl.h>

#include "wxControls/VirtualReport/ReportColumnMap.h"
#include "wxControls/VirtualReport/VirtualReport.h"
#include "wxControls/VirtualReport/VirtualReportDataProviderWidener.h"

class wxConfigBase;
class wxMenu;
class wxPaintEvent;

namespace Lumora {
namespace Pellis {

class wxVirtualReport;

// A list that shows rows has a current row, so that the keys that move in a
// list select at once. These serve every list view of the program, the
// report control's own rows among them.
//
// Gives the list a current row when it shows rows and has none: the first
// one (it is not selected).
void KeepCurrentRow(wxListView* list);
// From now on the keys that move in the list (arrows, Home, End, Page Up,
// Page Down) select at once: a list without a current row takes the first
// one as current before it moves, and Up and Down move from the current row
// (the one a screen reader names) whether or not it is selected, selecting
// the row they come to; at the first row Up, at the last Down selects the
// current row itself. Space selects the current row when it is not
// selected.
void KeysSelectAtOnce(wxListView* list);
// From now on Return activates the current row also where no row is
// selected yet (right after rows come, or after a filter): the list takes
// only a selected row for the one to activate, so the current row, the one
// the user sees focused, is selected first.
void ReturnActivatesCurrentRow(wxListView* list);

// A row handle: a position in the control, not a record. After the rows
// change, the same object stands for whatever row now has its index.
class wxVirtualReportRow : public IVirtualRow {
public:
    wxVirtualReportRow(wxVirtualReport* report, int index) : report(report), index(index) {}

    long GetItemData() override;
    int GetIndex() override { return index; }
    IVirtualRow* GetPrevious() override;
    IVirtualRow* GetNext() override;
    IVirtualRow* GetNextSelected() override;
    void Select(bool select) override;
    bool IsSelected() override;

    virtual ~wxVirtualReportRow() = default;

private:
    wxVirtualReport* report;  // borrowed: the report owns its rows
    int index;
};

class wxVirtualReport : public wxListView, public IVirtualReport {
public:
    wxVirtualReport();
    // Creates the window in report and virtual mode, whatever view mode the
    // style names.
    wxVirtualReport(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = wxListCtrlNameStr);
    ~wxVirtualReport() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxListCtrlNameStr);

    // The list control's own hit test beside the row one.
    using wxListView::HitTest;

    // --- IViewer
    // Freezes drawing; OnEndUpdate thaws it and refreshes the rows.
    void OnBeginUpdate() override;
    void OnEndUpdate() override;
    void OnUpdate() override;

    // --- IVirtualReport
    wxWindow* GetWindow() override { return this; }
    void SetDataProvider(IVirtualReportDataProvider* provider) override;
    void AttachDataProvider(IVirtualReportDataProviderW* provider) override;
    IVirtualRow* HitTest(wxPoint point) override;
    IVirtualRow* GetRow(int index) override;
    IVirtualRow* GetFirstSelected() override;
    int GetSelectedCount() override;
    void SelectAll(bool select) override;

    // --- Own operations
    // Off: the rows are sorted descending by field 0 (shown for it), the
    // arrows go and header clicks do nothing.
    void EnableSorting(bool enable);
    bool IsSortingEnabled() const { return sortingEnabled; }
    // Sorts the provider by a column's field and moves the arrow there;
    // nothing while sorting is off or for a column that does not exist.
    void SetSortIndicator(int column, bool ascending);
    // -1 while sorting is off.
    int GetSortColumn() const;
    bool IsSortAscending() const { return columnMap.IsAscending(); }
    void ShowField(int field);
    void HideField(int field);
    // Sizes every column whose width the user has not set to what it shows
    // now, its title included and every row measured; a column the user has
    // sized keeps its width.
    void FitColumnsToContents();
    // Whether the user set the column's width (by dragging its edge) since
    // the provider was attached, or the configuration read says so.
    bool IsColumnWidthSetByUser(int column) const;
    // The column showing a field; -1 when hidden.
    int FieldToColumn(int field) const { return columnMap.FieldToColumn(field); }
    const CReportColumnMap& GetColumnMap() const { return columnMap; }
    int GetFieldCount() const { return columnMap.GetFieldCount(); }

    // The marker line lies above the row of that index (below the last row
    // past the end); -1 for none.
    void SetDropMarker(int index);
    void ClearDropMarker();
    int GetDropMarker() const { return dropMarker; }
    // The marker's y in the inner window's client coordinates; -1 for none.
    int GetDropMarkerY() const;

    wxColour GetAltBackgroundColour() const { return altBackground; }
    void SetAltBackgroundColour(const wxColour& colour) { altBackground = colour; }

    void SaveConfig(wxConfigBase* config);
    void LoadConfig(wxConfigBase* config);

    // The header's choices in a menu of the owner's (a list's context menu),
    // for the keyboard: the submenu of the item sortById gets one check item
    // per column shown, the sort column's ticked, that sorts as a click on
    // the column's header does (again: the other way round); the submenu of
    // the item columnsId gets the field menu's check items. Each submenu is
    // filled anew, and this control takes its commands. A submenu that is
    // not there is left out; so are the sort items while sorting is off.
    void FillHeaderMenus(wxMenu* menu, int sortById, int columnsId);

    // The field menu (null without a provider) and its first identifier.
    wxMenu* GetFieldMenu() const { return fieldMenu; }
    int GetFirstMenuId() const { return firstMenuId; }

    // The image list the controls share (null while none is alive).
    static wxImageList* GetSharedImageList();
    // The window the rows are drawn on (the control itself where the list
    // has no inner window).
    wxWindow* GetRowsWindow() const;

protected:
    // --- Virtual-list callbacks
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

    void OnColRightClick(wxListEvent& event);
    void OnColClick(wxListEvent& event);
    void OnFieldMenu(wxCommandEvent& event);
    void OnColEndDrag(wxListEvent& event);
    void OnPaint(wxPaintEvent& event);

private:
    void Attach(IVirtualReportDataProviderW* direct, IVirtualReportDataProvider* narrow);
    // Frees the field menu and its identifiers, the rows, the columns and the
    // sort state; the old provider forgets this control.
    void Reset();
    void ReleaseFieldMenu();
    void LoadColumns(wxConfigBase* config);
    wxString FieldTitle(int field) const;
    void InsertFieldColumn(int column, int field);
    void ClearColumnImages();
    // As a click on the column's header: ascending, or reversed when it is
    // the sort column.
    void SortByColumn(int column);
    void SetColumnArrow(int column, int picture);

    IVirtualReportDataProviderW* provider = nullptr;  // borrowed; may be the widener
    CVirtualReportDataProviderWidener widener;
    CReportColumnMap columnMap;
    // By field: the user set the width of that field's column.
    std::vector<bool> widthSetByUser;
    bool sortingEnabled = true;
    wxMenu* fieldMenu = nullptr;  // owned
    int firstMenuId = -1;
    int reservedMenuIds = 0;
    wxColour altBackground;
    int dropMarker = -1;
    bool paintingRows = false;
    bool counted = false;  // among the live controls of the shared image list
    std::vector<std::unique_ptr<wxVirtualReportRow>> rows;  // by index, made when asked for

    wxDECLARE_DYNAMIC_CLASS(wxVirtualReport);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace Pellis
}  // namespace Lumora
