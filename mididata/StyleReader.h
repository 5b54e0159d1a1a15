// The instrument's style chunk tree and the code that moves it between bytes
// and the style model.
//
// Tree (all numbers big-endian; header {id, version, release, flags}):
//   root {1, style version 0-5, 0, 0}
//     style info {1, 0, release, 0x08}
//     track pool {2, 0, 0, 0}
//       index list {1, 0, 0, 0x08}
//       track blocks {kind + 2, 1 for kind 3 else 0, 0, 0x08} ...
//     element {3, 0, 0, 0} ... one per stored element
//       element info {1, 1, 3, 0x08}
//       track parameters {2, 0, 3, 0x08}
//       pattern {3, 0, 0, 0x08} ... one per stored pattern
//
// BuildChunk writes the plain form (one block per reference, index list
// 1..n); ReadChunk reads only that form (the chunk fixer turns a compact
// tree into it first). The tree is outside data: every count, size and
// index taken from it is checked before use.
#pragma once

#include "mididata/StyleData.h"
#include "platform/ChunkNav.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SMidiEventNode;

// Chunk ids and fixed values of the tree.
namespace NstChunk {
inline constexpr uint8_t kRootId = 1;
inline constexpr uint8_t kStyleInfoId = 1;
inline constexpr uint8_t kPoolId = 2;
inline constexpr uint8_t kIndexListId = 1;
inline constexpr uint8_t kFirstBlockId = 2;
inline constexpr uint8_t kLastBlockId = 5;
inline constexpr uint8_t kElementId = 3;
inline constexpr uint8_t kElementInfoId = 1;
inline constexpr uint8_t kTrackParamsId = 2;
inline constexpr uint8_t kPatternId = 3;
inline constexpr uint8_t kMaxVersion = 5;
inline constexpr uint8_t kStyleInfoRelease = 3;
inline constexpr uint32_t kElementInfoSize = 44;
inline constexpr uint32_t kTrackParamsSize = 88;
inline constexpr uint8_t kElementInfoVersion = 1;
inline constexpr uint8_t kElementInfoRelease = 3;
inline constexpr uint8_t kTrackParamsRelease = 3;
inline constexpr uint16_t kStyleElementsMask = 0x7FFF;
}  // namespace NstChunk

// The style info leaf.
struct SNstStyleInfo {
    char name[kNstNameSize] = {};
    uint16_t firstValues = 0;
    uint8_t secondValues = 0;
    uint16_t dataMask = 0;
    uint8_t thirdValues = 1;
    uint8_t fourthValues[kNstTrackCount] = {8, 8, 8, 8, 8, 8, 8, 8};
    uint8_t styleByte1 = 0;
    uint8_t styleByte2 = 0;
    uint16_t storedMask = 0;

    [[nodiscard]] bool Parse(const uint8_t* data, uint32_t size, uint8_t release);
    std::vector<uint8_t> Write(uint8_t release) const;
};

// The element info leaf.
struct SNstElementInfo {
    uint8_t patternMask = 0;
    bool hasLegacyDefault = false;
    uint8_t legacyDefault = 0;
    uint8_t meter = 0x22;  // 4/4
    uint8_t cvTable[kNstCvEntries] = {};
    bool hasMode = false;
    uint8_t modeByte = 0;
    uint8_t trackMask = 0;
    uint8_t elementBytes[kNstElementBytes] = {};
    uint8_t flag = 1;

    [[nodiscard]] bool Parse(const uint8_t* data, uint32_t size, uint16_t version);
    std::vector<uint8_t> Write() const;
};

// The track parameters leaf.
struct SNstTrackParamsLeaf {
    SNstTrackParams params[kNstTrackCount];

    [[nodiscard]] bool Parse(const uint8_t* data, uint32_t size, uint16_t version, bool hasLegacy,
                             uint8_t legacyDefault);
    std::vector<uint8_t> Write() const;
};

// The index list leaf.
struct SNstBlockIndex {
    uint16_t blockCount = 0;
    std::vector<uint16_t> entries;  // 1-based block numbers, one per reference

    [[nodiscard]] bool Parse(const uint8_t* data, uint32_t size);
    std::vector<uint8_t> Write() const;
};

// One reference of a pattern: track kind and track index.
struct SNstReference {
    uint8_t kind = 0;
    uint8_t track = 0;
    bool operator==(const SNstReference& o) const { return kind == o.kind && track == o.track; }
};

// The pattern leaf (the stream points into the leaf it was parsed from).
struct SNstPatternLeaf {
    uint32_t length = 0;
    const uint8_t* stream = nullptr;
    uint32_t streamSize = 0;
    std::vector<SNstReference> references;

    [[nodiscard]] bool Parse(const uint8_t* data, uint32_t size);
    std::vector<uint8_t> Write() const;
};

// One piece of a long block.
struct SNstSplitPiece {
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t firstOffset = 0;
    uint32_t firstEvent = 0;
    uint32_t eventCount = 0;
    uint32_t number = 0;
    bool startRef = true;
    bool stopRef = true;
};

// One track block: its header bytes, fields and stream.
struct SNstTrackBlock {
    uint8_t id = kNstUnset;
    uint8_t version = 0;
    uint8_t release = 0;
    uint32_t length = 0;
    uint8_t firstByte = kNstUnset;
    uint8_t secondByte = 0;
    const uint8_t* stream = nullptr;  // into the tree or into owned
    uint32_t streamSize = 0;
    uint32_t eventCount = 0;
    std::vector<uint8_t> owned;
    std::vector<SNstSplitPiece> pieces;

    // Whether a leaf of this id and header carries the two track bytes.
    static bool HasTrackBytes(uint8_t id, uint8_t version, uint8_t release);
    [[nodiscard]] bool Parse(const uint8_t* data, uint32_t size, uint8_t leafId,
                             uint8_t leafVersion, uint8_t leafRelease);
    std::vector<uint8_t> Write() const;
    // Points the stream at owned bytes.
    void Own(std::vector<uint8_t> bytes);
};

// The state of one MIDI channel while a block is scanned.
class CNstChannelState {
public:
    CNstChannelState();

    void Reset();
    void SetReferences();
    void SetReferences(uint8_t expression);
    // True when the event must be dropped.
    bool Track(const SMidiEvent& event);
    bool IsClean() const;
    uint8_t GetDirtyFlags() const;
    // Appends the events that bring the channel back to its references.
    int MakeResetEvents(std::vector<uint32_t>& out) const;

    // Cleans a block's stream into target (whose buffer grows as needed);
    // true when the stream came out unchanged.
    bool NormaliseBlock(const SNstTrackBlock& source, SNstTrackBlock& target, bool keepLastTick);
    // Whether the last NormaliseBlock ran out of memory: its target is
    // then cut short and must not be used.
    bool HasWriteFailed() const { return m_writeFailed; }
    // Finds where a block with many events can be cut (into block.pieces);
    // the number of extra pieces, 0 when it is not split. meter is
    // numerator << 8 | denominator.
    uint32_t FindSplitPieces(SNstTrackBlock& block, uint16_t meter, uint32_t target);
    // One piece of a block found by FindSplitPieces as a block of its own;
    // false when there is no such piece, or it cannot be written (memory
    // ran out).
    [[nodiscard]] bool ExtractPiece(const SNstTrackBlock& block, size_t piece,
                                    SNstTrackBlock& target) const;

    static constexpr int8_t kIgnored = -1;
    static constexpr int8_t kNotAllowed = -2;

private:
    int8_t m_notes[128];
    int8_t m_sounds[128];
    uint8_t m_controllers[128];
    int8_t m_references[128];
    uint16_t m_pitchBend = 64;
    uint8_t m_pressure = 0;
    bool m_writeFailed = false;
};

// Counts the events of a stream (the closing end of track included).
uint32_t NstCountEvents(const uint8_t* data, uint32_t size);

// The style class of the instrument.
class CNstArvoIfc : public CNstStyle {
public:
    // The default style; with a navigator on a plain-form tree it is read.
    explicit CNstArvoIfc(const SNstDefaults& defaults, CChunkNav* navigator = nullptr);

    void InitElement(CNstElement& element, int index) override;
    void InitPattern(CNstPattern& pattern, int index) override;
    void InitTrack(CNstTrack& track, int index) override;
    bool IsTrackEmpty(const CNstTrack& track, int index) const override;
    bool IsPatternEmpty(CNstPattern& pattern, int index) override;
    bool IsElementEmpty(CNstElement& element, int index) override;
    uint8_t GetTrackKind(const CNstTrack& track, int index) const override;
    void SetTrackKind(CNstTrack& track, int index, uint8_t kind) override;

    // Fills the style from a plain-form tree; false (the style partly read)
    // when the tree lacks its style info or pool, or its version is above 5,
    // or a pattern's tempo track could not be written (memory ran out).
    [[nodiscard]] bool ReadChunk(CChunkNav& navigator);
    // The plain-form tree of the first elementCount elements, in a buffer
    // owned by the navigator; null when no buffer can be had.
    std::unique_ptr<CChunkNav> BuildChunk(bool keep, int elementCount);

    const SNstDefaults& GetDefaults() const { return *m_defaults; }

    uint32_t kindsAtStyleLevel = 1;
    uint8_t styleKinds[kNstTrackCount] = {};
    uint32_t version = 1;

private:
    [[nodiscard]] bool BuildInto(std::vector<uint8_t>& buffer, bool keep, int elementCount,
                                 uint32_t& used);
    // The steps of BuildInto, each writing at the navigator: the style info,
    // the pool with its index list (the references of each pattern out), the
    // pool's blocks, and each element with its leaves.
    [[nodiscard]] bool CreateStyleInfo(CChunkNav& nav, bool keep, int elementCount);
    [[nodiscard]] bool InsertPool(CChunkNav& nav, int elementCount,
                                  std::vector<std::vector<SNstReference>>& references);
    [[nodiscard]] bool InsertTrackBlocks(CChunkNav& nav, int elementCount);
    [[nodiscard]] bool InsertTrackBlock(CChunkNav& nav, CNstChannelState& state,
                                        CNstElement& element, CNstPattern& pattern, int t);
    [[nodiscard]] bool InsertElement(CChunkNav& nav, CNstElement& element,
                                     const std::vector<std::vector<SNstReference>>& references,
                                     size_t& patternNumber);
    [[nodiscard]] bool CreateElementInfo(CChunkNav& nav, CNstElement& element);
    const SNstDefaults* m_defaults;
};
