// The style container: loading, writing, the accessors, the pattern chunk
// and the note split.
#include "CodecTestSupport.h"
#include "mididata/StyleContainer.h"
#include "mididata/StyleRepair.h"
#include "platform/ChunkNav.h"

#include <cstring>

namespace {

// Checks how a style container loads, changes and saves a style. The static helpers encode note
// streams, decode them into event kinds, write a container out, and edit or count the chunks of a
// written tree. A typical path fills tracks of a default container, writes it, loads the bytes
// into a second container and compares the two. A container receives its bytes when it is
// constructed, so an edited tree needs a new container. Element, pattern and track indexes count
// from 0, and 8 in place of a track selects all eight.
class StyleContainerTest : public CodecTest {
protected:
    // Encodes pairs of time and event word into one stream. The times are absolute ticks and must
    // not go down, because each one is turned into an unsigned distance from the encoder's current
    // time; equal times give a distance of 0.
    static std::vector<uint8_t> Stream(const std::vector<std::pair<uint32_t, uint32_t>>& events,
                                       uint32_t length)
    {
        CMemEncoder enc(false);
        for (const auto& e : events) {
            SMidiEventNode* chain = Chain({{e.second, 0, {}}});
            // EXPECT rather than ASSERT, since an ASSERT can only stand in a function that returns
            // void. The chain stays the caller's and is freed after the encoder has read it.
            EXPECT_TRUE(enc.PutEvents(e.first - enc.GetCurrentTime(), chain));
            FreeEventChain(chain);
        }
        EXPECT_TRUE(enc.PutEndOfTrack(length));
        EXPECT_TRUE(enc.Close());
        // The bytes are copied out while the encoder, which holds the output, still exists.
        return std::vector<uint8_t>(enc.GetOutputStart(),
                                    enc.GetOutputStart() + enc.GetWrittenSize());
    }
    static uint32_t On(int note) { return ChannelWord(kEventNoteOn, 0, note, 100); }
    static uint32_t Off(int note) { return ChannelWord(kEventNoteOff, 0, note, 64); }
    // Flattens a stream to the low byte of each event word, end of track included. Times, channels
    // and note numbers are dropped, so two equal results mean the same kinds in the same order,
    // not the same notes.
    static std::vector<uint8_t> Kinds(const CNstTrack& t)
    {
        std::vector<uint8_t> kinds;
        CDecProp dec(t.GetData(), t.GetSize());
        for (const SPlainGroup& g : ReadAll(dec))
            for (const SPlainEvent& e : g.events) kinds.push_back(uint8_t(e.word & 0xFF));
        return kinds;
    }
    // Writes the plain form: the false passed to Write turns off the compaction that the repaired
    // save asks for. The check ties the returned size to the buffer, so callers may use either.
    static std::vector<uint8_t> Written(CStyleContainer& c, bool isStyle = true)
    {
        std::vector<uint8_t> out;
        const uint32_t size = c.Write(out, false, isStyle);
        EXPECT_EQ(size, out.size());
        return out;
    }
    // Rewrites the first pattern leaf of a stored tree; the bytes are cut to
    // the new tree's size.
    template <typename Change>
    static void RewriteFirstPattern(std::vector<uint8_t>& bytes, Change change)
    {
        // The navigator edits the vector's own memory and cannot enlarge it. A caller whose new
        // leaf is longer must add spare bytes first; the tests here add 64.
        CChunkNav nav(bytes.data(), bytes.size());
        ASSERT_TRUE(nav.IsValid());
        nav.GoRoot();
        bool found = false;
        for (SChunkFound f = nav.Enter(); f && !found; f = nav.Next()) {
            if (nav.GetHeader().id0 != NstChunk::kElementId) continue;
            for (SChunkFound child = nav.Enter(); child; child = nav.Next())
                if (nav.GetHeader().id0 == NstChunk::kPatternId) {
                    SNstPatternLeaf leaf;
                    ASSERT_TRUE(leaf.Parse(nav.GetData(), nav.GetSize()));
                    // The new leaf is finished in a buffer of its own before the chunk is resized
                    // and overwritten, so the old data can be read for as long as the change needs
                    // it.
                    const std::vector<uint8_t> rewritten = change(leaf);
                    // The chunk gets its new size before the data goes in, so that the write
                    // covers exactly the resized data.
                    ASSERT_TRUE(nav.ResizeData(uint32_t(rewritten.size())));
                    ASSERT_TRUE(nav.WriteData(rewritten.data(), uint32_t(rewritten.size()), 0));
                    found = true;
                    break;
                }
        }
        // An ASSERT returns from this helper only. The calling test goes on, with the failure
        // already recorded.
        ASSERT_TRUE(found);
        // The search ended inside an element, so the navigator must return to the root before its
        // size is asked for. The size counts the data without the 8 header bytes: a root with 4
        // data bytes takes 12 bytes in all.
        nav.GoRoot();
        bytes.resize(nav.GetSize() + 8);
    }
    // Element containers of a tree and the references of element 0's first pattern.
    static void Shape(std::vector<uint8_t> bytes, int& elements, size_t& firstPatternRefs)
    {
        elements = 0;
        firstPatternRefs = 0;
        // The parameter is a copy, so a const vector can be examined through a navigator that is
        // handed a writable pointer.
        CChunkNav nav(bytes.data(), bytes.size());
        ASSERT_TRUE(nav.IsValid());
        nav.GoRoot();
        for (SChunkFound f = nav.Enter(); f; f = nav.Next()) {
            if (nav.GetHeader().id0 != NstChunk::kElementId) continue;
            // The count goes up for each element, but the value before the increment is compared,
            // so only element 0 is entered.
            if (elements++ != 0) continue;
            SChunkFound child = nav.Enter();
            while (child && nav.GetHeader().id0 != NstChunk::kPatternId) child = nav.Next();
            ASSERT_TRUE(child);
            SNstPatternLeaf leaf;
            ASSERT_TRUE(leaf.Parse(nav.GetData(), nav.GetSize()));
            firstPatternRefs = leaf.references.size();
            // Steps back up to the element. Without this the outer Next would go on among the
            // children of element 0 and the elements after it would not be counted.
            ASSERT_TRUE(nav.Leave());
        }
    }
};

// A container built from no data starts with the defaults it is given. Writing it, loading the
// result and writing again must give the same bytes, which shows that neither direction loses or
// adds anything. The style defaults make 15 elements with 8 references in the first pattern; the
// pad defaults make one of each.
TEST_F(StyleContainerTest, FreshContainerWritesVersion5AndRoundTripsByteExact)
{
    struct Row {
        const char* name;
        const SNstDefaults& defaults;
        bool isStyle;
        int elements;
        size_t refs;
    };
    const Row rows[] = {{"style", NstStyleDefaults(), true, 15, 8},
                        {"pad", NstPadDefaults(), false, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CStyleContainer fresh(row.defaults, nullptr, 0);
        ASSERT_TRUE(fresh.SetVersion(5));
        const std::vector<uint8_t> first = Written(fresh, row.isStyle);
        ASSERT_GE(first.size(), 8u);
        // The header starts with the root's id, and the version follows in the second byte.
        EXPECT_EQ(first[0], NstChunk::kRootId);
        EXPECT_EQ(first[1], 5);
        int elements = 0;
        size_t refs = 0;
        Shape(first, elements, refs);
        EXPECT_EQ(elements, row.elements);
        EXPECT_EQ(refs, row.refs);

        CStyleContainer again(row.defaults, first.data(), first.size());
        ASSERT_TRUE(again.HasStyle());
        EXPECT_EQ(again.GetVersion(), 5u);
        EXPECT_EQ(Written(again, row.isStyle), first);
    }
}

// Data that cannot be read as a style still has to survive a load and save. The accessors refuse,
// the size estimate is -1, and Write returns the original bytes.
TEST_F(StyleContainerTest, DataWithoutAStyleIsKeptAndHandedBackUnchanged)
{
    // A root header with version 6 and a data size of 4, followed by those four bytes. The
    // structure is complete, so it is the version that keeps it from being read.
    std::vector<uint8_t> newer = {1, 6, 0, 0, 0, 0, 0, 4, 0xDE, 0xAD, 0xBE, 0xEF};
    const std::vector<uint8_t> garbage = {0x01, 0x02};
    struct Row {
        const char* name;
        std::vector<uint8_t> data;
        uint32_t version;
    };
    const Row rows[] = {{"root version 6", newer, 6}, {"not a tree", garbage, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CStyleContainer c(NstStyleDefaults(), row.data.data(), row.data.size());
        EXPECT_FALSE(c.HasStyle());
        EXPECT_EQ(c.GetVersion(), row.version);
        EXPECT_EQ(c.EstimateSize(), -1);
        // Refusing the version change matters here: the kept bytes carry their own version and are
        // handed back as they came.
        EXPECT_FALSE(c.SetVersion(5));
        EXPECT_FALSE(c.SetName("x"));
        uint8_t meter = 0;
        EXPECT_FALSE(c.GetMeter(0, meter));
        std::vector<uint8_t> out;
        EXPECT_FALSE(c.BuildPatternChunk(out, 0, 0, 8));
        EXPECT_EQ(Written(c), row.data);
    }
}

TEST_F(StyleContainerTest, RepairedSaveIsCompactAndLoadsBackTheSameStyle)
{
    // Identical drum tracks in two patterns share one block; a track of 400
    // events is cut into pieces; the loaded container expands both again.
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    ASSERT_TRUE(c.SetVersion(5));
    // One bar of 1536 ticks, while the patterns below are four bars long, so the track is shorter
    // than its pattern.
    const std::vector<uint8_t> drums = Stream({{0, On(36)}, {96, Off(36)}}, 1536);
    std::vector<std::pair<uint32_t, uint32_t>> many;
    // 200 notes of two events each, one every 30 ticks. The last note off is at 199 * 30 + 15 =
    // 5985, inside the four bars of 6144 ticks.
    for (uint32_t i = 0; i < 200; ++i) {
        many.push_back({i * 30, On(int(60 + i % 12))});
        many.push_back({i * 30 + 15, Off(int(60 + i % 12))});
    }
    const std::vector<uint8_t> busy = Stream(many, 6144);
    for (int p : {0, 1}) {
        ASSERT_TRUE(c.SetPatternBars(0, p, 4));
        c.GetStyle()->GetTrack(0, p, 0)->SetStream(drums.data(), uint32_t(drums.size()), 1536);
    }
    c.GetStyle()->GetTrack(0, 0, 3)->SetStream(busy.data(), uint32_t(busy.size()), 6144);

    // Written before the compact form and from the same container, so that it can serve as the
    // reference for what the compact bytes expand to.
    const std::vector<uint8_t> plain = Written(c);
    std::vector<uint8_t> compact;
    const uint32_t size = c.Write(compact, true, true);
    ASSERT_EQ(size, compact.size());
    ASSERT_GT(size, 0u);
    EXPECT_NE(compact, plain);

    CStyleContainer back(NstStyleDefaults(), compact.data(), compact.size());
    ASSERT_TRUE(back.HasStyle());
    // The compact bytes must load into a style whose plain form is the same as if nothing had been
    // shared or cut.
    EXPECT_EQ(Written(back), plain);
    CStyleContainer reference(NstStyleDefaults(), plain.data(), plain.size());
    // Track 3 was filled in pattern 0 only, so the comparison covers an empty track as well as the
    // shared and the cut ones.
    for (int t : {0, 3})
        for (int p : {0, 1}) EXPECT_TRUE(back.EqualTracks(reference, 0, p, t));
}

TEST_F(StyleContainerTest, TreeExpandingPastTheLimitIsKeptUnread)
{
    // A pattern that claims to play its one-bar block for a million bars
    // would normalise into tens of megabytes: the container keeps the bytes.
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    const std::vector<uint8_t> drums =
        Stream({{0, On(36)}, {96, Off(36)}, {768, On(38)}, {864, Off(38)}}, 1536);
    c.GetStyle()->GetTrack(0, 0, 0)->SetStream(drums.data(), uint32_t(drums.size()), 1536);
    std::vector<uint8_t> bytes = Written(c);
    // Room for a longer pattern leaf.
    bytes.resize(bytes.size() + 64);
    RewriteFirstPattern(bytes, [](SNstPatternLeaf& leaf) {
        // The product is 1,536,000,000, which still fits in 32 bits, so the length is stored as
        // meant and does not wrap to a small one.
        leaf.length = 1000000u * 1536u;
        return leaf.Write();
    });

    CStyleContainer big(NstStyleDefaults(), bytes.data(), bytes.size());
    EXPECT_FALSE(big.HasStyle());
    // The edited bytes come back, not a default style: an unread tree is kept even though its
    // structure could be navigated.
    EXPECT_EQ(Written(big), bytes);
}

TEST_F(StyleContainerTest, TreeOutgrowingTheCheckedSizeStillLoads)
{
    // A block of 16,000 events played from 0 to one and a half of its
    // lengths, then stopped: the check counts one whole pass, the plain form
    // holds one and a half, more than the check's margin. The container
    // normalises into a larger buffer instead of leaving the style unread.
    constexpr uint32_t kBlock = 240000;
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    // Notes that never repeat a bar, so that the block stays one block.
    std::vector<std::pair<uint32_t, uint32_t>> many;
    // A fixed seed gives the same notes on each run. The unsigned multiplication wraps at 32 bits
    // by definition, and the notes lie between 36 and 95.
    uint32_t seed = 1;
    for (uint32_t i = 0; i < 8000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int note = int(36 + (seed >> 16) % 60);
        many.push_back({i * 30, On(note)});
        many.push_back({i * 30 + 15, Off(note)});
    }
    const std::vector<uint8_t> busy = Stream(many, kBlock);
    // 240000 ticks are 156.25 bars of 4/4, which no whole bar count can express, so the length is
    // set on the pattern directly.
    c.GetStyle()->GetElement(0)->GetPattern(0)->length = kBlock;
    c.GetStyle()->GetTrack(0, 0, 0)->SetStream(busy.data(), uint32_t(busy.size()), kBlock);
    std::vector<uint8_t> bytes = Written(c);
    bytes.resize(bytes.size() + 64);
    RewriteFirstPattern(bytes, [&](SNstPatternLeaf& leaf) {
        // Builds the new reference stream: a start at 0 and a stop at 240000 * 3 / 2 = 360000,
        // which is also the end of track and the new pattern length.
        CMemEncoder enc(false);
        for (const auto& [time, ref] :
             {std::pair<uint32_t, std::vector<uint8_t>>{0, {kNstRefStart, 0, 0, 0}},
              {kBlock * 3 / 2, {kNstRefStop, 0}}}) {
            SMidiEventNode* n = Chain({Meta(kMetaInternal, ref)});
            EXPECT_TRUE(enc.PutEvents(time - enc.GetCurrentTime(), n));
            FreeEventChain(n);
        }
        EXPECT_TRUE(enc.PutEndOfTrack(kBlock * 3 / 2));
        EXPECT_TRUE(enc.Close());
        const std::vector<uint8_t> stream(enc.GetOutputStart(),
                                          enc.GetOutputStart() + enc.GetWrittenSize());
        // The leaf only points to these bytes, so the local vector has to live until Write has put
        // the leaf together.
        leaf.stream = stream.data();
        leaf.streamSize = uint32_t(stream.size());
        leaf.length = kBlock * 3 / 2;
        return leaf.Write();
    });

    // Works on a copy, so the bytes loaded further down are not touched by the check and the
    // normalising.
    std::vector<uint8_t> work = bytes;
    CChunkNav nav(work.data(), work.size());
    CNstChunkFixer fixer;
    const uint32_t asked = fixer.Check(nav, false);
    ASSERT_GT(asked, 0u);
    std::vector<uint8_t> buffer(asked);
    // Establishes the premise: a buffer of the checked size is refused with a null result. If it
    // were enough, the load below would not show that the container tries a larger one.
    EXPECT_EQ(fixer.Normalise(nav, buffer.data(), asked), nullptr)
        << "the checked size is too small";

    CStyleContainer loaded(NstStyleDefaults(), bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.HasStyle());
    // One and a half passes: every note of the first, half of them again.
    EXPECT_EQ(Kinds(*loaded.GetStyle()->GetTrack(0, 0, 0)).size(), 16000u + 8000u + 1u);
}

// The estimate is the style's own estimate plus a fixed reserve of 55000 bytes. The sum is formed
// in signed 64 bits, matching a result that can also be -1.
TEST_F(StyleContainerTest, EstimateAddsTheWriteReserve)
{
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    EXPECT_EQ(c.EstimateSize(), int64_t(c.GetStyle()->EstimateSize(true)) + 55000);
}

// Each value is set on one container and read from another one loaded from its bytes, so a setter
// that changed memory but was not saved would fail here.
TEST_F(StyleContainerTest, AccessorsRoundTripThroughTheChunk)
{
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    ASSERT_TRUE(c.SetName("A name much longer than thirty-one bytes"));
    ASSERT_TRUE(c.SetStyleByte(1, 9));
    ASSERT_TRUE(c.SetMeter(3, 0x22));           // 3/4
    ASSERT_TRUE(c.SetSound(2, 5, 0x0102AA33));  // MSB 1, LSB 2, program 0x33
    ASSERT_TRUE(c.SetTrackByte(2, 5, 12, 7));
    ASSERT_TRUE(c.SetElementByte(1, 11, 4));
    ASSERT_TRUE(c.SetTrackMaskBit(1, 6, 1));
    ASSERT_TRUE(c.SetExpression(0, 0, 77));
    ASSERT_TRUE(c.SetElementFlag(0));

    std::vector<uint8_t> bytes = Written(c);
    CStyleContainer r(NstStyleDefaults(), bytes.data(), bytes.size());
    ASSERT_TRUE(r.HasStyle());
    char name[64];
    ASSERT_TRUE(r.GetName(name, sizeof name));
    // 31 characters of the name are kept.
    EXPECT_STREQ(name, "A name much longer than thirty-");
    char small[5];
    ASSERT_TRUE(r.GetName(small, sizeof small));
    // A buffer smaller than the name gets what fits: four characters and the terminating zero in
    // five bytes.
    EXPECT_STREQ(small, "A na");
    uint8_t v = 0;
    uint32_t sound = 0;
    ASSERT_TRUE(r.GetStyleByte(1, v));
    EXPECT_EQ(v, 9);
    ASSERT_TRUE(r.GetMeter(3, v));
    EXPECT_EQ(v, 0x22);
    ASSERT_TRUE(r.GetSound(2, 5, sound));
    // The AA in the third byte is gone. Only the two bank bytes and the program are kept, and that
    // byte reads back as 0.
    EXPECT_EQ(sound, 0x01020033u);
    ASSERT_TRUE(r.GetTrackByte(2, 5, 12, v));
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(r.GetElementByte(1, 11, v));
    EXPECT_EQ(v, 4);
    ASSERT_TRUE(r.GetTrackMaskBit(1, 6, v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(r.GetExpression(0, 0, v));
    EXPECT_EQ(v, 77);
    // The variable still holds 77 from the expression, so the 0 can only have come from this
    // getter.
    ASSERT_TRUE(r.GetElementFlag(v));
    EXPECT_EQ(v, 0);
}

// Uses the first index past an end where it can: element 15 of 15, track 8 of 8, entry 24, value
// 4. Track bytes are bounded on both sides, so 3 and 13 are refused while 12 is accepted by the
// round trip above.
TEST_F(StyleContainerTest, IndexesOutOfRangeAreRefused)
{
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    uint8_t v = 0;
    uint32_t sound = 0;
    EXPECT_FALSE(c.GetMeter(15, v));
    EXPECT_FALSE(c.GetMeter(-1, v));
    EXPECT_FALSE(c.GetSound(0, 8, sound));
    EXPECT_FALSE(c.GetTrackByte(0, 0, 3, v));
    EXPECT_FALSE(c.GetTrackByte(0, 0, 13, v));
    EXPECT_FALSE(c.GetElementByte(0, 12, v));
    EXPECT_FALSE(c.GetCvEntry(0, 24, v));
    EXPECT_FALSE(c.GetPatternBars(4, 2, v));  // elements from 4 on have 2 patterns
    // The last argument is a pattern number, and element 4 has only patterns 0 and 1.
    EXPECT_FALSE(c.SetCvEntry(4, 0, 2));
    EXPECT_FALSE(c.GetTrackBars(0, 6, 0, v));
    EXPECT_FALSE(c.GetStyleTrackValue(0, 4, v));
    // An unknown element has a count of 0 instead of an error, so a loop over its patterns does
    // nothing.
    EXPECT_EQ(c.GetPatternCount(15), 0);
    EXPECT_EQ(c.GetPatternCount(3), 6);
    EXPECT_EQ(c.GetPatternCount(4), 2);
}

TEST_F(StyleContainerTest, MeterAndBarsSetPatternLengths)
{
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    ASSERT_TRUE(c.SetPatternBars(0, 1, 2));
    EXPECT_EQ(c.GetStyle()->GetElement(0)->GetPattern(1)->length, 2u * 1536);
    // The low four bits hold the numerator less one and the high four the exponent of the
    // denominator, so 0x22 is 3 over 2 to the power 2. A bar shrinks from 4 * 384 = 1536 to 3 *
    // 384 = 1152 ticks, and the pattern keeps its two bars.
    ASSERT_TRUE(c.SetMeter(0, 0x22));  // 3/4
    EXPECT_EQ(c.GetStyle()->GetElement(0)->GetPattern(1)->length, 2u * 1152);
}

TEST_F(StyleContainerTest, CopiedElementFollowsItsMeterOthersKeepTheirLengths)
{
    CStyleContainer source(NstStyleDefaults(), nullptr, 0);
    ASSERT_TRUE(source.SetMeter(0, 0x22));  // 3/4
    ASSERT_TRUE(source.SetPatternBars(0, 0, 2));
    const std::vector<uint8_t> s = Stream({{0, On(40)}, {96, Off(40)}}, 2304);
    source.GetStyle()->GetTrack(0, 0, 3)->SetStream(s.data(), uint32_t(s.size()), 2304);

    CStyleContainer target(NstStyleDefaults(), nullptr, 0);
    // A stored pattern of one bar and a bit (a length the reader keeps).
    CNstPattern& other = *target.GetStyle()->GetElement(6)->GetPattern(0);
    // 1536 + 464 ticks, not a whole number of bars. Recomputing the lengths of all elements after
    // a copy would round this one, so it shows that only the element copied into is adjusted.
    other.length = 2000;
    // From element 0, pattern 0, all tracks, into element 1, pattern 0. The target element was in
    // 4/4 and takes over the meter of the source along with the pattern.
    ASSERT_TRUE(target.CopyFrom(source, 0, 0, 8, 1, 0, 8));
    const CNstElement& copied = *target.GetStyle()->GetElement(1);
    EXPECT_EQ(copied.numerator, 3);
    EXPECT_EQ(target.GetStyle()->GetElement(1)->GetPattern(0)->length, 2u * 1152);
    EXPECT_EQ(other.length, 2000u);
}

// Pattern 2 is the only filled one of element 0. An entry set to the empty pattern 4 therefore
// reads back as 2, and an entry set to 2 itself stays.
TEST_F(StyleContainerTest, ChordVariationEntryOnAnEmptyPatternTakesTheFirstFilledOne)
{
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    const std::vector<uint8_t> s = Stream({{0, On(40)}, {96, Off(40)}}, 384);
    c.GetStyle()->GetTrack(0, 2, 0)->SetStream(s.data(), uint32_t(s.size()), 384);
    ASSERT_TRUE(c.SetCvEntry(0, 5, 4));  // pattern 4 is empty
    uint8_t v = 0;
    ASSERT_TRUE(c.GetCvEntry(0, 5, v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(c.SetCvEntry(0, 6, 2));
    ASSERT_TRUE(c.GetCvEntry(0, 6, v));
    EXPECT_EQ(v, 2);
}

// A bar count that does not divide the pattern's bars moves on in the direction of the change.
// With a pattern of 4, asking for 3 gives 4 when coming from 1 and 2 when coming from 4. Counts
// above the pattern are cut to it, and 0 stays 0.
TEST_F(StyleContainerTest, TrackBarsSnapToDivisorsOfThePatternBars)
{
    struct Row {
        const char* name;
        uint8_t bars, previous, pattern, expected;
    };
    // clang-format off
    const Row rows[] = {
        {"raised from 1", 3, 1, 4, 4},  {"lowered from 4", 3, 4, 4, 2}, {"at the pattern", 4, 1, 4, 4},
        {"above the pattern", 9, 1, 4, 4}, {"divisor kept", 2, 1, 8, 2}, {"zero", 0, 1, 4, 0},
        {"lowered to 1", 4, 5, 5, 1},   {"prime pattern", 3, 4, 7, 1},  {"raised to pattern", 4, 1, 7, 7},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CStyleContainer::SnapTrackBars(row.bars, row.previous, row.pattern),
                  row.expected);
    }
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    ASSERT_TRUE(c.SetPatternBars(0, 0, 4));
    // Sets the previous value directly, because the result of the next call depends on it.
    c.GetStyle()->GetTrack(0, 0, 1)->bars = 1;
    ASSERT_TRUE(c.SetTrackBars(0, 0, 1, 3));
    uint8_t v = 0;
    ASSERT_TRUE(c.GetTrackBars(0, 0, 1, v));
    EXPECT_EQ(v, 4);
    // The same request gives a different result: the track now has 4 bars, so 3 counts as lowering
    // and snaps down to 2.
    ASSERT_TRUE(c.SetTrackBars(0, 0, 1, 3));
    ASSERT_TRUE(c.GetTrackBars(0, 0, 1, v));
    EXPECT_EQ(v, 2);
}

// Notes outside the given range become sound events, and merging turns them back. With 36 to 96,
// note 30 is converted and note 60 stays, which leaves one sound on and one sound off.
TEST_F(StyleContainerTest, NoteSplitAndMerge)
{
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    const std::vector<uint8_t> s =
        Stream({{0, On(30)}, {0, On(60)}, {96, Off(30)}, {96, Off(60)}}, 384);
    // A reference to the live track: each later Kinds call decodes the stream as the split or
    // merge has left it.
    CNstTrack& t = *c.GetStyle()->GetTrack(0, 0, 2);
    t.SetStream(s.data(), uint32_t(s.size()), 384);
    const std::vector<uint8_t> before = Kinds(t);

    ASSERT_TRUE(c.SplitNotes(0, 0, 2, 0, 127));  // full range: nothing
    EXPECT_EQ(Kinds(t), before);
    ASSERT_TRUE(c.SplitNotes(0, 0, 2, 36, 96));
    std::vector<uint8_t> split = Kinds(t);
    EXPECT_EQ(std::count(split.begin(), split.end(), uint8_t(kEventSoundOn)), 1);
    EXPECT_EQ(std::count(split.begin(), split.end(), uint8_t(kEventSoundOff)), 1);
    EXPECT_EQ(t.length, 384u);

    ASSERT_TRUE(c.MergeNotes(0, 0, 2));
    EXPECT_EQ(Kinds(t), before);

    // A kind change from 1 to 3 merges too.
    ASSERT_TRUE(c.SplitNotes(0, 0, 2, 36, 96));
    // Kind 1 is set explicitly first, so the next call is a change from 1 to 3 whatever kind the
    // defaults gave the track.
    ASSERT_TRUE(c.SetStyleTrackKind(2, 1));
    ASSERT_TRUE(c.SetStyleTrackKind(2, 3));
    EXPECT_EQ(Kinds(t), before);
}

TEST_F(StyleContainerTest, PatternChunkHoldsThePatternAsElementZero)
{
    CStyleContainer c(NstStyleDefaults(), nullptr, 0);
    const std::vector<uint8_t> a = Stream({{0, On(40)}, {96, Off(40)}}, 384);
    const std::vector<uint8_t> b = Stream({{10, On(50)}, {90, Off(50)}}, 384);
    c.GetStyle()->GetTrack(2, 1, 0)->SetStream(a.data(), uint32_t(a.size()), 384);
    c.GetStyle()->GetTrack(2, 1, 3)->SetStream(b.data(), uint32_t(b.size()), 384);

    const std::vector<uint8_t> all = Written(c);
    // The expected tracks come from a style that was also written and loaded once, so both sides
    // of the comparison have the same history.
    CStyleContainer whole(NstStyleDefaults(), all.data(), all.size());
    struct Row {
        const char* name;
        int track;
        bool track3Kept;
    };
    // Passing 8 takes all tracks. Passing a track number leaves that track out and keeps the
    // others.
    const Row rows[] = {{"all tracks", 8, true}, {"without track 3", 3, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> out;
        const uint32_t size = c.BuildPatternChunk(out, 2, 1, row.track);
        ASSERT_EQ(size, out.size());
        ASSERT_GT(size, 0u);
        CStyleContainer r(NstStyleDefaults(), out.data(), out.size());
        ASSERT_TRUE(r.HasStyle());
        EXPECT_TRUE(
            r.GetStyle()->GetTrack(0, 0, 0)->EqualStream(*whole.GetStyle()->GetTrack(2, 1, 0)));
        EXPECT_EQ(r.GetStyle()->GetTrack(0, 0, 3)->empty == 0, row.track3Kept);
        // The pattern is moved to element 0, pattern 0 of the new chunk; its old place there stays
        // empty.
        EXPECT_TRUE(r.IsPatternEmpty(2, 1));
    }
    std::vector<uint8_t> out;
    EXPECT_EQ(c.BuildPatternChunk(out, 4, 2, 8), 0u);
}

// A true result from Accept means that the message is held back. That applies to controller 11
// before tick 20: 19 is held, 20 passes. The note row uses 11 as its note number to show that the
// event kind is tested too.
TEST_F(StyleContainerTest, StyleMessageFilterHoldsBackEarlyExpression)
{
    struct Row {
        const char* name;
        uint32_t word;
        uint32_t time;
        bool held;
    };
    const Row rows[] = {
        {"expression at 0", ChannelWord(kEventControlChange, 3, 11, 90), 0, true},
        {"expression at 19", ChannelWord(kEventControlChange, 3, 11, 90), 19, true},
        {"expression at 20", ChannelWord(kEventControlChange, 3, 11, 90), 20, false},
        {"volume", ChannelWord(kEventControlChange, 3, 7, 90), 0, false},
        {"note", ChannelWord(kEventNoteOn, 3, 11, 90), 0, false},
    };
    CStyleMsgFilter filter;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SMidiEvent ev;
        ev.eventWord = row.word;
        EXPECT_EQ(filter.Accept(ev, row.time), row.held);
    }
}

}  // namespace
