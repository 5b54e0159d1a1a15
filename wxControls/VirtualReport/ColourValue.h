// The 32-bit colour values passed between the song views, the report
// control and the configuration file: red in bits 0-7, green in 8-15, blue
// in 16-23. Bits 24-31 are ignored on reading; a value written for a colour
// taken from a window carries 0x02 there, the form the configuration file
// has always held (a white background is 0x02FFFFFF, 50331647).
//
// Both directions are computed from the three components, never from a
// platform's own pixel value, so the file reads the same everywhere.
#pragma once

#include <cstdint>

namespace Lumora {
namespace Pellis {

struct SColourRGB {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

inline bool operator==(const SColourRGB& a, const SColourRGB& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The tag of bits 24-31 in a written colour value.
constexpr uint32_t kColourValueTag = 0x02000000u;

// The value written for a colour: 0x02000000 + blue x 65536 + green x 256 + red.
constexpr uint32_t EncodeColourValue(SColourRGB colour)
{
    return kColourValueTag | (static_cast<uint32_t>(colour.blue) << 16) |
           (static_cast<uint32_t>(colour.green) << 8) | colour.red;
}

// The colour of a value read back: its low three bytes.
constexpr SColourRGB DecodeColourValue(uint32_t value)
{
    return SColourRGB{static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
                      static_cast<uint8_t>((value >> 16) & 0xFF)};
}

}  // namespace Pellis
}  // namespace Lumora
