// The pre-EQ shelves of the chained effects and their writers.
//
// Each row is a first-order shelf y[n] = b0 x[n] + b1 x[n-1] + a1 y[n-1] at
// 48000 Hz in Q23 (0x800000 = 1.0) for a gain of g / 2 dB, g = -30..30. With
// K = tan(pi fc / 48000) and V = 10^(g / 40):
//
//   high shelf, fc 1500 Hz, unity gain at 0 Hz, b0 = (1 - a1) / (1 - z):
//     cut   a1 = (1 - K) / (1 + K),     z = (1 - K/V) / (1 + K/V)
//     boost z  = (1 - K) / (1 + K),     a1 = (1 - VK) / (1 + VK)
//   low shelf, fc 500 Hz, unity gain at 24000 Hz, b0 = (1 + a1) / (1 + z):
//     cut   a1 = (1 - K) / (1 + K),     z = (1 - VK) / (1 + VK)
//     boost z  = (1 - K) / (1 + K),     a1 = (1 - K/V) / (1 + K/V)
//   b1 = -b0 z.
//
// The rows were generated once from that rule: each value x 2^23 rounded
// down to a multiple of 8 (high shelf) or 2 (low shelf). The instruments'
// own rows differ from the rule by up to 11 and 2 units of the last place;
// where a row is known from them it is kept as theirs (high shelf row -1:
// b0 0x00797b58, b1 0xff9d78a0, one step above and below the rule).
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXChainedEffect.h"

#include <algorithm>

namespace {

constexpr FXChainShelfRow kHighShelfRows[FXChainPreEQRows] = {
    {0x00203298, 0xfff6c160, 0x00690c00},  // -30
    {0x00216ce8, 0xfff58710, 0x00690c00},  // -29
    {0x0022b9d8, 0xfff43a20, 0x00690c00},  // -28
    {0x00241a88, 0xfff2d970, 0x00690c00},  // -27
    {0x00259018, 0xfff163e0, 0x00690c00},  // -26
    {0x00271bc8, 0xffefd830, 0x00690c00},  // -25
    {0x0028bef0, 0xffee3508, 0x00690c00},  // -24
    {0x002a7af0, 0xffec7908, 0x00690c00},  // -23
    {0x002c5138, 0xffeaa2c0, 0x00690c00},  // -22
    {0x002e4360, 0xffe8b098, 0x00690c00},  // -21
    {0x00305310, 0xffe6a0e8, 0x00690c00},  // -20
    {0x00328200, 0xffe471f8, 0x00690c00},  // -19
    {0x0034d210, 0xffe221e8, 0x00690c00},  // -18
    {0x00374538, 0xffdfaec0, 0x00690c00},  // -17
    {0x0039dd88, 0xffdd1670, 0x00690c00},  // -16
    {0x003c9d30, 0xffda56c8, 0x00690c00},  // -15
    {0x003f8690, 0xffd76d68, 0x00690c00},  // -14
    {0x00429c18, 0xffd457e0, 0x00690c00},  // -13
    {0x0045e068, 0xffd11390, 0x00690c00},  // -12
    {0x00495648, 0xffcd9db0, 0x00690c00},  // -11
    {0x004d00a0, 0xffc9f358, 0x00690c00},  // -10
    {0x0050e298, 0xffc61160, 0x00690c00},  // -9
    {0x0054ff70, 0xffc1f488, 0x00690c00},  // -8
    {0x00595ab0, 0xffbd9948, 0x00690c00},  // -7
    {0x005df800, 0xffb8fbf8, 0x00690c00},  // -6
    {0x0062db58, 0xffb418a0, 0x00690c00},  // -5
    {0x006808c8, 0xffaeeb28, 0x00690c00},  // -4
    {0x006d84d0, 0xffa96f28, 0x00690c00},  // -3
    {0x00735400, 0xffa39ff8, 0x00690c00},  // -2
    {0x00797b58, 0xff9d78a0, 0x00690c00},  // -1
    {0x00800000, 0xff96f3f8, 0x00690c00},  // 0
    {0x0086de30, 0xff915110, 0x0067d0b8},  // 1
    {0x008e1068, 0xff8b6930, 0x00668658},  // 2
    {0x00959990, 0xff853a00, 0x00652c68},  // 3
    {0x009d7c80, 0xff7ec118, 0x0063c260},  // 4
    {0x00a5bc10, 0xff77fc28, 0x006247b8},  // 5
    {0x00ae5b08, 0xff70e8f0, 0x0060bbf8},  // 6
    {0x00b75c20, 0xff698530, 0x005f1ea0},  // 7
    {0x00c0c1f8, 0xff61cec8, 0x005d6f30},  // 8
    {0x00ca8f08, 0xff59c3a8, 0x005bad48},  // 9
    {0x00d4c5b0, 0xff5161d8, 0x0059d868},  // 10
    {0x00df6828, 0xff48a798, 0x0057f038},  // 11
    {0x00ea7868, 0xff3f9338, 0x0055f458},  // 12
    {0x00f5f848, 0xff362340, 0x0053e470},  // 13
    {0x0101e950, 0xff2c5660, 0x0051c040},  // 14
    {0x010e4cd8, 0xff222b98, 0x004f8788},  // 15
    {0x011b23d0, 0xff17a208, 0x004d3a18},  // 16
    {0x01286ef0, 0xff0cb930, 0x004ad7d8},  // 17
    {0x01362e88, 0xff0170b8, 0x004860b8},  // 18
    {0x01446288, 0xfef5c8b8, 0x0045d4b0},  // 19
    {0x01530a88, 0xfee9c188, 0x004333e0},  // 20
    {0x016225a0, 0xfedd5be0, 0x00407e70},  // 21
    {0x0171b288, 0xfed098e0, 0x003db490},  // 22
    {0x0181af68, 0xfec379f0, 0x003ad6a0},  // 23
    {0x01921a00, 0xfeb600f0, 0x0037e508},  // 24
    {0x01a2ef88, 0xfea83030, 0x0034e038},  // 25
    {0x01b42cc8, 0xfe9a0a58, 0x0031c8d8},  // 26
    {0x01c5cde8, 0xfe8b9280, 0x002e9f88},  // 27
    {0x01d7cea8, 0xfe7ccc38, 0x002b6518},  // 28
    {0x01ea2a30, 0xfe6dbb60, 0x00281a60},  // 29
    {0x01fcdb40, 0xfe5e6468, 0x0024c050},  // 30
};
constexpr FXChainShelfRow kLowShelfRows[FXChainPreEQRows] = {
    {0x007caa00, 0xff84c76a, 0x0077e294},  // -30
    {0x007cb4f2, 0xff84d25c, 0x0077e294},  // -29
    {0x007cc08a, 0xff84ddf4, 0x0077e294},  // -28
    {0x007cccd2, 0xff84ea3c, 0x0077e294},  // -27
    {0x007cd9d4, 0xff84f73e, 0x0077e294},  // -26
    {0x007ce79a, 0xff850506, 0x0077e294},  // -25
    {0x007cf632, 0xff85139e, 0x0077e294},  // -24
    {0x007d05a8, 0xff852314, 0x0077e294},  // -23
    {0x007d1608, 0xff853374, 0x0077e294},  // -22
    {0x007d2762, 0xff8544cc, 0x0077e294},  // -21
    {0x007d39c2, 0xff85572c, 0x0077e294},  // -20
    {0x007d4d38, 0xff856aa4, 0x0077e294},  // -19
    {0x007d61d6, 0xff857f40, 0x0077e294},  // -18
    {0x007d77ac, 0xff859518, 0x0077e294},  // -17
    {0x007d8ece, 0xff85ac3a, 0x0077e294},  // -16
    {0x007da74e, 0xff85c4ba, 0x0077e294},  // -15
    {0x007dc142, 0xff85deae, 0x0077e294},  // -14
    {0x007ddcc0, 0xff85fa2c, 0x0077e294},  // -13
    {0x007df9e0, 0xff86174c, 0x0077e294},  // -12
    {0x007e18b8, 0xff863624, 0x0077e294},  // -11
    {0x007e3966, 0xff8656d0, 0x0077e294},  // -10
    {0x007e5c02, 0xff86796c, 0x0077e294},  // -9
    {0x007e80ac, 0xff869e16, 0x0077e294},  // -8
    {0x007ea780, 0xff86c4ec, 0x0077e294},  // -7
    {0x007ed0a2, 0xff86ee0e, 0x0077e294},  // -6
    {0x007efc36, 0xff8719a0, 0x0077e294},  // -5
    {0x007f2a5c, 0xff8747c8, 0x0077e294},  // -4
    {0x007f5b40, 0xff8778ac, 0x0077e294},  // -3
    {0x007f8f0a, 0xff87ac74, 0x0077e294},  // -2
    {0x007fc5e4, 0xff87e350, 0x0077e294},  // -1
    {0x00800000, 0xff881d6a, 0x0077e294},  // 0
    {0x00803a34, 0xff87e6e6, 0x0078534e},  // 1
    {0x00807158, 0xff87b340, 0x0078be18},  // 2
    {0x0080a592, 0xff878256, 0x0079233c},  // 3
    {0x0080d708, 0xff875404, 0x00798304},  // 4
    {0x008105dc, 0xff872828, 0x0079ddb4},  // 5
    {0x00813230, 0xff86fea2, 0x007a338e},  // 6
    {0x00815c26, 0xff86d756, 0x007a84d0},  // 7
    {0x008183dc, 0xff86b224, 0x007ad1b8},  // 8
    {0x0081a970, 0xff868ef2, 0x007b1a7e},  // 9
    {0x0081ccfe, 0xff866da6, 0x007b5f58},  // 10
    {0x0081eea0, 0xff864e24, 0x007ba07a},  // 11
    {0x00820e72, 0xff863058, 0x007bde18},  // 12
    {0x00822c88, 0xff86142a, 0x007c185e},  // 13
    {0x008248fe, 0xff85f982, 0x007c4f7c},  // 14
    {0x008263e8, 0xff85e04e, 0x007c8398},  // 15
    {0x00827d5a, 0xff85c878, 0x007cb4e0},  // 16
    {0x00829568, 0xff85b1f0, 0x007ce376},  // 17
    {0x0082ac26, 0xff859ca2, 0x007d0f82},  // 18
    {0x0082c1a6, 0xff858880, 0x007d3926},  // 19
    {0x0082d5f8, 0xff857576, 0x007d6082},  // 20
    {0x0082e92e, 0xff85637a, 0x007d85b4},  // 21
    {0x0082fb56, 0xff855278, 0x007da8dc},  // 22
    {0x00830c7e, 0xff854266, 0x007dca16},  // 23
    {0x00831cb4, 0xff853338, 0x007de97c},  // 24
    {0x00832c06, 0xff8524de, 0x007e0728},  // 25
    {0x00833a80, 0xff85174e, 0x007e2330},  // 26
    {0x0083482e, 0xff850a80, 0x007e3dae},  // 27
    {0x0083551a, 0xff84fe64, 0x007e56b4},  // 28
    {0x00836150, 0xff84f2f6, 0x007e6e5a},  // 29
    {0x00836cd8, 0xff84e828, 0x007e84b0},  // 30
};

int32_t RowIndex(int32_t gain) { return std::clamp(gain, -30, 30) + 30; }

void WriteRow(FXParamHandlerArgs& args, const FXChainShelfRow& row, int32_t firstWord)
{
    if (args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    image.BeginBatch(false);
    image.SetCoef(args.dspSlot, firstWord, static_cast<int32_t>(row.b0));
    image.SetCoef(args.dspSlot, firstWord + 1, static_cast<int32_t>(row.b1));
    image.SetCoef(args.dspSlot, firstWord + 2, static_cast<int32_t>(row.a1));
    image.EndBatch();
}

}  // namespace

FXChainShelfRow FXChainHighShelfRow(int32_t gain) { return kHighShelfRows[RowIndex(gain)]; }

FXChainShelfRow FXChainLowShelfRow(int32_t gain) { return kLowShelfRows[RowIndex(gain)]; }

void FXWriteHighEQGain3(FXParamHandlerArgs& args, int32_t gain, int32_t firstWord)
{
    WriteRow(args, FXChainHighShelfRow(gain), firstWord);
}

void FXWriteLowEQGain3(FXParamHandlerArgs& args, int32_t gain, int32_t firstWord)
{
    WriteRow(args, FXChainLowShelfRow(gain), firstWord);
}
