/*
 * Checks a storage that carries one resource's bytes as they are, from the reader item it is
 * created from to the chunk it writes. The tests take an item from MakeItem, or construct the
 * storage directly, and use WriteOne to see the id, data and message that a save gives. Name, bank
 * and position can be changed and reach the resource header, while version and chunk type stay
 * those of the source. Index 0 is the one resource, and index 1 stands for an index out of range.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ResourceHeader.h"
#include "songdb/BlackBoxStorage.h"
#include "songdb/support/EntryTestSupport.h"

using namespace Lumora::Ordivo;
using namespace entrytest;

TEST(BlackBoxStorage, ReadAndWrittenBackUnchanged)
{
    const uint8_t id[4] = {3, 1, 0, 0x00};
    const Bytes data = {1, 2, 3, 4, 5};
    auto item = MakeItem(id, data, kKindGlobal, 2, 5, L"Global");
    auto storage = BlackBoxStorage::CreateBlackBoxStorage(*item);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetName(0), L"Global");
    EXPECT_EQ(storage->GetBank(0), 2);

    Written w = WriteOne(*storage, 0);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ((Bytes(w.id, w.id + 4)), (Bytes{3, 1, 0, 0x00}));
    EXPECT_EQ(w.data, data);

    // Id bytes 3, 1, 0 are chunk type 3, version 1 and release 0. Version 2.0 and type 4 differ
    // from these and are refused, 1.0 is the source's own. The write that follows shows that a
    // refusal leaves no trace.
    EXPECT_FALSE(storage->SetTargetVersion(2, 0));
    EXPECT_FALSE(storage->SetTargetChunkType(4));
    EXPECT_TRUE(storage->SetTargetVersion(1, 0));
    w = WriteOne(*storage, 0);
    EXPECT_TRUE(w.ok) << "still writable";
    EXPECT_EQ(w.data, data);

    uint8_t other[4];
    storage->GetChunkId(other, 1);
    EXPECT_EQ(other[3], 0x7F);
    std::wstring message;
    CChunkOrphan chunk(SChunkHdr(0x00000103u, 0));
    EXPECT_FALSE(storage->WriteItem(chunk, 1, message));
    EXPECT_EQ(message, L"chunk index out of range");
}

TEST(BlackBoxStorage, RenamingReachesTheHeader)
{
    const uint8_t id[4] = {3, 1, 0, 0x10};
    auto item = MakeItem(id, {9}, kKindGlobal, 0, 0, L"Old");
    auto storage = BlackBoxStorage::CreateBlackBoxStorage(*item);
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->SetName(L"New"));
    EXPECT_TRUE(storage->SetBank(4));
    EXPECT_TRUE(storage->SetPosition(6));
    CResourceHeader header;
    storage->GetResourceHeader(header, 0);
    std::wstring name;
    ASSERT_TRUE(header.GetNameW(name));
    EXPECT_EQ(name, L"New");
    EXPECT_EQ(header.key.bank, 4);
    EXPECT_EQ(header.key.position, 6);
    CResourceHeader none;
    storage->GetResourceHeader(none, 1);
    EXPECT_EQ(none.GetNameSize(), 0u);
}

TEST(BlackBoxStorage, CopyOwnsItsBytes)
{
    const uint8_t id[4] = {5, 0, 1, 0x10};
    BlackBoxStorage original(kKindPCMInfo, id, {7, 8, 9}, L"Info");
    std::unique_ptr<BlackBoxStorage> copy(original.Clone());
    EXPECT_TRUE(copy->IsModified());
    EXPECT_EQ(copy->GetKind(0), kKindPCMInfo);
    // Equal bytes at a different address: the clone does not lean on the original's buffer.
    EXPECT_NE(copy->GetData().data(), original.GetData().data());
    EXPECT_EQ(WriteOne(*copy, 0).data, (Bytes{7, 8, 9}));
    EXPECT_EQ(copy->GetSourceVersionRelease(), 0x0001);
}

TEST(BlackBoxStorage, Failures)
{
    const uint8_t id[4] = {3, 1, 0, 0x10};
    EXPECT_EQ(BlackBoxStorage::CreateBlackBoxStorage(*MakeItem(id, {}, 3)), nullptr);
    ChunkedFileReaderItem noChunk;
    EXPECT_EQ(BlackBoxStorage::CreateBlackBoxStorage(noChunk), nullptr);

    BlackBoxStorage empty(kKindGlobal, id, {}, L"E");
    Written w = WriteOne(empty, 0);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.message, L"no data to save");

    // A target the base took over the refusals (through the base setter)
    // is reported with both versions.
    BlackBoxStorage moved(kKindGlobal, id, {1}, L"M");
    // The qualified call goes past the refusal, so the mismatch is left for the write to find. The
    // message prints version, release and type: 2.1.3 against 1.0.3.
    EXPECT_TRUE(moved.SingleResourceStorage::SetTargetVersion(2, 1));
    w = WriteOne(moved, 0);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.message, L"unsupported target version (target=2.1.3, source=1.0.3)");
    EXPECT_EQ(w.id[3], 0x7F);
}
