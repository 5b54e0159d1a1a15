// Fixture of the shared effect cores' tests: a unit loaded with a plain test
// effect of 32 signed parameters (bytes 2i, -1000..1000, no words of their
// own), so that a core reads its sibling values with FXGetParamValue, and a
// coefficient image of its own on DSP slot 1 whose writes the recording DSP
// logs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "FXTestSupport.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"

namespace fxtest {

const FXEffectDesc& PlainTestEffect();

// DSP writes of one block as (offset, words) pairs.
using WordLog = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

class CoreWordsTest : public LibraryTest {
protected:
    static constexpr int32_t kPlainType = 64;
    static constexpr int16_t kSlot = 1;
    static constexpr int32_t FS = 0x7fffffff;

    void SetUp() override
    {
        LibraryTest::SetUp();
        InitUnits();
        ASSERT_TRUE(lib->SetEffect(0, kPlainType, nullptr));
        RunToIdle();
        FXSetDSPAccess(&dsp);
        dsp.Forget();
        args.unit = 0;
        args.dspSlot = kSlot;
        args.image = &image;
        args.enabled = 1;
    }
    // Sets a sibling parameter of the plain unit.
    void SetP(int32_t param, int32_t value) { ASSERT_TRUE(lib->SetParam(0, param, value, false)); }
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
    // The words of the image from `first`, `count` of them.
    std::vector<int32_t> Words(int32_t first, int32_t count) const
    {
        return std::vector<int32_t>(image.coef + first, image.coef + first + count);
    }
    // The DSP writes as (offset, words) pairs of block kSlot.
    WordLog Log() const
    {
        WordLog log;
        for (const RecordingDSP::Write& w : dsp.writes) {
            EXPECT_EQ(w.block, kSlot);
            log.emplace_back(w.offset, w.words);
        }
        return log;
    }

    // The DSP writes as (offset, word count) pairs: the write order and the
    // transfers of a handler.
    std::vector<std::pair<int32_t, size_t>> Shape() const
    {
        std::vector<std::pair<int32_t, size_t>> shape;
        for (const auto& entry : Log()) shape.emplace_back(entry.first, entry.second.size());
        return shape;
    }

    // A handler applied to a value, and the DSP writes it must make.
    struct HandlerLogCase {
        const char* name;
        FXParamHandler handler;
        int32_t value;
        WordLog log;
    };
    void CheckHandlerLogs(std::initializer_list<HandlerLogCase> cases)
    {
        for (const HandlerLogCase& row : cases) {
            SCOPED_TRACE(row.name);
            dsp.Forget();
            EXPECT_EQ(Apply(row.handler, row.value), 0);
            EXPECT_EQ(Log(), row.log);
        }
    }

    ScopedEffect plain{kPlainType, &PlainTestEffect()};
    FXCoefImage image;
    FXParamHandlerArgs args;
};

// The text a formatter makes of a value.
inline std::string FormatText(FXFormatter formatter, int32_t value,
                              const FXFormatContext& context = {})
{
    FXTextBuffer out;
    formatter(out, value, context);
    return out.Text();
}

// Formatter texts: each value's text.
struct FormatCase {
    FXFormatter formatter;
    int32_t value;
    const char* expected;
};
inline void CheckFormats(std::initializer_list<FormatCase> cases,
                         const FXFormatContext& context = {})
{
    for (const FormatCase& row : cases) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(FormatText(row.formatter, row.value, context), row.expected);
    }
}

// Typed-text converters: each text's step.
struct ConvertCase {
    const char* name;
    int32_t (*convert)(const char*);
    const char* text;
    int32_t expected;
};
inline void CheckConversions(std::initializer_list<ConvertCase> cases)
{
    for (const ConvertCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.convert(row.text), row.expected);
    }
}

}  // namespace fxtest
