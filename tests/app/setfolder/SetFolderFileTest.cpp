// The names and paths of a SET folder without a display: which names are SET
// folders and bank files, the SET that encloses a dropped file, the members
// found by exact name or by case, the bank files in name order, the empty
// lists question and count, the refusals of the folder deletion, folders
// the same by identity, the flush of a tree (a folder that its file system
// cannot flush counted as flushed), what a save of a SET leaves when a
// folder's permissions stand in its way, the marks of a save read as
// untrusted input, examinations that fail, and two saves at once.
#include "app/setfolder/FolderSwap.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"
#include "tests/songdb/support/ScopedMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/tokenzr.h>

namespace {

namespace fs = std::filesystem;

// A folder its owner may not write into (0555).
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;
// Every folder below top open to its owner again, for what it holds to be
// removed.
void OpenEveryFolder(const fs::path& top)
{
    std::error_code error;
    if (!fs::is_directory(top, error)) return;
    for (const auto& item : fs::recursive_directory_iterator(top))
        if (item.is_directory()) fs::permissions(item.path(), fs::perms::owner_all);
}
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;

// The line of a folder under the name of one a save leaves that carries no
// mark of the editor's: kept, and named by every save until it is moved.
wxString WithoutMarksLine(const wxString& folder)
{
    return wxS("The folder '") + folder +
           wxS("' has the name of a folder that a save leaves, but carries no mark of the "
               "editor's (it may be a copy, or a TuneDeck in use before), so it was kept.");
}

// An entry of a snapshot: its name, kind, size and modification time.
STuneDeckEntry SnapshotEntry(const std::string& name, EEntryKind kind, uint64_t size,
                             int64_t seconds, long nanoseconds)
{
    STuneDeckEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.size = size;
    entry.modifiedSeconds = seconds;
    entry.modifiedNanoseconds = nanoseconds;
    return entry;
}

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
    EXPECT_FALSE(HasTddExtension(wxS("/a/B.SET/TuneDeck/tdd")));
}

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

TEST(SetFolderNamesTest, CountEmptyListsSkipsRowsWithoutAList)
{
    auto full = std::make_shared<SingleTDListStorage>(L"Full", nullptr);
    ASSERT_TRUE(full->Insert(std::make_shared<SingleTDSongStorage>(L"Song", 1, nullptr), -1));
    auto empty1 = std::make_shared<SingleTDListStorage>(L"Empty 1", nullptr);
    auto empty2 = std::make_shared<SingleTDListStorage>(L"Empty 2", nullptr);
    EXPECT_EQ(CountEmptyLists({}), 0u);
    EXPECT_EQ(CountEmptyLists({full, nullptr}), 0u);
    EXPECT_EQ(CountEmptyLists({empty1, full, nullptr, empty2}), 2u);
}

TEST(SetFolderNamesTest, PathJoining)
{
    EXPECT_EQ(JoinPath(wxS("/a/B.SET"), wxS("TuneDeck")), wxS("/a/B.SET/TuneDeck"));
    EXPECT_EQ(JoinPath(wxS("/a/B.SET/"), wxS("TuneDeck")), wxS("/a/B.SET/TuneDeck"));
    EXPECT_EQ(WithoutTrailingSeparator(wxS("/a/B.SET//")), wxS("/a/B.SET"));
    EXPECT_EQ(WithoutTrailingSeparator(wxS("/")), wxS("/"));
    EXPECT_EQ(WithTrailingSeparator(wxS("/a/B.SET")), wxS("/a/B.SET/"));
}

// The identity of its text (a test's own, always well formed).
// What the TuneDeck of a SET holds now: the state a save is agreed to
// replace when nothing changed it since.
STuneDeckSnapshot StateNow(const wxString& setFolder)
{
    CLocalSetFolderIO io;
    STuneDeckSnapshot state;
    EXPECT_EQ(setfoldertest::RecordSet(io, setFolder, state).value, ETuneDeckState::Recorded);
    return state;
}

SFolderIdentity Identity(const std::string& text)
{
    SFolderIdentity identity;
    EXPECT_TRUE(ParseIdentity(text, identity)) << text;
    return identity;
}

// Marks folder as the build of save number, whole or not.
void MarkBuild(const fs::path& folder, uint64_t number, bool whole)
{
    fs::create_directories(folder);
    std::ofstream(folder / kBuildMarkName, std::ios::binary) << SaveMarkText(number);
    if (whole) std::ofstream(folder / kDoneMarkName, std::ios::binary) << SaveMarkText(number);
}

using setfoldertest::AsideNames;
using setfoldertest::Held;
using setfoldertest::HeldParent;
using setfoldertest::HeldAt;
using setfoldertest::kRecordFile;
using setfoldertest::kSetUnchanged;
using setfoldertest::NameOf;
using setfoldertest::Names;
using setfoldertest::ReadFile;
using setfoldertest::RemoveCheckedFolder;
using setfoldertest::SaveBook;
using setfoldertest::SSavedBook;
using setfoldertest::Tree;
using setfoldertest::WriteFile;

class SetFolderFilesTest : public ::testing::Test {
protected:
    fs::path root =
        fs::temp_directory_path() /
        ("tdedit-setio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The file system the tests examine and save through: the local one,
    // with chosen examinations, locks or steps made to fail.
    FailingIO io;

    wxString Root() const { return wxString::FromUTF8(root.string()); }
    void Touch(const fs::path& path) const
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
};

TEST_F(SetFolderFilesTest, MembersByExactNameThenByCase)
{
    fs::create_directories(root / "TUNEDECK");
    fs::create_directories(root / "Style");
    fs::create_directories(root / "GLOBAL");
    const CHeldFolder set = Held(io, Root());
    const auto found = [&](const CHeldFolder& folder, const wxString& name) {
        wxString spelt;
        return folder.Find(io, name, spelt).Ok() ? spelt : wxString(wxS("(no answer)"));
    };
    EXPECT_EQ(found(set, wxS("TuneDeck")), wxS("TUNEDECK"));
    EXPECT_EQ(found(set, wxS("STYLE")), wxS("Style"));
    EXPECT_EQ(found(set, wxS("GLOBAL")), wxS("GLOBAL"));
    EXPECT_EQ(found(set, wxS("VOICEPRESET")), wxString());
    // The exact name wins over one that differs in case.
    fs::create_directories(root / "TuneDeck");
    EXPECT_EQ(found(set, wxS("TuneDeck")), wxS("TuneDeck"));

    // A member of no folder held (a SET without "GLOBAL", say) is never
    // looked up in the working folder.
    Touch(root / "VPPRESET.VOC");
    const fs::path working = fs::current_path();
    fs::current_path(root);
    const wxString none = found(CHeldFolder(), wxS("VPPRESET.VOC"));
    fs::current_path(working);
    EXPECT_EQ(none, wxS("(no answer)"));
}

TEST_F(SetFolderFilesTest, BankFilesAreRegularFilesInNameOrder)
{
    Touch(root / "BANK02.TDD");
    Touch(root / "bank01.tdd");
    Touch(root / "LISTDB.TDL");
    fs::create_directories(root / "BANK03.TDD");  // a folder is no bank file
    std::vector<wxString> names;
    ASSERT_TRUE(ListBankFiles(io, Held(io, Root()), names).Ok());
    const std::vector<wxString> expected = {wxS("bank01.tdd"), wxS("BANK02.TDD")};
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(ListBankFiles(io, Held(io, JoinPath(Root(), wxS("missing"))), names).Ok());
    EXPECT_TRUE(names.empty());
}

TEST_F(SetFolderFilesTest, FreeNameAvoidsEveryCase)
{
    const CHeldFolder held = Held(io, Root());
    const auto freeName = [&] {
        wxString name;
        EXPECT_TRUE(held.FreeName(io, wxS("TuneDeck.new"), name).Ok());
        return name;
    };
    EXPECT_EQ(freeName(), wxS("TuneDeck.new"));
    fs::create_directories(root / "TUNEDECK.NEW");
    EXPECT_EQ(freeName(), wxS("TuneDeck.new2"));
    Touch(root / "TuneDeck.new2");
    EXPECT_EQ(freeName(), wxS("TuneDeck.new3"));
}

// The removal walks by descriptor: a link anywhere in the tree goes as a
// link, its target keeps its content and mode; a medium mounted inside is
// never entered, and the removal fails as busy, naming why the folder stays.
TEST_F(SetFolderFilesTest, RemovalNeverLeavesItsFileSystemNorFollowsLinks)
{
    struct Row {
        const char* name;
        const char* mountPoint;  // relative to TuneDeck.bak
    };
    const Row rows[] = {
        {"a medium mounted on a member", "stick"},
        {"a medium mounted deeper down", "SONGDB.TDD/stick"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path doomed = root / "A.SET" / "TuneDeck.bak";
        const fs::path outside = root / "outside";
        fs::remove_all(doomed);
        Touch(doomed / "SONGDB.TDD" / "BANK01.TDD");
        Touch(doomed / "LISTDB.TDL");
        Touch(outside / "notes.txt");
        fs::create_directory_symlink(outside, doomed / "SONGDB.TDD" / "linked");
        fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_exec);
        const fs::path point = doomed / row.mountPoint;
        fs::create_directories(point);
        filetest::ScopedMount medium(point);
        if (!medium.Mounted()) GTEST_SKIP() << medium.Reason();
        Touch(point / "song.mid");

        const wxString folder = wxString::FromUTF8(doomed.string());
        SRemovalMark removal;
        ASSERT_TRUE(FolderIdentity(io, HeldAt(io, folder), removal.folder).Ok());
        removal.holds = std::string(kFingerprintDigits, '0');
        removal.recorded = true;
        ASSERT_TRUE(RecordRemoved(io, HeldParent(io, folder), folder, removal.entries).Ok());
        CLocalSetFolderIO io;
        const TIOResultOf<ERemoval> removed = RemoveCheckedFolder(io, folder, removal, true);
        EXPECT_EQ(removed.value, ERemoval::Failed);
        EXPECT_EQ(removed.Error(), EBUSY);
        EXPECT_TRUE(fs::exists(point / "song.mid"));
        EXPECT_FALSE(fs::exists(doomed / "LISTDB.TDL"));
        EXPECT_FALSE(fs::exists(doomed / "SONGDB.TDD" / "BANK01.TDD"));
        EXPECT_FALSE(fs::is_symlink(doomed / "SONGDB.TDD" / "linked"));
        EXPECT_EQ(fs::status(outside).permissions(), fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(outside, fs::perms::owner_all);
        EXPECT_TRUE(fs::exists(outside / "notes.txt"));
    }
}

TEST_F(SetFolderFilesTest, MakeFolderAndRename)
{
    FailingIO io;
    const CHeldFolder root = Held(io, Root());
    EXPECT_TRUE(io.MakeFolder(root.Fd(), "NEW.SET").Ok());
    EXPECT_EQ(io.MakeFolder(root.Fd(), "NEW.SET").Error(), EEXIST);
    EXPECT_TRUE(io.Rename(root.Fd(), "NEW.SET", "OTHER.SET").Ok());
    EXPECT_EQ(EntryKind(io, JoinPath(Root(), wxS("OTHER.SET"))), EEntryKind::Directory);
    EXPECT_FALSE(io.Rename(root.Fd(), "NEW.SET", "THIRD.SET").Ok());
    // Each step takes one name in the folder it is given, never a path
    // walked below it, nor the folder itself or the one above.
    for (const char* path : {"OTHER.SET/INNER", "OTHER.SET/", ".", "..", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(io.MakeFolder(root.Fd(), path).Error(), EINVAL);
        EXPECT_EQ(io.Rename(root.Fd(), "OTHER.SET", path).Error(), EINVAL);
        EXPECT_EQ(io.Exchange(root.Fd(), path, "OTHER.SET").Error(), EINVAL);
        EXPECT_EQ(io.Copy(root.Fd(), "OTHER.SET", root.Fd(), path, nullptr).Error(), EINVAL);
        EXPECT_EQ(io.WriteMarkIn(root.Fd(), path, "mark").Error(), EINVAL);
        EXPECT_EQ(io.WriteRecord(root.Fd(), path, "TDEdit record\n").Error(), EINVAL);
    }
    const fs::path in(Root().utf8_string());
    EXPECT_EQ(Names(in), std::set<std::string>{"OTHER.SET"});
    EXPECT_TRUE(fs::is_empty(in / "OTHER.SET"));
}

// A copy keeps links as links (never followed, in the tree or at its top),
// each file's bytes and permission bits, and each folder's bits once it is
// full. It never replaces what stands under its name, and a file whose name
// another program replaces by a link while it is copied gets nothing
// written through the link: the copy fails and says why.
class CopyPlantingIO : public FailingIO {
public:
    std::string outside;
    std::string entry;  // the start of the name the link takes
    bool planted = false;

protected:
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
    {
        if (entry.empty() || planted || step != ESafeSaveStep::Created || name.rfind(entry, 0) != 0)
            return;
        planted = ::unlinkat(folder, name.c_str(), 0) == 0 &&
                  ::symlinkat(outside.c_str(), folder, name.c_str()) == 0;
    }
};

TEST_F(SetFolderFilesTest, CopyKeepsLinksAndBitsAndWritesThroughNoName)
{
    const fs::path from = root / "from";
    WriteFile(from / "notes.txt", "my notes");
    WriteFile(from / "inner" / "deep.bin", "deep");
    WriteFile(root / "outside.txt", "outside bytes");
    fs::create_symlink(root / "outside.txt", from / "link");
    fs::permissions(from / "notes.txt", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(from / "inner", fs::perms::owner_read | fs::perms::owner_exec);
    CopyPlantingIO io;
    const auto path = [](const fs::path& native) { return wxString::FromUTF8(native.string()); };
    const CHeldFolder top = Held(io, path(root));
    const CHeldFolder in = Held(io, path(from));
    ASSERT_TRUE(io.Copy(top.Fd(), "from", top.Fd(), "to", nullptr).Ok());
    EXPECT_EQ(ReadFile(root / "to" / "notes.txt"), "my notes");
    EXPECT_EQ(ReadFile(root / "to" / "inner" / "deep.bin"), "deep");
    EXPECT_EQ(fs::read_symlink(root / "to" / "link"), root / "outside.txt");
    EXPECT_EQ(fs::status(root / "to" / "notes.txt").permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(fs::status(root / "to" / "inner").permissions(),
              fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Names(root / "to"), (std::set<std::string>{"inner", "link", "notes.txt"}));
    ASSERT_TRUE(io.Copy(in.Fd(), "link", top.Fd(), "link copy", nullptr).Ok());
    EXPECT_TRUE(fs::is_symlink(root / "link copy"));
    // What stands under the name stays.
    WriteFile(root / "taken.txt", "taken");
    EXPECT_EQ(io.Copy(in.Fd(), "notes.txt", top.Fd(), "taken.txt", nullptr).Error(), EEXIST);
    EXPECT_EQ(ReadFile(root / "taken.txt"), "taken");

    io.outside = (root / "outside.txt").string();
    io.entry = "kept.txt";
    EXPECT_EQ(io.Copy(in.Fd(), "notes.txt", top.Fd(), "kept.txt", nullptr).Error(),
              kSafeSaveReplacedError);
    EXPECT_TRUE(io.planted);
    EXPECT_EQ(ReadFile(root / "outside.txt"), "outside bytes");
    // The link another program put under the copy's name stays as it is.
    EXPECT_TRUE(fs::is_symlink(root / "kept.txt"));
    EXPECT_EQ(WriteReason(kSafeSaveReplacedError),
              wxS("Another program replaced the file under its name while the save wrote it"));
    fs::permissions(from / "inner", fs::perms::owner_all);
    fs::permissions(root / "to" / "inner", fs::perms::owner_all);
}

// Renames and swaps in a folder held open name its entries there, whatever
// the paths name by then: a SET folder moved away and another put under its
// name keeps the other untouched.
TEST_F(SetFolderFilesTest, RenamesInAHeldFolderStayInIt)
{
    FailingIO io;
    const fs::path held = fs::path(Root().utf8_string()) / "A.SET";
    const fs::path moved = fs::path(Root().utf8_string()) / "MOVED.SET";
    fs::create_directories(held / "TuneDeck");
    fs::create_directories(held / "TuneDeck.new");
    const CDescriptor folder(::open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    fs::rename(held, moved);
    fs::create_directories(held / "TuneDeck");
    fs::create_directories(held / "TuneDeck.new");
    std::ofstream(held / "TuneDeck" / "other") << "another SET";
    std::ofstream(moved / "TuneDeck" / "mine") << "the held SET";
    ASSERT_TRUE(io.Exchange(folder.Get(), "TuneDeck.new", "TuneDeck").Ok());
    EXPECT_TRUE(fs::exists(moved / "TuneDeck.new" / "mine"));
    EXPECT_TRUE(fs::exists(held / "TuneDeck" / "other"));
    ASSERT_TRUE(io.Rename(folder.Get(), "TuneDeck.new", "TuneDeck.bak").Ok());
    EXPECT_TRUE(fs::exists(moved / "TuneDeck.bak" / "mine"));
    EXPECT_TRUE(fs::exists(held / "TuneDeck.new"));
}

// The record beside the TuneDeck is written in the SET folder the save
// holds open, whatever its path names by then, whole and never through a
// link: one at its name is replaced as a name, the file it points to
// untouched.
TEST_F(SetFolderFilesTest, RecordIsWrittenInTheHeldFolderNeverThroughALink)
{
    FailingIO io;
    const fs::path held = root / "A.SET";
    const fs::path moved = root / "MOVED.SET";
    const fs::path outside = root / "outside.txt";
    fs::create_directories(held);
    const CDescriptor folder(::open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    fs::rename(held, moved);
    fs::create_directories(held);
    WriteFile(outside, "another program's file");
    for (const fs::path& set : {held, moved}) fs::create_symlink(outside, set / kRecordFile);
    // A link under the record's name is no record: it stays, and so does
    // the file it leads to.
    errno = 0;
    EXPECT_EQ(io.WriteRecord(folder.Get(), kRecordFile, "TDEdit record\nfirst\n").Error(), EEXIST);
    EXPECT_TRUE(fs::is_symlink(moved / kRecordFile));
    fs::remove(moved / kRecordFile);
    ASSERT_TRUE(io.WriteRecord(folder.Get(), kRecordFile, "TDEdit record\nfirst\n").Ok());
    ASSERT_TRUE(io.WriteRecord(folder.Get(), kRecordFile, "TDEdit record\nsecond\n").Ok());
    EXPECT_EQ(ReadFile(moved / kRecordFile), "TDEdit record\nsecond\n");
    EXPECT_FALSE(fs::is_symlink(moved / kRecordFile));
    EXPECT_EQ(Names(moved), std::set<std::string>{});
    EXPECT_TRUE(fs::is_symlink(held / kRecordFile));
    // The folder now under the path, held anew, the same.
    const CDescriptor again(::open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(again.IsOpen());
    EXPECT_EQ(io.WriteRecord(again.Get(), kRecordFile, "TDEdit record\nby its path\n").Error(),
              EEXIST);
    fs::remove(held / kRecordFile);
    ASSERT_TRUE(io.WriteRecord(again.Get(), kRecordFile, "TDEdit record\nby its path\n").Ok());
    EXPECT_EQ(ReadFile(held / kRecordFile), "TDEdit record\nby its path\n");
    EXPECT_FALSE(fs::is_symlink(held / kRecordFile));
    EXPECT_EQ(Names(held), std::set<std::string>{});
    EXPECT_EQ(ReadFile(outside), "another program's file");
}

TEST_F(SetFolderFilesTest, SameFolderByIdentityHoweverSpelt)
{
    fs::create_directories(root / "A.SET" / "TuneDeck");
    fs::create_directories(root / "B.SET");
    fs::create_directories(root / "sub");
    fs::create_directory_symlink(root / "A.SET", root / "LINK.SET");
    const wxString a = JoinPath(Root(), wxS("A.SET"));
    struct Row {
        const char* name;
        wxString other;
        bool same;
    };
    const Row rows[] = {
        {"the same text", a, true},
        {"trailing separators", a + wxS("//"), true},
        {"a link", JoinPath(Root(), wxS("LINK.SET/")), true},
        {"a path through ..", JoinPath(Root(), wxS("sub/../A.SET")), true},
        {"a path through .", JoinPath(Root(), wxS("./A.SET/.")), true},
        {"another folder", JoinPath(Root(), wxS("B.SET")), false},
        {"a folder inside", JoinPath(a, wxS("TuneDeck")), false},
        {"a missing folder", JoinPath(Root(), wxS("C.SET")), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SameFolder(io, a, row.other), row.same);
        EXPECT_EQ(SameFolder(io, row.other, a), row.same);
    }
    // Folders that are not there are the same only by their text.
    EXPECT_TRUE(SameFolder(io, JoinPath(Root(), wxS("C.SET/")), JoinPath(Root(), wxS("C.SET"))));
    EXPECT_FALSE(SameFolder(io, JoinPath(Root(), wxS("C.SET")), JoinPath(Root(), wxS("D.SET"))));
}

// The local file system whose flushes answer as another file system's
// would: every folder's with folderError, every file's with fileError (0:
// the real flush); it counts the flushes asked for.
class FlushAnswerIO : public FailingIO {
public:
    int folderError = 0;
    int fileError = 0;
    int folders = 0;
    int files = 0;

protected:
    int Flush(int descriptor, bool folder) override
    {
        ++(folder ? folders : files);
        const int error = folder ? folderError : fileError;
        if (error == 0) return CLocalSetFolderIO::Flush(descriptor, folder);
        errno = error;
        return -1;
    }
};

// The flush of a whole tree passes over links and pipes (opening a pipe
// would wait for a writer), and flushes the folder held, not the one its
// path names by then.
TEST_F(SetFolderFilesTest, SyncFlushesFilesAndFoldersOnly)
{
    FlushAnswerIO io;
    Touch(root / "T" / "SONGDB.TDD" / "BANK01.TDD");
    ASSERT_EQ(::mkfifo((root / "T" / "PIPE").c_str(), 0600), 0);
    fs::create_symlink(root / "nowhere", root / "T" / "LINK");
    const wxString tree = JoinPath(Root(), wxS("T"));
    const CHeldFolder held = Held(io, tree);
    fs::rename(root / "T", root / "MOVED");
    fs::create_directories(root / "T");
    EXPECT_TRUE(io.Sync(held.Fd(), true).Ok());
    EXPECT_EQ(io.files, 1);
    EXPECT_EQ(io.folders, 2);
    EXPECT_TRUE(io.Sync(held.Fd(), false).Ok());
    EXPECT_EQ(io.folders, 3);
}

// A file system that cannot flush a folder leaves nothing more to do for
// it: the flush of a tree goes on to its files and succeeds. A fault of the
// disk on a folder, and any failure on a file, still fail it with the
// reason.
TEST_F(SetFolderFilesTest, FolderFlushTheFileSystemCannotDoCountsAsDone)
{
    Touch(root / "T" / "SONGDB.TDD" / "BANK01.TDD");
    Touch(root / "T" / "LISTDB.TDL");
    struct Row {
        const char* name;
        int folderError;
        int fileError;
        int failure;  // errno of the failed flushes; 0 when they succeed
    };
    const Row rows[] = {
        {"folders answer EINVAL", EINVAL, 0, 0},         {"folders answer ENOTSUP", ENOTSUP, 0, 0},
        {"folders answer EOPNOTSUPP", EOPNOTSUPP, 0, 0}, {"folders answer EIO", EIO, 0, EIO},
        {"folders answer ENOSPC", ENOSPC, 0, ENOSPC},    {"files answer EINVAL", 0, EINVAL, EINVAL},
    };
    const wxString tree = JoinPath(Root(), wxS("T"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FlushAnswerIO io;
        io.folderError = row.folderError;
        io.fileError = row.fileError;
        const CHeldFolder held = Held(io, tree);
        const CIOResult whole = io.Sync(held.Fd(), true);
        EXPECT_EQ(whole.Error(), row.failure);
        if (whole.Ok()) {
            EXPECT_EQ(io.files, 2);  // no file is passed over
        }
        EXPECT_EQ(io.Sync(held.Fd(), false).Ok(), row.folderError == 0 || row.failure == 0);
    }
}

// The same on a real file system that cannot flush: procfs answers EINVAL
// for its folders and its files alike.
TEST_F(SetFolderFilesTest, ProcFoldersCountAsFlushedItsFilesDoNot)
{
    const auto answer = [](const char* path) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return -1;
        const int error = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return error;
    };
    if (answer("/proc/sys") != EINVAL || answer("/proc/version") != EINVAL)
        GTEST_SKIP() << "procfs here does not answer EINVAL to a flush";
    FailingIO io;
    const CHeldFolder folder = Held(io, wxS("/proc/sys"));
    EXPECT_TRUE(io.Sync(folder.Fd(), false).Ok());
    // A folder of files each answering as /proc/version does.
    const CHeldFolder files = Held(io, wxS("/proc/self/fdinfo"));
    EXPECT_EQ(io.Sync(files.Fd(), true).Error(), EINVAL);
}

// Why a case that needs the unprivileged user was skipped.
constexpr const char* kNoUnprivilegedUser =
    "running as root, and the user \"nobody\" cannot be taken on or cannot reach the "
    "temporary folder";

// Runs body as the unprivileged user "nobody" in a child process when the
// tests run as root (whose access no permission bits limit; tree is given
// to that user first), else here. Whether body answered true; nothing when
// the tests run as root but that user cannot be taken on or cannot reach
// tree (a temporary folder inside one that only root may enter, a
// container that maps no such user): the case then cannot be tried here.
std::optional<bool> AsUnprivilegedUser(const fs::path& tree, const std::function<bool()>& body)
{
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    constexpr int kCannotRun = 77;
    if (::lchown(tree.c_str(), kNobody, kNobody) != 0) return std::nullopt;
    for (const auto& item : fs::recursive_directory_iterator(tree))
        if (::lchown(item.path().c_str(), kNobody, kNobody) != 0) return std::nullopt;
    std::cout.flush();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
            ::access(tree.c_str(), R_OK | W_OK | X_OK) != 0)
            ::_exit(kCannotRun);
        const bool answer = body();
        std::cout.flush();
        ::_exit(answer ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
    if (WEXITSTATUS(status) == kCannotRun) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// The local file system with the one-step swap failing as a disk would.
class FailingSwapIO : public FailingIO {
public:
    CIOResult Exchange(int, const std::string&, const std::string&) override
    {
        return CIOResult::Failure(EIO);
    }
};

// Unread members whose folders their owner may not read or change: a
// member that cannot be read fails the save, which removes all it built; a
// read-only one is kept with its permission bits, and a failed save then
// gives its own copy of that folder its write bit back to empty it, and
// removes all it built too. Either way the TuneDeck is left as it was, the
// user's folder with the mode it had.
TEST_F(SetFolderFilesTest, FailedSaveRemovesWhatItBuiltThroughReadOnlyFolders)
{
    struct Row {
        const char* name;
        const char* member;
        fs::perms mode;
        bool keeps;  // the member can be kept (the swap fails then)
    };
    const Row rows[] = {
        {"a folder that cannot be read", "LOCKED", fs::perms::none, false},
        {"a read-only folder", "READONLY", fs::perms::owner_read | fs::perms::owner_exec, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "A.SET";
        fs::remove_all(set);
        Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
        Touch(set / "TuneDeck" / row.member / "inner.txt");
        fs::permissions(set / "TuneDeck" / row.member, row.mode);
        const wxString setFolder = wxString::FromUTF8(set.string());
        const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
            FailingSwapIO io;
            CTuneDeckSave save(io, setFolder);
            // A member that cannot be read leaves the TuneDeck unrecorded:
            // the save's own look at it fails then.
            STuneDeckSnapshot read;
            (void)setfoldertest::RecordSet(io, setFolder, read);
            const bool began = save.Begin(read) == ESaveStep::Done;
            const bool kept = began && save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")});
            if (kept != row.keeps) return false;
            if (kept) {
                struct stat copied {};
                const std::string copy = (set / "TuneDeck.new" / row.member).string();
                if (::stat(copy.c_str(), &copied) != 0 || (copied.st_mode & 07777) != 0500)
                    return false;
                if (save.Commit() == ESaveStep::Done) return false;
                if (!save.GetLeftBehind().empty()) {
                    for (const wxString& line : save.GetLeftBehind())
                        std::cout << line.utf8_string() << "\n";
                    return false;
                }
                if (save.GetError().Find(wxString::FromUTF8(std::strerror(EIO))) != wxNOT_FOUND)
                    return true;
            }
            const wxString reason = wxString::FromUTF8(std::strerror(EACCES));
            // Every failure that leaves nothing behind says that the SET was
            // not changed: the save's own look that fails before it keeps
            // anything, and the keeping.
            if (!kept && save.GetError().EndsWith(wxS(":\r\n") + reason + kSetUnchanged) &&
                save.GetLeftBehind().empty())
                return true;
            std::cout << save.GetError().utf8_string() << "\n";
            return false;
        });
        if (!answered) GTEST_SKIP() << kNoUnprivilegedUser;
        EXPECT_TRUE(*answered);
        EXPECT_EQ(fs::status(set / "TuneDeck" / row.member).permissions(), row.mode);
        fs::permissions(set / "TuneDeck" / row.member, fs::perms::owner_all);
        EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
        EXPECT_TRUE(fs::exists(set / "TuneDeck" / row.member / "inner.txt"));
        EXPECT_TRUE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"));
    }
}

// A read-only folder and file of the user's, kept through saves by a user
// who may not write into that folder: each save's copy of the folder is
// the editor's own, and the save that removes it (the next save, as the
// TuneDeck it replaced, or as an unfinished build a killed save left)
// gives it its write bit back to empty it, so saves leave no folder more
// each time. The user's own TuneDeck that the first save replaced is no
// folder the editor made: its read-only folder stays as it is, named by
// each save with what stays in it, and the TuneDeck in use holds every
// member with the mode the user gave it.
TEST_F(SetFolderFilesTest, ReadOnlyMembersLeaveNoFolderMoreWithEachSave)
{
    struct SSave {
        const char* book;
        bool killed;  // before its done mark: its build is left unfinished
    };
    struct SRow {
        const char* name;
        std::vector<SSave> saves;
    };
    const SRow rows[] = {
        {"three saves", {{"first", false}, {"second", false}, {"third", false}}},
        {"a save killed before its build was whole, between two",
         {{"first", false}, {"second", true}, {"third", false}}},
    };
    constexpr fs::perms kReadOnlyFile =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString stays = wxS("could not be removed whole: only 'SUBDIR' stays in it, the rest "
                               "was removed:\r\n") +
                           wxString::FromUTF8(std::strerror(EACCES));
    // The first save replaced the user's TuneDeck; the later ones go on
    // with the removal of what it left of it.
    const wxString firstLine =
        wxS("The previous TuneDeck, now in '") + setFolder + wxS("/TuneDeck.new', ") + stays;
    const wxString laterLine =
        wxS("The folder '") + setFolder + wxS("/TuneDeck.new' whose removal a save began ") + stays;
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        OpenEveryFolder(set);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        WriteFile(set / "TuneDeck" / "NOTE.TXT", "the user's note");
        WriteFile(set / "TuneDeck" / "SUBDIR" / "inner.txt", "the user's file");
        fs::permissions(set / "TuneDeck" / "NOTE.TXT", kReadOnlyFile);
        fs::permissions(set / "TuneDeck" / "SUBDIR", kReadOnlyFolder);
        const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
            bool asSaid = true;
            for (const SSave& each : row.saves) {
                FailingIO io;
                if (each.killed)
                    io.before = [](const std::string& step) {
                        if (step == "mark " + wxString(kDoneMarkName).utf8_string())
                            throw FailingIO::SKilled{};
                    };
                try {
                    const SSavedBook saved = SaveBook(io, set, each.book);
                    const wxString line = &each == &row.saves.front() ? firstLine : laterLine;
                    if (!each.killed && saved.saved &&
                        saved.leftBehind == std::vector<wxString>{line})
                        continue;
                    std::cout << each.book << ": " << saved.error.utf8_string() << "\n";
                    for (const wxString& said : saved.leftBehind)
                        std::cout << said.utf8_string() << "\n";
                    asSaid = false;
                } catch (const FailingIO::SKilled&) {
                    asSaid = asSaid && each.killed;
                }
            }
            return asSaid;
        });
        if (!answered) GTEST_SKIP() << kNoUnprivilegedUser;
        EXPECT_TRUE(*answered);
        EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.new"}));
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
        EXPECT_EQ(fs::status(set / "TuneDeck" / "SUBDIR").permissions(), kReadOnlyFolder);
        EXPECT_EQ(fs::status(set / "TuneDeck" / "NOTE.TXT").permissions(), kReadOnlyFile);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SUBDIR" / "inner.txt"), "the user's file");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "NOTE.TXT"), "the user's note");
        EXPECT_EQ(fs::status(set / "TuneDeck.new" / "SUBDIR").permissions(), kReadOnlyFolder);
        EXPECT_EQ(Names(set / "TuneDeck.new"),
                  (std::set<std::string>{"SUBDIR", wxString(kRemovalMarkName).utf8_string()}));
        EXPECT_EQ(ReadFile(set / "TuneDeck.new" / "SUBDIR" / "inner.txt"), "the user's file");
    }
    OpenEveryFolder(set);
}

// A read-only folder the user puts into the TuneDeck a save installed is
// no folder the editor made: the save that replaces that TuneDeck leaves it
// with its mode and what it holds, and names it as what stays of the
// previous TuneDeck; its own copy of it, which the save after removes, is.
// So each save leaves no folder more. On a medium that numbers its folders
// anew the same: the TuneDeck holds more than its save installed.
TEST_F(SetFolderFilesTest, ReadOnlyFolderTheUserPutsIntoTheTuneDeckKeepsItsMode)
{
    // Three saves, the user's folder put in after the first: false where
    // no unprivileged user runs them.
    const auto threeSaves = [&](bool renumbering) {
        std::error_code ignored;
        fs::remove_all(root / "A.SET");
        const fs::path set = root / "A.SET";
        const wxString setFolder = wxString::FromUTF8(set.string());
        const wxString stays =
            wxS("could not be removed whole: only 'MINE' stays in it, the rest was "
                "removed:\r\n") +
            wxString::FromUTF8(std::strerror(EACCES));
        // Where no swap in one step is to be had, the TuneDeck replaced is
        // renamed aside.
        const std::string aside = renumbering ? "TuneDeck.bak" : "TuneDeck.new";
        const wxString asidePath = setFolder + wxS("/") + wxString::FromUTF8(aside);
        const std::vector<std::vector<wxString>> lines = {
            {},
            {wxS("The previous TuneDeck, now in '") + asidePath + wxS("', ") + stays},
            {renumbering
                 ? wxS("The folder '") + asidePath +
                       wxS("' holds what is left of a TuneDeck whose removal was cut short: "
                           "nothing on this medium proves that the editor made it there (it "
                           "may be a copy), so it was kept.")
                 : wxS("The folder '") + asidePath + wxS("' whose removal a save began ") + stays},
        };
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
            bool asSaid = true;
            for (size_t save = 0; save < lines.size(); ++save) {
                FailingIO io;
                // As exFAT through FUSE: no swap in one step, no rename that
                // replaces nothing.
                io.renumbering = renumbering;
                io.failExchange = renumbering;
                io.refusedRenameFlags = renumbering ? kRenameNoReplace : 0;
                const SSavedBook saved = SaveBook(io, set, "book " + std::to_string(save));
                if (!saved.saved || saved.leftBehind != lines[save]) {
                    std::cout << save << ": " << saved.error.utf8_string() << "\n";
                    for (const wxString& said : saved.leftBehind)
                        std::cout << said.utf8_string() << "\n";
                    asSaid = false;
                }
                if (save > 0) continue;
                WriteFile(set / "TuneDeck" / "MINE" / "mine.txt", "the user's file");
                fs::permissions(set / "TuneDeck" / "MINE", kReadOnlyFolder);
            }
            return asSaid;
        });
        fs::permissions(set / "TuneDeck" / "MINE", fs::perms::owner_all, ignored);
        if (!answered) return false;
        EXPECT_TRUE(*answered);
        EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", aside}));
        EXPECT_EQ(fs::status(set / aside / "MINE").permissions(), kReadOnlyFolder);
        EXPECT_EQ(ReadFile(set / aside / "MINE" / "mine.txt"), "the user's file");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "MINE" / "mine.txt"), "the user's file");
        fs::permissions(set / aside / "MINE", fs::perms::owner_all, ignored);
        return true;
    };
    for (const bool renumbering : {false, true}) {
        SCOPED_TRACE(renumbering ? "numbered anew" : "on the local disk");
        if (!threeSaves(renumbering)) GTEST_SKIP() << kNoUnprivilegedUser;
    }
}

// Twenty folders of the user's and a read-only one among them (last by
// name), kept through four saves by a user who may not write into that
// one: the record names every copy a save made there, however many, so the
// save that removes that TuneDeck gives the copy of the read-only folder its
// write bit back, and saves leave no folder more. Only the user's own
// TuneDeck that the first save replaced keeps that folder as it is; where
// the user moves it away nothing stays, and no line calls a save
// interrupted, since none was. On a medium that numbers its folders anew,
// where nothing proves which folder the TuneDeck is, the record's
// fingerprint of what its save installed tells the copies made.
TEST_F(SetFolderFilesTest, ReadOnlyFolderAmongManyLeavesNoFolderMore)
{
    struct SRow {
        const char* name;
        bool movedAway;    // the user moves away what the first save left
        bool renumbering;  // the medium numbers its folders anew (FUSE)
    };
    const SRow rows[] = {
        {"what the first save left stays", false, false},
        {"the user moves away what the first save left", true, false},
        {"what the first save left stays, numbered anew", false, true},
        {"the user moves away what the first save left, numbered anew", true, true},
    };
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString stays = wxS("could not be removed whole: only 'Z_RO' stays in it, the rest was "
                               "removed:\r\n") +
                           wxString::FromUTF8(std::strerror(EACCES));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        OpenEveryFolder(root);
        fs::remove_all(root);
        fs::create_directories(root);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        for (int folder = 1; folder <= 20; ++folder) {
            const std::string name = (folder < 10 ? "F0" : "F") + std::to_string(folder);
            WriteFile(set / "TuneDeck" / name / "inner.txt", "the user's " + name);
        }
        WriteFile(set / "TuneDeck" / "Z_RO" / "inner.txt", "the user's file");
        fs::permissions(set / "TuneDeck" / "Z_RO", kReadOnlyFolder);
        // Where no swap in one step is to be had, the TuneDeck replaced is
        // renamed aside.
        const std::string aside = row.renumbering ? "TuneDeck.bak" : "TuneDeck.new";
        const wxString asidePath = setFolder + wxS("/") + wxString::FromUTF8(aside);
        const wxString firstLine =
            wxS("The previous TuneDeck, now in '") + asidePath + wxS("', ") + stays;
        const wxString laterLine =
            row.renumbering
                ? wxS("The folder '") + asidePath +
                      wxS("' holds what is left of a TuneDeck whose removal was cut short: "
                          "nothing on this medium proves that the editor made it there (it may "
                          "be a copy), so it was kept.")
                : wxS("The folder '") + asidePath + wxS("' whose removal a save began ") + stays;
        const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
            bool asSaid = true;
            for (int save = 0; save < 4; ++save) {
                FailingIO io;
                // As exFAT through FUSE: no swap in one step, no rename
                // that replaces nothing.
                io.renumbering = row.renumbering;
                io.failExchange = row.renumbering;
                io.refusedRenameFlags = row.renumbering ? kRenameNoReplace : 0;
                const SSavedBook saved = SaveBook(io, set, "book " + std::to_string(save));
                std::vector<wxString> expected;
                if (save == 0)
                    expected.push_back(firstLine);
                else if (!row.movedAway)
                    expected.push_back(laterLine);
                std::set<std::string> beside = {"TuneDeck"};
                if (!row.movedAway || save == 0) beside.insert(aside);
                if (!saved.saved || saved.leftBehind != expected || Names(set) != beside) {
                    std::cout << save << ": " << saved.error.utf8_string() << "\n";
                    for (const wxString& said : saved.leftBehind)
                        std::cout << said.utf8_string() << "\n";
                    for (const std::string& name : Names(set)) std::cout << name << "\n";
                    asSaid = false;
                }
                if (save == 0 && row.movedAway) fs::rename(set / aside, root / "moved");
            }
            return asSaid;
        });
        if (!answered) GTEST_SKIP() << kNoUnprivilegedUser;
        EXPECT_TRUE(*answered);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "book 3 lists");
        EXPECT_EQ(fs::status(set / "TuneDeck" / "Z_RO").permissions(), kReadOnlyFolder);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "Z_RO" / "inner.txt"), "the user's file");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "F20" / "inner.txt"), "the user's F20");
    }
    OpenEveryFolder(root);
}

// On a medium that numbers its folders anew, nothing proves which folder
// the TuneDeck is: the copy a save made of a user's read-only folder gets
// its write bit back, and the TuneDeck it replaces goes whole, only while
// that TuneDeck holds exactly what its save installed. Where the user put
// a file into it since, the copy keeps its mode and stays, named.
TEST_F(SetFolderFilesTest, ReadOnlyCopyNumberedAnewOpensOnlyInTheTuneDeckAsInstalled)
{
    struct SRow {
        const char* name;
        const char* userFile;  // a file the user puts into the TuneDeck before the second save
        std::set<std::string> beside;
    };
    const SRow rows[] = {
        {"as installed", nullptr, {"TuneDeck"}},
        {"a file of the user's put in at its top", "NOTE.TXT", {"TuneDeck", "TuneDeck.bak"}},
        {"a file of the user's put in a folder", "F01/NOTE.TXT", {"TuneDeck", "TuneDeck.bak"}},
    };
    const fs::path set = root / "A.SET";
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        OpenEveryFolder(root);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "F01" / "inner.txt", "the user's F01");
        WriteFile(set / "TuneDeck" / "Z_RO" / "inner.txt", "the user's file");
        fs::permissions(set / "TuneDeck" / "Z_RO", kReadOnlyFolder);
        const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
            bool saved = true;
            for (int save = 0; save < 2; ++save) {
                FailingIO io;
                io.renumbering = true;
                io.failExchange = true;
                io.refusedRenameFlags = kRenameNoReplace;
                saved = SaveBook(io, set, "book " + std::to_string(save)).saved && saved;
                if (save > 0) continue;
                // The user's own TuneDeck the first save replaced keeps the
                // user's read-only folder: the user takes it away.
                fs::permissions(set / "TuneDeck.bak" / "Z_RO", fs::perms::owner_all);
                fs::remove_all(set / "TuneDeck.bak");
                if (row.userFile) WriteFile(set / "TuneDeck" / row.userFile, "the user's note");
            }
            return saved;
        });
        if (!answered) GTEST_SKIP() << kNoUnprivilegedUser;
        EXPECT_TRUE(*answered);
        EXPECT_EQ(Names(set), row.beside);
        if (row.userFile && fs::is_directory(set / "TuneDeck.bak")) {
            // The rest, the user's file with it, is in the new TuneDeck;
            // the removal's mark names what stays.
            EXPECT_EQ(Names(set / "TuneDeck.bak"),
                      (std::set<std::string>{wxString(kRemovalMarkName).utf8_string(), "Z_RO"}));
            EXPECT_EQ(fs::status(set / "TuneDeck.bak" / "Z_RO").permissions(), kReadOnlyFolder);
            EXPECT_EQ(ReadFile(set / "TuneDeck" / row.userFile), "the user's note");
        }
        EXPECT_EQ(fs::status(set / "TuneDeck" / "Z_RO").permissions(), kReadOnlyFolder);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "Z_RO" / "inner.txt"), "the user's file");
    }
    OpenEveryFolder(root);
}

// A SET folder that cannot be listed may hold its TuneDeck under another
// spelling: the save fails with the system's reason instead of making a
// second TuneDeck beside it.
TEST_F(SetFolderFilesTest, SetFolderThatCannotBeListedFailsTheSave)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TUNEDECK" / "SONGDB.TDD" / "BANK01.TDD");
    fs::permissions(set, fs::perms::owner_write | fs::perms::owner_exec);
    const wxString setFolder = wxString::FromUTF8(set.string());
    const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
        FailingIO io;
        CTuneDeckSave save(io, setFolder);
        // Agreed to as a SET without TuneDeck, as it looks from here.
        if (save.Begin(STuneDeckSnapshot::None()) == ESaveStep::Done) {
            // What a save that took the SET for one without TuneDeck does.
            (void)save.KeepUnread({});  // the outcome shows on the disk
            (void)save.Commit();        // the outcome shows on the disk
            return false;
        }
        if (save.GetError() == wxS("Cannot read the SET folder '") + setFolder + wxS("/':\r\n") +
                                   wxString::FromUTF8(std::strerror(EACCES)) + kSetUnchanged)
            return true;
        std::cout << save.GetError().utf8_string() << "\n";
        return false;
    });
    fs::permissions(set, fs::perms::owner_all);
    if (!answered) GTEST_SKIP() << kNoUnprivilegedUser;
    EXPECT_TRUE(*answered);
    EXPECT_EQ(Names(set), std::set<std::string>{"TUNEDECK"});
}

// A folder named like a leftover whose marks cannot be read (it cannot be
// listed) may hold a complete TuneDeck: a successful save keeps it and
// says why. One whose marks can be read and that has none (its entries
// folder cannot be listed) is not the editor's: kept without a word, as is
// any other folder without marks.
TEST_F(SetFolderFilesTest, LeftoverThatCannotBeExaminedIsKept)
{
    struct Row {
        const char* name;
        const char* locked;  // relative to the leftover "TuneDeck.bak"
        bool reported;       // its marks cannot be read
    };
    const Row rows[] = {
        {"the folder itself", "", true},
        {"its entries folder", "SONGDB.TDD", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "A.SET";
        fs::remove_all(set);
        Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
        Touch(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD");
        Touch(set / "TuneDeck.new5" / "notes.txt");
        const fs::path locked = set / "TuneDeck.bak" / row.locked;
        fs::permissions(locked, fs::perms::none);
        const wxString setFolder = wxString::FromUTF8(set.string());
        const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
            FailingIO io;
            CTuneDeckSave save(io, setFolder);
            if (save.Begin(StateNow(setFolder)) != ESaveStep::Done ||
                !save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")}) ||
                save.Commit() != ESaveStep::Done) {
                std::cout << save.GetError().utf8_string() << "\n";
                return false;
            }
            // Each is named: as what could not be examined, else as a
            // folder without the editor's marks.
            std::vector<wxString> expected;
            if (row.reported)
                expected.push_back(wxS("The folder '") + setFolder +
                                   wxS("/TuneDeck.bak' has the name of a folder that a save "
                                       "leaves, but could not be examined, so it was kept:\r\n") +
                                   wxString::FromUTF8(std::strerror(EACCES)));
            else
                expected.push_back(WithoutMarksLine(setFolder + wxS("/TuneDeck.bak")));
            expected.push_back(WithoutMarksLine(setFolder + wxS("/TuneDeck.new5")));
            if (save.GetLeftBehind() == expected) return true;
            for (const wxString& line : save.GetLeftBehind())
                std::cout << line.utf8_string() << "\n";
            return false;
        });
        std::error_code gone;  // the old code removed it
        fs::permissions(locked, fs::perms::owner_all, gone);
        if (!answered) GTEST_SKIP() << kNoUnprivilegedUser;
        EXPECT_TRUE(*answered);
        // Neither folder carries the marks of a save of the editor.
        EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.bak", "TuneDeck.new5"}));
        EXPECT_TRUE(fs::exists(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD"));
    }
}

// The copies that interrupted saves left, newest first: the editor's whole
// builds by the number of their save, whatever their times say; then
// folders without marks by the last change of their entries and lists; at
// the same time (a file system that keeps times in steps of seconds) the
// copy a save was building comes before the one it moved aside. A build
// that was not finished is no copy, bank file or not.
TEST_F(SetFolderFilesTest, CopiesNewestFirstTheNewOneAtTheSameTime)
{
    struct Row {
        const char* name;
        int newAge;  // seconds before now of "TuneDeck.new"'s files
        int backupAge;
        std::vector<std::string> order;
        // The marks of a save of the editor: 0 none, else the save's
        // number, negative for a build that was not finished.
        int newMarks = 0;
        int backupMarks = 0;
    };
    const Row rows[] = {
        {"the new copy is newer", 10, 20, {"TuneDeck.new", "TuneDeck.bak"}},
        {"the backup is newer", 20, 10, {"TuneDeck.bak", "TuneDeck.new"}},
        {"the same time", 10, 10, {"TuneDeck.new", "TuneDeck.bak"}},
        {"saves in order, times ahead", 10, 20, {"TuneDeck.bak", "TuneDeck.new"}, 4, 5},
        {"a save's copy before an unmarked one", 20, 10, {"TuneDeck.new", "TuneDeck.bak"}, 2, 0},
        {"an unfinished build is no copy", 10, 20, {"TuneDeck.bak"}, -6, 0},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "A.SET";
        fs::remove_all(set);
        for (const char* copy : {"TuneDeck.new", "TuneDeck.bak"}) {
            Touch(set / copy / "SONGDB.TDD" / "BANK01.TDD");
            Touch(set / copy / "LISTDB.TDL");
            const bool isNew = std::string(copy) == "TuneDeck.new";
            const int age = isNew ? row.newAge : row.backupAge;
            const int marks = isNew ? row.newMarks : row.backupMarks;
            if (marks != 0)
                MarkBuild(set / copy, static_cast<uint64_t>(std::abs(marks)), marks > 0);
            for (const auto& item : fs::recursive_directory_iterator(set / copy))
                fs::last_write_time(item.path(), now - std::chrono::seconds(age));
        }
        std::vector<std::string> order;
        for (const wxString& copy :
             FindTuneDeckCopies(io, Held(io, wxString::FromUTF8(set.string()))))
            order.push_back(fs::path(copy.utf8_string()).filename().string());
        EXPECT_EQ(order, row.order);
    }
}

// Which copy is newer than the SET's TuneDeck comes from the numbers of the
// saves alone: only the editor's whole builds after the save that wrote a
// marked TuneDeck, the highest one; never from file times, never over a
// TuneDeck without the marks of a whole build.
TEST_F(SetFolderFilesTest, NewerCopyByTheNumbersOfTheSaves)
{
    struct Row {
        const char* name;
        int tuneDeck;       // its marks: 0 none, else the save's number,
                            // negative for a build that was not finished
        int newMarks;       // of "TuneDeck.new", as above
        int backupMarks;    // of "TuneDeck.bak", as above
        const char* newer;  // "" for none
    };
    const Row rows[] = {
        {"a later whole build", 3, 4, 0, "TuneDeck.new"},
        {"the highest of two", 3, 4, 5, "TuneDeck.bak"},
        {"an earlier whole build", 3, 2, 0, ""},
        {"the same save", 3, 3, 0, ""},
        {"an unfinished build", 3, -4, 0, ""},
        {"a copy without marks, newer by time", 3, 0, 0, ""},
        {"a TuneDeck without marks", 0, 4, 0, ""},
        {"a TuneDeck whose build was not finished", -3, 4, 0, ""},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "A.SET";
        fs::remove_all(set);
        const std::pair<const char*, int> folders[] = {{"TUNEDECK", row.tuneDeck},
                                                       {"TuneDeck.new", row.newMarks},
                                                       {"TuneDeck.bak", row.backupMarks}};
        for (const auto& [name, marks] : folders) {
            Touch(set / name / "SONGDB.TDD" / "BANK01.TDD");
            if (marks != 0)
                MarkBuild(set / name, static_cast<uint64_t>(std::abs(marks)), marks > 0);
            // Every copy dated after the TuneDeck.
            const int age = std::string(name) == "TUNEDECK" ? 100 : 10;
            for (const auto& item : fs::recursive_directory_iterator(set / name))
                fs::last_write_time(item.path(), now - std::chrono::seconds(age));
        }
        const wxString newer =
            FindNewerTuneDeckCopy(io, Held(io, wxString::FromUTF8(set.string())),
                                  wxString::FromUTF8((set / "TUNEDECK").string()));
        EXPECT_EQ(newer,
                  *row.newer == '\0' ? wxString() : wxString::FromUTF8((set / row.newer).string()));
    }
}

// A save's marks are read as untrusted input: exactly the form a save
// writes, bounded, one spelling per number; anything else is no mark.
TEST(SaveMarksTest, OnlyTheExactFormIsAMark)
{
    struct Row {
        const char* name;
        std::string bytes;
        bool mark;
        uint64_t number;
    };
    const Row rows[] = {
        {"a save's mark", SaveMarkText(7), true, 7},
        {"number zero", "TDEdit save\n0\n", true, 0},
        {"the highest number", "TDEdit save\n9999999999999999999\n", true, 9999999999999999999u},
        {"twenty digits", "TDEdit save\n10000000000000000000\n", false, 0},
        {"a leading zero", "TDEdit save\n07\n", false, 0},
        {"no number", "TDEdit save\n\n", false, 0},
        {"cut short", "TDEdit save\n7", false, 0},
        {"a sign", "TDEdit save\n-7\n", false, 0},
        {"another line after", "TDEdit save\n7\nmore\n", false, 0},
        {"another head", "TDEDIT SAVE\n7\n", false, 0},
        {"a zero byte", std::string("TDEdit save\n7\0\n", 15), false, 0},
        {"empty", "", false, 0},
        {"too long", SaveMarkText(7) + std::string(kMaxMarkSize, '\n'), false, 0},
        {"with its folder and what it replaces",
         SaveMarkText(SSaveMark{8, Identity("1234-1700000000.000000005"), "0123456789abcdef"}),
         true, 8},
        {"an earlier version's folder and what it replaces",
         "TDEdit save\n8\nfolder 1234-1700000000.000000005\nreplaces 0123456789abcdef\n", true, 8},
        {"a folder on a medium that numbers folders anew",
         "TDEdit save\n8\nfolder 1234-5.000000005 renumbered\nreplaces none\n", true, 8},
        {"a folder's number with a leading zero", "TDEdit save\n8\nfolder 012\nreplaces none\n",
         false, 0},
        {"a birth without its nanoseconds", "TDEdit save\n8\nfolder 12-5\nreplaces none\n", false,
         0},
        {"a medium note alone", "TDEdit save\n8\nfolder  renumbered\nreplaces none\n", false, 0},
        {"replacing no TuneDeck", "TDEdit save\n8\nfolder 12\nreplaces none\n", true, 8},
        {"the folder alone", "TDEdit save\n8\nfolder 12\n", false, 0},
        {"a folder that is no identity", "TDEdit save\n8\nfolder /a\nreplaces none\n", false, 0},
        {"a fingerprint cut short", "TDEdit save\n8\nfolder 12\nreplaces 0123\n", false, 0},
        {"upper-case digits", "TDEdit save\n8\nfolder 12\nreplaces 0123456789ABCDEF\n", false, 0},
        {"the highest number with all lines",
         SaveMarkText(SSaveMark{kMaxSaveNumber, Identity("18446744073709551615"), "none"}), true,
         kMaxSaveNumber},
        {"an inode number beyond 64 bits",
         "TDEdit save\n8\nfolder 18446744073709551616\nreplaces none\n", false, 0},
        // The highest inode number, birth second and nanosecond field the
        // system can report.
        {"the widest folder identity",
         SaveMarkText(SSaveMark{kMaxSaveNumber,
                                Identity("18446744073709551615--9223372036854775808.4294967295 "
                                         "generation 4294967295 renumbered"),
                                "0123456789abcdef", true, INT64_MIN}),
         true, kMaxSaveNumber},
        {"when it was saved", "TDEdit save\n8\nfolder 12\nreplaces none\nsaved 1765780000\n", true,
         8},
        {"saved before 1970, where locks were refused",
         "TDEdit save\n8\nfolder 12\nreplaces none\nsaved -5\nlocks refused\n", true, 8},
        {"a time with a leading zero", "TDEdit save\n8\nfolder 12\nreplaces none\nsaved 07\n",
         false, 0},
        {"a time of minus zero", "TDEdit save\n8\nfolder 12\nreplaces none\nsaved -0\n", false, 0},
        {"a time beyond 64 bits",
         "TDEdit save\n8\nfolder 12\nreplaces none\nsaved 9223372036854775808\n", false, 0},
        {"the time after the locks line",
         "TDEdit save\n8\nfolder 12\nreplaces none\nlocks refused\nsaved 5\n", false, 0},
        {"the time of an earlier version's mark", "TDEdit save\n8\nsaved 5\n", false, 0},
        {"a folder's generation, built where locks were refused",
         "TDEdit save\n8\nfolder 12 generation 7\nreplaces none\nlocks refused\n", true, 8},
        {"a generation beyond 32 bits",
         "TDEdit save\n8\nfolder 12 generation 4294967296\nreplaces none\n", false, 0},
        {"a generation with a leading zero",
         "TDEdit save\n8\nfolder 12 generation 07\nreplaces none\n", false, 0},
        {"a generation after the medium's note",
         "TDEdit save\n8\nfolder 12 renumbered generation 7\nreplaces none\n", false, 0},
        {"the locks line spelt otherwise",
         "TDEdit save\n8\nfolder 12\nreplaces none\nlocks refused \n", false, 0},
        {"the locks line twice",
         "TDEdit save\n8\nfolder 12\nreplaces none\nlocks refused\nlocks refused\n", false, 0},
        {"the locks line in an earlier version's form", "TDEdit save\n8\nlocks refused\n", false,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint64_t number = 12345;
        EXPECT_EQ(ParseSaveMark(row.bytes, number), row.mark);
        EXPECT_EQ(number, row.mark ? row.number : 12345u);
        SSaveMark mark;
        if (ParseSaveMark(row.bytes, mark)) {
            EXPECT_EQ(SaveMarkText(mark), row.bytes);
        }
    }
    // A folder is the one a mark names only by an identity no copy carries
    // and no reuse forges: the inode number with the birth time where the
    // medium keeps both; without a birth, the number with the generation
    // (ext2/3 with small inodes); on a medium that numbers folders anew
    // (FAT, exFAT, FUSE) nothing proves it, a birth time alone (a creation
    // time copy tools keep) least of all.
    struct SSame {
        const char* medium;
        const char* marked;
        const char* now;
        EFolderOwnership ownership;
    };
    const SSame identities[] = {
        {"births: the folder itself", "12-5.000000001", "12-5.000000001", EFolderOwnership::Proven},
        {"births: another number", "13-5.000000001", "12-5.000000001", EFolderOwnership::Disproven},
        {"births: the number again, born later", "12-5.000000002", "12-5.000000001",
         EFolderOwnership::Disproven},
        {"births and generations: the folder itself", "12-5.000000001 generation 7",
         "12-5.000000001 generation 7", EFolderOwnership::Proven},
        {"births and generations: a mark without one", "12-5.000000001",
         "12-5.000000001 generation 7", EFolderOwnership::Proven},
        {"no births: the number alone", "12", "12", EFolderOwnership::Unprovable},
        {"no births: another number", "12", "13", EFolderOwnership::Disproven},
        {"no births: the folder itself by its generation", "12 generation 7", "12 generation 7",
         EFolderOwnership::Proven},
        {"no births: the number reused, a new generation", "12 generation 7", "12 generation 8",
         EFolderOwnership::Disproven},
        {"no births: a mark without a generation", "12", "12 generation 7",
         EFolderOwnership::Unprovable},
        {"a birth on one side only", "12", "12-5.000000001", EFolderOwnership::Unprovable},
        {"renumbered: the same birth, another number", "13-5.000000001 renumbered",
         "12-5.000000001 renumbered", EFolderOwnership::Unprovable},
        {"renumbered: the same number and birth", "12-5.000000001 renumbered",
         "12-5.000000001 renumbered", EFolderOwnership::Unprovable},
        {"renumbered: a mark of an earlier version without the note", "5", "5 renumbered",
         EFolderOwnership::Unprovable},
        {"renumbered: a mark without the note, the same birth", "5-5.000000001",
         "5-5.000000001 renumbered", EFolderOwnership::Unprovable},
        {"renumbered: no birth", "12 renumbered", "12 renumbered", EFolderOwnership::Unprovable},
    };
    for (const SSame& row : identities) {
        SCOPED_TRACE(row.medium);
        EXPECT_EQ(CompareIdentity(Identity(row.marked), Identity(row.now)), row.ownership)
            << row.marked << " / " << row.now;
        EXPECT_EQ(IsSameFolder(Identity(row.marked), Identity(row.now)),
                  row.ownership == EFolderOwnership::Proven);
    }
    // Which media prove nothing by their numbers, by the type statfs gives:
    // those that number their folders anew, and network shares whatever
    // numbers they report.
    const struct {
        const char* medium;
        uint64_t type;
        EMediumNumbers numbers;
    } media[] = {
        {"ext2/3/4", 0xEF53, EMediumNumbers::Kept},
        {"btrfs", 0x9123683E, EMediumNumbers::Kept},
        {"XFS", 0x58465342, EMediumNumbers::Kept},
        {"tmpfs", 0x01021994, EMediumNumbers::Kept},
        {"FAT", 0x4D44, EMediumNumbers::Renewed},
        {"exFAT", 0x2011BAB0, EMediumNumbers::Renewed},
        {"FUSE (every FUSE file system)", 0x65735546, EMediumNumbers::Renewed},
        {"NFS", 0x6969, EMediumNumbers::Renewed},
        {"CIFS", 0xFF534D42, EMediumNumbers::Renewed},
        {"SMB2/3", 0xFE534D42, EMediumNumbers::Renewed},
        {"SMB", 0x517B, EMediumNumbers::Renewed},
        {"9p", 0x01021997, EMediumNumbers::Renewed},
    };
    for (const auto& row : media) {
        SCOPED_TRACE(row.medium);
        EXPECT_EQ(MediumNumbersOfType(row.type), row.numbers);
    }
    // Removal marks: the folder, and what it held (not in an earlier
    // version's form).
    const SRemovalMark removal{Identity("77-5.000000001"), "0123456789abcdef", "", false, {}};
    SRemovalMark read;
    EXPECT_TRUE(ParseRemovalMark(RemovalMarkText(removal), read));
    EXPECT_EQ(read, removal);
    EXPECT_TRUE(ParseRemovalMark("TDEdit removal\nfolder 77-5.000000001\n", read));
    EXPECT_EQ(read, (SRemovalMark{Identity("77-5.000000001"), "", "", false, {}}));
    EXPECT_TRUE(ParseRemovalMark(
        RemovalMarkText(
            {Identity("18446744073709551615--9223372036854775808.4294967295"), "", "", false, {}}),
        read));
    // What a whole build under removal replaced, after what it held.
    const SRemovalMark chained{Identity("77 generation 3"), "0123456789abcdef", "none", false, {}};
    EXPECT_TRUE(ParseRemovalMark(RemovalMarkText(chained), read));
    EXPECT_EQ(read, chained);
    EXPECT_FALSE(ParseRemovalMark("TDEdit removal\nfolder 77\nreplaces 0123456789abcdef\n", read));
    EXPECT_FALSE(ParseRemovalMark(RemovalMarkText(chained) + "replaces none\n", read));
    EXPECT_FALSE(ParseRemovalMark("TDEdit removal\nfolder 77", read));
    EXPECT_FALSE(ParseRemovalMark("TDEdit removal\nfolder 77\nholds 0123\n", read));
    EXPECT_FALSE(ParseRemovalMark(SaveMarkText(7), read));
    // The entries a removal may take, each as the removal proves it: a
    // folder, a file with its change time and inode, one with its digest,
    // a link; names of any bytes, times before 1970.
    SRemovalMark recorded{Identity("77-5.000000001"), "0123456789abcdef", "none", true, {}};
    const STuneDeckEntry folder = SnapshotEntry("SONGDB.TDD", EEntryKind::Directory, 0, 0, 0);
    STuneDeckEntry bank = SnapshotEntry("SONGDB.TDD/BANK01.TDD", EEntryKind::RegularFile, 8520,
                                        1700000000, 123456789);
    bank.changeTimeKept = true;
    bank.changedSeconds = 1700000001;
    bank.changedNanoseconds = 5;
    bank.inode = 18446744073709551615u;
    STuneDeckEntry odd;
    odd.name = std::string("a \n\xff/ b\0c", 10);
    odd.kind = EEntryKind::RegularFile;
    odd.modifiedSeconds = -5;
    odd.modifiedNanoseconds = 999999999;
    odd.digestKept = true;
    odd.digest = 0xfedcba9876543210u;
    STuneDeckEntry link;
    link.name = "LINK";
    link.kind = EEntryKind::Link;
    link.size = 3;
    recorded.entries = {folder, bank, odd, link};
    const std::string recordedText = RemovalMarkText(recorded);
    EXPECT_GT(recordedText.size(), kMaxMarkSize / 2);
    EXPECT_TRUE(ParseRemovalMark(recordedText, read));
    EXPECT_EQ(read, recorded);
    // An entry cut short, of another spelling, or a count that does not
    // match is no mark; nor is one wider than a removal mark's reader.
    EXPECT_FALSE(ParseRemovalMark(recordedText.substr(0, recordedText.size() - 2), read));
    std::string respelt = recordedText;
    respelt.replace(respelt.find(" 8520 "), 6, " 08520 ");
    EXPECT_FALSE(ParseRemovalMark(respelt, read));
    std::string miscounted = recordedText;
    miscounted.replace(miscounted.find("recorded 4"), 10, "recorded 5");
    EXPECT_FALSE(ParseRemovalMark(miscounted, read));
    EXPECT_FALSE(ParseRemovalMark(recordedText + std::string(kMaxRemovalMarkSize, '\n'), read));
    // The folders it gave the write bit, appended after the entries: the
    // folder removed itself ("") and any below it; only after the entries,
    // and only such lines.
    SRemovalMark opened = recorded;
    opened.opened = {"SONGDB.TDD", "", odd.name};
    const std::string openedText =
        recordedText + OpenedLine("SONGDB.TDD") + OpenedLine("") + OpenedLine(odd.name);
    EXPECT_EQ(RemovalMarkText(opened), openedText);
    EXPECT_TRUE(ParseRemovalMark(openedText, read));
    EXPECT_EQ(read, opened);
    EXPECT_FALSE(ParseRemovalMark(openedText + "opened 5\n", read));
    EXPECT_FALSE(ParseRemovalMark(openedText + "opened ab", read));
    EXPECT_FALSE(ParseRemovalMark(RemovalMarkText(chained) + OpenedLine("SONGDB.TDD"), read));
    STuneDeckEntry wide = bank;
    wide.name = std::string(kMaxRemovalMarkSize / 2, 'x');
    recorded.entries = {wide};
    EXPECT_EQ(RemovalMarkText(recorded), std::string());
    // The marks that keep a copy aside, or offered.
    SFolderIdentity beside;
    EXPECT_TRUE(ParseKeptMark(KeptMarkText(Identity("9-1.000000000")), beside));
    EXPECT_EQ(beside, Identity("9-1.000000000"));
    EXPECT_FALSE(ParseKeptMark("TDEdit kept\nbeside 9", beside));
    EXPECT_TRUE(ParseOfferedMark(OfferedMarkText()));
    EXPECT_FALSE(ParseOfferedMark(OfferedMarkText() + "\n"));
}

// The record of a SET, worked through: the TuneDeck in use with the lines
// of its marks, then each build in progress, each build declined and each
// folder put aside (its name's bytes in hexadecimal, any bytes, none lost).
// It reads back only in the exact form it is written; the record of the
// TuneDeck alone is the form earlier versions wrote, and reads as before.
TEST(SaveMarksTest, TheRecordOfTheSetIsOnlyItsExactForm)
{
    SSaveMark inUse{8, Identity("1234-1700000000.000000005"), "0123456789abcdef", false};
    inUse.saved = 1700000000;
    CSetRecord record;
    record.tuneDeck = inUse;
    record.building = {{9, Identity("1300-1700000100.000000000")}};
    record.declined = {{7, Identity("77 renumbered")}, {6, Identity("66 generation 3")}};
    record.aside = {{Identity("12-1700000000.000000001"), "0123456789abcdef", "TuneDeck.old"},
                    {Identity("7 renumbered"), "unknown", std::string("TuneDeck.old1\xff", 14)}};
    const std::string text = record.Text();
    EXPECT_EQ(text, "TDEdit tunedeck\n"
                    "8\nfolder 1234-1700000000.000000005\nreplaces 0123456789abcdef\n"
                    "saved 1700000000\n"
                    "build 9\nfolder 1300-1700000100.000000000\n"
                    "declined 7\nfolder 77 renumbered\n"
                    "declined 6\nfolder 66 generation 3\n"
                    "aside 54756e654465636b2e6f6c64\nfolder 12-1700000000.000000001\n"
                    "holds 0123456789abcdef\n"
                    "aside 54756e654465636b2e6f6c6431ff\nfolder 7 renumbered\nholds unknown\n");
    CSetRecord read;
    ASSERT_TRUE(read.Parse(text));
    EXPECT_EQ(read, record);

    // Every list full, every name as long as a name may be: it still fits.
    CSetRecord full;
    full.tuneDeck = SSaveMark{kMaxSaveNumber, Identity("18446744073709551615 renumbered"),
                              kUnknownFingerprint, false};
    full.tuneDeck->saved = INT64_MIN;
    full.building.assign(kMaxRecordedBuilds, {kMaxSaveNumber, full.tuneDeck->folder.value()});
    full.declined = full.building;
    for (SRecordedBuild& build : full.building)
        build.claimed.assign(kMaxClaimedNames, std::string(kMaxClaimedNameBytes, '\xff'));
    full.aside.assign(kMaxAsideFolders,
                      {Identity("18446744073709551615 renumbered"), "0123456789abcdef",
                       std::string(kMaxAsideNameBytes, '\xff')});
    const std::string longestMade(kMaxMadeNameBytes, '\xff');
    full.made.assign(kMaxMadeFoldersSize / MadeFolderLineSize(longestMade), longestMade);

    struct Row {
        const char* name;
        CSetRecord record;
        std::string bytes;  // the text, where it is given
    };
    CSetRecord tuneDeckOnly;
    tuneDeckOnly.tuneDeck = SSaveMark{8, Identity("1234-1700000000.000000005"), "none", false};
    CSetRecord noTuneDeck = record;
    noTuneDeck.tuneDeck.reset();
    CSetRecord asideOnly;
    asideOnly.aside = record.aside;
    // The folders a save made in the TuneDeck: as many as it made, nested
    // ones by their path in it; earlier versions named at most 16.
    CSetRecord madeFolders = tuneDeckOnly;
    madeFolders.made = {"Z_RO", "F01/INNER"};
    CSetRecord manyMade = tuneDeckOnly;
    for (int folder = 0; folder < 1000; ++folder)
        manyMade.made.push_back("F" + std::to_string(folder));
    // What the TuneDeck held as its save installed it, before its folders.
    CSetRecord installedHolds = madeFolders;
    installedHolds.holds = "fedcba9876543210";
    // A build in progress with the names it claimed for its renames.
    CSetRecord claiming = noTuneDeck;
    claiming.declined.clear();
    claiming.aside.clear();
    claiming.building.front().claimed = {"TuneDeck.new", "TuneDeck.bak"};
    const Row written[] = {
        {"a build in progress with the names it claimed", claiming,
         "TDEdit tunedeck\nnone\nbuild 9\nfolder 1300-1700000100.000000000\n"
         "claimed 54756e654465636b2e6e6577\nclaimed 54756e654465636b2e62616b\n"},
        {"folders made, as earlier versions wrote them", madeFolders,
         "TDEdit tunedeck\n8\nfolder 1234-1700000000.000000005\nreplaces none\n"
         "made 5a5f524f\nmade 4630312f494e4e4552\n"},
        {"what the TuneDeck held as installed", installedHolds,
         "TDEdit tunedeck\n8\nfolder 1234-1700000000.000000005\nreplaces none\n"
         "holds fedcba9876543210\nmade 5a5f524f\nmade 4630312f494e4e4552\n"},
        {"a thousand folders made", manyMade, ""},
        {"the record of the TuneDeck alone, as earlier versions wrote it", tuneDeckOnly,
         "TDEdit tunedeck\n8\nfolder 1234-1700000000.000000005\nreplaces none\n"},
        {"no TuneDeck, after a restore", noTuneDeck,
         "TDEdit tunedeck\nnone\nbuild 9\nfolder 1300-1700000100.000000000\n" +
             text.substr(text.find("declined 7"))},
        {"folders put aside alone", asideOnly,
         "TDEdit tunedeck\nnone\n" + text.substr(text.find("aside "))},
        {"nothing", CSetRecord(), "TDEdit tunedeck\nnone\n"},
        {"every list full", full, ""},
    };
    for (const Row& row : written) {
        SCOPED_TRACE(row.name);
        const std::string bytes = row.record.Text();
        if (!row.bytes.empty()) {
            EXPECT_EQ(bytes, row.bytes);
        }
        EXPECT_LE(bytes.size(), kMaxSetRecordSize);
        CSetRecord back;
        ASSERT_TRUE(back.Parse(bytes));
        EXPECT_EQ(back, row.record);
        EXPECT_EQ(back.Text(), bytes);
    }

    // Locks refused where the build was made say nothing of the TuneDeck.
    CSetRecord refused = record;
    refused.tuneDeck->locksRefused = true;
    EXPECT_EQ(refused.Text(), text);

    // What a record cannot hold is not written: the caller names it.
    CSetRecord tooManyBuilds = full;
    tooManyBuilds.building.push_back(full.building.front());
    CSetRecord tooManyDeclined = full;
    tooManyDeclined.declined.push_back(full.declined.front());
    CSetRecord tooManyAside = full;
    tooManyAside.aside.push_back(full.aside.front());
    CSetRecord longName = record;
    longName.aside[0].name = std::string(kMaxAsideNameBytes + 1, 'x');
    CSetRecord noName = record;
    noName.aside[0].name.clear();
    CSetRecord unnamedTuneDeck = record;
    unnamedTuneDeck.tuneDeck->folder.reset();
    CSetRecord longMadeName = madeFolders;
    longMadeName.made.push_back(std::string(kMaxMadeNameBytes + 1, 'x'));
    CSetRecord tooManyMade = full;
    tooManyMade.made.push_back(longestMade);
    CSetRecord madeWithoutTuneDeck = noTuneDeck;
    madeWithoutTuneDeck.made = madeFolders.made;
    CSetRecord holdsWithoutTuneDeck = noTuneDeck;
    holdsWithoutTuneDeck.holds = installedHolds.holds;
    CSetRecord holdsUnknown = installedHolds;
    holdsUnknown.holds = kUnknownFingerprint;
    CSetRecord holdsNone = installedHolds;
    holdsNone.holds = "none";
    CSetRecord claimsTooMany = claiming;
    claimsTooMany.building.front().claimed.push_back("TuneDeck.new1");
    CSetRecord claimTooLong = claiming;
    claimTooLong.building.front().claimed.front() = std::string(kMaxClaimedNameBytes + 1, 'x');
    CSetRecord claimEmpty = claiming;
    claimEmpty.building.front().claimed.front().clear();
    CSetRecord claimDeclined = record;
    claimDeclined.declined.front().claimed = {"TuneDeck.new"};
    const Row unwritten[] = {
        {"a name claimed too many", claimsTooMany, ""},
        {"a claimed name too long", claimTooLong, ""},
        {"an empty claimed name", claimEmpty, ""},
        {"a name claimed by a build declined", claimDeclined, ""},
        {"what a TuneDeck held with no TuneDeck", holdsWithoutTuneDeck, ""},
        {"what the TuneDeck held, unknown", holdsUnknown, ""},
        {"what the TuneDeck held, none", holdsNone, ""},
        {"a folder made of a name too long", longMadeName, ""},
        {"folders made beyond the record's bound", tooManyMade, ""},
        {"folders made without the TuneDeck they are in", madeWithoutTuneDeck, ""},
        {"a build in progress too many", tooManyBuilds, ""},
        {"a build declined too many", tooManyDeclined, ""},
        {"a folder put aside too many", tooManyAside, ""},
        {"a name too long", longName, ""},
        {"no name", noName, ""},
        {"a TuneDeck of a mark that names no folder", unnamedTuneDeck, ""},
    };
    for (const Row& row : unwritten) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.record.Text(), std::string());
    }

    // Truncated, oversized or forged: no record, and what was read before
    // stays as it was.
    struct SRow {
        const char* name;
        std::string bytes;
    };
    // A record with none and the lines repeated count times.
    const auto Repeated = [](const std::string& lines, size_t count) {
        std::string bytes = "TDEdit tunedeck\nnone\n";
        for (size_t k = 0; k < count; ++k) bytes += lines;
        return bytes;
    };
    const std::string declinedLines = "declined 7\nfolder 77 renumbered\n";
    const std::string buildLines = "build 9\nfolder 1300-1700000100.000000000\n";
    CSetRecord allMade = tuneDeckOnly;
    allMade.made = full.made;
    const std::string tuneDeckLines =
        "TDEdit tunedeck\n8\nfolder 1234-1700000000.000000005\nreplaces none\n";
    const SRow notRecords[] = {
        {"a name claimed with no build", "TDEdit tunedeck\nnone\nclaimed 41\n"},
        {"a name claimed by a build declined",
         "TDEdit tunedeck\nnone\n" + declinedLines + "claimed 41\n"},
        {"a name claimed too many",
         "TDEdit tunedeck\nnone\n" + buildLines + "claimed 41\nclaimed 42\nclaimed 43\n"},
        {"what the TuneDeck held, twice",
         tuneDeckLines + "holds fedcba9876543210\nholds fedcba9876543210\n"},
        {"what the TuneDeck held, after its folders made",
         tuneDeckLines + "made 5a5f524f\nholds fedcba9876543210\n"},
        {"what the TuneDeck held, unknown", tuneDeckLines + "holds unknown\n"},
        {"what the TuneDeck held, none", tuneDeckLines + "holds none\n"},
        {"what a TuneDeck held with no TuneDeck",
         "TDEdit tunedeck\nnone\nholds fedcba9876543210\n"},
        {"a folder made beyond the bound", allMade.Text() + "made 41\n"},
        {"a folder made with no TuneDeck", "TDEdit tunedeck\nnone\nmade 41\n"},
        {"cut short in its last line", text.substr(0, text.size() - 1)},
        {"cut short between the lines of a folder", text.substr(0, text.rfind("holds "))},
        {"cut short in the TuneDeck's lines", text.substr(0, text.find("replaces "))},
        {"another line after", text + "more\n"},
        {"an unknown line among the lists", "TDEdit tunedeck\nnone\nkept 3\nfolder 3\n"},
        {"the lists out of their order", "TDEdit tunedeck\nnone\n" + declinedLines + buildLines},
        {"a TuneDeck of the earlier form of marks", "TDEdit tunedeck\n8\n"},
        {"locks refused", "TDEdit tunedeck\n8\nfolder 12\nreplaces none\nlocks refused\n"},
        {"a save's mark", SaveMarkText(inUse)},
        {"the earlier record of folders put aside", AsideRecordText(record.aside)},
        {"a number with a leading zero", "TDEdit tunedeck\nnone\nbuild 09\nfolder 13\n"},
        {"a build without its folder", "TDEdit tunedeck\nnone\nbuild 9\n"},
        {"upper-case digits of a name",
         "TDEdit tunedeck\nnone\naside 54756E65\nfolder 12\nholds unknown\n"},
        {"a name of half a byte", "TDEdit tunedeck\nnone\naside 547\nfolder 12\nholds unknown\n"},
        {"no fingerprint", "TDEdit tunedeck\nnone\naside 41\nfolder 12\nholds 0123\n"},
        {"a build in progress too many", Repeated("build 9\nfolder 13\n", kMaxRecordedBuilds + 1)},
        {"a build declined too many", Repeated("declined 9\nfolder 13\n", kMaxRecordedBuilds + 1)},
        {"a folder put aside too many",
         Repeated("aside 41\nfolder 13\nholds unknown\n", kMaxAsideFolders + 1)},
        {"wider than its reader", text + std::string(kMaxSetRecordSize, '\n')},
        {"empty", ""},
        {"no line end after the head", "TDEdit tunedeck"},
    };
    for (const SRow& row : notRecords) {
        SCOPED_TRACE(row.name);
        CSetRecord kept = record;
        EXPECT_FALSE(kept.Parse(row.bytes));
        EXPECT_EQ(kept, record);
        SSaveMark mark;
        EXPECT_FALSE(ParseSaveMark(row.bytes, mark) && row.bytes.rfind("TDEdit tunedeck", 0) == 0);
    }
}

// The record of the folders restores put aside that earlier versions kept
// in a file of its own reads back only in the exact form it is written, the oldest folder first, each with its identity, the
// fingerprint of what it held and its name's bytes (any bytes, none
// lost); a record that names too many folders, or a name too long or
// none, is neither written nor read.
TEST(SaveMarksTest, TheRecordOfFoldersPutAsideIsOnlyItsExactForm)
{
    const std::vector<SAsideFolder> two = {
        {Identity("12-1700000000.000000001"), "0123456789abcdef", "TuneDeck.new"},
        {Identity("7 renumbered"), "unknown", std::string("TuneDeck.bak\xff", 13)},
    };
    const std::string text = AsideRecordText(two);
    EXPECT_EQ(text, "TDEdit aside\n"
                    "folder 12-1700000000.000000001\nholds 0123456789abcdef\n"
                    "name 54756e654465636b2e6e6577\n"
                    "folder 7 renumbered\nholds unknown\nname 54756e654465636b2e62616bff\n");
    std::vector<SAsideFolder> read;
    ASSERT_TRUE(ParseAsideRecord(text, read));
    EXPECT_EQ(read, two);
    ASSERT_TRUE(ParseAsideRecord(AsideRecordText({}), read));
    EXPECT_TRUE(read.empty());
    std::vector<SAsideFolder> full(kMaxAsideFolders, two[0]);
    full.front().name = std::string(kMaxAsideNameBytes, 'x');
    ASSERT_TRUE(ParseAsideRecord(AsideRecordText(full), read));
    EXPECT_EQ(read, full);
    std::vector<SAsideFolder> tooMany(kMaxAsideFolders + 1, two[0]);
    std::vector<SAsideFolder> longName = {two[0]};
    longName[0].name = std::string(kMaxAsideNameBytes + 1, 'x');
    std::vector<SAsideFolder> noName = {two[0]};
    noName[0].name.clear();
    for (const auto& unwritten : {tooMany, longName, noName})
        EXPECT_EQ(AsideRecordText(unwritten), std::string());
    struct SRow {
        const char* name;
        std::string bytes;
    };
    const std::string one = AsideRecordText({two[0]});
    const SRow notRecords[] = {
        {"another head", "TDEdit kept\n" + one.substr(13)},
        {"a folder cut short", one.substr(0, one.size() - 1)},
        {"its name left out", one.substr(0, one.find("name "))},
        {"upper-case digits", "TDEdit aside\nfolder 12-1700000000.000000001\nholds "
                              "0123456789abcdef\nname 54756E654465636B2E6E6577\n"},
        {"a name of half a byte", one.substr(0, one.size() - 2) + "\n"},
        {"no fingerprint", "TDEdit aside\nfolder 12\nholds 0123\nname 41\n"},
        {"too many folders",
         std::string("TDEdit aside\n") + AsideRecordText(full).substr(13) + one.substr(13)},
        {"wider than its reader", one + std::string(kMaxAsideRecordSize, '\n')},
    };
    for (const SRow& row : notRecords) {
        SCOPED_TRACE(row.name);
        std::vector<SAsideFolder> kept = two;
        EXPECT_FALSE(ParseAsideRecord(row.bytes, kept));
        EXPECT_EQ(kept, two);
    }
}

// The record of what a save made in its build: its head, then one line per
// entry as a removal mark holds it; nothing else reads as one, a record cut
// short in a line included.
TEST(SaveMarksTest, TheRecordOfABuildIsOnlyItsExactForm)
{
    STuneDeckEntry bank;
    bank.name = "SONGDB.TDD/BANK01.TDD";
    bank.kind = EEntryKind::RegularFile;
    bank.size = 8520;
    bank.modifiedSeconds = 1700000000;
    bank.modifiedNanoseconds = 5;
    bank.changeTimeKept = true;
    bank.changedSeconds = 1700000001;
    bank.changedNanoseconds = 7;
    bank.inode = 42;
    STuneDeckEntry folder;
    folder.name = "SONGDB.TDD";
    folder.kind = EEntryKind::Directory;
    const SWrittenRecord made{Identity("1234-1700000000.000000005"), {folder, bank}};
    const std::string head = WrittenRecordHead(made.folder);
    EXPECT_EQ(head, "TDEdit written\nfolder 1234-1700000000.000000005\n");
    const std::string text = WrittenRecordText(made);
    EXPECT_EQ(text, head + WrittenRecordLine(folder) + WrittenRecordLine(bank));
    EXPECT_EQ(WrittenRecordLine(bank), "f 8520 1700000000.000000005 1700000001.000000007:42 - "
                                       "534f4e4744422e5444442f42414e4b30312e544444\n");
    struct Row {
        const char* name;
        std::string bytes;
        bool read;
    };
    const Row rows[] = {
        {"a record", text, true},
        {"a record of nothing yet", head, true},
        {"no folder", "TDEdit written\n", false},
        {"cut short in a line", text.substr(0, text.size() - 3), false},
        {"cut short at a line's end", text.substr(0, text.size() - 1), false},
        {"a line of another form", text + "f 1\n", false},
        {"a removal mark", RemovalMarkText({made.folder, "0123456789abcdef", {}, true, {bank}}),
         false},
        {"too long", text + std::string(kMaxRemovalMarkSize, '\n'), false},
        {"empty", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SWrittenRecord read;
        EXPECT_EQ(ParseWrittenRecord(row.bytes, read), row.read);
        if (row.read) {
            EXPECT_EQ(WrittenRecordText(read), row.bytes);
        }
    }
    SWrittenRecord read;
    ASSERT_TRUE(ParseWrittenRecord(text, read));
    EXPECT_EQ(read, made);
}

// What the two marks of a folder say together; a mark that is no regular
// file, is too long or is a link counts as none.
TEST_F(SetFolderFilesTest, MarksOfAFolder)
{
    struct Row {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        ESaveMarks marks;
        uint64_t number;
    };
    const auto write = [](const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    };
    const Row rows[] = {
        {"no marks", [](const fs::path&) {}, ESaveMarks::None, 0},
        {"a build", [](const fs::path& f) { MarkBuild(f, 3, false); }, ESaveMarks::Unfinished, 3},
        {"a whole build", [](const fs::path& f) { MarkBuild(f, 3, true); }, ESaveMarks::Complete,
         3},
        {"the last mark cut short",
         [&](const fs::path& f) {
             MarkBuild(f, 3, false);
             write(f / kDoneMarkName, "TDEdit sa");
         },
         ESaveMarks::Unfinished, 3},
        {"marks of two saves",
         [&](const fs::path& f) {
             MarkBuild(f, 3, true);
             write(f / kDoneMarkName, SaveMarkText(4));
         },
         ESaveMarks::None, 0},
        {"only the last mark",
         [&](const fs::path& f) { write(f / kDoneMarkName, SaveMarkText(3)); }, ESaveMarks::None,
         0},
        {"a first mark that is no mark",
         [&](const fs::path& f) {
             write(f / kBuildMarkName, "notes");
             write(f / kDoneMarkName, SaveMarkText(3));
         },
         ESaveMarks::None, 0},
        {"a first mark too long",
         [&](const fs::path& f) {
             write(f / kBuildMarkName, SaveMarkText(3) + std::string(1 << 20, 'x'));
         },
         ESaveMarks::None, 0},
        {"a first mark that is a folder",
         [&](const fs::path& f) { fs::create_directories(f / kBuildMarkName); }, ESaveMarks::None,
         0},
        {"a first mark that is a link",
         [&](const fs::path& f) {
             write(f / "elsewhere", SaveMarkText(3));
             fs::create_symlink("elsewhere", f / kBuildMarkName);
         },
         ESaveMarks::None, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = root / "TuneDeck.new";
        fs::remove_all(folder);
        fs::create_directories(folder);
        row.make(folder);
        const SFolderMarks marks =
            ReadFolderMarks(io, HeldParent(io, wxString::FromUTF8(folder.string())),
                            HeldAt(io, wxString::FromUTF8(folder.string())));
        EXPECT_EQ(marks.state, row.marks);
        if (row.marks != ESaveMarks::None) {
            EXPECT_EQ(marks.mark.number, row.number);
        }
    }
}

// An examination that fails (EIO on an unreliable stick) is no answer:
// nothing that could not be examined is taken as absent, empty or not
// marked, and the error is the system's reason.
TEST_F(SetFolderFilesTest, ExaminationsThatFailAreNoAnswer)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TUNEDECK" / "SONGDB.TDD" / "BANK01.TDD");
    Touch(set / "TUNEDECK" / "NOTES.TXT");
    MarkBuild(set / "TUNEDECK", 2, true);
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString tuneDeck = setFolder + wxS("/TUNEDECK");
    const wxString entries = tuneDeck + wxS("/SONGDB.TDD");
    const wxString bank = entries + wxS("/BANK01.TDD");
    const wxString notes = tuneDeck + wxS("/NOTES.TXT");
    // Held before any look fails, as opening holds them.
    const CHeldFolder heldTuneDeck = Held(io, tuneDeck);
    const CHeldFolder heldEntries = Held(io, entries);
    // Each answers the reason it gave with no answer (kAnswered where it
    // answered): in its result, or in errno where the answer is a file's
    // kind; a TuneDeck's content is no answer without a reason (kUnsaid).
    constexpr int kAnswered = -1;
    constexpr int kUnsaid = 0;
    const auto byErrno = [](bool noAnswer) { return noAnswer ? errno : kAnswered; };
    const auto byResult = [](bool noAnswer, const CIOResult& result) {
        return noAnswer ? result.Error() : kAnswered;
    };
    struct Row {
        const char* name;
        wxString failing;
        std::function<int()> noAnswer;
        int reason = EIO;  // the reason it gives
    };
    const Row rows[] = {
        {"a file's kind", bank,
         [&] { return byErrno(EntryKind(io, bank) == EEntryKind::Unknown); }},
        {"the bank files", bank,
         [&] {
             std::vector<wxString> banks;
             const CIOResult listed = ListBankFiles(io, heldEntries, banks);
             return byResult(!listed.Ok(), listed);
         }},
        {"a TuneDeck's bank file", bank,
         [&] {
             return ExamineTuneDeck(io, heldTuneDeck) == ETuneDeckContent::Unknown ? kUnsaid
                                                                                   : kAnswered;
         },
         kUnsaid},
        {"a TuneDeck's entries", entries,
         [&] {
             return ExamineTuneDeck(io, heldTuneDeck) == ETuneDeckContent::Unknown ? kUnsaid
                                                                                   : kAnswered;
         },
         kUnsaid},
        {"a member by its name", notes,
         [&] {
             wxString path;
             const CIOResult looked = LookUpMember(io, heldTuneDeck, wxS("NOTES.TXT"), path);
             return byResult(!looked.Ok(), looked);
         }},
        {"a listing", tuneDeck,
         [&] {
             wxString path;
             const CIOResult looked = LookUpMember(io, heldTuneDeck, wxS("notes.txt"), path);
             return byResult(!looked.Ok(), looked);
         }},
        {"a mark", tuneDeck + wxS("/") + kDoneMarkName,
         [&] {
             const SFolderMarks marks =
                 ReadFolderMarks(io, HeldParent(io, tuneDeck), HeldAt(io, tuneDeck));
             return marks.state == ESaveMarks::Unknown ? marks.error : kAnswered;
         }},
        {"a file below the TuneDeck", notes,
         [&] {
             STuneDeckSnapshot state;
             const TIOResultOf<ETuneDeckState> recorded =
                 setfoldertest::RecordSet(io, setFolder, state);
             return byResult(recorded.value == ETuneDeckState::Unknown, recorded.result);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        io.examinationFault = [&](const wxString& path) { return path == row.failing ? EIO : 0; };
        errno = 0;
        const int reason = row.noAnswer();
        io.examinationFault = nullptr;
        EXPECT_EQ(reason, row.reason);
    }

    // A save over a TuneDeck that cannot be examined fails with the
    // reason, as does one that cannot tell an unread member's kind; both
    // leave the SET as it was.
    const auto before = [&] {
        std::set<std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(set))
            files.insert(fs::relative(item.path(), set).string());
        return files;
    }();
    const wxString reason = wxString::FromUTF8(std::strerror(EIO));
    struct SaveRow {
        const char* name;
        wxString failing;
        bool begins;
        wxString error;
    };
    const SaveRow saves[] = {
        {"the TuneDeck", tuneDeck, false,
         wxS("Cannot read the TuneDeck folder '") + tuneDeck + wxS("/':\r\n") + reason +
             kSetUnchanged},
        {"an unread member", entries, true,
         wxS("Error keeping 'SONGDB.TDD' of the TuneDeck folder '") + tuneDeck + wxS("':\r\n") +
             reason + kSetUnchanged},
    };
    for (const SaveRow& row : saves) {
        SCOPED_TRACE(row.name);
        FailingIO io;
        CTuneDeckSave save(io, setFolder);
        const auto fault = [&](const wxString& path) { return path == row.failing ? EIO : 0; };
        const STuneDeckSnapshot read = StateNow(setFolder);
        if (!row.begins) io.examinationFault = fault;
        const bool began = save.Begin(read) == ESaveStep::Done;
        EXPECT_EQ(began, row.begins);
        if (began) {
            io.examinationFault = fault;
            EXPECT_FALSE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")}));
        }
        io.examinationFault = nullptr;
        EXPECT_EQ(save.GetError(), row.error);
        std::set<std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(set))
            files.insert(fs::relative(item.path(), set).string());
        EXPECT_EQ(files, before);
    }
}

// Opening names what it could not read, and only what is there: the
// entries where the TuneDeck's listing shows them, else the TuneDeck folder
// (a look at a name that fails says nothing of whether it is there, as in
// an empty TuneDeck on a medium that fails from then on).
TEST_F(SetFolderFilesTest, OpeningNamesWhatItCouldNotRead)
{
    struct SRow {
        const char* name;
        bool entries;       // the TuneDeck holds "SONGDB.TDD"
        bool listingFails;  // the TuneDeck cannot be listed either
        bool namesEntries;  // else the TuneDeck folder is named
    };
    const SRow rows[] = {
        {"entries that the TuneDeck lists", true, false, true},
        {"an empty TuneDeck", false, false, false},
        {"an empty TuneDeck that cannot be listed", false, true, false},
        {"a TuneDeck with entries that cannot be listed", true, true, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "A.SET";
        fs::remove_all(set);
        fs::create_directories(set / "TuneDeck");
        if (row.entries) Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
        const wxString tuneDeck = wxString::FromUTF8((set / "TuneDeck").string());
        const wxString entries = tuneDeck + wxS("/SONGDB.TDD");
        FailingIO failing;
        // From the look at the entries on, as a medium that fails then.
        bool failed = false;
        failing.examinationFault = [&](const wxString& path) {
            const wxString looked = WithoutTrailingSeparator(path);
            if (looked == entries) failed = row.listingFails;
            return looked == entries || (failed && looked == tuneDeck) ? EIO : 0;
        };
        const wxString setFolder = wxString::FromUTF8(set.string());
        const STuneDeckFound found = ExamineSetTuneDeck(failing, Held(failing, setFolder));
        EXPECT_EQ(found.unreadable,
                  WithReason(row.namesEntries ? wxS("Cannot read '") + entries + wxS("'")
                                              : wxString(UnreadableTuneDeckMessage(tuneDeck)),
                             EIO));
    }
}

// Each file system answers for itself: a fault given to one (as a test
// gives it) holds for what goes through it and for nothing else, and the
// locks taken through one are counted and waited for by that one, so two
// editors, as two processes, each meet their own.
TEST_F(SetFolderFilesTest, EachFileSystemAnswersForItself)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    const wxString setFolder = wxString::FromUTF8(set.string());
    FailingIO failing;
    failing.examinationFault = [](const wxString&) { return EIO; };
    FailingIO plain;
    const STuneDeckFound unread = ExamineSetTuneDeck(failing, Held(failing, setFolder));
    EXPECT_EQ(unread.unreadable, WithReason(UnreadableSetMessage(setFolder), EIO));
    EXPECT_TRUE(ExamineSetTuneDeck(plain, Held(plain, setFolder)).Readable());
    STuneDeckSnapshot state;
    EXPECT_EQ(setfoldertest::RecordSet(failing, setFolder, state).value, ETuneDeckState::Unknown);
    EXPECT_EQ(setfoldertest::RecordSet(plain, setFolder, state).value, ETuneDeckState::Recorded);

    failing.examinationFault = nullptr;
    failing.lockRefusal = EIO;
    CSetLock refused;
    EXPECT_EQ(refused.Take(failing, setFolder).value, CSetLock::ETake::Failed);
    CSetLock held;
    ASSERT_EQ(held.Take(plain, setFolder).value, CSetLock::ETake::Taken);
    EXPECT_EQ(plain.HeldSetLocks(), 1);
    EXPECT_EQ(failing.HeldSetLocks(), 0);
    // Another one waits as long as its own wait says, not the holder's.
    failing.lockRefusal = 0;
    failing.SetLockWaitMs(0);
    CSetLock other;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(other.Take(failing, setFolder).value, CSetLock::ETake::Busy);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSetLockWaitMs));
    EXPECT_EQ(failing.HeldSetLocks(), 0);
    held.Release();
    EXPECT_EQ(plain.HeldSetLocks(), 0);
    EXPECT_EQ(other.Take(failing, setFolder).value, CSetLock::ETake::Taken);
    EXPECT_EQ(failing.HeldSetLocks(), 1);
}

// A folder of the new TuneDeck that cannot be examined, met while the old
// one's unread members are kept under another spelling, is no file: the
// save fails with the reason instead of copying the old folder whole beside
// it.
TEST_F(SetFolderFilesTest, KeptFolderWhoseMatchCannotBeExaminedFailsTheSave)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "songdb.tdd" / "BANK01.TDD");
    Touch(set / "TuneDeck" / "songdb.tdd" / "EXTRA.BIN");
    const wxString setFolder = wxString::FromUTF8(set.string());
    FailingIO io;
    CTuneDeckSave save(io, setFolder);
    ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done);
    const wxString entries = save.GetBuilding() + wxS("/SONGDB.TDD");
    // The look at its kind fails (the first at it: its spelling is found
    // in the listing), not the removal of the build that opens it.
    int looks = 0;
    io.examinationFault = [&](const wxString& path) {
        return path == entries && ++looks == 1 ? EIO : 0;
    };
    const bool kept = save.KeepUnread({wxS("songdb.tdd/BANK01.TDD")});
    io.examinationFault = nullptr;
    EXPECT_FALSE(kept);
    EXPECT_EQ(save.GetError(), wxS("Error keeping 'songdb.tdd' of the TuneDeck folder '") +
                                   setFolder + wxS("/TuneDeck':\r\n") +
                                   wxString::FromUTF8(std::strerror(EIO)) + kSetUnchanged);
    EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
}

// The members of the TuneDeck a save did not read are copied into its
// build: a copy that fails (the disk full, an I/O error, a member the
// program may not read) fails the save with what could not be kept, the
// system's reason, that the SET on disk was not changed and what the user
// can do; nothing of the save stays in the SET.
class FailingCopyIO : public FailingIO {
public:
    int error = EIO;
    CIOResult Copy(int, const std::string&, int, const std::string&, IMadeListener*) override
    {
        return CIOResult::Failure(error);
    }
};

TEST_F(SetFolderFilesTest, FailedKeepOfAnUnreadMemberSaysTheSetWasNotChanged)
{
    for (const char* member : {"NOTE.TXT", "SUBDIR/NOTE.TXT"})
        for (const int error : {EIO, ENOSPC, EACCES}) {
            SCOPED_TRACE(std::string(member) + ": " + std::strerror(error));
            const fs::path set = root / "A.SET";
            fs::remove_all(set);
            Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
            Touch(set / "TuneDeck" / member);
            const wxString setFolder = wxString::FromUTF8(set.string());
            FailingCopyIO io;
            io.error = error;
            CTuneDeckSave save(io, setFolder);
            ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done);
            EXPECT_FALSE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")}));
            const wxString kept = fs::path(member).begin()->string();
            EXPECT_EQ(save.GetError(),
                      wxS("Error keeping '") + kept + wxS("' of the TuneDeck folder '") +
                          setFolder + wxS("/TuneDeck':\r\n") +
                          wxString::FromUTF8(std::strerror(error)) + kSetUnchanged);
            EXPECT_TRUE(save.GetLeftBehind().empty());
            EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
        }
}

// Two saves of one SET exclude each other: the lock of the SET belongs to
// the descriptor, so a second save of the same program finds it held, says
// so and writes nothing, and the first goes on. A program that puts
// another TuneDeck in place while a save builds keeps its work: the save
// replaces nothing and removes its own build.
TEST_F(SetFolderFilesTest, RunningSaveKeepsItsBuildFromAnotherSave)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    const wxString setFolder = wxString::FromUTF8(set.string());
    const auto names = [&] { return Names(set); };
    FailingIO io;
    io.SetLockWaitMs(0);
    {
        CTuneDeckSave first(io, setFolder);
        ASSERT_EQ(first.Begin(StateNow(setFolder)), ESaveStep::Done);
        EXPECT_TRUE(BuildRunning(io, HeldAt(io, first.GetBuilding())).value ==
                    EBuildRunning::Running);
        const std::set<std::string> building = names();
        {
            CTuneDeckSave second(io, setFolder);
            EXPECT_EQ(second.Begin(StateNow(setFolder)), ESaveStep::Busy);
            EXPECT_EQ(second.GetError(), SaveRunningMessage(setFolder, false));
        }
        EXPECT_EQ(names(), building);
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(first, "SONGDB.TDD/BANK01.TDD", "x"));
        ASSERT_EQ(first.Commit(), ESaveStep::Done);
        EXPECT_TRUE(first.GetLeftBehind().empty());
    }
    EXPECT_EQ(names(), std::set<std::string>{"TuneDeck"});

    CTuneDeckSave overtaken(io, setFolder);
    ASSERT_EQ(overtaken.Begin(StateNow(setFolder)), ESaveStep::Done);
    fs::rename(set / "TuneDeck", root / "away");
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK07.TDD");
    EXPECT_EQ(overtaken.Commit(), ESaveStep::Changed);
    EXPECT_NE(overtaken.GetError().Find(wxS("was changed by another program while it was saved")),
              wxNOT_FOUND)
        << overtaken.GetError();
    EXPECT_TRUE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK07.TDD"));
    EXPECT_EQ(names(), std::set<std::string>{"TuneDeck"});
}

// A save that ended without finishing its build (killed: its lock went with
// it) leaves a build the next save removes; a copy of that build (the user's,
// with the same marks) is kept with what was added to it.
TEST_F(SetFolderFilesTest, KilledSaveLeavesABuildTheNextRemovesButNotItsCopy)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    const wxString setFolder = wxString::FromUTF8(set.string());
    FailingIO io;
    {
        CTuneDeckSave killed(io, setFolder);
        ASSERT_EQ(killed.Begin(StateNow(setFolder)), ESaveStep::Done);
        // Its end without Abandon is what a kill leaves.
    }
    ASSERT_TRUE(fs::is_directory(set / "TuneDeck.new"));
    fs::copy(set / "TuneDeck.new", set / "TuneDeck.new7", fs::copy_options::recursive);
    Touch(set / "TuneDeck.new7" / "MyNotes" / "setlist.txt");
    EXPECT_EQ(BuildRunning(io, HeldAt(io, setFolder + wxS("/TuneDeck.new"))).value,
              EBuildRunning::Stopped);
    CTuneDeckSave next(io, setFolder);
    ASSERT_EQ(next.Begin(StateNow(setFolder)), ESaveStep::Done);
    ASSERT_EQ(next.Commit(), ESaveStep::Done);
    EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.new7"}));
    EXPECT_TRUE(fs::exists(set / "TuneDeck.new7" / "MyNotes" / "setlist.txt"));
}

// Marks at the highest number a mark holds: the next saves keep that
// number, every mark they write reads back, and a killed save's build is
// still known as the editor's own and removed.
TEST_F(SetFolderFilesTest, SaveNumbersStopAtTheHighestAMarkHolds)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    MarkBuild(set / "TuneDeck", kMaxSaveNumber, true);
    MarkBuild(set / "TuneDeck.bak", kMaxSaveNumber, true);
    Touch(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD");
    const wxString setFolder = wxString::FromUTF8(set.string());
    FailingIO io;
    {
        CTuneDeckSave save(io, setFolder);
        ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done);
        ASSERT_EQ(save.Commit(), ESaveStep::Done);
    }
    const SFolderMarks marks = ReadFolderMarks(io, HeldParent(io, setFolder + wxS("/TuneDeck")),
                                               HeldAt(io, setFolder + wxS("/TuneDeck")));
    EXPECT_EQ(marks.state, ESaveMarks::Complete);
    EXPECT_EQ(marks.mark.number, kMaxSaveNumber);
    {
        CTuneDeckSave killed(io, setFolder);
        ASSERT_EQ(killed.Begin(StateNow(setFolder)), ESaveStep::Done);
        const SFolderMarks marks = ReadFolderMarks(io, HeldParent(io, killed.GetBuilding()),
                                                   HeldAt(io, killed.GetBuilding()));
        EXPECT_EQ(marks.state, ESaveMarks::Unfinished);
        EXPECT_TRUE(marks.own);
        EXPECT_EQ(marks.mark.number, kMaxSaveNumber);
    }
    CTuneDeckSave next(io, setFolder);
    ASSERT_EQ(next.Begin(StateNow(setFolder)), ESaveStep::Done);
    ASSERT_EQ(next.Commit(), ESaveStep::Done);
    EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.bak"}));
}

// At the highest number every save ties: a SET without TuneDeck whose
// copies are a TuneDeck and the build made to replace it (the swap stuck
// between its renames) offers the build as the newest, whatever their
// names, and a chain of three in its order.
TEST_F(SetFolderFilesTest, CopiesOfTheHighestNumberInTheOrderOfWhatTheyReplaced)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    // A whole build of the highest number in folder, made to replace the
    // folder replaced (its fingerprint), or nothing.
    const auto build = [&](const char* name, const char* replaced) {
        const fs::path folder = set / name;
        Touch(folder / "SONGDB.TDD" / (std::string("BANK") + name + ".TDD"));
        SFolderIdentity identity;
        ASSERT_TRUE(
            FolderIdentity(io, HeldAt(io, wxString::FromUTF8(folder.string())), identity).Ok());
        const std::string replaces =
            replaced
                ? TuneDeckFingerprint(io,
                                      HeldParent(io, wxString::FromUTF8((set / replaced).string())),
                                      NameOf(wxString::FromUTF8((set / replaced).string())))
                : "none";
        const std::string text = SaveMarkText(SSaveMark{kMaxSaveNumber, identity, replaces});
        std::ofstream(folder / kBuildMarkName, std::ios::binary) << text;
        std::ofstream(folder / kDoneMarkName, std::ios::binary) << text;
    };
    const auto copies = [&] {
        std::vector<std::string> names;
        for (const wxString& copy : FindTuneDeckCopies(io, Held(io, setFolder)))
            names.push_back(fs::path(copy.utf8_string()).filename().string());
        return names;
    };
    build("TuneDeck.bak", nullptr);
    build("TuneDeck.new", "TuneDeck.bak");
    EXPECT_EQ(copies(), (std::vector<std::string>{"TuneDeck.new", "TuneDeck.bak"}));
    fs::remove_all(set);
    build("TuneDeck.bak", nullptr);
    build("TuneDeck.new", "TuneDeck.bak");
    build("TuneDeck.bak2", "TuneDeck.new");
    EXPECT_EQ(copies(),
              (std::vector<std::string>{"TuneDeck.bak2", "TuneDeck.new", "TuneDeck.bak"}));
}

// The marks of the old TuneDeck, in whatever case a medium that ignores case
// holds them, are the old save's: none is kept as an unread member, and the
// new TuneDeck loses its own once the old one is gone.
TEST_F(SetFolderFilesTest, OldMarksInAnyCaseAreNotKept)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    // Each the mark of its name, one a removal mark cut short as it was
    // written.
    for (const auto& [name, bytes] :
         {std::pair<const char*, const char*>{".tdeditdone", "TDEdit save\n3\n"},
          {".TDEDITBUILD", "TDEdit save\n3\n"},
          {".TDEditRemoval", "TDEdit removal\nfol"}})
        std::ofstream(set / "TuneDeck" / name) << bytes;
    Touch(set / "TuneDeck" / "NOTES.TXT");
    const wxString setFolder = wxString::FromUTF8(set.string());
    FailingIO io;
    CTuneDeckSave save(io, setFolder);
    ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done);
    ASSERT_TRUE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")}));
    EXPECT_EQ(save.GetKept(), std::vector<wxString>{wxS("NOTES.TXT")});
    ASSERT_EQ(save.Commit(), ESaveStep::Done);
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(set / "TuneDeck"))
        names.insert(item.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"NOTES.TXT", "SONGDB.TDD"}));
}

// The local file system whose one-step swap answers error, and that runs
// afterSwap once the SET's entries are flushed after the swap.
class SwapAnsweringIO : public FailingIO {
public:
    int error = 0;
    std::function<void()> afterSwap;
    CIOResult Exchange(int within, const std::string& a, const std::string& b) override
    {
        if (error == 0) return CLocalSetFolderIO::Exchange(within, a, b);
        return CIOResult::Failure(error);
    }
    CIOResult Sync(int held, bool whole) override
    {
        const CIOResult synced = CLocalSetFolderIO::Sync(held, whole);
        if (!whole && afterSwap && HeldFolderPath(held).EndsWith(wxS(".SET")))
            std::exchange(afterSwap, nullptr)();
        return synced;
    }
};

// An overlay whose layers are other file systems refuses the one-step swap
// with EXDEV: the two renames take its place.
TEST_F(SetFolderFilesTest, CrossDeviceSwapTakesTheTwoRenames)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    SwapAnsweringIO io;
    io.error = EXDEV;
    CTuneDeckSave save(io, wxString::FromUTF8(set.string()));
    ASSERT_EQ(save.Begin(StateNow(wxString::FromUTF8(set.string()))), ESaveStep::Done);
    ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK02.TDD", "x"));
    ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
    EXPECT_TRUE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD"));
    EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
}

// What stands under the name the swap moved the old TuneDeck to is removed
// only when it is that folder: another one put there is kept and named, and
// so is the old TuneDeck where it went.
TEST_F(SetFolderFilesTest, OnlyTheTuneDeckTheSaveReplacedIsRemoved)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    SwapAnsweringIO io;
    io.afterSwap = [&] {
        fs::rename(set / "TuneDeck.new", root / "old");
        Touch(set / "TuneDeck.new" / "THEIRS.TXT");
    };
    const wxString setFolder = wxString::FromUTF8(set.string());
    CTuneDeckSave save(io, setFolder);
    ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done);
    ASSERT_EQ(save.Commit(), ESaveStep::Done);
    EXPECT_TRUE(fs::exists(set / "TuneDeck.new" / "THEIRS.TXT"));
    EXPECT_EQ(save.GetLeftBehind(),
              std::vector<wxString>{wxS("The folder '") + setFolder +
                                    wxS("/TuneDeck.new' is not the TuneDeck that the save "
                                        "replaced, so it was kept; the previous TuneDeck is "
                                        "now in '") +
                                    wxString::FromUTF8((root / "old").string()) +
                                    wxS("', where it was kept too.")});
}

// A save killed once its build was whole and before the swap, over a
// TuneDeck without marks: opening is offered the build, made to replace
// that very TuneDeck; once the TuneDeck changed, the build is no longer
// known as newer.
TEST_F(SetFolderFilesTest, WholeBuildOfATuneDeckWithoutMarksIsNewer)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString tuneDeck = setFolder + wxS("/TuneDeck");
    class KilledAtTheSwap : public FailingIO {
    public:
        CIOResult Exchange(int, const std::string&, const std::string&) override { throw 1; }
    } io;
    {
        CTuneDeckSave killed(io, setFolder);
        ASSERT_EQ(killed.Begin(StateNow(setFolder)), ESaveStep::Done);
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(killed, "SONGDB.TDD/BANK02.TDD", "x"));
        EXPECT_THROW((void)killed.Commit(), int);
    }
    EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck),
              setFolder + wxS("/TuneDeck.new"));
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK03.TDD");
    EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck), wxString());
}

// A file system that keeps no locks (flock refused with ENOLCK, EOPNOTSUPP
// or EINVAL) is saved to as before locks: neither the lock of the SET nor
// that of the build mark stops the save. A lock another save holds still
// does.
TEST_F(SetFolderFilesTest, SaveGoesOnWhereTheFileSystemKeepsNoLocks)
{
    for (const int refusal : {ENOLCK, EOPNOTSUPP, EINVAL, EWOULDBLOCK}) {
        SCOPED_TRACE(refusal);
        const fs::path set = root / ("A" + std::to_string(refusal) + ".SET");
        Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
        const wxString setFolder = wxString::FromUTF8(set.string());
        FailingIO io;
        io.SetLockWaitMs(0);
        io.lockRefusal = refusal;
        CTuneDeckSave save(io, setFolder);
        const bool began = save.Begin(StateNow(setFolder)) == ESaveStep::Done;
        if (refusal == EWOULDBLOCK) {
            EXPECT_FALSE(began);
            EXPECT_EQ(save.GetError(), SaveRunningMessage(setFolder, false));
            continue;
        }
        ASSERT_TRUE(began) << save.GetError();
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK02.TDD", "x"));
        ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        EXPECT_TRUE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD"));
        EXPECT_FALSE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"));
    }
}

// The comparison of two snapshots of a TuneDeck: what a change alters
// counts (names, kinds, sizes, modification times, the marks, a change time
// recorded on both sides); nothing a medium hands out anew at a mount is
// recorded, and a snapshot that could not be recorded matches none.
TEST(TuneDeckSnapshotTest, ComparisonCountsWhatAChangeAlters)
{
    STuneDeckSnapshot base;
    base.state = STuneDeckSnapshot::EState::Present;
    base.spelling = "TuneDeck";
    const STuneDeckEntry folder = SnapshotEntry("SONGDB.TDD", EEntryKind::Directory, 0, 0, 0);
    STuneDeckEntry bank =
        SnapshotEntry("SONGDB.TDD/BANK01.TDD", EEntryKind::RegularFile, 120, 1700000000, 5);
    bank.changeTimeKept = true;
    bank.changedSeconds = 1700000001;
    bank.digestKept = true;
    bank.digest = 0x0123456789abcdefull;
    base.entries = {folder, bank};
    base.marks = std::string(".TDEditDone\0"
                             "3\0"
                             "abc",
                             17);
    struct Row {
        const char* name;
        std::function<void(STuneDeckSnapshot&)> change;
        bool same;
    };
    const Row rows[] = {
        {"the same tree", [](STuneDeckSnapshot&) {}, true},
        {"a folder's times and size are no part of it",
         [](STuneDeckSnapshot& s) {
             s.entries[0].size = 4096;
             s.entries[0].modifiedSeconds = 1;
             s.entries[0].changedSeconds = 1;
         },
         true},
        {"a change time recorded on one side only",
         [](STuneDeckSnapshot& s) {
             s.entries[1].changeTimeKept = false;
             s.entries[1].changedSeconds = 0;
         },
         true},
        {"a digest recorded on one side only",
         [](STuneDeckSnapshot& s) {
             s.entries[1].digestKept = false;
             s.entries[1].digest = 0;
         },
         true},
        {"another content, times and size alike",
         [](STuneDeckSnapshot& s) { s.entries[1].digest ^= 1; }, false},
        {"another size", [](STuneDeckSnapshot& s) { s.entries[1].size = 121; }, false},
        {"another modification time",
         [](STuneDeckSnapshot& s) { s.entries[1].modifiedNanoseconds = 6; }, false},
        {"another change time", [](STuneDeckSnapshot& s) { s.entries[1].changedSeconds += 1; },
         false},
        {"another name", [](STuneDeckSnapshot& s) { s.entries[1].name = "SONGDB.TDD/BANK02.TDD"; },
         false},
        {"another kind", [](STuneDeckSnapshot& s) { s.entries[1].kind = EEntryKind::Link; }, false},
        {"an entry more", [](STuneDeckSnapshot& s) { s.entries.push_back(s.entries[1]); }, false},
        {"another spelling", [](STuneDeckSnapshot& s) { s.spelling = "TUNEDECK"; }, false},
        {"marks of another save", [](STuneDeckSnapshot& s) { s.marks.back() = 'd'; }, false},
        {"no TuneDeck", [](STuneDeckSnapshot& s) { s = STuneDeckSnapshot::None(); }, false},
        {"not recorded", [](STuneDeckSnapshot& s) { s = STuneDeckSnapshot(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        STuneDeckSnapshot other = base;
        row.change(other);
        EXPECT_EQ(SameTuneDeck(base, other), row.same);
        EXPECT_EQ(SameTuneDeck(other, base), row.same);
    }
    EXPECT_TRUE(SameTuneDeck(STuneDeckSnapshot::None(), STuneDeckSnapshot::None()));
    EXPECT_FALSE(SameTuneDeck(STuneDeckSnapshot(), STuneDeckSnapshot()));
    // The folder moved aside by a swap is compared by its content alone.
    STuneDeckSnapshot aside = base;
    aside.spelling = "TuneDeck.new";
    EXPECT_FALSE(SameTuneDeck(base, aside));
    EXPECT_TRUE(SameTuneDeckContent(base, aside));
}

// The digest of a file's bytes: FNV-1a (its published values), the same in
// any pieces; a file read whole gives the digest of its bytes, a rewrite of
// one byte another.
// A mark whose lock the system refuses is not taken as written, and the
// write answers the lock's reason, whatever errno holds by then.
TEST_F(SetFolderFilesTest, AMarkWhoseLockFailsAnswersTheLocksReason)
{
    const fs::path folder = root / "B";
    fs::create_directories(folder);
    FailingIO io;
    io.lockFault = [](const wxString& path) { return path.EndsWith(wxS("/B/MARK")) ? EIO : 0; };
    CDescriptor held;
    const CHeldFolder marked = Held(io, wxString::FromUTF8(folder.string()));
    errno = ESTALE;
    EXPECT_EQ(io.WriteMarkIn(marked.Fd(), "MARK", "text", &held).Error(), EIO);
    EXPECT_FALSE(held.IsOpen());
}

TEST_F(SetFolderFilesTest, ContentDigestOfBytesAndFiles)
{
    const auto of = [](const std::string& text) {
        return ContentDigest(kEmptyDigest, reinterpret_cast<const unsigned char*>(text.data()),
                             text.size());
    };
    EXPECT_EQ(of(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(of("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(of("foobar"), 0x85944171f73967e8ull);
    const std::string half = "foo";
    EXPECT_EQ(ContentDigest(of(half), reinterpret_cast<const unsigned char*>("bar"), 3),
              of("foobar"));
    const fs::path file = root / "BANK01.TDD";
    std::string bytes(200000, '\0');
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7);
    std::ofstream(file, std::ios::binary) << bytes;
    uint64_t digest = 0;
    ASSERT_TRUE(FileDigest(io, HeldParent(io, wxString::FromUTF8(file.string())),
                           NameOf(wxString::FromUTF8(file.string())), digest)
                    .Ok());
    EXPECT_EQ(digest, of(bytes));
    bytes[150000] ^= 1;
    std::ofstream(file, std::ios::binary) << bytes;
    uint64_t again = 0;
    ASSERT_TRUE(FileDigest(io, HeldParent(io, wxString::FromUTF8(file.string())),
                           NameOf(wxString::FromUTF8(file.string())), again)
                    .Ok());
    EXPECT_NE(again, digest);
    // A file that cannot be read gives no digest, and its reason.
    io.examinationFault = [](const wxString&) { return EIO; };
    EXPECT_EQ(FileDigest(io, HeldParent(io, wxString::FromUTF8(file.string())),
                         NameOf(wxString::FromUTF8(file.string())), again)
                  .Error(),
              EIO);
    io.examinationFault = nullptr;
}

// Recorded from the disk: the same tree recorded twice is the same; a bank
// file written again, a member added, the marks of another save, the
// TuneDeck taken away, each is a change. A SET without a TuneDeck (or not
// there at all) is recorded as none.
TEST_F(SetFolderFilesTest, RecordedSnapshotSeesWhatChanged)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    STuneDeckSnapshot none;
    EXPECT_EQ(setfoldertest::RecordSet(io, setFolder, none).value, ETuneDeckState::Recorded);
    EXPECT_TRUE(SameTuneDeck(none, STuneDeckSnapshot::None()));
    fs::create_directories(set);
    EXPECT_EQ(setfoldertest::RecordSet(io, setFolder, none).value, ETuneDeckState::Recorded);
    EXPECT_TRUE(SameTuneDeck(none, STuneDeckSnapshot::None()));

    const auto fresh = [&] {
        fs::remove_all(set);
        Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
        std::ofstream(set / "TuneDeck" / ".TDEditDone") << "mark 1";
        const fs::file_time_type time = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& item : fs::recursive_directory_iterator(set))
            fs::last_write_time(item.path(), time);
    };
    struct Row {
        const char* name;
        std::function<void()> change;
        bool same;
    };
    const Row rows[] = {
        {"nothing", [] {}, true},
        {"a bank file written again",
         [&] { std::ofstream(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD") << "x"; }, false},
        {"a member added", [&] { Touch(set / "TuneDeck" / "NOTES.TXT"); }, false},
        {"the marks of another save, times kept",
         [&] {
             const fs::path mark = set / "TuneDeck" / ".TDEditDone";
             const fs::file_time_type time = fs::last_write_time(mark);
             std::ofstream(mark) << "mark 2";
             fs::last_write_time(mark, time);
         },
         false},
        {"the TuneDeck taken away", [&] { fs::rename(set / "TuneDeck", root / "away"); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root / "away");
        fresh();
        STuneDeckSnapshot before;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, before).value, ETuneDeckState::Recorded);
        row.change();
        STuneDeckSnapshot after;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, after).value, ETuneDeckState::Recorded);
        EXPECT_EQ(SameTuneDeck(before, after), row.same);
    }
}

// The save compares the TuneDeck it pins with the state the user agreed to
// replace: none for a SET folder that did not exist, whatever another save
// put there meanwhile; the TuneDeck as it was read, also where the file
// system keeps no locks. A TuneDeck that differs is not replaced: Changed,
// and the SET is left as it is.
TEST_F(SetFolderFilesTest, SaveReplacesOnlyTheTuneDeckAgreedTo)
{
    const fs::path set = root / "NEW.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    FailingIO io;
    for (const int refusal : {0, ENOLCK}) {
        SCOPED_TRACE(refusal == 0 ? "with locks" : "locks refused");
        io.lockRefusal = refusal;
        fs::remove_all(set);
        const STuneDeckSnapshot none = STuneDeckSnapshot::None();
        // Another save made the folder and its TuneDeck after this one was
        // agreed on as new.
        Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
        const std::set<std::string> theirs = [&] {
            std::set<std::string> files;
            for (const auto& item : fs::recursive_directory_iterator(set))
                files.insert(fs::relative(item.path(), set).string());
            return files;
        }();
        {
            CTuneDeckSave save(io, setFolder);
            EXPECT_EQ(save.Begin(none), ESaveStep::Changed);
        }
        std::set<std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(set))
            files.insert(fs::relative(item.path(), set).string());
        EXPECT_EQ(files, theirs);

        // Read, then saved by another program: not replaced; as read: saved.
        STuneDeckSnapshot read;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, read).value, ETuneDeckState::Recorded);
        Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD");
        {
            CTuneDeckSave save(io, setFolder);
            EXPECT_EQ(save.Begin(read), ESaveStep::Changed);
        }
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, read).value, ETuneDeckState::Recorded);
        CTuneDeckSave save(io, setFolder);
        ASSERT_EQ(save.Begin(read), ESaveStep::Done) << save.GetError();
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK03.TDD", "x"));
        ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        EXPECT_TRUE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK03.TDD"));
        EXPECT_FALSE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD"));
    }
}

// A whole build that a save killed at its swap left beside the TuneDeck,
// in a SET of its own; the TuneDeck (with one bank file) is the one it was
// made to replace, the build holds a second bank file.
void LeaveBuildOfAKilledSave(const fs::path& set)
{
    class KilledAtTheSwap : public FailingIO {
    public:
        CIOResult Exchange(int, const std::string&, const std::string&) override { throw 1; }
    } killing;
    fs::create_directories(set / "TuneDeck" / "SONGDB.TDD");
    std::ofstream(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD") << "x";
    CTuneDeckSave killed(killing, wxString::FromUTF8(set.string()));
    ASSERT_EQ(killed.Begin(StateNow(wxString::FromUTF8(set.string()))), ESaveStep::Done);
    std::ofstream(fs::path(killed.GetBuilding().utf8_string()) / "SONGDB.TDD" / "BANK02.TDD")
        << "x";
    EXPECT_THROW((void)killed.Commit(), int);
}

// Where a question shows when the save that wrote a folder began.
const wxString kSavedOn = wxS("<saved on>");

// How a question shows when the save that wrote folder began, which its
// marks hold: the date and time in local time, a moment of this test run.
wxString SavedOn(const wxString& folder)
{
    CLocalSetFolderIO io;
    const SFolderMarks marks = ReadFolderMarks(io, HeldParent(io, folder), HeldAt(io, folder));
    EXPECT_TRUE(marks.mark.saved.has_value());
    const int64_t saved = marks.mark.saved.value_or(0);
    EXPECT_LE(std::abs(static_cast<int64_t>(std::time(nullptr)) - saved), 600);
    const wxDateTime when(static_cast<time_t>(saved));
    return wxS(" on ") + when.Format(wxS("%Y-%m-%d")) + wxS(" at ") + when.Format(wxS("%H:%M:%S"));
}

// What opening finds to offer, with the question that says what is known
// of the copy: a whole build a save left (beside the TuneDeck, or in a SET
// without one), a folder without the editor's marks (only that the SET
// holds it). A build whose mark's lock cannot be looked at (an I/O error)
// is named with the system's reason, not passed over as if a save still
// wrote it; one a running save holds is not offered.
TEST_F(SetFolderFilesTest, OfferSaysWhatIsKnownOfTheCopies)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString tuneDeck = setFolder + wxS("/TuneDeck");
    const wxString build = setFolder + wxS("/TuneDeck.new");
    const wxString mark = build + wxS("/") + kBuildMarkName;
    const wxString notRestored =
        wxS("The complete copy of the TuneDeck in '") + build +
        wxS("' could not be examined (whether a save is still writing it cannot be told), so it "
            "is not restored:\r\n") +
        wxString::FromUTF8(std::strerror(EIO));
    using EKind = STuneDeckOffer::EKind;
    struct Row {
        const char* name;
        bool tuneDeck;  // the TuneDeck stays beside the build
        bool unmarked;  // the build's marks removed (a folder of the user's)
        int lockFault;  // the look at the mark's lock fails with it
        bool running;   // a save holds the mark's lock
        EKind kind;
        wxString text;
        bool second = false;  // a copy of the build beside it, as "TuneDeck.new2"
    };
    const Row rows[] = {
        {"beside the TuneDeck", true, false, 0, false, EKind::Offer,
         wxS("A save that was interrupted left a complete copy of the TuneDeck that is newer "
             "than the TuneDeck in use.\r\nThe newer copy, written by save 1") +
             kSavedOn + wxS(", is in '") + build +
             wxS("'.\r\nThe TuneDeck in use, which that save was made to replace, is in '") +
             tuneDeck +
             wxS("'.\r\nDo you want to restore the newer copy?\r\nThe TuneDeck in use is then "
                 "kept in the SET, in '") +
             setFolder + wxS("/TuneDeck.old'.")},
        {"without a TuneDeck", false, false, 0, false, EKind::Offer,
         wxS("The SET has no TuneDeck folder, but a save that was interrupted left a complete "
             "copy in '") +
             build + wxS("'.\r\nDo you want to restore it?")},
        {"a folder without marks", false, true, 0, false, EKind::Offer,
         wxS("The SET has no TuneDeck folder, but it holds a complete copy of a TuneDeck in '") +
             build + wxS("'.\r\nDo you want to restore it?")},
        {"its lock not examined, beside the TuneDeck", true, false, EIO, false, EKind::Unexamined,
         notRestored + wxS("\r\nThe TuneDeck folder '") + tuneDeck +
             wxS("' in use now is opened; the copy stays in the SET.")},
        {"its lock not examined, without a TuneDeck", false, false, EIO, false, EKind::Unexamined,
         notRestored + wxS("\r\nThe SET has no TuneDeck folder; the copy stays in the SET.")},
        {"a running save's", true, false, 0, true, EKind::None, wxString()},
        {"two not examined", false, false, EIO, false, EKind::Unexamined,
         wxS("Complete copies of the TuneDeck could not be examined (whether a save is still "
             "writing them cannot be told), so none of them is restored:\r\n'") +
             build + wxS("': ") + wxString::FromUTF8(std::strerror(EIO)) + wxS("\r\n'") + build +
             wxS("2': ") + wxString::FromUTF8(std::strerror(EIO)) +
             wxS("\r\nThe SET has no TuneDeck folder; the copies stay in the SET."),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
        if (!row.tuneDeck) fs::remove_all(set / "TuneDeck");
        if (row.unmarked)
            for (const wxChar* name : {kBuildMarkName, kDoneMarkName})
                fs::remove(set / "TuneDeck.new" / wxString(name).utf8_string());
        const int held =
            row.running ? ::open(mark.utf8_string().c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (row.running) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        if (row.second)
            fs::copy(set / "TuneDeck.new", set / "TuneDeck.new2", fs::copy_options::recursive);
        const wxString secondMark = build + wxS("2/") + kBuildMarkName;
        io.lockFault = [&](const wxString& path) {
            return path == mark || path == secondMark ? row.lockFault : 0;
        };
        const TIOResultOf<EBuildRunning> answer = BuildRunning(io, HeldAt(io, build));
        const EBuildRunning run = answer.value;
        const int reason = answer.Error();
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        io.lockFault = nullptr;
        if (held >= 0) ::close(held);
        if (!row.unmarked) {
            EXPECT_EQ(run, row.lockFault != 0 ? EBuildRunning::Unknown
                           : row.running      ? EBuildRunning::Running
                                              : EBuildRunning::Stopped);
            if (row.lockFault != 0) {
                EXPECT_EQ(reason, row.lockFault);
            }
        }
        EXPECT_EQ(offer.kind, row.kind);
        wxString text = row.text;
        if (text.Contains(kSavedOn)) text.Replace(kSavedOn, SavedOn(build));
        EXPECT_EQ(offer.text, text);
        EXPECT_EQ(offer.copy, row.kind == EKind::Offer ? build : wxString());
        EXPECT_EQ(offer.tuneDeck, row.tuneDeck ? tuneDeck : wxString());
    }
}

// The restore of an offered copy at opening, and how it ended: the copy is
// the TuneDeck, the one in use before kept beside it with the mark that
// says so; or nothing was restored, with the step that failed and the
// system's reason, and the TuneDeck left without that mark. A look that
// fails is no answer: the first look at lookFailsAfter once a rename gave
// that name fails with error.
class FailingStepsIO : public FailingIO {
public:
    bool failRename = false;
    bool failRecord = false;
    bool failExchange = false;
    int error = EACCES;
    std::string lookFailsAfter;
    std::function<void()> beforeExchange;
    CIOResult Rename(int within, const std::string& from, const std::string& to) override
    {
        if (failRename) return CIOResult::Failure(error);
        lookArmed = lookArmed || to == lookFailsAfter;
        return CLocalSetFolderIO::Rename(within, from, to);
    }
    CIOResult StatAt(int folder, const std::string& name, struct stat& status) override
    {
        if (lookArmed && name == lookFailsAfter) {
            lookArmed = false;
            return CIOResult::Failure(error);
        }
        return CLocalSetFolderIO::StatAt(folder, name, status);
    }
    CIOResult WriteRecord(int within, const std::string& name, const std::string& text) override
    {
        return failRecord ? CIOResult::Failure(error)
                          : CLocalSetFolderIO::WriteRecord(within, name, text);
    }
    CIOResult Exchange(int within, const std::string& a, const std::string& b) override
    {
        if (beforeExchange) beforeExchange();
        return failExchange ? CIOResult::Failure(error) : CLocalSetFolderIO::Exchange(within, a, b);
    }

private:
    bool lookArmed = false;
};

TEST_F(SetFolderFilesTest, RestoreOfACopySaysHowItEnded)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString tuneDeck = setFolder + wxS("/TuneDeck");
    const wxString build = setFolder + wxS("/TuneDeck.new");
    const wxString reason = wxString::FromUTF8(std::strerror(ENOSPC));
    struct Row {
        const char* name;
        bool tuneDeck;  // the build is restored beside the TuneDeck
        bool failRename;
        bool failRecord;
        bool failExchange;
        wxString message;
        bool restored = false;
        int error = ENOSPC;  // of the step that fails
        // Another program moves this folder away and puts its own (or, with
        // copied, a "cp -a" copy of the one moved) under its name: after the
        // question, or with atExchange right before the swap.
        const char* replaced = nullptr;
        bool copied = false;
        bool atExchange = false;
        const char* lookFails = "";  // of the name a rename just gave
    };
    // Where the TuneDeck in use goes, as the question said: under a name
    // that says what it is, whichever way the file system swaps.
    const wxString keptThere = wxS("The copy in '") + build +
                               wxS("' is now the TuneDeck folder '") + tuneDeck +
                               wxS("'.\r\nThe TuneDeck folder that was in use is kept in '") +
                               setFolder + wxS("/TuneDeck.old'.");
    const Row rows[] = {
        {"into a SET without a TuneDeck", false, false, false, false, wxString(), true},
        {"beside the TuneDeck", true, false, false, false, keptThere, true},
        {"beside the TuneDeck, by two renames", true, false, false, true, keptThere, true, EINVAL},
        {"the rename refused", false, true, false, false,
         wxS("Cannot rename '") + build + wxS("' to '") + tuneDeck + wxS("':\r\n") + reason},
        {"the record that keeps the TuneDeck", true, false, true, false,
         wxS("Cannot record in the SET folder '") + setFolder +
             wxS("/' that the TuneDeck folder '") + tuneDeck + wxS("' is kept:\r\n") + reason},
        {"the swap refused", true, false, false, true,
         wxS("Cannot replace the TuneDeck folder '") + tuneDeck + wxS("' with the copy in '") +
             build + wxS("':\r\n") + reason},
        // The folders are the ones asked about, wherever a look fails.
        {"the look after the TuneDeck in use took its name fails", true, false, false, false,
         keptThere, true, EIO, nullptr, false, false, "TuneDeck.old"},
        {"the look after the TuneDeck in use took its name fails", true, false, false, true,
         keptThere, true, EINVAL, nullptr, false, false, "TuneDeck.old"},
    };
    // Another program's folder, or a copy of the one asked about, under
    // either name: the folder asked about stays where it was taken to, and
    // what is under the name is neither installed nor put aside.
    const wxString another = wxS("Another program put a folder in the place of '") + tuneDeck +
                             wxS("' or of '") + build +
                             wxS("' while the copy was restored, so nothing was replaced");
    std::vector<Row> replacedRows;
    for (const char* folder : {"TuneDeck.new", "TuneDeck"})
        for (const bool copied : {false, true})
            for (const bool atExchange : {false, true})
                for (const bool byRenames : {false, true}) {
                    if (atExchange && byRenames) continue;
                    replacedRows.push_back({"replaced", true, false, false, byRenames, another,
                                            false, byRenames ? EINVAL : ENOSPC, folder, copied,
                                            atExchange});
                }
    // Without a TuneDeck folder, its name holds nothing: only the copy's
    // place is named.
    const wxString anotherAtCopy = wxS("Another program put a folder in the place of '") + build +
                                   wxS("' while the copy was restored, so nothing was replaced");
    replacedRows.push_back({"replaced in a SET without a TuneDeck", false, false, false, false,
                            anotherAtCopy, false, ENOSPC, "TuneDeck.new"});
    replacedRows.push_back({"copied in a SET without a TuneDeck", false, false, false, false,
                            anotherAtCopy, false, ENOSPC, "TuneDeck.new", true});
    std::vector<Row> all(std::begin(rows), std::end(rows));
    all.insert(all.end(), replacedRows.begin(), replacedRows.end());
    for (const Row& row : all) {
        SCOPED_TRACE(std::string(row.name) + " " + (row.replaced ? row.replaced : "") +
                     (row.copied ? " by a copy" : "") + (row.atExchange ? " at the swap" : "") +
                     (row.failExchange ? " by two renames" : ""));
        fs::remove_all(set);
        ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
        if (!row.tuneDeck) fs::remove_all(set / "TuneDeck");
        const auto inUse = Tree(set / "TuneDeck");
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        FailingStepsIO io;
        io.error = row.error;
        io.failRename = row.failRename;
        io.failRecord = row.failRecord;
        io.failExchange = row.failExchange;
        io.lookFailsAfter = row.lookFails;
        const fs::path moved = set / "moved";
        const auto replace = [&] {
            fs::rename(set / row.replaced, moved);
            if (row.copied)
                fs::copy(moved, set / row.replaced, fs::copy_options::recursive);
            else
                WriteFile(set / row.replaced / "THEIRS.TXT", "theirs");
        };
        if (row.replaced && !row.atExchange) replace();
        if (row.atExchange)
            io.beforeExchange = [&] {
                io.beforeExchange = nullptr;
                replace();
            };
        const SRestoreOutcome restored = RestoreTuneDeckCopy(io, Held(io, setFolder), offer);
        if (row.replaced) {
            const fs::path other =
                set / (row.replaced == std::string("TuneDeck") ? "TuneDeck.new" : "TuneDeck");
            EXPECT_EQ(restored.outcome, ERestored::Failed);
            EXPECT_EQ(restored.message, row.message);
            const std::map<std::string, std::string> theirs{{"THEIRS.TXT", "theirs"}};
            EXPECT_EQ(Tree(set / row.replaced), row.copied ? Tree(moved) : theirs);
            // The folder asked about is where the other program moved it,
            // or under its own name, as it was.
            EXPECT_TRUE(fs::exists(moved));
            if (fs::exists(other)) {
                EXPECT_TRUE(Tree(other) == inUse || Tree(moved) == inUse);
            }
            EXPECT_EQ(Names(set).count("TuneDeck.old"), 0u);
            EXPECT_TRUE(AsideNames(set).empty());
            continue;
        }
        if (row.restored) {
            EXPECT_EQ(restored.outcome, ERestored::Restored);
            EXPECT_EQ(restored.message, row.message);
            EXPECT_TRUE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD"));
            // The TuneDeck in use before (the user's, without marks) stays
            // beside it as it was, nothing written into it: the SET's
            // record names it.
            const std::set<std::string> left =
                row.tuneDeck ? std::set<std::string>{"TuneDeck", "TuneDeck.old"}
                             : std::set<std::string>{"TuneDeck"};
            EXPECT_EQ(Names(set), left);
            EXPECT_EQ(Tree(set / "TuneDeck.old"), row.tuneDeck ? inUse : Tree(set / "none"));
            EXPECT_EQ(AsideNames(set), row.tuneDeck ? std::vector<std::string>{"TuneDeck.old"}
                                                    : std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(restored.outcome, ERestored::Failed);
        EXPECT_EQ(restored.message, row.message);
        EXPECT_TRUE(fs::exists(set / "TuneDeck.new" / "SONGDB.TDD" / "BANK02.TDD"));
        // The TuneDeck in place is as it was, and kept beside nothing.
        EXPECT_EQ(Tree(set / "TuneDeck"), inUse);
        EXPECT_TRUE(AsideNames(set).empty());
    }
}

// No clock decides whether a build is running: where no lock tells, a
// killed save's whole build is offered at opening whatever its file times
// say (here an hour ahead, as a file server's clock may put them). A build
// whose mark says its save could take no lock is never taken for a stopped
// one by a lock an editor whose locks work gets on it: while it holds
// anything but marks and the TuneDeck's own bytes, it is kept and named;
// once it holds nothing more, it goes.
TEST_F(SetFolderFilesTest, NoClockAndNoLockOfARefusingSaveTellsABuildStopped)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString tuneDeck = setFolder + wxS("/TuneDeck");
    class KilledAtTheSwap : public FailingIO {
    public:
        CIOResult Exchange(int, const std::string&, const std::string&) override { throw 1; }
    } killing;
    const auto ahead = [&](const fs::path& folder) {
        const fs::file_time_type time = fs::file_time_type::clock::now() + std::chrono::hours(1);
        fs::last_write_time(folder, time);
        for (const auto& item : fs::recursive_directory_iterator(folder))
            fs::last_write_time(item.path(), time);
    };
    for (const int refusal : {0, ENOLCK}) {
        SCOPED_TRACE(refusal == 0 ? "with locks" : "locks refused");
        io.lockRefusal = refusal;
        killing.lockRefusal = refusal;
        fs::remove_all(set);
        Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
        {
            CTuneDeckSave killed(killing, setFolder);
            ASSERT_EQ(killed.Begin(StateNow(setFolder)), ESaveStep::Done);
            ASSERT_TRUE(setfoldertest::WriteIntoBuild(killed, "SONGDB.TDD/BANK02.TDD", "x"));
            EXPECT_THROW((void)killed.Commit(), int);
        }
        const wxString build = setFolder + wxS("/TuneDeck.new");
        ahead(set / "TuneDeck.new");
        EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck), build);
        fs::remove_all(set / "TuneDeck.new");

        // An unfinished build of a save that is gone, its mark written
        // where locks were refused (or not), found by an editor whose
        // locks work.
        {
            CTuneDeckSave gone(io, setFolder);
            ASSERT_EQ(gone.Begin(StateNow(setFolder)), ESaveStep::Done);
            ASSERT_TRUE(setfoldertest::WriteIntoBuild(gone, "SONGDB.TDD/BANK02.TDD", "x"));
            fs::rename(fs::path(gone.GetBuilding().utf8_string()), set / "TuneDeck.new5");
        }
        SSaveMark written;
        std::string bytes;
        ASSERT_EQ(ReadMarkBytes(io,
                                HeldAt(io, wxString::FromUTF8((set / "TuneDeck.new5").string())),
                                kBuildMarkName, bytes, kMaxMarkSize)
                      .value,
                  EMarkFile::Present);
        ASSERT_TRUE(ParseSaveMark(bytes, written));
        EXPECT_EQ(written.locksRefused, refusal != 0);
        io.lockRefusal = 0;
        const wxString named =
            wxS("The folder '") + setFolder +
            wxS("/TuneDeck.new5' holds a TuneDeck that a save was building; no lock tells "
                "whether that save still runs, so it was kept.");
        FailingIO io;
        {
            CTuneDeckSave next(io, setFolder);
            ASSERT_EQ(next.Begin(StateNow(setFolder)), ESaveStep::Done);
            ASSERT_EQ(next.Commit(), ESaveStep::Done) << next.GetError();
            EXPECT_EQ(fs::exists(set / "TuneDeck.new5"), refusal != 0);
            EXPECT_EQ(next.GetLeftBehind(),
                      refusal != 0 ? std::vector<wxString>{named} : std::vector<wxString>{});
        }
        if (refusal == 0) continue;
        // Nothing but its marks and what the TuneDeck holds too: nothing
        // is lost with it.
        fs::remove(set / "TuneDeck.new5" / "SONGDB.TDD" / "BANK02.TDD");
        CTuneDeckSave last(io, setFolder);
        ASSERT_EQ(last.Begin(StateNow(setFolder)), ESaveStep::Done);
        ASSERT_EQ(last.Commit(), ESaveStep::Done) << last.GetError();
        EXPECT_FALSE(fs::exists(set / "TuneDeck.new5"));
        EXPECT_TRUE(last.GetLeftBehind().empty());
    }
}

// How a save deals with each folder an earlier save may have left, the
// TuneDeck in place: only what is proven the editor's own and no longer
// built goes for who made it; what holds nothing but marks and the
// TuneDeck's own bytes goes whoever made it; what nothing proves, or no
// lock tells stopped, is kept and named; a folder without marks, and a copy
// of a marked one, is left alone.
TEST_F(SetFolderFilesTest, EachLeftoverIsJudgedToOneAction)
{
    const fs::path set = root / "A.SET";
    Touch(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
    const wxString setFolder = wxString::FromUTF8(set.string());
    const auto identityOf = [&](const fs::path& folder) {
        SFolderIdentity identity;
        EXPECT_TRUE(
            FolderIdentity(io, HeldAt(io, wxString::FromUTF8(folder.string())), identity).Ok());
        return identity;
    };
    const auto write = [](const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    };
    // A build of save 5 marked as written into the folder of identity, with
    // the record of what its save made there (unless recorded is false) as
    // its save wrote it.
    const auto build = [&](const fs::path& folder, const SFolderIdentity& identity,
                           bool locksRefused, bool recorded = true) {
        fs::create_directories(folder);
        write(folder / kBuildMarkName, SaveMarkText(SSaveMark{5, identity, "none", locksRefused}));
        write(folder / "SONGDB.TDD" / "BANK02.TDD", "part of a bank");
        if (!recorded) return;
        STuneDeckSnapshot made;
        ASSERT_EQ(RecordTuneDeckFolder(io, HeldParent(io, wxString::FromUTF8(folder.string())),
                                       NameOf(wxString::FromUTF8(folder.string())), made,
                                       EContentDigests::Never)
                      .value,
                  ETuneDeckState::Recorded);
        SWrittenRecord record{identity, {}};
        for (const STuneDeckEntry& entry : made.entries)
            if (!IsMarkName(FromNativeName(entry.name))) record.entries.push_back(entry);
        write(folder / kWrittenMarkName, WrittenRecordText(record));
    };
    // A bank rewritten in place: the same size and modification time.
    const auto rewrite = [&](const fs::path& file, const std::string& bytes) {
        const auto time = fs::last_write_time(file);
        write(file, bytes);
        fs::last_write_time(file, time);
    };
    // A removal begun of identity, of what the folder holds (recorded in
    // its mark).
    const auto removal = [&](const fs::path& folder, const SFolderIdentity& identity) {
        write(folder / "SONGDB.TDD" / "BANK03.TDD", "old bank");
        STuneDeckSnapshot held;
        ASSERT_EQ(RecordTuneDeckFolder(io, HeldParent(io, wxString::FromUTF8(folder.string())),
                                       NameOf(wxString::FromUTF8(folder.string())), held,
                                       EContentDigests::ByMedium)
                      .value,
                  ETuneDeckState::Recorded);
        write(folder / kRemovalMarkName, RemovalMarkText({identity, SnapshotFingerprint(held),
                                                          std::string(), true, held.entries}));
    };
    const auto renumbered = [&](const fs::path& folder) {
        SFolderIdentity identity = identityOf(folder);
        identity.renumbers = true;
        return identity;
    };
    // The SET's record of folders put aside, naming folder too (under its
    // name, as of identity, holding what holds says).
    std::vector<SAsideFolder> aside;
    const auto putAside = [&](const fs::path& folder, const SFolderIdentity& identity,
                              const std::string& holds) {
        aside.push_back({identity, holds, folder.filename().string()});
        write(set / wxString(kAsideRecordName).utf8_string(), AsideRecordText(aside));
    };
    const auto fingerprintOf = [&](const fs::path& folder) {
        return TuneDeckFingerprint(io, HeldParent(io, wxString::FromUTF8(folder.string())),
                                   NameOf(wxString::FromUTF8(folder.string())));
    };
    struct Row {
        const char* name;
        const char* folder;
        std::function<void(const fs::path& folder)> make;
        ELeftoverAction action;
        const char* said;   // in the line of a folder kept and named
        int lockFault = 0;  // the look at its build mark's lock fails with it
    };
    // The locks of the build marks of saves that still run, held to the end.
    std::vector<CDescriptor> running;
    const Row rows[] = {
        {"a user's folder", "TuneDeck.bak",
         [&](const fs::path& f) { write(f / "NOTES.TXT", "mine"); }, ELeftoverAction::KeepAndName,
         "has the name of a folder that a save leaves, but carries no mark"},
        {"a folder made for a build", "TuneDeck.tmp",
         [&](const fs::path& f) { fs::create_directories(f); }, ELeftoverAction::RemoveTemporary,
         ""},
        {"a user's file in a folder made for a build", "TuneDeck.tmp2",
         [&](const fs::path& f) { write(f / "NOTES.TXT", "mine"); }, ELeftoverAction::KeepAndName,
         "has the name of a folder that a save leaves, but carries no mark"},
        // A file is a mark by its bytes too, not its name alone.
        {"a user's file under a mark's name in a folder made for a build", "TuneDeck.tmp3",
         [&](const fs::path& f) { write(f / kDoneMarkName, "my notes"); },
         ELeftoverAction::KeepAndName,
         "has the name of a folder that a save leaves, but carries no mark"},
        {"a mark cut short in a folder made for a build", "TuneDeck.tmp4",
         [&](const fs::path& f) { write(f / kBuildMarkName, "TDEdit sa"); },
         ELeftoverAction::RemoveTemporary, ""},
        {"an unfinished build of the editor's own", "TuneDeck.new",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
         },
         ELeftoverAction::RemoveUnfinished, ""},
        {"one whose save could take no lock", "TuneDeck.new2",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), true);
         },
         ELeftoverAction::KeepAndName, "no lock tells whether that save still runs"},
        {"a copy of an unfinished build", "TuneDeck.new3",
         [&](const fs::path& f) { build(f, identityOf(set), false); }, ELeftoverAction::KeepAndName,
         "carries the marks of a folder that a save made elsewhere"},
        {"one that nothing on its medium proves the editor's own", "TuneDeck.new4",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, renumbered(f), false);
         },
         ELeftoverAction::KeepAndName, "nothing on this medium proves"},
        // Equal bytes are no proof: a user's backup holds exactly those.
        {"one that holds nothing the TuneDeck does not", "TuneDeck.new5",
         [&](const fs::path& f) {
             fs::create_directories(f);
             write(f / kBuildMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", true}));
             write(f / "SONGDB.TDD" / "BANK01.TDD", "x");
         },
         ELeftoverAction::KeepAndName, "nothing on this medium proves"},
        {"a whole copy that holds nothing the TuneDeck does not", "TuneDeck.bak9",
         [&](const fs::path& f) {
             fs::create_directories(f);
             write(f / kBuildMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", false}));
             write(f / kDoneMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", false}));
             write(f / "SONGDB.TDD" / "BANK01.TDD", "x");
         },
         ELeftoverAction::KeepAndName, "holds a complete TuneDeck that an interrupted save left"},
        {"one nothing proves that holds no file but marks", "TuneDeck.bak10",
         [&](const fs::path& f) {
             fs::create_directories(f / "SONGDB.TDD");
             write(f / kBuildMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", false}));
         },
         ELeftoverAction::RemoveTemporary, ""},
        // Only what its save recorded making there, as it made it, is the
        // save's.
        {"an unfinished build whose save left no record", "TuneDeck.new11",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false, false);
         },
         ELeftoverAction::KeepAndName, "left no record of the files it wrote"},
        {"an unfinished build whose record names another folder", "TuneDeck.new12",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false, false);
             write(f / kWrittenMarkName, WrittenRecordText({identityOf(set), {}}));
         },
         ELeftoverAction::KeepAndName, "left no record of the files it wrote"},
        {"an unfinished build with a lists file put in", "TuneDeck.new13",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / "LISTDB.TDL", "their lists");
         },
         ELeftoverAction::KeepAndName, "stopped while it was putting the file 'LISTDB.TDL' there"},
        // A save killed as it wrote a file leaves that one file not as its
        // record names it: its line still to come, or its bytes. Two such
        // files are more than a kill leaves.
        {"an unfinished build whose save was killed as it wrote a bank", "TuneDeck.new24",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / "SONGDB.TDD" / ".BANK03.TDD.Ab12Cd", "half a ba");
         },
         ELeftoverAction::KeepAndName,
         "stopped while it was putting the file "
         "'SONGDB.TDD/.BANK03.TDD.Ab12Cd' there"},
        // An empty file its save made and had not recorded yet (killed as it
        // recorded it) is the save's own where the medium proves the build
        // its save's; two such files are more than a kill leaves.
        {"an unfinished build killed as it recorded an empty file it made", "TuneDeck.new28",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / "MYDIR" / "deep" / "x.bin", "");
         },
         ELeftoverAction::RemoveUnfinished, ""},
        {"one of those that nothing on its medium proves the editor's own", "TuneDeck.new29",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, renumbered(f), false);
             write(f / "MYDIR" / "deep" / "x.bin", "");
         },
         ELeftoverAction::KeepAndName, "nothing on this medium proves"},
        {"an unfinished build with two empty files put in", "TuneDeck.new30",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / "x.bin", "");
             write(f / "y.bin", "");
         },
         ELeftoverAction::KeepAndName, "files that the save did not put there"},
        {"an unfinished build with two files put in", "TuneDeck.new25",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / "LISTDB.TDL", "their lists");
             write(f / "NOTES.TXT", "their notes");
         },
         ELeftoverAction::KeepAndName, "files that the save did not put there"},
        {"an unfinished build with a bank its record does not name last rewritten",
         "TuneDeck.new26",
         [&](const fs::path& f) {
             fs::create_directories(f);
             write(f / "SONGDB.TDD" / "BANK01.TDD", "first bank");
             build(f, identityOf(f), false);
             rewrite(f / "SONGDB.TDD" / "BANK01.TDD", "FIRST BANK");
         },
         ELeftoverAction::KeepAndName, "files that the save did not put there"},
        {"an unfinished build with a bank rewritten in place", "TuneDeck.new14",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             rewrite(f / "SONGDB.TDD" / "BANK02.TDD", "PART OF A BANK");
         },
         ELeftoverAction::KeepAndName,
         "stopped while it was putting the file 'SONGDB.TDD/BANK02.TDD' there"},
        // What lies under a mark's name is judged like anything else.
        {"an unfinished build with a file in a removal's hidden folder", "TuneDeck.new10",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kRemovedName / "NOTES.TXT", "mine");
         },
         ELeftoverAction::KeepAndName,
         "stopped while it was putting the file '.TDEditRemoved/NOTES.TXT' there"},
        // Nor is a file under the name of a mark at its top the save's
        // unless it holds that mark, whole or as a write cut short leaves it.
        {"an unfinished build with another's file under its done mark's name", "TuneDeck.new20",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kDoneMarkName, "their done");
         },
         ELeftoverAction::KeepAndName, "stopped while it was putting the file '.TDEditDone' there"},
        {"an unfinished build with another's file under its removal mark's name", "TuneDeck.new21",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kRemovalMarkName, "their removal");
         },
         ELeftoverAction::KeepAndName,
         "stopped while it was putting the file '.TDEditRemoval' there"},
        {"an unfinished build whose done mark was cut short", "TuneDeck.new22",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kDoneMarkName,
                   SaveMarkText(SSaveMark{5, identityOf(f), "none", false}).substr(0, 15));
         },
         ELeftoverAction::RemoveUnfinished, ""},
        {"an unfinished build whose removal mark was cut short", "TuneDeck.new23",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kRemovalMarkName, "TDEdit rem");
         },
         ELeftoverAction::RemoveUnfinished, ""},
        {"a removal an earlier version began, without a record", "TuneDeck.bak11",
         [&](const fs::path& f) {
             fs::create_directories(f);
             write(f / "SONGDB.TDD" / "BANK03.TDD", "old bank");
             write(f / kRemovalMarkName,
                   RemovalMarkText({identityOf(f), "0123456789abcdef", std::string(), false, {}}));
         },
         ELeftoverAction::KeepAndName, "without recording what it held"},
        {"a removal begun of the editor's own, a file added since", "TuneDeck.bak12",
         [&](const fs::path& f) {
             fs::create_directories(f);
             removal(f, identityOf(f));
             write(f / "NOTES.TXT", "mine");
         },
         ELeftoverAction::ResumeRemoval, ""},
        {"a removal begun of the editor's own", "TuneDeck.bak2",
         [&](const fs::path& f) {
             fs::create_directories(f);
             removal(f, identityOf(f));
         },
         ELeftoverAction::ResumeRemoval, ""},
        {"a removal begun in another folder", "TuneDeck.bak3",
         [&](const fs::path& f) { removal(f, identityOf(set)); }, ELeftoverAction::KeepAndName,
         "carries the marks of a folder that a save made elsewhere"},
        {"a removal begun that nothing proves the editor's own", "TuneDeck.bak4",
         [&](const fs::path& f) {
             fs::create_directories(f);
             write(f / kBuildMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", false}));
             write(f / kDoneMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", false}));
             removal(f, renumbered(f));
         },
         ELeftoverAction::KeepAndName, "whose removal was cut short"},
        {"a whole build of the editor's own", "TuneDeck.new6",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kDoneMarkName, SaveMarkText(SSaveMark{5, identityOf(f), "none", false}));
         },
         ELeftoverAction::KeepAndName, "holds a complete TuneDeck that an interrupted save left"},
        // Whether a save still writes it cannot be told: it is not taken
        // for stopped, whatever it holds.
        {"a build whose save still runs", "TuneDeck.new27",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             running.emplace_back(::open((f / kBuildMarkName).c_str(), O_RDONLY | O_CLOEXEC));
             ASSERT_EQ(::flock(running.back().Get(), LOCK_EX), 0);
         },
         ELeftoverAction::KeepAndName, "holds a TuneDeck that another save is building"},
        {"an unfinished build of the editor's own whose lock is not examined", "TuneDeck.new7",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
         },
         ELeftoverAction::KeepAndName, "whether that save still runs could not be examined", EIO},
        // The TuneDeck in use when a copy was restored in its place stays
        // the user's, named until moved: one without marks, and a whole
        // build of the editor's own, as the SET's record names them (where
        // the medium proves nothing, the folder under the name recorded
        // while it holds what it held); and as the marks of earlier
        // versions in them say.
        {"the user's TuneDeck the SET's record names as put aside", "TuneDeck.bak13",
         [&](const fs::path& f) {
             write(f / "SONGDB.TDD" / "BANK04.TDD", "the user's bank");
             putAside(f, identityOf(f), fingerprintOf(f));
         },
         ELeftoverAction::KeepAndName, "that was in use when a copy was restored"},
        {"a saved TuneDeck the SET's record names as put aside", "TuneDeck.new14",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kDoneMarkName, SaveMarkText(SSaveMark{5, identityOf(f), "none", false}));
             putAside(f, identityOf(f), fingerprintOf(f));
         },
         ELeftoverAction::KeepAndName, "that was in use when a copy was restored"},
        {"another folder under the name the record holds", "TuneDeck.bak15",
         [&](const fs::path& f) {
             write(f / "SONGDB.TDD" / "BANK04.TDD", "the user's bank");
             putAside(f, identityOf(set), fingerprintOf(f));
         },
         ELeftoverAction::KeepAndName,
         "has the name of a folder that a save leaves, but carries no mark"},
        {"nothing proves it, the folder under the name recorded as it was", "TuneDeck.bak16",
         [&](const fs::path& f) {
             write(f / "SONGDB.TDD" / "BANK04.TDD", "the user's bank");
             putAside(f, renumbered(f), fingerprintOf(f));
         },
         ELeftoverAction::KeepAndName, "that was in use when a copy was restored"},
        {"nothing proves it, the folder under the name recorded holds other files",
         "TuneDeck.bak17",
         [&](const fs::path& f) {
             write(f / "SONGDB.TDD" / "BANK04.TDD", "the user's bank");
             putAside(f, renumbered(f), "0123456789abcdef");
         },
         ELeftoverAction::KeepAndName,
         "has the name of a folder that a save leaves, but carries no mark"},
        {"the user's TuneDeck a restore put aside", "TuneDeck.bak5",
         [&](const fs::path& f) {
             write(f / "SONGDB.TDD" / "BANK04.TDD", "the user's bank");
             write(f / kKeptMarkName, KeptMarkText(identityOf(set)));
         },
         ELeftoverAction::KeepAndName, "that was in use when a copy was restored"},
        {"a saved TuneDeck a restore put aside", "TuneDeck.new9",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
             write(f / kDoneMarkName, SaveMarkText(SSaveMark{5, identityOf(f), "none", false}));
             write(f / kKeptMarkName, KeptMarkText(identityOf(set)));
         },
         ELeftoverAction::KeepAndName, "that was in use when a copy was restored"},
        // Under the name a restore gives, a folder no record or mark shows
        // a restore put there is never removed, and not said to be one.
        {"a folder of marks alone under a restore's name", "TuneDeck.old3",
         [&](const fs::path& f) {
             fs::create_directories(f);
             write(f / kBuildMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", false}));
         },
         ELeftoverAction::KeepAndName,
         "has the name a restore gives the TuneDeck it puts aside, so it was kept"},
        {"an unfinished build of the editor's own under a restore's name", "TuneDeck.old4",
         [&](const fs::path& f) {
             fs::create_directories(f);
             build(f, identityOf(f), false);
         },
         ELeftoverAction::KeepAndName,
         "has the name a restore gives the TuneDeck it puts aside, so it was kept"},
        {"one that holds nothing the TuneDeck does not, its lock not examined", "TuneDeck.new8",
         [&](const fs::path& f) {
             fs::create_directories(f);
             write(f / kBuildMarkName, SaveMarkText(SSaveMark{5, renumbered(f), "none", false}));
             write(f / "SONGDB.TDD" / "BANK01.TDD", "x");
         },
         ELeftoverAction::KeepAndName, "whether that save still runs could not be examined", EIO},
    };
    std::vector<CSetWords> leftBehind;
    FailingIO io;
    CSetLock lock;
    ASSERT_EQ(lock.Take(io, setFolder).value, CSetLock::ETake::Taken);
    CLeftovers leftovers(io, setFolder, leftBehind, lock);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = set / row.folder;
        row.make(folder);
        const wxString mark = wxString::FromUTF8((folder / kBuildMarkName).string());
        io.lockFault = [&](const wxString& path) { return path == mark ? row.lockFault : 0; };
        const SLeftoverJudgement judged =
            leftovers.Judge(wxString::FromUTF8(folder.string()), wxString::FromUTF8(row.folder),
                            setFolder + wxS("/TuneDeck"));
        io.lockFault = nullptr;
        EXPECT_EQ(judged.action, row.action);
        if (row.action == ELeftoverAction::KeepAndName) {
            EXPECT_NE(judged.line.Said().Find(wxString::FromUTF8(folder.string())), wxNOT_FOUND);
            EXPECT_NE(judged.line.Said().Find(wxString::FromUTF8(row.said)), wxNOT_FOUND)
                << judged.line;
            EXPECT_EQ(judged.reason, row.lockFault);
        }
    }
}

// The local file system that lets another program act just before a step:
// before runs ahead of every swap in one step ("exchange", its first
// folder), rename ("rename", the name it moves to), flush ("sync", the
// path), folder made ("make", its path) and copy ("copy", what is copied),
// with the step's path. With refuseExchange the swap in one step is
// refused as some file systems refuse it (two renames take its place);
// with failRenames every rename fails with EXDEV. Every rename is recorded
// in renamed: the name it moves to, and the folder it was made in; every
// file or folder flushed in flushed (its device and inode).
class HookedIO : public FailingIO {
public:
    std::function<void(const std::string& kind, const wxString& path)> before;
    bool refuseExchange = false;
    bool failRenames = false;
    std::vector<std::pair<wxString, int>> renamed;
    std::set<std::pair<dev_t, ino_t>> flushed;

    CIOResult MakeFolder(int within, const std::string& name, CDescriptor* made = nullptr) override
    {
        if (before) before("make", PathOf(within, name));
        return CLocalSetFolderIO::MakeFolder(within, name, made);
    }
    CIOResult Copy(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                   IMadeListener* made) override
    {
        if (before) before("copy", PathOf(fromFolder, from));
        return CLocalSetFolderIO::Copy(fromFolder, from, toFolder, to, made);
    }

    CIOResult Exchange(int within, const std::string& a, const std::string& b) override
    {
        if (before) before("exchange", PathOf(within, a));
        if (refuseExchange || failRenames) {
            return CIOResult::Failure(refuseExchange ? EINVAL : EXDEV);
        }
        return CLocalSetFolderIO::Exchange(within, a, b);
    }
    CIOResult Rename(int within, const std::string& from, const std::string& to) override
    {
        renamed.emplace_back(PathOf(within, to), within);
        if (before) before("rename", PathOf(within, to));
        if (failRenames) {
            return CIOResult::Failure(EXDEV);
        }
        return CLocalSetFolderIO::Rename(within, from, to);
    }
    CIOResult Sync(int held, bool whole) override
    {
        if (before) before("sync", HeldFolderPath(held));
        return CLocalSetFolderIO::Sync(held, whole);
    }
    CIOResult WriteMarkIn(int folder, const std::string& name, const std::string& text,
                          CDescriptor* held = nullptr) override
    {
        if (before) before("mark", PathOf(folder, name));
        return CLocalSetFolderIO::WriteMarkIn(folder, name, text, held);
    }
    CIOResult RemoveHeldFolder(int parent, const std::string& name, int held) override
    {
        if (before) before("rmdir", FromNativeName(name));
        return CLocalSetFolderIO::RemoveHeldFolder(parent, name, held);
    }

protected:
    int Flush(int descriptor, bool folder) override
    {
        struct stat status {};
        if (::fstat(descriptor, &status) == 0) flushed.emplace(status.st_dev, status.st_ino);
        return FailingIO::Flush(descriptor, folder);
    }
};

// A SET as opening read it, and the state recorded then.
STuneDeckSnapshot MakeReadSet(const fs::path& set)
{
    fs::remove_all(set);
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
    return StateNow(wxString::FromUTF8(set.string()));
}

// Writes what a save writes into its build and keeps the unread members.
void WriteBuild(CTuneDeckSave& save, const std::string& entries)
{
    ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", entries));
    ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", entries + " lists"));
    ASSERT_TRUE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")}));
}

// Begins a save as agreed and writes its build; false when it did not
// begin.
[[nodiscard]] bool BeginAndBuild(CTuneDeckSave& save, const STuneDeckSnapshot& agreed,
                                 const std::string& entries)
{
    const ESaveStep began = save.Begin(agreed);
    EXPECT_EQ(began, ESaveStep::Done) << save.GetError();
    if (began != ESaveStep::Done) return false;
    WriteBuild(save, entries);
    return true;
}

// A save of a SET as opening read it (MakeReadSet), through a HookedIO,
// begun and its build written: up to its Commit. prepare (when given) runs
// once the SET was made, before it is read: it may add to it, and hook io.
struct SBuiltSave {
    explicit SBuiltSave(const fs::path& set,
                        const std::function<void(HookedIO& io)>& prepare = nullptr)
        : read(MakeReadSet(set)), save(io, wxString::FromUTF8(set.string()))
    {
        if (prepare) {
            prepare(io);
            read = StateNow(wxString::FromUTF8(set.string()));
        }
        begun = BeginAndBuild(save, read, "new entries");
        built = save.GetBuilding();
    }
    STuneDeckSnapshot read;
    HookedIO io;
    CTuneDeckSave save;
    bool begun = false;
    wxString built;  // where the build is
};

// Every rename a save makes among the folders of its SET (its build taking
// its name, the removal of the TuneDeck it replaced) is made in the SET
// folder its lock holds open: the folder it checked, whatever the SET's
// path names by then.
TEST_F(SetFolderFilesTest, RenamesInTheSetAreMadeInTheFolderTheLockHolds)
{
    const fs::path set = root / "A.SET";
    SBuiltSave saving(set);
    ASSERT_TRUE(saving.begun);
    EXPECT_EQ(saving.save.Commit(), ESaveStep::Done) << saving.save.GetError();
    struct stat setStatus {};
    ASSERT_EQ(::stat(set.c_str(), &setStatus), 0);
    size_t inTheSet = 0;
    for (const auto& [to, within] : saving.io.renamed) {
        if (fs::path(to.utf8_string()).parent_path() != set) continue;
        SCOPED_TRACE(to.utf8_string());
        ++inTheSet;
        struct stat held {};
        ASSERT_EQ(::fstat(within, &held), 0);
        EXPECT_EQ(held.st_dev, setStatus.st_dev);
        EXPECT_EQ(held.st_ino, setStatus.st_ino);
    }
    // The build's name, and the emptied TuneDeck's last one.
    EXPECT_EQ(inTheSet, 2u);
    saving.save.ReleaseLocks();
    EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
}

// A whole build that a save killed before its swap left beside the
// TuneDeck is older than the next save's: that save names it once, writes
// nothing into it, and says that opening no longer offers it, as opening
// then does; but where the look at its mark's lock fails, whether a save
// still writes it cannot be told, and the save names it once with the
// reason.
TEST_F(SetFolderFilesTest, WholeBuildWhoseRunCannotBeToldIsNotSaidOffered)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    for (const bool examined : {true, false}) {
        SCOPED_TRACE(examined ? "its lock examined" : "its lock not examined");
        {
            SBuiltSave first(set);
            ASSERT_TRUE(first.begun);
            ASSERT_EQ(first.save.Commit(), ESaveStep::Done) << first.save.GetError();
        }
        wxString build;
        {
            FailingIO killing;
            CTuneDeckSave save(killing, setFolder);
            ASSERT_TRUE(BeginAndBuild(save, StateNow(setFolder), "killed entries"));
            build = save.GetBuilding();
            killing.before = [](const std::string& step) {
                if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
            };
            EXPECT_THROW((void)save.Commit(), FailingIO::SKilled);
        }
        const auto built = Tree(fs::path(build.utf8_string()));
        HookedIO io;
        CTuneDeckSave save(io, setFolder);
        ASSERT_TRUE(BeginAndBuild(save, StateNow(setFolder), "third entries"));
        const wxString mark = JoinPath(build, kBuildMarkName);
        io.lockFault = [&](const wxString& path) { return !examined && path == mark ? EIO : 0; };
        const ESaveStep committed = save.Commit();
        io.lockFault = nullptr;
        ASSERT_EQ(committed, ESaveStep::Done) << save.GetError();
        std::vector<wxString> named;
        for (const wxString& line : save.GetLeftBehind())
            if (line.Contains(wxS("'") + build + wxS("'"))) named.push_back(line);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].Contains(wxS("so opening does not offer it: it is kept")), examined)
            << named[0];
        EXPECT_EQ(named[0].Contains(wxS("could not be examined")), !examined) << named[0];
        EXPECT_EQ(Tree(fs::path(build.utf8_string())), built);
        save.ReleaseLocks();
        // What the save said of it, opening does.
        EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, setFolder), setFolder + wxS("/TuneDeck")),
                  wxString());
    }
}

// A rename that failed says what failed, the reason and what it means:
// a save's message ends as every failed save's does, once; a restore's
// says where the reason tells it that the SET was not changed.
TEST(SetFolderMessages, RenameFailureSaysItOnce)
{
    const fs::path root = setfoldertest::TestRoot("rename-words");
    fs::remove_all(root);
    fs::create_directories(root / "S.SET" / "TuneDeck");
    const wxString set = wxString::FromUTF8((root / "S.SET").string());
    const wxString lead = wxS("Cannot rename existing TuneDeck folder '");
    const wxString what = lead + set + wxS("/TuneDeck' to '") + set + wxS("/TuneDeck.bak'");
    const wxString inUse = wxS("Please check that it is not open in another application.");
    const wxString busy = wxString::FromUTF8(std::strerror(EBUSY));
    const wxString denied = wxString::FromUTF8(std::strerror(EACCES));
    const wxString spaceless = wxString::FromUTF8(std::strerror(ENOSPC));
    struct Row {
        int error;
        bool saving;
        wxString said;
    };
    const Row rows[] = {
        {0, false, what + wxS(". ") + inUse},
        {0, true, what + wxS(". ") + inUse + kSetUnchanged},
        {EBUSY, false, what + wxS(":\r\n") + busy + wxS(".\r\n") + inUse},
        {EBUSY, true, what + wxS(":\r\n") + busy + wxS(".\r\n") + inUse + kSetUnchanged},
        {EACCES, true,
         what + wxS(":\r\n") + denied +
             wxS(".\r\nPlease check that the SET folder may be changed.") + kSetUnchanged},
        {ENOSPC, false, what + wxS(":\r\n") + spaceless},
        {ENOSPC, true, what + wxS(":\r\n") + spaceless + kSetUnchanged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.error) + (row.saving ? " saving" : " restoring"));
        CLocalSetFolderIO io;
        const CHeldFolder held = Held(io, set);
        EXPECT_EQ(RenameMessage(io, held.Fd(), lead, set + wxS("/TuneDeck"),
                                set + wxS("/TuneDeck.bak"), row.error, row.saving),
                  row.said);
    }
    fs::remove_all(root);
}

// A move the file system cannot make names the folder in its reason too:
// said with the SET moved meanwhile, the reason names the folder where the
// SET is now, as the rest of the message does, for a save and a restore.
TEST(SetFolderMessages, MoveFailureReasonNamesTheFolderWhereTheSetIs)
{
    const fs::path root = setfoldertest::TestRoot("rename-moved-words");
    fs::remove_all(root);
    fs::create_directories(root / "S.SET" / "TuneDeck");
    const wxString set = wxString::FromUTF8((root / "S.SET").string());
    const wxString now = wxString::FromUTF8((root / "MOVED.SET").string());
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "saving" : "restoring");
        CLocalSetFolderIO io;
        const CHeldFolder held = Held(io, set);
        const wxString said =
            RenameMessage(io, held.Fd(), wxS("Cannot rename existing TuneDeck folder '"),
                          set + wxS("/TuneDeck"), set + wxS("/TuneDeck.bak"), EXDEV, saving)
                .Said(set, now);
        EXPECT_TRUE(said.Contains(wxS("cannot move the folder '") + now + wxS("/TuneDeck'")))
            << said;
        EXPECT_FALSE(said.Contains(set + wxS("/"))) << said;
    }
    fs::remove_all(root);
}

// Whether a line of lines holds part.
bool SaysSomewhere(const std::vector<wxString>& lines, const wxString& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const wxString& line) { return line.Contains(part); });
}

// A save held right before its swap while another editor, where locks are
// refused (by both editors, or only by the held one: the other's lock on
// the held save's mark is then no sign of it), restores the held save's
// whole build as the TuneDeck and saves over it. The held save's swap
// would move that TuneDeck aside: it is undone at once, the save answers
// Changed (the caller asks) and says what it knows of its build; the
// other editor's TuneDeck stays in place, and the one the held save
// compared stays whole.
TEST_F(SetFolderFilesTest, SwapThatMeetsAnotherSavesWorkIsUndone)
{
    struct SRow {
        const char* name;
        bool otherLocks;      // the other editor's locks work
        bool otherSaves;      // it saves over the restored build
        bool refuseExchange;  // the held save's swap goes by two renames
        const wxChar* said;   // what the held save says of its build
        const char* inPlace;  // the entries of the TuneDeck after all
    };
    const SRow rows[] = {
        {"locks refused, swap in one step", false, true, false, wxS("' was removed meanwhile"),
         "their entries"},
        {"locks refused, two renames", false, true, true, wxS("' was removed meanwhile"),
         "their entries"},
        {"only the held save's locks refused", true, true, false, wxS("' was removed meanwhile"),
         "their entries"},
        {"its build restored and not saved over", false, false, false, wxS("' was moved meanwhile"),
         "my entries"},
    };
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const STuneDeckSnapshot read = MakeReadSet(set);
        HookedIO io;
        io.lockRefusal = ENOLCK;
        io.refuseExchange = row.refuseExchange;
        CTuneDeckSave held(io, setFolder);
        ASSERT_TRUE(BeginAndBuild(held, read, "my entries"));
        const wxString built = held.GetBuilding();
        bool ran = false;
        io.before = [&](const std::string& kind, const wxString&) {
            if (ran || kind != "exchange") return;
            ran = true;
            // As opening restores a whole build it offers.
            FailingIO local;
            local.lockRefusal = row.otherLocks ? 0 : ENOLCK;
            wxString aside;
            ASSERT_EQ(ReplaceFolder(local, Held(local, setFolder), built,
                                    wxString::FromUTF8((set / "TuneDeck").string()), aside)
                          .value,
                      EReplaced::Done);
            if (row.otherSaves) {
                CTuneDeckSave other(local, setFolder);
                ASSERT_TRUE(BeginAndBuild(other, StateNow(setFolder), "their entries"));
                EXPECT_EQ(other.Commit(), ESaveStep::Done) << other.GetError();
            }
        };
        EXPECT_EQ(held.Commit(), ESaveStep::Changed) << held.GetError();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(held.GetError().Contains(wxS("was changed by another program")))
            << held.GetError();
        EXPECT_TRUE(SaysSomewhere(held.GetLeftBehind(), row.said))
            << (held.GetLeftBehind().empty() ? wxString() : held.GetLeftBehind()[0]);
        EXPECT_FALSE(SaysSomewhere(held.GetLeftBehind(), wxS("so it was kept")));
        held.ReleaseLocks();
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), row.inPlace);
        // The TuneDeck the held save compared is whole beside it.
        size_t old = 0;
        for (const std::string& name : Names(set))
            if (ReadFile(set / name / "SONGDB.TDD" / "BANK01.TDD") == "old entries") ++old;
        EXPECT_EQ(old, 1u);
    }
}

// Another program (a file manager, a sync client) changes the TuneDeck
// while a save flushes its build, where the lock keeps only other editors
// out: a file added or a member rewritten before the swap undoes the swap
// (Changed: the caller asks); one added after the swap keeps the previous
// TuneDeck, named in the save's result. Nothing the program wrote is lost.
TEST_F(SetFolderFilesTest, ChangeDuringTheSaveIsNeitherLostNorOverwritten)
{
    struct SRow {
        const char* name;
        bool afterSwap;
        bool rewrite;  // LISTDB.TDL rewritten, else ADDED.TXT added
    };
    const SRow rows[] = {
        {"a file added before the swap", false, false},
        {"the lists rewritten before the swap", false, true},
        {"a file added after the swap", true, false},
    };
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SBuiltSave saving(set);
        ASSERT_TRUE(saving.begun);
        HookedIO& io = saving.io;
        CTuneDeckSave& save = saving.save;
        const fs::path built(saving.built.utf8_string());
        bool swapped = false;
        bool changed = false;
        io.before = [&](const std::string& kind, const wxString& path) {
            if (kind == "exchange") swapped = true;
            const bool now =
                row.afterSwap ? swapped && kind == "sync" && path == setFolder : kind == "exchange";
            if (changed || !now) return;
            changed = true;
            const fs::path tuneDeck = row.afterSwap ? built : set / "TuneDeck";
            if (!row.rewrite) {
                WriteFile(tuneDeck / "ADDED.TXT", "the user's file");
                return;
            }
            // Rewritten in place, the same size and modification time.
            const auto time = fs::last_write_time(tuneDeck / "LISTDB.TDL");
            WriteFile(tuneDeck / "LISTDB.TDL", "new lists");
            fs::last_write_time(tuneDeck / "LISTDB.TDL", time);
        };
        const ESaveStep committed = save.Commit();
        EXPECT_TRUE(changed);
        save.ReleaseLocks();
        const std::string file = row.rewrite ? "LISTDB.TDL" : "ADDED.TXT";
        const std::string bytes = row.rewrite ? "new lists" : "the user's file";
        if (row.afterSwap) {
            EXPECT_EQ(committed, ESaveStep::Done) << save.GetError();
            EXPECT_TRUE(SaysSomewhere(save.GetLeftBehind(),
                                      wxS("was changed by another program while it was saved, "
                                          "so it was kept.")));
            EXPECT_EQ(ReadFile(built / file), bytes);
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new entries");
        } else {
            EXPECT_EQ(committed, ESaveStep::Changed) << save.GetError();
            EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
            EXPECT_EQ(ReadFile(set / "TuneDeck" / file), bytes);
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
        }
    }
}

// What a failed swap says: two editors saving into one new SET, where
// locks are refused, the second to rename finds the other's TuneDeck in
// place and says so, changing nothing of it; a swap the file system
// refuses whose build cannot be removed either says once, from what is
// left, that only the TuneDeck of the SET was not changed.
TEST_F(SetFolderFilesTest, FailedSwapSaysWhatHappened)
{
    const fs::path set = root / "NEW.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    {
        SCOPED_TRACE("another editor saved into the new SET");
        HookedIO io;
        io.lockRefusal = ENOLCK;
        CTuneDeckSave save(io, setFolder);
        ASSERT_TRUE(BeginAndBuild(save, STuneDeckSnapshot::None(), "my entries"));
        io.before = [&](const std::string& kind, const wxString& path) {
            if (kind == "rename" && path.EndsWith(wxS("/TuneDeck")))
                WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "their entries");
        };
        EXPECT_EQ(save.Commit(), ESaveStep::Failed);
        save.ReleaseLocks();
        EXPECT_EQ(save.GetError(),
                  SaveFailedMessage(wxS("Another editor saved a TuneDeck into the SET '") +
                                        setFolder +
                                        wxS("/' while this save ran, so this save did not "
                                            "replace it"),
                                    wxString()));
        EXPECT_TRUE(save.GetLeftBehind().empty());
        EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "their entries");
    }
    {
        // Another program writes into the build as its removal begins: its
        // file stays, and so does the build, named where it is.
        SCOPED_TRACE("a refused swap whose build stays");
        SBuiltSave saving(set);
        ASSERT_TRUE(saving.begun);
        saving.io.failRenames = true;
        const fs::path built(saving.built.utf8_string());
        saving.io.before = [&](const std::string& kind, const wxString&) {
            if (kind == "sync" && fs::exists(built / kRemovalMarkName))
                WriteFile(built / "NOTES.TXT", "theirs");
        };
        EXPECT_EQ(saving.save.Commit(), ESaveStep::Failed);
        saving.save.ReleaseLocks();
        const wxString said = saving.save.SayFailed(saving.save.GetFailure());
        EXPECT_TRUE(said.Contains(wxS("(as an overlay cannot move a folder of its lower "
                                      "layer).\r\nThe TuneDeck of the SET on disk was not "
                                      "changed. Please try again once the cause is removed, or "
                                      "save the book into another SET (Save As).\r\nThe "
                                      "unfinished new TuneDeck was changed while it was "
                                      "removed, so it was kept in '") +
                                  saving.built + wxS("'")))
            << said;
        EXPECT_EQ(ReadFile(built / "NOTES.TXT"), "theirs");
        EXPECT_FALSE(said.Contains(wxS("The SET on disk was not changed"))) << said;
        EXPECT_FALSE(said.Contains(wxS("so the SET was not changed"))) << said;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
    }
    {
        SCOPED_TRACE("the folder moved aside cannot be examined");
        SBuiltSave saving(set);
        ASSERT_TRUE(saving.begun);
        // Once, as the swap checks the folder it moved aside.
        bool failed = false;
        bool checking = false;
        saving.io.before = [&](const std::string& kind, const wxString&) {
            if (kind != "exchange") return;
            // In the SET held: once the swap checked its own mark in the
            // TuneDeck's place.
            saving.io.examinationFault = [&](const wxString& path) {
                if (path == setFolder + wxS("/TuneDeck/.TDEditBuild")) checking = true;
                if (!checking || failed || path != saving.built) return 0;
                failed = true;
                return EIO;
            };
        };
        EXPECT_EQ(saving.save.Commit(), ESaveStep::Failed);
        saving.io.examinationFault = nullptr;
        saving.save.ReleaseLocks();
        EXPECT_TRUE(failed);
        EXPECT_EQ(saving.save.GetError(),
                  SaveFailedMessage(wxS("Cannot read the TuneDeck folder '") + setFolder +
                                        wxS("/TuneDeck/'"),
                                    wxString::FromUTF8(std::strerror(EIO))));
        EXPECT_TRUE(saving.save.GetLeftBehind().empty());
        EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
    }
}

// A SET folder moved away while its save holds it, another SET put under
// its name meanwhile (as its build's folders are made, as a member it did
// not read is kept, as its build is flushed or marked whole, as its swap
// begins, as the SET's entries are flushed, as the removal of the TuneDeck
// it replaced is flushed or ends): the save goes on in the SET it holds,
// makes its folders, copies, flushes, writes its marks, checks, looks up
// free names and judges what earlier saves left there as its renames do,
// and names its folders where they are. The SET put in its place is left
// as it is, and nothing of it is flushed.
TEST_F(SetFolderFilesTest, SetMovedAwayDuringItsSaveIsSavedAndNamedWhereItIs)
{
    // What the held SET holds besides its TuneDeck and its save's build.
    enum class ELeftover {
        None,
        Unproven,  // an unfinished build nothing proves
        Own,       // an unfinished build of the editor's own, with the record of its save
    };
    struct SRow {
        const char* name;
        const char* movedAt;  // the kind of step it is moved before
        const char* at;       // ... for a path that ends so ("": any)
        const char* holding;  // ... while the held SET's folder of that name holds it ("": any)
        bool twoRenames;      // the swap goes by two renames
        bool usersBackup;     // the held SET holds a folder "TuneDeck.bak" of the user's
        bool changeHeld;      // a file is added to the held SET's TuneDeck
        bool removeBuild;     // another program removes the build
        ELeftover leftover;
        bool notes;  // the held SET's TuneDeck holds a file the save did not read
        ESaveStep step;
    };
    const std::string done = wxString(kDoneMarkName).utf8_string();
    const std::string removal = wxString(kRemovalMarkName).utf8_string();
    const char* const any = "";
    const SRow rows[] = {
        {"saved in one step", "exchange", any, any, false, false, false, false, ELeftover::None,
         false, ESaveStep::Done},
        {"saved by two renames beside the user's TuneDeck.bak", "exchange", any, any, true, true,
         false, false, ELeftover::None, false, ESaveStep::Done},
        {"its TuneDeck changed", "exchange", any, any, false, false, true, false, ELeftover::None,
         false, ESaveStep::Changed},
        {"its TuneDeck changed, two renames", "exchange", any, any, true, false, true, false,
         ELeftover::None, false, ESaveStep::Changed},
        {"its build removed", "exchange", any, any, false, false, false, true, ELeftover::None,
         false, ESaveStep::Failed},
        {"moved as its build's folder is made", "make", "TuneDeck.tmp", any, false, false, false,
         false, ELeftover::None, false, ESaveStep::Done},
        {"moved as its build's entries folder is made", "make", "SONGDB.TDD", any, false, false,
         false, false, ELeftover::None, false, ESaveStep::Done},
        {"moved as a member it did not read is kept", "copy", "NOTES.TXT", any, false, false, false,
         false, ELeftover::None, true, ESaveStep::Done},
        {"moved as its build is flushed", "sync", "TuneDeck.new", any, false, false, false, false,
         ELeftover::None, false, ESaveStep::Done},
        {"moved as its build is marked whole", "mark", done.c_str(), any, false, false, false,
         false, ELeftover::None, false, ESaveStep::Done},
        {"moved as its build is marked whole, two renames", "mark", done.c_str(), any, true, false,
         false, false, ELeftover::None, false, ESaveStep::Done},
        {"moved as its SET's entries are flushed", "sync", "A.SET", any, false, false, false, false,
         ELeftover::None, false, ESaveStep::Done},
        {"moved as the removal mark of the TuneDeck replaced is flushed", "sync", "TuneDeck.new",
         removal.c_str(), false, false, false, false, ELeftover::None, false, ESaveStep::Done},
        {"moved as the removal of the TuneDeck replaced ends, a leftover named", "rmdir",
         "TuneDeck.tmp", any, false, false, false, false, ELeftover::Unproven, false,
         ESaveStep::Done},
        {"moved as the removal of the TuneDeck replaced ends, a leftover of its own removed",
         "rmdir", "TuneDeck.tmp", any, false, false, false, false, ELeftover::Own, false,
         ESaveStep::Done},
    };
    const fs::path set = root / "A.SET";
    const fs::path moved = root / "MOVED.SET";
    const wxString movedFolder = wxString::FromUTF8(moved.string());
    // An unfinished build an earlier save left in the held SET.
    const auto leave = [&](const fs::path& held, ELeftover leftover) {
        if (leftover == ELeftover::None) return;
        const fs::path folder = held / "TuneDeck.new5";
        WriteFile(folder / "SONGDB.TDD" / "BANK01.TDD", "part of a bank");
        SFolderIdentity identity;
        ASSERT_TRUE(
            FolderIdentity(io, HeldAt(io, wxString::FromUTF8(folder.string())), identity).Ok());
        STuneDeckSnapshot made;
        ASSERT_EQ(RecordTuneDeckFolder(io, HeldParent(io, wxString::FromUTF8(folder.string())),
                                       NameOf(wxString::FromUTF8(folder.string())), made,
                                       EContentDigests::Never)
                      .value,
                  ETuneDeckState::Recorded);
        // Its mark names a folder of a medium that proves nothing, or this
        // folder, whose record then names what its save made there.
        if (leftover == ELeftover::Unproven) {
            ASSERT_TRUE(
                FolderIdentity(io, HeldAt(io, wxString::FromUTF8(held.string())), identity).Ok());
            identity.renumbers = true;
        } else {
            WriteFile(folder / wxString(kWrittenMarkName).utf8_string(),
                      WrittenRecordText({identity, made.entries}));
        }
        WriteFile(folder / wxString(kBuildMarkName).utf8_string(),
                  SaveMarkText(SSaveMark{1, identity, "none", false}));
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(moved);
        const std::string kind = row.movedAt;
        const wxString at = wxString::FromUTF8(row.at);
        bool ran = false;
        std::map<std::string, std::string> put;
        std::set<std::pair<dev_t, ino_t>> others;
        const auto move = [&](HookedIO& io) {
            fs::rename(set, moved);
            // Another SET under the held one's name, with folders and files
            // of the names the save uses.
            WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");
            WriteFile(set / "TuneDeck" / "NOTES.TXT", "another SET's notes");
            WriteFile(set / "TuneDeck.new" / "SONGDB.TDD" / "BANK01.TDD", "another build");
            WriteFile(set / "TuneDeck.new5" / "NOTES.TXT", "another SET's");
            put = Tree(set);
            for (const auto& entry : fs::recursive_directory_iterator(set)) {
                struct stat status {};
                ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
                others.emplace(status.st_dev, status.st_ino);
            }
            struct stat status {};
            ASSERT_EQ(::stat(set.c_str(), &status), 0);
            others.emplace(status.st_dev, status.st_ino);
            io.flushed.clear();
            if (row.changeHeld) WriteFile(moved / "TuneDeck" / "ADDED.TXT", "the user's file");
            if (row.removeBuild) fs::remove_all(moved / "TuneDeck.new");
        };
        SBuiltSave saving(set, [&](HookedIO& io) {
            if (row.notes) WriteFile(set / "TuneDeck" / "NOTES.TXT", "the user's notes");
            io.before = [&](const std::string& step, const wxString& path) {
                if (ran || step != kind || !path.EndsWith(at)) return;
                if (*row.holding != '\0' &&
                    !fs::exists(set / wxString(at).utf8_string() / row.holding))
                    return;
                ran = true;
                move(io);
            };
        });
        ASSERT_TRUE(saving.begun);
        const fs::path held = ran ? moved : set;
        if (row.usersBackup) WriteFile(held / "TuneDeck.bak" / "mine.txt", "the user's");
        saving.io.refuseExchange = row.twoRenames;
        leave(held, row.leftover);
        EXPECT_EQ(saving.save.Commit(), row.step) << saving.save.GetError();
        EXPECT_TRUE(ran);
        // Its words name the SET it holds, where it is now.
        EXPECT_EQ(saving.save.GetSet(), movedFolder);
        const std::vector<wxString> leftBehind = saving.save.GetLeftBehind();
        const wxString error = saving.save.GetError();
        saving.save.ReleaseLocks();
        // The SET put in the held one's place is as it was put there, and
        // nothing of it was flushed.
        EXPECT_EQ(Tree(set), put);
        for (const auto& flushed : saving.io.flushed) EXPECT_EQ(others.count(flushed), 0u);
        std::set<std::string> left = {"TuneDeck"};
        if (row.usersBackup) left.insert("TuneDeck.bak");
        if (row.leftover == ELeftover::Unproven) left.insert("TuneDeck.new5");
        EXPECT_EQ(Names(moved), left);
        if (row.usersBackup) {
            EXPECT_EQ(ReadFile(moved / "TuneDeck.bak" / "mine.txt"), "the user's");
        }
        switch (row.step) {
        case ESaveStep::Done:
            EXPECT_EQ(ReadFile(moved / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new entries");
            if (row.notes) {
                EXPECT_EQ(ReadFile(moved / "TuneDeck" / "NOTES.TXT"), "the user's notes");
            } else {
                EXPECT_FALSE(fs::exists(moved / "TuneDeck" / "NOTES.TXT"));
            }
            {
                // Every folder left beside the TuneDeck is named, where it is.
                std::vector<wxString> named;
                if (row.usersBackup)
                    named.push_back(WithoutMarksLine(movedFolder + wxS("/TuneDeck.bak")));
                if (row.leftover == ELeftover::Unproven)
                    named.push_back(wxS("The folder '") + movedFolder +
                                    wxS("/TuneDeck.new5' holds an unfinished TuneDeck that an "
                                        "interrupted save left: nothing on this medium proves "
                                        "that the editor made it there (it may be a copy), so it "
                                        "was kept."));
                EXPECT_EQ(leftBehind, named);
            }
            break;
        case ESaveStep::Changed:
            EXPECT_EQ(error, wxS("The TuneDeck of the SET '") + movedFolder +
                                 wxS("/' was changed by another program while it was saved, so "
                                     "it was not replaced"));
            EXPECT_EQ(ReadFile(moved / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
            EXPECT_EQ(ReadFile(moved / "TuneDeck" / "ADDED.TXT"), "the user's file");
            EXPECT_TRUE(leftBehind.empty()) << leftBehind.front();
            break;
        default:
            EXPECT_EQ(ReadFile(moved / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
            EXPECT_EQ(leftBehind,
                      std::vector<wxString>{wxS("The new TuneDeck that this save wrote in '") +
                                            movedFolder +
                                            wxS("/TuneDeck.new' was removed meanwhile by another "
                                                "program")});
            break;
        }
        fs::remove_all(set);
    }
}

// What an earlier save left is judged in the SET folder the save holds,
// fact by fact (its marks, the record of what its save made there), also
// once that folder was moved away and another SET put under its name: a
// build there that nothing proves is kept and named, one of the editor's
// own that holds only what its record names goes, and the user's folder
// of that name in the other SET is not what is judged.
TEST_F(SetFolderFilesTest, LeftoversAreJudgedInTheSetTheSaveHolds)
{
    struct SRow {
        const char* name;
        bool own;  // its mark names its folder, and its record what its save made
        ELeftoverAction action;
        const char* said;
    };
    const SRow rows[] = {
        {"a build nothing proves", false, ELeftoverAction::KeepAndName,
         "holds an unfinished TuneDeck"},
        {"a build of the editor's own", true, ELeftoverAction::RemoveUnfinished, ""},
    };
    const fs::path set = root / "A.SET";
    const fs::path moved = root / "MOVED.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        fs::remove_all(moved);
        const fs::path build = set / "TuneDeck.new5";
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "entries");
        WriteFile(build / "SONGDB.TDD" / "BANK01.TDD", "part of a bank");
        SFolderIdentity identity;
        if (row.own) {
            ASSERT_TRUE(
                FolderIdentity(io, HeldAt(io, wxString::FromUTF8(build.string())), identity).Ok());
            STuneDeckSnapshot made;
            ASSERT_EQ(RecordTuneDeckFolder(io, HeldParent(io, wxString::FromUTF8(build.string())),
                                           NameOf(wxString::FromUTF8(build.string())), made,
                                           EContentDigests::Never)
                          .value,
                      ETuneDeckState::Recorded);
            WriteFile(build / wxString(kWrittenMarkName).utf8_string(),
                      WrittenRecordText({identity, made.entries}));
        } else {
            ASSERT_TRUE(FolderIdentity(io, HeldAt(io, setFolder), identity).Ok());
            identity.renumbers = true;
        }
        WriteFile(build / wxString(kBuildMarkName).utf8_string(),
                  SaveMarkText(SSaveMark{1, identity, "none", false}));
        CSetLock lock;
        ASSERT_EQ(lock.Take(io, setFolder).value, CSetLock::ETake::Taken);
        std::vector<CSetWords> leftBehind;
        CLocalSetFolderIO io;
        CLeftovers leftovers(io, setFolder, leftBehind, lock);
        fs::rename(set, moved);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");
        WriteFile(build / "NOTES.TXT", "another SET's");
        const auto put = Tree(set);
        const SLeftoverJudgement judged = leftovers.Judge(
            setFolder + wxS("/TuneDeck.new5"), wxS("TuneDeck.new5"), setFolder + wxS("/TuneDeck"));
        EXPECT_EQ(judged.action, row.action);
        EXPECT_NE(judged.line.Said().Find(wxString::FromUTF8(row.said)), wxNOT_FOUND)
            << judged.line;
        EXPECT_EQ(Tree(set), put);
    }
}

// A removal that renamed the folder it emptied (to a name of the editor's
// own) before a last step failed names the folder where it is, not where
// it was: the TuneDeck a save replaced, and the unfinished build of a
// save abandoned.
TEST_F(SetFolderFilesTest, RemovalCutShortNamesTheFolderWhereItIs)
{
    struct SRow {
        const char* name;
        bool abandoned;    // the save is abandoned, else it replaces the TuneDeck
        const char* step;  // the step that fails
        const wxChar* said;
    };
    const wxString unlinkMark = wxS("unlink ") + wxString(kRemovalMarkName);
    const SRow rows[] = {
        {"the previous TuneDeck, its mark", false, "unlink",
         wxS("The previous TuneDeck, now in '")},
        {"the previous TuneDeck, its folder", false, "rmdir",
         wxS("The previous TuneDeck, now in '")},
        {"an abandoned build, its mark", true, "unlink", wxS("The unfinished new TuneDeck in '")},
        {"an abandoned build, its folder", true, "rmdir", wxS("The unfinished new TuneDeck in '")},
    };
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const STuneDeckSnapshot read = MakeReadSet(set);
        FailingIO io;
        io.error = EIO;
        CTuneDeckSave save(io, setFolder);
        ASSERT_TRUE(BeginAndBuild(save, read, "new entries"));
        const std::string failing =
            std::string(row.step) + " " +
            (std::string(row.step) == "unlink" ? wxString(kRemovalMarkName).utf8_string()
                                               : std::string("TuneDeck.tmp"));
        // Once: the next removal (of the folder left) goes on from there.
        io.before = [&](const std::string& step) {
            if (step == failing && io.failing.empty())
                io.failing.insert(static_cast<int>(io.steps.size()) - 1);
        };
        if (row.abandoned) {
            save.Abandon();
        } else {
            EXPECT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        }
        save.ReleaseLocks();
        EXPECT_EQ(save.GetLeftBehind(),
                  std::vector<wxString>{wxString(row.said) + setFolder + wxS("/TuneDeck.tmp") +
                                        (row.abandoned ? wxS("'") : wxS("',")) +
                                        wxS(" could not be removed:\r\n") +
                                        wxString::FromUTF8(std::strerror(EIO))});
        EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.tmp"}));
    }
}

// The TuneDeck in use when a copy was restored in its place, whichever way
// the file system swaps, is where the question and the outcome of the
// restore say: in the copy's place. Every later save names it there, and
// keeps it whole, until the user moves it; then none names it.
TEST_F(SetFolderFilesTest, TuneDeckARestorePutAsideIsNamedUntilMoved)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString aside = setFolder + wxS("/TuneDeck.old");
    const auto save = [&](const std::string& entries) {
        FailingIO io;
        CTuneDeckSave saving(io, setFolder);
        EXPECT_TRUE(BeginAndBuild(saving, StateNow(setFolder), entries));
        EXPECT_EQ(saving.Commit(), ESaveStep::Done) << saving.GetError();
        saving.ReleaseLocks();
        return saving.GetLeftBehind();
    };
    for (const bool saved : {false, true})
        for (const bool twoRenames : {false, true}) {
            SCOPED_TRACE(twoRenames ? "two renames" : "one-step swap");
            SCOPED_TRACE(saved ? "over a TuneDeck a save wrote" : "over the user's");
            fs::remove_all(set);
            if (saved) {
                (void)MakeReadSet(set);
                ASSERT_TRUE(save("x").empty());
                FailingIO killing;
                CTuneDeckSave killed(killing, setFolder);
                ASSERT_TRUE(BeginAndBuild(killed, StateNow(setFolder), "killed entries"));
                killing.before = [](const std::string& step) {
                    if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
                };
                EXPECT_THROW((void)killed.Commit(), FailingIO::SKilled);
            } else {
                ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
            }
            const auto inUse = Tree(set / "TuneDeck");
            const STuneDeckOffer offer = FindTuneDeckOffer(
                io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
            ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
            EXPECT_TRUE(offer.text.EndsWith(wxS("in '") + aside + wxS("'."))) << offer.text;
            FailingStepsIO io;
            io.failExchange = twoRenames;
            io.error = EINVAL;
            const SRestoreOutcome restored = RestoreTuneDeckCopy(io, Held(io, setFolder), offer);
            ASSERT_EQ(restored.outcome, ERestored::Restored);
            EXPECT_TRUE(restored.message.EndsWith(wxS("is kept in '") + aside + wxS("'.")))
                << restored.message;
            // Nothing is written into the folder put aside, by the restore
            // or the saves: what it held, the user's or a save's TuneDeck
            // (which carries no mark), it holds.
            EXPECT_EQ(Tree(set / "TuneDeck.old"), inUse);
            for (const char* entries : {"second entries", "third entries"}) {
                SCOPED_TRACE(entries);
                EXPECT_EQ(save(entries), std::vector<wxString>{
                                             wxS("The folder '") + aside +
                                             wxS("' holds the TuneDeck that was in use when a copy "
                                                 "was restored in its place, so it was kept.")});
                EXPECT_EQ(Tree(set / "TuneDeck.old"), inUse);
            }
            // Moved, it is named no more; a folder of the user's put under
            // the name it had is named as one without the editor's marks.
            fs::rename(set / "TuneDeck.old", set / "Before the restore");
            WriteFile(set / "TuneDeck.old" / "NOTES.TXT", "the user's");
            EXPECT_EQ(save("fourth entries"), std::vector<wxString>{WithoutMarksLine(aside)});
            EXPECT_EQ(Names(set),
                      (std::set<std::string>{"TuneDeck", "Before the restore", "TuneDeck.old"}));
            EXPECT_EQ(Tree(set / "Before the restore"), inUse);
            EXPECT_EQ(ReadFile(set / "TuneDeck.old" / "NOTES.TXT"), "the user's");
        }
}

// A save killed as it records, in its build's record, the copy of a
// user's file it has just made there (empty: its bytes were still to come)
// leaves that one file besides what the record names. It is the save's
// own, made exclusively in its own build: opening offers nothing, and the
// saves that follow remove that build and name nothing, the user's file
// (empty or not) in the TuneDeck as it was.
TEST_F(SetFolderFilesTest, BuildKilledAsItRecordsAFileItMadeGoesAtTheNextSave)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    // The process ends there, as a kill ends it: nothing cleans up.
    constexpr int kKilled = 3;
    struct SKilledAtRecord : FailingIO {
        bool made = false;  // the copy of the user's file was just made
        CIOResult AppendToMark(int file, const std::string& text) override
        {
            if (made) ::_exit(kKilled);
            return FailingIO::AppendToMark(file, text);
        }
    };
    for (const char* bytes : {"", "the user's bytes"}) {
        SCOPED_TRACE(std::string("the user's file holds '") + bytes + "'");
        (void)MakeReadSet(set);
        const fs::path users = set / "TuneDeck" / "MYDIR" / "deep" / "x.bin";
        WriteFile(users, bytes);
        std::cout.flush();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SKilledAtRecord killing;
            killing.atWrite = [&](ESafeSaveStep step, int, const std::string& name) {
                killing.made = killing.made || (step == ESafeSaveStep::Naming && name == "x.bin");
            };
            CTuneDeckSave killed(killing, setFolder);
            (void)BeginAndBuild(killed, StateNow(setFolder), "killed entries");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kKilled);
        ASSERT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.new"}));
        ASSERT_EQ(ReadFile(set / "TuneDeck.new" / "MYDIR" / "deep" / "x.bin"), "");
        FailingIO io;
        EXPECT_EQ(
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)))
                .kind,
            STuneDeckOffer::EKind::None);
        for (const char* entries : {"second entries", "third entries"}) {
            SCOPED_TRACE(entries);
            CTuneDeckSave saving(io, setFolder);
            ASSERT_TRUE(BeginAndBuild(saving, StateNow(setFolder), entries));
            EXPECT_EQ(saving.Commit(), ESaveStep::Done) << saving.GetError();
            saving.ReleaseLocks();
            EXPECT_EQ(saving.GetLeftBehind(), std::vector<wxString>{});
            EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
            EXPECT_EQ(ReadFile(users), bytes);
        }
    }
}

// Another program moves the TuneDeck in use away and puts its own folder
// under the name while the restore records the folder it puts aside. The
// restore looks at the folders it holds, never at what their names hold
// meanwhile: the record names the TuneDeck in use, whatever stood under
// its name as it was written; and a name that does not hold the folder
// held right before the swap stops the restore before anything moves, the
// record as it was. Looked up by their names, the record named the other
// program's folder, and the swap moved that folder out of its place.
TEST_F(SetFolderFilesTest, RestoreRecordsAndSwapsOnlyTheFoldersItHolds)
{
    struct SRow {
        const char* name;
        bool putBack;  // both put back before the record is written
    };
    for (const SRow& row : {SRow{"away while the record is made, back as it is written", true},
                            SRow{"away from then on", false}}) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / (row.putBack ? "BACK.SET" : "AWAY.SET");
        const wxString setFolder = wxString::FromUTF8(set.string());
        ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
        const auto inUse = Tree(set / "TuneDeck");
        const auto copy = Tree(set / "TuneDeck.new");
        const auto folderId = [](const fs::path& path) {
            struct stat status {};
            EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
            return std::make_pair(status.st_dev, status.st_ino);
        };
        const auto utf8 = [](const fs::path& path) { return wxString::FromUTF8(path.string()); };
        const auto inUseId = folderId(set / "TuneDeck");
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        const std::string record = setFolder.utf8_string() + "/.TDEditTuneDeck";
        const fs::path moved = set / "Moved by another program";
        const fs::path theirs = root / "Their folder";
        FailingIO restoring;
        bool away = false;
        std::pair<dev_t, ino_t> theirsId{};
        // As the restore reads the SET's record, before it records anything.
        restoring.examinationFault = [&](const wxString& path) {
            if (!away && path.utf8_string() == record) {
                away = true;
                fs::rename(set / "TuneDeck", moved);
                WriteFile(set / "TuneDeck" / "THEIRS.TXT", "theirs");
                theirsId = folderId(set / "TuneDeck");
            }
            return 0;
        };
        std::vector<std::string> moves;
        restoring.before = [&](const std::string& step) {
            if (step.rfind("exchange", 0) == 0 || step.rfind("rename", 0) == 0)
                moves.push_back(step);
            if (row.putBack && away && step.rfind("record", 0) == 0 && fs::exists(moved)) {
                fs::rename(set / "TuneDeck", theirs);
                fs::rename(moved, set / "TuneDeck");
            }
        };
        const SRestoreOutcome restored = RestoreTuneDeckCopy(restoring, Held(io, setFolder), offer);
        ASSERT_TRUE(away);
        // The other program's folder is where it put it, as it put it.
        const fs::path other = row.putBack ? theirs : set / "TuneDeck";
        EXPECT_EQ(Tree(other), (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}));
        EXPECT_EQ(folderId(other), theirsId);
        if (row.putBack) {
            ASSERT_EQ(restored.outcome, ERestored::Restored) << restored.message;
            EXPECT_EQ(Tree(set / "TuneDeck"), copy);
            EXPECT_EQ(Tree(set / "TuneDeck.old"), inUse);
            EXPECT_EQ(folderId(set / "TuneDeck.old"), inUseId);
            EXPECT_EQ(ReadPutAside(io, HeldParent(io, utf8(set / "TuneDeck.old")),
                                   HeldAt(io, utf8(set / "TuneDeck.old")))
                          .value,
                      EMarkFile::Present);
        } else {
            EXPECT_EQ(restored.outcome, ERestored::Failed);
            EXPECT_TRUE(restored.message.StartsWith(wxS("Another program put a folder")))
                << restored.message;
            EXPECT_TRUE(moves.empty()) << moves.front();
            EXPECT_EQ(Tree(moved), inUse);
            EXPECT_EQ(Tree(set / "TuneDeck.new"), copy);
            EXPECT_EQ(ReadPutAside(io, HeldParent(io, utf8(moved)), HeldAt(io, utf8(moved))).value,
                      EMarkFile::Absent);
        }
    }
}

// Each restore puts the TuneDeck in use aside, and the SET's record names
// every one: the next save names both folders, each where it is, and
// writes into neither.
TEST_F(SetFolderFilesTest, EveryTuneDeckRestoresPutAsideIsNamed)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
    std::vector<std::map<std::string, std::string>> putAside;
    for (const char* restore : {"first restore", "second restore"}) {
        SCOPED_TRACE(restore);
        if (!putAside.empty()) {
            // A save killed at its swap leaves a newer build beside the one
            // restored.
            FailingIO killing;
            CTuneDeckSave killed(killing, setFolder);
            ASSERT_TRUE(BeginAndBuild(killed, StateNow(setFolder), "killed entries"));
            killing.before = [](const std::string& step) {
                if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
            };
            EXPECT_THROW((void)killed.Commit(), FailingIO::SKilled);
        }
        putAside.push_back(Tree(set / "TuneDeck"));
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        ASSERT_EQ(offer.copy, setFolder + wxS("/TuneDeck.new"));
        CLocalSetFolderIO io;
        ASSERT_EQ(RestoreTuneDeckCopy(io, Held(io, setFolder), offer).outcome, ERestored::Restored);
    }
    EXPECT_EQ(AsideNames(set), (std::vector<std::string>{"TuneDeck.old", "TuneDeck.old2"}));
    CLocalSetFolderIO local;
    const SSavedBook saved = SaveBook(local, set, "next");
    EXPECT_TRUE(saved.saved) << saved.error;
    const wxString restored =
        wxS("' holds the TuneDeck that was in use when a copy was restored in its place, so it "
            "was kept.");
    EXPECT_EQ(saved.leftBehind,
              (std::vector<wxString>{
                  wxS("The folder '") + setFolder + wxS("/TuneDeck.old") + restored,
                  wxS("The folder '") + setFolder + wxS("/TuneDeck.old2") + restored}));
    EXPECT_EQ(Tree(set / "TuneDeck.old"), putAside[0]);
    EXPECT_EQ(Tree(set / "TuneDeck.old2"), putAside[1]);
}

// A folder an earlier version's restore put aside carries its mark: a save
// names it, and moves that fact into the SET's record, after which the mark
// goes, but only while it is the file the save found; the next save names
// the folder still, the mark gone or not.
TEST_F(SetFolderFilesTest, KeptMarkOfAnEarlierVersionMovesIntoTheRecord)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const fs::path mark = set / "TuneDeck.bak" / wxString(kKeptMarkName).utf8_string();
    const std::vector<wxString> named = {
        wxS("The folder '") + setFolder +
        wxS("/TuneDeck.bak' holds the TuneDeck that was in use when a copy was restored in its "
            "place, so it was kept.")};
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another file under the mark's name meanwhile" : "the mark found");
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD", "the user's entries");
        SFolderIdentity beside;
        ASSERT_TRUE(FolderIdentity(io, HeldAt(io, wxString::FromUTF8(set.string())), beside).Ok());
        WriteFile(mark, KeptMarkText(beside));
        const auto aside = Tree(set / "TuneDeck.bak");
        FailingIO io;
        io.before = [&](const std::string& step) {
            if (replaced && step == "unlink " + wxString(kKeptMarkName).utf8_string())
                WriteFile(mark, "the user's file");
        };
        const SSavedBook saved = SaveBook(io, set, "first");
        EXPECT_TRUE(saved.saved) << saved.error;
        EXPECT_EQ(saved.leftBehind, named);
        EXPECT_EQ(AsideNames(set), std::vector<std::string>{"TuneDeck.bak"});
        if (replaced) {
            EXPECT_EQ(ReadFile(mark), "the user's file");
        } else {
            EXPECT_FALSE(fs::exists(mark));
            auto without = aside;
            without.erase(wxString(kKeptMarkName).utf8_string());
            EXPECT_EQ(Tree(set / "TuneDeck.bak"), without);
        }
        CLocalSetFolderIO local;
        const SSavedBook next = SaveBook(local, set, "second");
        EXPECT_TRUE(next.saved) << next.error;
        EXPECT_EQ(next.leftBehind, named);
        EXPECT_EQ(ReadFile(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD"),
                  "the user's entries");
    }
}

// A TuneDeck a save wrote, put aside by a restore, is not said to be what an
// interrupted save left when opening offers it in a SET whose TuneDeck is
// gone: only that the SET holds it.
TEST_F(SetFolderFilesTest, TuneDeckPutAsideIsNotOfferedAsLeftByASave)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    (void)MakeReadSet(set);
    CLocalSetFolderIO io;
    ASSERT_TRUE(SaveBook(io, set, "first").saved);
    FailingIO killing;
    killing.before = [](const std::string& step) {
        if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
    };
    EXPECT_THROW(SaveBook(killing, set, "second"), FailingIO::SKilled);
    const STuneDeckOffer offer =
        FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
    ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
    ASSERT_EQ(RestoreTuneDeckCopy(io, Held(io, setFolder), offer).outcome, ERestored::Restored);
    fs::rename(set / "TuneDeck", root / "elsewhere");
    const STuneDeckOffer again =
        FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
    ASSERT_EQ(again.kind, STuneDeckOffer::EKind::Offer);
    EXPECT_EQ(again.copy, setFolder + wxS("/TuneDeck.old"));
    EXPECT_EQ(again.text, wxS("The SET has no TuneDeck folder, but it holds a complete copy of a "
                              "TuneDeck in '") +
                              again.copy + wxS("'.\r\nDo you want to restore it?"));
}

// A restore says what the record of its SET could not hold: the folder in
// use, where the record cannot be updated once the folder took a name of
// its own; the record not put back as it was, where the restore failed;
// and, its folders put aside being as many as it holds (in it, or in the
// record earlier versions kept of them), the folder it cannot hold, which
// takes its name of its own first while the record drops none.
TEST_F(SetFolderFilesTest, RestoreSaysWhatItsRecordOfFoldersPutAsideCannotHold)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const std::string record = "record " + wxString(kRecordName).utf8_string();
    const wxString recordOf = wxS("The record of the SET folder '") + setFolder + wxS("/' ");
    const wxString failure = wxS(":\r\n") + wxString::FromUTF8(std::strerror(EIO));
    struct Row {
        const char* name;
        const char* renameFailing;  // the rename (from its name) that fails, or none
        bool recordFailing;         // the second write of the record fails
        bool full;                  // the record names as many folders as it holds
        bool earlier;               // that record is the one earlier versions kept
        ERestored outcome;
        wxString said;  // at the end of the outcome's message
    };
    const Row rows[] = {
        {"the folder in use under a name of its own", "TuneDeck.bak", true, false, false,
         ERestored::Restored,
         recordOf + wxS("could not be updated, so later saves may not name the folder '") +
             setFolder + wxS("/TuneDeck.bak'") + failure},
        {"the restore failed", "TuneDeck", true, false, false, ERestored::Failed,
         recordOf + wxS("could not be put back as it was") + failure},
        {"the record full", nullptr, false, true, false, ERestored::Restored,
         AsideUnheldLine(setFolder, setFolder + wxS("/TuneDeck.old")) + wxS(".")},
        {"the record of an earlier version full", nullptr, false, true, true, ERestored::Restored,
         AsideUnheldLine(setFolder, setFolder + wxS("/TuneDeck.old")) + wxS(".")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
        if (row.full) {
            std::vector<SAsideFolder> aside;
            for (size_t k = 1; k <= kMaxAsideFolders; ++k) {
                const std::string name = (k < 10 ? "Aside0" : "Aside") + std::to_string(k);
                const wxString folder = wxString::FromUTF8((set / name).string());
                WriteFile(set / name / "NOTES.TXT", name);
                SFolderIdentity identity;
                ASSERT_TRUE(FolderIdentity(io, HeldAt(io, folder), identity).Ok());
                aside.push_back({identity,
                                 TuneDeckFingerprint(io, HeldParent(io, folder), NameOf(folder)),
                                 name});
            }
            if (row.earlier) {
                WriteFile(set / wxString(kAsideRecordName).utf8_string(), AsideRecordText(aside));
            } else {
                // Whatever else the record holds stays.
                CSetRecord full;
                (void)full.Read(io, Held(io, setFolder));
                full.aside = aside;
                WriteFile(set / wxString(kRecordName).utf8_string(), full.Text());
            }
        }
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        FailingIO io;
        io.failExchange = row.renameFailing != nullptr;
        int records = 0;
        io.before = [&](const std::string& step) {
            const int number = static_cast<int>(io.steps.size()) - 1;
            if (row.renameFailing && step == std::string("rename ") + row.renameFailing)
                io.failing.insert(number);
            if (step == record && ++records == 2 && row.recordFailing) io.failing.insert(number);
        };
        const auto heldBefore = AsideNames(set);
        const SRestoreOutcome restored = RestoreTuneDeckCopy(io, Held(io, setFolder), offer);
        EXPECT_EQ(restored.outcome, row.outcome);
        EXPECT_TRUE(restored.message.EndsWith(row.said)) << restored.message;
        if (row.full) {
            EXPECT_EQ(AsideNames(set), heldBefore);
            EXPECT_EQ(Names(set).count("TuneDeck.old"), 1u);
            // The one record holds them all, and no longer the TuneDeck
            // put aside as the one in use; the earlier record is gone.
            CSetRecord now;
            ASSERT_EQ(now.Read(io, Held(io, setFolder)).value, EMarkFile::Present);
            EXPECT_EQ(now.aside.size(), kMaxAsideFolders);
            EXPECT_FALSE(now.tuneDeck);
            EXPECT_FALSE(fs::exists(set / wxString(kAsideRecordName).utf8_string()));
        }
    }
}

// By two renames the TuneDeck in use steps aside under a free name first and
// then takes the copy's place; where that last rename fails, the restore is
// done all the same and its outcome names the folder where it stays.
TEST_F(SetFolderFilesTest, RestoreNamesTheTuneDeckInUseWhereItStays)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
    const auto inUse = Tree(set / "TuneDeck");
    const STuneDeckOffer offer =
        FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
    ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
    FailingIO io;
    io.failExchange = true;
    io.before = [&](const std::string& step) {
        if (step == "rename TuneDeck.bak") io.failing.insert(static_cast<int>(io.steps.size()) - 1);
    };
    const SRestoreOutcome restored = RestoreTuneDeckCopy(io, Held(io, setFolder), offer);
    EXPECT_EQ(restored.outcome, ERestored::Restored);
    EXPECT_TRUE(restored.message.EndsWith(wxS("is kept in '") + setFolder + wxS("/TuneDeck.bak'.")))
        << restored.message;
    EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.bak"}));
    EXPECT_TRUE(fs::exists(set / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD"));
    // Nothing was written into it; the SET's record names it where it is,
    // and the next save names it there.
    EXPECT_EQ(Tree(set / "TuneDeck.bak"), inUse);
    EXPECT_EQ(AsideNames(set), std::vector<std::string>{"TuneDeck.bak"});
    CLocalSetFolderIO local;
    const SSavedBook saved = SaveBook(local, set, "next");
    EXPECT_TRUE(saved.saved) << saved.error;
    EXPECT_EQ(saved.leftBehind,
              std::vector<wxString>{wxS("The folder '") + setFolder +
                                    wxS("/TuneDeck.bak' holds the TuneDeck that was in use when a "
                                        "copy was restored in its place, so it was kept.")});
    EXPECT_EQ(Tree(set / "TuneDeck.bak"), inUse);
}

// Makes io's save be killed as it swaps its build in.
void KillAtTheSwap(FailingIO& io)
{
    io.before = [](const std::string& step) {
        if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
    };
}

// Whether a line of a question ends inside a sentence: a line break there
// leaves a word or two alone on a line wherever the box wraps the line
// before it.
bool EndsInsideASentence(const wxString& line)
{
    return !line.EndsWith(wxS(".")) && !line.EndsWith(wxS("?"));
}

// The offer follows the numbers of the saves. A build that a save killed at
// its swap left is older than the TuneDeck the next save (S1) installed:
// S1 and the save after it name it, write nothing into it, and no opening
// offers it, so no Yes can put the older TuneDeck back. A build of a higher
// number than the TuneDeck in use is offered: the question says which copy
// is newer and when each was saved, each paragraph on a line of its own for
// the box to wrap, and Yes puts the newer one in place, the one in use kept
// as "TuneDeck.old".
TEST_F(SetFolderFilesTest, OnlyABuildNewerThanTheTuneDeckInUseIsOffered)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString tuneDeck = setFolder + wxS("/TuneDeck");
    const wxString killedBuild = setFolder + wxS("/TuneDeck.new");
    (void)MakeReadSet(set);
    CLocalSetFolderIO local;
    ASSERT_TRUE(SaveBook(local, set, "FIRST").saved);
    FailingIO killing;
    KillAtTheSwap(killing);
    EXPECT_THROW(SaveBook(killing, set, "killed"), FailingIO::SKilled);
    ASSERT_EQ(FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck), killedBuild);
    const auto killed = Tree(set / "TuneDeck.new");
    const std::vector<wxString> passedOver = {
        wxS("A save that was interrupted left a complete copy of the TuneDeck in '") + killedBuild +
        wxS("' (save 2); this save came after it, so opening does not offer it: it is kept.")};
    for (const char* book : {"S1", "S2"}) {
        SCOPED_TRACE(book);
        const SSavedBook saved = SaveBook(local, set, book);
        ASSERT_TRUE(saved.saved) << saved.error;
        EXPECT_EQ(saved.leftBehind, passedOver);
        EXPECT_EQ(Tree(set / "TuneDeck.new"), killed);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), std::string(book) + " lists");
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        EXPECT_EQ(offer.kind, STuneDeckOffer::EKind::None) << offer.text;
        EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck), wxString());
    }
    // A save after S2, killed at its swap, leaves a build of a higher number.
    EXPECT_THROW(SaveBook(killing, set, "newer"), FailingIO::SKilled);
    const wxString newerBuild = setFolder + wxS("/TuneDeck.new2");
    const STuneDeckOffer offer =
        FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
    ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
    ASSERT_EQ(offer.copy, newerBuild);
    EXPECT_EQ(ReadFolderMarks(io, HeldParent(io, newerBuild), HeldAt(io, newerBuild)).mark.number,
              5u);
    EXPECT_EQ(ReadFolderMarks(io, HeldParent(io, tuneDeck), HeldAt(io, tuneDeck)).mark.number, 4u);
    EXPECT_EQ(offer.text,
              wxS("A save that was interrupted left a complete copy of the TuneDeck that is "
                  "newer than the TuneDeck in use.\r\nThe newer copy, written by save 5") +
                  SavedOn(newerBuild) + wxS(", is in '") + newerBuild +
                  wxS("'.\r\nThe TuneDeck in use, written by save 4") + SavedOn(tuneDeck) +
                  wxS(", is in '") + tuneDeck +
                  wxS("'.\r\nDo you want to restore the newer copy?\r\nThe TuneDeck in use is "
                      "then kept in the SET, in '") +
                  setFolder + wxS("/TuneDeck.old'."));
    for (const wxString& line : wxStringTokenize(offer.text, wxS("\r\n")))
        EXPECT_FALSE(EndsInsideASentence(line)) << line;
    ASSERT_EQ(RestoreTuneDeckCopy(io, Held(io, setFolder), offer).outcome, ERestored::Restored);
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "newer lists");
    EXPECT_EQ(ReadFile(set / "TuneDeck.old" / "LISTDB.TDL"), "S2 lists");
    EXPECT_EQ(Tree(set / "TuneDeck.new"), killed);
    // The restored TuneDeck is the newest: nothing is offered over it.
    EXPECT_EQ(
        FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)))
            .kind,
        STuneDeckOffer::EKind::None);
}

// The highest save number the marks of a SET hold, taken as a window reads
// it, tells a whole build begun since: a save killed at its swap after the
// read left one that opening offers, of a higher number, named where it is
// and by its save. A build that was there as the window read the SET
// (offered then), and one a later save passed over (offered no more), are
// not told.
TEST_F(SetFolderFilesTest, AWholeBuildBegunSinceTheHighestSaveNumberWasTakenIsTold)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const wxString tuneDeck = setFolder + wxS("/TuneDeck");
    (void)MakeReadSet(set);
    CLocalSetFolderIO local;
    ASSERT_TRUE(SaveBook(local, set, "FIRST").saved);
    const TIOResultOf<uint64_t> read = HighestSaveNumber(io, Held(io, setFolder));
    ASSERT_TRUE(read.result.Ok());
    EXPECT_EQ(read.value, 1u);
    EXPECT_EQ(FindBuildSince(io, Held(io, setFolder), tuneDeck, read.value).copy, wxString());
    FailingIO killing;
    KillAtTheSwap(killing);
    EXPECT_THROW(SaveBook(killing, set, "AENTRY"), FailingIO::SKilled);
    const SBuildSince since = FindBuildSince(io, Held(io, setFolder), tuneDeck, read.value);
    EXPECT_EQ(since.copy, setFolder + wxS("/TuneDeck.new"));
    EXPECT_EQ(since.marks.mark.number, 2u);
    EXPECT_TRUE(since.marks.own);
    EXPECT_FALSE(since.situation.empty());
    // Read once the build was there, the SET holds no build begun since.
    const TIOResultOf<uint64_t> later = HighestSaveNumber(io, Held(io, setFolder));
    EXPECT_EQ(later.value, 2u);
    EXPECT_EQ(FindBuildSince(io, Held(io, setFolder), tuneDeck, later.value).copy, wxString());
    // A save that passes it over installs a TuneDeck of a higher number:
    // the build is older then, whatever number a window took.
    ASSERT_TRUE(SaveBook(local, set, "BENTRY").saved);
    EXPECT_EQ(HighestSaveNumber(io, Held(io, setFolder)).value, 3u);
    EXPECT_EQ(FindBuildSince(io, Held(io, setFolder), tuneDeck, read.value).copy, wxString());
    EXPECT_EQ(ReadFile(set / "TuneDeck.new" / "LISTDB.TDL"), "AENTRY lists");
}

// In a SET without a TuneDeck, the whole build of a first save killed as it
// takes the TuneDeck's name is what opening offers: one begun after the
// number was taken is told as well.
TEST_F(SetFolderFilesTest, AWholeBuildBegunSinceIsToldInASetWithoutATuneDeck)
{
    const fs::path set = root / "B.SET";
    fs::create_directories(set);
    const wxString setFolder = wxString::FromUTF8(set.string());
    const TIOResultOf<uint64_t> read = HighestSaveNumber(io, Held(io, setFolder));
    ASSERT_TRUE(read.result.Ok());
    EXPECT_EQ(FindBuildSince(io, Held(io, setFolder), wxString(), read.value).copy, wxString());
    FailingIO killing;
    killing.before = [](const std::string& step) {
        if (step == "rename TuneDeck.new") throw FailingIO::SKilled{};
    };
    EXPECT_THROW(SaveBook(killing, set, "AENTRY"), FailingIO::SKilled);
    ASSERT_FALSE(fs::exists(set / "TuneDeck"));
    const SBuildSince since = FindBuildSince(io, Held(io, setFolder), wxString(), read.value);
    EXPECT_EQ(since.copy, setFolder + wxS("/TuneDeck.new"));
    EXPECT_TRUE(since.marks.own);
    // Read once the build was there: nothing begun since.
    const TIOResultOf<uint64_t> later = HighestSaveNumber(io, Held(io, setFolder));
    EXPECT_EQ(FindBuildSince(io, Held(io, setFolder), wxString(), later.value).copy, wxString());
}

// Seventeen restores put seventeen TuneDecks aside, each under a name of
// its own: the record of the folders put aside holds sixteen and drops
// none, the restore that it cannot hold says so, and the later saves name
// every one, remove none and write into none. No record names a folder put
// aside as the TuneDeck a save installed.
TEST_F(SetFolderFilesTest, SeventeenRestoresPutSeventeenFoldersAsideAndNoneIsLost)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    (void)MakeReadSet(set);
    CLocalSetFolderIO local;
    ASSERT_TRUE(SaveBook(local, set, "FIRST").saved);
    FailingIO killing;
    KillAtTheSwap(killing);
    std::map<std::string, std::map<std::string, std::string>> putAside;
    std::vector<wxString> said;
    for (size_t k = 1; k <= kMaxAsideFolders + 1; ++k) {
        SCOPED_TRACE(k);
        EXPECT_THROW(SaveBook(killing, set, "book " + std::to_string(k)), FailingIO::SKilled);
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        const std::string name = k == 1 ? "TuneDeck.old" : "TuneDeck.old" + std::to_string(k);
        ASSERT_EQ(offer.aside, setFolder + wxS("/") + wxString::FromUTF8(name));
        const auto inUse = Tree(set / "TuneDeck");
        const SRestoreOutcome restored = RestoreTuneDeckCopy(io, Held(io, setFolder), offer);
        ASSERT_EQ(restored.outcome, ERestored::Restored) << restored.message;
        EXPECT_EQ(Tree(set / name), inUse);
        putAside[name] = inUse;
        said.push_back(restored.message);
    }
    const wxString last = setFolder + wxS("/TuneDeck.old17");
    EXPECT_TRUE(said.back().EndsWith(wxS("\r\n") + AsideUnheldLine(setFolder, last) + wxS(".")))
        << said.back();
    EXPECT_FALSE(said.front().Contains(wxS("cannot hold"))) << said.front();
    const std::vector<std::string> held = AsideNames(set);
    ASSERT_EQ(held.size(), kMaxAsideFolders);
    EXPECT_EQ(held.front(), "TuneDeck.old");
    SSaveMark record;
    EXPECT_NE(ReadTuneDeckRecord(io, Held(io, setFolder), record).value, EMarkFile::Present);
    for (const char* book : {"after", "and after"}) {
        SCOPED_TRACE(book);
        const SSavedBook saved = SaveBook(local, set, book);
        ASSERT_TRUE(saved.saved) << saved.error;
        for (const auto& [name, tree] : putAside) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Tree(set / name), tree);
            const wxString path = setFolder + wxS("/") + wxString::FromUTF8(name);
            EXPECT_EQ(std::count_if(saved.leftBehind.begin(), saved.leftBehind.end(),
                                    [&](const wxString& line) {
                                        return line.StartsWith(wxS("The folder '") + path +
                                                               wxS("' "));
                                    }),
                      1);
        }
        EXPECT_EQ(saved.leftBehind.size(), putAside.size());
        EXPECT_EQ(AsideNames(set), held);
    }
}

}  // namespace

namespace {

// The folders of set but its TuneDeck.
std::vector<fs::path> OtherFolders(const fs::path& set)
{
    std::vector<fs::path> others;
    for (const auto& item : fs::directory_iterator(set))
        if (item.is_directory() && item.path().filename() != "TuneDeck")
            others.push_back(item.path());
    return others;
}

// Rewrites a file in place with bytes of the same size and puts its
// modification time back, as a tool that keeps file times does.
void RewriteInPlace(const fs::path& file, const std::string& bytes)
{
    struct stat read {};
    ASSERT_EQ(::stat(file.c_str(), &read), 0);
    ASSERT_EQ(static_cast<size_t>(read.st_size), bytes.size());
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out << bytes;
    }
    const timespec times[2] = {read.st_atim, read.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << errno;
}

// Whether a line says that a removal kept a folder (changed, or moved away,
// while it ran) in folder.
bool SaysKeptIn(const std::vector<wxString>& lines, const fs::path& folder)
{
    return std::any_of(lines.begin(), lines.end(), [&](const wxString& line) {
        return line.Contains(wxS(" while it was removed, so it was kept in '") +
                             wxString::FromUTF8(folder.string()) + wxS("'"));
    });
}

}  // namespace

// Another program writes into the TuneDeck a save replaced while its removal
// runs: a file added just before the removal mark, or as the first file
// goes, and a bank rewritten in place with the same size. Each file goes
// only while it is the one the save compared: what was added or changed
// stays, and so does the folder holding it, named where it is.
TEST_F(SetFolderFilesTest, RemovalTakesOnlyWhatWasCompared)
{
    const fs::path set = root / "A.SET";
    struct Row {
        const char* name;
        const char* step;  // the step (its beginning) before which it acts
        bool rewrite;      // rewrites the bank, else adds a file
    };
    const Row rows[] = {
        {"a file added as the removal mark is written", "mark .TDEditRemoval", false},
        {"a file added as the first file goes", "unlink", false},
        {"a bank rewritten in place as the removal mark is written", "mark .TDEditRemoval", true},
        {"a bank rewritten in place as the mark reaches the disk", "sync entries of TuneDeck.new",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        FailingIO io;
        fs::path old;
        bool acted = false;
        io.before = [&](const std::string& step) {
            if (acted || step.rfind(row.step, 0) != 0) return;
            const std::vector<fs::path> others = OtherFolders(set);
            if (others.size() != 1) return;
            // (The build is flushed by that name too: only once the folder
            // the save replaced is marked for removal.)
            if (step.rfind("sync", 0) == 0 && !fs::exists(others.front() / kRemovalMarkName))
                return;
            old = others.front();
            acted = true;
            if (row.rewrite)
                RewriteInPlace(old / "SONGDB.TDD" / "BANK01.TDD", "OLD ENTRIES");
            else
                WriteFile(old / "NOTES.TXT", "theirs");
        };
        const SSavedBook saved = SaveBook(io, set, "new");
        EXPECT_TRUE(saved.saved) << saved.error;
        ASSERT_TRUE(acted);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "new lists");
        if (row.rewrite)
            EXPECT_EQ(ReadFile(old / "SONGDB.TDD" / "BANK01.TDD"), "OLD ENTRIES");
        else
            EXPECT_EQ(ReadFile(old / "NOTES.TXT"), "theirs");
        EXPECT_TRUE(SaysKeptIn(saved.leftBehind, old))
            << (saved.leftBehind.empty() ? std::string("nothing said")
                                         : saved.leftBehind[0].utf8_string());
        // The next save finds the folder kept as its removal left it, and
        // names it again; what was added or changed still stays.
        const SSavedBook next = SaveBook(io, set, "newer");
        EXPECT_TRUE(next.saved) << next.error;
        EXPECT_TRUE(SaysKeptIn(next.leftBehind, old));
        if (row.rewrite)
            EXPECT_EQ(ReadFile(old / "SONGDB.TDD" / "BANK01.TDD"), "OLD ENTRIES");
        else
            EXPECT_EQ(ReadFile(old / "NOTES.TXT"), "theirs");
    }
}

// Another program puts a folder of its own under the name of the TuneDeck a
// save replaced while its removal runs (the folder walked moved away), or
// under the name the removal is to give it. Every act of the removal goes
// on the folder it holds: the other folder gets no mark, is not renamed
// (or is put back at once) and is not removed; the folder walked is kept
// and named where it is, and so is the other one where the rename met it.
TEST_F(SetFolderFilesTest, RemovalActsOnlyOnTheFolderItHolds)
{
    const fs::path set = root / "A.SET";
    const std::string markStep = "mark " + wxString(kRemovalMarkName).utf8_string();
    struct Row {
        const char* name;
        bool atRename;         // acts just before the rename, else before the mark
        bool underTemporary;   // puts its folder under the name the rename gives
        const char* expected;  // where the folder walked is then ("" : removed)
    };
    const Row rows[] = {
        {"another folder under its name as its removal mark is written", false, false, "moved"},
        {"another folder under its name as it takes a name of the editor's", true, false, "moved"},
        {"another folder under the name it is to take", true, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        FailingIO io;
        fs::path old;
        fs::path theirs;
        io.before = [&](const std::string& step) {
            if (!theirs.empty()) return;
            const std::vector<fs::path> others = OtherFolders(set);
            if (others.size() != 1) return;
            if (row.atRename ? step != "rename " + others.front().filename().string() ||
                                   !fs::exists(others.front() / kRemovalMarkName)
                             : step != markStep)
                return;
            old = others.front();
            if (row.underTemporary) {
                theirs = set / "TuneDeck.tmp";
            } else {
                theirs = old;
                fs::rename(old, set / "moved");
            }
            WriteFile(theirs / "NOTES.TXT", "theirs");
        };
        const SSavedBook saved = SaveBook(io, set, "new");
        EXPECT_TRUE(saved.saved) << saved.error;
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "new lists");
        // Their folder: where they put it, as they left it.
        EXPECT_EQ(Names(theirs), std::set<std::string>{"NOTES.TXT"});
        EXPECT_EQ(ReadFile(theirs / "NOTES.TXT"), "theirs");
        const std::string expected = row.expected;
        std::set<std::string> folders{"TuneDeck", theirs.filename().string()};
        if (!expected.empty()) {
            folders.insert(expected);
            EXPECT_TRUE(SaysKeptIn(saved.leftBehind, set / expected)) << saved.leftBehind.size();
        }
        std::set<std::string> now;
        for (const auto& item : fs::directory_iterator(set))
            if (item.is_directory()) now.insert(item.path().filename().string());
        EXPECT_EQ(now, folders);
        // Their folder is named only where the rename met it.
        const wxString another = wxS("Another folder was put under the name '") +
                                 wxString::FromUTF8(old.string()) +
                                 wxS("' while the folder there was removed: it was left there");
        const bool named = std::find(saved.leftBehind.begin(), saved.leftBehind.end(), another) !=
                           saved.leftBehind.end();
        EXPECT_EQ(named, row.atRename && !row.underTemporary);
        // The next save leaves their folder as it is too.
        const SSavedBook next = SaveBook(io, set, "newer");
        EXPECT_TRUE(next.saved) << next.error;
        EXPECT_EQ(Names(theirs), std::set<std::string>{"NOTES.TXT"});
    }
}

namespace {

// A folder a removal takes (a bank and a lists file in doomed), and what
// the removal records of it, into removal.
void MakeRecordedRemoval(ISetFolderIO& io, const fs::path& doomed, SRemovalMark& removal)
{
    WriteFile(doomed / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    WriteFile(doomed / "LISTDB.TDL", "old lists");
    const wxString folder = wxString::FromUTF8(doomed.string());
    ASSERT_TRUE(FolderIdentity(io, HeldAt(io, folder), removal.folder).Ok());
    removal.holds = std::string(kFingerprintDigits, '0');
    removal.recorded = true;
    ASSERT_TRUE(RecordRemoved(io, HeldParent(io, folder), folder, removal.entries).Ok());
}

}  // namespace

// The last rmdir of a removal, and each of a folder inside it, goes only
// while the name is, right then, the folder walked: another empty folder
// put there stays, and so does the folder walked, named where it is.
TEST_F(SetFolderFilesTest, RemovalRemovesAFolderOnlyWhileItsNameIsThatFolder)
{
    struct Row {
        const char* name;
        const char* step;     // the rmdir before which the name is swapped
        const char* swapped;  // the folder swapped, relative to the SET
        const char* keptIn;   // where the removal says the folder is kept
    };
    const Row rows[] = {
        {"the folder removed", "rmdir TuneDeck.tmp", "TuneDeck.tmp", "moved"},
        {"a folder inside it", "rmdir SONGDB.TDD", "TuneDeck.bak/SONGDB.TDD", "TuneDeck.bak"},
    };
    const fs::path set = root / "A.SET";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        const fs::path doomed = set / "TuneDeck.bak";
        FailingIO io;
        const wxString folder = wxString::FromUTF8(doomed.string());
        SRemovalMark removal;
        MakeRecordedRemoval(io, doomed, removal);
        const fs::path swapped = set / row.swapped;
        bool acted = false;
        io.before = [&](const std::string& step) {
            if (acted || step != row.step) return;
            acted = true;
            fs::rename(swapped, set / "moved");
            fs::create_directory(swapped);
        };
        wxString keptIn;
        EXPECT_EQ(RemoveCheckedFolder(io, folder, removal, true, &keptIn).value, ERemoval::Changed);
        ASSERT_TRUE(acted);
        EXPECT_EQ(keptIn, wxString::FromUTF8((set / row.keptIn).string()));
        EXPECT_TRUE(fs::is_directory(swapped));
        EXPECT_TRUE(fs::is_empty(swapped));
        EXPECT_TRUE(fs::is_directory(set / "moved"));
    }
}

// Whether a folder met inside a removed folder is a mount point cannot be
// told when it cannot be examined: it is neither entered nor left out of
// what is recorded; the removal fails with the reason and keeps it whole.
TEST_F(SetFolderFilesTest, RemovalEntersNoFolderItCannotExamine)
{
    const fs::path set = root / "A.SET";
    const fs::path doomed = set / "TuneDeck.bak";
    FailingIO io;
    const wxString folder = wxString::FromUTF8(doomed.string());
    SRemovalMark removal;
    MakeRecordedRemoval(io, doomed, removal);
    io.identityFault = [](const wxString& path) {
        return wxFileName(path).GetFullName() == wxS("SONGDB.TDD") ? EIO : 0;
    };
    std::vector<STuneDeckEntry> entries;
    const CIOResult recorded = RecordRemoved(io, HeldParent(io, folder), folder, entries);
    EXPECT_EQ(recorded.Error(), EIO);
    EXPECT_TRUE(entries.empty());
    const TIOResultOf<ERemoval> removed = RemoveCheckedFolder(io, folder, removal, true);
    EXPECT_EQ(removed.value, ERemoval::Failed);
    EXPECT_EQ(removed.Error(), EIO);
    EXPECT_EQ(ReadFile(doomed / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
}

// A removal changes no folder's mode: a read-only folder, the one removed
// or one inside it, that holds a file changed since it was recorded is
// kept with its mode as it was.
TEST_F(SetFolderFilesTest, RemovalChangesNoFolderMode)
{
    const fs::path set = root / "A.SET";
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                               fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    for (const char* readOnlyFolder : {"TuneDeck.bak", "TuneDeck.bak/SONGDB.TDD"}) {
        SCOPED_TRACE(readOnlyFolder);
        fs::remove_all(set);
        const fs::path doomed = set / "TuneDeck.bak";
        FailingIO io;
        const wxString folder = wxString::FromUTF8(doomed.string());
        SRemovalMark removal;
        MakeRecordedRemoval(io, doomed, removal);
        WriteFile(doomed / "SONGDB.TDD" / "BANK01.TDD", "changed since");
        const fs::path held = set / readOnlyFolder;
        fs::permissions(held, readOnly);
        EXPECT_NE(RemoveCheckedFolder(io, folder, removal, true).value, ERemoval::Removed);
        EXPECT_EQ(fs::status(held).permissions(), readOnly);
        EXPECT_EQ(ReadFile(doomed / "SONGDB.TDD" / "BANK01.TDD"), "changed since");
        fs::permissions(held, fs::perms::owner_all);
    }
}

// A read-only folder of the editor's own that a removal gave its owner's
// write bit to empty it (the removed folder itself, or one inside it) gets
// its mode back where the removal stops in it because another program's
// file was put there: before the removal, or after its walk listed the
// folder (it shows only at the folder's rmdir). A removal killed right
// after it gave the bit has said so in its mark first: the removal taken
// up again from that mark alone gives the folder its mode back where
// something stays in it. Each time the file stays, and so does the folder,
// read-only.
TEST_F(SetFolderFilesTest, RemovalStoppedInAReadOnlyFolderGivesItsModeBack)
{
    const fs::path set = root / "A.SET";
    const fs::path doomed = set / "TuneDeck.bak";
    const wxString folder = wxString::FromUTF8(doomed.string());
    struct SRow {
        const char* readOnly;
        const char* putAt;  // the step before which the file is put, "" before the removal
        bool killed;        // the removal is killed there, and taken up again from its mark
    };
    for (const SRow& row :
         {SRow{"TuneDeck.bak", "", false}, SRow{"TuneDeck.bak/SONGDB.TDD", "", false},
          SRow{"TuneDeck.bak/SONGDB.TDD", "rmdir SONGDB.TDD", false},
          SRow{"TuneDeck.bak/SONGDB.TDD", "unlink BANK01.TDD", true}}) {
        SCOPED_TRACE(std::string(row.readOnly) + " " + row.putAt);
        OpenEveryFolder(root);
        fs::remove_all(set);
        const fs::path held = set / row.readOnly;
        WriteFile(doomed / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(doomed / "LISTDB.TDL", "old lists");
        const std::optional<bool> answered = AsUnprivilegedUser(root, [&] {
            // Recorded as the user the removal runs as: what it removes is
            // what was recorded, and the folders are the editor's own.
            FailingIO io;
            SRemovalMark removal;
            if (!FolderIdentity(io, HeldAt(io, folder), removal.folder).Ok() ||
                !RecordRemoved(io, HeldParent(io, folder), folder, removal.entries).Ok())
                return false;
            removal.holds = std::string(kFingerprintDigits, '0');
            removal.recorded = true;
            removal.editorsFolders = {std::string(), "SONGDB.TDD"};
            const auto put = [&] { WriteFile(held / "THEIRS.TXT", "another program's"); };
            if (row.putAt[0] == '\0') put();
            // After a chmod that gave the bit (the retried unlink).
            bool given = false;
            io.before = [&](const std::string& step) {
                given = given || step.rfind("chmod", 0) == 0;
                if (!given || step != row.putAt) return;
                put();
                if (row.killed) throw FailingIO::SKilled{};
            };
            fs::permissions(held, kReadOnlyFolder);
            ERemoval removed = ERemoval::Removed;
            try {
                removed = RemoveCheckedFolder(io, folder, removal, true).value;
            } catch (const FailingIO::SKilled&) {
                io.before = nullptr;
                SRemovalMark marked;
                if (!ParseRemovalMark(ReadFile(doomed / kRemovalMarkName), marked)) return false;
                removed = RemoveCheckedFolder(io, folder, marked, false).value;
            }
            const bool asLeft = removed != ERemoval::Removed &&
                                fs::status(held).permissions() == kReadOnlyFolder &&
                                ReadFile(held / "THEIRS.TXT") == "another program's" &&
                                !fs::exists(doomed / "SONGDB.TDD" / "BANK01.TDD");
            if (!asLeft)
                std::cout << "mode " << std::oct << static_cast<int>(fs::status(held).permissions())
                          << std::dec << ", removal " << static_cast<int>(removed) << "\n";
            return asLeft;
        });
        if (!answered) GTEST_SKIP() << kNoUnprivilegedUser;
        EXPECT_TRUE(*answered);
    }
    OpenEveryFolder(root);
}

// An examination that fails proves nothing: a leftover whose medium, or
// whose own identity, cannot be examined is not taken for one the editor
// made, nor for one on a medium that keeps its numbers. It is kept and
// named with the system's reason; once it can be examined, the next save
// removes it.
TEST_F(SetFolderFilesTest, LeftoverWhoseIdentityCannotBeExaminedIsKeptAndNamed)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    // A removal begun of the editor's own, recorded in its mark.
    const auto removalBegun = [&](const fs::path& folder) {
        WriteFile(folder / "SONGDB.TDD" / "BANK03.TDD", "old bank");
        CLocalSetFolderIO local;
        SFolderIdentity identity;
        ASSERT_TRUE(
            FolderIdentity(local, HeldAt(local, wxString::FromUTF8(folder.string())), identity)
                .Ok());
        STuneDeckSnapshot held;
        ASSERT_EQ(RecordTuneDeckFolder(
                      local, HeldParent(local, wxString::FromUTF8(folder.string())),
                      NameOf(wxString::FromUTF8(folder.string())), held, EContentDigests::ByMedium)
                      .value,
                  ETuneDeckState::Recorded);
        WriteFile(folder / kRemovalMarkName, RemovalMarkText({identity, SnapshotFingerprint(held),
                                                              std::string(), true, held.entries}));
    };
    struct Row {
        const char* name;
        const char* folder;
        bool removal;  // a removal begun, else a folder made for a build
        bool medium;   // its medium cannot be examined, else its identity
    };
    const Row rows[] = {
        {"a folder made for a build, its medium", "TuneDeck.tmp", false, true},
        {"a folder made for a build, its identity", "TuneDeck.tmp", false, false},
        {"a removal begun, its medium", "TuneDeck.bak", true, true},
        {"a removal begun, its identity", "TuneDeck.bak", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        const fs::path leftover = set / row.folder;
        fs::create_directories(leftover);
        if (row.removal) removalBegun(leftover);
        const std::set<std::string> held = Names(leftover);
        FailingIO io;
        const auto fault = [&](const wxString& path) {
            return wxFileName(WithoutTrailingSeparator(path)).GetFullName() ==
                           wxString::FromUTF8(row.folder)
                       ? EIO
                       : 0;
        };
        (row.medium ? io.mediumFault : io.identityFault) = fault;
        const SSavedBook saved = SaveBook(io, set, "new");
        EXPECT_TRUE(saved.saved) << saved.error;
        EXPECT_EQ(Names(leftover), held);
        const wxString line = wxS("The folder '") + wxString::FromUTF8(leftover.string()) +
                              wxS("' has the name of a folder that a save leaves, but could "
                                  "not be examined, so it was kept:\r\n") +
                              wxString::FromUTF8(std::strerror(EIO));
        EXPECT_NE(std::find(saved.leftBehind.begin(), saved.leftBehind.end(), line),
                  saved.leftBehind.end())
            << (saved.leftBehind.empty() ? std::string("nothing said")
                                         : saved.leftBehind[0].utf8_string());
        io.mediumFault = nullptr;
        io.identityFault = nullptr;
        const SSavedBook next = SaveBook(io, set, "newer");
        EXPECT_TRUE(next.saved) << next.error;
        EXPECT_FALSE(fs::exists(leftover));
        EXPECT_TRUE(next.leftBehind.empty());
    }
}

// The removal mark of the TuneDeck a save replaced reaches the disk before
// anything of it goes: where its folder's flush fails (an I/O error), the
// removal is not begun, and the folder is kept, named with the reason; on
// a file system that cannot flush a folder at all, it goes all the same.
TEST_F(SetFolderFilesTest, RemovalWhoseMarkCannotReachTheDiskIsNotBegun)
{
    const fs::path set = root / "A.SET";
    struct Row {
        const char* name;
        bool ioError;  // that flush fails with EIO, else no folder flush can be done
    };
    const Row rows[] = {{"an I/O error", true}, {"no folder flush", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        FailingIO io;
        if (!row.ioError) io.folderFlushError = EINVAL;
        fs::path old;
        io.before = [&](const std::string& step) {
            if (!row.ioError || !old.empty() || step.rfind("sync entries of", 0) != 0) return;
            const std::vector<fs::path> others = OtherFolders(set);
            if (others.size() != 1 || !fs::exists(others.front() / kRemovalMarkName)) return;
            old = others.front();
            io.failing.insert(static_cast<int>(io.steps.size()) - 1);
        };
        const SSavedBook saved = SaveBook(io, set, "new");
        EXPECT_TRUE(saved.saved) << saved.error;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "new lists");
        if (!row.ioError) {
            EXPECT_TRUE(saved.leftBehind.empty()) << saved.leftBehind.front();
            EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
            continue;
        }
        ASSERT_FALSE(old.empty());
        EXPECT_EQ(ReadFile(old / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
        EXPECT_EQ(saved.leftBehind, std::vector<wxString>{wxS("The previous TuneDeck, now in '") +
                                                          wxString::FromUTF8(old.string()) +
                                                          wxS("', could not be removed:\r\n") +
                                                          wxString::FromUTF8(std::strerror(EIO))});
    }
}

// A medium that cannot rename without replacing (exFAT through FUSE)
// renames a folder onto an empty folder made for it under the new name. A
// save killed right after it made that folder, before the rename (of its
// build to "TuneDeck.new", of the TuneDeck it replaces to "TuneDeck.bak"),
// leaves it empty: the record named it as claimed by that save before it
// was made, so the saves that follow remove it as the editor's own, name
// it nowhere, and the record no longer names a build that is gone.
class ClaimKilledIO : public FailingIO {
public:
    std::string killAfterClaiming;  // the name whose rename is killed

protected:
    int RenameAt(int fromFolder, const char* from, int toFolder, const char* to,
                 unsigned flags) override
    {
        // The plain rename comes only once the folder it goes onto was made.
        if (flags == 0 && !killAfterClaiming.empty() && killAfterClaiming == to) {
            killAfterClaiming.clear();
            throw SKilled{};
        }
        return FailingIO::RenameAt(fromFolder, from, toFolder, to, flags);
    }
};

TEST_F(SetFolderFilesTest, EmptyFolderAKilledSaveClaimedGoesWithItsBuild)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    const auto exFat = [](FailingIO& io) {
        io.renumbering = true;
        io.failExchange = true;
        io.refusedRenameFlags = kRenameNoReplace;
    };
    struct SRow {
        const char* claimed;
        std::set<std::string> left;  // the folders of the SET after two saves
        bool buildRecorded;          // the record still names the killed build
    };
    const SRow rows[] = {
        {"TuneDeck.new", {"TuneDeck"}, false},
        // The whole build stays, for the user to take or leave.
        {"TuneDeck.bak", {"TuneDeck", "TuneDeck.new"}, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.claimed);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        {
            FailingIO io;
            exFat(io);
            ASSERT_TRUE(SaveBook(io, set, "first").saved);
        }
        {
            ClaimKilledIO io;
            exFat(io);
            io.killAfterClaiming = row.claimed;
            EXPECT_THROW((void)SaveBook(io, set, "killed"), FailingIO::SKilled);
            ASSERT_TRUE(io.killAfterClaiming.empty());
        }
        ASSERT_TRUE(fs::is_directory(set / row.claimed));
        ASSERT_TRUE(fs::is_empty(set / row.claimed));
        for (const char* book : {"second", "third"}) {
            SCOPED_TRACE(book);
            FailingIO io;
            exFat(io);
            const SSavedBook saved = SaveBook(io, set, book);
            EXPECT_TRUE(saved.saved) << saved.error;
            for (const wxString& line : saved.leftBehind)
                EXPECT_FALSE(line.Contains(wxS("/") + wxString::FromUTF8(row.claimed) + wxS("'")))
                    << line;
        }
        EXPECT_EQ(Names(set), row.left);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
        CLocalSetFolderIO io;
        CSetRecord record;
        ASSERT_EQ(record.Read(io, Held(io, setFolder)).value, EMarkFile::Present);
        EXPECT_EQ(record.building.size(), row.buildRecorded ? 1u : 0u);
    }
}

// A save killed right after its swap leaves the TuneDeck it replaced. A bank
// of it is then rewritten with other bytes of the same size and its time
// put back: that TuneDeck is no longer what the next save's chain of
// "replaces" names (the change time tells it), so those bytes stay. A
// build killed as its done mark was written, with a file put into a folder
// of a mark's name inside it, holds more than a save writes: it stays,
// named, with that file.
TEST_F(SetFolderFilesTest, KilledSavesLeaveNothingTheNextSaveDeletesUnproven)
{
    const fs::path set = root / "A.SET";
    struct Row {
        const char* name;
        const char* killAt;  // the step (its beginning) the save is killed before
        std::function<void(const fs::path& left)> change;
        std::string file;  // below the folder left
        std::string bytes;
    };
    const Row rows[] = {
        {"the replaced TuneDeck, a bank rewritten in place", "sync entries of A.SET",
         [](const fs::path& left) {
             RewriteInPlace(left / "SONGDB.TDD" / "BANK01.TDD", "FIRST ENTRIES");
         },
         "SONGDB.TDD/BANK01.TDD", "FIRST ENTRIES"},
        {"an unfinished build, a file in its removal folder", "mark .TDEditDone",
         [](const fs::path& left) {
             WriteFile(left / wxString(kRemovedName).utf8_string() / "NOTES.TXT", "mine");
         },
         std::string(wxString(kRemovedName).utf8_string()) + "/NOTES.TXT", "mine"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        CLocalSetFolderIO local;
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        FailingIO recording;
        ASSERT_TRUE(SaveBook(recording, set, "second").saved);
        int killAt = -1;
        for (size_t k = 0; k < recording.steps.size() && killAt < 0; ++k)
            if (recording.steps[k].rfind(row.killAt, 0) == 0) killAt = static_cast<int>(k);
        ASSERT_GE(killAt, 0);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        FailingIO killing;
        killing.killAt = killAt;
        EXPECT_THROW(SaveBook(killing, set, "second"), FailingIO::SKilled);
        const std::vector<fs::path> left = OtherFolders(set);
        ASSERT_EQ(left.size(), 1u);
        row.change(left.front());
        const SSavedBook next = SaveBook(local, set, "third");
        EXPECT_TRUE(next.saved) << next.error;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
        EXPECT_EQ(ReadFile(left.front() / row.file), row.bytes);
    }
}

// A mark goes only while, right then, it is the mark the save wrote: one
// another program put under its name just before it goes stays (the
// TuneDeck's build mark as the save takes its marks out, the removal mark
// of the TuneDeck it replaced), and so does the folder of a removal mark.
// A mark that cannot be taken out, or left in because the record beside the
// TuneDeck that speaks for it cannot be written, is said; the next save
// takes it out with the TuneDeck it replaces.
TEST_F(SetFolderFilesTest, MarksGoOnlyWhileTheyAreTheMarksWritten)
{
    const fs::path set = root / "A.SET";
    const std::string buildMark = wxString(kBuildMarkName).utf8_string();
    const std::string removalMark = wxString(kRemovalMarkName).utf8_string();
    struct Row {
        const char* name;
        std::string step;  // the step before which it acts
        bool fail;         // the step fails (EIO), else another file is put there
        bool inTuneDeck;   // the mark is in the TuneDeck, else in the one replaced
    };
    const Row rows[] = {
        {"the build mark replaced as it is taken out", "unlink " + buildMark, false, true},
        {"the build mark that cannot be taken out", "unlink " + buildMark, true, true},
        {"the record beside the TuneDeck that cannot be written",
         "record " + wxString(kRecordName).utf8_string(), true, true},
        {"the removal mark replaced as it goes", "unlink " + removalMark, false, false},
        {"another program's file put under the record's name as it is written",
         "record " + kRecordFile, false, true},
    };
    const fs::path recordPath = set / kRecordFile;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        FailingIO io;
        fs::path acted;
        // The record is the one that names the TuneDeck installed.
        setfoldertest::SInstalledRecordStep installing;
        io.before = [&](const std::string& step) {
            const bool installed = installing(step);
            if (!acted.empty() || step != row.step ||
                (step == "record " + kRecordFile && !installed))
                return;
            if (row.fail) {
                io.failing.insert(static_cast<int>(io.steps.size()) - 1);
                acted = set / "TuneDeck";
                return;
            }
            const std::vector<fs::path> others = OtherFolders(set);
            acted = row.inTuneDeck ? set / "TuneDeck" : others.at(0);
            const fs::path mark = row.step == "record " + kRecordFile
                                      ? recordPath
                                      : acted / (row.inTuneDeck ? buildMark : removalMark);
            fs::remove(mark);
            WriteFile(mark, "mine");
        };
        const SSavedBook saved = SaveBook(io, set, "new");
        EXPECT_TRUE(saved.saved) << saved.error;
        ASSERT_FALSE(acted.empty());
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "new lists");
        if (!row.fail && ReadFile(recordPath) == "mine") {
            // No save can write the record while the other program's file
            // stays, so the marks stay, and the words say until when.
            const wxString stay = wxS("The marks of this save stay in the TuneDeck '") +
                                  wxString::FromUTF8((set / "TuneDeck").string()) +
                                  wxS("' until '") + wxString::FromUTF8(recordPath.string()) +
                                  wxS("' is moved or removed");
            ASSERT_EQ(saved.leftBehind.size(), 1u);
            EXPECT_TRUE(saved.leftBehind[0].StartsWith(stay)) << saved.leftBehind[0];
            CLocalSetFolderIO local;
            const SSavedBook next = SaveBook(local, set, "newer");
            EXPECT_TRUE(next.saved) << next.error;
            ASSERT_FALSE(next.leftBehind.empty());
            EXPECT_TRUE(next.leftBehind.back().StartsWith(stay)) << next.leftBehind.back();
            EXPECT_TRUE(fs::exists(set / "TuneDeck" / buildMark));
            // Once it is gone, the next save installs a TuneDeck without marks.
            fs::remove(recordPath);
            const SSavedBook after = SaveBook(local, set, "newest");
            EXPECT_TRUE(after.saved) << after.error;
            EXPECT_FALSE(fs::exists(set / "TuneDeck" / buildMark));
            EXPECT_FALSE(fs::exists(set / "TuneDeck" / kDoneMarkName));
            continue;
        }
        if (row.fail) {
            ASSERT_EQ(saved.leftBehind.size(), 1u);
            EXPECT_EQ(saved.leftBehind[0],
                      wxS("The marks of this save could not be taken out of the TuneDeck '") +
                          wxString::FromUTF8((set / "TuneDeck").string()) +
                          wxS("'; the next save takes them out:\r\n") +
                          wxString::FromUTF8(std::strerror(EIO)));
            // The next save replaces the TuneDeck, and what it installs
            // carries no mark.
            CLocalSetFolderIO local;
            const SSavedBook next = SaveBook(local, set, "newer");
            EXPECT_TRUE(next.saved) << next.error;
            EXPECT_TRUE(next.leftBehind.empty());
            EXPECT_TRUE(OtherFolders(set).empty());
            EXPECT_FALSE(fs::exists(set / "TuneDeck" / buildMark));
            EXPECT_FALSE(fs::exists(set / "TuneDeck" / kDoneMarkName));
            continue;
        }
        const fs::path mark = acted / (row.inTuneDeck ? buildMark : removalMark);
        EXPECT_EQ(ReadFile(mark), "mine");
        if (row.inTuneDeck) {
            ASSERT_EQ(saved.leftBehind.size(), 1u);
            EXPECT_TRUE(saved.leftBehind[0].StartsWith(
                wxS("The marks of this save could not be taken out of the TuneDeck '")))
                << saved.leftBehind[0].utf8_string();
        } else {
            // Its folder stays, named where it is.
            EXPECT_TRUE(fs::is_directory(acted));
            EXPECT_TRUE(SaysKeptIn(saved.leftBehind, acted))
                << (saved.leftBehind.empty() ? std::string("nothing said")
                                             : saved.leftBehind[0].utf8_string());
        }
    }
}

// A save that gives up before its build was marked removes the folder it
// made for it (nothing was written into it) with rmdir, and says nothing of
// a build gone.
TEST_F(SetFolderFilesTest, FolderMadeForABuildGoesWhenTheSaveGivesUpBeforeMarkingIt)
{
    const fs::path set = root / "A.SET";
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    const wxString setFolder = wxString::FromUTF8(set.string());
    const STuneDeckSnapshot agreed = StateNow(setFolder);
    FailingIO io;
    io.identityFault = [](const wxString& path) {
        return path.EndsWith(wxS("/TuneDeck.tmp")) ? EIO : 0;
    };
    CTuneDeckSave save(io, setFolder);
    const ESaveStep began = save.Begin(agreed);
    io.identityFault = nullptr;
    EXPECT_EQ(began, ESaveStep::Failed);
    EXPECT_TRUE(save.GetLeftBehind().empty())
        << (save.GetLeftBehind().empty() ? std::string() : save.GetLeftBehind()[0].utf8_string());
    EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck"}));
    EXPECT_NE(std::find(io.steps.begin(), io.steps.end(), "rmdir TuneDeck.tmp"), io.steps.end());
}

// A save into a SET folder it made, that gives up, removes that folder from
// the folder that holds it, and only while the name there is still that
// folder: an empty folder another program put in its place stays.
TEST_F(SetFolderFilesTest, SetFolderTheSaveMadeGoesOnlyWhileItIsThatFolder)
{
    const fs::path set = root / "B.SET";
    const fs::path aside = root / "B.SET.moved";
    struct Row {
        const char* name;
        bool replaced;  // another folder is put under the SET's name first
    };
    const Row rows[] = {{"the SET it made", false}, {"another folder under its name", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        fs::remove_all(aside);
        FailingIO io;
        bool acted = false;
        io.before = [&](const std::string& step) {
            // The bank file cannot be written: the save gives up.
            if (step == "mark .TDEditDone")
                io.failing.insert(static_cast<int>(io.steps.size()) - 1);
            // As the build goes (in the SET folder the save holds).
            if (!row.replaced || acted || step != "rmdir TuneDeck.tmp") return;
            acted = true;
            fs::rename(set, aside);
            fs::create_directory(set);
        };
        const SSavedBook saved = SaveBook(io, set, "new");
        EXPECT_FALSE(saved.saved);
        EXPECT_TRUE(saved.leftBehind.empty())
            << (saved.leftBehind.empty() ? std::string() : saved.leftBehind[0].utf8_string());
        if (!row.replaced) {
            EXPECT_FALSE(fs::exists(set));
            continue;
        }
        ASSERT_TRUE(acted);
        EXPECT_TRUE(fs::is_directory(set));
        EXPECT_TRUE(fs::is_directory(aside));
    }
}

// A build goes only as its save made it, file by file: a save that gives
// up, and the next save after one that was killed, both as its done mark
// was to be written. A lists file rewritten in place in the build (the
// same size and modification time), a file put into it, or files of
// another's put under the names of its done and removal marks, stay, and
// so does the build, named; what the save made and nobody changed goes,
// and an untouched build goes whole.
TEST_F(SetFolderFilesTest, BuildGoesOnlyAsItsSaveMadeIt)
{
    const fs::path set = root / "A.SET";
    const std::string doneMark = "mark " + wxString(kDoneMarkName).utf8_string();
    struct Row {
        const char* name;
        bool killed;  // the save is killed there, else it fails there
        // 0: none, 1: the lists rewritten in place, 2: a file added, 3:
        // files of another's under the done and removal marks' names
        int change;
    };
    const Row rows[] = {
        {"given up, untouched", false, 0},
        {"given up, the lists rewritten in place", false, 1},
        {"given up, a file added", false, 2},
        {"killed, untouched", true, 0},
        {"killed, the lists rewritten in place", true, 1},
        {"killed, a file added", true, 2},
        {"given up, files under the marks' names", false, 3},
        {"killed, files under the marks' names", true, 3},
    };
    const std::string doneName = wxString(kDoneMarkName).utf8_string();
    const std::string removalName = wxString(kRemovalMarkName).utf8_string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        fs::path build;
        const auto change = [&] {
            const std::vector<fs::path> others = OtherFolders(set);
            ASSERT_EQ(others.size(), 1u);
            build = others.front();
            if (row.change == 1) RewriteInPlace(build / "LISTDB.TDL", "NEW LISTS");
            if (row.change == 2) WriteFile(build / "NOTES.TXT", "theirs");
            if (row.change == 3) {
                WriteFile(build / doneName, "their done");
                WriteFile(build / removalName, "their removal");
            }
        };
        FailingIO io;
        io.before = [&](const std::string& step) {
            if (step != doneMark || !build.empty()) return;
            const int number = static_cast<int>(io.steps.size()) - 1;
            if (row.killed) {
                io.killAt = number;
                return;
            }
            change();
            io.failing.insert(number);
        };
        std::vector<wxString> said;
        if (row.killed) {
            EXPECT_THROW(SaveBook(io, set, "new"), FailingIO::SKilled);
            change();
            CLocalSetFolderIO local;
            const SSavedBook next = SaveBook(local, set, "newer");
            EXPECT_TRUE(next.saved) << next.error;
            said = next.leftBehind;
        } else {
            const SSavedBook saved = SaveBook(io, set, "new");
            EXPECT_FALSE(saved.saved);
            said = saved.leftBehind;
        }
        ASSERT_FALSE(build.empty());
        if (row.change == 0) {
            EXPECT_FALSE(fs::exists(build));
            EXPECT_TRUE(said.empty()) << said.front().utf8_string();
            continue;
        }
        EXPECT_EQ(said.size(), 1u);
        if (row.change == 1) {
            EXPECT_EQ(ReadFile(build / "LISTDB.TDL"), "NEW LISTS");
        } else if (row.change == 2) {
            EXPECT_EQ(ReadFile(build / "NOTES.TXT"), "theirs");
        } else {
            EXPECT_EQ(ReadFile(build / doneName), "their done");
            EXPECT_EQ(ReadFile(build / removalName), "their removal");
        }
        if (row.killed) {
            // Judged before anything goes: kept whole, and named.
            EXPECT_TRUE(fs::exists(build / "SONGDB.TDD" / "BANK01.TDD"));
            // One file not as the record names it may be the one the save
            // was writing when it stopped; more may not.
            ASSERT_FALSE(said.empty());
            const wxString why = row.change == 1   ? wxS("putting the file 'LISTDB.TDL' there")
                                 : row.change == 2 ? wxS("putting the file 'NOTES.TXT' there")
                                                   : wxS("files that the save did not put there");
            EXPECT_NE(said[0].Find(why), wxNOT_FOUND) << said[0].utf8_string();
            continue;
        }
        // What the save made and nobody changed went; the rest is named
        // where it is.
        const std::vector<fs::path> left = OtherFolders(set);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_FALSE(fs::exists(left.front() / "SONGDB.TDD" / "BANK01.TDD"));
        EXPECT_TRUE(SaysKeptIn(said, left.front()))
            << (said.empty() ? std::string("nothing said") : said[0].utf8_string());
        build = left.front();
    }
}

// A file under a mark's name is a mark only by its bytes: the exact form of
// that name's mark, or its beginning as a write cut short leaves it. Any
// other bytes, a mark of another name, a folder, are no mark.
TEST(SaveMarksTest, AFileUnderAMarksNameIsAMarkByItsBytes)
{
    SSaveMark mark;
    mark.number = 3;
    mark.folder = Identity("1234-1700000000.000000005");
    mark.replaces = "none";
    SWrittenRecord written;
    written.folder = *mark.folder;
    written.entries = {SnapshotEntry("SONGDB.TDD", EEntryKind::Directory, 0, 0, 0)};
    const std::string record = WrittenRecordText(written);
    struct Row {
        const char* name;
        std::string bytes;
        bool mark;
    };
    const Row rows[] = {
        {".TDEditDone", SaveMarkText(mark), true},
        {".tdeditbuild", SaveMarkText(3), true},
        {".TDEditDone", SaveMarkText(mark).substr(0, 20), true},
        {".TDEditDone", "", true},
        {".TDEditWritten", record, true},
        {".TDEditWritten", record.substr(0, record.size() - 3), true},
        {".TDEditOffered", OfferedMarkText(), true},
        {".TDEditDone", "my notes", false},
        {".TDEditDone", "my notes\n", false},
        {".TDEditDone", "TDEdit save\nmy notes\n", false},
        {".TDEditDone", OfferedMarkText(), false},
        {".TDEditDone", SaveMarkText(3) + std::string(kMaxMarkSize, 'x'), false},
        {".TDEditRemoval", SaveMarkText(3), false},
        {".TDEditKept", "TDEdit kept\nbeside nothing\n", false},
        {".TDEditOffered", "TDEdit offered\nmine\n", false},
        {".TDEditRemoved", SaveMarkText(3), false},
        {"NOTES.TXT", SaveMarkText(3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " holding '" + row.bytes + "'");
        EXPECT_EQ(IsEditorMarkFile(wxString::FromUTF8(row.name), row.bytes), row.mark);
    }
}

// The fingerprint of a TuneDeck leaves out the editor's marks at its top,
// and nothing else: a user's file under a mark's name, or in a folder of
// such a name, counts like any other member.
TEST_F(SetFolderFilesTest, FingerprintCountsWhatIsNoMarkByItsBytes)
{
    const fs::path tuneDeck = root / "A.SET" / "TuneDeck";
    WriteFile(tuneDeck / "SONGDB.TDD" / "BANK01.TDD", "entries");
    const wxString folder = wxString::FromUTF8(tuneDeck.string());
    const std::string bare = TuneDeckFingerprint(io, HeldParent(io, folder), NameOf(folder));
    ASSERT_FALSE(bare.empty());
    struct Row {
        const char* name;
        std::string file;
        std::string bytes;
        bool same;
    };
    const Row rows[] = {
        {"a save's done mark", ".TDEditDone", SaveMarkText(7), true},
        {"a save's build mark cut short", ".TDEDITBUILD", "TDEdit sa", true},
        {"notes under the done mark's name", ".TDEditDone", "my notes", false},
        {"notes in the removal folder's name", ".TDEditRemoved/mine.txt", "my notes", false},
        {"notes under the record's name", ".tdeditwritten", "my notes", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(tuneDeck / row.file, row.bytes);
        EXPECT_EQ(TuneDeckFingerprint(io, HeldParent(io, folder), NameOf(folder)) == bare,
                  row.same);
        STuneDeckSnapshot snapshot;
        ASSERT_EQ(RecordTuneDeckFolder(io, HeldParent(io, folder), NameOf(folder), snapshot,
                                       EContentDigests::ByMedium)
                      .value,
                  ETuneDeckState::Recorded);
        EXPECT_EQ(SnapshotFingerprint(snapshot),
                  TuneDeckFingerprint(io, HeldParent(io, folder), NameOf(folder)));
        fs::remove_all(tuneDeck / fs::path(row.file).begin()->string());
    }
}

// The fingerprint of a known TuneDeck, as the marks and the records on disk
// keep it, stays what it was: a save compares the TuneDeck with the state
// a mark names by it, so that one written by an earlier version still
// tells the same TuneDeck. On a medium that keeps no change time it is made
// of the names, kinds, sizes, modification times and bytes alone.
TEST_F(SetFolderFilesTest, FingerprintOfAKnownTuneDeckStaysAsStored)
{
    const fs::path tuneDeck = root / "A.SET" / "TuneDeck";
    WriteFile(tuneDeck / "SONGDB.TDD" / "BANK01.TDD", "entries of bank one");
    WriteFile(tuneDeck / "SONGDB.TDD" / "BANK02.TDD", "entries of bank two");
    WriteFile(tuneDeck / "LISTDB.TDL", "lists");
    WriteFile(tuneDeck / ".TDEditDone", SaveMarkText(3));
    fs::create_directories(tuneDeck / "Empty");
    fs::create_symlink("LISTDB.TDL", tuneDeck / "Lists");
    const auto at = [](int64_t seconds, long nanoseconds) {
        return timespec{seconds, nanoseconds};
    };
    const std::pair<const char*, timespec> times[] = {
        {"SONGDB.TDD/BANK01.TDD", at(1700000000, 123456789)},
        {"SONGDB.TDD/BANK02.TDD", at(1700000100, 0)},
        {"LISTDB.TDL", at(1600000000, 5)},
        {"Lists", at(1500000000, 0)},
    };
    for (const auto& [name, time] : times) {
        const timespec both[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, (tuneDeck / name).c_str(), both, AT_SYMLINK_NOFOLLOW), 0)
            << name;
    }
    FailingIO fuse;
    fuse.renumbering = true;
    const wxString folder = wxString::FromUTF8(tuneDeck.string());
    STuneDeckSnapshot snapshot;
    ASSERT_EQ(RecordTuneDeckFolder(fuse, HeldParent(fuse, folder), NameOf(folder), snapshot,
                                   EContentDigests::ByMedium)
                  .value,
              ETuneDeckState::Recorded);
    EXPECT_EQ(SnapshotFingerprint(snapshot), "97fdd9724c9a8ccc");
    EXPECT_EQ(TuneDeckFingerprint(fuse, HeldParent(fuse, folder), NameOf(folder)),
              "97fdd9724c9a8ccc");
}

// A user's file (or folder) in the TuneDeck under a mark's name, in any
// case, whatever it holds but that mark, is a member like any other: the
// save keeps it under a numbered name no mark uses (the build's own marks
// take those names) and says where it went; the next saves keep it there,
// and nothing of it is lost. The removal folder's name, which no save
// writes, stays as it is.
TEST_F(SetFolderFilesTest, UsersFilesUnderMarkNamesAreKeptByEverySave)
{
    const fs::path set = root / "A.SET";
    struct Row {
        std::string put;     // below the TuneDeck
        std::string bytes;   // what it holds
        std::string member;  // the member under a mark's name, "" when it keeps its name
        std::string keptAs;  // below the TuneDeck after the saves
    };
    const Row rows[] = {
        {".TDEditDone", "my notes", ".TDEditDone", ".TDEditDone2"},
        {".TDEDITDONE", "my notes", ".TDEDITDONE", ".TDEDITDONE2"},
        {".tdeditwritten", "my notes", ".tdeditwritten", ".tdeditwritten2"},
        {".TDEditBuild", "TDEdit save\nmy notes\n", ".TDEditBuild", ".TDEditBuild2"},
        {".TDEditRemoval", "my notes", ".TDEditRemoval", ".TDEditRemoval2"},
        {".TDEditKept", "my notes", ".TDEditKept", ".TDEditKept2"},
        {".TDEditOffered", "TDEdit offered\nmine\n", ".TDEditOffered", ".TDEditOffered2"},
        {".TDEditDone/notes.txt", "my notes", ".TDEditDone", ".TDEditDone2/notes.txt"},
        {".TDEditRemoved/mine.txt", "my notes", "", ".TDEditRemoved/mine.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.put);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        ASSERT_TRUE(SaveBook(io, set, "first").saved);
        WriteFile(set / "TuneDeck" / row.put, row.bytes);
        const SSavedBook second = SaveBook(io, set, "second");
        EXPECT_TRUE(second.saved) << second.error;
        const wxString tuneDeck = wxString::FromUTF8((set / "TuneDeck").string());
        if (row.member.empty()) {
            EXPECT_TRUE(second.leftBehind.empty()) << second.leftBehind.front();
        } else {
            const std::string keptAs = fs::path(row.keptAs).begin()->string();
            EXPECT_EQ(second.leftBehind,
                      std::vector<wxString>{
                          wxS("'") + wxString::FromUTF8(row.member) + wxS("' in the TuneDeck '") +
                          tuneDeck +
                          wxS("' has the name of a mark of the editor's, so the save kept it "
                              "as '") +
                          wxString::FromUTF8((set / "TuneDeck" / keptAs).string()) + wxS("'")});
        }
        const SSavedBook third = SaveBook(io, set, "third");
        EXPECT_TRUE(third.saved) << third.error;
        EXPECT_TRUE(third.leftBehind.empty()) << third.leftBehind.front();
        std::map<std::string, std::string> expected = {
            {"TuneDeck/", ""},
            {"TuneDeck/SONGDB.TDD/", ""},
            {"TuneDeck/SONGDB.TDD/BANK01.TDD", "third entries"},
            {"TuneDeck/LISTDB.TDL", "third lists"},
            {"TuneDeck/" + row.keptAs, row.bytes},
        };
        if (row.keptAs.find('/') != std::string::npos)
            expected["TuneDeck/" + fs::path(row.keptAs).parent_path().string() + "/"] = "";
        std::map<std::string, std::string> tree = Tree(set);
        EXPECT_EQ(tree.erase(kRecordFile), 1u);
        EXPECT_EQ(tree, expected);
    }
}

// The marks of the save that wrote the old TuneDeck, left in it (by an
// earlier version, or a save that could not take them out), are not copied
// into the build, while a user's file beside them under another mark's
// name is.
TEST_F(SetFolderFilesTest, OldMarksAreLeftAndAUsersFileBesideThemKept)
{
    const fs::path set = root / "A.SET";
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    WriteFile(set / "TuneDeck" / kBuildMarkName, SaveMarkText(4));
    WriteFile(set / "TuneDeck" / kDoneMarkName, SaveMarkText(4));
    WriteFile(set / "TuneDeck" / kWrittenMarkName, "my notes");
    const SSavedBook saved = SaveBook(io, set, "new");
    EXPECT_TRUE(saved.saved) << saved.error;
    EXPECT_EQ(saved.leftBehind.size(), 1u);
    std::map<std::string, std::string> tree = Tree(set / "TuneDeck");
    EXPECT_EQ(tree, (std::map<std::string, std::string>{
                        {"SONGDB.TDD/", ""},
                        {"SONGDB.TDD/BANK01.TDD", "new entries"},
                        {"LISTDB.TDL", "new lists"},
                        {wxString(kWrittenMarkName).utf8_string() + "2", "my notes"},
                    }));
}

// Whether or not the TuneDeck a save replaced goes, the TuneDeck it
// installed keeps no mark: the record beside it speaks for it, and the
// folder that stays is named, with what stays in it where the rest went. A file added to the old TuneDeck as its
// removal begins, or before it (the old one is then not the one compared),
// each leave the old TuneDeck in place; the next save still knows the
// TuneDeck in use, and what was added is kept.
TEST_F(SetFolderFilesTest, InstalledTuneDeckKeepsNoMarkWhereTheReplacedOneStays)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    struct Row {
        const char* name;
        std::string step;  // the step before which a file is added to the old TuneDeck
        std::function<wxString(const fs::path& old)> said;
    };
    const Row rows[] = {
        {"a file added as the removal begins", "mark .TDEditRemoval",
         [](const fs::path& old) {
             return wxS("The previous TuneDeck was changed while it was removed, so it was "
                        "kept in '") +
                    wxString::FromUTF8(old.string()) +
                    wxS("': only 'NOTES.TXT' stays in it, the rest was removed.");
         }},
        {"a file added before the removal", "sync entries of A.SET",
         [](const fs::path& old) {
             return wxS("The previous TuneDeck, now in '") + wxString::FromUTF8(old.string()) +
                    wxS("', was changed by another program while it was saved, so it was kept.");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        CLocalSetFolderIO local;
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        FailingIO io;
        fs::path old;
        bool swapped = false;
        io.before = [&](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) swapped = true;
            if (!swapped || !old.empty() || step != row.step) return;
            const std::vector<fs::path> others = OtherFolders(set);
            ASSERT_EQ(others.size(), 1u);
            old = others.front();
            WriteFile(old / "NOTES.TXT", "theirs");
        };
        const SSavedBook saved = SaveBook(io, set, "second");
        EXPECT_TRUE(saved.saved) << saved.error;
        ASSERT_FALSE(old.empty());
        EXPECT_TRUE(fs::is_directory(old));
        EXPECT_EQ(saved.leftBehind, std::vector<wxString>{row.said(old)});
        const auto noMarks = [&] {
            for (const auto& item : fs::directory_iterator(set / "TuneDeck"))
                EXPECT_FALSE(StartsWithIgnoringCase(
                    wxString::FromUTF8(item.path().filename().string()), wxS(".TDEdit")))
                    << item.path();
        };
        noMarks();
        // The record beside the TuneDeck speaks for it.
        const SFolderMarks marks =
            ReadFolderMarks(local, HeldParent(local, setFolder + wxS("/TuneDeck")),
                            HeldAt(local, setFolder + wxS("/TuneDeck")));
        EXPECT_EQ(marks.state, ESaveMarks::Complete);
        EXPECT_TRUE(marks.own);
        const std::map<std::string, std::string> oldTree = Tree(old);
        const SSavedBook next = SaveBook(local, set, "third");
        EXPECT_TRUE(next.saved) << next.error;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
        noMarks();
        EXPECT_EQ(Tree(old), oldTree);
        EXPECT_EQ(ReadFile(old / "NOTES.TXT"), "theirs");
    }
}

// A flush of the SET folder's entries that fails after the swap (the disk
// gone, as when a stick is pulled out just then) is no save: the build
// stays the TuneDeck (no swap is undone), nothing is removed, and the
// error says that the disk did not confirm the save, with the reason,
// where the new TuneDeck and the previous one are, and to save again. What
// the save installed is still recorded: the next save, over it as a window
// holds it, replaces it with one whole book; the previous TuneDeck, which
// carries no mark, stays as it is and is named.
TEST_F(SetFolderFilesTest, FlushFailedAfterTheSwapIsNoSave)
{
    const fs::path set = root / "A.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    struct Row {
        const char* name;
        bool tuneDeck;      // the SET holds a TuneDeck a save installed
        bool failExchange;  // the swap is two renames
    };
    const Row rows[] = {
        {"one-step swap", true, false},
        {"two renames", true, true},
        {"a SET without a TuneDeck", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        fs::create_directories(set);
        CLocalSetFolderIO local;
        setfoldertest::SWindowRead window;
        (void)setfoldertest::RecordSet(local, setFolder, window.agreed);
        if (row.tuneDeck)
            ASSERT_EQ(setfoldertest::SaveAsTheWindow(local, setFolder, "first", window),
                      ESaveStep::Done);
        FailingIO io;
        io.failExchange = row.failExchange;
        bool failed = false;
        io.before = [&](const std::string& step) {
            // The first flush of the SET folder once the build is the TuneDeck.
            if (failed || step != "sync entries of A.SET" ||
                ReadFile(set / "TuneDeck" / "LISTDB.TDL") != "second lists")
                return;
            failed = true;
            io.failing.insert(static_cast<int>(io.steps.size()) - 1);
        };
        wxString error;
        std::vector<wxString> lines;
        {
            CTuneDeckSave save(io, setFolder);
            ASSERT_EQ(save.Begin(window.agreed), ESaveStep::Done) << save.GetError();
            ASSERT_TRUE(
                setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "second entries"));
            ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "second lists"));
            ASSERT_TRUE(save.KeepUnread(window.read));
            EXPECT_EQ(save.Commit(), ESaveStep::Unconfirmed);
            error = save.GetError();
            lines = save.GetLeftBehind();
            window.agreed = save.GetInstalled();
            window.read = save.GetWritten();
        }
        ASSERT_TRUE(failed);
        EXPECT_TRUE(lines.empty()) << lines.front();
        // Nothing went: the new book is the TuneDeck, the previous one is
        // beside it, whole.
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "second entries");
        const std::vector<fs::path> others = OtherFolders(set);
        const std::map<std::string, std::string> first = {
            {"SONGDB.TDD/", ""},
            {"SONGDB.TDD/BANK01.TDD", "first entries"},
            {"LISTDB.TDL", "first lists"},
        };
        wxString said = wxS("The disk did not confirm the save in the SET '") + setFolder +
                        wxS("/': the changes of the SET folder could not be forced to the "
                            "disk:\r\n") +
                        wxString::FromUTF8(std::strerror(EIO)) +
                        wxS("\r\nThe new TuneDeck is in '") + setFolder + wxS("/TuneDeck'");
        if (row.tuneDeck) {
            ASSERT_EQ(others.size(), 1u);
            EXPECT_EQ(Tree(others.front()), first);
            said += wxS(", the previous one is kept in '") +
                    wxString::FromUTF8(others.front().string()) +
                    wxS("'; a medium removed before the changes reach it may hold the previous "
                        "one as the TuneDeck again");
        } else {
            EXPECT_TRUE(others.empty());
        }
        said += wxS(".\r\nPlease save again before you remove the medium.");
        EXPECT_EQ(error, said);
        EXPECT_EQ(setfoldertest::SaveAsTheWindow(local, setFolder, "third", window),
                  ESaveStep::Done);
        EXPECT_EQ(Tree(set / "TuneDeck"), (std::map<std::string, std::string>{
                                              {"SONGDB.TDD/", ""},
                                              {"SONGDB.TDD/BANK01.TDD", "third entries"},
                                              {"LISTDB.TDL", "third lists"},
                                          }));
        EXPECT_EQ(OtherFolders(set), others);
        if (row.tuneDeck) {
            EXPECT_EQ(Tree(others.front()), first);
            EXPECT_EQ(window.said, std::vector<wxString>{WithoutMarksLine(
                                       wxString::FromUTF8(others.front().string()))});
        } else {
            EXPECT_EQ(window.said, std::vector<wxString>{});
        }
    }
}

// What a save wrote is what it recorded making: the bank and lists files,
// never the members it kept, nor a file another program put into the
// TuneDeck after the swap (as the save records its marks beside it). The
// next save, which takes only those for read, keeps that file.
TEST_F(SetFolderFilesTest, WhatASaveWroteIsWhatItRecordedMaking)
{
    const fs::path set = root / "A.SET";
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
    WriteFile(set / "TuneDeck" / "EXTRA" / "NOTES.TXT", "mine");
    const wxString setFolder = wxString::FromUTF8(set.string());
    bool added = false;
    setfoldertest::SInstalledRecordStep installing;
    io.before = [&](const std::string& step) {
        if (!installing(step) || added) return;
        added = true;
        WriteFile(set / "TuneDeck" / "USER.TXT", "theirs");
    };
    std::set<wxString> written;
    {
        CTuneDeckSave save(io, setFolder);
        ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done) << save.GetError();
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new entries"));
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "new lists"));
        ASSERT_TRUE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")}));
        ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        EXPECT_EQ(save.GetKept(), std::vector<wxString>{wxS("EXTRA")});
        written = save.GetWritten();
    }
    ASSERT_TRUE(added);
    EXPECT_EQ(written, (std::set<wxString>{wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")}));
    io.before = nullptr;
    {
        CTuneDeckSave save(io, setFolder);
        ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done) << save.GetError();
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "newer entries"));
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "newer lists"));
        ASSERT_TRUE(save.KeepUnread(written));
        ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        EXPECT_TRUE(save.GetLeftBehind().empty()) << save.GetLeftBehind().front();
    }
    std::map<std::string, std::string> tree = Tree(set);
    EXPECT_EQ(tree.erase(kRecordFile), 1u);
    EXPECT_EQ(tree, (std::map<std::string, std::string>{
                        {"TuneDeck/", ""},
                        {"TuneDeck/SONGDB.TDD/", ""},
                        {"TuneDeck/SONGDB.TDD/BANK01.TDD", "newer entries"},
                        {"TuneDeck/LISTDB.TDL", "newer lists"},
                        {"TuneDeck/EXTRA/", ""},
                        {"TuneDeck/EXTRA/NOTES.TXT", "mine"},
                        {"TuneDeck/USER.TXT", "theirs"},
                    }));
}

namespace {

// Whether exactly one of lines quotes folder ('...').
bool NamedOnce(const std::vector<wxString>& lines, const fs::path& folder)
{
    const wxString quoted = wxS("'") + wxString::FromUTF8(folder.string()) + wxS("'");
    return std::count_if(lines.begin(), lines.end(),
                         [&](const wxString& line) { return line.Contains(quoted); }) == 1;
}

// Whether a line of lines names a path below the folder (its path and a
// separator after a quote).
bool NamesBelow(const std::vector<wxString>& lines, const fs::path& folder)
{
    const wxString quoted = wxS("'") + wxString::FromUTF8(folder.string()) + wxS("/");
    return std::any_of(lines.begin(), lines.end(),
                       [&](const wxString& line) { return line.Contains(quoted); });
}

// An unfinished build an earlier save left at folder, holding a part of a
// bank: of the editor's own there (its mark names the folder, and its
// record what its save made there), or one whose mark names a folder of a
// medium where nothing proves it (held: the folder that identity is taken
// from).
void LeaveUnfinishedBuild(ISetFolderIO& io, const fs::path& folder, bool own, const fs::path& held)
{
    WriteFile(folder / "SONGDB.TDD" / "BANK01.TDD", "part of a bank");
    SFolderIdentity identity;
    ASSERT_TRUE(FolderIdentity(io, HeldAt(io, wxString::FromUTF8(folder.string())), identity).Ok());
    STuneDeckSnapshot made;
    ASSERT_EQ(RecordTuneDeckFolder(io, HeldParent(io, wxString::FromUTF8(folder.string())),
                                   NameOf(wxString::FromUTF8(folder.string())), made,
                                   EContentDigests::Never)
                  .value,
              ETuneDeckState::Recorded);
    if (own) {
        WriteFile(folder / wxString(kWrittenMarkName).utf8_string(),
                  WrittenRecordText({identity, made.entries}));
    } else {
        ASSERT_TRUE(
            FolderIdentity(io, HeldAt(io, wxString::FromUTF8(held.string())), identity).Ok());
        identity.renumbers = true;
    }
    WriteFile(folder / wxString(kBuildMarkName).utf8_string(),
              SaveMarkText(SSaveMark{1, identity, "none", false}));
}

}  // namespace

// A save killed as it put a file into its build leaves that one file not
// as the record of what it made there names it: not named yet (the line
// was to come after the file took its name), or named but its bytes cut
// short (the line came first). The next saves keep the build and say which
// file the save was putting there when it stopped, every time.
TEST_F(SetFolderFilesTest, BuildOfASaveKilledAsItWroteAFileIsNamedWithThatFile)
{
    const fs::path set = root / "A.SET";
    struct Row {
        const char* name;
        bool lineFirst;  // the record names the lists file, cut short
    };
    for (const Row& row : {Row{"killed before the file's line", false},
                           Row{"killed as the file's bytes were written", true}}) {
        SCOPED_TRACE(row.name);
        const STuneDeckSnapshot read = MakeReadSet(set);
        fs::path build;
        {
            CTuneDeckSave save(io, wxString::FromUTF8(set.string()));
            ASSERT_EQ(save.Begin(read), ESaveStep::Done) << save.GetError();
            build = fs::path(save.GetBuilding().utf8_string());
            ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new"));
            if (row.lineFirst) {
                ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "new lists"));
                WriteFile(build / "LISTDB.TDL", "new li");
            } else {
                WriteFile(build / "LISTDB.TDL", "new lists");
            }
            // Killed: nothing of the save runs but the end of what it held.
            save.ReleaseLocks();
        }
        const auto left = Tree(build);
        for (const char* book : {"second", "third"}) {
            SCOPED_TRACE(book);
            const SSavedBook saved = SaveBook(io, set, book);
            EXPECT_TRUE(saved.saved) << saved.error;
            EXPECT_EQ(saved.leftBehind,
                      std::vector<wxString>{
                          wxS("The folder '") + wxString::FromUTF8(build.string()) +
                          wxS("' holds an unfinished TuneDeck whose save stopped while it was "
                              "putting the file 'LISTDB.TDL' there (or another program put or "
                              "changed that file there since), so it was kept.")});
            EXPECT_EQ(Tree(build), left);
        }
    }
}

// A SET copied whole ("cp -a") while it held what an interrupted save left
// (a whole build, an unfinished one): the marks in the copy tie each to a
// folder of the original SET, so no save of the copy takes it for its own,
// but every save of the copy names it where it is, and names nothing of
// the original SET, which stays as it was.
TEST_F(SetFolderFilesTest, BuildInACopiedSetIsNamedByEverySaveOfTheCopy)
{
    const fs::path set = root / "A.SET";
    const fs::path copy = root / "B.SET";
    struct Row {
        const char* name;
        const char* killedBefore;  // the step the save is killed at
    };
    const std::string doneMark = "mark " + wxString(kDoneMarkName).utf8_string();
    for (const Row& row :
         {Row{"an unfinished build", doneMark.c_str()}, Row{"a whole build", "exchange"}}) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        fs::remove_all(copy);
        MakeReadSet(set);
        FailingIO killing;
        const std::string killedBefore = row.killedBefore;
        killing.before = [&](const std::string& step) {
            if (step.rfind(killedBefore, 0) == 0) throw FailingIO::SKilled{};
        };
        EXPECT_THROW(SaveBook(killing, set, "killed"), FailingIO::SKilled);
        const std::vector<fs::path> builds = OtherFolders(set);
        ASSERT_EQ(builds.size(), 1u);
        ASSERT_EQ(std::system(("cp -a '" + set.string() + "' '" + copy.string() + "'").c_str()), 0);
        const fs::path copied = copy / builds.front().filename();
        const auto original = Tree(set);
        const auto left = Tree(copied);
        for (const char* book : {"second", "third"}) {
            SCOPED_TRACE(book);
            CLocalSetFolderIO local;
            const SSavedBook saved = SaveBook(local, copy, book);
            EXPECT_TRUE(saved.saved) << saved.error;
            EXPECT_TRUE(NamedOnce(saved.leftBehind, copied))
                << (saved.leftBehind.empty() ? std::string("nothing said")
                                             : saved.leftBehind.front().utf8_string());
            EXPECT_FALSE(NamesBelow(saved.leftBehind, set));
            EXPECT_EQ(Tree(copied), left);
            EXPECT_EQ(Tree(set), original);
        }
    }
}

// A save or restore killed as it put the record beside the TuneDeck, or
// the record of folders put aside, in place leaves the record's temporary
// in the SET folder. The next save removes it only while its bytes are such
// a record of the editor's, or while it is empty (killed between its
// creation and its writing); anything else under a name of that form (a
// file cut short, another's file, a link, a folder) stays and is named by
// every save. A name of another form is not the editor's temporary.
TEST_F(SetFolderFilesTest, RecordTemporaryGoesOnlyWhileItsBytesAreThatRecord)
{
    const fs::path set = root / "A.SET";
    MakeReadSet(set);
    ASSERT_TRUE(SaveBook(io, set, "first").saved);
    const std::string record = ReadFile(set / setfoldertest::kRecordFile);
    ASSERT_FALSE(record.empty());
    SFolderIdentity identity;
    ASSERT_TRUE(
        FolderIdentity(io, HeldAt(io, wxString::FromUTF8((set / "TuneDeck").string())), identity)
            .Ok());
    const std::string aside =
        AsideRecordText({SAsideFolder{identity, "0123456789abcdef", "TuneDeck.bak"}});
    WriteFile(root / "outside" / "record", record);
    enum class EKind { File, Link, Folder };
    struct Row {
        const char* name;
        const char* file;
        EKind kind;
        std::string bytes;
        bool removed;
        bool named;
    };
    const Row rows[] = {
        {"the record whole", "..TDEditTuneDeck.Ab12Cd", EKind::File, record, true, false},
        {"the record of folders put aside whole", "..TDEditAside.Zz9Yy8", EKind::File, aside, true,
         false},
        {"a record cut short as it was written", "..TDEditTuneDeck.Qw12Er", EKind::File,
         record.substr(0, record.size() / 2), false, true},
        {"nothing written yet", "..TDEditTuneDeck.Em0ty0", EKind::File, "", true, false},
        {"nothing of the record of folders put aside written yet", "..TDEditAside.Em0ty1",
         EKind::File, "", true, false},
        {"another's file", "..TDEditAside.Ty34Ui", EKind::File, "my notes", false, true},
        {"a link to a record", "..TDEditTuneDeck.Li56Nk", EKind::Link, "", false, true},
        {"a folder", "..TDEditTuneDeck.Fo78Ld", EKind::Folder, "", false, true},
        {"a name of another form", "..TDEditTuneDeck.Ab12Cd3", EKind::File, record, false, false},
    };
    for (const Row& row : rows) {
        const fs::path path = set / row.file;
        if (row.kind == EKind::File) WriteFile(path, row.bytes);
        if (row.kind == EKind::Link) fs::create_symlink(root / "outside" / "record", path);
        if (row.kind == EKind::Folder) WriteFile(path / "NOTES.TXT", "mine");
    }
    for (const char* book : {"second", "third"}) {
        SCOPED_TRACE(book);
        const SSavedBook saved = SaveBook(io, set, book);
        EXPECT_TRUE(saved.saved) << saved.error;
        size_t named = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const fs::path path = set / row.file;
            EXPECT_EQ(fs::exists(fs::symlink_status(path)), !row.removed);
            const wxString line = wxS("'") + wxString::FromUTF8(path.string()) +
                                  wxS("' has the name of a temporary of a record that the editor "
                                      "keeps in the SET folder, but is not one, so it was kept.");
            const bool said = std::find(saved.leftBehind.begin(), saved.leftBehind.end(), line) !=
                              saved.leftBehind.end();
            EXPECT_EQ(said, row.named);
            named += said ? 1 : 0;
            if (row.kind == EKind::File && !row.removed) {
                EXPECT_EQ(ReadFile(path), row.bytes);
            }
        }
        EXPECT_EQ(saved.leftBehind.size(), named);
    }
    EXPECT_EQ(ReadFile(root / "outside" / "record"), record);
}

// A SET moved away while its save clears what earlier saves left, another
// SET put under its name with folders of the same names: what the save
// says names the SET it holds where it is now, and each folder there;
// nothing of the other SET.
TEST_F(SetFolderFilesTest, SetMovedAsItsLeftoversAreClearedIsNamedWhereItIs)
{
    const fs::path set = root / "A.SET";
    const fs::path moved = root / "MOVED.SET";
    int removals = 0;
    bool ran = false;
    SBuiltSave saving(set, [&](HookedIO& hooked) {
        LeaveUnfinishedBuild(io, set / "TuneDeck.new5", true, set);
        LeaveUnfinishedBuild(io, set / "TuneDeck.new7", false, set);
        hooked.before = [&](const std::string& step, const wxString& path) {
            // The second folder a removal empties (the first is the
            // TuneDeck the save replaced): the build of the editor's own.
            if (ran || step != "rmdir" || !path.StartsWith(wxS("TuneDeck.tmp")) || ++removals != 2)
                return;
            ran = true;
            fs::rename(set, moved);
            WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");
            WriteFile(set / "TuneDeck.new7" / "NOTES.TXT", "another SET's");
        };
    });
    ASSERT_TRUE(saving.begun);
    EXPECT_EQ(saving.save.Commit(), ESaveStep::Done) << saving.save.GetError();
    EXPECT_TRUE(ran);
    EXPECT_EQ(saving.save.GetSet(), wxString::FromUTF8(moved.string()));
    const std::vector<wxString> said = saving.save.GetLeftBehind();
    saving.save.ReleaseLocks();
    EXPECT_EQ(said, std::vector<wxString>{
                        wxS("The folder '") + wxString::FromUTF8(moved.string()) +
                        wxS("/TuneDeck.new7' holds an unfinished TuneDeck that an interrupted "
                            "save left: nothing on this medium proves that the editor made it "
                            "there (it may be a copy), so it was kept.")});
    EXPECT_FALSE(NamesBelow(said, set));
    EXPECT_EQ(Names(moved), (std::set<std::string>{"TuneDeck", "TuneDeck.new7"}));
    EXPECT_EQ(ReadFile(set / "TuneDeck.new7" / "NOTES.TXT"), "another SET's");
}

// The words a save made before its SET was moved away are said of the SET
// where it is when they are read, while the save still holds it: never of
// the folder another program put under its old name.
TEST_F(SetFolderFilesTest, WordsNameTheSetWhereItIsWhenTheyAreRead)
{
    const fs::path set = root / "A.SET";
    const fs::path moved = root / "MOVED.SET";
    SBuiltSave saving(
        set, [&](HookedIO&) { WriteFile(set / "TuneDeck.bak" / "NOTES.TXT", "the user's"); });
    ASSERT_TRUE(saving.begun);
    EXPECT_EQ(saving.save.Commit(), ESaveStep::Done) << saving.save.GetError();
    // Every word is made by now; the SET goes, another takes its name.
    fs::rename(set, moved);
    WriteFile(set / "TuneDeck.bak" / "NOTES.TXT", "another SET's");
    const std::vector<wxString> said = saving.save.GetLeftBehind();
    EXPECT_EQ(saving.save.GetSet(), wxString::FromUTF8(moved.string()));
    saving.save.ReleaseLocks();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said.front().StartsWith(wxS("The folder '") + wxString::FromUTF8(moved.string()) +
                                        wxS("/TuneDeck.bak' ")))
        << said.front();
    EXPECT_FALSE(NamesBelow(said, set));
    EXPECT_EQ(ReadFile(moved / "TuneDeck.bak" / "NOTES.TXT"), "the user's");
}

// A restore whose SET is moved away as it runs (another folder put under
// its old name) says where the SET is: its words never name the other.
TEST_F(SetFolderFilesTest, RestoreOfAMovedSetSaysWhereItIs)
{
    const fs::path set = root / "A.SET";
    const fs::path moved = root / "MOVED.SET";
    const wxString setFolder = wxString::FromUTF8(set.string());
    ASSERT_NO_FATAL_FAILURE(LeaveBuildOfAKilledSave(set));
    const STuneDeckOffer offer =
        FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
    ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
    FailingIO io;
    CSetLock lock;
    ASSERT_EQ(lock.Take(io, setFolder).value, CSetLock::ETake::Taken);
    bool ran = false;
    io.before = [&](const std::string&) {
        if (ran) return;
        ran = true;
        fs::rename(set, moved);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");
    };
    const SRestoreOutcome restored = RestoreTuneDeckCopy(io, lock.Set(), offer);
    lock.Release();
    EXPECT_TRUE(ran);
    EXPECT_EQ(restored.outcome, ERestored::Restored) << restored.message;
    EXPECT_NE(restored.message.Find(wxS("'") + wxString::FromUTF8(moved.string()) + wxS("/")),
              wxNOT_FOUND)
        << restored.message;
    EXPECT_EQ(restored.message.Find(wxS("'") + setFolder + wxS("/")), wxNOT_FOUND)
        << restored.message;
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "another SET");
}

namespace {

// The local file system answering, when asked which medium a folder is on,
// as one that keeps no change time across mounts (FUSE): snapshots there
// hold the digest of each file.
class ChangeTimelessIO : public FailingIO {
public:
    ChangeTimelessIO() { renumbering = true; }
};

}  // namespace

// After a save the window agrees to replace the TuneDeck that save
// installed, as it recorded making it (GetInstalled), never as it finds the
// folder later: a file another program rewrites there right after the swap,
// with its size and times kept, makes the next save ask; an untouched
// TuneDeck is saved again and again without a question. On the local disk
// (change times and inode numbers tell) and on a medium without change
// times (the digests of the bytes written tell).
TEST_F(SetFolderFilesTest, AfterASaveTheAgreedTuneDeckIsTheOneItInstalled)
{
    ChangeTimelessIO timeless;
    struct SRow {
        const char* medium;
        FailingIO* seam;
        bool digests;
    };
    for (const SRow& row :
         {SRow{"local disk", &io, false}, SRow{"no change times", &timeless, true}}) {
        SCOPED_TRACE(row.medium);
        FailingIO& seam = *row.seam;
        const fs::path set = root / (std::string(row.medium) + ".SET");
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        WriteFile(set / "TuneDeck" / "EXTRA" / "NOTES.TXT", "mine");
        WriteFile(set / "TuneDeck" / "EXTRA.TXT", "mine too");
        const wxString setFolder = wxString::FromUTF8(set.string());
        setfoldertest::SWindowRead window;
        ASSERT_EQ(setfoldertest::RecordSet(seam, setFolder, window.agreed).value,
                  ETuneDeckState::Recorded);
        const auto save = [&](const std::string& book) {
            return setfoldertest::SaveAsTheWindow(seam, setFolder, book, window);
        };
        EXPECT_EQ(save("first"), ESaveStep::Done);
        EXPECT_TRUE(window.said.empty()) << window.said.front();
        const STuneDeckSnapshot& agreed = window.agreed;
        EXPECT_EQ(agreed.state, STuneDeckSnapshot::EState::Present);
        const bool digested =
            std::all_of(agreed.entries.begin(), agreed.entries.end(), [](const auto& entry) {
                return entry.kind != EEntryKind::RegularFile || entry.digestKept;
            });
        EXPECT_EQ(digested, row.digests);
        // What it installed is the TuneDeck as a fresh look records it.
        STuneDeckSnapshot now;
        ASSERT_EQ(setfoldertest::RecordSet(seam, setFolder, now).value, ETuneDeckState::Recorded);
        EXPECT_TRUE(SameTuneDeck(agreed, now));
        EXPECT_EQ(save("second"), ESaveStep::Done);
        EXPECT_EQ(save("third"), ESaveStep::Done);
        // Another program rewrites the lists right after the next swap, as
        // that save records its marks beside the TuneDeck.
        bool rewrote = false;
        setfoldertest::SInstalledRecordStep installing;
        seam.before = [&](const std::string& step) {
            if (!installing(step) || rewrote) return;
            rewrote = true;
            RewriteInPlace(set / "TuneDeck" / "LISTDB.TDL", "FOURTH LISTS");
        };
        EXPECT_EQ(save("fourth"), ESaveStep::Done);
        seam.before = nullptr;
        ASSERT_TRUE(rewrote);
        EXPECT_EQ(save("fifth"), ESaveStep::Changed);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "FOURTH LISTS");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "EXTRA" / "NOTES.TXT"), "mine");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "EXTRA.TXT"), "mine too");
    }
}

// A file of a build that another program rewrites right after the save
// wrote it, before the save records it (its size and times kept), is not
// the save's: the next save asks, and the other program's bytes stay. On a
// medium without change times the save records the digest of the bytes it
// wrote, never of the file as read back.
TEST_F(SetFolderFilesTest, AFileOfABuildRewrittenBeforeItIsRecordedIsNotTheSaves)
{
    for (const bool timeless : {false, true}) {
        SCOPED_TRACE(timeless ? "no change times" : "local disk");
        ChangeTimelessIO seam;
        seam.renumbering = timeless;
        const fs::path set = root / (timeless ? "timeless.SET" : "disk.SET");
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        const wxString setFolder = wxString::FromUTF8(set.string());
        setfoldertest::SWindowRead window;
        ASSERT_EQ(setfoldertest::RecordSet(seam, setFolder, window.agreed).value,
                  ETuneDeckState::Recorded);
        const auto save = [&](const std::string& book, const setfoldertest::TAtWritten& at) {
            return setfoldertest::SaveAsTheWindow(seam, setFolder, book, window, at);
        };
        ASSERT_EQ(save("first", nullptr), ESaveStep::Done);
        std::string theirs;
        const auto rewrite = [&](int folder, const std::string& name) {
            if (!theirs.empty() || name != "LISTDB.TDL") return;
            const int file = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            ASSERT_GE(file, 0);
            struct stat read {};
            ASSERT_EQ(::fstat(file, &read), 0);
            // A kernel that stamps change times from its coarse clock gives
            // a write within the same tick the same time: the rewrite comes
            // once that clock has passed the save's own.
            for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                                 std::tie(now.tv_sec, now.tv_nsec) <=
                                     std::tie(read.st_ctim.tv_sec, read.st_ctim.tv_nsec);)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            theirs.assign(static_cast<size_t>(read.st_size), 'T');
            ASSERT_EQ(::pwrite(file, theirs.data(), theirs.size(), 0),
                      static_cast<ssize_t>(theirs.size()));
            const timespec times[2] = {read.st_atim, read.st_mtim};
            ASSERT_EQ(::futimens(file, times), 0);
            ::close(file);
        };
        ASSERT_EQ(save("second", rewrite), ESaveStep::Done);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(save("third", nullptr), ESaveStep::Changed);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), theirs);
    }
}

// Another program's file or folder under the name of a mark in the folder
// a save just made for its build, put there before the save writes that
// mark: the save fails, its abandon keeps the folder and names it (what
// the save wrote there goes, the other program's entry stays), and no
// later save takes the folder for a build or a removal of its own: the
// other program's bytes stay, and every save names the folder.
TEST_F(SetFolderFilesTest, AnotherProgramsEntryUnderAMarksNameKeepsTheFolderMadeForABuild)
{
    for (const wxChar* mark : {kBuildMarkName, kWrittenMarkName}) {
        for (const bool folder : {false, true}) {
            const std::string name = ToNativeName(mark);
            SCOPED_TRACE(name + (folder ? ", a folder" : ", a file"));
            const fs::path set = root / (name + (folder ? "-folder.SET" : "-file.SET"));
            WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
            WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
            const wxString setFolder = wxString::FromUTF8(set.string());
            fs::path made;
            io.before = [&](const std::string& step) {
                if (!made.empty() || step != "mark " + name) return;
                for (const auto& item : fs::directory_iterator(set))
                    if (item.path().filename().string().rfind("TuneDeck.tmp", 0) == 0)
                        made = item.path();
                ASSERT_FALSE(made.empty());
                WriteFile(folder ? made / name / "THEIRS.TXT" : made / name, "theirs");
            };
            const fs::path theirs = folder ? fs::path(name) / "THEIRS.TXT" : fs::path(name);
            {
                CTuneDeckSave save(io, setFolder);
                EXPECT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Failed);
                EXPECT_TRUE(save.GetError().StartsWith(
                    wxS("The new TuneDeck folder could not be made in the SET '")))
                    << save.GetError();
                ASSERT_FALSE(made.empty());
                EXPECT_TRUE(NamedOnce(save.GetLeftBehind(), made));
                EXPECT_EQ(save.GetLeftBehind().size(), 1u);
            }
            io.before = nullptr;
            EXPECT_EQ(ReadFile(made / theirs), "theirs");
            for (const char* book : {"second", "third"}) {
                SCOPED_TRACE(book);
                const SSavedBook saved = SaveBook(io, set, book);
                EXPECT_TRUE(saved.saved) << saved.error;
                EXPECT_TRUE(NamedOnce(saved.leftBehind, made));
                EXPECT_EQ(ReadFile(made / theirs), "theirs");
                EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), std::string(book) + " lists");
            }
        }
    }
}

// A save whose marks could not be taken out of the TuneDeck it installed
// (the record beside it could not be written) does not pretend they are
// gone: the TuneDeck it installed matches nothing, and the window's next
// save asks before it replaces the TuneDeck.
TEST_F(SetFolderFilesTest, InstalledTuneDeckThatKeepsItsMarksIsAskedAbout)
{
    const fs::path set = root / "A.SET";
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
    const wxString setFolder = wxString::FromUTF8(set.string());
    FailingStepsIO failing;
    failing.failRecord = true;
    STuneDeckSnapshot installed;
    {
        CTuneDeckSave save(failing, setFolder);
        ASSERT_EQ(save.Begin(StateNow(setFolder)), ESaveStep::Done) << save.GetError();
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new entries"));
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "new lists"));
        ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        ASSERT_FALSE(save.GetLeftBehind().empty());
        EXPECT_TRUE(save.GetLeftBehind().back().StartsWith(
            wxS("The marks of this save could not be taken out of the TuneDeck")))
            << save.GetLeftBehind().back();
        installed = save.GetInstalled();
    }
    EXPECT_TRUE(fs::exists(set / "TuneDeck" / ".TDEditBuild"));
    EXPECT_EQ(installed.state, STuneDeckSnapshot::EState::Unknown);
    CTuneDeckSave next(io, setFolder);
    EXPECT_EQ(next.Begin(installed), ESaveStep::Changed);
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "new lists");
}

namespace {

// A stick as exFAT through FUSE answers (ChangeTimelessIO): it can neither
// swap two folders in one step nor rename without replacing, so a folder is
// renamed onto an empty folder made for it under the new name. With
// killing, the editor is killed (FailingIO::SKilled) once that empty
// "TuneDeck" is made, right before the folder is renamed onto it.
class KilledAtTheClaimedTuneDeckIO : public ChangeTimelessIO {
public:
    bool killing = false;

    KilledAtTheClaimedTuneDeckIO() { refusedRenameFlags = kRenameNoReplace | kRenameExchange; }

protected:
    int RenameAt(int fromFolder, const char* from, int toFolder, const char* to,
                 unsigned flags) override
    {
        // The rename without flags is the one onto the folder made for it.
        if (killing && flags == 0 && std::string(to) == "TuneDeck") throw FailingIO::SKilled{};
        return ChangeTimelessIO::RenameAt(fromFolder, from, toFolder, to, flags);
    }
};

}  // namespace

// A SET copied onto a stick, with a TuneDeck no save of the editor's wrote
// (no record, no marks): its first save killed between making the empty
// folder "TuneDeck" and renaming its build onto it leaves that empty folder,
// the whole build and the TuneDeck it moved aside; so does the restore of
// the build, killed at that step, and such a save in a SET saved before.
// Opening takes the empty folder for no TuneDeck: it offers the newest
// whole copy, the save's build (newer than the TuneDeck it moved aside);
// Yes removes the empty folder (only while it is empty) and restores the
// build, whole, and the older TuneDeck stays as it was, named by the saves
// after. Declined, a
// book saved over the empty folder names both copies, and neither is
// offered after it. An empty "TuneDeck" beside nothing a save leaves, and
// a TuneDeck of the user's that holds no entries, are offered nothing.
TEST_F(SetFolderFilesTest, EmptyTuneDeckAKilledSaveMadeOnAStickIsNoTuneDeck)
{
    KilledAtTheClaimedTuneDeckIO stick;
    const auto makeSet = [](const fs::path& set) {
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        WriteFile(set / "TuneDeck" / "NOTES" / "setlist.txt", "the user's notes");
    };
    const auto offerIn = [&](const wxString& setFolder) {
        return FindTuneDeckOffer(stick, Held(stick, setFolder),
                                 ExamineSetTuneDeck(stick, Held(stick, setFolder)));
    };
    const auto killedSave = [&](const fs::path& set) {
        stick.killing = true;
        EXPECT_THROW(SaveBook(stick, set, "new"), FailingIO::SKilled);
        stick.killing = false;
    };
    struct SRow {
        const char* name;
        std::function<void(const fs::path& set)> leave;
        const char* older;  // what the TuneDeck moved aside holds
    };
    const SRow rows[] = {
        {"a first save", killedSave, "old"},
        {"the restore of a first save's build",
         [&](const fs::path& set) {
             // The first save killed before its build's rename: no TuneDeck.
             stick.before = [](const std::string& step) {
                 if (step == "rename TuneDeck.new") throw FailingIO::SKilled{};
             };
             EXPECT_THROW(SaveBook(stick, set, "new"), FailingIO::SKilled);
             stick.before = nullptr;
             const wxString setFolder = wxString::FromUTF8(set.string());
             const STuneDeckOffer offer = offerIn(setFolder);
             ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
             stick.killing = true;
             EXPECT_THROW((void)RestoreTuneDeckCopy(stick, Held(stick, setFolder), offer),
                          FailingIO::SKilled);
             stick.killing = false;
         },
         "old"},
        {"a save in a SET saved before",
         [&](const fs::path& set) {
             ASSERT_TRUE(SaveBook(stick, set, "first").saved);
             killedSave(set);
         },
         "first"},
        {"the restore of a newer build beside the TuneDeck in use",
         [&](const fs::path& set) {
             ASSERT_TRUE(SaveBook(stick, set, "first").saved);
             // Killed before its swap: its whole build beside the TuneDeck.
             stick.before = [](const std::string& step) {
                 if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
             };
             EXPECT_THROW(SaveBook(stick, set, "new"), FailingIO::SKilled);
             stick.before = nullptr;
             const wxString setFolder = wxString::FromUTF8(set.string());
             const STuneDeckOffer offer = offerIn(setFolder);
             ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
             ASSERT_EQ(offer.tuneDeck, setFolder + wxS("/TuneDeck"));
             stick.killing = true;
             EXPECT_THROW((void)RestoreTuneDeckCopy(stick, Held(stick, setFolder), offer),
                          FailingIO::SKilled);
             stick.killing = false;
         },
         "first"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "A.SET";
        const wxString setFolder = wxString::FromUTF8(set.string());
        makeSet(set);
        ASSERT_NO_FATAL_FAILURE(row.leave(set));
        ASSERT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.bak", "TuneDeck.new"}));
        ASSERT_TRUE(fs::is_empty(set / "TuneDeck"));
        const auto older = Tree(set / "TuneDeck.bak");
        ASSERT_EQ(ReadFile(set / "TuneDeck.bak" / "LISTDB.TDL"), std::string(row.older) + " lists");
        ASSERT_EQ(ReadFile(set / "TuneDeck.new" / "LISTDB.TDL"), "new lists");
        const STuneDeckOffer offer = offerIn(setFolder);
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer) << offer.text;
        EXPECT_EQ(offer.copy, setFolder + wxS("/TuneDeck.new"));
        // The build first: the TuneDeck its save moved aside is older.
        EXPECT_EQ(offer.text,
                  wxS("The TuneDeck folder '") + setFolder +
                      wxS("/TuneDeck' is empty, but the SET holds complete copies of a TuneDeck "
                          "in '") +
                      setFolder + wxS("/TuneDeck.new' (the newest) and '") + setFolder +
                      wxS("/TuneDeck.bak'.\r\nDo you want to restore the newest one? The other "
                          "copies stay where they are.\r\nThe empty TuneDeck folder is then "
                          "removed."));
        const SRestoreOutcome restored = RestoreTuneDeckCopy(stick, Held(stick, setFolder), offer);
        ASSERT_EQ(restored.outcome, ERestored::Restored) << restored.message;
        // The book is whole, the older TuneDeck as it was, and the empty
        // folder is gone: no folder of it is left for saves to name.
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new entries");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "new lists");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "NOTES" / "setlist.txt"), "the user's notes");
        EXPECT_TRUE(ExamineSetTuneDeck(stick, Held(stick, setFolder)).Readable());
        EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.bak"}));
        EXPECT_EQ(Tree(set / "TuneDeck.bak"), older);
        EXPECT_EQ(offerIn(setFolder).kind, STuneDeckOffer::EKind::None);
        for (const char* book : {"third", "fourth"}) {
            SCOPED_TRACE(book);
            const SSavedBook saved = SaveBook(stick, set, book);
            EXPECT_TRUE(saved.saved) << saved.error;
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), std::string(book) + " lists");
            EXPECT_EQ(Tree(set / "TuneDeck.bak"), older);
            // Nothing proves it the editor's own on the stick: kept, and
            // named as a folder without the editor's marks.
            EXPECT_EQ(saved.leftBehind,
                      std::vector<wxString>{WithoutMarksLine(setFolder + wxS("/TuneDeck.bak"))});
            EXPECT_EQ(offerIn(setFolder).kind, STuneDeckOffer::EKind::None);
        }
    }

    // After the question, the empty TuneDeck is no longer the one asked
    // about: nothing is removed, nothing restored.
    const fs::path filled = root / "FILLED.SET";
    const wxString filledFolder = wxString::FromUTF8(filled.string());
    const struct {
        const char* name;
        std::function<void()> change;
        wxString message;
    } changes[] = {
        {"a file put into it", [&] { WriteFile(filled / "TuneDeck" / "THEIRS.TXT", "theirs"); },
         wxS("Cannot remove the empty TuneDeck folder '") + filledFolder +
             wxS("/TuneDeck' to restore the copy in '") + filledFolder +
             wxS("/TuneDeck.new':\r\n") + wxString::FromUTF8(std::strerror(ENOTEMPTY))},
        {"moved away, another empty folder under its name",
         [&] {
             fs::rename(filled / "TuneDeck", filled / "moved");
             fs::create_directory(filled / "TuneDeck");
         },
         wxS("Another program put a folder in the place of '") + filledFolder +
             wxS("/TuneDeck' or of '") + filledFolder +
             wxS("/TuneDeck.new' while the copy was restored, so nothing was replaced")},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        makeSet(filled);
        killedSave(filled);
        const STuneDeckOffer offer = offerIn(filledFolder);
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        change.change();
        const auto before = Tree(filled);
        const SRestoreOutcome restored =
            RestoreTuneDeckCopy(stick, Held(stick, filledFolder), offer);
        EXPECT_EQ(restored.outcome, ERestored::Failed);
        EXPECT_EQ(restored.message, change.message);
        EXPECT_EQ(Tree(filled), before);
        EXPECT_TRUE(fs::is_directory(filled / "TuneDeck"));
    }
    {
        SCOPED_TRACE("declined, and a book saved over the empty TuneDeck");
        const fs::path set = root / "DECLINED.SET";
        const wxString setFolder = wxString::FromUTF8(set.string());
        makeSet(set);
        killedSave(set);
        const auto older = Tree(set / "TuneDeck.bak");
        const auto build = Tree(set / "TuneDeck.new");
        const SSavedBook saved = SaveBook(stick, set, "over");
        EXPECT_TRUE(saved.saved) << saved.error;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "over lists");
        // The save comes after the build: the build is named, no longer
        // offered; both copies stay whole.
        ASSERT_EQ(saved.leftBehind.size(), 2u);
        EXPECT_TRUE(saved.leftBehind[0].StartsWith(wxS("The folder '") + setFolder +
                                                   wxS("/TuneDeck.new' holds a complete copy")))
            << saved.leftBehind[0];
        EXPECT_TRUE(saved.leftBehind[0].Contains(wxS("so opening does not offer it")));
        EXPECT_EQ(saved.leftBehind[1], WithoutMarksLine(setFolder + wxS("/TuneDeck.bak")));
        EXPECT_EQ(Tree(set / "TuneDeck.bak"), older);
        EXPECT_EQ(Tree(set / "TuneDeck.new"), build);
        EXPECT_EQ(offerIn(setFolder).kind, STuneDeckOffer::EKind::None);
    }
    // Nothing a save leaves beside the empty "TuneDeck", or a TuneDeck of
    // the user's that holds no entries but is not empty.
    const SRow nothing[] = {
        {"an empty TuneDeck alone",
         [](const fs::path& set) { fs::create_directories(set / "TuneDeck"); }, ""},
        {"an empty TuneDeck beside a copy under another name",
         [](const fs::path& set) {
             fs::create_directories(set / "TuneDeck");
             WriteFile(set / "Backup" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
         },
         ""},
        {"a TuneDeck of notes beside a TuneDeck.bak",
         [](const fs::path& set) {
             WriteFile(set / "TuneDeck" / "NOTES" / "setlist.txt", "the user's notes");
             WriteFile(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
         },
         ""},
    };
    for (const SRow& row : nothing) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / "NOTHING.SET";
        fs::remove_all(set);
        row.leave(set);
        const auto before = Tree(set);
        const wxString setFolder = wxString::FromUTF8(set.string());
        EXPECT_FALSE(ExamineSetTuneDeck(stick, Held(stick, setFolder)).Readable());
        EXPECT_EQ(offerIn(setFolder).kind, STuneDeckOffer::EKind::None);
        EXPECT_EQ(Tree(set), before);
    }
}
