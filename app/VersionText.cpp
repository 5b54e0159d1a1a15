/*
 * Packs the build's four version numbers into two 32-bit halves and spells such halves out as the
 * about box's text.
 */
#include "app/VersionText.h"

#include "app/ProgramVersion.h"

const char* const kVersionPlaceholder = "v xx.xx.xx (build xxxx)";

namespace {

constexpr uint32_t kWordMask = 0xFFFF;

uint32_t HighWord(uint32_t value) { return (value >> 16) & kWordMask; }
uint32_t LowWord(uint32_t value) { return value & kWordMask; }

uint32_t Pack(unsigned high, unsigned low)
{
    // The masks keep an oversized number out of its neighbour's bits: a low number of 65537 is
    // stored as 1.
    return ((static_cast<uint32_t>(high) & kWordMask) << 16) |
           (static_cast<uint32_t>(low) & kWordMask);
}

}  // namespace

std::string FormatFileVersion(const SFileVersion* version)
{
    if (!version) return kVersionPlaceholder;
    // Halves 0x00020005 and 0x00010038 give "v. 2.5.1 (build 56)".
    return "v. " + std::to_string(HighWord(version->mostSignificant)) + "." +
           std::to_string(LowWord(version->mostSignificant)) + "." +
           std::to_string(HighWord(version->leastSignificant)) + " (build " +
           std::to_string(LowWord(version->leastSignificant)) + ")";
}

SFileVersion ProgramFileVersion()
{
    SFileVersion version;
    version.mostSignificant = Pack(kProgramVersionMajor, kProgramVersionMinor);
    version.leastSignificant = Pack(kProgramVersionPatch, kProgramVersionTweak);
    return version;
}
