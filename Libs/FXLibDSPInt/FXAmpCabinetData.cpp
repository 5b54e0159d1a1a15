// Constant tables of the guitar amplifier cores.
//
// Values the amp and cabinet programs fix are written out as given. The
// per-type filter sections of the amp model and the cabinets' responses and
// filter sections are not known beyond their shape; they are filled by the
// rules below, which keep every section flat (a pass-through: b0 = 0x7fffff,
// the other four words 0; a response that is a unit impulse), so that a
// unit sounds unfiltered rather than wrong. The bass table follows the rule
// written at BassWord: row 0 passes through its three known points.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"

namespace {

constexpr int32_t kUnity24 = 0x7fffff;
constexpr int32_t S32(uint32_t word) { return static_cast<int32_t>(word); }

// Row 0 of the bass table at Bass 0, 50 and 100.
constexpr int32_t kBassRow0[3] = {0x006fbcec, 0x007c432f, 0x007edee9};

// Bass table rule: every row rises towards 0x7fffff. The distance below
// 0x7fffff runs linearly between row 0's known points (Bass 0, 50, 100) and
// shrinks by a tenth per further row: word = 0x7fffff - d0(v) x (10 - r) /
// 10.
constexpr int32_t BassWord(int32_t row, int32_t v)
{
    const int64_t d0 = kUnity24 - kBassRow0[0];
    const int64_t d50 = kUnity24 - kBassRow0[1];
    const int64_t d100 = kUnity24 - kBassRow0[2];
    const int64_t d = v <= 50 ? d0 + (d50 - d0) * v / 50 : d50 + (d100 - d50) * (v - 50) / 50;
    return static_cast<int32_t>(kUnity24 - d * (10 - row) / 10);
}

// clang-format off
constexpr FXAmpModelRow kAmpRows[FXAmpTypeCount] = {
    // cut  mode bass sw  gain        word 11     word 15     word 17     word 98     34  words 58, 59, 57
    {true,  0, 0, 0, 0x07460000, 0x007daced, 0x00636c50, 0x00058d37, 0x00199999, 3, {0x000b0fa3, 0x0008b2dd, 0x006c3d7d}},
    {true,  0, 1, 0, 0x087c0000, 0x0077fec5, 0x003175b3, 0x000134d7, 0x00155555, 5, {0x000b0fa3, 0x0008b2dd, 0x006c3d7d}},
    {true,  0, 0, 0, 0x08000000, 0x007daced, 0x00636c50, 0x00058d37, 0x00199999, 3, {0x000b0fa3, 0x0008b2dd, 0x006c3d7d}},
    {true,  1, 2, 0, 0x08ba0000, 0x0077e293, 0x003175b3, 0x000134d7, 0x000b53bf, 6, {0x000b0fa3, 0x0008b2dd, 0x006c3d7d}},
    {false, 2, 3, 0, 0x05840000, 0x007c3402, 0x0053535b, 0x00025bec, 0x00278194, 4, {0x012ee048, S32(0xff10c80b), 0x004057ac}},
    {false, 2, 4, 0, 0x09740000, 0x007cb12b, 0x0067c505, 0x00039f12, 0x00372c23, 3, {0x012ee048, S32(0xff10c80b), 0x004057ac}},
    {false, 2, 4, 1, 0x0e8c0000, 0x007cdafe, 0x00665de2, 0x00039f12, 0x00372c23, 4, {0x010d7a9a, S32(0xff0e17f9), 0x00646d6c}},
    {false, 2, 5, 1, 0x0c06dc00, 0x007977aa, 0x0063da95, 0x00039f12, 0x00333333, 6, {0x010d7a9a, S32(0xff0e17f9), 0x00646d6c}},
    {false, 2, 5, 1, 0x0b370000, 0x007c1b09, 0x0061cbb3, 0x00039f12, 0x00333333, 7, {0x0117c882, S32(0xff1f6e1e), 0x0048c95f}},
    {false, 2, 3, 1, 0x0fb90000, 0x007cb12b, 0x005b22ac, 0x0002ce4f, 0x002c71c7, 7, {0x011fd97a, S32(0xff4c4c2b), 0x0013da5a}},
    {false, 2, 3, 1, 0x0f840000, 0x007d04df, 0x005b22ac, 0x0002ce4f, 0x002c71c7, 7, {0x01741193, S32(0xfee82f8c), 0x0023bedf}},
    {false, 0, 6, 0, 0x08f80000, 0x0066b665, 0x005cd9e1, 0x000090ed, 0x000ba2e8, 9, {0x018fca19, S32(0xfeb9ddf8), 0x003657ee}},
    {false, 0, 6, 0, 0x20000000, 0x007e2b89, 0x0053535b, 0x000090ed, 0x000ba2e8, 2, {0x018fca19, S32(0xfeb9ddf8), 0x003657ee}},
    {false, 0, 6, 0, 0x05d10000, 0x007e2b89, 0x00636c50, 0x00058d37, 0x00199999, 3, {0x0236c2d0, S32(0xfe23f7a3), 0x0025458c}},
    {false, 0, 3, 0, 0x0ba30000, 0x007e2b89, 0x0053535b, 0x00015391, 0x00199999, 2, {0x0236c2d0, S32(0xfe23f7a3), 0x0025458c}},
    {false, 2, 7, 0, 0x064e0000, 0x007e2b89, 0x005cd9e1, 0x00006d0b, 0x000ba2e8, 3, {0x01b3f63b, S32(0xfea21286), 0x0029f73e}},
};
// clang-format on

template <size_t N>
constexpr void FlatSection(int32_t (&section)[N])
{
    section[0] = kUnity24;
    for (size_t i = 1; i < N; ++i) section[i] = 0;
}

constexpr FXAmpModelData BuildAmpModel()
{
    FXAmpModelData data{};
    for (int32_t t = 0; t < FXAmpTypeCount; ++t) {
        data.row[t] = kAmpRows[t];
        for (int32_t s = 0; s < FXAmpFilterSections; ++s) FlatSection(data.filters[t][s]);
    }
    for (int32_t r = 0; r < FXAmpBassRows; ++r)
        for (int32_t v = 0; v < FXAmpBassColumns; ++v) data.bass[r][v] = BassWord(r, v);
    return data;
}

constexpr FXGuitarCabinetRow kCabinetRows[FXGuitarCabinetCount] = {
    // trim gain  pair word   A   B   E         D
    {0x16a77d00, 0x007e0147, 38, 0, 1527808, 0},
    {0x17c00000, 0x007dd713, 46, 0, 1398016, 0},
    {0x16a77d00, 0x007cb12b, 36, 0, 1845493, 0},
    {0x20000000, 0x007e55d8, 35, 0, -2541824, 0},
    {0x1288a700, 0x007eaaa2, 34, 0, -2160640, 0},
    {0x17460000, 0x007effa4, 52, 0, 1271040, 0},
    {0x1764e3ff, 0x007e8036, 35, 62, -2796032, 381184},
    {0x16a77d00, 0x007e55d8, 52, 75, -1779456, 1652224},
    {0x14000000, 0x007e8036, 29, 0, 2287616, 0},
    {0x16deb100, 0x007e2b89, 51, 64, 1652736, 1143808},
};

constexpr FXGuitarCabinetData BuildCabinets()
{
    FXGuitarCabinetData data{};
    for (int32_t c = 0; c < FXGuitarCabinetCount; ++c) {
        data.row[c] = kCabinetRows[c];
        FlatSection(data.response[c]);
        for (int32_t s = 0; s < FXCabinetFilterSections; ++s) FlatSection(data.filters[c][s]);
    }
    return data;
}

}  // namespace

extern constexpr FXAmpModelData FXAmpModelTables = BuildAmpModel();

// clang-format off
const char* const FXAmpTypeNames[FXAmpTypeCount] = {
    "ZEB RT11",  "ZEB RT11HX",  "ZEB RT22",    "ZEB RT22HX",  "ISLE DUSK",   "ISLE ERA1",
    "ISLE ERA2", "ISLE ERA3",   "ISLE NOVA",   "WEST NOVA",   "WEST SURGE",  "ATELIER DRV",
    "ATELIER CLN", "ONYX - 2x12", "LINEN - 1x12", "LINEN - 4x10",
};
// clang-format on

// clang-format off
const int32_t FXAmpSimTables[FXAmpSimTypeCount][FXAmpSimWordCount] = {
    {0x001fff00, 0x003a1000, 0x00943d00, 0x00357f00, 0x00714200, 0x00cabe00, 0x0048f400,
     0x00a6e200, 0x00275e00, 0x00585000, 0x00d0ae00, 0x0020c600, 0x00d20300, 0x00118f00,
     0x0000d700, 0x001fe300, 0x002cb900, 0x00fea900, 0x00066200, 0x006ef800, 0x00c68700,
     0x002cb900, 0, 0, 0, 0, 0x007fff00, 0, 0, 0, 0},
    {0x007fff00, 0x003e0c00, 0x00c84e00, 0, 0x0035e900, 0, 0x00425200, 0x00a8e600, 0x00264b00,
     0x0057de00, 0x00d67500, 0x00404600, 0x00945500, 0x00300a00, 0x006f3100, 0x00cc0100,
     0x00065f00, 0x000cbf00, 0x00065f00, 0x005a6500, 0x00d58b00, 0x00065f00, 0, 0, 0, 0,
     0x007fff00, 0, 0, 0, 0},
    {0x001fff00, 0x0038f800, 0x00921900, 0x00350200, 0x00613f00, 0x00de0500, 0x00409900,
     0x008e0900, 0x00384b00, 0x00731100, 0x00c5ef00, 0x00401200, 0x00830600, 0x003d9900,
     0x007da300, 0x00c1a900, 0x003ffb00, 0x00945c00, 0x0030fd00, 0x00713600, 0x00c92d00,
     0x003ffb00, 0x000d7b00, 0x0006bd00, 0x005a6500, 0x00d58b00, 0x00145c00, 0x00d9e700,
     0x00120400, 0x007ce600, 0x00c30100},
};
// clang-format on

const FXToneStackModel FXToneStackModels[FXToneStackTypeCount] = {
    {0, 0, 1, 1, 1.5e-10, 8.19999999999999e-08, 4.7e-08, 100000, 250000, 250000, 10000, 1000000},
    {0, 0, 0, 0, 2.5e-10, 1e-07, 2.2e-08, 100000, 250000, 250000, 10000, 1000000},
    {1, 0, 1, 1, 2.2e-10, 1e-07, 1e-08, 100000, 220000, 1000000, 20000, 1000000},
    {1, 0, 1, 1, 4.7e-10, 2.2e-08, 2.2e-08, 33000, 250000, 1000000, 25000, 1000000},
};

extern constexpr FXGuitarCabinetData FXGuitarCabinetTables = BuildCabinets();

// clang-format off
const char* const FXGuitarCabinetNames[FXGuitarCabinetCount] = {
    "LINEN - 1x12",    "LINEN - 4x10",    "ONYX - 2x10",     "ONYX - 2x12",
    "ZEB RT11 - 1x12", "ZEB RT22 - 2x12", "ZEB KD48 - 4x12", "ISLE P25 - 4x12",
    "ISLE R60 - 4x12", "WEST M35 - 4x12",
};
// clang-format on
