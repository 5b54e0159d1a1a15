/*
 * Checks the pool that hands out event nodes, the chains built from them, and the pending event
 * records. Nodes come from blocks of 8192 and link to each other through handles, while events
 * such as chords and SysEx keep their data in counted blocks of a second pool. A node and its data
 * are therefore given back separately, and most tests compare free counts or reference counts to
 * see that both happened exactly once. The last tests run the start-up, shut-down and reset steps
 * that make and destroy these pools.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "EventTestSupport.h"
#include "mididata/MStream.h"
#include "mididata/PendingEvents.h"
#include "mididata/RTClassList.h"

namespace {

class EventNodePoolTest : public EventPoolTest {
protected:
    // A chain of new nodes, each event made by one builder.
    static SMidiEventNode* MakeChain(const std::vector<std::function<void(SMidiEvent&)>>& builders)
    {
        SMidiEventNode* first = nullptr;
        SMidiEventNode* last = nullptr;
        for (const auto& build : builders) {
            SMidiEventNode* node = AllocEventNode();
            // When the pool runs out the chain built so far is returned, still properly ended.
            // Callers that depend on the full chain check its length.
            if (!node) return first;
            build(node->event);
            if (last)
                last->SetNext(node);
            else
                first = node;
            last = node;
        }
        return first;
    }

    static int Length(const SMidiEventNode* first)
    {
        int n = 0;
        for (; first; first = first->GetNext()) ++n;
        return n;
    }

    static int FreeNodes() { return CEventNodePool::GetInstance().GetFreeCount(); }
};

// The key goes into bits 16 to 23 and the value 100 into the top byte, so key 60 adds 0x003C0000
// and 0x64000000. Such an event fits in its word and needs no data block.
std::function<void(SMidiEvent&)> Note(int key)
{
    return [key](SMidiEvent& e) {
        e.eventWord = uint32_t(kEventNoteOn) | uint32_t(key) << 16 | 100u << 24;
    };
}

// Makes an event that owns a small data block, which gives the tests something to leak or release
// twice.
std::function<void(SMidiEvent&)> Chord(uint32_t code)
{
    return [code](SMidiEvent& e) { ASSERT_TRUE(MakeShortChordEvent(e, code)); };
}

std::function<void(SMidiEvent&)> SysEx(std::vector<uint8_t> bytes)
{
    // The bytes are captured by value, because the builder runs later, when the argument is gone.
    return [bytes](SMidiEvent& e) {
        uint8_t* p = e.InitSysEx(int(bytes.size()));
        ASSERT_NE(p, nullptr);
        std::copy(bytes.begin(), bytes.end(), p);
        // The block is sealed only after all its bytes have been written.
        CSmallBlockPool::Seal(p);
    };
}

TEST_F(EventNodePoolTest, StartsWithOneBlockOfEmptyNodes)
{
    InitEventNodePool();
    CEventNodePool& pool = CEventNodePool::GetInstance();
    EXPECT_EQ(pool.GetBlockCount(), 1);
    EXPECT_EQ(pool.GetNodeCount(), 8192);
    EXPECT_EQ(pool.GetFreeCount(), 8192);

    SMidiEventNode* node = AllocEventNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->event.IsEmpty());
    EXPECT_EQ(node->next, 0u);
    EXPECT_EQ(pool.GetFreeCount(), 8191);
    EXPECT_EQ(pool.FromHandle(pool.ToHandle(node)), node);
    // Handle 0 means no node, so no real node may have it; this is also why a new node's next is
    // 0.
    EXPECT_NE(pool.ToHandle(node), 0u);
    SMidiEvent outside;
    // An address that lies in none of the pool's blocks has no handle.
    EXPECT_EQ(pool.ToHandle(reinterpret_cast<SMidiEventNode*>(&outside)), 0u);
    EXPECT_EQ(pool.FromHandle(0), nullptr);
    // With one block only the handles for its 8192 nodes are valid; this one lies far past them.
    EXPECT_EQ(pool.FromHandle(8192 * 5 + 1), nullptr);
    ReturnEventChain(node);
}

// ReleaseEvent looks at the class of the first event only.
TEST_F(EventNodePoolTest, ChainReleaseByClass)
{
    struct SRow {
        const char* name;
        std::vector<std::function<void(SMidiEvent&)>> events;
        bool releasesData;
    };
    // Meta and SysEx chains have their data released along with the nodes. Note chains take the
    // short way and only give the nodes back.
    const SRow rows[] = {
        {"meta chain", {Chord(1), Chord(2), Chord(3)}, true},
        {"sysex chain", {SysEx({0xF0, 1, 2, 3, 4, 0xF7}), SysEx({0xF0, 0xF7})}, true},
        {"note chain", {Note(60), Note(64), Note(67)}, false},
        {"single note", {Note(1)}, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int freeBefore = FreeNodes();
        const int blocksBefore = CSmallBlockPool::GetInstance().GetFreeSmallCount();
        SMidiEventNode* chain = MakeChain(row.events);
        ASSERT_EQ(Length(chain), int(row.events.size()));
        std::vector<SMidiEventNode*> nodes;
        std::vector<uint32_t> words;
        // Nodes and words are noted before the release, as the links can't be followed afterwards.
        // The nodes themselves stay readable because their memory remains in the pool.
        for (SMidiEventNode* n = chain; n; n = n->GetNext()) {
            nodes.push_back(n);
            words.push_back(n->event.eventWord);
        }
        ReleaseEvent(chain);
        EXPECT_EQ(FreeNodes(), freeBefore);
        EXPECT_EQ(CSmallBlockPool::GetInstance().GetFreeSmallCount(), blocksBefore);
        for (size_t i = 0; i < nodes.size(); ++i) {
            // A released event is empty; a returned one is left as it was.
            if (row.releasesData)
                EXPECT_TRUE(nodes[i]->event.IsEmpty());
            else
                EXPECT_EQ(nodes[i]->event.eventWord, words[i]);
        }
    }
    // All three ways of giving back a chain accept a null one.
    ReleaseEvent(nullptr);
    FreeEventChain(nullptr);
    ReturnEventChain(nullptr);
}

TEST_F(EventNodePoolTest, FreeEventChainReleasesEveryEvent)
{
    // The note comes first on purpose. ReleaseEvent would judge the chain by it and leave the
    // chord's block behind, while FreeEventChain looks at every event.
    SMidiEventNode* chain = MakeChain({Note(60), Chord(7)});
    FreeEventChain(chain);  // the fixture checks the chord's block came back
}

TEST_F(EventNodePoolTest, CloneSharesBlocksInNewNodes)
{
    SMidiEventNode* chain = MakeChain({Chord(1), Chord(2), Note(5)});
    SMidiEventNode* copy = CloneEventList(chain);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Length(copy), 3);
    for (SMidiEventNode *a = chain, *b = copy; a; a = a->GetNext(), b = b->GetNext()) {
        EXPECT_NE(a, b);
        EXPECT_EQ(a->event.eventWord, b->event.eventWord);
        // Equal data words mean the clone points to the same block; only the nodes are new.
        EXPECT_EQ(a->event.dataWord, b->event.dataWord);
    }
    EXPECT_EQ(RefCount(chain->event), 2);
    FreeEventChain(chain);
    // Freeing the original drops just its own share, so the chord can still be read through the
    // copy.
    EXPECT_EQ(RefCount(copy->event), 1);
    EXPECT_EQ(GetMetaChord(copy->event), 1u);
    FreeEventChain(copy);
    EXPECT_EQ(CloneEventList(nullptr), nullptr);
}

TEST_F(EventNodePoolTest, MoreThanOneBlockOfNodesGrowsThePool)
{
    std::vector<SMidiEventNode*> nodes;
    // Ten more than a block holds, so the pool has to grow once. Of the 16384 nodes 8202 are then
    // in use, which leaves 8182, or 8192 - 10, free.
    for (int i = 0; i < CEventNodePool::kBlockNodes + 10; ++i) {
        SMidiEventNode* node = AllocEventNode();
        ASSERT_NE(node, nullptr);
        nodes.push_back(node);
    }
    CEventNodePool& pool = CEventNodePool::GetInstance();
    EXPECT_EQ(pool.GetBlockCount(), 2);
    EXPECT_EQ(pool.GetNodeCount(), 2 * 8192);
    EXPECT_EQ(pool.GetFreeCount(), 8192 - 10);
    // Links cross the blocks.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->SetNext(nodes[i + 1]);
    // The link from the last node of the first block to the first one taken from the second.
    EXPECT_EQ(nodes[8191]->GetNext(), nodes[8192]);
    EXPECT_EQ(Length(nodes.front()), 8192 + 10);
    ReturnEventChain(nodes.front());
    EXPECT_EQ(pool.GetFreeCount(), 2 * 8192);
}

TEST_F(EventNodePoolTest, InjectedAllocationFailureGivesNull)
{
    CEventNodePool::SetGrowthFailureForTest(true);
    // No first block either: the pool starts empty and every allocation fails.
    EXPECT_EQ(AllocEventNode(), nullptr);
    EXPECT_EQ(CEventNodePool::GetInstance().GetBlockCount(), 0);
    CEventNodePool::SetGrowthFailureForTest(false);

    SMidiEventNode* chain = MakeChain({Chord(1), Chord(2), Chord(3)});
    ASSERT_EQ(Length(chain), 3);
    // Take all but two nodes, then forbid growth.
    std::vector<SMidiEventNode*> taken;
    while (FreeNodes() > 2) taken.push_back(AllocEventNode());
    CEventNodePool::SetGrowthFailureForTest(true);
    // Two nodes left for a chain of three: the clone fails and gives back
    // what it took.
    EXPECT_EQ(CloneEventList(chain), nullptr);
    // The clone got two nodes, found none for the third event, and gave both back. The count of 1
    // below shows that it also dropped its shares in the chords.
    EXPECT_EQ(FreeNodes(), 2);
    EXPECT_EQ(RefCount(chain->event), 1);
    // The last two nodes can still be had with growth forbidden. Only the request after them
    // fails, and the pool stays at one block.
    taken.push_back(AllocEventNode());
    taken.push_back(AllocEventNode());
    EXPECT_NE(taken.back(), nullptr);
    EXPECT_EQ(AllocEventNode(), nullptr);
    EXPECT_EQ(CEventNodePool::GetInstance().GetBlockCount(), 1);
    CEventNodePool::SetGrowthFailureForTest(false);
    FreeEventChain(chain);
    // First and last are the same node here, so each call gives back just one.
    for (SMidiEventNode* node : taken) FreeEventNodes(node, node);
}

TEST_F(EventNodePoolTest, DestroyingThePoolReleasesTheDataOfNodesInUse)
{
    SMidiEventNode* chain = MakeChain({Chord(1), SysEx({0xF0, 0xF7})});
    ASSERT_EQ(Length(chain), 2);
    // A returned chain whose data were taken over by another event: the free
    // nodes own nothing, so destroying the pool releases only once.
    SMidiEventNode* moved = MakeChain({Chord(9)});
    // Copying the two words takes over the chord's block without raising its count.
    // ReturnEventChain then gives back the node but leaves the data alone, so owner holds the only
    // share.
    SMidiEvent owner;
    owner.eventWord = moved->event.eventWord;
    owner.dataWord = moved->event.dataWord;
    ReturnEventChain(moved);
    DestroyEventNodePool();
    // Had the free node's old words been released too, the count would no longer be 1.
    EXPECT_EQ(RefCount(owner), 1);
    EXPECT_EQ(GetMetaChord(owner), 9u);
}

TEST_F(EventNodePoolTest, PendingEventRecords)
{
    SPendingEvent* list = InitPendingEventList(3);
    int n = 0;
    for (SPendingEvent* p = list; p; p = p->next) {
        ++n;
        EXPECT_TRUE(p->event.IsEmpty());
        EXPECT_EQ(p->chain, nullptr);
        EXPECT_EQ(p->value1, 0u);
        EXPECT_EQ(p->value2, 0u);
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(InitPendingEventList(0), nullptr);

    ASSERT_TRUE(MakeShortChordEvent(list->event, 5));
    list->value1 = 7;
    // Init cuts the link to the rest of the list, so the second record is remembered first and
    // linked in again afterwards for the final free.
    SPendingEvent* second = list->next;
    ASSERT_TRUE(MakeChordEvent(second->event, 6, 1, 2));
    list->Init();  // releases the event and unlinks
    EXPECT_TRUE(list->event.IsEmpty());
    EXPECT_EQ(list->next, nullptr);
    EXPECT_EQ(list->value1, 0u);
    list->next = second;
    FreePendingEventList(list);  // releases the second record's event
}

TEST_F(EventNodePoolTest, StartupRegistersTheLayersSteps)
{
    ASSERT_TRUE(RegisterMidiDataStartup());
    EXPECT_FALSE(RegisterMidiDataStartup()) << "a step takes its handlers once";
    PlatformStartup();
    EXPECT_TRUE(CEventNodePool::HasInstance());
    EXPECT_NE(GetRTClassListDestroyer(), nullptr);
    int n = 0;
    for (SPendingEvent* p = PendingEventFreeList(); p; p = p->next) ++n;
    EXPECT_EQ(n, kPendingEventCount);

    // Shut-down destroys the records and the pool, releasing their events.
    ASSERT_TRUE(MakeShortChordEvent(PendingEventFreeList()->event, 1));
    SMidiEventNode* node = AllocEventNode();
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(MakeShortChordEvent(node->event, 2));
    EXPECT_EQ(CSmallBlockPool::GetInstance().GetFreeSmallCount(), CSmallBlockPool::kSmallCount - 2);
    PlatformShutdown();
    EXPECT_FALSE(CEventNodePool::HasInstance());
    EXPECT_EQ(GetRTClassListDestroyer(), nullptr);
    EXPECT_EQ(PendingEventFreeList(), nullptr);
    // The block pool is gone at the end as well, so records and nodes have to release their events
    // before it goes.
    EXPECT_FALSE(CSmallBlockPool::HasInstance());
}

TEST_F(EventNodePoolTest, ResetReturnsTheFirstState)
{
    (void)AllocEventNode();  // the test needs the pool made, not the node
    CreatePendingEvents();
    // Both failure switches are turned on after the pool and records exist, so the reset has
    // objects and switches to clear.
    CEventNodePool::SetGrowthFailureForTest(true);
    CDMStream::SetReallocFailureForTest(true);
    MidiDataResetForTest();
    EXPECT_FALSE(CEventNodePool::HasInstance());
    {
        // The stream starts with size 0, so even one byte makes it grow its block.
        CDMStream stream(0);
        EXPECT_EQ(stream.WriteBuffer("a", 1), 1u) << "reallocation works again";
        std::free(stream.GetOwnedBlock());
    }
    EXPECT_EQ(PendingEventFreeList(), nullptr);
    EXPECT_NE(AllocEventNode(), nullptr) << "growth works again";
    // A new pool with one block of 8192, less the node just taken. The node from before the reset
    // no longer counts.
    EXPECT_EQ(FreeNodes(), 8191);
    // Clears the pool and the node still out, so the next test starts from nothing.
    MidiDataResetForTest();
}

}  // namespace
