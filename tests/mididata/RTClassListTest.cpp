/*
 * Exercises the registry that maps 16-bit class numbers to records holding a create and a destroy
 * function. A CRTClassList can stand alone or be the shared one, which RegisterRTClass makes on
 * the first registration. The destroyer object set up by RTClassListStartup can free that shared
 * list through Release, while RTClassListShutdown drops only the destroyer.
 */
#include "mididata/RTClassList.h"

#include "platform/GlobalObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-in objects: the creators hand out distinct addresses that are never
// dereferenced.
int g_created = 0;
// Returns the counter's own address as a non-null token, so tests learn about a call from
// g_created and not from the pointer.
CDMSerial* MakeA()
{
    ++g_created;
    return reinterpret_cast<CDMSerial*>(&g_created);
}
void Destroy(CDMSerial** object) { *object = nullptr; }

// The shared list and its destroyer outlive a single test, so they are reset before and after each
// one.
class RTClassListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RTClassListResetForTest();
        g_created = 0;
    }
    void TearDown() override { RTClassListResetForTest(); }

    static std::vector<SRTClassRecord> Records(int count)
    {
        std::vector<SRTClassRecord> records;
        for (int i = 0; i < count; ++i) records.push_back({uint32_t(100 + i), &MakeA, &Destroy});
        return records;
    }
};

}  // namespace

TEST_F(RTClassListTest, EmptyRegistryFindsNothing)
{
    EXPECT_EQ(CRTClassList::GetInstance(), nullptr);
    CRTClassList list;
    EXPECT_EQ(list.GetCapacity(), CRTClassList::kInitialCapacity);
    EXPECT_EQ(list.Find(0), nullptr);
    EXPECT_EQ(list.Create(0), nullptr);
}

TEST_F(RTClassListTest, GrowsByTheStep)
{
    // The list keeps pointers to these records, as Find returns their own addresses, so the vector
    // must outlive the list and not reallocate.
    const std::vector<SRTClassRecord> records = Records(25);
    CRTClassList list;
    // Capacity starts at 16 and grows by 8 when an Add finds it full: the 17th record gives 24,
    // the 25th gives 32.
    const struct {
        int registered;
        uint16_t capacity;
    } rows[] = {{16, 16}, {17, 24}, {24, 24}, {25, 32}};
    int added = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.registered);
        for (; added < row.registered; ++added) ASSERT_TRUE(list.Add(&records[size_t(added)]));
        EXPECT_EQ(list.GetCount(), row.registered);
        EXPECT_EQ(list.GetCapacity(), row.capacity);
    }
    // Every record is still found after the arrays were replaced.
    for (const SRTClassRecord& record : records) EXPECT_EQ(list.Find(record.classNumber), &record);
}

TEST_F(RTClassListTest, SecondRegistrationOfANumberIsRefused)
{
    const SRTClassRecord first = {12, &MakeA, &Destroy};
    const SRTClassRecord second = {12, nullptr, nullptr};
    const SRTClassRecord wide = {0x1000C, nullptr, nullptr};  // 12 as a 16-bit number
    EXPECT_TRUE(RegisterRTClass(&first));
    ASSERT_NE(CRTClassList::GetInstance(), nullptr);
    EXPECT_FALSE(RegisterRTClass(&second));
    EXPECT_FALSE(RegisterRTClass(&wide));
    EXPECT_FALSE(RegisterRTClass(nullptr));
    EXPECT_EQ(CRTClassList::GetInstance()->GetCount(), 1);
    EXPECT_EQ(CRTClassList::GetInstance()->Find(12), &first);
    // Find cuts its argument to 16 bits as well: 0x1000C & 0xFFFF = 12.
    EXPECT_EQ(CRTClassList::GetInstance()->Find(0x1000C), &first);
}

TEST_F(RTClassListTest, CreateCallsTheCreatorOfTheNumber)
{
    const SRTClassRecord withCreator = {0, &MakeA, &Destroy};
    const SRTClassRecord withoutCreator = {1, nullptr, nullptr};
    ASSERT_TRUE(RegisterRTClass(&withCreator));
    ASSERT_TRUE(RegisterRTClass(&withoutCreator));
    CRTClassList* list = CRTClassList::GetInstance();

    CDMSerial* object = list->Create(0);
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(g_created, 1);
    list->Find(0)->destroy(&object);
    EXPECT_EQ(object, nullptr);

    // Create gives null both for a record without a creator and for an unknown number; Find tells
    // the two apart.
    EXPECT_EQ(list->Create(1), nullptr);
    EXPECT_EQ(list->Create(7), nullptr);
    EXPECT_EQ(g_created, 1);
}

TEST_F(RTClassListTest, ReleaseFreesTheRegistryShutDownKeepsIt)
{
    const SRTClassRecord record = {0, &MakeA, &Destroy};
    RTClassListStartup();
    ASSERT_NE(GetRTClassListDestroyer(), nullptr);
    ASSERT_TRUE(RegisterRTClass(&record));

    // Shut-down destroys the destroyer without releasing: registrations stay.
    RTClassListShutdown();
    EXPECT_EQ(GetRTClassListDestroyer(), nullptr);
    ASSERT_NE(CRTClassList::GetInstance(), nullptr);
    EXPECT_EQ(CRTClassList::GetInstance()->Find(0), &record);

    // Release is called through the destroyer, so a new startup is needed after the shutdown
    // removed it.
    RTClassListStartup();
    EXPECT_EQ(GetRTClassListDestroyer()->Release(), nullptr);
    EXPECT_EQ(CRTClassList::GetInstance(), nullptr);

    // A registration after the release makes a new registry.
    EXPECT_TRUE(RegisterRTClass(&record));
    EXPECT_EQ(CRTClassList::GetInstance()->GetCount(), 1);
}

TEST_F(RTClassListTest, HandlersRunAsAStartupStep)
{
    // The fixture resets only the class list, so the platform is reset here, both before and after
    // the steps run.
    PlatformResetForTest();
    ASSERT_TRUE(RegisterStartupStep(EStartupStep::RTClassListDestroyer, &RTClassListStartup,
                                    &RTClassListShutdown));
    PlatformStartup();
    EXPECT_NE(GetRTClassListDestroyer(), nullptr);
    PlatformShutdown();
    EXPECT_EQ(GetRTClassListDestroyer(), nullptr);
    PlatformResetForTest();
}
