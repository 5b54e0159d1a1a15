// Shared value formatters and the typed-text parsers.
#include "Libs/FXLibDSPInt/FXFormatters.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"

void FXSprintf(FXTextBuffer& out, const char* format, ...)
{
    char text[FXTextBuffer::Size];
    va_list list;
    va_start(list, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(text, sizeof text, format, list);
#pragma GCC diagnostic pop
    va_end(list);
    out.SetText(text);
}

namespace {

constexpr int32_t kNotesPerWhole[FXNoteLengthCount] = {32, 24, 16, 12, 8, 6, 4, 3, 2, 1};

// The name at `index` of a list, or "?" outside it.
template <size_t N>
const char* NameAt(const char* const (&names)[N], int64_t index)
{
    return index >= 0 && index < static_cast<int64_t>(N) ? names[index] : "?";
}

int64_t Abs64(int32_t value) { return value < 0 ? -static_cast<int64_t>(value) : value; }

char Sign(int64_t value) { return value < 0 ? '-' : '+'; }

// Hundredths as "%d.%02d".
void PrintHundredths(FXTextBuffer& out, int64_t value)
{
    FXSprintf(out, "%lld.%02lld", static_cast<long long>(value / 100),
              static_cast<long long>(value % 100));
}

// A signed amount in hundredths as "%c%d.%02d".
void PrintSignedHundredths(FXTextBuffer& out, int64_t value)
{
    const int64_t m = value < 0 ? -value : value;
    FXSprintf(out, "%c%lld.%02lld", Sign(value), static_cast<long long>(m / 100),
              static_cast<long long>(m % 100));
}

// "%d.%d" of tenths.
void PrintTenths(FXTextBuffer& out, int64_t value)
{
    FXSprintf(out, "%lld.%lld", static_cast<long long>(value / 10),
              static_cast<long long>(value % 10));
}

}  // namespace

const char* const FXNoteLengthNames[FXNoteLengthCount] = {
    "\x86",
    "\x85"
    "3",
    "\x85",
    "\x84"
    "3",
    "\x84",
    "\x83"
    "3",
    "\x83",
    "\x82"
    "3",
    "\x82",
    "\x81",
};
const char* const FXLfoTypeNames[3] = {"Individual", "Common 1", "Common 2"};
const char* const FXEnvelopeSourceNames[4] = {"D-mod", "Input", "FX Control1", "FX Control2"};
const char* const FXPitchNoteNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                          "F#", "G",  "G#", "A",  "A#", "B"};
const char* const FXGEQBandLabels[FXGEQBandSetCount][FXGEQBandCount] = {
    {"80", "220", "500", "1k", "2.5k", "6.3k", "16k"},
    {"120", "320", "630", "1.2k", "3.2k", "8k", "18k"},
    {"63", "180", "550", "1.2k", "3.2k", "7.5k", "18k"},
    {"80", "120", "420", "1.5k", "3k", "6.5k", "10k"},
    {"160", "320", "750", "1.5k", "3k", "6k", "12k"},
    {"120", "250", "500", "1k", "2k", "4k", "8k"},
    {"80", "120", "160", "250", "320", "500", "630"},
    {"63", "120", "250", "500", "1k", "2k", "4k"},
    {"800", "1k", "1.2k", "1.6k", "2.5k", "3.2k", "4k"},
    {"320", "500", "800", "1.2k", "2k", "3.2k", "5k"},
    {"5k", "6.3k", "8k", "10k", "12.5k", "16k", "18k"},
    {"1k", "2k", "4k", "6.3k", "8k", "12.5k", "16k"},
};

int32_t FXNotesPerWhole(int32_t noteIndex)
{
    return kNotesPerWhole[std::clamp(noteIndex, 0, FXNoteLengthCount - 1)];
}

// ---------------------------------------------------------------------------
// Fixed texts.

void FXFormatOnOff(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Off" : "On");
}

void FXFormatSwitchMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Toggle" : "Moment");
}

void FXFormatLfoWave(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Triangle" : "Sine");
}

void FXFormatPreLowEQFc(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Low" : "Mid-Low");
}

void FXFormatPreHighEQFc(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "High" : "Mid-High");
}

void FXFormatLfoType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Two bits of the value; 3 shows as the last type.
    out.SetText(FXLfoTypeNames[std::min(value & 3, 2)]);
}

void FXFormatEnvelopeSource(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(FXEnvelopeSourceNames[(static_cast<uint32_t>(value) + 1) & 3]);
}

void FXFormatModulatorSelect(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    static const char* const names[3] = {"L/R Mix", "L Only", "R Only"};
    out.SetText(names[std::clamp(value, 0, 2)]);
}

void FXFormatModSource(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(NameAt(FXModSourceNames, value));
}

void FXFormatBaseNote(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(NameAt(FXNoteLengthNames, value));
}

void FXFormatStepBaseNote(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatBaseNote(out, value, context);
}

// ---------------------------------------------------------------------------
// Numbers.

void FXFormatWetDry(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    const int64_t v = value;
    if (v == 0) {
        out.SetText("Dry");
    } else if (value == context.maximum) {
        out.SetText("Wet");
    } else if (value == context.minimum) {
        out.SetText("-Wet");
    } else {
        FXSprintf(out, "%lld:%3lld", static_cast<long long>(v),
                  static_cast<long long>(v > 0 ? 100 - v : v + 100));
    }
}

void FXFormatHalfDB(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int64_t m = Abs64(value);
    FXSprintf(out, "%c%lld.%lld", Sign(value), static_cast<long long>(m / 2),
              static_cast<long long>((m % 2) * 5));
}

void FXFormatQ(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    PrintTenths(out, static_cast<int64_t>(value) + 5);
}

void FXFormatQWide(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int64_t v = value;
    if (v < 25) {
        PrintTenths(out, v + 5);
    } else {
        FXSprintf(out, "%lld.%lld", static_cast<long long>((v - 10) / 5),
                  static_cast<long long>(((v - 10) % 5) * 2));
    }
}

void FXFormatTenths(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    PrintTenths(out, value);
}

void FXFormatReverbTime(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    PrintTenths(out, value);
}

void FXFormatPreDelay(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value < 100)
        PrintTenths(out, value);
    else
        FXSprintf(out, "%lld.0", static_cast<long long>(static_cast<int64_t>(value) - 90));
}

void FXFormatFlangerDelay(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int64_t v = value;
    const int64_t x = v <= 49 ? v : v <= 74 ? 2 * v - 50 : (v - 65) * 10;
    PrintTenths(out, x);
}

void FXFormatLfoFreq(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    PrintHundredths(out, FXLfoIndexToFreq(value));
}

void FXFormatLfoAmount(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    PrintSignedHundredths(out, FXLfoIndexToFreq(FXSaturateS32(2 * static_cast<int64_t>(value))));
}

void FXFormatStepFreq(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    PrintHundredths(out, FXStepIndexToFreq(value));
}

void FXFormatStepAmount(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    PrintSignedHundredths(out, FXStepIndexToFreq(FXSaturateS32(2 * static_cast<int64_t>(value))));
}

void FXFormatTimes(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "x%d", static_cast<int>(value));
}

void FXFormatDegrees(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%+lld", static_cast<long long>(static_cast<int64_t>(value) * 10));
}

void FXFormatBPM(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value < 4000)
        out.SetText("MIDI");
    else
        FXSprintf(out, "%3d.%02d", static_cast<int>(value / 100), static_cast<int>(value % 100));
}

void FXFormatPitchNote(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Below C-1 there is no note name.
    if (value < 0) {
        out.SetText("?");
        return;
    }
    FXSprintf(out, "%s%d", FXPitchNoteNames[value % 12], static_cast<int>(value / 12 - 1));
}

void FXFormatFreqHz(FXTextBuffer& out, int32_t hz, const FXFormatContext&)
{
    if (hz > 999)
        FXSprintf(out, "%d.%02dk", static_cast<int>(hz / 1000), static_cast<int>((hz % 1000) / 10));
    else
        FXSprintf(out, "%d", static_cast<int>(hz));
}

void FXFormatGEQBar(char (&bar)[FXGEQBarColumns + 1], int32_t value)
{
    constexpr int64_t centre = FXGEQBarColumns / 2;
    const int64_t low = std::min<int64_t>(centre, centre + value);
    const int64_t high = std::max<int64_t>(centre, centre + value);
    for (int64_t i = 0; i < FXGEQBarColumns; ++i)
        bar[i] = (i >= low && i <= high) ? '|' : (i % 12 == 0 ? ':' : '.');
    bar[FXGEQBarColumns] = 0;
}

void FXFormatGEQBand(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    // Parameter 0 (Type) of the unit, or of the block being formatted.
    int32_t set = FXGetParamValue(context.unit, 0);
    if (set < 0 || set >= FXGEQBandSetCount) set = 0;
    const int32_t band = context.param - 2;
    const char* label = band >= 0 && band < FXGEQBandCount ? FXGEQBandLabels[set][band] : "?";
    char bar[FXGEQBarColumns + 1];
    FXFormatGEQBar(bar, value);
    const int64_t m = Abs64(value);
    FXSprintf(out, "%c%02lld.%lld  %s (%sHz)", Sign(value), static_cast<long long>(m / 2),
              static_cast<long long>((m % 2) * 5), bar, label);
}

// ---------------------------------------------------------------------------
// Parsers.

namespace {

// Beyond this the digits no longer change a saturated result.
constexpr int64_t kParseCeiling = int64_t{1} << 40;

int32_t ParseFixed(const char* text, int64_t places)
{
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p != 0 && !(*p >= '0' && *p <= '9') && *p != '-' && *p != '.') ++p;
    if (*p == 0) return 0;
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t value = 0;
    int64_t scale = 1;
    bool point = false;
    for (; *p != 0; ++p) {
        if (scale >= places) break;
        if (point) scale *= 10;
        if (*p == '.') {
            point = true;
        } else if (*p >= '0' && *p <= '9') {
            value = std::min(value * 10 + (*p - '0'), kParseCeiling);
        }
    }
    if (scale < places) value *= places / scale;
    return FXSaturateS32(negative ? -value : value);
}

}  // namespace

int32_t FXParseFixed3(const char* text) { return ParseFixed(text, 1000); }

int32_t FXParseFixed5(const char* text) { return ParseFixed(text, 100000); }

int32_t FXParseMid1Cutoff(const char* text)
{
    const int64_t a = FXParseFixed3(text);
    if (a < 300) return 0;
    if (a < 3000) return static_cast<int32_t>((a - 200) / 100);
    if (a < 20000) return static_cast<int32_t>((a + 2600) / 200);
    if (a < 3000000) return static_cast<int32_t>((a - 200000) / 100000);
    if (a <= 99999000) return static_cast<int32_t>((a + 2600000) / 200000);
    return 0;
}

int32_t FXParseMid2Cutoff(const char* text)
{
    const int64_t a = FXParseFixed3(text);
    if (a < 500) return 0;
    if (a < 1000) return static_cast<int32_t>((a - 500) / 100);
    if (a < 5000) return static_cast<int32_t>(a / 200);
    if (a < 100000) return static_cast<int32_t>((a + 7500) / 500);
    if (a < 1000000) return static_cast<int32_t>((a - 500000) / 100000);
    if (a < 5000000) return static_cast<int32_t>(a / 200000);
    if (a <= 99999000) return static_cast<int32_t>((a + 7500000) / 500000);
    return 0;
}
