// Packing, unpacking and clamping of parameter values; the text buffers.
#include "Libs/FXLibDSPInt/FXParamBlock.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Libs/FXLibDSPInt/FXEffectTable.h"

char FXParamTextOut[FXParamTextSize] = {};
char FXParamTextIn[FXParamTextSize] = {};
const FXParamBlock* FXCurrentTextBlock = nullptr;
int32_t FXCurrentTextEffect = 0;

namespace {

// The mask of a bit field within a 32-bit unit (0 for a field of no bits or
// one that starts beyond the unit).
uint32_t FieldMask(uint16_t bitField)
{
    const uint32_t width = FXBitWidth(bitField) > 32 ? 32 : FXBitWidth(bitField);
    const uint32_t shift = FXBitShift(bitField);
    if (shift >= 32) return 0;
    return static_cast<uint32_t>((((uint64_t{1} << width) - 1) << shift) & 0xFFFFFFFFu);
}

bool UnitInside(size_t size, uint32_t bytes, uint32_t byteOffset)
{
    return bytes != 0 && uint64_t{byteOffset} + bytes <= size;
}

uint32_t ReadUnit(const uint8_t* p, uint32_t bytes, bool bigEndian)
{
    uint32_t unit = 0;
    for (uint32_t i = 0; i < bytes; ++i) {
        const uint32_t index = bigEndian ? i : bytes - 1 - i;
        unit = (unit << 8) | p[index];
    }
    return unit;
}

void WriteUnitLE(uint8_t* p, uint32_t bytes, uint32_t unit)
{
    for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(unit >> (8 * i));
}

}  // namespace

bool FXPackValue(int32_t value, uint8_t* bytes, size_t size, uint8_t type, uint32_t byteOffset,
                 uint16_t bitField)
{
    const uint32_t unitBytes = FXStorageBytes(type);
    if (bytes == nullptr || !UnitInside(size, unitBytes, byteOffset)) return false;
    uint8_t* p = bytes + byteOffset;
    const uint32_t raw = static_cast<uint32_t>(value);
    if (bitField == 0) {
        WriteUnitLE(p, unitBytes, raw);
        return true;
    }
    const uint32_t mask = FieldMask(bitField);
    const uint32_t shift = FXBitShift(bitField);
    const uint32_t shifted = shift < 32 ? static_cast<uint32_t>(uint64_t{raw} << shift) : 0;
    const uint32_t unit = (ReadUnit(p, unitBytes, false) & ~mask) | (shifted & mask);
    WriteUnitLE(p, unitBytes, unit);
    return true;
}

bool FXPackValue(int32_t value, FXParamBlock& block, uint8_t type, uint32_t byteOffset,
                 uint16_t bitField)
{
    return FXPackValue(value, block.bytes, sizeof block.bytes, type, byteOffset, bitField);
}

int32_t FXUnpackValue(const uint8_t* bytes, size_t size, uint8_t type, uint32_t byteOffset,
                      uint16_t bitField, bool bigEndian)
{
    const uint32_t unitBytes = FXStorageBytes(type);
    if (bytes == nullptr || !UnitInside(size, unitBytes, byteOffset)) return 0;
    uint32_t unit = ReadUnit(bytes + byteOffset, unitBytes, bigEndian);
    // Sign or zero extension of the storage unit.
    if (type == FXValueType_s8)
        unit = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(unit)));
    else if (type == FXValueType_s16)
        unit = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(unit)));
    if (bitField == 0) return static_cast<int32_t>(unit);
    const uint32_t width = FXBitWidth(bitField) > 32 ? 32 : FXBitWidth(bitField);
    const uint32_t shift = FXBitShift(bitField);
    if (width == 0 || shift >= 32) return 0;
    uint32_t field = static_cast<uint32_t>((unit >> shift) & ((uint64_t{1} << width) - 1));
    if (FXIsSignedType(type) && width < 32 && (field & (uint32_t{1} << (width - 1))) != 0)
        field |= ~static_cast<uint32_t>((uint64_t{1} << width) - 1);
    return static_cast<int32_t>(field);
}

int32_t FXUnpackValue(const FXParamBlock& block, uint8_t type, uint32_t byteOffset,
                      uint16_t bitField, bool bigEndian)
{
    return FXUnpackValue(block.bytes, sizeof block.bytes, type, byteOffset, bitField, bigEndian);
}

void FXClampParamValue(uint8_t type, int32_t minimum, int32_t maximum, int32_t& value)
{
    if (type >= FXValueTypeCount) return;
    if (FXIsSignedType(type)) {
        if (value < minimum)
            value = minimum;
        else if (value > maximum)
            value = maximum;
        return;
    }
    if (value < 0) value = 0;
    const uint32_t v = static_cast<uint32_t>(value);
    if (v < static_cast<uint32_t>(minimum))
        value = minimum;
    else if (v > static_cast<uint32_t>(maximum))
        value = maximum;
}

void FXFillDefaultBlock(int32_t type, FXParamBlock& block)
{
    const FXEffectDesc* effect = FXEffectTable[type];
    for (int16_t i = 0; effect != nullptr && i < effect->paramCount; ++i) {
        const FXParamDesc* desc = effect->params[i];
        if (desc == nullptr || desc->spec == nullptr) continue;
        // The table places every default inside the block.
        (void)FXPackValue(desc->defaultValue, block, desc->spec->valueType, desc->byteOffset,
                          desc->spec->bitField);
    }
}

void FXTextBuffer::SetText(const char* text)
{
    std::snprintf(m_text, sizeof m_text, "%s", text ? text : "");
}

void FXTextBuffer::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_text, sizeof m_text, format, args);
    va_end(args);
}

void FXTextBuffer::Clear()
{
    std::memset(m_text, 0, sizeof m_text);
    m_queue.clear();
}

void FXTextBuffer::PushValue(int32_t value)
{
    // The queue starts with room for 32 values and doubles as it grows.
    if (m_queue.capacity() == 0) m_queue.reserve(32);
    m_queue.push_back(value);
}

int32_t FXTextBuffer::PopValue()
{
    if (m_queue.empty()) return -1;
    const int32_t value = m_queue.back();
    m_queue.pop_back();
    return value;
}

FXTextBuffer& FXGetTextBuffer()
{
    static FXTextBuffer buffer;
    return buffer;
}

void FXCopyParamText()
{
    std::strncpy(FXParamTextOut, FXGetTextBuffer().Text(), FXParamTextSize);
    FXParamTextOut[FXParamTextSize - 1] = 0;
}

int32_t FXQueuePop() { return FXGetTextBuffer().PopValue(); }

void FXResetTextBuffers()
{
    FXGetTextBuffer().Clear();
    std::memset(FXParamTextOut, 0, sizeof FXParamTextOut);
    std::memset(FXParamTextIn, 0, sizeof FXParamTextIn);
    FXCurrentTextBlock = nullptr;
    FXCurrentTextEffect = 0;
}
