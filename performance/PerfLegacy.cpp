#include "performance/PerfLegacy.h"

#include <cstring>

#include "Libs/FXLibDSPInt/FXLegacy.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "performance/PerfFields.h"
#include "platform/BigEndian.h"
#include "platform/BoundedReader.h"
#include "platform/Chunk.h"

namespace Lumora {
namespace Perf {

namespace {

// Defaults of the records in their file-order bytes.
const uint8_t kTrackDefault[kLegacyTrackSize] = {
    0x00, 0x00, 0x03, 0x00,  // mode 768
    0,    127,  0,    127,   // limits
    0,    0,    0,    0,     // sound
    127,  64,   64,   0,     // volume, s8, byte, s8
    64,   64,   64,   64,   64,   64, 64, 64,
    1,    0,    0,    127,  0x7F, 0,  0,  0,  // a 32-bit 127 kept as its bytes in memory
    0,    0,    0,    0,                      // word
    2};
const uint8_t kMixDefault[kLegacyMixSize] = {0,   0,   0,   0, 127, 127, 127, 127, 127,
                                             127, 127, 127, 0, 0,   0,   0,   0,   0x5A};
const uint8_t kParamDefault[kLegacyParamSize] = {0, 0, 255, 100, 64, 127, 127, 255, 0, 0};
// Controller record in memory: four 16-bit values, two 32-bit values,
// bytes {0, 0, 1, 0x32}, 16-bit 127, byte 1, 16-bit 0, byte 0, 32-bit 0,
// byte 255, 16-bit -1 (little-endian, naturally aligned).
const uint8_t kControllerDefault[kLegacyControllerSize] = {
    7, 0,    7,   0, 6, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0,   0, 0,    0,
    1, 0x32, 127, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0xFF, 0xFF};

const uint8_t kTrackSixthField = 13;
const uint8_t kTrackByteAfter15 = 31;
const uint8_t kUnsetPan = 255;
const uint8_t kPanCentre = 64;
const int kMixFlagByte = 12;
const int kMixLastByte = 17;
const uint8_t kMixForcedLast = 90;
const uint16_t kFXSkipped = 0x8000;

void ReadTrack(CBoundedReader& in, SLegacyTrack& t)
{
    (void)in.Read(t.bytes, kLegacyTrackSize);  // sticky: Ok() is tested after the record
    if (t.bytes[kTrackSixthField] == kUnsetPan) {
        t.bytes[kTrackSixthField] = kPanCentre;
        t.bytes[kTrackByteAfter15] = 1;
    }
}

void ReadMix(CBoundedReader& in, SLegacyMix& m, uint8_t release)
{
    (void)in.Read(m.bytes, kLegacyMixSize);  // sticky: Ok() is tested after the record
    m.bytes[kMixFlagByte] = m.bytes[kMixFlagByte] != 0 ? 1 : 0;
    if (release == 0) m.bytes[kMixLastByte] = kMixForcedLast;
}

// Sticky: Ok() is tested after the record.
void ReadParam(CBoundedReader& in, SLegacyParam& p) { (void)in.Read(p.bytes, kLegacyParamSize); }

void ReadEffect(CBoundedReader& in, SLegacyEffect& fx, uint8_t version)
{
    const int16_t type = static_cast<int16_t>(in.U16BE());
    fx = SLegacyEffect();
    if (version == 0) {
        uint8_t legacy[FXLegacyBlockSize];
        (void)in.Read(legacy, sizeof legacy);  // sticky: Ok() is tested after the record
        if (!in.Ok()) return;
        int32_t converted = 0;
        FXParamBlock block{};
        if (FXConvertLegacyFX(type, legacy, converted, block)) {
            fx.type = static_cast<uint16_t>(converted);
            fx.block = block;
        }
    } else if (version == 1) {
        fx.type = static_cast<uint16_t>(type);
        (void)in.Read(fx.block.bytes, FXParamBlockSize);  // sticky: Ok() is tested after the record
    } else {
        (void)in.Skip(FXParamBlockSize);  // sticky: Ok() is tested after the record
        fx.type = kFXSkipped;
    }
}

void ReadPart(CBoundedReader& in, SLegacyPart& p, uint8_t version)
{
    (void)in.Read(p.lead, sizeof p.lead);      // sticky: Ok() is tested after the record
    (void)in.Read(p.header, sizeof p.header);  // sticky: Ok() is tested after the record
    for (SLegacyParam& r : p.params) ReadParam(in, r);
    (void)in.Read(p.twoBytes, sizeof p.twoBytes);  // sticky: Ok() is tested after the record
    (void)in.Read(p.bytes12, sizeof p.bytes12);    // sticky: Ok() is tested after the record
    ReadEffect(in, p.fxA, version);
    ReadEffect(in, p.fxB, version);
    p.word = in.U16BE();
    p.byte = in.U8();
    (void)in.Skip(3);  // sticky: Ok() is tested after the record
    for (SLegacyTrack& t : p.tracks) ReadTrack(in, t);
}

bool ReadPerformance(CChunk& chunk, const SLegacyTarget& target, const SLegacyReadForm& form)
{
    ByteVector data;
    if (!ReadRawData(chunk, data)) return false;
    CBoundedReader in(data.data(), data.size());
    const uint8_t version = Version(chunk);
    (void)in.Skip(12);  // sticky: Ok() is tested after the record
    const uint8_t count = in.U8();
    (void)in.Skip(1);  // sticky: Ok() is tested after the record
    SLegacyCommon& c = target.common;
    c.styleBank = in.U8();
    c.stylePosition = in.U8();
    c.byte2 = in.U8();
    c.tempo = in.U8();
    (void)in.Read(c.bytes8, 5);  // sticky: Ok() is tested after the record
    (void)in.Read(c.groupA, 8);  // sticky: Ok() is tested after the record
    (void)in.Read(c.groupB, 8);  // sticky: Ok() is tested after the record
    for (int k = 0; k < 3; ++k)
        for (int t = 0; t < 10; ++t) target.triples[t][k] = in.U8();
    SLegacyGlobal& g = target.global;
    g.transpose = static_cast<int8_t>(in.U8());
    ReadEffect(in, g.fxA, version);
    ReadEffect(in, g.fxB, version);
    g.word = in.U16BE();
    g.byte = in.U8();
    (void)in.Skip(3);  // sticky: Ok() is tested after the record
    for (SLegacyTrack& t : g.tracks) ReadTrack(in, t);
    int stored = 0;
    for (int n = 0; n < count && in.Ok(); ++n) {
        const uint8_t index = in.U8();
        SLegacyPart part = SLegacyPart();
        int slot = -1;
        if (form.partsByIndex && index < kLegacyParts) slot = index;
        if (!form.partsByIndex && stored < kLegacyParts) slot = stored++;
        if (slot >= 0) part = target.parts[slot];
        ReadPart(in, part, version);
        if (slot >= 0 && in.Ok()) {
            target.parts[slot] = part;
            target.partRead[slot] = true;
        }
    }
    return in.U32BE() == kLegacyEndMarker && in.Ok();
}

bool ReadPartNames(CChunk& chunk, const SLegacyTarget& target, const SLegacyReadForm& form)
{
    ByteVector data;
    if (!ReadRawData(chunk, data)) return false;
    CBoundedReader in(data.data(), data.size());
    const uint8_t release = Release(chunk);
    (void)in.Skip(16);  // sticky: Ok() is tested after the record
    const uint8_t count = in.U8();
    const uint8_t second = in.U8();
    target.word = static_cast<uint16_t>(count | second << 8);
    (void)in.Read(target.styleElement, 7);  // sticky: Ok() is tested after the record
    (void)in.Skip(4 + 9 * 4);               // sticky: Ok() is tested after the record
    for (SLegacyMix& m : target.padMixes) ReadMix(in, m, release);
    if (release == 1)
        for (SLegacyParam& p : target.padParams) ReadParam(in, p);
    for (int n = 0; n < count && in.Ok(); ++n) {
        const int slot = n < form.names ? form.firstName + n : -1;
        SLegacyPartName r = slot >= 0 ? target.partNames[slot] : SLegacyPartName();
        (void)in.Skip(1);                      // sticky: Ok() is tested after the record
        (void)in.Read(r.name, sizeof r.name);  // sticky: Ok() is tested after the record
        r.name[sizeof r.name - 1] = 0;
        r.value1 = static_cast<int32_t>(in.U32BE());
        r.value2 = static_cast<int32_t>(in.U32BE());
        r.byte3 = in.U8();
        r.value4 = static_cast<int32_t>(in.U32BE());
        r.value5 = static_cast<int32_t>(in.U32BE());
        (void)in.Read(r.bytes4, sizeof r.bytes4);  // sticky: Ok() is tested after the record
        for (SLegacyParam& p : r.params) ReadParam(in, p);
        for (SLegacyMix& m : r.mixes) ReadMix(in, m, release);
        if (slot >= 0 && in.Ok()) target.partNames[slot] = r;
    }
    (void)in.U32BE();  // the end marker is not checked in this form
    // A sub-chunk cut short fails, instead of passing with stale fields.
    return in.Ok();
}

bool SkippedChild(const CChunk& c)
{
    return (Id0(c) == 1 || Id0(c) == 4) && Version(c) == 0 && Release(c) <= 1;
}
bool PartNameChild(const CChunk& c) { return Id0(c) == 2 && Version(c) == 0 && Release(c) <= 1; }

}  // namespace

SLegacyTrack::SLegacyTrack() { std::memcpy(bytes, kTrackDefault, sizeof bytes); }

uint32_t SLegacyTrack::Sound() const { return GetBE32(bytes + 8); }

SLegacyMix::SLegacyMix() { std::memcpy(bytes, kMixDefault, sizeof bytes); }
SLegacyParam::SLegacyParam() { std::memcpy(bytes, kParamDefault, sizeof bytes); }

const uint8_t* LegacyControllerDefault() { return kControllerDefault; }

bool ReadLegacyPerf(CChunk& item, const Q7M3C::V1_00::SPerfKey& key, const SLegacyTarget& target,
                    const SLegacyReadForm& form, ReadList* readList)
{
    const uint8_t kNoKind = 255;
    if (key.kind == kNoKind) return false;
    auto record = [&](const CChunk& c) {
        if (readList != nullptr) readList->push_back({Id0(c), Version(c), Release(c)});
    };
    std::unique_ptr<CChunk> child;
    if (!item.OpenNextChunk(child)) return false;
    if (Id0(*child) != 0) {
        (void)item.CloseChunk(child);  // the item is refused either way
        return false;
    }
    record(*child);
    bool ok = ReadPerformance(*child, target, form);
    ok = item.CloseChunk(child) && ok;
    while (ok && item.OpenNextChunk(child)) {
        record(*child);
        if (PartNameChild(*child))
            ok = ReadPartNames(*child, target, form);
        else
            (void)SkippedChild(*child);  // accepted or ignored alike: nothing to read
        ok = item.CloseChunk(child) && ok;
    }
    return ok && item.GetState() != CHUNK_FAILED;
}

}  // namespace Perf

namespace Q7M3C {
namespace V1_00 {
bool ReadLegacyPerfQ7M3C(CChunk* chunk, const SPerfKey& key, CPerformance& performance,
                         Perf::ReadList& readList)
{
    if (chunk == nullptr) return false;
    const Perf::SLegacyReadForm form{true, 1, 4};
    return Perf::ReadLegacyPerf(*chunk, key, Perf::LegacyTarget(performance), form, &readList);
}
}  // namespace V1_00
}  // namespace Q7M3C

namespace Q7M2C {
namespace V1_00 {
bool ReadLegacyPerfQ7M2C(CChunk* chunk, const Q7M3C::V1_00::SPerfKey& key,
                         CPerformance& performance)
{
    if (chunk == nullptr) return false;
    const Perf::SLegacyReadForm form{false, 0, 5};
    return Perf::ReadLegacyPerf(*chunk, key, Perf::LegacyTarget(performance), form, nullptr);
}
}  // namespace V1_00
}  // namespace Q7M2C

namespace Q7M1C {
namespace V1_11 {
bool ReadLegacyPerfQ7M1C(CChunk* chunk, const Q7M3C::V1_00::SPerfKey& key,
                         CPerformance& performance)
{
    return Q7M2C::V1_00::ReadLegacyPerfQ7M2C(chunk, key, performance);
}
}  // namespace V1_11
}  // namespace Q7M1C
}  // namespace Lumora
