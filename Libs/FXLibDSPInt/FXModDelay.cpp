// The modulation delay core: depth, phase, waveform and LFO type handlers
// and the setup callback.
#include "Libs/FXLibDSPInt/FXModDelay.h"

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

constexpr int64_t kFS = FXFullScale;

// Words.
constexpr int32_t kRateWord = 0, kTriangleWord = 1, kSineWord = 2, kShapeWord = 3;
constexpr int32_t kPhaseWordL = 4, kPhaseWordR = 5;
constexpr int32_t kDmodDepthL = 8, kLfoDepthL = 9, kDmodDepthR = 10, kLfoDepthR = 11;
constexpr int32_t kPolarityPlus = 14, kPolarityMinus = 15, kWetWord = 17, kDryWord = 18;
constexpr int32_t kResponseWord = 19, kBaseWordL = 23, kBaseWordR = 24, kOffsetWord = 33;
// Parameters.
constexpr int32_t kModMode = 0, kWaveform = 3, kPhaseL = 8, kPhaseR = 9;
constexpr int32_t kDepthL = 10, kDepthR = 11;
// Program entries.
constexpr int32_t kSelectEntry = 19, kAddressEntryA = 13, kAddressEntryB = 14;
constexpr int32_t kModeEntry = 16;
constexpr int32_t kOffsetAddress = 33;  // the common-LFO offset word

constexpr uint16_t kSelectMask = 0x1f0;        // bits 4-8 of the upper part
constexpr uint32_t kAddressMask = 0x1ff80000;  // bits 19-28 of the lower part
constexpr uint32_t kSelectorMask = 0xff;

bool IsDmod(int16_t unit) { return FXGetParamValue(unit, kModMode) != 0; }

// The phase word, moved by +90 degrees unless the waveform is Sine.
int32_t PhaseWord(int32_t phase, int32_t waveform)
{
    int64_t x = phase;
    if (waveform == 0) x = x + 9 > 17 ? x - 27 : x + 9;
    return FXDoubleToS32(static_cast<double>(x) * 10 * 2147483647.0 / 180);
}

// One depth: `active` gets D and then `other` 0.
int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args, int32_t lfoWord, int32_t dmodWord)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const bool dmod = IsDmod(args.unit);
        args.image->SetCoef(args.dspSlot, dmod ? dmodWord : lfoWord, FXCalcChorusDepth(args.value));
        args.image->SetCoef(args.dspSlot, dmod ? lfoWord : dmodWord, 0);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePhase(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    const bool sine = command == FXCmdApply && FXGetParamValue(args.unit, kWaveform) != 0;
    return FXHandleLfoPhaseShift(command, args, word, sine);
}

void PatchEntry(FXCoefImage& image, int32_t entry, uint16_t upperMask, uint16_t upperBits,
                uint32_t lowerMask, uint32_t lowerBits)
{
    uint16_t upper;
    uint32_t lower;
    if (!image.GetProgramEntry(entry, upper, lower)) return;
    upper = static_cast<uint16_t>((upper & ~upperMask) | (upperBits & upperMask));
    lower = (lower & ~lowerMask) | (lowerBits & lowerMask);
    (void)image.SetProgramEntry(entry, upper, lower);  // the entry was read above: it exists
}

}  // namespace

void FXSetLfoSelectField(FXCoefImage& image, int32_t entry, int32_t lfoType)
{
    const uint16_t select = lfoType == 0 ? 25 : 1;
    PatchEntry(image, entry, kSelectMask, static_cast<uint16_t>(select << 4), 0, 0);
}

void FXSetEntryAddress(FXCoefImage& image, int32_t entry, int32_t address)
{
    PatchEntry(image, entry, 0, 0, kAddressMask, static_cast<uint32_t>(address) << 19);
}

void FXSetEntrySelector(FXCoefImage& image, int32_t entry, int32_t selector)
{
    PatchEntry(image, entry, 0, 0, kSelectorMask, static_cast<uint32_t>(selector));
}

void FXSetProgramWordMode(FXCoefImage& image, int32_t lfoType)
{
    const uint16_t upper = lfoType == 0 ? 1 : lfoType == 1 || lfoType == 2 ? 2 : 0;
    const uint32_t lower = lfoType == 0 ? 1u << 30 : 0;
    PatchEntry(image, kModeEntry, 7, upper, 0xc0000000u, lower);
}

int32_t FXHandleModDelayModMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t left = FXCalcChorusDepth(FXGetParamValue(args.unit, kDepthL));
        const int32_t right = FXCalcChorusDepth(FXGetParamValue(args.unit, kDepthR));
        const bool dmod = args.value != 0;
        FXCoefImage& image = *args.image;
        image.BeginBatch(false);
        image.SetCoef(args.dspSlot, kDmodDepthL, dmod ? left : 0);
        image.SetCoef(args.dspSlot, kDmodDepthR, dmod ? right : 0);
        image.SetCoef(args.dspSlot, kLfoDepthL, dmod ? 0 : left);
        image.SetCoef(args.dspSlot, kLfoDepthR, dmod ? 0 : right);
        image.EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleModDelayDepthL(int32_t command, FXParamHandlerArgs& args)
{
    return HandleDepth(command, args, kLfoDepthL, kDmodDepthL);
}

int32_t FXHandleModDelayDepthR(int32_t command, FXParamHandlerArgs& args)
{
    return HandleDepth(command, args, kLfoDepthR, kDmodDepthR);
}

int32_t FXHandleModDelayResponse(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kResponseWord,
                            FXSaturateS32((0x7fff - int64_t{args.value}) * 65536));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleModDelayLfoShape(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kShapeWord, FXSaturateS32(args.value * kFS / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleModDelayLfoFreq(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoFreq(command, args, kRateWord);
}

int32_t FXHandleModDelayPhaseL(int32_t command, FXParamHandlerArgs& args)
{
    return HandlePhase(command, args, kPhaseWordL);
}

int32_t FXHandleModDelayPhaseR(int32_t command, FXParamHandlerArgs& args)
{
    return HandlePhase(command, args, kPhaseWordR);
}

int32_t FXHandleModDelayWaveform(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, kPhaseWordL,
                            PhaseWord(FXGetParamValue(args.unit, kPhaseL), args.value));
        args.image->SetCoef(args.dspSlot, kPhaseWordR,
                            PhaseWord(FXGetParamValue(args.unit, kPhaseR), args.value));
    }
    return FXHandleSwitchPair(command, args, kTriangleWord, kSineWord);
}

int32_t FXHandleModDelayDmodPolarity(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSwitchPair(command, args, kPolarityPlus, kPolarityMinus);
}

int32_t FXHandleModDelayLfoOffset(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoOffset(command, args, kOffsetWord);
}

int32_t FXHandleLfoTypePatch(int32_t command, FXParamHandlerArgs& args, FXProgramPatch patch)
{
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) patch(*args.image, args.dspSlot, args.value);
    return 0;
}

int32_t FXHandleModDelayLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, [](FXCoefImage& image, int16_t slot, int32_t t) {
        const int32_t address = slot * FXCoefWordCount + (t == 0 ? 0 : kOffsetAddress);
        FXSetLfoSelectField(image, kSelectEntry, t);
        FXSetEntryAddress(image, kAddressEntryA, address);
        FXSetEntryAddress(image, kAddressEntryB, address);
        FXSetProgramWordMode(image, t);
    });
}

int32_t FXHandleModDelayWetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleWetDry(command, args, kWetWord, kDryWord);
}

void FXModDelaySetup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 93, 94);
    FXShiftAddressPair(image, dspSlot, 95, 96);
    const int64_t base = int64_t{dspSlot} * 0x40000;
    image.SetCoef(dspSlot, kBaseWordL, static_cast<int32_t>(base));
    image.SetCoef(dspSlot, kBaseWordR, static_cast<int32_t>(base + 0x20000));
}

void FXFormatModDelayMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%s", value == 0 ? "LFO" : "D-mod");
}

void FXFormatModDelayPolarity(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%s", value == 0 ? "L/R:+/+" : "L/R:+/-");
}
