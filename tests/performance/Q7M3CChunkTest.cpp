/*
 * Checks the codec that turns performance data into nested chunks and back. A test either writes
 * an SPerfDataQ7M3C with WriteImage and loads the result, or builds chunk bytes by hand with the
 * helpers below and passes them to Load, which returns null when the read fails. Loaded data is
 * then compared field by field, through Dump, or by writing it again. The hand-built inputs cover
 * older layouts that are upgraded on reading, damaged or unknown chunks, and a body version newer
 * than the codec reads.
 */
#include <cstring>

#include "PerfTestSupport.h"
#include "performance/EventTextChunk.h"

using namespace perftest;

namespace {

using Lumora::Perf::ChunkId;

// Offset of a child chunk with the given id bytes inside bytes written by
// the codec (searched from `from`); npos when absent.
size_t Find(const Bytes& b, std::initializer_list<uint8_t> id, size_t from = 0)
{
    // The loop condition adds the needle length to i instead of subtracting it from b.size(): both
    // are unsigned, and a buffer shorter than the id would otherwise wrap to a huge limit.
    const Bytes needle(id);
    for (size_t i = from; i + needle.size() <= b.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), b.begin() + i)) return i;
    // npos is the largest size_t, so callers must rule it out before adding the result to an
    // iterator; the tempo test does so with ASSERT_NE, which ends the test at once.
    return std::string::npos;
}

// A style part chunk 4 of version 0 or 1 (release 0): bank, position, tempo
// byte and the triples all set to {5, 6, 7}.
Bytes OldStylePart(uint8_t version, uint8_t release, uint8_t bank, uint8_t position, uint8_t tempo)
{
    // The body is 4 + 4 + 24 + 15 * 3 = 77 bytes. Version and release go into the chunk id alone,
    // so the same body serves every form, and those two id bytes decide how the bank is read.
    Bytes body;
    Put32(body, 15);
    body.insert(body.end(), {bank, position, 0, tempo});
    body.insert(body.end(), 24, 0);
    for (int i = 0; i < 15; ++i) body.insert(body.end(), {5, 6, 7});
    return Chunk(4, version, release, 0x08, body);
}

Bytes Globals(uint8_t flag, uint8_t bank, uint8_t position)
{
    // Chunk 28 only holds children, so its fourth id byte is 0; chunks 27 and 26 hold data and
    // have 8 there. The other builders keep the same split, and ReadResults expects a failure when
    // data chunk 6 comes with 0.
    return Chunk(28, 0, 0, 0,
                 Cat({Chunk(27, 0, 0, 8, {flag, bank, position}), Chunk(26, 0, 0, 8, {1, 60})}));
}

Bytes QSPBlock(uint32_t index, const char* name)
{
    // The header is 4 + 33 + 4 = 41 bytes. The name is padded with zeros to 33 bytes, so it may
    // have at most 32 characters if a terminating zero is to remain; the block test reads it back
    // as a C string.
    Bytes header;
    Put32(header, index);
    Bytes nameBytes(33, 0);
    std::memcpy(nameBytes.data(), name, std::strlen(name));
    header.insert(header.end(), nameBytes.begin(), nameBytes.end());
    Put32(header, 0);
    return Chunk(3, 0, 0, 0, Chunk(10, 1, 0, 0, Chunk(15, 0, 0, 8, header)));
}

Bytes CommonBody(uint8_t version, const Bytes& children)
{
    // Only the inner chunk 5 takes the version; the outer chunk 2 stays at 0, since another
    // version there makes the whole read fail. For chunk 5, version 0 can start an upgrade, 1 is
    // the current form and 2 is refused as newer.
    return Chunk(2, 0, 0, 0, Chunk(5, version, 0, 0, children));
}

}  // namespace

class Q7M3CChunk : public PerfTest {};

TEST_F(Q7M3CChunk, FullyPopulatedRoundTripIsByteExact)
{
    BankSevenResolver resolver;
    CResourceLink::SetResolver(&resolver);
    // Kinds 7 and 1 both carry the full data. Kind 11 would not survive this round trip, because
    // it writes an empty performance chunk, as a later test shows.
    for (uint8_t kind : {uint8_t(7), uint8_t(1)}) {
        SCOPED_TRACE(kind == 7 ? "style performance" : "single performance");
        const SPerfDataQ7M3C source = Populated(kind);
        const Bytes first = WriteImage(source, kind);
        auto read = Load(first, kind);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Dump(read->data), Dump(source));
        EXPECT_TRUE(read->data.styleLink.Equals(source.styleLink));
        // Dump compares the values that were read; writing them again also compares bytes, so data
        // that loads correctly but is written differently the second time fails here.
        EXPECT_EQ(WriteImage(read->data, kind), first);
        // Every chunk 31 comes back, in order.
        ASSERT_EQ(read->data.commonSection.chunk31.size(), 2u);
        EXPECT_EQ(read->data.commonSection.chunk31, source.commonSection.chunk31);
    }
}

TEST_F(Q7M3CChunk, TempoAboveTheByteRangeTravelsInChunk32)
{
    SPerfDataQ7M3C data;
    // 300 does not fit the single tempo byte of chunk 4. The writer puts 250 there, not the low
    // eight bits (300 - 256 = 44), and stores the full value in chunk 32.
    data.stylePart.tempo = 300;
    const Bytes written = WriteImage(data, 7);
    // chunk 4: 15, the empty link (0, FF, FF, FF, "", "", length 0), byte,
    // then the tempo byte.
    const size_t style = Find(written, {4, 2, 0, 8});
    ASSERT_NE(style, std::string::npos);
    // Adding 8 skips four id bytes and four size bytes. The tempo byte is at index 15 of the body:
    // 4 bytes for the 15, 10 for the empty link and 1 more come before it.
    const Bytes styleBody(written.begin() + style + 8, written.begin() + style + 8 + 19);
    EXPECT_EQ(styleBody,
              Bytes({0, 0, 0, 15, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 250, 0, 0, 0}));
    const size_t full = Find(written, {32, 0, 0, 8});
    ASSERT_NE(full, std::string::npos);
    const Bytes fullBody(written.begin() + full + 8, written.begin() + full + 8 + 18);
    // Here the tempo takes two bytes, high byte first: 1 and 0x2C give 256 + 44 = 300.
    EXPECT_EQ(fullBody, Bytes({0, 0, 0, 15, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1, 0x2C, 0}));
    auto read = Load(written, 7);
    ASSERT_NE(read, nullptr);
    // Both chunks are in the image, so 300 shows that the value of chunk 32 wins over the 250 in
    // chunk 4.
    EXPECT_EQ(read->data.stylePart.tempo, 300);
}

TEST_F(Q7M3CChunk, StylePartForms)
{
    struct Row {
        const char* name;
        Bytes children;
        uint8_t bank;
        uint8_t position;
        uint16_t tempo;
    };
    // The mapper turns bank 3 into 23 and answers -1 for the rest. Version 0 release 0 keeps bank
    // 3, release 1 converts it to 23, and bank 9 ends as 255, which is -1 in a byte. The last row
    // has 1, 0x10 = 272 as tempo in chunk 32; its empty link leaves bank and position at 255, and
    // the chunk 4 behind it must not replace them.
    SetStyleBankMapperForTest([](int bank) { return bank == 3 ? 23 : -1; });
    // clang-format off
    const Row rows[] = {
        {"version 0 release 0", OldStylePart(0, 0, 3, 4, 99), 3, 4, 99},
        {"version 1 release 1 converts the bank", OldStylePart(1, 1, 3, 4, 99), 23, 4, 99},
        {"release 1 without a conversion", OldStylePart(1, 1, 9, 4, 99), 255, 4, 99},
        {"chunk 4 after chunk 32 is not read",
         Cat({Chunk(32, 0, 0, 8, Cat({Bytes{0, 0, 0, 15, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1, 0x10},
                                     Bytes(24 + 45, 0)})),
              OldStylePart(0, 0, 3, 4, 99)}),
         255, 255, 272},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto read = Load(ItemData(row.children), 7);
        // A failed load has to end the test here, because the checks below dereference read; the
        // trace gives the name of the row.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->data.stylePart.styleBank, row.bank);
        EXPECT_EQ(read->data.stylePart.stylePosition, row.position);
        EXPECT_EQ(read->data.stylePart.tempo, row.tempo);
    }
    // The triple rule: triples 4-14 lose their first byte, 11-14 take the
    // others from triple 0.
    auto read = Load(ItemData(OldStylePart(0, 0, 3, 4, 99)), 7);
    ASSERT_NE(read, nullptr);
    for (int i = 0; i < kTriples; ++i) {
        SCOPED_TRACE(i);
        // Every triple goes in as {5, 6, 7}, so the second and third values are 6 and 7 whether
        // kept or taken from triple 0. Only the first value shows a change, from triple 4 on.
        EXPECT_EQ(read->data.stylePart.triples[i][0], i < 4 ? 5 : 0);
        EXPECT_EQ(read->data.stylePart.triples[i][1], 6);
        EXPECT_EQ(read->data.stylePart.triples[i][2], 7);
    }
}

TEST_F(Q7M3CChunk, ReadResults)
{
    struct Row {
        const char* name;
        Bytes data;
        bool ok;
    };
    const Bytes goodBlock = QSPBlock(0, "A");
    const Bytes badCommon = CommonBody(1, Chunk(6, 0, 0, 8, {1}));  // transpose cut short
    // A known id fails when its version or release byte differs: chunk 2 with version 1 and chunk
    // 3 with release 1 are errors, while the unknown id 99 is passed over. In the last row the
    // size field says 40, but only 4 bytes follow it.
    const Row rows[] = {
        {"empty performance chunk", ItemData({}), true},
        {"last child unreadable", ItemData(Cat({goodBlock, badCommon})), false},
        // Formerly only the last handled child decided the result.
        {"earlier child unreadable", ItemData(Cat({badCommon, goodBlock})), false},
        {"common section with a wrong id", ItemData(Chunk(2, 1, 0, 0, {})), false},
        {"QSP block with a wrong id", ItemData(Chunk(3, 0, 1, 0, {})), false},
        {"item child of another version", Chunk(0, 1, 0, 0, Chunk(1, 0, 0, 0, {})), false},
        {"performance chunk of another version", Chunk(0, 0, 0, 0, Chunk(1, 1, 0, 0, {})), false},
        {"unknown children are skipped", ItemData(Chunk(99, 3, 3, 8, {1, 2, 3})), true},
        {"typed record in a container", ItemData(CommonBody(1, Chunk(6, 0, 0, 0, {}))), false},
        {"style part of version 3", ItemData(OldStylePart(3, 0, 1, 1, 1)), false},
        {"chunk size beyond the data", Bytes{0, 0, 0, 0, 0, 0, 0, 40, 1, 0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only success or failure is compared; what a successful read contains is left to the
        // other tests.
        EXPECT_EQ(Load(row.data, 7) != nullptr, row.ok);
    }
}

TEST_F(Q7M3CChunk, GlobalsAndBlocks)
{
    // Without a chunk 28 the globals must hold flag 1, bank 0 and position 0.
    auto withoutGlobals = Load(ItemData(QSPBlock(1, "One")), 7);
    ASSERT_NE(withoutGlobals, nullptr);
    EXPECT_EQ(withoutGlobals->data.globals.vpPreset.vpGlobalFlag, 1);
    EXPECT_EQ(withoutGlobals->data.globals.vpPreset.vpPresetBank, 0);
    EXPECT_EQ(withoutGlobals->data.globals.vpPreset.vpPresetPosition, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(withoutGlobals->data.qspBlocks[1].header.name),
                 "One");
    // The key of block i is kept at originKeys[i + 1]: loading block 1 fills entry 2, and entry 1,
    // the place for block 0, stays at its default.
    EXPECT_EQ(withoutGlobals->data.originKeys[2], (SPerfKey{7, 1, 2}));
    EXPECT_EQ(withoutGlobals->data.originKeys[1], SPerfKey());
    // What the block's body leaves out comes from the image's scratch part.
    const SPerfPart& sparse = withoutGlobals->data.qspBlocks[1];
    // None of these values is in the input, because the block's chunk 10 holds nothing but the
    // header chunk 15.
    EXPECT_EQ(sparse.record16.value, 6u);
    EXPECT_EQ(sparse.tracks[0].mode, 0x304u);
    EXPECT_EQ(sparse.tracks[1].mode, 0x300u);

    auto withGlobals = Load(ItemData(Globals(5, 8, 9)), 7);
    ASSERT_NE(withGlobals, nullptr);
    EXPECT_EQ(withGlobals->data.globals.vpPreset.vpGlobalFlag, 1) << "a flag reads as 0 or 1";
    EXPECT_EQ(withGlobals->data.globals.vpPreset.vpPresetBank, 8);

    SPerfDataQ7M3C fresh;
    // An index outside the blocks is not an error: the load succeeds, and the result dumps exactly
    // like a fresh object.
    auto index9 = Load(ItemData(QSPBlock(9, "Nine")), 7);
    ASSERT_NE(index9, nullptr);
    Bytes expected = Dump(fresh);
    EXPECT_EQ(Dump(index9->data), expected) << "a block index of 9 changes nothing";
}

TEST_F(Q7M3CChunk, OtherKindsWriteAnEmptyPerformanceChunk)
{
    // The source is fully populated, yet kind 11 leaves only chunk 0 with an empty chunk 1 inside.
    const Bytes written = WriteImage(Populated(7), 11);
    EXPECT_EQ(written, Chunk(0, 0, 0, 0, Chunk(1, 0, 0, 0, {})));
}

TEST_F(Q7M3CChunk, InlineInsertEffectsAreReadToTheEndOfTheTrackChunk)
{
    SPerfDataQ7M3C data = Populated(7);
    // Five inserts are more than the two a fresh STrackParams has. They follow the fixed part of
    // the record, and the reader takes one after another until the chunk ends, so the chunk size
    // decides how many there are.
    data.commonSection.tracks[0].inserts.resize(5);
    data.commonSection.tracks[0].inserts[4].type = 1234;
    const Bytes written = WriteImage(data, 7);
    auto read = Load(written, 7);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->data.commonSection.tracks[0].inserts.size(), 5u);
    EXPECT_EQ(read->data.commonSection.tracks[0].inserts[4].type, 1234);

    // A track chunk whose last insert effect is cut short fails.
    Bytes track;
    Put32(track, 0);
    Lumora::Perf::AppendRecord(track, STrackParams());
    // An insert record takes 1 + 2 + 64 + 3 = 70 bytes. After the two complete default ones, 10
    // more bytes begin a third that cannot be finished; the load must fail rather than drop them.
    track.insert(track.end(), 10, 0);
    EXPECT_EQ(Load(ItemData(CommonBody(1, Chunk(9, 1, 0, 8, track))), 7), nullptr);
}

TEST_F(Q7M3CChunk, KeyboardTrackFlagFollowsTheSection)
{
    Bytes styleTrack;
    Put32(styleTrack, 2);
    STrackParams marked;
    // The flag goes in as 1, but a track of the common section must come back with 0: the section
    // decides it, not the stored byte.
    marked.group[STrackParams::kKeyboardFlag] = 1;
    // Without inserts the record ends after its fixed part, 238 - 2 * 70 = 98 bytes. The track
    // must then come back with an empty list, not with the two default inserts.
    marked.inserts.clear();
    Lumora::Perf::AppendRecord(styleTrack, marked);
    auto read = Load(ItemData(CommonBody(1, Chunk(9, 1, 0, 8, styleTrack))), 7);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data.commonSection.tracks[2].group[STrackParams::kKeyboardFlag], 0);
    EXPECT_TRUE(read->data.commonSection.tracks[2].inserts.empty());
}

TEST_F(Q7M3CChunk, NewerCommonBodyIsRefused)
{
    bool newer = false;
    EXPECT_EQ(Load(ItemData(CommonBody(2, {})), 7, &newer), nullptr);
    EXPECT_TRUE(newer);
    // The flag is still true from the load above, so this call also checks that Load sets it back
    // to false when the failure has another cause.
    EXPECT_EQ(Load(ItemData(CommonBody(1, Chunk(6, 0, 0, 8, {1}))), 7, &newer), nullptr);
    EXPECT_FALSE(newer) << "a plain failure";

    // The storage keeps such an item unchanged instead of dropping it.
    // clang-format off
    auto product = entrytest::EntryProduct(0, "Q7M3C");
    // The block named Keep could be read on its own, but the version 2 body beside it cannot. The
    // item is therefore kept whole, and the bytes written out must equal these, including chunk
    // 77.
    const Bytes data = ItemData(Cat({QSPBlock(0, "Keep"), CommonBody(2, Chunk(77, 0, 0, 8, {1, 2}))}));
    // clang-format on
    auto perf = Lumora::Ordivo::CreateStylePerfStorage(*Item(data, 7), product->GetVersion(0));
    ASSERT_NE(perf, nullptr);
    EXPECT_EQ(perf->GetGeneration(), 0);
    const entrytest::Written out = entrytest::WriteOne(*perf, 0);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.data, data);
    EXPECT_EQ(out.id[1], 2);
}

TEST_F(Q7M3CChunk, VersionZeroCommonBodyIsUpgraded)
{
    // Effect slots 0-2 as version 0 writes them, slot 3 routed to style
    // track 1 (track number 5) in its first insert position.
    auto slot = [](uint32_t index, uint8_t on, uint8_t insertSlot, uint8_t insertTrack,
                   uint16_t type) {
        // A slot takes 4 + 8 + 2 + 64 = 78 bytes: the index, eight single bytes, the type with its
        // high byte first, and parameter bytes that all hold index + 1.
        Bytes b;
        Put32(b, index);
        b.insert(b.end(), {0, 0, on, 255, insertSlot, insertTrack, 255, 0});
        b.push_back(static_cast<uint8_t>(type >> 8));
        b.push_back(static_cast<uint8_t>(type));
        b.insert(b.end(), 64, static_cast<uint8_t>(index + 1));
        return Chunk(7, 0, 0, 8, b);
    };
    // Slots 0 to 2 belong to the masters of the same number, slots 3 and 4 to track inserts. The
    // track number minus 4 is the index of the style track, so 5 leads to tracks[1] and 6 to
    // tracks[2]. Insert slots count from 1, so 1 asks for inserts[0].
    const Bytes children =
        Cat({slot(0, 1, 0, 255, 70), slot(1, 1, 0, 255, 26), slot(2, 0, 0, 255, 65),
             slot(3, 1, 1, 5, 10), slot(4, 1, 1, 6, 160)});
    auto read = Load(ItemData(CommonBody(0, children)), 7);
    ASSERT_NE(read, nullptr);
    const SPStyleData& c = read->data.commonSection;
    EXPECT_EQ(c.version, 1);
    EXPECT_EQ(c.masters[0].type, 70);
    EXPECT_EQ(c.masters[1].type, 26);
    EXPECT_EQ(c.masters[2].type, 0) << "slot 2 is off: master 2 keeps its default";
    // Track 1 got slot 3 in its first position, track 2 slot 4 forced into
    // the second (an effect number 154-170).
    EXPECT_TRUE(c.tracks[1].inserts[0].on);
    EXPECT_EQ(c.tracks[1].inserts[0].type, 10);
    EXPECT_EQ(c.tracks[2].inserts[1].type, 160);
    EXPECT_EQ(c.tracks[2].inserts[0].type, 0);
    for (int t = 0; t < kStyleTracks; ++t)
        for (const CInsertFX& fx : c.tracks[t].inserts) {
            // This also holds for positions that no slot filled: the upgrade gives every insert
            // the index of its track plus 4, the numbering the slots use.
            EXPECT_EQ(fx.track, t + 4);
            EXPECT_EQ(fx.slotA, 4);
        }

    // A version-0 body that already carries master effects is current.
    Bytes entry;
    // A chunk 29 in the body holds the upgrade back. Track 0 shows it: an upgrade would have set
    // its insert's track to 0 + 4 = 4, while -1 means it was not touched.
    Lumora::Perf::AppendRecord(entry, SMasterEntry{0, CMasterFX()});
    auto current = Load(ItemData(CommonBody(0, Chunk(29, 0, 0, 8, entry))), 7);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->data.commonSection.version, 1);
    EXPECT_EQ(current->data.commonSection.tracks[0].inserts[0].track, -1) << "no upgrade ran";
}

TEST_F(Q7M3CChunk, VersionZeroUpgradeFoldsTheTrackLevelsIntoTheSends)
{
    // Style tracks 0 and 1 rescale their sends (byte 28 is 0) at first send
    // level 64; effect slot 3 is routed to track 1 (track number 5), whose
    // sub-record 3 has the first amount 100.
    auto track = [](uint32_t index, uint8_t amount) {
        // Both tracks get the same levels and amounts and differ only in their index, so different
        // results can come only from the routed slot.
        Bytes b;
        Put32(b, index);
        STrackParams t;
        t.group[STrackParams::kRescaleSwitch] = 0;
        t.Level1() = 64;
        t.Level2() = 0;
        t.Level3() = 0;
        t.sends[3][STrackParams::kAmount1] = amount;
        Lumora::Perf::AppendRecord(b, t);
        return Chunk(9, 0, 0, 8, b);
    };
    Bytes slot;
    Put32(slot, 3);
    slot.insert(slot.end(), {4, 1, 1, 255, 1, 5, 255, 0, 0, 10});
    slot.insert(slot.end(), 64, 0);
    const Bytes children = Cat({track(0, 100), track(1, 100), Chunk(7, 0, 0, 8, slot)});
    auto read = Load(ItemData(CommonBody(0, children)), 7);
    ASSERT_NE(read, nullptr);
    const STrackParams& receiving = read->data.commonSection.tracks[1];
    EXPECT_EQ(receiving.inserts[0].type, 10);
    // A level of 64 leaves the amount as it is: 100 * 64 = 6400, and shifting right by 6 gives 100
    // again.
    EXPECT_EQ(receiving.sends[3][STrackParams::kAmount1], (100 * 64) >> 6);
    EXPECT_EQ(receiving.Level1(), 0) << "the level is folded into the amount, not kept beside it";
    const STrackParams& other = read->data.commonSection.tracks[0];
    // No slot is routed to track 0, so its sub-record 3 ends at 0 although it began with the same
    // 100.
    EXPECT_EQ(other.sends[3][STrackParams::kAmount1], 0);
    EXPECT_EQ(other.Level1(), 0);
}

TEST_F(Q7M3CChunk, VersionZeroQSPPartIsUpgraded)
{
    Bytes header;
    Put32(header, 1);
    header.insert(header.end(), 33, 0);
    Put32(header, 0);
    auto slot = [](uint32_t index, uint8_t on, uint8_t slotA, uint16_t type) {
        Bytes b;
        Put32(b, index);
        // In a part the fourth of these bytes names the receiving track directly, without the
        // offset of 4 used in the common body: slot 3 with a 2 there ends in tracks[2]. Slots 0
        // and 1 have 255 there and go to the masters.
        b.insert(b.end(), {0, 0, on, slotA, 0, 255, 255, 0});
        b.push_back(static_cast<uint8_t>(type >> 8));
        b.push_back(static_cast<uint8_t>(type));
        b.insert(b.end(), 64, 0);
        return Chunk(7, 0, 0, 8, b);
    };
    const Bytes body = Cat({Chunk(15, 0, 0, 8, header), slot(0, 1, 255, 71), slot(1, 1, 255, 27),
                            slot(2, 0, 255, 0), slot(3, 1, 2, 99)});
    auto read = Load(ItemData(Chunk(3, 0, 0, 0, Chunk(10, 0, 0, 0, body))), 7);
    ASSERT_NE(read, nullptr);
    const SPerfPart& part = read->data.qspBlocks[1];
    EXPECT_EQ(part.version, 1);
    EXPECT_EQ(part.masters[0].type, 71);
    EXPECT_EQ(part.masters[1].type, 27);
    EXPECT_EQ(part.tracks[2].inserts[0].type, 99);
    // Inserts of an upgraded part keep track -1, unlike those of the common section, which receive
    // a track number.
    EXPECT_EQ(part.tracks[2].inserts[0].track, -1);
}

TEST_F(Q7M3CChunk, TrackSetsAreReadIntoTheirCopies)
{
    Bytes track;
    Put32(track, 3);
    STrackParams t;
    t.sound = 0x12345678;
    // The volume differs from the 127 expected below, so a reader that copied the whole record
    // into set A would be noticed.
    t.volume = 1;
    t.inserts.clear();
    Lumora::Perf::AppendRecord(track, t);
    const Bytes set = Chunk(22, 0, 0, 0, Chunk(23, 1, 0, 0, Chunk(9, 1, 0, 8, track)));
    // Both loads get the same bytes and differ only in the last argument: 0 puts the set into A
    // and its copy, 1 puts it into B and leaves the copy flag of A at 0.
    auto first = Load(ItemData(set), 7, nullptr, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data.trackSetA.tracks[3].sound, 0x12345678u);
    EXPECT_EQ(first->data.trackSetA.tracks[3].volume, 127) << "only the sound is taken";
    EXPECT_EQ(first->data.trackSetCopyFlagA, 257);
    EXPECT_EQ(first->data.trackSetCopyA.tracks[3].sound, 0x12345678u);
    auto second = Load(ItemData(set), 7, nullptr, 1, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->data.trackSetB.tracks[3].sound, 0x12345678u);
    EXPECT_EQ(second->data.trackSetCopyFlagB, 257);
    EXPECT_EQ(second->data.trackSetCopyFlagA, 0);
}
