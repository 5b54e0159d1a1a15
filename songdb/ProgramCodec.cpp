#include "songdb/ProgramCodec.h"

#include "songdb/ProgramRecords.h"

#include "platform/BoundedReader.h"
#include "platform/Chunk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace SoundRecord;

namespace {

// Record versions at which stored fields appear.
enum : int {
    kV1Voice8 = 1,      // voice bytes 0-7 and 16-23, record bytes 6 and 7
    kV2Selected = 2,    // selected voice, voice bytes 46-49
    kV3Bytes308 = 3,    // record bytes 308-313, voice byte 38
    kV4HeaderWord = 4,  // header word, full parameter blocks
    kV5Byte328 = 5,     // record 328 and 330, voice mode code
    kV6FourBlocks = 6,  // four parameter blocks, the split-free forms
    kV7NoName = 7,      // the name is no longer stored
    kV8Bytes8 = 8,      // record bytes 8-11, voice bytes 39-42 and 159, 160
    kV9Wide = 9,        // 16-bit references and key-entry values
};

// The header word of the versions that do not store it.
constexpr uint16_t kImpliedHeaderWord[kV4HeaderWord] = {1, 2, 2, 4};

constexpr uint32_t kNameSize = 16;

// Stored references below version 9 are one byte: the value / 258.
constexpr int kReferenceScale = 258;
// Stored key-entry values below version 9 are one signed byte s for
// s x 330 - 32768.
constexpr int kValueScale = 330;
constexpr int kValueCentre = 32768;

// Voice bytes 39-42 below version 8: the mode code of versions 5 to 7
// by byte 41; codes 10, 11 and 12 stand for byte 39 = 3, 4 and 5.
constexpr uint8_t kModeCodeByByte41[] = {0, 1, 13, 14, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr uint8_t kFirstByte39Code = 10;
constexpr uint8_t kFirstCodedByte39 = 3;
constexpr uint8_t kLastCodedByte39 = 5;

// Voice byte 32 below version 8 carries bytes 39 and 40 as a letter.
constexpr uint8_t kLetterA = 0x61;  // byte 39 = 1
constexpr uint8_t kLetterB = 0x62;  // byte 39 = 1, byte 40 bit 0
constexpr uint8_t kLetterC = 0x63;  // byte 39 = 2

// Version 0 drum kits: one 32-byte record per key.
constexpr uint8_t kLayerModeA = 1;
constexpr uint8_t kLayerModeB = 127;
constexpr uint8_t kV0SlotBytes[] = {5, 6, 7, 8, 10, 11};
constexpr uint8_t kSlotDefaults[kKeySlotSize] = {0, 0, 0xFF, 0x7F, 1,   64,  0,   40,  96,  96,
                                                 0, 5, 127,  127,  127, 127, 127, 127, 127, 127};

// The largest stored record: a version-9 drum kit with every voice and key
// entry, well below this.
constexpr uint32_t kMaxStoredRecord = 64 * 1024;
// Bytes beyond the record block a stored record may add (header word,
// counts, the long entries' extensions are inside the block already).
constexpr uint32_t kRecordSlack = 64;

// ---- movers ---------------------------------------------------------------
//
// One description of each stored layout (the Move functions below) serves
// both directions: the reader fills the image from the stored bytes, the
// writer appends the image's bytes. Defaults are set only by the reader,
// fixed filler bytes written only by the writer and skipped by the reader.

class CImageReader {
public:
    CImageReader(CBoundedReader& in, uint8_t* image) : in(in), image(image) {}

    void U8(uint32_t at) { image[at] = in.U8(); }
    void U16(uint32_t at) { Set16(image + at, in.U16BE()); }
    void Bytes(uint32_t at, uint32_t count) { in.Read(image + at, count); }
    void Filler(uint8_t) { in.Skip(1); }
    void Default(uint32_t at, uint8_t value) { image[at] = value; }
    void Default16(uint32_t at, uint16_t value) { Set16(image + at, value); }
    void Copy(uint32_t at, uint32_t from) { image[at] = image[from]; }
    void Reference(uint32_t at)
    {
        Set16(image + at, static_cast<uint16_t>(in.U8() * kReferenceScale));
    }
    void ScaledValue(uint32_t at)
    {
        const int s = static_cast<int8_t>(in.U8());
        Set16(image + at, static_cast<uint16_t>(s * kValueScale - kValueCentre));
    }
    // Below version 6 a 16-bit word carries two flag bits of the bytes at
    // bit13 and bit14 in its bits 14 and 15.
    void FlaggedWord(uint32_t at, uint32_t bit13, uint32_t bit14)
    {
        const uint16_t word = in.U16BE();
        Set16(image + at, word & 0x0FFF);
        image[bit14] = (word & 0x8000) ? 8 : 0;
        image[bit13] = (word & 0x4000) ? 1 : 0;
    }
    // Below version 6 a key entry's byte 1 carries byte 21 in its bit 0.
    void SplitFlags(uint32_t entry)
    {
        const uint8_t b = in.U8();
        image[entry + 1] = b & 0x02;
        image[entry + 21] = (b & 0x01) ? 8 : 0;
    }

    CBoundedReader& in;
    uint8_t* image;
};

class CImageWriter {
public:
    CImageWriter(std::vector<uint8_t>& out, const uint8_t* image) : out(out), image(image) {}

    void U8(uint32_t at) { out.push_back(image[at]); }
    void U16(uint32_t at) { Put16(Get16(image + at)); }
    void Bytes(uint32_t at, uint32_t count)
    {
        const size_t end = out.size();
        out.resize(end + count);
        std::memcpy(out.data() + end, image + at, count);
    }
    void Filler(uint8_t value) { out.push_back(value); }
    void Default(uint32_t, uint8_t) {}
    void Default16(uint32_t, uint16_t) {}
    void Copy(uint32_t, uint32_t) {}
    void Reference(uint32_t at)
    {
        out.push_back(static_cast<uint8_t>(Get16(image + at) / kReferenceScale));
    }
    void ScaledValue(uint32_t at) { out.push_back(ScaledByte(image + at)); }
    void FlaggedWord(uint32_t at, uint32_t bit13, uint32_t bit14)
    {
        uint16_t word = Get16(image + at);
        if (image[bit14] & 0x1F) word |= 0x8000;
        if (image[bit13] & 0x01) word |= 0x4000;
        Put16(word);
    }
    void SplitFlags(uint32_t entry) { out.push_back(EntryFlags(image + entry)); }

    static uint8_t ScaledByte(const uint8_t* value)
    {
        return static_cast<uint8_t>(
            static_cast<int8_t>((Get16(value) - kValueCentre) / kValueScale));
    }
    static uint8_t EntryFlags(const uint8_t* entry)
    {
        return static_cast<uint8_t>(entry[1] | ((entry[21] & 0x1F) ? 1 : 0));
    }
    void Put16(uint16_t value)
    {
        out.push_back(static_cast<uint8_t>(value >> 8));
        out.push_back(static_cast<uint8_t>(value));
    }

    std::vector<uint8_t>& out;
    const uint8_t* image;
};

// Voice bytes 39 to 42 of versions 5 to 7: a mode code and byte 42; byte 32
// (moved before) holds bytes 39 and 40 as a letter below version 8.
void MoveVoiceMode(CImageReader& m, uint32_t voice)
{
    uint8_t* v = m.image + voice;
    const uint8_t code = m.in.U8();
    v[42] = m.in.U8();
    if (v[32] == kLetterA || v[32] == kLetterB || v[32] == kLetterC) {
        v[39] = v[32] == kLetterC ? 2 : 1;
        v[40] = v[32] == kLetterB ? 1 : 0;
        v[32] = 0;
    }
    if (code >= kFirstByte39Code && code < kFirstByte39Code + 3) {
        v[39] = static_cast<uint8_t>(code - kFirstByte39Code + kFirstCodedByte39);
        return;
    }
    for (uint8_t b41 = 0; b41 < sizeof kModeCodeByByte41; ++b41) {
        if (kModeCodeByByte41[b41] == code) {
            v[41] = b41;
            break;
        }
    }
}

void MoveVoiceMode(CImageWriter& m, uint32_t voice)
{
    const uint8_t* v = m.image + voice;
    uint8_t code = 0;
    if (v[39] >= kFirstCodedByte39 && v[39] <= kLastCodedByte39)
        code = static_cast<uint8_t>(v[39] - kFirstCodedByte39 + kFirstByte39Code);
    else if (v[41] < sizeof kModeCodeByByte41)
        code = kModeCodeByByte41[v[41]];
    m.out.push_back(code);
    m.out.push_back(v[42]);
}

// Voice byte 32: below version 8 the writer puts the letter of bytes 39 and
// 40 there; the reader takes the byte as it is (MoveVoiceMode decodes it).
void MoveVoiceByte32(CImageReader& m, uint32_t voice, int) { m.U8(voice + 32); }

void MoveVoiceByte32(CImageWriter& m, uint32_t voice, int version)
{
    const uint8_t* v = m.image + voice;
    if (version < kV8Bytes8 && v[39] == 1)
        m.out.push_back((v[40] & 1) ? kLetterB : kLetterA);
    else if (version < kV8Bytes8 && v[39] == 2)
        m.out.push_back(kLetterC);
    else
        m.out.push_back(v[32]);
}

template <class M>
void MoveReference(M& m, uint32_t at, int version)
{
    if (version >= kV9Wide)
        m.U16(at);
    else
        m.Reference(at);
}

// One half of the voice entry's head: 8 bytes, a word, a byte, a reference
// and two bytes (at 0, 8, 12, 10, 13 for the first half; 16 further on for
// the second).
template <class M>
void MoveVoiceHalf(M& m, uint32_t at, int version)
{
    if (version >= kV1Voice8) m.Bytes(at, 8);
    if (version >= kV6FourBlocks)
        m.U16(at + 8);
    else
        m.FlaggedWord(at + 8, at + 13, at + 14);
    m.U8(at + 12);
    MoveReference(m, at + 10, version);
    if (version >= kV6FourBlocks) {
        m.U8(at + 13);
        m.U8(at + 14);
    }
}

template <class M>
void MoveVoice(M& m, uint32_t at, int version)
{
    MoveVoiceHalf(m, at, version);
    MoveVoiceHalf(m, at + 16, version);

    MoveVoiceByte32(m, at, version);
    m.Bytes(at + 33, 3);
    if (version >= kV1Voice8) {
        m.Bytes(at + 36, 2);
    } else {
        m.Default(at + 36, 1);
        m.Default(at + 37, 127);
    }
    if (version >= kV3Bytes308)
        m.U8(at + 38);
    else
        m.Default(at + 38, 128);

    if (version >= kV8Bytes8)
        m.Bytes(at + 39, 4);
    else if (version >= kV5Byte328)
        MoveVoiceMode(m, at);

    if (version >= kV6FourBlocks) {
        m.U8(at + 43);
        m.U8(at + 44);
    } else {
        m.Default(at + 43, 15);
    }

    if (version >= kV2Selected) {
        m.Bytes(at + 46, 4);
        if (version == kV2Selected) {
            m.Filler(127);
            m.Filler(127);
            m.Filler(1);
            m.Filler(0);
        }
    } else {
        m.Default(at + 49, 100);
    }

    m.Bytes(at + 50, 22);
    m.U16(at + 72);
    m.Bytes(at + 74, 80);
    MoveReference(m, at + 154, version);

    m.Bytes(at + 156, 3);
    if (version >= kV8Bytes8) m.Bytes(at + 159, 2);
    m.Bytes(at + 161, 6);
    if (version >= kV1Voice8) {
        m.Bytes(at + 167, 2);
    } else {
        m.Copy(at + 167, at + 34);
        m.Copy(at + 168, at + 35);
    }

    m.Bytes(at + 170, 22);
    if (version >= kV6FourBlocks) {
        m.Bytes(at + 192, 6);
    } else {
        m.Default(at + 192, 1);
        m.Default(at + 193, 99);
        m.Default(at + 195, 90);
    }
    m.Bytes(at + 198, 4);
}

// Everything before the voice entries, from record byte 0 on.
template <class M>
void MoveRecordHead(M& m, int version)
{
    m.Bytes(0, 6);
    if (version >= kV1Voice8) {
        m.Bytes(6, 2);
    } else {
        m.Default(6, 0);
        m.Default(7, 127);
    }
    if (version >= kV8Bytes8) m.Bytes(8, 4);

    const uint32_t blocks = version >= kV6FourBlocks ? 4 : 2;
    for (uint32_t i = 0; i < blocks; ++i) {
        const uint32_t at = kParamBlocks + i * kParamBlockSize;
        if (version >= kV4HeaderWord) {
            m.U8(at);
            m.Bytes(at + 4, 64);
        } else {
            m.Default(at, 1);
            m.Bytes(at + 4, 16);
        }
        m.U8(at + 68);
        if (version >= kV6FourBlocks)
            m.U8(at + 69);
        else
            m.Default(at + 69, 1);
    }

    m.U8(300);
    m.U8(303);
    m.U8(304);
    if (version >= kV6FourBlocks) {
        m.U8(305);
        m.U8(301);
        m.U8(302);
    } else {
        m.Default(302, 255);
    }
    m.U8(kVoiceInfo);
}

// From the selected voice to byte 330.
template <class M>
void MoveRecordMiddle(M& m, int version)
{
    if (version >= kV3Bytes308) {
        static constexpr uint8_t kOrder[] = {0, 1, 2, 5, 3, 4};
        for (uint8_t i : kOrder) m.U8(308 + i);
    } else {
        m.Default(309, 128);
        m.Default(311, 128);
    }
    m.Bytes(314, 14);
    if (version >= kV5Byte328) {
        m.U16(328);
        m.U8(330);
    } else {
        m.Default16(328, 15);
        m.Default(330, 5);
    }
}

// One key entry of versions 1 to 9 (without the extension bytes).
template <class M>
void MoveKeyEntry(M& m, uint32_t at, int version)
{
    m.U8(at);
    if (version >= kV6FourBlocks)
        m.U8(at + 1);
    else
        m.SplitFlags(at);
    m.U16(at + 2);
    if (version >= kV9Wide)
        m.U16(at + 4);
    else
        m.ScaledValue(at + 4);
    for (uint32_t b : {8, 9, 10, 11, 13, 14}) m.U8(at + b);

    if (version < kV6FourBlocks) {
        m.Filler(0);
        m.Default16(at + 6, 8018);
        m.Default(at + 12, 10);
        m.Default(at + 15, 1);
        m.Default(at + 16, 99);
        m.Default(at + 18, 90);
        m.Default(at + 24, 15);
        return;
    }
    if (version >= kV9Wide)
        m.U16(at + 6);
    else
        m.ScaledValue(at + 6);
    for (uint32_t b : {12, 15, 16, 17, 18, 19, 20, 21, 24, 25}) m.U8(at + b);
}

// The key slots of versions 1 to 9.
template <class M>
void MoveKeySlots(M& m, int version)
{
    if (version >= kV9Wide) m.U8(kKeyByte3098);
    for (uint32_t key = 0; key < kKeySlotCount; ++key) {
        const uint32_t at = KeySlotOffset(key);
        m.U16(at);
        if (version >= kV9Wide)
            m.U16(at + 2);
        else
            m.Default16(at + 2, 0x7FFF);
        m.Bytes(at + 4, 5);
        if (version >= kV6FourBlocks)
            m.U8(at + 9);
        else
            m.Default(at + 9, 96);
        m.Bytes(at + 10, 10);
        if (version < kV6FourBlocks) m.Filler(0);
    }
}

// ---- version 0 drum kits ----------------------------------------------------

// One layer of a version-0 key into the key entry at.
void ReadLayer(CBoundedReader& in, uint8_t* entry)
{
    Set16(entry + 6, 8018);
    entry[12] = 10;
    entry[15] = 1;
    entry[16] = 99;
    entry[18] = 90;
    entry[24] = 15;
    entry[0] = in.U8();
    const uint8_t flags = in.U8();
    entry[21] = flags & 0x01;
    entry[1] = flags & 0xFE;
    Set16(entry + 2, in.U16BE());
    const int s = static_cast<int8_t>(in.U8());
    Set16(entry + 4, static_cast<uint16_t>(s * kValueScale - kValueCentre));
    for (uint32_t b : {8, 9, 10, 11, 13, 14}) entry[b] = in.U8();
    in.Skip(1);
}

void WriteLayer(std::vector<uint8_t>& out, const uint8_t* entry)
{
    static const uint8_t kZeroEntry[kShortKeyEntrySize] = {};
    if (!entry) entry = kZeroEntry;
    out.push_back(entry[0]);
    out.push_back(CImageWriter::EntryFlags(entry));
    out.push_back(entry[3]);
    out.push_back(entry[2]);
    out.push_back(CImageWriter::ScaledByte(entry + 4));
    for (uint32_t b : {8, 9, 10, 11, 13, 14}) out.push_back(entry[b]);
    out.push_back(0);
}

// Reads the 128 keys; the entries are numbered in key order.
void ReadDrumKitV0(CBoundedReader& in, uint8_t* image, uint32_t entrySize)
{
    uint8_t layers[2][kLongKeyEntrySize];
    uint32_t count = 0;
    for (uint32_t key = 0; key < kKeySlotCount; ++key) {
        std::memset(layers, 0, sizeof layers);
        ReadLayer(in, layers[0]);
        ReadLayer(in, layers[1]);
        uint8_t* slot = image + KeySlotOffset(key);
        std::memcpy(slot, kSlotDefaults, kKeySlotSize);
        for (uint8_t b : kV0SlotBytes) slot[b] = in.U8();
        const uint8_t mode = in.U8();
        in.Skip(1);
        slot[9] = 96;

        Set16(slot, static_cast<uint16_t>(count));
        if (mode == kLayerModeA || mode == kLayerModeB) {
            std::memcpy(image + kKeyEntries + count++ * entrySize,
                        layers[mode == kLayerModeA ? 0 : 1], kShortKeyEntrySize);
            slot[4] = 1;
        } else {
            std::memcpy(image + kKeyEntries + count++ * entrySize, layers[1], kShortKeyEntrySize);
            std::memcpy(image + kKeyEntries + count++ * entrySize, layers[0], kShortKeyEntrySize);
            slot[4] = 2;
            slot[12] = mode;
        }
    }
    Set16(image + kKeyCount,
          static_cast<uint16_t>(count | (entrySize == kLongKeyEntrySize ? kLongEntriesFlag : 0)));
}

// Writes the 128 keys from the key slots. A slot's first-entry index and
// entry count come from the record, so entries they name beyond the record's
// entry count are written as zeroed entries.
void WriteDrumKitV0(std::vector<uint8_t>& out, const uint8_t* record)
{
    const uint32_t count = GetKeyEntryCount(record);
    const uint32_t entrySize = KeyEntrySize(record);
    auto entryAt = [&](uint32_t index) -> const uint8_t* {
        return index < count ? record + kKeyEntries + index * entrySize : nullptr;
    };
    for (uint32_t key = 0; key < kKeySlotCount; ++key) {
        const uint8_t* slot = record + KeySlotOffset(key);
        const uint32_t first = Get16(slot);
        const uint8_t entries = slot[4];
        uint8_t mode = kLayerModeA;
        if (entries >= 2) {
            WriteLayer(out, entryAt(first + 1));
            WriteLayer(out, entryAt(first));
            mode = slot[12];
        } else {
            WriteLayer(out, entries == 1 ? entryAt(first) : nullptr);
            WriteLayer(out, nullptr);
        }
        for (uint8_t b : kV0SlotBytes) out.push_back(slot[b]);
        out.push_back(mode);
        out.push_back(0);
    }
}

}  // namespace

// ---- codec ------------------------------------------------------------------

CProgramCodec::CProgramCodec(uint8_t extendedEntries)
    : m_extendedEntries(extendedEntries),
      m_keyEntrySize(extendedEntries ? kLongKeyEntrySize : kShortKeyEntrySize)
{}

CProgramCodec& CProgramCodec::GetInstance()
{
    static CProgramCodec codec(1);
    return codec;
}

int CProgramCodec::GetCodecVersion(uint8_t type, uint8_t version, uint8_t release)
{
    if (type == 7 && version == 0) {
        switch (release) {
        case 0: return 0;
        case 2: return 1;
        case 3: return 2;
        case 4: return 3;
        default: return kNoVersion;
        }
    }
    if (type == 16) {
        if (version == 0) return release == 0 ? 4 : kNoVersion;
        if (version <= 5) return 4 + version;
    }
    return kNoVersion;
}

namespace {

int CodecVersionOf(const CChunk& chunk)
{
    const SChunkHdr& header = chunk.GetHeader();
    return CProgramCodec::GetCodecVersion(header.id[0], header.id[1], header.id[2]);
}

}  // namespace

uint32_t CProgramCodec::Read(uint8_t*& record, CChunk* chunk, uint32_t& headerWord,
                             uint8_t& recordFlag)
{
    if (!chunk) return 0;
    const int version = CodecVersionOf(*chunk);
    if (version == kNoVersion) return 0;
    // No stored record is larger than kMaxStoredRecord: what lies beyond is
    // left unread.
    uint32_t size = chunk->GetRemaining();
    if (size > kMaxStoredRecord) size = kMaxStoredRecord;
    std::vector<uint8_t> data(size);
    if (chunk->ReadBuffer(data.data(), size) != size || chunk->HasFailed()) return 0;
    return ReadRecord(record, version, data.data(), data.size(), headerWord, recordFlag);
}

bool CProgramCodec::Write(const uint8_t* record, CChunk* chunk, uint32_t headerWord,
                          uint8_t recordFlag, const std::string& name)
{
    if (!chunk) return false;
    std::vector<uint8_t> bytes;
    if (!WriteRecord(record, CodecVersionOf(*chunk), headerWord, recordFlag, name, bytes))
        return false;
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    return chunk->WriteBuffer(bytes.data(), size) == size && !chunk->HasFailed();
}

uint32_t CProgramCodec::ReadRecord(uint8_t*& record, int codecVersion, const uint8_t* data,
                                   size_t size, uint32_t& headerWord, uint8_t& recordFlag)
{
    if (codecVersion < 0 || codecVersion > kLastVersion) return 0;
    m_version = codecVersion;

    // The whole record is decoded into a scratch image first, so that a
    // refused record leaves the caller's block untouched. The image is the
    // thread's own and cleared for every record: allocating a fresh one per
    // record cost more than decoding it.
    thread_local std::vector<uint8_t> image;
    image.assign(kProgramCapacity > kDrumKitCapacity ? kProgramCapacity : kDrumKitCapacity, 0);
    CBoundedReader in(data, size < kMaxStoredRecord ? size : kMaxStoredRecord);
    CImageReader m(in, image.data());

    const uint32_t header = m_version >= kV4HeaderWord ? in.U16BE() : kImpliedHeaderWord[m_version];
    if (m_version < kV7NoName) in.Skip(kNameSize);

    MoveRecordHead(m, m_version);
    const uint32_t voices = GetVoiceCount(image.data());
    const bool drumKit = IsDrumKit(image.data());
    if (m_version >= kV2Selected) {
        const uint8_t selected = in.U8();
        image[kSelectedVoice] = selected <= voices ? selected : 0;
    }
    MoveRecordMiddle(m, m_version);
    for (uint32_t v = 0; v < voices; ++v) MoveVoice(m, VoiceOffset(image.data(), v), m_version);

    uint8_t flag = 0;
    if (drumKit) {
        if (m_version == 0) {
            ReadDrumKitV0(in, image.data(), m_keyEntrySize);
        } else {
            MoveKeySlots(m, m_version);
            const uint16_t word = in.U16BE();
            const uint32_t count = word & kKeyCountMask;
            if (count > kMaxKeyEntries) return 0;
            flag = (word & kLongEntriesFlag) ? 1 : 0;
            const uint32_t entrySize = flag ? m_longKeyEntrySize : m_keyEntrySize;
            Set16(image.data() + kKeyCount,
                  static_cast<uint16_t>(count |
                                        (entrySize == kLongKeyEntrySize ? kLongEntriesFlag : 0)));
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t at = kKeyEntries + i * entrySize;
                MoveKeyEntry(m, at, m_version);
                if (flag) m.Bytes(at + kKeyEntryExtension, 8);
            }
        }
        image[6] = 0;
        image[7] = 127;
    }
    if (!in.Ok()) return 0;

    uint32_t needed = drumKit ? kDrumKitCapacity : voices * kVoiceSize + 334;
    if (needed < kMinimumSize) needed = kMinimumSize;
    void* block = std::realloc(record, needed);
    if (!block) return 0;
    record = static_cast<uint8_t*>(block);
    std::memcpy(record, image.data(), needed);
    headerWord = header;
    recordFlag = flag;
    return static_cast<uint32_t>(in.Position());
}

bool CProgramCodec::WriteRecord(const uint8_t* record, int codecVersion, uint32_t headerWord,
                                uint8_t recordFlag, const std::string& name,
                                std::vector<uint8_t>& out)
{
    if (!record || codecVersion < 0 || codecVersion > kLastVersion) return false;
    const bool drumKit = IsDrumKit(record);
    const uint32_t count = drumKit ? GetKeyEntryCount(record) : 0;
    if (count > kMaxKeyEntries) return false;
    m_version = codecVersion;
    m_recordFlag = recordFlag;

    // Room for the whole record at once, written straight behind what out
    // holds: the stored form is about as large as the record block, and
    // growing by the field made most of the cost. An out whose room is kept
    // from an earlier record takes the next one without allocating.
    const size_t room = out.size() + GetSize(record) + kNameSize + kRecordSlack;
    if (out.capacity() < room) out.reserve(std::max(room, 2 * out.capacity()));
    CImageWriter m(out, record);
    if (m_version >= kV4HeaderWord) m.Put16(static_cast<uint16_t>(headerWord));
    if (m_version < kV7NoName) {
        std::string padded = name.substr(0, kNameSize);
        padded.resize(kNameSize, ' ');
        out.insert(out.end(), padded.begin(), padded.end());
    }
    MoveRecordHead(m, m_version);
    if (m_version >= kV2Selected) m.U8(kSelectedVoice);
    MoveRecordMiddle(m, m_version);
    const uint32_t voices = GetVoiceCount(record);
    for (uint32_t v = 0; v < voices; ++v) MoveVoice(m, VoiceOffset(record, v), m_version);

    if (drumKit) {
        if (m_version == 0) {
            WriteDrumKitV0(out, record);
        } else {
            MoveKeySlots(m, m_version);
            m.Put16(static_cast<uint16_t>(count | (m_recordFlag ? kLongEntriesFlag : 0)));
            const uint32_t entrySize = KeyEntrySize(record);
            static const uint8_t kNoExtension[8] = {};
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t at = kKeyEntries + i * entrySize;
                MoveKeyEntry(m, at, m_version);
                if (!m_recordFlag) continue;
                if (HasLongKeyEntries(record))
                    m.Bytes(at + kKeyEntryExtension, 8);
                else
                    out.insert(out.end(), kNoExtension, kNoExtension + 8);
            }
        }
    }
    return true;
}
