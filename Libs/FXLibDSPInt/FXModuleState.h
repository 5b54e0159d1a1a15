// Process-wide state of the shared effect cores and of the modules that use
// them, with the one reset that returns all of it to its start values.
//
// FXTempoCell is the last-host-tempo cell of a tempo-synced module, in
// hundredths of a BPM: 12000 (120.00 BPM) at start, then the host tempo that
// the module's modulation callback last received on the Tempo source. A
// module defines one cell at namespace scope and passes it to the tempo
// helpers; every cell links itself into one list so that
// FXResetModuleState() can find it.
#pragma once

#include <cstdint>

class FXTempoCell {
public:
    static constexpr int32_t Initial = 12000;

    FXTempoCell();
    ~FXTempoCell();
    FXTempoCell(const FXTempoCell&) = delete;
    FXTempoCell& operator=(const FXTempoCell&) = delete;

    int32_t Get() const { return m_tempo; }
    void Set(int32_t tempo) { m_tempo = tempo; }
    void Reset() { m_tempo = Initial; }

private:
    friend void FXResetModuleState();
    int32_t m_tempo = Initial;
    FXTempoCell* m_next = nullptr;
    FXTempoCell* m_previous = nullptr;
};

// Returns every piece of the cores' process-wide state to its start value
// (every tempo cell to 12000). Called by FXResetLibrary.
// It also clears the overdrive wahs' last switch-source values.
void FXResetModuleState();
