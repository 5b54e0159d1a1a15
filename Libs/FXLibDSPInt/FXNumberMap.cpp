// The model's effect-number map.
#include "Libs/FXLibDSPInt/FXNumberMap.h"

namespace {

// Effect number -> DSP program number of the Yorla model.
// clang-format off
constexpr int16_t kYorla[FXNumberTableSize] = {
    // 0-108 map to themselves.
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,
    18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,
    36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,
    54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,
    72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,
    90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107,
    108,
    // 109-124
    90, 91, 92, 112, 113, 114, 94, 95, 117, 96, 98, 99, 102, 100, 101, 97,
    // 125-153 map to themselves.
    125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
    143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
    // 154-157
    110, 109, 126, 111,
    // 158-170: each minus 46
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124,
    // 171-177
    127, 133, 132, 131, 128, 129, 130,
    // 178-183
    142, 141, 139, 0, 140, 0,
    // 184-191
    138, 134, 135, 136, 137, 125, 143, 0,
    // 192-199
    144, 145, 146, 147, 147, 147, 147, 0};
// clang-format on

}  // namespace

int16_t FXNumberTableYorla::MapEffect(int32_t number) const
{
    if ((number & 0x8000) != 0 || number < 0 || number >= FXNumberTableSize) return 0;
    return kYorla[number];
}

FXSharedInfo::FXSharedInfo() : m_table(std::make_unique<FXNumberTableYorla>()) {}

FXSharedInfo& FXSharedInfo::Get()
{
    static FXSharedInfo info;
    return info;
}
