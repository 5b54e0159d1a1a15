// The records that repeat in a third-generation (Q7M3C) performance image:
// effect records with their routing (CFX, CMasterFX, CInsertFX), the track
// parameter record (RErUzi::STrackParams), the version-0 effect slot record,
// the pad record and the extra parameter record. Each lists its serialised
// fields once (see performance/PerfFields.h); values are big-endian.
//
//   CFX          on (byte, non-zero = on), type (16 bits; bit 15: the
//                parameter block is not set), 64 parameter bytes
//   CMasterFX    CFX, slotA, slotB
//   CInsertFX    CFX, slotA, slotB, track (signed byte; -1 none)
//   STrackParams (chunk 9; offsets in the chunk's data, 0 being the 32-bit
//                track index that selects the slot)
//                  4 mode word (32)        8 key/velocity limits (4)
//                 12 sound (32; bytes {program, 0, bank LSB, bank MSB}
//                    in the value from its low byte up)
//                 16 volume, 17 s8, 18 u8, 19 s8
//                 20 16 bytes: 28 send-rescale switch (0 = rescale),
//                    30 keyboard-track flag, 31/32 first/second send level
//                 36 word (32), 40 byte, 41 flag, 42 4 signed bytes,
//                 46 4 bytes (47 third send level), 50 four 32-bit values,
//                 66 8 effect send sub-records of 22 bytes (bytes 17, 18,
//                    19: first, second, third send amount)
//                then, in version 1, the track's insert effects inline.
//   effect slot  (chunk 7 after its 32-bit index) routing s8, group s8, on,
//                slotA, insertSlot s8, insertTrack u8, masterSlotA,
//                masterSlotB, type (16), 64 parameter bytes
//   pad          (chunk 8 after its 32-bit index) reference as 32 bits
//                kind << 24 | bank << 16 | position, then 11 bytes (the
//                sixth a flag)
//   extra        (chunk 24) nine 16-bit words, 12 bytes
#pragma once

#include <cstdint>
#include <vector>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "performance/PerfFields.h"
#include "songdb/ResourceRef.h"

namespace Lumora {
namespace Q7M3C {
namespace V1_00 {

// Bit 15 of an effect type: the parameter block is not set.
using Ordivo::SResourceRef;

constexpr uint16_t kFXTypeNoBlock = 0x8000;
// The sound of a track that needs the extra parameter record.
constexpr uint32_t kExtraParamsSound = 0x797F0010;
// Default effect counts of the generation (its codec settings hold the same).
constexpr int kDefaultInsertsPerTrack = 2;
constexpr int kDefaultMastersPerPart = 2;
constexpr int kDefaultMastersOfCommon = 3;

class CFX {
public:
    bool on = false;
    uint16_t type = 0;
    FXParamBlock params{};

    template <class V>
    void Fields(V& v)
    {
        v.Bool(on);
        v.U16(type);
        v.Bytes(params.bytes, FXParamBlockSize);
    }
};

class CMasterFX : public CFX {
public:
    uint8_t slotA = 255;
    uint8_t slotB = 0;

    template <class V>
    void Fields(V& v)
    {
        CFX::Fields(v);
        v.U8(slotA);
        v.U8(slotB);
    }
};

class CInsertFX : public CFX {
public:
    uint8_t slotA = 255;
    uint8_t slotB = 0;
    int32_t track = -1;

    template <class V>
    void Fields(V& v)
    {
        CFX::Fields(v);
        v.U8(slotA);
        v.U8(slotB);
        v.S8As32(track);
    }
};

using MasterFXList = std::vector<CMasterFX>;
using InsertFXList = std::vector<CInsertFX>;

// A default effect of a type from the product's default effect table (types
// 189, 70, 26, 65, blocks from the effects library); a type the table lacks
// keeps a zero block and gets bit 15.
void SetDefaultEffect(CFX& fx, uint16_t type);
// Which types of the default effect table have a block now, bit n for the
// table's place n: what SetDefaultEffect gives depends on nothing else.
uint32_t DefaultEffectBlocksPresent();

// The version-0 form of an effect with its routing.
struct SEffectSlot {
    int32_t routing = -1;
    int32_t group = -1;
    bool on = false;
    uint8_t slotA = 255;
    int32_t insertSlot = 0;
    int32_t insertTrack = -1;
    uint8_t masterSlotA = 255;
    uint8_t masterSlotB = 0;
    uint16_t type = 0;
    FXParamBlock params{};

    template <class V>
    void Fields(V& v)
    {
        v.S8As32(routing);
        v.S8As32(group);
        v.Bool(on);
        v.U8(slotA);
        v.S8As32(insertSlot);
        v.U8As32(insertTrack);
        v.U8(masterSlotA);
        v.U8(masterSlotB);
        v.U16(type);
        v.Bytes(params.bytes, FXParamBlockSize);
    }

    CMasterFX ToMaster() const;
    CInsertFX ToInsert() const;
};

struct SPadRecord {
    SResourceRef ref{255, 255, 255};
    uint8_t bytes[11] = {100, 64, 127, 127, 0, 0, 0, 0, 0, 0, 90};

    template <class V>
    void Fields(V& v)
    {
        uint32_t packed = (static_cast<uint32_t>(ref.kind) << 24) |
                          (static_cast<uint32_t>(ref.bank) << 16) | ref.position;
        v.U32(packed);
        ref.kind = static_cast<uint8_t>(packed >> 24);
        ref.bank = static_cast<uint8_t>(packed >> 16);
        ref.position = static_cast<uint8_t>(packed);
        v.Bytes(bytes, 5);
        v.Flag(bytes[5]);
        v.Bytes(bytes + 6, 5);
    }
};

struct SExtraParams {
    uint16_t words[9] = {8, 4, 6, 0, 0, 0, 0, 0, 0};
    uint8_t bytes[12] = {0x01, 0x56, 0x1E, 0x01, 0x26, 0x00, 0x01, 0x01, 0x01, 0x5E, 0x01, 0x1C};
    // Carried in memory only.
    uint32_t value = 0;
    uint8_t byte = 255;

    template <class V>
    void Fields(V& v)
    {
        for (uint16_t& w : words) v.U16(w);
        v.Bytes(bytes, sizeof bytes);
    }
};

namespace RErUzi {

struct STrackParams {
    static constexpr int kSends = 8;
    static constexpr int kSendSize = 22;
    // Offsets inside `group` (record offset 20 + n).
    static constexpr int kRescaleSwitch = 8;  // 28
    static constexpr int kKeyboardFlag = 10;  // 30
    static constexpr int kLevel1 = 11;        // 31
    static constexpr int kLevel2 = 12;        // 32
    // Offset inside `tail` (record offset 46 + n).
    static constexpr int kLevel3 = 1;  // 47
    // Send amounts inside a sub-record.
    static constexpr int kAmount1 = 17;
    static constexpr int kAmount2 = 18;
    static constexpr int kAmount3 = 19;

    STrackParams();

    uint32_t mode = 0x300;
    uint8_t limits[4] = {0, 127, 0, 127};
    uint32_t sound = 0;
    uint8_t volume = 127;
    int8_t b17 = 64;
    uint8_t b18 = 64;
    int8_t b19 = 0;
    uint8_t group[16] = {64, 64, 64, 64, 64, 64, 64, 64, 1, 0, 0, 127, 127, 0, 0, 0};
    uint32_t word36 = 0x4107;
    uint8_t b40 = 2;
    uint8_t flag41 = 0;
    int8_t s42[4] = {0, 0, 0, 0};
    uint8_t tail[4] = {0x5A, 0, 0, 0};
    uint32_t words50[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    uint8_t sends[kSends][kSendSize];
    // The track's insert effects (serialised inline by version 1).
    InsertFXList inserts;

    template <class V>
    void Fields(V& v)
    {
        v.U32(mode);
        v.Bytes(limits, 4);
        v.U32(sound);
        v.U8(volume);
        v.S8(b17);
        v.U8(b18);
        v.S8(b19);
        v.Bytes(group, 16);
        v.U32(word36);
        v.U8(b40);
        v.Flag(flag41);
        v.Bytes(s42, 4);
        v.Bytes(tail, 4);
        for (uint32_t& w : words50) v.U32(w);
        v.Bytes(&sends[0][0], sizeof sends);
    }

    uint8_t& Level1() { return group[kLevel1]; }
    uint8_t& Level2() { return group[kLevel2]; }
    uint8_t& Level3() { return tail[kLevel3]; }
    uint8_t Level1() const { return group[kLevel1]; }
    uint8_t Level2() const { return group[kLevel2]; }
    uint8_t Level3() const { return tail[kLevel3]; }
    bool RescaleEnabled() const { return group[kRescaleSwitch] == 0; }

    void RescaleSends();
    void RescaleSendsIfUsed();
    void SetSendAmounts(int sub, int a1, int a2, int a3, int l1, int l2, int l3);
    void ClearSends();
};

}  // namespace RErUzi

// Effect list entries of chunks 29 and 30.
struct SMasterEntry {
    uint32_t index = 0;
    CMasterFX fx;
    template <class V>
    void Fields(V& v)
    {
        v.U32(index);
        fx.Fields(v);
    }
};

struct SInsertEntry {
    uint32_t track = 0;
    uint32_t index = 0;
    CInsertFX fx;
    template <class V>
    void Fields(V& v)
    {
        v.U32(track);
        v.U32(index);
        fx.Fields(v);
    }
};

}  // namespace V1_00
}  // namespace Q7M3C
}  // namespace Lumora
