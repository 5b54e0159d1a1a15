#include "songdb/SingleStylePerfStorage.h"

#include <array>
#include <cstring>

#include "platform/Chunk.h"
#include "platform/CodePageConverter.h"
#include "songdb/BlackBoxStorage.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/UnitBrackets.h"

namespace Lumora {
namespace Ordivo {

namespace {

const int kCodePage1252 = 1252;
const uint8_t kItemFlags = 0x10;
const uint8_t kNoItemFlags = 0x7F;
const uint8_t kNone = 255;

// Tempo ranges: third-generation data holds 16 bits, the older ones a byte.
const int kMinTempo = 30;
const int kMaxTempoWide = 300;
const int kMaxTempoByte = 250;

// QSP blocks per kind: four one-touch setups of a style performance, the one
// block of a single performance.
const int kFirstStyleQSP = 0;
const int kLastStyleQSP = 3;
const int kSinglePerformanceQSP = 4;

// Opaque legacy data: chunk version 0, release 2 or 3, and at least this many
// data bytes, holds the style bank and position at bytes 22 and 23.
const uint8_t kLegacyVersion = 0;
const uint32_t kLegacyMinSize = 32;
const size_t kLegacyStyleBankOffset = 22;
const size_t kLegacyStylePositionOffset = 23;

// The default legacy image's chunk id.
const uint8_t kDefaultLegacyId[4] = {9, 0, 2, 0x18};

std::array<SPerformanceCodec, 4>& Codecs()
{
    static std::array<SPerformanceCodec, 4> codecs;
    return codecs;
}

bool IsDecodedGeneration(int generation) { return generation >= 1 && generation <= 3; }

// The generation a product version's performances are held in here: one
// without a registered codec is held as generation 0.
int EffectiveGeneration(int generation)
{
    return IsPerformanceCodecRegistered(generation) ? generation : 0;
}

// The default legacy performance (1069 bytes), composed field by field:
//   - layout: sub-chunk {0, 0, 0, 0x08} with 673 data bytes, then sub-chunk
//     {2, 0, 0, 0x08} with 380; the header values of each (673, 69, 408;
//     AB CD EF 02, 368, 65, 209; the closing 02 AB CD EF) as the product
//     stores them;
//   - the values the product fixes: style bank 0, position 4, tempo 94, one
//     part of index 0, global effect types 54 and 16, one part-name record
//     "Piano", the end marker 0xDEADBEEF;
//   - the 16-byte legacy blocks of the two global effects: chosen so that
//     the legacy effect conversion turns them into the default parameter
//     blocks of the effects they become (types 72 and 26);
//   - every other field: the file form of the legacy working object's
//     default (track, track mix and param records, the part block with its
//     unset effect pair as zeros, the part-name record, the nine mixer words
//     in the skipped values of the part-name sub-chunk).
const uint8_t kLegacyTrack[37] = {0x00, 0x00, 0x03, 0x00, 0, 127, 0, 127, 0, 0, 0, 0, 127,
                                  // clang-format off
                                  64,   64,   0,    64,   64, 64, 64, 64, 64, 64, 64, 1, 0,
                                  0,    127,  0x7F, 0,    0, 0, 0, 0, 0, 0, 2};
// clang-format on
const uint8_t kLegacyMix[18] = {0,   0,   0,   0, 127, 127, 127, 127, 127,
                                127, 127, 127, 0, 0,   0,   0,   0,   0x5A};
const uint8_t kLegacyParam[10] = {0, 0, 255, 100, 64, 127, 127, 255, 0, 0};
const uint8_t kLegacyPartLead[16] = {0x02, 0x01, 0x00, 0x00, 0x00, 0xDE, 0x00, 0xFE,
                                     0x04, 0x02, 0x00, 0x02, 0x01, 0x00, 0x02, 0x00};
const uint8_t kGlobalEffectA[16] = {0x19, 0x1E, 0x3C, 0x14, 0x64, 0, 0, 0x14,
                                    0,    0,    0,    0,    0,    0, 0, 0};
const uint8_t kGlobalEffectB[16] = {0x80, 0x00, 0x19, 0x24, 0x0D, 0xCE, 0x60, 0x27,
                                    0x06, 0x40, 0x00, 0x28, 0x00, 0x03, 0x20, 0x00};
const int32_t kMixerWords[9] = {96, 192, 100, 50, 100, 96, 0, 1, 0};

class CImageBuilder {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v >> 8));
        U8(static_cast<uint8_t>(v));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v >> 16));
        U16(static_cast<uint16_t>(v));
    }
    void Fill(size_t n, uint8_t v) { bytes.insert(bytes.end(), n, v); }
    void Put(const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
    void Repeat(const uint8_t* p, size_t n, int times)
    {
        for (int i = 0; i < times; ++i) Put(p, n);
    }
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> BuildDefaultLegacyImage()
{
    const uint32_t performanceSize = 673;
    const uint32_t partNamesSize = 380;
    CImageBuilder b;
    // Sub-chunk 0: header values, part count, common record.
    b.Put(std::array<uint8_t, 4>{0, 0, 0, 0x08}.data(), 4);
    b.U32(performanceSize);
    b.U32(performanceSize);
    b.U32(69);   // global block
    b.U32(408);  // first part
    b.U8(1);     // part count
    b.U8(0);
    b.U8(0);  // style bank
    b.U8(4);  // style position
    b.U8(0);
    b.U8(94);  // tempo
    b.Fill(5, 0);
    b.Fill(8, 8);   // group A
    b.Fill(8, 1);   // group B
    b.Fill(30, 0);  // 10 triples
    // Global block.
    b.U8(0);  // transpose
    b.U16(54);
    b.Put(kGlobalEffectA, sizeof kGlobalEffectA);
    b.U16(16);
    b.Put(kGlobalEffectB, sizeof kGlobalEffectB);
    b.U16(0);
    b.U8(255);
    b.Fill(3, 0);
    b.Repeat(kLegacyTrack, sizeof kLegacyTrack, 8);
    // Part 0.
    b.U8(0);
    b.Put(kLegacyPartLead, sizeof kLegacyPartLead);
    b.Repeat(kLegacyParam, sizeof kLegacyParam, 4);
    b.Fill(2 + 12, 0);
    b.Fill(2 * (2 + 16), 0);  // the unset effect pair
    b.U16(0);
    b.U8(0);
    b.Fill(3, 0);
    b.Repeat(kLegacyTrack, sizeof kLegacyTrack, 4);
    b.U32(0xDEADBEEF);

    // Sub-chunk 2: header values, one record, the working object's pad block.
    b.Put(std::array<uint8_t, 4>{2, 0, 0, 0x08}.data(), 4);
    b.U32(partNamesSize);
    b.U32(0xABCDEF02);
    b.U32(368);
    b.U32(65);
    b.U32(209);
    b.U8(1);  // part-name records
    b.U8(0);
    b.Fill(7, 0);  // style-element record
    b.U32(0);
    for (int32_t w : kMixerWords) b.U32(static_cast<uint32_t>(w));
    b.Repeat(kLegacyMix, sizeof kLegacyMix, 8);
    // The part-name record "Piano".
    b.U8(0);
    uint8_t name[33] = {'P', 'i', 'a', 'n', 'o'};
    b.Put(name, sizeof name);
    b.U32(0);
    b.U32(60);
    b.U8(0);
    b.U32(0);
    b.U32(0);
    b.Fill(4, 0);
    b.Repeat(kLegacyParam, sizeof kLegacyParam, 4);
    b.Repeat(kLegacyMix, sizeof kLegacyMix, 4);
    b.U32(0x02ABCDEF);
    return b.bytes;
}

}  // namespace

// ---------------------------------------------------------------------------
// Registry and free functions

void RegisterPerformanceCodec(int generation, SPerformanceCodec codec)
{
    if (!IsDecodedGeneration(generation)) return;
    Codecs()[static_cast<size_t>(generation)] = std::move(codec);
}

bool IsPerformanceCodecRegistered(int generation)
{
    if (!IsDecodedGeneration(generation)) return false;
    const SPerformanceCodec& codec = Codecs()[static_cast<size_t>(generation)];
    return codec.decode && codec.createDefault;
}

void ResetPerformanceCodecs()
{
    for (SPerformanceCodec& codec : Codecs()) codec = SPerformanceCodec();
}

uint16_t PerfVersionForGeneration(int generation)
{
    switch (generation) {
    case 0: return 0x0002;
    case 1:
    case 2: return 0x0100;
    default: return 0x0200;
    }
}

const std::vector<uint8_t>& DefaultLegacyPerformanceImage()
{
    static const std::vector<uint8_t> image = BuildDefaultLegacyImage();
    return image;
}

void GetTargetTempoRange(const CProductVersion* productVersion, int& minimum, int& maximum)
{
    minimum = kMinTempo;
    maximum = productVersion != nullptr && productVersion->GetPerformanceGeneration() > 2
                  ? kMaxTempoWide
                  : kMaxTempoByte;
}

bool IsExternalSETBank(const CProductVersion* productVersion, int bank)
{
    if (productVersion == nullptr || productVersion->GetPerformanceGeneration() <= 2) return false;
    const CBank* styles = productVersion->FindStylesBank(bank);
    return styles != nullptr && styles->GetStyles().setPath.empty();
}

bool HasPerformanceLoader(const CProductVersion* productVersion)
{
    return productVersion != nullptr &&
           EffectiveGeneration(productVersion->GetPerformanceGeneration()) != 0;
}

std::unique_ptr<SingleStylePerfStorage> CreateStylePerfStorage(const ChunkedFileReaderItem& item,
                                                               CProductVersion* productVersion)
{
    const CChunkOrphan* chunk = item.GetChunk();
    if (chunk == nullptr) return nullptr;
    if (productVersion != nullptr) {
        const uint8_t version = chunk->GetHeader().id[1];
        const int generation = EffectiveGeneration(productVersion->GetPerformanceGeneration());
        if (generation != 0) {
            // Version 2 is third-generation data; version 1 is read by each
            // generation's own decoder; version 0 is converted.
            const bool readable = version == 2 ? generation == 3 : version <= 1;
            if (!readable) return nullptr;
            const SPerformanceCodec& codec = Codecs()[static_cast<size_t>(generation)];
            std::unique_ptr<IPerformanceImage> image = codec.decode(item, *productVersion);
            if (image && image->GetGeneration() == generation)
                return std::make_unique<SingleStylePerfStorage>(item, std::move(image));
            if (image || !codec.keepsOpaque || !codec.keepsOpaque(item)) return nullptr;
        } else if (version != kLegacyVersion) {
            return nullptr;
        }
    }
    std::unique_ptr<BlackBoxStorage> raw = BlackBoxStorage::CreateBlackBoxStorage(item);
    if (!raw) return nullptr;
    return std::make_unique<SingleStylePerfStorage>(item, std::move(raw));
}

// ---------------------------------------------------------------------------
// Construction

SingleStylePerfStorage::SingleStylePerfStorage(int g, int target, const std::wstring& name,
                                               uint8_t kind, uint8_t bank, uint8_t position)
    : SingleResourceStorage(kind, name, true), generation(EffectiveGeneration(g))
{
    CreateDefault(EffectiveGeneration(target));
    const uint16_t source = PerfVersionForGeneration(generation);
    // The base part never refuses.
    (void)SetSourceVersion(static_cast<uint8_t>(source >> 8), static_cast<uint8_t>(source));
    (void)SingleResourceStorage::SetBank(bank);          // the base part never refuses
    (void)SingleResourceStorage::SetPosition(position);  // the base part never refuses
}

SingleStylePerfStorage::SingleStylePerfStorage(const SingleStylePerfStorage& other)
    : SingleResourceStorage(other.GetKind(0), std::wstring(), true), generation(other.generation)
{
    CopyInfoFrom(other);
    if (other.image) image = other.image->Clone();
    if (other.rawStorage) rawStorage.reset(other.rawStorage->Clone());
}

SingleStylePerfStorage::SingleStylePerfStorage(const ChunkedFileReaderItem& item,
                                               std::unique_ptr<BlackBoxStorage> raw)
    : SingleResourceStorage(item, true), generation(0), rawStorage(std::move(raw))
{}

SingleStylePerfStorage::SingleStylePerfStorage(const ChunkedFileReaderItem& item,
                                               std::unique_ptr<IPerformanceImage> decoded)
    : SingleResourceStorage(item, true), image(std::move(decoded))
{
    generation = image ? image->GetGeneration() : 0;
    const uint16_t target = PerfVersionForGeneration(generation);
    // A known generation's version is never 255, 255.
    (void)SetTargetVersion(static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target));
}

SingleStylePerfStorage::~SingleStylePerfStorage() = default;

void SingleStylePerfStorage::CreateDefault(int target)
{
    // The storage's own chunk type and a known version are never refused.
    (void)SetSourceChunkType(kChunkType);
    (void)SetTargetChunkType(kChunkType);
    image.reset();
    rawStorage.reset();
    if (IsDecodedGeneration(target)) image = Codecs()[static_cast<size_t>(target)].createDefault();
    if (image && image->GetGeneration() != target) image.reset();
    // Without decoded data (generation 0, or a builder that gave none) the
    // storage carries the default legacy image.
    if (!image) {
        target = 0;
        generation = 0;
        rawStorage = std::make_unique<BlackBoxStorage>(kKindStylePerformance, kDefaultLegacyId,
                                                       DefaultLegacyPerformanceImage(), GetName(0));
    }
    const uint16_t version = PerfVersionForGeneration(target);
    // No generation's version is 255, 255, the one refused.
    (void)SetTargetVersion(static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version));
}

SingleStylePerfStorage* SingleStylePerfStorage::Clone() const
{
    return new SingleStylePerfStorage(*this);
}

// ---------------------------------------------------------------------------
// Items

void SingleStylePerfStorage::GetChunkId(uint8_t out[4], int item) const
{
    if (item < 0 || item >= GetItemCount()) {
        out[3] = kNoItemFlags;
        return;
    }
    out[0] = kChunkType;
    out[1] = GetTargetVersion(item);
    out[2] = GetTargetRelease(item);
    out[3] = kItemFlags;
}

bool SingleStylePerfStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    if (image) {
        if (item != 0) return false;
        const uint8_t kind = GetKind(0);
        const int qspIndex = kind == kKindSinglePerformance ? kSinglePerformanceQSP : 0;
        return image->Write(chunk, kind, GetBank(0), GetPosition(0), qspIndex,
                            GetTargetProductVersion());
    }
    if (rawStorage) return rawStorage->WriteItem(chunk, item, message);
    return false;
}

bool SingleStylePerfStorage::HasVPData() const { return image && image->HasVPData(); }

// ---------------------------------------------------------------------------
// QSP blocks

int SingleStylePerfStorage::GetFirstQSPIndex() const
{
    switch (GetKind(0)) {
    case kKindStylePerformance: return kFirstStyleQSP;
    case kKindSinglePerformance: return kSinglePerformanceQSP;
    default: return -1;
    }
}

int SingleStylePerfStorage::GetLastQSPIndex() const
{
    switch (GetKind(0)) {
    case kKindStylePerformance: return kLastStyleQSP;
    case kKindSinglePerformance: return kSinglePerformanceQSP;
    default: return -1;
    }
}

namespace {

bool InRange(int n, int first, int last) { return first >= 0 && n >= first && n <= last; }

}  // namespace

bool SingleStylePerfStorage::GetQSPName(int n, std::wstring& out) const
{
    out.clear();
    if (!image || !InRange(n, GetFirstQSPIndex(), GetLastQSPIndex())) return false;
    uint8_t name[kQSPNameLength];
    image->GetQSPName(n, name);
    const CCodePageConverter& converter = CCodePageConverter::GetInstance();
    for (uint8_t byte : name) {
        if (byte == 0) break;
        // Names are stored in code page 1252, so they read back as written;
        // the few bytes it leaves unmapped keep their value.
        wchar_t ch = 0;
        if (!converter.CodePageCharToWide(byte, kCodePage1252, ch)) ch = byte;
        out.push_back(ch);
    }
    return true;
}

bool SingleStylePerfStorage::SetQSPName(int n, const std::wstring& text)
{
    if (!image || !InRange(n, GetFirstQSPIndex(), GetLastQSPIndex())) return false;
    std::string narrow;
    // Characters code page 1252 lacks become '?', as in every 1252 name.
    (void)CCodePageConverter::GetInstance().WideToCodePage(
        text.data(), static_cast<uint32_t>(text.size()), kCodePage1252, narrow, true);
    uint8_t wanted[kQSPNameLength] = {};
    std::memcpy(wanted, narrow.data(), std::min(narrow.size(), sizeof wanted));
    uint8_t stored[kQSPNameLength];
    image->GetQSPName(n, stored);
    if (std::memcmp(wanted, stored, sizeof wanted) != 0) {
        image->SetQSPName(n, wanted);
        SetModified();
    }
    return true;
}

bool SingleStylePerfStorage::CopyQSPFrom(int n, const SingleStylePerfStorage& other, int m)
{
    if (!InRange(n, GetFirstQSPIndex(), GetLastQSPIndex())) return false;
    if (!InRange(m, other.GetFirstQSPIndex(), other.GetLastQSPIndex())) return false;
    if (!image || !other.image || image->GetGeneration() != other.image->GetGeneration())
        return false;
    image->CopyQSPBlock(n, *other.image, m);
    SetModified();
    return true;
}

// ---------------------------------------------------------------------------
// Style reference and link

namespace {

// The legacy data bytes of an opaque storage that hold the style reference,
// or null.
uint8_t* LegacyStyleByte(BlackBoxStorage* raw, size_t offset)
{
    if (raw == nullptr || raw->GetSourceVersion() != kLegacyVersion) return nullptr;
    const uint8_t release = raw->GetSourceRelease();
    if ((release != 2 && release != 3) || raw->GetSize() < kLegacyMinSize) return nullptr;
    return raw->GetMutableData() + offset;
}

}  // namespace

uint8_t SingleStylePerfStorage::GetStyleBank() const
{
    if (image) return image->GetStyleBank();
    const uint8_t* byte = LegacyStyleByte(rawStorage.get(), kLegacyStyleBankOffset);
    return byte != nullptr ? *byte : kNone;
}

uint8_t SingleStylePerfStorage::GetStylePosition() const
{
    if (image) return image->GetStylePosition();
    const uint8_t* byte = LegacyStyleByte(rawStorage.get(), kLegacyStylePositionOffset);
    return byte != nullptr ? *byte : kNone;
}

bool SingleStylePerfStorage::SetStyleBank(uint8_t bank)
{
    if (image) {
        image->SetStyleBank(bank);
        return true;
    }
    uint8_t* byte = LegacyStyleByte(rawStorage.get(), kLegacyStyleBankOffset);
    if (byte == nullptr) return false;
    *byte = bank;
    return true;
}

bool SingleStylePerfStorage::SetStylePosition(uint8_t position)
{
    if (image) {
        image->SetStylePosition(position);
        return true;
    }
    uint8_t* byte = LegacyStyleByte(rawStorage.get(), kLegacyStylePositionOffset);
    if (byte == nullptr) return false;
    *byte = position;
    return true;
}

namespace {

// The style bank of the target product version that holds a style bank
// number; `found` tells whether the target could be asked at all.
const CBank* HoldingStylesBank(const SingleResourceStorage& storage, uint8_t styleBank, bool& asked)
{
    asked = false;
    const CProductVersion* version = storage.GetTargetProductVersion();
    if (version == nullptr) return nullptr;
    asked = true;
    return version->FindStylesBank(styleBank);
}

}  // namespace

bool SingleStylePerfStorage::GetStyleLinkName(std::wstring& out) const
{
    if (!image || image->GetGeneration() != 3) return false;
    bool asked = false;
    const CBank* bank = HoldingStylesBank(*this, image->GetStyleBank(), asked);
    if (!asked) return false;
    out.clear();
    if (bank == nullptr || !bank->GetStyles().setPath.empty()) return true;
    std::wstring path;
    if (!image->GetStyleLinkPath(path)) return false;
    out = UnitFromChunkForm(path);
    return true;
}

bool SingleStylePerfStorage::SetStyleLinkName(const std::wstring& text)
{
    if (!image || image->GetGeneration() != 3) return false;
    bool asked = false;
    const CBank* bank = HoldingStylesBank(*this, image->GetStyleBank(), asked);
    if (bank == nullptr || !bank->GetStyles().setPath.empty()) return false;
    return image->SetStyleLinkPath(UnitToChunkForm(text));
}

// ---------------------------------------------------------------------------
// Tempo, transpose, voice processor

void SingleStylePerfStorage::GetTempoRange(int& minimum, int& maximum) const
{
    minimum = kMinTempo;
    maximum = image && image->GetGeneration() == 3 ? kMaxTempoWide : kMaxTempoByte;
}

void SingleStylePerfStorage::ClampTempo(int& tempo) const
{
    int minimum = 0;
    int maximum = 0;
    GetTempoRange(minimum, maximum);
    if (tempo < minimum) tempo = minimum;
    if (tempo > maximum) tempo = maximum;
}

int SingleStylePerfStorage::SetTempo(int tempo)
{
    // Opaque data has no tempo this system can change.
    if (!image) return 0;
    ClampTempo(tempo);
    const int previous = image->GetTempo();
    if (previous == tempo) return previous;
    image->SetTempo(tempo);
    SetModified();
    return previous;
}

bool SingleStylePerfStorage::SetMasterTranspose(int value)
{
    if (!image) return false;
    image->SetMasterTranspose(static_cast<int8_t>(value));
    return true;
}

bool SingleStylePerfStorage::GetVPGlobalFlag(uint8_t& out) const
{
    if (!HasVPData()) return false;
    out = image->GetVPGlobalFlag();
    return true;
}

bool SingleStylePerfStorage::SetVPGlobalFlag(uint8_t flag)
{
    if (!HasVPData()) return false;
    image->SetVPGlobalFlag(flag);
    return true;
}

bool SingleStylePerfStorage::GetVPPreset(SResourceRef& out) const
{
    if (!HasVPData()) return false;
    out = SResourceRef{kKindVPPreset, image->GetVPPresetBank(), image->GetVPPresetPosition()};
    return true;
}

bool SingleStylePerfStorage::SetVPPreset(const SResourceRef& ref)
{
    if (ref.kind != kKindVPPreset || !HasVPData()) return false;
    image->SetVPPreset(ref.bank, ref.position);
    return true;
}

// ---------------------------------------------------------------------------
// Pads

int SingleStylePerfStorage::GetPadCount() const { return image ? image->GetPadCount() : 0; }

bool SingleStylePerfStorage::GetPad(int index, SResourceRef& out) const
{
    if (index < 0 || index >= GetPadCount()) return false;
    out = image->GetPad(index);
    return true;
}

bool SingleStylePerfStorage::SetPad(int index, const SResourceRef& ref)
{
    if (index < 0 || index >= GetPadCount()) return false;
    if (image->GetPad(index) != ref) {
        image->SetPad(index, ref);
        SetModified();
    }
    return true;
}

int SingleStylePerfStorage::RemapPads(
    const std::function<const SResourceRef*(const SResourceRef&)>& lookup)
{
    int found = 0;
    for (int i = 0; i < GetPadCount(); ++i) {
        SResourceRef pad;
        if (!GetPad(i, pad)) continue;
        const SResourceRef* target = lookup ? lookup(pad) : nullptr;
        if (target == nullptr) continue;
        (void)SetPad(i, *target);  // i is a pad of this performance
        ++found;
    }
    return found;
}

bool SingleStylePerfStorage::IsSupportedBy(const CProductVersion* productVersion) const
{
    return productVersion != nullptr && productVersion->GetPerformanceGeneration() >= generation;
}

}  // namespace Ordivo
}  // namespace Lumora
