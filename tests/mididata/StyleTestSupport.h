// Shared set-up of the style tests: a style with every field away from its
// default.
#pragma once

#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "mididata/StyleReader.h"

// Sets every style, element and track parameter field and a relative tempo
// track on element 0's first pattern; the track streams stay as they are.
inline bool FillStyleFields(CNstArvoIfc& s)
{
    s.SetName("Full Style", 10);
    s.styleByte1 = 7;
    s.styleByte2 = 9;
    for (int t = 0; t < 8; ++t)
        s.styleTracks[t] = {uint8_t(t % 4), uint8_t(t & 1), uint8_t((t >> 1) & 1), uint8_t(t + 1)};
    s.styleKinds[2] = 3;
    for (int e = 0; e < 15; ++e) {
        CNstElement& el = *s.GetElement(e);
        el.numerator = e == 3 ? 3 : 4;
        el.trackMask = 0xF0;
        el.elementBytes[e % 12] = uint8_t(e + 1);
        el.flag = e & 1;
        for (int t = 0; t < 8; ++t)
            for (int b = 4; b < 13; ++b) el.params[t].b[b] = uint8_t((t + b + e) % 5);
    }
    s.GetElement(0)->cvTable[3] = 2;
    CNstPattern& p = *s.GetElement(0)->GetPattern(0);
    const uint8_t tempo[2] = {kNstRelativeTempo, 80};
    CMemEncoder enc(false);
    SMidiEventNode* n = AllocEventNode();
    if (!n) return false;
    bool ok = SetMetaEvent(n->event, kMetaInternal, tempo, 2) && enc.PutEvents(768, n);
    FreeEventChain(n);
    ok = ok && enc.PutEndOfTrack(kNstOpenEnd) && enc.Close();
    if (ok) p.SetTempoBytes(enc.GetOutputStart(), uint32_t(enc.GetWrittenSize()));
    return ok;
}
