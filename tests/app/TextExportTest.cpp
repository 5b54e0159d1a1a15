// The text export's pieces without a display: the suggested file names,
// the rows of entries, and the writer's 16-bit units and failures.
#include "app/TextExport.h"
#include "songdb/SingleTDSongStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Lumora::Ordivo::SingleTDSongStorage;

namespace {

// Binary mode keeps the bytes as written, with no line-end translation. A file that cannot be
// opened gives an empty vector, which the caller's size check then catches.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// The expected names pin two rules. Both kinds of slash become underscores, and the text from the
// last dot on gives way to ".txt", even when a slash follows that dot: "../up" loses ".up" with
// its slash, and the "." left over makes "..txt".
TEST(TextExportTest, SuggestedFileNames)
{
    const struct {
        const char* name;
        const wchar_t* in;
        const wchar_t* out;
    } rows[] = {
        {"list name with an extension", L"Live.2016", L"Live.txt"},
        {"list name without one", L"Gig", L"Gig.txt"},
        {"the last dot only", L"Tour.2016.final", L"Tour.2016.txt"},
        {"new book", L"New Book", L"New Book.txt"},
        {"SET folder", L"MYSET.SET", L"MYSET.txt"},
        {"slashes never reach another folder", L"AC/DC\\Live", L"AC_DC_Live.txt"},
        {"dots before a slash stay in the name", L"../up", L"..txt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextExportFileName(row.in), row.out);
    }
}

// Signed transposes need an entry with a target: the main window's export
// test covers them with the golden file.
TEST(TextExportTest, RowsPadEachColumn)
{
    struct Row {
        const char* name;
        uint32_t number;
        const wchar_t* expected;
    };
    // clang-format off
    const Row rows[] = {
        {"no selection number: two dashes on the right",  0,
         L"|   -- | Song               |                      |                      |   0 |   --- | ----- |   0 |"},
        {"one digit", 7,
         L"|    7 | Song               |                      |                      |   0 |   --- | ----- |   0 |"},
        {"four digits", 1234,
         L"| 1234 | Song               |                      |                      |   0 |   --- | ----- |   0 |"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The null bank means the entry has no target, so the transpose column can only be checked
        // at 0 here.
        SingleTDSongStorage entry(L"Song", Lumora::Ordivo::kSongMidi, nullptr);
        // Tempo, meter and key are emptied so that the end of the row is the same in every case
        // and only the number column differs.
        entry.SetTempo(0);
        entry.ClearMeter();
        entry.ClearKey();
        entry.SetSelectionNumber(row.number);
        const std::wstring text = TextExportRow(entry);
        EXPECT_EQ(text, row.expected);
        // Ties the literal rows to the width constant, so changing a column without the constant
        // fails here.
        EXPECT_EQ(text.size(), kTextExportWidth);
    }
}

// Gives each test a folder named after it, so tests running side by side do not share files.
class TextExportWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("td-export-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown did not run then.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(TextExportWriterTest, WritesLittleEndianUnitsAndLineEnds)
{
    const std::string path = (folder / "out.txt").string();
    CTextExportWriter out;
    ASSERT_TRUE(out.Open(path));
    // Longer than the writer's buffer, so it is emptied more than once.
    const std::wstring many(700, L'x');
    out.WriteLine(L"A\u00e9\u20ac");
    // With a 32-bit wchar_t this is one character beyond 16 bits. The writer is expected to put
    // out the single unit 0xFFFD for it, not a surrogate pair.
    out.Write(std::wstring(1, static_cast<wchar_t>(0x1F600)));
    out.Write(many);
    ASSERT_TRUE(out.Close());
    // Read only after Close, because the last units may still be in the writer's buffer before it.
    const std::vector<unsigned char> bytes = ReadBytes(path);
    // Three letters, CR LF and the replacement unit, low byte first: 12 bytes with no byte order
    // mark ahead of them. With the 700 letters that follow, the file has 1412 bytes.
    const std::vector<unsigned char> head = {0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20,
                                             0x0D, 0x00, 0x0A, 0x00, 0xFD, 0xFF};
    ASSERT_EQ(bytes.size(), head.size() + 2 * many.size());
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + head.size()), head);
    EXPECT_EQ(bytes.back(), 0x00);
    EXPECT_EQ(bytes[bytes.size() - 2], 'x');
}

TEST_F(TextExportWriterTest, FailuresAreReported)
{
    CTextExportWriter missing;
    // Open is expected to fail rather than create the folder, and Close on a writer that never
    // opened also reports failure.
    EXPECT_FALSE(missing.Open((folder / "no such folder" / "out.txt").string()));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Close());

    // A device that takes no byte: the writes fail when the buffer goes out.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CTextExportWriter full;
    // Opening this device succeeds and only writing to it fails, so the error has to be remembered
    // until Close returns it.
    ASSERT_TRUE(full.Open("/dev/full"));
    WriteTextExportHead(full);
    WriteTextExportTail(full, 0);
    EXPECT_FALSE(full.Close());
}

}  // namespace
