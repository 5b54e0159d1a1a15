/*
 * Holds the field kinds of a SysEx message, the conversion of their values to and from message
 * bytes, and the descriptor that puts them in order. A descriptor owns its fields and gives each a
 * byte position as it is appended. Work that depends on the kind goes through a field's Accept to
 * the matching Visit method: the conflict tester compares identifiers this way, and the dumper
 * makes the text that CheckField puts in its diagnostic. The write and read functions mirror each
 * other and must change together.
 */
#include "mididata/SysExFields.h"

#include "platform/Serializer.h"
#include "platform/System.h"

#include <algorithm>

namespace Lumora::Vantel::SysEx {

namespace {

constexpr uint8_t kHighBit = 0x80;
constexpr uint8_t kLow7 = 0x7F;

// Shifting a 32-bit value by 32 is undefined in C++, so the full width is handled apart.
// LowBits(7) is 0x7F and LowBits(0) is 0.
uint32_t LowBits(uint32_t count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1; }

}  // namespace

// ---------------------------------------------------------------------------
// Fields

std::unique_ptr<IFieldDescriptor> CConstantField::Clone() const
{
    return std::make_unique<CConstantField>(*this);
}

std::unique_ptr<IFieldDescriptor> CParameterField::Clone() const
{
    return std::make_unique<CParameterField>(*this);
}

CLongParameterField::CLongParameterField(char identifier, uint8_t totalBits, uint8_t bitsPerByte,
                                         uint32_t groupOrder, uint32_t reserved)
    : m_identifier(uint8_t(identifier)), m_totalBits(std::min<uint8_t>(totalBits, 32)),
      m_bitsPerByte(std::min<uint8_t>(bitsPerByte, 8)), m_groupOrder(groupOrder),
      m_reserved(reserved)
{
    m_byteCount = 0;
    // The division is rounded up: 16 bits at 7 per byte give 2 with a remainder of 2, so 3 bytes,
    // with masks 0xFFFF and 0x7F. With 0 bits per byte the division must be skipped.
    if (this->m_bitsPerByte != 0)
        m_byteCount = uint8_t(this->m_totalBits / this->m_bitsPerByte +
                              (this->m_totalBits % this->m_bitsPerByte ? 1 : 0));
    m_valueMask = LowBits(this->m_totalBits);
    m_byteMask = uint8_t(LowBits(this->m_bitsPerByte));
}

std::unique_ptr<IFieldDescriptor> CLongParameterField::Clone() const
{
    return std::make_unique<CLongParameterField>(*this);
}

// Group index (0 = least significant) of stored byte i.
static uint32_t GroupOfByte(const CLongParameterField& field, uint32_t i)
{
    // With the most significant group first, a 3-byte field stores groups 2, 1, 0. The index must
    // be below the byte count, or the subtraction wraps around.
    return field.IsLeastSignificantFirst() ? i : uint32_t(field.GetByteCount()) - 1 - i;
}

uint32_t CLongParameterField::ShiftOfByte(uint32_t i) const
{
    // 16 bits at 7 per byte, most significant first, give shifts of 14, 7 and 0.
    return GroupOfByte(*this, i) * m_bitsPerByte;
}

uint32_t CLongParameterField::BitsOfByte(uint32_t i) const
{
    if (m_byteCount == 0 || i >= m_byteCount) return 0;
    // The most significant group takes what the full groups leave: 16 - 7 * 2 = 2 bits.
    if (GroupOfByte(*this, i) == uint32_t(m_byteCount) - 1)
        return m_totalBits - uint32_t(m_bitsPerByte) * (m_byteCount - 1);
    return m_bitsPerByte;
}

CBufferField::CBufferField(char identifier, uint32_t dataLength, uint32_t packing)
    : m_identifier(uint8_t(identifier)), m_dataLength(dataLength),
      m_encodedLength(uint32_t(EncodedLength(dataLength, packing))), m_packing(packing)
{}

uint64_t CBufferField::EncodedLength(uint64_t dataLength, uint32_t packing)
{
    if (packing != kPackingCarryAhead && packing != kPackingCarryFollows) return dataLength;
    // 10 data bytes make one full group of 8 stored bytes and a rest of 3 with its own carry byte,
    // 12 in all. 14 data bytes give 16, and 0 give 0.
    const uint64_t remainder = dataLength % kPackGroup;
    return dataLength / kPackGroup * 8 + (remainder ? remainder + 1 : 0);
}

std::unique_ptr<IFieldDescriptor> CBufferField::Clone() const
{
    return std::make_unique<CBufferField>(*this);
}

std::unique_ptr<IFieldDescriptor> CLocalValueField::Clone() const
{
    return std::make_unique<CLocalValueField>(*this);
}

// ---------------------------------------------------------------------------
// Encodings

void WriteLongValue(const CLongParameterField& field, uint32_t value, ISerializer& out)
{
    // In a 16-bit field at 7 per byte, most significant first, 0xC234 is stored as 0x03, 0x04,
    // 0x34. Masking first keeps surplus bits out of the top group: 0x1C234 would otherwise put
    // 0x07 there.
    const uint64_t masked = value & field.GetValueMask();
    for (uint32_t i = 0; i < field.GetByteCount(); ++i)
        out.Write(
            static_cast<unsigned char>((masked >> field.ShiftOfByte(i)) & field.GetByteMask()));
}

bool ReadLongValue(const CLongParameterField& field, IDeserializer& in, uint32_t& value)
{
    value = 0;
    // The top byte may bring more bits than 32 can hold: in a 32-bit field at 7 per byte its 7
    // bits are shifted by 28 and reach bit 34.
    uint64_t result = 0;
    for (uint32_t i = 0; i < field.GetByteCount(); ++i) {
        unsigned char byte = 0;
        if (in.ReadBuffer(&byte, 1) != 1) return false;
        result |= uint64_t(byte & field.GetByteMask()) << field.ShiftOfByte(i);
    }
    // Cuts the surplus bits of the top byte, of which a 16-bit field at 7 per byte uses only 2.
    // The value is set only now, so a short read leaves it 0.
    value = uint32_t(result) & field.GetValueMask();
    return true;
}

namespace {

// Bit 7 of each of the group's bytes, bit 6 for the first byte downward.
uint8_t CarryOf(const uint8_t* group, uint32_t count)
{
    // A group has at most 7 bytes, so the shift runs from 6 down to 0 and the carry stays below
    // 0x80. The group 0x81, 0x02, 0xFF gives 0x40 + 0x10 = 0x50.
    uint8_t carry = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (group[i] & kHighBit) carry |= uint8_t(1u << (6 - i));
    return carry;
}

}  // namespace

bool WriteBufferValue(const CBufferField& field, const uint8_t* data, uint32_t length,
                      ISerializer& out)
{
    // Tested before the first write, so a refusal leaves the output as it was. Null data is
    // accepted with length 0 alone.
    if (length != field.GetDataLength() || (length != 0 && data == nullptr)) return false;
    const uint32_t packing = field.GetPacking();
    if (packing != kPackingCarryAhead && packing != kPackingCarryFollows)
        return length == 0 || out.WriteBuffer(data, length) == length;
    for (uint32_t start = 0; start < length; start += kPackGroup) {
        const uint32_t count = std::min(kPackGroup, length - start);
        const uint8_t* group = data + start;
        uint8_t bytes[kPackGroup];
        for (uint32_t i = 0; i < count; ++i) bytes[i] = uint8_t(group[i] & kLow7);
        const uint8_t carry = CarryOf(group, count);
        // A short write means the message lacks bytes: the whole field fails,
        // the carry bytes included.
        if (packing == kPackingCarryAhead) {
            if (out.WriteBuffer(&carry, 1) != 1) return false;
            if (out.WriteBuffer(bytes, count) != count) return false;
        } else {
            if (out.WriteBuffer(bytes, count) != count) return false;
            if (out.WriteBuffer(&carry, 1) != 1) return false;
        }
    }
    return true;
}

bool ReadBufferValue(const CBufferField& field, IDeserializer& in, uint8_t* data, uint32_t capacity)
{
    // Without a destination the field is still read through, but nothing is stored and the result
    // is false unless the data length is 0.
    if (data == nullptr) capacity = 0;
    const uint32_t length = field.GetDataLength();
    const uint32_t packing = field.GetPacking();
    uint32_t stored = 0;  // data bytes handed to the caller
    bool complete = true;

    if (packing != kPackingCarryAhead && packing != kPackingCarryFollows) {
        const uint32_t fit = std::min(length, capacity);
        if (fit > 0 && in.ReadBuffer(data, fit) != fit) return false;
        // Bytes that do not fit are skipped, so that the input ends behind the field and the next
        // one can still be read. The packed loop below reads its remaining groups for the same
        // reason.
        if (length > fit && in.Skip(length - fit) != length - fit) return false;
        return fit == length;
    }

    for (uint32_t start = 0; start < length; start += kPackGroup) {
        const uint32_t count = std::min(kPackGroup, length - start);
        uint8_t bytes[kPackGroup];
        uint8_t carry = 0;
        if (packing == kPackingCarryAhead) {
            complete = in.ReadBuffer(&carry, 1) == 1 && in.ReadBuffer(bytes, count) == count;
        } else {
            complete = in.ReadBuffer(bytes, count) == count && in.ReadBuffer(&carry, 1) == 1;
        }
        if (!complete) return false;
        for (uint32_t i = 0; i < count && stored < capacity; ++i, ++stored) {
            // Reverses CarryOf: a carry of 0x50 has bits 6 and 4 set, so 0x01, 0x02, 0x7F become
            // 0x81, 0x02, 0xFF again.
            const uint8_t high = (carry >> (6 - i)) & 1 ? kHighBit : 0;
            data[stored] = uint8_t((bytes[i] & kLow7) | high);
        }
    }
    return stored == length;
}

// ---------------------------------------------------------------------------
// Message descriptor

CMessageDescriptor& CMessageDescriptor::SetName(const std::string& text)
{
    m_name = text;
    return *this;
}

CMessageDescriptor& CMessageDescriptor::Append(std::unique_ptr<IFieldDescriptor> field)
{
    // The position is taken before the size is added, and the 1 accounts for the 0xF0. Fields of 1
    // and 3 bytes get positions 1 and 2, and a third gets 5.
    field->SetPosition(int32_t(m_dataLength + 1));
    m_dataLength += field->GetSize();
    m_fields.push_back(std::move(field));
    return *this;
}

CMessageDescriptor& CMessageDescriptor::AddConstant(uint8_t value)
{
    return Append(std::make_unique<CConstantField>(value));
}

CMessageDescriptor& CMessageDescriptor::AddLocalValue(uint32_t local)
{
    return Append(std::make_unique<CLocalValueField>(local));
}

CMessageDescriptor& CMessageDescriptor::AddField(const IFieldDescriptor& field)
{
    // The caller's field keeps its own position and lifetime. An identifier already in use is not
    // detected here; a caller that needs unique ones asks CheckField first.
    return Append(field.Clone());
}

bool CMessageDescriptor::Accept(IVisitor& visitor) const
{
    for (const auto& field : m_fields)
        if (!visitor.Visit(*field)) return false;
    return true;
}

void CMessageDescriptor::Clear()
{
    m_name.clear();
    m_fields.clear();
    // Append derives positions from this count, so it must return to 0 together with the fields.
    // References obtained from GetField are no longer valid after Clear.
    m_dataLength = 0;
}

bool CMessageDescriptor::CheckField(const IFieldDescriptor& field) const
{
    CFieldsConflictTester tester;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!tester.Test(field, *m_fields[i])) continue;
        // The first conflict ends the check. A successful check leaves an older text in place, so
        // GetLastDiagnostic belongs to the last failure.
        m_lastDiagnostic = "Fields conflict in message '" + m_name + "' while trying to add " +
                           DumpFieldWithPrefixes(&field) + ".\nConflict with Field at index " +
                           std::to_string(i) + " (" + DumpFieldWithPrefixes(m_fields[i].get()) +
                           ")";
        OsTrace(m_lastDiagnostic.c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Conflict tester

bool CMessageDescriptor::CFieldsConflictTester::Test(const IFieldDescriptor& field,
                                                     const IFieldDescriptor& other)
{
    // CheckField uses one tester for many pairs, so each test resets it. The first visit records
    // an identifier; the second, with m_secondPhase set, compares with it.
    m_firstHasIdentifier = false;
    m_firstIdentifier = 0;
    m_conflict = false;
    m_secondPhase = false;
    field.Accept(*this);
    m_secondPhase = true;
    other.Accept(*this);
    return m_conflict;
}

void CMessageDescriptor::CFieldsConflictTester::Identified(uint8_t identifier)
{
    if (!m_secondPhase) {
        m_firstHasIdentifier = true;
        m_firstIdentifier = identifier;
    } else {
        // The flag is needed beside the value: without it, a constant tested against a field with
        // identifier 0 would match the reset value 0.
        m_conflict = m_firstHasIdentifier && m_firstIdentifier == identifier;
    }
}

void CMessageDescriptor::CFieldsConflictTester::Unidentified()
{
    if (m_secondPhase) m_conflict = false;
}

void CMessageDescriptor::CFieldsConflictTester::VisitConstant(const CConstantField&)
{
    Unidentified();
}

void CMessageDescriptor::CFieldsConflictTester::VisitParameter(const CParameterField& field)
{
    Identified(field.GetIdentifier());
}

void CMessageDescriptor::CFieldsConflictTester::VisitLongParameter(const CLongParameterField& field)
{
    Identified(field.GetIdentifier());
}

void CMessageDescriptor::CFieldsConflictTester::VisitBuffer(const CBufferField& field)
{
    Identified(field.GetIdentifier());
}

void CMessageDescriptor::CFieldsConflictTester::VisitLocalValue(const CLocalValueField&)
{
    Unidentified();
}

// ---------------------------------------------------------------------------
// Dumper

namespace {

std::unique_ptr<std::string>& NullTextSlot()
{
    static std::unique_ptr<std::string> text;
    return text;
}

}  // namespace

void CreateFieldDumperNullText()
{
    // A repeated call keeps the existing text, so references to it stay valid until
    // DestroyFieldDumperNullText. After that, the next call makes a new one.
    if (!NullTextSlot()) NullTextSlot() = std::make_unique<std::string>("(null)");
}

void DestroyFieldDumperNullText() { NullTextSlot().reset(); }

const std::string& GetFieldDumperNullText()
{
    CreateFieldDumperNullText();
    return *NullTextSlot();
}

const std::string& CFieldDumper::Dump(const IFieldDescriptor* field)
{
    // The result refers to this member, so the next Dump also changes the text that an earlier
    // caller still holds by reference.
    m_text.clear();
    if (field)
        field->Accept(*this);
    else
        m_text += GetFieldDumperNullText();
    return m_text;
}

void CFieldDumper::AppendHex(uint8_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    m_text += "0x";
    m_text += kDigits[value >> 4];
    m_text += kDigits[value & 0x0F];
}

void CFieldDumper::AppendPrefix(const char* label)
{
    if (m_prefixes) m_text += label;
}

void CFieldDumper::VisitConstant(const CConstantField& field)
{
    AppendPrefix("Constant ");
    AppendHex(field.GetValue());
}

void CFieldDumper::VisitParameter(const CParameterField& field)
{
    AppendPrefix("Parameter ");
    m_text += char(field.GetIdentifier());
    m_text += "(";
    AppendHex(field.GetMinimum());
    m_text += "-";
    AppendHex(field.GetMaximum());
    m_text += ")";
}

void CFieldDumper::VisitLongParameter(const CLongParameterField& field)
{
    AppendPrefix("LongParameter ");
    for (uint32_t i = 0; i < field.GetByteCount(); ++i) {
        // A 16-bit field V at 7 per byte, most significant first, reads "000000VV 0VVVVVVV
        // 0VVVVVVV ". The limit of 8 keeps the subtraction below from wrapping.
        const uint32_t carried = std::min<uint32_t>(field.BitsOfByte(i), 8);
        m_text.append(8 - carried, '0');
        m_text.append(carried, char(field.GetIdentifier()));
        m_text += ' ';
    }
}

void CFieldDumper::VisitBuffer(const CBufferField& field)
{
    AppendPrefix("Raw buffer: ");
    m_text += char(field.GetIdentifier());
    m_text += " (";
    // This counts stored bytes, not data bytes: 10 data bytes packed carry-ahead show as 12. A
    // packing unknown to the switch shows the length alone.
    m_text += std::to_string(field.GetEncodedLength());
    switch (field.GetPacking()) {
    case kPacking7Bit: m_text += ", 7-bits"; break;
    case kPackingCarryAhead: m_text += ", 7/8 carry-ahead"; break;
    case kPackingCarryFollows: m_text += ", 7/8 carry-follows"; break;
    default: break;
    }
    m_text += ")";
}

void CFieldDumper::VisitLocalValue(const CLocalValueField& field)
{
    AppendPrefix("Local Value: ");
    if (field.IsDeviceId())
        m_text += "DeviceID";
    else
        m_text += "<UNKNOWN LOCAL: " + std::to_string(field.GetLocal()) + ">";
}

std::string DumpFieldWithPrefixes(const IFieldDescriptor* field)
{
    CFieldDumper dumper;
    dumper.EnablePrefixes();
    // The text belongs to the local dumper, so it is returned by value; a reference would dangle.
    return dumper.Dump(field);
}

}  // namespace Lumora::Vantel::SysEx
