// The lists list's row records: set replaces, take hands the list over and
// leaves the row without a record, release and release-all free each record
// once (the sanitizer build catches a double free or a leak).
#include "app/ListsItemData.h"
#include "app/WindowTestSupport.h"
#include "songdb/SingleTDListStorage.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/frame.h>
#include <wx/listctrl.h>

using Lumora::Ordivo::SingleTDListStorage;

TEST(ListsItemDataTest, RecordsFollowTheirRows)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("lists"));
    auto* lists = new wxListView(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    lists->AppendColumn(wxS("Name"));
    for (int i = 0; i < 3; ++i) lists->InsertItem(i, wxString::Format(wxS("List %d"), i));

    auto first = std::make_shared<SingleTDListStorage>(L"x", nullptr);
    auto second = std::make_shared<SingleTDListStorage>(L"x", nullptr);
    ListsItemData::Set(lists, 0, first);
    ListsItemData::Set(lists, 1, first);
    ListsItemData::Set(lists, 1, second);  // replaces, frees the first record
    EXPECT_EQ(ListsItemData::Get(lists, 0), first);
    EXPECT_EQ(ListsItemData::Get(lists, 1), second);
    EXPECT_EQ(ListsItemData::Get(lists, 2), nullptr);
    EXPECT_EQ(ListsItemData::Get(lists, 3), nullptr);
    EXPECT_EQ(ListsItemData::Get(lists, -1), nullptr);
    EXPECT_EQ(ListsItemData::Get(nullptr, 0), nullptr);

    // A move: take from row 0, delete it, insert at the end, set there.
    auto moved = ListsItemData::Take(lists, 0);
    EXPECT_EQ(moved, first);
    EXPECT_EQ(ListsItemData::Get(lists, 0), nullptr);
    lists->DeleteItem(0);
    const long row = lists->InsertItem(lists->GetItemCount(), wxS("List 0"));
    ListsItemData::Set(lists, row, moved);
    EXPECT_EQ(ListsItemData::Get(lists, 0), second);
    EXPECT_EQ(ListsItemData::Get(lists, row), first);
    EXPECT_EQ(first.use_count(), 3);  // first, moved and the record

    ListsItemData::Release(lists, 0);
    EXPECT_EQ(ListsItemData::Get(lists, 0), nullptr);
    ListsItemData::Release(lists, 0);  // a second release is harmless
    EXPECT_EQ(second.use_count(), 1);

    ListsItemData::ReleaseAll(lists);
    EXPECT_EQ(lists->GetItemCount(), 0);
    EXPECT_EQ(first.use_count(), 2);
    frame->Destroy();
}
