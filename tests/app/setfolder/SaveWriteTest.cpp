// How a save puts its files in place: in its build each file is created
// under its final name (the bank files, the lists file, the copies of the
// members it keeps), never over what another program put there; elsewhere
// nothing is renamed onto a name that holds something, also on a file
// system that cannot rename without replacing; the records of the SET
// folder replace only records; the bank files are the writer's bytes; the
// members kept are copied from the TuneDeck the save compared, and a folder
// the save makes is its own before it writes into it. What a save reads
// and takes out of a folder it checked (the marks that number it, its own
// marks once its build is in place) it finds in that folder, never by a
// name.
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Lumora::Ordivo::ResourceFileExporter;
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;
using setfoldertest::kRecordFile;
using setfoldertest::Names;
using setfoldertest::ReadFile;
using setfoldertest::SaveAsTheWindow;
using setfoldertest::SaveBook;
using setfoldertest::SWindowRead;
using setfoldertest::Tree;
using setfoldertest::WriteFile;

// Another program's file of its own under name in the folder held open.
void PlantFile(int folder, const std::string& name, const std::string& bytes)
{
    const int other = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::write(other, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(other);
}

class SaveWriteTest : public ::testing::Test {
protected:
    fs::path root = setfoldertest::TestRoot("savewrite");
    fs::path set = root / "A.SET";
    wxString setFolder = wxString::FromUTF8(set.string());
    FailingIO io;

    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Another program's file appears under name in the build right before
    // the save's file of that name would take it.
    void PlantBeforeNaming(const std::string& name, bool& planted)
    {
        io.atWrite = [&planted, name](ESafeSaveStep step, int folder, const std::string& at) {
            if (planted || step != ESafeSaveStep::Naming || at != name) return;
            PlantFile(folder, at, "another program's bytes");
            planted = true;
        };
    }

    STuneDeckSnapshot StateNow()
    {
        CLocalSetFolderIO local;
        STuneDeckSnapshot state;
        EXPECT_EQ(setfoldertest::RecordSet(local, setFolder, state).value,
                  ETuneDeckState::Recorded);
        return state;
    }
};

// Two entries of two banks (two bank files) and one list.
struct SBook {
    std::vector<std::shared_ptr<SingleTDSongStorage>> entries;
    std::shared_ptr<SingleTDListStorage> list;
    SBook()
    {
        for (const uint8_t bank : {1, 2}) {
            auto entry = std::make_shared<SingleTDSongStorage>(L"Song " + std::to_wstring(bank),
                                                               static_cast<uint8_t>(1), nullptr);
            EXPECT_TRUE(entry->SetBank(bank));
            entries.push_back(entry);
        }
        list = std::make_shared<SingleTDListStorage>(L"Gig", nullptr);
        EXPECT_TRUE(list->Insert(entries[0], -1));
    }
};

// What a save through the program's steps came to.
struct SWritten {
    bool saved = false;
    std::wstring errors;  // the exporters' lines
    bool replaced = false;
    wxString error;
    std::vector<wxString> leftBehind;
    std::vector<wxString> kept;
};

// Saves book into the SET as the program does: the exporters write the
// bank files and the lists file through the file system's WriteExport into
// the build as the save holds it, the members opening did not read are
// kept, and the build is put in place. A write that fails gives the save
// up (Abandon).
SWritten SaveThroughExporters(ISetFolderIO& io, const wxString& setFolder,
                              const STuneDeckSnapshot& agreed, const SBook& book,
                              const std::set<wxString>& read)
{
    SWritten out;
    CTuneDeckSave save(io, setFolder);
    if (save.Begin(agreed) != ESaveStep::Done) {
        out.error = save.GetError();
        return out;
    }
    CDescriptor entries;
    CDescriptor build;
    bool written = save.OpenBuilding(wxS("SONGDB.TDD"), entries).Ok() &&
                   save.OpenBuilding(wxString(), build).Ok();
    if (written) {
        ResourceFileExporter banks(nullptr,
                                   JoinPath(save.GetBuilding(), wxS("SONGDB.TDD")).ToStdWstring(),
                                   L"BANK", L"TDD", true);
        banks.SetFolder(entries.Get());
        for (const auto& entry : book.entries) banks.Add(entry, false);
        ResourceFileExporter lists(nullptr, save.GetBuilding().ToStdWstring(), L"LISTDB", L"TDL",
                                   false);
        lists.SetFolder(build.Get());
        lists.Add(book.list, false);
        written = io.WriteExport(banks, save.GetMadeListener()).value ==
                  static_cast<int>(banks.GetGroupCount());
        if (written) written = io.WriteExport(lists, save.GetMadeListener()).value == 1;
        out.errors = banks.GetErrors() + lists.GetErrors();
        out.replaced = banks.WasReplaced() || lists.WasReplaced();
    }
    if (!written) {
        save.Abandon();
    } else {
        out.saved = save.KeepUnread(read) && save.Commit() == ESaveStep::Done;
        out.kept = save.GetKept();
    }
    out.error = save.GetError();
    out.leftBehind = save.GetLeftBehind();
    return out;
}

// Whether some file below folder holds exactly bytes.
bool SomewhereBelow(const fs::path& folder, const std::string& bytes)
{
    for (const auto& [path, held] : Tree(folder))
        if (path.back() != '/' && held == bytes) return true;
    return false;
}

}  // namespace

// Another program's file that appears in the build under the name a bank
// file or the lists file is about to take keeps its bytes: nothing is
// written over it, the save fails with a line that names that file, and
// the SET's TuneDeck is as it was.
TEST_F(SaveWriteTest, AnotherProgramsFileUnderTheNameOfAFileOfTheBuildSurvives)
{
    for (const char* name : {"BANK01.TDD", "BANK02.TDD", "LISTDB.TDL"}) {
        SCOPED_TRACE(name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        const auto before = Tree(set / "TuneDeck");
        bool planted = false;
        PlantBeforeNaming(name, planted);
        const SWritten written = SaveThroughExporters(
            io, setFolder, StateNow(), SBook(), {wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")});
        io.atWrite = nullptr;
        EXPECT_TRUE(planted);
        EXPECT_FALSE(written.saved);
        EXPECT_TRUE(written.replaced);
        EXPECT_NE(written.errors.find(std::wstring(name, name + std::strlen(name)) +
                                      L"' was put there by another program"),
                  std::wstring::npos)
            << std::string(written.errors.begin(), written.errors.end());
        EXPECT_EQ(Tree(set / "TuneDeck"), before);
        EXPECT_TRUE(SomewhereBelow(set, "another program's bytes"));
    }
}

// Another program's file under the free name a kept member was to take in
// the build stays as it is, and the member goes under the next free name:
// nothing of either is lost, and the save says where the member is. In a
// folder the copy of a member made itself, such a file fails the save,
// which says which member it could not keep; the TuneDeck stays as it was.
TEST_F(SaveWriteTest, KeptMemberNeverTakesANameAnotherProgramTook)
{
    for (const bool top : {true, false}) {
        const std::string name = top ? "NOTE.TXT" : "keep.bin";
        SCOPED_TRACE(name);
        fs::remove_all(set);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "NOTE.TXT", "the user's note");
        WriteFile(set / "TuneDeck" / "SUBDIR" / "keep.bin", "the user's keep");
        const auto before = Tree(set / "TuneDeck");
        bool planted = false;
        PlantBeforeNaming(name, planted);
        const SWritten written = SaveThroughExporters(io, setFolder, StateNow(), SBook(),
                                                      {wxS("SONGDB.TDD/BANK01.TDD")});
        io.atWrite = nullptr;
        EXPECT_TRUE(planted);
        EXPECT_TRUE(SomewhereBelow(set, "another program's bytes"));
        if (!top) {
            EXPECT_FALSE(written.saved);
            EXPECT_TRUE(written.error.StartsWith(wxS("Error keeping 'SUBDIR' of the TuneDeck")))
                << written.error;
            EXPECT_EQ(Tree(set / "TuneDeck"), before);
            continue;
        }
        ASSERT_TRUE(written.saved) << written.error;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "NOTE.TXT"), "another program's bytes");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "NOTE.TXT2"), "the user's note");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SUBDIR" / "keep.bin"), "the user's keep");
        EXPECT_EQ(written.kept, (std::vector<wxString>{wxS("NOTE.TXT2"), wxS("SUBDIR")}));
    }
}

// The bank and lists files a save writes into its build are the writer's
// bytes exactly: the same as its memory image, and as the file it writes
// beside a target it replaces.
TEST_F(SaveWriteTest, FilesOfTheBuildAreTheWritersBytes)
{
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    const SBook book;
    const SWritten written =
        SaveThroughExporters(io, setFolder, StateNow(), book, {wxS("SONGDB.TDD/BANK01.TDD")});
    ASSERT_TRUE(written.saved) << written.error;
    ResourceFileExporter image(nullptr);
    for (const auto& entry : book.entries) image.Add(entry, false);
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    ASSERT_TRUE(image.WriteGroupToMemory(0, data, size));
    const std::string bytes(reinterpret_cast<const char*>(data.get()), size);
    ResourceFileExporter beside(nullptr, root.wstring(), L"BANK", L"TDD", false);
    for (const auto& entry : book.entries) beside.Add(entry, false);
    WriteFile(root / "BANK.TDD", "replaced");
    ASSERT_EQ(beside.Write(), 1) << std::string(beside.GetErrors().begin(),
                                                beside.GetErrors().end());
    EXPECT_EQ(ReadFile(root / "BANK.TDD"), bytes);
    std::string both;
    for (const char* bank : {"BANK01.TDD", "BANK02.TDD"})
        both += ReadFile(set / "TuneDeck" / "SONGDB.TDD" / bank);
    ResourceFileExporter split(nullptr);
    ResourceFileExporter one(nullptr);
    one.Add(book.entries[0], false);
    ResourceFileExporter two(nullptr);
    two.Add(book.entries[1], false);
    std::string expected;
    for (ResourceFileExporter* each : {&one, &two}) {
        ASSERT_TRUE(each->WriteGroupToMemory(0, data, size));
        expected.append(reinterpret_cast<const char*>(data.get()), size);
    }
    EXPECT_EQ(both, expected);
    EXPECT_EQ(Names(set / "TuneDeck" / "SONGDB.TDD"),
              (std::set<std::string>{"BANK01.TDD", "BANK02.TDD"}));
}

// A save killed while it writes a file of its build (created under its
// name, cut short) leaves a build whose record names that file as begun:
// the next save takes that build away as its own, and says nothing of
// files it did not put there.
TEST_F(SaveWriteTest, FileCutShortByAKillIsKnownAsTheSavesOwn)
{
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    std::cout.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CLocalSetFolderIO local;
        CTuneDeckSave killed(local, setFolder);
        STuneDeckSnapshot agreed;
        (void)setfoldertest::RecordSet(local, setFolder, agreed);
        CDescriptor entries;
        bool ok = killed.Begin(agreed) == ESaveStep::Done &&
                  killed.OpenBuilding(wxS("SONGDB.TDD"), entries).Ok();
        struct SHeard : ISafeFileSaveListener {
            IMadeListener* made = nullptr;
            void OnSafeSaveStep(ESafeSaveStep, int, const std::string&) override {}
            void OnSafeSaveBegun(int in, const std::string& name, int descriptor) override
            {
                made->Begun(in, name, descriptor);
            }
        } heard;
        heard.made = killed.GetMadeListener();
        if (ok) {
            CSafeFileSave file(entries.Get(), "BANK01.TDD");
            file.SetPlace(ESafeSavePlace::InPlace);
            file.SetListener(&heard);
            ok = file.Begin() && ::write(file.GetDescriptor(), "half a bank", 11) == 11;
            // Killed here: nothing after this runs, no destructor either.
            ::_exit(ok ? 0 : 1);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ReadFile(set / "TuneDeck.new" / "SONGDB.TDD" / "BANK01.TDD"), "half a bank");
    const setfoldertest::SSavedBook next = SaveBook(io, set);
    ASSERT_TRUE(next.saved) << next.error;
    EXPECT_TRUE(next.leftBehind.empty()) << (next.leftBehind.empty() ? "" : next.leftBehind[0]);
    EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
}

// Renames never replace: a folder's new name that holds a file or an
// empty folder stays as it is, on a disk as on a file system that cannot
// rename without replacing (renameat2 answers EINVAL for RENAME_NOREPLACE),
// where a folder still moves to a free name, and a file does not move.
TEST_F(SaveWriteTest, RenameNeverReplacesOnAnyFileSystem)
{
    for (const unsigned refused : {0u, kRenameNoReplace | kRenameExchange}) {
        SCOPED_TRACE(refused == 0 ? "disk" : "no rename without replacing");
        fs::remove_all(root / "F");
        io.refusedRenameFlags = refused;
        const fs::path in = root / "F";
        WriteFile(in / "from" / "member.txt", "member");
        WriteFile(in / "file.txt", "a file");
        WriteFile(in / "taken.txt", "another program's file");
        fs::create_directories(in / "empty");
        const CDescriptor folder(::open(in.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        EXPECT_EQ(io.Rename(folder.Get(), "from", "taken.txt").Error(), EEXIST);
        EXPECT_EQ(io.Rename(folder.Get(), "from", "empty").Error(), EEXIST);
        EXPECT_EQ(ReadFile(in / "taken.txt"), "another program's file");
        EXPECT_TRUE(fs::is_empty(in / "empty"));
        EXPECT_EQ(io.Rename(folder.Get(), "file.txt", "moved.txt").Error(),
                  refused == 0 ? 0 : kSafeSaveUnsupportedError);
        ASSERT_TRUE(io.Rename(folder.Get(), "from", "to").Ok());
        EXPECT_EQ(ReadFile(in / "to" / "member.txt"), "member");
        EXPECT_EQ(Names(in), refused == 0
                                 ? (std::set<std::string>{"empty", "moved.txt", "taken.txt", "to"})
                                 : (std::set<std::string>{"empty", "file.txt", "taken.txt", "to"}));
    }
    io.refusedRenameFlags = 0;
}

// Where the file system cannot rename without replacing, a folder moves
// only onto the empty folder made for its new name: another program's
// folder put under that name before it was opened stays as it is, and so
// does the folder that was to move.
TEST_F(SaveWriteTest, FolderMovesOnlyOntoTheFolderMadeForItsName)
{
    io.refusedRenameFlags = kRenameNoReplace | kRenameExchange;
    const fs::path in = root / "F";
    WriteFile(in / "from" / "member.txt", "member");
    bool planted = false;
    io.beforeOpenAt = [&](int folder, const std::string& name) {
        if (planted || name != "to") return;
        ASSERT_EQ(::unlinkat(folder, "to", AT_REMOVEDIR), 0);
        WriteFile(in / "to" / "THEIRS.TXT", "theirs");
        planted = true;
    };
    const CDescriptor folder(::open(in.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(io.Rename(folder.Get(), "from", "to").Error(), kSafeSaveReplacedError);
    io.beforeOpenAt = nullptr;
    io.refusedRenameFlags = 0;
    EXPECT_TRUE(planted);
    EXPECT_EQ(Tree(in), (std::map<std::string, std::string>{{"from/", ""},
                                                            {"from/member.txt", "member"},
                                                            {"to/", ""},
                                                            {"to/THEIRS.TXT", "theirs"}}));
}

// The records of the SET folder are replaced by records only: on a disk the
// new one is swapped in and the old one goes; another program's file (or a
// link) under the record's name stays. A file system that can neither
// rename without replacing nor swap renames nothing: the record is created
// under its name or rewritten in place, and only over a record. Nothing of
// a write is left beside it.
TEST_F(SaveWriteTest, RecordReplacesOnlyARecord)
{
    fs::create_directories(set);
    const CDescriptor folder(::open(set.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const unsigned refused : {0u, kRenameNoReplace, kRenameNoReplace | kRenameExchange}) {
        SCOPED_TRACE(refused);
        fs::remove(set / kRecordFile);
        io.refusedRenameFlags = refused;
        ASSERT_TRUE(io.WriteRecord(folder.Get(), kRecordFile, "TDEdit tunedeck\none\n").Ok());
        EXPECT_EQ(ReadFile(set / kRecordFile), "TDEdit tunedeck\none\n");
        ASSERT_TRUE(
            io.WriteRecord(folder.Get(), kRecordFile, "TDEdit tunedeck\ntwo, longer\n").Ok());
        EXPECT_EQ(ReadFile(set / kRecordFile), "TDEdit tunedeck\ntwo, longer\n");
        ASSERT_TRUE(io.WriteRecord(folder.Get(), kRecordFile, "TDEdit tunedeck\n3\n").Ok());
        EXPECT_EQ(ReadFile(set / kRecordFile), "TDEdit tunedeck\n3\n");
        EXPECT_EQ(Names(set), std::set<std::string>{});

        // A record cut short, even before its first byte, is a record.
        for (const char* cut : {"", "TDEdit tune"}) {
            WriteFile(set / kRecordFile, cut);
            ASSERT_TRUE(
                io.WriteRecord(folder.Get(), kRecordFile, "TDEdit tunedeck\nafter a cut\n").Ok());
            EXPECT_EQ(ReadFile(set / kRecordFile), "TDEdit tunedeck\nafter a cut\n");
        }
        WriteFile(set / kRecordFile, "the user's notes");
        EXPECT_EQ(io.WriteRecord(folder.Get(), kRecordFile, "TDEdit tunedeck\nfour\n").Error(),
                  EEXIST);
        EXPECT_EQ(ReadFile(set / kRecordFile), "the user's notes");
        fs::remove(set / kRecordFile);
        WriteFile(root / "outside", "TDEdit tunedeck\noutside\n");
        fs::create_symlink(root / "outside", set / kRecordFile);
        EXPECT_EQ(io.WriteRecord(folder.Get(), kRecordFile, "TDEdit tunedeck\nfour\n").Error(),
                  EEXIST);
        EXPECT_TRUE(fs::is_symlink(set / kRecordFile));
        EXPECT_EQ(ReadFile(root / "outside"), "TDEdit tunedeck\noutside\n");
        EXPECT_EQ(Names(set), std::set<std::string>{});
    }
    io.refusedRenameFlags = 0;
    EXPECT_NE(WriteReason(kSafeSaveUnsupportedError).Find(wxS("without the risk of replacing")),
              wxNOT_FOUND);
}

// A save on a file system that cannot rename without replacing still puts
// its build in place (folders move onto names made for them), records the
// TuneDeck it installed, takes its marks out and leaves nothing beside.
TEST_F(SaveWriteTest, SaveWhereNothingRenamesWithoutReplacing)
{
    ASSERT_TRUE(SaveBook(io, set, "first").saved);
    const std::string recordBefore = ReadFile(set / kRecordFile);
    io.refusedRenameFlags = kRenameNoReplace | kRenameExchange;
    const setfoldertest::SSavedBook second = SaveBook(io, set, "second");
    io.refusedRenameFlags = 0;
    ASSERT_TRUE(second.saved) << second.error;
    EXPECT_TRUE(second.leftBehind.empty()) << second.leftBehind[0];
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "second entries");
    EXPECT_NE(ReadFile(set / kRecordFile), recordBefore);
    EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
    EXPECT_EQ(Names(set / "TuneDeck"), (std::set<std::string>{"LISTDB.TDL", "SONGDB.TDD"}));
}

// A file of a build is recorded as begun ("w": its inode number, what it
// was when created) and again once written; the later line of a name takes
// the earlier one's place. A begun file is the file of that inode whatever
// it grew to, and nothing where the medium keeps no inode numbers.
TEST(SaveWriteRecordTest, FileBegunIsToldByItsInodeAndItsLaterLineWins)
{
    STuneDeckEntry begun;
    begun.name = "SONGDB.TDD/BANK01.TDD";
    begun.kind = EEntryKind::RegularFile;
    begun.begun = true;
    begun.modifiedSeconds = 1700000000;
    begun.changeTimeKept = true;
    begun.changedSeconds = 1700000000;
    begun.inode = 42;
    STuneDeckEntry written = begun;
    written.begun = false;
    written.size = 8520;
    written.modifiedNanoseconds = 9;
    written.changedNanoseconds = 11;
    EXPECT_EQ(WrittenRecordLine(begun), "w 0 1700000000.000000000 1700000000.000000000:42 - "
                                        "534f4e4744422e5444442f42414e4b30312e544444\n");
    SFolderIdentity identity;
    ASSERT_TRUE(ParseIdentity("1234-1700000000.000000005", identity));
    const std::string head = WrittenRecordHead(identity);
    SWrittenRecord read;
    ASSERT_TRUE(ParseWrittenRecord(head + WrittenRecordLine(begun), read));
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_TRUE(read.entries[0].begun);
    EXPECT_EQ(read.entries[0].kind, EEntryKind::RegularFile);
    ASSERT_TRUE(
        ParseWrittenRecord(head + WrittenRecordLine(begun) + WrittenRecordLine(written), read));
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_FALSE(read.entries[0].begun);
    EXPECT_EQ(read.entries[0].size, 8520u);

    // As found on the disk: grown, rewritten, or another file.
    STuneDeckEntry found = written;
    EXPECT_EQ(begun, found);
    found.inode = 43;
    EXPECT_NE(begun, found);
    STuneDeckEntry unnumbered = begun;
    unnumbered.changeTimeKept = false;
    found.inode = 42;
    found.changeTimeKept = false;
    EXPECT_NE(unnumbered, found);
    EXPECT_NE(begun, found);
}

// The members a save keeps are copied from the TuneDeck it pinned and
// compared, whatever its name holds meanwhile: another program that moves
// the TuneDeck away just as the copying begins, puts a folder of its own
// under the name and puts both back at the save's next flush costs the
// user nothing, and nothing of its folder goes into the new TuneDeck.
TEST_F(SaveWriteTest, MembersAreKeptFromTheTuneDeckComparedWhateverItsNameHolds)
{
    fs::create_directories(set);
    SWindowRead window;
    window.agreed = StateNow();
    ASSERT_EQ(SaveAsTheWindow(io, setFolder, "FIRST", window), ESaveStep::Done);
    WriteFile(set / "TuneDeck" / "NOTE.TXT", "the user's note");
    WriteFile(set / "TuneDeck" / "SUBDIR" / "keep.bin", "the user's bytes");
    window.agreed = StateNow();
    const fs::path away = root / "away";
    const fs::path theirs = root / "theirs";
    bool moved = false;
    bool back = false;
    // Right after the build's last file, before the first look at what
    // the TuneDeck holds.
    const auto moveAway = [&](int, const std::string& name) {
        if (moved || name != "LISTDB.TDL") return;
        fs::rename(set / "TuneDeck", away);
        WriteFile(set / "TuneDeck" / "OTHER.TXT", "another program's");
        moved = true;
    };
    io.before = [&](const std::string& step) {
        if (!moved || back || step.rfind("sync", 0) != 0) return;
        fs::rename(set / "TuneDeck", theirs);
        fs::rename(away, set / "TuneDeck");
        back = true;
    };
    const ESaveStep saved = SaveAsTheWindow(io, setFolder, "ANEW", window, moveAway);
    io.before = nullptr;
    ASSERT_TRUE(moved);
    ASSERT_TRUE(back);
    // "Saved" is true: the new TuneDeck holds the user's files, copied from
    // the TuneDeck it replaced, and no file of the other program's.
    EXPECT_EQ(saved, ESaveStep::Done);
    const auto now = Tree(set / "TuneDeck");
    EXPECT_EQ(now.count("NOTE.TXT") ? now.at("NOTE.TXT") : "", "the user's note");
    EXPECT_EQ(now.count("SUBDIR/keep.bin") ? now.at("SUBDIR/keep.bin") : "", "the user's bytes");
    EXPECT_EQ(now.count("OTHER.TXT"), 0u);
    EXPECT_EQ(now.count("SONGDB.TDD/BANK01.TDD") ? now.at("SONGDB.TDD/BANK01.TDD") : "",
              "ANEW entries");
    EXPECT_EQ(Tree(theirs),
              (std::map<std::string, std::string>{{"OTHER.TXT", "another program's"}}));
    EXPECT_TRUE(SomewhereBelow(set, "the user's note"));
    EXPECT_TRUE(SomewhereBelow(set, "the user's bytes"));
}

// A folder the save makes is its own before it writes into it: another
// program that moves the build's folder away right after it was made and
// puts a folder of its own under the name keeps that folder as it is (not
// written into, not renamed), the save names it, and makes its build under
// the next free name.
TEST_F(SaveWriteTest, FolderPutInPlaceOfTheBuildsFolderIsLeftAsItIs)
{
    fs::create_directories(set);
    SWindowRead window;
    window.agreed = StateNow();
    ASSERT_EQ(SaveAsTheWindow(io, setFolder, "FIRST", window), ESaveStep::Done);
    bool swapped = false;
    io.beforeOpenAt = [&](int folder, const std::string& name) {
        if (swapped || name.rfind("TuneDeck.tmp", 0) != 0) return;
        ASSERT_EQ(::renameat(folder, name.c_str(), AT_FDCWD, (root / "made").c_str()), 0);
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
        WriteFile(set / name / "THEIRS.TXT", "theirs");
        swapped = true;
    };
    const ESaveStep saved = SaveAsTheWindow(io, setFolder, "ANEW", window);
    io.beforeOpenAt = nullptr;
    ASSERT_TRUE(swapped);
    EXPECT_EQ(saved, ESaveStep::Done);
    EXPECT_EQ(Tree(set / "TuneDeck.tmp"),
              (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}));
    const auto now = Tree(set / "TuneDeck");
    EXPECT_EQ(now.count("THEIRS.TXT"), 0u);
    EXPECT_EQ(now.count("SONGDB.TDD/BANK01.TDD") ? now.at("SONGDB.TDD/BANK01.TDD") : "",
              "ANEW entries");
    EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.tmp"}));
    const auto named =
        std::count_if(window.said.begin(), window.said.end(), [&](const wxString& line) {
            return line.Contains(wxString::FromUTF8((set / "TuneDeck.tmp").string()) + wxS("'")) &&
                   line.Contains(wxS("another program"));
        });
    EXPECT_EQ(named, 1) << [&] {
        std::string lines;
        for (const wxString& line : window.said) lines += line.utf8_string() + "\n";
        return lines;
    }();
}

// The SET folder a save made is the one it locks and saves into, held
// since it was made: another program that moves it away right after it was
// made and puts a folder of its own under its name gets nothing written
// into that folder.
TEST_F(SaveWriteTest, SetFolderTheSaveMadeIsTheOneItSavesInto)
{
    const fs::path moved = root / "Moved.SET";
    io.afterMake = [&](const wxString& path) {
        if (path != setFolder) return;
        fs::rename(set, moved);
        WriteFile(set / "THEIRS.TXT", "theirs");
    };
    SWindowRead window;
    window.agreed = STuneDeckSnapshot::None();
    const ESaveStep saved = SaveAsTheWindow(io, setFolder, "NEW", window);
    io.afterMake = nullptr;
    EXPECT_EQ(saved, ESaveStep::Done);
    EXPECT_EQ(Tree(set), (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}));
    const auto made = Tree(moved / "TuneDeck");
    EXPECT_EQ(made.count("SONGDB.TDD/BANK01.TDD") ? made.at("SONGDB.TDD/BANK01.TDD") : "",
              "NEW entries");
}

// Before the save opens the SET folder it made, another program moves it
// away and puts a folder, a file or a link of its own under the name: that
// is not the SET the save made. Nothing is written into it or beside it (no
// TuneDeck, no record), the save fails and says what happened, naming the
// folder, and the user chooses again.
TEST_F(SaveWriteTest, FolderPutInPlaceOfTheSetFolderMadeIsLeftAsItIs)
{
    const fs::path moved = root / "Moved.SET";
    struct SRow {
        const char* put;
        std::function<void(int folder, const std::string& name)> make;
        const char* says;
    };
    const std::string theirs = (root / "THEIRS").string();
    const SRow rows[] = {
        {"a folder",
         [&](int folder, const std::string& name) {
             ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
             WriteFile(set / "THEIRS.TXT", "theirs");
         },
         "folder of its own under its name, so the save left that folder as it is and wrote "
         "nothing into it"},
        {"a file", [&](int folder, const std::string& name) { PlantFile(folder, name, "theirs"); },
         "file or link of its own under its name, so the save left it as it is and wrote nothing "
         "into it"},
        {"a link",
         [&](int folder, const std::string& name) {
             fs::create_directories(theirs);
             ASSERT_EQ(::symlinkat(theirs.c_str(), folder, name.c_str()), 0);
         },
         "file or link of its own under its name, so the save left it as it is and wrote nothing "
         "into it"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.put);
        fs::remove_all(moved);
        fs::remove_all(theirs);
        fs::remove_all(set);
        bool swapped = false;
        io.beforeOpenAt = [&](int folder, const std::string& name) {
            if (swapped || name != set.filename().string()) return;
            ASSERT_EQ(::renameat(folder, name.c_str(), AT_FDCWD, moved.c_str()), 0);
            row.make(folder, name);
            swapped = true;
        };
        CTuneDeckSave save(io, setFolder);
        const ESaveStep began = save.Begin(STuneDeckSnapshot::None());
        save.ReleaseLocks();
        io.beforeOpenAt = nullptr;
        ASSERT_TRUE(swapped);
        EXPECT_EQ(began, ESaveStep::Failed);
        if (fs::is_directory(fs::symlink_status(set)))
            EXPECT_EQ(Tree(set), (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}));
        else if (fs::is_regular_file(fs::symlink_status(set)))
            EXPECT_EQ(ReadFile(set), "theirs");
        else
            EXPECT_TRUE(fs::is_symlink(set) && fs::is_empty(theirs));
        EXPECT_TRUE(fs::is_empty(moved));
        EXPECT_TRUE(save.GetError().Contains(
            wxS("The folder '") + setFolder +
            wxS("/' is not the SET folder the save made: another program moved that one away "
                "and put a ") +
            wxString::FromUTF8(row.says)))
            << save.GetError();
        EXPECT_TRUE(save.GetLeftBehind().empty());
    }
    // Where the SET's parent is a file, no folder was made: nothing else is said.
    WriteFile(root / "plain", "a file, no folder");
    CTuneDeckSave save(io, wxString::FromUTF8((root / "plain" / "B.SET").string()));
    EXPECT_EQ(save.Begin(STuneDeckSnapshot::None()), ESaveStep::Failed);
    save.ReleaseLocks();
    EXPECT_TRUE(save.GetError().StartsWith(wxS("Error creating SET directory '")))
        << save.GetError();
}

// So is a folder a save makes in its build as it copies a member the user
// kept there: another program's folder put under that name right after it
// was made is not written into, and the save fails, the TuneDeck as it was.
TEST_F(SaveWriteTest, FolderPutInPlaceOfACopiedFolderIsNotWrittenInto)
{
    fs::create_directories(set);
    SWindowRead window;
    window.agreed = StateNow();
    ASSERT_EQ(SaveAsTheWindow(io, setFolder, "FIRST", window), ESaveStep::Done);
    WriteFile(set / "TuneDeck" / "SUBDIR" / "keep.bin", "the user's bytes");
    window.agreed = StateNow();
    const auto before = Tree(set / "TuneDeck");
    bool swapped = false;
    io.beforeOpenAt = [&](int folder, const std::string& name) {
        if (swapped || name != "SUBDIR" || !HeldFolderPath(folder).Contains(wxS("/TuneDeck.new")))
            return;
        ASSERT_EQ(::renameat(folder, name.c_str(), AT_FDCWD, (root / "made").c_str()), 0);
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
        const CDescriptor theirs(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(theirs.IsOpen());
        PlantFile(theirs.Get(), "THEIRS.TXT", "theirs");
        swapped = true;
    };
    const ESaveStep saved = SaveAsTheWindow(io, setFolder, "ANEW", window);
    io.beforeOpenAt = nullptr;
    ASSERT_TRUE(swapped);
    EXPECT_EQ(saved, ESaveStep::Failed);
    EXPECT_EQ(Tree(set / "TuneDeck"), before);
    EXPECT_TRUE(SomewhereBelow(set, "theirs"));
    // Their folder holds their file alone: nothing of the save's went in.
    for (const auto& [path, bytes] : Tree(set))
        if (bytes == "theirs")
            EXPECT_EQ(Tree((set / path).parent_path()),
                      (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}))
                << path;
}

// A save is numbered past the marks of the TuneDeck it compared, read from
// that folder: another program's folder with marks of its own, put under
// the TuneDeck's name while they are read (and moved away again), numbers
// nothing.
TEST_F(SaveWriteTest, SaveIsNumberedByTheTuneDeckItCompared)
{
    ASSERT_TRUE(SaveBook(io, set, "first").saved);
    const auto installedNumber = [&] {
        CLocalSetFolderIO local;
        CSetRecord record;
        EXPECT_EQ(record.Read(local, setfoldertest::Held(local, setFolder)).value,
                  EMarkFile::Present);
        return record.tuneDeck ? record.tuneDeck->number : 0;
    };
    const uint64_t first = installedNumber();
    const fs::path decoy = root / "Decoy";
    WriteFile(decoy / "SONGDB.TDD" / "BANK01.TDD", "theirs");
    WriteFile(decoy / ".TDEditBuild", SaveMarkText(first + 40));
    WriteFile(decoy / ".TDEditDone", SaveMarkText(first + 40));
    const wxString marks = JoinPath(JoinPath(setFolder, wxS("TuneDeck")), wxS(".TDEditBuild"));
    const size_t stepsBefore = io.steps.size();
    bool locked = false;
    bool swapped = false;
    bool read = false;
    const auto swap = [&](bool in) {
        fs::rename(set / "TuneDeck", in ? root / "Ours" : decoy);
        fs::rename(in ? decoy : root / "Ours", set / "TuneDeck");
        swapped = in;
    };
    io.lockFault = [&](const wxString& path) {
        if (path == setFolder) locked = true;
        return 0;
    };
    // The decoy stands under the name for each look at the marks after the
    // SET was locked and before the build is made, and only then.
    io.examinationFault = [&](const wxString& path) {
        if (swapped && path != marks) swap(false);
        if (locked && io.steps.size() == stepsBefore && !swapped && path == marks) {
            swap(true);
            read = true;
        }
        return 0;
    };
    const setfoldertest::SSavedBook second = SaveBook(io, set, "second");
    io.lockFault = nullptr;
    io.examinationFault = nullptr;
    ASSERT_TRUE(read);
    ASSERT_FALSE(swapped);
    ASSERT_TRUE(second.saved) << second.error;
    EXPECT_EQ(installedNumber(), first + 1);
    EXPECT_EQ(ReadFile(decoy / ".TDEditBuild"), SaveMarkText(first + 40));
}

// The marks of a save come out of the build it made and put in place,
// wherever it is named by then: another program that moves it away and
// puts a folder of its own under the TuneDeck's name, holding the same
// files (linked), loses nothing of that folder.
TEST_F(SaveWriteTest, MarksComeOutOfTheBuildTheSaveMadeOnly)
{
    const fs::path moved = set / "Moved";
    bool planted = false;
    io.before = [&](const std::string& step) {
        if (planted || step != std::string("record ") + kRecordFile ||
            !fs::is_directory(set / "TuneDeck"))
            return;
        fs::rename(set / "TuneDeck", moved);
        fs::create_directories(set / "TuneDeck");
        for (const char* mark : {".TDEditBuild", ".TDEditDone", ".TDEditWritten"})
            fs::create_hard_link(moved / mark, set / "TuneDeck" / mark);
        planted = true;
    };
    const setfoldertest::SSavedBook saved = SaveBook(io, set, "first");
    io.before = nullptr;
    ASSERT_TRUE(planted);
    EXPECT_TRUE(saved.saved) << saved.error;
    EXPECT_EQ(Names(set / "TuneDeck"),
              (std::set<std::string>{".TDEditBuild", ".TDEditDone", ".TDEditWritten"}));
    EXPECT_EQ(Names(moved), (std::set<std::string>{"LISTDB.TDL", "SONGDB.TDD"}));
}
