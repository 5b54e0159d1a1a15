// The main window's target change: everything depending on the instrument
// model hangs on the target bank and is set up again here.
#include "app/ListsItemData.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "platform/RMApi.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <algorithm>

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProductsDB;
using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::SingleTDSongStorage;

bool frmTDEdit::SetTarget(const wxString& productName)
{
    CBank* bank =
        FindTargetBank(CProductsDB::GetInstance()->FindProduct(productName.ToStdWstring()));
    if (!bank) return false;
    ApplyTarget(bank);
    return true;
}

void frmTDEdit::ApplyTarget(CBank* bank)
{
    if (!bank) return;
    targetBank = bank;
    CProductVersion* version = bank->GetOwner();
    CRMApi::GetInstance()->SetConfigProvider(version);

    if (targetLabel) {
        targetLabel->SetLabel(wxS("Target: ") +
                              wxString(version ? bank->GetProductName() : std::wstring()));
        if (bookPanel) bookPanel->Layout();
    }
    if (listsCaption) {
        const bool setLists = !version || version->GetSetListNaming() != 0;
        listsCaption->SetLabel(setLists ? wxS("Set Lists") : wxS("Custom Lists"));
        if (listsPanel) listsPanel->Layout();
    }

    // The book keeps its sort column and direction across the new views.
    const int sortColumn = dataList ? dataList->GetSortColumn() : -1;
    const bool ascending = dataList ? dataList->IsSortAscending() : true;
    DeleteViews();

    if (stylesNames) stylesNames->Fill(version);
    FillFactoryStyleNames();
    if (vpPresetsNames) vpPresetsNames->Fill(version);
    FillFactoryVPPresetNames();

    if (songsStore) {
        // Entries the new target cannot load leave the book (it only removes
        // them). Those the open SET holds would leave it with the next save,
        // which asks first; entries that never came from it do not count.
        const auto held = [this] {
            const auto& entries = songsStore->GetEntries();
            return static_cast<size_t>(
                std::count_if(entries.begin(), entries.end(), [this](const SongPtr& entry) {
                    return entry && setEntries.count(entry) > 0;
                }));
        };
        const size_t before = held();
        songsStore->SetTargetBank(bank);
        saveFlow.NoteDropped(setPath, before - held(), true);
    }
    if (listsList) {
        for (long row = 0; row < listsList->GetItemCount(); ++row)
            if (auto list = ListsItemData::Get(listsList, row)) list->SetTargetBank(bank);
    }

    // New views attached to the two lists, one update each: both lists take
    // their rows once.
    dataView =
        std::make_unique<TDTuneDeckView>(songsStore.get(), stylesNames.get(), vpPresetsNames.get());
    listView =
        std::make_unique<TDListView>(songsStore.get(), stylesNames.get(), vpPresetsNames.get());
    if (dataList) {
        dataList->AttachDataProvider(dataView.get());
        ApplyEditedStyle();
        dataList->SetSortIndicator(sortColumn, ascending);
    }
    dataView->BeginUpdate(true);
    if (currentList) currentList->AttachDataProvider(listView.get());
    listView->BeginUpdate(true);
    listView->SetList(selectedList);
    dataView->EndUpdate(true);
    dataView->Update(true);
    listView->EndUpdate(true);
    listView->Update(true);
    UpdateCounters();
    CreateSongDialog();
    SetupFilterDialog();
}

void frmTDEdit::RememberSetEntries()
{
    setEntries.clear();
    if (!songsStore) return;
    for (const SongPtr& entry : songsStore->GetEntries())
        if (entry) setEntries.insert(entry);
}
