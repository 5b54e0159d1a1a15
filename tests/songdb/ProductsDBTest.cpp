/*
 * Checks how product, version and bank objects are built from XML nodes and how they answer
 * queries afterwards. Most cases write a small XML text, parse it, let the constructors read it
 * and compare the getters, with separate expectations for an absent section, an absent attribute
 * and an unusable value. The version tests then query style areas across the banks, directly and
 * through the resource manager. The last group drives the database with single reader events,
 * where a product is stored only when its element closes and remap tables wait for the caller to
 * take them. Tests that touch process-wide objects clear or destroy them, since that state is
 * shared with other tests.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProductTestHelpers.h"
#include "platform/RMApi.h"
#include "songdb/PCMRemapTable.h"
#include "songdb/ProductReaders.h"
#include "songdb/ProductsDB.h"

using namespace Lumora::Ordivo;
using namespace ProductTest;

namespace {

// ---------------------------------------------------------------------------
// Products and versions

TEST(ProductTest, NameAndVocalProcessorFlag)
{
    // The flag is on unless the attribute turns it off: a missing element and a missing IsPresent
    // both give 1, while "no" and "0" give 0. The last row checks that UTF-8 bytes become one wide
    // character, C3 A9 being U+00E9.
    struct Case {
        const char* xml;
        const wchar_t* name;
        uint8_t vocalProcessor;
    };
    const Case cases[] = {
        {"<PRODUCT name='Rova'/>", L"Rova", 1},
        {"<PRODUCT name='A'><VOCALPROCESSOR/></PRODUCT>", L"A", 1},
        {"<PRODUCT name='A'><VOCALPROCESSOR IsPresent='no'/></PRODUCT>", L"A", 0},
        {"<PRODUCT name='A'><VOCALPROCESSOR IsPresent='yes'/></PRODUCT>", L"A", 1},
        {"<PRODUCT><VOCALPROCESSOR IsPresent='0'/></PRODUCT>", L"", 0},
        {"<PRODUCT name='Caf\xc3\xa9'/>", L"Caf\u00e9", 1},
    };
    for (const Case& c : cases) {
        auto product = ParseProduct(c.xml);
        EXPECT_EQ(product->GetName(), c.name) << c.xml;
        EXPECT_EQ(product->GetVocalProcessor(), c.vocalProcessor) << c.xml;
    }
    // No node at all is different from a node without a name: the first keeps the "(no name)"
    // default, the second gives an empty text as in the row without a name attribute.
    CProduct empty(nullptr);
    EXPECT_EQ(empty.GetName(), L"(no name)");
    EXPECT_EQ(empty.GetVocalProcessor(), 1);
    EXPECT_EQ(empty.GetVersionCount(), 0u);
}

TEST(ProductTest, VersionsInDocumentOrderWithFullNames)
{
    // Indexes count VERSION children only, so OTHER takes no place and "v2" is at index 2. The
    // VERSION without a name still counts and has an empty name.
    auto product = ParseProduct(
        "<PRODUCT name='Sibe'><VERSION name='v1.0'/><OTHER/><VERSION/><VERSION name='v2'/></PRODUCT>");
    ASSERT_EQ(product->GetVersionCount(), 3u);
    EXPECT_EQ(product->GetVersion(0)->GetFullName(), L"Sibe v. v1.0");
    EXPECT_EQ(product->GetVersion(1)->GetName(), L"");
    EXPECT_EQ(product->GetVersion(2)->GetName(), L"v2");
    // The version points back at the product object itself, which is where its full name takes the
    // product part from.
    EXPECT_EQ(product->GetVersion(0)->GetOwner(), product.get());
    EXPECT_EQ(product->GetVersion(3), nullptr);

    // Without an owner there is no product part, so the full name is the bare name. The name is
    // "1.0" here because no node was there to replace the default.
    CProductVersion unowned(nullptr, nullptr);
    EXPECT_EQ(unowned.GetName(), L"1.0");
    EXPECT_EQ(unowned.GetFullName(), L"1.0");
}

// Compares the three numbers of one chunk format. The label goes into each message because many
// formats pass through these same lines, and a failure would otherwise not tell which one was
// wrong.
void ExpectChunk(const SChunkFormat& format, int id, int version, int release, const char* what)
{
    EXPECT_EQ(format.id, id) << what;
    EXPECT_EQ(format.version, version) << what;
    EXPECT_EQ(format.release, release) << what;
}

TEST(ProductVersionTest, WithoutChunkKeepsResetValues)
{
    // The VERSION exists but has no CHUNK, so nothing overwrites the start values. The index
    // format is the one with real numbers, 5, 0 and 1; the other formats start at -1 in every
    // field, and both naming flags start at 1.
    auto product = ProductWithVersion("");
    const CProductVersion* version = product->GetVersion(0);
    ExpectChunk(version->GetIndexChunk(), 5, 0, 1, "index");
    for (const SChunkFormat* format :
         {&version->GetSoundChunk(), &version->GetPCMInfoChunk(), &version->GetPCMDataChunk(),
          &version->GetDDWBChunk(), &version->GetPCMNoteManChunk(), &version->GetPerformanceChunk(),
          &version->GetArrangerChunk(), &version->GetEditorChunk(), &version->GetTDSongChunk(),
          &version->GetTDListChunk(), &version->GetGlobalChunk()})
        ExpectChunk(*format, -1, -1, -1, "other chunk");
    EXPECT_EQ(version->GetMultisampleMap(), 0);
    EXPECT_EQ(version->GetPerformanceGeneration(), 0);
    EXPECT_EQ(version->GetQSPNaming(), 1);
    EXPECT_EQ(version->GetSetListNaming(), 1);
    EXPECT_EQ(version->GetGlobalEditorBank(), -1);
    EXPECT_EQ(version->GetGlobalPCMNoteManBank(), -1);
    EXPECT_EQ(version->GetBankCount(), 0u);
}

TEST(ProductVersionTest, PresentChunkElementsOverwriteEveryField)
{
    // A chunk element that is present sets all three fields of its format, and a missing attribute
    // writes -1 instead of keeping the earlier value. The empty INDEX shows it: its start values
    // 5, 0 and 1 are all replaced by -1.
    auto product = ProductWithVersion(
        "<CHUNK><INDEX/>"
        "<SOUND id='0x10' version='5' release='2' MSMap='3'/>"
        "<PCMINFO id='17' version='1' release='0'/><PCMDATA id='18'/><DDWB version='2'/>"
        "<PCMNOTEMAN version='4' release='1'/><ARRANGER version='1' release='2'/>"
        "<EDITOR release='7'/><TDSONG version='0' release='3'/><TDLIST version='0' release='1'/>"
        "<GLOBAL version='3' release='4'><EDITOR bank='9'/><PCMNOTEMAN/></GLOBAL></CHUNK>");
    const CProductVersion* version = product->GetVersion(0);
    ExpectChunk(version->GetIndexChunk(), -1, -1, -1, "INDEX without attributes");
    // The id was written as 0x10, so numbers in attributes may be hexadecimal.
    ExpectChunk(version->GetSoundChunk(), 16, 5, 2, "SOUND");
    EXPECT_EQ(version->GetMultisampleMap(), 3);
    ExpectChunk(version->GetPCMInfoChunk(), 17, 1, 0, "PCMINFO");
    ExpectChunk(version->GetPCMDataChunk(), 18, -1, -1, "PCMDATA");
    ExpectChunk(version->GetDDWBChunk(), -1, 2, -1, "DDWB");
    ExpectChunk(version->GetPCMNoteManChunk(), -1, 4, 1, "PCMNOTEMAN");
    ExpectChunk(version->GetArrangerChunk(), -1, 1, 2, "ARRANGER");
    ExpectChunk(version->GetEditorChunk(), -1, -1, 7, "EDITOR");
    ExpectChunk(version->GetTDSongChunk(), -1, 0, 3, "TDSONG");
    ExpectChunk(version->GetTDListChunk(), -1, 0, 1, "TDLIST");
    ExpectChunk(version->GetGlobalChunk(), -1, 3, 4, "GLOBAL");
    // The EDITOR inside GLOBAL is separate from the EDITOR directly under CHUNK. The nested one
    // gives the bank 9, while the outer one gave only the release 7 of the editor format.
    EXPECT_EQ(version->GetGlobalEditorBank(), 9);
    EXPECT_EQ(version->GetGlobalPCMNoteManBank(), -1);
}

TEST(ProductVersionTest, PerformanceGenerationAndNamingFlags)
{
    struct Case {
        const char* chunk;
        int generation;
        uint8_t qspNaming;
        uint8_t setListNaming;
    };
    // All the comparisons here are exact in case: "q7m3c" gives generation 0 and "SET" leaves the
    // QSP flag on. The two flags work in opposite ways. For PERFMAN the text "set" switches the
    // flag off, while for TDLIST "set" keeps it on and "custom" switches it off.
    const Case cases[] = {
        {"<PERFMAN loader='Q7M3C' shownQSPName='set'/>", 3, 0, 1},
        {"<PERFMAN loader='Q7M2C' shownQSPName='QSP'/>", 2, 1, 1},
        {"<PERFMAN loader='Q7M1C'/>", 1, 1, 1},
        {"<PERFMAN loader=''/>", 0, 1, 1},
        {"<PERFMAN loader='q7m3c' shownQSPName='SET'/>", 0, 1, 1},
        {"<PERFMAN/>", 0, 1, 1},
        {"<TDLIST shownName='custom'/>", 0, 1, 0},
        {"<TDLIST shownName='set'/>", 0, 1, 1},
        {"<TDLIST/>", 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Each element stands alone in its CHUNK, so the two values it does not concern must still
        // show their defaults, and one element cannot hide a mistake in another.
        auto product = ProductWithVersion(std::string("<CHUNK>") + c.chunk + "</CHUNK>");
        const CProductVersion* version = product->GetVersion(0);
        EXPECT_EQ(version->GetPerformanceGeneration(), c.generation) << c.chunk;
        EXPECT_EQ(version->GetQSPNaming(), c.qspNaming) << c.chunk;
        EXPECT_EQ(version->GetSetListNaming(), c.setListNaming) << c.chunk;
    }
}

// ---------------------------------------------------------------------------
// Banks

TEST(BankTest, FavoriteBankGetsNumberedStyleBanksOfPlaceholders)
{
    // Banks 13 to 22 make a table of 22 - 13 + 1 = 10 entries. The BANK values inside NAMES are
    // indexes into that table, not bank numbers, so 12 and -1 both lie outside 0 to 9 and their
    // names are dropped.
    auto bank = ParseBank(
        "<BANK name='Favorite'><STYLES1 RMGroupName='Custom' bankFrom='13' bankTo='22' posCount='48'>"
        "<FILE bankOffset='-7' baseName='FAVORITE' SET='C:\\STARTUP\\ALL' Folder='STYLE'/>"
        "<NAMES><BANK value='12' name='Ignored'><POSITION value='0' name='Lost'/></BANK>"
        "<BANK value='-1' name='Ignored too'/></NAMES></STYLES1></BANK>");
    const CResourcesNames& names = bank->GetStyleNames();
    ASSERT_EQ(names.GetCount(), 10u);
    // The generated names count from 01 by table index, so bank 13 is "Favorite01" and bank 22 is
    // "Favorite10".
    EXPECT_EQ(bank->GetStyleBankName(0), L"Favorite01");
    EXPECT_EQ(bank->GetStyleBankName(9), L"Favorite10");
    EXPECT_EQ(bank->GetStyleBankName(10), L"");
    EXPECT_EQ(bank->GetStyleBankName(-1), L"");
    for (unsigned b = 0; b < names.GetCount(); ++b) {
        ASSERT_EQ(names.GetBankSize(b), 48u);
        // An unnamed slot reads "---" while a slot that does not exist reads as an empty text, so
        // a caller can tell the two apart. The checks below ask one step past each end.
        for (unsigned p = 0; p < 48; ++p) ASSERT_EQ(names.GetName(b, p), L"---");
    }
    EXPECT_EQ(bank->GetStyleName(0, 48), L"");
    EXPECT_EQ(bank->GetStyleName(0, -1), L"");
    EXPECT_EQ(bank->GetStylesBankFrom(), 13);
    EXPECT_EQ(bank->GetStylesBankTo(), 22);
    EXPECT_EQ(bank->GetStylesBankOffset(), -7);
    // The section gives a count of 48, but the range keeps the last valid position, which is one
    // less.
    EXPECT_EQ(bank->GetStylesLastPosition(), 47);
    EXPECT_EQ(bank->GetStyles().baseName, L"FAVORITE");
    EXPECT_EQ(bank->GetStyles().setPath, L"C:\\STARTUP\\ALL");
    EXPECT_EQ(bank->GetStyles().folder, L"STYLE");
    std::string areaName;
    // The group name has no marker for an alias, so expanding it gives the name unchanged.
    bank->GetStylesArea()->ExpandName(areaName);
    EXPECT_EQ(areaName, "Custom");
    EXPECT_EQ(bank->GetStylesArea()->GetId(), 2);
}

TEST(BankTest, NamesOverlayBankAndPositionNames)
{
    // NAMES is laid over the generated table, and its banks may come in any order: index 1 stands
    // before index 0 here. Position 3 is past the count of 3, and the POSITION without a value has
    // no slot to go to, so neither text shows up anywhere.
    auto bank =
        ParseBank("<BANK name='Factory'><STYLES1 bankFrom='0' bankTo='1' posCount='3'><NAMES>"
                  "<BANK value='1' name='Ballads'><POSITION value='0' name='Slow One'/>"
                  "<POSITION value='2' name=''/><POSITION value='3' name='Beyond'/>"
                  "<POSITION name='No value'/></BANK>"
                  "<BANK value='0'><POSITION value='1' name='Pop \xe2\x82\xac'/></BANK>"
                  "</NAMES></STYLES1></BANK>");
    EXPECT_EQ(bank->GetStyleBankName(0), L"Factory01");  // no name given: kept
    EXPECT_EQ(bank->GetStyleBankName(1), L"Ballads");
    EXPECT_EQ(bank->GetStyleName(0, 0), L"---");
    EXPECT_EQ(bank->GetStyleName(0, 1), L"Pop \u20ac");
    EXPECT_EQ(bank->GetStyleName(1, 0), L"Slow One");
    EXPECT_EQ(bank->GetStyleName(1, 1), L"---");
    EXPECT_EQ(bank->GetStyleName(1, 2), L"");  // an empty name blanks the placeholder
    EXPECT_EQ(bank->GetStyleNames().GetBankSize(1), 3u);
}

TEST(BankTest, StyleSectionDefaultsAndMissingSections)
{
    // An empty STYLES1 still creates an area, with "Styles" as its group name. It has no ranges
    // and no names, and each number reads -1.
    auto bare = ParseBank("<BANK name='B'><STYLES1/></BANK>");
    ASSERT_NE(bare->GetStylesArea(), nullptr);
    std::string group;
    bare->GetStylesArea()->GetName(group);
    EXPECT_EQ(group, "Styles");
    EXPECT_EQ(bare->GetStylesBankFrom(), -1);
    EXPECT_EQ(bare->GetStylesBankTo(), -1);
    EXPECT_EQ(bare->GetStylesLastPosition(), -1);
    EXPECT_EQ(bare->GetStylesBankOffset(), -1);  // no range: no offset either
    EXPECT_TRUE(bare->GetStylesArea()->GetRanges().empty());
    EXPECT_EQ(bare->GetStyleNames().GetCount(), 0u);

    // A last bank below the first must give an empty table. The plain count would be 3 - 5 + 1 =
    // -1, which as an unsigned size would be huge.
    auto reversed =
        ParseBank("<BANK name='B'><STYLES1 bankFrom='5' bankTo='3' posCount='8'/></BANK>");
    EXPECT_EQ(reversed->GetStyleNames().GetCount(), 0u);

    // With no STYLES1 at all the area pointer is null, unlike the empty section above, so callers
    // have to test it. The numeric getters can still be called and answer -1, except GetMaxLists,
    // which answers 0.
    auto none = ParseBank("<BANK name='B'/>");
    EXPECT_EQ(none->GetStylesArea(), nullptr);
    EXPECT_EQ(none->GetStylesBankFrom(), -1);
    EXPECT_EQ(none->GetStylesBankTo(), -1);
    EXPECT_EQ(none->GetStylesBankOffset(), -1);
    EXPECT_EQ(none->GetStylesLastPosition(), -1);
    EXPECT_FALSE(none->GetPads().range.IsPresent());
    EXPECT_FALSE(none->GetVocalProc().range.IsPresent());
    EXPECT_EQ(none->GetMaxLists(), 0);
    EXPECT_EQ(none->GetIndex(), -1);

    CBank reset(nullptr, nullptr);
    EXPECT_EQ(reset.GetName(), L"(no name)");
}

// A style section without a first bank has no range: the area holds no
// bank, and nothing answers with the numbers of an absent range.
TEST(BankTest, AbsentStyleRangeIsNotAddedToTheArea)
{
    // Each row gives a STYLES1 text, the number of ranges its area must hold, and the first bank
    // and offset to be answered. The first bank decides: when it is missing or negative there is
    // no range, and a FILE offset such as 6 is then hidden behind -1. A missing last bank does not
    // matter, and a range without a FILE has the offset 0.
    struct Row {
        const char* name;
        const char* styles;
        size_t ranges;
        int from;
        int offset;
    };
    const Row rows[] = {
        {"no attributes, offset in FILE", "<STYLES1><FILE bankOffset='6'/></STYLES1>", 0, -1, -1},
        {"only the last bank", "<STYLES1 bankTo='3' posCount='8'/>", 0, -1, -1},
        {"negative first bank", "<STYLES1 bankFrom='-2' bankTo='3' posCount='8'/>", 0, -1, -1},
        {"only the first bank", "<STYLES1 bankFrom='5'><FILE bankOffset='6'/></STYLES1>", 1, 5, 6},
        {"whole range", "<STYLES1 bankFrom='5' bankTo='7' posCount='8'/>", 1, 5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A whole version is built, not just a bank, so that the same section is also seen through
        // the version's area queries.
        auto product = ProductWithVersion(std::string("<BANK name='B'>") + row.styles + "</BANK>");
        CProductVersion* version = product->GetVersion(0);
        const CBank* bank = version->GetBank(0);
        ASSERT_NE(bank->GetStylesArea(), nullptr);
        EXPECT_EQ(bank->GetStylesArea()->GetRanges().size(), row.ranges);
        EXPECT_EQ(bank->GetStylesBankFrom(), row.from);
        EXPECT_EQ(bank->GetStylesBankOffset(), row.offset);
        EXPECT_EQ(version->GetAreaBankOffset(2, 0), row.offset);
        if (row.ranges == 0) {
            // The bounds of an absent range read as -1, so these queries aim at that number. Bank
            // -1 with offset 0 lands on it directly, and -7 does so with the offset 6 of the first
            // row, since -7 + 6 = -1. The lookups must not take that for a hit.
            EXPECT_EQ(version->MapCommonBank(2, -1), -1);
            EXPECT_EQ(version->MapCommonBank(2, -7), -1);
            EXPECT_EQ(version->FindAreaIndexByBank(2, -1), -1);
            EXPECT_EQ(version->GetMaxStylesBank(), -1);
        }
    }
}

// Bank and position counts come from the document; the name tables take at
// most 256 of each, so that no count can ask for unbounded memory.
TEST(BankTest, NameTableSizesAreCapped)
{
    // The numbers are kept as texts because they are pasted into the XML, which lets a row use the
    // largest int without any arithmetic in the test. The last two fields are the table sizes
    // after the cap.
    struct Row {
        const char* name;
        std::string first;
        std::string last;
        std::string positions;
        unsigned banks;
        unsigned bankSize;
    };
    // Banks 0 to 255 are exactly 256 and fit, while 0 to 999 would be 1000 and is cut to 256. The
    // widest span holds 2147483648 banks, one more than a 32-bit int can hold, so the count has to
    // be worked out without overflowing before the cap is applied.
    const Row rows[] = {
        {"within the limits", "3", "4", "48", 2, 48},
        {"at the limits", "0", "255", "256", 256, 256},
        {"many banks", "0", "999", "4", 256, 4},
        {"many positions", "10", "10", "300", 1, 256},
        {"both beyond", "0", "2147483646", "2147483647", 256, 256},
        {"widest span", "0", "2147483647", "1", 256, 1},
    };
    // Styles and voice processor presets each have their own name table, and both must keep to the
    // limits.
    for (const char* section : {"STYLES1", "VOCALPROC"}) {
        for (const Row& row : rows) {
            // clang-format off
            SCOPED_TRACE(std::string(section) + ": " + row.name);
            auto bank = ParseBank(std::string("<BANK name='N'><") + section + " bankFrom='" +
                                  row.first + "' bankTo='" + row.last + "' posCount='" +
                                  // clang-format on
                                  row.positions +
                                  "'><NAMES><BANK value='0' name='First'>"
                                  "<POSITION value='0' name='p0'/></BANK></NAMES></" +
                                  section + "></BANK>");
            // Both getters return a table that belongs to the bank, so the reference is good while
            // the bank lives.
            const CResourcesNames& names = std::string(section) == "STYLES1"
                                               ? bank->GetStyleNames()
                                               : bank->GetVPPresetNames();
            ASSERT_EQ(names.GetCount(), row.banks);
            EXPECT_EQ(names.GetBankSize(0), row.bankSize);
            // The first and last banks are both measured, so that a cap applied to the first bank
            // alone would show. When the table has one bank they are the same.
            EXPECT_EQ(names.GetBankSize(row.banks - 1), row.bankSize);
            EXPECT_EQ(names.GetNameAt(0), L"First");
            EXPECT_EQ(names.GetName(0, 0), L"p0");
            // The last slot that exists still has its placeholder, and the one after it gives an
            // empty text. Together they fix the size of the bank from both sides.
            EXPECT_EQ(names.GetName(row.banks - 1, row.bankSize - 1), L"---");
            EXPECT_EQ(names.GetName(row.banks - 1, row.bankSize), L"");
        }
    }
}

TEST(BankTest, NamesAndOwnership)
{
    // The bank's full name is put together through its owners: product name, version name, then
    // the bank's own. The second bank has no name attribute but still takes index 1.
    auto product = ProductWithVersion("<BANK name='Factory' index='4'/><BANK/>");
    const CProductVersion* version = product->GetVersion(0);
    ASSERT_EQ(version->GetBankCount(), 2u);
    EXPECT_EQ(version->GetBank(0)->GetFullName(), L"P v. 1: Factory");
    EXPECT_EQ(version->GetBank(0)->GetProductName(), L"P");
    EXPECT_EQ(version->GetBank(0)->GetIndex(), 4);
    EXPECT_EQ(version->GetBank(1)->GetName(), L"");
    EXPECT_EQ(version->GetBank(2), nullptr);

    auto loose = ParseBank("<BANK name='Loose'/>");
    EXPECT_EQ(loose->GetProductName(), L"<??"
                                       L"?>");
    EXPECT_EQ(loose->GetFullName(), L"Loose");
    // Here the bank has a version but the version has no product, and the answer is the same as
    // for a bank without a version. The parsed nodes are freed at the end of this statement, so
    // the version must have copied what it needs.
    CProductVersion unowned(nullptr, Parse("<VERSION><BANK name='X'/></VERSION>").get());
    EXPECT_EQ(unowned.GetBank(0)->GetProductName(), L"<??"
                                                    L"?>");
}

TEST(BankTest, RangesKeepCurrentValuesForMissingAttributes)
{
    // Several attributes are missing on purpose: PADS has no posCount and VOCALPROC has no bankTo.
    // Each missing number leaves its field at -1 without disturbing the others.
    auto bank = ParseBank(
        "<BANK name='User'><PADS bankFrom='20' bankTo='29'><FILE baseName='USER' Folder='PAD'/></PADS>"
        "<TUNEDECK use='yes'><FILE splitInBanks='yes'/><SONGS bankFrom='0' bankTo='59' posCount='50 '/>"
        "<LISTS bankFrom='0' bankTo='0' posCount='256'/></TUNEDECK>"
        "<VOCALPROC bankFrom='1' posCount='128'><FILE baseName='USER' SET='x' Folder='GLOBAL'/></VOCALPROC></BANK>");
    EXPECT_EQ(bank->GetPads().range.first, 20);
    EXPECT_EQ(bank->GetPads().range.last, 29);
    EXPECT_EQ(bank->GetPads().range.lastPosition, -1);
    EXPECT_EQ(bank->GetPads().baseName, L"USER");
    EXPECT_EQ(bank->GetPads().folder, L"PAD");
    const STuneDeckSection& tuneDeck = bank->GetTuneDeck();
    EXPECT_EQ(tuneDeck.inUse, 1);
    EXPECT_EQ(tuneDeck.splitInBanks, 1);
    EXPECT_EQ(tuneDeck.songs.first, 0);
    EXPECT_EQ(tuneDeck.songs.last, 59);
    // The text was "50 " with a blank at its end. The blank does no harm: 50 is read, and the last
    // position is 49.
    EXPECT_EQ(tuneDeck.songs.lastPosition, 49);
    // This answer is the full count of 256 and not the last position 255, unlike the lastPosition
    // fields above.
    EXPECT_EQ(bank->GetMaxLists(), 256);
    EXPECT_EQ(bank->GetVocalProc().range.first, 1);
    EXPECT_EQ(bank->GetVocalProc().range.last, -1);  // no bankTo: no names table
    EXPECT_EQ(bank->GetVPPresetNames().GetCount(), 0u);
    EXPECT_EQ(bank->GetVocalProc().baseName, L"USER");
}

TEST(BankTest, VoiceProcessorPresetNames)
{
    // The single bank has positions 0 to 127, so the name given for 128 is dropped and asking for
    // that slot gives an empty text, not "---".
    auto bank =
        ParseBank("<BANK name='Factory'><VOCALPROC bankFrom='0' bankTo='0' posCount='128'>"
                  "<FILE baseName='VPPRESET'/><NAMES><BANK value='0' name='Factory'>"
                  "<POSITION value='0' name='Warm Choir'/><POSITION value='127' name='Last'/>"
                  "<POSITION value='128' name='Outside'/></BANK></NAMES></VOCALPROC></BANK>");
    // The two name tables are told apart by a kind number, 15 for these presets and 2 for styles.
    // The style table has its kind even though this bank has no style section.
    EXPECT_EQ(bank->GetVPPresetNames().GetKind(), 15);
    EXPECT_EQ(bank->GetVPPresetBankName(0), L"Factory");
    EXPECT_EQ(bank->GetVPPresetName(0, 0), L"Warm Choir");
    EXPECT_EQ(bank->GetVPPresetName(0, 1), L"---");
    EXPECT_EQ(bank->GetVPPresetName(0, 127), L"Last");
    EXPECT_EQ(bank->GetVPPresetName(0, 128), L"");
    EXPECT_EQ(bank->GetVPPresetName(1, 0), L"");
    EXPECT_EQ(bank->GetStyleNames().GetKind(), 2);
}

TEST(BankTest, PhysicalBankPCMAndSoundMaps)
{
    // The type must match exactly in case, so "rom" falls back to 0 like an unknown text does. An
    // empty type in a row means that the attribute is left out of the XML, which gives 0 too.
    struct TypeCase {
        const char* type;
        int expected;
    };
    // clang-format off
    const TypeCase types[] = {{"", 0},         {"none", 0},  {"ROM", 1}, {"RAM", 2},
                              {"stream", 3},   {"rom", 0},   {"?", 0}};
    // clang-format on
    for (const TypeCase& c : types) {
        std::string attribute = *c.type != '\0' ? std::string(" type='") + c.type + "'" : "";
        auto bank = ParseBank("<BANK><PHYSICALBANK" + attribute + " base='2' size='64'/></BANK>");
        EXPECT_EQ(bank->GetPhysicalBank().type, c.expected) << c.type;
        EXPECT_EQ(bank->GetPhysicalBank().base, 2);
        // No count was given, and this field falls back to 0, not to the -1 that the ranges use.
        EXPECT_EQ(bank->GetPhysicalBank().count, 0);
        EXPECT_EQ(bank->GetPhysicalBank().size, 64);
    }

    // Fills the PCM and sound map sections with recognised values. The FILE under PCMINFO has no
    // baseName, which is what makes the bank's own name step in, and embedAutoloadSET is left out
    // to show its 0.
    auto pcm = ParseBank(
        "<BANK name='Samples'><PCMINFO type='ext'><FILE/></PCMINFO><PCMIMAGE embedInfo='yes'/>"
        "<PCMDATA use='true' bankFrom='2' bankTo='3' posCount='16' numberingMode='manual'>"
        "<FILE baseName='PCM'/></PCMDATA>"
        "<SOUNDSMAPS variations='ext' browser='arvo' MSRemap='1'><FILE dir='MAPS' ext='MAP'/></SOUNDSMAPS></BANK>");
    EXPECT_EQ(pcm->GetPCM().infoExternal, 1);
    EXPECT_EQ(pcm->GetPCM().infoBaseName, L"Samples");  // defaults to the bank's name
    EXPECT_EQ(pcm->GetPCM().embedAutoloadSET, 0);
    EXPECT_EQ(pcm->GetPCM().embedInfo, 1);
    EXPECT_EQ(pcm->GetPCM().dataInUse, 1);
    EXPECT_EQ(pcm->GetPCM().dataRange.last, 3);
    EXPECT_EQ(pcm->GetPCM().dataRange.lastPosition, 15);
    EXPECT_EQ(pcm->GetPCM().dataBaseName, L"PCM");
    EXPECT_EQ(pcm->GetPCM().dataManualNumbering, 1);
    EXPECT_EQ(pcm->GetSoundMaps().variations, SSoundMapsSection::kVariationsExt);
    EXPECT_EQ(pcm->GetSoundMaps().browser, SSoundMapsSection::kBrowserArvo);
    EXPECT_EQ(pcm->GetSoundMaps().msRemap, 1);
    EXPECT_EQ(pcm->GetSoundMaps().folder, L"MAPS");
    EXPECT_EQ(pcm->GetSoundMaps().extension, L"MAP");

    // Values that are not known must count as off: "odd" is not "ext", and "Manual" with a capital
    // is not "manual". The sound map row covers the remaining names, "base" and "xml".
    auto other = ParseBank("<BANK><PCMINFO type='odd'/><PCMDATA numberingMode='Manual'/>"
                           "<SOUNDSMAPS variations='base' browser='xml'/></BANK>");
    EXPECT_EQ(other->GetPCM().infoExternal, 0);
    EXPECT_EQ(other->GetPCM().dataManualNumbering, 0);
    EXPECT_EQ(other->GetSoundMaps().variations, SSoundMapsSection::kVariationsBase);
    EXPECT_EQ(other->GetSoundMaps().browser, SSoundMapsSection::kBrowserXml);
}

TEST(BankTest, SoundGroupsReadTheirBankLists)
{
    // DRUMKITS and PROGRAMS go into separate lists, so the DRUMKITS that stands first in the text
    // does not shift the program groups. Each list keeps document order, and a group with an empty
    // bank list is still kept.
    auto bank = ParseBank(
        "<BANK><SOUNDS><FILE baseName='SND' splitInBanks='yes' useDKSuffix='1' attributes='RS'/>"
        "<DRUMKITS desc='Kits' posCount='128' banks='8~9' midiProtocol='XG'/>"
        "<PROGRAMS desc='GM set' posCount='128' banks='0~3;5~7,,9' midiProtocol='GM+XG'/>"
        "<PROGRAMS banks='' midiProtocol='gm'/></SOUNDS></BANK>");
    const SSoundsSection& sounds = bank->GetSounds();
    EXPECT_EQ(sounds.baseName, L"SND");
    EXPECT_EQ(sounds.splitInBanks, 1);
    EXPECT_EQ(sounds.drumKitSuffix, 1);
    // The flag is on because the attribute text "RS" contains an S. The two cases at the end of
    // the test, "R" and an empty text, must leave it off.
    EXPECT_EQ(sounds.sAttribute, 1);
    ASSERT_EQ(sounds.programGroups.size(), 2u);
    ASSERT_EQ(sounds.drumKitGroups.size(), 1u);

    const CSoundBankGroup& programs = sounds.programGroups[0];
    EXPECT_EQ(programs.description, L"GM set");
    EXPECT_EQ(programs.midiProtocol, CSoundBankGroup::kGMXG);
    EXPECT_EQ(programs.area.GetId(), 4);
    std::string areaName;
    programs.area.GetName(areaName);
    EXPECT_EQ(areaName, "Programs");
    // The text "0~3;5~7,,9" gives the ranges 0 to 3 and 5 to 7. The empty piece between the commas
    // is skipped, and the lone 9 has no second number, so it makes no range.
    ASSERT_EQ(programs.area.GetRanges().size(), 2u);
    EXPECT_EQ(programs.area.GetRanges()[0].GetFirstBank(), 0);
    EXPECT_EQ(programs.area.GetRanges()[0].GetLastBank(), 3);
    EXPECT_EQ(programs.area.GetRanges()[1].GetFirstBank(), 5);
    EXPECT_EQ(programs.area.GetRanges()[1].GetLastBank(), 7);
    // posCount belongs to the whole group, so every range made from its bank list gets the same
    // 128 slots.
    EXPECT_EQ(programs.area.GetRanges()[1].GetSlotsPerBank(), 128);
    EXPECT_EQ(programs.area.GetRanges()[1].GetBankOffset(), 0);
    EXPECT_EQ(sounds.programGroups[1].area.GetRanges().size(), 0u);
    EXPECT_EQ(sounds.programGroups[1].midiProtocol, CSoundBankGroup::kGM);
    sounds.drumKitGroups[0].area.GetName(areaName);
    EXPECT_EQ(areaName, "DrumKits");
    EXPECT_EQ(sounds.drumKitGroups[0].midiProtocol, CSoundBankGroup::kXG);

    auto noS = ParseBank("<BANK><SOUNDS><FILE attributes='R'/></SOUNDS></BANK>");
    EXPECT_EQ(noS->GetSounds().sAttribute, 0);
    auto emptyAttributes = ParseBank("<BANK><SOUNDS><FILE attributes=''/></SOUNDS></BANK>");
    EXPECT_EQ(emptyAttributes->GetSounds().sAttribute, 0);
}

TEST(BankTest, SecondStylesPerformancesAndBrowserPages)
{
    // STYLES2 has its own values, apart from STYLES1, and its splitInBanks shows that "y" counts
    // as yes. Of the four pages, those with an empty or missing name are left out, while the order
    // of the others is kept.
    auto bank = ParseBank(
        "<BANK><STYLES2 use='yes' bankFrom='40' bankTo='41' posCount='8' numberingMode='manual'>"
        "<FILE baseName='ST2' splitInBanks='y'/></STYLES2>"
        "<PERFORMANCES bankFrom='0' bankTo='9' posCount='16'>"
        "<FILE bankOffset='3' baseName='PERF' SET='C:\\SET' Folder='PERFORMANCE'/></PERFORMANCES>"
        "<SOUNDSBROWSER_ARVO><PAGE name='Piano'/><PAGE name=''/><PAGE/><PAGE name='Organ'/>"
        "</SOUNDSBROWSER_ARVO></BANK>");
    EXPECT_EQ(bank->GetSecondStyles().inUse, 1);
    EXPECT_EQ(bank->GetSecondStyles().range.first, 40);
    EXPECT_EQ(bank->GetSecondStyles().manualNumbering, 1);
    EXPECT_EQ(bank->GetSecondStyles().baseName, L"ST2");
    EXPECT_EQ(bank->GetSecondStyles().splitInBanks, 1);
    EXPECT_EQ(bank->GetPerformances().range.lastPosition, 15);
    EXPECT_EQ(bank->GetPerformances().bankOffset, 3);
    EXPECT_EQ(bank->GetPerformances().baseName, L"PERF");
    EXPECT_EQ(bank->GetPerformances().setPath, L"C:\\SET");
    EXPECT_EQ(bank->GetPerformances().folder, L"PERFORMANCE");
    EXPECT_EQ(bank->GetSoundBrowserPages(), (std::vector<std::wstring>{L"Piano", L"Organ"}));
}

TEST(RangeListTest, PairsFromText)
{
    // Each row pairs a text with the complete pairs expected from it. A pair needs two numbers, so
    // "~3" and "4~" are dropped, while "5~~6" is a pair because the empty piece between the
    // separators is skipped. A third number is ignored, and reading stops at a letter, so "12x"
    // gives 12.
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> pairs;
    };
    const Case cases[] = {
        {"0~3;5~7,,9", {{0, 3}, {5, 7}}},
        {"", {}},
        {" 1~ 2", {{1, 2}}},
        {"~3,4~,5~~6", {{5, 6}}},
        {"1~2~3", {{1, 2}}},
        {"-4~12x", {{-4, 12}}},
    };
    for (const Case& c : cases) {
        CRangeList list(c.text, "~", ",;");
        std::vector<std::pair<int, int>> pairs;
        int first = 0;
        int second = 0;
        // GetPair returns false for the first index past the end, which is what stops the loop.
        // The result must agree with GetCount, which counts complete pairs and not the pieces of
        // the text.
        for (unsigned i = 0; list.GetPair(i, first, second); ++i) pairs.emplace_back(first, second);
        EXPECT_EQ(pairs, c.pairs) << c.text;
        EXPECT_EQ(list.GetCount(), c.pairs.size()) << c.text;
    }
}

TEST(XMLAttrReaderTest, TextsAndDefaults)
{
    auto node = Parse("<E Name='Caf\xc3\xa9' empty=''/>");
    CXMLAttrReader reader(node.get());
    // The old content shows that a missing attribute really clears the target: GetText must write
    // an empty text and not leave the string as it was.
    std::wstring out = L"old";
    reader.GetText("name", out);  // the adapter ignores ASCII case
    EXPECT_EQ(out, L"Caf\u00e9");
    reader.GetText("missing", out);
    EXPECT_EQ(out, L"");
    reader.GetTextOr("missing", out, L"fallback");
    EXPECT_EQ(out, L"fallback");
    // The attribute exists with an empty value, so the fallback is not used; it serves only when
    // the attribute is missing. A reader without a node, tested next, treats each name as missing.
    reader.GetTextOr("empty", out, L"fallback");
    EXPECT_EQ(out, L"");
    CXMLAttrReader(nullptr).GetTextOr("name", out, L"none");
    EXPECT_EQ(out, L"none");
}

// ---------------------------------------------------------------------------
// Version queries and the resource-manager configuration

// Style banks laid out like the Rova model.
std::unique_ptr<CProduct> RovaLike()
{
    // The last number of each call is the bank offset, and a bank's place in the list is its area
    // index in the tests below. Index 5 has no styles, so it is a valid bank without an area. The
    // groups written with "@" are those that take their alias into the name.
    return ProductWithVersion(
        // clang-format off
        Styles("Factory", "Factory", "SYSTEM_ROOT", 0, 12, 48, 0) +
        Styles("Favorite", "Custom", "SYSTEM_ROOT", 13, 22, 48, -7) +
        Styles("User", "User", "SYSTEM_ROOT", 23, 25, 48, 6) +
        Styles("Direct:Favorite", "@Custom", "Direct1", 26, 35, 48, 6) +
        Styles("Direct:User", "@User", "Direct1", 36, 38, 48, 19) + "<BANK name='NoStyles'/>");
    // clang-format on
}

TEST(ProductVersionTest, MapCommonBank)
{
    auto product = RovaLike();
    CProductVersion* version = product->GetVersion(0);
    struct Case {
        int kind;
        int bank;
        int expected;
    };
    // An area answers when the asked bank plus its offset falls inside its range. Bank 20 gives 20
    // - 7 = 13 in Favorite, and 17 gives 17 + 6 = 23 in User. Bank 20 would also give 26 in
    // Direct:Favorite, but the earlier area is the one expected. Bank 14 gives 14, 7, 20, 20 and
    // 33, none in the matching range, so the answer is -1. Kinds other than 2 have no areas here.
    const Case cases[] = {
        {2, 20, 13}, {2, 29, 22}, {2, 17, 23}, {2, 19, 25}, {2, 0, 0},  {2, 12, 12},
        {2, 14, -1}, {2, 30, -1}, {2, -1, -1}, {3, 20, -1}, {0, 0, -1}, {15, 17, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(version->MapCommonBank(static_cast<uint8_t>(c.kind), c.bank), c.expected)
            << "kind " << c.kind << " bank " << c.bank;
}

TEST(ProductVersionTest, StyleAreasByNameIndexAndBank)
{
    auto product = RovaLike();
    CProductVersion* version = product->GetVersion(0);

    // The alias takes the place of the "@" in the group name, so "@Custom" with Direct1 becomes
    // "Direct1Custom". Lookups use this expanded name: the raw "@Custom" is not found, and neither
    // is a name in another case. Without an "@" the alias plays no part, so "Custom" is found
    // although it has one.
    EXPECT_EQ(version->FindAreaIndexByName(2, "Direct1Custom"), 3);
    EXPECT_EQ(version->FindAreaIndexByName(2, "Direct1User"), 4);
    EXPECT_EQ(version->FindAreaIndexByName(2, "Custom"), 1);
    EXPECT_EQ(version->FindAreaIndexByName(2, "@Custom"), -1);
    EXPECT_EQ(version->FindAreaIndexByName(2, "custom"), -1);
    EXPECT_EQ(version->FindAreaIndexByName(2, nullptr), -1);
    EXPECT_EQ(version->FindAreaIndexByName(3, "Custom"), -1);
    // The answer is the bank's own area and not a copy, so it lives only as long as the product
    // does.
    EXPECT_EQ(version->FindAreaByName(2, "Direct1Custom"), version->GetBank(3)->GetStylesArea());
    EXPECT_EQ(version->FindAreaByName(2, "Nothing"), nullptr);
    EXPECT_EQ(version->FindAreaByName(7, "Custom"), nullptr);

    // Here the number is compared with the ranges as it stands, without the offset: 27 lies in 26
    // to 35, so the area is 3. Bank 39 is one past the last range.
    EXPECT_EQ(version->FindAreaIndexByBank(2, 27), 3);
    EXPECT_EQ(version->FindAreaIndexByBank(2, 0), 0);
    EXPECT_EQ(version->FindAreaIndexByBank(2, 39), -1);
    EXPECT_EQ(version->FindAreaIndexByBank(11, 0), -1);

    // The output string must change only on success, so a recognisable text is put back before the
    // failing calls. Index 5 is a bank without styles, index 6 is past the last bank, and kind 4
    // has no areas.
    std::string name = "untouched";
    EXPECT_TRUE(version->GetAreaName(2, 4, name));
    EXPECT_EQ(name, "Direct1User");
    name = "untouched";
    EXPECT_FALSE(version->GetAreaName(2, 5, name));  // bank without styles
    EXPECT_FALSE(version->GetAreaName(2, 6, name));
    EXPECT_FALSE(version->GetAreaName(4, 0, name));
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(version->GetArea(2, 1), version->GetBank(1)->GetStylesArea());
    EXPECT_EQ(version->GetArea(2, 6), nullptr);
    EXPECT_EQ(version->GetArea(4, 1), nullptr);

    EXPECT_EQ(version->GetAreaBankOffset(2, 1), -7);
    EXPECT_EQ(version->GetAreaBankOffset(2, 4), 19);
    // -1 stands for no answer here, while negative offsets such as the -7 above are real values. A
    // caller therefore cannot treat every negative result as a failure.
    EXPECT_EQ(version->GetAreaBankOffset(2, 5), -1);
    EXPECT_EQ(version->GetAreaBankOffset(2, 6), -1);
    EXPECT_EQ(version->GetAreaBankOffset(3, 1), -1);
}

TEST(ProductVersionTest, AnswersTheResourceManagerAsItsProvider)
{
    auto product = RovaLike();
    // The service is process-wide, so an instance left by another test is removed first. Without
    // this it might still have a provider, and the expectation of -1 before one is set would not
    // be reliable.
    CRMApi::DestroyInstance();
    CRMApiImplWin32* service = CRMApi::GetInstance();
    EXPECT_EQ(service->MapCommonBank(2, 20), -1);
    // From here the service forwards its questions to the version, so the same call that gave -1
    // now gives 13. The version has to stay alive for as long as it is the provider.
    service->SetConfigProvider(product->GetVersion(0));
    EXPECT_EQ(service->MapCommonBank(2, 20), 13);
    EXPECT_EQ(service->FindAreaIndexByName(2, "Direct1Custom"), 3);
    EXPECT_EQ(service->GetAreaBankOffset(2, 2), 6);
    // The version is freed with the product when the test ends. Destroying the service first keeps
    // it from holding a provider that no longer exists; the service pointer must not be used after
    // this line.
    CRMApi::DestroyInstance();
}

TEST(ProductVersionTest, BankLookupsAndCounts)
{
    // The last bank repeats the name "Factory" and has no sections. It shows that a search by name
    // stops at the first match, and that a bank without a range does not disturb the lookups by
    // number.
    auto product = ProductWithVersion(
        "<BANK name='Factory'><STYLES1 bankFrom='0' bankTo='12' posCount='48'/>"
        "<PADS bankFrom='0' bankTo='19' posCount='48'/>"
        "<VOCALPROC bankFrom='0' bankTo='0' posCount='128'/></BANK>"
        "<BANK name='Favorite'><STYLES1 bankFrom='13' bankTo='22' posCount='48'/></BANK>"
        "<BANK name='User'><STYLES1 bankFrom='23' bankTo='25' posCount='48'/>"
        "<PADS bankFrom='20' bankTo='29' posCount='48'/>"
        "<VOCALPROC bankFrom='1' bankTo='1' posCount='128'/></BANK>"
        "<BANK name='Factory'/>");
    const CProductVersion* version = product->GetVersion(0);
    EXPECT_EQ(version->FindBank(L"Factory"), version->GetBank(0));
    EXPECT_EQ(version->FindBank(L"factory"), nullptr);
    EXPECT_EQ(version->FindStylesBank(0), version->GetBank(0));
    EXPECT_EQ(version->FindStylesBank(22), version->GetBank(1));
    EXPECT_EQ(version->FindStylesBank(25), version->GetBank(2));
    EXPECT_EQ(version->FindStylesBank(26), nullptr);
    // Banks without the section answer -1 for their range, so a search for -1 must be refused and
    // not matched with one of them. The same holds for the preset lookup below.
    EXPECT_EQ(version->FindStylesBank(-1), nullptr);
    EXPECT_EQ(version->FindVPPresetsBank(1), version->GetBank(2));
    EXPECT_EQ(version->FindVPPresetsBank(2), nullptr);
    EXPECT_EQ(version->FindVPPresetsBank(-1), nullptr);
    EXPECT_EQ(version->GetMaxStylesBank(), 25);
    EXPECT_EQ(version->GetMaxVPPresetsBank(), 1);
    // This is a count while the two maxima above are bank numbers: pad banks 0 to 29 make 30. The
    // version without sections, checked next, therefore gives 0 here and -1 for the maxima.
    EXPECT_EQ(version->GetPadBanksCount(), 30);

    auto empty = ProductWithVersion("<BANK name='Nothing'/>");
    EXPECT_EQ(empty->GetVersion(0)->GetMaxStylesBank(), -1);
    EXPECT_EQ(empty->GetVersion(0)->GetMaxVPPresetsBank(), -1);
    EXPECT_EQ(empty->GetVersion(0)->GetPadBanksCount(), 0);
}

// ---------------------------------------------------------------------------
// The database

TEST(ProductsDBTest, AddFindAndClear)
{
    CProductsDB db;
    auto root = Parse("<ORDIVO><PRODUCTS><PRODUCT name='Rova'/><PRODUCT name='Sibe v1.1'/>"
                      "<PRODUCT name='Rova'/></PRODUCTS></ORDIVO>");
    // The nodes still belong to the parsed root, which stays alive through the test; the vector
    // only points at them.
    std::vector<Lumora::Vantel::XML::IXMLNode*> nodes;
    root->Child("PRODUCTS")->Children("PRODUCT", nodes);
    for (auto* node : nodes) EXPECT_NE(db.AddProduct(node), nullptr);
    ASSERT_EQ(db.GetProductCount(), 3u);
    // Both products called "Rova" are stored, and the search gives the first. It compares the full
    // name with its case, so neither "Sibe" nor "rova" finds anything.
    EXPECT_EQ(db.FindProduct(L"Rova"), db.GetProduct(0));
    EXPECT_EQ(db.FindProduct(L"Sibe v1.1"), db.GetProduct(1));
    EXPECT_EQ(db.FindProduct(L"Sibe"), nullptr);
    EXPECT_EQ(db.FindProduct(L"rova"), nullptr);
    EXPECT_EQ(db.GetProductName(1), L"Sibe v1.1");
    // An index past the end gives an empty name and, on the next line, a null product, so no
    // caller needs to check the count first.
    EXPECT_EQ(db.GetProductName(3), L"");
    EXPECT_EQ(db.GetProduct(3), nullptr);
    db.ClearProducts();
    EXPECT_EQ(db.GetProductCount(), 0u);
    EXPECT_EQ(db.GetProduct(0), nullptr);
}

TEST(ProductsDBTest, NullNodeAddsNothing)
{
    // A null node must not create a nameless product: the call returns null and the count stays at
    // 0.
    CProductsDB db;
    EXPECT_EQ(db.AddProduct(nullptr), nullptr);
    EXPECT_EQ(db.GetProductCount(), 0u);
}

TEST(ProductsDBTest, SingletonStartsEmpty)
{
    // The zero count holds only while nothing has filled the instance earlier in the same process.
    // The other database tests here use objects of their own, so they do not affect it.
    CProductsDB* db = CProductsDB::GetInstance();
    EXPECT_EQ(db, CProductsDB::GetInstance());
    EXPECT_EQ(db->GetProductCount(), 0u);
}

using Attributes = Lumora::Vantel::XML::ISAXParser::AttributeList;

TEST(ProductsDBTest, ReaderEventsBuildProducts)
{
    CProductsDB db;
    // The events go through the parser interface, as a reader would send them, so its virtual
    // functions are what is tested.
    Lumora::Vantel::XML::ISAXParser& parser = db;
    parser.BeginDocument();
    parser.StartElement("ORDIVO", {});
    parser.StartElement("PRODUCTS", {});
    // No product is open at this point, so these characters have no element to belong to and must
    // be dropped without harm.
    parser.Characters("ignored outside a product");
    parser.StartElement("PRODUCT", Attributes{{"name", "Rova"}});
    parser.StartElement("VOCALPROCESSOR", Attributes{{"IsPresent", "No"}});
    parser.EndElement("VOCALPROCESSOR");
    parser.StartElement("VERSION", Attributes{{"name", "v1.0"}});
    parser.StartElement("CHUNK", {});
    parser.StartElement("PERFMAN", Attributes{{"loader", "Q7M3C"}, {"version", "2"}});
    parser.EndElement("PERFMAN");
    parser.EndElement("CHUNK");
    parser.StartElement("BANK", Attributes{{"name", "User"}});
    parser.Characters("text");
    parser.StartElement("STYLES1",
                        Attributes{{"bankFrom", "23"}, {"bankTo", "0X19"}, {"posCount", "48"}});
    parser.EndElement("STYLES1");
    parser.EndElement("BANK");
    parser.EndElement("VERSION");
    // The product is built from its collected elements when PRODUCT ends. Until then its closed
    // VERSION and BANK elements are only nodes, so a reader that stops early adds no partial
    // product.
    EXPECT_EQ(db.GetProductCount(), 0u);  // not before the product closes
    parser.EndElement("PRODUCT");
    parser.StartElement("PRODUCT", Attributes{{"name", "Second"}});
    parser.EndElement("PRODUCT");
    parser.EndElement("PRODUCTS");
    parser.EndElement("ORDIVO");
    parser.EndElement("ORDIVO");  // one close too many does no harm
    EXPECT_FALSE(parser.IsStopped());

    ASSERT_EQ(db.GetProductCount(), 2u);
    const CProduct* product = db.GetProduct(0);
    EXPECT_EQ(product->GetName(), L"Rova");
    EXPECT_EQ(product->GetVocalProcessor(), 0);  // in-memory nodes read "No" as false
    const CProductVersion* version = product->GetVersion(0);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetPerformanceGeneration(), 3);
    EXPECT_EQ(version->GetPerformanceChunk().version, 2);
    ASSERT_EQ(version->GetBankCount(), 1u);
    EXPECT_EQ(version->GetBank(0)->GetStylesBankFrom(), 23);
    // The attribute was "0X19", so the in-memory nodes accept the hexadecimal prefix with a
    // capital X too: 1 * 16 + 9 = 25.
    EXPECT_EQ(version->GetBank(0)->GetStylesBankTo(), 25);
    EXPECT_EQ(db.GetProductName(1), L"Second");
}

// The reader events collect the remap tables; the process-wide tables get
// them only from the caller of the load.
TEST(ProductsDBTest, ReaderEventsCollectRemapTablesForTheirCaller)
{
    // The shared tables may still hold something from another test, so they are emptied before the
    // count of 0 is checked below.
    CPCMRemapTable* processWide = CPCMRemapTable::GetInstance();
    processWide->Clear();
    CProductsDB db;
    db.StartElement("ORDIVO", {});
    db.StartElement("REMAPTABLE", Attributes{{"from", "3"}, {"to", "5"}});
    db.StartElement("MS", {});
    db.StartElement("ITEM", {});
    // The item text arrives in two events, cut in the middle of the list. The pieces must be
    // joined before the numbers are read, since neither has four of them.
    db.Characters("1, 2, ");
    db.Characters("3, 4");
    db.EndElement("ITEM");
    db.EndElement("MS");
    db.StartElement("DS", {});
    db.StartElement("ITEM", {});
    db.Characters("5 6 7 8");
    db.EndElement("ITEM");
    db.EndElement("DS");
    db.EndElement("REMAPTABLE");
    db.EndElement("ORDIVO");

    EXPECT_EQ(db.GetProductCount(), 0u);
    EXPECT_EQ(processWide->GetCount(), 0);  // the parser fills no singleton

    // Taking moves the tables out of the database, so the caller owns them and a second take finds
    // none. The count is 2 because the MS and DS sections each give a table.
    CPCMRemapTable remap = db.TakeRemapTables();
    ASSERT_EQ(remap.GetCount(), 2);
    const int ms = remap.Find(3, 5, CPCMRemapTable::kMultiSample);
    ASSERT_GE(ms, 0);
    ASSERT_EQ(remap.GetTable(ms)->entries.size(), 1u);
    EXPECT_EQ(remap.GetTable(ms)->entries[0].first, (1u << 24) | 2u);
    EXPECT_EQ(remap.GetTable(ms)->entries[0].second, (3u << 24) | 4u);
    EXPECT_GE(remap.Find(3, 5, CPCMRemapTable::kDrumSample), 0);
    EXPECT_EQ(db.TakeRemapTables().GetCount(), 0);  // taken once

    // The caller hands them on.
    processWide->Append(std::move(remap));
    EXPECT_EQ(processWide->GetCount(), 2);
    processWide->Clear();
}

TEST(ProductsDBTest, RemapTablesOfAHalfReadElementAreDropped)
{
    CProductsDB db;
    db.StartElement("REMAPTABLE", Attributes{{"from", "3"}, {"to", "5"}});
    db.StartElement("MS", {});
    db.StartElement("ITEM", {});
    db.Characters("1 2 3 4");
    // The reset comes while REMAPTABLE, MS and ITEM are all open. The three closing events that
    // follow then have nothing to close, and must not bring the dropped element back as a table.
    db.Reset();
    db.EndElement("ITEM");
    db.EndElement("MS");
    db.EndElement("REMAPTABLE");
    EXPECT_EQ(db.TakeRemapTables().GetCount(), 0);
}

TEST(ProductsDBTest, ResetDropsAHalfReadProduct)
{
    CProductsDB db;
    db.StartElement("PRODUCT", Attributes{{"name", "Cut"}});
    db.StartElement("VERSION", {});
    // The reset drops the open PRODUCT with its VERSION, so the closing events below find nothing
    // open and store nothing. The product read afterwards must be complete and sit at index 0,
    // which shows that no state was left over.
    db.Reset();
    db.EndElement("VERSION");
    db.EndElement("PRODUCT");
    EXPECT_EQ(db.GetProductCount(), 0u);
    db.StartElement("PRODUCT", Attributes{{"name", "Whole"}});
    db.EndElement("PRODUCT");
    ASSERT_EQ(db.GetProductCount(), 1u);
    EXPECT_EQ(db.GetProductName(0), L"Whole");

    // A database destroyed while a product is open frees it.
    CProductsDB open;
    open.StartElement("PRODUCT", {});
    open.StartElement("VERSION", {});
}

}  // namespace
