// A medium of its own for the tests of the SET folder: a small image with
// a file system on a loop device, mounted in a mount namespace of the
// test's own (PrivateMounts.h), such as an exFAT stick through FUSE.
#pragma once

#include "tests/app/setfolder/SetFolderTestFiles.h"
#include "tests/songdb/support/PrivateMounts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

namespace setfoldertest {

// The output of a shell command and whether it succeeded.
inline bool RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return status == 0;
}

// Runs part on a medium of its own: a 16 MiB image that make (a command,
// the image's path after it) lays a file system on, on a loop device, in a
// mount namespace of its own; mountMedium mounts it at the folder it is
// given (again after unmountMedium). Empty when part ran, else why it could
// not (the test is then skipped).
struct SLoopMedium {
    std::function<bool()> mountMedium;
    std::function<void()> unmountMedium;
    std::filesystem::path mount;
};
inline std::string
OnLoopMedium(const std::filesystem::path& root, const std::string& make,
             const std::function<bool(const std::string& loop, const std::filesystem::path& mount,
                                      std::string& said)>& mountLoop,
             const std::function<void(SLoopMedium& medium)>& part)
{
    const std::filesystem::path image = root / "medium.img";
    const std::filesystem::path mount = root / "medium";
    std::filesystem::create_directories(mount);
    std::string output;
    if (!RunCommand("truncate -s 16M " + image.string(), output)) return "no image: " + output;
    if (!RunCommand(make + " " + image.string(), output))
        return "cannot make the file system: " + output;
    std::string loop;
    if (!RunCommand("losetup -f --show " + image.string(), loop)) return "no loop device: " + loop;
    struct SDetach {
        std::string loop;
        ~SDetach()
        {
            std::string ignored;
            (void)RunCommand("losetup -d " + loop, ignored);
        }
    } detach{loop};
    const std::filesystem::path refusal = root / "refused.txt";
    const std::string refused = filetest::PrivateMounts::Run([&] {
        SLoopMedium medium;
        medium.mount = mount;
        medium.mountMedium = [&] {
            std::string said;
            if (mountLoop(loop, mount, said)) return true;
            std::ofstream(refusal) << "cannot mount the medium: " << said;
            return false;
        };
        medium.unmountMedium = [&] { ASSERT_EQ(::umount2(mount.c_str(), 0), 0) << errno; };
        if (!medium.mountMedium()) return;
        part(medium);
        if (!std::filesystem::exists(refusal)) medium.unmountMedium();
    });
    if (!refused.empty()) return refused;
    if (std::filesystem::exists(refusal)) return ReadFile(refusal);
    return std::string();
}

// An exFAT stick through FUSE (Debian's exfat-fuse), which numbers its
// inodes anew at each mount and keeps no birth time that statx reports.
// With TD_TEST_NO_STICK=1 in the environment no stick is mounted, as where
// the test may not mount one: the part does not run, and the test says so.
inline std::string OnStick(const std::filesystem::path& root,
                           const std::function<void(SLoopMedium& stick)>& part)
{
    const char* noStick = std::getenv("TD_TEST_NO_STICK");
    if (noStick && std::string(noStick) == "1")
        return "no exFAT stick is mounted where TD_TEST_NO_STICK=1";
    for (const char* tool : {"/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse"})
        if (::access(tool, X_OK) != 0)
            return std::string(tool) + " is not installed (packages exfatprogs, exfat-fuse)";
    return OnLoopMedium(
        root, "/usr/sbin/mkfs.exfat",
        [](const std::string& loop, const std::filesystem::path& mount, std::string& said) {
            return RunCommand("/usr/sbin/mount.exfat-fuse " + loop + " " + mount.string(), said);
        },
        part);
}

}  // namespace setfoldertest
