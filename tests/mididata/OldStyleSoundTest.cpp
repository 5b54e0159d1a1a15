// The old-style sound converter: old-style messages stay SysEx events, and
// kinds 12 and 13 become SysEx messages that are recognised again.
#include "SysExTestSupport.h"

#include "mididata/OldStyleSound.h"

#include <gtest/gtest.h>

using namespace SysExTest;

namespace {

class OldStyleSoundTest : public SysExTestBase {};

// Setup has to run before the message can be recognised; the same bytes are refused by a converter
// that was not set up, as the last test here shows.
TEST_F(OldStyleSoundTest, OldStyleMessagesStaySysExEvents)
{
    COldStyleSoundConverter converter;
    converter.Setup();
    const std::vector<uint8_t> bytes = Hex("F0 7D 00 78 01 01 02 3C 64 F7");
    SMidiEvent event;
    MakeSysEx(event, bytes);
    EXPECT_TRUE(converter.IsOldStyleSysEx(event));
    uint32_t word = 0;
    // Recognising the message and reading its contents are separate results. The event has just
    // counted as old-style, yet RecognizeInto reports failure, and ConvertInPlace likewise refuses
    // and must leave both the kind and the data bytes alone.
    EXPECT_FALSE(converter.RecognizeInto(event, word)) << "the service reads no field";
    EXPECT_FALSE(converter.ConvertInPlace(event));
    EXPECT_EQ(event.GetKind(), kEventSysEx);
    EXPECT_EQ(DataOf(event), bytes);
}

TEST_F(OldStyleSoundTest, SoundEventsBecomeSysExAndAreRecognisedAgain)
{
    COldStyleSoundConverter converter;
    converter.Setup();
    // The sixth byte tells the two kinds apart: 01 for kind 13, 00 for kind 12. After it come the
    // channel and the two data bytes, so 2, 60 and 100 give 02 3C 64.
    struct Row {
        const char* name;
        uint8_t kind;
        const char* bytes;
        bool soundOn;
    } rows[] = {
        {"kind 13", kEventSoundOn, "F0 7D 00 78 01 01 02 3C 64 F7", true},
        {"kind 12", kEventSoundOff, "F0 7D 00 78 01 00 02 3C 64 F7", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        event.eventWord = ChannelWord(row.kind, 2, 60, 100);
        EXPECT_TRUE(COldStyleSoundConverter::IsOldStyleSoundEvent(event));
        SMidiEvent target;
        MakeSysEx(target, Hex("F0 01 02 F7"));  // released when the message is built
        ASSERT_TRUE(converter.ToSysEx(event, target));
        EXPECT_EQ(ToHex(DataOf(target)), row.bytes);
        EXPECT_EQ(event.GetKind(), row.kind) << "the source is untouched";

        // The source survived ToSysEx, so the same event can now be converted in place and must
        // give the same bytes as the separate target did.
        ASSERT_TRUE(converter.ToSysExInPlace(event));
        EXPECT_EQ(event.GetKind(), kEventSysEx);
        EXPECT_EQ(ToHex(DataOf(event)), row.bytes);
        EXPECT_FALSE(COldStyleSoundConverter::IsOldStyleSoundEvent(event));

        const SysExMessageId expected =
            row.soundOn ? converter.GetSoundOnId() : converter.GetSoundOffId();
        // The service itself is asked, not the converter, which proves that the built message
        // matches what Setup made known to it and that on and off get their own identifiers.
        EXPECT_EQ(CSysExApiV2::GetInstance()->Recognize(&event), expected);
        EXPECT_TRUE(converter.IsOldStyleSysEx(event));
    }
}

TEST_F(OldStyleSoundTest, OtherEventsAreRefusedAndKeptAsTheyWere)
{
    COldStyleSoundConverter converter;
    converter.Setup();
    // The first four rows have a kind other than 12 or 13. The last two have the right kind, but a
    // channel beyond 15, the highest of the 16 channels.
    struct Row {
        const char* name;
        uint32_t word;
    } rows[] = {
        {"note off", ChannelWord(kEventNoteOff, 2, 60, 100)},
        {"note on", ChannelWord(kEventNoteOn, 2, 60, 100)},
        {"sound with duration", ChannelWord(kEventSoundWithDuration, 2, 60, 100)},
        {"empty", kEventEmpty},
        {"sound on of channel 16", ChannelWord(kEventSoundOn, 16, 60, 100)},
        {"sound off of channel 0xFF", ChannelWord(kEventSoundOff, 0xFF, 60, 100)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent event;
        event.eventWord = row.word;
        SMidiEvent target;
        // The target starts with a message of its own, so a refusal that released or overwrote it
        // too early would show up here.
        const std::vector<uint8_t> held = Hex("F0 01 02 F7");
        MakeSysEx(target, held);
        EXPECT_FALSE(converter.ToSysEx(event, target));
        EXPECT_EQ(DataOf(target), held);
        EXPECT_FALSE(converter.ToSysExInPlace(event));
        EXPECT_EQ(event.eventWord, row.word);
    }

    SMidiEvent other;
    // The first four bytes are those of an old-style sound message; the fifth is 03 instead of 01,
    // so a matching start alone must not be enough.
    MakeSysEx(other, Hex("F0 7D 00 78 03 00 03 02 F7"));
    EXPECT_FALSE(converter.IsOldStyleSysEx(other));
    EXPECT_FALSE(converter.ConvertInPlace(other));
    EXPECT_EQ(other.GetKind(), kEventSysEx);
}

TEST_F(OldStyleSoundTest, ConvertersShareTheServicesIdentifiers)
{
    COldStyleSoundConverter first;
    EXPECT_FALSE(first.IsSetUp());
    first.Setup();
    const SysExMessageId on = first.GetSoundOnId();
    const SysExMessageId off = first.GetSoundOffId();
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_NE(on, off);
    first.Setup();
    EXPECT_EQ(first.GetSoundOnId(), on) << "a second set-up does nothing";

    // A converter set up later gets the identifiers the first one holds, so messages built by one
    // are recognised by the other.
    COldStyleSoundConverter second;
    second.Setup();
    EXPECT_EQ(second.GetSoundOnId(), on);
    EXPECT_EQ(second.GetSoundOffId(), off);
}

TEST_F(OldStyleSoundTest, NothingIsRecognisedBeforeSetup)
{
    COldStyleSoundConverter converter;
    SMidiEvent event;
    MakeSysEx(event, Hex("F0 7D 00 78 01 01 02 3C 64 F7"));
    EXPECT_FALSE(converter.IsOldStyleSysEx(event));
    uint32_t word = 0;
    EXPECT_FALSE(converter.RecognizeInto(event, word));
}

}  // namespace
