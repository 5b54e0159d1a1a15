// The style container's conversions: a pattern to and from a MIDI event
// stream, a whole style to and from a Standard MIDI File of marked
// sections, and the transfers of a pattern as timed event lists.
#include "mididata/StyleContainer.h"

#include "mididata/DecProp.h"
#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/InstrumentSysEx.h"
#include "mididata/MidiEvent.h"
#include "mididata/SMFDecoder.h"
#include "mididata/SMFWriter.h"
#include "mididata/TimedEvents.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMicrosecondsPerMinute = 60000000;
constexpr uint32_t kMaxTempoMicroseconds = 0xFFFFFF;
constexpr uint32_t kSettingsTicks = CStyleMsgFilter::kSettingsTicks;
constexpr uint32_t kMaxReadBars = 32;
constexpr uint8_t kMarkerMeta = 6;
constexpr size_t kSectionNameLength = 5;

// Controllers that carry track settings.
enum : uint8_t {
    kCcBankMsb = 0,
    kCcExpression = 11,
    kCcBankLsb = 32,
    kCcStyleKind = 113,
    kCcLowKey = 114,
    kCcHighKey = 115,
    kCcSecondByte = 116,
    kCcFirstByte = 117,
    kCcValue10 = 118,
    kCcValue9 = 119,
};

uint32_t Word(uint8_t kind, uint8_t channel, uint8_t d1, uint8_t d2)
{
    return uint32_t(kind) | uint32_t(channel & 0x0F) << kEventTypeShift |
           uint32_t(d1 & 0x7F) << 16 | uint32_t(d2 & 0x7F) << 24;
}

// Writes a copy of the event, its channel replaced when channel is 0-15.
bool PutCopyAt(CEncoderBase& encoder, uint32_t time, const SMidiEvent& event, int channel = -1)
{
    SMidiEventNode* node = AllocEventNode();
    if (!node) {
        encoder.NoteOutOfMemory();
        return false;
    }
    bool ok = node->event.CopyFrom(event);
    if (ok && channel >= 0 && GetEventClass(event) == kClassChannel)
        node->event.eventWord = (node->event.eventWord & ~(0xFFu << kEventTypeShift)) |
                                uint32_t(channel & 0x0F) << kEventTypeShift;
    if (ok) ok = NstStream::PutAt(encoder, time, node);
    FreeEventChain(node);
    return ok;
}

bool IsEndOfTrack(const SMidiEvent& e)
{
    return e.GetKind() == kEventMeta && e.GetMetaType() == kMetaEndOfTrack;
}

uint32_t TempoMicroseconds(int bpm)
{
    // Past 60,000,000 bpm the fastest tempo there is: 0 microseconds is none.
    return std::clamp<uint32_t>(kMicrosecondsPerMinute / uint32_t(std::max(bpm, 1)), 1,
                                kMaxTempoMicroseconds);
}

// One decoded group kept for merging: its time and chain (owned).
struct SGroup {
    uint32_t time = 0;
    SMidiEventNode* chain = nullptr;
};

// Every group of a decoder from its start, bounded; the final time in end.
std::vector<SGroup> ReadGroups(CDecBase& decoder, uint64_t guard, uint32_t& end)
{
    std::vector<SGroup> groups;
    decoder.Begin();
    for (uint64_t n = 0; n <= guard && !decoder.IsAtEnd(); ++n) {
        SMidiEventNode* chain = nullptr;
        decoder.GetNextEvent(chain);
        if (!chain) break;
        groups.push_back({decoder.GetAbsoluteTime(), chain});
    }
    end = decoder.GetAbsoluteTime();
    return groups;
}

void FreeGroups(std::vector<SGroup>& groups)
{
    for (SGroup& g : groups) FreeEventChain(g.chain);
    groups.clear();
}

// The instrument messages of a style file. Built for each file rather than
// kept for the program's life, so that no message outlives the pools and
// the SysEx service that tests reset.
struct SStyleMessages {
    CInstrumentSysExMessage selection{EInstrumentMessage::ChordVariationSelection};
    CInstrumentSysExMessage group2{EInstrumentMessage::StyleParameters2};
    CInstrumentSysExMessage group3{EInstrumentMessage::StyleParameters3};
    CInstrumentSysExMessage group4{EInstrumentMessage::StyleParameters4};
    CInstrumentSysExMessage group5{EInstrumentMessage::StyleParameters5};
    CInstrumentSysExMessage group6{EInstrumentMessage::StyleParameters6};
};

}  // namespace

CStyleEventTransfer::CStyleEventTransfer(CStyleContainer& owner) : container(owner) {}
CStyleEventTransfer::~CStyleEventTransfer() = default;

// ---- a pattern as MIDI events

namespace {

// One source of the merge: its channel (-1 for none), groups (owned) and
// end time.
struct SSource {
    int channel;
    std::vector<SGroup> groups;
    uint32_t end;
};

// The tempo (with a tempo above 0) and the time signature at time 0.
[[nodiscard]] bool WriteTempoAndMeter(CEncoderBase& encoder, const CNstElement& el, int tempo)
{
    bool ok = true;
    SMidiEvent meta;
    if (tempo > 0) {
        MakeTempoEvent(meta, TempoMicroseconds(tempo));
        ok = PutCopyAt(encoder, 0, meta) && ok;
    }
    const uint8_t numerator = el.numerator ? el.numerator : 4;
    const uint8_t exponent = el.numerator ? el.exponent : 2;
    const uint8_t signature[4] = {numerator, exponent,
                                  uint8_t(96 >> std::min<uint8_t>(exponent, 6)), 8};
    return SetMetaEvent(meta, kMetaTimeSignature, signature, 4) && PutCopyAt(encoder, 0, meta) &&
           ok;
}

// A track's settings at time 0 on its channel: expression, bank and
// program; with settings the pattern track's values; with mixer records
// (and settings) the style track kind and the mixer controllers.
[[nodiscard]] bool WriteTrackSettings(CEncoderBase& encoder, uint8_t channel, const uint8_t* b,
                                      const CNstTrack& source, uint8_t styleKind,
                                      const SNstMixerRecord* mixer, bool withSettings)
{
    bool ok = true;
    auto control = [&](uint8_t controller, uint8_t value) {
        ok = NstStream::PutWordAt(encoder, 0,
                                  Word(kEventControlChange, channel, controller, value)) &&
             ok;
    };
    control(kCcExpression, b[kParamExpression]);
    control(kCcBankMsb, b[kParamBankMsb]);
    control(kCcBankLsb, b[kParamBankLsb]);
    ok =
        NstStream::PutWordAt(encoder, 0, Word(kEventProgramChange, channel, b[kParamProgram], 0)) &&
        ok;
    if (withSettings && source.firstByte != kNstUnset) {
        control(kCcLowKey, b[kParamLowKey]);
        control(kCcHighKey, b[kParamHighKey]);
        control(kCcSecondByte, source.secondByte);
        control(kCcFirstByte, source.firstByte);
        control(kCcValue10, b[kParamValue10]);
        control(kCcValue9, b[kParamValue9]);
    }
    if (mixer) {
        if (withSettings) control(kCcStyleKind, styleKind);
        for (int m = 0; m < kNstMixerValues; ++m)
            control(kNstMixerControllers[m], mixer->values[m]);
    }
    return ok;
}

// The track covering its bars, repeated when shorter, cleaned as a block
// of that length, as a source on its channel.
// ok is set false when the copy could not be written (memory ran out).
SSource RenderTrackSource(const CNstTrack& source, uint8_t bars, uint32_t bar, uint8_t channel,
                          uint8_t expression, bool& ok)
{
    const uint32_t cover = uint32_t(std::min<uint64_t>(uint64_t(bars) * bar, 0xFFFFFFFFu));
    CNstTrack copy;
    copy.CopyFrom(source);
    if (copy.length < cover && !copy.Resize(cover, false)) ok = false;
    SNstTrackBlock block;
    block.length = cover ? cover : copy.length;
    block.stream = copy.GetData();
    block.streamSize = copy.GetSize();
    SNstTrackBlock clean;
    CNstChannelState state;
    state.SetReferences(expression);
    state.NormaliseBlock(block, clean, false);
    if (state.HasWriteFailed()) ok = false;
    CDecProp decoder(clean.stream, clean.streamSize);
    uint32_t end = 0;
    return {channel, ReadGroups(decoder, clean.streamSize, end), clean.length};
}

// Writes every source in time order: the earliest source next, on equal
// times the source rendered first; channel events take the source's
// channel and the sources' end-of-track events are dropped. The groups
// are freed.
[[nodiscard]] bool MergeSources(CEncoderBase& encoder, std::vector<SSource>& sources)
{
    bool ok = true;
    std::vector<size_t> next(sources.size(), 0);
    for (;;) {
        int pick = -1;
        for (size_t s = 0; s < sources.size(); ++s) {
            if (next[s] >= sources[s].groups.size()) continue;
            const uint32_t time = sources[s].groups[next[s]].time;
            if (time > sources[s].end) continue;
            if (pick < 0 || time < sources[size_t(pick)].groups[next[size_t(pick)]].time)
                pick = int(s);
        }
        if (pick < 0) break;
        SSource& source = sources[size_t(pick)];
        const SGroup& g = source.groups[next[size_t(pick)]++];
        for (const SMidiEventNode* n = g.chain; n; n = n->GetNext())
            if (!IsEndOfTrack(n->event))
                ok = PutCopyAt(encoder, g.time, n->event, source.channel) && ok;
    }
    for (SSource& s : sources) FreeGroups(s.groups);
    return ok;
}

}  // namespace

bool CStyleContainer::RenderPattern(CEncoderBase& encoder, int element, int pattern, int track,
                                    const uint8_t* channelMap, int tempo,
                                    const SNstMixerRecord* mixer, bool withSettings)
{
    CNstPattern* p = Pattern(element, pattern);
    if (!p || !channelMap) return false;
    CNstElement& el = *m_style->GetElement(element);
    const bool allTracks = track < 0 || track >= kNstTrackCount;
    bool ok = WriteTempoAndMeter(encoder, el, tempo);

    std::vector<SSource> sources;
    uint32_t last = 0;
    for (int t = allTracks ? 0 : track; t < (allTracks ? kNstTrackCount : track + 1); ++t) {
        const uint8_t channel = channelMap[t] & 0x0F;
        const uint8_t* b = el.params[t].b;
        CNstTrack& source = *p->GetTrack(t);
        ok = WriteTrackSettings(encoder, channel, b, source, m_style->styleKinds[t],
                                mixer ? &mixer[t] : nullptr, withSettings) &&
             ok;
        // The track covers its bars (the pattern's when all are rendered).
        const uint8_t bars = allTracks ? p->bars : SnapTrackBars(source.bars, source.bars, p->bars);
        sources.push_back(
            RenderTrackSource(source, bars, el.BarLength(), channel, b[kParamExpression], ok));
        last = std::max(last, sources.back().end);
    }
    if (allTracks && p->GetTempoData() && tempo > 0) {
        CMemEncoder tempoTrack(false);
        if (p->WriteTempoTrack(tempoTrack, tempo)) {
            CDecProp decoder(tempoTrack.GetOutputStart(), uint32_t(tempoTrack.GetWrittenSize()));
            uint32_t end = 0;
            sources.push_back(
                {-1, ReadGroups(decoder, tempoTrack.GetWrittenSize(), end), p->length});
            last = std::max(last, p->length);
        } else if (tempoTrack.HasRunOutOfMemory()) {
            ok = false;  // the pattern's tempo changes would be missing
        }
    }
    ok = MergeSources(encoder, sources) && ok;
    ok = encoder.PutEndOfTrack(std::max(last, encoder.GetCurrentTime())) && ok;
    return encoder.Close() && ok;
}

uint32_t CStyleContainer::RenderPatternSmf(std::vector<uint8_t>& out, int element, int pattern,
                                           int track)
{
    out.clear();
    CJSMidiOut file;
    if (!RenderPattern(file, element, pattern, track, kNstDefaultChannelMap, baseTempo, nullptr,
                       false))
        return 0;
    out.assign(file.GetData(), file.GetData() + file.GetSize());
    return uint32_t(out.size());
}

uint32_t CStyleContainer::RenderPatternStream(std::vector<uint8_t>& out, int element, int pattern,
                                              int track, bool withTempo, bool withSettings,
                                              const SNstMixerRecord* mixer)
{
    out.clear();
    CMemEncoder encoder(false);
    if (!RenderPattern(encoder, element, pattern, track, kNstDefaultChannelMap,
                       withTempo ? baseTempo : 0, mixer, withSettings))
        return 0;
    out = NstStream::Written(encoder);
    return uint32_t(out.size());
}

namespace {

// What ReadPattern carries from one step to the next.
struct SPatternRead {
    SPatternRead() = default;
    SPatternRead(const SPatternRead&) = delete;
    SPatternRead& operator=(const SPatternRead&) = delete;
    ~SPatternRead() { FreeGroups(groups); }

    int firstTarget = 0;
    int endTarget = 0;
    // The target track of each channel, -1 for none.
    int channelTrack[16] = {};
    // The stream's groups (owned) and its final time.
    std::vector<SGroup> groups;
    uint32_t streamEnd = 0;
    // The working copy of the element's track records.
    SNstTrackParams params[kNstTrackCount];
    int tempo = -1;
    // The bar length of the meter read with.
    uint32_t bar = 0;
    // One encoder per target track, and one for the tempo.
    std::unique_ptr<CMemEncoder> encoders[kNstTrackCount];
    std::unique_ptr<CMemEncoder> tempoEncoder;
    // Where the streams end: the stream's end, at most 32 bars.
    uint32_t end = 0;
};

// Channel c goes to the first target track whose channel is c; with one
// channel every channel goes to the track given.
void MapChannelsToTracks(SPatternRead& read, int track, bool allTracks,
                         const SNstReadOptions& options)
{
    for (int c = 0; c < 16; ++c) {
        read.channelTrack[c] = -1;
        if (options.oneChannel && !allTracks) {
            read.channelTrack[c] = track;
            continue;
        }
        for (int t = read.firstTarget; t < read.endTarget && read.channelTrack[c] < 0; ++t)
            if ((options.channelMap[t] & 0x0F) == c) read.channelTrack[c] = t;
    }
}

// The meter to read with: the one given, else for an empty element that of
// the first element that holds data.
void ChooseMeter(CNstArvoIfc& style, CNstElement& el, int element, const SNstReadOptions& options)
{
    if (options.meter) {
        el.exponent = uint8_t(*options.meter >> 4);
        el.numerator = uint8_t((*options.meter & 0x0F) + 1);
    } else if (style.IsElementEmpty(el, element)) {
        for (int e = 0; e < kNstElementCount; ++e) {
            CNstElement& other = *style.GetElement(e);
            if (e == element || style.IsElementEmpty(other, e)) continue;
            el.numerator = other.numerator;
            el.exponent = other.exponent;
            break;
        }
    }
}

// Whether an event of the first ticks was read as a setting.
bool IsSettingEvent(const SMidiEvent& e)
{
    switch (e.GetKind()) {
    case kEventProgramChange:
    case kEventSysEx: return true;
    case kEventMeta: return e.GetMetaType() == kMetaTempo || e.GetMetaType() == kMetaTimeSignature;
    case kEventControlChange: {
        const uint8_t cc = e.GetData1();
        if (cc == kCcBankMsb || cc == kCcBankLsb || (cc >= kCcStyleKind && cc <= kCcValue9))
            return true;
        return std::find(std::begin(kNstMixerControllers), std::end(kNstMixerControllers), cc) !=
               std::end(kNstMixerControllers);
    }
    default: return false;
    }
}

// The first tempo gives the tempo; a time signature sets the meter.
void ReadMetaSetting(const SMidiEvent& e, CNstElement& el, int& tempo)
{
    if (e.GetMetaType() == kMetaTempo && tempo < 0 && GetMetaTempo(e) != 0)
        tempo = int(kMicrosecondsPerMinute / GetMetaTempo(e));
    if (e.GetMetaType() == kMetaTimeSignature) {
        const SEventData d = GetEventData(e);
        if (d.length >= 2 && d.bytes[0] != 0) {
            el.numerator = d.bytes[0];
            el.exponent = d.bytes[1];
        }
    }
}

// Appends a copy of a SysEx event to the chain that tail ends.
void CollectSysEx(const SMidiEvent& e, SMidiEventNode** chain, SMidiEventNode*& tail)
{
    if (!chain) return;
    SMidiEventNode* copy = AllocEventNode();
    if (!copy) return;
    if (!copy->event.CopyFrom(e)) {
        FreeEventChain(copy);
        return;
    }
    if (tail)
        tail->SetNext(copy);
    else
        *chain = copy;
    tail = copy;
}

// Controller 113 sets the style track kind and the style track values
// that go with it.
void SetStyleKind(CNstArvoIfc& style, int t, uint8_t kind)
{
    style.styleKinds[t] = kind;
    SNstStyleTrack& st = style.styleTracks[t];
    st.first = kind == 0 ? 0 : kind == 1 ? 2 : 1;
    st.second = kind == 2 ? 1 : 0;
    st.third = (t == 0 && kind != 0) ? 0 : 1;  // only the first track's
}

// A program change or controller on a mapped channel sets a track value;
// out-of-range values of the track settings are left alone.
void ReadChannelSetting(const SMidiEvent& e, CNstArvoIfc& style, CNstPattern& p, SPatternRead& read,
                        SNstMixerRecord* mixer)
{
    const int t = read.channelTrack[e.GetChannel() & 0x0F];
    if (t < 0) return;
    uint8_t* b = read.params[t].b;
    CNstTrack& target = *p.GetTrack(t);
    const uint8_t v = e.GetData2();
    if (e.GetKind() == kEventProgramChange) {
        b[kParamProgram] = e.GetData1();
        return;
    }
    if (e.GetKind() != kEventControlChange) return;
    switch (e.GetData1()) {
    case kCcBankMsb: b[kParamBankMsb] = v; break;
    case kCcExpression: b[kParamExpression] = v; break;
    case kCcBankLsb: b[kParamBankLsb] = v; break;
    case kCcLowKey: b[kParamLowKey] = v; break;
    case kCcHighKey: b[kParamHighKey] = v; break;
    case kCcSecondByte:
        if (v <= 11) target.secondByte = v;
        break;
    case kCcFirstByte:
        if (v <= 23) target.firstByte = v;
        break;
    case kCcValue10:
        if (v <= 1) b[kParamValue10] = v;
        break;
    case kCcValue9:
        if (v <= 3) b[kParamValue9] = v;
        break;
    case kCcStyleKind: SetStyleKind(style, t, v); break;
    default:
        if (mixer)
            for (int m = 0; m < kNstMixerValues; ++m)
                if (kNstMixerControllers[m] == e.GetData1()) mixer[t].values[m] = v;
        break;
    }
}

// The settings of the first ticks, into the working copy of the records.
void ReadSettings(CNstArvoIfc& style, CNstElement& el, CNstPattern& p, SPatternRead& read,
                  const SNstReadOptions& options)
{
    std::copy(std::begin(el.params), std::end(el.params), read.params);
    SMidiEventNode* sysExTail = nullptr;
    if (options.sysEx) *options.sysEx = nullptr;
    for (const SGroup& g : read.groups) {
        if (g.time >= kSettingsTicks) break;
        for (const SMidiEventNode* n = g.chain; n; n = n->GetNext()) {
            const SMidiEvent& e = n->event;
            if (e.GetKind() == kEventMeta)
                ReadMetaSetting(e, el, read.tempo);
            else if (e.GetKind() == kEventSysEx)
                CollectSysEx(e, options.sysEx, sysExTail);
            else if (GetEventClass(e) == kClassChannel)
                ReadChannelSetting(e, style, p, read, options.mixer);
        }
    }
}

// The stream (up to 32 bars) split by channel into one encoder per target
// track; meta and SysEx events go to every track, meta events also to the
// tempo encoder. False when a stream could not be written (memory ran out).
[[nodiscard]] bool SplitByChannel(SPatternRead& read, const SNstReadOptions& options)
{
    const uint64_t limit = uint64_t(kMaxReadBars) * read.bar;
    for (int t = read.firstTarget; t < read.endTarget; ++t)
        read.encoders[t] = std::make_unique<CMemEncoder>(false);
    read.tempoEncoder = std::make_unique<CMemEncoder>(false);
    CStyleMsgFilter filter;
    read.end = uint32_t(std::min<uint64_t>(read.streamEnd, limit));
    for (const SGroup& g : read.groups) {
        if (g.time > limit) break;
        for (const SMidiEventNode* n = g.chain; n; n = n->GetNext()) {
            const SMidiEvent& e = n->event;
            if (IsEndOfTrack(e)) continue;
            // What the first ticks carried as settings stays out of the streams.
            if (g.time < kSettingsTicks && IsSettingEvent(e)) continue;
            if (GetEventClass(e) == kClassChannel) {
                const int t = read.channelTrack[e.GetChannel() & 0x0F];
                if (t < 0 || filter.Accept(e, g.time)) continue;
                // An event the encoder refuses is left out; memory running
                // out shows in the encoder.
                (void)PutCopyAt(*read.encoders[t], g.time, e, 0);
                continue;
            }
            for (int t = read.firstTarget; t < read.endTarget; ++t)
                (void)PutCopyAt(*read.encoders[t], g.time, e);
            if (options.withTempo && e.GetKind() == kEventMeta)
                (void)PutCopyAt(*read.tempoEncoder, g.time, e);
        }
    }
    FreeGroups(read.groups);
    bool ok = !read.tempoEncoder->HasRunOutOfMemory();
    for (int t = read.firstTarget; t < read.endTarget; ++t)
        ok = ok && !read.encoders[t]->HasRunOutOfMemory();
    return ok;
}

// The tempo stream becomes the relative tempo track; an empty pattern (or
// one read with repeat) takes the stream's length in whole bars. False,
// the pattern unchanged, when the tempo track could not be written.
[[nodiscard]] bool StorePatternTempoAndBars(CNstPattern& p, SPatternRead& read,
                                            const SNstReadOptions& options, int baseTempo)
{
    if (options.withTempo) {
        CMemEncoder& tempoEncoder = *read.tempoEncoder;
        (void)tempoEncoder.PutEndOfTrack(read.end);  // an end out of reach is left out
        (void)tempoEncoder.Close();
        if (tempoEncoder.HasRunOutOfMemory()) return false;
        bool ok = true;
        (void)p.SetTempoTrack(tempoEncoder.GetOutputStart(),
                              uint32_t(tempoEncoder.GetWrittenSize()),
                              read.tempo > 0 ? read.tempo : baseTempo, &ok);
        if (!ok) return false;
    }
    if (p.IsEmptyByFlags() || options.repeat) {
        const uint64_t bars =
            std::clamp<uint64_t>((uint64_t(read.end) + read.bar - 1) / read.bar, 1, kMaxReadBars);
        p.bars = uint8_t(bars);
        p.length = uint32_t(bars * read.bar);
    }
    return true;
}

// Each target track gets its cleaned stream and its records; an empty one
// is cleared, a short one lengthened with repeat, and its bars follow.
// False when a track could not be written (memory ran out): the tracks
// from there on are left as they were.
[[nodiscard]] bool StoreTracks(CNstArvoIfc& style, CNstElement& el, CNstPattern& p, int element,
                               int pattern, SPatternRead& read, const SNstReadOptions& options)
{
    for (int t = read.firstTarget; t < read.endTarget; ++t) {
        CMemEncoder& encoder = *read.encoders[t];
        (void)encoder.PutEndOfTrack(read.end);  // an end out of reach is left out
        (void)encoder.Close();
        if (encoder.HasRunOutOfMemory()) return false;
        SNstTrackBlock block;
        block.length = read.end;
        block.stream = encoder.GetOutputStart();
        block.streamSize = uint32_t(encoder.GetWrittenSize());
        SNstTrackBlock clean;
        CNstChannelState state;
        state.SetReferences(read.params[t].b[kParamExpression]);
        state.NormaliseBlock(block, clean, true);
        if (state.HasWriteFailed()) return false;
        el.params[t] = read.params[t];
        CNstTrack& target = *p.GetTrack(t);
        target.SetStream(clean.stream, clean.streamSize, clean.length);
        if (target.empty) {
            style.ClearTrack(element, pattern, t);
            continue;
        }
        if (options.repeat && target.length < p.length && !target.Resize(p.length, true))
            return false;
        if (read.bar)
            target.bars = uint8_t(
                std::min<uint64_t>((uint64_t(target.length) + read.bar - 1) / read.bar, 0xFE));
    }
    return true;
}

// The failure result of a reading, also told through the options.
int Failed(const SNstReadOptions& options)
{
    if (options.failed) *options.failed = true;
    return -1;
}

// What a reading may change in the style (the element's meter, records and
// chord variations, the pattern's tempo, bars and target tracks, the style
// kinds), taken before it and put back when it fails: a failed reading
// leaves the style as it was.
class CPatternReadUndo {
public:
    CPatternReadUndo(CNstArvoIfc& style, CNstElement& el, CNstPattern& p, int firstTrack,
                     int endTrack)
        : m_style(style), m_el(el), m_p(p), m_firstTrack(firstTrack), m_endTrack(endTrack),
          m_numerator(el.numerator), m_exponent(el.exponent), m_bars(p.bars), m_length(p.length)
    {
        std::copy(std::begin(el.params), std::end(el.params), m_params);
        std::copy(std::begin(el.cvTable), std::end(el.cvTable), m_cvTable);
        if (p.GetTempoData()) m_tempo.assign(p.GetTempoData(), p.GetTempoData() + p.GetTempoSize());
        for (int t = firstTrack; t < endTrack; ++t) m_tracks[t] = p.RawTrack(t);
        std::copy(std::begin(style.styleKinds), std::end(style.styleKinds), m_styleKinds);
        std::copy(std::begin(style.styleTracks), std::end(style.styleTracks), m_styleTracks);
    }

    void Restore()
    {
        m_el.numerator = m_numerator;
        m_el.exponent = m_exponent;
        std::copy(std::begin(m_params), std::end(m_params), m_el.params);
        std::copy(std::begin(m_cvTable), std::end(m_cvTable), m_el.cvTable);
        m_p.bars = m_bars;
        m_p.length = m_length;
        m_p.SetTempoBytes(m_tempo.data(), uint32_t(m_tempo.size()));
        for (int t = m_firstTrack; t < m_endTrack; ++t) m_p.RawTrack(t) = m_tracks[t];
        std::copy(std::begin(m_styleKinds), std::end(m_styleKinds), m_style.styleKinds);
        std::copy(std::begin(m_styleTracks), std::end(m_styleTracks), m_style.styleTracks);
    }

private:
    CNstArvoIfc& m_style;
    CNstElement& m_el;
    CNstPattern& m_p;
    const int m_firstTrack;
    const int m_endTrack;
    uint8_t m_numerator;
    uint8_t m_exponent;
    SNstTrackParams m_params[kNstTrackCount];
    uint8_t m_cvTable[kNstCvEntries] = {};
    uint8_t m_bars;
    uint32_t m_length;
    std::vector<uint8_t> m_tempo;
    CNstTrack m_tracks[kNstTrackCount];
    uint8_t m_styleKinds[kNstTrackCount] = {};
    SNstStyleTrack m_styleTracks[kNstTrackCount];
};

// An empty pattern is cleared, the chord variations fixed, the meter read
// handed back.
void FinishPattern(CNstArvoIfc& style, CNstElement& el, CNstPattern& p, int element, int pattern,
                   const SNstReadOptions& options)
{
    if (p.IsEmptyByFlags()) style.ClearPattern(element, pattern);
    el.FixChordVariationTable();
    if (options.meter) *options.meter = uint8_t((el.exponent << 4) + ((el.numerator - 1) & 0x0F));
}

}  // namespace

int CStyleContainer::ReadPattern(CDecBase& decoder, int element, int pattern, int track,
                                 const SNstReadOptions& options)
{
    CNstPattern* p = Pattern(element, pattern);
    if (!p || !options.channelMap) return Failed(options);
    CNstElement& el = *m_style->GetElement(element);
    const bool allTracks = track < 0 || track >= kNstTrackCount;
    SPatternRead read;
    read.firstTarget = allTracks ? 0 : track;
    read.endTarget = allTracks ? kNstTrackCount : track + 1;

    CPatternReadUndo undo(*m_style, el, *p, read.firstTarget, read.endTarget);
    MapChannelsToTracks(read, track, allTracks, options);
    ChooseMeter(*m_style, el, element, options);
    read.groups = ReadGroups(decoder, UINT32_MAX, read.streamEnd);
    ReadSettings(*m_style, el, *p, read, options);
    // Bars follow the meter the first ticks may have set.
    read.bar = el.BarLength();
    // A stream cut short (memory ran out) fails the reading, and what it
    // changed so far is put back.
    if (!SplitByChannel(read, options) || !StorePatternTempoAndBars(*p, read, options, baseTempo) ||
        !StoreTracks(*m_style, el, *p, element, pattern, read, options)) {
        undo.Restore();
        return Failed(options);
    }
    FinishPattern(*m_style, el, *p, element, pattern, options);
    return read.tempo;
}

int CStyleContainer::ReadPatternSmf(const uint8_t* data, uint32_t size, int element, int pattern,
                                    int track, const SNstReadOptions& options)
{
    CMemSMF0Reader reader(data, size);
    if (!reader.Open() || !reader.GetDecoder()) return Failed(options);
    return ReadPattern(*reader.GetDecoder(), element, pattern, track, options);
}

int CStyleContainer::ReadPatternStream(const uint8_t* data, uint32_t size, int element, int pattern,
                                       int track, const SNstReadOptions& options)
{
    if (!data) return Failed(options);
    CDecProp decoder(data, size);
    return ReadPattern(decoder, element, pattern, track, options);
}

// ---- a style as a MIDI file of sections

namespace {

// Writes the events of a style file's sections: built messages go in at
// the current section's start.
struct SSectionWriter {
    CJSMidiOut& file;
    uint32_t start;
    bool ok;

    // Writes the event when it was built; its data is released either way.
    void Put(bool built, SMidiEvent& event)
    {
        if (built) ok = PutCopyAt(file, start, event) && ok;
        ReleaseEventData(event);
    }
};

// The chord variation selection and the marker that name the section.
void WriteSectionMark(SSectionWriter& writer, SMidiEvent& event, SStyleMessages& messages, int e,
                      int v)
{
    writer.Put(messages.selection.BuildChordVariationSelection(event, uint8_t(e), uint8_t(v)),
               event);
    const char* name = NstSectionName(e, v);
    writer.Put(SetMetaEvent(event, kMarkerMeta, reinterpret_cast<const uint8_t*>(name),
                            int(std::strlen(name))),
               event);
}

// The style settings of a section as instrument messages: the style track
// values (in "i1cv1" only), the element's, each track's (in pattern 0) and
// each pattern track's.
void WriteSectionParameters(SSectionWriter& writer, SMidiEvent& event, SStyleMessages& messages,
                            CNstArvoIfc& style, int e, int v)
{
    CNstElement& el = *style.GetElement(e);
    if (std::strcmp(NstSectionName(e, v), "i1cv1") == 0)
        for (int t = 0; t < kNstTrackCount; ++t) {
            const SNstStyleTrack& st = style.styleTracks[t];
            writer.Put(messages.group2.BuildStyleParameters2(event, uint8_t(t), style.styleKinds[t],
                                                             st.first, st.second, st.third,
                                                             st.fourth),
                       event);
        }
    int8_t values[kNstElementBytes];
    for (int i = 0; i < kNstElementBytes; ++i) values[i] = int8_t(int(el.elementBytes[i]) - 64);
    writer.Put(messages.group3.BuildStyleParameters3(event, uint8_t(e), el.modeByte, el.cvTable,
                                                     0xFF, values, style.GetElement(0)->flag == 1),
               event);
    for (int t = 0; t < kNstTrackCount; ++t) {
        const uint8_t* b = el.params[t].b;
        if (v == 0) {
            writer.Put(messages.group4.BuildStyleParameters4(
                           event, uint8_t(e), uint8_t(t), b[kParamLowKey], b[kParamHighKey],
                           uint8_t(b[kParamOffset] + 64), b[kParamValue7], b[kParamValue9],
                           b[kParamValue10]),
                       event);
            if (style.styleKinds[t] == 3)
                writer.Put(messages.group5.BuildStyleParameters5(event, uint8_t(e), uint8_t(t),
                                                                 b[kParamValue8], b[kParamValue11],
                                                                 b[kParamValue12]),
                           event);
        }
        const CNstTrack& pt = el.RawPattern(v).RawTrack(t);
        const uint8_t firstByte = pt.firstByte == kNstUnset ? 0 : pt.firstByte;
        writer.Put(messages.group6.BuildStyleParameters6(event, uint8_t(e), uint8_t(v), uint8_t(t),
                                                         pt.secondByte, firstByte),
                   event);
    }
}

// The section's stream without its end of track; the next section starts
// where it ended.
void WriteSectionStream(SSectionWriter& writer, const SNstSection& section)
{
    uint32_t end = 0;
    NstStream::ForEachGroup(
        section.stream.data(), uint32_t(section.stream.size()),
        [&](uint32_t time, const SMidiEventNode* chain) {
            for (const SMidiEventNode* n = chain; n; n = n->GetNext())
                if (!IsEndOfTrack(n->event))
                    writer.ok = PutCopyAt(writer.file, writer.start + time, n->event) && writer.ok;
            end = time;
            return writer.ok;
        });
    writer.start += end;
}

}  // namespace

uint32_t CStyleContainer::StyleToSmf(std::vector<uint8_t>& out,
                                     const std::vector<SNstSection>& sections, bool withParameters)
{
    out.clear();
    if (!m_style) return 0;
    CJSMidiOut file;
    SStyleMessages messages;
    SSectionWriter writer{file, 0, true};
    for (const SNstSection& section : sections) {
        const int e = section.element;
        const int v = section.pattern;
        if (e >= kNstElementCount || v >= kNstMaxPatterns) continue;
        // A narrow element has no such pattern.
        if (v >= m_style->GetElement(e)->patternCount) continue;
        SMidiEvent event;
        WriteSectionMark(writer, event, messages, e, v);
        if (withParameters) WriteSectionParameters(writer, event, messages, *m_style, e, v);
        WriteSectionStream(writer, section);
    }
    bool ok = writer.ok;
    ok = file.PutEndOfTrack(std::max(writer.start, file.GetCurrentTime())) && ok;
    ok = file.Close() && ok;
    if (!ok) return 0;
    out.assign(file.GetData(), file.GetData() + file.GetSize());
    return uint32_t(out.size());
}

size_t CStyleContainer::SplitSections(const uint8_t* file, uint32_t size,
                                      std::vector<SNstSection>& sections, size_t capacity)
{
    sections.clear();
    CMemSMF0Reader reader(file, size);
    if (!reader.Open() || !reader.GetDecoder()) return 0;
    uint32_t fileEnd = 0;
    std::vector<SGroup> groups = ReadGroups(*reader.GetDecoder(), size, fileEnd);

    // Sections start at their markers; the reading ends at the end of track.
    int tempo = -1;
    uint32_t stop = fileEnd;
    bool ended = false;
    for (const SGroup& g : groups) {
        for (const SMidiEventNode* n = g.chain; n && !ended; n = n->GetNext()) {
            const SMidiEvent& e = n->event;
            if (IsEndOfTrack(e)) {
                ended = true;
                stop = g.time;
                if (!sections.empty() && sections.back().start == g.time) sections.pop_back();
                break;
            }
            if (e.GetKind() != kEventMeta) continue;
            if (e.GetMetaType() == kMetaTempo && g.time == 0 && sections.empty() &&
                GetMetaTempo(e) != 0)
                tempo = int(GetMetaTempo(e));
            if (e.GetMetaType() != kMarkerMeta || e.GetLength() != int(kSectionNameLength))
                continue;
            char name[kSectionNameLength + 1];
            GetMetaText(e, name, int(sizeof name));
            SNstSection section;
            section.start = g.time;
            for (int el = 0; el < kNstElementCount; ++el)
                for (int p = 0; p < NstPatternCount(el); ++p)
                    if (std::strcmp(NstSectionName(el, p), name) == 0) {
                        section.element = uint8_t(el);
                        section.pattern = uint8_t(p);
                    }
            if (!sections.empty() && sections.back().start == g.time)
                sections.back() = section;
            else if (sections.size() < capacity)
                sections.push_back(section);
            else {
                // No room for this section: the last one ends where it starts.
                ended = true;
                stop = g.time;
            }
        }
        if (ended) break;
    }

    // Each section's events into a stream of its own.
    for (size_t s = 0; s < sections.size(); ++s) {
        const uint32_t from = sections[s].start;
        const uint32_t to = s + 1 < sections.size() ? sections[s + 1].start : stop;
        CMemEncoder encoder(false);
        // Events the encoder refuses are left out; memory running out shows
        // in the encoder.
        if (s == 0 && tempo > 0) {
            SMidiEvent meta;
            MakeTempoEvent(meta, uint32_t(tempo));
            (void)PutCopyAt(encoder, 0, meta);
        }
        for (const SGroup& g : groups) {
            if (g.time < from) continue;
            if (g.time >= to) break;
            bool end = false;
            for (const SMidiEventNode* n = g.chain; n; n = n->GetNext()) {
                if (IsEndOfTrack(n->event)) {
                    end = true;
                    break;
                }
                (void)PutCopyAt(encoder, g.time - from, n->event);
            }
            if (end || encoder.HasRunOutOfMemory()) break;
        }
        (void)encoder.PutEndOfTrack(to >= from ? to - from : 0);
        (void)encoder.Close();
        if (encoder.HasRunOutOfMemory()) {
            // A section cut short (memory ran out) fails the split.
            sections.clear();
            break;
        }
        sections[s].stream = NstStream::Written(encoder);
    }
    FreeGroups(groups);
    return sections.size();
}

// ---- transfers

bool CStyleContainer::OpenReading(int element, int pattern, int track)
{
    if (!Pattern(element, pattern)) return false;
    m_transfer->decoder.reset();
    if (RenderPatternStream(m_transferBuffer, element, pattern, track, true, false, nullptr) == 0)
        return false;
    m_transfer->decoder =
        std::make_unique<CDecProp>(m_transferBuffer.data(), uint32_t(m_transferBuffer.size()));
    m_transfer->decoder->Begin();
    m_transfer->groupTime = 0;
    return true;
}

int CStyleContainer::NextEventList(STimedEvents*& out)
{
    out = nullptr;
    if (!m_transfer->decoder) return -1;
    CDecProp& decoder = *m_transfer->decoder;
    SMidiEventNode* chain = nullptr;
    if (!decoder.IsAtEnd()) decoder.GetNextEvent(chain);
    if (chain) {
        out = AllocTimedEvents(decoder.GetAbsoluteTime());
        if (!out) {
            FreeEventChain(chain);
            return -1;
        }
        out->SetChain(chain);
        m_transfer->groupTime = decoder.GetAbsoluteTime();
        return 0;
    }
    m_transfer->decoder.reset();
    m_transferBuffer.clear();
    m_transferBuffer.shrink_to_fit();
    return 1;
}

bool CStyleContainer::OpenWriting(int element, int pattern, int track)
{
    if (!Pattern(element, pattern)) return false;
    m_transferElement = uint8_t(element);
    m_transferPattern = uint8_t(pattern);
    m_transferTrack = uint8_t(std::clamp(track, 0, 0xFF));
    m_transfer->encoder = std::make_unique<CMemEncoder>(false);
    m_transfer->groupTime = 0;
    return true;
}

bool CStyleContainer::PutEventLists(STimedEvents* lists, bool finish)
{
    if (!m_transfer->encoder) {
        FreeTimedEventList(lists);
        return false;
    }
    CMemEncoder& encoder = *m_transfer->encoder;
    bool ok = true;
    for (const STimedEvents* l = lists; l; l = l->GetNext())
        ok = NstStream::PutAt(encoder, l->time, l->GetChain()) && ok;
    FreeTimedEventList(lists);
    if (!finish) return ok;
    ok = encoder.PutEndOfTrack(encoder.GetEndTime()) && ok;
    ok = encoder.Close() && ok;
    // A stream cut short by an earlier call (memory ran out) is not taken.
    ok = ok && !encoder.HasRunOutOfMemory();
    const std::vector<uint8_t> stream = NstStream::Written(encoder);
    m_transfer->encoder.reset();
    if (!ok) return false;
    SNstReadOptions options;
    bool failed = false;
    options.failed = &failed;
    const int tempo = ReadPatternStream(stream.data(), uint32_t(stream.size()), m_transferElement,
                                        m_transferPattern, m_transferTrack, options);
    if (failed) return false;
    if (tempo > 0) baseTempo = tempo;
    return true;
}
