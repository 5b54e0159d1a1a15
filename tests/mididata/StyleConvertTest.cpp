// The style container's conversions: patterns to and from MIDI event
// streams and files, a style as a file of marked sections, and the event
// list transfers.
#include "CodecTestSupport.h"
#include "mididata/SMFDecoder.h"
#include "mididata/StyleContainer.h"
#include "mididata/TimedEvents.h"

#include <cstring>
#include <functional>

namespace {

// Checks the conversions between a style's patterns and MIDI streams, MIDI files, sectioned style
// files and event lists. Source builds a pattern whose settings differ from track to track; a test
// renders it, reads the result into a default container and lets ExpectSamePattern compare element
// 0, pattern 0 of both. Reading returns the tempo, or -1 when there is none to return, so a
// separate flag in the options reports a stream that ran out of memory. An event list transfer has
// to be opened before lists are taken or put, and it closes when it is finished.
class StyleConvertTest : public CodecTest {
protected:
    // Each event is put as a chain of its own. Events given for the same tick follow each other
    // with a distance of 0 and keep their order.
    static std::vector<uint8_t> Stream(const std::vector<std::pair<uint32_t, uint32_t>>& events,
                                       uint32_t length)
    {
        CMemEncoder enc(false);
        for (const auto& e : events) {
            SMidiEventNode* chain = Chain({{e.second, 0, {}}});
            EXPECT_TRUE(enc.PutEvents(e.first - enc.GetCurrentTime(), chain));
            FreeEventChain(chain);
        }
        EXPECT_TRUE(enc.PutEndOfTrack(length));
        EXPECT_TRUE(enc.Close());
        return std::vector<uint8_t>(enc.GetOutputStart(),
                                    enc.GetOutputStart() + enc.GetWrittenSize());
    }
    static uint32_t On(int note) { return ChannelWord(kEventNoteOn, 0, note, 100); }
    static uint32_t Off(int note) { return ChannelWord(kEventNoteOff, 0, note, 64); }
    static uint32_t Cc(int controller, int value)
    {
        return ChannelWord(kEventControlChange, 0, controller, value);
    }

    // A style whose element 0 pattern 0 is two bars (of the meter given, as
    // the accessor's byte) with three filled tracks and every track setting
    // away from its default; saved and loaded once, so that its streams are
    // in the cleaned form the chunk keeps.
    static constexpr uint8_t kFourFour = 0x23;
    static std::unique_ptr<CStyleContainer> Source(uint8_t meter = kFourFour)
    {
        CStyleContainer c(NstStyleDefaults(), nullptr, 0);
        EXPECT_TRUE(c.SetPatternBars(0, 0, 2));
        // Set after the bars: the pattern stays at two bars and its length follows the meter. In
        // 3/4 or 6/8 a bar has 1152 ticks, so the pattern is 2304 long, and the last event below,
        // at 2000, still fits.
        EXPECT_TRUE(c.SetMeter(0, meter));
        const std::vector<uint8_t> drums = Stream({{0, On(36)},
                                                   {96, Off(36)},
                                                   {384, On(38)},
                                                   {480, Off(38)},
                                                   {1536, On(36)},
                                                   {1632, Off(36)}},
                                                  3072);
        const std::vector<uint8_t> bass = Stream({{0, On(40)},
                                                  {0, Cc(1, 20)},
                                                  {700, Off(40)},
                                                  {700, Cc(1, 0)},
                                                  {1536, On(43)},
                                                  {2000, Off(43)}},
                                                 3072);
        const std::vector<uint8_t> chords =
            Stream({{10, On(60)}, {10, On(64)}, {760, Off(60)}, {760, Off(64)}}, 1536);
        c.GetStyle()->GetTrack(0, 0, 0)->SetStream(drums.data(), uint32_t(drums.size()), 3072);
        c.GetStyle()->GetTrack(0, 0, 1)->SetStream(bass.data(), uint32_t(bass.size()), 3072);
        c.GetStyle()->GetTrack(0, 0, 4)->SetStream(chords.data(), uint32_t(chords.size()), 1536);
        // Values are derived from the track number, so settings that end up on the wrong track are
        // noticed. Track 0 gets expression 90, bank bytes 0 and 1 and program 10, which the test
        // of the rendered start expects.
        for (int t = 0; t < kNstTrackCount; ++t) {
            EXPECT_TRUE(c.SetExpression(0, t, uint8_t(90 + t)));
            EXPECT_TRUE(
                c.SetSound(0, t, (uint32_t(t) << 24) | (uint32_t(t + 1) << 16) | uint32_t(10 + t)));
            EXPECT_TRUE(c.SetTrackByte(0, t, kParamLowKey, uint8_t(20 + t)));
            EXPECT_TRUE(c.SetTrackByte(0, t, kParamHighKey, uint8_t(100 + t)));
            EXPECT_TRUE(c.SetTrackByte(0, t, kParamValue9, uint8_t(t % 4)));
            EXPECT_TRUE(c.SetTrackByte(0, t, kParamValue10, uint8_t(t % 2)));
        }
        // These two bytes decide how much ExpectSamePattern compares: a track whose first byte is
        // unset is left out of the settings check.
        c.GetStyle()->GetTrack(0, 0, 1)->firstByte = 7;
        c.GetStyle()->GetTrack(0, 0, 1)->secondByte = 3;
        c.GetStyle()->GetTrack(0, 0, 4)->firstByte = 12;
        c.GetStyle()->GetTrack(0, 0, 4)->secondByte = 11;
        std::vector<uint8_t> bytes;
        // Saving with the plain form and loading again gives the streams the shape they have after
        // any load, so that later comparisons are not upset by the first cleaning.
        EXPECT_GT(c.Write(bytes, false, true), 0u);
        return std::make_unique<CStyleContainer>(NstStyleDefaults(), bytes.data(), bytes.size());
    }

    // Events and times of a stream, end of track left out.
    static std::vector<SPlainGroup> Events(const std::vector<uint8_t>& stream)
    {
        CDecProp dec(stream.data(), uint32_t(stream.size()));
        std::vector<SPlainGroup> out;
        for (SPlainGroup g : ReadAll(dec)) {
            std::vector<SPlainEvent> kept;
            for (const SPlainEvent& e : g.events)
                if (e.word != Meta(kMetaEndOfTrack, {}).word) kept.push_back(e);
            g.events = kept;
            // A group that held nothing but the end of track is dropped, so two streams that
            // differ only in their length give equal results here.
            if (!g.events.empty()) out.push_back(g);
        }
        return out;
    }

    static std::vector<uint8_t> Bytes(const CNstTrack& t)
    {
        return std::vector<uint8_t>(t.GetData(), t.GetData() + t.GetSize());
    }
    // Compares element 0, pattern 0 of two containers. Meter, bars, length, expression and sound
    // are compared for each call; the key range and the other track settings only on request,
    // since a rendering without settings does not carry them.
    static void ExpectSamePattern(CStyleContainer& a, CStyleContainer& b, bool settings)
    {
        uint8_t x = 0, y = 0;
        ASSERT_TRUE(a.GetMeter(0, x) && b.GetMeter(0, y));
        EXPECT_EQ(x, y);
        ASSERT_TRUE(a.GetPatternBars(0, 0, x) && b.GetPatternBars(0, 0, y));
        EXPECT_EQ(x, y);
        EXPECT_EQ(a.GetStyle()->GetElement(0)->GetPattern(0)->length,
                  b.GetStyle()->GetElement(0)->GetPattern(0)->length);
        for (int t = 0; t < kNstTrackCount; ++t) {
            SCOPED_TRACE(testing::Message() << "track " << t);
            const CNstTrack& s = *a.GetStyle()->GetTrack(0, 0, t);
            const CNstTrack& r = *b.GetStyle()->GetTrack(0, 0, t);
            EXPECT_EQ(s.empty, r.empty);
            // For an empty track there is no stream to compare, and its length is not looked at
            // either. That both sides are empty has been checked above.
            if (!s.empty) {
                EXPECT_TRUE(r.EqualStream(s)) << testing::PrintToString(Events(Bytes(s))) << "\n"
                                              << testing::PrintToString(Events(Bytes(r)));
                EXPECT_EQ(r.length, s.length);
            }
            const uint8_t* ps = a.GetStyle()->GetElement(0)->params[t].b;
            const uint8_t* pr = b.GetStyle()->GetElement(0)->params[t].b;
            for (int i : {kParamExpression, kParamBankMsb, kParamBankLsb, kParamProgram})
                EXPECT_EQ(pr[i], ps[i]) << i;
            // The unset mark is looked up on the first container, so the source has to be passed
            // first and the one read back second.
            if (settings && s.firstByte != kNstUnset) {
                for (int i : {kParamLowKey, kParamHighKey, kParamValue9, kParamValue10})
                    EXPECT_EQ(pr[i], ps[i]) << i;
                EXPECT_EQ(r.firstByte, s.firstByte);
                EXPECT_EQ(r.secondByte, s.secondByte);
            }
        }
    }
};

TEST_F(StyleConvertTest, RenderedPatternStartsWithTempoMeterAndTrackSettings)
{
    auto c = Source();
    std::vector<uint8_t> smf;
    ASSERT_GT(c->RenderPatternSmf(smf, 0, 0, 8), 0u);
    CMemSMF0Reader reader(smf.data(), uint32_t(smf.size()));
    ASSERT_TRUE(reader.Open());
    std::vector<SPlainEvent> first;
    // Collects the events at tick 0 in stream order. The order counts: tempo and meter come before
    // the track settings, and the bank bytes before the program they apply to.
    for (const SPlainGroup& g : ReadAll(*reader.GetDecoder()))
        if (g.time == 0) first.insert(first.end(), g.events.begin(), g.events.end());
    ASSERT_GE(first.size(), 6u);
    EXPECT_EQ(first[0], Meta(kMetaTempo, {0x07, 0xA1, 0x20}));  // 500,000 microseconds
    // Numerator 4, exponent 2 for quarters, then 24 clocks for each metronome click and 8
    // thirty-second notes to the quarter, as the MIDI file format defines them.
    EXPECT_EQ(first[1], Meta(kMetaTimeSignature, {4, 2, 24, 8}));
    // Track 1 on channel 10 (9 counted from 0).
    EXPECT_EQ(first[2].word, ChannelWord(kEventControlChange, 9, 11, 90));
    EXPECT_EQ(first[3].word, ChannelWord(kEventControlChange, 9, 0, 0));
    EXPECT_EQ(first[4].word, ChannelWord(kEventControlChange, 9, 32, 1));
    // A program change has a single data byte, so the top byte of the word is masked out and only
    // kind, channel and program are compared.
    EXPECT_EQ(first[5].word & 0xFFFFFF, ChannelWord(kEventProgramChange, 9, 10, 0) & 0xFFFFFF);
}

// Renders a pattern, reads it into a fresh container and compares. The rows differ in the form
// used and in whether track settings and mixer records travel along; the meters other than 4/4
// show that the reader takes the meter from the data, as the target starts in 4/4.
TEST_F(StyleConvertTest, RenderThenReadGivesBackThePattern)
{
    struct Row {
        const char* name;
        bool smf;
        bool settings;
        bool mixer;
        uint8_t meter = kFourFour;
    };
    const Row rows[] = {
        {"property stream", false, false, false},
        {"property stream with settings", false, true, false},
        {"property stream with settings and mixer", false, true, true},
        {"MIDI file", true, false, false},
        // Read into an empty 4/4 element: the bars follow the file's meter.
        {"MIDI file in 3/4", true, false, false, 0x22},
        {"property stream in 6/8", false, false, false, 0x35},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto source = Source(row.meter);
        SNstMixerRecord mixer[kNstTrackCount];
        // Each record gets values of its own, kept within 0 to 127 by the mask so that they fit a
        // 7-bit MIDI data byte. Track 2, value 3 gives 35.
        for (int t = 0; t < kNstTrackCount; ++t)
            for (int m = 0; m < kNstMixerValues; ++m)
                mixer[t].values[m] = uint8_t((t * 16 + m) & 0x7F);
        // A track kind set away from the default, to be checked in the row that also carries the
        // mixer records.
        ASSERT_TRUE(source->SetStyleTrackKind(4, 2));
        std::vector<uint8_t> bytes;
        const uint32_t size = row.smf
                                  ? source->RenderPatternSmf(bytes, 0, 0, 8)
                                  : source->RenderPatternStream(bytes, 0, 0, 8, true, row.settings,
                                                                row.mixer ? mixer : nullptr);
        ASSERT_EQ(size, bytes.size());
        ASSERT_GT(size, 0u);

        CStyleContainer back(NstStyleDefaults(), nullptr, 0);
        SNstMixerRecord read[kNstTrackCount];
        SNstReadOptions options;
        // Offered for each row, but its contents are compared only where the source was rendered
        // with mixer records.
        options.mixer = read;
        const int tempo = row.smf ? back.ReadPatternSmf(bytes.data(), size, 0, 0, 8, options)
                                  : back.ReadPatternStream(bytes.data(), size, 0, 0, 8, options);
        // 120 beats a minute is the same tempo as the 500,000 microseconds for a quarter found in
        // the rendered file.
        EXPECT_EQ(tempo, 120);
        ExpectSamePattern(*source, back, row.settings);
        if (row.mixer) {
            for (int t = 0; t < kNstTrackCount; ++t)
                EXPECT_EQ(std::memcmp(read[t].values, mixer[t].values, kNstMixerValues), 0) << t;
            uint8_t kind = 0;
            ASSERT_TRUE(back.GetStyleTrackKind(4, kind));
            EXPECT_EQ(kind, 2);
        }
    }
}

TEST_F(StyleConvertTest, OneTrackRendersOnItsOwnBars)
{
    auto source = Source();
    // Track 4 is cut to one bar inside a pattern of two. Rendered alone it must not be repeated to
    // fill the pattern.
    ASSERT_TRUE(source->SetTrackBars(0, 0, 4, 1));
    std::vector<uint8_t> bytes;
    ASSERT_GT(source->RenderPatternStream(bytes, 0, 0, 4, false, false, nullptr), 0u);
    // Track 5 on channel 13 (12 from 0): its one bar only, though its
    // stream holds two.
    uint32_t last = 0;
    for (const SPlainGroup& g : Events(bytes))
        for (const SPlainEvent& e : g.events)
            if ((e.word & 0xFF) == kEventNoteOn) {
                EXPECT_EQ((e.word >> 8) & 0xFF, 12u);
                last = g.time;
            }
    // A second pass would start its chord at 1536 + 10 = 1546, so a note at or after 1536 means
    // that the bar was repeated.
    EXPECT_LT(last, 1536u);
}

// Controller 113 carries a track kind, and reading it sets the four style track values that go
// with the kind. The values depend on the track as well: kind 1 gives a third value of 0 on the
// first track and 1 on the second.
TEST_F(StyleConvertTest, StyleKindControllerSetsTheStyleTrackValues)
{
    struct Row {
        const char* name;
        int track;
        uint8_t kind;
        SNstStyleTrack expected;
    };
    // clang-format off
    const Row rows[] = {
        {"first track, kind 0", 0, 0, {0, 0, 1, 8}},
        {"first track, kind 1", 0, 1, {2, 0, 0, 8}},
        {"first track, kind 2", 0, 2, {1, 1, 0, 8}},
        {"second track, kind 1", 1, 1, {2, 0, 1, 8}},
        {"fifth track, kind 3", 4, 3, {1, 0, 1, 8}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CStyleContainer c(NstStyleDefaults(), nullptr, 0);
        // With the plain channel map set below, the channel number is the track number, so the
        // controller reaches the track under test.
        const uint8_t channel = uint8_t(row.track);
        CMemEncoder enc(false);
        // The controller stands before the note at the same tick and is part of the same chain, so
        // the kind is known when the note arrives.
        SMidiEventNode* chain =
            Chain({{ChannelWord(kEventControlChange, channel, 113, row.kind), 0, {}},
                   {ChannelWord(kEventNoteOn, channel, 60, 100), 0, {}}});
        ASSERT_TRUE(enc.PutEvents(0, chain));
        FreeEventChain(chain);
        chain = Chain({{ChannelWord(kEventNoteOff, channel, 60, 64), 0, {}}});
        // The first argument is a distance, not a time. The encoder is still at 0 here, so the
        // note off lands on tick 96.
        ASSERT_TRUE(enc.PutEvents(96, chain));
        FreeEventChain(chain);
        ASSERT_TRUE(enc.PutEndOfTrack(1536));
        ASSERT_TRUE(enc.Close());
        SNstReadOptions options;
        options.channelMap = kNstPlainChannelMap;
        options.withTempo = false;
        // The -1 is no failure here: the stream has no tempo and the options do not ask for one.
        // That the stream was read shows in the kind and values checked below.
        ASSERT_EQ(c.ReadPatternStream(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()), 0, 0, 8,
                                      options),
                  -1);
        uint8_t kind = 0xFF;
        ASSERT_TRUE(c.GetStyleTrackKind(row.track, kind));
        EXPECT_EQ(kind, row.kind);
        // Copied into an array so that the fields can be compared by the index that
        // GetStyleTrackValue takes.
        const uint8_t expected[4] = {row.expected.first, row.expected.second, row.expected.third,
                                     row.expected.fourth};
        for (int which = 0; which < 4; ++which) {
            // Starts from a value that no row expects, so a getter that reports success without
            // writing would be noticed.
            uint8_t value = 0xFF;
            ASSERT_TRUE(c.GetStyleTrackValue(row.track, which, value));
            EXPECT_EQ(value, expected[which]) << "value " << which;
        }
    }
}

TEST_F(StyleConvertTest, ReadRefusesWhatItCannotRead)
{
    auto c = Source();
    // The start of a MIDI file header that breaks off after six bytes.
    const std::vector<uint8_t> garbage = {'M', 'T', 'h', 'd', 0, 0};
    SNstReadOptions options;
    EXPECT_EQ(c->ReadPatternSmf(garbage.data(), uint32_t(garbage.size()), 0, 0, 8, options), -1);
    // Refused for its place as well: element 4 has only patterns 0 and 1.
    EXPECT_EQ(c->ReadPatternStream(garbage.data(), uint32_t(garbage.size()), 4, 2, 8, options), -1);
    EXPECT_EQ(c->ReadPatternStream(nullptr, 0, 0, 0, 8, options), -1);
    std::vector<uint8_t> out;
    EXPECT_EQ(c->RenderPatternSmf(out, 15, 0, 8), 0u);
    // A refused rendering returns 0 and leaves the output empty.
    EXPECT_TRUE(out.empty());
}

TEST_F(StyleConvertTest, StyleFileSplitsBackIntoItsSections)
{
    auto c = Source();
    auto other = Source();
    // Puts the same pattern at element 4, pattern 1, so the file gets two sections with equal
    // music, told apart by their names.
    ASSERT_TRUE(c->CopyFrom(*other, 0, 0, 8, 4, 1, 8));
    std::vector<SNstSection> sections(2);
    sections[0].element = 0;
    sections[0].pattern = 0;
    sections[1].element = 4;
    sections[1].pattern = 1;
    // Rendered without tempo, settings or mixer records, so what StyleToSmf adds at the start of a
    // section can be told from the pattern's own events.
    for (SNstSection& s : sections)
        ASSERT_GT(c->RenderPatternStream(s.stream, s.element, s.pattern, 8, false, false, nullptr),
                  0u);
    struct Row {
        const char* name;
        bool parameters;
    };
    for (const Row& row : {Row{"plain", false}, Row{"with parameters", true}}) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> file;
        ASSERT_GT(c->StyleToSmf(file, sections, row.parameters), 0u);
        std::vector<SNstSection> split;
        // The last argument limits how many sections are returned; 16 is more than the file holds.
        ASSERT_EQ(CStyleContainer::SplitSections(file.data(), uint32_t(file.size()), split, 16),
                  2u);
        EXPECT_EQ(split[0].element, 0);
        EXPECT_EQ(split[0].pattern, 0);
        EXPECT_EQ(split[0].start, 0u);
        EXPECT_EQ(split[1].element, 4);
        EXPECT_EQ(split[1].pattern, 1);
        // The first section is two bars long, 2 * 1536 ticks, and the second one starts right
        // after it.
        EXPECT_EQ(split[1].start, 3072u);
        for (size_t s = 0; s < 2; ++s) {
            SCOPED_TRACE(testing::Message() << "section " << s);
            // The section's channel events come back at their times; the
            // marker and the instrument messages lead it.
            auto channelEvents = [](const std::vector<SPlainGroup>& groups) {
                std::vector<std::pair<uint32_t, uint32_t>> out;
                for (const SPlainGroup& g : groups)
                    for (const SPlainEvent& e : g.events) {
                        const uint32_t kind = e.word & 0xFF;
                        // Kinds above the pitch bend, such as meta and system exclusive events,
                        // are left out, since the file adds its marker and instrument messages
                        // there.
                        if (kind > kEventPitchBend) continue;
                        out.push_back({g.time, e.word});
                    }
                return out;
            };
            EXPECT_EQ(channelEvents(Events(split[s].stream)),
                      channelEvents(Events(sections[s].stream)));
            CDecProp dec(split[s].stream.data(), uint32_t(split[s].stream.size()));
            const std::vector<SPlainGroup> groups = ReadAll(dec);
            ASSERT_FALSE(groups.empty());
            // Times in a split section count from its own start, so the second one also ends at
            // 3072 and not at 6144.
            EXPECT_EQ(groups.back().time, 3072u);
            size_t sysEx = 0;
            bool marker = false;
            const char* name = NstSectionName(sections[s].element, sections[s].pattern);
            // The marker holds the five characters of the section name without a terminating zero.
            const std::vector<uint8_t> nameBytes(name, name + 5);
            for (const SPlainGroup& g : groups) {
                if (g.time != 0) continue;
                for (const SPlainEvent& e : g.events) {
                    // Each comparison adds 0 or 1, which counts the system exclusive messages at
                    // the start of the section.
                    sysEx += (e.word & 0xFF) == kEventSysEx;
                    marker = marker || e.bytes == nameBytes;
                }
            }
            EXPECT_TRUE(marker);
            // Selection; with parameters group 3 and per track group 6
            // (and group 4 for a first pattern, group 2 for "i1cv1").
            const size_t expected = !row.parameters ? 1 : s == 0 ? 1 + 1 + 8 + 8 : 1 + 1 + 8;
            // A plain file has 1 message for each section. With parameters the first section has
            // 18 and the second 10, because the second is neither a first pattern nor the one that
            // carries group 2.
            EXPECT_EQ(sysEx, expected);
        }
        // With room for one section it ends where the second one starts.
        ASSERT_EQ(CStyleContainer::SplitSections(file.data(), uint32_t(file.size()), split, 1), 1u);
        CDecProp dec(split[0].stream.data(), uint32_t(split[0].stream.size()));
        const std::vector<SPlainGroup> groups = ReadAll(dec);
        ASSERT_FALSE(groups.empty());
        // The end must be the section's own. Running on through the second section would give
        // 6144.
        EXPECT_EQ(groups.back().time, 3072u);
    }
}

TEST_F(StyleConvertTest, TransfersHandOutAndTakeBackAPattern)
{
    auto source = Source();
    ASSERT_TRUE(source->OpenReading(0, 0, 8));
    STimedEvents* first = nullptr;
    STimedEvents* tail = nullptr;
    int lists = 0;
    // NextEventList gives 0 with a list, 1 when the pattern is used up and -1 on an error. The
    // lists are handed over unlinked, so the loop joins them in order for PutEventLists.
    for (;;) {
        STimedEvents* list = nullptr;
        const int r = source->NextEventList(list);
        ASSERT_NE(r, -1);
        if (r == 1) break;
        ASSERT_TRUE(list);
        ++lists;
        if (tail)
            tail->SetNext(list);
        else
            first = list;
        tail = list;
    }
    EXPECT_GT(lists, 5);
    STimedEvents* none = nullptr;
    // Reporting the end has closed the reading transfer, so a further call is an error and not a
    // second end.
    EXPECT_EQ(source->NextEventList(none), -1);

    CStyleContainer back(NstStyleDefaults(), nullptr, 0);
    // Starts away from the tempo of the source, so that the 120 below can only come from the
    // lists.
    back.baseTempo = 100;
    ASSERT_TRUE(back.OpenWriting(0, 0, 8));
    // True marks the last part of the transfer. The lists now belong to the container and are not
    // freed here.
    ASSERT_TRUE(back.PutEventLists(first, true));
    EXPECT_EQ(back.baseTempo, 120);
    // Settings are left out of the comparison; notes, meter, bars, expression and sound have to
    // match.
    ExpectSamePattern(*source, back, false);
    EXPECT_FALSE(back.PutEventLists(nullptr, true));  // no writing transfer open
}

// Every conversion that writes a stream into a growing buffer fails when
// the buffer cannot grow (memory ran out), instead of going on with the
// stream cut short; what it would have replaced stays as it was.
TEST_F(StyleConvertTest, ConversionsFailWhenAStreamCannotGrow)
{
    // Pattern 0 of element 0: track 0 holds two bars of sixteenth-note
    // pairs (a stream of some kilobytes), track 1 its first bar only.
    std::vector<std::pair<uint32_t, uint32_t>> events;
    // One note every four ticks, switched off two ticks later: 768 notes, or 1536 events, over the
    // two bars. The note numbers run through 36, 40 and so on up to 56.
    for (uint32_t t = 0; t < 3072; t += 4) {
        events.push_back({t, On(36 + int(t % 24))});
        events.push_back({t + 2, Off(36 + int(t % 24))});
    }
    const std::vector<uint8_t> busy = Stream(events, 3072);
    // The first half of the events is 384 notes, the last one off at 383 * 4 + 2 = 1534, so it
    // fits a bar of 1536 ticks.
    const std::vector<uint8_t> firstBar(
        Stream(std::vector<std::pair<uint32_t, uint32_t>>(events.begin(),
                                                          events.begin() + events.size() / 2),
               1536));
    // An encoder starts with a buffer of its own and asks for memory only beyond it. A shorter
    // stream would not need to grow, and the failure under test would not occur.
    ASSERT_GT(firstBar.size(), CMemEncoder::kOwnBufferSize);
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    ASSERT_TRUE(c.SetPatternBars(0, 0, 2));
    c.GetStyle()->GetTrack(0, 0, 0)->SetStream(busy.data(), uint32_t(busy.size()), 3072);
    c.GetStyle()->GetTrack(0, 0, 1)->SetStream(firstBar.data(), uint32_t(firstBar.size()), 1536);

    // The input of each row is made here, while buffers can still grow. Each conversion is thereby
    // also shown to work before it is made to fail.
    std::vector<uint8_t> rendered;
    ASSERT_GT(c.RenderPatternStream(rendered, 0, 0, 8, true, true, nullptr), 0u);
    std::vector<uint8_t> smf;
    ASSERT_GT(c.RenderPatternSmf(smf, 0, 0, 8), 0u);
    std::vector<SNstSection> sections(1);
    sections[0].element = 0;
    sections[0].pattern = 0;
    sections[0].stream = rendered;
    std::vector<uint8_t> file;
    ASSERT_GT(c.StyleToSmf(file, sections, false), 0u);
    ASSERT_TRUE(c.OpenReading(0, 0, 8));
    STimedEvents* lists = nullptr;
    STimedEvents* tail = nullptr;
    for (STimedEvents* list = nullptr; c.NextEventList(list) == 0; list = nullptr) {
        if (tail)
            tail->SetNext(list);
        else
            lists = list;
        tail = list;
    }
    SNstTrackBlock block;
    block.length = 3072;
    block.stream = busy.data();
    block.streamSize = uint32_t(busy.size());
    CNstChannelState splitter;
    splitter.SetReferences();
    ASSERT_GT(splitter.FindSplitPieces(block, (4 << 8) | 4, 700), 0u);
    SNstTrackBlock piece;
    ASSERT_TRUE(splitter.ExtractPiece(block, 0, piece));
    // The piece has to outgrow the encoder's own buffer for the same reason as the track above.
    ASSERT_GT(piece.streamSize, CMemEncoder::kOwnBufferSize);

    // The same pattern once more as event lists, for a transfer whose first
    // part is cut short.
    ASSERT_TRUE(c.OpenReading(0, 0, 8));
    STimedEvents* moreLists = nullptr;
    tail = nullptr;
    for (STimedEvents* list = nullptr; c.NextEventList(list) == 0; list = nullptr) {
        if (tail)
            tail->SetNext(list);
        else
            moreLists = list;
        tail = list;
    }

    // The style read into holds settings other than those the readings
    // carry (a 3/4 meter, other track kinds and track bytes): a failed
    // reading must leave every one of them, and every track, as it was.
    CStyleContainer back(NstStyleDefaults(), nullptr, 0);
    CNstArvoIfc& held = *back.GetStyle();
    // Written directly on the element, so the pattern length stays at its 4/4 value. The state
    // below records both and would show if a failed reading adjusted either.
    held.GetElement(0)->numerator = 3;
    for (int t = 0; t < kNstTrackCount; ++t) {
        // Gives the kinds 3, 2, 1, 0 and then the same again, so neighbouring tracks differ.
        held.styleKinds[t] = uint8_t(3 - t % 4);
        held.styleTracks[t].first = 3;
        held.GetTrack(0, 0, t)->firstByte = uint8_t(20 + t);
        held.GetTrack(0, 0, t)->secondByte = uint8_t(t);
    }
    // Flattens what a reading could change into one byte vector: meter, track parameters, chord
    // variation table, bars, tempo data, and the stream and settings of each track. Lengths go in
    // as their two low bytes, which is enough for values below 65536 such as those here.
    auto state = [&] {
        std::vector<uint8_t> out;
        CNstElement& el = *held.GetElement(0);
        out.insert(out.end(), {el.numerator, el.exponent});
        for (const SNstTrackParams& params : el.params)
            out.insert(out.end(), std::begin(params.b), std::end(params.b));
        out.insert(out.end(), std::begin(el.cvTable), std::end(el.cvTable));
        CNstPattern& p = el.RawPattern(0);
        out.insert(out.end(), {p.bars, uint8_t(p.length), uint8_t(p.length >> 8)});
        // A pattern without tempo data gives a null pointer, and nothing is added for it.
        if (p.GetTempoData())
            out.insert(out.end(), p.GetTempoData(), p.GetTempoData() + p.GetTempoSize());
        for (int t = 0; t < kNstTrackCount; ++t) {
            const CNstTrack& track = p.RawTrack(t);
            const std::vector<uint8_t> bytes = Bytes(track);
            out.insert(out.end(), bytes.begin(), bytes.end());
            out.insert(out.end(), {track.firstByte, track.secondByte, track.bars, track.empty,
                                   uint8_t(track.length), uint8_t(track.length >> 8),
                                   held.styleKinds[t], held.styleTracks[t].first,
                                   held.styleTracks[t].second, held.styleTracks[t].third});
        }
        return out;
    };
    // Taken after the settings above and before the first row. The reading and transfer rows share
    // this container and this snapshot, so a row that changed it would make later ones fail too.
    const std::vector<uint8_t> before = state();
    auto unchanged = [&] { return state() == before; };
    struct Row {
        const char* name;
        std::function<bool()> fails;  // true when the failure was reported
    };
    const Row rows[] = {
        {"reading a property stream",
         [&] {
             bool failed = false;
             SNstReadOptions options;
             // The flag is needed because a tempo of -1 alone could also mean that the stream had
             // no tempo.
             options.failed = &failed;
             const int tempo = back.ReadPatternStream(rendered.data(), uint32_t(rendered.size()), 0,
                                                      0, 8, options);
             return tempo == -1 && failed && unchanged();
         }},
        {"reading a MIDI file",
         [&] {
             bool failed = false;
             SNstReadOptions options;
             options.failed = &failed;
             const int tempo =
                 back.ReadPatternSmf(smf.data(), uint32_t(smf.size()), 0, 0, 8, options);
             return tempo == -1 && failed && unchanged();
         }},
        {"taking back a transfer",
         [&] {
             if (!back.OpenWriting(0, 0, 8)) return false;
             const bool taken = back.PutEventLists(lists, true);
             // The container has taken the lists over even though the call failed. Clearing the
             // pointer keeps the final clean-up from freeing them twice.
             lists = nullptr;
             return !taken && unchanged();
         }},
        {"taking back a transfer cut short by an earlier part",
         [&] {
             if (!back.OpenWriting(0, 0, 8)) return false;
             // The first part already fails. The transfer has to remember that until its end is
             // put.
             const bool part = back.PutEventLists(moreLists, false);
             moreLists = nullptr;
             // Memory is back for the end: what was lost stays lost.
             CMemEncoder::SetGrowthFailureForTest(false);
             // No lists are passed this time; the call only ends the transfer. It must fail,
             // because storing what is left would replace the pattern with a shortened one.
             const bool taken = back.PutEventLists(nullptr, true);
             return !part && !taken && unchanged();
         }},
        {"splitting a style file",
         [&] {
             std::vector<SNstSection> split;
             // A count of 0 with an empty vector: sections finished before the failure must not be
             // returned as if they were the whole file.
             return CStyleContainer::SplitSections(file.data(), uint32_t(file.size()), split, 16) ==
                        0 &&
                    split.empty();
         }},
        {"lengthening a track",
         [&] {
             CNstTrack track;
             // Works on a copy, so the track inside the source style stays as it is for the rows
             // that follow.
             track.CopyFrom(*c.GetStyle()->GetTrack(0, 0, 1));
             // The one-bar stream would have to be written out over two bars. On failure both the
             // length and the bytes must still be the old ones.
             return !track.Resize(3072, false) && track.length == 1536 && Bytes(track) == firstBar;
         }},
        {"rendering into the caller's buffer",
         [&] {
             // A megabyte of fixed memory leaves room enough in the output itself, so the failure
             // must come from a stream that is built on the way.
             std::vector<uint8_t> buffer(1 << 20);
             CMemEncoder fixed(buffer.data(), buffer.size(), false);
             return !c.RenderPattern(fixed, 0, 0, 8, kNstDefaultChannelMap, 120, nullptr, false);
         }},
        {"saving the style",
         [&] {
             std::vector<uint8_t> bytes;
             // The output must stay empty, so that a caller cannot store part of a style.
             return c.Write(bytes, true, true) == 0 && bytes.empty();
         }},
        {"cutting a piece out of a block",
         [&] {
             SNstTrackBlock cut;
             return !splitter.ExtractPiece(block, 0, cut);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The switch is static and so applies to the encoders created inside the conversions. It
        // is turned off again before the result is checked, so that neither a failed check nor a
        // later test runs with it on.
        CMemEncoder::SetGrowthFailureForTest(true);
        const bool reported = row.fails();
        CMemEncoder::SetGrowthFailureForTest(false);
        EXPECT_TRUE(reported);
    }
    // Both pointers are null when the rows have handed their lists over. If a row gave up because
    // the transfer did not open, its lists are still here and are freed now.
    FreeTimedEventList(lists);
    FreeTimedEventList(moreLists);
}

}  // namespace
