/*
 * Checks the single records found inside performance chunks, without a chunk around them, and the
 * shared codec settings. ParseRecord and RecordBytes are held against bytes written out by hand,
 * which fixes layout and defaults. Further tests cover the send arithmetic of STrackParams, where
 * amounts are multiplied by levels and kept in 8 bits, and the default effect parameters. The
 * settings outlive a single call, so their test depends on the order of its steps.
 */
#include <cstring>
#include <string>

#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "PerfTestSupport.h"

using namespace perftest;
using Lumora::Perf::AppendRecord;
using Lumora::Perf::ParseRecord;
using Lumora::Perf::RecordBytes;

class Q7M3CRecords : public PerfTest {};

TEST_F(Q7M3CRecords, InsertEffectFromBytes)
{
    // The record is 1 + 2 + 64 + 3 = 70 bytes. The type has its high byte first, 0x0046 = 70, and
    // the last byte is read as signed, so 0xFF becomes track -1.
    Bytes bytes = {1, 0x00, 0x46};
    bytes.insert(bytes.end(), 64, 0x11);
    bytes.insert(bytes.end(), {3, 4, 0xFF});
    CBoundedReader in(bytes.data(), bytes.size());
    CInsertFX fx;
    ASSERT_TRUE(ParseRecord(in, fx));
    EXPECT_TRUE(fx.on);
    EXPECT_EQ(fx.type, 70);
    EXPECT_EQ(fx.slotA, 3);
    EXPECT_EQ(fx.slotB, 4);
    EXPECT_EQ(fx.track, -1);
    EXPECT_EQ(fx.params.bytes[63], 0x11);
    // Nothing may be left over: inserts follow one another in a track chunk, and a wrong length
    // would shift the start of the next one.
    EXPECT_TRUE(in.AtEnd());

    // Any non-zero byte is on; a record cut short fails.
    bytes[0] = 0x80;
    CBoundedReader again(bytes.data(), bytes.size());
    ASSERT_TRUE(ParseRecord(again, fx));
    EXPECT_TRUE(fx.on);
    // Writing does not bring 0x80 back; any value that reads as on is written as 1.
    EXPECT_EQ(RecordBytes(fx)[0], 1);
    // One byte less cuts off only the track, the last field, and the record must still be refused.
    CBoundedReader shortIn(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(ParseRecord(shortIn, fx));
}

TEST_F(Q7M3CRecords, SerialisedForms)
{
    struct Row {
        const char* name;
        Bytes bytes;
        Bytes expected;
    };
    SPadRecord pad;
    // The three values take four bytes when written, with a 0 before the last: 2, 5, 0, 7.
    pad.ref = {2, 5, 7};
    STrackParams track;
    const Bytes padBytes = RecordBytes(pad);
    const Bytes trackBytes = RecordBytes(track);
    const Bytes slotBytes = RecordBytes(SEffectSlot());
    // clang-format off
    const Row rows[] = {
        {"pad reference", Bytes(padBytes.begin(), padBytes.begin() + 4), {2, 5, 0, 7}},
        {"pad defaults", Bytes(padBytes.begin() + 4, padBytes.end()),
         {100, 64, 127, 127, 0, 0, 0, 0, 0, 0, 90}},
        {"extra defaults", RecordBytes(SExtraParams()),
         {0, 8, 0, 4, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x56, 0x1E, 0x01, 0x26, 0x00,
          0x01, 0x01, 0x01, 0x5E, 0x01, 0x1C}},
        {"track head", Bytes(trackBytes.begin(), trackBytes.begin() + 16),
         {0, 0, 3, 0, 0, 127, 0, 127, 0, 0, 0, 0, 127, 64, 64, 0}},
        {"effect slot head", Bytes(slotBytes.begin(), slotBytes.begin() + 10),
         {0xFF, 0xFF, 0, 255, 0, 0xFF, 255, 0, 0, 0}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.bytes, row.expected);
    }
    // The two default inserts take 2 * 70 = 140 of the 238 bytes and the fixed part the other 98;
    // the index in chunk 9 adds 4.
    EXPECT_EQ(trackBytes.size(), 238u) << "chunk 9 holds 242 bytes with the index";
    EXPECT_EQ(track.inserts.size(), 2u);
}

TEST_F(Q7M3CRecords, SendRescale)
{
    struct Row {
        const char* name;
        uint8_t rescaleSwitch;
        bool ifUsed;
        uint8_t amount1;    // sub-record 0's first amount before
        uint8_t expected1;  // after
        uint8_t level1After;
    };
    // Sub-record 0 has weight 12, so 127 * 64 * 12 / 8192 gives 11, and the level drops to 0. With
    // the switch at 1 nothing changes. RescaleSendsIfUsed treats a first group of nothing but 64
    // as unused: the amount becomes 0 and the level stays at 64.
    const Row rows[] = {
        {"rescaled", 0, false, 127, 11, 0},
        {"switch off keeps the amounts", 1, false, 127, 127, 64},
        {"if used, first group used", 0, true, 127, 11, 0},
        {"if used, first group all neutral", 0, true, 64, 0, 64},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        STrackParams t;
        t.group[STrackParams::kRescaleSwitch] = row.rescaleSwitch;
        t.Level1() = 64;
        // All first amounts get the neutral 64 before sub-record 0 receives its own, so that one
        // alone decides whether the group counts as used.
        for (auto& send : t.sends) send[STrackParams::kAmount1] = 64;
        t.sends[0][STrackParams::kAmount1] = row.amount1;
        if (row.ifUsed)
            t.RescaleSendsIfUsed();
        else
            t.RescaleSends();
        EXPECT_EQ(t.sends[0][STrackParams::kAmount1], row.expected1);
        EXPECT_EQ(t.Level1(), row.level1After);
    }
    STrackParams t;
    t.group[STrackParams::kRescaleSwitch] = 0;
    // Three amounts are followed by their three levels. No weight applies here, and each product
    // is shifted right by 6: 100 * 64 gives 100, 128 * 127 gives 254, and 255 * 200 gives 796,
    // whose low 8 bits are 28.
    t.SetSendAmounts(3, 100, 128, 255, 64, 127, 200);
    EXPECT_EQ(t.sends[3][STrackParams::kAmount1], 100);
    EXPECT_EQ(t.sends[3][STrackParams::kAmount2], (128 * 127) >> 6 & 0xFF) << "kept to 8 bits";
    EXPECT_EQ(t.sends[3][STrackParams::kAmount3], (255 * 200) >> 6 & 0xFF);
    t.ClearSends();
    EXPECT_EQ(t.sends[3][STrackParams::kAmount1], 0);
}

// Every amount of every group, with levels that carry the products past 8
// bits: each result keeps its low 8 bits (the weights 12, 64, 32, 64, 64, 50,
// 50, 50 of the first group; 64 for sub-record 1's second amount, the other
// second amounts cleared; 96 for every third amount).
TEST_F(Q7M3CRecords, RescaleSendsKeepsTheLowEightBits)
{
    // Each expected value is amount * level * weight / 8192, rounded down and cut to 8 bits. In
    // the first row weight 12 gives 255 * 255 * 12 / 8192 = 95, and weight 64 gives 508, which
    // leaves 252. The first, second and third amounts use Level1, Level2 and Level3 in turn.
    struct Row {
        const char* name;
        uint8_t amount, level1, level2, level3;
        uint8_t first[8];
        uint8_t second[8];
        uint8_t third;
    };
    // clang-format off
    const Row rows[] = {
        {"full amounts and levels wrap", 255, 255, 200, 255,
         {95, 252, 254, 252, 252, 140, 140, 140},  // 508 and 396 wrap to 252 and 140
         {0, 142, 0, 0, 0, 0, 0, 0},               // 398 wraps to 142
         250},                                     // 762 wraps to 250
        {"amounts 100, levels 40 stay below 8 bits", 100, 40, 40, 40,
         {5, 31, 15, 31, 31, 24, 24, 24},
         {0, 31, 0, 0, 0, 0, 0, 0},
         46},
        {"level 0 clears every amount", 255, 0, 0, 0, {}, {}, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        STrackParams t;
        t.group[STrackParams::kRescaleSwitch] = 0;
        t.Level1() = row.level1;
        t.Level2() = row.level2;
        t.Level3() = row.level3;
        for (auto& send : t.sends) {
            send[STrackParams::kAmount1] = row.amount;
            send[STrackParams::kAmount2] = row.amount;
            send[STrackParams::kAmount3] = row.amount;
        }
        t.RescaleSends();
        for (int i = 0; i < STrackParams::kSends; ++i) {
            SCOPED_TRACE("sub-record " + std::to_string(i));
            EXPECT_EQ(t.sends[i][STrackParams::kAmount1], row.first[i]);
            EXPECT_EQ(t.sends[i][STrackParams::kAmount2], row.second[i]);
            EXPECT_EQ(t.sends[i][STrackParams::kAmount3], row.third);
        }
        // The levels are cleared because they are now part of the amounts. With the switch still
        // at 0, a second run would multiply by these zeros and clear every amount, as the last row
        // shows.
        EXPECT_EQ(t.Level1(), 0);
        EXPECT_EQ(t.Level2(), 0);
        EXPECT_EQ(t.Level3(), 0);
    }
}

TEST_F(Q7M3CRecords, DefaultEffectTable)
{
    struct Row {
        uint16_t type;
        uint16_t stored;
    };
    // Type 71 is the odd one: it is stored as 0x8047, which is 0x47 = 71 with the top bit set.
    const Row rows[] = {{189, 189}, {70, 70}, {26, 26}, {65, 65}, {71, 0x8047}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        CFX fx;
        SetDefaultEffect(fx, row.type);
        EXPECT_EQ(fx.type, row.stored);
        // Stays all zero for type 71, whose 64 parameter bytes must then be zero too; the other
        // rows replace it with the library's default block.
        FXParamBlock expected{};
        if (row.type == row.stored) {
            ASSERT_TRUE(FXGetLibInterface()->GetDefaultBlock(row.type, expected));
        }
        EXPECT_EQ(std::memcmp(fx.params.bytes, expected.bytes, 64), 0);
    }
}

TEST_F(Q7M3CRecords, CodecSettings)
{
    // The settings keep their values between calls, so the reset comes first; otherwise values
    // left from before could hide that generation 2 assigns nothing.
    ResetQ7M3CDecoderStatics();
    EXPECT_EQ(GetQ7M3CSettings().commonBody.version, 0);
    EXPECT_EQ(GetQ7M3CSettings().insertsPerTrack, 255);
    SetQ7M3CDecoderStatics(2);
    EXPECT_EQ(GetQ7M3CSettings().stylePart.version, 0) << "only generation 3 assigns them";
    SetQ7M3CDecoderStatics(3);
    const SQ7M3CSettings& s = GetQ7M3CSettings();
    EXPECT_EQ(s.stylePart.version, 2);
    EXPECT_EQ(s.trackParams.version, 1);
    EXPECT_EQ(s.commonBody.version, 1);
    EXPECT_EQ(s.qspPart.version, 1);
    EXPECT_EQ(s.trackSet.version, 1);
    EXPECT_EQ(s.mastersOfCommon, kDefaultMastersOfCommon);
    EXPECT_EQ(s.mastersPerQSPPart, kDefaultMastersPerPart);
    EXPECT_EQ(s.insertsPerTrack, kDefaultInsertsPerTrack);
    // Generation 2 does not undo anything either: the style part version stays at the 2 that
    // generation 3 assigned.
    SetQ7M3CDecoderStatics(2);
    EXPECT_EQ(GetQ7M3CSettings().stylePart.version, 2);
}
