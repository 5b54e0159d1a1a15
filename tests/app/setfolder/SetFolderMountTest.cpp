// Saves of a SET where mounts meet it: a folder bound inside the TuneDeck
// keeps every file of its own when the old TuneDeck is removed, a SET on an
// overlay whose layers are file systems of their own is saved, or refused
// with the reason and what it means, without leaving a build behind, and a
// TuneDeck that is a mount point is said to be one; on an exFAT stick and
// on the local disk, no mark outlives its save in the TuneDeck, so that a
// user's copy of it is never taken for what a save left. The mounts are
// made in a namespace of their own (tests/songdb/support/PrivateMounts.h);
// without the right to mount, the tests are skipped.
#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"
#include "tests/app/setfolder/StickMedium.h"
#include "tests/songdb/support/PrivateMounts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using filetest::PrivateMounts;

using setfoldertest::Held;
using setfoldertest::kSetUnchanged;
using setfoldertest::OnLoopMedium;
using setfoldertest::OnStick;
using setfoldertest::RunCommand;
using setfoldertest::SLoopMedium;
using setfoldertest::Names;
using setfoldertest::ReadFile;
using setfoldertest::SaveBook;
using setfoldertest::SSavedBook;
using setfoldertest::Tree;
using setfoldertest::WriteFile;

// Every file below folder with its bytes, and every folder ("/" after it).
std::set<std::string> Contents(const fs::path& folder)
{
    std::set<std::string> out;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(item.path(), folder).string();
        out.insert(item.is_directory() ? name + "/" : name + " = " + ReadFile(item.path()));
    }
    return out;
}

// The reason the system gives for an error, as messages end with it.
wxString Reason(int error) { return wxString::FromUTF8(std::strerror(error)); }

// A TuneDeck as opening read it: its entries and lists, and a member the
// editor does not read.
void MakeSet(const fs::path& set)
{
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
    WriteFile(set / "TuneDeck" / "NOTES" / "setlist.txt", "the user's notes");
}

// What the SET's TuneDeck holds, without the marks of the save that wrote
// it.
std::set<std::string> SavedTuneDeck(const fs::path& set)
{
    std::set<std::string> contents = Contents(set / "TuneDeck");
    for (const wxChar* mark : {kBuildMarkName, kDoneMarkName, kRemovalMarkName, kWrittenMarkName}) {
        const std::string name = wxString(mark).utf8_string() + " = ";
        for (auto it = contents.begin(); it != contents.end();)
            it = it->compare(0, name.size(), name) == 0 ? contents.erase(it) : std::next(it);
    }
    return contents;
}

const std::set<std::string> kSavedTuneDeck = {
    "SONGDB.TDD/", "SONGDB.TDD/BANK01.TDD = new entries",  "LISTDB.TDL = new lists",
    "NOTES/",      "NOTES/setlist.txt = the user's notes",
};

class SetFolderMountTest : public ::testing::Test {
protected:
    fs::path root =
        fs::temp_directory_path() /
        ("tdedit-mounts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The file system the tests examine through.
    CLocalSetFolderIO io;
};

// The mount that holds a SET folder: a medium unmounted leaves the
// folder's path on the file system it was mounted on (another place, also
// once the folder is not there), while the same medium mounted again at its
// place is the same place, whatever the system numbered anew.
TEST_F(SetFolderMountTest, MediumUnmountedIsAnotherPlaceAndMountedAgainTheSame)
{
    const fs::path stick = root / "stick";
    fs::create_directories(stick);
    const wxString set = wxString::FromUTF8((stick / "A.SET").string());
    SMountPlace below;
    ASSERT_TRUE(MountHolding(io, wxString::FromUTF8(root.string()), below).Ok());
    const std::string refused = PrivateMounts::Run([&] {
        PrivateMounts::Mount("tdstick", stick, "tmpfs", 0, "size=1m");
        MakeSet(stick / "A.SET");
        CLocalSetFolderIO io;
        SMountPlace opened;
        ASSERT_TRUE(MountHolding(io, set, opened).Ok());
        EXPECT_EQ(opened.point, stick.string());
        EXPECT_EQ(opened.type, "tmpfs");
        EXPECT_EQ(opened.source, "tdstick");
        ASSERT_EQ(::umount2(stick.c_str(), 0), 0) << std::strerror(errno);
        SMountPlace gone;
        ASSERT_TRUE(MountHolding(io, set, gone).Ok());
        EXPECT_NE(gone, opened);
        EXPECT_EQ(gone, below);
        PrivateMounts::Mount("tdstick", stick, "tmpfs", 0, "size=1m");
        SMountPlace back;
        ASSERT_TRUE(MountHolding(io, set, back).Ok());
        EXPECT_EQ(back, opened);
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// Lines of the mount table as the system writes them: blanks and other
// separators in a place escaped as octal, optional fields of any number.
TEST(MountTableTest, LinesAreReadAsTheSystemWritesThem)
{
    struct SRow {
        const char* name;
        const char* line;
        uint64_t id;
        bool read;
        SMountPlace place;
    };
    const SRow rows[] = {
        {"a stick",
         "41 28 8:17 / /media/user/MY\\040STICK rw,nosuid shared:30 - exfat /dev/sdb1 rw",
         41,
         true,
         {"/media/user/MY STICK", "/", "/dev/sdb1", "exfat"}},
        {"a folder bound",
         "52 28 0:35 /sets /mnt/bound rw - ext4 /dev/vda rw",
         52,
         true,
         {"/mnt/bound", "/sets", "/dev/vda", "ext4"}},
        {"two optional fields",
         "60 1 0:5 / /a rw shared:1 master:2 - tmpfs tdstick rw",
         60,
         true,
         {"/a", "/", "tdstick", "tmpfs"}},
        {"another mount's line", "41 28 8:17 / /media/x rw - exfat /dev/sdb1 rw", 42, false, {}},
        {"a line cut short", "41 28 8:17 / /media/x rw", 41, false, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SMountPlace place;
        EXPECT_EQ(ParseMountLine(row.line, row.id, place), row.read);
        if (row.read) EXPECT_EQ(place, row.place);
    }
}

// A folder of the same file system bound at TuneDeck/BIND: its files report
// the very device of the TuneDeck. The save puts the new TuneDeck (with a
// copy of what BIND held) in place; the old one cannot go while the folder
// is bound in it, and the save says so instead of emptying the bound folder.
TEST_F(SetFolderMountTest, FolderBoundInTheTuneDeckKeepsEveryFile)
{
    const fs::path set = root / "A.SET";
    const fs::path outside = root / "outside";
    MakeSet(set);
    fs::create_directories(set / "TuneDeck" / "BIND");
    WriteFile(outside / "notes.txt", "notes outside the SET");
    WriteFile(outside / "deep" / "song.mid", std::string("MThd\0\0\0\6", 8));
    const std::set<std::string> outsideBefore = Contents(outside);
    const std::string refused = PrivateMounts::Run([&] {
        PrivateMounts::Mount(outside.string(), set / "TuneDeck" / "BIND", nullptr, MS_BIND);
        CLocalSetFolderIO io;
        const SSavedBook saved = SaveBook(io, set);
        EXPECT_TRUE(saved.saved) << saved.error;
        ASSERT_EQ(saved.leftBehind.size(), 1u);
        EXPECT_NE(saved.leftBehind[0].Find(wxS("could not be removed")), wxNOT_FOUND)
            << saved.leftBehind[0];
        EXPECT_TRUE(saved.leftBehind[0].EndsWith(wxS(":\r\n") + Reason(EBUSY)))
            << saved.leftBehind[0];
        EXPECT_EQ(Contents(outside), outsideBefore);
        std::set<std::string> tuneDeck = kSavedTuneDeck;
        for (const std::string& item : outsideBefore) tuneDeck.insert("BIND/" + item);
        tuneDeck.insert("BIND/");
        EXPECT_EQ(SavedTuneDeck(set), tuneDeck);
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
    EXPECT_EQ(Contents(outside), outsideBefore);
}

// A SET on an overlay of two file systems of their own, its TuneDeck in the
// lower layer: every file there reports its layer's device, and the swap
// in one step is refused with EXDEV. Where the overlay can move the lower
// layer's folders, the save succeeds and the old TuneDeck goes whole; where
// it cannot, no rename can move the TuneDeck aside, and the save fails with
// the reason, leaving the SET as it was. Either way no build stays.
TEST_F(SetFolderMountTest, SetOnAnOverlay)
{
    struct Row {
        const char* name;
        const char* option;
        bool saves;
    };
    const Row rows[] = {
        {"folders of the lower layer can move", "redirect_dir=on", true},
        {"folders of the lower layer cannot move", "redirect_dir=off", false},
    };
    std::string skipped;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path base = root / row.option;
        const fs::path lower = base / "lower";
        const fs::path upper = base / "upper";
        const fs::path merged = base / "merged";
        for (const fs::path& folder : {lower, upper, merged}) fs::create_directories(folder);
        const std::string refused = PrivateMounts::Run([&] {
            PrivateMounts::Mount("tdlower", lower, "tmpfs", 0, "size=1m");
            PrivateMounts::Mount("tdupper", upper, "tmpfs", 0, "size=1m");
            MakeSet(lower / "A.SET");
            fs::create_directories(upper / "layer");
            fs::create_directories(upper / "scratch");
            PrivateMounts::Mount(
                "tdoverlay", merged, "overlay", 0,
                "lowerdir=" + lower.string() + ",upperdir=" + (upper / "layer").string() +
                    ",workdir=" + (upper / "scratch").string() + ",xino=off," + row.option +
                    (PrivateMounts::InUserNamespace() ? ",userxattr" : ""));
            const fs::path set = merged / "A.SET";
            const std::set<std::string> before = Contents(set);
            CLocalSetFolderIO io;
            const SSavedBook saved = SaveBook(io, set);
            EXPECT_EQ(saved.saved, row.saves) << saved.error;
            EXPECT_TRUE(saved.leftBehind.empty())
                << (saved.leftBehind.empty() ? wxString() : saved.leftBehind[0]);
            EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
            if (row.saves) {
                EXPECT_EQ(SavedTuneDeck(set), kSavedTuneDeck);
            } else {
                // The reason, and what it means: the TuneDeck cannot move.
                EXPECT_TRUE(saved.error.EndsWith(
                    wxS(":\r\n") + Reason(EXDEV) +
                    wxS(".\r\nThis file system cannot move the folder '") +
                    wxString::FromUTF8((set / "TuneDeck").string()) +
                    wxS("' (as an overlay cannot move a folder of its lower layer).") +
                    kSetUnchanged))
                    << saved.error;
                EXPECT_EQ(Contents(set), before);
            }
        });
        // A row the system refuses to mount is skipped; the others run.
        if (!refused.empty()) skipped += std::string(row.name) + ": " + refused + "\n";
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The local file system whose swap in one step answers EBUSY, as for a
// folder in use on some file systems.
class BusySwapIO : public CLocalSetFolderIO {
public:
    CIOResult Exchange(int, const std::string&, const std::string&) override
    {
        return CIOResult::Failure(EBUSY);
    }
};

// A TuneDeck that cannot be replaced because it is busy: a TuneDeck that is
// a mount point (a medium mounted there) is said to be one; any other is
// said to be maybe open in another application. Either way the save fails
// and the SET stays as it was, without a build.
TEST_F(SetFolderMountTest, BusyTuneDeckSaysWhy)
{
    struct Row {
        const char* name;
        bool mounted;
        wxString hint;  // after the reason
    };
    const fs::path set = root / "A.SET";
    const Row rows[] = {
        {"a mount point", true,
         wxS("The folder '") + wxString::FromUTF8((set / "TuneDeck").string()) +
             wxS("' is a mount point (a medium or another folder is mounted there), which "
                 "cannot be moved.") +
             kSetUnchanged},
        {"in use", false,
         wxS("Please check that it is not open in another application.") + kSetUnchanged},
    };
    std::string skipped;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        fs::create_directories(set / "TuneDeck");
        const auto save = [&] {
            MakeSet(set);
            const std::set<std::string> before = Contents(set);
            BusySwapIO busy;
            CLocalSetFolderIO local;
            const SSavedBook saved = row.mounted ? SaveBook(local, set) : SaveBook(busy, set);
            EXPECT_FALSE(saved.saved);
            EXPECT_TRUE(
                saved.error.EndsWith(wxS(":\r\n") + Reason(EBUSY) + wxS(".\r\n") + row.hint))
                << saved.error;
            EXPECT_EQ(Contents(set), before);
        };
        if (!row.mounted) {
            save();
            continue;
        }
        const std::string refused = PrivateMounts::Run([&] {
            PrivateMounts::Mount("tdtunedeck", set / "TuneDeck", "tmpfs", 0, "size=1m");
            save();
        });
        if (!refused.empty()) skipped += std::string(row.name) + ": " + refused + "\n";
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The local file system with the swap in one step refused as an overlay
// refuses it: the save goes by the two renames.
class CrossDeviceSwapIO : public CLocalSetFolderIO {
public:
    CIOResult Exchange(int, const std::string&, const std::string&) override
    {
        return CIOResult::Failure(EXDEV);
    }
};

TEST_F(SetFolderMountTest, SwapRefusedAcrossDevicesGoesByRenames)
{
    const fs::path set = root / "A.SET";
    MakeSet(set);
    CrossDeviceSwapIO io;
    const SSavedBook saved = SaveBook(io, set);
    EXPECT_TRUE(saved.saved) << saved.error;
    EXPECT_TRUE(saved.leftBehind.empty());
    EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
    EXPECT_EQ(SavedTuneDeck(set), kSavedTuneDeck);
}

ino_t InodeOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A stick that numbers its inodes anew at each mount (exFAT through FUSE,
// Debian's exfat-fuse, on a loop device): a SET opened (its TuneDeck
// recorded), the stick unmounted and mounted again, other entries looked
// up first so that every inode number of the TuneDeck changes. The save's
// check finds the TuneDeck as it was opened, and the save replaces it.
// Skipped where the test may not mount, or exfat-fuse is not installed.
TEST_F(SetFolderMountTest, StickMountedAgainIsNoChange)
{
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const auto mountAgain = [&] {
            stick.unmountMedium();
            return stick.mountMedium();
        };
        const fs::path set = stick.mount / "A.SET";
        MakeSet(set);
        WriteFile(set / "STYLE" / "BANK01.STY", "styles");
        WriteFile(set / "OTHER" / "a" / "b" / "c.txt", "other");
        // The SET as it is read from the stick.
        if (!mountAgain()) return;
        const wxString setFolder = wxString::FromUTF8(set.string());
        const fs::path bank = set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD";
        const ino_t before = InodeOf(bank);
        STuneDeckSnapshot opened;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, opened).value, ETuneDeckState::Recorded);
        if (!mountAgain()) return;
        // A file manager looks elsewhere first.
        for (const char* other : {"OTHER/a/b/c.txt", "STYLE/BANK01.STY"})
            EXPECT_NE(InodeOf(set / other), ino_t(0));
        EXPECT_NE(InodeOf(bank), before) << "the stick kept its inode numbers";
        STuneDeckSnapshot again;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, again).value, ETuneDeckState::Recorded);
        EXPECT_TRUE(SameTuneDeck(opened, again));
        CLocalSetFolderIO io;
        CTuneDeckSave save(io, setFolder);
        ASSERT_EQ(save.Begin(opened), ESaveStep::Done) << save.GetError();
        WriteFile(fs::path(save.GetBuilding().utf8_string()) / "SONGDB.TDD" / "BANK01.TDD",
                  "new entries");
        WriteFile(fs::path(save.GetBuilding().utf8_string()) / "LISTDB.TDL", "new lists");
        ASSERT_TRUE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")}));
        EXPECT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        save.ReleaseLocks();
        EXPECT_EQ(SavedTuneDeck(set), kSavedTuneDeck);
        EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "STYLE", "OTHER"}));
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// The stick keeps no change time: another program (the instrument, a sync
// tool that keeps file times) rewrites a bank in place with bytes of the
// same size and puts its modification time back. The digest of its content
// tells the change: the save does not replace the TuneDeck (the caller
// asks), also after the stick was mounted again.
TEST_F(SetFolderMountTest, BankRewrittenInPlaceOnAStickIsAChange)
{
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const fs::path set = stick.mount / "A.SET";
        MakeSet(set);
        const wxString setFolder = wxString::FromUTF8(set.string());
        const fs::path bank = set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD";
        STuneDeckSnapshot opened;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, opened).value, ETuneDeckState::Recorded);
        struct stat read {};
        ASSERT_EQ(::stat(bank.c_str(), &read), 0);
        {
            // In place: the same file, its bytes overwritten.
            std::fstream file(bank, std::ios::in | std::ios::out | std::ios::binary);
            file << "OLD ENTRIES";
        }
        const timespec times[2] = {read.st_atim, read.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, bank.c_str(), times, 0), 0) << errno;
        stick.unmountMedium();
        if (!stick.mountMedium()) return;
        struct stat now {};
        ASSERT_EQ(::stat(bank.c_str(), &now), 0);
        ASSERT_EQ(now.st_size, read.st_size);
        ASSERT_EQ(now.st_mtim.tv_sec, read.st_mtim.tv_sec);
        ASSERT_EQ(now.st_mtim.tv_nsec, read.st_mtim.tv_nsec);
        CLocalSetFolderIO io;
        CTuneDeckSave save(io, setFolder);
        EXPECT_EQ(save.Begin(opened), ESaveStep::Changed) << save.GetError();
        save.ReleaseLocks();
        EXPECT_EQ(ReadFile(bank), "OLD ENTRIES");
        EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// On the stick (no change times: each file the save made is recorded with
// the digest of its bytes) the TuneDeck a save installed is the one a look
// at it records, also once the stick was mounted again, so the window saves
// again without a question; a file another program rewrites in place there
// afterwards, its size and times kept, makes the next save ask.
TEST_F(SetFolderMountTest, TuneDeckASaveInstalledOnAStickIsTheOneFound)
{
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const fs::path set = stick.mount / "A.SET";
        MakeSet(set);
        const wxString setFolder = wxString::FromUTF8(set.string());
        CLocalSetFolderIO io;
        setfoldertest::SWindowRead window;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, window.agreed).value,
                  ETuneDeckState::Recorded);
        const STuneDeckSnapshot& agreed = window.agreed;
        const auto save = [&](const std::string& book) {
            return setfoldertest::SaveAsTheWindow(io, setFolder, book, window);
        };
        EXPECT_EQ(save("first"), ESaveStep::Done);
        ASSERT_EQ(agreed.state, STuneDeckSnapshot::EState::Present);
        for (const STuneDeckEntry& entry : agreed.entries)
            EXPECT_TRUE(entry.kind != EEntryKind::RegularFile || entry.digestKept) << entry.name;
        STuneDeckSnapshot now;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, now).value, ETuneDeckState::Recorded);
        EXPECT_TRUE(SameTuneDeck(agreed, now));
        EXPECT_EQ(save("second"), ESaveStep::Done);
        stick.unmountMedium();
        if (!stick.mountMedium()) return;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, now).value, ETuneDeckState::Recorded);
        EXPECT_TRUE(SameTuneDeck(agreed, now));
        EXPECT_EQ(save("third"), ESaveStep::Done);
        const fs::path lists = set / "TuneDeck" / "LISTDB.TDL";
        struct stat read {};
        ASSERT_EQ(::stat(lists.c_str(), &read), 0);
        {
            std::fstream file(lists, std::ios::in | std::ios::out | std::ios::binary);
            file << "THIRD LISTS";
        }
        const timespec times[2] = {read.st_atim, read.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, lists.c_str(), times, 0), 0) << errno;
        EXPECT_EQ(save("fourth"), ESaveStep::Changed);
        EXPECT_EQ(ReadFile(lists), "THIRD LISTS");
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// A disk that keeps inode numbers but no birth times (ext2 with 128-byte
// inodes) hands a freed number out again. A user's copy of the first
// TuneDeck ("cp -a", marks and file times and all: an earlier version left
// its marks in the TuneDeck), put back into the SET once the second save
// removed that TuneDeck, takes its number: the inode generation tells it
// apart, and the third save keeps it, named as a copy. (The numbers freed
// below it, the records' among them, are taken first, so that the copy
// takes that one.)
TEST_F(SetFolderMountTest, CopyUnderAReusedInodeNumberIsKept)
{
    if (::access("/usr/sbin/mkfs.ext2", X_OK) != 0)
        GTEST_SKIP() << "/usr/sbin/mkfs.ext2 is not installed (package e2fsprogs)";
    const std::string refused = OnLoopMedium(
        root, "/usr/sbin/mkfs.ext2 -q -F -I 128",
        [](const std::string& loop, const fs::path& mount, std::string& said) {
            if (::mount(loop.c_str(), mount.c_str(), "ext2", 0, nullptr) == 0) return true;
            said = std::strerror(errno);
            return false;
        },
        [&](SLoopMedium& disk) {
            const fs::path set = disk.mount / "A.SET";
            const fs::path backup = disk.mount / "MyBackup";
            MakeSet(set);
            CLocalSetFolderIO io;
            ASSERT_TRUE(SaveBook(io, set, "first").saved);
            SFolderIdentity first;
            ASSERT_TRUE(
                FolderIdentity(
                    io, setfoldertest::HeldAt(io, wxString::FromUTF8((set / "TuneDeck").string())),
                    first)
                    .Ok());
            EXPECT_FALSE(first.born);
            EXPECT_TRUE(first.generated);
            for (const wxChar* mark : {kBuildMarkName, kDoneMarkName})
                WriteFile(set / "TuneDeck" / wxString(mark).utf8_string(),
                          SaveMarkText(SSaveMark{1, first, "none", false}));
            std::string output;
            ASSERT_TRUE(
                RunCommand("cp -a " + (set / "TuneDeck").string() + " " + backup.string(), output))
                << output;
            const std::set<std::string> copied = Contents(backup);
            const SSavedBook second = SaveBook(io, set, "second");
            ASSERT_TRUE(second.saved) << second.error;
            std::string secondSaid;
            for (const wxString& line : second.leftBehind) secondSaid += line.utf8_string() + "\n";
            std::string beside;
            for (const auto& item : fs::directory_iterator(set))
                beside += item.path().filename().string() + " " +
                          std::to_string(InodeOf(item.path())) + "\n";
            // Folders are made beside the TuneDeck until the disk hands out
            // the number the first TuneDeck had (it need not hand out its
            // lowest free one first); the copy is made into that folder, with
            // the folder's own attributes, and takes its name.
            fs::path reused;
            std::vector<fs::path> fillers;
            for (int k = 0; k < 4096 && reused.empty(); ++k) {
                const fs::path filler = set / ("filler" + std::to_string(k));
                std::error_code made;
                if (!fs::create_directory(filler, made)) break;
                if (InodeOf(filler) == first.inode)
                    reused = filler;
                else
                    fillers.push_back(filler);
            }
            for (const fs::path& filler : fillers) fs::remove(filler);
            ASSERT_FALSE(reused.empty())
                << "the disk did not hand the number out again; the second save said:\n"
                << secondSaid << "the SET held:\n"
                << beside;
            ASSERT_TRUE(RunCommand("cp -a " + backup.string() + "/. " + reused.string(), output))
                << output;
            fs::rename(reused, set / "TuneDeck.bak");
            ASSERT_EQ(InodeOf(set / "TuneDeck.bak"), first.inode);
            const SSavedBook third = SaveBook(io, set, "third");
            EXPECT_TRUE(third.saved) << third.error;
            // Named as the copy it is, never as the TuneDeck replaced.
            EXPECT_EQ(third.leftBehind,
                      std::vector<wxString>{
                          wxS("The folder '") +
                          wxString::FromUTF8((set / "TuneDeck.bak").string()) +
                          wxS("' carries the marks of a folder that a save made elsewhere (it is "
                              "a copy): nothing proves it this SET's, so it was kept.")});
            ASSERT_TRUE(fs::is_directory(set / "TuneDeck.bak"));
            EXPECT_EQ(Contents(set / "TuneDeck.bak"), copied);
        });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// On a stick that numbers its folders anew (exFAT through FUSE) equal bytes
// are no proof that a folder is the editor's: a user's backup of the
// TuneDeck inside the SET ("cp -r" or "cp -a", the marks of the save that
// wrote it going with it) holds exactly what the TuneDeck holds. A save
// without a change keeps it whole, byte for byte, and so does the save
// after it.
TEST_F(SetFolderMountTest, BackupOfTheTuneDeckOnAStickIsKept)
{
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const fs::path set = stick.mount / "A.SET";
        for (const char* copy : {"cp -r", "cp -a"}) {
            SCOPED_TRACE(copy);
            fs::remove_all(set);
            MakeSet(set);
            CLocalSetFolderIO io;
            ASSERT_TRUE(SaveBook(io, set, "first").saved);
            std::string output;
            ASSERT_TRUE(RunCommand(std::string(copy) + " " + (set / "TuneDeck").string() + " " +
                                       (set / "TuneDeck.bak").string(),
                                   output))
                << output;
            const std::set<std::string> backup = Contents(set / "TuneDeck.bak");
            for (const char* book : {"first", "second"}) {
                SCOPED_TRACE(book);
                const SSavedBook saved = SaveBook(io, set, book);
                EXPECT_TRUE(saved.saved) << saved.error;
                ASSERT_TRUE(fs::is_directory(set / "TuneDeck.bak"));
                // The backup stays as it was, byte for byte: no save writes
                // into it.
                EXPECT_EQ(Contents(set / "TuneDeck.bak"), backup);
                stick.unmountMedium();
                if (!stick.mountMedium()) return;
            }
        }
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// On a stick that numbers its folders anew (exFAT through FUSE) nothing
// proves a folder the editor's own. What a save killed at any step leaves
// there (an unfinished build, the previous TuneDeck whole, a TuneDeck half
// removed, a folder holding only its removal mark) the next save removes
// when nothing is lost with it, and otherwise keeps and names, at this save
// and at the next, after the stick was plugged in again. A whole build a
// save goes past is named by each save, and no longer offered: the
// TuneDeck the save installed is newer.
TEST_F(SetFolderMountTest, StickLeftoversAreRemovedOrNamedAndWholeBuildsOffered)
{
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const fs::path set = stick.mount / "A.SET";
        const wxString setFolder = wxString::FromUTF8(set.string());
        // The save's first step (from 0) of a kind after the step that
        // begins a part of it.
        const auto after = [](const std::vector<std::string>& steps, const std::string& begun,
                              const std::string& kind, int nth) {
            const auto from = std::find(steps.begin(), steps.end(), begun);
            int seen = 0;
            for (auto it = from; it != steps.end(); ++it)
                if (it->rfind(kind, 0) == 0 && ++seen == nth)
                    return static_cast<int>(it - steps.begin());
            return -1;
        };
        // The steps of a save over a TuneDeck a save of the editor wrote.
        fs::remove_all(set);
        MakeSet(set);
        CLocalSetFolderIO local;
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        FailingIO recording;
        ASSERT_TRUE(SaveBook(recording, set, "second").saved);
        const std::vector<std::string>& steps = recording.steps;
        const std::string removal = "mark " + wxString(kRemovalMarkName).utf8_string();
        struct Row {
            const char* name;
            int killAt;
        };
        const Row rows[] = {
            {"an unfinished build", after(steps, steps.front(), "sync TuneDeck.new", 1)},
            {"a whole build", after(steps, steps.front(), "exchange", 1)},
            {"the previous TuneDeck whole", after(steps, steps.front(), "exchange", 1) + 1},
            {"a TuneDeck half removed", after(steps, removal, "unlink", 2)},
            {"a folder holding only its removal mark",
             after(steps, removal, "unlink " + wxString(kRemovalMarkName).utf8_string(), 1)},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            ASSERT_GT(row.killAt, 0);
            fs::remove_all(set);
            MakeSet(set);
            ASSERT_TRUE(SaveBook(local, set, "first").saved);
            FailingIO killing;
            killing.killAt = row.killAt;
            EXPECT_THROW(SaveBook(killing, set, "second"), FailingIO::SKilled);
            std::set<std::string> left = Names(set);
            left.erase("TuneDeck");
            ASSERT_FALSE(left.empty());
            const wxString tuneDeck = setFolder + wxS("/TuneDeck");
            const wxString offered = FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck);
            for (int save = 0; save < 2; ++save) {
                SCOPED_TRACE(save == 0 ? "the next save" : "the save after it");
                const SSavedBook saved = SaveBook(local, set, "third");
                EXPECT_TRUE(saved.saved) << saved.error;
                EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
                // Each folder left is named, or offered at opening.
                for (const std::string& name : Names(set)) {
                    if (name == "TuneDeck") continue;
                    const wxString path = wxString::FromUTF8((set / name).string());
                    EXPECT_TRUE(std::any_of(saved.leftBehind.begin(), saved.leftBehind.end(),
                                            [&](const wxString& line) {
                                                return line.Find(wxS("'") + path + wxS("'")) !=
                                                       wxNOT_FOUND;
                                            }) ||
                                FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck) == path)
                        << name << " is left without a word";
                }
                // A build offered before the save is older than the
                // TuneDeck it installed: the save names it, and opening
                // offers nothing older than the TuneDeck in use.
                if (!offered.empty()) {
                    EXPECT_TRUE(
                        std::any_of(saved.leftBehind.begin(), saved.leftBehind.end(),
                                    [&](const wxString& line) {
                                        return line.Contains(wxS("'") + offered + wxS("'")) &&
                                               line.Contains(wxS("so opening does not offer it"));
                                    }));
                }
                EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, setFolder), tuneDeck), wxString());
                stick.unmountMedium();
                if (!stick.mountMedium()) return;
            }
        }
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// On a stick through FUSE, which keeps a removed file that is still open
// under a hidden name: another program removes a member of the TuneDeck
// while the save swaps (by two renames, as FUSE cannot swap in one step),
// and the save puts the TuneDeck back (Changed: the caller asks). The build
// it put back aside goes whole, its mark let go first, and nothing is
// named: no folder is left. A SET moved away while its save holds it, with
// another put under its name, is saved where it is.
TEST_F(SetFolderMountTest, StickPutBackAndMovedSetLeaveNothingBehind)
{
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const fs::path set = stick.mount / "A.SET";
        const wxString setFolder = wxString::FromUTF8(set.string());
        {
            SCOPED_TRACE("a member removed as the save swaps");
            MakeSet(set);
            FailingIO io;
            bool removed = false;
            io.before = [&](const std::string& step) {
                if (removed || step.rfind("exchange", 0) != 0) return;
                removed = true;
                fs::remove(set / "TuneDeck" / "NOTES" / "setlist.txt");
            };
            const SSavedBook saved = SaveBook(io, set);
            EXPECT_TRUE(removed);
            EXPECT_FALSE(saved.saved);
            EXPECT_TRUE(saved.error.Contains(wxS("was changed by another program"))) << saved.error;
            EXPECT_TRUE(saved.leftBehind.empty()) << saved.leftBehind.front();
            EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "old entries");
            EXPECT_FALSE(fs::exists(set / "TuneDeck" / "NOTES" / "setlist.txt"));
        }
        {
            SCOPED_TRACE("the SET moved away as the save swaps");
            fs::remove_all(set);
            MakeSet(set);
            const fs::path moved = stick.mount / "MOVED.SET";
            FailingIO io;
            bool ran = false;
            io.before = [&](const std::string& step) {
                if (ran || step.rfind("exchange", 0) != 0) return;
                ran = true;
                fs::rename(set, moved);
                WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");
            };
            const SSavedBook saved = SaveBook(io, set);
            EXPECT_TRUE(ran);
            EXPECT_TRUE(saved.saved) << saved.error;
            EXPECT_TRUE(saved.leftBehind.empty()) << saved.leftBehind.front();
            EXPECT_EQ(Names(moved), std::set<std::string>{"TuneDeck"});
            EXPECT_EQ(SavedTuneDeck(moved), kSavedTuneDeck);
            EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "another SET");
        }
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// ---- No mark outlives its save in the TuneDeck
//
// Each scenario runs on the local disk (which proves folders by inode and
// birth) and on the exFAT stick (where nothing proves a folder the
// editor's own).

// The mark files and folders of the editor in folder.
std::set<std::string> MarksIn(const fs::path& folder)
{
    std::set<std::string> marks;
    for (const std::string& name : Names(folder))
        if (IsMarkName(wxString::FromUTF8(name))) marks.insert(name);
    return marks;
}

// Whether a line of what a save left behind names the folder.
bool NamedIn(const std::vector<wxString>& lines, const fs::path& folder)
{
    const wxString quoted = wxS("'") + wxString::FromUTF8(folder.string()) + wxS("'");
    return std::any_of(lines.begin(), lines.end(),
                       [&](const wxString& line) { return line.Find(quoted) != wxNOT_FOUND; });
}

// What opening offers in the SET.
STuneDeckOffer::EKind OfferOf(const fs::path& set)
{
    const wxString setFolder = wxString::FromUTF8(set.string());
    CLocalSetFolderIO io;
    return FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)))
        .kind;
}

// The record beside the SET's TuneDeck, as it reads.
SSaveMark RecordOf(const fs::path& set)
{
    CLocalSetFolderIO io;
    SSaveMark record;
    EXPECT_EQ(
        ReadTuneDeckRecord(io, setfoldertest::Held(io, wxString::FromUTF8(set.string())), record)
            .value,
        EMarkFile::Present);
    return record;
}

// Runs scenario on the local disk, then on the stick; where the stick
// cannot be had, the test is skipped once the disk's half ran (a failure
// there still fails it), so that CTest shows the half not run.
void OnDiskAndStick(const fs::path& root, const std::function<void(const fs::path& set)>& scenario)
{
    {
        SCOPED_TRACE("on the local disk");
        scenario(root / "A.SET");
    }
    SCOPED_TRACE("on an exFAT stick");
    const std::string refused =
        OnStick(root, [&](SLoopMedium& stick) { scenario(stick.mount / "A.SET"); });
    if (!refused.empty()) GTEST_SKIP() << "the half on an exFAT stick did not run: " << refused;
}

// Whether set lies on the exFAT stick (where nothing proves a folder the
// editor's own), not on the local disk.
bool OnTheStick(const fs::path& set) { return set.parent_path().filename() == "medium"; }

// The line of a folder under the name of one a save leaves that carries no
// mark of the editor's: kept, and named.
wxString WithoutMarksLine(const fs::path& folder)
{
    return wxS("The folder '") + wxString::FromUTF8(folder.string()) +
           wxS("' has the name of a folder that a save leaves, but carries no mark of the "
               "editor's (it may be a copy, or a TuneDeck in use before), so it was kept.");
}

// A save takes its marks out of the TuneDeck it installed: the record
// beside it in the SET folder speaks for it (its number, the folder it
// names, what it replaced), and only for it. A copy of the TuneDeck carries
// no mark; a whole build that a later save left when it was killed before
// its swap is numbered after the record and offered at opening.
TEST_F(SetFolderMountTest, TuneDeckKeepsNoMarkOnceItsSaveIsDone)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        const wxString tuneDeck = wxString::FromUTF8((set / "TuneDeck").string());
        MakeSet(set);
        CLocalSetFolderIO local;
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        EXPECT_EQ(MarksIn(set / "TuneDeck"), std::set<std::string>{});
        EXPECT_EQ(SavedTuneDeck(set),
                  (std::set<std::string>{"SONGDB.TDD/", "SONGDB.TDD/BANK01.TDD = first entries",
                                         "LISTDB.TDL = first lists", "NOTES/",
                                         "NOTES/setlist.txt = the user's notes"}));
        const SSaveMark record = RecordOf(set);
        ASSERT_TRUE(record.folder.has_value());
        SFolderIdentity identity;
        ASSERT_TRUE(FolderIdentity(io, setfoldertest::HeldAt(io, tuneDeck), identity).Ok());
        EXPECT_NE(CompareIdentity(*record.folder, identity), EFolderOwnership::Disproven);
        const SFolderMarks marks = ReadFolderMarks(io, setfoldertest::HeldParent(io, tuneDeck),
                                                   setfoldertest::HeldAt(io, tuneDeck));
        EXPECT_EQ(marks.state, ESaveMarks::Complete);
        EXPECT_EQ(marks.mark, record);
        std::string output;
        ASSERT_TRUE(RunCommand(
            "cp -a " + (set / "TuneDeck").string() + " " + (set / "TuneDeck.bak").string(), output))
            << output;
        EXPECT_EQ(
            ReadFolderMarks(
                io,
                setfoldertest::HeldParent(io, wxString::FromUTF8((set / "TuneDeck.bak").string())),
                setfoldertest::HeldAt(io, wxString::FromUTF8((set / "TuneDeck.bak").string())))
                .state,
            ESaveMarks::None);
        fs::remove_all(set / "TuneDeck.bak");
        // A save killed as it swaps leaves its whole build.
        FailingIO recording;
        ASSERT_TRUE(SaveBook(recording, set, "second").saved);
        const auto exchange =
            std::find_if(recording.steps.begin(), recording.steps.end(),
                         [](const std::string& step) { return step.rfind("exchange", 0) == 0; });
        ASSERT_NE(exchange, recording.steps.end());
        const uint64_t before = RecordOf(set).number;
        EXPECT_EQ(before, record.number + 1);
        FailingIO killing;
        killing.killAt = static_cast<int>(exchange - recording.steps.begin());
        // (Of another size than the first: on the stick, whose times are
        // coarse, its fingerprint is not the first TuneDeck's.)
        EXPECT_THROW(SaveBook(killing, set, "killed"), FailingIO::SKilled);
        const fs::path build = set / "TuneDeck.new";
        SFolderMarks built =
            ReadFolderMarks(io, setfoldertest::HeldParent(io, wxString::FromUTF8(build.string())),
                            setfoldertest::HeldAt(io, wxString::FromUTF8(build.string())));
        EXPECT_EQ(built.state, ESaveMarks::Complete);
        EXPECT_EQ(built.mark.number, before + 1);
        EXPECT_EQ(FindNewerTuneDeckCopy(io, Held(io, wxString::FromUTF8(set.string())), tuneDeck),
                  wxString::FromUTF8(build.string()));
        EXPECT_EQ(OfferOf(set), STuneDeckOffer::EKind::Offer);
    });
}

// A save killed, or failing, at each step of taking its marks out of the
// TuneDeck (the record, the build mark, the done mark) has saved; the next
// save finishes the work: its TuneDeck carries no mark, the record names
// it, nothing else is left in the SET, and opening offers nothing.
TEST_F(SetFolderMountTest, MarksLeftInTheTuneDeckAreFinishedByTheNextSave)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        const wxString tuneDeck = wxString::FromUTF8((set / "TuneDeck").string());
        fs::remove_all(set);
        MakeSet(set);
        CLocalSetFolderIO local;
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        FailingIO recording;
        ASSERT_TRUE(SaveBook(recording, set, "second").saved);
        const std::vector<std::string>& steps = recording.steps;
        const std::string build = "unlink " + wxString(kBuildMarkName).utf8_string();
        const std::string done = "unlink " + wxString(kDoneMarkName).utf8_string();
        // The record that names the TuneDeck installed: the last one (the
        // first names the build in progress).
        const auto last = [&](const std::string& step) {
            const auto found = std::find(steps.rbegin(), steps.rend(), step);
            return found == steps.rend() ? -1 : static_cast<int>(steps.rend() - found) - 1;
        };
        const int record = last("record " + setfoldertest::kRecordFile);
        ASSERT_GT(record, 0) << "no save records its TuneDeck";
        // The marks go after the record, the build mark first.
        const auto after = [&](const std::string& step) {
            const auto found = std::find(steps.begin() + record, steps.end(), step);
            return found == steps.end() ? -1 : static_cast<int>(found - steps.begin());
        };
        struct Row {
            const char* name;
            int step;
        };
        const Row rows[] = {
            {"the record", record},
            {"the build mark", after(build)},
            {"the done mark", after(done)},
        };
        for (const Row& row : rows) {
            for (const bool kill : {true, false}) {
                SCOPED_TRACE(std::string(row.name) + (kill ? ", killed" : ", failing"));
                ASSERT_GT(row.step, record - 1);
                fs::remove_all(set);
                MakeSet(set);
                ASSERT_TRUE(SaveBook(local, set, "first").saved);
                FailingIO stopping;
                if (kill) {
                    stopping.killAt = row.step;
                    EXPECT_THROW(SaveBook(stopping, set, "second"), FailingIO::SKilled);
                } else {
                    stopping.failing.insert(row.step);
                    const SSavedBook saved = SaveBook(stopping, set, "second");
                    EXPECT_TRUE(saved.saved) << saved.error;
                    // A mark that stays is said, and so are all of them
                    // where the record that speaks for them could not be
                    // written.
                    ASSERT_EQ(saved.leftBehind.size(), 1u);
                    EXPECT_TRUE(saved.leftBehind[0].StartsWith(
                        wxS("The marks of this save could not be taken out of the TuneDeck")))
                        << saved.leftBehind[0].utf8_string();
                }
                EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "second lists");
                EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
                const SSavedBook next = SaveBook(local, set, "third");
                EXPECT_TRUE(next.saved) << next.error;
                EXPECT_TRUE(next.leftBehind.empty());
                EXPECT_EQ(MarksIn(set / "TuneDeck"), std::set<std::string>{});
                EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
                EXPECT_EQ(ReadFolderMarks(io, setfoldertest::HeldParent(io, tuneDeck),
                                          setfoldertest::HeldAt(io, tuneDeck))
                              .mark,
                          RecordOf(set));
                EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
                EXPECT_EQ(OfferOf(set), STuneDeckOffer::EKind::None);
            }
        }
    });
}

// A TuneDeck that an earlier version left marked (marks of the earliest
// form, or naming their folder), and a user's "cp -a" copy of it, marks
// and all: the next save leaves no mark in the TuneDeck it installs, and
// never offers the copy (its marks are the TuneDeck's own), writes into it
// or removes it; nor does opening offer it, then or after a later save.
TEST_F(SetFolderMountTest, TuneDeckThatAnEarlierVersionMarkedIsCleaned)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        struct Row {
            const char* name;
            bool naming;  // the marks name their folder
        };
        for (const Row& row : {Row{"marks of the earliest form", false},
                               Row{"marks that name their folder", true}}) {
            SCOPED_TRACE(row.name);
            fs::remove_all(set);
            MakeSet(set);
            const wxString tuneDeck = wxString::FromUTF8((set / "TuneDeck").string());
            SFolderIdentity identity;
            ASSERT_TRUE(FolderIdentity(io, setfoldertest::HeldAt(io, tuneDeck), identity).Ok());
            const std::string marks =
                row.naming ? SaveMarkText(SSaveMark{5, identity, "none", false}) : SaveMarkText(5);
            for (const wxChar* mark : {kBuildMarkName, kDoneMarkName})
                WriteFile(set / "TuneDeck" / wxString(mark).utf8_string(), marks);
            std::string output;
            const fs::path copy = set / "TuneDeck.bak";
            ASSERT_TRUE(
                RunCommand("cp -a " + (set / "TuneDeck").string() + " " + copy.string(), output))
                << output;
            const std::set<std::string> copied = Contents(copy);
            CLocalSetFolderIO local;
            for (const char* book : {"second", "third"}) {
                SCOPED_TRACE(book);
                const SSavedBook saved = SaveBook(local, set, book);
                EXPECT_TRUE(saved.saved) << saved.error;
                EXPECT_EQ(MarksIn(set / "TuneDeck"), std::set<std::string>{});
                EXPECT_EQ(RecordOf(set).number, std::string(book) == "second" ? 6u : 7u);
                ASSERT_TRUE(fs::is_directory(copy));
                EXPECT_EQ(Contents(copy), copied);
                EXPECT_EQ(OfferOf(set), STuneDeckOffer::EKind::None);
            }
        }
    });
}

// A user's backup of the TuneDeck in the SET ("cp -r" or "cp -a"), then a
// save without a change: the backup is neither removed nor named as what a
// save left (it is named as a folder without the editor's marks, under a
// name its saves use), and opening does not offer it.
TEST_F(SetFolderMountTest, UsersBackupIsNeitherRemovedNorOfferedNorTakenForASaves)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        for (const char* copying : {"cp -r", "cp -a"}) {
            SCOPED_TRACE(copying);
            fs::remove_all(set);
            MakeSet(set);
            CLocalSetFolderIO local;
            ASSERT_TRUE(SaveBook(local, set, "first").saved);
            const fs::path backup = set / "TuneDeck.bak";
            std::string output;
            ASSERT_TRUE(RunCommand(std::string(copying) + " " + (set / "TuneDeck").string() + " " +
                                       backup.string(),
                                   output))
                << output;
            const std::set<std::string> copied = Contents(backup);
            const SSavedBook saved = SaveBook(local, set, "first");
            EXPECT_TRUE(saved.saved) << saved.error;
            ASSERT_TRUE(fs::is_directory(backup));
            EXPECT_EQ(Contents(backup), copied);
            EXPECT_EQ(saved.leftBehind, std::vector<wxString>{WithoutMarksLine(backup)});
            EXPECT_EQ(OfferOf(set), STuneDeckOffer::EKind::None);
        }
    });
}

// A user's "cp -a" backup of the TuneDeck between two saves, and a third
// save: no save writes into it or names it as a save's build (each names
// it as a folder without the editor's marks), and opening never offers it,
// so no answer brings the first book back over the later ones.
TEST_F(SetFolderMountTest, UsersBackupBetweenSavesIsNeverOfferedNorWrittenInto)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        fs::remove_all(set);
        MakeSet(set);
        CLocalSetFolderIO local;
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        const fs::path backup = set / "TuneDeck.bak";
        std::string output;
        ASSERT_TRUE(
            RunCommand("cp -a " + (set / "TuneDeck").string() + " " + backup.string(), output))
            << output;
        const std::set<std::string> copied = Contents(backup);
        for (const char* book : {"second", "third"}) {
            SCOPED_TRACE(book);
            const SSavedBook saved = SaveBook(local, set, book);
            EXPECT_TRUE(saved.saved) << saved.error;
            EXPECT_EQ(saved.leftBehind, std::vector<wxString>{WithoutMarksLine(backup)});
            ASSERT_TRUE(fs::is_directory(backup));
            EXPECT_EQ(Contents(backup), copied);
            EXPECT_EQ(OfferOf(set), STuneDeckOffer::EKind::None);
        }
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
    });
}

// A user's own backup made by moving the TuneDeck a save installed aside
// (and copying it back: "mv TuneDeck TuneDeck.bak; cp -a TuneDeck.bak
// TuneDeck"): no save left it, and no word says one was interrupted. On the
// disk the record proves it the very folder that save installed, and the
// save after names it so; on a stick nothing proves it, and it is a folder
// without the editor's marks. Nothing offers it over the later books, nor
// writes into it.
TEST_F(SetFolderMountTest, TuneDeckMovedAsideByTheUserIsNoInterruptedSaves)
{
    struct SRow {
        const char* name;
        bool copiedBack;
    };
    const SRow rows[] = {
        {"moved aside and copied back", true},
        {"moved aside alone", false},
    };
    OnDiskAndStick(root, [&](const fs::path& set) {
        for (const SRow& row : rows) {
            SCOPED_TRACE(row.name);
            fs::remove_all(set);
            MakeSet(set);
            CLocalSetFolderIO local;
            ASSERT_TRUE(SaveBook(local, set, "first").saved);
            const fs::path backup = set / "TuneDeck.bak";
            std::string command = "mv " + (set / "TuneDeck").string() + " " + backup.string();
            if (row.copiedBack)
                command += " && cp -a " + backup.string() + " " + (set / "TuneDeck").string();
            std::string output;
            ASSERT_TRUE(RunCommand(command, output)) << output;
            const std::set<std::string> held = Contents(backup);
            if (!row.copiedBack) {
                // Opening offers it as a copy the SET holds, not as one a
                // save left.
                const wxString setFolder = wxString::FromUTF8(set.string());
                const STuneDeckOffer offer = FindTuneDeckOffer(
                    io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
                ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
                EXPECT_EQ(offer.text, wxS("The SET has no TuneDeck folder, but it holds a "
                                          "complete copy of a TuneDeck in '") +
                                          wxString::FromUTF8(backup.string()) +
                                          wxS("'.\r\nDo you want to restore it?"));
                continue;
            }
            for (const char* book : {"second", "third"}) {
                SCOPED_TRACE(book);
                const SSavedBook saved = SaveBook(local, set, book);
                EXPECT_TRUE(saved.saved) << saved.error;
                const wxString line =
                    OnTheStick(set) || std::string(book) == "third"
                        ? WithoutMarksLine(backup)
                        : wxS("The folder '") + wxString::FromUTF8(backup.string()) +
                              wxS("' is the TuneDeck that a save installed, since moved away "
                                  "from the name 'TuneDeck' (save 1); this save came after it, "
                                  "so opening does not offer it: it is kept.");
                EXPECT_EQ(saved.leftBehind, std::vector<wxString>{line});
                EXPECT_EQ(Contents(backup), held);
                EXPECT_EQ(OfferOf(set), STuneDeckOffer::EKind::None);
            }
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "third lists");
        }
    });
}

// A TuneDeck folder spelt otherwise ("tunedeck", "TUNEDECK") keeps its
// spelling through saves, on the disk and on a stick that ignores case,
// and nothing else stays beside it.
TEST_F(SetFolderMountTest, TuneDeckKeepsItsSpellingOnEveryMedium)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        for (const char* spelling : {"tunedeck", "TUNEDECK"}) {
            SCOPED_TRACE(spelling);
            fs::remove_all(set);
            WriteFile(set / spelling / "SONGDB.TDD" / "BANK01.TDD", "old entries");
            WriteFile(set / spelling / "LISTDB.TDL", "old lists");
            CLocalSetFolderIO local;
            for (const char* book : {"first", "second"}) {
                SCOPED_TRACE(book);
                const SSavedBook saved = SaveBook(local, set, book);
                EXPECT_TRUE(saved.saved) << saved.error;
                EXPECT_EQ(saved.leftBehind, std::vector<wxString>());
                EXPECT_EQ(Names(set), std::set<std::string>{spelling});
                EXPECT_EQ(ReadFile(set / spelling / "LISTDB.TDL"), std::string(book) + " lists");
            }
        }
    });
}

// On a stick that numbers its folders anew, a restore puts the TuneDeck in
// use aside without writing into it, and the SET's record names it there
// by its name while it holds what it held, after the stick was plugged in
// again too: the saves name it, write nothing into it, and name it no more
// once the user moved it.
TEST_F(SetFolderMountTest, RestoreOnAStickNamesTheTuneDeckPutAside)
{
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const fs::path set = stick.mount / "A.SET";
        const wxString setFolder = wxString::FromUTF8(set.string());
        MakeSet(set);
        CLocalSetFolderIO io;
        ASSERT_TRUE(SaveBook(io, set, "first").saved);
        FailingIO killing;
        killing.before = [](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
        };
        EXPECT_THROW(SaveBook(killing, set, "second"), FailingIO::SKilled);
        const auto inUse = Tree(set / "TuneDeck");
        STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        const SRestoreOutcome restored = RestoreTuneDeckCopy(io, Held(io, setFolder), offer);
        ASSERT_EQ(restored.outcome, ERestored::Restored) << restored.message;
        // The folders it held are let go once the restore ended, as opening
        // lets go of them: the medium can be removed.
        offer = STuneDeckOffer();
        const fs::path aside = set / "TuneDeck.old";
        EXPECT_EQ(Tree(aside), inUse);
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "second lists");
        const std::vector<wxString> named = {
            wxS("The folder '") + setFolder + wxS("/TuneDeck.old") +
            wxS("' holds the TuneDeck that was in use when a copy was restored in its place, so "
                "it was kept.")};
        for (const char* book : {"third", "fourth"}) {
            SCOPED_TRACE(book);
            stick.unmountMedium();
            if (!stick.mountMedium()) return;
            const SSavedBook saved = SaveBook(io, set, book);
            EXPECT_TRUE(saved.saved) << saved.error;
            EXPECT_EQ(saved.leftBehind, named);
            EXPECT_EQ(Tree(aside), inUse);
        }
        fs::rename(aside, set / "Before the restore");
        const SSavedBook saved = SaveBook(io, set, "fifth");
        EXPECT_TRUE(saved.saved) << saved.error;
        EXPECT_TRUE(saved.leftBehind.empty());
        EXPECT_EQ(Tree(set / "Before the restore"), inUse);
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// A save killed between moving the TuneDeck aside and naming its build
// "TuneDeck" (the swap goes by two renames, as on a stick through FUSE)
// leaves no TuneDeck; opening restores the whole build, and the TuneDeck
// moved aside stays. Every later save names that older TuneDeck where
// nothing proves it the editor's own (the stick), or removes it where it
// is proven the TuneDeck the build replaced (the disk), never leaving it
// without a word; once the user moved it, no save names it.
TEST_F(SetFolderMountTest, OlderTuneDeckBesideARestoredBuildIsNamedUntilMoved)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        const wxString setFolder = wxString::FromUTF8(set.string());
        fs::remove_all(set);
        MakeSet(set);
        CLocalSetFolderIO local;
        ASSERT_TRUE(SaveBook(local, set, "first").saved);
        const auto first = Tree(set / "TuneDeck");
        FailingIO killing;
        killing.failExchange = true;
        killing.before = [](const std::string& step) {
            if (step == "rename TuneDeck.new") throw FailingIO::SKilled{};
        };
        EXPECT_THROW(SaveBook(killing, set, "second"), FailingIO::SKilled);
        ASSERT_FALSE(fs::exists(set / "TuneDeck"));
        const fs::path older = set / "TuneDeck.bak";
        ASSERT_EQ(Tree(older), first);
        const STuneDeckOffer offer = FindTuneDeckOffer(
            local, Held(local, setFolder), ExamineSetTuneDeck(local, Held(local, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        const SRestoreOutcome restored = RestoreTuneDeckCopy(local, Held(local, setFolder), offer);
        ASSERT_EQ(restored.outcome, ERestored::Restored) << restored.message;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "second lists");
        ASSERT_EQ(Tree(older), first);
        for (const char* book : {"third", "fourth"}) {
            SCOPED_TRACE(book);
            const SSavedBook saved = SaveBook(local, set, book);
            EXPECT_TRUE(saved.saved) << saved.error;
            if (OnTheStick(set)) {
                EXPECT_EQ(Tree(older), first);
            }
            if (fs::exists(older)) {
                EXPECT_TRUE(NamedIn(saved.leftBehind, older)) << older << " is left without a word";
                EXPECT_EQ(Tree(older), first);
            }
        }
        if (!fs::exists(older)) return;
        fs::rename(older, set / "Older");
        const SSavedBook saved = SaveBook(local, set, "fifth");
        EXPECT_TRUE(saved.saved) << saved.error;
        EXPECT_TRUE(saved.leftBehind.empty()) << saved.leftBehind.front();
        EXPECT_EQ(Tree(set / "Older"), first);
    });
}

// On a stick, which renames a folder onto an empty folder made for it
// under the new name: a SET no save of the editor's wrote, whose first save
// is killed once it made the empty "TuneDeck", right before it renames its
// build onto it. Opening offers the build, Yes restores it in the place of
// the empty folder, the TuneDeck the save moved aside stays as it was, and
// the stick plugged in again opens the restored book.
TEST_F(SetFolderMountTest, EmptyTuneDeckOfAFirstSaveKilledOnAStickIsNoTuneDeck)
{
    class KilledAtTheClaimedTuneDeck : public FailingIO {
    protected:
        int RenameAt(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags) override
        {
            // The rename without flags is the one onto the folder made for
            // it.
            if (flags == 0 && std::string(to) == "TuneDeck") throw FailingIO::SKilled{};
            return FailingIO::RenameAt(fromFolder, from, toFolder, to, flags);
        }
    };
    const std::string refused = OnStick(root, [&](SLoopMedium& stick) {
        const fs::path set = stick.mount / "A.SET";
        const wxString setFolder = wxString::FromUTF8(set.string());
        MakeSet(set);
        const auto old = Tree(set / "TuneDeck");
        KilledAtTheClaimedTuneDeck killing;
        EXPECT_THROW(SaveBook(killing, set, "new"), FailingIO::SKilled);
        ASSERT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.bak", "TuneDeck.new"}));
        ASSERT_TRUE(fs::is_empty(set / "TuneDeck"));
        stick.unmountMedium();
        if (!stick.mountMedium()) return;
        STuneDeckOffer offer =
            FindTuneDeckOffer(io, Held(io, setFolder), ExamineSetTuneDeck(io, Held(io, setFolder)));
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        EXPECT_EQ(offer.copy, setFolder + wxS("/TuneDeck.new"));
        const SRestoreOutcome restored = RestoreTuneDeckCopy(io, Held(io, setFolder), offer);
        ASSERT_EQ(restored.outcome, ERestored::Restored) << restored.message;
        offer = STuneDeckOffer();
        stick.unmountMedium();
        if (!stick.mountMedium()) return;
        EXPECT_EQ(Names(set), (std::set<std::string>{"TuneDeck", "TuneDeck.bak"}));
        EXPECT_EQ(SavedTuneDeck(set), kSavedTuneDeck);
        EXPECT_EQ(Tree(set / "TuneDeck.bak"), old);
        EXPECT_TRUE(ExamineSetTuneDeck(io, Held(io, setFolder)).Readable());
        EXPECT_EQ(OfferOf(set), STuneDeckOffer::EKind::None);
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

}  // namespace

// A save that gives up (its done mark cannot be written) removes its build
// only as it made it, file by file, on the disk and on a stick, whose
// numbers prove nothing (each file is told there by the bytes written): a
// build nobody touched goes whole; a lists file rewritten in place with the
// same size and modification time stays, and so does the build, named
// where it is; the kept member the save copied goes.
TEST_F(SetFolderMountTest, GivenUpBuildGoesOnlyAsItsSaveMadeIt)
{
    OnDiskAndStick(root, [&](const fs::path& set) {
        const std::string doneMark = "mark " + wxString(kDoneMarkName).utf8_string();
        for (const bool rewritten : {false, true}) {
            SCOPED_TRACE(rewritten ? "the lists rewritten in place" : "untouched");
            fs::remove_all(set);
            MakeSet(set);
            FailingIO io;
            fs::path build;
            io.before = [&](const std::string& step) {
                if (step != doneMark || !build.empty()) return;
                // The build: the folder beside the TuneDeck (the record of
                // the SET names it meanwhile).
                for (const auto& item : fs::directory_iterator(set))
                    if (item.is_directory() && item.path().filename() != "TuneDeck")
                        build = item.path();
                if (rewritten) {
                    const fs::path lists = build / "LISTDB.TDL";
                    const auto time = fs::last_write_time(lists);
                    WriteFile(lists, "NEW LISTS");
                    fs::last_write_time(lists, time);
                }
                io.failing.insert(static_cast<int>(io.steps.size()) - 1);
            };
            const SSavedBook saved = SaveBook(io, set, "new");
            EXPECT_FALSE(saved.saved);
            ASSERT_FALSE(build.empty());
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "old lists");
            if (!rewritten) {
                EXPECT_EQ(Names(set), std::set<std::string>{"TuneDeck"});
                EXPECT_TRUE(saved.leftBehind.empty())
                    << (saved.leftBehind.empty() ? std::string()
                                                 : saved.leftBehind[0].utf8_string());
                continue;
            }
            EXPECT_EQ(ReadFile(build / "LISTDB.TDL"), "NEW LISTS");
            EXPECT_FALSE(fs::exists(build / "SONGDB.TDD" / "BANK01.TDD"));
            EXPECT_FALSE(fs::exists(build / "NOTES" / "setlist.txt"));
            ASSERT_EQ(saved.leftBehind.size(), 1u);
            EXPECT_NE(saved.leftBehind[0].Find(wxS("was changed while it was removed, so it was "
                                                   "kept in '") +
                                               wxString::FromUTF8(build.string()) + wxS("'")),
                      wxNOT_FOUND)
                << saved.leftBehind[0].utf8_string();
        }
    });
}
