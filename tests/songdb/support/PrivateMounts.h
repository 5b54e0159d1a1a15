// Runs part of a test in a child process that has a mount namespace of its
// own: what it mounts is seen by nobody else and goes with it, and the test
// process keeps its own view of the file systems. The child gets the
// namespace as root can (unshare of the mount namespace alone) or, without
// that right, inside a user namespace of its own; where neither is
// permitted, nor a mount the part needs, the test is to be skipped with the
// reason that Run returns.
//
// The part's EXPECT and ASSERT failures print in the child's output as
// usual; the parent turns them into one failure of the test.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

namespace filetest {

class PrivateMounts {
public:
    // Runs part in the child. Empty when it ran (its failures are the
    // test's); else why it could not run.
    static std::string Run(const std::function<void()>& part)
    {
        int channel[2];
        if (::pipe(channel) != 0) return std::string("no pipe: ") + std::strerror(errno);
        std::cout.flush();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) {
            const int error = errno;
            ::close(channel[0]);
            ::close(channel[1]);
            return std::string("cannot fork: ") + std::strerror(error);
        }
        if (child == 0) {
            ::close(channel[0]);
            Reporter() = channel[1];
            std::string reason;
            if (!Enter(reason)) Refuse(reason);
            // Only the part's own failures count: the test may have failed
            // before.
            const int before = PartsSoFar();
            part();
            bool failed = false;
            const ::testing::TestResult* result = Result();
            for (int index = before; result && index < PartsSoFar(); ++index)
                failed = failed || result->GetTestPartResult(index).failed();
            std::cout.flush();
            std::fflush(nullptr);
            ::_exit(failed ? kFailed : 0);
        }
        ::close(channel[1]);
        std::string reason;
        char buffer[256];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            reason.append(buffer, static_cast<size_t>(got));
        }
        ::close(channel[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(status) && WEXITSTATUS(status) == kRefused) return reason;
        if (!WIFEXITED(status))
            ADD_FAILURE() << "the part with mounts of its own ended by signal " << WTERMSIG(status);
        else if (WEXITSTATUS(status) != 0)
            ADD_FAILURE() << "the part with mounts of its own failed (its output above)";
        return std::string();
    }

    // In the part: mount(2); when the system refuses, the part ends and the
    // test is skipped with the reason.
    static void Mount(const std::string& source, const std::filesystem::path& target,
                      const char* type, unsigned long flags, const std::string& data = "")
    {
        if (::mount(source.c_str(), target.c_str(), type, flags,
                    data.empty() ? nullptr : data.c_str()) != 0)
            Refuse("cannot mount " + std::string(type ? type : "a bind") + " on " +
                   target.string() + ": " + std::strerror(errno));
    }

    // In the part: whether it runs in a user namespace of its own (an
    // overlay there keeps its marks in user extended attributes, mount
    // option "userxattr").
    static bool& InUserNamespace()
    {
        static bool inside = false;
        return inside;
    }

private:
    static constexpr int kFailed = 1;
    static constexpr int kRefused = 77;

    static const ::testing::TestResult* Result()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test ? test->result() : nullptr;
    }
    static int PartsSoFar() { return Result() ? Result()->total_part_count() : 0; }

    static int& Reporter()
    {
        static int handle = -1;
        return handle;
    }

    [[noreturn]] static void Refuse(const std::string& reason)
    {
        if (Reporter() >= 0) (void)!::write(Reporter(), reason.data(), reason.size());
        std::cout.flush();
        std::fflush(nullptr);
        ::_exit(kRefused);
    }

    static bool WriteFile(const char* path, const std::string& text)
    {
        std::ofstream out(path);
        out << text;
        out.flush();
        return static_cast<bool>(out);
    }

    // A mount namespace of the process's own, whose mounts do not reach
    // the one it came from.
    static bool Enter(std::string& reason)
    {
        if (::unshare(CLONE_NEWNS) != 0) {
            const std::string plain = std::strerror(errno);
            const uid_t user = ::getuid();
            const gid_t group = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                reason = "no mount namespace of its own (" + plain +
                         "), nor in a user namespace (" + std::strerror(errno) + ")";
                return false;
            }
            if (!WriteFile("/proc/self/setgroups", "deny") ||
                !WriteFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
                !WriteFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1")) {
                reason = "cannot map the user into a user namespace of its own";
                return false;
            }
            InUserNamespace() = true;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            reason = std::string("cannot make the mounts private: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
};

}  // namespace filetest
