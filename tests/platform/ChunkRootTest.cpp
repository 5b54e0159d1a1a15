// Resource roots: the tag chunk, the seek table, memory and file roots.
#include "platform/ChunkRoot.h"
#include "platform/BigEndian.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

#include "ChunkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

using namespace chunktest;

namespace {

// A chunk tree held as plain data, to write and to compare what was read.
struct TagModel {
    // Place of the tagged chunk inside its block: one byte per nesting level, each a child number
    // counted from 1. Key 02 01 is the first child of the block's second child.
    Bytes key;
    uint8_t values[4];
    std::string name;
    bool operator==(const TagModel& o) const
    {
        return key == o.key && std::equal(values, values + 4, o.values) && name == o.name;
    }
};

// A leaf fills data and a container fills children. Comparison recurses through children and
// respects the order of both lists. A vector of the still incomplete Node is allowed from C++17
// on.
struct Node {
    uint32_t id = 0;
    Bytes data;
    std::vector<Node> children;
    std::vector<TagModel> tags;  // of a block, in list order
    bool operator==(const Node& o) const
    {
        return id == o.id && data == o.data && children == o.children && tags == o.tags;
    }
};

// Reads from the parent's current position until OpenNextChunk returns false, recursing into
// containers. False can mean the end or a failure, so callers find out which from Finish.
void ReadNodes(CChunkBase& parent, std::vector<Node>& out)
{
    std::unique_ptr<CChunk> chunk;
    while (parent.OpenNextChunk(chunk)) {
        Node node;
        node.id = chunk->GetId();
        if (chunk->IsLeaf())
            node.data = ReadAll(*chunk);
        else
            ReadNodes(*chunk, node.children);
        if (chunk->GetHeader().IsBlock()) {
            // Runs before CloseChunk because the list belongs to the open chunk. The key bytes and
            // name are copied into the model, so the nodes stay usable after the chunk is gone.
            for (const CChunkTag* t = chunk->GetTags(); t; t = t->GetNext()) {
                TagModel tag{Bytes(t->GetKey(), t->GetKey() + t->GetKeyLength()),
                             {t->GetValue(0), t->GetValue(1), t->GetValue(2), t->GetValue(3)},
                             t->GetName()};
                node.tags.push_back(tag);
            }
        }
        // A failed close is reported but the node is still kept, so a later comparison can show
        // how far reading got.
        EXPECT_TRUE(parent.CloseChunk(chunk));
        out.push_back(node);
    }
}

// Tags are added as their chunk is created, so a block's list comes out in
// the pre-order of the tagged chunks.
void WriteNodes(CChunkBase& parent, const std::vector<Node>& nodes,
                const std::vector<TagModel>& blockTags, const Bytes& path)
{
    // The key of a chunk is rebuilt from its position in the list, so reordering nodes without
    // changing the tag keys moves the tags to other chunks.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        std::unique_ptr<CChunk> chunk;
        // ASSERT_TRUE leaves this call alone. An outer WriteNodes or the calling test goes on, and
        // the failure is still recorded.
        ASSERT_TRUE(parent.CreateChunk(chunk, node.id));
        Bytes here = path;
        // Child numbers start at 1 and wrap after 255. The list of 400 items passes that limit,
        // but it is written at root level with no block tags, so nothing is matched against a
        // wrapped number.
        here.push_back(static_cast<uint8_t>(i + 1));
        for (const TagModel& t : blockTags)
            if (t.key == here) {
                EXPECT_TRUE(chunk->AddNamedTag(t.values[0], t.values[1], t.values[2], t.values[3],
                                               t.name.c_str()));
            }
        if (chunk->IsLeaf()) {
            EXPECT_EQ(chunk->WriteBuffer(node.data.data(), static_cast<uint32_t>(node.data.size())),
                      node.data.size());
        } else if (chunk->GetHeader().IsBlock()) {
            // A block opens a new key space: its own tags replace the outer ones and the path
            // restarts empty. In the sample, "deep" has key 01 within the inner block, although
            // that block is itself 02 02 in the outer one.
            WriteNodes(*chunk, node.children, node.tags, Bytes());
        } else {
            // A plain container stays in the enclosing block's key space, so its children extend
            // the path, as 02 becomes 02 01 and 02 02.
            WriteNodes(*chunk, node.children, blockTags, here);
        }
        EXPECT_TRUE(parent.CloseChunk(chunk));
    }
}

Node Leaf(uint32_t id, Bytes data) { return Node{id, std::move(data), {}, {}}; }
Node Container(uint32_t id, std::vector<Node> children, std::vector<TagModel> tags = {})
{
    return Node{id, {}, std::move(children), std::move(tags)};
}

// An Index chunk, a leaf of values, a block with nested chunks and tags,
// and an empty raw item.
std::vector<Node> SampleItems()
{
    // clang-format off
    return {
        Leaf(0x18010105, Bytes(32, 0x5A)),
        Leaf(0x18000208, Hex("00 00 01 00 61 62 00 00 41 00 00")),
        Container(0x12000007,
                  {Leaf(0x18000001, Hex("61 62 63 00")),
                   Container(0x10000002,
                             {Leaf(0x18000003, Hex("01 02 03")),
                              Container(0x12000009, {Leaf(0x1800000A, Hex("FF"))},
                                        {TagModel{Hex("01"), {1, 1, 1, 1}, "deep"}})}),
                   Leaf(0x38000004, Hex("10 20"))},
                  {TagModel{Hex("02"), {0, 0, 0, 2}, "plain"}, TagModel{Hex("02 01"), {0, 0, 2, 1}, "gc"},
                   TagModel{Hex("02 02"), {0, 0, 2, 2}, "nested"}}),
        Leaf(0x58000208, Bytes()),
    };
    // clang-format on
}

// Uses EXPECT throughout because the fatal ASSERT macros need a function that returns void.
Bytes WriteToMemory(const std::vector<Node>& items)
{
    // 512 is not a limit: the seek table test writes a root of 6000 data bytes through this same
    // stream.
    auto memory = std::make_unique<CMemory>(512u);
    // The root takes ownership below, so this pointer is valid as long as the root lives. The
    // returned bytes are copied out before the root is destroyed.
    CMemory* image = memory.get();
    CMemoryChunk root(std::move(memory), 0, 0, 0, 0, "LUMF");
    EXPECT_EQ(root.GetState(), CHUNK_WRITING);
    // The root has no block around it, so it passes no tags and an empty path.
    WriteNodes(root, items, {}, Bytes());
    EXPECT_TRUE(root.Finish());
    return Bytes(image->GetBuffer(), image->GetBuffer() + image->GetSize());
}

std::vector<Node> ReadFromMemory(const Bytes& file, bool expectFinish = true)
{
    std::vector<Node> items;
    // The cast to const void* selects the constructor that reads. A plain byte array selects the
    // one that writes into it, as in the fixed buffer test.
    CMemoryChunk root(static_cast<const void*>(file.data()), static_cast<uint32_t>(file.size()));
    EXPECT_EQ(root.GetState(), CHUNK_READING);
    ReadNodes(root, items);
    EXPECT_EQ(root.Finish(), expectFinish);
    return items;
}

// TempDir ends in a path separator, so the name can be appended directly.
std::string TempPath(const char* name) { return testing::TempDir() + name; }

// Widens char by char, which is right for ASCII paths. A multi-byte UTF-8 character would become
// several wide ones.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Binary mode keeps line end bytes untouched. A file that cannot be opened gives an empty result,
// which then fails the comparison in the caller.
Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Items whose data sizes make a root of the wanted data size.
std::vector<Node> ItemsOfSizes(const std::vector<uint32_t>& sizes)
{
    // Data size of the root for n items: 20 for the tag chunk, 8 plus the size for each item, and
    // 20 + 4n for the table chunk. One item of 948 gives 20 + 956 + 24 = 1000.
    std::vector<Node> items;
    for (uint32_t s : sizes) items.push_back(Leaf(kLeaf, Bytes(s, 0x11)));
    return items;
}

// The size field follows the four id bytes and leaves out the 8-byte root header, so an intact
// file is 8 bytes longer than this value. The file must hold at least 8 bytes.
uint32_t RootDataSize(const Bytes& file) { return GetBE32(file.data() + 4); }

// A memory stream that records the size of every read.
class CRecordingMemory : public CMemory {
public:
    CRecordingMemory(const void* data, uint32_t length)
        : CMemory(data, length, 0) {}  // read-only view
    CIn& ReadEx(void* buffer, uint32_t count, IStreamListener* listener) override
    {
        // Logs the count asked for, before the base class reads, so a read that falls short is
        // listed too.
        reads.push_back(count);
        return CMemory::ReadEx(buffer, count, listener);
    }
    std::vector<uint32_t> reads;
};

}  // namespace

TEST(ChunkRoot, EmptyResourceFileBytes)
{
    // Root header at 0 with size 0x28 = 40, tag chunk at 8, table chunk at 28, end at 48. The byte
    // 0B counts the 11 bytes after it: six zeros, LUMF and its zero byte. The table holds LBEG, no
    // offsets, LEND and a count of 0.
    const Bytes expected = Hex("01 00 01 14 00 00 00 28"
                               "02 00 00 18 00 00 00 0C  0B 00 00 00 00 00 00 4C 55 4D 46 00"
                               "FE 00 00 18 00 00 00 0C  4C 42 45 47 4C 45 4E 44 00 00 00 00");
    EXPECT_EQ(WriteToMemory({}), expected);
    EXPECT_EQ(RootDataSize(expected), 40u);

    const std::string path = TempPath("chunkroot_empty.tdd");
    {
        // The inner block destroys the root and its stream before the file is opened a second time
        // for comparison.
        TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), Wide(path).c_str(), 0, 0, 0, 0,
                                   "LUMF", 0);
        ASSERT_EQ(root.GetState(), CHUNK_WRITING);
        EXPECT_TRUE(root.Finish());
    }
    EXPECT_EQ(FileBytes(path), expected);
    std::remove(path.c_str());

    CMemoryChunk reader(static_cast<const void*>(expected.data()),
                        static_cast<uint32_t>(expected.size()));
    ASSERT_EQ(reader.GetState(), CHUNK_READING);
    EXPECT_EQ(reader.GetTag().GetName(), "LUMF");
    // The 8-byte root header and the 20-byte tag chunk come before the first item, or before the
    // table when there are none.
    EXPECT_EQ(reader.GetFirstChildOffset(), 28u);
    std::unique_ptr<CChunk> child;
    // The table chunk sits at 28, yet it is not handed out as a child, and the root can still be
    // finished successfully.
    EXPECT_FALSE(reader.OpenNextChunk(child));
    EXPECT_EQ(reader.GetItemCount(), 0u);
    EXPECT_TRUE(reader.Finish());
    EXPECT_EQ(reader.GetState(), CHUNK_CLOSED);
}

TEST(ChunkRoot, WriteReadWriteGivesIdenticalBytesInMemory)
{
    const std::vector<Node> items = SampleItems();
    const Bytes first = WriteToMemory(items);
    const std::vector<Node> read = ReadFromMemory(first);
    EXPECT_EQ(read, items);
    // Comparing bytes as well as nodes catches differences that the Node model does not hold, such
    // as the root header and the seek table.
    EXPECT_EQ(WriteToMemory(read), first);

    // Tag chunk, four items, seek table.
    CMemoryChunk root(static_cast<const void*>(first.data()), static_cast<uint32_t>(first.size()));
    ASSERT_TRUE(root.LoadSeekTable());
    ASSERT_EQ(root.GetSeekTable().size(), 4u);
    // Offsets count from the start of the file and point at chunk headers. The first item takes 8
    // + 32 bytes, so the second begins at 68.
    EXPECT_EQ(root.GetSeekTable()[0], 28u);
    EXPECT_EQ(root.GetSeekTable()[1], 28u + 8 + 32);
}

TEST(ChunkRoot, WriteReadWriteGivesIdenticalBytesOverAFile)
{
    const std::vector<Node> items = SampleItems();
    const std::string path = TempPath("chunkroot_roundtrip.tdd");
    {
        TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), Wide(path).c_str(), 0, 0, 0, 0,
                                   "LUMF", 0);
        ASSERT_EQ(root.GetState(), CHUNK_WRITING);
        WriteNodes(root, items, {}, Bytes());
        EXPECT_TRUE(root.Finish());
    }
    const Bytes onFile = FileBytes(path);
    EXPECT_EQ(onFile, WriteToMemory(items));

    // Read back through the file stream itself, jumping by the seek table.
    CResourceChunk reader;
    // The stream and the file name must both be set before OpenRead.
    reader.AdoptStream(std::make_unique<CSynStdio>());
    reader.SetFileName(Wide(path).c_str());
    ASSERT_TRUE(reader.OpenRead());
    // The index counts items from 0 and skips the tag chunk, so 2 is the tagged block.
    ASSERT_TRUE(reader.SeekToChunk(2));
    std::vector<Node> tail;
    ReadNodes(reader, tail);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0], items[2]);
    EXPECT_EQ(tail[1], items[3]);
    // The previous pass ran to the end of the items. Seeking back shows that this end is not final
    // for the reader.
    ASSERT_TRUE(reader.SeekToChunk(0));
    std::vector<Node> all;
    ReadNodes(reader, all);
    EXPECT_EQ(all, items);
    EXPECT_EQ(reader.GetItemCount(),
              2u + 4u);  // both passes; neither the tag chunk nor the table counts
    EXPECT_TRUE(reader.Finish());
    std::remove(path.c_str());
}

// A root's children written at once give the bytes, seek table included, of
// children written through a node and closed, in memory and over a file.
TEST(ChunkRoot, WriteLeafGivesTheBytesOfAChildWrittenAndClosed)
{
    const std::vector<std::pair<uint32_t, Bytes>> leaves = {{0x18010105, Bytes(32, 0x5A)},
                                                            {0x18000208, Hex("00 00 01 00 61 62")},
                                                            {0x58000208, Bytes()}};
    // Writes the same leaves in one of two ways and finishes the root. The lambda returns void,
    // which ASSERT_TRUE needs.
    const auto write = [&](CChunkBase& root, bool atOnce) {
        for (const auto& [id, bytes] : leaves) {
            const uint32_t size = static_cast<uint32_t>(bytes.size());
            if (atOnce) {
                EXPECT_TRUE(root.WriteLeaf(id, bytes.data(), size));
                continue;
            }
            std::unique_ptr<CChunk> child;
            ASSERT_TRUE(root.CreateChunk(child, id));
            // For an empty leaf, creating and closing the chunk is enough to write its header with
            // size 0.
            if (size > 0) {
                EXPECT_EQ(child->WriteBufferRaw(bytes.data(), size), size);
            }
            EXPECT_TRUE(root.CloseChunk(child));
        }
        EXPECT_EQ(root.GetChildCount(), 1u + leaves.size());  // the tag chunk and the leaves
        EXPECT_TRUE(root.Finish());
    };
    const auto inMemory = [&](bool atOnce) {
        // The finished file has 28 + 40 + 14 + 8 + 32 = 122 bytes, so the stream has to grow past
        // 64 and both ways of writing go through that growth.
        auto memory = std::make_unique<CMemory>(64u);
        CMemory* image = memory.get();
        CMemoryChunk root(std::move(memory), 0, 0, 0, 0, "LUMF");
        write(root, atOnce);
        return Bytes(image->GetBuffer(), image->GetBuffer() + image->GetSize());
    };
    const Bytes expected = inMemory(false);
    EXPECT_EQ(inMemory(true), expected);
    const std::string path = TempPath("chunkroot_writeleaf.tdd");
    {
        TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), Wide(path).c_str(), 0, 0, 0, 0,
                                   "LUMF", 0);
        write(root, true);
    }
    EXPECT_EQ(FileBytes(path), expected);
    std::remove(path.c_str());
}

TEST(ChunkRoot, SeekToChunkPastTheTableStaysPut)
{
    const Bytes file = WriteToMemory(SampleItems());
    CMemoryChunk root(static_cast<const void*>(file.data()), static_cast<uint32_t>(file.size()));
    ASSERT_TRUE(root.SeekToChunk(3));
    const int32_t position = root.GetStream()->GetPosition();
    // Four items have indexes 0 to 3. Index 4 is one too far, and the call still returns true, so
    // its result does not prove that the position changed.
    EXPECT_TRUE(root.SeekToChunk(4));
    EXPECT_EQ(root.GetStream()->GetPosition(), position);
    std::unique_ptr<CChunk> item;
    ASSERT_TRUE(root.OpenNextChunk(item));
    EXPECT_EQ(item->GetId(), 0x58000208u);
    EXPECT_TRUE(root.CloseChunk(item));
    EXPECT_TRUE(root.Finish());
}

// One file layout and the stream reads that loading its seek table should cause.
struct TailCase {
    const char* name;
    std::vector<uint32_t> itemSizes;
    // Checked against the written file first, so that a wrong item list is not mistaken for a
    // wrong read size.
    uint32_t rootSize;
    std::vector<uint32_t> reads;
};

TEST(ChunkRoot, SeekTableIsFoundWithOneOrTwoTailReads)
{
    // 360 items of 3 + 8 bytes and 40 of 2 + 8 make 4360. With 20 for the tag chunk and 1620 for
    // the table chunk, the root's data is 6000 bytes.
    std::vector<uint32_t> many(360, 3);
    many.insert(many.end(), 40, 2);
    const TailCase cases[] = {
        {"root of 1000 reads its whole data", {948}, 1000, {1000}},
        {"root of 5000 reads 1024 + (5000 & 0x1FF)", {4948}, 5000, {1416}},
        {"400 offsets in 6000: 1392 is too short, 1620 follow", many, 6000, {1392, 1620}},
    };
    // A small root is read whole. For 5000 the remainder is 5000 - 9 * 512 = 392, giving 1416, and
    // for 6000 it is 368, giving 1392.
    EXPECT_EQ(CChunkRootWithSeek::GetSeekTailLength(1000), 1000u);
    EXPECT_EQ(CChunkRootWithSeek::GetSeekTailLength(5000), 1416u);
    EXPECT_EQ(CChunkRootWithSeek::GetSeekTailLength(6000), 1392u);
    // 400 offsets of 4 bytes plus 12 for LBEG, LEND and the count. The 8-byte header brings the
    // second read to 1620.
    EXPECT_EQ(CChunkRootWithSeek::GetSeekTableDataSize(400), 1612u);
    for (const TailCase& c : cases) {
        const Bytes file = WriteToMemory(ItemsOfSizes(c.itemSizes));
        ASSERT_EQ(RootDataSize(file), c.rootSize) << c.name;
        CResourceChunk root;
        auto memory =
            std::make_unique<CRecordingMemory>(file.data(), static_cast<uint32_t>(file.size()));
        // Taken before the stream is moved into the root, which owns it from then on.
        CRecordingMemory* recorder = memory.get();
        root.AdoptStream(std::move(memory));
        ASSERT_TRUE(root.OpenRead()) << c.name;
        // Opening does reads of its own, which would otherwise stand ahead of those made for the
        // table.
        recorder->reads.clear();
        ASSERT_TRUE(root.LoadSeekTable()) << c.name;
        EXPECT_EQ(recorder->reads, c.reads) << c.name;
        EXPECT_EQ(root.GetSeekTable().size(), c.itemSizes.size()) << c.name;
        // Loading moves the stream to the tail of the file, then puts it back at the first item.
        EXPECT_EQ(root.GetStream()->GetPosition(), 28) << c.name;
    }
}

struct TableDamage {
    const char* name;
    std::function<void(Bytes& file, size_t table)> damage;  // table: position of the table chunk
};

// The undamaged file has items at 28, 40 and 52 and its table chunk at 64, with data size 24. A
// count of 10 asks for 60 bytes and puts the table's start at 36, inside the first item; a count
// of 2 puts it at 68, inside the real table.
TEST(ChunkRoot, DamagedSeekTableFailsSeekAndClose)
{
    const std::vector<Node> items = ItemsOfSizes({4, 4, 4});
    const Bytes good = WriteToMemory(items);
    // The table chunk comes last and takes 8 bytes of header, 12 of marks and count, and 4 for
    // each of the three offsets.
    const size_t table = good.size() - (4 * 3 + 20);
    // Position of offset k: past the 8-byte chunk header and the 4 bytes of LBEG. With the table
    // at 64, the entries are at 76, 80 and 84.
    auto offset = [](size_t table, int k) { return table + 12 + 4 * k; };
    // clang-format off
    const TableDamage cases[] = {
        {"equal offsets", [&](Bytes& f, size_t t) { std::copy_n(&f[offset(t, 0)], 4, &f[offset(t, 1)]); }},
        {"decreasing offsets",
         [&](Bytes& f, size_t t) { std::swap_ranges(&f[offset(t, 1)], &f[offset(t, 1)] + 4, &f[offset(t, 2)]); }},
        {"first offset 0", [&](Bytes& f, size_t t) { PutBE32(&f[offset(t, 0)], 0); }},
        {"offset inside the tag chunk", [&](Bytes& f, size_t t) { PutBE32(&f[offset(t, 0)], 8); }},
        {"offset at the table", [&](Bytes& f, size_t t) { PutBE32(&f[offset(t, 2)], static_cast<uint32_t>(t)); }},
        {"offset past the file", [&](Bytes& f, size_t t) { PutBE32(&f[offset(t, 2)], 0x7FFFFFF0); }},
        {"size 4n + 16", [](Bytes& f, size_t t) { PutBE32(&f[t + 4], 28); }},
        {"size 4n + 8", [](Bytes& f, size_t t) { PutBE32(&f[t + 4], 20); }},
        {"size not 12 plus a multiple of 4", [](Bytes& f, size_t t) { PutBE32(&f[t + 4], 25); }},
        {"missing LBEG", [](Bytes& f, size_t t) { f[t + 8] = 'X'; }},
        {"missing LEND", [](Bytes& f, size_t) { f[f.size() - 8] = 'X'; }},
        {"other id", [](Bytes& f, size_t t) { f[t] = 0xFD; }},
        {"invalid flags", [](Bytes& f, size_t t) { f[t + 3] = 0x19; }},
        {"count too large", [](Bytes& f, size_t) { PutBE32(&f[f.size() - 4], 0xFFFFFFFF); }},
        {"count larger than the root holds", [](Bytes& f, size_t) { PutBE32(&f[f.size() - 4], 10); }},
        {"count smaller than the table", [](Bytes& f, size_t) { PutBE32(&f[f.size() - 4], 2); }},
    };
    // clang-format on
    for (const TableDamage& c : cases) {
        // Every case starts from a fresh copy, so one damage does not carry over into the next.
        Bytes file = good;
        c.damage(file, table);
        {
            CMemoryChunk root(static_cast<const void*>(file.data()),
                              static_cast<uint32_t>(file.size()));
            ASSERT_EQ(root.GetState(), CHUNK_READING)
                << c.name;  // opening does not look at the table
            // The first use of the table fails the root for good and leaves no partly loaded
            // offsets behind.
            EXPECT_FALSE(root.SeekToChunk(1)) << c.name;
            EXPECT_EQ(root.GetState(), CHUNK_FAILED) << c.name;
            EXPECT_TRUE(root.GetSeekTable().empty()) << c.name;
        }
        {
            CMemoryChunk root(static_cast<const void*>(file.data()),
                              static_cast<uint32_t>(file.size()));
            std::vector<Node> read;
            // A second root is needed because the first has already failed. Here the items are
            // read in order and close well, so the failure comes from Finish, which checks the
            // table even when nobody has seeked.
            ReadNodes(root, read);
            EXPECT_FALSE(root.Finish()) << c.name;
        }
    }
}

TEST(ChunkRoot, RootWithoutSeekTableIsWalked)
{
    const std::vector<Node> items = ItemsOfSizes({4, 0, 9});
    const Bytes withTable = WriteToMemory(items);
    std::vector<uint32_t> offsets;
    {
        CMemoryChunk root(static_cast<const void*>(withTable.data()),
                          static_cast<uint32_t>(withTable.size()));
        ASSERT_TRUE(root.LoadSeekTable());
        offsets = root.GetSeekTable();
    }
    // The same file as 01 00 00 14, without its table chunk.
    Bytes file(withTable.begin(), withTable.end() - (4 * 3 + 20));
    // Clearing this id byte tells the reader that the root has no table. The size below must
    // shrink with it: 65 bytes are left, so the field becomes 57.
    file[2] = 0;
    PutBE32(&file[4], static_cast<uint32_t>(file.size() - 8));

    CMemoryChunk root(static_cast<const void*>(file.data()), static_cast<uint32_t>(file.size()));
    ASSERT_EQ(root.GetState(), CHUNK_READING);
    EXPECT_FALSE(root.HasSeekTable());
    // Without a table the offsets are collected by stepping from header to header, which gives the
    // 28, 40 and 48 that the written table held.
    ASSERT_TRUE(root.SeekToChunk(2));
    EXPECT_EQ(root.GetSeekTable(), offsets);
    std::unique_ptr<CChunk> item;
    ASSERT_TRUE(root.OpenNextChunk(item));
    EXPECT_EQ(item->GetDataSize(), 9u);
    EXPECT_TRUE(root.CloseChunk(item));
    EXPECT_TRUE(root.Finish());
    EXPECT_EQ(ReadFromMemory(file), items);

    // A header whose size has bit 31 set ends the walk with a failure.
    Bytes damaged = file;
    // The size field of the second item, 4 bytes into its header at 40. Opening still succeeds
    // because the item headers are not looked at until the walk.
    PutBE32(&damaged[offsets[1] + 4], 0x80000000);
    CMemoryChunk bad(static_cast<const void*>(damaged.data()),
                     static_cast<uint32_t>(damaged.size()));
    ASSERT_EQ(bad.GetState(), CHUNK_READING);
    EXPECT_FALSE(bad.SeekToChunk(1));
    EXPECT_EQ(bad.GetState(), CHUNK_FAILED);
}

struct OpenDamage {
    const char* name;
    std::function<void(Bytes& file)> damage;
};

// Offsets in the good file: root id at 0, root size at 4, tag chunk id at 8 and size at 12, tag
// length at 16, zero byte of the name at 27. A tag length of 0x0C needs 13 bytes where the chunk
// has 12. Root size 0xFFFFFFFC plus the 8-byte header would wrap to 4 in 32 bits.
TEST(ChunkRoot, BadRootOrTagChunkFailsOpening)
{
    const Bytes good = WriteToMemory(ItemsOfSizes({3}));
    // clang-format off
    const OpenDamage cases[] = {
        {"first child is not the tag chunk", [](Bytes& f) { f[8] = 0x03; }},
        {"first child is the seek table", [](Bytes& f) { f[8] = 0xFE; }},
        {"root id 00 00 00 14", [](Bytes& f) { f[0] = 0x00; }},
        {"root id 01 00 02 14", [](Bytes& f) { f[2] = 0x02; }},
        {"root flags 0x15", [](Bytes& f) { f[3] = 0x15; }},
        {"root size below 15", [](Bytes& f) { PutBE32(&f[4], 14); }},
        {"root size past the stream", [](Bytes& f) { PutBE32(&f[4], static_cast<uint32_t>(f.size() - 7)); }},
        {"root size near 4 GiB", [](Bytes& f) { PutBE32(&f[4], 0xFFFFFFFC); }},
        {"tag name without its zero byte", [](Bytes& f) { f[27] = 'X'; }},
        {"tag length past its chunk", [](Bytes& f) { f[16] = 0x0C; }},
        {"tag chunk larger than the root", [](Bytes& f) { PutBE32(&f[12], 0x7FFFFFFF); }},
        {"empty stream", [](Bytes& f) { f.clear(); }},
        {"header only", [](Bytes& f) { f.resize(8); }},
    };
    // clang-format on
    for (const OpenDamage& c : cases) {
        Bytes file = good;
        c.damage(file);
        CMemoryChunk root(static_cast<const void*>(file.data()),
                          static_cast<uint32_t>(file.size()));
        // A root that never opened is CHUNK_CLOSED, while one that breaks after opening is
        // CHUNK_FAILED. The calls below must return false on it without needing an open stream.
        EXPECT_EQ(root.GetState(), CHUNK_CLOSED) << c.name;
        std::unique_ptr<CChunk> item;
        EXPECT_FALSE(root.OpenNextChunk(item)) << c.name;
        EXPECT_FALSE(root.SeekToChunk(1)) << c.name;
        EXPECT_FALSE(root.Finish()) << c.name;
    }
}

TEST(ChunkRoot, EveryTruncationOfAFileFailsCleanly)
{
    const Bytes good = WriteToMemory(SampleItems());
    // Each cut either loses part of the root header or leaves a root size that reaches past the
    // stream, down to a cut of a single byte. Length 0 covers the empty buffer.
    for (size_t length = 0; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        CMemoryChunk root(static_cast<const void*>(cut.data()), static_cast<uint32_t>(cut.size()));
        std::vector<Node> items;
        ReadNodes(root, items);
        (void)root.SeekToChunk(2);  // found or not, the close below must fail
        EXPECT_FALSE(root.Finish()) << length;
    }
}

TEST(ChunkRoot, FullFixedBufferFailsTheWriteInsteadOfDroppingIt)
{
    // Root header and tag chunk take 28 bytes and the item header 8. Eight values of 4 bytes bring
    // the end to 68, leaving 2 free.
    uint8_t buffer[70] = {};
    CMemoryChunk root(buffer, sizeof buffer, 0, 0, 0, 0, "LUMF");
    ASSERT_EQ(root.GetState(), CHUNK_WRITING);
    std::unique_ptr<CChunk> item;
    ASSERT_TRUE(root.CreateChunk(item, kLeaf));       // data from 36
    for (uint32_t i = 0; i < 8; ++i) item->Write(i);  // up to 68
    EXPECT_FALSE(item->HasFailed());
    item->Write(8u);  // 4 more bytes do not fit in 70
    EXPECT_TRUE(item->HasFailed());
    // The failed write shows again at both closes, so a caller that checks nothing but Finish
    // still learns of it.
    EXPECT_FALSE(root.CloseChunk(item));
    EXPECT_FALSE(root.Finish());

    // Too small for the 28 bytes written on opening, so this root never reaches the writing state.
    uint8_t tiny[20] = {};
    CMemoryChunk none(tiny, sizeof tiny, 0, 0, 0, 0, "LUMF");
    EXPECT_EQ(none.GetState(), CHUNK_CLOSED);
}

TEST(ChunkRoot, DroppedItemFailsTheWholeFile)
{
    CMemoryChunk root(256u, 0, 0, 0, 0, "LUMF");
    std::unique_ptr<CChunk> item;
    ASSERT_TRUE(root.CreateChunk(item, kLeaf));
    item->Write(1);
    // Destroys the item without CloseChunk, so its header is never completed. The root notices at
    // once, before Finish is called.
    item.reset();
    EXPECT_EQ(root.GetState(), CHUNK_FAILED);
    EXPECT_FALSE(root.Finish());
}

TEST(ChunkRoot, ReaderCreatesNoItemInTheFileItReads)
{
    Bytes file = WriteToMemory(ItemsOfSizes({1}));
    const Bytes before = file;
    CMemoryChunk root(static_cast<const void*>(file.data()), static_cast<uint32_t>(file.size()));
    ASSERT_EQ(root.GetState(), CHUNK_READING);
    std::unique_ptr<CChunk> item;
    // A refused call leaves the pointer null and marks the root, so Finish returns false below
    // although the file's bytes are unchanged.
    EXPECT_FALSE(root.CreateChunk(item, kLeaf));
    EXPECT_EQ(item, nullptr);
    CChunkOrphan scratch(SChunkHdr(kLeaf, 0));
    scratch.Write(1);
    // The copy reads the scratch chunk from its current position, so it must be rewound after
    // writing.
    ASSERT_TRUE(scratch.Rewind());
    uint8_t buffer[4];
    EXPECT_FALSE(root.CopyFrom(scratch, buffer));
    EXPECT_EQ(file, before);
    EXPECT_TRUE(root.GetSeekTable().empty());
    EXPECT_FALSE(root.Finish());
}

TEST(ChunkRoot, RootCopiesAChunkAsAListedChild)
{
    CChunkOrphan scratch(SChunkHdr(0x18000208, 0));
    scratch.Write(0x0A0B0C0Du);
    ASSERT_TRUE(scratch.Rewind());

    CMemoryChunk root(64u, 0, 0, 0, 0, "LUMF");
    uint8_t buffer[4];
    ASSERT_TRUE(root.CopyFrom(scratch, buffer));
    // The copied chunk enters the table as soon as it is copied, as a created and closed child
    // would, and not first at Finish.
    EXPECT_EQ(root.GetSeekTable(), (std::vector<uint32_t>{28}));
    ASSERT_TRUE(root.Finish());
    // The memory stream stays with the root after Finish, so its bytes can still be read here.
    const CMemory* image = root.GetMemory();
    const Bytes file(image->GetBuffer(), image->GetBuffer() + image->GetSize());
    EXPECT_EQ(ReadFromMemory(file), (std::vector<Node>{Leaf(0x18000208, Hex("0A 0B 0C 0D"))}));
}

TEST(ChunkRoot, FileThatCannotBeCreatedLeavesTheRootClosed)
{
    TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), L"/nonexistent-folder/x/BANK01.TDD",
                               0, 0, 0, 0, "LUMF", 0);
    EXPECT_EQ(root.GetState(), CHUNK_CLOSED);
    // The path was passed in, but a root whose file could not be created does not keep it.
    EXPECT_TRUE(root.GetFileName().empty());
    std::unique_ptr<CChunk> item;
    EXPECT_FALSE(root.CreateChunk(item, kLeaf));
    EXPECT_FALSE(root.Finish());
}

TEST(ChunkRoot, FileNameFromUtf8)
{
    CResourceChunk root;
    root.SetFileNameA("caf\xC3\xA9.tdd");
    // The two UTF-8 bytes C3 A9 become the one character U+00E9, so the name is decoded and not
    // widened byte by byte.
    EXPECT_EQ(root.GetFileName(), L"caf\u00E9.tdd");
    root.SetFileNameA(nullptr);
    EXPECT_TRUE(root.GetFileName().empty());
}

TEST(ChunkRoot, ReadsACallersBufferItTakesOver)
{
    const Bytes file = WriteToMemory(SampleItems());
    // Allocated with malloc to match MEMORY_TAKEN_MALLOC. The root takes the buffer over, so this
    // test must not free it.
    auto* owned = static_cast<uint8_t*>(std::malloc(file.size()));
    std::copy(file.begin(), file.end(), owned);
    CMemoryChunk root(static_cast<void*>(owned), static_cast<uint32_t>(file.size()),
                      static_cast<int>(MEMORY_TAKEN_MALLOC));
    std::vector<Node> items;
    ReadNodes(root, items);
    EXPECT_EQ(items, SampleItems());
    EXPECT_TRUE(root.Finish());
}

TEST(ChunkRoot, FileRootWithItsFinalSizeOnlyComparesIt)
{
    const Bytes empty = WriteToMemory({});
    // 40 is the true data size of an empty resource, and 41 is one too many.
    for (uint32_t declared : {40u, 41u}) {
        const std::string path = TempPath("chunkroot_declared.tdd");
        {
            TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), Wide(path).c_str(), 0, 0, 0,
                                       0, "LUMF", declared);
            ASSERT_EQ(root.GetState(), CHUNK_WRITING);
            // With a declared size, Finish compares it with what was written and does not patch
            // the header. For 41 it returns false and the file keeps 41 in its size field.
            EXPECT_EQ(root.Finish(), declared == 40u) << declared;
        }
        Bytes expected = empty;
        PutBE32(&expected[4], declared);
        EXPECT_EQ(FileBytes(path), expected) << declared;
        std::remove(path.c_str());
    }
}

// A writer may render an item into an image of its file region first: the
// child and the root point at the image while the item's nested chunks are
// written, so their headers are patched inside the image.
TEST(ChunkRoot, ItemRenderedThroughAnImageOfItsRegion)
{
    const Node item =
        Container(0x10000208, {Leaf(0x18000001, Hex("01 02")), Leaf(0x18000002, Hex("03"))});
    const Bytes direct = WriteToMemory({item});

    CMemoryChunk root(64u, 0, 0, 0, 0, "LUMF");
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(root.CreateChunk(child, item.id));
    CFinal* file = root.GetStream();
    // Data of the child starts at 8 + 20 + 8 = 36. The image gets this base so that positions
    // inside it equal those in the file.
    const uint32_t base = static_cast<uint32_t>(file->GetPosition());
    CImageStr image(16, base);
    image.Open(std::wstring(), STREAM_MODE_WRITE, nullptr);
    // Both must point at the image before any nested chunk is created, or headers would be written
    // to one stream and patched in the other.
    child->SetStream(&image);
    root.SetStream(&image);
    WriteNodes(*child, item.children, {}, Bytes());
    // The nested leaves take 8 + 2 and 8 + 1 bytes, 19 in all. The image position includes the
    // base, which is taken off here, and CopyOut below starts at 0 within the image.
    const uint32_t n = static_cast<uint32_t>(image.GetPosition()) - base;
    Bytes rendered(n);
    ASSERT_TRUE(image.CopyOut(rendered.data(), n, 0));
    // Back to the file's stream before the rendered bytes are written, so that they and the
    // child's final header land in the file.
    child->SetStream(file);
    root.SetStream(file);
    EXPECT_EQ(child->WriteBufferRaw(rendered.data(), n), n);
    EXPECT_TRUE(root.CloseChunk(child));
    ASSERT_TRUE(root.Finish());
    const CMemory* memory = root.GetMemory();
    EXPECT_EQ(Bytes(memory->GetBuffer(), memory->GetBuffer() + memory->GetSize()), direct);
}
