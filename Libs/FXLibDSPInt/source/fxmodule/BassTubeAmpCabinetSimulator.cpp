// "BassTubeAmp+Cab." (effect type 159): bass tube amp of three types with
// its own amp tables, followed by a bass cabinet that can be switched out.
#include "Libs/FXLibDSPInt/source/fxmodule/BassTubeAmpCabinetSimulator.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/source/fxmodule/BassCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCurves.h"

namespace {

// Placeholder rule for the tables whose data the DSP program's documentation
// does not give (filter rows, the type-0 tone rows, the bass curves and the
// treble rows of types 1 and 2): flat. Filter and tone rows are 0; a bass
// curve rises linearly, c(v) = v x 0x7fffff / 100. Only the quoted values
// (drive shifts, words 1 and 16, middle pairs) are the program's own.
constexpr std::array<int32_t, 101> LinearCurve()
{
    std::array<int32_t, 101> c{};
    for (int32_t v = 0; v <= 100; ++v) c[static_cast<size_t>(v)] = v * FXFullScale24 / 100;
    return c;
}
constexpr std::array<int32_t, 101> kCurve = LinearCurve();

constexpr FXBassTubeData MakeTables()
{
    FXBassTubeData d{};
    d.driveShift[0] = 7;
    d.driveShift[1] = 8;
    d.driveShift[2] = 8;
    d.word1[0] = 0x08001000;
    d.word1[1] = 0x1fffffff;
    d.word1[2] = 0x1fffffff;
    d.word16[0] = 0x0c0017ff;
    d.word16[1] = 0x10002000;
    d.word16[2] = 0x10002000;
    for (int32_t t = 0; t < 2; ++t)
        for (size_t v = 0; v < kCurve.size(); ++v) d.bassCurve[t][v] = kCurve[v];
    d.middlePair[0][0] = 0x000134d7;
    d.middlePair[0][1] = 0x0b53bf6d;
    d.middlePair[1][0] = 0x00025bec;
    d.middlePair[1][1] = 0x2781948a;
    return d;
}

constexpr int32_t kWetDry = 0;
constexpr int32_t kAmpType = 3;
constexpr int32_t kDriveGain = 4;
constexpr int32_t kBass = 8;
constexpr int32_t kMiddle = 9;
constexpr int32_t kTreble = 10;
constexpr int32_t kWetWord = 48;
constexpr int32_t kVolumeWord = 49;
constexpr int32_t kPresenceWord = 47;
constexpr int32_t kDriveWord = 106;
constexpr int32_t kCabinetGainWord = 56;
constexpr FXBassCabinetSections kCabinetSections = {57, 62, 67, 72, 77, 82};
constexpr int32_t kCabinetOffWord = 87;
constexpr int32_t kCabinetOnWord = 88;

int32_t AmpType(int32_t t) { return std::clamp(t, 0, FXBassTubeAmpTypeCount - 1); }

// |v x FS / 50 - FS|: full scale at 0 and 100, 0 at 50.
int32_t ControlWord(int32_t v)
{
    return std::abs(FXDoubleToS32(v * 2147483647.0 / 50 - 2147483647.0));
}
int32_t PercentWord(int32_t v) { return FXDoubleToS32(v * 2147483647.0 / 100); }

// A row of three in the order r[2], r[0], r[1], in one batch.
void WriteRow3(FXCoefImage& image, int16_t slot, int32_t first, const int32_t (&r)[3])
{
    FXWriteBatches(image, slot, {{{first, r[2]}, {first + 1, r[0]}, {first + 2, r[1]}}});
}

void WriteBass(FXCoefImage& image, int16_t slot, int32_t t, int32_t v)
{
    if (t == 0) {
        WriteRow3(image, slot, 2, FXBassTubeTables.bass0[v >= 50 ? 1 : 0]);
        image.SetCoef(slot, 13, ControlWord(v));
        return;
    }
    const int32_t c = FXBassTubeTables.bassCurve[t - 1][std::clamp(v, 0, 100)];
    const int32_t half = FXLow32((int64_t{c} + FXFullScale24) / 2);
    FXWriteBatches(image, slot, {{{2, c}, {3, half}, {4, -half}}});
    image.SetCoef(slot, 13, FXFullScale);
}

void WriteMiddle(FXCoefImage& image, int16_t slot, int32_t t, int32_t v)
{
    if (t == 0) {
        const int32_t(&r)[5] = FXBassTubeTables.middle0[v >= 50 ? 1 : 0];
        FXWriteBatches(image, slot, {{{5, r[0]}, {6, r[1]}, {7, r[2]}, {8, r[3]}, {9, r[4]}}});
        image.SetCoef(slot, 14, ControlWord(v));
        image.SetCoef(slot, 111, FXFullScale);
        return;
    }
    const int32_t(&pair)[2] = FXBassTubeTables.middlePair[t - 1];
    FXWriteBatches(image, slot,
                   {{{5, pair[0]}, {6, 0}, {7, 0}, {8, FXFullScale24 - pair[0]}, {9, 0}}});
    image.SetCoef(slot, 14, pair[1]);
    image.SetCoef(slot, 111, PercentWord(v));
}

void WriteTreble(FXCoefImage& image, int16_t slot, int32_t t, int32_t v)
{
    if (t == 0) {
        WriteRow3(image, slot, 10, FXBassTubeTables.treble0[v >= 50 ? 1 : 0]);
        image.SetCoef(slot, 15, ControlWord(v));
        return;
    }
    WriteRow3(image, slot, 10, FXBassTubeTables.treble[t - 1]);
    image.SetCoef(slot, 15, PercentWord(v));
}

// (v x v x 0x7fffff / 10000) shifted left by the type's drive shift; the low
// 32 bits are written.
void WriteDrive(FXCoefImage& image, int16_t slot, int32_t t, int32_t v)
{
    const int64_t g = int64_t{v} * v * FXFullScale24 / 10000;
    image.SetCoef(slot, kDriveWord, FXLow32(g * (int64_t{1} << FXBassTubeTables.driveShift[t])));
}

void WriteSwitch(FXCoefImage& image, int16_t slot, int32_t t)
{
    if (t == 0)
        FXWriteBatches(image, slot, {{{107, 0}, {112, 0x7fffff}, {108, 0}}});
    else
        FXWriteBatches(image, slot, {{{107, 0x7eaaa2}, {112, 0x7f5550}, {108, 0x7f5550}}});
}

// Word 16, then each of the first ten filter words split into words 17 +
// 2i (the word shifted right by 7) and 18 + 2i (its low byte shifted left
// by 16), then the last ten as words 37-46; one batch.
void WriteFilters(FXCoefImage& image, int16_t slot, int32_t t)
{
    FXCoefBatch batch(image);
    const int32_t(&d)[FXBassTubeFilterWords] = FXBassTubeTables.filters[t];
    image.SetCoef(slot, 16, FXBassTubeTables.word16[t]);
    for (int32_t i = 0; i < 10; ++i) {
        image.SetCoef(slot, 17 + 2 * i, d[i] >> 7);
        image.SetCoef(slot, 18 + 2 * i, (d[i] & 0xff) << 16);
    }
    for (int32_t i = 10; i < FXBassTubeFilterWords; ++i) image.SetCoef(slot, 27 + i, d[i]);
}

int32_t HandleAmpType(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        const int16_t slot = args.dspSlot;
        const int32_t t = AmpType(args.value);
        image.SetCoef(slot, 1, FXBassTubeTables.word1[t]);
        image.SetCoef(slot, 109, t == 0 ? FXFullScale : 0);
        image.SetCoef(slot, 110, t == 0 ? 0 : FXFullScale);
        WriteSwitch(image, slot, t);
        WriteBass(image, slot, t, FXGetParamValue(args.unit, kBass));
        WriteMiddle(image, slot, t, FXGetParamValue(args.unit, kMiddle));
        WriteTreble(image, slot, t, FXGetParamValue(args.unit, kTreble));
        WriteDrive(image, slot, t, FXGetParamValue(args.unit, kDriveGain));
        WriteFilters(image, slot, t);
    }
    return FXDefaultParamHandler(command, args);
}

// A control of the amp with the current amp type.
template <void (*Write)(FXCoefImage&, int16_t, int32_t, int32_t)>
int32_t AmpControlHandler(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        Write(*args.image, args.dspSlot, AmpType(FXGetParamValue(args.unit, kAmpType)), args.value);
    return FXDefaultParamHandler(command, args);
}

void FormatAmpType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, FXBassTubeAmpNames);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {197});
    FXShiftAddressPair(image, dspSlot, 199, 201);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {5, 6, 7, kVolumeWord, -1, false});
    FXModulateWet(args, {kWetDry, 1, 2, kWetWord, -1, false});
}

// clang-format off
//        name  label                  type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Wet/Dry:",            u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),          FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,   "Src:",                u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),       FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p3,   "Amp Type:",           u16,  3,   5,    2,    0,     2,    1,    2,  0x8020,  FXTextFunc(FormatAmpType),           HandleAmpType);
FX_PARAM(p4,   "Drive Gain:",         u16,  3,   7,    7,    0,     100,  75,   3,  0x8022,  FXTextFormat("%d"),                  AmpControlHandler<WriteDrive>);
FX_PARAM(p5,   "Volume:",             u16,  4,   6,    7,    0,     100,  35,   3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<kVolumeWord>);
FX_PARAM(p6,   "Src:",                u16,  5,   5,    6,    0,     37,   0,    2,  0xc020,  FXTextFormat("%d"),                  FXDefaultParamHandler);
FX_PARAM(p7,   "Amt:",                s16,  6,   3,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p8,   "Bass:",               u16,  7,   3,    7,    0,     100,  75,   3,  0x8022,  FXTextFormat("%d"),                  AmpControlHandler<WriteBass>);
FX_PARAM(p9,   "Middle:",             u16,  8,   2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  AmpControlHandler<WriteMiddle>);
FX_PARAM(p10,  "Treble:",             u16,  9,   1,    7,    0,     100,  65,   3,  0x8022,  FXTextFormat("%d"),                  AmpControlHandler<WriteTreble>);
FX_PARAM(p11,  "Presence:",           u16,  10,  0,    7,    0,     100,  60,   3,  0x8022,  FXTextFormat("%d"),                  (FXSquaredPercentHandler<kPresenceWord, FXFullScale>));
FX_PARAM(p12,  "Cabinet Simulator:",  u8,   10,  7,    1,    0,     1,    1,    1,  0x8020,  FXTextFunc(FXFormatCabinetSimulator), (FXCabinetSimulatorHandler<kCabinetOnWord, kCabinetOffWord>));
FX_PARAM(p13,  "Cabinet Type:",       u16,  11,  0,    4,    0,     11,   7,    0,  0x8020,  FXTextFunc(FXFormatBassCabinet),     (FXBassCabinetTypeHandler<kCabinetGainWord, kCabinetSections>));
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5,  &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12, &p13};
// Words 48/49 (wet, volume), 56 (cabinet gain), 87/88 (cabinet switch) and
// 106 (drive) start as the DSP program has them.
constexpr auto kInitialWords = FXSparseWords<113>(
    {{48, 0x007fffff}, {49, 0x007fffff}, {56, 0x3fffffff}, {88, 0x7fffffff}, {106, 0x00400000}});

}  // namespace

const FXBassTubeData FXBassTubeTables = MakeTables();
const char* const FXBassTubeAmpNames[FXBassTubeAmpTypeCount] = {"BOOTH CUBE", "ZEB RT90",
                                                                "ISLE REGAL"};

FX_EFFECT(BassTubeAmpCabinetSimulator, "BassTubeAmp+Cab.", kParams, kInitialWords, kWetDry, Setup,
          Modulate, (FXWetLevelCallback<kWetDry, kWetWord>));
