/*
 * Checks the tables of bank and position names that the song database keeps for styles and
 * voice-processor presets. A table is first sized by SetBankCount, then laid out by InitBanks, or
 * both steps are done at once by Fill from a version in the product database. After that, names
 * arrive through resource headers, given directly or read from the Index chunk of a file or of a
 * byte buffer. Header, WriteIndexFile and Target build the input, and the file tests use the
 * temporary directory and remove what they wrote at their end. Throughout, "---" marks a position
 * that exists but has no loaded name, while an empty string is also the answer for places outside
 * the table.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProductTestHelpers.h"
#include "platform/ChunkRoot.h"
#include "platform/ResourceHeaderList.h"
#include "songdb/ResourcesNames.h"

using namespace Lumora::Ordivo;
using namespace ProductTest;

namespace {

TEST(ResourcesNamesTest, InitBanksNamesAndSizesBanks)
{
    CResourcesNames table(kKindStyle);
    EXPECT_EQ(table.GetCount(), 0u);
    table.SetBankCount(5);
    ASSERT_EQ(table.GetCount(), 5u);
    // Sizing alone gives a bank neither positions nor a name; both come from InitBanks.
    EXPECT_EQ(table.GetBankSize(0), 0u);
    EXPECT_EQ(table.GetNameAt(4), L"");

    // The arguments are first bank, last bank (included), name and positions per bank. The number
    // after the name counts from 1 at the first bank of the range, so bank 3 of the range 1 to 3
    // is "User03", and banks 0 and 4 stay as they were.
    table.InitBanks(1, 3, L"User", 4);
    EXPECT_EQ(table.GetNameAt(0), L"");
    EXPECT_EQ(table.GetNameAt(1), L"User01");
    EXPECT_EQ(table.GetNameAt(3), L"User03");
    EXPECT_EQ(table.GetBankSize(2), 4u);
    EXPECT_EQ(table.GetName(2, 3), L"---");
    EXPECT_EQ(table.GetBankSize(4), 0u);

    // An empty name gets no number, so the bank name stays empty instead of becoming "01", but the
    // two positions are still made.
    table.InitBanks(4, 4, L"", 2);
    EXPECT_EQ(table.GetNameAt(4), L"");
    EXPECT_EQ(table.GetBankSize(4), 2u);

    table.InitBanks(2, 1, L"Never", 9);  // last before first: nothing
    EXPECT_EQ(table.GetNameAt(2), L"User02");
    // Bank 4 is the second bank of the range 3 to 7 and therefore "Edge02"; banks 5 to 7 are
    // dropped and must not make the table grow.
    table.InitBanks(3, 7, L"Edge", 1);  // banks beyond the table are left out
    EXPECT_EQ(table.GetCount(), 5u);
    EXPECT_EQ(table.GetNameAt(4), L"Edge02");

    table.SetBankCount(0);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST(ResourcesNamesTest, HundredBanksGetThreeDigits)
{
    CResourcesNames table(kKindStyle);
    table.SetBankCount(101);
    // Numbers are padded to two digits, not to the width of the largest one: bank 8 gives "B09",
    // and the third digit first appears at bank 99 with "B100".
    table.InitBanks(0, 100, L"B", 0);
    EXPECT_EQ(table.GetNameAt(8), L"B09");
    EXPECT_EQ(table.GetNameAt(99), L"B100");
    EXPECT_EQ(table.GetNameAt(100), L"B101");
}

// Bank and position counts come from the product database; keys address
// only 256 of each, and a range of two billion banks must not be allocated.
TEST(ResourcesNamesTest, TablesHoldAtMostWhatKeysAddress)
{
    CResourcesNames table(kKindStyle);
    table.SetBankCount(300);
    EXPECT_EQ(table.GetCount(), 256u);
    // The range is cut at bank 255, its sixth bank, hence "B06". The 1000 positions are cut to
    // 256, so 255 is the last valid position and 256 is already outside.
    table.InitBanks(250, 299, L"B", 1000);
    EXPECT_EQ(table.GetNameAt(255), L"B06");
    EXPECT_EQ(table.GetBankSize(255), 256u);
    EXPECT_EQ(table.GetName(255, 255), L"---");
    EXPECT_EQ(table.GetName(255, 256), L"");

    // From 0 to 2147483647 there are 2147483648 banks, one more than a signed 32-bit integer can
    // hold, so computing last - first + 1 in that type would overflow. Both element kinds have to
    // end at 256 banks.
    auto bank = ParseBank("<BANK name='Huge'><STYLES1 bankFrom='0' bankTo='2147483647' "
                          "posCount='2147483647'/><VOCALPROC bankFrom='0' bankTo='2147483647' "
                          "posCount='2147483647'/></BANK>");
    EXPECT_EQ(bank->GetStyleNames().GetCount(), 256u);
    EXPECT_EQ(bank->GetStyleNames().GetBankSize(255), 256u);
    EXPECT_EQ(bank->GetVPPresetNames().GetCount(), 256u);

    // This range has just two banks but lies far beyond the table. The count still becomes 256,
    // because it follows the highest bank number and not the number of banks described.
    auto product = ProductWithVersion("<BANK name='Huge'><STYLES1 bankFrom='2147483646' "
                                      "bankTo='2147483647' posCount='4'/></BANK>");
    CStylesNames styles;
    styles.Fill(product->GetVersion(0));
    EXPECT_EQ(styles.GetCount(), 256u);

    // Two billion banks of one range: the bank names stop at the table's end.
    auto wide = ProductWithVersion("<BANK name='Wide'><STYLES1 bankFrom='0' bankTo='2147483647' "
                                   "posCount='1'/></BANK>");
    // The same table is filled a second time. Its last bank, 255, carries the number 256 because
    // the range starts at bank 0.
    styles.Fill(wide->GetVersion(0));
    EXPECT_EQ(styles.GetCount(), 256u);
    EXPECT_EQ(styles.GetNameAt(255), L"Wide256");
}

TEST(ResourcesNamesTest, LookupsOutsideTheTableStayEmpty)
{
    CResourcesNames table(kKindVPPreset);
    table.SetBankCount(2);
    table.InitBanks(0, 1, L"Bank", 3);
    // Each lookup goes exactly one past the end: position 3 of a bank with three, then bank 2 of a
    // table with two.
    EXPECT_EQ(table.GetName(0, 3), L"");
    EXPECT_EQ(table.GetName(2, 0), L"");
    EXPECT_EQ(table.GetNameAt(2), L"");
    EXPECT_EQ(table.GetBankSize(2), 0u);

    // A careless caller writing through an out-of-range lookup does not
    // change what later out-of-range lookups answer.
    table.GetName(9, 9) = L"stray";
    table.GetNameAt(9) = L"stray";
    EXPECT_EQ(table.GetName(5, 5), L"");
    EXPECT_EQ(table.GetNameAt(5), L"");
    // A const reference can only reach const members, so this covers the lookup that read-only
    // callers get.
    const CResourcesNames& constTable = table;
    EXPECT_EQ(constTable.GetName(7, 0), L"");
}

TEST(ResourcesNamesTest, ResetNamesKeepsBankNamesAndSizes)
{
    CResourcesNames table(kKindStyle);
    table.SetBankCount(3);
    table.InitBanks(0, 2, L"Favorite", 2);
    table.GetName(0, 0) = L"Loaded";
    // An emptied name must come back as "---" too: the reset goes by the size of the bank, not by
    // whether a position holds a name. Bank names, even changed ones like "Renamed", are left
    // alone.
    table.GetName(2, 1) = L"";
    table.GetNameAt(1) = L"Renamed";
    table.ResetNames();
    EXPECT_EQ(table.GetName(0, 0), L"---");
    EXPECT_EQ(table.GetName(2, 1), L"---");
    EXPECT_EQ(table.GetNameAt(0), L"Favorite01");
    EXPECT_EQ(table.GetNameAt(1), L"Renamed");
    EXPECT_EQ(table.GetBankSize(2), 2u);

    // Unlike ResetNames, Clear takes the banks away as well, so the same lookup now answers as one
    // outside the table.
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.GetName(0, 0), L"");
}

// The three key bytes decide where a name ends up: the kind selects which table accepts it, bank
// and position select the entry. Each is a uint8_t and so reaches from 0 to 255.
CResourceHeader Header(uint8_t kind, uint8_t bank, uint8_t position, const std::wstring& name)
{
    CResourceHeader header(1, 0);
    header.key.kind = kind;
    header.key.bank = bank;
    header.key.position = position;
    header.SetNameW(name);
    return header;
}

TEST(ResourcesNamesTest, HeaderNamesLandOnOffsetBanks)
{
    CStylesNames table;
    table.SetBankCount(26);
    table.InitBanks(0, 25, L"B", 48);
    struct Case {
        uint8_t bank;
        int offset;
        unsigned tableBank;
    };
    // The offset is added to the header's bank and the sum wraps to one byte. 17 + 6 is 23, 250 +
    // 10 = 260 becomes 4, and 0 + 256 becomes 0. 2 - 3 = -1 becomes 255, which is outside the 26
    // banks, so that name is not taken.
    const Case cases[] = {{17, 6, 23}, {250, 10, 4}, {20, -7, 13}, {2, -3, 255}, {0, 256, 0}};
    for (const Case& c : cases) {
        // Puts the placeholders back, so that each case must bring in its name itself.
        table.ResetNames();
        const int taken = table.TakeHeaderNames({Header(2, c.bank, 5, L"Swing \u00c4")}, c.offset);
        if (c.tableBank < table.GetCount()) {
            // clang-format off
            EXPECT_EQ(taken, 1) << int(c.bank) << " + " << c.offset;
            EXPECT_EQ(table.GetName(c.tableBank, 5), L"Swing \u00c4") << int(c.bank) << " + " << c.offset;
            // clang-format on
        } else {
            EXPECT_EQ(taken, 0) << int(c.bank) << " + " << c.offset;
        }
    }
}

TEST(ResourcesNamesTest, HeadersOfOtherKindsOrOutsideTheTableAddNothing)
{
    CStylesNames table;
    table.SetBankCount(2);
    table.InitBanks(0, 1, L"User", 4);
    const std::vector<CResourceHeader> headers = {
        Header(7, 0, 0, L"Performance"),  // style performances share the style files
        Header(2, 1, 3, L"Last"),
        Header(2, 2, 0, L"No bank"),
        Header(2, 0, 4, L"No position"),
        Header(15, 0, 1, L"Preset"),
        Header(2, 0, 1, L""),
    };
    // The two taken are "Last" and the empty name. An empty name counts and overwrites the
    // placeholder. "No bank" fails by its bank 2 in a table of two, "No position" by its position
    // 4 in a bank of four, the others by their kind.
    EXPECT_EQ(table.TakeHeaderNames(headers, 0), 2);
    EXPECT_EQ(table.GetName(0, 0), L"---");
    EXPECT_EQ(table.GetName(0, 1), L"");
    EXPECT_EQ(table.GetName(1, 3), L"Last");

    CVPPresetsNames presets;
    presets.SetBankCount(1);
    presets.InitBanks(0, 0, L"", 2);
    // The same list offered to the other table gives one name, since "Preset" is the one header of
    // kind 15.
    EXPECT_EQ(presets.TakeHeaderNames(headers, 0), 1);
    EXPECT_EQ(presets.GetName(0, 1), L"Preset");
}

// Widens char by char without decoding any encoding, so it suits paths of plain ASCII characters.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Writes a resource file holding an Index chunk of the headers (none at all
// without headers) and no items.
void WriteIndexFile(const std::string& path, const std::vector<CResourceHeader>& headers,
                    bool withIndex = true)
{
    CResourceHeaderList list;
    // A failing ASSERT leaves only the function it stands in and needs that function to return
    // void. The calling test goes on after it.
    for (const CResourceHeader& h : headers) ASSERT_TRUE(list.Append(h));
    TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), Wide(path).c_str(), 0, 0, 0, 0,
                               "LUMF", 0);
    if (withIndex) {
        std::unique_ptr<CChunk> index;
        // The order matters: the chunk is created under the root, filled, and closed before the
        // root is finished. Without the Index, the root is finished with no chunk inside.
        ASSERT_TRUE(root.CreateChunk(index, 0x18000105));
        ASSERT_EQ(index->WriteBufferRaw(list.GetData(), list.GetUsed()), list.GetUsed());
        ASSERT_TRUE(root.CloseChunk(index));
    }
    ASSERT_TRUE(root.Finish());
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line-end bytes unchanged. If the file can't be opened, the result is an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // Truncating matters because the same path is written again with images of different lengths.
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before anyone reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ResourcesNamesTest, LoadFromFileTakesTheNamesOfTheIndexChunk)
{
    // A style file whose Index names two styles of common bank 3 and one
    // style performance; its items are never read, so it has none.
    const std::string path = ::testing::TempDir() + "names_test.sty";
    WriteIndexFile(path, {Header(2, 3, 0, L"Ballad \u00e9"), Header(7, 3, 0, L"Perf"),
                          Header(2, 3, 2, L"Waltz")});
    CStylesNames table;
    table.SetBankCount(2);
    table.InitBanks(0, 1, L"User", 3);
    // Bank 3 with offset -2 lands on bank 1. "Perf" has the same bank and position as the ballad
    // but another kind, so it neither counts nor overwrites. Position 1 is not in the Index and
    // keeps its placeholder.
    EXPECT_EQ(table.LoadFromFile(Wide(path), -2), 2);  // common bank 3 is the model's bank 1
    EXPECT_EQ(table.GetName(1, 0), L"Ballad \u00e9");
    EXPECT_EQ(table.GetName(1, 1), L"---");
    EXPECT_EQ(table.GetName(1, 2), L"Waltz");
    EXPECT_EQ(table.LoadFromFile(Wide(path), 0), 0);  // bank 3 lies outside the table
    EXPECT_EQ(table.LoadFromFile(L"/nonexistent/STYLE/USER01.STY", -2), 0);
    std::remove(path.c_str());
}

TEST(ResourcesNamesTest, FilesWithoutAReadableIndexAddNoNames)
{
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "names_good.sty";
    WriteIndexFile(good, {Header(2, 0, 0, L"Taken"), Header(2, 0, 1, L"Also taken")});
    const std::string image = ReadAll(good);
    // Guards the subtractions below: with fewer than 30 bytes, size() - 30 would wrap to a huge
    // number and substr would return the whole, undamaged image.
    ASSERT_GT(image.size(), 40u);
    const std::string noIndex = dir + "names_no_index.sty";
    WriteIndexFile(noIndex, {}, false);

    struct Case {
        const char* what;
        std::string bytes;
    };
    // All of these must give no names at all. Even one missing byte at the end rejects the whole
    // file, instead of yielding the names that could still be read.
    const Case cases[] = {
        {"empty file", ""},
        {"not a resource file", "This is a text file, not a set of styles.\n"},
        {"root header only", image.substr(0, 8)},
        {"cut inside the Index", image.substr(0, image.size() - 30)},
        {"last byte missing", image.substr(0, image.size() - 1)},
        {"tag chunk but no Index", ReadAll(noIndex)},
    };
    const std::string path = dir + "names_damaged.sty";
    for (const Case& c : cases) {
        WriteAll(path, c.bytes);
        CStylesNames table;
        table.SetBankCount(1);
        table.InitBanks(0, 0, L"User", 2);
        // The two positions are exactly where the headers of the good file would land, so a name
        // taken from a damaged copy would replace either "---" or "Kept".
        table.GetName(0, 1) = L"Kept";
        EXPECT_EQ(table.LoadFromFile(Wide(path), 0), 0) << c.what;
        // The same bytes read by the caller.
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(table.LoadFromBuffer(bytes, static_cast<uint32_t>(c.bytes.size()), 0), 0)
            << c.what;
        EXPECT_EQ(table.GetName(0, 0), L"---") << c.what;
        EXPECT_EQ(table.GetName(0, 1), L"Kept") << c.what;
    }
    // The undamaged file gives both names, from its path and from its bytes.
    CStylesNames table;
    table.SetBankCount(1);
    table.InitBanks(0, 0, L"User", 2);
    EXPECT_EQ(table.LoadFromFile(Wide(good), 0), 2);
    EXPECT_EQ(table.GetName(0, 1), L"Also taken");
    // A fresh table, so the names can only have come from the buffer and not from the load before
    // it.
    CStylesNames fromBytes;
    fromBytes.SetBankCount(1);
    fromBytes.InitBanks(0, 0, L"User", 2);
    EXPECT_EQ(fromBytes.LoadFromBuffer(reinterpret_cast<const uint8_t*>(image.data()),
                                       static_cast<uint32_t>(image.size()), 0),
              2);
    EXPECT_EQ(fromBytes.GetName(0, 1), L"Also taken");
    for (const std::string& p : {good, noIndex, path}) std::remove(p.c_str());
}

// A version laid out like the Rova model: Factory 0-12 with bank names,
// Favorite 13-22 naming its second bank, User 23-25, and voice-processor
// banks 0 and 1.
std::unique_ptr<CProduct> Target()
{
    // The value of a BANK inside NAMES is relative to bankFrom: value 0 under the User
    // voice-processor range means table bank 1. "Broken" has no posCount, and "First" is a
    // position name, which Fill is expected to leave out.
    return ProductWithVersion(
        "<BANK name='Factory'><STYLES1 bankFrom='0' bankTo='12' posCount='48'><NAMES>"
        "<BANK value='0' name='Pop'><POSITION value='0' name='First'/></BANK>"
        "<BANK value='12' name='Latin'/></NAMES></STYLES1>"
        "<VOCALPROC bankFrom='0' bankTo='0' posCount='128'><NAMES><BANK value='0' name='Factory'/>"
        "</NAMES></VOCALPROC></BANK>"
        "<BANK name='Favorite'><STYLES1 bankFrom='13' bankTo='22' posCount='48'><NAMES>"
        "<BANK value='1' name='Fav Two'/></NAMES></STYLES1></BANK>"
        "<BANK name='User'><STYLES1 bankFrom='23' bankTo='25' posCount='48'/>"
        "<VOCALPROC bankFrom='1' bankTo='1' posCount='128'><NAMES><BANK value='0' name='User'/>"
        "</NAMES></VOCALPROC></BANK>"
        "<BANK name='Broken'><STYLES1 bankFrom='26' bankTo='27'/></BANK>");
}

TEST(StylesNamesTest, FillLaysOutTheTargetsStyleBanks)
{
    auto product = Target();
    CStylesNames names;
    EXPECT_EQ(names.GetKind(), 2);
    names.Fill(product->GetVersion(0));
    // The broken bank (no positions) is skipped, but its banks count.
    ASSERT_EQ(names.GetCount(), 28u);
    EXPECT_EQ(names.GetNameAt(0), L"Pop");
    // A bank without its own entry in NAMES gets the group name and its number within the group:
    // bank 1 is "Factory02", and bank 22 is 22 - 13 + 1 = 10, so "Favorite10".
    EXPECT_EQ(names.GetNameAt(1), L"Factory02");
    EXPECT_EQ(names.GetNameAt(12), L"Latin");
    EXPECT_EQ(names.GetNameAt(13), L"Favorite01");
    // A bank's own names count from its first bank: its second bank is 14.
    EXPECT_EQ(names.GetNameAt(14), L"Fav Two");
    EXPECT_EQ(names.GetNameAt(22), L"Favorite10");
    EXPECT_EQ(names.GetNameAt(23), L"User01");
    EXPECT_EQ(names.GetNameAt(25), L"User03");
    EXPECT_EQ(names.GetNameAt(26), L"");
    EXPECT_EQ(names.GetBankSize(26), 0u);
    // Position names are not copied: every position shows the placeholder.
    EXPECT_EQ(names.GetName(0, 0), L"---");
    EXPECT_EQ(names.GetName(25, 47), L"---");
    EXPECT_EQ(names.GetName(25, 48), L"");

    names.GetName(13, 5) = L"Loaded";
    names.ResetNames();
    EXPECT_EQ(names.GetName(13, 5), L"---");
    EXPECT_EQ(names.GetNameAt(13), L"Favorite01");

    // Without a version the old layout is dropped rather than kept.
    names.Fill(nullptr);
    EXPECT_EQ(names.GetCount(), 0u);
}

TEST(StylesNamesTest, VersionWithoutStyleBanksGivesAnEmptyTable)
{
    auto product = ProductWithVersion(
        "<BANK name='Factory'><PADS bankFrom='0' bankTo='1' posCount='8'/></BANK>");
    CStylesNames names;
    // Gives the table banks beforehand, so that Fill has something to drop when the version lists
    // no style banks.
    names.SetBankCount(3);
    names.Fill(product->GetVersion(0));
    EXPECT_EQ(names.GetCount(), 0u);
    EXPECT_EQ(names.GetName(0, 0), L"");
    EXPECT_EQ(names.GetNameAt(0), L"");
}

TEST(VPPresetsNamesTest, FillLaysOutTheVoiceProcessorBanks)
{
    auto product = Target();
    CVPPresetsNames names;
    EXPECT_EQ(names.GetKind(), 15);
    names.Fill(product->GetVersion(0));
    ASSERT_EQ(names.GetCount(), 2u);
    EXPECT_EQ(names.GetNameAt(0), L"Factory");
    EXPECT_EQ(names.GetNameAt(1), L"User");
    EXPECT_EQ(names.GetBankSize(1), 128u);
    EXPECT_EQ(names.GetName(1, 127), L"---");

    auto noVoiceProcessor = ProductWithVersion("<BANK name='Factory'/>");
    // The table still holds two banks from the first Fill; a version without voice-processor
    // elements must remove them.
    names.Fill(noVoiceProcessor->GetVersion(0));
    EXPECT_EQ(names.GetCount(), 0u);
}

}  // namespace
