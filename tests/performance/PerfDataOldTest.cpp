// The Q7M2C and Q7M1C images and their chunk form: round trips, the
// generations' reading rules and the storage over them.
#include <algorithm>
#include <cstring>
#include <memory>

#include "PerfTestSupport.h"
#include "performance/PerfChunkOld.h"
#include "performance/PerfImageOld.h"
#include "performance/Q7M3CChunk.h"
#include "songdb/ChunkedFileReader.h"

using namespace perftest;
using namespace Lumora::Perf;
using namespace Lumora::Ordivo;
using Lumora::Q7M1C::V1_11::SPerfDataQ7M1C;
using Lumora::Q7M2C::V1_00::SPerfDataQ7M2C;

namespace {

// Writes the image into a fresh chunk and returns the chunk's data, or no bytes if it has no
// buffer. Without ok a failed write fails the test; a caller that expects failure passes ok and
// judges the result itself.
template <class Data>
Bytes WriteOld(const Data& data, uint8_t kind, uint8_t position = 2,
               Lumora::Ordivo::CProductVersion* target = nullptr, bool* ok = nullptr)
{
    CPerfImageOld<Data> image(data);
    CChunkOrphan chunk(
        SChunkHdr(entrytest::IdWord(std::array<uint8_t, 4>{9, 1, 0, 0x10}.data()), 0));
    // For kind 1 the fifth argument is 4, and the round-trip test accordingly looks for the part
    // in block 4. The other kinds pass 0.
    const bool written = image.Write(chunk, kind, 1, position, kind == 1 ? 4 : 0, target);
    if (ok != nullptr)
        *ok = written;
    else
        EXPECT_TRUE(written);
    EXPECT_TRUE(chunk.Rewind());
    const uint8_t* p = chunk.GetBuffer();
    return p ? Bytes(p, p + chunk.GetDataSize()) : Bytes();
}

// Gives null when the data is refused, which is how the tests see a failed read. The position
// picks the track set that is filled: 0 stands for trackSetA and 1 for trackSetB.
template <class Data>
std::unique_ptr<CPerfImageOld<Data>> LoadOld(const Bytes& data, uint8_t kind, uint8_t position = 2,
                                             Lumora::Ordivo::CProductVersion* version = nullptr)
{
    return LoadPerfOld<Data>(*Item(data, kind, 1, 1, position), version);
}

// The whole field is cleared first, so no tail of a longer earlier name stays behind in bytes that
// get written or compared. The name has to be shorter than the field, as the copy is not bounded
// and the closing zero comes from the clearing.
void Name(SOldPart& part, const char* name)
{
    std::memset(part.header.name, 0, sizeof part.header.name);
    std::memcpy(part.header.name, name, std::strlen(name));
}

// A default image with a value changed in every section that is written.
template <class Data>
Data PopulatedOld()
{
    Data d = CreateDefaultPerfOld<Data>()->data;
    d.stylePart.styleBank = 3;
    d.stylePart.stylePosition = 9;
    d.stylePart.tempo = 140;
    d.stylePart.triples[0][1] = 5;
    // Runs after the change to triples[0][1], so the image holds the triples as the rule leaves
    // them.
    Lumora::Q7M3C::V1_00::ApplyTripleRule(d.stylePart);
    d.commonSection.transpose = {-3, -3};
    d.commonSection.slots[4].type = 0x8020;
    d.commonSection.pads[2].ref = {7, 1, 2};
    d.commonSection.tracks[5].sound = Lumora::Q7M3C::V1_00::kExtraParamsSound;
    d.commonSection.extra.words[8] = 77;
    // Each block gets values of its own, so a block read into the wrong place shows. Block 4 wraps
    // round to record21[0] because of b % 4, but with 1004 where block 0 has 1000.
    for (int b = 0; b < 5; ++b) {
        SOldPart& part = d.qspBlocks[b];
        Name(part, ("Part " + std::to_string(b)).c_str());
        part.record21[b % 4] = 1000u + b;
        part.record19.bytes[13] = static_cast<uint8_t>(b);
        part.tracks[1].sound = Lumora::Q7M3C::V1_00::kExtraParamsSound;
        part.extra.bytes[3] = static_cast<uint8_t>(b);
    }
    return d;
}

// Builds the body of a part header: the block index, the name padded with zeros to 33 bytes, and a
// closing 32-bit zero, 41 bytes in all. Names of up to 32 characters keep a zero at their end.
Bytes Header(uint32_t index, const char* name)
{
    Bytes b;
    Put32(b, index);
    Bytes n(33, 0);
    std::memcpy(n.data(), name, std::strlen(name));
    b.insert(b.end(), n.begin(), n.end());
    Put32(b, 0);
    return b;
}

// The release is a parameter because the Q7M1C reader stores this record at release 0 and passes
// over it at release 1.
Bytes Record21(uint8_t release, uint32_t index, uint32_t value)
{
    Bytes b;
    Put32(b, index);
    Put32(b, value);
    return Chunk(21, 0, release, 8, b);
}

}  // namespace

class PerfOld : public PerfTest {};

// The second write has to match the first byte for byte, so a section that the reader drops or
// misplaces shows even where no single field is checked.
TEST_F(PerfOld, WriteReadWriteGivesTheSameBytes)
{
    for (uint8_t kind : {7, 1}) {
        SCOPED_TRACE(kind);
        {
            const SPerfDataQ7M2C data = PopulatedOld<SPerfDataQ7M2C>();
            SPerfDataQ7M2C withVP = data;
            // PopulatedOld serves both generations and leaves the globals alone, so they get their
            // values here. The 33 differs from 60, the value found after a read without a chunk
            // 28, and so proves that the record was carried.
            withVP.globals.vpPreset = {0, 4, 5};
            withVP.globals.switchRecord = {0, 33};
            const Bytes first = WriteOld(withVP, kind);
            auto read = LoadOld<SPerfDataQ7M2C>(first, kind);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(WriteOld(read->data, kind), first);
            EXPECT_EQ(read->data.globals.switchRecord.value, 33);
            EXPECT_EQ(read->data.stylePart.tempo, 140);
            EXPECT_EQ(read->data.commonSection.extra.words[8], 77);
            const int block = kind == 7 ? 2 : 4;
            EXPECT_STREQ(reinterpret_cast<const char*>(read->data.qspBlocks[block].header.name),
                         ("Part " + std::to_string(block)).c_str());
        }
        {
            const SPerfDataQ7M1C data = PopulatedOld<SPerfDataQ7M1C>();
            const Bytes first = WriteOld(data, kind);
            auto read = LoadOld<SPerfDataQ7M1C>(first, kind);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(WriteOld(read->data, kind), first);
            EXPECT_EQ(read->data.commonSection.transpose.masterTranspose1, -3);
        }
    }
}

TEST_F(PerfOld, DefaultImages)
{
    const auto m2 = CreateDefaultPerfOld<SPerfDataQ7M2C>();
    const SPerfDataQ7M2C& d = m2->data;
    EXPECT_STREQ(reinterpret_cast<const char*>(d.qspBlocks[0].header.name), "QSP 1");
    EXPECT_STREQ(reinterpret_cast<const char*>(d.qspBlocks[3].header.name), "QSP 4");
    // The default names count from 1, so block 3 is "QSP 4". Block 4 gets no name and a record16
    // of 0, while the scratch block has 6.
    EXPECT_EQ(d.qspBlocks[4].header.name[0], 0);
    EXPECT_EQ(d.qspBlocks[1].tracks[0].sound, 0x79050030u);
    EXPECT_EQ(d.qspBlocks[1].record16.value, 1u);
    EXPECT_EQ(d.qspBlocks[1].record20.bytes[1], 2);
    EXPECT_EQ(d.qspBlocks[4].record16.value, 0u);
    EXPECT_EQ(d.qspScratch.record16.value, 6u);
    EXPECT_EQ(d.commonSection.slots[0].type, 70);
    EXPECT_EQ(d.commonSection.slots[1].type, 26);
    EXPECT_EQ(d.commonSection.tracks[2].Level1(), 0);
    EXPECT_EQ(d.commonSection.tracks[3].Level1(), 40);
    EXPECT_EQ(d.trackSetA.slots[2].type, 65);
    EXPECT_EQ(d.trackSetA.slots[2].params.bytes[0], 0xE0);
    EXPECT_EQ(d.trackSetA.slots[6].type, 0x8047);
    // Tracks 8 and 9 lie on either side of a change in the defaults, so a bound that is off by one
    // shows here; tracks 2 and 3 do the same for the level above.
    EXPECT_EQ(d.trackSetA.tracks[9].group[STrackParams::kRescaleSwitch], 0);
    EXPECT_EQ(d.trackSetA.tracks[8].group[STrackParams::kRescaleSwitch], 1);
    for (const STrackParams& t : d.commonSection.tracks) EXPECT_TRUE(t.inserts.empty());
    EXPECT_TRUE(m2->HasVPData());
    EXPECT_FALSE(CreateDefaultPerfOld<SPerfDataQ7M1C>()->HasVPData());
}

// Reset changes only the block it resets.
TEST_F(PerfOld, ResetLeavesOtherBlocks)
{
    SPerfDataQ7M2C d = PopulatedOld<SPerfDataQ7M2C>();
    const Bytes block0 = RecordBytes(d.qspBlocks[0].record19);
    const SOldPart before0 = d.qspBlocks[0];
    // The argument is the block index from 0, so block 2 gets the name "QSP 3" while its neighbour
    // keeps the populated "Part 1".
    ResetPerfOld(d, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.qspBlocks[2].header.name), "QSP 3");
    EXPECT_EQ(d.qspBlocks[0].slots[0].type, before0.slots[0].type);
    EXPECT_EQ(d.qspBlocks[0].slots[2].on, before0.slots[2].on);
    EXPECT_EQ(RecordBytes(d.qspBlocks[0].record19), block0);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.qspBlocks[1].header.name), "Part 1");
}

TEST_F(PerfOld, Q7M2CReadingRules)
{
    // Index 255 lies outside the five blocks 0 to 4. The read still succeeds, and the header must
    // not end up in another block.
    const Bytes blockDropped =
        Chunk(3, 0, 0, 0, Chunk(10, 0, 0, 0, Chunk(15, 0, 0, 8, Header(255, "X"))));
    const Bytes block1 =
        Chunk(3, 0, 0, 0, Chunk(10, 0, 0, 0, Chunk(15, 0, 0, 8, Header(1, "Named"))));
    // A chunk 6 with a single byte is refused by this generation, which makes it the failing child
    // for the rows below.
    const Bytes badTranspose = Chunk(2, 0, 0, 0, Chunk(5, 0, 0, 0, Chunk(6, 0, 0, 8, Bytes{1})));
    struct Row {
        const char* name;
        Bytes item;
        bool ok;
    };
    const Row rows[] = {
        {"performance chunk of version 1", Chunk(0, 0, 0, 0, Chunk(1, 1, 0, 0, block1)), false},
        {"performance chunk of release 1", Chunk(0, 0, 0, 0, Chunk(1, 0, 1, 0, block1)), false},
        {"header index 255 is dropped", ItemData(blockDropped), true},
        {"track set of version 1", ItemData(Cat({block1, Chunk(22, 1, 0, 0, {})})), false},
        // A failing child fails the read, also when a good one follows.
        {"failing child before a good one", ItemData(Cat({badTranspose, block1})), false},
        {"unknown part child skipped",
         ItemData(
             Chunk(3, 0, 0, 0,
                   Chunk(10, 0, 0, 0,
                         Cat({Chunk(25, 0, 0, 8, {}), Chunk(15, 0, 0, 8, Header(1, "Named"))})))),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto read = LoadOld<SPerfDataQ7M2C>(row.item, 7);
        EXPECT_EQ(read != nullptr, row.ok);
        if (!read) continue;
        // The comparison is with a plain constructed image and not with CreateDefaultPerfOld,
        // which would name the blocks "QSP 1" and so on. Blocks that the data does not mention
        // keep their constructed state.
        const SPerfDataQ7M2C fresh;
        // Block 1 is left out because some rows name it "Named".
        for (int b : {0, 2, 3, 4})
            EXPECT_EQ(std::memcmp(read->data.qspBlocks[b].header.name,
                                  fresh.qspBlocks[b].header.name, 33),
                      0);
        // Read without a chunk 28: the globals' defaults.
        EXPECT_EQ(read->data.globals.vpPreset.vpGlobalFlag, 1);
        EXPECT_EQ(read->data.globals.switchRecord.value, 60);
    }
}

TEST_F(PerfOld, TrackSetOfTheSecondPosition)
{
    SPerfDataQ7M2C d;
    d.trackSetA.tracks[3].sound = 0x1234;
    Bytes slot;
    // The leading 4 is the index the reader stores under, so the record copied from slot 6 of d
    // arrives in slot 4.
    Put32(slot, 4);
    AppendRecord(slot, d.trackSetA.slots[6]);
    // The offset skips the 4 index bytes, 8 bytes of the record and the high byte of the type,
    // which is stored first.
    slot[4 + 8 + 1] = 0x55;  // type low byte
    Bytes track;
    Put32(track, 3);
    STrackParams t;
    t.sound = 0x4321;
    AppendRecord(track, t);
    const Bytes set = Chunk(22, 0, 0, 0,
                            Chunk(23, 0, 0, 0,
                                  Cat({Chunk(16, 0, 0, 8, Bytes(9, 0)), Chunk(7, 0, 0, 8, slot),
                                       Chunk(9, 0, 0, 8, track)})));
    // Position 1 fills trackSetB and its copy and sets only the B flag. The 0x1234 in d is never
    // written to the data, so track 3 of trackSetA has to read as 0.
    auto read = LoadOld<SPerfDataQ7M2C>(ItemData(set), 7, 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data.trackSetB.tracks[3].sound, 0x4321u);
    EXPECT_EQ(read->data.trackSetCopyB.tracks[3].sound, 0x4321u);
    EXPECT_EQ(read->data.trackSetB.slots[4].type & 0xFF, 0x55);
    EXPECT_EQ(read->data.trackSetCopyFlagB, 257);
    EXPECT_EQ(read->data.trackSetCopyFlagA, 0);
    EXPECT_EQ(read->data.trackSetA.tracks[3].sound, 0u);
    // A set child other than 7, 9, 16 and 19 fails the set.
    const Bytes bad = Chunk(22, 0, 0, 0, Chunk(23, 0, 0, 0, Chunk(25, 0, 0, 8, {})));
    EXPECT_EQ(LoadOld<SPerfDataQ7M2C>(ItemData(bad), 7, 1), nullptr);
}

TEST_F(PerfOld, KindThree)
{
    // Q7M2C writes no track set: the empty performance chunk, and failure.
    bool ok = true;
    const Bytes m2 = WriteOld(SPerfDataQ7M2C(), 3, 0, nullptr, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(m2, Chunk(0, 0, 0, 0, Chunk(1, 0, 0, 0, {})));

    // Each set carries a mark of its own, 0x11 in track 1 of the first and 0x22 in track 2 of the
    // second, so the read shows which set was written. The slot type is set in the first alone but
    // expected at both positions.
    SPerfDataQ7M1C d;
    d.trackSetA.slots[9].type = 0x8033;
    d.trackSetA.tracks[1].sound = 0x11;
    d.trackSetB.tracks[2].sound = 0x22;
    // Kept for comparison, because writing position 1 puts out the first set's slots, and these
    // must not be left behind in trackSetB of the image.
    const SPerfDataQ7M1C before = d;
    for (uint8_t position : {0, 1}) {
        SCOPED_TRACE(position);
        const Bytes first = WriteOld(d, 3, position);
        // Saving changes nothing in the image.
        EXPECT_EQ(RecordBytes(d.trackSetB.slots[9]), RecordBytes(before.trackSetB.slots[9]));
        auto read = LoadOld<SPerfDataQ7M1C>(first, 3, position);
        ASSERT_NE(read, nullptr);
        const SOldTrackSet& set = position == 0 ? read->data.trackSetA : read->data.trackSetB;
        EXPECT_EQ(set.slots[9].type, 0x8033);  // the first set's slots
        EXPECT_EQ(set.tracks[1].sound, position == 0 ? 0x11u : 0u);
        EXPECT_EQ(set.tracks[2].sound, position == 0 ? 0u : 0x22u);
        // The second set is written with the slots of the first, which its
        // own item does not carry.
        read->data.trackSetA.slots = d.trackSetA.slots;
        EXPECT_EQ(WriteOld(read->data, 3, position), first);
    }
}

TEST_F(PerfOld, Q7M1CReadingRules)
{
    Bytes transpose = Chunk(2, 0, 0, 0, Chunk(5, 0, 0, 0, Chunk(6, 0, 0, 8, Bytes{3, 0xFE})));
    struct Row {
        const char* name;
        Bytes item;
        bool ok;
        const char* name1;  // block 1's name after the read
        uint32_t record21;  // block 1's record 21 value 0
    };
    // The rules differ from Q7M2C: a chunk 25 inside a part body, skipped there, fails the whole
    // read here. Release 1 is also treated in two ways: a record 21 is passed over and the read
    // goes on, while a track set or a set track fails it.
    const Row rows[] = {
        {"part body with id byte 11",
         ItemData(Chunk(3, 0, 0, 0, Chunk(11, 0, 0, 0, Chunk(15, 0, 0, 8, Header(1, "Eleven"))))),
         true, "Eleven", 0},
        {"part body holding a chunk 25",
         ItemData(Chunk(3, 0, 0, 0,
                        Chunk(10, 0, 0, 0,
                              Cat({Chunk(15, 0, 0, 8, Header(1, "X")), Chunk(25, 0, 0, 8, {})})))),
         false, "", 0},
        {"record 21 of release 1 passed over",
         ItemData(Chunk(
             3, 0, 0, 0,
             Chunk(10, 0, 0, 0, Cat({Chunk(15, 0, 0, 8, Header(1, "R")), Record21(1, 0, 9)})))),
         true, "R", 0},
        {"record 21 of release 0 stored",
         ItemData(Chunk(
             3, 0, 0, 0,
             Chunk(10, 0, 0, 0, Cat({Chunk(15, 0, 0, 8, Header(1, "R")), Record21(0, 0, 9)})))),
         true, "R", 9},
        {"track set of release 1", ItemData(Chunk(22, 0, 1, 0, {})), false, "", 0},
        {"set track of release 1",
         ItemData(Chunk(22, 0, 0, 0, Chunk(23, 0, 0, 0, Chunk(9, 0, 1, 8, Bytes(250, 0))))), false,
         "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto read = LoadOld<SPerfDataQ7M1C>(row.item, 7);
        // Stops at the first row with the wrong outcome; the name and record checks apply only to
        // rows that were read.
        ASSERT_EQ(read != nullptr, row.ok);
        if (!read) continue;
        EXPECT_STREQ(reinterpret_cast<const char*>(read->data.qspBlocks[1].header.name), row.name1);
        EXPECT_EQ(read->data.qspBlocks[1].record21[0], row.record21);
    }
    // One transpose value: the first byte into both, written twice.
    auto read = LoadOld<SPerfDataQ7M1C>(ItemData(transpose), 7);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data.commonSection.transpose.masterTranspose1, 3);
    EXPECT_EQ(read->data.commonSection.transpose.masterTranspose2, 3);
    const Bytes written = WriteOld(read->data, 7);
    // This is a complete chunk 6: four id bytes, the length 2, then the value 3 twice. The 0xFE of
    // the input is gone.
    const Bytes expected = {6, 0, 0, 8, 0, 0, 0, 2, 3, 3};
    EXPECT_NE(std::search(written.begin(), written.end(), expected.begin(), expected.end()),
              written.end());
}

TEST_F(PerfOld, StorageReadsAndWritesTheFileBankNumbering)
{
    // Style banks 10 to 12 belong to a file whose bank offset is 10, so bank 11 is stored as 11 -
    // 10 = 1.
    const std::string banks = "<BANK name='U'><STYLES1 bankFrom='10' bankTo='12' "
                              "posCount='4'><FILE bankOffset='10'/></STYLES1></BANK>";
    for (const char* loader : {"Q7M2C", "Q7M1C"}) {
        SCOPED_TRACE(loader);
        auto product = entrytest::EntryProduct(0, loader, banks);
        CProductVersion* version = product->GetVersion(0);
        // The generation comes from the product version, so the same steps run for both loaders.
        const int g = version->GetPerformanceGeneration();
        auto perf = std::make_unique<SingleStylePerfStorage>(g, g, L"Perf", 7, 1, 2);
        ASSERT_EQ(perf->GetGeneration(), g);
        EXPECT_EQ(perf->GetTargetVersion(0), 1);
        EXPECT_TRUE(perf->SetStyleBank(11));
        perf->SetTargetBank(version->GetBank(0));
        const entrytest::Written first = entrytest::WriteOne(*perf, 0);
        ASSERT_TRUE(first.ok);
        EXPECT_EQ(perf->GetStyleBank(), 11);  // restored after the write
        // Reading goes the other way: with the version at hand, the 1 in the file becomes style
        // bank 11 again.
        auto read =
            CreateStylePerfStorage(*entrytest::MakeItem(first.id, first.data, 7, 1, 2), version);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetGeneration(), g);
        EXPECT_EQ(read->GetStyleBank(), 11);
        // The storage just read needs the same target bank as the first, so that its write
        // converts 11 to 1 again and the bytes can match.
        read->SetTargetBank(version->GetBank(0));
        EXPECT_EQ(entrytest::WriteOne(*read, 0).data, first.data);
        // In the file the bank is 1.
        const Bytes style = {4, 0, 1, 8, 0, 0, 0, 0x4D, 0, 0, 0, 15, 1};
        EXPECT_NE(std::search(first.data.begin(), first.data.end(), style.begin(), style.end()),
                  first.data.end());
    }
}
