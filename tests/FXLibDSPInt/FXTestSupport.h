// Test doubles of the effects library: a recording DSP, a clock the test
// moves, and small effect descriptors that tests put into the table.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "platform/System.h"

namespace fxtest {

// Callbacks for the tests' own descriptors: nothing to set up, modulate or
// level, and a formatter that prints the value in decimal.
void NoSetup(FXCoefImage& image, int16_t dspSlot);
void NoModulation(const FXModulationArgs& args);
void NoLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
void FormatDecimal(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// A DSP that records every call.
class RecordingDSP : public IFXDSPAccess {
public:
    struct Write {
        int32_t block;
        int32_t offset;
        std::vector<int32_t> words;
    };
    struct Output {
        int32_t unit;
        int32_t on;
    };
    struct Program {
        int16_t dspSlot;
        int32_t number;
    };

    int32_t units = 4;
    std::set<int32_t> busyBlocks;
    std::vector<Write> writes;
    std::vector<Output> outputs;
    std::vector<Program> programs;
    std::vector<int32_t> commits;
    int readyPolls = 0;

    int32_t GetUnitCount() override { return units; }
    void WriteWords(int32_t block, int32_t offset, const int32_t* words, int32_t count) override
    {
        writes.push_back({block, offset, std::vector<int32_t>(words, words + count)});
    }
    bool IsBlockReady(int32_t block) override
    {
        ++readyPolls;
        return busyBlocks.count(block) == 0;
    }
    void LoadEffectProgram(int16_t dspSlot, int32_t number) override
    {
        programs.push_back({dspSlot, number});
    }
    void SetUnitOutput(int32_t unit, int32_t on) override { outputs.push_back({unit, on}); }
    int32_t Commit(int32_t block) override
    {
        commits.push_back(block);
        return 1;
    }
    void Forget()
    {
        writes.clear();
        outputs.clear();
        programs.clear();
        commits.clear();
        readyPolls = 0;
    }
};

// A clock in milliseconds that moves only when the test (or a sleep) moves it.
class ManualClock : public IMonotonicClock {
public:
    int64_t now = 0;
    int64_t GetCounter() override { return now; }
    int64_t GetFrequency() override { return 1000; }
    void Sleep(unsigned ms) override { now += ms; }
};

// Every handler call of the test descriptors.
struct HandlerCall {
    int32_t command;
    int16_t unit;
    int16_t param;
    int32_t value;
    int32_t loading;
    std::string text;
};
std::vector<HandlerCall>& HandlerCalls();
// Modulation callbacks of the test descriptors: {unit, source, value}.
struct ModulationCall {
    int16_t unit;
    int32_t source;
    int32_t value;
};
std::vector<ModulationCall>& ModulationCalls();

// Test effects: parameter 0 "Reverb Time [sec]:" (u8 1..100), 1 "Wet/Dry:"
// (u16 bits 1:7 of byte 0), 2 "Src:" (0..1), 3 "Level:" (s16 with decimals),
// 4 "Src:" (0..37), 5 "Mode:" (formatter that queues parameter 0).
extern const FXEffectDesc kTestReverb;
// The same with a reverb time range of 1..20.
extern const FXEffectDesc kTestShortReverb;
// The Stereo Compressor's parameters (decimal texts and default handlers).
extern const FXEffectDesc kTestCompressor;

// Puts a descriptor into the table for the life of the object.
class ScopedEffect {
public:
    ScopedEffect(int type, const FXEffectDesc* desc) : m_type(type), m_saved(FXEffectTable[type])
    {
        FXEffectTable[type] = desc;
    }
    ~ScopedEffect() { FXEffectTable[m_type] = m_saved; }

private:
    int m_type;
    const FXEffectDesc* m_saved;
};

// The library from a clean start, with a recording DSP and a manual clock.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FXResetLibrary();
        OsSetClock(&clock);
        HandlerCalls().clear();
        ModulationCalls().clear();
        lib = FXGetLibInterface();
        FXBuildEffectIndex();
    }
    void TearDown() override
    {
        FXResetLibrary();
        OsSetClock(nullptr);
    }
    // Attaches the DSP and initialises the units.
    void InitUnits()
    {
        FXSetDSPAccess(&dsp);
        lib->Init();
        dsp.Forget();
    }
    void Advance(int64_t ms) { clock.now += ms; }
    // Ticks every millisecond until the phase and every unit are idle.
    void RunToIdle()
    {
        for (int i = 0; i < 1000; ++i) {
            lib->Tick();
            bool idle = lib->GetTickPhase() == 0;
            for (uint32_t u = 0; u < lib->GetUnitCount(); ++u)
                idle = idle && lib->GetUnitRecord(static_cast<int32_t>(u))->reloadState == 0;
            if (idle) return;
            Advance(1);
        }
        FAIL() << "the reload never ended";
    }

    ManualClock clock;
    RecordingDSP dsp;
    CFXLibInterface* lib = nullptr;
};

}  // namespace fxtest
