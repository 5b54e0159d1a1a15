// Block chunks and their tag lists.
#include "platform/Chunk.h"

#include "ChunkTestSupport.h"

#include <gtest/gtest.h>

using namespace chunktest;

namespace {

Bytes KeyOf(const CChunkTag& tag) { return Bytes(tag.GetKey(), tag.GetKey() + tag.GetKeyLength()); }

// Follows GetNext() until null, so an empty list gives an empty vector. The pointers still refer
// to the list that was passed in; use them while the block that gave it is open.
std::vector<const CChunkTag*> ListOf(const CChunkTag* head)
{
    std::vector<const CChunkTag*> out;
    for (const CChunkTag* t = head; t; t = t->GetNext()) out.push_back(t);
    return out;
}

// A block over the given tag-list data, with an empty container.
Bytes BlockWithTagList(const Bytes& list)
{
    // The two eights are the headers of the container and of the tag list; the block's own header
    // does not count. With an 11-byte list the size is 8 + 8 + 11 = 27.
    const uint32_t size = 8 + 8 + static_cast<uint32_t>(list.size());
    return Concat({Header(kBlock, size), Header(CHUNK_ID_CONTAINER, 0),
                   Header(CHUNK_ID_TAG_LIST, static_cast<uint32_t>(list.size())), list});
}

}  // namespace

TEST(ChunkTag, RecordBytesOfAnEmptyKey)
{
    CChunkOrphan leaf(SChunkHdr(CHUNK_ID_TAG_LIST, 0));
    // With no key the record is a length byte, a zero byte, a key length of 0, four values and the
    // name with its zero. The length byte does not count itself: 1 + 1 + 4 + 4 = 10, so the whole
    // record takes 11 bytes.
    const CChunkTag tag(0, 0, 0, 0, "abc");
    EXPECT_EQ(tag.GetLength(), 0x0A);
    EXPECT_EQ(tag.GetRecordSize(), 11u);
    ASSERT_TRUE(tag.Write(leaf));
    ASSERT_TRUE(leaf.Rewind());
    EXPECT_EQ(OrphanBytes(leaf), Hex("0A 00 00 00 00 00 00 61 62 63 00"));

    CChunkTag back;
    ASSERT_TRUE(back.Read(leaf));
    EXPECT_EQ(back.GetName(), "abc");
    EXPECT_EQ(back.GetKeyLength(), 0);
    EXPECT_EQ(back.GetLength(), 0x0A);
}

TEST(ChunkTag, RecordThatDoesNotFitIsNotWritten)
{
    CChunkOrphan leaf(SChunkHdr(CHUNK_ID_TAG_LIST, 0));
    // The length byte ends at 255 and covers N + K + 6, N being the name with its zero and K the
    // key. Here 250 + 6 = 256 is one too many; the longest name below gives 249 + 6 = 255.
    const CChunkTag tooLong(0, 0, 0, 0, std::string(249, 'x').c_str());  // N = 250
    EXPECT_FALSE(tooLong.Fits());
    EXPECT_FALSE(tooLong.Write(leaf));
    const CChunkTag longest(0, 0, 0, 0, std::string(248, 'x').c_str());  // N + K = 249
    EXPECT_TRUE(longest.Fits());
    EXPECT_TRUE(longest.Write(leaf));
    EXPECT_EQ(longest.GetLength(), 0xFF);
}

TEST(ChunkBlock, WritesContainerAndTagListAndReadsThemBack)
{
    // The 64 is no upper limit: the finished block takes 8 + 0x49 = 81 bytes.
    CChunkOrphan out(SChunkHdr(kPlain, 64));
    std::unique_ptr<CChunk> block;
    ASSERT_TRUE(out.CreateChunk(block, kBlock));
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(block->CreateChunk(child, 0x18000011));
    EXPECT_EQ(child->GetPosition(), 1u);
    child->Write(uint8_t(0xAA));
    ASSERT_TRUE(block->CloseChunk(child));

    ASSERT_TRUE(block->CreateChunk(child, 0x10000012));
    EXPECT_EQ(child->GetPosition(), 2u);
    std::unique_ptr<CChunk> grandchild;
    ASSERT_TRUE(child->CreateChunk(grandchild, 0x18000013));
    grandchild->Write(uint8_t(0xBB));
    // The key is the path of positions from the block down: child 2, then grandchild 1, so 02 01.
    // The tag goes to the block's list although it is set on a chunk two levels below.
    EXPECT_TRUE(grandchild->AddNamedTag(1, 2, 3, 4, "gc"));
    ASSERT_TRUE(child->CloseChunk(grandchild));
    // clang-format off
    EXPECT_TRUE(child->AddNamedTag(5, 6, 7, 8, "c2"));       // a prefix of "gc"'s key
    // The refusal keeps the first tag and fails nothing: the child still closes, and the list ends
    // with two tags.
    EXPECT_FALSE(child->AddNamedTag(9, 9, 9, 9, "again"));  // same key
    // clang-format on
    ASSERT_TRUE(block->CloseChunk(child));

    ASSERT_TRUE(block->CreateChunk(child, 0x18000014));
    ASSERT_TRUE(block->CloseChunk(child));
    EXPECT_EQ(block->GetItemCount(), 3u);

    const auto tags = ListOf(block->GetTags());
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(KeyOf(*tags[0]), Hex("02 01"));
    EXPECT_EQ(KeyOf(*tags[1]), Hex("02"));
    ASSERT_TRUE(out.CloseChunk(block));
    ASSERT_TRUE(out.Rewind());

    // Sizes from the inside out: the container holds 9 + 17 + 8 = 34 (0x22), the tag list 12 + 11
    // = 23 (0x17), and the block 8 + 34 + 8 + 23 = 73 (0x49).
    EXPECT_EQ(OrphanBytes(out),
              Concat({Header(kBlock, 0x49), Header(CHUNK_ID_CONTAINER, 0x22), Header(0x18000011, 1),
                      Hex("AA"), Header(0x10000012, 9), Header(0x18000013, 1), Hex("BB"),
                      Header(0x18000014, 0), Header(CHUNK_ID_TAG_LIST, 0x17),
                      Hex("0B 00 02 02 01 01 02 03 04 67 63 00"),
                      Hex("0A 00 01 02 05 06 07 08 63 32 00")}));

    // Reading: the children first, then the tags.
    ASSERT_TRUE(out.OpenNextChunk(block));
    EXPECT_EQ(block->GetId(), kBlock);
    std::vector<uint32_t> ids;
    // The block's own container and tag list are not handed out as children: the loop sees the
    // three ids that were created, and the item count agrees.
    while (block->OpenNextChunk(child)) {
        ids.push_back(child->GetId());
        ASSERT_TRUE(block->CloseChunk(child));
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x18000011, 0x10000012, 0x18000014}));
    EXPECT_EQ(block->GetItemCount(), 3u);
    const auto read = ListOf(block->GetTags());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(KeyOf(*read[0]), Hex("02 01"));
    EXPECT_EQ(read[0]->GetName(), "gc");
    EXPECT_EQ(read[0]->GetValue(3), 4);
    EXPECT_EQ(KeyOf(*read[1]), Hex("02"));
    EXPECT_EQ(read[1]->GetName(), "c2");
    EXPECT_EQ(read[1]->GetValue(0), 5);
    // The container is used up: no more children.
    EXPECT_FALSE(block->OpenNextChunk(child));
    EXPECT_TRUE(out.CloseChunk(block));
    EXPECT_EQ(out.GetState(), CHUNK_READING);
}

TEST(ChunkBlock, TagsOutsideABlockAreRefused)
{
    CChunkOrphan out(SChunkHdr(kPlain, 16));
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(out.CreateChunk(child, kLeaf));
    // No block lies above this leaf, so there is no list to take the tag. The call just returns
    // false, and the parent can still close the child.
    EXPECT_FALSE(child->AddNamedTag(0, 0, 0, 0, "x"));
    EXPECT_TRUE(out.CloseChunk(child));
}

TEST(ChunkBlock, PositionsAbove255CannotBeTagged)
{
    CChunkOrphan out(SChunkHdr(kPlain, 4096));
    std::unique_ptr<CChunk> block;
    ASSERT_TRUE(out.CreateChunk(block, kBlock));
    // Positions start at 1 and a key holds one byte per level, so 255 (FF) is the last position a
    // tag can name.
    for (uint32_t i = 1; i <= 256; ++i) {
        std::unique_ptr<CChunk> child;
        ASSERT_TRUE(block->CreateChunk(child, kPlain));
        if (i == 255) {
            EXPECT_TRUE(child->AddNamedTag(0, 0, 0, 0, "255"));
        }
        if (i == 256) {
            EXPECT_FALSE(child->AddNamedTag(0, 0, 0, 0, "256"));
            // Nor through a descendant: the key byte for 256 would read 0.
            std::unique_ptr<CChunk> grandchild;
            ASSERT_TRUE(child->CreateChunk(grandchild, kLeaf));
            EXPECT_FALSE(grandchild->AddNamedTag(0, 0, 0, 0, "256/1"));
            ASSERT_TRUE(child->CloseChunk(grandchild));
        }
        ASSERT_TRUE(block->CloseChunk(child));
    }
    const auto tags = ListOf(block->GetTags());
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(KeyOf(*tags[0]), Hex("FF"));
    EXPECT_TRUE(out.CloseChunk(block));
}

TEST(ChunkBlock, NestedBlockKeepsItsOwnTags)
{
    CChunkOrphan out(SChunkHdr(kPlain, 64));
    std::unique_ptr<CChunk> outer;
    std::unique_ptr<CChunk> inner;
    std::unique_ptr<CChunk> leaf;
    ASSERT_TRUE(out.CreateChunk(outer, kBlock));
    ASSERT_TRUE(outer->CreateChunk(inner, kBlock));
    // A tag on a block itself goes to the block around it, here with the key 01, while a tag on
    // the leaf goes to the inner block. The key thus starts at the nearest block above the tagged
    // chunk.
    EXPECT_TRUE(inner->AddNamedTag(0, 0, 0, 1, "inner"));
    ASSERT_TRUE(inner->CreateChunk(leaf, kLeaf));
    EXPECT_TRUE(leaf->AddNamedTag(0, 0, 0, 2, "leaf"));
    ASSERT_TRUE(inner->CloseChunk(leaf));
    // Taken before CloseChunk, which empties the pointer to inner.
    const auto innerTags = ListOf(inner->GetTags());
    ASSERT_EQ(innerTags.size(), 1u);
    EXPECT_EQ(innerTags[0]->GetName(), "leaf");
    ASSERT_TRUE(outer->CloseChunk(inner));
    const auto outerTags = ListOf(outer->GetTags());
    ASSERT_EQ(outerTags.size(), 1u);
    EXPECT_EQ(outerTags[0]->GetName(), "inner");
    EXPECT_EQ(KeyOf(*outerTags[0]), Hex("01"));
    ASSERT_TRUE(out.CloseChunk(outer));
}

struct ListCase {
    const char* name;
    Bytes list;
    // Tags read before the damage stay in the list.
    size_t kept;
    bool fails;
};

TEST(ChunkBlock, DamagedTagRecordsAreRefused)
{
    const Bytes good = Hex("0A 00 00 01 02 03 04 61 62 63 00");
    // The damaged rows by their numbers: 06 leaves no byte after the four values for a name; a key
    // length of 5 needs at least 5 + 6 = 11, more than 0A; 0B claims 11 bytes where 10 follow.
    const ListCase cases[] = {
        {"one good record", good, 1, false},
        {"empty list", Bytes(), 0, false},
        {"length without room for the name's zero", Hex("06 00 00 00 00 00 00"), 0, true},
        {"length shorter than key + 6", Hex("0A 00 05 01 02 03 04 05 00 00 00"), 0, true},
        {"record past the end of the list", Hex("0B 00 00 00 00 00 00 61 62 63 00"), 0, true},
        {"name without its zero byte", Hex("0A 00 00 00 00 00 00 61 62 63 64"), 0, true},
        {"good record, then a damaged one", Concat({good, Hex("0A 00 00 00 00")}), 1, true},
        {"good record, then a lone byte", Concat({good, Hex("00")}), 1, true},
    };
    for (const ListCase& c : cases) {
        const Bytes file = BlockWithTagList(c.list);
        auto parent = std::make_unique<CChunkOrphan>(
            SChunkHdr(kPlain, static_cast<uint32_t>(file.size())), file.data(), true);
        std::unique_ptr<CChunk> block;
        // The block opens even over a damaged list; the failure is looked for after GetTags() has
        // gone through the records.
        ASSERT_TRUE(parent->OpenNextChunk(block)) << c.name;
        const auto tags = ListOf(block->GetTags());
        EXPECT_EQ(tags.size(), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(tags[0]->GetName(), "abc") << c.name;
        }
        EXPECT_EQ(block->HasFailed() != 0, c.fails) << c.name;
        EXPECT_EQ(parent->CloseChunk(block), !c.fails) << c.name;
    }
}

struct BlockShapeCase {
    const char* name;
    Bytes data;  // the block's data
};

TEST(ChunkBlock, BlockWithoutContainerOrTagListFails)
{
    // clang-format off
    const BlockShapeCase cases[] = {
        {"no children", Bytes()},
        {"first child is not the container", Concat({Header(kLeaf, 0)})},
        {"container without tag list", Concat({Header(CHUNK_ID_CONTAINER, 0)})},
        {"container followed by another chunk", Concat({Header(CHUNK_ID_CONTAINER, 0), Header(kLeaf, 0)})},
    };
    // clang-format on
    for (const BlockShapeCase& c : cases) {
        // The block fails whether or not its tags are asked for.
        for (const bool askTags : {false, true}) {
            const Bytes file =
                Concat({Header(kBlock, static_cast<uint32_t>(c.data.size())), c.data});
            auto parent = std::make_unique<CChunkOrphan>(
                SChunkHdr(kPlain, static_cast<uint32_t>(file.size())), file.data(), true);
            std::unique_ptr<CChunk> block;
            // A bad shape may show at opening or at closing, and the test accepts either; in both
            // cases the parent must end up failed.
            if (parent->OpenNextChunk(block)) {
                if (askTags) {
                    EXPECT_EQ(block->GetTags(), nullptr) << c.name;
                    EXPECT_TRUE(block->HasFailed()) << c.name;
                }
                EXPECT_FALSE(parent->CloseChunk(block)) << c.name << " tags " << askTags;
            }
            EXPECT_TRUE(parent->HasFailed()) << c.name << " tags " << askTags;
        }
    }
}
