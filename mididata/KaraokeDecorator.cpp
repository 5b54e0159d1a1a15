/*
 * Turns the karaoke conventions found in a decoded MIDI stream (text and lyric meta events, XF
 * chords, karaoke SysEx, controller 31) into internal lyric events and short chord events.
 * GetEvents chains what Produce yields; Produce first empties the slots filled by earlier
 * handlers, then takes a source event from the inner decoder and lets Handle rewrite it in place.
 * What a text means depends on m_lyricMode, which the handlers settle from the first events they
 * recognise. An event that yields nothing becomes a null event, so its delta is not lost. Start
 * must run before GetEvents, as it produces the first event.
 */
#include "mididata/KaraokeDecorator.h"

#include "mididata/ChordNames.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "mididata/PropertyStreamEvent.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaLyric = 0x05;
constexpr uint8_t kMetaSequencerSpecific = 0x7F;

constexpr uint8_t kControllerDataEntryMsb = 6;
constexpr uint8_t kControllerDataEntryLsb = 38;
constexpr uint8_t kControllerHighlight = 31;
constexpr uint8_t kControllerNrpnLsb = 98;
constexpr uint8_t kControllerNrpnMsb = 99;
constexpr uint8_t kControllerRpnLsb = 100;
constexpr uint8_t kControllerRpnMsb = 101;
constexpr uint8_t kModeResetAllControllers = 121;
// Slots of the held selections.
constexpr int kSlotRpnMsb = 0;
constexpr int kSlotRpnLsb = 1;
constexpr int kSlotNrpnMsb = 2;
constexpr int kSlotNrpnLsb = 3;
// The value of controller 31 that never delivers text.
constexpr int kHighlightNone = 127;
// Modes in which controller 31 steps the highlight (low byte bits).
constexpr int32_t kHighlightModeBits = 0x98;

// Karaoke SysEx: F0 00 20 24 00 type text... F7.
constexpr uint8_t kKaraokeSysExHead[] = {0xF0, 0x00, 0x20, 0x24, 0x00};
constexpr int kKaraokeSysExTypeIndex = 5;
constexpr int kKaraokeSysExMinLength = 7;
constexpr uint8_t kKaraokeChord = 1;
constexpr uint8_t kKaraokeFirstLine = 4;
constexpr uint8_t kKaraokeLastLine = 7;
constexpr uint8_t kKaraokeAdvance = 8;

// XF chord meta event: 43 7B 01 root type bass bassType.
constexpr uint8_t kXFChordHead[] = {0x43, 0x7B, 0x01};
constexpr int kXFChordLength = 7;

// Fixed-field lyrics.
constexpr int kFixedFieldLength = 6;

// Pitches of the letters C D E F G A B.
constexpr int kLetterPitch[7] = {0, 2, 4, 5, 7, 9, 11};

// The second remainder handles negative pitches: C with one flat is -1, which % leaves at -1, and
// adding 12 gives 11.
int WrapPitch(int pitch) { return ((pitch % 12) + 12) % 12; }

// Replaces the event by an internal event of the sub-type followed by the
// text; the null event when the pool has no block for it.
void MakeInternal(SMidiEvent& event, uint8_t subType, const char* text = nullptr, int length = 0)
{
    // The sub-type is the first payload byte, so a text of n bytes makes an event of n + 1 bytes.
    std::string bytes(1, char(subType));
    if (length > 0) bytes.append(text, size_t(length));
    if (!SetMetaEvent(event, kMetaInternal, reinterpret_cast<const uint8_t*>(bytes.data()),
                      int(bytes.size())))
        PropStream::MakeNullEvent(event);
}

void MakeLyric(SMidiEvent& event, const char* text, int length)
{
    MakeInternal(event, kInternalLyricText, text, length);
}

// The bytes are copied because the handlers overwrite the event while they still read its text.
std::string TextOf(const SMidiEvent& event)
{
    const SEventData data = GetEventData(event);
    return std::string(reinterpret_cast<const char*>(data.bytes), size_t(data.length));
}

// A root letter A-G with its "b" and "#" signs at text; false for none.
bool ReadNote(const char*& text, const char* end, int& pitch, uint32_t& spelling, int& lastSign)
{
    if (text >= end || *text < 'A' || *text > 'G') return false;
    // Indexed from A, unlike kLetterPitch, which starts at C.
    static const int kFromA[7] = {9, 11, 0, 2, 4, 5, 7};
    pitch = kFromA[*text - 'A'];
    spelling = 0;
    lastSign = 0;
    // Signs add up in the pitch, but the spelling keeps only the last one: "Bbb" gives 11 - 2 = 9,
    // spelled flat.
    for (++text; text < end && (*text == 'b' || *text == '#'); ++text) {
        lastSign = *text == 'b' ? -1 : 1;
        pitch += lastSign;
        spelling = lastSign < 0 ? kChordSpellingFlat : kChordSpellingSharp;
    }
    pitch = WrapPitch(pitch);
    return true;
}

// The solfege name at text (compared without case): its letter and length.
bool MatchSolfege(const std::string& text, size_t at, char& letter, size_t& length)
{
    static const struct {
        const char* name;
        char letter;
    } kNames[] = {{"DO", 'C'},  {"RE", 'D'}, {"MI", 'E'}, {"FA", 'F'},
                  {"SOL", 'G'}, {"LA", 'A'}, {"SI", 'B'}};
    for (const auto& n : kNames) {
        const size_t len = std::strlen(n.name);
        // Checking the position first keeps the unsigned subtraction from wrapping when a name is
        // sought past the end.
        if (at > text.size() || text.size() - at < len) continue;
        bool same = true;
        for (size_t i = 0; i < len && same; ++i) {
            char c = text[at + i];
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            same = c == n.name[i];
        }
        if (same) {
            letter = n.letter;
            length = len;
            return true;
        }
    }
    return false;
}

// Solfege names become letters; "B" after a name becomes a flat, "-" the
// minor "m". Text that does not start with a solfege name stays as it is.
std::string FromSolfege(const std::string& text)
{
    // For example "SIB-7/FA" becomes "Bbm7/F": SI gives B, the B after it a flat, "-" gives m, the
    // 7 is copied, and the name after the slash is translated too.
    char letter = 0;
    size_t length = 0;
    if (!MatchSolfege(text, 0, letter, length)) return text;
    std::string out(1, letter);
    size_t i = length;
    if (i < text.size() && (text[i] == 'B' || text[i] == 'b' || text[i] == '#')) {
        out += text[i] == '#' ? '#' : 'b';
        ++i;
    }
    if (i < text.size() && text[i] == '-') {
        out += 'm';
        ++i;
    }
    while (i < text.size()) {
        if (text[i] == '/') {
            out += '/';
            ++i;
            if (MatchSolfege(text, i, letter, length)) {
                out += letter;
                i += length;
            }
            continue;
        }
        // A capital B this far into the text can only be a sign, and ReadNote knows only the small
        // b: "/SIB" has to come out as "/Bb".
        out += text[i] == 'B' ? 'b' : text[i];
        ++i;
    }
    return out;
}

}  // namespace

// clang-format off
const uint32_t kXFChordTypes[kXFChordTypeCount] = {
    0x00000000u, // 0 major
    0x01000000u, // 1 6
    0x02000000u, // 2 M7
    0x0200000Cu, // 3 M7(#11)
    0x00000002u, // 4 major(9)
    0x02000002u, // 5 M7(9)
    0x01000002u, // 6 6(9)
    0x11000000u, // 7 aug
    0x07000000u, // 8 m
    0x08000000u, // 9 m6
    0x09000000u, // 10 m7
    0x0A000000u, // 11 m7b5
    0x07000002u, // 12 m(9)
    0x09000002u, // 13 m7(9)
    0x09000008u, // 14 m7(11)
    0x0B000000u, // 15 mM7
    0x0B000002u, // 16 mM7(9)
    0x0F000000u, // 17 mb5
    0x0A000000u, // 18 m7b5
    0x0C000000u, // 19 7
    0x0E000000u, // 20 7sus4
    0x0D000000u, // 21 7b5
    0x0C000002u, // 22 7(9)
    0x0C00000Cu, // 23 7(#11)
    0x0C000020u, // 24 7(13)
    0x0C000001u, // 25 7(b9)
    0x0C000010u, // 26 7(b13)
    0x0C000003u, // 27 7(#9)
    0x13000000u, // 28 M7aug
    0x12000000u, // 29 7aug
    0x15000000u, // 30 1+8
    0x14000000u, // 31 1+5
    0x04000000u, // 32 sus4
    0x05000000u, // 33 sus2
    kNoChord,    // 34
    0x03000000u, // 35 M7b5
    0x16000000u, // 36 b5
    0x10000000u, // 37 mM7b5
    kNoChord,    // 38
    kNoChord,    // 39
    kNoChord,    // 40
    kNoChord,    // 41
    kNoChord,    // 42
    kNoChord,    // 43
    kNoChord,    // 44
    kNoChord,    // 45
    0xFF00000Cu, // 46 no chord, tension #11
    kNoChord,    // 47
    0x00000002u, // 48 major(9)
};
// clang-format on

// ---- chord symbols --------------------------------------------------------------------

int64_t CDecKaraDecorator::LookupChordSuffix(const char*& text, const char* end)
{
    // On a match the text pointer moves past the suffix; on -1 it stays put, which lets
    // ParseChordSymbol try again from another position. An empty rest also gives -1.
    if (!text || text >= end) return -1;
    const unsigned char first = static_cast<unsigned char>(*text);
    // The index runs downwards from kChordTypeIndexFirst, the highest character it covers, so both
    // bounds must be checked before the subtraction below.
    if (first > static_cast<unsigned char>(kChordTypeIndexFirst) ||
        first < static_cast<unsigned char>(kChordTypeIndexLast))
        return -1;
    const uint16_t start =
        kChordTypeIndex[static_cast<unsigned char>(kChordTypeIndexFirst) - first];
    if (start == kChordTypeIndexNone) return -1;
    const size_t remaining = size_t(end - text);
    // The first matching record wins, so among records that share a first character a longer name
    // has to stand before its own prefix. If "m" came before "m7", the 7 would be left over and
    // the symbol refused.
    for (int i = start; i < kChordTypeRecordCount; ++i) {
        const SChordTypeRecord& record = kChordTypeTable[i];
        // Records with the same first character must be adjacent, because the search ends at the
        // first one that differs.
        if (static_cast<unsigned char>(record.name[0]) != first) break;
        const size_t length = size_t(record.lengthLess1) + 1;
        if (length <= remaining && std::memcmp(record.name, text, length) == 0) {
            text += length;
            return int64_t(record.code);
        }
    }
    return -1;
}

// Reads root, suffix and an optional bass after a slash. The code is written only on success.
// "C/E" gives root 0, bass 4 and type bits 0, provided no suffix begins with the slash.
bool CDecKaraDecorator::ParseChordSymbol(const char* text, int length, bool solfege, uint32_t& code)
{
    if (!text || length <= 0) return false;
    length = std::min(length, kKaraokeChordSymbolMax);
    // A symbol ends at a NUL (the whole-line convention keeps its NUL).
    const void* nul = std::memchr(text, '\0', size_t(length));
    if (nul) length = int(static_cast<const char*>(nul) - text);
    std::string s(text, size_t(length));
    if (solfege) s = FromSolfege(s);
    // clang-format off
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    // Done after the spaces are gone, so a newline that was followed by spaces is found at the end
    // as well.
    while (!s.empty() && s.back() == '\n')
        // clang-format on
        s.pop_back();

    const char* p = s.data();
    const char* end = p + s.size();
    int root = 0;
    uint32_t rootSpelling = 0;
    int lastSign = 0;
    if (!ReadNote(p, end, root, rootSpelling, lastSign)) return false;
    int64_t suffix = LookupChordSuffix(p, end);
    // In "Cb5" ReadNote takes the flat and arrives at pitch 11. If "5" alone is no suffix but "b5"
    // is, taking the sign back gives 11 + 1 = 12, wrapped to 0, and the spelling is cleared with
    // it.
    if (suffix < 0 && lastSign != 0 && p < end && *p == '5') {
        // C, b, 5 reads as C with the suffix "b5": the sign belongs to the suffix.
        const char* back = p - 1;
        suffix = LookupChordSuffix(back, end);
        if (suffix >= 0) {
            p = back;
            root = WrapPitch(root - lastSign);
            rootSpelling = 0;
        }
    }
    // Characters left over before a slash mean an unknown suffix, so the whole symbol is refused
    // rather than read as a plain major chord.
    if (p < end && *p != '/') return false;
    // Without a readable bass note the chord stands on its root. ReadNote leaves its outputs alone
    // when it finds no letter, and whatever follows the bass note is ignored.
    int bass = root;
    uint32_t bassSpelling = rootSpelling;
    while (p < end && *p == '/') ++p;
    int bassPitch = 0;
    uint32_t spelling = 0;
    if (ReadNote(p, end, bassPitch, spelling, lastSign)) {
        bass = bassPitch;
        bassSpelling = spelling;
    }
    // Only the type and tension bits of the table code are kept, so they cannot disturb the root
    // and bass fields joined in below. No suffix gives 0, the major chord.
    const uint32_t typeBits =
        suffix >= 0 ? uint32_t(suffix) & (0xFF000000u | kChordTensionMask) : 0;
    code = typeBits | uint32_t(root) << kChordRootShift | rootSpelling << kChordRootSpellingShift |
           uint32_t(bass) << kChordBassShift | bassSpelling << kChordBassSpellingShift;
    return true;
}

namespace {

// An XF note byte: pitch and spelling; false for an invalid byte.
bool ReadXFNote(uint8_t byte, int& pitch, uint32_t& spelling)
{
    // The high half is the accidental, with 3 as natural, and the low half the letter, 1 for C to
    // 7 for B. So 0x31 is C, and 0x23 is E flat: 4 + 2 - 3 = 3.
    const int accidental = byte >> 4;
    const int letter = byte & 0x0F;
    if (accidental > 6 || letter < 1 || letter > 7) return false;
    pitch = WrapPitch(kLetterPitch[letter - 1] + accidental - 3);
    spelling = accidental < 3 ? kChordSpellingFlat : accidental > 3 ? kChordSpellingSharp : 0;
    return true;
}

}  // namespace

// Reads three bytes (root, type, bass), which the caller must supply. The code is written only
// when root and type are valid.
bool CDecKaraDecorator::ParseXFChord(const uint8_t* bytes, uint32_t& code)
{
    if (!bytes) return false;
    int root = 0;
    uint32_t rootSpelling = 0;
    if (!ReadXFNote(bytes[0], root, rootSpelling)) return false;
    // Keeps the type byte within kXFChordTypes, which it indexes below.
    if (bytes[1] >= kXFChordTypeCount) return false;
    int bass = root;
    uint32_t bassSpelling = rootSpelling;
    // An invalid bass byte does not refuse the chord; it is then built on its root.
    if (!ReadXFNote(bytes[2], bass, bassSpelling)) {
        bass = root;
        bassSpelling = rootSpelling;
    }
    code = kXFChordTypes[bytes[1]] | uint32_t(root) << kChordRootShift |
           rootSpelling << kChordRootSpellingShift | uint32_t(bass) << kChordBassShift |
           bassSpelling << kChordBassSpellingShift;
    return true;
}

// ---- life cycle -------------------------------------------------------------------------

CDecKaraDecorator::CDecKaraDecorator(bool chordSymbols, bool immediateChords)
    : m_chordSymbols(chordSymbols), m_immediateChords(immediateChords)
{}

CDecKaraDecorator::~CDecKaraDecorator() { Reset(); }

// Frees every node and the follow-up's data, and drops all waiting output. The lyric mode is not
// touched here, because Start decides whether it survives.
void CDecKaraDecorator::Reset()
{
    FreeEventChain(m_current);
    m_current = nullptr;
    FreeEventChain(m_queueHead);
    m_queueHead = m_queueTail = nullptr;
    FreeEventChain(m_held);
    m_held = nullptr;
    m_heldTime = 0;
    // The follow-up is a plain event member, not a pool node, so freeing the chains above does not
    // release its data.
    ReleaseEventData(m_followUp);
    m_hasFollowUp = false;
    m_scheduleCount = 0;
    m_outTime = 0;
    m_lineOpen = false;
    m_highlightSeen = false;
    m_bracketLyrics = false;
    for (SLine& line : m_lines) line.length = 0;
    m_nextLine.length = 0;
    m_lineIndex = 0;
    m_lineCount = 0;
    m_position = 0;
    m_highlighted = 0;
    m_newPage = false;
    m_lineBreakNext = false;
    m_pendingState = 0;
}

// The inner decoder may be finished while events still wait in the slots here. Scheduled chords
// need no test, since Produce brings them out in front of a source event, the end of track at the
// latest.
bool CDecKaraDecorator::IsAtEnd() const
{
    return CDecDecorator::IsAtEnd() && !m_current && !m_queueHead && !m_held &&
           m_pendingState == 0 && !m_hasFollowUp && !m_lineBreakNext;
}

int32_t CDecKaraDecorator::Start()
{
    Reset();
    // XF mode survives a restart, while any other mode is learned again from the stream.
    if (m_lyricMode != kLyricModeXF) m_lyricMode = kLyricModeNone;
    if (CDecDecorator::Start() < 0) return -1;
    int32_t delta = 0;
    m_current = Produce(delta);
    // m_outTime has just been advanced by the first event's delta, so it is the time of that
    // event.
    return m_current ? int32_t(m_outTime) : -1;
}

// Hands out a chain of events that share one time and one event class, and returns the delta to
// the next chain. The first event that breaks the run is kept in m_current and opens the next
// call's chain. The caller receives the chain in out; -1 means that no further event is ready.
int32_t CDecKaraDecorator::GetEvents(SMidiEventNode*& out)
{
    out = nullptr;
    if (!m_current) return -1;
    SMidiEventNode* head = m_current;
    SMidiEventNode* tail = head;
    SMidiEventNode* beforeTail = nullptr;
    const int cls = ::GetEventClass(head->event);
    m_current = nullptr;
    for (;;) {
        int32_t delta = 0;
        SMidiEventNode* node = Produce(delta);
        if (!node) {
            CDecBase* inner = GetDecoder();
            // The stream has ended, so the chain collected so far is the last one and is still
            // handed out together with -1.
            if (!inner || inner->IsAtEnd()) {
                out = head;
                return -1;
            }
            // The inner decoder is only pausing. Keeping the last node back as m_current lets the
            // next call continue from it, and the 0 tells the caller that more follows at the same
            // time. With a single node nothing can be handed out, so it is kept and m_hold is set.
            if (inner->IsHeld()) {
                if (beforeTail) {
                    beforeTail->SetNext(nullptr);
                    m_current = tail;
                    out = head;
                    return 0;
                }
                m_current = head;
                m_hold = true;
                return -1;
            }
            // Neither finished nor held: the partial chain is freed, not delivered, and out stays
            // null.
            FreeEventChain(head);
            return -1;
        }
        if (delta != 0 || ::GetEventClass(node->event) != cls) {
            m_current = node;
            out = head;
            return delta;
        }
        tail->SetNext(node);
        beforeTail = tail;
        tail = node;
    }
}

// ---- producing output events --------------------------------------------------------------

SMidiEventNode* CDecKaraDecorator::TakeSource(int32_t& delta)
{
    // Sources in order: the event set aside behind a scheduled chord, the rest of the last chain,
    // then a new chain from the inner decoder. The returned node is always detached, and the delta
    // counts from the previous output.
    delta = 0;
    if (m_held) {
        SMidiEventNode* node = m_held;
        m_held = nullptr;
        // Produce has moved m_outTime back to the chord's time, so the difference is the part of
        // the event's delay still to run.
        delta = m_heldTime > m_outTime ? int32_t(m_heldTime - m_outTime) : 0;
        return node;
    }
    if (!m_queueHead) {
        CDecBase* inner = GetDecoder();
        if (!inner || inner->IsAtEnd()) return nullptr;
        // Read before GetNextEvent, because this delay belongs to the chain that call fetches. A
        // negative value means there is nothing to fetch.
        const int32_t last = inner->GetLastDelta();
        if (last < 0) return nullptr;
        SMidiEventNode* chain = nullptr;
        inner->GetNextEvent(chain);
        if (!chain) return nullptr;
        m_queueHead = chain;
        for (m_queueTail = chain; m_queueTail->GetNext(); m_queueTail = m_queueTail->GetNext()) {}
        // Only the first node of a chain carries the delay; the others are taken from the queue
        // with delta 0.
        delta = last;
    }
    SMidiEventNode* node = m_queueHead;
    m_queueHead = node->GetNext();
    if (!m_queueHead) m_queueTail = nullptr;
    // Without this the node would drag the rest of the queue along when it is chained or freed.
    node->SetNext(nullptr);
    return node;
}

// There is one slot, which suffices because TakeSource empties it before Produce can hold again.
// Call it before m_outTime is moved back to the chord's time, or the event's own time is lost.
void CDecKaraDecorator::Hold(SMidiEventNode* node)
{
    m_held = node;
    m_heldTime = m_outTime;
}

// Leftovers of the last handled event come first, all with delta 0: the pending controller words,
// the follow-up lyric, then the line break. That order puts a line break behind the text it
// closes. Only then is a new source event taken. Null means no event was ready or the pool was
// empty.
SMidiEventNode* CDecKaraDecorator::Produce(int32_t& delta)
{
    delta = 0;
    if (m_pendingState != 0) {
        SMidiEventNode* node = AllocEventNode();
        if (!node) return nullptr;
        node->event.eventWord = m_pending[m_pendingState == 1 ? 0 : 1];
        // State 1 sends m_pending[0] and moves to 2; state 2 sends m_pending[1] and ends. Starting
        // at 2 therefore sends the data entry alone.
        m_pendingState = m_pendingState == 1 ? 2 : 0;
        return node;
    }
    if (m_hasFollowUp) {
        SMidiEventNode* node = AllocEventNode();
        if (!node) return nullptr;
        if (!node->event.CopyFrom(m_followUp)) PropStream::MakeNullEvent(node->event);
        ReleaseEventData(m_followUp);
        m_hasFollowUp = false;
        return node;
    }
    if (m_lineBreakNext) {
        SMidiEventNode* node = AllocEventNode();
        if (!node) return nullptr;
        MakeInternal(node->event, kInternalLyricLineBreak);
        m_lineBreakNext = false;
        return node;
    }

    int32_t d = 0;
    SMidiEventNode* node = TakeSource(d);
    if (!node) return nullptr;
    const uint32_t previous = m_outTime;
    // The sum is made in 64 bits and stops at the largest 32-bit time instead of wrapping to a
    // small one.
    m_outTime = uint32_t(std::min<uint64_t>(uint64_t(m_outTime) + uint32_t(d), 0xFFFFFFFFu));

    if (m_scheduleCount > 0) {
        // The first entry is the earliest, since entries are appended at the current time plus a
        // fixed delay.
        const SScheduledChord entry = m_schedule[0];
        const bool endOfTrack = PropStream::IsEndOfTrack(node->event);
        // A chord due at exactly the event's time waits and comes out after it, in front of the
        // next source event. The end of track releases every remaining chord, one per call,
        // because it is held again each time.
        if (endOfTrack || entry.time < m_outTime) {
            SMidiEventNode* chord = AllocEventNode();
            // The entry is removed even when no node could be had, so a chord that cannot be
            // delivered is dropped and the source event goes on.
            std::copy(m_schedule + 1, m_schedule + m_scheduleCount, m_schedule);
            --m_scheduleCount;
            if (chord) {
                if (!MakeShortChordEvent(chord->event, entry.code))
                    PropStream::MakeNullEvent(chord->event);
                Hold(node);
                // With the previous output at 100, an event at 200 and a chord due at 150, the
                // chord gets delta 50 and the held event the other 50. At the end of track the
                // chord takes that event's time instead, and the held event follows with delta 0.
                if (!endOfTrack) {
                    d = entry.time > previous ? int32_t(entry.time - previous) : 0;
                    m_outTime = entry.time;
                }
                delta = d;
                return chord;
            }
        }
    }
    Handle(node->event);
    delta = d;
    return node;
}

// The handlers change the event in place and never remove its node, so Produce can return it with
// the delta it came with. Other classes and other meta types pass unchanged.
void CDecKaraDecorator::Handle(SMidiEvent& event)
{
    switch (::GetEventClass(event)) {
    case kClassChannel: HandleChannel(event); break;
    case kClassMeta:
        if (event.GetMetaType() == kMetaText)
            HandleText(event);
        else if (event.GetMetaType() == kMetaLyric)
            HandleLyric(event);
        else if (event.GetMetaType() == kMetaSequencerSpecific)
            HandleSequencerSpecific(event);
        break;
    case kClassSysEx: HandleSysEx(event); break;
    default: break;
    }
}

// ---- channel events ---------------------------------------------------------------------

void CDecKaraDecorator::HandleChannel(SMidiEvent& event)
{
    const int channel = event.GetChannel() & 0x0F;
    const uint8_t controller = event.GetData1();
    // Forgets the channel's held selections; 0 marks an empty slot.
    if (event.GetKind() == kEventChannelMode && controller == kModeResetAllControllers) {
        std::fill(std::begin(m_selections[channel]), std::end(m_selections[channel]), 0u);
        return;
    }
    if (event.GetKind() != kEventControlChange) return;

    if (controller == kControllerHighlight && (m_lyricMode & kHighlightModeBits) != 0) {
        // Bracketed lyrics and controller 31 together mean highlight mode, and either may come
        // first. If the controller does, m_highlightSeen lets HandleLyric choose that mode at the
        // first marked lyric.
        if (m_bracketLyrics)
            m_lyricMode = kLyricModeHighlight;
        else
            m_highlightSeen = true;
        // A controller 31 while the first line is current shows that the highlight is stepped, so
        // advance messages now only move between lines.
        if (m_lyricMode == kLyricModeSysExLines && m_lineIndex == 0)
            m_lyricMode = kLyricModeSysExAdvance;
        HighlightStep(event, event.GetData2());
        return;
    }

    int slot = -1;
    switch (controller) {
    case kControllerRpnMsb: slot = kSlotRpnMsb; break;
    case kControllerRpnLsb: slot = kSlotRpnLsb; break;
    case kControllerNrpnMsb: slot = kSlotNrpnMsb; break;
    case kControllerNrpnLsb: slot = kSlotNrpnLsb; break;
    default: break;
    }
    if (slot >= 0) {
        // The selection is kept back and sent only in front of a data entry, so one that no data
        // entry follows never reaches the output.
        m_selections[channel][slot] = event.eventWord;
        m_nrpnLast = slot >= kSlotNrpnMsb;
        PropStream::MakeNullEvent(event);
        return;
    }
    if (controller != kControllerDataEntryMsb && controller != kControllerDataEntryLsb) return;

    uint32_t& msb = m_selections[channel][m_nrpnLast ? kSlotNrpnMsb : kSlotRpnMsb];
    uint32_t& lsb = m_selections[channel][m_nrpnLast ? kSlotNrpnLsb : kSlotRpnLsb];
    const uint32_t dataEntry = event.eventWord;
    // The data entry's own event becomes the first selection, and Produce adds the rest.
    // Controllers 99, 98 and 6 thus come out as two null events, then 99, 98 and 6 together at the
    // time of the 6.
    if (msb && lsb) {
        event.eventWord = msb;
        m_pending[0] = lsb;
        m_pending[1] = dataEntry;
        m_pendingState = 1;
    } else if (msb || lsb) {
        event.eventWord = msb ? msb : lsb;
        m_pending[1] = dataEntry;
        m_pendingState = 2;
    }
    // A selection is sent once: a controller 38 right after the 6 passes by itself.
    msb = lsb = 0;
}

CDecKaraDecorator::SLine* CDecKaraDecorator::CurrentLine()
{
    // After the last advance of a SysEx page the index equals the page's
    // line count (up to 4): it names no line of the page.
    if (m_lineIndex < 0 || m_lineIndex >= kKaraokeLineCount) return nullptr;
    if (ModeIs(kLyricModeSysExLines, kLyricModeSysExStart) && m_lineIndex >= m_lineCount)
        return nullptr;
    return &m_lines[m_lineIndex];
}

void CDecKaraDecorator::HighlightStep(SMidiEvent& event, int value)
{
    // The value counts the line's non-space characters sung so far. In highlight mode 0 ends the
    // line and brings in the one waiting in m_nextLine.
    if (m_lyricMode == kLyricModeHighlight) {
        m_highlightActive = true;
        if (value == 0) {
            MakeInternal(event, kInternalLyricLineBreak);
            if (m_nextLine.length) {
                m_lines[0] = m_nextLine;
                m_nextLine.length = 0;
            }
            m_lineOpen = false;
            return;
        }
        // An open line makes the next "<" lyric wait in m_nextLine instead of replacing the line
        // being sung.
        m_lineOpen = true;
    }
    const int sung = m_highlighted;
    const SLine* line = CurrentLine();
    if (value <= sung || value == kHighlightNone || !line) {
        PropStream::MakeNullEvent(event);
        return;
    }
    const int wanted = value - sung;
    int passed = 0;
    int end = m_position;
    // Spaces travel with the text but are not counted. For "la la", value 2 delivers "la" and
    // value 3 then delivers " l", leaving m_position at 4.
    while (end < line->length && passed < wanted) {
        if (line->text[end] != ' ') ++passed;
        ++end;
    }
    if (end <= m_position) {
        PropStream::MakeNullEvent(event);
        return;
    }
    const int start = m_position;
    m_position = end;
    // If the line ends early, only the characters really passed are counted: from 0, value 5 on a
    // line with three left gives 5 - (5 - 3) = 3.
    m_highlighted = value - (wanted - passed);
    MakeLyric(event, line->text + start, end - start);
}

// ---- lines ------------------------------------------------------------------------------------

void CDecKaraDecorator::StoreLine(SLine& line, const char* text, int length)
{
    // Longer text is cut to the line buffer, and only then are trailing newlines dropped.
    int n = std::clamp(length, 0, kKaraokeLineChars);
    while (n > 0 && text[n - 1] == '\n') --n;
    if (n > 0) std::memcpy(line.text, text, size_t(n));
    line.length = uint8_t(n);
}

// Hands out what the highlight has not reached, or a line break when nothing is left. The line is
// emptied afterwards so that its text cannot be delivered twice.
void CDecKaraDecorator::DeliverRestOfLine(SMidiEvent& event)
{
    SLine* line = CurrentLine();
    if (!line) {
        PropStream::MakeNullEvent(event);
        return;
    }
    if (m_position >= line->length)
        MakeInternal(event, kInternalLyricLineBreak);
    else
        MakeLyric(event, line->text + m_position, line->length - m_position);
    m_position = 0;
    m_highlighted = 0;
    line->length = 0;
}

// Used when one source event has to become two. The single slot is never overwritten, as Produce
// empties it before it handles another source event.
void CDecKaraDecorator::SetFollowUpLyric(const char* text, int length)
{
    MakeLyric(m_followUp, text, length);
    m_hasFollowUp = true;
}

// Solfege names are accepted only in whole-line mode. With chord symbols switched off, or text
// that does not parse, the event becomes a null event.
void CDecKaraDecorator::MakeChordOrNull(SMidiEvent& event, const char* text, int length)
{
    uint32_t code = 0;
    if (m_chordSymbols &&
        ParseChordSymbol(text, length, m_lyricMode == kLyricModeWholeLines, code)) {
        if (MakeShortChordEvent(event, code)) return;
    }
    PropStream::MakeNullEvent(event);
}

// ---- meta events ------------------------------------------------------------------------------

void CDecKaraDecorator::HandleText(SMidiEvent& event)
{
    // In these modes the lyrics come from elsewhere, and text events pass unchanged.
    if (m_lyricMode == kLyricModeSysExLines || m_lyricMode == kLyricModeXF ||
        m_lyricMode == kLyricModeSysExAdvance)
        return;
    const std::string s = TextOf(event);
    const int length = int(s.size());
    if (length == 0) return;
    const char* t = s.data();
    // Text ending in NUL is dropped unless a slash stands at one of the two fixed positions; such
    // text goes on to the rules below.
    if (t[length - 1] == '\0' &&
        !((length == 18 && t[14] == '/') || (length > 10 && t[10] == '/'))) {
        PropStream::MakeNullEvent(event);
        return;
    }
    // Bracketed text such as "[ abc ]" at time 0 is not sung. The length test comes first because
    // t[length - 2] is read.
    if (m_absTime == 0 && length >= 2 && t[0] == '[' && t[1] == ' ' && t[length - 2] == ' ' &&
        t[length - 1] == ']') {
        PropStream::MakeNullEvent(event);
        return;
    }
    // An "@" line is itself dropped, but it makes the texts that follow lyrics instead of chord
    // symbols.
    if (t[0] == '@') {
        PropStream::MakeNullEvent(event);
        m_lyricMode = kLyricModeTextHeader;
        return;
    }
    // "\Hello" becomes a page break with "Hello" as the follow-up lyric, while "/" gives a line
    // break. A mark standing alone leaves the mode at the header stage.
    if (t[0] == '\\' || t[0] == '/') {
        MakeInternal(event, t[0] == '\\' ? kInternalLyricPageBreak : kInternalLyricLineBreak);
        if (length > 1) SetFollowUpLyric(t + 1, length - 1);
        m_lyricMode = length == 1 ? kLyricModeTextHeader : kLyricModeText;
        return;
    }
    if (ModeIs(kLyricModeText, kLyricModeTextHeader)) {
        MakeLyric(event, t, std::min(length, kKaraokeTextMax));
        m_lyricMode = kLyricModeText;
        return;
    }
    // With no text-lyric mode established, a text event can only count as a chord symbol.
    MakeChordOrNull(event, t, length);
}

// The first usable lyric settles the convention, and the later ones are read by it. "<" marks a
// line of text and "%" a chord symbol.
void CDecKaraDecorator::HandleLyric(SMidiEvent& event)
{
    if (ModeIs(kLyricModeText, kLyricModeSysExLines)) return;
    const std::string s = TextOf(event);
    int length = int(s.size());
    const char* t = s.data();
    const bool marked = length > 0 && (t[0] == '<' || t[0] == '%');
    if (m_lyricMode == kLyricModeSysExAdvance && !marked) return;
    // An ending NUL is accepted only on marked lyrics, where it is the sign of the whole-line
    // convention.
    if (length == 0 || (t[length - 1] == '\0' && !marked)) {
        PropStream::MakeNullEvent(event);
        return;
    }
    if (ModeIs(kLyricModeNone, kLyricModeUnknown)) {
        if (marked) {
            // The ending NUL is tested first, so whole-line mode wins even when controller 31 has
            // been seen. Without either sign the choice stays open, and m_bracketLyrics waits for
            // a controller 31.
            if (t[length - 1] == '\0')
                m_lyricMode = kLyricModeWholeLines;
            else if (m_highlightSeen)
                m_lyricMode = kLyricModeHighlight;
            else
                m_bracketLyrics = true;
            m_lineCount = 1;
        } else if (length >= kFixedFieldLength &&
                   (std::memcmp(t, "0    .", kFixedFieldLength) == 0 ||
                    std::memcmp(t, "0    :", kFixedFieldLength) == 0))
            m_lyricMode = kLyricModeFixedFields;
        else if (t[length - 1] == '|' || t[length - 1] == '_')
            m_lyricMode = kLyricModeBars;
        else
            m_lyricMode = kLyricModeUnknown;
    }
    // clang-format off
    if (m_lyricMode != kLyricModeWholeLines && t[length - 1] == '\0') --length;
    // A lyric of one CR is a line break and one of one LF a page break. Longer lyrics have their
    // trailing CR or LF handled by the default rule.
    if (length == 1 && (t[0] == '\r' || t[0] == '\n'))
    // clang-format on
    {
        MakeInternal(event, t[0] == '\r' ? kInternalLyricLineBreak : kInternalLyricPageBreak);
        m_lyricMode = kLyricModeLineFeeds;
        return;
    }

    switch (m_lyricMode) {
    case kLyricModeHighlight:
    case kLyricModeSysExAdvance:
        if (length > 0 && t[0] == '<') {
            // The new line is parked first, because the rest of the old one must go out before it
            // is replaced. If the highlight has moved since the last "<", the new line waits for
            // controller value 0; otherwise it takes over at once.
            StoreLine(m_nextLine, t + 1, length - 1);
            if (!m_highlightActive) m_lineOpen = false;
            DeliverRestOfLine(event);
            if (!m_lineOpen) {
                m_lines[0] = m_nextLine;
                m_nextLine.length = 0;
            }
            m_highlightActive = false;
            m_lineOpen = true;
        } else if (length > 0 && t[0] == '%')
            MakeChordOrNull(event, t + 1, length - 1);
        else {
            // Only highlight mode gets here, since unmarked lyrics in advance mode have already
            // passed. Unmarked text shows that the stream follows the XF convention after all.
            m_lyricMode = kLyricModeXF;
            HandleBracketLyric(event, t, length);
        }
        return;
    case kLyricModeXF: HandleBracketLyric(event, t, length); return;
    case kLyricModeWholeLines:
        if (t[0] == '<') {
            const int n = std::min(length, kKaraokeTextMax);
            // The count includes the "<" and the ending NUL, so "<abc" plus NUL has length 5 and
            // delivers the 3 characters "abc".
            MakeLyric(event, t + 1, std::max(n - 2, 0));
            m_lineBreakNext = true;
        } else if (t[0] == '%')
            MakeChordOrNull(event, t + 1, length - 1);
        return;
    case kLyricModeFixedFields: HandleFixedField(event, t, length); return;
    // The last character is a mark and is not sung: "la|" delivers "la" and then a line break,
    // "la_" just "la".
    case kLyricModeBars:
        if (length > 0 && t[length - 1] == '_')
            --length;
        else if (length > 0 && t[length - 1] == '|') {
            --length;
            m_lineBreakNext = true;
        }
        break;
    default: break;
    }

    // The default rule.
    if (m_bracketLyrics) {
        // The line is only stored, for a controller 31 to step through later.
        if (length > 0 && t[0] == '<')
            StoreLine(m_lines[0], t + 1, length - 1);
        else if (length > 0 && t[0] == '%')
            MakeChordOrNull(event, t + 1, length - 1);
        return;
    }
    int n = std::min(length, kKaraokeTextMax);
    const int whole = n;
    while (n > 0 && (t[n - 1] == '\r' || t[n - 1] == '\n')) --n;
    // "la" followed by CR delivers "la", and Produce adds the line break behind it.
    if (n < whole) m_lineBreakNext = true;
    MakeLyric(event, t, n);
}

// "^" stands for a space, "<" asks for a page break before the text and "/" for a line break after
// it; ">" is skipped, and anything behind the slash is dropped. "<Hel^lo/" gives a page break,
// "Hel lo" and a line break.
void CDecKaraDecorator::HandleBracketLyric(SMidiEvent& event, const char* t, int length)
{
    std::string text;
    bool pageBefore = false;
    bool lineAfter = false;
    for (int i = 0; i < std::min(length, kKaraokeTextMax); ++i) {
        const char c = t[i];
        if (c == '/') {
            lineAfter = true;
            break;
        }
        // clang-format off
        if (c == '>') continue;
        if (c == '<')
        // clang-format on
        {
            pageBefore = true;
            continue;
        }
        text += c == '^' ? ' ' : c;
    }
    if (pageBefore) {
        // The page break takes the event itself, so the text has to follow through the follow-up
        // slot.
        MakeInternal(event, kInternalLyricPageBreak);
        SetFollowUpLyric(text.data(), int(text.size()));
    } else
        MakeLyric(event, text.data(), int(text.size()));
    if (lineAfter) m_lineBreakNext = true;
}

void CDecKaraDecorator::HandleFixedField(SMidiEvent& event, const char* t, int length)
{
    // clang-format off
    if (length != kFixedFieldLength || std::memcmp(t, "0    .", kFixedFieldLength) == 0 ||
        std::memcmp(t, "0    :", kFixedFieldLength) == 0)
    // clang-format on
    {
        PropStream::MakeNullEvent(event);
        return;
    }
    // Six characters with trailing spaces as padding. "hel-  " gives "hel", joined to the next
    // syllable; "the   " gives "the " with one space; "world\" gives "world" and a line break. A
    // field filled to the end gets no space.
    int n = length;
    while (n > 0 && t[n - 1] == ' ') --n;
    std::string text(t, size_t(n));
    if (n > 0 && t[n - 1] == '-')
        text.pop_back();
    else if (n > 0 && t[n - 1] == '\\') {
        text.pop_back();
        m_lineBreakNext = true;
    } else if (n > 0 && n < length)
        text += ' ';
    MakeLyric(event, text.data(), int(text.size()));
}

void CDecKaraDecorator::HandleSequencerSpecific(SMidiEvent& event)
{
    const SEventData data = GetEventData(event);
    // The length is checked before the compare, so the three head bytes and the four chord bytes
    // are known to be there.
    if (data.length != kXFChordLength ||
        std::memcmp(data.bytes, kXFChordHead, sizeof kXFChordHead) != 0)
        return;
    // Set even when no chord can be delivered: the event alone identifies the convention, and
    // Start keeps this mode.
    m_lyricMode = kLyricModeXF;
    uint32_t code = 0;
    uint8_t chord[4];
    std::memcpy(chord, data.bytes + sizeof kXFChordHead, sizeof chord);
    if (m_chordSymbols && ParseXFChord(chord, code) && MakeShortChordEvent(event, code)) return;
    PropStream::MakeNullEvent(event);
}

// ---- karaoke SysEx ------------------------------------------------------------------------

void CDecKaraDecorator::HandleSysEx(SMidiEvent& event)
{
    const std::string s = TextOf(event);
    const int length = int(s.size());
    // The minimum of 7 is the five head bytes, the type and the closing F7, so textLength below
    // cannot be negative and leaves out the F7.
    if (length < kKaraokeSysExMinLength ||
        std::memcmp(s.data(), kKaraokeSysExHead, sizeof kKaraokeSysExHead) != 0)
        return;
    const uint8_t type = uint8_t(s[kKaraokeSysExTypeIndex]);
    const char* text = s.data() + kKaraokeSysExTypeIndex + 1;
    const int textLength = length - kKaraokeSysExMinLength;
    // The first karaoke SysEx takes over from any other convention, except from highlight mode,
    // which stays.
    if (m_lyricMode != kLyricModeSysExLines && m_lyricMode != kLyricModeHighlight &&
        m_lyricMode != kLyricModeSysExAdvance && m_lyricMode != kLyricModeSysExStart)
        m_lyricMode = kLyricModeSysExStart;

    const bool sysExLines = ModeIs(kLyricModeSysExLines, kLyricModeSysExStart);
    if (type >= kKaraokeFirstLine && type <= kKaraokeLastLine) {
        // New line text ends advance mode; a controller 31 on the first line brings it back.
        if (m_lyricMode == kLyricModeSysExAdvance) m_lyricMode = kLyricModeSysExLines;
        if (m_outTime > 0 && m_lyricMode == kLyricModeSysExStart)
            m_lyricMode = kLyricModeSysExLines;
        if (ModeIs(kLyricModeSysExLines, kLyricModeSysExStart)) {
            // The type gives both the slot and the count: type 6 fills the third line and makes
            // the count 3. The lines of a page are thus expected in rising order.
            m_lineCount = type - kKaraokeFirstLine + 1;
            m_newPage = true;
            StoreLine(m_lines[type - kKaraokeFirstLine], text, textLength);
            // The first line opens a new page, so the highlight returns to its start. Further
            // lines only fill their slots and deliver nothing.
            if (m_lineCount == 1) {
                m_lineIndex = m_position = m_highlighted = 0;
                MakeInternal(event, kInternalLyricPageBreak);
                return;
            }
            PropStream::MakeNullEvent(event);
            // The line being sung has just been replaced, so its old position no longer applies.
            if (m_lineIndex == m_lineCount - 1) m_position = m_highlighted = 0;
            return;
        }
        PropStream::MakeNullEvent(event);
        return;
    }
    if (type == kKaraokeAdvance) {
        if (m_lyricMode == kLyricModeSysExAdvance) {
            if (m_newPage) {
                m_newPage = false;
                m_lineIndex = m_position = m_highlighted = 0;
                MakeInternal(event, kInternalLyricPageBreak);
            } else if (m_lineIndex < m_lineCount - 1) {
                MakeInternal(event, kInternalLyricLineBreak);
                ++m_lineIndex;
                m_position = m_highlighted = 0;
            } else
                PropStream::MakeNullEvent(event);
            return;
        }
        if (sysExLines) {
            if (m_lineIndex < m_lineCount) {
                // Each line but the last is followed by a line break; the break after the last
                // comes as the next page's page break.
                if (m_lineIndex != m_lineCount - 1) m_lineBreakNext = true;
                DeliverRestOfLine(event);
                // Stepped only after the delivery, which looks the line up by this index. After
                // the last line it equals the count, and further advances yield null events.
                ++m_lineIndex;
            } else
                PropStream::MakeNullEvent(event);
        }
        return;  // mode 16: the event passes
    }
    if (type == kKaraokeChord) {
        uint32_t code = 0;
        if (!m_chordSymbols || !ParseChordSymbol(text, textLength, false, code)) {
            PropStream::MakeNullEvent(event);
            return;
        }
        if (m_immediateChords) {
            if (!MakeShortChordEvent(event, code)) PropStream::MakeNullEvent(event);
            return;
        }
        // The chord is due later, so this event becomes a null event and Produce brings the chord
        // out in time. When the schedule is full, the new chord is dropped.
        if (m_scheduleCount < kKaraokeScheduleSize) {
            const uint64_t at = uint64_t(m_outTime) + kKaraokeChordDelay;
            m_schedule[m_scheduleCount++] = {uint32_t(std::min<uint64_t>(at, 0xFFFFFFFFu)), code};
        }
        PropStream::MakeNullEvent(event);
        return;
    }
    PropStream::MakeNullEvent(event);
}
