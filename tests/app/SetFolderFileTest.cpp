// The names and paths of a SET folder without a display: which names are SET
// folders and bank files, the SET that encloses a dropped file, the members
// found by exact name or by case, the bank files in name order, the empty
// lists question and count, and the refusals of the folder deletion.
#include "app/SetFolderIO.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;

// Runs both name checks over one table, so each name also proves that it is not taken for the
// other kind. At least one character must stand before the extension: "A.set" is a SET folder,
// while ".set" and ".tdd" alone are nothing. The extension must also end the name, which rules out
// "MY.SET.old".
TEST(SetFolderNamesTest, SetFolderAndBankFileNames)
{
    struct Row {
        const char* name;
        const char* text;
        bool setFolder;
        bool bankFile;
    };
    const Row rows[] = {
        {"upper case SET", "MY.SET", true, false},
        {"lower case set", "backup.set", true, false},
        {"mixed case", "Stick.SeT", true, false},
        {"one character before", "A.set", true, false},
        {"no name before", ".set", false, false},
        {"no dot", "MYSET", false, false},
        {"set inside the name", "MY.SET.old", false, false},
        {"upper case bank file", "BANK01.TDD", false, true},
        {"lower case bank file", "bank02.tdd", false, true},
        {"mixed case bank file", "Bank03.Tdd", false, true},
        {"extension alone", ".tdd", false, false},
        {"lists file", "LISTDB.TDL", false, false},
    };
    for (const Row& row : rows) {
        // Adds the row's name to the failure message, as both checks below report the same source
        // line for every row.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsSetFolderName(row.text), row.setFolder);
        EXPECT_EQ(IsBankFileName(row.text), row.bankFile);
    }
}

TEST(SetFolderNamesTest, TddExtensionIgnoresCase)
{
    EXPECT_TRUE(HasTddExtension(wxS("/a/B.SET/TuneDeck/SONGDB.TDD/bank01.tdd")));
    EXPECT_TRUE(HasTddExtension(wxS("/a/B.SET/x/Bank01.Tdd")));
    EXPECT_FALSE(HasTddExtension(wxS("/a/B.SET/TuneDeck/LISTDB.TDL")));
    // The last component is "tdd" without a dot, so it is a bare name and not an extension.
    EXPECT_FALSE(HasTddExtension(wxS("/a/B.SET/TuneDeck/tdd")));
}

// The path is text here and none of these folders exist. The result keeps its closing slash, and
// an empty string means that no SET encloses the path. With
// "/m/OUTER.SET/INNER.set/TuneDeck/SONGDB.TDD" both folders qualify and the inner one must win.
TEST(SetFolderNamesTest, EnclosingSetFolderIsTheDeepestOne)
{
    struct Row {
        const char* name;
        const char* path;
        const char* set;
    };
    // clang-format off
    const Row rows[] = {
        {"file in a bank folder", "/m/STICK/A.SET/TuneDeck/SONGDB.TDD/BANK01.TDD", "/m/STICK/A.SET/"},
        {"nested SETs: the inner one", "/m/OUTER.SET/INNER.set/TuneDeck/SONGDB.TDD", "/m/OUTER.SET/INNER.set/"},
        {"no SET folder", "/m/STICK/TuneDeck/SONGDB.TDD", ""},
        {"a folder named .set alone", "/m/.set/TuneDeck/SONGDB.TDD", ""},
        {"file right inside the SET", "/m/A.SET/x.tdd", "/m/A.SET/"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindEnclosingSetFolder(row.path), wxString(row.set));
    }
}

TEST(SetFolderNamesTest, BankFilesInNameOrderIgnoringCase)
{
    // The mixed case matters: a plain byte comparison would give BANK01, BANK10, Bank02, bank03,
    // since capitals come before small letters. With case ignored the numbers decide, and BANK10
    // goes last.
    const std::vector<wxString> names = {wxS("bank03.tdd"), wxS("LISTDB.TDL"), wxS("BANK01.TDD"),
                                         wxS("Bank02.Tdd"), wxS("notes.txt"),  wxS("BANK10.TDD")};
    const std::vector<wxString> expected = {wxS("BANK01.TDD"), wxS("Bank02.Tdd"), wxS("bank03.tdd"),
                                            wxS("BANK10.TDD")};
    EXPECT_EQ(SelectBankFiles(names), expected);
}

TEST(SetFolderNamesTest, EmptyListsQuestionCountsInSingularAndPlural)
{
    EXPECT_EQ(EmptyListsQuestion(1),
              wxS("1 empty List will be deleted.\r\nDo you want to continue?"));
    EXPECT_EQ(EmptyListsQuestion(3),
              wxS("3 empty Lists will be deleted.\r\nDo you want to continue?"));
}

// A null pointer stands for a row without a list and must not be counted as an empty one.
TEST(SetFolderNamesTest, CountEmptyListsSkipsRowsWithoutAList)
{
    auto full = std::make_shared<SingleTDListStorage>(L"Full", nullptr);
    // Asserted, because a failed insertion would leave this list empty and make the counts below
    // wrong for another reason.
    ASSERT_TRUE(full->Insert(std::make_shared<SingleTDSongStorage>(L"Song", 1, nullptr), -1));
    auto empty1 = std::make_shared<SingleTDListStorage>(L"Empty 1", nullptr);
    auto empty2 = std::make_shared<SingleTDListStorage>(L"Empty 2", nullptr);
    EXPECT_EQ(CountEmptyLists({}), 0u);
    EXPECT_EQ(CountEmptyLists({full, nullptr}), 0u);
    // Two of the four rows count: the full list and the null row are passed over.
    EXPECT_EQ(CountEmptyLists({empty1, full, nullptr, empty2}), 2u);
}

// Joining gives exactly one separator whether or not the folder already ends in one. Stripping
// removes a whole run of slashes, yet "/" stays as it is, since an empty string would no longer
// name the root.
TEST(SetFolderNamesTest, PathJoining)
{
    EXPECT_EQ(JoinPath(wxS("/a/B.SET"), wxS("TuneDeck")), wxS("/a/B.SET/TuneDeck"));
    EXPECT_EQ(JoinPath(wxS("/a/B.SET/"), wxS("TuneDeck")), wxS("/a/B.SET/TuneDeck"));
    EXPECT_EQ(WithoutTrailingSeparator(wxS("/a/B.SET//")), wxS("/a/B.SET"));
    EXPECT_EQ(WithoutTrailingSeparator(wxS("/")), wxS("/"));
    EXPECT_EQ(WithTrailingSeparator(wxS("/a/B.SET")), wxS("/a/B.SET/"));
}

// Gives each test an empty folder of its own under the system's temporary folder and removes it
// afterwards. Tests build their members below root with Touch or create_directories and hand the
// code under test wxString paths made from Root().
class SetFolderFilesTest : public ::testing::Test {
protected:
    // Evaluated while the fixture is constructed, when the running test is already known. Its name
    // in the path keeps the tests of this fixture out of each other's folders.
    fs::path root =
        fs::temp_directory_path() /
        ("tdedit-setio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override
    {
        // Clears what an aborted run may have left under the same name, as a leftover member would
        // change the lookups.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    wxString Root() const { return wxString::FromUTF8(root.string()); }
    // Makes the parent folders first, because opening an ofstream does not create them. The stream
    // is a temporary, so the file is closed by the end of the statement.
    void Touch(const fs::path& path) const
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
};

// The lookup returns the name as it is on disk, not as it was asked for: "TuneDeck" finds TUNEDECK
// and gives back a path ending in TUNEDECK. A missing member or a missing folder gives an empty
// string.
TEST_F(SetFolderFilesTest, MembersByExactNameThenByCase)
{
    fs::create_directories(root / "TUNEDECK");
    fs::create_directories(root / "Style");
    fs::create_directories(root / "GLOBAL");
    EXPECT_EQ(FindMember(Root(), wxS("TuneDeck")), JoinPath(Root(), wxS("TUNEDECK")));
    EXPECT_EQ(FindMember(Root(), wxS("STYLE")), JoinPath(Root(), wxS("Style")));
    EXPECT_EQ(FindMember(Root(), wxS("GLOBAL")), JoinPath(Root(), wxS("GLOBAL")));
    EXPECT_EQ(FindMember(Root(), wxS("VOICEPRESET")), wxString());
    // The exact name wins over one that differs in case.
    fs::create_directories(root / "TuneDeck");
    // Both TUNEDECK and TuneDeck exist now, which takes a file system that tells case apart.
    EXPECT_EQ(FindMember(Root(), wxS("TuneDeck")), JoinPath(Root(), wxS("TuneDeck")));
    EXPECT_EQ(FindMember(JoinPath(Root(), wxS("missing")), wxS("x")), wxString());

    // A member of no folder (a SET without "GLOBAL", say) is never looked up
    // in the working folder.
    Touch(root / "VPPRESET.VOC");
    const fs::path working = fs::current_path();
    // The working folder belongs to the whole process. The result is therefore stored and the old
    // folder restored before the check, and before TearDown removes root.
    fs::current_path(root);
    const wxString found = FindMember(wxString(), wxS("VPPRESET.VOC"));
    fs::current_path(working);
    EXPECT_EQ(found, wxString());
}

TEST_F(SetFolderFilesTest, BankFilesAreRegularFilesInNameOrder)
{
    Touch(root / "BANK02.TDD");
    Touch(root / "bank01.tdd");
    Touch(root / "LISTDB.TDL");
    fs::create_directories(root / "BANK03.TDD");  // a folder is no bank file
    std::vector<wxString> paths;
    ASSERT_TRUE(ListBankFiles(Root(), paths));
    const std::vector<wxString> expected = {JoinPath(Root(), wxS("bank01.tdd")),
                                            JoinPath(Root(), wxS("BANK02.TDD"))};
    EXPECT_EQ(paths, expected);
    // The vector still holds two paths from the call above, so this also proves that a failed
    // listing empties its output.
    EXPECT_FALSE(ListBankFiles(JoinPath(Root(), wxS("missing")), paths));
    EXPECT_TRUE(paths.empty());
}

// A name counts as taken when a member differs from it only in case. TUNEDECK.NEW blocks
// "TuneDeck.new", so 2 is appended; once a file has that name too, the next number gives
// "TuneDeck.new3". Files and folders block alike.
TEST_F(SetFolderFilesTest, FreeMemberNameAvoidsEveryCase)
{
    EXPECT_EQ(FreeMemberName(Root(), wxS("TuneDeck.new")), wxS("TuneDeck.new"));
    fs::create_directories(root / "TUNEDECK.NEW");
    EXPECT_EQ(FreeMemberName(Root(), wxS("TuneDeck.new")), wxS("TuneDeck.new2"));
    Touch(root / "TuneDeck.new2");
    EXPECT_EQ(FreeMemberName(Root(), wxS("TuneDeck.new")), wxS("TuneDeck.new3"));
}

TEST_F(SetFolderFilesTest, DeleteFolderRemovesTheTreeAndRefusesUnsafePaths)
{
    CLocalSetFolderIO io;
    Touch(root / "A.SET" / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD");
    Touch(root / "A.SET" / "TuneDeck.bak" / "LISTDB.TDL");
    // A sibling of the folder to be deleted, which shows that the deletion stays inside its
    // target.
    Touch(root / "A.SET" / "STYLE" / "BANK01.STY");
    EXPECT_TRUE(io.DeleteFolder(JoinPath(Root(), wxS("A.SET/TuneDeck.bak"))));
    EXPECT_FALSE(fs::exists(root / "A.SET" / "TuneDeck.bak"));
    EXPECT_TRUE(fs::exists(root / "A.SET" / "STYLE" / "BANK01.STY"));

    struct Row {
        const char* name;
        wxString path;
    };
    // Each path must be turned down without touching the disk. The one through ".." resolves to
    // the existing STYLE folder, so it is refused for its form and not because nothing is there.
    const Row refused[] = {
        {"empty path", wxString()},
        {"the root", wxS("/")},
        {"a path through ..", JoinPath(Root(), wxS("A.SET/../A.SET/STYLE"))},
        {"a missing folder", JoinPath(Root(), wxS("A.SET/none"))},
        {"a file", JoinPath(Root(), wxS("A.SET/STYLE/BANK01.STY"))},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(io.DeleteFolder(row.path));
    }
    // Checked after the whole table, since two of the refused paths lead to this file or its
    // folder.
    EXPECT_TRUE(fs::exists(root / "A.SET" / "STYLE" / "BANK01.STY"));
}

TEST_F(SetFolderFilesTest, MakeFolderAndRename)
{
    CLocalSetFolderIO io;
    const wxString set = JoinPath(Root(), wxS("NEW.SET"));
    EXPECT_TRUE(io.MakeFolder(set));
    EXPECT_FALSE(io.MakeFolder(set));                                    // exists already
    EXPECT_FALSE(io.MakeFolder(JoinPath(Root(), wxS("NONE/NEW.SET"))));  // one level only
    EXPECT_TRUE(io.Rename(set, JoinPath(Root(), wxS("OTHER.SET"))));
    EXPECT_TRUE(IsDirectory(JoinPath(Root(), wxS("OTHER.SET"))));
    // The source was moved away by the first rename, so there is nothing left under its old name.
    EXPECT_FALSE(io.Rename(set, JoinPath(Root(), wxS("THIRD.SET"))));
}

}  // namespace
