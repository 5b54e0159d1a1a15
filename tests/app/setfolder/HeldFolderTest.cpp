// The SET folder held open as opening's offer and the restore work on it:
// what CHeldFolder shows, that no step looks the SET up by its path again
// once it is held, and that a SET moved between two steps is the one
// examined, restored and named.
#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/Leftovers.h"
#include "app/setfolder/SetLock.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "songdb/ResourceFileImporter.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fs = std::filesystem;
using setfoldertest::ReadFile;
using setfoldertest::Tree;
using setfoldertest::WriteFile;

namespace {

class HeldFolderTest : public ::testing::Test {
protected:
    fs::path root = setfoldertest::TestRoot("held");

    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    static wxString Path(const fs::path& path) { return wxString::FromUTF8(path.string()); }

    // A fresh root holding the SET "A.SET", whose first book ("first") is
    // saved through io.
    void SaveFirstBook(FailingIO& io)
    {
        fs::remove_all(root);
        fs::create_directories(root);
        ASSERT_TRUE(setfoldertest::SaveBook(io, root / "A.SET", "first").saved);
    }
};

// The local file system, noting every step that finds an entry of the SET
// folder set (the folder itself, or anything below it) by resolving a path
// string from the root: a stat, a listing, an opening, a resolution, a
// medium's look, a rename or a record written without the folder held.
// Steps that look below a held descriptor (the *At steps) are not noted.
class CountingIO : public CLocalSetFolderIO {
public:
    wxString set;
    std::vector<std::string> byPath;

    CIOResult Stat(const wxString& path, bool follow, struct stat& status) override
    {
        Note(follow ? "stat" : "lstat", path);
        return CLocalSetFolderIO::Stat(path, follow, status);
    }
    CIOResult ResolvePath(const wxString& path, wxString& resolved) override
    {
        Note("resolve", path);
        return CLocalSetFolderIO::ResolvePath(path, resolved);
    }
    CIOResult Open(const wxString& path, int flags, CDescriptor& opened) override
    {
        Note("open", path);
        return CLocalSetFolderIO::Open(path, flags, opened);
    }
    CIOResult StatMedium(int fd, const wxString& path, struct statfs& medium) override
    {
        if (fd == kNoFolder) Note("statfs", path);
        return CLocalSetFolderIO::StatMedium(fd, path, medium);
    }

private:
    void Note(const char* step, const wxString& path)
    {
        const wxString bare = WithoutTrailingSeparator(path);
        if (set.empty()) return;
        if (bare == set)
            byPath.push_back(std::string(step) + " SET");
        else if (bare.StartsWith(set + wxS("/")))
            byPath.push_back(std::string(step) + " SET" + bare.Mid(set.length()).utf8_string());
    }
};

// Leaves in the SET a whole build of a save killed at its swap, beside the
// TuneDeck it was to replace: what opening offers beside a TuneDeck.
void LeaveWholeBuild(const fs::path& set)
{
    class KilledAtTheSwap : public FailingIO {
    public:
        CIOResult Exchange(int, const std::string&, const std::string&) override { throw 1; }
    } killing;
    WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "in use");
    const wxString setFolder = wxString::FromUTF8(set.string());
    CLocalSetFolderIO plain;
    STuneDeckSnapshot agreed;
    ASSERT_EQ(setfoldertest::RecordSet(plain, setFolder, agreed).value, ETuneDeckState::Recorded);
    CTuneDeckSave killed(killing, setFolder);
    ASSERT_EQ(killed.Begin(agreed), ESaveStep::Done) << killed.GetError();
    WriteFile(fs::path(killed.GetBuilding().utf8_string()) / "SONGDB.TDD" / "BANK01.TDD", "newer");
    EXPECT_THROW((void)killed.Commit(), int);
}

// A folder below a held one that cannot be opened (nothing, a file or a
// link in its place) holds nothing, and each look given it answers with
// the reason it could not be opened, as a look by its path would: what is
// not there holds nothing, rather than failing as a descriptor never held.
TEST_F(HeldFolderTest, FolderThatCannotBeOpenedAnswersWithItsReason)
{
    const fs::path set = root / "A.SET";
    WriteFile(set / "TuneDeck" / "SONGDB.TDD", "entries");
    WriteFile(set / "File", "a file");
    fs::create_directory_symlink(set / "TuneDeck", set / "Link");
    FailingIO io;
    CHeldFolder held;
    ASSERT_TRUE(held.Hold(io, Path(set)).Ok());
    struct Row {
        const char* name;
        int reason;
    };
    for (const Row& row : {Row{"Missing", ENOENT}, Row{"File", ENOTDIR}, Row{"Link", ENOTDIR}}) {
        SCOPED_TRACE(row.name);
        const CHeldFolder below = held.Below(io, wxString::FromUTF8(row.name));
        EXPECT_FALSE(below.IsHeld());
        EXPECT_EQ(below.Holding().Error(), row.reason);
        EXPECT_EQ(below.Path(), Path(set / row.name));
        struct stat status {};
        EXPECT_EQ(below.Stat(io, wxS("SONGDB.TDD"), status).Error(), row.reason);
        // Nothing is there, as a stat by its path finds it (ENOTDIR too).
        EXPECT_EQ(below.Kind(io, wxS("SONGDB.TDD")), EEntryKind::Missing);
        std::vector<wxString> names;
        EXPECT_EQ(below.List(io, names).Error(), row.reason);
        // Below it, the same.
        EXPECT_EQ(below.Below(io, wxS("Deeper")).Holding().Error(), row.reason);
    }
    const CHeldFolder found = held.Below(io, wxS("TuneDeck"));
    ASSERT_TRUE(found.Holding().Ok());
    EXPECT_EQ(found.Kind(io, wxS("SONGDB.TDD")), EEntryKind::RegularFile);
    CHeldFolder released = held.Below(io, wxS("Missing"));
    released.Release();
    EXPECT_EQ(released.Holding().Error(), EBADF);
}

}  // namespace

// What the held folder shows: where it is now once moved away (another
// folder under its old path, or nothing), its own path while that path
// still names it (also through a link: the user's spelling stays), and the
// paths below it said where it is; a borrowed descriptor stays its owner's.
TEST_F(HeldFolderTest, ShowsTheFolderWhereItIsNow)
{
    struct SRow {
        const char* name;
        bool moved;        // the folder is moved to B.SET after it is held
        bool replaced;     // and another folder is put at A.SET
        bool throughLink;  // held through a link to A.SET
    };
    for (const SRow& row :
         {SRow{"in place", false, false, false}, SRow{"moved away", true, false, false},
          SRow{"moved, another in its place", true, true, false},
          SRow{"held through a link", false, false, true}}) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        const fs::path a = root / "A.SET";
        const fs::path b = root / "B.SET";
        const fs::path link = root / "LINK.SET";
        fs::create_directories(a);
        if (row.throughLink) fs::create_directory_symlink(a, link);
        const wxString heldBy = Path(row.throughLink ? link : a);
        CLocalSetFolderIO io;
        CHeldFolder held;
        ASSERT_TRUE(held.Hold(io, heldBy + wxS("/")).Ok());
        EXPECT_TRUE(held.IsHeld());
        EXPECT_EQ(held.Path(), heldBy);
        if (row.moved) fs::rename(a, b);
        if (row.replaced) fs::create_directories(a);
        const wxString shown = row.moved ? Path(b) : heldBy;
        EXPECT_EQ(held.Shown(io), shown);
        bool moved = false;
        EXPECT_EQ(held.ShownPath(io, held.Member(wxS("TuneDeck")), &moved),
                  shown + wxS("/TuneDeck"));
        EXPECT_EQ(moved, row.moved);
        EXPECT_EQ(held.ShownPath(io, heldBy + wxS("/")), shown + wxS("/"));
        // A path that only begins like it is no path of it.
        EXPECT_EQ(held.ShownPath(io, heldBy + wxS("-other/x")), heldBy + wxS("-other/x"));
        // What is looked at below it is looked at in the folder held.
        WriteFile((row.moved ? b : a) / "NOTE.TXT", "x");
        EXPECT_EQ(held.Kind(io, wxS("NOTE.TXT")), EEntryKind::RegularFile);

        // Borrowed, the descriptor stays open when the borrower goes.
        {
            const CHeldFolder borrowed = CHeldFolder::Borrow(held.Fd(), held.Path());
            EXPECT_EQ(borrowed.Fd(), held.Fd());
            EXPECT_EQ(borrowed.Shown(io), shown);
        }
        struct stat status {};
        EXPECT_EQ(::fstat(held.Fd(), &status), 0);
        held.Release();
        EXPECT_FALSE(held.IsHeld());
        EXPECT_EQ(held.Fd(), kNoFolder);
    }
    // A folder that cannot be opened as one is not held.
    CLocalSetFolderIO io;
    WriteFile(root / "FILE.SET", "x");
    CHeldFolder none;
    EXPECT_FALSE(none.Hold(io, Path(root / "FILE.SET")).Ok());
    EXPECT_FALSE(none.IsHeld());
    EXPECT_FALSE(none.Hold(io, Path(root / "MISSING.SET")).Ok());
}

// Once the lock holds the SET, opening's offer (examining the TuneDeck,
// finding the copies, asking) and the restore of the copy find nothing of
// the SET by its path: every look and every rename goes below the folder
// held. The only look by the path left is the words' check that the path
// still names the folder held (CHeldFolder::Shown). Before the folder
// travelled as one type, the offer beside a TuneDeck resolved the SET's
// path, or a path in it, 79 times, and the restore 14 more.
TEST_F(HeldFolderTest, OfferAndRestoreLookUpNothingByTheSetPath)
{
    struct SRow {
        const char* name;
        bool beside;  // a whole build beside the TuneDeck; else a copy in a SET without one
    };
    for (const SRow& row : {SRow{"build beside the TuneDeck", true},
                            SRow{"copy in a SET without a TuneDeck", false}}) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / (std::string(row.beside ? "BESIDE" : "NONE") + ".SET");
        if (row.beside) {
            ASSERT_NO_FATAL_FAILURE(LeaveWholeBuild(set));
        } else {
            WriteFile(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD", "copy");
        }
        const wxString setFolder = Path(set);
        CountingIO io;
        io.set = setFolder;
        CSetLock lock;
        ASSERT_EQ(lock.Take(io, setFolder + wxS("/")).value, CSetLock::ETake::Taken);
        // Taking the lock opens the SET by its path, once.
        EXPECT_EQ(io.byPath, std::vector<std::string>{"open SET"});
        io.byPath.clear();
        const STuneDeckFound found = ExamineSetTuneDeck(io, lock.Set());
        ASSERT_TRUE(found.unreadable.empty()) << found.unreadable;
        const STuneDeckOffer offer = FindTuneDeckOffer(io, lock.Set(), found);
        ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        const SRestoreOutcome restored = RestoreTuneDeckCopy(io, lock.Set(), offer);
        EXPECT_EQ(restored.outcome, ERestored::Restored) << restored.message;
        for (const std::string& step : io.byPath) EXPECT_EQ(step, "stat SET");
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"),
                  row.beside ? "newer" : "copy");
    }
}

// A SET moved away after opening took its lock, another SET put under its
// old path: the offer examines, asks about and restores the SET the lock
// holds, and every path its words quote is where that SET is now. Looked
// up by its path again, the offer found the other SET (no copy there) and
// the user was never asked about the build the SET held.
TEST_F(HeldFolderTest, SetMovedAfterItsLockIsOfferedAndRestoredWhereItIs)
{
    const fs::path a = root / "A.SET";
    const fs::path b = root / "B.SET";
    ASSERT_NO_FATAL_FAILURE(LeaveWholeBuild(a));
    const wxString setFolder = Path(a);
    CLocalSetFolderIO io;
    CSetLock lock;
    ASSERT_EQ(lock.Take(io, setFolder).value, CSetLock::ETake::Taken);
    fs::rename(a, b);
    WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");

    const STuneDeckFound found = ExamineSetTuneDeck(io, lock.Set());
    ASSERT_TRUE(found.unreadable.empty()) << found.unreadable;
    const STuneDeckOffer offer = FindTuneDeckOffer(io, lock.Set(), found);
    ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer) << offer.text;
    EXPECT_NE(offer.text.Find(wxS("'") + Path(b) + wxS("/TuneDeck.new")), wxNOT_FOUND)
        << offer.text;
    EXPECT_EQ(offer.text.Find(wxS("'") + setFolder + wxS("/")), wxNOT_FOUND) << offer.text;

    const SRestoreOutcome restored = RestoreTuneDeckCopy(io, lock.Set(), offer);
    // What opening then records of the TuneDeck it reads is the restored
    // one, in the SET the lock holds.
    STuneDeckSnapshot opened;
    ASSERT_EQ(RecordTuneDeckState(io, lock.Set(), opened).value, ETuneDeckState::Recorded);
    lock.Release();
    STuneDeckSnapshot inB;
    ASSERT_EQ(setfoldertest::RecordSet(io, Path(b), inB).value, ETuneDeckState::Recorded);
    EXPECT_TRUE(SameTuneDeck(opened, inB));
    EXPECT_EQ(restored.outcome, ERestored::Restored) << restored.message;
    EXPECT_NE(restored.message.Find(wxS("'") + Path(b) + wxS("/")), wxNOT_FOUND)
        << restored.message;
    EXPECT_EQ(restored.message.Find(wxS("'") + setFolder + wxS("/")), wxNOT_FOUND)
        << restored.message;
    EXPECT_EQ(ReadFile(b / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "newer");
    EXPECT_EQ(ReadFile(b / "TuneDeck.old" / "SONGDB.TDD" / "BANK01.TDD"), "in use");
    // The SET put under the old path is untouched.
    EXPECT_EQ(setfoldertest::Tree(a), (std::map<std::string, std::string>{
                                          {"TuneDeck/", ""},
                                          {"TuneDeck/SONGDB.TDD/", ""},
                                          {"TuneDeck/SONGDB.TDD/BANK01.TDD", "another SET"}}));
}

// Once its lock holds the SET, a save finds nothing of the SET by its path:
// the TuneDeck it pins, what it compares, the numbers of the marks, the
// build, the swap and the removal go below the folder held. Before it holds
// it, the save resolves the path it was given once, looks whether it is a
// folder (it makes a missing one) and opens it for the lock. Before the
// folder travelled as one type, Begin resolved paths in the SET 16 more
// times and Commit 16.
TEST_F(HeldFolderTest, SaveLooksUpNothingByTheSetPathOnceItHoldsIt)
{
    struct SRow {
        const char* name;
        bool leftovers;  // a whole build a killed save left, and its removal begun
    };
    for (const SRow& row :
         {SRow{"a TuneDeck alone", false}, SRow{"a TuneDeck with what killed saves left", true}}) {
        SCOPED_TRACE(row.name);
        const fs::path set = root / (std::string(row.leftovers ? "LEFT" : "ALONE") + ".SET");
        if (row.leftovers) {
            ASSERT_NO_FATAL_FAILURE(LeaveWholeBuild(set));
            WriteFile(set / "TuneDeck.bak" / "SONGDB.TDD" / "BANK01.TDD", "a user's copy");
        } else {
            WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old");
        }
        const wxString setFolder = Path(set);
        CLocalSetFolderIO plain;
        STuneDeckSnapshot agreed;
        ASSERT_EQ(setfoldertest::RecordSet(plain, setFolder, agreed).value,
                  ETuneDeckState::Recorded);
        CountingIO io;
        io.set = setFolder;
        CTuneDeckSave save(io, setFolder);
        ASSERT_EQ(save.Begin(agreed), ESaveStep::Done) << save.GetError();
        EXPECT_EQ(io.byPath, (std::vector<std::string>{"resolve SET", "stat SET", "open SET"}));
        io.byPath.clear();
        ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new"));
        ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
        EXPECT_EQ(io.byPath, std::vector<std::string>());
        if (row.leftovers) {
            EXPECT_FALSE(save.GetLeftBehind().empty());
        }
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new");
    }
}

// A SET moved away just as the save took its lock, another SET put under
// its old path (a copy with another TuneDeck): the save pins, compares and
// replaces the TuneDeck of the SET its lock holds, which is the one the
// user agreed to replace, and leaves the other SET as it is. Looked up by
// its path again, the save pinned the other SET's TuneDeck and answered
// that the TuneDeck had been changed by another program.
TEST_F(HeldFolderTest, SetMovedAsItsSaveLocksItIsSavedWhereItIs)
{
    const fs::path a = root / "A.SET";
    const fs::path b = root / "B.SET";
    WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "agreed");
    const wxString setFolder = Path(a);
    CLocalSetFolderIO plain;
    STuneDeckSnapshot agreed;
    ASSERT_EQ(setfoldertest::RecordSet(plain, setFolder, agreed).value, ETuneDeckState::Recorded);
    // The first lock taken through it is the SET's.
    class MovedAtTheLock : public CLocalSetFolderIO {
    public:
        std::function<void()> moveSet;
        CIOResult Lock(int fd, int operation) override
        {
            const CIOResult locked = CLocalSetFolderIO::Lock(fd, operation);
            if (moveSet) std::exchange(moveSet, nullptr)();
            return locked;
        }
    } io;
    io.moveSet = [&] {
        fs::rename(a, b);
        WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");
    };
    CTuneDeckSave save(io, setFolder);
    ASSERT_EQ(save.Begin(agreed), ESaveStep::Done) << save.GetError();
    EXPECT_FALSE(io.moveSet);
    ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new"));
    ASSERT_EQ(save.Commit(), ESaveStep::Done) << save.GetError();
    for (const wxString& line : save.GetLeftBehind())
        EXPECT_EQ(line.Find(wxS("'") + setFolder + wxS("/")), wxNOT_FOUND) << line;
    save.ReleaseLocks();
    EXPECT_EQ(ReadFile(b / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new");
    EXPECT_EQ(setfoldertest::Tree(a), (std::map<std::string, std::string>{
                                          {"TuneDeck/", ""},
                                          {"TuneDeck/SONGDB.TDD/", ""},
                                          {"TuneDeck/SONGDB.TDD/BANK01.TDD", "another SET"}}));
}

// The SET moved away (a copy with no build put under its old path) at any
// look the offer takes at a folder's identity, the last one included (the
// identity of the copy offered, which goes into what the question
// describes): the question names every folder where the SET is once the
// offer was made, never under the old path.
TEST_F(HeldFolderTest, OfferNamesTheSetWhereItIsWheneverItMoved)
{
    // Moves the SET at the look numbered moveAt (from 0); counts the looks.
    class MovedAtALook : public CLocalSetFolderIO {
    public:
        int looks = 0;
        int moveAt = -1;
        std::function<void()> moveSet;
        CIOResult StatIdentity(int fd, unsigned mask, struct statx& status) override
        {
            if (looks++ == moveAt) moveSet();
            return CLocalSetFolderIO::StatIdentity(fd, mask, status);
        }
    };
    const auto offerMovedAt = [&](int moveAt, int* looks) {
        fs::remove_all(root);
        const fs::path a = root / "A.SET";
        const fs::path b = root / "B.SET";
        LeaveWholeBuild(a);
        MovedAtALook io;
        io.moveAt = moveAt;
        io.moveSet = [&] {
            fs::rename(a, b);
            WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "another SET");
        };
        CSetLock lock;
        EXPECT_EQ(lock.Take(io, Path(a)).value, CSetLock::ETake::Taken);
        const STuneDeckOffer offer =
            FindTuneDeckOffer(io, lock.Set(), ExamineSetTuneDeck(io, lock.Set()));
        if (looks) *looks = io.looks;
        EXPECT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
        if (moveAt >= 0) {
            EXPECT_EQ(offer.text.Find(wxS("'") + Path(a) + wxS("/")), wxNOT_FOUND) << offer.text;
            EXPECT_NE(offer.text.Find(wxS("'") + Path(b) + wxS("/TuneDeck")), wxNOT_FOUND)
                << offer.text;
        }
    };
    int looks = 0;
    offerMovedAt(-1, &looks);
    ASSERT_GT(looks, 0);
    for (int moveAt = 0; moveAt < looks; ++moveAt) {
        SCOPED_TRACE("moved at look " + std::to_string(moveAt) + " of " + std::to_string(looks));
        offerMovedAt(moveAt, nullptr);
    }
}

// A TuneDeck the user made a symbolic link to a folder elsewhere is read
// where it points, with the SET held as with it not held: the look-ups below
// the held folder, which pass no link, must not make it unreadable; its
// members are read below the folder the link opened. A link whose folder
// cannot be opened is a TuneDeck that cannot be read, with the reason.
TEST_F(HeldFolderTest, TuneDeckThatIsALinkIsReadWhereItPoints)
{
    // The local file system, refusing to open the entry named refused of
    // any folder held.
    struct SRefusingIO : CLocalSetFolderIO {
        std::string refused;
        CIOResult OpenAt(int folder, const std::string& name, int flags,
                         CDescriptor& opened) override
        {
            if (name == refused) return CIOResult::Failure(EACCES);
            return CLocalSetFolderIO::OpenAt(folder, name, flags, opened);
        }
    };
    struct SRow {
        const char* name;
        bool link;
        bool refused;  // the link's folder cannot be opened
    };
    for (const SRow& row : {SRow{"a folder", false, false}, SRow{"a link", true, false},
                            SRow{"a link that cannot be opened", true, true}}) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        const fs::path set = root / "DEMO.SET";
        const fs::path target = row.link ? root / "elsewhere" : set / "TuneDeck";
        WriteFile(target / "SONGDB.TDD" / "BANK01.TDD", "entries");
        fs::create_directories(set);
        if (row.link) fs::create_directory_symlink(target, set / "TuneDeck");
        SRefusingIO io;
        if (row.refused) io.refused = "TuneDeck";
        CHeldFolder held;
        ASSERT_TRUE(held.Hold(io, Path(set)).Ok());
        const STuneDeckFound found = ExamineSetTuneDeck(io, held);
        if (row.refused) {
            EXPECT_FALSE(found.Readable());
            EXPECT_NE(found.unreadable.Find(SystemReason(EACCES)), wxNOT_FOUND) << found.unreadable;
            continue;
        }
        EXPECT_TRUE(found.unreadable.empty()) << found.unreadable;
        EXPECT_EQ(found.tuneDeck, Path(set / "TuneDeck"));
        EXPECT_EQ(found.entriesKind, EEntryKind::Directory);
        ASSERT_EQ(found.bankFiles.size(), 1u);
        // Read: bytes that are no resource file.
        CMemberImporter member(io, *found.banks, found.bankFiles[0]);
        EXPECT_EQ(member.Import(), 0);
        EXPECT_EQ(member.OpenError(), 0);
        EXPECT_TRUE(member.Get().GetReader().IsDamaged());
        STuneDeckSnapshot snapshot;
        EXPECT_EQ(RecordTuneDeckState(io, held, snapshot).value, ETuneDeckState::Recorded);
        EXPECT_EQ(snapshot.state, STuneDeckSnapshot::EState::Present);
        EXPECT_FALSE(snapshot.entries.empty());
    }
}

// Opening reads the bank files and the lists file below the SET folder it
// holds, as it examined them: a SET moved away once examined, another put
// under its old path, is still the one read (there, a bank missing from the
// other SET would be read as missing), and so is the TuneDeck examined once
// another is put under its name. A member that is a link is read where it
// points, and a member that cannot be read keeps the system's reason.
TEST_F(HeldFolderTest, MembersAreReadBelowTheSetHeld)
{
    struct SRow {
        const char* name;
        bool moved;       // the SET moved away and another put under its path once examined
        bool linkedBank;  // the bank is a link to a file outside the SET
        bool gone;        // the bank is removed once examined
        bool damaged;     // what the importer should find: bytes read that are no resource file
        int openError;    // else the reason it keeps
        bool swapped = false;  // the TuneDeck moved aside and another put under its name
    };
    for (const SRow& row : {SRow{"in place", false, false, false, true, 0},
                            SRow{"moved away", true, false, false, true, 0},
                            SRow{"a link", false, true, false, true, 0},
                            SRow{"removed", false, false, true, false, ENOENT},
                            SRow{"the TuneDeck swapped", false, false, false, true, 0, true}}) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        const fs::path a = root / "A.SET";
        const fs::path bank = a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD";
        if (row.linkedBank) {
            WriteFile(root / "elsewhere.TDD", "not a resource file");
            fs::create_directories(bank.parent_path());
            fs::create_symlink(root / "elsewhere.TDD", bank);
        } else {
            WriteFile(bank, "not a resource file");
        }
        CountingIO io;
        CHeldFolder held;
        ASSERT_TRUE(held.Hold(io, Path(a)).Ok());
        const STuneDeckFound found = ExamineSetTuneDeck(io, held);
        ASSERT_TRUE(found.unreadable.empty()) << found.unreadable;
        ASSERT_EQ(found.bankFiles, std::vector<wxString>{wxS("BANK01.TDD")});
        EXPECT_EQ(found.banks->Member(found.bankFiles[0]), Path(bank));
        if (row.moved) {
            fs::rename(a, root / "B.SET");
            WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD", "another SET");
        }
        if (row.gone) fs::remove(bank);
        if (row.swapped) {
            fs::rename(a / "TuneDeck", a / "TuneDeck.away");
            WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK02.TDD", "another TuneDeck");
        }
        io.set = Path(a);
        CMemberImporter member(io, *found.banks, found.bankFiles[0]);
        EXPECT_EQ(member.Import(), 0);
        EXPECT_EQ(member.Get().GetReader().IsDamaged(), row.damaged);
        EXPECT_EQ(member.OpenError(), row.openError);
        EXPECT_EQ(io.byPath, std::vector<std::string>{});
    }
}

// What opening answers for each shape the TuneDeck, its entries and a bank
// file can take: missing, a file in the place of a folder, a link to
// nothing, a link that loops (ELOOP), a link the user made to a folder or a
// file (read where it points), each also in a SET moved away once held and
// an empty folder put under its old path (everything is looked at in the
// SET held, a link followed from there: by its path, a link was looked for
// in the empty folder). The words of what cannot be read keep the system's
// reason.
TEST_F(HeldFolderTest, OpeningAnswersForEachShapeOfTheTuneDeck)
{
    const auto dir = [](const fs::path& path) { fs::create_directories(path); };
    const auto bank = [](const fs::path& set) {
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "entries");
    };
    using EContent = ETuneDeckContent;
    struct SRow {
        const char* name;
        std::function<void(const fs::path& set)> make;
        bool readable;
        EEntryKind tuneDeckKind;  // followed where a link points
        EContent content;         // the TuneDeck folder's, where it is a folder
        const char* unreadable;   // what cannot be read ("" for nothing)
        int reason;
        size_t files;  // read (bank files, or the one entries file)
    };
    const fs::path outside = root / "elsewhere";
    const std::vector<SRow> rows = {
        {"no TuneDeck", dir, false, EEntryKind::Missing, EContent::None, "", 0, 0},
        {"a file in the place of the TuneDeck",
         [&](const fs::path& set) { WriteFile(set / "TuneDeck", "x"); }, false,
         EEntryKind::RegularFile, EContent::None, "", 0, 0},
        {"a TuneDeck that links to nothing",
         [&](const fs::path& set) {
             dir(set);
             fs::create_directory_symlink(root / "nothing", set / "TuneDeck");
         },
         false, EEntryKind::Missing, EContent::None, "", 0, 0},
        {"a TuneDeck that links to itself",
         [&](const fs::path& set) {
             dir(set);
             fs::create_symlink("TuneDeck", set / "TuneDeck");
         },
         false, EEntryKind::Unknown, EContent::None, "Cannot read the TuneDeck folder 'TuneDeck/'",
         ELOOP, 0},
        {"the user's link to a TuneDeck",
         [&](const fs::path& set) {
             WriteFile(outside / "SONGDB.TDD" / "BANK01.TDD", "entries");
             dir(set);
             fs::create_directory_symlink(outside, set / "TuneDeck");
         },
         true, EEntryKind::Directory, EContent::None, "", 0, 1},
        {"no entries", [&](const fs::path& set) { dir(set / "TuneDeck"); }, false,
         EEntryKind::Directory, EContent::None, "", 0, 0},
        {"an entries file",
         [&](const fs::path& set) { WriteFile(set / "TuneDeck" / "SONGDB.TDD", "entries"); }, true,
         EEntryKind::Directory, EContent::Complete, "", 0, 1},
        {"entries that link to themselves",
         [&](const fs::path& set) {
             dir(set / "TuneDeck");
             fs::create_symlink("SONGDB.TDD", set / "TuneDeck" / "SONGDB.TDD");
         },
         false, EEntryKind::Directory, EContent::Unknown, "Cannot read 'TuneDeck/SONGDB.TDD'",
         ELOOP, 0},
        {"entries that link to a folder",
         [&](const fs::path& set) {
             WriteFile(outside / "BANK01.TDD", "entries");
             dir(set / "TuneDeck");
             fs::create_directory_symlink(outside, set / "TuneDeck" / "SONGDB.TDD");
         },
         false, EEntryKind::Directory, EContent::Unknown, "Cannot read 'TuneDeck/SONGDB.TDD/'",
         ENOTDIR, 0},
        {"an entries folder without bank files",
         [&](const fs::path& set) { dir(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"); }, false,
         EEntryKind::Directory, EContent::None, "", 0, 0},
        {"a bank file", bank, true, EEntryKind::Directory, EContent::Complete, "", 0, 1},
        {"a bank file that links to itself",
         [&](const fs::path& set) {
             dir(set / "TuneDeck" / "SONGDB.TDD");
             fs::create_symlink("BANK01.TDD", set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
         },
         false, EEntryKind::Directory, EContent::Unknown,
         "Cannot read 'TuneDeck/SONGDB.TDD/BANK01.TDD'", ELOOP, 0},
        {"the user's link to a bank file",
         [&](const fs::path& set) {
             WriteFile(root / "elsewhere.TDD", "entries");
             dir(set / "TuneDeck" / "SONGDB.TDD");
             fs::create_symlink(root / "elsewhere.TDD",
                                set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
         },
         true, EEntryKind::Directory, EContent::Complete, "", 0, 1},
        {"a bank file that links to nothing",
         [&](const fs::path& set) {
             dir(set / "TuneDeck" / "SONGDB.TDD");
             fs::create_symlink(root / "nothing", set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
         },
         false, EEntryKind::Directory, EContent::None, "", 0, 0},
    };
    for (const SRow& row : rows) {
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (moved ? ", the SET moved once held" : ""));
            fs::remove_all(root);
            const fs::path a = root / "A.SET";
            const fs::path b = root / "B.SET";
            row.make(a);
            CLocalSetFolderIO io;
            CHeldFolder set;
            ASSERT_TRUE(set.Hold(io, Path(a)).Ok());
            if (moved) {
                fs::rename(a, b);
                dir(a);
            }
            const fs::path where = moved ? b : a;
            const STuneDeckFound found = ExamineSetTuneDeck(io, set);
            EXPECT_EQ(found.Readable(), row.readable);
            // The words name what cannot be read where the SET is.
            wxString said = wxString::FromUTF8(row.unreadable);
            said.Replace(wxS("'"), wxS("'") + Path(where) + wxS("/"), false);
            if (!said.empty()) said = WithReason(said, row.reason);
            EXPECT_EQ(found.unreadable.utf8_string(), said.utf8_string());
            EXPECT_EQ(TuneDeckKind(io, set), row.tuneDeckKind);
            // A copy is never a link.
            CHeldFolder tuneDeck;
            if (row.tuneDeckKind == EEntryKind::Directory && !fs::is_symlink(where / "TuneDeck")) {
                ASSERT_TRUE(set.Open(io, wxS("TuneDeck"), tuneDeck).Ok());
                EXPECT_EQ(ExamineTuneDeck(io, tuneDeck), row.content);
            }
            size_t read = 0;
            for (const wxString& file : found.entriesKind == EEntryKind::Directory
                                            ? found.bankFiles
                                            : std::vector<wxString>{found.entries}) {
                if (!row.readable) break;
                CMemberImporter member(
                    io, found.entriesKind == EEntryKind::Directory ? *found.banks : *found.members,
                    file);
                EXPECT_EQ(member.Import(), 0);
                EXPECT_EQ(member.OpenError(), 0);
                // Read: the bytes are no resource file.
                EXPECT_TRUE(member.Get().GetReader().IsDamaged());
                ++read;
            }
            EXPECT_EQ(read, row.files);
        }
    }
}

// Another program's folder put in the place of the build just as the save
// gives the build its name: the rename is found to have moved that folder,
// which goes back under the name it had (or, where it cannot, is named
// where it is), whole; the save ends and says so, and the TuneDeck stays
// as it was.
TEST_F(HeldFolderTest, FolderPutInThePlaceOfTheBuildGoesBackWhole)
{
    for (const bool putBack : {true, false}) {
        SCOPED_TRACE(putBack ? "put back" : "the way back fails");
        fs::remove_all(root);
        const fs::path a = root / "A.SET";
        const fs::path away = root / "away";
        WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "agreed");
        const wxString setFolder = Path(a);
        FailingIO io;
        bool swapped = false;
        io.before = [&](const std::string& step) {
            if (step == "rename TuneDeck.new" && swapped && !putBack)
                io.failing.insert(static_cast<int>(io.steps.size()) - 1);
            if (step != "rename TuneDeck.tmp" || swapped) return;
            swapped = true;
            fs::rename(a / "TuneDeck.tmp", away);
            WriteFile(a / "TuneDeck.tmp" / "theirs.txt", "theirs");
        };
        STuneDeckSnapshot agreed;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, agreed).value, ETuneDeckState::Recorded);
        CTuneDeckSave save(io, setFolder);
        EXPECT_EQ(save.Begin(agreed), ESaveStep::Failed);
        save.ReleaseLocks();
        ASSERT_TRUE(swapped);
        const wxString said = save.GetError();
        EXPECT_TRUE(said.StartsWith(wxS("Another program put a folder in the place of the new "
                                        "TuneDeck folder in the SET '") +
                                    setFolder +
                                    wxS("/' as the save named it, so the save did not go on")))
            << said;
        const fs::path theirs = a / (putBack ? "TuneDeck.tmp" : "TuneDeck.new");
        EXPECT_EQ(ReadFile(theirs / "theirs.txt"), "theirs");
        const std::vector<wxString> left = save.GetLeftBehind();
        const wxString notBack = wxS("That folder is now in '") + Path(a / "TuneDeck.new") +
                                 wxS("': it could not be given back its name 'TuneDeck.tmp'");
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [&](const wxString& line) { return line.StartsWith(notBack); }),
                  putBack ? 0 : 1);
        // The save's own build, moved away by that program, is said too.
        ASSERT_EQ(left.size(), putBack ? 1u : 2u);
        EXPECT_TRUE(left.back().StartsWith(wxS("The new TuneDeck that this save wrote in '") +
                                           Path(a / "TuneDeck.tmp") +
                                           wxS("' was moved meanwhile by another program")))
            << left.back();
        EXPECT_EQ(ReadFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "agreed");
        if (putBack)
            for (const auto& entry : fs::directory_iterator(a))
                EXPECT_EQ(entry.path().filename().string().rfind("TuneDeck.new", 0),
                          std::string::npos)
                    << entry.path();
    }
}

// Save As into a new SET: another program moves the build away just as it
// is to take the name "TuneDeck" and puts a folder of its own under the
// build's name. That folder is not installed (or goes back where the rename
// moved it), the save does not answer Done, and the user's build is named
// where it went.
TEST_F(HeldFolderTest, FolderPutInThePlaceOfTheBuildIsNeverTheTuneDeck)
{
    for (const bool putBack : {true, false}) {
        SCOPED_TRACE(putBack ? "put back" : "the way back fails");
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path a = root / "A.SET";
        const fs::path away = root / "away";
        FailingIO io;
        bool swapped = false;
        io.before = [&](const std::string& step) {
            if (step == "rename TuneDeck" && swapped && !putBack)
                io.failing.insert(static_cast<int>(io.steps.size()) - 1);
            if (step != "rename TuneDeck.new" || swapped) return;
            swapped = true;
            fs::rename(a / "TuneDeck.new", away);
            WriteFile(a / "TuneDeck.new" / "THEIRS.TXT", "theirs");
        };
        const setfoldertest::SSavedBook out = setfoldertest::SaveBook(io, a);
        ASSERT_TRUE(swapped);
        EXPECT_FALSE(out.saved);
        EXPECT_TRUE(out.error.StartsWith(wxS("Another program put a folder in the place of the new "
                                             "TuneDeck folder in the SET '") +
                                         Path(a) +
                                         wxS("/' as the save named it, so the save did not go on")))
            << out.error;
        const fs::path theirs = a / (putBack ? "TuneDeck.new" : "TuneDeck");
        EXPECT_EQ(setfoldertest::Names(theirs), std::set<std::string>{"THEIRS.TXT"});
        EXPECT_EQ(ReadFile(theirs / "THEIRS.TXT"), "theirs");
        if (putBack) EXPECT_FALSE(fs::exists(a / "TuneDeck"));
        // The user's book, whole where the other program moved it, is named.
        EXPECT_EQ(ReadFile(away / "SONGDB.TDD" / "BANK01.TDD"), "new entries");
        EXPECT_EQ(ReadFile(away / "LISTDB.TDL"), "new lists");
        const auto names = [&](const fs::path& path) {
            return std::count_if(out.leftBehind.begin(), out.leftBehind.end(),
                                 [&](const wxString& line) {
                                     return line.Contains(wxS("'") + Path(path) + wxS("'"));
                                 });
        };
        EXPECT_EQ(names(away), 1) << ::testing::PrintToString(out.leftBehind);
        EXPECT_EQ(names(a / "TuneDeck"), putBack ? 0 : 1);
    }
}

// Save As into a new SET on a medium that does the rename that names the
// build "TuneDeck", then fails the look that checks it: the save is no
// save the disk confirmed, the book stays where the rename put it, and the
// words say where that is, never that the rename failed.
TEST_F(HeldFolderTest, RenameToTheTuneDeckTheLookCannotConfirmIsNoSave)
{
    const fs::path a = root / "A.SET";
    const wxString setFolder = Path(a);
    FailingIO io;
    io.before = [&](const std::string& step) {
        if (step == "rename TuneDeck.new")
            io.lookFailsAfter = static_cast<int>(io.steps.size()) - 1;
    };
    CTuneDeckSave save(io, setFolder);
    STuneDeckSnapshot agreed;
    (void)setfoldertest::RecordSet(io, setFolder, agreed);
    ASSERT_EQ(save.Begin(agreed), ESaveStep::Done) << save.GetError();
    ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new entries"));
    ASSERT_TRUE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")}));
    EXPECT_EQ(save.Commit(), ESaveStep::Unconfirmed);
    save.ReleaseLocks();
    EXPECT_EQ(save.GetError(),
              wxS("The disk did not confirm the save in the SET '") + setFolder +
                  wxS("/': the new TuneDeck folder was renamed to 'TuneDeck', but it could not be "
                      "examined after:\r\nInput/output error\r\nThe new TuneDeck is in '") +
                  Path(a / "TuneDeck") +
                  wxS("'.\r\nPlease save again before you remove the medium."));
    EXPECT_EQ(ReadFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new entries");
}

// The same save with its SET moved twice: once before the rename (so the
// system tells where the build went under the SET's second place), once
// more before the words are read. Every path the words quote names the SET
// where it is at the reading, the one the system told included.
TEST_F(HeldFolderTest, PathTheSystemToldFollowsTheSetMovedAgain)
{
    const fs::path a = root / "A.SET";
    const fs::path b = root / "B.SET";
    const fs::path c = root / "C.SET";
    FailingIO io;
    io.before = [&](const std::string& step) {
        if (step != "rename TuneDeck.new") return;
        fs::rename(a, b);
        io.lookFailsAfter = static_cast<int>(io.steps.size()) - 1;
    };
    CTuneDeckSave save(io, Path(a));
    STuneDeckSnapshot agreed;
    (void)setfoldertest::RecordSet(io, Path(a), agreed);
    ASSERT_EQ(save.Begin(agreed), ESaveStep::Done) << save.GetError();
    ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new entries"));
    ASSERT_TRUE(save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")}));
    EXPECT_EQ(save.Commit(), ESaveStep::Unconfirmed);
    fs::rename(b, c);
    const wxString said = save.GetError();
    save.ReleaseLocks();
    EXPECT_TRUE(said.Contains(wxS("The new TuneDeck is in '") + Path(c / "TuneDeck") + wxS("'")))
        << said;
    EXPECT_FALSE(said.Contains(Path(b))) << said;
    EXPECT_EQ(ReadFile(c / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new entries");
}

// The words of a save name each folder where it is when they are said:
// a leftover that another program moved away once its removal had renamed
// it, a build whose mark cannot be examined as the save gives up, a build
// removed by a save that could not rename it. Every path quoted is there
// (but the name a rename was to give), and the line says what happened.
TEST_F(HeldFolderTest, WordsQuoteEachFolderWhereItIs)
{
    struct Row {
        const char* name;
        // Runs before each step of the save (and may make io fail).
        std::function<void(FailingIO& io, const std::string& step, const fs::path& set)> act;
        const char* says;     // a part of one line
        bool newSet = false;  // Save As into a new SET, else a save over a TuneDeck and a leftover
    };
    const auto away = [&] { return root / "away"; };
    bool replaced = false;
    bool removing = false;
    const Row rows[] = {
        {"a leftover moved away once its removal renamed it",
         [&](FailingIO&, const std::string& step, const fs::path& set) {
             replaced = replaced || step.rfind("exchange", 0) == 0;
             if (removing && fs::exists(set / "TuneDeck.tmp")) {
                 removing = false;
                 fs::rename(set / "TuneDeck.tmp", away());
             }
             removing = removing || (replaced && step == "rename TuneDeck.new");
         },
         "The folder 'TuneDeck.new', which holds an unfinished TuneDeck of a save's, was changed "
         "while it was removed, so it was kept in '"},
        {"a build whose mark cannot be examined as the save gives up",
         [&](FailingIO& io, const std::string& step, const fs::path&) {
             if (step.rfind("sync", 0) != 0 || io.lookFailsAfter >= 0) return;
             const int number = static_cast<int>(io.steps.size()) - 1;
             io.failing.insert(number);
             io.lookFailsAfter = number;
             io.lookFailures = -1;
         },
         "' could not be examined, so it was kept"},
        {"a build removed as the save gives up, its rename to the TuneDeck's name failed",
         [&](FailingIO& io, const std::string& step, const fs::path&) {
             if (step == "rename TuneDeck.new")
                 io.failing.insert(static_cast<int>(io.steps.size()) - 1);
         },
         "Cannot rename the new TuneDeck folder to '", true},
    };
    static const std::regex quoted("'(/[^']*)'");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path a = root / "A.SET";
        if (!row.newSet) {
            WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
            // A save killed before its build was whole leaves it unfinished.
            FailingIO killing;
            killing.before = [](const std::string& step) {
                if (step.rfind("sync", 0) == 0) throw FailingIO::SKilled{};
            };
            EXPECT_THROW(setfoldertest::SaveBook(killing, a, "killed"), FailingIO::SKilled);
            ASSERT_TRUE(fs::is_directory(a / "TuneDeck.new"));
        }
        replaced = removing = false;
        FailingIO io;
        io.before = [&](const std::string& step) { row.act(io, step, a); };
        const setfoldertest::SSavedBook out = setfoldertest::SaveBook(io, a);
        io.lookFailsAfter = -1;
        std::string said = out.error.utf8_string();
        for (const wxString& line : out.leftBehind) said += "\n" + line.utf8_string();
        EXPECT_NE(said.find(row.says), std::string::npos) << said;
        for (std::sregex_iterator it(said.begin(), said.end(), quoted), end; it != end; ++it) {
            const size_t at = static_cast<size_t>(it->position());
            if (at < 4 || said.compare(at - 4, 4, " to ") != 0)
                EXPECT_TRUE(fs::exists((*it)[1].str())) << (*it)[1].str() << " in: " << said;
        }
    }
}

// The removal of the TuneDeck a save replaced meets that folder moved away
// (out of the SET) once the save checked it, and another folder under its
// name: another program's files, or a copy of it made with `cp -a` (the
// same bytes, modes and times) on a medium whose numbers prove nothing.
// Nothing is written into or removed from the folder under the name, the
// folder moved away is left whole, and the words name where it is.
TEST_F(HeldFolderTest, RemovalActsOnlyOnTheReplacedTuneDeckItChecked)
{
    struct Row {
        const char* name;
        bool copy;  // the other folder is a copy of the one moved away
        bool fuse;  // the medium answers as FUSE
    };
    const Row rows[] = {
        {"another program's folder", false, false},
        {"another program's folder, on a medium answering as FUSE", false, true},
        {"a cp -a copy, on a medium answering as FUSE", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path a = root / "A.SET";
        const fs::path away = root / "away";
        const fs::path named = a / "TuneDeck.new";
        FailingIO io;
        io.renumbering = row.fuse;
        ASSERT_NO_FATAL_FAILURE(SaveFirstBook(io));
        // Once the swap moved the replaced TuneDeck under "TuneDeck.new",
        // the first look at its identity (after the save checked it is the
        // folder it pinned, holding what it compared) is where another
        // program acts.
        bool swapped = false;
        bool acted = false;
        io.before = [&](const std::string& step) {
            if (step.rfind("exchange", 0) == 0 || step == "rename TuneDeck.new") swapped = true;
        };
        io.identityFault = [&](const wxString& path) {
            if (!swapped || acted || path != Path(named)) return 0;
            acted = true;
            setfoldertest::PutAnotherInPlace(named, away, row.copy);
            return 0;
        };
        const setfoldertest::SSavedBook out = setfoldertest::SaveBook(io, a, "anew");
        ASSERT_TRUE(acted);
        EXPECT_TRUE(out.saved) << out.error;
        EXPECT_EQ(ReadFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "anew entries");
        const std::map<std::string, std::string> left = setfoldertest::Tree(away);
        EXPECT_EQ(left.at("SONGDB.TDD/BANK01.TDD"), "first entries");
        EXPECT_EQ(left.count(".TDEditRemoval"), 0u);
        if (row.copy)
            EXPECT_EQ(setfoldertest::Tree(named), left);
        else
            EXPECT_EQ(setfoldertest::Tree(named),
                      (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}));
        // No line takes the folder under the name for the previous TuneDeck;
        // one says where that is.
        const auto saying = [&](const wxString& text) {
            return std::count_if(out.leftBehind.begin(), out.leftBehind.end(),
                                 [&](const wxString& line) { return line.Contains(text); });
        };
        EXPECT_EQ(saying(wxS("changed while it was removed")), 0)
            << ::testing::PrintToString(out.leftBehind);
        EXPECT_EQ(saying(wxS("kept in '") + Path(named) + wxS("'")), 0);
        EXPECT_EQ(saying(wxS("The previous TuneDeck was moved away by another program while it "
                             "was removed, so it was kept in '") +
                         Path(away) + wxS("'; the folder now in '") + Path(named) +
                         wxS("' is not it, so it was left as it is")),
                  1)
            << ::testing::PrintToString(out.leftBehind);
    }
}

// Another program moves the build away and puts a folder of its own under
// the build's name while the save marks the build, writes its bank files,
// keeps the members it did not read, or gives up (its flush fails). Every
// file goes into the build the save holds, wherever it went; the other
// program's folder is neither written into nor removed, the save does not
// go on, and its words say that another folder took the build's name or
// where the build went.
TEST_F(HeldFolderTest, FolderPutInThePlaceOfTheBuildIsNeverWrittenIntoNorRemoved)
{
    struct SRow {
        const char* name;
        const char* step;  // the step before which the build is moved ("": once begun)
        bool fails;        // that step fails (EIO)
        const char* said;  // how the save's message ends
    };
    const SRow rows[] = {
        {"as its build is marked", "mark .TDEditBuild", false,
         "as the save named it, so the save did not go on"},
        {"as its bank files are written", "", false,
         "while the save wrote it, so the save did not go on"},
        {"as a member it did not read is kept", "copy NOTES.TXT", false,
         "while the save wrote it, so the save did not go on"},
        {"as it gives up", "sync TuneDeck.new", true, "Input/output error"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        const fs::path a = root / "A.SET";
        const fs::path away = root / "away";
        WriteFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "agreed");
        WriteFile(a / "TuneDeck" / "NOTES.TXT", "the user's notes");
        const wxString setFolder = Path(a);
        FailingIO io;
        fs::path theirs;
        const auto move = [&](const fs::path& build) {
            theirs = build;
            fs::rename(build, away);
            WriteFile(build / "THEIRS.TXT", "theirs");
        };
        io.before = [&](const std::string& step) {
            if (!theirs.empty() || *row.step == '\0' || step != row.step) return;
            if (row.fails) io.failing.insert(static_cast<int>(io.steps.size()) - 1);
            move(a / (step == "mark .TDEditBuild" ? "TuneDeck.tmp" : "TuneDeck.new"));
        };
        STuneDeckSnapshot agreed;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, agreed).value, ETuneDeckState::Recorded);
        CTuneDeckSave save(io, setFolder);
        const ESaveStep began = save.Begin(agreed);
        if (*row.step == '\0') move(fs::path(save.GetBuilding().utf8_string()));
        if (began == ESaveStep::Done) {
            EXPECT_TRUE(setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new"));
            EXPECT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "new lists"));
            if (save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD")}))
                EXPECT_EQ(save.Commit(), ESaveStep::Failed) << save.GetError();
        }
        save.ReleaseLocks();
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(setfoldertest::Tree(theirs),
                  (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}));
        EXPECT_EQ(ReadFile(a / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "agreed");
        const wxString error = save.GetError();
        EXPECT_TRUE(error.Contains(wxS("in the SET '") + setFolder + wxS("/'"))) << error;
        EXPECT_TRUE(error.Contains(row.said)) << error;
        // The save's own build stays whole where it went, and is named there.
        const std::vector<wxString> left = save.GetLeftBehind();
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [&](const wxString& line) {
                                    return line.Contains(wxS("' was moved meanwhile by another "
                                                             "program to '") +
                                                         Path(away) + wxS("'"));
                                }),
                  1)
            << ::testing::PrintToString(left);
        EXPECT_TRUE(fs::exists(away / ".TDEditBuild"));
        if (began == ESaveStep::Done)
            EXPECT_EQ(ReadFile(away / "SONGDB.TDD" / "BANK01.TDD"), "new");
    }
}

// The swap checks what it put aside before it puts it back: where another
// program moved the TuneDeck the swap put aside away and put a folder of
// its own, or a cp -a copy, under that name, the save does not take that
// folder for the TuneDeck to put back. It stays where it was put, the
// TuneDeck moved away stays whole where it went, and the save fails,
// saying where that is.
TEST_F(HeldFolderTest, SwapPutsBackOnlyTheTuneDeckItPinned)
{
    struct Row {
        const char* name;
        bool copy;      // the other folder is a copy of the one moved away
        bool twoSteps;  // the medium cannot swap in one step (FUSE)
    };
    const Row rows[] = {
        {"another program's folder, after the one-step swap", false, false},
        {"a cp -a copy, after the one-step swap", true, false},
        {"another program's folder, between the two renames", false, true},
        {"a cp -a copy, between the two renames", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path a = root / "A.SET";
        const fs::path away = root / "away";
        const fs::path aside = a / (row.twoSteps ? "TuneDeck.bak" : "TuneDeck.new");
        FailingIO io;
        io.renumbering = row.twoSteps;
        io.failExchange = row.twoSteps;
        ASSERT_NO_FATAL_FAILURE(SaveFirstBook(io));
        bool swapped = false;
        bool acted = false;
        std::map<std::string, std::string> before;
        const auto act = [&] {
            acted = true;
            before = setfoldertest::Tree(aside);
            setfoldertest::PutAnotherInPlace(aside, away, row.copy);
        };
        // Once the TuneDeck is aside (as the swap checks it, or before the
        // build takes its name).
        io.before = [&](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) swapped = true;
            if (row.twoSteps && !acted && step == "rename TuneDeck.new") act();
        };
        // After the one-step swap, once the swap checked its own mark in
        // the TuneDeck's place (looked at in the SET held), as it goes on to
        // check what it put aside.
        io.examinationFault = [&](const wxString& path) {
            if (!row.twoSteps && swapped && !acted && path == Path(a / "TuneDeck" / ".TDEditBuild"))
                act();
            return 0;
        };
        const setfoldertest::SSavedBook out = setfoldertest::SaveBook(io, a, "anew");
        ASSERT_TRUE(acted);
        EXPECT_FALSE(out.saved);
        EXPECT_EQ(ReadFile(away / "SONGDB.TDD" / "BANK01.TDD"), "first entries");
        EXPECT_EQ(setfoldertest::Tree(away), before);
        EXPECT_EQ(setfoldertest::Tree(aside),
                  row.copy ? before
                           : (std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}}));
        EXPECT_NE(out.error.Find(wxS("'") + Path(away) + wxS("'")), wxNOT_FOUND) << out.error;
    }
}

// Every step below a held folder acts in that folder, by one name in it:
// once the SET was moved away and another folder put under its path, each
// finds, reads, makes, renames, copies and removes in the SET held, looks
// up nothing by a path, never goes through a link, makes a file only where
// its name is free and a folder only as the empty one it made, and leaves
// the folder under the old path as it was.
TEST_F(HeldFolderTest, StepsBelowAHeldFolderActInItWhereverItWasMoved)
{
    const fs::path set = root / "A.SET";
    const fs::path moved = root / "B.SET";
    WriteFile(set / "TuneDeck" / "SONGDB.TDD", "entries");
    WriteFile(set / "Notes.txt", "notes");
    WriteFile(root / "outside" / "SONGDB.TDD", "outside");
    fs::create_directory_symlink(root / "outside", set / "Out");
    FailingIO io;
    CHeldFolder held;
    ASSERT_TRUE(held.Hold(io, Path(set)).Ok());
    fs::rename(set, moved);
    WriteFile(set / "TuneDeck" / "THEIRS.TXT", "theirs");
    const auto theirs = Tree(set);

    wxString found;
    ASSERT_TRUE(held.Find(io, wxS("tunedeck"), found).Ok());
    EXPECT_EQ(found, wxS("TuneDeck"));
    ASSERT_TRUE(held.Find(io, wxS("Missing"), found).Ok());
    EXPECT_TRUE(found.empty());
    std::vector<wxString> names;
    ASSERT_TRUE(held.List(io, names).Ok());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<wxString>{wxS("Notes.txt"), wxS("Out"), wxS("TuneDeck")}));
    EXPECT_EQ(held.Kind(io, wxS("Out")), EEntryKind::Link);
    EXPECT_EQ(held.Kind(io, wxS("Missing")), EEntryKind::Missing);

    CHeldFolder below;
    EXPECT_FALSE(held.Open(io, wxS("Out"), below).Ok());
    EXPECT_FALSE(below.IsHeld());
    ASSERT_TRUE(held.Open(io, wxS("TuneDeck"), below).Ok());
    EXPECT_EQ(below.Path(), Path(set / "TuneDeck"));

    wxString free;
    ASSERT_TRUE(held.FreeName(io, wxS("tunedeck"), free).Ok());
    EXPECT_EQ(free, wxS("tunedeck2"));
    ASSERT_TRUE(held.MakeFile(io, wxS("Made.txt"), "made").Ok());
    EXPECT_EQ(held.MakeFile(io, wxS("Notes.txt"), "over").Error(), EEXIST);
    CHeldFolder made;
    ASSERT_TRUE(held.MakeFolder(io, wxS("New"), made).Ok());
    EXPECT_EQ(held.Rename(io, wxS("New"), wxS("Notes.txt")).Error(), EEXIST);
    ASSERT_TRUE(held.Rename(io, wxS("New"), wxS("Newer")).Ok());
    ASSERT_TRUE(held.CopyTo(io, wxS("TuneDeck"), made, wxS("Copy"), nullptr).Ok());
    ASSERT_TRUE(held.Exchange(io, wxS("Newer"), wxS("TuneDeck")).Ok());
    ASSERT_TRUE(held.WriteRecord(io, wxS(".TDEditTuneDeck"), "TDEdit tunedeck\n").Ok());
    ASSERT_TRUE(held.Sync(io, true).Ok());
    EXPECT_EQ(held.RemoveFolder(io, wxS("Newer"), made.Fd()).Error(), kNotRecordedError);
    ASSERT_TRUE(held.Rename(io, wxS("TuneDeck"), wxS("Gone")).Ok());
    ASSERT_TRUE(fs::remove(moved / "Gone" / "Copy" / "SONGDB.TDD"));
    ASSERT_TRUE(fs::remove(moved / "Gone" / "Copy"));
    ASSERT_TRUE(held.RemoveFolder(io, wxS("Gone"), made.Fd()).Ok());
    ASSERT_TRUE(held.Rename(io, wxS("Newer"), wxS("TuneDeck")).Ok());

    // A folder another program put in the place of the one made before it
    // was opened is not held, nor written into.
    io.beforeOpenAt = [&](int folder, const std::string& name) {
        if (name != "Claimed") return;
        ASSERT_EQ(::unlinkat(folder, name.c_str(), AT_REMOVEDIR), 0);
        WriteFile(moved / "Claimed" / "THEIRS.TXT", "theirs");
    };
    EXPECT_EQ(held.MakeFolder(io, wxS("Claimed"), made).Error(), kSafeSaveReplacedError);
    io.beforeOpenAt = nullptr;
    EXPECT_FALSE(made.IsHeld());

    EXPECT_EQ(Tree(set), theirs);
    EXPECT_TRUE(fs::is_symlink(moved / "Out"));
    fs::remove(moved / "Out");
    EXPECT_EQ(Tree(moved),
              (std::map<std::string, std::string>{{".TDEditTuneDeck", "TDEdit tunedeck\n"},
                                                  {"Claimed/", ""},
                                                  {"Claimed/THEIRS.TXT", "theirs"},
                                                  {"Made.txt", "made"},
                                                  {"Notes.txt", "notes"},
                                                  {"TuneDeck/", ""},
                                                  {"TuneDeck/SONGDB.TDD", "entries"}}));
}

// Words keep the paths they quote: said with the SET where it is at the
// reading, a path of the SET (or below it, up to a separator) names the
// folder there, any other path (a sibling whose name only begins like the
// SET's) stays as it was made; a failed save's closing sentence says what
// was not changed as the reading tells it.
TEST(SetWordsTest, PathsOfTheSetAreSaidWhereItIsAtTheReading)
{
    const wxString set = wxS("/media/A.SET");
    const wxString now = wxS("/media/B.SET");
    struct SRow {
        const char* name;
        CSetWords words;
        wxString asMade;
        wxString moved;
    };
    const SRow rows[] = {
        {"the SET itself", wxS("'") + CSetWords::Path(WithTrailingSeparator(set)) + wxS("'"),
         wxS("'/media/A.SET/'"), wxS("'/media/B.SET/'")},
        {"a folder in it", wxS("in '") + CSetWords::Path(JoinPath(set, wxS("TuneDeck.bak"))),
         wxS("in '/media/A.SET/TuneDeck.bak"), wxS("in '/media/B.SET/TuneDeck.bak")},
        {"a sibling named like it", CSetWords::Path(wxS("/media/A.SET-moved/TuneDeck")),
         wxS("/media/A.SET-moved/TuneDeck"), wxS("/media/A.SET-moved/TuneDeck")},
        {"text that spells the path", CSetWords(wxS("/media/A.SET/TuneDeck")),
         wxS("/media/A.SET/TuneDeck"), wxS("/media/A.SET/TuneDeck")},
        {"a stray byte of a name", CSetWords::Path(set + wxS("/") + wxUniChar(0xDC80)),
         set + wxS("/") + wxUniChar(0xFFFD), now + wxS("/") + wxUniChar(0xFFFD)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.words.Said(), row.asMade);
        EXPECT_EQ(row.words.Said(set, set), row.asMade);
        EXPECT_EQ(row.words.Said(set, now), row.moved);
    }
    const CSetWords failed = SaveFailedMessage(wxS("Cannot save"), wxString());
    EXPECT_TRUE(failed.Said(set, now).Contains(wxS("\r\nThe SET on disk was not changed. ")));
    EXPECT_TRUE(failed.Said(set, now, true)
                    .Contains(wxS("\r\nThe TuneDeck of the SET on disk was not changed. ")));
}
