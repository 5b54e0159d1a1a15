// Drives and volumes. The library names volumes the way the instrument's
// tools expect: drive letters with a type, a volume label and, for the system
// drive, a serial number. On Linux the mounted volumes stand in for them: the
// root file system is the system drive "C:" labelled "LUMO SYSTEM", and the
// volumes mounted under /media/USER/ and /run/media/USER/ (and other mounted
// devices that carry a file-system label) become D:, E:, ... in the order of
// the mount table, labelled by their mount folder (or file-system label).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Drive types, numbered as the instrument's tools know them.
enum EDriveType : unsigned {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// The label of the system drive C:.
extern const char* const kSystemVolumeLabel;

// Where drive and volume facts come from; tests install their own.
class IVolumeSource {
public:
    virtual ~IVolumeSource() = default;
    // Type of the drive's root folder (letter, ":" and "\"); either case of
    // the letter names the same drive. DRIVE_NO_ROOT_DIR for no drive.
    virtual unsigned GetDriveType(char letter) = 0;
    // Label of the volume of a drive; true with an empty label for a volume
    // without one, false when the drive is missing or cannot be read.
    [[nodiscard]] virtual bool GetVolumeLabel(char letter, std::wstring& out) = 0;
    // Serial number of the volume of a drive; false when it is not known.
    [[nodiscard]] virtual bool GetVolumeSerial(char letter, uint32_t& out) = 0;
    // Drive letter of the volume that holds a local path (0 when none does).
    virtual char GetDriveOfPath(const std::string& path) = 0;
};

// One mounted volume as a drive.
struct SVolumeUnit {
    char letter = 0;
    std::string mountPoint;  // local folder of the drive's root
    std::string label;       // UTF-8; empty when the volume has none
    unsigned type = DRIVE_UNKNOWN;
};

// Where the Linux source reads from; the defaults are the running system's.
struct SLinuxVolumeConfig {
    std::string mountTable = "/proc/self/mounts";
    std::string labelFolder = "/dev/disk/by-label";
    std::string userName;  // empty: the user running the program
    std::vector<std::string> machineIdFiles = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
};

class CLinuxVolumeSource final : public IVolumeSource {
public:
    CLinuxVolumeSource();
    explicit CLinuxVolumeSource(SLinuxVolumeConfig config);

    unsigned GetDriveType(char letter) override;
    [[nodiscard]] bool GetVolumeLabel(char letter, std::wstring& out) override;
    // C: has a serial derived from the machine id; other drives have none.
    [[nodiscard]] bool GetVolumeSerial(char letter, uint32_t& out) override;
    char GetDriveOfPath(const std::string& path) override;

    // The drives as the mount table shows them now, C: first. The table is
    // read at every query, so inserted and removed media show at once.
    std::vector<SVolumeUnit> GetUnits() const;

private:
    [[nodiscard]] bool FindUnit(char letter, SVolumeUnit& out) const;

    SLinuxVolumeConfig m_config;
};

// The source the OS layer asks (by default a CLinuxVolumeSource of the
// running system); null installs the default again.
IVolumeSource& GetVolumeSource();
void SetVolumeSource(IVolumeSource* source);

// True unless the drive type of the drive's root folder is unknown or there
// is no root folder.
bool OsIsDriveAvailable(char letter);
// out is emptied; when the drive is available it gets the drive's volume
// label (at most 255 characters). True when the label is not empty.
[[nodiscard]] bool OsGetVolumeLabel(char letter, std::wstring& out);
// The same label in UTF-8.
[[nodiscard]] bool OsGetVolumeLabelUtf8(char letter, std::string& out);
// The same label in code page 1252.
[[nodiscard]] bool OsGetVolumeLabel1252(char letter, std::string& out);

// Fills buf with the serial buffer size's count of bytes: byte i is byte
// (i mod 4) of the 32-bit volume serial number of "C:\", least significant
// first (a serial that cannot be read counts as 0). Answers 1 (0 for a null
// buffer, which is left alone).
int GetSystemVolumeSerial(unsigned char* buf);
unsigned char GetSystemVolumeSerialSize();
void SetSystemVolumeSerialSize(unsigned char size);
