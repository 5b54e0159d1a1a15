// The entry dialog under Xvfb, as the main window makes it at its target
// change: every control by identifier, loading one and several entries,
// writing only what was edited or ticked, the modal loop's name and number
// messages, the held "+" button, copying QSPs, stepping, tag reading, the
// unit combos' refill after media changes, and screenshots.
#include "app/AppEvents.h"
#include "app/AppTestSupport.h"
#include "app/OrdivoApp.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/ReachableToolBar.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/DriveUnits.h"
#include "app/ListMessageBox.h"
#include "app/ScrolledRows.h"
#include "app/SongFileBytes.h"
#include "dialogs/FieldTables.h"
#include "dialogs/TDSong.h"
#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "songdb/support/EntryTestSupport.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

using namespace Lumora::Ordivo;

namespace {

constexpr long kFrameStyle =
    wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX | wxTAB_TRAVERSAL;
// Style banks of the fixture's newest model whose styles come from a SET of
// their own ("Direct:Favorite" and "Direct:User"): the direct SET row shows.
constexpr int kDirectBank = 26;
constexpr int kDirectUserBank = 36;
// The panes of the three link rows' splitters.
constexpr int kLinkPanes[] = {ID_SET_UNIT_PANE, ID_SET_PATH_PANE, ID_RES_UNIT_PANE,
                              ID_RES_PATH_PANE, ID_TXT_UNIT_PANE, ID_TXT_PATH_PANE};

class FakeDrives : public TDFields::IDriveList {
public:
    std::vector<TDFields::SDrive> drives{{'C', L"LUMO SYSTEM", "/"},
                                         {'E', L"MYSTICK", "/media/user/MYSTICK"}};
    std::vector<TDFields::SDrive> GetDrives() override { return drives; }
};

class EntryFrame : public frmTDEdit {
public:
    SongPtr Add(const wchar_t* name, uint8_t type, uint32_t number = 0)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, type, targetBank);
        entry->SetSelectionNumber(number);
        entry->ClearModified();
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    // A MIDI entry read from a bank file whose links have units that are
    // neither drives nor volume labels: "C_" (or, with leadingSeparators,
    // a path that starts with separators) and "__".
    SongPtr AddReadWithUnknownUnits(const wchar_t* name, bool leadingSeparators = false)
    {
        SingleTDSongStorage written(name, kSongMidi, targetBank);
        written.SetResourceFile(L"C:\\SONGS\\A.MID");
        written.SetTxtFile(L"D:\\T\\B.TXT");
        entrytest::Written item = entrytest::WriteOne(written, 0);
        entrytest::Bytes& data = item.data;
        // "C:\" becomes "C_\"; "D:" is dropped with the byte before it kept.
        const uint8_t first = leadingSeparators ? '\\' : 'C';
        const uint8_t second = leadingSeparators ? '\\' : '_';
        for (size_t i = 0; i + 2 < data.size(); ++i)
            if (data[i] == 'C' && data[i + 1] == ':') {
                data[i] = first;
                data[i + 1] = second;
            }
        for (size_t i = 0; i + 3 < data.size(); ++i)
            if (data[i] == 'C' && data[i + 1] == 0 && data[i + 2] == ':') {
                data[i] = first;
                data[i + 2] = second;
            }
        for (size_t i = 0; i + 4 < data.size(); ++i)
            if (data[i] == 'D' && data[i + 1] == ':') data[i] = data[i + 1] = '_';
        for (size_t i = 0; i + 4 < data.size(); ++i)
            if (data[i] == 'D' && data[i + 1] == 0 && data[i + 2] == ':')
                data[i] = data[i + 2] = '_';
        auto read = SingleTDSongStorage::CreateFromItem(
            *entrytest::MakeItem(item.id, data, kKindTuneDeckEntry, 0, 0, name));
        EXPECT_NE(read, nullptr);
        SongPtr entry(read.release());
        entry->ClearModified();
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    void RefreshViews()
    {
        dataView->Update(true);
        listView->Update(true);
    }
    Lumora::Pellis::wxVirtualReport* DataList() const { return dataList; }
    TDTuneDeckView* DataView() const { return dataView.get(); }
};

// Every item's bytes as a bank file holds them.
std::vector<entrytest::Bytes> EntryBytes(SingleTDSongStorage& entry)
{
    std::vector<entrytest::Bytes> out;
    for (int item = 0; item < entry.GetItemCount(); ++item) {
        entrytest::Written written = entrytest::WriteOne(entry, item);
        out.push_back(written.data);
    }
    return out;
}

template <class T>
T* Find(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), T);
}

// Runs the actions one per showing of the dialog, each after it is shown.
class ModalScript {
public:
    ModalScript(wxDialog* d, std::vector<std::function<void()>> steps)
        : dialog(d), actions(std::move(steps))
    {
        dialog->Bind(wxEVT_SHOW, &ModalScript::OnShow, this);
    }
    ~ModalScript() { dialog->Unbind(wxEVT_SHOW, &ModalScript::OnShow, this); }
    size_t Left() const { return actions.size() - next; }

private:
    void OnShow(wxShowEvent& event)
    {
        event.Skip();
        if (!event.IsShown() || next >= actions.size()) return;
        std::function<void()> action = actions[next++];
        dialog->CallAfter([action] { action(); });
    }
    wxDialog* dialog;
    std::vector<std::function<void()>> actions;
    size_t next = 0;
};

void Tick(wxWindow* dialog, int id, bool value = true) { TickCheckBox(dialog, id, value); }

void Tool(wxWindow* dialog, int id)
{
    wxCommandEvent event(wxEVT_TOOL, id);
    dialog->GetEventHandler()->ProcessEvent(event);
}

// The shown controls of the link rows' panes that overlap each other, by
// their places in their pane.
std::vector<std::string> LinkPaneOverlaps(wxWindow* dialog)
{
    std::vector<std::string> out;
    for (int id : kLinkPanes) {
        wxWindow* pane = dialog->FindWindow(id);
        if (!pane || !pane->IsShownOnScreen()) continue;
        std::vector<wxWindow*> shown;
        for (wxWindow* child : pane->GetChildren())
            if (child->IsShown()) shown.push_back(child);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->GetRect().Intersects(shown[j]->GetRect()))
                    out.push_back(std::to_string(shown[i]->GetId()) + " \"" +
                                  shown[i]->GetLabel().ToStdString() + "\" and " +
                                  std::to_string(shown[j]->GetId()) + " \"" +
                                  shown[j]->GetLabel().ToStdString() + "\" in " +
                                  std::to_string(id));
    }
    return out;
}

// Chooses the style bank of that number in the bank combo, as the user does.
bool ChooseStyleBank(wxWindow* dialog, int bank)
{
    auto* banks = wxDynamicCast(dialog->FindWindow(ID_STYLE_BANK_COMBO), wxComboBox);
    for (unsigned i = 0; banks && i < banks->GetCount(); ++i) {
        if (reinterpret_cast<intptr_t>(banks->GetClientData(i)) != bank) continue;
        banks->SetSelection(static_cast<int>(i));
        wxCommandEvent chosen(wxEVT_COMBOBOX, ID_STYLE_BANK_COMBO);
        chosen.SetEventObject(banks);
        dialog->GetEventHandler()->ProcessEvent(chosen);
        return true;
    }
    return false;
}

// Adds a product with one version and a user bank holding the song database
// to the program's product database: vocal processor, performance loader
// ("" for none) and the entry chunk's version and release as given.
bool AddTestProduct(const char* name, bool vocal, const char* loader, int chunkVersion,
                    int chunkRelease)
{
    std::string xml = std::string("<PRODUCT name='") + name + "'>";
    xml += std::string("<VOCALPROCESSOR IsPresent='") + (vocal ? "yes" : "no") + "'/>";
    xml += "<VERSION name='v1.0'><CHUNK><INDEX id='0x05' version='1' release='1'/>";
    xml += std::string("<PERFMAN version='2' release='0'") +
           // clang-format off
           (loader[0] ? std::string(" loader='") + loader + "'" : std::string()) + "/>";
    xml += "<TDSONG version='" + std::to_string(chunkVersion) + "' release='" + std::to_string(chunkRelease) +
           // clang-format on
           "'/><TDLIST version='0' release='1'/></CHUNK>";
    xml +=
        "<BANK name='User'><TUNEDECK use='yes'><FILE splitInBanks='yes'/>"
        "<SONGS bankFrom='0' bankTo='59' posCount='50'/><LISTS bankFrom='0' bankTo='0' posCount='256'/>"
        "</TUNEDECK>";
    if (vocal)
        xml +=
            "<VOCALPROC bankFrom='0' bankTo='0' posCount='128'><FILE baseName='USER' Folder='GLOBAL'/>"
            "</VOCALPROC>";
    xml += "</BANK></VERSION></PRODUCT>";
    std::unique_ptr<Lumora::Pellis::CTinyXML2NodeAdapter> node(
        Lumora::Pellis::CTinyXML2NodeAdapter::ParseText(xml.c_str(), true));
    return node && CProductsDB::GetInstance()->AddProduct(node.get()) != nullptr;
}

class EntryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseFixtureProducts();
        TDFields::SetDriveList(&drives);
        frame = new EntryFrame;
        ASSERT_TRUE(frame->Create(nullptr, kMainWindowId, kMainWindowCaption, wxDefaultPosition,
                                  wxSize(700, 500), kFrameStyle));
        Reattach();
    }
    void TearDown() override
    {
        DestroyAndWait(frame);
        SetSourceChooserHandler(SourceChooserHandler());
        TDFields::SetDriveList(nullptr);
        ResetUiSeamsForTest();
        UseProgramProducts();
    }
    void Reattach()
    {
        ASSERT_NE(frame->GetSongDialog(), nullptr);
        dialog = dynamic_cast<frmTDSong*>(frame->GetSongDialog());
        ASSERT_NE(dialog, nullptr);
    }
    wxString Text(int id) { return Find<wxTextCtrl>(dialog, id)->GetValue(); }
    wxComboBox* Combo(int id) { return Find<wxComboBox>(dialog, id); }

    FakeDrives drives;
    EntryFrame* frame = nullptr;
    frmTDSong* dialog = nullptr;
};

// The dialog as the user has it once it is on the screen: the client
// height that of the rows shown and fixed there, OK, Cancel and the step
// arrows at their size, the whole dialog on the display. Waits for the
// window manager to have framed the dialog.
::testing::AssertionResult ShownWhole(wxDialog* dialog)
{
    wxWindow* buttons[] = {dialog->FindWindow(wxID_OK), dialog->FindWindow(wxID_CANCEL),
                           dialog->FindWindow(ID_STEP_TOOLBAR)};
    const auto whole = [&](std::string* fault) {
        const wxSize rows = dialog->GetSizer()->GetMinSize();
        const wxSize client = dialog->GetClientSize();
        if (client.y != rows.y || client.x < rows.x || dialog->GetMinClientSize() != rows ||
            dialog->GetMaxClientSize().y != rows.y) {
            if (fault)
                *fault = wxString::Format("client %dx%d, limits %d..%d, rows %dx%d", client.x,
                                          client.y, dialog->GetMinClientSize().y,
                                          dialog->GetMaxClientSize().y, rows.x, rows.y)
                             .ToStdString();
            return false;
        }
        for (wxWindow* button : buttons) {
            if (!button || !button->IsShown()) continue;
            const wxSize size = button->GetSize();
            const wxSize best = button->GetBestSize();
            if (size.x < best.x || size.y < best.y) {
                if (fault)
                    *fault = wxString::Format("%s is %dx%d, needs %dx%d",
                                              button->GetClassInfo()->GetClassName(), size.x,
                                              size.y, best.x, best.y)
                                 .ToStdString();
                return false;
            }
        }
        const int index = wxDisplay::GetFromWindow(dialog);
        const wxRect area =
            wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
        if (!area.Contains(dialog->GetRect())) {
            if (fault)
                *fault = wxString::Format("the dialog at %d,%d %dx%d leaves the display's %dx%d",
                                          dialog->GetRect().x, dialog->GetRect().y,
                                          dialog->GetRect().width, dialog->GetRect().height,
                                          area.width, area.height)
                             .ToStdString();
            return false;
        }
        return true;
    };
    const ::testing::AssertionResult shown = ShownOnScreen(dialog);
    if (!shown) return shown;
    if (!WaitForServer(dialog, true))
        return ::testing::AssertionFailure() << "the X server does not show the dialog";
    if (PumpUntil([&] { return whole(nullptr); }, kWindowManagerMs))
        return ::testing::AssertionSuccess();
    std::string fault;
    (void)whole(&fault);
    return ::testing::AssertionFailure() << fault;
}

// Opens the loaded dialog as the main window does, checks it as shown and
// closes it with Cancel.
void OpenAndCheck(frmTDSong* dialog)
{
    ModalAction open(dialog, [dialog] {
        EXPECT_TRUE(ShownWhole(dialog));
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(dialog->FindWindow(wxID_CANCEL));
        dialog->FindWindow(wxID_CANCEL)->ProcessWindowEvent(cancel);
    });
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(open.Runs(), 1);
    // As when the user opens it again later: the window manager has taken
    // the hidden dialog's frame away (a dialog without a frame has no wait).
    EXPECT_TRUE(WaitForServer(dialog, false));
    EXPECT_TRUE(PumpUntil([dialog] { return dialog->GetSize() == dialog->GetClientSize(); },
                          kWindowManagerMs))
        << "the hidden dialog keeps a frame";
}

}  // namespace

TEST_F(EntryDialogTest, EveryControlByIdentifier)
{
    struct SRow {
        int id;
        wxClassInfo* kind;
        const char* label;
    };
    const SRow rows[] = {
        {ID_NAME_TEXT, wxCLASSINFO(wxTextCtrl), nullptr},
        {ID_ARTIST_CHANGE, wxCLASSINFO(wxCheckBox), ""},
        {ID_ARTIST_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_GENRE_CHANGE, wxCLASSINFO(wxCheckBox), ""},
        {ID_GENRE_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_KEY_CHANGE, wxCLASSINFO(wxCheckBox), ""},
        {ID_TONIC_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_MODE_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_METER_CHANGE, wxCLASSINFO(wxCheckBox), ""},
        {ID_METER_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_SYNCHRO_START_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_SYNCHRO_STOP_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_MEMORY_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_SELNR_DOWN, wxCLASSINFO(wxButton), "-"},
        {ID_SELNR_TEXT, wxCLASSINFO(wxTextCtrl), nullptr},
        {ID_SELNR_UP, wxCLASSINFO(wxButton), "+"},
        {ID_STYLE_LABEL, wxCLASSINFO(wxStaticText), "Resource:"},
        {ID_STYLE_BANK_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_STYLE_POSITION_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_VP_CHANGE, wxCLASSINFO(wxCheckBox), ""},
        {ID_VP_USE_GLOBAL, wxCLASSINFO(wxCheckBox), "Use global Voice Preset"},
        {ID_VP_BANK_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_VP_POSITION_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_SET_SPLITTER, wxCLASSINFO(wxSplitterWindow), nullptr},
        {ID_SET_UNIT_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_SET_PATH_TEXT, wxCLASSINFO(wxTextCtrl), nullptr},
        {ID_SET_TOOLBAR, wxCLASSINFO(wxToolBar), nullptr},
        {ID_RES_SPLITTER, wxCLASSINFO(wxSplitterWindow), nullptr},
        {ID_RES_UNIT_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_RES_PATH_TEXT, wxCLASSINFO(wxTextCtrl), nullptr},
        {ID_RES_TOOLBAR, wxCLASSINFO(wxToolBar), nullptr},
        {ID_TXT_SPLITTER, wxCLASSINFO(wxSplitterWindow), nullptr},
        {ID_TXT_LABEL, wxCLASSINFO(wxStaticText), "Txt File:"},
        {ID_TXT_UNIT_COMBO, wxCLASSINFO(wxComboBox), nullptr},
        {ID_TXT_PATH_TEXT, wxCLASSINFO(wxTextCtrl), nullptr},
        {ID_TXT_TOOLBAR, wxCLASSINFO(wxToolBar), nullptr},
        {ID_STEP_TOOLBAR, wxCLASSINFO(wxToolBar), nullptr},
        {ID_QSP1_TEXT, wxCLASSINFO(wxTextCtrl), nullptr},
        {ID_QSP4_CHANGE, wxCLASSINFO(wxCheckBox), ""},
        {ID_QSP_ALL_TOOLBAR, wxCLASSINFO(wxToolBar), nullptr},
        {ID_QSP_LINE, wxCLASSINFO(wxStaticLine), nullptr},
        {ID_VP_LINE, wxCLASSINFO(wxStaticLine), nullptr},
        {wxID_OK, wxCLASSINFO(wxButton), "&OK"},
        {wxID_CANCEL, wxCLASSINFO(wxButton), "&Cancel"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.id);
        wxWindow* window = dialog->FindWindow(row.id);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsKindOf(row.kind));
        if (row.label) {
            EXPECT_EQ(window->GetLabel(), row.label);
        }
    }
    EXPECT_EQ(dialog->GetId(), ID_FRMTDSONG);
    // Before any entry: the number text shows "8888", disabled.
    EXPECT_EQ(Text(ID_SELNR_TEXT), "8888");
    EXPECT_FALSE(dialog->FindWindow(ID_SELNR_TEXT)->IsEnabled());
    EXPECT_EQ(Combo(ID_METER_COMBO)->GetCount(), 49u);
    EXPECT_EQ(Combo(ID_TONIC_COMBO)->GetCount(), 13u);
    // The fixture's entry chunk release is above 0: no harmony track.
    EXPECT_EQ(dialog->FindWindow(ID_HARMONY_COMBO), nullptr);
    EXPECT_EQ(dialog->GetEditors().size(), 14u);
    // The QSP word replaced the placeholders.
    for (wxWindow* child : dialog->GetChildren())
        EXPECT_EQ(child->GetLabel().Find("<QSP>"), wxNOT_FOUND) << child->GetLabel();
    // The unit combos list the labelled media and the refresh item.
    ASSERT_EQ(Combo(ID_RES_UNIT_COMBO)->GetCount(), 3u);
    EXPECT_EQ(Combo(ID_RES_UNIT_COMBO)->GetString(1), "[MYSTICK]");
    EXPECT_EQ(Combo(ID_TXT_UNIT_COMBO)->GetString(2), "(refresh...)");
    // The height is fixed once the target is set and the dialog shown.
    dialog->Show(true);
    EXPECT_TRUE(ShownWhole(dialog));
    dialog->Show(false);
}

TEST_F(EntryDialogTest, SingleEntryLoadsEditsAndWrites)
{
    SongPtr entry = frame->Add(L"Tune", kSongMidi, 4);
    entry->SetArtist(L"Someone");
    entry->SetResourceFile(L"[MYSTICK]\\Songs\\tune.mid");
    entry->ClearModified();
    const ISongDialog::Songs songs{entry};
    dialog->SetSongs(&songs);
    EXPECT_EQ(dialog->GetTitle(), "MIDI Entry");
    EXPECT_EQ(Text(ID_NAME_TEXT), "Tune");
    EXPECT_EQ(Combo(ID_ARTIST_COMBO)->GetValue(), "Someone");
    EXPECT_EQ(Text(ID_SELNR_TEXT), "4");
    EXPECT_EQ(Combo(ID_RES_UNIT_COMBO)->GetValue(), "[MYSTICK]");
    EXPECT_EQ(Text(ID_RES_PATH_TEXT), "\\Songs\\tune.mid");
    EXPECT_FALSE(dialog->FindWindow(ID_ARTIST_CHANGE)->IsShown());
    EXPECT_FALSE(Combo(ID_SYNCHRO_START_COMBO)->IsEnabled());  // not a style

    Combo(ID_ARTIST_COMBO)->ChangeValue("Another");
    Combo(ID_TONIC_COMBO)->SetSelection(2);   // C#
    Combo(ID_MODE_COMBO)->SetSelection(1);    // maj
    Combo(ID_METER_COMBO)->SetSelection(48);  // 16/16
    dialog->GetSelNrEditor()->StepUp();
    EXPECT_TRUE(dialog->ApplyToSongs(&songs));
    EXPECT_EQ(entry->GetArtist(), L"Another");
    SKeySignature key;
    ASSERT_TRUE(entry->GetKey(key));
    EXPECT_EQ(key.mode, 0);
    EXPECT_EQ(key.accidentals, -5);
    SMeter meter;
    ASSERT_TRUE(entry->GetMeter(meter));
    EXPECT_EQ(meter.numerator, 16);
    EXPECT_EQ(meter.denominatorCode, 4);
    EXPECT_EQ(entry->GetSelectionNumber(), 5u);
    EXPECT_EQ(entry->GetResourcePath(), L"[MYSTICK]\\Songs\\tune.mid");
}

TEST_F(EntryDialogTest, MultipleEditWritesOnlyTickedFields)
{
    SongPtr a = frame->Add(L"A", kSongMidi, 1);
    SongPtr b = frame->Add(L"B", kSongMp3, 2);
    a->SetArtist(L"Ann");
    a->SetGenre(L"Pop");
    b->SetGenre(L"Rock");
    a->SetResourceFile(L"C:\\a\\one.mid");
    b->SetResourceFile(L"C:\\b\\two.mp3");
    a->ClearModified();
    b->ClearModified();
    const ISongDialog::Songs songs{a, b};
    dialog->SetSongs(&songs);
    EXPECT_EQ(dialog->GetTitle(), "Multiple mixed-types Entries");
    EXPECT_EQ(Text(ID_NAME_TEXT), "(multiple selection)");
    EXPECT_EQ(Text(ID_SELNR_TEXT), "");
    EXPECT_TRUE(dialog->FindWindow(ID_ARTIST_CHANGE)->IsShown());
    EXPECT_FALSE(Combo(ID_ARTIST_COMBO)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(ID_STEP_TOOLBAR)->IsShown());
    EXPECT_FALSE(Find<wxToolBar>(dialog, ID_RES_TOOLBAR)->GetToolEnabled(ID_READ_TAGS));

    Tick(dialog, ID_ARTIST_CHANGE);
    EXPECT_TRUE(Combo(ID_ARTIST_COMBO)->IsEnabled());
    Combo(ID_ARTIST_COMBO)->ChangeValue("Both");
    Tick(dialog, ID_RES_UNIT_CHANGE);
    Combo(ID_RES_UNIT_COMBO)->ChangeValue("E: [MYSTICK]");
    EXPECT_TRUE(dialog->ApplyToSongs(&songs));
    EXPECT_EQ(a->GetArtist(), L"Both");
    EXPECT_EQ(b->GetArtist(), L"Both");
    EXPECT_EQ(a->GetGenre(), L"Pop");
    EXPECT_EQ(b->GetGenre(), L"Rock");
    EXPECT_EQ(a->GetName(0), L"A");
    EXPECT_EQ(a->GetSelectionNumber(), 1u);
    EXPECT_EQ(b->GetSelectionNumber(), 2u);
    // Only the unit was ticked: each keeps its folder and file name.
    EXPECT_EQ(a->GetResourcePath(), L"[MYSTICK]\\a\\one.mid");
    EXPECT_EQ(b->GetResourcePath(), L"[MYSTICK]\\b\\two.mp3");
}

// A multiple edit shows a field's value where every selected entry holds
// it, and every field whose entries differ blank (an empty text, no item
// chosen); a blank list left as it is writes nothing when its box is
// ticked.
TEST_F(EntryDialogTest, MultipleEditShowsDifferingFieldsBlank)
{
    // Two style banks and two voice-preset banks of the name tables, and a
    // style bank whose styles come from a SET of their own.
    const auto bankAt = [&](int id, unsigned item) {
        wxComboBox* banks = Combo(id);
        return banks && banks->GetCount() > item
                   ? static_cast<int>(reinterpret_cast<intptr_t>(banks->GetClientData(item)))
                   : -1;
    };
    const int styleBanks[] = {bankAt(ID_STYLE_BANK_COMBO, 0), bankAt(ID_STYLE_BANK_COMBO, 1)};
    const int vpBanks[] = {bankAt(ID_VP_BANK_COMBO, 0), bankAt(ID_VP_BANK_COMBO, 1)};
    ASSERT_GE(styleBanks[1], 0);
    ASSERT_GE(vpBanks[1], 0);
    // Variant 0 and 1 differ in every field.
    const auto fill = [&](const SongPtr& entry, int v, bool direct) {
        entry->SetArtist(v ? L"Bob" : L"Ann");
        entry->SetGenre(v ? L"Rock" : L"Pop");
        SKeySignature key;
        key.mode = 0;
        key.accidentals = static_cast<int8_t>(v ? 2 : 0);
        entry->SetKey(key);
        entry->SetMeter(static_cast<uint8_t>(v ? 6 : 3), static_cast<uint8_t>(v ? 3 : 2));
        entry->SetSynchroStart(static_cast<uint8_t>(v ? 2 : 1));
        entry->SetSynchroStop(static_cast<uint8_t>(v ? 1 : 2));
        entry->SetMemory(static_cast<uint8_t>(v ? 2 : 1));
        entry->SetHarmonyTrack(static_cast<uint8_t>(v ? 3 : 2));
        entry->SetResourceFile(v ? L"E:\\b\\two.mid" : L"C:\\a\\one.mid");
        entry->SetTxtFile(v ? L"E:\\d\\two.txt" : L"C:\\c\\one.txt");
        if (entry->GetType() != kSongStyle) return;
        (void)entry->SetQSPName(0, v ? L"Uno" : L"One");
        (void)entry->SetQSPName(3, v ? L"Cuatro" : L"Four");
        entry->SetStyleBank(static_cast<uint8_t>(direct ? kDirectBank : styleBanks[v]));
        entry->SetStylePosition(static_cast<uint8_t>(v ? 2 : 1));
        SResourceRef ref;
        ref.kind = 15;
        ref.bank = static_cast<uint8_t>(vpBanks[v]);
        ref.position = static_cast<uint8_t>(v ? 2 : 1);
        entry->SetVPPreset(ref);
        entry->SetDirectSET(v ? L"E:" : L"C:", v ? L"\\SETS\\B.SET" : L"\\SETS\\A.SET");
        entry->ClearModified();
    };
    struct SField {
        const char* name;
        int id;
        // What entries alike show, when not what one of them shows: a
        // multiple edit shows the folder of a link.
        const char* alike = nullptr;
    };
    const SField styleFields[] = {
        {"artist", ID_ARTIST_COMBO},
        {"genre", ID_GENRE_COMBO},
        {"key tonic", ID_TONIC_COMBO},
        {"key mode", ID_MODE_COMBO},
        {"meter", ID_METER_COMBO},
        {"synchro start", ID_SYNCHRO_START_COMBO},
        {"synchro stop", ID_SYNCHRO_STOP_COMBO},
        {"memory", ID_MEMORY_COMBO},
        {"QSP 1", ID_QSP1_TEXT},
        {"QSP 4", ID_QSP4_TEXT},
        {"style bank", ID_STYLE_BANK_COMBO},
        {"style position", ID_STYLE_POSITION_COMBO},
        {"voice-preset bank", ID_VP_BANK_COMBO},
        {"voice-preset position", ID_VP_POSITION_COMBO},
        {"txt unit", ID_TXT_UNIT_COMBO},
        {"txt folder", ID_TXT_PATH_TEXT, "\\c\\"},
    };
    const SField directFields[] = {{"direct SET unit", ID_SET_UNIT_COMBO},
                                   {"direct SET path", ID_SET_PATH_TEXT}};
    const SField midiFields[] = {{"resource unit", ID_RES_UNIT_COMBO},
                                 {"resource folder", ID_RES_PATH_TEXT, "\\a\\"}};
    const auto shown = [&](int id) {
        wxWindow* window = dialog->FindWindow(id);
        if (auto* combo = dynamic_cast<wxComboBox*>(window)) return combo->GetValue();
        if (auto* text = dynamic_cast<wxTextCtrl*>(window)) return text->GetValue();
        return wxString("(no such control)");
    };
    struct SCase {
        const char* name;
        uint8_t type;
        bool direct;
        std::vector<SField> fields;
        // A target to take first (one with a harmony track), or null.
        const char* product = nullptr;
    };
    const SCase cases[] = {
        {"style entries", kSongStyle, false,
         std::vector<SField>(std::begin(styleFields), std::end(styleFields))},
        {"style entries of a direct-SET bank", kSongStyle, true,
         std::vector<SField>(std::begin(directFields), std::end(directFields))},
        {"MIDI entries", kSongMidi, false,
         std::vector<SField>(std::begin(midiFields), std::end(midiFields))},
        {"MIDI entries with a harmony track",
         kSongMidi,
         false,
         {{"harmony track", ID_HARMONY_COMBO}},
         "Harmony Model"},
    };
    int made = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.product) {
            ASSERT_TRUE(AddTestProduct(c.product, true, "", 0, 0));
            ASSERT_TRUE(frame->SetTarget(c.product));
            Reattach();
        }
        const auto add = [&](int v) {
            ++made;
            SongPtr entry =
                frame->Add((L"E" + std::to_wstring(made)).c_str(), c.type, uint32_t(made));
            fill(entry, v, c.direct);
            return entry;
        };
        const SongPtr a = add(0);
        const SongPtr same = add(0);
        const SongPtr other = add(1);
        // What one entry shows is what two that hold the same values show.
        const ISongDialog::Songs one{a};
        dialog->SetSongs(&one);
        std::vector<wxString> alone;
        for (const SField& field : c.fields) {
            SCOPED_TRACE(field.name);
            alone.push_back(shown(field.id));
            EXPECT_NE(alone.back(), "");
        }
        const ISongDialog::Songs alike{a, same};
        dialog->SetSongs(&alike);
        for (size_t i = 0; i < c.fields.size(); ++i) {
            SCOPED_TRACE(c.fields[i].name);
            EXPECT_EQ(shown(c.fields[i].id),
                      c.fields[i].alike ? wxString(c.fields[i].alike) : alone[i]);
        }
        const ISongDialog::Songs differ{a, other};
        dialog->SetSongs(&differ);
        for (const SField& field : c.fields) {
            SCOPED_TRACE(field.name);
            EXPECT_EQ(shown(field.id), "");
            if (auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(field.id))) {
                EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
            }
        }
        if (c.type != kSongStyle || c.direct) continue;
        // Ticked and left blank, the lists and the names write nothing.
        for (int check :
             {ID_KEY_CHANGE, ID_METER_CHANGE, ID_SYNCHRO_START_CHANGE, ID_SYNCHRO_STOP_CHANGE,
              ID_MEMORY_CHANGE, ID_QSP1_CHANGE, ID_STYLE_BANK_CHANGE, ID_STYLE_POSITION_CHANGE,
              ID_VP_CHANGE, ID_VP_BANK_CHANGE, ID_VP_POSITION_CHANGE})
            Tick(dialog, check);
        const auto bytesA = EntryBytes(*a);
        const auto bytesOther = EntryBytes(*other);
        EXPECT_FALSE(dialog->ApplyToSongs(&differ));
        EXPECT_EQ(EntryBytes(*a), bytesA);
        EXPECT_EQ(EntryBytes(*other), bytesOther);
        // The same bank at other positions: the bank shows, the position is
        // blank.
        other->SetStyleBank(static_cast<uint8_t>(styleBanks[0]));
        other->ClearModified();
        dialog->SetSongs(&differ);
        EXPECT_EQ(shown(ID_STYLE_BANK_COMBO), alone[10]);
        EXPECT_EQ(shown(ID_STYLE_POSITION_COMBO), "");
    }
}

// A multiple edit of entries in different keys shows both key lists blank;
// a key is written only once both lists name it, or one of them says "---"
// (no key): a tonic or a mode chosen alone leaves every entry its key.
TEST_F(EntryDialogTest, MultipleEditWritesAKeyOnlyWhenWhole)
{
    const SongPtr a = frame->Add(L"A", kSongMidi, 1);
    const SongPtr b = frame->Add(L"B", kSongMidi, 2);
    struct SKey {
        bool set;
        int mode;
        int accidentals;
    };
    const SKey cMajor{true, 0, 0};
    const SKey dMinor{true, 1, -1};
    const SKey dMajor{true, 0, TDFields::AccidentalsOfTonic(0, 2)};
    const SKey none{false, 0, 0};
    struct SRow {
        const char* name;
        int tonic;  // items: "---", then the pitch classes from C
        int mode;   // items: "---", "maj", "min"
        SKey a;
        SKey b;
    };
    const SRow rows[] = {
        {"left blank", wxNOT_FOUND, wxNOT_FOUND, cMajor, dMinor},
        {"a tonic alone", 3, wxNOT_FOUND, cMajor, dMinor},
        {"a mode alone", wxNOT_FOUND, 1, cMajor, dMinor},
        {"tonic and mode", 3, 1, dMajor, dMajor},
        {"no tonic", 0, wxNOT_FOUND, none, none},
        {"no mode", wxNOT_FOUND, 0, none, none},
    };
    const auto keyOf = [](const SongPtr& entry) {
        SKeySignature key;
        const bool set = entry->GetKey(key);
        return set ? SKey{true, int(key.mode), int(key.accidentals)} : SKey{false, 0, 0};
    };
    const auto same = [](const SKey& x, const SKey& y) {
        return x.set == y.set && (!x.set || (x.mode == y.mode && x.accidentals == y.accidentals));
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SKeySignature key;
        key.mode = 0;
        key.accidentals = 0;
        a->SetKey(key);
        key.mode = 1;
        key.accidentals = -1;
        b->SetKey(key);
        const ISongDialog::Songs both{a, b};
        dialog->SetSongs(&both);
        ASSERT_EQ(Combo(ID_TONIC_COMBO)->GetSelection(), wxNOT_FOUND);
        ASSERT_EQ(Combo(ID_MODE_COMBO)->GetSelection(), wxNOT_FOUND);
        Tick(dialog, ID_KEY_CHANGE);
        Combo(ID_TONIC_COMBO)->SetSelection(row.tonic);
        Combo(ID_MODE_COMBO)->SetSelection(row.mode);
        (void)dialog->ApplyToSongs(&both);  // whether anything changed is checked below
        EXPECT_TRUE(same(keyOf(a), row.a));
        EXPECT_TRUE(same(keyOf(b), row.b));
    }
}

TEST_F(EntryDialogTest, NoOpEditLeavesEveryByte)
{
    std::vector<SongPtr> entries;
    SongPtr midi = frame->Add(L"Midi", kSongMidi, 7);
    midi->SetResourceFile(L"[MYSTICK]\\Songs\\a.mid");
    midi->SetTxtFile(L"C:\\lyrics\\a.txt");
    midi->SetMeter(7, 3);
    midi->SetHarmonyTrack(5);
    entries.push_back(midi);
    SongPtr mp3 = frame->Add(L"Mp3", kSongMp3, 8);
    mp3->SetHarmonyTrack(5);  // level 1 offers no sequencer track
    mp3->SetArtist(L"Art\u00e9");
    mp3->SetResourceFile(L"E:\\x.mp3");
    entries.push_back(mp3);
    SongPtr style = frame->Add(L"Style", kSongStyle, 9);
    style->SetSynchroStart(2);
    style->SetMemory(1);
    style->SetStyleBank(200);      // a bank the names table lacks
    style->SetStylePosition(120);  // beyond any listed bank size
    SResourceRef ref;
    ref.kind = 15;
    ref.bank = 77;
    ref.position = 3;
    style->SetVPPreset(ref);
    // A style entry has a performance, which takes QSP names.
    (void)style->SetQSPName(0, L"Q\u0080\u009F one");
    (void)style->SetQSPName(2, L"Third");
    entries.push_back(style);
    SongPtr plain = frame->Add(L"Plain", kSongStyle);
    entries.push_back(plain);
    for (const SongPtr& entry : entries) entry->ClearModified();
    dialog->SetStylesNames(nullptr);

    std::vector<std::vector<entrytest::Bytes>> before;
    for (const SongPtr& entry : entries) before.push_back(EntryBytes(*entry));
    std::vector<ISongDialog::Songs> selections;
    for (const SongPtr& entry : entries) selections.push_back({entry});
    selections.push_back({midi, mp3});
    selections.push_back({style, plain});
    selections.push_back(entries);
    for (size_t s = 0; s < selections.size(); ++s) {
        SCOPED_TRACE(testing::Message() << "selection " << s);
        dialog->SetSongs(&selections[s]);
        EXPECT_FALSE(dialog->ApplyToSongs(&selections[s]));
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "entry " << i);
            EXPECT_FALSE(entries[i]->IsModified());
            EXPECT_EQ(EntryBytes(*entries[i]), before[i]);
        }
    }
}

TEST_F(EntryDialogTest, ModalLoopRefusesTakenNameThenNumberAndCancelWritesNothing)
{
    frame->Add(L"Other", kSongMidi, 5);  // holds the name and number taken
    SongPtr edited = frame->Add(L"Edited", kSongMidi, 4);
    const ISongDialog::Songs songs{edited};
    dialog->SetSongs(&songs);
    MessageBoxScript boxes({wxOK, wxOK});
    ModalScript script(dialog, {
                                   [&] {
                                       Find<wxTextCtrl>(dialog, ID_NAME_TEXT)->ChangeValue("Other");
                                       dialog->EndModal(wxID_OK);
                                   },
                                   [&] {
                                       // The typed values are kept.
                                       EXPECT_EQ(Text(ID_NAME_TEXT), "Other");
                                       Find<wxTextCtrl>(dialog, ID_NAME_TEXT)->ChangeValue("Fresh");
                                       // 5 is skipped by "+", so take it by stepping an unknown store.
                                       dialog->GetSelNrEditor()->SetStore(nullptr);
                                       dialog->GetSelNrEditor()->StepUp();
                                       dialog->GetSelNrEditor()->SetStore(frame->GetSongsStore());
                                       dialog->EndModal(wxID_OK);
                                   },
                                   [&] { dialog->EndModal(wxID_CANCEL); },
                               });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked()[0].message,
              "A Song with the same name already exists. Please enter a different name.");
    EXPECT_EQ(
        boxes.Asked()[1].message,
        "A Song with the same Selection Number already exists. Please enter a different value.");
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(boxes.Asked()[0].parent, nullptr);
    EXPECT_EQ(edited->GetName(0), L"Edited");
    EXPECT_EQ(edited->GetSelectionNumber(), 4u);
    EXPECT_FALSE(edited->IsModified());
}

// Links whose unit is neither a drive nor a volume label are shown as read
// and kept when left alone; a link typed that the entry cannot store is
// refused at OK with a message, the typed text kept for a correction.
TEST_F(EntryDialogTest, LinkWithoutKnownUnitIsKeptAndATypedOneRefused)
{
    SongPtr kept = frame->AddReadWithUnknownUnits(L"Kept");
    ASSERT_EQ(kept->GetResourcePath(), L"C_\\SONGS\\A.MID");
    ASSERT_EQ(kept->GetTxtPath(), L"__\\T\\B.TXT");
    const ISongDialog::Songs songs{kept};
    dialog->SetSongs(&songs);
    EXPECT_EQ(Combo(ID_RES_UNIT_COMBO)->GetValue(), "C_");
    EXPECT_EQ(Text(ID_RES_PATH_TEXT), "\\SONGS\\A.MID");
    EXPECT_FALSE(dialog->ApplyToSongs(&songs));
    EXPECT_EQ(kept->GetResourcePath(), L"C_\\SONGS\\A.MID");

    struct SRow {
        const char* name;
        int unitCombo;
        const char* unit;
        int pathText;
        const char* path;
        const char* message;  // null: taken
    };
    const SRow rows[] = {
        {"another file on the unknown unit", ID_RES_UNIT_COMBO, "C_", ID_RES_PATH_TEXT,
         "\\SONGS\\B.MID",
         "The Resource File \"C_\\SONGS\\B.MID\" does not begin with a drive (such as C:) or a "
         "volume label (such as [MYSTICK]) and cannot be linked."},
        {"a path without unit", ID_TXT_UNIT_COMBO, "", ID_TXT_PATH_TEXT, "\\T\\C.TXT",
         "The Txt File \"\\T\\C.TXT\" does not begin with a drive (such as C:) or a volume "
         "label (such as [MYSTICK]) and cannot be linked."},
        {"a label", ID_RES_UNIT_COMBO, "E: [MYSTICK]", ID_RES_PATH_TEXT, "\\SONGS\\B.MID", nullptr},
        {"unlinking", ID_TXT_UNIT_COMBO, "", ID_TXT_PATH_TEXT, "", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->SetSongs(&songs);
        MessageBoxScript boxes({wxOK});
        ModalScript script(dialog,
                           {
                               [&] {
                                   Combo(row.unitCombo)->ChangeValue(row.unit);
                                   Find<wxTextCtrl>(dialog, row.pathText)->ChangeValue(row.path);
                                   dialog->EndModal(wxID_OK);
                               },
                               [&] {
                                   // The typed text is kept.
                                   EXPECT_EQ(Text(row.pathText), row.path);
                                   dialog->EndModal(wxID_CANCEL);
                               },
                           });
        EXPECT_EQ(dialog->ShowModal(), row.message ? wxID_CANCEL : wxID_OK);
        if (row.message) {
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].message, row.message);
            EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
        } else {
            EXPECT_TRUE(boxes.Asked().empty());
        }
    }
    // The last two rows were taken: applied, they replace the kept links.
    dialog->SetSongs(&songs);
    Combo(ID_RES_UNIT_COMBO)->ChangeValue("E: [MYSTICK]");
    Find<wxTextCtrl>(dialog, ID_TXT_PATH_TEXT)->ChangeValue("");
    Combo(ID_TXT_UNIT_COMBO)->ChangeValue("");
    EXPECT_TRUE(dialog->ApplyToSongs(&songs));
    EXPECT_EQ(kept->GetResourcePath(), L"[MYSTICK]\\SONGS\\A.MID");
    EXPECT_EQ(kept->GetTxtPath(), L"");
}

// Several entries, one linking a path without a known unit: a new folder
// alone cannot reach it and is refused; with a unit it is taken by all.
TEST_F(EntryDialogTest, MultipleEditRefusesAFolderThatAKeptLinkCannotTake)
{
    SongPtr kept = frame->AddReadWithUnknownUnits(L"Kept");
    SongPtr plain = frame->Add(L"Plain", kSongMidi, 3);
    plain->SetResourceFile(L"C:\\a\\one.mid");
    plain->ClearModified();
    const ISongDialog::Songs songs{plain, kept};
    dialog->SetSongs(&songs);
    MessageBoxScript boxes({wxOK, wxOK});
    ModalScript script(dialog,
                       {
                           [&] {
                               Tick(dialog, ID_RES_PATH_CHANGE);
                               Find<wxTextCtrl>(dialog, ID_RES_PATH_TEXT)->ChangeValue("\\NEW\\");
                               dialog->EndModal(wxID_OK);
                           },
                           [&] {
                               Tick(dialog, ID_RES_UNIT_CHANGE);
                               Combo(ID_RES_UNIT_COMBO)->ChangeValue("stick");
                               dialog->EndModal(wxID_OK);
                           },
                           [&] {
                               Combo(ID_RES_UNIT_COMBO)->ChangeValue("E: [MYSTICK]");
                               dialog->EndModal(wxID_OK);
                           },
                       });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked()[0].message,
              "1 of the entries link a Resource File whose path does not begin with a drive (such "
              "as C:) or a volume label (such as [MYSTICK]) and cannot take this change. Tick the "
              "unit and enter one, or edit such an entry alone.");
    EXPECT_EQ(boxes.Asked()[1].message,
              "The Resource File unit \"stick\" is not a drive (such as C:) or a volume label "
              "(such as [MYSTICK]).");
    EXPECT_TRUE(dialog->ApplyToSongs(&songs));
    EXPECT_EQ(plain->GetResourcePath(), L"[MYSTICK]\\NEW\\one.mid");
    EXPECT_EQ(kept->GetResourcePath(), L"[MYSTICK]\\NEW\\A.MID");
}

// A path without a known unit and without a folder before its file name
// (three separators, then SONGS and the file) cannot take a unit alone:
// its folder would be lost. With a folder typed as well it takes both.
TEST_F(EntryDialogTest, MultipleEditRefusesAUnitThatWouldLoseAKeptFolder)
{
    SongPtr kept = frame->AddReadWithUnknownUnits(L"Kept", true);
    ASSERT_EQ(kept->GetResourcePath(), L"\\\\\\SONGS\\A.MID");
    SongPtr plain = frame->Add(L"Plain", kSongMidi, 3);
    plain->SetResourceFile(L"C:\\a\\one.mid");
    plain->ClearModified();
    const ISongDialog::Songs songs{plain, kept};
    dialog->SetSongs(&songs);
    MessageBoxScript boxes({wxOK});
    ModalScript script(dialog,
                       {
                           [&] {
                               Tick(dialog, ID_RES_UNIT_CHANGE);
                               Combo(ID_RES_UNIT_COMBO)->ChangeValue("E: [MYSTICK]");
                               dialog->EndModal(wxID_OK);
                           },
                           [&] {
                               Tick(dialog, ID_RES_PATH_CHANGE);
                               Find<wxTextCtrl>(dialog, ID_RES_PATH_TEXT)->ChangeValue("\\NEW\\");
                               dialog->EndModal(wxID_OK);
                           },
                       });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message.Left(14), "1 of the entri");
    EXPECT_TRUE(dialog->ApplyToSongs(&songs));
    EXPECT_EQ(plain->GetResourcePath(), L"[MYSTICK]\\NEW\\one.mid");
    EXPECT_EQ(kept->GetResourcePath(), L"[MYSTICK]\\NEW\\A.MID");
}

TEST_F(EntryDialogTest, ReturnActsAsOk)
{
    SongPtr entry = frame->Add(L"Tune", kSongMidi);
    const ISongDialog::Songs songs{entry};
    dialog->SetSongs(&songs);
    // A real Return in the field the dialog opens with (the name) presses
    // the default button, OK.
    ModalAction open(dialog, [&] {
        EXPECT_TRUE(FocusedOnScreen(dialog));
        EXPECT_TRUE(WidgetBelongsTo(FocusedWidget(dialog), dialog->FindWindow(ID_NAME_TEXT)));
        PressKey(WXK_RETURN);
        (void)PumpUntil([&] { return !dialog->IsModal(); });
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
}

TEST_F(EntryDialogTest, HeldPlusStepsAgainAndAgain)
{
    SetTimerInterval(ETimerInterval::RepeatFirstDelay, 60);
    SetTimerInterval(ETimerInterval::RepeatNext, 10);
    frame->Add(L"Five", kSongMidi, 5);
    frame->Add(L"Six", kSongMidi, 6);
    SongPtr entry = frame->Add(L"Edited", kSongMidi, 4);
    const ISongDialog::Songs songs{entry};
    dialog->SetSongs(&songs);
    wxButton* up = Find<wxButton>(dialog, ID_SELNR_UP);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(up);
    wxStopWatch held;
    up->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(Text(ID_SELNR_TEXT), "7");  // once at once, skipping 5 and 6
    // The second step comes no sooner than the first delay.
    EXPECT_TRUE(PumpUntil([&] { return Text(ID_SELNR_TEXT) != "7"; }, 3000));
    EXPECT_GE(held.Time(), 60);
    EXPECT_TRUE(
        PumpUntil([&] { return dialog->GetSelNrEditor()->GetCurrentNumber() >= 12; }, 3000));
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetEventObject(up);
    up->GetEventHandler()->ProcessEvent(release);
    const uint32_t stopped = dialog->GetSelNrEditor()->GetCurrentNumber();
    // Released: no repeat comes, however long a while of repeats is waited.
    EXPECT_TRUE(PumpPastTimer(50));
    EXPECT_EQ(dialog->GetSelNrEditor()->GetCurrentNumber(), stopped);
    // Down from 7 reaches the entry's own number.
    for (int i = 0; i < 40 && dialog->GetSelNrEditor()->GetCurrentNumber() > 7; ++i)
        dialog->GetSelNrEditor()->StepDown();
    dialog->GetSelNrEditor()->StepDown();
    EXPECT_EQ(Text(ID_SELNR_TEXT), "4");
    // The number text takes no typing.
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = '9';
    Find<wxTextCtrl>(dialog, ID_SELNR_TEXT)->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(Text(ID_SELNR_TEXT), "4");
}

// Which groups the dialog keeps for a target: the harmony track only with a
// vocal processor on entry chunk 0.0, the QSPs from loader level 1, the voice
// preset with a vocal processor from level 2.
TEST_F(EntryDialogTest, GroupsFollowTheTarget)
{
    struct SRow {
        const char* name;
        bool vocal;
        const char* loader;  // empty: no performance loader
        int chunkVersion;
        int chunkRelease;
        bool harmony;
        bool qsp;
        bool voicePreset;
    };
    const SRow rows[] = {
        {"plain, no loader", false, "", 0, 0, false, false, false},
        {"vocal, no loader, 0.0", true, "", 0, 0, true, false, false},
        {"vocal, Q7M1C, 0.0", true, "Q7M1C", 0, 0, true, true, false},
        {"vocal, Q7M2C, 0.0", true, "Q7M2C", 0, 0, true, true, true},
        {"vocal, Q7M3C, 0.1", true, "Q7M3C", 0, 1, false, true, true},
        {"vocal, Q7M3C, 1.0", true, "Q7M3C", 1, 0, false, true, true},
        {"plain, Q7M2C, 0.0", false, "Q7M2C", 0, 0, false, true, false},
        {"plain, Q7M3C, 0.3", false, "Q7M3C", 0, 3, false, true, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(
            AddTestProduct(row.name, row.vocal, row.loader, row.chunkVersion, row.chunkRelease));
        ASSERT_TRUE(frame->SetTarget(row.name));
        Reattach();
        EXPECT_EQ(dialog->FindWindow(ID_HARMONY_COMBO) != nullptr, row.harmony);
        EXPECT_EQ(dialog->FindWindow(ID_HARMONY_CHANGE) != nullptr, row.harmony);
        EXPECT_EQ(dialog->FindWindow(ID_QSP1_TEXT) != nullptr, row.qsp);
        EXPECT_EQ(dialog->FindWindow(ID_QSP_LINE) != nullptr, row.qsp);
        EXPECT_EQ(dialog->FindWindow(ID_VP_BANK_COMBO) != nullptr, row.voicePreset);
        EXPECT_EQ(dialog->FindWindow(ID_VP_LINE) != nullptr, row.voicePreset);
        // Shown, the dialog can be widened, not made taller.
        dialog->Show(true);
        EXPECT_TRUE(ShownWhole(dialog));
        dialog->Show(false);
        // An entry loads and applies without the removed groups, unchanged.
        SongPtr entry = frame->Add(L"Probe", kSongStyle);
        const ISongDialog::Songs songs{entry};
        dialog->SetSongs(&songs);
        EXPECT_FALSE(dialog->ApplyToSongs(&songs));
        EXPECT_TRUE(frame->GetSongsStore()->RemoveAt(frame->GetSongsStore()->IndexOf(entry.get())));
    }
}

TEST_F(EntryDialogTest, CopyAllQSPsFromAnotherEntry)
{
    SongPtr source = frame->Add(L"Source", kSongStyle);
    // A style entry has a performance, which takes the names.
    for (int n = 0; n < 4; ++n) (void)source->SetQSPName(n, L"Src" + std::to_wstring(n + 1));
    SongPtr target = frame->Add(L"Target", kSongStyle);
    const ISongDialog::Songs songs{target};
    dialog->SetSongs(&songs);
    std::vector<SSourceChooserRequest> asked;
    SetSourceChooserHandler([&](const SSourceChooserRequest& request, int& row, int&) {
        asked.push_back(request);
        row = 0;  // "Source" sorts before "Target"
        return static_cast<int>(wxID_OK);
    });
    Tool(dialog, ID_QSP_COPY_ALL);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rows.size(), 2u);
    EXPECT_EQ(asked[0].column, -1);
    const int texts[4] = {ID_QSP1_TEXT, ID_QSP2_TEXT, ID_QSP3_TEXT, ID_QSP4_TEXT};
    const int checks[4] = {ID_QSP1_CHANGE, ID_QSP2_CHANGE, ID_QSP3_CHANGE, ID_QSP4_CHANGE};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Find<wxCheckBox>(dialog, checks[n])->GetValue());
        wxTextCtrl* text = Find<wxTextCtrl>(dialog, texts[n]);
        EXPECT_EQ(text->GetValue(), wxString::Format("Src%d", n + 1));
        EXPECT_EQ(text->GetBackgroundColour(), wxColour(255, 255, 128));
        EXPECT_EQ(text->GetToolTipText(), wxString::Format("Copied from Source #%d", n + 1));
    }
    // A cleared name keeps the copied one.
    Find<wxTextCtrl>(dialog, ID_QSP2_TEXT)->ChangeValue("");
    EXPECT_TRUE(dialog->ApplyToSongs(&songs));
    for (int n = 0; n < 4; ++n) {
        std::wstring name;
        ASSERT_TRUE(target->GetQSPName(n, name));
        EXPECT_EQ(name, L"Src" + std::to_wstring(n + 1));
    }
    // A single QSP's copy preselects its current source cell.
    Tool(dialog, ID_QSP3_COPY);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].column, 2);  // the copy-all source of QSP 3
    EXPECT_EQ(asked[1].row, 0);
}

// After the source of "Copy all" is chosen, the focus is where the command
// was given: on the tool pressed by Space, on the field where Ctrl+K was
// pressed; never on the last of the fields the copy ticked.
TEST_F(EntryDialogTest, CopyAllQSPsLeavesTheFocusWhereTheCommandWasGiven)
{
    SongPtr source = frame->Add(L"Source", kSongStyle);
    for (int n = 0; n < 4; ++n) (void)source->SetQSPName(n, L"Src" + std::to_wstring(n + 1));
    SongPtr target = frame->Add(L"Target", kSongStyle);
    const ISongDialog::Songs songs{target};
    dialog->SetSongs(&songs);
    int asked = 0;
    SetSourceChooserHandler([&](const SSourceChooserRequest&, int& row, int&) {
        ++asked;
        row = 0;  // "Source"
        return static_cast<int>(wxID_OK);
    });
    auto* bar = Find<wxToolBar>(dialog, ID_QSP_ALL_TOOLBAR);
    ASSERT_NE(bar, nullptr);
    ModalAction open(
        dialog,
        [&] {
            struct SRow {
                const char* name;
                wxWindow* start;
                int key;
                int modifiers;
                void* focusedAfter;
            };
            wxWindow* artist = dialog->FindWindow(ID_ARTIST_COMBO);
            const SRow rows[] = {
                {"Space on the tool", bar, WXK_SPACE, wxMOD_NONE, ToolWidget(bar, ID_QSP_COPY_ALL)},
                {"Ctrl+K in a field", artist, 'k', wxMOD_CONTROL, nullptr},
            };
            for (const SRow& row : rows) {
                SCOPED_TRACE(row.name);
                const int before = asked;
                row.start->SetFocus();
                ASSERT_TRUE(FocusedOnScreen(row.start));
                void* const start = FocusedWidget(dialog);
                PressKey(row.key, row.modifiers);
                EXPECT_TRUE(PumpUntil([&] { return asked == before + 1; }, kWindowManagerMs));
                EXPECT_EQ(Text(ID_QSP4_TEXT), "Src4");
                PumpPastTimer(50);
                EXPECT_EQ(FocusedWidget(dialog), row.focusedAfter ? row.focusedAfter : start);
            }
            dialog->EndModal(wxID_CANCEL);
        },
        60000);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(open.Runs(), 1);
}

// A QSP whose copy the entry's performance refuses (the source's data is
// of another generation) keeps its data and its name, and the user is told.
TEST_F(EntryDialogTest, RefusedQSPCopyIsReportedAndLeavesTheQSP)
{
    CProduct* older = CProductsDB::GetInstance()->FindProduct(L"Fixture Gen2");
    ASSERT_NE(older, nullptr);
    auto source = std::make_shared<SingleTDSongStorage>(L"Source", kSongStyle,
                                                        older->GetVersion(0)->GetBank(0));
    for (int n = 0; n < 4; ++n) (void)source->SetQSPName(n, L"Src" + std::to_wstring(n + 1));
    ASSERT_TRUE(frame->GetSongsStore()->Add(source));
    SongPtr target = frame->Add(L"Target", kSongStyle);
    ASSERT_TRUE(target->SetQSPName(1, L"Own"));
    ASSERT_NE(target->GetPerformance()->GetGeneration(), source->GetPerformance()->GetGeneration());
    target->ClearModified();
    const std::vector<entrytest::Bytes> before = EntryBytes(*target);
    const ISongDialog::Songs songs{target};
    dialog->SetSongs(&songs);
    SetSourceChooserHandler([&](const SSourceChooserRequest&, int& row, int& column) {
        row = 0;  // "Source"
        column = 0;
        return static_cast<int>(wxID_OK);
    });
    Tool(dialog, ID_QSP2_COPY);
    EXPECT_EQ(Text(ID_QSP2_TEXT), "Src1");
    MessageBoxScript boxes({wxOK});
    EXPECT_FALSE(dialog->ApplyToSongs(&songs));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message,
              "These Keyboard Sets could not be copied and were left as they were (their data "
              "is of another kind):\n\"Target\" Keyboard Set 2 from \"Source\" #1");
    EXPECT_FALSE(target->IsModified());
    EXPECT_EQ(EntryBytes(*target), before);
}

// Without a chooser handler the list message box asks: a table of the
// entries with their QSP names, the current source preselected, the box kept
// by the dialog for the next copy.
TEST_F(EntryDialogTest, SourceChooserIsTheListMessageBox)
{
    SongPtr source = frame->Add(L"Source", kSongStyle);
    // A style entry has a performance, which takes the names.
    for (int n = 0; n < 4; ++n) (void)source->SetQSPName(n, L"Src" + std::to_wstring(n + 1));
    SongPtr target = frame->Add(L"Target", kSongStyle);
    const ISongDialog::Songs songs{target};
    dialog->SetSongs(&songs);
    SetSourceChooserHandler(nullptr);
    ListMessageBox* seen = nullptr;
    auto answer = [&](int row, int col, int result) {
        dialog->CallAfter([&, row, col, result] {
            ListMessageBox* box = nullptr;
            for (wxWindow* child : dialog->GetChildren()) {
                if (auto* found = dynamic_cast<ListMessageBox*>(child)) box = found;
            }
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->IsModal());
            EXPECT_TRUE(seen == nullptr || seen == box);
            seen = box;
            wxGrid* grid = box->GetGrid();
            EXPECT_EQ(grid->GetNumberRows(), 2);
            EXPECT_EQ(grid->GetNumberCols(), 4);
            EXPECT_EQ(grid->GetRowLabelValue(0), "Source");
            EXPECT_EQ(grid->GetCellValue(0, 2), "Src3");
            EXPECT_TRUE(grid->GetColLabelValue(3).EndsWith(" 4"));
            if (col < 0)
                box->SelectRow(row);
            else
                box->SelectCell(row, col);
            box->EndModal(result);
        });
    };
    answer(0, -1, wxID_OK);
    Tool(dialog, ID_QSP_COPY_ALL);
    EXPECT_EQ(Find<wxTextCtrl>(dialog, ID_QSP1_TEXT)->GetValue(), "Src1");
    // Cell mode: the chosen column becomes the copy source of QSP 2.
    answer(0, 3, wxID_OK);
    Tool(dialog, ID_QSP2_COPY);
    EXPECT_EQ(Find<wxTextCtrl>(dialog, ID_QSP2_TEXT)->GetValue(), "Src4");
    // Cancel changes nothing.
    answer(0, 0, wxID_CANCEL);
    Tool(dialog, ID_QSP2_COPY);
    EXPECT_EQ(Find<wxTextCtrl>(dialog, ID_QSP2_TEXT)->GetValue(), "Src4");
}

TEST_F(EntryDialogTest, StepToTheNextEntryKeepsTheDialogOpen)
{
    SongPtr first = frame->Add(L"First", kSongMidi);
    SongPtr second = frame->Add(L"Second", kSongMidi);
    frame->RefreshViews();
    frame->Show(true);
    ASSERT_TRUE(ShownOnScreen(frame));
    Lumora::Pellis::wxVirtualReport* list = frame->DataList();
    ASSERT_EQ(list->GetItemCount(), 2);
    list->GetRow(0)->Select(true);
    SetFocusHandler([list] { return static_cast<wxWindow*>(list); });
    const SongPtr shownFirst = frame->DataView()->GetSong(list->GetRow(0));
    const SongPtr shownSecond = frame->DataView()->GetSong(list->GetRow(1));
    ModalScript script(
        dialog, {[&] {
            EXPECT_EQ(Text(ID_NAME_TEXT), wxString(shownFirst->GetName(0)));
            Combo(ID_ARTIST_COMBO)->ChangeValue("Stepped");
            Tool(dialog, ID_NEXT_SONG);
            dialog->CallAfter([&] {
                // The main window applied the edit and loaded the next entry.
                EXPECT_EQ(Text(ID_NAME_TEXT), wxString(shownSecond->GetName(0)));
                EXPECT_FALSE(
                    Find<wxToolBar>(dialog, ID_STEP_TOOLBAR)->GetToolEnabled(ID_NEXT_SONG));
                EXPECT_TRUE(Find<wxToolBar>(dialog, ID_STEP_TOOLBAR)->GetToolEnabled(ID_PREV_SONG));
                dialog->EndModal(wxID_CANCEL);
            });
        }});
    frame->EditSong();
    EXPECT_EQ(shownFirst->GetArtist(), L"Stepped");
    EXPECT_EQ(shownSecond->GetArtist(), L"");
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(script.Left(), 0u);
}

TEST_F(EntryDialogTest, ReadTagsFillsEnabledControlsOnly)
{
    const std::filesystem::path folder = MakeTestFolder("entry-dialog-");
    const std::filesystem::path file = folder / "Some Artist - Great Tune.txt";
    std::ofstream(file) << "not a song file";
    SongPtr a = frame->Add(L"A", kSongMidi);
    SongPtr b = frame->Add(L"B", kSongMidi);
    const ISongDialog::Songs both{a, b};
    dialog->SetSongs(&both);
    dialog->ReadTags(file.string());
    EXPECT_EQ(Text(ID_NAME_TEXT), "(multiple selection)");
    EXPECT_EQ(Combo(ID_ARTIST_COMBO)->GetValue(), "");
    const ISongDialog::Songs one{a};
    dialog->SetSongs(&one);
    dialog->ReadTags(file.string());
    EXPECT_NE(Text(ID_NAME_TEXT), "A");
    std::filesystem::remove_all(folder);
}

// A transpose tag that no entry takes is not taken, and the dialog says so
// in a box of its own (no parent, OK, the error icon); one in the range is
// taken without a word, the limits included.
TEST_F(EntryDialogTest, ReadTagsNamesATransposeOutsideTheRange)
{
    const std::filesystem::path folder = MakeTestFolder("entry-dialog-");
    struct Row {
        const char* name;
        int tag;           // the file's transpose
        int kept;          // the dialog's and then the entry's transpose
        const char* said;  // after the file's path; null: no box
    };
    const Row rows[] = {
        {"Up", 3, 3, nullptr},
        {"Lowest", -11, -11, nullptr},
        {"Highest", 11, 11, nullptr},
        {"High", 24, 2, ": the master transpose +24 lies outside -11 to +11 and was not taken"},
        {"Low", -12, 2, ": the master transpose -12 lies outside -11 to +11 and was not taken"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path file = folder / (std::string(row.name) + ".mid");
        const songfiles::Bytes bytes =
            songfiles::MidiWithTuning(static_cast<unsigned char>(64 + row.tag));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        SongPtr entry = frame->Add(wxString::FromUTF8(row.name).wc_str(), kSongMidi);
        ASSERT_TRUE(entry->SetMasterTranspose(2));
        const ISongDialog::Songs one{entry};
        dialog->SetSongs(&one);
        MessageBoxScript boxes({wxOK});
        dialog->ReadTags(file.string());
        EXPECT_EQ(dialog->GetTranspose(), row.kept);
        if (row.said) {
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].message, wxString::FromUTF8(file.string() + row.said));
            EXPECT_EQ(boxes.Asked()[0].caption, wxTheApp->GetAppDisplayName());
            EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
            EXPECT_EQ(boxes.Asked()[0].parent, nullptr);
        } else {
            EXPECT_TRUE(boxes.Asked().empty());
        }
        (void)dialog->ApplyToSongs(&one);
        EXPECT_EQ(entry->GetMasterTranspose(), row.kept);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(EntryDialogTest, ArtistLimitAndKnownNames)
{
    wxComboBox* artist = Combo(ID_ARTIST_COMBO);
    artist->ChangeValue("abcdefghijklmnopqrsX");
    artist->SetInsertionPoint(20);
    frmTDSong::LimitComboText(artist, artist->GetValue(), 19);
    EXPECT_EQ(artist->GetValue(), "abcdefghijklmnopqrs");
    dialog->AddArtist(L"Zed");
    dialog->AddArtist(L"zed");
    dialog->AddArtist(L"");
    dialog->AddArtist(nullptr);
    EXPECT_EQ(artist->FindString("Zed"), 0);
    EXPECT_EQ(artist->GetCount(), 1u);
}

TEST_F(EntryDialogTest, BurstOfMediaChangesGivesOneRefill)
{
    SetTimerInterval(ETimerInterval::DriveRefresh, 50);
    Combo(ID_TXT_UNIT_COMBO)->ChangeValue("F:");
    const int before = dialog->GetDriveRefillCount();
    drives.drives.push_back({'F', L"NEWSTICK", "/media/user/NEWSTICK"});
    for (int i = 0; i < 5; ++i) dialog->OnMediaChanged();
    EXPECT_TRUE(PumpUntil([&] { return dialog->GetDriveRefillCount() > before; }, 2000));
    // A second refill would come within the refresh delay.
    EXPECT_TRUE(PumpPastTimer(150));
    EXPECT_EQ(dialog->GetDriveRefillCount(), before + 1);
    EXPECT_EQ(Combo(ID_RES_UNIT_COMBO)->GetString(2), "[NEWSTICK]");
    EXPECT_EQ(Combo(ID_TXT_UNIT_COMBO)->GetValue(), "F:");  // the typed text stays
}

TEST_F(EntryDialogTest, PlacementRoundTrip)
{
    wxStringInputStream empty(wxEmptyString);
    wxFileConfig memory(empty);
    wxConfigBase* config = &memory;
    config->SetPath("/TDFrame/TDSongFrame");
    config->Write("XY0", 100L * 65536 + 50);
    config->Write("XY1", 899L * 65536 + 599);
    dialog->LoadConfig(config);
    EXPECT_EQ(dialog->GetPosition(), wxPoint(100, 50));
    EXPECT_EQ(dialog->GetSize().x, 800);
    dialog->SaveConfig(config);
    long xy0 = 0;
    ASSERT_TRUE(config->Read("XY0", &xy0));
    EXPECT_EQ(xy0, 100L * 65536 + 50);
    // Only one key: nothing changes.
    config->DeleteEntry("XY1");
    dialog->Move(10, 10);
    dialog->LoadConfig(config);
    EXPECT_EQ(dialog->GetPosition(), wxPoint(10, 10));
}

// The dialog as each entry type shows it, on a target of each generation:
// its height fits the rows shown (no empty band under OK and Cancel, the
// height still fixed), every control at its size, and a screenshot of it.
TEST_F(EntryDialogTest, EveryEntryTypeFitsItsRows)
{
    SongPtr a = frame->Add(L"Alpha", kSongMidi, 1);
    SongPtr b = frame->Add(L"Beta", kSongMp3, 2);
    SongPtr s = frame->Add(L"Gamma", kSongStyle, 3);
    ASSERT_TRUE(AddTestProduct("Fixture Gen1", true, "Q7M1C", 0, 0));
    for (const char* target : {"Fixture Gen3", "Fixture Gen2", "Fixture Gen1"}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(frame->SetTarget(target));
        Reattach();
        const std::string suffix = std::string("-gen") + target[11];
        struct SShot {
            const char* name;
            std::function<void()> load;
        };
        const ISongDialog::Songs midi{a};
        const ISongDialog::Songs mp3{b};
        const ISongDialog::Songs style{s};
        const ISongDialog::Songs several{a, b, s};
        const SShot shots[] = {
            {"midi", [&] { dialog->SetSongs(&midi); }},
            {"mp3", [&] { dialog->SetSongs(&mp3); }},
            {"style", [&] { dialog->SetSongs(&style); }},
            {"several", [&] { dialog->SetSongs(&several); }},
            {"new-midi", [&] { dialog->SetNewSong(kSongMidi); }},
            {"new-mp3", [&] { dialog->SetNewSong(kSongMp3); }},
            {"new-style", [&] { dialog->SetNewSong(kSongStyle); }},
        };
        for (const SShot& shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.load();
            dialog->Show(true);
            EXPECT_TRUE(ShownWhole(dialog));
            EXPECT_TRUE(LayoutIsSound(dialog));
            // The rows, which scroll only on a screen too small for them.
            EXPECT_TRUE(LayoutIsSound(dialog->FindWindow(kRowsWindowName)));
            EXPECT_EQ(LinkPaneOverlaps(dialog), std::vector<std::string>());
            EXPECT_TRUE(
                ScreenshotShowsWindow(dialog, std::string("frmTDSong-") + shot.name + suffix));
            dialog->Show(false);
        }
        EXPECT_EQ(dialog->GetTitle(), "New Style Entry");
    }
}

TEST_F(EntryDialogTest, NameTest)
{
    frame->Add(L"Taken", kSongMidi);
    frame->Add(L"(no name)", kSongMidi);
    frame->Add(L"ABCDEFGHIJKLMNOPQ", kSongMidi);
    SongPtr edited = frame->Add(L"Mine", kSongMidi);
    const ISongDialog::Songs songs{edited};
    struct SRow {
        const char* name;
        bool newEntry;
        const char* typed;
        bool free;
    };
    const SRow rows[] = {
        {"own name", false, "Mine", true},
        {"own name in other case", false, "MINE", true},
        {"another entry's name", false, "Taken", false},
        {"another name in other case", false, "taken", true},
        {"new entry, empty name against (no name)", true, "", false},
        {"new entry, a free name", true, "Fresh", true},
        {"cut to 17 characters", false, "ABCDEFGHIJKLMNOPQRS", false},
    };
    CNameEditor* editor = nullptr;
    for (ITDFieldEditor* e : dialog->GetEditors())
        if ((editor = dynamic_cast<CNameEditor*>(e))) break;
    ASSERT_NE(editor, nullptr);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.newEntry)
            dialog->SetNewSong(kSongMidi);
        else
            dialog->SetSongs(&songs);
        Find<wxTextCtrl>(dialog, ID_NAME_TEXT)->SetMaxLength(0);
        Find<wxTextCtrl>(dialog, ID_NAME_TEXT)->ChangeValue(row.typed);
        EXPECT_EQ(editor->IsNameFree(frame->GetSongsStore()), row.free);
    }
    // Several entries: the name is neither tested nor written.
    SongPtr other = frame->Add(L"Other", kSongMidi);
    const ISongDialog::Songs both{edited, other};
    dialog->SetSongs(&both);
    EXPECT_TRUE(editor->IsNameFree(frame->GetSongsStore()));
    EXPECT_FALSE(dialog->ApplyToSongs(&both));
    EXPECT_EQ(edited->GetName(0), L"Mine");
}

TEST_F(EntryDialogTest, StepWithATakenNameStaysOnTheEntry)
{
    frame->Add(L"Taken", kSongMidi);
    SongPtr edited = frame->Add(L"Edited", kSongMidi);
    const ISongDialog::Songs songs{edited};
    dialog->SetSongs(&songs);
    int steps = 0;
    frame->Bind(EVT_NEXT_SONG, [&](wxCommandEvent&) { ++steps; });
    Find<wxTextCtrl>(dialog, ID_NAME_TEXT)->ChangeValue("Taken");
    {
        MessageBoxScript boxes({wxOK});
        Tool(dialog, ID_NEXT_SONG);
        PumpUntil([&] { return !boxes.Asked().empty(); });
        PumpUntilSettled();
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(steps, 0);
    }
    Find<wxTextCtrl>(dialog, ID_NAME_TEXT)->ChangeValue("Free");
    Tool(dialog, ID_NEXT_SONG);
    EXPECT_TRUE(PumpUntil([&] { return steps == 1; }, 2000));
}

// Reopening the dialog on another kind of entry after it was closed (the
// window manager took its frame away meanwhile), for every ordered pair of
// kinds: each time it shows all its rows and buttons, on the screen.
TEST_F(EntryDialogTest, ReopenedOnEveryPairOfKindsKeepsItsButtons)
{
    SongPtr a = frame->Add(L"Alpha", kSongMidi, 1);
    SongPtr b = frame->Add(L"Beta", kSongMp3, 2);
    SongPtr s = frame->Add(L"Gamma", kSongStyle, 3);
    const ISongDialog::Songs midi{a};
    const ISongDialog::Songs mp3{b};
    const ISongDialog::Songs style{s};
    const ISongDialog::Songs several{a, b, s};
    struct SKind {
        const char* name;
        std::function<void()> load;
    };
    const SKind kinds[] = {
        {"MIDI", [&] { dialog->SetSongs(&midi); }},
        {"MP3", [&] { dialog->SetSongs(&mp3); }},
        {"Style", [&] { dialog->SetSongs(&style); }},
        {"several", [&] { dialog->SetSongs(&several); }},
        {"new MIDI", [&] { dialog->SetNewSong(kSongMidi); }},
        {"new MP3", [&] { dialog->SetNewSong(kSongMp3); }},
        {"new Style", [&] { dialog->SetNewSong(kSongStyle); }},
    };
    for (const SKind& first : kinds)
        for (const SKind& second : kinds) {
            if (&first == &second) continue;
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            for (const SKind* kind : {&first, &second}) {
                kind->load();
                OpenAndCheck(dialog);
            }
        }
}

// A place saved where the dialog does not fit on the screen, or with the
// height of other rows: the dialog opens whole on the screen, its height
// that of the rows shown.
TEST_F(EntryDialogTest, SavedPlaceKeepsTheDialogOnTheScreen)
{
    SongPtr a = frame->Add(L"Alpha", kSongMidi, 1);
    const ISongDialog::Songs midi{a};
    const wxRect area = wxDisplay(0u).GetClientArea();
    struct SRow {
        const char* name;
        wxRect saved;
    };
    const SRow rows[] = {
        {"near the bottom edge", wxRect(100, area.GetBottom() - 60, 600, 650)},
        {"near the right edge", wxRect(area.GetRight() - 100, 40, 600, 650)},
        {"a short height", wxRect(100, 40, 600, 300)},
        {"a tall height", wxRect(100, 40, 600, 900)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        wxStringInputStream empty(wxEmptyString);
        wxFileConfig memory(empty);
        memory.Write("XY0", static_cast<long>(row.saved.x) * 65536 + row.saved.y);
        memory.Write("XY1",
                     static_cast<long>(row.saved.GetRight()) * 65536 + row.saved.GetBottom());
        dialog->LoadConfig(&memory);
        EXPECT_EQ(dialog->GetClientSize().y, dialog->GetSizer()->GetMinSize().y);
        dialog->SetSongs(&midi);
        OpenAndCheck(dialog);
    }
}

// Tab leaves every control of the dialog as each kind of entry shows it,
// "Selection No." included, which takes no typing.
TEST_F(EntryDialogTest, TabLeavesEveryControl)
{
    SongPtr a = frame->Add(L"Alpha", kSongMidi, 1);
    SongPtr s = frame->Add(L"Gamma", kSongStyle, 3);
    const ISongDialog::Songs midi{a};
    const ISongDialog::Songs style{s};
    const ISongDialog::Songs both{a, s};
    struct SRow {
        const char* name;
        std::function<void()> load;
    };
    const SRow rows[] = {
        {"MIDI entry", [&] { dialog->SetSongs(&midi); }},
        {"Style entry", [&] { dialog->SetSongs(&style); }},
        {"several entries",
         [&] {
             dialog->SetSongs(&both);
             for (int id :
                  {ID_ARTIST_CHANGE, ID_GENRE_CHANGE, ID_RES_UNIT_CHANGE, ID_TXT_PATH_CHANGE})
                 Tick(dialog, id);
         }},
        {"new MP3 entry", [&] { dialog->SetNewSong(kSongMp3); }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.load();
        int tried = 0;
        std::vector<std::string> traps;
        ModalAction open(
            dialog,
            [&] {
                EXPECT_TRUE(ShownWhole(dialog));
                traps = TabTraps(dialog, &tried);
                dialog->EndModal(wxID_CANCEL);
            },
            60000);
        dialog->ShowModal();
        EXPECT_TRUE(WaitForServer(dialog, false));
        EXPECT_GT(tried, 10);
        EXPECT_TRUE(traps.empty()) << ::testing::PrintToString(traps);
        if (&row == &rows[0]) {  // the number field was among them
            EXPECT_TRUE(Find<wxTextCtrl>(dialog, ID_SELNR_TEXT)->IsEnabled());
        }
    }
}

// Real keys in "Selection No.": what would edit its text is swallowed (the
// number changes by its buttons only), everything else goes on to the
// dialog: Return, Escape and the mnemonics of "&OK" and "&Cancel" (Alt+O,
// Alt+C) end it as they do from any other field.
TEST_F(EntryDialogTest, SelectionNumberSwallowsEditingAndPassesTheDialogsKeys)
{
    SongPtr a = frame->Add(L"Alpha", kSongMidi, 4);
    const ISongDialog::Songs midi{a};
    constexpr int kStillOpen = 7777;
    struct SRow {
        const char* name;
        int key;
        int modifiers;
        int result;  // kStillOpen: the dialog stays, the number as it was
    };
    const SRow rows[] = {
        {"a digit", '9', wxMOD_NONE, kStillOpen},
        {"Backspace", WXK_BACK, wxMOD_NONE, kStillOpen},
        {"Delete", WXK_DELETE, wxMOD_NONE, kStillOpen},
        {"Ctrl+V", 'v', wxMOD_CONTROL, kStillOpen},
        {"Shift+Insert", WXK_INSERT, wxMOD_SHIFT, kStillOpen},
        {"Ctrl+X", 'x', wxMOD_CONTROL, kStillOpen},
        {"Return", WXK_RETURN, wxMOD_NONE, wxID_OK},
        {"Escape", WXK_ESCAPE, wxMOD_NONE, wxID_CANCEL},
        {"Alt+O", 'o', wxMOD_ALT, wxID_OK},
        {"Alt+C", 'c', wxMOD_ALT, wxID_CANCEL},
    };
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxS("77")));
    wxTheClipboard->Close();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->SetSongs(&midi);
        wxTextCtrl* number = Find<wxTextCtrl>(dialog, ID_SELNR_TEXT);
        ModalAction open(dialog, [&] {
            EXPECT_TRUE(ShownWhole(dialog));
            // A real key goes to the window that has the keyboard.
            EXPECT_TRUE(FocusedOnScreen(number));
            number->SetSelection(-1, -1);  // what a cut or a deletion would take
            PressKey(row.key, row.modifiers);
            (void)PumpUntil([&] { return !dialog->IsModal(); }, 1000);
            if (dialog->IsModal()) dialog->EndModal(kStillOpen);
        });
        EXPECT_EQ(dialog->ShowModal(), row.result);
        EXPECT_EQ(number->GetValue(), "4");
        EXPECT_TRUE(WaitForServer(dialog, false));
    }
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
}

// The unit combos hold their longest item whole, and the unit an entry
// links when its medium is not mounted (no item then), and the splitters of
// the link rows shown together split at one place on the screen.
TEST_F(EntryDialogTest, UnitCombosHoldTheirItemsAndTheSplitsLineUp)
{
    drives.drives.push_back({'F', L"DEMOSTICK", "/media/user/DEMOSTICK"});
    dialog->FillDriveCombos();
    SongPtr a = frame->Add(L"Alpha", kSongMidi, 1);
    SongPtr b = frame->Add(L"Beta", kSongMidi, 2);
    SongPtr s = frame->Add(L"Gamma", kSongStyle, 3);
    SongPtr away = frame->Add(L"Night", kSongMp3, 4);
    away->SetResourceFile(L"[NOT MOUNTED STICK]\\MP3\\NIGHT.MP3");
    away->SetTxtFile(L"[ANOTHER MEDIUM AWAY]\\TXT\\NIGHT.TXT");
    const ISongDialog::Songs midi{a};
    const ISongDialog::Songs style{s};
    const ISongDialog::Songs both{a, b};
    const ISongDialog::Songs unmounted{away};
    struct SRow {
        const char* name;
        std::function<void()> load;
        int upper;  // the splitter above the txt file's
    };
    const SRow rows[] = {
        {"MIDI entry", [&] { dialog->SetSongs(&midi); }, ID_RES_SPLITTER},
        {"several MIDI entries", [&] { dialog->SetSongs(&both); }, ID_RES_SPLITTER},
        {"new MP3 entry", [&] { dialog->SetNewSong(kSongMp3); }, ID_RES_SPLITTER},
        {"MP3 entry on media not mounted",
         [&] {
             dialog->SetSongs(&unmounted);
             EXPECT_EQ(Combo(ID_RES_UNIT_COMBO)->GetValue(), "[NOT MOUNTED STICK]");
             EXPECT_EQ(Combo(ID_TXT_UNIT_COMBO)->GetValue(), "[ANOTHER MEDIUM AWAY]");
         },
         ID_RES_SPLITTER},
        {"Style entry on a direct SET bank", [&] { dialog->SetSongs(&style); }, ID_SET_SPLITTER},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.load();
        if (row.upper == ID_SET_SPLITTER) {
            ASSERT_TRUE(ChooseStyleBank(dialog, kDirectBank));
            ASSERT_TRUE(dialog->FindWindow(ID_SET_SPLITTER)->IsShown());
        }
        dialog->Show(true);
        ASSERT_TRUE(ShownWhole(dialog));
        for (int id : {ID_RES_UNIT_COMBO, ID_TXT_UNIT_COMBO, ID_SET_UNIT_COMBO}) {
            wxComboBox* combo = Combo(id);
            if (!combo->IsShownOnScreen()) continue;
            const int text = std::max(combo->GetTextExtent("[DEMOSTICK]").x,
                                      combo->GetTextExtent(combo->GetValue()).x);
            EXPECT_GE(combo->GetSize().x, combo->GetSizeFromTextSize(text).x) << id;
            EXPECT_GE(combo->GetEffectiveMinSize().x, combo->GetSizeFromTextSize(text).x) << id;
        }
        auto* upper = Find<wxSplitterWindow>(dialog, row.upper);
        auto* lower = Find<wxSplitterWindow>(dialog, ID_TXT_SPLITTER);
        ASSERT_TRUE(upper->IsShownOnScreen());
        ASSERT_TRUE(lower->IsShownOnScreen());
        EXPECT_EQ(upper->GetSashPosition(), lower->GetSashPosition());
        EXPECT_EQ(upper->GetScreenPosition().x + upper->GetSashPosition(),
                  lower->GetScreenPosition().x + lower->GetSashPosition());
        dialog->Show(false);
        EXPECT_TRUE(WaitForServer(dialog, false));
    }
}

// The direct SET row shows while the chosen style bank is one whose styles
// come from a SET of their own, on a shown dialog too: choosing such a bank
// brings it back after another bank hid it, and the dialog's height follows
// the rows, OK and Cancel whole.
TEST_F(EntryDialogTest, DirectSetRowFollowsTheChosenStyleBank)
{
    SongPtr s = frame->Add(L"Gamma", kSongStyle, 3);
    SongPtr t = frame->Add(L"Delta", kSongStyle, 4);
    const ISongDialog::Songs style{s};
    const ISongDialog::Songs both{s, t};
    struct SStep {
        int bank;
        bool direct;
    };
    const SStep steps[] = {
        {kDirectBank, true}, {1, false}, {kDirectUserBank, true}, {0, false}, {kDirectBank, true}};
    for (const ISongDialog::Songs* entries : {&style, &both}) {
        SCOPED_TRACE(entries->size());
        dialog->SetSongs(entries);
        EXPECT_FALSE(dialog->FindWindow(ID_SET_SPLITTER)->IsShown());  // bank 0
        ModalAction open(dialog, [&] {
            for (const SStep& step : steps) {
                SCOPED_TRACE(step.bank);
                EXPECT_TRUE(ChooseStyleBank(dialog, step.bank));
                EXPECT_EQ(dialog->FindWindow(ID_SET_SPLITTER)->IsShownOnScreen(), step.direct);
                EXPECT_EQ(Combo(ID_SET_UNIT_COMBO)->IsShownOnScreen(), step.direct);
                EXPECT_TRUE(ShownWhole(dialog));
                EXPECT_EQ(LinkPaneOverlaps(dialog), std::vector<std::string>());
            }
            dialog->EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_EQ(open.Runs(), 1);
        EXPECT_TRUE(WaitForServer(dialog, false));
    }
}

// Browse… writes the chosen file's unit as the entry stores it and as the
// dialog shows it when the entry is opened again: the medium's item of the
// unit combo ("[LUMO SYSTEM]" whole), or the drive of a volume without a
// label, which no item names.
TEST_F(EntryDialogTest, BrowsedFileShowsItsUnitAsReopeningDoes)
{
    drives.drives.push_back({'F', L"", "/media/user/PLAIN"});
    dialog->FillDriveCombos();
    SongPtr entry = frame->Add(L"Tune", kSongMidi, 1);
    const ISongDialog::Songs songs{entry};
    struct SRow {
        const char* name;
        int tool;
        int unitId;
        int pathId;
        const char* chosen;
        const char* unit;
        const char* path;
        bool item;
    };
    const SRow rows[] = {
        {"resource file on the system volume", ID_RES_BROWSE, ID_RES_UNIT_COMBO, ID_RES_PATH_TEXT,
         "/Songs/Bossa Lenta.mid", "[LUMO SYSTEM]", "\\Songs\\Bossa Lenta.mid", true},
        {"txt file on a stick", ID_TXT_BROWSE, ID_TXT_UNIT_COMBO, ID_TXT_PATH_TEXT,
         "/media/user/MYSTICK/Txt/Bossa Lenta.txt", "[MYSTICK]", "\\Txt\\Bossa Lenta.txt", true},
        {"resource file on a volume without a label", ID_RES_BROWSE, ID_RES_UNIT_COMBO,
         ID_RES_PATH_TEXT, "/media/user/PLAIN/Bossa.mid", "F:", "\\Bossa.mid", false},
    };
    wxString answer;
    SetFileChooserHandler([&answer](const SFileChooserRequest&, wxArrayString& paths) {
        paths.Clear();
        paths.Add(answer);
        return static_cast<int>(wxID_OK);
    });
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->SetSongs(&songs);
        answer = row.chosen;
        Tool(dialog, row.tool);
        wxComboBox* unit = Combo(row.unitId);
        EXPECT_EQ(unit->GetValue(), row.unit);
        EXPECT_EQ(Text(row.pathId), row.path);
        EXPECT_EQ(unit->FindString(unit->GetValue(), true) != wxNOT_FOUND, row.item);
        // Wide enough for the unit it shows.
        EXPECT_GE(unit->GetEffectiveMinSize().x,
                  unit->GetSizeFromTextSize(unit->GetTextExtent(unit->GetValue()).x).x);
        const wxString browsed = unit->GetValue();
        EXPECT_TRUE(dialog->ApplyToSongs(&songs));
        dialog->SetSongs(&songs);
        EXPECT_EQ(Combo(row.unitId)->GetValue(), browsed);
        EXPECT_EQ(Text(row.pathId), row.path);
    }
}

namespace {

// Whether the window and every window between it and the dialog are shown.
bool ShownIn(wxWindow* window, wxWindow* dialog)
{
    for (wxWindow* w = window; w && w != dialog; w = w->GetParent())
        if (!w->IsShown()) return false;
    return true;
}

// What the dialog shows of every field: each shown text, combo and
// checkbox by identifier, with its value and whether it takes input.
std::vector<std::string> ShownFields(wxWindow* dialog)
{
    std::vector<std::string> out;
    const std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (!ShownIn(child, dialog)) continue;
            wxString value;
            if (auto* combo = dynamic_cast<wxComboBox*>(child))
                value = combo->GetValue();
            else if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                value = text->GetValue();
            else if (auto* check = dynamic_cast<wxCheckBox*>(child))
                value = check->GetValue() ? "ticked" : "clear";
            else {
                walk(child);
                continue;
            }
            out.push_back(std::to_string(child->GetId()) + " \"" + value.ToStdString() + "\"" +
                          (child->IsEnabled() ? "" : " (disabled)"));
        }
    };
    walk(dialog);
    return out;
}

// Chooses an item of a read-only combo as the user does.
void ChooseItem(wxWindow* dialog, int id, int item)
{
    auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(id));
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_TRUE(combo->IsEnabled()) << id;
    combo->SetSelection(item);
    wxCommandEvent chosen(wxEVT_COMBOBOX, id);
    chosen.SetEventObject(combo);
    chosen.SetInt(item);
    combo->GetEventHandler()->ProcessEvent(chosen);
}

}  // namespace

// A new entry keeps what its dialog showed: New Entry of each type, OK at
// once or after choosing "Off" where the dialog offers it, gives an entry
// that the dialog, opened on it, shows exactly as it showed the new one.
TEST_F(EntryDialogTest, NewEntryKeepsWhatItsDialogShowed)
{
    struct SRow {
        const char* name;
        ESongType type;
        std::vector<std::pair<int, int>> choices;  // combo, item
    };
    const SRow rows[] = {
        {"MIDI, as shown", kSongMidi, {}},
        {"MP3, as shown", kSongMp3, {}},
        {"Style, as shown", kSongStyle, {}},
        {"MIDI, memory Off", kSongMidi, {{ID_MEMORY_COMBO, 1}}},
        {"MP3, memory Off", kSongMp3, {{ID_MEMORY_COMBO, 1}}},
        {"Style, synchro and memory Off",
         kSongStyle,
         {{ID_SYNCHRO_START_COMBO, 1}, {ID_SYNCHRO_STOP_COMBO, 1}, {ID_MEMORY_COMBO, 1}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> shown;
        wxString name;
        ModalAction open(dialog, [&] {
            for (const auto& [id, item] : row.choices) ChooseItem(dialog, id, item);
            shown = ShownFields(dialog);
            name = Text(ID_NAME_TEXT);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        });
        frame->NewSong(row.type);
        ASSERT_EQ(open.Runs(), 1);
        CTDSongsStore* store = frame->GetSongsStore();
        const SongPtr stored = store->GetAt(store->FindByName(Ucs2FromWx(name)));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetType(), row.type);
        // The synchro switches of a style entry hold the choice, and the
        // book shows it; the other types have none.
        const bool style = row.type == kSongStyle;
        const std::wstring synchro = style && !row.choices.empty() ? L"off"
                                     : style                       ? L"unchanged"
                                                                   : L"n/a";
        EXPECT_EQ(stored->GetSynchroStartText(), synchro);
        EXPECT_EQ(stored->GetSynchroStopText(), synchro);
        EXPECT_EQ(stored->GetMemoryText(), row.choices.empty() ? L"unchanged" : L"off");
        // The voice preset is a style's (its performance's): a song keeps
        // none, whatever its new dialog showed.
        SResourceRef preset;
        EXPECT_EQ(stored->GetVPPreset(preset), style);
        const auto kept = [style](std::vector<std::string> fields) {
            const auto isVoicePreset = [](const std::string& field) {
                const int id = std::stoi(field);
                return id == ID_VP_USE_GLOBAL ||
                       (id >= ID_VP_BANK_CHANGE && id <= ID_VP_POSITION_COMBO);
            };
            if (!style)
                fields.erase(std::remove_if(fields.begin(), fields.end(), isVoicePreset),
                             fields.end());
            return fields;
        };
        const ISongDialog::Songs one{stored};
        dialog->SetSongs(&one);
        EXPECT_EQ(kept(ShownFields(dialog)), kept(shown));
    }
}

// Every command of the dialog without the mouse, as real keys: the tools
// by the keys their tool tips name, and the selection number's buttons by
// Space once focused.
TEST_F(EntryDialogTest, EveryCommandHasAKey)
{
    frame->Add(L"Source", kSongMidi, 1);
    SongPtr entry = frame->Add(L"Alpha", kSongMidi, 2);
    frame->Add(L"Beta", kSongMidi, 3);
    const ISongDialog::Songs midi{entry};
    int sources = 0;
    SetSourceChooserHandler([&](const SSourceChooserRequest&, int&, int&) {
        ++sources;
        return wxID_CANCEL;
    });
    int files = 0;
    SetFileChooserHandler([&](const SFileChooserRequest&, wxArrayString&) {
        ++files;
        return wxID_CANCEL;
    });
    int next = 0;
    int previous = 0;
    frame->Bind(EVT_NEXT_SONG, [&](wxCommandEvent&) { ++next; });
    frame->Bind(EVT_PREV_SONG, [&](wxCommandEvent&) { ++previous; });
    MessageBoxScript boxes({wxOK});
    struct SRow {
        const char* name;
        int key;
        int modifiers;
        std::function<bool()> done;
    };
    const SRow rows[] = {
        {"copy all keyboard sets, Ctrl+K", 'k', wxMOD_CONTROL, [&] { return sources == 1; }},
        {"copy keyboard set 3, Ctrl+3", '3', wxMOD_CONTROL, [&] { return sources == 2; }},
        {"browse resource file, Ctrl+O", 'o', wxMOD_CONTROL, [&] { return files == 1; }},
        {"browse txt file, Ctrl+T", 't', wxMOD_CONTROL, [&] { return files == 2; }},
        {"read tags, F5", WXK_F5, wxMOD_NONE, [&] { return boxes.Asked().size() == 1; }},
        {"next entry, Alt+Right", WXK_RIGHT, wxMOD_ALT, [&] { return next == 1; }},
        {"previous entry, Alt+Left", WXK_LEFT, wxMOD_ALT, [&] { return previous == 1; }},
    };
    dialog->SetSongs(&midi);
    dialog->EnablePrevious(true);
    dialog->EnableNext(true);
    ModalAction open(
        dialog,
        [&] {
            EXPECT_TRUE(ShownWhole(dialog));
            for (const SRow& row : rows) {
                SCOPED_TRACE(row.name);
                EXPECT_TRUE(FocusedOnScreen(dialog->FindWindow(ID_ARTIST_COMBO)));
                PressKey(row.key, row.modifiers);
                EXPECT_TRUE(PumpUntil(row.done, kWindowManagerMs));
                EXPECT_TRUE(dialog->IsModal());
            }
            // "+" from 2 skips the taken 3; "-" comes back to the entry's own.
            const std::pair<int, const char*> presses[] = {{ID_SELNR_UP, "4"},
                                                           {ID_SELNR_DOWN, "2"}};
            for (const auto& press : presses) {
                const int button = press.first;
                const char* const shown = press.second;
                SCOPED_TRACE(button);
                EXPECT_TRUE(FocusedOnScreen(dialog->FindWindow(button)));
                PressKey(WXK_SPACE);
                EXPECT_TRUE(PumpUntil([&] { return Text(ID_SELNR_TEXT) == shown; }, 2000))
                    << Text(ID_SELNR_TEXT);
            }
            dialog->EndModal(wxID_CANCEL);
        },
        60000);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(open.Runs(), 1);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, "File not found.");
    // The tool tips name the keys.
    EXPECT_EQ(Find<wxToolBar>(dialog, ID_QSP_ALL_TOOLBAR)->GetToolShortHelp(ID_QSP_COPY_ALL),
              "Copy from another Song (Ctrl+K)");
    EXPECT_EQ(Find<wxToolBar>(dialog, ID_STEP_TOOLBAR)->GetToolShortHelp(ID_NEXT_SONG),
              "Next Song (Alt+Right)");
    SetFileChooserHandler(nullptr);
}

// Every tool of the dialog's tool bars as a keyboard user and a screen
// reader meet it: Tab stops on each tool that can be pressed (starting from
// the field the dialog opens with, real keys only), Space presses the tool
// that has the focus, and each tool is named on the accessibility bus by
// its tool tip (the bus itself is asked where the runs have it on). For the
// entry types whose rows differ: a MIDI entry (its files) and a style
// entry (its direct SET).
TEST_F(EntryDialogTest, ToolsAreReachedByTabAndNamedByTheirTips)
{
    struct SRow {
        const char* name;
        int type;
    };
    const SRow rows[] = {{"MIDI entry", kSongMidi}, {"style entry", kSongStyle}};
    int number = 1;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::wstring suffix = std::to_wstring(number);
        frame->Add((L"Before " + suffix).c_str(), row.type, number);
        SongPtr entry = frame->Add((L"Entry " + suffix).c_str(), row.type, number + 1);
        frame->Add((L"After " + suffix).c_str(), row.type, number + 2);
        number += 3;
        const ISongDialog::Songs one{entry};
        dialog->SetSongs(&one);
        dialog->EnablePrevious(true);
        dialog->EnableNext(true);
        // "Copy all" says that it copies all, unlike the tool of each set.
        const SToolsReach reach = ReachToolsByTab(dialog, {ID_QSP_COPY_ALL});
        EXPECT_GE(reach.pressable, 7u);
        EXPECT_TRUE(reach.unreached.empty()) << ::testing::PrintToString(reach.unreached);
        // No button that the dialog shows is left without a name.
        EXPECT_TRUE(reach.unnamed.empty()) << ::testing::PrintToString(reach.unnamed);
    }
}
