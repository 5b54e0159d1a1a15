// Expected descriptor rows of the dynamics, EQ, wah, enhancer, voice, special,
// amp, cabinet and reverb modules: one row per parameter as the instruments
// lay it out (label, type, byte, bit field, range, default, text length,
// flags, text form).
#pragma once

#include <cstdint>
#include <iterator>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

namespace fxtest {

// Holds the reference data that the effect descriptors can be compared with, field by field. Each
// ExpectedParam row describes one parameter: its text, its place in the packed bits, its limits
// and how its value is printed. A module's rows form one array, and kExpectedModules ties that
// array and its length to a module type number. kExpectedWords uses the same type numbers to give
// the starting value of selected coefficient words. A check therefore goes from type number to row
// array to row index, and the order of rows in an array is part of what is expected.
struct ExpectedParam {
    // The exact text, with its colon, brackets and unit, so a change of punctuation counts as a
    // difference. It can't serve as a key, because labels repeat within a module: the compressor
    // has two "Src:" and two "Amt:" rows, one pair after "Output Level:" and one after "Wet/Dry:".
    // Rows are told apart by their index, and a short label takes its sense from the rows before
    // it. The last vintage wah row has an empty label, so empty text doesn't mark the end of an
    // array. The pointers refer to string literals; compare the characters, since equal literals
    // need not share an address.
    const char* label;
    // One of the FXValueType_ constants, stored in a byte. It isn't simply the smallest type that
    // holds the range, because the start bit matters too. In the mastering limiter, Threshold and
    // Out Ceiling both run from -300 to 0 in 10 bits. Threshold starts at shift 5 and ends within
    // 5 + 10 = 15 bits, and its type is s16; Out Ceiling starts at shift 7 and needs 7 + 10 = 17
    // bits, and its type is s32. When a field moves, look at its type again. Rows with a negative
    // minimum use a signed type.
    uint8_t type;
    // Zero-based byte in which the field starts. Together with shift it gives an absolute bit
    // position, byte * 8 + shift. In the compressor, Sensitivity has byte 3 and shift 6, so it
    // starts at bit 30; with 7 bits it ends before bit 37, which is byte 4, shift 5, where Attack
    // starts. Rows don't follow this order: EQ Trim is the fourth compressor row but starts at bit
    // 22, ahead of the first row at bit 29. Nor can an offset be worked out from the row before,
    // since the amp with cabinet (193) jumps from byte 10 for Presence to byte 22 for Trim.
    int byte;
    // Start bit inside that byte, counted from the least significant bit, from 0 to 7 in these
    // tables. A field may run on into the following byte. Sensitivity in the compressor, at shift
    // 6 with 7 bits, takes the top two bits of byte 3 and the low five bits of byte 4, so reading
    // byte 3 alone would lose most of it. Wet/Dry commonly sits at byte 0, shift 1, with 7 bits
    // and fills the rest of that byte; the bit below it belongs to no row here. Writing such a
    // field must therefore leave the neighbouring bits as they were.
    int shift;
    // Field size in bits, which is a separate fact from the range: 7 unsigned bits can hold 0 to
    // 127 while a level stops at 100, and 6 bits can hold 63 while a source stops at 37. A value
    // read from the bits can thus be above max, and the width alone doesn't limit it. For signed
    // rows the top bit of the field carries the sign. Pre LEQ Gain runs from -30 to 30 in 6 bits,
    // which fits the two's complement span of -32 to 31, so a reader has to extend the sign from
    // bit 5 and not from the top of the 16-bit type.
    int width;
    // Lowest permitted raw value, inclusive. It isn't zero everywhere: the compressor's Attack
    // starts at 1, BPM at 3999 and the O-Verb's Size at 5, so clearing a field to zero can leave
    // it out of range. The member is signed and 32 bits wide because one column serves both signed
    // rows, such as -600 for the MED Gain, and unsigned ones. The number is in the units of the
    // stored field, which need not be those of the printed text when a formatter is used.
    int32_t min;
    // Highest permitted raw value, inclusive, as rows such as EQ Trim show by having 100 as both
    // maximum and default. It is on the same scale as min and is the stored number, not the
    // printed one: BPM reaches 30000, which fits its 15 bits (up to 32767) and goes through a
    // formatter before it is shown. Minimum and maximum may be equal. The "Src (fixed):" rows have
    // 5 as minimum, maximum and default, so 5 is their single permitted value, and code that
    // divides by max - min would divide by zero there.
    int32_t max;
    // Raw starting value, on the same scale as min and max and not in printed units. It has to lie
    // inside the range, and zero isn't a neutral choice for it: the mastering limiter's Release
    // runs from 10 to 290 and starts at 20, while a limiter Threshold runs from -40 to 0 and
    // starts at -25. Modules that share a layout can still differ here. Reverb Hall starts with a
    // time of 30 and Smooth Hall with 29, although both rows have the same bits and the same
    // limits, so copying rows from a sibling module needs a look at this column.
    int defaultValue;
    // Expected text length from the descriptor, which is not a buffer size. The sign isn't
    // counted: "Amt:" prints with "%+d" and goes up to 100, so its longest text is "+100", four
    // characters, yet the length is 3; with limits of -63 and 63 it is 2. Zero doesn't mean that
    // nothing is printed either, since Envelope Select in the compressor has 0 and still has a
    // formatter. Code that needs room for the text must allow for the sign, the terminating null
    // and the rows with 0, and not take this number as it stands.
    int len;
    // Whole flag word, compared as one value. The rows use four values: 0x8020, 0x8022, 0x8026 and
    // 0xc020. They share the bits of 0x8020; 0x8022 adds 0x0002, 0x8026 adds 0x0002 and 0x0004,
    // and 0xc020 adds 0x4000. The last value is the one on the "Src:" rows and on other source
    // choices such as "Pedal Source:" in the ZEB Wah. The member must stay unsigned: these
    // constants are above 32767, and a signed 16-bit member would make the braced initialisers a
    // narrowing error.
    uint16_t flags;
    // Must be tested for null before its characters are compared, because string functions such as
    // strcmp don't accept a null pointer, and many rows have none. Where it is set it is "%d" or
    // "%+d", both of which take an int, so a narrower raw value is widened before printing. The
    // plus form puts a sign on positive numbers and on zero: 30 gives "+30" and 0 gives "+0",
    // where "%d" would give "30" and "0". The two forms are therefore different expectations even
    // for rows with the same limits.
    const char* format;  // kind 0 format; nullptr with kind 1 or without a format
    // Tells that the parameter's text comes from a function, without naming the function, so a
    // match here doesn't prove that the right one is attached. Read it together with format, as
    // three combinations occur: a format string with false, null with true, and null with false.
    // The last is found on rows such as "Src (fixed):" and the one-bit "Src:" row that ends the
    // multimode filter, so null alone must not be read as having a formatter. Being the last
    // member, it would silently become false if an initialiser left it out.
    bool formatter;      // kind 1
};

// Binds a module number to its rows. It owns nothing and copies nothing: it holds a pointer and a
// length, which lets arrays of different sizes sit in one table. The row arrays have to be defined
// before kExpectedModules, since that table takes their addresses and sizes at compile time.
// Modules with equal rows, such as 23 and 24 or 72 and 73, still have an array each, so an edit to
// one doesn't reach the other and must be made twice if both change.
struct ExpectedModule {
    // Module number, used as a key and not as a position. kExpectedModules isn't sorted by it: the
    // entries begin 1, 2, 3, 154, 4, 5, 171, so finding a module takes a search, and indexing the
    // table with the number would give the wrong entry or run past the end. Each number occurs
    // once there. It is also what separates modules with the same display name, such as 185 and
    // 195, both "G.Amp Clean Combo", where 195 has three further rows for trim, type and air.
    // ExpectedWord entries refer to a module by this number too.
    int type;
    // Points to the first row of a constexpr array at namespace scope. That array lives for the
    // whole run, so the pointer doesn't go stale and must not be freed. The array's length is lost
    // when it turns into a pointer, and no closing row marks the end, so the pointer is usable
    // only together with count. Row i here is the expectation for parameter i of the module, which
    // means that inserting a row in the middle shifts the index of each later one.
    const ExpectedParam* params;
    // Number of rows, taken from the array with std::size, so adding or removing a row updates it
    // without a second edit. The compressor's array gives 14, with valid indices 0 to 13. Compare
    // it with the real parameter count before walking the rows; otherwise a module with too few
    // parameters would be read past its end, and one with too many would have its extra ones go
    // unnoticed. In a new table entry the same array name must appear in both places, because a
    // pointer to one array with the size of another reads too far or skips rows.
    int count;
};

// 1 Stereo Compressor, the pattern module
inline constexpr ExpectedParam kStereoCompressorRows[] = {
    {"Envelope Select:", FXValueType_u8, 3, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Sensitivity:", FXValueType_u16, 3, 6, 7, 1, 100, 50, 3, 0x8022, "%d", false},
    {"Attack:", FXValueType_u16, 4, 5, 7, 1, 100, 50, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 5, 4, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 6, 2, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Output Level:", FXValueType_u16, 7, 0, 7, 0, 100, 35, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 7, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 8, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 9, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 9, 6, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
};

// 2 Stereo Limiter
inline constexpr ExpectedParam kStereoLimiterRows[] = {
    {"Envelope Select:", FXValueType_u16, 4, 6, 2, 0, 3, 0, 0, 0x8020, nullptr, true},
    {"Ratio:", FXValueType_u16, 5, 0, 8, 0, 131, 25, 4, 0x8026, nullptr, true},
    {"Threshold [dB]:", FXValueType_s16, 6, 0, 7, -40, 0, -25, 2, 0x8022, "%d", false},
    {"Attack:", FXValueType_u16, 6, 7, 7, 1, 100, 20, 3, 0x8022, "%d", false},
    {"Release:", FXValueType_u16, 7, 6, 7, 1, 100, 50, 3, 0x8022, "%d", false},
    {"Gain Adjust [dB]:", FXValueType_s16, 11, 5, 7, -39, 24, 5, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 12, 4, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 13, 2, 7, -63, 63, 0, 2, 0x8022, "%+d", false},
    {"Side PEQ Insert:", FXValueType_u8, 8, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Trigger Monitor:", FXValueType_u8, 8, 6, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Side PEQ Cutoff [Hz]:", FXValueType_u16, 8, 7, 8, 1, 200, 4, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 9, 7, 7, 0, 95, 45, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 10, 6, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Envelope Source:", FXValueType_u16, 3, 5, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"FX Ctrl Trim:", FXValueType_u16, 3, 7, 7, 0, 100, 100, 3, 0x8022, "%d", false},
};
// 3 Multiband Limiter
inline constexpr ExpectedParam kMultibandLimiterRows[] = {
    {"Ratio:", FXValueType_u16, 3, 5, 8, 0, 131, 25, 4, 0x8026, nullptr, true},
    {"Threshold [dB]:", FXValueType_s16, 4, 5, 7, -40, 0, -25, 2, 0x8022, "%d", false},
    {"Attack:", FXValueType_u16, 5, 4, 7, 1, 100, 20, 3, 0x8022, "%d", false},
    {"Release:", FXValueType_u16, 6, 3, 7, 1, 100, 50, 3, 0x8022, "%d", false},
    {"Low Offset [dB]:", FXValueType_s16, 7, 2, 7, -40, 0, 0, 2, 0x8022, "%d", false},
    {"Mid Offset [dB]:", FXValueType_s16, 8, 1, 7, -40, 0, 0, 2, 0x8022, "%d", false},
    {"High Offset [dB]:", FXValueType_s16, 9, 0, 7, -40, 0, 0, 2, 0x8022, "%d", false},
    {"Gain Adjust [dB]:", FXValueType_s16, 9, 7, 7, -39, 24, 5, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 10, 6, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 11, 4, 7, -63, 63, 0, 2, 0x8022, "%+d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 154 St.Mltband Limiter
inline constexpr ExpectedParam kStereoMultibandLimiterRows[] = {
    {"Ratio:", FXValueType_u16, 3, 5, 8, 0, 131, 25, 4, 0x8026, nullptr, true},
    {"Threshold [dB]:", FXValueType_s16, 4, 5, 7, -40, 0, -25, 2, 0x8022, "%d", false},
    {"Attack:", FXValueType_u16, 5, 4, 7, 1, 100, 20, 3, 0x8022, "%d", false},
    {"Release:", FXValueType_u16, 6, 3, 7, 1, 100, 50, 3, 0x8022, "%d", false},
    {"Low Offset [dB]:", FXValueType_s16, 7, 2, 7, -40, 0, 0, 2, 0x8022, "%d", false},
    {"Mid Offset [dB]:", FXValueType_s16, 8, 1, 7, -40, 0, 0, 2, 0x8022, "%d", false},
    {"High Offset [dB]:", FXValueType_s16, 9, 0, 7, -40, 0, 0, 2, 0x8022, "%d", false},
    {"Gain Adjust [dB]:", FXValueType_s16, 9, 7, 7, -39, 24, 5, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 10, 6, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 11, 4, 7, -63, 63, 0, 2, 0x8022, "%+d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 4 St.MasteringLimtr
inline constexpr ExpectedParam kStereoMasteringLimiterRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Threshold [dB]:", FXValueType_s16, 3, 5, 10, -300, 0, 0, 4, 0x8026, nullptr, true},
    {"Out Ceiling [dB]:", FXValueType_s32, 4, 7, 10, -300, 0, 0, 4, 0x8026, nullptr, true},
    {"Release [msec]:", FXValueType_u16, 6, 1, 9, 10, 290, 20, 6, 0x8026, nullptr, true},
};
// 5 Stereo Gate
inline constexpr ExpectedParam kStereoGateRows[] = {
    {"Envelope Select:", FXValueType_u16, 4, 7, 2, 1, 3, 1, 1, 0x8020, nullptr, true},
    {"Src:", FXValueType_u16, 5, 1, 6, 0, 37, 1, 1, 0xc020, nullptr, true},
    {"Polarity:", FXValueType_u8, 5, 7, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Threshold:", FXValueType_u16, 6, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Attack:", FXValueType_u16, 6, 7, 7, 1, 100, 10, 3, 0x8022, "%d", false},
    {"Release:", FXValueType_u16, 7, 6, 7, 1, 100, 50, 3, 0x8022, "%d", false},
    {"Delay Time [msec]:", FXValueType_u16, 8, 5, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Envelope Source:", FXValueType_s16, 3, 5, 3, -1, 2, 0, 0, 0x8020, nullptr, true},
    {"FX Ctrl Trim:", FXValueType_u16, 4, 0, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Side PEQ Insert:", FXValueType_u8, 9, 4, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Trigger Monitor:", FXValueType_u8, 9, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Side PEQ Cutoff [Hz]:", FXValueType_u32, 9, 6, 10, 1, 600, 4, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 11, 0, 7, 0, 95, 45, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 11, 7, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
};
// 171 Red Comp
inline constexpr ExpectedParam kRedCompRows[] = {
    {"Sensitivity:", FXValueType_u16, 3, 5, 7, 0, 99, 49, 3, 0x8022, nullptr, true},
    {"Attack:", FXValueType_u16, 4, 4, 7, 0, 99, 24, 3, 0x8022, nullptr, true},
    {"Level:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u8, 6, 2, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 7, 0, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 6 St.Parametric4EQ
inline constexpr ExpectedParam kStereo4PEQRows[] = {
    {"Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Band1 Type:", FXValueType_u8, 3, 5, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Band4 Type:", FXValueType_u8, 3, 6, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Band2 Dynamic Gain Src:", FXValueType_u16, 9, 4, 6, 0, 37, 6, 0, 0xc020, nullptr, true},
    {"Amt [dB]:", FXValueType_s16, 10, 2, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band1 Cutoff [Hz]:", FXValueType_u16, 3, 7, 7, 0, 98, 6, 4, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 4, 6, 7, 0, 95, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 5, 5, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band2 Cutoff [Hz]:", FXValueType_u16, 6, 4, 10, 0, 995, 95, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 7, 6, 7, 0, 95, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 8, 5, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band3 Cutoff [Hz]:", FXValueType_u16, 11, 1, 7, 0, 97, 60, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 12, 0, 7, 0, 95, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 12, 7, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band4 Cutoff [Hz]:", FXValueType_u16, 13, 6, 8, 0, 195, 95, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 14, 6, 7, 0, 95, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 15, 5, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 7 St. Graphic 7EQ
inline constexpr ExpectedParam kStereo7GEQRows[] = {
    {"Type:", FXValueType_u16, 3, 5, 4, 0, 11, 0, 2, 0x8022, nullptr, true},
    {"Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Band1 [dB]:", FXValueType_s16, 4, 1, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band2 [dB]:", FXValueType_s16, 5, 0, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band3 [dB]:", FXValueType_s16, 5, 7, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band4 [dB]:", FXValueType_s16, 6, 6, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band5 [dB]:", FXValueType_s16, 7, 5, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band6 [dB]:", FXValueType_s16, 8, 4, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Band7 [dB]:", FXValueType_s16, 9, 3, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 9 Stereo Isolator
inline constexpr ExpectedParam kStereoIsolatorRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Low/Mid [Hz]:", FXValueType_u16, 3, 5, 3, 0, 4, 1, 3, 0x8022, nullptr, true},
    {"Mid/High [Hz]:", FXValueType_u16, 4, 0, 3, 0, 4, 1, 4, 0x8022, nullptr, true},
    {"Low Gain [dB]:", FXValueType_s16, 4, 3, 7, -60, 12, 0, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 5, 2, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 6, 0, 8, -72, 72, 0, 3, 0x8022, "%+d", false},
    {"Mid Gain [dB]:", FXValueType_s16, 7, 0, 7, -60, 12, 0, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 7, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 8, 5, 8, -72, 72, 0, 3, 0x8022, "%+d", false},
    {"High Gain [dB]:", FXValueType_s16, 9, 5, 7, -60, 12, 0, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 10, 4, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 11, 2, 8, -72, 72, 0, 3, 0x8022, "%+d", false},
};
// 13 St. MultiModeFiltr
inline constexpr ExpectedParam kMultiModeFilterRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 3, 5, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 4, 4, 2, 0, 3, 0, 3, 0x8022, nullptr, true},
    {"Cutoff:", FXValueType_u16, 4, 6, 7, 0, 100, 5, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 5, 5, 6, 0, 37, 0, 0, 0xc020, "%d", false},
    {"Amt:", FXValueType_s16, 6, 3, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Resonance:", FXValueType_u16, 7, 3, 7, 0, 100, 75, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 8, 2, 6, 0, 37, 0, 0, 0xc020, "%d", false},
    {"Amt:", FXValueType_s16, 9, 0, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Type:", FXValueType_u16, 10, 0, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"CmnLFO Offset [deg]:", FXValueType_s16, 10, 2, 6, -18, 18, 0, 3, 0x8022, nullptr, true},
    {"LFO Waveform:", FXValueType_u8, 11, 0, 1, 0, 1, 0, 3, 0x8022, nullptr, true},
    {"Phase [degree]:", FXValueType_s16, 12, 1, 6, -18, 18, 18, 3, 0x8022, nullptr, true},
    {"LFO Frequency [Hz]:", FXValueType_u16, 12, 7, 8, 1, 230, 25, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 13, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 14, 5, 8, -115, 115, 0, 5, 0x8026, nullptr, true},
    {"MIDI Sync:", FXValueType_u8, 15, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"BPM:", FXValueType_u32, 15, 6, 15, 3999, 30000, 3999, 6, 0x8026, nullptr, true},
    {"Base Note:", FXValueType_u16, 17, 5, 4, 0, 9, 6, 3, 0x8022, nullptr, true},
    {"Times:", FXValueType_u16, 18, 1, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Depth:", FXValueType_u16, 18, 7, 7, 0, 100, 40, 3, 0x8022, "%d", false},
    {"Drive Gain:", FXValueType_u16, 19, 6, 7, 0, 100, 20, 3, 0x8022, "%d", false},
    {"Low Boost:", FXValueType_u16, 20, 5, 7, 0, 100, 40, 3, 0x8022, "%d", false},
    {"Drive Sw:", FXValueType_u8, 21, 4, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Output Level:", FXValueType_u16, 21, 5, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u8, 22, 4, 1, 0, 1, 0, 0, 0xc020, nullptr, false},
};
// 12 St. Random Filter
inline constexpr ExpectedParam kStereoRandomFilterRows[] = {
    {"LFO Waveform:", FXValueType_u8, 3, 6, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"LFO Phase [degree]:", FXValueType_s16, 3, 7, 6, -18, 18, 18, 3, 0x8022, nullptr, true},
    {"LFO Frequency [Hz]:", FXValueType_u16, 4, 5, 8, 1, 230, 10, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 5, 5, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 6, 3, 8, -115, 115, 0, 5, 0x8026, nullptr, true},
    {"LFO Step Freq [Hz]:", FXValueType_u16, 8, 3, 8, 1, 200, 100, 5, 0x8026, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 3, 8, -100, 100, 0, 5, 0x8026, nullptr, true},
    {"MIDI Sync:", FXValueType_u16, 10, 3, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"BPM:", FXValueType_u32, 10, 4, 15, 3999, 30000, 3999, 6, 0x8026, nullptr, true},
    {"Base Note:", FXValueType_u16, 12, 3, 4, 0, 9, 8, 3, 0x8020, nullptr, true},
    {"Times:", FXValueType_u16, 12, 7, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Step Base Note:", FXValueType_u16, 13, 5, 4, 0, 9, 2, 3, 0x8020, nullptr, true},
    {"Times:", FXValueType_u16, 14, 1, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 19, 2, 1, 0, 1, 0, 0, 0xc020, nullptr, false},
    {"Manual:", FXValueType_u16, 14, 7, 7, 0, 100, 10, 3, 0x8022, "%d", false},
    {"Depth:", FXValueType_u16, 15, 6, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 16, 5, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 17, 3, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Resonance:", FXValueType_u16, 18, 3, 7, 0, 100, 90, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_s16, 0, 1, 8, -100, 100, -50, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 1, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 7, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Type (Step):", FXValueType_u16, 7, 3, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"CmnLFO Offset [deg]:", FXValueType_s16, 7, 5, 6, -18, 18, 0, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 19, 3, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 20, 1, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 10 St. Wah/Auto Wah
inline constexpr ExpectedParam kStereoWahRows[] = {
    {"Frequency Bottom:", FXValueType_u16, 3, 5, 7, 0, 100, 5, 3, 0x8022, "%d", false},
    {"Frequency Top:", FXValueType_u16, 4, 4, 7, 0, 100, 35, 3, 0x8022, "%d", false},
    {"Sweep Mode:", FXValueType_u16, 5, 3, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"Src:", FXValueType_u16, 5, 5, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Respns:", FXValueType_u16, 6, 3, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Envelope Sens:", FXValueType_u16, 7, 2, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Envelope Shape:", FXValueType_s16, 8, 1, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Frequency [Hz]:", FXValueType_u16, 10, 1, 8, 1, 230, 25, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 11, 1, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 11, 7, 8, -115, 115, 0, 5, 0x8026, nullptr, true},
    {"MIDI Sync:", FXValueType_u8, 12, 7, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"BPM:", FXValueType_u32, 13, 0, 15, 3999, 30000, 3999, 6, 0x8026, nullptr, true},
    {"Base Note:", FXValueType_u16, 14, 7, 4, 0, 9, 6, 3, 0x8020, nullptr, true},
    {"Times:", FXValueType_u16, 15, 3, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 19, 6, 1, 0, 1, 0, 0, 0xc020, nullptr, false},
    {"Resonance:", FXValueType_u16, 16, 1, 7, 0, 100, 70, 3, 0x8022, "%d", false},
    {"Low Pass Filter:", FXValueType_u8, 17, 0, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Type:", FXValueType_u16, 9, 1, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"CmnLFO Offset [deg]:", FXValueType_s16, 9, 3, 6, -18, 18, 0, 3, 0x8022, nullptr, true},
    {"Output Level:", FXValueType_u16, 17, 1, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 18, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 18, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 11 St. Vintage Wah
inline constexpr ExpectedParam kStereoVintageWahRows[] = {
    {"Mode:", FXValueType_u8, 3, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Custom Freq Bottom:", FXValueType_u16, 3, 6, 7, 0, 100, 7, 3, 0x8022, "%d", false},
    {"Custom Freq Top:", FXValueType_u16, 4, 5, 7, 0, 100, 36, 3, 0x8022, "%d", false},
    {"Custom Reso Bottom:", FXValueType_u16, 5, 4, 7, 0, 100, 90, 3, 0x8022, "%d", false},
    {"Custom Reso Top:", FXValueType_u16, 6, 3, 7, 0, 100, 67, 3, 0x8022, "%d", false},
    {"Shape:", FXValueType_s16, 7, 2, 8, -100, 100, -100, 3, 0x8022, "%+d", false},
    {"Invert:", FXValueType_u8, 8, 2, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Sweep Mode:", FXValueType_u16, 8, 3, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"Manual:", FXValueType_u16, 8, 5, 7, 0, 100, 20, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 9, 4, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Response:", FXValueType_u16, 10, 2, 7, 0, 100, 75, 3, 0x8022, "%d", false},
    {"Envelope Sens:", FXValueType_u16, 11, 1, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"LFO Type:", FXValueType_u16, 12, 0, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"CmnLFO Offset [deg]:", FXValueType_s16, 12, 2, 6, -18, 18, 0, 3, 0x8022, nullptr, true},
    {"LFO Frequency [Hz]:", FXValueType_u16, 13, 0, 8, 1, 230, 25, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 14, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 14, 6, 8, -115, 115, 0, 5, 0x8026, nullptr, true},
    {"MIDI Sync:", FXValueType_u8, 15, 6, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"BPM:", FXValueType_u32, 15, 7, 15, 3999, 30000, 3999, 6, 0x8026, nullptr, true},
    {"Base Note:", FXValueType_u16, 17, 6, 4, 0, 9, 6, 3, 0x8020, nullptr, true},
    {"Times:", FXValueType_u16, 18, 2, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Output Level:", FXValueType_u16, 19, 0, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 19, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 20, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"", FXValueType_u8, 21, 5, 1, 0, 1, 0, 0, 0xc020, nullptr, false},
};
// 172 ZEB Wah
inline constexpr ExpectedParam kZebWahRows[] = {
    {"Type:", FXValueType_u8, 3, 5, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Open:", FXValueType_u16, 3, 6, 7, 0, 99, 35, 3, 0x8022, "%d", false},
    {"Close:", FXValueType_u16, 4, 5, 7, 0, 99, 39, 3, 0x8022, "%d", false},
    {"Mode:", FXValueType_u8, 5, 4, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Pedal Source:", FXValueType_u16, 5, 5, 6, 0, 37, 10, 0, 0xc020, nullptr, true},
    {"Pedal Manual:", FXValueType_u16, 6, 3, 7, 0, 99, 83, 3, 0x8022, "%d", false},
    {"Auto Sensitivity:", FXValueType_u16, 7, 2, 7, 0, 100, 18, 3, 0x8022, "%d", false},
    {"Auto Polarity:", FXValueType_u8, 8, 1, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Auto Attack:", FXValueType_u16, 8, 2, 7, 0, 99, 9, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 8 St.Exciter/Enhncr
inline constexpr ExpectedParam kStereoExciterRows[] = {
    {"Exciter Blend:", FXValueType_s16, 3, 5, 8, -100, 100, 50, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 4, 5, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 5, 3, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Emphasis Frequency:", FXValueType_u16, 6, 3, 7, 0, 70, 20, 2, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 7, 2, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 8, 0, 8, -70, 70, 0, 2, 0x8022, "%+d", false},
    {"Enhancer Dly L[msec]:", FXValueType_u16, 9, 0, 8, 0, 140, 82, 4, 0x8026, nullptr, true},
    {"Enhancer Dly R[msec]:", FXValueType_u16, 10, 0, 8, 0, 140, 100, 4, 0x8026, nullptr, true},
    {"Enhancer Depth:", FXValueType_u16, 11, 0, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u32, 11, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 12, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 13, 5, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 14, 3, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 15, 1, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 15, 2, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
};
// 184 Treble Booster
inline constexpr ExpectedParam kTrebleBoosterRows[] = {
    {"Drive:", FXValueType_u16, 3, 5, 7, 0, 99, 66, 3, 0x8022, "%d", false},
    {"Level:", FXValueType_u16, 4, 4, 7, 0, 100, 60, 3, 0x8022, "%d", false},
    {"Tone:", FXValueType_u16, 5, 3, 7, 0, 99, 55, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 192 MEDBassEnhancer
inline constexpr ExpectedParam kMEDRows[] = {
    {"Wet/Dry:", FXValueType_s8, 11, 0, 0, -100, 100, -50, 3, 0x8022, nullptr, true},
    {"Processing Mode:", FXValueType_u16, 2, 0, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Frequency Start:", FXValueType_u16, 3, 0, 16, 10, 2000, 50, 4, 0x8020, nullptr, true},
    {"Frequency End:", FXValueType_u16, 5, 0, 16, 15, 2000, 200, 4, 0x8020, nullptr, true},
    {"Frequency Start Slope:", FXValueType_u16, 7, 0, 3, 0, 6, 3, 2, 0x8020, nullptr, true},
    {"Frequency End Slope:", FXValueType_u16, 8, 0, 3, 0, 6, 3, 2, 0x8020, nullptr, true},
    {"Attack:", FXValueType_u16, 9, 0, 8, 0, 200, 25, 3, 0x8020, nullptr, true},
    {"Release:", FXValueType_u16, 10, 0, 8, 0, 200, 25, 3, 0x8020, nullptr, true},
    {"Gain:", FXValueType_s16, 11, 0, 16, -600, 120, 70, 3, 0x8020, nullptr, true},
    {"Output mode:", FXValueType_u16, 2, 1, 1, 0, 2, 0, 0, 0x8020, nullptr, true},
};
// 155 PianoBody/Damper
inline constexpr ExpectedParam kPianoBodyDamperRows[] = {
    {"Sound Board Depth:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Damper Depth:", FXValueType_u16, 4, 4, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 5, 3, 6, 0, 37, 25, 0, 0xc020, nullptr, true},
    {"Tone:", FXValueType_u16, 6, 1, 7, 1, 100, 90, 3, 0x8022, "%d", false},
    {"Mid Shape:", FXValueType_u16, 7, 0, 6, 0, 36, 20, 2, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 40, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 25, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, -10, 3, 0x8022, "%+d", false},
    {"Tune:", FXValueType_s16, 7, 6, 4, -5, 5, 0, 2, 0x8022, nullptr, true},
};
// 156 Vocoder
inline constexpr ExpectedParam kVocoderRows[] = {
    {"Carrier Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Modulator Trim:", FXValueType_u16, 4, 1, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Formant Shift:", FXValueType_s16, 5, 0, 3, -2, 2, 0, 1, 0x8022, "%+d", false},
    {"Response:", FXValueType_u32, 5, 3, 7, 0, 100, 60, 3, 0x8022, "%d", false},
    {"Carrier Noise Level:", FXValueType_u16, 6, 2, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 7, 1, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 7, 7, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Low Gain [dB]:", FXValueType_s16, 8, 7, 5, -12, 12, 0, 2, 0x8022, "%+d", false},
    {"High Gain [dB]:", FXValueType_s16, 9, 4, 5, -12, 12, 0, 2, 0x8022, "%+d", false},
    {"Modulator High Mix:", FXValueType_u16, 10, 1, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Modulator Source:", FXValueType_u16, 3, 5, 2, 0, 2, 1, 0, 0x8020, nullptr, true},
    {"Modulator Select:", FXValueType_u16, 3, 7, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
};
// 15 Talking Modulator
inline constexpr ExpectedParam kTalkingModulatorRows[] = {
    {"Sweep Mode:", FXValueType_u8, 3, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Manual Voice Control:", FXValueType_u16, 3, 6, 7, 0, 100, 50, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 4, 5, 6, 0, 37, 9, 0, 0xc020, nullptr, true},
    {"LFO Frequency [Hz]:", FXValueType_u16, 6, 3, 8, 1, 230, 25, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 7, 3, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 8, 1, 8, -115, 115, 0, 5, 0x8026, nullptr, true},
    {"MIDI Sync:", FXValueType_u8, 9, 1, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"BPM:", FXValueType_u32, 9, 2, 15, 3999, 30000, 3999, 6, 0x8026, nullptr, true},
    {"Base Note:", FXValueType_u16, 11, 1, 4, 0, 9, 6, 3, 0x8020, nullptr, true},
    {"Times:", FXValueType_u16, 11, 5, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 15, 3, 1, 0, 1, 0, 0, 0xc020, nullptr, false},
    {"Voice Top:", FXValueType_u16, 12, 3, 3, 0, 4, 1, 3, 0x8020, nullptr, true},
    {"Voice Center:", FXValueType_u16, 12, 6, 3, 0, 4, 0, 3, 0x8020, nullptr, true},
    {"Voice Bottom:", FXValueType_u16, 13, 1, 3, 0, 4, 2, 3, 0x8020, nullptr, true},
    {"Formant Shift:", FXValueType_s16, 13, 4, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Resonance:", FXValueType_u16, 14, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Type:", FXValueType_u16, 5, 3, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"CmnLFO Offset [deg]:", FXValueType_s16, 5, 5, 6, -18, 18, 0, 3, 0x8022, nullptr, true},
};
// 14 St. Sub Oscillator
inline constexpr ExpectedParam kStereoSubOscillatorRows[] = {
    {"OSC Mode:", FXValueType_u8, 3, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Note Interval:", FXValueType_s16, 3, 6, 7, -48, 0, -24, 2, 0x8022, "%d", false},
    {"Src (fixed):", FXValueType_u16, 12, 0, 5, 5, 5, 5, 0, 0xc020, nullptr, false},
    {"Note Fine:", FXValueType_s16, 4, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Fixed Frequency [Hz]:", FXValueType_u16, 5, 5, 8, 20, 160, 100, 4, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 6, 5, 6, 0, 37, 9, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 7, 3, 8, -80, 80, 30, 2, 0x8022, "%+d", false},
    {"Envelope Pre LPF:", FXValueType_u16, 8, 3, 7, 1, 100, 15, 3, 0x8022, "%d", false},
    {"Envelope Sens:", FXValueType_u16, 9, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Envelope Shape:", FXValueType_s16, 10, 1, 8, -100, 100, -50, 3, 0x8022, "%+d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 20, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 16 Stereo Decimator
inline constexpr ExpectedParam kStereoDecimatorRows[] = {
    {"Pre LPF:", FXValueType_u8, 3, 5, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Sampling Freq [Hz]:", FXValueType_u16, 3, 6, 9, 10, 480, 120, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 4, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 5, 5, 9, -240, 240, 0, 5, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 6, 6, 7, 0, 100, 58, 3, 0x8022, "%d", false},
    {"Resolution:", FXValueType_u16, 7, 5, 5, 4, 24, 24, 2, 0x8022, "%d", false},
    {"Output Level:", FXValueType_u16, 8, 2, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 9, 1, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 7, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Frequency [Hz]:", FXValueType_u16, 11, 7, 8, 1, 230, 10, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 12, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 13, 5, 8, -115, 115, 0, 5, 0x8026, nullptr, true},
    {"Depth:", FXValueType_u16, 17, 7, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 18, 6, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 19, 4, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Type:", FXValueType_u16, 10, 7, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"CmnLFO Offset [deg]:", FXValueType_s16, 11, 1, 6, -18, 18, 0, 3, 0x8022, nullptr, true},
    {"MIDI Sync:", FXValueType_u8, 14, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"BPM:", FXValueType_u32, 14, 6, 15, 3999, 30000, 3999, 6, 0x8026, nullptr, true},
    {"Base Note:", FXValueType_u16, 16, 5, 4, 0, 9, 9, 3, 0x8020, nullptr, true},
    {"Times:", FXValueType_u16, 17, 1, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 20, 4, 1, 0, 1, 0, 0, 0xc020, nullptr, false},
};
// 17 St. Analog Record
inline constexpr ExpectedParam kStereoAnalogRecordRows[] = {
    {"Speed [RPM]:", FXValueType_u16, 3, 5, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"Flutter:", FXValueType_u16, 3, 7, 7, 0, 100, 40, 3, 0x8022, "%d", false},
    {"Noise Density:", FXValueType_u16, 4, 6, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Noise Tone:", FXValueType_u16, 5, 5, 7, 0, 100, 80, 3, 0x8022, "%d", false},
    {"Noise Level:", FXValueType_u16, 6, 4, 7, 0, 100, 10, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 7, 3, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 8, 1, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Click Level:", FXValueType_u16, 9, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 10, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 10, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 80, 3, 0x8022, "%d", false},
    {"Pre EQ Cutoff [Hz]:", FXValueType_u16, 11, 6, 7, 0, 97, 9, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 12, 5, 7, 0, 95, 20, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 13, 4, 7, -36, 36, 30, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 48 St. Ring Modulator
inline constexpr ExpectedParam kStereoRingModulatorRows[] = {
    {"Pre LPF:", FXValueType_u16, 3, 5, 7, 0, 100, 70, 3, 0x8022, "%d", false},
    {"OSC Mode:", FXValueType_u8, 4, 4, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Fixed Frequency [Hz]:", FXValueType_u16, 4, 5, 8, 0, 228, 120, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 5, 5, 6, 0, 37, 9, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 6, 3, 8, -114, 114, 55, 5, 0x8026, nullptr, true},
    {"Note Offset:", FXValueType_s16, 7, 3, 7, -48, 48, 12, 2, 0x8022, "%+d", false},
    {"Src (fixed):", FXValueType_u16, 19, 0, 5, 5, 5, 5, 0, 0xc020, nullptr, false},
    {"Note Fine:", FXValueType_s16, 8, 2, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Frequency [Hz]:", FXValueType_u16, 10, 2, 8, 1, 230, 25, 5, 0x8026, nullptr, true},
    {"Src:", FXValueType_u16, 11, 2, 6, 0, 37, 10, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 12, 0, 8, -115, 115, 80, 5, 0x8026, nullptr, true},
    {"MIDI Sync:", FXValueType_u8, 13, 0, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"BPM:", FXValueType_u32, 13, 1, 15, 3999, 30000, 3999, 6, 0x8026, nullptr, true},
    {"Base Note:", FXValueType_u16, 15, 0, 4, 0, 9, 6, 3, 0x8020, nullptr, true},
    {"Times:", FXValueType_u16, 15, 4, 6, 1, 32, 1, 2, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 18, 7, 1, 0, 1, 0, 0, 0xc020, nullptr, false},
    {"LFO Depth:", FXValueType_u16, 16, 2, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 17, 1, 6, 0, 37, 10, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 17, 7, 8, -100, 100, 100, 3, 0x8022, "%+d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"LFO Type:", FXValueType_u16, 9, 2, 2, 0, 2, 0, 0, 0x8020, nullptr, true},
    {"CmnLFO Offset [deg]:", FXValueType_s16, 9, 4, 6, -18, 18, 0, 3, 0x8022, nullptr, true},
    {"Direct Mix:", FXValueType_u16, 19, 5, 7, 0, 100, 0, 3, 0x8022, "%d", false},
};
// 18 OD/Hi.Gain Wah
inline constexpr ExpectedParam kODHiGainWahRows[] = {
    {"Wah:", FXValueType_u8, 3, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Src:", FXValueType_u16, 3, 6, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Sw:", FXValueType_u8, 4, 4, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Wah Sweep Range:", FXValueType_s16, 4, 5, 5, -10, 10, -10, 2, 0x8022, "%+d", false},
    {"Wah Sweep Src:", FXValueType_u16, 5, 2, 6, 0, 37, 10, 0, 0xc020, nullptr, true},
    {"Drive Mode:", FXValueType_u8, 6, 0, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Drive:", FXValueType_u16, 6, 1, 7, 1, 100, 50, 3, 0x8022, "%d", false},
    {"Pre Low-cut:", FXValueType_u16, 7, 0, 4, 0, 10, 5, 2, 0x8022, "%d", false},
    {"Output Level:", FXValueType_u16, 7, 4, 6, 0, 50, 10, 2, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 8, 2, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 0, 7, -50, 50, 0, 2, 0x8022, "%+d", false},
    {"Low Cutoff [Hz]:", FXValueType_u16, 9, 7, 6, 0, 49, 4, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 10, 5, 6, -18, 18, 12, 2, 0x8022, "%+d", false},
    {"Mid1 Cutoff [Hz]:", FXValueType_u16, 11, 3, 6, 1, 63, 30, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 12, 1, 6, 0, 60, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 12, 7, 6, -18, 18, 3, 2, 0x8022, "%+d", false},
    {"Mid2 Cutoff [Hz]:", FXValueType_u16, 13, 5, 6, 0, 55, 37, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 14, 3, 6, 0, 60, 35, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 15, 1, 6, -18, 18, -13, 2, 0x8022, "%+d", false},
    {"Direct Mix:", FXValueType_u16, 15, 7, 6, 0, 50, 0, 2, 0x8022, "%d", false},
    {"Speaker Simulation:", FXValueType_u8, 16, 5, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 157 OD/HyperGain Wah
inline constexpr ExpectedParam kODHyperGainWahRows[] = {
    {"Wah:", FXValueType_u8, 3, 5, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Src:", FXValueType_u16, 3, 6, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Sw:", FXValueType_u8, 4, 4, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Wah Sweep Range:", FXValueType_s16, 4, 5, 5, -10, 10, -10, 2, 0x8022, "%+d", false},
    {"Wah Sweep Src:", FXValueType_u16, 5, 2, 6, 0, 37, 10, 0, 0xc020, nullptr, true},
    {"Drive Mode:", FXValueType_u8, 6, 0, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Drive:", FXValueType_u16, 6, 1, 7, 1, 120, 40, 3, 0x8022, "%d", false},
    {"Pre Low-cut:", FXValueType_u16, 7, 0, 4, 0, 10, 5, 2, 0x8022, "%d", false},
    {"Output Level:", FXValueType_u16, 7, 4, 6, 0, 50, 8, 2, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 8, 2, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 0, 7, -50, 50, 0, 2, 0x8022, "%+d", false},
    {"Low Cutoff [Hz]:", FXValueType_u16, 9, 7, 6, 0, 49, 4, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 10, 5, 6, -18, 18, 12, 2, 0x8022, "%+d", false},
    {"Mid1 Cutoff [Hz]:", FXValueType_u16, 11, 3, 6, 1, 63, 30, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 12, 1, 6, 0, 60, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 12, 7, 6, -18, 18, 3, 2, 0x8022, "%+d", false},
    {"Mid2 Cutoff [Hz]:", FXValueType_u16, 13, 5, 6, 0, 55, 37, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 14, 3, 6, 0, 60, 35, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 15, 1, 6, -18, 18, -13, 2, 0x8022, "%+d", false},
    {"Direct Mix:", FXValueType_u16, 15, 7, 6, 0, 50, 0, 2, 0x8022, "%d", false},
    {"Speaker Simulation:", FXValueType_u8, 16, 5, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 158 GuitarAmp + P4EQ
inline constexpr ExpectedParam kGuitarAmpModelP4EQRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Amp Type:", FXValueType_u16, 3, 5, 4, 0, 15, 3, 2, 0x8020, nullptr, true},
    {"Drive Gain:", FXValueType_u16, 4, 1, 7, 0, 100, 75, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 5, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 5, 7, 6, 0, 37, 0, 2, 0xc020, "%d", false},
    {"Amt:", FXValueType_s16, 6, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Bass:", FXValueType_u16, 7, 5, 7, 0, 100, 70, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 8, 4, 7, 0, 100, 80, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u16, 9, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Cut(ZEB)/Presence:", FXValueType_u16, 10, 2, 7, 0, 100, 40, 3, 0x8022, nullptr, true},
    {"Band1 Cutoff [Hz]:", FXValueType_u16, 11, 1, 7, 0, 98, 2, 4, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 12, 0, 7, 0, 95, 0, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 12, 7, 6, -18, 18, 12, 2, 0x8022, "%+d", false},
    {"Band2 Cutoff [Hz]:", FXValueType_u16, 13, 5, 9, 0, 495, 95, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 14, 6, 7, 0, 95, 20, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 15, 5, 6, -18, 18, 0, 2, 0x8022, "%+d", false},
    {"Band3 Cutoff [Hz]:", FXValueType_u16, 16, 3, 7, 0, 97, 31, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 17, 2, 7, 0, 95, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 18, 1, 6, -18, 18, 3, 2, 0x8022, "%+d", false},
    {"Band4 Cutoff [Hz]:", FXValueType_u16, 18, 7, 8, 0, 195, 105, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 19, 7, 7, 0, 95, 45, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 20, 6, 6, -18, 18, -13, 2, 0x8022, "%+d", false},
    {"Post P4EQ:", FXValueType_u8, 21, 4, 1, 0, 1, 1, 0, 0x8020, nullptr, true},
};
// 193 GuitarAmp + Cabinet
inline constexpr ExpectedParam kGuitarAmpModelCabinetRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Amp Type:", FXValueType_u16, 3, 5, 4, 0, 15, 3, 2, 0x8020, nullptr, true},
    {"Drive Gain:", FXValueType_u16, 4, 1, 7, 0, 100, 75, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 5, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 5, 7, 6, 0, 37, 0, 2, 0xc020, "%d", false},
    {"Amt:", FXValueType_s16, 6, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Bass:", FXValueType_u16, 7, 5, 7, 0, 100, 70, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 8, 4, 7, 0, 100, 80, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u16, 9, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Cut(ZEB)/Presence:", FXValueType_u16, 10, 2, 7, 0, 100, 40, 3, 0x8022, nullptr, true},
    {"Trim:", FXValueType_u16, 22, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 23, 5, 4, 0, 9, 0, 0, 0x8020, nullptr, true},
    {"Air:", FXValueType_u16, 24, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
};
// 185 G.Amp Clean Combo
inline constexpr ExpectedParam kGuitarAmpCleanComboRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 186 G.Amp California
inline constexpr ExpectedParam kGuitarAmpCaliforniaRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 187 G.Amp Tweed
inline constexpr ExpectedParam kGuitarAmpTweedRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 188 G.Amp Modded OD
inline constexpr ExpectedParam kGuitarAmpModdedODRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 195 G.Amp Clean Combo
inline constexpr ExpectedParam kGuitarAmpCleanComboCabinetRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 11, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 12, 5, 4, 0, 9, 0, 0, 0x8020, nullptr, true},
    {"Air:", FXValueType_u16, 13, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
};
// 196 G.Amp California
inline constexpr ExpectedParam kGuitarAmpCaliforniaCabinetRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 11, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 12, 5, 4, 0, 9, 0, 0, 0x8020, nullptr, true},
    {"Air:", FXValueType_u16, 13, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
};
// 197 G.Amp Tweed
inline constexpr ExpectedParam kGuitarAmpTweedCabinetRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 11, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 12, 5, 4, 0, 9, 0, 0, 0x8020, nullptr, true},
    {"Air:", FXValueType_u16, 13, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
};
// 198 G.Amp Modded OD
inline constexpr ExpectedParam kGuitarAmpModdedODCabinetRows[] = {
    {"Gain:", FXValueType_u16, 3, 5, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Bass:", FXValueType_u16, 5, 3, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u8, 7, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u8, 8, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Src:", FXValueType_u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 9, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 22, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 23, 5, 4, 0, 9, 0, 0, 0x8020, nullptr, true},
    {"Air:", FXValueType_u16, 24, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
};
// 19 St. Guitar Cabinet
inline constexpr ExpectedParam kStereoGuitarCabinetRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 3, 5, 4, 0, 9, 0, 0, 0x8020, nullptr, true},
    {"Air:", FXValueType_u16, 4, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
};
// 190 NR + Guitar Cabinet
inline constexpr ExpectedParam kGuitarCabinetNRRows[] = {
    {"NR Sens:", FXValueType_u8, 5, 0, 7, 0, 100, 0, 3, 0x8022, nullptr, true},
    {"Cabinet Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Cabinet Type:", FXValueType_u16, 3, 5, 4, 0, 9, 0, 0, 0x8020, nullptr, true},
    {"Cabinet Air:", FXValueType_u16, 4, 1, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 21 Bass Amp Model
inline constexpr ExpectedParam kBassAmpModel1Rows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Amp Type:", FXValueType_u16, 3, 5, 3, 0, 6, 4, 2, 0x8020, nullptr, true},
    {"Volume:", FXValueType_u16, 4, 0, 7, 0, 100, 35, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 4, 7, 6, 0, 37, 0, 2, 0xc020, "%d", false},
    {"Amt:", FXValueType_s16, 5, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Bass:", FXValueType_u16, 6, 5, 7, 0, 100, 60, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 7, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle Range:", FXValueType_u16, 8, 3, 3, 0, 4, 2, 1, 0x8022, "%d", false},
    {"Treble:", FXValueType_u16, 8, 6, 7, 0, 100, 70, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u16, 9, 5, 7, 0, 100, 80, 3, 0x8022, "%d", false},
};
// 22 Bass Amp+Cabinet
inline constexpr ExpectedParam kBassAmpModel1CabinetSimulatorRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Amp Type:", FXValueType_u16, 3, 5, 3, 0, 6, 4, 2, 0x8020, nullptr, true},
    {"Volume:", FXValueType_u16, 4, 0, 7, 0, 100, 35, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 4, 7, 6, 0, 37, 0, 2, 0xc020, "%d", false},
    {"Amt:", FXValueType_s16, 5, 5, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Bass:", FXValueType_u16, 6, 5, 7, 0, 100, 60, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 7, 4, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Middle Range:", FXValueType_u16, 8, 3, 3, 0, 4, 2, 1, 0x8022, "%d", false},
    {"Treble:", FXValueType_u16, 8, 6, 7, 0, 100, 70, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u16, 9, 5, 7, 0, 100, 80, 3, 0x8022, "%d", false},
    {"Cabinet Simulator:", FXValueType_u8, 10, 4, 1, 0, 1, 1, 1, 0x8020, nullptr, true},
    {"Cabinet Type:", FXValueType_u16, 10, 5, 4, 0, 11, 5, 0, 0x8020, nullptr, true},
};
// 159 BassTubeAmp+Cab.
inline constexpr ExpectedParam kBassTubeAmpCabinetSimulatorRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Amp Type:", FXValueType_u16, 3, 5, 2, 0, 2, 1, 2, 0x8020, nullptr, true},
    {"Drive Gain:", FXValueType_u16, 3, 7, 7, 0, 100, 75, 3, 0x8022, "%d", false},
    {"Volume:", FXValueType_u16, 4, 6, 7, 0, 100, 35, 3, 0x8022, "%d", false},
    {"Src:", FXValueType_u16, 5, 5, 6, 0, 37, 0, 2, 0xc020, "%d", false},
    {"Amt:", FXValueType_s16, 6, 3, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Bass:", FXValueType_u16, 7, 3, 7, 0, 100, 75, 3, 0x8022, "%d", false},
    {"Middle:", FXValueType_u16, 8, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Treble:", FXValueType_u16, 9, 1, 7, 0, 100, 65, 3, 0x8022, "%d", false},
    {"Presence:", FXValueType_u16, 10, 0, 7, 0, 100, 60, 3, 0x8022, "%d", false},
    {"Cabinet Simulator:", FXValueType_u8, 10, 7, 1, 0, 1, 1, 1, 0x8020, nullptr, true},
    {"Cabinet Type:", FXValueType_u16, 11, 0, 4, 0, 11, 7, 0, 0x8020, nullptr, true},
};
// 20 St. Bass Cabinet
inline constexpr ExpectedParam kStereoBassCabinetRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Type:", FXValueType_u16, 3, 5, 4, 0, 11, 0, 0, 0x8020, nullptr, true},
};
// 23 Tube PreAmp Model
inline constexpr ExpectedParam kMonoTubePreAmpSimulatorRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Tube1 Low Cut [Hz]:", FXValueType_u16, 3, 5, 7, 0, 104, 3, 4, 0x8026, nullptr, true},
    {"High Cut [Hz]:", FXValueType_u16, 4, 4, 7, 0, 101, 96, 5, 0x8026, nullptr, true},
    {"Tube1 Gain [dB]:", FXValueType_s16, 5, 3, 7, -48, 48, 0, 4, 0x8026, nullptr, true},
    {"Saturation [%]:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Tube1 Bias:", FXValueType_u16, 7, 1, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Tube1 Phase:", FXValueType_u8, 8, 0, 1, 0, 1, 1, 3, 0x8020, nullptr, true},
    {"Tube2 Low Cut [Hz]:", FXValueType_u16, 8, 1, 7, 0, 104, 3, 4, 0x8026, nullptr, true},
    {"High Cut [Hz]:", FXValueType_u16, 9, 0, 7, 0, 101, 100, 5, 0x8026, nullptr, true},
    {"Tube2 Gain [dB]:", FXValueType_s16, 9, 7, 7, -48, 48, 0, 4, 0x8026, nullptr, true},
    {"Saturation [%]:", FXValueType_u16, 10, 6, 7, 0, 100, 11, 3, 0x8022, "%d", false},
    {"Tube2 Bias:", FXValueType_u16, 11, 5, 7, 0, 100, 40, 3, 0x8022, "%d", false},
    {"Tube2 Out Level [dB]:", FXValueType_s16, 12, 4, 8, -96, 0, -1, 4, 0x8026, nullptr, true},
};
// 24 St. Tube PreAmp
inline constexpr ExpectedParam kStereoTubePreAmpSimulatorRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Tube1 Low Cut [Hz]:", FXValueType_u16, 3, 5, 7, 0, 104, 3, 4, 0x8026, nullptr, true},
    {"High Cut [Hz]:", FXValueType_u16, 4, 4, 7, 0, 101, 96, 5, 0x8026, nullptr, true},
    {"Tube1 Gain [dB]:", FXValueType_s16, 5, 3, 7, -48, 48, 0, 4, 0x8026, nullptr, true},
    {"Saturation [%]:", FXValueType_u16, 6, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Tube1 Bias:", FXValueType_u16, 7, 1, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Tube1 Phase:", FXValueType_u8, 8, 0, 1, 0, 1, 1, 3, 0x8020, nullptr, true},
    {"Tube2 Low Cut [Hz]:", FXValueType_u16, 8, 1, 7, 0, 104, 3, 4, 0x8026, nullptr, true},
    {"High Cut [Hz]:", FXValueType_u16, 9, 0, 7, 0, 101, 100, 5, 0x8026, nullptr, true},
    {"Tube2 Gain [dB]:", FXValueType_s16, 9, 7, 7, -48, 48, 0, 4, 0x8026, nullptr, true},
    {"Saturation [%]:", FXValueType_u16, 10, 6, 7, 0, 100, 11, 3, 0x8022, "%d", false},
    {"Tube2 Bias:", FXValueType_u16, 11, 5, 7, 0, 100, 40, 3, 0x8022, "%d", false},
    {"Tube2 Out Level [dB]:", FXValueType_s16, 12, 4, 8, -96, 0, -1, 4, 0x8026, nullptr, true},
};
// 25 MicModel+PreAmp
inline constexpr ExpectedParam kMonoMicSimulatorRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Mic Type:", FXValueType_u16, 3, 5, 4, 0, 8, 0, 0, 0x8020, nullptr, true},
    {"Mic Position:", FXValueType_u16, 4, 1, 2, 0, 3, 0, 0, 0x8020, nullptr, true},
    {"Tube Low Cut [Hz]:", FXValueType_u16, 4, 3, 7, 0, 104, 0, 4, 0x8026, nullptr, true},
    {"High Cut [Hz]:", FXValueType_u16, 5, 2, 7, 0, 101, 101, 5, 0x8026, nullptr, true},
    {"Tube Gain [dB]:", FXValueType_s16, 6, 1, 7, -48, 48, 0, 4, 0x8026, nullptr, true},
    {"Saturation [%]:", FXValueType_u16, 7, 0, 7, 0, 100, 11, 3, 0x8022, "%d", false},
    {"Tube Bias:", FXValueType_u16, 7, 7, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Tube Out Level [dB]:", FXValueType_s16, 8, 6, 8, -96, 0, 0, 4, 0x8026, nullptr, true},
};
// 160 St. Mic + PreAmp
inline constexpr ExpectedParam kStereoMicSimulatorRows[] = {
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Mic Type:", FXValueType_u16, 3, 5, 4, 0, 8, 0, 0, 0x8020, nullptr, true},
    {"Mic Position:", FXValueType_u16, 4, 1, 2, 0, 3, 0, 0, 0x8020, nullptr, true},
    {"Tube Low Cut [Hz]:", FXValueType_u16, 4, 3, 7, 0, 104, 0, 4, 0x8026, nullptr, true},
    {"High Cut [Hz]:", FXValueType_u16, 5, 2, 7, 0, 101, 101, 5, 0x8026, nullptr, true},
    {"Tube Gain [dB]:", FXValueType_s16, 6, 1, 7, -48, 48, 0, 4, 0x8026, nullptr, true},
    {"Saturation [%]:", FXValueType_u16, 7, 0, 7, 0, 100, 11, 3, 0x8022, "%d", false},
    {"Tube Bias:", FXValueType_u16, 7, 7, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Tube Out Level [dB]:", FXValueType_s16, 8, 6, 8, -96, 0, 0, 4, 0x8026, nullptr, true},
};
// 70 Reverb Hall
inline constexpr ExpectedParam kReverbHallRows[] = {
    {"Reverb Time [sec]:", FXValueType_u16, 3, 5, 7, 1, 100, 30, 4, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 4, 4, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 5, 3, 8, 0, 200, 60, 3, 0x8022, "%d", false},
    {"Pre Delay Thru [%]:", FXValueType_u16, 6, 3, 7, 0, 100, 20, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 7, 2, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 8, 0, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 20, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 8, 6, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 8, 7, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 71 Reverb SmoothHall
inline constexpr ExpectedParam kReverbSmoothHallRows[] = {
    {"Reverb Time [sec]:", FXValueType_u16, 3, 5, 7, 1, 100, 29, 4, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 4, 4, 7, 0, 100, 15, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 5, 3, 8, 0, 200, 60, 3, 0x8022, "%d", false},
    {"Pre Delay Thru [%]:", FXValueType_u16, 6, 3, 7, 0, 100, 20, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 7, 2, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 8, 0, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 20, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 8, 6, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 8, 7, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 72 Reverb Wet Plate
inline constexpr ExpectedParam kReverbWetPlateRows[] = {
    {"Reverb Time [sec]:", FXValueType_u16, 3, 5, 7, 1, 100, 25, 4, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 4, 4, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 5, 3, 8, 0, 200, 60, 3, 0x8022, "%d", false},
    {"Pre Delay Thru [%]:", FXValueType_u16, 6, 3, 7, 0, 100, 20, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 7, 2, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 8, 0, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 20, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 8, 6, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 8, 7, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 73 Reverb Dry Plate
inline constexpr ExpectedParam kReverbDryPlateRows[] = {
    {"Reverb Time [sec]:", FXValueType_u16, 3, 5, 7, 1, 100, 25, 4, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 4, 4, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 5, 3, 8, 0, 200, 60, 3, 0x8022, "%d", false},
    {"Pre Delay Thru [%]:", FXValueType_u16, 6, 3, 7, 0, 100, 20, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 7, 2, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 8, 0, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 20, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 8, 6, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 8, 7, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 74 Reverb Room
inline constexpr ExpectedParam kReverbRoomRows[] = {
    {"Reverb Time [sec]:", FXValueType_u16, 3, 5, 5, 1, 30, 8, 3, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 4, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 5, 1, 8, 0, 200, 10, 3, 0x8022, "%d", false},
    {"Pre Delay Thru [%]:", FXValueType_u16, 6, 1, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"ER Level:", FXValueType_u16, 7, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Reverb Level:", FXValueType_u16, 7, 7, 7, 0, 100, 80, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 8, 6, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 9, 4, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 30, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 10, 2, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 10, 3, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 75 ReverbBrightRoom
inline constexpr ExpectedParam kReverbBrightRoomRows[] = {
    {"Reverb Time [sec]:", FXValueType_u16, 3, 5, 5, 1, 30, 8, 3, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 4, 2, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 5, 1, 8, 0, 200, 10, 3, 0x8022, "%d", false},
    {"Pre Delay Thru [%]:", FXValueType_u16, 6, 1, 7, 0, 100, 0, 3, 0x8022, "%d", false},
    {"ER Level:", FXValueType_u16, 7, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Reverb Level:", FXValueType_u16, 7, 7, 7, 0, 100, 80, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 8, 6, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 9, 4, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 30, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 10, 2, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 10, 3, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 76 Early Reflections
inline constexpr ExpectedParam kEarlyReflectionsRows[] = {
    {"Type:", FXValueType_u16, 3, 5, 2, 0, 3, 0, 0, 0x8020, nullptr, true},
    {"ER Time [msec]:", FXValueType_u16, 3, 7, 8, 10, 170, 110, 3, 0x8022, nullptr, true},
    {"Pre Delay [msec]:", FXValueType_u16, 4, 7, 8, 0, 200, 0, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 5, 7, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 6, 5, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 30, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 7, 3, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 7, 4, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 170 Early Reflections
inline constexpr ExpectedParam kEarlyReflectionsDoubleRows[] = {
    {"Type:", FXValueType_u16, 3, 5, 2, 0, 3, 0, 0, 0x8020, nullptr, true},
    {"ER Time [msec]:", FXValueType_u16, 3, 7, 8, 10, 250, 120, 4, 0x8022, nullptr, true},
    {"Pre Delay [msec]:", FXValueType_u16, 4, 7, 8, 0, 200, 0, 3, 0x8022, "%d", false},
    {"EQ Trim:", FXValueType_u16, 2, 6, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Pre LEQ Gain [dB]:", FXValueType_s16, 5, 7, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 6, 5, 6, -30, 30, 0, 4, 0x8026, nullptr, true},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 30, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"Pre LEQ Fc:", FXValueType_u8, 7, 3, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 7, 4, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};
// 180 Reverb2 Spring
inline constexpr ExpectedParam kAmbiarcReverbSpringRows[] = {
    {"Time:", FXValueType_u16, 3, 5, 7, 0, 99, 66, 3, 0x8022, "%d", false},
    {"High Damp [%]:", FXValueType_u16, 4, 4, 7, 0, 100, 26, 3, 0x8022, "%d", false},
    {"Low Damp [%]:", FXValueType_u16, 5, 3, 7, 0, 100, 16, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 6, 2, 7, 0, 70, 0, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 10, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 182 Reverb2 Room
inline constexpr ExpectedParam kAmbiarcReverbRoomRows[] = {
    {"Time:", FXValueType_u16, 3, 5, 7, 0, 99, 38, 3, 0x8022, "%d", false},
    {"High Damp [%]:", FXValueType_u16, 4, 4, 7, 0, 100, 25, 3, 0x8022, "%d", false},
    {"Low Damp [%]:", FXValueType_u16, 5, 3, 7, 0, 100, 46, 3, 0x8022, "%d", false},
    {"Pre Delay [msec]:", FXValueType_u16, 6, 2, 7, 0, 70, 0, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 16, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 194 O-Verb
inline constexpr ExpectedParam kOverbRows[] = {
    {"[C]Trim:", FXValueType_u16, 3, 5, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"Rolloff", FXValueType_u16, 4, 4, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"PEQ Band1 Cutoff:", FXValueType_u16, 5, 3, 9, 0, 320, 0, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 6, 4, 7, 0, 95, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 7, 3, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Enable:", FXValueType_u8, 8, 2, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"PEQ Band2 Cutoff:", FXValueType_u16, 8, 3, 9, 0, 320, 240, 5, 0x8026, nullptr, true},
    {"Q:", FXValueType_u16, 9, 4, 7, 0, 95, 5, 4, 0x8026, nullptr, true},
    {"Gain [dB]:", FXValueType_s16, 10, 3, 7, -36, 36, 0, 4, 0x8026, nullptr, true},
    {"Enable:", FXValueType_u8, 11, 2, 1, 0, 1, 0, 0, 0x8020, nullptr, true},
    {"Pre Delay [msec]:", FXValueType_u16, 11, 3, 8, 0, 226, 0, 4, 0x8022, nullptr, true},
    {"Input Diffusion 1:", FXValueType_u16, 12, 3, 7, 0, 100, 90, 3, 0x8022, "%d", false},
    {"Input Diffusion 2:", FXValueType_u16, 13, 2, 7, 0, 100, 78, 3, 0x8022, "%d", false},
    {"Size:", FXValueType_u16, 14, 1, 7, 5, 100, 100, 3, 0x8022, "%d", false},
    {"Reverb Time:", FXValueType_u16, 15, 0, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"Damping:", FXValueType_u16, 15, 7, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"Diffusion:", FXValueType_u16, 16, 6, 7, 0, 100, 88, 3, 0x8022, "%d", false},
    {"Bass Crossover:", FXValueType_u16, 17, 5, 9, 1, 370, 16, 5, 0x8026, nullptr, true},
    {"Bass Gain [dB]:", FXValueType_s16, 18, 6, 6, -24, 12, 0, 4, 0x8026, nullptr, true},
    {"Mod Rate [Hz]:", FXValueType_u16, 19, 4, 8, 5, 160, 50, 5, 0x8026, nullptr, true},
    {"Mod Depth:", FXValueType_u16, 20, 4, 7, 0, 100, 60, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u8, 0, 1, 7, 0, 100, 16, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
};
// 108 Reverb - Gate
inline constexpr ExpectedParam kReverbGateRows[] = {
    {"[R]Reverb Time [sec]:", FXValueType_u16, 3, 5, 7, 1, 100, 10, 4, 0x8026, nullptr, true},
    {"High Damp [%]:", FXValueType_u16, 4, 4, 7, 0, 100, 30, 3, 0x8022, "%d", false},
    {"[R]Pre Delay [msec]:", FXValueType_u16, 5, 3, 8, 0, 200, 40, 3, 0x8022, "%d", false},
    {"[R]Reverb Balance:", FXValueType_u16, 8, 4, 7, 0, 100, 30, 3, 0x8022, nullptr, true},
    {"[G]Envelope Select:", FXValueType_u8, 9, 3, 1, 0, 1, 1, 1, 0x8020, nullptr, true},
    {"Src:", FXValueType_u16, 9, 4, 6, 0, 37, 1, 1, 0xc020, nullptr, true},
    {"[G]Input Reverb Mix:", FXValueType_u16, 10, 2, 7, 0, 100, 0, 3, 0x8022, nullptr, true},
    {"[G]Polarity:", FXValueType_u8, 11, 1, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Threshold:", FXValueType_u16, 11, 2, 7, 0, 100, 50, 3, 0x8022, "%d", false},
    {"[G]Attack:", FXValueType_u16, 12, 1, 7, 1, 100, 10, 3, 0x8022, "%d", false},
    {"Release:", FXValueType_u16, 13, 0, 7, 1, 100, 30, 3, 0x8022, "%d", false},
    {"Wet/Dry:", FXValueType_u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, nullptr, true},
    {"Src:", FXValueType_u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, nullptr, true},
    {"Amt:", FXValueType_s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, "%+d", false},
    {"[R]EQ Trim:", FXValueType_u16, 6, 3, 7, 0, 100, 100, 3, 0x8022, "%d", false},
    {"[R]Pre LEQ Gain [dB]:", FXValueType_s16, 7, 2, 5, -15, 15, 0, 2, 0x8022, "%+d", false},
    {"Pre HEQ Gain [dB]:", FXValueType_s16, 7, 7, 5, -15, 15, 0, 2, 0x8022, "%+d", false},
    {"[R]Pre LEQ Fc:", FXValueType_u8, 13, 7, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
    {"Pre HEQ Fc:", FXValueType_u8, 14, 0, 1, 0, 1, 0, 1, 0x8020, nullptr, true},
};

// clang-format off
inline constexpr ExpectedModule kExpectedModules[] = {
    {1, kStereoCompressorRows, static_cast<int>(std::size(kStereoCompressorRows))},  // StereoCompressor
    {2, kStereoLimiterRows, static_cast<int>(std::size(kStereoLimiterRows))},  // StereoLimiter
    {3, kMultibandLimiterRows, static_cast<int>(std::size(kMultibandLimiterRows))},  // MultibandLimiter
    {154, kStereoMultibandLimiterRows, static_cast<int>(std::size(kStereoMultibandLimiterRows))},  // StereoMultibandLimiter
    {4, kStereoMasteringLimiterRows, static_cast<int>(std::size(kStereoMasteringLimiterRows))},  // StereoMasteringLimiter
    {5, kStereoGateRows, static_cast<int>(std::size(kStereoGateRows))},  // StereoGate
    {171, kRedCompRows, static_cast<int>(std::size(kRedCompRows))},  // RedComp
    {6, kStereo4PEQRows, static_cast<int>(std::size(kStereo4PEQRows))},  // Stereo4PEQ
    {7, kStereo7GEQRows, static_cast<int>(std::size(kStereo7GEQRows))},  // Stereo7GEQ
    {9, kStereoIsolatorRows, static_cast<int>(std::size(kStereoIsolatorRows))},  // StereoIsolator
    {13, kMultiModeFilterRows, static_cast<int>(std::size(kMultiModeFilterRows))},  // MultiModeFilter
    {12, kStereoRandomFilterRows, static_cast<int>(std::size(kStereoRandomFilterRows))},  // StereoRandomFilter
    {10, kStereoWahRows, static_cast<int>(std::size(kStereoWahRows))},  // StereoWah
    {11, kStereoVintageWahRows, static_cast<int>(std::size(kStereoVintageWahRows))},  // StereoVintageWah
    {172, kZebWahRows, static_cast<int>(std::size(kZebWahRows))},  // ZebWah
    {8, kStereoExciterRows, static_cast<int>(std::size(kStereoExciterRows))},  // StereoExciter
    {184, kTrebleBoosterRows, static_cast<int>(std::size(kTrebleBoosterRows))},  // TrebleBooster
    {192, kMEDRows, static_cast<int>(std::size(kMEDRows))},  // MED
    {155, kPianoBodyDamperRows, static_cast<int>(std::size(kPianoBodyDamperRows))},  // PianoBodyDamper
    {156, kVocoderRows, static_cast<int>(std::size(kVocoderRows))},  // Vocoder
    {15, kTalkingModulatorRows, static_cast<int>(std::size(kTalkingModulatorRows))},  // TalkingModulator
    {14, kStereoSubOscillatorRows, static_cast<int>(std::size(kStereoSubOscillatorRows))},  // StereoSubOscillator
    {16, kStereoDecimatorRows, static_cast<int>(std::size(kStereoDecimatorRows))},  // StereoDecimator
    {17, kStereoAnalogRecordRows, static_cast<int>(std::size(kStereoAnalogRecordRows))},  // StereoAnalogRecord
    {48, kStereoRingModulatorRows, static_cast<int>(std::size(kStereoRingModulatorRows))},  // StereoRingModulator
    {18, kODHiGainWahRows, static_cast<int>(std::size(kODHiGainWahRows))},  // ODHiGainWah
    {157, kODHyperGainWahRows, static_cast<int>(std::size(kODHyperGainWahRows))},  // ODHyperGainWah
    {158, kGuitarAmpModelP4EQRows, static_cast<int>(std::size(kGuitarAmpModelP4EQRows))},  // GuitarAmpModelP4EQ
    {193, kGuitarAmpModelCabinetRows, static_cast<int>(std::size(kGuitarAmpModelCabinetRows))},  // GuitarAmpModelCabinet
    {185, kGuitarAmpCleanComboRows, static_cast<int>(std::size(kGuitarAmpCleanComboRows))},  // GuitarAmpCleanCombo
    {186, kGuitarAmpCaliforniaRows, static_cast<int>(std::size(kGuitarAmpCaliforniaRows))},  // GuitarAmpCalifornia
    {187, kGuitarAmpTweedRows, static_cast<int>(std::size(kGuitarAmpTweedRows))},  // GuitarAmpTweed
    {188, kGuitarAmpModdedODRows, static_cast<int>(std::size(kGuitarAmpModdedODRows))},  // GuitarAmpModdedOD
    {195, kGuitarAmpCleanComboCabinetRows, static_cast<int>(std::size(kGuitarAmpCleanComboCabinetRows))},  // GuitarAmpCleanComboCabinet
    {196, kGuitarAmpCaliforniaCabinetRows, static_cast<int>(std::size(kGuitarAmpCaliforniaCabinetRows))},  // GuitarAmpCaliforniaCabinet
    {197, kGuitarAmpTweedCabinetRows, static_cast<int>(std::size(kGuitarAmpTweedCabinetRows))},  // GuitarAmpTweedCabinet
    {198, kGuitarAmpModdedODCabinetRows, static_cast<int>(std::size(kGuitarAmpModdedODCabinetRows))},  // GuitarAmpModdedODCabinet
    {19, kStereoGuitarCabinetRows, static_cast<int>(std::size(kStereoGuitarCabinetRows))},  // StereoGuitarCabinet
    {190, kGuitarCabinetNRRows, static_cast<int>(std::size(kGuitarCabinetNRRows))},  // GuitarCabinetNR
    {21, kBassAmpModel1Rows, static_cast<int>(std::size(kBassAmpModel1Rows))},  // BassAmpModel1
    {22, kBassAmpModel1CabinetSimulatorRows, static_cast<int>(std::size(kBassAmpModel1CabinetSimulatorRows))},  // BassAmpModel1CabinetSimulator
    {159, kBassTubeAmpCabinetSimulatorRows, static_cast<int>(std::size(kBassTubeAmpCabinetSimulatorRows))},  // BassTubeAmpCabinetSimulator
    {20, kStereoBassCabinetRows, static_cast<int>(std::size(kStereoBassCabinetRows))},  // StereoBassCabinet
    {23, kMonoTubePreAmpSimulatorRows, static_cast<int>(std::size(kMonoTubePreAmpSimulatorRows))},  // MonoTubePreAmpSimulator
    {24, kStereoTubePreAmpSimulatorRows, static_cast<int>(std::size(kStereoTubePreAmpSimulatorRows))},  // StereoTubePreAmpSimulator
    {25, kMonoMicSimulatorRows, static_cast<int>(std::size(kMonoMicSimulatorRows))},  // MonoMicSimulator
    {160, kStereoMicSimulatorRows, static_cast<int>(std::size(kStereoMicSimulatorRows))},  // StereoMicSimulator
    {70, kReverbHallRows, static_cast<int>(std::size(kReverbHallRows))},  // ReverbHall
    {71, kReverbSmoothHallRows, static_cast<int>(std::size(kReverbSmoothHallRows))},  // ReverbSmoothHall
    {72, kReverbWetPlateRows, static_cast<int>(std::size(kReverbWetPlateRows))},  // ReverbWetPlate
    {73, kReverbDryPlateRows, static_cast<int>(std::size(kReverbDryPlateRows))},  // ReverbDryPlate
    {74, kReverbRoomRows, static_cast<int>(std::size(kReverbRoomRows))},  // ReverbRoom
    {75, kReverbBrightRoomRows, static_cast<int>(std::size(kReverbBrightRoomRows))},  // ReverbBrightRoom
    {76, kEarlyReflectionsRows, static_cast<int>(std::size(kEarlyReflectionsRows))},  // EarlyReflections
    {170, kEarlyReflectionsDoubleRows, static_cast<int>(std::size(kEarlyReflectionsDoubleRows))},  // EarlyReflectionsDouble
    {180, kAmbiarcReverbSpringRows, static_cast<int>(std::size(kAmbiarcReverbSpringRows))},  // AmbiarcReverbSpring
    {182, kAmbiarcReverbRoomRows, static_cast<int>(std::size(kAmbiarcReverbRoomRows))},  // AmbiarcReverbRoom
    {194, kOverbRows, static_cast<int>(std::size(kOverbRows))},  // Overb
    {108, kReverbGateRows, static_cast<int>(std::size(kReverbGateRows))},  // ReverbGate
};
// clang-format on

// Initial coefficient words that have a meaning of their own: {type, word, value}.
struct ExpectedWord {
    // Module number on the same scale as ExpectedModule::type. Here it repeats, with one entry per
    // checked word, so a search has to go through all matches and not stop at the first: type 1
    // has entries for words 0 to 25, while type 3 has a single one. Modules may also be absent;
    // the stereo limiter, type 2, has rows in kExpectedModules but no entry here. An empty result
    // for a type thus means that this table expects nothing of its words, not that the words are
    // zero.
    int type;
    // Zero-based index counted in 32-bit words, not bytes, so word 153 starts 612 bytes into the
    // coefficients. The highest index used is 153, on types 195 to 198, and a coefficient block
    // for those types must hold at least 154 words before it can be checked. An index has no
    // meaning without its module: word 111 is expected to be 0x7fffffff for type 158 but
    // 0x20000000 for type 193. Gaps between indices are normal, and words left out carry no
    // expectation from this table.
    int word;
    // Exact bit pattern of the word before any parameter edit. Compare it as unsigned 32-bit and
    // without tolerance, because neighbouring patterns are kept apart: 0x1fffffff is expected for
    // word 1 of type 21 and 0x20000000 for word 111 of type 193, a difference of one. Some
    // patterns have the top bit set and would be negative if read as signed. Words 3 and 5 of type
    // 172, 0xff03544c and 0x00fcabb4, add up to zero in 32 bits, so they are the same size with
    // opposite signs. A listed zero is a real expectation, unlike a word that isn't listed.
    uint32_t value;
};
// clang-format off
inline constexpr ExpectedWord kExpectedWords[] = {
    {1, 0, 0x7fffffffu},
    {1, 1, 0x00400000u},
    {1, 2, 0x00000000u},
    {1, 3, 0x00000000u},
    {1, 4, 0x00100000u},
    {1, 5, 0x00000000u},
    {1, 6, 0x00000000u},
    {1, 7, 0x7fffffffu},
    {1, 8, 0x7fffffffu},
    {1, 9, 0x00000000u},
    {1, 10, 0x7ff80000u},
    {1, 11, 0x00001000u},
    {1, 12, 0x01470000u},
    {1, 13, 0x006dffffu},
    {1, 14, 0x7fffffffu},
    {1, 15, 0x7fffffffu},
    {1, 16, 0x7f800000u},
    {1, 17, 0x00000000u},
    {1, 18, 0x00000000u},
    {1, 19, 0x00040000u},
    {1, 20, 0x00000000u},
    {1, 21, 0x00001c00u},
    {1, 22, 0x00000000u},
    {1, 23, 0x00041c00u},
    {1, 24, 0x00000000u},
    {1, 25, 0x7fffffffu},
    {3, 5, 0x40000000u},
    {154, 5, 0x00400000u},
    {172, 0, 0x7707e400u},
    {172, 1, 0x7f615900u},
    {172, 2, 0x00814980u},
    {172, 3, 0xff03544cu},
    {172, 4, 0x007b67bcu},
    {172, 5, 0x00fcabb4u},
    {172, 6, 0xff834ec0u},
    {172, 7, 0x22e80000u},
    {18, 2, 0x2e140000u},
    {18, 20, 0x7fffffffu},
    {157, 2, 0x2e140000u},
    {157, 20, 0x7fffffffu},
    {158, 100, 0x7fffffffu},
    {158, 101, 0x00000000u},
    {158, 111, 0x7fffffffu},
    {193, 100, 0x7fffffffu},
    {193, 110, 0x7fffffffu},
    {193, 111, 0x20000000u},
    {185, 51, 0x04000000u},
    {185, 52, 0x7fffffffu},
    {185, 53, 0x00000000u},
    {185, 86, 0x7fffffffu},
    {186, 51, 0x04000000u},
    {186, 52, 0x7fffffffu},
    {186, 53, 0x00000000u},
    {186, 86, 0x7fffffffu},
    {187, 51, 0x04000000u},
    {187, 52, 0x7fffffffu},
    {187, 53, 0x00000000u},
    {187, 86, 0x7fffffffu},
    {188, 51, 0x04000000u},
    {188, 52, 0x7fffffffu},
    {188, 53, 0x00000000u},
    {188, 86, 0x7fffffffu},
    {195, 51, 0x04000000u},
    {195, 52, 0x7fffffffu},
    {195, 53, 0x00000000u},
    {195, 86, 0x7fffffffu},
    {195, 111, 0x20000000u},
    {195, 152, 0x007fffffu},
    {195, 153, 0x00800001u},
    {196, 51, 0x04000000u},
    {196, 52, 0x7fffffffu},
    {196, 53, 0x00000000u},
    {196, 86, 0x7fffffffu},
    {196, 111, 0x20000000u},
    {196, 152, 0x007fffffu},
    {196, 153, 0x00800001u},
    {197, 51, 0x04000000u},
    {197, 52, 0x7fffffffu},
    {197, 53, 0x00000000u},
    {197, 86, 0x7fffffffu},
    {197, 111, 0x20000000u},
    {197, 152, 0x007fffffu},
    {197, 153, 0x00800001u},
    {198, 51, 0x04000000u},
    {198, 52, 0x7fffffffu},
    {198, 53, 0x00000000u},
    {198, 86, 0x7fffffffu},
    {198, 111, 0x20000000u},
    {198, 152, 0x007fffffu},
    {198, 153, 0x00800001u},
    {21, 1, 0x1fffffffu},
    {21, 27, 0x7fffffffu},
    {21, 28, 0x7fffffffu},
    {21, 29, 0x7fffffffu},
    {22, 1, 0x1fffffffu},
    {22, 27, 0x7fffffffu},
    {22, 28, 0x7fffffffu},
    {22, 29, 0x7fffffffu},
    {22, 36, 0x3fffffffu},
    {22, 67, 0x00000000u},
    {22, 68, 0x7fffffffu},
    {159, 48, 0x007fffffu},
    {159, 49, 0x007fffffu},
    {159, 56, 0x3fffffffu},
    {159, 87, 0x00000000u},
    {159, 88, 0x7fffffffu},
    {159, 106, 0x00400000u},
    {20, 0, 0x7fffffffu},
    {20, 1, 0x3fffffffu},
    {20, 32, 0x7fffffffu},
    {23, 15, 0x7fffffffu},
    {23, 17, 0x7fffffffu},
    {24, 15, 0x7fffffffu},
    {24, 17, 0x7fffffffu},
    {25, 19, 0x7fffffffu},
    {160, 19, 0x7fffffffu},
    {70, 27, 0x7f800000u},
    {71, 27, 0x7f800000u},
    {72, 27, 0x7f800000u},
    {73, 27, 0x7f800000u},
    {74, 23, 0x7f800000u},
    {75, 23, 0x7f800000u},
    {76, 26, 0x00000000u},
    {76, 43, 0x0000f000u},
    {76, 44, 0x0000f400u},
    {76, 45, 0x0000f800u},
    {76, 46, 0x0000fa00u},
    {76, 51, 0x127f0000u},
    {76, 52, 0x65ff0000u},
    {76, 53, 0x40000000u},
    {170, 42, 0x00004000u},
    {170, 75, 0x00000000u},
    {170, 76, 0x00001000u},
    {170, 77, 0x00002000u},
    {170, 78, 0x00003000u},
    {170, 83, 0x127f0000u},
    {170, 84, 0x65ff0000u},
    {170, 85, 0x40000000u},
    {180, 7, 0x00000000u},
    {180, 22, 0x5fffffffu},
    {180, 23, 0x5fffffffu},
    {182, 7, 0x00000000u},
    {182, 22, 0x5fffffffu},
    {182, 23, 0x5fffffffu},
    {194, 0, 0x7fffffffu},
    {194, 36, 0x007fffffu},
    {194, 41, 0x007fffffu},
    {194, 46, 0x007fffffu},
    {194, 47, 0x00000000u},
    {194, 48, 0x00000000u},
    {194, 51, 0x5fffffffu},
    {194, 52, 0x5fffffffu},
    {108, 0, 0x7fffffffu},
    {108, 27, 0x7fffffffu},
    {108, 28, 0x00000000u},
    {108, 29, 0x7fffffffu},
    {108, 30, 0x00000000u},
    {108, 31, 0x7fffffffu},
    {108, 36, 0x7fffffffu},
};
// clang-format on

}  // namespace fxtest
