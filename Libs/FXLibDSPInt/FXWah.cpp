// Wah helpers shared by the wah effect and the chained wah sections.
#include "Libs/FXLibDSPInt/FXWah.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"

// Names the sweep modes and computes the wah's range, response and pedal words. The writers keep
// no state and store their results through SetCoef. Range and response both depend on the mode, so
// a mode change affects both. An unknown mode prints "?".
void FXFormatSweepMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    static const char* const kNames[] = {"Auto", "D-mod", "LFO"};
    FXSprintf(out, "%s", value >= 0 && value <= 2 ? kNames[value] : "?");
}

void FXWriteWahRange(FXCoefImage& image, int16_t slot, int32_t bottom, int32_t top, int32_t mode,
                     int32_t w0, int32_t w1, int32_t w2, int32_t w3)
{
    constexpr int64_t kBottomScale = 0x7ffe0000;
    const int32_t base = FXLow32((100 - int64_t{bottom}) * kBottomScale / 100);
    // Signed: bottom 70 and top 20 give minus half scale, which reverses the sweep.
    const int32_t span = FXLow32((int64_t{top} - bottom) * FXFullScale / 100);
    image.SetCoef(slot, w0, base);
    image.SetCoef(slot, w1, mode == 0 ? span : 0);
    image.SetCoef(slot, w2, mode == 1 ? span : 0);
    image.SetCoef(slot, w3, mode != 0 && mode != 1 ? span : 0);
}

void FXWriteWahResponse(FXCoefImage& image, int16_t slot, int32_t mode, int32_t response,
                        int32_t wordA, int32_t wordB)
{
    const int32_t r = response;
    const int32_t x = 0x7fff - r / 2;
    int32_t y = 0x7fff - r;
    int32_t z = 32765;
    // The steeper line joins without a jump, as both formulas give y = 32717 at 50. At 100, y is
    // 32467 and z is 32752.
    if (r >= 50) {
        y = 32967 - 5 * r;
        z = 32765 - (r - 49) * (r - 49) / 200;
    }
    image.SetCoef(slot, wordA, FXLow32(int64_t{mode == 0 ? x : y} * 65536));
    image.SetCoef(slot, wordB, FXLow32(int64_t{z} * 65536));
}

void FXModulateWahPedal(FXCoefImage& image, int16_t slot, int32_t sourceValue, int32_t bottom,
                        int32_t top, int32_t word)
{
    int64_t e = std::clamp(sourceValue, -127, 127);
    const int64_t r = int64_t{top} - bottom;
    // With a zero range every position sweeps to the bottom itself; where
    // that lies at the limit the pedal rests at 0.
    if (bottom + r * e / 127 >= 100) e = r != 0 ? (100 - int64_t{bottom}) * 127 / r : 0;
    // Solves the range equation for the limit: bottom 20, top 70 and source -127 would reach -30,
    // so e becomes -50.
    if (bottom + r * e / 127 < 0) e = r != 0 ? bottom * int64_t{-127} / r : 0;
    image.SetCoef(slot, word, FXLow32(e * FXFullScale / 127));
}
