// Helpers of the SysEx message tests: hex fixtures, message descriptions
// written in one line, and the fixture that starts every test with fresh
// pools and an empty SysEx service.
#pragma once

#include "EventTestSupport.h"

#include "mididata/MStream.h"
#include "mididata/SysExFields.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace SysExTest {

using namespace Lumora::Vantel::SysEx;

// "F0 7D 00" -> bytes.
inline std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(text);
    std::string word;
    while (in >> word) bytes.push_back(uint8_t(std::strtoul(word.c_str(), nullptr, 16)));
    return bytes;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        text += buf;
    }
    return text;
}

// The bytes a growing stream holds; frees its block.
inline std::vector<uint8_t> TakeBytes(CDMStream& stream)
{
    std::vector<uint8_t> bytes(stream.GetStart(), stream.GetStart() + stream.GetOffset());
    std::free(stream.GetStart());
    return bytes;
}

// F0 7D Dev 78 <group> <sub> then the given fields.
inline void DescribeInstrument(CMessageDescriptor& d, const std::string& name, uint8_t group,
                               uint8_t sub)
{
    d.SetName(name)
        .AddConstant(0x7D)
        .AddLocalValue(kLocalDeviceId)
        .AddConstant(0x78)
        .AddConstant(group)
        .AddConstant(sub);
}

}  // namespace SysExTest

class SysExTestBase : public EventPoolTest {};
