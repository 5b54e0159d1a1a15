// Cutting a long track block into pieces that end where the channel is at
// rest, so that the pieces can be shared and played as a chain.
#include "mididata/Encoder.h"
#include "mididata/MidiEvent.h"
#include "mididata/StyleReader.h"
#include "mididata/StyleStream.inl"

namespace {

// Both methods below count groups with this, so the event positions stored by the split match
// those met again when a piece is copied out. A null chain counts as 0.
uint32_t CountChain(const SMidiEventNode* chain)
{
    uint32_t n = 0;
    for (; chain; chain = chain->GetNext()) ++n;
    return n;
}

bool IsEndOfTrack(const SMidiEvent& event)
{
    return event.GetKind() == kEventMeta && event.GetMetaType() == kMetaEndOfTrack;
}

}  // namespace

// Walks the stream once, tracking the channel's state, and records the pieces without altering the
// stream itself. The return value is the number of cuts. Too few events leave block.pieces empty,
// while a walk that finds no place to cut leaves one piece spanning the block; both return 0.
uint32_t CNstChannelState::FindSplitPieces(SNstTrackBlock& block, uint16_t meter, uint32_t target)
{
    block.pieces.clear();
    block.eventCount = NstCountEvents(block.stream, block.streamSize);
    const uint64_t n = block.eventCount;
    uint64_t p = target;
    // With a target of 100, a block of fewer than 150 events stays whole.
    if (p == 0 || n < p + p / 2) return 0;
    // Long blocks get larger pieces instead of many more: 1000 events with a target of 100 raise p
    // to (1000 + 50) / 4 = 262.
    if (n > 4 * p) p = (n + p / 2) / 4;
    uint32_t numerator = meter >> 8;
    uint32_t denominator = meter & 0xFF;
    if (numerator == 0 || denominator == 0) {
        numerator = 4;
        denominator = 4;
    }
    // Bar length in ticks: 4/4 gives 1536, 3/4 and 6/8 both give 1152.
    const uint32_t bar = std::max<uint32_t>(numerator * 1536 / denominator, 1);
    const bool useBars = block.length >= bar;
    // With p = 100, a bar line may end a piece from 50 events on, and any resting point from 150
    // on. A block shorter than one bar has no bar line to aim for, so both limits become 100.
    const uint64_t minimum = useBars ? p / 2 : p;
    const uint64_t maximum = useBars ? p + p / 2 : p;

    Reset();
    std::vector<SNstSplitPiece> pieces(1);
    uint64_t counted = 0;
    uint64_t inPiece = 0;
    uint32_t before = 0;
    bool first = true;
    const uint32_t final = NstStream::ForEachGroup(
        block.stream, block.streamSize, [&](uint32_t time, const SMidiEventNode* chain) {
            if (first) {
                pieces[0].firstOffset = time;
                first = false;
            } else if (IsClean() && n - counted > minimum) {
                bool cut = false;
                uint32_t at = time;
                uint32_t offset = 0;
                if (inPiece >= maximum)
                    cut = true;
                else if (inPiece >= minimum && useBars && time / bar > before / bar) {
                    // The cut goes back to the bar line, which lies after the previous group. In
                    // 4/4, with groups at 1500 and 1600, the piece ends at 1536 and the next one
                    // begins with an offset of 64.
                    at = time / bar * bar;
                    offset = time - at;
                    cut = at > pieces.back().start;
                }
                if (cut) {
                    SNstSplitPiece& current = pieces.back();
                    current.length = at - current.start;
                    current.eventCount = uint32_t(inPiece);
                    SNstSplitPiece next;
                    next.start = at;
                    next.firstEvent = uint32_t(counted);
                    next.firstOffset = offset;
                    next.number = uint32_t(pieces.size());
                    pieces.push_back(next);
                    inPiece = 0;
                }
            }
            for (const SMidiEventNode* e = chain; e; e = e->GetNext())
                if (GetEventClass(e->event) == kClassChannel) Track(e->event);
            const uint32_t events = CountChain(chain);
            counted += events;
            inPiece += events;
            before = time;
            return true;
        });
    SNstSplitPiece& last = pieces.back();
    last.length = final >= last.start ? final - last.start : 0;
    last.eventCount = uint32_t(inPiece > 0 ? inPiece - 1 : 0);
    block.pieces = std::move(pieces);
    return uint32_t(block.pieces.size() - 1);
}

// Relies on the stream being unchanged since FindSplitPieces, because the piece is located by
// event count. On failure the target is left untouched.
bool CNstChannelState::ExtractPiece(const SNstTrackBlock& block, size_t index,
                                    SNstTrackBlock& target) const
{
    if (index >= block.pieces.size()) return false;
    const SNstSplitPiece& piece = block.pieces[index];
    CMemEncoder encoder(false);
    uint64_t counted = 0;
    uint64_t written = 0;
    bool firstWritten = false;
    uint32_t firstTime = 0;
    NstStream::ForEachGroup(block.stream, block.streamSize,
                            [&](uint32_t time, const SMidiEventNode* chain) {
                                const uint32_t events = CountChain(chain);
                                // Pieces begin on group boundaries, so skipping whole groups lands
                                // exactly on firstEvent.
                                if (counted < piece.firstEvent) {
                                    counted += events;
                                    return true;
                                }
                                if (written >= piece.eventCount) return false;
                                if (!firstWritten) {
                                    firstWritten = true;
                                    firstTime = time;
                                }
                                // Rebases times to the piece's start: with offset 64 and a first
                                // group at 1600, a group at 1700 lands at 164.
                                const uint32_t at = piece.firstOffset + (time - firstTime);
                                for (const SMidiEventNode* e = chain; e; e = e->GetNext()) {
                                    if (IsEndOfTrack(e->event)) continue;
                                    SMidiEventNode* node = AllocEventNode();
                                    if (!node) {
                                        encoder.NoteOutOfMemory();
                                        continue;
                                    }
                                    if (node->event.CopyFrom(e->event)) {
                                        // The first event written from a group carries the delta;
                                        // the others at the same time get 0.
                                        const uint32_t now = encoder.GetCurrentTime();
                                        // An event the encoder refuses is left out.
                                        (void)encoder.PutEvents(at > now ? at - now : 0, node);
                                    }
                                    FreeEventChain(node);
                                }
                                written += events;
                                return !encoder.HasRunOutOfMemory();
                            });
    (void)encoder.PutEndOfTrack(piece.length);
    (void)encoder.Close();
    // A piece cut short (memory ran out) is not made.
    if (encoder.HasRunOutOfMemory()) return false;
    target.id = block.id;
    target.version = block.version;
    target.release = block.release;
    target.length = piece.length;
    target.firstByte = block.firstByte;
    target.secondByte = block.secondByte;
    // The bytes are copied because the encoder, and its output with it, ends with this call.
    target.Own(std::vector<uint8_t>(encoder.GetOutputStart(),
                                    encoder.GetOutputStart() + encoder.GetWrittenSize()));
    target.eventCount = uint32_t(written + 1);
    target.pieces.clear();
    return true;
}
