// A sweep over every effect type: each parameter that names a shared
// formatter shows its default value through MakeParamText, and the number
// of parameters per formatter is pinned.
//
// Half-dB (43), LFO amount (32), pre-delay (13), LFO frequency (55), Q (41),
// On/Off (48) and Times (29) match the counts stated with the formatters.
// Degrees (45 of 30): the stated count covers the 30 "Phase [degree]:" and
// "CmnLFO Offset [deg]:" parameters; the module tables also name it for 11
// "LFO Phase [degree]:" and 4 "L/R LFO Phase [deg]:" parameters. BPM (26 of
// 25), Wet/Dry (224 of 227) and source names (351 of 348) follow the module
// tables row by row (no two types share a descriptor, so nothing is counted
// twice); the stated totals are a few off. Rows whose table gives a text of
// their own ("Wet/Dry Mod:", "Phaser Wet/Dry:", the Times of "St. PitchShift
// BPM") are not counted here.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "FXTestSupport.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXPitch.h"

namespace {

using fxtest::LibraryTest;

class FormatterSweep : public LibraryTest {};

TEST_F(FormatterSweep, EveryNamedFormatterMakesItsText)
{
    // clang-format off
    const std::map<FXFormatter, std::string> shared = {
        {FXFormatOnOff, "OnOff"},           {FXFormatSwitchMode, "SwitchMode"},
        {FXFormatLfoWave, "LfoWave"},       {FXFormatPreLowEQFc, "PreLowEQFc"},
        {FXFormatPreHighEQFc, "PreHighEQFc"}, {FXFormatLfoType, "LfoType"},
        {FXFormatEnvelopeSource, "EnvelopeSource"}, {FXFormatModulatorSelect, "ModulatorSelect"},
        {FXFormatModSource, "ModSource"},   {FXFormatBaseNote, "BaseNote"},
        {FXFormatStepBaseNote, "StepBaseNote"}, {FXFormatWetDry, "WetDry"},
        {FXFormatHalfDB, "HalfDB"},         {FXFormatQ, "Q"},
        {FXFormatQWide, "QWide"},           {FXFormatTenths, "Tenths"},
        {FXFormatReverbTime, "ReverbTime"}, {FXFormatPreDelay, "PreDelay"},
        {FXFormatFlangerDelay, "FlangerDelay"}, {FXFormatLfoFreq, "LfoFreq"},
        {FXFormatLfoAmount, "LfoAmount"},   {FXFormatStepFreq, "StepFreq"},
        {FXFormatStepAmount, "StepAmount"}, {FXFormatTimes, "Times"},
        {FXFormatDegrees, "Degrees"},       {FXFormatBPM, "BPM"},
        {FXFormatPitchNote, "PitchNote"},   {FXFormatGEQBand, "GEQBand"},
        {FXFormatPitchMode, "PitchMode"},   {FXFormatLRPitch, "LRPitch"},
        {FXFormatFeedbackPosition, "FeedbackPosition"},
    };
    // clang-format on
    std::map<std::string, int> counts;
    for (int32_t type = 0; type < FXEffectCount; ++type) {
        const FXEffectDesc* desc = FXEffectTable[type];
        if (desc == nullptr) continue;
        FXParamBlock block;
        ASSERT_TRUE(lib->GetDefaultBlock(type, block));
        for (int32_t p = 0; p < desc->paramCount; ++p) {
            const FXParamDesc* param = desc->params[p];
            if (param->textKind != FXTextKindFormatter) continue;
            const auto found = shared.find(param->formatter);
            if (found == shared.end()) continue;
            SCOPED_TRACE(std::string(desc->name) + " parameter " + std::to_string(p));
            ++counts[found->second];
            int32_t value = 0;
            if (param->spec->flags & FXFlagModSource) {
                // The library makes no text for a source; a host may ask
                // the formatter for its name.
                ASSERT_TRUE(lib->GetBlockParam(type, p, block, value, false));
                FXTextBuffer out;
                param->formatter(out, value, FXFormatContext{});
                EXPECT_STRNE(out.Text(), "?");
                continue;
            }
            std::memset(FXParamTextOut, 0, sizeof FXParamTextOut);
            ASSERT_TRUE(lib->GetBlockParam(type, p, block, value, true));
            EXPECT_NE(FXParamTextOut[0], 0);
            EXPECT_NE(std::string(FXParamTextOut).find('?'), 0u);
        }
    }
    std::string summary;
    for (const auto& [name, count] : counts) summary += name + "=" + std::to_string(count) + " ";
    EXPECT_EQ(summary,
              "BPM=26 BaseNote=26 Degrees=45 EnvelopeSource=3 FeedbackPosition=4 FlangerDelay=7 "
              "GEQBand=7 HalfDB=43 LRPitch=2 LfoAmount=32 LfoFreq=55 LfoType=29 LfoWave=27 "
              "ModSource=351 ModulatorSelect=1 OnOff=48 PitchMode=4 PitchNote=2 PreDelay=13 "
              "PreHighEQFc=12 PreLowEQFc=12 Q=41 QWide=4 ReverbTime=7 StepAmount=3 StepBaseNote=3 "
              "StepFreq=3 SwitchMode=7 Tenths=14 Times=29 WetDry=224 ");
}

}  // namespace
