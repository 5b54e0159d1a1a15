// One entry of a folder as a save records it and a removal proves it.
// Pure, so the removal mark that carries such entries is fuzzed with it.
#pragma once

#include "platform/ContentDigest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

// What a path names; Unknown when it cannot be examined.
enum class EEntryKind { Missing, Directory, RegularFile, Link, Other, Unknown };

// One entry below a folder.
struct STuneDeckEntry {
    std::string name;  // relative to the folder, "/" between parts
    EEntryKind kind = EEntryKind::Other;
    // Not for a folder (its entries are recorded themselves).
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    // Only where the medium keeps them: they tell the very file.
    bool changeTimeKept = false;
    int64_t changedSeconds = 0;
    long changedNanoseconds = 0;
    uint64_t inode = 0;
    // ContentDigest of its bytes, where the medium keeps no change time.
    bool digestKept = false;
    uint64_t digest = 0;
    // Recorded while its save still wrote it: only its inode tells it.
    bool begun = false;
    bool operator==(const STuneDeckEntry& other) const
    {
        if (name != other.name || kind != other.kind) return false;
        if (kind == EEntryKind::Directory) return true;
        if (begun || other.begun)
            return kind == EEntryKind::RegularFile && changeTimeKept && other.changeTimeKept &&
                   inode == other.inode;
        if (std::tie(size, modifiedSeconds, modifiedNanoseconds) !=
            std::tie(other.size, other.modifiedSeconds, other.modifiedNanoseconds))
            return false;
        // What one side alone recorded is no difference.
        if (digestKept && other.digestKept && digest != other.digest) return false;
        return !changeTimeKept || !other.changeTimeKept ||
               std::tie(changedSeconds, changedNanoseconds, inode) ==
                   std::tie(other.changedSeconds, other.changedNanoseconds, other.inode);
    }
    bool operator!=(const STuneDeckEntry& other) const { return !(*this == other); }
};
