// Event chains and the process-wide pool of their nodes.
//
// A chain is a list of SMidiEventNode linked through 32-bit node handles;
// the decoders put into one chain the events that fall on one time and share
// one class. Nodes come from CEventNodePool: blocks of kBlockNodes nodes,
// each constructed as an empty event and linked into one free list. When the
// free list is empty the pool adds another block; when memory runs out,
// AllocEventNode answers null and the caller fails its own operation.
//
// Node handle: (block << 13 | index in block) + 1, so 0 means no node.
//
// A node on the free list owns nothing: returning a chain hands the nodes
// back as they are (whoever took their data owns it), and AllocEventNode
// hands a node out with an empty event.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mididata/MidiEvent.h"

struct SMidiEventNode {
    SMidiEvent event;
    uint32_t next = 0;  // handle of the next node; 0 at the end

    // The next node of the chain, or null at the end.
    SMidiEventNode* GetNext() const;
    // Links node (null: none) after this one.
    void SetNext(SMidiEventNode* node);
};
static_assert(sizeof(SMidiEventNode) == 12, "a node is the event and a 32-bit link");

class CEventNodePool {
public:
    static constexpr int kBlockNodes = 8192;

    // Starts with one block (or none when memory runs out; then the first
    // allocation tries again).
    CEventNodePool();
    CEventNodePool(const CEventNodePool&) = delete;
    CEventNodePool& operator=(const CEventNodePool&) = delete;
    // Releases the out-of-line data of every node in use.
    ~CEventNodePool();

    // The head of the free list with an empty event and no next node; null
    // when the pool is empty and cannot grow.
    SMidiEventNode* Alloc();
    // Links the chain first..last back onto the head of the free list.
    void Free(SMidiEventNode* first, SMidiEventNode* last);

    uint32_t ToHandle(const SMidiEventNode* node) const;
    SMidiEventNode* FromHandle(uint32_t handle) const;

    int GetBlockCount() const { return int(m_blocks.size()); }
    int GetNodeCount() const { return int(m_blocks.size()) * kBlockNodes; }
    int GetFreeCount() const;

    // The process-wide pool. Created by the start-up (or on first use).
    static CEventNodePool& GetInstance();
    static bool HasInstance();
    static void CreateInstance();
    static void DestroyInstance();

    // For tests: while set, adding a block fails as if memory ran out.
    static void SetGrowthFailureForTest(bool fail);

private:
    [[nodiscard]] bool AddBlock();

    std::vector<std::unique_ptr<SMidiEventNode[]>> m_blocks;
    uint32_t m_freeList = 0;
};

// The process-wide pool's start-up and exit.
void InitEventNodePool();
void DestroyEventNodePool();

// A free node of the process-wide pool (null when none can be had).
[[nodiscard]] SMidiEventNode* AllocEventNode();
// Returns the chain first..last to the pool.
void FreeEventNodes(SMidiEventNode* first, SMidiEventNode* last);
// Releases every event of the chain, then returns its nodes.
void FreeEventChain(SMidiEventNode* first);
// Returns the chain's nodes without touching the events.
void ReturnEventChain(SMidiEventNode* first);
// By the class of the first event: channel events own nothing and are only
// returned; any other class is released.
void ReleaseEvent(SMidiEventNode* first);
// A copy of the chain in new nodes (out-of-line data shared); null for an
// empty chain or when nodes or blocks run out (nothing is left taken then).
[[nodiscard]] SMidiEventNode* CloneEventList(const SMidiEventNode* first);
