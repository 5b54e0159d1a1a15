/*
 * Builds small chunk trees in memory and checks how a navigator opens, walks, edits and copies
 * them. A chunk is an eight-byte header (three ids, flags, big-endian data size) followed by its
 * data, which in a container is one child after another. The navigator keeps a current chunk and
 * its depth below the root; an edit shifts the bytes behind that chunk and corrects the sizes of
 * the chunks around it. Expected trees are built with the same helpers as the input, so whole
 * buffers can be compared.
 */
#include "platform/ChunkNav.h"

#include "platform/BigEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Bit in the flags byte. A chunk that has it holds plain data and cannot be entered or given
// children.
constexpr uint8_t kLeaf = 0x08;
// Bit in the flags byte that is independent of kLeaf: both leaves and containers can carry it.
constexpr uint8_t kSys = 0x10;
constexpr uint8_t kSpare = 0xEE;  // fills the free part, to see what an edit writes
constexpr size_t kGuard = 16;     // bytes past the capacity that must never change

// One chunk: header (big-endian size) followed by the concatenated parts.
Bytes Chunk(uint8_t id0, uint8_t id1, uint8_t id2, uint8_t flags,
            std::initializer_list<Bytes> parts = {})
{
    Bytes data;
    for (const Bytes& p : parts) data.insert(data.end(), p.begin(), p.end());
    Bytes out = {id0, id1, id2, flags, 0, 0, 0, 0};
    // The size counts the data only, not the eight header bytes: a leaf with one data byte stores
    // 1 and takes up 9 bytes.
    PutBE32(out.data() + 4, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }

// The sample tree used throughout:
//   R 01 00 00 00 (container)
//     A 02 00 00 08  leaf, data AA AA
//     B 03 00 00 10  system container
//       B1 05 00 00 18  system leaf, data B1
//       B2 06 00 00 08  leaf, empty
//     C 04 00 00 18  system leaf, data C1 C2 C3
Bytes LeafA() { return Chunk(2, 0, 0, kLeaf, {{0xAA, 0xAA}}); }
Bytes LeafB1() { return Chunk(5, 0, 0, kSys | kLeaf, {{0xB1}}); }
Bytes LeafB2() { return Chunk(6, 0, 0, kLeaf); }
Bytes LeafC() { return Chunk(4, 0, 0, kSys | kLeaf, {{0xC1, 0xC2, 0xC3}}); }
Bytes ContB(std::initializer_list<Bytes> kids) { return Chunk(3, 0, 0, kSys, kids); }
Bytes Root(std::initializer_list<Bytes> kids) { return Chunk(1, 0, 0, 0, kids); }
// Offsets used by the tests below: root 0, A 8, B 18, B1 26, B2 35, C 43, end 54. B's data is 17
// bytes and the root's is 46.
Bytes SampleTree() { return Root({LeafA(), ContB({LeafB1(), LeafB2()}), LeafC()}); }

// A tree in a buffer with spare room (filled with kSpare) and a guard after
// the capacity.
struct Buffer {
    Bytes bytes;
    // What the navigator is told it may use. The vector is kGuard bytes longer, so a write past
    // the capacity hits guard bytes instead of foreign memory.
    size_t capacity;

    Buffer(const Bytes& tree, size_t spare) : bytes(tree), capacity(tree.size() + spare)
    {
        // The new bytes cover the spare room and the guard at once, both filled with kSpare.
        bytes.resize(capacity + kGuard, kSpare);
    }
    uint8_t* data() { return bytes.data(); }
    Bytes Used(const CChunkNav& nav) const
    {
        return Bytes(bytes.begin(), bytes.begin() + nav.GetUsed());
    }
    bool GuardIntact() const
    {
        for (size_t i = capacity; i < bytes.size(); ++i)
            if (bytes[i] != kSpare) return false;
        return true;
    }
};

// Checks the navigator's counters against the bytes of its buffer.
void ExpectConsistent(const CChunkNav& nav, const Buffer& buf)
{
    // Added in 64 bits so that a wrong counter cannot wrap round to the right sum.
    EXPECT_EQ(uint64_t{nav.GetUsed()} + nav.GetFree(), buf.capacity);
    const uint8_t* b = buf.bytes.data();
    // The root's stored size plus its header must equal the used bytes, which fails if an edit
    // moves data but forgets to correct the root.
    EXPECT_EQ(uint64_t{GetBE32(b + 4)} + 8, nav.GetUsed());
    EXPECT_TRUE(buf.GuardIntact());
}

// Ids (byte 0) of every chunk after the current one, in search order.
std::vector<int> WalkIds(CChunkNav& nav, uint16_t floor = 0, uint16_t maximum = 0)
{
    // Find starts behind the current chunk, so each round moves on and the starting chunk is not
    // listed. The failed search that ends the loop climbs back towards the floor, so the
    // navigator's position changes.
    std::vector<int> ids;
    while (SChunkFound f = nav.Find(SChunkWanted(), 0, 0, floor, maximum)) ids.push_back(f.id);
    return ids;
}

// ---------------------------------------------------------------------------

TEST(ChunkHeader, ReadsAndWritesBigEndianSize)
{
    uint8_t bytes[8] = {0x02, 0x03, 0x04, 0x18, 0x01, 0x02, 0x03, 0x04};
    SChunkHeader h;
    // Read and Write work on whatever address points to, so it has to be set before either call.
    h.address = bytes;
    h.Read();
    EXPECT_EQ(h.id0, 0x02);
    EXPECT_EQ(h.id1, 0x03);
    EXPECT_EQ(h.id2, 0x04);
    EXPECT_EQ(h.flags, 0x18);
    EXPECT_EQ(h.size, 0x01020304u);

    uint8_t out[8] = {};
    // Pointing the same header elsewhere and writing it stores the ids and flags read above,
    // together with the new size.
    h.address = out;
    h.size = 0xFFEEDDCC;
    h.Write();
    const uint8_t want[8] = {0x02, 0x03, 0x04, 0x18, 0xFF, 0xEE, 0xDD, 0xCC};
    EXPECT_EQ(0, std::memcmp(out, want, 8));
}

TEST(ChunkNavOpen, StartsAtRootWithCounters)
{
    Buffer buf(SampleTree(), 20);
    CChunkNav nav(buf.data(), buf.capacity);
    ASSERT_TRUE(nav.IsValid());
    EXPECT_EQ(nav.GetUsed(), 54u);
    EXPECT_EQ(nav.GetFree(), 20u);
    EXPECT_EQ(nav.GetDepth(), 0);
    EXPECT_EQ(nav.GetSize(), 46u);
    EXPECT_EQ(nav.GetData(), buf.data() + 8);
    EXPECT_EQ(nav.GetHeader().id0, 1);
    EXPECT_FALSE(nav.OwnsBuffer());
}

struct BadRoot {
    const char* name;
    Bytes bytes;
    // Capacity claimed to the navigator, which need not match the length of bytes.
    size_t capacity;
    // Passes a null pointer instead of the bytes.
    bool noData;
};
// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the raw bytes of the struct. The other PrintTo functions below do the same.
void PrintTo(const BadRoot& c, std::ostream* os) { *os << c.name; }

class ChunkNavBadRoot : public ::testing::TestWithParam<BadRoot> {};

TEST_P(ChunkNavBadRoot, IsInvalidAndRefusesEverything)
{
    Bytes bytes = GetParam().bytes;
    // The padding makes an eight-byte root 40 bytes long, so the capacity of 40 used by several
    // cases lies inside the vector.
    bytes.resize(bytes.size() + 32, kSpare);
    const Bytes before = bytes;
    CChunkNav nav(GetParam().noData ? nullptr : bytes.data(),
                  std::min(GetParam().capacity, bytes.size()));
    EXPECT_FALSE(nav.IsValid());
    EXPECT_FALSE(nav.GoRoot());
    EXPECT_FALSE(nav.Enter());
    EXPECT_FALSE(nav.Next());
    EXPECT_FALSE(nav.Leave());
    EXPECT_FALSE(nav.Find(SChunkWanted(), 0, 0, 0, 0));
    EXPECT_FALSE(nav.GoTo(bytes.data(), 0));
    EXPECT_FALSE(nav.ResizeData(0));
    EXPECT_FALSE(nav.WriteData("x", 1, 0));
    EXPECT_FALSE(nav.Delete());
    EXPECT_FALSE(nav.InsertChunk(2, 2, 1, 0, 0, 1));
    EXPECT_FALSE(nav.InsertSibling(0));
    EXPECT_FALSE(nav.CreateChild(1, 1, 1, 0, 0, 0));
    EXPECT_EQ(nav.GetSize(), 0u);
    EXPECT_EQ(nav.GetData(), nullptr);
    EXPECT_EQ(nav.GetUsed(), 0u);
    // None of the refused edits above may have touched the buffer.
    EXPECT_EQ(bytes, before);

    // Copies of an invalid navigator are invalid too.
    CChunkNav copy(nav, 100);
    EXPECT_FALSE(copy.IsValid());
    Buffer good(Root({}), 100);
    CChunkNav target(good.data(), good.capacity);
    // The target is an empty container with ample room, so only the invalid source can cause the
    // refusal.
    EXPECT_FALSE(target.PasteChunk(nav));
}

// The last two cases guard the sum of size and header. 0xFFFFFFFF + 8 would wrap to 7 in 32 bits
// and seem to fit into 40 bytes; 0xFFFFFFF7 + 8 is 0xFFFFFFFF, which does not wrap but exceeds the
// capacity.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkNavBadRoot,
    ::testing::Values(
        BadRoot{"NoData", Root({}), 40, true}, BadRoot{"CapacityBelowHeader", Root({}), 7, false},
        BadRoot{"RootLargerThanCapacity", Root({LeafA()}), 17, false},
        BadRoot{"SizePlusHeaderPast32Bits", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 40, false},
        BadRoot{"SizeAtTheLimit", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xF7}, 40, false}),
    [](const auto& info) { return info.param.name; });

TEST(ChunkNavOpen, RootExactlyFillingCapacityIsValid)
{
    Bytes tree = Root({LeafA()});
    CChunkNav nav(tree.data(), tree.size());
    ASSERT_TRUE(nav.IsValid());
    EXPECT_EQ(nav.GetFree(), 0u);
}

// ---------------------------------------------------------------------------
// Moving

TEST(ChunkNavMove, EnterNextLeaveWalkTheSampleTree)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    SChunkFound f = nav.Enter();
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.id, 2);
    EXPECT_EQ(nav.GetDepth(), 1);
    EXPECT_EQ(nav.GetData(), buf.data() + 16);
    EXPECT_EQ(nav.GetSize(), 2u);

    f = nav.Next();
    EXPECT_EQ(f.id, 3);
    EXPECT_EQ(nav.GetHeader().address, buf.data() + 18);
    f = nav.Enter();
    EXPECT_EQ(f.id, 5);
    EXPECT_EQ(nav.GetDepth(), 2);
    EXPECT_EQ(nav.GetData()[0], 0xB1);
    EXPECT_EQ(nav.Next().id, 6);
    // A failed Next keeps the current chunk, as the following check on id 6 shows.
    EXPECT_FALSE(nav.Next());  // last child of B
    EXPECT_EQ(nav.GetHeader().id0, 6);

    f = nav.Leave();
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.id, 3);
    EXPECT_EQ(nav.GetDepth(), 1);
    EXPECT_EQ(nav.Next().id, 4);
    EXPECT_FALSE(nav.Next());  // last child of the root
    EXPECT_EQ(nav.Leave().id, 1);
    EXPECT_FALSE(nav.Leave());  // the root has no parent
    EXPECT_FALSE(nav.Next());   // nor siblings
    EXPECT_EQ(nav.GetDepth(), 0);
}

TEST(ChunkNavMove, GoRootDropsThePathFromAnyDepth)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    EXPECT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.Next());
    EXPECT_TRUE(nav.Enter());
    ASSERT_EQ(nav.GetDepth(), 2);
    SChunkFound f = nav.GoRoot();
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.id, 1);
    EXPECT_EQ(nav.GetDepth(), 0);
    EXPECT_EQ(nav.GetHeader().address, buf.data());
    EXPECT_TRUE(nav.GoRoot());  // at the root already
}

struct SelectCase {
    const char* name;
    SChunkWanted type;
    // 2 wants the system flag set, 1 wants it clear, and other values accept both.
    int system;
    // Reads like system, but for the leaf flag.
    int leaf;
    bool found;
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class ChunkNavSelect : public ::testing::TestWithParam<SelectCase> {};

// The root's first child is B1-like: id 5, flags 0x18 (system and leaf).
TEST_P(ChunkNavSelect, EnterMatchesTypeAndFlagSelectors)
{
    const SelectCase& c = GetParam();
    Bytes tree = Root({LeafB1()});
    CChunkNav nav(tree.data(), tree.size());
    SChunkFound f = nav.Enter(c.type, c.system, c.leaf);
    EXPECT_EQ(bool(f), c.found);
    // A failed move reports id 0 and leaves the depth as it was.
    EXPECT_EQ(f.id, c.found ? 5 : 0);
    EXPECT_EQ(nav.GetDepth(), c.found ? 1 : 0);
}

// A default SChunkWanted accepts all types, whereas SChunkWanted(0) asks for id 0 and so does not
// match the chunk with id 5. Type and both selectors must agree for a match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkNavSelect,
    ::testing::Values(SelectCase{"AnyAny", SChunkWanted(), 0, 0, true},
                      SelectCase{"TypeMatches", SChunkWanted(5), 0, 0, true},
                      SelectCase{"TypeDiffers", SChunkWanted(6), 0, 0, false},
                      SelectCase{"TypeZeroWanted", SChunkWanted(0), 0, 0, false},
                      SelectCase{"SystemSet", SChunkWanted(), 2, 0, true},
                      SelectCase{"SystemClearWanted", SChunkWanted(), 1, 0, false},
                      SelectCase{"LeafSet", SChunkWanted(), 0, 2, true},
                      SelectCase{"LeafClearWanted", SChunkWanted(), 0, 1, false},
                      SelectCase{"OtherSelectorValuesMeanEither", SChunkWanted(5), 3, -1, true},
                      SelectCase{"AllAgree", SChunkWanted(5), 2, 2, true},
                      SelectCase{"OneDisagrees", SChunkWanted(5), 2, 1, false}),
    [](const auto& info) { return info.param.name; });

struct EnterFailCase {
    const char* name;
    Bytes tree;
};
void PrintTo(const EnterFailCase& c, std::ostream* os) { *os << c.name; }

class ChunkNavEnterFails : public ::testing::TestWithParam<EnterFailCase> {};

// The first Enter reaches the case's chunk and the second must fail without moving, so the address
// is still that of the root's first child at offset 8.
TEST_P(ChunkNavEnterFails, KeepsPositionAndDepth)
{
    Bytes tree = GetParam().tree;
    CChunkNav nav(tree.data(), tree.size());
    ASSERT_TRUE(nav.IsValid());
    ASSERT_TRUE(nav.Enter());  // the chunk under test is the root's first child
    EXPECT_FALSE(nav.Enter());
    EXPECT_EQ(nav.GetDepth(), 1);
    EXPECT_EQ(nav.GetHeader().address, tree.data() + 8);
}

// A child header that claims more data than its parent holds.
Bytes OverlongChild()
{
    Bytes inner = Chunk(3, 0, 0, 0, {Chunk(7, 0, 0, kLeaf, {{1, 2}})});
    // Index 15 is the lowest byte of the inner chunk's size: eight bytes for the outer header plus
    // offset 7 in the inner one.
    inner[15] = 3;  // the grandchild claims 3 bytes, only 2 are there
    return Root({inner});
}

// The first two cases hold a well-formed child, so there it is the flags byte alone that bars the
// way. In the others there is no complete child to enter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkNavEnterFails,
    ::testing::Values(EnterFailCase{"Leaf", Root({Chunk(3, 0, 0, kLeaf, {LeafB2()})})},
                      EnterFailCase{"Flag20", Root({Chunk(3, 0, 0, 0x20, {LeafB2()})})},
                      EnterFailCase{"EmptyContainer", Root({Chunk(3, 0, 0, 0)})},
                      EnterFailCase{"DataShorterThanHeader",
                                    Root({Chunk(3, 0, 0, 0, {{0, 0, 0, 0, 0}})})},
                      EnterFailCase{"ChildDataPastParent", OverlongChild()}),
    [](const auto& info) { return info.param.name; });

TEST(ChunkNavMove, NextRefusesASiblingThatDoesNotFitTheParent)
{
    // The root holds A (10 bytes) and then 12 bytes: a header claiming 5
    // data bytes where only 4 follow, so the sibling runs past the root.
    Bytes tree = Root({LeafA(), Bytes{9, 0, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4}});
    // The stated capacity is 64 bytes larger than the tree, so the refusal has to come from the
    // root's size and not from the end of the buffer.
    CChunkNav nav(tree.data(), tree.size() + 64);
    ASSERT_TRUE(nav.Enter());
    EXPECT_FALSE(nav.Next());
    EXPECT_EQ(nav.GetHeader().id0, 2);

    // Only 7 bytes after A: not even a header fits.
    Bytes shortTail = Root({LeafA(), Bytes{9, 0, 0, 0, 0, 0, 0}});
    CChunkNav nav2(shortTail.data(), shortTail.size() + 64);
    ASSERT_TRUE(nav2.Enter());
    EXPECT_FALSE(nav2.Next());
}

TEST(ChunkNavMove, NextHonoursSelectorsAndStaysOnMismatch)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    EXPECT_TRUE(nav.Enter());
    // Next looks at the one following sibling only. C has id 4 and would match, but it lies behind
    // B and is not searched for.
    EXPECT_FALSE(nav.Next(SChunkWanted(4)));  // the next sibling is B (3)
    EXPECT_EQ(nav.GetHeader().id0, 2);
    EXPECT_FALSE(nav.Next(SChunkWanted(), 1));  // B has the system flag
    EXPECT_EQ(nav.Next(SChunkWanted(3), 2, 1).id, 3);
}

TEST(ChunkNavFind, VisitsEveryChunkInPreOrder)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    // A container comes before its children, and its children before its next sibling: A, B, B1,
    // B2, C.
    EXPECT_EQ(WalkIds(nav), (std::vector<int>{2, 3, 5, 6, 4}));
    EXPECT_EQ(nav.GetDepth(), 0);  // a failed search climbed back to the root
}

struct FindCase {
    const char* name;
    SChunkWanted type;
    int system;
    int leaf;
    // Depth the search does not climb above when it runs out of siblings; 0 lets it go on through
    // the whole tree.
    uint16_t floor;
    // When not 0, only chunks at exactly this depth are reported; shallower ones are passed
    // through on the way.
    uint16_t maximum;
    std::vector<int> ids;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class ChunkNavFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(ChunkNavFind, FromRootReportsMatchesInOrder)
{
    const FindCase& c = GetParam();
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    std::vector<int> ids;
    while (SChunkFound f = nav.Find(c.type, c.system, c.leaf, c.floor, c.maximum)) {
        ids.push_back(f.id);
        if (c.maximum) {
            EXPECT_EQ(nav.GetDepth(), c.maximum);
        }
    }
    EXPECT_EQ(ids, c.ids);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkNavFind,
    ::testing::Values(FindCase{"ByType", SChunkWanted(6), 0, 0, 0, 0, {6}},
                      FindCase{"SystemChunks", SChunkWanted(), 2, 0, 0, 0, {3, 5, 4}},
                      FindCase{"PlainLeaves", SChunkWanted(), 1, 2, 0, 0, {2, 6}},
                      FindCase{"Containers", SChunkWanted(), 0, 1, 0, 0, {3}},
                      FindCase{"DepthOneOnly", SChunkWanted(), 0, 0, 0, 1, {2, 3, 4}},
                      FindCase{"DepthTwoOnly", SChunkWanted(), 0, 0, 0, 2, {5, 6}},
                      FindCase{"DepthThreeNone", SChunkWanted(), 0, 0, 0, 3, {}},
                      FindCase{"NoMatch", SChunkWanted(9), 0, 0, 0, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ChunkNavFind, FloorKeepsTheSearchInsideTheSubtree)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    EXPECT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.Next());                               // B, depth 1
    // Without the floor of 1 the search would climb from B2 to the root's children and report C as
    // well.
    EXPECT_EQ(WalkIds(nav, 1), (std::vector<int>{5, 6}));  // C is not reached
    EXPECT_EQ(nav.GetDepth(), 1);
}

TEST(ChunkNavFind, StartsAfterTheCurrentChunk)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    EXPECT_TRUE(nav.Find(SChunkWanted(5), 0, 0, 0, 0));
    EXPECT_EQ(WalkIds(nav), (std::vector<int>{6, 4}));
}

TEST(ChunkNavFind, FailedEnterKeepsDepthCountedFromRoot)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    // The failed Enter must not count as a level. If it did, the search for depth 2 below would
    // stop at the wrong chunks instead of finding B1.
    EXPECT_FALSE(nav.Enter(SChunkWanted(9)));
    EXPECT_EQ(nav.GetDepth(), 0);
    SChunkFound f = nav.Find(SChunkWanted(), 0, 0, 0, 2);
    EXPECT_EQ(f.id, 5);
    EXPECT_EQ(nav.GetDepth(), 2);
}

TEST(ChunkNavFind, SkipsADamagedSubtreeWithoutReadingPastIt)
{
    // B's second child claims more than B holds: the walk sees B1 only.
    Bytes tree = SampleTree();
    // Offset 42 is the lowest byte of B2's size. B2 now claims nine data bytes although B ends
    // right behind its header. B's own size is untouched, so the walk can still step over B to C.
    tree[18 + 8 + 9 + 7] = 9;  // B2's size byte
    CChunkNav nav(tree.data(), tree.size());
    EXPECT_EQ(WalkIds(nav), (std::vector<int>{2, 3, 5, 4}));
}

TEST(ChunkNavGoTo, ReachesChunksByHeaderAddress)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    // B at 18, its header of 8 and B1's 9 bytes give offset 35.
    uint8_t* b2 = buf.data() + 18 + 8 + 9;
    SChunkFound f = nav.GoTo(b2, 0);
    EXPECT_EQ(f.id, 6);
    EXPECT_EQ(nav.GetDepth(), 2);

    // Backwards: leaves until the address is not before the current chunk.
    f = nav.GoTo(buf.data() + 8, 0);
    EXPECT_EQ(f.id, 2);
    EXPECT_EQ(nav.GetDepth(), 1);
    EXPECT_EQ(nav.GoTo(buf.data(), 0).id, 1);
    EXPECT_EQ(nav.GetDepth(), 0);

    // With a maximum depth only chunks of that depth are reached.
    EXPECT_FALSE(nav.GoTo(buf.data() + 18, 2));
    // A failed GoTo does not promise to keep the position, so the next search starts from the root
    // again.
    nav.GoRoot();
    EXPECT_EQ(nav.GoTo(buf.data() + 18, 1).id, 3);
}

TEST(ChunkNavGoTo, FailsForAddressesThatAreNoHeader)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    // The addresses outside the tree are formed as integers, because pointer arithmetic beyond the
    // array would be undefined.
    const uintptr_t base = reinterpret_cast<uintptr_t>(buf.data());
    EXPECT_FALSE(nav.GoTo(buf.data() + 9, 0));  // inside A's header
    nav.GoRoot();
    EXPECT_FALSE(nav.GoTo(reinterpret_cast<const void*>(base + 200), 0));  // past the tree
    nav.GoRoot();
    EXPECT_TRUE(nav.Enter());
    EXPECT_FALSE(nav.GoTo(reinterpret_cast<const void*>(base - 1), 0));  // before the root
    // The failed search began at A on depth 1 and climbed to the root before giving up.
    EXPECT_EQ(nav.GetDepth(), 0);
}

// levels containers, each the only child of the one before, the last empty.
Bytes Nested(uint32_t levels)
{
    Bytes tree(size_t{levels} * 8);
    for (uint32_t i = 0; i < levels; ++i) {
        uint8_t* h = tree.data() + size_t{i} * 8;
        h[0] = 1;
        // Each size covers all the headers that follow. Three levels get the sizes 16, 8 and 0.
        // The flags stay 0 from the vector, so each chunk can be entered.
        PutBE32(h + 4, (levels - 1 - i) * 8);
    }
    return tree;
}

TEST(ChunkNavMove, DeepNestingStopsAtTheDepthLimit)
{
    // More levels than the 65,535 that a 16-bit depth can count, so Enter must refuse although a
    // child is there.
    Bytes tree = Nested(70000);
    CChunkNav nav(tree.data(), tree.size());
    uint32_t entered = 0;
    while (nav.Enter()) ++entered;
    EXPECT_EQ(entered, 0xFFFFu);
    EXPECT_EQ(nav.GetDepth(), 0xFFFF);
    nav.GoRoot();
    // Find has to respect the same limit: it reports the 65,535 reachable chunks, then climbs back
    // and ends.
    EXPECT_EQ(WalkIds(nav).size(), 0xFFFFu);
    // The navigator is destroyed with 65,535 levels below the root.
    while (nav.Enter()) {}
}

TEST(ChunkNavMove, CreateChildRefusedAtTheDepthLimit)
{
    // 0x10000 levels put the last, empty container at depth 0xFFFF. The 8 spare bytes are just
    // enough for a header, so the refusal comes from the depth and not from lack of room.
    Buffer buf(Nested(0x10000), 8);
    CChunkNav nav(buf.data(), buf.capacity);
    while (nav.Enter()) {}
    ASSERT_EQ(nav.GetDepth(), 0xFFFF);
    ASSERT_EQ(nav.GetSize(), 0u);
    EXPECT_FALSE(nav.CreateChild(0, 0, 1, 0, 0, 0));
    EXPECT_EQ(nav.GetFree(), 8u);
}

// ---------------------------------------------------------------------------
// Editing

class ChunkNavEdit : public ::testing::Test {
protected:
    static constexpr uint32_t kRoom = 40;  // free bytes of the fixture

    ChunkNavEdit() : buf(SampleTree(), kRoom), nav(buf.data(), buf.capacity) {}

    // A failed assertion in here ends only this helper, not the test that called it.
    void GoToB1() { ASSERT_TRUE(nav.Find(SChunkWanted(5), 0, 0, 0, 0)); }
    // Compares the used bytes with the wanted tree, then the counters and the guard, so it covers
    // both the contents and the bookkeeping of an edit.
    void ExpectTree(const Bytes& want)
    {
        EXPECT_EQ(buf.Used(nav), want);
        ExpectConsistent(nav, buf);
    }

    // Must stay declared before nav: members are constructed in this order, and nav is given a
    // pointer into buf.
    Buffer buf;
    CChunkNav nav;
};

TEST_F(ChunkNavEdit, ResizeGrowsZeroFilledAndCorrectsEnclosingSizes)
{
    GoToB1();
    uint8_t* data = nullptr;
    ASSERT_TRUE(nav.ResizeData(4, data));
    EXPECT_EQ(data, nav.GetData());
    EXPECT_EQ(nav.GetSize(), 4u);
    ExpectTree(Root(
        {LeafA(), ContB({Chunk(5, 0, 0, kSys | kLeaf, {{0xB1, 0, 0, 0}}), LeafB2()}), LeafC()}));
    // Growing B1 from 1 to 4 bytes adds three to the used bytes, to B's size (17 to 20) and to the
    // root's (46 to 49).
    EXPECT_EQ(nav.GetUsed(), 57u);
    EXPECT_EQ(nav.GetFree(), kRoom - 3);
    // The cursors above see the new sizes too.
    EXPECT_EQ(nav.Leave().id, 3);
    EXPECT_EQ(nav.GetSize(), 20u);
    EXPECT_EQ(nav.Next().id, 4);  // C found at its moved place
}

TEST_F(ChunkNavEdit, ResizeShrinksAndPullsTheTailIn)
{
    ASSERT_TRUE(nav.Enter());  // A
    ASSERT_TRUE(nav.ResizeData(1));
    ExpectTree(Root({Chunk(2, 0, 0, kLeaf, {{0xAA}}), ContB({LeafB1(), LeafB2()}), LeafC()}));
    EXPECT_EQ(nav.GetFree(), kRoom + 1);
    ASSERT_TRUE(nav.ResizeData(0));
    ExpectTree(Root({Chunk(2, 0, 0, kLeaf), ContB({LeafB1(), LeafB2()}), LeafC()}));
}

TEST_F(ChunkNavEdit, ResizeToTheSameSizeChangesNothing)
{
    GoToB1();
    const Bytes before = buf.bytes;
    EXPECT_TRUE(nav.ResizeData(1));
    EXPECT_EQ(buf.bytes, before);
    EXPECT_EQ(nav.GetFree(), kRoom);
}

TEST_F(ChunkNavEdit, ResizeBeyondFreeSpaceFailsAndChangesNothing)
{
    GoToB1();
    const Bytes before = buf.bytes;
    // A value other than null, so that the check below proves the failed call resets it.
    uint8_t* data = reinterpret_cast<uint8_t*>(1);
    // Growing from 1 to 42 bytes needs 41 more, one above the 40 that are free.
    EXPECT_FALSE(nav.ResizeData(1 + kRoom + 1, data));
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(nav.ResizeData(0xFFFFFFFF));
    EXPECT_EQ(buf.bytes, before);
    EXPECT_EQ(nav.GetSize(), 1u);
    // Exactly the free space is fine.
    EXPECT_TRUE(nav.ResizeData(1 + kRoom));
    EXPECT_EQ(nav.GetFree(), 0u);
    ExpectConsistent(nav, buf);
}

TEST_F(ChunkNavEdit, ResizeOfTheRootGrowsTheTree)
{
    // The root grows from 46 to 50 bytes. The four zero bytes go behind C, where they are too few
    // to form another header.
    ASSERT_TRUE(nav.ResizeData(50));
    ExpectTree(Root({LeafA(), ContB({LeafB1(), LeafB2()}), LeafC(), Zeros(4)}));
}

TEST_F(ChunkNavEdit, WriteDataStaysInsideTheChunk)
{
    EXPECT_TRUE(nav.GoTo(buf.data() + 43, 0));  // C
    ASSERT_EQ(nav.GetHeader().id0, 4);
    const uint8_t two[] = {0x11, 0x22};
    // C holds three bytes, so two bytes fit at offset 1 but not at offset 2. With offset
    // 0xFFFFFFFF a 32-bit sum would wrap to 1 and seem to fit.
    EXPECT_TRUE(nav.WriteData(two, 2, 1));
    EXPECT_FALSE(nav.WriteData(two, 2, 2));
    EXPECT_FALSE(nav.WriteData(two, 2, 0xFFFFFFFF));
    // Writing zero bytes right at the end of the data is allowed, even from a null source.
    EXPECT_TRUE(nav.WriteData(nullptr, 0, 3));
    ExpectTree(Root({LeafA(), ContB({LeafB1(), LeafB2()}),
                     Chunk(4, 0, 0, kSys | kLeaf, {{0xC1, 0x11, 0x22}})}));
}

TEST_F(ChunkNavEdit, DeleteMiddleChildMakesNextSiblingCurrent)
{
    EXPECT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.Next());  // B
    ASSERT_TRUE(nav.Delete());
    // The next sibling has moved into the deleted chunk's place and becomes current at the same
    // depth.
    EXPECT_EQ(nav.GetHeader().id0, 4);
    EXPECT_EQ(nav.GetDepth(), 1);
    ExpectTree(Root({LeafA(), LeafC()}));
    // B gives back its header and its 17 data bytes.
    EXPECT_EQ(nav.GetFree(), kRoom + 25);
}

TEST_F(ChunkNavEdit, DeleteLastChildMakesParentCurrent)
{
    GoToB1();
    EXPECT_TRUE(nav.Next());  // B2, the last child of B
    ASSERT_TRUE(nav.Delete());
    // With no sibling behind it, the parent becomes current and the depth drops by one. B's size
    // falls from 17 to 9.
    EXPECT_EQ(nav.GetHeader().id0, 3);
    EXPECT_EQ(nav.GetDepth(), 1);
    EXPECT_EQ(nav.GetSize(), 9u);
    ExpectTree(Root({LeafA(), ContB({LeafB1()}), LeafC()}));

    // Deleting the only child now leaves B empty and current.
    ASSERT_TRUE(nav.Enter());
    ASSERT_TRUE(nav.Delete());
    EXPECT_EQ(nav.GetHeader().id0, 3);
    EXPECT_EQ(nav.GetDepth(), 1);
    ExpectTree(Root({LeafA(), ContB({}), LeafC()}));
}

TEST_F(ChunkNavEdit, DeleteAtRootFails)
{
    const Bytes before = buf.bytes;
    EXPECT_FALSE(nav.Delete());
    EXPECT_EQ(buf.bytes, before);
}

TEST_F(ChunkNavEdit, DeleteBeforeADamagedSiblingGoesToTheParent)
{
    // B's second child claims more than B holds: after B1 is deleted it is
    // not taken as current.
    buf.bytes[18 + 8 + 9 + 7] = 9;
    // The root and B are intact, so the changed buffer still opens. The fixture's own navigator is
    // not used after this, as its counters do not follow an edit made through another one.
    CChunkNav damaged(buf.data(), buf.capacity);
    ASSERT_TRUE(damaged.Find(SChunkWanted(5), 0, 0, 0, 0));
    ASSERT_TRUE(damaged.Delete());
    EXPECT_EQ(damaged.GetHeader().id0, 3);
    EXPECT_EQ(damaged.GetDepth(), 1);
}

struct InsertCase {
    const char* name;
    // 2 sets the system flag; other values leave it clear.
    int system;
    // 2 makes a leaf. Other values make a container, which starts out empty whatever size was
    // asked for.
    int leaf;
    uint32_t size;
    Bytes inserted;
};
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// Test and a second Test base would be ambiguous.
class ChunkNavInsert : public ChunkNavEdit, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(ChunkNavInsert, AddsZeroFilledChunkAfterCurrent)
{
    const InsertCase& c = GetParam();
    GoToB1();
    ASSERT_TRUE(nav.InsertChunk(c.system, c.leaf, 7, 8, 9, c.size));
    // The new chunk becomes current at the depth of the old one, so Next leads on to B2.
    EXPECT_EQ(nav.GetHeader().id0, 7);
    EXPECT_EQ(nav.GetDepth(), 2);
    EXPECT_EQ(nav.GetData(), nav.GetHeader().address + 8);
    ExpectTree(Root({LeafA(), ContB({LeafB1(), c.inserted, LeafB2()}), LeafC()}));
    EXPECT_EQ(nav.GetUsed(), 54u + c.inserted.size());
    EXPECT_EQ(nav.Next().id, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkNavInsert,
    ::testing::Values(InsertCase{"SystemLeaf", 2, 2, 10, Chunk(7, 8, 9, 0x18, {Zeros(10)})},
                      InsertCase{"PlainLeaf", 1, 2, 3, Chunk(7, 8, 9, 0x08, {Zeros(3)})},
                      InsertCase{"ContainerIgnoresSize", 2, 1, 10, Chunk(7, 8, 9, 0x10)},
                      InsertCase{"OtherSelectorsGiveNoFlags", 0, 5, 10, Chunk(7, 8, 9, 0x00)}),
    [](const auto& info) { return info.param.name; });

TEST_F(ChunkNavEdit, InsertSystemLeafAddsEighteenBytesToEveryAncestor)
{
    GoToB1();
    ASSERT_TRUE(nav.InsertChunk(2, 2, 7, 0, 0, 10));
    const uint8_t header[8] = {7, 0, 0, 0x18, 0, 0, 0, 10};
    EXPECT_EQ(0, std::memcmp(nav.GetHeader().address, header, 8));
    EXPECT_EQ(nav.GetUsed(), 54u + 18u);
    EXPECT_TRUE(nav.Leave());
    // Header and data, 8 + 10 bytes, are added to each enclosing size.
    EXPECT_EQ(nav.GetSize(), 17u + 18u);
    EXPECT_TRUE(nav.Leave());
    EXPECT_EQ(nav.GetSize(), 46u + 18u);
}

TEST_F(ChunkNavEdit, InsertAtRootOrWithoutRoomFails)
{
    const Bytes before = buf.bytes;
    // The root can have no siblings, so this fails even though there is room.
    EXPECT_FALSE(nav.InsertChunk(2, 2, 7, 0, 0, 0));
    EXPECT_FALSE(nav.InsertSibling(0));
    GoToB1();
    // 33 data bytes and the header need 41, while 40 are free.
    EXPECT_FALSE(nav.InsertChunk(2, 2, 7, 0, 0, kRoom - 7));  // one byte too many
    // Adding the header to 0xFFFFFFF8 would wrap to 0 in 32 bits and pass a careless room check.
    EXPECT_FALSE(nav.InsertSibling(0xFFFFFFF8));
    EXPECT_EQ(buf.bytes, before);
    EXPECT_EQ(nav.GetHeader().id0, 5);
    EXPECT_TRUE(nav.InsertChunk(2, 2, 7, 0, 0, kRoom - 8));  // exactly the free space
    EXPECT_EQ(nav.GetFree(), 0u);
    ExpectConsistent(nav, buf);
}

TEST_F(ChunkNavEdit, InsertSiblingCopiesIdAndFlags)
{
    GoToB1();
    ASSERT_TRUE(nav.InsertSibling(2));
    // The ids and flags come from B1, but its data does not: the two new bytes are zero.
    EXPECT_EQ(nav.GetHeader().id0, 5);
    ExpectTree(Root(
        {LeafA(), ContB({LeafB1(), Chunk(5, 0, 0, kSys | kLeaf, {Zeros(2)}), LeafB2()}), LeafC()}));
    // After the last child of the root: the root grows.
    nav.GoRoot();
    EXPECT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.Next());
    EXPECT_TRUE(nav.Next());  // C
    // C ends the tree, so nothing has to move, yet the root's size must still grow to take the new
    // chunk in.
    ASSERT_TRUE(nav.InsertSibling(0));
    EXPECT_EQ(nav.GetDepth(), 1);
    ExpectTree(Root({LeafA(), ContB({LeafB1(), Chunk(5, 0, 0, kSys | kLeaf, {Zeros(2)}), LeafB2()}),
                     LeafC(), Chunk(4, 0, 0, kSys | kLeaf)}));
}

TEST_F(ChunkNavEdit, CreateChildFillsAnEmptyContainerAndEntersIt)
{
    EXPECT_TRUE(nav.Enter());
    ASSERT_TRUE(nav.InsertChunk(2, 1, 8, 1, 2, 0));  // empty container after A
    // The child becomes current one level down, unlike InsertChunk, which stays on its level.
    ASSERT_TRUE(nav.CreateChild(1, 2, 9, 0, 0, 3));
    EXPECT_EQ(nav.GetHeader().id0, 9);
    EXPECT_EQ(nav.GetDepth(), 2);
    EXPECT_EQ(nav.GetSize(), 3u);
    ExpectTree(Root({LeafA(), Chunk(8, 1, 2, kSys, {Chunk(9, 0, 0, kLeaf, {Zeros(3)})}),
                     ContB({LeafB1(), LeafB2()}), LeafC()}));
}

struct RefuseCase {
    const char* name;
    uint8_t target;  // id of the chunk to make current
};
void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

class ChunkNavRefuseContent : public ChunkNavEdit,
                              public ::testing::WithParamInterface<RefuseCase> {};

// CreateChild and PasteChunk only fill an empty chunk that can hold children.
TEST_P(ChunkNavRefuseContent, CreateChildAndPasteLeaveTheTreeAlone)
{
    // The source is just an empty leaf of 8 bytes and 40 are free, so a refusal can only be due to
    // the target chunk.
    Bytes srcTree = Root({LeafB2()});
    CChunkNav src(srcTree.data(), srcTree.size());
    EXPECT_TRUE(src.Enter());
    ASSERT_TRUE(nav.Find(SChunkWanted(GetParam().target), 0, 0, 0, 0));
    const uint8_t* at = nav.GetHeader().address;
    const Bytes before = buf.bytes;
    EXPECT_FALSE(nav.CreateChild(1, 1, 9, 0, 0, 0));
    EXPECT_FALSE(nav.PasteChunk(src));
    EXPECT_EQ(buf.bytes, before);
    EXPECT_EQ(nav.GetHeader().address, at);
}

// Each target fails for its own reason: B already has children, A is a leaf with data, and B2 is
// empty but its leaf flag forbids children.
INSTANTIATE_TEST_SUITE_P(Cases, ChunkNavRefuseContent,
                         ::testing::Values(RefuseCase{"ContainerWithChildren", 3},
                                           RefuseCase{"LeafWithData", 2},
                                           RefuseCase{"EmptyLeaf", 6}),
                         [](const auto& info) { return info.param.name; });

TEST(ChunkNavCreate, CreateChildWithoutRoomFails)
{
    Bytes tree = Root({});
    // Seven spare bytes are one too few for a header. The vector does not really have them, so the
    // call has to refuse before it writes.
    CChunkNav small(tree.data(), tree.size() + 7);
    EXPECT_FALSE(small.CreateChild(1, 1, 9, 0, 0, 0));
    EXPECT_EQ(tree, Root({}));
    EXPECT_EQ(small.GetDepth(), 0);
}

TEST_F(ChunkNavEdit, PasteCopiesAnotherNavigatorsChunk)
{
    Bytes srcTree = Root({ContB({LeafB1(), LeafB2()})});
    CChunkNav src(srcTree.data(), srcTree.size());
    EXPECT_TRUE(src.Enter());  // B of the other tree
    EXPECT_TRUE(nav.Enter());
    // PasteChunk fills an empty container, so one is inserted first and is then current.
    ASSERT_TRUE(nav.InsertChunk(1, 1, 8, 0, 0, 0));
    ASSERT_TRUE(nav.PasteChunk(src));
    // The pasted chunk is current one level below the container, and it came with its children.
    EXPECT_EQ(nav.GetHeader().id0, 3);
    EXPECT_EQ(nav.GetDepth(), 2);
    ExpectTree(Root({LeafA(), Chunk(8, 0, 0, 0, {ContB({LeafB1(), LeafB2()})}),
                     ContB({LeafB1(), LeafB2()}), LeafC()}));
    // The pasted copy is navigable.
    EXPECT_EQ(nav.Enter().id, 5);
    EXPECT_EQ(nav.Next().id, 6);
}

TEST(ChunkNavPaste, CopiesAChunkOfTheSameBufferThatMoves)
{
    // The source chunk C lies behind the insertion point and moves while
    // room is made; the pasted bytes are still C's.
    Buffer buf(Root({Chunk(8, 0, 0, 0), LeafC()}), 16);
    CChunkNav nav(buf.data(), buf.capacity);
    // A second navigator on the same buffer. It is not used after the paste, which moves the bytes
    // it refers to.
    CChunkNav src(buf.data(), buf.capacity);
    EXPECT_TRUE(src.Find(SChunkWanted(4), 0, 0, 0, 0));
    EXPECT_TRUE(nav.Enter());  // the empty container 8
    // C starts at offset 16, exactly where the gap of 11 bytes opens, and so moves to 27. Copying
    // from the old address after the move would read the gap instead of C.
    ASSERT_TRUE(nav.PasteChunk(src));
    EXPECT_EQ(buf.Used(nav), Root({Chunk(8, 0, 0, 0, {LeafC()}), LeafC()}));
    ExpectConsistent(nav, buf);
}

TEST(ChunkNavPaste, PasteIntoItselfCopiesTheEmptyHeader)
{
    Buffer buf(Root({Chunk(8, 0, 0, 0)}), 8);
    CChunkNav nav(buf.data(), buf.capacity);
    EXPECT_TRUE(nav.Enter());
    // The copy must carry the header as it was before the paste, with size 0. Taken after the
    // container had grown, it would claim 8 bytes of data that it does not have.
    ASSERT_TRUE(nav.PasteChunk(nav));
    EXPECT_EQ(buf.Used(nav), Root({Chunk(8, 0, 0, 0, {Chunk(8, 0, 0, 0)})}));
    // The pasted chunk is itself an empty container and now current, so only the used-up room
    // stands in the way.
    EXPECT_FALSE(nav.PasteChunk(nav));  // no room left
}

TEST(ChunkNavPaste, NeedsRoomForHeaderAndData)
{
    Bytes srcTree = Root({LeafC()});
    CChunkNav src(srcTree.data(), srcTree.size());
    EXPECT_TRUE(src.Enter());
    Buffer buf(Root({}), 10);  // 11 needed
    CChunkNav nav(buf.data(), buf.capacity);
    const Bytes before = buf.bytes;
    EXPECT_FALSE(nav.PasteChunk(src));
    EXPECT_EQ(buf.bytes, before);
}

// ---------------------------------------------------------------------------
// Copying navigators

TEST(ChunkNavCopy, OwnedCopyNavigatesTheOthersCurrentChunkAsRoot)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    EXPECT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.Next());  // B
    // The copy owns a buffer with B's 25 bytes and 12 spare ones. B becomes its root at depth 0,
    // and A and C are not part of it.
    CChunkNav copy(nav, 12);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.OwnsBuffer());
    const SChunkHeader& h = copy.GetHeader();
    EXPECT_EQ(h.id0, nav.GetHeader().id0);
    EXPECT_EQ(h.flags, nav.GetHeader().flags);
    EXPECT_EQ(h.size, nav.GetSize());
    // The header must point into the copy's own buffer and not into the original tree.
    EXPECT_EQ(h.address, copy.GetBuffer());
    EXPECT_EQ(copy.GetUsed(), 25u);
    EXPECT_EQ(copy.GetFree(), 12u);
    EXPECT_EQ(Bytes(copy.GetBuffer(), copy.GetBuffer() + copy.GetUsed()),
              ContB({LeafB1(), LeafB2()}));
    EXPECT_EQ(WalkIds(copy), (std::vector<int>{5, 6}));

    // Edits of the copy leave the original alone.
    copy.GoRoot();
    EXPECT_TRUE(copy.Enter());
    // Growing B1 from 1 to 5 bytes fits into the 12 spare ones.
    EXPECT_TRUE(copy.ResizeData(5));
    EXPECT_EQ(buf.Used(nav), SampleTree());
}

TEST(ChunkNavCopy, CopyIntoCallerBuffer)
{
    Buffer buf(SampleTree(), 0);
    CChunkNav nav(buf.data(), buf.capacity);
    EXPECT_TRUE(nav.Find(SChunkWanted(4), 0, 0, 0, 0));  // C, 11 bytes
    Bytes target(11 + 5, kSpare);
    CChunkNav copy(nav, target.data(), target.size());
    ASSERT_TRUE(copy.IsValid());
    EXPECT_FALSE(copy.OwnsBuffer());
    EXPECT_EQ(copy.GetFree(), 5u);
    EXPECT_EQ(Bytes(target.begin(), target.begin() + 11), LeafC());

    Bytes tooSmall(10, kSpare);
    // Ten bytes cannot take C's eleven. The copy is invalid and the caller's buffer is left
    // untouched.
    CChunkNav refused(nav, tooSmall.data(), tooSmall.size());
    EXPECT_FALSE(refused.IsValid());
    EXPECT_EQ(tooSmall, Bytes(10, kSpare));
}

TEST(ChunkNavCopy, OwnedCopyTooLargeForFourGigabytesIsInvalid)
{
    Bytes tree = Root({LeafC()});
    CChunkNav nav(tree.data(), tree.size());
    // C's 11 bytes and this spare room add up to exactly 0x100000000, one more than 32 bits can
    // hold, so the sum must not be allowed to wrap to 0.
    CChunkNav copy(nav, 0xFFFFFFFF - 10);
    EXPECT_FALSE(copy.IsValid());
}

}  // namespace
