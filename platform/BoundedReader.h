// Bounds-checked reading of untrusted bytes.
//
// Every parser of outside data (resource files, headers, compressed blocks,
// MIDI files, remap tables, the clipboard) reads through this cursor. Each
// read checks, in 64-bit arithmetic, that the bytes are actually present;
// a failed read leaves the cursor where it was, sets the sticky failed state
// and yields zero, so a parser can read a whole record and test Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class CBoundedReader {
public:
    CBoundedReader() = default;
    CBoundedReader(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0)
    {}

    size_t Size() const { return m_size; }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool Ok() const { return !m_failed; }
    bool AtEnd() const { return m_pos == m_size; }
    const uint8_t* Data() const { return m_data; }
    const uint8_t* Current() const { return m_data ? m_data + m_pos : nullptr; }

    // True when count more bytes are present at the cursor.
    bool Has(uint64_t count) const { return count <= static_cast<uint64_t>(Remaining()); }

    // Marks the reader failed when count bytes are not present.
    bool Need(uint64_t count)
    {
        if (m_failed || !Has(count)) {
            m_failed = true;
            return false;
        }
        return true;
    }

    bool Seek(uint64_t position)
    {
        if (m_failed || position > m_size) {
            m_failed = true;
            return false;
        }
        m_pos = static_cast<size_t>(position);
        return true;
    }

    bool Skip(uint64_t count)
    {
        if (!Need(count)) return false;
        m_pos += static_cast<size_t>(count);
        return true;
    }

    // A sub-reader over the next count bytes; the cursor moves past them.
    CBoundedReader Sub(uint64_t count)
    {
        if (!Need(count)) {
            CBoundedReader failed;
            failed.m_failed = true;
            return failed;
        }
        CBoundedReader sub(m_data + m_pos, static_cast<size_t>(count));
        m_pos += static_cast<size_t>(count);
        return sub;
    }

    bool Read(void* out, uint64_t count)
    {
        if (!Need(count)) return false;
        if (count) std::memcpy(out, m_data + m_pos, static_cast<size_t>(count));
        m_pos += static_cast<size_t>(count);
        return true;
    }

    uint8_t U8() { return static_cast<uint8_t>(ReadBE(1)); }
    uint16_t U16BE() { return static_cast<uint16_t>(ReadBE(2)); }
    uint32_t U24BE() { return static_cast<uint32_t>(ReadBE(3)); }
    uint32_t U32BE() { return static_cast<uint32_t>(ReadBE(4)); }
    uint64_t U64BE() { return ReadBE(8); }
    uint16_t U16LE() { return static_cast<uint16_t>(ReadLE(2)); }
    uint32_t U32LE() { return static_cast<uint32_t>(ReadLE(4)); }

    void Fail() { m_failed = true; }

private:
    uint64_t ReadBE(unsigned width)
    {
        if (!Need(width)) return 0;
        uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i) v = (v << 8) | m_data[m_pos + i];
        m_pos += width;
        return v;
    }
    uint64_t ReadLE(unsigned width)
    {
        if (!Need(width)) return 0;
        uint64_t v = 0;
        for (unsigned i = width; i-- > 0;) v = (v << 8) | m_data[m_pos + i];
        m_pos += width;
        return v;
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_failed = false;
};
