// The clipboard data's content without a display: the private block's
// layout and its round trip, the SYLK and text tables, the announced SYLK
// size, and blocks that are refused.
#include "app/ResDataPayload.h"

#include "platform/LittleEndian.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Lumora::Ordivo;
using ResDataPayload::CReceiver;
using ResDataPayload::CSender;

namespace {

// Fills a CSender with small in-memory entries and checks what it renders: a binary block, SYLK
// bytes or a text table. The block is then handed to CReceiver, whose entries and source process
// id must match what went in, and those entries can be put into a new sender. Nothing is shared
// between tests. Entry makes a MIDI song with a fixed genre, so tests vary just name, number and
// artist, and Lines cuts SYLK output into rows.
std::shared_ptr<SingleTDSongStorage> Entry(const wchar_t* name, uint32_t number,
                                           const wchar_t* artist = L"")
{
    auto entry = std::make_shared<SingleTDSongStorage>(name, kSongMidi, nullptr);
    entry->SetSelectionNumber(number);
    entry->SetArtist(artist);
    entry->SetGenre(L"Pop");
    return entry;
}

// The piece after the last separator is pushed too, even when empty, so "a\r\nb\r\n" gives "a",
// "b" and "". Callers that expect a closing line break must therefore look for the last real line
// at size() - 2.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(ResDataPayloadTest, PrivateBlockLayoutAndRoundTrip)
{
    CSender sender;
    // The names and numbers are out of order on purpose: sorting by name would put Anthem first,
    // sorting by number would give Anthem, Waltz, Bossa. Either would show up in the order check
    // below.
    sender.Add(Entry(L"Bossa", 12));
    sender.Add(Entry(L"Anthem", 0));
    sender.Add(Entry(L"Waltz", 7));
    // A null entry is ignored rather than stored, so the count stays at 3.
    sender.Add(nullptr);
    ASSERT_EQ(sender.GetCount(), 3u);

    std::vector<uint8_t> block;
    ASSERT_TRUE(sender.RenderBlock(0x12345678u, block));
    ASSERT_GT(block.size(), 24u);
    // The identifier little-endian, then the resource file: root chunk
    // 01 00 01 14 with its big-endian size (the rest of the file), and the
    // tag chunk 02 00 00 18 holding "LUMF".
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8),
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x01, 0x14}));
    // The 12 bytes left out are the identifier (4), the root chunk's mark (4) and this size field
    // itself (4).
    EXPECT_EQ(uint64_t(block[8]) << 24 | block[9] << 16 | block[10] << 8 | block[11],
              block.size() - 12);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 12, block.begin() + 16),
              (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x18}));
    EXPECT_NE(std::string(block.begin() + 16, block.begin() + 48).find("LUMF"), std::string::npos);

    CReceiver receiver;
    EXPECT_EQ(receiver.GetSourceProcessId(), 0u);
    ASSERT_TRUE(receiver.Read(block.data(), block.size(), nullptr));
    EXPECT_EQ(receiver.GetSourceProcessId(), 0x12345678u);
    ASSERT_EQ(receiver.GetCount(), 3u);
    // The order of the data, not the key order.
    const wchar_t* names[] = {L"Bossa", L"Anthem", L"Waltz"};
    for (size_t i = 0; i < 3; ++i) {
        // The receiver hands out a base pointer; the cast shows that the concrete song type
        // survived the trip, not just the name.
        auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(receiver.GetResource(i));
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->GetName(0), names[i]);
    }
    // One past the last index gives null instead of failing.
    EXPECT_EQ(receiver.GetResource(3), nullptr);

    // What was received can be sent on and read again.
    CSender again;
    for (size_t i = 0; i < receiver.GetCount(); ++i) again.Add(receiver.GetResource(i));
    std::vector<uint8_t> second;
    // The identifier comes from this call, so the second reader must see 5 and not the 0x12345678
    // that the first block carried.
    ASSERT_TRUE(again.RenderBlock(5, second));
    CReceiver next;
    ASSERT_TRUE(next.Read(second.data(), second.size(), nullptr));
    ASSERT_EQ(next.GetCount(), 3u);
    EXPECT_EQ(next.GetResource(2)->GetName(0), L"Waltz");
    EXPECT_EQ(next.GetSourceProcessId(), 5u);
}

TEST(ResDataPayloadTest, NothingToSendRendersNothing)
{
    CSender sender;
    // Filled beforehand, so that the check below shows a failed render empties the caller's buffer
    // instead of leaving old bytes in it.
    std::vector<uint8_t> block{1, 2, 3};
    EXPECT_FALSE(sender.RenderBlock(1, block));
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(sender.ExportTable(kExportText), L"");
}

TEST(ResDataPayloadTest, RefusedBlocksKeepOrDropAsTheyShould)
{
    CSender sender;
    sender.Add(Entry(L"Kept", 1));
    std::vector<uint8_t> good;
    ASSERT_TRUE(sender.RenderBlock(77, good));

    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        bool keepsPrevious;  // refused before reading: the storages stay
    };
    // Cuts the file inside its root chunk: after the 4-byte identifier and the 8-byte chunk
    // header, 18 bytes remain, fewer than the header's size promises.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
    std::vector<uint8_t> garbage(200, 0xA5);
    const Row rows[] = {
        {"empty", {}, true},
        {"shorter than the identifier", {1, 2, 3}, true},
        {"identifier only", {1, 2, 3, 4}, false},
        {"truncated file", truncated, false},
        {"not a resource file", garbage, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CReceiver receiver;
        // Each row starts from a good read, as otherwise a count of 0 could not tell dropped
        // entries from a receiver that never had any.
        ASSERT_TRUE(receiver.Read(good.data(), good.size(), nullptr));
        EXPECT_FALSE(receiver.Read(row.bytes.data(), row.bytes.size(), nullptr));
        // Fewer than 4 bytes cannot hold the identifier, so the entry and the 77 stay. From 4
        // bytes on, the old content is gone even though the read fails, and the identifier goes
        // back to 0 with it.
        EXPECT_EQ(receiver.GetCount(), row.keepsPrevious ? 1u : 0u);
        EXPECT_EQ(receiver.GetSourceProcessId(), row.keepsPrevious ? 77u : 0u);
    }
    CReceiver receiver;
    // A null pointer is refused even with a plausible size beside it.
    EXPECT_FALSE(receiver.Read(nullptr, 100, nullptr));
}

TEST(ResDataPayloadTest, SylkRowsOfTwoEntries)
{
    CSender sender;
    sender.Add(Entry(L"First", 5, L"Ann"));
    sender.Add(Entry(L"Second", 0, L"Bo;b"));
    const std::string bytes = sender.SylkBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\0');
    // Drops the terminating 0, which counts as part of the SYLK bytes, so that the last piece is
    // an empty string and "E" stands just before it.
    const std::vector<std::string> lines = Lines(bytes.substr(0, bytes.size() - 1));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "ID;PLUMFF");
    EXPECT_EQ(lines[lines.size() - 2], "E");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[1], "C;X1;Y1;K\"Num.\"");
    // Cells of the header on row 1, of the entries on rows 2 and 3; the
    // footer writes no cells in SYLK.
    std::vector<std::string> cells;
    for (const std::string& line : lines)
        if (line.rfind("C;", 0) == 0) cells.push_back(line);
    // Eight columns times three rows: one header and two entries.
    ASSERT_EQ(cells.size(), 24u);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]);
        // Cells run row by row, so index 7 is still in Y1, 8 starts Y2 and 16 starts Y3. The
        // closing semicolon keeps Y1 from matching Y10.
        const std::string row = "Y" + std::to_string(1 + i / 8) + ";";
        EXPECT_NE(cells[i].find(row), std::string::npos);
    }
    // A set number is written bare, while the number 0 becomes the quoted text "--" in the next
    // entry.
    EXPECT_EQ(cells[8], "C;X1;Y2;K5");
    EXPECT_EQ(cells[9], "C;X2;Y2;K\"First\"");
    EXPECT_EQ(cells[16], "C;X1;Y3;K\"--\"");
    // Index 19 is 16 + 3, the fourth column of the third row. A semicolon separates SYLK fields,
    // so one inside a text is doubled.
    EXPECT_EQ(cells[19], "C;X4;Y3;K\"Bo;;b\"");
}

TEST(ResDataPayloadTest, SylkAnnouncedSize)
{
    CSender three;
    for (const wchar_t* name : {L"A", L"B", L"C"}) three.Add(Entry(name, 0));
    // Three entries at 640 bytes each.
    EXPECT_EQ(three.SylkAnnouncedSize(), 1920u);
    EXPECT_LE(three.SylkBytes().size(), 1920u);

    // An entry with every text at its longest, quotes doubled, still fits
    // the size announced for it.
    CSender longText;
    auto entry =
        Entry(L"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"", 9999, std::wstring(300, L'"').c_str());
    entry->SetGenre(std::wstring(300, L';'));
    longText.Add(entry);
    // Uncut and with every character doubled, artist and genre alone would take 1200 characters,
    // more than 640, so the announced size is compared with the real output; 640 is just the lower
    // bound.
    EXPECT_GE(longText.SylkAnnouncedSize(), longText.SylkBytes().size());
    EXPECT_GE(longText.SylkAnnouncedSize(), 640u);
}

TEST(ResDataPayloadTest, TextTableFramesEachKind)
{
    CSender sender;
    sender.Add(Entry(L"Song", 3));
    auto list = std::make_shared<SingleTDListStorage>(L"Evening", nullptr);
    sender.Add(list);
    const std::wstring text = sender.ExportTable(kExportText);
    // The entry's frame (103 dashes), then the base storage's own frame.
    const std::wstring entryDashes(103, L'-');
    // Searching backwards from position 0 can match only at the start, and the line break right
    // after the dashes rules out a longer line.
    EXPECT_EQ(text.rfind(entryDashes + L"\r\n", 0), 0u);
    EXPECT_NE(text.find(L"| Num. |     Song Title     |"), std::wstring::npos);
    EXPECT_NE(text.find(L"Evening"), std::wstring::npos);
    EXPECT_LT(text.find(L"Song"), text.find(L"Evening"));
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
}

}  // namespace
