// The style-performance storage over a real third-generation image.
#include <memory>

#include "PerfTestSupport.h"
#include "platform/VQBlockCodec.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ChunkedFileWriter.h"
#include "songdb/RemapTable.h"
#include "songdb/SingleTDSongStorage.h"

using namespace perftest;
using namespace Lumora::Ordivo;

namespace {

// Stands in for the writer's owner in the file round trip below: it switches compression on,
// compresses blocks, names the target version and collects reported errors so that the test can
// check that there were none. The target pointer is borrowed and must be set before writing.
class Owner : public IChunkedFileWriterOwner {
public:
    bool IsCompressionOn() const override { return true; }
    uint32_t Compress(const void* input, uint32_t size, void* output) override
    {
        // A new codec is made for each call, so nothing carries over from one compressed block to
        // the next.
        CVQBlockCodec codec;
        return static_cast<uint32_t>(codec.Compress(input, size, output, 3, 1));
    }
    const CProductVersion* GetTargetVersion() const override { return target; }
    void AddError(const std::wstring& text) override { errors.push_back(text); }
    const CProductVersion* target = nullptr;
    std::vector<std::wstring> errors;
};

}  // namespace

class StylePerfQ7M3C : public PerfTest {
protected:
    // Only the kind varies between tests. It decides which QSP indices exist, as the table in
    // QSPIndicesAndNames shows.
    std::unique_ptr<SingleStylePerfStorage> NewPerf(uint8_t kind)
    {
        return std::make_unique<SingleStylePerfStorage>(3, 3, L"Perf", kind, 1, 2);
    }
    // Gives tests direct write access to the stored data. The downcast is unchecked, so the
    // storage must hold a generation 3 image, as those from NewPerf do. Writes made here bypass
    // the storage's setters.
    CPerfImageQ7M3C& Image(SingleStylePerfStorage& perf)
    {
        return const_cast<CPerfImageQ7M3C&>(static_cast<const CPerfImageQ7M3C&>(*perf.GetImage()));
    }
};

TEST_F(StylePerfQ7M3C, NewDefaultIsGenerationThree)
{
    auto perf = NewPerf(7);
    EXPECT_EQ(perf->GetGeneration(), 3);
    EXPECT_EQ(perf->GetTargetVersion(0), 2);
    std::wstring name;
    EXPECT_TRUE(perf->GetQSPName(0, name));
    EXPECT_EQ(name, L"Piano 1");
    uint8_t flag = 0;
    EXPECT_TRUE(perf->GetVPGlobalFlag(flag));
    EXPECT_EQ(flag, 1);
    // Written and read back: the same bytes.
    const entrytest::Written first = entrytest::WriteOne(*perf, 0);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.id[0], 9);
    // The second id byte carries the version, here the 2 that GetTargetVersion answered above.
    // CreateByVersionAndGeneration varies the same byte.
    EXPECT_EQ(first.id[1], 2);
    auto product = entrytest::EntryProduct(0, "Q7M3C");
    // The trailing 7, 1, 2 repeat the kind and the two values that NewPerf gave the original, so
    // the item describes the same performance.
    auto read = CreateStylePerfStorage(*entrytest::MakeItem(first.id, first.data, 7, 1, 2),
                                       product->GetVersion(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetGeneration(), 3);
    // Comparing the complete output of a second write also covers fields that have no getter
    // checked here.
    EXPECT_EQ(entrytest::WriteOne(*read, 0).data, first.data);
}

TEST_F(StylePerfQ7M3C, QSPIndicesAndNames)
{
    struct Row {
        uint8_t kind;
        int index;
        bool ok;
    };
    // Kind 7 takes indices 0 to 3, kind 1 takes index 4 but not 0, and kind 11 takes neither 0 nor
    // 4.
    const Row rows[] = {{7, 0, true}, {7, 3, true},  {7, 4, false},  {7, -1, false},
                        {1, 4, true}, {1, 0, false}, {11, 0, false}, {11, 4, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + "/" + std::to_string(row.index));
        auto perf = NewPerf(row.kind);
        std::wstring name;
        EXPECT_EQ(perf->GetQSPName(row.index, name), row.ok);
        // The setter is held to the same result as the getter, so both must agree on which indices
        // are valid.
        EXPECT_EQ(perf->SetQSPName(row.index, L"X"), row.ok);
    }

    auto perf = NewPerf(7);
    // The flag is cleared first so that the next checks see only the effect of the SetQSPName
    // calls. Setting the name already stored succeeds but must not mark the performance as
    // modified.
    perf->ClearModified();
    EXPECT_TRUE(perf->SetQSPName(1, L"Piano 2"));
    EXPECT_FALSE(perf->IsModified()) << "the same name";
    EXPECT_TRUE(perf->SetQSPName(1, L"A name longer than sixteen"));
    EXPECT_TRUE(perf->IsModified());
    std::wstring name;
    EXPECT_TRUE(perf->GetQSPName(1, name));
    // The name is cut after 16 characters, which here ends inside the word "than".
    EXPECT_EQ(name, L"A name longer th");
    // Code page 1252 both ways.
    EXPECT_TRUE(perf->SetQSPName(2, L"Caf\u00e9 \u20ac"));
    // The euro sign is the sixth character. It is U+20AC in the wide string but the single byte
    // 0x80 in code page 1252, so a plain narrowing cast would store 0xAC instead.
    EXPECT_EQ(Image(*perf).data.qspBlocks[2].header.name[5], 0x80);
    EXPECT_TRUE(perf->GetQSPName(2, name));
    EXPECT_EQ(name, L"Caf\u00e9 \u20ac");
    // A name field without any 0 reads as its 16 characters.
    std::fill_n(Image(*perf).data.qspBlocks[3].header.name, kQSPNameBytes, uint8_t('Z'));
    EXPECT_TRUE(perf->GetQSPName(3, name));
    EXPECT_EQ(name, std::wstring(16, L'Z'));

    auto single = NewPerf(1);
    EXPECT_TRUE(single->SetQSPName(4, L"Solo"));
    // Source and target indices are independent: slot 4 of a kind 1 performance goes to slot 0 of
    // a kind 7 one. The check of header.index below makes sure that the block carries the index of
    // its new place.
    EXPECT_TRUE(perf->CopyQSPFrom(0, *single, 4));
    EXPECT_TRUE(perf->GetQSPName(0, name));
    EXPECT_EQ(name, L"Solo");
    EXPECT_EQ(Image(*perf).data.qspBlocks[0].header.index, 0u);
    // The target index 0 is valid, so the refusal comes from source index 3, which a kind 1
    // performance does not have.
    EXPECT_FALSE(perf->CopyQSPFrom(0, *single, 3));
}

TEST_F(StylePerfQ7M3C, TempoIsWrittenByteForByte)
{
    struct Row {
        int set;
        int stored;
        uint8_t tempoByte;   // chunk 4
        uint16_t fullTempo;  // chunk 32
    };
    // The tempo is clamped to 30 to 300 when set. Chunk 4 has one byte for it and stops at 250,
    // while chunk 32 holds the full value in two bytes: 280 is written as 250 and as 280.
    const Row rows[] = {{20, 30, 30, 30},
                        {280, 280, 250, 280},
                        {300, 300, 250, 300},
                        {400, 300, 250, 300},
                        {250, 250, 250, 250}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        auto perf = NewPerf(7);
        perf->SetTempo(row.set);
        EXPECT_EQ(Image(*perf).data.stylePart.tempo, row.stored);
        const entrytest::Written out = entrytest::WriteOne(*perf, 0);
        // Both style parts lie at the start of the performance chunk, behind
        // the empty style link of a new performance (10 bytes) and a byte.
        const size_t style = 16;
        // Checking the chunk number first stops the test if the layout has moved, before unrelated
        // bytes are compared as tempos.
        ASSERT_EQ(out.data[style], 4);
        EXPECT_EQ(out.data[style + 8 + 4 + 10 + 1], row.tempoByte);
        // With style at 16 this gives 109, where chunk 32 must begin. Its tempo then lies at bytes
        // 132 and 133.
        const size_t full = style + 8 + 4 + 10 + 2 + 69;
        ASSERT_EQ(out.data[full], 32);
        // The high byte comes first: 280 is 0x0118, so 0x01 is followed by 0x18.
        EXPECT_EQ(out.data[full + 8 + 4 + 10 + 1], row.fullTempo >> 8);
        EXPECT_EQ(out.data[full + 8 + 4 + 10 + 2], row.fullTempo & 0xFF);
    }
    auto perf = NewPerf(7);
    perf->ClearModified();
    // SetTempo returns the tempo that was in force before the call. A new performance has 120, so
    // this call changes nothing and leaves the flag clear, and the next one still answers 120.
    EXPECT_EQ(perf->SetTempo(120), 120);
    EXPECT_FALSE(perf->IsModified());
    EXPECT_EQ(perf->SetTempo(140), 120);
    EXPECT_TRUE(perf->IsModified());
}

TEST_F(StylePerfQ7M3C, StyleVoiceProcessorPadsAndTranspose)
{
    auto perf = NewPerf(7);
    EXPECT_TRUE(perf->SetStyleBank(5));
    EXPECT_TRUE(perf->SetStylePosition(6));
    EXPECT_EQ(perf->GetStyleBank(), 5);
    EXPECT_EQ(Image(*perf).data.styleLink.GetType(), 2);
    EXPECT_EQ(Image(*perf).data.styleLink.GetProgram(), 6);

    SResourceRef vp;
    // A reference starting with 2 is refused and leaves the old preset in place, which the next
    // two checks confirm. One starting with 15 is accepted.
    EXPECT_FALSE(perf->SetVPPreset({2, 1, 1}));
    EXPECT_TRUE(perf->GetVPPreset(vp));
    EXPECT_EQ(vp, (SResourceRef{15, 0, 0}));
    EXPECT_TRUE(perf->SetVPPreset({15, 3, 4}));
    EXPECT_EQ(Image(*perf).data.globals.vpPreset.vpPresetPosition, 4);

    EXPECT_TRUE(perf->SetMasterTranspose(-5));
    EXPECT_EQ(Image(*perf).data.commonSection.transpose.masterTranspose2, -5);

    EXPECT_EQ(perf->GetPadCount(), 4);
    EXPECT_TRUE(perf->SetPad(1, {9, 1, 1}));
    EXPECT_FALSE(perf->SetPad(4, {9, 1, 1}));
    // After SetPad, pad 1 holds {9, 1, 1} and the other three still hold {255, 255, 255}. Both
    // values are in the table, so all four pads find a match.
    const std::vector<std::pair<SResourceRef, SResourceRef>> table = {{{9, 1, 1}, {9, 1, 1}},
                                                                      {{255, 255, 255}, {9, 2, 2}}};
    // The callback answers with a pointer into the table, or null when there is no entry for the
    // pad. The table must therefore outlive the RemapPads call.
    const int count = perf->RemapPads([&](const SResourceRef& pad) -> const SResourceRef* {
        for (const auto& entry : table)
            if (entry.first == pad) return &entry.second;
        return nullptr;
    });
    EXPECT_EQ(count, 4) << "a pad mapped to itself counts";
    SResourceRef pad;
    EXPECT_TRUE(perf->GetPad(0, pad));
    EXPECT_EQ(pad, (SResourceRef{9, 2, 2}));
}

TEST_F(StylePerfQ7M3C, StyleLinkName)
{
    const std::string banks =
        ProductTest::Styles("Fixed", "User", "", 0, 9, 8, 0) +
        "<BANK name='Ext'><STYLES1 RMGroupName='Ext' bankFrom='10' bankTo='19' "
        "posCount='8'><FILE bankOffset='10' baseName='E'/></STYLES1></BANK>";
    auto product = entrytest::EntryProduct(0, "Q7M3C", banks);
    auto perf = NewPerf(7);
    std::wstring text = L"x";
    EXPECT_FALSE(perf->GetStyleLinkName(text)) << "no target bank";
    perf->SetTargetBank(product->GetVersion(0)->GetBank(0));
    // Bank 12 lies in the range 10 to 19 that the Ext group declares above.
    EXPECT_TRUE(perf->SetStyleBank(12));
    EXPECT_TRUE(perf->SetStyleLinkName(L"[USB]STYLES/My"));
    EXPECT_TRUE(perf->GetStyleLinkName(text));
    EXPECT_EQ(text, L"[USB]STYLES/My");
    std::wstring path;
    // The link itself stores the device name in angle brackets. SetStyleLinkName turns [USB] into
    // <USB>, and GetStyleLinkName turns it back.
    Image(*perf).data.styleLink.GetPathW(path);
    EXPECT_EQ(path, L"<USB>STYLES/My");
}

TEST_F(StylePerfQ7M3C, CreateByVersionAndGeneration)
{
    struct Row {
        const char* name;
        const char* loader;
        uint8_t version;
        int generation;  // -1: dropped
    };
    // The same bytes serve each row. The result depends on the version in the id and on the
    // product's loader: the last row yields generation 0 from this very data.
    const Bytes data = WriteImage(Populated(7), 7);
    const Row rows[] = {
        {"version 2 under generation 3", "Q7M3C", 2, 3},
        {"version 1 under generation 3", "Q7M3C", 1, 3},
        {"version 2 under generation 2", "Q7M2C", 2, -1},
        {"version 2 under generation 0", "", 2, -1},
        {"legacy under generation 3 (no conversion yet)", "Q7M3C", 0, -1},
        {"legacy under generation 0", "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto product = entrytest::EntryProduct(0, row.loader);
        const uint8_t id[4] = {9, row.version, 0, 0x10};
        auto perf =
            CreateStylePerfStorage(*entrytest::MakeItem(id, data, 7), product->GetVersion(0));
        if (row.generation < 0) {
            EXPECT_EQ(perf, nullptr);
            continue;
        }
        ASSERT_NE(perf, nullptr);
        EXPECT_EQ(perf->GetGeneration(), row.generation);
    }
}

TEST_F(StylePerfQ7M3C, EntryOfAGenerationThreeTargetKeepsItsPerformance)
{
    auto product =
        entrytest::EntryProduct(2, "Q7M3C", ProductTest::Styles("B", "User", "", 0, 9, 8, 0));
    CProductVersion* version = product->GetVersion(0);
    auto entry = std::make_shared<SingleTDSongStorage>(L"Song", kSongStyle, version->GetBank(0));
    // The performance is edited in place inside its entry. The writer is later given just the
    // entry, so these changes reach the file through it.
    SingleStylePerfStorage* perf = entry->GetPerformance();
    ASSERT_NE(perf, nullptr);
    ASSERT_EQ(perf->GetGeneration(), 3);
    EXPECT_TRUE(perf->SetQSPName(2, L"Stage"));
    perf->SetTempo(288);
    EXPECT_TRUE(perf->SetVPPreset({15, 7, 9}));
    // Taken before the file is written, as the reference for the comparison at the end.
    const Bytes written = entrytest::WriteOne(*perf, 0).data;

    Owner owner;
    owner.target = version;
    ChunkedFileWriter writer(owner);
    writer.Add(entry);
    std::unique_ptr<uint8_t[]> file;
    uint32_t size = 0;
    ASSERT_TRUE(writer.WriteToMemory(file, size));
    EXPECT_TRUE(owner.errors.empty());

    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(file.get(), size));
    // The order of these two calls matters: the entry comes out of the file first and its
    // performance second. The entry is rebuilt from its own item before the performance is
    // attached to it.
    auto entryItem = reader.NextItem();
    auto perfItem = reader.NextItem();
    ASSERT_NE(entryItem, nullptr);
    ASSERT_NE(perfItem, nullptr);
    auto read = SingleTDSongStorage::CreateFromItem(*entryItem);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->AttachPerformance(*perfItem, version));
    SingleStylePerfStorage* back = read->GetPerformance();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetGeneration(), 3);
    std::wstring name;
    EXPECT_TRUE(back->GetQSPName(2, name));
    EXPECT_EQ(name, L"Stage");
    SResourceRef vp;
    EXPECT_TRUE(back->GetVPPreset(vp));
    EXPECT_EQ(vp, (SResourceRef{15, 7, 9}));
    EXPECT_EQ(entrytest::WriteOne(*back, 0).data, written);
}
