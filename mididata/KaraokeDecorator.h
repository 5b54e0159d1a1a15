// The karaoke decorator: a decoder over another one that recognises how a
// karaoke MIDI file writes its words and chord symbols and rewrites them
// into the layer's own internal events (meta 0x7E: 7 lyric text, 5 line
// break, 6 page break, 8 chord). Events that only carried markup become
// null events (sub-type 0), so every time step stays in the output.
//
// Conventions recognised (lyricMode, the convention seen so far):
//   -1     nothing recognised yet            -273  lyrics seen, no markup
//   2112   text header "@" (or a lone "\" or "/") seen
//   64     text events are lyrics ("\" page break, "/" line break)
//   7      a lone CR or LF lyric seen
//   16     "<" lyrics open lines, controller 31 delivers the sung part
//   32     XF karaoke: bracket markup in lyrics, 43 7B 01 chord events
//   128    "<" and "%" lyrics only; karaoke SysEx messages advance lines
//   256    "<" lyrics are whole lines ending in NUL, "%" solfege chords
//   512    six-character lyric fields ("0    ." marks the convention)
//   1024   "|" ends a line, "_" joins
//   2056   lines come from karaoke SysEx messages (at time 0)
//   8      lines come from karaoke SysEx messages
//
// Karaoke SysEx message: F0 00 20 24 00 type text... F7 (longer than 6
// bytes); type 1 a chord symbol (delivered 384 ticks later), 4-7 line 1-4
// of a page, 8 advance to the next line.
//
// XF chord (43 7B 01 root type bass bassType): a note byte holds the
// accidental in its high nibble (0-6, 3 natural) and the letter C-B as 1-7
// in its low nibble; the type byte (0-48) selects from kXFChordTypes.
//
// The decorator also holds RPN and NRPN selections (controllers 101, 100,
// 99, 98) per channel and delivers them right before the data entry
// (controllers 6 and 38) that uses them.
//
// Everything read from the events is bounded: lines keep at most 49
// characters, lyric texts at most 80 bytes, chord symbols at most 20, the
// chord schedule at most 4 entries.
#pragma once

#include "mididata/Decoder.h"

#include <cstdint>
#include <memory>

// lyricMode values.
enum ELyricMode : int32_t {
    kLyricModeNone = -1,
    kLyricModeUnknown = -273,
    kLyricModeLineFeeds = 7,
    kLyricModeSysExLines = 8,
    kLyricModeHighlight = 16,
    kLyricModeXF = 32,
    kLyricModeText = 64,
    kLyricModeSysExAdvance = 128,
    kLyricModeWholeLines = 256,
    kLyricModeFixedFields = 512,
    kLyricModeBars = 1024,
    kLyricModeSysExStart = 2056,
    kLyricModeTextHeader = 2112,
};

inline constexpr int kKaraokeLineCount = 4;
inline constexpr int kKaraokeLineChars = 49;
inline constexpr int kKaraokeScheduleSize = 4;
inline constexpr int kKaraokeTextMax = 80;
inline constexpr int kKaraokeChordSymbolMax = 20;
// A chord from a karaoke SysEx sounds this many ticks after the message.
inline constexpr uint32_t kKaraokeChordDelay = 384;
inline constexpr int kXFChordTypeCount = 49;
// Chord type and tension bits of each XF chord type byte.
extern const uint32_t kXFChordTypes[kXFChordTypeCount];

class CDecKaraDecorator : public CDecDecorator {
public:
    explicit CDecKaraDecorator(bool chordSymbols = false, bool immediateChords = false);
    ~CDecKaraDecorator() override;
    CDecKaraDecorator(const CDecKaraDecorator&) = delete;
    CDecKaraDecorator& operator=(const CDecKaraDecorator&) = delete;

    bool IsAtEnd() const override;
    int32_t GetEvents(SMidiEventNode*& out) override;
    int32_t Start() override;

    void SetChordSymbols(bool on) { m_chordSymbols = on; }
    void SetImmediateChords(bool on) { m_immediateChords = on; }
    int32_t GetLyricMode() const { return m_lyricMode; }
    void SetLyricMode(int32_t mode) { m_lyricMode = mode; }

    // The chord code of the longest chord suffix of kChordTypeTable that
    // begins the text, moving text past it; -1 (text unmoved) for none.
    static int64_t LookupChordSuffix(const char*& text, const char* end);
    // A chord symbol as karaoke files write it: root letter with "b" and "#",
    // a suffix, "/" and a bass; blanks are ignored. With solfege, names DO,
    // RE, MI, FA, SOL, LA, SI stand for C to B.
    [[nodiscard]] static bool ParseChordSymbol(const char* text, int length, bool solfege,
                                               uint32_t& code);
    // The four bytes of an XF chord (root, type, bass, bass type).
    [[nodiscard]] static bool ParseXFChord(const uint8_t* bytes, uint32_t& code);

private:
    struct SLine {
        uint8_t length = 0;
        char text[kKaraokeLineChars] = {};
    };
    struct SScheduledChord {
        uint32_t time;
        uint32_t code;
    };

    void Reset();
    SMidiEventNode* Produce(int32_t& delta);
    SMidiEventNode* TakeSource(int32_t& delta);
    void Hold(SMidiEventNode* node);
    void Handle(SMidiEvent& event);
    void HandleChannel(SMidiEvent& event);
    void HighlightStep(SMidiEvent& event, int value);
    void HandleText(SMidiEvent& event);
    void HandleLyric(SMidiEvent& event);
    void HandleBracketLyric(SMidiEvent& event, const char* text, int length);
    void HandleFixedField(SMidiEvent& event, const char* text, int length);
    void HandleSequencerSpecific(SMidiEvent& event);
    void HandleSysEx(SMidiEvent& event);
    void MakeChordOrNull(SMidiEvent& event, const char* text, int length);
    void SetFollowUpLyric(const char* text, int length);
    // The current line, or null where the line index names no line of the page.
    SLine* CurrentLine();
    void DeliverRestOfLine(SMidiEvent& event);
    static void StoreLine(SLine& line, const char* text, int length);
    bool ModeIs(int32_t a, int32_t b) const { return m_lyricMode == a || m_lyricMode == b; }

    bool m_chordSymbols;
    bool m_immediateChords;
    SMidiEventNode* m_current = nullptr;
    SMidiEventNode* m_queueHead = nullptr;
    SMidiEventNode* m_queueTail = nullptr;
    SMidiEventNode* m_held = nullptr;
    uint32_t m_heldTime = 0;
    uint32_t m_outTime = 0;
    SMidiEvent m_followUp;
    bool m_hasFollowUp = false;
    bool m_lineOpen = false;
    bool m_highlightActive = true;
    SScheduledChord m_schedule[kKaraokeScheduleSize] = {};
    int m_scheduleCount = 0;
    int32_t m_lyricMode = kLyricModeNone;
    bool m_highlightSeen = false;
    bool m_bracketLyrics = false;
    SLine m_lines[kKaraokeLineCount];
    SLine m_nextLine;
    int m_lineIndex = 0;
    int m_lineCount = 0;
    int m_position = 0;
    int m_highlighted = 0;
    bool m_newPage = false;
    bool m_lineBreakNext = false;
    // Held selections per channel: RPN MSB, RPN LSB, NRPN MSB, NRPN LSB
    // (event words; 0 for none).
    uint32_t m_selections[16][4] = {};
    uint32_t m_pending[2] = {};
    int m_pendingState = 0;
    bool m_nrpnLast = false;
};
