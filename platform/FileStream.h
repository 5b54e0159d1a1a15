// File streams: a named stream and its implementation over C stdio.
#pragma once

#include "platform/Stream.h"

#include <cstdio>
#include <string>

// A stream with a file name.
class COFile : public CFinal {
public:
    // Asks the file for its current offset; on failure sets the error from the
    // platform error number and failed to 1, else failed to 0.
    virtual void CheckTell(int& failed) = 0;

    void GetName(std::wstring& out) const { out = m_name; }
    // The name as 8-bit (UTF-8) text.
    void GetName(std::string& out) const;
    void ClearName() { m_name.clear(); }
    // Stores a non-empty path as the name when it differs from the stored
    // one; answers whether the stream is already open.
    [[nodiscard]] bool PrepareOpen(const std::wstring& path);

protected:
    std::wstring m_name;
};

// The file stream: binary C stdio files opened by wide path, shared with
// other openers.
//
// Opens nest: opening an open stream again with the same path and mode only
// raises the open count, and the file closes on the matching last Close.
// Opening an open stream with another path or mode is refused: the listener
// is told error 1 and nothing else changes (the stream's error, open count
// and file stay its first user's); a refused open has no Close to match.
//
// Close closes the file on the last one; when that fails (stdio could not
// write what it still buffered), the error is set and stays until the next
// open or Close: a failed close is a failed write.
class CSynStdio : public COFile {
public:
    using CFinal::Close;
    using CFinal::Open;
    using CFinal::Seek;
    using CFinal::Flush;

    CSynStdio() = default;
    ~CSynStdio() override;

    void Open(const std::wstring& path, int mode, IStreamListener* listener) override;
    // Opens the stream for writing over a copy (dup) of an open descriptor:
    // the file the descriptor was created as, whatever its name names by
    // now; name is only the stream's name. Closing the stream closes the
    // copy; the descriptor stays open.
    void OpenDescriptor(int descriptor, const std::wstring& name, IStreamListener* listener);
    void Close(IStreamListener* listener) override;
    CStream& Seek(int32_t offset, int whence, IStreamListener* listener) override;
    CIn& ReadEx(void* buffer, uint32_t count, IStreamListener* listener) override;
    COut& WriteEx(const void* buffer, uint32_t count, IStreamListener* listener) override;
    COut& Flush(IStreamListener* listener) override;
    void CheckTell(int& failed) override;

    bool IsReady() const override { return true; }
    bool WouldBlock(uint32_t /*count*/) const override { return false; }
    uint32_t GetRemaining() const override { return 0; }

    // The stream error for a platform error number (errno).
    static int32_t ErrorFromPlatform(int platformError);

private:
    void SetPlatformError(int platformError) { m_error = ErrorFromPlatform(platformError); }
    // The open's end: takes the file (null: the open failed with errno).
    void Attach(FILE* file, int mode, IStreamListener* listener);

    FILE* m_file = nullptr;
};
