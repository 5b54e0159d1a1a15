// A small file system of its own (a tmpfs) mounted on a folder for the life
// of the object, for tests that check a walk never crosses into another file
// system. Mounting needs the right to (root, as CI runs the tests): Mounted()
// tells whether it worked and Reason() why not, for the test to skip with.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace filetest {

class ScopedMount {
public:
    explicit ScopedMount(const std::filesystem::path& at) : point(at)
    {
        if (::mount("tdtest", at.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0)
            mounted = true;
        else
            reason = "cannot mount a tmpfs on " + at.string() + ": " + std::strerror(errno);
    }
    ~ScopedMount()
    {
        if (mounted) (void)::umount2(point.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool Mounted() const { return mounted; }
    const std::string& Reason() const { return reason; }

private:
    std::filesystem::path point;
    bool mounted = false;
    std::string reason;
};

}  // namespace filetest
