// The performance images of the two older generations, Q7M2C and Q7M1C.
// Both keep the records of the Q7M3C image (performance/Q7M3CRecords.h) in
// their version-0 form: effect slot records where the newest generation
// keeps effect lists, track records without insert effects, a byte-sized
// tempo and no style link. The Q7M1C image is the Q7M2C image without the
// globals (voice-processor preset and switch record).
//
// Sections: origin keys (the items the common section and QSP blocks 0-4
// came from), the style part, [globals], the common section, five QSP
// blocks, three track sets (A, spare, B), a scratch QSP part, two track set
// copies with their fill flags and the performance chunk's id.
#pragma once

#include <array>
#include <cstdint>

#include "performance/PerfDataQ7M3C.h"

namespace Lumora {
namespace Perf {

using Q7M3C::V1_00::kKeyboardTracks;
using Q7M3C::V1_00::kPads;
using Q7M3C::V1_00::kQSPBlocks;
using Q7M3C::V1_00::kStyleTracks;
using Q7M3C::V1_00::SByteRecord;
using Q7M3C::V1_00::SEffectSlot;
using Q7M3C::V1_00::SExtraParams;
using Q7M3C::V1_00::SPadRecord;
using Q7M3C::V1_00::SPartHeader;
using Q7M3C::V1_00::SPerfGlobals;
using Q7M3C::V1_00::SPerfKey;
using Q7M3C::V1_00::SPerfStylePart;
using Q7M3C::V1_00::SRecord16;
using Q7M3C::V1_00::STranspose;
using Q7M3C::V1_00::RErUzi::STrackParams;

constexpr int kTrackSetTracks = 16;
constexpr int kTrackSetSlots = 10;

// The common section: transpose, six effect slots, pads, the style tracks
// (no insert effects) and the extra parameter record.
struct SOldCommon {
    SOldCommon();
    STranspose transpose;
    std::array<SEffectSlot, 6> slots;
    std::array<SPadRecord, kPads> pads;
    std::array<STrackParams, kStyleTracks> tracks;
    SExtraParams extra;
};

// One QSP part (a block after its identity).
struct SOldPart {
    SOldPart();
    SPartHeader header;
    SRecord16 record16;
    SByteRecord<2> record17;
    SByteRecord<12> record18;
    SByteRecord<14> record19;
    std::array<SEffectSlot, 4> slots;
    SByteRecord<5> record20;
    std::array<SPadRecord, kPads> pads;
    std::array<uint32_t, 4> record21 = {};
    std::array<STrackParams, kKeyboardTracks> tracks;
    SExtraParams extra;
};

// A track set: a header in the forms of records 16 and 19, 16 tracks, two
// extra parameter records and ten effect slots.
struct SOldTrackSet {
    SOldTrackSet();
    SRecord16 header16;
    SByteRecord<14> header19;
    std::array<STrackParams, kTrackSetTracks> tracks;
    std::array<SExtraParams, 2> extra;
    std::array<SEffectSlot, kTrackSetSlots> slots;
};

// Everything both older images hold.
struct SPerfDataOld {
    SPerfDataOld();
    std::array<SPerfKey, 6> originKeys;
    SPerfStylePart stylePart;
    SOldCommon commonSection;
    std::array<SOldPart, kQSPBlocks> qspBlocks;
    SOldTrackSet trackSetA;
    SOldTrackSet trackSetSpare;
    uint16_t word = 0;
    SOldTrackSet trackSetB;
    SOldPart qspScratch;
    uint16_t trackSetCopyFlagA = 0;
    SOldTrackSet trackSetCopyA;
    uint16_t trackSetCopyFlagB = 0;
    SOldTrackSet trackSetCopyB;
    uint8_t perfChunkId[3] = {1, 0, 0};
};

// Reset(type): 0-3 replaces QSP block `type` by a default block named
// "QSP n"; 255 does this for blocks 0-3. Other blocks stay as they are.
void ResetPerfOld(SPerfDataOld& data, int type);
// Replaces the common section by the default one of a new image.
void SetDefaultCommonOld(SPerfDataOld& data);
// The default QSP block that Reset copies (unnamed, index 0).
SOldPart DefaultPartOld();

}  // namespace Perf

namespace Q7M2C {
namespace V1_00 {

using Perf::SOldCommon;
using Perf::SOldPart;
using Perf::SOldTrackSet;

struct SPerfDataQ7M2C : Perf::SPerfDataOld {
    Perf::SPerfGlobals globals;
};

inline void ResetPerfQ7M2C(SPerfDataQ7M2C& data, int type) { Perf::ResetPerfOld(data, type); }
inline void SetDefaultCommonQ7M2C(SPerfDataQ7M2C& data) { Perf::SetDefaultCommonOld(data); }
// Copies every section.
inline void CopyPerfQ7M2C(SPerfDataQ7M2C& to, const SPerfDataQ7M2C& from) { to = from; }

}  // namespace V1_00
}  // namespace Q7M2C

namespace Q7M1C {
namespace V1_11 {

using Perf::SOldCommon;
using Perf::SOldPart;
using Perf::SOldTrackSet;

struct SPerfDataQ7M1C : Perf::SPerfDataOld {};

inline void ResetPerfQ7M1C(SPerfDataQ7M1C& data, int type) { Perf::ResetPerfOld(data, type); }
inline void SetDefaultCommonQ7M1C(SPerfDataQ7M1C& data) { Perf::SetDefaultCommonOld(data); }
inline void CopyPerfQ7M1C(SPerfDataQ7M1C& to, const SPerfDataQ7M1C& from) { to = from; }

}  // namespace V1_11
}  // namespace Q7M1C
}  // namespace Lumora
