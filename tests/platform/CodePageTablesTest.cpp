// Every byte of every code page against the maps captured from iconv when
// the tables were generated (tests/data/codepages).
#include "platform/CodePageConverter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The converter writes this same value for an undefined byte, so the tests can compare characters
// without a special case for such bytes.
const uint32_t kUndefined = 0xFFFD;

// The undefined bytes must be listed in ascending order, because the test collects them that way
// and compares whole vectors. The order of the pages in the table below matters too: it must match
// the table indexes that FindTable returns.
struct PageCase {
    int codePage;
    const char* name;
    std::vector<int> undefined;
};

// clang-format off
const PageCase kPages[] = {
    {1253, "ANSI Greek",
     {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA,
      0xD2, 0xFF}},
    {1252, "ANSI Latin 1", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    {1251, "ANSI Cyrillic", {0x98}},
    {1254, "ANSI Turkish", {0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E}},
    {1257, "ANSI Baltic",
     {0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F, 0xA1, 0xA5}},
    {1250, "ANSI Central European", {0x81, 0x83, 0x88, 0x90, 0x98}},
    {850, "OEM Multilingual Latin 1", {}},
};
// clang-format on

// The expected character of each byte; U+FFFD for an undefined byte.
std::vector<uint32_t> LoadExpected(int codePage)
{
    const std::string path =
        std::string(TD_TEST_DATA_DIR) + "/codepages/cp" + std::to_string(codePage) + ".txt";
    // A file that cannot be opened yields no lines and so an empty map, which the size checks in
    // the tests report.
    std::ifstream file(path);
    std::vector<uint32_t> map;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string byte, ch;
        fields >> byte >> ch;
        // Rows must be in byte order without gaps or repeats: the third data row has to say 02,
        // since two entries are stored by then. Otherwise the map comes back empty.
        if (std::stoul(byte, nullptr, 16) != map.size()) return {};
        // Four dashes in the second column mark an undefined byte.
        map.push_back(ch == "----" ? kUndefined : std::stoul(ch, nullptr, 16));
    }
    return map;
}

class CodePageTableTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(CodePageTableTest, EveryByteMatchesTheCapturedMap)
{
    const PageCase& page = GetParam();
    const std::vector<uint32_t> expected = LoadExpected(page.codePage);
    // Has to be fatal: the loop below indexes all 256 entries, and a shorter map would be read out
    // of bounds.
    ASSERT_EQ(expected.size(), 256u) << "test data for code page " << page.codePage;
    const CCodePageConverter& cv = CCodePageConverter::GetInstance();
    std::vector<int> undefined;
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(::testing::Message() << "byte " << std::hex << byte);
        wchar_t ch = 0;
        const bool defined = cv.CodePageCharToWide(static_cast<uint8_t>(byte), page.codePage, ch);
        EXPECT_EQ(static_cast<uint32_t>(ch), expected[byte]);
        EXPECT_EQ(defined, expected[byte] != kUndefined);
        if (!defined) undefined.push_back(byte);
    }
    // Checks against the list typed into the page table, a second source beside the captured map.
    EXPECT_EQ(undefined, page.undefined);
}

TEST_P(CodePageTableTest, DefinedBytesRoundTripAndUndefinedOnesBecomeQuestionMarks)
{
    const PageCase& page = GetParam();
    const std::vector<uint32_t> expected = LoadExpected(page.codePage);
    ASSERT_EQ(expected.size(), 256u);
    const CCodePageConverter& cv = CCodePageConverter::GetInstance();

    // All bytes but 0 through the string conversions, both ways.
    std::vector<uint8_t> bytes;
    std::wstring wideExpected;
    std::string back;
    // Starts at 1 because CodePageToWide ends at a zero byte, which in first place would leave the
    // result empty.
    for (int byte = 1; byte < 256; ++byte) {
        bytes.push_back(static_cast<uint8_t>(byte));
        wideExpected.push_back(static_cast<wchar_t>(expected[byte]));
        // An undefined byte does not survive the round trip: 0x81 of 1252 becomes U+FFFD and comes
        // back as '?'.
        back.push_back(expected[byte] == kUndefined ? '?' : static_cast<char>(byte));
    }
    std::wstring wide;
    ASSERT_TRUE(cv.CodePageToWide(bytes.data(), static_cast<uint32_t>(bytes.size()), page.codePage,
                                  wide, true));
    EXPECT_EQ(wide, wideExpected);
    std::string narrow;
    // The way back succeeds only for a page without undefined bytes, such as 850; a single U+FFFD
    // makes the flag false.
    EXPECT_EQ(cv.WideToCodePage(wide.data(), static_cast<uint32_t>(wide.size()), page.codePage,
                                narrow, true),
              page.undefined.empty());
    EXPECT_EQ(narrow, back);

    // Byte 0 can be included here, since a single character has no terminator to stop at.
    for (int byte = 0; byte < 256; ++byte) {
        uint8_t out = 0;
        const bool found =
            cv.WideCharToCodePage(static_cast<wchar_t>(expected[byte]), page.codePage, out);
        if (expected[byte] == kUndefined) {
            EXPECT_FALSE(found);
            EXPECT_EQ(out, '?');
        } else {
            EXPECT_TRUE(found) << "byte " << byte;
            // This also requires each defined character to occur once in its page, or the search
            // could return another byte.
            EXPECT_EQ(out, byte);
        }
    }
}

TEST_P(CodePageTableTest, IsRegisteredInOrderUnderItsName)
{
    const PageCase& page = GetParam();
    const CCodePageConverter& cv = CCodePageConverter::GetInstance();
    // The search needs no bound, because the parameter itself comes from kPages. The position
    // found is the expected table index, so a page added to the converter has to take the same
    // place in kPages.
    int order = 0;
    while (kPages[order].codePage != page.codePage) ++order;
    EXPECT_EQ(cv.FindTable(page.codePage), order);
    EXPECT_EQ(cv.FindCodePageByName(page.name), page.codePage);
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePageTableTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, which the page number ensures: CP1252.
                             return "CP" + std::to_string(info.param.codePage);
                         });

}  // namespace
