// The style model, the style chunk reader and writer and the block scan.
#include "CodecTestSupport.h"
#include "StyleTestSupport.h"
#include "mididata/StyleData.h"
#include "mididata/StyleReader.h"
#include "platform/ChunkNav.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks the style model, the block scan, and the chunk writer and reader, mostly by going out and
// coming back. Tests turn short event lists into encoded track streams, store them in tracks of a
// default style, and then either query the model directly or build a chunk from it. Round-trip
// tests read that chunk into a second style and compare the two. Reader tests first change chosen
// bytes or leaves of the built buffer, directly or through CChunkNav, and then check what the
// second style accepted. Streams are decoded into groups, one per distinct time, so expectations
// are given in absolute ticks.
class StyleTest : public CodecTest {
protected:
    // A stream of groups: each {time, words} of channel events, ended at length.
    static std::vector<uint8_t>
    Stream(const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& groups, uint32_t length)
    {
        // Group times are absolute, while the encoder takes the distance from its current time.
        // Groups must therefore come in ascending order: the subtraction is unsigned and an
        // earlier time would wrap to a huge delta.
        CMemEncoder enc(false);
        for (const auto& g : groups) {
            std::vector<SPlainEvent> events;
            for (uint32_t w : g.second) events.push_back({w, 0, {}});
            SMidiEventNode* chain = Chain(events);
            EXPECT_TRUE(enc.PutEvents(g.first - enc.GetCurrentTime(), chain));
            // PutEvents leaves the chain with the caller, so it is freed here after every group.
            FreeEventChain(chain);
        }
        // Unlike PutEvents, this takes an absolute time. The tempo test shows it too: its last
        // event is at 400 and an end of 600 is read back as 600.
        EXPECT_TRUE(enc.PutEndOfTrack(length));
        EXPECT_TRUE(enc.Close());
        return std::vector<uint8_t>(enc.GetOutputStart(),
                                    enc.GetOutputStart() + enc.GetWrittenSize());
    }
    static uint32_t On(int note, int ch = 0) { return ChannelWord(kEventNoteOn, ch, note, 100); }
    static uint32_t Off(int note, int ch = 0) { return ChannelWord(kEventNoteOff, ch, note, 64); }
    static uint32_t Cc(int c, int v) { return ChannelWord(kEventControlChange, 0, c, v); }

    static std::vector<SPlainGroup> Groups(const uint8_t* data, uint32_t size)
    {
        CDecProp dec(data, size);
        return ReadAll(dec);
    }
    static std::vector<uint32_t> Times(const CNstTrack& t)
    {
        std::vector<uint32_t> times;
        // Gives one time per group, not per event, and leaves out the group that opens with the
        // end-of-track event. An empty result thus means a stream with no playable events,
        // whatever its length.
        for (const SPlainGroup& g : Groups(t.GetData(), t.GetSize()))
            if (g.events[0].word != Meta(kMetaEndOfTrack, {}).word) times.push_back(g.time);
        return times;
    }
    static std::vector<uint8_t> Bytes(const CChunkNav& nav)
    {
        return std::vector<uint8_t>(nav.GetBuffer(), nav.GetBuffer() + nav.GetUsed());
    }
    static std::vector<uint8_t> Build(CNstArvoIfc& style, bool keep = false, int count = 15)
    {
        auto nav = style.BuildChunk(keep, count);
        EXPECT_TRUE(nav);
        if (!nav) return {};
        // The size and buffer are wanted for the whole tree, so the cursor must stand on the root.
        // GetSize counts what follows the root's header, and the 8 added below covers the header
        // itself.
        nav->GoRoot();
        return std::vector<uint8_t>(nav->GetBuffer(), nav->GetBuffer() + nav->GetSize() + 8);
    }
    // Fills a style with every field set.
    void FillStyle(CNstArvoIfc& s)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(FillStyleFields(s));
        // Note 36 sounds from 0 to 96, and controller 1 goes to 5 and is set back to 0 at 200. The
        // stream so ends with nothing held and the controller at rest, which leaves the block scan
        // nothing to reset.
        const std::vector<uint8_t> notes =
            Stream({{0, {On(36)}}, {96, {Off(36), Cc(1, 5)}}, {200, {Cc(1, 0)}}}, 384);
        s.GetTrack(0, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 384);
        s.GetTrack(0, 2, 2)->SetStream(notes.data(), uint32_t(notes.size()), 384);
        s.GetTrack(0, 2, 2)->secondByte = 5;
        s.GetTrack(5, 1, 7)->SetStream(notes.data(), uint32_t(notes.size()), 384);
    }
};

TEST_F(StyleTest, NewStyleDefaults)
{
    CNstArvoIfc s(NstStyleDefaults());
    EXPECT_STREQ(s.name, "New Style");
    for (int e = 0; e < 15; ++e) EXPECT_TRUE(s.IsElementEmpty(*s.GetElement(e), e)) << e;
    CNstPattern* p = s.GetElement(0)->GetPattern(0);
    EXPECT_EQ(p->bars, 2);
    // Two bars of 1536 ticks each, 3072 in all.
    EXPECT_EQ(p->length, 3072u);
    // Pattern 7 of element 4 is pattern 0, left as it was.
    CNstElement& e4 = *s.GetElement(4);
    e4.RawPattern(0).bars = 9;
    EXPECT_EQ(e4.GetPattern(7), &e4.RawPattern(0));
    EXPECT_EQ(e4.RawPattern(0).bars, 9);
}

// Growing a track copies its events at every multiple of the old length: 384 to 1536 gives four
// copies, at 0, 384, 768 and 1152, each with its note off 100 ticks later. With the once flag the
// length grows but the events stay single. Shrinking to 192 is expected to leave no events at all,
// even though both of them, at 0 and 100, lie before the new end.
TEST_F(StyleTest, ResizeRepeatsOrCuts)
{
    const std::vector<uint8_t> notes = Stream({{0, {On(60)}}, {100, {Off(60)}}}, 384);
    struct Row {
        const char* name;
        uint32_t length;
        bool once;
        std::vector<uint32_t> times;
    };
    const Row rows[] = {
        {"four times", 1536, false, {0, 100, 384, 484, 768, 868, 1152, 1252}},
        {"once", 1536, true, {0, 100}},
        {"shrunk", 192, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNstTrack t;
        t.SetStream(notes.data(), uint32_t(notes.size()), 384);
        EXPECT_TRUE(t.Resize(row.length, row.once));
        EXPECT_EQ(t.length, row.length);
        EXPECT_EQ(Times(t), row.times);
        EXPECT_EQ(t.empty, row.times.empty() ? 1 : 0);
    }
}

TEST_F(StyleTest, ChordVariationTableFollowsNonEmptyPatterns)
{
    CNstArvoIfc s(NstStyleDefaults());
    CNstElement& e = *s.GetElement(0);
    // With no notes stored anywhere, every pattern counts as empty, so even entries that name an
    // existing pattern must become 0.
    for (int i = 0; i < 24; ++i) e.cvTable[i] = uint8_t(i % 7);
    EXPECT_TRUE(e.FixChordVariationTable());
    for (uint8_t v : e.cvTable) EXPECT_EQ(v, 0);
    const std::vector<uint8_t> notes = Stream({{0, {On(60)}}, {10, {Off(60)}}}, 384);
    s.GetTrack(0, 2, 1)->SetStream(notes.data(), uint32_t(notes.size()), 384);
    // Pattern 2 is now the only one with notes. Entry 5 names the empty pattern 4, entry 6 already
    // names pattern 2, and the rest are 0 from the first call; all 24 must end up as 2.
    e.cvTable[5] = 4;
    e.cvTable[6] = 2;
    EXPECT_TRUE(e.FixChordVariationTable());
    for (uint8_t v : e.cvTable) EXPECT_EQ(v, 2);
}

TEST_F(StyleTest, StoredNotesMarkTheTrackPresent)
{
    CNstArvoIfc s(NstStyleDefaults());
    CNstTrack& t = *s.GetTrack(0, 0, 3);
    const std::vector<uint8_t> notes = Stream({{0, {On(60)}}, {10, {Off(60)}}}, 384);
    t.SetStream(notes.data(), uint32_t(notes.size()), 384);
    EXPECT_EQ(t.firstByte, 0);
    // Reset does not take the present mark away: firstByte stays 0 and the track still counts as
    // not empty for its style.
    t.Reset();
    EXPECT_EQ(t.firstByte, 0);
    EXPECT_FALSE(s.IsTrackEmpty(t, 3));
}

// Tempos are stored as percentages of a base bpm and turned back into microseconds per beat when
// written. The test covers ordinary values first, then both ends of the range of the three-byte
// tempo field.
TEST_F(StyleTest, TempoTrackRoundTrip)
{
    std::vector<uint8_t> source;
    {
        CMemEncoder enc(false);
        const uint32_t bpms[] = {120, 120, 90, 240, 0};
        for (int i = 0; i < 5; ++i) {
            SMidiEventNode* n = AllocEventNode();
            // The 0 entry gets its own branch because it would otherwise be a division by zero.
            // The five events fall at 0, 100, 200, 300 and 400.
            if (bpms[i])
                MakeTempoEvent(n->event, 60000000 / bpms[i]);
            else
                MakeTempoEvent(n->event, 0);  // no tempo: skipped
            ASSERT_TRUE(enc.PutEvents(i ? 100 : 0, n));
            FreeEventChain(n);
        }
        ASSERT_TRUE(enc.PutEndOfTrack(600));
        ASSERT_TRUE(enc.Close());
        source.assign(enc.GetOutputStart(), enc.GetOutputStart() + enc.GetWrittenSize());
    }
    CNstArvoIfc s(NstStyleDefaults());
    CNstPattern& p = *s.GetElement(0)->GetPattern(0);
    // With a base of 120, the first two tempos are 100% and leave no event. 90 bpm becomes 75% at
    // 200, 240 bpm becomes 200% at 300, and the zero tempo at 400 is dropped. The third group is
    // the end of track, whose time is also the return value.
    EXPECT_EQ(p.SetTempoTrack(source.data(), uint32_t(source.size()), 120), 600u);
    std::vector<SPlainGroup> g = Groups(p.GetTempoData(), p.GetTempoSize());
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0], (SPlainGroup{200, {Meta(kMetaInternal, {2, 75})}}));
    EXPECT_EQ(g[1], (SPlainGroup{300, {Meta(kMetaInternal, {2, 200})}}));

    CMemEncoder out(false);
    ASSERT_TRUE(p.WriteTempoTrack(out, 100));
    g = Groups(out.GetOutputStart(), uint32_t(out.GetWrittenSize()));
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].events[0], Meta(kMetaTempo, {0x0C, 0x35, 0x00}));  // 800,000: 75 bpm
    EXPECT_EQ(g[1].events[0], Meta(kMetaTempo, {0x04, 0x93, 0xE0}));  // 300,000: 200 bpm

    // A percentage that gives 1 bpm still fits the three tempo bytes.
    std::vector<uint8_t> slow;
    {
        CMemEncoder enc(false);
        SMidiEventNode* n = AllocEventNode();
        // This source already holds a percentage event, 1%, instead of a tempo event. At a base of
        // 30 the result is below 1 bpm; even 1 bpm would need 60,000,000 microseconds, and three
        // bytes hold at most 16,777,215, so the written value stops there.
        const uint8_t b[2] = {2, 1};
        ASSERT_TRUE(SetMetaEvent(n->event, kMetaInternal, b, 2));
        ASSERT_TRUE(enc.PutEvents(0, n));
        FreeEventChain(n);
        ASSERT_TRUE(enc.PutEndOfTrack(10));
        ASSERT_TRUE(enc.Close());
        slow.assign(enc.GetOutputStart(), enc.GetOutputStart() + enc.GetWrittenSize());
    }
    p.SetTempoTrack(slow.data(), uint32_t(slow.size()), -1);
    CMemEncoder out2(false);
    ASSERT_TRUE(p.WriteTempoTrack(out2, 30));
    g = Groups(out2.GetOutputStart(), uint32_t(out2.GetWrittenSize()));
    EXPECT_EQ(g[0].events[0], Meta(kMetaTempo, {0xFF, 0xFF, 0xFF}));

    // The other end: a base tempo taken from a 1-microsecond tempo event and
    // a fast percentage neither wrap nor give a tempo of 0.
    std::vector<uint8_t> fast;
    {
        CMemEncoder enc(false);
        for (uint32_t microseconds : {2u, 1u}) {
            SMidiEventNode* n = AllocEventNode();
            MakeTempoEvent(n->event, microseconds);
            ASSERT_TRUE(enc.PutEvents(microseconds == 1 ? 10 : 0, n));
            FreeEventChain(n);
        }
        ASSERT_TRUE(enc.PutEndOfTrack(20));
        ASSERT_TRUE(enc.Close());
        fast.assign(enc.GetOutputStart(), enc.GetOutputStart() + enc.GetWrittenSize());
    }
    // The base equals the first tempo, 60,000,000 / 2, so that event is 100% and leaves nothing.
    // The 1-microsecond event at tick 10 is twice as fast and becomes 200%.
    p.SetTempoTrack(fast.data(), uint32_t(fast.size()), 30000000);
    g = Groups(p.GetTempoData(), p.GetTempoSize());
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[0], (SPlainGroup{10, {Meta(kMetaInternal, {2, 200})}}));
    // 200% of either base needs more than 32 bits before dividing by 100: 30,000,000 * 200 is
    // 6,000,000,000. The first base gives exactly 1 microsecond; the second would give half of
    // one, which must be held at 1 and not cut to 0.
    for (int base : {30000000, 60000000})  // 60,000,000 and 120,000,000 bpm
    {
        CMemEncoder out3(false);
        ASSERT_TRUE(p.WriteTempoTrack(out3, base));
        g = Groups(out3.GetOutputStart(), uint32_t(out3.GetWrittenSize()));
        EXPECT_EQ(g[0].events[0], Meta(kMetaTempo, {0x00, 0x00, 0x01})) << base;
    }
}

TEST_F(StyleTest, NamesAreCutTo31Bytes)
{
    CNstArvoIfc s(NstStyleDefaults());
    const std::string longName(200, 'x');
    s.SetName(longName.c_str(), longName.size());
    EXPECT_EQ(std::strlen(s.name), 31u);
}

TEST_F(StyleTest, BlockScanDropsCleansAndSaturates)
{
    CNstChannelState state;
    state.SetReferences(100);
    SNstTrackBlock source;
    // Holds one case of each kind: a note never released, a controller the scan drops, a note off
    // without its note on, and two controllers left away from their rest values.
    const std::vector<uint8_t> data =
        Stream({{0, {On(60), Cc(7, 90), Off(61)}}, {100, {Cc(1, 20)}}, {200, {Cc(11, 50)}}}, 384);
    source.id = 2;
    source.length = 384;
    source.stream = data.data();
    source.streamSize = uint32_t(data.size());
    SNstTrackBlock target;
    // False reports that the block had to be changed; the cleaned stream is then in target.
    EXPECT_FALSE(state.NormaliseBlock(source, target, false));
    const std::vector<SPlainGroup> g = Groups(target.stream, target.streamSize);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[0], (SPlainGroup{0, {Channel(kEventNoteOn, 0, 60, 100)}}))
        << "controller 7 and a lone note off dropped";
    // Whatever is still open at the end is closed on the last tick inside the block, 384 - 1,
    // ahead of the end of track at 384. Controllers come first (1 to 0, 11 to 100), then the note
    // off for the held key 60.
    EXPECT_EQ(g[3].time, 383u);
    EXPECT_EQ(g[3].events, (std::vector<SPlainEvent>{Channel(kEventControlChange, 0, 1, 0),
                                                     Channel(kEventControlChange, 0, 11, 100),
                                                     Channel(kEventNoteOff, 0, 60, 64)}));
    EXPECT_EQ(g[4].time, 384u);

    // A clean stream comes out unchanged.
    SNstTrackBlock again;
    EXPECT_TRUE(state.NormaliseBlock(target, again, false) || again.owned == target.owned);
    EXPECT_EQ(again.owned, target.owned);

    // 200 note ons of one key saturate at 127 held notes.
    CNstChannelState s2;
    SMidiEvent on;
    on.eventWord = On(5);
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(s2.Track(on));
    std::vector<uint32_t> resets;
    // One reset is made per held note, so the return value exposes the count kept for the key: 200
    // note ons were tracked, but only 127 are remembered.
    EXPECT_EQ(s2.MakeResetEvents(resets), 127);
}

TEST_F(StyleTest, WriterMasksAndPad)
{
    CNstArvoIfc s(NstStyleDefaults());
    const std::vector<uint8_t> notes = Stream({{0, {On(60)}}, {10, {Off(60)}}}, 384);
    s.GetTrack(2, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 384);
    auto nav = s.BuildChunk(false, 15);
    ASSERT_TRUE(nav);
    ASSERT_TRUE(nav->Enter(SChunkWanted(1)));
    SNstStyleInfo info;
    ASSERT_TRUE(info.Parse(nav->GetData(), nav->GetSize(), nav->GetHeader().id2));
    // Bit 2 comes from the notes in element 2. Bit 0 is expected as well, although nothing was
    // stored in element 0. The stored mask has one bit for each of the 15 elements written, with
    // or without data.
    EXPECT_EQ(info.dataMask, 0x0005);
    EXPECT_EQ(info.storedMask, 0x7FFF);
    int elements = 0;
    // The elements are siblings that follow the pool of id 2, so the cursor moves onto the pool
    // before they are counted.
    ASSERT_TRUE(nav->Next(SChunkWanted(2)));
    while (nav->Next(SChunkWanted(3))) ++elements;
    EXPECT_EQ(elements, 15);

    CNstArvoIfc pad(NstPadDefaults());
    auto padNav = pad.BuildChunk(false, 1);
    ASSERT_TRUE(padNav);
    ASSERT_TRUE(padNav->Enter(SChunkWanted(1)));
    ASSERT_TRUE(info.Parse(padNav->GetData(), padNav->GetSize(), padNav->GetHeader().id2));
    EXPECT_EQ(info.storedMask, 1);
}

TEST_F(StyleTest, ShortTrackIsRepeatedInItsBlock)
{
    CNstArvoIfc s(NstStyleDefaults());
    // The track is one bar long in a pattern of two. The writer fills the block to the pattern
    // length, so the events come back at 0 and 100 and again 1536 ticks later, and the track read
    // back is 3072 long.
    const std::vector<uint8_t> bar = Stream({{0, {On(60)}}, {100, {Off(60)}}}, 1536);
    s.GetTrack(0, 0, 3)->SetStream(bar.data(), uint32_t(bar.size()), 1536);
    auto nav = s.BuildChunk(false, 15);
    ASSERT_TRUE(nav);
    CNstArvoIfc back(NstStyleDefaults());
    ASSERT_TRUE(back.ReadChunk(*nav));
    const CNstTrack& t = *back.GetTrack(0, 0, 3);
    EXPECT_EQ(t.length, 3072u);
    EXPECT_EQ(Times(t), (std::vector<uint32_t>{0, 100, 1536, 1636}));
}

TEST_F(StyleTest, BuildReadBuildIsByteExact)
{
    struct Row {
        const char* name;
        bool fill;
        uint32_t version;
        bool keep;
        int elements;
    };
    const Row rows[] = {
        {"fresh style v5", false, 5, false, 15},
        {"fresh style v0", false, 0, false, 15},
        {"every field set", true, 5, false, 15},
        {"fresh style kept", false, 5, true, 15},
        {"pad", true, 5, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNstArvoIfc s(NstStyleDefaults());
        if (row.fill) FillStyle(s);
        // Set after the fill, so the row's version is the one built whatever the fill put there.
        s.version = row.version;
        const std::vector<uint8_t> first = Build(s, row.keep, row.elements);
        CChunkNav nav(const_cast<uint8_t*>(first.data()), first.size());
        CNstArvoIfc back(NstStyleDefaults());
        ASSERT_TRUE(back.ReadChunk(nav));
        EXPECT_EQ(back.version, row.version);
        const std::vector<uint8_t> second = Build(back, row.keep, row.elements);
        // Has to stop the test when sizes differ: the mismatch call below takes no end for the
        // second buffer and would run past a shorter one.
        ASSERT_EQ(second.size(), first.size());
        const size_t diff =
            size_t(std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin());
        EXPECT_EQ(diff, first.size()) << "first difference";
        if (row.fill) {
            EXPECT_STREQ(back.name, "Full Style");
            EXPECT_EQ(back.styleByte2, 9);
            EXPECT_EQ(back.styleKinds[2], 3);
            EXPECT_EQ(back.GetTrack(0, 2, 2)->secondByte, 5);
            // The pad row stores only element 0, so the later elements of the style read back
            // still hold defaults and can't be compared.
            if (row.elements > 3) {
                EXPECT_EQ(back.GetElement(3)->numerator, 3);
            }
            EXPECT_TRUE(
                back.GetElement(0)->GetPattern(0)->EqualTempo(*s.GetElement(0)->GetPattern(0)));
            for (int e = 0; e < row.elements; ++e)
                for (int t = 0; t < 8; ++t)
                    EXPECT_TRUE(back.GetElement(e)->params[t] == s.GetElement(e)->params[t]);
        }
    }
}

TEST_F(StyleTest, ElementInfoModeByteByVersion)
{
    struct Row {
        const char* name;
        uint8_t version;
        uint8_t release;
        uint8_t expected;
    };
    const Row rows[] = {{"1.0 keeps", 1, 0, 2}, {"1.1 takes", 1, 1, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNstArvoIfc s(NstStyleDefaults());
        // Both styles start with mode byte 2 and the leaf is patched to 3, so the result tells
        // whether the reader took the byte (3) or left the target's own value (2).
        s.GetElement(0)->modeByte = 2;
        std::vector<uint8_t> bytes = Build(s);
        // Patch element 0's info leaf: header version/release and mode byte 3.
        CChunkNav nav(bytes.data(), bytes.size());
        ASSERT_TRUE(nav.Enter());
        ASSERT_TRUE(nav.Next(SChunkWanted(2)));
        ASSERT_TRUE(nav.Next(SChunkWanted(3)));
        ASSERT_TRUE(nav.Enter(SChunkWanted(1)));
        // Header bytes 1 and 2 are overwritten in place. No size changes, so the tree around the
        // leaf stays valid.
        uint8_t* h = nav.GetHeader().address;
        h[1] = row.version;
        h[2] = row.release;
        // Versions below 1.2 have no track mask, element bytes or flag: the
        // mode byte stays at offset 27.
        nav.GetData()[27] = 3;
        CNstArvoIfc back(NstStyleDefaults());
        back.GetElement(0)->modeByte = 2;
        ASSERT_TRUE(back.ReadChunk(nav));
        EXPECT_EQ(back.GetElement(0)->modeByte, row.expected);
    }
}

// Each row damages one byte of a fresh copy of a good tree, so a refusal can only come from that
// byte.
TEST_F(StyleTest, ReaderSurvivesBadTrees)
{
    CNstArvoIfc s(NstStyleDefaults());
    FillStyle(s);
    const std::vector<uint8_t> good = Build(s);
    struct Row {
        const char* name;
        size_t offset;
        uint8_t value;
        bool ok;
    };
    // Root header 8, style info header at 8 (name length at 16).
    const Row rows[] = {
        {"version 6", 1, 6, false},
        {"name length past the leaf", 16, 200, false},
        {"root is not a style", 0, 9, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> bad = good;
        bad[row.offset] = row.value;
        CChunkNav nav(bad.data(), bad.size());
        CNstArvoIfc back(NstStyleDefaults());
        EXPECT_EQ(back.ReadChunk(nav), row.ok);
    }
}

// Damage inside an otherwise sound tree must not fail the read. Only the tracks listed in a row
// may come back empty; the others must equal their source, which shows that references and blocks
// stay paired in order after the fault.
TEST_F(StyleTest, ReaderSkipsWhatItCannotPlace)
{
    enum Fault {
        kTrackAbove7,
        kForeignPoolLeaf,
        kPoolContainer,
        kZeroNumerator,
        kMissingBlock,
        kStreamPastLeaf
    };
    struct Row {
        const char* name;
        Fault fault;
        std::vector<int> empty;
    };
    const Row rows[] = {
        {"reference to track 9: its block is consumed", kTrackAbove7, {1}},
        {"pool leaf of id 7 is no block", kForeignPoolLeaf, {}},
        {"container in the pool is no block", kPoolContainer, {}},
        {"meter numerator 0 reads as 4/4", kZeroNumerator, {}},
        {"fewer blocks than references", kMissingBlock, {2}},
        {"stream size past its leaf", kStreamPastLeaf, {1}},
    };
    CNstArvoIfc s(NstStyleDefaults());
    // Matches the pattern to the 384-tick tracks, so the writer has no reason to repeat them and
    // the streams can be compared as they are.
    s.GetElement(0)->GetPattern(0)->length = 384;
    for (int t = 0; t < 3; ++t) {
        const std::vector<uint8_t> notes = Stream({{0, {On(36 + t)}}, {96, {Off(36 + t)}}}, 384);
        s.GetTrack(0, 0, t)->SetStream(notes.data(), uint32_t(notes.size()), 384);
    }
    const std::vector<uint8_t> good = Build(s, false, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> bytes = good;
        // Leaves room for the rows that insert a chunk. It must come before the navigator is made,
        // since resizing can move the bytes it points to.
        bytes.resize(good.size() + 64);
        CChunkNav nav(bytes.data(), bytes.size());
        ASSERT_TRUE(nav.IsValid());
        // Lands on the pool's first child, which is not a track block: the blocks of tracks 0, 1
        // and 2 are one, two and three steps further on.
        auto enterPool = [&] {
            nav.GoRoot();
            return nav.Enter() && nav.Next() && nav.Enter();
        };
        // Lands on the element's info leaf, the first child of the only element built. Its pattern
        // leaf is two steps further on.
        auto enterElement = [&] {
            nav.GoRoot();
            return nav.Enter() && nav.Next() && nav.Next() && nav.Enter();
        };
        switch (row.fault) {
        case kTrackAbove7: {
            ASSERT_TRUE(enterElement() && nav.Next() && nav.Next());
            SNstPatternLeaf leaf;
            ASSERT_TRUE(leaf.Parse(nav.GetData(), nav.GetSize()));
            ASSERT_EQ(leaf.references.size(), 3u);
            // The second of three blocks now belongs to a track that doesn't exist. It must still
            // be used up, or track 2 would receive the block of track 1.
            leaf.references[1].track = 9;
            const std::vector<uint8_t> rewritten = leaf.Write();
            ASSERT_TRUE(nav.WriteData(rewritten.data(), uint32_t(rewritten.size()), 0));
            break;
        }
        case kForeignPoolLeaf: {
            ASSERT_TRUE(enterPool());
            const uint8_t data[4] = {1, 2, 3, 4};
            ASSERT_TRUE(nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitSet, 7, 0, 0, 4));
            ASSERT_TRUE(nav.WriteData(data, 4, 0));
            break;
        }
        case kPoolContainer:
            ASSERT_TRUE(enterPool());
            ASSERT_TRUE(nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitClear, 2, 0, 0, 0));
            break;
        case kZeroNumerator: {
            ASSERT_TRUE(enterElement());
            // The exponent is 3 here, not the default 2, so the checks below show that a zero
            // numerator replaces the whole meter and not just the numerator.
            const uint8_t meter = 3;  // numerator 0, denominator 8
            ASSERT_TRUE(nav.WriteData(&meter, 1, 1));
            break;
        }
        case kMissingBlock:
            // Removes the last block, so the first two references still find theirs and only track
            // 2 goes without.
            ASSERT_TRUE(enterPool() && nav.Next() && nav.Next() && nav.Next());
            ASSERT_TRUE(nav.Delete());
            break;
        case kStreamPastLeaf: {
            ASSERT_TRUE(enterPool() && nav.Next() && nav.Next());
            // Whichever byte order is used, this is at least 65,535, far more than the block's
            // leaf holds.
            const uint8_t size[4] = {0, 0, 0xFF, 0xFF};
            ASSERT_TRUE(nav.WriteData(size, 4, 4));
            break;
        }
        }
        CNstArvoIfc back(NstStyleDefaults());
        ASSERT_TRUE(back.ReadChunk(nav));
        EXPECT_EQ(back.GetElement(0)->numerator, 4);
        EXPECT_EQ(back.GetElement(0)->exponent, 2);
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(testing::Message() << "track " << t);
            const bool empty = std::find(row.empty.begin(), row.empty.end(), t) != row.empty.end();
            EXPECT_EQ(back.GetTrack(0, 0, t)->empty != 0, empty);
            if (!empty) {
                EXPECT_TRUE(back.GetTrack(0, 0, t)->EqualStream(*s.GetTrack(0, 0, t)));
            }
        }
    }
}

TEST_F(StyleTest, BuildOutgrowsItsEstimate)
{
    // A 24-tick track repeated over a pattern of 20,000 such lengths needs
    // far more than the estimate's doubling series: the tree is built again
    // in a larger buffer.
    CNstArvoIfc s(NstStyleDefaults());
    const uint32_t length = 24 * 20000;
    s.GetElement(0)->GetPattern(0)->length = length;
    const std::vector<uint8_t> notes = Stream({{0, {On(36)}}, {12, {Off(36)}}}, 24);
    s.GetTrack(0, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 24);
    auto nav = s.BuildChunk(false, 15);
    ASSERT_TRUE(nav);
    nav->GoRoot();
    // Makes sure the test really reaches the rebuild: a tree that fitted the first buffer would
    // prove nothing about it.
    EXPECT_GT(nav->GetSize(), s.EstimateSize(true) + 60000) << "past the first buffer";
    CNstArvoIfc back(NstStyleDefaults());
    ASSERT_TRUE(back.ReadChunk(*nav));
    const CNstTrack& t = *back.GetTrack(0, 0, 0);
    EXPECT_EQ(t.length, length);
    // 20,000 repeats of a note on and a note off, plus one end of track: 40,001 events.
    EXPECT_EQ(NstCountEvents(t.GetData(), t.GetSize()), 2u * 20000 + 1);
}

TEST_F(StyleTest, PatternBeyondTheElementsCountIsReadPast)
{
    // Element 4 has two patterns; a mask naming patterns 0 and 2 makes its
    // second leaf pattern 2: read past with its block, pattern 0 untouched,
    // and the next element still finds its own block.
    CNstArvoIfc s(NstStyleDefaults());
    // Each place gets its own key, so a block handed to the wrong pattern or element shows up as
    // an unequal stream.
    const int notes[3] = {36, 38, 40};
    const int places[3][2] = {{4, 0}, {4, 1}, {5, 0}};
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> stream =
            Stream({{0, {On(notes[i])}}, {96, {Off(notes[i])}}}, 384);
        s.GetElement(places[i][0])->GetPattern(places[i][1])->length = 384;
        s.GetTrack(places[i][0], places[i][1], 0)
            ->SetStream(stream.data(), uint32_t(stream.size()), 384);
    }
    std::vector<uint8_t> bytes = Build(s);
    CChunkNav nav(bytes.data(), bytes.size());
    nav.GoRoot();
    ASSERT_TRUE(nav.Enter() && nav.Next());
    // From the pool, five steps lead over elements 0 to 3 onto element 4.
    for (int e = 0; e <= 4; ++e) ASSERT_TRUE(nav.Next());
    ASSERT_TRUE(nav.Enter());
    // Two bits are set, as many as the element has pattern leaves, so only the number of the
    // second pattern changes and not the count of leaves.
    const uint8_t mask = 0x05;
    ASSERT_TRUE(nav.WriteData(&mask, 1, 0));
    CNstArvoIfc back(NstStyleDefaults());
    ASSERT_TRUE(back.ReadChunk(nav));
    EXPECT_TRUE(back.GetTrack(4, 0, 0)->EqualStream(*s.GetTrack(4, 0, 0)));
    EXPECT_TRUE(back.GetTrack(4, 1, 0)->empty);
    EXPECT_TRUE(back.GetTrack(5, 0, 0)->EqualStream(*s.GetTrack(5, 0, 0)));
}

}  // namespace
