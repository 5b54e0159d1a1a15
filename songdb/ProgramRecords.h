// The in-memory image of a sound record: a melodic program or a drum kit.
//
// The program codec reads every stored record version into this one image
// and writes it back in any version. The image is a block from the C heap
// (malloc, realloc, free). Its 16-bit values are held little-endian; the
// codec alone decides what is stored where, the meaning of the numbered
// bytes belongs to the instrument.
//
//   offset  size        contents
//   0       1           flags: bit 0x02 drum kit
//   1       11          bytes 1 to 11
//   12      4 x 72      parameter blocks (byte 0, data bytes 4-67, 68, 69)
//   300     31          bytes 300 to 330, 16-bit value at 328
//   306                 voice count in bits 0-5, drawbar mark in bit 7
//   307                 selected voice
//   332     n x 202     voice entries (a drum kit has one, for every voice)
//   536     128 x 20    drum kit: key slots
//   3096    2           drum kit: key-entry count in bits 0-14, bit 15 set
//                       when the entries are long (34 bytes, else 26)
//   3098    1           drum kit: byte 3098
//   3100    n x 26/34   drum kit: key entries
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/LittleEndian.h"

namespace SoundRecord {

constexpr uint32_t kFlags = 0;
constexpr uint8_t kDrumKitFlag = 0x02;

constexpr uint32_t kParamBlocks = 12;
constexpr uint32_t kParamBlockSize = 72;
constexpr uint32_t kParamBlockCount = 4;

constexpr uint32_t kVoiceInfo = 306;
constexpr uint8_t kVoiceCountMask = 0x3F;
constexpr uint8_t kDrawbarFlag = 0x80;
constexpr uint32_t kSelectedVoice = 307;

constexpr uint32_t kVoices = 332;
constexpr uint32_t kVoiceSize = 202;
constexpr uint32_t kMaxVoices = kVoiceCountMask;

constexpr uint32_t kKeySlots = 536;
constexpr uint32_t kKeySlotSize = 20;
constexpr uint32_t kKeySlotCount = 128;
constexpr uint32_t kKeyCount = 3096;
constexpr uint16_t kLongEntriesFlag = 0x8000;
constexpr uint16_t kKeyCountMask = 0x7FFF;
constexpr uint32_t kKeyByte3098 = 3098;
constexpr uint32_t kKeyEntries = 3100;
constexpr uint32_t kShortKeyEntrySize = 26;
constexpr uint32_t kLongKeyEntrySize = 34;
constexpr uint32_t kKeyEntryExtension = 26;  // the 8 bytes of a long entry
// The most key entries a drum kit holds: two for each of the 128 keys.
constexpr uint32_t kMaxKeyEntries = 256;

// Every record block is at least this large: one voice of a program.
constexpr uint32_t kMinimumSize = kVoices + kVoiceSize + 2;
// A drum kit block has room for the most long key entries.
constexpr uint32_t kDrumKitCapacity = 3128 + kMaxKeyEntries * kLongKeyEntrySize;
// A program block with the most voices.
constexpr uint32_t kProgramCapacity = kMaxVoices * kVoiceSize + 334;

inline uint16_t Get16(const uint8_t* p) { return GetLE16(p); }
inline void Set16(uint8_t* p, uint16_t value) { PutLE16(p, value); }

inline bool IsDrumKit(const uint8_t* record) { return (record[kFlags] & kDrumKitFlag) != 0; }
inline uint32_t GetVoiceCount(const uint8_t* record)
{
    return record[kVoiceInfo] & kVoiceCountMask;
}
inline bool IsDrawbar(const uint8_t* record) { return (record[kVoiceInfo] & kDrawbarFlag) != 0; }

// Offset of the entry of a voice; a drum kit's single entry serves every voice.
inline uint32_t VoiceOffset(const uint8_t* record, uint32_t voice)
{
    return kVoices + (IsDrumKit(record) ? 0 : voice * kVoiceSize);
}
inline uint8_t* GetVoice(uint8_t* record, uint32_t voice)
{
    return record + VoiceOffset(record, voice);
}

// Drum kit key entries as the image holds them.
inline uint32_t GetKeyEntryCount(const uint8_t* record)
{
    return Get16(record + kKeyCount) & kKeyCountMask;
}
inline bool HasLongKeyEntries(const uint8_t* record)
{
    return (Get16(record + kKeyCount) & kLongEntriesFlag) != 0;
}
inline uint32_t KeyEntrySize(const uint8_t* record)
{
    return HasLongKeyEntries(record) ? kLongKeyEntrySize : kShortKeyEntrySize;
}
inline uint32_t KeySlotOffset(uint32_t key) { return kKeySlots + key * kKeySlotSize; }

// The bytes a record occupies: voice count x 202 + 334 for a program,
// 3128 + (count - 1) x entry size (+ 8 with long entries) for a drum kit,
// the key-entry count taken at most as large as a drum kit block can hold.
inline uint32_t GetSize(const uint8_t* record)
{
    if (!IsDrumKit(record)) return GetVoiceCount(record) * kVoiceSize + 334;
    uint32_t count = GetKeyEntryCount(record);
    if (count > kMaxKeyEntries) count = kMaxKeyEntries;
    const uint32_t entrySize = KeyEntrySize(record);
    return 3128 + count * entrySize - entrySize + (HasLongKeyEntries(record) ? 8 : 0);
}

}  // namespace SoundRecord
