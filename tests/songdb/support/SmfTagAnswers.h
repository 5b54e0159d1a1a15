// Everything a MIDI file tag reader answers from a file's contents, taken
// at once so that two ways of reading the same bytes can be compared.
#pragma once

#include <cstdint>
#include <ostream>

#include "songdb/SMFTagReader.h"

namespace smftest {

struct SmfTagAnswers {
    bool opens = false;
    int32_t tempo = -1;
    bool meterFound = false;
    Lumora::Ordivo::SMeter meter;
    bool keyFound = false;
    Lumora::Ordivo::SKeySignature key;
    bool transposeFound = false;
    int32_t transpose = -1;
};

// The answers of a reader whose open (or extraction) gave opens.
inline SmfTagAnswers AnswersOf(Lumora::Ordivo::CSMFTagReader& reader, bool opens)
{
    SmfTagAnswers out;
    out.opens = opens;
    out.tempo = reader.GetTempo();
    out.meterFound = reader.GetMeter(out.meter);
    out.keyFound = reader.GetKey(out.key);
    out.transposeFound = reader.HasTranspose();
    out.transpose = reader.GetTranspose();
    return out;
}

inline bool operator==(const SmfTagAnswers& a, const SmfTagAnswers& b)
{
    return a.opens == b.opens && a.tempo == b.tempo && a.meterFound == b.meterFound &&
           a.meter.numerator == b.meter.numerator &&
           a.meter.denominatorCode == b.meter.denominatorCode && a.keyFound == b.keyFound &&
           a.key == b.key && a.transposeFound == b.transposeFound && a.transpose == b.transpose;
}

inline void PrintTo(const SmfTagAnswers& t, std::ostream* out)
{
    // clang-format off
    *out << "opens " << t.opens << ", tempo " << t.tempo << ", meter " << t.meterFound << " "
         << int(t.meter.numerator) << "/" << int(t.meter.denominatorCode) << ", key " << t.keyFound << " "
         << int(t.key.accidentals) << "/" << t.key.mode << ", transpose " << t.transposeFound << " "
         // clang-format on
         << t.transpose;
}

}  // namespace smftest
