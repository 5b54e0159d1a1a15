#include "app/TDTuneDeckView.h"

#include "platform/AsciiCase.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include <wx/debug.h>
#include <wx/log.h>

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::CResourcesNames;
using Lumora::Ordivo::CStylesNames;
using Lumora::Ordivo::CTDSongsStore;
using Lumora::Ordivo::CVPPresetsNames;
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;
using Lumora::Pellis::IViewable;
using Lumora::Pellis::IViewer;
using Lumora::Pellis::IVirtualReport;
using Lumora::Pellis::IVirtualRow;

namespace {

// clang-format off
const wchar_t* const kFieldTitles[CSongColumnModel::kFieldCount] = {
    L"Index", L"Sel. No.", L"Type", L"Name", L"Artist", L"Genre", L"Key", L"Tempo",
    L"Meter", L"M.Transp.", L"Synchro Start", L"Synchro Stop", L"Memory", L"Harmony Track",
    L"Voice Preset", L"QSP 1", L"QSP 2", L"QSP 3", L"QSP 4", L"Resource", L"Direct Set",
    L"Txt File"};
// clang-format on
const wchar_t* const kQSPTitles[4] = {L"QSP 1", L"QSP 2", L"QSP 3", L"QSP 4"};
const wchar_t* const kKeyboardSetTitles[4] = {L"Keyboard Set 1", L"Keyboard Set 2",
                                              L"Keyboard Set 3", L"Keyboard Set 4"};
// "<???>"; written with an escape, since "??>" would read as a trigraph.
const wchar_t* const kUnknown = L"<?\?\?>";
const wchar_t* const kNoValue = L"--";
constexpr int kGenerationWithVoicePreset = 2;
constexpr int kGenerationWithDirectSet = 3;

const CProductVersion* TargetVersion(const CTDSongsStore* store)
{
    const CBank* bank = store ? store->GetTargetBank() : nullptr;
    return bank ? bank->GetOwner() : nullptr;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// The tonic's pitch class, C = 0 ... B = 11.
int TonicPitchClass(const Lumora::Ordivo::SKeySignature& key)
{
    const int minorShift = key.mode == 1 ? 9 : 0;
    return ((7 * key.accidentals + minorShift) % 12 + 12) % 12;
}

int MeterCode(const Lumora::Ordivo::SMeter& meter)
{
    return static_cast<uint8_t>(meter.denominatorCode * 16 + meter.numerator - 1);
}

std::wstring QSPName(const SingleTDSongStorage& entry, int n)
{
    std::wstring name;
    if (!entry.GetQSPName(n, name)) name.clear();
    return name;
}

// The text a field that sorts as text compares: the name for every field
// that has no text of its own.
std::wstring SortText(const SingleTDSongStorage& entry, int id)
{
    switch (id) {
    case CSongColumnModel::kFieldArtist: return entry.GetArtist();
    case CSongColumnModel::kFieldGenre: return entry.GetGenre();
    case CSongColumnModel::kFieldSynchroStart: return entry.GetSynchroStartText();
    case CSongColumnModel::kFieldSynchroStop: return entry.GetSynchroStopText();
    case CSongColumnModel::kFieldMemory: return entry.GetMemoryText();
    case CSongColumnModel::kFieldHarmonyTrack: return entry.GetHarmonyTrackText();
    case CSongColumnModel::kFieldTxtFile: return entry.GetTxtPath();
    default:
        if (id >= CSongColumnModel::kFieldQSP1 && id <= CSongColumnModel::kFieldQSP4)
            return QSPName(entry, id - CSongColumnModel::kFieldQSP1);
        return entry.GetName(0);
    }
}

// Whether a field compares as the SortText of each entry alone: those sort
// by a text taken once per sort.
bool SortsAsText(int id)
{
    switch (id) {
    case CSongColumnModel::kFieldSelNo:
    case CSongColumnModel::kFieldType:
    case CSongColumnModel::kFieldKey:
    case CSongColumnModel::kFieldTempo:
    case CSongColumnModel::kFieldMeter:
    case CSongColumnModel::kFieldTranspose:
    case CSongColumnModel::kFieldVoicePreset:
    case CSongColumnModel::kFieldResource:
    case CSongColumnModel::kFieldDirectSet: return false;
    default: return true;
    }
}

// The field whose SortText a field that sorts as text compares: the name
// for the index and for ids outside the fields.
int TextFieldOf(int id)
{
    return id <= CSongColumnModel::kFieldIndex || id >= CSongColumnModel::kFieldCount
               ? CSongColumnModel::kFieldName
               : id;
}

// SortText with the ASCII letters folded: plain comparison of two such
// texts is CompareAsciiNoCase of the originals.
std::wstring FoldedSortText(const SingleTDSongStorage& entry, int id)
{
    std::wstring text = SortText(entry, id);
    for (wchar_t& c : text) c = FoldAsciiCase(c);
    return text;
}

int RowIndex(IVirtualRow* row, size_t count)
{
    if (!row) return -1;
    const int index = row->GetIndex();
    return index >= 0 && static_cast<size_t>(index) < count ? index : -1;
}

}  // namespace

// --- Column model

CSongColumnModel::CSongColumnModel(CTDSongsStore* store) : qspTitles(kQSPTitles)
{
    const CProductVersion* version = TargetVersion(store);
    if (!version) return;
    if (version->GetQSPNaming() == 0) qspTitles = kKeyboardSetTitles;
    generation = version->GetPerformanceGeneration();
    vocalProcessor = version->GetOwner() && version->GetOwner()->GetVocalProcessor() != 0;
}

int CSongColumnModel::GetFieldId(int position) const
{
    if (position < 0 || position >= GetFieldCount()) return -1;
    return fieldIds[static_cast<size_t>(position)];
}

int CSongColumnModel::GetFieldPosition(int id) const
{
    const auto found = std::find(fieldIds.begin(), fieldIds.end(), id);
    return found == fieldIds.end() ? -1 : static_cast<int>(found - fieldIds.begin());
}

const wchar_t* CSongColumnModel::GetFieldTitle(int id) const
{
    if (id < 0 || id >= kFieldCount) return kUnknown;
    if (id >= kFieldQSP1 && id <= kFieldQSP4) return qspTitles[id - kFieldQSP1];
    return kFieldTitles[id];
}

const wchar_t* CSongColumnModel::GetCellTextAt(const Entry& entry, int rowNumber, int position)
{
    return GetCellText(entry, rowNumber, GetFieldId(position));
}

const wchar_t* CSongColumnModel::GetCellText(const Entry& entry, int rowNumber, int id)
{
    if (!entry) return kUnknown;
    const SingleTDSongStorage& song = *entry;
    switch (id) {
    case kFieldIndex: text = std::to_wstring(rowNumber); break;
    case kFieldSelNo: text = song.GetSelNrText(); break;
    case kFieldType: text = song.GetTypeText(); break;
    case kFieldName: text = song.GetName(0); break;
    case kFieldArtist: text = song.GetArtist(); break;
    case kFieldGenre: text = song.GetGenre(); break;
    case kFieldKey: text = song.GetKeyText(); break;
    case kFieldTempo:
        text = song.GetTempo() == 0 ? std::wstring(kNoValue) : std::to_wstring(song.GetTempo());
        break;
    case kFieldMeter: text = song.GetMeterText(); break;
    case kFieldTranspose:
        text = (song.GetMasterTranspose() > 0 ? L"+" : L"") +
               std::to_wstring(song.GetMasterTranspose());
        break;
    case kFieldSynchroStart: text = song.GetSynchroStartText(); break;
    case kFieldSynchroStop: text = song.GetSynchroStopText(); break;
    case kFieldMemory: text = song.GetMemoryText(); break;
    case kFieldHarmonyTrack: text = song.GetHarmonyTrackText(); break;
    case kFieldVoicePreset: return GetVPPresetText(entry);
    case kFieldResource:
        if (song.GetType() == Lumora::Ordivo::kSongStyle) return GetStyleText(entry);
        text = song.GetResourcePath();
        break;
    case kFieldDirectSet:
        if (song.GetType() != Lumora::Ordivo::kSongStyle || !song.HasStylePerformance() ||
            !song.GetDirectSET(text))
            text.clear();
        break;
    case kFieldTxtFile:
        text = song.GetTxtPath().empty() ? std::wstring() : L"File: " + song.GetTxtPath();
        break;
    default:
        if (id >= kFieldQSP1 && id <= kFieldQSP4) {
            text = QSPName(song, id - kFieldQSP1);
            break;
        }
        return kUnknown;
    }
    return text.c_str();
}

const wchar_t* CSongColumnModel::FormatPlace(int bank, int position, bool inRange,
                                             const CResourcesNames* names)
{
    if (inRange && names) {
        const std::wstring& bankName = names->GetNameAt(static_cast<unsigned>(bank));
        const std::wstring& name =
            names->GetName(static_cast<unsigned>(bank), static_cast<unsigned>(position));
        if (!bankName.empty() && !name.empty()) {
            const std::wstring number = std::to_wstring(position + 1);
            text = bankName + L" - " + (number.size() < 2 ? L"0" : L"") + number + L": " + name;
            return text.c_str();
        }
    }
    text = inRange ? L"" : L"(OUT OF RANGE: ";
    text += std::to_wstring(bank + 1) + L" - " + std::to_wstring(position + 1);
    if (!inRange) text += L")";
    return text.c_str();
}

const wchar_t* CSongColumnModel::GetStyleText(const Entry& entry)
{
    if (!entry) return kUnknown;
    const int bank = entry->GetStyleBank();
    const int position = entry->GetStylePosition();
    const CBank* target = entry->GetTargetBank();
    const CProductVersion* version = target ? target->GetOwner() : nullptr;
    const CBank* styles = version ? version->FindStylesBank(bank) : nullptr;
    const bool inRange = styles && styles->GetStylesLastPosition() >= position;
    return FormatPlace(bank, position, inRange, styleNames);
}

const wchar_t* CSongColumnModel::GetVPPresetText(const Entry& entry)
{
    if (!entry) return kUnknown;
    if (!entry->HasPerformance()) return L"n/a";
    if (entry->GetUseGlobalVPPreset() != 0) return L"global";
    Lumora::Ordivo::SResourceRef preset;
    if (!entry->GetVPPreset(preset)) preset = Lumora::Ordivo::SResourceRef{};
    const CBank* target = entry->GetTargetBank();
    const CProductVersion* version = target ? target->GetOwner() : nullptr;
    const CBank* presets = version ? version->FindVPPresetsBank(preset.bank) : nullptr;
    const bool inRange = presets && preset.position <= presets->GetVocalProc().range.lastPosition;
    return FormatPlace(preset.bank, preset.position, inRange, vpNames);
}

int CSongColumnModel::Compare::CompareField(const Entry& a, const Entry& b, int id)
{
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    switch (id) {
    case kFieldSelNo: {
        const auto number = [](const SingleTDSongStorage& e) -> long long {
            return e.GetSelectionNumber() == 0 ? INT_MAX : e.GetSelectionNumber();
        };
        const long long difference = number(*a) - number(*b);
        return (difference > 0) - (difference < 0);
    }
    case kFieldType: return Sign(a->GetType() - b->GetType());
    case kFieldKey: {
        Lumora::Ordivo::SKeySignature keyA;
        Lumora::Ordivo::SKeySignature keyB;
        const bool hasA = a->GetKey(keyA);
        const bool hasB = b->GetKey(keyB);
        if (!hasA || !hasB) return static_cast<int>(hasA) - static_cast<int>(hasB);
        const int tonic = TonicPitchClass(keyA) - TonicPitchClass(keyB);
        return tonic != 0 ? Sign(tonic) : Sign(keyA.mode - keyB.mode);
    }
    case kFieldTempo: return Sign(a->GetTempo() - b->GetTempo());
    case kFieldMeter: {
        Lumora::Ordivo::SMeter meterA;
        Lumora::Ordivo::SMeter meterB;
        const bool hasA = a->GetMeter(meterA);
        const bool hasB = b->GetMeter(meterB);
        if (!hasA || !hasB) return static_cast<int>(hasA) - static_cast<int>(hasB);
        return Sign(MeterCode(meterA) - MeterCode(meterB));
    }
    case kFieldTranspose: return Sign(a->GetMasterTranspose() - b->GetMasterTranspose());
    case kFieldVoicePreset: {
        const bool globalA = a->GetUseGlobalVPPreset() != 0;
        const bool globalB = b->GetUseGlobalVPPreset() != 0;
        if (globalA || globalB) return static_cast<int>(globalB) - static_cast<int>(globalA);
        // Only the positions count: the banks of the presets are not compared.
        Lumora::Ordivo::SResourceRef presetA;
        Lumora::Ordivo::SResourceRef presetB;
        if (!a->GetVPPreset(presetA)) presetA = Lumora::Ordivo::SResourceRef{};
        if (!b->GetVPPreset(presetB)) presetB = Lumora::Ordivo::SResourceRef{};
        return Sign(presetA.position - presetB.position);
    }
    case kFieldResource:
        if (a->GetType() != b->GetType()) return Sign(a->GetType() - b->GetType());
        if (a->GetType() != Lumora::Ordivo::kSongStyle)
            return CompareAsciiNoCase(a->GetResourcePath(), b->GetResourcePath());
        if (a->GetStyleBank() != b->GetStyleBank())
            return Sign(a->GetStyleBank() - b->GetStyleBank());
        return Sign(a->GetStylePosition() - b->GetStylePosition());
    case kFieldDirectSet: {
        std::wstring setA;
        std::wstring setB;
        const bool hasA = a->GetDirectSET(setA);
        const bool hasB = b->GetDirectSET(setB);
        if (hasA && hasB) return CompareAsciiNoCase(setA, setB);
        return static_cast<int>(hasA) - static_cast<int>(hasB);
    }
    default: return CompareAsciiNoCase(SortText(*a, id), SortText(*b, id));
    }
}

bool CSongColumnModel::Compare::operator()(const Entry& a, const Entry& b) const
{
    int result = CompareField(a, b, primary);
    if (result == 0) result = CompareField(a, b, secondary);
    return ascending ? result < 0 : result > 0;
}

void CSongColumnModel::Compare::Sort(std::vector<Entry>& rows) const
{
    struct SKeyed {
        Entry entry;
        std::wstring text[2];  // the folded texts of the two fields, when they sort as text
    };
    const int ids[2] = {primary, secondary};
    const bool asText[2] = {SortsAsText(primary), SortsAsText(secondary)};
    // A secondary key of the same text never breaks a tie of the primary.
    const int keys =
        asText[0] && asText[1] && TextFieldOf(primary) == TextFieldOf(secondary) ? 1 : 2;
    std::vector<SKeyed> keyed;
    keyed.reserve(rows.size());
    for (Entry& entry : rows) {
        SKeyed row{std::move(entry), {}};
        for (int k = 0; k < keys; ++k)
            if (asText[k] && row.entry) row.text[k] = FoldedSortText(*row.entry, ids[k]);
        keyed.push_back(std::move(row));
    }
    const auto field = [&](const SKeyed& a, const SKeyed& b, int k) {
        if (!asText[k] || !a.entry || !b.entry) return CompareField(a.entry, b.entry, ids[k]);
        const int result = a.text[k].compare(b.text[k]);
        return (result > 0) - (result < 0);
    };
    // The keyed rows stay in place; only pointers to them move.
    std::vector<SKeyed*> order;
    order.reserve(keyed.size());
    for (SKeyed& row : keyed) order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [&](const SKeyed* a, const SKeyed* b) {
        int result = field(*a, *b, 0);
        if (result == 0 && keys == 2) result = field(*a, *b, 1);
        return ascending ? result < 0 : result > 0;
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(order[i]->entry);
}

// --- What both views share

CSongViewBase::CSongViewBase(CTDSongsStore* store, CStylesNames* styleNames,
                             CVPPresetsNames* vpNames)
    : view(this), model(store)
{
    model.SetStyleNames(styleNames);
    model.SetVPPresetNames(vpNames);
}

void CSongViewBase::AddOfferedFields(bool withIndex)
{
    using M = CSongColumnModel;
    const int generation = model.GetGeneration();
    for (int id = withIndex ? M::kFieldIndex : M::kFieldSelNo; id <= M::kFieldMemory; ++id)
        model.AddField(id);
    if (generation > 0)
        for (int id = M::kFieldQSP1; id <= M::kFieldQSP4; ++id) model.AddField(id);
    if (model.HasVocalProcessor())
        model.AddField(generation >= kGenerationWithVoicePreset ? M::kFieldVoicePreset
                                                                : M::kFieldHarmonyTrack);
    model.AddField(M::kFieldResource);
    if (generation == kGenerationWithDirectSet) model.AddField(M::kFieldDirectSet);
    model.AddField(M::kFieldTxtFile);
}

void CSongViewBase::SetViewer(IViewer* newViewer)
{
    IViewer* old = viewer;
    viewer = nullptr;
    if (old) view.RemoveViewer(old);
    viewer = newViewer;
    view.AddViewer(newViewer);
}

const wchar_t* CSongViewBase::GetFieldTitleW(int position)
{
    return model.GetFieldTitle(model.GetFieldId(position));
}

// --- Data view

TDTuneDeckView::TDTuneDeckView(CTDSongsStore* songsStore, CStylesNames* styleNames,
                               CVPPresetsNames* vpNames)
    : CSongViewBase(songsStore, styleNames, vpNames), store(songsStore)
{
    view.Observe(store ? static_cast<IViewable*>(store) : nullptr);
    AddOfferedFields(false);
}

void TDTuneDeckView::OnUpdate()
{
    SaveSelection();
    Rebuild();
    if (viewer) viewer->OnUpdate();
    RestoreSelection();
}

void TDTuneDeckView::OnViewableDestroyed(IViewable* viewable)
{
    if (store && viewable == static_cast<IViewable*>(store)) {
        store = nullptr;
        rows.clear();
    }
}

void TDTuneDeckView::SetViewer(IViewer* newViewer)
{
    report = nullptr;
    CSongViewBase::SetViewer(newViewer);
    report = dynamic_cast<IVirtualReport*>(viewer);
}

int TDTuneDeckView::GetRowIndex(IVirtualRow* row) { return RowIndex(row, rows.size()); }

bool TDTuneDeckView::GetRowColours(IVirtualRow* row, int, int* fontStyle, unsigned long* textColour)
{
    const Entry entry = GetSong(row);
    if (!entry || !entry->IsModified()) return false;
    if (textColour) *textColour = editedColour;
    if (fontStyle) *fontStyle = editedFontStyle;
    return true;
}

const wchar_t* TDTuneDeckView::GetCellTextW(IVirtualRow* row, int position)
{
    const int index = RowIndex(row, rows.size());
    if (index < 0) return L"";
    return model.GetCellTextAt(rows[static_cast<size_t>(index)], index + 1, position);
}

void TDTuneDeckView::SortByField(int position, bool up)
{
    SaveSelection();
    if (position < 0 || position >= model.GetFieldCount()) position = 0;
    const int id = model.GetFieldId(position);
    if (id != sortField) {
        previousSortField = sortField;
        sortField = id;
    }
    ascending = up;
    CSongColumnModel::Compare{sortField, previousSortField, ascending}.Sort(rows);
    RestoreSelection();
}

void TDTuneDeckView::Rebuild()
{
    rows.clear();
    if (!store) return;
    const size_t count = store->GetCount();
    rows.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        Entry entry = store->GetAt(static_cast<int>(index));
        if (!filterOn || !filter.IsFilteredOut(entry)) rows.push_back(std::move(entry));
    }
    CSongColumnModel::Compare{sortField, previousSortField, ascending}.Sort(rows);
}

TDTuneDeckView::Entry TDTuneDeckView::GetSong(IVirtualRow* row) const
{
    const int index = RowIndex(row, rows.size());
    return index < 0 ? Entry() : rows[static_cast<size_t>(index)];
}

void TDTuneDeckView::SaveSelection()
{
    selection.clear();
    if (!report) return;
    for (IVirtualRow* row = report->GetFirstSelected(); row; row = row->GetNextSelected()) {
        Entry entry = GetSong(row);
        if (entry) selection.push_back(std::move(entry));
    }
}

void TDTuneDeckView::RestoreSelection()
{
    select(&selection);
    selection.clear();
}

void TDTuneDeckView::select(const std::vector<Entry>* entries)
{
    if (!report) return;
    report->SelectAll(false);
    if (!entries || entries->empty()) return;
    // The rows of each entry are found in one pass, then selected in the
    // caller's order: the last one selected keeps the focus.
    std::unordered_map<const SingleTDSongStorage*, std::vector<int>> where;
    for (const Entry& entry : *entries) where.emplace(entry.get(), std::vector<int>());
    for (size_t index = 0; index < rows.size(); ++index) {
        const auto found = where.find(rows[index].get());
        if (found != where.end()) found->second.push_back(static_cast<int>(index));
    }
    for (const Entry& entry : *entries) {
        for (int index : where[entry.get()]) {
            IVirtualRow* row = report->GetRow(index);
            wxASSERT_MSG(row != nullptr, wxS("select(): no row"));
            if (row) row->Select(true);
        }
    }
}

void TDTuneDeckView::select(const Entry& entry)
{
    if (!report) return;
    report->SelectAll(false);
    if (!entry) return;
    for (size_t index = 0; index < rows.size(); ++index) {
        if (rows[index] != entry) continue;
        if (IVirtualRow* row = report->GetRow(static_cast<int>(index)))
            row->Select(true);
        else
            wxLogDebug(wxS("TDTuneDeckView::select(): no row"));
    }
}

void TDTuneDeckView::SetFilter(const CSongFilter& criteria)
{
    filter = criteria;
    filterOn = true;
    Update(true);
}

void TDTuneDeckView::ClearFilter()
{
    filterOn = false;
    Update(true);
}

void TDTuneDeckView::SetEditedColour(unsigned long colour)
{
    editedColour = colour;
    Update(true);
}

void TDTuneDeckView::SetEditedFontStyle(int style)
{
    editedFontStyle = style;
    Update(true);
}

// --- List view

TDListView::TDListView(CTDSongsStore* store, CStylesNames* styleNames, CVPPresetsNames* vpNames)
    : CSongViewBase(store, styleNames, vpNames)
{
    AddOfferedFields(true);
}

TDListView::~TDListView()
{
    // This view may hold the last reference to its list, which tells its
    // views while it is destroyed: stop observing it before.
    if (list) view.StopObserving(static_cast<IViewable*>(list.get()));
    list.reset();
}

void TDListView::OnViewableDestroyed(IViewable* viewable)
{
    if (list && viewable == static_cast<IViewable*>(list.get())) list.reset();
}

int TDListView::GetRowCount() { return list ? static_cast<int>(list->GetCount()) : 0; }
int TDListView::GetRowIndex(IVirtualRow* row) { return RowIndex(row, list ? list->GetCount() : 0); }

const wchar_t* TDListView::GetCellTextW(IVirtualRow* row, int position)
{
    const int index = RowIndex(row, list ? list->GetCount() : 0);
    if (index < 0) return L"";
    return model.GetCellTextAt(list->GetAt(index), index + 1, position);
}

void TDListView::SetList(const std::shared_ptr<SingleTDListStorage>& shown)
{
    if (list) view.StopObserving(static_cast<IViewable*>(list.get()));
    list = shown;
    if (list) view.Observe(static_cast<IViewable*>(list.get()));
    Update(true);
}

TDListView::Entry TDListView::GetSong(IVirtualRow* row) const
{
    const int index = RowIndex(row, list ? list->GetCount() : 0);
    return index < 0 ? Entry() : list->GetAt(index);
}
