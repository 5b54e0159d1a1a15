// "Scratch" (effect type 42): sets the read position of a short recorded
// buffer from a modulation source, with an envelope trigger and a choice of
// direct mix.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXBipolarSource.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

//       name label               type byte shift width min   max  def  len flags   text                                handler
constexpr int32_t kScratchSource = 0;
constexpr int32_t kTriggerSource = 3;
constexpr int32_t kWetDry = 7;
constexpr int32_t kWetWord = 19;
constexpr int32_t kDryWord = 20;
constexpr int32_t kPositionWord = 5;
constexpr int32_t kBufferWords = 0xffff;

int32_t HandleScratchResponse(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        args.image->SetCoef(args.dspSlot, 7, (0x7fff - 16 * v / 50) * 65536);
        args.image->SetCoef(args.dspSlot, 16, (0x7fff - 128 * v / 50) * 65536);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 8, FXFullScale - args.value * 21045339);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleEnvelopeResponse(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        args.image->SetCoef(args.dspSlot, 9, (v < 40 ? 0x7ff7 - v : 0x7fcf - 3 * v) * 65536);
    }
    return FXDefaultParamHandler(command, args);
}

// Word 18 the direct signal always on, word 17 the cross fade.
int32_t HandleDirectMix(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, 18, args.value == 0 ? FXFullScale : 0);
        args.image->SetCoef(args.dspSlot, 17, args.value == 2 ? FXFullScale : 0);
    }
    return FXDefaultParamHandler(command, args);
}

void FormatEnvelopeSelect(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "D-mod" : "Input");
}

const char* const kDirectMixNames[] = {"Always On", "Always Off", "Cross Fade"};

void FormatDirectMix(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kDirectMixNames);
}

// The read position of a source value c: a bipolar source centres the
// buffer (0 at the middle), any other runs over the whole buffer from its
// end; in double precision, truncated.
int32_t PositionWord(int32_t source, int32_t c)
{
    if (FXIsBipolarSource(source))
        return FXDoubleToS32(c > 0 ? 1073741824 - c * 1073741824.0 / 127
                                   : 1073741824 - c * 1073741823.0 * 0.0078125);
    return FXDoubleToS32(2147483647 - c * 2147483647.0 / 127);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, kScratchSource))
        args.image->SetCoef(args.dspSlot, kPositionWord, PositionWord(args.source, args.value));
    if (args.source == FXGetParamValue(args.unit, kTriggerSource))
        args.image->SetCoef(args.dspSlot, 14, args.value < 64 ? 0 : FXFullScale);
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 8, 9,
                     kWetWord, kDryWord, false);
}

// Words 23 and 22 the buffer's first and last address in the slot's memory.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {69, 71});
    image.SetCoef(dspSlot, 23, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 22, FXSlotAddress(dspSlot, kBufferWords));
}

// clang-format off
FX_PARAM(p0, "Scratch Source:", u16, 3, 5, 6, 0, 37, 10, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p1, "Response:", u16, 4, 3, 7, 0, 100, 50, 3, 0x8022, FXTextFormat("%d"), HandleScratchResponse);
FX_PARAM(p2, "Envelope Select:", u8, 5, 2, 1, 0, 1, 1, 1, 0x8020, FXTextFunc(FormatEnvelopeSelect), (FXSwitchPairHandler<13, 12>));
FX_PARAM(p3, "Src:", u16, 5, 3, 6, 0, 37, 1, 1, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4, "Threshold:", u16, 6, 1, 7, 0, 100, 50, 3, 0x8022, FXTextFormat("%d"), HandleThreshold);
FX_PARAM(p5, "Response:", u16, 7, 0, 7, 0, 100, 10, 3, 0x8022, FXTextFormat("%d"), HandleEnvelopeResponse);
FX_PARAM(p6, "Direct Mix:", u16, 7, 7, 2, 0, 2, 0, 0, 0x8020, FXTextFunc(FormatDirectMix), HandleDirectMix);
FX_PARAM(p7, "Wet/Dry:", u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p8, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p9, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9};
// clang-format off
constexpr int32_t kInitialWords[25] = {
    0x40000000, 0, 0, 0x100, 0, 0x43ff0000, 0x7fffffff, 0x7ff40000, 0x40000000, 0x7ff70000,
    0xccc0000, 0x6660000, 0x7fffffff, 0, 0, 0x7fc00000, 0x7fc00000, 0x7fffffff, 0, 0x7fffffff, 0,
    0x7f800000, 0xffff00, 0, 0xffff00
};
// clang-format on

}  // namespace

FX_EFFECT(Scratch, "Scratch", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
