// The descriptors of the chorus, flanger, phaser, tremolo, rotary, multitap, vintage pedal,
// delay and special-effect modules against their parameter tables: every row, the initial
// coefficient words, the shared pages, and default blocks whose fields keep to themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "tests/FXLibDSPInt/EffectTypeRows.h"

namespace {

// Short names keep a table row on one line. The signed types matter for reading a field back: an
// amount of -115 to 115 sits in 8 bits, which hold -128 to 127 only when the top bit is taken as a
// sign.
constexpr uint8_t s16 = FXValueType_s16, s32 = FXValueType_s32;
// The storage type has to be wide enough for shift plus width. A BPM field of 15 bits at shift 7
// ends at bit 22 and so needs u32, while a 6-bit source at shift 7 ends at bit 13 and fits u16. A
// wider type than needed is allowed: the Stereo/Cross switch is one bit at shift 5 in both cross
// delays, yet u32 in type 56 and u8 in type 166.
constexpr uint8_t u8 = FXValueType_u8, u16 = FXValueType_u16, u32 = FXValueType_u32;
// Text of a row: its printf format, kFunc for a formatter, nullptr for none.
constexpr const char* kFunc = "(formatter)";

// The expected form of one parameter. The position of a row in its table is the parameter's
// number, because the tests compare row i with params[i]. It says nothing about the place in the
// block: in the Stereo Chorus table EQ Trim is row 15 but lies in byte 2, ahead of row 0 in byte
// 3. A row inserted in the middle renumbers those after it, and with them the numbers other tests
// pass to Set, such as 13 for the Grain Shifter's Duration.
struct Row {
    // Compared character by character, including doubled spaces as in "L Delay  Base Note:" and a
    // missing colon as in "LFO1 Type". Labels repeat inside a module, since many rows are just
    // "Src:" or "Amt:", so a label does not identify a parameter and the failure traces print the
    // row number as well.
    const char* label;
    // One of the FXValueType codes. It decides how many bytes are read at the byte offset and
    // whether the field's top bit is a sign, so it is checked apart from the width.
    uint8_t type;
    // Byte, shift and width together place the field, and neighbours join without a gap. In the
    // Stereo Chorus table Wet/Dry at byte 0, shift 1, width 8 covers bits 1 to 8, Src at byte 1,
    // shift 1, width 6 covers bits 9 to 14, and Amt at byte 1, shift 7, width 8 covers bits 15 to
    // 22. EQ Trim then begins at byte 2, shift 7, which is bit 23. A change of one width therefore
    // means moving the fields behind it.
    int byte, shift, width;  // width 0: the whole storage unit
    // Both limits are legal values and are stored by the field test, so they must fit the width.
    // -18 to 18 fits 6 signed bits (-32 to 31), -250 to 250 fits 9 (-256 to 255), and 3999 to
    // 30000 fits 15 unsigned bits (up to 32767). The values are stored steps, not necessarily the
    // number shown: an LFO phase of 18 stands for 180 degrees.
    int32_t min, max;
    // The default must lie between the limits, and the length is the descriptor's maximum text
    // length. The length cannot be worked out from the limits: a phase of -18 to 18 has 3, a BPM
    // of 3999 to 30000 has 6, and the first Times row has 2 in type 65 but 4 in type 169.
    int def, len;
    // Compared as one whole number, so a single differing bit fails the row. The tables use
    // 0x8020, 0x8022, 0x8026 and 0xc020, the last on the source rows.
    uint16_t flags;
    // For a plain value this is the exact printf format. "%+d" prints 5 as "+5", and the "%d0" of
    // the fade-in delays adds a zero, so the stored 50 reads "500". For kFunc the test looks at
    // the pointer and not at the characters, so a row has to name kFunc itself instead of
    // repeating its text.
    const char* text;
};

// "Stereo Chorus" (type 26)
// clang-format off
constexpr Row kStereoChorus[] = {
    {"LFO Waveform:",        u8,  3,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"LFO Phase [degree]:",  s16, 3,  7, 6,  -18,  18,    18,   3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 5,  5, 8,  1,    230,   50,   5, 0x8026, kFunc},
    {"Src:",                 u16, 6,  5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 7,  3, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u8,  8,  3, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 8,  4, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 10, 3, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 10, 7, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u16, 18, 0, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"L Pre Delay [msec]:",  u16, 11, 5, 8,  0,    140,   115,  4, 0x8026, kFunc},
    {"R Pre Delay [msec]:",  u16, 12, 5, 8,  0,    140,   110,  4, 0x8026, kFunc},
    {"Depth:",               u16, 13, 5, 7,  0,    100,   40,   3, 0x8022, "%d"},
    {"Src:",                 u16, 14, 4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 15, 2, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"EQ Trim:",             u16, 2,  7, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"Pre LEQ Gain [dB]:",   s16, 16, 2, 6,  -30,  30,    0,    4, 0x8026, kFunc},
    {"Pre HEQ Gain [dB]:",   s16, 17, 0, 6,  -30,  30,    0,    4, 0x8026, kFunc},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 4,  5, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 4,  7, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"Pre LEQ Fc:",          u8,  17, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Pre HEQ Fc:",          u8,  17, 7, 1,  0,    1,     0,    0, 0x8020, kFunc},
};
// clang-format on
// "St.HarmonicChorus" (type 27)
// clang-format off
constexpr Row kStereoHarmonicChorus[] = {
    {"LFO Waveform:",         u8,  3,  7, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"LFO Phase [degree]:",   s16, 4,  6, 5,  -9,   9,     4,    3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",   u16, 5,  4, 8,  1,    230,   50,   5, 0x8026, kFunc},
    {"Src:",                  u16, 6,  4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 7,  2, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",            u8,  8,  2, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                  u32, 8,  3, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",            u16, 10, 2, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",                u16, 10, 6, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                  u8,  19, 5, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Pre Delay [msec]:",     u16, 11, 4, 8,  0,    140,   100,  4, 0x8026, kFunc},
    {"Depth:",                u16, 12, 4, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Src:",                  u16, 13, 3, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 14, 1, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High/Low Split Point:", u16, 15, 1, 7,  1,    100,   40,   3, 0x8022, "%d"},
    {"Feedback:",             s16, 16, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 17, 0, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Level:",            u16, 17, 7, 7,  0,    100,   80,   3, 0x8022, "%d"},
    {"High Level:",           u16, 18, 6, 7,  0,    100,   80,   3, 0x8022, "%d"},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",             u16, 3,  5, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:",  s16, 4,  0, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "St. Biphase Mod." (type 28)
// clang-format off
constexpr Row kStereoBiphaseMod[] = {
    {"LFO1 Waveform:",       u8,  5,  6, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"LFO2:",                u8,  5,  7, 1, 0,    1,   1,   0, 0x8020, kFunc},
    {"Phase Sw:",            u8,  6,  0, 1, 0,    1,   1,   3, 0x8020, kFunc},
    {"LFO1 Frequency [Hz]:", u16, 6,  1, 8, 1,    250, 50,  5, 0x8026, kFunc},
    {"Src:",                 u16, 7,  1, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                 s16, 7,  7, 8, -125, 125, 0,   5, 0x8026, kFunc},
    {"LFO2 Frequency [Hz]:", u16, 8,  7, 8, 1,    250, 190, 5, 0x8026, kFunc},
    {"Amt:",                 s16, 9,  7, 8, -125, 125, 0,   5, 0x8026, kFunc},
    {"Depth1:",              u16, 10, 7, 7, 0,    100, 30,  3, 0x8022, "%d"},
    {"Src:",                 u16, 11, 6, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                 s16, 12, 4, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Depth2:",              u16, 13, 4, 7, 0,    100, 5,   3, 0x8022, "%d"},
    {"Amt:",                 s16, 14, 3, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"L Pre Delay [msec]:",  u16, 15, 3, 8, 0,    140, 10,  4, 0x8026, kFunc},
    {"R Pre Delay [msec]:",  u16, 16, 3, 8, 0,    140, 10,  4, 0x8026, kFunc},
    {"Feedback:",            s16, 17, 3, 8, -100, 100, -60, 3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 18, 3, 7, 0,    100, 40,  3, 0x8022, "%d"},
    {"Wet/Dry:",             s16, 0,  1, 8, -100, 100, -30, 3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"LFO1 Type:",           u16, 3,  6, 2, 0,    2,   0,   0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 4,  0, 6, -18,  18,  0,   3, 0x8022, kFunc},
    {"LFO2 Type:",           u16, 4,  6, 2, 0,    2,   0,   0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 5,  0, 6, -18,  18,  0,   3, 0x8022, kFunc},
};
// clang-format on
// "Ensemble" (type 30)
// clang-format off
constexpr Row kEnsemble[] = {
    {"Speed:",   u16, 3, 5, 7, 1,    100, 50, 3, 0x8022, "%d"},
    {"Src:",     u16, 4, 4, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",     s16, 5, 2, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"Depth:",   u16, 6, 2, 7, 0,    100, 50, 3, 0x8022, "%d"},
    {"Src:",     u16, 7, 1, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",     s16, 7, 7, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"Shimmer:", u16, 8, 7, 7, 0,    100, 50, 3, 0x8022, "%d"},
    {"Wet/Dry:", u16, 0, 1, 7, 0,    100, 50, 3, 0x8022, kFunc},
    {"Src:",     u16, 1, 0, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",     s16, 1, 6, 8, -100, 100, 0,  3, 0x8022, "%+d"},
};
// clang-format on
// "Quorvel Ensemble" (type 31)
// clang-format off
constexpr Row kQuorvelEnsemble[] = {
    {"Depth:",   u16, 3, 5, 7, 0,    100, 50, 3, 0x8022, "%d"},
    {"Src:",     u16, 4, 4, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",     s16, 5, 2, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"Wet/Dry:", u16, 0, 1, 7, 0,    100, 50, 3, 0x8022, kFunc},
    {"Src:",     u16, 1, 0, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",     s16, 1, 6, 8, -100, 100, 0,  3, 0x8022, "%+d"},
};
// clang-format on
// "Detune" (type 49)
// clang-format off
constexpr Row kDetune[] = {
    {"Pitch Shift [cents]:",  s16, 3,  5, 8, -100, 100, 20, 3, 0x8022, "%+d"},
    {"Src:",                  u16, 4,  5, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",                  s16, 5,  3, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"Delay Time [msec]:",    u16, 6,  3, 8, 0,    190, 0,  4, 0x8022, kFunc},
    {"Feedback:",             s16, 7,  3, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 8,  3, 7, 0,    100, 0,  3, 0x8022, "%d"},
    {"Src:",                  u16, 9,  2, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 10, 0, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"Wet/Dry:",              u16, 0,  1, 7, 0,    100, 50, 3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8, -100, 100, 0,  3, 0x8022, "%+d"},
};
// clang-format on
// "Stereo Flanger" (type 32)
// clang-format off
constexpr Row kStereoFlanger[] = {
    {"Delay Time [msec]:",   u16, 3,  6, 8,  0,    140,   0,    4, 0x8026, kFunc},
    {"LFO Waveform:",        u8,  5,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 5,  7, 8,  -100, 100,   -50,  3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 6,  7, 6,  -18,  18,    18,   3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 7,  5, 8,  1,    230,   25,   5, 0x8026, kFunc},
    {"Src:",                 u16, 8,  5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 9,  3, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u8,  10, 3, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 10, 4, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 12, 3, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 12, 7, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  16, 3, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Depth:",               u16, 13, 5, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Feedback:",            s16, 14, 4, 8,  -100, 100,   -50,  3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 15, 4, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   -50,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 4,  6, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 5,  0, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "St. Random Flanger" (type 33)
// clang-format off
constexpr Row kStereoRandomFlanger[] = {
    {"Delay Time [msec]:",   u16, 3,  6, 8,  0,    140,   0,    4, 0x8026, kFunc},
    {"LFO Waveform:",        u8,  4,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"LFO Phase [degree]:",  s16, 4,  7, 6,  -18,  18,    18,   3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 5,  5, 8,  1,    230,   10,   5, 0x8026, kFunc},
    {"Src:",                 u16, 6,  5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 7,  3, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"LFO Step Freq [Hz]:",  u16, 9,  3, 8,  1,    200,   100,  5, 0x8026, kFunc},
    {"Amt:",                 s16, 10, 3, 8,  -100, 100,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u8,  11, 3, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 11, 4, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 13, 3, 4,  0,    9,     8,    3, 0x8020, kFunc},
    {"Times:",               u16, 13, 7, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Step Base Note:",      u16, 14, 5, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"Times:",               u16, 15, 1, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  18, 5, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Depth:",               u16, 15, 7, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Feedback:",            s16, 16, 6, 8,  -100, 100,   50,   3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 17, 6, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type (Step):",     u16, 8,  3, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 8,  5, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "St. Env. Flanger" (type 34)
// clang-format off
constexpr Row kStereoEnvFlanger[] = {
    {"L Dly Bottom [msec]:", u16, 3,  6, 8, 0,    140, 5,   4, 0x8026, kFunc},
    {"L Dly Top [msec]:",    u16, 4,  6, 8, 0,    140, 80,  4, 0x8026, kFunc},
    {"R Dly Bottom [msec]:", u16, 5,  6, 8, 0,    140, 10,  4, 0x8026, kFunc},
    {"R Dly Top [msec]:",    u16, 6,  6, 8, 0,    140, 70,  4, 0x8026, kFunc},
    {"Sweep Mode:",          u8,  7,  6, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Src:",                 u16, 7,  7, 6, 0,    37,  3,   0, 0xc020, kFunc},
    {"EG Attack:",           u16, 8,  5, 7, 0,    99,  89,  3, 0x8022, kFunc},
    {"EG Decay:",            u16, 9,  4, 7, 0,    99,  19,  3, 0x8022, kFunc},
    {"Feedback:",            s16, 10, 3, 8, -100, 100, -30, 3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 11, 3, 7, 0,    100, 0,   3, 0x8022, "%d"},
    {"Wet/Dry:",             s16, 0,  1, 8, -100, 100, -50, 3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Stereo Phaser" (type 35)
// clang-format off
constexpr Row kStereoPhaser[] = {
    {"LFO Waveform:",        u8,  4,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 4,  7, 8,  -100, 100,   -50,  3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 5,  7, 6,  -18,  18,    9,    3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 6,  5, 8,  1,    230,   35,   5, 0x8026, kFunc},
    {"Src:",                 u16, 7,  5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 8,  3, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u8,  9,  3, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 9,  4, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 11, 3, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 11, 7, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  18, 0, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Manual:",              u16, 12, 5, 7,  0,    100,   90,   3, 0x8022, "%d"},
    {"Depth:",               u16, 13, 4, 7,  0,    100,   30,   3, 0x8022, "%d"},
    {"Src:",                 u16, 14, 3, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 15, 1, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Resonance:",           s16, 16, 1, 8,  -100, 100,   40,   3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 17, 1, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 3,  6, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 4,  0, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"Src:",                 u16, 18, 1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 18, 7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
};
// clang-format on
// "St. Random Phaser" (type 36)
// clang-format off
constexpr Row kStereoRandomPhaser[] = {
    {"LFO Waveform:",        u16, 3,  6, 2,  0,    2,     1,    0, 0x8020, kFunc},
    {"LFO Phase [degree]:",  s16, 4,  0, 6,  -18,  18,    18,   3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 4,  6, 8,  1,    230,   10,   5, 0x8026, kFunc},
    {"Src:",                 u16, 5,  6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 6,  4, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"LFO Step Freq [Hz]:",  u16, 8,  4, 8,  1,    200,   100,  5, 0x8026, kFunc},
    {"Amt:",                 s16, 9,  4, 8,  -100, 100,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u16, 10, 4, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 10, 5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 12, 4, 4,  0,    9,     8,    3, 0x8020, kFunc},
    {"Times:",               u16, 13, 0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Step Base Note:",      u16, 13, 6, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"Times:",               u16, 14, 2, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  18, 5, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Manual:",              u16, 15, 0, 7,  0,    100,   90,   3, 0x8022, "%d"},
    {"Depth:",               u16, 15, 7, 7,  0,    100,   30,   3, 0x8022, "%d"},
    {"Resonance:",           s16, 16, 6, 8,  -100, 100,   -75,  3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 17, 6, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   -50,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type (Step):",     u16, 7,  4, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 7,  6, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"Src:",                 u16, 18, 6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 19, 4, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
};
// clang-format on
// "St. Env. Phaser" (type 37)
// clang-format off
constexpr Row kStereoEnvPhaser[] = {
    {"L Manu Bottom:", u16, 3,  6, 7, 0,    100, 95,  3, 0x8022, "%d"},
    {"L Manu Top:",    u16, 4,  5, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"R Manu Bottom:", u16, 5,  4, 7, 0,    100, 92,  3, 0x8022, "%d"},
    {"R Manu Top:",    u16, 6,  3, 7, 0,    100, 48,  3, 0x8022, "%d"},
    {"Sweep Mode:",    u8,  7,  2, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Src:",           u16, 7,  3, 6, 0,    37,  3,   0, 0xc020, kFunc},
    {"EG Attack:",     u16, 8,  1, 7, 0,    99,  89,  3, 0x8022, kFunc},
    {"EG Decay:",      u16, 9,  0, 7, 0,    99,  19,  3, 0x8022, kFunc},
    {"Resonance:",     s16, 9,  7, 8, -100, 100, -30, 3, 0x8022, "%+d"},
    {"High Damp [%]:", u16, 10, 7, 7, 0,    100, 0,   3, 0x8022, "%d"},
    {"Wet/Dry:",       s16, 0,  1, 8, -100, 100, -50, 3, 0x8022, kFunc},
    {"Src:",           u16, 1,  1, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",           s16, 1,  7, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Stereo Vibrato" (type 38)
// clang-format off
constexpr Row kStereoVibrato[] = {
    {"LFO Waveform:",         u8,  7,  2, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Shape:",            s16, 7,  3, 8,  -100, 100,   -50,  3, 0x8022, "%+d"},
    {"LFO Frequency Mod:",    u8,  8,  3, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Frequency [Hz]:",   u16, 8,  4, 8,  1,    230,   50,   5, 0x8026, kFunc},
    {"Src:",                  u16, 9,  4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 10, 2, 8,  -115, 115,   70,   5, 0x8026, kFunc},
    {"MIDI Sync:",            u8,  11, 2, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                  u32, 11, 3, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",            u16, 13, 2, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",                u16, 13, 6, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                  u8,  17, 1, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Depth:",                u16, 14, 4, 7,  0,    100,   40,   3, 0x8022, "%d"},
    {"Src:",                  u16, 15, 3, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 16, 1, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"AUTOFADE Src:",         u16, 3,  5, 6,  0,    37,    4,    0, 0xc020, kFunc},
    {"Fade-In Rate:",         u16, 4,  3, 7,  1,    100,   20,   3, 0x8022, "%d"},
    {"Fade-In Delay [msec]:", u16, 5,  2, 8,  0,    200,   50,   4, 0x8022, "%d0"},
    {"LFO Type:",             u16, 6,  2, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:",  s16, 6,  4, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "St. Auto Fade Mod." (type 39)
// clang-format off
constexpr Row kStereoAutoFadeModulation[] = {
    {"LFO Waveform:",        u8,  7,  3, 1,  0,    1,    1,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 7,  4, 8,  -100, 100,  -50,  3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 8,  4, 4,  -4,   4,    4,    3, 0x8022, kFunc},
    {"LFO Frequency Mod:",   u8,  9,  0, 1,  0,    1,    1,    0, 0x8020, kFunc},
    {"LFO Frequency [Hz]:",  u16, 9,  1, 8,  1,    230,  5,    5, 0x8026, kFunc},
    {"Src:",                 u16, 10, 1, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 10, 7, 8,  -115, 115,  54,   5, 0x8026, kFunc},
    {"L Delay Time [msec]:", u32, 11, 7, 13, 0,    5000, 4000, 5, 0x8026, kFunc},
    {"R Delay Time [msec]:", u32, 13, 4, 13, 0,    5000, 4000, 5, 0x8026, kFunc},
    {"Depth:",               u16, 15, 1, 8,  0,    200,  15,   3, 0x8022, "%d"},
    {"Feedback:",            s16, 16, 1, 8,  -100, 100,  50,   3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 17, 1, 7,  0,    100,  0,    3, 0x8022, "%d"},
    {"Wet/Dry Mod:",         u8,  18, 0, 1,  0,    1,    1,    0, 0x8020, kFunc},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,  5,    3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,  45,   3, 0x8022, "%+d"},
    {"AUTOFADE Src:",        u16, 3,  6, 6,  0,    37,   4,    0, 0xc020, kFunc},
    {"Rate:",                u16, 4,  4, 7,  1,    100,  20,   3, 0x8022, "%d"},
    {"Fade-In Dly[ms]:",     u16, 5,  3, 8,  0,    200,  50,   4, 0x8022, "%d0"},
    {"CmnLFO Offset [deg]:", s16, 6,  5, 6,  -18,  18,   0,    3, 0x8022, kFunc},
    {"LFO Type:",            u16, 6,  3, 2,  0,    2,    0,    0, 0x8020, kFunc},
};
// clang-format on
// "Stereo Tremolo" (type 44)
// clang-format off
constexpr Row kStereoTremolo[] = {
    {"LFO Waveform:",        u16, 3,  5, 3,  0,    4,     2,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 4,  0, 8,  -100, 100,   -50,  3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 5,  0, 6,  -18,  18,    9,    3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 6,  6, 8,  1,    230,   170,  5, 0x8026, kFunc},
    {"Src:",                 u16, 7,  6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 8,  4, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u16, 9,  4, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 9,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 11, 4, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 12, 0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  15, 3, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Depth:",               u16, 12, 6, 7,  0,    100,   40,   3, 0x8022, "%d"},
    {"Src:",                 u16, 13, 5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 14, 3, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 5,  6, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 6,  0, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "St. Env. Tremolo" (type 45)
// clang-format off
constexpr Row kStereoEnvTremolo[] = {
    {"Envelope Sens:",       u16, 3,  5, 7, 0,    100, 100, 3, 0x8022, "%d"},
    {"Envelope Shape:",      s16, 4,  4, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"LFO Waveform:",        u16, 5,  4, 2, 0,    2,   0,   0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 5,  6, 8, -100, 100, -50, 3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 6,  6, 6, -18,  18,  0,   3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 7,  4, 8, 1,    230, 190, 5, 0x8026, kFunc},
    {"Envelope Amount[Hz]:", s16, 8,  4, 8, -115, 115, -85, 5, 0x8026, kFunc},
    {"Depth:",               u16, 9,  4, 7, 0,    100, 60,  3, 0x8022, "%d"},
    {"Envelope Amount:",     s16, 10, 3, 8, -100, 100, 30,  3, 0x8022, "%+d"},
    {"Wet/Dry:",             u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Stereo Auto Pan" (type 46)
// clang-format off
constexpr Row kStereoAutoPan[] = {
    {"LFO Waveform:",        u8,  3,  5, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 3,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 4,  6, 6,  -18,  18,    9,    3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 6,  4, 8,  1,    230,   50,   5, 0x8026, kFunc},
    {"Src:",                 u16, 7,  4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 8,  2, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u16, 9,  2, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 9,  3, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 11, 2, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 11, 6, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  15, 1, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Depth:",               u16, 12, 4, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"Src:",                 u16, 13, 3, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 14, 1, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 5,  4, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 5,  6, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "St. Phaser + Trml" (type 47)
// clang-format off
constexpr Row kStereoPhaserTremolo[] = {
    {"Type:",                u16, 4,  5, 3,  0,    5,     1,    3, 0x8020, kFunc},
    {"LFO Phase [degree]:",  s16, 5,  0, 3,  -2,   2,     2,    3, 0x8022, kFunc},
    {"LFO Frequency [Hz]:",  u16, 5,  3, 8,  1,    230,   25,   5, 0x8026, kFunc},
    {"Src:",                 u16, 6,  3, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 7,  1, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u16, 8,  1, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 8,  2, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 10, 1, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 10, 5, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  19, 5, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Phaser Manual:",       u16, 11, 3, 7,  0,    100,   90,   3, 0x8022, "%d"},
    {"Phaser Depth:",        u16, 12, 2, 6,  0,    50,    15,   3, 0x8022, kFunc},
    {"Src:",                 u16, 13, 0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 13, 6, 7,  -50,  50,    0,    3, 0x8022, kFunc},
    {"Resonance:",           s16, 14, 5, 7,  -50,  50,    20,   3, 0x8022, kFunc},
    {"Phaser Wet/Dry:",      s16, 15, 4, 7,  -50,  50,    25,   3, 0x8022, kFunc},
    {"Tremolo Shape:",       s16, 16, 3, 7,  -50,  50,    25,   3, 0x8022, kFunc},
    {"Tremolo Depth:",       u16, 17, 2, 6,  0,    50,    50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 18, 0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 18, 6, 7,  -50,  50,    0,    3, 0x8022, kFunc},
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 3,  5, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 3,  7, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "Organ Vib/Chorus" (type 53)
// clang-format off
constexpr Row kOrganChorusVibrato[] = {
    {"Input Trim:",   u16, 2,  6, 7, 0,    100, 100, 3, 0x8022, "%d"},
    {"Control Mode:", u16, 3,  5, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Preset Type:",  u16, 3,  6, 3, 0,    5,   0,   3, 0x8022, kFunc},
    {"Src:",          u16, 4,  1, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 4,  7, 4, -5,   5,   0,   1, 0x8022, "%+d"},
    {"Custom Mix:",   u16, 5,  3, 7, 0,    100, 0,   3, 0x8022, kFunc},
    {"Src:",          u16, 6,  2, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 7,  0, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Custom Depth:", u16, 8,  0, 7, 0,    100, 25,  3, 0x8022, "%d"},
    {"Src:",          u16, 8,  7, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 9,  5, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Custom Speed:", u16, 10, 5, 8, 1,    230, 180, 3, 0x8026, kFunc},
    {"Src:",          u16, 11, 5, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 12, 3, 8, -115, 115, 0,   5, 0x8026, kFunc},
    {"Wet/Dry:",      u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",          u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Rotary Speaker" (type 54)
// clang-format off
constexpr Row kRotarySpeaker[] = {
    {"Mode Switch:",        u8,  3,  5, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Src:",                u16, 3,  6, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Sw:",                 u8,  4,  4, 1, 0,    1,   1,   0, 0x8020, kFunc},
    {"Speed Switch:",       u8,  4,  5, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Src:",                u16, 4,  6, 6, 0,    37,  10,  0, 0xc020, kFunc},
    {"Sw:",                 u8,  5,  4, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Manual Speed Ctrl:",  u16, 5,  5, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Rotor Acceleration:", u16, 8,  2, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Rotor Ratio:",        u16, 9,  1, 8, 49,   200, 100, 4, 0x8026, kFunc},
    {"Horn Acceleration:",  u16, 6,  3, 7, 0,    100, 52,  3, 0x8022, "%d"},
    {"Horn Ratio:",         u16, 7,  2, 8, 49,   200, 100, 4, 0x8026, kFunc},
    {"Horn/Rotor Balance:", u16, 10, 1, 7, 0,    100, 50,  3, 0x8022, kFunc},
    {"Mic Distance:",       u16, 11, 0, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Mic Spread:",         u16, 11, 7, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Wet/Dry:",            u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Rotary SpeakerOD" (type 164)
// clang-format off
constexpr Row kRotarySpeakerOD[] = {
    {"Overdrive:",          u8,  3,  5, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Src:",                u16, 3,  6, 6, 0,    37,  11,  0, 0xc020, kFunc},
    {"Sw:",                 u8,  4,  4, 1, 0,    1,   1,   0, 0x8020, kFunc},
    {"Overdrive Gain:",     u16, 4,  5, 7, 0,    100, 30,  3, 0x8022, "%d"},
    {"Overdrive Level:",    u16, 5,  4, 7, 0,    100, 30,  3, 0x8022, "%d"},
    {"Overdrive Tone:",     u16, 6,  3, 4, 0,    15,  5,   2, 0x8022, "%d"},
    {"Speaker Simulator:",  u8,  6,  7, 1, 0,    1,   1,   0, 0x8020, kFunc},
    {"Mode Switch:",        u8,  7,  0, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Src:",                u16, 7,  1, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Sw:",                 u8,  7,  7, 1, 0,    1,   1,   0, 0x8020, kFunc},
    {"Speed Switch:",       u8,  8,  0, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Src:",                u16, 8,  1, 6, 0,    37,  10,  0, 0xc020, kFunc},
    {"Sw:",                 u8,  8,  7, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"ManualSpeedCtrl:",    u16, 9,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Rotor Acceleration:", u16, 11, 5, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Rotor Ratio:",        u16, 12, 4, 8, 49,   200, 100, 4, 0x8026, kFunc},
    {"Horn Acceleration:",  u16, 9,  6, 7, 0,    100, 52,  3, 0x8022, "%d"},
    {"Horn Ratio:",         u16, 10, 5, 8, 49,   200, 100, 4, 0x8026, kFunc},
    {"Horn/Rotor Balance:", u16, 13, 4, 7, 0,    100, 50,  3, 0x8022, kFunc},
    {"Mic Distance:",       u16, 14, 3, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Mic Spread:",         u16, 15, 2, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Wet/Dry:",            u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Multitap Cho/Delay" (type 29)
// clang-format off
constexpr Row kMultitapChorusDelay[] = {
    {"LFO Frequency [Hz]:",  u16, 4,  5, 6, 1,    63,  42,  5, 0x8026, kFunc},
    {"Tap1(000) [msec]:",    u16, 5,  3, 8, 0,    190, 120, 4, 0x8022, kFunc},
    {"Depth:",               u16, 6,  3, 5, 0,    30,  5,   2, 0x8022, "%d"},
    {"Level:",               u16, 7,  0, 5, 0,    30,  10,  2, 0x8022, "%d"},
    {"Pan:",                 s16, 7,  5, 4, -6,   6,   -6,  1, 0x8022, kFunc},
    {"Tap2(180) [msec]:",    u16, 8,  1, 8, 0,    190, 110, 4, 0x8022, kFunc},
    {"Depth:",               u16, 9,  1, 5, 0,    30,  5,   2, 0x8022, "%d"},
    {"Level:",               u16, 9,  6, 5, 0,    30,  10,  2, 0x8022, "%d"},
    {"Pan:",                 s16, 10, 3, 4, -6,   6,   6,   1, 0x8022, kFunc},
    {"Tap3(090) [msec]:",    u16, 10, 7, 8, 0,    190, 20,  4, 0x8022, kFunc},
    {"Depth:",               u16, 11, 7, 5, 0,    30,  15,  2, 0x8022, "%d"},
    {"Level:",               u16, 12, 4, 5, 0,    30,  30,  2, 0x8022, "%d"},
    {"Pan:",                 s16, 13, 1, 4, -6,   6,   -3,  1, 0x8022, kFunc},
    {"Tap4(270) [msec]:",    u16, 13, 5, 8, 0,    190, 20,  4, 0x8022, kFunc},
    {"Depth:",               u16, 14, 5, 5, 0,    30,  15,  2, 0x8022, "%d"},
    {"Level:",               u16, 15, 2, 5, 0,    30,  30,  2, 0x8022, "%d"},
    {"Pan:",                 s16, 15, 7, 4, -6,   6,   3,   1, 0x8022, kFunc},
    {"Tap1 Feedback:",       s16, 16, 3, 8, -100, 100, 20,  3, 0x8022, "%+d"},
    {"Amt:",                 s16, 18, 1, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Wet/Dry:",             u16, 0,  1, 7, 0,    100, 50,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Src:",                 u16, 17, 3, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"LFO1 Type",            u16, 3,  5, 2, 0,    2,   0,   0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 3,  7, 6, -18,  18,  0,   3, 0x8022, kFunc},
};
// clang-format on
// "Multitap Cho/Delay" (type 161)
// clang-format off
constexpr Row kMultitapChorusDelayDouble[] = {
    {"LFO Frequency [Hz]:", u16, 3,  5, 6, 1,    63,  42,  5, 0x8026, kFunc},
    {"Wet/Dry:",            u16, 0,  1, 7, 0,    100, 50,  3, 0x8022, kFunc},
    {"Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Tap6(300) [msec]:",   u16, 14, 3, 9, 0,    290, 20,  4, 0x8022, kFunc},
    {"Tap1(000) [msec]:",   u16, 4,  3, 9, 0,    290, 130, 4, 0x8022, kFunc},
    {"Tap3(060) [msec]:",   u16, 8,  3, 9, 0,    290, 30,  4, 0x8022, kFunc},
    {"Tap5(120) [msec]:",   u16, 12, 3, 9, 0,    290, 20,  4, 0x8022, kFunc},
    {"Tap2(180) [msec]:",   u16, 6,  3, 9, 0,    290, 120, 4, 0x8022, kFunc},
    {"Tap4(240) [msec]:",   u16, 10, 3, 9, 0,    290, 30,  4, 0x8022, kFunc},
    {"Depth:",              u16, 15, 4, 5, 0,    30,  10,  2, 0x8022, "%d"},
    {"Depth:",              u16, 5,  4, 5, 0,    30,  0,   2, 0x8022, "%d"},
    {"Depth:",              u16, 9,  4, 5, 0,    30,  15,  2, 0x8022, "%d"},
    {"Depth:",              u32, 13, 4, 5, 0,    30,  10,  2, 0x8022, "%d"},
    {"Depth:",              u32, 7,  4, 5, 0,    30,  0,   2, 0x8022, "%d"},
    {"Depth:",              u16, 11, 4, 5, 0,    30,  15,  2, 0x8022, "%d"},
    {"Status:",             u16, 16, 1, 2, 0,    3,   0,   0, 0x8020, kFunc},
    {"Status:",             u16, 6,  1, 2, 0,    3,   3,   0, 0x8020, kFunc},
    {"Status:",             u16, 10, 1, 2, 0,    3,   0,   0, 0x8020, kFunc},
    {"Status:",             u16, 14, 1, 2, 0,    3,   0,   0, 0x8020, kFunc},
    {"Status:",             u16, 8,  1, 2, 0,    3,   3,   0, 0x8020, kFunc},
    {"Status:",             u16, 12, 1, 2, 0,    3,   0,   0, 0x8020, kFunc},
    {"Tap1 Feedback:",      s16, 16, 5, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Amt:",                s16, 18, 3, 8, -100, 100, 25,  3, 0x8022, "%+d"},
    {"Panning Preset:",     u16, 16, 3, 2, 0,    3,   3,   1, 0x8022, kFunc},
    {"Src:",                u16, 17, 5, 6, 0,    37,  10,  0, 0xc020, kFunc},
};
// clang-format on
// "U-VIBE" (type 173)
// clang-format off
constexpr Row kUniVibe[] = {
    {"Speed [Hz]:", u16, 3,  5, 8, 50,   210, 114, 5, 0x8026, kFunc},
    {"Depth:",      u16, 4,  5, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Mix:",        u16, 5,  4, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Wet/Dry:",    u8,  0,  1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",        u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Src:",        u16, 6,  3, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 7,  1, 8, -105, 105, 0,   5, 0x8026, kFunc},
    {"Src:",        u16, 8,  1, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 8,  7, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Src:",        u16, 9,  7, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 10, 5, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Orange Phaser" (type 174)
// clang-format off
constexpr Row kOrangePhaser[] = {
    {"Speed [Hz]:", u16, 3, 5, 8, 5,    210, 50,  5, 0x8026, kFunc},
    {"Depth:",      u16, 4, 5, 7, 0,    100, 100, 3, 0x8022, "%d"},
    {"Resonance:",  u16, 5, 4, 7, 0,    100, 26,  3, 0x8022, "%d"},
    {"Manual:",     u16, 6, 3, 7, 0,    99,  44,  3, 0x8022, "%d"},
    {"Wet/Dry:",    u8,  0, 1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",        u16, 1, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 1, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Src:",        u16, 7, 2, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 8, 0, 8, -105, 105, 0,   5, 0x8026, kFunc},
    {"Src:",        u16, 9, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 9, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Small Phaser" (type 175)
// clang-format off
constexpr Row kSmallPhaser[] = {
    {"Speed [Hz]:", u16, 3, 5, 8, 5,    210, 50,  5, 0x8026, kFunc},
    {"Color:",      u8,  4, 5, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Wet/Dry:",    u8,  0, 1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",        u8,  1, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 1, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Src:",        u16, 4, 6, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",        s16, 5, 4, 8, -105, 105, 0,   5, 0x8026, kFunc},
};
// clang-format on
// "Vintage Chorus" (type 176)
// clang-format off
constexpr Row kClassicChorus[] = {
    {"Speed [Hz]:",  u16, 3, 5, 8, 5,    210, 24, 5, 0x8026, kFunc},
    {"Depth:",       u16, 4, 5, 7, 0,    100, 58, 3, 0x8022, "%d"},
    {"Manual:",      u16, 5, 4, 7, 0,    99,  0,  3, 0x8022, "%d"},
    {"Output Mode:", u8,  6, 3, 1, 0,    1,   0,  0, 0x8020, kFunc},
    {"Wet/Dry:",     u8,  0, 1, 7, 0,    100, 50, 3, 0x8022, kFunc},
    {"Src:",         u16, 1, 0, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",         s16, 1, 6, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"Src:",         u16, 6, 4, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",         s16, 7, 2, 8, -105, 105, 0,  5, 0x8026, kFunc},
    {"Src:",         u16, 8, 2, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",         s16, 9, 0, 8, -100, 100, 0,  3, 0x8022, "%+d"},
};
// clang-format on
// "Vintage Flanger" (type 177)
// clang-format off
constexpr Row kClassicFlanger[] = {
    {"Speed [Hz]:",       u16, 3,  5, 8, 5,    210, 7,  5, 0x8026, kFunc},
    {"Depth:",            u16, 4,  5, 7, 0,    100, 71, 3, 0x8022, "%d"},
    {"Resonance:",        u16, 5,  4, 7, 0,    100, 35, 3, 0x8022, "%d"},
    {"Manual:",           u16, 6,  3, 7, 0,    99,  74, 3, 0x8022, "%d"},
    {"LFO Reset Source:", u16, 7,  2, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Reset Offset:",     u16, 8,  0, 7, 0,    100, 0,  3, 0x8022, "%d"},
    {"Wet/Dry:",          u8,  0,  1, 7, 0,    100, 57, 3, 0x8022, kFunc},
    {"Src:",              u16, 1,  0, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",              s16, 1,  6, 8, -100, 100, 0,  3, 0x8022, "%+d"},
    {"Src:",              u16, 8,  7, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",              s16, 9,  5, 8, -105, 105, 0,  5, 0x8026, kFunc},
    {"Src:",              u16, 10, 5, 6, 0,    37,  0,  0, 0xc020, kFunc},
    {"Amt:",              s16, 11, 3, 8, -100, 100, 0,  3, 0x8022, "%+d"},
};
// clang-format on
// "TEX Tremolo" (type 178)
// clang-format off
constexpr Row kTexTremolo[] = {
    {"Speed [Hz]:",   u16, 3, 5, 8, 5,    210, 194, 5, 0x8026, kFunc},
    {"Depth:",        u16, 4, 5, 7, 0,    100, 42,  3, 0x8022, "%d"},
    {"Spread:",       u16, 5, 4, 7, 0,    100, 0,   3, 0x8022, "%d"},
    {"Level Adjust:", u16, 6, 3, 7, 0,    99,  44,  3, 0x8022, "%d"},
    {"Wet/Dry:",      u8,  0, 1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",          u16, 1, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 1, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Src:",          u16, 7, 2, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 8, 0, 8, -105, 105, 0,   5, 0x8026, kFunc},
    {"Src:",          u16, 9, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",          s16, 9, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Black Chorus" (type 189)
// clang-format off
constexpr Row kBlackChorus[] = {
    {"Speed [Hz]:",  u16, 3, 5, 8, 5,    210, 40,  5, 0x8026, kFunc},
    {"Intensity:",   u16, 4, 5, 7, 0,    99,  65,  3, 0x8022, kFunc},
    {"Mode:",        u8,  5, 4, 2, 0,    2,   0,   0, 0x8020, kFunc},
    {"Width:",       u16, 5, 6, 7, 0,    100, 58,  3, 0x8022, "%d"},
    {"Input Gain:",  u16, 6, 5, 7, 0,    99,  29,  3, 0x8022, kFunc},
    {"Output Mode:", u8,  7, 4, 1, 0,    1,   1,   0, 0x8020, kFunc},
    {"Wet/Dry:",     u8,  0, 1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",         u8,  1, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",         s16, 1, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Src:",         u16, 7, 5, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",         s16, 8, 3, 8, -105, 105, 0,   5, 0x8026, kFunc},
};
// clang-format on
// "L/C/R Delay" (type 55)
// clang-format off
constexpr Row kLCRDelay[] = {
    {"L Delay Time [msec]:",  u32, 3,  5, 12, 0,    2730, 600,  4, 0x8022, "%d"},
    {"Level:",                u16, 5,  1, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"C Delay Time [msec]:",  u32, 5,  7, 12, 0,    2730, 1000, 4, 0x8022, "%d"},
    {"Level:",                u16, 7,  3, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"R Delay Time [msec]:",  u32, 8,  1, 12, 0,    2730, 400,  4, 0x8022, "%d"},
    {"Level:",                u16, 9,  5, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"Feedback (C Delay):",   s16, 10, 3, 8,  -100, 100,  10,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 11, 3, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 12, 1, 8,  -100, 100,  0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u32, 13, 1, 7,  0,    100,  0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 14, 0, 7,  0,    100,  0,    3, 0x8022, "%d"},
    {"Src:",                  u32, 14, 7, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 15, 5, 8,  -100, 100,  0,    3, 0x8022, "%+d"},
    {"Spread:",               u32, 16, 5, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"Wet/Dry:",              u32, 0,  1, 7,  0,    100,  50,   3, 0x8022, kFunc},
    {"Src:",                  u32, 1,  0, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,  0,    3, 0x8022, "%+d"},
};
// clang-format on
// "L/C/R Long Delay" (type 165)
// clang-format off
constexpr Row kLCRLongDelay[] = {
    {"L Delay Time [msec]:",  u32, 3,  5, 13, 0,    5460, 1600, 4, 0x8022, "%d"},
    {"Level:",                u16, 5,  2, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"C Delay Time [msec]:",  u32, 6,  0, 13, 0,    5460, 2000, 4, 0x8022, "%d"},
    {"Level:",                u16, 7,  5, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"R Delay Time [msec]:",  u32, 8,  3, 13, 0,    5460, 1400, 4, 0x8022, "%d"},
    {"Level:",                u16, 10, 0, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"Feedback (C Delay):",   s16, 10, 6, 8,  -100, 100,  10,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 11, 6, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 12, 4, 8,  -100, 100,  0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u32, 13, 4, 7,  0,    100,  0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 14, 3, 7,  0,    100,  0,    3, 0x8022, "%d"},
    {"Src:",                  u32, 15, 2, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 16, 0, 8,  -100, 100,  0,    3, 0x8022, "%+d"},
    {"Spread:",               u32, 17, 0, 6,  0,    50,   50,   2, 0x8022, "%d"},
    {"Wet/Dry:",              u32, 0,  1, 7,  0,    100,  50,   3, 0x8022, kFunc},
    {"Src:",                  u32, 1,  0, 6,  0,    37,   0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,  0,    3, 0x8022, "%+d"},
};
// clang-format on
// "L/C/R BPM Delay" (type 64)
// clang-format off
constexpr Row kLCRBPMDelay[] = {
    {"BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Src:",                  u8,  18, 4, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"L Delay  Base Note:",   u16, 5,  4, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"Times:",                u16, 6,  0, 6,  1,    32,    3,    2, 0x8022, kFunc},
    {"Level:",                u16, 6,  6, 6,  0,    50,    20,   2, 0x8022, "%d"},
    {"C Delay  Base Note:",   u16, 7,  4, 4,  0,    9,     8,    3, 0x8020, kFunc},
    {"Times:",                u16, 8,  0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Level:",                u16, 8,  6, 6,  0,    50,    20,   2, 0x8022, "%d"},
    {"R Delay  Base Note:",   u16, 9,  4, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"Times:",                u16, 10, 0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Level:",                u16, 10, 6, 6,  0,    50,    20,   2, 0x8022, "%d"},
    {"Time Over?",            u8,  18, 5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Feedback (C Delay):",   s16, 11, 4, 8,  -100, 100,   10,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 12, 4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 13, 2, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 14, 2, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 15, 1, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 16, 0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 16, 6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Spread:",               u16, 17, 6, 6,  0,    50,    50,   2, 0x8022, "%d"},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
};
// clang-format on
// "LCR BPM Long Dly" (type 168)
// clang-format off
constexpr Row kLCRBPMLongDelay[] = {
    {"BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Src:",                  u8,  18, 4, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"L Delay  Base Note:",   u16, 5,  4, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"Times:",                u16, 6,  0, 6,  1,    32,    3,    2, 0x8022, kFunc},
    {"Level:",                u16, 6,  6, 6,  0,    50,    20,   2, 0x8022, "%d"},
    {"C Delay  Base Note:",   u16, 7,  4, 4,  0,    9,     9,    3, 0x8020, kFunc},
    {"Times:",                u16, 8,  0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Level:",                u16, 8,  6, 6,  0,    50,    20,   2, 0x8022, "%d"},
    {"R Delay  Base Note:",   u16, 9,  4, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",                u16, 10, 0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Level:",                u16, 10, 6, 6,  0,    50,    20,   2, 0x8022, "%d"},
    {"Time Over?",            u8,  18, 5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Feedback (C Delay):",   s16, 11, 4, 8,  -100, 100,   10,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 12, 4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 13, 2, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 14, 2, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 15, 1, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 16, 0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 16, 6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Spread:",               u16, 17, 6, 6,  0,    50,    50,   2, 0x8022, "%d"},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
};
// clang-format on
// "Stereo/CrossDelay" (type 56)
// clang-format off
constexpr Row kStereoCrossDelay[] = {
    {"L Delay Time [msec]:",  u32, 3,  6, 14, 0,    13600, 3000, 6, 0x8026, kFunc},
    {"R Delay Time [msec]:",  u32, 5,  4, 14, 0,    13600, 3000, 6, 0x8026, kFunc},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"L Feedback:",           s16, 7,  2, 8,  -100, 100,   15,   3, 0x8022, "%+d"},
    {"R Feedback:",           s16, 10, 0, 8,  -100, 100,   15,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 8,  2, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt L:",                s16, 9,  0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Amt R:",                s16, 11, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 12, 0, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 12, 7, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 13, 6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 14, 4, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Spread:",               s16, 15, 4, 7,  -50,  50,    50,   2, 0x8022, "%+d"},
    {"Stereo/Cross:",         u32, 3,  5, 1,  0,    1,     0,    0, 0x8020, kFunc},
};
// clang-format on
// "St/Cross Long Dly" (type 166)
// clang-format off
constexpr Row kStereoCrossLongDelay[] = {
    {"L Delay Time [msec]:",  u32, 3,  6, 15, 0,    27300, 8000, 6, 0x8026, kFunc},
    {"R Delay Time [msec]:",  u32, 5,  5, 15, 0,    27300, 8000, 6, 0x8026, kFunc},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"L Feedback:",           s16, 7,  4, 8,  -100, 100,   15,   3, 0x8022, "%+d"},
    {"R Feedback:",           s16, 10, 2, 8,  -100, 100,   15,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 8,  4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt L:",                s16, 9,  2, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Amt R:",                s16, 11, 2, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 12, 2, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 13, 1, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 14, 0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 14, 6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Spread:",               s16, 15, 6, 7,  -50,  50,    50,   2, 0x8022, "%+d"},
    {"Stereo/Cross:",         u8,  3,  5, 1,  0,    1,     0,    0, 0x8020, kFunc},
};
// clang-format on
// "Stereo BPM Delay" (type 65)
// clang-format off
constexpr Row kStereoBPMDelay[] = {
    {"BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Src:",                  u8,  18, 4, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"L Delay  Base Note:",   u16, 5,  4, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"Times:",                u16, 6,  0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Adjust [%]:",           s16, 6,  6, 9,  -250, 250,   0,    4, 0x8026, kFunc},
    {"Time Over? L",          u8,  18, 5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"R Delay  Base Note:",   u16, 7,  7, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"Times:",                u16, 8,  3, 6,  1,    32,    3,    2, 0x8022, kFunc},
    {"Adjust [%]:",           s16, 9,  1, 9,  -250, 250,   0,    4, 0x8026, kFunc},
    {"R",                     u8,  18, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"L Feedback:",           s16, 10, 2, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"R Feedback:",           s16, 13, 0, 8,  -100, 100,   15,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 11, 2, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt L:",                s16, 12, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Amt R:",                s16, 14, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 15, 0, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 15, 7, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 16, 6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 17, 4, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
};
// clang-format on
// "St. BPM Long Dly" (type 169)
// clang-format off
constexpr Row kStereoBPMLongDelay[] = {
    {"BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Src:",                  u8,  18, 4, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"L Delay  Base Note:",   u16, 5,  4, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"Times:",                u16, 6,  0, 6,  1,    32,    1,    4, 0x8022, kFunc},
    {"Adjust [%]:",           s16, 6,  6, 9,  -250, 250,   0,    4, 0x8026, kFunc},
    {"Time Over? L",          u8,  18, 5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"R Delay  Base Note:",   u16, 7,  7, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"Times:",                u16, 8,  3, 6,  1,    32,    3,    2, 0x8022, kFunc},
    {"Adjust [%]:",           s16, 9,  1, 9,  -250, 250,   0,    4, 0x8026, kFunc},
    {"R",                     u8,  18, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"L Feedback:",           s16, 10, 2, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"R Feedback:",           s16, 13, 0, 8,  -100, 100,   15,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 11, 2, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt L:",                s16, 12, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Amt R:",                s16, 14, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 15, 0, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 15, 7, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 16, 6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 17, 4, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
};
// clang-format on
// "St. Multitap Delay" (type 57)
// clang-format off
constexpr Row kStereoMultitapDelay[] = {
    {"Tap1 Time [msec]:",     u32, 3,  7, 14, 0,    13600, 3500, 6, 0x8026, kFunc},
    {"Tap2 Time [msec]:",     u32, 5,  5, 14, 0,    13600, 5000, 6, 0x8026, kFunc},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Feedback (Tap2):",      s16, 8,  2, 8,  -100, 100,   20,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 9,  2, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 10, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 11, 0, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 11, 7, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 12, 6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 13, 4, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Spread:",               s16, 14, 4, 8,  -100, 100,   100,  3, 0x8022, "%+d"},
    {"Src:",                  u16, 15, 4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 16, 2, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Mode:",                 u16, 3,  5, 2,  0,    3,     0,    0, 0x8020, kFunc},
    {"Tap1 Level:",           u16, 7,  3, 7,  0,    100,   30,   3, 0x8022, "%d"},
};
// clang-format on
// "St.BPM Mtap Delay" (type 66)
// clang-format off
constexpr Row kStereoBPMMultitapDelay[] = {
    {"Time Over? 1",          u8,  18, 2, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"2",                     u8,  18, 3, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Feedback (Tap2):",      s16, 9,  1, 8,  -100, 100,   20,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 10, 1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 10, 7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 11, 7, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 12, 6, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 13, 5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 14, 3, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Spread:",               s16, 15, 3, 8,  -100, 100,   100,  3, 0x8022, "%+d"},
    {"Src:",                  u16, 16, 3, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 17, 1, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Mode:",                 u16, 3,  5, 2,  0,    3,     0,    0, 0x8020, kFunc},
    {"Tap1 Level:",           u16, 8,  2, 7,  0,    100,   30,   3, 0x8022, "%d"},
    {"BPM:",                  u32, 3,  7, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Tap1 Base Note:",       u16, 5,  6, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"Tap2 Base Note:",       u16, 7,  0, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"Times:",                u16, 6,  2, 6,  1,    32,    3,    2, 0x8022, kFunc},
    {"Times:",                u16, 7,  4, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                  u8,  18, 1, 1,  0,    1,     0,    0, 0xc020, nullptr},
};
// clang-format on
// "Sequence BPM Dly" (type 63)
// clang-format off
constexpr Row kSequenceDelay[] = {
    {"BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Src:",                  u8,  15, 7, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Rhythm Pattern:",       u16, 5,  4, 5,  0,    20,    12,   0, 0x8020, kFunc},
    {"Feedback:",             s16, 9,  5, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 10, 5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 11, 3, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"High Damp [%]:",        u16, 12, 3, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 13, 2, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Src:",                  u16, 14, 1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 14, 7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Tap1 Pan:",             u16, 6,  1, 7,  0,    100,   0,    3, 0x8022, kFunc},
    {"Tap2 Pan:",             u16, 7,  0, 7,  0,    100,   25,   3, 0x8022, kFunc},
    {"Tap3 Pan:",             u16, 7,  7, 7,  0,    100,   75,   3, 0x8022, kFunc},
    {"Tap4 Pan:",             u16, 8,  6, 7,  0,    100,   100,  3, 0x8022, kFunc},
};
// clang-format on
// "St. Mod Delay" (type 58)
// clang-format off
constexpr Row kStereoModulationDelay[] = {
    {"Modulation Mode:",     u8,  3,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Src:",                 u16, 4,  0, 6,  0,    37,    9,    0, 0xc020, kFunc},
    {"Response:",            u16, 4,  6, 5,  0,    30,    5,    2, 0x8022, "%d"},
    {"LFO Waveform:",        u8,  5,  3, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 5,  4, 8,  -100, 100,   -100, 3, 0x8022, "%+d"},
    {"LFO Frequency [Hz]:",  u16, 7,  4, 8,  1,    230,   16,   5, 0x8026, kFunc},
    {"LFO Dmod Sync:",       u8,  11, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Src:",                 u16, 11, 7, 6,  0,    37,    3,    0, 0xc020, kFunc},
    {"L LFO Phase [deg]:",   s16, 12, 5, 6,  -18,  18,    9,    3, 0x8022, kFunc},
    {"R LFO Phase [deg]:",   s16, 13, 3, 6,  -18,  18,    -9,   3, 0x8022, kFunc},
    {"Depth:",               u16, 14, 1, 8,  0,    200,   70,   3, 0x8022, "%d"},
    {"Depth:",               u16, 15, 1, 8,  0,    200,   70,   3, 0x8022, "%d"},
    {"L Delay [msec]:",      u32, 16, 1, 14, 0,    10000, 3333, 5, 0x8026, kFunc},
    {"R Delay [msec]:",      u32, 17, 7, 14, 0,    10000, 3333, 5, 0x8026, kFunc},
    {"Feedback:",            s16, 19, 5, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"Feedback:",            s16, 20, 5, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"D-mod Modulation:",    u16, 3,  7, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Type:",            u16, 6,  4, 2,  0,    2,     0,    1, 0x8022, kFunc},
    {"CmnLFO Offset [deg]:", s16, 6,  6, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"MIDI Sync:",           u8,  8,  4, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 8,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 10, 4, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 11, 0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  21, 5, 1,  0,    1,     0,    0, 0xc020, nullptr},
};
// clang-format on
// "St.BPM Mod. Delay" (type 67)
// clang-format off
constexpr Row kStereoBPMModulationDelay[] = {
    {"Modulation Mode:",     u8,  3,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Src:",                 u16, 4,  0, 6,  0,    37,    9,    0, 0xc020, kFunc},
    {"Response:",            u16, 4,  6, 5,  0,    30,    5,    2, 0x8022, "%d"},
    {"LFO Waveform:",        u8,  5,  3, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 5,  4, 8,  -100, 100,   -100, 3, 0x8022, "%+d"},
    {"LFO Frequency [Hz]:",  u16, 7,  4, 8,  1,    230,   16,   5, 0x8026, kFunc},
    {"LFO Dmod Sync:",       u8,  11, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Src:",                 u16, 11, 7, 6,  0,    37,    3,    0, 0xc020, kFunc},
    {"L LFO Phase [deg]:",   s16, 12, 5, 6,  -18,  18,    9,    3, 0x8022, kFunc},
    {"R LFO Phase [deg]:",   s16, 13, 3, 6,  -18,  18,    -9,   3, 0x8022, kFunc},
    {"Depth:",               u16, 14, 1, 8,  0,    200,   70,   3, 0x8022, "%d"},
    {"Depth:",               u16, 15, 1, 8,  0,    200,   70,   3, 0x8022, "%d"},
    {"Time Over? L",         u8,  22, 5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"R",                    u8,  22, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Feedback:",            s16, 20, 4, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"Feedback:",            s16, 21, 4, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"D-mod Modulation:",    u16, 3,  7, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Type:",            u16, 6,  4, 2,  0,    2,     0,    1, 0x8022, kFunc},
    {"CmnLFO Offset [deg]:", s16, 6,  6, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"MIDI Sync:",           u8,  8,  4, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 8,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 10, 4, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 11, 0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"BPM(Delay):",          u32, 16, 1, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"L Delay Base Note:",   u16, 18, 0, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"R Delay Base Note:",   u16, 18, 4, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"Times:",               u16, 19, 0, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Times:",               u16, 19, 6, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  22, 4, 1,  0,    1,     0,    0, 0xc020, nullptr},
};
// clang-format on
// "St. Dynamic Delay" (type 59)
// clang-format off
constexpr Row kStereoDynamicDelay[] = {
    {"Control Target:",      u16, 3,  5, 2,  0,    2,     1,    1, 0x8020, kFunc},
    {"Polarity:",            u8,  3,  7, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"Threshold:",           u16, 4,  0, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Attack:",              u16, 5,  6, 7,  1,    100,   20,   3, 0x8022, "%d"},
    {"Release:",             u16, 6,  5, 7,  1,    100,   80,   3, 0x8022, "%d"},
    {"L Delay Time [msec]:", u32, 7,  4, 14, 0,    13600, 4500, 6, 0x8026, kFunc},
    {"R Delay Time [msec]:", u32, 9,  2, 14, 0,    13600, 4000, 5, 0x8026, kFunc},
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Feedback:",            s16, 11, 0, 8,  -100, 100,   40,   3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 12, 0, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Low Damp [%]:",        u16, 12, 7, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"Spread:",              s16, 13, 6, 8,  -100, 100,   100,  3, 0x8022, "%+d"},
    {"Offset:",              u16, 4,  7, 7,  0,    100,   20,   3, 0x8022, "%d"},
};
// clang-format on
// "St. AutoPanningDly" (type 60)
// clang-format off
constexpr Row kStereoAutoPanningDelay[] = {
    {"L Delay Time [msec]:", u32, 3,  5, 14, 0,    13600, 5000, 6, 0x8026, kFunc},
    {"R Delay Time [msec]:", u32, 5,  3, 14, 0,    13600, 4000, 6, 0x8026, kFunc},
    {"L Feedback:",          s16, 7,  1, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"R Feedback:",          s16, 8,  1, 8,  -100, 100,   40,   3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 9,  1, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Low Damp [%]:",        u16, 10, 0, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"LFO Waveform:",        u8,  10, 7, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"LFO Shape:",           s16, 11, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 12, 0, 6,  -18,  18,    9,    3, 0x8022, kFunc},
    {"Panning Freq [Hz]:",   u16, 13, 6, 8,  1,    230,   25,   5, 0x8026, kFunc},
    {"Panning Depth:",       u16, 18, 0, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"Src:",                 u16, 18, 7, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 19, 5, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 12, 6, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 13, 0, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"MIDI Sync:",           u8,  14, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 14, 7, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 16, 6, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 17, 2, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"",                     u8,  20, 5, 1,  0,    1,     0,    0, 0xc020, nullptr},
};
// clang-format on
// "St.BPMAutoPanDly" (type 68)
// clang-format off
constexpr Row kStereoBPMAutoPanningDelay[] = {
    {"Time Over? L",         u8,  21, 5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"R",                    u8,  21, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Feedback:",            s16, 8,  0, 8,  -100, 100,   30,   3, 0x8022, "%+d"},
    {"Feedback:",            s16, 9,  0, 8,  -100, 100,   40,   3, 0x8022, "%+d"},
    {"High Damp [%]:",       u16, 10, 0, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Low Damp [%]:",        u16, 10, 7, 7,  0,    100,   0,    3, 0x8022, "%d"},
    {"LFO Waveform:",        u8,  11, 6, 1,  0,    1,     1,    0, 0x8020, kFunc},
    {"Shape:",               s16, 11, 7, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Phase [degree]:",  s16, 12, 7, 6,  -18,  18,    9,    3, 0x8022, kFunc},
    {"Panning Freq [Hz]:",   u16, 14, 5, 8,  1,    230,   25,   5, 0x8026, kFunc},
    {"Panning Depth:",       u16, 18, 7, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"Src:",                 u16, 19, 6, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 20, 4, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 13, 5, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 13, 7, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"MIDI Sync:",           u8,  15, 5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 15, 6, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 17, 5, 4,  0,    9,     6,    3, 0x8020, kFunc},
    {"Times:",               u16, 18, 1, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                 u8,  21, 4, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"BPM:",                 u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"L Delay  Base Note:",  u16, 5,  4, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"R Delay  Base Note:",  u16, 6,  0, 4,  0,    9,     4,    3, 0x8020, kFunc},
    {"Times:",               u16, 6,  4, 6,  1,    32,    3,    2, 0x8022, kFunc},
    {"Times:",               u16, 7,  2, 6,  1,    32,    1,    2, 0x8022, kFunc},
};
// clang-format on
// "Tape Echo" (type 61)
// clang-format off
constexpr Row kTapeEcho[] = {
    {"Pre Tone:",           u16, 3,  5, 7,  0,     100,  50,    3, 0x8022, "%d"},
    {"Delay(Tap1) [msec]:", u32, 4,  4, 12, 0,     2700, 1200,  4, 0x8022, "%d"},
    {"Src:",                u16, 6,  0, 6,  0,     37,   9,     0, 0xc020, kFunc},
    {"Amt:",                s32, 6,  6, 13, -2700, 2700, -1050, 4, 0x8022, "%+d"},
    {"Input Trim:",         u16, 2,  6, 7,  0,     100,  100,   3, 0x8022, "%d"},
    {"Tap2 Position [%]:",  u16, 8,  3, 7,  0,     100,  66,    3, 0x8022, "%d"},
    {"Tap3 Position [%]:",  u16, 9,  2, 7,  0,     100,  50,    3, 0x8022, "%d"},
    {"Tap1 Level:",         u16, 10, 1, 7,  0,     100,  75,    3, 0x8022, "%d"},
    {"Pan:",                u16, 11, 0, 7,  0,     100,  50,    3, 0x8022, kFunc},
    {"FB Amt:",             s16, 11, 7, 8,  -100,  100,  80,    3, 0x8022, "%+d"},
    {"Tap2 Level:",         u16, 12, 7, 7,  0,     100,  20,    3, 0x8022, "%d"},
    {"Pan:",                u16, 13, 6, 7,  0,     100,  25,    3, 0x8022, kFunc},
    {"FB Amt:",             s16, 14, 5, 8,  -100,  100,  15,    3, 0x8022, "%+d"},
    {"Tap3 Level:",         u16, 15, 5, 7,  0,     100,  20,    3, 0x8022, "%d"},
    {"Pan:",                u16, 16, 4, 7,  0,     100,  75,    3, 0x8022, kFunc},
    {"FB Amt:",             s16, 17, 3, 8,  -100,  100,  20,    3, 0x8022, "%+d"},
    {"Feedback:",           u16, 18, 3, 7,  0,     100,  35,    3, 0x8022, "%d"},
    {"Src:",                u16, 19, 2, 6,  0,     37,   10,    0, 0xc020, kFunc},
    {"Amt:",                s16, 20, 0, 8,  -100,  100,  35,    3, 0x8022, "%+d"},
    {"High Damp [%]:",      u16, 21, 0, 7,  0,     100,  45,    3, 0x8022, "%d"},
    {"Low Damp [%]:",       u16, 21, 7, 7,  0,     100,  25,    3, 0x8022, "%d"},
    {"Saturation:",         u16, 22, 6, 7,  0,     100,  50,    3, 0x8022, "%d"},
    {"Wow Flutter [Hz]:",   u16, 23, 5, 7,  2,     100,  20,    3, 0x8026, kFunc},
    {"Wow Flutter Depth:",  u16, 24, 4, 7,  0,     100,  25,    3, 0x8022, "%d"},
    {"Wet/Dry:",            u16, 0,  1, 7,  0,     100,  35,    3, 0x8022, kFunc},
    {"Src:",                u16, 1,  0, 6,  0,     37,   0,     0, 0xc020, kFunc},
    {"Amt:",                s16, 1,  6, 8,  -100,  100,  0,     3, 0x8022, "%+d"},
};
// clang-format on
// "Tape Echo BPM" (type 69)
// clang-format off
constexpr Row kTapeEchoBPM[] = {
    {"Pre Tone:",          u16, 3,  5, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"BPM (Delay):",       u32, 4,  4, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Tap1 Delay Note:",   u16, 6,  3, 4,  0,    9,     8,    3, 0x8020, kFunc},
    {"Times:",             u16, 6,  7, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Tap1 Dmod Src:",     u16, 7,  5, 6,  0,    37,    9,    0, 0xc020, kFunc},
    {"Tap1 Dmod Note:",    u16, 8,  3, 4,  0,    9,     2,    3, 0x8020, kFunc},
    {"Times:",             u16, 8,  7, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Input Trim:",        u16, 2,  6, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"Tap2 Position [%]:", u16, 9,  5, 7,  0,    100,   66,   3, 0x8022, "%d"},
    {"Tap3 Position [%]:", u16, 10, 4, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Tap1 Level:",        u16, 11, 3, 7,  0,    100,   75,   3, 0x8022, "%d"},
    {"Pan:",               u16, 12, 2, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"FB Amt:",            s16, 13, 1, 8,  -100, 100,   80,   3, 0x8022, "%+d"},
    {"Tap2 Level:",        u16, 14, 1, 7,  0,    100,   20,   3, 0x8022, "%d"},
    {"Pan:",               u16, 15, 0, 7,  0,    100,   25,   3, 0x8022, kFunc},
    {"FB Amt:",            s16, 15, 7, 8,  -100, 100,   15,   3, 0x8022, "%+d"},
    {"Tap3 Level:",        u16, 16, 7, 7,  0,    100,   20,   3, 0x8022, "%d"},
    {"Pan:",               u16, 17, 6, 7,  0,    100,   75,   3, 0x8022, kFunc},
    {"FB Amt:",            s16, 18, 5, 8,  -100, 100,   20,   3, 0x8022, "%+d"},
    {"Feedback:",          u16, 19, 5, 7,  0,    100,   35,   3, 0x8022, "%d"},
    {"Src:",               u16, 20, 4, 6,  0,    37,    10,   0, 0xc020, kFunc},
    {"Amt:",               s16, 21, 2, 8,  -100, 100,   35,   3, 0x8022, "%+d"},
    {"High Damp [%]:",     u16, 22, 2, 7,  0,    100,   45,   3, 0x8022, "%d"},
    {"Low Damp [%]:",      u16, 23, 1, 7,  0,    100,   25,   3, 0x8022, "%d"},
    {"Saturation:",        u16, 24, 0, 7,  0,    100,   50,   3, 0x8022, "%d"},
    {"Wow Flutter [Hz]:",  u16, 24, 7, 7,  2,    100,   20,   3, 0x8022, kFunc},
    {"Wow Flutter Depth:", u16, 25, 6, 7,  0,    100,   25,   3, 0x8022, "%d"},
    {"Wet/Dry:",           u16, 0,  1, 7,  0,    100,   35,   3, 0x8022, kFunc},
    {"Src:",               u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",               s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Time Over?",         u8,  26, 6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Src:",               u8,  26, 5, 1,  0,    1,     0,    0, 0xc020, nullptr},
};
// clang-format on
// "Echo Plus" (type 179)
// clang-format off
constexpr Row kEchoPlus[] = {
    {"Time [ms]:",            u32, 3,  5, 12, 0,     2700, 315, 4, 0x8022, "%d"},
    {"Feedback:",             u8,  5,  1, 7,  0,     100,  38,  3, 0x8022, "%d"},
    {"Tone:",                 u16, 6,  0, 7,  0,     99,   64,  3, 0x8022, "%d"},
    {"Low Damp [%]:",         u16, 6,  7, 7,  0,     100,  19,  3, 0x8022, "%d"},
    {"Src:",                  u16, 7,  6, 6,  0,     37,   0,   0, 0xc020, kFunc},
    {"Input Level Dmod [%]:", s16, 8,  4, 8,  -100,  100,  0,   3, 0x8022, "%+d"},
    {"Wet/Dry:",              u8,  0,  1, 7,  0,     100,  25,  3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,     37,   0,   0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100,  100,  0,   3, 0x8022, "%+d"},
    {"Src:",                  u16, 9,  4, 6,  0,     37,   0,   0, 0xc020, kFunc},
    {"Amt:",                  s32, 10, 2, 13, -2700, 2700, 0,   4, 0x8022, "%+d"},
    {"Src:",                  u16, 11, 7, 6,  0,     37,   0,   0, 0xc020, kFunc},
    {"Amt:",                  s16, 12, 5, 8,  -100,  100,  0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Hold Delay" (type 167)
// clang-format off
constexpr Row kHoldDelay[] = {
    {"REC Control Src:",    u16, 8,  4, 6,  0,    37,    10,   0, 0xc020, kFunc},
    {"Manual REC Control:", u8,  10, 0, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"RST Control Src:",    u16, 9,  2, 6,  0,    37,    11,   0, 0xc020, kFunc},
    {"Manual RST Control:", u8,  10, 1, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Pan:",                s16, 10, 2, 8,  -100, 100,   0,    3, 0x8022, kFunc},
    {"Src:",                u16, 11, 2, 6,  0,    37,    9,    0, 0xc020, kFunc},
    {"Amt:",                s16, 12, 0, 8,  -100, 100,   100,  3, 0x8022, "%+d"},
    {"Wet/Dry:",            u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Loop Time [msec]:",   u32, 13, 2, 14, 0,    10800, 0,    5, 0x8022, kFunc},
    {"Loop BPM Sync:",      u8,  5,  2, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                u32, 5,  3, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Loop Base Note:",     u16, 7,  2, 4,  0,    9,     9,    3, 0x8020, kFunc},
    {"Times:",              u16, 7,  6, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                u8,  13, 0, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Time Over?",          u8,  13, 1, 1,  0,    1,     0,    0, 0x8020, kFunc},
};
// clang-format on
// "Auto Reverse" (type 62)
// clang-format off
constexpr Row kAutoReverse[] = {
    {"Rec Mode:",            u8,  3, 5, 1, 0,    1,   0,   0, 0x8020, kFunc},
    {"Envelope Select:",     u8,  4, 7, 1, 0,    1,   1,   1, 0x8020, kFunc},
    {"Src:",                 u16, 5, 0, 6, 0,    37,  1,   1, 0xc020, kFunc},
    {"Threshold:",           u16, 5, 6, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Direct Mix:",          u16, 7, 4, 2, 0,    2,   0,   0, 0x8020, kFunc},
    {"Wet/Dry:",             u16, 0, 1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",                 u16, 1, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",                 s16, 1, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
    {"Reverse Time [msec]:", u16, 3, 6, 9, 20,   354, 354, 4, 0x8022, kFunc},
    {"Response:",            u16, 6, 5, 7, 0,    100, 10,  3, 0x8022, "%d"},
};
// clang-format on
// "Scratch" (type 42)
// clang-format off
constexpr Row kScratch[] = {
    {"Scratch Source:",  u16, 3, 5, 6, 0,    37,  10,  0, 0xc020, kFunc},
    {"Response:",        u16, 4, 3, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Envelope Select:", u8,  5, 2, 1, 0,    1,   1,   1, 0x8020, kFunc},
    {"Src:",             u16, 5, 3, 6, 0,    37,  1,   1, 0xc020, kFunc},
    {"Threshold:",       u16, 6, 1, 7, 0,    100, 50,  3, 0x8022, "%d"},
    {"Response:",        u16, 7, 0, 7, 0,    100, 10,  3, 0x8022, "%d"},
    {"Direct Mix:",      u16, 7, 7, 2, 0,    2,   0,   0, 0x8020, kFunc},
    {"Wet/Dry:",         u16, 0, 1, 7, 0,    100, 100, 3, 0x8022, kFunc},
    {"Src:",             u16, 1, 0, 6, 0,    37,  0,   0, 0xc020, kFunc},
    {"Amt:",             s16, 1, 6, 8, -100, 100, 0,   3, 0x8022, "%+d"},
};
// clang-format on
// "Grain Shifter" (type 43)
// clang-format off
constexpr Row kGrainShifter[] = {
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Type:",            u16, 3,  5, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 3,  7, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"LFO SampleCycle[Hz]:", u16, 4,  5, 8,  1,    230,   190,  5, 0x8026, kFunc},
    {"Src:",                 u16, 5,  5, 6,  0,    37,    9,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 6,  3, 8,  -115, 115,   70,   5, 0x8022, kFunc},
    {"MIDI Sync:",           u8,  7,  3, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 7,  4, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 9,  3, 4,  0,    9,     4,    3, 0x8022, kFunc},
    {"Times:",               u16, 9,  7, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"LFO Sync Src:",        u16, 10, 5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Duration:",            u16, 11, 3, 7,  0,    100,   35,   3, 0x8022, "%d"},
    {"Src:",                 u16, 12, 2, 6,  0,    37,    9,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 13, 0, 8,  -100, 100,   -20,  3, 0x8022, "%+d"},
    {"Src:",                 u8,  14, 0, 1,  0,    1,     0,    0, 0xc020, nullptr},
};
// clang-format on
// "Doppler" (type 41)
// clang-format off
constexpr Row kDoppler[] = {
    {"LFO Mode:",            u8,  4,  5, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"Src:",                 u16, 4,  7, 6,  0,    37,    1,    0, 0xc020, kFunc},
    {"LFO Frequency [Hz]:",  u16, 5,  5, 8,  1,    230,   10,   5, 0x8026, kFunc},
    {"Src:",                 u16, 6,  5, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 7,  3, 8,  -115, 115,   0,    5, 0x8026, kFunc},
    {"MIDI Sync:",           u8,  8,  3, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                 u32, 8,  4, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",           u16, 10, 3, 4,  0,    9,     9,    3, 0x8020, kFunc},
    {"Times:",               u16, 10, 7, 6,  1,    32,    2,    2, 0x8022, kFunc},
    {"Src:",                 u8,  17, 0, 1,  0,    1,     0,    0, 0xc020, nullptr},
    {"Pitch Depth:",         u16, 11, 5, 7,  0,    100,   40,   3, 0x8022, "%d"},
    {"Src:",                 u16, 12, 4, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 13, 2, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Pan Depth:",           s16, 14, 2, 8,  -100, 100,   100,  3, 0x8022, "%+d"},
    {"Src:",                 u16, 15, 2, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 16, 0, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, kFunc},
    {"Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"LFO Dmod Sync:",       u8,  4,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"LFO Type:",            u16, 3,  5, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:", s16, 3,  7, 6,  -18,  18,    0,    3, 0x8022, kFunc},
};
// clang-format on
// "2Voice Resonator" (type 40)
// clang-format off
constexpr Row kTwoVoiceResonator[] = {
    {"Control Mode:",         u16, 3,  5, 2,  0,    2,     1,    0, 0x8020, kFunc},
    {"LFO/D-mod Invert:",     u8,  3,  7, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"D-mod Src:",            u16, 4,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Trim:",                 u16, 2,  6, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"LFO Frequency [Hz]:",   u16, 5,  6, 8,  1,    230,   10,   5, 0x8026, kFunc},
    {"Mod. Depth:",           s16, 10, 0, 8,  -100, 100,   90,   3, 0x8022, "%+d"},
    {"Voice1:    Pitch:",     u16, 11, 0, 7,  0,    107,   79,   3, 0x8022, kFunc},
    {"Voice2:    Pitch:",     u16, 15, 5, 7,  0,    107,   84,   3, 0x8022, kFunc},
    {"Voice1:    Resonance:", s16, 12, 3, 8,  -100, 100,   -90,  3, 0x8022, "%+d"},
    {"Voice2:    Resonance:", s16, 17, 0, 8,  -100, 100,   90,   3, 0x8022, "%+d"},
    {"High Damp[%]:",         u16, 13, 3, 7,  0,    100,   10,   3, 0x8022, "%d"},
    {"High Damp[%]:",         u16, 18, 0, 7,  0,    100,   10,   3, 0x8022, "%d"},
    {"Level:",                u16, 14, 2, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"Level:",                u16, 18, 7, 7,  0,    100,   100,  3, 0x8022, "%d"},
    {"Pan:",                  s16, 15, 1, 4,  -6,   6,     -6,   1, 0x8022, kFunc},
    {"Pan:",                  s16, 19, 6, 4,  -6,   6,     6,    1, 0x8022, kFunc},
    {"Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, kFunc},
    {"Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, kFunc},
    {"Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, "%+d"},
    {"Fine [cents]:",         s16, 11, 7, 4,  -5,   5,     0,    2, 0x8022, kFunc},
    {"Fine [cents]:",         s16, 16, 4, 4,  -5,   5,     0,    2, 0x8022, kFunc},
    {"LFO Type:",             u16, 4,  6, 2,  0,    2,     0,    0, 0x8020, kFunc},
    {"CmnLFO Offset [deg]:",  s16, 5,  0, 6,  -18,  18,    0,    3, 0x8022, kFunc},
    {"MIDI Sync:",            u8,  6,  6, 1,  0,    1,     0,    0, 0x8020, kFunc},
    {"BPM:",                  u32, 6,  7, 15, 3999, 30000, 3999, 6, 0x8026, kFunc},
    {"Base Note:",            u16, 8,  6, 4,  0,    9,     9,    3, 0x8020, kFunc},
    {"Times:",                u16, 9,  2, 6,  1,    32,    1,    2, 0x8022, kFunc},
    {"Src:",                  u8,  20, 2, 1,  0,    1,     0,    0, 0xc020, nullptr},
};
// clang-format on
// clang-format off
constexpr uint32_t kLCRDelayWords[] = {
    0xc000, 0xe000, 0xf000, 0x40000000, 0x60000000, 0x40000000, 0x7fffffff, 0xff800001, 0x7fffffff,
    0x7fffffff, 0x40000000, 0x60000000, 0x40000000, 0, 0x7fffffff, 0x7f800000, 0x7ff80000
};
// clang-format on
// clang-format off
constexpr uint32_t kLCRLongDelayWords[] = {
    0xc000, 0xe000, 0xf000, 0x40000000, 0x60000000, 0x40000000, 0x7fffffff, 0xff800001, 0x7fffffff,
    0x7fffffff, 0x40000000, 0x60000000, 0x40000000, 0, 0x7fffffff, 0x7f800000, 0x7ff80000
};
// clang-format on
// clang-format off
constexpr uint32_t kLCRBPMDelayWords[] = {
    0xc000, 0xe000, 0xf000, 0x40000000, 0x60000000, 0x40000000, 0x7fffffff, 0xff800001, 0x7fffffff,
    0x7fffffff, 0x40000000, 0x60000000, 0x40000000, 0, 0x7fffffff, 0x7f800000, 0x7ff80000
};
// clang-format on
// clang-format off
constexpr uint32_t kLCRBPMLongDelayWords[] = {
    0xc000, 0xe000, 0xf000, 0x40000000, 0x60000000, 0x40000000, 0x7fffffff, 0xff800001, 0x7fffffff,
    0x7fffffff, 0x40000000, 0x60000000, 0x40000000, 0, 0x7fffffff, 0x7f800000, 0x7ff80000
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoCrossDelayWords[] = {
    0, 0, 0x7fffffff, 0, 0, 0x7fffff, 0x800100, 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0,
    0, 0x20000, 0x7fffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoCrossLongDelayWords[] = {
    0, 0, 0x7fffffff, 0, 0, 0x7fffff, 0x800100, 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0,
    0, 0x40000, 0x7fffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoBPMDelayWords[] = {
    0, 0, 0x7fffffff, 0, 0, 0x7fffff, 0x800100, 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0,
    0, 0x20000, 0x7fffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoBPMLongDelayWords[] = {
    0, 0, 0x7fffffff, 0, 0, 0x7fffff, 0x800100, 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0,
    0, 0x40000, 0x7fffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoMultitapDelayWords[] = {
    0x3fff, 0x7fffffff, 0x2bff, 0x7fffffff, 0x7fffffff, 0x3fffffff, 0x7fffffff, 0xff800001,
    0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0, 0, 0x7fffffff, 0, 0x4000000, 0x7fffffff,
    0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoBPMMultitapDelayWords[] = {
    0x3fff, 0x7fffffff, 0x2bff, 0x7fffffff, 0x7fffffff, 0x3fffffff, 0x7fffffff, 0xff800001,
    0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0, 0, 0x7fffffff, 0, 0x4000000, 0x7fffffff,
    0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kSequenceDelayWords[] = {
    0x1800, 0x3000, 0x4800, 0x6000, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff,
    0xff800001, 0x7fffff, 0x41ffff, 0x5fffffff, 0x5fffffff, 0, 0x7fffffff, 0x7f800000, 0x7ff80000,
    0x7fffff, 0, 0x7fffff, 0, 0, 0x7fffff, 0, 0x7fffff
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoModulationDelayWords[] = {
    0, 0x7fffffff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7fffffff, 0, 0, 0, 0x7fffffff, 0x7ff80000,
    0, 0x7fffffff, 0x7ff00000, 0, 0x4000000, 0x40000000, 0x7f800000, 0, 0, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoBPMModulationDelayWords[] = {
    0, 0x7fffffff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7fffffff, 0, 0, 0, 0x7fffffff, 0x7ff80000,
    0, 0x7fffffff, 0x7ff00000, 0, 0x4000000, 0x40000000, 0x7f800000, 0, 0, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoDynamicDelayWords[] = {
    0x40000000, 0x7f9f, 0xff9f, 0x7fffffff, 0x7ff70000, 0x6660000, 0xccc0000, 0x7fff00, 0x10000, 0,
    0x7fffffff, 0x7fffffff, 0, 0x7fffffff, 0, 0x40000000, 0, 0, 0x40000, 0, 0x60, 0x7fffffff,
    0x80000001, 0x40000000, 0x40000000, 0x7fffffff, 0, 0, 0x7fffffff, 0x7f800000, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoAutoPanningDelayWords[] = {
    0, 0, 0x7fffffff, 0x800001, 0, 0, 0, 0, 0, 0x4000000, 0x7fffffff, 0, 0, 0, 0, 0x7fffffff,
    0x7fffffff, 0x7f800000, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kStereoBPMAutoPanningDelayWords[] = {
    0, 0, 0x7fffffff, 0x800001, 0, 0, 0, 0, 0, 0x4000000, 0x7fffffff, 0, 0, 0, 0, 0x7fffffff,
    0x7fffffff, 0x7f800000, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kTapeEchoWords[] = {
    0x7fffffff, 0x40000000, 0x40000000, 0, 0, 0x7fffff, 0xff800100, 0x100000, 0x100000, 0x100000,
    0x20000000, 0x33333333, 0x33333, 0x1e0, 0, 0x6666, 0x7ffbb9, 0x400000, 0x600000, 0x400000,
    0x400000, 0x600000, 0x200000, 0x200000, 0x600000, 0x7f800000, 0, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kTapeEchoBPMWords[] = {
    0x7fffffff, 0x40000000, 0x40000000, 0, 0, 0x7fffff, 0xff800100, 0x100000, 0x100000, 0x100000,
    0x20000000, 0x33333333, 0x33333, 0x1e0, 0, 0x6666, 0x7ffbb9, 0x400000, 0x600000, 0x400000,
    0x400000, 0x600000, 0x200000, 0x200000, 0x600000, 0x7f800000, 0, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kEchoPlusWords[] = {
    0x7ffbb5, 0, 0x7fffff, 0x700000, 0x400000, 0x7ffb2600, 0x7f8000, 0, 0, 0x101400, 0x3b10,
    0x40000000, 0x7fffffff, 0x5fffffff, 0x5fffffff, 0x7fffffff, 0x7f800000
};
// clang-format on
// clang-format off
constexpr uint32_t kHoldDelayWords[] = {
    0x40000000, 0x40000000, 0, 0, 0, 0, 0x3fd19, 0x7f000000, 0, 0, 0, 0, 0, 0, 0x40000000,
    0x7fff0000, 0, 0x40000000, 0x40000000, 0x9249, 0x7fffffff, 0, 0x40000001, 0x4, 0x7f800000,
    0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kAutoReverseWords[] = {
    0x40000000, 0, 0x40000000, 0x7fffffff, 0, 0x1, 0x7fffffff, 0x7f000000, 0x7fffffff, 0, 0,
    0x7f800000, 0x40000000, 0x7ff70000, 0xccc0000, 0x6660000, 0x7fffffff, 0, 0, 0x40000000, 0,
    0xaa0, 0x3ffff, 0x3ffff
};
// clang-format on
// clang-format off
constexpr uint32_t kScratchWords[] = {
    0x40000000, 0, 0, 0x100, 0, 0x43ff0000, 0x7fffffff, 0x7ff40000, 0x40000000, 0x7ff70000,
    0xccc0000, 0x6660000, 0x7fffffff, 0, 0, 0x7fc00000, 0x7fc00000, 0x7fffffff, 0, 0x7fffffff, 0,
    0x7f800000, 0xffff00, 0, 0xffff00
};
// clang-format on
// clang-format off
constexpr uint32_t kGrainShifterWords[] = {
    0x7fffffff, 0x7fffffff, 0, 0x300, 0x3333300, 0, 0, 0x8000, 0x7eb85100, 0x40003200, 0x1,
    0x7f800000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kDopplerWords[] = {
    0x300000, 0xf0000000, 0x23ffff00, 0x3cff, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff, 0x7fffffff, 0,
    0x27ff0000, 0, 0x7f800000, 0x7ff80000, 0x7f000000, 0, 0, 0, 0, 0, 0, 0, 0, 0
};
// clang-format on
// clang-format off
constexpr uint32_t kTwoVoiceResonatorWords[] = {
    0x40000000, 0, 0x4000000, 0x100, 0x78, 0, 0, 0x400000, 0, 0x7fffffff, 0, 0x7fffffff,
    0x80000001, 0x80000001, 0x6dffffff, 0x1bffffff, 0, 0x83000000, 0x81000000, 0x3fff0000,
    0x7fff0000, 0, 0, 0x3fffffff, 0x3fffffff, 0x7fffffff, 0x7f800000, 0x7f800000, 0, 0, 0, 0, 0
};
// clang-format on

struct Module {
    // The effect type, used directly as the index into both FXEffectTable and the expected type
    // list. The modules need not be listed in number order.
    int type;
    // Points at one of the constant tables above. They live as long as the program, so the module
    // can hold a bare pointer and owns nothing.
    const Row* rows;
    // The pointer above has lost the array's length, so it is carried here. It must equal the
    // descriptor's parameter count, which the parameter test asserts before it indexes any row.
    size_t count;
    // These are the words a module starts from, which is not the same as the words of a default
    // block. Scratch starts word 7 at 0x7ff40000, while its default block test expects 32751 x
    // 65536 = 0x7fef0000 once the default response has been applied.
    const uint32_t* words;  // null: every initial word is 0
    // Trailing zeros in the word tables count too, because the length is compared with the
    // descriptor's initial word count. For a module with a null word pointer this stays 0 and is
    // not compared.
    size_t wordCount;
};

// Builds a module from the type and the bare table name: MODULE(26, StereoChorus) becomes 26,
// kStereoChorus, its 25 rows, a null word pointer and 0. Pasting the name keeps the pointer and
// the length tied to the same table. std::size works here because the macro names the array
// itself, and it would not compile on a pointer.
#define MODULE(type, src)                                                                          \
    {                                                                                              \
        type, k##src, std::size(k##src), nullptr, 0                                                \
    }
// Pastes the name twice, so a module of this kind needs two tables whose names differ only in the
// ending. MODULE_WORDS(42, Scratch) takes kScratch with 10 rows and kScratchWords with 25 words. A
// missing word table fails at compile time instead of passing for a module that starts from zeros.
#define MODULE_WORDS(type, src)                                                                    \
    {                                                                                              \
        type, k##src, std::size(k##src), k##src##Words, std::size(k##src##Words)                   \
    }
// The 55 modules that the loops below run over, 30 starting from zeros and 25 with a word table.
// Adding a module here puts it under the descriptor, parameter, initial word and field tests at
// once. The tempo variants mostly sit next to the plain ones and in several cases repeat the same
// words: types 55, 165, 64 and 168 share one list, while types 56 and 166 differ in word 13,
// 0x20000 against 0x40000.
const Module kModules[] = {
    MODULE(26, StereoChorus),
    MODULE(27, StereoHarmonicChorus),
    MODULE(28, StereoBiphaseMod),
    MODULE(30, Ensemble),
    MODULE(31, QuorvelEnsemble),
    MODULE(49, Detune),
    MODULE(32, StereoFlanger),
    MODULE(33, StereoRandomFlanger),
    MODULE(34, StereoEnvFlanger),
    MODULE(35, StereoPhaser),
    MODULE(36, StereoRandomPhaser),
    MODULE(37, StereoEnvPhaser),
    MODULE(38, StereoVibrato),
    MODULE(39, StereoAutoFadeModulation),
    MODULE(44, StereoTremolo),
    MODULE(45, StereoEnvTremolo),
    MODULE(46, StereoAutoPan),
    MODULE(47, StereoPhaserTremolo),
    MODULE(53, OrganChorusVibrato),
    MODULE(54, RotarySpeaker),
    MODULE(164, RotarySpeakerOD),
    MODULE(29, MultitapChorusDelay),
    MODULE(161, MultitapChorusDelayDouble),
    MODULE(173, UniVibe),
    MODULE(174, OrangePhaser),
    MODULE(175, SmallPhaser),
    MODULE(176, ClassicChorus),
    MODULE(177, ClassicFlanger),
    MODULE(178, TexTremolo),
    MODULE(189, BlackChorus),
    MODULE_WORDS(55, LCRDelay),
    MODULE_WORDS(165, LCRLongDelay),
    MODULE_WORDS(64, LCRBPMDelay),
    MODULE_WORDS(168, LCRBPMLongDelay),
    MODULE_WORDS(56, StereoCrossDelay),
    MODULE_WORDS(166, StereoCrossLongDelay),
    MODULE_WORDS(65, StereoBPMDelay),
    MODULE_WORDS(169, StereoBPMLongDelay),
    MODULE_WORDS(57, StereoMultitapDelay),
    MODULE_WORDS(66, StereoBPMMultitapDelay),
    MODULE_WORDS(63, SequenceDelay),
    MODULE_WORDS(58, StereoModulationDelay),
    MODULE_WORDS(67, StereoBPMModulationDelay),
    MODULE_WORDS(59, StereoDynamicDelay),
    MODULE_WORDS(60, StereoAutoPanningDelay),
    MODULE_WORDS(68, StereoBPMAutoPanningDelay),
    MODULE_WORDS(61, TapeEcho),
    MODULE_WORDS(69, TapeEchoBPM),
    MODULE_WORDS(179, EchoPlus),
    MODULE_WORDS(167, HoldDelay),
    MODULE_WORDS(62, AutoReverse),
    MODULE_WORDS(42, Scratch),
    MODULE_WORDS(43, GrainShifter),
    MODULE_WORDS(41, Doppler),
    MODULE_WORDS(40, TwoVoiceResonator),
};
#undef MODULE
#undef MODULE_WORDS

// Reduces a source path to its bare file name, so that the comparisons do not depend on the
// directory the library was built from. "source/common/LCRDelay_common.cpp" gives
// "LCRDelay_common".
std::string SourceName(const char* path)
{
    // A std::string must not be built from a null pointer, so a descriptor without a path becomes
    // an empty name. That lets the comparison fail with a readable message instead of stopping the
    // whole run.
    std::string name = path ? path : "";
    // The last slash is wanted, since everything up to it is directories. Only the forward slash
    // is looked for, so a path with backslashes would keep its directories.
    const size_t slash = name.find_last_of('/');
    // Erases slash + 1 characters, the slash included. A path without a slash is already a bare
    // name and stays as it is.
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // The search runs after the directories are gone, so a dot in a folder name cannot cut the
    // result short. It takes the first dot and not the last, so a name such as "a.b.cpp" would be
    // reduced to "a".
    const size_t dot = name.find('.');
    // The check is needed: erasing from npos would throw std::out_of_range for a name without an
    // extension.
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// Looks the row up by position without a bounds check or a search. This holds only while the list
// has one row for each type number in order, which is why the first test asserts row.type against
// the module's type. The reference is to the static list, so it stays valid.
const fxtest::EffectTypeRow& TypeRow(int type) { return fxtest::kEffectTypeRows[type]; }

// Each test gets a freshly built effect index and gives it back afterwards, so no test depends on
// the order they run in. The module tables need no set-up, as they are constants.
class ModulationDelayModulesTest : public ::testing::Test {
protected:
    // Runs ahead of each test body, so the index is in place before any descriptor lookup by type
    // and number or any default block is asked for.
    void SetUp() override { FXBuildEffectIndex(); }
    // GoogleTest calls this after a fatal ASSERT in a test body as well, so the index built in
    // SetUp is also released when a test stops half way.
    void TearDown() override { FXFreeEffectIndex(); }
};

}  // namespace

TEST_F(ModulationDelayModulesTest, DescriptorsMatchTheTypeList)
{
    // One module after another is compared with its row in the type list. The ASSERT lines leave
    // the whole test, not just the current module, so after such a failure the modules further
    // down the list have not been checked.
    for (const Module& m : kModules) {
        // The expected side comes from the type list and the module table adds only the type
        // number. The facts checked here are therefore independent of the parameter rows further
        // up.
        const fxtest::EffectTypeRow& row = TypeRow(m.type);
        // Puts the type number and name into each failure message inside this pass. Without it a
        // mismatch would show two values but not the module they belong to.
        SCOPED_TRACE(std::to_string(m.type) + " " + row.name);
        // Shows that the position in the list equals the type number. If the list were shifted by
        // one, the checks below would compare a module with its neighbour's facts, so the test
        // stops here instead.
        ASSERT_EQ(row.type, m.type);
        // The table is read directly by type number, as the code under test has it, and not
        // through a lookup function.
        const FXEffectDesc* desc = FXEffectTable[m.type];
        // Fatal, because each of the following lines goes through this pointer.
        ASSERT_NE(desc, nullptr);
        // Compares the characters. EXPECT_EQ on two C strings would compare addresses and could
        // fail for equal names.
        EXPECT_STREQ(desc->name, row.name);
        // Both sides are bare names here, so moving a source to another folder does not break the
        // test, while renaming it does.
        EXPECT_EQ(SourceName(desc->sourcePath), row.sourceName);
        // The same count is later compared with the length of the module's row table, which ties
        // the type list, the descriptor and the rows to one number.
        EXPECT_EQ(desc->paramCount, row.paramCount);
        // For modules without a word table this is the check on how many initial words there are.
        // The word test compares the length only where a table is given.
        EXPECT_EQ(desc->initialWordCount, row.initialWords);
        // The number of the mix parameter differs between modules: it is 18 for the Stereo Chorus,
        // 0 for the Grain Shifter and 2 for the Stereo/CrossDelay. Whether the number really
        // points at the mix row is checked separately two lines below.
        EXPECT_EQ(desc->wetDryParam, row.wetDry);
        // Only the presence of a setup callback is compared. Which function it is, and what it
        // does, is left to tests of the single cores, such as the one for the modulation delays.
        EXPECT_EQ(desc->setup != nullptr, row.setup);
        // Fatal, since the next line uses the number as an index and must not read past the end of
        // the parameter list.
        ASSERT_LT(desc->wetDryParam, desc->paramCount);
        // The label has to match in full. Type 47 shows why: it has a "Phaser Wet/Dry:" at 15 and
        // the module's own "Wet/Dry:" at 20, and an index on the first would fail here.
        EXPECT_STREQ(desc->params[desc->wetDryParam]->label, "Wet/Dry:");
    }
}

TEST_F(ModulationDelayModulesTest, EveryParameterAsTabled)
{
    // Checks the whole of each descriptor against its row. A failing EXPECT lets the loop go on,
    // so one run lists all differing fields of a module together.
    for (const Module& m : kModules) {
        // The outer trace names the module. The inner one below adds the parameter, and GoogleTest
        // prints both with a failure.
        SCOPED_TRACE(std::to_string(m.type) + " " + TypeRow(m.type).name);
        const FXEffectDesc* desc = FXEffectTable[m.type];
        // Must come before the loop and must be fatal: the loop counts by the table's length and
        // indexes the descriptor's list with it. If a row were missing or added, each later row
        // would also be compared with the wrong parameter. The cast avoids comparing a signed with
        // an unsigned number.
        ASSERT_EQ(static_cast<size_t>(desc->paramCount), m.count);
        // The index is the parameter number on both sides. Order is therefore part of the test,
        // and two swapped rows fail even if both are right in themselves.
        for (size_t i = 0; i < m.count; ++i) {
            const Row& r = m.rows[i];
            // Both the number and the label are given, because "Src:" and "Amt:" occur several
            // times in most modules and the label would not tell them apart.
            SCOPED_TRACE("parameter " + std::to_string(i) + " " + r.label);
            // Descriptors are held by pointer, because a parameter from a shared page may appear
            // in several modules. What is checked here may then be the same object that another
            // module's pass has already seen.
            const FXParamDesc& p = *desc->params[i];
            // The value spec is reached through a pointer of its own. It holds type, bit field,
            // limits, text length and flags, while label, byte offset, default and text form
            // belong to the parameter.
            const FXValueSpec& s = *p.spec;
            EXPECT_STREQ(p.label, r.label);
            // A wrong type of the right size would still pass for small positive values, for
            // example u16 in place of s16, so the code is compared directly instead of through
            // stored values.
            EXPECT_EQ(s.valueType, r.type);
            // The offset counts bytes from the start of the block and need not be a multiple of
            // the type's size: a BPM field of type u32 may start at byte 3, 5 or 9.
            EXPECT_EQ(p.byteOffset, r.byte);
            // Shift and width are packed into one field descriptor, so they are taken apart with
            // the library's own helpers before the comparison. The shift counts from the lowest
            // bit of the value read at the byte offset. A shift of 8 or more does not occur in the
            // tables, as the byte offset takes up the whole bytes.
            EXPECT_EQ(FXBitShift(s.bitField), static_cast<uint32_t>(r.shift));
            // Checked apart from the shift, so a failure says which of the two is off. A width too
            // small by one would cut the upper half of the range, and one too large would reach
            // into the next field.
            EXPECT_EQ(FXBitWidth(s.bitField), static_cast<uint32_t>(r.width));
            // The lower limit is not always 0 or the negative of the upper one: Times starts at 1,
            // the rotary ratios at 49 and the "U-VIBE" speed at 50.
            EXPECT_EQ(s.minimum, r.min);
            // The upper limit also bounds what the field must be able to hold. 37 on the source
            // rows needs 6 bits, and 13600 on the longer delay times needs 14.
            EXPECT_EQ(s.maximum, r.max);
            // This is the stored number before any formatting. The default block test reads the
            // same numbers back out of a packed block, so an error here would show in both places.
            EXPECT_EQ(p.defaultValue, r.def);
            // Two modules may differ in nothing but this number: the left Times row has 2 in type
            // 65 and 4 in type 169. It is one reason why these parameters cannot be a single
            // shared descriptor.
            EXPECT_EQ(s.maxTextLength, r.len);
            // The whole value is compared without a mask, so an extra flag fails the row just as a
            // missing one does.
            EXPECT_EQ(s.flags, r.flags);
            // A comparison of pointers, which works because each such row holds the one constant
            // kFunc. It also has to be asked first, as the marker's text would otherwise be taken
            // for a printf format.
            if (r.text == kFunc) {
                // The kind tells the library which of the two members to use, so it is checked
                // together with the formatter itself.
                EXPECT_EQ(p.textKind, FXTextKindFormatter);
                // The tables do not record which formatter belongs to a row, only that there must
                // be one. The texts themselves are compared where a module is loaded, for example
                // "Cross Fade" for Scratch.
                EXPECT_NE(p.formatter, nullptr);
            } else {
                // A row without any text still has the format kind, with a null format. That is
                // how the one-bit "Src:" rows with limits 0 and 1 are set up, the ones marked
                // nullptr in the tables.
                EXPECT_EQ(p.textKind, FXTextKindFormat);
                // The null case is kept apart so that the table states the absence on purpose, and
                // a format that appears there later is reported.
                if (r.text == nullptr) {
                    // Expects a null pointer, which is not the same as an empty format. An empty
                    // string would fail here.
                    EXPECT_EQ(p.format, nullptr);
                } else {
                    // Compares characters, because the table's literal and the library's literal
                    // are separate objects even when they read the same. "%d" and "%+d" must not
                    // be mixed up: the signed amounts show a plus sign, so 0 reads "+0".
                    EXPECT_STREQ(p.format, r.text);
                }
            }
        }
    }
}

TEST_F(ModulationDelayModulesTest, InitialWords)
{
    // Covers the words a module begins with, for modules with a table and for those that start
    // from zeros alike. The values are bare 32-bit patterns, so the test reports bits and not
    // meanings.
    for (const Module& m : kModules) {
        SCOPED_TRACE(std::to_string(m.type) + " " + TypeRow(m.type).name);
        const FXEffectDesc* desc = FXEffectTable[m.type];
        // Needed also for modules that start from zeros: they must still provide a list, in which
        // each word is 0, rather than a null pointer.
        ASSERT_NE(desc->initialWords, nullptr);
        // The length can be compared only where a table exists. For the other modules the count is
        // covered by the comparison with the type list in the first test.
        if (m.words != nullptr) {
            // Fatal on purpose. The loop below counts by the descriptor and indexes the table with
            // the same number, so a longer descriptor list would read past the end of the table.
            ASSERT_EQ(static_cast<size_t>(desc->initialWordCount), m.wordCount);
        }
        // Counts by the descriptor rather than by the table, since a module without a table has no
        // length of its own to offer.
        for (int w = 0; w < desc->initialWordCount; ++w) {
            // A null table stands for zeros, which saves writing out long lists of 0 for the 30
            // modules of that kind. The result is unsigned in both cases.
            const uint32_t expected = m.words ? m.words[w] : 0;
            // The cast makes both sides unsigned, so a word such as 0xff800001 is compared as a
            // bit pattern and not as a negative number. The word's index goes into the message,
            // because the value alone may occur many times in a list.
            EXPECT_EQ(static_cast<uint32_t>(desc->initialWords[w]), expected) << "word " << w;
        }
    }
}

// Parameters that come from a shared page are one descriptor, defined in the
// page's own source, in every module that lists them.
TEST_F(ModulationDelayModulesTest, SharedPages)
{
    // One expectation about a shared page: which source defines the parameter, where its first
    // user has it, and where a second user has the very same one. It is local to this test because
    // nothing else needs it.
    struct Use {
        // The bare file name of the page, in the form SourceName returns, without directories or
        // extension.
        const char* page;
        // The parameter's number inside the first user. A second user may have it under another
        // number, so that one is stored separately.
        int first;  // parameter of the first user
        // The effect type that is asked for the parameter first. It is also the type named in the
        // failure trace.
        int firstType;
        // The second module that lists the parameter. Parameters 1, 3, 5 and 13 of type 55 have
        // none here: their fields lie at other bits in the long delay, for example Level at byte
        // 5, shift 1 against shift 2, so type 165 takes them from a page of its own.
        int otherType;  // -1: the page has one user
        // The number in the second module, which counts only when otherType is set. In the rows
        // that have a second user it equals the first number, as with Wet/Dry at 14 in both types
        // 55 and 165.
        int other;
    };
    // clang-format off
    const Use kUses[] = {
        {"LCRDelay_common", 1, 55, -1, -1},          {"LCRDelay_common", 3, 55, -1, -1},
        {"LCRDelay_common", 5, 55, -1, -1},          {"LCRDelay_common", 13, 55, -1, -1},
        {"LCRDelay_common", 14, 55, 165, 14},        {"LCRDelay_common", 15, 55, 165, 15},
        {"LCRDelay_common", 16, 55, 165, 16},        {"xgp_lcdly_2", 1, 165, -1, -1},
        {"xgp_lcdly_2", 5, 165, -1, -1},             {"xgp_lcdly_2", 13, 165, -1, -1},
        {"StereoCrossDelay_common", 2, 56, 166, 2},  {"StereoCrossDelay_common", 4, 56, 166, 4},
        {"BPMDelay_common", 10, 65, 169, 10},        {"BPMDelay_common", 21, 65, 169, 21},
    };
    // clang-format on
    for (const Use& u : kUses) {
        // Gives a trace such as "LCRDelay_common 55/14", naming the page, the type and the
        // parameter. The rows carry no name of their own, and one page appears in several of them.
        SCOPED_TRACE(std::string(u.page) + " " + std::to_string(u.firstType) + "/" +
                     std::to_string(u.first));
        // Looks the descriptor up by type and number, which is the path that the index built in
        // SetUp serves, unlike the direct table reads in the tests above.
        const FXParamDesc* p = FXGetParamDesc(u.firstType, u.first);
        // Fatal, because the next line reads the source path through the pointer.
        ASSERT_NE(p, nullptr);
        // The path is recorded where the descriptor is defined, so it shows which source it really
        // comes from. An equal copy defined in the module's own source would pass the row
        // comparison and fail here.
        EXPECT_EQ(SourceName(p->sourcePath), u.page);
        // -1 marks a page with one user, for which there is nothing to compare.
        if (u.otherType >= 0) {
            // Compares addresses, not contents: both modules must list the same object. Two equal
            // copies would pass the parameter test but could drift apart when only one is edited.
            // The fields can be shared because they lie at the same bits in both blocks, as the
            // mix parameters in bytes 0 and 1 do.
            EXPECT_EQ(FXGetParamDesc(u.otherType, u.other), p);
        }
    }
    // The module's own parameters name the module's source.
    EXPECT_EQ(SourceName(FXGetParamDesc(55, 0)->sourcePath), "LCRDelay");
    // The long delay's own times are wider, 13 bits up to 5460 against 12 bits up to 2730 in type
    // 55, so its first parameter has to come from its own source.
    EXPECT_EQ(SourceName(FXGetParamDesc(165, 0)->sourcePath), "LCRLongDelay");
    // Times at 3 differs from type 65 only in its text length, 4 against 2. That is enough to need
    // its own descriptor, although parameters 10 and 21 of the same module are shared.
    EXPECT_EQ(SourceName(FXGetParamDesc(169, 3)->sourcePath), "StereoBPMLongDelay");
    // The tempo variants of the L/C/R delays have their own layout.
    EXPECT_EQ(SourceName(FXGetParamDesc(64, 20)->sourcePath), "LCRBPMDelay");
    // Parameter 12 has the same row in types 64 and 168, the feedback at byte 11, shift 4. Even so
    // it must name the long delay's own source, as equal contents alone do not make a parameter
    // shared.
    EXPECT_EQ(SourceName(FXGetParamDesc(168, 12)->sourcePath), "LCRBPMLongDelay");
}

// A block of defaults reads back every default, and writing any parameter's
// extremes into it changes no other parameter.
TEST_F(ModulationDelayModulesTest, FieldsKeepToThemselves)
{
    // Works on packed blocks, so it tests the layout that the tables describe rather than the
    // tables themselves. An overlap copied faithfully into a table would pass the row comparison
    // and be found here.
    for (const Module& m : kModules) {
        SCOPED_TRACE(std::to_string(m.type) + " " + TypeRow(m.type).name);
        // Used without a null check, as the two tests on descriptors cover that. The parameter
        // count from here bounds all three loops below.
        const FXEffectDesc* desc = FXEffectTable[m.type];
        // The braces clear the block first, so bits that belong to no parameter are 0 and the same
        // in each run.
        FXParamBlock defaults{};
        // Packs the default of each parameter into the block. This has to come before the loops:
        // the first one proves that the block is right, and the second one uses it as the starting
        // point.
        FXFillDefaultBlock(m.type, defaults);
        // Reading all defaults back already finds many overlaps, because a field packed later
        // would damage one packed earlier. It misses those where both defaults agree in the shared
        // bits, for instance where both are 0, which is why the extremes follow.
        for (int i = 0; i < desc->paramCount; ++i) {
            const FXParamDesc& p = *desc->params[i];
            // Unpacking needs the type for the sign: the default -50 of a flanger's feedback must
            // come back as -50 and not as 206, which is what the same 8 bits mean without a sign.
            EXPECT_EQ(FXUnpackValue(defaults, p.spec->valueType, p.byteOffset, p.spec->bitField),
                      p.defaultValue)
                << "parameter " << i;
        }
        // Each parameter in turn is the one written, and all the others are the ones watched. The
        // work grows with the square of the parameter count, which stays small at no more than
        // about thirty parameters a module.
        for (int i = 0; i < desc->paramCount; ++i) {
            // The reference is to the spec that the descriptor points at, so the limits used here
            // are the library's own and not those of the row tables.
            const FXValueSpec& s = *desc->params[i]->spec;
            // The two limits set the field's bits in different ways. For 0 to 100 in 7 bits they
            // are 0000000 and 1100100, and for -100 to 100 in 8 bits 10011100 and 01100100.
            for (const int32_t value : {s.minimum, s.maximum}) {
                // A fresh copy for each value, so that what is found below was caused by this one
                // write and not by an earlier one.
                FXParamBlock block = defaults;
                // The store must accept both limits, as they are legal values. Fatal, because
                // after a refused store the comparisons below would say nothing.
                ASSERT_TRUE(FXPackValue(value, block, s.valueType, desc->params[i]->byteOffset,
                                        s.bitField));
                // Shows that the field is wide enough. In a field one bit too narrow, 100 with a
                // sign in 7 bits would come back as -28.
                EXPECT_EQ(
                    FXUnpackValue(block, s.valueType, desc->params[i]->byteOffset, s.bitField),
                    value)
                    << "parameter " << i;
                // Goes over all parameters, not just the neighbours in the block, since a wrong
                // byte offset could hit a field far away from the one meant.
                for (int j = 0; j < desc->paramCount; ++j) {
                    // The written parameter holds a limit now and not its default, and it has been
                    // checked above.
                    if (j == i) continue;
                    // The watched parameter is read with its own type, offset and field, so bits
                    // spilled by the write show up in the way the module would see them.
                    const FXParamDesc& o = *desc->params[j];
                    // Compared with the default from the descriptor, which the first loop has
                    // shown to be what the untouched block holds. The message names both
                    // parameters and the value, enough to repeat the single write that did the
                    // damage.
                    EXPECT_EQ(
                        FXUnpackValue(block, o.spec->valueType, o.byteOffset, o.spec->bitField),
                        o.defaultValue)
                        << "parameter " << j << " after parameter " << i << " = " << value;
                }
            }
        }
    }
}

// "St. Auto Fade Mod.": its LFO Src and Amt lie side by side in byte 10; an
// odd amount and a source of 37 both survive the other's store.
TEST_F(ModulationDelayModulesTest, AutoFadeSourceAndAmountApart)
{
    // Parameter 5 is the source: 6 bits from shift 1, so bits 1 to 6 of the value read at byte 10.
    const FXParamDesc* src = FXGetParamDesc(39, 5);
    // Parameter 6 is the amount: 8 bits from shift 7, so bits 7 to 14 at the same byte. Its lowest
    // bit is right above the source's highest one, and it crosses into byte 11.
    const FXParamDesc* amt = FXGetParamDesc(39, 6);
    // Fatal like the next check, because the stores below read the type, offset and field through
    // both pointers.
    ASSERT_NE(src, nullptr);
    ASSERT_NE(amt, nullptr);
    // Starts from zeros and not from the defaults, so the two stores below are the only thing in
    // the block.
    FXParamBlock block{};
    // The amount goes in first, so that the source's store has something to damage. -115 is
    // 10001101 in 8 bits, and its set lowest bit lies at bit 7, directly beside the source field.
    ASSERT_TRUE(
        FXPackValue(-115, block, amt->spec->valueType, amt->byteOffset, amt->spec->bitField));
    // 37 is 100101, with its highest bit set at bit 6. Both bits at the border are now 1, and the
    // value at byte 10 is 0x4680 for the amount joined with 0x4a for the source, 0x46ca.
    ASSERT_TRUE(FXPackValue(37, block, src->spec->valueType, src->byteOffset, src->spec->bitField));
    // If the source's store had cleared or set one bit too many, the amount would read an even
    // number here, -116, instead of -115.
    EXPECT_EQ(FXUnpackValue(block, amt->spec->valueType, amt->byteOffset, amt->spec->bitField),
              -115);
    // Now the other way round: the amount is stored again over a source that is already there. 113
    // is 01110001, odd once more but with the sign bit clear, so the upper bits of the field
    // change as well.
    ASSERT_TRUE(
        FXPackValue(113, block, amt->spec->valueType, amt->byteOffset, amt->spec->bitField));
    // A store that started one bit too low would overwrite the source's highest bit, worth 32. The
    // value 37 can be read back only if that bit and the five below it were left alone.
    EXPECT_EQ(FXUnpackValue(block, src->spec->valueType, src->byteOffset, src->spec->bitField), 37);
}
