// Styles and pads: byte-exact round trips of the container's data, kept
// data of a newer version, the failures of a container with nothing to
// write, the performance that travels with a style, and the chunk ids.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mididata/StyleContainer.h"
#include "platform/ChunkNav.h"
#include "mididata/StyleData.h"
#include "platform/ResourceHeader.h"
#include "songdb/SingleStyleStorage.h"
#include "songdb/SongDbReset.h"
#include "songdb/support/EntryTestSupport.h"

using namespace Lumora::Ordivo;
using namespace entrytest;

namespace {

// Checks that styles and pads read from chunk items are written back with the same bytes, and what
// their storages report at the edges. Fixture produces chunk data from a fresh container, Create
// wraps it in an item and hands that to the matching factory, and WriteOne returns the id, data
// and message the tests compare. In the four-byte ids, byte 0 is the chunk type, bytes 1 and 2 are
// version and release, and byte 3 is 0x10 for an item that exists. Bank 1, position 2 and the name
// Pop 1 are defaults in the helpers that the expectations repeat, so they change together.
const uint8_t kStyleId[4] = {6, 0, 0, 0x10};
const uint8_t kPadId[4] = {12, 0, 0, 0x10};
// A legacy performance chunk (version 0, release 2) long enough to carry a
// style reference in data bytes 22 and 23.
const uint8_t kLegacyPerfId[4] = {9, 0, 2, 0x10};

// The reset runs before and after a test, so the order in which tests run should not matter.
class StyleStorageTest : public ::testing::Test {
protected:
    void SetUp() override { SongDbResetForTest(); }
    void TearDown() override { SongDbResetForTest(); }

    // The data a fresh container writes: what an instrument's style holds.
    static Bytes Fixture(bool isStyle)
    {
        // A null data pointer gives a container that can be written. This differs from a non-null
        // pointer with length 0, which NothingToWriteIsAFailure uses to get one with nothing to
        // write.
        CStyleContainer fresh(isStyle ? NstStyleDefaults() : NstPadDefaults(), nullptr, 0);
        EXPECT_TRUE(fresh.SetVersion(5));
        EXPECT_TRUE(fresh.SetName("Pop 1"));
        Bytes out;
        // Write returns 0 when it wrote nothing. ASSERT macros need a void function, so a failure
        // here is only recorded and the test goes on with whatever is in out.
        EXPECT_NE(fresh.Write(out, true, isStyle), 0u);
        return out;
    }

    // The result is null when the factory refuses the item, as it does for empty data.
    static std::unique_ptr<StyleDataStorage> Create(bool isStyle, const Bytes& data, uint8_t bank = 1,
                                                    uint8_t position = 2)
    {
        auto item = MakeItem(isStyle ? kStyleId : kPadId, data, isStyle ? kKindStyle : kKindPad, bank,
                             position, L"Pop 1");
        if (isStyle) return CreateStyleStorage(*item);
        return CreatePadStorage(*item);
    }
};

TEST_F(StyleStorageTest, StylesAndPadsRoundTripByteExact)
{
    struct Row {
        const char* name;
        bool isStyle;
        uint8_t type;
    };
    const Row rows[] = {{"style", true, 6}, {"pad", false, 12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes fixture = Fixture(row.isStyle);
        auto storage = Create(row.isStyle, fixture);
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->GetItemCount(), 1);
        EXPECT_EQ(storage->GetName(0), L"Pop 1");
        EXPECT_EQ(storage->GetBank(0), 1);
        EXPECT_EQ(storage->GetPosition(0), 2);

        const Written first = WriteOne(*storage, 0);
        // The message is wide, and narrowing it character by character stays readable only for
        // plain ASCII text.
        ASSERT_TRUE(first.ok) << std::string(first.message.begin(), first.message.end());
        EXPECT_EQ(first.id[0], row.type);
        EXPECT_EQ(first.id[3], 0x10);
        EXPECT_EQ(first.data, fixture);

        // A second generation, read from the written bytes rather than the fixture, shows that the
        // output is itself valid input.
        auto again = Create(row.isStyle, first.data);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(WriteOne(*again, 0).data, first.data);

        // Clone returns an owning raw pointer, hence the unique_ptr. The copy counts as modified
        // although its bytes equal the original's.
        std::unique_ptr<SingleResourceStorage> copy(storage->Clone());
        EXPECT_TRUE(copy->IsModified());
        EXPECT_EQ(WriteOne(*copy, 0).data, fixture);
    }
}

TEST_F(StyleStorageTest, DataOfANewerVersionIsWrittenBackUnchanged)
{
    struct Row {
        const char* name;
        bool isStyle;
    };
    const Row rows[] = {{"style", true}, {"pad", false}};
    const Bytes newer = {1, 6, 0, 0, 0, 0, 0, 4, 0xDE, 0xAD, 0xBE, 0xEF};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto storage = Create(row.isStyle, newer);
        ASSERT_NE(storage, nullptr);
        // No style could be read, yet the storage exists: the container keeps the 12 bytes as they
        // came and the write below returns them.
        EXPECT_FALSE(storage->GetContainer()->HasStyle());
        const Written w = WriteOne(*storage, 0);
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(w.data, newer);
    }
}

TEST_F(StyleStorageTest, NothingToWriteIsAFailure)
{
    // A container over zero bytes has neither a style nor kept data.
    const uint8_t none = 0;
    // The item has no data of its own. The two storages get their containers passed in, and the
    // factories further down must refuse this same item.
    auto item = MakeItem(kStyleId, {}, kKindStyle);
    SingleStyleStorage style(*item, std::make_unique<CStyleContainer>(NstStyleDefaults(), &none, 0));
    SinglePadStorage pad(*item, std::make_unique<CStyleContainer>(NstPadDefaults(), &none, 0));
    // The casts give both pointers one type, since a braced list of two different pointer types
    // cannot be deduced.
    for (SingleResourceStorage* storage : {static_cast<SingleResourceStorage*>(&style),
                                           static_cast<SingleResourceStorage*>(&pad)}) {
        const Written w = WriteOne(*storage, 0);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.message, L"no style data written");
        EXPECT_TRUE(w.data.empty());
    }

    // Without a container a style has no items at all.
    SingleStyleStorage empty(*item, nullptr);
    EXPECT_EQ(empty.GetItemCount(), 0);
    uint8_t id[4];
    empty.GetChunkId(id, 0);
    // An index without an item is marked by 0x7F in the last id byte, where an existing item has
    // 0x10.
    EXPECT_EQ(id[3], 0x7F);

    // The factories refuse items without data.
    EXPECT_EQ(CreateStyleStorage(*item), nullptr);
    EXPECT_EQ(CreatePadStorage(*item), nullptr);
    ChunkedFileReaderItem noChunk;
    EXPECT_EQ(CreateStyleStorage(noChunk), nullptr);
}

TEST_F(StyleStorageTest, PerformanceFollowsTheStyle)
{
    auto storage = Create(true, Fixture(true), 1, 2);
    auto* style = static_cast<SingleStyleStorage*>(storage.get());
    Bytes legacy(40, 0);
    // Bank 9, position 9 and the name Perf differ from the style's on purpose: the checks below
    // can pass only if the performance takes over the style's values.
    auto perfItem = MakeItem(kLegacyPerfId, legacy, kKindStylePerformance, 9, 9, L"Perf");
    ASSERT_TRUE(style->AttachPerformance(*perfItem, nullptr));
    ASSERT_NE(style->GetPerformance(), nullptr);

    EXPECT_EQ(style->GetItemCount(), 2);
    EXPECT_EQ(style->GetKind(1), kKindStylePerformance);
    EXPECT_EQ(style->GetName(1), L"Pop 1");
    EXPECT_EQ(style->GetBank(1), 1);
    EXPECT_EQ(style->GetPosition(1), 2);
    EXPECT_EQ(style->GetPerformance()->GetStyleBank(), 1);
    EXPECT_EQ(style->GetPerformance()->GetStylePosition(), 2);
    // Item 0 is the style and item 1 the performance, so index 2 is the first one out of range and
    // its kind is 255.
    EXPECT_EQ(style->GetKind(2), 255);

    // Unlike an entry's, the performance takes the style's own bank.
    EXPECT_TRUE(style->SetBank(4));
    EXPECT_TRUE(style->SetPosition(7));
    EXPECT_EQ(style->GetBank(1), 4);
    EXPECT_EQ(style->GetPerformance()->GetStyleBank(), 4);
    EXPECT_EQ(style->GetPerformance()->GetStylePosition(), 7);

    uint8_t id[4];
    style->GetChunkId(id, 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{9, 0, 2, 0x10}));
    style->GetChunkId(id, 2);
    EXPECT_EQ(id[3], 0x7F);
    const Written perf = WriteOne(*style, 1);
    ASSERT_TRUE(perf.ok);
    // The style reference is patched into the existing 40 bytes, not appended: byte 22 becomes the
    // new bank 4 and byte 23 the new position 7.
    ASSERT_EQ(perf.data.size(), legacy.size());
    EXPECT_EQ(perf.data[22], 4);
    EXPECT_EQ(perf.data[23], 7);
    CResourceHeader header;
    style->GetResourceHeader(header, 1);
    EXPECT_EQ(header.key.kind, kKindStylePerformance);

    std::wstring message;
    CChunkOrphan chunk(SChunkHdr(0, 0));
    EXPECT_FALSE(style->WriteItem(chunk, 2, message));
    EXPECT_EQ(message, L"chunk index out of range");

    std::unique_ptr<SingleStyleStorage> copy(style->Clone());
    // The copy takes the performance along, including the reference to bank 4, position 7 set
    // above.
    EXPECT_EQ(copy->GetItemCount(), 2);
    EXPECT_EQ(WriteOne(*copy, 1).data, perf.data);
}

TEST_F(StyleStorageTest, ChunkIdsAndTargets)
{
    auto product = ProductTest::ProductWithVersion(
        "<CHUNK><ARRANGER version='3' release='1'/></CHUNK><BANK name='B' index='2'/>");
    auto bare = ProductTest::ProductWithVersion("<CHUNK/><BANK name='B'/>");
    auto style = Create(true, Fixture(true));
    auto pad = Create(false, Fixture(false));

    style->SetTargetBank(FirstBank(product));
    EXPECT_EQ(style->GetTargetChunkType(0), 6);
    EXPECT_EQ(style->GetTargetVersion(0), 3);
    EXPECT_EQ(style->GetTargetRelease(0), 1);
    uint8_t id[4];
    style->GetChunkId(id, 0);
    // The target is now 3.1, but a style's id still carries 0.0, so the id cannot be used to tell
    // a style's target version.
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{6, 0, 0, 0x10})) << "whatever the target";

    // Without an ARRANGER format the target version stays as read.
    auto other = Create(true, Fixture(true));
    other->SetTargetBank(FirstBank(bare));
    EXPECT_EQ(other->GetTargetVersion(0), 0);
    other->SetTargetBank(nullptr);
    EXPECT_EQ(other->GetTargetChunkType(0), 6);

    // The explicit version is set before the bank, to show that the bank's ARRANGER 3.1 does not
    // replace a pad's 2.4. Unlike a style, a pad puts its target version into the id, giving 12,
    // 2, 4.
    ASSERT_TRUE(pad->SetTargetVersion(2, 4));
    pad->SetTargetBank(FirstBank(product));
    pad->GetChunkId(id, 0);
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{12, 2, 4, 0x10}));
    // A pad has a single item, so index 1 is already out of range.
    pad->GetChunkId(id, 1);
    EXPECT_EQ(id[3], 0x7F);
    EXPECT_EQ(pad->GetKindName(), L"<unknown>");
}

}  // namespace
