// What the TuneDeck folder of a ".SET" folder holds, as a save compares it
// with what the user agreed to replace (recorded when the book was read or
// saved, when the user was asked, and by the save under the SET's lock).
//
// A snapshot holds the folder's spelling in the SET; each entry's relative
// name and kind and, for what is no folder, size and modification time;
// the bytes of the marks at its top (two saves within one tick of a coarse
// clock still differ); change times only where the medium keeps them
// across mounts, else (FAT, exFAT, FUSE: a rewrite in place leaves no other
// trace) a digest of each file. Never inode or device numbers where they
// are handed out anew at each mount: a stick mounted again would look
// changed. Which folder a save moves aside its held descriptor tells.
//
// A file at the top under a mark's name is a mark only by its bytes, whole
// or cut short; anything else there is a member, in the fingerprint.
#pragma once

#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckEntry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/string.h>

class CHeldFolder;

struct STuneDeckSnapshot {
    // Not recorded (unexamined, or changing); no TuneDeck folder; one.
    enum class EState { Unknown, None, Present };
    EState state = EState::Unknown;
    std::string spelling;                 // the TuneDeck folder's name in the SET
    std::vector<STuneDeckEntry> entries;  // below it, in name order
    std::string marks;                    // the marks at its top: name, bytes, ...
    // The files at its top that are marks (IsEditorMarkFile), left out of
    // the fingerprint.
    std::set<std::string> markFiles;

    static STuneDeckSnapshot None() { return {EState::None, {}, {}, {}, {}}; }
};

// What a save replaces of a TuneDeck, by member (relative, "/" between
// parts) and kind; every other member it keeps, as it is then. Empty: all.
// Replacing: the members read; IsTuneDeckData: the TuneDeck data opening
// reads (the entries file, the bank files of the entries folder, the lists
// file; any case, never a folder).
using TReplaced = std::function<bool(const std::string& name, EEntryKind kind)>;
TReplaced Replacing(const std::set<wxString>& read);
bool IsTuneDeckData(const std::string& name, EEntryKind kind);
// The members replaced says that a and b record otherwise (or one alone).
std::vector<std::string> ReplacedChanges(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b,
                                         const TReplaced& replaced);

// In a snapshot's order: by name, each folder followed by what it holds.
void SortAsRecorded(std::vector<STuneDeckEntry>& entries);

// Whether two snapshots show the same TuneDeck (none, or the same
// spelling, entries and marks). One not recorded matches none, itself
// included. Given replaced, of the members only those (the rest a save keeps).
bool SameTuneDeck(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b,
                  const TReplaced& replaced = {});

// How recording ended: Recorded (the only one leaving a snapshot not
// Unknown); Changing (a member went between its listing and examination,
// no failure to read); Unknown. The latter two with the reason.
enum class ETuneDeckState { Recorded, Changing, Unknown };
// The TuneDeck of the SET folder held set, whatever the case of its name.
TIOResultOf<ETuneDeckState> RecordTuneDeckState(ISetFolderIO& io, const CHeldFolder& set,
                                                STuneDeckSnapshot& snapshot);
// The same for the SET folder at path, held into set (HoldOrParent; by its name
// where looked holds its parent) for a look before a save: a folder not there
// holds no TuneDeck; one not opened is Unknown.
TIOResultOf<ETuneDeckState> RecordSetTuneDeck(ISetFolderIO& io, const wxString& path,
                                              CHeldFolder& set, STuneDeckSnapshot& snapshot,
                                              const CHeldFolder* looked = nullptr);
// TuneDeckKind of set as RecordSetTuneDeck held it (answering recorded).
EEntryKind SetTuneDeckKind(ISetFolderIO& io, const CHeldFolder& set,
                           const TIOResultOf<ETuneDeckState>& recorded);
// Whether a snapshot holds each file's digest: where the medium keeps no
// change time (or cannot tell), always, or never.
enum class EContentDigests { ByMedium, Always, Never };
// The same for the folder name in in (itself for an empty name; a link as
// the link it is; none there: None).
TIOResultOf<ETuneDeckState> RecordTuneDeckFolder(ISetFolderIO& io, const CHeldFolder& in,
                                                 const wxString& name, STuneDeckSnapshot& snapshot,
                                                 EContentDigests digests);
// SameTuneDeck, the spelling aside: for a TuneDeck a swap moved aside.
bool SameTuneDeckContent(const STuneDeckSnapshot& a, const STuneDeckSnapshot& b);

// The entry name of that status as a snapshot records it (changeTimes:
// with change time and inode).
STuneDeckEntry EntryOf(const std::string& name, const struct stat& status, bool changeTimes);
// The digest of the regular file at relative below folder, each folder on
// the way opened in the one before, never through a link.
CIOResult FileDigest(ISetFolderIO& io, const CHeldFolder& folder, const wxString& relative,
                     uint64_t& digest);

// Whether bytes of the file name at a folder's top are the editor's mark
// of that name, whole or as a write cut short leaves it (nothing, or the
// start of a mark ending within a line).
bool IsEditorMarkFile(const wxString& name, const std::string& bytes);
size_t MarkFileLimit(const wxString& name);
// Notes in snapshot.markFiles the top files of folder that are marks by
// their bytes now; one not read is not noted (the fingerprint matches
// less, never more).
void NoteMarkFiles(ISetFolderIO& io, int folder, STuneDeckSnapshot& snapshot);

// The digest of all a snapshot records but its marks, in
// kFingerprintDigits hexadecimal digits ("none": no TuneDeck; empty: not
// recorded): the one "unchanged" the marks' "replaces" and "holds" carry.
std::string SnapshotFingerprint(const STuneDeckSnapshot& snapshot);
