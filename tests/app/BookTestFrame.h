// The main window as the window tests drive it: entries and lists put
// straight into its songs store and lists list, and what they then hold.
#pragma once

#include "app/ListsItemData.h"
#include "app/TDEdit.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>

class BookTestFrame : public frmTDEdit {
public:
    using SongPtr = std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>;
    using ListPtr = std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>;

    // A MIDI entry added to the book, not modified.
    SongPtr Entry(const wchar_t* name, uint32_t number = 0)
    {
        auto entry = std::make_shared<Lumora::Ordivo::SingleTDSongStorage>(
            name, Lumora::Ordivo::kSongMidi, targetBank);
        entry->SetSelectionNumber(number);
        entry->ClearModified();
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    // A list of the entries, appended to the lists list.
    ListPtr AddList(const wchar_t* name, const std::vector<SongPtr>& entries = {})
    {
        auto list = std::make_shared<Lumora::Ordivo::SingleTDListStorage>(name, songsStore.get());
        for (const SongPtr& entry : entries) EXPECT_TRUE(list->Insert(entry, -1));
        const long row = listsList->InsertItem(listsList->GetItemCount(), wxString(name));
        ListsItemData::Set(listsList, row, list);
        return list;
    }
    void RefreshViews()
    {
        songsStore->Update();
        UpdateCounters();
    }
    // A menu command, as the menu sends it.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        GetEventHandler()->ProcessEvent(event);
    }
    std::vector<std::wstring> BookNames() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : songsStore->GetEntries())
            if (entry) names.push_back(entry->GetName(0));
        return names;
    }
    // Each list as its name followed by its entries' names.
    std::vector<std::vector<std::wstring>> ListContents() const
    {
        std::vector<std::vector<std::wstring>> result;
        for (long row = 0; row < listsList->GetItemCount(); ++row) {
            const auto list = ListsItemData::Get(listsList, row);
            std::vector<std::wstring> names{list ? list->GetName(0) : L"<none>"};
            if (list)
                for (const auto& entry : list->GetEntries()) names.push_back(entry->GetName(0));
            result.push_back(names);
        }
        return result;
    }
    std::vector<wxString> ListsTexts() const
    {
        std::vector<wxString> texts;
        for (long row = 0; row < listsList->GetItemCount(); ++row)
            texts.push_back(listsList->GetItemText(row));
        return texts;
    }
    SongPtr BookEntry(const wchar_t* name) const
    {
        return songsStore->GetAt(songsStore->FindByName(name));
    }
};
