// Reading chunked resource files built chunk by chunk, including damaged ones.
#include "songdb/ChunkedFileReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../platform/ChunkTestSupport.h"
#include "platform/BigEndian.h"
#include "platform/Chunk.h"
#include "platform/ChunkRoot.h"
#include "platform/ResourceHeaderList.h"
#include "platform/VQBlockCodec.h"

using namespace Lumora::Ordivo;
using chunktest::Bytes;

namespace {

// One item chunk to be built. The id is given as a number whose lowest byte comes first in the
// file, so 0x18000108 is stored as 08 01 00 18: type 8, version 1, release 0, flags 0x18.
struct ItemSpec {
    uint32_t id;  // id byte 0 lowest, flags highest
    Bytes data;
};

// Every header gets item version 1.0, whatever the version in the chunk id is. Tests that expect
// another version from an item therefore show that it came from the chunk and not from here.
CResourceHeader MakeHeader(uint8_t kind, uint8_t bank, uint8_t position, const std::string& name)
{
    CResourceHeader header(1, 0);
    header.key.kind = kind;
    header.key.bank = bank;
    header.key.position = position;
    header.SetNameA(name.c_str());
    header.itemVersion = 1;
    header.itemRelease = 0;
    return header;
}

// The Index chunk's bytes for the headers in format (1, 0).
Bytes IndexBytes(const std::vector<CResourceHeader>& headers)
{
    // The list is local, so its bytes are copied out, and only the used part of them. An empty
    // header vector is not passed through here: tests without headers hand BuildFile empty bytes
    // instead.
    CResourceHeaderList list;
    for (const CResourceHeader& h : headers) EXPECT_TRUE(list.Append(h));
    EXPECT_TRUE(list.ChangeVersion(1, 0));
    return Bytes(list.GetData(), list.GetData() + list.GetUsed());
}

// A resource file: tag chunk, Index chunk 05 01 00 18, the items, seek table.
Bytes BuildFile(const Bytes& index, const std::vector<ItemSpec>& items)
{
    // The root takes ownership of the memory, and the plain pointer kept beside it stays usable
    // only as long as the root lives. That is why the finished image is copied into the returned
    // Bytes before the function ends.
    auto memory = std::make_unique<CMemory>(512u);
    CMemory* image = memory.get();
    CMemoryChunk root(std::move(memory), 0, 0, 0, 0, "LUMF");
    std::unique_ptr<CChunk> child;
    EXPECT_TRUE(root.CreateChunk(child, 0x18000105));
    EXPECT_EQ(child->WriteBufferRaw(index.data(), static_cast<uint32_t>(index.size())),
              index.size());
    // One child pointer serves all chunks in turn, so each chunk is closed before the next is
    // created.
    EXPECT_TRUE(root.CloseChunk(child));
    for (const ItemSpec& item : items) {
        EXPECT_TRUE(root.CreateChunk(child, item.id));
        // An item without data still gets its chunk, with a header and a data size of zero. The
        // tests of empty item chunks depend on this.
        if (!item.data.empty()) {
            EXPECT_EQ(
                child->WriteBufferRaw(item.data.data(), static_cast<uint32_t>(item.data.size())),
                item.data.size());
        }
        EXPECT_TRUE(root.CloseChunk(child));
    }
    EXPECT_TRUE(root.Finish());
    return Bytes(image->GetBuffer(), image->GetBuffer() + image->GetSize());
}

// Offset of item chunk k's header (after root header, tag and Index chunks).
size_t ItemOffset(const Bytes& file, size_t k)
{
    // Starts behind the root's 8-byte header and walks k + 2 chunks: tag, Index and the k items
    // before the wanted one. Each step is 8 header bytes plus the big-endian size at offset 4.
    // With k equal to the number of items the result is the seek table's offset. The sizes of the
    // chunks walked over must be intact, so take the offset before spoiling them.
    size_t offset = 8;
    for (size_t skip = 0; skip < k + 2; ++skip) offset += 8 + GetBE32(file.data() + offset + 4);
    return offset;
}

// The bytes repeat with period 7, which gives the codec something to compress, and the seed tells
// payloads of equal length apart. Payload(10, 1) is 1 to 7 followed by 1, 2, 3.
Bytes Payload(size_t n, uint8_t seed)
{
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + (i % 7));
    return out;
}

// Compresses into a buffer of the codec's upper bound and then cuts it to the length really
// written. The arguments 3 and 1 come back from the reader as blockVersion 3 and blockMethod 1. A
// result of 0 means failure and leaves an empty block.
Bytes VQBlock(const Bytes& data)
{
    Bytes block(CVQBlockCodec::GetBlockBound(data.size()));
    CVQBlockCodec codec;
    const size_t n =
        codec.Compress(data.data(), static_cast<uint32_t>(data.size()), block.data(), 3, 1);
    EXPECT_NE(n, 0u);
    block.resize(n);
    return block;
}

// An item without a chunk gives empty bytes, so a comparison with an expected payload fails in the
// normal way instead of following a null pointer.
Bytes ChunkData(const ChunkedFileReaderItem& item)
{
    CChunkOrphan* chunk = item.GetChunk();
    if (!chunk) return Bytes();
    return chunktest::OrphanBytes(*chunk);
}

// Reads up to the first null. Items the reader steps over do not end the loop, because NextItem
// goes on to the next readable one by itself; what was skipped has to be asked from the reader
// afterwards.
std::vector<std::shared_ptr<ChunkedFileReaderItem>> ReadAll(ChunkedFileReader& reader)
{
    std::vector<std::shared_ptr<ChunkedFileReaderItem>> items;
    while (auto item = reader.NextItem()) items.push_back(item);
    return items;
}

// The third header differs from the others in kind, bank and position. A test that finds kind 7 on
// the last item knows that headers and chunks have stayed in step, even when the item before it
// was damaged or skipped.
const std::vector<CResourceHeader> kThreeHeaders = {
    MakeHeader(11, 0, 0, "First"), MakeHeader(11, 0, 1, "Second"), MakeHeader(7, 2, 3, "Third")};

}  // namespace

TEST(ChunkedFileReader, ReadsEveryItemWithItsHeaderAndAgainAfterRewind)
{
    const Bytes file = BuildFile(
        IndexBytes(kThreeHeaders),
        {{0x18000108, Payload(10, 1)}, {0x18020308, Payload(20, 2)}, {0x10000109, Payload(30, 3)}});
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    // A reader opened on memory has a fixed path text and works directly on the caller's bytes
    // without owning them. The buffer must therefore outlive the reader's use of it.
    EXPECT_EQ(reader.GetPath(), L"localbuffer");
    EXPECT_FALSE(reader.OwnsBuffer());
    EXPECT_EQ(reader.GetBuffer(), file.data());
    EXPECT_EQ(reader.GetIndexVersion(), 1);
    EXPECT_EQ(reader.GetIndexRelease(), 0);
    ASSERT_EQ(reader.GetIndexCount(), 3);
    EXPECT_EQ(reader.GetIndexEntry(2)->key.kind, 7);
    EXPECT_EQ(reader.GetIndexEntry(3), nullptr);

    // The second pass repeats every check after Rewind, so anything left over from the first pass,
    // such as a position or a skipped count, would show up here.
    for (int pass = 0; pass < 2; ++pass) {
        const auto items = ReadAll(reader);
        ASSERT_EQ(items.size(), 3u) << pass;
        const char* names[] = {"First", "Second", "Third"};
        const uint8_t sizes[] = {10, 20, 30};
        for (size_t k = 0; k < 3; ++k) {
            std::string name;
            EXPECT_TRUE(items[k]->header.GetNameA(name));
            EXPECT_EQ(name, names[k]);
            EXPECT_TRUE(items[k]->IsValid());
            EXPECT_EQ(items[k]->storedSize, sizes[k]);
            EXPECT_EQ(ChunkData(*items[k]), Payload(sizes[k], static_cast<uint8_t>(k + 1)));
            EXPECT_EQ(items[k]->indexVersion, 1);
        }
        // The id 0x18020308 lies in the file as 08 03 02 18. Byte 1 gives version 3 and byte 2
        // release 2, and these win over the 1.0 that MakeHeader put into the header.
        EXPECT_EQ(items[1]->GetVersion(), 3);
        EXPECT_EQ(items[1]->GetRelease(), 2);
        // Asking again after the end gives null again and does not count as a skipped item.
        EXPECT_EQ(reader.NextItem(), nullptr);
        EXPECT_EQ(reader.GetSkippedCount(), 0u);
        ASSERT_TRUE(reader.Rewind());
    }
}

TEST(ChunkedFileReader, ExpandsCompressedItemsAndKeepsRawOnesAsStored)
{
    // The same compressed block is stored twice under different flags, so the differences between
    // the first two results come from the flags alone. 0x38 is 0x18 with 0x20 added, and 0x60 is
    // 0x40 with 0x20 added.
    const Bytes data = Payload(500, 9);
    const Bytes block = VQBlock(data);
    const Bytes file =
        BuildFile(IndexBytes(kThreeHeaders),
                  {{0x38000108, block}, {0x60000108, block}, {0x18000108, Payload(5, 0)}});
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    const auto items = ReadAll(reader);
    ASSERT_EQ(items.size(), 3u);

    // Flags 0x38: expanded, 0x20 cleared, stored size the block's.
    EXPECT_EQ(items[0]->GetChunk()->GetFlags(), 0x18);
    // The chunk reports the expanded 500 bytes while storedSize keeps the length the block had in
    // the file. Code that needs the space taken in the file must use storedSize.
    EXPECT_EQ(items[0]->GetChunk()->GetDataSize(), 500u);
    EXPECT_EQ(ChunkData(*items[0]), data);
    EXPECT_EQ(items[0]->storedSize, block.size());
    EXPECT_FALSE(items[0]->raw);
    EXPECT_EQ(items[0]->blockVersion, 3);
    EXPECT_EQ(items[0]->blockMethod, 1);
    EXPECT_EQ(items[0]->blockValid, 1u);

    // Flags 0x60: raw, the block's bytes as they are.
    EXPECT_TRUE(items[1]->raw);
    EXPECT_EQ(items[1]->GetChunk()->GetFlags(), 0x60);
    EXPECT_EQ(ChunkData(*items[1]), block);
    // A raw item is not expanded, and its version and method stay at 0xFF. blockValid is 1 all the
    // same, so that field alone does not say whether the data was expanded.
    EXPECT_EQ(items[1]->blockVersion, 0xFF);
    EXPECT_EQ(items[1]->blockMethod, 0xFF);
    EXPECT_EQ(items[1]->blockValid, 1u);

    // A plain item after them is untouched.
    EXPECT_EQ(items[2]->blockValid, 0u);
    EXPECT_EQ(ChunkData(*items[2]), Payload(5, 0));
}

TEST(ChunkedFileReader, DamagedItemsAreSteppedOverAndTheOthersKeepTheirHeaders)
{
    const Bytes good = Payload(12, 4);
    // Each case puts one damaged item between two good ones. An empty chunk gives no item at all,
    // while unusable data or flags give an item that has its header but no usable chunk. The
    // caller can thus still name the resource that was lost.
    struct Case {
        const char* name;
        ItemSpec middle;
        bool itemReturned;     // the damaged item comes back, without a usable chunk
        uint8_t patchFlags;    // flags byte written over the middle item, 0: none
        const wchar_t* error;  // the error line, null: none
    } cases[] = {
        {"empty item chunk",
         {0x18000108, Bytes()},
         false,
         0,
         L"item 2 \"Second\": its chunk is empty"},
        {"not a VQ block although flagged 0x20",
         {0x38000108, Payload(40, 1)},
         true,
         0,
         L"item 2 \"Second\": its data is not a valid \"VQ\" block; the item comes without its data"},
        {"flags byte 0x80", {0x18000108, Payload(8, 1)}, true, 0x98, nullptr},
        {"flags byte 0x01", {0x18000108, Payload(8, 1)}, true, 0x19, nullptr},
    };
    for (const Case& c : cases) {
        Bytes file = BuildFile(IndexBytes(kThreeHeaders),
                               {{0x18000108, good}, c.middle, {0x18000108, good}});
        // The flags are the fourth byte of the chunk header. They are patched in the finished
        // image, after the builder has laid out the file. 0x98 is 0x18 with 0x80 added, and 0x19
        // is 0x18 with 0x01 added.
        if (c.patchFlags) file[ItemOffset(file, 1) + 3] = c.patchFlags;
        ChunkedFileReader reader;
        ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size()))) << c.name;
        const auto items = ReadAll(reader);
        ASSERT_EQ(items.size(), c.itemReturned ? 3u : 2u) << c.name;
        const auto& last = items.back();
        // Had the reader not used up the damaged item's header along with its chunk, the last item
        // would come back with kind 11 and position 1.
        EXPECT_EQ(last->header.key.kind, 7) << c.name;
        EXPECT_EQ(last->header.key.position, 3) << c.name;
        EXPECT_EQ(ChunkData(*last), good) << c.name;
        if (c.itemReturned) {
            EXPECT_FALSE(items[1]->IsValid()) << c.name;
            EXPECT_EQ(items[1]->header.key.position, 1) << c.name;
            EXPECT_EQ(reader.GetSkippedCount(), 0u) << c.name;
        } else {
            // Skipped items are numbered from 0 and the error lines from 1, so the entry 1 here
            // belongs to the line about "item 2".
            EXPECT_EQ(reader.GetSkippedItems(), std::vector<uint32_t>{1}) << c.name;
        }
        // The two cases with invalid flags expect no line at all: the item comes back invalid and
        // nothing is reported.
        EXPECT_EQ(reader.GetErrors(),
                  c.error ? std::vector<std::wstring>{c.error} : std::vector<std::wstring>())
            << c.name;
    }
}

TEST(ChunkedFileReader, AnItemChunkThatCannotBeOpenedEndsTheItemsAndIsReported)
{
    const Bytes good = Payload(12, 4);
    const Bytes intact = BuildFile(IndexBytes(kThreeHeaders),
                                   {{0x18000108, good}, {0x18000108, good}, {0x18000108, good}});
    // Bytes of the file after item k's header: all the root holds from there.
    const auto room = [&](size_t k) {
        // Leaves out the 8 header bytes, because a chunk's size field counts only the data behind
        // the header.
        return std::to_wstring(intact.size() - ItemOffset(intact, k) - 8);
    };
    // A chunk is found by stepping over the one before it, so a size that leaves the file ends the
    // reading, whereas the invalid flags of the previous test, with a good size, cost only one
    // item. The sizes are chosen at the edges: 0xFFFFFFFF plus an 8-byte header wraps to 7 in 32
    // bits, 0x80000000 is negative when taken as signed, and one row exceeds the room by a single
    // byte (the 7 subtracted there is 8 less 1).
    const struct {
        const char* name;
        size_t item;    // the item whose header is spoiled
        uint8_t flags;  // its new flags byte
        uint32_t size;  // its new data size
        std::wstring reason;
    } rows[] = {
        // clang-format off
        {"claims 4 GB", 1, 0x18, 0xFFFFFFFF, L"it claims 4294967295 bytes, but only " + room(1) + L" bytes"},
        {"claims 2 GB", 1, 0x18, 0x80000000, L"it claims 2147483648 bytes, but only " + room(1) + L" bytes"},
        // clang-format on
        {"claims a byte past the file", 1, 0x18,
         static_cast<uint32_t>(intact.size() - ItemOffset(intact, 1) - 7),
         L"it claims " + std::to_wstring(intact.size() - ItemOffset(intact, 1) - 7) + L" bytes"},
        {"invalid flags 0x98 and 4 GB", 1, 0x98, 0xFFFFFFFF,
         L"its header has the invalid flags byte 0x98 and claims 4294967295 bytes"},
        {"invalid flags 0x19 and 2 GB", 1, 0x19, 0x80000000,
         L"its header has the invalid flags byte 0x19 and claims 2147483648 bytes"},
        {"the first item claims 4 GB", 0, 0x18, 0xFFFFFFFF, L"it claims 4294967295 bytes"},
        {"the last item claims 2 GB", 2, 0x18, 0x80000000, L"it claims 2147483648 bytes"},
    };
    const wchar_t* names[] = {L"First", L"Second", L"Third"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes file = intact;
        // Taken before the size is overwritten. The same offset is expected in the error line,
        // counted from the start of the file.
        const size_t at = ItemOffset(file, row.item);
        file[at + 3] = row.flags;
        PutBE32(file.data() + at + 4, row.size);
        ChunkedFileReader reader;
        ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
        // The items before the spoiled one are still delivered, so their number equals its index:
        // none when the first is spoiled, two when the last is.
        EXPECT_EQ(ReadAll(reader).size(), row.item);
        EXPECT_EQ(reader.NextItem(), nullptr);
        // The spoiled item and every one after it are counted as not read.
        std::vector<uint32_t> lost;
        // With the second item spoiled this gives {1, 2}, and {2} when it is the last one.
        // Everything behind the spoiled header is lost, although those chunks are themselves
        // intact.
        for (uint32_t k = static_cast<uint32_t>(row.item); k < 3; ++k) lost.push_back(k);
        EXPECT_EQ(reader.GetSkippedItems(), lost);
        // One line covers the whole loss, however many items it takes with it.
        ASSERT_EQ(reader.GetErrors().size(), 1u);
        const std::wstring& line = reader.GetErrors()[0];
        // clang-format off
        const std::wstring head = L"item " + std::to_wstring(row.item + 1) + L" \"" + names[row.item] +
                                  L"\", the chunk at byte " + std::to_wstring(at) + L": ";
        // clang-format on
        EXPECT_EQ(line.substr(0, head.size()), head) << std::string(line.begin(), line.end());
        // Only a part is searched for, since some rows give just the beginning of the reason. The
        // full wording is checked once, after the loop.
        EXPECT_NE(line.find(row.reason), std::wstring::npos)
            << std::string(line.begin(), line.end());
        // The closing count is singular when only the last item is lost.
        const std::wstring tail = std::to_wstring(lost.size()) +
                                  (lost.size() == 1 ? L" item" : L" items") +
                                  L" from here on could not be read";
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    }
    // One worked line in full.
    Bytes file = intact;
    // Spoiling the second item's own size does not move the offset computed for it, so ItemOffset
    // can be called again for the expected text below.
    PutBE32(file.data() + ItemOffset(file, 1) + 4, 0xFFFFFFFF);
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    ReadAll(reader);
    EXPECT_EQ(reader.GetErrors(),
              std::vector<std::wstring>{
                  L"item 2 \"Second\", the chunk at byte " + std::to_wstring(ItemOffset(file, 1)) +
                  L": it claims 4294967295 bytes, but only " + room(1) +
                  L" bytes of the file follow its header; 2 items from here on "
                  L"could not be read"});
}

TEST(ChunkedFileReader, BlocksClaimingMoreThanTheyYieldCostNoMoreThanTheirBytes)
{
    // Streams of literal runs: they yield exactly their literals.
    const auto literals = [](size_t runs) {
        // Every run is three bytes, the last two of which hold its length with the high byte
        // first, followed by 0xA000 = 40960 literals. Four runs and the closing three bytes make 4
        // * 40963 + 3 = 163855 bytes, the "164 KB" of the first row, and yield 163840.
        Bytes stream;
        for (size_t run = 0; run < runs; ++run) {
            stream.insert(stream.end(), {0x01, 0xA0, 0x00});
            stream.insert(stream.end(), 0xA000, static_cast<uint8_t>(run));
        }
        stream.insert(stream.end(), {0x01, 0x00, 0x00});
        return stream;
    };
    const auto block = [](uint32_t claimed, const Bytes& stream) {
        // The third character is the digit the reader reports as blockVersion 2. The claimed size
        // follows with its low byte first, so 0x80000000 is written 00 00 00 80, in the opposite
        // order to the sizes in chunk headers.
        Bytes b = {'V', 'Q', '2', '1'};
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(claimed >> (8 * i)));
        b.insert(b.end(), stream.begin(), stream.end());
        return b;
    };
    // The cap is 1 << 28 bytes. Claims above it are turned down by the number alone. The row with
    // 200 << 20 = 209715200 lies below the cap and fails for a different reason: its stream yields
    // only 40960 bytes, hence the other message.
    const std::wstring tooLarge = L" bytes, more than the 268435456 bytes an item may expand to; "
                                  L"the item comes without its data";
    const struct {
        const char* name;
        Bytes block;
        std::wstring error;
    } rows[] = {
        {"2 GB claimed by 164 KB", block(0x80000000u, literals(4)),
         L"item 2 \"Second\": its \"VQ\" block claims 2147483648" + tooLarge},
        {"4 GB claimed by 328 KB", block(0xFFFFFFFFu, literals(8)),
         L"item 2 \"Second\": its \"VQ\" block claims 4294967295" + tooLarge},
        {"200 MB claimed by 40 KB", block(200u << 20, literals(1)),
         L"item 2 \"Second\": its data is not a valid \"VQ\" block; the item comes without its data"},
        {"a byte more than the cap", block(ChunkedFileReader::kMaxExpandedSize + 1, literals(1)),
         L"item 2 \"Second\": its \"VQ\" block claims 268435457" + tooLarge},
    };
    const Bytes data = Payload(5000, 3);
    // Good compressed items stand on both sides of the bad block, so the test also shows that a
    // failed expansion does not disturb the next one.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes file = BuildFile(
            IndexBytes(kThreeHeaders),
            {{0x38000108, VQBlock(data)}, {0x38000108, row.block}, {0x38000108, VQBlock(data)}});
        ChunkedFileReader reader;
        ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
        const auto items = ReadAll(reader);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(ChunkData(*items[0]), data);
        EXPECT_EQ(ChunkData(*items[2]), data);
        EXPECT_FALSE(items[1]->IsValid());
        EXPECT_EQ(items[1]->GetChunk(), nullptr);
        EXPECT_EQ(items[1]->storedSize, row.block.size());
        // The version is known even though nothing was expanded, which tells such an item from one
        // whose data is no block at all.
        EXPECT_EQ(items[1]->blockVersion, 2);
        EXPECT_EQ(items[1]->blockValid, 1u);
        // An item that comes without its data was still delivered, so it is reported as an error
        // but not counted as skipped.
        EXPECT_EQ(reader.GetSkippedCount(), 0u);
        EXPECT_EQ(reader.GetErrors(), std::vector<std::wstring>{row.error});
        // A second pass finds the same.
        ASSERT_TRUE(reader.Rewind());
        // Rewind empties the error list. Without that the second pass would add the same line
        // again and the list would hold two.
        EXPECT_TRUE(reader.GetErrors().empty());
        EXPECT_EQ(ReadAll(reader).size(), 3u);
        EXPECT_EQ(reader.GetErrors(), std::vector<std::wstring>{row.error});
    }
}

TEST(ChunkedFileReader, ADamagedHeaderCostsOnlyItsOwnItem)
{
    Bytes index = IndexBytes(kThreeHeaders);
    // Spoil the second record: version 1 records start with their 16-bit
    // length; a byte inside the record breaks its check.
    CResourceHeader first(1, 0);
    // Read returns the length of the record it took, which is where the second record begins.
    const uint32_t firstSize = first.Read(index.data(), static_cast<uint32_t>(index.size()));
    ASSERT_GT(firstSize, 0u);
    // Offset 6 lies behind the record's length field, so the list can still step to the third
    // record. The exclusive or with a nonzero value changes the byte whatever it held before.
    index[firstSize + 6] ^= 0x5A;
    {
        // Checks the test's own premise first: the list finds two good records and one skipped. If
        // the record format changed so that the patch hit something else, the test would stop here
        // and not blame the reader.
        CResourceHeaderList list(1, 0, index.data(), static_cast<uint32_t>(index.size()),
                                 static_cast<uint32_t>(index.size()));
        uint32_t skipped = 0;
        ASSERT_EQ(list.Count(&skipped), 2u);
        ASSERT_EQ(skipped, 1u);
    }
    const Bytes file = BuildFile(
        index,
        {{0x18000108, Payload(3, 1)}, {0x18000108, Payload(3, 2)}, {0x18000108, Payload(3, 3)}});
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    // The index counts readable headers only, while the file still has three item chunks.
    EXPECT_EQ(reader.GetIndexCount(), 2);
    const auto items = ReadAll(reader);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(ChunkData(*items[0]), Payload(3, 1));
    // The chunk belonging to the unreadable header is passed over with it. Otherwise the third
    // header, kind 7, would have been joined to the payload with seed 2.
    EXPECT_EQ(ChunkData(*items[1]), Payload(3, 3));
    EXPECT_EQ(items[1]->header.key.kind, 7);
    // The position counts the unreadable record too. The error line can give only the number, as
    // the name was in the header that was lost.
    EXPECT_EQ(reader.GetSkippedItems(), std::vector<uint32_t>{1});
    EXPECT_EQ(reader.GetErrors(),
              std::vector<std::wstring>{
                  L"item 2: its identity header in the Index chunk cannot be read"});
}

TEST(ChunkedFileReader, ItemsAndHeadersOfDifferentCounts)
{
    const std::vector<CResourceHeader> two(kThreeHeaders.begin(), kThreeHeaders.begin() + 2);
    // More item chunks than headers: the extra ones are dropped.
    Bytes file = BuildFile(
        IndexBytes(two),
        {{0x18000108, Payload(3, 1)}, {0x18000108, Payload(3, 2)}, {0x18000108, Payload(3, 3)}});
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    // The headers decide how many items there are. A chunk beyond the last header has nothing to
    // identify it and is left out without an error.
    EXPECT_EQ(ReadAll(reader).size(), 2u);
    EXPECT_TRUE(reader.GetErrors().empty());
    // An empty chunk among them is no item anybody misses.
    file = BuildFile(IndexBytes(two), {{0x18000108, Payload(3, 1)},
                                       {0x18000108, Payload(3, 2)},
                                       {0x18000108, Bytes()},
                                       {0x18000108, Payload(3, 3)}});
    // The reader is reused and Open starts over. It works on the bytes of file, which the
    // assignment before has replaced, so it must not be asked anything between the assignment and
    // this call.
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(ReadAll(reader).size(), 2u);
    EXPECT_EQ(reader.GetSkippedCount(), 0u);
    EXPECT_TRUE(reader.GetErrors().empty());
    // Fewer: the file lost the last items, which is no end of the items
    // like any other; the headers left over are counted and reported.
    const std::wstring lost =
        L"item 2 \"Second\": the file ends before its chunk; 2 items from here on "
        L"could not be read";
    file = BuildFile(IndexBytes(kThreeHeaders), {{0x18000108, Payload(3, 1)}});
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(reader.GetIndexCount(), 3);
    EXPECT_EQ(ReadAll(reader).size(), 1u);
    EXPECT_EQ(reader.NextItem(), nullptr);
    // Unlike surplus chunks, surplus headers name resources that are really missing. Both are
    // listed, though the single error line names only the first.
    EXPECT_EQ(reader.GetSkippedItems(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(reader.GetErrors(), std::vector<std::wstring>{lost});
    ASSERT_TRUE(reader.Rewind());
    EXPECT_EQ(ReadAll(reader).size(), 1u);
    EXPECT_EQ(reader.GetErrors(), std::vector<std::wstring>{lost});
    // No item chunk at all.
    file = BuildFile(IndexBytes(kThreeHeaders), {});
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(reader.NextItem(), nullptr);
    EXPECT_EQ(reader.GetSkippedItems(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(
        reader.GetErrors(),
        std::vector<std::wstring>{L"item 1 \"First\": the file ends before its chunk; 3 items from "
                                  L"here on could not be read"});
    // No headers at all.
    file = BuildFile(Bytes(), {});
    // An Index chunk with no data is still an Index chunk, so the file opens, has no items and can
    // be rewound.
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(reader.GetIndexCount(), 0);
    EXPECT_EQ(reader.NextItem(), nullptr);
    EXPECT_TRUE(reader.Rewind());
}

TEST(ChunkedFileReader, OpensFilesFromDiskAndRefusesWhatIsNotAResourceFile)
{
    const Bytes file = BuildFile(IndexBytes(kThreeHeaders), {{0x18000108, Payload(3, 1)}});
    const std::string path = ::testing::TempDir() + "reader_test.tdd";
    const std::string empty = ::testing::TempDir() + "reader_empty.tdd";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    std::ofstream(empty, std::ios::binary).close();
    // Widening byte by byte is right only for plain ASCII paths, which is what is expected of the
    // temporary folder here.
    const std::wstring widePath(path.begin(), path.end());

    ChunkedFileReader reader(widePath);
    ASSERT_TRUE(reader.IsOpen());
    // Opened by path, the reader loads the file into a buffer of its own, in contrast to a reader
    // on memory.
    EXPECT_TRUE(reader.OwnsBuffer());
    EXPECT_EQ(reader.GetPath(), widePath);
    EXPECT_EQ(reader.GetBufferSize(), file.size());
    EXPECT_EQ(ReadAll(reader).size(), 1u);
    reader.Close();
    // Closing puts back the unopened state, with 0xFF as the index version and an empty path.
    EXPECT_EQ(reader.GetIndexVersion(), 0xFF);
    EXPECT_TRUE(reader.GetPath().empty());

    // The same reader object is used for all failures that follow, so each also shows that an
    // earlier one does not get in the way.
    EXPECT_FALSE(reader.Open(std::wstring(empty.begin(), empty.end())));
    EXPECT_FALSE(reader.Open(L"/nonexistent/folder/BANK01.TDD"));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.NextItem(), nullptr);
    EXPECT_FALSE(reader.Rewind());
    const Bytes junk = chunktest::Hex("00 11 22 33 44 55 66 77 88 99 AA BB");
    EXPECT_FALSE(reader.Open(junk.data(), static_cast<uint32_t>(junk.size())));
    EXPECT_FALSE(reader.IsOpen());
    // A root and tag chunk without an Index chunk.
    const Bytes bare = BuildFile(Bytes(), {});
    // The root header claims 0x14 = 20 bytes, exactly the number taken from the bare file behind
    // its root header. The root's size therefore fits what follows it.
    const Bytes noIndex = chunktest::Concat(
        {chunktest::Hex("01 00 00 14 00 00 00 14"), Bytes(bare.begin() + 8, bare.begin() + 28)});
    EXPECT_FALSE(reader.Open(noIndex.data(), static_cast<uint32_t>(noIndex.size())));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Rewind());
    // A null buffer is refused even when a length is given with it.
    EXPECT_FALSE(reader.Open(nullptr, 100));
    std::remove(path.c_str());
    std::remove(empty.c_str());
}

// A file that was read but holds no resource file is told from one that
// could not be opened or read, which keeps the system's reason.
TEST(ChunkedFileReader, TellsADamagedFileFromOneThatCannotBeOpened)
{
    const Bytes good = BuildFile(IndexBytes(kThreeHeaders), {{0x18000108, Payload(3, 1)}});
    Bytes claimsMore = good;
    // The true value is the file size less 8, so this root claims 8 bytes more than there are.
    PutBE32(claimsMore.data() + 4, uint32_t(good.size()));
    const std::string folder = ::testing::TempDir() + "reader_damage/";
    ::mkdir(folder.c_str(), 0700);
    // Damaged means that bytes were obtained but form no resource file; the open error then stays
    // 0. A missing file and a folder are not damaged. The folder's error is left open with -1.
    const struct {
        const char* name;
        const char* file;  // null: the path is not created
        Bytes bytes;
        bool opens;
        bool damaged;
        int error;  // -1: any
    } rows[] = {
        {"a resource file", "good.tdl", good, true, false, 0},
        {"an empty file", "empty.tdl", {}, false, true, 0},
        {"a file shorter than a chunk header", "short.tdl", {0x01, 0x00}, false, true, 0},
        {"text", "text.tdl", {'n', 'o', 't', ' ', 'a', ' ', 'T', 'D', 'L', '!'}, false, true, 0},
        {"a root claiming more than the file", "more.tdl", claimsMore, false, true, 0},
        {"a missing file", nullptr, {}, false, false, ENOENT},
        {"a folder", "", {}, false, false, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty name leaves the path of the folder itself, and a null name gives a path that
        // nothing creates.
        const std::string path = row.file ? folder + row.file : folder + "missing.tdl";
        if (row.file && *row.file)
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(row.bytes.data()),
                       static_cast<std::streamsize>(row.bytes.size()));
        ChunkedFileReader reader;
        EXPECT_EQ(reader.Open(std::wstring(path.begin(), path.end())), row.opens);
        EXPECT_EQ(reader.IsDamaged(), row.damaged);
        if (row.error >= 0) {
            EXPECT_EQ(reader.GetOpenError(), row.error);
        }
        if (row.file && *row.file) {
            // The same bytes in memory tell the same.
            EXPECT_EQ(reader.Open(row.bytes.data(), static_cast<uint32_t>(row.bytes.size())),
                      row.opens);
            // Opening from memory replaces the result of the open from disk, so the damaged flag
            // has to be set afresh on every call.
            EXPECT_EQ(reader.IsDamaged(), row.damaged);
            // Each file is removed within its row, because the folder can be deleted at the end
            // only if it is empty.
            std::remove(path.c_str());
        }
    }
    ::rmdir(folder.c_str());
}

TEST(ChunkedFileReader, AFileIsRefusedByItsRootHeaderBeforeItIsLoaded)
{
    // Large sparse files: loading one whole would take seconds and 1.5 GB.
    constexpr off_t kLarge = off_t{3} << 29;
    // The files are 3 << 29 = 0x60000000 bytes long. A root size of 5FFFFFF8 is that less 8 and
    // fits exactly, so those two rows are refused for their id and flags and not for their size.
    // 60000000 claims 8 bytes too many, and 0E is 14. The row without header bytes leaves the
    // start of the file as zeros.
    const struct {
        const char* name;
        Bytes header;
    } rows[] = {
        {"zeros", Bytes()},
        {"another root id", chunktest::Hex("07 00 01 14 5F FF FF F8")},
        {"invalid root flags", chunktest::Hex("01 00 01 94 5F FF FF F8")},
        {"a root claiming more than the file", chunktest::Hex("01 00 01 14 60 00 00 00")},
        {"a root too short for its tag chunk", chunktest::Hex("01 00 01 14 00 00 00 0E")},
    };
    const std::string path = ::testing::TempDir() + "reader_sparse.tdd";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Truncating on open clears the previous row's header, which matters if a row writes none
        // itself.
        const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        if (!row.header.empty()) {
            ASSERT_EQ(::write(fd, row.header.data(), row.header.size()),
                      ssize_t(row.header.size()));
        }
        // Extending the file this way makes the rest read as zeros without writing it, so a file
        // of this size costs next to nothing to create.
        ASSERT_EQ(::ftruncate(fd, kLarge), 0);
        ::close(fd);
        ChunkedFileReader reader;
        EXPECT_FALSE(reader.Open(std::wstring(path.begin(), path.end())));
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(reader.GetBuffer(), nullptr);
    }
    std::remove(path.c_str());
    // A file of the same kind that fits loads as before (the header read
    // first, then the rest).
    const Bytes file = BuildFile(IndexBytes(kThreeHeaders), {{0x18000108, Payload(3, 1)}});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(std::wstring(path.begin(), path.end())));
    // Compares the whole buffer, since a load in two steps could repeat or lose bytes where the
    // steps meet.
    EXPECT_EQ(Bytes(reader.GetBuffer(), reader.GetBuffer() + reader.GetBufferSize()), file);
    std::remove(path.c_str());
}

TEST(ChunkedFileReader, EveryCutOfAFileFailsOrKeepsWhatItRead)
{
    const Bytes file = BuildFile(IndexBytes(kThreeHeaders), {{0x18000108, Payload(30, 1)},
                                                             {0x38000108, VQBlock(Payload(300, 2))},
                                                             {0x18000108, Payload(30, 3)}});
    for (size_t length = 0; length < file.size(); ++length) {
        // Every cut gets a buffer of exactly its own length, so a read beyond the cut leaves the
        // allocation and a memory checker can see it.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        ChunkedFileReader reader;
        // Refusing the cut is a valid outcome. If it opens, no more items may appear than the
        // three that were stored.
        if (!reader.Open(cut.data(), static_cast<uint32_t>(cut.size()))) continue;
        EXPECT_LE(ReadAll(reader).size(), 3u) << length;
    }
}

TEST(ChunkedFileReader, ARecoveringReaderReadsEveryItemWhollyInsideACutFile)
{
    const Bytes file = BuildFile(IndexBytes(kThreeHeaders), {{0x18000108, Payload(30, 1)},
                                                             {0x38000108, VQBlock(Payload(300, 2))},
                                                             {0x18000108, Payload(30, 3)}});
    const size_t third = ItemOffset(file, 2);
    // There are three items, so walking past all of them lands on the seek table.
    const size_t seekTable = ItemOffset(file, 3);
    // The items depend only on their own chunks, so a cut in the seek table costs none of them. A
    // cut one byte before the table costs the last item whole, since a partly present chunk is not
    // delivered. The numbers in lost count from 0.
    const struct {
        const char* name;
        size_t length;
        size_t items;  // read whole
        std::vector<uint32_t> lost;
    } rows[] = {
        {"a byte short", file.size() - 1, 3, {}},
        {"inside the seek table", seekTable + 10, 3, {}},
        {"at the end of the last item", seekTable, 3, {}},
        {"a byte short of the last item", seekTable - 1, 2, {2}},
        {"inside the last item's header", third + 4, 2, {2}},
        {"before the last item", third, 2, {2}},
        {"inside the compressed item", ItemOffset(file, 1) + 20, 1, {1, 2}},
        {"just after the Index chunk", ItemOffset(file, 0), 0, {0, 1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(row.length));
        ChunkedFileReader strict;
        // Without recovery each of these cuts is refused at once, because the root still claims
        // the full length.
        EXPECT_FALSE(strict.Open(cut.data(), static_cast<uint32_t>(cut.size())));

        ChunkedFileReader reader;
        reader.SetRecovery(true);
        ASSERT_TRUE(reader.Open(cut.data(), static_cast<uint32_t>(cut.size())));
        EXPECT_TRUE(reader.IsRootRecovered());
        // The declared size is the damaged root's claim plus its 8 header bytes, here the length
        // before the cut. Together with the buffer size it tells how much is gone.
        EXPECT_EQ(reader.GetDeclaredFileSize(), file.size());
        EXPECT_EQ(reader.GetBufferSize(), row.length);
        // The caller's buffer stays as it was: the reader mends a copy.
        EXPECT_NE(reader.GetBuffer(), cut.data());
        EXPECT_TRUE(reader.OwnsBuffer());
        EXPECT_EQ(GetBE32(cut.data() + 4), file.size() - 8);
        // The second pass shows that the mended root also holds after Rewind and that losses are
        // counted afresh.
        for (int pass = 0; pass < 2; ++pass) {
            const auto items = ReadAll(reader);
            ASSERT_EQ(items.size(), row.items);
            // The second payload is expected in expanded form: recovery hands out compressed items
            // just as a normal read does.
            const Bytes expected[] = {Payload(30, 1), Payload(300, 2), Payload(30, 3)};
            for (size_t k = 0; k < items.size(); ++k)
                EXPECT_EQ(ChunkData(*items[k]), expected[k]) << k;
            EXPECT_EQ(reader.GetSkippedItems(), row.lost);
            // Items lost to the cut are said in one line; a file read whole
            // up to its seek table may say that the rest could not be read.
            EXPECT_EQ(reader.GetErrors().size(), row.lost.empty() ? reader.GetErrors().size() : 1u);
            ASSERT_TRUE(reader.Rewind());
        }
    }
    // The first line of a cut through the last item, in full.
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(seekTable - 1));
    ChunkedFileReader reader;
    reader.SetRecovery(true);
    ASSERT_TRUE(reader.Open(cut.data(), static_cast<uint32_t>(cut.size())));
    ReadAll(reader);
    // The cut takes one byte from the last item's 30, which leaves the 29 in the message.
    EXPECT_EQ(
        reader.GetErrors(),
        std::vector<std::wstring>{L"item 3 \"Third\", the chunk at byte " + std::to_wstring(third) +
                                  L": it claims 30 bytes, but only 29 bytes of the file follow its "
                                  L"header; 1 item from here on could not be read"});
    // Cut inside the Index chunk: no header, no item, nothing to recover.
    const Bytes early(file.begin(), file.begin() + 40);
    // The reader still has recovery switched on, and the cut is refused all the same.
    EXPECT_FALSE(reader.Open(early.data(), static_cast<uint32_t>(early.size())));
}

TEST(ChunkedFileReader, ARecoveringReaderReadsAFileWhoseRootSizeIsDamaged)
{
    const Bytes file = BuildFile(
        IndexBytes(kThreeHeaders),
        {{0x18000108, Payload(30, 1)}, {0x18000108, Payload(30, 2)}, {0x18000108, Payload(30, 3)}});
    // A root size leaves out the root's own 8 bytes. File size less 7 is therefore one byte too
    // many, and the last row puts the root's end 10 bytes into the second item, 2 bytes past that
    // item's header. That root lies within the file, so a strict reader opens it but gets only the
    // first item.
    const struct {
        const char* name;
        uint32_t rootSize;
        bool strictOpens;
        size_t strictItems;
    } rows[] = {
        {"4 GB", 0xFFFFFFFF, false, 0},
        {"a byte more than the file", uint32_t(file.size() - 7), false, 0},
        {"zero", 0, false, 0},
        {"too short for the tag chunk", 14, false, 0},
        {"ending inside the second item", uint32_t(ItemOffset(file, 1) + 10 - 8), true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes damaged = file;
        PutBE32(damaged.data() + 4, row.rootSize);
        ChunkedFileReader strict;
        EXPECT_EQ(strict.Open(damaged.data(), static_cast<uint32_t>(damaged.size())),
                  row.strictOpens);
        if (row.strictOpens) {
            EXPECT_EQ(ReadAll(strict).size(), row.strictItems);
        }

        ChunkedFileReader reader;
        reader.SetRecovery(true);
        ASSERT_TRUE(reader.Open(damaged.data(), static_cast<uint32_t>(damaged.size())));
        EXPECT_TRUE(reader.IsRootRecovered());
        // The sum is made in 64 bits: 0xFFFFFFFF + 8 is 4294967303, which would wrap to 7 in 32
        // bits.
        EXPECT_EQ(reader.GetDeclaredFileSize(), uint64_t(row.rootSize) + 8);
        EXPECT_EQ(ReadAll(reader).size(), 3u);
        // Here only the root's size is wrong and every item is present, so recovery reads all
        // three and has nothing to report beyond IsRootRecovered.
        EXPECT_TRUE(reader.GetErrors().empty());
        EXPECT_EQ(reader.GetSkippedCount(), 0u);
    }
    // A root that fits is read as it stands, recovering or not.
    ChunkedFileReader reader;
    reader.SetRecovery(true);
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_FALSE(reader.IsRootRecovered());
    // With nothing to mend no copy is made, and the reader works on the caller's buffer even
    // though recovery is on.
    EXPECT_EQ(reader.GetBuffer(), file.data());
    EXPECT_EQ(ReadAll(reader).size(), 3u);

    // From disk too: the path's image is mended in place.
    Bytes cut(file.begin(), file.end() - 1);
    const std::string path = ::testing::TempDir() + "reader_cut.tdd";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    const std::wstring widePath(path.begin(), path.end());
    EXPECT_FALSE(ChunkedFileReader(widePath).IsOpen());
    // This constructor opens the file itself, so recovery has to be given as an argument.
    // SetRecovery could only be called after the open had already failed.
    ChunkedFileReader fromDisk(widePath, true);
    ASSERT_TRUE(fromDisk.IsOpen());
    EXPECT_TRUE(fromDisk.IsRootRecovered());
    EXPECT_EQ(ReadAll(fromDisk).size(), 3u);
    std::remove(path.c_str());
}

TEST(ChunkedFileReader, AnItemUnderTheIdOfTheFilesOwnChunksIsReadAndReported)
{
    const Bytes data = Payload(300, 6);
    // FE 00 00 38 expands to FE 00 00 18, the seek table's id; 02 00 00 18
    // is the tag chunk's.
    const Bytes file = BuildFile(
        IndexBytes(kThreeHeaders),
        {{0x380000FE, VQBlock(data)}, {0x18000002, Payload(8, 1)}, {0x18000108, Payload(8, 2)}});
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    const auto items = ReadAll(reader);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(ChunkData(*items[0]), data);
    // The chunk carries the id after expansion, with 0x20 cleared, and that is what collides with
    // the seek table. The error line prints the id as it stands in the file, FE 00 00 38.
    EXPECT_EQ(items[0]->GetChunk()->GetId(), CHUNK_ID_SEEK_TABLE);
    EXPECT_EQ(reader.GetErrors(),
              (std::vector<std::wstring>{
                  L"item 1 \"First\": its chunk id FE 00 00 38 is that of the seek table "
                  L"of the file; it cannot be written back as it stands",
                  L"item 2 \"Second\": its chunk id 02 00 00 18 is that of the tag chunk "
                  L"of the file; it cannot be written back as it stands"}));
    // These lines are warnings about writing the file back. Both items were read in full and are
    // not counted as skipped.
    EXPECT_EQ(reader.GetSkippedCount(), 0u);
}

TEST(ChunkedFileReaderItem, CopiesOwnTheirChunk)
{
    const Bytes file = BuildFile(IndexBytes(kThreeHeaders), {{0x18000108, Payload(16, 5)}});
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    auto item = reader.NextItem();
    ASSERT_NE(item, nullptr);
    ChunkedFileReaderItem copy;
    copy = *item;
    // Lets go of the original before the copy is examined. A copy that only borrowed the chunk
    // would not pass the checks below.
    item.reset();
    ASSERT_NE(copy.GetChunk(), nullptr);
    EXPECT_EQ(ChunkData(copy), Payload(16, 5));
    EXPECT_EQ(copy.header.key.kind, 11);
    ChunkedFileReaderItem empty;
    EXPECT_FALSE(empty.IsValid());
    // With no chunk to take a version from, GetVersion falls back to the header.
    empty.header.itemVersion = 4;
    EXPECT_EQ(empty.GetVersion(), 4);
}

TEST(ChunkedFileReaderText, Utf8Conversions)
{
    // Conversion stops at the first malformed or cut-off sequence and keeps what came before: 41
    // FF 42 gives "A", and the B is lost. A lone surrogate such as ED A0 80 stops it too, but two
    // that form a pair are kept as two units. A four-byte sequence becomes a single U+FFFD.
    struct Case {
        Bytes utf8;
        std::wstring wide;
    } cases[] = {
        {chunktest::Hex("41 C3 A9"), L"A\u00E9"},
        {chunktest::Hex("41 C3"), L"A"},
        {chunktest::Hex("F0 9F 98 80"), L"\uFFFD"},
        {chunktest::Hex("E2 82 AC 42"), L"\u20AC"
                                        L"B"},
        {chunktest::Hex("41 FF 42"), L"A"},
        {chunktest::Hex("ED A0 80"), L""},
        // A pair as WideToUtf8Text writes it, unit by unit, comes back whole.
        {chunktest::Hex("41 ED A0 BD ED B8 80 42"),
         std::wstring(L"A") + wchar_t(0xD83D) + wchar_t(0xDE00) + L"B"},
        {chunktest::Hex("41 ED A0 BD 42"), L"A"},
    };
    for (const Case& c : cases) {
        // The old text must be gone afterwards, even where the result is empty: the output is
        // replaced and not appended to.
        std::wstring out = L"stale";
        Utf8TextToWide(c.utf8.data(), c.utf8.size(), out);
        EXPECT_EQ(out, c.wide);
    }
    std::wstring none = L"x";
    // A null source counts as empty whatever length comes with it, and the output is cleared.
    Utf8TextToWide(nullptr, 3, none);
    EXPECT_TRUE(none.empty());

    // The last row sits on the border between two and three bytes: U+07FF is the highest value
    // that fits two, DF BF, and U+0800 the lowest that needs three, E0 A0 80. A lone surrogate is
    // written as three bytes like any other unit, although the reverse conversion accepts it only
    // as part of a pair.
    struct Back {
        std::wstring wide;
        Bytes utf8;
    } back[] = {
        {L"A\u00E9", chunktest::Hex("41 C3 A9")},
        {L"\u20AC", chunktest::Hex("E2 82 AC")},
        {std::wstring(1, static_cast<wchar_t>(0xD83D)), chunktest::Hex("ED A0 BD")},
        {L"\u07FF\u0800", chunktest::Hex("DF BF E0 A0 80")},
    };
    for (const Back& b : back) {
        std::string out = "stale";
        WideToUtf8Text(b.wide.data(), b.wide.size(), out);
        EXPECT_EQ(Bytes(out.begin(), out.end()), b.utf8);
    }
    std::string empty = "x";
    WideToUtf8Text(nullptr, 2, empty);
    EXPECT_TRUE(empty.empty());
}
