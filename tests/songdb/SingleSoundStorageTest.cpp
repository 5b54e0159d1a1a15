// Sounds: records of every codec version read and written back byte for
// byte, re-targeting to another SOUND format, names, kind names, the codec's
// refusals, and a target without a SOUND format.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "songdb/ProgramCodec.h"
#include "songdb/ProgramRecords.h"
#include "songdb/SingleSoundStorage.h"
#include "songdb/SongDbReset.h"
#include "songdb/support/EntryTestSupport.h"
#include "songdb/support/WriterTestSupport.h"

using namespace Lumora::Ordivo;
using namespace entrytest;

namespace {

// The chunk ids of codec versions 0 to 9.
const uint8_t kVersionIds[10][4] = {
    {7, 0, 0, 0x18},  {7, 0, 2, 0x18},  {7, 0, 3, 0x18},  {7, 0, 4, 0x18},  {16, 0, 0, 0x18},
    {16, 1, 0, 0x18}, {16, 2, 0, 0x18}, {16, 3, 0, 0x18}, {16, 4, 0, 0x18}, {16, 5, 0, 0x18},
};

// Stored passes this to the codec as the record name. SoundItem's default item name is the same
// text in wide characters.
const char* const kName = "Grand Piano";

// Owns one zero-filled block of drum kit capacity, which the tests use for programs as well. The
// zeros matter because FillRecord sets only some of the bytes. Copying is deleted because two
// owners would free the same pointer.
struct Record {
    Record() : bytes(static_cast<uint8_t*>(std::calloc(SoundRecord::kDrumKitCapacity, 1))) {}
    ~Record() { std::free(bytes); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    uint8_t* bytes;
};

// A program of two voices, or a drum kit of three long key entries, with a
// few values in each part of the record.
void FillRecord(uint8_t* r, bool drumKit, bool drawbar = false)
{
    // The buffer must arrive zeroed: whatever is not set here is expected to be 0.
    r[0] = drumKit ? SoundRecord::kDrumKitFlag : 0;
    r[1] = 5;
    r[300] = 3;
    // The voice count shares this byte with the drawbar flag, so the two are combined with OR. A
    // drawbar program gets 2 | kDrawbarFlag, while a drum kit counts one voice.
    r[306] = static_cast<uint8_t>((drumKit ? 1 : 2) | (drawbar ? SoundRecord::kDrawbarFlag : 0));
    const uint32_t voices = drumKit ? 1 : 2;
    for (uint32_t v = 0; v < voices; ++v) {
        uint8_t* voice = SoundRecord::GetVoice(r, v);
        // Bytes 12 and 100 differ by voice (10 and 0 for voice 0, 11 and 1 for voice 1), so
        // exchanged voices would show up in a byte comparison. Bytes 34 and 167 start above zero
        // because a zero there is read back as 1, as ZeroVoiceBytesBecomeOne shows, and the data
        // would then no longer match.
        voice[12] = static_cast<uint8_t>(10 + v);
        voice[33] = 7;
        voice[34] = 2;
        voice[167] = 3;
        voice[100] = static_cast<uint8_t>(v);
    }
    if (drumKit) {
        // The count and the entry format share one 16-bit value. The flag has to agree with the
        // kLongKeyEntrySize stride used for the entries below, and the 3 with the number of
        // entries filled.
        SoundRecord::Set16(r + SoundRecord::kKeyCount, 3 | SoundRecord::kLongEntriesFlag);
        for (uint32_t k = 0; k < SoundRecord::kKeySlotCount; ++k)
            r[SoundRecord::KeySlotOffset(k) + 5] = 64;
        for (uint32_t e = 0; e < 3; ++e)
            r[SoundRecord::kKeyEntries + e * SoundRecord::kLongKeyEntrySize] = 36;
    }
}

// The record as stored at a version, in the form reading gives (written,
// read and written again: reading fills what the version does not store).
Bytes Stored(const uint8_t* record, int version, uint8_t flag)
{
    // The first write uses the arguments given here, the second uses the header and flag that
    // reading returned. A value lost in the read therefore also changes the returned bytes.
    CProgramCodec& codec = CProgramCodec::GetInstance();
    Bytes first;
    EXPECT_TRUE(codec.WriteRecord(record, version, 4, flag, kName, first));
    // The block comes from calloc and is released through the same variable that was passed to
    // ReadRecord, so if the read replaces the pointer, the current one is freed.
    uint8_t* image = static_cast<uint8_t*>(std::calloc(SoundRecord::kMinimumSize, 1));
    uint32_t header = 0;
    uint8_t readFlag = 0;
    // ReadRecord returns the number of bytes it consumed. Equality with the full size shows that
    // the codec left no tail unread.
    EXPECT_EQ(codec.ReadRecord(image, version, first.data(), first.size(), header, readFlag),
              first.size());
    Bytes out;
    EXPECT_TRUE(codec.WriteRecord(image, version, header, readFlag, kName, out));
    std::free(image);
    return out;
}

// Wraps codec bytes as a sound item in bank 1. The name belongs to the item and is separate from
// the name that Stored writes with the record.
std::shared_ptr<ChunkedFileReaderItem> SoundItem(const uint8_t id[4], const Bytes& data,
                                                 const std::wstring& name = L"Grand Piano")
{
    return MakeItem(id, data, kKindSound, 1, 2, name);
}

// Resets the shared song database state on both sides of each test, so nothing left by an earlier
// test is seen here and nothing set here reaches a later one.
class SoundStorageTest : public ::testing::Test {
protected:
    void SetUp() override { SongDbResetForTest(); }
    void TearDown() override { SongDbResetForTest(); }
};

// Compares with the output of Stored and not with the filled image, because a version may leave
// out fields that reading then fills in. The version indexes kVersionIds, so that table needs a
// row for every version up to kLastVersion.
TEST_F(SoundStorageTest, EveryCodecVersionRoundTripsByteExact)
{
    for (bool drumKit : {false, true}) {
        Record image;
        FillRecord(image.bytes, drumKit);
        for (int version = 0; version <= CProgramCodec::kLastVersion; ++version) {
            SCOPED_TRACE((drumKit ? "drum kit, version " : "program, version ") +
                         std::to_string(version));
            const Bytes stored = Stored(image.bytes, version, 1);
            auto storage = CreateSoundStorage(*SoundItem(kVersionIds[version], stored));
            ASSERT_NE(storage, nullptr);
            EXPECT_EQ(storage->IsDrumKit(), drumKit);
            const Written first = WriteOne(*storage, 0);
            ASSERT_TRUE(first.ok);
            EXPECT_EQ((Bytes(first.id, first.id + 4)),
                      (Bytes(kVersionIds[version], kVersionIds[version] + 4)));
            EXPECT_EQ(first.data, stored);

            // Reading the written bytes once more shows that the output is valid input and that a
            // second pass changes nothing.
            auto again = CreateSoundStorage(*SoundItem(kVersionIds[version], first.data));
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(WriteOne(*again, 0).data, first.data);

            // Clone hands over a raw pointer that the caller owns, so it goes straight into a
            // unique_ptr.
            std::unique_ptr<SingleResourceStorage> copy(storage->Clone());
            EXPECT_EQ(WriteOne(*copy, 0).data, stored);
        }
    }
}

TEST_F(SoundStorageTest, ZeroVoiceBytesBecomeOne)
{
    // Every voice entry is raised inside the block the codec sized for the
    // voice count (the sanitizer build sees any byte past it); a drum kit's
    // single entry serves every voice.
    struct Row {
        const char* name;
        bool drumKit;
        uint8_t voices;
    };
    const Row rows[] = {
        {"program of one voice", false, 1},
        {"program of the most voices", false, SoundRecord::kMaxVoices},
        {"drum kit counting the most voices", true, SoundRecord::kMaxVoices},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One buffer size serves programs and drum kits, so the larger capacity is taken. It is
        // created anew, zero-filled, for each row.
        std::vector<uint8_t> block(SoundRecord::kProgramCapacity > SoundRecord::kDrumKitCapacity
                                       ? SoundRecord::kProgramCapacity
                                       : SoundRecord::kDrumKitCapacity);
        FillRecord(block.data(), row.drumKit);
        // Replaces the count that FillRecord wrote. With one voice the second filled entry no
        // longer counts; with the most voices the entries past the second are still all zero.
        block[SoundRecord::kVoiceInfo] = row.voices;
        // A drum kit has a single voice entry even when its count says kMaxVoices, so looping over
        // the count would go past the record's voice data.
        const uint32_t entries = row.drumKit ? 1 : row.voices;
        for (uint32_t v = 0; v < entries; ++v) {
            SoundRecord::GetVoice(block.data(), v)[34] = 0;
            SoundRecord::GetVoice(block.data(), v)[167] = 0;
        }
        auto storage = CreateSoundStorage(*SoundItem(kVersionIds[9], Stored(block.data(), 9, 0)));
        ASSERT_NE(storage, nullptr);
        for (uint32_t v = 0; v < entries; ++v) {
            EXPECT_EQ(SoundRecord::GetVoice(storage->GetSoundRecord(), v)[34], 1);
            EXPECT_EQ(SoundRecord::GetVoice(storage->GetSoundRecord(), v)[167], 1);
        }
    }

    Record image;
    FillRecord(image.bytes, false);
    auto storage = CreateSoundStorage(*SoundItem(kVersionIds[9], Stored(image.bytes, 9, 0)));
    ASSERT_NE(storage, nullptr);
    // Voice 1 is the last voice of this two-voice program. The value 100 is accepted and lands in
    // byte 4 of that voice; the value 128 and the voice index 2 are both refused with 0.
    EXPECT_EQ(storage->SetVoiceByte(1, 100), 2);
    EXPECT_EQ(SoundRecord::GetVoice(storage->GetSoundRecord(), 1)[4], 100);
    EXPECT_EQ(storage->SetVoiceByte(1, 128), 0);
    EXPECT_EQ(storage->SetVoiceByte(2, 5), 0);
}

TEST_F(SoundStorageTest, ChunksWithoutACodecVersionGiveNoStorage)
{
    Record image;
    FillRecord(image.bytes, false);
    const Bytes stored = Stored(image.bytes, 9, 0);
    // The data is a valid version-9 record, so each refusal comes from the id alone. 16.6.0 lies
    // past the last known version, 16.0.1 has an unknown release, 7.0.1 falls in the gap between
    // 7.0.0 and 7.0.2, and 3.0.0 has another chunk type.
    const uint8_t ids[][4] = {{16, 6, 0, 0x18}, {16, 0, 1, 0x18}, {7, 0, 1, 0x18}, {3, 0, 0, 0x18}};
    for (const auto& id : ids) {
        SCOPED_TRACE(std::to_string(id[0]) + "." + std::to_string(id[1]) + "." +
                     std::to_string(id[2]));
        EXPECT_EQ(CreateSoundStorage(*SoundItem(id, stored)), nullptr);
    }
    // A record that ends early.
    EXPECT_EQ(
        CreateSoundStorage(*SoundItem(kVersionIds[9], Bytes(stored.begin(), stored.begin() + 40))),
        nullptr);
    // An item that holds no chunk gives null as well.
    ChunkedFileReaderItem noChunk;
    EXPECT_EQ(CreateSoundStorage(noChunk), nullptr);
}

TEST_F(SoundStorageTest, NamesKindsAndVersionTexts)
{
    struct Row {
        const char* name;
        bool drumKit;
        bool drawbar;
        int version;
        const wchar_t* kind;
        const wchar_t* versionText;
    };
    // The kind follows from the flags in the record, while the version text follows from the chunk
    // id. Each row therefore pairs a different kind with a different version.
    const Row rows[] = {
        {"program", false, false, 0, L"Program", L"Cira"},
        {"drawbar", false, true, 7, L"DrawBar", L"Sibe v1.5-, Xenta v1.0-"},
        {"drum kit", true, false, 9, L"DrumKit", L"Rova v1.03-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Record image;
        FillRecord(image.bytes, row.drumKit, row.drawbar);
        auto storage = CreateSoundStorage(
            *SoundItem(kVersionIds[row.version], Stored(image.bytes, row.version, 0)));
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->GetKindName(), row.kind);
        EXPECT_EQ(storage->GetVersionText(), row.versionText);
        EXPECT_EQ(storage->IsDrawbar(), row.drawbar);
        EXPECT_EQ(storage->GetDrumKitRecord() != nullptr, row.drumKit);
    }

    Record image;
    FillRecord(image.bytes, false);
    // The record was written with "Grand Piano", yet the name read is the item's, cut from 19
    // characters to 16.
    auto storage = CreateSoundStorage(
        *SoundItem(kVersionIds[9], Stored(image.bytes, 9, 0), L"A Name Of Twenty Ch"));
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetName(0), L"A Name Of Twenty") << "read names keep 16 characters";

    struct NameRow {
        const char* name;
        std::wstring text;
        std::wstring stored;
    };
    // SetName returns true even when it has to alter the text: twenty letters are cut after the P,
    // and a character that code page 1252 lacks becomes a question mark.
    const NameRow names[] = {
        {"twenty characters", L"ABCDEFGHIJKLMNOPQRST", L"ABCDEFGHIJKLMNOP"},
        {"outside code page 1252", L"\x4E00", L"?"},
        {"plain", L"Strings", L"Strings"},
    };
    for (const NameRow& row : names) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(storage->SetName(row.text));
        EXPECT_EQ(storage->GetName(0), row.stored);
    }
}

TEST_F(SoundStorageTest, RetargetedToAnotherSoundFormat)
{
    // The target asks for 16.3.0, which is version 7 in kVersionIds, while the sound below starts
    // as version 4, chunk 16.0.0. The bank's type 'ext' is what turns the record flag from 0 to 1.
    auto product =
        ProductTest::ProductWithVersion("<CHUNK><SOUND id='16' version='3' release='0'/></CHUNK>"
                                        "<BANK name='B'><PCMINFO type='ext'/></BANK>");
    Record image;
    FillRecord(image.bytes, true);
    auto storage = CreateSoundStorage(*SoundItem(kVersionIds[4], Stored(image.bytes, 4, 0)));
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetRecordFlag(), 0);

    // Setting the target already changes the id and flag that the storage reports, before anything
    // is written.
    storage->SetTargetBank(FirstBank(product));
    uint8_t id[4];
    storage->GetChunkId(id, 0);
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{16, 3, 0, 0x18}));
    EXPECT_EQ(storage->GetRecordFlag(), 1) << "the bank's PCM information is external";
    storage->GetChunkId(id, 1);
    EXPECT_EQ(id[3], 0x7F);

    const Written w = WriteOne(*storage, 0);
    ASSERT_TRUE(w.ok);
    // The bytes are a version-7 record with long key entries.
    Record back;
    // The read works on a separate pointer that is put back into the Record afterwards, so the
    // destructor frees whichever block is current after the call.
    uint8_t* block = back.bytes;
    uint32_t header = 0;
    uint8_t flag = 0;
    EXPECT_EQ(CProgramCodec::GetInstance().ReadRecord(block, 7, w.data.data(), w.data.size(),
                                                      header, flag),
              w.data.size());
    back.bytes = block;
    EXPECT_EQ(flag, 1);
    // 4 is the header that Stored passed to the codec; converting from version 4 to 7 keeps it.
    EXPECT_EQ(header, 4u);
    auto reread = CreateSoundStorage(*SoundItem(id, w.data));
    ASSERT_NE(reread, nullptr);
    // With the same target, a record already in the target's format is written back unchanged.
    reread->SetTargetBank(FirstBank(product));
    EXPECT_EQ(WriteOne(*reread, 0).data, w.data);

    // The target only overlays the sound's own format: once it is cleared, the id is 16.0.0 again.
    storage->SetTargetBank(nullptr);
    storage->GetChunkId(id, 0);
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{16, 0, 0, 0x18}));
}

TEST_F(SoundStorageTest, WritingReportsWhatTheCodecRefuses)
{
    // A SOUND format whose version no codec reads.
    auto unknown = ProductTest::ProductWithVersion(
        "<CHUNK><SOUND id='16' version='6' release='0'/></CHUNK><BANK name='B'/>");
    Record image;
    FillRecord(image.bytes, false);
    auto storage = CreateSoundStorage(*SoundItem(kVersionIds[5], Stored(image.bytes, 5, 0)));
    ASSERT_NE(storage, nullptr);
    // Setting this target raises no error. The refusal comes at writing, and its message names the
    // target's chunk 16.6.0, not the sound's own 16.1.0.
    storage->SetTargetBank(FirstBank(unknown));
    const Written w = WriteOne(*storage, 0);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.message, L"the sound record cannot be written as chunk 16.6.0");
}

TEST_F(SoundStorageTest, TargetWithoutSoundFormatReportsTheSoundAndWritesTheRest)
{
    auto product = ProductTest::ProductWithVersion(
        "<CHUNK><TDLIST version='0' release='0'/></CHUNK><BANK name='B'/>");
    Record image;
    FillRecord(image.bytes, false);
    std::shared_ptr<SingleSoundStorage> sound =
        CreateSoundStorage(*SoundItem(kVersionIds[5], Stored(image.bytes, 5, 0)));
    ASSERT_NE(sound, nullptr);
    // This product's CHUNK section lists only TDLIST, so the storage marks the format as missing
    // but still counts its item.
    sound->SetTargetBank(FirstBank(product));
    EXPECT_TRUE(sound->IsTargetFormatMissing());
    EXPECT_EQ(sound->GetItemCount(), 1) << "the item stays";

    auto withFormat = ProductTest::ProductWithVersion(
        "<CHUNK><SOUND id='16' version='3' release='0'/></CHUNK><BANK name='B'/>");
    std::shared_ptr<SingleSoundStorage> other =
        CreateSoundStorage(*SoundItem(kVersionIds[5], Stored(image.bytes, 5, 0), L"Other"));
    ASSERT_NE(other, nullptr);
    other->SetTargetBank(FirstBank(withFormat));
    // The sound that cannot be written comes first in the list, so finding "Other" in the file
    // shows that the save goes on after an error.
    const writertest::SavedFile saved =
        writertest::SaveToFile({sound, other}, "sound_without_format.tdd");
    EXPECT_FALSE(saved.complete);
    // Stops the test here unless there is exactly one error, because the checks below index
    // errors[0].
    ASSERT_EQ(saved.errors.size(), 1u)
        << std::string(saved.errors.back().begin(), saved.errors.back().end());
    EXPECT_NE(saved.errors[0].find(L"Grand Piano"), std::wstring::npos)
        << std::string(saved.errors[0].begin(), saved.errors[0].end());
    EXPECT_NE(saved.errors[0].find(L"the target names no SOUND chunk format"), std::wstring::npos);
    EXPECT_EQ(saved.names, std::vector<std::wstring>{L"Other"});

    // Nothing in memory changed: without the target it writes again.
    sound->SetTargetBank(nullptr);
    EXPECT_TRUE(WriteOne(*sound, 0).ok);
}

}  // namespace
