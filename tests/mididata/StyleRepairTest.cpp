// Repair and compaction of style chunk trees.
#include "CodecTestSupport.h"
#include "StyleTestSupport.h"
#include "mididata/StyleContainer.h"
#include "mididata/StyleData.h"
#include "mididata/StyleReader.h"
#include "mididata/StyleRepair.h"
#include "platform/ChunkNav.h"

#include <algorithm>
#include <cstring>

namespace {

// Exercises the mending, merging, splitting and normalising of stored style trees by building real
// styles, changing their chunk trees and reading them back. A test typically fills tracks with
// small event streams, lets BuildChunk turn the style into a tree, then edits that tree in place
// through a CChunkNav or a CNstChunkFixer. Load closes the round trip, and ExpectSameTracks
// compares the result with a style read from the tree before it was changed. The navigator's
// position is shared state: GetData, GetSize and WriteData act on the current chunk, so the
// helpers start from the root and a test must navigate again after using one.
class StyleRepairTest : public CodecTest {
protected:
    // Encodes groups of channel words given with absolute times, and closes the track at length,
    // which is an absolute time as well. Groups must come in ascending time order, because the
    // encoder is fed unsigned differences.
    static std::vector<uint8_t>
    Stream(const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& groups, uint32_t length)
    {
        CMemEncoder enc(false);
        for (const auto& g : groups) {
            std::vector<SPlainEvent> events;
            for (uint32_t w : g.second) events.push_back({w, 0, {}});
            SMidiEventNode* chain = Chain(events);
            // The delta is the group's time less the encoder's current time: groups at 0 and 96
            // give deltas 0 and 96. A group earlier than its predecessor would wrap to a huge
            // delta.
            EXPECT_TRUE(enc.PutEvents(g.first - enc.GetCurrentTime(), chain));
            FreeEventChain(chain);
        }
        EXPECT_TRUE(enc.PutEndOfTrack(length));
        EXPECT_TRUE(enc.Close());
        // The bytes are copied out because the encoder, and the output it holds, ends with this
        // function.
        return std::vector<uint8_t>(enc.GetOutputStart(),
                                    enc.GetOutputStart() + enc.GetWrittenSize());
    }
    static uint32_t On(int note) { return ChannelWord(kEventNoteOn, 0, note, 100); }
    static uint32_t Off(int note) { return ChannelWord(kEventNoteOff, 0, note, 64); }
    static uint32_t Cc(int controller, int value)
    {
        return ChannelWord(kEventControlChange, 0, controller, value);
    }

    // The pool's block count and index entries.
    static SNstBlockIndex Index(CChunkNav& nav)
    {
        // Enter, Next, Enter goes to the root's first child, on to its second child, the pool, and
        // then to the pool's first leaf, which is the index. If a step fails, the default index is
        // returned without a test failure.
        SNstBlockIndex index;
        nav.GoRoot();
        if (nav.Enter() && nav.Next() && nav.Enter()) {
            EXPECT_TRUE(index.Parse(nav.GetData(), nav.GetSize()));
        }
        // Back to the root, so that the caller's depth checks and next walk don't depend on where
        // this helper stopped.
        nav.GoRoot();
        return index;
    }
    static int PoolLeaves(CChunkNav& nav)
    {
        int n = 0;
        nav.GoRoot();
        // Enter lands on the index leaf, so counting only the successful Next calls leaves the
        // index out: an index followed by two blocks gives 2. A tree without a pool gives 0.
        if (nav.Enter() && nav.Next() && nav.Enter())
            while (nav.Next()) ++n;
        nav.GoRoot();
        return n;
    }
    // Notes i = 0..count-1, each 15 ticks long every 30 ticks (2 events each);
    // with bars set, every bar of 1536 ticks holds the same notes.
    static std::vector<uint8_t> Notes(int count, uint32_t length, bool sameBars = false)
    {
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> groups;
        for (int i = 0; i < count; ++i) {
            // With equal bars, 48 notes of 30 ticks fill 1440 of a bar's 1536 ticks and the next
            // note waits for the bar line: note 47 starts at 1410 and note 48 at 1536. Without
            // them, note 48 starts at 1440, so the bars drift apart.
            const uint32_t at = sameBars ? uint32_t(i / 48 * 1536 + i % 48 * 30) : uint32_t(i * 30);
            const int note = sameBars ? 60 + i % 48 % 12 : 60 + i % 12;
            groups.push_back({at, {On(note)}});
            groups.push_back({at + 15, {Off(note)}});
        }
        return Stream(groups, length);
    }
    static std::vector<SPlainGroup> Groups(const uint8_t* data, uint32_t size)
    {
        CDecProp dec(data, size);
        return ReadAll(dec);
    }
    // Wraps a stream as a track block without copying it. The block keeps a bare pointer, so the
    // vector must outlive the block and must not be resized meanwhile.
    static SNstTrackBlock Block(const std::vector<uint8_t>& stream, uint32_t length)
    {
        SNstTrackBlock block;
        block.id = 2;
        block.firstByte = 1;
        block.length = length;
        block.stream = stream.data();
        block.streamSize = uint32_t(stream.size());
        return block;
    }
    // Moves to pattern leaf number ordinal of the tree.
    static bool GoToPattern(CChunkNav& nav, int ordinal)
    {
        // On success the navigator stays on the found leaf, so the caller can read or write it at
        // once. The count runs on across the containers, so an ordinal past the first container's
        // patterns goes on into the next.
        nav.GoRoot();
        if (!nav.Enter()) return false;
        int seen = 0;
        do {
            // In a do-while loop, continue still evaluates the condition, so a chunk with another
            // id, or one that can't be entered, is passed over by the Next below.
            if (nav.GetHeader().id0 != 3 || !nav.Enter()) continue;
            do
                if (nav.GetHeader().id0 == 3 && seen++ == ordinal) return true;
            while (nav.Next());
            // Without leaving the container first, the outer Next would look for a sibling of the
            // last leaf instead of the next container.
            if (!nav.Leave()) return false;
        } while (nav.Next());
        return false;
    }
    // Loads a stored tree the way the container does: check, normalise when
    // asked, read.
    static bool Load(CChunkNav& stored, CNstArvoIfc& style, uint32_t* asked = nullptr)
    {
        CNstChunkFixer fixer;
        // Zero means the tree can be read as it stands; another value is the buffer size Normalise
        // needs. Check may also mend the stored tree in place, so a caller can look at the tree
        // afterwards to see what was changed.
        const uint32_t size = fixer.Check(stored, false);
        if (asked) *asked = size;
        if (size == 0) return style.ReadChunk(stored);
        std::vector<uint8_t> buffer(size);
        // The normalised tree lies in this local buffer, so it has to be read before the function
        // returns.
        auto plain = fixer.Normalise(stored, buffer.data(), size);
        EXPECT_TRUE(plain);
        return plain && style.ReadChunk(*plain);
    }
    // The plain tree of a style whose first two patterns play the same drum
    // track: two identical blocks.
    static std::unique_ptr<CChunkNav> SharedDrumTree(CNstArvoIfc& s)
    {
        const std::vector<uint8_t> notes = Stream({{0, {On(36)}}, {96, {Off(36)}}}, 1536);
        s.GetTrack(0, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 1536);
        s.GetTrack(0, 1, 0)->SetStream(notes.data(), uint32_t(notes.size()), 1536);
        // Equal pattern lengths make both patterns play their block over the same span, so the two
        // differ in nothing that matters for sharing it.
        s.GetElement(0)->GetPattern(1)->length = s.GetElement(0)->GetPattern(0)->length;
        return s.BuildChunk(false, 15);
    }
    // Moves to the pool's block number ordinal (0 for the first).
    static bool GoToBlock(CChunkNav& nav, int ordinal)
    {
        nav.GoRoot();
        if (!(nav.Enter() && nav.Next() && nav.Enter())) return false;
        // The first Next steps off the index leaf, so ordinal 0 takes one step and ordinal 1 takes
        // two. On success the navigator stays on the block.
        for (int i = 0; i <= ordinal; ++i)
            if (!nav.Next()) return false;
        return true;
    }
    // Puts a stream into block number ordinal, keeping its length.
    static void SetBlockStream(CChunkNav& nav, int ordinal, const std::vector<uint8_t>& stream)
    {
        // ASSERT macros need a void function and end only this helper, not the calling test.
        // ReadBlock returns a value and therefore uses EXPECT.
        ASSERT_TRUE(GoToBlock(nav, ordinal));
        const SChunkHeader h = nav.GetHeader();
        SNstTrackBlock block;
        // The block is parsed first so that its length and other fields are written back
        // unchanged; only the stream is exchanged. Part of a block's description sits in the chunk
        // header, hence the three ids.
        ASSERT_TRUE(block.Parse(nav.GetData(), nav.GetSize(), h.id0, h.id1, h.id2));
        block.stream = stream.data();
        block.streamSize = uint32_t(stream.size());
        const std::vector<uint8_t> bytes = block.Write();
        // The leaf is resized before writing, since the new stream may be longer or shorter than
        // the one it replaces.
        ASSERT_TRUE(nav.ResizeData(uint32_t(bytes.size())));
        ASSERT_TRUE(nav.WriteData(bytes.data(), uint32_t(bytes.size()), 0));
        nav.GoRoot();
    }
    static SNstTrackBlock ReadBlock(CChunkNav& nav, int ordinal, std::vector<uint8_t>& stream)
    {
        SNstTrackBlock block;
        if (!GoToBlock(nav, ordinal)) return block;
        const SChunkHeader h = nav.GetHeader();
        EXPECT_TRUE(block.Parse(nav.GetData(), nav.GetSize(), h.id0, h.id1, h.id2));
        stream.assign(block.stream, block.stream + block.streamSize);
        // The returned block points at the caller's copy of the stream, not at the tree, so it
        // stays usable after the tree changes. It's valid only as long as that vector is.
        block.stream = stream.data();
        nav.GoRoot();
        return block;
    }
    // The note numbers of a stream's note ons, in order.
    static std::vector<int> NotesOf(const uint8_t* data, uint32_t size)
    {
        std::vector<int> notes;
        // An event word keeps its kind in the low byte and the note number from bit 16 up, the
        // layout used wherever these tests take a word apart.
        for (const SPlainGroup& g : Groups(data, size))
            for (const SPlainEvent& e : g.events)
                if ((e.word & 0xFF) == kEventNoteOn) notes.push_back(int((e.word >> 16) & 0x7F));
        return notes;
    }

    // Compares two styles track by track, taking the pattern counts from the first one. Both must
    // have the same pattern layout, as the second is asked for the same indices.
    static void ExpectSameTracks(CNstArvoIfc& a, CNstArvoIfc& b)
    {
        for (int e = 0; e < kNstElementCount; ++e)
            for (int p = 0; p < a.GetElement(e)->patternCount; ++p)
                for (int t = 0; t < kNstTrackCount; ++t) {
                    SCOPED_TRACE(testing::Message()
                                 << "element " << e << " pattern " << p << " track " << t);
                    const CNstTrack& x = *a.GetTrack(e, p, t);
                    const CNstTrack& y = *b.GetTrack(e, p, t);
                    // The sizes are asserted first because the memcmp below reads x's size from
                    // both tracks; unequal sizes would let it run past the shorter one.
                    ASSERT_EQ(x.GetSize(), y.GetSize());
                    // An empty track skips memcmp, which requires valid pointers even for zero
                    // bytes.
                    EXPECT_TRUE(x.GetSize() == 0 ||
                                std::memcmp(x.GetData(), y.GetData(), x.GetSize()) == 0);
                    EXPECT_EQ(x.length, y.length);
                    EXPECT_EQ(x.firstByte, y.firstByte);
                    EXPECT_EQ(x.secondByte, y.secondByte);
                }
    }
};

// A track that has its own block, as long as its pattern plays it, is the simplest stored form.
// Check must answer 0 for it and leave the navigator at the root.
TEST_F(StyleRepairTest, PlainTreeNeedsNoNormalising)
{
    CNstArvoIfc s(NstStyleDefaults());
    const std::vector<uint8_t> notes = Stream({{0, {On(36)}}, {96, {Off(36)}}}, 1536);
    s.GetTrack(0, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 1536);
    auto nav = s.BuildChunk(false, 15);
    ASSERT_TRUE(nav);
    CNstChunkFixer fixer;
    EXPECT_EQ(fixer.Check(*nav, false), 0u);
    EXPECT_EQ(nav->GetDepth(), 0);
}

TEST_F(StyleRepairTest, IdenticalDrumTracksShareOneBlock)
{
    CNstArvoIfc s(NstStyleDefaults());
    auto nav = SharedDrumTree(s);
    ASSERT_TRUE(nav);
    ASSERT_EQ(PoolLeaves(*nav), 2);
    // Read before the merge, because the merge rewrites this very tree and the result needs
    // something to be compared with.
    CNstArvoIfc plain(NstStyleDefaults());
    ASSERT_TRUE(plain.ReadChunk(*nav));
    CNstChunkFixer fixer;
    // Two counts are packed in one word: the high half holds the blocks looked at, 2, and the low
    // half the blocks removed, 1.
    EXPECT_EQ(fixer.MergeIdenticalBlocks(*nav), (2u << 16) | 1u);
    EXPECT_EQ(nav->GetDepth(), 0);
    EXPECT_EQ(PoolLeaves(*nav), 1);
    const SNstBlockIndex index = Index(*nav);
    EXPECT_EQ(index.blockCount, 1);
    // Entries count blocks from 1. There is still one entry for each track's use, and both now
    // name block 1.
    EXPECT_EQ(index.entries, (std::vector<uint16_t>{1, 1}));

    uint32_t asked = 0;
    CNstArvoIfc back(NstStyleDefaults());
    ASSERT_TRUE(Load(*nav, back, &asked));
    // A shared block is no longer the plain form, so Check must ask for a buffer here although it
    // answers 0 for a tree in which each track has its own block.
    EXPECT_GT(asked, 0u);
    ExpectSameTracks(plain, back);
}

TEST_F(StyleRepairTest, BuildMergeCheckNormaliseReadGivesTheSameStyle)
{
    struct Row {
        const char* name;
        int copies;
        uint32_t trackLength;
    };
    // Track lengths 0 and 1 are selectors, not lengths: both stand for 200 notes over 6144 ticks,
    // and 1 also lays the notes out in equal bars. Larger values are real track lengths.
    const Row rows[] = {
        {"one track", 1, 3072},
        {"identical drum tracks", 6, 3072},
        {"short tracks in long patterns", 3, 768},
        {"blocks of 400 events", 2, 0},
        {"blocks of 400 events in equal bars", 4, 1},
    };
    for (const Row& row : rows)
        for (bool fill : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.name << (fill ? ", every field set" : ""));
            CNstArvoIfc s(NstStyleDefaults());
            if (fill) {
                ASSERT_TRUE(FillStyleFields(s));
            }
            const uint32_t length = row.trackLength > 1 ? row.trackLength : 6144;
            const std::vector<uint8_t> notes =
                row.trackLength > 1
                    ? Stream({{0, {On(36)}}, {96, {Off(36)}}, {400, {On(40)}}, {500, {Off(40)}}},
                             length)
                    : Notes(200, length, row.trackLength == 1);
            for (int i = 0; i < row.copies; ++i) {
                // Spreads the copies over three elements first, then over patterns, while the
                // track number advances too. Copy 4 goes to element 1, pattern 1, track 4.
                CNstElement& el = *s.GetElement(i % 3);
                el.GetPattern(i / 3)->length = 6144;
                el.GetPattern(i / 3)->GetTrack(i % 8)->SetStream(notes.data(),
                                                                 uint32_t(notes.size()), length);
            }
            auto nav = s.BuildChunk(false, 15);
            ASSERT_TRUE(nav);
            CNstArvoIfc plain(NstStyleDefaults());
            ASSERT_TRUE(plain.ReadChunk(*nav));
            CNstChunkFixer fixer;
            // Identical blocks are merged before the split, then once more after it, since cutting
            // a block into bars can produce pieces that equal each other.
            fixer.MergeIdenticalBlocks(*nav);
            const uint32_t split = fixer.SplitLongBlocks(*nav, 80);
            // The low half of the result counts the pieces added by cutting, so 400 events in one
            // block must make it nonzero.
            if (row.trackLength == 0) {
                EXPECT_GT(split & 0xFFFF, 0u);
            }
            if (row.trackLength == 1) {
                EXPECT_GT(split >> 16, 0u);
            }  // equal bars give equal pieces
            fixer.MergeIdenticalBlocks(*nav);
            CNstArvoIfc back(NstStyleDefaults());
            ASSERT_TRUE(Load(*nav, back));
            ExpectSameTracks(plain, back);
            // Every other field too: both build the same tree.
            auto a = plain.BuildChunk(false, 15);
            auto b = back.BuildChunk(false, 15);
            ASSERT_TRUE(a && b);
            // GetSize leaves out the chunk's own 8-byte header, so adding 8 covers the whole tree
            // from the start of the buffer.
            EXPECT_EQ(std::vector<uint8_t>(a->GetBuffer(), a->GetBuffer() + a->GetSize() + 8),
                      std::vector<uint8_t>(b->GetBuffer(), b->GetBuffer() + b->GetSize() + 8));
        }
}

TEST_F(StyleRepairTest, LongBlocksAreCutWhereTheChannelRests)
{
    // Each group holds a whole short note, so the channel rests after every
    // group unless the long note is held.
    struct Row {
        const char* name;
        int notes;
        bool heldNote;
        bool splits;
    };
    const Row rows[] = {
        {"100 events stay whole", 50, false, false},
        {"400 events", 200, false, true},
        {"400 events with a note held over the first bars", 200, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> groups;
        // Note on and note off share a group, so no note reaches from one group to the next and a
        // cut between two groups never leaves one hanging.
        for (int i = 0; i < row.notes; ++i)
            groups.push_back({uint32_t(i * 30), {On(60 + i % 12), Off(60 + i % 12)}});
        // Note 40 sounds from group 0 to group 100, at 100 * 30 = 3000 ticks. Until then the
        // channel doesn't rest, so the first possible cut comes after 3000.
        if (row.heldNote) {
            groups[0].second.push_back(On(40));
            groups[100].second.push_back(Off(40));  // at 3000
        }
        const uint32_t length = 6144;
        const std::vector<uint8_t> stream = Stream(groups, length);
        SNstTrackBlock block = Block(stream, length);
        CNstChannelState state;
        state.SetReferences();
        // The meter is packed as numerator in the high byte and denominator in the low one, here
        // 4/4. The result counts the extra pieces, so a block cut into four gives 3 and an uncut
        // one 0.
        const uint32_t extra = state.FindSplitPieces(block, (4 << 8) | 4, 80);
        EXPECT_EQ(extra > 0, row.splits);
        if (extra == 0) continue;
        EXPECT_EQ(extra + 1, block.pieces.size());
        uint32_t events = 0;
        std::vector<SPlainGroup> joined;
        for (size_t i = 0; i < block.pieces.size(); ++i) {
            const SNstSplitPiece& piece = block.pieces[i];
            // The last piece takes whatever is left over, so it has no lower bound. With the held
            // note the first piece holds at least 101 groups of two events plus the held on and
            // off, 204 events, which is beyond the upper bound.
            if (i + 1 < block.pieces.size() && !row.heldNote) {
                EXPECT_GE(piece.eventCount, 55u);
                EXPECT_LE(piece.eventCount, 165u);
            }
            if (row.heldNote && i > 0) {
                EXPECT_GT(piece.start, 3000u);
            }
            events += piece.eventCount;
            SNstTrackBlock cut;
            ASSERT_TRUE(state.ExtractPiece(block, i, cut));
            EXPECT_EQ(cut.length, piece.length);
            for (SPlainGroup g : Groups(cut.stream, cut.streamSize)) {
                // Each extracted piece closes with its own end of track. These are dropped,
                // because the joined list should hold only what the uncut stream played.
                if (g.events[0].word == Meta(kMetaEndOfTrack, {}).word) continue;
                // Times inside a piece count from the piece's own start, so the start is added
                // back: a group at 30 in a piece that starts at 1536 belongs at 1566.
                g.time += piece.start;
                joined.push_back(g);
            }
        }
        // The pieces' counts leave out the end of track while NstCountEvents includes it, hence
        // the one: 400 note events against 401.
        EXPECT_EQ(events + 1, NstCountEvents(stream.data(), uint32_t(stream.size())));
        std::vector<SPlainGroup> whole = Groups(stream.data(), uint32_t(stream.size()));
        whole.pop_back();  // end of track
        ASSERT_EQ(joined.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(joined[i].time, whole[i].time);
            EXPECT_EQ(joined[i].events.size(), whole[i].events.size());
        }
        // One past the last index must be refused. Passing the block as its own output does no
        // harm here, as the call is expected to fail and the block isn't used again.
        EXPECT_FALSE(state.ExtractPiece(block, block.pieces.size(), block));
    }
}

TEST_F(StyleRepairTest, CheckMendsAndBoundsBadTrees)
{
    enum Fault { kShortPattern, kHighReference, kEntryBeyondBlocks, kZeroLengthBlock };
    struct Row {
        const char* name;
        Fault fault;
        bool normalises;
    };
    const Row rows[] = {
        {"block longer than its play time", kShortPattern, false},
        {"reference number above 63", kHighReference, false},
        {"index entry beyond the blocks", kEntryBeyondBlocks, true},
        {"block of no length", kZeroLengthBlock, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNstArvoIfc s(NstStyleDefaults());
        const std::vector<uint8_t> notes = Notes(4, 3072);
        s.GetTrack(0, 0, 1)->SetStream(notes.data(), uint32_t(notes.size()), 3072);
        s.GetElement(0)->GetPattern(0)->length = 3072;
        auto nav = s.BuildChunk(false, 1);
        ASSERT_TRUE(nav);
        ASSERT_TRUE(GoToPattern(*nav, 0));
        SNstPatternLeaf leaf;
        ASSERT_TRUE(leaf.Parse(nav->GetData(), nav->GetSize()));
        // Holds the leaf's present bytes, which are written back after the switch. The two pattern
        // faults replace them; the index and block faults edit the tree directly and let the
        // pattern go back unchanged.
        std::vector<uint8_t> bytes(nav->GetData(), nav->GetData() + nav->GetSize());
        switch (row.fault) {
        case kShortPattern: {
            // Pattern length 1536 and a stream ending there: the block of 3072 plays half.
            CMemEncoder enc(false);
            const uint8_t ref[4] = {3, 0, 0, 0};
            SMidiEventNode* n = AllocEventNode();
            ASSERT_TRUE(SetMetaEvent(n->event, kMetaInternal, ref, 4));
            ASSERT_TRUE(enc.PutEvents(0, n));
            FreeEventChain(n);
            ASSERT_TRUE(enc.PutEndOfTrack(1536));
            ASSERT_TRUE(enc.Close());
            const std::vector<uint8_t> stream(enc.GetOutputStart(),
                                              enc.GetOutputStart() + enc.GetWrittenSize());
            leaf.stream = stream.data();
            leaf.streamSize = uint32_t(stream.size());
            leaf.length = 1536;
            // The leaf is written out inside this case because its stream pointer refers to a
            // vector that ends with the case. The leaf is parsed afresh before it's used again.
            bytes = leaf.Write();
            break;
        }
        case kHighReference: {
            CMemEncoder enc(false);
            // The second byte of this event is the reference number. Number 0 is the real one and
            // 70 lies above the limit of 63, both at time 0, so the check has a good and a bad
            // reference side by side.
            for (uint8_t r : {uint8_t(0), uint8_t(70)}) {
                const uint8_t ref[4] = {3, r, 0, 0};
                SMidiEventNode* n = AllocEventNode();
                ASSERT_TRUE(SetMetaEvent(n->event, kMetaInternal, ref, 4));
                ASSERT_TRUE(enc.PutEvents(0, n));
                FreeEventChain(n);
            }
            ASSERT_TRUE(enc.PutEndOfTrack(3072));
            ASSERT_TRUE(enc.Close());
            const std::vector<uint8_t> stream(enc.GetOutputStart(),
                                              enc.GetOutputStart() + enc.GetWrittenSize());
            leaf.stream = stream.data();
            leaf.streamSize = uint32_t(stream.size());
            bytes = leaf.Write();
            break;
        }
        case kEntryBeyondBlocks: {
            nav->GoRoot();
            ASSERT_TRUE(nav->Enter() && nav->Next() && nav->Enter());
            SNstBlockIndex index;
            ASSERT_TRUE(index.Parse(nav->GetData(), nav->GetSize()));
            // The number of entries stays the same, so the index keeps its size and can be written
            // over in place without a resize.
            index.entries[0] = 99;
            const std::vector<uint8_t> ib = index.Write();
            ASSERT_TRUE(nav->WriteData(ib.data(), uint32_t(ib.size()), 0));
            break;
        }
        case kZeroLengthBlock: {
            nav->GoRoot();
            ASSERT_TRUE(nav->Enter() && nav->Next() && nav->Enter() && nav->Next());
            // A block's data begins with its length in four bytes, so overwriting just these gives
            // length 0 and leaves the stream behind them as it was.
            const uint8_t zero[4] = {};
            ASSERT_TRUE(nav->WriteData(zero, 4, 0));
            break;
        }
        }
        // The index and block cases have moved the navigator into the pool, so the pattern has to
        // be found again before its bytes are written.
        ASSERT_TRUE(GoToPattern(*nav, 0));
        ASSERT_TRUE(nav->ResizeData(uint32_t(bytes.size())));
        ASSERT_TRUE(nav->WriteData(bytes.data(), uint32_t(bytes.size()), 0));

        uint32_t asked = 0;
        CNstArvoIfc back(NstPadDefaults());
        ASSERT_TRUE(Load(*nav, back, &asked));
        // Only the index fault calls for normalising. The other three are mended inside the stored
        // tree, which then reads directly, so Load succeeds in every row.
        EXPECT_EQ(asked != 0, row.normalises);
        if (row.fault == kShortPattern) {
            ASSERT_TRUE(GoToPattern(*nav, 0));
            ASSERT_TRUE(leaf.Parse(nav->GetData(), nav->GetSize()));
            EXPECT_EQ(leaf.length, 3072u);  // the pattern takes the block's length
        }
        if (row.fault == kHighReference) {
            // The bad reference must be dropped without harming the good one: track 1 comes back
            // with the size it was built with.
            EXPECT_EQ(back.GetTrack(0, 0, 1)->GetSize(), s.GetTrack(0, 0, 1)->GetSize());
        }
    }
}

TEST_F(StyleRepairTest, BlockStreamsAreCleanedKeepingTheLastTick)
{
    struct Row {
        const char* name;
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> groups;
        bool replaced;
    };
    // In the last row the release stands at 1536, the block's own length. The block's ticks run
    // from 0 to 1535, so that group lies just past its end.
    const Row rows[] = {
        {"clean block", {{0, {On(36)}}, {96, {Off(36)}}}, false},
        {"controller not allowed in blocks", {{0, {On(36), Cc(7, 90)}}, {96, {Off(36)}}}, true},
        {"note left sounding", {{0, {On(36)}}, {96, {On(38), Off(36)}}}, true},
        {"note off without its note", {{0, {Off(40)}}, {96, {On(36)}}, {200, {Off(36)}}}, true},
        {"group at the block's end moves a tick back", {{0, {On(36)}}, {1536, {Off(36)}}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNstArvoIfc s(NstStyleDefaults());
        const std::vector<uint8_t> clean = Stream({{0, {On(36)}}, {96, {Off(36)}}}, 1536);
        s.GetElement(0)->GetPattern(0)->length = 1536;
        s.GetTrack(0, 0, 0)->SetStream(clean.data(), uint32_t(clean.size()), 1536);
        // A second track with the same stream gives the pool a second block. Block 0 stays clean,
        // so the counts below show that only the dirtied block is replaced.
        s.GetTrack(0, 0, 1)->SetStream(clean.data(), uint32_t(clean.size()), 1536);
        auto nav = s.BuildChunk(false, 15);
        ASSERT_TRUE(nav);
        const std::vector<uint8_t> dirty = Stream(row.groups, 1536);
        SetBlockStream(*nav, 1, dirty);
        CNstChunkFixer fixer;
        // The high half counts the blocks looked at, 2, and the low half those replaced, so a
        // clean pool gives 2 << 16, or 131072.
        EXPECT_EQ(fixer.NormaliseBlockStreams(*nav), (2u << 16) | (row.replaced ? 1u : 0u));
        EXPECT_EQ(nav->GetDepth(), 0);
        std::vector<uint8_t> bytes;
        const SNstTrackBlock block = ReadBlock(*nav, 1, bytes);
        if (!row.replaced) {
            // A clean stream must come through byte for byte; an equivalent but newly encoded one
            // would fail here.
            EXPECT_EQ(bytes, dirty);
            continue;
        }
        CNstChannelState state;
        state.SetReferences();
        SNstTrackBlock again;
        // True means the block needed no change, so cleaning must reach its final form in a single
        // pass.
        EXPECT_TRUE(state.NormaliseBlock(block, again, true)) << "a cleaned block stays as it is";
        // Every note that sounds is released by the end.
        int sounding = 0;
        for (const SPlainGroup& g : Groups(block.stream, block.streamSize))
            for (const SPlainEvent& e : g.events) {
                if ((e.word & 0xFF) == kEventNoteOn) ++sounding;
                if ((e.word & 0xFF) == kEventNoteOff) --sounding;
                EXPECT_FALSE((e.word & 0xFF) == kEventControlChange &&
                             ((e.word >> 16) & 0x7F) == 7);
            }
        EXPECT_EQ(sounding, 0);
        EXPECT_EQ(fixer.NormaliseBlockStreams(*nav), 2u << 16) << "nothing left to clean";
    }
}

TEST_F(StyleRepairTest, StrictCheckFixesBlocksPlayedSeveralTimes)
{
    // A two-bar pattern plays a block whose length says one bar: loosely
    // the block plays twice (the tree needs normalising); strictly the block
    // takes the pattern's length and the tree reads as it is.
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "loose");
        CNstArvoIfc s(NstStyleDefaults());
        const std::vector<uint8_t> notes = Stream({{0, {On(36)}}, {96, {Off(36)}}}, 3072);
        s.GetElement(0)->GetPattern(0)->length = 3072;
        s.GetTrack(0, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 3072);
        auto nav = s.BuildChunk(false, 15);
        ASSERT_TRUE(nav);
        ASSERT_TRUE(GoToBlock(*nav, 0));
        // The length is stored with the high byte first: 0x0600 is 1536, half of the pattern's
        // 3072 ticks.
        const uint8_t oneBar[4] = {0, 0, 0x06, 0x00};
        ASSERT_TRUE(nav->WriteData(oneBar, 4, 0));
        nav->GoRoot();
        CNstChunkFixer fixer;
        // Check works on the stored tree itself, so the block is read back below to see which
        // length it was left with.
        const uint32_t asked = fixer.Check(*nav, strict);
        EXPECT_EQ(asked != 0, !strict);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ReadBlock(*nav, 0, bytes).length, strict ? 3072u : 1536u);
    }
}

TEST_F(StyleRepairTest, OldPadBlocksMoveTheirNotes)
{
    // Notes 36-59 go down an octave, 60-91 up three; the rest stay.
    const std::vector<int> played = {30, 35, 36, 59, 60, 91, 92, 100};
    // With the shifts worked out: 36 - 12 = 24, 59 - 12 = 47, 60 + 36 = 96 and 91 + 36 = 127, the
    // highest MIDI note. 35 and 92 lie just outside the moved ranges and pin their edges.
    const std::vector<int> moved = {30, 35, 24, 47, 96, 127, 92, 100};
    for (uint8_t version : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(testing::Message() << "block version " << int(version));
        CNstArvoIfc s(NstPadDefaults());
        s.styleKinds[0] = 3;
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> groups;
        for (size_t i = 0; i < played.size(); ++i) {
            // Each note is released 20 ticks before the next begins, and the last release falls at
            // 7 * 40 + 20 = 300, inside the 384 ticks of the pattern.
            groups.push_back({uint32_t(i * 40), {On(played[i])}});
            groups.push_back({uint32_t(i * 40 + 20), {Off(played[i])}});
        }
        const std::vector<uint8_t> notes = Stream(groups, 384);
        s.GetElement(0)->GetPattern(0)->length = 384;
        s.GetTrack(0, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 384);
        auto nav = s.BuildChunk(false, 1);
        ASSERT_TRUE(nav);
        ASSERT_TRUE(GoToBlock(*nav, 0));
        ASSERT_EQ(nav->GetHeader().id0, NstChunk::kLastBlockId);
        // The version sits in the chunk header, not in the block's data, and GetHeader gives
        // access to the header in the tree, so this assignment alone changes the stored block.
        nav->GetHeader().address[1] = version;
        nav->GoRoot();
        uint32_t asked = 0;
        CNstArvoIfc back(NstPadDefaults());
        ASSERT_TRUE(Load(*nav, back, &asked));
        EXPECT_GT(asked, 0u) << "a pad block under a pattern of version 0 is normalised";
        const CNstTrack& t = *back.GetTrack(0, 0, 0);
        // Both versions are normalised, but only version 0 has its notes moved; version 1 must
        // come back as it was played.
        EXPECT_EQ(NotesOf(t.GetData(), t.GetSize()), version == 0 ? moved : played);
    }
}

TEST_F(StyleRepairTest, SplitsPastThirtyOneReferencesStillReadBack)
{
    // Eight tracks of 400 events each in one pattern: cut into four pieces
    // each, the pattern ends with 32 references (traced, not refused).
    CNstArvoIfc s(NstStyleDefaults());
    s.GetElement(0)->GetPattern(0)->length = 6144;
    for (int t = 0; t < kNstTrackCount; ++t) {
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> groups;
        for (int i = 0; i < 200; ++i)
            groups.push_back({uint32_t(i * 30), {On(40 + (i + t) % 30), Off(40 + (i + t) % 30)}});
        const std::vector<uint8_t> notes = Stream(groups, 6144);
        s.GetTrack(0, 0, t)->SetStream(notes.data(), uint32_t(notes.size()), 6144);
    }
    auto nav = s.BuildChunk(false, 15);
    ASSERT_TRUE(nav);
    CNstArvoIfc plain(NstStyleDefaults());
    ASSERT_TRUE(plain.ReadChunk(*nav));
    CNstChunkFixer fixer;
    const uint32_t split = fixer.SplitLongBlocks(*nav, 80);
    // Four pieces from one block means three added, and eight tracks give 8 * 3 = 24.
    EXPECT_GE(split & 0xFFFF, 24u);
    ASSERT_TRUE(GoToPattern(*nav, 0));
    SNstPatternLeaf leaf;
    ASSERT_TRUE(leaf.Parse(nav->GetData(), nav->GetSize()));
    EXPECT_GT(leaf.references.size(), 31u);
    CNstArvoIfc back(NstStyleDefaults());
    ASSERT_TRUE(Load(*nav, back));
    ExpectSameTracks(plain, back);
}

TEST_F(StyleRepairTest, SplitWithoutRoomLeavesTheTreeWhole)
{
    CNstArvoIfc s(NstStyleDefaults());
    s.GetElement(0)->GetPattern(0)->length = 6144;
    const std::vector<uint8_t> notes = Notes(200, 6144);
    s.GetTrack(0, 0, 0)->SetStream(notes.data(), uint32_t(notes.size()), 6144);
    auto built = s.BuildChunk(false, 15);
    ASSERT_TRUE(built);
    // GetSize speaks of the current chunk, so the navigator must stand on the root for the copy
    // below to take in the whole tree.
    built->GoRoot();
    // The tree in a buffer of exactly its size: no room for the pieces.
    std::vector<uint8_t> tight(built->GetBuffer(), built->GetBuffer() + built->GetSize() + 8);
    const std::vector<uint8_t> before = tight;
    CChunkNav nav(tight.data(), tight.size());
    ASSERT_TRUE(nav.IsValid());
    ASSERT_EQ(nav.GetFree(), 0u);
    CNstChunkFixer fixer;
    // The split is all or nothing: when the pieces don't fit, it reports 0 and the buffer stays
    // equal to the copy taken beforehand, with no half-finished cut left in it.
    EXPECT_EQ(fixer.SplitLongBlocks(nav, 80), 0u);
    EXPECT_EQ(tight, before);
    // With room the same tree is split.
    EXPECT_GT(fixer.SplitLongBlocks(*built, 80) & 0xFFFF, 0u);
}

TEST_F(StyleRepairTest, NormaliseIntoTooSmallABufferFails)
{
    CNstArvoIfc s(NstStyleDefaults());
    auto nav = SharedDrumTree(s);
    ASSERT_TRUE(nav);
    CNstChunkFixer fixer;
    // The merge makes two tracks share a block. Normalising then has to give each its own block
    // again, so the result needs more room than the tree it starts from.
    ASSERT_EQ(fixer.MergeIdenticalBlocks(*nav) & 0xFFFF, 1u);
    nav->GoRoot();
    const uint32_t tree = nav->GetSize() + 8;
    // Taken before the table below calls Check, so the comparison in the loop covers Check as well
    // as Normalise.
    const std::vector<uint8_t> before(nav->GetBuffer(), nav->GetBuffer() + tree);
    struct Row {
        const char* name;
        uint32_t size;
        bool ok;
    };
    const Row rows[] = {
        {"smaller than the tree", tree - 1, false},
        {"the tree without room for its blocks", tree, false},
        {"the size the check asks for", fixer.Check(*nav, false), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> buffer(row.size);
        auto plain = fixer.Normalise(*nav, buffer.data(), row.size);
        EXPECT_EQ(plain != nullptr, row.ok);
        EXPECT_EQ(nav->GetDepth(), 0);
        EXPECT_EQ(std::vector<uint8_t>(nav->GetBuffer(), nav->GetBuffer() + tree), before)
            << "the source stays";
    }
}

// Every pattern of a style filled with tracks of two bars whose notes never
// repeat, stored as the container saves it: the long blocks are cut, so the
// pool holds several hundred blocks.
std::vector<uint8_t> ManyBlockStyle()
{
    CStyleContainer style(NstStyleDefaults(), nullptr, 0);
    uint32_t seed = 0;
    for (int e = 0; e < kNstElementCount; ++e)
        for (int p = 0; p < style.GetPatternCount(e); ++p) {
            EXPECT_TRUE(style.SetPatternBars(e, p, 2));
            // The seed goes on counting across tracks, patterns and elements, and it shifts both
            // the notes and the velocities, so the tracks differ and their blocks aren't merged
            // away.
            for (int t = 0; t < kNstTrackCount; ++t, ++seed) {
                CMemEncoder enc(false);
                // Steps of 48 over 3072 ticks give 64 notes, thus 128 events in each track.
                for (uint32_t at = 0, i = 0; at < 2 * 1536; at += 48, ++i) {
                    // Notes stay within 24 to 103: with seed 0, i = 1 gives 31 and i = 12 gives 24
                    // + 84 % 80 = 28.
                    const uint32_t note = 24 + (i * 7 + seed * 3) % 80;
                    // Adding 1 keeps the velocity between 1 and 127. MIDI takes a note on with
                    // velocity 0 as a note off.
                    const uint32_t velocity = 1 + (i + seed * 11) % 127;
                    SMidiEventNode* on = AllocEventNode();
                    on->event.eventWord = uint32_t(kEventNoteOn) | note << 16 | velocity << 24;
                    EXPECT_TRUE(enc.PutEvents(at - enc.GetCurrentTime(), on));
                    FreeEventChain(on);
                    SMidiEventNode* off = AllocEventNode();
                    off->event.eventWord = uint32_t(kEventNoteOff) | note << 16 | 64u << 24;
                    // Here the first argument is a plain delta: the release comes 24 ticks after
                    // its note on, which leaves another 24 ticks of rest before the next note.
                    EXPECT_TRUE(enc.PutEvents(24, off));
                    FreeEventChain(off);
                }
                EXPECT_TRUE(enc.PutEndOfTrack(2 * 1536));
                EXPECT_TRUE(enc.Close());
                style.GetStyle()->GetTrack(e, p, t)->SetStreamFrom(enc);
            }
        }
    std::vector<uint8_t> out;
    EXPECT_NE(style.Write(out, true, true), 0u);
    return out;
}

// The 64-bit FNV-1a hash, which takes each byte by xor before multiplying. The product is meant to
// overflow: unsigned arithmetic wraps modulo 2^64, so the value is the same on every platform.
uint64_t Digest(const uint8_t* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

TEST_F(StyleRepairTest, NormalisingManyBlocksGivesThePinnedTree)
{
    // The trees were pinned when the old blocks were deleted and the new
    // ones inserted one at a time; pool bytes after the blocks that form no
    // chunk stay where they are, behind the new blocks.
    const std::vector<uint8_t> junk = {0xEE, 0xEE, 0xEE};
    struct Row {
        const char* name;
        bool junk;
        uint32_t size;
        uint64_t digest;
    };
    // The sizes include the root's header and differ by 3, exactly the junk bytes. A deliberate
    // change to the stored form, or to what ManyBlockStyle builds, changes both digests.
    const Row rows[] = {
        {"the stored tree", false, 204206u, 5294220231651862317ull},
        {"bytes after the pool's blocks", true, 204209u, 11211001344595399271ull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> stored = ManyBlockStyle();
        // Gives the navigator three spare bytes behind the tree, just enough for the resize in the
        // junk row. Both rows get them, so they start from the same buffer.
        stored.resize(stored.size() + junk.size());
        CChunkNav nav(stored.data(), stored.size());
        ASSERT_TRUE(nav.IsValid());
        if (row.junk) {
            ASSERT_TRUE(nav.Enter() && nav.Next());
            const uint32_t pool = nav.GetSize();
            ASSERT_TRUE(nav.ResizeData(pool + uint32_t(junk.size())));
            // The pool's former size is the offset of the first new byte, so the junk lands
            // directly behind the last block.
            ASSERT_TRUE(nav.WriteData(junk.data(), uint32_t(junk.size()), pool));
        }
        // Three bytes can't hold an 8-byte chunk header, so the walk over the blocks ends before
        // the junk. The helper also brings the navigator back from the pool to the root.
        EXPECT_GT(PoolLeaves(nav), 300);
        CNstChunkFixer fixer;
        const uint32_t size = fixer.Check(nav, false);
        ASSERT_NE(size, 0u);
        std::vector<uint8_t> buffer(size);
        auto plain = fixer.Normalise(nav, buffer.data(), size);
        ASSERT_TRUE(plain);
        const SNstBlockIndex index = Index(*plain);
        EXPECT_GT(index.blockCount, 300);
        EXPECT_EQ(PoolLeaves(*plain), int(index.blockCount));
        plain->GoRoot();
        ASSERT_TRUE(plain->Enter() && plain->Next());
        const uint8_t* poolEnd = plain->GetData() + plain->GetSize();
        // Compares the pool's last three bytes with the junk and expects a match only in the row
        // that added it, so one line covers both rows.
        EXPECT_EQ(std::vector<uint8_t>(poolEnd - junk.size(), poolEnd) == junk, row.junk);
        plain->GoRoot();
        const uint32_t tree = plain->GetSize() + 8;
        EXPECT_EQ(tree, row.size);
        EXPECT_EQ(Digest(plain->GetBuffer(), tree), row.digest);
    }
}

TEST_F(StyleRepairTest, MissingPartsChangeNothing)
{
    // A root with only a style info leaf.
    std::vector<uint8_t> tree = {1, 5, 0, 0, 0, 0, 0, 9, 1, 0, 0, 8, 0, 0, 0, 1, 0};
    const std::vector<uint8_t> before = tree;
    CChunkNav nav(tree.data(), tree.size());
    CNstChunkFixer fixer;
    EXPECT_EQ(fixer.Check(nav, false), 0u);
    EXPECT_EQ(fixer.MergeIdenticalBlocks(nav), 0u);
    EXPECT_EQ(fixer.SplitLongBlocks(nav, 80), 0u);
    EXPECT_EQ(tree, before);
    // With no element to take a meter from, the answer falls back to 4/4, packed as 1028.
    EXPECT_EQ(CNstChunkFixer::GetSplitMeter(nav), (4 << 8) | 4);
}

TEST_F(StyleRepairTest, SplitMeterOfTheFirstElement)
{
    CNstArvoIfc s(NstStyleDefaults());
    s.GetElement(0)->numerator = 3;
    s.GetElement(0)->exponent = 3;
    auto nav = s.BuildChunk(false, 15);
    ASSERT_TRUE(nav);
    // The exponent is a power of two: 3 stands for 2^3 = 8, so the meter is 3/8, packed as 3 * 256
    // + 8 = 776.
    EXPECT_EQ(CNstChunkFixer::GetSplitMeter(*nav), (3 << 8) | 8);
}

TEST_F(StyleRepairTest, SilentBlockPlayedOverALongSpanEnds)
{
    // A block of one tick without a channel event, its reference restarted
    // far into the pattern (the check counts only the last start): the
    // normaliser plays nothing pass after pass and must stop at once.
    const uint32_t late = 0x0FFFFF00u;
    CNstArvoIfc s(NstPadDefaults());
    const std::vector<uint8_t> notes = Notes(4, 1536);
    s.GetTrack(0, 0, 1)->SetStream(notes.data(), uint32_t(notes.size()), 1536);
    auto nav = s.BuildChunk(false, 1);
    ASSERT_TRUE(nav);
    const std::vector<uint8_t> silent = Stream({}, 1);
    SetBlockStream(*nav, 0, silent);
    ASSERT_TRUE(GoToBlock(*nav, 0));
    // SetBlockStream keeps the block's length field, so the length of 1 has to be written
    // separately to agree with the new stream.
    const uint8_t oneTick[4] = {0, 0, 0, 1};
    ASSERT_TRUE(nav->WriteData(oneTick, 4, 0));

    ASSERT_TRUE(GoToPattern(*nav, 0));
    SNstPatternLeaf leaf;
    ASSERT_TRUE(leaf.Parse(nav->GetData(), nav->GetSize()));
    CMemEncoder enc(false);
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> refs = {
        {0, {3, 0, 0, 0}}, {late, {3, 0, 0, 0}}, {late, {4, 5}}};
    for (const auto& r : refs) {
        SMidiEventNode* n = AllocEventNode();
        ASSERT_TRUE(SetMetaEvent(n->event, kMetaInternal, r.second.data(), int(r.second.size())));
        // The last two events share a time, so the third delta is 0 and only the second spans the
        // long gap.
        ASSERT_TRUE(enc.PutEvents(r.first - enc.GetCurrentTime(), n));
        FreeEventChain(n);
    }
    ASSERT_TRUE(enc.PutEndOfTrack(late + 1));
    ASSERT_TRUE(enc.Close());
    const std::vector<uint8_t> stream(enc.GetOutputStart(),
                                      enc.GetOutputStart() + enc.GetWrittenSize());
    leaf.stream = stream.data();
    leaf.streamSize = uint32_t(stream.size());
    // One tick more than the last start, so the restarted block has just enough room to play once.
    leaf.length = late + 1;
    const std::vector<uint8_t> bytes = leaf.Write();
    ASSERT_TRUE(nav->ResizeData(uint32_t(bytes.size())));
    ASSERT_TRUE(nav->WriteData(bytes.data(), uint32_t(bytes.size()), 0));

    uint32_t asked = 0;
    CNstArvoIfc back(NstPadDefaults());
    ASSERT_TRUE(Load(*nav, back, &asked));
    EXPECT_NE(asked, 0u);
    // A block without channel events leaves nothing to store, so the track must come back empty
    // rather than as a very long silent stream.
    EXPECT_TRUE(back.GetTrack(0, 0, 1)->empty);
}

}  // namespace
