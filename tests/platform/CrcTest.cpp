/*
 * Checks the 32-bit and 8-bit CRC classes against fixed check values and against properties that
 * hold for any split of the data. Both keep the running result in the object, and Update continues
 * from it, so feeding a text whole or byte by byte must give the same value. A new computation
 * needs a new object or, for the 8-bit class, a Reset.
 */
#include "platform/Crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }
uint32_t Len(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

struct Crc32Case {
    uint32_t polynomial;
    const char* text;
    uint32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Crc32Case; without it a failing case would be printed as raw bytes.
void PrintTo(const Crc32Case& c, std::ostream* os)
{
    *os << std::hex << "poly 0x" << c.polynomial << " \"" << c.text << "\"";
}

class Crc32Values : public ::testing::TestWithParam<Crc32Case> {};

TEST_P(Crc32Values, OneShotAndBytewiseAgree)
{
    const Crc32Case& c = GetParam();
    CCrc32 whole(c.polynomial, 0);
    whole.Update(Bytes(c.text), Len(c.text));
    EXPECT_EQ(whole.value, c.expected);

    CCrc32 pieces(c.polynomial, 0);
    for (uint32_t i = 0; i < Len(c.text); ++i) pieces.Update(Bytes(c.text) + i, 1);
    EXPECT_EQ(pieces.value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Polynomials, Crc32Values,
                         ::testing::Values(
                             // clang-format off
        Crc32Case{CCrc32::PolyUniqueId, "abc", 0x2C17398Cu},
        Crc32Case{CCrc32::PolyResourceHeader, "abc", 0x6B1DDC00u},
        Crc32Case{CCrc32::PolyResourceHeader, "123456789", 0xFDA41140u},
                             // clang-format on
                             // CRC-32/POSIX check value 0x765E7680 before its final inversion.
                             // clang-format off
        Crc32Case{CCrc32::PolyUniqueId, "123456789", 0x89A1897Fu},
        Crc32Case{CCrc32::PolyUniqueId, "", 0u},
        Crc32Case{CCrc32::PolyResourceHeader, "", 0u}));
// clang-format on

TEST(Crc32, TableIsMostSignificantBitFirst)
{
    CCrc32 crc(CCrc32::PolyUniqueId, 0);
    EXPECT_EQ(crc.polynomial, CCrc32::PolyUniqueId);
    EXPECT_EQ(crc.table[0], 0u);
    // Bit 0 reaches the top only at the eighth shift, so it is reduced once and leaves the
    // polynomial itself.
    EXPECT_EQ(crc.table[1], CCrc32::PolyUniqueId);
    EXPECT_EQ(crc.table[0x80], 0x690CE0EEu);  // two reductions for the top bit
}

TEST(Crc32, StartsFromTheGivenValueAndContinues)
{
    CCrc32 first(CCrc32::PolyResourceHeader, 0);
    first.Update(Bytes("abc"), 3);
    // The value is the entire running state, with no final step applied, so it can seed a second
    // object.
    CCrc32 resumed(CCrc32::PolyResourceHeader, first.value);
    resumed.Update(Bytes("def"), 3);

    CCrc32 whole(CCrc32::PolyResourceHeader, 0);
    whole.Update(Bytes("abcdef"), 6);
    EXPECT_EQ(resumed.value, whole.value);
}

TEST(Crc32, NullDataChangesNothing)
{
    CCrc32 crc(CCrc32::PolyUniqueId, 0x1234u);
    // The length is ignored when the pointer is null. The nonzero start value would show a reset.
    crc.Update(nullptr, 10);
    EXPECT_EQ(crc.value, 0x1234u);
}

TEST(Crc8, MaximCheckValue)
{
    CCrc8 crc;
    EXPECT_EQ(crc.Update(Bytes("123456789"), 9), 0xA1);
    EXPECT_EQ(crc.value, 0xA1);
    crc.Reset();
    EXPECT_EQ(crc.value, 0);
    EXPECT_EQ(crc.Update(Bytes(""), 0), 0);
}

TEST(Crc8, DataFollowedByItsCrcGivesZero)
{
    // A 1-Wire ROM code: family code, six serial bytes, then the CRC.
    uint8_t rom[8] = {0x28, 0xFF, 0x4C, 0x01, 0x92, 0x16, 0x03, 0};
    CCrc8 crc;
    rom[7] = crc.Update(rom, 7);
    // Without this the second pass would start from the first pass's CRC instead of 0.
    crc.Reset();
    for (uint8_t b : rom) crc.Update(b);
    // Holds because the CRC byte is stored just as computed: it equals the running value when its
    // turn comes, and the two cancel out.
    EXPECT_EQ(crc.value, 0);
}

}  // namespace
