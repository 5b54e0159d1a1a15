/*
 * Checks the conversion of drive paths such as E:\a into label paths such as <MYSTICK>\a and back,
 * the helpers that split paths, and the numbered slot table behind the service. The fixture
 * installs a table of made-up volumes before it fetches the single CFMApi instance, and the path
 * tests call that instance, so labels alone decide the results. The slot tests run without the
 * fixture: they read the static table and, where they call operations by number, create and
 * destroy the instance themselves.
 */
#include "platform/FMApi.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/GlobalObject.h"
#include "platform/RMApi.h"
#include "platform/Volumes.h"

namespace {

// Drives and their labels given by a table.
class FakeVolumes : public IVolumeSource {
public:
    // A letter in the table exists even when its label is empty, so F: is a drive while Q: is not.
    unsigned GetDriveType(char letter) override
    {
        return labels.count(letter) ? unsigned(DRIVE_REMOVABLE) : unsigned(DRIVE_NO_ROOT_DIR);
    }
    // An empty label is still a success with empty text. False is kept for letters missing from
    // the table, and leaves out untouched.
    bool GetVolumeLabel(char letter, std::wstring& out) override
    {
        const auto it = labels.find(letter);
        if (it == labels.end()) return false;
        out = it->second;
        return true;
    }
    bool GetVolumeSerial(char, uint32_t&) override { return false; }
    char GetDriveOfPath(const std::string&) override { return 0; }

    // Keys are upper-case letters and the lookup is exact, so a path like e:\a finds its label
    // only if the service asks for 'E'. A test may change an entry after SetUp, because the
    // service holds the address of this object and not a copy of the table.
    std::map<char, std::wstring> labels;
};

class FMApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An instance left over from another test must go first, so that GetInstance below starts
        // with a new one.
        CFMApi::DestroyInstance();
        // clang-format off
        volumes.labels = {
            {'C', L"SOMETHING ELSE"},  // C: is always "LUMO SYSTEM" to the service
            {'D', L"mystick"},
            {'E', L"MYSTICK"},
            {'F', L""},  // a volume without a label
            {'G', L"M\u00FAsic"},
            {'H', L"MYSTICK"},
            {'K', std::wstring(64, L'X')},
        };
        // clang-format on
        SetVolumeSource(&volumes);
        api = CFMApi::GetInstance();
    }
    void TearDown() override
    {
        // The volumes die with the fixture right after this, and they were installed by address,
        // so the service that asks them is destroyed before them.
        CFMApi::DestroyInstance();
        PlatformResetForTest();
    }

    struct PathCase {
        const wchar_t* path;
        bool ok;
        const wchar_t* result;
    };
    using WideConversion = bool (CFMApi::*)(const std::wstring&, std::wstring&, int, int);

    // Each path gives its result; a failure leaves the output empty.
    template <size_t N>
    void ExpectConversions(WideConversion convert, const PathCase (&cases)[N])
    {
        for (const PathCase& c : cases) {
            // The old text shows whether a failed conversion really clears the output instead of
            // leaving it alone.
            std::wstring out = L"old";
            EXPECT_EQ((api->*convert)(c.path, out, 0, 0), c.ok) << c.path;
            EXPECT_EQ(out, c.result) << c.path;
        }
    }

    FakeVolumes volumes;
    CFMApi* api = nullptr;
};

TEST_F(FMApiTest, WinPathToDevicePath)
{
    // The colon must be the second character, after a letter: AB:\x and 1:\x fail. What follows
    // the colon is kept only when it begins with a backslash, so C:name loses its tail and becomes
    // the bare <LUMO SYSTEM>.
    const PathCase cases[] = {
        {L"C:\\STARTUP\\ALL", true, L"<LUMO SYSTEM>\\STARTUP\\ALL"},
        {L"c:\\x", true, L"<LUMO SYSTEM>\\x"},
        {L"C:", true, L"<LUMO SYSTEM>"},
        {L"C:name", true, L"<LUMO SYSTEM>"},
        {L"E:\\SONGS\\A.MID", true, L"<MYSTICK>\\SONGS\\A.MID"},
        {L"e:\\a", true, L"<MYSTICK>\\a"},
        {L"G:\\Caf\u00E9", true, L"<M\u00FAsic>\\Caf\u00E9"},
        {L"F:\\a", false, L""},  // no label
        {L"Q:\\a", false, L""},  // no such drive
        {L"\\\\server\\share\\a", false, L""},
        {L"AB:\\x", false, L""},
        {L"ABCDEF:\\x", false, L""},
        {L"1:\\x", false, L""},
        {L"", false, L""},
    };
    // The parameter type WideConversion picks the wide overload here; the 8-bit one has a test of
    // its own.
    ExpectConversions(&CFMApi::WinPathToDevicePath, cases);
}

TEST_F(FMApiTest, DevicePathToWinPath)
{
    // 70 characters in the brackets against the 64 of the label of K:, so the two match only after
    // the name is cut.
    const std::wstring longLabelPath = L"<" + std::wstring(70, L'X') + L">\\a";
    // The system name matches in any case, but other labels do not: <mystick> is D: and <MYSTICK>
    // is E:. C: is also found by its real label, although the conversion the other way gives <LUMO
    // SYSTEM>. Empty brackets fail and do not pick F:, whose label is empty.
    const PathCase cases[] = {
        {L"<lumo system>\\A", true, L"C:\\A"},
        {L"<LUMO SYSTEM>", true, L"C:"},
        {L"<MYSTICK>\\SONGS\\A.MID", true, L"E:\\SONGS\\A.MID"},  // E: before H:
        {L"<mystick>\\x", true, L"D:\\x"},                        // labels match exactly
        {L"<M\u00FAsic>\\a", true, L"G:\\a"},
        {L"<SOMETHING ELSE>\\a", true, L"C:\\a"},
        {longLabelPath.c_str(), true, L"K:\\a"},  // cut to 64 characters
        {L"MYSTICK>\\x", false, L""},
        {L"<MYSTICK\\x", false, L""},
        {L"<NOBODY>\\x", false, L""},
        {L"<>\\x", false, L""},
        {L"", false, L""},
    };
    ExpectConversions(&CFMApi::DevicePathToWinPath, cases);
}

TEST_F(FMApiTest, DeviceLabelsAreCutWithoutSplittingACharacter)
{
    // This label has 64 characters but 65 bytes in UTF-8, since the last one takes two. The name
    // in the path has 65 characters and 67 bytes. A cut at 64 bytes would fall in the middle of
    // the first accented letter.
    volumes.labels['K'] = std::wstring(63, L'X') + L"\u00E9";
    std::wstring out;
    EXPECT_TRUE(
        api->DevicePathToWinPath(L"<" + std::wstring(63, L'X') + L"\u00E9\u00E9>\\a", out, 0, 0));
    EXPECT_EQ(out, L"K:\\a");
}

TEST_F(FMApiTest, APathThatCannotBeConvertedBackFailsWhole)
{
    // A lone surrogate in a label has no UTF-8 form that reads back: the
    // converted path would stop at it and name another place.
    volumes.labels['K'] = L"A\xD800"
                          L"B";
    // K: does have a label here, so the failure comes from its text and not from a missing volume.
    // The literal above is in two pieces because B is a hex digit and would otherwise be read as
    // part of the escape.
    std::wstring wide = L"old";
    EXPECT_FALSE(api->WinPathToDevicePath(L"K:\\a", wide, 0, 0));
    EXPECT_EQ(wide, L"");
    std::string narrow = "old";
    EXPECT_FALSE(api->WinPathToDevicePath("K:\\a", narrow, 0, 0));
    EXPECT_EQ(narrow, "");
}

TEST_F(FMApiTest, PathsSurviveARoundTrip)
{
    // A round trip needs a label that leads back to the same letter. H: would not survive it: it
    // becomes <MYSTICK>, which is found at E: first.
    for (const wchar_t* path : {L"C:\\STARTUP\\ALL\\STYLE", L"E:\\SONGS\\A.MID", L"G:\\x\\y"}) {
        std::wstring device;
        std::wstring back;
        ASSERT_TRUE(api->WinPathToDevicePath(path, device, 0, 0)) << path;
        ASSERT_TRUE(api->DevicePathToWinPath(device, back, 0, 0)) << path;
        EXPECT_EQ(back, path);
    }
}

TEST_F(FMApiTest, CodePageFormsConvertAroundTheSameCore)
{
    // In the 8-bit forms each accented letter is one byte, FA and E9 here, so the wide label of G:
    // has to be converted on the way out and matched again on the way in.
    std::string out = "old";
    EXPECT_TRUE(api->WinPathToDevicePath("G:\\Caf\xE9", out, 0, 0));
    EXPECT_EQ(out, "<M\xFAsic>\\Caf\xE9");
    EXPECT_TRUE(api->DevicePathToWinPath("<M\xFAsic>\\Caf\xE9", out, 0, 0));
    EXPECT_EQ(out, "G:\\Caf\xE9");
    EXPECT_TRUE(api->WinPathToDevicePath("c:", out, 0, 0));
    EXPECT_EQ(out, "<LUMO SYSTEM>");

    // A null path counts as a failed conversion, and like any other failure it empties the output.
    out = "old";
    EXPECT_FALSE(api->WinPathToDevicePath(static_cast<const char*>(nullptr), out, 0, 0));
    EXPECT_EQ(out, "");
    out = "old";
    EXPECT_FALSE(api->DevicePathToWinPath(static_cast<const char*>(nullptr), out, 0, 0));
    EXPECT_EQ(out, "");
    out = "old";
    EXPECT_FALSE(api->DevicePathToWinPath("<NOBODY>\\x", out, 0, 0));
    EXPECT_EQ(out, "");
}

TEST_F(FMApiTest, OutputMayBeThePathItself)
{
    // Input and output are the same string, so a method must be done with the path before it
    // clears or writes the result.
    std::wstring path = L"E:\\a";
    EXPECT_TRUE(api->WinPathToDevicePath(path, path, 0, 0));
    EXPECT_EQ(path, L"<MYSTICK>\\a");
    EXPECT_TRUE(api->DevicePathToWinPath(path, path, 0, 0));
    EXPECT_EQ(path, L"E:\\a");
    // The path shrinks in two steps in the same string: C:\A\B to its directory C:\A, then to the
    // file name A of that.
    path = L"C:\\A\\B";
    EXPECT_TRUE(api->GetDirectory(path, path));
    EXPECT_EQ(path, L"C:\\A");
    api->GetFileName(path, path);
    EXPECT_EQ(path, L"A");
}

TEST_F(FMApiTest, GetDriveRoot)
{
    // The wide form takes everything up to and including the colon, however long, and gives empty
    // text when there is no colon.
    const struct {
        const wchar_t* path;
        const wchar_t* root;
    } wide[] = {
        {L"C:\\A", L"C:"},
        {L"\\\\server\\share", L""},
        {L"ABCDEFG:x", L"ABCDEFG:"},
        {L"", L""},
    };
    for (const auto& c : wide) {
        std::wstring out = L"old";
        api->GetDriveRoot(c.path, out);
        EXPECT_EQ(out, c.root) << c.path;
    }
    // The mixed form narrows the root to one byte for each character: U+00DC becomes DC.
    std::string narrow = "old";
    api->GetDriveRoot(std::wstring(L"\u00DC:\\x"), narrow);
    EXPECT_EQ(narrow, "\xDC:");

    // The C-string form has a limit the wide form lacks. ABCDE: is six characters and fits with
    // its terminator into seven bytes; ABCDEF: would need eight and gives empty text.
    const struct {
        const char* path;
        const char* root;
    } cstrings[] = {
        // clang-format off
        {"C:\\A", "C:"}, {"ABCDE:x", "ABCDE:"}, {"ABCDEF:x", ""}, {"\\\\server\\x", ""},
        {":x", ":"},     {nullptr, ""},
        // clang-format on
    };
    for (const auto& c : cstrings) {
        // The call passes no size, so seven bytes is what a caller must provide.
        char out[7] = "old";
        api->GetDriveRoot(c.path, out);
        EXPECT_STREQ(out, c.root) << (c.path ? c.path : "(null)");
    }
    api->GetDriveRoot("C:", static_cast<char*>(nullptr));  // no buffer: nothing happens
}

TEST_F(FMApiTest, GetFileNameAndDirectory)
{
    const struct {
        const wchar_t* path;
        const wchar_t* fileName;
        bool hasDirectory;
        const wchar_t* directory;
    } cases[] = {
        {L"C:\\STARTUP\\ALL\\STYLE", L"STYLE", true, L"C:\\STARTUP\\ALL"},
        {L"C:\\A\\B\\", L"B\\", true, L"C:\\A"},
        {L"C:\\A\\", L"A\\", true, L"C:"},
        {L"C:\\", L"C:\\", false, L""},
        {L"B.TXT", L"B.TXT", false, L""},
        {L"\\", L"\\", false, L""},
        {L"\\A", L"A", true, L""},
        {L"", L"", false, L""},
    };
    for (const auto& c : cases) {
        std::wstring out = L"old";
        api->GetFileName(c.path, out);
        EXPECT_EQ(out, c.fileName) << c.path;
        out = L"old";
        EXPECT_EQ(api->GetDirectory(c.path, out), c.hasDirectory) << c.path;
        EXPECT_EQ(out, c.directory) << c.path;
    }
}

TEST_F(FMApiTest, FilesAreNeverAvailable)
{
    EXPECT_STREQ(api->GetImplementationName(), "FileManWin32");
    // /etc/passwd is there on a usual POSIX host and still gets the same answer as an empty path,
    // so the disk plays no part in it.
    for (const wchar_t* path : {L"", L"C:\\", L"/etc/passwd", L"<LUMO SYSTEM>\\x"})
        EXPECT_EQ(api->FileExists(path), 3) << path;
}

TEST_F(FMApiTest, DefaultStyleFolderAsADevicePath)
{
    // How a resource link stores the folder of the default style area.
    std::wstring root;
    // The area root lies one level below the folder wanted, so GetDirectory takes off its last
    // part before the conversion.
    CRMApi::GetInstance()->GetDefaultAreaRoot(2, 0, root);
    std::wstring folder;
    ASSERT_TRUE(api->GetDirectory(root, folder));
    std::wstring device;
    ASSERT_TRUE(api->WinPathToDevicePath(folder, device, 0, 0));
    EXPECT_EQ(device, L"<LUMO SYSTEM>\\STARTUP\\ALL");
    // The fixture destroys CFMApi but not this second service, so the test does it.
    CRMApi::DestroyInstance();
}

TEST_F(FMApiTest, StartUpCreatesAndExitDestroysTheService)
{
    // SetUp has already created an instance. Without this the later HasInstance would be true even
    // if the start-up did nothing.
    CFMApi::DestroyInstance();
    ASSERT_TRUE(CFMApi::RegisterStartup());
    PlatformStartup();
    EXPECT_TRUE(CFMApi::HasInstance());
    PlatformShutdown();
    EXPECT_FALSE(CFMApi::HasInstance());
}

TEST(FMApiSlots, OrderOfTheInterface)
{
    const CServiceSlotTable& table = CFMApi::GetSlotTable();
    // The one slot beyond the interface's count is the implementation's own, checked as slot 282
    // below.
    EXPECT_EQ(table.GetSlotCount(), CFMApi::kInterfaceSlotCount + 1);

    std::vector<std::string> named;
    // Unnamed slots have a null name and are skipped, so the list shows the order of the named
    // ones; the FindSlot checks then pin their numbers.
    for (unsigned slot = 0; slot < table.GetSlotCount(); ++slot) {
        if (const char* name = table.GetName(slot)) named.push_back(name);
    }
    EXPECT_EQ(named,
              (std::vector<std::string>{"GetImplementationName", "GetDriveRoot/wide",
                                        "GetDriveRoot/wide-to-8-bit", "GetDriveRoot/C-string",
                                        "WinPathToDevicePath/wide", "WinPathToDevicePath/8-bit",
                                        "DevicePathToWinPath/wide", "DevicePathToWinPath/8-bit",
                                        "GetFileName", "GetDirectory", "FileExists"}));
    EXPECT_EQ(table.FindSlot("GetImplementationName"), 7);
    EXPECT_EQ(table.FindSlot("GetDriveRoot/wide"), 77);
    EXPECT_EQ(table.FindSlot("WinPathToDevicePath/wide"), 99);
    EXPECT_EQ(table.FindSlot("GetDirectory"), 108);
    // The 46th of the run of 150 that follows the convenience forms.
    EXPECT_EQ(table.FindSlot("FileExists"), 129 + 45);
    EXPECT_EQ(table.GetAnswer(281), EServiceAnswer::Three);
    EXPECT_EQ(table.GetAnswer(282), EServiceAnswer::False);  // the implementation's own
}

TEST(FMApiSlots, ConvenienceFormsCallTheOperationTheyStandFor)
{
    const CServiceSlotTable& table = CFMApi::GetSlotTable();
    // Pairs of a convenience slot and its target, in slot order; GetForwardSlot gives a negative
    // number for a slot that does not forward. Two forms may share a target, as 124 and 125 share
    // 126.
    std::vector<std::pair<int, int>> forwards;
    for (unsigned slot = 0; slot < table.GetSlotCount(); ++slot) {
        const int target = table.GetForwardSlot(slot);
        if (target >= 0) forwards.emplace_back(int(slot), target);
    }
    EXPECT_EQ(forwards, (std::vector<std::pair<int, int>>{{116, 117},
                                                          {118, 119},
                                                          {120, 121},
                                                          {122, 123},
                                                          {124, 126},
                                                          {125, 126},
                                                          {127, 129},
                                                          {128, 129}}));
    CFMApi* api = CFMApi::GetInstance();
    for (const auto& f : forwards) {
        // A target does not forward again, so one step is enough to reach the operation that
        // answers.
        EXPECT_EQ(table.GetForwardSlot(unsigned(f.second)), -1);
        const SServiceResult result = api->CallOperation(unsigned(f.first));
        EXPECT_EQ(result.kind, EServiceAnswer::Three);
        EXPECT_EQ(result.value, 3);
    }
    CFMApi::DestroyInstance();
}

TEST(FMApiSlots, UnnamedOperationsAnswerFromTheTable)
{
    CFMApi* api = CFMApi::GetInstance();
    // Kind and value go together: MinusOne carries -1, Two 2 and Three 3, the rest 0. Slot 174 is
    // FileExists; called by number it reports Named with 0, not the 3 that the method itself
    // returns. Slot 283 is one past the last and gives None.
    const struct {
        unsigned slot;
        EServiceAnswer kind;
        int value;
    } cases[] = {
        {8, EServiceAnswer::NoEffect, 0},   {22, EServiceAnswer::Three, 3},
        {31, EServiceAnswer::EmptyText, 0}, {32, EServiceAnswer::MinusOne, -1},
        {56, EServiceAnswer::False, 0},     {174, EServiceAnswer::Named, 0},
        {279, EServiceAnswer::Two, 2},      {282, EServiceAnswer::False, 0},
        {283, EServiceAnswer::None, 0},
    };
    for (const auto& c : cases) {
        const SServiceResult result = api->CallOperation(c.slot);
        EXPECT_EQ(result.kind, c.kind) << "slot " << c.slot;
        EXPECT_EQ(result.value, c.value) << "slot " << c.slot;
    }
    CFMApi::DestroyInstance();
}

}  // namespace
