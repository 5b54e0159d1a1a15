#include "PerfTestSupport.h"

#include <cstring>

namespace perftest {

namespace {

void Fill(uint8_t* p, size_t n, uint8_t seed)
{
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(seed + i * 7);
}

CMasterFX Master(uint8_t seed)
{
    CMasterFX fx;
    fx.on = seed % 2 == 1;
    fx.type = static_cast<uint16_t>(seed * 3 + (seed % 3 == 0 ? 0x8000 : 0));
    Fill(fx.params.bytes, sizeof fx.params.bytes, seed);
    fx.slotA = seed;
    fx.slotB = static_cast<uint8_t>(seed + 1);
    return fx;
}

CInsertFX Insert(uint8_t seed)
{
    CInsertFX fx;
    fx.on = seed % 2 == 0;
    fx.type = static_cast<uint16_t>(seed * 5);
    Fill(fx.params.bytes, sizeof fx.params.bytes, static_cast<uint8_t>(seed + 3));
    fx.slotA = static_cast<uint8_t>(seed + 2);
    fx.slotB = static_cast<uint8_t>(seed + 4);
    fx.track = seed % 3 == 0 ? -1 : seed % 12;
    return fx;
}

void Track(STrackParams& t, uint8_t seed, uint8_t keyboardFlag, size_t inserts)
{
    t.mode = 0x300u + seed;
    Fill(t.limits, 4, seed);
    t.sound = 0x79000000u + seed;
    t.volume = static_cast<uint8_t>(seed + 10);
    t.b17 = static_cast<int8_t>(-seed);
    t.b18 = seed;
    t.b19 = static_cast<int8_t>(seed - 20);
    Fill(t.group, 16, seed);
    t.group[STrackParams::kKeyboardFlag] = keyboardFlag;
    t.word36 = 0x4100u + seed;
    t.b40 = seed;
    t.flag41 = seed % 2;
    for (int i = 0; i < 4; ++i) t.s42[i] = static_cast<int8_t>(seed - i * 40);
    Fill(t.tail, 4, seed);
    for (uint32_t& w : t.words50) w = 0xA0000000u + seed;
    Fill(&t.sends[0][0], sizeof t.sends, seed);
    t.inserts.clear();
    for (size_t j = 0; j < inserts; ++j)
        t.inserts.push_back(Insert(static_cast<uint8_t>(seed + j)));
}

void Pad(SPadRecord& pad, uint8_t seed)
{
    pad.ref = {9, seed, static_cast<uint8_t>(seed + 1)};
    Fill(pad.bytes, sizeof pad.bytes, seed);
    pad.bytes[5] = seed % 2;
}

Bytes Chunk31(uint32_t tick)
{
    Bytes records;
    Put32(records, 0);
    records.push_back('X');
    records.push_back(0x23);
    Put32(records, tick);
    records.push_back('/');
    return Chunk(0, 0, 0, 0x08, records);
}

}  // namespace

SPerfDataQ7M3C Populated(uint8_t kind, uint8_t bank, uint8_t position)
{
    SetQ7M3CDecoderStatics(3);
    SPerfDataQ7M3C d;
    const SPerfKey key{kind, bank, position};
    SPerfStylePart& s = d.stylePart;
    // The link gives bank and position back through the resolver (bank 7).
    const uint8_t link[3] = {2, 7, 12};
    (void)d.styleLink.SetFromKey(link);  // the test sets the path itself below
    d.styleLink.SetPathW(L"<USB STICK>STYLES/Mine");
    s.styleBank = 7;
    s.stylePosition = 12;
    s.byte2 = 9;
    s.tempo = 280;
    Fill(s.bytes8, 8, 1);
    Fill(s.groupA, 8, 2);
    Fill(s.groupB, 8, 3);
    Fill(&s.triples[0][0], sizeof s.triples, 4);
    // What the reader applies to the triples.
    for (int i = 4; i < kTriples; ++i) s.triples[i][0] = 0;
    for (int i = 11; i < kTriples; ++i) {
        s.triples[i][1] = s.triples[0][1];
        s.triples[i][2] = s.triples[0][2];
    }
    d.globals.vpPreset = {0, 3, 4};
    d.globals.switchRecord = {0, 77};

    SPStyleData& c = d.commonSection;
    c.transpose = {3, -4};
    // Master lists keep their length (the reader fills existing entries).
    c.masters = {Master(1), Master(2), Master(3)};
    for (int i = 0; i < kPads; ++i) Pad(c.pads[i], static_cast<uint8_t>(20 + i));
    for (int t = 0; t < kStyleTracks; ++t)
        Track(c.tracks[t], static_cast<uint8_t>(30 + t), 0, t % 4);
    c.tracks[5].sound = kExtraParamsSound;
    for (uint16_t& w : c.extra.words) w = static_cast<uint16_t>(w + 1000);
    Fill(c.extra.bytes, sizeof c.extra.bytes, 50);
    c.chunk31 = {Chunk31(1920), Chunk31(960)};
    d.originKeys[0] = key;

    const int first = kind == 1 ? 4 : 0;
    const int last = kind == 1 ? 4 : 3;
    for (int b = first; b <= last; ++b) {
        SPerfPart& p = d.qspBlocks[b];
        const uint8_t seed = static_cast<uint8_t>(60 + b * 10);
        std::memset(p.header.name, 0, sizeof p.header.name);
        std::memcpy(p.header.name, "Block name", 10);
        p.header.name[9] = static_cast<uint8_t>('0' + b);
        p.header.name[20] = 0xE9;  // bytes behind the name travel too
        p.header.value = 0x01020300u + b;
        p.record16 = {seed, 5, 1, 7, 0xCAFE0000u + b, 1};
        Fill(p.record17.bytes, 2, seed);
        Fill(p.record18.bytes, 12, seed);
        Fill(p.record19.bytes, 14, seed);
        Fill(p.record20.bytes, 5, seed);
        for (int i = 0; i < kPads; ++i) Pad(p.pads[i], static_cast<uint8_t>(seed + i));
        for (int i = 0; i < 4; ++i) p.record21[i] = 0x11110000u * (i + 1) + b;
        for (int t = 0; t < kKeyboardTracks; ++t)
            Track(p.tracks[t], static_cast<uint8_t>(seed + t), 1, (t + b) % 3);
        // The extra record is written only for a section that needs it.
        if (b == last) {
            p.tracks[2].sound = kExtraParamsSound;
            Fill(p.extra.bytes, sizeof p.extra.bytes, seed);
        }
        p.masters = {Master(seed), Master(static_cast<uint8_t>(seed + 1))};
        d.originKeys[b + 1] = key;
    }
    return d;
}

namespace {

void DumpTrack(Bytes& out, const STrackParams& t)
{
    Lumora::Perf::AppendRecord(out, t);
    Put32(out, static_cast<uint32_t>(t.inserts.size()));
    for (const CInsertFX& fx : t.inserts) Lumora::Perf::AppendRecord(out, fx);
}

void DumpMasters(Bytes& out, const MasterFXList& list)
{
    Put32(out, static_cast<uint32_t>(list.size()));
    for (const CMasterFX& fx : list) Lumora::Perf::AppendRecord(out, fx);
}

void DumpPart(Bytes& out, const SPerfPart& p)
{
    using Lumora::Perf::AppendRecord;
    AppendRecord(out, p.header);
    AppendRecord(out, p.record16);
    AppendRecord(out, p.record17);
    AppendRecord(out, p.record18);
    AppendRecord(out, p.record19);
    for (const SEffectSlot& s : p.slots) AppendRecord(out, s);
    AppendRecord(out, p.record20);
    for (const SPadRecord& pad : p.pads) AppendRecord(out, pad);
    for (uint32_t v : p.record21) Put32(out, v);
    for (const STrackParams& t : p.tracks) DumpTrack(out, t);
    AppendRecord(out, p.extra);
    DumpMasters(out, p.masters);
    out.push_back(p.version);
}

void DumpSet(Bytes& out, const SPerfTrackSet& s)
{
    Put32(out, s.word);
    for (const STrackParams& t : s.tracks) DumpTrack(out, t);
    for (const SEffectSlot& slot : s.slots) Lumora::Perf::AppendRecord(out, slot);
    DumpMasters(out, s.mastersFirst);
    DumpMasters(out, s.mastersSecond);
    out.push_back(s.trackBase);
    out.push_back(s.version);
    Put32(out, s.partial);
}

}  // namespace

Bytes Dump(const SPerfDataQ7M3C& d)
{
    using Lumora::Perf::AppendRecord;
    Bytes out;
    for (const SPerfKey& k : d.originKeys) out.insert(out.end(), {k.kind, k.bank, k.position});
    const SPerfStylePart& s = d.stylePart;
    out.insert(out.end(), {s.styleBank, s.stylePosition, s.byte2});
    Put32(out, s.tempo);
    Lumora::Perf::CFieldWriter writer(out);
    const_cast<SPerfStylePart&>(s).TailFields(writer);
    CChunkOrphan linkChunk(SChunkHdr(0x08000000u, 0));
    EXPECT_TRUE(d.styleLink.Write(linkChunk));
    EXPECT_TRUE(linkChunk.Rewind());
    if (const uint8_t* p = linkChunk.GetBuffer())
        out.insert(out.end(), p, p + linkChunk.GetDataSize());
    out.push_back(d.styleLink.GetBank());
    AppendRecord(out, d.globals.vpPreset);
    AppendRecord(out, d.globals.switchRecord);
    const SPStyleData& c = d.commonSection;
    AppendRecord(out, c.transpose);
    for (const SEffectSlot& slot : c.slots) AppendRecord(out, slot);
    for (const SPadRecord& pad : c.pads) AppendRecord(out, pad);
    for (const STrackParams& t : c.tracks) DumpTrack(out, t);
    AppendRecord(out, c.extra);
    DumpMasters(out, c.masters);
    out.push_back(c.version);
    for (const ByteVector& copy : c.chunk31) {
        Put32(out, static_cast<uint32_t>(copy.size()));
        out.insert(out.end(), copy.begin(), copy.end());
    }
    for (const SPerfPart& p : d.qspBlocks) DumpPart(out, p);
    DumpSet(out, d.trackSetA);
    DumpSet(out, d.trackSetSpare);
    DumpSet(out, d.trackSetB);
    DumpPart(out, d.qspScratch);
    Put32(out, d.trackSetCopyFlagA);
    DumpSet(out, d.trackSetCopyA);
    Put32(out, d.trackSetCopyFlagB);
    DumpSet(out, d.trackSetCopyB);
    out.insert(out.end(), d.perfChunkId, d.perfChunkId + 3);
    return out;
}

}  // namespace perftest
