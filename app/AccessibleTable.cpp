#include "app/AccessibleTable.h"

#include "app/ToolkitSymbols.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace {

// GObject and ATK as their libraries define them; every structure below is
// part of the libraries' stable interface.
using GType = unsigned long;
using Bool = int;
using Object = void*;  // an AtkObject

struct SGTypeClass {
    GType type;
};
struct SGTypeInstance {
    SGTypeClass* klass;
};
struct SGTypeInterface {
    GType type;
    GType instanceType;
};
struct STypeInfo {
    std::uint16_t classSize;
    void (*baseInit)(void*);
    void (*baseFinalize)(void*);
    void (*classInit)(void* klass, void* data);
    void (*classFinalize)(void* klass, void* data);
    const void* classData;
    std::uint16_t instanceSize;
    std::uint16_t preallocs;
    void (*instanceInit)(void* instance, void* klass);
    const void* valueTable;
};
struct SInterfaceInfo {
    void (*init)(void* iface, void* data);
    void (*finalize)(void* iface, void* data);
    void* data;
};
struct STypeQuery {
    GType type;
    const char* name;
    unsigned classSize;
    unsigned instanceSize;
};

// The first methods of AtkObjectClass, which follows GObjectClass.
struct SObjectMethods {
    const char* (*getName)(Object);
    const char* (*getDescription)(Object);
    Object (*getParent)(Object);
    int (*getNChildren)(Object);
    Object (*refChild)(Object, int);
    int (*getIndexInParent)(Object);
    void* (*refRelationSet)(Object);
    int (*getRole)(Object);
    int (*getLayer)(Object);
    int (*getMdiZorder)(Object);
    void* (*refStateSet)(Object);
};

// AtkTableIface up to the questions of the selection; the calls that change
// the table or its selection stay unset (the library then answers no).
struct STableIface {
    SGTypeInterface parent;
    Object (*refAt)(Object, int, int);
    int (*getIndexAt)(Object, int, int);
    int (*getColumnAtIndex)(Object, int);
    int (*getRowAtIndex)(Object, int);
    int (*getNColumns)(Object);
    int (*getNRows)(Object);
    int (*getColumnExtentAt)(Object, int, int);
    int (*getRowExtentAt)(Object, int, int);
    Object (*getCaption)(Object);
    const char* (*getColumnDescription)(Object, int);
    Object (*getColumnHeader)(Object, int);
    const char* (*getRowDescription)(Object, int);
    Object (*getRowHeader)(Object, int);
    Object (*getSummary)(Object);
    void* setters[6];
    int (*getSelectedColumns)(Object, int**);
    int (*getSelectedRows)(Object, int**);
    Bool (*isColumnSelected)(Object, int);
    Bool (*isRowSelected)(Object, int);
    Bool (*isSelected)(Object, int, int);
};

// AtkSelectionIface: the questions only.
struct SSelectionIface {
    SGTypeInterface parent;
    Bool (*addSelection)(Object, int);
    Bool (*clearSelection)(Object);
    Object (*refSelection)(Object, int);
    int (*getSelectionCount)(Object);
    Bool (*isChildSelected)(Object, int);
};

using DestroyNotify = void (*)(void*);

struct SCalls : ToolkitSymbols::SCallTable {
    void (*typeQuery)(GType, STypeQuery*) = Sym("g_type_query");
    GType (*registerStatic)(GType, const char*, const STypeInfo*,
                            int) = Sym("g_type_register_static");
    void (*addInterface)(GType, GType, const SInterfaceInfo*) = Sym("g_type_add_interface_static");
    GType (*fromName)(const char*) = Sym("g_type_from_name");
    const char* (*typeName)(GType) = Sym("g_type_name");
    void* (*classRef)(GType) = Sym("g_type_class_ref");
    void (*classUnref)(void*) = Sym("g_type_class_unref");
    void* (*classPeekParent)(void*) = Sym("g_type_class_peek_parent");
    void* (*objectNew)(GType, const char*, ...) = Sym("g_object_new");
    void* (*ref)(void*) = Sym("g_object_ref");
    void (*unref)(void*) = Sym("g_object_unref");
    void (*setData)(void*, const char*, void*) = Sym("g_object_set_data");
    void (*setDataFull)(void*, const char*, void*, DestroyNotify) = Sym("g_object_set_data_full");
    void* (*getData)(void*, const char*) = Sym("g_object_get_data");
    void* (*alloc)(unsigned long) = Sym("g_malloc");
    GType (*objectType)() = Sym("atk_object_get_type");
    GType (*tableType)() = Sym("atk_table_get_type");
    GType (*selectionType)() = Sym("atk_selection_get_type");
    void (*setRole)(Object, int) = Sym("atk_object_set_role");
    int (*roleForName)(const char*) = Sym("atk_role_for_name");
    int (*stateForName)(const char*) = Sym("atk_state_type_for_name");
    Bool (*addState)(void*, int) = Sym("atk_state_set_add_state");
    void* (*newStateSet)() = Sym("atk_state_set_new");
    Object (*accessibleOf)(void*) = Sym("gtk_widget_get_accessible");
    // AtkObjectClass's methods lie after this many bytes of GObjectClass.
    std::size_t objectClassSize = 0;
    int tableRole = 0;
    int cellRole = 0;
    int headerRole = 0;
    bool complete = false;

    SCalls()
    {
        if (!found) return;
        STypeQuery object{};
        typeQuery(fromName("GObject"), &object);
        STypeQuery atk{};
        typeQuery(objectType(), &atk);
        objectClassSize = object.classSize;
        tableRole = roleForName("table");
        cellRole = roleForName("table cell");
        headerRole = roleForName("column header");
        // The methods used here lie inside the class ATK makes.
        complete = object.classSize > 0 &&
                   atk.classSize >= object.classSize + sizeof(SObjectMethods) && tableRole > 0 &&
                   cellRole > 0 && headerRole > 0 && stateForName("manages-descendants") > 0;
    }
};

const SCalls& Calls()
{
    static const SCalls calls;
    return calls;
}

SObjectMethods* MethodsOf(void* klass)
{
    return reinterpret_cast<SObjectMethods*>(static_cast<char*>(klass) + Calls().objectClassSize);
}

// The methods of the class an object's class derives from.
const SObjectMethods& ParentMethods(Object object)
{
    return *MethodsOf(Calls().classPeekParent(static_cast<SGTypeInstance*>(object)->klass));
}

void AddState(void* set, const char* state)
{
    const int type = Calls().stateForName(state);
    if (set && type > 0) (void)Calls().addState(set, type);
}

constexpr const char* kTableKey = "td-rows-table";
constexpr const char* kCellKey = "td-rows-cell";

class CRowsTable;

// A cell object's row (-1: the column's header) and column, and its name.
struct SCell {
    CRowsTable* table = nullptr;  // null once the list is gone
    int row = 0;
    int column = 0;
    std::string name;
};

SCell* CellOf(Object cell) { return static_cast<SCell*>(Calls().getData(cell, kCellKey)); }

void DropCell(Object cell)
{
    if (SCell* data = CellOf(cell)) data->table = nullptr;
    Calls().unref(cell);
}

// The table a rows window is served as, and its cells, kept so that a
// reader asking again gets the same object while its row is in view.
class CRowsTable {
public:
    CRowsTable(Object accessible, wxWindow* owner, std::unique_ptr<IShownTable> table,
               const wxWindow* label)
        : self(accessible), window(owner), shown(std::move(table)),
          caption(const_cast<wxWindow*>(label))
    {
        Calls().ref(self);
    }
    ~CRowsTable()
    {
        for (auto& [place, cell] : cells) DropCell(cell);
        Calls().setData(self, kTableKey, nullptr);
        Calls().unref(self);
    }
    CRowsTable(const CRowsTable&) = delete;
    CRowsTable& operator=(const CRowsTable&) = delete;

    Object Self() const { return self; }
    // What the window shows; null once it is going.
    const IShownTable* Shown() const
    {
        return window && !WindowIsGoing(window) ? shown.get() : nullptr;
    }
    int Rows() const { return Shown() ? Shown()->Rows() : 0; }
    int Columns() const { return Shown() ? Shown()->Columns() : 0; }
    // The window's own children (a row's name editor) go before the cells.
    int Offset() const { return std::max(0, ParentMethods(self).getNChildren(self)); }
    bool Has(int row, int column) const
    {
        return row >= -1 && row < Rows() && column >= 0 && column < Columns();
    }
    // The index of a cell (not a header) among the children; -1 for none.
    int Index(int row, int column) const
    {
        return row >= 0 && Has(row, column) ? Offset() + row * Columns() + column : -1;
    }
    // In order.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < Rows(); ++row)
            if (Shown()->IsRowSelected(row)) rows.push_back(row);
        return rows;
    }
    bool IsRowSelected(int row) const
    {
        return row >= 0 && row < Rows() && Shown()->IsRowSelected(row);
    }
    wxString Text(int row, int column) const
    {
        return Has(row, column) ? Shown()->Text(row, column) : wxString();
    }
    bool RowInView(int row) const { return Shown() && Shown()->RowInView(row); }
    Object Caption() const
    {
        return caption && caption->GetHandle() ? Calls().accessibleOf(caption->GetHandle())
                                               : nullptr;
    }
    // The cell's object, borrowed; null outside the table.
    Object Cell(int row, int column);

private:
    // Keeps only the headers and the cells of rows in view or current (the
    // rest answer as gone) once the cells outnumber twice those kept last:
    // a long list read at length leaves no object for every cell behind.
    void Trim();

    Object self;
    wxWeakRef<wxWindow> window;
    std::unique_ptr<IShownTable> shown;
    wxWeakRef<wxWindow> caption;
    std::map<std::pair<int, int>, Object> cells;
    size_t trimAt = 0;
};

// A list's rows; the list outlives its table.
class CListRows : public IShownTable {
public:
    explicit CListRows(wxListView* owner) : list(owner) {}
    int Rows() const override { return list->GetItemCount(); }
    int Columns() const override { return list->GetColumnCount(); }
    wxString Text(int row, int column) const override
    {
        if (row >= 0) return list->GetItemText(row, column);
        wxListItem title;
        title.SetMask(wxLIST_MASK_TEXT);
        return list->GetColumn(column, title) ? title.GetText() : wxString();
    }
    bool IsRowSelected(int row) const override { return list->IsSelected(row); }
    bool RowInView(int row) const override
    {
        const long top = list->GetTopItem();
        return list->IsShownOnScreen() && row >= top && row <= top + list->GetCountPerPage();
    }
    int CurrentRow() const override { return static_cast<int>(list->GetFocusedItem()); }

private:
    wxListView* list;
};

CRowsTable* TableOf(Object accessible)
{
    return static_cast<CRowsTable*>(Calls().getData(accessible, kTableKey));
}

// --- The cells: objects of their own type, children of the table.

const char* CellName(Object cell)
{
    SCell* data = CellOf(cell);
    if (!data) return "";
    data->name = data->table ? data->table->Text(data->row, data->column).utf8_string() : "";
    return data->name.c_str();
}

void* CellStates(Object cell)
{
    void* set = ParentMethods(cell).refStateSet ? ParentMethods(cell).refStateSet(cell)
                                                : Calls().newStateSet();
    SCell* data = CellOf(cell);
    if (!data || !data->table || !data->table->Has(data->row, data->column)) {
        AddState(set, "defunct");
        return set;
    }
    for (const char* state : {"enabled", "sensitive", "visible", "transient"}) AddState(set, state);
    if (data->row < 0 || data->table->RowInView(data->row)) AddState(set, "showing");
    if (data->row >= 0) {
        AddState(set, "selectable");
        if (data->table->IsRowSelected(data->row)) AddState(set, "selected");
    }
    return set;
}

void CellClassInit(void* klass, void*)
{
    SObjectMethods* methods = MethodsOf(klass);
    methods->getName = &CellName;
    methods->getParent = [](Object cell) {
        SCell* data = CellOf(cell);
        return data && data->table ? data->table->Self() : nullptr;
    };
    methods->getIndexInParent = [](Object cell) {
        SCell* data = CellOf(cell);
        return data && data->table ? data->table->Index(data->row, data->column) : -1;
    };
    methods->refStateSet = &CellStates;
}

GType CellType()
{
    static const GType type = [] {
        const SCalls& c = Calls();
        STypeQuery atk{};
        c.typeQuery(c.objectType(), &atk);
        STypeInfo info{};
        info.classSize = static_cast<std::uint16_t>(atk.classSize);
        info.classInit = &CellClassInit;
        info.instanceSize = static_cast<std::uint16_t>(atk.instanceSize);
        return c.registerStatic(c.objectType(), "TDRowsTableCell", &info, 0);
    }();
    return type;
}

void DeleteCell(void* data) { delete static_cast<SCell*>(data); }

void CRowsTable::Trim()
{
    constexpr size_t kFewest = 256;
    const int current = Shown() ? Shown()->CurrentRow() : -1;
    for (auto each = cells.begin(); each != cells.end();) {
        const int row = each->first.first;
        const bool keep = row < 0 || row == current || RowInView(row);
        if (!keep) DropCell(each->second);
        each = keep ? std::next(each) : cells.erase(each);
    }
    trimAt = 2 * cells.size() + kFewest;
}

Object CRowsTable::Cell(int row, int column)
{
    if (!Has(row, column)) return nullptr;
    if (cells.size() >= trimAt && !cells.count({row, column})) Trim();
    Object& cell = cells[{row, column}];
    if (!cell) {
        const SCalls& c = Calls();
        cell = c.objectNew(CellType(), nullptr);
        if (!cell) {
            cells.erase({row, column});
            return nullptr;
        }
        c.setDataFull(cell, kCellKey, new SCell{this, row, column, {}}, &DeleteCell);
        c.setRole(cell, row < 0 ? c.headerRole : c.cellRole);
    }
    return cell;
}

// --- The table: the rows window's object, of a type derived from its own,
// whose children are its own and then the cells, row by row.

Object RefCell(CRowsTable* table, int row, int column)
{
    Object cell = table ? table->Cell(row, column) : nullptr;
    return cell ? Calls().ref(cell) : nullptr;
}

Object TableChild(Object self, int index)
{
    CRowsTable* table = TableOf(self);
    const int own = ParentMethods(self).getNChildren(self);
    if (index < own || !table) return ParentMethods(self).refChild(self, index);
    const int columns = table->Columns();
    if (columns <= 0) return nullptr;
    return RefCell(table, (index - own) / columns, (index - own) % columns);
}

// The row (or column) of a child's index; -1 for no cell.
int PlaceOf(Object self, int index, bool row)
{
    CRowsTable* table = TableOf(self);
    if (!table || table->Columns() <= 0) return -1;
    const int cell = index - table->Offset();
    if (cell < 0 || cell >= table->Rows() * table->Columns()) return -1;
    return row ? cell / table->Columns() : cell % table->Columns();
}

Bool TableRowSelected(Object self, int row)
{
    CRowsTable* table = TableOf(self);
    return table && table->IsRowSelected(row);
}

// The selected rows in order, in a list the library frees.
int TableSelectedRows(Object self, int** selected)
{
    if (selected) *selected = nullptr;
    CRowsTable* table = TableOf(self);
    const std::vector<int> rows = table ? table->SelectedRows() : std::vector<int>();
    if (rows.empty() || !selected) return static_cast<int>(rows.size());
    auto* out = static_cast<int*>(Calls().alloc(sizeof(int) * rows.size()));
    if (!out) return 0;
    std::copy(rows.begin(), rows.end(), out);
    *selected = out;
    return static_cast<int>(rows.size());
}

// Columns are never selected, rows are; each cell spans one row and column.
void TableInterfaceInit(void* iface, void*)
{
    auto* t = static_cast<STableIface*>(iface);
    t->refAt = [](Object self, int row, int column) {
        return row >= 0 ? RefCell(TableOf(self), row, column) : nullptr;
    };
    t->getIndexAt = [](Object self, int row, int column) {
        return TableOf(self) ? TableOf(self)->Index(row, column) : -1;
    };
    t->getColumnAtIndex = [](Object self, int index) { return PlaceOf(self, index, false); };
    t->getRowAtIndex = [](Object self, int index) { return PlaceOf(self, index, true); };
    t->getNColumns = [](Object self) { return TableOf(self) ? TableOf(self)->Columns() : 0; };
    t->getNRows = [](Object self) { return TableOf(self) ? TableOf(self)->Rows() : 0; };
    t->getColumnExtentAt = [](Object, int, int) { return 1; };
    t->getRowExtentAt = [](Object, int, int) { return 1; };
    t->getCaption = [](Object self) { return TableOf(self) ? TableOf(self)->Caption() : nullptr; };
    t->getColumnDescription = [](Object self, int column) {
        CRowsTable* table = TableOf(self);
        return table && table->Has(-1, column) ? CellName(table->Cell(-1, column)) : nullptr;
    };
    t->getColumnHeader = [](Object self, int column) {
        return TableOf(self) ? TableOf(self)->Cell(-1, column) : nullptr;
    };
    t->getSelectedColumns = [](Object, int** selected) {
        if (selected) *selected = nullptr;
        return 0;
    };
    t->getSelectedRows = &TableSelectedRows;
    t->isColumnSelected = [](Object, int) { return Bool{0}; };
    t->isRowSelected = &TableRowSelected;
    t->isSelected = [](Object self, int row, int) { return TableRowSelected(self, row); };
}

// The selection, cell by cell: every cell of a selected row.
Object SelectedCell(Object self, int index)
{
    CRowsTable* table = TableOf(self);
    const int columns = table ? table->Columns() : 0;
    if (columns <= 0 || index < 0) return nullptr;
    const std::vector<int> rows = table->SelectedRows();
    const auto row = static_cast<size_t>(index / columns);
    return row < rows.size() ? RefCell(table, rows[row], index % columns) : nullptr;
}

void SelectionInterfaceInit(void* iface, void*)
{
    auto* selection = static_cast<SSelectionIface*>(iface);
    selection->refSelection = &SelectedCell;
    selection->getSelectionCount = [](Object self) {
        CRowsTable* table = TableOf(self);
        return table ? static_cast<int>(table->SelectedRows().size()) * table->Columns() : 0;
    };
    selection->isChildSelected = [](Object self, int index) {
        return TableRowSelected(self, PlaceOf(self, index, true));
    };
}

void TableClassInit(void* klass, void*)
{
    SObjectMethods* methods = MethodsOf(klass);
    methods->getNChildren = [](Object self) {
        CRowsTable* table = TableOf(self);
        const int own = ParentMethods(self).getNChildren(self);
        return table ? own + table->Rows() * table->Columns() : own;
    };
    methods->refChild = &TableChild;
    methods->refStateSet = [](Object self) {
        void* set = ParentMethods(self).refStateSet(self);
        // A reader asks for the cells it reads rather than walking them all.
        if (TableOf(self)) AddState(set, "manages-descendants");
        return set;
    };
}

// The table type derived from a rows window's object's type, made once per
// type; 0 where it cannot be.
GType TableTypeFrom(GType parent)
{
    static std::map<GType, GType> made;
    if (auto known = made.find(parent); known != made.end()) return known->second;
    const SCalls& c = Calls();
    STypeQuery query{};
    c.typeQuery(parent, &query);
    GType type = 0;
    if (query.type == parent && query.classSize <= UINT16_MAX && query.instanceSize <= UINT16_MAX &&
        query.classSize >= c.objectClassSize + sizeof(SObjectMethods)) {
        STypeInfo info{};
        info.classSize = static_cast<std::uint16_t>(query.classSize);
        info.classInit = &TableClassInit;
        info.instanceSize = static_cast<std::uint16_t>(query.instanceSize);
        const std::string name = std::string("TDRowsTable") + c.typeName(parent);
        type = c.registerStatic(parent, name.c_str(), &info, 0);
        if (type) {
            const SInterfaceInfo table{&TableInterfaceInit, nullptr, nullptr};
            c.addInterface(type, c.tableType(), &table);
            const SInterfaceInfo selection{&SelectionInterfaceInit, nullptr, nullptr};
            c.addInterface(type, c.selectionType(), &selection);
        }
    }
    made[parent] = type;
    return type;
}

}  // namespace

bool WindowIsGoing(const wxWindow* window)
{
    if (!window || window->IsBeingDeleted()) return true;
    wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    return top && wxPendingDelete.Member(top);
}

bool ServeAsTable(wxWindow* owner, wxWindow* rows, std::unique_ptr<IShownTable> shown,
                  const wxWindow* caption)
{
    const SCalls& c = Calls();
    if (!owner || !rows || !shown || !c.complete) return false;
#ifdef __WXGTK__
    void* widget = rows->m_wxwindow ? rows->m_wxwindow : rows->GetHandle();
#else
    void* widget = rows->GetHandle();
#endif
    Object self = widget ? c.accessibleOf(widget) : nullptr;
    if (!self) return false;
    if (TableOf(self)) return true;
    auto* instance = static_cast<SGTypeInstance*>(self);
    const GType type = TableTypeFrom(instance->klass->type);
    if (!type) return false;
    // The window's object becomes one of the derived type: its data and
    // methods stay, the table's are added.
    void* old = instance->klass;
    instance->klass = static_cast<SGTypeClass*>(c.classRef(type));
    c.classUnref(old);
    // The table lives as long as the list; the object may outlive both (a
    // reader may hold it) and then answers as its own type.
    auto* table = new CRowsTable(self, owner, std::move(shown), caption);
    c.setData(self, kTableKey, table);
    c.setRole(self, c.tableRole);
    owner->Bind(wxEVT_DESTROY, [owner, table](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == owner) delete table;
    });
    return true;
}

bool ServeRowsAsTable(wxListView* list, wxWindow* rows, const wxWindow* caption)
{
    return list && ServeAsTable(list, rows, std::make_unique<CListRows>(list), caption);
}
