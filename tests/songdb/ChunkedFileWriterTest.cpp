// Writing chunked resource files: the layout byte for byte, the compression
// rule, failing items, the Index format of a target, and round trips through
// the reader.
#include "songdb/ChunkedFileWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../platform/ChunkTestSupport.h"
#include "ProductTestHelpers.h"
#include "platform/BigEndian.h"
#include "platform/Chunk.h"
#include "platform/ChunkRoot.h"
#include "platform/ResourceHeader.h"
#include "platform/VQBlockCodec.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/SingleResourceStorage.h"

using namespace Lumora::Ordivo;
using chunktest::Bytes;
using chunktest::Hex;

namespace {

// A storage of one or more items, each a run of bytes written as it stands.
class ByteStorage : public SingleResourceStorage {
public:
    ByteStorage(uint8_t kind, const std::wstring& name, std::vector<Bytes> items)
        : SingleResourceStorage(kind, name, true), data(std::move(items))
    {
        EXPECT_TRUE(SetBank(0));
        EXPECT_TRUE(SetPosition(3));
        EXPECT_TRUE(SetTargetChunkType(8));
        EXPECT_TRUE(SetTargetVersion(1, 0));
    }
    // An item read from a file: its data and its chunk's flags come back as
    // they were read.
    explicit ByteStorage(const ChunkedFileReaderItem& item) : SingleResourceStorage(item, true)
    {
        if (CChunkOrphan* chunk = item.GetChunk()) {
            data.push_back(chunktest::OrphanBytes(*chunk));
            flags = chunk->GetFlags() & static_cast<uint8_t>(~CHUNK_FLAG_COMPRESSED);
            if (item.raw) flags = chunk->GetFlags();
        }
    }

    SingleResourceStorage* Clone() const override { return new ByteStorage(*this); }
    int GetItemCount() const override { return static_cast<int>(data.size()); }
    void GetChunkId(uint8_t out[4], int item) const override
    {
        SingleResourceStorage::GetChunkId(out, item);
        if (item >= 0 && item < GetItemCount()) out[3] = flags;
    }
    bool WriteItem(CChunk& chunk, int item, std::wstring& message) override
    {
        ++calls;
        if (item == failingItem || calls == failingCall) {
            message = L"disk full";
            return false;
        }
        const Bytes& bytes = data[static_cast<size_t>(item)];
        return chunk.WriteBufferRaw(bytes.data(), static_cast<uint32_t>(bytes.size())) ==
               bytes.size();
    }

    std::vector<Bytes> data;
    uint8_t flags = 0x18;
    int failingItem = -1;
    int failingCall = -1;  // the n-th call of WriteItem fails
    int calls = 0;
};

// The exporter's side: compression through the "VQ" codec or a scripted
// block size, an optional target, and the error lines.
class Owner : public IChunkedFileWriterOwner {
public:
    bool IsCompressionOn() const override { return compression; }
    uint32_t Compress(const void* input, uint32_t size, void* output) override
    {
        ++compressCalls;
        if (scriptedSize >= 0) {
            std::fill_n(static_cast<uint8_t*>(output), scriptedSize, uint8_t{0xCC});
            return static_cast<uint32_t>(scriptedSize);
        }
        CVQBlockCodec codec;
        return static_cast<uint32_t>(codec.Compress(input, size, output, 3, 1));
    }
    const CProductVersion* GetTargetVersion() const override { return target; }
    void AddError(const std::wstring& text) override { errors.push_back(text); }

    bool compression = true;
    int scriptedSize = -1;
    int compressCalls = 0;
    const CProductVersion* target = nullptr;
    std::vector<std::wstring> errors;
};

Bytes Payload(size_t n, uint8_t seed)
{
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + (i % 5));
    return out;
}

// Data that does not compress.
Bytes Noise(size_t n, uint32_t seed)
{
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = static_cast<uint8_t>(seed >> 16);
    }
    return out;
}

std::shared_ptr<ByteStorage> Storage(const std::wstring& name, std::vector<Bytes> items)
{
    return std::make_shared<ByteStorage>(kKindTuneDeckEntry, name, std::move(items));
}

Bytes WriteMemory(ChunkedFileWriter& writer, bool expectOk = true)
{
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    EXPECT_EQ(writer.WriteToMemory(data, size), expectOk);
    return data ? Bytes(data.get(), data.get() + size) : Bytes();
}

Bytes ReadPath(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring WidePath(const std::string& path) { return std::wstring(path.begin(), path.end()); }

struct ChunkView {
    uint8_t id[4];
    Bytes data;
};

// The root's children after the tag chunk, seek table included.
std::vector<ChunkView> Children(const Bytes& file)
{
    std::vector<ChunkView> out;
    size_t offset = 8;
    offset += 8 + GetBE32(file.data() + offset + 4);  // tag chunk
    while (offset + 8 <= file.size()) {
        ChunkView view;
        std::copy(file.begin() + static_cast<std::ptrdiff_t>(offset),
                  file.begin() + static_cast<std::ptrdiff_t>(offset + 4), view.id);
        const uint32_t size = GetBE32(file.data() + offset + 4);
        view.data.assign(file.begin() + static_cast<std::ptrdiff_t>(offset + 8),
                         file.begin() + static_cast<std::ptrdiff_t>(offset + 8 + size));
        out.push_back(view);
        offset += 8 + size;
    }
    return out;
}

std::vector<std::shared_ptr<ChunkedFileReaderItem>> ReadItems(const Bytes& file)
{
    ChunkedFileReader reader;
    EXPECT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
    std::vector<std::shared_ptr<ChunkedFileReaderItem>> items;
    while (auto item = reader.NextItem()) items.push_back(item);
    return items;
}

}  // namespace

TEST(ChunkedFileWriter, WritesTheLayoutByteForByte)
{
    Owner owner;
    owner.compression = false;
    ChunkedFileWriter writer(owner);
    auto storage = Storage(L"Ab", {Hex("11 22 33")});
    writer.Add(storage);
    EXPECT_EQ(writer.GetStorage(0), storage);
    EXPECT_EQ(writer.GetStorage(1), nullptr);

    CResourceHeader header;
    storage->GetResourceHeader(header, 0);
    Bytes record(header.GetSize());
    EXPECT_NE(header.Write(record.data()), 0u);
    ASSERT_EQ(record.size(), 24u);  // version 0 format without a target

    const Bytes expected = chunktest::Concat({
        Hex("01 00 01 14 00 00 00 5B"),  // root, 91 data bytes
        Hex("02 00 00 18 00 00 00 0C 0B 00 00 00 00 00 00"), Bytes{'L', 'U', 'M', 'F', 0},
        Hex("05 00 00 18 00 00 00 18"), record,   // Index at 28
        Hex("08 01 00 18 00 00 00 03 11 22 33"),  // item at 60
        // clang-format off
        Hex("FE 00 00 18 00 00 00 14"), Bytes{'L', 'B', 'E', 'G'},
        Hex("00 00 00 1C 00 00 00 3C"), Bytes{'L', 'E', 'N', 'D'}, Hex("00 00 00 02"),
        // clang-format on
    });
    EXPECT_EQ(WriteMemory(writer), expected);
    EXPECT_TRUE(owner.errors.empty());
    // The same writer writes the same image again.
    EXPECT_EQ(WriteMemory(writer), expected);
}

TEST(ChunkedFileWriter, CompressesOnlyBelowThreeQuartersOfTheData)
{
    struct Case {
        bool compression;
        int blockSize;  // what the compressor answers
        bool compressed;
    } cases[] = {
        {true, 74, true},   {true, 75, false},  // exactly three quarters does not pay
        {true, 0, false},                       // the compressor failed
        {true, 100, false}, {false, 10, false},
    };
    for (const Case& c : cases) {
        Owner owner;
        owner.compression = c.compression;
        owner.scriptedSize = c.blockSize;
        ChunkedFileWriter writer(owner);
        writer.Add(Storage(L"X", {Payload(100, 1)}));
        const auto children = Children(WriteMemory(writer));
        ASSERT_EQ(children.size(), 3u);
        const ChunkView& item = children[1];
        EXPECT_EQ((item.id[3] & 0x20) != 0, c.compressed) << c.blockSize;
        EXPECT_EQ(item.data,
                  c.compressed ? Bytes(static_cast<size_t>(c.blockSize), 0xCC) : Payload(100, 1))
            << c.blockSize;
        EXPECT_EQ(owner.compressCalls, c.compression ? 1 : 0);
        EXPECT_TRUE(owner.errors.empty());
    }
}

TEST(ChunkedFileWriter, DataAlreadyABlockOrNotCompressibleIsNeverCompressed)
{
    Owner owner;
    ChunkedFileWriter writer(owner);
    const Bytes opaque = Payload(200, 3);
    auto raw = Storage(L"Opaque", {opaque});
    raw->flags = 0x60;
    auto block = Storage(L"Block", {opaque});
    block->flags = 0x38;
    auto plain = Storage(L"Plain", {opaque});
    plain->SetCompressible(false);
    writer.Add(raw);
    writer.Add(block);
    writer.Add(plain);
    const auto children = Children(WriteMemory(writer));
    ASSERT_EQ(children.size(), 5u);
    const uint8_t flags[] = {0x60, 0x38, 0x18};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(children[1 + k].id[3], flags[k]) << k;
        EXPECT_EQ(children[1 + k].data, opaque) << k;
    }
    EXPECT_EQ(owner.compressCalls, 0);
}

TEST(ChunkedFileWriter, AStorageOfTwoItemsGivesTwoChunksAndTwoHeaders)
{
    Owner owner;
    owner.compression = false;
    ChunkedFileWriter writer(owner);
    writer.Add(Storage(L"First", {Payload(4, 1)}));
    writer.Add(Storage(L"Entry", {Payload(5, 2), Payload(6, 3)}));
    writer.Add(Storage(L"Last", {Payload(7, 4)}));
    const auto items = ReadItems(WriteMemory(writer));
    ASSERT_EQ(items.size(), 4u);
    const char* names[] = {"First", "Entry", "Entry", "Last"};
    for (size_t k = 0; k < 4; ++k) {
        std::string name;
        EXPECT_TRUE(items[k]->header.GetNameA(name));
        EXPECT_EQ(name, names[k]);
        EXPECT_EQ(chunktest::OrphanBytes(*items[k]->GetChunk()),
                  Payload(4 + k, static_cast<uint8_t>(k + 1)));
    }
}

TEST(ChunkedFileWriter, ARefusedItemFailsTheWriteUnlessTheCallerLeavesItOut)
{
    using ERefused = ChunkedFileWriter::ERefused;
    struct Case {
        const char* name;
        bool emptyItem;  // the storage writes nothing instead of failing
        const wchar_t* line;
    } cases[] = {
        {"failing", false,
         L"Error creating chunk n. 1 for resource n. 1 (TuneDeck Song'Entry'): disk full"},
        {"empty", true,
         L"Error creating chunk n. 1 for resource n. 1 (TuneDeck Song'Entry'): no data written"},
    };
    const std::string path = ::testing::TempDir() + "writer_failing.tdd";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        ChunkedFileWriter writer(owner);
        writer.Add(Storage(L"First", {Payload(40, 1)}));
        auto entry = Storage(L"Entry", {Payload(40, 2), c.emptyItem ? Bytes() : Payload(40, 3)});
        if (!c.emptyItem) entry->failingItem = 1;
        writer.Add(entry);
        writer.Add(Storage(L"Last", {Payload(40, 4)}));

        // By default nothing is written, and the item is named.
        std::remove(path.c_str());
        EXPECT_TRUE(WriteMemory(writer, false).empty());
        EXPECT_EQ(owner.errors,
                  (std::vector<std::wstring>{c.line, L"Nothing written: 1 item refused"}));
        owner.errors.clear();
        EXPECT_FALSE(writer.WriteToFile(WidePath(path)));
        EXPECT_EQ(owner.errors,
                  (std::vector<std::wstring>{
                      c.line, L"Nothing written: 1 item refused; the file on disk is unchanged"}));
        EXPECT_FALSE(std::filesystem::exists(path));

        // Left out on the caller's word: the file holds every other item
        // under its own header, with a valid seek table, and the line names
        // the one left out.
        owner.errors.clear();
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;
        ASSERT_TRUE(writer.WriteToMemory(data, size, ERefused::LeaveOut));
        const Bytes image(data.get(), data.get() + size);
        ASSERT_TRUE(writer.WriteToFile(WidePath(path), ERefused::LeaveOut));
        EXPECT_EQ(owner.errors, (std::vector<std::wstring>{c.line, c.line}));
        const Bytes onDisk = ReadPath(path);
        std::remove(path.c_str());
        EXPECT_EQ(onDisk, image);

        ChunkedFileReader reader;
        ASSERT_TRUE(reader.Open(onDisk.data(), static_cast<uint32_t>(onDisk.size())));
        EXPECT_EQ(reader.GetIndexCount(), 3);
        std::vector<Bytes> seen;
        while (auto item = reader.NextItem())
            seen.push_back(chunktest::OrphanBytes(*item->GetChunk()));
        EXPECT_EQ(seen, (std::vector<Bytes>{Payload(40, 1), Payload(40, 2), Payload(40, 4)}));
        EXPECT_EQ(reader.GetSkippedCount(), 0u);
        CMemoryChunk root(static_cast<const void*>(onDisk.data()),
                          static_cast<uint32_t>(onDisk.size()));
        ASSERT_TRUE(root.LoadSeekTable());
        EXPECT_EQ(root.GetSeekTable().size(), 4u);
    }
}

TEST(ChunkedFileWriter, EachItemIsBuiltOnceAndEveryItemLeftOutIsReported)
{
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "file" : "memory");
        Owner owner;
        owner.compression = false;
        ChunkedFileWriter writer(owner);
        auto first = Storage(L"A", {Payload(9, 1)});
        first->failingItem = 0;
        auto second = Storage(L"B", {Payload(9, 2)});
        auto third = Storage(L"C", {Payload(9, 3)});
        third->failingItem = 0;
        auto fourth = Storage(L"D", {Payload(9, 4)});
        for (const auto& storage : {first, second, third, fourth}) writer.Add(storage);

        const std::string path = ::testing::TempDir() + "writer_built_once.tdd";
        Bytes file;
        if (toFile) {
            EXPECT_TRUE(writer.WriteToFile(WidePath(path), ChunkedFileWriter::ERefused::LeaveOut));
            file = ReadPath(path);
            std::remove(path.c_str());
        } else {
            std::unique_ptr<uint8_t[]> data;
            uint32_t size = 0;
            EXPECT_TRUE(writer.WriteToMemory(data, size, ChunkedFileWriter::ERefused::LeaveOut));
            file.assign(data.get(), data.get() + size);
        }
        // One line for each item left out, none for anything else.
        ASSERT_EQ(owner.errors.size(), 2u);
        EXPECT_EQ(owner.errors[0],
                  L"Error creating chunk n. 0 for resource n. 0 (TuneDeck Song'A'): disk full");
        EXPECT_EQ(owner.errors[1],
                  L"Error creating chunk n. 0 for resource n. 2 (TuneDeck Song'C'): disk full");
        for (const auto& storage : {first, second, third, fourth}) EXPECT_EQ(storage->calls, 1);

        // The file holds B and D under their own headers.
        std::vector<std::string> names;
        for (const auto& item : ReadItems(file)) {
            std::string name;
            EXPECT_TRUE(item->header.GetNameA(name));
            names.push_back(name + ":" +
                            std::to_string(chunktest::OrphanBytes(*item->GetChunk())[0]));
        }
        EXPECT_EQ(names, (std::vector<std::string>{"B:2", "D:4"}));
    }
}

TEST(ChunkedFileWriter, AnItemUnderTheIdOfTheFilesOwnChunksIsRefused)
{
    const struct {
        const char* name;
        uint8_t type, version, release;
        bool compression;
        const wchar_t* reason;  // null: written
    } rows[] = {
        {"the seek table's", 0xFE, 0, 0, false,
         L"its chunk id FE 00 00 18 is that of the seek table of the file"},
        {"the seek table's, compressed", 0xFE, 0, 0, true,
         L"its chunk id FE 00 00 38 is that of the seek table of the file"},
        {"the tag chunk's", 2, 0, 0, false,
         L"its chunk id 02 00 00 18 is that of the tag chunk of the file"},
        {"type FE of another version", 0xFE, 1, 0, false, nullptr},
        {"type 2 of another release", 2, 0, 1, true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Owner owner;
        owner.compression = row.compression;
        ChunkedFileWriter writer(owner);
        writer.Add(Storage(L"Before", {Payload(300, 1)}));
        auto odd = Storage(L"Odd", {Payload(300, 2)});
        EXPECT_TRUE(odd->SetTargetChunkType(row.type));
        // No row's version is 255, 255, the one refused.
        (void)odd->SetTargetVersion(row.version, row.release);
        writer.Add(odd);
        writer.Add(Storage(L"After", {Payload(300, 3)}));
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;
        const bool written = writer.WriteToMemory(data, size);
        EXPECT_EQ(written, row.reason == nullptr);
        if (!row.reason) {
            // What the writer answers as written reads back whole.
            EXPECT_EQ(ReadItems(Bytes(data.get(), data.get() + size)).size(), 3u);
            EXPECT_TRUE(owner.errors.empty());
            continue;
        }
        const std::wstring line =
            L"Error creating chunk n. 0 for resource n. 1 (TuneDeck Song'Odd'): " +
            std::wstring(row.reason);
        EXPECT_EQ(owner.errors,
                  (std::vector<std::wstring>{line, L"Nothing written: 1 item refused"}));
        // Left out, the others read back.
        ASSERT_TRUE(writer.WriteToMemory(data, size, ChunkedFileWriter::ERefused::LeaveOut));
        const auto items = ReadItems(Bytes(data.get(), data.get() + size));
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(chunktest::OrphanBytes(*items[1]->GetChunk()), Payload(300, 3));
    }
}

TEST(ChunkedFileWriter, AnOutputThatRefusesBytesFailsTheWriteWithOneLine)
{
    Owner owner;
    owner.compression = false;
    ChunkedFileWriter writer(owner);
    writer.Add(Storage(L"Small", {Payload(10, 1)}));
    auto big = Storage(L"Big", {Noise(500, 3)});
    writer.Add(big);
    // A fixed buffer that holds the Index but not the second item.
    std::vector<uint8_t> buffer(160);
    CMemoryChunk root(buffer.data(), static_cast<uint32_t>(buffer.size()), 0, 0, 0, 0, "LUMF");
    EXPECT_FALSE(writer.Write(root));
    EXPECT_EQ(owner.errors,
              std::vector<std::wstring>{L"Error writing the resource file (write error)"});
    EXPECT_EQ(big->calls, 1);
}

TEST(ChunkedFileWriter, TheTargetChoosesTheIndexFormat)
{
    struct Case {
        const char* index;
        uint8_t version;
        uint8_t release;
    } cases[] = {
        {"<INDEX id='5' version='0' release='0'/>", 0, 0},
        {"<INDEX id='5' version='1' release='0'/>", 1, 0},
        {"<INDEX id='5' version='1' release='1'/>", 1, 1},
    };
    for (const Case& c : cases) {
        auto product = ProductTest::ProductWithVersion(std::string("<CHUNK>") + c.index +
                                                       "</CHUNK><BANK name='B'/>");
        CProductVersion* version = product->GetVersion(0);
        ASSERT_NE(version, nullptr);
        Owner owner;
        owner.target = version;
        ChunkedFileWriter writer(owner);
        for (const wchar_t* name : {L"One", L"Two \u00e9"}) {
            auto storage = Storage(name, {Payload(8, 1)});
            storage->SetTargetBank(version->GetBank(0));
            writer.Add(storage);
        }
        const Bytes file = WriteMemory(writer);
        const auto children = Children(file);
        ASSERT_EQ(children.size(), 4u);
        EXPECT_EQ(children[0].id[0], 5);
        EXPECT_EQ(children[0].id[1], c.version);
        EXPECT_EQ(children[0].id[2], c.release);
        EXPECT_EQ(children[0].id[3], 0x18);
        if (c.version == 0) {
            EXPECT_EQ(children[0].data.size(), 48u);  // two records of 24 bytes
        }

        ChunkedFileReader reader;
        ASSERT_TRUE(reader.Open(file.data(), static_cast<uint32_t>(file.size())));
        ASSERT_EQ(reader.GetIndexCount(), 2);
        std::wstring name;
        EXPECT_TRUE(reader.GetIndexEntry(1)->GetNameW(name));
        EXPECT_EQ(name, L"Two \u00e9");
    }
}

TEST(ChunkedFileWriter, RoundTripsByteForByteThroughTheReader)
{
    // Plain, compressed (pays), incompressible (stays plain), raw and an
    // entry with its performance: written, read into storages, written again.
    Owner owner;
    ChunkedFileWriter writer(owner);
    writer.Add(Storage(L"Plain", {Payload(6, 1)}));  // a block could not be smaller
    writer.Add(Storage(L"Packed", {Payload(600, 2)}));
    writer.Add(Storage(L"Noise", {Noise(300, 7)}));
    auto raw = Storage(L"Raw", {Payload(90, 4)});
    raw->flags = 0x60;
    writer.Add(raw);
    writer.Add(Storage(L"Entry", {Payload(120, 5), Payload(700, 6)}));
    const Bytes first = WriteMemory(writer);
    const auto children = Children(first);
    ASSERT_EQ(children.size(), 8u);
    const uint8_t flags[] = {0x18, 0x38, 0x18, 0x60, 0x38, 0x38};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(children[1 + k].id[3], flags[k]) << k;

    ChunkedFileWriter again(owner);
    for (const auto& item : ReadItems(first)) {
        ASSERT_TRUE(item->IsValid());
        again.Add(std::make_shared<ByteStorage>(*item));
    }
    const Bytes second = WriteMemory(again);
    EXPECT_EQ(second, first);

    // The file form holds the same bytes.
    const std::string path = ::testing::TempDir() + "writer_roundtrip.tdd";
    ASSERT_TRUE(again.WriteToFile(std::wstring(path.begin(), path.end())));
    std::ifstream in(path, std::ios::binary);
    const Bytes onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(onDisk, first);
    EXPECT_TRUE(owner.errors.empty());
}

TEST(ChunkedFileWriter, AFileThatCannotBeCreatedFailsAtTheIndexChunk)
{
    Owner owner;
    ChunkedFileWriter writer(owner);
    writer.Add(Storage(L"X", {Payload(10, 1)}));
    EXPECT_FALSE(writer.WriteToFile(L"/nonexistent/folder/BANK01.TDD"));
    EXPECT_EQ(owner.errors, std::vector<std::wstring>{L"Error creating the Index chunk"});
}

// Into a folder held open, the file takes the name given, in that folder;
// the path only names it in words: nothing is written where it points, and
// the file written is told by that folder and name.
TEST(ChunkedFileWriter, AFileWrittenThroughAFolderHeldLandsThereUnderTheNameGiven)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "writer_held";
    fs::remove_all(root);
    fs::create_directories(root / "held");
    fs::create_directories(root / "named");
    const int folder = ::open((root / "held").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    Owner owner;
    ChunkedFileWriter writer(owner);
    writer.Add(Storage(L"X", {Payload(10, 1)}));
    const std::wstring shown = WidePath((root / "named" / "OTHER.TDD").string());
    EXPECT_TRUE(writer.WriteToFile(folder, "BANK01.TDD", shown));
    EXPECT_EQ(writer.GetWritten().folder, folder);
    EXPECT_EQ(writer.GetWritten().name, "BANK01.TDD");
    EXPECT_EQ(writer.GetWritten().path, shown);
    ::close(folder);
    EXPECT_TRUE(fs::is_regular_file(root / "held" / "BANK01.TDD"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "held"), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(root / "named"));
    EXPECT_TRUE(owner.errors.empty());
    fs::remove_all(root);
}

TEST(ChunkedFileWriter, RawPlainAndCompressedItemsRoundTripThroughOneFile)
{
    // Every item compresses well; only the one that may be compressed is.
    Owner owner;
    ChunkedFileWriter writer(owner);
    auto raw = Storage(L"Raw", {Payload(600, 1)});
    raw->flags = 0x58;  // raw, and the storage would allow compression
    auto plain = Storage(L"Plain", {Payload(600, 2)});
    plain->SetCompressible(false);
    auto packed = Storage(L"Packed", {Payload(600, 3)});
    for (const auto& storage : {raw, plain, packed}) writer.Add(storage);

    const std::string path = ::testing::TempDir() + "writer_raw.tdd";
    ASSERT_TRUE(writer.WriteToFile(WidePath(path)));
    const Bytes first = ReadPath(path);
    EXPECT_EQ(owner.compressCalls, 1);
    const auto children = Children(first);
    ASSERT_EQ(children.size(), 5u);
    const uint8_t flags[] = {0x58, 0x18, 0x38};
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(children[1 + k].id[3], flags[k]) << k;
    EXPECT_EQ(children[1].data, Payload(600, 1));  // carried byte for byte

    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(WidePath(path)));
    ChunkedFileWriter again(owner);
    uint8_t seed = 1;
    while (auto item = reader.NextItem()) {
        ASSERT_TRUE(item->IsValid());
        EXPECT_EQ(chunktest::OrphanBytes(*item->GetChunk()), Payload(600, seed)) << int(seed);
        auto storage = std::make_shared<ByteStorage>(*item);
        storage->SetCompressible(seed != 2);  // as the plain item's storage said
        again.Add(storage);
        ++seed;
    }
    EXPECT_EQ(seed, 4);
    ASSERT_TRUE(again.WriteToFile(WidePath(path)));
    EXPECT_EQ(ReadPath(path), first);
    std::remove(path.c_str());
    EXPECT_TRUE(owner.errors.empty());
}

namespace {

// A bank saved once, then saved again with more items while something makes
// the output fail. Everything is checked here, without test macros, so that
// the same scenario can run in a child process; the answer is empty when all
// held, else what did not.
std::string SaveAgainWhileTheOutputFails(const std::string& folder,
                                         const std::function<void()>& breakOutput,
                                         const std::function<void()>& mendOutput,
                                         const std::wstring& reason)
{
    const std::string path = folder + "/BANK01.TDD";
    std::vector<std::shared_ptr<ByteStorage>> storages;
    for (uint32_t k = 0; k < 5; ++k)
        storages.push_back(Storage(L"Song " + std::to_wstring(k), {Noise(10000, 11 + k)}));

    Owner owner;
    owner.compression = false;
    ChunkedFileWriter before(owner);
    before.Add(storages[0]);
    before.Add(storages[1]);
    if (!before.WriteToFile(WidePath(path))) return "the first save failed";
    const Bytes previous = ReadPath(path);

    ChunkedFileWriter after(owner);
    for (const auto& storage : storages) after.Add(storage);
    breakOutput();
    const bool saved = after.WriteToFile(WidePath(path));
    mendOutput();

    std::string problems;
    if (saved) problems += "the second save succeeded; ";
    if (ReadPath(path) != previous) problems += "the previous file changed; ";
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++entries;
    }
    // clang-format off
    if (entries != 1) problems += "the temporary was left behind; ";
    const std::wstring expected = L"Error writing the file (" + reason + L"); the file on disk is unchanged";
    // clang-format on
    if (owner.errors != std::vector<std::wstring>{expected}) {
        // clang-format off
        problems += "error lines:";
        for (const auto& line : owner.errors) problems += " [" + std::string(line.begin(), line.end()) + "]";
        problems += "; ";
        // clang-format on
    }
    // Every item was built for the second save exactly once.
    for (size_t k = 0; k < storages.size(); ++k)
        if (storages[k]->calls != (k < 2 ? 2 : 1))
            problems += "item " + std::to_string(k) + " built again; ";
    return problems;
}

class SaveFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        folder = ::testing::TempDir() + "td_save_" + std::to_string(::getpid()) + "_" +
                 std::to_string(random());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
};

TEST_F(SaveFailureTest, AFileSizeLimitLeavesThePreviousFileIntact)
{
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {};
    struct sigaction previousAction {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    // The previous file (about 20,000 bytes) fits, its successor does not.
    rlimit limited = saved;
    limited.rlim_cur = 30000;
    const std::string problems = SaveAgainWhileTheOutputFails(
        folder, [&] { ::setrlimit(RLIMIT_FSIZE, &limited); },
        [&] { ::setrlimit(RLIMIT_FSIZE, &saved); }, L"write error");
    ::sigaction(SIGXFSZ, &previousAction, nullptr);
    rlimit now{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &now), 0);
    EXPECT_EQ(now.rlim_cur, saved.rlim_cur);
    EXPECT_EQ(problems, "");
}

// Makes `folder` a tmpfs of 64 KB in a mount namespace of this process
// alone; the mount goes away with the process. Only for a child process.
std::string MountTinyFileSystem(const std::string& folder)
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount, a user namespace may grant it.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "no mount namespace";
        const auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) ==
                                           static_cast<ssize_t>(text.size());
            if (fd >= 0) ::close(fd);
            return ok;
        };
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "no user mapping";
    }
    // Private, so that the mount never reaches the parent's namespace.
    // clang-format off
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "no private mounts";
    if (::mount("tdtest", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return "no tmpfs";
    return "";
    // clang-format on
}

TEST_F(SaveFailureTest, AFullDiskLeavesThePreviousFileIntact)
{
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        std::string answer = MountTinyFileSystem(folder);
        if (answer.empty())
            answer = "ran:" + SaveAgainWhileTheOutputFails(
                                  folder, [] {}, [] {}, L"out of space");
        else
            answer = "skip:" + answer;
        // A child about to exit has no one to tell of a failed write.
        (void)!::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, buffer + n);
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << answer;
    if (answer.rfind("skip:", 0) == 0)
        GTEST_SKIP() << "cannot make a small file system: " << answer.substr(5);
    ASSERT_EQ(answer.rfind("ran:", 0), 0u) << answer;
    EXPECT_EQ(answer.substr(4), "");
}

TEST_F(SaveFailureTest, ARefusedItemLeavesThePreviousFileByteForByte)
{
    const std::string path = folder + "/BANK01.TDD";
    Owner owner;
    owner.compression = false;
    std::vector<std::shared_ptr<ByteStorage>> storages;
    for (uint8_t k = 0; k < 3; ++k)
        storages.push_back(Storage(L"Song " + std::to_wstring(k), {Payload(50, k)}));
    ChunkedFileWriter before(owner);
    before.Add(storages[0]);
    ASSERT_TRUE(before.WriteToFile(WidePath(path)));
    const Bytes previous = ReadPath(path);

    storages[1]->failingItem = 0;
    ChunkedFileWriter after(owner);
    for (const auto& storage : storages) after.Add(storage);
    const std::wstring refused =
        L"Error creating chunk n. 0 for resource n. 1 (TuneDeck Song'Song 1'): disk full";
    EXPECT_FALSE(after.WriteToFile(WidePath(path)));
    EXPECT_EQ(owner.errors,
              (std::vector<std::wstring>{
                  refused, L"Nothing written: 1 item refused; the file on disk is unchanged"}));
    EXPECT_EQ(ReadPath(path), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);

    // Writing without it is the caller's choice.
    owner.errors.clear();
    EXPECT_TRUE(after.WriteToFile(WidePath(path), ChunkedFileWriter::ERefused::LeaveOut));
    EXPECT_EQ(owner.errors, std::vector<std::wstring>{refused});
    std::vector<Bytes> seen;
    for (const auto& item : ReadItems(ReadPath(path)))
        seen.push_back(chunktest::OrphanBytes(*item->GetChunk()));
    EXPECT_EQ(seen, (std::vector<Bytes>{Payload(50, 0), Payload(50, 2)}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SaveFailureTest, ATargetThatCannotBeReplacedStaysAsItWas)
{
    // A folder where the file should go: it is swapped back at the very end.
    const std::string path = folder + "/BANK01.TDD";
    std::filesystem::create_directories(path + "/inside");
    Owner owner;
    ChunkedFileWriter writer(owner);
    writer.Add(Storage(L"X", {Payload(10, 1)}));
    EXPECT_FALSE(writer.WriteToFile(WidePath(path)));
    EXPECT_EQ(owner.errors, std::vector<std::wstring>{L"The entry '" + WidePath(path) +
                                                      L"' is no file this write may replace; "
                                                      L"it was kept as it is"});
    EXPECT_TRUE(writer.WasReplaced());
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// A failed write keeps the system's reason, for the caller that says it;
// a failure the error lines say in full (another program's entry under
// the name) has none, and a write that succeeds clears it.
TEST_F(SaveFailureTest, AFailedWriteKeepsTheSystemsReason)
{
    const struct {
        const char* what;
        std::string path;
        int reason;
    } rows[] = {
        {"a folder that is not there", folder + "/missing/BANK01.TDD", ENOENT},
        {"a name too long", folder + "/" + std::string(300, 'N') + ".TDD", ENAMETOOLONG},
        {"a folder under the name", folder + "/TAKEN.TDD", 0},
    };
    std::filesystem::create_directories(folder + "/TAKEN.TDD/inside");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Owner owner;
        ChunkedFileWriter writer(owner);
        writer.Add(Storage(L"X", {Payload(10, 1)}));
        EXPECT_FALSE(writer.WriteToFile(WidePath(row.path)));
        EXPECT_EQ(writer.GetWriteError(), row.reason);
        EXPECT_TRUE(writer.WriteToFile(WidePath(folder + "/BANK01.TDD")));
        EXPECT_EQ(writer.GetWriteError(), 0);
    }
}

// The writer writes a file only through the descriptor that created its
// temporary: a link to a file outside, put in place of the temporary before
// anything is written, or in place of the file right after it took its
// name, gets none of its bytes. The write fails with one line naming the
// file, the previous file keeps its bytes where the rename did not happen,
// and the link stays as it was put there.
TEST_F(SaveFailureTest, ALinkPutInPlaceOfTheFileGetsNothingWrittenThroughIt)
{
    class Planting : public ISafeFileSaveListener {
    public:
        ESafeSaveStep at = ESafeSaveStep::Created;
        std::string outside;
        bool planted = false;
        void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
        {
            if (step != at || planted) return;
            planted = ::unlinkat(folder, name.c_str(), 0) == 0 &&
                      ::symlinkat(outside.c_str(), folder, name.c_str()) == 0;
        }
    };
    for (const ESafeSaveStep at : {ESafeSaveStep::Created, ESafeSaveStep::Renamed}) {
        SCOPED_TRACE(at == ESafeSaveStep::Created ? "the temporary" : "the file after its rename");
        const std::string path = folder + "/BANK01.TDD";
        const std::string outside = folder + "/outside";
        std::ofstream(outside, std::ios::binary | std::ios::trunc) << "outside bytes";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "previous";
        Owner owner;
        ChunkedFileWriter writer(owner);
        writer.Add(Storage(L"X", {Payload(1000, 1)}));
        Planting planting;
        planting.at = at;
        planting.outside = outside;
        writer.SetSaveListener(&planting);
        EXPECT_FALSE(writer.WriteToFile(WidePath(path)));
        EXPECT_TRUE(planting.planted);
        EXPECT_TRUE(writer.WasReplaced());
        EXPECT_EQ(owner.errors, std::vector<std::wstring>{L"The file '" + WidePath(path) +
                                                          L"' was replaced by another program "
                                                          L"while it was written"});
        const auto text = [](const std::string& bytes) {
            return Bytes(bytes.begin(), bytes.end());
        };
        EXPECT_EQ(ReadPath(outside), text("outside bytes"));
        if (at == ESafeSaveStep::Created) {
            EXPECT_EQ(ReadPath(path), text("previous"));
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(path));
            std::filesystem::remove(path);
        }
        std::filesystem::remove(outside);
        // Only what was planted is left beside the file (the link in place
        // of the temporary; after the rename, that in place of the file).
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path() != path) std::filesystem::remove(entry.path());
    }
}

}  // namespace
