// "St. BPM Long Dly", effect type 169: a two-line delay whose lines are note
// lengths of a tempo with a fine adjustment (each capped at 0x3ffff samples).
// Parameter 1 is the host flag; parameters 5 and 9 the "Time Over?"
// displays of the left and right line.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"
#include "Libs/FXLibDSPInt/source/fxmodule/BPMDelay_common.h"

namespace {

constexpr const FXTempoDelayWiring& kTempo = FXStereoBPMLongDelayTempo;
constexpr auto FormatOverL = FXTimeOverFormatter<kTempo, 0>;
constexpr auto FormatOverR = FXTimeOverFormatter<kTempo, 1>;

//       name label                  type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0, "BPM:",                u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatTwinLineBPM), FXTwinDelayBPMHandler<kTempo>);
FX_PARAM(p1, "Src:",                u8,  18, 4, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p2, "L Delay  Base Note:", u16, 5,  4, 4,  0,    9,     4,    3, 0x8020, FXTextFunc(FXFormatLineNoteL), (FXDelayBaseNoteHandler<kTempo, 0>));
FX_PARAM(p3, "Times:",              u16, 6,  0, 6,  1,    32,    1,    4, 0x8022, FXTextFunc(FXFormatLineTimesL), (FXDelayTimesHandler<kTempo, 0>));
FX_PARAM(p4, "Adjust [%]:",         s16, 6,  6, 9,  -250, 250,   0,    4, 0x8026, FXTextFunc(FXFormatLineAdjustL), (FXDelayAdjustHandler<kTempo, 0>));
FX_PARAM(p5, "Time Over? L",        u8,  18, 5, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatOverL), FXDefaultParamHandler);
FX_PARAM(p6, "R Delay  Base Note:", u16, 7,  7, 4,  0,    9,     2,    3, 0x8020, FXTextFunc(FXFormatLineNoteR), (FXDelayBaseNoteHandler<kTempo, 1>));
FX_PARAM(p7, "Times:",              u16, 8,  3, 6,  1,    32,    3,    2, 0x8022, FXTextFunc(FXFormatLineTimesR), (FXDelayTimesHandler<kTempo, 1>));
FX_PARAM(p8, "Adjust [%]:",         s16, 9,  1, 9,  -250, 250,   0,    4, 0x8026, FXTextFunc(FXFormatLineAdjustR), (FXDelayAdjustHandler<kTempo, 1>));
FX_PARAM(p9, "R",                   u8,  18, 6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatOverR), FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &FXBPMDelayCommon_p10, &FXBPMDelayCommon_p11,
    &FXBPMDelayCommon_p12, &FXBPMDelayCommon_p13, &FXBPMDelayCommon_p14, &FXBPMDelayCommon_p15,
    &FXBPMDelayCommon_p16, &FXBPMDelayCommon_p17, &FXBPMDelayCommon_p18, &FXBPMDelayCommon_p19,
    &FXBPMDelayCommon_p20, &FXBPMDelayCommon_p21
};
constexpr int32_t kInitialWords[22] = {
    0, 0, 0x7fffffff, 0, 0, 0x7fffff, 0x800100, 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0,
    0, 0x40000, 0x7fffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};

}  // namespace

FX_EFFECT(StereoBPMLongDelay, "St. BPM Long Dly", kParams, kInitialWords, 10,
          FXTwoLineDelaySetupOf<FXStereoBPMLongDelayVariant>,
          FXBPMDelayModulateOf<kTempo>, FXBPMDelayLevel);
