// Repair and compaction of style chunk trees.
//
// A stored tree may be in the compact form: blocks shared between references
// through the index list, and long blocks played as chains of pieces through
// reference events. CNstChunkFixer checks a stored tree, mends its lengths in
// place and expands it into the plain form the reader takes (Check,
// Normalise), and compacts a freshly built tree before it is stored
// (MergeIdenticalBlocks, SplitLongBlocks). The tree is outside data: every
// count, index and reference number from it is checked before use, and every
// pass over it is bounded.
#pragma once

#include "mididata/StyleReader.h"

#include <cstdint>
#include <memory>
#include <vector>

class CChunkNav;

class CNstChunkFixer {
public:
    CNstChunkFixer() = default;
    ~CNstChunkFixer() = default;
    CNstChunkFixer(const CNstChunkFixer&) = delete;
    CNstChunkFixer& operator=(const CNstChunkFixer&) = delete;

    // Mends lengths in place; 0 when the tree reads without normalising,
    // else the buffer size Normalise needs.
    uint32_t Check(CChunkNav& navigator, bool strict);
    // Copies the tree into buffer and turns the copy into the plain form; a
    // navigator over the copy (the buffer stays the caller's), or null when
    // the copy does not fit the size.
    std::unique_ptr<CChunkNav> Normalise(CChunkNav& navigator, uint8_t* buffer, uint32_t size);
    // Stores identical blocks once: blocks before << 16 | blocks removed.
    uint32_t MergeIdenticalBlocks(CChunkNav& navigator);
    // Cuts blocks with many events into pieces: identical pieces << 16 |
    // blocks added.
    uint32_t SplitLongBlocks(CChunkNav& navigator, uint32_t target);
    // Cleans every block stream, keeping its last tick: blocks << 16 |
    // blocks replaced.
    uint32_t NormaliseBlockStreams(CChunkNav& navigator);
    // The first element's meter as numerator << 8 | denominator (4/4 when
    // there is none or its numerator is 0).
    static uint16_t GetSplitMeter(CChunkNav& navigator);

private:
    std::vector<SNstTrackBlock> m_blocks;  // parsed by Check
};
