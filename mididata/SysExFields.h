// Field descriptors of the instrument's system-exclusive messages.
//
// A message is described as an ordered list of fields between the leading
// 0xF0 and the closing 0xF7. A field's position is the offset of its first
// byte in the message, the 0xF0 being byte 0 (-1 until the field is added to
// a message). Every field except constants and local values carries a
// one-byte identifier (by convention a printable character) by which
// builders set it and readers find it.
//
//   kind              bytes                  meaning
//   constant          1                      the value itself
//   parameter         1                      a 7-bit value, minimum..maximum
//   long parameter    ceil(total / per byte) an unsigned value in groups of
//                                            bits per byte
//   buffer            encoded length         a block of data bytes
//   local value       1                      supplied by the local system;
//                                            local 0 is the device identifier
//
// Long parameter layout: with n bytes of b bits, the most significant group
// holds total - b * (n - 1) bits, every other group b bits. Group order 1
// stores the least significant group first; any other order the most
// significant first.
//
// Buffer packings:
//   0 (7-bit)             the data bytes as they are; encoded length = data length
//   1 (7/8 carry-ahead)   per group of up to 7 data bytes: a carry byte, then
//                         the group's bytes with bit 7 cleared
//   2 (7/8 carry-follows) per group of up to 7 data bytes: the group's bytes
//                         with bit 7 cleared, then the carry byte
// Bit 6 of the carry byte is bit 7 of the group's first byte, bit 5 that of
// the second, and so on down to bit 0 for the seventh; a shorter group leaves
// the low bits 0. Packed, the encoded length is (length / 7) * 8, plus
// (length mod 7) + 1 for a short last group. Both 7/8 packings store the
// short last group, so that every data byte comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ISerializer;
class IDeserializer;

namespace Lumora::Vantel::SysEx {

class CConstantField;
class CParameterField;
class CLongParameterField;
class CBufferField;
class CLocalValueField;

// The local value of the device identifier.
inline constexpr uint32_t kLocalDeviceId = 0;

// Group orders of a long parameter.
inline constexpr uint32_t kLeastSignificantFirst = 1;
inline constexpr uint32_t kMostSignificantFirst = 0;

// Buffer packings.
enum EPacking : uint32_t {
    kPacking7Bit = 0,
    kPackingCarryAhead = 1,
    kPackingCarryFollows = 2,
};

// Data bytes per carry byte of the 7/8 packings.
inline constexpr uint32_t kPackGroup = 7;

class IFieldDescriptor {
public:
    // One operation per field kind.
    class IVisitor {
    public:
        virtual ~IVisitor() = default;
        virtual void VisitConstant(const CConstantField& field) = 0;
        virtual void VisitParameter(const CParameterField& field) = 0;
        virtual void VisitLongParameter(const CLongParameterField& field) = 0;
        virtual void VisitBuffer(const CBufferField& field) = 0;
        virtual void VisitLocalValue(const CLocalValueField& field) = 0;
    };

    virtual ~IFieldDescriptor() = default;
    // Bytes the field occupies in a message.
    virtual uint32_t GetSize() const = 0;
    virtual void Accept(IVisitor& visitor) const = 0;
    // A copy that belongs to no message; it keeps the position, so that the
    // recognizer tree's clones still tell where their bytes lie.
    virtual std::unique_ptr<IFieldDescriptor> Clone() const = 0;

    int32_t GetPosition() const { return m_position; }
    void SetPosition(int32_t value) { m_position = value; }

protected:
    IFieldDescriptor() = default;
    IFieldDescriptor(const IFieldDescriptor&) = default;
    IFieldDescriptor& operator=(const IFieldDescriptor&) = default;

private:
    int32_t m_position = -1;
};

class CConstantField final : public IFieldDescriptor {
public:
    explicit CConstantField(uint8_t value) : m_value(value) {}

    uint32_t GetSize() const override { return 1; }
    void Accept(IVisitor& visitor) const override { visitor.VisitConstant(*this); }
    std::unique_ptr<IFieldDescriptor> Clone() const override;

    uint8_t GetValue() const { return m_value; }

private:
    uint8_t m_value;
};

class CParameterField final : public IFieldDescriptor {
public:
    CParameterField(char identifier, uint8_t minimum, uint8_t maximum)
        : m_identifier(uint8_t(identifier)), m_minimum(minimum), m_maximum(maximum)
    {}

    uint32_t GetSize() const override { return 1; }
    void Accept(IVisitor& visitor) const override { visitor.VisitParameter(*this); }
    std::unique_ptr<IFieldDescriptor> Clone() const override;

    uint8_t GetIdentifier() const { return m_identifier; }
    uint8_t GetMinimum() const { return m_minimum; }
    uint8_t GetMaximum() const { return m_maximum; }
    bool InRange(uint32_t value) const { return value >= m_minimum && value <= m_maximum; }

private:
    uint8_t m_identifier;
    uint8_t m_minimum;
    uint8_t m_maximum;
};

class CLongParameterField final : public IFieldDescriptor {
public:
    // total bits up to 32; bits per byte 1 to 8 (a field of 0 bits per byte
    // occupies no byte). The reserved value is carried, not used.
    CLongParameterField(char identifier, uint8_t totalBits, uint8_t bitsPerByte,
                        uint32_t groupOrder, uint32_t reserved = 0);

    uint32_t GetSize() const override { return m_byteCount; }
    void Accept(IVisitor& visitor) const override { visitor.VisitLongParameter(*this); }
    std::unique_ptr<IFieldDescriptor> Clone() const override;

    uint8_t GetIdentifier() const { return m_identifier; }
    uint8_t GetTotalBits() const { return m_totalBits; }
    uint8_t GetBitsPerByte() const { return m_bitsPerByte; }
    uint32_t GetGroupOrder() const { return m_groupOrder; }
    uint32_t GetReserved() const { return m_reserved; }
    uint8_t GetByteCount() const { return m_byteCount; }
    uint32_t GetValueMask() const { return m_valueMask; }
    uint8_t GetByteMask() const { return m_byteMask; }
    bool IsLeastSignificantFirst() const { return m_groupOrder == kLeastSignificantFirst; }
    // Bits carried by stored byte i (0 = first stored byte).
    uint32_t BitsOfByte(uint32_t i) const;
    // Shift of the group stored in byte i.
    uint32_t ShiftOfByte(uint32_t i) const;

private:
    uint8_t m_identifier;
    uint8_t m_totalBits;
    uint8_t m_bitsPerByte;
    uint32_t m_groupOrder;
    uint32_t m_reserved;
    uint8_t m_byteCount;
    uint32_t m_valueMask;
    uint8_t m_byteMask;
};

class CBufferField final : public IFieldDescriptor {
public:
    CBufferField(char identifier, uint32_t dataLength, uint32_t packing);

    uint32_t GetSize() const override { return m_encodedLength; }
    void Accept(IVisitor& visitor) const override { visitor.VisitBuffer(*this); }
    std::unique_ptr<IFieldDescriptor> Clone() const override;

    uint8_t GetIdentifier() const { return m_identifier; }
    uint32_t GetDataLength() const { return m_dataLength; }
    uint32_t GetEncodedLength() const { return m_encodedLength; }
    uint32_t GetPacking() const { return m_packing; }

    // Stored bytes of data bytes under a packing (any packing other than 1
    // and 2 stores the bytes as they are).
    static uint64_t EncodedLength(uint64_t dataLength, uint32_t packing);

private:
    uint8_t m_identifier;
    uint32_t m_dataLength;
    uint32_t m_encodedLength;
    uint32_t m_packing;
};

class CLocalValueField final : public IFieldDescriptor {
public:
    explicit CLocalValueField(uint32_t local) : m_local(local) {}

    uint32_t GetSize() const override { return 1; }
    void Accept(IVisitor& visitor) const override { visitor.VisitLocalValue(*this); }
    std::unique_ptr<IFieldDescriptor> Clone() const override;

    uint32_t GetLocal() const { return m_local; }
    bool IsDeviceId() const { return m_local == kLocalDeviceId; }

private:
    uint32_t m_local;
};

// Writes the value (masked to the field's value mask) as its groups in the
// field's order, each masked to the byte mask, one byte each.
void WriteLongValue(const CLongParameterField& field, uint32_t value, ISerializer& out);
// Reads the field's bytes, masks each with the byte mask, puts the groups
// back in order and masks the result. False (value 0) when the bytes are not
// all there.
[[nodiscard]] bool ReadLongValue(const CLongParameterField& field, IDeserializer& in,
                                 uint32_t& value);

// Writes length data bytes in the field's packing. Refused (false, nothing
// written) when length is not the field's data length, so that a message
// never holds more or fewer bytes than its field; false too when the
// serializer takes fewer bytes than the field's encoded length.
[[nodiscard]] bool WriteBufferValue(const CBufferField& field, const uint8_t* data, uint32_t length,
                                    ISerializer& out);
// Reads the field's encoded bytes and unpacks them into data, never writing
// beyond capacity bytes. True when the field's whole data length was read
// and fitted; false when the bytes ran short or capacity is below the data
// length (the bytes that fit are stored).
[[nodiscard]] bool ReadBufferValue(const CBufferField& field, IDeserializer& in, uint8_t* data,
                                   uint32_t capacity);

// A description of one message: a name, the fields in message order and the
// data length (the sum of the fields' sizes; the message is 2 bytes longer
// with the 0xF0 and the 0xF7).
class CMessageDescriptor {
public:
    // Handed each field in turn; false ends the walk.
    class IVisitor {
    public:
        virtual ~IVisitor() = default;
        virtual bool Visit(const IFieldDescriptor& field) = 0;
    };

    class CFieldsConflictTester;

    CMessageDescriptor() = default;
    CMessageDescriptor(const CMessageDescriptor&) = delete;
    CMessageDescriptor& operator=(const CMessageDescriptor&) = delete;

    // The appending operations return the descriptor so that a description
    // reads as one chain. Each field gets position data length + 1.
    CMessageDescriptor& SetName(const std::string& text);
    CMessageDescriptor& AddConstant(uint8_t value);
    CMessageDescriptor& AddLocalValue(uint32_t local);
    CMessageDescriptor& AddField(const IFieldDescriptor& field);

    // Bytes of the whole message, 0xF0 and 0xF7 included.
    uint32_t GetLength() const { return m_dataLength + 2; }
    uint32_t GetDataLength() const { return m_dataLength; }
    const std::string& GetName() const { return m_name; }
    size_t GetFieldCount() const { return m_fields.size(); }
    const IFieldDescriptor& GetField(size_t index) const { return *m_fields[index]; }

    // Hands each field to the visitor in order; false when the visitor
    // stopped the walk.
    bool Accept(IVisitor& visitor) const;
    void Clear();

    // True when the field conflicts with none of the message's fields. A
    // conflict forms a diagnostic text for the trace (also kept for
    // GetLastDiagnostic).
    [[nodiscard]] bool CheckField(const IFieldDescriptor& field) const;
    const std::string& GetLastDiagnostic() const { return m_lastDiagnostic; }

private:
    CMessageDescriptor& Append(std::unique_ptr<IFieldDescriptor> field);

    std::string m_name;
    std::vector<std::unique_ptr<IFieldDescriptor>> m_fields;
    uint32_t m_dataLength = 0;
    mutable std::string m_lastDiagnostic;
};

// Describes a field as text:
//   constant        [Constant ]0xVV
//   parameter       [Parameter ]I(0xMM-0xNN)
//   long parameter  [LongParameter ]one 8-character picture per stored byte,
//                   each followed by a blank: unused high bits as '0', the
//                   bits the byte carries as the identifier
//   buffer          [Raw buffer: ]I (encoded length, 7-bits|, 7/8 carry-ahead|,
//                   7/8 carry-follows)
//   local value     [Local Value: ]DeviceID or <UNKNOWN LOCAL: n>
// A missing field reads "(null)".
class CFieldDumper final : public IFieldDescriptor::IVisitor {
public:
    // Clears the text and appends the field's description.
    const std::string& Dump(const IFieldDescriptor* field);
    // Every description starts with its kind's label.
    void EnablePrefixes(bool enable = true) { m_prefixes = enable; }
    const std::string& GetText() const { return m_text; }

    void VisitConstant(const CConstantField& field) override;
    void VisitParameter(const CParameterField& field) override;
    void VisitLongParameter(const CLongParameterField& field) override;
    void VisitBuffer(const CBufferField& field) override;
    void VisitLocalValue(const CLocalValueField& field) override;

private:
    void AppendHex(uint8_t value);
    void AppendPrefix(const char* label);

    std::string m_text;
    bool m_prefixes = false;
};

// The dump of a field with prefixes.
std::string DumpFieldWithPrefixes(const IFieldDescriptor* field);

// The dumper's text for a missing field, made by the layer's start-up (or on
// first use) and dropped at exit.
const std::string& GetFieldDumperNullText();
void CreateFieldDumperNullText();
void DestroyFieldDumperNullText();

// Finds two fields of one message with the same identifier: parameters, long
// parameters and buffers, in any combination. Constants and local values
// never conflict.
class CMessageDescriptor::CFieldsConflictTester final : public IFieldDescriptor::IVisitor {
public:
    bool Test(const IFieldDescriptor& field, const IFieldDescriptor& other);

    void VisitConstant(const CConstantField& field) override;
    void VisitParameter(const CParameterField& field) override;
    void VisitLongParameter(const CLongParameterField& field) override;
    void VisitBuffer(const CBufferField& field) override;
    void VisitLocalValue(const CLocalValueField& field) override;

private:
    void Identified(uint8_t identifier);
    void Unidentified();

    // The first field's identifier, when it carries one.
    bool m_firstHasIdentifier = false;
    uint8_t m_firstIdentifier = 0;
    bool m_secondPhase = false;
    bool m_conflict = false;
};

}  // namespace Lumora::Vantel::SysEx
