// The about box's version text. The program's file version is four 16-bit
// numbers held as two 32-bit halves, as a version resource gives them: the
// most significant half holds major (high word) and minor (low word), the
// least significant half patch (high word) and build (low word). On Linux
// the build supplies them (ProgramVersion.h).
#pragma once

#include <cstdint>
#include <string>

struct SFileVersion {
    uint32_t mostSignificant = 0;
    uint32_t leastSignificant = 0;
};

// What the version text shows until a version is known.
extern const char* const kVersionPlaceholder;

// "v. A.B.C (build D)", each number in unsigned decimal without leading
// zeros; the placeholder when there is no version.
std::string FormatFileVersion(const SFileVersion* version);

// The build's four numbers, each cut to its 16 bits.
SFileVersion ProgramFileVersion();
