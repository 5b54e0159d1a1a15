// The program codec on chunks: the chunk's id chooses the record version,
// refused ids read and write nothing, and a failed or short chunk gives no
// record.
#include "songdb/ProgramCodec.h"
#include "songdb/ProgramRecords.h"

#include "platform/Chunk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace SoundRecord;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t ChunkId(uint8_t type, uint8_t version, uint8_t release, uint8_t flags = 0x18) {
    return type | (version << 8) | (release << 16) | (uint32_t(flags) << 24);
}

// A drum kit of one voice and three long key entries, every byte set.
struct SDrumKit {
    SDrumKit() : record(static_cast<uint8_t*>(std::calloc(kDrumKitCapacity, 1))) {
        for (uint32_t i = 0; i < kDrumKitCapacity; ++i) record[i] = static_cast<uint8_t>(i * 7 + 1);
        record[kFlags] = kDrumKitFlag;
        record[6] = 0;
        record[7] = 127;
        record[kVoiceInfo] = 1;
        record[kSelectedVoice] = 1;
        Set16(record + kKeyCount, kLongEntriesFlag | 3);
    }
    ~SDrumKit() { std::free(record); }
    uint8_t* record;
};

Bytes Encode(const uint8_t* record, int version, uint8_t flag) {
    Bytes out;
    EXPECT_TRUE(CProgramCodec::GetInstance().WriteRecord(record, version, 0x0506, flag, "Kit", out));
    return out;
}

struct SChunkCase {
    uint8_t type, version, release;
    int codec;
};

// Every chunk id that names a codec version writes that version's record,
// which reads back from a chunk of the same id.
TEST(ProgramCodecChunk, ChunkIdChoosesTheVersion) {
    const SChunkCase cases[] = {
        {7, 0, 0, 0}, {7, 0, 2, 1}, {7, 0, 3, 2}, {7, 0, 4, 3}, {16, 0, 0, 4},
        {16, 1, 0, 5}, {16, 2, 1, 6}, {16, 3, 0, 7}, {16, 4, 0, 8}, {16, 5, 3, 9},
    };
    SDrumKit kit;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        CChunkOrphan out(SChunkHdr(ChunkId(c.type, c.version, c.release), 0));
        ASSERT_TRUE(CProgramCodec::GetInstance().Write(kit.record, &out, 0x0506, 1, "Kit"));
        ASSERT_TRUE(out.Rewind());
        const Bytes want = Encode(kit.record, c.codec, 1);
        ASSERT_EQ(out.GetDataSize(), want.size());
        EXPECT_EQ(Bytes(out.GetBuffer(), out.GetBuffer() + want.size()), want);

        uint8_t* record = static_cast<uint8_t*>(std::calloc(kMinimumSize, 1));
        uint32_t header = 0;
        uint8_t flag = 0;
        EXPECT_EQ(CProgramCodec::GetInstance().Read(record, &out, header, flag), want.size());
        EXPECT_EQ(header, c.codec >= 4 ? 0x0506u : (c.codec == 3 ? 4u : c.codec == 0 ? 1u : 2u));
        EXPECT_EQ(flag, c.codec == 0 ? 0 : 1);
        // The same image as decoding the bytes directly.
        uint8_t* direct = static_cast<uint8_t*>(std::calloc(kMinimumSize, 1));
        ASSERT_EQ(CProgramCodec::GetInstance().ReadRecord(direct, c.codec, want.data(), want.size(), header, flag),
                  want.size());
        EXPECT_EQ(std::memcmp(record, direct, kDrumKitCapacity), 0);
        if (c.codec > 0) {
            EXPECT_EQ(GetKeyEntryCount(record), 3u);
        }
        std::free(direct);
        std::free(record);
    }
}

TEST(ProgramCodecChunk, ChunksNamingNoVersionAreRefused) {
    const uint32_t ids[] = {ChunkId(16, 6, 0), ChunkId(16, 0, 1), ChunkId(7, 0, 1), ChunkId(7, 1, 0),
                            ChunkId(9, 0, 0)};
    SDrumKit kit;
    const Bytes data = Encode(kit.record, 9, 1);
    for (uint32_t id : ids) {
        CChunkOrphan out(SChunkHdr(id, 0));
        EXPECT_FALSE(CProgramCodec::GetInstance().Write(kit.record, &out, 0, 1, "Kit"));
        ASSERT_TRUE(out.Rewind());
        EXPECT_EQ(out.GetDataSize(), 0u);

        CChunkOrphan in(SChunkHdr(id, static_cast<uint32_t>(data.size())), data.data(), false);
        uint8_t* record = static_cast<uint8_t*>(std::calloc(kMinimumSize, 1));
        uint32_t header = 7;
        uint8_t flag = 7;
        EXPECT_EQ(CProgramCodec::GetInstance().Read(record, &in, header, flag), 0u);
        EXPECT_EQ(header, 7u);
        EXPECT_EQ(flag, 7);
        std::free(record);
    }
    uint8_t* record = nullptr;
    uint32_t header = 0;
    uint8_t flag = 0;
    EXPECT_EQ(CProgramCodec::GetInstance().Read(record, nullptr, header, flag), 0u);
    EXPECT_FALSE(CProgramCodec::GetInstance().Write(kit.record, nullptr, 0, 0, "Kit"));
}

// A chunk whose data ends inside the record, or that is no leaf, gives no
// record; the caller's block stays as it was.
TEST(ProgramCodecChunk, ShortOrUnreadableChunksGiveNoRecord) {
    SDrumKit kit;
    const Bytes data = Encode(kit.record, 7, 0);
    const struct {
        uint8_t flags;
        uint32_t size;
    } cases[] = {{0x18, uint32_t(data.size() - 1)}, {0x18, 100}, {0x18, 0}, {0x10, uint32_t(data.size())}};
    for (const auto& c : cases) {
        CChunkOrphan in(SChunkHdr(ChunkId(16, 3, 0, c.flags), c.size), data.data(), false);
        uint8_t* record = static_cast<uint8_t*>(std::malloc(kMinimumSize));
        std::memset(record, 0x5A, kMinimumSize);
        uint32_t header = 0;
        uint8_t flag = 0;
        EXPECT_EQ(CProgramCodec::GetInstance().Read(record, &in, header, flag), 0u) << c.size;
        for (uint32_t i = 0; i < kMinimumSize; ++i) ASSERT_EQ(record[i], 0x5A);
        std::free(record);
    }
    // A chunk that is no leaf takes no values.
    CChunkOrphan out(SChunkHdr(ChunkId(16, 3, 0, 0x10), 0));
    EXPECT_FALSE(CProgramCodec::GetInstance().Write(kit.record, &out, 0, 0, "Kit"));
}

}  // namespace
