// The text export from the main window under Xvfb: the book's bytes against
// a golden file written from the export's layout, a list in its own order,
// the suggested names and the dialog's texts, the overwrite question, and
// the failures to create and to write the file.
#include "app/ListsItemData.h"
#include "app/MainMenus.h"
#include "app/OrdivoApp.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/listctrl.h>

using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;

namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, not an error, so callers that depend on its
// contents have to check the size themselves.
Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a UTF-16 little-endian file after its byte-order mark.
std::vector<std::wstring> Lines(const Bytes& bytes)
{
    // Starts with one open line that the loop appends to. The bytes FF FE 41 00 0D 00 0A 00 give
    // "A" plus a carriage return, then the line feed strips the return and opens a second, empty
    // line, which is dropped at the end.
    std::vector<std::wstring> lines(1);
    // Starting at 2 skips the byte-order mark without checking it. The i + 1 bound ignores an odd
    // last byte and keeps the loop from running on an empty file.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const wchar_t unit = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
        // Only the pair CR LF ends a line. A lone line feed stays in the text, so a wrong line end
        // shows up as a wrong line count or width.
        if (unit == L'\n' && !lines.back().empty() && lines.back().back() == L'\r') {
            lines.back().pop_back();
            lines.emplace_back();
        } else {
            lines.back() += unit;
        }
    }
    // Text after the last CR LF would be lost here too. With empty input this removes the initial
    // line and the result is an empty vector.
    lines.pop_back();  // after the last line end
    return lines;
}

// Gives the tests access to members inherited from the frame, so they can fill the store and the
// list control directly instead of going through dialogs.
class ExportFrame : public frmTDEdit {
public:
    // Entries land in the store in call order, and the tests later fetch them by that position.
    // The entry is returned so that the caller can still change its meter and key after it has
    // been added.
    std::shared_ptr<SingleTDSongStorage> Add(const wchar_t* name, uint8_t type, uint32_t number,
                                             const wchar_t* genre, const wchar_t* artist, int tempo,
                                             int transpose)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, type, targetBank);
        entry->CreateStylePerf(false);
        entry->SetSelectionNumber(number);
        entry->SetGenre(genre);
        entry->SetArtist(artist);
        entry->SetTempo(tempo);
        EXPECT_TRUE(entry->SetMasterTranspose(transpose));
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    // The three entries of the golden file, in store order.
    void AddGoldenBook()
    {
        // The three entries differ on purpose: a positive, a negative and a zero transpose, an
        // empty genre and an empty artist, a tempo of 0, and selection numbers from 0 to 9999.
        // Changing a value or the order here means changing the golden file as well.
        auto bossa = Add(L"Bossa Nova", Lumora::Ordivo::kSongStyle, 12, L"Latin", L"Jobim", 130, 3);
        bossa->SetMeter(4, 2);
        bossa->SetKey({-1, 0});
        auto blues =
            Add(L"Blues Walk", Lumora::Ordivo::kSongMidi, 0, L"", L"Lou Donaldson", 0, -11);
        // Clearing both covers a row that has neither meter nor key, beside two rows that have
        // them.
        blues->ClearMeter();
        blues->ClearKey();
        auto anthem = Add(L"Anthem", Lumora::Ordivo::kSongMp3, 9999, L"Rock", L"", 96, 0);
        anthem->SetMeter(3, 2);
        anthem->SetKey({0, 1});
    }
    std::shared_ptr<SingleTDListStorage> AddList(const wchar_t* name)
    {
        auto list = std::make_shared<SingleTDListStorage>(name, songsStore.get());
        // The list goes to the end of the control, so the first AddList call gives row 0 and the
        // next one row 1. The tests select by these indexes.
        const long row = listsList->InsertItem(listsList->GetItemCount(), name);
        ListsItemData::Set(listsList, row, list);
        return list;
    }
    wxListView* ListsList() const { return listsList; }
    void SetSetPath(const wxString& path) { setPath = path; }
};

// Answers the file chooser from a queue of paths (empty: Cancel) and keeps
// what was asked.
class ChooserScript {
public:
    explicit ChooserScript(std::vector<std::string> answers) : paths(std::move(answers))
    {
        // The handler captures this, so the script must stay at the same address while it is
        // installed. It is set in the body, after the members it uses have been initialised.
        SetFileChooserHandler([this](const SFileChooserRequest& request, wxArrayString& out) {
            asked.push_back(request);
            // A queue that has run out also answers Cancel. An export that asks too often
            // therefore ends, and the extra request still shows in the size of asked.
            if (next >= paths.size() || paths[next].empty()) {
                ++next;
                return static_cast<int>(wxID_CANCEL);
            }
            out.clear();
            out.push_back(wxString::FromUTF8(paths[next++]));
            return static_cast<int>(wxID_OK);
        });
    }
    // Removes the handler before the object it points to is gone. When two scripts share a scope,
    // each clears it in turn, and the earlier one does not get its handler back.
    ~ChooserScript() { SetFileChooserHandler(nullptr); }
    std::vector<SFileChooserRequest> asked;

private:
    std::vector<std::string> paths;
    size_t next = 0;
};

class ExportTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        folder = MakeTestFolder("td-export-window-");
        frame = CreateMainFrame<ExportFrame>();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // Gone before the product database it shows is replaced.
        DestroyAndWait(frame);
        // Takes the exported files along, so each test starts with a folder of its own and no old
        // output that would raise the overwrite question.
        std::filesystem::remove_all(folder);
        FixtureProductsTest::TearDown();
    }
    std::filesystem::path folder;
    ExportFrame* frame = nullptr;
};

TEST_F(ExportTest, BookMatchesTheGoldenFile)
{
    frame->AddGoldenBook();
    const std::filesystem::path out = folder / "book.txt";
    ChooserScript chooser({out.string()});
    MessageBoxScript boxes;
    wxCommandEvent command(wxEVT_MENU, ID_MENU_EXPORT_BOOK);
    frame->GetEventHandler()->ProcessEvent(command);

    ASSERT_EQ(chooser.asked.size(), 1u);
    const SFileChooserRequest& request = chooser.asked[0];
    EXPECT_EQ(request.parent, frame);
    EXPECT_EQ(request.message, "Export Book as text file");
    EXPECT_EQ(request.defaultDir, "");
    EXPECT_EQ(request.defaultFile, "New Book.txt");
    EXPECT_EQ(request.wildcard, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(request.style, wxFD_SAVE | wxFD_CHANGE_DIR);
    // The target did not exist before this export, so neither the overwrite question nor an error
    // box may appear.
    EXPECT_TRUE(boxes.Asked().empty());

    const Bytes golden =
        ReadBytes(std::filesystem::path(TD_APP_TEST_DATA_DIR) / "TextExportBook.txt");
    // Without this check a missing golden file would read as empty and match an export that wrote
    // nothing.
    ASSERT_FALSE(golden.empty());
    const Bytes written = ReadBytes(out);
    EXPECT_EQ(written, golden);
    // Guards the two index accesses below, since a failed comparison above does not stop the test.
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], 0xFF);
    EXPECT_EQ(written[1], 0xFE);
    // Checks the table's width apart from the golden file, so a badly edited golden file is caught
    // too. Blank lines and the end mark are exempt. The width counts UTF-16 units, as Lines keeps
    // one element per unit.
    for (const std::wstring& line : Lines(written)) {
        if (!line.empty() && line != L"-- End of file --") {
            EXPECT_EQ(line.size(), 103u) << std::string(line.begin(), line.end());
        }
    }

    // An open SET suggests its own name.
    frame->SetSetPath(wxS("/media/u/STICK/MYSET.SET/"));
    // The single empty string is a Cancel, which is enough here because the suggested name is
    // already in the request. The folder part, the trailing slash and the .SET extension must all
    // be gone from it.
    ChooserScript cancelled({""});
    frame->ExportText(nullptr);
    ASSERT_EQ(cancelled.asked.size(), 1u);
    EXPECT_EQ(cancelled.asked[0].defaultFile, "MYSET.txt");
}

// A list in its own order; an empty list gives the frame and a total of 0.
TEST_F(ExportTest, ListsInTheirOwnOrder)
{
    frame->AddGoldenBook();
    const std::vector<std::wstring> book =
        Lines(ReadBytes(std::filesystem::path(TD_APP_TEST_DATA_DIR) / "TextExportBook.txt"));
    // Protects the fixed indexes used below. Each song takes two lines, a rule and its row, around
    // 17 fixed lines: 17 + 2 * 3 = 23.
    ASSERT_EQ(book.size(), 23u);
    // Lines 9 to 14 of the golden file are the three rows, each after a rule.
    const std::wstring bossaRow = book[10];
    const std::wstring anthemRow = book[14];

    auto gig = frame->AddList(L"Live.2016");
    // Anthem is at store position 2 and Bossa Nova at 0, so the list runs against the store order.
    // An export that walked the store instead would swap the two rows.
    ASSERT_TRUE(gig->Insert(frame->GetSongsStore()->GetAt(2), -1));
    ASSERT_TRUE(gig->Insert(frame->GetSongsStore()->GetAt(0), -1));
    frame->AddList(L"AC/DC");
    frame->ListsList()->Select(0);

    const std::filesystem::path out = folder / "gig.txt";
    ChooserScript chooser({out.string()});
    wxCommandEvent command(wxEVT_MENU, ID_MENU_EXPORT_CURRENT_LIST);
    frame->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].message, "Export List 'Live.2016' as text file");
    // The suggested name loses everything from the dot on, as if it were an extension, while the
    // message above keeps the list's full name.
    EXPECT_EQ(chooser.asked[0].defaultFile, "Live.txt");
    std::vector<std::wstring> lines = Lines(ReadBytes(out));
    // Two songs give 17 + 2 * 2 = 21 lines.
    ASSERT_EQ(lines.size(), 21u);
    // The nine lines before the first rule are the same for a list and for the book.
    EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.begin() + 9),
              std::vector<std::wstring>(book.begin(), book.begin() + 9));
    // Comparing with the book's rows shows that a row's text does not depend on its position in
    // the export.
    EXPECT_EQ(lines[10], anthemRow);
    EXPECT_EQ(lines[12], bossaRow);
    EXPECT_NE(lines[16].find(L"Total number of songs:    2"), std::wstring::npos);

    // The other list: empty, and a name that is no path.
    frame->ListsList()->Select(0, false);
    // Row 0 was deselected first, so that exactly one list is selected when the command runs.
    frame->ListsList()->Select(1);
    const std::filesystem::path empty = folder / "empty.txt";
    ChooserScript second({empty.string()});
    frame->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(second.asked.size(), 1u);
    EXPECT_EQ(second.asked[0].defaultFile, "AC_DC.txt");
    lines = Lines(ReadBytes(empty));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[9], book[15]);  // the closing rule right after the heads
    // The total line sits at 12 + 2 * songs, so at 12 here and at 16 for the list of two. Its
    // width is again 1 + 38 + 27 + 36 + 1 = 103.
    EXPECT_EQ(lines[12], L"|" + std::wstring(38, L' ') + L"Total number of songs:    0" +
                             std::wstring(36, L' ') + L"|");
    EXPECT_EQ(lines.back(), L"-- End of file --");

    // Without a selected list the command does nothing.
    frame->ListsList()->Select(1, false);
    // An empty script would answer Cancel but still record the request, so an empty asked proves
    // that the dialog was never opened.
    ChooserScript none({});
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(none.asked.empty());
}

TEST_F(ExportTest, OverwriteQuestion)
{
    const std::filesystem::path existing = folder / "old.txt";
    const std::filesystem::path other = folder / "new.txt";
    struct Row {
        const char* name;
        std::vector<int> answers;
        // Consumed one per file dialog; an empty string cancels that dialog.
        std::vector<std::string> paths;
        size_t chooserCalls;
        bool oldWritten;
        bool otherWritten;
    };
    // clang-format off
    const Row rows[] = {
        {"Cancel: nothing written", {wxCANCEL}, {existing.string()}, 1, false, false},
        {"No: the file dialog again, then another file", {wxNO}, {existing.string(), other.string()}, 2, false, true},
        {"No, then Cancel in the file dialog", {wxNO}, {existing.string(), ""}, 2, false, false},
        {"Return gives No: the file dialog again", {MessageBoxScript::kPressReturn}, {existing.string(), ""}, 2, false, false},
        {"Yes: overwritten", {wxYES}, {existing.string()}, 1, true, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // Restores the old contents for each row, because the row that answers Yes overwrites
            // them. The stream is a temporary, so the file is flushed and closed before the export
            // looks at it.
            std::ofstream(existing) << "keep";
        }
        // Clears what the row with a second file wrote. Removing a file that does not exist is no
        // error.
        std::filesystem::remove(other);
        ChooserScript chooser(row.paths);
        MessageBoxScript boxes({row.answers.begin(), row.answers.end()});
        frame->ExportText(nullptr);
        EXPECT_EQ(chooser.asked.size(), row.chooserCalls);
        // One question even where the file dialog opens twice, since the second path is either a
        // new file or a Cancel.
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message,
                  "The destination file already exists.\r\nDo you want to overwrite it?");
        EXPECT_EQ(boxes.Asked()[0].caption, kApplicationName);
        // wxNO_DEFAULT is what makes the Return key answer No, which the row with kPressReturn
        // relies on.
        EXPECT_EQ(boxes.Asked()[0].style, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
        EXPECT_EQ(boxes.Asked()[0].parent, frame);
        // Any change counts as written, including a file that was only truncated, so this also
        // catches an export that opens the target before the question is answered.
        EXPECT_EQ(ReadBytes(existing) != Bytes({'k', 'e', 'e', 'p'}), row.oldWritten);
        EXPECT_EQ(std::filesystem::exists(other), row.otherWritten);
    }
}

TEST_F(ExportTest, FailuresAreReported)
{
    struct Row {
        const char* name;
        std::string path;
        // One answer per expected box, the error box last. /dev/full already exists, so its row
        // answers the overwrite question with Yes first; the path in the missing folder goes
        // straight to the error.
        std::vector<int> answers;
        const char* message;
    };
    // clang-format off
    const Row rows[] = {
        {"the file cannot be created", (folder / "missing" / "out.txt").string(), {wxOK},
         "Error creating output file"},
        // A device that takes no byte: the open succeeds, the writes fail.
        {"the writes fail", "/dev/full", {wxYES, wxOK}, "Error writing output file"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChooserScript chooser({row.path});
        MessageBoxScript boxes({row.answers.begin(), row.answers.end()});
        frame->ExportText(nullptr);
        // Must stop the test on a mismatch, because back() below needs at least one box.
        ASSERT_EQ(boxes.Asked().size(), row.answers.size());
        const SAskedBox& last = boxes.Asked().back();
        EXPECT_EQ(last.message, row.message);
        EXPECT_EQ(last.caption, kApplicationName);
        EXPECT_EQ(last.style, wxOK | wxICON_ERROR);
        EXPECT_EQ(last.parent, frame);
        // After an error the export ends; it does not go back to the file dialog as it does after
        // a No.
        EXPECT_EQ(chooser.asked.size(), 1u);
    }
}

}  // namespace
