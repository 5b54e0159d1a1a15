/*
 * Checks eight-byte resource identifiers: how they are generated from a volume serial, a clock and
 * a CRC, and how they are written as text, parsed and compared. The fixture puts a scripted clock
 * and volume source in place of the platform's, so the generated bytes can be predicted. A test
 * that predicts the clock bytes sets the clock right before generating, since a read may move it.
 * The text and compare tests need neither and run without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/GlobalObject.h"
#include "platform/ResourceHeader.h"
#include "platform/System.h"
#include "platform/Volumes.h"

namespace {

// A millisecond counter that moves by a fixed step at every read.
class CStepClock : public IMonotonicClock {
public:
    // Returns the value from before the step, so ClockAt fixes the next read exactly and the step
    // shows from the second read on.
    int64_t GetCounter() override
    {
        const int64_t now = counter;
        counter += step;
        return now;
    }
    int64_t GetFrequency() override { return 1000; }
    void Sleep(unsigned) override {}

    int64_t counter = 0;
    int64_t step = 0;
};

// Only the serial of C: matters here.
class CSerialSource : public IVolumeSource {
public:
    unsigned GetDriveType(char) override { return DRIVE_FIXED; }
    bool GetVolumeLabel(char, std::wstring& out) override
    {
        out.clear();
        return true;
    }
    bool GetVolumeSerial(char letter, uint32_t& out) override
    {
        if (letter != 'C') return false;
        out = serial;
        return true;
    }
    char GetDriveOfPath(const std::string&) override { return 'C'; }

    uint32_t serial = 0;
};

// Every identifier in the set is taken.
class CTaken : public IUniqueIdInUse {
public:
    bool IsUniqueIdInUse(const SUniqueId& id) const override
    {
        ++asked;
        return taken.count(std::string(FormatUniqueId(id))) != 0;
    }
    std::set<std::string> taken;
    // Mutable because the query is const; counts how many candidates the generator tried.
    mutable int asked = 0;
};

// Bytes not given keep the default 0xFF; bytes past the eighth are dropped.
SUniqueId Id(std::vector<uint8_t> bytes)
{
    SUniqueId id;
    for (size_t i = 0; i < 8 && i < bytes.size(); ++i) id.bytes[i] = bytes[i];
    return id;
}

class UniqueIdTest : public ::testing::Test {
protected:
    // The clock is installed while its counter is still 0, so later readings enter the identifier
    // without an offset.
    void SetUp() override
    {
        PlatformResetForTest();
        ResetUniqueIdSerial();
        source.serial = 0x12345678;
        SetVolumeSource(&source);
        OsSetClock(&clock);  // the start-up counter value is read now: 0
    }
    // The clock and the source are fixture members registered by address, so the global state is
    // reset while they still exist.
    void TearDown() override
    {
        PlatformResetForTest();
        ResetUniqueIdSerial();
    }
    // The millisecond clock answers `ms` at the next read.
    void ClockAt(int64_t ms, int64_t step = 0)
    {
        clock.counter = ms;
        clock.step = step;
    }

    CStepClock clock;
    CSerialSource source;
};

// Bytes 0-1 are the high half of the serial, high byte first. Bytes 2-3 are the low 16 bits of the
// clock, low byte first: 0x0201 gives 01 02. Bytes 4-7 are the CRC, low byte first.
TEST_F(UniqueIdTest, SerialClockAndCrcOfTheSourceData)
{
    ClockAt(0x0201);
    SUniqueId id;
    GenerateUniqueId(id, "123456789", 9);
    // CRC of "123456789" with 0x04C11DB7, start 0, no final inversion: 0x89A1897F.
    EXPECT_TRUE(UniqueIdEquals(id, Id({0x12, 0x34, 0x01, 0x02, 0x7F, 0x89, 0xA1, 0x89})))
        << FormatUniqueId(id);
}

// With a null source, bytes 4-7 hold a second clock reading instead of a CRC. The first read,
// 0x0102, gives 02 01; the second, 0x0102 + 0x01010101 = 0x01010203, gives 03 02 01 01.
TEST_F(UniqueIdTest, WithoutSourceDataTheClockIsReadAgain)
{
    ClockAt(0x0102, 0x01010101);
    SUniqueId id;
    GenerateUniqueId(id, nullptr, 0);
    EXPECT_TRUE(UniqueIdEquals(id, Id({0x12, 0x34, 0x02, 0x01, 0x03, 0x02, 0x01, 0x01})))
        << FormatUniqueId(id);
}

// The second identifier still starts with 12 34 although the source already answers 0xABCD0000;
// the new serial shows after the reset.
TEST_F(UniqueIdTest, SerialIsTakenOncePerProcess)
{
    SUniqueId first, second, third;
    GenerateUniqueId(first, "", 0);
    source.serial = 0xABCD0000;
    GenerateUniqueId(second, "", 0);
    EXPECT_EQ(second.bytes[0], 0x12);
    EXPECT_EQ(second.bytes[1], 0x34);
    ResetUniqueIdSerial();
    GenerateUniqueId(third, "", 0);
    EXPECT_EQ(third.bytes[0], 0xAB);
    EXPECT_EQ(third.bytes[1], 0xCD);
}

TEST_F(UniqueIdTest, SerialBytesComeFromTheEndOfTheSerialBuffer)
{
    // Byte i of the buffer is byte (i mod 4) of the serial, low byte first.
    const struct {
        unsigned char size;
        uint8_t byte0, byte1;
    } cases[] = {{8, 0x12, 0x34}, {6, 0x56, 0x78}, {5, 0x78, 0x12}, {1, 0x78, 0}, {0, 0, 0}};
    // Byte 0 is the last byte of the buffer and byte 1 the one before it. For size 5, index 4
    // wraps to serial byte 0 (0x78) and index 3 is 0x12. A buffer too short leaves zero.
    for (const auto& c : cases) {
        ResetUniqueIdSerial();
        SetSystemVolumeSerialSize(c.size);
        SUniqueId id;
        GenerateUniqueId(id, "", 0);
        EXPECT_EQ(id.bytes[0], c.byte0) << int(c.size);
        EXPECT_EQ(id.bytes[1], c.byte1) << int(c.size);
    }
}

// The increment starts at byte 0 and carries upwards: FF FF FF FF 00 becomes 00 00 00 00 01, which
// is taken too, then 01 00 00 00 01, which is free. That makes three queries.
TEST_F(UniqueIdTest, TakenIdentifiersAreIncrementedWithCarry)
{
    source.serial = 0xFFFF0000;
    ClockAt(0xFFFF);
    SUniqueId base;
    GenerateUniqueId(base, "", 0);  // empty source data: CRC 0
    ASSERT_TRUE(UniqueIdEquals(base, Id({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})));

    CTaken taken;
    taken.taken.insert(FormatUniqueId(base));
    taken.taken.insert(FormatUniqueId(Id({0, 0, 0, 0, 1, 0, 0, 0})));
    ClockAt(0xFFFF);
    SUniqueId id;
    GenerateUniqueId(id, "", 0, &taken);
    EXPECT_TRUE(UniqueIdEquals(id, Id({1, 0, 0, 0, 1, 0, 0, 0}))) << FormatUniqueId(id);
    EXPECT_EQ(taken.asked, 3);
}

TEST(UniqueIdText, FormatsUppercaseWithADash)
{
    EXPECT_STREQ(FormatUniqueId(Id({0x01, 0x23, 0xAB, 0xCD, 0xEF, 0x45, 0x67, 0x89})),
                 "0123ABCD-EF456789");
    EXPECT_STREQ(FormatUniqueId(SUniqueId()), "FFFFFFFF-FFFFFFFF");
}

// Characters that are not hex digits are skipped, even inside a pair: "x1y2z3" gives 0x12 and the
// lone 3 is lost. Success needs eight pairs, and digits after them are ignored. On failure the
// pairs already stored stay.
TEST(UniqueIdText, ParseStoresEachCompletedPair)
{
    const struct {
        const char* text;
        bool ok;
        std::vector<uint8_t> bytes;  // what the identifier holds after, from FF FF ...
    } cases[] = {
        {"0123abcd-EF456789", true, {0x01, 0x23, 0xAB, 0xCD, 0xEF, 0x45, 0x67, 0x89}},
        {"12 34", false, {0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"x1y2z3", false, {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"00112233445566778899", true, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}},
        {"", false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {nullptr, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SUniqueId id;
        EXPECT_EQ(ParseUniqueId(c.text, id), c.ok) << (c.text ? c.text : "null");
        EXPECT_TRUE(UniqueIdEquals(id, Id(c.bytes))) << FormatUniqueId(id);
        EXPECT_TRUE(UniqueIdEquals(UniqueIdFromText(c.text), Id(c.bytes)));
    }
}

TEST(UniqueIdText, TextFormReadsBackToTheSameIdentifier)
{
    for (const SUniqueId& id :
         {Id({0, 0, 0, 0, 0, 0, 0, 0}), Id({0x80, 1, 0xFE, 0x7F, 9, 8, 7, 6}), SUniqueId()}) {
        const std::string text = FormatUniqueId(id);
        EXPECT_TRUE(UniqueIdEquals(UniqueIdFromText(text.c_str()), id)) << text;
    }
}

// The values differ in opposite directions at byte 0 and after it, so a comparison with signed
// bytes, or one starting at the last byte, would give the wrong order.
TEST(UniqueIdCompare, ByteWiseUnsignedFromByteZero)
{
    const SUniqueId low = Id({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    const SUniqueId high = Id({0x80, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(UniqueIdLess(low, high));
    EXPECT_TRUE(UniqueIdGreater(high, low));
    EXPECT_FALSE(UniqueIdLess(high, high));
    EXPECT_FALSE(UniqueIdGreater(high, high));
    EXPECT_FALSE(UniqueIdEquals(low, high));

    SUniqueId copy;
    CopyUniqueId(copy, high);
    EXPECT_TRUE(UniqueIdEquals(copy, high));
    FillUniqueId(copy, 0x5A);
    EXPECT_TRUE(UniqueIdEquals(copy, Id({0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A})));
}

}  // namespace
