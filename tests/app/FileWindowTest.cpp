// Opening and saving a SET folder under Xvfb: the checks of opening and
// their messages, mixed case and single-file entries, damaged bank files,
// entries the target dropped and items opening does not take (of other
// kinds, not valid or raw; the save then asks first, No its default),
// the start-up file and dropped files; the tree a save leaves, the empty
// lists question, the limit of lists, Save As's overwrite question, the
// three outcomes of a save through New and Quit, a failure injected at every
// file step of a save, folder flushes the file system cannot do, a new SET
// folder failed or killed at every step (what another program put into it
// kept), the folders a save removes by its marks and the ones it keeps, a
// TuneDeck another program changed, saves running at once, examinations
// that fail (of a save and of opening), a whole build newer than the
// TuneDeck offered at opening (killed at every step, its swap failing),
// a SET folder the chooser made that Save As left empty, a full book's
// open and delete over a window painted first and busy (keys typed
// meanwhile kept), every message and question shown with nothing of the
// SET's medium held open, a save whose medium is gone, and the round trip
// through the demo SET.
#include "app/BookTestFrame.h"
#include "app/ListMessageBox.h"
#include "app/ListsItemData.h"
#include "app/MainMenus.h"
#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"
#include "app/UiSeams.h"
#include "app/TDEdit.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "platform/ChunkRoot.h"
#include "platform/FileStream.h"
#include "platform/ResourceHeaderList.h"
#include "platform/Views.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <set>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

namespace fs = std::filesystem;
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;
using setfoldertest::Held;
using setfoldertest::Tree;

// The question of a save into set (its path as the window spells it) whose
// TuneDeck another program changed: named, each member the save replaces
// that changed.
wxString ChangedQuestion(const wxString& set, const std::set<wxString>& changed)
{
    wxString names;
    for (const wxString& name : changed) names += (names.empty() ? wxS("'") : wxS("', '")) + name;
    return wxS("The TuneDeck of the SET '") + set +
           wxS("' was changed by another program since it was read.\r\nSaving replaces it, and "
               "the changes to ") +
           names + wxS("' are lost.\r\nDo you want to continue?");
}

class FileFrame : public BookTestFrame {
public:
    wxListCtrl* Lists() const { return listsList; }
    const std::shared_ptr<SingleTDListStorage>& Selected() const { return selectedList; }
    void Select(long row)
    {
        listsList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        selectedList = ListsItemData::Get(listsList, row);
    }
    Lumora::Ordivo::CStylesNames* Styles() const { return stylesNames.get(); }
    Lumora::Ordivo::CVPPresetsNames* Presets() const { return vpPresetsNames.get(); }
    const wxFileName& LastFolder() const { return lastFolder; }
    // The title and the counters the window shows: total, filtered, lists.
    std::vector<wxString> Shown() const
    {
        return {GetTitle(), totalCountLabel->GetLabel(), filteredCountLabel->GetLabel(),
                listsCountLabel->GetLabel()};
    }
    void SetSetPath(const wxString& path) { setPath = path; }
    // Forgets the SET this window read or saved (as after a new book), so
    // that a test may make it anew without being asked about its change.
    void ForgetReadSet() { saveFlow.Forget(); }
    // Lets go of what a save killed midway left in the window (the end of
    // its process would): the lists it began to number, which must not
    // outlive the book they belong to as the window goes.
    void ForgetKilledSave() { listsPlan = SListsPlan(); }

    std::shared_ptr<SingleTDListStorage> AddList(const wchar_t* name, size_t entries)
    {
        auto list = std::make_shared<SingleTDListStorage>(name, songsStore.get());
        list->SetTargetBank(targetBank);
        for (size_t n = 0; n < entries && n < songsStore->GetCount(); ++n)
            EXPECT_TRUE(list->Insert(songsStore->GetAt(static_cast<int>(n)), -1));
        const long row = listsList->InsertItem(listsList->GetItemCount(), wxString(name));
        ListsItemData::Set(listsList, row, list);
        return list;
    }
    // An entry (a MIDI song unless said) made for the target, or for another
    // model's bank (as one added while that model was the target).
    void AddEntry(const wchar_t* name, Lumora::Ordivo::CBank* madeFor = nullptr, uint8_t type = 1)
    {
        auto entry =
            std::make_shared<SingleTDSongStorage>(name, type, madeFor ? madeFor : targetBank);
        entry->SetModified();
        ASSERT_TRUE(songsStore->Add(entry));
        modified = true;
    }
    void AddPerformanceEntry(const wchar_t* name)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, 3, targetBank);
        entry->CreateStylePerf(false);
        ASSERT_TRUE(songsStore->Add(entry));
        modified = true;
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    }
};

// Answers every list message box shown while it lives with OK, recording the
// message and the rows.
class ListBoxAnswerer {
public:
    struct SShown {
        wxString message;
        std::vector<wxString> rows;
    };
    ListBoxAnswerer()
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* box = dynamic_cast<ListMessageBox*>(window);
                if (!box || !box->IsModal()) continue;
                SShown seen{box->GetMessageText()->GetLabel(), {}};
                for (int row = 0; row < box->GetGrid()->GetNumberRows(); ++row)
                    seen.rows.push_back(box->GetGrid()->GetCellValue(row, 0));
                shown.push_back(seen);
                if (onShown) onShown();
                box->EndModal(wxID_OK);
            }
        });
        timer.Start(30);
    }
    ~ListBoxAnswerer() { timer.Stop(); }
    std::vector<SShown> shown;
    // Runs with each box while it is shown.
    std::function<void()> onShown;

private:
    wxTimer timer;
};

// Answers the folder chooser from a queue of paths ("" cancels).
class FolderScript {
public:
    // chosen (when given) runs as each answer is given.
    explicit FolderScript(std::vector<wxString> queued, std::function<void()> chosen = nullptr)
        : answers(std::move(queued))
    {
        SetFolderChooserHandler(
            [this, chosen](const SFolderChooserRequest& request, wxString& path) {
                asked.push_back(request.message);
                if (chosen) chosen();
                if (next >= answers.size() || answers[next].empty()) {
                    ++next;
                    return static_cast<int>(wxID_CANCEL);
                }
                path = answers[next++];
                return static_cast<int>(wxID_OK);
            });
    }
    ~FolderScript() { SetFolderChooserHandler(nullptr); }
    std::vector<wxString> asked;

private:
    std::vector<wxString> answers;
    size_t next = 0;
};

// While it lives, the editor whose save a test holds at a step runs in
// this process as another editor's would run in its own: what that save
// holds open on the medium is the other editor's, and the medium (the
// test's folder) is not watched for it meanwhile.
class COtherEditorOnTheMedium {
public:
    explicit COtherEditorOnTheMedium(wxString medium) : watched(std::move(medium))
    {
        WatchMediumForTest(wxString());
    }
    ~COtherEditorOnTheMedium() { WatchMediumForTest(watched); }
    COtherEditorOnTheMedium(const COtherEditorOnTheMedium&) = delete;
    COtherEditorOnTheMedium& operator=(const COtherEditorOnTheMedium&) = delete;

private:
    wxString watched;
};

// A name of the editor's as the file system spells it.
std::string Native(const wxChar* name) { return wxString(name).utf8_string(); }

// The identity of a folder as marks hold it.
SFolderIdentity IdentityOf(const fs::path& folder)
{
    CLocalSetFolderIO io;
    SFolderIdentity identity;
    EXPECT_TRUE(
        FolderIdentity(io, setfoldertest::HeldAt(io, wxString::FromUTF8(folder.string())), identity)
            .Ok())
        << folder;
    return identity;
}

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How every message of a save that failed before it replaced anything ends.
const wxString& kUnchanged = setfoldertest::kSetUnchanged;
// The same, when the save left something of its own in the SET (named on
// the lines after it).
const wxString kTuneDeckUnchanged =
    wxS("\r\nThe TuneDeck of the SET on disk was not changed. Please try again once the cause is "
        "removed, or save the book into another SET (Save As).");
// The line every save says of a folder under the name of one a save leaves
// that carries no mark of the editor's (path: where it is): kept, and named
// until the user moves it.
wxString WithoutMarksLine(const wxString& path)
{
    return wxS("The folder '") + path +
           wxS("' has the name of a folder that a save leaves, but carries no mark of the "
               "editor's (it may be a copy, or a TuneDeck in use before), so it was kept.");
}

class FileWindowTest : public FixtureProductsTest {
protected:
    fs::path root = fs::temp_directory_path() /
                    ("tdedit-file-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FileFrame* frame = nullptr;
    // A file system a test gives the window (frame->SetSetFolderIO(&io)) to
    // fail chosen examinations, locks or steps; the tests examine the disk
    // through it too.
    FailingIO io;
    // Every list message box (unsupported entries, unreadable data) is
    // answered and recorded.
    std::unique_ptr<ListBoxAnswerer> listBoxes;

    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        fs::remove_all(root);
        fs::create_directories(root);
        // The test's folder stands for the medium of its SETs: no message
        // or question shows while a descriptor on it is open.
        WatchMediumForTest(Path(root));
        listBoxes = std::make_unique<ListBoxAnswerer>();
        frame = CreateMainFrame<FileFrame>();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The file systems of the test are gone before the window.
        if (frame) frame->SetSetFolderIO(nullptr);
        // Gone before the product database it shows is replaced.
        if (frame) {
            frame->SetModified(false);
            DestroyAndWait(frame);
        }
        listBoxes.reset();
        fs::remove_all(root);
        FixtureProductsTest::TearDown();
    }

    wxString Path(const fs::path& path) const { return wxString::FromUTF8(path.string()); }
    fs::path Demo(const char* name = "DEMO.SET") const
    {
        const fs::path set = root / name;
        std::wstring error;
        EXPECT_TRUE(demoset::WriteDemoSet(set.wstring(), error));
        return set;
    }
    size_t Entries() const { return frame->GetSongsStore()->GetCount(); }
    // At copyTo, the demo SET as a save killed just before its swap leaves
    // it: its TuneDeck saved by this window, and the whole build of a save
    // of one more entry ("Edited") beside it. The window's own save of it
    // goes on.
    void CopyOfAKilledSave(const fs::path& copyTo)
    {
        const fs::path demo = Demo();
        frame->OpenSET(Path(demo));
        {
            MessageBoxScript none;
            frame->SetModified(true);
            ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        }
        frame->AddEntry(L"Edited");
        FailingIO killing;
        killing.before = [&](const std::string& step) {
            if (step != "exchange TuneDeck.new") return;
            fs::create_directories(copyTo.parent_path());
            fs::copy(demo, copyTo, fs::copy_options::recursive);
        };
        frame->SetSetFolderIO(&killing);
        {
            MessageBoxScript none;
            ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        }
        frame->SetSetFolderIO(nullptr);
        ASSERT_TRUE(fs::is_directory(copyTo / "TuneDeck.new"));
    }
};

std::vector<std::wstring> DemoNames()
{
    std::vector<std::wstring> names;
    for (const auto& entry : demoset::DemoEntries()) names.push_back(entry.name);
    return names;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The demo's entry names with one more, in name order.
std::vector<std::wstring> SortedDemoNamesWith(const std::wstring& added)
{
    auto names = DemoNames();
    names.push_back(added);
    return Sorted(names);
}

TEST_F(FileWindowTest, OpeningChecksInOrderWithTheirMessages)
{
    const fs::path demo = Demo();
    fs::create_directories(root / "plain");
    fs::create_directories(root / "NOTD.SET" / "STYLE");
    fs::create_directories(root / "NODB.SET" / "TuneDeck");
    fs::create_directories(root / "NOSET" / "TuneDeck");
    struct Row {
        const char* name;
        bool file;  // OpenFile, else OpenSET
        wxString path;
        wxString message;  // "" for none
        bool opens;
    };
    const wxString missingSet = wxS("SET '") + Path(root / "MISSING.SET") + wxS("' not found");
    const wxString missing = wxS("SET '") + Path(root / "missing") + wxS("' not found");
    // clang-format off
    const Row rows[] = {
        {"empty file path", true, wxString(), "", false},
        {"lists file", true, Path(demo / "TuneDeck" / "LISTDB.TDL"), "This program can only read .TDD files", false},
        {"file outside any SET", true, Path(root / "NOSET" / "TuneDeck" / "SONGDB.TDD"),
         "The file you tried to open is not in a Arvo SET", false},
        {"missing folder that ends in .set is not found first", false, Path(root / "MISSING.SET"), missingSet,
         false},
        {"missing folder", false, Path(root / "missing"), missing, false},
        {"folder that is no SET", false, Path(root / "plain"), "The specified folder is not a Arvo SET", false},
        {"SET without TuneDeck", false, Path(root / "NOTD.SET"), "The specified SET does not contain any TuneDeck data",
         false},
        {"TuneDeck without SONGDB.TDD", false, Path(root / "NODB.SET"),
         "The specified SET does not contain any TuneDeck data", false},
        {"empty SET path", false, wxString(), "", false},
        {"bank file that does not exist, lower case", true,
         Path(demo / "TuneDeck" / "SONGDB.TDD" / "bank07.tdd"), "", true},
        {"SET with a trailing separator", false, Path(demo) + wxS("/"), "", true},
        {"SET without one", false, Path(demo), "", true},
        {"folder that is no SET, as a file", true, Path(root / "plain"), "This program can only read .TDD files",
         false},
        {"SET folder without TuneDeck, as a file", true, Path(root / "NOTD.SET"),
         "The specified SET does not contain any TuneDeck data", false},
        {"SET folder, as a file", true, Path(demo), "", true},
        {"SET folder with a trailing separator, as a file", true, Path(demo) + wxS("/"), "", true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(frame->ClearAll());
        frame->AddEntry(L"Kept");
        frame->SetModified(false);
        MessageBoxScript boxes;
        if (!row.message.empty()) boxes.Queue(wxOK);
        if (row.file)
            frame->OpenFile(row.path);
        else
            frame->OpenSET(row.path);
        ASSERT_EQ(boxes.Asked().size(), !row.message.empty() ? 1u : 0u);
        if (!row.message.empty()) {
            EXPECT_EQ(boxes.Asked()[0].message, row.message);
            EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
            EXPECT_EQ(boxes.Asked()[0].parent, frame);
        }
        EXPECT_TRUE(frame->IsEnabled());
        if (row.opens) {
            EXPECT_EQ(frame->BookNames(), DemoNames());
            EXPECT_EQ(frame->GetSetPath(), Path(demo) + wxS("/"));
            EXPECT_EQ(frame->GetTitle(),
                      wxString(kApplicationName) + wxS(" - [") + Path(demo) + wxS("/]"));
            EXPECT_EQ(frame->LastFolder().GetPath(wxPATH_GET_VOLUME), Path(demo));
            EXPECT_EQ(frame->Lists()->GetItemCount(), 2);
            EXPECT_FALSE(frame->IsModified());
        } else {
            EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Kept"});
            EXPECT_EQ(frame->GetSetPath(), wxString());
        }
    }
}

TEST_F(FileWindowTest, EmptyEntriesFolderClearsFirstThenReportsNoData)
{
    fs::create_directories(root / "EMPTY.SET" / "TuneDeck" / "SONGDB.TDD");
    std::ofstream(root / "EMPTY.SET" / "TuneDeck" / "SONGDB.TDD" / "notes.txt") << "x";
    frame->AddEntry(L"Edited");
    MessageBoxScript boxes({wxNO, wxOK});
    frame->OpenSET(Path(root / "EMPTY.SET"));
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked()[0].message, "Do you want to save?");
    EXPECT_EQ(boxes.Asked()[1].message, "The specified SET does not contain any TuneDeck data");
    EXPECT_EQ(Entries(), 0u);
    EXPECT_EQ(frame->GetTitle(), wxString(kApplicationName) + wxS(" - (new SET)"));

    // Cancelling the save question keeps the book and asks nothing more.
    frame->AddEntry(L"Edited");
    MessageBoxScript cancel({wxCANCEL});
    frame->OpenSET(Path(root / "EMPTY.SET"));
    EXPECT_EQ(cancel.Asked().size(), 1u);
    EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Edited"});
}

TEST_F(FileWindowTest, MixedCaseSetWithSingleEntriesFileAndNoListsFile)
{
    const fs::path demo = Demo();
    const fs::path set = root / "Mixed.Set";
    fs::create_directories(set / "tunedeck");
    fs::copy_file(demo / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD", set / "tunedeck" / "songdb.tdd");
    MessageBoxScript boxes({wxOK});
    frame->OpenSET(Path(set));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, "The Lists file LISTDB.TDL was not found.");
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_INFORMATION);
    EXPECT_EQ(frame->BookNames(), DemoNames());
    EXPECT_EQ(frame->Lists()->GetItemCount(), 0);

    // Saving writes a folder of bank files into the TuneDeck folder, which
    // keeps the SET's own spelling.
    frame->SetModified(true);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    EXPECT_TRUE(fs::is_regular_file(set / "tunedeck" / "SONGDB.TDD" / "BANK01.TDD"));
    EXPECT_FALSE(fs::exists(set / "tunedeck" / "songdb.tdd"));
    EXPECT_FALSE(fs::exists(set / "TuneDeck"));
    EXPECT_FALSE(fs::exists(set / "tunedeck" / "LISTDB.TDL"));
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(FileWindowTest, FactoryNamesFillTheTablesWithoutNameFiles)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    EXPECT_EQ(frame->Styles()->GetName(0, 0), L"Style 01-01");
    EXPECT_EQ(frame->Styles()->GetName(1, 1), L"Style 02-02");
    EXPECT_EQ(frame->Presets()->GetName(0, 1), L"Voice Preset 002");
    // A clear keeps the factory names.
    ASSERT_TRUE(frame->ClearAll());
    EXPECT_EQ(frame->Styles()->GetName(0, 0), L"Style 01-01");
    EXPECT_EQ(frame->Presets()->GetName(0, 0), L"Voice Preset 001");
}

// A name file as the instrument keeps them: a chunked file whose Index
// names its resources (the items themselves are never read for names).
void WriteNameFile(const fs::path& path, uint8_t kind, uint8_t position, const wchar_t* name)
{
    fs::create_directories(path.parent_path());
    CResourceHeader header(1, 0);
    header.key.kind = kind;
    header.key.bank = 0;
    header.key.position = position;
    header.SetNameW(name);
    CResourceHeaderList list;
    ASSERT_TRUE(list.Append(header));
    TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), path.wstring().c_str(), 0, 0, 0, 0,
                               "LUMF", 0);
    std::unique_ptr<CChunk> index;
    ASSERT_TRUE(root.CreateChunk(index, 0x18000105));
    ASSERT_EQ(index->WriteBufferRaw(list.GetData(), list.GetUsed()), list.GetUsed());
    ASSERT_TRUE(root.CloseChunk(index));
    ASSERT_TRUE(root.Finish());
}

TEST_F(FileWindowTest, NamesFromStyleVoicePresetAndGlobalFolders)
{
    struct Row {
        const char* name;
        bool style;
        bool presetsFolder;
        bool presetsFile;
        bool global;
        const wchar_t* style00;
        const wchar_t* preset03;
        const wchar_t* preset05;
    };
    // clang-format off
    const Row rows[] = {
        {"factory names without name files", false, false, false, false, L"Style 01-01", L"---", L"---"},
        {"style file of the factory bank, lower case folder", true, false, false, false, L"Set Style", L"---",
         L"---"},
        {"VOICEPRESET file, GLOBAL not read", false, true, true, true, L"Style 01-01", L"Set Preset", L"---"},
        {"empty VOICEPRESET folder, GLOBAL still not read", false, true, false, true, L"Style 01-01", L"---", L"---"},
        {"GLOBAL without VOICEPRESET", false, false, false, true, L"Style 01-01", L"---", L"Global Preset"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        if (row.style) WriteNameFile(demo / "style" / "BANK01.STY", 2, 0, L"Set Style");
        if (row.presetsFolder) fs::create_directories(demo / "VOICEPRESET");
        if (row.presetsFile)
            WriteNameFile(demo / "VOICEPRESET" / "BANK01.VOC", 15, 3, L"Set Preset");
        if (row.global) WriteNameFile(demo / "GLOBAL" / "VPPRESET.VOC", 15, 5, L"Global Preset");
        frame->OpenSET(Path(demo));
        EXPECT_EQ(frame->Styles()->GetName(0, 0), row.style00);
        // A factory bank with a file of its own keeps no factory names.
        EXPECT_EQ(frame->Styles()->GetName(0, 1), row.style ? L"---" : L"Style 01-02");
        EXPECT_EQ(frame->Presets()->GetName(0, 0), L"Voice Preset 001");
        EXPECT_EQ(frame->Presets()->GetName(0, 3), row.preset03);
        EXPECT_EQ(frame->Presets()->GetName(0, 5), row.preset05);
    }

    // Without "GLOBAL", a "VPPRESET.VOC" of the working folder is no part of
    // the SET.
    fs::remove_all(root / "DEMO.SET");
    const fs::path demo = Demo();
    WriteNameFile(root / "VPPRESET.VOC", 15, 5, L"Outside Preset");
    const fs::path working = fs::current_path();
    fs::current_path(root);
    frame->OpenSET(Path(demo));
    fs::current_path(working);
    EXPECT_EQ(frame->Presets()->GetName(0, 5), L"---");
}

// The name files are read in the SET the opening holds: a link the user
// made (a name file, or the folder that holds them) is followed as before,
// and a SET moved away while it is read gives its own names, not those of
// a folder put under its name.
TEST_F(FileWindowTest, NameFilesAreReadInTheSetHeld)
{
    struct Row {
        const char* name;
        std::function<void(const fs::path& demo)> prepare;
        const wchar_t* style00;
    };
    const fs::path elsewhere = root / "elsewhere";
    bool moved = false;
    const Row rows[] = {
        {"a name file that is a link",
         [&](const fs::path& demo) {
             WriteNameFile(elsewhere / "linked.sty", 2, 0, L"Linked Style");
             fs::create_directories(demo / "STYLE");
             fs::create_symlink(elsewhere / "linked.sty", demo / "STYLE" / "BANK01.STY");
         },
         L"Linked Style"},
        {"a STYLE folder that is a link",
         [&](const fs::path& demo) {
             WriteNameFile(elsewhere / "styles" / "BANK01.STY", 2, 0, L"Folder Style");
             fs::create_directory_symlink(elsewhere / "styles", demo / "STYLE");
         },
         L"Folder Style"},
        {"the SET moved away while it is read, another folder put under its name",
         [&](const fs::path& demo) {
             WriteNameFile(demo / "STYLE" / "BANK01.STY", 2, 0, L"Set Style");
             io.beforeOpenAt = [&, demo](int, const std::string& name) {
                 if (moved || name != "LISTDB.TDL") return;
                 moved = true;
                 fs::rename(demo, root / "MOVED.SET");
                 WriteNameFile(demo / "STYLE" / "BANK01.STY", 2, 0, L"Other Style");
             };
         },
         L"Set Style"},
    };
    frame->SetSetFolderIO(&io);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        fs::remove_all(root / "MOVED.SET");
        fs::remove_all(elsewhere);
        const fs::path demo = Demo();
        row.prepare(demo);
        frame->OpenSET(Path(demo));
        io.beforeOpenAt = nullptr;
        EXPECT_EQ(frame->Styles()->GetName(0, 0), row.style00);
        EXPECT_EQ(frame->Styles()->GetName(0, 1), L"---");
    }
    EXPECT_TRUE(moved);
}

TEST_F(FileWindowTest, EntriesTheTargetCannotTakeAreListedAndDropped)
{
    // Entries with performances of the first model, saved for it.
    MessageBoxScript boxes({wxOK});
    frame->AddEntry(L"Plain Song");
    frame->AddPerformanceEntry(L"Style One");
    frame->AddPerformanceEntry(L"Style Two");
    frame->SetSetPath(Path(root / "GEN3.SET") + wxS("/"));
    ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    const fs::path demo = root / "GEN3.SET";
    ASSERT_TRUE(frame->ClearAll());
    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
    frame->OpenSET(Path(demo));
    // Listed once, as unsupported (not again as unreadable); they are still
    // in the SET, which a save would drop them from.
    ASSERT_EQ(listBoxes->shown.size(), 1u);
    EXPECT_EQ(frame->GetPartlyReadSet(), frame->GetSetPath());
    EXPECT_EQ(
        listBoxes->shown[0].message,
        "The following entries are not supported in the current Target\nand will be discarded.");
    const auto left = frame->BookNames();
    std::vector<std::wstring> dropped;
    for (const wxString& row : listBoxes->shown[0].rows) dropped.push_back(row.ToStdWstring());
    // The styles carry performances of the first model; the song is taken
    // by any model.
    EXPECT_EQ(dropped, (std::vector<std::wstring>{L"Style One", L"Style Two"}));
    EXPECT_EQ(left, std::vector<std::wstring>{L"Plain Song"});
    for (const auto& name : dropped)
        EXPECT_EQ(std::find(left.begin(), left.end(), name), left.end());
    // With nothing to drop, no list is shown.
    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen3")));
    boxes.Queue(wxOK);
    frame->OpenSET(Path(demo));
    EXPECT_EQ(listBoxes->shown.size(), 1u);
    EXPECT_EQ(frame->GetPartlyReadSet(), wxString());
    EXPECT_EQ(frame->BookNames(),
              (std::vector<std::wstring>{L"Plain Song", L"Style One", L"Style Two"}));
}

// Entries that the target cannot take leave the book, not the SET: opening
// it with such a target, or changing to one while it is open, makes the next
// save into it ask first, saying how many entries it drops, with No as the
// answer that Return gives.
TEST_F(FileWindowTest, EntriesTheTargetDroppedMakeTheSaveAskFirst)
{
    const fs::path set = root / "GEN3.SET";
    {
        MessageBoxScript boxes;
        frame->AddEntry(L"Plain Song");
        frame->AddPerformanceEntry(L"Style One");
        frame->AddPerformanceEntry(L"Style Two");
        frame->SetSetPath(Path(set) + wxS("/"));
        ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    }
    // The SET was read whole: the question says where the styles went.
    struct Row {
        const char* name;
        const char* openWith;  // the target while the SET opens
        const wchar_t* question;
    };
    const Row rows[] = {
        {"unsupported when opened", "Fixture Gen2",
         L"The save drops 2 entries read from it that the book no longer holds.\r\nDo you want "
         L"to continue?"},
        {"dropped by a target change", "Fixture Gen3",
         L"The save drops 2 entries read from it that left the book when the target "
         L"changed.\r\nDo you want to continue?"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageBoxScript boxes({wxOK});  // no lists file
        frame->SetModified(false);
        ASSERT_TRUE(frame->ClearAll());
        ASSERT_TRUE(frame->SetTarget(wxString::FromUTF8(row.openWith)));
        frame->OpenSET(Path(set));
        EXPECT_EQ(frame->GetSetPath(), Path(set) + wxS("/"));
        ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
        EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Plain Song"});
        EXPECT_EQ(frame->GetPartlyReadSet(), frame->GetSetPath());

        frame->AddEntry(L"New Song");
        const auto before = Tree(set);
        boxes.Queue(MessageBoxScript::kPressReturn);
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Declined);
        ASSERT_EQ(boxes.Asked().size(), 2u);
        EXPECT_EQ(boxes.Asked()[1].message, row.question);
        EXPECT_EQ(boxes.Asked()[1].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        EXPECT_EQ(MessageBoxDefaultAnswer(boxes.Asked()[1].style), wxNO);
        EXPECT_EQ(Tree(set), before);
        EXPECT_TRUE(frame->IsModified());
    }
    // Yes drops them: the SET then holds the book, and the next save asks
    // nothing.
    MessageBoxScript boxes({wxYES});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    EXPECT_EQ(frame->GetPartlyReadSet(), wxString());
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    EXPECT_EQ(boxes.Asked().size(), 1u);
    ASSERT_TRUE(frame->ClearAll());
    boxes.Queue(wxOK);  // no lists file
    frame->OpenSET(Path(set));
    EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"Plain Song", L"New Song"}));
}

// Ors flags into the flags byte (the last of the chunk id) of item chunk k
// of a resource file: the root's children after its tag and Index chunks.
void OrItemFlags(const fs::path& file, size_t k, uint8_t flags)
{
    std::string bytes = Bytes(file);
    size_t at = 8;
    for (size_t child = 0; child < k + 2 && at + 8 <= bytes.size(); ++child)
        at += 8 + ((size_t(uint8_t(bytes[at + 4])) << 24) | (size_t(uint8_t(bytes[at + 5])) << 16) |
                   (size_t(uint8_t(bytes[at + 6])) << 8) | uint8_t(bytes[at + 7]));
    ASSERT_LE(at + 8, bytes.size());
    bytes[at + 3] = static_cast<char>(uint8_t(bytes[at + 3]) | flags);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A bank file or the lists file may hold items that opening does not take:
// items of another kind (a list placed in a bank file), items whose flags
// mark them as not valid and items stored raw. Each is listed as not read,
// and the save that would rewrite the file without it asks first.
TEST_F(FileWindowTest, ItemsOpeningDoesNotTakeAreReportedAndTheSaveAsksFirst)
{
    enum class EPlace { ListInBank, EntryNotValid, EntryRaw, ListRaw };
    struct Row {
        const char* name;
        EPlace place;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"a list placed in a bank file",
         EPlace::ListInBank,
         {"BANK01.TDD: Item 'Stray' (kind 12, bank 0, position 3): of a kind not read from this "
          "file"}},
        // Its performance then has no entry to belong to.
        {"an entry marked not valid",
         EPlace::EntryNotValid,
         {"BANK01.TDD: Item 'Stray' (kind 11, bank 0, position 1): its header has the invalid "
          "flags byte 0x90",
          "BANK01.TDD: Item 'Stray' (kind 7, bank 32, position 1): performance without a style "
          "or entry to belong to"}},
        // Its performance stays raw beside it (listed in key order).
        {"an entry stored raw",
         EPlace::EntryRaw,
         {"BANK01.TDD: Item 'Stray' (kind 7, bank 32, position 1): its data was kept raw and not "
          "read",
          "BANK01.TDD: Item 'Stray' (kind 11, bank 0, position 1): its data was kept raw and not "
          "read"}},
        {"a list stored raw",
         EPlace::ListRaw,
         {"LISTDB.TDL: Item 'Stray' (kind 12, bank 0, position 3): its data was kept raw and not "
          "read"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "ODD.SET";
        const fs::path tuneDeck = set / "TuneDeck";
        const fs::path banks = tuneDeck / "SONGDB.TDD";
        fs::remove_all(set);
        fs::create_directories(banks);
        {
            // Styles: each entry item is followed by its performance's.
            Lumora::Ordivo::CBank* bank = frame->GetTargetBank();
            auto entry = std::make_shared<SingleTDSongStorage>(L"Guest", 3, bank);
            auto stray = std::make_shared<SingleTDSongStorage>(L"Stray", 3, bank);
            ASSERT_TRUE(entry->SetBank(0));
            ASSERT_TRUE(entry->SetPosition(0));
            ASSERT_TRUE(stray->SetBank(0));
            ASSERT_TRUE(stray->SetPosition(1));
            auto list = std::make_shared<SingleTDListStorage>(L"Stray", nullptr);
            ASSERT_TRUE(list->Insert(entry, -1));
            ASSERT_TRUE(list->SetBank(0));
            ASSERT_TRUE(list->SetPosition(3));
            const bool listInLists = row.place == EPlace::ListRaw;
            Lumora::Ordivo::ResourceFileExporter entries(bank->GetOwner(), banks.wstring(),
                                                         L"BANK01", L"TDD", false);
            entries.SetCompression(false);
            entries.Add(entry, false);
            if (row.place == EPlace::ListInBank) entries.Add(list, true);
            if (row.place == EPlace::EntryNotValid || row.place == EPlace::EntryRaw)
                entries.Add(stray, true);
            ASSERT_EQ(entries.Write(), 1) << wxString(entries.GetErrors()).ToStdString();
            if (listInLists) {
                Lumora::Ordivo::ResourceFileExporter lists(bank->GetOwner(), tuneDeck.wstring(),
                                                           L"LISTDB", L"TDL", false);
                lists.Add(list, false);
                ASSERT_EQ(lists.Write(), 1) << wxString(lists.GetErrors()).ToStdString();
                OrItemFlags(tuneDeck / "LISTDB.TDL", 0, 0x40);
            }
            // Guest's entry and performance items come first.
            if (row.place == EPlace::EntryNotValid) OrItemFlags(banks / "BANK01.TDD", 2, 0x80);
            if (row.place == EPlace::EntryRaw) OrItemFlags(banks / "BANK01.TDD", 2, 0x40);
        }
        const auto before = Tree(set);
        listBoxes->shown.clear();
        frame->SetModified(false);
        ASSERT_TRUE(frame->ClearAll());
        MessageBoxScript boxes;
        if (row.place != EPlace::ListRaw) boxes.Queue(wxOK);  // no lists file
        frame->OpenSET(Path(set));
        EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Guest"});
        EXPECT_TRUE(frame->ListContents().empty());
        ASSERT_EQ(listBoxes->shown.size(), 1u);
        EXPECT_EQ(listBoxes->shown[0].message,
                  "Some of the TuneDeck data could not be read and is missing:");
        std::vector<std::string> lines;
        for (const wxString& line : listBoxes->shown[0].rows) lines.push_back(line.ToStdString());
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(frame->GetPartlyReadSet(), frame->GetSetPath());

        frame->SetModified(true);
        boxes.Queue(MessageBoxScript::kPressReturn);
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Declined);
        ASSERT_FALSE(boxes.Asked().empty());
        EXPECT_TRUE(boxes.Asked().back().message.StartsWith(
            wxS("The TuneDeck of this SET was read only in part.")));
        EXPECT_EQ(Tree(set), before);
        EXPECT_EQ(boxes.Left(), 0u);
    }
}

// Only entries read from the SET count as dropped from it: an entry added
// after opening that a target change drops marks nothing and is not counted.
TEST_F(FileWindowTest, OnlyEntriesReadFromTheSetCountAsDroppedFromIt)
{
    struct Row {
        const char* name;
        const char* folder;
        const char* savedWith;  // the target the SET is saved and opened with
        bool readDropped;       // the new target drops the entry read from the SET
    };
    const Row rows[] = {
        {"only an added entry dropped", "ADDED.SET", "Fixture Gen2", false},
        {"the read entry dropped too", "READ.SET", "Fixture Gen3", true},
    };
    Lumora::Ordivo::CBank* gen3 = frmTDEdit::FindTargetBank(
        Lumora::Ordivo::CProductsDB::GetInstance()->FindProduct(L"Fixture Gen3"));
    ASSERT_NE(gen3, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / row.folder;
        MessageBoxScript boxes;
        frame->SetModified(false);
        ASSERT_TRUE(frame->ClearAll());
        ASSERT_TRUE(frame->SetTarget(wxString::FromUTF8(row.savedWith)));
        frame->AddEntry(L"Read Style", nullptr, 3);
        frame->SetSetPath(Path(set) + wxS("/"));
        ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        ASSERT_TRUE(frame->ClearAll());

        boxes.Queue(wxOK);  // no lists file
        frame->OpenSET(Path(set));
        ASSERT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Read Style"});
        EXPECT_EQ(frame->GetPartlyReadSet(), wxString());
        // Added (pasted, imported) as the third model makes it, which the
        // second cannot take (a style: a song goes to any model).
        frame->AddEntry(L"Added Style", gen3, 3);
        ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
        const std::vector<std::wstring> left = row.readDropped
                                                   ? std::vector<std::wstring>{}
                                                   : std::vector<std::wstring>{L"Read Style"};
        ASSERT_EQ(frame->BookNames(), left);
        EXPECT_EQ(frame->GetPartlyReadSet(), row.readDropped ? frame->GetSetPath() : wxString());

        const size_t asked = boxes.Asked().size();
        const auto before = Tree(set);
        if (row.readDropped) {
            boxes.Queue(MessageBoxScript::kPressReturn);
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Declined);
            ASSERT_EQ(boxes.Asked().size(), asked + 1);
            EXPECT_EQ(boxes.Asked().back().message,
                      wxS("The save drops 1 entry read from it that left the book when the "
                          "target changed.\r\nDo you want to continue?"));
            EXPECT_EQ(Tree(set), before);
        } else {
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
            EXPECT_EQ(boxes.Asked().size(), asked);
        }
        frame->SetModified(false);
    }
}

TEST_F(FileWindowTest, DamagedBankFileIsReportedAndItsSaveAsksFirst)
{
    const fs::path demo = Demo();
    // clang-format off
    std::ofstream(demo / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", std::ios::binary) << "not a resource file";
    const auto before = Tree(demo / "TuneDeck");
    // clang-format on
    frame->OpenSET(Path(demo));
    ASSERT_EQ(listBoxes->shown.size(), 1u);
    EXPECT_EQ(listBoxes->shown[0].message,
              "Some of the TuneDeck data could not be read and is missing:");
    bool named = false;
    for (const wxString& line : listBoxes->shown[0].rows)
        named = named || line.StartsWith(wxS("BANK01.TDD: "));
    EXPECT_TRUE(named);
    EXPECT_EQ(frame->BookNames(), DemoNames());
    EXPECT_EQ(frame->GetPartlyReadSet(), frame->GetSetPath());

    frame->SetModified(true);
    MessageBoxScript boxes({wxNO});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Declined);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked()[0].message.StartsWith(
        wxS("The TuneDeck of this SET was read only in part.")));
    EXPECT_EQ(Tree(demo / "TuneDeck"), before);
    EXPECT_TRUE(frame->IsModified());

    boxes.Queue(wxYES);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    EXPECT_EQ(frame->GetPartlyReadSet(), wxString());
    EXPECT_FALSE(fs::exists(demo / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD"));
}

// The messages that opening shows over the main window: by then the window
// names the SET in its title and counts the entries and lists it shows.
TEST_F(FileWindowTest, MessagesOfOpeningShowOverTheOpenedSet)
{
    struct Row {
        const char* name;
        bool listsFile;
        size_t boxes;  // message boxes before the list of what was not read
    };
    const Row rows[] = {
        {"a damaged bank file", true, 0},
        {"a damaged bank file and no lists file", false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path demo = Demo(row.listsFile ? "DEMO.SET" : "NOLISTS.SET");
        std::ofstream(demo / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", std::ios::binary)
            << "not a resource file";
        if (!row.listsFile) fs::remove(demo / "TuneDeck" / "LISTDB.TDL");
        ASSERT_TRUE(frame->ClearAll());
        listBoxes->shown.clear();
        // What the window shows while each box is up.
        std::vector<std::vector<wxString>> seen;
        listBoxes->onShown = [&] { seen.push_back(frame->Shown()); };
        SetMessageBoxHandler([&](const wxString&, const wxString&, long, wxWindow*) {
            seen.push_back(frame->Shown());
            return static_cast<int>(wxOK);
        });
        frame->OpenSET(Path(demo));
        SetMessageBoxHandler(nullptr);
        listBoxes->onShown = nullptr;
        ASSERT_EQ(listBoxes->shown.size(), 1u);
        ASSERT_EQ(seen.size(), row.boxes + 1);
        const wxString entries = wxString::Format(wxS("%zu"), Entries());
        const std::vector<wxString> opened{wxGetApp().GetAppName() + wxS(" - [") +
                                               frame->GetSetPath() + wxS("]"),
                                           entries, entries, row.listsFile ? wxS("2") : wxS("0")};
        EXPECT_EQ(frame->Shown(), opened);
        for (const std::vector<wxString>& shown : seen) EXPECT_EQ(shown, opened);
    }
}

// Calls back at every update of the book that its views hear of.
class BookUpdates : public Lumora::Pellis::IView {
public:
    BookUpdates(Lumora::Ordivo::CTDSongsStore& store, std::function<void()> onUpdate)
        : store(&store), onUpdate(std::move(onUpdate))
    {
        store.AddView(this);
    }
    ~BookUpdates()
    {
        if (store) store->RemoveView(this);
    }
    BookUpdates(const BookUpdates&) = delete;
    BookUpdates& operator=(const BookUpdates&) = delete;
    void BeginUpdate(bool) override {}
    void EndUpdate(bool) override {}
    void Update(bool) override {}
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnUpdate() override { onUpdate(); }
    void OnViewableDestroyed(Lumora::Pellis::IViewable*) override { store = nullptr; }

private:
    Lumora::Ordivo::CTDSongsStore* store;
    std::function<void()> onUpdate;
};

// While a SET is read the title says so, in the window and on the X server
// (where the window manager takes it from), already when the first entries
// come in; afterwards it names the open SET.
TEST_F(FileWindowTest, TitleSaysTheSetIsReadWhileItIsRead)
{
    const fs::path demo = Demo();
    ASSERT_TRUE(ShowAndWait(frame));
    struct SSeen {
        size_t entries;
        wxString title;
        std::string onServer;
    };
    std::vector<SSeen> seen;
    {
        BookUpdates updates(*frame->GetSongsStore(), [&] {
            seen.push_back({Entries(), frame->GetTitle(), TitleOnServer(frame)});
        });
        frame->OpenSET(Path(demo));
    }
    ASSERT_EQ(frame->GetSetPath(), Path(demo) + wxS("/"));
    // The update that brought the bank file's entries in.
    const auto read = std::find_if(seen.begin(), seen.end(),
                                   [&](const SSeen& update) { return update.entries > 0; });
    ASSERT_NE(read, seen.end());
    const wxString reading = wxGetApp().GetAppName() + wxS(" - Reading DEMO.SET...");
    EXPECT_EQ(read->title.utf8_string(), reading.utf8_string());
    EXPECT_EQ(read->onServer, reading.utf8_string());
    const wxString opened = wxGetApp().GetAppName() + wxS(" - [") + frame->GetSetPath() + wxS("]");
    EXPECT_EQ(frame->GetTitle().utf8_string(), opened.utf8_string());
    EXPECT_TRUE(PumpUntil([&] { return TitleOnServer(frame) == opened.utf8_string(); }))
        << TitleOnServer(frame);
}

// Presses a key with Alt through the X server, as the user does while the
// program is busy: the event loop does not run here.
void PressAltKeyUnseen(unsigned long keysym)
{
    using Display = void* (*)();
    using Key = int (*)(void*, unsigned int, int, unsigned long);
    using Keycode = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    // clang-format off
    const auto display = reinterpret_cast<Display>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    const auto key = reinterpret_cast<Key>(dlsym(RTLD_DEFAULT, "XTestFakeKeyEvent"));
    const auto keycode = reinterpret_cast<Keycode>(dlsym(RTLD_DEFAULT, "XKeysymToKeycode"));
    const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    // clang-format on
    ASSERT_TRUE(display && key && keycode && flush);
    void* x = display();
    constexpr unsigned long kAltL = 0xffe9;  // XK_Alt_L
    key(x, keycode(x, kAltL), 1, 0);
    key(x, keycode(x, keysym), 1, 0);
    key(x, keycode(x, keysym), 0, 0);
    key(x, keycode(x, kAltL), 0, 0);
    flush(x);
}

// The colour of the dialog that covers the window; nothing of the window
// is drawn in it.
const wxColour kCoverColour(255, 0, 255);

// Shows a dialog of the program over the whole window and closes it, as a
// chooser or a question does just before long work.
void CoverAndClose(wxTopLevelWindow* frame)
{
    wxDialog cover(frame, wxID_ANY, wxS("Cover"), frame->GetScreenPosition(), frame->GetSize());
    cover.SetBackgroundColour(kCoverColour);
    ShowModalWhile(&cover, [&] { cover.EndModal(wxID_OK); });
}

// Whether the picture holds a pixel of the colour.
bool HasColour(const wxImage& image, const wxColour& colour)
{
    const unsigned char* data = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < pixels; ++i)
        if (data[3 * i] == colour.Red() && data[3 * i + 1] == colour.Green() &&
            data[3 * i + 2] == colour.Blue())
            return true;
    return false;
}

// A full book's open and the delete of all its entries paint the window
// whole first (nothing stays of the dialog that closed over it just
// before; the menu bar and the panes' titles are drawn), show the busy
// cursor while they work, and Alt+F pressed meanwhile opens the File menu
// afterwards. Started with a bank file of the book, the window is drawn on
// the screen before the book is read.
TEST_F(FileWindowTest, LongWorkPaintsTheWindowFirstShowsBusyAndKeepsKeys)
{
    const fs::path set = root / "FULL.SET";
    fs::create_directories(set);
    Lumora::Ordivo::CTDSongsStore* store = frame->GetSongsStore();
    store->BeginBatch();
    for (size_t n = 1; n <= store->GetCapacity(); ++n)
        frame->AddEntry((L"Entry " + std::to_wstring(n)).c_str());
    store->EndBatch();
    frame->SetSetPath(Path(set) + wxS("/"));
    {
        MessageBoxScript none;
        ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    }
    const size_t full = Entries();
    frame->SetModified(false);
    ASSERT_TRUE(frame->ClearAll());
    ASSERT_TRUE(ShowAndWait(frame));
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, kWindowManagerMs));

    // The menu bar and the panes' titles.
    std::vector<wxRect> areas{frame->GetMenuBar()->GetScreenRect()};
    std::function<void(wxWindow*)> findTitles = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                if (text->GetLabel() == wxS("Book") || text->GetLabel() == wxS("Selected List"))
                    areas.push_back(text->GetScreenRect());
            findTitles(child);
        }
    };
    findTitles(frame);
    ASSERT_EQ(areas.size(), 3u);

    struct SSeen {
        bool busy = false;
        bool painted = false;
    };
    // While the window works: the busy cursor, nothing of the dialog left
    // anywhere on the window, text on the menu bar and the titles (more
    // than two colours); then
    // Alt+F, typed while nothing is taken in.
    const auto look = [&] {
        SSeen seen;
        seen.busy = wxIsBusy();
        seen.painted = !HasColour(CaptureArea(frame->GetScreenRect()), kCoverColour);
        for (const wxRect& area : areas)
            seen.painted = seen.painted && ColourCount(CaptureArea(area), 3) >= 3;
        PressAltKeyUnseen('f');
        return seen;
    };
    int menuOpenings = 0;
    const auto opened = [&](wxMenuEvent& event) {
        ++menuOpenings;
        event.Skip();
    };
    frame->Bind(wxEVT_MENU_OPEN, opened);
    const auto closeMenu = [&] {
        PressKey(WXK_ESCAPE);
        ASSERT_TRUE(PumpUntilSettled());
    };

    // Opened with the Open command, its chooser closing over the window.
    std::optional<SSeen> reading;
    SetFolderChooserHandler([&](const SFolderChooserRequest&, wxString& path) {
        CoverAndClose(frame);
        path = Path(set);
        return static_cast<int>(wxID_OK);
    });
    {
        // No lists file was saved: that is said after the read.
        MessageBoxScript boxes({wxOK});
        BookUpdates updates(*store, [&] {
            if (!reading && Entries() > 0) reading = look();
        });
        wxCommandEvent open(wxEVT_MENU, ID_MENU_OPEN);
        frame->ProcessWindowEvent(open);
    }
    SetFolderChooserHandler(nullptr);
    ASSERT_EQ(Entries(), full);
    ASSERT_TRUE(reading.has_value());
    EXPECT_TRUE(reading->busy);
    EXPECT_TRUE(reading->painted);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(PumpUntil([&] { return menuOpenings == 1; }, kWindowManagerMs));
    closeMenu();

    // Every entry deleted, the question closing over the window.
    std::optional<SSeen> deleting;
    Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
    for (long row = 0; row < book->GetItemCount(); ++row)
        book->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SetMessageBoxHandler([&](const wxString&, const wxString&, long, wxWindow*) {
        CoverAndClose(frame);
        return static_cast<int>(wxYES);
    });
    {
        BookUpdates updates(*store, [&] {
            if (!deleting) deleting = look();
        });
        frame->DeleteFromBook();
    }
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(Entries(), 0u);
    ASSERT_TRUE(deleting.has_value());
    EXPECT_TRUE(deleting->busy);
    EXPECT_TRUE(deleting->painted);
    EXPECT_TRUE(PumpUntil([&] { return menuOpenings == 2; }, kWindowManagerMs));
    closeMenu();
    frame->Unbind(wxEVT_MENU_OPEN, opened);
    frame->SetModified(false);

    // Started with a bank file of the book: the window is on the screen,
    // its menu bar drawn, and the cursor busy while the book is read.
    fs::path bankFile;
    for (const auto& file : fs::directory_iterator(set / "TuneDeck" / "SONGDB.TDD"))
        if (bankFile.empty() || file.path() < bankFile) bankFile = file.path();
    ASSERT_FALSE(bankFile.empty());
    FileFrame* started = CreateMainFrame<FileFrame>();
    ASSERT_NE(started, nullptr);
    started->SetStartupFile(Path(bankFile));
    std::optional<SSeen> starting;
    {
        MessageBoxScript boxes({wxOK});
        BookUpdates updates(*started->GetSongsStore(), [&] {
            if (starting || started->GetSongsStore()->GetCount() == 0) return;
            SSeen seen;
            seen.busy = wxIsBusy();
            seen.painted = started->IsShownOnScreen() &&
                           ColourCount(CaptureArea(started->GetMenuBar()->GetScreenRect()), 3) >= 3;
            starting = seen;
        });
        started->Show(true);
        EXPECT_TRUE(PumpUntil([&] { return !started->GetSetPath().empty(); }, kWindowManagerMs));
    }
    EXPECT_EQ(started->GetSongsStore()->GetCount(), full);
    ASSERT_TRUE(starting.has_value());
    EXPECT_TRUE(starting->busy);
    EXPECT_TRUE(starting->painted);
    started->SetModified(false);
    DestroyAndWait(started);
}

TEST_F(FileWindowTest, BankFileCutShortGivesItsWholeEntriesAndSaysWhereItEnds)
{
    const fs::path bank = fs::path("TuneDeck") / "SONGDB.TDD" / "BANK00.TDD";
    const uintmax_t size = fs::file_size(Demo() / bank);
    for (const uintmax_t length : {size - 1, size / 2}) {
        SCOPED_TRACE(length);
        const fs::path demo = Demo(length == size - 1 ? "SHORT.SET" : "HALF.SET");
        fs::resize_file(demo / bank, length);
        listBoxes->shown.clear();
        frame->OpenSET(Path(demo));
        ASSERT_EQ(listBoxes->shown.size(), 1u);
        EXPECT_EQ(listBoxes->shown[0].message,
                  "Some of the TuneDeck data could not be read and is missing:");
        const auto names = frame->BookNames();
        EXPECT_FALSE(names.empty());
        const wxString line =
            wxString::Format(wxS("BANK00.TDD: truncated at byte %llu; %zu entries read"),
                             static_cast<unsigned long long>(length), names.size());
        const auto& rows = listBoxes->shown[0].rows;
        EXPECT_NE(std::find(rows.begin(), rows.end(), line), rows.end()) << line;
        // Entries come back in the order they were written.
        const auto all = DemoNames();
        EXPECT_TRUE(std::equal(names.begin(), names.end(), all.begin()));
        EXPECT_EQ(names.size() == all.size(), length == size - 1);
        EXPECT_EQ(frame->GetPartlyReadSet(), frame->GetSetPath());
        ASSERT_TRUE(frame->ClearAll());
    }
}

TEST_F(FileWindowTest, StartupFileOpensOnceAndDroppedFilesOpenTheFirst)
{
    const fs::path demo = Demo();
    MessageBoxScript none;
    frame->SetStartupFile(Path(demo / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD"));
    frame->Show(true);
    PumpUntil([&] { return Entries() > 0; });
    EXPECT_EQ(frame->BookNames(), DemoNames());
    EXPECT_EQ(frame->GetStartupFile(), wxString());
    frame->AddEntry(L"Added");
    // Hiding and showing again must not open it over the edit (that would
    // ask to save).
    frame->Show(false);
    frame->Show(true);
    ASSERT_TRUE(ShownOnScreen(frame));
    EXPECT_EQ(Entries(), DemoNames().size() + 1);

    const fs::path other = Demo("OTHER.SET");
    // The event owns the array and frees it with delete[].
    auto* files = new wxString[2]{Path(other / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD"),
                                  Path(root / "x.tdd")};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 2, files);
    MessageBoxScript boxes({wxNO});
    frame->ProcessWindowEvent(drop);
    EXPECT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(frame->GetSetPath(), Path(other) + wxS("/"));
    EXPECT_EQ(frame->BookNames(), DemoNames());
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "frmTDEdit-demo"));
}

TEST_F(FileWindowTest, RoundTripThroughTheDemoSet)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    const auto names = frame->BookNames();
    const auto lists = frame->ListContents();
    ASSERT_EQ(names, DemoNames());
    ASSERT_EQ(lists.size(), demoset::DemoLists().size());

    MessageBoxScript none;
    FolderScript chooser({Path(root / "COPY.SET"), Path(root / "AGAIN.SET")});
    frame->Command(ID_MENU_SAVE_AS);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0], "Select a .SET folder as destination");
    const auto copy = Tree(root / "COPY.SET");
    EXPECT_EQ(copy.count("TuneDeck/SONGDB.TDD/BANK01.TDD"), 1u);
    EXPECT_EQ(copy.count("TuneDeck/LISTDB.TDL"), 1u);
    // Beside the TuneDeck, only the record of the save that installed it.
    for (const auto& file : copy)
        // clang-format off
        EXPECT_TRUE(file.first.rfind("TuneDeck/", 0) == 0 || file.first == "TuneDeck/" || file.first == ".TDEditTuneDeck") << file.first;
    EXPECT_EQ(frame->GetSetPath(), Path(root / "COPY.SET") + wxS("/"));
    // clang-format on
    EXPECT_FALSE(frame->IsModified());

    ASSERT_TRUE(frame->ClearAll());
    frame->OpenSET(Path(root / "COPY.SET"));
    EXPECT_EQ(frame->BookNames(), names);
    EXPECT_EQ(frame->ListContents(), lists);

    frame->Command(ID_MENU_SAVE_AS);
    for (const char* file : {"TuneDeck/SONGDB.TDD/BANK01.TDD", "TuneDeck/LISTDB.TDL"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Bytes(root / "AGAIN.SET" / file), Bytes(root / "COPY.SET" / file));
        EXPECT_FALSE(Bytes(root / "AGAIN.SET" / file).empty());
    }
}

// Every step of a save over an existing TuneDeck made to fail in turn, with
// each of the errors a disk gives, with the one-step swap and with its
// fallback of two renames where the file system refuses it: a failure before
// the swap, or a swap that could be undone, leaves the previous TuneDeck and
// an old backup byte for byte, the book modified and nothing else in the
// SET, and says why once, with a hint only where it fits; the new folder is
// on the disk before the swap, the SET folder's entries before anything
// old goes; a folder that could not be cleared after the swap is reported
// and the save stands.
TEST_F(FileWindowTest, FailureAtEveryFileStepKeepsThePreviousTuneDeck)
{
    const fs::path demo = Demo();
    fs::create_directories(demo / "TuneDeck.bak" / "old");
    struct SMode {
        bool failExchange;
        std::vector<std::string> steps;
        std::set<size_t> failedSaves;  // the steps whose failure fails the save
        std::set<size_t> leftBehind;   // the steps whose failure leaves a folder, reported
        size_t unconfirmed;            // the flush after the swap: its failure is no save
    };
    // clang-format off
    // The old TuneDeck is marked for removal (with what the save compared),
    // then each file goes while it is the one recorded and each folder once
    // empty, the marks at its top last; it takes a name of the editor's
    // own, and its removal mark goes last. When that mark cannot be
    // written the removal goes on all the same, its done mark first; when
    // it cannot be forced to the disk the removal is not begun, and the
    // folder is kept and said. A flush of the SET folder after the swap
    // that fails is no save: the new TuneDeck stays, nothing is removed,
    // and the book stays changed. A flush of the marked folder or its renaming
    // that fails is no failure of the save. Then the new TuneDeck is
    // recorded beside it and loses its marks (the build's record of what
    // its save made last); a record that cannot be written, or a mark that
    // cannot be taken out, is no failure of the save but said (the marks
    // stay, and the next save replaces the TuneDeck). The build is named
    // in progress in the SET's record as soon as it is marked: a record
    // that cannot be written there is no failure of the save either, but
    // said (the build's marks name it all the same).
    const std::vector<SMode> modes = {
        {false,
         {"make TuneDeck.tmp", "mark .TDEditBuild", "record .TDEditTuneDeck", "mark .TDEditWritten",
          "rename TuneDeck.tmp", "make SONGDB.TDD", "write .TDD", "write .TDL",
          "sync TuneDeck.new", "mark .TDEditDone",
          "sync entries of TuneDeck.new", "exchange TuneDeck.new", "sync entries of DEMO.SET",
          "mark .TDEditRemoval", "sync entries of TuneDeck.new", "unlink LISTDB.TDL",
          "unlink BANK00.TDD", "rmdir SONGDB.TDD", "rename TuneDeck.new",
          "unlink .TDEditRemoval", "rmdir TuneDeck.tmp", "record .TDEditTuneDeck",
          "unlink .TDEditBuild", "unlink .TDEditDone", "unlink .TDEditWritten"},
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {2, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24},
         12},
        {true,
         {"make TuneDeck.tmp", "mark .TDEditBuild", "record .TDEditTuneDeck", "mark .TDEditWritten",
          "rename TuneDeck.tmp", "make SONGDB.TDD", "write .TDD", "write .TDL",
          "sync TuneDeck.new", "mark .TDEditDone",
          "sync entries of TuneDeck.new", "exchange TuneDeck.new", "rename TuneDeck",
          "rename TuneDeck.new", "sync entries of DEMO.SET", "mark .TDEditRemoval",
          "sync entries of TuneDeck.bak2", "unlink LISTDB.TDL", "unlink BANK00.TDD",
          "rmdir SONGDB.TDD", "rename TuneDeck.bak2", "unlink .TDEditRemoval",
          "rmdir TuneDeck.tmp", "record .TDEditTuneDeck", "unlink .TDEditBuild",
          "unlink .TDEditDone", "unlink .TDEditWritten"},
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {2, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26},
         14},
    };
    // clang-format on
    const auto fresh = [&] {
        fs::remove_all(demo);
        Demo();
        fs::create_directories(demo / "TuneDeck.bak" / "old");
        std::ofstream(demo / "TuneDeck.bak" / "old" / "keep.txt") << "older";
    };
    for (const SMode& mode : modes) {
        SCOPED_TRACE(mode.failExchange ? "two renames" : "one-step swap");
        {
            fresh();
            MessageBoxScript named({wxOK});
            FailingIO recording;
            recording.failExchange = mode.failExchange;
            frame->SetSetFolderIO(&recording);
            frame->SetModified(false);
            frame->OpenSET(Path(demo));
            frame->SetModified(true);
            ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
            ASSERT_EQ(recording.steps, mode.steps);
            // The user's folder under a name a save leaves is named.
            ASSERT_EQ(named.Asked().size(), 1u);
            EXPECT_TRUE(named.Asked()[0].message.EndsWith(
                wxS("\r\n") + WithoutMarksLine(Path(demo / "TuneDeck.bak"))))
                << named.Asked()[0].message;
        }
        for (const int error : {ENOSPC, EIO, EBUSY, EPERM}) {
            const wxString reason = wxString::FromUTF8(std::strerror(error));
            for (size_t step = 0; step < mode.steps.size(); ++step) {
                SCOPED_TRACE(mode.steps[step] + " failing with " + reason.ToStdString());
                MessageBoxScript boxes;
                fresh();
                frame->SetSetFolderIO(nullptr);
                frame->SetModified(false);
                frame->OpenSET(Path(demo));
                const auto before = Tree(demo / "TuneDeck");
                const auto backup = Tree(demo / "TuneDeck.bak");
                frame->AddEntry(L"Edited");
                const auto edited = frame->GetSongsStore()->GetAt(static_cast<int>(Entries() - 1));

                FailingIO failing;
                failing.failExchange = mode.failExchange;
                failing.failing = {static_cast<int>(step)};
                failing.error = error;
                frame->SetSetFolderIO(&failing);
                boxes.Queue(wxOK);
                boxes.Queue(wxOK);
                const auto result = frame->Save();
                frame->SetSetFolderIO(nullptr);
                if (step == mode.unconfirmed) {
                    EXPECT_EQ(result, frmTDEdit::ESaveResult::Unconfirmed);
                    EXPECT_TRUE(frame->IsModified());
                    EXPECT_TRUE(edited->IsModified());
                    EXPECT_NE(Tree(demo / "TuneDeck"), before);
                    EXPECT_EQ(Tree(demo / "TuneDeck.bak"), backup);
                    ASSERT_EQ(boxes.Asked().size(), 1u);
                    const wxString& message = boxes.Asked()[0].message;
                    EXPECT_TRUE(message.StartsWith(
                        wxS("The disk did not confirm the save in the SET '") + Path(demo) +
                        wxS("/': the changes of the SET folder could not be forced to the "
                            "disk:\r\n") +
                        reason + wxS("\r\n")))
                        << message;
                    continue;
                }
                if (mode.failedSaves.count(step) == 0) {
                    EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
                    EXPECT_FALSE(frame->IsModified());
                    EXPECT_NE(Tree(demo / "TuneDeck"), before);
                    // What failed is said with its reason; the user's folder
                    // under a name a save leaves is named by every save that
                    // gets to the folders earlier saves left.
                    const bool reported = mode.leftBehind.count(step) != 0;
                    ASSERT_EQ(boxes.Asked().size(), 1u);
                    const wxString& message = boxes.Asked()[0].message;
                    EXPECT_TRUE(message.StartsWith(wxS("The TuneDeck was saved in the SET '") +
                                                   Path(demo) + wxS("/', but:\r\n")))
                        << message;
                    EXPECT_EQ(message.Contains(wxS(":\r\n") + reason), reported) << message;
                    EXPECT_TRUE(message.Contains(WithoutMarksLine(Path(demo / "TuneDeck.bak"))))
                        << message;
                    continue;
                }
                EXPECT_EQ(result, frmTDEdit::ESaveResult::Failed);
                ASSERT_EQ(boxes.Asked().size(), 1u);
                const wxString& message = boxes.Asked()[0].message;
                EXPECT_NE(message.Find(Path(demo)), wxNOT_FOUND) << message;
                // The folder being built is never named as where the user's
                // TuneDeck was to go.
                EXPECT_EQ(message.Find(wxS("to '") + Path(demo / "TuneDeck.new")), wxNOT_FOUND)
                    << message;
                // The reason once, and the hint about another application
                // only where the folder is busy.
                const size_t first = message.find(reason);
                EXPECT_NE(first, wxString::npos) << message;
                EXPECT_EQ(message.find(reason, first + 1), wxString::npos) << message;
                EXPECT_EQ(message.Find(wxS(".:")), wxNOT_FOUND) << message;
                // (The folder made for the build taking its name is no
                // move of the user's.)
                const bool renaming = (mode.steps[step].rfind("rename", 0) == 0 ||
                                       mode.steps[step].rfind("exchange", 0) == 0) &&
                                      mode.steps[step] != "rename TuneDeck.tmp";
                EXPECT_EQ(message.Find(wxS("another application")) != wxNOT_FOUND,
                          renaming && error == EBUSY)
                    << message;
                EXPECT_EQ(Tree(demo / "TuneDeck"), before);
                EXPECT_EQ(Tree(demo / "TuneDeck.bak"), backup);
                EXPECT_TRUE(frame->IsModified());
                EXPECT_TRUE(edited->IsModified());
                for (const auto& item : fs::directory_iterator(demo))
                    EXPECT_TRUE(item.path().filename() == "TuneDeck" ||
                                item.path().filename() == "TuneDeck.bak")
                        << item.path().filename();
            }
        }
    }
}

// A flush of the SET folder that fails after the swap (a stick pulled out
// just then) is no save: the window keeps the book as changed, and the
// message says that the disk did not confirm the save, where the new
// TuneDeck and the previous one are, and to save again. The next save
// works whichever of the two the medium holds as the TuneDeck once it is
// back, asks nothing, and leaves the whole book as the TuneDeck; the other
// folder stays, named.
TEST_F(FileWindowTest, FlushFailedAfterTheSwapKeepsTheBookChanged)
{
    struct SRow {
        const char* name;
        bool swapLost;  // the medium came back with the previous TuneDeck in place
    };
    const SRow rows[] = {{"the swap reached the disk", false},
                         {"the medium came back with the previous TuneDeck", true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        const auto read = Tree(demo / "TuneDeck");
        frame->AddEntry(L"Edited");
        const auto edited = frame->GetSongsStore()->GetAt(static_cast<int>(Entries() - 1));

        FailingIO failing;
        bool swapped = false;
        failing.before = [&](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) swapped = true;
            if (swapped && step == "sync entries of DEMO.SET" && failing.failing.empty())
                failing.failing.insert(static_cast<int>(failing.steps.size()) - 1);
        };
        frame->SetSetFolderIO(&failing);
        {
            MessageBoxScript boxes({wxOK});
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Unconfirmed);
            frame->SetSetFolderIO(nullptr);
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(boxes.Asked()[0].message,
                      wxS("The disk did not confirm the save in the SET '") + Path(demo) +
                          wxS("/': the changes of the SET folder could not be forced to the "
                              "disk:\r\n") +
                          wxString::FromUTF8(std::strerror(EIO)) +
                          wxS("\r\nThe new TuneDeck is in '") + Path(demo / "TuneDeck") +
                          wxS("', the previous one is kept in '") + Path(demo / "TuneDeck.new") +
                          wxS("'; a medium removed before the changes reach it may hold the "
                              "previous one as the TuneDeck again.\r\nPlease save again "
                              "before you remove the medium."));
        }
        EXPECT_TRUE(frame->IsModified());
        EXPECT_TRUE(edited->IsModified());
        EXPECT_EQ(frame->GetSetPath(), Path(demo) + wxS("/"));
        EXPECT_NE(Tree(demo / "TuneDeck"), read);
        EXPECT_EQ(Tree(demo / "TuneDeck.new"), read);
        EXPECT_EQ(setfoldertest::Names(demo), (std::set<std::string>{"TuneDeck", "TuneDeck.new"}));
        if (row.swapLost) {
            // Each folder under the other's name, as the disk held them
            // before the swap.
            fs::rename(demo / "TuneDeck", demo / "TuneDeck.moved");
            fs::rename(demo / "TuneDeck.new", demo / "TuneDeck");
            fs::rename(demo / "TuneDeck.moved", demo / "TuneDeck.new");
        }
        {
            // No question: only the folder that stays is named (the
            // previous TuneDeck, without marks; or the TuneDeck the
            // unconfirmed save installed, moved from that name since, which
            // this save came after).
            MessageBoxScript boxes({wxOK});
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
            const wxString aside = Path(demo / "TuneDeck.new");
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].message,
                      wxS("The TuneDeck was saved in the SET '") + Path(demo) +
                          wxS("/', but:\r\n") +
                          (row.swapLost ? wxS("The folder '") + aside +
                                              wxS("' is the TuneDeck that a save installed, "
                                                  "since moved away from the name 'TuneDeck' "
                                                  "(save 1); this save came after it, so "
                                                  "opening does not offer it: it is kept.")
                                        : WithoutMarksLine(aside)));
        }
        EXPECT_FALSE(frame->IsModified());
        EXPECT_EQ(setfoldertest::Names(demo), (std::set<std::string>{"TuneDeck", "TuneDeck.new"}));
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        auto expected = DemoNames();
        expected.push_back(L"Edited");
        auto book = frame->BookNames();
        std::sort(expected.begin(), expected.end());
        std::sort(book.begin(), book.end());
        EXPECT_EQ(book, expected);
    }
}

// Every message and question of opening and saving shows with nothing of
// the SET's medium held open: the person may unmount the medium while it
// shows (a stick, before it is removed), and an open descriptor keeps it
// busy. What was held is let go before, and looked at anew after. Each row
// leads to one of them; the seam reports any descriptor on the medium (the
// test's folder) as the box shows, and the handler checks it too.
TEST_F(FileWindowTest, NothingOnTheMediumIsHeldWhileAPersonIsAskedOrTold)
{
    // A file system on which the bank files cannot be written: the disk is
    // full.
    class FullDisk : public CLocalSetFolderIO {
    public:
        TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter&, IMadeListener*) override
        {
            return {0, CIOResult::Failure(ENOSPC)};
        }
    };
    struct SRow {
        const char* name;
        // Prepares the SET at demo (the window has it open unless the
        // row opens it) and gives the file system the window works
        // through, if any.
        std::function<ISetFolderIO*(const fs::path& demo)> prepare;
        bool opens;           // the row opens the SET, else saves the book
        const char* message;  // the start of the message or question looked for
        int answer;           // to it
    };
    FailingIO failing;
    FullDisk full;
    const SRow rows[] = {
        {"a save that leaves a folder of its own name, kept",
         [&](const fs::path& demo) -> ISetFolderIO* {
             setfoldertest::WriteFile(demo / "TuneDeck.bak" / "mine.txt", "the user's");
             return nullptr;
         },
         false, "The TuneDeck was saved in the SET '", wxOK},
        {"a save whose bank file cannot be written",
         [&](const fs::path&) -> ISetFolderIO* { return &full; }, false,
         "Error saving Data file in the SET '", wxOK},
        {"a save the disk did not confirm",
         [&](const fs::path&) -> ISetFolderIO* {
             failing = FailingIO();
             failing.before = [&](const std::string& step) {
                 if (step == "sync entries of DEMO.SET" && failing.failing.empty() &&
                     std::any_of(failing.steps.begin(), failing.steps.end(),
                                 [](const std::string& s) { return s.rfind("exchange", 0) == 0; }))
                     failing.failing.insert(static_cast<int>(failing.steps.size()) - 1);
             };
             return &failing;
         },
         false, "The disk did not confirm the save", wxOK},
        {"the copy an interrupted save left, declined",
         [&](const fs::path& demo) -> ISetFolderIO* {
             fs::rename(demo / "TuneDeck", demo / "TuneDeck.bak");
             return nullptr;
         },
         true, "The SET has no TuneDeck folder", wxNO},
        {"the copy an interrupted save left, restored",
         [&](const fs::path& demo) -> ISetFolderIO* {
             fs::rename(demo / "TuneDeck", demo / "TuneDeck.bak");
             return nullptr;
         },
         true, "The SET has no TuneDeck folder", wxYES},
        {"entries that cannot be read",
         [&](const fs::path& demo) -> ISetFolderIO* {
             io.examinationFault =
                 [bank = Path(demo / "TuneDeck" / "SONGDB.TDD")](const wxString& path) {
                     return WithoutTrailingSeparator(path) == bank ? EIO : 0;
                 };
             return &io;
         },
         true, "Cannot read '", wxOK},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        io.examinationFault = nullptr;
        const fs::path demo = Demo();
        frame->SetModified(false);
        if (!row.opens) {
            frame->OpenSET(Path(demo));
            frame->AddEntry(L"Edited");
        }
        frame->SetSetFolderIO(row.prepare(demo));
        bool shown = false;
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
            const std::vector<wxString> held = DescriptorsOnWatchedMedium();
            EXPECT_TRUE(held.empty())
                << message.utf8_string()
                << "\nheld: " << (held.empty() ? std::string() : held[0].utf8_string());
            if (!message.StartsWith(wxString::FromUTF8(row.message)))
                return MessageBoxDefaultAnswer(wxYES_NO | wxNO_DEFAULT);
            shown = true;
            return row.answer;
        });
        if (row.opens) {
            frame->SetModified(false);
            frame->OpenSET(Path(demo));
        } else {
            (void)frame->Save();
        }
        SetMessageBoxHandler(nullptr);
        frame->SetSetFolderIO(nullptr);
        EXPECT_TRUE(shown);
        frame->SetModified(false);
    }
}

// A SET on a stick that was unmounted while the window had it open: its
// folder's path now leads to the folder the stick was mounted on, on the
// internal disk. The save says that the medium is not there and writes
// nothing (not a new SET folder in the empty mount point), the book stays
// changed, and Save As is offered; mounted again at its place, the medium
// is there and the save goes on. The file system answers the mount table
// as it would: the stick's mount while it is mounted, the disk's below it
// once it is not.
TEST_F(FileWindowTest, SaveWhereTheMediumIsNotThereSaysSoAndWritesNothing)
{
    class StickIO : public FailingIO {
    public:
        bool mounted = true;
        std::string device = "/dev/sdb1";
        CIOResult StatMount(int fd, SMountPlace& mount) override
        {
            const CIOResult found = FailingIO::StatMount(fd, mount);
            if (found.Ok() && mounted) mount = {"/media/user/STICK", "/", device, "exfat"};
            return found;
        }
    } stick;
    frame->SetSetFolderIO(&stick);
    const fs::path demo = Demo();
    frame->SetModified(false);
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Edited");
    const auto before = Tree(root);
    stick.mounted = false;
    // Whatever the folder then holds: here, the SET folder gone with its
    // medium.
    for (const bool setFolderThere : {true, false}) {
        SCOPED_TRACE(setFolderThere ? "the folder is there" : "the mount point is empty");
        if (!setFolderThere) fs::rename(demo, root / "elsewhere");
        const auto unmounted = Tree(root);
        {
            MessageBoxScript boxes({wxOK});
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(boxes.Asked()[0].message,
                      wxS("The medium of the SET folder '") + Path(demo) +
                          wxS("/' is not there: it was removed or unmounted since the SET was "
                              "opened or saved.\r\nNothing was saved, and the book keeps its "
                              "changes. Please put the medium back and save again, or save the "
                              "book into another SET (Save As)."));
        }
        EXPECT_EQ(Tree(root), unmounted);
        EXPECT_TRUE(frame->IsModified());
        EXPECT_EQ(frame->GetSetPath(), Path(demo) + wxS("/"));
        // The Save command offers Save As, as after any failed save.
        {
            MessageBoxScript boxes({wxOK});
            FolderScript chooser({wxString()});
            frame->Command(ID_MENU_SAVE);
            EXPECT_EQ(chooser.asked.size(), 1u);
        }
        EXPECT_EQ(Tree(root), unmounted);
    }
    // Unmounted while a question before the save shows: the save looks
    // again after it, and writes nothing.
    fs::rename(root / "elsewhere", demo);
    stick.mounted = true;
    frame->AddList(L"Empty", 0);
    {
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
            if (!message.EndsWith(wxS("Do you want to continue?"))) return int(wxOK);
            stick.mounted = false;
            return int(wxYES);
        });
        const auto unmounted = Tree(root);
        const int lists = frame->Lists()->GetItemCount();
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
        SetMessageBoxHandler(nullptr);
        EXPECT_EQ(Tree(root), unmounted);
        EXPECT_TRUE(frame->IsModified());
        // The empty list is deleted only by a save that succeeds.
        EXPECT_EQ(frame->Lists()->GetItemCount(), lists);
    }
    // Mounted again at its place: the same medium, however the system
    // numbers it this time and whatever device name it comes back from.
    EXPECT_EQ(Tree(root), before);
    stick.mounted = true;
    stick.device = "/dev/sdc1";
    {
        // Only the question about the empty list.
        MessageBoxScript boxes({wxYES});
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        EXPECT_EQ(boxes.Asked().size(), 1u);
    }
    EXPECT_FALSE(frame->IsModified());
    // Unmounted while the message of a save that wrote shows (here, of a
    // folder of the user's it names): the next save still knows the SET's
    // medium, and writes nothing where it was mounted.
    fs::create_directory(demo / "TuneDeck.tmp");
    setfoldertest::WriteFile(demo / "TuneDeck.tmp" / "MINE.TXT", "mine");
    frame->AddEntry(L"Edited again");
    {
        bool told = false;
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
            told = told || message.Contains(wxS("TuneDeck.tmp"));
            stick.mounted = false;
            return int(wxOK);
        });
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        SetMessageBoxHandler(nullptr);
        EXPECT_TRUE(told);
    }
    const auto unmounted = Tree(root);
    {
        frame->AddEntry(L"Edited once more");
        MessageBoxScript boxes({wxOK});
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_TRUE(boxes.Asked()[0].message.StartsWith(wxS("The medium of the SET folder '")));
    }
    EXPECT_EQ(Tree(root), unmounted);
    frame->SetSetFolderIO(nullptr);
}

// A file system that cannot flush a folder (it answers EINVAL or ENOTSUP)
// still saves: nothing more can be done for the folders, and the save
// clears the old copy as it does elsewhere. A fault of the disk on a
// folder's flush, or any failure of a file's, still fails the save with its
// reason and leaves the SET's TuneDeck as it was; where the disk fails every
// folder's flush, the removal mark of the build cannot reach the disk
// either, so the build is not removed but kept and named.
TEST_F(FileWindowTest, FolderFlushTheFileSystemCannotDoDoesNotFailTheSave)
{
    struct SRow {
        const char* name;
        int folderError;
        int fileError;
        int failure;     // the reason of the failed save; 0 when it saves
        bool buildKept;  // the failed save's build stays, named
    };
    const SRow rows[] = {
        {"folders answer EINVAL", EINVAL, 0, 0, false},
        {"folders answer ENOTSUP", ENOTSUP, 0, 0, false},
        {"folders answer EIO", EIO, 0, EIO, true},
        {"files answer EINVAL", 0, EINVAL, EINVAL, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        fs::create_directories(demo / "TuneDeck.bak" / "old");
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        const auto before = Tree(demo);
        frame->AddEntry(L"Edited");

        FailingIO answering;
        answering.folderFlushError = row.folderError;
        answering.fileFlushError = row.fileError;
        frame->SetSetFolderIO(&answering);
        MessageBoxScript boxes({wxOK});
        const auto result = frame->Save();
        frame->SetSetFolderIO(nullptr);
        if (row.failure == 0) {
            EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
            // Only the user's folder under a name a save leaves is named.
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_TRUE(boxes.Asked()[0].message.EndsWith(
                wxS(", but:\r\n") + WithoutMarksLine(Path(demo / "TuneDeck.bak"))))
                << boxes.Asked()[0].message;
            EXPECT_FALSE(frame->IsModified());
            // The old TuneDeck went: the SET folder's changes counted as on
            // the disk. The folder the editor did not make stays.
            EXPECT_EQ(setfoldertest::Names(demo),
                      (std::set<std::string>{"TuneDeck", "TuneDeck.bak"}));
            frame->SetModified(false);
            frame->OpenSET(Path(demo));
            const auto book = frame->BookNames();
            EXPECT_NE(std::find(book.begin(), book.end(), L"Edited"), book.end());
            continue;
        }
        EXPECT_EQ(result, frmTDEdit::ESaveResult::Failed);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        const wxString reason = wxString::FromUTF8(std::strerror(row.failure));
        const wxString failed =
            wxS("The new TuneDeck could not be written to the disk in the SET '") + Path(demo) +
            wxS("/':\r\n") + reason;
        // The record of the SET that names the build in progress could not
        // be forced to the disk either: the save went on, and says so where
        // the build stays; a build removed is no new TuneDeck to speak of.
        const wxString unrecorded =
            wxS("\r\nThe record of the SET folder '") + Path(demo) +
            wxS("/' could not be written, so it may not have named the new TuneDeck as a build in "
                "progress while it was built; the build's own marks named it all the same:\r\n") +
            reason;
        EXPECT_EQ(boxes.Asked()[0].message,
                  failed + (row.buildKept
                                ? kTuneDeckUnchanged + wxS("\r\nThe unfinished new TuneDeck in '") +
                                      Path(demo / "TuneDeck.new") +
                                      wxS("' could not be removed:\r\n") + reason + unrecorded
                                : kUnchanged))
            << boxes.Asked()[0].message;
        auto now = Tree(demo);
        if (row.buildKept) {
            EXPECT_TRUE(fs::exists(demo / "TuneDeck.new" / "SONGDB.TDD"));
            // The kept build stays named in progress in the record, which
            // reached the folder though its flush failed; a removed one
            // leaves the SET without a record, as it was.
            EXPECT_NE(now[setfoldertest::kRecordFile].find("\nbuild "), std::string::npos)
                << now[setfoldertest::kRecordFile];
            now.erase(setfoldertest::kRecordFile);
            for (auto it = now.begin(); it != now.end();)
                it = it->first.rfind("TuneDeck.new/", 0) == 0 ? now.erase(it) : std::next(it);
        }
        EXPECT_EQ(now, before);
        EXPECT_TRUE(frame->IsModified());
    }
}

// A member of the previous TuneDeck that cannot be kept fails the save
// before the swap: the SET is left as it was, without the new folder.
TEST_F(FileWindowTest, FailedKeepOfAnUnreadMemberLeavesNoNewFolder)
{
    // The disk full, an I/O error, a member the program may not read: the
    // message says what could not be kept, why, that the SET on disk was
    // not changed and what the user can do.
    for (const int error : {EIO, ENOSPC, EACCES}) {
        SCOPED_TRACE(std::strerror(error));
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        std::ofstream(demo / "TuneDeck" / "NOTES.TXT") << "mine";
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        const auto before = Tree(demo / "TuneDeck");
        frame->AddEntry(L"Edited");
        FailingIO failing;
        failing.failing = {8};
        failing.error = error;
        frame->SetSetFolderIO(&failing);
        MessageBoxScript boxes({wxOK});
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
        frame->SetSetFolderIO(nullptr);
        ASSERT_GE(failing.steps.size(), 9u);
        EXPECT_EQ(failing.steps[8], "copy NOTES.TXT");
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message,
                  wxS("Error keeping 'NOTES.TXT' of the TuneDeck folder '") +
                      Path(demo / "TuneDeck") + wxS("':\r\n") +
                      wxString::FromUTF8(std::strerror(error)) + kUnchanged);
        EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_EXCLAMATION);
        EXPECT_EQ(Tree(demo / "TuneDeck"), before);
        for (const auto& item : fs::directory_iterator(demo))
            EXPECT_EQ(item.path().filename(), "TuneDeck");
        EXPECT_TRUE(frame->IsModified());
    }
}

// Every file a save writes is written only through the descriptor that
// created it, in its build under its final name. Another local user who
// puts a link to a file outside the SET in place of such a file (a bank
// file, the lists file, the copy of a kept member) or of a mark before
// anything is written, or under a bank file's name right before the file
// is created, gets nothing written through it or over it: the outside file
// keeps its bytes, the save fails and says which file was replaced or
// taken, and the SET's TuneDeck is as it was. The link is not the save's:
// it stays, and so does the build that holds it, named where it is with
// what stays in it.
TEST_F(FileWindowTest, FileReplacedByALinkWhileTheSaveWritesItFailsTheSave)
{
    const wxString replaced =
        wxS("Another program replaced the file under its name while the save wrote it");
    struct SRow {
        const char* name;
        ESafeSaveStep at;
        const char* entry;  // the name the link takes (its start)
        const char* what;   // how the message starts
        const char* file;   // the file the message names, in the TuneDeck ("": none)
        const char* said;   // what the message says of that file
        const char* stays;  // what stays at the top of the build
    };
    const char* const replacedFile = "' was replaced by another program while it was written";
    const SRow rows[] = {
        {"bank file", ESafeSaveStep::Created, "BANK01.TDD", "Error saving Data file in the SET '",
         "SONGDB.TDD/BANK01.TDD", replacedFile, "SONGDB.TDD"},
        {"bank file's name before it is created", ESafeSaveStep::Naming, "BANK01.TDD",
         "Error saving Data file in the SET '", "SONGDB.TDD/BANK01.TDD",
         "' was put there by another program while the save ran; it was kept, and nothing was "
         "written over it",
         "SONGDB.TDD"},
        {"lists file", ESafeSaveStep::Created, "LISTDB.TDL", "Error saving List file in the SET '",
         "LISTDB.TDL", replacedFile, "LISTDB.TDL"},
        {"kept member", ESafeSaveStep::Created, "NOTES.TXT",
         "Error keeping 'NOTES.TXT' of the TuneDeck folder '", "", "", "NOTES.TXT"},
        {"done mark", ESafeSaveStep::Created, ".TDEditDone",
         "The new TuneDeck could not be written to the disk in the SET '", "", "", ".TDEditDone"},
    };
    const fs::path outside = root / "outside.txt";
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        std::ofstream(demo / "TuneDeck" / "NOTES.TXT") << "mine";
        std::ofstream(outside, std::ios::binary | std::ios::trunc) << "outside bytes";
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        ASSERT_GT(frame->GetListsList()->GetItemCount(), 0);
        const auto before = Tree(demo / "TuneDeck");
        frame->AddEntry(L"Edited");

        FailingIO planting;
        bool planted = false;
        planting.atWrite = [&](ESafeSaveStep step, int folder, const std::string& name) {
            if (planted || step != row.at || name.rfind(row.entry, 0) != 0) return;
            planted = (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) &&
                      ::symlinkat(outside.c_str(), folder, name.c_str()) == 0;
        };
        frame->SetSetFolderIO(&planting);
        MessageBoxScript boxes({wxOK});
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
        frame->SetSetFolderIO(nullptr);
        EXPECT_TRUE(planted);
        EXPECT_EQ(Bytes(outside), "outside bytes");
        ASSERT_EQ(boxes.Asked().size(), 1u);
        const wxString message = boxes.Asked()[0].message;
        EXPECT_TRUE(message.StartsWith(wxString::FromUTF8(row.what))) << message;
        if (*row.file != 0) {
            EXPECT_NE(
                message.Find(Path(demo / "TuneDeck" / row.file) + wxString::FromUTF8(row.said)),
                wxNOT_FOUND)
                << message;
        } else {
            EXPECT_NE(message.Find(wxS(":\r\n") + replaced + kTuneDeckUnchanged), wxNOT_FOUND)
                << message;
        }
        const fs::path build = demo / "TuneDeck.new";
        EXPECT_TRUE(message.EndsWith(kTuneDeckUnchanged +
                                     wxS("\r\nThe unfinished new TuneDeck was changed while it "
                                         "was removed, so it was kept in '") +
                                     Path(build) + wxS("': only '") + row.stays +
                                     wxS("' stays in it, the rest was removed.")))
            << message;
        EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_EXCLAMATION);
        EXPECT_EQ(Tree(demo / "TuneDeck"), before);
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(demo))
            names.insert(item.path().filename().string());
        // The kept build stays named in progress in the record of the SET.
        EXPECT_EQ(names,
                  (std::set<std::string>{setfoldertest::kRecordFile, "TuneDeck", "TuneDeck.new"}));
        EXPECT_NE(Bytes(demo / setfoldertest::kRecordFile).find("\nbuild "), std::string::npos);
        size_t links = 0;
        for (const auto& item : fs::recursive_directory_iterator(build))
            if (item.is_symlink()) ++links;
        EXPECT_EQ(links, 1u);
        fs::remove_all(build);
        EXPECT_TRUE(frame->IsModified());
    }
}

// A failed save whose own new folder cannot be removed says so with its
// failure, naming that folder beside the user's SET and what stays in it.
TEST_F(FileWindowTest, NewFolderAFailedSaveCannotRemoveIsNamed)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    const auto before = Tree(demo / "TuneDeck");
    frame->AddEntry(L"Edited");
    FailingIO failing;
    // The bank files, then the removal of the new folder: its mark, then
    // its entries folder.
    failing.failing = {6, 7, 8};
    failing.error = ENOSPC;
    frame->SetSetFolderIO(&failing);
    MessageBoxScript boxes({wxOK});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
    frame->SetSetFolderIO(nullptr);
    ASSERT_GE(failing.steps.size(), 9u);
    EXPECT_EQ(failing.steps[6], "write .TDD");
    EXPECT_EQ(failing.steps[7], "mark .TDEditRemoval");
    EXPECT_EQ(failing.steps[8], "rmdir SONGDB.TDD");
    ASSERT_EQ(boxes.Asked().size(), 1u);
    const wxString reason = wxString::FromUTF8(std::strerror(ENOSPC));
    EXPECT_EQ(boxes.Asked()[0].message,
              wxS("Error saving Data file in the SET '") + Path(demo) + wxS("/':\r\n") + reason +
                  kTuneDeckUnchanged + wxS("\r\nThe unfinished new TuneDeck in '") +
                  Path(demo / "TuneDeck.new") +
                  wxS("' could not be removed whole: only 'SONGDB.TDD' stays in it, the rest was "
                      "removed:\r\n") +
                  reason);
    EXPECT_EQ(Tree(demo / "TuneDeck"), before);
    EXPECT_TRUE(frame->IsModified());
}

TEST_F(FileWindowTest, SwapThatCannotBeUndoneNamesBothFolders)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    const auto before = Tree(demo / "TuneDeck");
    frame->AddEntry(L"Edited");
    FailingIO failing;
    failing.failExchange = true;
    failing.failing = {13, 14};  // the new folder into "TuneDeck", the backup back
    frame->SetSetFolderIO(&failing);
    MessageBoxScript boxes({wxOK});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    // The SET has no "TuneDeck" now: the words say the name, not a path.
    EXPECT_TRUE(boxes.Asked()[0].message.StartsWith(
        wxS("The TuneDeck folder could not be replaced, nor put back: neither folder could take "
            "the name 'TuneDeck' in the SET folder '") +
        Path(demo) + wxS("/'.\r\n")))
        << boxes.Asked()[0].message;
    EXPECT_NE(boxes.Asked()[0].message.Find(Path(demo / "TuneDeck.bak")), wxNOT_FOUND);
    EXPECT_NE(boxes.Asked()[0].message.Find(Path(demo / "TuneDeck.new")), wxNOT_FOUND);
    EXPECT_EQ(Tree(demo / "TuneDeck.bak"), before);
    EXPECT_TRUE(fs::exists(demo / "TuneDeck.new" / "SONGDB.TDD" / "BANK01.TDD"));
    EXPECT_TRUE(frame->IsModified());

    // Saved again from this window, the save says the TuneDeck folder is
    // no longer there (nothing would be replaced); No leaves all as it is.
    frame->SetSetFolderIO(nullptr);
    const auto stuck = Tree(demo);
    boxes.Queue(wxNO);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Declined);
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_TRUE(boxes.Asked()[1].message.StartsWith(wxS("The SET '") + Path(demo) +
                                                    wxS("/' no longer holds its TuneDeck folder")))
        << boxes.Asked()[1].message;
    EXPECT_EQ(Tree(demo), stuck);

    // Opening the SET now offers the newest complete copy back and names
    // the other, which the next save keeps and names (nor can the question
    // say that a save left it).
    frame->SetModified(false);
    boxes.Queue(wxYES);
    frame->OpenSET(Path(demo));
    ASSERT_EQ(boxes.Asked().size(), 3u);
    EXPECT_EQ(boxes.Asked()[2].message,
              wxS("The SET has no TuneDeck folder, but it holds complete copies of a TuneDeck in "
                  "'") +
                  Path(demo / "TuneDeck.new") + wxS("' (the newest) and '") +
                  Path(demo / "TuneDeck.bak") +
                  wxS("'.\r\nDo you want to restore the newest one? The other copies stay where "
                      "they are."));
    EXPECT_EQ(boxes.Asked()[2].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(Tree(demo / "TuneDeck.bak"), before);
    EXPECT_EQ(Sorted(frame->BookNames()), SortedDemoNamesWith(L"Edited"));
    frame->SetModified(true);
    boxes.Queue(wxOK);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    ASSERT_EQ(boxes.Asked().size(), 4u);
    EXPECT_TRUE(boxes.Asked()[3].message.EndsWith(wxS(", but:\r\n") +
                                                  WithoutMarksLine(Path(demo / "TuneDeck.bak"))))
        << boxes.Asked()[3].message;
    EXPECT_FALSE(fs::exists(demo / "TuneDeck.new"));
    EXPECT_EQ(Tree(demo / "TuneDeck.bak"), before);
}

// A SET moved away while its save runs, another put under its name: the
// save goes on in the SET it holds, and its words name that SET where it is
// now, and its folders there; nothing of the other SET.
TEST_F(FileWindowTest, SetMovedWhileSavedIsNamedWhereItIs)
{
    const fs::path demo = Demo();
    const fs::path moved = root / "MOVED.SET";
    fs::create_directories(demo / "TuneDeck.bak" / "old");
    frame->SetModified(false);
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Edited");
    FailingIO moving;
    bool ran = false;
    moving.before = [&](const std::string& step) {
        if (ran || step.rfind("exchange", 0) != 0) return;
        ran = true;
        fs::rename(demo, moved);
        fs::create_directories(demo / "TuneDeck.bak" / "theirs");
    };
    frame->SetSetFolderIO(&moving);
    MessageBoxScript boxes({wxOK});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    frame->SetSetFolderIO(nullptr);
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, wxS("The TuneDeck was saved in the SET '") + Path(moved) +
                                            wxS("/', but:\r\n") +
                                            WithoutMarksLine(Path(moved / "TuneDeck.bak")));
    EXPECT_TRUE(fs::is_directory(moved / "TuneDeck.bak" / "old"));
    EXPECT_FALSE(fs::exists(demo / "TuneDeck"));
}

// A SET renamed by another program while the save writes its build (as
// the bank file or the lists file is created, as the build's folder is
// made), or right after the save took its lock (at its first look at the
// SET's path since), is saved all the same where it went: every step after
// goes through the folders the save holds, no folder is made under the old
// name, and the words name the SET where it is now.
TEST_F(FileWindowTest, SetRenamedWhileItsFilesAreWrittenIsSavedWhereItWent)
{
    const fs::path demo = root / "DEMO.SET";
    const fs::path moved = root / "MOVED.SET";
    const char* const kLocked = "locked";
    const char* const moments[] = {"BANK01.TDD", "LISTDB.TDL", "make TuneDeck.tmp", kLocked};
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        fs::remove_all(demo);
        fs::remove_all(moved);
        Demo();
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        frame->AddEntry(L"Edited");
        FailingIO moving;
        bool ran = false;
        const auto move = [&] {
            if (ran) return;
            ran = true;
            fs::rename(demo, moved);
        };
        moving.atWrite = [&](ESafeSaveStep step, int, const std::string& name) {
            if (step == ESafeSaveStep::Created && name == moment) move();
        };
        moving.before = [&](const std::string& step) {
            if (step == moment) move();
        };
        bool locked = false;
        moving.lockFault = [&](const wxString&) {
            locked = moment == kLocked;
            return 0;
        };
        moving.examinationFault = [&](const wxString& path) {
            if (locked && path.StartsWith(Path(demo))) move();
            return 0;
        };
        frame->SetSetFolderIO(&moving);
        MessageBoxScript boxes({wxOK});
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        frame->SetSetFolderIO(nullptr);
        EXPECT_TRUE(ran);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message,
                  wxS("The TuneDeck was saved in the SET '") + Path(moved) + wxS("/'."));
        EXPECT_FALSE(fs::exists(demo));
        EXPECT_EQ(setfoldertest::Names(moved), std::set<std::string>{"TuneDeck"});
        EXPECT_TRUE(fs::is_regular_file(moved / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"));
        EXPECT_TRUE(fs::is_regular_file(moved / "TuneDeck" / "LISTDB.TDL"));
        EXPECT_FALSE(frame->IsModified());
    }
}

// An opening, a Save, Save As into a new SET and into one holding a
// TuneDeck, and a first save, each of them through the window. Run under
// strace (scripts/set_path_trace_test.sh), no system call between the two
// marks names a path below a SET: every step there takes a folder held
// open and one name. Each opening and save (from a mark "next-N" to the
// next mark; Save As from the folder chosen) names SET folders by a path
// at most N times, and a folder holding one at most once: the SET's path
// is looked up once and the folder held from there (a new SET made in its
// parent, held from that look), once more after a question (nothing is
// held while one shows).
TEST_F(FileWindowTest, StepsBelowTheSetTakeAFolderHeldAndAName)
{
    const fs::path demo = Demo();
    const fs::path other = Demo("OTHER.SET");
    const fs::path fresh = root / "NEW.SET";
    const fs::path first = root / "FIRST.SET";
    fs::create_directories(first / "STYLE");
    // Members the book does not write, kept by the Save (copied into its
    // build) and replaced by Save As over another SET.
    setfoldertest::WriteFile(demo / "TuneDeck" / "NOTES.TXT", "mine");
    setfoldertest::WriteFile(demo / "TuneDeck" / "MYDIR" / "deep" / "x.bin", "deep");
    setfoldertest::WriteFile(other / "TuneDeck" / "NOTES.TXT", "theirs");
    // Marks the strace script looks for: only what lies between them counts.
    const auto mark = [&](const char* name) { (void)::access((root / name).c_str(), F_OK); };
    mark("set-path-trace-begin-1");
    frame->SetModified(false);
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Edited");
    MessageBoxScript boxes({wxYES});  // Save As's overwrite question
    mark("set-path-trace-next-1");
    const frmTDEdit::ESaveResult saved = frame->Save();
    mark("set-path-trace-next");  // the chooser looks around
    frmTDEdit::ESaveResult savedAsNew = frmTDEdit::ESaveResult::Failed;
    {
        // A SET not there yet: its parent is held from the one look, the
        // SET made there and held.
        FolderScript chooser({Path(fresh)}, [&] { mark("set-path-trace-next-1"); });
        savedAsNew = frame->SaveAs();
    }
    mark("set-path-trace-next");
    frmTDEdit::ESaveResult savedOver = frmTDEdit::ESaveResult::Failed;
    {
        FolderScript chooser({Path(other)}, [&] { mark("set-path-trace-next-2"); });
        savedOver = frame->SaveAs();
    }
    frame->SetSetPath(Path(first) + wxS("/"));
    frame->SetModified(true);
    mark("set-path-trace-next-1");
    const frmTDEdit::ESaveResult savedFirst = frame->Save();
    mark("set-path-trace-end");
    EXPECT_EQ(saved, frmTDEdit::ESaveResult::Saved);
    EXPECT_EQ(savedAsNew, frmTDEdit::ESaveResult::Saved);
    EXPECT_EQ(savedOver, frmTDEdit::ESaveResult::Saved);
    EXPECT_EQ(savedFirst, frmTDEdit::ESaveResult::Saved);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    for (const fs::path& set : {demo, fresh, other, first})
        EXPECT_TRUE(fs::is_regular_file(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD")) << set;
    EXPECT_EQ(Bytes(demo / "TuneDeck" / "NOTES.TXT"), "mine");
    EXPECT_EQ(Bytes(demo / "TuneDeck" / "MYDIR" / "deep" / "x.bin"), "deep");
}

// A SET left without "TuneDeck" by a save killed between its two renames:
// the complete copy is offered (No leaves the SET as it is and opens
// nothing), "TuneDeck.bak" before "TuneDeck.new", an incomplete copy never.
// So is one whose "TuneDeck" is the empty folder a save on a stick made to
// rename its build onto (Yes removes it); an empty "TuneDeck" beside no
// copy is no TuneDeck data.
TEST_F(FileWindowTest, InterruptedSwapIsOfferedBackWhenOpening)
{
    struct SCase {
        const char* name;
        std::vector<std::string> copies;  // renamed from the demo's TuneDeck, in order
        bool incompleteNew;               // a "TuneDeck.new" without bank files besides
        bool emptyTuneDeck;               // an empty folder "TuneDeck" besides
        int answer;
        const char* restored;  // "" when nothing is offered
    };
    const std::vector<SCase> cases = {
        {"backup", {"TuneDeck.bak"}, true, false, wxYES, "TuneDeck.bak"},
        {"new only", {"TuneDeck.new"}, false, false, wxYES, "TuneDeck.new"},
        {"new numbered", {"TuneDeck.new3"}, true, false, wxYES, "TuneDeck.new3"},
        {"declined", {"TuneDeck.bak"}, false, false, wxNO, "TuneDeck.bak"},
        {"incomplete only", {}, true, false, wxYES, ""},
        {"empty TuneDeck beside the backup", {"TuneDeck.bak"}, false, true, wxYES, "TuneDeck.bak"},
        {"empty TuneDeck declined", {"TuneDeck.bak"}, false, true, wxNO, "TuneDeck.bak"},
        {"empty TuneDeck alone", {}, false, true, wxYES, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        const auto before = Tree(demo / "TuneDeck");
        for (const std::string& copy : c.copies) fs::rename(demo / "TuneDeck", demo / copy);
        if (c.incompleteNew)
            // clang-format off
            fs::create_directories(demo / "TuneDeck.new" / "SONGDB.TDD");
        fs::remove_all(demo / "TuneDeck");
        // clang-format on
        if (c.emptyTuneDeck) fs::create_directories(demo / "TuneDeck");
        MessageBoxScript boxes({c.answer, wxOK});
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        if (*c.restored == '\0') {
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].message,
                      "The specified SET does not contain any TuneDeck data");
            continue;
        }
        ASSERT_GE(boxes.Asked().size(), 1u);
        // A folder without the editor's marks: what is known is that the
        // SET holds it, not who left it.
        EXPECT_EQ(
            boxes.Asked()[0].message,
            c.emptyTuneDeck
                ? wxS("The TuneDeck folder '") + Path(demo / "TuneDeck") +
                      wxS("' is empty, but the SET holds a complete copy of a TuneDeck in '") +
                      Path(demo / c.restored) +
                      wxS("'.\r\nDo you want to restore it?\r\nThe empty TuneDeck folder "
                          "is then removed.")
                : wxS("The SET has no TuneDeck folder, but it holds a complete copy of a "
                      "TuneDeck in '") +
                      Path(demo / c.restored) + wxS("'.\r\nDo you want to restore it?"));
        if (c.answer == wxNO) {
            // Nothing moves; the empty folder is no TuneDeck data.
            EXPECT_EQ(fs::exists(demo / "TuneDeck"), c.emptyTuneDeck);
            EXPECT_EQ(Tree(demo / c.restored), before);
            if (c.emptyTuneDeck) {
                ASSERT_EQ(boxes.Asked().size(), 2u);
                EXPECT_TRUE(fs::is_empty(demo / "TuneDeck"));
                EXPECT_EQ(boxes.Asked()[1].message,
                          "The specified SET does not contain any TuneDeck data");
            }
            continue;
        }
        EXPECT_EQ(Tree(demo / "TuneDeck"), before);
        EXPECT_EQ(frame->BookNames(), DemoNames());
    }
}

// What the editor's own saves left goes with the next save, as their marks
// tell, without a word and by either way of swapping: a build that was not
// finished (hidden members and all), its mark written into that very
// folder, unless a running save holds its lock; a removal that was begun;
// a folder made for a build that holds nothing but its mark, perhaps cut
// short. A copy of a marked folder (the user's, with notes added), a
// whole copy whose last mark was cut short, a folder made for a build that
// holds more, one whose copy of a member of the TuneDeck was changed, are
// kept; a build mark of an earlier version goes where nothing else is lost
// with it.
// A whole build stays: one that may be newer for opening to offer, an older
// one since a copy the user made of the TuneDeck (as a backup, with notes
// added) carries the same marks. Folders without the marks (a
// user's "TuneDeck.bak" with notes or a lists file, a version's that did
// not mark its saves) or with marks that are no marks are never removed.
TEST_F(FileWindowTest, OnlyWhatTheEditorsOwnSavesLeftGoesWithTheNextSave)
{
    struct SFolder {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        bool kept;  // and named in the save's notice where its name is one a save leaves
    };
    // A build of save 5 whose mark says it was written into the folder of
    // that identity.
    const auto unfinishedAs = [&](const fs::path& folder, const SFolderIdentity& identity) {
        fs::create_directories(folder / "SONGDB.TDD");
        std::ofstream(folder / kBuildMarkName) << SaveMarkText(SSaveMark{5, identity, "none"});
        std::ofstream(folder / "SONGDB.TDD" / "BANK01.TDD") << "part of a bank";
        fs::create_directories(folder / ".hidden" / ".deeper");
        std::ofstream(folder / ".hidden" / ".file") << "x";
        // What its save made there, as the save records it.
        STuneDeckSnapshot made;
        ASSERT_EQ(RecordTuneDeckFolder(io, setfoldertest::HeldParent(io, Path(folder)),
                                       setfoldertest::NameOf(Path(folder)), made,
                                       EContentDigests::Never)
                      .value,
                  ETuneDeckState::Recorded);
        SWrittenRecord record{identity, {}};
        for (const STuneDeckEntry& entry : made.entries)
            if (!IsMarkName(FromNativeName(entry.name))) record.entries.push_back(entry);
        std::ofstream(folder / kWrittenMarkName) << WrittenRecordText(record);
    };
    const auto unfinished = [&](const fs::path& folder) {
        fs::create_directories(folder);
        unfinishedAs(folder, IdentityOf(folder));
    };
    // A removal begun of a folder that held a bank file, some of it gone
    // already; of an earlier version, which recorded nothing and moved
    // members aside.
    const auto removalBegun = [&](const fs::path& folder, bool earlierForm) {
        fs::create_directories(folder / "SONGDB.TDD");
        std::ofstream(folder / "SONGDB.TDD" / "BANK01.TDD") << "bank";
        std::ofstream(folder / "LISTDB.TDL") << "lists";
        std::ofstream(folder / kBuildMarkName) << SaveMarkText(3);
        std::ofstream(folder / kDoneMarkName) << SaveMarkText(3);
        STuneDeckSnapshot held;
        ASSERT_EQ(RecordTuneDeckFolder(io, setfoldertest::HeldParent(io, Path(folder)),
                                       setfoldertest::NameOf(Path(folder)), held,
                                       EContentDigests::ByMedium)
                      .value,
                  ETuneDeckState::Recorded);
        std::ofstream(folder / kRemovalMarkName)
            << (earlierForm ? RemovalMarkText({IdentityOf(folder), "", "", false, {}})
                            : RemovalMarkText({IdentityOf(folder), SnapshotFingerprint(held), "",
                                               true, held.entries}));
        if (earlierForm) {
            fs::create_directories(folder / kRemovedName);
            fs::rename(folder / "LISTDB.TDL", folder / kRemovedName / "LISTDB.TDL");
        } else {
            fs::remove(folder / "LISTDB.TDL");
        }
    };
    // Marks copied from another folder (of the identity of the SET's parent).
    const auto copied = [&](const fs::path& folder) {
        unfinishedAs(folder, IdentityOf(folder.parent_path().parent_path()));
    };
    const auto whole = [](uint64_t number) {
        return [number](const fs::path& folder) {
            fs::create_directories(folder / "SONGDB.TDD");
            std::ofstream(folder / "SONGDB.TDD" / "BANK01.TDD") << "bank";
            std::ofstream(folder / kBuildMarkName) << SaveMarkText(number);
            std::ofstream(folder / kDoneMarkName) << SaveMarkText(number);
        };
    };
    const std::vector<SFolder> folders = {
        {"TuneDeck.bak",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             std::ofstream(folder / "NOTES.TXT") << "my notes";
             std::ofstream(folder / "LISTDB.TDL") << "my lists";
         },
         true},
        {"tunedeck.BAK7",
         [](const fs::path& folder) {
             fs::create_directories(folder / "SONGDB.TDD");
             std::ofstream(folder / "SONGDB.TDD" / "README") << "mine";
         },
         true},
        {"TuneDeck.new", unfinished, false},
        {"TuneDeck.new2", unfinished, true},  // its save still runs
        {"tunedeck.NEW5", unfinished, false},
        {"TuneDeck.new6",
         [&](const fs::path& folder) {
             copied(folder);
             fs::create_directories(folder / "MyNotes");
             std::ofstream(folder / "MyNotes" / "setlist.txt") << "encore";
         },
         true},
        {"tunedeck.NEW7", copied, true},
        {"TuneDeck.bak8",
         [&](const fs::path& folder) {
             // A whole copy whose last mark was cut short while it was copied.
             copied(folder);
             std::ofstream(folder / kDoneMarkName) << "TDEdit save\n5\nfol";
         },
         true},
        // An earlier version's build that holds nothing but its mark and a
        // folder the TuneDeck holds too: nothing is lost with it.
        {"TuneDeck.new9",
         [](const fs::path& folder) {
             fs::create_directories(folder / "SONGDB.TDD");
             std::ofstream(folder / kBuildMarkName) << SaveMarkText(5);  // an earlier version's
         },
         false},
        {"TuneDeck.bak10", [&](const fs::path& folder) { removalBegun(folder, false); }, false},
        // A user renamed a leftover of the editor's and put notes in: an
        // unfinished build, a removal begun, and a removal of an earlier
        // version (which did not note what it held).
        {"TuneDeck.bak11",
         [&](const fs::path& folder) {
             unfinished(folder);
             fs::create_directories(folder / "MyNotes");
             std::ofstream(folder / "MyNotes" / "setlist.txt") << "encore";
         },
         true},
        {"TuneDeck.new12",
         [&](const fs::path& folder) {
             removalBegun(folder, false);
             fs::create_directories(folder / "MyNotes");
             std::ofstream(folder / "MyNotes" / "setlist.txt") << "encore";
         },
         true},
        {"TuneDeck.bak12", [&](const fs::path& folder) { removalBegun(folder, true); }, true},
        // An unfinished build whose copy of a member of the TuneDeck a user
        // changed since: that file is the user's now.
        {"TuneDeck.bak13",
         [&](const fs::path& folder) {
             unfinished(folder);
             std::ofstream(folder / ".hidden" / ".file") << "my edit";
         },
         true},
        {"TuneDeck.tmp",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             std::ofstream(folder / kBuildMarkName) << "TDEdit sa";
         },
         false},
        {"TuneDeck.tmp2", [](const fs::path& folder) { fs::create_directories(folder); }, false},
        {"TuneDeck.tmp3",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             std::ofstream(folder / "NOTES.TXT") << "mine";
         },
         true},
        // Whole copies of older saves: named, never offered over the TuneDeck.
        {"TuneDeck.bak2", whole(3), true},
        {"TuneDeck.bak3",
         [&](const fs::path& folder) {
             // The user's copy of the TuneDeck (the fourth save) with notes.
             whole(4)(folder);
             std::ofstream(folder / "NOTES.TXT") << "before the tour";
         },
         true},
        // Offered at opening (No), so named by the save that goes past it.
        {"TuneDeck.new3", whole(6), true},
        {"TuneDeck.new4",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             std::ofstream(folder / kBuildMarkName) << "TDEdit save\n5";
         },
         true},
        {"TuneDeck.newer", [](const fs::path& folder) { fs::create_directories(folder); }, true},
    };
    for (const bool twoRenames : {false, true}) {
        SCOPED_TRACE(twoRenames ? "two renames" : "one-step swap");
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        // The TuneDeck a save of the editor wrote, the fourth, with hidden
        // members that an unfinished build may have kept.
        fs::create_directories(demo / "TuneDeck" / ".hidden" / ".deeper");
        std::ofstream(demo / "TuneDeck" / ".hidden" / ".file") << "x";
        std::ofstream(demo / "TuneDeck" / kBuildMarkName) << SaveMarkText(4);
        std::ofstream(demo / "TuneDeck" / kDoneMarkName) << SaveMarkText(4);
        std::map<std::string, std::map<std::string, std::string>> kept;
        for (const SFolder& folder : folders) {
            folder.make(demo / folder.name);
            if (folder.kept) kept[folder.name] = Tree(demo / folder.name);
        }
        // A removal begun goes on over what it recorded: the notes a user
        // put in since stay, with the folder and its removal mark.
        auto& resumed = kept["TuneDeck.new12"];
        for (auto it = resumed.begin(); it != resumed.end();)
            it = it->first.rfind("MyNotes", 0) == 0 || it->first == Native(kRemovalMarkName)
                     ? std::next(it)
                     : resumed.erase(it);
        const std::string running = (demo / "TuneDeck.new2" / kBuildMarkName).string();
        const int lock = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        // The running save's lock is its program's, not this window's.
        WatchMediumForTest(Path(root), {lock});
        FailingIO io;
        io.failExchange = twoRenames;
        frame->SetSetFolderIO(&io);
        {
            // Opening offers the whole build newer than the TuneDeck; kept.
            MessageBoxScript opening({wxNO});
            frame->SetModified(false);
            frame->OpenSET(Path(demo));
            ASSERT_EQ(opening.Asked().size(), 1u);
            EXPECT_NE(opening.Asked()[0].message.Find(Path(demo / "TuneDeck.new3")), wxNOT_FOUND);
        }
        MessageBoxScript notice({wxOK});
        frame->AddEntry(L"Edited");
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        frame->SetSetFolderIO(nullptr);
        ::close(lock);
        WatchMediumForTest(Path(root));
        // The save names every folder it keeps under a name a save leaves:
        // what it keeps of the editor's own (the copies a user filled, the
        // whole build opening offered, the build a save still runs), and
        // folders without the editor's marks.
        ASSERT_EQ(notice.Asked().size(), 1u);
        const wxString& said = notice.Asked()[0].message;
        EXPECT_TRUE(said.StartsWith(wxS("The TuneDeck was saved in the SET '"))) << said;
        for (const SFolder& folder : folders)
            EXPECT_EQ(said.Find(wxS("'") + Path(demo / folder.name) + wxS("'")) != wxNOT_FOUND,
                      folder.kept && IsLeftoverName(wxString::FromUTF8(folder.name)))
                << folder.name << ": " << said;
        std::map<std::string, std::map<std::string, std::string>> left;
        for (const std::string& name : setfoldertest::Names(demo))
            if (name != "TuneDeck") left[name] = Tree(demo / name);
        EXPECT_EQ(left, kept);
        // The new TuneDeck's marks, after every number in the SET, are in
        // the record beside it; it carries none, nor the old one's as kept
        // members.
        const SFolderMarks saved =
            ReadFolderMarks(io, setfoldertest::HeldParent(io, Path(demo / "TuneDeck")),
                            setfoldertest::HeldAt(io, Path(demo / "TuneDeck")));
        EXPECT_EQ(saved.state, ESaveMarks::Complete);
        EXPECT_EQ(saved.mark.number, 7u);
        std::set<std::string> marks;
        for (const auto& item : fs::directory_iterator(demo / "TuneDeck"))
            if (item.path().filename().string().rfind(".TDEdit", 0) == 0)
                marks.insert(item.path().filename().string());
        EXPECT_EQ(marks, std::set<std::string>{});
    }
}

// The ways a save swaps the TuneDeck, with the TuneDeck's two spellings:
// in one step, or by two renames where the file system refuses that step.
struct SSwapMode {
    const char* name;
    const char* spelling;
    bool twoRenames;
};
const SSwapMode kSwapModes[] = {
    {"one-step swap", "TuneDeck", false},
    {"two renames", "TuneDeck", true},
    {"upper case, one-step swap", "TUNEDECK", false},
    {"upper case, two renames", "TUNEDECK", true},
};

// A save killed just before each of its file system steps, over a TuneDeck
// with an unread member and an old backup, by either way of swapping and
// with the instrument's spelling "TUNEDECK": every SET so left opens with
// the old book or the new one, the unread member byte for byte. A build
// that was whole before the kill is offered (the TuneDeck it was made to
// replace carries no marks of the editor: its first save), as is the
// complete copy of an interrupted swap. The next save leaves nothing of the
// killed one behind: no unfinished build, no folder made for one, no
// removal begun.
TEST_F(FileWindowTest, KillAtEveryStepLeavesTheOldOrTheNewBook)
{
    auto oldBook = DemoNames();
    auto newBook = oldBook;
    newBook.push_back(L"Edited");
    std::sort(oldBook.begin(), oldBook.end());
    std::sort(newBook.begin(), newBook.end());
    const fs::path demo = root / "DEMO.SET";
    const auto tuneDeckOf = [&] {
        for (const auto& item : fs::directory_iterator(demo)) {
            const std::string name = item.path().filename().string();
            if (item.is_directory() && (name == "TuneDeck" || name == "TUNEDECK"))
                return item.path();
        }
        return fs::path();
    };
    for (const bool ownTuneDeck : {false, true})
        for (const SSwapMode& mode : kSwapModes) {
            SCOPED_TRACE(mode.name);
            SCOPED_TRACE(ownTuneDeck ? "over a TuneDeck the editor saved"
                                     : "over the instrument's");
            const auto fresh = [&] {
                fs::remove_all(demo);
                Demo();
                if (std::string(mode.spelling) != "TuneDeck")
                    fs::rename(demo / "TuneDeck", demo / mode.spelling);
                std::ofstream(demo / mode.spelling / "NOTES.TXT") << "mine";
                fs::create_directories(demo / "TuneDeck.bak" / "old");
                frame->SetModified(false);
                frame->OpenSET(Path(demo));
                if (ownTuneDeck) {
                    // (The user's folder is named.)
                    MessageBoxScript named({wxOK});
                    frame->SetModified(true);
                    ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
                }
                frame->AddEntry(L"Edited");
            };
            std::vector<std::string> steps;
            {
                fresh();
                FailingIO recording;
                recording.failExchange = mode.twoRenames;
                frame->SetSetFolderIO(&recording);
                MessageBoxScript named({wxOK});
                ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
                frame->SetSetFolderIO(nullptr);
                steps = recording.steps;
            }
            const auto at = [&](const std::string& step) {
                return static_cast<size_t>(std::find(steps.begin(), steps.end(), step) -
                                           steps.begin());
            };
            // Whole from the step after its last mark; the old TuneDeck moves
            // at the swap.
            const size_t whole = at("mark " + Native(kDoneMarkName)) + 1;
            const size_t swap = mode.twoRenames ? at(std::string("rename ") + mode.spelling)
                                                : at("exchange TuneDeck.new");
            ASSERT_LT(whole, swap);
            ASSERT_LT(swap + 1, steps.size());
            // The SET keeps its own spelling, swapped in one step where the
            // file system can.
            EXPECT_TRUE(fs::is_directory(demo / mode.spelling));
            EXPECT_EQ(steps[swap + 1],
                      mode.twoRenames ? "rename TuneDeck.new" : "sync entries of DEMO.SET");
            // Between the swap and its removal mark the old TuneDeck is a whole
            // copy of the old book, exactly what the new one was made to
            // replace: the next save removes it when its marks prove it the
            // editor's own (one without marks may be a copy the user made; it
            // stays). So it does where the removal mark was being written when
            // the save was killed (empty, or cut short).
            const size_t marked = at("mark " + Native(kRemovalMarkName));
            struct SKill {
                size_t step;
                const char* cutMark;  // the removal mark a kill inside its writing leaves
            };
            std::vector<SKill> kills;
            for (size_t k = 0; k <= steps.size(); ++k) kills.push_back({k, nullptr});
            kills.push_back({marked, ""});
            kills.push_back({marked, "TDEdit removal\nfol"});
            for (const SKill& kill : kills) {
                const size_t k = kill.step;
                SCOPED_TRACE((k < steps.size() ? "killed before " + steps[k] : "not killed") +
                             (kill.cutMark ? " writing " + std::string(kill.cutMark) : ""));
                fresh();
                FailingIO killing;
                killing.failExchange = mode.twoRenames;
                killing.killAt = static_cast<int>(k);
                if (kill.cutMark)
                    killing.before = [&](const std::string& step) {
                        if (step != steps[marked]) return;
                        // The old TuneDeck, moved aside by the swap.
                        for (const auto& item : fs::directory_iterator(demo)) {
                            const std::string name = item.path().filename().string();
                            if (item.is_directory() && item.path() != tuneDeckOf() &&
                                name != "TuneDeck.bak")
                                std::ofstream(item.path() / kRemovalMarkName) << kill.cutMark;
                        }
                    };
                frame->SetSetFolderIO(&killing);
                {
                    // Unkilled, it names the user's folder.
                    MessageBoxScript named({wxOK});
                    try {
                        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
                        EXPECT_EQ(k, steps.size());
                    } catch (const FailingIO::SKilled&) {
                        EXPECT_LT(k, steps.size());
                    }
                }
                frame->SetSetFolderIO(nullptr);
                const bool missing = tuneDeckOf().empty();
                const bool offered = missing || (k >= whole && k <= swap);
                // Restored beside a TuneDeck, the TuneDeck in use takes the
                // build's place, as the question and the notice after the
                // restore say.
                const bool besideTuneDeck = offered && !missing;
                const wxString keptAside = Path(demo / "TuneDeck.old");
                MessageBoxScript boxes;
                if (offered) boxes.Queue(wxYES);
                if (besideTuneDeck) boxes.Queue(wxOK);
                frame->SetModified(false);
                frame->OpenSET(Path(demo));
                EXPECT_EQ(boxes.Asked().size(), offered ? (besideTuneDeck ? 2u : 1u) : 0u);
                if (besideTuneDeck && boxes.Asked().size() == 2) {
                    EXPECT_TRUE(
                        boxes.Asked()[0].message.EndsWith(wxS("in '") + keptAside + wxS("'.")))
                        << boxes.Asked()[0].message;
                    EXPECT_TRUE(boxes.Asked()[1].message.EndsWith(wxS("is kept in '") + keptAside +
                                                                  wxS("'.")))
                        << boxes.Asked()[1].message;
                    EXPECT_EQ(boxes.Asked()[1].style, wxOK | wxICON_INFORMATION);
                }
                auto book = frame->BookNames();
                std::sort(book.begin(), book.end());
                EXPECT_EQ(book, offered || k > swap ? newBook : oldBook);
                const fs::path tuneDeck = tuneDeckOf();
                ASSERT_FALSE(tuneDeck.empty());
                EXPECT_EQ(Bytes(tuneDeck / "NOTES.TXT"), "mine");
                {
                    // The TuneDeck a restore put aside is named, and so is
                    // the user's folder under a name a save leaves.
                    MessageBoxScript notice({wxOK});
                    frame->SetModified(true);
                    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
                    ASSERT_EQ(notice.Asked().size(), 1u);
                    EXPECT_TRUE(notice.Asked()[0].message.Contains(
                        WithoutMarksLine(Path(demo / "TuneDeck.bak"))))
                        << notice.Asked()[0].message;
                    if (besideTuneDeck) {
                        EXPECT_NE(
                            notice.Asked()[0].message.Find(wxS("'") + keptAside +
                                                           wxS("' holds the TuneDeck that was "
                                                               "in use")),
                            wxNOT_FOUND)
                            << notice.Asked()[0].message;
                    }
                }
                // Besides the TuneDeck and the user's folder, at most the
                // TuneDeck a restore put aside, whole.
                std::set<std::string> others;
                for (const auto& item : fs::directory_iterator(demo)) {
                    const std::string name = item.path().filename().string();
                    if (item.path() == tuneDeckOf() || name == "TuneDeck.bak" ||
                        name == setfoldertest::kRecordFile ||
                        name == setfoldertest::kAsideRecordFile)
                        continue;
                    others.insert(name);
                    EXPECT_NE(ReadFolderMarks(io, setfoldertest::HeldParent(io, Path(item.path())),
                                              setfoldertest::HeldAt(io, Path(item.path())))
                                  .state,
                              ESaveMarks::Unfinished)
                        << name;
                    if (ownTuneDeck) {
                        EXPECT_FALSE(fs::exists(item.path() / kRemovalMarkName)) << name;
                    }
                    EXPECT_EQ(name.rfind("TuneDeck.tmp", 0), std::string::npos) << name;
                    EXPECT_EQ(ExamineTuneDeck(io, setfoldertest::Held(io, Path(item.path()))),
                              ETuneDeckContent::Complete)
                        << name;
                }
                EXPECT_LE(others.size(),
                          offered || (!ownTuneDeck && k > swap && k <= marked) ? 1u : 0u);
                EXPECT_TRUE(fs::is_directory(demo / "TuneDeck.bak" / "old"));
            }
        }
}

// A save killed once its build was whole and before the swap leaves the
// TuneDeck of the save before it and a newer whole build beside it: opening
// offers the build (Yes puts it in the TuneDeck's place, by either way of
// swapping, and the TuneDeck it replaced stays in the SET, also after the
// next save; No, the default, opens the TuneDeck and the build stays,
// offered again). A
// kill before the build is whole, or after the swap, asks nothing; without
// a TuneDeck the build is offered as any copy.
TEST_F(FileWindowTest, WholeBuildNewerThanTheTuneDeckIsOfferedAtOpening)
{
    auto oldBook = DemoNames();
    auto newBook = oldBook;
    newBook.push_back(L"Edited");
    std::sort(oldBook.begin(), oldBook.end());
    std::sort(newBook.begin(), newBook.end());
    for (const bool twoRenames : {false, true}) {
        SCOPED_TRACE(twoRenames ? "two renames" : "one-step swap");
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        frame->OpenSET(Path(demo));
        {
            // The TuneDeck of a save of the editor, the first.
            MessageBoxScript none;
            frame->SetModified(true);
            ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        }
        frame->AddEntry(L"Edited");
        std::vector<std::pair<std::string, fs::path>> snapshots;
        FailingIO killing;
        killing.failExchange = twoRenames;
        killing.before = [&](const std::string& step) {
            const fs::path copy = root / ("kill" + std::to_string(snapshots.size())) / "DEMO.SET";
            fs::create_directories(copy.parent_path());
            fs::copy(demo, copy, fs::copy_options::recursive);
            snapshots.emplace_back(step, copy);
        };
        frame->SetSetFolderIO(&killing);
        {
            MessageBoxScript none;
            ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        }
        frame->SetSetFolderIO(nullptr);
        const auto stepAt = [&](const std::string& step) {
            return static_cast<size_t>(std::find(killing.steps.begin(), killing.steps.end(), step) -
                                       killing.steps.begin());
        };
        const size_t whole = stepAt("mark " + Native(kDoneMarkName)) + 1;
        const size_t swap = stepAt(twoRenames ? "rename TuneDeck" : "exchange TuneDeck.new");
        ASSERT_LT(whole, swap);
        ASSERT_LT(swap, killing.steps.size());
        for (size_t k = 0; k < snapshots.size(); ++k) {
            const fs::path set = snapshots[k].second;
            const bool missing = !fs::exists(set / "TuneDeck");
            const bool offered = k >= whole && k <= swap;
            for (const int answer : {wxYES, wxNO}) {
                SCOPED_TRACE("killed before " + snapshots[k].first +
                             (answer == wxYES ? ", Yes" : ", No"));
                if (missing && answer == wxNO) continue;
                const fs::path run = root / "run" / "DEMO.SET";
                fs::remove_all(run.parent_path());
                fs::create_directories(run.parent_path());
                fs::copy(set, run, fs::copy_options::recursive);
                const auto copy = Tree(run / "TuneDeck.new");
                const auto tuneDeck = Tree(run / "TuneDeck");
                FailingIO io;
                io.failExchange = twoRenames;
                frame->SetSetFolderIO(&io);
                MessageBoxScript boxes({answer, wxOK});
                frame->SetModified(false);
                frame->OpenSET(Path(run));
                frame->SetSetFolderIO(nullptr);
                auto book = frame->BookNames();
                std::sort(book.begin(), book.end());
                if (missing) {
                    ASSERT_EQ(boxes.Asked().size(), 1u);
                    EXPECT_EQ(book, newBook);
                    continue;
                }
                if (!offered) {
                    EXPECT_EQ(boxes.Asked().size(), 0u);
                    EXPECT_EQ(book, k > swap ? newBook : oldBook);
                    continue;
                }
                // The question, and after Yes the notice of where the
                // TuneDeck in use went.
                ASSERT_EQ(boxes.Asked().size(), answer == wxYES ? 2u : 1u);
                const SAskedBox& asked = boxes.Asked()[0];
                EXPECT_NE(asked.message.Find(wxS("'") + Path(run / "TuneDeck.new") + wxS("'")),
                          wxNOT_FOUND)
                    << asked.message;
                EXPECT_EQ(asked.style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
                if (answer == wxNO) {
                    EXPECT_EQ(book, oldBook);
                    EXPECT_EQ(Tree(run / "TuneDeck.new"), copy);
                    EXPECT_EQ(Tree(run / "TuneDeck"), tuneDeck);
                    MessageBoxScript again({wxNO});
                    frame->OpenSET(Path(run));
                    EXPECT_EQ(again.Asked().size(), 1u);
                    continue;
                }
                EXPECT_EQ(book, newBook);
                EXPECT_EQ(Tree(run / "TuneDeck"), copy);
                // The replaced TuneDeck stays where the question and the
                // notice said, in the copy's place, by either way of
                // swapping; the next save keeps it whole and names it, not
                // asking about it.
                const std::string asideName = "TuneDeck.old";
                const wxString aside = Path(run / asideName);
                EXPECT_TRUE(asked.message.EndsWith(wxS("in '") + aside + wxS("'.")))
                    << asked.message;
                EXPECT_EQ(boxes.Asked()[1].message,
                          wxS("The copy in '") + Path(run / "TuneDeck.new") +
                              wxS("' is now the TuneDeck folder '") + Path(run / "TuneDeck") +
                              wxS("'.\r\nThe TuneDeck folder that was in use is kept in '") +
                              aside + wxS("'."));
                // Put aside as it was: the restore writes nothing into it
                // (it may be the user's, which carries no mark); the SET's
                // record names it.
                EXPECT_EQ(Tree(run / asideName), tuneDeck);
                MessageBoxScript notice({wxOK});
                frame->SetModified(true);
                EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
                ASSERT_EQ(notice.Asked().size(), 1u);
                EXPECT_NE(notice.Asked()[0].message.Find(
                              wxS("The folder '") + aside +
                              wxS("' holds the TuneDeck that was in use when a copy was "
                                  "restored in its place, so it was kept.")),
                          wxNOT_FOUND)
                    << notice.Asked()[0].message;
                EXPECT_EQ(setfoldertest::Names(run),
                          (std::set<std::string>{"TuneDeck", asideName}));
                EXPECT_EQ(Tree(run / asideName), tuneDeck);
            }
        }
        for (size_t k = 0; k < snapshots.size(); ++k)
            fs::remove_all(snapshots[k].second.parent_path());
    }
}

// A save killed right after its swap leaves the TuneDeck it replaced whole
// beside the new one; the next save is killed at each step after its own
// swap, while it removes the TuneDeck it replaced and the one before. The
// save after that leaves nothing of either behind, without a word, and
// neither of them is ever offered: the chain of what each TuneDeck
// replaced is followed through every removal begun.
TEST_F(FileWindowTest, KilledRemovalsOfReplacedTuneDecksLeaveTheChainWhole)
{
    const fs::path demo = root / "DEMO.SET";
    const auto save = [&](const wchar_t* added, FailingIO& io) {
        frame->AddEntry(added);
        frame->SetSetFolderIO(&io);
        MessageBoxScript none;
        try {
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        } catch (const FailingIO::SKilled&) {}
        frame->SetSetFolderIO(nullptr);
        EXPECT_EQ(none.Asked().size(), 0u);
    };
    const auto open = [&] {
        MessageBoxScript none;
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        EXPECT_EQ(none.Asked().size(), 0u);
    };
    // The editor's TuneDeck, then a save killed right after its swap.
    const auto fresh = [&] {
        fs::remove_all(demo);
        Demo();
        open();
        FailingIO first;
        save(L"First", first);
        FailingIO killed;
        bool swapped = false;
        killed.before = [&](const std::string& step) {
            if (swapped) throw FailingIO::SKilled{};
            swapped = step == "exchange TuneDeck.new";
        };
        save(L"Second", killed);
        ASSERT_TRUE(swapped);
        open();
    };
    fresh();
    // The steps of the next save, unkilled.
    FailingIO recording;
    save(L"Third", recording);
    const std::vector<std::string> steps = recording.steps;
    // (Its build takes the next free name.)
    const size_t swap = static_cast<size_t>(
        std::find_if(steps.begin(), steps.end(),
                     [](const std::string& step) { return step.rfind("exchange ", 0) == 0; }) -
        steps.begin());
    ASSERT_LT(swap, steps.size());
    for (size_t k = swap + 1; k < steps.size(); ++k) {
        SCOPED_TRACE("killed before " + steps[k]);
        fresh();
        FailingIO killing;
        killing.killAt = static_cast<int>(k);
        save(L"Third", killing);
        open();
        FailingIO last;
        save(L"Fourth", last);
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(demo))
            if (item.path().filename().string().rfind("TuneDeck", 0) == 0)
                names.insert(item.path().filename().string());
        EXPECT_EQ(names, std::set<std::string>{"TuneDeck"});
    }
}

// A whole build that a save killed just before its swap left beside the
// TuneDeck is offered at opening. A save that goes past it (of an editor
// that read the SET before, or after the user declined the build at
// opening) is newer: it names the build and says that opening does not
// offer it, and opening offers it no more, so no Yes can put the older
// TuneDeck back; every later save names it, and it stays whole.
TEST_F(FileWindowTest, WholeBuildASaveGoesPastIsNamedAndNoLongerOffered)
{
    for (const bool declined : {false, true}) {
        SCOPED_TRACE(declined ? "declined at opening" : "read before the other save");
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        const fs::path build = demo / "TuneDeck.new";
        // Yes is followed by the notice of where the TuneDeck in use went.
        const auto offersTheBuild = [&](FileFrame* editor, int answer) {
            MessageBoxScript opening({answer, wxOK});
            editor->SetModified(false);
            editor->OpenSET(Path(demo));
            return opening.Asked().size() == (answer == wxYES ? 2u : 1u) &&
                   opening.Asked()[0].message.Find(wxS("'") + Path(build) + wxS("'")) !=
                       wxNOT_FOUND;
        };
        FileFrame* other = CreateMainFrame<FileFrame>();
        ASSERT_NE(other, nullptr);
        if (!declined) other->OpenSET(Path(demo));
        {
            // This editor's save, killed just before its swap.
            frame->SetModified(false);
            frame->OpenSET(Path(demo));
            frame->AddEntry(L"Theirs");
            FailingIO killing;
            killing.before = [](const std::string& step) {
                if (step == "exchange TuneDeck.new") throw FailingIO::SKilled{};
            };
            frame->SetSetFolderIO(&killing);
            MessageBoxScript none;
            EXPECT_THROW(frame->Save(), FailingIO::SKilled);
            frame->SetSetFolderIO(nullptr);
        }
        EXPECT_EQ(ReadFolderMarks(io, setfoldertest::HeldParent(io, Path(build)),
                                  setfoldertest::HeldAt(io, Path(build)))
                      .state,
                  ESaveMarks::Complete);
        if (declined) {
            EXPECT_TRUE(offersTheBuild(other, wxNO));
        }
        other->AddEntry(L"Mine");
        {
            // A build begun since the SET was read is asked about first;
            // one offered as it was read is not.
            MessageBoxScript notice(declined ? std::deque<int>{wxOK}
                                             : std::deque<int>{wxYES, wxOK});
            // (No ASSERT before this editor saves again: the killed save
            // left its state as a process's end would.)
            EXPECT_EQ(other->Save(), frmTDEdit::ESaveResult::Saved);
            const size_t asked = declined ? 0 : 1;
            EXPECT_EQ(notice.Asked().size(), asked + 1);
            if (!declined && !notice.Asked().empty())
                EXPECT_EQ(notice.Asked()[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
            const wxString said =
                notice.Asked().size() <= asked ? wxString() : notice.Asked()[asked].message;
            EXPECT_NE(said.Find(wxS("'") + Path(build) + wxS("'")), wxNOT_FOUND) << said;
            EXPECT_NE(said.Find(wxS("so opening does not offer it: it is kept.")), wxNOT_FOUND)
                << said;
        }
        other->SetModified(false);
        DestroyAndWait(other);
        const auto built = Tree(build);
        for (const wchar_t* added : {L"Again", L"More"}) {
            SCOPED_TRACE(wxString(added).utf8_string());
            {
                MessageBoxScript none;
                frame->SetModified(false);
                frame->OpenSET(Path(demo));
                EXPECT_EQ(none.Asked().size(), 0u);
            }
            MessageBoxScript notice({wxOK});
            frame->AddEntry(added);
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
            ASSERT_EQ(notice.Asked().size(), 1u);
            EXPECT_NE(notice.Asked()[0].message.Find(wxS("'") + Path(build) + wxS("'")),
                      wxNOT_FOUND)
                << notice.Asked()[0].message;
            EXPECT_EQ(Tree(build), built);
        }
        const auto book = frame->BookNames();
        EXPECT_NE(std::find(book.begin(), book.end(), L"Mine"), book.end());
        EXPECT_NE(std::find(book.begin(), book.end(), L"More"), book.end());
        EXPECT_EQ(std::find(book.begin(), book.end(), L"Theirs"), book.end());
    }
}

// Another editor's save killed at its swap, after this window read the
// SET, left a whole build that opening offers: this window's save asks
// before it puts the build out of reach, as it asks about a TuneDeck
// another program changed, No its default, the question naming the copy
// and its save. No writes nothing, the book stays changed, and the next
// opening offers the build with the other editor's entry; Yes saves, the
// build kept as it was and named, and no opening offers it any more.
TEST_F(FileWindowTest, BuildAnotherSaveLeftSinceTheSetWasReadIsAskedAbout)
{
    for (const int answer : {wxNO, wxYES}) {
        SCOPED_TRACE(answer == wxYES ? "Yes" : "No");
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        const fs::path build = demo / "TuneDeck.new";
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        frame->AddEntry(L"FIRST");
        {
            MessageBoxScript none;
            ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
            EXPECT_EQ(none.Asked().size(), 0u);
        }
        frame->OpenSET(Path(demo));
        FileFrame* other = CreateMainFrame<FileFrame>();
        ASSERT_NE(other, nullptr);
        {
            other->OpenSET(Path(demo));
            other->AddEntry(L"AENTRY");
            FailingIO killing;
            killing.before = [](const std::string& step) {
                if (step == "exchange TuneDeck.new") throw FailingIO::SKilled{};
            };
            other->SetSetFolderIO(&killing);
            MessageBoxScript none;
            EXPECT_THROW(other->Save(), FailingIO::SKilled);
            other->SetSetFolderIO(nullptr);
        }
        other->ForgetKilledSave();
        other->SetModified(false);
        DestroyAndWait(other);
        const auto built = Tree(build);
        ASSERT_FALSE(built.empty());
        frame->AddEntry(L"BENTRY");
        const auto before = Tree(demo);
        const auto hasEntry = [&](const wchar_t* name) {
            const auto book = frame->BookNames();
            return std::find(book.begin(), book.end(), name) != book.end();
        };
        MessageBoxScript boxes({answer, wxOK});
        const frmTDEdit::ESaveResult result = frame->Save();
        ASSERT_FALSE(boxes.Asked().empty());
        EXPECT_EQ(boxes.Asked()[0].message,
                  wxS("Since the SET '") + Path(demo) +
                      wxS("/' was read, a save that was interrupted left a complete copy of the "
                          "TuneDeck in '") +
                      Path(build) +
                      wxS("' (save 2).\r\nSaving replaces the TuneDeck, and opening then no "
                          "longer offers that copy: it is kept.\r\nDo you want to continue?"));
        EXPECT_EQ(boxes.Asked()[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (answer == wxNO) {
            EXPECT_EQ(result, frmTDEdit::ESaveResult::Declined);
            EXPECT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(Tree(demo), before);
            EXPECT_TRUE(frame->IsModified());
            EXPECT_TRUE(hasEntry(L"BENTRY"));
            // The next opening offers the build; restored, it holds the
            // other editor's entry.
            MessageBoxScript opening({wxYES, wxOK});
            frame->SetModified(false);
            frame->OpenSET(Path(demo));
            ASSERT_EQ(opening.Asked().size(), 2u);
            EXPECT_NE(opening.Asked()[0].message.Find(wxS("'") + Path(build) + wxS("'")),
                      wxNOT_FOUND)
                << opening.Asked()[0].message;
            EXPECT_TRUE(hasEntry(L"AENTRY"));
            EXPECT_FALSE(hasEntry(L"BENTRY"));
            continue;
        }
        EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
        ASSERT_EQ(boxes.Asked().size(), 2u);
        EXPECT_EQ(boxes.Asked()[1].message,
                  wxS("The TuneDeck was saved in the SET '") + Path(demo) +
                      wxS("/', but:\r\nA save that was interrupted left a complete copy of the "
                          "TuneDeck in '") +
                      Path(build) +
                      wxS("' (save 2); this save came after it, so opening does not offer it: it "
                          "is kept."));
        EXPECT_FALSE(frame->IsModified());
        EXPECT_EQ(Tree(build), built);
        MessageBoxScript none;
        frame->OpenSET(Path(demo));
        EXPECT_EQ(none.Asked().size(), 0u);
        EXPECT_TRUE(hasEntry(L"BENTRY"));
        EXPECT_FALSE(hasEntry(L"AENTRY"));
    }
}

// The same for a SET chosen for Save As: a build that a save killed at its
// swap left after the user was asked to overwrite the destination's
// TuneDeck data is asked about, since the SET was chosen; No writes
// nothing and the build stays for opening to offer.
TEST_F(FileWindowTest, BuildASaveLeftSinceTheSetWasChosenIsAskedAbout)
{
    const fs::path demo = Demo();
    const fs::path build = demo / "TuneDeck.new";
    frame->AddEntry(L"BENTRY");
    std::vector<wxString> said;
    std::map<std::string, std::string> killed;
    SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
        said.push_back(message);
        if (said.size() > 1) return static_cast<int>(wxNO);
        // Another editor's save, killed at its swap while the user reads
        // the question.
        FailingIO killing;
        killing.before = [](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
        };
        EXPECT_THROW(setfoldertest::SaveBook(killing, demo, "AENTRY"), FailingIO::SKilled);
        killed = Tree(demo);
        return static_cast<int>(wxYES);
    });
    FolderScript chooser({Path(demo)});
    const frmTDEdit::ESaveResult result = frame->SaveAs();
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(result, frmTDEdit::ESaveResult::Declined);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], wxS("Since the SET '") + Path(demo) +
                           wxS("/' was chosen, a save that was interrupted left a complete copy "
                               "of the TuneDeck in '") +
                           Path(build) +
                           wxS("' (save 1).\r\nSaving replaces the TuneDeck, and opening then "
                               "no longer offers that copy: it is kept.\r\nDo you want to "
                               "continue?"));
    EXPECT_EQ(Tree(demo), killed);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, Path(demo)), Path(demo / "TuneDeck")),
              Path(build));
}

// Opening asks about a copy with the SET free for other saves, and
// restores the copy only when the SET is still as the user was asked about
// it: a copy put in its place meanwhile is asked about again.
TEST_F(FileWindowTest, CopyIsOfferedWithTheSetFreeAndRestoredAsAskedAbout)
{
    io.SetLockWaitMs(0);
    frame->SetSetFolderIO(&io);
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "the copy replaced while the user was asked"
                              : "a save may run while the user is asked");
        fs::remove_all(root / "DEMO.SET");
        fs::remove_all(root / "away");
        const fs::path demo = Demo();
        fs::rename(demo / "TuneDeck", demo / "TuneDeck.bak");
        std::vector<wxString> questions;
        std::vector<wxString> others;
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
            if (!message.StartsWith(wxS("The SET has no TuneDeck folder"))) {
                others.push_back(message);
                return static_cast<int>(wxOK);
            }
            questions.push_back(message);
            CSetLock probe;
            EXPECT_EQ(probe.Take(io, Path(demo)).value, CSetLock::ETake::Taken);
            probe.Release();
            if (!replaced) return static_cast<int>(wxYES);
            if (questions.size() > 1) return static_cast<int>(wxNO);
            fs::rename(demo / "TuneDeck.bak", root / "away");
            fs::copy(root / "away", demo / "TuneDeck.bak", fs::copy_options::recursive);
            return static_cast<int>(wxYES);
        });
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        SetMessageBoxHandler(nullptr);
        EXPECT_EQ(questions.size(), replaced ? 2u : 1u);
        EXPECT_EQ(fs::exists(demo / "TuneDeck"), !replaced);
        EXPECT_EQ(fs::exists(demo / "TuneDeck.bak"), replaced);
        EXPECT_EQ(frame->BookNames().size(), replaced ? 0u : DemoNames().size());
        // Declined, the SET holds no TuneDeck to open, which is said.
        EXPECT_EQ(others.size(), replaced ? 1u : 0u);
    }
}

// Restoring a newer whole build at opening whose swap fails says why, with
// the system's reason, and leaves both folders; when neither could take
// the TuneDeck's name, it says where each one is.
TEST_F(FileWindowTest, RestoreOfANewerBuildThatFailsSaysWhy)
{
    auto oldBook = DemoNames();
    std::sort(oldBook.begin(), oldBook.end());
    const fs::path killed = root / "killed" / "DEMO.SET";
    ASSERT_NO_FATAL_FAILURE(CopyOfAKilledSave(killed));
    const wxString reason = wxString::FromUTF8(std::strerror(EIO));
    const wxString set = Path(root / "run" / "DEMO.SET");
    const wxString tuneDeck = set + wxS("/TuneDeck");
    const wxString copy = set + wxS("/TuneDeck.new");
    const wxString backup = set + wxS("/TuneDeck.bak");
    struct SRow {
        const char* name;
        bool twoRenames;
        // The steps of the restore that fail, each at its first time.
        std::vector<std::string> failing;
        wxString message;  // without the reason
        bool opened;       // the TuneDeck as it was opens
    };
    const SRow rows[] = {
        {"the record that keeps the TuneDeck in use",
         false,
         {"record .TDEditTuneDeck"},
         wxS("Cannot record in the SET folder '") + set + wxS("/' that the TuneDeck folder '") +
             tuneDeck + wxS("' is kept"),
         true},
        {"the swap",
         false,
         {"exchange TuneDeck.new"},
         wxS("Cannot replace the TuneDeck folder '") + tuneDeck + wxS("' with the copy in '") +
             copy + wxS("'"),
         true},
        {"the TuneDeck stepping aside",
         true,
         {"rename TuneDeck"},
         wxS("Cannot rename '") + tuneDeck + wxS("' to '") + backup + wxS("'"),
         true},
        {"the copy taking its place",
         true,
         {"rename TuneDeck.new"},
         wxS("Cannot rename '") + copy + wxS("' to '") + tuneDeck + wxS("'"),
         true},
        {"nor put back",
         true,
         {"rename TuneDeck.new", "rename TuneDeck.bak"},
         wxS("The TuneDeck folder could not be replaced, nor put back: neither folder could "
             "take the name 'TuneDeck' in the SET folder '") +
             set + wxS("/'.\r\nThe previous TuneDeck is in '") + backup +
             wxS("',\r\nthe copy in '") + copy + wxS("'"),
         false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path run = root / "run" / "DEMO.SET";
        fs::remove_all(run.parent_path());
        fs::create_directories(run.parent_path());
        fs::copy(killed, run, fs::copy_options::recursive);
        const auto before = Tree(run);
        // An editor that read the SET before (declining the copy).
        FileFrame* other = CreateMainFrame<FileFrame>();
        ASSERT_NE(other, nullptr);
        {
            MessageBoxScript declined({wxNO});
            other->OpenSET(Path(run));
            ASSERT_EQ(declined.Asked().size(), 1u);
        }
        FailingIO io;
        io.failExchange = row.twoRenames;
        std::vector<std::string> toFail = row.failing;
        io.before = [&](const std::string& step) {
            const auto found = std::find(toFail.begin(), toFail.end(), step);
            if (found == toFail.end()) return;
            toFail.erase(found);
            io.failing.insert(static_cast<int>(io.steps.size()) - 1);
        };
        frame->SetSetFolderIO(&io);
        MessageBoxScript boxes({wxYES, wxOK, wxOK});
        frame->SetModified(false);
        frame->OpenSET(Path(run));
        frame->SetSetFolderIO(nullptr);
        if (row.opened) {
            // The TuneDeck left in its place is as that editor read it: its
            // save asks nothing (it names the copy it goes past).
            auto now = Tree(run);
            // The SET's record, as the restore put it back, is as it was
            // (where there was none, it names nothing).
            if (before.count(setfoldertest::kRecordFile) == 0)
                now.erase(setfoldertest::kRecordFile);
            EXPECT_EQ(now, before);
            EXPECT_TRUE(setfoldertest::AsideNames(run).empty());
            other->AddEntry(L"Theirs");
            MessageBoxScript saved({wxOK});
            EXPECT_EQ(other->Save(), frmTDEdit::ESaveResult::Saved);
            ASSERT_EQ(saved.Asked().size(), 1u);
            EXPECT_TRUE(saved.Asked()[0].message.StartsWith(wxS("The TuneDeck was saved")))
                << saved.Asked()[0].message;
            fs::remove_all(run);
            fs::copy(killed, run, fs::copy_options::recursive);
        }
        other->SetModified(false);
        DestroyAndWait(other);
        ASSERT_GE(boxes.Asked().size(), 2u);
        EXPECT_EQ(boxes.Asked()[1].message, row.message + wxS(":\r\n") + reason)
            << boxes.Asked()[1].message;
        EXPECT_EQ(boxes.Asked()[1].style, wxOK | wxICON_EXCLAMATION);
        if (!row.opened) {
            // Nothing was written into the TuneDeck in use; the SET's
            // record names it where it stays.
            EXPECT_EQ(Tree(run / "TuneDeck.bak"), Tree(killed / "TuneDeck"));
            EXPECT_EQ(setfoldertest::AsideNames(run), std::vector<std::string>{"TuneDeck.bak"});
            EXPECT_EQ(Tree(run / "TuneDeck.new"), Tree(killed / "TuneDeck.new"));
            // The next opening offers the newer of the two back.
            MessageBoxScript again({wxYES});
            frame->OpenSET(Path(run));
            ASSERT_EQ(again.Asked().size(), 1u);
            EXPECT_NE(again.Asked()[0].message.Find(copy), wxNOT_FOUND);
            EXPECT_EQ(Tree(run / "TuneDeck"), Tree(killed / "TuneDeck.new"));
            EXPECT_EQ(frame->BookNames().size(), oldBook.size() + 1);
            continue;
        }
        EXPECT_EQ(boxes.Asked().size(), 2u);
        EXPECT_EQ(Tree(run), before);
        auto book = frame->BookNames();
        std::sort(book.begin(), book.end());
        EXPECT_EQ(book, oldBook);
    }
}

// A whole build whose mark's lock cannot be looked at (an I/O error) may
// be one a running save still writes: it is not restored, and opening
// says so with the system's reason, whether the look fails before the
// user is asked or after a Yes; with a TuneDeck in use, that one opens.
// In a SET without a TuneDeck folder nothing is opened and the book stays.
TEST_F(FileWindowTest, BuildThatCannotBeToldFromARunningSaveIsSaid)
{
    auto oldBook = DemoNames();
    std::sort(oldBook.begin(), oldBook.end());
    const fs::path killed = root / "killed" / "DEMO.SET";
    ASSERT_NO_FATAL_FAILURE(CopyOfAKilledSave(killed));
    const fs::path run = root / "run" / "DEMO.SET";
    const wxString copy = Path(run / "TuneDeck.new");
    const wxString mark = Path(run / "TuneDeck.new" / Native(kBuildMarkName));
    const wxString notRestored =
        wxS("The complete copy of the TuneDeck in '") + copy +
        wxS("' could not be examined (whether a save is still writing it cannot be told), so it "
            "is not restored:\r\n") +
        wxString::FromUTF8(std::strerror(EIO));
    struct SRow {
        const char* name;
        bool tuneDeck;  // the SET has its TuneDeck folder
        bool afterYes;  // the look fails only once the user said Yes
        int icon;       // of the message
        bool opened;    // the TuneDeck in use opens
    };
    const SRow rows[] = {
        {"before the question", true, false, wxICON_EXCLAMATION, true},
        {"after Yes", true, true, wxICON_EXCLAMATION, true},
        {"no TuneDeck folder", false, false, wxICON_ERROR, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(run.parent_path());
        fs::create_directories(run.parent_path());
        fs::copy(killed, run, fs::copy_options::recursive);
        if (!row.tuneDeck) fs::remove_all(run / "TuneDeck");
        const auto before = Tree(run);
        bool armed = !row.afterYes;
        io.lockFault = [&](const wxString& path) { return armed && path == mark ? EIO : 0; };
        frame->SetSetFolderIO(&io);
        struct SBox {
            wxString message;
            long style;
        };
        std::vector<SBox> boxes;
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long style, wxWindow*) {
            boxes.push_back({message, style});
            if ((style & wxYES_NO) == 0) return static_cast<int>(wxOK);
            armed = true;
            return static_cast<int>(wxYES);
        });
        frame->SetModified(false);
        frame->AddEntry(L"Mine");
        frame->SetModified(false);
        frame->OpenSET(Path(run));
        SetMessageBoxHandler(nullptr);
        frame->SetSetFolderIO(nullptr);
        ASSERT_EQ(boxes.size(), row.afterYes ? 2u : 1u);
        if (row.afterYes) {
            EXPECT_NE(boxes[0].message.Find(wxS("'") + copy + wxS("'")), wxNOT_FOUND);
        }
        const wxString end = row.tuneDeck
                                 ? wxS("\r\nThe TuneDeck folder '") + Path(run / "TuneDeck") +
                                       wxS("' in use now is opened; the copy stays in "
                                           "the SET.")
                                 : wxString(wxS("\r\nThe SET has no TuneDeck folder; "
                                                "the copy stays in the SET."));
        EXPECT_EQ(boxes.back().message, notRestored + end);
        EXPECT_EQ(boxes.back().style, wxOK | row.icon);
        EXPECT_EQ(Tree(run), before);
        auto book = frame->BookNames();
        std::sort(book.begin(), book.end());
        if (row.opened) {
            EXPECT_EQ(book, oldBook);
        } else {
            EXPECT_NE(std::find(book.begin(), book.end(), L"Mine"), book.end());
        }
    }
}

// A save asks before it replaces a TuneDeck that is not as the user agreed
// to replace, and the question says what is known: the SET folder read is
// gone (moved or deleted; Yes makes it anew with the book), a TuneDeck
// appeared in a SET chosen without one, or what the TuneDeck held could not
// be recorded when it was read. No writes nothing.
TEST_F(FileWindowTest, QuestionAboutAChangedSetSaysWhatIsKnown)
{
    const fs::path demo = root / "DEMO.SET";
    const fs::path fresh = root / "NEW.SET";
    const wxString readSet = Path(demo) + wxS("/");
    const wxString ask = wxS("\r\nDo you want to continue?");
    const wxString gone = wxS("The SET folder '") + readSet +
                          wxS("' is no longer there: it was moved or deleted since it was "
                              "read.\r\nSaving makes a new SET folder there, which holds only "
                              "the TuneDeck.") +
                          ask;
    struct SRow {
        const char* name;
        // Makes the SET as the save then finds it; the save.
        std::function<void()> prepare;
        std::function<frmTDEdit::ESaveResult()> save;
        wxString question;
        int answer;
        fs::path saved;  // where the book is then, empty when nothing was written
    };
    const auto openDemo = [&] {
        Demo();
        MessageBoxScript none;
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        frame->AddEntry(L"Mine");
    };
    const auto save = [&] { return frame->Save(); };
    STuneDeckSnapshot chosen;
    const SRow rows[] = {
        {"the SET folder moved",
         [&] {
             openDemo();
             fs::rename(demo, root / "MOVED.SET");
         },
         save, gone, wxNO, fs::path()},
        {"the SET folder deleted",
         [&] {
             openDemo();
             fs::remove_all(demo);
         },
         save, gone, wxYES, demo},
        {"a TuneDeck put into the SET chosen",
         [&] {
             openDemo();
             ASSERT_EQ(setfoldertest::RecordSet(io, Path(fresh), chosen).value,
                       ETuneDeckState::Recorded);
             Demo("NEW.SET");
         },
         [&] { return frame->SaveInto(Path(fresh) + wxS("/"), &chosen); },
         wxS("The SET '") + Path(fresh) +
             wxS("/' now holds a TuneDeck folder that another program put there since the SET "
                 "was chosen.\r\nSaving replaces it, and what it holds is lost.") +
             ask,
         wxNO, fs::path()},
        {"no record of the TuneDeck read",
         [&] {
             Demo();
             std::ofstream(demo / "TuneDeck" / "NOTES.TXT") << "mine";
             const wxString notes = Path(demo / "TuneDeck" / "NOTES.TXT");
             io.examinationFault = [&](const wxString& path) { return path == notes ? EIO : 0; };
             frame->SetSetFolderIO(&io);
             MessageBoxScript none;
             frame->SetModified(false);
             frame->OpenSET(Path(demo));
             frame->SetSetFolderIO(nullptr);
             io.examinationFault = nullptr;
             frame->AddEntry(L"Mine");
         },
         save,
         wxS("What the TuneDeck of the SET '") + readSet +
             wxS("' held could not be recorded when it was read, so whether another program "
                 "changed it since cannot be told.\r\nSaving replaces it, and any such changes "
                 "are lost.") +
             ask,
         wxYES, demo},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const fs::path& set : {demo, fresh, root / "MOVED.SET"}) fs::remove_all(set);
        row.prepare();
        std::map<std::string, std::map<std::string, std::string>> before;
        for (const fs::path& set : {demo, fresh, root / "MOVED.SET"})
            before[set.string()] = Tree(set);
        MessageBoxScript boxes({row.answer});
        const frmTDEdit::ESaveResult result = row.save();
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message, row.question);
        EXPECT_EQ(boxes.Asked()[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (row.saved.empty()) {
            EXPECT_EQ(result, frmTDEdit::ESaveResult::Declined);
            for (const fs::path& set : {demo, fresh, root / "MOVED.SET"})
                EXPECT_EQ(Tree(set), before[set.string()]) << set;
            EXPECT_TRUE(frame->IsModified());
            continue;
        }
        EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
        EXPECT_TRUE(fs::is_regular_file(row.saved / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"));
        EXPECT_FALSE(frame->IsModified());
    }
}

// Another program (a second editor, the instrument, a file manager) that
// changed what the save replaces since this editor read it: the save asks
// first, No its default, naming what changed; No writes nothing, Yes saves,
// and a second save of this editor asks nothing. A bank file added, which
// the save keeps, is no question.
TEST_F(FileWindowTest, TuneDeckChangedByAnotherProgramIsAskedAboutFirst)
{
    struct SChange {
        const char* name;
        std::function<void(const fs::path& demo)> change;
        bool taken = false;      // no TuneDeck is left to replace
        bool askedOnly = false;  // No alone is answered
        bool asked = true;       // else saved at once, every change kept
    };
    const std::vector<SChange> changes = {
        {"another editor saved",
         [this](const fs::path& demo) {
             FileFrame* other = CreateMainFrame<FileFrame>();
             ASSERT_NE(other, nullptr);
             other->OpenSET(Path(demo));
             other->AddEntry(L"Theirs");
             MessageBoxScript none;
             EXPECT_EQ(other->Save(), frmTDEdit::ESaveResult::Saved);
             other->SetModified(false);
             DestroyAndWait(other);
         }},
        {"a bank file was added",
         [](const fs::path& demo) {
             fs::copy_file(demo / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD",
                           demo / "TuneDeck" / "SONGDB.TDD" / "BANK09.TDD");
         },
         false, false, false},
        {"a bank file was written again",
         [](const fs::path& demo) {
             const fs::path bank = demo / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD";
             const std::string bytes = Bytes(bank);
             std::ofstream(bank, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"the TuneDeck was taken away",
         [this](const fs::path& demo) { fs::rename(demo / "TuneDeck", root / "away"); }, true},
        // A file under the name is no TuneDeck gone (a save cannot put one
        // there; it fails and says so): only the question is looked at.
        {"a file was put in the TuneDeck's place",
         [this](const fs::path& demo) {
             fs::rename(demo / "TuneDeck", root / "away");
             std::ofstream(demo / "TuneDeck", std::ios::binary) << "not a folder";
         },
         false, true},
    };
    for (const SChange& change : changes) {
        for (const int answer : {wxNO, wxYES}) {
            if ((answer == wxYES && change.askedOnly) || (answer == wxNO && !change.asked))
                continue;
            SCOPED_TRACE(std::string(change.name) + (answer == wxYES ? ", Yes" : ", No"));
            fs::remove_all(root / "DEMO.SET");
            fs::remove_all(root / "away");
            const fs::path demo = Demo();
            frame->SetModified(false);
            frame->OpenSET(Path(demo));
            frame->AddEntry(L"Mine");
            change.change(demo);
            const auto changed = Tree(demo);
            const std::set<wxString> read = frame->GetReadMembers();
            MessageBoxScript boxes({answer});
            const auto result = frame->Save();
            if (!change.asked) {
                EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
                EXPECT_TRUE(boxes.Asked().empty());
                EXPECT_EQ(Tree(demo / "TuneDeck").at("SONGDB.TDD/BANK09.TDD"),
                          changed.at("TuneDeck/SONGDB.TDD/BANK09.TDD"));
                continue;
            }
            ASSERT_EQ(boxes.Asked().size(), 1u);
            // Another editor's save wrote every file this one read anew; a
            // file in the TuneDeck's place leaves none of them.
            const bool rewritten = std::string(change.name) == "a bank file was written again";
            EXPECT_EQ(boxes.Asked()[0].message,
                      change.taken
                          ? wxS("The SET '") + Path(demo) +
                                wxS("/' no longer holds its TuneDeck folder: it was moved or "
                                    "removed since it was read.\r\nSaving puts a new TuneDeck "
                                    "folder there.\r\nDo you want to continue?")
                          : ChangedQuestion(Path(demo) + wxS("/"),
                                            rewritten
                                                ? std::set<wxString>{wxS("SONGDB.TDD/BANK00.TDD")}
                                                : read))
                << boxes.Asked()[0].message;
            EXPECT_EQ(boxes.Asked()[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
            if (answer == wxNO) {
                EXPECT_EQ(result, frmTDEdit::ESaveResult::Declined);
                EXPECT_EQ(Tree(demo), changed);
                EXPECT_TRUE(frame->IsModified());
                continue;
            }
            EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
            MessageBoxScript none;
            frame->AddEntry(L"Again");
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
            EXPECT_EQ(none.Asked().size(), 0u);
        }
    }
}

// Two editors at once: while one editor's save runs, held at each of its
// file system steps in turn (by either way of swapping, with either
// spelling), the other editor's save finds the SET locked, says that
// it is being saved or opened and writes nothing, and its opening of the
// SET says the same, offers no copy (not the running save's build) and
// changes nothing. The running save completes; saved again afterwards, the
// other editor asks first.
TEST_F(FileWindowTest, SavesAndOpeningsWhileASaveRunsWaitForIt)
{
    FileFrame* saving = CreateMainFrame<FileFrame>();
    FileFrame* opening = CreateMainFrame<FileFrame>();
    ASSERT_NE(saving, nullptr);
    ASSERT_NE(opening, nullptr);
    // The other editors' file systems, as other processes have their own;
    // no lock is waited for.
    FailingIO savingIO;
    FailingIO openingIO;
    for (FailingIO* other : {&savingIO, &openingIO}) other->SetLockWaitMs(0);
    saving->SetSetFolderIO(&savingIO);
    opening->SetSetFolderIO(&openingIO);
    const fs::path demo = root / "DEMO.SET";
    const wxString set = Path(demo) + wxS("/");
    for (const SSwapMode& mode : kSwapModes) {
        SCOPED_TRACE(mode.name);
        fs::remove_all(demo);
        Demo();
        if (std::string(mode.spelling) != "TuneDeck")
            fs::rename(demo / "TuneDeck", demo / mode.spelling);
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        frame->AddEntry(L"Mine");
        saving->SetModified(false);
        saving->OpenSET(Path(demo));
        saving->AddEntry(L"Theirs");
        MessageBoxScript boxes;
        size_t held = 0;
        FailingIO io;
        io.failExchange = mode.twoRenames;
        io.before = [&](const std::string& step) {
            SCOPED_TRACE("held before " + step);
            const COtherEditorOnTheMedium otherEditor(Path(root));
            const auto before = Tree(demo);
            const size_t asked = boxes.Asked().size();
            boxes.Queue(wxOK);
            EXPECT_EQ(saving->Save(), frmTDEdit::ESaveResult::Failed);
            boxes.Queue(wxOK);
            opening->SetModified(false);
            opening->OpenSET(Path(demo));
            ASSERT_EQ(boxes.Asked().size(), asked + 2);
            // The lock does not tell a save from an opening: the messages
            // name both.
            EXPECT_EQ(boxes.Asked()[asked].message,
                      wxS("The SET '") + set + wxS("' is being saved or opened by another editor") +
                          kUnchanged);
            EXPECT_EQ(boxes.Asked()[asked].style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(boxes.Asked()[asked + 1].message,
                      wxS("The SET '") + set +
                          wxS("' is being saved or opened by another editor, so it was not "
                              "opened.\r\nPlease try again when it has finished."));
            EXPECT_EQ(Tree(demo), before);
            EXPECT_TRUE(opening->BookNames().empty());
            ++held;
        };
        frame->SetSetFolderIO(&io);
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        frame->SetSetFolderIO(nullptr);
        EXPECT_EQ(held, io.steps.size());
        EXPECT_GE(held, 15u);
        EXPECT_EQ(boxes.Asked().size(), 2 * held);
        EXPECT_EQ(setfoldertest::Names(demo), std::set<std::string>{mode.spelling});
        opening->OpenSET(Path(demo));
        EXPECT_EQ(Sorted(opening->BookNames()), SortedDemoNamesWith(L"Mine"));
        // The other editor's work is still in its window; its next save
        // asks before it replaces this one's.
        EXPECT_TRUE(saving->IsModified());
        boxes.Queue(wxNO);
        EXPECT_EQ(saving->Save(), frmTDEdit::ESaveResult::Declined);
        EXPECT_EQ(boxes.Asked().back().message, ChangedQuestion(set, saving->GetReadMembers()));
    }
    saving->SetModified(false);
    opening->SetModified(false);
    for (FileFrame* other : {saving, opening}) other->SetSetFolderIO(nullptr);
    DestroyAndWait(saving);
    DestroyAndWait(opening);
}

// Two editors saving one SET where no lock keeps them apart all through:
// Save As into a SET folder that does not exist yet (nothing to lock before
// the folder is made), and a SET on a file system that keeps no locks.
// While one editor's save is held at each of its file system steps in turn
// (the making of the SET folder and the flush of the folder above it
// included), the other editor's whole save runs, answering Yes to every
// question. No save replaces the other's book without a word: the other's
// save finds the SET locked and says so, or it saves, and the held one then
// asks before it replaces that book (No keeps it), or, where it came only
// after the held one's last check before its swap, its TuneDeck is kept and
// named.
TEST_F(FileWindowTest, SaveHeldAtEveryStepReplacesNoOtherBookWithoutAWord)
{
    FileFrame* other = CreateMainFrame<FileFrame>();
    ASSERT_NE(other, nullptr);
    // The other editor's file system, as another process has its own; no
    // lock is waited for.
    FailingIO otherIO;
    otherIO.SetLockWaitMs(0);
    other->SetSetFolderIO(&otherIO);
    struct SRow {
        const char* name;
        bool newFolder;
        int refusal;
    };
    const SRow rows[] = {
        {"Save As into a new SET folder", true, 0},
        {"a file system that keeps no locks", false, ENOLCK},
    };
    const fs::path demo = root / "DEMO.SET";
    const fs::path fresh = root / "NEW.SET";
    // The question about another program's work in the SET: of a new SET
    // folder, that a TuneDeck appeared there (nothing of it was read).
    const auto isChanged = [&](const wxString& message) {
        return message.Contains(wxS("another program")) &&
               message.EndsWith(wxS("Do you want to continue?"));
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = row.newFolder ? fresh : demo;
        const wxString folder = Path(set) + wxS("/");
        // Each editor's book before the save: the other's read of the SET
        // as the user would have it.
        const auto prepare = [&] {
            fs::remove_all(set);
            otherIO.lockRefusal = 0;
            for (FileFrame* editor : {frame, other}) {
                editor->SetModified(false);
                if (row.newFolder) {
                    EXPECT_TRUE(editor->ClearAll());
                    editor->ForgetReadSet();
                } else {
                    if (editor == frame) Demo();
                    editor->OpenSET(Path(set));
                }
                editor->AddEntry(editor == frame ? L"Mine" : L"Theirs");
            }
            otherIO.lockRefusal = row.refusal;
        };
        const auto save = [&](FileFrame* editor) {
            if (!row.newFolder) return editor->Save();
            // As Save As does once the user chose the folder: the
            // destination as the user was asked about it.
            STuneDeckSnapshot asked;
            (void)setfoldertest::RecordSet(io, folder, asked);
            return editor->SaveInto(folder, &asked);
        };
        std::vector<std::string> steps;
        {
            MessageBoxScript none({wxOK});  // the lists file the new book lacks
            prepare();
            FailingIO recording;
            recording.SetLockWaitMs(0);
            recording.lockRefusal = row.refusal;
            frame->SetSetFolderIO(&recording);
            EXPECT_EQ(save(frame), frmTDEdit::ESaveResult::Saved);
            frame->SetSetFolderIO(nullptr);
            steps = recording.steps;
            if (row.newFolder) {
                ASSERT_GE(steps.size(), 2u);
                EXPECT_EQ(steps[0], "make NEW.SET");
            }
        }
        for (size_t k = 0; k < steps.size(); ++k) {
            SCOPED_TRACE("held before " + steps[k]);
            {
                MessageBoxScript none;
                prepare();
            }
            struct SBox {
                wxWindow* parent;
                wxString message;
            };
            std::vector<SBox> boxes;
            SetMessageBoxHandler(
                [&](const wxString& message, const wxString&, long, wxWindow* parent) {
                    boxes.push_back({parent, message});
                    // The held editor keeps the other's work; the other says Yes.
                    if (parent == frame) return isChanged(message) ? int(wxNO) : int(wxOK);
                    return message.Contains(wxS("?")) ? int(wxYES) : int(wxOK);
                });
            FailingIO io;
            io.SetLockWaitMs(0);
            io.lockRefusal = row.refusal;
            frmTDEdit::ESaveResult theirs = frmTDEdit::ESaveResult::Declined;
            io.before = [&](const std::string&) {
                if (io.steps.size() != k + 1) return;
                // The other editor, on its own file system as another
                // process would run it.
                const COtherEditorOnTheMedium otherEditor(Path(root));
                theirs = save(other);
            };
            frame->SetSetFolderIO(&io);
            const frmTDEdit::ESaveResult mine = save(frame);
            frame->SetSetFolderIO(nullptr);
            SetMessageBoxHandler(nullptr);
            bool frameAsked = false;
            bool otherAgreed = false;
            for (const SBox& box : boxes) {
                if (row.newFolder && box.parent == frame && isChanged(box.message)) {
                    EXPECT_TRUE(box.message.Contains(wxS("' now holds a TuneDeck folder that "
                                                         "another program put there since the "
                                                         "SET was chosen.")))
                        << box.message;
                }
                if (box.parent == frame && isChanged(box.message)) frameAsked = true;
                if (box.parent == other && isChanged(box.message)) otherAgreed = true;
            }
            // What the SET holds now.
            FileFrame* reader = CreateMainFrame<FileFrame>();
            ASSERT_NE(reader, nullptr);
            {
                MessageBoxScript lists({wxOK, wxOK});
                reader->OpenSET(Path(set));
            }
            const auto book = reader->BookNames();
            reader->SetModified(false);
            DestroyAndWait(reader);
            const bool mineThere = std::find(book.begin(), book.end(), L"Mine") != book.end();
            const bool theirsThere = std::find(book.begin(), book.end(), L"Theirs") != book.end();
            EXPECT_NE(mineThere, theirsThere);
            if (mine == frmTDEdit::ESaveResult::Saved && !mineThere) {
                EXPECT_TRUE(otherAgreed) << "the held editor's book went without a word";
            }
            // The held editor, told No, never puts the other's saved book
            // out of place.
            if (theirs == frmTDEdit::ESaveResult::Saved) {
                EXPECT_TRUE(theirsThere) << "the other editor's saved book is out of place";
            }
            // Where no lock keeps the other save out, it may also take the
            // held one's folder for a leftover: that save then fails, saying so.
            if (theirs == frmTDEdit::ESaveResult::Saved && mine != frmTDEdit::ESaveResult::Saved) {
                EXPECT_TRUE(frameAsked ||
                            (row.refusal != 0 && mine == frmTDEdit::ESaveResult::Failed));
            }
        }
    }
    for (FileFrame* editor : {frame, other}) editor->SetModified(false);
    other->SetSetFolderIO(nullptr);
    DestroyAndWait(other);
}

// A member that goes while the save's check records the TuneDeck (another
// save removing the old one) means that the TuneDeck changed: the save
// asks, as for any change, and does not call the SET unreadable.
TEST_F(FileWindowTest, MemberGoneDuringTheCheckIsAChange)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Mine");
    const wxString lists = Path(demo / "TuneDeck" / "LISTDB.TDL");
    bool gone = false;
    io.examinationFault = [&](const wxString& path) {
        if (path != lists || gone) return 0;
        gone = true;
        return ENOENT;
    };
    frame->SetSetFolderIO(&io);
    MessageBoxScript boxes({wxNO});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Declined);
    frame->SetSetFolderIO(nullptr);
    EXPECT_TRUE(gone);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message,
              wxS("The TuneDeck of the SET '") + Path(demo) +
                  wxS("/' is being changed by another program.\r\nSaving replaces it, and those "
                      "changes are lost.\r\nDo you want to continue?"));
    EXPECT_TRUE(frame->IsModified());
}

// A TuneDeck that is a symbolic link is not replaced by a folder: the save
// fails naming it and saying why, as every failed save ends, and writes
// nothing.
TEST_F(FileWindowTest, TuneDeckThatIsALinkIsNotReplaced)
{
    const fs::path demo = Demo();
    fs::rename(demo / "TuneDeck", root / "elsewhere");
    fs::create_directory_symlink(root / "elsewhere", demo / "TuneDeck");
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Mine");
    const auto before = Tree(demo);
    const auto target = Tree(root / "elsewhere");
    MessageBoxScript boxes({wxOK});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message,
              wxS("The TuneDeck folder '") + Path(demo / "TuneDeck") +
                  wxS("' is a symbolic link, which a save does not replace") + kUnchanged);
    EXPECT_TRUE(fs::is_symlink(demo / "TuneDeck"));
    EXPECT_EQ(Tree(demo), before);
    EXPECT_EQ(Tree(root / "elsewhere"), target);
}

// Opening asks whether to save the book before it offers a copy, whose
// restore changes the disk: Cancel leaves the book and the SET as they were.
TEST_F(FileWindowTest, SaveQuestionComesBeforeTheOfferOfACopy)
{
    const fs::path demo = Demo();
    fs::rename(demo / "TuneDeck", demo / "TuneDeck.bak");
    frame->AddEntry(L"Unsaved");
    const auto before = Tree(demo);
    MessageBoxScript cancel({wxCANCEL});
    frame->OpenSET(Path(demo));
    ASSERT_EQ(cancel.Asked().size(), 1u);
    EXPECT_EQ(cancel.Asked()[0].message, wxS("Do you want to save?"));
    EXPECT_EQ(Tree(demo), before);
    EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Unsaved"});
}

// An examination that fails (EIO on an unreliable stick) is no answer: a
// TuneDeck that cannot be examined is not absent, an unread member whose
// kind cannot be told is not copied as a file, a copy whose bank file
// cannot be examined is not empty. The save fails with the system's reason,
// saying that the SET was not changed, and leaves it as it was, or keeps
// what it could not examine.
TEST_F(FileWindowTest, ExaminationThatFailsIsNoAnswer)
{
    const wxString reason = wxString::FromUTF8(std::strerror(EIO));
    struct SRow {
        const char* name;
        const char* set;      // the SET saved into
        const char* failing;  // the path, relative to root, that cannot be examined
        bool duringSave;      // only once the save writes
        const char* message;  // how the failure message starts; "" when it saves
    };
    const SRow rows[] = {
        {"the SET's TUNEDECK, by Save As", "OTHER.SET", "OTHER.SET/TUNEDECK", false,
         "Cannot read the SET folder '"},
        {"the kind of an unread member", "DEMO.SET", "DEMO.SET/TuneDeck/SONGDB.TDD", true,
         "Error keeping 'SONGDB.TDD' of the TuneDeck folder '"},
        {"the TuneDeck before the save", "DEMO.SET", "DEMO.SET/TuneDeck", false,
         "Cannot read the SET folder '"},
        {"a copy's bank file", "DEMO.SET", "DEMO.SET/TuneDeck.bak/SONGDB.TDD/BANK00.TDD", false,
         ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        fs::remove_all(root / "OTHER.SET");
        const fs::path demo = Demo();
        std::ofstream(demo / "TuneDeck" / "SONGDB.TDD" / "README.TXT") << "mine";
        fs::copy(demo / "TuneDeck", demo / "TuneDeck.bak", fs::copy_options::recursive);
        fs::create_directories(root / "OTHER.SET");
        fs::copy(demo / "TuneDeck", root / "OTHER.SET" / "TUNEDECK", fs::copy_options::recursive);
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        frame->AddEntry(L"Edited");
        const fs::path set = root / row.set;
        const auto before = Tree(set);
        const auto backup = Tree(demo / "TuneDeck.bak");
        const wxString failing = Path(root / row.failing);
        bool armed = !row.duringSave;
        FailingIO io;
        io.examinationFault = [&](const wxString& path) {
            return armed && path == failing ? EIO : 0;
        };
        io.before = [&](const std::string& step) {
            if (step == "write .TDD") armed = true;
        };
        frame->SetSetFolderIO(&io);
        MessageBoxScript boxes;
        frmTDEdit::ESaveResult result;
        if (set == demo) {
            boxes.Queue(wxOK);
            result = frame->Save();
        } else {
            boxes.Queue(wxYES);  // what cannot be examined may be TuneDeck data
            boxes.Queue(wxOK);
            FolderScript chooser({Path(set), wxString()});
            result = frame->SaveAs();
        }
        frame->SetSetFolderIO(nullptr);
        if (*row.message == '\0') {
            EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
            // The copy, without the editor's marks, is named (its bank file
            // is not examined for that).
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_TRUE(boxes.Asked()[0].message.EndsWith(
                wxS(", but:\r\n") + WithoutMarksLine(Path(demo / "TuneDeck.bak"))))
                << boxes.Asked()[0].message;
            EXPECT_EQ(Tree(demo / "TuneDeck.bak"), backup);
            continue;
        }
        EXPECT_NE(result, frmTDEdit::ESaveResult::Saved);
        ASSERT_FALSE(boxes.Asked().empty());
        const wxString& message = boxes.Asked().back().message;
        EXPECT_TRUE(message.StartsWith(wxString::FromUTF8(row.message))) << message;
        EXPECT_TRUE(message.EndsWith(wxS(":\r\n") + reason + kUnchanged)) << message;
        EXPECT_EQ(Tree(set), before);
        EXPECT_TRUE(frame->IsModified());
    }
}

// Save As into the open SET spelt another way (a link to it, a path with
// ".." or "." parts, trailing separators) saves into the same SET: its
// unread members are kept and the "read only in part" question is asked.
TEST_F(FileWindowTest, SaveAsThroughAnotherSpellingIsTheSameSet)
{
    const fs::path demo = Demo();
    std::ofstream(demo / "TuneDeck" / "NOTES.TXT") << "mine";
    std::ofstream(demo / "TuneDeck" / "SONGDB.TDD" / "BANK99.TDD", std::ios::binary) << "damaged";
    fs::create_directories(root / "sub");
    fs::create_directory_symlink(demo, root / "LINK.SET");
    struct SRow {
        const char* name;
        wxString path;
        bool saveAs;  // through the chooser (else straight into the folder)
    };
    const SRow rows[] = {
        {"a link", Path(root / "LINK.SET"), true},
        {"a path through ..", Path(root / "sub" / ".." / "DEMO.SET"), true},
        {"a path through .", Path(root / "." / "DEMO.SET"), true},
        {"trailing separators", Path(demo) + wxS("//"), false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        ASSERT_FALSE(frame->GetPartlyReadSet().empty());
        frame->AddEntry(L"Edited");
        MessageBoxScript boxes;
        if (row.saveAs) boxes.Queue(wxYES);  // the overwrite question
        boxes.Queue(wxYES);                  // the "read only in part" question
        if (row.saveAs) {
            FolderScript chooser({row.path});
            EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Saved);
        } else {
            EXPECT_EQ(frame->SaveInto(row.path), frmTDEdit::ESaveResult::Saved);
        }
        ASSERT_EQ(boxes.Asked().size(), row.saveAs ? 2u : 1u);
        EXPECT_TRUE(boxes.Asked().back().message.StartsWith(
            wxS("The TuneDeck of this SET was read only in part.")));
        EXPECT_EQ(Bytes(demo / "TuneDeck" / "NOTES.TXT"), "mine");
        EXPECT_EQ(Bytes(demo / "TuneDeck" / "SONGDB.TDD" / "BANK99.TDD"), "damaged");
        EXPECT_EQ(setfoldertest::Names(demo), std::set<std::string>{"TuneDeck"});
        EXPECT_TRUE(frame->GetPartlyReadSet().empty());
    }
}

// The restore offer takes the newest complete copy, whatever its name, and
// names the others; a SET whose only TuneDeck data is such a copy is asked
// about before Save As writes into it, and the copy is kept.
TEST_F(FileWindowTest, NewestCopyIsOfferedAndCopiesCountAsTuneDeckData)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Edited");
    {
        FolderScript chooser({Path(root / "EDITED.SET")});
        MessageBoxScript none;
        ASSERT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Saved);
    }
    auto editedBook = frame->BookNames();
    std::sort(editedBook.begin(), editedBook.end());
    const auto age = [](const fs::path& folder, std::chrono::hours hours) {
        for (const auto& item : fs::recursive_directory_iterator(folder))
            fs::last_write_time(item.path(), fs::file_time_type::clock::now() - hours);
    };
    struct SRow {
        const char* name;
        const char* newer;  // holds the edited book
        const char* older;  // holds the demo's book
    };
    const SRow rows[] = {
        {"the new copy is newer", "TuneDeck.new", "TuneDeck.bak"},
        {"the backup is newer", "TuneDeck.bak", "TuneDeck.new3"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "COPIES.SET";
        fs::remove_all(set);
        fs::create_directories(set);
        fs::copy(demo / "TuneDeck", set / row.older, fs::copy_options::recursive);
        fs::copy(root / "EDITED.SET" / "TuneDeck", set / row.newer, fs::copy_options::recursive);
        age(set / row.older, std::chrono::hours(2));
        age(set / row.newer, std::chrono::hours(1));
        const auto older = Tree(set / row.older);
        frame->SetModified(false);
        MessageBoxScript boxes({wxYES});
        frame->OpenSET(Path(set));
        ASSERT_EQ(boxes.Asked().size(), 1u);
        // Copied by the user: what is known is that the SET holds them.
        EXPECT_EQ(boxes.Asked()[0].message,
                  wxS("The SET has no TuneDeck folder, but it holds complete copies of a "
                      "TuneDeck in '") +
                      Path(set / row.newer) + wxS("' (the newest) and '") + Path(set / row.older) +
                      wxS("'.\r\nDo you want to restore the newest one? The other copies stay "
                          "where they are."));
        auto book = frame->BookNames();
        std::sort(book.begin(), book.end());
        EXPECT_EQ(book, editedBook);
        EXPECT_EQ(Tree(set / row.older), older);
    }

    // Save As into a SET that holds only a copy.
    frame->SetModified(false);
    ASSERT_TRUE(frame->ClearAll());
    frame->AddEntry(L"Mine");
    for (const char* copy : {"TuneDeck.bak", "TuneDeck.new2"}) {
        SCOPED_TRACE(copy);
        // A SET of its own each time: the one saved into before is the
        // SET the book was last saved in, whose TuneDeck a new folder
        // under its name would have changed.
        const fs::path set = root / (std::string(copy) + ".SET");
        fs::remove_all(set);
        fs::create_directories(set);
        fs::copy(demo / "TuneDeck", set / copy, fs::copy_options::recursive);
        const auto before = Tree(set);
        {
            FolderScript chooser({Path(set), wxString()});
            MessageBoxScript boxes({wxNO});
            EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Declined);
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].message, "The destination SET already contains TuneDeck "
                                                "data.\r\nDo you want to overwrite it?");
        }
        EXPECT_EQ(Tree(set), before);
        // The copy was not made by a save of the editor: it stays, and is
        // named as a folder without the editor's marks.
        FolderScript chooser({Path(set)});
        MessageBoxScript boxes({wxYES, wxOK});
        EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Saved);
        ASSERT_EQ(boxes.Asked().size(), 2u);
        EXPECT_TRUE(boxes.Asked()[1].message.EndsWith(wxS(", but:\r\n") +
                                                      WithoutMarksLine(Path(set / copy))))
            << boxes.Asked()[1].message;
        EXPECT_EQ(Tree(set / copy), Tree(demo / "TuneDeck"));
        EXPECT_TRUE(fs::is_regular_file(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"));
    }
}

// A SET folder whose listing fails (here: no file descriptor is left) is an
// error of the open with the system's reason, not a SET without TuneDeck.
TEST_F(FileWindowTest, ListingThatFailsIsAnErrorOfTheOpen)
{
    const fs::path demo = Demo();
    fs::rename(demo / "TuneDeck", demo / "TUNEDECK");
    frame->AddEntry(L"Kept");
    frame->SetModified(false);
    MessageBoxScript boxes({wxOK});
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    const int lowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit none = old;
    none.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    frame->OpenSET(Path(demo));
    setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, wxS("Cannot read the SET folder '") + Path(demo) +
                                            wxS("/':\r\n") +
                                            wxString::FromUTF8(std::strerror(EMFILE)));
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Kept"});
}

// A TuneDeck that cannot be examined once an opening, or a save's check
// that the SET is unchanged, holds the lock of the SET is said with the
// lock let go: another editor's save or opening of the SET is not refused
// while the message shows.
TEST_F(FileWindowTest, ExaminationThatFailsUnderTheLockIsSaidWithTheSetFree)
{
    // Another editor's look at the lock, on its own file system.
    CLocalSetFolderIO probing;
    probing.SetLockWaitMs(0);
    io.SetLockWaitMs(0);
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "the save's check" : "opening");
        fs::remove_all(root / "DEMO.SET");
        const fs::path demo = Demo();
        const wxString tuneDeck = Path(demo / "TuneDeck");
        frame->SetModified(false);
        if (saving) {
            frame->OpenSET(Path(demo));
            frame->AddEntry(L"Mine");
        }
        // The TuneDeck fails only while the lock is held.
        io.examinationFault = [&](const wxString& path) {
            if (WithoutTrailingSeparator(path) != tuneDeck) return 0;
            CSetLock probe;
            return probe.Take(probing, Path(demo)).value == CSetLock::ETake::Busy ? EIO : 0;
        };
        frame->SetSetFolderIO(&io);
        std::vector<wxString> asked;
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
            asked.push_back(message);
            CSetLock probe;
            EXPECT_EQ(probe.Take(probing, Path(demo)).value, CSetLock::ETake::Taken);
            return static_cast<int>(wxOK);
        });
        if (saving)
            EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
        else
            frame->OpenSET(Path(demo));
        SetMessageBoxHandler(nullptr);
        frame->SetSetFolderIO(nullptr);
        ASSERT_EQ(asked.size(), 1u);
        // A save that fails says so as every failed save does.
        EXPECT_EQ(asked[0], wxS("Cannot read the SET folder '") + Path(demo) + wxS("/':\r\n") +
                                wxString::FromUTF8(std::strerror(EIO)) +
                                (saving ? kUnchanged : wxString()));
        EXPECT_EQ(frame->BookNames().empty(), !saving);
        frame->SetModified(false);
    }
}

// A save whose lock of the SET cannot be taken (the system answers EIO)
// fails as every failed save does: the reason, that the SET was not
// changed, and what to do; nothing is written.
TEST_F(FileWindowTest, SetLockThatFailsFailsTheSave)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Mine");
    const auto before = Tree(demo);
    const wxString set = Path(demo);
    io.lockFault = [&](const wxString& path) { return path == set ? EIO : 0; };
    frame->SetSetFolderIO(&io);
    MessageBoxScript boxes({wxOK});
    const frmTDEdit::ESaveResult result = frame->Save();
    frame->SetSetFolderIO(nullptr);
    EXPECT_EQ(result, frmTDEdit::ESaveResult::Failed);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, wxS("Cannot read the SET folder '") + set + wxS("/':\r\n") +
                                            wxString::FromUTF8(std::strerror(EIO)) + kUnchanged);
    EXPECT_EQ(Tree(demo), before);
    EXPECT_TRUE(frame->IsModified());
}

// Opening whose examination of the SET folder or its TuneDeck entries fails
// (EIO on an unreliable stick) says so with the system's reason, never "not
// found" or "no TuneDeck data", and keeps the book held.
TEST_F(FileWindowTest, ExaminationThatFailsIsAnErrorOfTheOpen)
{
    struct SRow {
        const char* name;
        const char* failing;  // relative to the SET
        const char* message;  // its start
        const char* named;    // the folder named, relative to the SET
    };
    const SRow rows[] = {
        {"the SET folder", "", "Cannot read the SET folder '", ""},
        // The SET's member that cannot be examined: nothing can be said of
        // the SET's TuneDeck.
        {"the TuneDeck folder", "TuneDeck", "Cannot read the SET folder '", ""},
        // What cannot be read is named: the entries folder, a bank file.
        {"the entries folder", "TuneDeck/SONGDB.TDD", "Cannot read '", "TuneDeck/SONGDB.TDD"},
        {"a bank file", "TuneDeck/SONGDB.TDD/BANK00.TDD", "Cannot read '",
         "TuneDeck/SONGDB.TDD/BANK00.TDD"},
    };
    const fs::path demo = Demo();
    ASSERT_TRUE(fs::is_regular_file(demo / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD"));
    const wxString reason = wxString::FromUTF8(std::strerror(EIO));
    frame->AddEntry(L"Kept");
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        frame->SetModified(false);
        const wxString failing = WithoutTrailingSeparator(Path(demo / row.failing));
        io.examinationFault = [&](const wxString& path) {
            return WithoutTrailingSeparator(path) == failing ? EIO : 0;
        };
        frame->SetSetFolderIO(&io);
        MessageBoxScript boxes({wxOK});
        frame->OpenSET(Path(demo));
        frame->SetSetFolderIO(nullptr);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message, wxString::FromUTF8(row.message) + Path(demo) +
                                                wxS("/") + wxString::FromUTF8(row.named) +
                                                wxS("':\r\n") + reason);
        EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
        EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Kept"});
    }

    // A lists file that cannot be examined is data that could not be read,
    // not a missing file: the book opens and says so, and its save asks
    // first.
    const wxString lists = Path(demo / "TuneDeck" / "LISTDB.TDL");
    ASSERT_TRUE(fs::is_regular_file(demo / "TuneDeck" / "LISTDB.TDL"));
    listBoxes->shown.clear();
    io.examinationFault = [&](const wxString& path) { return path == lists ? EIO : 0; };
    frame->SetSetFolderIO(&io);
    {
        MessageBoxScript none;
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        frame->SetSetFolderIO(nullptr);
        EXPECT_EQ(none.Asked().size(), 0u);
    }
    EXPECT_EQ(frame->BookNames(), DemoNames());
    ASSERT_EQ(listBoxes->shown.size(), 1u);
    EXPECT_EQ(listBoxes->shown[0].rows,
              std::vector<wxString>{wxS("LISTDB.TDL: the file cannot be examined: ") + reason});
    MessageBoxScript question({wxNO});
    frame->SetModified(true);
    EXPECT_NE(frame->Save(), frmTDEdit::ESaveResult::Saved);
    ASSERT_EQ(question.Asked().size(), 1u);
    EXPECT_TRUE(question.Asked()[0].message.StartsWith(
        wxS("The TuneDeck of this SET was read only in part.")));
}

TEST_F(FileWindowTest, MissingSetFolderIsCreatedButNotItsParent)
{
    MessageBoxScript none;
    frame->AddEntry(L"Song");
    frame->SetSetPath(Path(root / "NEW.SET") + wxS("/"));
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    EXPECT_TRUE(fs::is_regular_file(root / "NEW.SET" / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"));

    frame->SetModified(true);
    frame->SetSetPath(Path(root / "none" / "NEW.SET") + wxS("/"));
    MessageBoxScript boxes({wxOK});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, wxS("Error creating SET directory '") +
                                            Path(root / "none" / "NEW.SET") + wxS("/':\r\n") +
                                            wxString::FromUTF8(std::strerror(ENOENT)) + kUnchanged);
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_FALSE(fs::exists(root / "none"));
    EXPECT_TRUE(frame->IsModified());
}

// A save that makes the SET folder forces its entry in the folder above to
// the disk (a file system that cannot flush folders aside). A failure at any
// step before the new TuneDeck is in place removes the SET folder again, so
// that the next save makes and flushes it anew.
TEST_F(FileWindowTest, NewSetFolderReachesTheDiskOrGoesAgain)
{
    const fs::path set = root / "NEW.SET";
    const wxString path = Path(set) + wxS("/");
    frame->AddEntry(L"Song");
    std::vector<std::string> steps;
    // The SET as a kill just before each step leaves it (none before the
    // first).
    std::vector<std::pair<std::string, fs::path>> snapshots;
    {
        FailingIO recording;
        recording.before = [&](const std::string& step) {
            const fs::path copy = root / ("kill" + std::to_string(snapshots.size())) / "NEW.SET";
            fs::create_directories(copy.parent_path());
            if (fs::exists(set))
                fs::copy(set, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
            snapshots.emplace_back(step, copy);
        };
        frame->SetSetFolderIO(&recording);
        MessageBoxScript none;
        frame->SetSetPath(path);
        ASSERT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        frame->SetSetFolderIO(nullptr);
        steps = recording.steps;
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], "make NEW.SET");
    EXPECT_EQ(steps[1], "sync entries of " + root.filename().string());
    EXPECT_EQ(steps[2], "make TuneDeck.tmp");
    // The build, once marked, is named in progress in the new SET's record.
    const size_t building = static_cast<size_t>(
        std::find(steps.begin(), steps.end(), "record .TDEditTuneDeck") - steps.begin());
    ASSERT_LT(building, steps.size());
    EXPECT_EQ(steps[building - 1], "mark .TDEditBuild");
    // After the swap, the SET folder's entries flushed, the new TuneDeck is
    // recorded and loses its marks.
    const size_t synced = static_cast<size_t>(
        std::find(steps.begin(), steps.end(), "sync entries of NEW.SET") - steps.begin());
    ASSERT_LT(synced, steps.size());
    EXPECT_EQ(std::vector<std::string>(steps.begin() + static_cast<long>(synced) + 1, steps.end()),
              (std::vector<std::string>{"record .TDEditTuneDeck", "unlink .TDEditBuild",
                                        "unlink .TDEditDone", "unlink .TDEditWritten"}));

    // Each save below goes into a SET folder not there yet.
    const auto anew = [&] {
        fs::remove_all(set);
        frame->ForgetReadSet();
        frame->SetModified(true);
        frame->SetSetPath(path);
    };
    for (const int error : {ENOSPC, EIO, EBUSY, EPERM}) {
        const wxString reason = wxString::FromUTF8(std::strerror(error));
        for (size_t step = 0; step < steps.size(); ++step) {
            SCOPED_TRACE(steps[step] + " failing with " + reason.ToStdString());
            anew();
            FailingIO failing;
            failing.failing = {static_cast<int>(step)};
            failing.error = error;
            frame->SetSetFolderIO(&failing);
            MessageBoxScript boxes({wxOK, wxOK});
            const auto result = frame->Save();
            frame->SetSetFolderIO(nullptr);
            if (step > synced) {
                // Saved; the marks left are the next save's to take out,
                // and said (all of them where the record beside the
                // TuneDeck could not be written: they stay as the
                // TuneDeck's).
                EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
                EXPECT_EQ(boxes.Asked().size(), 1u);
                EXPECT_TRUE(fs::is_directory(set / "TuneDeck"));
                continue;
            }
            ASSERT_EQ(boxes.Asked().size(), 1u);
            const wxString& message = boxes.Asked()[0].message;
            EXPECT_NE(message.Find(wxS(":\r\n") + reason), wxNOT_FOUND) << message;
            if (step == synced) {
                // After the swap: no save, the new TuneDeck in place, and
                // the book still changed.
                EXPECT_EQ(result, frmTDEdit::ESaveResult::Unconfirmed);
                EXPECT_EQ(message, wxS("The disk did not confirm the save in the SET '") + path +
                                       wxS("': the changes of the SET folder could not be forced "
                                           "to the disk:\r\n") +
                                       reason + wxS("\r\nThe new TuneDeck is in '") + path +
                                       wxS("TuneDeck'.\r\nPlease save again before you remove "
                                           "the medium."));
                EXPECT_TRUE(fs::is_directory(set / "TuneDeck"));
                EXPECT_TRUE(frame->IsModified());
                continue;
            }
            if (step == building) {
                // A record that could not name the build in progress:
                // saved, the record's failure said.
                EXPECT_EQ(result, frmTDEdit::ESaveResult::Saved);
                EXPECT_TRUE(fs::is_directory(set / "TuneDeck"));
                continue;
            }
            EXPECT_EQ(result, frmTDEdit::ESaveResult::Failed);
            EXPECT_NE(message.Find(path), wxNOT_FOUND) << message;
            if (step <= 1) {
                EXPECT_EQ(message, wxS("Error creating SET directory '") + path + wxS("':\r\n") +
                                       reason + kUnchanged);
            }
            EXPECT_FALSE(fs::exists(set));
            EXPECT_TRUE(frame->IsModified());
        }
    }

    // What another program put into the new SET folder while the save ran
    // stays: a failed save removes its own folder, and the SET folder only
    // when nothing else is in it.
    const size_t swap = static_cast<size_t>(
        std::find(steps.begin(), steps.end(), "rename TuneDeck.new") - steps.begin());
    ASSERT_LT(swap, steps.size());
    for (size_t step = 2; step <= swap; ++step) {
        // (A record that cannot name the build fails no save.)
        if (step == building) continue;
        SCOPED_TRACE(steps[step] + " failing after a file landed in the SET");
        anew();
        FailingIO failing;
        failing.failing = {static_cast<int>(step)};
        failing.before = [&](const std::string&) {
            if (failing.steps.size() == step + 1) std::ofstream(set / "NOTES.TXT") << "theirs";
        };
        frame->SetSetFolderIO(&failing);
        MessageBoxScript boxes({wxOK});
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
        frame->SetSetFolderIO(nullptr);
        EXPECT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(Tree(set), (std::map<std::string, std::string>{{"NOTES.TXT", "theirs"}}));
    }

    // Folder flushes that the file system cannot do leave nothing to do.
    anew();
    FailingIO answering;
    answering.folderFlushError = EINVAL;
    frame->SetSetFolderIO(&answering);
    MessageBoxScript none;
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    frame->SetSetFolderIO(nullptr);
    EXPECT_EQ(answering.steps, steps);
    EXPECT_TRUE(fs::is_regular_file(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"));

    // Killed before any step, the SET holds no TuneDeck data yet, or it
    // opens with the saved book (a complete copy offered back).
    for (const auto& [step, copy] : snapshots) {
        SCOPED_TRACE("killed before " + step);
        const wxString folder = Path(copy);
        const bool tuneDeck = fs::is_directory(copy / "TuneDeck");
        const bool offered = !tuneDeck && !FindTuneDeckCopy(io, Held(io, folder)).empty();
        if (!tuneDeck && !offered) continue;
        MessageBoxScript boxes;
        if (offered) boxes.Queue(wxYES);
        boxes.Queue(wxOK);  // the book has no lists: their file is missing
        frame->SetModified(false);
        frame->OpenSET(folder);
        ASSERT_EQ(boxes.Asked().size(), offered ? 2u : 1u);
        EXPECT_TRUE(boxes.Asked().back().message.StartsWith(wxS("The Lists file")));
        EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Song"});
    }
}

TEST_F(FileWindowTest, EmptyListsAreDeletedOnlyAfterYesAndASuccessfulSave)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    frame->AddList(L"Empty A", 0);
    frame->AddList(L"Empty B", 0);
    frame->Select(frame->Lists()->GetItemCount() - 1);
    frame->SetModified(true);
    const auto before = Tree(demo);

    FolderScript chooser({});
    MessageBoxScript boxes;
    // Return gives No, the default: as No, nothing is saved or deleted.
    for (const int answer : {int(MessageBoxScript::kPressReturn), int(wxNO)}) {
        SCOPED_TRACE(answer);
        boxes.Queue(answer);
        frame->Command(ID_MENU_SAVE);
        ASSERT_EQ(boxes.Asked().size(), answer == wxNO ? 2u : 1u);
        EXPECT_EQ(boxes.Asked().back().message, EmptyListsQuestion(2));
        EXPECT_EQ(boxes.Asked().back().style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        EXPECT_TRUE(chooser.asked.empty());  // a declined save does not turn to Save As
        EXPECT_EQ(Tree(demo), before);
        EXPECT_TRUE(frame->IsModified());
        EXPECT_EQ(frame->Lists()->GetItemCount(), 4);
    }

    // A failed save after Yes keeps the empty lists and the numbers.
    FailingIO failing;
    failing.failing = {7};  // the lists file
    frame->SetSetFolderIO(&failing);
    const auto numbers = [&] {
        std::vector<int> places;
        for (long row = 0; row < frame->Lists()->GetItemCount(); ++row) {
            const auto list = ListsItemData::Get(frame->Lists(), row);
            places.push_back(list->GetBank(0) * 256 + list->GetPosition(0));
        }
        return places;
    };
    // The base part never refuses a position.
    for (long row = 0; row < 2; ++row)
        (void)ListsItemData::Get(frame->Lists(), row)->SetPosition(static_cast<uint8_t>(7 - row));
    const auto placesBefore = numbers();
    boxes.Queue(wxYES);
    boxes.Queue(wxOK);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
    EXPECT_EQ(boxes.Asked().back().message,
              wxS("Error saving List file in the SET '") + Path(demo) + wxS("/':\r\n") +
                  wxString::FromUTF8(std::strerror(EIO)) + kUnchanged);
    EXPECT_EQ(frame->Lists()->GetItemCount(), 4);
    EXPECT_EQ(numbers(), placesBefore);
    EXPECT_NE(frame->Selected(), nullptr);

    frame->SetSetFolderIO(nullptr);
    boxes.Queue(wxYES);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    EXPECT_EQ(frame->Lists()->GetItemCount(), 2);
    EXPECT_EQ(frame->Selected(), nullptr);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(FileWindowTest, ListsBeyondTheLimitStayUnsavedAndTheBookModified)
{
    frame->AddEntry(L"Song");
    for (int n = 0; n < 257; ++n) frame->AddList(wxString::Format("List %d", n).wc_str(), 1);
    const auto last = ListsItemData::Get(frame->Lists(), 256);
    (void)last->SetPosition(9);  // the base part never refuses a position
    frame->SetSetPath(Path(root / "MANY.SET") + wxS("/"));
    {
        // Said once the SET is free for other saves (another editor's look,
        // on its own file system).
        CLocalSetFolderIO probing;
        probing.SetLockWaitMs(0);
        std::vector<wxString> asked;
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
            asked.push_back(message);
            CSetLock probe;
            EXPECT_EQ(probe.Take(probing, Path(root / "MANY.SET")).value, CSetLock::ETake::Taken);
            return static_cast<int>(wxOK);
        });
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        SetMessageBoxHandler(nullptr);
        EXPECT_EQ(asked, std::vector<wxString>{
                             wxS("Too many Lists defined: only the first 256 will be saved.")});
    }
    MessageBoxScript boxes;
    EXPECT_EQ(ListsItemData::Get(frame->Lists(), 255)->GetPosition(0), 255);
    EXPECT_EQ(last->GetPosition(0), 9);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_TRUE(fs::is_regular_file(root / "MANY.SET" / "TuneDeck" / "LISTDB.TDL"));

    // "New" with Yes saves the same part again and keeps the book: the
    // unsaved lists would be gone otherwise.
    boxes.Queue(wxYES);
    boxes.Queue(wxOK);
    frame->Command(ID_MENU_NEW);
    ASSERT_EQ(boxes.Asked().size(), 2u);
    // clang-format off
    EXPECT_EQ(boxes.Asked()[0].message, "Do you want to save?");
    EXPECT_EQ(boxes.Asked()[1].message, "Too many Lists defined: only the first 256 will be saved.");
    // clang-format on
    EXPECT_EQ(frame->Lists()->GetItemCount(), 257);
    EXPECT_EQ(Entries(), 1u);
    EXPECT_TRUE(frame->IsModified());
}

// Save As over a SET that holds a TuneDeck asks first; after Yes the book
// replaces that TuneDeck's data, and the user's own files and folders there
// stay where they were.
TEST_F(FileWindowTest, SaveAsAsksBeforeOverwritingTuneDeckData)
{
    const fs::path demo = Demo();
    std::ofstream(demo / "TuneDeck" / "NOTES.TXT") << "old";
    fs::create_directories(demo / "TuneDeck" / "MYDIR" / "deep");
    std::ofstream(demo / "TuneDeck" / "MYDIR" / "deep" / "x.bin") << "the user's bytes";
    std::ofstream(demo / "TuneDeck" / "SONGDB.TDD" / "README.TXT") << "the user's readme";
    frame->AddEntry(L"Mine");
    const auto before = Tree(demo);
    {
        // Return answers No: the chooser again, then cancelled.
        FolderScript chooser({Path(demo), wxString()});
        MessageBoxScript boxes({MessageBoxScript::kPressReturn});
        EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Declined);
        EXPECT_EQ(chooser.asked.size(), 2u);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(
            boxes.Asked()[0].message,
            "The destination SET already contains TuneDeck data.\r\nDo you want to overwrite it?");
        EXPECT_EQ(boxes.Asked()[0].style, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
    }
    EXPECT_EQ(Tree(demo), before);
    {
        FolderScript chooser({Path(demo)});
        MessageBoxScript boxes({wxCANCEL});
        EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Declined);
        EXPECT_EQ(chooser.asked.size(), 1u);
    }
    EXPECT_EQ(Tree(demo), before);
    EXPECT_TRUE(frame->IsModified());
    {
        // A name without the extension is refused by the chooser itself.
        FolderScript chooser({Path(root / "plain"), Path(demo)});
        MessageBoxScript boxes({wxOK, wxYES});
        EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Saved);
        EXPECT_EQ(boxes.Asked()[0].message,
                  "You must select a folder having the .SET extension\n\nThe folder chosen: " +
                      Path(root / "plain"));
    }
    EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Mine"});
    EXPECT_FALSE(fs::exists(demo / "TuneDeck.bak"));
    EXPECT_FALSE(frame->IsModified());
    const auto saved = Tree(demo / "TuneDeck");
    EXPECT_EQ(saved.count("NOTES.TXT") ? saved.at("NOTES.TXT") : "", "old");
    EXPECT_EQ(saved.count("MYDIR/deep/x.bin") ? saved.at("MYDIR/deep/x.bin") : "",
              "the user's bytes");
    EXPECT_EQ(saved.count("SONGDB.TDD/README.TXT") ? saved.at("SONGDB.TDD/README.TXT") : "",
              "the user's readme");
    // The overwrite the user confirmed replaces that SET's TuneDeck data:
    // none of its entries or lists come back.
    MessageBoxScript reopened({wxOK});
    frame->OpenSET(Path(demo));
    EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Mine"});
    ASSERT_EQ(reopened.Asked().size(), 1u);
    EXPECT_EQ(reopened.Asked()[0].message, "The Lists file LISTDB.TDL was not found.");
}

// A SET folder that the chooser made for Save As (with its "create
// folder" button, wherever the user went) goes again when nothing was saved
// there, the save failing (the disk full) or declined (the empty lists
// question answered No); one that was there before stays.
TEST_F(FileWindowTest, SetFolderTheChooserMadeGoesWhenSaveAsSavesNothing)
{
    const fs::path away = root / "away";
    fs::create_directories(away);
    const fs::path set = away / "NEW.SET";
    struct Row {
        const char* name;
        bool before;   // there before the chooser opened
        bool decline;  // an empty list, and No to its question
        frmTDEdit::ESaveResult result;
    };
    const Row rows[] = {
        {"made, the disk full", false, false, frmTDEdit::ESaveResult::Failed},
        {"made, the save declined", false, true, frmTDEdit::ESaveResult::Declined},
        {"there before, the disk full", true, false, frmTDEdit::ESaveResult::Failed},
    };
    frame->AddEntry(L"Song");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        if (row.before) fs::create_directories(set);
        if (row.decline) frame->AddList(L"Empty", 0);
        int showings = 0;
        SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString& path) {
            if (++showings > 1) return static_cast<int>(wxID_CANCEL);
            // The user moves to another folder and makes the SET there.
            if (request.folderShown) request.folderShown(Path(away));
            fs::create_directories(set);
            path = Path(set);
            return static_cast<int>(wxID_OK);
        });
        FailingIO failing;
        for (int step = 0; step < 100; ++step) failing.failing.insert(step);
        failing.error = ENOSPC;
        frame->SetSetFolderIO(&failing);
        MessageBoxScript boxes({row.decline ? wxNO : wxOK});
        EXPECT_EQ(frame->SaveAs(), row.result);
        frame->SetSetFolderIO(nullptr);
        SetFolderChooserHandler(nullptr);
        EXPECT_EQ(showings, row.decline ? 1 : 2);
        EXPECT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(fs::exists(set), row.before);
        EXPECT_TRUE(fs::is_directory(away));
        EXPECT_TRUE(frame->IsModified());
        ListsItemData::ReleaseAll(frame->Lists());
    }
}

// A SET folder that was not there as the chooser closed is no folder the
// chooser made: another program's folder under the chosen name is left as
// it is. One put in place of the folder the save made, before the save
// opened it, gets nothing written into it: the save says so, naming it,
// and the chooser comes back, the book still changed. An empty one put
// there as the save failed stays too.
TEST_F(FileWindowTest, SaveAsLeavesAnotherProgramsFolderUnderTheChosenName)
{
    const fs::path set = root / "NEW.SET";
    struct Row {
        const char* name;
        bool replacesMade;  // put in place of the folder the save made, else as its making fails
        std::map<std::string, std::string> theirs;
        const char* says;
    };
    const Row rows[] = {
        {"put there empty as the save fails", false, {}, "Error creating SET directory '"},
        {"put in place of the folder the save made",
         true,
         {{"THEIRS.TXT", "theirs"}},
         "' is not the SET folder the save made: another program moved that one away"},
    };
    frame->AddEntry(L"Song");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        int showings = 0;
        SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString& path) {
            if (++showings > 1) return static_cast<int>(wxID_CANCEL);
            if (request.folderShown) request.folderShown(Path(root));
            path = Path(set);
            return static_cast<int>(wxID_OK);
        });
        FailingIO io;
        bool put = false;
        if (row.replacesMade) {
            io.beforeOpenAt = [&](int, const std::string& name) {
                if (put || name != "NEW.SET" || !fs::is_directory(set)) return;
                fs::rename(set, root / "made");
                setfoldertest::WriteFile(set / "THEIRS.TXT", "theirs");
                put = true;
            };
        } else {
            io.error = ENOSPC;
            io.before = [&](const std::string& step) {
                if (put || step != "make NEW.SET") return;
                io.failing.insert(static_cast<int>(io.steps.size()) - 1);
                fs::create_directories(set);
                put = true;
            };
        }
        frame->SetSetFolderIO(&io);
        MessageBoxScript boxes({wxOK});
        EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Failed);
        frame->SetSetFolderIO(nullptr);
        SetFolderChooserHandler(nullptr);
        EXPECT_TRUE(put);
        EXPECT_EQ(showings, 2);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_TRUE(boxes.Asked()[0].message.Contains(row.says)) << boxes.Asked()[0].message;
        EXPECT_TRUE(boxes.Asked()[0].message.Contains(Path(set))) << boxes.Asked()[0].message;
        ASSERT_TRUE(fs::is_directory(set));
        EXPECT_EQ(Tree(set), row.theirs);
        EXPECT_EQ(fs::is_empty(set), row.theirs.empty());
        EXPECT_TRUE(frame->IsModified());
        fs::remove_all(root / "made");
    }
}

// Save As replaces a TuneDeck only as the user agreed to replace it: one
// that another editor saved meanwhile (while the overwrite question was
// shown, or, in the open SET, since it was read) is asked about again, and
// a SET folder that cannot be listed counts as holding TuneDeck data.
TEST_F(FileWindowTest, SaveAsReplacesOnlyTheTuneDeckTheUserAgreedTo)
{
    struct SRow {
        const char* name;
        const char* set;        // the destination
        bool changeWhileAsked;  // else changed before Save As
        bool unlistable;        // the destination's listing fails, its TuneDeck spelt TUNEDECK
    };
    const SRow rows[] = {
        {"another SET, saved into while the user was asked", "OTHER.SET", true, false},
        {"the open SET, saved into since it was read", "DEMO.SET", false, false},
        {"a SET folder that cannot be listed", "OTHER.SET", false, true},
    };
    const wxString overwrite =
        wxS("The destination SET already contains TuneDeck data.\r\nDo you want to overwrite it?");
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "DEMO.SET");
        fs::remove_all(root / "OTHER.SET");
        const fs::path demo = Demo();
        fs::create_directories(root / "OTHER.SET");
        fs::copy(demo / "TuneDeck", root / "OTHER.SET" / (row.unlistable ? "TUNEDECK" : "TuneDeck"),
                 fs::copy_options::recursive);
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        frame->AddEntry(L"Mine");
        const fs::path set = root / row.set;
        auto expected = Tree(set);
        // Another editor's save, as far as the TuneDeck tells.
        const auto change = [&] {
            const fs::path bank = set / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD";
            const std::string bytes = Bytes(bank);
            std::ofstream(bank, std::ios::binary | std::ios::trunc) << bytes;
            expected = Tree(set);
        };
        if (!row.changeWhileAsked && !row.unlistable) change();
        const wxString unlistable = Path(set);
        io.examinationFault = [&](const wxString& path) {
            return row.unlistable && WithoutTrailingSeparator(path) == unlistable ? EIO : 0;
        };
        frame->SetSetFolderIO(&io);
        std::vector<wxString> asked;
        SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow*) {
            asked.push_back(message);
            if (message != overwrite) return static_cast<int>(wxNO);
            if (row.changeWhileAsked) change();
            return static_cast<int>(row.unlistable ? wxCANCEL : wxYES);
        });
        FolderScript chooser({Path(set)});
        const frmTDEdit::ESaveResult result = frame->SaveAs();
        SetMessageBoxHandler(nullptr);
        frame->SetSetFolderIO(nullptr);
        EXPECT_EQ(result, frmTDEdit::ESaveResult::Declined);
        EXPECT_EQ(Tree(set), expected);
        EXPECT_TRUE(frame->IsModified());
        EXPECT_EQ(asked.size(), row.unlistable ? 1u : 2u);
        if (asked.size() != (row.unlistable ? 1u : 2u)) continue;
        EXPECT_EQ(asked[0], overwrite);
        if (!row.unlistable) {
            EXPECT_TRUE(asked[1].StartsWith(wxS("The TuneDeck of the SET '") + Path(set) +
                                            wxS("/' was changed by another program")))
                << asked[1];
        }
    }
}

// A lists file that is there but holds no lists file is said to be
// damaged, not to be a file that cannot be opened; the book opens without
// its lists.
TEST_F(FileWindowTest, DamagedListsFileIsSaidToBeDamaged)
{
    const fs::path demo = Demo();
    std::ofstream(demo / "TuneDeck" / "LISTDB.TDL", std::ios::binary | std::ios::trunc)
        << "these are not lists";
    MessageBoxScript none;
    frame->OpenSET(Path(demo));
    EXPECT_EQ(none.Asked().size(), 0u);
    EXPECT_EQ(frame->BookNames(), DemoNames());
    EXPECT_TRUE(frame->ListContents().empty());
    ASSERT_EQ(listBoxes->shown.size(), 1u);
    EXPECT_EQ(listBoxes->shown[0].rows,
              std::vector<wxString>{wxS("LISTDB.TDL: the file is damaged and cannot be read")});
}

// A lists file cut short says in plain words which lists could not be
// read, by name, in one line; the reader's item numbers and byte offsets
// come only after, in parentheses. The lists wholly in the file open.
TEST_F(FileWindowTest, ListsFileCutShortNamesTheListsLost)
{
    struct Row {
        const char* name;
        const char* set;
        const char* cutAfter;  // the file ends after the first of these bytes
        const wchar_t* lost;
        std::vector<std::vector<std::wstring>> opened;
    };
    const Row rows[] = {
        {"in the second list",
         "CUT2.SET",
         "Bossa Lesson",
         L"the list 'Warm Up'",
         {{L"Evening Set", L"Harbour Lights", L"Night Train", L"Waltz Practice"}}},
        {"in the first list",
         "CUT1.SET",
         "Harbour Lights",
         L"the lists 'Evening Set' and 'Warm Up'",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path demo = Demo(row.set);
        const fs::path lists = demo / "TuneDeck" / "LISTDB.TDL";
        std::string bytes;
        {
            std::ifstream in(lists, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const size_t at = bytes.find(row.cutAfter);
        ASSERT_NE(at, std::string::npos);
        fs::resize_file(lists, at + std::strlen(row.cutAfter));
        listBoxes->shown.clear();
        MessageBoxScript none;
        frame->SetModified(false);
        frame->OpenSET(Path(demo));
        EXPECT_EQ(none.Asked().size(), 0u);
        EXPECT_EQ(frame->ListContents(), row.opened);
        ASSERT_EQ(listBoxes->shown.size(), 1u);
        ASSERT_EQ(listBoxes->shown[0].rows.size(), 1u);
        const wxString line = listBoxes->shown[0].rows[0];
        const wxString plain = wxS("LISTDB.TDL: the file is cut short; ") + wxString(row.lost) +
                               wxS(" could not be read (item ");
        EXPECT_TRUE(line.StartsWith(plain)) << line;
        EXPECT_TRUE(line.EndsWith(wxS(")"))) << line;
        // No offset before the plain words.
        EXPECT_GT(line.find(wxS("byte")), line.find(wxS("(item "))) << line;
    }
}

// New, Open and Quit go on only after a save that wrote the book.
// A bank file whose name is no UTF-8 is read and its entries saved back; a
// member that cannot be read is reported and kept by every save byte for
// byte, and so is every other member of the TuneDeck folder that opening
// did not read.
TEST_F(FileWindowTest, OddNamesAreReadAndUnreadMembersKept)
{
    const fs::path demo = Demo();
    const fs::path banks = demo / "TuneDeck" / "SONGDB.TDD";
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(banks)) files.push_back(item.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    // clang-format off
    const std::string odd = "BANK\xff" "1.TDD";
    const std::string unreadable = "BANK\xfe" "9.TDD";
    // clang-format on
    fs::rename(files[0], banks / odd);
    std::ofstream(banks / unreadable, std::ios::binary) << "not a resource file";
    std::ofstream(demo / "TuneDeck" / "NOTES.TXT") << "mine";
    fs::create_directories(demo / "TuneDeck" / "EXTRA");
    std::ofstream(demo / "TuneDeck" / "EXTRA" / "\xc0.bin") << "more";
    auto sorted = [](std::vector<std::wstring> names) {
        std::sort(names.begin(), names.end());
        return names;
    };

    frame->OpenSET(Path(demo));
    EXPECT_EQ(sorted(frame->BookNames()), sorted(DemoNames()));
    ASSERT_EQ(listBoxes->shown.size(), 1u);
    const wxString shownName = DisplayPath(FromNativeName(unreadable));
    EXPECT_EQ(listBoxes->shown[0].rows,
              std::vector<wxString>{shownName + wxS(": the file is damaged and cannot be read")});

    frame->SetModified(true);
    MessageBoxScript boxes({wxYES});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    const auto saved = Tree(demo / "TuneDeck");
    EXPECT_EQ(saved.at("SONGDB.TDD/" + unreadable), "not a resource file");
    EXPECT_EQ(saved.at("NOTES.TXT"), "mine");
    EXPECT_EQ(saved.at("EXTRA/\xc0.bin"), "more");
    EXPECT_EQ(saved.count("SONGDB.TDD/" + odd), 0u);  // its entries are in the files written

    frame->SetModified(false);
    frame->OpenSET(Path(demo));
    EXPECT_EQ(sorted(frame->BookNames()), sorted(DemoNames()));
    frame->SetModified(true);
    boxes.Queue(wxYES);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    // The same: neither carries the marks of the save that wrote it.
    EXPECT_EQ(saved.count(Native(kBuildMarkName)) + saved.count(Native(kDoneMarkName)), 0u);
    EXPECT_EQ(Tree(demo / "TuneDeck"), saved);
}

// What the window counts as read after a save is what that save wrote,
// never a listing: a file another program puts into the TuneDeck right
// after the swap (as the save records its marks beside it) is none the
// save replaces, so the next save of the same window keeps it unasked.
TEST_F(FileWindowTest, FileAddedAsTheSaveEndsIsKeptByTheNextSave)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Edited");
    FailingIO adding;
    bool added = false;
    setfoldertest::SInstalledRecordStep installing;
    adding.before = [&](const std::string& step) {
        if (added || !installing(step)) return;
        added = true;
        setfoldertest::WriteFile(demo / "TuneDeck" / "USER.TXT", "another program's");
    };
    frame->SetSetFolderIO(&adding);
    {
        MessageBoxScript none;
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    }
    frame->SetSetFolderIO(nullptr);
    ASSERT_TRUE(added);
    EXPECT_EQ(frame->GetReadMembers().count(wxS("USER.TXT")), 0u);
    frame->AddEntry(L"Edited again");
    {
        MessageBoxScript none;
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        EXPECT_EQ(none.Asked().size(), 0u);
    }
    EXPECT_EQ(Bytes(demo / "TuneDeck" / "USER.TXT"), "another program's");
    // Untouched since, the TuneDeck is saved again without a question.
    frame->AddEntry(L"Edited once more");
    {
        MessageBoxScript none;
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
        EXPECT_EQ(none.Asked().size(), 0u);
    }
    EXPECT_EQ(Bytes(demo / "TuneDeck" / "USER.TXT"), "another program's");
    frame->SetModified(false);
    frame->OpenSET(Path(demo));
    const auto book = frame->BookNames();
    EXPECT_NE(std::find(book.begin(), book.end(), L"Edited again"), book.end());
}

// A file another program rewrites in the TuneDeck right after the swap,
// in place, with its size and times kept, changed the TuneDeck the save
// installed: the next save of the same window asks first, and No leaves
// that file as it was rewritten.
TEST_F(FileWindowTest, FileRewrittenAsTheSaveEndsIsAskedAboutByTheNextSave)
{
    const fs::path demo = Demo();
    const fs::path lists = demo / "TuneDeck" / "LISTDB.TDL";
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Edited");
    FailingIO rewriting;
    std::string theirs;
    setfoldertest::SInstalledRecordStep installing;
    rewriting.before = [&](const std::string& step) {
        if (!theirs.empty() || !installing(step)) return;
        struct stat was {};
        ASSERT_EQ(::stat(lists.c_str(), &was), 0);
        theirs = Bytes(lists);
        ASSERT_FALSE(theirs.empty());
        theirs[0] = static_cast<char>(theirs[0] ^ 0x20);
        std::fstream(lists, std::ios::in | std::ios::out | std::ios::binary) << theirs;
        const timespec times[2] = {was.st_atim, was.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, lists.c_str(), times, 0), 0);
    };
    frame->SetSetFolderIO(&rewriting);
    {
        MessageBoxScript none;
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    }
    frame->SetSetFolderIO(nullptr);
    ASSERT_FALSE(theirs.empty());
    frame->AddEntry(L"Edited again");
    MessageBoxScript no({wxNO});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Declined);
    ASSERT_EQ(no.Asked().size(), 1u);
    EXPECT_TRUE(no.Asked()[0].message.Contains(wxS("was changed by another program")))
        << no.Asked()[0].message;
    EXPECT_EQ(Bytes(lists), theirs);
    frame->SetModified(false);
}

// Names round-trip byte for byte through their text.
TEST(SetFolderNames, EveryByteStringRoundTrips)
{
    const std::vector<std::string> names = {// clang-format off
        "BANK01.TDD", "BANK\xff" "2.TDD", "\xc3\xa9t\xc3\xa9", "\xed\xb2\x80", "\xf0\x9f\x8e\xb5",
        "\xc0\xaf", "\xf4\x90\x80\x80", "\xe2\x82", "\x80\xbf", std::string("\xf4\x80\x81\x81")};
    // clang-format on
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ToNativeName(FromNativeName(name)), name);
    }
    EXPECT_EQ(FromNativeName("\xc3\xa9"), wxString(L"\u00e9"));
    EXPECT_EQ(DisplayPath(FromNativeName("A\xff")), wxString(L"A\ufffd"));
}

// Save As changes the SET path only when its save succeeded: after a
// declined or failed one, Save writes where the user saved before.
TEST_F(FileWindowTest, SaveAsThatDidNotSaveKeepsTheSetPath)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    frame->AddEntry(L"Mine");
    frame->AddList(L"Empty", 0);
    const wxString opened = frame->GetSetPath();
    const wxString title = frame->GetTitle();
    const fs::path other = root / "OTHER.SET";
    {
        FolderScript chooser({Path(other)});
        MessageBoxScript boxes({wxNO});
        EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Declined);
        EXPECT_EQ(frame->GetSetPath(), opened);
        EXPECT_EQ(frame->GetTitle(), title);
    }
    {
        FailingIO failing;
        failing.failing = {0};
        frame->SetSetFolderIO(&failing);
        FolderScript chooser({Path(other), wxString()});
        MessageBoxScript boxes({wxYES, wxOK});
        EXPECT_EQ(frame->SaveAs(), frmTDEdit::ESaveResult::Failed);
        EXPECT_EQ(frame->GetSetPath(), opened);
        EXPECT_EQ(frame->GetTitle(), title);
        frame->SetSetFolderIO(nullptr);
    }
    MessageBoxScript boxes({wxYES});
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Saved);
    EXPECT_FALSE(fs::exists(other));
    frame->SetModified(false);
    frame->OpenSET(Path(demo));
    const auto names = frame->BookNames();
    EXPECT_NE(std::find(names.begin(), names.end(), L"Mine"), names.end());
}

// A write the file system refuses (beyond the process's file size limit)
// fails the save naming the user's SET, never the folder being built, and
// leaves the SET as it was; a reason the system gave is named with it, once
// (a full disk), and so is a SET the system will not write into. Each
// message says that the SET was not changed and what the user can do.
TEST_F(FileWindowTest, RefusedWriteNamesTheSetAndTheReason)
{
    const fs::path demo = Demo();
    frame->OpenSET(Path(demo));
    frame->SetModified(true);
    const auto before = Tree(demo);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tiny = old;
    // Room for the marks (a removal mark records the build's few entries),
    // not for a bank file.
    tiny.rlim_cur = 2048;
    ASSERT_GT(fs::file_size(demo / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD"), tiny.rlim_cur);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    MessageBoxScript boxes({wxOK, wxOK, wxOK});
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const auto result = frame->Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, frmTDEdit::ESaveResult::Failed);
    // Said once: the exporter's lines about the same write are not said
    // again.
    ASSERT_EQ(boxes.Asked().size(), 1u);
    for (const auto& box : boxes.Asked())
        EXPECT_EQ(box.message.Find(wxS("TuneDeck.new")), wxNOT_FOUND) << box.message.utf8_string();
    EXPECT_TRUE(boxes.Asked().back().message.StartsWith(wxS("Error saving Data file in the SET '") +
                                                        Path(demo) + wxS("/'")))
        << boxes.Asked().back().message.utf8_string();
    EXPECT_TRUE(boxes.Asked().back().message.EndsWith(kUnchanged))
        << boxes.Asked().back().message.utf8_string();
    EXPECT_EQ(Tree(demo), before);
    EXPECT_TRUE(frame->IsModified());

    // A full disk as the system reports it.
    class FullDisk : public CLocalSetFolderIO {
    public:
        TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter&, IMadeListener*) override
        {
            // The reason travels with the answer: errno says nothing by
            // the time the window reads it.
            const TIOResultOf<int> full{0, CIOResult::Failure(ENOSPC)};
            errno = 0;
            return full;
        }
    } full;
    frame->SetSetFolderIO(&full);
    boxes.Queue(wxOK);
    EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
    ASSERT_EQ(boxes.Asked().size(), 2u);
    EXPECT_EQ(boxes.Asked().back().message,
              wxS("Error saving Data file in the SET '") + Path(demo) + wxS("/':\r\n") +
                  wxString::FromUTF8(std::strerror(ENOSPC)) + kUnchanged);
    EXPECT_EQ(Tree(demo), before);

    // A SET the system will not write into (a stick locked, a folder
    // without write permission): what failed is the new TuneDeck folder,
    // not the TuneDeck that exists.
    frame->SetSetFolderIO(nullptr);
    for (const int error : {EROFS, EACCES}) {
        FailingIO readOnly;
        readOnly.failing = {0};
        readOnly.error = error;
        frame->SetSetFolderIO(&readOnly);
        boxes.Queue(wxOK);
        EXPECT_EQ(frame->Save(), frmTDEdit::ESaveResult::Failed);
        frame->SetSetFolderIO(nullptr);
        ASSERT_EQ(readOnly.steps.at(0), "make TuneDeck.tmp");
        EXPECT_EQ(boxes.Asked().back().message,
                  wxS("The new TuneDeck folder could not be made in the SET '") + Path(demo) +
                      wxS("/':\r\n") + wxString::FromUTF8(std::strerror(error)) + kUnchanged);
        EXPECT_EQ(Tree(demo), before);
    }
    EXPECT_EQ(boxes.Asked().size(), 4u);
}

TEST_F(FileWindowTest, ClearingGoesOnOnlyAfterARealSave)
{
    const fs::path demo = Demo();
    struct Row {
        const char* name;
        int command;
        std::vector<wxString> folders;  // the Save As chooser's answers
        bool goesOn;
    };
    const Row rows[] = {
        {"New, Save As cancelled", ID_MENU_NEW, {wxString()}, false},
        {"Quit, Save As cancelled", ID_MENU_QUIT, {wxString()}, false},
        {"New, saved", ID_MENU_NEW, {Path(root / "NEWBOOK.SET")}, true},
        {"Quit, saved", ID_MENU_QUIT, {Path(root / "QUIT.SET")}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!frame) frame = CreateMainFrame<FileFrame>();
        ASSERT_NE(frame, nullptr);
        frame->AddEntry(L"Unsaved");
        wxWeakRef<wxWindow> alive(frame);
        FolderScript chooser(row.folders);
        MessageBoxScript boxes({wxYES});
        frame->Command(row.command);
        PumpUntilSettled();
        EXPECT_EQ(boxes.Asked().size(), 1u);
        if (row.command == ID_MENU_QUIT) {
            EXPECT_EQ(!alive, row.goesOn);
            if (!alive) {
                frame = nullptr;
                continue;
            }
        }
        EXPECT_EQ(Entries(), row.goesOn ? 0u : 1u);
        EXPECT_EQ(frame->IsModified(), !row.goesOn);
        frame->SetModified(false);
        ASSERT_TRUE(frame->ClearAll());
    }
    // The Open command: a cancelled save keeps the book, the chooser's folder
    // is not read.
    if (!frame) frame = CreateMainFrame<FileFrame>();
    ASSERT_NE(frame, nullptr);
    frame->AddEntry(L"Unsaved");
    FolderScript chooser({Path(demo), wxString()});
    MessageBoxScript boxes({wxYES});
    frame->Command(ID_MENU_OPEN);
    EXPECT_EQ(chooser.asked[0], "Select a .SET folder to read from");
    EXPECT_EQ(frame->BookNames(), std::vector<std::wstring>{L"Unsaved"});
}

// The lines a shown dialog's labels hold, in the order the dialog made
// them, with the label of each.
void LabelLines(wxWindow* window, std::vector<std::pair<wxStaticText*, wxString>>& lines)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            for (const wxString& line : wxSplit(label->GetLabel(), '\n', '\0'))
                if (!line.empty()) lines.emplace_back(label, line);
        }
        LabelLines(child, lines);
    }
}

// The restore question of a newer whole build, as the message box shows it
// on the screen the tests run on (at scale 1 and on the small screen of
// scale 2): its paragraphs wrap to the box's width, so no line holds a
// single word inside a sentence where the word after it would have fitted
// on that line. Where the runs have the accessibility bus on, the keyboard
// entries run this too.
class KeyboardReachRestoreQuestionTest : public FileWindowTest {};

TEST_F(KeyboardReachRestoreQuestionTest, TheQuestionWrapsWithoutLoneWords)
{
    const fs::path killed = root / "killed" / "DEMO.SET";
    ASSERT_NO_FATAL_FAILURE(CopyOfAKilledSave(killed));
    ASSERT_TRUE(ShowAndWait(frame));
    wxString said;
    std::vector<std::string> lone;
    // Measured while the box is shown, in its labels' font.
    ModalActions read({[&](wxDialog* dialog) {
        std::vector<std::pair<wxStaticText*, wxString>> lines;
        LabelLines(dialog, lines);
        int widest = 0;
        for (const auto& [label, line] : lines) {
            said << line << wxS(" ");
            widest = std::max(widest, label->GetTextExtent(line).x);
        }
        for (size_t k = 0; k + 1 < lines.size(); ++k) {
            const wxString& line = lines[k].second;
            if (line.Contains(wxS(" ")) || line.EndsWith(wxS(".")) || line.EndsWith(wxS("?")))
                continue;
            const wxString joined = line + wxS(" ") + lines[k + 1].second.BeforeFirst(' ');
            if (lines[k].first->GetTextExtent(joined).x <= widest)
                lone.push_back((line + wxS(" / ") + lines[k + 1].second).utf8_string());
        }
        dialog->EndModal(wxID_NO);
    }});
    frame->SetModified(false);
    frame->OpenSET(Path(killed));
    ASSERT_TRUE(PumpUntil([&] { return read.Left() == 0; }, kWindowManagerMs))
        << "the question was not asked";
    EXPECT_NE(said.Find(wxS("Do you want to restore the newer copy?")), wxNOT_FOUND) << said;
    EXPECT_EQ(lone, std::vector<std::string>());
}

}  // namespace
