// A report without a window for the song views' tests and benchmark: it
// keeps the item count that OnUpdate asks the provider for, one selected
// flag per item (kept for the items that remain when the count changes, as
// the list control keeps them) and the focused item, and counts the
// notifications it hears.
#pragma once

#include "wxControls/VirtualReport/VirtualReport.h"

#include <wx/gdicmn.h>

#include <memory>
#include <vector>

// Stands in for the list control by answering selection and row queries from plain vectors, with
// no window behind them. Attaching a provider registers the report as its viewer, and OnUpdate
// then sizes the flag vector to the provider's row count. The length of that vector is the item
// count that the row lookups and selection loops check against, so a changed count shows only
// after the next OnUpdate. Row objects are handles that hold an index and read or write the
// report's state.
class FakeReport : public Lumora::Pellis::IVirtualReport {
public:
    class Row : public Lumora::Pellis::IVirtualRow {
    public:
        Row(FakeReport* report, int index) : report(report), index(index) {}
        long GetItemData() override { return 0; }
        int GetIndex() override { return index; }
        // At index 0 this asks for row -1, which GetRow answers with null, so a walk backwards
        // ends there.
        IVirtualRow* GetPrevious() override { return report->GetRow(index - 1); }
        IVirtualRow* GetNext() override { return report->GetRow(index + 1); }
        IVirtualRow* GetNextSelected() override
        {
            for (int next = index + 1; next < report->GetItemCount(); ++next)
                if (report->selected[static_cast<size_t>(next)]) return report->GetRow(next);
            return nullptr;
        }
        void Select(bool select) override
        {
            // A handle can outlive its item when the count shrinks; without this check the write
            // would run past the flags.
            if (index >= report->GetItemCount()) return;
            report->selected[static_cast<size_t>(index)] = select;
            // Focus moves on deselecting too, not only on selecting.
            report->focused = index;
        }
        bool IsSelected() override
        {
            return index < report->GetItemCount() && report->selected[static_cast<size_t>(index)];
        }
        virtual ~Row() = default;

    private:
        FakeReport* report;
        int index;
    };

    FakeReport() = default;
    FakeReport(const FakeReport&) = delete;
    FakeReport& operator=(const FakeReport&) = delete;
    virtual ~FakeReport()
    {
        if (provider) provider->SetViewer(nullptr);
    }

    void OnBeginUpdate() override { ++begins; }
    void OnEndUpdate() override
    {
        // Each end of an update also counts in updates, since it calls OnUpdate.
        ++ends;
        OnUpdate();
    }
    void OnUpdate() override
    {
        ++updates;
        const int count = provider ? provider->GetRowCount() : 0;
        // Flags stay by position: going from 5 items to 3 and back to 5 keeps 0 to 2, while 3 and
        // 4 return unselected.
        selected.resize(static_cast<size_t>(count > 0 ? count : 0), false);
        if (focused >= count) focused = -1;
    }
    wxWindow* GetWindow() override { return nullptr; }
    void SetDataProvider(Lumora::Pellis::IVirtualReportDataProvider*) override {}
    void AttachDataProvider(Lumora::Pellis::IVirtualReportDataProviderW* attached) override
    {
        // The old provider lets go first, so it no longer points at this report. Attaching null
        // just detaches and empties the report.
        if (provider) provider->SetViewer(nullptr);
        provider = attached;
        if (provider) provider->SetViewer(this);
        OnUpdate();
    }
    Lumora::Pellis::IVirtualRow* HitTest(wxPoint) override { return nullptr; }
    Lumora::Pellis::IVirtualRow* GetRow(int index) override
    {
        if (index < 0 || index >= GetItemCount()) return nullptr;
        const size_t slot = static_cast<size_t>(index);
        // Rows are made on first request and never dropped, and growing the vector moves only the
        // owning pointers, so a returned row stays valid for the report's lifetime.
        if (slot >= rows.size()) rows.resize(slot + 1);
        if (!rows[slot]) rows[slot] = std::make_unique<Row>(this, index);
        return rows[slot].get();
    }
    Lumora::Pellis::IVirtualRow* GetFirstSelected() override
    {
        for (int index = 0; index < GetItemCount(); ++index)
            if (selected[static_cast<size_t>(index)]) return GetRow(index);
        return nullptr;
    }
    int GetSelectedCount() override
    {
        int count = 0;
        for (bool flag : selected) count += flag ? 1 : 0;
        return count;
    }
    void SelectAll(bool select) override { selected.assign(selected.size(), select); }

    int GetItemCount() const { return static_cast<int>(selected.size()); }
    // The selected item indexes, in order.
    std::vector<int> Selected() const
    {
        std::vector<int> indexes;
        for (size_t index = 0; index < selected.size(); ++index)
            if (selected[index]) indexes.push_back(static_cast<int>(index));
        return indexes;
    }

    // Not owned: it must outlive the report or be detached first, since the destructor calls it.
    Lumora::Pellis::IVirtualReportDataProviderW* provider = nullptr;
    std::vector<bool> selected;
    int focused = -1;
    int begins = 0;
    int ends = 0;
    int updates = 0;

private:
    std::vector<std::unique_ptr<Row>> rows;
};
