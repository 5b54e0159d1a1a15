// Chunk nodes: headers, typed values, size checks, ownership, orphans.
#include "platform/Chunk.h"
#include "platform/MemoryStream.h"
#include "platform/StrBuf.h"

#include "ChunkTestSupport.h"
#include "platform/support/SerializerWidths.h"

#include <gtest/gtest.h>

#include <functional>

using namespace chunktest;

namespace {

// A container orphan to write children into.
CChunkOrphan MakeWriter() { return CChunkOrphan(SChunkHdr(kPlain, 32)); }

// A leaf orphan that reads the given bytes.
std::unique_ptr<CChunkOrphan> LeafOver(const Bytes& data)
{
    // Callers pass temporaries such as LeafOver(Hex("02")), so the orphan takes its own copy
    // (true); reading in place would leave it on freed memory.
    return std::make_unique<CChunkOrphan>(SChunkHdr(kLeaf, static_cast<uint32_t>(data.size())),
                                          data.data(), true);
}

// A container orphan that reads the given bytes as its children.
std::unique_ptr<CChunkOrphan> ContainerOver(const Bytes& data)
{
    return std::make_unique<CChunkOrphan>(SChunkHdr(kPlain, static_cast<uint32_t>(data.size())),
                                          data.data(), true);
}

}  // namespace

TEST(ChunkHeader, IdWordAndFlags)
{
    // The word's lowest byte is id[0], and its highest, id[3], holds the flags. Flags 0x18 carry
    // the leaf bit 0x08, which kPlain's 0x10 lacks.
    const SChunkHdr h(0x18000002, 12);
    EXPECT_EQ(h.id[0], 0x02);
    EXPECT_EQ(h.id[1], 0x00);
    EXPECT_EQ(h.id[2], 0x00);
    EXPECT_EQ(h.id[3], 0x18);
    EXPECT_EQ(h.GetId(), 0x18000002u);
    EXPECT_TRUE(h.IsLeaf());
    EXPECT_FALSE(h.IsBlock());
    EXPECT_TRUE(SChunkHdr(kBlock, 0).IsBlock());
    EXPECT_FALSE(SChunkHdr(0x16000009, 0).IsBlock());  // kind bits 0x06: plain

    // Flags are valid when bits 0x01 and 0x80 are both clear, which leaves 64 of the 256 values.
    for (int flags = 0; flags < 256; ++flags)
        EXPECT_EQ(IsValidChunkFlags(static_cast<uint8_t>(flags)), (flags & 0x81) == 0) << flags;
}

TEST(ChunkTree, LeafBytesAndReadBack)
{
    CChunkOrphan out(SChunkHdr(kPlain, 16));
    std::unique_ptr<CChunk> leaf;
    ASSERT_TRUE(out.CreateChunk(leaf, 0x18030201));
    leaf->Write(int32_t(0x11223344))
        .Write(uint16_t(0x5566))
        .Write(uint8_t(0x77))
        .Write(true)
        .Write(std::string("ab"))
        .Write(std::wstring(L"A\u00E9"))
        .Write(L'Z');
    // CloseChunk patches the data size into the header and empties the caller's pointer.
    ASSERT_TRUE(out.CloseChunk(leaf));
    EXPECT_EQ(leaf, nullptr);
    ASSERT_TRUE(out.Rewind());
    // The id goes out lowest byte first, the size and the values highest byte first. The size 0x13
    // is 4 + 2 + 1 + 1 + 3 + 6 + 2 = 19: the string carries a zero byte, the wide string a zero
    // unit of two bytes.
    EXPECT_EQ(
        OrphanBytes(out),
        Hex("01 02 03 18 00 00 00 13  11 22 33 44  55 66  77  01  61 62 00  00 41 00 E9 00 00  00 5A"));

    ASSERT_TRUE(out.OpenNextChunk(leaf));
    EXPECT_EQ(leaf->GetId(), 0x18030201u);
    EXPECT_EQ(leaf->GetDataSize(), 19u);
    int32_t i = 0;
    uint16_t s = 0;
    uint8_t b = 0;
    bool f = false;
    std::string text;
    std::wstring wide;
    wchar_t w = 0;
    leaf->Read(i).Read(s).Read(b).Read(f).Read(text).Read(wide).Read(w);
    EXPECT_EQ(i, 0x11223344);
    EXPECT_EQ(s, 0x5566);
    EXPECT_EQ(b, 0x77);
    EXPECT_TRUE(f);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(wide, L"A\u00E9");
    EXPECT_EQ(w, L'Z');
    EXPECT_EQ(leaf->GetRemaining(), 0u);
    EXPECT_FALSE(leaf->HasFailed());
    EXPECT_TRUE(out.CloseChunk(leaf));
    // Running out of children returns false without failing the parent, so the state tells the end
    // of the data from an error.
    EXPECT_FALSE(out.OpenNextChunk(leaf));
    EXPECT_EQ(out.GetState(), CHUNK_READING);
}

struct WriteCase {
    const char* name;
    std::function<void(ISerializer&)> write;
    const char* bytes;
};

// The row beyond UCS-2 writes a value too big for a two-byte unit, which becomes FF FD. The string
// "a\0b" is written by its length, zero included, so a string read, which ends at the first zero,
// would give back just "a".
TEST(ChunkTree, TypedWritesAreBigEndianOfFixedWidth)
{
    // clang-format off
    const WriteCase cases[] = {
        {"int", [](ISerializer& s) { s.Write(int(-2)); }, "FF FF FF FE"},
        {"unsigned", [](ISerializer& s) { s.Write(0x80000001u); }, "80 00 00 01"},
        {"int32_t", [](ISerializer& s) { s.Write(int32_t(0x23456789)); }, "23 45 67 89"},
        {"uint32_t", [](ISerializer& s) { s.Write(uint32_t(0xCAFEBABE)); }, "CA FE BA BE"},
        {"short", [](ISerializer& s) { s.Write(short(-2)); }, "FF FE"},
        {"unsigned short", [](ISerializer& s) { s.Write(static_cast<unsigned short>(0xABCD)); }, "AB CD"},
        {"char", [](ISerializer& s) { s.Write('x'); }, "78"},
        {"signed char", [](ISerializer& s) { s.Write(static_cast<signed char>(-1)); }, "FF"},
        {"unsigned char", [](ISerializer& s) { s.Write(static_cast<unsigned char>(0x80)); }, "80"},
        {"bool", [](ISerializer& s) { s.Write(false).Write(true); }, "00 01"},
        {"wchar_t", [](ISerializer& s) { s.Write(L'\u20AC'); }, "20 AC"},
        {"wide string", [](ISerializer& s) { s.Write(std::wstring(L"\u20ACa")); }, "20 AC 00 61 00 00"},
        {"wide beyond UCS-2", [](ISerializer& s) { s.Write(std::wstring(1, wchar_t(0x1F600))); }, "FF FD 00 00"},
        {"empty string", [](ISerializer& s) { s.Write(std::string()); }, "00"},
        {"string keeps every byte", [](ISerializer& s) { s.Write(std::string("a\0b", 3)); }, "61 00 62 00"},
        {"buffer", [](ISerializer& s) { EXPECT_EQ(s.WriteBuffer("\x01\x02\x03", 3), 3u); }, "01 02 03"},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        CChunkOrphan leaf(SChunkHdr(kLeaf, 0));
        c.write(leaf);
        EXPECT_FALSE(leaf.HasFailed()) << c.name;
        ASSERT_TRUE(leaf.Rewind()) << c.name;
        EXPECT_EQ(OrphanBytes(leaf), Hex(c.bytes)) << c.name;
    }
}

// A value whose width follows the host (long and the like) has no overload,
// so no caller stores one without naming its width.
static_assert(serializertest::TakesFixedWidthsOnly<CChunk>(),
              "a chunk takes fixed-width values only");

TEST(ChunkTree, TypedReadsExtendBySignedness)
{
    // The narrow reads take the first bytes, not the low end of the value: FF FF gives the short
    // -1, where all four bytes give the int -2. Signed types extend the sign, while uint32_t keeps
    // 0xFFFFFFFE.
    const Bytes data = Hex("FF FF FF FE");
    {
        int v = 0;
        LeafOver(data)->Read(v);
        EXPECT_EQ(v, -2);
    }
    {
        int32_t v = 0;
        LeafOver(data)->Read(v);
        EXPECT_EQ(v, -2);
    }
    {
        uint32_t v = 0;
        LeafOver(data)->Read(v);
        EXPECT_EQ(v, 0xFFFFFFFEu);
    }
    {
        short v = 0;
        LeafOver(data)->Read(v);
        EXPECT_EQ(v, -1);
    }
    {
        signed char v = 0;
        LeafOver(data)->Read(v);
        EXPECT_EQ(v, -1);
    }
    {
        bool v = false;
        LeafOver(Hex("02"))->Read(v);
        EXPECT_TRUE(v);
    }
}

TEST(ChunkTree, ShortDataKeepsValuesWithoutFailure)
{
    auto leaf = LeafOver(Hex("01 02 03"));
    int v = 7;
    // Four bytes are needed and three are there: v keeps its 7 and none of the three is used up,
    // so the next read starts at 01. A caller must therefore set a default first or look at
    // GetRemaining().
    leaf->Read(v);
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(leaf->HasFailed());
    uint16_t s = 0;
    leaf->Read(s);
    EXPECT_EQ(s, 0x0102);
    leaf->Read(s);
    EXPECT_EQ(s, 0x0102);
    uint8_t b = 0;
    leaf->Read(b);
    EXPECT_EQ(b, 0x03);
    leaf->Read(b);
    EXPECT_EQ(b, 0x03);
    EXPECT_FALSE(leaf->HasFailed());
    // Unlike the typed reads, a raw byte read fails at the end.
    EXPECT_FALSE(leaf->ReadByte(b));
    EXPECT_TRUE(leaf->HasFailed());
    EXPECT_EQ(leaf->GetRemaining(), 0u);
}

TEST(ChunkTree, StringsEndAtTheDataWithoutTerminator)
{
    std::string text = "old";
    // The end of the data closes the string as a zero byte would, and the old text is replaced.
    LeafOver(Hex("61 62 63"))->Read(text);
    EXPECT_EQ(text, "abc");

    auto odd = LeafOver(Hex("00 41 00 42 00"));
    std::wstring wide = L"old";
    odd->Read(wide);
    EXPECT_EQ(wide, L"AB");
    // The last odd byte is no unit and stays unread.
    EXPECT_EQ(odd->GetRemaining(), 1u);

    CStrBuf buf("old");
    auto strbuf = LeafOver(Hex("78 79 00 7A"));
    // The read uses up the zero byte after "xy" as well, so of four bytes one is left.
    EXPECT_TRUE(strbuf->ReadStrBuf(buf));
    EXPECT_STREQ(buf.GetBuffer(), "xy");
    EXPECT_EQ(strbuf->GetRemaining(), 1u);
}

TEST(ChunkTree, BufferReadAndSkipStopAtTheData)
{
    auto leaf = LeafOver(Hex("01 02 03 04 05"));
    uint8_t buffer[8] = {};
    EXPECT_EQ(leaf->Skip(2), 2u);
    // Five bytes less the two skipped leave three, so a request for eight gets three. A short
    // count sets no failure; the caller has to compare it with what was asked for.
    EXPECT_EQ(leaf->ReadBuffer(buffer, 8), 3u);
    EXPECT_EQ(buffer[0], 0x03);
    EXPECT_EQ(buffer[2], 0x05);
    EXPECT_EQ(leaf->Skip(4), 0u);
    EXPECT_EQ(leaf->ReadBuffer(buffer, 1), 0u);
    EXPECT_FALSE(leaf->HasFailed());
}

TEST(ChunkTree, TypedAccessNeedsALeaf)
{
    {
        CChunkOrphan container(SChunkHdr(kPlain, 8));
        // A container's data is a row of child chunks, so a typed value in it would be taken for
        // part of a header; the chunk fails instead.
        container.Write(1);
        EXPECT_TRUE(container.HasFailed());
    }
    {
        auto container = ContainerOver(Hex("01 02 03 04"));
        int v = 0;
        container->Read(v);
        EXPECT_TRUE(container->HasFailed());
    }
    {
        // Raw access works on any chunk.
        CChunkOrphan container(SChunkHdr(kPlain, 8));
        EXPECT_EQ(WriteBuffer(container, "ab", 2), 2u);
        EXPECT_FALSE(container.HasFailed());
        ASSERT_TRUE(container.Rewind());
        uint8_t two[2] = {};
        EXPECT_EQ(ReadBuffer(container, two, 2), 2u);
        EXPECT_EQ(two[1], 'b');
    }
}

TEST(ChunkTree, WritingIntoDataBeingReadFails)
{
    const Bytes data = Hex("01 02 03 04");
    auto leaf = LeafOver(data);
    leaf->Write(0x55667788u);
    EXPECT_TRUE(leaf->HasFailed());
    EXPECT_EQ(OrphanBytes(*leaf), data);

    // Creating a child in a reader would write its header over the data:
    // here the caller's own buffer, read in place.
    const Bytes tree = Concat({Header(kLeaf, 4), data, Header(kLeaf, 0)});
    Bytes image = tree;
    CChunkOrphan reader(SChunkHdr(kPlain, static_cast<uint32_t>(image.size())), image.data(),
                        false);
    std::unique_ptr<CChunk> child;
    // Opening and closing the first child moves the stream to offset 12, the start of the second
    // header, where a new child's header would land.
    ASSERT_TRUE(reader.OpenNextChunk(child));
    ASSERT_TRUE(reader.CloseChunk(child));
    EXPECT_FALSE(reader.CreateChunk(child, 0x18000077));
    EXPECT_EQ(child, nullptr);
    EXPECT_TRUE(reader.HasFailed());
    EXPECT_EQ(image, tree);
}

struct SizeCase {
    const char* name;
    Bytes parent;  // the parent's data: child headers and data
    int children;  // children opened before the outcome
    bool fails;
};

// A child fits when its size is at most what is left after its 8-byte header: 108 - 8 = 100 just
// holds it, 107 - 8 = 99 does not. Adding instead would wrap: 0xFFFFFFF9 + 8 is 1 in 32 bits and
// would pass. In the fifth row two headers take 16 of 110 bytes, so 94 remain for a size of 100.
TEST(ChunkTree, ChildMustFitInWhatRemainsOfItsParent)
{
    const SizeCase cases[] = {
        {"size 100 in parent 108", Concat({Header(kLeaf, 100), Bytes(100)}), 1, false},
        {"size 100 in parent 107", Concat({Header(kLeaf, 100), Bytes(99)}), 0, true},
        {"size near 4 GiB does not wrap", Concat({Header(kLeaf, 0xFFFFFFF9), Bytes(8)}), 0, true},
        {"size 0xFFFFFFFF", Concat({Header(kLeaf, 0xFFFFFFFF), Bytes(8)}), 0, true},
        {"second child past the parent's end",
         Concat({Header(kLeaf, 0), Header(kLeaf, 100), Bytes(94)}), 1, true},
        {"flags 0x01", Concat({Header(0x19000030, 0)}), 0, true},
        {"flags 0x80", Concat({Header(0x98000030, 0)}), 0, true},
        {"fewer than 8 bytes end the children", Hex("30 00 00 18 00 00 00"), 0, false},
        {"empty parent", Bytes(), 0, false},
    };
    for (const SizeCase& c : cases) {
        auto parent = ContainerOver(c.parent);
        std::unique_ptr<CChunk> child;
        int opened = 0;
        while (parent->OpenNextChunk(child)) {
            ++opened;
            EXPECT_TRUE(parent->CloseChunk(child)) << c.name;
        }
        EXPECT_EQ(child, nullptr) << c.name;
        EXPECT_EQ(opened, c.children) << c.name;
        EXPECT_EQ(parent->GetState(), c.fails ? CHUNK_FAILED : CHUNK_READING) << c.name;
    }
}

TEST(ChunkTree, ClosingAPartlyReadChildMovesToItsSibling)
{
    auto parent = ContainerOver(
        Concat({Header(0x18000031, 4), Hex("01 02 03 04"), Header(0x18000032, 2), Hex("AB CD")}));
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(parent->OpenNextChunk(child));
    uint8_t b = 0;
    child->Read(b);
    EXPECT_EQ(b, 0x01);
    // One of four bytes was read; closing skips the other three, so that the next open finds the
    // sibling's header at the stream position.
    ASSERT_TRUE(parent->CloseChunk(child));
    ASSERT_TRUE(parent->OpenNextChunk(child));
    EXPECT_EQ(child->GetId(), 0x18000032u);
    EXPECT_EQ(child->GetPosition(), 2u);
    uint16_t s = 0;
    child->Read(s);
    EXPECT_EQ(s, 0xABCD);
    EXPECT_TRUE(parent->CloseChunk(child));
    EXPECT_EQ(parent->GetChildCount(), 2u);
}

TEST(ChunkTree, EmptyContainerHasNoChildren)
{
    auto parent = ContainerOver(Concat({Header(kPlain, 0)}));
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(parent->OpenNextChunk(child));
    std::unique_ptr<CChunk> grandchild;
    // Having no bytes left is the normal end of the children, not an error, so the child stays in
    // its reading state.
    EXPECT_FALSE(child->OpenNextChunk(grandchild));
    EXPECT_EQ(child->GetState(), CHUNK_READING);
    EXPECT_TRUE(parent->CloseChunk(child));
}

TEST(ChunkTree, InvalidIdIsRefusedWithoutWritingAByte)
{
    CChunkOrphan out = MakeWriter();
    std::unique_ptr<CChunk> child;
    // Flags 0x81 are refused before a header goes out, so the parent stays usable and its stream
    // stays at 0.
    EXPECT_FALSE(out.CreateChunk(child, 0x81000001));
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(out.GetState(), CHUNK_WRITING);
    EXPECT_EQ(out.GetStream()->GetPosition(), 0);
    ASSERT_TRUE(out.CreateChunk(child, kLeaf));
    // The refused call has still used up position 1, so the first child written gets 2.
    EXPECT_EQ(child->GetPosition(), 2u);
    ASSERT_TRUE(out.CloseChunk(child));
    ASSERT_TRUE(out.Rewind());
    EXPECT_EQ(OrphanBytes(out), Header(kLeaf, 0));
}

TEST(ChunkTree, LeafCannotGetChildren)
{
    CChunkOrphan out(SChunkHdr(kLeaf, 8));
    std::unique_ptr<CChunk> child;
    // Unlike an invalid id, asking a leaf for a child fails the leaf itself.
    EXPECT_FALSE(out.CreateChunk(child, kLeaf));
    EXPECT_TRUE(out.HasFailed());
}

TEST(ChunkTree, ChildrenGetPositionsAndSizesArePatched)
{
    CChunkOrphan out = MakeWriter();
    for (uint32_t i = 1; i <= 3; ++i) {
        std::unique_ptr<CChunk> child;
        ASSERT_TRUE(out.CreateChunk(child, kLeaf));
        EXPECT_EQ(child->GetPosition(), i);
        // Child i gets i bytes of value i, so that a size patched into the wrong header would
        // show.
        for (uint32_t k = 0; k < i; ++k) child->Write(static_cast<uint8_t>(i));
        ASSERT_TRUE(out.CloseChunk(child));
    }
    ASSERT_TRUE(out.Rewind());
    EXPECT_EQ(OrphanBytes(out), Concat({Header(kLeaf, 1), Hex("01"), Header(kLeaf, 2), Hex("02 02"),
                                        Header(kLeaf, 3), Hex("03 03 03")}));
}

// WriteLeaf gives the bytes of CreateChunk, WriteBufferRaw and CloseChunk,
// under the writer itself and under a plain child of it (where the header is
// written with its size at once), counts its children alike and leaves the
// stream where the next child goes.
TEST(ChunkTree, WriteLeafGivesTheBytesOfAChildWrittenAndClosed)
{
    const Bytes data = Hex("0A 0B 0C");
    const uint32_t invalid = 0x01000000 | kLeaf;  // flags bit 0x01
    // Builds the same tree one way or the other: leafCall picks WriteLeaf or the three separate
    // calls, and both results are compared with one expected image.
    const auto write = [&](bool leafCall) {
        CChunkOrphan out = MakeWriter();
        const auto leaf = [&](CChunkBase& parent, uint32_t id, const Bytes& bytes) {
            if (leafCall)
                return parent.WriteLeaf(id, bytes.data(), static_cast<uint32_t>(bytes.size()));
            std::unique_ptr<CChunk> child;
            if (!parent.CreateChunk(child, id)) return false;
            const bool written =
                bytes.empty() ||
                child->WriteBufferRaw(bytes.data(), static_cast<uint32_t>(bytes.size())) ==
                    bytes.size();
            // CloseChunk comes first in the condition so that the child is closed even when its
            // write fell short; a child dropped while open would fail the parent.
            return parent.CloseChunk(child) && written;
        };
        EXPECT_TRUE(leaf(out, kLeaf, data));
        std::unique_ptr<CChunk> plain;
        EXPECT_TRUE(out.CreateChunk(plain, kPlain));
        EXPECT_TRUE(leaf(*plain, kLeaf, data));
        EXPECT_TRUE(leaf(*plain, kLeaf, Bytes()));
        EXPECT_FALSE(leaf(*plain, invalid, data));
        // kPlain is a container id, yet raw bytes may go into it: WriteLeaf does not insist on the
        // leaf flag.
        EXPECT_TRUE(leaf(*plain, kPlain, data));
        // Four, not three: the refused id counts as well, just as CreateChunk uses up a position
        // for it.
        EXPECT_EQ(plain->GetChildCount(), 4u);
        EXPECT_NE(plain->GetState(), CHUNK_FAILED);
        EXPECT_TRUE(out.CloseChunk(plain));
        EXPECT_TRUE(leaf(out, kLeaf, data));
        EXPECT_EQ(out.GetChildCount(), 3u);
        EXPECT_TRUE(out.Rewind());
        return OrphanBytes(out);
    };
    // The plain child's size is 11 + 8 + 11 = 30: two children with three bytes each and an empty
    // one between them. The refused id leaves no bytes.
    const Bytes expected =
        Concat({Header(kLeaf, 3), data, Header(kPlain, 30), Header(kLeaf, 3), data,
                Header(kLeaf, 0), Header(kPlain, 3), data, Header(kLeaf, 3), data});
    EXPECT_EQ(write(false), expected);
    EXPECT_EQ(write(true), expected);
}

TEST(ChunkTree, WriteLeafIntoAFullBufferFailsTheParent)
{
    // The plain child's header takes 8 of the 12 bytes and leaves 4, while the leaf needs 8 + 6 =
    // 14. The buffer and its stream are declared before the orphan, so they outlive it.
    Bytes buffer(12);
    auto memory = CMemory::OverBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()));
    CMemory* stream = memory.get();
    CChunkOrphan out(SChunkHdr(kPlain, 0));
    // The stream must be set and open for writing before the first CreateChunk, which writes a
    // header into it.
    out.SetStream(stream);
    stream->Open(L"", STREAM_MODE_WRITE, nullptr);
    std::unique_ptr<CChunk> plain;
    ASSERT_TRUE(out.CreateChunk(plain, kPlain));
    const Bytes data = Hex("01 02 03 04 05 06");
    EXPECT_FALSE(plain->WriteLeaf(kLeaf, data.data(), static_cast<uint32_t>(data.size())));
    EXPECT_EQ(plain->GetState(), CHUNK_FAILED);
    (void)out.CloseChunk(plain);  // the test checks the failed leaf, not the close
}

TEST(ChunkTree, ChangedFlagsReachTheHeaderAtClose)
{
    CChunkOrphan out = MakeWriter();
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(out.CreateChunk(child, 0x38000030));
    child->Write(uint8_t(1));
    // The header already went out with flags 0x38, so closing must rewrite the flags as well as
    // the size.
    child->SetFlags(0x18);
    ASSERT_TRUE(out.CloseChunk(child));
    ASSERT_TRUE(out.Rewind());
    EXPECT_EQ(OrphanBytes(out), Concat({Header(0x18000030, 1), Hex("01")}));
}

TEST(ChunkTree, DroppedChildFailsItsParent)
{
    CChunkOrphan out = MakeWriter();
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(out.CreateChunk(child, kLeaf));
    child->Write(1);
    // Without CloseChunk the header's size is not filled in, and a reader could not find what
    // follows the child; the parent therefore fails and takes no more children.
    child.reset();
    EXPECT_TRUE(out.HasFailed());
    EXPECT_FALSE(out.CreateChunk(child, kLeaf));
}

TEST(ChunkTree, SecondOpenChildFailsTheParent)
{
    CChunkOrphan out = MakeWriter();
    std::unique_ptr<CChunk> first;
    std::unique_ptr<CChunk> second;
    ASSERT_TRUE(out.CreateChunk(first, kLeaf));
    // Both children would write at the one stream position and mix their bytes, so a parent allows
    // one open child at a time.
    EXPECT_FALSE(out.CreateChunk(second, kLeaf));
    EXPECT_TRUE(out.HasFailed());
    // The first child was let go: dropping it later touches nothing.
    EXPECT_EQ(first->GetOwner(), nullptr);
    first.reset();
    EXPECT_FALSE(out.CloseChunk(second));
}

TEST(ChunkTree, ClosingOverAnOpenGrandchild)
{
    {
        // Writing: the grandchild's size would stay unpatched.
        CChunkOrphan out = MakeWriter();
        std::unique_ptr<CChunk> child;
        std::unique_ptr<CChunk> grandchild;
        ASSERT_TRUE(out.CreateChunk(child, kPlain));
        ASSERT_TRUE(child->CreateChunk(grandchild, kLeaf));
        EXPECT_FALSE(out.CloseChunk(child));
        EXPECT_TRUE(out.HasFailed());
        EXPECT_EQ(grandchild->GetState(), CHUNK_CLOSED);
        EXPECT_EQ(grandchild->GetOwner(), nullptr);
        grandchild->Write(1);
        grandchild.reset();
    }
    {
        // Reading: the grandchild is let go.
        auto in = ContainerOver(Concat({Header(kPlain, 9), Header(kLeaf, 1), Hex("05")}));
        std::unique_ptr<CChunk> child;
        std::unique_ptr<CChunk> grandchild;
        ASSERT_TRUE(in->OpenNextChunk(child));
        ASSERT_TRUE(child->OpenNextChunk(grandchild));
        // Nothing is lost when reading, as the sizes are already in the data, so the close
        // succeeds here where the writing case fails.
        EXPECT_TRUE(in->CloseChunk(child));
        EXPECT_EQ(in->GetState(), CHUNK_READING);
        EXPECT_TRUE(grandchild->HasFailed());
        uint8_t b = 0;
        grandchild->Read(b);
        // The data holds 05, but the detached chunk cannot get at it and b keeps its 0.
        EXPECT_EQ(b, 0);
        grandchild.reset();
    }
}

TEST(ChunkTree, ParentDestroyedBeforeItsChild)
{
    // Declared outside the inner block, so both outlive the orphan and the stream it owns.
    std::unique_ptr<CChunk> child;
    std::unique_ptr<CChunk> grandchild;
    {
        auto out = std::make_unique<CChunkOrphan>(SChunkHdr(kPlain, 16));
        ASSERT_TRUE(out->CreateChunk(child, kPlain));
        ASSERT_TRUE(child->CreateChunk(grandchild, kLeaf));
    }
    // The stream died with the orphan: the children are failed and inert.
    EXPECT_TRUE(child->HasFailed());
    EXPECT_TRUE(grandchild->HasFailed());
    EXPECT_EQ(child->GetStream(), nullptr);
    grandchild->Write(1);
    EXPECT_EQ(grandchild->GetRemaining(), 0u);
    grandchild.reset();
    child.reset();
}

TEST(ChunkTree, DeepChainsOfOpenChildrenAreLetGoInAnyOrder)
{
    // Every child is open inside the one before it, some of them blocks.
    // However the chain is dropped, each node ends failed and detached, the
    // writer fails, and nothing touches a node that is gone.
    constexpr size_t kDepth = 100000;
    // A cleanup that called itself once per level could run out of stack at a depth of 100000, so
    // the chain must be let go without such nesting.
    enum class Order { OutermostFirst, InnermostFirst, WriterFirst };
    const struct {
        const char* name;
        Order order;
    } rows[] = {
        {"outermost child first", Order::OutermostFirst},
        {"innermost child first", Order::InnermostFirst},
        {"writer first, then outermost child first", Order::WriterFirst},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Room for every header (and a block's container) from the start.
        auto out =
            std::make_unique<CChunkOrphan>(SChunkHdr(kPlain, 2 * kDepth * CHUNK_HEADER_SIZE));
        std::vector<std::unique_ptr<CChunk>> chain(kDepth);
        CChunkBase* parent = out.get();
        for (size_t n = 0; n < kDepth; ++n) {
            // Every thousandth node is a block, at n = 999, 1999 and so on, so the chain has 100
            // of them and passes through their containers.
            ASSERT_TRUE(parent->CreateChunk(chain[n], n % 1000 == 999 ? kBlock : kPlain)) << n;
            parent = chain[n].get();
        }
        // A node is detached when it lost its stream, its owner and any open
        // child, and cannot be used any more.
        const auto detached = [&](size_t from, size_t to) {
            for (size_t n = from; n < to; ++n) {
                if (!chain[n]) continue;
                if (!chain[n]->HasFailed() || chain[n]->GetStream() || chain[n]->GetOwner())
                    return false;
            }
            return true;
        };
        switch (row.order) {
        case Order::OutermostFirst:
            // Dropping the outermost node has to reach the 99999 nodes below it, which chain still
            // owns; they are detached, not destroyed.
            chain[0].reset();
            EXPECT_TRUE(out->HasFailed());
            EXPECT_EQ(out->GetOpenChild(), nullptr);
            EXPECT_TRUE(detached(1, kDepth));
            for (auto& node : chain) node.reset();
            break;
        case Order::InnermostFirst:
            for (size_t n = kDepth; n-- > 0;) {
                chain[n].reset();
                // A block's children live in its container, which
                // is the one that fails.
                if (n > 0 && chain[n - 1]->GetId() != kBlock) {
                    ASSERT_TRUE(chain[n - 1]->HasFailed()) << n;
                }
            }
            EXPECT_TRUE(out->HasFailed());
            break;
        case Order::WriterFirst:
            out.reset();
            EXPECT_TRUE(detached(0, kDepth));
            for (auto& node : chain) node.reset();
            break;
        }
        std::unique_ptr<CChunk> next;
        // In the writer-first row out is already gone; in the other two it must refuse further
        // children.
        if (out) {
            EXPECT_FALSE(out->CreateChunk(next, kLeaf));
        }
    }
}

TEST(ChunkTree, RemainingNeverUnderflows)
{
    auto in = ContainerOver(Concat({Header(kLeaf, 4), Hex("01 02 03 04")}));
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(in->OpenNextChunk(child));
    EXPECT_EQ(child->GetRemaining(), 4u);
    // The child's data runs from offset 8 to 12. From position 0 a plain subtraction would give
    // 12, more than the four bytes the child has, so the result must be held at 0.
    in->GetStream()->Seek(0, 0);  // before the child's data
    EXPECT_EQ(child->GetRemaining(), 0u);
    int v = 9;
    child->Read(v);
    EXPECT_EQ(v, 9);
    in->GetStream()->Seek(12, 0);
    EXPECT_EQ(child->GetRemaining(), 0u);
}

TEST(ChunkOrphan, WriteRewindReadAndCopy)
{
    CChunkOrphan scratch(SChunkHdr(kLeaf, 0));
    scratch.Write(0x01020304u).Write(std::string("perf"));
    ASSERT_TRUE(scratch.Rewind());
    EXPECT_EQ(scratch.GetDataSize(), 9u);
    EXPECT_EQ(scratch.GetState(), CHUNK_READING);
    uint32_t v = 0;
    std::string text;
    scratch.Read(v).Read(text);
    EXPECT_EQ(v, 0x01020304u);
    EXPECT_EQ(text, "perf");
    // The reads above went to the end, so the scratch chunk is put back to its start before it is
    // copied.
    ASSERT_TRUE(scratch.Rewind());

    CChunkOrphan out = MakeWriter();
    std::unique_ptr<CChunk> child;
    ASSERT_TRUE(out.CreateChunk(child, 0x18000040));
    uint8_t small[4];
    // The four-byte buffer cannot take the nine bytes. The refusal writes nothing and fails
    // neither chunk, as the next copy still gives exactly nine bytes.
    EXPECT_FALSE(child->CopyChunk(scratch, small, sizeof small));
    EXPECT_TRUE(child->CopyChunk(scratch));
    ASSERT_TRUE(out.CloseChunk(child));
    ASSERT_TRUE(out.Rewind());
    EXPECT_EQ(OrphanBytes(out), Concat({Header(0x18000040, 9), Hex("01 02 03 04 70 65 72 66 00")}));
}

TEST(ChunkOrphan, ReadsCallersBufferInPlaceOrACopy)
{
    Bytes data = Hex("00 00 00 2A");
    // With false the orphan reads data itself, so data must outlive it and must not be
    // reallocated; with true it keeps a copy. The change to data[3] is thus seen by inPlace (0x2B)
    // and not by copy (0x2A).
    CChunkOrphan inPlace(SChunkHdr(kLeaf, 4), data.data(), false);
    CChunkOrphan copy(SChunkHdr(kLeaf, 4), data.data(), true);
    EXPECT_EQ(inPlace.GetBuffer(), data.data());
    EXPECT_NE(copy.GetBuffer(), data.data());
    data[3] = 0x2B;
    int a = 0;
    int b = 0;
    inPlace.Read(a);
    copy.Read(b);
    EXPECT_EQ(a, 0x2B);
    EXPECT_EQ(b, 0x2A);
}

TEST(ChunkOrphan, CopyRefusesADeclaredSizeTheStreamDoesNotHold)
{
    const Bytes data = Hex("01 02 03 04");
    CChunkOrphan source(SChunkHdr(kLeaf, 4), data.data(), false);
    // The header still says 4 bytes while the new stream holds 2, so a copy would come out shorter
    // than declared and is refused.
    auto shorter = CMemory::ReadOnly(data.data(), 2);
    shorter->Open(std::wstring(), STREAM_MODE_READ, nullptr);
    source.SetStream(shorter.get());

    CChunkOrphan out(SChunkHdr(kLeaf, 0));
    EXPECT_FALSE(out.CopyChunk(source));
    // shorter is declared after source and so is destroyed first; source gets its own memory back
    // so that it does not end with a pointer to a stream that is gone.
    source.SetStream(source.GetMemory());
}
