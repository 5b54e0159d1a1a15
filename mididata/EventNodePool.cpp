/*
 * Hands out event nodes from blocks of 8192 and links them by 32-bit handles instead of pointers.
 * The free list and the event chains use the same next field, so a node is in one or the other.
 * Alloc pops the head of the free list, adding a block when the list is empty, and Free splices a
 * whole chain back in one step; both change the list head inside the critical section. Blocks stay
 * where they are until the pool is destroyed, so node pointers remain valid while the pool grows.
 */
#include "mididata/EventNodePool.h"

#include <new>

#include "platform/System.h"

namespace {

constexpr int kIndexBits = 13;  // 8192 nodes per block
static_assert((1 << kIndexBits) == CEventNodePool::kBlockNodes, "handle layout");
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Blocks a handle can name.
constexpr size_t kMaxBlocks = (0xFFFFFFFFu >> kIndexBits);

bool& GrowthFails()
{
    static bool fails = false;
    return fails;
}

std::unique_ptr<CEventNodePool>& PoolSlot()
{
    static std::unique_ptr<CEventNodePool> pool;
    return pool;
}

}  // namespace

SMidiEventNode* SMidiEventNode::GetNext() const
{
    return next ? CEventNodePool::GetInstance().FromHandle(next) : nullptr;
}

void SMidiEventNode::SetNext(SMidiEventNode* node)
{
    // A node outside the pool's blocks also yields handle 0, which ends the chain here.
    next = node ? CEventNodePool::GetInstance().ToHandle(node) : 0;
}

CEventNodePool::CEventNodePool()
{
    (void)AddBlock();  // a pool left without a block tries again on the first Alloc
}

CEventNodePool::~CEventNodePool()
{
    // Free nodes own nothing, whatever their words still say; the nodes in
    // use release their data as the blocks are destroyed.
    for (uint32_t h = m_freeList; h != 0;) {
        SMidiEventNode* node = FromHandle(h);
        if (!node) break;
        h = node->next;
        node->event.eventWord = kEventEmpty;
        node->event.dataWord = 0;
    }
}

bool CEventNodePool::AddBlock()
{
    // With 524287 blocks the highest handle is 524287 * 8192 = 4294959104; one block more would
    // wrap the last handle to 0, which means no node.
    if (GrowthFails() || m_blocks.size() >= kMaxBlocks) return false;
    std::unique_ptr<SMidiEventNode[]> block(new (std::nothrow) SMidiEventNode[kBlockNodes]);
    if (!block) return false;
    const uint32_t base = uint32_t(m_blocks.size()) << kIndexBits;
    // Node i links to node i + 1, whose handle is base + i + 2. In the second block base is 8192,
    // so node 0 has handle 8193 and links to 8194.
    for (uint32_t i = 0; i + 1 < uint32_t(kBlockNodes); ++i) block[i].next = base + i + 2;
    block[kBlockNodes - 1].next = m_freeList;
    m_freeList = base + 1;
    m_blocks.push_back(std::move(block));
    return true;
}

SMidiEventNode* CEventNodePool::Alloc()
{
    OsEnterCritical();
    if (m_freeList == 0 && !AddBlock()) {
        OsLeaveCritical();
        return nullptr;
    }
    SMidiEventNode* node = FromHandle(m_freeList);
    m_freeList = node->next;
    OsLeaveCritical();
    // The node is off the list by now, so it can be cleared outside the critical section. Its
    // words are overwritten, not released: after ReturnEventChain they may still name data that
    // has another owner.
    node->next = 0;
    node->event.eventWord = kEventEmpty;
    node->event.dataWord = 0;
    return node;
}

// The caller guarantees that last is reached from first; the nodes between them are not visited.
void CEventNodePool::Free(SMidiEventNode* first, SMidiEventNode* last)
{
    const uint32_t head = ToHandle(first);
    if (head == 0 || !last) return;
    OsEnterCritical();
    last->next = m_freeList;
    m_freeList = head;
    OsLeaveCritical();
}

// Searches the blocks for the node's address. Index 5 of block 1 gives (8192 | 5) + 1 = 8198, and
// FromHandle undoes this: 8197 >> 13 is 1 and 8197 & 8191 is 5.
uint32_t CEventNodePool::ToHandle(const SMidiEventNode* node) const
{
    if (!node) return 0;
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const SMidiEventNode* base = m_blocks[b].get();
        if (node >= base && node < base + kBlockNodes)
            return ((uint32_t(b) << kIndexBits) | uint32_t(node - base)) + 1;
    }
    return 0;
}

SMidiEventNode* CEventNodePool::FromHandle(uint32_t handle) const
{
    if (handle == 0) return nullptr;
    const uint32_t value = handle - 1;
    const size_t block = value >> kIndexBits;
    if (block >= m_blocks.size()) return nullptr;
    return m_blocks[block].get() + (value & kIndexMask);
}

int CEventNodePool::GetFreeCount() const
{
    int n = 0;
    for (uint32_t h = m_freeList; h != 0 && n <= GetNodeCount(); ++n) h = FromHandle(h)->next;
    return n;
}

CEventNodePool& CEventNodePool::GetInstance()
{
    CreateInstance();
    return *PoolSlot();
}

bool CEventNodePool::HasInstance() { return PoolSlot() != nullptr; }

void CEventNodePool::CreateInstance()
{
    if (!PoolSlot()) PoolSlot().reset(new CEventNodePool);
}

// The reset empties the slot before the destructor runs, so the destructor must use its own
// FromHandle: GetInstance would create a second pool there.
void CEventNodePool::DestroyInstance() { PoolSlot().reset(); }

void CEventNodePool::SetGrowthFailureForTest(bool fail) { GrowthFails() = fail; }

void InitEventNodePool() { CEventNodePool::CreateInstance(); }

void DestroyEventNodePool() { CEventNodePool::DestroyInstance(); }

SMidiEventNode* AllocEventNode() { return CEventNodePool::GetInstance().Alloc(); }

void FreeEventNodes(SMidiEventNode* first, SMidiEventNode* last)
{
    CEventNodePool::GetInstance().Free(first, last);
}

void FreeEventChain(SMidiEventNode* first)
{
    if (!first) return;
    SMidiEventNode* last = first;
    for (SMidiEventNode* node = first; node; node = node->GetNext()) {
        ReleaseEventData(node->event);
        last = node;
    }
    FreeEventNodes(first, last);
}

void ReturnEventChain(SMidiEventNode* first)
{
    if (!first) return;
    SMidiEventNode* last = first;
    while (SMidiEventNode* next = last->GetNext()) last = next;
    FreeEventNodes(first, last);
}

void ReleaseEvent(SMidiEventNode* first)
{
    if (!first) return;
    if (GetEventClass(first->event) == kClassChannel)
        ReturnEventChain(first);
    else
        FreeEventChain(first);
}

SMidiEventNode* CloneEventList(const SMidiEventNode* first)
{
    SMidiEventNode* head = nullptr;
    SMidiEventNode* tail = nullptr;
    for (const SMidiEventNode* node = first; node; node = node->GetNext()) {
        SMidiEventNode* copy = AllocEventNode();
        if (!copy) {
            FreeEventChain(head);
            return nullptr;
        }
        // The copy is linked in before its event is filled, so that a failed CopyFrom frees this
        // node together with the rest.
        if (tail)
            tail->SetNext(copy);
        else
            head = copy;
        tail = copy;
        if (!copy->event.CopyFrom(node->event)) {
            FreeEventChain(head);
            return nullptr;
        }
    }
    return head;
}
