// Units of linked files: the unit combo's items, unit texts, drives of a
// label, the mapping between drive + "\" path and native paths, and the
// search for a linked file over media of one label.
#include "app/DriveUnits.h"

#include <gtest/gtest.h>

#include <set>

using namespace TDFields;

namespace {

std::vector<SDrive> Drives()
{
    return {
        {'C', L"LUMO SYSTEM", "/"},
        {'D', L"", "/mnt/nolabel"},
        {'E', L"MYSTICK", "/media/user/MYSTICK"},
        {'F', L"mystick", "/media/user/mystick1"},
    };
}

}  // namespace

TEST(DriveUnitsTest, UnitComboItems)
{
    EXPECT_EQ(UnitComboItems(Drives()), (std::vector<std::wstring>{L"[LUMO SYSTEM]", L"[MYSTICK]",
                                                                   L"[mystick]", L"(refresh...)"}));
    EXPECT_EQ(UnitComboItems({}), (std::vector<std::wstring>{L"(refresh...)"}));
}

TEST(DriveUnitsTest, UnitOfText)
{
    struct SRow {
        const wchar_t* text;
        const wchar_t* unit;
    };
    // clang-format off
    const SRow rows[] = {{L"C: [MYSTICK]", L"[MYSTICK]"}, {L"D:", L"D:"},        {L"[]", L"[]"},
                         {L"stick", L"stick"},            {L"[A]", L"[A]"},      {L"E:\\x", L"E:"},
                         // clang-format on
                         {L"", L""}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::string(row.text, row.text + wcslen(row.text)));
        EXPECT_EQ(UnitOfText(row.text), row.unit);
    }
}

TEST(DriveUnitsTest, DrivesOfUnit)
{
    EXPECT_EQ(DrivesOfUnit(L"[mystick]", Drives()), (std::vector<std::wstring>{L"E:", L"F:"}));
    EXPECT_EQ(DrivesOfUnit(L"C: [MYSTICK]", Drives()), (std::vector<std::wstring>{L"C:"}));
    EXPECT_EQ(DrivesOfUnit(L"[]", Drives()), (std::vector<std::wstring>{L"D:"}));
    EXPECT_TRUE(DrivesOfUnit(L"stick", Drives()).empty());
    EXPECT_TRUE(DrivesOfUnit(L"[NOPE]", Drives()).empty());
}

TEST(DriveUnitsTest, NativePathsRefuseParentFolders)
{
    std::string out;
    ASSERT_TRUE(NativePath(L"E:", L"\\Songs\\My Song.mid", Drives(), out));
    EXPECT_EQ(out, "/media/user/MYSTICK/Songs/My Song.mid");
    ASSERT_TRUE(NativePath(L"C:", L"\\tmp\\a.txt", Drives(), out));
    EXPECT_EQ(out, "/tmp/a.txt");
    out = "unchanged";
    EXPECT_FALSE(NativePath(L"E:", L"\\Songs\\..\\..\\etc\\passwd", Drives(), out));
    EXPECT_FALSE(NativePath(L"E:", L"\\..", Drives(), out));
    EXPECT_FALSE(NativePath(L"Z:", L"\\a", Drives(), out));
    EXPECT_EQ(out, "unchanged");
}

TEST(DriveUnitsTest, FindLinkedFileOverTwoMediaOfOneLabel)
{
    std::set<std::string> files;
    const PathExists exists = [&](const std::string& path, bool folder) {
        return !folder && files.count(path);
    };
    std::string out;
    // On neither: false, the last candidate tried.
    EXPECT_FALSE(FindLinkedFile(L"[MYSTICK]", L"\\Songs\\a.mid", Drives(), exists, out));
    EXPECT_EQ(out, "/media/user/mystick1/Songs/a.mid");
    // Only on F:.
    files.insert("/media/user/mystick1/Songs/a.mid");
    ASSERT_TRUE(FindLinkedFile(L"[MYSTICK]", L"\\Songs\\a.mid", Drives(), exists, out));
    EXPECT_EQ(out, "/media/user/mystick1/Songs/a.mid");
    // On both: E: first.
    files.insert("/media/user/MYSTICK/Songs/a.mid");
    ASSERT_TRUE(FindLinkedFile(L"[MYSTICK]", L"\\Songs\\a.mid", Drives(), exists, out));
    EXPECT_EQ(out, "/media/user/MYSTICK/Songs/a.mid");
    // A unit with a drive looks only there.
    EXPECT_FALSE(FindLinkedFile(L"C: [MYSTICK]", L"\\Songs\\a.mid", Drives(), exists, out));
    EXPECT_EQ(out, "/Songs/a.mid");
    // No drive: out unchanged.
    out = "kept";
    EXPECT_FALSE(FindLinkedFile(L"stick", L"\\a", Drives(), exists, out));
    EXPECT_EQ(out, "kept");
    // A path leaving its volume is never tried.
    files.insert("/media/etc/passwd");
    EXPECT_FALSE(FindLinkedFile(L"E:", L"\\..\\..\\etc\\passwd", Drives(), exists, out));
}

TEST(DriveUnitsTest, SplitNativePath)
{
    std::wstring unit;
    std::wstring path;
    ASSERT_TRUE(SplitNativePath("/media/user/MYSTICK/Sets/Live.SET", Drives(), unit, path));
    EXPECT_EQ(unit, L"E: [MYSTICK]");
    EXPECT_EQ(path, L"\\Sets\\Live.SET");
    EXPECT_EQ(UnitOfText(unit), L"[MYSTICK]");
    ASSERT_TRUE(SplitNativePath("/mnt/nolabel/x.txt", Drives(), unit, path));
    EXPECT_EQ(unit, L"D:");
    EXPECT_EQ(path, L"\\x.txt");
    // A folder that merely begins like a mount folder belongs to C:.
    ASSERT_TRUE(SplitNativePath("/media/user/MYSTICKER/a.mid", Drives(), unit, path));
    EXPECT_EQ(unit, L"C: [LUMO SYSTEM]");
    EXPECT_EQ(path, L"\\media\\user\\MYSTICKER\\a.mid");
    EXPECT_FALSE(SplitNativePath("relative/a.mid", Drives(), unit, path));
    // Round trip through the mapper.
    ASSERT_TRUE(SplitNativePath("/media/user/mystick1/Songs/b.kar", Drives(), unit, path));
    std::string native;
    ASSERT_TRUE(NativePath(DrivesOfUnit(unit, Drives()).front(), path, Drives(), native));
    EXPECT_EQ(native, "/media/user/mystick1/Songs/b.kar");
}
