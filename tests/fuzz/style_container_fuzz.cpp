// Loads arbitrary bytes as a style resource into a container (check,
// normalise, read) and writes it with repair (merge, split, merge); bytes
// that start as a MIDI file are also split into style sections and read as
// a pattern, then rendered again. A
// container without a style must hand the bytes back unchanged; one with a
// style must write a tree that loads again, unless its plain form needs more
// than the normalising limit. Every event node must be back in its pool
// afterwards.
#include "mididata/EventNodePool.h"
#include "mididata/StyleContainer.h"
#include "mididata/StyleRepair.h"
#include "platform/ChunkNav.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Whether the written tree can be read within the normalising limit: read
// as it stands, or normalised into a buffer of the limit's size.
bool FitsTheLimit(std::vector<uint8_t> bytes)
{
    CChunkNav nav(bytes.data(), bytes.size());
    CNstChunkFixer fixer;
    const uint32_t needed = fixer.Check(nav, false);
    if (needed == 0) return true;
    if (needed > CStyleContainer::kNormaliseLimit) return false;
    std::vector<uint8_t> buffer(CStyleContainer::kNormaliseLimit);
    return fixer.Normalise(nav, buffer.data(), uint32_t(buffer.size())) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    if (size == 0) return 0;
    {
        CStyleContainer container(NstStyleDefaults(), data, size);
        std::vector<uint8_t> out;
        const uint32_t written = container.Write(out, true, true);
        if (written != out.size()) std::abort();
        if (!container.HasStyle()) {
            if (out != std::vector<uint8_t>(data, data + size)) std::abort();
        } else {
            if (written == 0) std::abort();
            CStyleContainer again(NstStyleDefaults(), out.data(), out.size());
            if (!again.HasStyle() && FitsTheLimit(out)) std::abort();
        }
    }
    if (size >= 4 && std::memcmp(data, "MThd", 4) == 0) {
        std::vector<SNstSection> sections;
        (void)CStyleContainer::SplitSections(data, uint32_t(size), sections, 96);
        CStyleContainer container(NstStyleDefaults(), nullptr, 0);
        SNstMixerRecord mixer[kNstTrackCount];
        SMidiEventNode* sysEx = nullptr;
        SNstReadOptions options;
        options.mixer = mixer;
        options.sysEx = &sysEx;
        options.repeat = data[size - 1] & 1;
        (void)container.ReadPatternSmf(data, uint32_t(size), 0, 0, 8, options);
        FreeEventChain(sysEx);
        std::vector<uint8_t> out;
        (void)container.RenderPatternSmf(out, 0, 0, 8);
        (void)container.StyleToSmf(out, sections, true);
    }
    if (CEventNodePool::HasInstance() && CEventNodePool::GetInstance().GetFreeCount() !=
                                             CEventNodePool::GetInstance().GetNodeCount())
        std::abort();
    return 0;
}
