// An open file descriptor that one object owns: closed when the owner lets
// it go or goes itself, never twice. Closing keeps errno, so that a failure
// said after a descriptor went still gives its own reason.
#pragma once

#include <cerrno>
#include <cstddef>

#include <unistd.h>

class CDescriptor {
public:
    explicit CDescriptor(int value = -1) : m_handle(value) {}
    ~CDescriptor() { Reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    CDescriptor(CDescriptor&& other) noexcept : m_handle(other.m_handle) { other.m_handle = -1; }
    CDescriptor& operator=(CDescriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = other.m_handle;
            other.m_handle = -1;
        }
        return *this;
    }
    int Get() const { return m_handle; }
    bool IsOpen() const { return m_handle >= 0; }
    // Closes what it holds (errno kept) and holds value instead.
    void Reset(int value = -1)
    {
        if (m_handle >= 0) {
            const int reason = errno;
            (void)::close(m_handle);
            errno = reason;
        }
        m_handle = value;
    }

private:
    int m_handle;
};

// Writes all of size bytes through a descriptor, at its offset, retrying
// what the system cut short; false with errno at the reason (EIO where the
// system wrote nothing and gave none).
inline bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}
