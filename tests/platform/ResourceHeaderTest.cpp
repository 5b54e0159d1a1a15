/*
 * Checks the byte layout of resource header records, the rules by which names and optional values
 * change a header's format, their passage through chunk data, and date ordering. Small helpers
 * build the input: one serializes a header, others assemble a record by hand from fields or damage
 * one and repair its CRC. Most record tests compare exact bytes, then read them into a second
 * header and write again, so reader and writer check each other. A reader is constructed with the
 * version it should expect, because the record bytes do not name it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BigEndian.h"
#include "platform/Chunk.h"
#include "platform/Crc.h"
#include "platform/ResourceHeader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Sizes the buffer from GetSize and then requires Write to report the same count, so a
// disagreement between the two shows up in whichever test calls this. A header of an unknown
// version gives an empty vector.
Bytes WriteRecord(const CResourceHeader& h)
{
    Bytes out(h.GetSize());
    EXPECT_EQ(h.Write(out.data()), out.size());
    return out;
}

// Recomputes the trailer of a hand-edited version 1 record.
void FixCrc(Bytes& record)
{
    // The CRC starts from 0 and covers everything before the four trailer bytes, including the
    // length and the count. Any edit to those must therefore come before this call. The record
    // must hold at least 4 bytes, or the subtraction below wraps around.
    CCrc32 crc(CCrc32::PolyResourceHeader, 0);
    const uint32_t at = static_cast<uint32_t>(record.size() - 4);
    crc.Update(record.data(), at);
    PutBE32(record.data() + at, crc.value);
}

// A version 1 record from its fields, with a correct length, count and CRC.
Bytes TaggedRecord(const std::vector<Bytes>& fields)
{
    // Reserves room for the length and the count, which are filled in once the fields are in
    // place.
    Bytes r = {0, 0, 0, 0};
    for (const Bytes& f : fields) r.insert(r.end(), f.begin(), f.end());
    r.resize(r.size() + 4);
    // The stored length leaves out its own two bytes. One key field of 3 data bytes gives 4 + 7 +
    // 4 = 15 bytes, so 13 is stored.
    PutBE16(r.data(), static_cast<uint16_t>(r.size() - 2));
    PutBE16(r.data() + 2, static_cast<uint16_t>(fields.size()));
    // Comes last because the CRC also covers the length and count written just above.
    FixCrc(r);
    return r;
}

// A field is a two-byte tag, a two-byte data length and the data. The length does not count the 4
// header bytes, and nothing checks it against the tag, so callers can build fields of a wrong size
// on purpose.
Bytes Field(uint16_t tag, const Bytes& data)
{
    Bytes f(4);
    PutBE16(f.data(), tag);
    PutBE16(f.data() + 2, static_cast<uint16_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

// The common sample: a three-letter ASCII name, a key and an item version and release, with no
// optional values. Being ASCII, the name leaves the format at version 1 and the requested release,
// so tests can rely on 28 bytes for release 1 and 53 for release 0.
CResourceHeader AbcHeader(uint8_t release)
{
    CResourceHeader h(1, release);
    h.SetNameUtf8("abc");
    h.key = {0x0B, 0x00, 0x05};
    h.itemVersion = 0;
    h.itemRelease = 3;
    return h;
}

const uint8_t kDate[4] = {20, 24, 12, 31};
const uint8_t kTime[3] = {23, 59, 58};

// ---------------------------------------------------------------------------
// Records

TEST(ResourceHeaderRecord, WorkedExampleIs28BytesAndReadsBack)
{
    // Length 0x1A is 26, the 28 bytes less the length itself, and the count is 3. Then come the
    // name (tag 2, 3 bytes), the key (tag 0, 3 bytes), the item version and release (tag 1, 2
    // bytes) and the four CRC bytes. The name goes first although its tag is the highest of the
    // three.
    const Bytes expected = {0x00, 0x1A, 0x00, 0x03, 0x00, 0x02, 0x00, 0x03, 0x61, 0x62,
                            0x63, 0x00, 0x00, 0x00, 0x03, 0x0B, 0x00, 0x05, 0x00, 0x01,
                            0x00, 0x02, 0x00, 0x03, 0xF4, 0xB3, 0x0F, 0xA0};
    const CResourceHeader h = AbcHeader(1);
    EXPECT_EQ(h.GetSize(), 28u);
    EXPECT_EQ(h.GetFieldCount(), 3u);
    EXPECT_EQ(WriteRecord(h), expected);

    CResourceHeader back(1, 1);
    EXPECT_EQ(back.Read(expected.data(), static_cast<uint32_t>(expected.size())), 28u);
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetNameUtf8(), "abc");
    EXPECT_EQ(back.key, (SResourceKey{0x0B, 0x00, 0x05}));
    EXPECT_EQ(back.itemVersion, 0);
    EXPECT_EQ(back.itemRelease, 3);
    EXPECT_FALSE(back.HasExtra() || back.HasUniqueId() || back.HasDate());
}

// Release 0 stores the name in a fixed field of 28 bytes, so "abc" takes 25 zero bytes of padding
// and the record grows from 28 to 53 bytes. The reader must drop the padding again, or the name
// would come back with zeros in it.
TEST(ResourceHeaderRecord, ReleaseZeroPadsTheNameTo28Bytes)
{
    const CResourceHeader h = AbcHeader(0);
    const Bytes record = WriteRecord(h);
    ASSERT_EQ(record.size(), 53u);
    EXPECT_EQ(GetBE16(record.data()), 51);
    EXPECT_EQ(GetBE16(record.data() + 6), 28);  // name field length
    // The name data starts at offset 8, after the length, the count and the 4-byte field header.
    EXPECT_EQ(std::string(record.begin() + 8, record.begin() + 11), "abc");
    EXPECT_EQ(Bytes(record.begin() + 11, record.begin() + 36), Bytes(25, 0));

    CResourceHeader back(1, 0);
    EXPECT_EQ(back.Read(record.data(), 53), 53u);
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetNameUtf8(), "abc");
    EXPECT_EQ(WriteRecord(back), record);
}

// Optional fields come after the three fixed ones and before the CRC, in the order extra, unique
// id, date. With their 4-byte headers they add 10, 12 and 11 bytes, so the record is 28 + 33 = 61
// bytes long.
TEST(ResourceHeaderRecord, OptionalFieldsFollowInTagOrder)
{
    CResourceHeader h = AbcHeader(1);
    h.SetExtra(1, 2, 0x0304, 0x0506);
    const uint8_t id[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // all zero counts as set
    EXPECT_TRUE(h.SetUniqueId(id));
    h.SetDate(CResourceDate(kDate, kTime));
    EXPECT_EQ(h.GetFieldCount(), 6u);
    const Bytes record = WriteRecord(h);
    ASSERT_EQ(record.size(), 28u + 10 + 12 + 11);
    EXPECT_EQ(GetBE16(record.data() + 2), 6);
    // The three fixed fields end at offset 4 + 7 + 7 + 6 = 24, and the last 4 bytes are the CRC.
    const Bytes optional(record.begin() + 24, record.end() - 4);
    const Bytes expected = {0, 3, 0, 6, 1,  2,  3,  4,  5,  6,         // extra
                            0, 4, 0, 8, 0,  0,  0,  0,  0,  0,  0, 0,  // unique id
                            0, 5, 0, 7, 20, 24, 12, 31, 23, 59, 58};   // date
    EXPECT_EQ(optional, expected);

    CResourceHeader back(1, 1);
    EXPECT_EQ(back.Read(record.data(), static_cast<uint32_t>(record.size())), record.size());
    ASSERT_TRUE(back.IsValid());
    uint8_t a, b;
    uint16_t c, d;
    back.GetExtra(a, b, c, d);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0x0304);
    EXPECT_EQ(d, 0x0506);
    EXPECT_TRUE(back.HasUniqueId());
    EXPECT_EQ(back.GetDate(), CResourceDate(kDate, kTime));
    EXPECT_EQ(WriteRecord(back), record);
}

// An optional value that holds its "unset" marker counts as absent: no field, no change in the
// count or the size. The marker is all FF for a unique id, while for a date an all-FF time is
// enough even when the day is good.
TEST(ResourceHeaderRecord, UnsetOptionalValuesAreNotWritten)
{
    CResourceHeader h = AbcHeader(1);
    const uint8_t none[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(h.SetUniqueId(none));
    // Only the last of the four values is at its maximum, and that alone makes the whole extra
    // field unset.
    h.SetExtra(1, 2, 3, 0xFFFF);
    const uint8_t noTime[3] = {0xFF, 0xFF, 0xFF};
    h.SetDate(CResourceDate(kDate, noTime));
    EXPECT_EQ(h.GetFieldCount(), 3u);
    EXPECT_EQ(h.GetSize(), 28u);
}

// Version 0 has no length, count, tags or CRC. It is 24 bytes at fixed offsets: 18 for the
// zero-padded name, 3 for the key, then item version, item release and the legacy byte.
// GetFieldCount still answers 3 for it.
TEST(ResourceHeaderRecord, VersionZeroLayout)
{
    CResourceHeader h(0, 0);
    h.SetNameA("Ballad");
    h.key = {1, 2, 3};
    h.itemVersion = 4;
    h.itemRelease = 5;
    h.legacyByte = 6;
    Bytes expected = {'B', 'a', 'l', 'l', 'a', 'd'};
    expected.resize(18, 0);
    expected.insert(expected.end(), {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(WriteRecord(h), expected);
    EXPECT_EQ(h.GetFieldCount(), 3u);

    CResourceHeader back(0, 0);
    EXPECT_EQ(back.Read(expected.data(), 24), 24u);
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetVersion(), 0);
    EXPECT_EQ(back.GetNameUtf8(), "Ballad");
    EXPECT_EQ(back.key, (SResourceKey{1, 2, 3}));
    EXPECT_EQ(back.legacyByte, 6);
}

// A name that fills the whole field leaves no room for a terminator, so the reader must stop at 18
// bytes. Running on would take the key bytes into the name.
TEST(ResourceHeaderRecord, VersionZeroNameOf18BytesHasNoZero)
{
    Bytes record(24, 0);
    std::memcpy(record.data(), "ABCDEFGHIJKLMNOPQR", 18);
    CResourceHeader h(0, 0);
    EXPECT_EQ(h.Read(record.data(), 24), 24u);
    EXPECT_EQ(h.GetNameUtf8(), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(WriteRecord(h), record);
}

TEST(ResourceHeaderRecord, VersionZeroNamesGoThroughCodePage1252)
{
    // Read: 1252 bytes become UTF-8, which makes the header version 1.
    Bytes record(24, 0);
    // 0xE9 is the accented e in code page 1252 and becomes the two bytes C3 A9 in UTF-8, so the
    // four stored bytes read back as five.
    const char cafe[] = "Caf\xE9";
    std::memcpy(record.data(), cafe, 4);
    CResourceHeader read(0, 0);
    EXPECT_EQ(read.Read(record.data(), 24), 24u);
    EXPECT_EQ(read.GetNameUtf8(), "Caf\xC3\xA9");
    EXPECT_EQ(read.GetVersion(), 1);
    EXPECT_EQ(read.GetRelease(), 0);

    struct SCase {
        std::wstring name;
        std::string written;
    } cases[] = {
        // clang-format off
        {L"Caf\u00E9", "Caf\xE9"},
        {L"A\u4E00B", "A?B"},                      // not in code page 1252
        {std::wstring(L"X") + wchar_t(0xD800), "No Name"},  // not valid UTF-8
        // clang-format on
    };
    for (const SCase& c : cases) {
        CResourceHeader h(1, 0);
        h.SetNameW(c.name);
        // Setting a non-ASCII name moves the header to version 1, so version 0 is asked for again
        // afterwards. The conversion to code page 1252 then happens when the record is written.
        h.SetVersion(0, 0);
        const Bytes out = WriteRecord(h);
        // Reading up to the first zero works here because these names are shorter than 18 bytes
        // and so are followed by padding.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data())), c.written);
    }
}

// Unlike a name beyond ASCII, a long ASCII name does not raise the release to 1. The 30 letters
// stay in the header, and only writing cuts them to the 28 bytes of the fixed field.
TEST(ResourceHeaderRecord, LongAsciiNameIsCutToTheFixedField)
{
    const std::string name(30, 'n');
    CResourceHeader h(1, 0);
    h.SetNameUtf8(name.c_str());
    EXPECT_EQ(h.GetRelease(), 0);
    const Bytes record = WriteRecord(h);
    CResourceHeader back(1, 0);
    EXPECT_NE(back.Read(record.data(), static_cast<uint32_t>(record.size())), 0u);
    EXPECT_EQ(back.GetNameUtf8(), name.substr(0, 28));
}

// Write, read, write again: the same bytes in every format.
class ResourceHeaderRoundTrip : public ::testing::TestWithParam<std::pair<uint8_t, uint8_t>> {};

// Runs for formats 0/0, 1/0 and 1/1. An ASCII name must give identical bytes after a read and a
// second write. A name beyond ASCII changes the format on reading, so its second write is compared
// with the original header converted to 1/0.
TEST_P(ResourceHeaderRoundTrip, SameBytesAfterReadingBack)
{
    const uint8_t version = GetParam().first, release = GetParam().second;
    std::vector<CResourceHeader> headers;
    for (const char* name : {"", "abc", "ABCDEFGHIJKLMNOPQR", "Caf\xC3\xA9", "\xE2\x82\xAC 30"}) {
        CResourceHeader h(version, release);
        h.SetNameUtf8(name);
        h.key = {3, 1, 4};
        h.itemVersion = 1;
        h.itemRelease = 5;
        // Only the version 0 record has a place for this byte, so it gets a value other than zero
        // just there.
        h.legacyByte = version == 0 ? 9 : 0;
        // The name setter may have moved the format, for example from 0/0 to 1/0 for the accented
        // name, so the format under test is put back before writing.
        h.SetVersion(version, release);
        headers.push_back(h);
    }
    CResourceHeader rich = AbcHeader(release);
    rich.SetExtra(0, 0, 0, 0);
    const uint8_t id[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    rich.SetUniqueId(id);
    rich.SetDate(CResourceDate(kDate, kTime));
    // In version 0 the extra, unique id and date have no place in the 24 bytes and are left out.
    // The written bytes still have to survive the round trip.
    rich.SetVersion(version, release);
    headers.push_back(rich);
    for (const CResourceHeader& h : headers) {
        const Bytes first = WriteRecord(h);
        CResourceHeader back(version, release);
        ASSERT_EQ(back.Read(first.data(), static_cast<uint32_t>(first.size())), first.size());
        ASSERT_TRUE(back.IsValid());
        if (h.IsAsciiName()) {
            EXPECT_EQ(WriteRecord(back), first) << h.GetNameUtf8();
            continue;
        }
        // A name beyond ASCII takes the header to the format it needs:
        // version 1, release 1 only when longer than the fixed field. The
        // header read back is the same in that format.
        EXPECT_EQ(back.GetVersion(), 1) << h.GetNameUtf8();
        EXPECT_EQ(back.GetRelease(), 0) << h.GetNameUtf8();
        // Works on a copy, since the loop's header must keep its own format. The sample names
        // beyond ASCII are shorter than 28 bytes, so 1/0 is the format that reading picks for
        // them, even when the record was 1/1.
        CResourceHeader same(h);
        same.SetVersion(1, 0);
        EXPECT_EQ(WriteRecord(back), WriteRecord(same)) << h.GetNameUtf8();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ResourceHeaderRoundTrip,
                         ::testing::Values(std::make_pair(uint8_t(0), uint8_t(0)),
                                           std::make_pair(uint8_t(1), uint8_t(0)),
                                           std::make_pair(uint8_t(1), uint8_t(1))));

// Damaged records report their length so a list can step over them.
struct SDamagedCase {
    const char* what;
    Bytes record;
};

class ResourceHeaderDamaged : public ::testing::TestWithParam<SDamagedCase> {};

// Read's return value and IsValid answer different questions. For the record with a wrong CRC,
// Read still gives 26 + 2 = 28 while IsValid is false, so a caller must not take a nonzero return
// as success.
TEST_P(ResourceHeaderDamaged, IsInvalidButKeepsItsLength)
{
    const Bytes& r = GetParam().record;
    CResourceHeader h(1, 1);
    EXPECT_EQ(h.Read(r.data(), static_cast<uint32_t>(r.size())), GetBE16(r.data()) + 2u);
    EXPECT_FALSE(h.IsValid());
}

Bytes WithBadCrc()
{
    Bytes r = WriteRecord(AbcHeader(1));
    // Flips the lowest bit of the last CRC byte and leaves the length and fields intact, so the
    // checksum is the only thing wrong.
    r.back() ^= 1;
    return r;
}

// A record with one byte changed and its CRC made good again.
Bytes Edited(Bytes r, size_t at, uint8_t value)
{
    r[at] = value;
    // With a matching CRC, the reader can only reject the record for the edited byte itself and
    // not for its checksum.
    FixCrc(r);
    return r;
}

// The first three cases are a wrong CRC and records too short for their own header; the others
// carry a good CRC. Byte 3 is the low byte of the count, raised from 3 to 9. Byte 7 is the low
// byte of the first field's length: 0x20 makes the name claim 32 bytes in a 28-byte record, and 9
// makes the unknown field end at offset 17 of a 14-byte record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceHeaderDamaged,
    ::testing::Values(
        SDamagedCase{"wrong CRC", WithBadCrc()}, SDamagedCase{"shorter than 4 bytes", {0x00, 0x00}},
        SDamagedCase{"3 bytes", {0x00, 0x01, 0x00}},
        SDamagedCase{"key of length 4", TaggedRecord({Field(0, {1, 2, 3, 4})})},
        SDamagedCase{"item of length 3", TaggedRecord({Field(1, {1, 2, 3})})},
        SDamagedCase{"extra of length 5", TaggedRecord({Field(3, {1, 2, 3, 4, 5})})},
        SDamagedCase{"unique id of length 7", TaggedRecord({Field(4, Bytes(7, 1))})},
        SDamagedCase{"date of length 8", TaggedRecord({Field(5, Bytes(8, 1))})},
        SDamagedCase{"more fields than bytes", Edited(WriteRecord(AbcHeader(1)), 3, 9)},
        SDamagedCase{"name data running into the CRC", Edited(WriteRecord(AbcHeader(1)), 7, 0x20)},
        SDamagedCase{"unknown field running into the CRC",
                     Edited(TaggedRecord({Field(9, {1, 2})}), 7, 9)}),
    [](const ::testing::TestParamInfo<SDamagedCase>& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "wrong
        // CRC" becomes wrong_CRC. Names must also be unique within the suite, so two case texts
        // may not differ in punctuation alone.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Here the return is 0, unlike for damaged records that still report a length. It covers a stored
// length that passes the available bytes, a null pointer, fewer than the 24 bytes of version 0,
// and unknown versions. A list cannot step over such a record.
TEST(ResourceHeaderRecord, RecordsThatDoNotFitTheBytesAreRefused)
{
    const Bytes r = WriteRecord(AbcHeader(1));
    struct SCase {
        uint8_t version;
        const uint8_t* data;
        uint32_t available;
    } cases[] = {
        {1, r.data(), 27},  // the length passes the bytes present
        {1, r.data(), 1},   // not even a length
        {1, nullptr, 28},     {0, r.data(), 23},
        {2, r.data(), 28},  // a format the header does not know
        {0xFF, r.data(), 28},
    };
    for (const SCase& c : cases) {
        CResourceHeader h(c.version, 1);
        EXPECT_EQ(h.Read(c.data, c.available), 0u) << int(c.version) << " " << c.available;
        EXPECT_FALSE(h.IsValid());
    }
    // An unknown version has size 0 and writes nothing.
    CResourceHeader unknown(2, 0);
    uint8_t out[4] = {};
    EXPECT_EQ(unknown.GetSize(), 0u);
    EXPECT_EQ(unknown.Write(out), 0u);
}

TEST(ResourceHeaderRecord, UnknownFieldIsSkippedByItsDeclaredLength)
{
    // The unknown field's data is itself laid out as a key field holding 7, 7, 7. With a count of
    // 2, a reader that skipped just the 4-byte field header would take that as its second field
    // and end with the wrong key.
    const Bytes r = TaggedRecord({Field(9, {0, 0, 0, 3, 7, 7, 7}), Field(0, {1, 2, 3})});
    CResourceHeader h(1, 1);
    EXPECT_EQ(h.Read(r.data(), static_cast<uint32_t>(r.size())), r.size());
    EXPECT_TRUE(h.IsValid());
    EXPECT_EQ(h.key, (SResourceKey{1, 2, 3}));
}

// A bad name does not make the record invalid: the reader keeps the part before the first zero or
// the first broken sequence. A lead byte C3 with nothing after it is dropped, and FF, which cannot
// occur in UTF-8, ends the name even though a good letter follows.
TEST(ResourceHeaderRecord, ReadNamesAreCutAtZeroAndToValidUtf8)
{
    const struct {
        Bytes field;
        std::string name;
    } cases[] = {
        {{'a', 'b', 0, 'c'}, "ab"},
        {{'a', 'b', 0xC3}, "ab"},
        {{'a', 0xFF, 'c'}, "a"},
        {{0xC3, 0xA9}, "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        const Bytes r = TaggedRecord({Field(2, c.field)});
        CResourceHeader h(1, 1);
        EXPECT_NE(h.Read(r.data(), static_cast<uint32_t>(r.size())), 0u);
        EXPECT_TRUE(h.IsValid());
        EXPECT_EQ(h.GetNameUtf8(), c.name);
    }
}

// ---------------------------------------------------------------------------
// Names and the format they need

TEST(ResourceHeaderName, SettersUpgradeTheFormatOnlyWhenNeeded)
{
    // The accented e takes two bytes, so these names are 30 and 28 bytes long, just above and
    // exactly at the size of the fixed field.
    const std::string nonAscii30 = std::string(28, 'x') + "\xC3\xA9";
    const std::string nonAscii28 = std::string(26, 'x') + "\xC3\xA9";
    // A name beyond ASCII picks version 1 and a release by its UTF-8 length: 0 up to 28 bytes, 1
    // above. This can also lower the release, as a short accented name on 1/1 shows. ASCII names
    // leave the format alone at any length. Optional values lift version 0 to 1/0 only when they
    // count as set, and the extra case on 1/1 shows that an existing release stays.
    const struct {
        const char* what;
        uint8_t version, release;
        std::function<void(CResourceHeader&)> set;
        uint8_t wantVersion, wantRelease;
    } cases[] = {
        {"wide accent on v0", 0, 0, [](CResourceHeader& h) { h.SetNameW(L"\u00E9t\u00E9"); }, 1, 0},
        {"1252 accent on v0", 0, 0, [](CResourceHeader& h) { h.SetNameA("\xE9t\xE9"); }, 1, 0},
        {"ascii on v0", 0, 0, [](CResourceHeader& h) { h.SetNameA("Plain"); }, 0, 0},
        {"30-byte utf-8 on v0", 0, 0,
         [&](CResourceHeader& h) { h.SetNameUtf8(nonAscii30.c_str()); }, 1, 1},
        {"28-byte utf-8 on v0", 0, 0,
         [&](CResourceHeader& h) { h.SetNameUtf8(nonAscii28.c_str()); }, 1, 0},
        {"30-byte utf-8 on 1/0", 1, 0,
         [&](CResourceHeader& h) { h.SetNameUtf8(nonAscii30.c_str()); }, 1, 1},
        {"short utf-8 on 1/1", 1, 1, [](CResourceHeader& h) { h.SetNameW(L"\u00E9"); }, 1, 0},
        {"long ascii on 1/0", 1, 0,
         [](CResourceHeader& h) { h.SetNameA(std::string(30, 'a').c_str()); }, 1, 0},
        {"no format yet", 0xFF, 0xFF, [](CResourceHeader& h) { h.SetNameW(L"\u00E9"); }, 1, 0},
        {"zero unique id", 0, 0,
         [](CResourceHeader& h) {
             const uint8_t z[8] = {};
             h.SetUniqueId(z);
         },
         1, 0},
        {"date", 0, 0, [](CResourceHeader& h) { h.SetDate(CResourceDate(kDate, kTime)); }, 1, 0},
        {"empty date", 0, 0, [](CResourceHeader& h) { h.SetDate(CResourceDate()); }, 0, 0},
        {"extra", 0, 0, [](CResourceHeader& h) { h.SetExtra(0, 0, 0, 0); }, 1, 0},
        {"unset extra", 0, 0, [](CResourceHeader& h) { h.SetExtra(0xFF, 0, 0, 0); }, 0, 0},
        {"extra keeps release", 1, 1, [](CResourceHeader& h) { h.SetExtra(0, 0, 0, 0); }, 1, 1},
    };
    for (const auto& c : cases) {
        CResourceHeader h(c.version, c.release);
        c.set(h);
        EXPECT_EQ(h.GetVersion(), c.wantVersion) << c.what;
        EXPECT_EQ(h.GetRelease(), c.wantRelease) << c.what;
    }
}

TEST(ResourceHeaderName, ConversionsAndQueries)
{
    CResourceHeader h(1, 1);
    h.SetNameW(L"Caf\u00E9");
    std::string a;
    std::wstring w;
    EXPECT_TRUE(h.GetNameA(a));
    EXPECT_EQ(a, "Caf\xE9");
    EXPECT_TRUE(h.GetNameW(w));
    EXPECT_EQ(w, L"Caf\u00E9");
    // The size counts UTF-8 bytes and not characters: three letters plus two bytes for the
    // accented one.
    EXPECT_EQ(h.GetNameSize(), 5u);
    EXPECT_FALSE(h.IsAsciiName());

    // The given length spans the embedded zero, yet the name ends there.
    h.SetNameUtf8(reinterpret_cast<const uint8_t*>("ab\0cd"), 5);
    EXPECT_EQ(h.GetNameUtf8(), "ab");
    EXPECT_TRUE(h.IsAsciiName());
    h.SetNameUtf8(reinterpret_cast<const uint8_t*>("ab\xE2\x82"), 4);  // cut sequence
    EXPECT_EQ(h.GetNameUtf8(), "ab");
    h.SetNameA(nullptr);
    EXPECT_EQ(h.GetNameSize(), 0u);

    h.SetNameW(std::wstring(L"A") + wchar_t(0xDC00));  // a lone surrogate unit
    // A lone half has no character to convert, so the conversion reports failure instead of
    // putting in a question mark.
    EXPECT_FALSE(h.GetNameA(a));
    h.ClearName();
    EXPECT_EQ(h.GetNameSize(), 0u);
}

// The record's length field holds at most 0xFFFF, so kMaxNameSize leaves room for every optional
// field. Besides the name, a full release 1 record takes 25 + 33 = 58 bytes, and 65537 - 58 leaves
// 65479 for the name. A new optional field would have to lower that limit.
TEST(ResourceHeaderName, LongestNameStillFitsTheLengthField)
{
    CResourceHeader h(1, 1);
    h.SetNameA(std::string(70000, 'n').c_str());
    EXPECT_EQ(h.GetNameSize(), CResourceHeader::kMaxNameSize);
    // A cut never lands inside a character.
    h.SetNameW(std::wstring(40000, L'\u00E9'));
    // The limit is odd and this character takes two bytes, so the last whole one ends a byte
    // earlier.
    EXPECT_EQ(h.GetNameSize(), CResourceHeader::kMaxNameSize - 1);
    h.SetNameA(std::string(70000, 'n').c_str());
    h.SetExtra(1, 1, 1, 1);
    const uint8_t id[8] = {1};
    h.SetUniqueId(id);
    h.SetDate(CResourceDate(kDate, kTime));
    // The largest stored length plus the two length bytes that it does not count.
    ASSERT_EQ(h.GetSize(), 0xFFFFu + 2);
    const Bytes r = WriteRecord(h);
    CResourceHeader back(1, 1);
    EXPECT_EQ(back.Read(r.data(), static_cast<uint32_t>(r.size())), r.size());
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(WriteRecord(back), r);
}

// A name holding a surrogate pair (an emoji that came as UTF-16 from a file).
std::wstring EmojiName(const std::wstring& before, const std::wstring& after)
{
    // Adds the two halves as separate units, so the string has the same form where wchar_t is 32
    // bits wide and a literal would give a single unit.
    return before + wchar_t(0xD83D) + wchar_t(0xDE00) + after;
}

TEST(ResourceHeaderName, SurrogatePairsSurviveTheRecord)
{
    // Each half is stored as three bytes, so a pair takes 6 and not the 4 of standard UTF-8. The
    // names come to 5 + 6 + 1 = 12, 5 + 6 + 18 = 29 and 22 + 6 = 28 bytes, which puts the second
    // in release 1 and lets the third just fill the fixed field.
    const struct {
        const char* what;
        std::wstring name;
        uint8_t release;  // the release the name chooses
    } cases[] = {
        {"short name, fixed field", EmojiName(L"Song ", L"!"), 0},
        {"long name, field of its own length", EmojiName(L"Song ", L" with a long title"), 1},
        {"pair at the end of the fixed field", EmojiName(std::wstring(22, L'x'), L""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CResourceHeader h(0, 0);
        h.SetNameW(c.name);
        EXPECT_EQ(h.GetVersion(), 1);
        EXPECT_EQ(h.GetRelease(), c.release);
        std::wstring name;
        EXPECT_TRUE(h.GetNameW(name));
        EXPECT_EQ(name, c.name);

        const Bytes record = WriteRecord(h);
        // The reader is given the release that the name chose, so the record is read in the format
        // it was written in.
        CResourceHeader back(1, c.release);
        EXPECT_EQ(back.Read(record.data(), static_cast<uint32_t>(record.size())), record.size());
        EXPECT_TRUE(back.IsValid());
        EXPECT_TRUE(back.GetNameW(name));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(WriteRecord(back), record);
    }
}

TEST(ResourceHeaderName, SurrogatePairInOtherNameForms)
{
    CResourceHeader h(1, 1);
    h.SetNameW(EmojiName(L"Song ", L" with a long title"));
    // One character that code page 1252 lacks.
    std::string narrow;
    EXPECT_TRUE(h.GetNameA(narrow));
    EXPECT_EQ(narrow, "Song ? with a long title");
    h.SetVersion(0, 0);
    const Bytes legacy = WriteRecord(h);
    // The 24 converted characters are cut to 18 and fill the field with no terminator, so the
    // length is given explicitly.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(legacy.data()), 18), "Song ? with a long");

    // Read names are cut to valid UTF-8: a pair stays whole, a lone half goes.
    const Bytes pair = {'a', 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};
    h.SetNameUtf8(pair.data(), 7);
    EXPECT_EQ(h.GetNameSize(), 7u);
    // Six bytes hold the letter, the whole first half and two bytes of the second. Dropping just
    // the broken second half would leave a lone first half, so both go.
    h.SetNameUtf8(pair.data(), 6);
    EXPECT_EQ(h.GetNameUtf8(), "a");

    // The cut of an overlong name never separates the two halves.
    std::wstring longName(CResourceHeader::kMaxNameSize - 4, L'n');
    longName = EmojiName(longName, L"");  // 4 bytes short, then 6 bytes
    h.SetNameW(longName);
    // The first half alone, at 3 bytes, would fit in the 4 that remain. The unchanged size shows
    // that the pair was dropped as a unit.
    EXPECT_EQ(h.GetNameSize(), CResourceHeader::kMaxNameSize - 4);
    std::wstring name;
    EXPECT_TRUE(h.GetNameW(name));
    EXPECT_EQ(name, std::wstring(CResourceHeader::kMaxNameSize - 4, L'n'));
}

// Reset returns the fields to their defaults and removes the optional ones, but leaves version and
// release, so the object can be used again for the same format. A default-constructed header
// instead has 0xFF for both, meaning no format chosen yet.
TEST(ResourceHeaderName, ResetKeepsTheFormat)
{
    CResourceHeader h = AbcHeader(1);
    h.legacyByte = 9;
    h.SetExtra(1, 1, 1, 1);
    h.Reset();
    EXPECT_EQ(h.GetVersion(), 1);
    EXPECT_EQ(h.GetRelease(), 1);
    EXPECT_EQ(h.GetNameSize(), 0u);
    EXPECT_EQ(h.key, SResourceKey());
    EXPECT_EQ(h.itemVersion, 0xFF);
    EXPECT_EQ(h.legacyByte, 0);
    EXPECT_FALSE(h.HasExtra());
    EXPECT_TRUE(h.IsValid());
    const CResourceHeader none;
    EXPECT_EQ(none.GetVersion(), 0xFF);
    EXPECT_EQ(none.GetRelease(), 0xFF);
}

// ---------------------------------------------------------------------------
// Chunk data

// The Index chunk: a leaf with id 05 01 01 18.
constexpr uint32_t kIndexId = 0x18010105;

// Writes two copies in a row and reads them back in sequence, which shows that writing and reading
// each move the chunk position by exactly one record. This is tried with a tagged record and with
// version 0, which carries no length and relies on its fixed 24 bytes.
TEST(ResourceHeaderChunk, RecordsMoveThroughChunkData)
{
    CResourceHeader tagged = AbcHeader(1);
    tagged.SetExtra(1, 2, 3, 4);
    CResourceHeader legacy(0, 0);
    legacy.SetNameA("Old");
    legacy.key = {1, 2, 3};
    for (const CResourceHeader* h : {&tagged, &legacy}) {
        CChunkOrphan chunk(SChunkHdr(kIndexId, 0));
        ASSERT_TRUE(h->WriteToChunk(chunk));
        ASSERT_TRUE(h->WriteToChunk(chunk));
        // Writing leaves the position at the end, so it must go back to the start before the
        // reads.
        ASSERT_TRUE(chunk.Rewind());
        ASSERT_EQ(chunk.GetDataSize(), 2u * h->GetSize());
        EXPECT_EQ(Bytes(chunk.GetBuffer(), chunk.GetBuffer() + h->GetSize()), WriteRecord(*h));

        for (int i = 0; i < 2; ++i) {
            CResourceHeader back(h->GetVersion(), h->GetRelease());
            EXPECT_TRUE(back.ReadFromChunk(chunk));
            EXPECT_EQ(WriteRecord(back), WriteRecord(*h));
        }
        CResourceHeader past(h->GetVersion(), h->GetRelease());
        // Both records are used up by now, so a third read has to fail and leave the header
        // invalid.
        EXPECT_FALSE(past.ReadFromChunk(chunk));
        EXPECT_FALSE(past.IsValid());
    }
}

TEST(ResourceHeaderChunk, TruncatedOrDamagedChunkDataFails)
{
    const Bytes record = WriteRecord(AbcHeader(1));
    Bytes damaged = record;
    // Offset 10 is the last letter of the name, turned from c into b. The fields still parse, and
    // only the CRC reveals the change.
    damaged[10] ^= 1;
    for (const Bytes& data : {Bytes(record.begin(), record.end() - 1), damaged}) {
        CChunkOrphan chunk(SChunkHdr(kIndexId, static_cast<uint32_t>(data.size())), data.data(),
                           true);
        CResourceHeader h(1, 1);
        // Both inputs fail here. Unlike Read, which returns a length for a record with a wrong
        // CRC, the chunk version reports plain failure.
        EXPECT_FALSE(h.ReadFromChunk(chunk));
        EXPECT_FALSE(h.IsValid());
    }
    CChunkOrphan out(SChunkHdr(kIndexId, 0));
    // An unknown version is refused before anything reaches the chunk, so its data stays empty.
    EXPECT_FALSE(CResourceHeader(3, 0).WriteToChunk(out));
    ASSERT_TRUE(out.Rewind());
    EXPECT_EQ(out.GetDataSize(), 0u);
}

// ---------------------------------------------------------------------------
// Dates

TEST(ResourceDate, EmptyWhenEitherPartIsAllFF)
{
    const uint8_t noDate[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t noTime[3] = {0xFF, 0xFF, 0xFF};
    const uint8_t partly[4] = {0xFF, 0xFF, 0xFF, 1};
    EXPECT_TRUE(CResourceDate().IsEmpty());
    EXPECT_TRUE(CResourceDate(noDate, kTime).IsEmpty());
    EXPECT_TRUE(CResourceDate(kDate, noTime).IsEmpty());
    EXPECT_FALSE(CResourceDate(partly, kTime).IsEmpty());
    CResourceDate d(kDate, kTime);
    d.Clear();
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d, CResourceDate());
}

// The date part is compared first, so a late hour on the earlier day still sorts before noon on
// the next. Bytes compare as unsigned: 0x80 must be above 0x7F, while as a signed char it would be
// negative and sort below.
TEST(ResourceDate, OrderedByDateThenTimeUnsigned)
{
    const uint8_t early[4] = {20, 24, 1, 1};
    const uint8_t late[4] = {20, 24, 1, 2};
    const uint8_t noon[3] = {12, 0, 0};
    const uint8_t high[3] = {0x80, 0, 0};
    const uint8_t low[3] = {0x7F, 0, 0};
    EXPECT_LT(CResourceDate(early, kTime), CResourceDate(late, noon));  // date part decides
    EXPECT_LT(CResourceDate(early, noon), CResourceDate(early, kTime));
    EXPECT_GT(CResourceDate(early, high), CResourceDate(early, low));
    EXPECT_LE(CResourceDate(early, noon), CResourceDate(early, noon));
    EXPECT_GE(CResourceDate(late, noon), CResourceDate(early, noon));
    EXPECT_NE(CResourceDate(early, noon), CResourceDate(late, noon));
}

TEST(ResourceDate, SetToNowKeepsTheDateWithoutALocalTime)
{
    // The personal computer's system service gives no local time.
    CResourceDate d(kDate, kTime);
    // When no local time is available, the call leaves the earlier value in place and does not
    // clear it.
    d.SetToNow();
    EXPECT_EQ(d, CResourceDate(kDate, kTime));
}

}  // namespace
