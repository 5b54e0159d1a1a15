// The code of the L/C/R, two-line and multitap delay modules.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"

#include <cstdlib>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Turns delay parameters into coefficient words, and keeps those words current when a modulation
// source moves. Handlers write their word on the apply command and then pass that same command on
// to the default handler, while setup functions place the delay memory for a DSP slot. A family's
// level and modulation callbacks name the same Wet/Dry parameter and output words, so a change to
// one index must be made in both. Parameter indices and word numbers are separate ranges that
// overlap, as with 11 and 12 in the L/C/R delays.
constexpr int64_t kFS = FXFullScale;

void Write(const FXParamHandlerArgs& args, int32_t word, int32_t value)
{
    // Without an image the word is skipped, but the calling handler still goes on to the default
    // handler.
    if (args.image != nullptr) args.image->SetCoef(args.dspSlot, word, value);
}

}  // namespace

// ---------------------------------------------------------------------------
// L/C/R delays.

int32_t FXHandleLCRDelayTime(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    // Typed text returns here and never reaches the default handler, which would otherwise see the
    // parse command too.
    if (command == FXCmdParseText) return FXParseScaled(args, 1000);
    // The longest normal time, 2730 ms, gives 2730 x 48 = 131040, just below 0x20000; the long
    // one, 5460 ms, gives 262080, below 0x40000.
    if (command == FXCmdApply) Write(args, word, args.value * FXSamplesPerMs);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLCRTapLevel(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    // kFS is 64-bit, so the product cannot overflow before the division. A value of 25 gives
    // 1073741823 and 50 gives full scale; anything larger would not fit the 32-bit word.
    if (command == FXCmdApply) Write(args, word, static_cast<int32_t>(args.value * kFS / 50));
    return FXDefaultParamHandler(command, args);
}

void FXLCRDelaySetup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {62, 64});
    image.SetCoef(dspSlot, 13, FXSlotAddress(dspSlot, 0));
}

void FXLCRDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, 14, 11, 12, on);
}

void FXLCRDelayModulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    // Here 11 and 12 are the Src and Amt parameters of the input level; in the wet/dry call below
    // the same numbers are the output words.
    FXModulateLevelCoef(image, args.dspSlot, args.unit, args.source, args.value, 11, 12, 9,
                        FXFullScale);
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, 6, 7, 8, 10, -1,
                       true, false);
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, 14, 15, 16, 11, 12,
                     false);
}

void FXLCRBPMDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, 20, 11, 12, on);
}

void FXLCRBPMDelayModulate(const FXModulationArgs& args, const FXTempoDelayWiring& wiring)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    // The tempo step may rewrite the three tap lengths; the level steps after it run for the same
    // event whether or not it did.
    FXFollowHostTempo(args, wiring);
    FXModulateLevelCoef(image, args.dspSlot, args.unit, args.source, args.value, 17, 18, 9,
                        FXFullScale);
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, 12, 13, 14, 10, -1,
                       true, false);
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, 20, 21, 22, 11, 12,
                     false);
}

// ---------------------------------------------------------------------------
// Two-line delays.

void FXTwoLineDelaySetup(FXCoefImage& image, int16_t dspSlot, const FXDelayVariant& variant)
{
    FXLowerProgramEntries(image, dspSlot, {84, 86});
    image.SetCoef(dspSlot, 12, FXSlotAddress(dspSlot, 0));
    // The offset must exceed the longest left line, or the two lines overlap in memory. The tempo
    // variants cap lengths at one below it: 0x1ffff against 0x20000, and 0x3ffff against 0x40000.
    image.SetCoef(dspSlot, 13, FXSlotAddress(dspSlot, variant.rightLineOffset));
}

void FXBPMDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, 10, 8, 9, on);
}

void FXBPMDelayModulate(const FXModulationArgs& args, const FXTempoDelayWiring& wiring)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    FXFollowHostTempo(args, wiring);
    FXModulateLevelCoef(image, args.dspSlot, args.unit, args.source, args.value, 20, 21, 2,
                        FXFullScale);
    // Both feedbacks listen to the one source parameter 15 but have their own amounts, 16 for the
    // left and 17 for the right, so one controller can move them differently.
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, 13, 15, 16, 3, -1,
                       true, false);
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, 14, 15, 17, 4, -1,
                       true, false);
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, 10, 11, 12, 8, 9,
                     false);
}

void FXFormatDelayAdjust(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // The sign is printed apart from the digits because integer division would lose it for small
    // values: -5 gives 0 whole units, yet must read "-0.05". Zero reads "+0.00".
    const int32_t magnitude = std::abs(value);
    out.Printf("%c%d.%02d", value < 0 ? '-' : '+', static_cast<int>(magnitude / 100),
               static_cast<int>(magnitude % 100));
}

// ---------------------------------------------------------------------------
// Multitap delays.

int32_t FXHandleMultitapFeedback(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePercentQ31(command, args, 5);
}

int32_t FXHandleMultitapHighDamp(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayWord(command, args, 6, FXCalcDelayHighDamp);
}

int32_t FXHandleMultitapLowDamp(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayWord(command, args, 7, FXCalcDelayLowDamp);
}

int32_t FXHandleMultitapSpread(int32_t command, FXParamHandlerArgs& args)
{
    // The shift by 100 maps -100..100 onto 0..full scale: -100 gives 0, 0 gives 1073741823 after
    // truncation, and 100 gives 2147483647. The double constant keeps the product from overflowing
    // 32 bits.
    if (command == FXCmdApply)
        Write(args, 8, FXDoubleToS32((args.value + 100) * 2147483647.0 / 200));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleMultitapTap1Level(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePercentQ31(command, args, 3);
}

void FXMultitapLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, 2, 9, 10, on);
}

void FXFormatMultitapMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // The parameter value is the index into this list, so the order of the names is fixed by the
    // mode numbers.
    static const char* const kNames[] = {"Normal", "Cross Feedback", "Cross Pan1", "Cross Pan2"};
    FXFormatListText(out, value, kNames);
}
