// The event builder and the instrument's messages: templates and lengths,
// the worked message bytes, refused values, extreme inputs, and the bulk-data
// message.
#include "SysExTestSupport.h"

#include "mididata/InstrumentSysEx.h"
#include "mididata/SysExBuilder.h"
#include "mididata/SysExService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace SysExTest;

namespace {

// Adds one framing check to the SysEx test base. It suits a message of any length: F0 in front, F7
// at the end and bit 7 clear in between, since a byte of 0x80 or more inside a SysEx reads as a
// status byte and would cut the message short.
class InstrumentSysExTest : public SysExTestBase {
protected:
    // Every byte between the F0 and the F7 is a data byte.
    static void ExpectDataBytesOnly(const std::vector<uint8_t>& bytes)
    {
        // The size is asserted first because front and back are undefined on an empty vector. A
        // failed assertion returns from this helper alone; the calling test carries on with its
        // next statement.
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.front(), 0xF0);
        EXPECT_EQ(bytes.back(), 0xF7);
        // The bound i + 1 keeps the closing F7 out of the loop. For a 10-byte sound message, bytes
        // 1 to 8 are checked.
        for (size_t i = 1; i + 1 < bytes.size(); ++i)
            EXPECT_LT(bytes[i], 0x80) << "byte " << i << " of " << ToHex(bytes);
    }
};

TEST_F(InstrumentSysExTest, TemplatesAndLengthsOfTheEightMessages)
{
    // The length counts the whole message with its F0 and F7, so the chord variation row says 9
    // for nine listed bytes. The template bytes hold the default value of each field, which a
    // setter later overwrites in place.
    struct Row {
        EInstrumentMessage message;
        const char* name;
        uint32_t length;
        const char* templateBytes;
    } rows[] = {
        {EInstrumentMessage::ChordVariationSelection, "LUMO Chord Variation Selection", 9,
         "F0 7D 00 78 03 00 07 02 F7"},
        {EInstrumentMessage::StyleParameters2, "LUMO Style Parameters", 13,
         "F0 7D 00 78 03 02 03 02 01 00 00 05 F7"},
        {EInstrumentMessage::StyleParameters3, "LUMO Style Parameters", 49,
         "F0 7D 00 78 03 03 07 01 "
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00 "
         "00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 F7"},
        {EInstrumentMessage::StyleParameters4, "LUMO Style Parameters", 15,
         "F0 7D 00 78 03 04 07 03 3F 3F 3F 0C 02 00 F7"},
        {EInstrumentMessage::StyleParameters5, "LUMO Style Parameters", 12,
         "F0 7D 00 78 03 05 07 03 06 02 02 F7"},
        {EInstrumentMessage::StyleParameters6, "LUMO Style Parameters", 12,
         "F0 7D 00 78 03 06 07 02 03 05 0B F7"},
        {EInstrumentMessage::SoundOff, "LUMO Arvo SOUND_OFF event (old style)", 10,
         "F0 7D 00 78 01 00 07 3F 3F F7"},
        {EInstrumentMessage::SoundOn, "LUMO Arvo SOUND_ON event (old style)", 10,
         "F0 7D 00 78 01 01 07 3F 3F F7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + std::string(" ") + std::to_string(row.length));
        CInstrumentSysExMessage message(row.message);
        EXPECT_EQ(message.GetDescriptor().GetName(), row.name);
        EXPECT_EQ(message.GetDescriptor().GetLength(), row.length);
        EXPECT_EQ(message.GetBuilder().GetMessageLength(), row.length);
        // The expected text goes through Hex and back through ToHex, so the way a row is split
        // into string literals does not matter and a mismatch prints as readable hex.
        EXPECT_EQ(ToHex(message.GetBuilder().GetTemplate()), ToHex(Hex(row.templateBytes)));

        SMidiEvent event;
        // No setter runs between Begin and End, so what the event holds can only be the template.
        ASSERT_TRUE(message.GetBuilder().Begin(event));
        EXPECT_TRUE(message.GetBuilder().End());
        EXPECT_EQ(event.GetKind(), kEventSysEx);
        EXPECT_EQ(event.GetLength(), int(row.length));
        EXPECT_EQ(DataOf(event), Hex(row.templateBytes)) << "each event starts as the template";
        // End must have sealed the block, as MakeSysEx does by hand for the events it fills. The
        // block is found through the handle in the event's data word.
        EXPECT_FALSE(
            CSmallBlockPool::IsOpen(CSmallBlockPool::GetInstance().FromHandle(event.dataWord)));
    }
}

// Checks whole messages against bytes worked out by hand. The arguments within a row mostly differ
// from one another, so two swapped fields would show up as swapped bytes.
TEST_F(InstrumentSysExTest, WorkedMessageBytes)
{
    // clang-format off
    const uint8_t pop[kStyleNameLength] = {'P', 'o', 'p', ' ', 'B', 'a', 'l', 'l', 'a', 'd', 0xE9, 'e',
                                           ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // clang-format on
    const int8_t lowest[kStyleValueCount] = {-64, -64, -64, -64, -64, -64,
                                             -64, -64, -64, -64, -64, -64};
    const int8_t zero[kStyleValueCount] = {};
    // Style values are clamped to -64..63 and then stored with 64 added. Here -128, -65 and -64
    // all give 00, -1 gives 3F, 0 gives 40, 62 gives 7E, everything from 63 up gives 7F, and 5
    // gives 45.
    const int8_t mixed[kStyleValueCount] = {-128, -65, -64, -1, 0, 1, 62, 63, 64, 100, 127, 5};

    struct Row {
        const char* name;
        EInstrumentMessage message;
        // Each row calls its own Build operation, as their argument lists differ. The rows for
        // style parameters 3 capture the arrays above by reference, which is sound because the
        // table is used up within this test.
        std::function<bool(CInstrumentSysExMessage&, SMidiEvent&)> build;
        const char* bytes;
        // clang-format off
    } rows[] = {
        {"chord variation selection 3, 2", EInstrumentMessage::ChordVariationSelection,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) { return m.BuildChordVariationSelection(e, 3, 2); },
         "F0 7D 00 78 03 00 03 02 F7"},
        // clang-format on
        {"sound on 2, 60, 100", EInstrumentMessage::SoundOn,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) { return m.BuildSoundOn(e, 2, 60, 100); },
         "F0 7D 00 78 01 01 02 3C 64 F7"},
        {"sound off 15, 127, 0", EInstrumentMessage::SoundOff,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) { return m.BuildSoundOff(e, 15, 127, 0); },
         "F0 7D 00 78 01 00 0F 7F 00 F7"},
        {"style parameters 2", EInstrumentMessage::StyleParameters2,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) {
             return m.BuildStyleParameters2(e, 7, 4, 2, 1, 0, 11);
         },
         "F0 7D 00 78 03 02 07 04 02 01 00 0B F7"},
        {"style parameters 4", EInstrumentMessage::StyleParameters4,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) {
             // The sixth value, 25, appears as 19 in hex; the eight values land in the message in
             // argument order, straight after the 03 04 that marks this message.
             return m.BuildStyleParameters4(e, 14, 7, 1, 2, 3, 25, 4, 1);
         },
         "F0 7D 00 78 03 04 0E 07 01 02 03 19 04 01 F7"},
        {"style parameters 5", EInstrumentMessage::StyleParameters5,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) {
             return m.BuildStyleParameters5(e, 1, 2, 12, 3, 4);
         },
         "F0 7D 00 78 03 05 01 02 0C 03 04 F7"},
        {"style parameters 6", EInstrumentMessage::StyleParameters6,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) {
             return m.BuildStyleParameters6(e, 2, 5, 7, 11, 23);
         },
         "F0 7D 00 78 03 06 02 05 07 0B 17 F7"},
        {"style parameters 3, values all -64", EInstrumentMessage::StyleParameters3,
         [&](CInstrumentSysExMessage& m, SMidiEvent& e) {
             // The 16-bit value is spread over three 7-bit bytes, highest first: 0xBEEF has 2 in
             // its top two bits, then 7D, then 6F. The letter 0xE9 in the name does not fit in
             // seven bits and arrives as 3F, a question mark. The final true becomes 01.
             return m.BuildStyleParameters3(e, 3, 1, pop, 0xBEEF, lowest, true);
         },
         "F0 7D 00 78 03 03 03 01 "
         "50 6F 70 20 42 61 6C 6C 61 64 3F 65 20 20 20 20 20 20 20 20 20 20 20 20 "
         "02 7D 6F "
         "00 00 00 00 00 00 00 00 00 00 00 00 "
         "01 F7"},
        {"style parameters 3, values 0", EInstrumentMessage::StyleParameters3,
         [&](CInstrumentSysExMessage& m, SMidiEvent& e) {
             // The value 0 is the middle of the range, so all twelve style values are stored as
             // 40, unlike the 00 that the -64 row gives.
             return m.BuildStyleParameters3(e, 0, 0, pop, 0, zero, false);
         },
         "F0 7D 00 78 03 03 00 00 "
         "50 6F 70 20 42 61 6C 6C 61 64 3F 65 20 20 20 20 20 20 20 20 20 20 20 20 "
         "00 00 00 "
         "40 40 40 40 40 40 40 40 40 40 40 40 "
         "00 F7"},
        {"style parameters 3, values clamped", EInstrumentMessage::StyleParameters3,
         [&](CInstrumentSysExMessage& m, SMidiEvent& e) {
             // 0xFFFF is the largest 16-bit value and needs all three bytes: 03 7F 7F. The last
             // twelve bytes before the flag are the clamped values of the mixed array.
             return m.BuildStyleParameters3(e, 14, 3, pop, 0xFFFF, mixed, false);
         },
         "F0 7D 00 78 03 03 0E 03 "
         "50 6F 70 20 42 61 6C 6C 61 64 3F 65 20 20 20 20 20 20 20 20 20 20 20 20 "
         "03 7F 7F "
         "00 00 00 3F 40 41 7E 7F 7F 7F 7F 45 "
         "00 F7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new message object for each row keeps fields set by one row from showing in the next.
        CInstrumentSysExMessage message(row.message);
        SMidiEvent event;
        EXPECT_TRUE(row.build(message, event));
        EXPECT_EQ(ToHex(DataOf(event)), ToHex(Hex(row.bytes)));
        ExpectDataBytesOnly(DataOf(event));
    }
}

// A refused SetByte leaves the template's byte in place and does not spoil the event: End still
// succeeds, and a field that was accepted keeps its new value. With element 3 and variation 6 the
// result is 03 02, where 02 is the template's own variation.
TEST_F(InstrumentSysExTest, OutOfRangeBytesAreRefusedAndTheTemplateStays)
{
    struct Row {
        const char* name;
        // Both values are 32 bits wide so that the range check can be tried on more than a byte.
        // 0x102 cut to eight bits would be 02, a valid variation; the bytes would then look the
        // same, and the false result is what tells the two apart.
        uint32_t element;
        uint32_t variation;
        const char* bytes;
    } rows[] = {
        {"status byte as element", 0x80, 2, "F0 7D 00 78 03 00 07 02 F7"},
        {"element above 14", 15, 2, "F0 7D 00 78 03 00 07 02 F7"},
        {"0xFF as variation", 3, 0xFF, "F0 7D 00 78 03 00 03 02 F7"},
        {"variation above 5", 3, 6, "F0 7D 00 78 03 00 03 02 F7"},
        {"a value beyond 8 bits", 3, 0x102, "F0 7D 00 78 03 00 03 02 F7"},
    };
    CInstrumentSysExMessage message(EInstrumentMessage::ChordVariationSelection);
    CEventBuilder& builder = message.GetBuilder();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        // The builder is shared by the rows, and Begin has to go back to the template each time.
        // Otherwise an element written for one row would still be there in the next.
        ASSERT_TRUE(builder.Begin(event));
        // When the element is refused, the second call is skipped by the short circuit, so the
        // first two rows say nothing about the variation setter.
        const bool set = builder.SetByte('E', row.element) && builder.SetByte('V', row.variation);
        EXPECT_TRUE(builder.End());
        EXPECT_FALSE(set);
        EXPECT_EQ(ToHex(DataOf(event)), ToHex(Hex(row.bytes)));
    }
}

TEST_F(InstrumentSysExTest, SevenBitBufferRefusesStatusBytes)
{
    CInstrumentSysExMessage message(EInstrumentMessage::StyleParameters3);
    CEventBuilder& builder = message.GetBuilder();
    const std::vector<uint8_t> untouched = builder.GetTemplate();
    // These are the first byte, one in the middle and the last of the 24-byte name, so the check
    // has to look at the whole buffer.
    for (uint32_t at : {0u, 11u, 23u}) {
        for (uint8_t high : {uint8_t(0x80), uint8_t(0xF7), uint8_t(0xFF)}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(high));
            uint8_t name[kStyleNameLength];
            std::memset(name, 'A', sizeof name);
            name[at] = high;
            SMidiEvent event;
            ASSERT_TRUE(builder.Begin(event));
            EXPECT_FALSE(builder.SetBuffer('T', name, kStyleNameLength));
            EXPECT_TRUE(builder.End());
            // The event equals the template as a whole, so a refused buffer is not copied in part.
            // With the bad byte at 23, the 23 valid bytes before it must not appear either.
            EXPECT_EQ(DataOf(event), untouched);
        }
    }
    // A 7/8 packing carries bit 7 in its carry bytes: such data are taken.
    CMessageDescriptor packed;
    // The last two arguments become the 03 09 that follow the four fixed bytes F0 7D 00 78 in the
    // expected message.
    DescribeInstrument(packed, "packed", 3, 9);
    packed.AddField(CBufferField('X', 3, kPackingCarryAhead));
    CEventBuilder packedBuilder(packed);
    // The carry byte comes ahead of its data and holds their top bits, the first byte's in bit 6.
    // All three bytes here have bit 7 set, so it is 40 + 20 + 10 = 70 in hex, followed by the low
    // seven bits 00, 77 and 7F.
    const uint8_t high[3] = {0x80, 0xF7, 0xFF};
    SMidiEvent event;
    ASSERT_TRUE(packedBuilder.Begin(event));
    EXPECT_TRUE(packedBuilder.SetBuffer('X', high, 3));
    EXPECT_TRUE(packedBuilder.End());
    EXPECT_EQ(ToHex(DataOf(event)), "F0 7D 00 78 03 09 70 00 77 7F F7");
}

// The setter has to match the kind of the field it names, and a buffer also has to match its
// length. The values used are small enough for any 7-bit field, so each refusal comes from the
// kind, the length or the identifier and not from the range.
TEST_F(InstrumentSysExTest, SettersOfTheWrongKindOrIdentifierWriteNothing)
{
    CInstrumentSysExMessage message(EInstrumentMessage::StyleParameters3);
    CEventBuilder& builder = message.GetBuilder();
    const std::vector<uint8_t> untouched = builder.GetTemplate();
    const uint8_t data[kStyleNameLength] = {1, 2, 3};
    struct Row {
        const char* name;
        std::function<bool()> set;
        bool result;
    } rows[] = {
        {"SetDword on a 7-bit parameter", [&] { return builder.SetDword('E', 3); }, false},
        {"SetBuffer on a 7-bit parameter", [&] { return builder.SetBuffer('E', data, 1); }, false},
        {"SetByte on a long parameter", [&] { return builder.SetByte('M', 3); }, false},
        {"SetByte on a buffer", [&] { return builder.SetByte('T', 3); }, false},
        {"SetDword on a buffer", [&] { return builder.SetDword('D', 3); }, false},
        {"SetBuffer on a long parameter", [&] { return builder.SetBuffer('M', data, 3); }, false},
        {"SetBuffer of another length", [&] { return builder.SetBuffer('T', data, 3); }, false},
        {"an identifier not in the message", [&] { return builder.SetByte('Z', 3); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        ASSERT_TRUE(builder.Begin(event));
        // The setter is stored as a function and called here, between Begin and End. Called
        // earlier it would be refused for want of an event, and the row would pass without testing
        // its field.
        EXPECT_EQ(row.set(), row.result);
        EXPECT_TRUE(builder.End());
        EXPECT_EQ(DataOf(event), untouched);
    }
    SMidiEvent event;
    // The last End in the loop closed the builder's event, so both a setter and a second End are
    // refused until the next Begin.
    EXPECT_FALSE(builder.SetByte('E', 3)) << "no event begun";
    EXPECT_FALSE(builder.End());
}

// The sound on and sound off messages have the same length and the same three fields and differ in
// one fixed byte. Nothing in the arguments can reveal a mix-up, so each Build operation has to
// check which message its object describes before it touches the event.
TEST_F(InstrumentSysExTest, BuildOperationsBuildOnlyTheirOwnMessage)
{
    CInstrumentSysExMessage off(EInstrumentMessage::SoundOff);
    SMidiEvent event;
    EXPECT_FALSE(off.BuildSoundOn(event, 1, 2, 3));
    EXPECT_FALSE(off.BuildChordVariationSelection(event, 1, 2));
    EXPECT_TRUE(event.IsEmpty());
    EXPECT_TRUE(off.BuildSoundOff(event, 1, 2, 3));
}

// Unlike the bare builder, which finishes an event even after a refused value, a Build operation
// hands its result over only when every value was taken. A caller may therefore pass an event that
// is already in use.
TEST_F(InstrumentSysExTest, RefusedValuesKeepTheCallersEvent)
{
    const uint8_t name[kStyleNameLength] = {'P', 'o', 'p'};
    const int8_t values[kStyleValueCount] = {};
    struct Row {
        const char* name;
        EInstrumentMessage message;
        std::function<bool(CInstrumentSysExMessage&, SMidiEvent&)> build;
    } rows[] = {
        {"chord variation, element above 14", EInstrumentMessage::ChordVariationSelection,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) {
             // 15 is the first element past the highest allowed value, 14.
             return m.BuildChordVariationSelection(e, 15, 2);
         }},
        {"sound off, status byte as key", EInstrumentMessage::SoundOff,
         [](CInstrumentSysExMessage& m, SMidiEvent& e) { return m.BuildSoundOff(e, 1, 0x80, 3); }},
        {"style parameters 3, status byte as element", EInstrumentMessage::StyleParameters3,
         [&](CInstrumentSysExMessage& m, SMidiEvent& e) {
             return m.BuildStyleParameters3(e, 0x80, 0, name, 0, values, false);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CInstrumentSysExMessage message(row.message);
        SMidiEvent event;
        // The held message has 7F as its third byte, where the instrument templates have 00, so an
        // event overwritten by a bare template could not be taken for the old one.
        MakeSysEx(event, Hex("F0 7D 7F 78 01 00 02 3C 64 F7"));
        const std::vector<uint8_t> held = DataOf(event);
        EXPECT_FALSE(row.build(message, event));
        EXPECT_EQ(ToHex(DataOf(event)), ToHex(held)) << "the event holds what it held";
    }
}

// Drives all eight messages and the bulk message with values at the edges of the 7-bit range.
// Whether a value is refused, clamped or replaced is left open; what must hold is that a finished
// event has no byte of 0x80 or more inside it.
TEST_F(InstrumentSysExTest, ExtremeInputsKeepEveryByteBelow0x80)
{
    uint8_t highName[kStyleNameLength];
    std::memset(highName, 0xFF, sizeof highName);
    const int8_t lowValues[kStyleValueCount] = {-128, -128, -128, -128, -128, -128,
                                                -128, -128, -128, -128, -128, -128};
    const int8_t highValues[kStyleValueCount] = {127, 127, 127, 127, 127, 127,
                                                 127, 127, 127, 127, 127, 127};
    std::vector<uint8_t> bulkData(300, 0xFF);

    using Build = std::function<bool(SMidiEvent&)>;
    std::vector<std::unique_ptr<CInstrumentSysExMessage>> m;
    // One message object per enumerator, stored in enumerator order, because the lookup below uses
    // the enumerator's number as the index.
    for (int i = 0; i < int(EInstrumentMessage::Count); ++i)
        m.push_back(std::make_unique<CInstrumentSysExMessage>(EInstrumentMessage(i)));
    auto at = [&](EInstrumentMessage which) -> CInstrumentSysExMessage& {
        return *m[size_t(which)];
    };

    std::vector<std::pair<std::string, Build>> cases;
    // The four values are the two ends of the valid data bytes, 0 and 0x7F, and the two ends of
    // the status bytes, 0x80 and 0xFF.
    for (uint8_t v : {uint8_t(0), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)}) {
        const std::string suffix = " with " + std::to_string(v);
        // The value is captured by copy because the loop variable is gone when the cases run. The
        // message objects are captured by reference and outlive the list of cases.
        cases.push_back({"chord variation" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::ChordVariationSelection)
                                 .BuildChordVariationSelection(e, v, v);
                         }});
        cases.push_back({"style parameters 2" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::StyleParameters2)
                                 .BuildStyleParameters2(e, v, v, v, v, v, v);
                         }});
        // Multiplying by 0x101 puts the same byte in both halves of the 16-bit argument, so 0x7F
        // gives 0x7F7F and 0xFF gives 0xFFFF. The odd values, 0x7F and 0xFF, go with the highest
        // style values, the even ones with the lowest.
        cases.push_back({"style parameters 3" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::StyleParameters3)
                                 .BuildStyleParameters3(e, v, v, highName, uint16_t(v * 0x101),
                                                        v & 1 ? highValues : lowValues, v != 0);
                         }});
        cases.push_back({"style parameters 4" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::StyleParameters4)
                                 .BuildStyleParameters4(e, v, v, v, v, v, v, v, v);
                         }});
        cases.push_back({"style parameters 5" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::StyleParameters5)
                                 .BuildStyleParameters5(e, v, v, v, v, v);
                         }});
        cases.push_back({"style parameters 6" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::StyleParameters6)
                                 .BuildStyleParameters6(e, v, v, v, v, v);
                         }});
        cases.push_back({"sound off" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::SoundOff).BuildSoundOff(e, v, v, v);
                         }});
        cases.push_back({"sound on" + suffix, [&, v](SMidiEvent& e) {
                             return at(EInstrumentMessage::SoundOn).BuildSoundOn(e, v, v, v);
                         }});
        // Here the value is the bulk type, and the data are 300 bytes of 0xFF, so every data byte
        // needs its top bit moved into a carry byte.
        cases.push_back({"bulk" + suffix, [&, v](SMidiEvent& e) {
                             return CInstrumentSysExMessage::BuildBulkMessage(
                                 e, v, bulkData.data(), uint32_t(bulkData.size()));
                         }});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        SMidiEvent event;
        (void)c.second(event);          // the test checks the event's bytes, not this result
        if (event.IsEmpty()) continue;  // a refused bulk type builds nothing
        ExpectDataBytesOnly(DataOf(event));
    }
}

// The lengths from 1 to 30 cover every remainder of a division by seven, with up to four full
// groups before it, so both full and partly filled groups are packed and unpacked.
TEST_F(InstrumentSysExTest, BulkMessageRoundTrips)
{
    for (uint32_t length = 1; length <= 30; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::vector<uint8_t> data(length);
        // Odd positions have bit 7 flipped, so that the carry bytes vary. The first four bytes are
        // 00, 9D, 3A and D7.
        for (uint32_t i = 0; i < length; ++i) data[i] = uint8_t(i * 29 + 0x80 * (i % 2));
        SMidiEvent event;
        ASSERT_TRUE(CInstrumentSysExMessage::BuildBulkMessage(event, 0x15, data.data(), length));
        const std::vector<uint8_t> bytes = DataOf(event);
        // The 7 stands for the six bytes up to the 01 and the closing F7. Eight data bytes need
        // two carry bytes, which makes 10 encoded and 17 in all.
        ASSERT_EQ(bytes.size(), CBufferField::EncodedLength(length, kPackingCarryAhead) + 7);
        EXPECT_EQ(ToHex(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)),
                  "F0 7D 00 60 15 01");
        ExpectDataBytesOnly(bytes);

        uint8_t type = 0;
        uint32_t size = 0;
        // Without a buffer the call reports the type and the unpacked size. This is how a caller
        // learns how much room to provide.
        ASSERT_TRUE(CInstrumentSysExMessage::ParseBulkMessage(event, &type, nullptr, size));
        EXPECT_EQ(size, length);
        EXPECT_EQ(type, 0x15);
        std::vector<uint8_t> back(length);
        // Size works in both directions: the room in the buffer on the way in, the number of
        // unpacked bytes on the way out. Here the buffer is exactly large enough.
        size = length;
        ASSERT_TRUE(CInstrumentSysExMessage::ParseBulkMessage(event, nullptr, back.data(), size));
        EXPECT_EQ(size, length);
        EXPECT_EQ(back, data);
    }
}

TEST_F(InstrumentSysExTest, BulkMessageOfTenBytes)
{
    // Only the first and the ninth byte have bit 7 set. The first group of seven gets the carry
    // byte 40, and the remaining three, 08 89 0A, get 20 because the set bit belongs to the second
    // of them. With 12 packed bytes and 7 around them, the length is 19.
    const std::vector<uint8_t> data = Hex("81 02 03 04 05 06 07 08 89 0A");
    SMidiEvent event;
    ASSERT_TRUE(CInstrumentSysExMessage::BuildBulkMessage(event, 0x42, data.data(), 10));
    EXPECT_EQ(ToHex(DataOf(event)), "F0 7D 00 60 42 01 40 01 02 03 04 05 06 07 20 08 09 0A F7");
    EXPECT_EQ(event.GetLength(), 19);
    uint8_t type = 0;
    uint32_t size = 0;
    EXPECT_TRUE(CInstrumentSysExMessage::ParseBulkMessage(event, &type, nullptr, size));
    EXPECT_EQ(type, 0x42);
    EXPECT_EQ(size, 10u);
}

// A group needs its carry byte and at least one data byte, so nine packed bytes, a full group of
// eight and one more, cannot be the result of packing. A message without data is refused here too,
// although the builder makes one.
TEST_F(InstrumentSysExTest, BulkMessagesThatCannotBeRead)
{
    struct Row {
        const char* name;
        const char* bytes;
        uint32_t capacity;
        bool withBuffer;
        bool result;
        uint32_t size;
    } rows[] = {
        // clang-format off
        {"a stored remainder of 1", "F0 7D 00 60 05 01 40 01 02 03 04 05 06 07 00 F7", 16, true, false, 0},
        {"a stored remainder of 1, size only", "F0 7D 00 60 05 01 00 F7", 0, false, false, 0},
        {"shorter than the header", "F0 7D 00 60 05 01", 16, true, false, 0},
        {"a buffer too small", "F0 7D 00 60 05 01 40 01 02 03 04 05 06 07 20 08 09 0A F7", 9, true, false, 10},
        {"no data", "F0 7D 00 60 05 01 F7", 0, true, false, 0},
        {"no data, size only", "F0 7D 00 60 05 01 F7", 0, false, false, 0},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> bytes = Hex(row.bytes);
        SMidiEvent event;
        MakeSysEx(event, bytes);
        // The extra byte gives the rows with capacity 0 a real buffer, so what they test is the
        // missing room and not a missing pointer.
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[row.capacity + 1]);
        uint32_t size = row.capacity;
        EXPECT_EQ(CInstrumentSysExMessage::ParseBulkMessage(
                      event, nullptr, row.withBuffer ? buffer.get() : nullptr, size),
                  row.result);
        // Size is written on failure as well. A message that cannot be read turns 16 into 0, while
        // a buffer of 9 for ten bytes reports 10, so the caller can try again with enough room.
        EXPECT_EQ(size, row.size);
    }
}

TEST_F(InstrumentSysExTest, BulkMessageRefusalsKeepTheEvent)
{
    SMidiEvent event;
    // A null pointer is accepted as long as the length is 0; with a length of 4 it is refused
    // below.
    ASSERT_TRUE(CInstrumentSysExMessage::BuildBulkMessage(event, 1, nullptr, 0));
    const std::vector<uint8_t> held = DataOf(event);
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_FALSE(CInstrumentSysExMessage::BuildBulkMessage(event, 0x80, data, 4))
        << "status byte as type";
    EXPECT_FALSE(CInstrumentSysExMessage::BuildBulkMessage(event, 1, nullptr, 4));
    // Packing adds a carry byte for each group of seven, so these 40000 bytes would grow to 45715
    // before the header is counted.
    std::vector<uint8_t> huge(40000);
    EXPECT_FALSE(
        CInstrumentSysExMessage::BuildBulkMessage(event, 1, huge.data(), uint32_t(huge.size())));
    EXPECT_EQ(DataOf(event), held);
}

// ---------------------------------------------------------------------------
// The SysEx service

TEST_F(InstrumentSysExTest, ServiceSlotsAndFixedAnswers)
{
    // The slots are numbered from 0, so 40 is the last one, and operation 41 below lies just past
    // the end and gets the answer None.
    const CServiceSlotTable& slots = CSysExApiV2::GetSlotTable();
    EXPECT_EQ(slots.GetSlotCount(), 41u);
    struct Row {
        const char* name;
        int slot;
    } rows[] = {{"AddMessage", 15},   {"AddMessageWithHandler", 16}, {"Recognize", 28},
                {"GetParameter", 29}, {"GetDeviceId", 36},           {"AcceptsAnyDevice", 38}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(slots.FindSlot(row.name), row.slot);
    }
    CSysExApiV2Impl* service = CSysExApiV2::GetInstance();
    // These operations have no behaviour of their own; each answers with a fixed kind of result
    // that depends on its slot.
    EXPECT_EQ(service->CallOperation(7).kind, EServiceAnswer::MinusOne);
    EXPECT_EQ(service->CallOperation(17).kind, EServiceAnswer::False);
    EXPECT_EQ(service->CallOperation(40).kind, EServiceAnswer::NoEffect);
    EXPECT_EQ(service->CallOperation(41).kind, EServiceAnswer::None);
    EXPECT_EQ(service->GetDeviceId(), 0);
    EXPECT_FALSE(service->AcceptsAnyDevice());
    EXPECT_EQ(service->Recognize(nullptr), nullptr);
}

TEST_F(InstrumentSysExTest, ServiceIdentifiesMessagesAndReadsNoField)
{
    CInstrumentSysExMessage off(EInstrumentMessage::SoundOff);
    CInstrumentSysExMessage on(EInstrumentMessage::SoundOn);
    CSysExApiV2Impl* service = CSysExApiV2::GetInstance();
    const SysExMessageId offId = service->AddMessage(off.GetDescriptor());
    int handler = 0;
    const SysExMessageId onId = service->AddMessageWithHandler(&handler, on.GetDescriptor(), 7);
    ASSERT_NE(offId, nullptr);
    ASSERT_NE(onId, nullptr);
    EXPECT_NE(offId, onId);
    // Identifiers are compared as pointers, so adding a descriptor twice must find the existing
    // entry. With a handler, the second call replaces the stored value, 7 by 9, and leaves a
    // single registration.
    EXPECT_EQ(service->AddMessage(off.GetDescriptor()), offId)
        << "added again, the same identifier";
    EXPECT_EQ(service->AddMessageWithHandler(&handler, on.GetDescriptor(), 9), onId);
    ASSERT_EQ(onId->GetRegistrations().size(), 1u);
    EXPECT_EQ(onId->GetRegistrations()[0].value, 9);

    SMidiEvent event;
    MakeSysEx(event, Hex("F0 7D 7F 78 01 00 02 3C 64 F7"));
    // The event has 7F where the descriptor's template has 00, and other field values than the
    // template's 07 3F 3F. It is recognized all the same, so neither takes part in the match.
    EXPECT_EQ(service->Recognize(&event), offId);
    uint32_t value = 1234;
    // GetParameter refuses even a recognized message and leaves the output alone, which is why the
    // value starts as 1234 and not as 0.
    EXPECT_FALSE(service->GetParameter(&event, offId, 'C', value));
    EXPECT_EQ(value, 1234u);

    // Only a SysEx event is a message: a meta event holding the same bytes is none.
    const std::vector<uint8_t> bytes = Hex("F0 7D 7F 78 01 00 02 3C 64 F7");
    SMidiEvent meta;
    uint8_t* data = meta.InitMeta(0x7F, int(bytes.size()));
    ASSERT_NE(data, nullptr);
    std::memcpy(data, bytes.data(), bytes.size());
    CSmallBlockPool::Seal(data);
    EXPECT_EQ(service->Recognize(&meta), nullptr);
    // This meta event was filled by hand and sealed, so its block has to be given back by hand
    // too.
    ReleaseEventData(meta);

    // The test reset empties the tree.
    ReleaseEventData(event);
    MidiDataResetForTest();
    // The bytes are the ones recognized earlier, so a null answer can only mean that the
    // registrations are gone. The service is fetched anew because the reset may have ended the
    // object behind the older pointer.
    MakeSysEx(event, Hex("F0 7D 7F 78 01 00 02 3C 64 F7"));
    EXPECT_EQ(CSysExApiV2::GetInstance()->Recognize(&event), nullptr);
}

// Registering alone creates nothing: the service appears when the platform starts and is gone
// after the platform shuts down. The registration has to come before the start, since the start is
// what runs it.
TEST_F(InstrumentSysExTest, ServiceJoinsTheLayersStartup)
{
    ASSERT_TRUE(RegisterMidiDataStartup());
    EXPECT_FALSE(CSysExApiV2::HasInstance());
    PlatformStartup();
    EXPECT_TRUE(CSysExApiV2::HasInstance());
    PlatformShutdown();
    EXPECT_FALSE(CSysExApiV2::HasInstance());
}

}  // namespace
