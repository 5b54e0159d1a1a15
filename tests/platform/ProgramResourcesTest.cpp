/*
 * Checks a process-wide resource table that is searched by exact name or by a pair of numbers. The
 * table is static state, so the test clears it before registering anything and clears it again at
 * the end.
 */
#include <gtest/gtest.h>

#include "platform/ProgramResources.h"

namespace {

const uint8_t kSplash[] = {1, 2, 3};
const uint8_t kArchive[] = {4, 5};
const uint8_t kNewArchive[] = {6};

TEST(ProgramResourcesTest, FoundByNameOrByTypeAndNumber)
{
    CProgramResources::Clear();
    // This entry has a name as well as the pair 2 and 1, so both forms of Find must lead to the
    // same record.
    CProgramResources::Register({"BMP_SPLASH", 2, 1, kSplash, sizeof kSplash});
    CProgramResources::Register({nullptr, 101, 113, kArchive, sizeof kArchive});

    const SProgramResource* splash = CProgramResources::Find("BMP_SPLASH");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->data, kSplash);
    EXPECT_EQ(splash->size, 3u);
    EXPECT_EQ(CProgramResources::Find(2, 1), splash);
    // Names match with case. Empty and null names find nothing, although the second entry was
    // registered with a null name.
    EXPECT_EQ(CProgramResources::Find("bmp_splash"), nullptr);
    EXPECT_EQ(CProgramResources::Find(""), nullptr);
    EXPECT_EQ(CProgramResources::Find(nullptr), nullptr);
    EXPECT_EQ(CProgramResources::Find(101, 114), nullptr);

    const SProgramResource* archive = CProgramResources::Find(101, 113);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->data, kArchive);

    // Registering the same type and number again replaces the entry.
    CProgramResources::Register({nullptr, 101, 113, kNewArchive, sizeof kNewArchive});
    // The pointer found earlier must still be the entry and show the new data, so replacing writes
    // into the existing record.
    EXPECT_EQ(CProgramResources::Find(101, 113), archive);
    EXPECT_EQ(archive->data, kNewArchive);

    CProgramResources::Clear();
    EXPECT_EQ(CProgramResources::Find(2, 1), nullptr);
    EXPECT_EQ(CProgramResources::Find("BMP_SPLASH"), nullptr);
}

}  // namespace
