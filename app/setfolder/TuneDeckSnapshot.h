// What the TuneDeck folder of a ".SET" folder holds, as a save compares it
// with what the user agreed to replace: recorded when the book was read
// (or saved), when the user was asked about a destination, and by the save
// itself under the lock of the SET, for the TuneDeck it pins.
//
// A snapshot holds what a change of the TuneDeck alters: the spelling of
// its folder in the SET; for every entry below it, its relative name and
// kind and, for what is no folder, its size and modification time; the
// bytes of the marks at its top (they name the save that wrote it, so two
// saves within one tick of a coarse clock still differ); and each entry's
// change time only where the medium keeps it across mounts. Where it does
// not (FAT, exFAT, FUSE), a program that rewrites a file in place with the
// same size and modification time leaves no other trace: there the snapshot
// holds a digest of each file's content instead (read once as opening
// records the TuneDeck, and again as the save compares it). It never holds
// inode or device numbers: FAT and exFAT (the kernel numbers their inodes in
// memory) and FUSE hand them out anew at each mount and after the kernel
// forgets an inode, so a stick mounted again would look changed. Which
// folder a save moves aside is told by the descriptor it holds open
// (TuneDeckSave.h), within one mount.
//
// A file at the top under a mark's name is a mark only by its bytes: the
// editor's mark of that name (SaveMarks.h), whole or as a write of it cut
// short leaves it. Anything else under such a name (a user's notes, a
// folder) is a member like any other, and counts in the fingerprint.
#pragma once

#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckEntry.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <wx/string.h>

class CHeldFolder;

struct STuneDeckSnapshot {
    // Not recorded (it could not be examined, or changed while it was);
    // the SET has no TuneDeck folder; it has one.
    enum class EState { Unknown, None, Present };
    EState state = EState::Unknown;
    std::string spelling;                 // the TuneDeck folder's name in the SET
    std::vector<STuneDeckEntry> entries;  // below it, in name order
    std::string marks;                    // the marks at its top: name, bytes, ...
    // The names of the files at its top that are the editor's marks by
    // their bytes (IsEditorMarkFile): the fingerprint leaves them out.
    std::set<std::string> markFiles;

    static STuneDeckSnapshot None()
    {
        STuneDeckSnapshot none;
        none.state = EState::None;
        return none;
    }
};

// Puts entries in the order a snapshot records them: each folder's
// entries by name, each folder followed by what it holds.
void SortAsRecorded(std::vector<STuneDeckEntry>& entries);

// Whether two snapshots show the same TuneDeck: both without one, or both
// with one of the same spelling, entries and marks. A snapshot that was not
// recorded is the same as no other, itself included: nothing is replaced
// on the strength of it.
bool SameTuneDeck(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b);

// How recording a TuneDeck ended: recorded; the TuneDeck changed while it
// was recorded (a member went between its listing and its examination,
// which is no failure to read the SET); or it could not be examined. Only
// Recorded leaves a snapshot that is not Unknown; Changing and Unknown come
// with the reason.
enum class ETuneDeckState { Recorded, Changing, Unknown };
// The TuneDeck of the SET folder held set, whatever the case of its name.
TIOResultOf<ETuneDeckState> RecordTuneDeckState(ISetFolderIO& io, const CHeldFolder& set,
                                                STuneDeckSnapshot& snapshot);
// The same for the SET folder at path, held open into set for the look (a
// look before a save, which holds it again under its lock): a folder that
// is not there holds no TuneDeck; one that cannot be opened cannot be
// examined (Unknown, with the reason; set then holds nothing).
TIOResultOf<ETuneDeckState> RecordSetTuneDeck(ISetFolderIO& io, const wxString& path,
                                              CHeldFolder& set, STuneDeckSnapshot& snapshot);
// TuneDeckKind of the SET folder RecordSetTuneDeck held into set, which
// answered recorded: Missing where no folder was there, Unknown where it
// could not be opened.
EEntryKind SetTuneDeckKind(ISetFolderIO& io, const CHeldFolder& set,
                           const TIOResultOf<ETuneDeckState>& recorded);
// Whether a snapshot holds the digest of each file: where the medium keeps
// no change time (or that cannot be told), always, or never.
enum class EContentDigests { ByMedium, Always, Never };
// The same, for the TuneDeck folder name in the folder held in (in itself
// for an empty name; a link in its place as the link it is; no folder
// there: none).
TIOResultOf<ETuneDeckState> RecordTuneDeckFolder(ISetFolderIO& io, const CHeldFolder& in,
                                                 const wxString& name, STuneDeckSnapshot& snapshot,
                                                 EContentDigests digests);
// Whether two snapshots show the same content, the spelling of the folder
// aside: the TuneDeck a swap moved aside (under another name) is compared
// with the one the save pinned.
bool SameTuneDeckContent(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b);

// The entry name of that status as a snapshot records it: its kind, and
// for what is no folder its size, modification time and, with changeTimes
// (the medium keeps them), its change time and inode number.
STuneDeckEntry EntryOf(const std::string& name, const struct stat& status, bool changeTimes);
// The digest (ContentDigest) of the bytes of the regular file at relative
// below the folder held (each folder on the way opened in the one before
// it, never through a link); failed when it cannot be read.
CIOResult FileDigest(ISetFolderIO& io, const CHeldFolder& folder, const wxString& relative,
                     uint64_t& digest);
// Reads the open file fd from where it stands to its end, at most limit
// bytes: into bytes (when given; more than limit: the first limit + 1) and
// into digest (when given). The one way the saves read a file's bytes;
// false (errno at the reason) when a read fails.
[[nodiscard]] bool ReadOpenFile(int fd, size_t limit, std::string* bytes, uint64_t* digest);

// Whether bytes, read from the file name at the top of a folder, are the
// editor's mark of that name: that mark's exact form, or the beginning of a
// mark as a write cut short leaves it (nothing, or text that begins as a
// mark does and ends within a line). No folder is a mark, nor a file under
// any other name.
bool IsEditorMarkFile(const wxString& name, const std::string& bytes);
// The most bytes a mark file of that name is read for (one more tells it
// longer).
size_t MarkFileLimit(const wxString& name);
// Notes in snapshot.markFiles which files at the top of the folder open at
// folder, recorded in snapshot.entries, are the editor's marks by their
// bytes as read now. One that cannot be read is not noted: it then counts
// in the fingerprint, which matches less, never more.
void NoteMarkFiles(ISetFolderIO& io, int folder, STuneDeckSnapshot& snapshot);

// The fingerprint of a snapshot: the digest of what it records (names,
// kinds, sizes, modification times, and the change times and inode numbers
// or the digests it holds), the editor's marks at its top aside, in
// kFingerprintDigits hexadecimal digits; "none" for a SET without a
// TuneDeck; empty for one not recorded. The one notion of "unchanged" the
// marks' "replaces" and "holds" carry.
std::string SnapshotFingerprint(const STuneDeckSnapshot& snapshot);

// Whether the entry name of the folder open at folder is, right now, the
// file recorded: examined without following a link; the same kind, size
// and modification time; the same inode and change time where they were
// recorded, else the same digest of its bytes where that was. Failed with
// kNotRecordedError when it is another, else with the system's reason.
CIOResult ProvesRecorded(ISetFolderIO& io, int folder, const std::string& name,
                         const STuneDeckEntry& recorded);
