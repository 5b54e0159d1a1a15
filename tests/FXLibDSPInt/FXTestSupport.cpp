/*
 * Supplies callbacks, call logs and three effect descriptors that tests place into the effect
 * table. The two reverb descriptors route parameter commands through a handler that logs the call
 * and then defers to the library's default handler, and their modulation callback logs too. The
 * compressor descriptor uses default handlers and empty callbacks, so it leaves no trace in the
 * logs. Both logs live for the whole process and are shared between tests, so a fixture has to
 * clear them before it counts calls.
 */
#include "tests/FXLibDSPInt/FXTestSupport.h"

namespace fxtest {

void NoSetup(FXCoefImage&, int16_t) {}

void NoModulation(const FXModulationArgs&) {}

void NoLevel(FXCoefImage&, int16_t, int16_t, int32_t) {}

void FormatDecimal(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%d", static_cast<int>(value));
}

// The vector is built on the first call and the same object is returned by reference from then on,
// so clearing it through this function empties the log for everybody.
std::vector<HandlerCall>& HandlerCalls()
{
    static std::vector<HandlerCall> calls;
    return calls;
}

std::vector<ModulationCall>& ModulationCalls()
{
    static std::vector<ModulationCall> calls;
    return calls;
}

namespace {

int32_t RecordingHandler(int32_t command, FXParamHandlerArgs& args)
{
    // The text is copied into a std::string, so an entry outlives the caller's buffer. The pointer
    // is read for the parse command alone, and null becomes an empty string, because building a
    // std::string from null is undefined.
    HandlerCalls().push_back({command, args.unit, args.param, args.value, args.loading,
                              command == FXCmdParseText && args.text ? args.text : ""});
    // Each parameter index gets its own word: index 4 with value -30 puts -30 into word 14 of the
    // slot. Calls without an image are logged but write nothing.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 10 + args.param, args.value);
    return FXDefaultParamHandler(command, args);
}

void RecordModulation(const FXModulationArgs& args)
{
    ModulationCalls().push_back({args.unit, args.source, args.value});
}

void FormatMode(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    // The second number is the unit's current value of parameter 0, not the value being formatted,
    // so the text changes when the reverb time does.
    out.Printf("mode %d of %d", static_cast<int>(value),
               static_cast<int>(FXGetParamValue(context.unit, 0)));
    out.PushValue(0);
}

// The word depends on the slot, so a setup run for the wrong slot shows: slot 1 gives 0x40000,
// slot 3 gives 0xc0000.
void TestSetup(FXCoefImage& image, int16_t dspSlot) { image.SetCoef(dspSlot, 2, dspSlot << 18); }

// clang-format off
//       name    label                 type byte shift width min  max   def len flags   text                    handler
FX_PARAM(pTime,  "Reverb Time [sec]:", u8,  2,   0,    7,    1,   100,  25, 3, 0x8026, FXTextFormat("%d"),     RecordingHandler);
// Shares byte, shift and width with pTime, so both descriptors read the same bits; a stored 25 is
// in range there and out of range here.
FX_PARAM(pShort, "Reverb Time [sec]:", u8,  2,   0,    7,    1,   20,   10, 3, 0x8026, FXTextFormat("%d"),     RecordingHandler);
FX_PARAM(pWet,   "Wet/Dry:",           u16, 0,   1,    7,    0,   100,  100, 3, 0x8022, FXTextFormat("%d"),    RecordingHandler);
FX_PARAM(pSrc1,  "Src:",               u8,  3,   0,    1,    0,   1,    0,  0, 0xc020, FXTextNoFormat(),       RecordingHandler);
FX_PARAM(pLevel, "Level:",             s16, 4,   0,    16, -1000, 1000, 0,  5, 0x8026, FXTextFormat("%+d"),    RecordingHandler);
FX_PARAM(pSrc,   "Src:",               u8,  6,   0,    6,    0,   37,   0,  0, 0xc020, FXTextNoFormat(),       RecordingHandler);
FX_PARAM(pMode,  "Mode:",              u16, 7,   0,    2,    0,   3,    1,  1, 0x8022, FXTextFunc(FormatMode), RecordingHandler);

// The position is the parameter index. FormatMode reads index 0, so pTime has to stay first.
constexpr const FXParamDesc* kParams[] = {&pTime, &pWet, &pSrc1, &pLevel, &pSrc, &pMode};
// clang-format on
constexpr const FXParamDesc* kShortParams[] = {&pShort, &pWet, &pSrc1, &pLevel, &pSrc, &pMode};
// The 20 words without an initializer are zero.
constexpr int32_t kWords[26] = {0x7fffffff, 1, 2, 3, 4, 5};

// The Stereo Compressor as its module states it.
constexpr FXParamText kDec = FXTextFunc(FormatDecimal);
constexpr FXParamHandler kDef = FXDefaultParamHandler;
// clang-format off
//       name   label                 type byte shift width  min  max  def len flags   text               handler
FX_PARAM(cEnv,  "Envelope Select:",   u8,  3,   5,    1,      0,   1,   0, 0, 0x8020, kDec,              kDef);
// The fields are packed back to back across bytes. Bits 6 to 12 counted from byte 3 end in bit 4
// of byte 4, and Attack starts at bit 5 there, so changing a width or shift makes neighbours
// overlap.
FX_PARAM(cSens, "Sensitivity:",       u16, 3,   6,    7,      1, 100,  50, 3, 0x8022, FXTextFormat("%d"), kDef);
FX_PARAM(cAtt,  "Attack:",            u16, 4,   5,    7,      1, 100,  50, 3, 0x8022, FXTextFormat("%d"), kDef);
FX_PARAM(cTrim, "EQ Trim:",           u16, 2,   6,    7,      0, 100, 100, 3, 0x8022, FXTextFormat("%d"), kDef);
FX_PARAM(cLeq,  "Pre LEQ Gain [dB]:", s16, 5,   4,    6,    -30,  30,   0, 4, 0x8026, kDec,              kDef);
FX_PARAM(cHeq,  "Pre HEQ Gain [dB]:", s16, 6,   2,    6,    -30,  30,   0, 4, 0x8026, kDec,              kDef);
FX_PARAM(cOut,  "Output Level:",      u16, 7,   0,    7,      0, 100,  35, 3, 0x8022, FXTextFormat("%d"), kDef);
FX_PARAM(cSrc1, "Src:",               u16, 7,   7,    6,      0,  37,   0, 0, 0xc020, kDec,              kDef);
FX_PARAM(cAmt1, "Amt:",               s16, 8,   5,    8,   -100, 100,   0, 3, 0x8022, FXTextFormat("%+d"), kDef);
FX_PARAM(cWet,  "Wet/Dry:",           u16, 0,   1,    7,      0, 100, 100, 3, 0x8022, kDec,              kDef);
FX_PARAM(cSrc2, "Src:",               u16, 1,   0,    6,      0,  37,   0, 0, 0xc020, kDec,              kDef);
FX_PARAM(cAmt2, "Amt:",               s16, 1,   6,    8,   -100, 100,   0, 3, 0x8022, FXTextFormat("%+d"), kDef);
FX_PARAM(cLfc,  "Pre LEQ Fc:",        u8,  9,   5,    1,      0,   1,   0, 0, 0x8020, kDec,              kDef);
FX_PARAM(cHfc,  "Pre HEQ Fc:",        u8,  9,   6,    1,      0,   1,   0, 0, 0x8020, kDec,              kDef);
// Index order is independent of the byte layout: Wet/Dry is index 9 but sits in byte 0.
constexpr const FXParamDesc* kCompressorParams[] = {&cEnv, &cSens, &cAtt, &cTrim, &cLeq,  &cHeq,  &cOut,
                                                    &cSrc1, &cAmt1, &cWet, &cSrc2, &cAmt2, &cLfc, &cHfc};
// clang-format on

}  // namespace

// The extern declaration in the included header gives this const external linkage; without it the
// name would be local to this source file.
const FXEffectDesc kTestCompressor =
    FXMakeEffectDesc("Stereo Compressor", __FILE__, kCompressorParams, std::size(kCompressorParams),
                     kWords, std::size(kWords), 9, NoSetup, NoModulation, NoLevel);

const FXEffectDesc kTestReverb =
    FXMakeEffectDesc("Test Reverb", __FILE__, kParams, std::size(kParams), kWords,
                     std::size(kWords), 1, TestSetup, RecordModulation, NoLevel);
// Besides the shorter time range, the setup callback is null here, so no setup stamps word 2 as
// TestSetup does.
const FXEffectDesc kTestShortReverb =
    FXMakeEffectDesc("Test Short Reverb", __FILE__, kShortParams, std::size(kShortParams), kWords,
                     std::size(kWords), 1, nullptr, RecordModulation, NoLevel);

}  // namespace fxtest
