// Reads arbitrary bytes as a style chunk tree into a style, builds the tree
// of what was read, and reads that again. Every event node must be back in
// its pool afterwards.
#include "mididata/EventNodePool.h"
#include "mididata/StyleReader.h"
#include "platform/ChunkNav.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    {
        CChunkNav nav(bytes.data(), bytes.size());
        CNstArvoIfc style(NstStyleDefaults());
        if (style.ReadChunk(nav)) {
            std::unique_ptr<CChunkNav> built = style.BuildChunk(false, kNstElementCount);
            if (!built) std::abort();
            CNstArvoIfc again(NstStyleDefaults());
            if (!again.ReadChunk(*built)) std::abort();
        }
    }
    if (CEventNodePool::HasInstance() && CEventNodePool::GetInstance().GetFreeCount() !=
                                             CEventNodePool::GetInstance().GetNodeCount())
        std::abort();
    return 0;
}
