// The identity of a folder as the marks hold it, and when it proves a
// folder examined now the one a mark was written into. Pure (MediumIdentity.h
// examines folders), so the marks' reader is fuzzed with it. What proves it:
// - inode number and birth time (ext4, btrfs, XFS): a copy is born later;
// - without birth time (ext2/3, small inodes), the inode's generation, which
//   changes when a number is handed out again; without either, nothing (a
//   later copy may get the number);
// - on media that number anew (FAT, exFAT, FUSE) or network shares (NFS,
//   CIFS/SMB, 9p), nothing: a birth time alone is what copy tools keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Which folder a mark was written into; never the device, which changes
// when a medium is plugged in again. Text: the inode number, "-" seconds
// "." nanoseconds (nine digits or more) when born, " generation " N where
// kept, " renumbered" on such a medium (earlier marks may lack the last two).
struct SFolderIdentity {
    uint64_t inode = 0;
    bool born = false;
    int64_t birthSeconds = 0;
    uint32_t birthNanoseconds = 0;
    bool generated = false;
    uint32_t generation = 0;
    bool renumbers = false;
    bool operator==(const SFolderIdentity& other) const
    {
        return inode == other.inode && born == other.born && birthSeconds == other.birthSeconds &&
               birthNanoseconds == other.birthNanoseconds && generated == other.generated &&
               generation == other.generation && renumbers == other.renumbers;
    }
};
std::string IdentityText(const SFolderIdentity& identity);
// The identity of text; false when it is not exactly such a text.
[[nodiscard]] bool ParseIdentity(const std::string& text, SFolderIdentity& identity);
// Unsigned digits, at most maxDigits, within 64 bits; a signed number as
// std::to_string writes it; seconds "." fraction (at most fractionDigits).
[[nodiscard]] bool ParseDecimal(const std::string& digits, size_t maxDigits, uint64_t& number);
[[nodiscard]] bool ParseSignedDecimal(const std::string& text, int64_t& number);
[[nodiscard]] bool ParseTimeText(const std::string& text, size_t fractionDigits, int64_t& seconds,
                                 uint64_t& fraction);
// The widest text IdentityText writes.
constexpr size_t kMaxIdentityText = 85;

// What a marked identity says of the folder now: that folder, another
// (a copy, a number reused), or nothing on the medium tells.
enum class EFolderOwnership { Proven, Disproven, Unprovable };
EFolderOwnership CompareIdentity(const SFolderIdentity& marked, const SFolderIdentity& now);
bool IsSameFolder(const SFolderIdentity& marked, const SFolderIdentity& now);

// Renewed where a file system's (statfs type) inode numbers and change
// times prove nothing: FAT, exFAT, FUSE, NFS, CIFS/SMB, 9p.
enum class EMediumNumbers { Kept, Renewed, Unknown };
EMediumNumbers MediumNumbersOfType(uint64_t fileSystemType);
