// The entry's chunk: writing (WriteItem of item 0) and reading (the factory
// for items of kind 11). The layout is described in SingleTDSongStorage.h.
#include <memory>

#include "platform/Chunk.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/UnitBrackets.h"

namespace Lumora {
namespace Ordivo {

namespace {

// Sub-chunk numbers.
enum : uint8_t {
    // These numbers are the lowest byte of a sub-chunk id and the value Apply switches on. Numbers
    // 5 and 6 carry the same two paths as 1 and 2, but as 16-bit text.
    kSubCommon = 0,
    kSubResourcePath = 1,
    kSubTxtPath = 2,
    kSubSelection = 3,
    kSubHarmony = 4,
    kSubResourcePathWide = 5,
    kSubTxtPathWide = 6,
    kSubTempo = 7,
};

// Sub-chunk 0 carries its own release 2 (its 16-bit texts); the others 0.
const uint8_t kCommonRelease = 2;
// From this release of sub-chunk 0 on, the 16-bit texts follow.
const uint8_t kCommonWideTextsAbove = 1;
const uint8_t kSubChunkFlags = CHUNK_FLAG_LEAF;

const uint8_t kEntryVersion = 0;
// WriteItem refuses a target release above this, and CreateFromItem returns null for a chunk that
// has one. Raising it therefore needs both directions to handle the new layout.
const uint8_t kMaxEntryRelease = 3;
// Sub-chunk 4 only at release 0; sub-chunk 7 from release 3 on.
const uint8_t kHarmonyRelease = 0;
const uint8_t kWideTempoRelease = 3;
// The tempo byte of sub-chunk 0 holds at most this.
const uint16_t kMaxTempoByte = 250;

// Tempi and transposes a chunk may carry; others are not taken.
const int kMinTempo = 30;
// The reader uses this limit for the tempo byte as well as the 16-bit tempo, without looking at
// the release of the entry.
const int kMaxTempo = 300;

// Packs the four id bytes with the number lowest, then unit, release and flags. Number 5 with unit
// 1 and release 0 gives 0x000105 in the low three bytes. The reading side finds the number in
// id[0], the unit in id[1] and the release in id[2].
uint32_t SubChunkId(uint8_t number, uint8_t unit, uint8_t release)
{
    return static_cast<uint32_t>(number) | (static_cast<uint32_t>(unit) << 8) |
           (static_cast<uint32_t>(release) << 16) | (static_cast<uint32_t>(kSubChunkFlags) << 24);
}

// One typed value; false when the sub-chunk has too few bytes left or the
// read failed.
template <typename T>
bool ReadValue(CChunk& chunk, T& value)
{
    // The count taken before the read serves twice: it refuses a value that does not fit, and
    // afterwards it proves that exactly sizeof(T) bytes were consumed. With one byte left, a
    // 16-bit read is refused before it starts.
    const uint32_t before = chunk.GetRemaining();
    if (before < sizeof(T)) return false;
    chunk.Read(value);
    return chunk.HasFailed() == 0 && chunk.GetRemaining() + sizeof(T) == before;
}

// Reads into a local byte first, so the caller's value is unchanged when the read fails.
bool Read8(CChunk& chunk, uint8_t& value)
{
    unsigned char byte = 0;
    if (!ReadValue(chunk, byte)) return false;
    value = byte;
    return true;
}

// Zero passes because it means that the entry has no tempo. 29 and 301 are refused, 30 and 300 are
// taken.
bool AcceptableTempo(int tempo) { return tempo == 0 || (tempo >= kMinTempo && tempo <= kMaxTempo); }

}  // namespace

// Reads and writes the entry's fields; a friend of the entry.
class TDSongChunkCodec {
public:
    static bool Write(SingleTDSongStorage& entry, CChunk& chunk);
    static void Apply(SingleTDSongStorage& entry, CChunk& sub, bool& haveResourcePath,
                      bool& haveTxtPath);

private:
    // Creates one sub-chunk, lets body fill it and closes it again. When the sub-chunk cannot be
    // created, body does not run.
    template <typename Body>
    static bool WriteSub(CChunk& chunk, uint32_t id, Body body)
    {
        std::unique_ptr<CChunk> sub;
        if (!chunk.CreateChunk(sub, id)) return false;
        const bool written = body(*sub);
        // CloseChunk stands first in the condition so that the sub-chunk is closed even when body
        // reported a failure.
        return chunk.CloseChunk(sub) && written;
    }
    static void ApplyCommon(SingleTDSongStorage& entry, CChunk& sub);
    static void ApplyPath(SingleTDSongStorage& entry, bool resource, const std::wstring& text,
                          uint8_t unitByte);
};

// The order of the sub-chunks matters to the reader. Sub-chunk 0 carries the type, and ApplyPath
// drops a resource path unless the type is already midi or mp3. The tempo of sub-chunk 7 must also
// come after the capped tempo byte that it replaces.
bool TDSongChunkCodec::Write(SingleTDSongStorage& e, CChunk& chunk)
{
    const uint8_t release = e.GetTargetRelease(0);
    // A style is written without sub-chunks 1 and 5. An entry of type none still gets them, with
    // whatever path it holds.
    const bool withResource = e.type != kSongStyle;
    // A path kept without a known unit goes back as it was read.
    const std::wstring resourcePath =
        e.resourceAsRead.empty() ? UnitToChunkForm(e.resourcePath) : e.resourceAsRead;
    const std::wstring txtPath = e.txtAsRead.empty() ? UnitToChunkForm(e.txtPath) : e.txtAsRead;
    bool ok = true;

    // WriteSub stands to the left of "&& ok" here and below, so the remaining sub-chunks are still
    // written after one has failed, while the final result stays false.
    ok = WriteSub(chunk, SubChunkId(kSubCommon, 0, kCommonRelease),
                  [&](CChunk& sub) {
                      sub.Write(static_cast<unsigned char>(e.type));
                      bool texts = SingleResourceStorage::WriteCP1252String(sub, e.genre);
                      // The write call comes before "&& texts" for the same reason: skipping the
                      // artist after a failed genre would shift the fields that follow.
                      texts = SingleResourceStorage::WriteCP1252String(sub, e.artist) && texts;
                      // A tempo of 280 goes out as 250 in this byte. From release 3 on, sub-chunk
                      // 7 adds the full value.
                      sub.Write(static_cast<unsigned char>(e.tempo > kMaxTempoByte ? kMaxTempoByte
                                                                                   : e.tempo));
                      // An unset key is written as 0, which DecodeKeyCode refuses, so reading it
                      // back clears the key.
                      sub.Write(static_cast<unsigned char>(EncodeKeyCode(e.keySet, e.key)));
                      sub.Write(static_cast<unsigned char>(
                          EncodeMeterCode(e.meterSet, e.meterNumerator, e.meterDenominatorCode)));
                      sub.Write(static_cast<signed char>(e.masterTranspose));
                      // These bytes are written back as they were read; a new entry has zeros
                      // here.
                      for (uint8_t byte : e.opaque) sub.Write(static_cast<unsigned char>(byte));
                      texts = SingleResourceStorage::WriteUTF16String(sub, e.genre) && texts;
                      texts = SingleResourceStorage::WriteUTF16String(sub, e.artist) && texts;
                      return texts && sub.HasFailed() == 0;
                  }) &&
         ok;
    if (withResource) {
        // The unit byte travels in the id, not in the body, and the 16-bit form of the path below
        // repeats it.
        ok = WriteSub(chunk, SubChunkId(kSubResourcePath, e.resourceUnit, 0),
                      [&](CChunk& sub) {
                          return SingleResourceStorage::WriteCP1252String(sub, resourcePath);
                      }) &&
             ok;
    }
    ok = WriteSub(
             chunk, SubChunkId(kSubTxtPath, e.txtUnit, 0),
             [&](CChunk& sub) { return SingleResourceStorage::WriteCP1252String(sub, txtPath); }) &&
         ok;
    // Four fields without padding: the number, then three single bytes. Apply reads them in this
    // same order.
    ok = WriteSub(chunk, SubChunkId(kSubSelection, 0, 0),
                  [&](CChunk& sub) {
                      sub.Write(static_cast<unsigned int>(e.selectionNumber));
                      sub.Write(static_cast<unsigned char>(e.memory));
                      sub.Write(static_cast<unsigned char>(e.synchroStart));
                      sub.Write(static_cast<unsigned char>(e.synchroStop));
                      return sub.HasFailed() == 0;
                  }) &&
         ok;
    if (release == kHarmonyRelease) {
        ok = WriteSub(chunk, SubChunkId(kSubHarmony, 0, 0),
                      [&](CChunk& sub) {
                          sub.Write(static_cast<unsigned char>(e.harmonyTrack));
                          return sub.HasFailed() == 0;
                      }) &&
             ok;
    }
    if (withResource) {
        ok = WriteSub(chunk, SubChunkId(kSubResourcePathWide, e.resourceUnit, 0),
                      [&](CChunk& sub) {
                          return SingleResourceStorage::WriteUTF16String(sub, resourcePath);
                      }) &&
             ok;
    }
    ok = WriteSub(
             chunk, SubChunkId(kSubTxtPathWide, e.txtUnit, 0),
             [&](CChunk& sub) { return SingleResourceStorage::WriteUTF16String(sub, txtPath); }) &&
         ok;
    if (release >= kWideTempoRelease) {
        ok = WriteSub(chunk, SubChunkId(kSubTempo, 0, 0),
                      [&](CChunk& sub) {
                          sub.Write(static_cast<unsigned short>(e.tempo));
                          return sub.HasFailed() == 0;
                      }) &&
             ok;
    }
    return ok;
}

// Texts, tempo and transpose are assigned directly, not through their setters, so text lengths are
// not cut and the tempo is not tested against the target release.
void TDSongChunkCodec::ApplyCommon(SingleTDSongStorage& e, CChunk& sub)
{
    // Fields are taken in order while the sub-chunk holds them; a short one
    // leaves the rest as they were.
    uint8_t byte = 0;
    if (!Read8(sub, byte)) return;
    // SetType turns an unknown type into none and sets the matching text. The type must be in
    // place before a resource path is applied.
    e.SetType(byte);
    if (sub.GetRemaining() == 0) return;
    SingleResourceStorage::ReadCP1252String(sub, e.genre);
    if (sub.GetRemaining() == 0) return;
    SingleResourceStorage::ReadCP1252String(sub, e.artist);
    if (!Read8(sub, byte)) return;
    // A tempo out of range is skipped, but reading goes on, since the byte has been consumed and
    // the next field follows it.
    if (AcceptableTempo(byte)) e.tempo = byte;
    if (!Read8(sub, byte)) return;
    SKeySignature key;
    // A code that stands for no valid key clears the key instead of keeping an earlier one.
    if (DecodeKeyCode(byte, key))
        e.SetKey(key);
    else
        e.ClearKey();
    if (!Read8(sub, byte)) return;
    uint8_t numerator = 0;
    uint8_t denominatorCode = 0;
    if (DecodeMeterCode(byte, numerator, denominatorCode))
        e.SetMeter(numerator, denominatorCode);
    else
        e.ClearMeter();
    if (!Read8(sub, byte)) return;
    // The cast restores the sign: a byte of 0xFE becomes -2, which is then tested against the
    // limits on both sides.
    const int transpose = static_cast<int8_t>(byte);
    if (transpose >= -SingleTDSongStorage::kMaxTranspose &&
        transpose <= SingleTDSongStorage::kMaxTranspose)
        e.masterTranspose = static_cast<int8_t>(transpose);
    // The bytes are collected here first, so a sub-chunk that ends in the middle of them leaves
    // the entry's array whole and unchanged.
    uint8_t opaque[SingleTDSongStorage::kOpaqueSize];
    for (uint8_t& b : opaque)
        if (!Read8(sub, b)) return;
    std::copy(opaque, opaque + SingleTDSongStorage::kOpaqueSize, e.opaque);
    // id[2] is the release of this sub-chunk, not of the entry. At release 2 the 16-bit texts
    // replace the code page 1252 ones taken above, which may have lost characters.
    if (sub.GetHeader().id[2] > kCommonWideTextsAbove) {
        std::wstring text;
        if (sub.GetRemaining() == 0) return;
        SingleResourceStorage::ReadUTF16String(sub, text);
        e.genre = text;
        if (sub.GetRemaining() == 0) return;
        SingleResourceStorage::ReadUTF16String(sub, text);
        e.artist = text;
    }
}

void TDSongChunkCodec::ApplyPath(SingleTDSongStorage& e, bool resource, const std::wstring& text,
                                 uint8_t unitByte)
{
    // The type decides here, so a resource path that comes before sub-chunk 0 is dropped: the
    // entry is still of type none then.
    if (resource && e.type != kSongMidi && e.type != kSongMp3) return;
    const std::wstring path = UnitFromChunkForm(text);
    uint8_t parsed = 0;
    // An empty path or one with a known unit goes through the normal setters, which derive the
    // unit byte from the text. For C:\A.MID that gives 0, whatever unitByte says.
    if (path.empty() ||
        SingleTDSongStorage::ParseUnit(SingleTDSongStorage::GetUnitFromPath(path), parsed)) {
        if (resource)
            e.SetResourceFile(path);
        else
            e.SetTxtFile(path);
        return;
    }
    // A unit the editor does not know (not a drive, not a volume label):
    // the path is kept with the unit byte of its sub-chunk, so that the
    // entry is written back with the link it was read with.
    std::wstring& stored = resource ? e.resourcePath : e.txtPath;
    std::wstring& asRead = resource ? e.resourceAsRead : e.txtAsRead;
    uint8_t& unit = resource ? e.resourceUnit : e.txtUnit;
    // When the 16-bit form repeats the same unknown unit, path and byte, nothing is stored and no
    // modification is marked.
    if (stored == path && asRead == text && unit == unitByte) return;
    stored = path;
    asRead = text;
    unit = unitByte;
    e.SetModified();
}

// Handles one sub-chunk. The two flags belong to the caller's loop over the whole chunk and record
// which paths have already been seen.
void TDSongChunkCodec::Apply(SingleTDSongStorage& e, CChunk& sub, bool& haveResourcePath,
                             bool& haveTxtPath)
{
    std::wstring text;
    uint8_t byte = 0;
    switch (sub.GetHeader().id[0]) {
    case kSubCommon: ApplyCommon(e, sub); break;
    case kSubResourcePath:
        // The first code page 1252 form counts and later ones are skipped. The flag is set before
        // the text is examined, so an unusable path counts as seen too.
        if (haveResourcePath) break;
        haveResourcePath = true;
        SingleResourceStorage::ReadCP1252String(sub, text);
        ApplyPath(e, true, text, sub.GetHeader().id[1]);
        break;
    case kSubTxtPath:
        if (haveTxtPath) break;
        haveTxtPath = true;
        SingleResourceStorage::ReadCP1252String(sub, text);
        ApplyPath(e, false, text, sub.GetHeader().id[1]);
        break;
    case kSubSelection: {
        unsigned int number = 0;
        // Each value is stored as soon as it is read, so a short sub-chunk still delivers its
        // first fields.
        if (!ReadValue(sub, number)) break;
        e.SetSelectionNumber(number);
        if (!Read8(sub, byte)) break;
        e.SetMemory(byte);
        if (!Read8(sub, byte)) break;
        e.SetSynchroStart(byte);
        if (!Read8(sub, byte)) break;
        e.SetSynchroStop(byte);
        break;
    }
    case kSubHarmony:
        if (Read8(sub, byte)) e.SetHarmonyTrack(byte);
        break;
    // The 16-bit forms replace the code page 1252 ones, and a 1252 form
    // that comes after them in the file does not replace them back.
    case kSubResourcePathWide:
        haveResourcePath = true;
        SingleResourceStorage::ReadUTF16String(sub, text);
        ApplyPath(e, true, text, sub.GetHeader().id[1]);
        break;
    case kSubTxtPathWide:
        haveTxtPath = true;
        SingleResourceStorage::ReadUTF16String(sub, text);
        ApplyPath(e, false, text, sub.GetHeader().id[1]);
        break;
    case kSubTempo: {
        unsigned short value = 0;
        // This replaces the byte from sub-chunk 0: for a tempo of 280 the entry holds 250 first
        // and 280 after this step.
        if (ReadValue(sub, value) && AcceptableTempo(value)) e.tempo = value;
        break;
    }
    // An unknown number is passed over, and the loop in CreateFromItem goes on with the next
    // sub-chunk.
    default: break;
    }
}

bool SingleTDSongStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    // Past this test, an item above 0 implies that a performance exists, because GetItemCount
    // returns 1 without one. The dereference at the end relies on that.
    if (item < 0 || item >= GetItemCount()) return false;
    // The target of the entry itself is tested even when an item of the performance is being
    // written.
    if (GetTargetVersion(0) != kEntryVersion || GetTargetRelease(0) > kMaxEntryRelease) {
        // clang-format off
        message = L"unsupported target version (target=" +
                  std::to_wstring(GetTargetVersion(0)) + L"." +
                  // clang-format on
                  std::to_wstring(GetTargetRelease(0)) + L")";
        return false;
    }
    if (item == 0) return TDSongChunkCodec::Write(*this, chunk);
    // Item 1 of the entry is item 0 of the performance.
    return performance->WriteItem(chunk, item - 1, message);
}

// Builds an entry from its chunk, or returns null when the item has no chunk or its version or
// release is not supported. The performance is not read here; AttachPerformance adds it
// afterwards.
std::unique_ptr<SingleTDSongStorage>
SingleTDSongStorage::CreateFromItem(const ChunkedFileReaderItem& item)
{
    CChunkOrphan* chunk = item.GetChunk();
    if (chunk == nullptr) return nullptr;
    const SChunkHdr& header = chunk->GetHeader();
    if (header.id[1] != kEntryVersion || header.id[2] > kMaxEntryRelease) return nullptr;
    std::unique_ptr<SingleTDSongStorage> entry(new SingleTDSongStorage(item));
    bool haveResourcePath = false;
    bool haveTxtPath = false;
    std::unique_ptr<CChunk> sub;
    while (chunk->OpenNextChunk(sub)) {
        TDSongChunkCodec::Apply(*entry, *sub, haveResourcePath, haveTxtPath);
        // If closing fails, the loop stops and the entry is returned with the fields taken so far.
        if (!chunk->CloseChunk(sub)) break;
    }
    return entry;
}

}  // namespace Ordivo
}  // namespace Lumora
