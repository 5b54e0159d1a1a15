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

// A parameter change of unit 0 and the transfers it must cause.
struct SetCase {
    const char* name;
    int32_t param;
    int32_t value;
    std::vector<Transfer> log;
};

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
    // Sets a parameter of unit 0 and returns the transfers it caused.
    std::vector<Transfer> SetLog(int32_t param, int32_t value)
    {
        dsp.Forget();
        Set(param, value);
        return Log(0);
    }
    void CheckSets(const std::vector<SetCase>& cases)
    {
        for (const SetCase& row : cases) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(SetLog(row.param, row.value), row.log);
        }
    }

    FXCoefImage image;
    FXParamHandlerArgs args;
};

// CoreWords with effect `Type` loaded into unit 0.
template <int32_t Type>
class LoadedUnit : public CoreWords {
protected:
    void SetUp() override
    {
        CoreWords::SetUp();
        LoadUnit(Type);
    }
};

inline std::string Text(FXFormatter formatter, int32_t value)
{
    FXTextBuffer out;
    formatter(out, value, FXFormatContext{});
    return out.Text();
}

struct TextCase {
    const char* name;
    FXFormatter formatter;
    int32_t value;
    const char* text;
};

inline void CheckTexts(const std::vector<TextCase>& cases)
{
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(row.formatter, row.value), row.text);
    }
}

// The transfers a setup callback makes for an image in `dspSlot`.
inline std::vector<Transfer> SetupLog(FXSetupCallback setup, FXCoefImage& image, int16_t dspSlot)
{
    RecordingDSP dsp;
    FXSetDSPAccess(&dsp);
    setup(image, dspSlot);
    FXSetDSPAccess(nullptr);
    std::vector<Transfer> log;
    for (const RecordingDSP::Write& w : dsp.writes) log.emplace_back(w.offset, w.words);
    return log;
}

}  // namespace fxtest
