// An open file descriptor that one object owns: closed when the owner lets
// it go or goes itself, never twice. Closing keeps errno, so that a failure
// said after a descriptor went still gives its own reason.
#pragma once

#include <cerrno>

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
