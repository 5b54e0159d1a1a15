// Helpers of the encoder and decoder tests: events built from plain values,
// chains, and a decoder's groups collected as plain values.
#pragma once

#include "EventTestSupport.h"

#include "mididata/DecProp.h"
#include "mididata/Encoder.h"
#include "mididata/PropertyStreamEvent.h"

#include <string>
#include <vector>

// One event as plain values: the event word, the data word and the bytes.
struct SPlainEvent {
    uint32_t word = 0;
    uint32_t data = 0;  // notes only
    std::vector<uint8_t> bytes;

    bool operator==(const SPlainEvent& o) const
    {
        return word == o.word && data == o.data && bytes == o.bytes;
    }
};

// One group handed out by a decoder, at its absolute time.
struct SPlainGroup {
    uint32_t time = 0;
    std::vector<SPlainEvent> events;

    bool operator==(const SPlainGroup& o) const { return time == o.time && events == o.events; }
};

inline std::ostream& operator<<(std::ostream& os, const SPlainGroup& g)
{
    os << "@" << g.time << ":";
    for (const SPlainEvent& e : g.events) {
        os << " [" << std::hex << e.word << "/" << e.data;
        for (uint8_t b : e.bytes) os << " " << int(b);
        os << "]" << std::dec;
    }
    return os;
}

class CodecTest : public EventPoolTest {
public:
    static SPlainEvent Channel(int kind, int channel, int d1, int d2)
    {
        return {ChannelWord(kind, channel, d1, d2), 0, {}};
    }
    static SPlainEvent Note(int kind, int channel, int note, int velocity, uint32_t duration,
                            int release)
    {
        return {ChannelWord(kind, channel, note, velocity), duration | uint32_t(release) << 24, {}};
    }
    static SPlainEvent Meta(int type, std::vector<uint8_t> bytes)
    {
        return {uint32_t(kEventMeta) | uint32_t(type) << 8 | uint32_t(bytes.size()) << 16, 0,
                bytes};
    }
    static SPlainEvent SysEx(std::vector<uint8_t> bytes)
    {
        return {uint32_t(kEventSysEx) | uint32_t(bytes.size()) << 16, 0, bytes};
    }

    // Fills an event from plain values.
    static void Fill(SMidiEvent& e, const SPlainEvent& p)
    {
        const int kind = int(p.word & 0xFF);
        if (kind == kEventMeta) {
            ASSERT_TRUE(SetMetaEvent(e, uint8_t(p.word >> 8), p.bytes.data(), int(p.bytes.size())));
        } else if (kind == kEventSysEx) {
            MakeSysEx(e, p.bytes);
        } else {
            e.eventWord = p.word;
            e.dataWord = p.data;
        }
    }

    // A chain of the events (owned by the caller: FreeEventChain).
    static SMidiEventNode* Chain(const std::vector<SPlainEvent>& events)
    {
        SMidiEventNode* head = nullptr;
        SMidiEventNode* tail = nullptr;
        for (const SPlainEvent& p : events) {
            SMidiEventNode* n = AllocEventNode();
            Fill(n->event, p);
            if (tail)
                tail->SetNext(n);
            else
                head = n;
            tail = n;
        }
        return head;
    }

    static SPlainEvent Plain(const SMidiEvent& e)
    {
        SPlainEvent p;
        p.word = e.eventWord & ~kEventOutOfLine;
        const int kind = e.GetKind();
        if (kind == kEventMeta || kind == kEventSysEx)
            p.bytes = DataOf(e);
        else if (kind == kEventNoteWithDuration || kind == kEventSoundWithDuration)
            p.data = e.dataWord;
        return p;
    }

    static std::vector<SPlainEvent> PlainChain(const SMidiEventNode* n)
    {
        std::vector<SPlainEvent> out;
        for (; n; n = n->GetNext()) out.push_back(Plain(n->event));
        return out;
    }

    // Every group of a decoder, read as a reader does from its start.
    static std::vector<SPlainGroup> ReadAll(CDecBase& dec, bool begin = true)
    {
        std::vector<SPlainGroup> groups;
        if (begin) dec.Begin();
        for (int guard = 0; guard < 100000 && !dec.IsAtEnd(); ++guard) {
            SMidiEventNode* chain = nullptr;
            dec.GetNextEvent(chain);
            if (!chain) break;
            groups.push_back({dec.GetAbsoluteTime(), PlainChain(chain)});
            FreeEventChain(chain);
        }
        return groups;
    }

    // Puts each group at its absolute time into the encoder.
    static bool Put(CEncoderBase& enc, const std::vector<SPlainGroup>& groups)
    {
        bool ok = true;
        for (const SPlainGroup& g : groups) {
            SMidiEventNode* chain = Chain(g.events);
            ok = enc.PutEvents(g.time - enc.GetCurrentTime(), chain) && ok;
            FreeEventChain(chain);
        }
        return ok;
    }

    // The bytes a CMemEncoder writes for the groups.
    static std::vector<uint8_t> Encode(const std::vector<SPlainGroup>& groups, bool pairing = true,
                                       bool* ok = nullptr)
    {
        CMemEncoder enc(pairing);
        bool put = Put(enc, groups);
        put = enc.Close() && put;
        if (ok) *ok = put;
        return std::vector<uint8_t>(enc.GetOutputStart(),
                                    enc.GetOutputStart() + enc.GetWrittenSize());
    }

    static std::vector<uint8_t> Bytes(std::initializer_list<int> list)
    {
        std::vector<uint8_t> v;
        for (int b : list) v.push_back(uint8_t(b));
        return v;
    }

    static std::vector<uint8_t> Filled(size_t n, uint8_t value)
    {
        return std::vector<uint8_t>(n, value);
    }
};
