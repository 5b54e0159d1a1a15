#include "performance/PerfChunkIO.h"

#include "performance/Q7M3CChunk.h"
#include "songdb/ChunkedFileReader.h"

namespace Lumora {
namespace Perf {

SPerfKey ItemKey(const Ordivo::ChunkedFileReaderItem& item)
{
    return {item.header.key.kind, item.header.key.bank, item.header.key.position};
}

const CChunkOrphan* ReadableItemChunk(const Ordivo::ChunkedFileReaderItem& item)
{
    const CChunkOrphan* chunk = item.GetChunk();
    if (chunk == nullptr || (chunk->GetDataSize() > 0 && chunk->GetBuffer() == nullptr))
        return nullptr;
    return chunk;
}

bool ReadItemChild(const Ordivo::ChunkedFileReaderItem& item,
                   const std::function<bool(CChunk&, const SPerfKey&)>& read)
{
    const CChunkOrphan* chunk = ReadableItemChunk(item);
    if (chunk == nullptr) return false;
    CChunkOrphan view(chunk->GetHeader(), chunk->GetBuffer(), false);
    std::unique_ptr<CChunk> child;
    while (view.OpenNextChunk(child)) {
        if (Id0(*child) == kIdItemChild) break;
        if (!view.CloseChunk(child)) return false;
    }
    if (!child) return false;
    const bool ok = read(*child, ItemKey(item));
    const bool closed = view.CloseChunk(child);
    return ok && closed;
}

bool ReadPerformanceChunk(CChunk& chunk, int performanceId,
                          const std::function<bool(CChunk&)>& read)
{
    if (Version(chunk) != 0 || Release(chunk) != 0) return false;
    std::unique_ptr<CChunk> perf;
    while (chunk.OpenNextChunk(perf)) {
        if (performanceId == kFirstChild || Id0(*perf) == performanceId) break;
        if (!chunk.CloseChunk(perf)) return false;
    }
    if (!perf) return false;
    const bool ok = read(*perf);
    const bool closed = chunk.CloseChunk(perf);
    return ok && closed && chunk.GetState() != CHUNK_FAILED;
}

bool WriteItemChild(CChunk& itemChunk, const SPerfKey& key, int qspIndex,
                    const std::function<bool(CChunkBase&, int qspIndex)>& write)
{
    std::unique_ptr<CChunk> child;
    if (!itemChunk.CreateChunk(child, ChunkId(kIdItemChild, 0, 0, kContainer))) return false;
    const int block = key.kind == kKindSinglePerf ? static_cast<int>(kSingleBlock) : qspIndex;
    const bool ok = write(*child, block);
    const bool closed = itemChunk.CloseChunk(child);
    return ok && closed;
}

bool ReadStyleTail(CBoundedReader& in, SPerfStylePart& part, bool fullTempo)
{
    part.byte2 = in.U8();
    part.tempo = fullTempo ? in.U16BE() : static_cast<uint16_t>(in.U8());
    CFieldReader fields(in);
    part.TailFields(fields);
    if (!in.Ok()) return false;
    Q7M3C::V1_00::ApplyTripleRule(part);
    return true;
}

}  // namespace Perf
}  // namespace Lumora
