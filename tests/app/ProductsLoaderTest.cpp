// Loading the product database from its packed archive, and choosing the
// target bank of each product.
#include "app/AppTestSupport.h"
#include "app/ProductsLoader.h"
#include "app/TDEdit.h"
#include "platform/ProgramResources.h"
#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ProductsArchive.h"
#include "songdb/ProductsDB.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/log.h>

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProduct;
using Lumora::Ordivo::CProductsDB;

namespace {

const char* const kOneProduct =
    "<ORDIVO><PRODUCTS><PRODUCT name='A'/><OTHER/><PRODUCT name='B'/></PRODUCTS></ORDIVO>";

std::vector<uint8_t> ProgramArchive()
{
    CProgramResources::Clear();
    Lumora::Ordivo::RegisterProductsArchive();
    const SProgramResource* resource = CProgramResources::Find(
        Lumora::Ordivo::kProductsArchiveType, Lumora::Ordivo::kProductsArchiveNumber);
    EXPECT_NE(resource, nullptr);
    return resource ? std::vector<uint8_t>(resource->data, resource->data + resource->size)
                    : std::vector<uint8_t>();
}

TEST(ProductsLoaderTest, ArchivesGoodAndBad)
{
    const std::vector<uint8_t> program = ProgramArchive();
    std::vector<uint8_t> truncated(program.begin(), program.begin() + program.size() / 2);
    // A stored entry: flipping a byte of its text breaks the checksum.
    std::vector<uint8_t> damaged = MakeZip({{"Products.xml", kOneProduct}});
    damaged[30 + std::string("Products.xml").size() + 10] ^= 0x20;
    std::vector<uint8_t> textCut = MakeZip({{"Products.xml", kOneProduct}});
    textCut.resize(30 + std::string("Products.xml").size() + 20);

    struct Row {
        const char* name;
        std::vector<uint8_t> archive;
        bool nullData;
        int expected;  // products added, -1 refused
    };
    const Row rows[] = {
        {"the program's own archive", program, false, 11},
        {"entry under another name", MakeZip({{"renamed.txt", kOneProduct}}), false, 2},
        {"deflated entry", MakeZip({{"Products.xml", kOneProduct}}, false), false, 2},
        {"only the first entry counts",
         MakeZip({{"a.xml", "<ORDIVO/>"}, {"Products.xml", kOneProduct}}), false, 0},
        {"no PRODUCTS element", MakeZip({{"Products.xml", "<ORDIVO><X/></ORDIVO>"}}), false, 0},
        {"missing archive", {}, true, -1},
        {"empty archive", MakeZip({}), false, -1},
        {"truncated archive", truncated, false, -1},
        {"entry cut inside its text", textCut, false, -1},
        {"damaged entry", damaged, false, -1},
        {"not an archive", std::vector<uint8_t>(100, 0x41), false, -1},
        {"entry is no XML", MakeZip({{"Products.xml", "<ORDIVO><PRODUCTS>"}}), false, -1},
    };
    wxLogNull quiet;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CProductsDB db;
        std::wstring error;
        const int added = LoadProductsArchive(row.nullData ? nullptr : row.archive.data(),
                                              row.archive.size(), db, error);
        EXPECT_EQ(added, row.expected);
        EXPECT_EQ(static_cast<int>(db.GetProductCount()), row.expected < 0 ? 0 : row.expected);
        EXPECT_EQ(error.empty(), row.expected >= 0) << std::string(error.begin(), error.end());
    }
    CProgramResources::Clear();
}

TEST(ProductsLoaderTest, TextLargerThanTheBoundIsRefused)
{
    std::string text = "<ORDIVO>";
    text.append(kMaxProductsTextSize, ' ');
    text += "</ORDIVO>";
    const std::vector<uint8_t> archive = MakeZip({{"Products.xml", text}}, false);
    CProductsDB db;
    std::wstring error;
    EXPECT_EQ(LoadProductsArchive(archive.data(), archive.size(), db, error), -1);
    EXPECT_FALSE(error.empty());
}

TEST(FindTargetBankTest, EveryEmbeddedProductHasItsUserBank)
{
    const std::vector<uint8_t> program = ProgramArchive();
    CProductsDB db;
    std::wstring error;
    ASSERT_EQ(LoadProductsArchive(program.data(), program.size(), db, error), 11);
    struct Row {
        const wchar_t* product;
        int bankIndex;
    };
    // clang-format off
    const Row rows[] = {
        {L"Rova", 2},       {L"Sibe v1.1", 2}, {L"SibeLe", 2},      {L"Tulk", 1},
        {L"Umbo v3", 1},    {L"Verna", 2},     {L"Wiska", 1},       {L"Xenta v1.1", 2},
        {L"Yorla/Zemba", 1}, {L"Agnor", 2},    {L"Fjorvane", 2},
    };
    // clang-format on
    ASSERT_EQ(db.GetProductCount(), sizeof(rows) / sizeof(rows[0]));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.product, row.product + wcslen(row.product)));
        const CProduct* product = db.FindProduct(row.product);
        ASSERT_NE(product, nullptr);
        CBank* bank = frmTDEdit::FindTargetBank(product);
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank, product->GetVersion(0)->GetBank(row.bankIndex));
        EXPECT_EQ(bank->GetName(), L"User");
        EXPECT_TRUE(bank->GetTuneDeck().inUse);
    }
    CProgramResources::Clear();
}

TEST(FindTargetBankTest, NoBankWithoutProductVersionOrSongDatabase)
{
    EXPECT_EQ(frmTDEdit::FindTargetBank(nullptr), nullptr);
    struct Row {
        const char* name;
        const char* xml;
    };
    const Row rows[] = {
        {"no version", "<PRODUCT name='A'/>"},
        {"no bank", "<PRODUCT name='A'><VERSION name='1'/></PRODUCT>"},
        {"song database not in use",
         "<PRODUCT name='A'><VERSION name='1'><BANK name='B'><TUNEDECK use='no'/></BANK>"
         "<BANK name='C'/></VERSION></PRODUCT>"},
        {"only the first version counts",
         "<PRODUCT name='A'><VERSION name='1'/><VERSION name='2'><BANK name='B'>"
         "<TUNEDECK use='yes'/></BANK></VERSION></PRODUCT>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Lumora::Pellis::CTinyXML2NodeAdapter> node(
            Lumora::Pellis::CTinyXML2NodeAdapter::ParseText(row.xml, true));
        ASSERT_NE(node, nullptr);
        CProduct product(node.get());
        EXPECT_EQ(frmTDEdit::FindTargetBank(&product), nullptr);
    }
}

}  // namespace
