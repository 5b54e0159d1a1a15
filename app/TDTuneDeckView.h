// The song views: the two data providers behind the main window's report
// lists, and the column model they share.
//
// CSongColumnModel knows the 22 fields of an entry (EField; fields 15-18 are
// titled "QSP 1-4" or "Keyboard Set 1-4"): their titles, the text of each
// field for an entry, and the order the data list sorts by. Which fields a
// view offers follows the target: its performance generation and whether
// the model has a vocal processor.
//
// TDTuneDeckView shows every entry of the songs store that passes its filter,
// stably sorted by the last two fields the user sorted by (the earlier one
// breaks ties), keeps the report's selection by entry across every rebuild,
// and draws modified entries in the edited colour and font style.
// TDListView shows one custom list in its own order, field 0 numbering the
// places, without sorting or colours. Both talk to the report only through
// IVirtualReport, so tests drive them with a fake one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/SongFilter.h"
#include "wxControls/VirtualReport/ViewImpl.h"

namespace Lumora {
namespace Ordivo {
class CResourcesNames;
class CStylesNames;
class CTDSongsStore;
class CVPPresetsNames;
class SingleTDListStorage;
class SingleTDSongStorage;
}  // namespace Ordivo
}  // namespace Lumora

class CSongColumnModel {
public:
    using Entry = std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>;

    enum EField {
        kFieldIndex = 0,
        kFieldSelNo = 1,
        kFieldType = 2,
        kFieldName = 3,
        kFieldArtist = 4,
        kFieldGenre = 5,
        kFieldKey = 6,
        kFieldTempo = 7,
        kFieldMeter = 8,
        kFieldTranspose = 9,
        kFieldSynchroStart = 10,
        kFieldSynchroStop = 11,
        kFieldMemory = 12,
        kFieldHarmonyTrack = 13,
        kFieldVoicePreset = 14,
        kFieldQSP1 = 15,
        kFieldQSP4 = 18,
        kFieldResource = 19,
        kFieldDirectSet = 20,
        kFieldTxtFile = 21,
        kFieldCount = 22
    };

    // The QSP titles follow the store's target version ("Keyboard Set" where
    // it names them so); a store without a target gets the "QSP" ones.
    explicit CSongColumnModel(Lumora::Ordivo::CTDSongsStore* store);

    void SetStyleNames(Lumora::Ordivo::CStylesNames* names) { styleNames = names; }
    void SetVPPresetNames(Lumora::Ordivo::CVPPresetsNames* names) { vpNames = names; }

    void AddField(int id) { fieldIds.push_back(id); }
    int GetFieldCount() const { return static_cast<int>(fieldIds.size()); }
    // -1 outside 0 ... count - 1.
    int GetFieldId(int position) const;
    // The position of a field id among the offered ones; -1 when not offered.
    int GetFieldPosition(int id) const;
    // "<???>" for an id outside 0 ... 21.
    const wchar_t* GetFieldTitle(int id) const;

    // The texts below stay valid until the next text call on this model.
    // rowNumber is the row's index + 1; an empty entry gives "<???>".
    const wchar_t* GetCellText(const Entry& entry, int rowNumber, int id);
    const wchar_t* GetCellTextAt(const Entry& entry, int rowNumber, int position);
    // Field 19 of a style entry: "bank name - 03: style name", or the bank
    // and position counted from 1, "(OUT OF RANGE: ...)" outside the target.
    const wchar_t* GetStyleText(const Entry& entry);
    // Field 14: "n/a" without voice-preset data, "global", or the preset
    // formatted like the style text.
    const wchar_t* GetVPPresetText(const Entry& entry);

    // The sort order: the primary field, ties broken by the secondary one,
    // both in the one direction.
    struct Compare {
        int primary;
        int secondary;
        bool ascending;
        bool operator()(const Entry& a, const Entry& b) const;
        // Below 0, 0 or above 0 as a goes before, with or after b ascending.
        static int CompareField(const Entry& a, const Entry& b, int id);
        // Sorts rows stably in the order operator() gives, taking the texts
        // of fields that sort as text from each entry once.
        void Sort(std::vector<Entry>& rows) const;
    };

    // The target the offered fields follow (0 and false without a target).
    int GetGeneration() const { return generation; }
    bool HasVocalProcessor() const { return vocalProcessor; }

private:
    const wchar_t* FormatPlace(int bank, int position, bool inRange,
                               const Lumora::Ordivo::CResourcesNames* names);

    std::vector<int> fieldIds;
    Lumora::Ordivo::CStylesNames* styleNames = nullptr;  // borrowed
    Lumora::Ordivo::CVPPresetsNames* vpNames = nullptr;  // borrowed
    const wchar_t* const* qspTitles;
    int generation = 0;
    bool vocalProcessor = false;
    std::wstring text;
};

// What both song views share: the update commands (through the viewables
// they observe), the one viewer they show in, and the column model.
class CSongViewBase : public Lumora::Pellis::IVirtualReportDataProviderW {
public:
    using Entry = CSongColumnModel::Entry;

    CSongViewBase(const CSongViewBase&) = delete;
    CSongViewBase& operator=(const CSongViewBase&) = delete;

    // The commands ignore their argument and go to every view of the
    // observed viewables.
    void BeginUpdate(bool) override { view.BeginUpdate(true); }
    void EndUpdate(bool) override { view.EndUpdate(true); }
    void Update(bool) override { view.Update(true); }
    // Drops the viewer it had; null leaves it without one.
    void SetViewer(Lumora::Pellis::IViewer* newViewer) override;
    int GetFieldCount() override { return model.GetFieldCount(); }
    const char* GetFieldTitle(int) override { return nullptr; }
    const char* GetCellText(Lumora::Pellis::IVirtualRow*, int) override { return nullptr; }
    const wchar_t* GetFieldTitleW(int position) override;

    virtual ~CSongViewBase() = default;

    CSongColumnModel& GetModel() { return model; }

protected:
    CSongViewBase(Lumora::Ordivo::CTDSongsStore* store, Lumora::Ordivo::CStylesNames* styleNames,
                  Lumora::Ordivo::CVPPresetsNames* vpNames);
    // Adds the fields the target offers, field 0 first when withIndex.
    void AddOfferedFields(bool withIndex);

    Lumora::Pellis::IViewer* viewer = nullptr;  // borrowed
    Lumora::Pellis::CViewImpl view;
    CSongColumnModel model;
};

class TDTuneDeckView : public CSongViewBase {
public:
    // The store must have a target; the names may be null.
    TDTuneDeckView(Lumora::Ordivo::CTDSongsStore* store, Lumora::Ordivo::CStylesNames* styleNames,
                   Lumora::Ordivo::CVPPresetsNames* vpNames);

    // --- IView notifications
    void OnBeginUpdate() override {}
    void OnEndUpdate() override { OnUpdate(); }
    // Rebuilds the rows and keeps the selected entries selected.
    void OnUpdate() override;
    void OnViewableDestroyed(Lumora::Pellis::IViewable* viewable) override;

    // --- The report's questions
    void SetViewer(Lumora::Pellis::IViewer* newViewer) override;
    int GetRowCount() override { return static_cast<int>(rows.size()); }
    int GetRowIndex(Lumora::Pellis::IVirtualRow* row) override;
    bool GetRowColours(Lumora::Pellis::IVirtualRow* row, int reserved, int* fontStyle,
                       unsigned long* textColour) override;
    void SortByField(int position, bool ascending) override;
    const wchar_t* GetCellTextW(Lumora::Pellis::IVirtualRow* row, int position) override;

    virtual ~TDTuneDeckView() = default;

    // Empty for a null row or one outside the rows.
    Entry GetSong(Lumora::Pellis::IVirtualRow* row) const;
    // Replace the report's selection by the rows holding the entries.
    void select(const Entry& entry);
    void select(const std::vector<Entry>* entries);

    void SetFilter(const CSongFilter& criteria);
    // The criteria stay stored.
    void ClearFilter();
    void SetEditedColour(unsigned long colour);
    void SetEditedFontStyle(int style);

    void Rebuild();
    void SaveSelection();
    void RestoreSelection();

    const std::vector<Entry>& GetRows() const { return rows; }
    int GetSortField() const { return sortField; }
    int GetPreviousSortField() const { return previousSortField; }
    bool IsFilterOn() const { return filterOn; }
    const CSongFilter& GetFilter() const { return filter; }

private:
    Lumora::Ordivo::CTDSongsStore* store;  // borrowed; null once destroyed
    std::vector<Entry> rows;
    std::vector<Entry> selection;
    Lumora::Pellis::IVirtualReport* report = nullptr;  // the viewer as report
    int sortField = -1;
    int previousSortField = -1;
    bool ascending = true;
    CSongFilter filter;
    bool filterOn = false;
    unsigned long editedColour = 0x000000FF;
    int editedFontStyle = Lumora::Pellis::kFontStyleBold;
};

class TDListView : public CSongViewBase {
public:
    // The store only serves the model and the offered fields; the view does
    // not observe it.
    TDListView(Lumora::Ordivo::CTDSongsStore* store, Lumora::Ordivo::CStylesNames* styleNames,
               Lumora::Ordivo::CVPPresetsNames* vpNames);

    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnUpdate() override {}
    void OnViewableDestroyed(Lumora::Pellis::IViewable* viewable) override;

    int GetRowCount() override;
    // The row's index inside the list; -1 outside it.
    int GetRowIndex(Lumora::Pellis::IVirtualRow* row) override;
    bool GetRowColours(Lumora::Pellis::IVirtualRow*, int, int*, unsigned long*) override
    {
        return false;
    }
    // The entries keep the list's order.
    void SortByField(int, bool) override {}
    const wchar_t* GetCellTextW(Lumora::Pellis::IVirtualRow* row, int position) override;

    virtual ~TDListView();

    // Shows another custom list, or none (the caller then refreshes the
    // report itself: no viewable is left to announce the change).
    void SetList(const std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>& shown);
    Entry GetSong(Lumora::Pellis::IVirtualRow* row) const;

private:
    std::shared_ptr<Lumora::Ordivo::SingleTDListStorage> list;
};
