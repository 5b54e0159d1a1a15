// The shared value formatters and the typed-text parsers, at their edges.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "FXTestSupport.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"

namespace {

using fxtest::LibraryTest;

// Checks the shared value formatters and the typed-text parsers against fixed tables. Formatter
// rows run through Format, which builds the context that the library would otherwise supply, so
// range-dependent texts can be tested without loading an effect. Parser rows call their function
// directly through a pointer. The graphic EQ texts need more: the bar is drawn into a plain
// character array, and the band label depends on another parameter of the block, so that test goes
// through the library and reads the shared text buffer FXParamTextOut.
struct FormatCase {
    const char* name;
    FXFormatter formatter;
    int32_t value;
    int32_t minimum;
    int32_t maximum;
    const char* text;
};

// Fills just the three context fields given here and leaves the rest as FXFormatContext sets them.
// The std::string result holds its own characters, so the text outlives the local buffer.
std::string Format(FXFormatter formatter, int32_t value, int32_t minimum = 0, int32_t maximum = 100,
                   int16_t param = 0)
{
    FXTextBuffer out;
    FXFormatContext context;
    context.param = param;
    context.minimum = minimum;
    context.maximum = maximum;
    formatter(out, value, context);
    return out.Text();
}

// Some rows differ in range alone: Wet/Dry 0 in 0..100 reads "Dry", while -100 in -100..100 reads
// "-Wet". Others sit on both sides of a change in step size: the flanger delay moves by 0.1 up to
// 50 ("5.0") and by 0.2 after it, so 51 gives "5.2" and 75 gives "10.0". The literal "\x85" "3" is
// split because a hex escape takes in each hex digit that follows it.
TEST(Formatters, TextsAtTheirEdges)
{
    // clang-format off
    const FormatCase cases[] = {
        {"on/off 0", FXFormatOnOff, 0, 0, 1, "Off"},
        {"on/off 1", FXFormatOnOff, 1, 0, 1, "On"},
        {"on/off -1", FXFormatOnOff, -1, 0, 1, "On"},
        {"switch mode", FXFormatSwitchMode, 1, 0, 1, "Moment"},
        {"switch toggle", FXFormatSwitchMode, 0, 0, 1, "Toggle"},
        {"wave triangle", FXFormatLfoWave, 0, 0, 1, "Triangle"},
        {"wave sine", FXFormatLfoWave, 1, 0, 1, "Sine"},
        {"pre low", FXFormatPreLowEQFc, 0, 0, 1, "Low"},
        {"pre mid-low", FXFormatPreLowEQFc, 1, 0, 1, "Mid-Low"},
        {"pre high", FXFormatPreHighEQFc, 0, 0, 1, "High"},
        {"pre mid-high", FXFormatPreHighEQFc, 1, 0, 1, "Mid-High"},
        {"lfo type 0", FXFormatLfoType, 0, 0, 2, "Individual"},
        {"lfo type 2", FXFormatLfoType, 2, 0, 2, "Common 2"},
        {"lfo type 3 shows Common 2", FXFormatLfoType, 3, 0, 2, "Common 2"},
        {"lfo type 5 keeps two bits", FXFormatLfoType, 5, 0, 2, "Common 1"},
        {"envelope -1", FXFormatEnvelopeSource, -1, -1, 2, "D-mod"},
        {"envelope 0", FXFormatEnvelopeSource, 0, -1, 2, "Input"},
        {"envelope 2", FXFormatEnvelopeSource, 2, -1, 2, "FX Control2"},
        {"modulator select -1 clamps", FXFormatModulatorSelect, -1, 0, 2, "L/R Mix"},
        {"modulator select 2", FXFormatModulatorSelect, 2, 0, 2, "R Only"},
        {"modulator select 9 clamps", FXFormatModulatorSelect, 9, 0, 2, "R Only"},
        {"source 0", FXFormatModSource, 0, 0, 37, "Off"},
        {"source 37", FXFormatModSource, 37, 0, 37, "Tempo"},
        {"source 38 is outside the list", FXFormatModSource, 38, 0, 37, "?"},
        {"source -1 is outside the list", FXFormatModSource, -1, 0, 37, "?"},
        {"base note 0", FXFormatBaseNote, 0, 0, 9, "\x86"},
        {"base note 1", FXFormatBaseNote, 1, 0, 9, "\x85" "3"},
        {"base note 9", FXFormatBaseNote, 9, 0, 9, "\x81"},
        {"base note 10 is outside the list", FXFormatBaseNote, 10, 0, 9, "?"},
        {"step base note 6", FXFormatStepBaseNote, 6, 0, 9, "\x83"},
        {"wet/dry 0 of 0..100 is Dry", FXFormatWetDry, 0, 0, 100, "Dry"},
        {"wet/dry max", FXFormatWetDry, 100, -100, 100, "Wet"},
        {"wet/dry min", FXFormatWetDry, -100, -100, 100, "-Wet"},
        {"wet/dry 30", FXFormatWetDry, 30, 0, 100, "30: 70"},
        {"wet/dry -30", FXFormatWetDry, -30, -100, 100, "-30: 70"},
        {"wet/dry 1", FXFormatWetDry, 1, -100, 100, "1: 99"},
        {"wet/dry -1", FXFormatWetDry, -1, -100, 100, "-1: 99"},
        {"half dB 3", FXFormatHalfDB, 3, -30, 30, "+1.5"},
        {"half dB -4", FXFormatHalfDB, -4, -30, 30, "-2.0"},
        {"half dB 0", FXFormatHalfDB, 0, -30, 30, "+0.0"},
        {"half dB -1", FXFormatHalfDB, -1, -30, 30, "-0.5"},
        {"Q 0", FXFormatQ, 0, 0, 95, "0.5"},
        {"Q 95", FXFormatQ, 95, 0, 95, "10.0"},
        {"Q wide 24", FXFormatQWide, 24, 0, 60, "2.9"},
        {"Q wide 25", FXFormatQWide, 25, 0, 60, "3.0"},
        {"Q wide 26", FXFormatQWide, 26, 0, 60, "3.2"},
        {"Q wide 60", FXFormatQWide, 60, 0, 60, "10.0"},
        {"tenths", FXFormatTenths, 3333, 0, 10000, "333.3"},
        {"reverb time", FXFormatReverbTime, 25, 1, 100, "2.5"},
        {"pre-delay 99", FXFormatPreDelay, 99, 0, 140, "9.9"},
        {"pre-delay 100", FXFormatPreDelay, 100, 0, 140, "10.0"},
        {"pre-delay 140", FXFormatPreDelay, 140, 0, 140, "50.0"},
        {"flanger 49", FXFormatFlangerDelay, 49, 0, 100, "4.9"},
        {"flanger 50", FXFormatFlangerDelay, 50, 0, 100, "5.0"},
        {"flanger 51", FXFormatFlangerDelay, 51, 0, 100, "5.2"},
        {"flanger 74", FXFormatFlangerDelay, 74, 0, 100, "9.8"},
        {"flanger 75", FXFormatFlangerDelay, 75, 0, 100, "10.0"},
        {"lfo freq 1", FXFormatLfoFreq, 1, 1, 230, "0.02"},
        {"lfo freq 100", FXFormatLfoFreq, 100, 1, 230, "2.00"},
        {"lfo freq 230", FXFormatLfoFreq, 230, 1, 230, "20.00"},
        {"lfo amount 50", FXFormatLfoAmount, 50, -115, 115, "+2.00"},
        {"lfo amount -115", FXFormatLfoAmount, -115, -115, 115, "-20.00"},
        {"lfo amount 0", FXFormatLfoAmount, 0, -115, 115, "+0.00"},
        {"step freq 1", FXFormatStepFreq, 1, 1, 200, "0.05"},
        {"step freq 200", FXFormatStepFreq, 200, 1, 200, "50.00"},
        {"step amount -100", FXFormatStepAmount, -100, -100, 100, "-50.00"},
        {"times", FXFormatTimes, 32, 1, 32, "x32"},
        {"degrees -18", FXFormatDegrees, -18, -18, 18, "-180"},
        {"degrees 0", FXFormatDegrees, 0, -18, 18, "+0"},
        {"BPM 3999", FXFormatBPM, 3999, 3999, 30000, "MIDI"},
        {"BPM 4000", FXFormatBPM, 4000, 3999, 30000, " 40.00"},
        {"BPM 12000", FXFormatBPM, 12000, 3999, 30000, "120.00"},
        {"BPM 30000", FXFormatBPM, 30000, 3999, 30000, "300.00"},
        {"pitch 60", FXFormatPitchNote, 60, 0, 107, "C4"},
        {"pitch 0", FXFormatPitchNote, 0, 0, 107, "C-1"},
        {"pitch 107", FXFormatPitchNote, 107, 0, 107, "B7"},
        {"pitch -1 has no name", FXFormatPitchNote, -1, 0, 107, "?"},
        {"hz 2500", FXFormatFreqHz, 2500, 0, 0, "2.50k"},
        {"hz 999", FXFormatFreqHz, 999, 0, 0, "999"},
        {"hz 1000", FXFormatFreqHz, 1000, 0, 0, "1.00k"},
    };
    // clang-format on
    for (const FormatCase& row : cases) {
        // The row's name goes into the failure message, since the expected text alone may not tell
        // which formatter failed.
        SCOPED_TRACE(row.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The left side is
        // a std::string, so characters are compared, not pointers.
        EXPECT_EQ(Format(row.formatter, row.value, row.minimum, row.maximum), row.text);
    }
}

// INT32_MIN has no positive counterpart in 32 bits, so a formatter that simply negates its value
// for the sign would overflow there; INT32_MIN + 1 is the lowest value that can be negated. Each
// formatter must still give some text for values far outside the range -100..100.
TEST(Formatters, ExtremeValuesStayInsideTheBuffer)
{
    // clang-format off
    const FXFormatter all[] = {
        FXFormatWetDry,   FXFormatHalfDB,     FXFormatQ,          FXFormatQWide,
        FXFormatTenths,   FXFormatReverbTime, FXFormatPreDelay,   FXFormatFlangerDelay,
        FXFormatLfoFreq,  FXFormatLfoAmount,  FXFormatStepFreq,   FXFormatStepAmount,
        FXFormatTimes,    FXFormatDegrees,    FXFormatBPM,        FXFormatPitchNote,
        FXFormatFreqHz,   FXFormatModSource,  FXFormatBaseNote,   FXFormatEnvelopeSource,
        FXFormatLfoType,  FXFormatModulatorSelect, FXFormatGEQBand,
    };
    // clang-format on
    for (FXFormatter f : all)
        for (int32_t v : {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX})
            EXPECT_FALSE(Format(f, v, -100, 100, 2).empty());
}

TEST(Formatters, GraphicEQBar)
{
    // One more than the columns, for the terminating zero that lets the array be read as a string
    // below.
    char bar[FXGEQBarColumns + 1];
    FXFormatGEQBar(bar, 0);
    std::string expected(FXGEQBarColumns, '.');
    // Scale marks stand at columns 0, 12, 24 and so on. The centre, 36, is one of them, so its '|'
    // has to be written after this loop or the mark would replace it.
    for (int i = 0; i < FXGEQBarColumns; i += 12) expected[i] = ':';
    expected[36] = '|';
    EXPECT_EQ(bar, expected);

    FXFormatGEQBar(bar, -3);
    // A value v reaches column 36 + v, and the bar fills from there to the centre. For -3 that is
    // columns 33 to 36, so the six characters from column 32 show four strokes between two dots.
    EXPECT_EQ(std::string(bar).substr(32, 6), ".||||.");
    FXFormatGEQBar(bar, 36);
    // The largest boost fills columns 36 to 72, which is 37 strokes; the scale marks at 48, 60 and
    // 72 are covered by the bar.
    EXPECT_EQ(std::string(bar).substr(36), std::string(37, '|'));
    // A boost leaves the cut side alone, so the column just left of the centre stays a dot.
    EXPECT_EQ(bar[35], '.');
}

// The fixture supplies the loaded library, which the plain Formatters tests do without.
class GEQBandText : public LibraryTest {};

// The band set comes from parameter 0 of the block being formatted.
TEST_F(GEQBandText, SetAndBandFromTheBlock)
{
    // The Stereo 7-band GEQ: parameter 0 Type picks the label set.
    constexpr int32_t type = 7;
    FXParamBlock block;
    ASSERT_TRUE(lib->GetDefaultBlock(type, block));
    // The stored value counts half decibels: -3 is -1.5 dB, shown below as "-01.5" with two whole
    // digits.
    ASSERT_TRUE(lib->SetBlockParam(type, 2, block, -3));
    int32_t value = 0;
    ASSERT_TRUE(lib->GetBlockParam(type, 2, block, value, true));
    // Copied at once, because FXParamTextOut is shared and the later GetBlockParam call writes its
    // text to the same place.
    std::string text = FXParamTextOut;
    char bar[FXGEQBarColumns + 1];
    FXFormatGEQBar(bar, -3);
    EXPECT_EQ(text, std::string("-01.5  ") + bar + " (80Hz)");

    // Changing parameter 0 in the block must be enough to change the labels of the band
    // parameters; no band value has to be set again for that.
    ASSERT_TRUE(lib->SetBlockParam(type, 0, block, 11));
    ASSERT_TRUE(lib->SetBlockParam(type, 8, block, 0));
    ASSERT_TRUE(lib->GetBlockParam(type, 8, block, value, true));
    text = FXParamTextOut;
    EXPECT_EQ(text.substr(0, 7), "+00.0  ");
    // The label with its leading space and brackets is eight characters, so the tail can be
    // compared without repeating the bar in between.
    EXPECT_EQ(text.substr(text.size() - 8), " (16kHz)");
}

// The function pointer lets parsers of different scales share one table. The text may be null, and
// one row uses that.
struct ParseCase {
    const char* name;
    int32_t (*parser)(const char*);
    const char* text;
    int32_t result;
};

TEST(Parsers, FixedPointAndCutoffTexts)
{
    // FXParseFixed3 counts thousandths and FXParseFixed5 hundred-thousandths, so "120" gives
    // 120000 and 12000000. Extra places are cut, not rounded. In "1-5" the minus is skipped and
    // the digits join to 15. The cutoff parsers return a list step and take small numbers as kHz
    // and large ones as Hz: for mid1 "2.9" is (2900 - 300) / 100 + 1 = 27, and "3" and "3000" both
    // give 28. Mid2 moves by 0.1 kHz up to 1 kHz and by 0.2 kHz above, so "2" is 5 + 5 = 10.
    const ParseCase cases[] = {
        {"1.5", FXParseFixed3, "1.5", 1500},
        {"-0.25", FXParseFixed3, "-0.25", -250},
        {".5", FXParseFixed3, ".5", 500},
        {"120", FXParseFixed3, "120", 120000},
        {"digits beyond three places dropped", FXParseFixed3, "2.3456", 2345},
        {"sign after letters", FXParseFixed3, "abc-1.5", -1500},
        {"a later minus is no sign", FXParseFixed3, "1-5", 15000},
        {"nothing numeric", FXParseFixed3, "abc", 0},
        {"empty", FXParseFixed3, "", 0},
        {"null", FXParseFixed3, nullptr, 0},
        {"fits exactly", FXParseFixed3, "2147483.647", 2147483647},
        {"one more saturates", FXParseFixed3, "2147483.648", INT32_MAX},
        {"long digits saturate", FXParseFixed3, "99999999999999999999999999", INT32_MAX},
        {"long negative saturates", FXParseFixed3, "-99999999999999999999999999", INT32_MIN},
        {"fixed5 BPM", FXParseFixed5, "120", 12000000},
        {"fixed5 places", FXParseFixed5, "1.234567", 123456},
        {"fixed5 long", FXParseFixed5, "123456789012345678901234567890", INT32_MAX},
        {"mid1 below 0.3", FXParseMid1Cutoff, "0.2", 0},
        {"mid1 0.3 kHz", FXParseMid1Cutoff, "0.3", 1},
        {"mid1 2.9 kHz", FXParseMid1Cutoff, "2.9", 27},
        {"mid1 3 kHz", FXParseMid1Cutoff, "3", 28},
        {"mid1 300 Hz", FXParseMid1Cutoff, "300", 1},
        {"mid1 250 Hz", FXParseMid1Cutoff, "250", 0},
        {"mid1 3000 Hz", FXParseMid1Cutoff, "3000", 28},
        {"mid1 beyond 99999", FXParseMid1Cutoff, "100000", 0},
        {"mid2 2 kHz", FXParseMid2Cutoff, "2", 10},
        {"mid2 2000 Hz", FXParseMid2Cutoff, "2000", 10},
        {"mid2 0.5 kHz", FXParseMid2Cutoff, "0.5", 0},
        {"mid2 0.9 kHz", FXParseMid2Cutoff, "0.9", 4},
        {"mid2 5 kHz", FXParseMid2Cutoff, "5", 25},
        {"mid2 100 Hz", FXParseMid2Cutoff, "100", -4},
        {"mid2 5000 Hz", FXParseMid2Cutoff, "5000", 25},
        {"mid2 below 0.5", FXParseMid2Cutoff, "0.4", 0},
    };
    for (const ParseCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.parser(row.text), row.result);
    }
}

}  // namespace
