/*
 * Checks SingleResourceStorage through a minimal concrete subclass, following one item from
 * construction to its chunk id, index header, chunk texts and export table rows. Names enter
 * through constructors or setters, are normalised and set the modified mark when they change; the
 * other identity setters leave that mark alone. Several tests write a value, read it back and
 * compare both the value and the exact bytes. Others first change the process locale or the stream
 * format, because neither may influence trimming or the exported table. The target bank is a raw
 * pointer owned by a product or by the test, so its owner must outlive the storages that refer to
 * it.
 */
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <iomanip>
#include <locale>
#include <stdexcept>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProductTestHelpers.h"
#include "platform/Chunk.h"
#include "platform/ResourceHeader.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/SingleResourceStorage.h"
#include "songdb/SylkCells.h"

using namespace Lumora::Ordivo;
using namespace ProductTest;

namespace {

using Bytes = std::vector<uint8_t>;

// A leaf item chunk 01 00 00 18.
constexpr uint32_t kLeafId = 0x18000001;

// The smallest concrete storage: one item of three fixed bytes.
class TestStorage : public SingleResourceStorage {
public:
    using SingleResourceStorage::SingleResourceStorage;

    // Returns a new object from the copy constructor, which the caller must delete;
    // CopyAndCloneTakeEveryField puts it in a unique_ptr.
    SingleResourceStorage* Clone() const override { return new TestStorage(*this); }
    bool WriteItem(CChunk& chunk, int, std::wstring&) override
    {
        // The bytes are the same for each item number, and the message stays untouched. Success
        // means the chunk took all three bytes, so a short or refused write returns false.
        const uint8_t bytes[] = {1, 2, 3};
        return chunk.WriteBufferRaw(bytes, sizeof bytes) == sizeof bytes;
    }
    // Lets the copy tests set the placeholder mark, so that a copy which loses it can be told from
    // one which keeps it.
    void MarkPlaceholder() { SetPlaceholder(true); }
};

// Copies the whole data area whatever the read position is, and does not move that position, so a
// test can compare the bytes first and then read the texts. A chunk without a buffer gives an
// empty vector.
Bytes BytesOf(const CChunkOrphan& chunk)
{
    const uint8_t* p = chunk.GetBuffer();
    return p ? Bytes(p, p + chunk.GetDataSize()) : Bytes();
}

// The header size is taken from the vector, so the two cannot disagree. Callers keep the vector
// alive for as long as they use the chunk. An empty vector gives size 0 and possibly a null
// pointer.
CChunkOrphan ReadingChunk(const Bytes& data)
{
    return CChunkOrphan(SChunkHdr(kLeafId, static_cast<uint32_t>(data.size())), data.data(), true);
}

// The 0 is the table row, which has no effect on the text format; number is what appears in the
// first column.
std::wstring TextRow(const SingleResourceStorage& storage, int number)
{
    std::wostringstream out;
    storage.WriteExportRow(kExportText, 0, number, out);
    return out.str();
}

// A stream locale that groups thousands, as a user's locale may.
struct GroupingPunct : std::numpunct<wchar_t> {
    // Together with the grouping below, a plain stream insertion of 1234 would give 1,234.
    wchar_t do_thousands_sep() const override { return L','; }
    // The string holds group sizes as character values, so the escape means three digits per
    // group, not the digit 3.
    std::string do_grouping() const override { return "\3"; }
};

TEST(SingleResourceStorageTest, TextRowNumbersIgnoreTheStreamLocale)
{
    TestStorage storage(kKindStyle, std::wstring(L"Name"), true);
    std::wostringstream out;
    // The locale owns the facet and deletes it with its last copy, so the new here needs no
    // matching delete.
    out.imbue(std::locale(std::locale::classic(), new GroupingPunct));
    storage.WriteExportRow(kExportText, 0, 1234, out);
    // The eight characters are the bar, 1234 right-aligned in five places, a blank and the next
    // bar. A grouped number would fill all five places and give |1,234 | instead.
    EXPECT_EQ(out.str().substr(0, 8), L"| 1234 |");
}

// ---------------------------------------------------------------------------
// Fields and identity

TEST(SingleResourceStorageTest, NewStorageHasTheDefaults)
{
    // The text passed in equals the name a storage starts with, which is why the modified mark
    // stays clear here while the other tests see it set after construction.
    const TestStorage storage(kKindStyle, std::wstring(L"(empty)"), true);
    EXPECT_EQ(storage.GetName(0), L"(empty)");
    EXPECT_FALSE(storage.IsModified());  // the name did not change
    EXPECT_TRUE(storage.GetTrimNames());
    EXPECT_EQ(storage.GetKind(0), kKindStyle);
    EXPECT_EQ(storage.GetBank(0), 255);
    EXPECT_EQ(storage.GetPosition(0), 255);
    EXPECT_EQ(storage.GetSourceChunkType(), 255);
    // Version and release are packed as version times 256 plus release, so the defaults 0 and 255
    // give 0x00FF.
    EXPECT_EQ(storage.GetSourceVersionRelease(), 0x00FF);
    EXPECT_EQ(storage.GetSourceVersion(), 0);
    EXPECT_EQ(storage.GetSourceRelease(), 255);
    EXPECT_FALSE(storage.IsCompressed());
    EXPECT_FALSE(storage.IsRaw());
    EXPECT_EQ(storage.GetTargetChunkType(0), 255);
    EXPECT_EQ(storage.GetTargetVersion(0), 0);
    EXPECT_EQ(storage.GetTargetRelease(0), 255);
    EXPECT_TRUE(storage.IsCompressible());
    EXPECT_EQ(storage.GetReservedFlag(), 1);
    EXPECT_FALSE(storage.IsPlaceholder());
    EXPECT_EQ(storage.GetTargetBank(), nullptr);
    EXPECT_EQ(storage.GetTargetProductVersion(), nullptr);
    EXPECT_EQ(storage.GetTargetProduct(), nullptr);
    EXPECT_EQ(storage.GetItemCount(), 1);
    EXPECT_EQ(storage.GetVersionText(), L"v=0, r=255");
}

// Each name passes through both the constructor and SetName and must come out the same. The steps
// are trim if asked, cut to 17 units, trim again, and replace an empty result by NoName.
TEST(SingleResourceStorageTest, NamesAreNormalised)
{
    struct Case {
        bool trim;
        const wchar_t* text;
        const wchar_t* expected;
    };
    // The surrogate cases count in units: 16 letters and a pair make 18, and a cut at 17 would
    // split the pair, so 16 remain. With 15 letters the pair ends exactly at 17 and stays, and
    // just the Z goes. With 15 letters and a blank, the pair is dropped first and the blank is
    // then trimmed away.
    const Case cases[] = {
        {false, L"", L"NoName"},
        {true, L"", L"NoName"},
        {false, L"ABCDEFGHIJKLMNOPQRST", L"ABCDEFGHIJKLMNOPQ"},
        {true, L"  Pop  ", L"Pop"},
        {false, L"  Pop  ", L"  Pop  "},
        {true, L"\tPop\r\n", L"Pop"},
        {true, L"ABCDEFGHIJKLMNOPQ   ", L"ABCDEFGHIJKLMNOPQ"},
        // Cut to 17, which ends in blanks, then trimmed again.
        {true, L"ABCDEFGHIJKLMNO  XYZ", L"ABCDEFGHIJKLMNO"},
        {false, L"ABCDEFGHIJKLMNO  XYZ", L"ABCDEFGHIJKLMNO  "},
        // A name that trimming empties is as empty as no name.
        {true, L"    ", L"NoName"},
        {true, L" \t\r\n", L"NoName"},
        {false, L"    ", L"    "},
        // White space of the classic locale only: no-break and ideographic
        // spaces are kept, whatever the process locale says.
        {true, L"\u00A0Pop\u3000", L"\u00A0Pop\u3000"},
        {true, L" \u3000 ", L"\u3000"},
        // The cut keeps the two units of a surrogate pair together.
        {false, L"ABCDEFGHIJKLMNOP\xD83D\xDE00", L"ABCDEFGHIJKLMNOP"},
        {false, L"ABCDEFGHIJKLMNO\xD83D\xDE00Z", L"ABCDEFGHIJKLMNO\xD83D\xDE00"},
        {true, L"ABCDEFGHIJKLMNO \xD83D\xDE00", L"ABCDEFGHIJKLMNO"},
    };
    for (const Case& c : cases) {
        // The unit count tells apart names whose blanks or surrogates are hard to see in the
        // failure text.
        SCOPED_TRACE(::testing::Message() << "trim " << c.trim << ", name of "
                                          << std::wstring(c.text).size() << " units");
        TestStorage storage(kKindStyle, std::wstring(c.text), c.trim);
        EXPECT_EQ(storage.GetName(0), c.expected) << c.text;
        // Each expected name differs from the starting name, so construction must set the mark in
        // all cases.
        EXPECT_TRUE(storage.IsModified()) << c.text;
        TestStorage renamed(kKindStyle, std::wstring(L"Old"), c.trim);
        EXPECT_TRUE(renamed.SetName(c.text));
        // A storage holds one name, and asking with an index other than 0 returns that same name.
        EXPECT_EQ(renamed.GetName(3), c.expected) << c.text;
    }
}

// Sets the process locale (as the window layer does) for one test and puts
// the previous one back.
class ProcessLocale {
public:
    // Switches the C locale first and the C++ global locale second, remembering both for the
    // destructor. If the name is unknown to the C library, nothing is switched and IsActive
    // reports false.
    explicit ProcessLocale(const char* name)
    {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        // The text behind the returned pointer may be overwritten by the next setlocale call, so
        // it is copied before the switch.
        saved = previous ? previous : "C";
        active = std::setlocale(LC_ALL, name) != nullptr;
        if (active) {
            try {
                // Building the named locale may throw, and that happens before global is called,
                // so a failure leaves the C++ global locale as it was. On success global returns
                // the previous locale.
                savedGlobal = std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
                // The C library knows the locale, the C++ library not: the
                // C locale alone is set.
            }
        }
    }
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, saved.c_str());
        std::locale::global(savedGlobal);
    }
    // Speaks for the C library's locale alone; it is also true when the C++ library refused the
    // name.
    bool IsActive() const { return active; }

private:
    std::string saved;
    std::locale savedGlobal = std::locale::classic();
    bool active = false;
};

TEST(SingleResourceStorageTest, TrimmingIgnoresTheProcessLocale)
{
    // Must stay a named variable: a temporary would restore the old locale at the end of the
    // statement, before any storage is built.
    const ProcessLocale locale("C.UTF-8");
    // The skip returns from the test, and the destructor still puts the locale back. Without the
    // locale the checks below would pass without proving anything.
    if (!locale.IsActive()) GTEST_SKIP() << "no C.UTF-8 locale installed";
    // In this locale the ideographic space is white space to the C library.
    if (!std::iswspace(0x3000)) GTEST_SKIP() << "C.UTF-8 does not class U+3000 as space";

    // Trimming stops at the first character that is not classic white space. In the third case
    // U+2028 and U+2000 are the outermost characters, so the blanks inside them stay as well.
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"\u3000Pop\u3000", L"\u3000Pop\u3000"},
        {L"\u3000", L"\u3000"},
        {L"\u2028 Pop \u2000", L"\u2028 Pop \u2000"},
        {L"\t Pop \r\n", L"Pop"},
    };
    for (const auto& c : cases) {
        const TestStorage storage(kKindStyle, std::wstring(c.text), true);
        EXPECT_EQ(storage.GetName(0), c.expected);
    }
}

TEST(SingleResourceStorageTest, OnlyARealNameChangeSetsTheModifiedMark)
{
    TestStorage storage(kKindStyle, std::wstring(L"Pop"), false);
    EXPECT_TRUE(storage.IsModified());
    // Construction with a new name has set the mark, so it is cleared to let the setters below
    // show their own effect.
    storage.ClearModified();

    // SetName returns true for an equal name too; its result means the name was accepted, not that
    // it changed.
    EXPECT_TRUE(storage.SetName(L"Pop"));
    EXPECT_TRUE(storage.SetBank(3));
    EXPECT_TRUE(storage.SetPosition(4));
    EXPECT_TRUE(storage.SetSourceChunkType(7));
    EXPECT_TRUE(storage.SetSourceVersion(1, 2));
    EXPECT_TRUE(storage.SetTargetChunkType(8));
    EXPECT_TRUE(storage.SetTargetVersion(3, 4));
    storage.SetCompressible(false);
    storage.SetReservedFlag(0);
    storage.SetTargetBank(nullptr);
    EXPECT_FALSE(storage.IsModified());
    EXPECT_EQ(storage.GetBank(0), 3);
    EXPECT_EQ(storage.GetPosition(0), 4);
    EXPECT_EQ(storage.GetSourceChunkType(), 7);
    // Version 1 and release 2 pack to 1 * 256 + 2, which is 0x0102.
    EXPECT_EQ(storage.GetSourceVersionRelease(), 0x0102);
    EXPECT_EQ(storage.GetTargetChunkType(0), 8);
    EXPECT_EQ(storage.GetTargetVersion(0), 3);
    EXPECT_EQ(storage.GetTargetRelease(0), 4);
    EXPECT_FALSE(storage.IsCompressible());
    EXPECT_EQ(storage.GetReservedFlag(), 0);

    EXPECT_TRUE(storage.SetName(L"Rock"));
    EXPECT_TRUE(storage.IsModified());
    storage.ClearModified();
    EXPECT_FALSE(storage.IsModified());
    storage.SetModified();
    EXPECT_TRUE(storage.IsModified());
}

TEST(SingleResourceStorageTest, NarrowNamesAreCodePage1252)
{
    // Byte 0xE9 becomes U+00E9 and byte 0x80 becomes U+20AC, the euro sign, which takes three
    // bytes in UTF-8. Reading 0x80 as Latin-1 would give a control character instead.
    const TestStorage storage(kKindStyle, "Caf\xE9 \x80", false);
    EXPECT_EQ(storage.GetName(0), L"Caf\u00E9 \u20AC");
    EXPECT_EQ(storage.GetNameCP1252(), "Caf\xE9 \x80");
    EXPECT_EQ(storage.GetNameUTF8(0), "Caf\xC3\xA9 \xE2\x82\xAC");

    // The cast selects the narrow-text constructor. A null text is accepted and treated like an
    // empty one, so the name becomes NoName.
    TestStorage other(kKindStyle, static_cast<const char*>(nullptr), false);
    EXPECT_EQ(other.GetName(0), L"NoName");
    EXPECT_TRUE(other.SetNameCP1252("\xC4rger"));
    EXPECT_EQ(other.GetName(0), L"\u00C4rger");

    // A character code page 1252 lacks becomes its substitute.
    EXPECT_TRUE(other.SetName(L"A\u4E2D"));
    EXPECT_EQ(other.GetNameCP1252(), "A?");
}

// Bank and position are stored from 0 and shown from 1. The sum must be wider than a byte: 255 has
// to show as 256, where byte arithmetic would wrap to 0.
TEST(SingleResourceStorageTest, LocationAndVersionTexts)
{
    struct Case {
        uint8_t bank;
        uint8_t position;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {255, 255, L"256-256"}, {0, 0, L"1-1"}, {2, 5, L"3-6"}, {254, 0, L"255-1"}};
    for (const Case& c : cases) {
        TestStorage storage(kKindStyle, std::wstring(L"A"), false);
        EXPECT_TRUE(storage.SetBank(c.bank));
        EXPECT_TRUE(storage.SetPosition(c.position));
        EXPECT_EQ(storage.GetLocationText(), c.expected);
    }

    TestStorage storage(kKindStyle, std::wstring(L"A"), false);
    EXPECT_TRUE(storage.SetSourceVersion(1, 3));
    EXPECT_EQ(storage.GetVersionText(), L"v=1, r=3");
}

// Kinds without a display name, kKindNone among them, share the text <unknown> rather than giving
// an empty one.
TEST(SingleResourceStorageTest, KindNames)
{
    struct Case {
        uint8_t kind;
        const wchar_t* expected;
    };
    // clang-format off
    const Case cases[] = {
        {kKindStyle, L"Style"},           {kKindGlobal, L"Global"},
        {kKindSound, L"Sound"},           {kKindPCMInfo, L"PCM info"},
        {kKindPCMData, L"PCM data"},      {kKindStylePerformance, L"Style perf."},
        {kKindTuneDeckEntry, L"TuneDeck Song"}, {kKindTuneDeckList, L"TuneDeck List"},
        {kKindPad, L"<unknown>"},         {kKindSinglePerformance, L"<unknown>"},
        {kKindVPPreset, L"<unknown>"},    {kKindNone, L"<unknown>"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(TestStorage(c.kind, std::wstring(L"A"), false).GetKindName(), c.expected)
            << int(c.kind);
}

// Just the pair 255 and 255 counts as unset. It is refused and the earlier values 2 and 1 stay,
// while a single 255 beside another value is accepted.
TEST(SingleResourceStorageTest, UnsetTargetVersionIsRefused)
{
    TestStorage storage(kKindStyle, std::wstring(L"A"), false);
    ASSERT_TRUE(storage.SetTargetVersion(2, 1));
    EXPECT_FALSE(storage.SetTargetVersion(255, 255));
    EXPECT_EQ(storage.GetTargetVersion(0), 2);
    EXPECT_EQ(storage.GetTargetRelease(0), 1);
    EXPECT_TRUE(storage.SetTargetVersion(255, 0));
    EXPECT_EQ(storage.GetTargetVersion(0), 255);
    EXPECT_TRUE(storage.SetTargetVersion(0, 255));
    EXPECT_EQ(storage.GetTargetRelease(0), 255);
}

// ---------------------------------------------------------------------------
// Chunk id and identity header

TEST(SingleResourceStorageTest, ChunkIdOfAnItemAndPastTheLastItem)
{
    TestStorage storage(kKindStyle, std::wstring(L"A"), false);
    EXPECT_TRUE(storage.SetTargetChunkType(0x21));
    EXPECT_TRUE(storage.SetTargetVersion(2, 3));

    // The filler 0xAA shows which bytes the call writes.
    uint8_t id[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    storage.GetChunkId(id, 0);
    // The bytes are target type, target version, target release and the flags 0x18, in that order.
    EXPECT_EQ(Bytes(id, id + 4), (Bytes{0x21, 2, 3, 0x18}));

    // With one item, index 1 is the first past the end; negative indexes are treated alike. Then
    // just the fourth byte is written, as 0x7F, and the first three keep what the caller had
    // there, so a caller must not read them as a type or version.
    for (int item : {1, 5, -1}) {
        uint8_t none[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        storage.GetChunkId(none, item);
        EXPECT_EQ(Bytes(none, none + 4), (Bytes{0xAA, 0xAA, 0xAA, 0x7F})) << item;
    }
}

TEST(SingleResourceStorageTest, ResourceHeaderWithoutTargetUsesFormatZero)
{
    TestStorage storage(kKindStyle, std::wstring(L"Pop 1"), false);
    EXPECT_TRUE(storage.SetBank(2));
    EXPECT_TRUE(storage.SetPosition(5));
    EXPECT_TRUE(storage.SetTargetVersion(1, 4));

    // Starts in format 1.1, so the 0.0 expected below shows that the call replaces the header
    // instead of filling in the one it is given.
    CResourceHeader header(1, 1);
    header.SetUniqueId(std::vector<uint8_t>(8, 0).data());
    storage.GetResourceHeader(header, 0);
    EXPECT_EQ(header.GetVersion(), 0);
    EXPECT_EQ(header.GetRelease(), 0);
    EXPECT_EQ(header.key, (SResourceKey{kKindStyle, 2, 5}));
    std::wstring name;
    ASSERT_TRUE(header.GetNameW(name));
    EXPECT_EQ(name, L"Pop 1");
    // The item version and release come from the target values set above, not from the source
    // values, which are still at their defaults.
    EXPECT_EQ(header.itemVersion, 1);
    EXPECT_EQ(header.itemRelease, 4);
    EXPECT_FALSE(header.HasUniqueId());  // a new header, nothing kept

    // A wide name of characters beyond code page 1252 chooses the format.
    EXPECT_TRUE(storage.SetName(L"\u4E2D"));
    storage.GetResourceHeader(header, 0);
    EXPECT_EQ(header.GetVersion(), 1);
}

// Follows the chain from bank to version to product. The INDEX element of that version decides the
// header format: without attributes it means 0.0, while a version with no CHUNK element at all
// falls back to 0.1.
TEST(SingleResourceStorageTest, TargetBankGivesProductAndIndexFormat)
{
    struct Case {
        const char* chunk;
        uint8_t version;
        uint8_t release;
    };
    const Case cases[] = {
        {"<CHUNK><INDEX id='5' version='1' release='1'/></CHUNK>", 1, 1},
        {"<CHUNK><INDEX id='5' version='1' release='0'/></CHUNK>", 1, 0},
        {"<CHUNK><INDEX/></CHUNK>", 0, 0},
        {"", 0, 1},  // the version's own default INDEX format
    };
    for (const Case& c : cases) {
        // The product owns the version and the bank that the raw pointers below refer to. It is
        // declared before the storage and so is destroyed after it.
        auto product = ProductWithVersion(std::string(c.chunk) + "<BANK name='B'/>");
        CProductVersion* version = product->GetVersion(0);
        ASSERT_NE(version, nullptr);
        CBank* bank = version->GetBank(0);
        ASSERT_NE(bank, nullptr);

        TestStorage storage(kKindPad, std::wstring(L"Pad"), false);
        // The constructor set the mark for the new name; clearing it shows that choosing a target
        // bank does not set it again.
        storage.ClearModified();
        storage.SetTargetBank(bank);
        EXPECT_FALSE(storage.IsModified());
        EXPECT_EQ(storage.GetTargetBank(), bank);
        EXPECT_EQ(storage.GetTargetProductVersion(), version);
        EXPECT_EQ(storage.GetTargetProduct(), product.get());

        CResourceHeader header;
        storage.GetResourceHeader(header, 0);
        EXPECT_EQ(header.GetVersion(), c.version) << c.chunk;
        EXPECT_EQ(header.GetRelease(), c.release) << c.chunk;
        EXPECT_EQ(header.key.kind, kKindPad);
    }

    // A bank that belongs to no version.
    auto loose = ParseBank("<BANK name='Loose'/>");
    TestStorage storage(kKindPad, std::wstring(L"Pad"), false);
    storage.SetTargetBank(loose.get());
    EXPECT_EQ(storage.GetTargetProductVersion(), nullptr);
    EXPECT_EQ(storage.GetTargetProduct(), nullptr);
    CResourceHeader header;
    // The missing version must be tolerated here; the header then has version 0, as it does with
    // no target bank at all.
    storage.GetResourceHeader(header, 0);
    EXPECT_EQ(header.GetVersion(), 0);
}

// ---------------------------------------------------------------------------
// Construction from a file item, copies

TEST(SingleResourceStorageTest, BuiltFromAReaderItem)
{
    struct Case {
        const char* label;
        bool withChunk;
        uint8_t flags;
        bool raw;
        uint32_t blockValid;
        uint8_t chunkType;  // expected
        uint8_t version;    // expected
        uint8_t release;    // expected
    };
    const Case cases[] = {
        {"plain chunk", true, 0x18, false, 0, 0x07, 1, 3},
        {"expanded block", true, 0x18, false, 1, 0x07, 1, 3},
        {"raw block", true, 0x78, true, 1, 0x07, 1, 3},
        {"invalid flags", true, 0x98, false, 0, 255, 1, 3},
        {"no chunk", false, 0, false, 0, 255, 4, 5},
    };
    const uint8_t data[] = {0xDE, 0xAD};
    for (const Case& c : cases) {
        ChunkedFileReaderItem item;
        item.header = CResourceHeader(1, 1);
        item.header.key = SResourceKey{kKindStyle, 2, 4};
        // The blanks are removed because the storages in this loop are built with trimming on, and
        // the euro sign shows that the name arrives as wide text.
        item.header.SetNameW(L"  Pop \u20AC  ");
        // Differs from the 1 and 3 in the chunk id, so the expected values reveal which of the two
        // places was used.
        item.header.itemVersion = 4;
        item.header.itemRelease = 5;
        if (c.withChunk) {
            // The id holds type, version, release and flags from the lowest byte up. Flags 0x18
            // give 0x18030107: type 7, version 1, release 3.
            const uint32_t id = 0x00030107u | (static_cast<uint32_t>(c.flags) << 24);
            item.chunk = std::make_unique<CChunkOrphan>(SChunkHdr(id, sizeof data), data, true);
        }
        item.raw = c.raw;
        item.blockValid = c.blockValid;

        const TestStorage storage(item, true);
        EXPECT_EQ(storage.GetKind(0), kKindStyle) << c.label;
        EXPECT_EQ(storage.GetBank(0), 2) << c.label;
        EXPECT_EQ(storage.GetPosition(0), 4) << c.label;
        EXPECT_EQ(storage.GetName(0), L"Pop \u20AC") << c.label;
        EXPECT_TRUE(storage.IsModified()) << c.label;
        EXPECT_EQ(storage.GetSourceChunkType(), c.chunkType) << c.label;
        EXPECT_EQ(storage.GetTargetChunkType(0), c.chunkType) << c.label;
        EXPECT_EQ(storage.GetSourceVersion(), c.version) << c.label;
        EXPECT_EQ(storage.GetSourceRelease(), c.release) << c.label;
        EXPECT_EQ(storage.GetTargetVersion(0), c.version) << c.label;
        EXPECT_EQ(storage.GetTargetRelease(0), c.release) << c.label;
        // Compression follows blockValid and not the chunk flags: the plain and expanded cases
        // share the flags 0x18 and differ here.
        EXPECT_EQ(storage.IsCompressed(), c.blockValid != 0) << c.label;
        EXPECT_EQ(storage.IsRaw(), c.raw) << c.label;
    }

    ChunkedFileReaderItem item;
    item.header.SetNameW(L"Sound");
    item.header.itemVersion = 1;
    item.header.itemRelease = 3;
    EXPECT_EQ(TestStorage(item, false).GetVersionText(), L"v=1, r=3");
}

TEST(SingleResourceStorageTest, SurrogatePairNamesSurviveTheIndexHeader)
{
    // Names as a UTF-16 chunk text brings them: emoji as surrogate pairs.
    const std::wstring emoji = L"\xD83D\xDE00";
    // The first name is cut to 17 units: 5 for the word and blank, 2 for the pair, 10 for the
    // rest. The second has 16 units but needs 26 bytes in UTF-8, against 19 for the first, and
    // gets the release with its own length. In the third, 16 letters come before the pair, so the
    // whole pair goes and plain ASCII is left.
    const struct {
        const char* label;
        std::wstring text;
        std::wstring name;  // after normalisation
        uint8_t version;    // of the header: 1 for a name beyond ASCII
        uint8_t release;    // the header's name field: 0 fixed, 1 own length
    } cases[] = {
        {"emoji in a long title", L"Song " + emoji + L" with a long title",
         L"Song " + emoji + L" with a lo", 1, 0},
        {"name beyond the fixed field", emoji + emoji + emoji + L" Hits " + emoji + emoji,
         emoji + emoji + emoji + L" Hits " + emoji + emoji, 1, 1},
        {"pair at the cut", L"Greatest hits of" + emoji, L"Greatest hits of", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestStorage storage(kKindStyle, c.text, true);
        EXPECT_TRUE(storage.SetBank(1));
        EXPECT_TRUE(storage.SetPosition(2));
        ASSERT_EQ(storage.GetName(0), c.name);

        // The storage's UTF-8 name.
        std::wstring back;
        // Both name calls sit in one full expression, so even a returned temporary lives until the
        // conversion has finished.
        Utf8TextToWide(reinterpret_cast<const uint8_t*>(storage.GetNameUTF8(0).data()),
                       storage.GetNameUTF8(0).size(), back);
        EXPECT_EQ(back, c.name);

        // Through the Index header record and a storage built from it.
        CResourceHeader header;
        storage.GetResourceHeader(header, 0);
        EXPECT_EQ(header.GetVersion(), c.version);
        EXPECT_EQ(header.GetRelease(), c.release);
        // GetSize fixes the buffer length before Write fills it, so the two must agree for the
        // chosen format; the assertion stops the test if they do not.
        Bytes record(header.GetSize());
        ASSERT_EQ(header.Write(record.data()), record.size());
        ChunkedFileReaderItem item;
        // The reading header is set up with the format the writer chose, since the form of the
        // name field depends on it.
        item.header = CResourceHeader(c.version, c.release);
        ASSERT_EQ(item.header.Read(record.data(), static_cast<uint32_t>(record.size())),
                  record.size());
        ASSERT_TRUE(item.header.IsValid());
        const TestStorage reread(item, true);
        EXPECT_EQ(reread.GetName(0), c.name);
        EXPECT_EQ(reread.GetBank(0), 1);

        // Written again, the record is the same.
        CResourceHeader again;
        reread.GetResourceHeader(again, 0);
        Bytes second(again.GetSize());
        ASSERT_EQ(again.Write(second.data()), second.size());
        // Equal bytes mean that normalising the reread name a second time changed nothing and that
        // the same format was chosen again.
        EXPECT_EQ(second, record);
    }
}

// The numeric fields hold different values from 1 to 9, so two fields swapped in the copy
// constructor would show up.
TEST(SingleResourceStorageTest, CopyAndCloneTakeEveryField)
{
    auto product = ProductWithVersion("<BANK name='B'/>");
    CBank* bank = product->GetVersion(0)->GetBank(0);

    TestStorage original(kKindSound, std::wstring(L"  Piano  "), true);
    EXPECT_TRUE(original.SetBank(1));
    EXPECT_TRUE(original.SetPosition(2));
    EXPECT_TRUE(original.SetSourceChunkType(3));
    EXPECT_TRUE(original.SetSourceVersion(4, 5));
    EXPECT_TRUE(original.SetTargetChunkType(6));
    EXPECT_TRUE(original.SetTargetVersion(7, 8));
    original.SetCompressible(false);
    original.SetReservedFlag(9);
    original.SetTargetBank(bank);
    original.MarkPlaceholder();

    std::unique_ptr<SingleResourceStorage> clone(original.Clone());
    const TestStorage copied(original);
    const std::vector<const SingleResourceStorage*> copies = {clone.get(), &copied};
    for (const SingleResourceStorage* copy : copies) {
        EXPECT_EQ(copy->GetName(0), L"Piano");
        EXPECT_EQ(copy->GetKind(0), kKindSound);
        EXPECT_EQ(copy->GetBank(0), 1);
        EXPECT_EQ(copy->GetPosition(0), 2);
        EXPECT_EQ(copy->GetSourceChunkType(), 3);
        EXPECT_EQ(copy->GetSourceVersionRelease(), 0x0405);
        EXPECT_EQ(copy->GetTargetChunkType(0), 6);
        EXPECT_EQ(copy->GetTargetVersion(0), 7);
        EXPECT_EQ(copy->GetTargetRelease(0), 8);
        EXPECT_FALSE(copy->IsCompressible());
        EXPECT_EQ(copy->GetReservedFlag(), 9);
        // The pointer itself is copied: original and copies share one bank, which remains the
        // property of the product.
        EXPECT_EQ(copy->GetTargetBank(), bank);
        EXPECT_TRUE(copy->IsPlaceholder());
        EXPECT_TRUE(copy->GetTrimNames());
        EXPECT_TRUE(copy->IsModified());
    }
    // The mark is copied like any other field. Copying does not set it, unlike CopyInfoFrom.
    original.ClearModified();
    const TestStorage unmarked(original);
    EXPECT_FALSE(unmarked.IsModified());
}

TEST(SingleResourceStorageTest, CopyInfoFromTakesIdentityButNotKind)
{
    auto product = ProductWithVersion("<BANK name='B'/>");
    CBank* bank = product->GetVersion(0)->GetBank(0);

    ChunkedFileReaderItem item;
    item.header.key = SResourceKey{kKindStyle, 7, 8};
    item.header.SetNameW(L"Source");
    // From the lowest byte up the id gives type 7, version 1 and release 2. The chunk has no data,
    // as just its id matters here.
    item.chunk = std::make_unique<CChunkOrphan>(SChunkHdr(0x78020107u, 0), nullptr, false);
    item.raw = true;
    item.blockValid = 1;
    TestStorage source(item, false);
    // Differs from the source version 1 and release 2, so the checks can tell whether source and
    // target values are copied separately.
    EXPECT_TRUE(source.SetTargetVersion(3, 0));
    source.SetCompressible(false);
    source.SetReservedFlag(0);
    source.SetTargetBank(bank);
    source.MarkPlaceholder();

    // Differs from the source in kind and in the trim setting, the two things that must survive
    // the copy.
    TestStorage target(kKindPad, std::wstring(L"Target"), true);
    target.ClearModified();
    target.CopyInfoFrom(source);
    EXPECT_EQ(target.GetKind(0), kKindPad);
    EXPECT_EQ(target.GetName(0), L"Source");
    EXPECT_EQ(target.GetBank(0), 7);
    EXPECT_EQ(target.GetPosition(0), 8);
    EXPECT_EQ(target.GetSourceChunkType(), 7);
    EXPECT_EQ(target.GetSourceVersionRelease(), 0x0102);
    EXPECT_TRUE(target.IsCompressed());
    EXPECT_TRUE(target.IsRaw());
    EXPECT_EQ(target.GetTargetChunkType(0), 7);
    EXPECT_EQ(target.GetTargetVersion(0), 3);
    EXPECT_EQ(target.GetTargetRelease(0), 0);
    EXPECT_FALSE(target.IsCompressible());
    EXPECT_EQ(target.GetReservedFlag(), 0);
    EXPECT_TRUE(target.IsPlaceholder());
    EXPECT_EQ(target.GetTargetBank(), bank);
    EXPECT_TRUE(target.GetTrimNames());
    EXPECT_TRUE(target.IsModified());

    // Copying from itself changes nothing but the mark.
    target.ClearModified();
    // The mark was cleared just before, so it cannot have come from the source: CopyInfoFrom sets
    // it itself. The name check guards against a field being emptied before it is read.
    target.CopyInfoFrom(target);
    EXPECT_EQ(target.GetName(0), L"Source");
    EXPECT_TRUE(target.IsModified());
}

TEST(SingleResourceStorageTest, WriteItemThroughTheBase)
{
    TestStorage storage(kKindStyle, std::wstring(L"A"), false);
    // The call goes through a base reference, so the bytes can only come from the virtual
    // override.
    SingleResourceStorage& base = storage;
    CChunkOrphan chunk(SChunkHdr(kLeafId, 0));
    std::wstring message;
    ASSERT_TRUE(base.WriteItem(chunk, 0, message));
    ASSERT_TRUE(chunk.Rewind());
    EXPECT_EQ(BytesOf(chunk), (Bytes{1, 2, 3}));
    EXPECT_TRUE(message.empty());
}

// ---------------------------------------------------------------------------
// Chunk texts

TEST(SingleResourceStorageTest, CodePageTextsAreWrittenByteExact)
{
    // A chunk made without data is open for writing. Leaving out the unmapped character differs
    // from GetNameCP1252, which puts a question mark in its place.
    CChunkOrphan chunk(SChunkHdr(kLeafId, 0));
    // The Chinese character has no byte in code page 1252 and is left out.
    ASSERT_TRUE(SingleResourceStorage::WriteCP1252String(chunk, L"Caf\u00E9\u4E2D\u20AC"));
    ASSERT_TRUE(SingleResourceStorage::WriteCP1252String(chunk, L""));
    ASSERT_TRUE(chunk.Rewind());
    // Four mapped bytes and the euro byte, then one 0 that ends the first text and one that is the
    // whole of the empty text.
    EXPECT_EQ(BytesOf(chunk), (Bytes{'C', 'a', 'f', 0xE9, 0x80, 0, 0}));

    std::wstring text = L"old";
    // The count leaves out the terminator, although the position moves past it: 5 is returned and
    // 6 bytes are used. The next read therefore starts at the second text.
    EXPECT_EQ(SingleResourceStorage::ReadCP1252String(chunk, text), 5u);
    EXPECT_EQ(text, L"Caf\u00E9\u20AC");
    // An empty text also returns 0 and replaces the caller's old string, so the count alone does
    // not tell it from a chunk with no data left.
    EXPECT_EQ(SingleResourceStorage::ReadCP1252String(chunk, text), 0u);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(chunk.GetRemaining(), 0u);
}

TEST(SingleResourceStorageTest, TextsAreReadUpToTheirEnd)
{
    using Reader = uint32_t (*)(CChunk&, std::wstring&);
    // Both readers share one signature, so one table can drive them. The count is in bytes for
    // code page 1252 and in 16-bit units for UTF-16, while left is in bytes for both.
    const Reader cp1252 = &SingleResourceStorage::ReadCP1252String;
    const Reader utf16 = &SingleResourceStorage::ReadUTF16String;
    struct Case {
        const char* label;
        Reader read;
        Bytes data;
        const wchar_t* text;
        uint32_t count;
        uint32_t left;
    };
    // For UTF-16 with data after the 0 unit, one unit is counted but 4 of the 6 bytes are used,
    // which leaves 2. A lone last byte is not half a unit: it stays unread, so the remaining count
    // can be 1 when reading stops.
    const Case cases[] = {
        {"1252: stops after the 0 byte", cp1252, {'A', 'B', 0, 'C', 'D'}, L"AB", 2, 2},
        {"1252: unmapped byte dropped but counted", cp1252, {'A', 0x81, 'B', 0}, L"AB", 3, 0},
        {"1252: no terminator", cp1252, {'A', 'B', 'C'}, L"ABC", 3, 0},
        {"1252: only the terminator", cp1252, {0}, L"", 0, 0},
        {"1252: no data", cp1252, {}, L"", 0, 0},
        {"UTF-16: stops after the 0 unit", utf16, {0, 'A', 0, 0, 0, 'B'}, L"A", 1, 2},
        {"UTF-16: no terminator", utf16, {0, 'A', 0, 'B'}, L"AB", 2, 0},
        {"UTF-16: odd last byte left", utf16, {0, 'A', 0}, L"A", 1, 1},
        {"UTF-16: single byte", utf16, {0x41}, L"", 0, 1},
        {"UTF-16: no data", utf16, {}, L"", 0, 0},
    };
    for (const Case& c : cases) {
        CChunkOrphan chunk = ReadingChunk(c.data);
        // The old content must disappear even when there is nothing to read.
        std::wstring text = L"old";
        EXPECT_EQ(c.read(chunk, text), c.count) << c.label;
        EXPECT_EQ(text, c.text) << c.label;
        EXPECT_EQ(chunk.GetRemaining(), c.left) << c.label;
    }
}

TEST(SingleResourceStorageTest, Utf16TextsAreBigEndianUnits)
{
    CChunkOrphan chunk(SChunkHdr(kLeafId, 0));
    ASSERT_TRUE(SingleResourceStorage::WriteUTF16String(chunk, L"A\u00E9\u4E2D"));
    ASSERT_TRUE(chunk.Rewind());
    // Each unit is written high byte first, so U+4E2D becomes 4E 2D, and the terminator is a full
    // unit of two bytes.
    EXPECT_EQ(BytesOf(chunk), (Bytes{0x00, 0x41, 0x00, 0xE9, 0x4E, 0x2D, 0x00, 0x00}));
    std::wstring text;
    EXPECT_EQ(SingleResourceStorage::ReadUTF16String(chunk, text), 3u);
    EXPECT_EQ(text, L"A\u00E9\u4E2D");
}

TEST(SingleResourceStorageTest, TextWritesIntoAChunkBeingReadFail)
{
    const Bytes data = {1, 2};
    CChunkOrphan chunk = ReadingChunk(data);
    EXPECT_FALSE(SingleResourceStorage::WriteCP1252String(chunk, L"A"));
    // A second chunk keeps this result independent of the failed write above.
    CChunkOrphan other = ReadingChunk(data);
    EXPECT_FALSE(SingleResourceStorage::WriteUTF16String(other, L"A"));
}

// Works in place and puts one question mark for each character the code page lacks. Code page 1251
// has U+0416 but not U+00E9, which is why its second character is replaced; page -1 keeps the euro
// sign and replaces U+0416.
TEST(SingleResourceStorageTest, FitToCodePage)
{
    struct Case {
        int codePage;
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {1252, L"Caf\u00E9\u4E2D", L"Caf\u00E9?"},
        {-1, L"\u20AC\u0416", L"\u20AC?"},
        {1251, L"\u0416\u00E9", L"\u0416?"},
        {999, L"Caf\u00E9\u4E2D", L"Caf\u00E9\u4E2D"},  // unknown: unchanged
        {1252, L"", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        SingleResourceStorage::FitToCodePage(text, c.codePage);
        EXPECT_EQ(text, c.expected) << c.codePage;
    }
}

// ---------------------------------------------------------------------------
// Export table

TEST(SingleResourceStorageTest, TextRowOfTheWorkedExample)
{
    TestStorage storage(kKindStyle, std::wstring(L"Pop 1"), true);
    EXPECT_TRUE(storage.SetBank(2));
    EXPECT_TRUE(storage.SetPosition(5));
    const std::wstring row = TextRow(storage, 7);
    EXPECT_EQ(row, L"|    7 |            Style |   2 |   5 | Pop 1              |\r\n");
    ASSERT_EQ(row.size(), 62u);
    EXPECT_EQ(row.find(L'7'), 5u);  // the number ends in column 6

    // Whatever an earlier writer left in the stream, the row is the same.
    std::wostringstream out;
    // Alignment, fill and base persist in a stream. Left in force, they would turn the first
    // column into 7**** and an unset bank into ff.
    out << std::left << std::setfill(L'*') << std::hex;
    storage.WriteExportRow(kExportText, 0, 7, out);
    EXPECT_EQ(out.str(), row);

    // The widest values: five digits fill the number column, and a name of 17 units still leaves
    // two blanks before the last bar. The bank and position show 255 because they were not set.
    TestStorage unnumbered(kKindPad, std::wstring(L"ABCDEFGHIJKLMNOPQ"), false);
    EXPECT_EQ(TextRow(unnumbered, 12345),
              L"| 12345 |        <unknown> | 255 | 255 | ABCDEFGHIJKLMNOPQ  |\r\n");
}

TEST(SingleResourceStorageTest, TextTableGroup)
{
    TestStorage storage(kKindSound, std::wstring(L"Piano"), false);
    EXPECT_TRUE(storage.SetBank(0));
    EXPECT_TRUE(storage.SetPosition(1));
    std::wostringstream out;
    // The row arguments 1, 2 and 3 leave no trace in the text table; they matter for SYLK, where
    // each cell names its row.
    storage.WriteExportHeader(kExportText, 1, out);
    storage.WriteExportRow(kExportText, 2, 1, out);
    storage.WriteExportFooter(kExportText, 3, out);
    const std::wstring dashes(60, L'-');
    EXPECT_EQ(out.str(), dashes + L"\r\n" +
                             L"| Num. |      Family      |  Bk | Pos |        Name        |\r\n" +
                             dashes + L"\r\n" +
                             L"|    1 |            Sound |   0 |   1 | Piano              |\r\n" +
                             dashes + L"\r\n");
    EXPECT_EQ(std::wstring(SingleResourceStorage::kExportDashLine), dashes);
}

// The second argument becomes Y in each cell, so the caller must advance it, while the running
// number 7 is cell content. Each width record names a first column, a last column and a width, so
// W2 2 20 sets column 2 to 20. The footer adds nothing.
TEST(SingleResourceStorageTest, SylkTableGroup)
{
    TestStorage storage(kKindStyle, std::wstring(L"Pop 1"), false);
    EXPECT_TRUE(storage.SetBank(2));
    EXPECT_TRUE(storage.SetPosition(5));
    std::wostringstream out;
    storage.WriteExportHeader(kExportSylk, 1, out);
    storage.WriteExportRow(kExportSylk, 2, 7, out);
    storage.WriteExportFooter(kExportSylk, 3, out);
    EXPECT_EQ(out.str(), L"C;X1;Y1;K\"Num.\"\r\n"
                         L"C;X2;Y1;K\"Family\"\r\n"
                         L"C;X3;Y1;K\"Bk.\"\r\n"
                         L"C;X4;Y1;K\"Pos.\"\r\n"
                         L"C;X5;Y1;K\"Name\"\r\n"
                         L"F;W1 1 5\r\n"
                         L"F;W2 2 20\r\n"
                         L"F;W3 3 5\r\n"
                         L"F;W4 4 5\r\n"
                         L"F;W5 5 20\r\n"
                         L"C;X1;Y2;K7\r\n"
                         L"C;X2;Y2;K\"Style\"\r\n"
                         L"C;X3;Y2;K2 \r\n"
                         L"C;X4;Y2;K5 \r\n"
                         L"C;X5;Y2;K\"Pop 1\"\r\n");
}

// Semicolons and quotes are doubled without looking at what is there, so a pair already in the
// name becomes four. Carriage return and line feed each become one blank, because a line end would
// end the cell record.
TEST(SingleResourceStorageTest, SylkTextsAreQuotedAndEscaped)
{
    struct Case {
        const char* label;
        const wchar_t* name;
        const wchar_t* cell;  // the name cell of row 4
    };
    const Case cases[] = {
        {"plain", L"Pop 1", L"C;X5;Y4;K\"Pop 1\"\r\n"},
        {"semicolon", L"Rock;Pop", L"C;X5;Y4;K\"Rock;;Pop\"\r\n"},
        {"quotes", L"\"Live\" Mix", L"C;X5;Y4;K\"\"\"Live\"\" Mix\"\r\n"},
        {"both at the ends", L";\"", L"C;X5;Y4;K\";;\"\"\"\r\n"},
        {"doubled already", L"a;;b\"\"c", L"C;X5;Y4;K\"a;;;;b\"\"\"\"c\"\r\n"},
        {"line break", L"One\r\nTwo", L"C;X5;Y4;K\"One  Two\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestStorage storage(kKindStyle, std::wstring(c.name), false);
        EXPECT_TRUE(storage.SetBank(0));
        EXPECT_TRUE(storage.SetPosition(12));
        std::wostringstream out;
        storage.WriteExportRow(kExportSylk, 4, 3, out);
        EXPECT_EQ(out.str(), std::wstring(L"C;X1;Y4;K3\r\n"
                                          L"C;X2;Y4;K\"Style\"\r\n"
                                          L"C;X3;Y4;K0 \r\n"
                                          L"C;X4;Y4;K12 \r\n") +
                                 c.cell);
        // The cell begins with nine characters, C;X5;Y4;K, and ends with two for the line end.
        // Dropping those 11 leaves the value with its surrounding quotes, which SylkTextValue must
        // return by itself.
        EXPECT_EQ(SylkTextValue(c.name), std::wstring(c.cell).substr(9, std::wcslen(c.cell) - 11));
    }
}

// In hexadecimal, bank 10 would print as a and row 1000 as 3e8, so each number in a cell depends
// on the writer setting its own format.
TEST(SingleResourceStorageTest, SylkCellsIgnoreTheStreamFormat)
{
    TestStorage storage(kKindSound, std::wstring(L"Piano"), false);
    EXPECT_TRUE(storage.SetBank(10));
    EXPECT_TRUE(storage.SetPosition(11));
    std::wostringstream out;
    // What a caller may leave in the stream: base, width, fill.
    out << std::hex << std::setw(30) << std::setfill(L'*');
    storage.WriteExportHeader(kExportSylk, 1, out);
    // A width lasts for one formatted output only, so it is set again to reach the row writer as
    // well.
    out << std::setw(30);
    storage.WriteExportRow(kExportSylk, 1000, 12, out);
    const std::wstring text = out.str();
    // The prefix is 9 characters, the quoted caption 6 and the line end 2, together 17. Padding in
    // front of the first cell would shift it.
    EXPECT_EQ(text.substr(0, 17), L"C;X1;Y1;K\"Num.\"\r\n");
    EXPECT_NE(text.find(L"F;W1 1 5\r\nF;W2 2 20\r\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"C;X1;Y1000;K12\r\nC;X2;Y1000;K\"Sound\"\r\nC;X3;Y1000;K10 \r\n"
                        L"C;X4;Y1000;K11 \r\nC;X5;Y1000;K\"Piano\"\r\n"),
              std::wstring::npos);
    // A single fill character anywhere would mean that the caller's width or fill reached a cell.
    EXPECT_EQ(text.find(L'*'), std::wstring::npos);
}

// A format code that is neither text nor SYLK must not fall back to one of them: header, row and
// footer each leave the stream empty.
TEST(SingleResourceStorageTest, OtherExportFormatsWriteNothing)
{
    const TestStorage storage(kKindStyle, std::wstring(L"Pop 1"), false);
    for (int code : {-1, 2, 7}) {
        const auto format = static_cast<EExportFormat>(code);
        std::wostringstream out;
        storage.WriteExportHeader(format, 1, out);
        storage.WriteExportRow(format, 2, 1, out);
        storage.WriteExportFooter(format, 3, out);
        EXPECT_TRUE(out.str().empty()) << format;
    }
}

}  // namespace
