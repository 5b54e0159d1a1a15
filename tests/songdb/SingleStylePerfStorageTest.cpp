/*
 * Tests style performances in their two forms: opaque bytes kept in a raw storage (generation 0),
 * and an image decoded by the codec registered for generations 1 to 3. FakeCodecs supplies those
 * codecs and has to exist before a storage is created, since without one the result is generation
 * 0 or no storage at all. Tests build a storage from an item or as a new default, change it
 * through its setters, and compare return values, the modified mark and the bytes from WriteOne.
 * The target product version decides which generation an item is read into.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "songdb/BlackBoxStorage.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/support/EntryTestSupport.h"

using namespace Lumora::Ordivo;
using namespace entrytest;

namespace {

// Uses at(), so an image shorter than expected throws and fails the test instead of reading past
// its end.
uint8_t At(const Bytes& b, size_t i) { return b.at(i); }

// Reads four bytes with the highest first: 00 00 02 A1 gives 2 * 256 + 161 = 673. The casts come
// before the shifts so that a top byte such as 0xDE does not overflow a signed int.
uint32_t Be32(const Bytes& b, size_t i)
{
    return (uint32_t(b.at(i)) << 24) | (uint32_t(b.at(i + 1)) << 16) |
           (uint32_t(b.at(i + 2)) << 8) | b.at(i + 3);
}

// Passes no product version, so the item stays opaque whatever its version. The item sits in bank
// 33.
std::unique_ptr<SingleStylePerfStorage> RawPerf(uint8_t version, uint8_t release, const Bytes& data)
{
    const uint8_t id[4] = {9, version, release, 0x18};
    auto item = MakeItem(id, data, kKindStylePerformance, 33, 4, L"Perf");
    return CreateStylePerfStorage(*item, nullptr);
}

}  // namespace

TEST(PerfVersions, PerGeneration)
{
    // The high byte is the chunk version and the low byte the release: 0x0002 means 0.2 and 0x0100
    // means 1.0. The unknown generation -1 gets the same answer as generations 3 and 4.
    const struct {
        int generation;
        uint16_t version;
    } rows[] = {{0, 0x0002}, {1, 0x0100}, {2, 0x0100}, {3, 0x0200}, {4, 0x0200}, {-1, 0x0200}};
    for (const auto& row : rows)
        EXPECT_EQ(PerfVersionForGeneration(row.generation), row.version) << row.generation;
}

// The default legacy image: 1069 bytes in two sub-chunks, the style
// reference at data bytes 22 and 23, the end marker, one "Piano" part name.
TEST(PerfDefaultImage, OuterLayout)
{
    // Each sub-chunk is a 4-byte id, a 4-byte size and its data. The first has 673 data bytes from
    // offset 8, so the second starts at 8 + 673 = 681. Its data starts at 689 and its 380 bytes
    // end at 1069, the size of the image.
    const Bytes& image = DefaultLegacyPerformanceImage();
    ASSERT_EQ(image.size(), 1069u);
    EXPECT_EQ((Bytes(image.begin(), image.begin() + 4)), (Bytes{0, 0, 0, 0x08}));
    EXPECT_EQ(Be32(image, 4), 673u);
    // The first data word repeats the sub-chunk's size, so a change of that size has to be made in
    // both places.
    EXPECT_EQ(Be32(image, 8), 673u);
    EXPECT_EQ(Be32(image, 12), 69u);
    EXPECT_EQ(Be32(image, 16), 408u);
    EXPECT_EQ(At(image, 20), 1);
    EXPECT_EQ(At(image, 22), 0);
    EXPECT_EQ(At(image, 23), 4);
    EXPECT_EQ(At(image, 25), 94);
    // The marker fills the last four data bytes of the first sub-chunk, offsets 677 to 680.
    EXPECT_EQ(Be32(image, 8 + 673 - 4), 0xDEADBEEFu);
    EXPECT_EQ((Bytes(image.begin() + 681, image.begin() + 685)), (Bytes{2, 0, 0, 0x08}));
    EXPECT_EQ(Be32(image, 685), 380u);
    // The second sub-chunk has a marker at each end of its data: one at 689, the other at 689 +
    // 380 - 4 = 1065.
    EXPECT_EQ(Be32(image, 689), 0xABCDEF02u);
    EXPECT_EQ(Be32(image, 1065), 0x02ABCDEFu);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[689 + 210]), 5), "Piano");
}

TEST(PerfGeneration0, NewDefault)
{
    // The codec-less generation 0 wraps the default legacy image in a raw storage and still
    // answers for bank and position itself.
    SingleStylePerfStorage perf(0, 0, L"Song", kKindStylePerformance, 35, 6);
    EXPECT_EQ(perf.GetGeneration(), 0);
    ASSERT_NE(perf.GetRawStorage(), nullptr);
    EXPECT_EQ(perf.GetRawStorage()->GetSize(), 1069u);
    const uint8_t* rawId = perf.GetRawStorage()->GetStoredChunkId();
    // The raw storage keeps an id ending in 0x18, while the performance writes its own id ending
    // in 0x10, as checked below.
    EXPECT_EQ((Bytes(rawId, rawId + 4)), (Bytes{9, 0, 2, 0x18}));
    EXPECT_EQ(perf.GetBank(0), 35);
    EXPECT_EQ(perf.GetPosition(0), 6);
    EXPECT_EQ(perf.GetSourceVersionRelease(), 0x0002);
    EXPECT_EQ(perf.GetTargetChunkType(0), 9);
    // These are bytes 22 and 23 of the default image, 0 and 4.
    EXPECT_EQ(perf.GetStyleBank(), 0);
    EXPECT_EQ(perf.GetStylePosition(), 4);

    const Written w = WriteOne(perf, 0);
    ASSERT_TRUE(w.ok) << std::string(w.message.begin(), w.message.end());
    EXPECT_EQ((Bytes(w.id, w.id + 4)), (Bytes{9, 0, 2, 0x10}));
    EXPECT_EQ(w.data, DefaultLegacyPerformanceImage());
    uint8_t id[4];
    // Index 1 is past the single item, and the last id byte is then 0x7F.
    perf.GetChunkId(id, 1);
    EXPECT_EQ(id[3], 0x7F);
}

// Opaque data answers what it can and changes nothing else.
TEST(PerfGeneration0, OperationsWithoutDecodedData)
{
    SingleStylePerfStorage perf(0, 0, L"Song", kKindStylePerformance, 0, 0);
    // Clears the mark first, so that the IsModified check at the end answers only for the calls in
    // between.
    perf.ClearModified();
    EXPECT_EQ(perf.SetTempo(100), 0);
    EXPECT_FALSE(perf.SetMasterTranspose(2));
    // Starts non-empty so that the check below can see the failed GetQSPName clear it.
    std::wstring name = L"x";
    EXPECT_FALSE(perf.GetQSPName(0, name));
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(perf.SetQSPName(0, L"A"));
    SResourceRef ref;
    EXPECT_FALSE(perf.GetVPPreset(ref));
    EXPECT_FALSE(perf.SetVPPreset({15, 1, 1}));
    uint8_t flag = 0;
    EXPECT_FALSE(perf.GetVPGlobalFlag(flag));
    EXPECT_EQ(perf.GetPadCount(), 0);
    // The lookup would map each pad to itself; the result is 0 because opaque data offers no pads.
    EXPECT_EQ(perf.RemapPads([](const SResourceRef& r) { return &r; }), 0);
    EXPECT_FALSE(perf.GetStyleLinkName(name));
    EXPECT_FALSE(perf.HasVPData());
    EXPECT_FALSE(perf.IsModified());
    // Comparing the written bytes catches a change that a call made without setting the modified
    // mark.
    EXPECT_EQ(WriteOne(perf, 0).data, DefaultLegacyPerformanceImage());
}

// Style bank and position of opaque legacy data: bytes 22 and 23 of at
// least 32 data bytes of a chunk 0.2 or 0.3.
TEST(PerfGeneration0, StyleBytes22And23)
{
    struct Row {
        const char* name;
        uint8_t version;
        uint8_t release;
        size_t size;
        bool usable;
    };
    // clang-format off
    const Row rows[] = {
        {"0.2, 32 bytes", 0, 2, 32, true},   {"0.3, 40 bytes", 0, 3, 40, true},
        {"0.2, 31 bytes", 0, 2, 31, false},  {"0.1, 40 bytes", 0, 1, 40, false},
        {"1.0, 40 bytes", 1, 0, 40, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes data(row.size, 0);
        // Each byte holds its own index, so the values 22 and 23 read below also prove which
        // offsets were used.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
        const uint8_t id[4] = {9, row.version, row.release, 0x18};
        auto item = MakeItem(id, data, kKindStylePerformance);
        SingleStylePerfStorage perf(*item, BlackBoxStorage::CreateBlackBoxStorage(*item));
        // 255 is the answer when the data holds no usable style reference. The setters then return
        // false and the bytes stay as they were.
        EXPECT_EQ(perf.GetStyleBank(), row.usable ? 22 : 255);
        EXPECT_EQ(perf.GetStylePosition(), row.usable ? 23 : 255);
        EXPECT_EQ(perf.SetStyleBank(7), row.usable);
        EXPECT_EQ(perf.SetStylePosition(8), row.usable);
        const Written w = WriteOne(perf, 0);
        ASSERT_TRUE(w.ok);
        Bytes expected = data;
        if (row.usable) {
            expected[22] = 7;
            expected[23] = 8;
        }
        EXPECT_EQ(w.data, expected);
        if (row.usable) {
            // Read back as written.
            auto again = RawPerf(row.version, row.release, w.data);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetStyleBank(), 7);
            EXPECT_EQ(again->GetStylePosition(), 8);
        }
    }
}

// A version-0 item read without a target stays opaque and is written back
// byte for byte, under the performance's own id.
TEST(PerfGeneration0, LegacyItemWithoutTargetWrittenBackUnchanged)
{
    Bytes data(300);
    // Steps of 7 make neighbouring bytes differ and repeat only after 256 bytes, so data that was
    // shifted or cut would not compare equal.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    auto perf = RawPerf(0, 3, data);
    ASSERT_NE(perf, nullptr);
    EXPECT_EQ(perf->GetGeneration(), 0);
    EXPECT_EQ(perf->GetBank(0), 33);
    const Written w = WriteOne(*perf, 0);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ((Bytes(w.id, w.id + 4)), (Bytes{9, 0, 3, 0x10}));
    EXPECT_EQ(w.data, data);

    // The copy writes the same bytes but counts as modified right after cloning.
    auto copy = std::unique_ptr<SingleStylePerfStorage>(perf->Clone());
    EXPECT_EQ(WriteOne(*copy, 0).data, data);
    EXPECT_TRUE(copy->IsModified());
}

// Which items become which storage, with and without registered decoders.
TEST(PerfCreate, ByChunkVersionAndGeneration)
{
    struct Row {
        const char* name;
        const char* loader;  // nullptr: no product version
        bool registered;
        uint8_t version;
        int generation;  // -1: no storage
    };
    // Without a target any version stays opaque. A generation-0 target, or one whose codec is not
    // registered, accepts only version 0, again as opaque data. Registered generations decode
    // legacy data and versions up to their own: generation 3 takes version 2 but not 3, generation
    // 2 takes 1 but not 2.
    const Row rows[] = {
        {"no target, version 0", nullptr, false, 0, 0},
        {"no target, version 2", nullptr, true, 2, 0},
        {"generation 0, version 0", "", true, 0, 0},
        {"generation 0, version 1", "", true, 1, -1},
        {"unregistered 3, version 0", "Q7M3C", false, 0, 0},
        {"unregistered 3, version 2", "Q7M3C", false, 2, -1},
        {"generation 3, version 2", "Q7M3C", true, 2, 3},
        {"generation 3, version 1", "Q7M3C", true, 1, 3},
        {"generation 3, legacy", "Q7M3C", true, 0, 3},
        {"generation 2, version 2", "Q7M2C", true, 2, -1},
        {"generation 2, version 1", "Q7M2C", true, 1, 2},
        {"generation 1, legacy", "Q7M1C", true, 0, 1},
        {"generation 3, version 3", "Q7M3C", true, 3, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared inside the loop so that the registration ends with its row; the "unregistered"
        // rows come after registered ones and rely on that. It has to be in place before
        // CreateStylePerfStorage runs.
        std::unique_ptr<FakeCodecs> codecs;
        if (row.registered)
            codecs = std::make_unique<FakeCodecs>(std::initializer_list<int>{1, 2, 3});
        // Owns the version that the plain pointer below refers to, so it has to outlive the use of
        // that pointer.
        std::unique_ptr<CProduct> product;
        CProductVersion* version = nullptr;
        if (row.loader != nullptr) {
            product = EntryProduct(0, row.loader);
            version = product->GetVersion(0);
        }
        const uint8_t id[4] = {9, row.version, 0, 0x10};
        auto item = MakeItem(id, Bytes(40, 77), kKindStylePerformance);
        auto perf = CreateStylePerfStorage(*item, version);
        if (row.generation < 0) {
            EXPECT_EQ(perf, nullptr);
            continue;
        }
        ASSERT_NE(perf, nullptr);
        EXPECT_EQ(perf->GetGeneration(), row.generation);
        EXPECT_EQ(perf->HasImage(), row.generation != 0);
        if (row.generation != 0) {
            // The target version comes from the generation and not from the item: legacy data read
            // into generation 3 gets 0x0200, which is version 2, release 0.
            const uint16_t target = PerfVersionForGeneration(row.generation);
            EXPECT_EQ(perf->GetTargetVersion(0), target >> 8);
            EXPECT_EQ(perf->GetTargetRelease(0), target & 0xFF);
        }
    }
    ChunkedFileReaderItem empty;
    EXPECT_EQ(CreateStylePerfStorage(empty, nullptr), nullptr);
    // Chunk 0.2 without a target would normally become opaque storage, so the empty data is the
    // only reason for the null result.
    const uint8_t id[4] = {9, 0, 2, 0x10};
    EXPECT_EQ(CreateStylePerfStorage(*MakeItem(id, {}, 7), nullptr), nullptr) << "no data";
    // The codec is registered and version 2 suits generation 3, so only the decoding can fail. The
    // result is null, with no fallback to opaque storage.
    FakeCodecs codecs{3};
    auto product = EntryProduct(0, "Q7M3C");
    const uint8_t v2[4] = {9, 2, 0, 0x10};
    EXPECT_EQ(CreateStylePerfStorage(*MakeItem(v2, {}, 7), product->GetVersion(0)), nullptr)
        << "a decoder that fails";
}

TEST(PerfFreeFunctions, ByProductVersion)
{
    // Banks 0 to 3 have a fixed SET file, banks 4 and 5 have none, and bank 9 lies in no range.
    // Only a bank of the second sort counts as external, and only for generation 3.
    const std::string banks =
        "<BANK name='S'><STYLES1 bankFrom='0' bankTo='3' posCount='8'><FILE SET='STYLE.SET'/></STYLES1></BANK>"
        "<BANK name='X'><STYLES1 bankFrom='4' bankTo='5' posCount='8'/></BANK>";
    struct Row {
        const char* name;
        const char* loader;
        int maxTempo;
        bool external4;
        bool external0;
        bool loaderRegistered;
    };
    const Row rows[] = {
        {"generation 0", "", 250, false, false, false},
        {"generation 2", "Q7M2C", 250, false, false, true},
        {"generation 3", "Q7M3C", 300, true, false, true},
    };
    FakeCodecs codecs{1, 2, 3};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto product = EntryProduct(0, row.loader, banks);
        const CProductVersion* version = product->GetVersion(0);
        int minimum = 0;
        int maximum = 0;
        GetTargetTempoRange(version, minimum, maximum);
        EXPECT_EQ(minimum, 30);
        EXPECT_EQ(maximum, row.maxTempo);
        EXPECT_EQ(IsExternalSETBank(version, 4), row.external4);
        EXPECT_EQ(IsExternalSETBank(version, 0), row.external0);
        EXPECT_FALSE(IsExternalSETBank(version, 9));
        EXPECT_EQ(HasPerformanceLoader(version), row.loaderRegistered);
    }
    int minimum = 0;
    int maximum = 0;
    // A null version is accepted: it gets the 250 limit of the older generations, and false from
    // the two queries.
    GetTargetTempoRange(nullptr, minimum, maximum);
    EXPECT_EQ(maximum, 250);
    EXPECT_FALSE(IsExternalSETBank(nullptr, 0));
    EXPECT_FALSE(HasPerformanceLoader(nullptr));
}

TEST(PerfSupport, IsSupportedBy)
{
    // Codecs for both generations are registered, so the refusal by the generation 2 product comes
    // from the difference in generation and not from a missing codec.
    FakeCodecs codecs{2, 3};
    auto gen2 = EntryProduct(0, "Q7M2C");
    auto gen3 = EntryProduct(0, "Q7M3C");
    auto gen0 = EntryProduct(0);
    SingleStylePerfStorage raw(0, 0, L"A", 7, 0, 0);
    SingleStylePerfStorage third(3, 3, L"A", 7, 0, 0);
    EXPECT_EQ(third.GetGeneration(), 3);
    EXPECT_TRUE(raw.IsSupportedBy(gen0->GetVersion(0)));
    EXPECT_FALSE(raw.IsSupportedBy(nullptr));
    EXPECT_TRUE(third.IsSupportedBy(gen3->GetVersion(0)));
    EXPECT_FALSE(third.IsSupportedBy(gen2->GetVersion(0)));
}

// An unregistered generation gives a generation-0 default.
TEST(PerfCreateDefault, UnregisteredGenerationIsGeneration0)
{
    // No FakeCodecs object exists in this test, which is what makes generation 3 unregistered. The
    // fallback takes the legacy target 0.2 as well.
    SingleStylePerfStorage perf(3, 3, L"A", 7, 0, 0);
    EXPECT_EQ(perf.GetGeneration(), 0);
    EXPECT_NE(perf.GetRawStorage(), nullptr);
    EXPECT_EQ(perf.GetTargetVersion(0), 0);
    EXPECT_EQ(perf.GetTargetRelease(0), 2);
}

// The codecs are a member, so they are registered before a test body runs and storages of
// generations 1 to 3 get a decoded image.
class PerfDecoded : public ::testing::Test {
protected:
    FakeCodecs codecs{1, 2, 3};
    // Gives access to the fields of the fake image behind the const interface. It needs a storage
    // that has an image made by FakeCodecs, because neither a null pointer nor another type is
    // checked for.
    FakeImage& Image(SingleStylePerfStorage& perf)
    {
        return const_cast<FakeImage&>(static_cast<const FakeImage&>(*perf.GetImage()));
    }
};

TEST_F(PerfDecoded, QSPIndicesByKind)
{
    struct Row {
        uint8_t kind;
        int first;
        int last;
    };
    // Kind 7 has the four blocks 0 to 3, kind 1 has only block 4, and kind 2 has none, shown by -1
    // for both ends.
    for (const Row& row : {Row{7, 0, 3}, Row{1, 4, 4}, Row{2, -1, -1}}) {
        SCOPED_TRACE(row.kind);
        SingleStylePerfStorage perf(3, 3, L"A", row.kind, 0, 0);
        EXPECT_EQ(perf.GetFirstQSPIndex(), row.first);
        EXPECT_EQ(perf.GetLastQSPIndex(), row.last);
        for (int n = -1; n <= 5; ++n) {
            // The test of row.first is needed for kind 2: its range is -1 to -1, so without it n =
            // -1 would count as valid.
            const bool valid = row.first >= 0 && n >= row.first && n <= row.last;
            EXPECT_EQ(perf.SetQSPName(n, L"X"), valid) << n;
        }
    }
}

TEST_F(PerfDecoded, QSPNames)
{
    SingleStylePerfStorage perf(2, 2, L"A", 7, 0, 0);
    perf.ClearModified();
    // Names are cut to 16 characters, here in the middle of "than".
    EXPECT_TRUE(perf.SetQSPName(1, L"A name longer than sixteen"));
    EXPECT_TRUE(perf.IsModified());
    std::wstring name;
    EXPECT_TRUE(perf.GetQSPName(1, name));
    EXPECT_EQ(name, L"A name longer th");
    perf.ClearModified();
    // Setting what is already stored succeeds without marking the performance as modified.
    EXPECT_TRUE(perf.SetQSPName(1, L"A name longer th"));
    EXPECT_FALSE(perf.IsModified()) << "the same name again";
    // The accented letter and the euro sign both exist in code page 1252, so neither turns into a
    // replacement character.
    EXPECT_TRUE(perf.SetQSPName(2, L"Caf\u00E9 \u20AC"));
    EXPECT_TRUE(perf.GetQSPName(2, name));
    EXPECT_EQ(name, L"Caf\u00E9 \u20AC") << "code page 1252 both ways";

    SingleStylePerfStorage other(2, 2, L"B", 7, 0, 0);
    other.ClearModified();
    // Source and destination blocks may differ: block 2 of one performance goes into block 0 of
    // the other. Both need the same generation and a block number that their kind has.
    EXPECT_TRUE(other.CopyQSPFrom(0, perf, 2));
    EXPECT_TRUE(other.IsModified());
    EXPECT_TRUE(other.GetQSPName(0, name));
    EXPECT_EQ(name, L"Caf\u00E9 \u20AC");
    SingleStylePerfStorage third(3, 3, L"C", 7, 0, 0);
    EXPECT_FALSE(third.CopyQSPFrom(0, perf, 2)) << "generations differ";
    EXPECT_FALSE(other.CopyQSPFrom(0, perf, 4)) << "block 4 is not a style performance's";
}

TEST_F(PerfDecoded, Tempo)
{
    struct Row {
        int generation;
        int set;
        int stored;
    };
    // Values are clamped, not refused. The lower limit is 30; the upper is 300 for generation 3
    // and 250 for 1 and 2, so 280 is kept by generation 3 and becomes 250 in generation 2.
    const Row rows[] = {{3, 20, 30}, {3, 280, 280}, {2, 280, 250}, {1, 301, 250}, {3, 999, 300}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.generation) + ": " + std::to_string(row.set));
        SingleStylePerfStorage perf(row.generation, row.generation, L"A", 7, 0, 0);
        perf.ClearModified();
        // SetTempo returns the previous tempo, which is 120 in a new performance. Setting the
        // stored value again returns that value and leaves the modified mark clear.
        EXPECT_EQ(perf.SetTempo(row.set), 120);
        EXPECT_EQ(Image(perf).tempo, row.stored);
        EXPECT_TRUE(perf.IsModified());
        perf.ClearModified();
        EXPECT_EQ(perf.SetTempo(row.stored), row.stored);
        EXPECT_FALSE(perf.IsModified());
    }
}

TEST_F(PerfDecoded, VoiceProcessorAndPads)
{
    SingleStylePerfStorage first(1, 1, L"A", 7, 0, 0);
    SResourceRef ref;
    EXPECT_FALSE(first.GetVPPreset(ref)) << "the first generation has no voice processor";
    SingleStylePerfStorage perf(2, 2, L"A", 7, 0, 0);
    perf.ClearModified();
    EXPECT_FALSE(perf.SetVPPreset({2, 1, 1}));
    EXPECT_TRUE(perf.SetVPPreset({15, 3, 4}));
    EXPECT_TRUE(perf.GetVPPreset(ref));
    EXPECT_EQ(ref, (SResourceRef{15, 3, 4}));
    EXPECT_TRUE(perf.SetVPGlobalFlag(1));
    // Setting the preset and the global flag leaves the mark clear, so the mark checked after
    // RemapPads comes from the pads alone.
    EXPECT_FALSE(perf.IsModified());

    // Pad 0 maps to itself, pad 2 to another; pads 1 and 3 are not in the table.
    const SResourceRef same{9, 0, 0};
    const SResourceRef moved{9, 7, 7};
    // Returns the address of the replacement, or null for a pad that is not in the table. The
    // replacements are locals of the test, so the pointers stay valid throughout RemapPads.
    auto lookup = [&](const SResourceRef& pad) -> const SResourceRef* {
        if (pad == SResourceRef{9, 0, 0}) return &same;
        if (pad == SResourceRef{9, 1, 0}) return &moved;
        return nullptr;
    };
    EXPECT_EQ(perf.RemapPads(lookup), 2);
    EXPECT_TRUE(perf.IsModified());
    EXPECT_TRUE(perf.GetPad(2, ref));
    EXPECT_EQ(ref, moved);
    // Pads are numbered 0 to 3, so 4 and -1 fall just outside on either side.
    EXPECT_FALSE(perf.GetPad(4, ref));
    EXPECT_FALSE(perf.SetPad(-1, ref));
}

TEST_F(PerfDecoded, StyleLinkName)
{
    const std::string banks =
        "<BANK name='S'><STYLES1 bankFrom='0' bankTo='3' posCount='8'><FILE SET='STYLE.SET'/></STYLES1></BANK>"
        "<BANK name='X'><STYLES1 bankFrom='4' bankTo='5' posCount='8'/></BANK>";
    auto product = EntryProduct(0, "Q7M3C", banks);
    SingleStylePerfStorage perf(3, 3, L"A", 7, 0, 0);
    std::wstring out;
    EXPECT_FALSE(perf.GetStyleLinkName(out)) << "no target bank";
    perf.SetTargetBank(FirstBank(product));
    // Success with an empty name differs from the failure without a target bank: the style bank is
    // known here, but its SET file is fixed and no link can be stored.
    EXPECT_TRUE(perf.GetStyleLinkName(out));
    EXPECT_TRUE(out.empty()) << "a bank with a fixed SET folder";
    EXPECT_FALSE(perf.SetStyleLinkName(L"[USB]\\A.SET"));

    // Bank 4 lies in the range without a fixed SET file, which is what lets the same setter
    // succeed now.
    EXPECT_TRUE(perf.SetStyleBank(4));
    EXPECT_TRUE(perf.SetStyleLinkName(L"[USB]\\DIR\\A.SET"));
    // The image holds the device name in angle brackets while callers use square ones, so the name
    // is converted on the way in and back again on the way out.
    EXPECT_EQ(Image(perf).link, L"<USB>\\DIR\\A.SET");
    EXPECT_TRUE(perf.GetStyleLinkName(out));
    EXPECT_EQ(out, L"[USB]\\DIR\\A.SET");

    // The same target gives a generation 2 performance no link name at all.
    SingleStylePerfStorage second(2, 2, L"A", 7, 0, 0);
    second.SetTargetBank(FirstBank(product));
    EXPECT_FALSE(second.GetStyleLinkName(out));
}

TEST_F(PerfDecoded, WritesThroughTheImage)
{
    SingleStylePerfStorage perf(3, 3, L"A", 1, 0, 0);
    ASSERT_TRUE(perf.SetMasterTranspose(-2));
    const Written w = WriteOne(perf, 0);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ((Bytes(w.id, w.id + 4)), (Bytes{9, 2, 0, 0x10}));
    // A 4-byte id and the size 5 come before the data. Within the data, 120 is the tempo of a new
    // performance and 0xFE is the transpose of -2 as one byte (256 - 2 = 254).
    EXPECT_EQ(w.data, (Bytes{0, 0, 0, 0x08, 0, 0, 0, 5, 3, 120, 0, 0, 0xFE}));
    // A performance holds one item, so writing index 1 fails.
    EXPECT_FALSE(WriteOne(perf, 1).ok);

    auto copy = std::unique_ptr<SingleStylePerfStorage>(perf.Clone());
    EXPECT_EQ(copy->GetGeneration(), 3);
    EXPECT_EQ(WriteOne(*copy, 0).data, w.data);
    EXPECT_NE(copy->GetImage(), perf.GetImage()) << "a copy owns its own image";
}
