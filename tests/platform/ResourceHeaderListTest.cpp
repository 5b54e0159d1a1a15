/*
 * Checks a list that keeps item headers as packed records in one byte buffer, in a format given by
 * a version and a release. Expected contents are built by writing single headers and joining their
 * bytes, then compared with the used part of the list's buffer. The tests cover appending, loading
 * from a chunk, converting, walking with a cursor, and removing and replacing by byte offset.
 * Damaged records and buffers lent by the caller recur throughout, because they decide what may be
 * skipped, refused or overwritten.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Chunk.h"
#include "platform/ResourceHeader.h"
#include "platform/ResourceHeaderList.h"

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t kDate[4] = {20, 25, 6, 1};
const uint8_t kTime[3] = {8, 30, 0};

// Makes a header with a given format, name and key; the item version is the same for all of them.
CResourceHeader Header(uint8_t version, uint8_t release, const char* utf8Name, uint8_t kind,
                       uint8_t bank, uint8_t position)
{
    CResourceHeader h(version, release);
    h.SetNameUtf8(utf8Name);
    h.SetVersion(version, release);  // keep the asked format whatever the name
    h.key = {kind, bank, position};
    h.itemVersion = 1;
    h.itemRelease = 0;
    return h;
}

CResourceHeader Rich(uint8_t version, uint8_t release)
{
    // Filled in as version 1 release 1 and switched to the asked format only at the end, so the
    // same extra data, unique id, date and accented name are offered to each format.
    CResourceHeader h = Header(1, 1, "Caf\xC3\xA9 Song", 11, 0, 9);
    h.SetExtra(1, 2, 3, 4);
    const uint8_t id[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    h.SetUniqueId(id);
    h.SetDate(CResourceDate(kDate, kTime));
    h.SetVersion(version, release);
    return h;
}

// Gives the bytes of one header in the asked format. The header is taken by value because
// SetVersion changes it.
Bytes Record(CResourceHeader h, uint8_t version, uint8_t release)
{
    h.SetVersion(version, release);
    // Sized after SetVersion, since the record length depends on the format.
    Bytes out(h.GetSize());
    EXPECT_NE(h.Write(out.data()), 0u);
    return out;
}

Bytes Record(const CResourceHeader& h) { return Record(h, h.GetVersion(), h.GetRelease()); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Contents(const CResourceHeaderList& list)
{
    // Copies only the used bytes; the capacity behind them may be larger and is not part of the
    // contents.
    return Bytes(list.GetData(), list.GetData() + list.GetUsed());
}

// Three valid version 1 release 1 records around a damaged one (wrong CRC).
struct SDamagedList {
    SDamagedList()
    {
        for (int i = 0; i < 4; ++i) {
            records.push_back(
                Record(Header(1, 1, ("Item" + std::to_string(i)).c_str(), 1, 0, uint8_t(i)), 1, 1));
            // Taken before the bytes are added, so it is the start of this record.
            offsets.push_back(static_cast<uint32_t>(bytes.size()));
            bytes.insert(bytes.end(), records.back().begin(), records.back().end());
        }
        // The record's length is still readable after this change, so a walk can step over it and
        // reach the fourth record.
        bytes[offsets[2] + 10] ^= 0x40;  // the third record's CRC no longer matches
    }
    // Holds the undamaged bytes of all four records, the third included, since only the joined
    // buffer is altered.
    std::vector<Bytes> records;
    std::vector<uint32_t> offsets;
    Bytes bytes;
};

// ---------------------------------------------------------------------------
// Appending

TEST(ResourceHeaderListAppend, NewerHeaderConvertsTheListOlderHeaderIsConverted)
{
    CResourceHeaderList list;
    EXPECT_EQ(list.GetVersion(), 0);
    EXPECT_EQ(list.GetRelease(), 0);
    EXPECT_TRUE(list.IsOwned());

    const CResourceHeader old = Header(0, 0, "Old", 1, 2, 3);
    ASSERT_TRUE(list.Append(old));
    EXPECT_EQ(Contents(list), Record(old));
    // A version 0 record has a fixed size: 18 bytes of name and 6 more, 24 in all.
    EXPECT_EQ(list.GetUsed(), 24u);

    const CResourceHeader tagged = Header(1, 0, "New", 1, 2, 4);
    // Appending a newer version rewrites the records already present, so the first one is now
    // expected in version 1 release 0.
    ASSERT_TRUE(list.Append(tagged));
    EXPECT_EQ(list.GetVersion(), 1);
    EXPECT_EQ(list.GetRelease(), 0);
    EXPECT_EQ(Contents(list), Concat({Record(old, 1, 0), Record(tagged)}));

    // An older version is written in the list's format; an older release of
    // the same version keeps its own.
    CResourceHeaderList r1;
    ASSERT_TRUE(r1.ChangeVersion(1, 1));
    ASSERT_TRUE(r1.Append(old));
    ASSERT_TRUE(r1.Append(tagged));
    // A list of version 1 may mix releases: the first record is written as release 1, the second
    // stays release 0. Counting both shows that the walk copes with the mixture.
    EXPECT_EQ(Contents(r1), Concat({Record(old, 1, 1), Record(tagged, 1, 0)}));
    EXPECT_EQ(r1.Count(), 2u);
}

TEST(ResourceHeaderListAppend, HeaderWithoutAFormatIsRefused)
{
    CResourceHeaderList list;
    ASSERT_TRUE(list.Append(Header(0, 0, "A", 1, 0, 0)));
    const Bytes before = Contents(list);
    // Neither a default header nor one of version 2 can be written. Both must be refused before
    // the list's bytes or its format change.
    EXPECT_FALSE(list.Append(CResourceHeader()));
    EXPECT_FALSE(list.Append(Header(2, 0, "B", 1, 0, 1)));
    EXPECT_EQ(Contents(list), before);
    EXPECT_EQ(list.GetVersion(), 0);
}

TEST(ResourceHeaderListAppend, GrowsByTheRecordAnd512AndLeavesACallersBufferAlone)
{
    // Room for one record of 24 bytes; the 6 bytes left over cannot take a second.
    uint8_t buffer[30] = {};
    // The arguments are version, release, buffer, capacity and used bytes, so the list starts
    // empty on memory it does not own.
    CResourceHeaderList list(0, 0, buffer, sizeof buffer, 0);
    EXPECT_FALSE(list.IsOwned());
    const CResourceHeader h = Header(0, 0, "Fits", 1, 0, 0);
    ASSERT_TRUE(list.Append(h));
    EXPECT_EQ(list.GetData(), buffer);
    EXPECT_EQ(Bytes(buffer, buffer + 24), Record(h));

    const Bytes callerBefore(buffer, buffer + sizeof buffer);
    // The second record forces a move to storage of the list's own: 24 bytes used, 24 for the new
    // record and 512 spare. The caller's buffer must keep its bytes.
    ASSERT_TRUE(list.Append(Header(0, 0, "Grows", 1, 0, 1)));
    EXPECT_TRUE(list.IsOwned());
    EXPECT_NE(list.GetData(), buffer);
    EXPECT_EQ(list.GetCapacity(), 24u + 24 + 512);
    EXPECT_EQ(Bytes(buffer, buffer + sizeof buffer), callerBefore);
    EXPECT_EQ(list.Count(), 2u);
}

TEST(ResourceHeaderListChunk, ReadsTheIndexDataInTheChunksFormat)
{
    CResourceHeaderList written;
    EXPECT_TRUE(written.Append(Header(1, 1, "One", 1, 0, 0)));
    EXPECT_TRUE(written.Append(Header(1, 1, "Two", 1, 0, 1)));
    const Bytes bytes = Contents(written);
    // The format comes from the chunk id: this id makes the list version 1 release 1, while the id
    // of the empty chunk further down makes it version 0.
    CChunkOrphan index(SChunkHdr(0x18010105, static_cast<uint32_t>(bytes.size())), bytes.data(),
                       true);

    CResourceHeaderList list;
    ASSERT_TRUE(list.ReadFromChunk(index));
    EXPECT_EQ(list.GetVersion(), 1);
    EXPECT_EQ(list.GetRelease(), 1);
    EXPECT_TRUE(list.IsOwned());
    EXPECT_EQ(Contents(list), bytes);
    EXPECT_EQ(list.Count(), 2u);
    CResourceHeader h;
    ASSERT_TRUE(list.Next(h));  // the cursor starts at the first record
    EXPECT_EQ(h.GetNameUtf8(), "One");

    // A chunk that gives fewer bytes than it declares leaves the list alone.
    CChunkOrphan partly(SChunkHdr(0x18000005, static_cast<uint32_t>(bytes.size())), bytes.data(),
                        true);
    uint8_t first[2];
    // Takes two bytes from the chunk first, so fewer are left than its header declares.
    ASSERT_EQ(ReadBuffer(partly, first, 2), 2u);
    EXPECT_FALSE(list.ReadFromChunk(partly));
    // Still version 1, although the id of the failed chunk names version 0: the format must not
    // change before all the data has been read.
    EXPECT_EQ(list.GetVersion(), 1);
    EXPECT_EQ(Contents(list), bytes);

    CChunkOrphan empty(SChunkHdr(0x18000005, 0), nullptr, true);
    // A chunk without data is not an error. It succeeds and leaves an empty list in the chunk's
    // format.
    ASSERT_TRUE(list.ReadFromChunk(empty));
    EXPECT_EQ(list.GetVersion(), 0);
    EXPECT_EQ(list.GetUsed(), 0u);
    EXPECT_EQ(list.Count(), 0u);
}

// ---------------------------------------------------------------------------
// Converting

TEST(ResourceHeaderListConvert, ToVersionZeroDropsWhatItCannotHold)
{
    CResourceHeaderList list;
    ASSERT_TRUE(list.Append(Rich(1, 1)));
    EXPECT_EQ(list.CountWithExtra(), 1u);
    EXPECT_EQ(list.CountWithUniqueId(), 1u);
    EXPECT_EQ(list.CountNonAscii(), 1u);

    ASSERT_TRUE(list.ChangeVersion(0, 0));
    // The accented letter takes two bytes in UTF-8 but a single byte, 0xE9, in a version 0 name.
    Bytes expected = {'C', 'a', 'f', 0xE9, ' ', 'S', 'o', 'n', 'g'};
    // Pads the name to its 18 bytes. The key 11, 0, 9, the item version 1, the item release 0 and
    // a zero byte then complete the 24.
    expected.resize(18, 0);
    expected.insert(expected.end(), {11, 0, 9, 1, 0, 0});
    EXPECT_EQ(Contents(list), expected);
    EXPECT_EQ(list.CountWithExtra(), 0u);
    EXPECT_EQ(list.CountWithUniqueId(), 0u);
}

TEST(ResourceHeaderListConvert, CursorIsLostUntilFirst)
{
    CResourceHeaderList list;
    EXPECT_TRUE(list.Append(Header(0, 0, "A", 1, 0, 0)));
    EXPECT_TRUE(list.Append(Header(0, 0, "B", 1, 0, 1)));
    CResourceHeader h;
    ASSERT_TRUE(list.First(h));
    // Converting changes record lengths, so the old byte position means nothing any more. The
    // cursor becomes -1, and Next fails until First sets it again.
    ASSERT_TRUE(list.ChangeVersion(1, 0));
    EXPECT_EQ(list.GetCursor(), -1);
    EXPECT_FALSE(list.Next(h));
    ASSERT_TRUE(list.First(h));
    EXPECT_EQ(h.GetNameUtf8(), "A");
    ASSERT_TRUE(list.Next(h));
    EXPECT_EQ(h.GetNameUtf8(), "B");
    EXPECT_FALSE(list.Next(h));
}

TEST(ResourceHeaderListConvert, OffsetFollowsItsRecordBoundary)
{
    CResourceHeaderList list;
    // clang-format off
    for (uint8_t i = 0; i < 3; ++i) EXPECT_TRUE(list.Append(Header(0, 0, "Abc", 1, 0, i)));
    // The three records have names of the same length, so they convert to one common size and the
    // expected offsets are multiples of it.
    const uint32_t converted = static_cast<uint32_t>(Record(Header(0, 0, "Abc", 1, 0, 0), 1, 1).size());
    // clang-format on
    const struct {
        // Offset 24 is the start of the second record and moves to the start of the converted one;
        // 72 is the end and becomes the new end. Offset 30 lies inside a record, so it comes back
        // unchanged.
        uint32_t offset;
        uint32_t expected;
    } cases[] = {{0, 0}, {24, converted}, {48, 2 * converted}, {72, 3 * converted}, {30, 30}};
    for (const auto& c : cases) {
        // A new list for each row, because Reencode changes the list as well as the offset.
        CResourceHeaderList copy;
        for (uint8_t i = 0; i < 3; ++i) EXPECT_TRUE(copy.Append(Header(0, 0, "Abc", 1, 0, i)));
        uint32_t offset = c.offset;
        ASSERT_TRUE(copy.Reencode(1, 1, &offset));
        EXPECT_EQ(offset, c.expected) << c.offset;
    }
}

TEST(ResourceHeaderListConvert, UnknownTargetVersionIsRefused)
{
    CResourceHeaderList list;
    EXPECT_TRUE(list.Append(Header(0, 0, "Kept", 1, 0, 0)));
    const Bytes before = Contents(list);
    // An unknown target must fail before anything is rewritten.
    EXPECT_FALSE(list.ChangeVersion(2, 0));
    EXPECT_EQ(list.GetVersion(), 0);
    EXPECT_EQ(Contents(list), before);
    EXPECT_TRUE(list.ChangeVersion(0, 0));  // already there
}

TEST(ResourceHeaderListConvert, DamagedRecordsAreDropped)
{
    SDamagedList d;
    CResourceHeaderList list(1, 1, d.bytes.data(), static_cast<uint32_t>(d.bytes.size()),
                             static_cast<uint32_t>(d.bytes.size()));
    // Converting reads each record and writes it anew, so one that fails its CRC cannot be carried
    // over. It is lost for good: three remain and nothing is left to skip.
    ASSERT_TRUE(list.ChangeVersion(1, 0));
    uint32_t skipped = 9;
    EXPECT_EQ(list.Count(&skipped), 3u);
    EXPECT_EQ(skipped, 0u);
}

// ---------------------------------------------------------------------------
// Reading damaged lists

TEST(ResourceHeaderListDamaged, DamagedRecordIsSkippedAndReported)
{
    SDamagedList d;
    CResourceHeaderList list(1, 1, d.bytes.data(), static_cast<uint32_t>(d.bytes.size()),
                             static_cast<uint32_t>(d.bytes.size()));
    uint32_t skipped = 0;
    EXPECT_EQ(list.Count(&skipped), 3u);
    EXPECT_EQ(skipped, 1u);

    // Count() + skipped steps of First/Next meet every record in order.
    CResourceHeader h;
    std::vector<std::string> names;
    // Four steps, three good records and one skipped. The false at step 2 does not mean the end:
    // the cursor has moved on and the next step gives Item3. A loop that stops at the first false
    // would miss it.
    for (uint32_t i = 0; i < 4; ++i) {
        const bool ok = i == 0 ? list.First(h) : list.Next(h);
        EXPECT_EQ(ok, i != 2) << i;
        names.push_back(ok ? h.GetNameUtf8() : "-");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Item0", "Item1", "-", "Item3"}));
    EXPECT_FALSE(list.Next(h));
    // After the last record the cursor rests at the end of the used bytes.
    EXPECT_EQ(list.GetCursor(), int64_t(d.bytes.size()));
}

TEST(ResourceHeaderListDamaged, BytesThatDoNotParseEndTheWalk)
{
    const Bytes good = Record(Header(1, 0, "Good", 1, 0, 0));
    // Bytes that cannot be split into records count as one skipped step and end the walk. In the
    // third row 30 bytes give one record of 24 and a tail of 6. In the row with format 7 even a
    // well-formed record is not read.
    const struct {
        const char* what;
        uint8_t version;
        Bytes bytes;
        uint32_t count, skipped;
    } cases[] = {
        {"cut record", 1, Concat({good, good, Bytes(good.begin(), good.begin() + 10)}), 2, 1},
        {"lone length byte", 1, Concat({good, Bytes{0}}), 1, 1},
        {"short version 0 tail", 0, Bytes(30, 'a'), 1, 1},
        {"unknown format", 7, good, 0, 1},
        {"empty", 1, {}, 0, 0},
    };
    for (const auto& c : cases) {
        // The list works directly on the buffer it is given, so it gets a copy that can be
        // written.
        Bytes bytes = c.bytes;
        CResourceHeaderList list(c.version, 0, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                 static_cast<uint32_t>(bytes.size()));
        uint32_t skipped = 99;
        EXPECT_EQ(list.Count(&skipped), c.count) << c.what;
        EXPECT_EQ(skipped, c.skipped) << c.what;
        CResourceHeader h;
        uint32_t taken = 0;
        // Makes exactly as many steps as Count promised and adds up the successful ones, so that
        // Count and the walk are held to the same numbers.
        for (uint32_t i = 0; i < c.count + c.skipped; ++i)
            taken += i == 0 ? list.First(h) : list.Next(h);
        EXPECT_EQ(taken, c.count) << c.what;
        EXPECT_FALSE(list.Next(h)) << c.what;
    }
}

TEST(ResourceHeaderListDamaged, FindByKeyLooksPastDamagedRecords)
{
    SDamagedList d;
    CResourceHeaderList list(1, 1, d.bytes.data(), static_cast<uint32_t>(d.bytes.size()),
                             static_cast<uint32_t>(d.bytes.size()));
    uint32_t offset = 0, index = 0;
    CResourceHeader h;
    ASSERT_TRUE(list.FindByKey({1, 0, 3}, &offset, &index, &h));
    EXPECT_EQ(offset, d.offsets[3]);
    // The index counts records by position, the damaged one included, so Item3 has index 3 and not
    // 2.
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(h.GetNameUtf8(), "Item3");
    // Each output may be null when the caller does not want it.
    ASSERT_TRUE(list.FindByKey({1, 0, 1}, nullptr, &index, nullptr));
    EXPECT_EQ(index, 1u);
    // The damaged record's key was 1, 0, 2, but a record with a wrong CRC must not be found.
    EXPECT_FALSE(list.FindByKey({1, 0, 2}, &offset, &index, &h));  // only the damaged one
    EXPECT_FALSE(list.FindByKey({2, 0, 0}, nullptr, nullptr, nullptr));
}

// ---------------------------------------------------------------------------
// Removing and replacing

TEST(ResourceHeaderListEdit, RemoveMovesTheFollowingRecordsAndTheCursor)
{
    CResourceHeaderList list;
    // The first name is shorter than the others, so its record size gives the offset of the second
    // record.
    const CResourceHeader a = Header(1, 1, "A", 1, 0, 0), b = Header(1, 1, "Bee", 1, 0, 1),
                          c = Header(1, 1, "Sea", 1, 0, 2);
    EXPECT_TRUE(list.Append(a));
    EXPECT_TRUE(list.Append(b));
    EXPECT_TRUE(list.Append(c));
    CResourceHeader h;
    EXPECT_TRUE(list.First(h));
    EXPECT_TRUE(list.Next(h));  // the cursor now rests on c
    const uint32_t at = static_cast<uint32_t>(Record(a).size());
    ASSERT_TRUE(list.Remove(at));
    EXPECT_EQ(Contents(list), Concat({Record(a), Record(c)}));
    // Removing the second record pulls the third down to its offset, and the cursor moves back
    // with it. Without that, Next would start past the record it had not yet delivered.
    EXPECT_EQ(list.GetCursor(), int64_t(at));
    ASSERT_TRUE(list.Next(h));
    EXPECT_EQ(h.GetNameUtf8(), "Sea");
    ASSERT_TRUE(list.Remove(at));  // the last record
    EXPECT_EQ(Contents(list), Record(a));
}

TEST(ResourceHeaderListEdit, RemoveChecksEverythingBeforeMovingAByte)
{
    SDamagedList d;
    // Remove needs a readable record at the offset and readable records after it. When the damaged
    // third record follows or is the target itself, nothing may change.
    const struct {
        const char* what;
        uint32_t offset;
    } cases[] = {
        {"a damaged record follows", d.offsets[1]},
        {"the damaged record itself", d.offsets[2]},
        {"inside a record", d.offsets[1] + 3},
        {"past the end", static_cast<uint32_t>(d.bytes.size())},
    };
    for (const auto& c : cases) {
        // Remove moves bytes inside the caller's buffer, so each row needs its own copy to compare
        // with the original.
        Bytes bytes = d.bytes;
        CResourceHeaderList list(1, 1, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                 static_cast<uint32_t>(bytes.size()));
        EXPECT_FALSE(list.Remove(c.offset)) << c.what;
        EXPECT_EQ(bytes, d.bytes) << c.what;
        EXPECT_EQ(list.GetUsed(), d.bytes.size()) << c.what;
    }
    // After the damaged record nothing stands in the way.
    Bytes bytes = d.bytes;
    CResourceHeaderList list(1, 1, bytes.data(), static_cast<uint32_t>(bytes.size()),
                             static_cast<uint32_t>(bytes.size()));
    // Damage before the removed record does not matter, as only what follows has to be moved.
    EXPECT_TRUE(list.Remove(d.offsets[3]));
    // The fourth record was the last, so the used size falls back to its start.
    EXPECT_EQ(list.GetUsed(), d.offsets[3]);
}

TEST(ResourceHeaderListEdit, ReplaceAtRebuildsInTheNewerFormat)
{
    const CResourceHeader a = Header(1, 0, "A", 1, 0, 0), b = Header(1, 0, "B", 1, 0, 1),
                          c = Header(1, 0, "C", 1, 0, 2);
    // Byte offset of the second record while the list is still in version 1 release 0.
    const uint32_t second = static_cast<uint32_t>(Record(a).size());
    // The list takes the newer of the two formats. A replacement of a newer release converts its
    // neighbours as well, while one of an older version is converted to the list's format.
    const struct {
        const char* what;
        CResourceHeader replacement;
        uint8_t version, release;
        Bytes expected;
    } cases[] = {
        {"same format", Header(1, 0, "New", 5, 0, 0), 1, 0,
         Concat({Record(a), Record(Header(1, 0, "New", 5, 0, 0)), Record(c)})},
        {"newer release", Header(1, 1, "New", 5, 0, 0), 1, 1,
         Concat({Record(a, 1, 1), Record(Header(1, 1, "New", 5, 0, 0)), Record(c, 1, 1)})},
        {"older version", Header(0, 0, "Old", 5, 0, 0), 1, 0,
         Concat({Record(a), Record(Header(0, 0, "Old", 5, 0, 0), 1, 0), Record(c)})},
    };
    for (const auto& t : cases) {
        CResourceHeaderList list;
        EXPECT_TRUE(list.Append(a));
        EXPECT_TRUE(list.Append(b));
        EXPECT_TRUE(list.Append(c));
        ASSERT_TRUE(list.ReplaceAt(second, t.replacement)) << t.what;
        EXPECT_EQ(list.GetVersion(), t.version) << t.what;
        EXPECT_EQ(list.GetRelease(), t.release) << t.what;
        EXPECT_EQ(Contents(list), t.expected) << t.what;
        // The records are rebuilt even when the format stays the same, so the cursor is lost in
        // each row.
        EXPECT_EQ(list.GetCursor(), -1) << t.what;
    }
}

TEST(ResourceHeaderListEdit, ReplaceAtNeedsARecordBoundary)
{
    SDamagedList d;
    Bytes bytes = d.bytes;
    CResourceHeaderList list(1, 1, bytes.data(), static_cast<uint32_t>(bytes.size()),
                             static_cast<uint32_t>(bytes.size()));
    const CResourceHeader fresh = Header(1, 1, "Fresh", 9, 9, 9);
    EXPECT_FALSE(list.ReplaceAt(d.offsets[1] + 1, fresh));
    // The end of the list is a boundary but holds no record, so ReplaceAt cannot be used to
    // append.
    EXPECT_FALSE(list.ReplaceAt(static_cast<uint32_t>(bytes.size()), fresh));
    EXPECT_EQ(Contents(list), d.bytes);

    // A damaged record can itself be replaced.
    ASSERT_TRUE(list.ReplaceAt(d.offsets[2], fresh));
    EXPECT_EQ(Contents(list), Concat({d.records[0], d.records[1], Record(fresh), d.records[3]}));
    EXPECT_EQ(bytes, d.bytes);  // the caller's buffer is not written
}

// ---------------------------------------------------------------------------
// What the records need

TEST(ResourceHeaderListNeeds, FormatAndCounts)
{
    // A name of up to 18 bytes fits version 0 and 19 bytes need version 1. A name of 28 bytes
    // still fits release 0, as the round trip below uses it there, and 29 need release 1. An
    // accent, extra data or a unique id asks for version 1 at any length.
    const struct {
        const char* what;
        CResourceHeader header;
        bool version1, release1;
    } cases[] = {
        {"plain", Header(1, 1, "Plain", 1, 0, 0), false, false},
        {"18 bytes", Header(1, 1, std::string(18, 'n').c_str(), 1, 0, 0), false, false},
        {"19 bytes", Header(1, 1, std::string(19, 'n').c_str(), 1, 0, 0), true, false},
        {"29 bytes", Header(1, 1, std::string(29, 'n').c_str(), 1, 0, 0), true, true},
        {"accent", Header(1, 1, "\xC3\xA9", 1, 0, 0), true, false},
        {"rich", Rich(1, 1), true, false},
    };
    for (const auto& c : cases) {
        CResourceHeaderList list;
        EXPECT_TRUE(list.ChangeVersion(1, 1));
        // A plain neighbour, so one demanding record is enough to raise the answer for the whole
        // list.
        EXPECT_TRUE(list.Append(Header(1, 1, "Other", 2, 0, 0)));
        EXPECT_TRUE(list.Append(c.header));
        // Start as the opposite of the expected values, so both flags have to be written by the
        // call.
        bool v1 = !c.version1, r1 = !c.release1;
        list.GetNeededFormat(v1, r1);
        EXPECT_EQ(v1, c.version1) << c.what;
        EXPECT_EQ(r1, c.release1) << c.what;
    }
    // Damaged records count for nothing.
    SDamagedList d;
    Bytes rich = Record(Rich(1, 1));
    // Spoils the rich record by one bit. Read as valid it would ask for version 1 and be counted
    // in the sum below.
    rich[rich.size() - 1] ^= 1;
    Bytes bytes = Concat({d.records[0], rich});
    CResourceHeaderList list(1, 1, bytes.data(), static_cast<uint32_t>(bytes.size()),
                             static_cast<uint32_t>(bytes.size()));
    bool v1 = true, r1 = true;
    list.GetNeededFormat(v1, r1);
    EXPECT_FALSE(v1);
    // None of the counts can be negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(list.CountWithExtra() + list.CountWithUniqueId() + list.CountNonAscii(), 0u);
}

// ---------------------------------------------------------------------------
// Round trips: write, read, write again

class ResourceHeaderListRoundTrip : public ::testing::TestWithParam<std::pair<uint8_t, uint8_t>> {};

TEST_P(ResourceHeaderListRoundTrip, SameBytesAfterReadingBack)
{
    const uint8_t version = GetParam().first, release = GetParam().second;
    // Includes edge cases: a name that fills the 18 bytes exactly, an empty name, key bytes of 255
    // and a character that needs three bytes in UTF-8.
    std::vector<CResourceHeader> headers = {
        Header(version, release, "Plain", 1, 0, 0),
        Header(version, release, "Caf\xC3\xA9", 11, 2, 3),
        Header(version, release, "\xE2\x82\xAC", 11, 2, 4),
        Header(version, release, std::string(18, 'L').c_str(), 7, 1, 5),
        Header(version, release, "", 7, 255, 255),
        Rich(version, release),
    };
    // Only for version 1: 28 bytes are too long for a version 0 name, and the legacy header is
    // there to be converted from version 0 when appended.
    if (version == 1) {
        headers.push_back(Header(version, release, std::string(28, 'x').c_str(), 3, 3, 3));
        CResourceHeader legacy = Header(0, 0, "Legacy", 1, 1, 1);
        legacy.legacyByte = 0x42;
        headers.push_back(legacy);  // converted on the way in
    }
    // The name has 42 bytes in UTF-8, more than release 0 can hold, so it is added for release 1
    // only.
    if (release == 1)
        headers.push_back(Header(1, 1, (std::string(40, 'y') + "\xC3\xA9").c_str(), 3, 3, 4));

    CResourceHeaderList written;
    // Fixes the format while the list is empty, so the headers appended below are stored in it.
    ASSERT_TRUE(written.ChangeVersion(version, release));
    for (const CResourceHeader& h : headers) ASSERT_TRUE(written.Append(h));
    EXPECT_EQ(written.GetVersion(), version);
    EXPECT_EQ(written.GetRelease(), release);
    Bytes first = Contents(written);

    CResourceHeaderList read(version, release, first.data(), static_cast<uint32_t>(first.size()),
                             static_cast<uint32_t>(first.size()));
    uint32_t skipped = 1;
    ASSERT_EQ(read.Count(&skipped), headers.size());
    // With nothing skipped, the loop below may stop at the first false; a damaged record would
    // otherwise end it too early.
    EXPECT_EQ(skipped, 0u);
    CResourceHeaderList again;
    ASSERT_TRUE(again.ChangeVersion(version, release));
    CResourceHeader h;
    for (bool ok = read.First(h); ok; ok = read.Next(h)) {
        h.SetVersion(version, release);  // a reader takes every header in the list's format
        ASSERT_TRUE(again.Append(h));
    }
    // Comparing bytes instead of fields also catches differences in padding, lengths and
    // checksums.
    EXPECT_EQ(Contents(again), first);
}

// Each pair is version and release: 0.0, 1.0 and 1.1.
INSTANTIATE_TEST_SUITE_P(Formats, ResourceHeaderListRoundTrip,
                         ::testing::Values(std::make_pair(uint8_t(0), uint8_t(0)),
                                           std::make_pair(uint8_t(1), uint8_t(0)),
                                           std::make_pair(uint8_t(1), uint8_t(1))));

}  // namespace
