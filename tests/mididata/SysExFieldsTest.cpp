// Field descriptors: sizes, long-value layouts, buffer packings, dumps,
// conflicts and the message descriptor.
#include "SysExTestSupport.h"

#include "platform/GlobalObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace SysExTest;

namespace {

// Sizes count stored bytes. A long value takes its bits divided by the bits per byte, rounded up:
// 16 in 7 gives 3, 32 in 7 gives 5, and zero bits per byte gives 0 rather than a division by zero.
// Both carry packings add one byte for each group of 7 that is begun, so 10 data bytes become 12
// and 15 become 18, while an empty buffer stays at 0.
TEST(SysExFields, SizesOfEveryKind)
{
    struct Row {
        const char* name;
        std::shared_ptr<IFieldDescriptor> field;
        uint32_t size;
    } rows[] = {
        {"constant", std::make_shared<CConstantField>(0x7D), 1},
        {"parameter", std::make_shared<CParameterField>('E', 0, 14), 1},
        {"local value", std::make_shared<CLocalValueField>(kLocalDeviceId), 1},
        {"long 16 bits in 7",
         std::make_shared<CLongParameterField>('M', 16, 7, kMostSignificantFirst), 3},
        {"long 14 bits in 7",
         std::make_shared<CLongParameterField>('M', 14, 7, kMostSignificantFirst), 2},
        {"long 7 bits in 7",
         std::make_shared<CLongParameterField>('M', 7, 7, kLeastSignificantFirst), 1},
        {"long 32 bits in 7",
         std::make_shared<CLongParameterField>('M', 32, 7, kLeastSignificantFirst), 5},
        {"long 8 bits in 4",
         std::make_shared<CLongParameterField>('M', 8, 4, kLeastSignificantFirst), 2},
        {"long 0 bits per byte",
         std::make_shared<CLongParameterField>('M', 8, 0, kLeastSignificantFirst), 0},
        {"buffer 24, 7-bit", std::make_shared<CBufferField>('T', 24, kPacking7Bit), 24},
        {"buffer 7, carry-ahead", std::make_shared<CBufferField>('T', 7, kPackingCarryAhead), 8},
        {"buffer 10, carry-ahead", std::make_shared<CBufferField>('T', 10, kPackingCarryAhead), 12},
        {"buffer 0, carry-ahead", std::make_shared<CBufferField>('T', 0, kPackingCarryAhead), 0},
        {"buffer 1, carry-follows", std::make_shared<CBufferField>('T', 1, kPackingCarryFollows),
         2},
        {"buffer 14, carry-follows", std::make_shared<CBufferField>('T', 14, kPackingCarryFollows),
         16},
        {"buffer 15, carry-follows", std::make_shared<CBufferField>('T', 15, kPackingCarryFollows),
         18},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.field->GetSize(), row.size);
        // A field has no place of its own until a message descriptor takes it in, and -1 marks
        // that state. MessageDescriptorPositionsAndLengths shows the positions that follow.
        EXPECT_EQ(row.field->GetPosition(), -1);
        EXPECT_EQ(row.field->Clone()->GetSize(), row.size);
    }
}

// The bytes share out the total bits evenly except for the most significant byte, which gets the
// remainder: 16 - 2 * 7 = 2 bits here.
TEST(SysExFields, LongParameterMasks)
{
    const CLongParameterField m16('M', 16, 7, kMostSignificantFirst);
    EXPECT_EQ(m16.GetByteCount(), 3);
    EXPECT_EQ(m16.GetValueMask(), 0xFFFFu);
    EXPECT_EQ(m16.GetByteMask(), 0x7F);
    EXPECT_EQ(m16.BitsOfByte(0), 2u) << "the first byte holds the top 2 bits";
    EXPECT_EQ(m16.BitsOfByte(1), 7u);
    const CLongParameterField m32('M', 32, 7, kLeastSignificantFirst);
    EXPECT_EQ(m32.GetValueMask(), 0xFFFFFFFFu);
    // With the least significant byte first, the short byte is the last one: 32 - 4 * 7 leaves 4
    // bits for byte 4.
    EXPECT_EQ(m32.BitsOfByte(4), 4u);
}

// Writes each value, compares the bytes, then reads the same bytes back. For 0xBEEF in 7-bit parts
// the lowest part is 0x6F, the next is (0xBEEF >> 7) & 0x7F = 0x7D and the top one is 0xBEEF >> 14
// = 2. The order only decides which end is stored first.
TEST(SysExFields, LongValueLayoutsInBothOrders)
{
    struct Row {
        const char* name;
        uint8_t totalBits;
        uint8_t bitsPerByte;
        // A plain number rather than a named order, because the last row passes 7 to fix what an
        // unlisted order does.
        uint32_t order;
        uint32_t value;
        const char* bytes;
        // Kept apart from value because bits above totalBits are dropped on writing: 0x12345 in 16
        // bits comes back as 0x2345.
        uint32_t readBack;
    } rows[] = {
        // clang-format off
        {"16 in 7, most significant first", 16, 7, kMostSignificantFirst, 0xBEEF, "02 7D 6F", 0xBEEF},
        {"16 in 7, least significant first", 16, 7, kLeastSignificantFirst, 0xBEEF, "6F 7D 02", 0xBEEF},
        {"14 in 7, most significant first", 14, 7, kMostSignificantFirst, 0x1234, "24 34", 0x1234},
        {"14 in 7, least significant first", 14, 7, kLeastSignificantFirst, 0x1234, "34 24", 0x1234},
        {"16 in 7, value masked to 16 bits", 16, 7, kMostSignificantFirst, 0x12345, "00 46 45", 0x2345},
        {"32 in 7, all ones", 32, 7, kMostSignificantFirst, 0xFFFFFFFF, "0F 7F 7F 7F 7F", 0xFFFFFFFF},
        {"32 in 7, least significant first", 32, 7, kLeastSignificantFirst, 0x80000001, "01 00 00 00 08",
         // clang-format on
         0x80000001},
        {"8 in 4, least significant first", 8, 4, kLeastSignificantFirst, 0xA5, "05 0A", 0xA5},
        {"any order other than 1 is most significant first", 8, 4, 7, 0xA5, "0A 05", 0xA5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CLongParameterField field('M', row.totalBits, row.bitsPerByte, row.order);
        CDMStream out(16);
        WriteLongValue(field, row.value, out);
        const std::vector<uint8_t> bytes = TakeBytes(out);
        EXPECT_EQ(ToHex(bytes), row.bytes);

        CBufStream in;
        // False attaches the block for reading; the test of the short output block passes true to
        // write.
        in.Attach(false, bytes.data(), uint32_t(bytes.size()));
        uint32_t value = 0;
        ASSERT_TRUE(ReadLongValue(field, in, value));
        EXPECT_EQ(value, row.readBack);
        // The read must take exactly the field's bytes, or the next field of a message would start
        // at the wrong place.
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

// Bit 7 of a stored byte is ignored, and so are the bits beyond the field's total. FF FF FF
// carries 21 bits after the first mask, of which the low 16 form the value 0xFFFF.
TEST(SysExFields, ReadLongValueMasksStoredBytesAndFailsWhenShort)
{
    const CLongParameterField field('M', 16, 7, kMostSignificantFirst);
    const std::vector<uint8_t> bytes = Hex("FF FF FF");
    CBufStream in;
    in.Attach(false, bytes.data(), 3);
    uint32_t value = 0;
    ASSERT_TRUE(ReadLongValue(field, in, value));
    EXPECT_EQ(value, 0xFFFFu);

    // Two bytes for a field of three. The variable still holds 0xFFFF from the read above, so the
    // 0 expected below shows that a failed read clears the result instead of leaving the old one.
    in.Attach(false, bytes.data(), 2);
    EXPECT_FALSE(ReadLongValue(field, in, value));
    EXPECT_EQ(value, 0u);
}

// Data of the length whose bytes carry bit 7 at the given position of every
// group of 7 (-1: nowhere, 7: everywhere).
std::vector<uint8_t> PackingData(uint32_t length, int highAt)
{
    std::vector<uint8_t> data(length);
    for (uint32_t i = 0; i < length; ++i) {
        // 37 is odd, so the low 7 bits run through 128 different values before they repeat (5, 42,
        // 79 and so on). A byte that is lost, doubled or swapped with a neighbour therefore shows
        // in the comparison.
        data[i] = uint8_t((i * 37 + 5) & 0x7F);
        // The remainder i % 7 runs from 0 to 6, which leaves -1 and 7 free as the marks for
        // nowhere and everywhere. With highAt 2, bytes 2, 9 and 16 get bit 7.
        if (highAt == 7 || int(i % 7) == highAt) data[i] |= 0x80;
    }
    return data;
}

// Writes and reads back every combination of packing, length and place of bit 7, so that each bit
// of a carry byte is tried alone, with all the others, and not at all.
TEST(SysExFields, EveryPackingRoundTrips)
{
    const struct {
        const char* name;
        uint32_t packing;
    } packings[] = {{"7-bit", kPacking7Bit},
                    {"carry-ahead", kPackingCarryAhead},
                    {"carry-follows", kPackingCarryFollows}};
    std::vector<uint32_t> lengths;
    // 0 to 15 covers the empty field, every short group, one and two full groups (7 and 14) and
    // the first byte of a third group.
    for (uint32_t n = 0; n <= 15; ++n) lengths.push_back(n);
    // 20 and 21 lie just before and at the end of the third group, 49 is seven full groups, and
    // 100 and 1000 end in short groups of 2 and 6 bytes.
    for (uint32_t n : {20u, 21u, 49u, 100u, 1000u}) lengths.push_back(n);

    for (const auto& p : packings) {
        for (uint32_t length : lengths) {
            for (int highAt = -1; highAt <= 7; ++highAt) {
                // clang-format off
                SCOPED_TRACE(std::string(p.name) + ", length " + std::to_string(length)
                             + ", bit 7 at " + std::to_string(highAt));
                // clang-format on
                const CBufferField field('X', length, p.packing);
                const std::vector<uint8_t> data = PackingData(length, highAt);
                CDMStream out(16);
                // At length 0 the vector may hand over a null pointer, and the write must still
                // succeed. Null is refused only where there are bytes to take, as
                // WriteBufferRefusesAnotherLength checks for a field of 4.
                ASSERT_TRUE(WriteBufferValue(field, data.data(), length, out));
                const std::vector<uint8_t> stored = TakeBytes(out);
                ASSERT_EQ(stored.size(), field.GetEncodedLength()) << "every group is stored";
                // The 7-bit packing stores the bytes as they come, with bit 7 still set where the
                // data has it, so it is left out here. The carry packings must keep bit 7 clear in
                // data and carry bytes alike, since a byte from 0x80 up is a status byte in MIDI
                // and would break off the message.
                if (p.packing != kPacking7Bit) {
                    for (uint8_t b : stored) ASSERT_LT(b, 0x80);
                }

                CBufStream in;
                in.Attach(false, stored.data(), uint32_t(stored.size()));
                // One byte more than the field holds, filled with 0xEE: if the read runs over by
                // one, the mark changes. It also keeps the pointer valid at length 0.
                std::vector<uint8_t> back(length + 1, 0xEE);
                ASSERT_TRUE(ReadBufferValue(field, in, back.data(), length));
                EXPECT_EQ(back.back(), 0xEE);
                // The mark goes before the comparison, which also compares the lengths.
                back.pop_back();
                EXPECT_EQ(back, data);
                EXPECT_EQ(in.GetRemaining(), 0u);
            }
        }
    }
}

// The ten bytes form a group of 7 and one of 3. The first byte of a group owns bit 6 of the carry
// byte, the second bit 5, and so on downwards: 81 opens the first group and gives 40, while 89 is
// second in its group and gives 20. The short group uses the same bits from the top and is not
// padded.
TEST(SysExFields, PackedBytesMatchTheWorkedLayouts)
{
    // 10 bytes, bit 7 set on the first and the ninth.
    const std::vector<uint8_t> data = Hex("81 02 03 04 05 06 07 08 89 0A");
    const struct {
        const char* name;
        uint32_t packing;
        const char* bytes;
    } rows[] = {
        {"carry-ahead", kPackingCarryAhead, "40 01 02 03 04 05 06 07 20 08 09 0A"},
        {"carry-follows keeps the short last group", kPackingCarryFollows,
         "01 02 03 04 05 06 07 40 08 09 0A 20"},
        {"7-bit", kPacking7Bit, "81 02 03 04 05 06 07 08 89 0A"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CBufferField field('X', 10, row.packing);
        CDMStream out(16);
        ASSERT_TRUE(WriteBufferValue(field, data.data(), 10, out));
        EXPECT_EQ(ToHex(TakeBytes(out)), row.bytes);
    }
}

// The length must equal the field's own, neither more nor less, and the data must not be null.
// Each of the three calls breaks one of these rules.
TEST(SysExFields, WriteBufferRefusesAnotherLength)
{
    const CBufferField field('X', 4, kPackingCarryAhead);
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    CDMStream out(16);
    EXPECT_FALSE(WriteBufferValue(field, data, 5, out));
    EXPECT_FALSE(WriteBufferValue(field, data, 3, out));
    EXPECT_FALSE(WriteBufferValue(field, nullptr, 4, out));
    // The checks have to come before the first byte goes out. A refusal halfway would leave part
    // of a field in the message.
    EXPECT_EQ(out.GetOffset(), 0u) << "nothing written";
    // No TakeBytes call follows in this test, so the stream's block is released by hand.
    std::free(out.GetStart());
}

// Tries every room from nothing up to the full encoded length, which is 10 bytes for the 7-bit
// packing and 12 for the other two. A result of the stream that the writer ignored would show as a
// success with too little room, most easily at 11 of 12 bytes, where only the last put fails.
TEST(SysExFields, WriteBufferFailsWhenTheSerializerTakesFewerBytes)
{
    // 10 data bytes: the short last group's carry byte is the last stored
    // byte of carry-follows, the first byte of its group for carry-ahead.
    const std::vector<uint8_t> data = PackingData(10, 7);
    struct Row {
        const char* name;
        uint32_t packing;
    } rows[] = {{"7-bit", kPacking7Bit},
                {"carry-ahead", kPackingCarryAhead},
                {"carry-follows", kPackingCarryFollows}};
    for (const Row& row : rows) {
        const CBufferField field('X', 10, row.packing);
        const uint32_t encoded = field.GetEncodedLength();
        for (uint32_t room = 0; room <= encoded; ++room) {
            SCOPED_TRACE(std::string(row.name) + ", room for " + std::to_string(room));
            // The block always has the full size; only the length given to Attach limits the
            // stream.
            std::vector<uint8_t> block(encoded, 0);
            CBufStream out;
            out.Attach(true, block.data(), room);
            // One comparison covers both sides: failure at every smaller room and success at the
            // exact one.
            EXPECT_EQ(WriteBufferValue(field, data.data(), 10, out), room == encoded);
        }
    }
}

// A field of 10 bytes is read into room for 4. The call reports failure, yet it delivers the first
// 4 bytes and moves past the whole field, so a caller can go on with the next one.
TEST(SysExFields, ReadBufferNeverWritesBeyondTheCallersBuffer)
{
    const std::vector<uint8_t> data = PackingData(10, 7);
    struct Row {
        const char* name;
        uint32_t packing;
    } rows[] = {{"7-bit", kPacking7Bit},
                {"carry-ahead", kPackingCarryAhead},
                {"carry-follows", kPackingCarryFollows}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CBufferField field('X', 10, row.packing);
        CDMStream out(16);
        ASSERT_TRUE(WriteBufferValue(field, data.data(), 10, out));
        const std::vector<uint8_t> stored = TakeBytes(out);

        CBufStream in;
        in.Attach(false, stored.data(), uint32_t(stored.size()));
        // A heap block of exactly 4 bytes: the sanitizer sees any write past it.
        auto buffer = std::make_unique<uint8_t[]>(4);
        EXPECT_FALSE(ReadBufferValue(field, in, buffer.get(), 4));
        // Every data byte has bit 7 set, so this also proves that the carry bits arrive. In
        // carry-follows the carry byte comes after all 7 bytes of its group, so bit 7 has to be
        // added to bytes already delivered, and only to those within the 4.
        EXPECT_EQ(std::memcmp(buffer.get(), data.data(), 4), 0);
        EXPECT_EQ(in.GetRemaining(), 0u) << "the field's bytes are consumed";
    }
}

TEST(SysExFields, ReadBufferFailsWhenTheBytesRunShort)
{
    const CBufferField field('X', 10, kPackingCarryAhead);
    // One carry byte and five data bytes, half of the 12 the field needs: the input ends inside
    // the first group.
    const std::vector<uint8_t> stored = Hex("40 01 02 03 04 05");
    CBufStream in;
    in.Attach(false, stored.data(), uint32_t(stored.size()));
    uint8_t buffer[10] = {};
    EXPECT_FALSE(ReadBufferValue(field, in, buffer, 10));
}

// A long value is drawn bit by bit, with its identifier for a used bit, 0 for an unused one and a
// space after each byte, the last included. A buffer shows its encoded length, not its data
// length: 10 bytes of carry-ahead appear as 12.
TEST(SysExFields, DumpsWithAndWithoutPrefixes)
{
    struct Row {
        const char* name;
        std::shared_ptr<IFieldDescriptor> field;
        const char* plain;
        const char* prefixed;
    } rows[] = {
        {"constant", std::make_shared<CConstantField>(0x7D), "0x7D", "Constant 0x7D"},
        {"parameter", std::make_shared<CParameterField>('E', 0, 14), "E(0x00-0x0E)",
         "Parameter E(0x00-0x0E)"},
        {"long 16 in 7, most significant first",
         std::make_shared<CLongParameterField>('M', 16, 7, kMostSignificantFirst),
         "000000MM 0MMMMMMM 0MMMMMMM ", "LongParameter 000000MM 0MMMMMMM 0MMMMMMM "},
        {"long 14 in 7", std::make_shared<CLongParameterField>('M', 14, 7, kMostSignificantFirst),
         "0MMMMMMM 0MMMMMMM ", "LongParameter 0MMMMMMM 0MMMMMMM "},
        {"long 16 in 7, least significant first",
         std::make_shared<CLongParameterField>('M', 16, 7, kLeastSignificantFirst),
         "0MMMMMMM 0MMMMMMM 000000MM ", "LongParameter 0MMMMMMM 0MMMMMMM 000000MM "},
        {"buffer 7-bit", std::make_shared<CBufferField>('T', 24, kPacking7Bit), "T (24, 7-bits)",
         "Raw buffer: T (24, 7-bits)"},
        {"buffer carry-ahead", std::make_shared<CBufferField>('X', 10, kPackingCarryAhead),
         "X (12, 7/8 carry-ahead)", "Raw buffer: X (12, 7/8 carry-ahead)"},
        {"buffer carry-follows", std::make_shared<CBufferField>('X', 7, kPackingCarryFollows),
         "X (8, 7/8 carry-follows)", "Raw buffer: X (8, 7/8 carry-follows)"},
        {"device identifier", std::make_shared<CLocalValueField>(kLocalDeviceId), "DeviceID",
         "Local Value: DeviceID"},
        {"unknown local", std::make_shared<CLocalValueField>(5), "<UNKNOWN LOCAL: 5>",
         "Local Value: <UNKNOWN LOCAL: 5>"},
        {"no field", nullptr, "(null)", "(null)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Prefixes stay on once enabled, so each row takes a new dumper and makes the plain dump
        // first.
        CFieldDumper dumper;
        EXPECT_EQ(dumper.Dump(row.field.get()), row.plain);
        dumper.EnablePrefixes();
        EXPECT_EQ(dumper.Dump(row.field.get()), row.prefixed);
        EXPECT_EQ(dumper.GetText(), row.prefixed) << "Dump starts from an empty text";
    }
}

// The text for a missing field is shared, not owned by a dumper. It must be there after the
// platform's start, and a dumper must also get it after the shutdown.
TEST(SysExFields, NullTextFollowsTheLayersStartup)
{
    // Both layers are reset first, so that the outcome does not depend on which tests ran before.
    MidiDataResetForTest();
    PlatformResetForTest();
    // The registration has to come before PlatformStartup for the layer to take part in it.
    ASSERT_TRUE(RegisterMidiDataStartup());
    PlatformStartup();
    EXPECT_EQ(GetFieldDumperNullText(), "(null)");
    PlatformShutdown();
    CFieldDumper dumper;
    EXPECT_EQ(dumper.Dump(nullptr), "(null)") << "made again on first use";
    // Reset again, because the dump above made the text anew after the shutdown and later tests
    // should not find it or the registration.
    MidiDataResetForTest();
    PlatformResetForTest();
}

// Parameters, long parameters and buffers conflict when they carry the same identifier, whatever
// their kind, range or size. Constants and local values have no identifier and never conflict in
// these rows, not even a constant whose value 0x45 is the character 'E'.
TEST(SysExFields, ConflictRules)
{
    struct Row {
        const char* name;
        std::shared_ptr<IFieldDescriptor> a;
        std::shared_ptr<IFieldDescriptor> b;
        bool conflict;
    } rows[] = {
        {"two parameters E", std::make_shared<CParameterField>('E', 0, 14),
         std::make_shared<CParameterField>('E', 0, 1), true},
        {"parameter E and buffer E", std::make_shared<CParameterField>('E', 0, 14),
         std::make_shared<CBufferField>('E', 4, kPacking7Bit), true},
        {"long E and parameter E", std::make_shared<CLongParameterField>('E', 16, 7, 0),
         std::make_shared<CParameterField>('E', 0, 1), true},
        {"buffer E and long E", std::make_shared<CBufferField>('E', 4, kPacking7Bit),
         std::make_shared<CLongParameterField>('E', 16, 7, 0), true},
        {"parameters E and V", std::make_shared<CParameterField>('E', 0, 14),
         std::make_shared<CParameterField>('V', 0, 14), false},
        {"equal constants", std::make_shared<CConstantField>(0x45),
         std::make_shared<CConstantField>(0x45), false},
        {"constant 'E' and parameter E", std::make_shared<CConstantField>('E'),
         std::make_shared<CParameterField>('E', 0, 127), false},
        {"parameter E and constant 'E'", std::make_shared<CParameterField>('E', 0, 127),
         std::make_shared<CConstantField>('E'), false},
        {"two device identifiers", std::make_shared<CLocalValueField>(0),
         std::make_shared<CLocalValueField>(0), false},
    };
    // One tester serves all rows, so a conflict remembered from one pair would show up as a wrong
    // answer for a later pair, such as E and V after the four conflicts.
    CMessageDescriptor::CFieldsConflictTester tester;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tester.Test(*row.a, *row.b), row.conflict);
    }
}

// Positions count from the F0 at byte 0, so the first field is at 1. The data length leaves out
// the F0 and F7, and the full length adds them: 5 and 7.
TEST(SysExFields, MessageDescriptorPositionsAndLengths)
{
    CMessageDescriptor d;
    // The fields passed in are temporaries that end with this statement, so the descriptor must
    // hold fields of its own for the later GetField calls.
    CMessageDescriptor& chained = d.SetName("M")
                                      .AddConstant(0x7D)
                                      .AddLocalValue(kLocalDeviceId)
                                      .AddConstant(0x78)
                                      .AddField(CParameterField('E', 0, 14))
                                      .AddField(CParameterField('V', 0, 5));
    EXPECT_EQ(&chained, &d);
    EXPECT_EQ(d.GetDataLength(), 5u);
    EXPECT_EQ(d.GetLength(), 7u);
    EXPECT_EQ(d.GetField(3).GetPosition(), 4) << "'E' is byte 4, the F0 being byte 0";
    EXPECT_EQ(d.GetField(0).GetPosition(), 1);

    // The buffer takes 12 encoded bytes, 6 to 17, which puts 'F' at 18. The total is 5 + 12 + 1
    // data bytes plus 2, or 20.
    d.AddField(CBufferField('T', 10, kPackingCarryAhead)).AddField(CParameterField('F', 0, 1));
    EXPECT_EQ(d.GetField(5).GetPosition(), 6);
    EXPECT_EQ(d.GetField(6).GetPosition(), 18);
    EXPECT_EQ(d.GetLength(), 20u);

    // An empty descriptor still counts the F0 and F7, hence the length of 2.
    d.Clear();
    EXPECT_EQ(d.GetName(), "");
    EXPECT_EQ(d.GetFieldCount(), 0u);
    EXPECT_EQ(d.GetLength(), 2u);
}

TEST(SysExFields, AcceptStopsAtTheFirstFalse)
{
    CMessageDescriptor d;
    DescribeInstrument(d, "M", 3, 0);
    struct Counter : CMessageDescriptor::IVisitor {
        int seen = 0;
        // Returns true for the first and second field and false for the third, where Accept has to
        // stop and pass the false on to its caller.
        bool Visit(const IFieldDescriptor&) override { return ++seen < 3; }
    } counter;
    EXPECT_FALSE(d.Accept(counter));
    EXPECT_EQ(counter.seen, 3);
}

// CheckField answers whether a field could be added and leaves the reason in GetLastDiagnostic.
// The constant 0x7D passes although the message already has one, as equal constants do not
// conflict.
TEST(SysExFields, CheckFieldFindsTheConflictAndFormsItsText)
{
    CMessageDescriptor d;
    d.SetName("M")
        .AddConstant(0x7D)
        .AddLocalValue(kLocalDeviceId)
        .AddConstant(0x78)
        .AddField(CParameterField('E', 0, 14))
        .AddField(CParameterField('V', 0, 5));
    EXPECT_TRUE(d.CheckField(CParameterField('T', 0, 3)));
    EXPECT_TRUE(d.CheckField(CConstantField(0x7D)));
    EXPECT_FALSE(d.CheckField(CParameterField('E', 0, 3)));
    // The index counts fields from 0, constants and local values included, so 'E' is field 3 while
    // its byte position is 4. The different range does not prevent the conflict.
    EXPECT_EQ(d.GetLastDiagnostic(),
              "Fields conflict in message 'M' while trying to add Parameter E(0x00-0x03).\n"
              "Conflict with Field at index 3 (Parameter E(0x00-0x0E))");
    // A buffer against a parameter: the kinds differ but the identifier is the same. The new text
    // replaces the earlier one instead of being appended to it.
    EXPECT_FALSE(d.CheckField(CBufferField('V', 2, kPacking7Bit)));
    EXPECT_EQ(d.GetLastDiagnostic(),
              "Fields conflict in message 'M' while trying to add Raw buffer: V (2, 7-bits).\n"
              "Conflict with Field at index 4 (Parameter V(0x00-0x05))");
}

}  // namespace
