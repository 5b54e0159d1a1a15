#include "platform/SampleFilter.h"

#include <cmath>

namespace {

// Linear values of the codes, indexed by code + 128. Built on first use.
const float* CodeTable()
{
    static const struct Table {
        float values[256];
        Table()
        {
            for (int code = -128; code < 128; ++code) {
                const int magnitude = code < 0 ? -code : code;
                const double value = (std::exp2(magnitude / 16.0) - 1.0) / 255.0;
                values[code + 128] = static_cast<float>(code < 0 ? -value : value);
            }
        }
    } table;
    return table.values;
}

short ToSample(float y, float gain)
{
    const float v = y * gain * 32768.0f;
    if (std::isnan(v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32767.0f) return -32767;
    return static_cast<short>(v);  // truncates towards zero
}

}  // namespace

void InitSampleFilterRecord(short record[kSampleFilterRecordValues])
{
    if (!record) return;
    for (int i = 0; i < kSampleFilterRecordValues; ++i) record[i] = 0x7F00;
}

float SampleCodeValue(signed char code) { return CodeTable()[code + 128]; }

bool DecodeSamples(const char* codes, short* out, int count, bool swapPairs,
                   const short coefficients[2], float gain)
{
    if (!codes || !out || !coefficients || count <= 0) return true;
    const float* table = CodeTable();
    const float c1 = coefficients[0] / 16384.0f;
    const float c2 = coefficients[1] / 16384.0f;
    if (swapPairs) count &= ~1;
    float y1 = 0.0f;
    float y2 = 0.0f;
    for (int i = 0; i < count; ++i) {
        const int code = static_cast<signed char>(codes[swapPairs ? i ^ 1 : i]);
        const float y = c1 * y1 + c2 * y2 + table[code + 128];
        out[i] = ToSample(y, gain);
        y2 = y1;
        y1 = y;
    }
    return true;
}
