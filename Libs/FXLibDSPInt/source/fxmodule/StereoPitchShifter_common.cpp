// The stereo pitch-shift core's parameter page of "St. Pitch Shifter" and "St.
// PitchShift BPM": mode, L/R pitch, the pitch with its modulation pairs and
// the Wet/Dry that the two keep in the same place. The input-level, feedback,
// damping and spread rows lie elsewhere in the BPM block and belong to the
// modules.
#include "Libs/FXLibDSPInt/source/fxmodule/StereoPitchShifter_common.h"

#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

//              name                         label                      type byte sh wd    min    max    def  ln flags text                                  handler
// clang-format off
FX_SHARED_PARAM(FXStereoPitchShifterParam2,  "Mode:",                   u16, 3,  5, 2,      0,     2,     0, 0, 0x8020, FXTextFunc(FXFormatPitchMode),  FXHandlePitchMode);
FX_SHARED_PARAM(FXStereoPitchShifterParam3,  "L/R Pitch:",              u8,  3,  7, 1,      0,     1,     1, 0, 0x8020, FXTextFunc(FXFormatLRPitch),  FXHandleLRPitch);
// Whole semitones need 49 values, -24 to 24, which fit in 6 bits. The range equals kSemitoneLimit
// below, so modulation cannot carry the shift past what the parameter itself can reach.
FX_SHARED_PARAM(FXStereoPitchShifterParam4,  "Pitch Shift [1/2tone]:",  s16, 4,  0, 6,    -24,    24,     7, 2, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchSemitones);
FX_SHARED_PARAM(FXStereoPitchShifterParam5,  "Src:",                    u16, 4,  6, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXStereoPitchShifterParam6,  "Amt:",                    s16, 5,  4, 6,    -24,    24,     0, 2, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_SHARED_PARAM(FXStereoPitchShifterParam7,  "Fine [cents]:",           s16, 6,  2, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandlePitchFine);
FX_SHARED_PARAM(FXStereoPitchShifterParam8,  "Amt:",                    s16, 7,  2, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
// The literals 7 and 8 are the wet and dry words and must stay equal to kWetWord and kDryWord
// below, which the level and modulation code writes.
FX_SHARED_PARAM(FXStereoPitchShifterParam15, "Wet/Dry:",                u16, 0,  1, 7,      0,   100,    50, 3, 0x8022, FXTextFunc(FXFormatWetDry),  (FXWordPairHandler<FXHandleWetDry, 7, 8>));
FX_SHARED_PARAM(FXStereoPitchShifterParam16, "Src:",                    u16, 1,  0, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXStereoPitchShifterParam17, "Amt:",                    s16, 1,  6, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on

namespace {

// Parameters 0 and 1 are defined by the modules, not on this page. FXModulateStereoPitch still
// reads them by number, so both modules have to keep the input Src and Input Level Dmod at these
// positions.
constexpr int32_t kInputSource = 0;
constexpr int32_t kInputDmod = 1;
constexpr int32_t kMode = 2;
constexpr int32_t kLRPitch = 3;
constexpr int32_t kPitch = 4;
constexpr int32_t kPitchSource = 5;
constexpr int32_t kPitchAmount = 6;
constexpr int32_t kFine = 7;
constexpr int32_t kFineAmount = 8;
constexpr int32_t kWetDry = 15;
constexpr int32_t kWetWord = 7;
constexpr int32_t kDryWord = 8;
constexpr int32_t kSemitoneLimit = 24;

}  // namespace

// Maps -100..100 onto 0..2147483647: -100 gives 0, the default 60 gives 160/200 or 0.8 of full
// scale, and 100 gives the full value. The constant is a double, which keeps the product from
// overflowing 32 bits. The default handler still runs after the write.
int32_t FXHandleStereoPitchSpread(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 22,
                            FXDoubleToS32((args.value + 100) * 2147483647.0 / 200));
    return FXDefaultParamHandler(command, args);
}

void FXStereoPitchLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

// Handles the input level first, since it has a source of its own, and only then tests the pitch
// source. The modulated pitch is always recomputed from the stored parameters plus the current
// source value, so repeated calls do not accumulate.
void FXModulateStereoPitch(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    // Widening to int64_t makes the products with args.value below 64-bit.
    const auto param = [&](int32_t p) { return int64_t{FXGetParamValue(args.unit, p)}; };
    FXModulateLevelCoef(image, args.dspSlot, args.unit, args.source, args.value, kInputSource,
                        kInputDmod, 0, FXFullScale);
    // Parameter 5 is the one source for both amounts, the semitone amount 6 and the cents amount
    // 8; the fine pair has no Src of its own.
    if (args.source != param(kPitchSource)) return;
    // Cents of the semitone pair and of the fine pair; their sum's whole
    // semitones move the shift.
    const int64_t p = args.value * param(kPitchAmount) * 100 / 127 + param(kPitch) * 100;
    // With value 64, Amt 12, Pitch 7, Fine 10 and fine Amt 50, p is 604 + 700 = 1304, and q is 10
    // + 25 + 4 = 39, giving 13 semitones and 39 cents. Had q been 139, its whole hundred would
    // carry and make it 14 semitones and 39 cents. Division and remainder both truncate toward
    // zero, so negative shifts split the same way.
    const int64_t q = param(kFine) + args.value * param(kFineAmount) / 127 + p % 100;
    int64_t m = p / 100 + q / 100;
    int64_t cents = q % 100;
    // At or beyond 24 semitones either way the shift is pinned to the limit and the cents are
    // dropped, so 24 semitones and 30 cents becomes exactly 24.
    if (m >= kSemitoneLimit || m <= -kSemitoneLimit) {
        m = m >= kSemitoneLimit ? kSemitoneLimit : -kSemitoneLimit;
        cents = 0;
    }
    FXWritePitchShift(image, args.dspSlot, static_cast<int32_t>(param(kLRPitch)),
                      static_cast<int32_t>(param(kMode)), static_cast<int32_t>(m),
                      static_cast<int32_t>(cents));
}

// Kept apart from the pitch step so that a module can put its own work between the two, as the BPM
// variant does with its tempo delays. 16 and 17 are the Src and Amt parameters that belong to
// Wet/Dry.
void FXModulateStereoPitchWetDry(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 16, 17,
                     kWetWord, kDryWord, false);
}
