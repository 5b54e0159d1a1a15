// The style data of one style or pad resource, as the storages hold it.
//
// A container is made from the resource's chunk data (the whole style chunk
// tree of StyleReader.h, root header first) and renders it back on save.
// Data whose root version is above 5 is not a style this program reads: the
// container keeps those bytes and Write hands them back unchanged, so such a
// resource survives a save; every accessor refuses on it.
//
// Around that core the container offers the style data interface by element
// (0-14), pattern (0-5) and track (0-7) index. Every index is checked here:
// the model below trusts its callers.
#pragma once

#include "mididata/StyleReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CChunkNav;
class CDecBase;
class CDecProp;
class CEncoderBase;
class CMemEncoder;
class CStyleContainer;
struct SMidiEventNode;
struct STimedEvents;
struct SMidiEvent;

// The MIDI channel (0-15) of each track. The conversions use the default
// map: tracks 1 and 2 on channels 10 and 11, track 3 on channel 9, tracks
// 4-8 on channels 12-16 (counted from 1).
inline constexpr uint8_t kNstDefaultChannelMap[kNstTrackCount] = {9, 10, 8, 11, 12, 13, 14, 15};
inline constexpr uint8_t kNstPlainChannelMap[kNstTrackCount] = {0, 1, 2, 3, 4, 5, 6, 7};

// A track's mixer values, carried as these controllers in this order.
inline constexpr int kNstMixerValues = 15;
inline constexpr uint8_t kNstMixerControllers[kNstMixerValues] = {7,  10, 65, 5,  71, 72, 73, 74,
                                                                  75, 76, 77, 78, 91, 93, 94};
struct SNstMixerRecord {
    uint8_t values[kNstMixerValues] = {};
};

// One pattern in a style MIDI file: where it starts, its property stream,
// and the element (0-14) and pattern (0-5) it holds; 0xFF for a section
// whose name names none.
struct SNstSection {
    uint32_t start = 0;
    std::vector<uint8_t> stream;
    uint8_t element = kNstUnset;
    uint8_t pattern = kNstUnset;
};

// How ReadPattern reads a stream.
struct SNstReadOptions {
    const uint8_t* channelMap = kNstDefaultChannelMap;
    // Tempo meta events become the pattern's relative tempo track.
    bool withTempo = true;
    // Every channel goes to the track given.
    bool oneChannel = false;
    // Not 0: the pattern's bars follow the stream, and tracks shorter than
    // the pattern are lengthened to it (their content played once).
    uint8_t repeat = 0;
    // In: the meter to read with; out: the meter read (the accessor's byte).
    uint8_t* meter = nullptr;
    // Out: 8 mixer records.
    SNstMixerRecord* mixer = nullptr;
    // Out: the SysEx events of the settings, as one chain the caller frees.
    SMidiEventNode** sysEx = nullptr;
    // Out: set true when the reading failed (the result -1 is also the
    // result of a reading without tempo), for example when a stream could
    // not be written for lack of memory.
    bool* failed = nullptr;
};

// A transfer of one pattern as timed event lists, out of the container
// (reading) or into it (writing).
class CStyleEventTransfer {
public:
    explicit CStyleEventTransfer(CStyleContainer& owner);
    ~CStyleEventTransfer();

    CStyleContainer& container;
    uint32_t delta = 0;
    uint32_t groupTime = 0;
    std::unique_ptr<CMemEncoder> encoder;  // writing
    std::unique_ptr<CDecProp> decoder;     // reading
};

// An event filter of the pattern reader.
class CFilterOut {
public:
    virtual ~CFilterOut() = default;
    // True when the event is held back.
    virtual bool Accept(const SMidiEvent& event, uint32_t time) = 0;
};

// Holds back the expression controller (11) of the first 20 ticks: the
// reader took it as the track's expression value.
class CStyleMsgFilter final : public CFilterOut {
public:
    bool Accept(const SMidiEvent& event, uint32_t time) override;
    static constexpr uint32_t kSettingsTicks = 20;
};

class CStyleContainer {
public:
    // data null gives a new, empty style. A stored tree is checked and, when
    // it is in the compact form or its lengths disagree, normalised before it
    // is read. The data stays the caller's.
    CStyleContainer(const SNstDefaults& defaults, const uint8_t* data, size_t size);
    ~CStyleContainer();
    CStyleContainer(const CStyleContainer&) = delete;
    CStyleContainer& operator=(const CStyleContainer&) = delete;

    bool HasStyle() const { return m_style != nullptr; }
    CNstArvoIfc* GetStyle() { return m_style.get(); }

    // The chunk version; without a style the kept data's root version.
    [[nodiscard]] bool SetVersion(uint32_t version);
    uint32_t GetVersion() const;
    // The new chunk data in out; 0 on failure (out then stays empty). With
    // repair the tree is compacted first (identical blocks merged, long
    // blocks cut, merged again). Without a style the kept bytes are handed
    // back unchanged.
    [[nodiscard]] uint32_t Write(std::vector<uint8_t>& out, bool repair, bool isStyle);
    // The style's estimate + 55,000; -1 without a style.
    int64_t EstimateSize() const;

    // Style-wide values.
    [[nodiscard]] bool GetName(char* buffer, size_t length) const;
    [[nodiscard]] bool SetName(const char* text);
    [[nodiscard]] bool GetStyleByte(int which, uint8_t& out) const;
    [[nodiscard]] bool SetStyleByte(int which, uint8_t value);
    [[nodiscard]] bool GetElementFlag(uint8_t& out) const;
    [[nodiscard]] bool SetElementFlag(uint8_t value);
    // which 0-3: the first to fourth style track value.
    [[nodiscard]] bool GetStyleTrackValue(int track, int which, uint8_t& out) const;
    [[nodiscard]] bool SetStyleTrackValue(int track, int which, uint8_t value);
    [[nodiscard]] bool GetStyleTrackKind(int track, uint8_t& out) const;
    [[nodiscard]] bool SetStyleTrackKind(int track, uint8_t kind);
    [[nodiscard]] bool SetKindsAtStyleLevel(uint32_t value);

    // Element values.
    [[nodiscard]] bool GetMeter(int element, uint8_t& out) const;
    [[nodiscard]] bool SetMeter(int element, uint8_t meter);
    [[nodiscard]] bool GetModeByte(int element, uint8_t& out) const;
    [[nodiscard]] bool SetModeByte(int element, uint8_t value);
    [[nodiscard]] bool GetCvEntry(int element, int slot, uint8_t& out) const;
    [[nodiscard]] bool SetCvEntry(int element, int slot, uint8_t pattern);
    [[nodiscard]] bool GetTrackMaskBit(int element, int track, uint8_t& out) const;
    [[nodiscard]] bool SetTrackMaskBit(int element, int track, uint8_t value);
    [[nodiscard]] bool GetElementByte(int element, int index, uint8_t& out) const;
    [[nodiscard]] bool SetElementByte(int element, int index, uint8_t value);
    [[nodiscard]] bool GetExpression(int element, int track, uint8_t& out) const;
    [[nodiscard]] bool SetExpression(int element, int track, uint8_t value);
    // (bank MSB * 256 + bank LSB) * 65536 + program.
    [[nodiscard]] bool GetSound(int element, int track, uint32_t& out) const;
    [[nodiscard]] bool SetSound(int element, int track, uint32_t sound);
    // Track parameter bytes 4-12.
    [[nodiscard]] bool GetTrackByte(int element, int track, int index, uint8_t& out) const;
    [[nodiscard]] bool SetTrackByte(int element, int track, int index, uint8_t value);
    int GetPatternCount(int element) const;

    // Pattern and pattern track values.
    [[nodiscard]] bool GetPatternBars(int element, int pattern, uint8_t& out);
    [[nodiscard]] bool SetPatternBars(int element, int pattern, uint8_t bars);
    [[nodiscard]] bool GetFirstTrackByte(int element, int pattern, int track, uint8_t& out);
    [[nodiscard]] bool SetFirstTrackByte(int element, int pattern, int track, uint8_t value);
    [[nodiscard]] bool GetSecondTrackByte(int element, int pattern, int track, uint8_t& out);
    [[nodiscard]] bool SetSecondTrackByte(int element, int pattern, int track, uint8_t value);
    [[nodiscard]] bool GetTrackBars(int element, int pattern, int track, uint8_t& out);
    [[nodiscard]] bool SetTrackBars(int element, int pattern, int track, uint8_t bars);
    [[nodiscard]] bool GetTrackKind(int element, int pattern, int track, uint8_t& out);
    [[nodiscard]] bool SetTrackKind(int element, int pattern, int track, uint8_t kind);
    bool HasTrackBytes(int element, int pattern, int track);

    // Empty tests (true also for indexes out of range and without a style).
    bool IsElementEmpty(int element);
    bool IsPatternEmpty(int element, int pattern);
    bool IsTrackEmpty(int element, int pattern, int track);
    [[nodiscard]] bool ClearElement(int element);
    [[nodiscard]] bool ClearPattern(int element, int pattern);
    [[nodiscard]] bool ClearTrack(int element, int pattern, int track);
    bool EqualTracks(CStyleContainer& other, int element, int pattern, int track);
    bool EqualTempo(CStyleContainer& other, int element, int pattern);
    [[nodiscard]] bool CopyFrom(CStyleContainer& other, int sourceElement, int sourcePattern,
                                int sourceTrack, int targetElement, int targetPattern,
                                int targetTrack);

    // Note split: note events outside [low, high] become sound on/off
    // events; the merge turns them back. Nothing for 0..127.
    [[nodiscard]] bool SplitNotes(int element, int pattern, int track, uint8_t low, uint8_t high);
    [[nodiscard]] bool MergeNotes(int element, int pattern, int track);

    // The chunk of one pattern (without track when track is 0-7), written
    // into out; its size, 0 on failure.
    [[nodiscard]] uint32_t BuildPatternChunk(std::vector<uint8_t>& out, int element, int pattern,
                                             int track);

    // ---- conversions (element, pattern; a track above 7 means all tracks)

    // Writes one pattern as MIDI events into an open encoder and closes it:
    // tempo (with a tempo above 0) and time signature, each track's settings
    // as controllers and a program change on its channel, then the tracks
    // (and the tempo track) merged in time order.
    [[nodiscard]] bool RenderPattern(CEncoderBase& encoder, int element, int pattern, int track,
                                     const uint8_t* channelMap, int tempo,
                                     const SNstMixerRecord* mixer, bool withSettings);
    // Into a type-0 Standard MIDI File with the base tempo; the bytes
    // written, 0 on failure.
    [[nodiscard]] uint32_t RenderPatternSmf(std::vector<uint8_t>& out, int element, int pattern,
                                            int track);
    // Into a property stream; the bytes written, 0 on failure.
    [[nodiscard]] uint32_t RenderPatternStream(std::vector<uint8_t>& out, int element, int pattern,
                                               int track, bool withTempo, bool withSettings,
                                               const SNstMixerRecord* mixer);
    // Reads a pattern (one track, or all above 7) back from a stream: the
    // settings from its first 20 ticks, the events split by channel. The
    // tempo read, or -1 (also on failure). A failed reading leaves the
    // style as it was.
    int ReadPattern(CDecBase& decoder, int element, int pattern, int track,
                    const SNstReadOptions& options);
    int ReadPatternSmf(const uint8_t* data, uint32_t size, int element, int pattern, int track,
                       const SNstReadOptions& options);
    int ReadPatternStream(const uint8_t* data, uint32_t size, int element, int pattern, int track,
                          const SNstReadOptions& options);
    // A type-0 file of the sections one after another, each marked with its
    // name (and with parameters its style settings as instrument messages);
    // the bytes written, 0 on failure.
    [[nodiscard]] uint32_t StyleToSmf(std::vector<uint8_t>& out,
                                      const std::vector<SNstSection>& sections,
                                      bool withParameters);
    // The sections of such a file (at most capacity), each with its stream;
    // the first one's stream starts with the file's tempo.
    static size_t SplitSections(const uint8_t* file, uint32_t size,
                                std::vector<SNstSection>& sections, size_t capacity);

    // ---- transfers

    // Renders the pattern for NextEventList.
    [[nodiscard]] bool OpenReading(int element, int pattern, int track);
    // The next timed event list (the caller frees it); 1 when the stream
    // ended (out null), 0 with a list, -1 without a reading transfer.
    int NextEventList(STimedEvents*& out);
    [[nodiscard]] bool OpenWriting(int element, int pattern, int track);
    // Writes the lists at their times and frees them; with finish the
    // result is read back into the target pattern.
    [[nodiscard]] bool PutEventLists(STimedEvents* lists, bool finish);

    // The bars rule of a pattern track: at or above the pattern's bars the
    // pattern's; otherwise moved towards a divisor of them.
    static uint8_t SnapTrackBars(uint8_t bars, uint8_t previous, uint8_t patternBars);

    int baseTempo = 120;

    // The largest buffer a stored tree may ask for to be normalised, far
    // above any style the instrument holds: a tree can claim a block played
    // millions of times. A tree asking for more is not read (the container
    // keeps its bytes).
    static constexpr uint32_t kNormaliseLimit = 4u << 20;

private:
    bool ValidElement(int element) const
    {
        return m_style && element >= 0 && element < kNstElementCount;
    }
    bool ValidTrack(int element, int track) const
    {
        return ValidElement(element) && track >= 0 && track < kNstTrackCount;
    }
    bool ValidPattern(int element, int pattern) const;
    CNstPattern* Pattern(int element, int pattern);
    CNstTrack* Track(int element, int pattern, int track);
    void MergeNotesOf(CNstTrack& track);
    void ApplyMeter(int element);

    const SNstDefaults* m_defaults;
    std::unique_ptr<CNstArvoIfc> m_style;
    std::vector<uint8_t> m_kept;  // the data of a container without a style
    std::unique_ptr<CStyleEventTransfer> m_transfer;
    uint8_t m_transferElement = 0;
    uint8_t m_transferPattern = 0;
    uint8_t m_transferTrack = 0;
    std::vector<uint8_t> m_transferBuffer;
};
