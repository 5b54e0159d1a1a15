// Reads resource links from arbitrary bytes, both as a serialized record in
// a leaf chunk and as the children of a container chunk, and checks that
// whatever was read writes back, reads again and writes the same bytes.
#include "platform/Chunk.h"
#include "platform/ResourceLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kLeafId = 0x08000000u;
constexpr uint32_t kContainerId = 0x00000005u;

std::vector<uint8_t> Contents(CChunkOrphan& chunk)
{
    if (!chunk.Rewind()) std::abort();
    const uint8_t* data = chunk.GetBuffer();
    return std::vector<uint8_t>(data, data + chunk.GetHeader().size);
}

std::vector<uint8_t> Serialized(const CResourceLink& link)
{
    CChunkOrphan out(SChunkHdr(kLeafId, 0));
    if (!link.Write(out)) std::abort();
    return Contents(out);
}

void ReadRecord(const uint8_t* data, size_t size)
{
    CChunkOrphan in(SChunkHdr(kLeafId, static_cast<uint32_t>(size)), data, false);
    CResourceLink link;
    if (!link.Read(in)) {
        if (!link.Equals(CResourceLink())) std::abort();
        return;
    }
    const std::vector<uint8_t> first = Serialized(link);
    if (first.size() != link.GetSerialSize()) std::abort();

    CChunkOrphan again(SChunkHdr(kLeafId, static_cast<uint32_t>(first.size())), first.data(), false);
    CResourceLink back;
    if (!back.Read(again) || !back.Equals(link) || Serialized(back) != first) std::abort();
}

void ReadChildren(const uint8_t* data, size_t size)
{
    CChunkOrphan in(SChunkHdr(kContainerId, static_cast<uint32_t>(size)), data, false);
    CResourceLink link;
    if (!link.ReadChunk(in)) return;

    CChunkOrphan out(SChunkHdr(kContainerId, 0));
    if (!link.WriteChunk(out)) std::abort();
    const std::vector<uint8_t> first = Contents(out);
    CResourceLink back;
    if (!back.ReadChunk(out) || !back.Equals(link)) std::abort();
    CChunkOrphan again(SChunkHdr(kContainerId, 0));
    if (!back.WriteChunk(again) || Contents(again) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    ReadRecord(data, size);
    ReadChildren(data, size);
    return 0;
}
