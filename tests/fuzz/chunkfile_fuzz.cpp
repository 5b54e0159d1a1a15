// Opens arbitrary bytes as a resource file from memory and walks every
// chunk: typed values and raw bytes of each leaf, the tag list of each block,
// the seek table, and a copy of each leaf into a second file written in
// memory, which is then walked in turn.
#include "platform/ChunkRoot.h"
#include "platform/StrBuf.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Nesting beyond any file of the system; keeps the recursion's stack bounded
// for large inputs.
constexpr int kMaxDepth = 512;

void ReadValues(CChunk& chunk)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    uint32_t u32 = 0;
    int32_t i32 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    bool flag = false;
    wchar_t unit = 0;
    std::string text;
    std::wstring wide;
    chunk.Read(u32).Read(i32).Read(u16).Read(u8).Read(flag).Read(unit).Read(text).Read(wide);
    CStrBuf buf;
    // Only a crash or a leak matters here: results are ignored on purpose.
    (void)chunk.ReadStrBuf(buf);
    (void)chunk.Skip(3);
    uint8_t bytes[64];
    while (chunk.ReadBuffer(bytes, sizeof bytes) > 0) {}
    (void)chunk.ReadByte(u8);
}

void TouchTags(const CChunkTag* tag)
{
    size_t sum = 0;
    for (; tag; tag = tag->GetNext()) {
        for (uint8_t i = 0; i < tag->GetKeyLength(); ++i) sum += tag->GetKey()[i];
        sum += tag->GetName().size() + tag->GetValue(0) + tag->GetValue(3);
    }
    (void)sum;  // the sum only makes the reads happen
}

// Copies a leaf through an orphan into the writer.
void CopyLeaf(CChunk& leaf, CChunkBase* writer)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    std::vector<uint8_t> data(leaf.GetRemaining());
    data.resize(leaf.ReadBufferRaw(data.data(), static_cast<uint32_t>(data.size())));
    SChunkHdr header = leaf.GetHeader();
    header.size = static_cast<uint32_t>(data.size());
    CChunkOrphan orphan(header, data.data(), true);
    ReadValues(orphan);
    (void)orphan.Rewind();
    if (!writer) return;
    std::unique_ptr<CChunk> copy;
    if (writer->CreateChunk(copy, header.GetId())) {
        (void)copy->CopyChunk(orphan);
        (void)copy->AddNamedTag(1, 2, 3, 4, "copy");
        (void)writer->CloseChunk(copy);
    }
}

void Walk(CChunkBase& parent, int depth, CChunkBase* writer)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    std::unique_ptr<CChunk> child;
    while (parent.OpenNextChunk(child)) {
        if (child->IsLeaf()) {
            CopyLeaf(*child, writer);
            ReadValues(*child);
        } else if (depth < kMaxDepth) {
            Walk(*child, depth + 1, writer);
        }
        if (child->GetHeader().IsBlock()) TouchTags(child->GetTags());
        child->GetItemCount();
        (void)parent.CloseChunk(child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    if (size > 0xFFFFFFFFu) return 0;
    CMemoryChunk copies(256u, 0, 0, 0, 0, "LUMF");
    {
        CMemoryChunk root(static_cast<const void*>(data), static_cast<uint32_t>(size));
        TouchTags(&root.GetTag());
        Walk(root, 0, &copies);
        (void)root.SeekToChunk(1);
        Walk(root, 0, nullptr);
        (void)root.SeekToChunk(0);
        (void)root.LoadSeekTable();
        (void)root.Finish();
    }
    if (!copies.Finish()) return 0;
    const CMemory* image = copies.GetMemory();
    CMemoryChunk again(static_cast<const void*>(image->GetBuffer()), image->GetSize());
    Walk(again, 0, nullptr);
    (void)again.SeekToChunk(1);
    (void)again.Finish();
    return 0;
}
