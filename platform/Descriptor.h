// An open file descriptor that one object owns: closed when the owner lets
// it go or goes itself, never twice. Closing keeps errno, so that a failure
// said after a descriptor went still gives its own reason.
#pragma once

#include <cerrno>

#include <unistd.h>

class CDescriptor {
public:
    explicit CDescriptor(int value = -1) : handle(value) {}
    ~CDescriptor() { Reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    CDescriptor(CDescriptor&& other) noexcept : handle(other.handle) { other.handle = -1; }
    CDescriptor& operator=(CDescriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            handle = other.handle;
            other.handle = -1;
        }
        return *this;
    }
    int Get() const { return handle; }
    bool IsOpen() const { return handle >= 0; }
    // Closes what it holds (errno kept) and holds value instead.
    void Reset(int value = -1)
    {
        if (handle >= 0) {
            const int reason = errno;
            (void)::close(handle);
            errno = reason;
        }
        handle = value;
    }

private:
    int handle;
};
