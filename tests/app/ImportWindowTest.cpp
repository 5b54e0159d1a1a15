// The import of song files from the main window under Xvfb: MP3 files with
// ID3 tags written by id3lib, MIDI and karaoke files, a file of another
// extension, each on a drive of a faked drive list (a labelled medium, a
// medium without label, the system drive), the file dialog's request, the
// selection afterwards, and a taken name kept or a batch cancelled in the
// name conflict dialog.
#include "app/ListMessageBox.h"
#include "app/MainMenus.h"
#include "app/NameConflict.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/DriveUnits.h"
#include "app/SongFileBytes.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>
#include <id3/globals.h>
#include <id3/tag.h>

#include <dlfcn.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using Lumora::Ordivo::SingleTDSongStorage;

namespace {

using Bytes = std::vector<unsigned char>;
using SongPtr = std::shared_ptr<SingleTDSongStorage>;

// A format-0 MIDI file: tempo 100, meter 3/4, key D major, one note.
// clang-format off
const Bytes kMidiFile = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80,  //
    'M', 'T', 'r', 'k', 0, 0, 0, 34,                         //
    0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,                // tempo 600000 us
    0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,          // 3/4
    0x00, 0xFF, 0x59, 0x02, 0x02, 0x00,                      // D major
    0x00, 0x90, 0x3C, 0x64,                                  //
    0x83, 0x00, 0x80, 0x3C, 0x00,                            //
    0x00, 0xFF, 0x2F, 0x00,                                  //
};
// clang-format on

using songfiles::MidiWithTempo;
using songfiles::MidiWithTuning;

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// An MP3-like file: frame bytes, then an ID3v2.3 tag written by id3lib.
void WriteMp3(const std::filesystem::path& path, const char* artist, const char* title)
{
    WriteBytes(path, Bytes(256, 0xFF));
    ID3_Tag tag;
    tag.Link(path.c_str(), static_cast<flags_t>(ID3TT_NONE));
    for (const auto& [id, text] :
         {std::make_pair(ID3FID_LEADARTIST, artist), std::make_pair(ID3FID_TITLE, title)}) {
        if (!text) continue;
        // The tag takes the frame.
        auto* frame = new ID3_Frame(id);
        frame->GetField(ID3FN_TEXT)->Set(text);
        tag.AttachFrame(frame);
    }
    tag.SetSpec(ID3V2_3_0);
    tag.Update(ID3TT_ID3V2);
}

class FakeDrives : public TDFields::IDriveList {
public:
    std::vector<TDFields::SDrive> drives;
    std::vector<TDFields::SDrive> GetDrives() override { return drives; }
};

// Answers the name conflict dialog, whenever one shows, with a button
// (wxID_OK: the choice it opens with, keeping the original; wxID_CANCEL:
// stop the batch).
class NameConflictAnswers : public wxEventFilter {
public:
    explicit NameConflictAnswers(std::deque<int> buttons) : answers(std::move(buttons))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~NameConflictAnswers() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        // Controls are shown too: only a dialog is looked at.
        auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject());
        if (!dialog || wxString(dialog->GetClassInfo()->GetClassName()) != "frmNameConflict")
            return Event_Skip;
        ++shown;
        if (auto* conflict = dynamic_cast<frmNameConflict*>(dialog)) {
            messages.push_back(conflict->message->GetLabelText());
            files.push_back(conflict->fileLine->IsShown() ? conflict->fileLine->GetLabelText()
                                                          : wxString());
        }
        int button = wxID_CANCEL;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected name conflict";
        } else {
            button = answers.front();
            answers.pop_front();
        }
        dialog->CallAfter([dialog, button] {
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(dialog->FindWindow(button));
            dialog->GetEventHandler()->ProcessEvent(click);
        });
        return Event_Skip;
    }
    int shown = 0;
    // Per showing: the message and the line naming the file imported.
    std::vector<wxString> messages;
    std::vector<wxString> files;

private:
    std::deque<int> answers;
};

class ImportFrame : public frmTDEdit {
public:
    // An answer to the name conflict dialog given in place of showing it:
    // the choice checked and the name typed (none: the name it offers).
    struct SConflictAnswer {
        wxRadioButton* frmNameConflict::*choice;
        const wchar_t* name;
    };
    // While answers are queued, the name conflict dialog takes them, each
    // ending it with OK; otherwise it is shown.
    std::deque<SConflictAnswer> conflictAnswers;
    int conflictShowings = 0;
    // The list message boxes shown (ended with OK): message and rows.
    std::vector<std::pair<wxString, std::vector<wxString>>> listBoxes;

    SongPtr Find(const wchar_t* name) const
    {
        const int index = songsStore->FindByName(name);
        return index >= 0 ? songsStore->GetAt(index) : nullptr;
    }
    std::vector<std::wstring> SelectedNames() const
    {
        std::vector<std::wstring> names;
        for (Lumora::Pellis::IVirtualRow* row = dataList->GetFirstSelected(); row;
             row = row->GetNextSelected())
            if (const auto entry = dataView->GetSong(row)) names.push_back(entry->GetName(0));
        std::sort(names.begin(), names.end());
        return names;
    }
    Lumora::Pellis::wxVirtualReport* DataList() const { return dataList; }

protected:
    int RunModalDialog(wxDialog& dialog) override
    {
        if (auto* box = dynamic_cast<ListMessageBox*>(&dialog)) {
            std::vector<wxString> rows;
            for (int row = 0; row < box->GetGrid()->GetNumberRows(); ++row)
                rows.push_back(box->GetGrid()->GetCellValue(row, 0));
            listBoxes.emplace_back(box->GetMessageText()->GetLabel(), rows);
            return wxID_OK;
        }
        auto* conflict = dynamic_cast<frmNameConflict*>(&dialog);
        if (!conflict || conflictAnswers.empty()) return frmTDEdit::RunModalDialog(dialog);
        ++conflictShowings;
        const SConflictAnswer answer = conflictAnswers.front();
        conflictAnswers.pop_front();
        (conflict->*answer.choice)->SetValue(true);
        if (answer.name) conflict->newName->ChangeValue(answer.name);
        return wxID_OK;
    }
};

class ImportTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        folder = MakeTestFolder("td-import-");
        // "/" is the system drive; two media mounted inside the test's folder.
        drives.drives = {{'C', L"LUMO SYSTEM", "/"},
                         {'E', L"MUSIC", (folder / "media" / "MUSIC").string()},
                         {'F', L"", (folder / "media" / "disk").string()}};
        TDFields::SetDriveList(&drives);
        frame = CreateMainFrame<ImportFrame>();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // Gone before the product database it shows is replaced.
        DestroyAndWait(frame);
        TDFields::SetDriveList(nullptr);
        std::filesystem::remove_all(folder);
        FixtureProductsTest::TearDown();
    }
    wxArrayString Paths(const std::vector<std::filesystem::path>& paths) const
    {
        wxArrayString out;
        for (const auto& path : paths) out.push_back(wxString::FromUTF8(path.string()));
        return out;
    }
    std::filesystem::path folder;
    FakeDrives drives;
    ImportFrame* frame = nullptr;
};

TEST_F(ImportTest, EachFileGivesAnEntryWithItsTagsAndUnit)
{
    const auto music = folder / "media" / "MUSIC";
    const auto disk = folder / "media" / "disk";
    WriteMp3(music / "Songs" / "tagged.mp3", "Stan Getz", "The Girl From Ipanema Remastered");
    WriteMp3(music / "untitled.MP3", "Nobody", nullptr);
    WriteBytes(disk / "Midi" / "Waltz.MID", kMidiFile);
    WriteBytes(music / "Kara Song.kar", kMidiFile);
    WriteBytes(music / "notes.txt", Bytes{'x'});
    WriteBytes(folder / "Root Song.mid", kMidiFile);
    // A file name with a character above U+FFFF (U+1F600).
    const std::filesystem::path smile =
        music / std::filesystem::u8path("Smile \xF0\x9F\x98\x80.mid");
    WriteBytes(smile, kMidiFile);

    struct Row {
        const char* name;
        const wchar_t* entry;
        uint8_t type;
        const wchar_t* artist;
        const wchar_t* linked;  // the unit and path the instrument finds it by
        int tempo;              // -1: not checked
        const wchar_t* meter;
        const wchar_t* key;
    };
    const std::wstring systemFolder = L"[LUMO SYSTEM]" + [&] {
        std::wstring path = folder.wstring();
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return path;
    }();
    const std::wstring rootSong = systemFolder + L"\\Root Song.mid";
    // clang-format off
    const Row rows[] = {
        {"MP3 named by its title tag, cut to 17, on the labelled medium", L"The Girl From Ipa",
         Lumora::Ordivo::kSongMp3, L"Stan Getz", L"[MUSIC]\\Songs\\tagged.mp3", -1, nullptr, nullptr},
        {"MP3 without title tag named after its file", L"untitled", Lumora::Ordivo::kSongMp3, L"Nobody",
         L"[MUSIC]\\untitled.MP3", -1, nullptr, nullptr},
        {"MIDI file on a medium without label keeps the drive", L"Waltz", Lumora::Ordivo::kSongMidi, L"",
         L"F:\\Midi\\Waltz.MID", 100, L"3/4", L"Dmaj"},
        {"karaoke file is a MIDI entry", L"Kara Song", Lumora::Ordivo::kSongMidi, L"", L"[MUSIC]\\Kara Song.kar",
         100, L"3/4", L"Dmaj"},
        {"another extension gives a style without linked file", L"notes", Lumora::Ordivo::kSongStyle, L"", L"", -1,
         nullptr, nullptr},
        {"a file on the system drive", L"Root Song", Lumora::Ordivo::kSongMidi, L"", rootSong.c_str(), 100, nullptr,
         nullptr},
        // The book holds 16-bit text: a wider character in a file name
        // becomes U+FFFD in the entry's name and linked file, as it would be
        // stored, so a name that saving would make taken is taken now.
        {"a character above U+FFFF in the file name", L"Smile \uFFFD", Lumora::Ordivo::kSongMidi, L"",
         L"[MUSIC]\\Smile \uFFFD.mid", -1, nullptr, nullptr},
    };
    // clang-format on

    SFileChooserRequest asked;
    SetFileChooserHandler([&](const SFileChooserRequest& request, wxArrayString& out) {
        asked = request;
        // clang-format off
        out = Paths({music / "Songs" / "tagged.mp3", music / "untitled.MP3", disk / "Midi" / "Waltz.MID",
                     music / "Kara Song.kar", music / "notes.txt", folder / "Root Song.mid", smile});
        // clang-format on
        return static_cast<int>(wxID_OK);
    });
    frame->Show(true);
    wxCommandEvent command(wxEVT_MENU, ID_MENU_IMPORT_FILES);
    frame->GetEventHandler()->ProcessEvent(command);

    EXPECT_EQ(asked.parent, frame);
    EXPECT_EQ(asked.message, "Import songs");
    EXPECT_EQ(asked.defaultDir, "");
    EXPECT_EQ(asked.defaultFile, "");
    EXPECT_EQ(asked.wildcard, "All Songs files (*.mp3, *.mid, *.kar)|*.mp3;*.mid;*.kar");
    EXPECT_EQ(asked.style, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_CHANGE_DIR);

    ASSERT_EQ(frame->GetSongsStore()->GetCount(), 7u);
    std::vector<std::wstring> names;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        names.push_back(row.entry);
        const SongPtr entry = frame->Find(row.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetType(), row.type);
        EXPECT_EQ(entry->GetArtist(), row.artist);
        EXPECT_EQ(entry->GetResourcePath(), row.linked);
        if (row.tempo >= 0) {
            EXPECT_EQ(entry->GetTempo(), row.tempo);
        }
        if (row.meter) {
            EXPECT_EQ(entry->GetMeterText(), row.meter);
        }
        if (row.key) {
            EXPECT_EQ(entry->GetKeyText(), row.key);
        }
    }
    EXPECT_TRUE(frame->IsModified());
    EXPECT_TRUE(frame->IsEnabled());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(frame->SelectedNames(), names);
    EXPECT_TRUE(PumpUntil([&] {
        wxWindow* focus = GetFocusedWindow();
        return focus == frame->DataList() || focus == frame->DataList()->GetRowsWindow();
    }));
}

// The patterns of a wildcard match letters in either case; the texts the
// user reads stay.
TEST(CaseInsensitiveWildcardTest, EveryPatternLetterInBothCases)
{
    struct Row {
        const char* name;
        const char* wildcard;
        const char* expected;
    };
    // clang-format off
    const Row rows[] = {
        {"the import's song files", "All Songs files (*.mp3, *.mid, *.kar)|*.mp3;*.mid;*.kar",
         "All Songs files (*.mp3, *.mid, *.kar)|*.[mM][pP]3;*.[mM][iI][dD];*.[kK][aA][rR]"},
        {"capitals and every file", "Text files (*.txt)|*.TXT|All files|*.*",
         "Text files (*.txt)|*.[tT][xX][tT]|All files|*.*"},
        {"patterns alone", "*.Mid", "*.[mM][iI][dD]"},
        {"a bracket kept as written", "Songs|*.[mk]ar;?x", "Songs|*.[mk][aA][rR];?[xX]"},
        {"an empty wildcard", "", ""},
        {"letters beyond ASCII stay", "Lieder|*.\xC3\xA4", "Lieder|*.\xC3\xA4"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CaseInsensitiveWildcard(wxString::FromUTF8(row.wildcard)),
                  wxString::FromUTF8(row.expected));
    }
}

// The window system's own file chooser, as Import shows it: its filter keeps
// the text the user reads and shows song files whatever the case of their
// extension (the instrument names them SONG.MID), and no other file.
TEST_F(ImportTest, TheFileChooserShowsSongFilesInAnyCase)
{
    // GTK's calls, looked up in the toolkit that wxWidgets has loaded.
    struct SFilterInfo {  // GtkFileFilterInfo
        int contains;
        const char* filename;
        const char* uri;
        const char* displayName;
        const char* mimeType;
    };
    using GetFilter = void* (*)(void*);
    using FilterName = const char* (*)(void*);
    using Filter = int (*)(void*, const SFilterInfo*);
    const auto getFilter =
        reinterpret_cast<GetFilter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filter"));
    const auto filterName =
        reinterpret_cast<FilterName>(dlsym(RTLD_DEFAULT, "gtk_file_filter_get_name"));
    const auto filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
    if (!getFilter || !filterName || !filter) GTEST_SKIP() << "not GTK's file chooser";
    constexpr int kDisplayName = 1 << 2;  // GTK_FILE_FILTER_DISPLAY_NAME

    struct Row {
        const char* file;
        bool shown;
    };
    const Row rows[] = {{"SONG.MID", true}, {"song.mid", true},  {"Song.Kar", true},
                        {"SONG.MP3", true}, {"tune.mP3", true},  {"SONG.TXT", false},
                        {"SONGMID", false}, {"song.midi", false}};
    using Respond = void (*)(void*, int);
    const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    ASSERT_NE(respond, nullptr);
    constexpr int kCancel = -6;  // GTK_RESPONSE_CANCEL
    // The chooser is the toolkit's own modal dialog: it is looked at from
    // inside its modal loop, then cancelled as its Cancel button does.
    class SChooserHook : public wxModalDialogHook {
    public:
        std::function<void(wxDialog*)> action;
        int entered = 0;

    protected:
        int Enter(wxDialog* dialog) override
        {
            // The file dialog's own ShowModal and the dialog's it calls
            // both announce it: it is answered once.
            if (dynamic_cast<wxFileDialog*>(dialog) && ++entered == 1)
                dialog->CallAfter([this, dialog] { action(dialog); });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    } hook;
    wxString shownFilter;
    std::vector<std::string> wrong;
    hook.action = [&](wxDialog* dialog) {
        void* current = getFilter(dialog->GetHandle());
        if (current) {
            shownFilter = wxString::FromUTF8(filterName(current));
            for (const Row& row : rows) {
                const SFilterInfo info{kDisplayName, nullptr, nullptr, row.file, nullptr};
                if ((filter(current, &info) != 0) != row.shown) wrong.push_back(row.file);
            }
        }
        respond(dialog->GetHandle(), kCancel);
    };
    hook.Register();
    wxCommandEvent command(wxEVT_MENU, ID_MENU_IMPORT_FILES);
    frame->GetEventHandler()->ProcessEvent(command);
    hook.Unregister();
    EXPECT_GE(hook.entered, 1);
    EXPECT_EQ(shownFilter, "All Songs files (*.mp3, *.mid, *.kar)");
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 0u);
}

TEST_F(ImportTest, CancelInTheFileDialogImportsNothing)
{
    SetFileChooserHandler(
        [](const SFileChooserRequest&, wxArrayString&) { return static_cast<int>(wxID_CANCEL); });
    wxCommandEvent command(wxEVT_MENU, ID_MENU_IMPORT_FILES);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 0u);
    EXPECT_FALSE(frame->IsModified());
}

// Keeping the original changes nothing: the book stays unmodified, the
// existing entry keeps its linked file and is the one selected.
TEST_F(ImportTest, KeepingTheOriginalChangesNothing)
{
    const auto music = folder / "media" / "MUSIC";
    WriteBytes(music / "Waltz.mid", kMidiFile);
    auto existing = std::make_shared<SingleTDSongStorage>(L"Waltz", Lumora::Ordivo::kSongMidi,
                                                          frame->GetTargetBank());
    existing->SetResourceFile(L"E:\\Old\\Waltz.mid");
    ASSERT_TRUE(frame->GetSongsStore()->Add(existing));
    frame->SetModified(false);

    NameConflictAnswers answers({wxID_OK});
    EXPECT_EQ(frame->ImportFiles(Paths({music / "Waltz.mid"})), 1);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    EXPECT_EQ(frame->Find(L"Waltz"), existing);
    EXPECT_EQ(existing->GetResourcePath(), L"E:\\Old\\Waltz.mid");
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->SelectedNames(), std::vector<std::wstring>{L"Waltz"});
}

// Names taken inside one import are found as they are taken: an entry that
// overwrote one of the book (and took its selection number), an entry
// renamed in the dialog and added, and the name of a file added before.
TEST_F(ImportTest, NamesTakenDuringTheImportAreFound)
{
    // clang-format off
    const auto music = folder / "media" / "MUSIC";
    const std::vector<std::filesystem::path> files = {music / "a" / "Song.mid", music / "b" / "Song.mid",
                                                      music / "c" / "Song 2.mid", music / "d" / "Fresh.mid",
                                                      music / "e" / "Fresh.mid"};
    // clang-format on
    for (const auto& file : files) WriteBytes(file, kMidiFile);
    auto old = std::make_shared<SingleTDSongStorage>(L"Song", Lumora::Ordivo::kSongMidi,
                                                     frame->GetTargetBank());
    old->SetSelectionNumber(5);
    ASSERT_TRUE(frame->GetSongsStore()->Add(old));
    ASSERT_TRUE(frame->GetSongsStore()->Add(std::make_shared<SingleTDSongStorage>(
        L"Other", Lumora::Ordivo::kSongMidi, frame->GetTargetBank())));

    frame->conflictAnswers = {
        {&frmNameConflict::overwriteChoice, nullptr},  // a/Song over the book's Song
        {&frmNameConflict::renameChoice, L"Other"},    // b/Song: a name of the book,
        {&frmNameConflict::renameChoice, L"Song 2"},   // then a free one
        {&frmNameConflict::keepChoice, nullptr},       // c/Song 2, the renamed b/Song
        {&frmNameConflict::keepChoice, nullptr},       // e/Fresh, added from d
    };
    EXPECT_EQ(frame->ImportFiles(Paths(files)), 5);
    EXPECT_EQ(frame->conflictShowings, 5);
    EXPECT_TRUE(frame->conflictAnswers.empty());
    const auto* store = frame->GetSongsStore();
    ASSERT_EQ(store->GetCount(), 4u);
    std::vector<std::wstring> names;
    for (const auto& entry : store->GetEntries()) names.push_back(entry->GetName(0));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Song", L"Other", L"Song 2", L"Fresh"}));
    EXPECT_NE(store->GetAt(0), old);
    EXPECT_EQ(store->GetAt(0)->GetSelectionNumber(), 5u);
    EXPECT_EQ(store->FindBySelectionNumber(5), 0);
    EXPECT_EQ(frame->SelectedNames(), (std::vector<std::wstring>{L"Fresh", L"Song", L"Song 2"}));
}

// Cancel in the name conflict dialog on the third of five files keeps the
// first two and stops; the question named the file, and the user is told
// how many files were not imported.
TEST_F(ImportTest, CancelInTheNameConflictStopsTheBatch)
{
    const auto music = folder / "media" / "MUSIC";
    std::vector<std::filesystem::path> files;
    for (const char* name : {"One", "Two", "Three", "Four", "Five"}) {
        files.push_back(music / (std::string(name) + ".mid"));
        WriteBytes(files.back(), kMidiFile);
    }
    ASSERT_TRUE(frame->GetSongsStore()->Add(std::make_shared<SingleTDSongStorage>(
        L"Three", Lumora::Ordivo::kSongMidi, frame->GetTargetBank())));

    NameConflictAnswers answers({wxID_CANCEL});
    MessageBoxScript boxes({wxOK});
    EXPECT_EQ(frame->ImportFiles(Paths(files)), 2);
    EXPECT_EQ(answers.shown, 1);
    EXPECT_EQ(answers.messages,
              std::vector<wxString>{"A Resource with the same name already exists: 'Three'"});
    EXPECT_EQ(answers.files, std::vector<wxString>{"File being imported: " +
                                                   wxString::FromUTF8(files[2].string())});
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, "The import was cancelled.\r\n3 files were not imported.");
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_INFORMATION);
    EXPECT_EQ(boxes.Asked()[0].parent, frame);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 3u);
    EXPECT_NE(frame->Find(L"One"), nullptr);
    EXPECT_NE(frame->Find(L"Two"), nullptr);
    EXPECT_EQ(frame->Find(L"Four"), nullptr);
    EXPECT_EQ(frame->Find(L"Five"), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
}

// A transpose that an entry cannot take is named, with its file, in the
// import's report; one it takes is not.
TEST_F(ImportTest, TransposeOutsideTheRangeIsNamedInTheReport)
{
    const auto high = folder / "High.mid";
    const auto low = folder / "Low.mid";
    const auto taken = folder / "Taken.mid";
    WriteBytes(high, MidiWithTuning(64 + 24));
    WriteBytes(low, MidiWithTuning(64 - 12));
    WriteBytes(taken, MidiWithTuning(64 + 3));
    EXPECT_EQ(frame->ImportFiles(Paths({high, low, taken})), 3);
    ASSERT_NE(frame->Find(L"Taken"), nullptr);
    EXPECT_EQ(frame->Find(L"Taken")->GetMasterTranspose(), 3);
    ASSERT_NE(frame->Find(L"High"), nullptr);
    EXPECT_EQ(frame->Find(L"High")->GetMasterTranspose(), 0);
    ASSERT_EQ(frame->listBoxes.size(), 1u);
    EXPECT_EQ(frame->listBoxes[0].first, "Some tags of the imported files were not taken:");
    const std::vector<wxString> expected = {
        wxString::FromUTF8(high.string()) +
            ": the master transpose +24 lies outside -11 to +11 and was not taken",
        wxString::FromUTF8(low.string()) +
            ": the master transpose -12 lies outside -11 to +11 and was not taken",
    };
    EXPECT_EQ(frame->listBoxes[0].second, expected);

    // Every tag taken: no report.
    frame->listBoxes.clear();
    const auto again = folder / "Again.mid";
    WriteBytes(again, MidiWithTuning(64 - 11));
    EXPECT_EQ(frame->ImportFiles(Paths({again})), 1);
    EXPECT_EQ(frame->Find(L"Again")->GetMasterTranspose(), -11);
    EXPECT_TRUE(frame->listBoxes.empty());
}

// A tempo that the entry's target cannot take (30 to 300 for the fixture's
// first model) is named in the import's report as the transpose is, and the
// entry keeps no tempo; the limits themselves are taken.
TEST_F(ImportTest, TempoOutsideTheRangeIsNamedInTheReport)
{
    struct Row {
        const char* name;
        uint32_t bpm;
        int kept;            // the entry's tempo
        const char* report;  // the line after the file's path; null: none
    };
    const Row rows[] = {
        {"Ten", 10, 0, ": the tempo 10 lies outside 30 to 300 and was not taken"},
        {"Below", 29, 0, ": the tempo 29 lies outside 30 to 300 and was not taken"},
        {"Lowest", 30, 30, nullptr},
        {"Highest", 300, 300, nullptr},
        {"Above", 301, 0, ": the tempo 301 lies outside 30 to 300 and was not taken"},
        {"Fast", 400, 0, ": the tempo 400 lies outside 30 to 300 and was not taken"},
    };
    std::vector<std::filesystem::path> files;
    std::vector<wxString> expected;
    for (const Row& row : rows) {
        files.push_back(folder / (std::string(row.name) + ".mid"));
        WriteBytes(files.back(), MidiWithTempo(row.bpm));
        if (row.report) expected.push_back(wxString::FromUTF8(files.back().string()) + row.report);
    }
    EXPECT_EQ(frame->ImportFiles(Paths(files)), static_cast<int>(std::size(rows)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const wxString name = wxString::FromUTF8(row.name);
        ASSERT_NE(frame->Find(name.wc_str()), nullptr);
        EXPECT_EQ(frame->Find(name.wc_str())->GetTempo(), row.kept);
    }
    ASSERT_EQ(frame->listBoxes.size(), 1u);
    EXPECT_EQ(frame->listBoxes[0].first, "Some tags of the imported files were not taken:");
    EXPECT_EQ(frame->listBoxes[0].second, expected);
}

}  // namespace
