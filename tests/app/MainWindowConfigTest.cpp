// The main window's packed placement values: packing, the pull-back onto
// the screen, the fallback metrics and the two colour forms, and the keys
// as a wxFileConfig file holds them.
#include "app/MainWindowConfig.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Checks how a window rectangle becomes two packed 32-bit numbers and is read back against a set
// of screen metrics. Pure arithmetic comes first, on this fixed screen, so the expected values
// don't depend on a real display. The last test then sends the same packed forms through a config
// file on disk.
const SScreenMetrics kScreen{1280, 1024, 16, 20, 1, 112, 27};

TEST(MainWindowConfig, PackedCornersOfAWindow)
{
    EXPECT_EQ(PackTopLeft(100, 50), 100 * 65536 + 50);
    // The second corner is the last pixel inside the window, so 100 + 800 - 1 = 899 and 50 + 600 -
    // 1 = 649.
    EXPECT_EQ(PackBottomRight(100, 50, 800, 600), 899 * 65536 + 649);
    // A negative coordinate keeps its 16-bit two's complement.
    EXPECT_EQ(PackTopLeft(-8, -8), static_cast<int32_t>(0xFFF8FFF8u));
    EXPECT_EQ(UnpackHighSigned(PackTopLeft(-8, -8)), -8);
    // Only the high half is sign-extended; the low half reads -8 as 65528. A negative top
    // therefore looks like one far below the screen.
    EXPECT_EQ(UnpackLowUnsigned(PackTopLeft(-8, -8)), 0xFFF8);
    EXPECT_EQ(PackHighLow(200, 94), 200 * 65536 + 94);
}

TEST(MainWindowConfig, PlacementTable)
{
    struct Row {
        const char* name;
        int32_t xy0;
        int32_t xy1;
        SWindowPlacement expected;
    };
    // The largest left and top that are kept, 1248 and 1003; a corner beyond them, or a negative
    // one, lands exactly on the limit.
    const int limitX = 1280 - 2 * 16;
    const int limitY = 1024 - 20 - 1;
    // clang-format off
    const Row rows[] = {
        {"round trip", PackTopLeft(100, 50), PackBottomRight(100, 50, 800, 600), {100, 50, 800, 600}},
        {"left of the screen", PackTopLeft(-30, 50), PackBottomRight(-30, 50, 800, 600),
         {limitX, 50, 112 + 1, 600}},
        {"beyond the right limit", PackTopLeft(limitX + 1, 50), PackHighLow(limitX + 400, 649),
         {limitX, 50, 401, 600}},
        {"at the right limit", PackTopLeft(limitX, 0), PackHighLow(limitX + 9, 9), {limitX, 0, 10, 10}},
        {"top above the screen", PackTopLeft(100, -5), PackBottomRight(100, -5, 800, 600),
         {100, limitY, 800, 27 + 1}},
        {"right before left", PackTopLeft(300, 40), PackHighLow(200, 500), {300, 40, 113, 461}},
        {"bottom before top", PackTopLeft(10, 400), PackHighLow(500, 100), {10, 400, 491, 28}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Sizes are counted from the pulled-back corner: left 1249 becomes 1248, and right 1648
        // gives 1648 - 1248 + 1 = 401. If the far edge lies before that corner, the minimum plus
        // one is used: left -30 becomes 1248, right is 769, so the width is 113. A small but
        // ordered pair keeps its size, as the 10 by 10 row shows.
        const SWindowPlacement got = PlacementFromConfig(row.xy0, row.xy1, kScreen);
        EXPECT_EQ(got.x, row.expected.x);
        EXPECT_EQ(got.y, row.expected.y);
        EXPECT_EQ(got.width, row.expected.width);
        EXPECT_EQ(got.height, row.expected.height);
    }
}

TEST(MainWindowConfig, MissingMetricsTakeFixedValues)
{
    // -1 stands for a metric that is not known.
    const SScreenMetrics none{-1, -1, -1, -1, -1, -1, -1};
    const SScreenMetrics got = WithFallbackMetrics(none);
    // Keeps the pull-back limits above zero, so a corner moved there is still on the screen.
    EXPECT_GT(got.screenWidth, 2 * got.smallIconWidth);
    EXPECT_GT(got.screenHeight, got.captionHeight + got.borderHeight);
    EXPECT_GT(got.minWindowWidth, 0);
    EXPECT_GT(got.minWindowHeight, 0);
    // Known values stay.
    const SScreenMetrics kept = WithFallbackMetrics(kScreen);
    EXPECT_EQ(kept.screenWidth, 1280);
    EXPECT_EQ(kept.minWindowHeight, 27);
}

TEST(MainWindowConfig, ColourForms)
{
    struct Row {
        const char* name;
        wxColour colour;
        // Red sits in the lowest byte, then green, then blue, under a top byte of 0x02: 0x12,
        // 0x34, 0x56 gives 0x02563412.
        long written;
    };
    const Row rows[] = {
        {"black", wxColour(0, 0, 0), 33554432L},
        {"red", wxColour(255, 0, 0), 0x020000FFL},
        {"mixed", wxColour(0x12, 0x34, 0x56), 0x02563412L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ColourToConfig(row.colour), row.written);
        EXPECT_EQ(ColourFromConfig(row.written), row.colour);
        // Without the 0x02 byte the same colour.
        EXPECT_EQ(ColourFromConfig(row.written & 0x00FFFFFFL), row.colour);
    }
}

// The numbers go through a file and come back unchanged, negative ones too;
// a value that is no number reads as absent.
TEST(MainWindowConfig, PackedValuesThroughAFile)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tdcfg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const wxString path = wxString((folder / "TuneDeck.ini").string());
    struct Row {
        const char* key;
        int32_t value;
    };
    const Row rows[] = {
        {"XY0", PackTopLeft(-8, -8)},
        {"XY1", PackBottomRight(100, 50, 800, 600)},
        {"Splitters", PackHighLow(200, 94)},
        {"Color", static_cast<int32_t>(ColourToConfig(wxColour(255, 255, 255)))},
    };
    {
        // Reading from an empty stream starts the config without entries; nothing reaches the disk
        // until Save.
        wxStringInputStream empty(wxEmptyString);
        wxFileConfig out(empty);
        out.SetPath(wxS("/TDFrame"));
        for (const Row& row : rows) out.Write(wxString(row.key), static_cast<long>(row.value));
        out.Write(wxS("Bad"), wxS("not a number"));
        // The stream closes at the end of this block, so the file is complete before it is opened
        // for reading.
        wxFileOutputStream file(path);
        ASSERT_TRUE(out.Save(file));
    }
    wxFileInputStream file(path);
    ASSERT_TRUE(file.IsOk());
    wxFileConfig in(file);
    in.SetPath(wxS("/TDFrame"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        long value = 0;
        ASSERT_TRUE(in.Read(wxString(row.key), &value));
        // Negative values were widened to long with their sign, so narrowing gives back the same
        // 32 bits.
        EXPECT_EQ(static_cast<int32_t>(value), row.value);
    }
    long bad = 7;
    EXPECT_FALSE(in.Read(wxS("Bad"), &bad));
    EXPECT_FALSE(in.Read(wxS("Missing"), &bad));
    std::filesystem::remove_all(folder);
}

}  // namespace
