// The identity of a folder as the marks of the editor's saves hold it, and
// when it proves that a folder examined now is the one a mark was written
// into. Pure: no file is touched here (MediumIdentity.h examines a folder
// on disk), so the marks' reader is fuzzed with it.
//
// A folder is the editor's own only by an identity that no copy carries
// and no reuse forges:
// - where the medium keeps inode numbers and birth times (ext4, btrfs,
//   XFS), the inode number with the birth time: a copy is born later, and
//   a number handed out again comes with a new birth;
// - where it keeps inode numbers but no birth time (ext2 and ext3 with
//   small inodes), the inode number with the inode's generation, which
//   ext2/3/4 change whenever a number is handed out again; without a
//   generation nothing proves it, since a copy made after the folder went
//   may get its number;
// - where the medium hands out inode numbers anew at each mount (FAT,
//   exFAT, FUSE) or is a network share (NFS, CIFS/SMB, 9p: a server's
//   numbers are reused or made up on the client), nothing: a birth time
//   alone is a creation time that copy tools keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Which folder a mark was written into: its inode number, its birth time
// and its inode generation where the medium keeps them, and whether the
// medium numbers its folders anew. Never the device, which changes when a
// medium is plugged in again.
//
// Its text: the inode number, then "-" seconds "." nanoseconds (nine digits
// or more) when born, then " generation " and the generation where there is
// one, then " renumbered" on such a medium. Marks of earlier versions hold
// no generation, and some no medium note either (they read as not
// renumbered).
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
// Digits without a sign, at most maxDigits of them, within 64 bits: the
// numbers of the marks' texts.
[[nodiscard]] bool ParseDecimal(const std::string& digits, size_t maxDigits, uint64_t& number);
// The widest text IdentityText writes.
constexpr size_t kMaxIdentityText = 85;

// What an identity a mark holds (marked) says of the folder examined now:
// it is that folder (Proven), it is another one (Disproven: a copy, or a
// number handed out again), or nothing on the medium can tell (Unprovable:
// a medium that numbers folders anew, no birth time and no generation on
// both sides).
enum class EFolderOwnership { Proven, Disproven, Unprovable };
EFolderOwnership CompareIdentity(const SFolderIdentity& marked, const SFolderIdentity& now);
// Whether that proves the folder the one the mark names.
bool IsSameFolder(const SFolderIdentity& marked, const SFolderIdentity& now);

// Whether a file system's inode numbers and change times prove nothing: a
// medium that hands them out anew at each mount (FAT, exFAT, every FUSE
// file system) or a network share (NFS, CIFS/SMB, 9p), told by the type
// statfs reports, whatever numbers it gives: Renewed; Kept for any other.
enum class EMediumNumbers { Kept, Renewed, Unknown };
EMediumNumbers MediumNumbersOfType(uint64_t fileSystemType);
