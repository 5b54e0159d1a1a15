// Drives the effect modules with arbitrary input: an arbitrary parameter
// block is loaded into a unit (any DSP slot), then a script of parameter
// values (in range or not), modulation events (the Tempo source among
// them), level calls and enabled-flag changes runs, and every parameter of
// the unit is formatted. The DSP checks that no write leaves its block; the
// sanitizers watch every image and table access.
//
// Input: byte 0 picks the effect type (among those whose descriptor has
// parameters), byte 1 the unit, the next 64 bytes are the block (missing
// bytes 0), then records of 4 bytes (operation, parameter or source, 16-bit
// value).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "platform/System.h"

namespace {

constexpr int32_t kUnits = 8;

void Check(bool condition)
{
    if (!condition) std::abort();
}

class CheckingDSP : public IFXDSPAccess {
public:
    int32_t GetUnitCount() override { return kUnits; }
    void WriteWords(int32_t block, int32_t offset, const int32_t* words, int32_t count) override
    {
        Check(block >= 0 && block < kUnits && offset >= 0 && count > 0 &&
              offset + count <= FXCoefWordCount);
        // Every word is read, so the sanitizers see a write from outside the
        // image.
        volatile uint32_t sink = 0;
        for (int32_t i = 0; i < count; ++i) sink = sink + static_cast<uint32_t>(words[i]);
    }
    bool IsBlockReady(int32_t) override { return true; }
    void LoadEffectProgram(int16_t dspSlot, int32_t) override
    {
        Check(dspSlot >= 0 && dspSlot < kUnits);
    }
    void SetUnitOutput(int32_t unit, int32_t) override { Check(unit >= 0 && unit < kUnits); }
    int32_t Commit(int32_t) override { return 1; }
};

class SteppingClock : public IMonotonicClock {
public:
    int64_t now = 0;
    int64_t GetCounter() override { return now; }
    int64_t GetFrequency() override { return 1000; }
    void Sleep(unsigned ms) override { now += ms; }
};

CheckingDSP gDSP;
SteppingClock gClock;
// Every effect type whose descriptor has parameters.
std::vector<int32_t> gTypes;

CFXLibInterface* Library()
{
    static CFXLibInterface* lib = [] {
        OsSetClock(&gClock);
        // The amplifier simulations' settling wait would spin on the
        // stepping clock.
        FXSetWaitFunction([](unsigned) {});
        FXSetDSPAccess(&gDSP);
        CFXLibInterface* l = FXGetLibInterface();
        FXBuildEffectIndex();
        l->Init();
        for (int32_t type = 0; type < FXEffectTableSize; ++type)
            if (FXEffectTable[type] != nullptr && FXEffectTable[type]->paramCount > 0)
                gTypes.push_back(type);
        return l;
    }();
    return lib;
}

// Ticks until every unit has reloaded (pending values applied).
void RunReload(CFXLibInterface* lib)
{
    for (int i = 0; i < 40; ++i) {
        gClock.now += 20;
        lib->Tick();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    CFXLibInterface* lib = Library();
    if (size < 2 || gTypes.empty()) return 0;
    const int32_t type = gTypes[data[0] % gTypes.size()];
    const int32_t unit = data[1] % kUnits;
    FXParamBlock block{};
    const size_t blockBytes = size - 2 < FXParamBlockSize ? size - 2 : FXParamBlockSize;
    std::memcpy(block.bytes, data + 2, blockBytes);
    const uint8_t* script = data + 2 + blockBytes;
    const size_t scriptSize = size - 2 - blockBytes;

    FXResetModuleState();
    (void)lib->SetEffect(unit, type, &block);
    RunReload(lib);
    const FXUnitRecord* record = lib->GetUnitRecord(unit);
    Check(record != nullptr);
    CFXSlot& slot = *record->slot;
    const FXEffectDesc* desc = FXEffectTable[type];
    Check(desc != nullptr && desc->paramCount > 0);

    for (size_t i = 0; i + 4 <= scriptSize && i < 4 * 256; i += 4) {
        const uint8_t op = script[i];
        const int32_t param = script[i + 1] % desc->paramCount;
        const auto value = static_cast<int16_t>(script[i + 2] | (script[i + 3] << 8));
        switch (op % 5) {
        case 0: (void)FXSetParam(unit, param, value); break;
        case 1: {
            // A value inside the range, so that it is applied.
            int32_t minimum = 0, maximum = 0;
            Check(lib->GetParamMin(type, param, minimum) && lib->GetParamMax(type, param, maximum));
            const int64_t span = int64_t{maximum} - minimum + 1;
            const int64_t v = minimum + (static_cast<uint16_t>(value) % span);
            (void)FXSetParam(unit, param, static_cast<int32_t>(v));
            break;
        }
        case 2: {
            const int32_t source = script[i + 1] % FXModSourceCount;
            if (source == FXSourceTempo) {
                // A host tempo in BPM, sent by the library's own dispatch;
                // now and then 0 or 16384, whose cell value wraps to 0.
                const int32_t special = (value >> 8) & 0x3;
                lib->SetTempo(special == 1 ? 0 : special == 2 ? 16384 : 20 + (value & 0xff));
                for (int32_t tick = 0; tick < FXModSourceCount; ++tick) lib->DispatchControllers();
                break;
            }
            lib->SendModulation(unit, source, value % 256 - 128);
            break;
        }
        case 3:
            desc->level(slot.Image(), slot.dspSlot, static_cast<int16_t>(unit), value & 1);
            break;
        case 4: slot.enabled = value & 1; break;
        }
    }

    for (int32_t p = 0; p < desc->paramCount; ++p) {
        int32_t v = 0;
        if (lib->GetParamValue(unit, p, v, true)) Check(FXParamTextOut[FXParamTextSize - 1] == 0);
        int32_t minimum = 0, maximum = 0;
        if (lib->GetParamMin(type, p, minimum) && lib->GetParamMax(type, p, maximum)) {
            (void)lib->MakeParamText(unit, type, p, minimum, nullptr);
            (void)lib->MakeParamText(unit, type, p, maximum, nullptr);
        }
    }
    slot.enabled = 1;
    FXGetTextBuffer().ClearQueue();
    return 0;
}
