// "St. Wah/Auto Wah" (effect type 10): stereo wah swept by envelope, pedal or LFO.
// Parameter 14 is the hidden follow-host-tempo flag: no control, no text.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXWah.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name  label                    type  byte shift width min    max     def    len flags    text                                 handler
FX_PARAM(p0,   "Frequency Bottom:",     u16,  3,   5,    7,    0,     100,    5,     3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p1,   "Frequency Top:",        u16,  4,   4,    7,    0,     100,    35,    3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p2,   "Sweep Mode:",           u16,  5,   3,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatSweepMode),  FXDefaultParamHandler);  // handler own
FX_PARAM(p3,   "Src:",                  u16,  5,   5,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p4,   "Respns:",               u16,  6,   3,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p5,   "Envelope Sens:",        u16,  7,   2,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p6,   "Envelope Shape:",       s16,  8,   1,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);  // handler own
FX_PARAM(p7,   "LFO Frequency [Hz]:",   u16,  10,  1,    8,    1,     230,    25,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),  FXDefaultParamHandler);  // handler own
FX_PARAM(p8,   "Src:",                  u16,  11,  1,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p9,   "Amt:",                  s16,  11,  7,    8,    -115,  115,    0,     5,  0x8026,  FXTextFunc(FXFormatLfoAmount),  FXDefaultParamHandler);  // handler own
FX_PARAM(p10,  "MIDI Sync:",            u8,   12,  7,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p11,  "BPM:",                  u32,  13,  0,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),  FXDefaultParamHandler);  // handler own
FX_PARAM(p12,  "Base Note:",            u16,  14,  7,    4,    0,     9,      6,     3,  0x8020,  FXTextFunc(FXFormatBaseNote),  FXDefaultParamHandler);  // handler FXHandleLfoSyncBaseNote
FX_PARAM(p13,  "Times:",                u16,  15,  3,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),  FXDefaultParamHandler);  // handler FXHandleLfoSyncTimes
FX_PARAM(p14,  "Src:",                  u8,   19,  6,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),                    FXDefaultParamHandler);
FX_PARAM(p15,  "Resonance:",            u16,  16,  1,    7,    0,     100,    70,    3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p16,  "Low Pass Filter:",      u8,   17,  0,    1,    0,     1,      1,     0,  0x8020,  FXTextFunc(FXFormatOnOff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p17,  "Wet/Dry:",              u16,  0,   1,    7,    0,     100,    100,   3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler FXHandleWetDry (words 12, 13)
FX_PARAM(p18,  "Src:",                  u16,  1,   0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p19,  "Amt:",                  s16,  1,   6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p20,  "LFO Type:",             u16,  9,   1,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),  FXDefaultParamHandler);  // handler own
FX_PARAM(p21,  "CmnLFO Offset [deg]:",  s16,  9,   3,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),  FXDefaultParamHandler);  // handler FXHandleLfoOffset (word 21)
FX_PARAM(p22,  "Output Level:",         u16,  17,  1,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p23,  "Src:",                  u16,  18,  0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p24,  "Amt:",                  s16,  18,  6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24
};
constexpr int32_t kInitialWords[22] = {};

}  // namespace

FX_EFFECT(StereoWah, "St. Wah/Auto Wah", kParams, kInitialWords, 17,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
