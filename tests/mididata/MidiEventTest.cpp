/*
 * Checks how a MIDI event packs itself into an event word and a data word, and how builders,
 * readers, copies and releases handle its data. Meta data of up to four bytes lie in the data word
 * itself; longer meta data, and SysEx data even when empty, go to a block in a shared,
 * reference-counted pool, and the data word holds the block's handle. Most tests run a table of
 * rows, each building an event and then checking its words, its bytes and the result of a reader.
 * Blocks must return to the pool exactly once, so several tests follow the reference count through
 * copies and releases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EventTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Events are local to the test bodies, so their destructors give back the blocks they still hold
// before the fixture is torn down.
class MidiEventTest : public EventPoolTest {};

TEST_F(MidiEventTest, KindClassTable)
{
    // Kind 9 is a meta event, kind 10 a SysEx event and kind 15 an empty one with class -1. The
    // other kinds share class 0.
    const int expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, -1};
    for (int kind = 0; kind < 16; ++kind) {
        SCOPED_TRACE(kind);
        SMidiEvent event;
        // The kind takes the low four bits. The other fields are filled so that a class taken from
        // more than those bits would come out wrong.
        event.eventWord = uint32_t(kind) | 0x00450300u;  // channel 3, data 0x45
        EXPECT_EQ(GetEventClass(event), expected[kind]);
    }
    SMidiEvent empty;
    // A new event has the empty kind, 15, and not zero, because zero is a kind of class 0.
    EXPECT_EQ(empty.eventWord, 15u);
    EXPECT_EQ(empty.dataWord, 0u);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(MidiEventTest, ChannelWordFields)
{
    SMidiEvent event;
    event.eventWord = ChannelWord(kEventNoteOn, 9, 60, 100);
    // From the top byte down: 0x64 is 100, 0x3C is note 60, 0x09 is the channel and 0x01 is the
    // kind.
    EXPECT_EQ(event.eventWord, 0x643C0901u);
    EXPECT_EQ(event.GetKind(), kEventNoteOn);
    EXPECT_EQ(event.GetChannel(), 9);
    EXPECT_EQ(event.GetData1(), 60);
    EXPECT_EQ(event.GetData2(), 100);
    EXPECT_FALSE(event.IsOutOfLine());
}

// Event word bits and where the data lie, for meta and SysEx events of the
// lengths around the inline limit and the length limit.
TEST_F(MidiEventTest, EventWordBitsByLength)
{
    struct SRow {
        const char* name;
        bool sysEx;
        int length;
        // The length starts at bit 16, the meta type at bit 8 and the kind at bit 0: type 1 with 5
        // bytes gives 0x00050109. SysEx events leave the type byte zero. The out-of-line flag is
        // masked off and checked in its own column.
        uint32_t wordWithoutFlag;
        bool outOfLine;
    };
    const SRow rows[] = {
        {"meta 0", false, 0, 0x00000109u, false},
        {"meta 1", false, 1, 0x00010109u, false},
        {"meta 4 stays inline", false, 4, 0x00040109u, false},
        {"meta 5 goes out of line", false, 5, 0x00050109u, true},
        {"meta 200 (heap block)", false, 200, 0x00C80109u, true},
        {"meta 32767", false, 32767, 0x7FFF0109u, true},
        {"sysex 0", true, 0, 0x0000000Au, true},
        {"sysex 3", true, 3, 0x0003000Au, true},
        {"sysex 32767", true, 32767, 0x7FFF000Au, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        // Both calls return where the caller is to write the data, or null when the length is
        // refused.
        uint8_t* p = row.sysEx ? event.InitSysEx(row.length) : event.InitMeta(0x01, row.length);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(event.eventWord & ~kEventOutOfLine, row.wordWithoutFlag);
        EXPECT_EQ(event.IsOutOfLine(), row.outOfLine);
        EXPECT_EQ(event.GetLength(), row.length);
        if (row.outOfLine) {
            // The data word is the block's handle.
            EXPECT_EQ(CSmallBlockPool::GetInstance().FromHandle(event.dataWord), p);
            EXPECT_TRUE(CSmallBlockPool::IsOpen(p));
            // A new block starts with one reference, held by this event.
            EXPECT_EQ(RefCount(event), 1);
        } else {
            // Inline data live inside the event object, so the returned pointer is good only as
            // long as this event is.
            EXPECT_EQ(p, reinterpret_cast<uint8_t*>(&event.dataWord));
            EXPECT_EQ(event.dataWord, 0u);
        }
        // Counting from 1 keeps the first byte apart from the zeros of a cleared data word. The
        // cast wraps on long rows, so index 255 stores 0.
        for (int i = 0; i < row.length; ++i) p[i] = uint8_t(i + 1);
        const Bytes bytes = DataOf(event);
        ASSERT_EQ(int(bytes.size()), row.length);
        // ASSERT stops at the first wrong byte, where EXPECT could print up to 32767 failures for
        // one row.
        for (int i = 0; i < row.length; ++i) ASSERT_EQ(bytes[size_t(i)], uint8_t(i + 1));
    }
}

TEST_F(MidiEventTest, InlineDataFirstByteLowestInMemory)
{
    SMidiEvent event;
    // The shift binds before the OR, so the argument is 0x0203: numerator 3 in the low byte and
    // denominator power 2 above it, which is 3/4. The builder adds the 24 and the 8 itself.
    MakeTimeSignatureEvent(event, 3 | 2 << 8);
    uint8_t memory[4];
    // The order in memory is what counts, so the word is compared as bytes. Its value as a number
    // would depend on the host's byte order.
    std::memcpy(memory, &event.dataWord, 4);
    EXPECT_EQ(Bytes(memory, memory + 4), (Bytes{3, 2, 24, 8}));
}

// Lengths the 15-bit field cannot hold are refused in one place; the event
// is left empty and gives back what it held.
TEST_F(MidiEventTest, LengthPolicyRefusesAndEmpties)
{
    struct SRow {
        const char* name;
        bool sysEx;
        int length;
    };
    // clang-format off
    const SRow rows[] = {
        {"meta 32768", false, 32768},
        {"meta 65535", false, 65535},
        {"meta negative", false, -1},
        {"sysex 32768", true, 32768},
        {"sysex negative", true, -5},
    };
    // clang-format on
    EXPECT_TRUE(IsEventDataLengthAllowed(0));
    EXPECT_TRUE(IsEventDataLengthAllowed(kMaxEventDataLength));
    // The limit is 32767, the largest value of 15 bits. The sum is made in 64 bits to match what
    // the check is asked about: lengths beyond the limit.
    EXPECT_FALSE(IsEventDataLengthAllowed(int64_t(kMaxEventDataLength) + 1));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        // The event first takes a block, so a refusal must also give that block back and not
        // merely skip the new one.
        ASSERT_TRUE(MakeShortChordEvent(event, 0x01020304));
        ASSERT_TRUE(event.IsOutOfLine());
        uint8_t* p = row.sysEx ? event.InitSysEx(row.length) : event.InitMeta(0x01, row.length);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(event.eventWord, uint32_t(kEventEmpty));
        EXPECT_EQ(event.dataWord, 0u);
    }
    std::vector<uint8_t> big(32768, 0x41);
    SMidiEvent event;
    // 32768 bytes is one more than the field holds. The data are refused as a whole, not cut to
    // fit.
    EXPECT_FALSE(SetMetaEvent(event, 0x01, big.data(), int(big.size())));
    EXPECT_TRUE(event.IsEmpty());
    // One byte less is accepted, and the event that was just refused can be used again without any
    // reset.
    EXPECT_TRUE(SetMetaEvent(event, 0x01, big.data(), int(big.size()) - 1));
    EXPECT_EQ(event.GetLength(), 32767);
}

// Every builder's event reads back through its reader.
TEST_F(MidiEventTest, BuildersReadBackThroughReaders)
{
    struct SRow {
        const char* name;
        // Builders that return nothing are wrapped to return true, so that the loop can check each
        // row in the same way.
        std::function<bool(SMidiEvent&)> build;
        uint8_t type;
        // The exact bytes the event must hold, in order. Events of type 0x7E start with a byte
        // that tells their forms apart, such as 8 for a chord, and their parameters follow it.
        Bytes data;
        bool outOfLine;
        // Reads the event back through the reader that matches the builder and checks the values.
        std::function<void(const SMidiEvent&)> read;
    };
    // clang-format off
    const SRow rows[] = {
        {"tempo", [](SMidiEvent& e) { MakeTempoEvent(e, 500000); return true; }, 0x51,
         {0x07, 0xA1, 0x20}, false,
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTempo(e), 500000u); }},
        {"tempo keeps 24 bits", [](SMidiEvent& e) { MakeTempoEvent(e, 0x12FFFFFF); return true; },
         0x51, {0xFF, 0xFF, 0xFF}, false,
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTempo(e), 0xFFFFFFu); }},
        {"time signature 6/8",
         [](SMidiEvent& e) { MakeTimeSignatureEvent(e, 6 | 3 << 8); return true; }, 0x58,
         {6, 3, 24, 8}, false,
         [](const SMidiEvent& e) {
             // The denominator is kept as a power of two, so 3 stands for 2 * 2 * 2 = 8 and the
             // signature is 6/8.
             const STimeSignature s = GetMetaTimeSignature(e);
             EXPECT_EQ(s.numerator, 6);
             EXPECT_EQ(s.denominatorPower, 3);
         }},
        {"key signature 3 flats minor",
         [](SMidiEvent& e) { MakeKeySignatureEvent(e, 0xFD, 1); return true; }, 0x59,
         {0xFD, 1}, false,
         [](const SMidiEvent& e) {
             // 0xFD is -3 as a signed byte, and negative counts are flats. For a valid key the raw
             // reader below gives the same numbers.
             const SKeySignature k = GetMetaKeySignature(e);
             EXPECT_EQ(k.accidentals, -3);
             EXPECT_EQ(k.mode, 1);
             int8_t sharps = 0;
             uint8_t minor = 0;
             GetMetaKeySignatureRaw(e, sharps, minor);
             EXPECT_EQ(sharps, -3);
             EXPECT_EQ(minor, 1);
         }},
        {"short chord", [](SMidiEvent& e) { return MakeShortChordEvent(e, 0x0A050400); }, 0x7E,
         {8, 0x0A, 0x05, 0x04, 0x00}, true,
         [](const SMidiEvent& e) {
             // The chord's four bytes follow the leading 8, highest first, so 0x0A050400 is stored
             // as 0A 05 04 00. The short form ends there, and the extended reader fills in 64 and
             // 0 for the two bytes that are absent.
             EXPECT_EQ(GetMetaChord(e), 0x0A050400u);
             uint8_t b5 = 0, b6 = 0;
             EXPECT_EQ(GetMetaChordEx(e, b5, b6), 0x0A050400u);
             EXPECT_EQ(b5, 64);
             EXPECT_EQ(b6, 0);
         }},
        {"short chord masks the fields",
         [](SMidiEvent& e) { return MakeShortChordEvent(e, 0xFFFFFFFF); }, 0x7E,
         {8, 0xFF, 0x7F, 0x7F, 0x3F}, true,
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaChord(e), 0xFF7F7F3Fu); }},
        {"chord with two bytes",
         [](SMidiEvent& e) { return MakeChordEvent(e, 0x13000B21, 70, 5); }, 0x7E,
         {8, 0x13, 0x00, 0x0B, 0x21, 70, 5}, true,
         [](const SMidiEvent& e) {
             // The long form has seven bytes: the leading 8, the four chord bytes, and two more
             // that are returned separately in the order they were given.
             uint8_t b5 = 0, b6 = 0;
             EXPECT_EQ(GetMetaChordEx(e, b5, b6), 0x13000B21u);
             EXPECT_EQ(b5, 70);
             EXPECT_EQ(b6, 5);
         }},
        {"internal 12", [](SMidiEvent& e) { MakeInternalEvent12(e); return true; }, 0x7E, {12},
         false, [](const SMidiEvent& e) { EXPECT_EQ(GetMetaOneParam(e), 0); }},
        {"internal 14", [](SMidiEvent& e) { MakeInternalEvent14(e, 1, 2); return true; }, 0x7E,
         {14, 1, 2}, false,
         [](const SMidiEvent& e) {
             // Two different values show that the parameters come back in order and that the
             // leading 14 is not taken for one of them.
             uint8_t a = 0, b = 0;
             GetMetaTwoParams(e, a, b);
             EXPECT_EQ(a, 1);
             EXPECT_EQ(b, 2);
         }},
        {"internal 15", [](SMidiEvent& e) { MakeInternalEvent15(e, 0x7F, 0x80); return true; },
         0x7E, {15, 0x7F, 0x80}, false,
         [](const SMidiEvent& e) {
             // 0x80 needs the eighth bit, so this row shows that parameters are not cut to the
             // seven bits of ordinary MIDI data.
             uint8_t a = 0, b = 0;
             GetMetaTwoParams(e, a, b);
             EXPECT_EQ(a, 0x7F);
             EXPECT_EQ(b, 0x80);
         }},
        {"internal 16", [](SMidiEvent& e) { MakeInternalEvent16(e, 9); return true; }, 0x7E,
         {16, 9}, false, [](const SMidiEvent& e) { EXPECT_EQ(GetMetaOneParam(e), 9); }},
        {"internal 17", [](SMidiEvent& e) { MakeInternalEvent17(e, 200); return true; }, 0x7E,
         {17, 200}, false, [](const SMidiEvent& e) { EXPECT_EQ(GetMetaOneParam(e), 200); }},
        {"text", [](SMidiEvent& e) { return SetMetaEvent(e, 0x03, (const uint8_t*)"Track A", 7); },
         0x03, {'T', 'r', 'a', 'c', 'k', ' ', 'A'}, true,
         [](const SMidiEvent& e) {
             // The stored text has no terminator. The reader adds one and returns the length
             // without it.
             char text[16];
             EXPECT_EQ(GetMetaText(e, text, sizeof text), 7);
             EXPECT_STREQ(text, "Track A");
         }},
        {"short text stays inline",
         [](SMidiEvent& e) { return SetMetaEvent(e, 0x05, (const uint8_t*)"la", 2); }, 0x05,
         {'l', 'a'}, false,
         [](const SMidiEvent& e) {
             char text[8];
             EXPECT_EQ(GetMetaText(e, text, sizeof text), 2);
             EXPECT_STREQ(text, "la");
         }},
        {"empty meta", [](SMidiEvent& e) { return SetMetaEvent(e, 0x2F, nullptr, 0); }, 0x2F, {},
         false, [](const SMidiEvent& e) { EXPECT_EQ(e.GetLength(), 0); }},
    };
    // clang-format on
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        // ASSERT, because the checks and readers below would be meaningless on an event that was
        // not built.
        ASSERT_TRUE(row.build(event));
        EXPECT_EQ(event.GetKind(), kEventMeta);
        EXPECT_EQ(GetEventClass(event), kClassMeta);
        EXPECT_EQ(event.GetMetaType(), row.type);
        EXPECT_EQ(event.GetLength(), int(row.data.size()));
        EXPECT_EQ(event.IsOutOfLine(), row.outOfLine);
        EXPECT_EQ(DataOf(event), row.data);
        if (event.IsOutOfLine()) {
            // The data word is a handle and not an address, so it has to go through the pool to
            // reach the block.
            void* block = CSmallBlockPool::GetInstance().FromHandle(event.dataWord);
            ASSERT_NE(block, nullptr);
            EXPECT_FALSE(CSmallBlockPool::IsOpen(block)) << "builder leaves the block sealed";
        }
        // Runs after the bytes have been checked, so a failure here points to the reader and not
        // to the builder.
        row.read(event);
    }
}

// Readers on events built from raw bytes, including events too short for
// what the reader wants.
TEST_F(MidiEventTest, ReadersOnRawBytes)
{
    struct SRow {
        const char* name;
        // Bytes as a file might supply them, including lengths and values that the builders do not
        // produce.
        Bytes data;
        std::function<void(const SMidiEvent&)> check;
    };
    // clang-format off
    const SRow rows[] = {
        {"numerator 0 reads as 16", {0, 2, 24, 8},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTimeSignature(e).numerator, 16); }},
        {"numerator 0x22 reads as 2", {0x22, 2, 24, 8},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTimeSignature(e).numerator, 2); }},
        {"numerator 0x30 masks to 0 and reads as 16", {0x30, 2},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTimeSignature(e).numerator, 16); }},
        {"numerator 16 stays", {16, 2},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTimeSignature(e).numerator, 16); }},
        {"denominator power 6 reads as 2", {4, 6, 24, 8},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTimeSignature(e).denominatorPower, 2); }},
        {"denominator power 4 stays", {4, 4, 24, 8},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTimeSignature(e).denominatorPower, 4); }},
        {"key 0x79 reads as -7", {0x79, 0},
         [](const SMidiEvent& e) {
             // 0x79 is 121, which is 7 below 128, so the byte is read as a signed number of seven
             // bits: -7.
             EXPECT_EQ(GetMetaKeySignature(e).accidentals, -7);
             EXPECT_EQ(GetMetaKeySignature(e).mode, 0);
         }},
        {"key 0x09 reads as C major", {0x09, 1},
         [](const SMidiEvent& e) {
             // Nine accidentals lie outside -7 to 7. Both fields then fall back, so the mode is 0
             // although its byte says 1.
             EXPECT_EQ(GetMetaKeySignature(e).accidentals, 0);
             EXPECT_EQ(GetMetaKeySignature(e).mode, 0);
         }},
        {"key 7 sharps, mode byte 5 is minor", {0x07, 5},
         [](const SMidiEvent& e) {
             // A mode byte other than 0 is reduced to 1, so callers see just two modes.
             EXPECT_EQ(GetMetaKeySignature(e).accidentals, 7);
             EXPECT_EQ(GetMetaKeySignature(e).mode, 1);
         }},
        {"key 0xF8 (-8) reads as C major", {0xF8, 1},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaKeySignature(e).accidentals, 0); }},
        {"tempo of 2 bytes reads only those", {0x07, 0xA1},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTempo(e), 0x07A100u); }},
        {"tempo of no bytes", {}, [](const SMidiEvent& e) { EXPECT_EQ(GetMetaTempo(e), 0u); }},
        {"chord of 4 bytes is no chord", {8, 1, 2, 3},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaChord(e), kNoChord); }},
        {"chord of 6 bytes", {8, 1, 2, 3, 4, 99},
         [](const SMidiEvent& e) {
             // Six bytes hold the first extra byte but not the second. b6 starts at 1, so the 0
             // expected below must come from the reader and not from the initial value.
             uint8_t b5 = 0, b6 = 1;
             EXPECT_EQ(GetMetaChordEx(e, b5, b6), 0x01020304u);
             EXPECT_EQ(b5, 99);
             EXPECT_EQ(b6, 0);
         }},
        {"one param of a 1-byte event", {16},
         [](const SMidiEvent& e) { EXPECT_EQ(GetMetaOneParam(e), 0); }},
        {"two params of a 2-byte event", {14, 7},
         [](const SMidiEvent& e) {
             // Again a start value of 1 shows that the missing parameter is set to 0 and not left
             // alone.
             uint8_t a = 0, b = 1;
             GetMetaTwoParams(e, a, b);
             EXPECT_EQ(a, 7);
             EXPECT_EQ(b, 0);
         }},
        {"text cut to the capacity", {'a', 'b', 'c', 'd', 'e', 'f'},
         [](const SMidiEvent& e) {
             // The buffer is filled without a terminator, so the comparison below holds only if
             // the reader writes one.
             char text[4] = {'x', 'x', 'x', 'x'};
             // A capacity of 4 leaves room for 3 characters and the terminator, and the return
             // value counts the characters copied, not the six the event holds.
             EXPECT_EQ(GetMetaText(e, text, 4), 3);
             EXPECT_STREQ(text, "abc");
             EXPECT_EQ(GetMetaText(e, text, 1), 0);
             EXPECT_EQ(text[0], '\0');
             // With no capacity there is no room even for a terminator, so the reader returns 0,
             // as it does for a null buffer.
             EXPECT_EQ(GetMetaText(e, text, 0), 0);
             EXPECT_EQ(GetMetaText(e, nullptr, 4), 0);
         }},
    };
    // clang-format on
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        // Every row is stored under type 0x01, so these readers go by the bytes alone. Callers
        // have to check the meta type before choosing a reader.
        ASSERT_TRUE(SetMetaEvent(event, 0x01, row.data.data(), int(row.data.size())));
        row.check(event);
    }
}

// An inline event's length may claim more than the data word holds (a
// released event keeps its length): readers stop at the word.
TEST_F(MidiEventTest, ReleasedEventReadsNothingBeyondItsWord)
{
    SMidiEvent event;
    // The data take 7 bytes: the leading 8, four chord bytes and two more.
    ASSERT_TRUE(MakeChordEvent(event, 0x01020304, 1, 2));
    // The flag and the data word are cleared, but the length field stays at 7. Code that trusted
    // that length would read past the four bytes of the data word.
    event.ReleaseData();
    EXPECT_FALSE(event.IsOutOfLine());
    EXPECT_EQ(event.dataWord, 0u);
    EXPECT_EQ(event.GetLength(), 7);
    // The data view takes the smaller of the claimed 7 and the 4 bytes of the word. Use it for
    // reading and not GetLength.
    EXPECT_EQ(GetEventData(event).length, 4);
    // A chord needs at least 5 bytes, and only 4 can be read.
    EXPECT_EQ(GetMetaChord(event), kNoChord);
}

TEST_F(MidiEventTest, SysExSegmentTypes)
{
    struct SRow {
        const char* name;
        Bytes data;
        int type;
    };
    // The type depends on the ends of the data alone: F0 as first byte opens a message and F7 as
    // last byte closes it. Both make it whole, neither makes it a middle segment, and that also
    // covers empty data.
    const SRow rows[] = {
        {"whole", {0xF0, 0x43, 0xF7}, kSysExWhole},
        {"first", {0xF0, 0x43}, kSysExFirst},
        {"middle", {0x43, 0x12}, kSysExMiddle},
        {"last", {0x43, 0xF7}, kSysExLast},
        {"empty is a middle segment", {}, kSysExMiddle},
        {"lone F0", {0xF0}, kSysExFirst},
        {"lone F7", {0xF7}, kSysExLast},
        {"F0 F7", {0xF0, 0xF7}, kSysExWhole},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        MakeSysEx(event, row.data);
        EXPECT_EQ(GetEventClass(event), kClassSysEx);
        EXPECT_EQ(GetSysExSegmentType(event), row.type);
    }
}

TEST_F(MidiEventTest, ReleaseClearsTheWordsSoTheBlockGoesBackOnce)
{
    // Declared outside the inner block so that it outlives the event it shares with and can show
    // the count after that event's destructor has run.
    SMidiEvent other;
    {
        SMidiEvent event;
        ASSERT_TRUE(MakeShortChordEvent(event, 0x01020304));
        // The copy takes a second reference to the same block and does not duplicate the bytes.
        ASSERT_TRUE(other.CopyFrom(event));
        EXPECT_EQ(RefCount(other), 2);
        event.ReleaseData();
        // A cleared flag is what makes the next release and the destructor do nothing. If it
        // stayed set, they would drop the reference that the other event still holds.
        EXPECT_FALSE(event.IsOutOfLine());
        EXPECT_EQ(event.dataWord, 0u);
        EXPECT_EQ(RefCount(other), 1);
        event.ReleaseData();  // a second release drops nothing
        EXPECT_EQ(RefCount(other), 1);
    }  // nor does the destructor
    EXPECT_EQ(RefCount(other), 1);
    EXPECT_EQ(GetMetaChord(other), 0x01020304u);

    // Goes further than the member ReleaseData: the event word also becomes the empty one, so no
    // old length is left behind.
    ReleaseEventData(other);
    EXPECT_EQ(other.eventWord, uint32_t(kEventEmpty));
    EXPECT_EQ(other.dataWord, 0u);
}

TEST_F(MidiEventTest, CopyFromSharesReleasesAndIgnoresItself)
{
    SMidiEvent a;
    ASSERT_TRUE(MakeChordEvent(a, 0x01020304, 5, 6));
    SMidiEvent b;
    // The target starts with a block of its own, so the copy below must give that block back
    // before the handle is overwritten.
    ASSERT_TRUE(MakeShortChordEvent(b, 0x0A0B0C0D));

    // Self-copy changes nothing.
    const uint32_t word = a.eventWord, data = a.dataWord;
    // A copy that released its target first would drop the only reference to the block it is about
    // to share.
    ASSERT_TRUE(a.CopyFrom(a));
    EXPECT_EQ(a.eventWord, word);
    EXPECT_EQ(a.dataWord, data);
    EXPECT_EQ(RefCount(a), 1);

    // b gives back its own block and shares a's.
    ASSERT_TRUE(b.CopyFrom(a));
    EXPECT_EQ(b.eventWord, a.eventWord);
    EXPECT_EQ(b.dataWord, a.dataWord);
    EXPECT_EQ(RefCount(a), 2);
    // Just one small block is out, the one a and b share. The block b held before is back in the
    // pool.
    EXPECT_EQ(CSmallBlockPool::GetInstance().GetFreeSmallCount(), CSmallBlockPool::kSmallCount - 1);

    // Copying again into a sharer keeps the count right.
    ASSERT_TRUE(b.CopyFrom(a));
    // Taking a new reference and dropping the old one cancel out, so the count stays at 2 and does
    // not climb to 3.
    EXPECT_EQ(RefCount(a), 2);

    // An inline event copied over an out-of-line one releases the block.
    SMidiEvent tempo;
    MakeTempoEvent(tempo, 600000);
    // The inline event has no block to share, so this copy only drops b's reference and takes over
    // the two words.
    ASSERT_TRUE(b.CopyFrom(tempo));
    EXPECT_EQ(RefCount(a), 1);
    EXPECT_EQ(GetMetaTempo(b), 600000u);
}

TEST_F(MidiEventTest, CopyAtTheReferenceLimitKeepsTheCopyItIsGiven)
{
    SMidiEvent source;
    ASSERT_TRUE(MakeShortChordEvent(source, 0x01020304));
    // One more copy than can share, because the source holds a reference itself: with a limit of
    // N, the source and N - 1 copies fill it, and the last copy finds it full.
    std::vector<SMidiEvent> copies(CSmallBlockPool::kMaxReferences);
    for (SMidiEvent& copy : copies) ASSERT_TRUE(copy.CopyFrom(source));
    // The first kMaxReferences - 1 copies share the block; the last one got
    // a fresh block of its own.
    EXPECT_EQ(RefCount(source), CSmallBlockPool::kMaxReferences);
    // A different handle shows that the last copy has a separate block. The checks after it show
    // that this block has one reference and the same content.
    EXPECT_NE(copies.back().dataWord, source.dataWord);
    EXPECT_EQ(RefCount(copies.back()), 1);
    EXPECT_EQ(GetMetaChord(copies.back()), 0x01020304u);
}

// Setting an event from its own data bytes (a new type, a shorter length)
// keeps the bytes: they are read before the event releases them.
TEST_F(MidiEventTest, SetMetaEventFromItsOwnData)
{
    struct SRow {
        const char* name;
        int length;  // of the event's data
        // Where the bytes passed back in start within the event's own data.
        int offset;  // of the bytes taken from them
        int taken;
    };
    // The rows cover the places data can lie. The last one moves 4 bytes from a heap block into
    // the data word, so the source is released while the result goes inline.
    const SRow rows[] = {
        {"inline", 4, 1, 3},
        {"small block", 12, 2, 10},
        {"heap block", 300, 0, 300},
        {"heap block, tail kept inline", 300, 296, 4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes data(size_t(row.length));
        // Neighbouring bytes differ by 3, so bytes taken from a wrong offset would not match.
        // Values wrap at 256: index 85 gives 0.
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 3 + 1);
        SMidiEvent event;
        ASSERT_TRUE(SetMetaEvent(event, 0x01, data.data(), row.length));
        // This view points into the event's own storage, so after the next SetMetaEvent it must
        // not be read again.
        const SEventData own = GetEventData(event);
        ASSERT_EQ(own.length, row.length);
        ASSERT_TRUE(SetMetaEvent(event, 0x05, own.bytes + row.offset, row.taken));
        EXPECT_EQ(event.GetMetaType(), 0x05);
        // Compared with the local copy of the data, because the view taken above no longer
        // describes the event.
        EXPECT_EQ(DataOf(event),
                  Bytes(data.begin() + row.offset, data.begin() + row.offset + row.taken));
    }
}

TEST_F(MidiEventTest, BuildersReleaseWhatTheEventHeld)
{
    SMidiEvent event;
    ASSERT_TRUE(MakeChordEvent(event, 1, 2, 3));
    // The tempo fits in the data word, so the event must drop the chord's block first. Otherwise
    // the handle would be overwritten and the block lost.
    MakeTempoEvent(event, 1000);
    EXPECT_FALSE(event.IsOutOfLine());
    EXPECT_EQ(GetMetaTempo(event), 1000u);
    ASSERT_TRUE(MakeShortChordEvent(event, 1));
    // Building one out-of-line event over another also gives back the first block, and the new
    // value must be the one that is read.
    ASSERT_TRUE(MakeShortChordEvent(event, 2));
    EXPECT_EQ(GetMetaChord(event), 2u);
    // The fixture checks that the first blocks went back.
}

}  // namespace
