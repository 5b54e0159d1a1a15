// The reload sequence, realtime controllers and modulation sources.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "platform/System.h"

// clang-format off
const char* const FXModSourceNames[FXModSourceCount] = {
    "Off",         "Gate1",       "Gate1+Dmpr",  "Gate2",      "Gate2+Dmpr", "Note Numbr", "Velocity",
    "Exp Velocity", "After Touch", "JS X",       "JS+Y: #01",  "JS-Y: #02",  "Pedal: #04", "FXCtrl1:#12",
    "FXCtrl2:#13", "Ribbon: #16", "ValSldr:#18", "KnobM1:#17", "KnobM2:#19", "KnobM3:#20", "KnobM4:#21",
    "KnobM1 [+]",  "KnobM2 [+]",  "KnobM3 [+]",  "KnobM4 [+]", "Damper:#64", "PrtaSW:#65", "Sostenu:#66",
    "Soft: #67",   "SW 1: #80",   "SW 2: #81",   "FootSW:#82", "MIDI CC#83", "MIDI CC#85", "MIDI CC#86",
    "MIDI CC#87",  "MIDI CC#88",  "Tempo",
};
// clang-format on

namespace {

// Sources by number.
constexpr int32_t kGate1 = 1;
constexpr int32_t kGate1Damper = 2;
constexpr int32_t kGate2 = 3;
constexpr int32_t kGate2Damper = 4;
constexpr int32_t kNoteNumber = 5;
constexpr int32_t kVelocity = 6;
constexpr int32_t kExpVelocity = 7;
constexpr int32_t kJoystickX = 9;
constexpr int32_t kRibbon = 15;
// The four knob sources must stay consecutive, because SendSource reaches the middle two as
// kKnobM1 + 1 and kKnobM1 + 2.
constexpr int32_t kKnobM1 = 17;
constexpr int32_t kKnobM4 = 20;
constexpr int32_t kDamper = 25;
constexpr int32_t kPortamento = 26;
// Source 1 counts held notes, source 3 latches the gate until the damper
// is released.
constexpr int32_t kHeldNotes = kGate1;
constexpr int32_t kGateLatch = kGate2;

// Bounds the work of one tick. With the 38 sources named above, a sweep of sources 1 to 37 takes
// ten ticks, so a change can wait that long before it is sent.
constexpr int32_t kSourcesPerTick = 4;
// An index into m_flags, not a bit mask.
constexpr uint8_t kTempoChangedFlag = 0;

// Mute and unmute wait 12 ms; a load settles for more than 74 ms.
constexpr uint64_t kMuteMs = 12;
constexpr uint64_t kReloadMs = 74;

// clang-format off
constexpr uint8_t kExpVelocityTable[128] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   0,   0,   0,   0,   0,   0,   1,
    1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,  2,  3,  3,   3,   3,   4,   4,   4,   5,   5,
    5,  6,  6,  7,  7,  7,  8,  8,  9,  9,  10, 10, 11, 12, 12,  13,  14,  14,  15,  16,  16,  17,
    18, 19, 20, 21, 22, 22, 23, 24, 25, 26, 28, 29, 30, 31, 32,  33,  35,  36,  37,  38,  40,  41,
    43, 44, 46, 47, 49, 50, 52, 54, 55, 57, 59, 61, 62, 64, 66,  68,  70,  72,  74,  76,  79,  81,
    83, 85, 88, 90, 92, 95, 97, 100, 102, 105, 108, 110, 113, 116, 119, 122, 125, 127,
};
// clang-format on

bool InSourceRange(int32_t source) { return source >= 0 && source < FXModSourceCount; }

}  // namespace

// ---------------------------------------------------------------------------
// The reload sequence.

bool CFXLibInterface::TickMute()
{
    // Each unit steps through reloadState: 1 mute wanted, 2 muting, 3 ready to flush, 4 flushed, 5
    // ready to unmute, 6 unmuting, 0 idle. The units share one time stamp, so a wait runs from the
    // last unit that stamped it. All new mutes are issued before any wait is tested, which lets
    // the units fade together.
    bool waiting = false;
    for (uint32_t u = 0; u < m_unitCount; ++u) {
        FXUnitRecord& record = m_units[u];
        if (record.reloadState == 1) {
            FXDSPSetUnitOutput(static_cast<int32_t>(u), 0);
            m_timeStamp = OsGetTimeMs();
            record.reloadState = 2;
        }
    }
    for (uint32_t u = 0; u < m_unitCount; ++u) {
        FXUnitRecord& record = m_units[u];
        if (record.reloadState != 2) continue;
        // Only a unit marked as reloading goes on to the flush; one that was just muted returns to
        // idle here without passing through TickUnmute.
        if (OsGetTimeMs() - m_timeStamp >= kMuteMs)
            record.reloadState = record.reloading ? 3 : 0;
        else
            waiting = true;
    }
    return !waiting;
}

bool CFXLibInterface::TickReload()
{
    bool busy = false;
    for (uint32_t u = 0; u < m_unitCount; ++u) {
        FXUnitRecord& record = m_units[u];
        // A unit flushed in this call stays in state 4 until the next one, so it needs at least
        // two calls to reach state 5.
        if (record.reloadState == 4) {
            record.reloadState = 5;
        } else if (record.reloadState == 3) {
            FlushImage(*record.slot);
            m_timeStamp = OsGetTimeMs();
            record.reloadState = 4;
            busy = true;
        }
    }
    // The comparison is strict: 74 ms after the last stamp is still too early, 75 ms passes. With
    // no unit reloading, the result still depends on the age of the shared stamp, so it stays
    // false for a while after a mute or unmute.
    return !busy && OsGetTimeMs() - m_timeStamp > kReloadMs;
}

bool CFXLibInterface::TickUnmute()
{
    bool waiting = false;
    for (uint32_t u = 0; u < m_unitCount; ++u) {
        FXUnitRecord& record = m_units[u];
        if (record.reloadState == 5) {
            // A unit that is switched off passes through the same states and the same wait, but
            // its output stays muted.
            if (record.on) FXDSPSetUnitOutput(static_cast<int32_t>(u), 1);
            m_timeStamp = OsGetTimeMs();
            record.reloadState = 6;
        }
    }
    for (uint32_t u = 0; u < m_unitCount; ++u) {
        FXUnitRecord& record = m_units[u];
        if (record.reloadState != 6) continue;
        if (OsGetTimeMs() - m_timeStamp >= kMuteMs) {
            // Both marks are cleared before the held-back values are replayed, so SetParam meets a
            // unit that is no longer reloading.
            record.reloadState = 0;
            record.reloading = 0;
            FlushPendingParams(static_cast<int32_t>(u));
        } else {
            waiting = true;
        }
    }
    return !waiting;
}

void CFXLibInterface::FlushPendingParams(int32_t unit)
{
    if (!IsUnit(unit)) return;
    FXUnitRecord& record = m_units[unit];
    // The search restarts at index 0 after each value, so values go out lowest index first and a
    // mark set during SetParam is picked up too. It ends when the map is empty.
    for (;;) {
        int32_t index = -1;
        for (int32_t i = 0; i < FXMaxParams && index < 0; ++i)
            if ((record.pendingMap[i / 32] >> (i % 32)) & 1) index = i;
        if (index < 0) return;
        // Parameter 37, for example, is bit 5 of word 1.
        record.pendingMap[index / 32] &= ~(uint32_t{1} << (index % 32));
        // A refused value is dropped: its pending mark is cleared above.
        (void)SetParam(unit, index, record.pending[index], false);
    }
}

bool CFXLibInterface::Tick()
{
    // Controllers are served in every phase, also while units are muted or loading.
    DispatchControllers();
    // Phase 0 is idle and tests for new work; 1, 2 and 3 repeat the mute, reload and unmute steps
    // until each reports that it is done. A unit that asks for a mute during phase 2 or 3 waits
    // until phase 0 comes round again. The result is true only when the sequence is at rest.
    switch (m_tickPhase) {
    case 0:
        if (!TickMute()) {
            m_tickPhase = 1;
            return false;
        }
        if (!TickReload()) {
            m_tickPhase = 2;
            return false;
        }
        return true;
    case 1:
        if (TickMute()) m_tickPhase = 2;
        break;
    case 2:
        if (TickReload()) m_tickPhase = 3;
        break;
    default:
        if (TickUnmute()) m_tickPhase = 0;
        break;
    }
    return m_tickPhase == 0;
}

// ---------------------------------------------------------------------------
// Controllers.

void CFXLibInterface::ResetControllers()
{
    // One row of use counts per unit, indexed unit * FXModSourceCount + source. The size follows
    // m_unitCount, so this must run again if the number of units changes. Until it has run, the
    // empty matrix makes the use-count methods do nothing or return 0.
    m_sourceUse.assign(static_cast<size_t>(m_unitCount) * FXModSourceCount, 0);
    m_slotPointers.assign(m_unitCount, nullptr);
    for (int32_t s = 0; s < FXModSourceCount; ++s) {
        m_changed[s] = 0;
        m_release[s] = 0;
        m_values[s].assign(m_unitCount, 0);
    }
    // Sent and requested tempo differ on purpose, so the first sweep that reaches the tempo source
    // sends it if a unit uses it.
    m_tempoSent = 0;
    m_tempoRequested = 120;
    m_nextSource = 0;
    std::fill(std::begin(m_flags), std::end(m_flags), 0);
}

CFXSlot** CFXLibInterface::RegisterSlot(int32_t dspSlot, CFXSlot* slot)
{
    if (dspSlot < 0 || static_cast<size_t>(dspSlot) >= m_slotPointers.size()) return nullptr;
    m_slotPointers[dspSlot] = slot;
    // The address points into the vector, so it must be fetched again after ResetControllers,
    // which reassigns the vector and sets its entries to null.
    return &m_slotPointers[dspSlot];
}

void CFXLibInterface::AddSourceUse(int32_t unit, int32_t source)
{
    if (!IsUnit(unit) || !InSourceRange(source) || m_sourceUse.empty()) return;
    uint8_t& count = m_sourceUse[static_cast<size_t>(unit) * FXModSourceCount + source];
    // The count stops at 255, since wrapping to 0 would make a used source look unused.
    if (count < 255) ++count;
    // A new user needs the current tempo even if it has not changed; the flag makes
    // DispatchControllers send it again.
    if (source == FXSourceTempo) m_flags[kTempoChangedFlag] = 1;
}

void CFXLibInterface::ReleaseSourceUse(int32_t unit, int32_t source)
{
    if (!IsUnit(unit) || !InSourceRange(source) || m_sourceUse.empty()) return;
    uint8_t& count = m_sourceUse[static_cast<size_t>(unit) * FXModSourceCount + source];
    // A surplus release leaves 0 instead of wrapping to 255.
    if (count > 0) --count;
}

void CFXLibInterface::ClearSourceRow(int32_t unit)
{
    if (!IsUnit(unit) || m_sourceUse.empty()) return;
    auto row = m_sourceUse.begin() + static_cast<ptrdiff_t>(unit) * FXModSourceCount;
    std::fill(row, row + FXModSourceCount, 0);
}

void CFXLibInterface::ClearSourceMatrix() { std::fill(m_sourceUse.begin(), m_sourceUse.end(), 0); }

uint8_t CFXLibInterface::GetSourceUse(int32_t unit, int32_t source) const
{
    if (!IsUnit(unit) || !InSourceRange(source) || m_sourceUse.empty()) return 0;
    return m_sourceUse[static_cast<size_t>(unit) * FXModSourceCount + source];
}

void CFXLibInterface::SendModulation(int32_t unit, int32_t source, int32_t value)
{
    if (!IsUnit(unit)) return;
    m_units[unit].slot->SendModulation(source, value);
}

bool CFXLibInterface::TakeTempoChanged()
{
    // Reading clears the flag, so only the first caller after a change sees it.
    const bool was = m_flags[kTempoChangedFlag] != 0;
    m_flags[kTempoChangedFlag] = 0;
    return was;
}

void CFXLibInterface::SetSource(int32_t unit, int32_t source, int32_t value)
{
    // Neither index is checked here; callers must do that. Several changes before the next
    // dispatch collapse into one, and only the last value is sent.
    m_values[source][unit] = value;
    m_changed[source] |= UnitBit(unit);
}

void CFXLibInterface::SetControllerValue(int32_t unit, int32_t source, int32_t value)
{
    if (!InSourceRange(source)) return;
    // Tempo is common to all units, so it is handled before the unit check and the unit is
    // ignored.
    if (source == FXSourceTempo) {
        SetTempo(value);
        return;
    }
    if (!IsUnit(unit)) return;
    SetSource(unit, source, value);
}

// Only records the request; DispatchControllers sends it when its sweep reaches the tempo source.
void CFXLibInterface::SetTempo(int32_t bpm) { m_tempoRequested = bpm; }

void CFXLibInterface::NoteOnOff(int32_t unit, int32_t note, int32_t velocity)
{
    if (!IsUnit(unit) || note < 0 || note > 127 || velocity < 0 || velocity > 127) return;
    // Velocity 0 counts as note off.
    if (velocity > 0) {
        // Only the change mark is set, because the value stored for source 3 is the latch and must
        // not be overwritten here. Each note on marks the Gate2 sources, while the Gate1 sources
        // are marked only by the first held note: a three-note chord marks Gate2 three times and
        // Gate1 once.
        m_changed[kGate2] |= UnitBit(unit);
        SetSource(unit, kGate2Damper, 0);
        if (m_values[kHeldNotes][unit] == 0) {
            // This also writes 0 to the held-note count, which shares the slot, so it has to come
            // before the increment below.
            SetSource(unit, kGate1, 0);
            SetSource(unit, kGate1Damper, 0);
            m_values[kGateLatch][unit] = 127;
        }
        ++m_values[kHeldNotes][unit];
        SetSource(unit, kNoteNumber, note);
        SetSource(unit, kVelocity, velocity);
        SetSource(unit, kExpVelocity, kExpVelocityTable[velocity]);
        return;
    }
    if (m_values[kHeldNotes][unit] > 0) --m_values[kHeldNotes][unit];
    // Only the last release closes the gates: with two notes held, the first note off just lowers
    // the count to 1.
    if (m_values[kHeldNotes][unit] > 0) return;
    SetSource(unit, kGate1, 0);
    SetSource(unit, kGate2, 0);
    // While the damper is down, this release queues nothing for the two damper gates; SetDamper
    // does so when the pedal comes up.
    if (m_values[kDamper][unit] > 63) return;
    SetSource(unit, kGate1Damper, 0);
    SetSource(unit, kGate2Damper, 0);
    m_values[kGateLatch][unit] = 0;
}

void CFXLibInterface::SetDamper(int32_t unit, int32_t value)
{
    if (!IsUnit(unit) || value < 0 || value > 127) return;
    // The pedal is stored as a switch: 63 becomes 0 and 64 becomes 127.
    SetSource(unit, kDamper, value < 64 ? 0 : 127);
    // If notes are still held, the damper gates stay open and the last note off closes them.
    if (value <= 63 && m_values[kHeldNotes][unit] == 0) {
        SetSource(unit, kGate1Damper, 0);
        SetSource(unit, kGate2Damper, 0);
        m_values[kGateLatch][unit] = 0;
    }
}

void CFXLibInterface::SendSource(int32_t source, uint32_t mask, bool release)
{
    for (uint32_t u = 0; u < m_unitCount; ++u) {
        const int32_t unit = static_cast<int32_t>(u);
        if (GetSourceUse(unit, source) == 0) continue;
        // Tempo ignores both the mask and the release flag and goes to each unit that uses it.
        if (source == FXSourceTempo) {
            const int32_t t = std::clamp(m_tempoSent, 60, 240);
            // Two slopes meet at 120 BPM: 60 gives -127, 120 gives 0 and 240 gives 127. Division
            // truncates toward zero, so 90 gives -63 and 180 gives 63.
            const int32_t value = t >= 120 ? (t - 120) * 127 / 120 : (t - 120) * 127 / 60;
            SendModulation(unit, source, value);
            continue;
        }
        if ((mask & UnitBit(unit)) == 0) continue;
        // The slots of sources 1 and 3 hold the note count and the latch, not sendable values, so
        // the gate cases below replace what was stored.
        const bool held = SourceValue(unit, kHeldNotes) > 0;
        const bool latched = SourceValue(unit, kGateLatch) != 0;
        if (release) {
            SendModulation(unit, source, 127);
            continue;
        }
        int32_t value = SourceValue(unit, source);
        switch (source) {
        case kGate1: value = held ? 127 : 0; break;
        case kGate1Damper: value = latched ? 127 : 0; break;
        case kGate2:
            value = 0;
            // Gate2 always drops to 0 first; the mark makes the next sweep send 127, so the
            // receiver sees a new rising edge for a note played while others are held.
            if (held) m_release[source] |= UnitBit(unit);
            break;
        case kGate2Damper:
            value = 0;
            if (latched) m_release[source] |= UnitBit(unit);
            break;
        case kJoystickX: value >>= 8; break;
        case kRibbon:
        case kKnobM1:
        case kKnobM1 + 1:
        case kKnobM1 + 2:
        // 255 is sent as 0 rather than as 382. Other values are centred on 64: 0 gives -128, 64
        // gives 0 and 127 gives 126.
        case kKnobM4: value = value == 255 ? 0 : value * 2 - 128; break;
        case kPortamento:
            if (value == 255) value = 0;
            break;
        default: break;
        }
        SendModulation(unit, source, value);
    }
}

void CFXLibInterface::DispatchControllers()
{
    for (int32_t n = 0; n < kSourcesPerTick && m_nextSource < FXModSourceCount; ++n) {
        const int32_t source = m_nextSource++;
        bool used = false;
        for (uint32_t u = 0; u < m_unitCount && !used; ++u)
            used = GetSourceUse(static_cast<int32_t>(u), source) != 0;
        // The pending 127 goes out before any new change. If a note ends between two sweeps, Gate2
        // gets 127 and then 0; the other order would leave it open. A mark set by the change step
        // below waits for the next sweep.
        if (m_release[source] != 0) {
            const uint32_t mask = m_release[source];
            m_release[source] = 0;
            if (used && source <= kGate2Damper) SendSource(source, mask, true);
        }
        if (m_changed[source] != 0) {
            const uint32_t mask = m_changed[source];
            // The mark is cleared even if no unit uses the source, so a later user gets nothing
            // until the value changes again. Tempo avoids this through its flag.
            m_changed[source] = 0;
            if (used) SendSource(source, mask, false);
        }
        if (source == FXSourceTempo) {
            // Taken before the comparison so that the flag is cleared in either case; otherwise a
            // changed tempo would be sent twice.
            const bool flagged = TakeTempoChanged();
            if (m_tempoRequested != m_tempoSent || flagged) {
                m_tempoSent = m_tempoRequested;
                if (used) SendSource(source, ~0u, false);
            }
        }
    }
    // Later sweeps start at 1, skipping source 0, "Off".
    if (m_nextSource >= FXModSourceCount) m_nextSource = 1;
}

// ---------------------------------------------------------------------------
// Free functions on the global interface.

void FXAddSourceUse(int32_t unit, int32_t source)
{
    // This and the wrappers below use the returned pointer directly, so the global interface must
    // exist before they are called.
    FXGetLibInterface()->AddSourceUse(unit, source);
}

void FXReleaseSourceUse(int32_t unit, int32_t source)
{
    FXGetLibInterface()->ReleaseSourceUse(unit, source);
}

void FXClearSourceRow(int32_t unit) { FXGetLibInterface()->ClearSourceRow(unit); }

void FXClearSourceMatrix() { FXGetLibInterface()->ClearSourceMatrix(); }

void FXSendModulation(int32_t unit, int32_t source, int32_t value)
{
    FXGetLibInterface()->SendModulation(unit, source, value);
}

int32_t FXGetTempoX100() { return FXGetLibInterface()->GetTempoX100(); }

bool FXTakeTempoChanged() { return FXGetLibInterface()->TakeTempoChanged(); }

uint8_t* FXGetControllerFlags() { return FXGetLibInterface()->GetControllerFlags(); }
