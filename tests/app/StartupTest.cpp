// Start-up pieces that need no display: the configuration file's path in
// the XDG layout, the creation of its folders, and the drive labels the
// song import asks for.
#include "app/AppTestSupport.h"
#include "app/DriveLabels.h"
#include "app/OrdivoApp.h"
#include "platform/Volumes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <wx/app.h>
#include <wx/log.h>

namespace {

namespace fs = std::filesystem;

// Each test runs with its own console application object installed as the global wxApp instance
// and an empty scratch folder of its own. SetUp installs both before the test body and TearDown
// removes both after it, so no test depends on what another left behind.
class StartupTest : public ::testing::Test {
protected:
    // A console application object: wxStandardPaths asks the application's
    // traits, and no display is needed for them.
    wxAppConsole* app = nullptr;
    // As a member it mutes wxWidgets logging for the fixture's whole life, SetUp and TearDown
    // included.
    wxLogNull quiet;
    // The test's name keeps the folders of different tests apart, and the seed is only a further
    // distinction that may repeat between runs.
    fs::path root =
        fs::temp_directory_path() /
        ("tdedit-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override
    {
        app = new wxAppConsole;
        wxApp::SetInstance(app);
        // A run that ended early may have left a folder of the same name, and its contents would
        // spoil the checks on created folders.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // The global pointer is cleared first so that it never refers to a deleted object.
        wxApp::SetInstance(nullptr);
        delete app;
        fs::remove_all(root);
    }
};

TEST_F(StartupTest, ConfigFilePathIsFolderVendorApplicationAndProgramBaseName)
{
    struct Row {
        const char* name;
        const char* program;
        const char* expected;
    };
    const Row rows[] = {
        {"plain program", "/usr/bin/tdedit",
         "/home/u/.config/LUMO/LUMO ARVO-Daviru TuneDeck Editor/tdedit.ini"},
        {"extension replaced", "/opt/x/TDEdit.exe",
         "/home/u/.config/LUMO/LUMO ARVO-Daviru TuneDeck Editor/TDEdit.ini"},
        {"only the last extension", "/b/td.edit.bin",
         "/home/u/.config/LUMO/LUMO ARVO-Daviru TuneDeck Editor/td.edit.ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the text after the last dot gives way to "ini": "td.edit.bin" becomes
        // "td.edit.ini", while "tdedit", having no dot, just gains the extension.
        const wxFileName path =
            BuildConfigFilePath(row.program, "/home/u/.config", kVendorName, kApplicationName);
        EXPECT_EQ(path.GetFullPath().ToStdString(), row.expected);
    }
}

TEST_F(StartupTest, UserConfigFolderFollowsXdg)
{
    {
        ScopedEnv home("HOME", (root / "home").c_str());
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(GetUserConfigFolder().ToStdString(), (root / "home" / ".config").string());
    }
    {
        // The variable names the configuration folder itself, so no ".config" is appended as it is
        // under HOME.
        ScopedEnv xdg("XDG_CONFIG_HOME", (root / "xdg").c_str());
        EXPECT_EQ(GetUserConfigFolder().ToStdString(), (root / "xdg").string());
    }
}

TEST_F(StartupTest, ConfigFoldersAreCreatedWithTheirParentsOrReported)
{
    // SetUp made only root, so four levels are still to be created: "new", ".config", the vendor's
    // and the application's.
    const wxFileName file = BuildConfigFilePath(
        "/usr/bin/tdedit", (root / "new" / ".config").string(), kVendorName, kApplicationName);
    EXPECT_TRUE(CreateConfigFolders(file));
    EXPECT_TRUE(
        fs::is_directory(root / "new" / ".config" / "LUMO" / "LUMO ARVO-Daviru TuneDeck Editor"));
    // A second run finds them and keeps them.
    EXPECT_TRUE(CreateConfigFolders(file));

    // A file where a folder should be: the folders cannot be made.
    {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the folders are tried.
        std::ofstream((root / "blocked").string()) << "x";
    }
    const wxFileName blocked = BuildConfigFilePath("/usr/bin/tdedit", (root / "blocked").string(),
                                                   kVendorName, kApplicationName);
    EXPECT_FALSE(CreateConfigFolders(blocked));
}

class FakeVolumes : public IVolumeSource {
public:
    std::map<char, std::wstring> labels;  // drives present, with their labels
    unsigned GetDriveType(char letter) override
    {
        return labels.count(Upper(letter)) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
    }
    bool GetVolumeLabel(char letter, std::wstring& out) override
    {
        // A drive with an empty label is still found and gives true, so the false expected for 'E'
        // has to come from GetDriveVolumeLabel.
        auto found = labels.find(Upper(letter));
        if (found == labels.end()) return false;
        out = found->second;
        return true;
    }
    bool GetVolumeSerial(char, uint32_t&) override { return false; }
    char GetDriveOfPath(const std::string&) override { return 0; }

private:
    // Keys are upper-case: 'd' (100) less 32 is 'D' (68).
    static char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 32 : letter; }
};

TEST_F(StartupTest, DriveVolumeLabels)
{
    FakeVolumes volumes;
    volumes.labels = {{'C', L"LUMO SYSTEM"}, {'D', L"SONGS"}, {'E', L""}};
    SetVolumeSource(&volumes);
    struct Row {
        const char* name;
        char letter;
        bool expected;
        const wchar_t* label;
    };
    const Row rows[] = {
        {"system drive", 'C', true, L"LUMO SYSTEM"},
        {"lower-case letter", 'd', true, L"SONGS"},
        {"volume without a label", 'E', false, L""},
        {"no such drive", 'Q', false, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The old text shows that a failed lookup also empties the label.
        std::wstring label = L"old";
        EXPECT_EQ(GetDriveVolumeLabel(row.letter, label), row.expected);
        EXPECT_EQ(label, row.label);
    }
    // The fake is a local of this test, so it is withdrawn before it goes out of scope.
    SetVolumeSource(nullptr);
}

}  // namespace
