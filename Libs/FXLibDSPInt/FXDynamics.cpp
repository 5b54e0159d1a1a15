// Dynamics helpers shared by the limiters, the gate and the chained effects'
// dynamics sections.
#include "Libs/FXLibDSPInt/FXDynamics.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

// 0x7fffff x 10^(-i/20) rounded to the nearest integer; 62 is the gain of
// -63 dB, 63 silence (the test checks every entry against the rule).
const int32_t FXDecibelTable[FXDecibelTableSize] = {
    8388607, 7476354, 6663307, 5938679, 5292853, 4717260, 4204263, 3747053,  // 0-7
    3339565, 2976390, 2652710, 2364231, 2107123, 1877975, 1673747, 1491729,  // 8-15
    1329505, 1184922, 1056063, 941217,  838861,  747635,  666331,  593868,   // 16-23
    529285,  471726,  420426,  374705,  333956,  297639,  265271,  236423,   // 24-31
    210712,  187798,  167375,  149173,  132950,  118492,  105606,  94122,    // 32-39
    83886,   74764,   66633,   59387,   52929,   47173,   42043,   37471,    // 40-47
    33396,   29764,   26527,   23642,   21071,   18780,   16737,   14917,    // 48-55
    13295,   11849,   10561,   9412,    8389,    7476,    5939,    0,        // 56-63
};

namespace {

// 83886070 is ten times 0x7fffff: the word is 0x7fffff over the ratio.
constexpr int64_t kTenFullScale24 = 83886070;

}  // namespace

int32_t FXReleaseWord(int32_t value)
{
    int32_t c = 101 - value;
    if (c >= 81 && c <= 91)
        c = (c - 75) * 16;
    else if (c >= 92 && c <= 98)
        c = (c - 90) * 256;
    else if (c == 99)
        c = 3072;
    else if (c >= 100)
        c = 4096;
    return c * 256;
}

int32_t FXAttackWord(int32_t value)
{
    const int32_t c = 101 - value;
    if (c <= 46) return (c + 2) << 8;
    if (c <= 66) return (c - 34) << 10;
    if (c <= 74) return (c - 58) << 12;
    if (c <= 88) return (c - 72) << 15;
    if (c <= 96) return (c - 80) << 16;
    if (c <= 99) return (c - 95) << 20;
    return 0x7fffff;
}

int32_t FXRatioWord(int32_t value)
{
    if (value <= 90)
        return static_cast<int32_t>(kTenFullScale24 / std::max<int64_t>(value + 10, 1));
    if (value <= 130) return static_cast<int32_t>(kTenFullScale24 / ((value - 80) * int64_t{10}));
    return 0;
}

int32_t FXRatioFromText(const char* text)
{
    const int64_t a = FXParseFixed3(text);
    if (a <= 10000) return static_cast<int32_t>((a - 1000) / 100);
    if (a <= 50000) return static_cast<int32_t>((a + 80000) / 1000);
    return 131;
}

int32_t FXHandleRelease(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply) FXSetArgsCoef(args, word, FXReleaseWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleAttack(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply) FXSetArgsCoef(args, word, FXAttackWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRatio(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply) {
        FXSetArgsCoef(args, word, FXRatioWord(args.value));
        return 0;
    }
    if (command == FXCmdParseText) return FXRatioFromText(args.text);
    return FXDefaultParamHandler(command, args);
}

void FXFormatRatio(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int64_t v = value;
    if (v < 91) {
        FXSprintf(out, "%d.%d : 1", static_cast<int>((v + 10) / 10),
                  static_cast<int>((v + 10) % 10));
    } else if (v <= 130) {
        const int64_t tenths = 10 * v - 800;
        FXSprintf(out, "%2d.%d : 1", static_cast<int>(tenths / 10), static_cast<int>(tenths % 10));
    } else {
        FXSprintf(out, "Inf : 1");
    }
}

void FXFormatGainAdjust(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value == -39)
        FXSprintf(out, "-Inf");
    else
        FXSprintf(out, "%+d", static_cast<int>(value));
}

int32_t FXThresholdWord(int32_t decibels)
{
    const int32_t entry = -std::clamp(decibels, -40, 0);
    return static_cast<int32_t>(static_cast<uint32_t>(FXDecibelTable[entry]) << 8);
}

int32_t FXGainAdjustWord(int32_t decibels)
{
    return FXDecibelTable[24 - std::clamp(decibels, -39, 24)];
}

int32_t FXThresholdFromText(const char* text)
{
    int32_t a = FXParseFixed3(text);
    if (a > 0) a = -a;
    return a / 1000;
}
