/*
 * Builds small Standard MIDI Files in memory, decodes them and compares the resulting events with
 * expected lists, to pin down how karaoke texts, lyrics, chords and held controllers are
 * rewritten. Builders for input bytes and for expected events feed a table check, which puts each
 * row in a one-track file, reads the decoder to its end and adds the end of track to the
 * expectation. An event that is swallowed leaves a null event at its time, so the expected lists
 * show where it was. The last tests call the chord parser and its tables directly, without a file.
 * Event nodes must be freed after reading, because the fixture counts the pools when a test ends.
 */
#include "mididata/KaraokeDecorator.h"

#include "EventTestSupport.h"
#include "mididata/ChordNames.h"
#include "mididata/SMFDecoder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A decoded event reduced to plain values, so that it can be compared and printed after its node
// has gone back to the pool.
struct SOut {
    uint32_t time;
    uint32_t eventWord;
    Bytes data;
    bool operator==(const SOut& o) const
    {
        return time == o.time && eventWord == o.eventWord && data == o.data;
    }
};

std::ostream& operator<<(std::ostream& os, const SOut& g)
{
    // The stream is set back to decimal after the event word; otherwise the time of the next event
    // in a printed list would come out in hex.
    os << "{" << g.time << ", 0x" << std::hex << g.eventWord << std::dec << ", [";
    for (uint8_t b : g.data)
        os << ((b >= 32 && b < 127) ? std::string(1, char(b)) : std::to_string(int(b))) << " ";
    return os << "]}";
}

Bytes VarLen(uint32_t v)
{
    // The lowest seven bits come last with bit 7 clear, and each higher group is put in front with
    // bit 7 set. 1000 becomes 87 68 and 384 becomes 83 00, while 0 still gives one byte.
    Bytes out = {uint8_t(v & 0x7F)};
    while (v >>= 7) out.insert(out.begin(), uint8_t(0x80 | (v & 0x7F)));
    return out;
}

// One track event: a delta and its bytes.
struct SIn {
    uint32_t delta;
    Bytes bytes;
};

// The length is taken from the string object, so a text with a NUL inside keeps it, provided the
// caller builds the string with an explicit length.
Bytes MetaIn(uint8_t type, const std::string& text)
{
    Bytes out = {0xFF, type};
    const Bytes n = VarLen(uint32_t(text.size()));
    out.insert(out.end(), n.begin(), n.end());
    out.insert(out.end(), text.begin(), text.end());
    return out;
}
Bytes Text(const std::string& t) { return MetaIn(0x01, t); }
Bytes Lyric(const std::string& t) { return MetaIn(0x05, t); }
Bytes CC(int channel, int controller, int value)
{
    return {uint8_t(0xB0 | channel), uint8_t(controller), uint8_t(value)};
}
// A karaoke SysEx message of the type and text.
Bytes KaraSysEx(uint8_t type, const std::string& text)
{
    Bytes body = {0x00, 0x20, 0x24, 0x00, type};
    body.insert(body.end(), text.begin(), text.end());
    // The closing F7 is part of the body and counts in the length that a file stores after F0. For
    // type 1 and the text G7, the length is 5 + 2 + 1 = 8.
    body.push_back(0xF7);
    Bytes out = {0xF0};
    const Bytes n = VarLen(uint32_t(body.size()));
    out.insert(out.end(), n.begin(), n.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Chunk(const char* tag, const Bytes& data)
{
    Bytes out(tag, tag + 4);
    const uint32_t n = uint32_t(data.size());
    // Chunk lengths are stored with the highest byte first.
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A type-0 file of one track (tag "MTrk" or "XFKM") ending with its end of
// track one tick after the last event.
Bytes File(const std::vector<SIn>& events, const char* trackTag = "MTrk")
{
    Bytes track;
    for (const SIn& e : events) {
        const Bytes d = VarLen(e.delta);
        track.insert(track.end(), d.begin(), d.end());
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    track.insert(track.end(), {0x01, 0xFF, 0x2F, 0x00});
    // The header says format 0, one track and 0x0180 = 384 ticks to the quarter note.
    Bytes out = Chunk("MThd", {0, 0, 0, 1, 0x01, 0x80});
    const Bytes t = Chunk(trackTag, track);
    out.insert(out.end(), t.begin(), t.end());
    return out;
}

uint32_t MetaWord(uint8_t type, size_t length)
{
    // The kind is in the low byte, the meta type above it and the length in the upper half. The
    // out-of-line flag is left out, as the reader below strips it before comparing.
    return kEventMeta | uint32_t(type) << 8 | uint32_t(length) << 16;
}
SOut Internal(uint32_t time, uint8_t subType, const std::string& text = "")
{
    // The subtype is the first data byte and counts in the length, so the lyric Hello makes an
    // event of six bytes.
    Bytes data = {subType};
    data.insert(data.end(), text.begin(), text.end());
    return {time, MetaWord(0x7E, data.size()), data};
}
// Stands in the expected lists wherever the decoder swallows an event or holds it back, so the
// time of the input event stays visible.
SOut Null(uint32_t t) { return Internal(t, kInternalNull); }
SOut Line(uint32_t t) { return Internal(t, kInternalLyricLineBreak); }
SOut Page(uint32_t t) { return Internal(t, kInternalLyricPageBreak); }
SOut Sung(uint32_t t, const std::string& text) { return Internal(t, kInternalLyricText, text); }
SOut Chord(uint32_t t, uint32_t code)
{
    // The chord code is sent as four bytes after the subtype: the top byte whole, the next two cut
    // to seven bits and the last to six.
    return {t,
            MetaWord(0x7E, 5),
            {kInternalChord, uint8_t(code >> 24), uint8_t((code >> 16) & 0x7F),
             uint8_t((code >> 8) & 0x7F), uint8_t(code & 0x3F)}};
}
SOut End(uint32_t t) { return {t, MetaWord(0x2F, 0), {}}; }
SOut Ctl(uint32_t t, int channel, int controller, int value)
{
    return {t,
            uint32_t(kEventControlChange) | uint32_t(channel) << 8 | uint32_t(controller) << 16 |
                uint32_t(value) << 24,
            {}};
}

// Chord code of root, type (with tensions) and bass.
uint32_t Code(uint32_t typeBits, int root, int bass, uint32_t rootSpelling = 0,
              uint32_t bassSpelling = 0)
{
    // The type bits are already in place in the argument. A chord without a separate bass is
    // written with the root repeated as bass, such as 7 and 7 for G7, and a spelling of 0 means no
    // sign.
    return typeBits | uint32_t(root) << kChordRootShift | rootSpelling << kChordRootSpellingShift |
           uint32_t(bass) << kChordBassShift | bassSpelling << kChordBassSpellingShift;
}

class KaraokeDecoratorTest : public EventPoolTest {
protected:
    // Reads a decoder from its start to its end. One call may hand over a chain of several events,
    // and all of them get the time the decoder reports after that call.
    static std::vector<SOut> ReadAll(CDecBase& dec)
    {
        std::vector<SOut> got;
        if (dec.Begin() < 0) return got;
        // The guard ends the loop if a decoder never reports its end, so that a fault shows as a
        // wrong list and not as a hanging test.
        for (int guard = 0; guard < 100000 && !dec.IsAtEnd(); ++guard) {
            SMidiEventNode* chain = nullptr;
            dec.GetNextEvent(chain);
            if (!chain) break;
            for (SMidiEventNode* n = chain; n; n = n->GetNext()) {
                const bool hasData =
                    n->event.GetKind() == kEventMeta || n->event.GetKind() == kEventSysEx;
                // Whether the data sit inside the event or in a block is a matter of storage, so
                // that flag is removed. The data are copied out here, before the chain is freed.
                got.push_back({dec.GetAbsoluteTime(), n->event.eventWord & ~kEventOutOfLine,
                               hasData ? DataOf(n->event) : Bytes{}});
            }
            // The reader owns the chain it was given. Without this call the fixture would report
            // event nodes left taken.
            FreeEventChain(chain);
        }
        return got;
    }

    static std::vector<SOut> Decode(const Bytes& file)
    {
        auto dec = BuildSMFDecoder(file.data(), uint32_t(file.size()));
        if (!dec) return {};
        return ReadAll(*dec);
    }

    // The track tag has a default, so a row names one only when it needs the XF karaoke track.
    struct SRow {
        const char* name;
        std::vector<SIn> events;
        std::vector<SOut> expected;  // before the end of track
        const char* trackTag = "MTrk";
    };

    static void Check(const std::vector<SRow>& rows)
    {
        for (const SRow& row : rows) {
            SCOPED_TRACE(row.name);
            uint32_t last = 0;
            // The deltas add up to the time of the last event, and the file ends one tick later.
            // Deltas of 1000 and 9 put the end of track at 1010.
            for (const SIn& e : row.events) last += e.delta;
            std::vector<SOut> expected = row.expected;
            expected.push_back(End(last + 1));
            EXPECT_EQ(Decode(File(row.events, row.trackTag)), expected);
        }
    }
};

// A marked text sets the convention for those after it: once a text starting with @ has been seen,
// plain texts are sung, while without one they are dropped. The bracketed row shows that time
// matters as well, since a bracketed text is swallowed at time 0 and sung at time 5.
TEST_F(KaraokeDecoratorTest, TextConventions)
{
    Check({
        {"backslash and slash texts: breaks with their lyrics",
         {{0, Text("\\Hello")}, {10, Text("/World")}},
         {Page(0), Sung(0, "Hello"), Line(10), Sung(10, "World")}},
        {"@ is dropped and plain texts become lyrics",
         {{0, Text("@KMIDI")}, {5, Text("la la")}},
         {Null(0), Sung(5, "la la")}},
        {"a plain text without markup is dropped", {{0, Text("la la")}}, {Null(0)}},
        {"a text holding a chord name is a chord",
         {{0, Text("G7")}},
         {Chord(0, Code(0x0C000000, 7, 7))}},
        {"a lone slash is a header, the next text a lyric",
         {{0, Text("/")}, {3, Text("go")}},
         {Line(0), Sung(3, "go")}},
        {"a bracketed title at time 0 is dropped",
         {{0, Text("@T")}, {0, Text("[ Title ]")}, {4, {0x90, 0x3C, 0x40}}, {1, Text("[ x ]")}},
         {Null(0), Null(0), {4, 0x403C0001u, {}}, Sung(5, "[ x ]")}},
        {"a text ending in NUL is dropped",
         {{0, Text("@T")}, {1, Text(std::string("abc\0", 4))}},
         {Null(0), Null(1)}},
        {"an empty text passes", {{0, Text("")}}, {{0, MetaWord(1, 0), {}}}},
        {"a lyric text is cut to 80 bytes",
         {{0, Text("@T")}, {1, Text(std::string(100, 'a'))}},
         {Null(0), Sung(1, std::string(80, 'a'))}},
    });
}

// The format is recognized from the first lyrics or the track tag, and the same characters then
// mean different things. In the fixed-field row each lyric is six characters wide: a hyphen joins
// syllables, blanks shrink to one, a backslash ends the line, and the five-character text is
// dropped.
TEST_F(KaraokeDecoratorTest, LyricConventions)
{
    Check({
        {"a lone CR is a line break, a lone LF a page break",
         {{0, Lyric("\r")}, {1, Lyric("\n")}},
         {Line(0), Page(1)}},
        {"fixed fields",
         {{0, Lyric("0    .")},
          {1, Lyric("Hel-  ")},
          {1, Lyric("lo    ")},
          {1, Lyric("world\\")},
          {1, Lyric("abcde")}},
         // clang-format off
         {Null(0), Sung(1, "Hel"), Sung(2, "lo "), Sung(3, "world"), Line(3), Null(4)}},
        {"bars and joins", {{0, Lyric("Hel_")}, {1, Lyric("lo|")}}, {Sung(0, "Hel"), Sung(1, "lo"), Line(1)}},
        // clang-format on
        {"default: trailing CR and LF ask for a line break",
         {{0, Lyric("Hello\r\n")}, {1, Lyric("you")}},
         {Sung(0, "Hello"), Line(0), Sung(1, "you")}},
        {"a lyric ending in NUL is dropped", {{0, Lyric(std::string("ab\0", 3))}}, {Null(0)}},
        {"whole lines ending in NUL, solfege chords",
         {{0, Lyric(std::string("<Hello\0", 7))},
          {1, Lyric(std::string("%DO-\0", 5))},
          {1, Lyric(std::string("%SIB7\0", 6))}},
         {Sung(0, "Hello"), Line(0), Chord(1, Code(0x07000000, 0, 0)),
          Chord(2, Code(0x0C000000, 10, 10, kChordSpellingFlat, kChordSpellingFlat))}},
        {"XF bracket markup",
         {{0, Lyric("<Hel")}, {1, Lyric("lo/")}, {1, Lyric("a^b>")}},
         {Page(0), Sung(0, "Hel"), Sung(1, "lo"), Line(1), Sung(2, "a b")},
         "XFKM"},
        {"brackets first, then controller 31: the sung part of a line",
         {{0, Lyric("<Hello world")},
          {0, CC(0, 31, 0)},
          {1, Lyric("<Next")},
          {1, CC(0, 31, 5)},
          {1, CC(0, 31, 10)}},
         // clang-format off
         {{0, MetaWord(5, 12), Bytes{'<', 'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
          Line(0), Sung(1, "Hello world"), Sung(2, "Next"), Null(3)}},
        // clang-format on
        {"controller 31 first, then brackets",
         {{0, CC(0, 31, 0)},
          {1, Lyric("<Hello world")},
          {1, CC(0, 31, 5)},
          {1, CC(0, 31, 10)},
          {1, CC(0, 31, 127)}},
         {Null(0), Line(1), Sung(2, "Hello"), Sung(3, " world"), Null(4)}},
    });
}

// An XF chord names its type by number: 0x0A is entry 10 of the type table, a minor seventh. A
// chord from a SysEx is announced ahead of time, so it leaves a null event at 1000 and sounds at
// 1384, after the note that falls on the same tick. If the track ends earlier, at 1010, it sounds
// there.
TEST_F(KaraokeDecoratorTest, ChordsAndTheSchedule)
{
    // The value is shared by both schedule rows; G is 7 semitones above C, and the bass is the
    // root itself.
    const uint32_t g7 = Code(0x0C000000, 7, 7);
    Check({
        {"XF chord C m7",
         {{0, MetaIn(0x7F, std::string("\x43\x7B\x01\x31\x0A\x31\x00", 7))}},
         {Chord(0, Code(0x09000000, 0, 0))}},
        {"XF chord with an invalid root is dropped",
         {{0, MetaIn(0x7F, std::string("\x43\x7B\x01\x38\x0A\x31\x00", 7))}},
         {Null(0)}},
        {"XF chord type 49 is dropped",
         {{0, MetaIn(0x7F, std::string("\x43\x7B\x01\x31\x31\x31\x00", 7))}},
         {Null(0)}},
        {"XF chord with an invalid bass takes the root, E flat",
         {{0, MetaIn(0x7F, std::string("\x43\x7B\x01\x23\x13\x00\x00", 7))}},
         {Chord(0, Code(0x0C000000, 3, 3, kChordSpellingFlat, kChordSpellingFlat))}},
        {"a SysEx chord sounds 384 ticks later, before the first later event",
         {{1000, KaraSysEx(1, "G7")}, {384, {0x90, 0x3C, 0x40}}, {116, {0x80, 0x3C, 0x40}}},
         {Null(1000), {1384, 0x403C0001u, {}}, Chord(1384, g7), {1500, 0x403C0000u, {}}}},
        {"a SysEx chord that would follow the last event takes the end of track's time",
         {{1000, KaraSysEx(1, "G7")}, {9, {0x90, 0x3C, 0x40}}},
         {Null(1000), {1009, 0x403C0001u, {}}, Chord(1010, g7)}},
        {"a SysEx text that is no chord is dropped", {{0, KaraSysEx(1, "xyz")}}, {Null(0)}},
    });
}

// Selections, controllers 98 to 101, are held back and sent at the time of the data entry that
// needs them, just before it. They are sent once: the data entry at 20 comes alone. A switch from
// 101 to 99 discards the older selection, and controller 121 clears what its channel holds.
TEST_F(KaraokeDecoratorTest, RpnAndNrpnSelectionsWaitForTheirDataEntry)
{
    Check({
        {"RPN pair",
         {{10, CC(1, 101, 0)}, {0, CC(1, 100, 2)}, {0, CC(1, 6, 64)}, {10, CC(1, 6, 65)}},
         {Null(10), Null(10), Ctl(10, 1, 101, 0), Ctl(10, 1, 100, 2), Ctl(10, 1, 6, 64),
          Ctl(20, 1, 6, 65)}},
        {"the selection made last is used",
         {{0, CC(2, 101, 0)}, {0, CC(2, 99, 5)}, {0, CC(2, 98, 6)}, {1, CC(2, 38, 1)}},
         {Null(0), Null(0), Null(0), Ctl(1, 2, 99, 5), Ctl(1, 2, 98, 6), Ctl(1, 2, 38, 1)}},
        {"one held selection",
         {{0, CC(3, 100, 1)}, {1, CC(3, 6, 2)}},
         {Null(0), Ctl(1, 3, 100, 1), Ctl(1, 3, 6, 2)}},
        {"reset all controllers empties the channel",
         {{0, CC(4, 101, 0)}, {1, CC(4, 121, 0)}, {1, CC(4, 6, 2)}},
         {Null(0), {1, uint32_t(kEventChannelMode) | 4u << 8 | 121u << 16, {}}, Ctl(2, 4, 6, 2)}},
        {"selections stay with their channel",
         {{0, CC(5, 101, 0)}, {1, CC(6, 6, 2)}},
         {Null(0), Ctl(1, 6, 6, 2)}},
    });
}

// Types 4 to 7 fill the lines of a page, with 4 starting a new one, and type 8 moves on by a line.
// Lines given at time 0 are sung by these events: controller 31 with 5 sings Hello, and the next
// advance sings the rest and breaks the line. In the row that starts after time 0, an advance
// gives breaks without text.
TEST_F(KaraokeDecoratorTest, KaraokeSysExLines)
{
    Check({
        {"lines at time 0, controller 31 sings, advance delivers the rest",
         // clang-format off
         {{0, KaraSysEx(4, "Hello world")}, {0, KaraSysEx(5, "Bye")}, {1, CC(0, 31, 5)}, {1, KaraSysEx(8, "")},
          {1, KaraSysEx(8, "")}, {1, KaraSysEx(8, "")}},
         {Page(0), Null(0), Sung(1, "Hello"), Sung(2, " world"), Line(2), Sung(3, "Bye"), Null(4)}},
        // clang-format on
        {"after time 0: mode 8, controller 31 at line 0 advances pages",
         // clang-format off
         {{5, KaraSysEx(4, "One")}, {0, KaraSysEx(5, "Two")}, {1, CC(0, 31, 2)}, {1, KaraSysEx(8, "")},
          {1, KaraSysEx(8, "")}, {1, KaraSysEx(8, "")}},
         {Page(5), Null(5), Sung(6, "On"), Page(7), Line(8), Null(9)}},
        // clang-format on
        {"a line SysEx in the controller-31 lyric convention is dropped",
         {{0, CC(0, 31, 0)}, {1, Lyric("<ab")}, {1, KaraSysEx(4, "x")}, {1, KaraSysEx(8, "")}},
         {Null(0),
          Line(1),
          Null(2),
          {3, kEventSysEx | 7u << 16, {0xF0, 0, 0x20, 0x24, 0, 8, 0xF7}}}},
        {"another message type is dropped", {{0, KaraSysEx(2, "x")}}, {Null(0)}},
        {"other SysEx pass",
         {{0, {0xF0, 0x03, 0x43, 0x10, 0xF7}}},
         {{0, kEventSysEx | 4u << 16, {0xF0, 0x43, 0x10, 0xF7}}}},
    });
}

// After the last advance of a page the line index equals the page's line
// count; a controller 31 then has no line to read from.
TEST_F(KaraokeDecoratorTest, HighlightAfterTheLastLineOfAPageGivesNull)
{
    // In the first row the second page has a single line, so after its advance the index is 1,
    // where L2 of the older page is still stored; the controller must not sing it. In the second
    // row the index reaches 4, past the last of the four lines, and a further advance also gives a
    // null event.
    Check({
        {"a line left from a longer page is not sung",
         // clang-format off
         {{0, KaraSysEx(4, "L1")}, {0, KaraSysEx(5, "L2")}, {0, KaraSysEx(6, "L3")}, {1, KaraSysEx(8, "")},
          {1, KaraSysEx(4, "M1")}, {1, KaraSysEx(8, "")}, {1, CC(0, 31, 2)}},
         {Page(0), Null(0), Null(0), Sung(1, "L1"), Line(1), Page(2), Sung(3, "M1"), Null(4)}},
        // clang-format on
        {"after four lines the index names no buffer",
         // clang-format off
         {{0, KaraSysEx(4, "A")}, {0, KaraSysEx(5, "B")}, {0, KaraSysEx(6, "C")}, {0, KaraSysEx(7, "D")},
          {1, KaraSysEx(8, "")}, {1, KaraSysEx(8, "")}, {1, KaraSysEx(8, "")}, {1, KaraSysEx(8, "")},
          {1, CC(0, 31, 3)}, {1, KaraSysEx(8, "")}},
         {Page(0), Null(0), Null(0), Null(0), Sung(1, "A"), Line(1), Sung(2, "B"), Line(2), Sung(3, "C"), Line(3),
          Sung(4, "D"), Null(5), Null(6)}},
        // clang-format on
    });
}

// Reading twice goes through Begin twice, so everything held from the first pass has to be
// cleared, or the second list would differ. The lyric mode is known from the track tag before the
// first read and must survive the restart.
TEST_F(KaraokeDecoratorTest, RestartGivesTheSameEventsAndKeepsTheXFMode)
{
    const Bytes file =
        File({{0, Lyric("<Hel")}, {1, Text("G7")}, {2, CC(0, 31, 3)}, {400, Lyric("lo/")}}, "XFKM");
    auto dec = BuildSMFDecoder(file.data(), uint32_t(file.size()));
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(dec->GetLyricMode(), kLyricModeXF);
    const std::vector<SOut> first = ReadAll(*dec);
    EXPECT_EQ(first, ReadAll(*dec));
    EXPECT_EQ(dec->GetLyricMode(), kLyricModeXF);
    EXPECT_EQ(first.front(), Page(0));
}

TEST_F(KaraokeDecoratorTest, DeletedHalfWayLeavesNothingTaken)
{
    // The events are chosen to leave something pending: a lyric after its page break, a chord that
    // is due later and a controller selection waiting for its data entry.
    const Bytes file = File({{0, Text("\\Hello")},
                             {0, KaraSysEx(1, "G7")},
                             {5, CC(0, 101, 0)},
                             {0, CC(0, 6, 1)},
                             {500, Lyric("x")}});
    auto dec = BuildSMFDecoder(file.data(), uint32_t(file.size()));
    ASSERT_NE(dec, nullptr);
    ASSERT_GE(dec->Begin(), 0);
    SMidiEventNode* chain = nullptr;
    dec->GetNextEvent(chain);
    ASSERT_NE(chain, nullptr);
    // This chain belongs to the test, whereas whatever the decoder still holds has to be given
    // back by its destructor.
    FreeEventChain(chain);
    dec.reset();  // the queue, the follow-up lyric and the schedule go with it
}

// Roots are counted in semitones from C, and signs move them with wrap-around: two flats take B
// from 11 to 9, and C flat becomes 11. The spelling is kept beside the number. In the row with
// many blanks, the slash lies beyond the 20 characters read, so the bass stays the root.
TEST_F(KaraokeDecoratorTest, ChordSymbols)
{
    const struct {
        const char* name;
        const char* text;
        bool solfege;
        bool ok;
        uint32_t code;
    } rows[] = {
        // clang-format off
        {"root alone is major", "C", false, true, Code(0, 0, 0)},
        {"suffix from the table", "Cmaj7", false, true, Code(0x02000000, 0, 0)},
        {"sharp root, suffix and bass", "C#m7b5/E", false, true, Code(0x0A000000, 1, 4, kChordSpellingSharp)},
        {"blanks are ignored", "A m / C", false, true, Code(0x07000000, 9, 0)},
        {"two flats", "Bbb", false, true, Code(0, 9, 9, kChordSpellingFlat, kChordSpellingFlat)},
        // clang-format on
        // "5" is a suffix of its own, so the sign stays with the root.
        // clang-format off
        {"a flat root before 5", "Cb5", false, true, Code(0x14000000, 11, 11, kChordSpellingFlat, kChordSpellingFlat)},
        {"trailing line feeds are cut", "D7\n\n", false, true, Code(0x0C000000, 2, 2)},
        {"bass after several slashes", "G//B", false, true, Code(0, 7, 11)},
        {"no root letter", "H7", false, false, 0},
        {"something else after the suffix", "C7xyz", false, false, 0},
        {"solfege minor", "LA-", true, true, Code(0x07000000, 9, 9)},
        {"solfege flat and bass", "MIB7/SOL", true, true, Code(0x0C000000, 3, 7, kChordSpellingFlat)},
        {"not solfege reads as it is", "Am", true, true, Code(0x07000000, 9, 9)},
        {"at most 20 characters are read", "Cmaj7                    /E", false, true, Code(0x02000000, 0, 0)},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t code = 0;
        const bool ok = CDecKaraDecorator::ParseChordSymbol(row.text, int(std::strlen(row.text)),
                                                            row.solfege, code);
        EXPECT_EQ(ok, row.ok);
        // The code is compared only for accepted symbols; the 0 in the refused rows is a filler
        // and not a promise about the output.
        if (ok && row.ok) {
            EXPECT_EQ(code, row.code) << std::hex << code;
        }
    }
}

TEST_F(KaraokeDecoratorTest, LookupChordSuffixTakesTheLongestName)
{
    const struct {
        const char* text;
        // The result is wider than a chord code, so -1 cannot collide with one. Zero would not do
        // as a sign of failure, because it is the code of a plain major chord.
        int64_t code;
        int advance;
    } rows[] = {
        {"maj7 rest", 0x02000000, 4},
        {"maj", 0x00000000, 3},
        {"m7b5/E", 0x0A000000, 4},
        {"xyz", -1, 0},
        {" bass", -1, 0},
        {"", -1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const char* p = row.text;
        EXPECT_EQ(CDecKaraDecorator::LookupChordSuffix(p, row.text + std::strlen(row.text)),
                  row.code);
        // The pointer moves past the name that was found: four characters for maj7, although maj
        // alone is a name too. It stays where it was when nothing matches, a leading blank
        // included.
        EXPECT_EQ(p - row.text, row.advance);
    }
}

TEST_F(KaraokeDecoratorTest, XFChordTypeTable)
{
    // Every entry is a chord type 0-23 with tension bits only, or no chord.
    for (int i = 0; i < kXFChordTypeCount; ++i) {
        SCOPED_TRACE(i);
        const uint32_t code = kXFChordTypes[i];
        EXPECT_EQ(code & ~(0xFF000000u | kChordTensionMask), 0u);
        // The top byte is the chord type. A value of 24 or more there is accepted only from the
        // no-chord code up, which may still carry tension bits, as entry 46 does.
        EXPECT_TRUE((code >> 24) < 24 || code >= kNoChord);
    }
    EXPECT_EQ(kXFChordTypes[10], 0x09000000u);
    EXPECT_EQ(kXFChordTypes[46], 0xFF00000Cu);
}

}  // namespace
