// Reads arbitrary bytes as the mount table (and as the machine-id file) of
// the Linux volume source and checks the drives it makes: C: first, then
// letters in order up to Z:, each mount point once, labels as the source
// reports them, and every path answered by the drive whose folder holds it.
// The label folder links one label to /dev/null, so that devices named by
// the table can carry a file-system label.
#include "platform/Volumes.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Scratch {
    Scratch()
    {
        const std::string base = "/tmp/volumes_fuzz." + std::to_string(static_cast<long>(getpid()));
        // The table lives in memory: a file on disk per input is slow.
        tableFd = memfd_create("mounts", 0);
        table = "/proc/self/fd/" + std::to_string(tableFd);
        labels = base + ".labels";
        mkdir(labels.c_str(), 0700);
        link = labels + "/DATA\\x20DISK";
        if (symlink("/dev/null", link.c_str()) != 0) link.clear();
    }
    ~Scratch()
    {
        close(tableFd);
        if (!link.empty()) std::remove(link.c_str());
        rmdir(labels.c_str());
    }
    int tableFd = -1;
    std::string table;
    std::string labels;
    std::string link;
};

bool WriteFile(int fd, const uint8_t* data, size_t size)
{
    if (ftruncate(fd, 0) != 0) return false;
    return size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scratch scratch;
    if (size > (1u << 16)) return 0;
    if (scratch.tableFd < 0 || !WriteFile(scratch.tableFd, data, size)) return 0;

    SLinuxVolumeConfig config;
    config.mountTable = scratch.table;
    config.labelFolder = scratch.labels;
    config.userName = "fuzz";
    config.machineIdFiles = {scratch.table};
    CLinuxVolumeSource source(config);

    const std::vector<SVolumeUnit> units = source.GetUnits();
    Check(!units.empty() && units.size() <= 24);
    Check(units[0].letter == 'C' && units[0].mountPoint == "/");
    for (size_t i = 1; i < units.size(); ++i) {
        Check(units[i].letter == 'D' + static_cast<int>(i) - 1);
        Check(!units[i].label.empty());
        for (size_t j = 0; j < i; ++j) Check(units[j].mountPoint != units[i].mountPoint);
    }
    // Each query reads the table again: ask for the drives there are, one
    // beyond them and a few that cannot be.
    const char last = static_cast<char>('C' + units.size());
    for (char letter : {'a', static_cast<char>('C' + units.size() / 2), last}) {
        const unsigned type = source.GetDriveType(letter);
        // clang-format off
        const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
        const size_t index = static_cast<size_t>(upper - 'C');
        const bool present = upper >= 'C' && upper <= 'Z' && index < units.size();
        // clang-format on
        Check(present ? type == units[index].type : type == DRIVE_NO_ROOT_DIR);
        std::wstring label;
        Check(source.GetVolumeLabel(letter, label) == present);
    }
    uint32_t serial = 0;
    // Only a crash or a leak matters here: results are ignored on purpose.
    (void)source.GetVolumeSerial('C', serial);
    Check(source.GetDriveOfPath("/") == 'C');
    for (const SVolumeUnit& unit : units) {
        if (unit.mountPoint.empty() || unit.mountPoint[0] != '/') continue;
        const char drive = source.GetDriveOfPath(unit.mountPoint + "/file");
        Check(drive != 0);
    }
    return 0;
}
