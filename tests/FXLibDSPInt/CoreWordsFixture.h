// A fixture for the shared effect cores: a coefficient image in DSP slot 1
// whose writes a recording DSP logs, handler arguments bound to it, and a
// loaded unit 0 for handlers that read sibling parameters.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FXTestSupport.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"

namespace fxtest {

constexpr int32_t kFS = 0x7fffffff;
constexpr int32_t kFS24 = 0x7fffff;

// One DSP transfer as {first word, words}.
using Transfer = std::pair<int32_t, std::vector<int32_t>>;

class CoreWords : public LibraryTest {
protected:
    static constexpr int16_t kSlot = 1;

    void SetUp() override
    {
        LibraryTest::SetUp();
        FXSetDSPAccess(&dsp);
        args.dspSlot = kSlot;
        args.image = &image;
        args.enabled = 1;
        args.unit = 0;
    }
    int32_t Apply(FXParamHandler handler, int32_t value)
    {
        args.value = value;
        return handler(FXCmdApply, args);
    }
    int32_t Parse(FXParamHandler handler, const char* text)
    {
        args.text = text;
        return handler(FXCmdParseText, args);
    }
    // The transfers of DSP slot `block` since the last Forget.
    std::vector<Transfer> Log(int32_t block = kSlot) const
    {
        std::vector<Transfer> log;
        for (const RecordingDSP::Write& w : dsp.writes)
            if (w.block == block) log.emplace_back(w.offset, w.words);
        return log;
    }

    // Loads `type` into unit 0 (DSP slot 0) of an initialised library.
    void LoadUnit(int32_t type)
    {
        InitUnits();
        ASSERT_TRUE(lib->SetEffect(0, type, nullptr));
        RunToIdle();
        dsp.Forget();
    }
    const int32_t* UnitWords() const { return lib->GetUnitRecord(0)->slot->Image().coef; }
    FXCoefImage& UnitImage() { return lib->GetUnitRecord(0)->slot->Image(); }
    void Set(int32_t param, int32_t value)
    {
        ASSERT_TRUE(lib->SetParam(0, param, value, false)) << "parameter " << param;
    }

    FXCoefImage image;
    FXParamHandlerArgs args;
};

inline std::string Text(FXFormatter formatter, int32_t value)
{
    FXTextBuffer out;
    formatter(out, value, FXFormatContext{});
    return out.Text();
}

}  // namespace fxtest
