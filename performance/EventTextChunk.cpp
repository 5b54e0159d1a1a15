#include "performance/EventTextChunk.h"

#include <memory>

#include "mididata/CharBuffer.h"
#include "mididata/DynBuf.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "performance/PerfFields.h"
#include "platform/Chunk.h"

namespace Lumora {
namespace Q7M3C {
namespace V1_00 {

namespace {

IEventTextTarget*& Target()
{
    static IEventTextTarget* target = nullptr;
    return target;
}

const uint8_t kDefaultSignature = 0x23;
const char kCodeEnd = '/';
const char kCodeSignature = 'X';
const char kCodeChord = '~';
const uint8_t kMetaEndOfTrack = 0x2F;

void ResetBuffer(SEventTextBuffer& record)
{
    record.size = 0;
    record.signature = kDefaultSignature;
    record.time = 0;
    record.buffer.SetLength(0);
}

// Hands one event to the encoder at an absolute time.
bool PutAt(CEncDynBuf& encoder, uint32_t time, SMidiEvent& event)
{
    CEventNodePool& pool = CEventNodePool::GetInstance();
    SMidiEventNode* node = pool.Alloc();
    if (node == nullptr) return false;
    bool ok = node->event.CopyFrom(event);
    ok = ok && encoder.PutEvents(time - encoder.GetCurrentTime(), node);
    node->event.ReleaseData();
    pool.Free(node, node);
    return ok;
}

}  // namespace

void InstallEventTextTarget(IEventTextTarget* target) { Target() = target; }

bool IsEventTextTargetInstalled() { return Target() != nullptr; }

bool ReadEventTextChunk(CChunk& chunk)
{
    IEventTextTarget* target = Target();
    if (target == nullptr || target->busy) return false;
    SEventTextBuffer& record = target->GetBuffer();
    ResetBuffer(record);

    std::unique_ptr<CChunk> child;
    if (!chunk.OpenNextChunk(child)) return false;
    Perf::ByteVector bytes;
    const bool readable = Perf::IdIs(*child, 0, 0, 0) && Perf::ReadRawData(*child, bytes);
    if (!chunk.CloseChunk(child) || !readable) return false;

    target->busy = true;
    CEncDynBuf encoder(record.buffer);
    bool ok = encoder.Open();
    CBoundedReader in(bytes.data(), bytes.size());
    bool ended = false;
    while (ok && !ended && in.Remaining() > 0) {
        const uint32_t time = in.U32BE();
        const uint8_t code = in.U8();
        SMidiEvent event;
        switch (code) {
        case kCodeEnd:
            (void)event.InitMeta(kMetaEndOfTrack, 0);  // an end of track carries no data
            ended = true;
            break;
        case kCodeSignature: {
            const uint8_t signature = in.U8();
            MakeTimeSignatureEvent(event, static_cast<uint32_t>((signature & 0x0F) + 1) |
                                              (static_cast<uint32_t>(signature >> 4) << 8));
            record.signature = signature;
            break;
        }
        case kCodeChord: {
            const uint8_t a = in.U8();
            const uint8_t b = in.U8();
            const uint32_t chord = in.U32BE();
            ok = in.Ok() && MakeChordEvent(event, chord, a, b);
            break;
        }
        default: break;
        }
        // A record cut short, or one that goes back in time, ends the read.
        ok = ok && in.Ok() && time >= encoder.GetCurrentTime();
        if (ok) {
            record.time = time;
            ok = PutAt(encoder, time, event);
        }
        event.ReleaseData();
    }
    const bool closed = encoder.Close();
    target->busy = false;
    if (!ok || !closed) {
        ResetBuffer(record);
        return false;
    }
    record.size = record.buffer.GetLength();
    return true;
}

}  // namespace V1_00
}  // namespace Q7M3C
}  // namespace Lumora
