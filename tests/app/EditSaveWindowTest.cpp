// The whole path of an edit: open the demo SET, edit the first entry of the
// book in the entry dialog, step to the next one and edit it too, press OK,
// save and open the SET again: the two edits are there and every other
// entry's stored bytes are as they were.
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/MainMenus.h"
#include "app/tools/DemoSet.h"
#include "dialogs/TDSong.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "songdb/support/EntryTestSupport.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <wx/combobox.h>

namespace {

namespace fs = std::filesystem;
using Lumora::Ordivo::SingleTDSongStorage;

class EditFrame : public frmTDEdit {
public:
    Lumora::Pellis::wxVirtualReport* DataList() const { return dataList; }
    TDTuneDeckView* DataView() const { return dataView.get(); }
    // Every entry's items as a bank file holds them, by entry name.
    std::map<std::wstring, std::vector<entrytest::Bytes>> StoredBytes() const
    {
        std::map<std::wstring, std::vector<entrytest::Bytes>> out;
        for (const auto& entry : songsStore->GetEntries()) {
            std::vector<entrytest::Bytes> items;
            for (int item = 0; item < entry->GetItemCount(); ++item)
                items.push_back(entrytest::WriteOne(*entry, item).data);
            out[entry->GetName(0)] = items;
        }
        return out;
    }
    std::shared_ptr<SingleTDSongStorage> Find(const std::wstring& name) const
    {
        const int index = songsStore->FindByName(name);
        return index < 0 ? nullptr : songsStore->GetAt(index);
    }
};

class EditSaveWindowTest : public FixtureProductsTest {
protected:
    fs::path root = fs::temp_directory_path() / ("tdedit-edit-save-" + std::to_string(getpid()));
    EditFrame* frame = nullptr;

    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        fs::remove_all(root);
        fs::create_directories(root);
        // The test's folder stands for the medium of its SET: no message or
        // question shows while a descriptor on it is open.
        WatchMediumForTest(wxString::FromUTF8(root.string()));
        frame = CreateMainFrame<EditFrame>();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        ResetUiSeamsForTest();
        // Gone before the product database it shows is replaced.
        if (frame) {
            frame->SetModified(false);
            DestroyAndWait(frame);
        }
        fs::remove_all(root);
        FixtureProductsTest::TearDown();
    }
};

}  // namespace

TEST_F(EditSaveWindowTest, EditStepOkSaveAndReopen)
{
    const fs::path set = root / "DEMO.SET";
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(set.wstring(), error)) << error;
    const wxString setPath = wxString::FromUTF8(set.string());
    frame->OpenSET(setPath);
    frame->Show(true);
    ASSERT_TRUE(ShownOnScreen(frame));
    const auto before = frame->StoredBytes();
    ASSERT_GE(before.size(), 3u);

    Lumora::Pellis::wxVirtualReport* list = frame->DataList();
    ASSERT_GE(list->GetItemCount(), 2);
    list->GetRow(0)->Select(true);
    SetFocusHandler([list] { return static_cast<wxWindow*>(list); });
    const std::wstring first = frame->DataView()->GetSong(list->GetRow(0))->GetName(0);
    const std::wstring second = frame->DataView()->GetSong(list->GetRow(1))->GetName(0);

    auto* dialog = dynamic_cast<frmTDSong*>(frame->GetSongDialog());
    ASSERT_NE(dialog, nullptr);
    auto combo = [dialog](int id) { return wxDynamicCast(dialog->FindWindow(id), wxComboBox); };
    ModalAction edit(dialog, [&] {
        combo(ID_ARTIST_COMBO)->ChangeValue(wxS("Edited Artist"));
        wxCommandEvent next(wxEVT_TOOL, ID_NEXT_SONG);
        dialog->GetEventHandler()->ProcessEvent(next);
        dialog->CallAfter([&] {
            combo(ID_GENRE_COMBO)->ChangeValue(wxS("Edited Genre"));
            dialog->EndModal(wxID_OK);
        });
    });
    frame->EditSong();
    EXPECT_EQ(edit.Runs(), 1);
    EXPECT_TRUE(frame->IsModified());

    MessageBoxScript noQuestions;
    wxCommandEvent save(wxEVT_MENU, ID_MENU_SAVE);
    frame->ProcessWindowEvent(save);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_TRUE(noQuestions.Asked().empty());

    ASSERT_TRUE(frame->ClearAll());
    frame->OpenSET(setPath);
    const auto after = frame->StoredBytes();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, items] : before) {
        SCOPED_TRACE(std::string(wxString(name).utf8_str()));
        ASSERT_EQ(after.count(name), 1u);
        if (name == first || name == second)
            EXPECT_NE(after.at(name), items);
        else
            EXPECT_EQ(after.at(name), items);
    }
    ASSERT_NE(frame->Find(first), nullptr);
    ASSERT_NE(frame->Find(second), nullptr);
    EXPECT_EQ(frame->Find(first)->GetArtist(), L"Edited Artist");
    EXPECT_EQ(frame->Find(second)->GetGenre(), L"Edited Genre");
    EXPECT_NE(frame->Find(second)->GetArtist(), L"Edited Artist");
}
