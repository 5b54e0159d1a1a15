// Process-wide state of the shared effect cores.
#include "Libs/FXLibDSPInt/FXModuleState.h"

#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

// Head of the list of tempo cells; constant-initialised, so cells defined in
// any translation unit may link themselves in during static initialisation.
FXTempoCell* gFirstTempoCell = nullptr;

}  // namespace

FXTempoCell::FXTempoCell() : m_next(gFirstTempoCell)
{
    if (m_next != nullptr) m_next->m_previous = this;
    gFirstTempoCell = this;
}

FXTempoCell::~FXTempoCell()
{
    if (m_previous != nullptr)
        m_previous->m_next = m_next;
    else
        gFirstTempoCell = m_next;
    if (m_next != nullptr) m_next->m_previous = m_previous;
}

void FXResetModuleState()
{
    for (FXTempoCell* cell = gFirstTempoCell; cell != nullptr; cell = cell->m_next) cell->Reset();
    FXResetWahLastValues();
    FXRotarySwitchState::Reset();
}
