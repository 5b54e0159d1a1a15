// The main window's target change: everything that depends on the
// instrument model hangs on the target bank (name tables, songs store,
// lists, song views, entry dialog, filter dialog) and is set up again here.
#include "app/ListsItemData.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "platform/RMApi.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProductsDB;
using Lumora::Ordivo::CProductVersion;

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
        // Entries the new target cannot load leave the book: a save into the
        // open SET would drop them from it, so that save asks first.
        const size_t before = songsStore->GetCount();
        songsStore->SetTargetBank(bank);
        const size_t after = songsStore->GetCount();
        if (after < before) NoteDroppedEntries(before - after);
    }
    if (listsList) {
        for (long row = 0; row < listsList->GetItemCount(); ++row)
            if (auto list = ListsItemData::Get(listsList, row)) list->SetTargetBank(bank);
    }

    CreateViews(sortColumn, ascending);
    UpdateCounters();
    CreateSongDialog();
    SetupFilterDialog();
}
