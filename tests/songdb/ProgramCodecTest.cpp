// Program and drum-kit records: version table, the stored layout of every
// version byte by byte, the conversions of old versions, refused input and
// read-upgrade-write round trips, and records in chunks.
#include "songdb/ProgramCodec.h"
#include "songdb/ProgramRecords.h"

#include "platform/Chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace SoundRecord;

namespace {

using Bytes = std::vector<uint8_t>;

// A record block from the C heap, as the storages hold it.
class CRecordBlock {
public:
    explicit CRecordBlock(uint32_t size = kMinimumSize)
        : data(static_cast<uint8_t*>(std::calloc(size, 1)))
    {}
    ~CRecordBlock() { std::free(data); }
    CRecordBlock(const CRecordBlock&) = delete;
    CRecordBlock& operator=(const CRecordBlock&) = delete;

    uint8_t* get() const { return data; }
    uint8_t*& ref() { return data; }
    uint8_t& operator[](uint32_t at) { return data[at]; }

private:
    uint8_t* data;
};

// An empty program image with voices voice entries.
void MakeProgram(CRecordBlock& rec, uint32_t voices)
{
    rec.ref() = static_cast<uint8_t*>(std::realloc(rec.get(), kProgramCapacity));
    std::memset(rec.get(), 0, kProgramCapacity);
    rec[kVoiceInfo] = static_cast<uint8_t>(voices);
}

// An empty drum-kit image without voices, with count long key entries.
void MakeDrumKit(CRecordBlock& rec, uint32_t count)
{
    rec.ref() = static_cast<uint8_t*>(std::realloc(rec.get(), kDrumKitCapacity));
    std::memset(rec.get(), 0, kDrumKitCapacity);
    rec[kFlags] = kDrumKitFlag;
    rec[7] = 127;
    Set16(rec.get() + kKeyCount, static_cast<uint16_t>(count | kLongEntriesFlag));
}

Bytes Write(const uint8_t* record, int version, uint8_t flag = 0, const std::string& name = "PIANO",
            uint32_t header = 0x0102)
{
    Bytes out;
    EXPECT_TRUE(CProgramCodec::GetInstance().WriteRecord(record, version, header, flag, name, out));
    return out;
}

struct SReadResult {
    uint32_t consumed = 0;
    uint32_t header = 0xDEAD;
    uint8_t flag = 0xEE;
};

SReadResult Read(CRecordBlock& rec, int version, const Bytes& data,
                 CProgramCodec& codec = CProgramCodec::GetInstance())
{
    SReadResult r;
    r.consumed = codec.ReadRecord(rec.ref(), version, data.data(), data.size(), r.header, r.flag);
    return r;
}

// Equal byte strings, or where they first differ.
::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& want)
{
    if (got == want) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    // clang-format off
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size()
                                                 << ", first difference at " << at;
    if (at < got.size() && at < want.size()) failure << ": " << int(got[at]) << " instead of " << int(want[at]);
    // clang-format on
    return failure;
}

// ---- versions ---------------------------------------------------------------

// Chunk types, versions and releases and the codec versions they name.
struct SVersionCase {
    uint8_t type, version, release;
    int codec;
};

// clang-format off
const SVersionCase kVersionCases[] = {
    {7, 0, 0, 0},   {7, 0, 2, 1},  {7, 0, 3, 2},  {7, 0, 4, 3},   {16, 0, 0, 4},
    {16, 1, 0, 5},  {16, 2, 7, 6}, {16, 3, 0, 7}, {16, 4, 1, 8},  {16, 5, 9, 9},
    // refused
    {7, 0, 1, -1},  {7, 0, 5, -1}, {7, 1, 0, -1}, {16, 0, 1, -1}, {16, 6, 0, -1},
    {16, 255, 0, -1}, {8, 0, 0, -1}, {0, 0, 0, -1},
};
// clang-format on

TEST(ProgramCodecVersion, ChunkIdsNameCodecVersions)
{
    for (const auto& c : kVersionCases) {
        EXPECT_EQ(CProgramCodec::GetCodecVersion(c.type, c.version, c.release), c.codec)
            << int(c.type) << "/" << int(c.version) << "/" << int(c.release);
    }
}

TEST(ProgramCodecVersion, NoVersionIsRefused)
{
    CRecordBlock rec;
    MakeProgram(rec, 1);
    const Bytes before(rec.get(), rec.get() + kMinimumSize);
    for (int version : {-1, 10, 100}) {
        Bytes out{0xAA};
        EXPECT_FALSE(CProgramCodec::GetInstance().WriteRecord(rec.get(), version, 0, 0, "X", out));
        EXPECT_EQ(out, Bytes{0xAA});
        const SReadResult r = Read(rec, version, Bytes(600, 0));
        EXPECT_EQ(r.consumed, 0u);
        EXPECT_EQ(r.header, 0xDEADu);
        EXPECT_EQ(Bytes(rec.get(), rec.get() + kMinimumSize), before);
    }
    Bytes out;
    EXPECT_FALSE(CProgramCodec::GetInstance().WriteRecord(nullptr, 9, 0, 0, "X", out));
}

TEST(ProgramCodecVersion, CodecStartsWithExtendedEntries)
{
    EXPECT_EQ(CProgramCodec::GetInstance().GetExtendedEntries(), 1);
    EXPECT_EQ(CProgramCodec::GetInstance().GetKeyEntrySize(), 34u);
    EXPECT_EQ(CProgramCodec(0).GetKeyEntrySize(), 26u);
}

// ---- record head --------------------------------------------------------------

// Where the fields before the voice entries lie in the stored record of each
// version (no voices): the name, record byte 0, the first parameter block,
// the block size and count, bytes 300 and 306, the six bytes from 308, bytes
// 314 to 327, and the end.
struct SHeadLayout {
    int version;
    uint32_t name, byte0, blocks, blockSize, blockCount, byte300, byte306, byte308, byte314, end;
};

// clang-format off
const SHeadLayout kHeads[] = {
    {0, 0, 16, 22, 17, 2, 56, 59, 0, 60, 74},
    {1, 0, 16, 24, 17, 2, 58, 61, 0, 62, 76},
    {2, 0, 16, 24, 17, 2, 58, 61, 0, 63, 77},
    {3, 0, 16, 24, 17, 2, 58, 61, 63, 69, 83},
    {4, 2, 18, 26, 66, 2, 158, 161, 163, 169, 183},
    {5, 2, 18, 26, 66, 2, 158, 161, 163, 169, 186},
    {6, 2, 18, 26, 67, 4, 294, 300, 302, 308, 325},
    {7, 0, 2, 10, 67, 4, 278, 284, 286, 292, 309},
    {8, 0, 2, 14, 67, 4, 282, 288, 290, 296, 313},
    {9, 0, 2, 14, 67, 4, 282, 288, 290, 296, 313},
};
// clang-format on

class ProgramCodecHead : public ::testing::TestWithParam<SHeadLayout> {};

// Marks every stored field of the head with its own value and checks the
// whole stored record byte by byte.
TEST_P(ProgramCodecHead, StoredLayoutIsByteExact)
{
    const SHeadLayout& h = GetParam();
    const int v = h.version;
    CRecordBlock rec;
    MakeProgram(rec, 0);
    Bytes want(h.end, 0);
    auto mark = [&](uint32_t at, uint8_t value, uint32_t stored) {
        rec[at] = value;
        want.at(stored) = value;
    };
    if (v >= 4) {
        want[0] = 0x01;
        want[1] = 0x02;
    }
    if (v <= 6) std::memcpy(&want[h.name], "PIANO           ", 16);

    mark(0, 0x41, h.byte0);
    mark(5, 0x45, h.byte0 + 5);
    if (v >= 1) mark(7, 0x47, h.byte0 + 7);
    if (v >= 8) {
        mark(8, 0x48, h.byte0 + 8);
        mark(11, 0x4B, h.byte0 + 11);
    }
    for (uint32_t i = 0; i < h.blockCount; ++i) {
        const uint32_t at = kParamBlocks + i * kParamBlockSize;
        const uint32_t stored = h.blocks + i * h.blockSize;
        const uint8_t id = static_cast<uint8_t>(0x10 * (i + 1));
        if (v >= 4) {
            mark(at, id, stored);
            mark(at + 4, id + 4, stored + 1);
            mark(at + 20, id + 5, stored + 17);
            mark(at + 67, id + 7, stored + 64);
            mark(at + 68, id + 8, stored + 65);
        } else {
            mark(at + 4, id + 4, stored);
            mark(at + 19, id + 5, stored + 15);
            mark(at + 68, id + 8, stored + 16);
        }
        if (v >= 6) mark(at + 69, id + 9, stored + 66);
    }
    mark(300, 0x30, h.byte300);
    mark(303, 0x33, h.byte300 + 1);
    mark(304, 0x34, h.byte300 + 2);
    if (v >= 6) {
        mark(305, 0x35, h.byte300 + 3);
        mark(301, 0x31, h.byte300 + 4);
        mark(302, 0xF2, h.byte300 + 5);
    }
    mark(kVoiceInfo, 0x80, h.byte306);  // drawbar, no voices
    if (v >= 3) {
        const uint32_t order[] = {308, 309, 310, 313, 311, 312};
        for (uint32_t i = 0; i < 6; ++i)
            mark(order[i], static_cast<uint8_t>(0x60 + order[i] - 308), h.byte308 + i);
    }
    mark(314, 0x14, h.byte314);
    mark(327, 0x27, h.byte314 + 13);
    if (v >= 5) {
        Set16(rec.get() + 328, 0x1234);
        want[h.byte314 + 14] = 0x12;
        want[h.byte314 + 15] = 0x34;
        mark(330, 0x3A, h.byte314 + 16);
    }

    EXPECT_EQ(Write(rec.get(), v), want);

    // Read back: every stored field returns, and writing again is identical.
    CRecordBlock back;
    const SReadResult r = Read(back, v, want);
    ASSERT_EQ(r.consumed, h.end);
    EXPECT_EQ(r.flag, 0);
    for (uint32_t at : {0u, 5u, 300u, 303u, 304u, 306u, 314u, 327u})
        EXPECT_EQ(back[at], rec[at]) << at;
    EXPECT_EQ(Write(back.get(), v), want);
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, ProgramCodecHead, ::testing::ValuesIn(kHeads),
                         [](const auto& info) { return "v" + std::to_string(info.param.version); });

// What a version that does not store a field gives after reading.
TEST(ProgramCodecDefaults, UnstoredHeadFieldsTakeDefaults)
{
    for (const SHeadLayout& h : kHeads) {
        const int v = h.version;
        SCOPED_TRACE(v);
        CRecordBlock rec;
        ASSERT_EQ(Read(rec, v, Bytes(h.end, 0)).consumed, h.end);
        EXPECT_EQ(rec[6], 0);
        EXPECT_EQ(rec[7], v >= 1 ? 0 : 127);
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t at = kParamBlocks + i * kParamBlockSize;
            EXPECT_EQ(rec[at], v < 4 && i < 2 ? 1 : 0);
            EXPECT_EQ(rec[at + 69], v < 6 && i < 2 ? 1 : 0);
        }
        EXPECT_EQ(rec[302], v < 6 ? 255 : 0);
        EXPECT_EQ(rec[309], v < 3 ? 128 : 0);
        EXPECT_EQ(rec[311], v < 3 ? 128 : 0);
        EXPECT_EQ(Get16(rec.get() + 328), v < 5 ? 15 : 0);
        EXPECT_EQ(rec[330], v < 5 ? 5 : 0);
    }
}

TEST(ProgramCodecHeader, OldVersionsImplyTheirHeaderWord)
{
    const uint32_t implied[] = {1, 2, 2, 4};
    for (const SHeadLayout& h : kHeads) {
        CRecordBlock rec;
        Bytes data(h.end, 0);
        if (h.version >= 4) {
            data[0] = 0xAB;
            data[1] = 0xCD;
        }
        const SReadResult r = Read(rec, h.version, data);
        ASSERT_EQ(r.consumed, h.end);
        EXPECT_EQ(r.header, h.version < 4 ? implied[h.version] : 0xABCDu) << h.version;
    }
}

TEST(ProgramCodecHeader, NameIsCutOrPaddedToSixteenBytes)
{
    CRecordBlock rec;
    MakeProgram(rec, 0);
    const struct {
        std::string name;
        const char* stored;
    } cases[] = {
        {"", "                "},
        {"Grand Piano", "Grand Piano     "},
        {"A name of twenty ch", "A name of twenty"},
        {std::string("\xC9t\xE9", 3), "\xC9t\xE9             "},
    };
    for (const auto& c : cases) {
        Bytes out;
        ASSERT_TRUE(CProgramCodec::GetInstance().WriteRecord(rec.get(), 6, 0, 0, c.name, out));
        EXPECT_EQ(std::string(out.begin() + 2, out.begin() + 18), c.stored);
    }
    // Version 7 on stores no name.
    EXPECT_EQ(Write(rec.get(), 7, 0, "Grand Piano").size(), 309u);
}

TEST(ProgramCodecHeader, SelectedVoiceAboveTheVoiceCountIsDropped)
{
    const struct {
        uint8_t voices, selected, kept;
    } cases[] = {{2, 0, 0}, {2, 2, 2}, {2, 3, 0}, {0, 1, 0}, {63, 63, 63}};
    for (const auto& c : cases) {
        CRecordBlock rec;
        MakeProgram(rec, c.voices);
        rec[kSelectedVoice] = c.selected;
        const Bytes data = Write(rec.get(), 9);
        CRecordBlock back;
        ASSERT_EQ(Read(back, 9, data).consumed, data.size());
        EXPECT_EQ(back[kSelectedVoice], c.kept) << int(c.voices) << " " << int(c.selected);
    }
}

// ---- voice entries ----------------------------------------------------------------

// Where the fields of a voice entry lie in each version, counted from the
// entry's start: the size of one half of its head, then the positions of
// voice bytes 39, 43, 46, 50, reference 3, byte 156 and byte 170, and the
// entry's size.
struct SVoiceLayout {
    int version;
    uint32_t half, byte39, byte43, byte46, byte50, ref3, byte156, byte170, size;
};

// clang-format off
const SVoiceLayout kVoiceLayouts[] = {
    {0, 4, 12, 12, 12, 12, 116, 117, 126, 152},   {1, 12, 30, 30, 30, 30, 134, 135, 146, 172},
    {2, 12, 30, 30, 30, 38, 142, 143, 154, 180},  {3, 12, 31, 31, 31, 35, 139, 140, 151, 177},
    {4, 12, 31, 31, 31, 35, 139, 140, 151, 177},  {5, 12, 31, 33, 33, 37, 141, 142, 153, 179},
    {6, 14, 35, 37, 39, 43, 147, 148, 159, 191},  {7, 14, 35, 37, 39, 43, 147, 148, 159, 191},
    {8, 14, 35, 39, 41, 45, 149, 150, 163, 195},  {9, 15, 37, 41, 43, 47, 151, 153, 166, 198},
};
// clang-format on

class ProgramCodecVoice : public ::testing::TestWithParam<SVoiceLayout> {};

TEST_P(ProgramCodecVoice, StoredLayoutIsByteExact)
{
    const SVoiceLayout& l = GetParam();
    const int v = l.version;
    const uint32_t head = kHeads[v].end;
    CRecordBlock rec;
    MakeProgram(rec, 1);
    uint8_t* voice = rec.get() + kVoices;
    Bytes want(head + l.size, 0);
    uint8_t* stored = want.data() + head;
    want[kHeads[v].byte306] = 1;
    if (v >= 4) {
        want[0] = 0x01;
        want[1] = 0x02;
    }
    if (v <= 6) std::memcpy(&want[kHeads[v].name], "PIANO           ", 16);
    auto mark = [&](uint32_t at, uint8_t value, uint32_t pos) {
        voice[at] = value;
        stored[pos] = value;
    };

    // Head halves: 8 bytes (from version 1), a word, a byte, a reference,
    // two bytes (from version 6).
    const uint32_t k = v >= 1 ? 8 : 0;
    const uint32_t r = v >= 9 ? 2 : 1;
    for (uint32_t half = 0; half < 2; ++half) {
        const uint32_t at = half * 16;
        const uint32_t pos = half * l.half;
        const uint8_t id = half ? 0x80 : 0x00;
        if (v >= 1) {
            mark(at, id | 0x01, pos);
            mark(at + 7, id | 0x07, pos + 7);
        }
        Set16(voice + at + 8, half ? 0x0456 : 0x0123);
        mark(at + 12, id | 0x0C, pos + k + 2);
        Set16(voice + at + 10, static_cast<uint16_t>(258 * (half ? 7 : 5)));
        if (v >= 9) {
            stored[pos + k + 3] = half ? 0x07 : 0x05;
            stored[pos + k + 4] = half ? 0x0E : 0x0A;
        } else {
            stored[pos + k + 3] = half ? 7 : 5;
        }
        // The first half's flag bytes are set; below version 6 they travel in
        // the word's bits 14 and 15.
        uint16_t word = half ? 0x0456 : 0x0123;
        if (!half) {
            voice[at + 13] = 0x01;
            voice[at + 14] = 0x11;
            if (v >= 6) {
                stored[pos + k + 3 + r] = 0x01;
                stored[pos + k + 4 + r] = 0x11;
            } else {
                word |= 0xC000;
            }
        }
        stored[pos + k] = static_cast<uint8_t>(word >> 8);
        stored[pos + k + 1] = static_cast<uint8_t>(word);
    }

    const uint32_t b32 = 2 * l.half;
    mark(32, 0x32, b32);
    mark(33, 0x33, b32 + 1);
    mark(35, 0x35, b32 + 3);
    if (v >= 1) mark(37, 0x37, b32 + 5);
    if (v >= 3) mark(38, 0x38, b32 + 6);

    voice[41] = 4;  // mode code 2 below version 8
    voice[42] = 0x42;
    if (v >= 8) {
        stored[l.byte39 + 2] = 4;
        stored[l.byte39 + 3] = 0x42;
    } else if (v >= 5) {
        stored[l.byte39] = 2;
        stored[l.byte39 + 1] = 0x42;
    }
    if (v >= 6) {
        mark(43, 0x43, l.byte43);
        mark(44, 0xC4, l.byte43 + 1);
    }
    if (v >= 2) {
        mark(46, 0x46, l.byte46);
        mark(49, 0x49, l.byte46 + 3);
    }
    if (v == 2) {
        const uint8_t filler[] = {127, 127, 1, 0};
        std::memcpy(stored + l.byte46 + 4, filler, 4);
    }
    mark(50, 0x50, l.byte50);
    mark(71, 0x71, l.byte50 + 21);
    Set16(voice + 72, 0xABCD);
    stored[l.byte50 + 22] = 0xAB;
    stored[l.byte50 + 23] = 0xCD;
    mark(74, 0x74, l.byte50 + 24);
    mark(153, 0x53, l.byte50 + 103);
    Set16(voice + 154, 258 * 9);
    if (v >= 9) {
        stored[l.ref3] = 0x09;
        stored[l.ref3 + 1] = 0x12;
    } else {
        stored[l.ref3] = 9;
    }
    const uint32_t x = v >= 8 ? 2 : 0;
    mark(156, 0x56, l.byte156);
    mark(158, 0x58, l.byte156 + 2);
    if (v >= 8) {
        mark(159, 0x59, l.byte156 + 3);
        mark(160, 0x60, l.byte156 + 4);
    }
    mark(161, 0x61, l.byte156 + 3 + x);
    mark(166, 0x66, l.byte156 + 8 + x);
    if (v >= 1) {
        mark(167, 0x67, l.byte156 + 9 + x);
        mark(168, 0x68, l.byte156 + 10 + x);
    }
    mark(170, 0x70, l.byte170);
    mark(191, 0x91, l.byte170 + 21);
    if (v >= 6) {
        mark(192, 0x92, l.byte170 + 22);
        mark(197, 0x97, l.byte170 + 27);
    }
    mark(198, 0x98, l.size - 4);
    mark(201, 0xA1, l.size - 1);

    EXPECT_EQ(Write(rec.get(), v), want);

    CRecordBlock back;
    ASSERT_EQ(Read(back, v, want).consumed, want.size());
    const uint8_t* got = back.get() + kVoices;
    EXPECT_EQ(Get16(got + 8), 0x0123);
    EXPECT_EQ(got[13], v >= 6 ? 0x01 : 1);
    EXPECT_EQ(got[14], v >= 6 ? 0x11 : 8);
    EXPECT_EQ(Get16(got + 10), 258 * 5);
    EXPECT_EQ(Get16(got + 26), 258 * 7);
    EXPECT_EQ(Get16(got + 154), 258 * 9);
    EXPECT_EQ(got[41], v >= 5 ? 4 : 0);
    EXPECT_EQ(got[42], v >= 5 ? 0x42 : 0);
    EXPECT_EQ(Write(back.get(), v), want);
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, ProgramCodecVoice, ::testing::ValuesIn(kVoiceLayouts),
                         [](const auto& info) { return "v" + std::to_string(info.param.version); });

TEST(ProgramCodecDefaults, UnstoredVoiceFieldsTakeDefaults)
{
    for (const SVoiceLayout& l : kVoiceLayouts) {
        const int v = l.version;
        SCOPED_TRACE(v);
        const uint32_t head = kHeads[v].end;
        Bytes data(head + l.size, 0);
        data[kHeads[v].byte306] = 1;
        data[head + 2 * l.half + 2] = 0x34;  // voice byte 34
        data[head + 2 * l.half + 3] = 0x35;  // voice byte 35
        CRecordBlock rec;
        ASSERT_EQ(Read(rec, v, data).consumed, data.size());
        const uint8_t* voice = rec.get() + kVoices;
        EXPECT_EQ(voice[36], v < 1 ? 1 : 0);
        EXPECT_EQ(voice[37], v < 1 ? 127 : 0);
        EXPECT_EQ(voice[38], v < 3 ? 128 : 0);
        EXPECT_EQ(voice[43], v < 6 ? 15 : 0);
        EXPECT_EQ(voice[49], v < 2 ? 100 : 0);
        EXPECT_EQ(voice[167], v < 1 ? 0x34 : 0);
        EXPECT_EQ(voice[168], v < 1 ? 0x35 : 0);
        const uint8_t late[] = {1, 99, 0, 90, 0, 0};
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(voice[192 + i], v < 6 ? late[i] : 0) << i;
    }
}

// Stored position of voice byte 32 and of the mode code (byte 39's place).
uint32_t VoiceStart(int v) { return kHeads[v].end; }

// Voice bytes 39 to 42 below version 8: the mode code and the letter in
// byte 32, written and read back.
TEST(ProgramCodecConversions, ModeCodeAndLetter)
{
    const struct {
        int version;
        uint8_t b39, b40, b41;
        uint8_t storedB32, storedCode;
        uint8_t readB39, readB40, readB41;
    } cases[] = {
        // clang-format off
        {7, 1, 0, 0, 'a', 0, 1, 0, 0},    {7, 1, 1, 0, 'b', 0, 1, 1, 0},    {7, 2, 0, 0, 'c', 0, 2, 0, 0},
        {5, 1, 3, 5, 'b', 3, 1, 1, 5},    {6, 3, 0, 0, 0x32, 10, 3, 0, 0},  {6, 4, 0, 0, 0x32, 11, 4, 0, 0},
        {6, 5, 0, 0, 0x32, 12, 5, 0, 0},  {6, 0, 0, 1, 0x32, 1, 0, 0, 1},   {6, 0, 0, 2, 0x32, 13, 0, 0, 2},
        {6, 0, 0, 3, 0x32, 14, 0, 0, 3},  {6, 0, 0, 4, 0x32, 2, 0, 0, 4},   {6, 0, 0, 11, 0x32, 9, 0, 0, 11},
        // clang-format on
        // Byte 41 beyond the code table gives code 0.
        {6, 0, 0, 12, 0x32, 0, 0, 0, 0},
        {6, 0, 0, 255, 0x32, 0, 0, 0, 0},
        // Byte 39 of 6 or more has no code; byte 41 chooses.
        {6, 6, 0, 5, 0x32, 3, 0, 0, 5},
        // Below version 5 only the letter is written, and read back as a byte.
        {4, 1, 1, 7, 'b', 0, 0, 0, 0},
        {0, 2, 0, 0, 'c', 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(int(c.b41));
        const SVoiceLayout& l = kVoiceLayouts[c.version];
        CRecordBlock rec;
        MakeProgram(rec, 1);
        uint8_t* voice = rec.get() + kVoices;
        voice[32] = 0x32;
        voice[39] = c.b39;
        voice[40] = c.b40;
        voice[41] = c.b41;
        const Bytes data = Write(rec.get(), c.version);
        EXPECT_EQ(data[VoiceStart(c.version) + 2 * l.half], c.storedB32);
        if (c.version >= 5) {
            EXPECT_EQ(data[VoiceStart(c.version) + l.byte39], c.storedCode);
        }

        CRecordBlock back;
        ASSERT_EQ(Read(back, c.version, data).consumed, data.size());
        const uint8_t* got = back.get() + kVoices;
        EXPECT_EQ(got[39], c.readB39);
        EXPECT_EQ(got[40], c.readB40);
        EXPECT_EQ(got[41], c.readB41);
        const bool letterRead = c.version >= 5 && c.storedB32 != 0x32;
        EXPECT_EQ(got[32], letterRead ? 0 : c.storedB32);
    }
    // From version 8 the four bytes are stored as they are.
    CRecordBlock rec;
    MakeProgram(rec, 1);
    const uint8_t four[] = {1, 1, 200, 7};
    std::memcpy(rec.get() + kVoices + 39, four, 4);
    rec[kVoices + 32] = 0x32;
    const Bytes data = Write(rec.get(), 8);
    EXPECT_EQ(data[VoiceStart(8) + 2 * kVoiceLayouts[8].half], 0x32);
    EXPECT_EQ(Bytes(data.begin() + VoiceStart(8) + kVoiceLayouts[8].byte39,
                    data.begin() + VoiceStart(8) + kVoiceLayouts[8].byte39 + 4),
              Bytes(four, four + 4));
}

// Below version 6 the voice word carries the two flag bits.
TEST(ProgramCodecConversions, FlaggedVoiceWord)
{
    const struct {
        uint16_t word;
        uint8_t b13, b14;
        uint16_t stored;
        uint16_t readWord;
        uint8_t read13, read14;
    } cases[] = {
        // clang-format off
        {0x0123, 0, 0, 0x0123, 0x0123, 0, 0},     {0x0123, 1, 0, 0x4123, 0x0123, 1, 0},
        {0x0123, 3, 0, 0x4123, 0x0123, 1, 0},     {0x0123, 2, 0, 0x0123, 0x0123, 0, 0},
        {0x0123, 0, 0x01, 0x8123, 0x0123, 0, 8},  {0x0123, 0, 0x20, 0x0123, 0x0123, 0, 0},
        {0x0FFF, 1, 0x1F, 0xCFFF, 0x0FFF, 1, 8},  {0xF123, 0, 0, 0xF123, 0x0123, 1, 8},
        // clang-format on
    };
    for (const auto& c : cases) {
        CRecordBlock rec;
        MakeProgram(rec, 1);
        uint8_t* voice = rec.get() + kVoices;
        Set16(voice + 24, c.word);
        voice[29] = c.b13;
        voice[30] = c.b14;
        const Bytes data = Write(rec.get(), 3);
        const uint32_t at = VoiceStart(3) + kVoiceLayouts[3].half + 8;
        EXPECT_EQ(data[at] << 8 | data[at + 1], c.stored) << std::hex << c.word;

        CRecordBlock back;
        ASSERT_EQ(Read(back, 3, data).consumed, data.size());
        EXPECT_EQ(Get16(back.get() + kVoices + 24), c.readWord);
        EXPECT_EQ(back[kVoices + 29], c.read13);
        EXPECT_EQ(back[kVoices + 30], c.read14);
    }
}

// References below version 9 are stored as the value / 258.
TEST(ProgramCodecConversions, ReferencesKeepOnlyMultiplesOf258)
{
    const struct {
        uint16_t value, below9;
    } cases[] = {
        {0, 0},   {258, 258},  {258 * 100, 258 * 100}, {258 * 254, 258 * 254}, {259, 258},
        {257, 0}, {1000, 774}, {65535, 65532},
    };
    for (const auto& c : cases) {
        for (int v : {0, 5, 8, 9}) {
            CRecordBlock rec;
            MakeProgram(rec, 2);
            for (uint32_t at : {10u, 26u, 154u})
                Set16(rec.get() + kVoices + kVoiceSize + at, c.value);
            const Bytes data = Write(rec.get(), v);
            CRecordBlock back;
            ASSERT_EQ(Read(back, v, data).consumed, data.size());
            for (uint32_t at : {10u, 26u, 154u})
                EXPECT_EQ(Get16(back.get() + kVoices + kVoiceSize + at),
                          v >= 9 ? c.value : c.below9)
                    << "v" << v << " value " << c.value << " at " << at;
        }
    }
}

// ---- sizes -----------------------------------------------------------------------

TEST(ProgramCodecSizes, ProgramsOfEveryVersion)
{
    for (const SVoiceLayout& l : kVoiceLayouts) {
        for (uint32_t voices : {0u, 1u, 3u, 63u}) {
            CRecordBlock rec;
            MakeProgram(rec, voices);
            const Bytes data = Write(rec.get(), l.version);
            EXPECT_EQ(data.size(), kHeads[l.version].end + voices * l.size)
                << l.version << " " << voices;
            CRecordBlock back;
            EXPECT_EQ(Read(back, l.version, data).consumed, data.size());
            EXPECT_EQ(GetSize(back.get()), voices * kVoiceSize + 334);
        }
    }
}

TEST(ProgramCodecSizes, RecordSizes)
{
    CRecordBlock rec;
    MakeProgram(rec, 3);
    EXPECT_EQ(GetSize(rec.get()), 3 * 202 + 334u);
    rec[kVoiceInfo] = 0x80 | 1;  // the drawbar mark is no voice
    EXPECT_EQ(GetSize(rec.get()), 536u);
    MakeDrumKit(rec, 1);
    EXPECT_EQ(GetSize(rec.get()), 3128u + 8);
    Set16(rec.get() + kKeyCount, 10);
    EXPECT_EQ(GetSize(rec.get()), 3128u + 9 * 26);
    Set16(rec.get() + kKeyCount, kLongEntriesFlag | 256);
    EXPECT_EQ(GetSize(rec.get()), 3128u + 255 * 34 + 8);
    EXPECT_LE(GetSize(rec.get()), kDrumKitCapacity);
    Set16(rec.get() + kKeyCount, kLongEntriesFlag | 0x7FFF);  // bounded by the block
    EXPECT_EQ(GetSize(rec.get()), 3128u + 255 * 34 + 8);
}

// ---- refused input -----------------------------------------------------------------

// Every record cut short is refused and leaves the caller's block and
// results as they were.
TEST(ProgramCodecRefused, TruncatedRecordsOfEveryVersion)
{
    for (int v = 0; v <= 9; ++v) {
        CRecordBlock program;
        MakeProgram(program, 2);
        std::memset(program.get() + kVoices, 0x11, 2 * kVoiceSize);
        CRecordBlock kit;
        MakeDrumKit(kit, 3);
        kit[kVoiceInfo] = 1;
        for (const uint8_t* record : {program.get(), kit.get()}) {
            const Bytes data = Write(record, v, 1);
            CRecordBlock rec;
            std::memset(rec.get(), 0x5A, kMinimumSize);
            for (size_t cut = 0; cut < data.size(); ++cut) {
                const Bytes part(data.begin(), data.begin() + cut);
                const SReadResult r = Read(rec, v, part);
                ASSERT_EQ(r.consumed, 0u) << "v" << v << " cut " << cut;
                EXPECT_EQ(r.header, 0xDEADu);
                EXPECT_EQ(r.flag, 0xEE);
            }
            for (uint32_t i = 0; i < kMinimumSize; ++i) ASSERT_EQ(rec[i], 0x5A);
            EXPECT_EQ(Read(rec, v, data).consumed, data.size());
        }
    }
}

// Bytes after the record are not consumed.
TEST(ProgramCodecRefused, TrailingBytesAreLeft)
{
    CRecordBlock rec;
    MakeProgram(rec, 1);
    Bytes data = Write(rec.get(), 9);
    const size_t size = data.size();
    data.insert(data.end(), 40, 0xFF);
    CRecordBlock back;
    EXPECT_EQ(Read(back, 9, data).consumed, size);
}

TEST(ProgramCodecRefused, DrumKitWithMoreKeyEntriesThanItHolds)
{
    for (int v = 1; v <= 9; ++v) {
        for (uint16_t flag : {uint16_t(0), kLongEntriesFlag}) {
            SCOPED_TRACE(v);
            CRecordBlock kit;
            MakeDrumKit(kit, 256);
            Bytes data = Write(kit.get(), v, flag ? 1 : 0);
            CRecordBlock rec;
            ASSERT_EQ(Read(rec, v, data).consumed, data.size());
            EXPECT_EQ(GetKeyEntryCount(rec.get()), 256u);

            // The same record claiming more entries, with their bytes present.
            const size_t countAt = kHeads[v].end + (v >= 9 ? 1 : 0) + 128 * (v >= 9 ? 20 : 18);
            const size_t entrySize = (v >= 9 ? 24 : v >= 6 ? 22 : 12) + (flag ? 8 : 0);
            ASSERT_EQ(data.size(), countAt + 2 + 256 * entrySize);
            for (uint16_t count : {uint16_t(257), uint16_t(0x7FFF)}) {
                Bytes more = data;
                more[countAt] = static_cast<uint8_t>((count | flag) >> 8);
                more[countAt + 1] = static_cast<uint8_t>(count);
                more.resize(countAt + 2 + size_t(count) * entrySize, 0);
                CRecordBlock untouched;
                std::memset(untouched.get(), 0x5A, kMinimumSize);
                EXPECT_EQ(Read(untouched, v, more).consumed, 0u);
                for (uint32_t i = 0; i < kMinimumSize; ++i) ASSERT_EQ(untouched[i], 0x5A);
            }

            Set16(kit.get() + kKeyCount, static_cast<uint16_t>(257 | kLongEntriesFlag));
            Bytes out{0x77};
            EXPECT_FALSE(
                CProgramCodec::GetInstance().WriteRecord(kit.get(), v, 0, flag ? 1 : 0, "K", out));
            EXPECT_EQ(out, Bytes{0x77});
        }
    }
}

// ---- drum kits ---------------------------------------------------------------------

// Stored size of a key slot and of a key entry (without its extension).
uint32_t SlotSize(int v) { return v >= 9 ? 20 : 18; }
uint32_t EntrySize(int v) { return v >= 9 ? 24 : v >= 6 ? 22 : 12; }

uint8_t* KeyEntry(uint8_t* record, uint32_t index)
{
    return record + kKeyEntries + index * KeyEntrySize(record);
}

// A key entry with every field marked: value 4 is 3 steps above the centre,
// value 6 two below.
void MarkKeyEntry(uint8_t* e)
{
    e[0] = 0x10;
    e[1] = 0x02;
    Set16(e + 2, 0x1234);
    Set16(e + 4, 32768 + 3 * 330);
    Set16(e + 6, 32768 - 2 * 330);
    const uint8_t bytes[] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (uint8_t b : bytes) e[b] = static_cast<uint8_t>(0x10 + b);
    e[21] = 0x08;
    e[24] = 0x28;
    e[25] = 0x29;
    for (uint8_t i = 0; i < 8; ++i) e[26 + i] = static_cast<uint8_t>(0xE0 + i);
}

// The marked entry as each version stores it.
Bytes StoredMarkedEntry(int v)
{
    if (v >= 9)
        return {0x10, 0x02, 0x12, 0x34, 0x83, 0xDE, 0x18, 0x19, 0x1A, 0x1B, 0x1D, 0x1E,
                0x7D, 0x6C, 0x1C, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x08, 0x28, 0x29};
    if (v >= 6)
        return {0x10, 0x02, 0x12, 0x34, 0x03, 0x18, 0x19, 0x1A, 0x1B, 0x1D, 0x1E,
                0xFE, 0x1C, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x08, 0x28, 0x29};
    // Byte 21 travels as bit 0 of byte 1; a zero byte closes the entry.
    return {0x10, 0x03, 0x12, 0x34, 0x03, 0x18, 0x19, 0x1A, 0x1B, 0x1D, 0x1E, 0x00};
}

// A zeroed entry: the values at 4 and 6 go out as (0 - 32768) / 330 = -99.
Bytes StoredZeroEntry(int v)
{
    Bytes e(EntrySize(v), 0);
    if (v < 9) e[4] = 0x9D;
    if (v >= 6 && v < 9) e[11] = 0x9D;
    return e;
}

class ProgramCodecDrumKit : public ::testing::TestWithParam<int> {};

TEST_P(ProgramCodecDrumKit, StoredLayoutIsByteExact)
{
    const int v = GetParam();
    for (uint8_t flag : {0, 1}) {
        SCOPED_TRACE(int(flag));
        CRecordBlock kit;
        MakeDrumKit(kit, 2);
        kit[kKeyByte3098] = 0x98;
        uint8_t* slot = kit.get() + KeySlotOffset(0);
        Set16(slot, 0x0102);
        Set16(slot + 2, 0x0304);
        slot[4] = 0x44;
        slot[8] = 0x48;
        slot[9] = 0x49;
        slot[10] = 0x4A;
        slot[19] = 0x53;
        kit[KeySlotOffset(127) + 19] = 0x77;
        MarkKeyEntry(KeyEntry(kit.get(), 1));

        Bytes want(kHeads[v].end, 0);
        if (v >= 4) {
            want[0] = 0x01;
            want[1] = 0x02;
        }
        if (v <= 6) std::memcpy(&want[kHeads[v].name], "PIANO           ", 16);
        want[kHeads[v].byte0] = kDrumKitFlag;
        if (v >= 1) want[kHeads[v].byte0 + 7] = 127;
        if (v >= 9) want.push_back(0x98);
        Bytes slots(128 * SlotSize(v), 0);
        if (v >= 9) {
            const uint8_t first[] = {0x01, 0x02, 0x03, 0x04, 0x44, 0, 0, 0, 0x48, 0x49, 0x4A};
            std::memcpy(slots.data(), first, sizeof first);
            slots[19] = 0x53;
        } else if (v >= 6) {
            const uint8_t first[] = {0x01, 0x02, 0x44, 0, 0, 0, 0x48, 0x49, 0x4A};
            std::memcpy(slots.data(), first, sizeof first);
            slots[17] = 0x53;
        } else {
            // No byte 9; a zero byte closes each slot.
            const uint8_t first[] = {0x01, 0x02, 0x44, 0, 0, 0, 0x48, 0x4A};
            std::memcpy(slots.data(), first, sizeof first);
            slots[16] = 0x53;
        }
        slots[127 * SlotSize(v) + SlotSize(v) - (v < 6 ? 2 : 1)] = 0x77;
        want.insert(want.end(), slots.begin(), slots.end());
        want.push_back(flag ? 0x80 : 0x00);
        want.push_back(0x02);
        const Bytes zero = StoredZeroEntry(v);
        const Bytes marked = StoredMarkedEntry(v);
        want.insert(want.end(), zero.begin(), zero.end());
        if (flag) want.insert(want.end(), 8, 0);
        want.insert(want.end(), marked.begin(), marked.end());
        if (flag) {
            for (uint8_t i = 0; i < 8; ++i) want.push_back(static_cast<uint8_t>(0xE0 + i));
        }

        EXPECT_EQ(Write(kit.get(), v, flag), want);

        CRecordBlock back;
        const SReadResult r = Read(back, v, want);
        ASSERT_EQ(r.consumed, want.size());
        EXPECT_EQ(r.flag, flag);
        EXPECT_EQ(Write(back.get(), v, flag), want);
        // Fields an older version does not store take their defaults.
        const uint8_t* s = back.get() + KeySlotOffset(0);
        EXPECT_EQ(Get16(s + 2), v >= 9 ? 0x0304 : 0x7FFF);
        EXPECT_EQ(s[9], v >= 6 ? 0x49 : 96);
        const uint8_t* e = KeyEntry(back.get(), 1);
        EXPECT_EQ(Get16(e + 4), 32768 + 3 * 330);
        EXPECT_EQ(e[21], 0x08);
        if (v < 6) {
            EXPECT_EQ(Get16(e + 6), 8018);
            const uint8_t defaults[][2] = {{12, 10}, {15, 1}, {16, 99}, {17, 0}, {18, 90},
                                           {19, 0},  {20, 0}, {24, 15}, {25, 0}};
            for (const auto& d : defaults) EXPECT_EQ(e[d[0]], d[1]) << int(d[0]);
        } else {
            EXPECT_EQ(Get16(e + 6), 32768 - 2 * 330);
            EXPECT_EQ(e[25], 0x29);
        }
        // The extension bytes come back only when they were stored.
        EXPECT_EQ(e[26], flag ? 0xE0 : 0);
        EXPECT_EQ(e[33], flag ? 0xE7 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions1To9, ProgramCodecDrumKit, ::testing::Range(1, 10),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

// Below version 6 a key entry's byte 1 holds byte 21 in bit 0.
TEST(ProgramCodecDrumKits, SplitEntryFlags)
{
    const struct {
        uint8_t b1, b21, stored, read1, read21;
    } cases[] = {
        {0x00, 0x00, 0x00, 0x00, 0}, {0x02, 0x00, 0x02, 0x02, 0}, {0x00, 0x08, 0x01, 0x00, 8},
        {0x00, 0x20, 0x00, 0x00, 0}, {0x02, 0x1F, 0x03, 0x02, 8}, {0xFC, 0x00, 0xFC, 0x00, 0},
    };
    for (const auto& c : cases) {
        CRecordBlock kit;
        MakeDrumKit(kit, 1);
        KeyEntry(kit.get(), 0)[1] = c.b1;
        KeyEntry(kit.get(), 0)[21] = c.b21;
        const Bytes data = Write(kit.get(), 5);
        EXPECT_EQ(data[data.size() - 12 + 1], c.stored);
        CRecordBlock back;
        ASSERT_EQ(Read(back, 5, data).consumed, data.size());
        EXPECT_EQ(KeyEntry(back.get(), 0)[1], c.read1);
        EXPECT_EQ(KeyEntry(back.get(), 0)[21], c.read21);
    }
}

// A drum kit keeps one voice entry, stored once for every voice.
TEST(ProgramCodecDrumKits, OneVoiceEntryServesEveryVoice)
{
    CRecordBlock kit;
    MakeDrumKit(kit, 0);
    kit[kVoiceInfo] = 3;
    std::memset(kit.get() + kVoices + 50, 0x55, 22);
    const Bytes data = Write(kit.get(), 9);
    EXPECT_EQ(data.size(), kHeads[9].end + 3 * 198 + 1 + 128 * 20 + 2);
    for (uint32_t v = 0; v < 3; ++v) EXPECT_EQ(data[kHeads[9].end + v * 198 + 47], 0x55);

    Bytes changed = data;
    changed[kHeads[9].end + 2 * 198 + 47] = 0x66;  // the last one read wins
    CRecordBlock back;
    ASSERT_EQ(Read(back, 9, changed).consumed, changed.size());
    EXPECT_EQ(back[kVoices + 50], 0x66);
    EXPECT_EQ(back[kKeySlots], 0);  // the key slots follow the single entry
}

TEST(ProgramCodecDrumKits, BytesSixAndSevenAreResetOnReading)
{
    CRecordBlock kit;
    MakeDrumKit(kit, 0);
    kit[6] = 0x16;
    kit[7] = 0x17;
    const Bytes data = Write(kit.get(), 9);
    EXPECT_EQ(data[kHeads[9].byte0 + 6], 0x16);
    CRecordBlock back;
    ASSERT_EQ(Read(back, 9, data).consumed, data.size());
    EXPECT_EQ(back[6], 0);
    EXPECT_EQ(back[7], 127);
}

// The entries in memory are long with the extended codec, else as stored;
// writing long entries from short ones adds zero extension bytes.
TEST(ProgramCodecDrumKits, EntryFormInMemory)
{
    const struct {
        uint8_t extended, storedFlag;
        bool longInMemory;
    } cases[] = {{1, 0, true}, {1, 1, true}, {0, 0, false}, {0, 1, true}};
    for (const auto& c : cases) {
        CProgramCodec codec(c.extended);
        CRecordBlock kit;
        MakeDrumKit(kit, 2);
        MarkKeyEntry(KeyEntry(kit.get(), 1));
        const Bytes data = Write(kit.get(), 7, c.storedFlag);
        CRecordBlock back;
        const SReadResult r = Read(back, 7, data, codec);
        ASSERT_EQ(r.consumed, data.size());
        EXPECT_EQ(r.flag, c.storedFlag);
        EXPECT_EQ(HasLongKeyEntries(back.get()), c.longInMemory);
        EXPECT_EQ(GetKeyEntryCount(back.get()), 2u);
        EXPECT_EQ(KeyEntry(back.get(), 1)[0], 0x10);
        EXPECT_EQ(KeyEntry(back.get(), 1)[25], 0x29);
        // Written again in the stored form, the bytes are the same.
        EXPECT_EQ(Write(back.get(), 7, c.storedFlag), data);

        // Written long from whatever is in memory.
        const Bytes longForm = Write(back.get(), 7, 1);
        const Bytes extension(longForm.end() - 8, longForm.end());
        const Bytes marked = {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7};
        EXPECT_EQ(extension, c.storedFlag ? marked : Bytes(8, 0));
    }
}

// ---- version 0 drum kits -------------------------------------------------------------

// One 32-byte key: layer A, layer B, slot bytes 5, 6, 7, 8, 10, 11, the
// layer mode and a zero byte.
Bytes V0Key(const Bytes& layerA, const Bytes& layerB, uint8_t mode, uint8_t slotMark = 0)
{
    Bytes key = layerA;
    key.insert(key.end(), layerB.begin(), layerB.end());
    for (uint8_t b : {5, 6, 7, 8, 10, 11})
        key.push_back(slotMark ? static_cast<uint8_t>(slotMark + b) : 0);
    key.push_back(mode);
    key.push_back(0);
    return key;
}

TEST(ProgramCodecDrumKits, Version0KeysAndLayers)
{
    const Bytes markedLayer = StoredMarkedEntry(5);  // same 12 bytes as a layer
    const Bytes zeroLayer = StoredZeroEntry(5);      // value 4 stored as -99
    const Bytes layerF = {0x21, 0x00, 0x00, 0x01, 0x00, 1, 2, 3, 4, 5, 6, 0};
    const Bytes layerG = {0x22, 0x01, 0x00, 0x02, 0x63, 7, 8, 9, 10, 11, 12, 0};

    Bytes data(kHeads[0].end, 0);
    std::memcpy(&data[0], "PIANO           ", 16);
    data[kHeads[0].byte0] = kDrumKitFlag;
    Bytes keys = V0Key(markedLayer, zeroLayer, 1, 0x40);  // key 0: one entry, layer A
    Bytes key1 = V0Key(layerG, layerF, 0x40);             // key 1: two entries, F then G
    keys.insert(keys.end(), key1.begin(), key1.end());
    for (int key = 2; key < 128; ++key) {  // mode 0: two zero entries
        const Bytes k = V0Key(Bytes(12, 0), Bytes(12, 0), 0);
        keys.insert(keys.end(), k.begin(), k.end());
    }
    data.insert(data.end(), keys.begin(), keys.end());
    ASSERT_EQ(data.size(), 74u + 4096);

    CRecordBlock kit;
    const SReadResult r = Read(kit, 0, data);
    ASSERT_EQ(r.consumed, data.size());
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.header, 1u);
    EXPECT_EQ(GetKeyEntryCount(kit.get()), 1u + 2 + 126 * 2);
    EXPECT_TRUE(HasLongKeyEntries(kit.get()));

    const uint8_t* slot0 = kit.get() + KeySlotOffset(0);
    const uint8_t wantSlot0[20] = {0,    0,    0xFF, 0x7F, 1,   0x45, 0x46, 0x47, 0x48, 96,
                                   0x4A, 0x4B, 127,  127,  127, 127,  127,  127,  127,  127};
    EXPECT_EQ(Bytes(slot0, slot0 + 20), Bytes(wantSlot0, wantSlot0 + 20));
    const uint8_t* slot1 = kit.get() + KeySlotOffset(1);
    EXPECT_EQ(Get16(slot1), 1);
    EXPECT_EQ(slot1[4], 2);
    EXPECT_EQ(slot1[12], 0x40);
    EXPECT_EQ(Get16(kit.get() + KeySlotOffset(127)), 253);

    const uint8_t* e0 = KeyEntry(kit.get(), 0);
    EXPECT_EQ(e0[0], 0x10);
    EXPECT_EQ(e0[1], 0x02);  // the other bits of the flag byte
    EXPECT_EQ(e0[21], 1);    // bit 0 of the flag byte
    EXPECT_EQ(Get16(e0 + 2), 0x1234);
    EXPECT_EQ(Get16(e0 + 4), 32768 + 3 * 330);
    EXPECT_EQ(Get16(e0 + 6), 8018);
    EXPECT_EQ(e0[12], 10);
    EXPECT_EQ(e0[24], 15);
    EXPECT_EQ(KeyEntry(kit.get(), 1)[0], 0x21);  // layer B first
    EXPECT_EQ(KeyEntry(kit.get(), 2)[0], 0x22);
    EXPECT_EQ(Get16(KeyEntry(kit.get(), 2) + 4), static_cast<uint16_t>(99 * 330 - 32768));

    EXPECT_EQ(Write(kit.get(), 0), data);
}

TEST(ProgramCodecDrumKits, Version0ModeOf127TakesLayerB)
{
    const Bytes layerA = {0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes layerB = {0x32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes data(kHeads[0].end, 0);
    data[kHeads[0].byte0] = kDrumKitFlag;
    for (int key = 0; key < 128; ++key) {
        const Bytes k = V0Key(layerA, layerB, 127);
        data.insert(data.end(), k.begin(), k.end());
    }
    CRecordBlock kit;
    ASSERT_EQ(Read(kit, 0, data).consumed, data.size());
    EXPECT_EQ(GetKeyEntryCount(kit.get()), 128u);
    EXPECT_EQ(KeyEntry(kit.get(), 0)[0], 0x32);
    EXPECT_EQ(kit[KeySlotOffset(0) + 12], 127);
    // Written back as a key of one entry: layer A, a zeroed layer B, mode 1.
    const Bytes out = Write(kit.get(), 0);
    const Bytes want = V0Key(layerB, StoredZeroEntry(5), 1);
    EXPECT_EQ(Bytes(out.begin() + 74, out.begin() + 106), want);
}

// Key slots name their entries by index and count; entries they name beyond
// the record's entry count are written as zeroed entries.
TEST(ProgramCodecDrumKits, Version0WritingBoundsSlotIndexes)
{
    const struct {
        uint16_t first;
        uint8_t entries;
        uint8_t layerA, layerB;  // byte 0 of the layers written, 0 for none
    } cases[] = {
        {0, 1, 0x10, 0},   {1, 1, 0x11, 0},   {0, 2, 0x11, 0x10}, {1, 2, 0, 0x11},    {2, 1, 0, 0},
        {0xFFFF, 1, 0, 0}, {0xFFFF, 2, 0, 0}, {0, 0, 0, 0},       {0, 9, 0x11, 0x10},
    };
    for (const auto& c : cases) {
        CRecordBlock kit;
        MakeDrumKit(kit, 2);
        KeyEntry(kit.get(), 0)[0] = 0x10;
        KeyEntry(kit.get(), 1)[0] = 0x11;
        for (uint32_t key = 0; key < 128; ++key) {
            Set16(kit.get() + KeySlotOffset(key), c.first);
            kit[KeySlotOffset(key) + 4] = c.entries;
            kit[KeySlotOffset(key) + 12] = 0x40;
        }
        const Bytes out = Write(kit.get(), 0);
        ASSERT_EQ(out.size(), 74u + 4096);
        for (uint32_t key = 0; key < 128; ++key) {
            const uint8_t* k = out.data() + 74 + key * 32;
            EXPECT_EQ(k[0], c.layerA);
            EXPECT_EQ(k[12], c.layerB);
            EXPECT_EQ(k[30], c.entries >= 2 ? 0x40 : 1);
        }
    }
}

// ---- round trips -----------------------------------------------------------------------

// A record image with random content in every field: a program of up to
// three voices or a drum kit with up to 256 long key entries. The few
// values that no version stores as they are in memory are kept to what a
// read record holds, so that writing it, reading it and writing it again
// gives the same bytes.
void RandomImage(CRecordBlock& rec, std::mt19937& rng, bool drumKit)
{
    auto byte = [&] { return static_cast<uint8_t>(rng()); };
    const uint32_t voices = rng() % 4;
    if (drumKit) {
        const uint32_t count = rng() % 257;
        MakeDrumKit(rec, count);
        for (uint32_t i = kFlags; i < kKeyCount; ++i) rec[i] = byte();
        for (uint32_t i = kKeyByte3098; i < kDrumKitCapacity; ++i) rec[i] = byte();
        rec[kFlags] |= kDrumKitFlag;
        rec[6] = 0;
        rec[7] = 127;
        for (uint32_t key = 0; key < 128; ++key) {
            uint8_t* slot = rec.get() + KeySlotOffset(key);
            Set16(slot, static_cast<uint16_t>(count ? rng() % count : 0));
            // A version-0 key of two entries stores its mode in slot byte 12;
            // the modes 1 and 127 mean a single entry.
            if (slot[12] == 1 || slot[12] == 127) slot[12] = 0x40;
        }
        // Below version 6 only bit 1 of an entry's byte 1 is stored.
        for (uint32_t i = 0; i < count; ++i) KeyEntry(rec.get(), i)[1] &= 0x02;
    } else {
        MakeProgram(rec, 0);
        for (uint32_t i = 0; i < kProgramCapacity; ++i) rec[i] = byte();
        rec[kFlags] &= static_cast<uint8_t>(~kDrumKitFlag);
    }
    rec[kVoiceInfo] = static_cast<uint8_t>((rec[kVoiceInfo] & 0x80) | voices);
    rec[kSelectedVoice] = static_cast<uint8_t>(rng() % (voices + 1));
    for (uint32_t v = 0; v < voices; ++v) {
        uint8_t* voice = GetVoice(rec.get(), v);
        // Bits 12 and 13 of the two voice words are not stored below version 6.
        for (uint32_t at : {8u, 24u}) Set16(voice + at, Get16(voice + at) & 0xCFFF);
    }
}

// The bytes of an image that a reader fills.
Bytes ImageBytes(const uint8_t* record)
{
    const uint32_t size =
        IsDrumKit(record) ? kDrumKitCapacity : std::max(GetSize(record), kMinimumSize);
    return Bytes(record, record + size);
}

// Reads what was written at a version into a new block.
void ReadBack(CRecordBlock& rec, int version, const Bytes& data, uint8_t flag)
{
    const SReadResult r = Read(rec, version, data);
    ASSERT_EQ(r.consumed, data.size());
    EXPECT_EQ(r.flag, version == 0 ? 0 : flag);
}

class ProgramCodecRoundTrip : public ::testing::TestWithParam<int> {};

// Written, read and written again, a record gives the same bytes, and read
// again the same image.
TEST_P(ProgramCodecRoundTrip, WriteReadWriteIsStable)
{
    const int v = GetParam();
    std::mt19937 rng(1234 + v);
    for (int round = 0; round < 40; ++round) {
        const bool drumKit = round % 2 == 1;
        const uint8_t flag = drumKit && round % 4 == 1 ? 1 : 0;
        CRecordBlock original;
        RandomImage(original, rng, drumKit);
        const Bytes first = Write(original.get(), v, flag, "Round trip", 0x4321);

        CRecordBlock once;
        ReadBack(once, v, first, flag);
        const Bytes second = Write(once.get(), v, flag, "Round trip", 0x4321);
        ASSERT_TRUE(SameBytes(second, first)) << "round " << round;

        CRecordBlock twice;
        ReadBack(twice, v, second, flag);
        ASSERT_TRUE(SameBytes(ImageBytes(twice.get()), ImageBytes(once.get())))
            << "round " << round;
    }
}

// A record read at one version, written at a later one and read again is
// unchanged: every field the old version stored survives, and the defaults
// of the rest are stored by the new version.
TEST_P(ProgramCodecRoundTrip, ReadUpgradeWriteLosesNothing)
{
    const int from = GetParam();
    std::mt19937 rng(99 + from);
    for (int to = from + 1; to <= 9; ++to) {
        for (int round = 0; round < 8; ++round) {
            const bool drumKit = round % 2 == 1;
            // Version 0 keeps byte 21 of a key entry as 1, which the split
            // flag byte of versions 1 to 5 carries as 8.
            if (drumKit && from == 0 && to < 6) continue;
            const uint8_t flag = drumKit && round % 4 == 1 ? 1 : 0;
            CRecordBlock original;
            RandomImage(original, rng, drumKit);
            // Below version 8 voice byte 32 carries bytes 39 and 40 as a letter,
            // which versions 5 to 7 read back into those bytes: a letter that
            // an older version stored as a plain byte does not survive them.
            for (uint32_t v = 0; v < GetVoiceCount(original.get()); ++v) {
                uint8_t* voice = GetVoice(original.get(), v);
                voice[39] = 0;
                if (voice[32] >= 0x61 && voice[32] <= 0x63) voice[32] = 0x20;
            }
            CRecordBlock old;
            ReadBack(old, from, Write(original.get(), from, flag), flag);

            CRecordBlock upgraded;
            ReadBack(upgraded, to, Write(old.get(), to, flag), flag);
            ASSERT_TRUE(SameBytes(ImageBytes(upgraded.get()), ImageBytes(old.get())))
                << from << " -> " << to << " round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, ProgramCodecRoundTrip, ::testing::Range(0, 10),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

// A version-4 program written at version 7 gains the stored defaults of
// versions 5 to 7 and reads back equal in every field version 4 stores.
TEST(ProgramCodecRoundTripCases, Version4ProgramWrittenAtVersion7)
{
    std::mt19937 rng(4);
    CRecordBlock original;
    RandomImage(original, rng, false);
    original[kVoiceInfo] = 2;
    original[kSelectedVoice] = 1;
    const Bytes v4 = Write(original.get(), 4);
    CRecordBlock first;
    ReadBack(first, 4, v4, 0);

    const Bytes v7 = Write(first.get(), 7);
    EXPECT_EQ(v7.size(), kHeads[7].end + 2 * kVoiceLayouts[7].size);
    // Bytes 328 and 330, default 15 and 5, are now stored.
    EXPECT_EQ(v7[kHeads[7].byte314 + 14], 0);
    EXPECT_EQ(v7[kHeads[7].byte314 + 15], 15);
    EXPECT_EQ(v7[kHeads[7].byte314 + 16], 5);

    CRecordBlock second;
    ReadBack(second, 7, v7, 0);
    EXPECT_TRUE(SameBytes(ImageBytes(second.get()), ImageBytes(first.get())));
    // And written at version 4 again, the first stored bytes return.
    EXPECT_TRUE(SameBytes(Write(second.get(), 4), v4));
}

// ---- chunks -------------------------------------------------------------------------------

uint32_t ChunkId(uint8_t type, uint8_t version, uint8_t release, uint8_t flags = 0x18)
{
    return type | (version << 8) | (release << 16) | (uint32_t(flags) << 24);
}

// A drum kit of one voice and three long key entries, every byte set.
void PatternedDrumKit(CRecordBlock& kit)
{
    MakeDrumKit(kit, 3);
    for (uint32_t i = kFlags + 1; i < kKeyCount; ++i) kit[i] = static_cast<uint8_t>(i * 7 + 1);
    kit[6] = 0;
    kit[7] = 127;
    kit[kVoiceInfo] = 1;
    kit[kSelectedVoice] = 1;
}

// A chunk id that names a codec version gets that version's record, which
// reads back from a chunk of the same id as from the bytes themselves; an id
// that names none gets nothing written and reads nothing.
TEST(ProgramCodecChunk, ChunkIdChoosesTheVersion)
{
    CRecordBlock kit;
    PatternedDrumKit(kit);
    for (const auto& c : kVersionCases) {
        SCOPED_TRACE(c.codec);
        const uint32_t id = ChunkId(c.type, c.version, c.release);
        CChunkOrphan out{SChunkHdr(id, 0)};
        EXPECT_EQ(CProgramCodec::GetInstance().Write(kit.get(), &out, 0x0506, 1, "Kit"),
                  c.codec >= 0);
        ASSERT_TRUE(out.Rewind());
        const Bytes want = c.codec >= 0 ? Write(kit.get(), c.codec, 1, "Kit", 0x0506) : Bytes();
        ASSERT_EQ(out.GetDataSize(), want.size());
        EXPECT_EQ(Bytes(out.GetBuffer(), out.GetBuffer() + want.size()), want);

        // Read back through a chunk of that id.
        const Bytes stored = Write(kit.get(), 9, 1, "Kit", 0x0506);
        const Bytes& data = c.codec >= 0 ? want : stored;
        CChunkOrphan in(SChunkHdr(id, static_cast<uint32_t>(data.size())), data.data(), false);
        CRecordBlock viaChunk;
        uint32_t header = 7;
        uint8_t flag = 7;
        EXPECT_EQ(CProgramCodec::GetInstance().Read(viaChunk.ref(), &in, header, flag),
                  want.size());
        if (c.codec < 0) {
            EXPECT_EQ(header, 7u);
            EXPECT_EQ(flag, 7);
            continue;
        }
        CRecordBlock direct;
        const SReadResult r = Read(direct, c.codec, want);
        ASSERT_EQ(r.consumed, want.size());
        EXPECT_EQ(header, r.header);
        EXPECT_EQ(flag, r.flag);
        EXPECT_TRUE(SameBytes(ImageBytes(viaChunk.get()), ImageBytes(direct.get())));
    }

    uint8_t* none = nullptr;
    uint32_t header = 0;
    uint8_t flag = 0;
    EXPECT_EQ(CProgramCodec::GetInstance().Read(none, nullptr, header, flag), 0u);
    EXPECT_FALSE(CProgramCodec::GetInstance().Write(kit.get(), nullptr, 0, 0, "Kit"));
}

// A chunk whose data ends inside the record, or that is no leaf, gives no
// record; the caller's block stays as it was.
TEST(ProgramCodecChunk, ShortOrUnreadableChunksGiveNoRecord)
{
    CRecordBlock kit;
    PatternedDrumKit(kit);
    const Bytes data = Write(kit.get(), 7);
    const struct {
        uint8_t flags;
        uint32_t size;
    } cases[] = {
        {0x18, uint32_t(data.size() - 1)}, {0x18, 100}, {0x18, 0}, {0x10, uint32_t(data.size())}};
    for (const auto& c : cases) {
        CChunkOrphan in(SChunkHdr(ChunkId(16, 3, 0, c.flags), c.size), data.data(), false);
        CRecordBlock rec;
        std::memset(rec.get(), 0x5A, kMinimumSize);
        uint32_t header = 0;
        uint8_t flag = 0;
        EXPECT_EQ(CProgramCodec::GetInstance().Read(rec.ref(), &in, header, flag), 0u) << c.size;
        for (uint32_t i = 0; i < kMinimumSize; ++i) ASSERT_EQ(rec[i], 0x5A);
    }
    // A chunk that is no leaf takes no values.
    CChunkOrphan out{SChunkHdr(ChunkId(16, 3, 0, 0x10), 0)};
    EXPECT_FALSE(CProgramCodec::GetInstance().Write(kit.get(), &out, 0, 0, "Kit"));
}

}  // namespace
