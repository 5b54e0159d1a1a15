/*
 * Checks how timed event entries link, copy, assign and give back the pooled nodes of their
 * chains. MakeList builds an entry with one chord event per code, Codes reads the chain back, and
 * UsedNodes shows how many nodes are out, so content and leaks are checked apart. Entries made
 * here go back through FreeTimedEventList, which also takes their successors, so a linked entry
 * must not be freed a second time.
 */
#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "mididata/TimedEvents.h"

namespace {

class TimedEventsTest : public EventPoolTest {
protected:
    // A timed list at the time with a chain of chord events of the codes.
    static STimedEvents* MakeList(uint32_t time, std::initializer_list<uint32_t> codes)
    {
        STimedEvents* list = AllocTimedEvents(time);
        EXPECT_NE(list, nullptr);
        // Nodes are appended behind last, so the chain keeps the order of the codes. With no codes
        // SetChain is not called at all.
        SMidiEventNode* last = nullptr;
        for (uint32_t code : codes) {
            SMidiEventNode* node = AllocEventNode();
            EXPECT_TRUE(MakeShortChordEvent(node->event, code));
            if (last)
                last->SetNext(node);
            else
                list->SetChain(node);
            last = node;
        }
        return list;
    }

    static std::vector<uint32_t> Codes(const STimedEvents& list)
    {
        std::vector<uint32_t> codes;
        for (SMidiEventNode* n = list.GetChain(); n; n = n->GetNext())
            codes.push_back(GetMetaChord(n->event));
        return codes;
    }

    static int UsedNodes()
    {
        const CEventNodePool& pool = CEventNodePool::GetInstance();
        return pool.GetNodeCount() - pool.GetFreeCount();
    }
};

TEST_F(TimedEventsTest, ListsLinkThroughPoolHandles)
{
    STimedEvents* a = MakeList(10, {1});
    STimedEvents* b = MakeList(20, {2, 3});
    a->SetNext(b);
    EXPECT_NE(a->next, 0u);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetNext(), nullptr);
    EXPECT_EQ(Codes(*b), (std::vector<uint32_t>{2, 3}));
    FreeTimedEventList(a);
    EXPECT_EQ(UsedNodes(), 0);
    // The objects went back to the pool: their handles name nothing now.
    EXPECT_EQ(CPool::GetTimedEventsPool().ToHandle(a), 0u);
    FreeTimedEventList(nullptr);
}

TEST_F(TimedEventsTest, CopyClonesTheChainAndDropsTheSuccessor)
{
    STimedEvents* a = MakeList(10, {1, 2});
    a->SetNext(MakeList(20, {3}));
    {
        // The copy is a stack object, so only its chain is given back, through FreeEventChain;
        // FreeTimedEventList would return the entry to the pool as well.
        STimedEvents copy(*a);
        EXPECT_EQ(copy.time, 10u);
        EXPECT_EQ(copy.next, 0u);
        EXPECT_EQ(Codes(copy), (std::vector<uint32_t>{1, 2}));
        EXPECT_NE(copy.GetChain(), a->GetChain());
        // The clone has nodes of its own but shares the event data: one reference from the
        // original, one from the copy.
        EXPECT_EQ(RefCount(a->GetChain()->event), 2);
        FreeEventChain(copy.GetChain());
    }
    FreeTimedEventList(a);
}

TEST_F(TimedEventsTest, AssignmentFreesSuccessorsAndChainFirst)
{
    STimedEvents* a = MakeList(10, {1, 2});
    a->SetNext(MakeList(20, {3}));
    STimedEvents* b = MakeList(30, {4});
    *a = *b;
    EXPECT_EQ(a->time, 30u);
    EXPECT_EQ(a->GetNext(), nullptr);
    EXPECT_EQ(Codes(*a), (std::vector<uint32_t>{4}));
    // The two are the clone of code 4 and b's own node; the nodes of 1, 2 and 3 were returned.
    EXPECT_EQ(UsedNodes(), 2) << "the old chain and the successor's went back";
    FreeTimedEventList(a);
    FreeTimedEventList(b);
}

TEST_F(TimedEventsTest, AssignmentWhoseCloneFailsChangesNothing)
{
    STimedEvents* a = MakeList(10, {1, 2});
    STimedEvents* b = MakeList(20, {3});
    a->SetNext(b);
    STimedEvents* source = MakeList(30, {4, 5});
    const uint32_t chain = a->chain, next = a->next;
    // One node left for a chain of two, and the pool may not grow.
    std::vector<SMidiEventNode*> taken;
    while (CEventNodePool::GetInstance().GetFreeCount() > 1) taken.push_back(AllocEventNode());
    // The clone of codes 4 and 5 gets its first node and fails at the second, so a half-built
    // clone has to be undone too.
    CEventNodePool::SetGrowthFailureForTest(true);
    *a = *source;
    // The switch is static and would otherwise outlast this test.
    CEventNodePool::SetGrowthFailureForTest(false);
    EXPECT_EQ(a->time, 10u);
    EXPECT_EQ(a->chain, chain);
    EXPECT_EQ(a->next, next);
    EXPECT_EQ(Codes(*a), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Codes(*b), (std::vector<uint32_t>{3}));
    // The taken nodes were never linked, so each goes back as a range of one.
    for (SMidiEventNode* node : taken) FreeEventNodes(node, node);
    FreeTimedEventList(a);
    FreeTimedEventList(source);
}

// An assignment that freed the old chain without regard to the source would lose codes 1 and 2
// here.
TEST_F(TimedEventsTest, SelfAssignmentChangesNothing)
{
    STimedEvents* a = MakeList(10, {1, 2});
    STimedEvents* b = MakeList(20, {3});
    a->SetNext(b);
    const uint32_t chain = a->chain, next = a->next;
    STimedEvents& same = *a;
    *a = same;
    EXPECT_EQ(a->time, 10u);
    EXPECT_EQ(a->chain, chain);
    EXPECT_EQ(a->next, next);
    EXPECT_EQ(Codes(*a), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Codes(*b), (std::vector<uint32_t>{3}));
    FreeTimedEventList(a);
}

TEST_F(TimedEventsTest, AssigningItsOwnSuccessorKeepsTheCopy)
{
    STimedEvents* a = MakeList(10, {1});
    STimedEvents* b = MakeList(20, {2, 3});
    a->SetNext(b);
    *a = *b;  // b is freed on the way; its chain was copied first
    EXPECT_EQ(a->time, 20u);
    EXPECT_EQ(a->GetNext(), nullptr);
    EXPECT_EQ(Codes(*a), (std::vector<uint32_t>{2, 3}));
    // These are the clones of 2 and 3; the node of code 1 and both nodes of b went back.
    EXPECT_EQ(UsedNodes(), 2);
    FreeTimedEventList(a);
}

}  // namespace
