// Navigates arbitrary bytes as a chunk tree: walks every chunk, searches with
// selectors from the input, goes to chunks by address and runs a few edits
// on a copy, checking after each step that the tree still adds up.
//
// Input: the first kScript bytes steer the search and the edits, the rest is
// the tree (in a buffer of exactly its size, so any read past it is caught).
#include "platform/ChunkNav.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kScript = 32;

void Check(bool condition)
{
    if (!condition) std::abort();
}

uint8_t g_sink;

// Every chunk once in search order, touching each data byte. Returns the
// number of chunks below the root.
uint32_t WalkAll(CChunkNav& nav, std::vector<const uint8_t*>* addresses)
{
    nav.GoRoot();
    const uint8_t* begin = nav.GetBuffer();
    const uint8_t* end = begin + nav.GetUsed();
    uint32_t count = 0;
    const uint8_t* last = begin;
    while (nav.Find(SChunkWanted(), 0, 0, 0, 0)) {
        const SChunkHeader& h = nav.GetHeader();
        Check(h.address > last);  // search order is address order
        Check(h.address + 8 + uint64_t{h.size} <= end);
        last = h.address;
        const uint8_t* data = nav.GetData();
        for (uint32_t i = 0; i < h.size; ++i) g_sink ^= data[i];
        if (addresses && addresses->size() < 64) addresses->push_back(h.address);
        ++count;
    }
    Check(count <= nav.GetUsed() / 8);
    return count;
}

// The same walk by hand with Enter, Next and Leave.
uint32_t WalkByHand(CChunkNav& nav)
{
    nav.GoRoot();
    uint32_t count = 0;
    for (;;) {
        if (nav.Enter()) {
            ++count;
            continue;
        }
        for (;;) {
            if (nav.Next()) {
                ++count;
                break;
            }
            if (!nav.Leave()) return count;
        }
    }
}

// A fresh navigator over the edited buffer must see the same tree.
void CheckTree(CChunkNav& nav, uint64_t capacity)
{
    Check(uint64_t{nav.GetUsed()} + nav.GetFree() == capacity);
    CChunkNav fresh(nav.GetBuffer(), capacity);
    Check(fresh.IsValid());
    Check(fresh.GetUsed() == nav.GetUsed());
    const uint32_t found = WalkAll(fresh, nullptr);
    Check(WalkByHand(fresh) == found);
}

void Edit(CChunkNav& nav, const CChunkNav& source, const uint8_t* script, size_t length,
          uint64_t capacity)
{
    for (size_t i = 0; i + 1 < length; i += 2) {
        const uint8_t op = script[i];
        const uint8_t arg = script[i + 1];
        switch (op % 12) {
        // Only a crash or a leak matters here: results are ignored on purpose.
        case 0: (void)nav.Enter(); break;
        case 1: (void)nav.Next(); break;
        case 2: (void)nav.Leave(); break;
        case 3: (void)nav.ResizeData(arg); break;
        case 4: (void)nav.ResizeData(nav.GetSize() / 2); break;
        case 5: (void)nav.InsertChunk(arg & 3, (arg >> 2) & 3, arg, 0, 0, arg >> 4); break;
        case 6: (void)nav.InsertSibling(arg & 0x1F); break;
        case 7: (void)nav.CreateChild(arg & 3, (arg >> 2) & 3, arg, 1, 2, arg >> 4); break;
        case 8: (void)nav.PasteChunk(source); break;
        case 9: (void)nav.PasteChunk(nav); break;
        case 10: (void)nav.Delete(); break;
        case 11: {
            const uint8_t bytes[4] = {arg, op, arg, op};
            (void)nav.WriteData(bytes, arg & 3, arg >> 2);
            break;
        }
        }
        CheckTree(nav, capacity);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    uint8_t script[kScript] = {};
    const size_t scriptSize = size < kScript ? size : kScript;
    for (size_t i = 0; i < scriptSize; ++i) script[i] = input[i];
    std::vector<uint8_t> tree(input + scriptSize, input + size);

    CChunkNav nav(tree.data(), tree.size());
    if (!nav.IsValid()) return 0;

    std::vector<const uint8_t*> addresses;
    const uint32_t count = WalkAll(nav, &addresses);
    Check(WalkByHand(nav) == count);

    // Search with selectors from the input.
    nav.GoRoot();
    const uint16_t floor = script[3] % 4;
    const uint16_t maximum = script[4] % 4;
    SChunkWanted type = (script[0] & 0x80) ? SChunkWanted(script[0] & 0x7F) : SChunkWanted();
    for (uint32_t n = 0; n <= count; ++n) {
        SChunkFound f = nav.Find(type, script[1] % 4, script[2] % 4, floor, maximum);
        if (!f) break;
        Check(f.id == nav.GetHeader().id0);
        Check(maximum == 0 || nav.GetDepth() == maximum);
    }

    // Every chunk seen is reachable by its address, from wherever we are.
    for (const uint8_t* a : addresses) {
        Check(static_cast<bool>(nav.GoTo(a, 0)));
        Check(nav.GetHeader().address == a);
    }
    // A fuzzed address: found or not, the edits below start from the root.
    (void)nav.GoTo(tree.data() + (script[5] % tree.size()), script[6] % 3);

    // Edits on copies: an owned one with room to grow, one in a caller buffer.
    nav.GoRoot();
    // Found or not, the edits below work where the navigator stands.
    if (script[7] & 1) (void)nav.Find(SChunkWanted(), 0, 0, 0, 0);
    const uint32_t extra = script[8];
    CChunkNav copy(nav, extra);
    Check(copy.IsValid());
    const uint64_t capacity = uint64_t{copy.GetUsed()} + copy.GetFree();
    Check(capacity == 8 + uint64_t{nav.GetSize()} + extra);
    CheckTree(copy, capacity);
    Edit(copy, nav, script + 9, kScript - 9, capacity);

    std::vector<uint8_t> target(8 + size_t{nav.GetSize()} + (script[9] & 0x0F));
    CChunkNav inPlace(nav, target.data(), target.size());
    Check(inPlace.IsValid());
    Edit(inPlace, copy, script + 16, kScript - 16, target.size());
    return 0;
}
