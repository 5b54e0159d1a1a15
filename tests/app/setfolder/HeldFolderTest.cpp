// The SET folder held open as opening and the saves work on it: what
// CHeldFolder shows.
#include "app/setfolder/HeldFolder.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using setfoldertest::WriteFile;

namespace {

class HeldFolderTest : public ::testing::Test {
protected:
    fs::path root =
        fs::temp_directory_path() /
        ("tdedit-held-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    static wxString Path(const fs::path& path) { return wxString::FromUTF8(path.string()); }
};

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
        EXPECT_EQ(EntryKindInSet(io, held.Path(), held.Member(wxS("NOTE.TXT")), held.Fd()),
                  EEntryKind::RegularFile);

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
        EXPECT_EQ(held.Fd(), kByPath);
    }
    // A folder that cannot be opened as one is not held.
    CLocalSetFolderIO io;
    WriteFile(root / "FILE.SET", "x");
    CHeldFolder none;
    EXPECT_FALSE(none.Hold(io, Path(root / "FILE.SET")).Ok());
    EXPECT_FALSE(none.IsHeld());
    EXPECT_FALSE(none.Hold(io, Path(root / "MISSING.SET")).Ok());
}
