#include "performance/PerfFields.h"

namespace Lumora {
namespace Perf {

bool ReadRawData(CChunk& chunk, ByteVector& out)
{
    if (chunk.GetState() == CHUNK_FAILED) return false;
    const uint32_t size = chunk.GetRemaining();
    out.assign(size, 0);
    if (size == 0) return true;
    return chunk.ReadBufferRaw(out.data(), size) == size && chunk.GetState() != CHUNK_FAILED;
}

bool ReadLeafData(CChunk& chunk, ByteVector& out)
{
    // A typed record inside a container is a corrupt tree.
    if (!chunk.IsLeaf()) return false;
    return ReadRawData(chunk, out);
}

bool WriteChunkData(CChunkBase& parent, uint32_t id, const ByteVector& bytes)
{
    return parent.WriteLeaf(id, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace Perf
}  // namespace Lumora
