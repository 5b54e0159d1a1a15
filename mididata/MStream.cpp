/*
 * Moves typed values between variables and one memory block tracked by start, position and end
 * pointers. Writes pass through WriteBuffer to MakeRoom, which, when space is short, has Grow ask
 * the subclass's Realloc for a larger block and then moves the three pointers. Fixed-size reads
 * and wide text pass through ReadWord and ReadBuffer, while narrow text is taken straight from the
 * position. Both directions share the one position, so a block just written must be rewound with
 * SetOffset before it is read back. Pointers obtained earlier from Reserve or Peek may be stale
 * after a write that grows the block.
 */
#include "mididata/MStream.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr char16_t kReplacementUnit = 0xFFFD;

// One 16-bit unit of wide text; wchar_t is 32-bit (and signed) on Linux.
char16_t ToUnit(wchar_t c)
{
    // Going through uint32_t turns a negative wchar_t into a large value, so it is replaced like
    // any other out-of-range one: 0x1F600 and -1 both give U+FFFD.
    const uint32_t value = static_cast<uint32_t>(c);
    return value > 0xFFFF ? kReplacementUnit : static_cast<char16_t>(value);
}

}  // namespace

// ---- block handling -----------------------------------------------------------

void CMStream::SetBlock(uint8_t* start, uint32_t size)
{
    m_start = start;
    m_pos = start;
    // A null start gets a null end whatever the size, so GetSize and GetRemaining answer 0.
    m_end = start ? start + size : nullptr;
}

void CMStream::SetOffset(uint32_t offset)
{
    m_pos = m_start + (offset < GetSize() ? offset : GetSize());
}

bool CMStream::Grow(uint32_t size)
{
    // The offset is taken before Realloc, since the old block may be gone afterwards and m_pos
    // with it.
    const uint32_t offset = GetOffset();
    uint8_t* block = Realloc(m_start, size);
    // The pointers are still untouched here, so a failed growth leaves the old content readable at
    // the same position.
    if (!block) {
        m_state |= kStateCannotGrow;
        return false;
    }
    m_start = block;
    m_end = block + size;
    m_pos = block + (offset < size ? offset : size);
    return true;
}

// The previous block is neither freed nor copied, and m_owned keeps its value; that is how
// CDMStream::Realloc later recognises a foreign block.
void CMStream::Rebase(uint8_t* block, uint32_t size)
{
    const uint32_t offset = GetOffset();
    m_start = block;
    m_end = block ? block + size : nullptr;
    m_pos = block ? block + (offset < size ? offset : size) : nullptr;
}

bool CMStream::MakeRoom(uint32_t count)
{
    // The sticky state comes first: after one refused growth even a write that would fit is
    // dropped, so the content never has a gap in the middle.
    if (m_state & kStateCannotGrow) return false;
    if (m_readOnly) {
        // The attached bytes are the caller's and may not be written.
        m_state |= kStateCannotGrow;
        return false;
    }
    if (count <= GetRemaining() && (count == 0 || m_pos)) return true;
    // The sum is 64-bit so that it cannot wrap. At offset 10 in a 12-byte block, a 4-byte write
    // with margin 2048 asks for 10 + 4 + 2048 = 2062 bytes.
    const uint64_t wanted = uint64_t(GetOffset()) + count + m_growthMargin;
    if (wanted > std::numeric_limits<uint32_t>::max()) {
        m_state |= kStateCannotGrow;
        return false;
    }
    return Grow(static_cast<uint32_t>(wanted));
}

uint8_t* CMStream::Reserve(uint32_t count) { return MakeRoom(count) ? m_pos : nullptr; }

uint8_t* CMStream::Peek(uint32_t count) const
{
    return m_pos && count <= GetRemaining() ? m_pos : nullptr;
}

void CMStream::PutByte(uint8_t value) { WriteBuffer(&value, 1); }

// ---- writing ----------------------------------------------------------------

uint32_t CMStream::WriteBuffer(const void* data, uint32_t count)
{
    // All or nothing: when room cannot be made, no part of the data is copied and the position
    // stays.
    if (!MakeRoom(count)) return 0;
    // An empty write may come with null pointers, which memcpy must not be given even for a count
    // of 0.
    if (count) {
        std::memcpy(m_pos, data, count);
        m_pos += count;
    }
    return count;
}

ISerializer& CMStream::Write(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t c : text) units.push_back(ToUnit(c));
    // Computed in 64 bits because 0x80000000 units take 0x100000000 bytes, which would be cut to 0
    // in a uint32_t.
    const uint64_t bytes = uint64_t(units.size()) * sizeof(char16_t);
    if (bytes > std::numeric_limits<uint32_t>::max()) {
        m_state |= kStateCannotGrow;
        return *this;
    }
    WriteBuffer(units.data(), static_cast<uint32_t>(bytes));
    if (!HasFailed()) {
        const char16_t zero = 0;
        Put(&zero, sizeof zero);
    }
    return *this;
}

ISerializer& CMStream::Write(const std::string& text)
{
    if (text.size() > std::numeric_limits<uint32_t>::max()) {
        m_state |= kStateCannotGrow;
        return *this;
    }
    WriteBuffer(text.data(), static_cast<uint32_t>(text.size()));
    if (!HasFailed()) PutByte(0);
    return *this;
}

ISerializer& CMStream::Write(wchar_t value)
{
    const char16_t unit = ToUnit(value);
    Put(&unit, sizeof unit);
    return *this;
}

ISerializer& CMStream::Write(int32_t value)
{
    Put(&value, sizeof value);
    return *this;
}

ISerializer& CMStream::Write(uint32_t value)
{
    Put(&value, sizeof value);
    return *this;
}

ISerializer& CMStream::Write(int16_t value)
{
    Put(&value, sizeof value);
    return *this;
}

ISerializer& CMStream::Write(uint16_t value)
{
    Put(&value, sizeof value);
    return *this;
}

ISerializer& CMStream::Write(char value)
{
    Put(&value, 1);
    return *this;
}

ISerializer& CMStream::Write(int8_t value)
{
    Put(&value, 1);
    return *this;
}

ISerializer& CMStream::Write(uint8_t value)
{
    Put(&value, 1);
    return *this;
}

ISerializer& CMStream::Write(bool value)
{
    PutByte(value ? 1 : 0);
    return *this;
}

// ---- reading ----------------------------------------------------------------

uint32_t CMStream::ReadBuffer(void* data, uint32_t count)
{
    // A short refill is caught by the check below.
    if (count > GetRemaining()) (void)Refill(count - GetRemaining());
    uint32_t n = count;
    // The remaining count is measured again because a subclass's Refill may have changed the
    // block.
    if (count > GetRemaining()) {
        n = GetRemaining();
        m_state |= kStateReadPastEnd;
    }
    if (n) {
        std::memcpy(data, m_pos, n);
        m_pos += n;
    }
    return n;
}

uint32_t CMStream::Skip(uint32_t count)
{
    // A short refill is caught by the check below.
    if (count > GetRemaining()) (void)Refill(count - GetRemaining());
    uint32_t n = count;
    if (count > GetRemaining()) {
        n = GetRemaining();
        m_state |= kStateReadPastEnd;
    }
    m_pos += n;
    return n;
}

// Takes count 1, 2 or 4; anything above 4 would overrun the buffer. Bytes a short read did not
// deliver stay 0. The memcpy calls allow any alignment of the data.
uint32_t CMStream::ReadWord(uint32_t count)
{
    uint8_t bytes[4] = {};
    ReadBuffer(bytes, count);
    switch (count) {
    case 1: return bytes[0];
    case 2: {
        uint16_t v;
        std::memcpy(&v, bytes, 2);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    }
}

// False ends the text: at the 0 unit, at the end of the block, or on failure. Running out exactly
// between units sets no failure state, but a single leftover byte sets state 2 and its half unit
// is dropped.
bool CMStream::ReadUnit(uint16_t& unit)
{
    if (HasFailed() || GetRemaining() == 0) return false;
    unit = static_cast<uint16_t>(ReadWord(2));
    return !HasFailed() && unit != 0;
}

IDeserializer& CMStream::Read(std::wstring& text)
{
    text.clear();
    uint16_t unit = 0;
    while (ReadUnit(unit)) text.push_back(static_cast<wchar_t>(unit));
    return *this;
}

IDeserializer& CMStream::Read(std::string& text)
{
    text.clear();
    // Text without a closing 0 simply ends with the block, without a failure state and without
    // asking Refill.
    while (!HasFailed() && GetRemaining() > 0) {
        const char c = static_cast<char>(*m_pos++);
        if (c == 0) break;
        text.push_back(c);
    }
    return *this;
}

IDeserializer& CMStream::Read(wchar_t& value)
{
    value = static_cast<wchar_t>(ReadWord(2));
    return *this;
}

IDeserializer& CMStream::Read(int32_t& value)
{
    value = static_cast<int32_t>(ReadWord(4));
    return *this;
}

IDeserializer& CMStream::Read(uint32_t& value)
{
    value = ReadWord(4);
    return *this;
}

IDeserializer& CMStream::Read(int16_t& value)
{
    value = static_cast<int16_t>(ReadWord(2));
    return *this;
}

IDeserializer& CMStream::Read(uint16_t& value)
{
    value = static_cast<uint16_t>(ReadWord(2));
    return *this;
}

IDeserializer& CMStream::Read(char& value)
{
    value = static_cast<char>(ReadWord(1));
    return *this;
}

IDeserializer& CMStream::Read(int8_t& value)
{
    value = static_cast<int8_t>(ReadWord(1));
    return *this;
}

IDeserializer& CMStream::Read(uint8_t& value)
{
    value = static_cast<uint8_t>(ReadWord(1));
    return *this;
}

IDeserializer& CMStream::Read(bool& value)
{
    value = ReadWord(1) != 0;
    return *this;
}

// ---- CBufStream -----------------------------------------------------------------

void CBufStream::Attach(bool writable, const void* data, uint32_t length)
{
    // A read-only block is never written: MakeRoom refuses writes in mode 1.
    SetBlock(static_cast<uint8_t*>(const_cast<void*>(data)), data ? length : 0);
    m_mode = writable ? kModeWritable : kModeReadOnly;
    m_readOnly = !writable;
    // Forgets a block remembered by AttachOwned without freeing it. The failure state also carries
    // over from the previous block until ClearState is called.
    m_owned = nullptr;
}

void CBufStream::AttachOwned(bool writable, void* block)
{
    // The heap may report more bytes than were requested from malloc, so the end can lie beyond
    // the requested size.
    const size_t size = HeapBlockSize(block);
    const uint32_t length = size > std::numeric_limits<uint32_t>::max()
                                ? std::numeric_limits<uint32_t>::max()
                                : static_cast<uint32_t>(size);
    Attach(writable, block, length);
    // Must follow Attach, which resets m_owned.
    m_owned = static_cast<uint8_t*>(block);
}

// ---- CDMStream ------------------------------------------------------------------

namespace {

// One flag for the whole process: setting it affects every CDMStream until it is cleared.
bool& ReallocFails()
{
    static bool fails = false;
    return fails;
}

}  // namespace

void CDMStream::SetReallocFailureForTest(bool fail) { ReallocFails() = fail; }

uint8_t* CDMStream::Realloc(uint8_t* block, uint32_t size)
{
    if (ReallocFails()) return nullptr;
    if (block && block != m_owned) {
        // A block the stream was rebased onto is someone else's: copy its
        // content into a new block of our own and leave it where it is.
        void* fresh = std::malloc(size ? size : 1);
        if (!fresh) return nullptr;
        // GetSize still measures the old block here, because Grow moves the pointers only after
        // Realloc returns. The smaller of both sizes is copied, so neither block is overrun.
        const uint32_t used = GetSize();
        std::memcpy(fresh, block, used < size ? used : size);
        m_owned = static_cast<uint8_t*>(fresh);
        return m_owned;
    }
    // realloc leaves the old block untouched when it fails: keep owning it.
    void* grown = std::realloc(block, size ? size : 1);
    // Asking for at least 1 byte keeps null meaning failure; realloc with size 0 may free the
    // block and return null.
    if (!grown) return nullptr;
    m_owned = static_cast<uint8_t*>(grown);
    return m_owned;
}

size_t CDMStream::GetOwnedSize() const { return HeapBlockSize(m_owned); }

size_t HeapBlockSize(const void* block)
{
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}
