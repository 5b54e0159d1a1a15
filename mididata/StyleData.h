// The style data model: one accompaniment style (or pad) in memory.
//
// A style has 15 elements (variations, intros, fills, endings, break); each
// element has 8 track parameter records and 6 or 2 chord-variation patterns;
// each pattern has 8 tracks holding property event streams and an optional
// relative-tempo track. CNstStyle owns the tree and implements every
// operation on it; the per-instrument defaults and empty tests come from its
// concrete class (CNstArvoIfc, StyleReader.h).
//
// Times are ticks of 1536 per whole note. One bar is
// (1536 >> denominator exponent) * numerator.
//
// The model trusts its callers with element (0-14) and track (0-7) indexes;
// the readers check everything that comes from a file before it gets here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CMemEncoder;
class CEncoderBase;
struct SMidiEvent;
struct SMidiEventNode;

inline constexpr int kNstElementCount = 15;
inline constexpr int kNstTrackCount = 8;
inline constexpr int kNstMaxPatterns = 6;
inline constexpr int kNstWidePatterns = 6;    // elements 0-3
inline constexpr int kNstNarrowPatterns = 2;  // elements 4-14
inline constexpr int kNstWideElements = 4;
inline constexpr int kNstCvEntries = 24;
inline constexpr int kNstElementBytes = 12;
inline constexpr int kNstTrackParamBytes = 13;
inline constexpr int kNstNameSize = 32;  // 31 characters and a terminator
inline constexpr uint32_t kNstTicksPerWhole = 1536;
inline constexpr uint32_t kNstDefaultLength = 384;
inline constexpr uint32_t kNstOpenEnd = 383616;  // 999 quarter notes
inline constexpr uint8_t kNstUnset = 0xFF;

// Sub-types of the internal meta events of style streams.
inline constexpr uint8_t kNstRelativeTempo = 2;  // {2, percent}
inline constexpr uint8_t kNstRefStart = 3;       // {3, reference, 0, 0}
inline constexpr uint8_t kNstRefStop = 4;        // {4, reference}

// Track parameter bytes.
enum ENstTrackParam : int {
    kParamExpression = 0,
    kParamBankMsb = 1,
    kParamBankLsb = 2,
    kParamProgram = 3,
    kParamLowKey = 4,
    kParamHighKey = 5,
    kParamOffset = 6,
    kParamValue7 = 7,
    kParamValue8 = 8,
    kParamValue9 = 9,
    kParamValue10 = 10,
    kParamValue11 = 11,
    kParamValue12 = 12,
};

// The defaults a style takes (one instance for styles, one for pads).
struct SNstDefaults {
    uint8_t trackByte9[kNstElementCount];
    uint8_t defaultBars[kNstElementCount];
    uint8_t modeDefault[kNstElementCount];
    uint8_t modeSettable[kNstElementCount];
    uint8_t kind[kNstTrackCount];
    uint8_t bankMsb[kNstTrackCount];
    uint8_t bankLsb[kNstTrackCount];
    uint8_t program[kNstTrackCount];
    uint8_t styleFirst[kNstTrackCount];
    uint8_t styleSecond[kNstTrackCount];
    uint8_t styleThird[kNstTrackCount];
    uint8_t styleFourth[kNstTrackCount];
    uint8_t reserved[4];
};
static_assert(sizeof(SNstDefaults) == 128, "the defaults table is 128 bytes");

const SNstDefaults& NstStyleDefaults();
const SNstDefaults& NstPadDefaults();

// The five-character section name of a pattern ("v1cv1" .. "f4cv2"); empty
// for indexes out of range.
const char* NstSectionName(int element, int pattern);
// Pattern count of an element.
int NstPatternCount(int element);
// Bar length in ticks; a numerator of 0 counts as 4/4.
uint32_t NstBarLength(uint8_t numerator, uint8_t exponent);

// Copies text into a 32-byte name field, cut to 31 bytes, zero-filled.
void NstCopyName(char (&field)[kNstNameSize], const char* text, size_t length);

// Style-wide settings of one track.
struct SNstStyleTrack {
    uint8_t first = 0;   // 2 bits
    uint8_t second = 0;  // 1 bit
    uint8_t third = 0;   // 1 bit
    uint8_t fourth = 8;
};

// Sound settings of one track in one element.
struct SNstTrackParams {
    uint8_t b[kNstTrackParamBytes] = {100, 0, 0, 0, 21, 108, 0, 0, 0, 0, 0, 0, 4};
    bool operator==(const SNstTrackParams& o) const;
};

class CNstStyle;

// One track of one pattern.
class CNstTrack {
public:
    CNstTrack();

    // Copies the data and decodes the first event for the empty flag; a
    // non-empty stream turns a first track byte of 0xFF into 0.
    void SetStream(const uint8_t* data, uint32_t size, uint32_t length);
    // Takes the encoder's written bytes, its current time as the length.
    void SetStreamFrom(const CMemEncoder& encoder);
    // An empty stream of 384 ticks; bars, kind and track bytes stay.
    void Reset();
    // Repeats (or cuts) the stream to a new length; false, the track left as
    // it was, when the new stream cannot be written (memory ran out).
    [[nodiscard]] bool Resize(uint32_t length, bool once);
    void CopyFrom(const CNstTrack& source);
    bool EqualStream(const CNstTrack& source) const;

    const uint8_t* GetData() const { return m_stream.data(); }
    uint32_t GetSize() const { return uint32_t(m_stream.size()); }

    uint8_t firstByte = kNstUnset;
    uint8_t secondByte = 0;
    uint8_t bars = kNstUnset;
    uint32_t length = kNstDefaultLength;
    uint8_t kind = 0;
    uint8_t empty = 1;

private:
    std::vector<uint8_t> m_stream;
};

// One chord-variation pattern.
class CNstPattern {
public:
    explicit CNstPattern(CNstStyle* owner);

    // The track, its bars taken from the pattern when unset.
    CNstTrack* GetTrack(int index);
    CNstTrack& RawTrack(int index) { return m_tracks[index]; }
    const CNstTrack& RawTrack(int index) const { return m_tracks[index]; }
    void Clear();
    bool IsEmptyByFlags() const;
    void CopyTracksFrom(const CNstPattern& source, int sourceTrack, int targetTrack);
    bool EqualTracks(const CNstPattern& source, int track) const;
    bool EqualTempo(const CNstPattern& source) const;
    // Builds the relative tempo track from a stream; the sum of its deltas.
    // When the track cannot be written (memory ran out) the old one stays
    // and ok, when given, is set false.
    uint32_t SetTempoTrack(const uint8_t* data, uint32_t size, int baseTempo, bool* ok = nullptr);
    // Writes the tempo track as tempo meta events, ends and closes.
    [[nodiscard]] bool WriteTempoTrack(CEncoderBase& encoder, int baseTempo) const;
    uint64_t EstimateSize(bool repeat) const;

    const uint8_t* GetTempoData() const { return m_tempo.empty() ? nullptr : m_tempo.data(); }
    uint32_t GetTempoSize() const { return uint32_t(m_tempo.size()); }
    void SetTempoBytes(const uint8_t* data, uint32_t size);

    uint8_t bars = kNstUnset;
    uint32_t length = kNstDefaultLength;

private:
    CNstTrack m_tracks[kNstTrackCount];
    std::vector<uint8_t> m_tempo;
    CNstStyle* m_owner;
};

// One element (section) of a style.
class CNstElement {
public:
    CNstElement(CNstStyle* owner, int patternCount);

    // The pattern; an index at or above the count yields pattern 0
    // unchanged. Unset bars take the element's default bars.
    CNstPattern* GetPattern(int index);
    CNstPattern& RawPattern(int index) { return *m_patterns[index]; }
    void Clear();
    bool IsEmptyByFlags() const;
    void CopyFrom(CNstElement& source, int sourcePattern, int sourceTrack, int targetPattern,
                  int targetTrack);
    bool FixChordVariationTable();
    void SetModeByte(uint8_t value, bool settable);
    void SetModeByteIfSettable(uint8_t value);
    uint64_t EstimateSize(bool repeat) const;
    uint32_t BarLength() const { return NstBarLength(numerator, exponent); }

    SNstTrackParams params[kNstTrackCount];
    uint8_t numerator = 4;
    uint8_t exponent = 2;
    uint8_t cvTable[kNstCvEntries] = {};
    uint8_t trackMask = 0;
    uint8_t elementBytes[kNstElementBytes] = {};
    uint8_t flag = 1;
    uint8_t defaultBars = 1;
    const uint8_t patternCount;
    uint8_t modeByte = 0;
    uint32_t modeSettable = 0;

private:
    std::unique_ptr<CNstPattern> m_patterns[kNstMaxPatterns];
    CNstStyle* m_owner;
};

class CNstStyle {
public:
    CNstStyle();
    virtual ~CNstStyle();
    CNstStyle(const CNstStyle&) = delete;
    CNstStyle& operator=(const CNstStyle&) = delete;

    virtual void InitElement(CNstElement& element, int index) = 0;
    virtual void InitPattern(CNstPattern& pattern, int index) = 0;
    virtual void InitTrack(CNstTrack& track, int index) = 0;
    virtual bool IsTrackEmpty(const CNstTrack& track, int index) const = 0;
    virtual bool IsPatternEmpty(CNstPattern& pattern, int index) = 0;
    virtual bool IsElementEmpty(CNstElement& element, int index) = 0;

    CNstElement* GetElement(int index) { return m_elements[index].get(); }
    CNstTrack* GetTrack(int element, int pattern, int track);
    virtual uint8_t GetTrackKind(const CNstTrack& track, int index) const;
    virtual void SetTrackKind(CNstTrack& track, int index, uint8_t kind);
    void ClearElement(int element);
    void ClearPattern(int element, int pattern);
    void ClearTrack(int element, int pattern, int track);
    void MarkTrack(int element, int pattern, int track, bool clear);
    bool IsEmptyByFlags() const;
    void CopyFrom(CNstStyle& source, int sourceElement, int sourcePattern, int sourceTrack,
                  int targetElement, int targetPattern, int targetTrack);
    uint64_t EstimateSize(bool repeat) const;

    void SetName(const char* text, size_t length) { NstCopyName(name, text, length); }

    char name[kNstNameSize] = {};
    SNstStyleTrack styleTracks[kNstTrackCount];
    uint8_t styleByte1 = 0;
    uint8_t styleByte2 = 0;

protected:
    std::unique_ptr<CNstElement> m_elements[kNstElementCount];
};

// Helpers over property event streams shared by the style code.
namespace NstStream {
// Calls visit(time, chain) for every event group of the stream in order
// (the chain stays the helper's); stops when visit answers false. Bounded
// by the stream's size. Answers the final time reached.
template <class Visit>
uint32_t ForEachGroup(const uint8_t* data, uint32_t size, Visit visit);
// True when the first event of the stream is an end of track.
bool IsEmptyStream(const uint8_t* data, uint32_t size);
// A stream holding only an end of track at length; no bytes when it cannot
// be written.
std::vector<uint8_t> MakeEmpty(uint32_t length);
// Writers at an absolute time (never before the encoder's current time);
// false when the encoder refuses or no event node can be had.
[[nodiscard]] bool PutAt(CEncoderBase& encoder, uint32_t time, const SMidiEventNode* chain);
[[nodiscard]] bool PutWordAt(CEncoderBase& encoder, uint32_t time, uint32_t eventWord);
[[nodiscard]] bool PutCopyAt(CEncoderBase& encoder, uint32_t time, const SMidiEvent& event);
[[nodiscard]] bool PutInternalAt(CEncoderBase& encoder, uint32_t time, const uint8_t* bytes,
                                 int length);
// The bytes an encoder has written.
std::vector<uint8_t> Written(const CMemEncoder& encoder);
}  // namespace NstStream

#include "mididata/StyleStream.inl"
