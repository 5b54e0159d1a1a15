// Decodes arbitrary bytes as a Standard MIDI File through the whole chain
// (karaoke decorator, merger, track decoders) to its end, twice (the second
// pass after a restart), then once more with chords delivered at once, and opens
// them as a one-track type-0 file read to its end. Every event node and
// small block must be back in its pool afterwards.
#include "mididata/EventNodePool.h"
#include "mididata/SMFDecoder.h"
#include "platform/Pool.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void ReadToEnd(CDecBase& dec, bool begin)
{
    if (begin && dec.Begin() < 0) return;
    for (int guard = 0; guard < 2000000 && !dec.IsAtEnd(); ++guard) {
        SMidiEventNode* chain = nullptr;
        dec.GetNextEvent(chain);
        if (!chain) break;
        FreeEventChain(chain);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20) return 0;
    {
        auto dec = BuildSMFDecoder(data, uint32_t(size));
        if (dec) {
            ReadToEnd(*dec, true);
            ReadToEnd(*dec, true);
            dec->SetImmediateChords(true);
            ReadToEnd(*dec, true);
        }
        CMemSMF0Reader reader(data, uint32_t(size));
        if (reader.Open()) ReadToEnd(*reader.GetDecoder(), false);
    }
    if (CEventNodePool::HasInstance()) {
        const CEventNodePool& nodes = CEventNodePool::GetInstance();
        Check(nodes.GetFreeCount() == nodes.GetNodeCount());
    }
    if (CSmallBlockPool::HasInstance()) {
        const CSmallBlockPool& blocks = CSmallBlockPool::GetInstance();
        Check(blocks.GetFreeSmallCount() == CSmallBlockPool::kSmallCount);
        Check(blocks.GetFreeMediumCount() == CSmallBlockPool::kMediumCount);
        Check(blocks.GetHeapBlockCount() == 0);
    }
    return 0;
}
