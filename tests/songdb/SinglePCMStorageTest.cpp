// PCM information and data: round trips of every layout, the version-0
// merge, the version-1 conversions, the sample base, counts and sizes that
// run past the chunk, re-targeting, and targets without a format.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ResourceHeader.h"
#include "songdb/SinglePCMStorage.h"
#include "songdb/SongDbReset.h"
#include "songdb/support/EntryTestSupport.h"
#include "songdb/support/WriterTestSupport.h"

using namespace Lumora::Ordivo;
using namespace entrytest;

namespace {

// Chunk ids of PCM information versions 0 to 7.
const uint8_t kInfoIds[8][4] = {
    {7, 0, 0, 0x18},  {7, 0, 1, 0x18},  {17, 0, 0, 0x18}, {17, 1, 0, 0x18},
    {17, 2, 0, 0x18}, {17, 3, 0, 0x18}, {17, 4, 0, 0x18}, {17, 5, 0, 0x18},
};

// Appends the high byte first, so every expected buffer built from these helpers is big-endian on
// whatever host runs the tests.
void Put16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
// Built from two Put16 calls, high half first: 0x05000010 is appended as 05 00 00 10.
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, static_cast<uint16_t>(v >> 16));
    Put16(b, static_cast<uint16_t>(v));
}

// The result is ten bytes: five big-endian words. The counts are written as given and not compared
// with any records, so a test can claim more records than it appends.
Bytes Header(uint16_t flags, uint16_t samples, uint16_t drums, uint16_t ranges,
             uint16_t multisamples)
{
    Bytes b;
    for (uint16_t v : {flags, samples, drums, ranges, multisamples}) Put16(b, v);
    return b;
}

// Passes no pending storage, so a refused item comes back as null and an accepted one holds just
// what this item supplied.
std::unique_ptr<SinglePCMInfoStorage> ReadInfo(const uint8_t id[4], const Bytes& data,
                                               uint8_t bank = 0)
{
    auto item = MakeItem(id, data, kKindPCMInfo, bank, 0, L"Info");
    return CreatePCMInfoStorage(*item, nullptr);
}

// An empty storage of the given version, extended or not, with one record
// in each list.
std::unique_ptr<SinglePCMInfoStorage> Fixture(int version, bool extended)
{
    // Flag value 2 marks the information as extended. All four counts are 0, so the ten header
    // bytes are a complete item and the lists start empty.
    auto storage = ReadInfo(kInfoIds[version], Header(extended ? 2 : 0, 0, 0, 0, 0));
    // ASSERT macros return from a void function and cannot be used here, where a storage is
    // returned.
    EXPECT_NE(storage, nullptr);
    auto s = std::make_unique<SPCMSample>();
    s->word0 = 0x1234;
    s->word2 = 0x56;
    s->flags = SPCMSample::kFieldLow | SPCMSample::kFlag100;
    // After a write and a read this comes back split in two: sample base 3 and index 0.
    s->index = 3;
    s->start = 0x100;
    for (int i = 0; i < 8; ++i) s->addresses[i] = 0x200 + i;
    s->e[0] = 1;
    s->e[1] = 2;
    s->e[2] = 3;
    s->e[3] = 4;
    // Versions below 6 have no field of their own for this offset and add it to the addresses, so
    // what is read back can differ from this record.
    s->dataOffset = 0x40;
    std::memcpy(s->name, "Kick", 4);
    storage->Samples().push_back(std::move(s));
    auto d = std::make_unique<SPCMDrumSample>();
    d->sampleIndex = 0;
    d->j = 9;
    d->m = 12;
    std::memcpy(d->name, "Snare", 5);
    storage->DrumSamples().push_back(std::move(d));
    auto r = std::make_unique<SPCMSampleRange>();
    r->value = 7;
    r->coarse = 50;
    r->fine = 12;
    storage->SampleRanges().push_back(std::move(r));
    auto m = std::make_unique<SPCMMultisample>();
    m->keyMap[60] = 0;
    m->u = 3;
    storage->Multisamples().push_back(std::move(m));
    return storage;
}

// The reset runs on both sides of each test because the song database keeps state between
// storages, such as the numbering behind generated sample names. Without it a test would depend on
// the ones run before it.
class PCMStorageTest : public ::testing::Test {
protected:
    void SetUp() override { SongDbResetForTest(); }
    void TearDown() override { SongDbResetForTest(); }
};

// The fixture is first written and read back, which settles the values that change on the way,
// such as the sample index and the folded data offset. The comparison is then between two writes
// of storages that were both read from bytes.
TEST_F(PCMStorageTest, InformationOfVersionsOneToSevenRoundTripsByteExact)
{
    for (bool extended : {false, true}) {
        // Version 0 is left out since it spreads its lists over four items; the merge test below
        // covers it.
        for (int version = 1; version <= 7; ++version) {
            SCOPED_TRACE(std::string(extended ? "extended, " : "") + "version " +
                         std::to_string(version));
            auto fixture = Fixture(version, extended);
            ASSERT_EQ(fixture->GetItemCount(), 1);
            const Written stored = WriteOne(*fixture, 0);
            // The message is wide, so its characters are copied into a narrow string before they
            // go to the test output.
            ASSERT_TRUE(stored.ok) << std::string(stored.message.begin(), stored.message.end());
            EXPECT_EQ((Bytes(stored.id, stored.id + 4)),
                      (Bytes(kInfoIds[version], kInfoIds[version] + 4)));

            // Read, write, read, write: both writes give the same bytes.
            auto storage = ReadInfo(kInfoIds[version], stored.data);
            ASSERT_NE(storage, nullptr);
            const Written first = WriteOne(*storage, 0);
            ASSERT_TRUE(first.ok);
            auto again = ReadInfo(kInfoIds[version], first.data);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetSampleCount(), 1);
            EXPECT_EQ(again->GetDrumSampleCount(), 1);
            EXPECT_EQ(again->GetSampleRangeCount(), 1);
            EXPECT_EQ(again->GetMultisampleCount(), 1);
            EXPECT_EQ(again->IsExtended(), extended);
            // The one sample had index 3. The smallest index becomes the base and each sample
            // keeps its distance from it, here 3 - 3 = 0. Writing adds the base again, or the
            // bytes compared below would differ.
            EXPECT_EQ(again->GetSampleBase(), 3);
            EXPECT_EQ(again->GetSample(0)->index, 0);
            EXPECT_EQ(again->GetSample(0)->word0, 0x1234);
            EXPECT_EQ(again->GetDrumSample(0)->m, 12);
            EXPECT_EQ(again->GetSampleRange(0)->coarse, 50);
            EXPECT_EQ(again->GetMultisample(0)->keyMap[60], 0);
            const Written second = WriteOne(*again, 0);
            ASSERT_TRUE(second.ok);
            EXPECT_EQ(second.data, first.data);
            // Names travel with the extended data. Without it the reader generates one, so "Kick"
            // can be expected just for the extended rounds.
            if (extended) {
                const std::string name(reinterpret_cast<const char*>(again->GetSample(0)->name), 4);
                EXPECT_EQ(name, "Kick");
            }

            // Clone returns a raw pointer that the caller owns, so it goes straight into a
            // unique_ptr.
            std::unique_ptr<SingleResourceStorage> copy(again->Clone());
            EXPECT_EQ(WriteOne(*copy, 0).data, first.data);
        }
    }
}

TEST_F(PCMStorageTest, VersionTwoLayoutByteForByte)
{
    // Not extended, so no names or identifiers follow the records, and with the other three lists
    // cleared the sample range is the sole record after the header.
    auto storage = Fixture(2, false);
    storage->Samples().clear();
    storage->DrumSamples().clear();
    storage->Multisamples().clear();
    const Written w = WriteOne(*storage, 0);
    ASSERT_TRUE(w.ok);
    // Header, then one 20-byte sample range: value, four bytes, fine, a
    // byte, eight zero bytes, T1 to T3.
    const Bytes expected = {0, 0, 0,    0,    0,  0, 0, 1,  0, 0,  //
                            0, 7, 0xFF, 0x7F, 50, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Bytes 10 and 11 are the value 7, coarse 50 is the fifth byte of the record, and fine 12
    // takes two bytes, 0 and 12. The fixture leaves 0xFF and 0x7F unset, so they are the defaults
    // of a new range.
    EXPECT_EQ(w.data, expected);
}

// Record layouts field by field: every field holds its own value, so a field
// out of place, or of the wrong width, shows in the bytes.
TEST_F(PCMStorageTest, RecordLayoutsOfEachVersionByteForByte)
{
    SPCMSample sample;
    sample.word0 = 0x0102;
    sample.word2 = 0x0304;
    // Written as the flag word 0x0002. The type also decides how the data offset is folded into
    // the addresses, so changing it would change the expected values below.
    sample.flags = SPCMSample::kType8Bit;
    sample.index = 5;
    sample.start = 0x10;
    for (uint32_t i = 0; i < 8; ++i) sample.addresses[i] = 0x20 + i;
    for (uint32_t i = 0; i < 4; ++i) sample.e[i] = 0x31 + i;
    sample.byte7 = 7;
    sample.word8 = 0x0809;
    sample.word10 = 0x0A0B;
    sample.f = 0x0F;
    sample.dataOffset = 0x40;
    sample.g = 0x47;
    sample.h = 0x48;
    // Below version 6 the data offset is folded in (whole, for 8-bit data).
    auto sampleBytes = [](int version) {
        // For example, start 0x10 is written as 0x50 up to version 5. From version 6 on it stays
        // 0x10 and the offset 0x40 gets a field of its own.
        const uint32_t fold = version < 6 ? 0x40 : 0;
        Bytes b;
        Put16(b, 0x0102);
        // The second word is two bytes wide from version 4 on. Earlier versions keep its low byte
        // alone, so 0x0304 becomes 0x04 and everything after it moves up by one byte.
        if (version >= 4)
            Put16(b, 0x0304);
        else
            b.push_back(0x04);
        Put16(b, 0x0002);
        b.push_back(5);
        Put32(b, 0x10 + fold);
        for (uint32_t i = 0; i < 8; ++i) Put32(b, 0x20 + i + fold);
        b.push_back(7);
        for (uint32_t i = 0; i < 4; ++i) Put32(b, 0x31 + i + fold);
        Put16(b, 0x0809);
        Put16(b, 0x0A0B);
        // Later versions append to the record's end. The sample takes 63 bytes in version 2, 64 in
        // version 4, 68 in version 5, 72 in version 6 and 80 in version 7.
        if (version >= 5) Put32(b, 0x0F);
        if (version >= 6) Put32(b, 0x40);
        if (version >= 7) {
            Put32(b, 0x47);
            Put32(b, 0x48);
        }
        return b;
    };

    SPCMDrumSample drum;
    drum.sampleIndex = 0x0102;
    drum.j = 0x0304;
    drum.k = 0x0506;
    drum.l = 0x0708;
    drum.flags = 0x09;
    drum.m = 0x0A;
    drum.n = 0x0B;
    drum.p = 0x0C;
    std::memset(drum.name, 0, sizeof drum.name);
    for (int i = 0; i < 24; ++i) drum.name[i] = static_cast<uint8_t>('a' + i);
    drum.q = 0x0D;
    drum.s1 = 0x0E;
    drum.s2 = 0x0F;
    drum.s3 = 0x10;
    auto drumBytes = [](int version) {
        Bytes b;
        Put16(b, 0x0102);
        Put16(b, 0x0304);
        // These two words sit in the middle of the record, not at its end, so a reader that took
        // the wrong version would misplace the flags and all that follows.
        if (version >= 5) {
            Put16(b, 0x0506);
            Put16(b, 0x0708);
        }
        b.insert(b.end(), {0x09, 0x0A});
        if (version >= 2) b.push_back(0x0B);
        if (version >= 3) b.push_back(0x0C);
        // Version 1 keeps the first 16 letters, 'a' to 'p'; from version 2 on all 24 are written,
        // up to 'x'. The whole record grows from 22 bytes in version 1 to 31, 32 and 40 in
        // versions 2, 3 and 5.
        for (int i = 0; i < (version >= 2 ? 24 : 16); ++i)
            b.push_back(static_cast<uint8_t>('a' + i));
        if (version >= 5) b.insert(b.end(), {0x0D, 0x0E, 0x0F, 0x10});
        return b;
    };

    SPCMMultisample multi;
    multi.flags = 0x0001;
    for (int i = 0; i < 24; ++i) multi.name[i] = static_cast<uint8_t>('A' + i);
    multi.u = 0x0203;
    // Each key holds its own number, so a map that is shifted or reversed cannot match.
    for (int i = 0; i < 128; ++i) multi.keyMap[i] = static_cast<uint8_t>(i);
    // The writer must take this value as it stands: the key map above runs up to 127, yet 4 is the
    // byte expected.
    multi.usedSlots = 0x04;
    multi.v = 0x05;
    auto multiBytes = [](int version) {
        Bytes b;
        Put16(b, 0x0001);
        for (int i = 0; i < (version >= 2 ? 24 : 16); ++i)
            b.push_back(static_cast<uint8_t>('A' + i));
        Put16(b, 0x0203);
        for (int i = 0; i < 128; ++i) b.push_back(static_cast<uint8_t>(i));
        if (version >= 2) b.insert(b.end(), {0x04, 0x05});
        return b;
    };

    // Tells the switch below which list gets the record, and with it which header count is 1.
    enum { kSample, kDrum, kMulti };
    struct Row {
        const char* name;
        int version;
        int list;
    };
    // clang-format off
    const Row rows[] = {
        {"sample, version 2", 2, kSample},      {"sample, version 4", 4, kSample},
        {"sample, version 5", 5, kSample},      {"sample, version 6", 6, kSample},
        {"sample, version 7", 7, kSample},      {"drum sample, version 1", 1, kDrum},
        {"drum sample, version 2", 2, kDrum},   {"drum sample, version 3", 3, kDrum},
        {"drum sample, version 5", 5, kDrum},   {"multisample, version 1", 1, kMulti},
        {"multisample, version 7", 7, kMulti},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty storage that is not extended adds nothing of its own, so the output is the
        // header and one record.
        auto storage = ReadInfo(kInfoIds[row.version], Header(0, 0, 0, 0, 0));
        ASSERT_NE(storage, nullptr);
        Bytes expected;
        switch (row.list) {
        case kSample:
            // A copy goes into the storage, which owns its records; the original serves the next
            // rows.
            storage->Samples().push_back(std::make_unique<SPCMSample>(sample));
            expected = Header(0, 1, 0, 0, 0);
            for (uint8_t v : sampleBytes(row.version)) expected.push_back(v);
            break;
        case kDrum:
            storage->DrumSamples().push_back(std::make_unique<SPCMDrumSample>(drum));
            expected = Header(0, 0, 1, 0, 0);
            for (uint8_t v : drumBytes(row.version)) expected.push_back(v);
            break;
        default:
            storage->Multisamples().push_back(std::make_unique<SPCMMultisample>(multi));
            expected = Header(0, 0, 0, 0, 1);
            for (uint8_t v : multiBytes(row.version)) expected.push_back(v);
            break;
        }
        const Written w = WriteOne(*storage, 0);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.data, expected);
    }
}

TEST_F(PCMStorageTest, VersionOneConversions)
{
    // One sample: word 0, word 2, flag byte, index << 24 | start, address,
    // E1 to E4.
    auto sample = [](uint8_t flag) {
        // The record is 28 bytes: two bytes, two single bytes, then six 32-bit values.
        Bytes b = Header(0, 1, 0, 0, 0);
        Put16(b, 0x0102);
        b.push_back(0x03);
        b.push_back(flag);
        // The top byte is index 5 and the low 24 bits are the start, 0x10. The test reads them
        // back as the sample base and the start.
        Put32(b, 0x05000010);
        Put32(b, 0x20);
        // E3 is below E4 here, yet the first two rows expect the loop flag to be clear. In version
        // 1 it therefore follows the flag byte, not the order of these two values.
        for (uint32_t e : {1u, 2u, 3u, 4u}) Put32(b, e);
        return b;
    };
    struct Row {
        const char* name;
        uint8_t flag;
        int type;
        uint32_t addresses;
        uint16_t flags;
    };
    // The flag byte 0x06 gives type 0 and copies the start, 0x10, into all eight addresses. 0x00
    // gives type 4 and the address field, 0x20. 0xF9 gives type 1, again 0x20, and its five upper
    // bits become five separate flags.
    const Row rows[] = {
        {"start in all addresses", 0x04 | 0x02, 0, 0x10, 0},
        {"address in all eight", 0x00, 4, 0x20, 0},
        {"type 1 and the single flags", 0x01 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80, 1, 0x20,
         SPCMSample::kIdPresent | SPCMSample::kFieldLow | SPCMSample::kLoop | SPCMSample::kFlag100 |
             SPCMSample::kFlag200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto storage = ReadInfo(kInfoIds[1], sample(row.flag));
        ASSERT_NE(storage, nullptr);
        const SPCMSample* s = storage->GetSample(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetType(), row.type);
        // The type bits are masked out because the line above has checked them through GetType.
        EXPECT_EQ(s->flags & ~SPCMSample::kTypeMask, row.flags);
        EXPECT_EQ(s->start, 0x10u);
        EXPECT_EQ(storage->GetSampleBase(), 5);
        for (uint32_t a : s->addresses) EXPECT_EQ(a, row.addresses);
        const std::string name(reinterpret_cast<const char*>(s->name), 11);
        EXPECT_EQ(name, "Sample00001") << "names are generated without extended data";
        // Each row expects the name to end in 00001, so the numbering has to start over before the
        // next sample is read.
        SongDbResetForTest();
    }

    // Sample ranges move whole hundreds of fine into coarse; multisamples
    // get V and the used-slot count.
    Bytes b = Header(0, 0, 0, 1, 1);
    Put16(b, 9);
    // Coarse is 48 and fine is 120, more than a hundred. Reading keeps both as they are; the
    // conversion shows up in the write at the end of this test.
    b.insert(b.end(), {1, 2, 48, 120, 4, 0});
    Put16(b, 0x0001);
    b.insert(b.end(), 16, 'M');
    Put16(b, 5);
    // 0xFF marks a key without a slot. The highest slot in use is 6, which makes the used-slot
    // count 6 + 1 = 7; counting 0xFF as a slot would spoil that result.
    Bytes keys(128, 0xFF);
    keys[10] = 6;
    b.insert(b.end(), keys.begin(), keys.end());
    auto storage = ReadInfo(kInfoIds[1], b);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetSampleRange(0)->coarse, 48);
    EXPECT_EQ(storage->GetSampleRange(0)->fine, 120);
    EXPECT_EQ(storage->GetMultisample(0)->v, 0);
    EXPECT_EQ(storage->GetMultisample(0)->usedSlots, 7);
    const Written w = WriteOne(*storage, 0);
    ASSERT_TRUE(w.ok);
    // The eight bytes after the header are the range. Fine 120 holds one whole hundred, so it is
    // written as 20 and coarse goes from 48 to 47. The outer parentheses keep the commas in the
    // braces from splitting the macro's arguments.
    EXPECT_EQ((Bytes(w.data.begin() + 10, w.data.begin() + 18)), (Bytes{0, 9, 1, 2, 47, 20, 4, 0}));
}

// The refusal comes from the target format and not from the sample: the same storage is written
// without complaint once it is aimed at a newer chunk.
TEST_F(PCMStorageTest, TypeTwoSampleNeedsVersionTwo)
{
    auto storage = Fixture(1, false);
    storage->GetSample(0)->flags = SPCMSample::kType8Bit;
    Written w = WriteOne(*storage, 0);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.message, L"a sample of this type cannot be written as chunk 7.0.1");
    // Chunk type 17 with version 0, 0 is the id of information version 2, the first that can hold
    // this type.
    ASSERT_TRUE(storage->SetTargetChunkType(17));
    ASSERT_TRUE(storage->SetTargetVersion(0, 0));
    w = WriteOne(*storage, 0);
    EXPECT_TRUE(w.ok);
}

// A version-0 samples item ("SA"): one 28-byte record of type 0 for each
// index byte.
Bytes SamplesItem(std::initializer_list<uint8_t> indexes)
{
    Bytes sa;
    for (uint8_t index : indexes) {
        Put16(sa, 1);
        sa.push_back(2);
        // This flag byte gives type 0 and does not ask for the start to be copied, so the eight
        // addresses become 0x40 while the start is 0x30. The merge test relies on that difference.
        sa.push_back(0x02);
        Put32(sa, static_cast<uint32_t>(index) << 24 | 0x30);
        Put32(sa, 0x40);
        // E3 above E4: the loop bit stays clear.
        for (uint32_t e : {1u, 2u, 4u, 3u}) Put32(sa, e);
    }
    return sa;
}

TEST_F(PCMStorageTest, VersionZeroItemsMergeAndComeBackAsFour)
{
    // The smaller index, 4, becomes the sample base, and the samples are held as 0 and 2. Writing
    // has to bring 4 and 6 back.
    const Bytes sa = SamplesItem({4, 6});
    Bytes ds;
    // Index 1 refers to the second sample of the item above, so the samples have to be merged
    // before this item is read.
    Put16(ds, 1);
    ds.push_back(0);
    ds.push_back(7);
    ds.insert(ds.end(), 16, 'D');
    Bytes sr = {0, 1, 2, 3, 40, 5, 6, 0};
    Bytes ms;
    Put16(ms, 1);
    ms.insert(ms.end(), 16, 'M');
    Put16(ms, 2);
    ms.insert(ms.end(), 128, 0);
    // The position in this array is the bank number, and the bank decides which of the four lists
    // an item fills.
    const Bytes items[4] = {sa, ds, sr, ms};

    std::unique_ptr<SinglePCMInfoStorage> pending;
    for (uint8_t bank = 0; bank < 4; ++bank) {
        auto item = MakeItem(kInfoIds[0], items[bank], kKindPCMInfo, bank, 0, L"x");
        // Ownership goes into the call and comes back with the result, so the same storage
        // collects one list after another.
        pending = CreatePCMInfoStorage(*item, std::move(pending));
        ASSERT_NE(pending, nullptr);
    }
    EXPECT_EQ(pending->GetMergedItems(), 4u);
    EXPECT_EQ(pending->GetSampleCount(), 2);
    EXPECT_EQ(pending->GetDrumSampleCount(), 1);
    // The sample starts at 0x30 and its last address is 0x40. Version 0 has no field for n, so the
    // reader derives it from the two.
    EXPECT_EQ(pending->GetDrumSample(0)->n, 1) << "its sample does not start at its last address";
    EXPECT_EQ(pending->GetSampleRangeCount(), 1);
    EXPECT_EQ(pending->GetMultisampleCount(), 1);
    EXPECT_EQ(pending->GetSampleBase(), 4);

    // Unlike the later versions, which write one item, version 0 gives each list its own, in the
    // order of the banks.
    ASSERT_EQ(pending->GetItemCount(), 4);
    // Each written item is named after its list; the name L"x" that the items were read with is
    // gone.
    const wchar_t* names[4] = {L"SA", L"DS", L"SR", L"MS"};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pending->GetName(n), names[n]);
        EXPECT_EQ(pending->GetBank(n), n);
        CResourceHeader header;
        pending->GetResourceHeader(header, n);
        EXPECT_EQ(header.key.bank, n);
        const Written w = WriteOne(*pending, n);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.data, items[n]);
    }
    // An item number past the last one is answered with set values instead of a failure: bank 255,
    // an empty name, and 0x7F as the last byte of the chunk id.
    EXPECT_EQ(pending->GetBank(4), 255);
    EXPECT_EQ(pending->GetName(4), L"");
    uint8_t id[4];
    pending->GetChunkId(id, 4);
    EXPECT_EQ(id[3], 0x7F);
}

TEST_F(PCMStorageTest, MergedSamplesItemsKeepTheirIndexBytes)
{
    // Every version-0 item of a file joins one storage: a second samples
    // item with another smallest index must not shift the first one's.
    struct Row {
        const char* name;
        uint8_t first;
        uint8_t second;
    };
    const Row rows[] = {
        {"smaller index first", 4, 10},
        {"smaller index second", 10, 4},
        {"same index", 7, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<SinglePCMInfoStorage> pending;
        Bytes expected;
        for (uint8_t index : {row.first, row.second}) {
            // Two neighbouring indexes per item. With 10 and 4 the first item is held as 0 and 1
            // over base 10; when the second lowers the base to 4, those have to become 6 and 7 to
            // be written as 10 and 11 again.
            const Bytes sa = SamplesItem({index, static_cast<uint8_t>(index + 1)});
            expected.insert(expected.end(), sa.begin(), sa.end());
            pending = CreatePCMInfoStorage(*MakeItem(kInfoIds[0], sa, kKindPCMInfo, 0),
                                           std::move(pending));
            ASSERT_NE(pending, nullptr);
        }
        EXPECT_EQ(pending->GetSampleCount(), 4);
        EXPECT_EQ(pending->GetSampleBase(), std::min(row.first, row.second));
        // Both samples items leave as a single item 0, with the four records in the order they
        // arrived and not sorted by index.
        const Written w = WriteOne(*pending, 0);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.data, expected);
    }
}

TEST_F(PCMStorageTest, CountsAndItemsThatDoNotFitAreRefused)
{
    struct Row {
        const char* name;
        int version;
        Bytes data;
    };
    // A version-2 range takes 20 bytes. The header promises one and 19 follow, the nearest miss
    // there is.
    Bytes oneShort = Header(0, 0, 0, 1, 0);
    oneShort.insert(oneShort.end(), 19, 0);
    // The counts come from the header and have to be checked against the bytes left before records
    // are read. The second row claims 65535 samples and has no data at all.
    const Row rows[] = {
        {"header cut short", 3, {0, 0, 0}},
        {"sample count past the data", 7, Header(0, 0xFFFF, 0, 0, 0)},
        {"range one byte short", 2, oneShort},
        {"multisamples past the data", 4, Header(2, 0, 0, 0, 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadInfo(kInfoIds[row.version], row.data), nullptr);
    }

    // Versions without a layout give nothing.
    const uint8_t newer[4] = {17, 6, 0, 0x18};
    EXPECT_EQ(ReadInfo(newer, Header(0, 0, 0, 0, 0)), nullptr);

    // A refused item leaves the pending storage as it was.
    auto pending = Fixture(1, false);
    // Keeps the address so the checks below can tell the same storage from an equal one. It stays
    // valid as long as the refused calls hand the storage back.
    SinglePCMInfoStorage* held = pending.get();
    auto bad = MakeItem(kInfoIds[2], Header(0, 9, 0, 0, 0), kKindPCMInfo);
    pending = CreatePCMInfoStorage(*bad, std::move(pending));
    EXPECT_EQ(pending.get(), held);
    EXPECT_EQ(held->GetSampleCount(), 1);
    // Version 0 knows banks 0 to 3, one for each list, so bank 4 has nowhere to go.
    auto badBank = MakeItem(kInfoIds[0], Bytes(8, 0), kKindPCMInfo, 4);
    pending = CreatePCMInfoStorage(*badBank, std::move(pending));
    EXPECT_EQ(pending.get(), held);
    // With nothing pending, a refusal has nothing to hand back and the result is null.
    EXPECT_EQ(CreatePCMInfoStorage(*badBank, nullptr), nullptr);

    // A readable item of versions 1 to 7 takes the pending storage's place.
    auto good = MakeItem(kInfoIds[2], Header(0, 0, 0, 0, 0), kKindPCMInfo);
    // The count of 0 below proves the replacement: had the item been merged, the fixture's sample
    // would still be there.
    pending = CreatePCMInfoStorage(*good, std::move(pending));
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetSampleCount(), 0);
}

TEST_F(PCMStorageTest, TargetBankAndClone)
{
    // Chunk 17.3.0 is information version 5. The bank supplies the name, index 5, sample base 2
    // and the extended type, and the checks below look for each of them in the storage.
    auto product = ProductTest::ProductWithVersion(
        "<CHUNK><PCMINFO id='17' version='3' release='0'/><PCMDATA id='18' version='0' "
        "release='0'/></CHUNK>"
        "<BANK name='User PCM' index='5'><PHYSICALBANK base='2'/><PCMINFO type='ext'/>"
        "<PCMDATA use='1'/></BANK>");
    // Version 2 and not extended, so the newer format and the extended data seen later must come
    // from the target bank.
    auto storage = Fixture(2, false);
    storage->GetDrumSample(0)->flags = 0x80;
    storage->SetTargetBank(FirstBank(product));
    EXPECT_EQ(storage->GetName(0), L"User PCM");
    EXPECT_TRUE(storage->IsExtended());
    EXPECT_TRUE(storage->GetKeepBytes());
    EXPECT_EQ(storage->GetSampleBase(), 2);
    EXPECT_EQ(storage->GetBank(0), 5);
    EXPECT_EQ(storage->GetPosition(0), 0);
    EXPECT_EQ(storage->GetBankIndex(), 5);
    uint8_t id[4];
    storage->GetChunkId(id, 0);
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{17, 3, 0, 0x18}));

    const Written w = WriteOne(*storage, 0);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.data[1], 2) << "extended";
    // The spare bytes are written as 0 with keep bytes set: after the
    // header, the 68-byte version-5 sample, its name and its identifier;
    // the rate (48000) follows them.
    const size_t spare = 10 + 68 + 16 + 8;
    // The test has to stop here if the data is short, since the next check reads up to byte 108.
    ASSERT_GT(w.data.size(), spare + 6);
    EXPECT_EQ((Bytes(w.data.begin() + spare, w.data.begin() + spare + 6)),
              (Bytes{0, 0, 0, 0, 0xBB, 0x80}));

    std::unique_ptr<SinglePCMInfoStorage> copy(storage->Clone());
    // The upper bit of 0x80 survives and index 5 fills the low bits: 0x80 | 5 = 0x85.
    EXPECT_EQ(copy->GetDrumSample(0)->flags, 0x85) << "low bits take the bank's index";
    EXPECT_EQ(copy->GetName(0), L"User PCM");
    EXPECT_EQ(copy->GetSampleCount(), 1);
    EXPECT_NE(copy->GetSample(0), storage->GetSample(0));

    int index = 0;
    // The lookup goes by identifier and returns the record itself, with its position in the second
    // argument. A miss gives null and position -1, as the next lookup shows.
    EXPECT_EQ(storage->FindSample(storage->GetSample(0)->id, index), storage->GetSample(0));
    EXPECT_EQ(index, 0);
    const uint8_t other[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(storage->FindMultisample(other, index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(storage->GetSample(1), nullptr);

    // Without a bank the storage falls back to the chunk id it was read with, version 2, so aiming
    // at a bank does not overwrite its own format.
    storage->SetTargetBank(nullptr);
    storage->GetChunkId(id, 0);
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{17, 0, 0, 0x18}));
}

// ---------------------------------------------------------------------------
// PCM data

Bytes DataChunk(uint8_t bits, uint32_t frames, const Bytes& samples, int version = 0)
{
    // Bytes 0 to 7 are the unique id, byte 8 has to be 1 and byte 9 is the sample width. Tests
    // patch bytes 8 and 9 by position, so this order must stay.
    Bytes b = {1, 2, 3, 4, 5, 6, 7, 8, 1, bits};
    Put32(b, 0xA);
    // The frame count is independent of the samples passed in, which lets a test promise more than
    // it delivers.
    Put32(b, frames);
    Put32(b, 0xB);
    // Version 1 puts seven more words before the last four, so the samples begin at byte 66
    // instead of 38.
    if (version == 1)
        for (uint32_t c = 1; c <= 7; ++c) Put32(b, c);
    for (uint32_t d = 1; d <= 4; ++d) Put32(b, 0xD0 + d);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// The ids of data versions 0 and 1. A chunk has to be built with the version that goes with its
// id, or the samples would be looked for at the wrong offset.
const uint8_t kDataV0[4] = {7, 0, 2, 0x18};
const uint8_t kDataV1[4] = {18, 0, 0, 0x18};

TEST_F(PCMStorageTest, DataRoundTripsByteExact)
{
    struct Row {
        const char* name;
        const uint8_t* id;
        int version;
        uint8_t bits;
        uint32_t frames;
        Bytes samples;
        uint8_t bitsWritten;
    };
    const Row rows[] = {
        {"8 bits", kDataV0, 0, 8, 3, {0x10, 0x80, 0xFF}, 8},
        {"16 bits", kDataV1, 1, 16, 2, {0x12, 0x34, 0xAB, 0xCD}, 16},
        {"128 bits read as 8", kDataV0, 0, 128, 2, {0x01, 0x02}, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes chunk = DataChunk(row.bits, row.frames, row.samples, row.version);
        // Without a caller's buffer the storage allocates and owns its samples, as OwnsData
        // confirms below.
        auto storage = CreatePCMDataStorage(*MakeItem(row.id, chunk, kKindPCMData));
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->GetBitsPerSample(), row.bitsWritten);
        EXPECT_EQ(storage->GetDataSize(), row.samples.size());
        EXPECT_TRUE(storage->OwnsData());
        const Written first = WriteOne(*storage, 0);
        ASSERT_TRUE(first.ok);
        // The width is the one byte that may change: 128 is read as 8 and written as 8. In the
        // other rows the output equals the input.
        Bytes expected = chunk;
        expected[9] = row.bitsWritten;
        EXPECT_EQ(first.data, expected);
        auto again = CreatePCMDataStorage(*MakeItem(row.id, first.data, kKindPCMData));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(WriteOne(*again, 0).data, first.data);
        std::unique_ptr<SinglePCMDataStorage> copy(storage->Clone());
        // Owned samples are duplicated, so the original and its clone can be destroyed in either
        // order.
        EXPECT_NE(copy->GetData(), storage->GetData());
        EXPECT_EQ(WriteOne(*copy, 0).data, first.data);

        CResourceHeader header;
        storage->GetResourceHeader(header, 0);
        EXPECT_EQ((Bytes(header.GetUniqueId().bytes, header.GetUniqueId().bytes + 8)),
                  (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST_F(PCMStorageTest, SixteenBitSamplesAreHostWordsInMemory)
{
    auto storage = CreatePCMDataStorage(
        *MakeItem(kDataV0, DataChunk(16, 2, {0x12, 0x34, 0xAB, 0xCD}), kKindPCMData));
    ASSERT_NE(storage, nullptr);
    // Copied out with memcpy, since the byte pointer gives no promise of alignment for 16-bit
    // access. The chunk's bytes 12 34 must read as 0x1234 whatever the host's byte order, so the
    // reader converts and the writer converts back.
    uint16_t words[2];
    std::memcpy(words, storage->GetData(), sizeof words);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(words[1], 0xABCD);

    // A caller's buffer takes the samples and stays the caller's.
    uint8_t buffer[4] = {};
    auto held = CreatePCMDataStorage(
        *MakeItem(kDataV0, DataChunk(16, 2, {0x12, 0x34, 0xAB, 0xCD}), kKindPCMData), buffer,
        sizeof buffer);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->OwnsData());
    EXPECT_EQ(held->GetData(), buffer);
    std::unique_ptr<SinglePCMDataStorage> copy(held->Clone());
    EXPECT_EQ(copy->GetData(), buffer) << "bytes it does not own are shared";
    // Two 16-bit frames need four bytes. A buffer of three is refused, not filled in part.
    EXPECT_EQ(CreatePCMDataStorage(*MakeItem(kDataV0, DataChunk(16, 2, {1, 2, 3, 4}), kKindPCMData),
                                   buffer, 3),
              nullptr);
}

TEST_F(PCMStorageTest, DataThatDoesNotHoldItsSamplesIsRefused)
{
    struct Row {
        const char* name;
        const uint8_t* id;
        Bytes chunk;
    };
    Bytes wrongMarker = DataChunk(8, 1, {1});
    wrongMarker[8] = 2;
    // 7.0.1 is the id of an information chunk, so the data reader has no layout for it.
    const uint8_t noVersion[4] = {7, 0, 1, 0x18};
    const Row rows[] = {
        {"frames past the data", kDataV0, DataChunk(8, 4, {1, 2, 3})},
        // 16 x 0x20000001 / 8 wraps to 2 bytes in 32-bit arithmetic.
        {"size beyond 32 bits", kDataV0, DataChunk(16, 0x20000001u, {1, 2})},
        {"width 12", kDataV0, DataChunk(12, 1, {1, 2})},
        {"first byte not 1", kDataV0, wrongMarker},
        {"no data version", noVersion, DataChunk(8, 1, {1})},
        {"header cut short", kDataV0, Bytes(12, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CreatePCMDataStorage(*MakeItem(row.id, row.chunk, kKindPCMData)), nullptr);
    }
}

TEST_F(PCMStorageTest, TargetsWithoutAFormatReportEachStorageAndWriteTheRest)
{
    // No PCMINFO element, and a PCMDATA format that no layout names.
    auto product = ProductTest::ProductWithVersion(
        "<CHUNK><PCMDATA id='18' version='1' release='0'/></CHUNK><BANK name='B'/>");
    auto bare = ProductTest::ProductWithVersion("<CHUNK/><BANK name='B'/>");
    // Shared ownership lets the save take the storages in a list while the test goes on using them
    // afterwards.
    std::shared_ptr<SinglePCMInfoStorage> info = Fixture(3, false);
    std::shared_ptr<SinglePCMDataStorage> data = CreatePCMDataStorage(
        *MakeItem(kDataV1, DataChunk(8, 1, {1}, 1), kKindPCMData, 0, 0, L"Wave"));
    // Gets no target bank and so keeps its own format. It shows that one storage's failure does
    // not stop the rest.
    std::shared_ptr<SinglePCMDataStorage> other = CreatePCMDataStorage(
        *MakeItem(kDataV1, DataChunk(8, 1, {2}, 1), kKindPCMData, 0, 1, L"Kept"));
    ASSERT_NE(data, nullptr);
    ASSERT_NE(other, nullptr);
    info->SetTargetBank(FirstBank(bare));
    data->SetTargetBank(FirstBank(product));
    EXPECT_TRUE(info->IsTargetFormatMissing());
    // A missing format does not bring the item count down to 0. Each storage still offers its
    // item, and the save below reports an error for it.
    EXPECT_EQ(info->GetItemCount(), 1);
    EXPECT_EQ(data->GetItemCount(), 1);

    const Written refused = WriteOne(*data, 0);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, L"no PCM data layout for chunk 18.1.0");

    const writertest::SavedFile saved =
        writertest::SaveToFile({info, data, other}, "pcm_without_format.tdd");
    EXPECT_FALSE(saved.complete);
    // One error for each storage that failed, in the order they were passed. The count is asserted
    // because the next lines index into the list.
    ASSERT_EQ(saved.errors.size(), 2u);
    EXPECT_NE(saved.errors[0].find(L"the target names no PCMINFO chunk format"),
              std::wstring::npos);
    EXPECT_NE(saved.errors[1].find(L"Wave"), std::wstring::npos);
    // The one good storage comes last in the list, so its name in the file shows that the save
    // went on after both errors.
    EXPECT_EQ(saved.names, std::vector<std::wstring>{L"Kept"});

    // The storages themselves are unchanged.
    EXPECT_EQ(info->GetSampleCount(), 1);
    // Dropping the bank brings back the formats the storages were read with, 17.1.0 and 18.0.0,
    // and both can be written again.
    info->SetTargetBank(nullptr);
    data->SetTargetBank(nullptr);
    EXPECT_TRUE(WriteOne(*info, 0).ok);
    EXPECT_TRUE(WriteOne(*data, 0).ok);
}

}  // namespace
