// Runs the property decoder over arbitrary bytes: every group to the end,
// a seek, a record search and a photo restore, then the same bytes as a
// decoder stored in a chunk (big-endian header) imported into a memory
// stream and read back from its host-order form. Every event node and
// small block must be back in its pool afterwards.
#include "mididata/DecProp.h"
#include "mididata/EventNodePool.h"
#include "mididata/MStream.h"
#include "platform/Chunk.h"
#include "platform/Pool.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void ReadToEnd(CDecProp& dec)
{
    dec.Begin();
    for (int guard = 0; guard < 1000000 && !dec.IsAtEnd(); ++guard) {
        SMidiEventNode* chain = nullptr;
        dec.GetNextEvent(chain);
        if (!chain) break;
        FreeEventChain(chain);
    }
    Check(dec.IsAtEnd());
}

void Exercise(CDecProp& dec, uint32_t probe)
{
    ReadToEnd(dec);

    dec.Seek(probe);
    uint32_t before = 0;
    const uint8_t* record = dec.FindRecord(probe, before);
    if (record) Check(record >= dec.GetData() && record < dec.GetData() + dec.GetLength());

    // A photo in the middle, read on, restored, read on again.
    dec.Begin();
    SMidiEventNode* chain = nullptr;
    dec.GetNextEvent(chain);
    FreeEventChain(chain);
    CPhotosList photos;
    photos.AddParticipant(&dec);
    if (photos.TakePhoto(dec.GetAbsoluteTime())) {
        ReadToEnd(dec);
        Check(photos.RestoreNth(0) >= 0);
        for (int guard = 0; guard < 1000000 && !dec.IsAtEnd(); ++guard) {
            SMidiEventNode* c = nullptr;
            dec.GetNextEvent(c);
            if (!c) break;
            FreeEventChain(c);
        }
    }
    photos.RemoveParticipant(&dec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint32_t probe = size >= 2 ? uint32_t(data[0]) << 8 | data[1] : 0;
    {
        // An exact copy: the sanitizer sees any read beyond the data.
        std::vector<uint8_t> copy(data, data + size);
        CDecProp dec(copy.empty() ? nullptr : copy.data(), uint32_t(copy.size()));
        Exercise(dec, probe);
    }
    {
        CChunkOrphan chunk(SChunkHdr(CHUNK_ID_TAG_LIST, uint32_t(size)), data, true);
        CDMStream stream(64);
        CDecProp importer;
        if (importer.ImportFromChunk(chunk, stream) == 0) {
            CBufStream in;
            in.Attach(false, stream.GetStart(), stream.GetOffset());
            uint16_t number = 0;
            Check(ReadClassId(in, number) && number == CDecProp::kClassNumber);
            CDecProp read;
            Check(read.ReadFromStream(in));
            Exercise(read, probe);
        }
        std::free(stream.GetStart());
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
