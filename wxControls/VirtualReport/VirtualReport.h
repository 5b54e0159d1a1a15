// The report list control as its data providers see it, and the observer
// chain between the song database and the report lists.
//
// A viewable (platform/Views.h: the songs store, a custom list) tells its
// views when its data change. A view that also answers the report's
// questions (fields, rows, cell texts, row colours, sorting) is a data
// provider; it keeps its viewers (the report controls) informed through
// IViewer. The report only ever asks for wide text; providers of 8-bit text
// (code page 1252) are wrapped in CVirtualReportDataProviderWidener.
//
// None of these interfaces is deleted through: their destructors are
// protected and not virtual, and they hold no data. Every call runs on the
// GUI thread.
//
// Colours are 32-bit values with red in bits 0-7, green in 8-15 and blue in
// 16-23 (bits 24-31 ignored); a font style is a bit set, 1 italic, 2 bold.
#pragma once

#include "platform/Views.h"

class wxWindow;
class wxPoint;

namespace Lumora {
namespace Pellis {

// Font style bits of IVirtualReportDataProvider::GetRowColours.
constexpr int kFontStyleItalic = 1;
constexpr int kFontStyleBold = 2;

// The display side that a view keeps informed.
class IViewer {
public:
    // Many changes follow: stop redrawing.
    virtual void OnBeginUpdate() = 0;
    // The changes are over: redraw.
    virtual void OnEndUpdate() = 0;
    // The data changed: refresh the row count and redraw.
    virtual void OnUpdate() = 0;

protected:
    ~IViewer() = default;
};

// A handle of one row of the report, addressed by its index. Rows belong to
// the report.
class IVirtualRow {
public:
    virtual long GetItemData() = 0;
    virtual int GetIndex() = 0;
    // The row at index - 1; null above the first.
    virtual IVirtualRow* GetPrevious() = 0;
    // The row at index + 1; null after the last.
    virtual IVirtualRow* GetNext() = 0;
    // The next selected row after this one; null when none.
    virtual IVirtualRow* GetNextSelected() = 0;
    // Selects or deselects the row; both give it the focus and scroll it
    // into view.
    virtual void Select(bool select) = 0;
    virtual bool IsSelected() = 0;

protected:
    ~IVirtualRow() = default;
};

// A view that answers the report's questions in 8-bit text (code page 1252).
// Texts belong to the provider and stay valid until its next text call; a
// null text shows as empty.
class IVirtualReportDataProvider : public IView {
public:
    // The report passes its own IVirtualReport part when it attaches the
    // provider; the provider hands it on to its CViewImpl (AddViewer). A
    // provider shows in one viewer: it first drops the viewer it had
    // (RemoveViewer), so null, which the report passes when it detaches the
    // provider or goes away, leaves it without one.
    virtual void SetViewer(IViewer* viewer) = 0;
    // Fields by position, 0 to count - 1, in the provider's own order.
    virtual int GetFieldCount() = 0;
    virtual const char* GetFieldTitle(int position) = 0;
    virtual int GetRowCount() = 0;
    // The provider's index of a row; -1 when the row is null or outside.
    virtual int GetRowIndex(IVirtualRow* row) = 0;
    // True when the row has its own text colour and font style (written to
    // the out-parameters); false for the control's defaults. reserved is 0.
    virtual bool GetRowColours(IVirtualRow* row, int reserved, int* fontStyle,
                               unsigned long* textColour) = 0;
    virtual const char* GetCellText(IVirtualRow* row, int position) = 0;
    virtual void SortByField(int position, bool ascending) = 0;

protected:
    ~IVirtualReportDataProvider() = default;
};

// The same provider in wide text; the only texts the report asks for.
class IVirtualReportDataProviderW : public IVirtualReportDataProvider {
public:
    virtual const wchar_t* GetFieldTitleW(int position) = 0;
    virtual const wchar_t* GetCellTextW(IVirtualRow* row, int position) = 0;

protected:
    ~IVirtualReportDataProviderW() = default;
};

// The report control as the providers and the main window see it. Neither
// attach operation takes ownership: whoever creates a provider detaches it
// and then deletes it.
class IVirtualReport : public IViewer {
public:
    virtual wxWindow* GetWindow() = 0;
    // Attaches a provider of 8-bit text through the report's widener; null
    // detaches.
    virtual void SetDataProvider(IVirtualReportDataProvider* provider) = 0;
    // Attaches a provider of wide text directly; null detaches.
    virtual void AttachDataProvider(IVirtualReportDataProviderW* provider) = 0;
    // The row under a point in client coordinates; null when none.
    virtual IVirtualRow* HitTest(wxPoint point) = 0;
    // Null outside 0 ... item count - 1.
    virtual IVirtualRow* GetRow(int index) = 0;
    virtual IVirtualRow* GetFirstSelected() = 0;
    virtual int GetSelectedCount() = 0;
    // Selects every row (true) or deselects every selected row (false).
    virtual void SelectAll(bool select) = 0;

protected:
    ~IVirtualReport() = default;
};

}  // namespace Pellis
}  // namespace Lumora
