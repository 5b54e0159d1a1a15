// Legacy items converted into every generation's image.
#include <cstring>
#include <memory>

#include "PerfTestSupport.h"
#include "performance/PerfImageOld.h"
#include "performance/PerfLegacyConvert.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/SingleStylePerfStorage.h"

using namespace perftest;
using namespace Lumora::Perf;
using namespace Lumora::Ordivo;

namespace {

const Bytes& DefaultImage() { return DefaultLegacyPerformanceImage(); }
Bytes Performance() { return Bytes(DefaultImage().begin(), DefaultImage().begin() + 8 + 673); }
Bytes PartNames() { return Bytes(DefaultImage().begin() + 8 + 673, DefaultImage().end()); }
const size_t kStyleElement = 8 + 673 + 8 + 18;

std::unique_ptr<SingleStylePerfStorage> Convert(const Bytes& data, const char* loader,
                                                uint8_t kind = 7, uint8_t release = 2,
                                                uint8_t bank = 5, uint8_t position = 6)
{
    auto product = entrytest::EntryProduct(0, loader);
    const uint8_t id[4] = {9, 0, release, 0x18};
    return CreateStylePerfStorage(*entrytest::MakeItem(id, data, kind, bank, position, L"Perf"),
                                  product->GetVersion(0));
}

const SPerfDataQ7M3C& Q7M3CData(const SingleStylePerfStorage& s)
{
    return static_cast<const CPerfImageQ7M3C&>(*s.GetImage()).data;
}

std::string NameOf(const uint8_t* name) { return reinterpret_cast<const char*>(name); }

int g_offset = -1;
int Offset(const char*) { return g_offset; }

}  // namespace

class PerfLegacyConvert : public PerfTest {};

TEST_F(PerfLegacyConvert, DefaultImageIntoGenerationThree)
{
    Bytes data = DefaultImage();
    for (int i = 1; i < 7; ++i) data[kStyleElement + i] = static_cast<uint8_t>(10 + i);
    auto perf = Convert(data, "Q7M3C");
    ASSERT_NE(perf, nullptr);
    EXPECT_EQ(perf->GetGeneration(), 3);
    const SPerfDataQ7M3C& d = Q7M3CData(*perf);
    EXPECT_EQ(d.stylePart.styleBank, 0);  // not moved
    EXPECT_EQ(d.stylePart.stylePosition, 4);
    EXPECT_EQ(d.stylePart.tempo, 94);
    EXPECT_EQ(d.stylePart.triples[11][0], 11);
    EXPECT_EQ(d.stylePart.triples[12][2], 16);
    EXPECT_EQ(NameOf(d.qspBlocks[0].header.name), "Piano");
    for (int b = 1; b < 4; ++b) EXPECT_EQ(NameOf(d.qspBlocks[b].header.name), "");
    EXPECT_EQ(d.commonSection.slots[0].type, 72);
    EXPECT_EQ(d.commonSection.masters.size(), 3u);
    EXPECT_EQ(d.commonSection.masters[1].type, 26);
    EXPECT_EQ(d.commonSection.tracks[0].word36 & 0x104, 0x104u);
    // Written as a version-2 item, it reads back; the reader's triple rule
    // settles the style part once, after which the bytes stay.
    const entrytest::Written first = entrytest::WriteOne(*perf, 0);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.id[1], 2);
    auto product = entrytest::EntryProduct(0, "Q7M3C");
    auto read = CreateStylePerfStorage(*entrytest::MakeItem(first.id, first.data, 7, 5, 6),
                                       product->GetVersion(0));
    ASSERT_NE(read, nullptr);
    const entrytest::Written second = entrytest::WriteOne(*read, 0);
    auto again = CreateStylePerfStorage(*entrytest::MakeItem(second.id, second.data, 7, 5, 6),
                                        product->GetVersion(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(entrytest::WriteOne(*again, 0).data, second.data);
}

TEST_F(PerfLegacyConvert, LayoutClasses)
{
    struct Row {
        const char* name;
        ReadList list;
        uint8_t release;
        int layout;
    };
    const Row rows[] = {
        {"one", {{0, 0, 0}}, 2, 1},
        {"two with a 4", {{0, 0, 0}, {4, 0, 0}}, 3, 2},
        {"two with a 1", {{0, 0, 0}, {1, 0, 1}}, 2, 2},
        {"two, release 2", {{0, 0, 0}, {2, 0, 0}}, 2, 3},
        {"two, release 3", {{0, 0, 0}, {2, 0, 0}}, 3, 5},
        {"two, release 4", {{0, 0, 0}, {2, 0, 0}}, 4, 0},
        {"three with a 4, release 2", {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}}, 2, 4},
        {"three with a 1, release 3", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, 3, 6},
        {"three with a 4, release 1", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 1, 0},
        {"three without 1 or 4", {{0, 0, 0}, {2, 0, 0}, {7, 0, 0}}, 2, 7},
        {"four", {{0, 0, 0}, {2, 0, 0}, {7, 0, 0}, {8, 0, 0}}, 2, 8},
        {"none", {}, 2, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LegacyLayoutClass(row.list, row.release), row.layout);
    }
}

TEST_F(PerfLegacyConvert, FixUpsByClass)
{
    // Class 1: only sub-chunk 0.
    auto one = Convert(Performance(), "Q7M3C");
    ASSERT_NE(one, nullptr);
    const SPerfDataQ7M3C& d1 = Q7M3CData(*one);
    EXPECT_EQ(NameOf(d1.qspBlocks[0].header.name), "Piano 1");
    EXPECT_EQ(NameOf(d1.qspBlocks[3].header.name), "Piano 4");
    EXPECT_EQ(d1.stylePart.styleBank, 5);
    EXPECT_EQ(d1.stylePart.stylePosition, 6);

    // Class 5: a bank of the "User" group moves by its offset; without such
    // a group it stays.
    Bytes user = DefaultImage();
    user[8 + 14] = 18;
    SetLegacyGroupOffsetForTest(Offset);
    for (int offset : {-1, 10}) {
        SCOPED_TRACE(offset);
        g_offset = offset;
        auto perf = Convert(user, "Q7M3C", 7, 3);
        ASSERT_NE(perf, nullptr);
        EXPECT_EQ(Q7M3CData(*perf).stylePart.styleBank, offset == -1 ? 18 : 28);
    }
    // Class 7: three children, nothing fixed up (triples 11 and 12 stay).
    auto seven = Convert(Cat({DefaultImage(), Chunk(9, 0, 0, 8, {})}), "Q7M3C");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(Q7M3CData(*seven).commonSection.version, 0);
}

TEST_F(PerfLegacyConvert, SinglePerformanceFillsBlockFour)
{
    auto perf = Convert(DefaultImage(), "Q7M3C", 1);
    ASSERT_NE(perf, nullptr);
    const SPerfDataQ7M3C& d = Q7M3CData(*perf);
    EXPECT_EQ(NameOf(d.qspBlocks[4].header.name), "Piano");
    const SPerfDataQ7M3C fresh;
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(NameOf(d.qspBlocks[b].header.name), NameOf(fresh.qspBlocks[b].header.name));
}

TEST_F(PerfLegacyConvert, OlderGenerations)
{
    Bytes data = DefaultImage();
    // Part-name record: its s32 at bytes 48-51 holds 6.
    const size_t record = 8 + 673 + 8 + 209;
    data[record + 1 + 33 + 4 + 4 + 1 + 3] = 6;
    for (const char* loader : {"Q7M2C", "Q7M1C"}) {
        SCOPED_TRACE(loader);
        auto perf = Convert(data, loader);
        ASSERT_NE(perf, nullptr);
        std::wstring name;
        ASSERT_TRUE(perf->GetQSPName(0, name));
        EXPECT_EQ(name, L"Piano");
        ASSERT_TRUE(perf->GetQSPName(1, name));
        EXPECT_EQ(name, L"");  // absent part: the image's (unreset) block
        const bool m1 = perf->GetGeneration() == 1;
        const SOldPart& block =
            m1 ? static_cast<const CPerfImageQ7M1C&>(*perf->GetImage()).data.qspBlocks[0]
               : static_cast<const CPerfImageQ7M2C&>(*perf->GetImage()).data.qspBlocks[0];
        EXPECT_EQ(block.record16.value, m1 ? 6u : 0u);
        // Written, read and written again: the same bytes.
        const entrytest::Written first = entrytest::WriteOne(*perf, 0);
        ASSERT_TRUE(first.ok);
        auto product = entrytest::EntryProduct(0, loader);
        auto read = CreateStylePerfStorage(*entrytest::MakeItem(first.id, first.data, 7, 5, 6),
                                           product->GetVersion(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(entrytest::WriteOne(*read, 0).data, first.data);
    }
}

TEST_F(PerfLegacyConvert, TrackAndPartMapping)
{
    SLegacyTrack legacy;
    legacy.bytes[8] = 0x79;
    legacy.bytes[9] = 0x7F;
    legacy.bytes[10] = 0x00;
    legacy.bytes[11] = 0x10;
    SLegacyMix mix;
    for (int i = 0; i < 8; ++i) mix.bytes[4 + i] = static_cast<uint8_t>(i + 1);
    STrackParams track;
    ConvertLegacyTrack(track, legacy, mix, 1);
    const uint8_t expected[8] = {1, 2, 4, 3, 5, 6, 7, 8};
    for (int s = 0; s < 8; ++s) EXPECT_EQ(track.sends[s][0], expected[s]);
    EXPECT_EQ(track.sound, 0x797F0010u);
    EXPECT_EQ(track.group[STrackParams::kKeyboardFlag], 1);
    EXPECT_EQ(track.word36, 0x104u);

    auto p = std::make_unique<Lumora::Q7M2C::V1_00::CPerformance>();
    p->parts[0].tracks[2] = legacy;
    for (uint8_t last : {3, 4}) {
        SCOPED_TRACE(last);
        p->partNames[0].bytes4[3] = last;
        SOldPart block;
        ConvertLegacyPart(block, *p, 0, false);
        EXPECT_EQ(block.record20.bytes[4], last == 3 ? 3 : 6);
        // The extra record: byte 22 through the step table (legacy 1: 3).
        EXPECT_EQ(block.extra.bytes[4], 3);
    }
}

// Every legacy value: the nine table entries for 0-8, and every index past
// the table's end takes its last entry.
TEST_F(PerfLegacyConvert, StepTable)
{
    const uint8_t table[9] = {0, 3, 19, 37, 55, 73, 91, 109, 127};
    for (int legacy = 0; legacy <= 255; ++legacy)
        EXPECT_EQ(LegacyStepValue(static_cast<uint8_t>(legacy)), legacy <= 8 ? table[legacy] : 127)
            << legacy;
}

TEST_F(PerfLegacyConvert, DamagedItemsFail)
{
    Bytes names = PartNames();
    names[7] = static_cast<uint8_t>(names[7] - 20);  // sub-chunk 2 says 20 bytes fewer
    const Bytes cut = Cat({Performance(), Bytes(names.begin(), names.end() - 20)});
    for (const char* loader : {"Q7M3C", "Q7M2C", "Q7M1C"}) {
        SCOPED_TRACE(loader);
        EXPECT_EQ(Convert(cut, loader), nullptr);
    }
}

TEST_F(PerfLegacyConvert, GenerationZeroKeepsTheBytes)
{
    auto perf = Convert(DefaultImage(), "");
    ASSERT_NE(perf, nullptr);
    EXPECT_EQ(perf->GetGeneration(), 0);
    const entrytest::Written out = entrytest::WriteOne(*perf, 0);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.data, DefaultImage());
}
