/*
 * Checks a reader over a fixed byte range: values are read in either byte order, and a read that
 * does not fit gives 0, keeps the position and makes later reads fail too.
 */
#include "platform/BoundedReader.h"

#include <gtest/gtest.h>

TEST(BoundedReader, ReadsBigAndLittleEndianValues)
{
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    CBoundedReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U16BE(), 0x1234);
    EXPECT_EQ(r.U16LE(), 0x7856);
    EXPECT_EQ(r.U8(), 0x9A);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(r.Ok());
}

TEST(BoundedReader, ShortReadFailsStickyAndKeepsPosition)
{
    const uint8_t bytes[] = {1, 2, 3};
    CBoundedReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U8(), 1);
    EXPECT_EQ(r.U32BE(), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Position(), 1u);
    EXPECT_EQ(r.U8(), 0u);  // sticky: nothing more is read
}

TEST(BoundedReader, HugeCountsDoNotWrap)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    CBoundedReader r(bytes, sizeof bytes);
    // From position 1, adding UINT64_MAX would wrap to 0 and seem to fit, so the check must not
    // add the count to the position.
    r.Skip(1);
    EXPECT_FALSE(r.Has(UINT64_MAX));
    EXPECT_FALSE(r.Has(0xFFFFFFFFull));
    EXPECT_FALSE(r.Skip(UINT64_MAX - 1));
    EXPECT_FALSE(r.Ok());
}

TEST(BoundedReader, SubReaderIsConfinedToItsBytes)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    CBoundedReader r(bytes, sizeof bytes);
    r.Skip(1);
    CBoundedReader sub = r.Sub(2);
    EXPECT_EQ(sub.U16BE(), 0x0203);
    EXPECT_EQ(sub.U8(), 0);
    EXPECT_FALSE(sub.Ok());
    // Sub moved r from 1 to 3, past both bytes, and the failure inside sub does not reach r.
    EXPECT_EQ(r.U8(), 4);
    CBoundedReader bad = r.Sub(5);
    EXPECT_FALSE(bad.Ok());
    EXPECT_FALSE(r.Ok());
}

TEST(BoundedReader, NullBufferHoldsNothing)
{
    CBoundedReader r(nullptr, 100);
    EXPECT_EQ(r.Size(), 0u);
    EXPECT_TRUE(r.Read(nullptr, 0));
    EXPECT_FALSE(r.Skip(1));
}
