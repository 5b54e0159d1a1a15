// "Rotary SpeakerOD", effect type 164: the rotary speaker with an overdrive
// and a speaker simulator in front of it. The stop, speed and overdrive
// switches live in the process-wide switch state of its DSP slot.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXRotary.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXRotaryModules.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

// Word 39 the speed mode, then words 38, 36, 37, 35 from Horn Acceleration
// 16 and Rotor Acceleration 14.
constexpr FXRotarySpeedWords kSpeed = {39, 38, 36, 37, 35, 16, 14};
// Two places write this word: HandleOverdrive when the parameter is applied, and
// WriteOverdriveSwitch when modulation moves the switch. Both must keep to the same two values,
// FXFullScale for on and 0 for off.
constexpr int32_t kOverdriveWord = 93;

int32_t HandleBalance(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleHornRotorBalance(command, args, 77, 78);
}

int32_t HandleMicSpread(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleMicSpread(command, args, 43, 73);
}

// A value other than 1 reads as "Off", while HandleOverdrive takes any non-zero value as on. The
// two agree because p0 runs from 0 to 1.
void FormatOverdrive(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 1 ? "On" : "Off");
}

// Reads the switch back from the slot's shared state instead of taking a value, so Modulate can
// call it as soon as FXModulateRotarySwitch returns true. The image comes by reference, so the
// null check is the caller's.
void WriteOverdriveSwitch(FXCoefImage& image, int16_t dspSlot)
{
    image.SetCoef(dspSlot, kOverdriveWord,
                  FXRotarySwitchState::IsSet(FXRotarySwitchOverdrive, dspSlot) ? FXFullScale : 0);
}

int32_t HandleOverdrive(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) {
        // The state is stored before the image is tested, so an apply without an image still
        // leaves the right switch for a later WriteOverdriveSwitch.
        FXRotarySwitchState::Set(FXRotarySwitchOverdrive, args.dspSlot, args.value != 0);
        if (args.image != nullptr)
            args.image->SetCoef(args.dspSlot, kOverdriveWord, args.value != 0 ? FXFullScale : 0);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleOverdriveGain(int32_t command, FXParamHandlerArgs& args)
{
    // The gain follows the square of the value and ends at 1 << 29: 100 gives 536870912 and the
    // default 30 gives 9 percent of that, 48318382. The product starts in 64 bits because 100 *
    // 100 * (1 << 29) does not fit in 32.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(
            args.dspSlot, 86,
            static_cast<int32_t>(int64_t{args.value} * args.value * (1 << 29) / 10000));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleOverdriveLevel(int32_t command, FXParamHandlerArgs& args)
{
    // Same square law as the gain, but ending at FXFullScale: 50 gives a quarter of it, 100 all of
    // it.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(
            args.dspSlot, 87,
            static_cast<int32_t>(int64_t{args.value} * args.value * FXFullScale / 10000));
    return FXDefaultParamHandler(command, args);
}

// The tone filter: a band of grid 7, entry 10, Q 1.5 at 2v half-dB steps;
// its 24-bit coefficients 3, 4, 5, 1, 2 as signed values doubled, in one
// batch.
int32_t HandleOverdriveTone(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXFilterDesign design;
        // Two half-dB steps per unit make the parameter a boost in whole dB, so the default 5
        // passes 10. When the design fails nothing is written and words 88-92 keep the previous
        // filter.
        if (design.Setup(2 * args.value, 10, 7, 15, 1)) {
            const auto word = [&design](int32_t n) {
                // Coefficients are numbered from 1 and the array from 0, hence n - 1.
                return FXPairWord(design.out[n - 1].main, 1);
            };
            FXWriteBatches(
                *args.image, args.dspSlot,
                {{{88, word(3)}, {89, word(4)}, {90, word(5)}, {91, word(1)}, {92, word(2)}}});
        }
    }
    return FXDefaultParamHandler(command, args);
}

// The speaker simulator's two filter tables per setting (words 1-16 and
// 18-33, each value shifted left by 2).
constexpr uint32_t kSimulatorA[2][16] = {
    {0x105e00, 0, 0xffefa100, 0x2d3e00, 0xfff0bf00, 0xb2900, 0, 0xfff4d600, 0x248800, 0xffedcd00,
     0x86b00, 0, 0xfff79400, 0x3cf400, 0xffe2ae00, 0xb4560000},
    {0x87c00, 0, 0xfff78300, 0x377b00, 0xffe48000, 0x4a100, 0, 0xfffb5e00, 0x3e0000, 0xffe18d00,
     0x200000, 0, 0, 0, 0, 0x5da00000},
};
// Row 0 is the "off" setting and row 1 the "on" setting, in the same order as kSimulatorA.
// HandleSpeakerSimulator picks both tables with one index, so the rows must stay paired.
constexpr uint32_t kSimulatorB[2][16] = {
    {0x6c00, 0xd900, 0x6c00, 0x3b4400, 0xffe46800, 0x1a00, 0x3500, 0x1a00, 0x39cf00, 0xffe5df00,
     0x1100, 0x2200, 0x1100, 0x3df800, 0xffe1af00, 0x3a140000},
    {0x17b600, 0xffd11e00, 0x17b600, 0x3e1400, 0xffe1cb00, 0x1c800, 0x1c800, 0, 0x1dd400, 0,
     0x200000, 0, 0, 0, 0, 0x2d5c0000},
};

// The array reference fixes the table length at 16, which the loop relies on; a table of another
// size would not compile.
void WriteTable(FXCoefImage& image, int16_t dspSlot, int32_t first, const uint32_t (&table)[16])
{
    // The batch object lives until the function returns, so all sixteen writes fall within its
    // lifetime and each table gets a batch of its own.
    FXCoefBatch batch(image);
    // The shift is done unsigned, so bits pushed out at the top simply drop: 0xffefa100 becomes
    // 0xffbe8400, still negative after the cast.
    for (int32_t i = 0; i < 16; ++i)
        image.SetCoef(dspSlot, first + i, static_cast<int32_t>(table[i] << 2));
}

// Both gains 0 while the tables change, then the setting's gains.
int32_t HandleSpeakerSimulator(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        // Reduces any non-zero value to 1, which keeps the row index inside the two-row tables.
        const int32_t on = args.value != 0 ? 1 : 0;
        image.SetCoef(args.dspSlot, 0, 0);
        image.SetCoef(args.dspSlot, 17, 0);
        WriteTable(image, args.dspSlot, 1, kSimulatorA[on]);
        WriteTable(image, args.dspSlot, 18, kSimulatorB[on]);
        // "Off" is not silence: it has its own tables and its own gain here. Word 17 gets the same
        // gain for both settings. These writes must stay after both tables, or the new gain would
        // act on half-changed filters.
        image.SetCoef(args.dspSlot, 0, on ? 0x6660000 : 0x8120000);
        image.SetCoef(args.dspSlot, 17, 0x4090000);
    }
    return FXDefaultParamHandler(command, args);
}

// Words 47/46 and 55/54 the two microphones' shares, word 45 the distance.
int32_t HandleMicDistance(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        // Worked in double because v * 1560281088 would overflow 32 bits. x runs from 251658240 at
        // 0 through 641728512 at 50 to 1031798784 at 100.
        const auto x = static_cast<int32_t>((v * 1560281088.0 / 100 + 503316480.0) * 0.5);
        // y has a higher start and a smaller span: 671088640 at 0, 1174405120 at 100.
        const auto y = static_cast<int32_t>(v * 503316480.0 / 100 + 671088640.0);
        FXCoefImage& image = *args.image;
        image.SetCoef(args.dspSlot, 47, x);
        // Each pair is written as a share and its complement, so the two words of a pair add up to
        // FXFullScale at every distance.
        image.SetCoef(args.dspSlot, 46, FXFullScale - x);
        image.SetCoef(args.dspSlot, 55, y);
        image.SetCoef(args.dspSlot, 54, FXFullScale - y);
        // Runs from -0x3effffff at distance 0 up to 0 at distance 100; 50 gives -528482304.
        image.SetCoef(args.dspSlot, 45,
                      static_cast<int32_t>(int64_t{v} * 0x3effffff / 100 - 0x3effffff));
    }
    return FXDefaultParamHandler(command, args);
}

// The tests are independent rather than an else chain, because one source may be assigned to
// several targets and must then move all of them. The numbers passed are positions in kParams, so
// reordering the parameters means changing them here.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    // Words 37 and 35 also belong to kSpeed, and the two switch steps below come after this one,
    // so a speed they write in the same call has the last say.
    if (args.source == FXGetParamValue(args.unit, 13))
        FXWriteRotarySpeedCoefs(*args.image, args.dspSlot, args.value, 37, 35);
    if (FXModulateRotarySwitch(args, 1, 2, FXRotarySwitchOverdrive))
        WriteOverdriveSwitch(*args.image, args.dspSlot);
    if (FXModulateRotarySwitch(args, 8, 9, FXRotarySwitchStop)) FXWriteRotarySpeedOf(args, kSpeed);
    if (FXModulateRotarySwitch(args, 11, 12, FXRotarySwitchFast))
        FXWriteRotarySpeedOf(args, kSpeed);
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, 21, 22, 23, 79,
                     80, false);
}

// The program's address pairs lie beyond the image's program area; the
// pair writer leaves such entries alone.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 228, 229);
    FXShiftAddressPair(image, dspSlot, 230, 231);
    // Two base addresses, at offsets 0 and 0x8000 of the slot's memory.
    image.SetCoef(dspSlot, 57, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 58, FXSlotAddress(dspSlot, 0x8000));
}

//       name label                  type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Overdrive:",          u8,  3,  5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FormatOverdrive), HandleOverdrive);
// Shift 6 plus width 6 reaches past one byte, so the field needs the u16 type.
FX_PARAM(p1,  "Src:",                u16, 3,  6, 6, 0,    37,  11,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2,  "Sw:",                 u8,  4,  4, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p3,  "Overdrive Gain:",     u16, 4,  5, 7, 0,    100, 30,  3, 0x8022, FXTextFormat("%d"), HandleOverdriveGain);
FX_PARAM(p4,  "Overdrive Level:",    u16, 5,  4, 7, 0,    100, 30,  3, 0x8022, FXTextFormat("%d"), HandleOverdriveLevel);
// Width 4 holds exactly 0-15; a larger maximum would need a wider field and a new place for what
// follows.
FX_PARAM(p5,  "Overdrive Tone:",     u16, 6,  3, 4, 0,    15,  5,   2, 0x8022, FXTextFormat("%d"), HandleOverdriveTone);
FX_PARAM(p6,  "Speaker Simulator:",  u8,  6,  7, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatOnOff), HandleSpeakerSimulator);
// The outer parentheses around the handler keep the comma in its template arguments from splitting
// the macro argument.
FX_PARAM(p7,  "Mode Switch:",        u8,  7,  0, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatRotaryMode), (FXRotarySwitchHandler<kSpeed, FXRotarySwitchStop>));
FX_PARAM(p8,  "Src:",                u16, 7,  1, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p9,  "Sw:",                 u8,  7,  7, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p10, "Speed Switch:",       u8,  8,  0, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatRotarySpeed), (FXRotarySwitchHandler<kSpeed, FXRotarySwitchFast>));
FX_PARAM(p11, "Src:",                u16, 8,  1, 6, 0,    37,  10,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Sw:",                 u8,  8,  7, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p13, "ManualSpeedCtrl:",    u16, 9,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// List order is not storage order here: the rotor's two fields start at byte 11, behind the
// horn's, which start at byte 9.
FX_PARAM(p14, "Rotor Acceleration:", u16, 11, 5, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), FXRotaryAccelerationHandler<kSpeed>);
FX_PARAM(p15, "Rotor Ratio:",        u16, 12, 4, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), (FXRotorRatioHandler<44, FXRotorRatioK>));
FX_PARAM(p16, "Horn Acceleration:",  u16, 9,  6, 7, 0,    100, 52,  3, 0x8022, FXTextFormat("%d"), FXRotaryAccelerationHandler<kSpeed>);
FX_PARAM(p17, "Horn Ratio:",         u16, 10, 5, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), (FXRotorRatioHandler<42, FXHornRatioK>));
FX_PARAM(p18, "Horn/Rotor Balance:", u16, 13, 4, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatHornRotorBalance), HandleBalance);
FX_PARAM(p19, "Mic Distance:",       u16, 14, 3, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), HandleMicDistance);
FX_PARAM(p20, "Mic Spread:",         u16, 15, 2, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), HandleMicSpread);
FX_PARAM(p21, "Wet/Dry:",            u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 79, 80>));
FX_PARAM(p22, "Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// Width 8 is needed for the sign: -100 to 100 fits in a signed 8-bit field but not in 7 bits.
FX_PARAM(p23, "Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23
};
// clang-format on
constexpr int32_t kInitialWords[96] = {};  // the DSP program's own values

}  // namespace

// Parameter 21 and words 79 and 80 appear in p21's handler, in Modulate and in the level callback;
// all must name the same ones.
FX_EFFECT(RotarySpeakerOD, "Rotary SpeakerOD", kParams, kInitialWords, 21, Setup, Modulate,
          (FXLevelCoefsCallback<21, 79, 80>));
