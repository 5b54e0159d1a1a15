#include "mididata/MidiDataStartup.h"

#include "mididata/DecProp.h"
#include "mididata/DynBuf.h"
#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/MStream.h"
#include "mididata/PendingEvents.h"
#include "mididata/RTClassList.h"
#include "mididata/SysExFields.h"
#include "mididata/SysExService.h"
#include "platform/GlobalObject.h"

namespace {

// The pending-event records and the encoders' note records start and end
// together.
void CreateEncoderRecords()
{
    CreatePendingEvents();
    CreateNoteRecords();
}

void DestroyEncoderRecords()
{
    DestroyNoteRecords();
    DestroyPendingEvents();
}

// The registry's step also registers the layer's decoder classes, so a
// state read back can name them.
void StartRTClasses()
{
    RTClassListStartup();
    RegisterDecoderClasses();
}

}  // namespace

void RegisterDecoderClasses()
{
    // A second registration of a number is refused and changes nothing.
    (void)RegisterRTClass(&DecPropClassRecord());
    (void)RegisterRTClass(&DecDynBufClassRecord());
}

bool RegisterMidiDataStartup()
{
    const struct {
        EStartupStep step;
        StartupHandler init;
        StartupHandler exit;
    } steps[] = {
        {EStartupStep::EventNodePool, &InitEventNodePool, &DestroyEventNodePool},
        {EStartupStep::PendingEvents, &CreateEncoderRecords, &DestroyEncoderRecords},
        {EStartupStep::RTClassListDestroyer, &StartRTClasses, &RTClassListShutdown},
        {EStartupStep::SysExService, &CSysExApiV2::CreateInstance, &CSysExApiV2::DestroyInstance},
        {EStartupStep::FieldDumperNull, &Lumora::Vantel::SysEx::CreateFieldDumperNullText,
         &Lumora::Vantel::SysEx::DestroyFieldDumperNullText},
    };
    bool all = true;
    for (const auto& s : steps) all = RegisterStartupStep(s.step, s.init, s.exit) && all;
    return all;
}

void MidiDataResetForTest()
{
    // Reverse order of the start-up: the pending records may hold events.
    Lumora::Vantel::SysEx::DestroyFieldDumperNullText();
    // The SysEx service goes with its recognizer tree: the next use starts
    // with an empty tree.
    CSysExApiV2::DestroyInstance();
    RTClassListResetForTest();
    DestroyNoteRecords();
    DestroyPendingEvents();
    DestroyEventNodePool();
    CEventNodePool::SetGrowthFailureForTest(false);
    CDMStream::SetReallocFailureForTest(false);
    CMemEncoder::SetGrowthFailureForTest(false);
}
