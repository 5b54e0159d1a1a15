// The text of the marks that the editor's saves write into the folders
// they build and remove, and its reading. Pure: no file is touched here
// (FolderMarks.h reads and writes them), so the reader is fuzzed alone.
//
// A save marks the folder it builds twice, with hidden files inside it:
// ".TDEditBuild" is written first, into a folder "TuneDeck.tmp*" made for
// it, which only then takes its name "TuneDeck.new*" (so that a build is
// marked from its first moment); ".TDEditDone" is written last, once
// everything in the folder was forced to the disk, and says that it is
// whole. Both hold the same text: "TDEdit save", the save's number, one
// more than the highest number any mark in the SET held when the save
// began (the order of saves comes from the marks, never from file times;
// at most kMaxSaveNumber, which later saves keep); the identity of the
// folder the mark was written into ("folder", its inode number and, where
// the file system keeps it, its birth time; never the device, which
// changes when a medium is plugged in again), so that a copy of a marked
// folder is never taken for the editor's own; and the fingerprint of the
// TuneDeck the build was made to replace ("replaces", "none" when the SET
// had none, "unknown" when it could not be examined whole), so that
// opening tells a whole build newer than the TuneDeck
// whatever marks the TuneDeck carries. Marks of earlier versions hold only
// the first two lines: they order saves but never prove a folder the
// editor's own.
//
// The marks go with the folder into the TuneDeck's place (the instrument
// reads only "SONGDB.TDD" and "LISTDB.TDL" there). Before a save removes a
// folder of its own (the old TuneDeck, an unfinished build) it writes
// ".TDEditRemoval" into it ("TDEdit removal" and the folder's identity),
// forced to the disk, removes everything else and that mark last: a later
// save finishes what an interrupted removal left. While a save builds, it
// holds an exclusive lock (flock) on its ".TDEditBuild".
//
// Marks are read as untrusted input: at most kMaxMarkSize bytes, exactly
// the forms above; anything else counts as no mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kMaxMarkSize = 160;
constexpr uint64_t kMaxSaveNumber = 9999999999999999999u;
// The hexadecimal digits of a TuneDeck's fingerprint.
constexpr size_t kFingerprintDigits = 16;
// What a build replaces when that TuneDeck could not be examined whole: it
// matches no TuneDeck.
extern const char kUnknownFingerprint[];

struct SSaveMark {
    uint64_t number = 0;
    // The identity of the folder the mark was written into; empty in the
    // form of earlier versions.
    std::string folder;
    // The fingerprint of the TuneDeck the build replaces, or "none"; empty
    // in the form of earlier versions.
    std::string replaces;
    bool operator==(const SSaveMark& other) const
    {
        return number == other.number && folder == other.folder && replaces == other.replaces;
    }
};
// The text of a mark (of the earlier form when mark.folder is empty).
std::string SaveMarkText(const SSaveMark& mark);
// The text of a mark of earlier versions, of save number.
std::string SaveMarkText(uint64_t number);
// The mark of bytes; false when they are not a mark.
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, SSaveMark& mark);
[[nodiscard]] bool ParseSaveMark(const std::string& bytes, uint64_t& number);
// The text of a removal mark of the folder of that identity, and its
// reading (false when the bytes are no such mark).
std::string RemovalMarkText(const std::string& folder);
[[nodiscard]] bool ParseRemovalMark(const std::string& bytes, std::string& folder);
// The identity text of a folder: its inode number and, when born, its
// birth time.
std::string IdentityText(uint64_t inode, bool born, int64_t seconds, uint32_t nanoseconds);
// Whether bytes are the start of a build mark (removal false) or a removal
// mark, within a mark's size: what a write cut short leaves.
bool IsMarkBeginning(const std::string& bytes, bool removal);
// Whether the identity a mark holds is that of the folder now: the same
// inode number and birth, or, where the file system keeps births, the same
// birth under another number (FAT numbers a folder anew when it reads it
// again).
bool IsSameFolder(const std::string& marked, const std::string& now);
