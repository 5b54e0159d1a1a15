/*
 * Checks the CRMApi service: one instance made on demand, its answers with and without a config
 * provider, the records held by a result, and the table of numbered operation slots. Questions
 * about areas go from the service to whichever provider is set, here a mock. The instance is
 * shared by the process, so the fixture destroys it before and after its tests.
 */
#include "platform/RMApi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/GlobalObject.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgReferee;
using ::testing::StrEq;

// Takes the provider's place, so a test can see that arguments reach it unchanged and that its
// answers come back unchanged.
class MockConfigProvider : public CRMApiImplWin32::IConfigProvider {
public:
    MOCK_METHOD(int, MapCommonBank, (uint8_t kind, int bank), (override));
    MOCK_METHOD(int, FindAreaIndexByBank, (uint8_t kind, int bank), (override));
    MOCK_METHOD(int, FindAreaIndexByName, (uint8_t kind, const char* name), (override));
    MOCK_METHOD(const CRMArea*, FindAreaByName, (uint8_t kind, const char* name), (override));
    MOCK_METHOD(const CRMArea*, GetArea, (uint8_t kind, unsigned index), (override));
    MOCK_METHOD(bool, GetAreaName, (uint8_t kind, unsigned index, std::string& out), (override));
    MOCK_METHOD(int, GetAreaBankOffset, (uint8_t kind, unsigned index), (override));
};

class RMApiTest : public ::testing::Test {
protected:
    // Drops an instance that an earlier test may have left, so each test starts without a
    // provider.
    void SetUp() override { CRMApi::DestroyInstance(); }
    void TearDown() override
    {
        CRMApi::DestroyInstance();
        PlatformResetForTest();
    }
};

TEST_F(RMApiTest, InstanceIsMadeOnFirstUseAndResetByDestroy)
{
    EXPECT_FALSE(CRMApi::HasInstance());
    CRMApiImplWin32* api = CRMApi::GetInstance();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(CRMApi::GetInstance(), api);
    EXPECT_EQ(api->GetConfigProvider(), nullptr);

    MockConfigProvider provider;
    // The provider serves as a mark on the old instance. Comparing instance pointers would prove
    // little, since a new object may get the old address; a null provider shows that the state was
    // really reset.
    api->SetConfigProvider(&provider);
    CRMApi::DestroyInstance();
    EXPECT_FALSE(CRMApi::HasInstance());
    EXPECT_EQ(CRMApi::GetInstance()->GetConfigProvider(), nullptr);
}

TEST_F(RMApiTest, StartUpCreatesAndExitDestroysTheService)
{
    // The first registration is accepted and a second one refused. The instance is then checked
    // after start-up and again after shutdown.
    ASSERT_TRUE(CRMApi::RegisterStartup());
    EXPECT_FALSE(CRMApi::RegisterStartup());
    PlatformStartup();
    EXPECT_TRUE(CRMApi::HasInstance());
    PlatformShutdown();
    EXPECT_FALSE(CRMApi::HasInstance());
}

TEST_F(RMApiTest, AnswersBeforeAnyTargetIsApplied)
{
    CRMApi* api = CRMApi::GetInstance();
    // Filled beforehand to show that a failing GetAreaName leaves the caller's string alone.
    std::string name = "kept";
    // No area is known: the index that names none, never area 0.
    EXPECT_EQ(api->FindAreaIndexByBank(2, 5), api->GetInvalidIndex());
    EXPECT_EQ(api->FindAreaIndexByBank(2, 5), -1);
    EXPECT_EQ(api->FindAreaIndexByName(2, "User"), -1);
    EXPECT_EQ(api->MapCommonBank(2, 5), -1);
    EXPECT_EQ(api->GetAreaBankOffset(2, 0), -1);
    EXPECT_FALSE(api->GetAreaName(2, 0, name));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(api->FindAreaByName(2, "User"), nullptr);
    EXPECT_EQ(api->GetArea(2, 0), nullptr);
}

TEST_F(RMApiTest, FixedAnswers)
{
    CRMApi* api = CRMApi::GetInstance();
    EXPECT_EQ(api->GetInvalidIndex(), -1);
    EXPECT_EQ(api->GetDefaultBank(), -1);
    EXPECT_EQ(api->GetCurrentInstrument(), -1);
    // The mark for an unset program is 255, while index, bank and instrument use -1, so one cannot
    // be tested for in place of the other.
    EXPECT_EQ(api->GetUnsetProgram(), 255);
    EXPECT_EQ(api->GetLastResult().GetCode(), 16);
    EXPECT_EQ(api->GetLastResult().GetErrors().GetCount(), 0);
}

TEST_F(RMApiTest, DefaultStyleAreaNameAndRootOnlyForStylesAndFlag0)
{
    CRMApi* api = CRMApi::GetInstance();
    // Only kind 2 with flag 0 has defaults. In the other rows the outputs must still read "kept",
    // so a caller that ignores the result of GetDefaultAreaName sees its own old text.
    const struct {
        uint8_t kind;
        int flag;
        bool known;
    } cases[] = {{2, 0, true}, {2, 1, false}, {4, 0, false}, {11, 0, false}};
    for (const auto& c : cases) {
        std::string name = "kept";
        std::wstring rootW = L"kept";
        std::string root8 = "kept";
        EXPECT_EQ(api->GetDefaultAreaName(c.kind, c.flag, name), c.known);
        // The type of the last argument picks the overload: wide text first, then 8-bit text.
        api->GetDefaultAreaRoot(c.kind, c.flag, rootW);
        api->GetDefaultAreaRoot(c.kind, c.flag, root8);
        EXPECT_EQ(name, c.known ? "Factory" : "kept");
        EXPECT_EQ(rootW, c.known ? L"C:\\STARTUP\\ALL\\STYLE" : L"kept");
        EXPECT_EQ(root8, c.known ? "C:\\STARTUP\\ALL\\STYLE" : "kept");
    }
}

TEST_F(RMApiTest, ProviderAnswersTheStyleAreaQuestions)
{
    // SetConfigProvider is called on the implementation class, while the questions below go
    // through the CRMApi pointer. The mocks are locals and die before TearDown destroys the
    // service, so its destruction must not call the provider.
    CRMApiImplWin32* api = CRMApi::GetInstance();
    MockConfigProvider provider;
    api->SetConfigProvider(&provider);
    const CRMArea area(2, "@User", "Direct1");

    // WillOnce allows exactly one call for each question. The answers differ from the -1, null and
    // false given without a provider, so a default cannot pass for a forwarded answer.
    EXPECT_CALL(provider, MapCommonBank(2, 7)).WillOnce(Return(27));
    EXPECT_CALL(provider, FindAreaIndexByBank(2, 21)).WillOnce(Return(3));
    EXPECT_CALL(provider, FindAreaIndexByName(2, StrEq("Direct1User"))).WillOnce(Return(1));
    EXPECT_CALL(provider, FindAreaByName(2, StrEq("Direct1User"))).WillOnce(Return(&area));
    EXPECT_CALL(provider, GetArea(2, 1u)).WillOnce(Return(&area));
    // Argument 2, counted from 0, is the output string; the action fills it before returning true.
    EXPECT_CALL(provider, GetAreaName(2, 1u, _))
        .WillOnce(DoAll(SetArgReferee<2>(std::string("Direct1User")), Return(true)));
    EXPECT_CALL(provider, GetAreaBankOffset(2, 1u)).WillOnce(Return(20));

    CRMApi* service = api;
    std::string name;
    EXPECT_EQ(service->MapCommonBank(2, 7), 27);
    EXPECT_EQ(service->FindAreaIndexByBank(2, 21), 3);
    EXPECT_EQ(service->FindAreaIndexByName(2, "Direct1User"), 1);
    EXPECT_EQ(service->FindAreaByName(2, "Direct1User"), &area);
    EXPECT_EQ(service->GetArea(2, 1), &area);
    EXPECT_TRUE(service->GetAreaName(2, 1, name));
    EXPECT_EQ(name, "Direct1User");
    EXPECT_EQ(service->GetAreaBankOffset(2, 1), 20);

    // Replacing the provider takes effect at once.
    MockConfigProvider next;
    api->SetConfigProvider(&next);
    // The first mock has used up its one allowed MapCommonBank call, so asking it again would fail
    // the test.
    EXPECT_CALL(next, MapCommonBank(2, 7)).WillOnce(Return(-1));
    EXPECT_EQ(service->MapCommonBank(2, 7), -1);
}

TEST(RMResult, OwnsItsErrorRecords)
{
    CRMResult result(16);
    // Allocated with new because the error array owns its records and deletes them.
    auto* error = new CRMResult::SSingleError;
    error->code = 5;
    EXPECT_EQ(result.GetErrors().Add(error), 0);
    EXPECT_EQ(result.GetErrors().GetGrowStep(), 3);
    EXPECT_TRUE(result.GetErrors().GetOwns());
    EXPECT_EQ(result.GetErrors().GetAt(0)->code, 5);
    result.SetCode(0);
    EXPECT_EQ(result.GetCode(), 0);
}  // the record is deleted with the result

TEST(RMApiSlots, OrderOfTheInterface)
{
    const CServiceSlotTable& table = CRMApi::GetSlotTable();
    EXPECT_EQ(table.GetSlotCount(), 120u);

    // Collects the names in slot order and steps over slots whose name is null, so the comparison
    // fixes the order of the 15 named operations among the 120 slots.
    std::vector<std::string> named;
    for (unsigned slot = 0; slot < table.GetSlotCount(); ++slot) {
        if (const char* name = table.GetName(slot)) named.push_back(name);
    }
    EXPECT_EQ(named, (std::vector<std::string>{
                         "GetLastResult", "GetUnsetProgram", "GetInvalidIndex", "GetDefaultBank",
                         "GetCurrentInstrument", "FindAreaIndexByBank", "FindAreaIndexByName",
                         "GetDefaultAreaName", "GetDefaultAreaRoot/wide",
                         "GetDefaultAreaRoot/8-bit", "GetAreaBankOffset", "MapCommonBank",
                         "GetAreaName", "FindAreaByName", "GetArea"}));
    EXPECT_EQ(table.FindSlot("GetLastResult"), 53);
    EXPECT_EQ(table.FindSlot("GetInvalidIndex"), 65);
    EXPECT_EQ(table.FindSlot("MapCommonBank"), 99);
    // The last slot is named: 119 is the slot count minus one.
    EXPECT_EQ(table.FindSlot("GetArea"), 119);
    EXPECT_EQ(table.FindSlot("NoSuchOperation"), -1);
}

TEST(RMApiSlots, UnnamedOperationsAnswerFromTheTable)
{
    // No fixture is used here, so the test has to destroy the instance itself at its end.
    CRMApi* api = CRMApi::GetInstance();
    // Several kinds share the value 0, so the kind has to be compared as well as the value. Slot
    // 120 is the first one past the table and answers None, as does a number far beyond it.
    const struct {
        unsigned slot;
        EServiceAnswer kind;
        int value;
    } cases[] = {
        {0, EServiceAnswer::Destructor, 0}, {1, EServiceAnswer::Null, 0},
        {5, EServiceAnswer::Zero, 0},       {19, EServiceAnswer::NoEffect, 0},
        {56, EServiceAnswer::MinusOne, -1}, {62, EServiceAnswer::EmptyText, 0},
        {63, EServiceAnswer::Named, 0},     {91, EServiceAnswer::False, 0},
        {115, EServiceAnswer::Two, 2},      {117, EServiceAnswer::MinusOne, -1},
        {120, EServiceAnswer::None, 0},     {100000, EServiceAnswer::None, 0},
    };
    for (const auto& c : cases) {
        const SServiceResult result = api->CallOperation(c.slot);
        EXPECT_EQ(result.kind, c.kind) << "slot " << c.slot;
        EXPECT_EQ(result.value, c.value) << "slot " << c.slot;
    }
    CRMApi::DestroyInstance();
}

}  // namespace
