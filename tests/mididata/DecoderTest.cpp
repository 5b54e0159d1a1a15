// The decoder framework: a stream decoder over a scripted source (rescaling,
// waiting, grouping), decorators, and the photo lists.
#include "CodecTestSupport.h"

#include <deque>

namespace {

// A source of (result, delta, event) steps; after the script: the end.
class CScriptDecoder : public CDecStream {
public:
    // One scripted answer. The delta and event count only when result is kReadEvent; for other
    // results ReadEvent leaves its arguments alone.
    struct SStep {
        int result;
        uint32_t delta;
        SPlainEvent event;
    };

    // After the script the source answers afterwards (the end, or never any data).
    CScriptDecoder(uint32_t ticksPerQuarter, std::vector<SStep> steps, int afterwards = kReadEnd)
        : CDecStream(ticksPerQuarter), m_steps(std::move(steps)), m_afterwards(afterwards)
    {}

    int ReadEvent(uint32_t& delta, SMidiEvent& event) override
    {
        // Once the script is used up, every further read gives the same answer, so a source can
        // stay at its end or stay without data for good.
        if (m_next >= m_steps.size()) return m_afterwards;
        // The index moves on for a not-yet step too, so one such step stands for exactly one poll
        // without data.
        const SStep& s = m_steps[m_next++];
        if (s.result == kReadEvent) {
            delta = s.delta;
            CodecTest::Fill(event, s.event);
        }
        return s.result;
    }
    bool Rewind() override
    {
        // Only the index goes back, so the same script plays again from its first step.
        m_next = 0;
        return true;
    }

private:
    std::vector<SStep> m_steps;
    int m_afterwards;
    size_t m_next = 0;
};

// Helpers that build script steps. The delta given to Ev is in the source's own ticks, before the
// decoder rescales it.
class DecoderTest : public CodecTest {
protected:
    static CScriptDecoder::SStep Ev(uint32_t delta, SPlainEvent e)
    {
        return {CDecStream::kReadEvent, delta, e};
    }
    static CScriptDecoder::SStep NotYet() { return {CDecStream::kReadNotYet, 0, {}}; }
    static SPlainEvent Eot() { return Meta(0x2F, {}); }
    // The event the decoder makes up to fill time while its source has no data; the waiting test
    // compares groups with it.
    static SPlainEvent Null() { return Meta(0x7E, {0}); }
};

// A source delta is multiplied by 384 and divided by the source's ticks per quarter; 0 means the
// ticks are taken as they are. The fraction left over must carry into the next delta. At 25 per
// quarter one tick is 15.36, so the running sums 15.36, 30.72 and 46.08 give 15, 30 and 46, where
// rounding each delta down alone would give 45.
TEST_F(DecoderTest, RescalesTo384TicksPerQuarter)
{
    struct SRow {
        const char* name;
        uint32_t ticks;
        std::vector<uint32_t> deltas;
        std::vector<uint32_t> times;
    } rows[] = {
        {"96 per quarter", 96, {24, 1}, {96, 100}},
        {"25 per quarter: remainders carry", 25, {1, 1, 1}, {15, 30, 46}},
        {"no rescaling", 0, {7, 3}, {7, 10}},
        {"largest file delta at 96 per quarter", 96, {0x0FFFFFFF}, {0x3FFFFFFC}},
        {"largest file delta at 480 per quarter", 480, {0x0FFFFFFF}, {214748364}},
        {"a delta beyond 31 bits without rescaling stops at the largest",
         0,
         {0xFFFFFFFF},
         {0x7FFFFFFF}},
        {"a delta beyond 31 bits at 1 per quarter stops at the largest",
         1,
         {0x00800000},
         {0x7FFFFFFF}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CScriptDecoder::SStep> steps;
        for (size_t i = 0; i < row.deltas.size(); ++i)
            steps.push_back(Ev(row.deltas[i], Channel(4, 0, int(i), 0)));
        // The end of track comes at the same time as the last event but is of another class, so it
        // makes a group of its own. That is the extra 1 in the expected count.
        steps.push_back(Ev(0, Eot()));
        CScriptDecoder dec(row.ticks, steps);
        const std::vector<SPlainGroup> groups = ReadAll(dec);
        ASSERT_EQ(groups.size(), row.times.size() + 1) << "and the end of track";
        for (size_t i = 0; i < row.times.size() && i < groups.size(); ++i)
            EXPECT_EQ(groups[i].time, row.times[i]) << i;
        EXPECT_TRUE(dec.IsAtEnd());
    }
}

// A group is a run of events with the same time and class. The six steps make five groups: one
// event at 5, the meta event, one event again, two events at 15, and the end of track. The two
// events of kind 3 stay apart although their times are equal, because the meta event stands
// between them.
TEST_F(DecoderTest, GroupsByTimeAndClass)
{
    CScriptDecoder dec(0, {Ev(5, Channel(3, 0, 7, 1)), Ev(0, Meta(0x51, {1, 2, 3})),
                           Ev(0, Channel(3, 0, 8, 1)), Ev(10, Channel(4, 0, 1, 0)),
                           Ev(0, Channel(4, 0, 2, 0)), Ev(0, Eot())});
    // Begin returns the delta to the first group. Each GetNextEvent then hands out the group
    // already announced and returns the delta to the one after it.
    EXPECT_EQ(dec.Begin(), 5);
    SMidiEventNode* chain = nullptr;
    EXPECT_EQ(dec.GetNextEvent(chain), 0) << "a class change at one time gives delta 0";
    FreeEventChain(chain);
    EXPECT_EQ(dec.GetNextEvent(chain), 0);
    FreeEventChain(chain);
    EXPECT_EQ(dec.GetNextEvent(chain), 10);
    FreeEventChain(chain);
    // Both events at time 15 come in one chain; the 0 is the distance to the end of track at that
    // same time.
    EXPECT_EQ(dec.GetNextEvent(chain), 0);
    EXPECT_EQ(PlainChain(chain).size(), 2u);
    FreeEventChain(chain);
    EXPECT_EQ(dec.GetNextEvent(chain), -1) << "a chain ending with the end of track";
    EXPECT_EQ(PlainChain(chain), std::vector<SPlainEvent>{Eot()});
    FreeEventChain(chain);
    EXPECT_TRUE(dec.IsAtEnd());
}

// Here the end of track has the time and class of the meta event before it, so both share a chain.
// No group follows, hence -1 on the very first call.
TEST_F(DecoderTest, ChainEndingWithEndOfTrackReturnsMinusOne)
{
    CScriptDecoder dec(0, {Ev(5, Meta(0x51, {1, 2, 3})), Ev(0, Eot())});
    dec.Begin();
    SMidiEventNode* chain = nullptr;
    EXPECT_EQ(dec.GetNextEvent(chain), -1);
    EXPECT_EQ(PlainChain(chain).size(), 2u);
    FreeEventChain(chain);
    EXPECT_TRUE(dec.IsAtEnd());
}

TEST_F(DecoderTest, WaitingGivesNullEventsUpToTheLimit)
{
    CScriptDecoder dec(96, {Ev(0, Channel(4, 0, 1, 0)), NotYet(), NotYet(),
                            Ev(60, Channel(4, 0, 2, 0)), Ev(0, Eot())});
    // Step 24 source ticks (96 ours), limit 96 (4 steps).
    const std::vector<SPlainGroup> groups = ReadAll(dec);
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[1], (SPlainGroup{96, {Null()}}));
    EXPECT_EQ(groups[2], (SPlainGroup{192, {Null()}}));
    // 60 source ticks, 48 of them already given out while waiting.
    EXPECT_EQ(groups[3].time, 240u);

    CScriptDecoder never(
        96, {Ev(0, Channel(4, 0, 1, 0)), NotYet(), NotYet(), NotYet(), NotYet(), NotYet()});
    // A step of 24 and a limit of 96 leave room for three null events before the fourth reaches
    // the limit.
    never.SetWaitTimes(24, 96);
    // Null events at 24, 48 and 72 ticks; the one at the limit fails and
    // the group read ahead goes with it.
    EXPECT_EQ(ReadAll(never).size(), 3u);
    EXPECT_EQ(never.GetState(), CDecStream::kFailed);
}

// With both wait times 0 the decoder makes no null events. It can't know whether the group at time
// 3 is complete until it sees the next event, so it gives no chain and repeats the same delta.
TEST_F(DecoderTest, WaitingWithoutNullEventsHolds)
{
    CScriptDecoder dec(0, {Ev(3, Channel(4, 0, 1, 0)), NotYet(), NotYet()});
    dec.SetWaitTimes(0, 0);
    dec.Begin();
    SMidiEventNode* chain = nullptr;
    EXPECT_EQ(dec.GetNextEvent(chain), 3) << "the held delta stays";
    EXPECT_EQ(chain, nullptr);
    EXPECT_TRUE(dec.IsHeld());
    EXPECT_EQ(dec.GetAbsoluteTime(), 3u);
    EXPECT_EQ(dec.GetNextEvent(chain), 3);
    EXPECT_EQ(dec.GetAbsoluteTime(), 3u) << "time does not advance while held";
}

TEST_F(DecoderTest, SpinFlagPollsOnceMore)
{
    {
        SCOPED_TRACE("data on the second poll: no null event");
        CScriptDecoder dec(
            0, {Ev(0, Channel(4, 0, 1, 0)), NotYet(), Ev(10, Channel(4, 0, 2, 0)), Ev(0, Eot())});
        dec.SetSpinWait(true);
        // The channel events at 0 and 10 and the end of track. A null event between them would
        // make it four.
        EXPECT_EQ(ReadAll(dec).size(), 3u);
    }
    {
        SCOPED_TRACE("never any data: acts as without the flag and ends");
        CScriptDecoder dec(0, {Ev(0, Channel(4, 0, 1, 0))}, CDecStream::kReadNotYet);
        dec.SetSpinWait(true);
        // Null events every 96 ticks up to the limit of 1536, then the end.
        EXPECT_EQ(ReadAll(dec).size(), 15u);
        EXPECT_EQ(dec.GetState(), CDecStream::kFailed);
    }
}

// ReadNextInto works event by event, without grouping: it gives the event read ahead before and
// returns the delta to the next. So the 2 comes with the first event, and the 0 with the SysEx is
// the delta of the end of track.
TEST_F(DecoderTest, ReadNextIntoMovesTheCurrentEvent)
{
    CScriptDecoder dec(0,
                       {Ev(1, Channel(4, 0, 1, 0)), Ev(2, SysEx({0xF0, 1, 0xF7})), Ev(0, Eot())});
    EXPECT_EQ(dec.Start(), 1);
    SMidiEvent e;
    EXPECT_EQ(dec.ReadNextInto(e), 2);
    EXPECT_EQ(Plain(e), Channel(4, 0, 1, 0));
    EXPECT_EQ(dec.ReadNextInto(e), 0);
    EXPECT_EQ(Plain(e), SysEx({0xF0, 1, 0xF7}));
    EXPECT_EQ(dec.ReadNextInto(e), -1) << "at the end of track";
    EXPECT_TRUE(dec.IsAtEnd());
    // The caller owns what was moved into e and has to release it when done.
    ReleaseEventData(e);
}

TEST_F(DecoderTest, DecoratorForwardsAndKeepsItsOwnTime)
{
    std::vector<uint8_t> bytes = Encode({{5, {Channel(4, 0, 1, 0)}}, {9, {Eot()}}});
    CDecDecorator dec(std::make_unique<CDecProp>(bytes.data(), uint32_t(bytes.size()), 9u));
    EXPECT_EQ(ReadAll(dec), (std::vector<SPlainGroup>{{5, {Channel(4, 0, 1, 0)}}, {9, {Eot()}}}));
    EXPECT_EQ(dec.GetEndTime(), 9);
    // With a single decorator the innermost decoder is the one directly inside it.
    EXPECT_EQ(dec.GetInnermost(), dec.GetDecoder());
    // Ownership passes to the caller here. The decorator stays usable without a decoder and
    // reports the end.
    std::unique_ptr<CDecBase> taken = dec.TakeDecoder();
    EXPECT_EQ(dec.GetDecoder(), nullptr);
    EXPECT_TRUE(dec.IsAtEnd());
}

// ---- photos -------------------------------------------------------------------------

class CCounter : public CPhotogenic {
public:
    explicit CCounter(bool photogenic = true) : m_photogenic(photogenic) {}
    int GetPhotoSize(uint32_t) override { return 4; }
    // A refusal stops before Put, so nothing is written into the photo.
    bool TakePhoto(CPhoto& photo, uint32_t) override { return !refuse && photo.Put(&value, 4); }
    bool RestorePhoto(CPhoto& photo, uint32_t) override { return photo.Get(&value, 4); }
    bool CanTakePhoto() const override { return m_photogenic; }

    uint32_t value = 0;
    bool refuse = false;

private:
    bool m_photogenic;
};

TEST_F(DecoderTest, PhotosStayInKeyOrderAndRestore)
{
    CPhotosList list;
    CCounter c;
    list.AddParticipant(&c);
    // The keys come out of order on purpose, and each value is its key plus 1, so a restored value
    // tells which photo it came from.
    for (uint32_t key : {300u, 100u, 200u}) {
        c.value = key + 1;
        ASSERT_TRUE(list.TakePhoto(key));
    }
    EXPECT_EQ(list.GetNthKey(0), 100);
    EXPECT_EQ(list.GetNthKey(1), 200);
    EXPECT_EQ(list.GetNthKey(2), 300);
    EXPECT_EQ(list.GetNthKey(3), -1);
    EXPECT_EQ(list.GetLastKey(), 300);
    // Replaces the 201 stored for key 200; the count stays at 3.
    c.value = 999;
    ASSERT_TRUE(list.TakePhoto(200)) << "the same key replaces the photo";
    EXPECT_EQ(list.GetPhotoCount(), 3);

    struct SRow {
        const char* name;
        int64_t (*restore)(CPhotosListBase&);
        int64_t key;
        uint32_t value;
    } rows[] = {
        {"at or before 250", [](CPhotosListBase& l) { return l.RestoreAtOrBefore(250); }, 200, 999},
        {"at or before 40: none", [](CPhotosListBase& l) { return l.RestoreAtOrBefore(40); }, -1,
         0},
        {"nth 2", [](CPhotosListBase& l) { return l.RestoreNth(2); }, 300, 301},
        {"nth 5: none", [](CPhotosListBase& l) { return l.RestoreNth(5); }, -1, 0},
        {"key 100", [](CPhotosListBase& l) { return l.RestoreKey(100); }, 100, 101},
        {"key 150: none", [](CPhotosListBase& l) { return l.RestoreKey(150); }, -1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared before each row, so a restore that finds nothing must leave the 0 in place.
        c.value = 0;
        EXPECT_EQ(row.restore(list), row.key);
        EXPECT_EQ(c.value, row.value);
    }

    list.FreeBuffers();
    EXPECT_EQ(list.RestoreAtOrBefore(250), -1) << "a failed restore is not key 0";
    // The stored photos hold data of the first participant only and would not fit the new set.
    CCounter other;
    list.AddParticipant(&other);
    EXPECT_EQ(list.GetPhotoCount(), 0) << "a new participant discards the photos";
}

// Key 0 counts as a place to start from, even with no photo there. So 70 in an empty list gives
// 70, and 40 gives 40 although the photo at 100 is 60 away. Photos on either side count: 250 is
// 150 past 100 but only 50 short of 300.
TEST_F(DecoderTest, DistanceToNearest)
{
    CPhotosList list;
    CCounter c;
    list.AddParticipant(&c);
    EXPECT_EQ(list.DistanceToNearest(70), 70u);
    ASSERT_TRUE(list.TakePhoto(100));
    ASSERT_TRUE(list.TakePhoto(300));
    const struct {
        uint32_t key, distance;
    } rows[] = {{180, 80}, {250, 50}, {400, 100}, {40, 40}, {300, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(list.DistanceToNearest(row.key), row.distance) << row.key;
}

TEST_F(DecoderTest, RefusalsTakeNoPhoto)
{
    CPhotosList list;
    CCounter shy(false);
    list.AddParticipant(&shy);
    // A single participant that can't be photographed makes the size -1 and stops every kind of
    // photo.
    EXPECT_EQ(list.GetPhotoSize(), -1);
    EXPECT_FALSE(list.TakePhoto(10));
    EXPECT_EQ(list.TakeDetachedPhoto(10), nullptr);
    EXPECT_EQ(list.RemoveParticipant(&shy), 0);
    EXPECT_EQ(list.RemoveParticipant(&shy), -1);

    CCounter c;
    list.AddParticipant(&c);
    ASSERT_TRUE(list.TakePhoto(10));
    c.refuse = true;
    EXPECT_FALSE(list.TakePhoto(10)) << "a reused photo whose refill fails loses its buffer";
    // The record for key 10 stays in the list without data, so restoring it fails while the count
    // below is still 1. The failed photo at the new key 20 adds no record.
    EXPECT_EQ(list.RestoreKey(10), -1);
    EXPECT_FALSE(list.TakePhoto(20));
    EXPECT_EQ(list.GetPhotoCount(), 1);
}

}  // namespace
