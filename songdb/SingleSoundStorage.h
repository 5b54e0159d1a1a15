// Sounds (kind 4): a melodic program (possibly a drawbar organ) or a drum
// kit, held as the decoded sound record of the program codec
// (songdb/ProgramCodec.h, layout in songdb/ProgramRecords.h) and written back
// in the record version that the target's SOUND chunk format names.
//
// The item's chunk is {SOUND id, version, release, 0x18}; its data is the
// record as the codec stores it: the 16-bit header word (from codec version
// 4), the name (versions 0 to 6), then the record's fields.
//
// A target whose product version names no SOUND chunk format leaves the
// sound's item in place; writing it is refused with a message, so that the
// writer reports the sound and writes every other item.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {

class SingleSoundStorage : public SingleResourceStorage {
public:
    // A sound name keeps what the record's name field holds.
    static constexpr size_t kSoundNameLength = 16;
    // Flags byte of a sound item's chunk id.
    static constexpr uint8_t kItemFlags = 0x18;

    ~SingleSoundStorage() override;

    // Refused while read-only; otherwise the text is fitted to code page
    // 1252, cut to 16 characters ("New Sound" when fitting emptied a
    // non-empty text) and stored through the base. True when stored.
    [[nodiscard]] bool SetName(const std::wstring& text) override;
    // "DrumKit", "DrawBar", "Program"; "(null)" without a record.
    std::wstring GetKindName() const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    // The codec's result; false with a message when the storage is
    // read-only, the item does not exist, the target names no SOUND format
    // or the codec cannot write the record in the target's version.
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
    // The source's codec version as the instrument models that wrote it.
    std::wstring GetVersionText() const override;
    // The SOUND chunk format of the bank's product version as target, and
    // the bank's PCM information type as record flag; the source's type,
    // version and release without a bank.
    void SetTargetBank(CBank* bank) override;

    virtual uint8_t* GetSoundRecord() const = 0;
    virtual uint8_t* GetDrumKitRecord() const = 0;
    virtual bool IsDrawbar() const = 0;
    virtual bool IsDrumKit() const = 0;
    // Selector 1 stores a value of at most 127 in byte 4 of every voice
    // entry of a program and answers the number of voices; 0 otherwise.
    virtual int SetVoiceByte(int selector, uint8_t value) = 0;

    // Placeholder sounds are neither renamed nor written.
    bool IsReadOnly() const { return IsPlaceholder(); }
    uint32_t GetHeaderWord() const { return headerWord; }
    uint8_t GetRecordFlag() const { return recordFlag; }
    // The target bank's product version names no SOUND chunk format.
    bool IsTargetFormatMissing() const { return targetFormatMissing; }

    // A record block from the C heap, as the codec allocates it.
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    using RecordPtr = std::unique_ptr<uint8_t, FreeDeleter>;

protected:
    // A sound read from a file: base fields from the item, the decoded
    // record (taken over) and what the codec returned with it.
    SingleSoundStorage(const ChunkedFileReaderItem& item, RecordPtr record, uint32_t headerWord,
                       uint8_t recordFlag);
    // Base fields, header word and flag, and a copy of the record.
    SingleSoundStorage(const SingleSoundStorage& other);

    uint8_t* Record() const { return record.get(); }

private:
    RecordPtr record;
    uint32_t headerWord = 0;
    uint8_t recordFlag = 0;
    bool targetFormatMissing = false;
};

class SingleProgramStorage : public SingleSoundStorage {
public:
    SingleProgramStorage(const ChunkedFileReaderItem& item, RecordPtr record, uint32_t headerWord,
                         uint8_t recordFlag);
    SingleProgramStorage(const SingleProgramStorage& other) = default;

    SingleProgramStorage* Clone() const override;
    uint8_t* GetSoundRecord() const override { return Record(); }
    uint8_t* GetDrumKitRecord() const override { return nullptr; }
    bool IsDrawbar() const override;
    bool IsDrumKit() const override { return false; }
    int SetVoiceByte(int selector, uint8_t value) override;
};

class SingleDrumKitStorage : public SingleSoundStorage {
public:
    SingleDrumKitStorage(const ChunkedFileReaderItem& item, RecordPtr record, uint32_t headerWord,
                         uint8_t recordFlag);
    SingleDrumKitStorage(const SingleDrumKitStorage& other) = default;

    SingleDrumKitStorage* Clone() const override;
    uint8_t* GetSoundRecord() const override { return Record(); }
    uint8_t* GetDrumKitRecord() const override { return Record(); }
    bool IsDrawbar() const override { return false; }
    bool IsDrumKit() const override { return true; }
    int SetVoiceByte(int, uint8_t) override { return 0; }
};

// The importer's factory for sound items: the record decoded by the program
// codec (bytes 34 and 167 of each voice entry raised from 0 to 1), in a drum
// kit storage when record byte 0 has bit 0x02, else in a program storage.
// Null without a chunk, for a chunk that names no codec version and for a
// record the codec refuses.
std::unique_ptr<SingleSoundStorage> CreateSoundStorage(const ChunkedFileReaderItem& item);

}  // namespace Ordivo
}  // namespace Lumora
