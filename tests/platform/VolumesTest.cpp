/*
 * These tests check the volume functions at two levels. The first fixture registers a table-driven
 * fake with SetVolumeSource and calls the global functions for labels, drive availability and the
 * system serial. The second builds a temporary folder holding a mount table, label links and
 * machine id files, then runs CLinuxVolumeSource on it, twice also through the global functions.
 * The registered source and the serial size are shared by the whole process, so the fixtures reset
 * the platform around their tests. The last test asks the running machine itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/GlobalObject.h"
#include "platform/Volumes.h"

namespace {

// Drives given by a table.
class CFakeVolumes : public IVolumeSource {
public:
    struct SDrive {
        unsigned type = DRIVE_FIXED;
        bool readable = true;
        std::wstring label;
    };

    unsigned GetDriveType(char letter) override
    {
        const auto it = drives.find(letter);
        return it == drives.end() ? unsigned(DRIVE_NO_ROOT_DIR) : it->second.type;
    }
    bool GetVolumeLabel(char letter, std::wstring& out) override
    {
        // Counted before the lookup, so a query that fails still shows; the label test relies on
        // this to prove that an unavailable drive is never asked.
        ++labelQueries;
        const auto it = drives.find(letter);
        // On failure out stays as it was, so the empty string that the tests expect afterwards
        // must come from the function under test.
        if (it == drives.end() || !it->second.readable) return false;
        out = it->second.label;
        return true;
    }
    bool GetVolumeSerial(char letter, uint32_t& out) override
    {
        if (letter != 'C' || !hasSerial) return false;
        out = serial;
        return true;
    }
    char GetDriveOfPath(const std::string&) override { return 0; }

    std::map<char, SDrive> drives;
    uint32_t serial = 0;
    bool hasSerial = true;
    int labelQueries = 0;
};

class VolumesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformResetForTest();
        SetVolumeSource(&fake);
    }
    // The fake is a member and dies with the fixture right after this, while the platform was
    // given its address.
    void TearDown() override { PlatformResetForTest(); }

    CFakeVolumes fake;
};

// The fields type, readable and label set up the fake drive; available, answer and out are the
// expected results. The name becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
struct SLabelCase {
    const char* name;
    unsigned type;
    bool readable;
    std::wstring label;
    bool available;
    bool answer;
    std::wstring out;
};

class OsGetVolumeLabelTest : public VolumesTest,
                             public ::testing::WithParamInterface<SLabelCase> {};

TEST_P(OsGetVolumeLabelTest, LabelOfADrive)
{
    const SLabelCase& c = GetParam();
    fake.drives['E'] = {c.type, c.readable, c.label};
    EXPECT_EQ(OsIsDriveAvailable('E'), c.available);
    // Starts non-empty so that a failing call is seen to clear it.
    std::wstring out = L"left over";
    EXPECT_EQ(OsGetVolumeLabel('E', out), c.answer);
    EXPECT_EQ(out, c.out);
    if (!c.available) {
        EXPECT_EQ(fake.labelQueries, 0);  // a missing drive is not asked
    }
}

// A readable drive with an empty label is available, yet the label call answers false.
// DRIVE_UNKNOWN counts as unavailable just like DRIVE_NO_ROOT_DIR. A label of 300 characters is
// cut to its first 255 and still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsGetVolumeLabelTest,
    ::testing::Values(SLabelCase{"Removable", DRIVE_REMOVABLE, true, L"MYSTICK", true, true,
                                 L"MYSTICK"},
                      SLabelCase{"Fixed", DRIVE_FIXED, true, L"DATA", true, true, L"DATA"},
                      SLabelCase{"NoLabel", DRIVE_REMOVABLE, true, L"", true, false, L""},
                      SLabelCase{"Unreadable", DRIVE_CDROM, false, L"DISC", true, false, L""},
                      SLabelCase{"Unknown", DRIVE_UNKNOWN, true, L"X", false, false, L""},
                      SLabelCase{"NoRoot", DRIVE_NO_ROOT_DIR, true, L"X", false, false, L""},
                      SLabelCase{"Long", DRIVE_FIXED, true, std::wstring(300, L'L'), true, true,
                                 std::wstring(255, L'L')}),
    [](const ::testing::TestParamInfo<SLabelCase>& info) { return std::string(info.param.name); });

TEST_F(VolumesTest, LabelInUtf8AndInCodePage1252)
{
    // The euro sign tells code page 1252 from Latin-1: U+20AC becomes the single byte 0x80 there
    // and E2 82 AC in UTF-8, while U+00FC becomes FC and C3 BC.
    fake.drives['F'] = {DRIVE_REMOVABLE, true, L"M\u00FCsik \u20AC"};
    std::string utf8, cp1252;
    EXPECT_TRUE(OsGetVolumeLabelUtf8('F', utf8));
    EXPECT_EQ(utf8, "M\xC3\xBCsik \xE2\x82\xAC");
    EXPECT_TRUE(OsGetVolumeLabel1252('F', cp1252));
    EXPECT_EQ(cp1252, "M\xFCsik \x80");

    // Drive G is not in the table, so both calls must fail and also empty the old text.
    utf8 = cp1252 = "x";
    EXPECT_FALSE(OsGetVolumeLabelUtf8('G', utf8));
    EXPECT_FALSE(OsGetVolumeLabel1252('G', cp1252));
    EXPECT_EQ(utf8, "");
    EXPECT_EQ(cp1252, "");
}

// The expected bytes are only those the call writes; the test pads them to the full buffer.
struct SSerialCase {
    unsigned char size;
    bool hasSerial;
    std::vector<uint8_t> expected;
};

class SystemVolumeSerialTest : public VolumesTest,
                               public ::testing::WithParamInterface<SSerialCase> {};

TEST_P(SystemVolumeSerialTest, FillsTheBufferWithTheSerialRepeated)
{
    const SSerialCase& c = GetParam();
    fake.serial = 0x12345678;
    fake.hasSerial = c.hasSerial;
    SetSystemVolumeSerialSize(c.size);
    EXPECT_EQ(GetSystemVolumeSerialSize(), c.size);
    // Sixteen bytes are more than the largest size used, eight, so a write past the configured
    // size changes a 0xEE and shows up.
    std::vector<uint8_t> buf(16, 0xEE);
    EXPECT_EQ(GetSystemVolumeSerial(buf.data()), 1);
    std::vector<uint8_t> expected = c.expected;
    expected.resize(16, 0xEE);  // nothing beyond the buffer size is touched
    EXPECT_EQ(buf, expected);
}

// The serial 0x12345678 is laid out lowest byte first, and size 6 stops inside the second copy: 78
// 56 34 12 78 56. Without a serial the buffer is filled with zeros, and the call still returns 1,
// as it does for size 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemVolumeSerialTest,
    ::testing::Values(SSerialCase{8, true, {0x78, 0x56, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12}},
                      SSerialCase{4, true, {0x78, 0x56, 0x34, 0x12}},
                      SSerialCase{6, true, {0x78, 0x56, 0x34, 0x12, 0x78, 0x56}},
                      SSerialCase{0, true, {}}, SSerialCase{8, false, {0, 0, 0, 0, 0, 0, 0, 0}}));

TEST_F(VolumesTest, SerialBufferSizeStartsAtEightAndNullBufferIsRefused)
{
    EXPECT_EQ(GetSystemVolumeSerialSize(), 8);
    EXPECT_EQ(GetSystemVolumeSerial(nullptr), 0);
}

// ---------------------------------------------------------------------------
// Linux mount table

class LinuxVolumesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards
        // it holds the real path.
        char pattern[] = "/tmp/volumes_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        config.mountTable = dir + "/mounts";
        config.labelFolder = dir + "/by-label";
        config.userName = "alice";
        config.machineIdFiles = {dir + "/machine-id", dir + "/dbus-machine-id"};
        // Only the folders are made. The mount table and the machine id files stay absent until a
        // test writes them, which some tests depend on.
        Run("mkdir -p '" + dir + "/by-label' '" + dir + "/dev'");
    }
    void TearDown() override
    {
        Run("rm -rf '" + dir + "'");
        PlatformResetForTest();
    }

    // A failed ASSERT leaves only this helper, not the calling test, and it needs a function
    // returning void.
    static void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0); }

    void Write(const std::string& name, const std::string& text)
    {
        // Opening with "wb" replaces earlier content, so a test can write the same file again with
        // new text.
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    // A stand-in block device with a file-system label.
    std::string Device(const std::string& name, const std::string& labelLink = "")
    {
        // An empty regular file is enough, because the label is the name of the link that points
        // to it.
        Write("dev/" + name, "");
        if (!labelLink.empty()) {
            // clang-format off
            EXPECT_EQ(symlink(("../dev/" + name).c_str(),
                              (dir + "/by-label/" + labelLink).c_str()),
                      // clang-format on
                      0);
        }
        return dir + "/dev/" + name;
    }

    std::string dir;
    SLinuxVolumeConfig config;
};

TEST_F(LinuxVolumesTest, MountedVolumesBecomeDrives)
{
    // The link name contains a literal \x20, which must come out as a space; the mount table below
    // uses the octal form \040 instead.
    const std::string data = Device("sdf1", "DATA\\x20DISK");
    const std::string unlabelled = Device("sdg1");
    const std::string loop = Device("loop3", "SNAP");
    // Only four lines give drives. Skipped are proc, another user's folder, a mount deeper than
    // one folder below /media/alice, the mount on /etc/hosts, the loop device despite its label,
    // the unlabelled /mnt/plain, repeated devices and the line with a single field.
    Write("mounts", "/dev/sda2 / ext4 rw,relatime 0 0\n"
                    "proc /proc proc rw 0 0\n"
                    "/dev/sdb1 /media/alice/MYSTICK vfat rw 0 0\n"
                    "/dev/sdc1 /run/media/alice/MY\\040MUSIC exfat rw 0 0\n"
                    "/dev/sdd1 /media/bob/OTHER vfat rw 0 0\n"
                    "/dev/sde1 /media/alice/deeper/folder vfat rw 0 0\n"
                    "/dev/sda2 /etc/hosts ext4 rw 0 0\n" +
                        loop + " /snap/core squashfs ro 0 0\n" + unlabelled +
                        " /mnt/plain ext4 rw 0 0\n" + data + " /mnt/data ext4 rw 0 0\n" + data +
                        " /srv/data-again ext4 rw 0 0\n"
                        "/dev/sdb1 /media/alice/MYSTICK vfat rw 0 0\n"
                        "tmpfs\n");

    CLinuxVolumeSource source(config);
    const std::vector<SVolumeUnit> units = source.GetUnits();
    // Must be an ASSERT: the loop below indexes the four expected rows by the number of units.
    ASSERT_EQ(units.size(), 4u);
    const struct {
        char letter;
        const char* mountPoint;
        const char* label;
        unsigned type;
    } expected[] = {
        {'C', "/", "LUMO SYSTEM", DRIVE_FIXED},
        {'D', "/media/alice/MYSTICK", "MYSTICK", DRIVE_REMOVABLE},
        {'E', "/run/media/alice/MY MUSIC", "MY MUSIC", DRIVE_REMOVABLE},
        {'F', "/mnt/data", "DATA DISK", DRIVE_FIXED},
    };
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i].letter, expected[i].letter);
        EXPECT_EQ(units[i].mountPoint, expected[i].mountPoint);
        EXPECT_EQ(units[i].label, expected[i].label);
        EXPECT_EQ(units[i].type, expected[i].type);
    }

    std::wstring label;
    EXPECT_EQ(source.GetDriveType('e'), unsigned(DRIVE_REMOVABLE));
    EXPECT_TRUE(source.GetVolumeLabel('e', label));
    EXPECT_EQ(label, L"MY MUSIC");
    EXPECT_EQ(source.GetDriveType('G'), unsigned(DRIVE_NO_ROOT_DIR));
    EXPECT_FALSE(source.GetVolumeLabel('G', label));
    EXPECT_EQ(source.GetDriveType('1'), unsigned(DRIVE_NO_ROOT_DIR));

    // Through the OS layer.
    SetVolumeSource(&source);
    EXPECT_TRUE(OsGetVolumeLabel('C', label));
    EXPECT_EQ(label, L"LUMO SYSTEM");
    EXPECT_TRUE(OsGetVolumeLabel('D', label));
    EXPECT_EQ(label, L"MYSTICK");
    EXPECT_FALSE(OsIsDriveAvailable('Z'));
}

// A mount point matches whole path components only: MYSTICKER begins with the text MYSTICK but
// belongs to C. Below D's mount point the longer match wins over the root, and a path that is not
// absolute gives 0.
TEST_F(LinuxVolumesTest, PathsFindTheirDrive)
{
    Write("mounts", "/dev/sda2 / ext4 rw 0 0\n"
                    "/dev/sdb1 /media/alice/MYSTICK vfat rw 0 0\n");
    CLinuxVolumeSource source(config);
    const struct {
        const char* path;
        char drive;
    } cases[] = {
        {"/media/alice/MYSTICK/SONGS/A.MID", 'D'},
        {"/media/alice/MYSTICK", 'D'},
        {"/media/alice/MYSTICKER/A.MID", 'C'},
        {"/home/alice/a.mid", 'C'},
        {"relative/a.mid", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(source.GetDriveOfPath(c.path), c.drive) << c.path;
}

TEST_F(LinuxVolumesTest, WithoutAMountTableOnlyTheSystemDriveIsThere)
{
    CLinuxVolumeSource source(config);
    const std::vector<SVolumeUnit> units = source.GetUnits();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].letter, 'C');
    EXPECT_EQ(source.GetDriveType('D'), unsigned(DRIVE_NO_ROOT_DIR));
}

TEST_F(LinuxVolumesTest, LettersStopAtZ)
{
    std::string table = "/dev/sda2 / ext4 rw 0 0\n";
    // Thirty sticks compete for the 23 letters D to Z, so V0 gets D, V22 gets Z, and V23 to V29
    // get none.
    for (int i = 0; i < 30; ++i)
        // clang-format off
        table += "/dev/sdx" + std::to_string(i) + " /media/alice/V" + std::to_string(i)
                 + " vfat rw 0 0\n";
    // clang-format on
    Write("mounts", table);
    CLinuxVolumeSource source(config);
    const std::vector<SVolumeUnit> units = source.GetUnits();
    ASSERT_EQ(units.size(), 24u);  // C: and D: to Z:
    EXPECT_EQ(units.back().letter, 'Z');
    EXPECT_EQ(units.back().label, "V22");
}

TEST_F(LinuxVolumesTest, SystemSerialComesFromTheMachineId)
{
    CLinuxVolumeSource source(config);
    uint32_t serial = 7;
    // Neither id file exists yet; the call fails and leaves the 7 in place.
    EXPECT_FALSE(source.GetVolumeSerial('C', serial));
    EXPECT_EQ(serial, 7u);

    // The serial is the first eight hex digits, 0123abcd. The same source object finds a file
    // written after its construction, so the answer must not be fixed when it is built.
    Write("dbus-machine-id", "0123abcd89ef0123456789abcdef0123\n");
    EXPECT_TRUE(source.GetVolumeSerial('c', serial));
    EXPECT_EQ(serial, 0x0123ABCDu);

    // The first file wins once it holds a machine id.
    Write("machine-id", "not a machine id\n");
    // A first file without a valid id does not end the search; the second one is still used.
    EXPECT_TRUE(source.GetVolumeSerial('C', serial));
    EXPECT_EQ(serial, 0x0123ABCDu);
    Write("machine-id", "fedcba9876543210fedcba9876543210\n");
    EXPECT_TRUE(source.GetVolumeSerial('C', serial));
    EXPECT_EQ(serial, 0xFEDCBA98u);

    EXPECT_FALSE(source.GetVolumeSerial('D', serial));

    SetVolumeSource(&source);
    // Eight bytes match the starting serial size; with a larger size set, the call would write
    // past this array.
    uint8_t buf[8];
    GetSystemVolumeSerial(buf);
    const uint8_t expected[8] = {0x98, 0xBA, 0xDC, 0xFE, 0x98, 0xBA, 0xDC, 0xFE};
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 8), std::vector<uint8_t>(expected, expected + 8));
}

TEST(VolumesOfThisMachine, SystemDriveIsAlwaysThere)
{
    // Other tests register sources of their own, so the reset comes first. The checks stay with C:
    // because other drives depend on what the machine has mounted.
    PlatformResetForTest();
    std::wstring label;
    EXPECT_TRUE(OsIsDriveAvailable('C'));
    EXPECT_TRUE(OsGetVolumeLabel('c', label));
    EXPECT_EQ(label, L"LUMO SYSTEM");
    EXPECT_EQ(GetVolumeSource().GetDriveOfPath("/"), 'C');
}

}  // namespace
