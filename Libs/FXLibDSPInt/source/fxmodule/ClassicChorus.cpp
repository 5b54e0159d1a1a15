// "Vintage Chorus" (effect type 176): pedal-style chorus with manual delay and output mode.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Pedal_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// On apply the mode's words are written first; every command, apply included, then goes on to the
// default handler, whose result is returned.
int32_t HandleOutputMode(int32_t command, FXParamHandlerArgs& args)
{
    // The two rows differ only in their first two entries, where 0 and 0x40000000 trade places.
    if (command == FXCmdApply)
        FXWriteSwitchRow(args, 12, {0, 0x40000000, 0, 0x40000000}, {0x40000000, 0, 0, 0x40000000});
    return FXDefaultParamHandler(command, args);
}

// A value other than 0 or 1 gives an empty text.
void FormatOutputMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Mono" : (value == 1 ? "Stereo (L-Dry&R-Wet)" : ""));
}

// Speed, speed Src/Amt, Depth, depth Src/Amt, Wet/Dry, its Src/Amt, the
// words, setup entries and the module's own modulation steps.
constexpr FXPedalLayout kLayout = {0, 17, 7,  8,  1,        19,       9,       10,     4,
                                   5, 6,  22, 21, {86, 88}, {-1, -1}, nullptr, nullptr};

// clang-format off
FX_PARAM(p0, "Speed [Hz]:", u16, 3, 5, 8, 5, 210, 24, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 17>));
// Fields are packed without regard to byte borders: byte 4, shift 5, 7 bits wide takes bits 37 to
// 43, so Manual starts at bit 44, which is byte 5, shift 4. Changing a width moves the fields
// after it.
FX_PARAM(p1, "Depth:", u16, 4, 5, 7, 0, 100, 58, 3, 0x8022, FXTextFormat("%d"), (FXPedalHandler<FXHandlePedalDepth, kLayout>));
FX_PARAM(p2, "Manual:", u16, 5, 4, 7, 0, 99, 0, 3, 0x8022, FXTextFormat("%d"), (FXWordHandler<FXHandlePedalManual, 18>));
FX_PARAM(p3, "Output Mode:", u8, 6, 3, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FormatOutputMode), HandleOutputMode);
// Stored ahead of Speed despite its index 4; kParams sets the index, not the place in the data.
FX_PARAM(p4, "Wet/Dry:", u8, 0, 1, 7, 0, 100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXPedalHandler<FXHandlePedalWetDry, kLayout>));
FX_PARAM(p5, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p7, "Src:", u16, 6, 4, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// With p7 this modulates Speed, as kLayout pairs them; -105 to 105 fits the signed 8 bits.
FX_PARAM(p8, "Amt:", s16, 7, 2, 8, -105, 105, 0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandlePedalSpeedAmount);
FX_PARAM(p9, "Src:", u16, 8, 2, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:", s16, 9, 0, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10};
constexpr int32_t kInitialWords[25] = {};  // the DSP program's own values

}  // namespace

// The 4 is the index of Wet/Dry, also held in kLayout, so reordering kParams means changing both.
FX_EFFECT(ClassicChorus, "Vintage Chorus", kParams, kInitialWords, 4, FXPedalSetup<kLayout>,
          FXPedalModulation<kLayout>, FXPedalLevel<kLayout>);
