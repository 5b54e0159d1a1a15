// Typed value writers and readers.
//
// ISerializer writes one value at a time and IDeserializer reads it back.
// Chunks implement both in big-endian order (1-, 2- and 4-byte values,
// zero-terminated 8-bit and 16-bit strings); the memory serializer streams
// of the MIDI layer implement them in host order. Both derive virtually from
// IIOBase, so an object implementing both has one failure query.
//
// Widths are fixed by the format, not by the host: each integer value is
// taken and given as a fixed-width type (int32_t, uint32_t, int16_t,
// uint16_t, int8_t, uint8_t) and moves that many bytes; char and bool move
// one byte, wchar_t one 16-bit unit. The types whose width follows the host
// (long, long long and their unsigned forms) are refused at compile time,
// so a caller says which width it stores instead of having a 64-bit value
// cut down without a word.
#pragma once

#include <cstdint>
#include <string>

class IIOBase {
public:
    virtual ~IIOBase() = default;
    // Non-zero when the object has failed. A chunk answers 1 in its failed
    // state; a memory serializer answers its failure flags.
    virtual uint32_t HasFailed() const = 0;
};

class ISerializer : public virtual IIOBase {
public:
    virtual ISerializer& Write(const std::wstring& text) = 0;  // units, then a zero unit
    virtual ISerializer& Write(const std::string& text) = 0;   // bytes, then a zero byte
    virtual ISerializer& Write(wchar_t value) = 0;             // 16 bits
    virtual ISerializer& Write(int32_t value) = 0;
    virtual ISerializer& Write(uint32_t value) = 0;
    virtual ISerializer& Write(int16_t value) = 0;
    virtual ISerializer& Write(uint16_t value) = 0;
    virtual ISerializer& Write(char value) = 0;  // 8 bits
    virtual ISerializer& Write(int8_t value) = 0;
    virtual ISerializer& Write(uint8_t value) = 0;
    virtual ISerializer& Write(bool value) = 0;  // 1 byte: 1 or 0
    // Types whose width follows the host: the caller names the width.
    ISerializer& Write(long value) = delete;
    ISerializer& Write(unsigned long value) = delete;
    ISerializer& Write(long long value) = delete;
    ISerializer& Write(unsigned long long value) = delete;
    // Raw bytes; returns the number of bytes written.
    [[nodiscard]] virtual uint32_t WriteBuffer(const void* data, uint32_t count) = 0;
};

class IDeserializer : public virtual IIOBase {
public:
    virtual IDeserializer& Read(std::wstring& text) = 0;
    virtual IDeserializer& Read(std::string& text) = 0;
    virtual IDeserializer& Read(wchar_t& value) = 0;
    virtual IDeserializer& Read(int32_t& value) = 0;
    virtual IDeserializer& Read(uint32_t& value) = 0;
    virtual IDeserializer& Read(int16_t& value) = 0;
    virtual IDeserializer& Read(uint16_t& value) = 0;
    virtual IDeserializer& Read(char& value) = 0;
    virtual IDeserializer& Read(int8_t& value) = 0;
    virtual IDeserializer& Read(uint8_t& value) = 0;
    virtual IDeserializer& Read(bool& value) = 0;  // true when non-zero
    // Types whose width follows the host: the caller names the width.
    IDeserializer& Read(long& value) = delete;
    IDeserializer& Read(unsigned long& value) = delete;
    IDeserializer& Read(long long& value) = delete;
    IDeserializer& Read(unsigned long long& value) = delete;
    // Raw bytes; returns the number of bytes read.
    [[nodiscard]] virtual uint32_t ReadBuffer(void* data, uint32_t count) = 0;
    // Moves past bytes without reading them; returns the number skipped.
    [[nodiscard]] virtual uint32_t Skip(uint32_t count) = 0;
};
