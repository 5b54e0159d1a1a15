// One entry of a folder as a save records it (TuneDeckSnapshot.h) and as a
// removal proves it (Leftovers.h), and the one digest of a file's bytes
// that every comparison of "unchanged" uses. Pure: no file is touched here,
// so the removal mark that carries such entries (SaveMarks.h) is fuzzed
// with it.
#pragma once

#include "platform/ContentDigest.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

// What a path names, through links or not; Unknown when it cannot be
// examined.
enum class EEntryKind { Missing, Directory, RegularFile, Link, Other, Unknown };

// One entry below a folder.
struct STuneDeckEntry {
    std::string name;  // relative to the folder, "/" between parts
    EEntryKind kind = EEntryKind::Other;
    // Size and modification time: not for a folder (its entries are
    // recorded themselves).
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    // The change time and the inode number, only where the medium keeps
    // them (MediumNumbersOf): together they tell the very file, rewritten or
    // not, within the medium.
    bool changeTimeKept = false;
    int64_t changedSeconds = 0;
    long changedNanoseconds = 0;
    uint64_t inode = 0;
    // A digest of a file's bytes (ContentDigest), where the medium keeps no
    // change time.
    bool digestKept = false;
    uint64_t digest = 0;
    // A file a save created under its name and was still writing when it
    // recorded it: its size and times change as it is written, so only its
    // inode number tells it (where the medium keeps them; else nothing
    // does).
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
        // A change time or a digest recorded on one side only (the medium
        // told apart differently) is no difference of the folder.
        if (digestKept && other.digestKept && digest != other.digest) return false;
        return !changeTimeKept || !other.changeTimeKept ||
               std::tie(changedSeconds, changedNanoseconds, inode) ==
                   std::tie(other.changedSeconds, other.changedNanoseconds, other.inode);
    }
    bool operator!=(const STuneDeckEntry& other) const { return !(*this == other); }
};
