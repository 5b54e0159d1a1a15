/*
 * Turns a chunk item into an editable sound and back into a chunk. CreateSoundStorage lets the
 * program codec decode the chunk into a C-heap record, then wraps it in a drum kit or program
 * storage that owns the block. The name lives in the base storage and is handed to the codec
 * separately when writing, so renaming leaves the record bytes alone. SetTargetBank must run
 * before WriteItem when the target changes, because it picks the chunk format and notes whether
 * one is missing.
 */
#include "songdb/SingleSoundStorage.h"

#include <cstring>
#include <string>

#include "platform/Chunk.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/ProgramCodec.h"
#include "songdb/ProgramRecords.h"
#include "songdb/TargetChunkFormat.h"

namespace Lumora {
namespace Ordivo {

namespace {

constexpr int kCodePage1252 = 1252;

// Voice entry bytes that a stored 0 does not leave at 0.
constexpr uint32_t kVoiceByte34 = 34;
constexpr uint32_t kVoiceByte167 = 167;
// The voice entry byte that SetVoiceByte's selector 1 stores.
constexpr uint32_t kVoiceByte4 = 4;
constexpr int kSelectorVoiceByte4 = 1;
constexpr uint8_t kMaxVoiceByteValue = 127;

// The instrument models that write each codec version.
const wchar_t* const kVersionTexts[] = {
    L"Cira",
    L"Umbo v1.0-2.02",
    L"Umbo v2.5x",
    L"Hulde",
    L"Umbo v3.0, Tulk v1.0-1.11, Wiska v1.0-1.60, Yorla v1.0-, Zemba v1.0-",
    L"Tulk v2.0-, Wiska v2.0-, Jurla v1.0-",
    L"Sibe v1.0-1.12",
    L"Sibe v1.5-, Xenta v1.0-",
    L"Rova v1.0",
    L"Rova v1.03-",
};

// The bytes the codec allocates for a record of this kind, which a copy
// takes over whole.
uint32_t RecordBlockSize(const uint8_t* record)
{
    // A drum kit is copied at its fixed capacity without asking for its size.
    if (SoundRecord::IsDrumKit(record)) return SoundRecord::kDrumKitCapacity;
    const uint32_t size = SoundRecord::GetSize(record);
    // Blocks start out at kMinimumSize in CreateSoundStorage, so a shorter record still owns that
    // many bytes and a copy must be no smaller.
    return size < SoundRecord::kMinimumSize ? SoundRecord::kMinimumSize : size;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sounds

SingleSoundStorage::SingleSoundStorage(const ChunkedFileReaderItem& item, RecordPtr data,
                                       uint32_t header, uint8_t flag)
    : SingleResourceStorage(item, true), record(std::move(data)), headerWord(header),
      recordFlag(flag)
{
    // The base keeps 17 characters; a sound's name field holds 16.
    const std::wstring name = GetName(0);
    // The base part never refuses.
    if (name.size() > kSoundNameLength)
        (void)SingleResourceStorage::SetName(name.substr(0, kSoundNameLength));
}

// Copies the record deeply, since each storage frees its own block. If the allocation fails the
// copy has no record: GetKindName then answers "(null)" and WriteItem refuses it.
SingleSoundStorage::SingleSoundStorage(const SingleSoundStorage& other)
    : SingleResourceStorage(other), headerWord(other.headerWord), recordFlag(other.recordFlag),
      targetFormatMissing(other.targetFormatMissing)
{
    if (!other.record) return;
    const uint32_t size = RecordBlockSize(other.record.get());
    record.reset(static_cast<uint8_t*>(std::malloc(size)));
    if (record) std::memcpy(record.get(), other.record.get(), size);
}

SingleSoundStorage::~SingleSoundStorage() = default;

bool SingleSoundStorage::SetName(const std::wstring& text)
{
    if (IsReadOnly()) return false;
    std::wstring fitted = text;
    // Fitting comes before the cut because it can change the text, and the 16-character limit
    // applies to what is really stored.
    FitToCodePage(fitted, kCodePage1252);
    if (!fitted.empty()) {
        if (fitted.size() > kSoundNameLength) fitted.resize(kSoundNameLength);
    } else if (!text.empty()) {
        // Reached when the code page kept nothing of a non-empty text. An empty text skips this
        // and goes to the base as it is, which has its own substitute for empty names.
        fitted = L"New Sound";
    }
    (void)SingleResourceStorage::SetName(fitted);  // the base part never refuses
    return true;
}

std::wstring SingleSoundStorage::GetKindName() const
{
    if (!record) return L"(null)";
    if (IsDrumKit()) return L"DrumKit";
    if (IsDrawbar()) return L"DrawBar";
    return L"Program";
}

void SingleSoundStorage::GetChunkId(uint8_t out[4], int item) const
{
    GetTargetChunkId(*this, out, item, kItemFlags);
}

bool SingleSoundStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    if (IsReadOnly()) {
        message = L"read-only sound";
        return false;
    }
    // The checks run from the storage's state to the record, and each sets its own message, so the
    // codec is called with a record present and a usable target.
    if (!CanWriteItem(*this, item, targetFormatMissing, L"SOUND", message)) return false;
    if (!record) {
        message = L"no sound record";
        return false;
    }
    if (!CProgramCodec::GetInstance().Write(record.get(), &chunk, headerWord, recordFlag,
                                            GetNameCP1252())) {
        message =
            L"the sound record cannot be written as chunk " + ChunkIdText(chunk.GetHeader().id);
        return false;
    }
    return true;
}

std::wstring SingleSoundStorage::GetVersionText() const
{
    if (!record) return L"(null)";
    const int version = CProgramCodec::GetCodecVersion(GetSourceChunkType(), GetSourceVersion(),
                                                       GetSourceRelease());
    // Guards the table index: kVersionTexts needs one entry for each codec version from 0 to
    // kLastVersion, in that order.
    if (version < 0 || version > CProgramCodec::kLastVersion)
        return L"<?\?\?>";  // escaped: the three marks would form a trigraph
    return kVersionTexts[version];
}

void SingleSoundStorage::SetTargetBank(CBank* bank)
{
    SingleResourceStorage::SetTargetBank(bank);
    // Without a bank the flag keeps its last value.
    if (bank != nullptr) recordFlag = bank->GetPCM().infoExternal;
    // The result is remembered here and acted on in WriteItem, so choosing a bank without a sound
    // format does not fail by itself.
    targetFormatMissing = ApplyTargetChunkFormat(*this, bank, &CProductVersion::GetSoundChunk);
}

// ---------------------------------------------------------------------------
// Programs and drum kits

SingleProgramStorage::SingleProgramStorage(const ChunkedFileReaderItem& item, RecordPtr record,
                                           uint32_t headerWord, uint8_t recordFlag)
    : SingleSoundStorage(item, std::move(record), headerWord, recordFlag)
{}

SingleProgramStorage* SingleProgramStorage::Clone() const
{
    return new SingleProgramStorage(*this);
}

bool SingleProgramStorage::IsDrawbar() const
{
    // The null test matters for a copy whose block could not be allocated.
    return Record() != nullptr && SoundRecord::IsDrawbar(Record());
}

// All arguments are checked before any byte changes, so a refusal leaves the record untouched.
// With three voices, selector 1 and value 100 return 3, while value 128 returns 0.
int SingleProgramStorage::SetVoiceByte(int selector, uint8_t value)
{
    uint8_t* record = Record();
    if (record == nullptr || selector != kSelectorVoiceByte4 || value > kMaxVoiceByteValue)
        return 0;
    const uint32_t voices = SoundRecord::GetVoiceCount(record);
    for (uint32_t v = 0; v < voices; ++v) SoundRecord::GetVoice(record, v)[kVoiceByte4] = value;
    return static_cast<int>(voices);
}

SingleDrumKitStorage::SingleDrumKitStorage(const ChunkedFileReaderItem& item, RecordPtr record,
                                           uint32_t headerWord, uint8_t recordFlag)
    : SingleSoundStorage(item, std::move(record), headerWord, recordFlag)
{}

SingleDrumKitStorage* SingleDrumKitStorage::Clone() const
{
    return new SingleDrumKitStorage(*this);
}

// ---------------------------------------------------------------------------
// Factory

std::unique_ptr<SingleSoundStorage> CreateSoundStorage(const ChunkedFileReaderItem& item)
{
    CChunkOrphan* chunk = item.GetChunk();
    if (chunk == nullptr) return nullptr;
    // The block must come from the C heap, because the codec resizes it and FreeDeleter later
    // releases it with free.
    uint8_t* raw = static_cast<uint8_t*>(std::calloc(SoundRecord::kMinimumSize, 1));
    if (raw == nullptr) return nullptr;
    uint32_t headerWord = 0;
    uint8_t recordFlag = 0;
    // The codec enlarges the block to what the record needs (or leaves it
    // as it was when it refuses the record).
    const uint32_t consumed = CProgramCodec::GetInstance().Read(raw, chunk, headerWord, recordFlag);
    // The guard is made after the read because enlarging may move the block; an earlier guard
    // would hold a stale pointer.
    std::unique_ptr<uint8_t, void (*)(void*)> guard(raw, std::free);
    if (consumed == 0) return nullptr;
    // Ownership passes to the RecordPtr built in one of the returns below.
    guard.release();

    // Every voice of the record (a drum kit's one entry serves all), each
    // inside the block the codec sized for the voice count.
    const uint32_t voices = SoundRecord::GetVoiceCount(raw);
    for (uint32_t v = 0; v < voices; ++v) {
        uint8_t* voice = SoundRecord::GetVoice(raw, v);
        // A stored 0 becomes 1 and other values stay, so 5 remains 5. The change is made in the
        // decoded record, so a later write passes the raised value to the codec.
        if (voice[kVoiceByte34] == 0) voice[kVoiceByte34] = 1;
        if (voice[kVoiceByte167] == 0) voice[kVoiceByte167] = 1;
    }
    // The class chosen here fixes what IsDrumKit answers for the storage's lifetime; it does not
    // look at the record again.
    if (SoundRecord::IsDrumKit(raw))
        return std::make_unique<SingleDrumKitStorage>(item, SingleSoundStorage::RecordPtr(raw),
                                                      headerWord, recordFlag);
    return std::make_unique<SingleProgramStorage>(item, SingleSoundStorage::RecordPtr(raw),
                                                  headerWord, recordFlag);
}

}  // namespace Ordivo
}  // namespace Lumora
