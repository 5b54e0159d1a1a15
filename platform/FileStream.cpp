#include "platform/FileStream.h"

#include "platform/Unicode.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>
#include <limits>
#include <vector>

namespace {

constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();

}  // namespace

// ---------------------------------------------------------------- COFile

void COFile::GetName(std::string& out) const
{
    std::vector<uint8_t> utf8;
    WideToUtf8(m_name, utf8);
    out.assign(utf8.begin(), utf8.end());
}

bool COFile::PrepareOpen(const std::wstring& path)
{
    if (!path.empty() && path != m_name) m_name = path;
    return m_openCount > 0;
}

// ---------------------------------------------------------------- CSynStdio

CSynStdio::~CSynStdio()
{
    if (m_file != nullptr) std::fclose(m_file);
}

int32_t CSynStdio::ErrorFromPlatform(int platformError)
{
    switch (platformError) {
    case EPERM:
    case EACCES: return STREAM_ERR_ACCESS;
    case ENXIO: return STREAM_ERR_NO_DEVICE;
    case ENOMEM:
    case ENOSPC: return STREAM_ERR_NO_SPACE;
    case EBUSY: return STREAM_ERR_BUSY;
    case EROFS: return STREAM_ERR_READ_ONLY;
    default: return STREAM_ERR_FAILED;
    }
}

void CSynStdio::Open(const std::wstring& path, int mode, IStreamListener* listener)
{
    if (m_openCount > 0) {
        // A nested open must name the file that is open, in the same mode;
        // anything else would leave the caller working on another file than
        // the one it asked for. A refused open changes nothing: the stream
        // stays with its first user, error, open count and file untouched,
        // and only the caller's listener hears of the refusal.
        if (path == m_name && mode == m_mode) {
            ++m_openCount;
            Notify(listener, STREAM_OP_OPEN);
        } else if (listener != nullptr) {
            listener->OnComplete(STREAM_ERR_FAILED, STREAM_OP_OPEN);
        }
        return;
    }
    (void)PrepareOpen(path);    // the open count was checked above: not open here
    CInOut::OpenW(path, mode);  // a bad mode sets error 1; the file is then opened for reading

    std::vector<uint8_t> utf8;
    WideToUtf8(path, utf8);
    // A 0 unit would cut the name short and open another file than the one named.
    if (std::memchr(utf8.data(), 0, utf8.size()) != nullptr) {
        m_error = STREAM_ERR_FAILED;
        m_status = STREAM_CLOSED;
        Notify(listener, STREAM_OP_OPEN);
        return;
    }
    const std::string name(utf8.begin(), utf8.end());
    const char* fileMode = mode == STREAM_MODE_WRITE    ? "wb"
                           : mode == STREAM_MODE_APPEND ? "ab"
                                                        : "rb";
    errno = 0;
    Attach(std::fopen(name.c_str(), fileMode), mode, listener);
}

void CSynStdio::OpenDescriptor(int descriptor, const std::wstring& name, IStreamListener* listener)
{
    if (m_openCount > 0) {
        // Only a stream that is not open takes a descriptor.
        if (listener != nullptr) listener->OnComplete(STREAM_ERR_FAILED, STREAM_OP_OPEN);
        return;
    }
    (void)PrepareOpen(name);  // the open count was checked above: not open here
    CInOut::OpenW(name, STREAM_MODE_WRITE);
    // A copy: the caller's descriptor stays open when the stream closes.
    int copy = -1;
    if (descriptor < 0)
        errno = EBADF;
    else
        copy = ::dup(descriptor);
    FILE* file = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
    if (file == nullptr && copy >= 0) {
        const int reason = errno;
        ::close(copy);
        errno = reason;
    }
    Attach(file, STREAM_MODE_WRITE, listener);
}

void CSynStdio::Attach(FILE* file, int mode, IStreamListener* listener)
{
    m_file = file;
    if (m_file == nullptr) {
        SetPlatformError(errno);
        m_status = STREAM_CLOSED;
        Notify(listener, STREAM_OP_OPEN);
        return;
    }
    m_openCount = 1;

    long end = -1;
    errno = 0;
    if (std::fseek(m_file, 0, SEEK_END) == 0) end = std::ftell(m_file);
    if (end < 0 || std::fseek(m_file, 0, SEEK_SET) != 0) {
        SetPlatformError(errno);
        m_status = STREAM_CLOSED;  // the handle stays open until Close
    } else if (end > kMaxPosition) {
        // Positions are signed 32-bit values; a larger file cannot be addressed.
        m_error = STREAM_ERR_FAILED;
        m_status = STREAM_CLOSED;
    } else {
        m_size = static_cast<uint32_t>(end);
        if (mode == STREAM_MODE_WRITE) {
            m_status = STREAM_WRITING;
        } else if (mode == STREAM_MODE_APPEND) {
            m_position = static_cast<int32_t>(m_size);
            m_status = STREAM_WRITING;
        } else {
            m_status = STREAM_READING;
        }
    }
    Notify(listener, STREAM_OP_OPEN);
}

void CSynStdio::Close(IStreamListener* listener)
{
    m_error = STREAM_ERR_NONE;
    m_lastCount = 0;
    if (m_openCount > 0 && --m_openCount == 0) {
        // Closing writes what stdio still buffers: a failed close is a
        // failed write, and its error stays set for the caller to see.
        if (m_file != nullptr) {
            errno = 0;
            if (std::fclose(m_file) != 0) SetPlatformError(errno);
        }
        m_file = nullptr;
        m_position = 0;
        m_size = 0;
        m_status = STREAM_CLOSED;
        ClearName();
    }
    Notify(listener, STREAM_OP_CLOSE);
}

CStream& CSynStdio::Seek(int32_t offset, int whence, IStreamListener* listener)
{
    if (m_error != STREAM_ERR_NONE) return *this;
    int32_t target = offset;
    errno = 0;
    if (!SeekTarget(target, whence)) {
        if (m_file == nullptr)
            SetPlatformError(EBADF);
        else if (std::fseek(m_file, target, SEEK_SET) != 0)
            SetPlatformError(errno);
        else
            m_position = target;
    } else if (m_error == STREAM_ERR_NONE) {
        if (m_file == nullptr)
            SetPlatformError(EBADF);
        else if (std::ftell(m_file) < 0)
            SetPlatformError(errno);
    }
    Notify(listener, STREAM_OP_SEEK);
    return *this;
}

CIn& CSynStdio::ReadEx(void* buffer, uint32_t count, IStreamListener* listener)
{
    if (m_error != STREAM_ERR_NONE) return *this;
    int64_t available = static_cast<int64_t>(m_size) - m_position;
    if (available < 0) available = 0;
    const uint32_t n = count > available ? static_cast<uint32_t>(available) : count;
    m_lastCount = n;
    m_position += static_cast<int32_t>(n);
    size_t arrived = 0;
    int platformError = EBADF;
    if (n > 0 && m_file != nullptr) {
        errno = 0;
        arrived = std::fread(buffer, 1, n, m_file);
        platformError = errno;
    }
    if (arrived < count) {
        if (n < count)
            m_error = STREAM_ERR_FAILED;  // the request ran past the end of the file
        else
            SetPlatformError(platformError);
    }
    Notify(listener, STREAM_OP_READ);
    return *this;
}

COut& CSynStdio::WriteEx(const void* buffer, uint32_t count, IStreamListener* listener)
{
    if (m_error != STREAM_ERR_NONE) return *this;
    if (static_cast<int64_t>(m_position) + count > kMaxPosition) {
        // The end would lie beyond what a stream position can address.
        m_error = STREAM_ERR_FAILED;
        Notify(listener, STREAM_OP_WRITE);
        return *this;
    }
    m_lastCount = count;
    m_position += static_cast<int32_t>(count);
    if (static_cast<uint32_t>(m_position) > m_size) m_size = static_cast<uint32_t>(m_position);
    if (count > 0) {
        if (m_file == nullptr) {
            SetPlatformError(EBADF);
        } else {
            errno = 0;
            if (std::fwrite(buffer, 1, count, m_file) < count) SetPlatformError(errno);
        }
    }
    Notify(listener, STREAM_OP_WRITE);
    return *this;
}

COut& CSynStdio::Flush(IStreamListener* listener)
{
    if (m_error != STREAM_ERR_NONE) return *this;
    errno = 0;
    if (m_file == nullptr)
        SetPlatformError(EBADF);
    else if (std::fflush(m_file) != 0)
        SetPlatformError(errno);
    Notify(listener, STREAM_OP_FLUSH);
    return *this;
}

void CSynStdio::CheckTell(int& failed)
{
    errno = 0;
    if (m_file == nullptr) {
        SetPlatformError(EBADF);
        failed = 1;
    } else if (std::ftell(m_file) < 0) {
        SetPlatformError(errno);
        failed = 1;
    } else {
        failed = 0;
    }
}
