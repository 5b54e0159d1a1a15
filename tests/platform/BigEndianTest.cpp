/*
 * Checks that the byte-order helpers read and write 16, 24 and 32 bit values in the stated order,
 * through both unsigned and plain char buffers. Results are compared with literal values or single
 * bytes as well as by round trip. Each test uses its own small buffers, so the order of tests does
 * not matter.
 */
#include "platform/BigEndian.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BigEndian, ReadsMostSignificantByteFirst)
{
    const uint8_t b[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(GetBE16(b), 0x1234u);
    EXPECT_EQ(GetBE24(b), 0x123456u);
    EXPECT_EQ(GetBE32(b), 0x12345678u);
}

TEST(BigEndian, HighBytesDoNotSignExtend)
{
    const uint8_t u[] = {0xFF, 0x80, 0x81, 0xFE};
    // The same bytes seen as char. Where char is signed, 0x80 widens to 0xFFFFFF80 and would fill
    // the upper bits of the result unless it is first made unsigned.
    const char* s = reinterpret_cast<const char*>(u);
    struct Case {
        uint32_t fromUnsigned, fromChar, expected;
    } cases[] = {
        {GetBE16(u), GetBE16(s), 0xFF80u},
        {GetBE24(u), GetBE24(s), 0xFF8081u},
        {GetBE32(u), GetBE32(s), 0xFF8081FEu},
        {GetBE16(u + 1), GetBE16(s + 1), 0x8081u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fromUnsigned, c.expected);
        EXPECT_EQ(c.fromChar, c.expected);
    }
}

TEST(BigEndian, PutThenGetRoundTrips)
{
    const uint32_t values[] = {0u,      1u,          0x80u,       0xFFFFu,
                               0x8000u, 0x12345678u, 0xFFFFFFFFu, 0x80000000u};
    for (uint32_t v : values) {
        uint8_t u[4] = {};
        char s[4] = {};
        PutBE32(u, v);
        PutBE32(s, v);
        EXPECT_EQ(GetBE32(u), v);
        EXPECT_EQ(GetBE32(s), v);
        // A round trip alone would also pass if reader and writer shared the wrong order, so the
        // outer bytes are checked directly.
        EXPECT_EQ(u[0], static_cast<uint8_t>(v >> 24));
        EXPECT_EQ(u[3], static_cast<uint8_t>(v));

        PutBE16(u, static_cast<uint16_t>(v));
        PutBE16(s, static_cast<uint16_t>(v));
        EXPECT_EQ(GetBE16(u), static_cast<uint16_t>(v));
        EXPECT_EQ(GetBE16(s), static_cast<uint16_t>(v));
        EXPECT_EQ(u[0], static_cast<uint8_t>(v >> 8));
    }
}

TEST(BigEndian, PutWritesOnlyItsBytes)
{
    uint8_t b[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    PutBE16(b + 1, 0x0102);
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(b[3], 0xAA);
    // This covers bytes 1 to 4, leaving 0 and 5 as the untouched neighbours.
    PutBE32(b + 1, 0x01020304u);
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(b[5], 0xAA);
    EXPECT_EQ(GetBE32(b + 1), 0x01020304u);
}

TEST(LittleEndian, ReadsAndWritesLeastSignificantByteFirst)
{
    const uint8_t b[] = {0x78, 0x56, 0x34, 0xF2};
    EXPECT_EQ(GetLE16(b), 0x5678u);
    EXPECT_EQ(GetLE32(b), 0xF2345678u);  // a high last byte does not sign-extend
    uint8_t out[4] = {};
    PutLE32(out, 0xF2345678u);
    EXPECT_EQ(0, std::memcmp(out, b, 4));
    // The buffer still holds 0xF2345678 from before, hence the 0x34 expected in its third byte.
    PutLE16(out, 0xBEEF);
    EXPECT_EQ(out[0], 0xEF);
    EXPECT_EQ(out[1], 0xBE);
    EXPECT_EQ(out[2], 0x34);  // only two bytes written
}

}  // namespace
