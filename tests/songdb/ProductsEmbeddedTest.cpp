// The product database shipped with the program: every product checked
// against the models the editor supports, and the packed archive that
// carries it.
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ProgramResources.h"
#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ProductsArchive.h"
#include "songdb/ProductsDB.h"

using namespace Lumora::Ordivo;
using Lumora::Pellis::CTinyXML2NodeAdapter;
using Lumora::Vantel::XML::IXMLNode;

namespace {

// TD_SOURCE_DIR must be defined by the build as a string literal, since it is joined to the rest
// at compile time. The fixture parses this file, and the archive test compares the packed copy
// with it byte for byte.
const char kProductsPath[] = TD_SOURCE_DIR "/songdb/resources/Products.xml";

// One row per product, matched to the database by index, so rows must follow the order in which
// products are added. Rows are filled by position: Rova's numbers after the two names read as
// vocal processor 1, index chunk 1.1, song chunk 0.3, list chunk 0.3, set naming 1, performance
// chunk 2.0, generation 3, QSP naming 0 and 5 banks.
struct ProductRow {
    const wchar_t* name;
    const wchar_t* version;
    uint8_t vocalProcessor;
    int indexVersion, indexRelease;
    int songVersion, songRelease;
    int listVersion, listRelease;
    uint8_t setListNaming;  // shownName "set"
    int perfVersion, perfRelease;
    int generation;
    uint8_t qspNaming;  // 0 for shownQSPName "set"
    // Must agree with the number of rows the product has in kBanks; over all products this column
    // adds up to the 36 rows there.
    unsigned bankCount;
};

const ProductRow kProducts[] = {
    {L"Rova", L"v1.0", 1, 1, 1, 0, 3, 0, 3, 1, 2, 0, 3, 0, 5},
    {L"Sibe v1.1", L"v1.1x", 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 3},
    {L"SibeLe", L"v1.0", 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 2, 1, 3},
    {L"Tulk", L"v2.x", 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 3},
    {L"Umbo v3", L"v3.x", 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 5},
    {L"Verna", L"v1.0", 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 2, 1, 3},
    {L"Wiska", L"1.00", 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 3},
    {L"Xenta v1.1", L"v1.1x", 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 2, 1, 3},
    {L"Yorla/Zemba", L"v", 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 2},
    {L"Agnor", L"v1.0", 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 2, 1, 3},
    {L"Fjorvane", L"v1.0", 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 2, 1, 3},
};

// An inclusive span of bank numbers and the number of positions in each bank. The database holds
// the last position instead of a count, so the checks compare with positions - 1: 48 positions
// means a last position of 47.
struct Range {
    int first, last, positions;
};
// Stands for a section the bank doesn't have. Its 0 positions turn into a last position of -1, so
// the usual comparison covers absent sections too, and a negative first tells the tests to expect
// empty names.
const Range kNone = {-1, -1, 0};

// Also serves as a switch: a row with this path expects the styles folder STYLE, while a row with
// an empty path expects no folder.
const wchar_t kSet[] = L"C:\\STARTUP\\ALL";

// One row per bank, grouped by product in database order. The test walks the rows with a single
// running index, so a bank added to a product needs its row at the matching place, not at the end.
struct BankRow {
    const wchar_t* product;
    const wchar_t* bank;
    const char* group;  // RMGroupName
    const char* alias;  // empty: none
    Range styles;
    // Added to a common bank number, it gives the product's own bank. In these rows first minus
    // offset is 20 for the FAVORITE banks and 17 for the USER banks: Rova has 13 + 7 = 20 and 23 -
    // 6 = 17.
    int offset;
    const wchar_t* styleBase;
    const wchar_t* set;  // empty: none or empty
    Range pads;
    const wchar_t* padBase;
    bool tuneDeck;
    Range vocalProc;
    const wchar_t* vpBase;
    const wchar_t* vpBankName;
    // Counts the names that differ from the placeholder, not the slots. Rova's User bank has 128
    // positions but 0 names, so its table exists with nothing filled in.
    unsigned vpNames;
};

// clang-format off
const BankRow kBanks[] = {
    {L"Rova", L"Factory", "Factory", "SYSTEM_ROOT", {0, 12, 48}, 0, L"BANK", kSet, {0, 19, 48}, L"BANK", false, {0, 0, 128}, L"BANK", L"Factory", 68},
    {L"Rova", L"Favorite", "Custom", "SYSTEM_ROOT", {13, 22, 48}, -7, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"Rova", L"User", "User", "SYSTEM_ROOT", {23, 25, 48}, 6, L"USER", kSet, {20, 29, 48}, L"USER", true, {1, 1, 128}, L"USER", L"User", 0},
    {L"Rova", L"Direct:Favorite", "@Custom", "Direct1", {26, 35, 48}, 6, L"FAVORITE", L"", kNone, L"", false, kNone, L"", L"", 0},
    {L"Rova", L"Direct:User", "@User", "Direct1", {36, 38, 48}, 19, L"USER", L"", kNone, L"", false, kNone, L"", L"", 0},

    {L"Sibe v1.1", L"Factory", "Factory", "", {0, 14, 40}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, {0, 0, 128}, L"VPPRESET", L"Factory", 71},
    {L"Sibe v1.1", L"Favorite", "Custom", "", {15, 26, 40}, -5, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"Sibe v1.1", L"User", "User", "", {27, 29, 40}, 10, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},

    {L"SibeLe", L"Factory", "Factory", "", {0, 14, 40}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, {0, 0, 128}, L"VPPRESET", L"Factory", 40},
    {L"SibeLe", L"Favorite", "Custom", "", {15, 26, 40}, -5, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"SibeLe", L"User", "User", "", {27, 29, 40}, 10, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},

    {L"Tulk", L"Factory", "Factory", "", {0, 16, 32}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, {0, 0, 128}, L"VPPRESET", L"Factory", 40},
    {L"Tulk", L"User", "User", "", {17, 19, 32}, 0, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},
    {L"Tulk", L"Favorite", "Custom", "", {20, 29, 32}, 0, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},

    {L"Umbo v3", L"Factory", "Factory", "", {0, 15, 32}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, {0, 0, 128}, L"VPPRESET", L"Factory", 74},
    {L"Umbo v3", L"User", "User", "", {17, 19, 32}, 0, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},
    {L"Umbo v3", L"DirectFD", "DirectFD", "", {20, 22, 32}, 0, L"UNUSED", L"", kNone, L"", false, kNone, L"", L"", 0},
    {L"Umbo v3", L"DirectHD", "DirectHD", "", {23, 31, 32}, 0, L"UNUSED", L"", kNone, L"", false, kNone, L"", L"", 0},
    {L"Umbo v3", L"EXB", "EXB", "", {64, 65, 64}, 0, L"EXB", L"", kNone, L"", false, kNone, L"", L"", 0},

    {L"Verna", L"Factory", "Factory", "", {0, 14, 40}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, {0, 0, 128}, L"VPPRESET", L"Factory", 40},
    {L"Verna", L"Favorite", "Custom", "", {15, 26, 40}, -5, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"Verna", L"User", "User", "", {27, 29, 40}, 10, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},

    {L"Wiska", L"Factory", "Factory", "", {0, 16, 32}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, {0, 0, 128}, L"VPPRESET", L"Factory", 40},
    {L"Wiska", L"User", "User", "", {17, 19, 32}, 0, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},
    {L"Wiska", L"Favorite", "Custom", "", {20, 29, 32}, 0, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},

    {L"Xenta v1.1", L"Factory", "Factory", "", {0, 14, 40}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, kNone, L"", L"", 0},
    {L"Xenta v1.1", L"Favorite", "Custom", "", {15, 26, 40}, -5, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"Xenta v1.1", L"User", "User", "", {27, 29, 40}, 10, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},

    {L"Yorla/Zemba", L"Factory", "Factory", "", {0, 13, 32}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, kNone, L"", L"", 0},
    {L"Yorla/Zemba", L"User", "User", "", {14, 15, 32}, -3, L"USER", kSet, {20, 29, 32}, L"USER", true, kNone, L"", L"", 0},

    {L"Agnor", L"Factory", "Factory", "", {0, 14, 40}, 0, L"BANK", kSet, {0, 19, 32}, L"BANK", false, kNone, L"", L"", 0},
    {L"Agnor", L"Favorite", "Custom", "", {15, 22, 40}, -5, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"Agnor", L"User", "User", "", {23, 25, 40}, 6, L"USER", kSet, {20, 27, 32}, L"USER", true, kNone, L"", L"", 0},

    {L"Fjorvane", L"Factory", "Factory", "", {0, 14, 40}, 0, L"BANK", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"Fjorvane", L"Favorite", "Custom", "", {15, 22, 40}, -5, L"FAVORITE", kSet, kNone, L"", false, kNone, L"", L"", 0},
    {L"Fjorvane", L"User", "User", "", {23, 25, 40}, 6, L"USER", kSet, kNone, L"", true, kNone, L"", L"", 0},
};
// clang-format on

void ExpectRange(const SBankRange& range, const Range& expected, const std::string& what)
{
    EXPECT_EQ(range.first, expected.first) << what;
    EXPECT_EQ(range.last, expected.last) << what;
    // A range of 40 positions must report 39, and kNone must report -1.
    EXPECT_EQ(range.lastPosition, expected.positions - 1) << what;
}

// Builds the label shown when a check fails, such as "Rova / Factory". Each wide character is cut
// down to one char, which keeps the text intact only for ASCII names like those in the tables.
// Both arguments must be zero-terminated.
std::string Describe(const wchar_t* product, const wchar_t* bank)
{
    std::string text;
    for (const wchar_t* p = product; *p != 0; ++p) text += static_cast<char>(*p);
    text += " / ";
    for (const wchar_t* p = bank; *p != 0; ++p) text += static_cast<char>(*p);
    return text;
}

// Counts the slots of one bank whose name isn't the table's placeholder. A slot whose real name
// equalled the placeholder would count as empty. The bank is an index within this table, starting
// at 0, not the product's own bank number.
unsigned CountLoaded(const CResourcesNames& table, unsigned bank)
{
    unsigned count = 0;
    for (unsigned p = 0; p < table.GetBankSize(bank); ++p) {
        if (table.GetName(bank, p) != table.GetPlaceholder()) ++count;
    }
    return count;
}

// Loads the product file afresh for each test, since gtest makes a new fixture object every time;
// no test sees changes made to db by another. A fatal failure in SetUp keeps the test body from
// running on a half-filled database.
class EmbeddedProductsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is destroyed when SetUp returns, before the test body reads db. Whatever the
        // tests look at must therefore have been taken from the nodes during AddProduct.
        std::unique_ptr<CTinyXML2NodeAdapter> root(
            CTinyXML2NodeAdapter::LoadFile(kProductsPath, true));
        ASSERT_NE(root, nullptr) << kProductsPath;
        ASSERT_TRUE(root->HasName("ORDIVO"));
        IXMLNode* products = root->Child("PRODUCTS");
        ASSERT_NE(products, nullptr);
        std::vector<IXMLNode*> nodes;
        products->Children("PRODUCT", nodes);
        // The order of the nodes decides each product's index, which the tests use to pick the
        // expected row.
        for (IXMLNode* node : nodes) db.AddProduct(node);
    }

    CProductsDB db;
};

TEST_F(EmbeddedProductsTest, ProductsVersionsAndChunkVersions)
{
    // Fatal on purpose: the loop indexes kProducts with the database's count, so a surplus product
    // would read past the table.
    ASSERT_EQ(db.GetProductCount(), sizeof kProducts / sizeof kProducts[0]);
    for (unsigned i = 0; i < db.GetProductCount(); ++i) {
        const ProductRow& row = kProducts[i];
        const CProduct* product = db.GetProduct(i);
        const std::string what = Describe(row.name, row.version);
        // Stops at the first name out of order, because every later comparison would then be made
        // against another product's row.
        ASSERT_EQ(product->GetName(), row.name) << what;
        EXPECT_EQ(product->GetVocalProcessor(), row.vocalProcessor) << what;
        // The other fixture tests take GetVersion(0) without looking at the count, so they rest on
        // each product having exactly one version.
        ASSERT_EQ(product->GetVersionCount(), 1u) << what;
        const CProductVersion* version = product->GetVersion(0);
        EXPECT_EQ(version->GetName(), row.version) << what;
        // The chunk id is the same for every product, so it is a constant here and not a column of
        // the table.
        EXPECT_EQ(version->GetIndexChunk().id, 5) << what;
        EXPECT_EQ(version->GetIndexChunk().version, row.indexVersion) << what;
        EXPECT_EQ(version->GetIndexChunk().release, row.indexRelease) << what;
        EXPECT_EQ(version->GetTDSongChunk().version, row.songVersion) << what;
        EXPECT_EQ(version->GetTDSongChunk().release, row.songRelease) << what;
        EXPECT_EQ(version->GetTDListChunk().version, row.listVersion) << what;
        EXPECT_EQ(version->GetTDListChunk().release, row.listRelease) << what;
        EXPECT_EQ(version->GetSetListNaming(), row.setListNaming) << what;
        EXPECT_EQ(version->GetPerformanceChunk().version, row.perfVersion) << what;
        EXPECT_EQ(version->GetPerformanceChunk().release, row.perfRelease) << what;
        EXPECT_EQ(version->GetPerformanceGeneration(), row.generation) << what;
        EXPECT_EQ(version->GetQSPNaming(), row.qspNaming) << what;
        EXPECT_EQ(version->GetBankCount(), row.bankCount) << what;
        EXPECT_NE(version->FindBank(L"Factory"), nullptr) << what;
    }
}

TEST_F(EmbeddedProductsTest, BanksMatchTheModels)
{
    // Runs on across products and is never reset; the inner loop advances it together with the
    // bank index.
    size_t row = 0;
    for (unsigned i = 0; i < db.GetProductCount(); ++i) {
        const CProductVersion* version = db.GetProduct(i)->GetVersion(0);
        for (unsigned b = 0; b < version->GetBankCount(); ++b, ++row) {
            // Guards the table access below when the database has more banks than there are rows.
            // The opposite case, too few banks, is caught by the check after the loops.
            ASSERT_LT(row, sizeof kBanks / sizeof kBanks[0]);
            const BankRow& expected = kBanks[row];
            const CBank* bank = version->GetBank(b);
            const std::string what = Describe(expected.product, expected.bank);
            // Product and bank name are both checked before anything else, so a missing or swapped
            // row is reported once and not as a run of mismatched values.
            ASSERT_EQ(db.GetProductName(i), expected.product) << what;
            ASSERT_EQ(bank->GetName(), expected.bank) << what;

            const CRMArea* area = bank->GetStylesArea();
            ASSERT_NE(area, nullptr) << what;
            std::string text;
            area->GetName(text);
            EXPECT_EQ(text, expected.group) << what;
            // The string still holds the group name at this point. Rows with an empty alias pass
            // only if GetRoot replaces the old text even when the root is empty.
            area->GetRoot(text);
            EXPECT_EQ(text, expected.alias) << what;
            EXPECT_EQ(bank->GetStylesBankFrom(), expected.styles.first) << what;
            EXPECT_EQ(bank->GetStylesBankTo(), expected.styles.last) << what;
            EXPECT_EQ(bank->GetStylesLastPosition(), expected.styles.positions - 1) << what;
            EXPECT_EQ(bank->GetStylesBankOffset(), expected.offset) << what;
            EXPECT_EQ(bank->GetStyles().baseName, expected.styleBase) << what;
            EXPECT_EQ(bank->GetStyles().setPath, expected.set) << what;
            EXPECT_EQ(bank->GetStyles().folder, *expected.set != 0 ? L"STYLE" : L"") << what;

            ExpectRange(bank->GetPads().range, expected.pads, what + " pads");
            EXPECT_EQ(bank->GetPads().baseName, expected.padBase) << what;
            // Unlike the styles folder, this one depends on the range and not on the set path:
            // Rova's Favorite bank has a set path but no pads, so its pad folder must be empty.
            EXPECT_EQ(bank->GetPads().folder, expected.pads.first >= 0 ? L"PAD" : L"") << what;

            const STuneDeckSection& tuneDeck = bank->GetTuneDeck();
            EXPECT_EQ(tuneDeck.inUse, expected.tuneDeck ? 1 : 0) << what;
            if (expected.tuneDeck) {
                EXPECT_EQ(tuneDeck.splitInBanks, 1) << what;
                // The layout is the same wherever the section is in use: 60 song banks of 50
                // positions, and a single list bank of 256, which is also the limit GetMaxLists
                // must return.
                ExpectRange(tuneDeck.songs, {0, 59, 50}, what + " songs");
                ExpectRange(tuneDeck.lists, {0, 0, 256}, what + " lists");
                EXPECT_EQ(bank->GetMaxLists(), 256) << what;
            }

            ExpectRange(bank->GetVocalProc().range, expected.vocalProc, what + " voice processor");
            EXPECT_EQ(bank->GetVocalProc().baseName, expected.vpBase) << what;
            const CResourcesNames& presets = bank->GetVPPresetNames();
            if (expected.vocalProc.first >= 0) {
                // The table holds only this bank's own presets and is indexed from 0. Rova's User
                // bank covers product bank 1, yet its names are read at index 0.
                ASSERT_EQ(presets.GetCount(), 1u) << what;
                EXPECT_EQ(bank->GetVPPresetBankName(0), expected.vpBankName) << what;
                EXPECT_EQ(CountLoaded(presets, 0), expected.vpNames) << what;
            } else {
                EXPECT_EQ(presets.GetCount(), 0u) << what;
            }
        }
    }
    // Every row must have been used; fewer banks in the database than in the table would otherwise
    // go unnoticed.
    EXPECT_EQ(row, sizeof kBanks / sizeof kBanks[0]);
}

// Checks that only Factory banks carry style names, that each Factory style bank has a real title,
// and that the totals over the whole database stay exact.
TEST_F(EmbeddedProductsTest, FactoryNames)
{
    unsigned styleTotal = 0;
    unsigned presetTotal = 0;
    for (unsigned i = 0; i < db.GetProductCount(); ++i) {
        const CProductVersion* version = db.GetProduct(i)->GetVersion(0);
        const std::string what = Describe(db.GetProductName(i).c_str(), L"Factory");
        for (unsigned b = 0; b < version->GetBankCount(); ++b) {
            const CBank* bank = version->GetBank(b);
            const CResourcesNames& styles = bank->GetStyleNames();
            unsigned styleNames = 0;
            for (unsigned s = 0; s < styles.GetCount(); ++s) styleNames += CountLoaded(styles, s);
            // Other banks may have style tables, but every slot in them must still hold the
            // placeholder. The continue skips the Factory checks, which is why presets are counted
            // in a separate loop over all banks.
            if (bank->GetName() != L"Factory") {
                EXPECT_EQ(styleNames, 0u) << what;
                continue;
            }
            // Every factory style bank has its own name, not the numbered one.
            EXPECT_GE(styles.GetCount(), 13u) << what;
            // The limits follow from the Factory ranges in kBanks: Rova's 0 to 12 gives 13 banks,
            // and Tulk's 0 to 16 gives 17.
            EXPECT_LE(styles.GetCount(), 17u) << what;
            for (unsigned s = 0; s < styles.GetCount(); ++s) {
                wchar_t numbered[16];
                // Rebuilds the fallback title to compare with. Numbering starts at 1, so index 0
                // gives Factory01; the size argument counts wide characters, not bytes.
                std::swprintf(numbered, 16, L"Factory%02u", s + 1);
                EXPECT_FALSE(styles.GetNameAt(s).empty()) << what;
                EXPECT_NE(styles.GetNameAt(s), numbered) << what;
            }
            // The limits apply to each product's Factory bank, so a failure names the product,
            // which the grand total below can't do.
            EXPECT_GE(styleNames, 316u) << what;
            EXPECT_LE(styleNames, 504u) << what;
            styleTotal += styleNames;
        }
        for (unsigned b = 0; b < version->GetBankCount(); ++b) {
            const CResourcesNames& presets = version->GetBank(b)->GetVPPresetNames();
            for (unsigned s = 0; s < presets.GetCount(); ++s)
                presetTotal += CountLoaded(presets, s);
        }
    }
    EXPECT_EQ(styleTotal, 4471u);
    // Equals the sum of the vpNames column in kBanks: 68 + 71 + 40 + 40 + 74 + 40 + 40. A change
    // to preset names has to be made in both places.
    EXPECT_EQ(presetTotal, 373u);
}

TEST_F(EmbeddedProductsTest, StyleBankMappingOfRova)
{
    CProductVersion* rova = db.FindProduct(L"Rova")->GetVersion(0);
    // Common bank 20 with the Favorite offset of -7 gives 13, and in the next check 17 with the
    // User offset of 6 gives 23. The Direct banks map from the same common numbers with other
    // offsets, but the results here are the SYSTEM_ROOT banks.
    EXPECT_EQ(rova->MapCommonBank(2, 20), 13);
    EXPECT_EQ(rova->MapCommonBank(2, 17), 23);
    // The name looked up is the alias Direct1 followed by the group @Custom without its @ sign.
    // The result is the bank's place in the product counted from 0, so Direct:Favorite is 3.
    EXPECT_EQ(rova->FindAreaIndexByName(2, "Direct1Custom"), 3);
    EXPECT_EQ(rova->GetMaxStylesBank(), 38);
    EXPECT_EQ(rova->GetMaxVPPresetsBank(), 1);
    // Factory pads cover banks 0 to 19 and User pads 20 to 29, which makes 30; this is a count,
    // whereas the two maxima above are highest bank numbers.
    EXPECT_EQ(rova->GetPadBanksCount(), 30);

    CStylesNames styles;
    styles.Fill(rova);
    // Bank numbers 0 to 38 give 39 entries. Untitled banks are called by their bank's name and a
    // number that restarts at 01 in each bank, so User, covering 23 to 25, has User03 at 25.
    ASSERT_EQ(styles.GetCount(), 39u);
    EXPECT_EQ(styles.GetNameAt(13), L"Favorite01");
    EXPECT_EQ(styles.GetNameAt(25), L"User03");
    EXPECT_EQ(styles.GetNameAt(26), L"Direct:Favorite01");
    CVPPresetsNames presets;
    presets.Fill(rova);
    ASSERT_EQ(presets.GetCount(), 2u);
    EXPECT_EQ(presets.GetNameAt(0), L"Factory");
    EXPECT_EQ(presets.GetNameAt(1), L"User");
}

// Puts the value together byte by byte, so it depends on neither the host's byte order nor the
// alignment of the pointer. Two bytes must be readable.
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }

// The low half comes first: bytes 50 4b 03 04 give 0x4b50 and 0x0403, joined as 0x04034b50. The
// halves are unsigned, so shifting the upper one can't overflow a signed int.
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

TEST(ProductsArchiveTest, EmbeddedResourceIsAZipHoldingProductsXml)
{
    // Registration has to come before the lookup, which searches the program's resources by type
    // and number.
    RegisterProductsArchive();
    RegisterProductsArchive();  // twice does no harm
    const SProgramResource* resource =
        CProgramResources::Find(kProductsArchiveType, kProductsArchiveNumber);
    ASSERT_NE(resource, nullptr);
    // The fixed part of a zip local file header is 30 bytes, and every header field read below
    // lies within it.
    ASSERT_GE(resource->size, 30u);
    const uint8_t* data = resource->data;
    ASSERT_EQ(Le32(data), 0x04034b50u);  // local file header
    const uint32_t method = Le16(data + 8);
    const uint32_t storedSize = Le32(data + 18);
    const uint32_t nameLength = Le16(data + 26);
    const uint32_t extraLength = Le16(data + 28);
    // The sum is widened to 64 bits before the stored size is added, so a huge size can't wrap
    // round and pass. The name and content strings below rely on this bound.
    ASSERT_LE(30u + nameLength + extraLength + uint64_t(storedSize), resource->size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data + 30), nameLength), "Products.xml");
    // Method 0 means the content lies in the archive uncompressed, which is what allows the plain
    // comparison below; a deflated entry would have to be unpacked first.
    ASSERT_EQ(method, 0u);  // stored

    // Binary mode keeps line endings as they are on disk; translated ones would make the
    // comparison fail on Windows.
    std::ifstream source(kProductsPath, std::ios::binary);
    // The extra parentheses round the first iterator keep the compiler from reading this as a
    // function declaration.
    const std::string expected((std::istreambuf_iterator<char>(source)),
                               std::istreambuf_iterator<char>());
    // The content follows the fixed header, the name and the extra field. With the 12 characters
    // of Products.xml and no extra field it starts at offset 42.
    const std::string stored(reinterpret_cast<const char*>(data + 30 + nameLength + extraLength),
                             storedSize);
    // Fails when the XML file was edited but the embedded archive was not rebuilt from it.
    EXPECT_EQ(stored, expected);
}

}  // namespace
