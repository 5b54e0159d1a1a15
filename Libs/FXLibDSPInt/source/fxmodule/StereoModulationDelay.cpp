// "St. Mod Delay", effect type 58: two delay lines in tenths of a millisecond,
// moved by an LFO (free or tempo-synced) or a D-mod source, on the
// modulation delay core. Parameter 26 is the synced LFO's host-tempo flag.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXModDelay.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/StereoModulationDelay_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// The synced LFO on word 0: frequency 5, MIDI Sync 22, BPM 23, Base Note 24,
// Times 25, host flag 26; the tempo reaches it modulo 65536.
constexpr FXLfoWiring kLfo = {0,     5,  -1, -1,  22, 23, 24, 25, 26, &FXTempoStereoModulationDelay,
                              false, -1, 0,  true};

// The enabled flag is tested here because the two shared steps from the modulation delay helpers
// check only the image. The steps write separate words (16 and 20, then the LFO rate on word 0,
// then 17 and 18), so one controller chosen as source in several places takes effect in all of
// them during a single call.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateModDelaySources(args);
    FXModulateLfoWiredRate(args, kLfo);
    FXModulateModDelayWetDry(args);
}

// clang-format off
//       name label                   type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0,  "Modulation Mode:",     u8,  3,  6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatModDelayMode), FXHandleModDelayModMode);
// The source is not turned into a word of its own: FXModulateModDelaySources reads it back by
// index 1 at each controller change and compares it with the incoming source.
FX_PARAM(p1,  "Src:",                 u16, 4,  0, 6,  0,    37,    9,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// Byte, shift and width place the value in the packed parameter block, and a field may cross a
// byte border. This one starts at bit 4 x 8 + 6 = 38 and takes 5 bits, so it ends where p3 begins,
// at 5 x 8 + 3 = 43. Widening a field means moving those stored after it.
FX_PARAM(p2,  "Response:",            u16, 4,  6, 5,  0,    30,    5,    2, 0x8022, FXTextFormat("%d"),                 FXHandleModDelayResponse);
FX_PARAM(p3,  "LFO Waveform:",        u8,  5,  3, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FXFormatLfoWave), FXHandleModDelayWaveform);
FX_PARAM(p4,  "LFO Shape:",           s16, 5,  4, 8,  -100, 100,   -100, 3, 0x8022, FXTextFormat("%+d"),                FXHandleModDelayLfoShape);
// Storage order is not index order. p4 ends at bit 52 and this field starts at bit 60; the eight
// bits between them hold p20 and p21.
FX_PARAM(p5,  "LFO Frequency [Hz]:",  u16, 7,  4, 8,  1,    230,   16,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXHandleModDelayLfoFreq);
// Starts at bit 94, because the tempo parameters p22 to p25 are stored between p5 and this switch.
FX_PARAM(p6,  "LFO Dmod Sync:",       u8,  11, 6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXDefaultParamHandler);
FX_PARAM(p7,  "Src:",                 u16, 11, 7, 6,  0,    37,    3,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p8,  "L LFO Phase [deg]:",   s16, 12, 5, 6,  -18,  18,    9,    3, 0x8022, FXTextFunc(FXFormatDegrees), FXHandleModDelayPhaseL);
FX_PARAM(p9,  "R LFO Phase [deg]:",   s16, 13, 3, 6,  -18,  18,    -9,   3, 0x8022, FXTextFunc(FXFormatDegrees), FXHandleModDelayPhaseR);
// The range up to 200 fits eight bits only as an unsigned value; a signed field of this width
// would stop at 127.
FX_PARAM(p10, "Depth:",               u16, 14, 1, 8,  0,    200,   70,   3, 0x8022, FXTextFormat("%d"),                 FXHandleModDelayDepthL);
FX_PARAM(p11, "Depth:",               u16, 15, 1, 8,  0,    200,   70,   3, 0x8022, FXTextFormat("%d"),                 FXHandleModDelayDepthR);
// The template argument 12 is the coefficient word, which here equals the parameter index. The
// default 3333 means 333.3 ms, and the maximum 10000 (1000.0 ms) needs 14 bits.
FX_PARAM(p12, "L Delay [msec]:",      u32, 16, 1, 14, 0,    10000, 3333, 5, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 12>));
FX_PARAM(p13, "R Delay [msec]:",      u32, 17, 7, 14, 0,    10000, 3333, 5, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 13>));
FX_PARAM(p14, "Feedback:",            s16, 19, 5, 8,  -100, 100,   30,   3, 0x8022, FXTextFormat("%+d"),                FXHandleModDelayFeedbackL);
FX_PARAM(p15, "Feedback:",            s16, 20, 5, 8,  -100, 100,   30,   3, 0x8022, FXTextFormat("%+d"),                FXHandleModDelayFeedbackR);
// Index 16 is also FXModDelayWetDryParam and the number given to FX_EFFECT below, so the three
// must change together. Its bits nevertheless come near the start of the block, from bit 1.
FX_PARAM(p16, "Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), FXHandleModDelayWetDry);
FX_PARAM(p17, "Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p18, "Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p19, "D-mod Modulation:",    u16, 3,  7, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FXFormatModDelayPolarity), FXHandleModDelayDmodPolarity);
FX_PARAM(p20, "LFO Type:",            u16, 6,  4, 2,  0,    2,     0,    1, 0x8022, FXTextFunc(FXFormatLfoType), FXHandleModDelayLfoType);
FX_PARAM(p21, "CmnLFO Offset [deg]:", s16, 6,  6, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), FXHandleModDelayLfoOffset);
FX_PARAM(p22, "MIDI Sync:",           u8,  8,  4, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
// Fifteen bits hold up to 32767, enough for 30000. The default is the lowest value, 3999.
FX_PARAM(p23, "BPM:",                 u32, 8,  5, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p24, "Base Note:",           u16, 10, 4, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p25, "Times:",               u16, 11, 0, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
// Has no text format, and is stored after all the others, at bit 173. kLfo refers to it by index
// 26.
FX_PARAM(p26, "Src:",                 u8,  21, 5, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[34] = {
    0, 0x7fffffff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7fffffff, 0, 0, 0, 0x7fffffff, 0x7ff80000,
    0, 0x7fffffff, 0x7ff00000, 0, 0x4000000, 0x40000000, 0x7f800000, 0, 0, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

// The 16 is the index of Wet/Dry. Position in kParams is what gives a parameter its number, and
// kLfo and the shared modulation steps look values up by these numbers, so new entries belong at
// the end.
FX_EFFECT(StereoModulationDelay, "St. Mod Delay", kParams, kInitialWords, 16, FXModDelaySetup,
          Modulate, FXModDelayLevel);
