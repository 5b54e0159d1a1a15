// The save explorer: every step of a save, of a Save As, of the restore
// of an offered copy and of the first save of a SET the editor never
// saved, as the file-system seam sees them (examinations and changes,
// numbered from 0), is in turn
//   - killed: the run is a child process that ends (_exit) right before
//     that step, as a killed editor leaves the disk: no destructor, no
//     clean-up, its locks gone with it; then two saves and an opening
//     answering No follow, then two saves and an opening answering Yes,
//     and one more save;
//   - interfered with: another program acts right before it (a file under
//     the name the step gives, a file put into the folders beside the
//     TuneDeck or into the TuneDeck, a file rewritten in place with its
//     size and times, a user's file under a mark's name, the SET moved away
//     and a copy put in its place, a folder under the name a rename will
//     use, the folder of the SET the step acts on moved away and another
//     program's folder or a "cp -a" copy of it put under its name), and
//     the run goes on, followed as above;
//   - failed: the step answers EIO, or ENOSPC; or it and every step after
//     it answer EIO (a medium gone), until the run ends and the medium is
//     back for what follows, as after a kill.
// Each run starts from a SET that holds members the editor does not read
// (a note, a read-only folder with a file, an empty folder, a link, a file
// among the bank files), noted with their kinds and modes as written,
// before any save of the code explored, and a leftover of every kind,
// made by the program's own steps (a save
// killed at its swap, a restore, a save killed in its removal, a save
// killed before its build was whole, a user's "cp -a" of the TuneDeck);
// the first save starts from a SET as copied onto a stick: the TuneDeck
// and those members, no record, no mark, no leftover.
// After each run the invariants are checked over the whole tree and over
// every word said (messages, lines of what stays, questions): see Check;
// besides, each save is checked as it ends, from what the explorer did
// and saw, never from the save's words: after "Saved" every member of the
// user's (those noted before any save, and the files others put that the
// TuneDeck held as the save began or as a question was asked) is in the
// TuneDeck as it was at its place, and after any other answer in the
// TuneDeck or at its place in the folder that was the TuneDeck
// (CheckMembers; a Yes agrees to replacing the bank files and the lists
// file, never to losing a member); a save that answers Done
// flushed its build and the SET folder, and its book (or a later one) is
// the TuneDeck; and each folder another program put in place of one of
// the SET's must be where it was put with what it held, unless a question
// let it go, or, on a medium that numbers its folders anew, nothing on it
// can tell that folder from the one it took the place of (a cp -a copy of
// the TuneDeck or of a folder of nothing but marks; a folder put under the
// name a rename just gave).
//
// Media: the local disk (the test's temporary folder); the local disk as
// the seam answers for a medium that numbers its folders anew and cannot
// swap two folders in one step (a FUSE file system, exFAT); and an exFAT
// stick through FUSE on a loop device, in a mount namespace of its own,
// where the test may mount (else the case is skipped, with the reason,
// and its CTest entry of its own says "Skipped").
//
// How far it goes (the environment variable TD_SAVE_EXPLORER):
//   unset   CI's bound: on the local disk every second step that changes
//           the disk (a step of a file written counts as one) and every
//           120th examination (20th in the restore), on the medium that
//           answers as FUSE a third of that, on the stick a sixth of the
//           changes; one treatment per step, the kill every other one, and
//           a run not killed (but by a medium failing from a step on)
//           followed by one save and an opening;
//   "steps" every step once, the treatments taking turns, and besides, at
//           every step they apply to, the folder it acts on replaced by
//           another program's, by a copy, and the failure from it on;
//   "wide"  every treatment at every step.
// Each run costs about a second and a half in the sanitizer build (it
// makes its starting SET through the program's own saves, then follows
// the run with five saves and two openings): "steps" (about five runs a
// step) takes several hours per scenario and medium there, "wide" more. An optimised build
// makes a run in about a tenth of a second (the stick's in about two
// thirds): CI runs "steps" there (a tree configured with
// TD_BUILD_EXPLORER=ON builds this test alone, as setfolder_explorer),
// every second step on the local disk and on the medium that answers as
// FUSE (TD_EXPLORER_STRIDE=2, each medium from a step of its own),
// and every twentieth step on the stick (TD_EXPLORER_STRIDE=20), whose code
// paths are those of the medium that answers as FUSE and whose runs cost
// several times as much. TD_EXPLORER_SLICE=i/n makes the i-th of n
// processes make every n-th of the runs, each as one process would make
// it; TD_EXPLORER_STRIDE=n takes every n-th step.
// TD_SAVE_EXPLORER_ALL=1 also reports the violations that
// kKnownLimits and kFaultsToMend list; TD_EXPLORER_LIST=1 prints every
// step with its number; TD_EXPLORER_TREATMENT=<n> gives each step chosen
// the n-th of kTreatments alone; TD_EXPLORER_ONLY=<step> runs that step
// alone and TD_EXPLORER_KEEP=1 keeps the last run's SET, to turn a case
// into a fixed test. A violation names the scenario, the medium, the step
// (its number and what it does), the treatment and the invariant, with
// what was found and every word said; what the run finds untouched is
// reported once, and each treated run reports what it finds besides.
#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/MediumIdentity.h"
#include "app/setfolder/SaveFlow.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/SetLock.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"
#include "tests/app/setfolder/StickMedium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/log.h>

namespace {

namespace fs = std::filesystem;
using setfoldertest::Held;
using setfoldertest::ReadFile;
using setfoldertest::WriteFile;

// --- What the system cannot tell apart, and the README says the save
// does: a violation that matches one of these (the invariant, and a part of
// the evidence or of the step) is counted, not failed. A rename cannot say
// which folder it moved, and a byte-for-byte copy of a build that holds
// only the editor's marks is that build by everything a later save can
// read of it.
struct SExpected {
    const char* invariant;  // the invariant's name (Check)
    // Parts of the violation's text (with its scenario, medium, step and
    // treatment), each of which it must hold.
    std::vector<const char*> parts;
    const char* fault;  // what is wrong, in plain words
};
const char* const kLookAfterAMove =
    "a checked rename of a folder (or a swap) looks after it whether it moved the folder held: "
    "another program that moves that folder away and puts its own under the new name right "
    "then has its folder taken for one the rename moved, and put back under the old name";
const char* const kBuildCopyTaken =
    "a cp -a copy of a build that holds only its marks, put under the build's name while the "
    "save marks it, is taken by the saves that follow for a build an interrupted save left, "
    "and removed";
const char* const kLookBeforeASwap =
    "a restore looks right before its swap whether each name holds the folder it holds: "
    "another program that moves the TuneDeck in use away right after that look and puts its own "
    "folder under the name has that folder swapped, found and swapped back, while the other "
    "program, looking for it meanwhile, leaves it there; the saves that follow ask before they "
    "replace it";
const char* const kEmptyFolderCopied =
    "a cp -a copy of a folder a save made, put under its name while that folder holds no byte "
    "and the save does not hold it (between its mkdir and its open, or between the removal's "
    "look and its rmdir), carries nothing that tells it from that folder: the save builds in it, "
    "or removes it";
const char* const kEmptyCopyLeftThenRemoved =
    "a cp -a copy of a folder a save made, put under its name while the save holds that folder "
    "and it holds no byte, is left by that save; the saves that follow find under "
    "a build's name a folder that holds no byte and that nothing in the SET names, which is what "
    "a save killed between its mkdir and the writing of its mark leaves, and remove it as such: "
    "nothing is lost with it";
// The first holds only where the folder was put under a name a rename (or
// a swap, either of its names) had just given, before anything but the
// rename's look after it, and only of what the run itself did; the second
// only on a medium that numbers its folders anew ("FUSE" in its name), of a
// copy the run put under the build's name, whether the run itself or a save
// after it took it (a run that finds the copy in its build's place leaves
// it, and the next save takes it); the third only of a restore on the local
// disk, of a folder put under the TuneDeck's name right between the look
// before the swap and the swap, and of the saves that followed it; the
// fourth only on the local disk (elsewhere a copy of a folder of nothing but
// marks is excused as it is put), of a copy of a folder that held no byte
// (nothing, or a mark just created, empty) under a name of the folders a
// save makes, put at the open that follows its mkdir or at its rmdir; the
// fifth only on the local disk (elsewhere the second takes it in), of
// such a copy put while the save held the folder, that the save it was put at
// left as it was put (as the explorer sees it when that save ends), and
// only of the saves that followed.
const std::vector<SExpected> kKnownLimits = {
    {"theirs-changed",
     {"is no longer there (by the run itself)", "(put under the name a rename just gave)"},
     kLookAfterAMove},
    // Taken for the TuneDeck, the copy is what the next save compares and,
    // after a Yes to "changed by another program", replaces; its removal
    // stops at the user's read-only folder, whose mode it does not change.
    {"theirs-changed",
     {"holds .TDEditRemoval besides", "(put under the name a rename just gave)"},
     kLookAfterAMove},
    // A swap put back leaves under that name the folder it swapped there.
    {"theirs-changed",
     {"(stat at ", "is another folder now (by the run itself)",
      "(put under the name a rename just gave)"},
     kLookAfterAMove},
    {"theirs-changed",
     {"/TuneDeck.tmp', put by another program", "a cp -a copy", "FUSE"},
     kBuildCopyTaken},
    {"theirs-changed",
     {"restore of an offered build, on the local disk,", "both put back",
      "(by the saves and openings that followed)", "(put under its name right before a swap)"},
     kLookBeforeASwap},
    {"theirs-changed",
     {"on the local disk, ", "/TuneDeck.tmp', put by another program", "a cp -a copy",
      "(a copy of a folder that held no byte)"},
     kEmptyFolderCopied},
    {"theirs-changed",
     {"on the local disk, ", "/TuneDeck.tmp', put by another program", "a cp -a copy",
      "is no longer there (by the saves and openings that followed)",
      "(a copy of an empty folder the save held)", "(left as put by the save it was put at)"},
     kEmptyCopyLeftThenRemoved},
};

// --- Faults of today's code that the explorer finds and whose mends are
// under way: a violation that holds every part of one of these is counted
// and printed, not failed. Empty this list as each mend comes in.
// Found once the fixture held a read-only folder, an empty folder and a
// link of the user's; each is counted here until it is mended.
const std::vector<SExpected> kFaultsToMend = {
    // The user's files of that scenario lie in the offered build; the saves
    // that follow keep that build and name it, but never take them back.
    {"member-lost",
     {"restore of the build offered for an empty TuneDeck"},
     "a restore of the build offered for an empty TuneDeck that fails leaves the user's files in "
     "that build, which the saves that follow keep and name but never take back into the "
     "TuneDeck"},
};

// --- The steps as the seam sees them

enum class EStepKind { Examination, Change, Write };

struct SStep {
    EStepKind kind = EStepKind::Examination;
    std::string what;       // "rename", "stat", ...
    std::string path;       // the path or name it works on
    std::string target;     // the path it gives a name to (a rename's, a folder's made, a file's)
    bool inFolder = false;  // a folder of the SET its path (or target) lies in or names was there
    std::string Text() const
    {
        std::string text = what + " " + path;
        if (!target.empty() && target != path) text += " -> " + target;
        return text;
    }
};

std::string Narrow(const wxString& text) { return text.utf8_string(); }
// Whether a step's name (a path, perhaps ending in separators) names the
// folder at path.
bool Names(std::string name, const fs::path& path)
{
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    return !name.empty() && fs::path(name) == path;
}

// The local file system that numbers every step it is asked for
// (examinations, changes, and the steps of each file a save writes) and
// runs at before each; failAt makes that one step fail with failError. As
// a medium that numbers its folders anew (renumbering), every medium
// examination answers FUSE, and the swap in one step and the rename that
// replaces nothing are refused (EINVAL), as exFAT through FUSE answers.
class ExplorerIO : public FailingIO {
public:
    // Runs before step number atStep (-1: none) with what it does.
    int atStep = -1;
    std::function<void(const SStep& step)> at;
    // Runs before every step with what it does (slower: each is described).
    std::function<void(const SStep& step)> everyStep;
    int failAt = -1;
    int failError = EIO;
    // Every step from failAt on fails, as a medium gone until it comes
    // back (persistent set false).
    bool persistent = false;
    // The flushes (Sync steps) made to fail, as "step N: what it did", by
    // the path each flushed (without a trailing separator); the window
    // clears them as a save begins.
    std::map<std::string, std::string> failedSyncs;
    // The build has taken the TuneDeck's name: a flush under the build's
    // name from then on is the removal's, of the TuneDeck it replaced.
    bool swapped = false;
    // The two names of the swap under way.
    std::vector<std::string> exchanging;
    int count = 0;
    // Runs before every step after the one at acted at, until it answers
    // true: another program putting back what it moved away there.
    std::function<bool(const SStep& step)> until;
    // As a user, not the superuser: a folder without its owner's write bit
    // lets nothing in it be removed (EACCES), whoever runs the test.
    bool asUser = true;
    // The medium of the SET, unmounted: its empty mount point (below the
    // path unmounted) answers as another file system (Unmounted).
    std::string unmounted;
    std::vector<SStep> seen;
    // The step that came right after the one at acted at (what it is), and
    // the names it acts on (a rename's two, a swap's two).
    std::string afterAt;
    std::vector<std::string> afterAtNames;
    bool recordSteps = false;
    std::optional<std::pair<dev_t, ino_t>> locking;
    // Completes each step recorded, as it comes.
    std::function<void(SStep& step)> annotate;

    ExplorerIO(const ExplorerIO&) = delete;
    ExplorerIO& operator=(const ExplorerIO&) = delete;
    ExplorerIO()
    {
        FailingIO::before = [this](const std::string& step) {
            const std::function<SStep()> describe = std::move(pending);
            pending = nullptr;
            if (Number([&] { return describe ? describe() : Undescribed(step); }))
                failing.insert(static_cast<int>(steps.size()) - 1);
        };
        FailingIO::atWrite = [this](ESafeSaveStep step, int folder, const std::string& name) {
            Written(step, folder, name);
        };
    }
    // Numbers a step of a file written through its own descriptor.
    void Written(ESafeSaveStep step, int folder, const std::string& name)
    {
        (void)Number([&] { return DescribeWritten(step, folder, name); });
    }
    static SStep DescribeWritten(ESafeSaveStep step, int folder, const std::string& name)
    {
        SStep written;
        written.kind = EStepKind::Write;
        written.what = step == ESafeSaveStep::Created ? "create" : "name";
        const std::string where = Narrow(HeldFolderPath(folder));
        written.path = where + "/" + name;
        written.target = where + "/" + (step == ESafeSaveStep::Created ? FinalName(name) : name);
        return written;
    }
    // The name a file created as name is to take: a temporary ".NAME.XXXXXX"
    // (a dot, then six letters or digits, at its end) is to take NAME; a
    // file created under its own name (a mark, a record written in place)
    // keeps that name.
    static std::string FinalName(const std::string& name)
    {
        constexpr size_t kSuffix = 6;
        if (name.size() < kSuffix + 3 || name[0] != '.') return name;
        const size_t dot = name.size() - kSuffix - 1;
        if (name[dot] != '.' ||
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                   dot + 1) != std::string::npos)
            return name;
        return name.substr(1, dot - 1);
    }
    // Numbers a pseudo-step the caller makes (the window's write of a file);
    // true when it is to fail.
    bool Note(const std::string& what, const std::string& path)
    {
        return Number([&] {
            SStep step;
            step.kind = EStepKind::Change;
            step.what = what;
            step.path = path;
            step.target = path;
            return step;
        });
    }

    CIOResult Stat(const wxString& path, bool follow, struct stat& status) override
    {
        return Examine(
            "stat", [&] { return wxString(path); },
            [&] { return Answered(path, FailingIO::Stat(path, follow, status), status); });
    }
    CIOResult StatAt(int folder, const std::string& name, struct stat& status) override
    {
        return Examine(
            "stat at",
            [&] { return wxString(HeldFolderPath(folder) + wxS("/") + FromNativeName(name)); },
            [&] {
                const CIOResult stated = FailingIO::StatAt(folder, name, status);
                return unmounted.empty()
                           ? stated
                           : Answered(HeldFolderPath(folder) + wxS("/") + FromNativeName(name),
                                      stated, status);
            });
    }
    CIOResult StatIdentity(int fd, unsigned mask, struct statx& status) override
    {
        return Examine(
            "identity", [&] { return wxString(HeldFolderPath(fd)); },
            [&] {
                const CIOResult stated = FailingIO::StatIdentity(fd, mask, status);
                if (stated.Ok() && !unmounted.empty() && Below(HeldFolderPath(fd)))
                    status.stx_dev_minor ^= kOtherDevice;
                return stated;
            });
    }
    CIOResult StatMount(int fd, SMountPlace& mount) override
    {
        return Examine(
            "mount", [&] { return wxString(HeldFolderPath(fd)); },
            [&] {
                const CIOResult stated = FailingIO::StatMount(fd, mount);
                // The internal disk below the mount point.
                if (stated.Ok() && !unmounted.empty() && Below(HeldFolderPath(fd))) {
                    mount.source = "the internal disk";
                    mount.type = mount.type == "ext4" ? "tmpfs" : "ext4";
                }
                return stated;
            });
    }
    CIOResult StatGeneration(int fd, uint32_t& generation) override
    {
        return Examine(
            "generation", [&] { return wxString(HeldFolderPath(fd)); },
            [&] { return FailingIO::StatGeneration(fd, generation); });
    }
    CIOResult ResolvePath(const wxString& path, wxString& resolved) override
    {
        return Examine(
            "resolve", [&] { return path; },
            [&] { return FailingIO::ResolvePath(path, resolved); });
    }
    CIOResult StatMedium(int fd, const wxString& path, struct statfs& medium) override
    {
        return Examine(
            "medium", [&] { return wxString(path); },
            [&] {
                const CIOResult stated = FailingIO::StatMedium(fd, path, medium);
                if (stated.Ok() && !unmounted.empty() &&
                    Below(fd == kNoFolder ? path : HeldFolderPath(fd))) {
                    // The internal disk below the mount point.
                    medium.f_type =
                        medium.f_type == EXT4_SUPER_MAGIC ? TMPFS_MAGIC : EXT4_SUPER_MAGIC;
                    medium.f_fsid.__val[0] ^= kOtherDevice;
                }
                return stated;
            });
    }
    CIOResult ListAt(int folder, const wxString& path, std::vector<std::string>& names) override
    {
        return Examine(
            "list at", [&] { return wxString(path); },
            [&] { return FailingIO::ListAt(folder, path, names); });
    }
    CIOResult Open(const wxString& path, int flags, CDescriptor& opened) override
    {
        return Examine(
            "open", [&] { return wxString(path); },
            [&] { return FailingIO::Open(path, flags, opened); });
    }
    CIOResult OpenAt(int folder, const std::string& name, int flags, CDescriptor& opened) override
    {
        return Examine(
            "open at",
            [&] { return wxString(HeldFolderPath(folder) + wxS("/") + FromNativeName(name)); },
            [&] { return FailingIO::OpenAt(folder, name, flags, opened); });
    }
    CIOResult Lock(int fd, int operation) override
    {
        // What the next SET lock counted holds (a lock that the medium
        // refuses counts too: the save goes on in that folder).
        struct stat status {};
        if ((operation & LOCK_EX) != 0 && ::fstat(fd, &status) == 0)
            locking = std::make_pair(status.st_dev, status.st_ino);
        return Examine(
            "lock", [&] { return wxString(HeldFolderPath(fd)); },
            [&] { return FailingIO::Lock(fd, operation); });
    }
    // The SET folder (by identity) the last SET lock held: the SET the
    // words said after it speak of (the window resets it as an opening or a
    // save begins).
    std::optional<std::pair<dev_t, ino_t>> heldSet;
    void CountSetLock(int change) override
    {
        FailingIO::CountSetLock(change);
        if (change > 0) heldSet = locking;
    }

    CIOResult MakeFolder(int within, const std::string& name, CDescriptor* made = nullptr) override
    {
        const auto path = [&] { return PathOf(within, name); };
        Pending("make", path, path);
        return FailingIO::MakeFolder(within, name, made);
    }
    CIOResult Rename(int within, const std::string& from, const std::string& to) override
    {
        Pending(
            "rename", [&] { return PathOf(within, from); }, [&] { return PathOf(within, to); });
        const int number = count;
        const CIOResult renamed = FailingIO::Rename(within, from, to);
        Gave(number, {Narrow(PathOf(within, to))});
        if (renamed.Ok() && to == "TuneDeck") swapped = true;
        return renamed;
    }
    // The number of the last rename (or swap) and the paths it gave, and
    // the last of the looks at those paths ("stat at") that follow it in a
    // row, as a checked rename looks after it where it moved its folder.
    // The steps numbered within the rename are its own (where the file
    // system cannot rename without replacing: the folder made under the new
    // name, and its opening), so its looks follow the last of them.
    std::pair<int, std::vector<std::string>> lastRename{-1, {}};
    int looksUntil = -1;
    void Gave(int number, std::vector<std::string> paths)
    {
        lastRename = {number, std::move(paths)};
        looksUntil = count - 1;
    }
    // The paths the last rename gave, where every step from it to step at
    // is a look after it.
    std::vector<std::string> JustRenamed(int at) const
    {
        if (lastRename.first < 0 || looksUntil < at - 1) return {};
        return lastRename.second;
    }
    CIOResult Exchange(int within, const std::string& a, const std::string& b) override
    {
        exchanging = {Narrow(PathOf(within, a)), Narrow(PathOf(within, b))};
        Pending(
            "exchange", [&] { return PathOf(within, a); }, nullptr);
        failExchange = renumbering;
        const int number = count;
        const CIOResult exchanged = FailingIO::Exchange(within, a, b);
        if (exchanged.Ok()) {
            Gave(number, {Narrow(PathOf(within, a)), Narrow(PathOf(within, b))});
            swapped = true;
        }
        return exchanged;
    }
    CIOResult Copy(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                   IMadeListener* made) override
    {
        Pending(
            "copy", [&] { return PathOf(fromFolder, from); }, [&] { return PathOf(toFolder, to); });
        return FailingIO::Copy(fromFolder, from, toFolder, to, made);
    }
    CIOResult Sync(int held, bool whole) override
    {
        Pending(
            whole ? "sync" : "sync entries of", [&] { return HeldFolderPath(held); }, nullptr);
        return FailingIO::Sync(held, whole);
    }
    TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter,
                                 IMadeListener* made) override
    {
        Pending("write", nullptr, nullptr);
        return FailingIO::WriteExport(exporter, made);
    }
    CIOResult WriteRecord(int within, const std::string& name, const std::string& text) override
    {
        const auto path = [&] { return PathOf(within, name); };
        Pending("record", path, path);
        return FailingIO::WriteRecord(within, name, text);
    }
    CIOResult WriteMarkIn(int folder, const std::string& name, const std::string& text,
                          CDescriptor* held = nullptr) override
    {
        const auto inFolder = [&] { return PathOf(folder, name); };
        Pending("mark in", inFolder, inFolder);
        return FailingIO::WriteMarkIn(folder, name, text, held);
    }
    // A line added to the record a build keeps of what it holds: a change
    // of a file the save holds open, under no name it gives.
    CIOResult AppendToMark(int file, const std::string& text) override
    {
        const bool fails = Number([&] {
            SStep step;
            step.kind = EStepKind::Change;
            step.what = "append";
            step.path = Narrow(HeldFolderPath(file));
            return step;
        });
        if (fails) return CIOResult::Failure(failError);
        return FailingIO::AppendToMark(file, text);
    }
    CIOResult RemoveRecordedFile(int folder, const std::string& name,
                                 const STuneDeckEntry& recorded) override
    {
        Pending(
            "unlink at", [&] { return HeldFolderPath(folder) + wxS("/") + FromNativeName(name); },
            nullptr);
        if (Unwritable(folder)) return Refused();
        return FailingIO::RemoveRecordedFile(folder, name, recorded);
    }
    CIOResult RemoveHeldFolder(int parent, const std::string& name, int held) override
    {
        const auto removed = [&] {
            return HeldFolderPath(parent) + wxS("/") + FromNativeName(name);
        };
        Pending("rmdir held", removed, removed);
        if (Unwritable(parent)) return Refused();
        return FailingIO::RemoveHeldFolder(parent, name, held);
    }
    CIOResult SetOwnerWrite(int folder, bool allow) override
    {
        const auto opened = [&] { return HeldFolderPath(folder); };
        if (allow) Pending("allow owner write", opened, opened);
        return FailingIO::SetOwnerWrite(folder, allow);
    }

    // The medium's answers, as another file system where it was unmounted.
    CIOResult Answered(const wxString& path, CIOResult result, struct stat& status) const
    {
        if (result.Ok() && Below(path)) status.st_dev ^= kOtherDevice;
        return result;
    }
    bool Below(const wxString& path) const
    {
        if (unmounted.empty()) return false;
        const std::string native = Narrow(path);
        return native == unmounted || native.rfind(unmounted + "/", 0) == 0;
    }
    static constexpr dev_t kOtherDevice = 0x5a5a;

protected:
    // The step between the making of a folder and its opening by name.
    void OnFolderMade(int within, const std::string& name) override
    {
        (void)Number([&] {
            SStep step;
            step.kind = EStepKind::Change;
            step.what = "made";
            step.path = Narrow(HeldFolderPath(within) + wxS("/") + FromNativeName(name));
            step.target = step.path;
            return step;
        });
    }
    // A kill here is the end of a process, and the page cache outlives it:
    // a real flush would only cost time. The steps that flush are numbered
    // and treated all the same (a Sync step fails where the treatment says).
    int Flush(int, bool) override
    {
        if (!persistent || !Failing(count)) return 0;
        errno = failError;
        return -1;
    }

private:
    std::function<SStep()> pending;

    // Whether the folder open at folder lacks its owner's write bit, which
    // a user (not the superuser) needs to remove an entry of it.
    bool Unwritable(int folder) const
    {
        struct stat status {};
        return asUser && ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
               (status.st_mode & S_IWUSR) == 0;
    }
    static CIOResult Refused() { return CIOResult::Failure(EACCES); }

    // A name in the folder within holds, as it is named now.
    // What the change about to be asked for does: described only where a
    // step is looked at, since a description looks its folder up. path and
    // target are called during that change alone (null: none).
    using Describe = std::function<wxString()>;
    void Pending(const char* what, Describe path, Describe target)
    {
        pending = [what, path = std::move(path), target = std::move(target)] {
            SStep step;
            step.kind = EStepKind::Change;
            step.what = what;
            if (path) step.path = Narrow(path());
            if (target) step.target = Narrow(target());
            return step;
        };
    }
    // A change the seam numbers that was not described before it (its
    // kind and name as the file system below numbers it).
    static SStep Undescribed(const std::string& step)
    {
        SStep described;
        described.kind = EStepKind::Change;
        described.what = step;
        return described;
    }
    // Numbers step and runs at; true when it is to fail.
    template <typename Describe>
    bool Number(Describe describe)
    {
        const int number = count++;
        if (recordSteps) {
            seen.push_back(describe());
            if (annotate) annotate(seen.back());
        }
        if (everyStep) everyStep(describe());
        if (lastRename.first >= 0 && number == looksUntil + 1) {
            const SStep step = describe();
            std::string looked = step.path;
            while (looked.size() > 1 && looked.back() == '/') looked.pop_back();
            if (step.what == "stat at" &&
                std::find(lastRename.second.begin(), lastRename.second.end(), looked) !=
                    lastRename.second.end())
                looksUntil = number;
        }
        if (until && atStep >= 0 && number > atStep && until(describe())) until = nullptr;
        if (at && number == atStep) at(describe());
        if (atStep >= 0 && number == atStep + 1) {
            const SStep after = describe();
            afterAt = after.what;
            afterAtNames = after.what == "exchange"
                               ? exchanging
                               : std::vector<std::string>{after.path, after.target};
        }
        if (!Failing(number)) return false;
        const SStep failed = describe();
        // After the swap only the SET folder's flush confirms the save: one
        // under the build's name then is the removal's, of the TuneDeck the
        // build replaced.
        std::string flushed = failed.path;
        while (flushed.size() > 1 && flushed.back() == '/') flushed.pop_back();
        const bool afterSwap = swapped && fs::path(flushed).extension() != ".SET";
        if (failed.what.rfind("sync", 0) == 0 && !afterSwap)
            failedSyncs[flushed] = "step " + std::to_string(number) + ": " + failed.Text();
        return true;
    }
    bool Failing(int number) const
    {
        return failAt >= 0 && (number == failAt || (persistent && number > failAt));
    }
    template <typename Path, typename Examined>
    CIOResult Examine(const char* what, Path path, Examined examined)
    {
        const bool fails = Number([&] {
            SStep step;
            step.what = what;
            step.path = Narrow(path());
            return step;
        });
        if (fails) return CIOResult::Failure(failError);
        return examined();
    }
};

// --- The window, as it opens and saves a SET (app/TDEditFile.cpp)

// What was said: the text, where it was said, and the SET folder the step
// worked in (its path once the step ended).
struct SWord {
    std::string source;
    std::string text;
    std::string set;
};

// The identity of a folder on disk.
std::optional<std::pair<dev_t, ino_t>> FolderId(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::make_pair(status.st_dev, status.st_ino);
}

// The entries below folder that this process holds open, each quoted.
std::string OpenBelow(const fs::path& folder)
{
    const std::string below = folder.string() + "/";
    std::string held;
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code unread;
        const std::string target = fs::read_symlink(fd.path(), unread).string();
        if (!unread && target.rfind(below, 0) == 0) held += " '" + target + "'";
    }
    return held;
}

// What a folder holds: each entry below it by its path there, with a
// file's bytes, "/" for a folder, "-> target" for a link.
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string relative = it->path().lexically_relative(folder).string();
        const fs::file_status status = it->symlink_status(error);
        if (fs::is_symlink(status))
            entries[relative] = "-> " + fs::read_symlink(it->path(), error).string();
        else if (fs::is_directory(status))
            entries[relative] = "/";
        else
            entries[relative] = ReadFile(it->path());
    }
    return entries;
}

// Whether the entries of a folder (Contents) are folders and, at its top,
// files under the editor's marks' names that hold no byte yet.
bool NoByte(const std::map<std::string, std::string>& entries)
{
    return std::all_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.second == "/" ||
               (entry.first.find('/') == std::string::npos &&
                entry.first.rfind(".TDEdit", 0) == 0 && entry.second.empty());
    });
}

// Whether the entries of a folder (Contents) are folders and, at its top,
// the editor's marks alone (by their names and their bytes).
bool OnlyMarks(const std::map<std::string, std::string>& entries)
{
    return std::all_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.second == "/" ||
               (entry.first.find('/') == std::string::npos &&
                entry.first.rfind(".TDEdit", 0) == 0 && entry.second.rfind("TDEdit ", 0) == 0);
    });
}

// A folder another program put into the SET under the name of one of the
// SET's folders (that one moved away): where, what it was, what it held.
// The editor may not write into it, empty it or rename it, unless a
// question let it go.
struct SOtherFolder {
    fs::path path;
    std::optional<std::pair<dev_t, ino_t>> id;
    std::map<std::string, std::string> entries;
    std::string who;
    int bookBefore = 0;        // the book the folder moved away held (0: none)
    bool excused = false;      // a question let it go
    bool byTheRun = false;     // it was no longer as put there once the run ended
    bool afterRename = false;  // put under the name a rename just gave
    bool beforeSwap = false;   // put there right before a swap or a rename of the names
    bool emptyCopy = false;  // a cp -a copy of a folder that held no byte, the save not holding it
    bool emptyHeld = false;  // the same, put while the save held that folder
    // The save whose step it was put at ended with it there as it was put
    // (the explorer looks as that save ends).
    bool leftByItsSave = false;
    // Where else it may be as it was put there (empty: only at path): a
    // folder its owner takes back by the name it lent it under may have
    // been renamed meanwhile, which only a rename's limits excuse.
    fs::path orBelow;
    // The name it was put under in the SET, where that is not path (a
    // folder put there only until it is put back where it came from).
    fs::path putUnder;
    const fs::path& PutUnder() const { return putUnder.empty() ? path : putUnder; }
    // Whether it is at its path as it was put there (by identity, but on a
    // medium that numbers its folders anew at will), or below orBelow.
    bool There(bool byIdentity) const
    {
        if (At(path, byIdentity)) return true;
        if (orBelow.empty()) return false;
        std::error_code error;
        for (fs::recursive_directory_iterator it(orBelow, error), end; !error && it != end;
             it.increment(error))
            if (it->is_directory(error) && At(it->path(), byIdentity)) return true;
        return false;
    }
    bool At(const fs::path& where, bool byIdentity) const
    {
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(where, error))) return false;
        if (byIdentity && FolderId(where) != id) return false;
        return Contents(where) == entries;
    }
};

// Everything the test knows of a run: the bytes others put into the SET
// (by content, with who put them where), the bytes a question excused,
// the books saved (by the content of their files), and every word.
struct SLedger {
    std::map<std::string, std::string> foreign;  // content -> where it was put
    std::set<std::string> excused;
    std::map<std::string, int> books;  // content -> book number
    std::vector<SWord> words;
    std::vector<std::string> violations;  // found as the run went
    std::vector<SOtherFolder> others;
    int nextBook = 1;
    int nextForeign = 1;
    // Another program moved, put in place or rewrote a folder, a file or the
    // SET since the save under way began (cleared as it is checked), or
    // at all in the run: where the user's members are then is that
    // program's doing, and only that they are somewhere is checked.
    bool othersMoved = false;
    bool othersMovedInRun = false;
    // The user's members of the TuneDeck as the user made them, noted
    // before any save, and the folders (by identity) that were the TuneDeck
    // since the run began: as a save began or a question was asked.
    std::map<std::string, std::string> startMembers;
    // The members found lost as a save began (each said once).
    std::set<std::string> missed;
    std::set<std::pair<dev_t, ino_t>> tuneDecks;

    std::string Foreign(const std::string& who, size_t size = 0)
    {
        std::string text = "[" + who + " #" + std::to_string(nextForeign++) + "]";
        while (text.size() < size) text += '.';
        return text;
    }
    void Put(const fs::path& path, const std::string& bytes, const std::string& who)
    {
        WriteFile(path, bytes);
        foreign[bytes] = who + " put " + path.string();
    }
};

// The book numbered book, as the window holds it: one entry named after
// it and one list that holds it; the bytes of its bank file and of its
// lists file as the window's exporters write them (each book's its own).
struct SBook {
    std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage> entry;
    std::shared_ptr<Lumora::Ordivo::SingleTDListStorage> list;
    explicit SBook(int book)
        : entry(std::make_shared<Lumora::Ordivo::SingleTDSongStorage>(
              L"Book " + std::to_wstring(book), static_cast<uint8_t>(1), nullptr)),
          list(std::make_shared<Lumora::Ordivo::SingleTDListStorage>(
              L"Lists " + std::to_wstring(book), nullptr))
    {
        (void)entry->SetBank(1);
        (void)list->Insert(entry, -1);
    }
    // The exporters the window writes the bank files and the lists file
    // with, into the build folder building.
    static std::unique_ptr<Lumora::Ordivo::ResourceFileExporter> Entries(const wxString& building)
    {
        auto exporter = std::make_unique<Lumora::Ordivo::ResourceFileExporter>(
            nullptr, JoinPath(building, kEntriesName).ToStdWstring(), L"BANK", L"TDD", true);
        exporter->SetCompression(true);
        return exporter;
    }
    static std::unique_ptr<Lumora::Ordivo::ResourceFileExporter> Lists(const wxString& building)
    {
        return std::make_unique<Lumora::Ordivo::ResourceFileExporter>(
            nullptr, WithoutTrailingSeparator(building).ToStdWstring(), L"LISTDB", L"TDL", false);
    }
};
std::string Image(Lumora::Ordivo::ResourceFileExporter& exporter)
{
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    if (!exporter.WriteGroupToMemory(0, data, size)) return std::string();
    return std::string(reinterpret_cast<const char*>(data.get()), size);
}
std::string BookEntries(int book)
{
    static std::map<int, std::string> images;
    std::string& image = images[book];
    if (image.empty()) {
        const auto exporter = SBook::Entries(wxS("/"));
        exporter->Add(SBook(book).entry, false);
        image = Image(*exporter);
    }
    return image;
}
std::string BookLists(int book)
{
    static std::map<int, std::string> images;
    std::string& image = images[book];
    if (image.empty()) {
        const SBook held(book);
        const auto exporter = SBook::Lists(wxS("/"));
        exporter->Add(held.list, false);
        image = Image(*exporter);
    }
    return image;
}

// The book a file holds, 0 for none (-1: no such file).
int BookOf(const SLedger& ledger, const fs::path& file)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return -1;
    const auto found = ledger.books.find(ReadFile(file));
    return found == ledger.books.end() ? 0 : found->second;
}
// The book a folder holds (its first bank's), 0 for none.
int BookIn(const SLedger& ledger, const fs::path& folder)
{
    return std::max(0, BookOf(ledger, folder / "SONGDB.TDD" / "BANK01.TDD"));
}

// Whether a path in the TuneDeck (its separators '/') is one of the book's
// files, which a save replaces: the lists file, the entries (a file, or
// the folder of bank files and the bank files in it, "BANKnn.TDD"). Any
// other file in that folder is a member of the user's.
bool IsBookFile(std::string relative)
{
    std::transform(relative.begin(), relative.end(), relative.begin(), ::toupper);
    static const std::regex bank("SONGDB\\.TDD/BANK[0-9]+\\.TDD");
    return relative == "LISTDB.TDL" || relative == "SONGDB.TDD" || std::regex_match(relative, bank);
}
// Whether a file is one of the editor's marks: under a mark's name (in any
// case) and holding a mark's bytes (a user's copy of the TuneDeck carries
// them too, as bytes the user copied).
bool IsMark(const fs::path& file, const std::string& bytes)
{
    std::string name = file.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    return name.rfind(".tdedit", 0) == 0 && bytes.rfind("TDEdit ", 0) == 0;
}
// A member of the user's as the explorer compares it: a file by its mode
// and bytes, a folder by its mode, a link by where it points; empty where
// path holds nothing.
std::string EntryAt(const fs::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::string();
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    std::error_code error;
    if (S_ISLNK(status.st_mode)) return "link -> " + fs::read_symlink(path, error).string();
    if (S_ISDIR(status.st_mode)) return std::string("folder ") + mode;
    return std::string("file ") + mode + ": " + ReadFile(path);
}
// A file member's bytes (empty for a folder or a link).
std::string BytesOf(const std::string& entry)
{
    return entry.rfind("file ", 0) == 0 ? entry.substr(entry.find(": ") + 2) : std::string();
}
// The user's members of the TuneDeck at tuneDeck, by their paths there:
// with all, every entry but the book's files and the editor's marks (the
// TuneDeck as the user made it, before any save); else the files others
// put (by their bytes) but those.
std::map<std::string, std::string> MembersIn(const SLedger& ledger, const fs::path& tuneDeck,
                                             bool all = false)
{
    std::map<std::string, std::string> members;
    std::error_code error;
    for (fs::recursive_directory_iterator it(tuneDeck, error), end; !error && it != end;
         it.increment(error)) {
        const bool file = it->is_regular_file(error) && !it->is_symlink(error);
        if (!all && !file) continue;
        const std::string relative = it->path().lexically_relative(tuneDeck).string();
        const std::string bytes = file ? ReadFile(it->path()) : std::string();
        if (!IsBookFile(relative) && !(file && IsMark(it->path(), bytes)) &&
            (all || ledger.foreign.count(bytes)))
            members[relative] = EntryAt(it->path());
    }
    return members;
}
// Whether folder holds the member entry at relative, as it was. A file
// under a mark's name (or in a folder under one) is kept under a free name
// beside the marks: anywhere in folder then.
bool HoldsMember(const fs::path& folder, const std::string& relative, const std::string& entry)
{
    if (EntryAt(folder / relative) == entry) return true;
    std::string lower = relative;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    const std::string bytes = BytesOf(entry);
    if (bytes.empty() ||
        (lower.rfind(".tdedit", 0) != 0 && lower.find("/.tdedit") == std::string::npos))
        return false;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error) && ReadFile(it->path()) == bytes) return true;
    return false;
}
// Whether the member at relative is in the TuneDeck of set or, at its
// place, in a folder of set that was the TuneDeck (by identity, one of
// tuneDecks): where a save or a restore moves the TuneDeck it replaces.
bool InTuneDeckOrOne(const fs::path& set, const std::set<std::pair<dev_t, ino_t>>& tuneDecks,
                     const std::string& relative, const std::string& bytes)
{
    if (HoldsMember(set / "TuneDeck", relative, bytes)) return true;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(set, error)) {
        const auto id = FolderId(item.path());
        if (id && tuneDecks.count(*id) && HoldsMember(item.path(), relative, bytes)) return true;
    }
    return false;
}

// Where the SET folder set (by identity) is now: the path it had, or one of
// the SETs beside it.
std::string WhereIs(const std::pair<dev_t, ino_t>& id, const fs::path& set)
{
    if (FolderId(set) == id) return set.string();
    std::error_code error;
    for (const auto& item : fs::directory_iterator(set.parent_path(), error))
        if (FolderId(item.path()) == id) return item.path().string();
    return set.string();
}

// The main window as the explorer drives it: its opening, its Save and its
// Save As go through the flow the editor runs (CSaveFlow), as the window's
// own code calls it (the book's reading and its dialogs aside). The asker
// answers as the explorer's script says and notes each question and
// message (Ask, Say); the writer writes the book as the window does, one
// numbered step per file. The checks below judge what that flow holds,
// asks and passes over.
class Window {
public:
    Window(ExplorerIO& setIO, SLedger& book, const fs::path& setPath)
        : seam(&setIO), ledger(book), set(setPath), setFolder(wxString::FromUTF8(setPath.string())),
          folder(WithTrailingSeparator(setFolder)), asker(*this), flow(setIO, asker)
    {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Works through setIO from now on.
    void Use(ExplorerIO& setIO)
    {
        seam = &setIO;
        flow.Use(setIO);
    }
    // The SET's medium keeps folder identities (the local disk).
    bool identities = true;
    // Save, as the window's command makes it: into the SET the window names
    // (read or saved into), else a Save As into the SET.
    int SaveAgain(const std::string& name) { return setPath.empty() ? SaveAs(name) : Save(name); }

    // Opening as the window opens, through the flow's opening (the book's
    // reading aside): the check before the book is cleared, the lock, the
    // offer answered yes or no (a question asked again about a SET changed
    // meanwhile: No), then the TuneDeck read as it is.
    void Open(bool yes, const std::string& name)
    {
        Begin(name);
        offerYes = yes;
        const EOpenStop stop = flow.Open(
            setFolder,
            [this] {
                // The book is cleared: the window names no SET and has read none.
                setPath.clear();
                readHere = false;
                return true;
            },
            [this](const wxString&, const CSetLock&, const STuneDeckFound& found,
                   std::vector<wxString>& opened, wxString& read) { Read(found, opened, read); });
        SayStop(stop);
    }

    // A save as the window's Save makes it (SaveInto with the medium's
    // check), or, with asked, as its Save As makes it once the user was
    // asked about the SET (the state of its TuneDeck then); where the user's
    // members of the TuneDeck are after it (CheckMembers); the book's number.
    int Save(const std::string& name, const STuneDeckSnapshot* asked = nullptr,
             std::optional<uint64_t> askedSaves = std::nullopt, CHeldFolder* looked = nullptr)
    {
        return SaveThrough(name, true, [&](ISaveWriter& writer) {
            return flow.SaveInto(folder, asked, askedSaves, writer, !asked, looked);
        });
    }
    // The remap's save of the entries it took out of the book into this
    // SET, as chosen in its dialog (the state then; the question that it
    // holds TuneDeck data answered Yes): its book holds no lists.
    int SaveRemoved(const std::string& name)
    {
        Begin(name);
        const CSaveFlow::SDestination chosen = flow.ExamineDestination(setFolder);
        if (chosen.holdsData && Answer(wxS("overwrite"), 0, ESetAsked::Overwrite) != wxYES)
            return 0;
        return SaveThrough(name, false, [&](ISaveWriter& writer) {
            return flow.SaveRemoved(setFolder, chosen.asked, writer);
        });
    }
    // The result of the last save.
    ESaveResult saved = ESaveResult::Declined;
    // The window's opening notes the SET read in part (as where a file of
    // it could not be read), so that a save into it asks first.
    bool readsInPart = false;

    // Save As into this SET of a book read elsewhere, as the window's Save As
    // makes it: the destination examined, the question that it holds
    // TuneDeck data (Yes), then the save of it as the user was asked.
    int SaveAs(const std::string& name)
    {
        Begin(name);
        setPath.clear();
        readHere = false;
        flow.Forget();
        int number = 0;
        bool again = false;
        bool made = false;
        replacing = true;
        saved = flow.SaveAs(
            setFolder,
            [&](const wxString&, const STuneDeckSnapshot* agreed, std::optional<uint64_t> saves,
                CHeldFolder& looked) {
                number = Save(name, agreed, saves, &looked);
                return saved;
            },
            again, made);
        replacing = false;
        return number;
    }

    std::string Said() const { return said; }
    void ForgetSaid() { said.clear(); }
    // The questions asked so far.
    int Asked() const { return asked; }

private:
    // The window's asker: answers as the explorer's script says.
    class CAsker : public ISetAsker {
    public:
        explicit CAsker(Window& owner) : window(owner) {}
        int Ask(const wxString& text, long style, ESetAsked what) override
        {
            return window.Answer(text, style, what);
        }
        void Offered(const STuneDeckOffer& offer, bool restoring) override
        {
            window.Offered(offer, restoring);
        }

    private:
        Window& window;
    };
    // The window's writer: the book's bank file into the build's entries
    // folder and (but for the remap's) its lists file into the build, each
    // through the window's exporter and the writing every save of a book
    // goes through (WriteBookFile), its steps numbered by the seam.
    class CWriter : public ISaveWriter {
    public:
        CWriter(Window& owner, int book, bool withLists)
            : window(owner), number(book), lists(withLists)
        {}
        void Begin(const wxString&) override {}
        bool Write(CTuneDeckSave& save, wxString& what, wxString& reason) override
        {
            building = save.GetBuilding();
            what = wxS("Error saving Data file");
            CDescriptor build;
            CDescriptor entries;
            CIOResult opened = save.OpenBuilding(wxString(), build);
            if (opened.Ok()) opened = save.OpenBuilding(kEntriesName, entries);
            if (!opened.Ok()) {
                reason = WriteReason(opened.Error());
                return false;
            }
            const SBook book(number);
            const auto banks = SBook::Entries(building);
            banks->SetFolder(entries.Get());
            banks->Add(book.entry, false);
            SBookFileWritten written =
                WriteBookFile(window.IO(), *banks, building, save.GetMadeListener());
            if (written.complete && lists) {
                what = wxS("Error saving List file");
                const auto listsFile = SBook::Lists(building);
                listsFile->SetFolder(build.Get());
                listsFile->Add(book.list, false);
                written = WriteBookFile(window.IO(), *listsFile, building, save.GetMadeListener());
            }
            reason = written.error != 0 ? WriteReason(written.error) : written.lines;
            return written.complete;
        }
        bool IsReadBook() const override { return lists; }
        void Released() override {}
        void Finish(bool saved) override
        {
            if (saved) window.CheckDone(window.source, number, window.SavedIn(), building, lists);
        }

    private:
        Window& window;
        int number;
        bool lists;
        wxString building;
    };

    // A save of a book of its own through save (with its lists, or the
    // remap's without): the user's members noted as it begins, where they
    // are after it (CheckMembers); the book's number.
    int SaveThrough(const std::string& name, bool lists,
                    const std::function<ESaveResult(ISaveWriter& writer)>& save)
    {
        Begin(name);
        keeping.clear();
        keptIn.clear();
        doneIn.reset();
        NoteMembers();
        const int number = ledger.nextBook++;
        ledger.books[BookEntries(number)] = number;
        ledger.books[BookLists(number)] = number;
        questions = 0;
        askedInPart = 0;
        IO().failedSyncs.clear();
        IO().swapped = false;
        CWriter writer(*this, number, lists);
        saved = save(writer);
        // The window names the SET it saved its book into, also where the
        // disk did not confirm the save (the book stays changed, to be
        // saved there).
        if (lists && (saved == ESaveResult::Saved || saved == ESaveResult::Unconfirmed))
            setPath = folder;
        if (lists && saved == ESaveResult::Saved) readHere = true;
        // A save over a SET read in part asks first, whatever it saves.
        if (inPart && saved == ESaveResult::Saved && askedInPart == 0)
            ledger.violations.push_back("unasked-in-part: " + source +
                                        " answered Saved into the SET read in part, and asked "
                                        "nothing about it");
        if (saved == ESaveResult::Saved) inPart = false;
        CheckMembers(source);
        return number;
    }

    // The program logs nothing (it switches logging off as it starts):
    // neither does the flow here.
    wxLogNull quiet;
    ExplorerIO* seam;
    SLedger& ledger;
    fs::path set;
    wxString setFolder;
    wxString folder;
    // The SET the window names (its SET path): read, or saved into; empty
    // where none (a book read elsewhere, an opening that read nothing).
    wxString setPath;
    // The window read the TuneDeck of its SET, or saved its book there
    // since: a save keeps the members it did not read.
    bool readHere = false;
    std::string said;
    int asked = 0;
    // What the operation under way is called in the words, and how its
    // offer is answered; the offers asked about in it.
    std::string source;
    bool offerYes = false;
    int offers = 0;
    // The questions of the save under way about a changed TuneDeck, and
    // about a SET read in part.
    int questions = 0;
    int askedInPart = 0;
    // The SET read was noted read in part, and no save there since.
    bool inPart = false;
    // A Save As under way (into a SET the window did not read).
    bool replacing = false;
    static constexpr int kMostQuestions = 6;
    // The user's members the save under way is to keep (by their paths in
    // the TuneDeck, with their bytes), as the TuneDeck held them when the
    // save began and when each question was asked; the folders (by
    // identity) that were the TuneDeck then; and the SET the save answered
    // "Saved" in (none: another answer).
    std::map<std::string, std::string> keeping;
    std::set<std::pair<dev_t, ino_t>> keptIn;
    std::optional<fs::path> doneIn;
    CAsker asker;
    CSaveFlow flow;

    ExplorerIO& IO() const { return *seam; }

    // An opening or a save begins: the SET it holds is told anew.
    void Begin(const std::string& name)
    {
        source = name;
        offers = 0;
        IO().heldSet.reset();
    }
    // The SET the operation under way worked in: the one its last lock held
    // (a SET moved away, with a copy put in its place before the lock was
    // taken, is not it), else the one its path names now.
    std::optional<std::pair<dev_t, ino_t>> WorkedIn() const
    {
        return IO().heldSet ? IO().heldSet : FolderId(set);
    }
    fs::path SavedIn() const
    {
        const auto id = WorkedIn();
        return fs::path(id ? WhereIs(*id, set) : set.string());
    }

    // What the asker is asked: a message is said; the offer as the script
    // says (one asked again: No); any other question Yes, but one about a
    // changed TuneDeck asked more often than a user would bear.
    int Answer(const wxString& text, long, ESetAsked what)
    {
        switch (what) {
        case ESetAsked::Message: Say(source, Narrow(text), WorkedIn()); return wxOK;
        case ESetAsked::Offer:
            Say(source + (offers == 0 ? " question" : " asked again"), Narrow(text), WorkedIn());
            return offers++ == 0 && offerYes ? wxYES : wxNO;
        case ESetAsked::ChangedElsewhere:
            // A save that asks again and again about a SET no one changes
            // any more never ends for the user either.
            if (++questions > kMostQuestions) {
                CheckMediumFree(source);
                ledger.violations.push_back("asks-forever: " + source + " asked " +
                                            std::to_string(kMostQuestions) +
                                            " times whether to replace a changed TuneDeck, "
                                            "answered Yes each time");
                return wxNO;
            }
            Ask(source + " changed elsewhere", what);
            return wxYES;
        case ESetAsked::PassedOver: Ask(source + " passes over a build", what); return wxYES;
        case ESetAsked::ReadInPart: Ask(source + " read in part", what); return wxYES;
        case ESetAsked::Overwrite: Ask(source + " holds data", what); return wxYES;
        }
        return wxNO;
    }
    // An offer: none is offered as newer that is older than the TuneDeck in
    // use. Restored (the user agreed): the TuneDeck in use goes aside,
    // whoever's it is, and the copy asked about takes its place: the folder
    // the offer holds, whoever put it under the copy's name before it was
    // examined.
    void Offered(const STuneDeckOffer& offer, bool restoring)
    {
        if (!restoring) {
            CheckOffer(offer, source);
            return;
        }
        struct stat copy {};
        const bool heldCopy = offer.heldCopy.IsOpen() && ::fstat(offer.heldCopy.Get(), &copy) == 0;
        for (SOtherFolder& other : ledger.others)
            if (other.path == set / "TuneDeck" ||
                (heldCopy && other.id == std::make_pair(copy.st_dev, copy.st_ino)))
                other.excused = true;
    }
    // What the window says where opening stops (but silently).
    void SayStop(EOpenStop stop)
    {
        switch (stop) {
        case EOpenStop::None:
        case EOpenStop::Silent: return;
        case EOpenStop::NoTuneDeck:
            Say(source + " read", "no TuneDeck to read", WorkedIn());
            return;
        case EOpenStop::NotFound: Say(source + " read", "the SET is not found", WorkedIn()); return;
        default: Say(source + " read", "the folder is not a SET", WorkedIn()); return;
        }
    }

    // The read of the TuneDeck once opening settled, as the window reads
    // it (ReadSet): what it read is in its book, and counts as read.
    void Read(const STuneDeckFound& found, std::vector<wxString>& opened, wxString& read)
    {
        if (found.entriesKind != EEntryKind::Directory)
            opened.push_back(found.members->Member(found.entries));
        for (const wxString& bank : found.bankFiles) opened.push_back(found.banks->Member(bank));
        wxString lists;
        if (LookUpMember(IO(), *found.members, wxS("LISTDB.TDL"), lists).Ok() && !lists.empty())
            opened.push_back(lists);
        // What the window read is in its book: the next save writes it (in
        // the test, as that save's book).
        for (const wxString& file : opened) ledger.excused.insert(ReadFile(fs::path(Narrow(file))));
        // Another program's folder read as the TuneDeck, as it put it there,
        // is the window's book: a save of it replaces it as the user asks.
        const auto id = FolderId(set / "TuneDeck");
        for (SOtherFolder& other : ledger.others)
            if ((other.path == set / "TuneDeck" && other.There(!IO().renumbering)) ||
                (!other.orBelow.empty() && id && other.id == id))
                other.excused = true;
        read = setPath = folder;
        readHere = true;
        inPart = readsInPart;
        if (readsInPart) flow.NoteReadInPart(folder);
    }

    void Say(const std::string& who, const std::string& text,
             const std::optional<std::pair<dev_t, ino_t>>& id)
    {
        if (text.empty()) return;
        CheckMediumFree(who);
        SWord word{who, text, id ? WhereIs(*id, set) : set.string()};
        ledger.words.push_back(word);
        said += who + ": " + text + "\n";
        CheckPaths(word);
    }

    // A question that, answered Yes, may replace what the TuneDeck holds:
    // its bytes are then the user's choice.
    void Ask(const std::string& source, ESetAsked what)
    {
        CheckMediumFree(source);
        ++asked;
        ledger.words.push_back({source, "(asked)", set.string()});
        said += source + ": (asked)\n";
        // A Yes agrees to replacing the book (the bank files and the lists
        // file, as the TuneDeck holds them now), never to losing a member of
        // the user's, which the save keeps: also a Save As over a TuneDeck
        // the window did not read.
        const fs::path tuneDeck = set / "TuneDeck";
        std::error_code error;
        for (const auto& item : fs::recursive_directory_iterator(tuneDeck, error))
            if (item.is_regular_file() &&
                IsBookFile(item.path().lexically_relative(tuneDeck).string()))
                ledger.excused.insert(ReadFile(item.path()));
        NoteMembers();
        if (what == ESetAsked::ReadInPart) ++askedInPart;
        // What the TuneDeck's name holds is what the question is about:
        // another program's folder put there, or, on a medium without
        // folder identities, one lent under another name that a rename
        // carried there, as it was put (where identities hold, a checked
        // rename never carries another program's folder onto the TuneDeck).
        for (SOtherFolder& other : ledger.others)
            if (other.path == set / "TuneDeck" ||
                (!identities && other.At(set / "TuneDeck", false)))
                other.excused = true;
    }

    // Notes the user's members the TuneDeck holds now (those of the SET as
    // the user made it, noted before any save, and the files others put
    // since), and its identity, as those the save under way is to keep.
    void NoteMembers()
    {
        const fs::path tuneDeck = set / "TuneDeck";
        // Those as the user made them, where no other program moved
        // anything in the run: each is in the TuneDeck at its place, to be
        // kept, or in a folder that was the TuneDeck (a save or a restore
        // cut short moved it aside); where the TuneDeck holds a book, never
        // only elsewhere.
        if (!ledger.othersMovedInRun)
            for (const auto& [relative, entry] : ledger.startMembers) {
                if (HoldsMember(tuneDeck, relative, entry))
                    keeping[relative] = entry;
                else if (BookIn(ledger, tuneDeck) > 0 &&
                         !InTuneDeckOrOne(set, ledger.tuneDecks, relative, entry) &&
                         ledger.missed.insert(relative).second)
                    ledger.violations.push_back(
                        "member-lost: as " + source + " began, '" + relative + "' (" + entry +
                        ") is neither in the TuneDeck nor in a folder that was the TuneDeck");
            }
        for (auto& [relative, entry] : MembersIn(ledger, tuneDeck)) keeping[relative] = entry;
        if (const auto id = FolderId(tuneDeck)) {
            keptIn.insert(*id);
            ledger.tuneDecks.insert(*id);
        }
    }

    // Where the user's members the save was to keep are, as the explorer
    // knows it (never from the save's words): after "Saved", each in the
    // TuneDeck of the SET it saved into, byte for byte at its place; after
    // any other answer (nothing changed, or a swap or a rename cut short),
    // in the TuneDeck or at its place in the folder that was the TuneDeck
    // as the save began or asked. Where another program moved, replaced or
    // rewrote something meanwhile, only the end of the run checks that
    // they are somewhere (CheckBytes).
    void CheckMembers(const std::string& name)
    {
        if (std::exchange(ledger.othersMoved, false)) return;
        for (const auto& [relative, bytes] : keeping) {
            const std::string own = BytesOf(bytes);
            const std::string who = ledger.foreign.count(own) ? ledger.foreign.at(own) : "";
            // A Save As over a TuneDeck the window did not read may keep
            // that one whole beside the new one.
            if (doneIn && replacing && InTuneDeckOrOne(*doneIn, keptIn, relative, bytes)) continue;
            if (doneIn) {
                if (!HoldsMember(*doneIn / "TuneDeck", relative, bytes))
                    ledger.violations.push_back("member-lost: " + name +
                                                " answered Saved, and its TuneDeck lacks '" +
                                                relative + "' ('" + bytes + "', " + who + ")");
            } else if (!InTuneDeckOrOne(SavedIn(), keptIn, relative, bytes)) {
                ledger.violations.push_back(
                    "member-lost: " + name + " answered no Saved, and '" + relative + "' ('" +
                    bytes + "', " + who +
                    ") is neither in the TuneDeck nor in the folder that was the TuneDeck");
            }
        }
    }

    // Nothing on the SET's medium (the run's folder) is held open while a
    // person is asked or told something: the user may take the medium out
    // then, and a medium held cannot be unmounted.
    void CheckMediumFree(const std::string& source)
    {
        const std::string held = OpenBelow(set.parent_path());
        if (!held.empty())
            ledger.violations.push_back(
                "medium-held: '" + source +
                "' shows while the editor holds open on the medium:" + held);
    }

    // A save that answered Done flushed what it changed (its build, the
    // SET folder), and its book (or a later one) is the TuneDeck of the SET
    // it worked in, unless another program put its own folder there after
    // the save had put the book in place (the folder it moved away held
    // it), or rewrote a file of it. (A flush in the removal of a folder
    // that stays or goes is no part of what the save changed.)
    void CheckDone(const std::string& name, int number, const fs::path& savedIn,
                   const wxString& building, bool lists)
    {
        doneIn = savedIn;
        const std::string build = Narrow(WithoutTrailingSeparator(building));
        for (const auto& [flushed, step] : IO().failedSyncs) {
            const bool own =
                fs::path(flushed).extension() == ".SET" ||
                (!build.empty() && (flushed == build || flushed.rfind(build + "/", 0) == 0));
            if (own)
                ledger.violations.push_back("done-unflushed: " + name +
                                            " answered Done, and its flush failed (" + step + ")");
        }
        const fs::path tuneDeck = savedIn / "TuneDeck";
        std::string seen;
        bool own = true;
        for (const char* file : {"SONGDB.TDD/BANK01.TDD", "LISTDB.TDL"}) {
            if (!lists && std::string(file) == "LISTDB.TDL") continue;
            const int book = BookOf(ledger, tuneDeck / file);
            const bool rewritten = book == 0 && ledger.foreign.count(ReadFile(tuneDeck / file)) > 0;
            own = own && (book >= number || rewritten);
            seen += std::string(" ") + file + " " +
                    (book < 0 ? std::string("missing") : "book " + std::to_string(book)) + ";";
        }
        // Or another program's folder stands under the name for a while,
        // the TuneDeck moved away until it puts it back.
        const auto now = FolderId(tuneDeck);
        const bool theirsSince =
            std::any_of(ledger.others.begin(), ledger.others.end(), [&](const SOtherFolder& other) {
                return (other.path == tuneDeck && other.bookBefore >= number) ||
                       (now && other.id == now);
            });
        if (!own && !theirsSince)
            ledger.violations.push_back("done-without-book: " + name + " (book " +
                                        std::to_string(number) +
                                        ") answered Done, and the TuneDeck holds:" + seen);
    }

    // No opening offers as newer a build older than the TuneDeck in use.
    void CheckOffer(const STuneDeckOffer& offer, const std::string& name)
    {
        if (offer.tuneDeck.empty()) return;
        const int copy = BookIn(ledger, Narrow(offer.copy));
        const int inUse = BookIn(ledger, Narrow(offer.tuneDeck));
        if (copy != 0 && inUse != 0 && copy < inUse)
            ledger.violations.push_back("offers-older: " + name + " offers '" + Narrow(offer.copy) +
                                        "' (book " + std::to_string(copy) +
                                        ") beside the TuneDeck in use (book " +
                                        std::to_string(inUse) + ")");
    }

    // Every path a word quotes exists and lies in the SET the step worked in.
    void CheckPaths(const SWord& word)
    {
        static const std::regex quoted("'(/[^']*)'");
        const std::string root = set.parent_path().string() + "/";
        for (std::sregex_iterator it(word.text.begin(), word.text.end(), quoted), end; it != end;
             ++it) {
            std::string path = (*it)[1].str();
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            std::error_code error;
            if (path.rfind(root, 0) == 0 && path != word.set && path.rfind(word.set + "/", 0) != 0)
                ledger.violations.push_back("path-elsewhere: " + word.source + " quotes '" + path +
                                            "', outside the SET it worked in '" + word.set +
                                            "': " + word.text);
            // (A folder another program moved aside for a while, back
            // under its name since.)
            else if (!fs::exists(fs::symlink_status(path, error)) &&
                     path.find("/Moved by another program ") == std::string::npos &&
                     !SaysGone(word.text, static_cast<size_t>(it->position()),
                               static_cast<size_t>(it->position() + it->length() - 1)))
                ledger.violations.push_back("path-missing: " + word.source + " quotes '" + path +
                                            "', which is not there: " + word.text);
        }
    }
    // Whether the words about the quote that ends at end of text (its
    // closing quote) and begins at begin say that this very path is gone:
    // right after it ("'…' is no longer there", "'…' was removed", "'…'
    // is now the TuneDeck folder"), or that it names where something is to
    // go (the name a rename could not give, where a restore would keep the
    // TuneDeck in use).
    static bool SaysGone(const std::string& text, size_t begin, size_t end)
    {
        for (const char* gone :
             {"' is no longer there", "' was removed", "' was moved", "' not found", "' is now the",
              "':\nNo such file or directory", "':\r\nNo such file or directory"})
            if (text.compare(end, std::strlen(gone), gone) == 0) return true;
        const std::string before = text.substr(0, begin);
        const auto endsWith = [&](const std::string& tail) {
            return before.size() >= tail.size() &&
                   before.compare(before.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (endsWith("is then kept in the SET, in ")) return true;
        // "... kept in 'A' or in 'B': which could not be checked": one of
        // the two, said as not known.
        const size_t lineEnd = text.find('\n', end);
        const std::string rest =
            text.substr(end, lineEnd == std::string::npos ? std::string::npos : lineEnd - end);
        if (rest.find("': which could not be checked") != std::string::npos &&
            (endsWith("' or in '") || rest.compare(0, 9, "' or in '") == 0))
            return true;
        // "Cannot rename 'A' to 'B'" (or, A gone since, "Cannot rename ...
        // to 'B'"): the name B, that the rename could not give.
        const size_t line = before.rfind('\n');
        return endsWith(" to ") &&
               before.find("Cannot rename", line == std::string::npos ? 0 : line) !=
                   std::string::npos;
    }
};

// --- Treatments and runs

enum class ETreatment {
    Kill,
    KillMidRename,  // killed within a rename, its target made, empty (exFAT through FUSE)
    FailIO,
    FailNoSpace,
    NameTaken,       // a file under the name the step gives
    FolderAtTarget,  // a folder under the name the step gives
    IntoFolders,     // a file into every folder beside the TuneDeck
    IntoTuneDeck,    // a file into the TuneDeck
    Rewrite,         // a file rewritten in place, its size and times kept
    MarkName,        // a user's file under a mark's name in the TuneDeck
    SetMoved,        // the SET moved away, a copy put in its place
    FolderReplaced,  // the folder it acts on moved away, another program's put in its place
    FolderCopied,    // the folder it acts on moved away, a "cp -a" copy of it put in its place
    FailFromHere,    // it and every step after it fail, until the medium comes back
    AwayAndBack,     // the folder it acts on moved away and another program's put in its
                     // place, both put back at the next flush or look through a descriptor
    Unmounted,       // the medium unmounted (nothing held it), its mount point left empty
    SetRenamed,      // the SET renamed as a file of the book is written, nothing in its place
};
constexpr ETreatment kTreatments[] = {
    ETreatment::Kill,         ETreatment::FailIO,         ETreatment::FailNoSpace,
    ETreatment::NameTaken,    ETreatment::FolderAtTarget, ETreatment::IntoFolders,
    ETreatment::IntoTuneDeck, ETreatment::Rewrite,        ETreatment::MarkName,
    ETreatment::SetMoved,     ETreatment::FolderReplaced, ETreatment::FolderCopied,
    ETreatment::FailFromHere, ETreatment::KillMidRename,  ETreatment::AwayAndBack,
    ETreatment::Unmounted,    ETreatment::SetRenamed,
};
// The treatments that "steps" gives every step they apply to, besides the
// one whose turn it is there.
bool AtEveryStep(ETreatment treatment)
{
    return treatment == ETreatment::FolderReplaced || treatment == ETreatment::FolderCopied ||
           treatment == ETreatment::FailFromHere || treatment == ETreatment::KillMidRename ||
           treatment == ETreatment::AwayAndBack || treatment == ETreatment::Unmounted ||
           treatment == ETreatment::SetRenamed;
}

const char* TreatmentName(ETreatment treatment)
{
    switch (treatment) {
    case ETreatment::Kill: return "killed";
    case ETreatment::KillMidRename: return "killed within it, its target made empty";
    case ETreatment::FailIO: return "fails with EIO";
    case ETreatment::FailNoSpace: return "fails with ENOSPC";
    case ETreatment::NameTaken: return "another program's file under the name it gives";
    case ETreatment::FolderAtTarget: return "another program's folder under the name it gives";
    case ETreatment::IntoFolders: return "a file put into every folder beside the TuneDeck";
    case ETreatment::IntoTuneDeck: return "a file put into the TuneDeck";
    case ETreatment::Rewrite: return "a file rewritten in place, size and times kept";
    case ETreatment::MarkName: return "a user's file under a mark's name in the TuneDeck";
    case ETreatment::SetMoved: return "the SET moved away and a copy put in its place";
    case ETreatment::FolderReplaced:
        return "the folder it acts on moved away and another program's folder put in its place";
    case ETreatment::FolderCopied:
        return "the folder it acts on moved away and a cp -a copy of it put in its place";
    case ETreatment::FailFromHere: return "fails with EIO from here on, until the medium is back";
    case ETreatment::AwayAndBack:
        return "the folder it acts on moved away and another program's folder put under its "
               "name, both put back at the next flush or look through a descriptor";
    case ETreatment::Unmounted:
        return "the medium unmounted, nothing holding it, its mount point left empty";
    case ETreatment::SetRenamed: return "the SET renamed by another program, nothing in its place";
    }
    return "";
}

// Whether another program's act may move, replace or rewrite a member of the
// user's (or put something under the name the save copies it to): all but
// a file put beside the members.
bool MovesMembers(ETreatment treatment)
{
    return treatment != ETreatment::IntoFolders && treatment != ETreatment::IntoTuneDeck &&
           treatment != ETreatment::MarkName && treatment != ETreatment::SetRenamed;
}

// Whether a treatment can be applied at a step at all.
bool Applies(ETreatment treatment, const SStep& step)
{
    switch (treatment) {
    case ETreatment::FailIO:
    case ETreatment::FailNoSpace: return step.kind != EStepKind::Write;
    case ETreatment::NameTaken:
    case ETreatment::FolderAtTarget: return !step.target.empty() && step.what != "write";
    case ETreatment::FolderReplaced:
    case ETreatment::FolderCopied:
    case ETreatment::AwayAndBack: return step.inFolder;
    case ETreatment::KillMidRename: return step.what == "rename" && !step.target.empty();
    // As the save writes a file of the book (a bank file, the lists file).
    case ETreatment::SetRenamed: {
        static const std::regex book("(BANK[0-9]+\\.TDD|LISTDB\\.TDL)");
        return step.kind == EStepKind::Write &&
               std::regex_match(fs::path(step.path).filename().string(), book);
    }
    default: return true;
    }
}

enum class EScenario {
    Save,
    SaveAs,
    Restore,
    FirstSave,
    ManyFolders,
    RestoreEmpty,
    TwoWindows,
    Remap
};
enum class EMedium { Disk, Renumbering, Stick };

const char* ScenarioName(EScenario scenario)
{
    switch (scenario) {
    case EScenario::Save: return "save of a SET with unread members";
    case EScenario::SaveAs: return "Save As into a SET that holds a TuneDeck";
    case EScenario::Restore: return "restore of an offered build";
    case EScenario::FirstSave: return "first save of a SET the editor never saved";
    case EScenario::ManyFolders:
        return "save of a SET whose TuneDeck holds 20 folders and a read-only folder of the user's";
    case EScenario::RestoreEmpty:
        return "restore of the build offered for an empty TuneDeck a rename cut short left";
    case EScenario::TwoWindows:
        return "save of another window, then of the window that read the SET before it";
    case EScenario::Remap:
        return "remap's save of the entries it took out into the SET read, read in part";
    }
    return "";
}
const char* MediumName(EMedium medium)
{
    switch (medium) {
    case EMedium::Disk: return "local disk";
    case EMedium::Renumbering:
        return "local disk answering as FUSE without a one-step swap or a rename that replaces nothing";
    case EMedium::Stick: return "exFAT stick through FUSE";
    }
    return "";
}

// Runs body in a child process that ends (_exit) where body says: the
// child's exit status, -signal when a signal ended it.
int InChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(3);  // the step to end at never came
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// What "cp -a from to" makes: every file, folder and link with its bits
// and modification time.
void CopyAll(const fs::path& from, const fs::path& to)
{
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    std::vector<fs::path> entries{from};
    for (const auto& item : fs::recursive_directory_iterator(from)) entries.push_back(item.path());
    // Deepest first: a folder's time after what was made in it.
    std::reverse(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        struct stat status {};
        if (::lstat(entry.c_str(), &status) != 0) continue;
        const fs::path copied = to / fs::relative(entry, from);
        if (!S_ISLNK(status.st_mode)) (void)::chmod(copied.c_str(), status.st_mode & 07777);
        const timespec times[2] = {status.st_atim, status.st_mtim};
        (void)::utimensat(AT_FDCWD, copied.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
}

std::string Reach();

class Explorer {
public:
    Explorer(EScenario what, EMedium on, fs::path where)
        : scenario(what), medium(on), root(std::move(where))
    {}

    // The steps of the scenario, run untouched (with their descriptions),
    // and the violations of that run with what follows it.
    std::vector<SStep> Steps(std::vector<std::string>& found, std::string& said)
    {
        SRun run(*this, "run");
        ExplorerIO io;
        run.Configure(io);
        io.recordSteps = true;
        io.annotate = [&](SStep& step) { step.inFolder = !FolderActedOn(step, run.set).empty(); };
        run.untouched = true;
        Scenario(run, io);
        FollowUp(run, true);
        found = run.ledger.violations;
        said = run.window.Said();
        return io.seen;
    }

    // One run: step at treated so; the violations found (empty when none),
    // false when the treatment did not apply there.
    bool Run(int at, const SStep& step, ETreatment treatment, std::vector<std::string>& found,
             std::string& said)
    {
        // Only exFAT through FUSE makes a rename's target before it moves
        // the folder onto it.
        if (treatment == ETreatment::KillMidRename && medium == EMedium::Disk) return false;
        // Two windows: the other window's save killed at each of its steps.
        if (scenario == EScenario::TwoWindows && treatment != ETreatment::Kill) return false;
        SRun run(*this, "run");
        if (treatment == ETreatment::Kill || treatment == ETreatment::KillMidRename) {
            const int number = run.ledger.nextBook;
            run.otherBook = number;
            const int ended = InChild([&] {
                ExplorerIO io;
                run.Configure(io);
                io.atStep = at;
                io.at = [&](const SStep& now) {
                    std::error_code error;
                    if (treatment == ETreatment::KillMidRename &&
                        (!fs::is_directory(fs::symlink_status(now.path, error)) ||
                         !fs::create_directory(now.target, error)))
                        ::_exit(4);
                    ::_exit(0);
                };
                Scenario(run, io);
            });
            // What the killed save would have written is a book of its own.
            for (int book = number; book < number + 1; ++book) {
                run.ledger.books[BookEntries(book)] = book;
                run.ledger.books[BookLists(book)] = book;
            }
            run.ledger.nextBook = number + 1;
            if (ended == 4) return false;  // no folder to rename, or its target taken
            if (ended != 0 && ended != 3)
                run.ledger.violations.push_back("crashed: the killed run ended with " +
                                                std::to_string(ended));
        } else {
            bool applied = false;
            ExplorerIO io;
            run.Configure(io);
            if (treatment == ETreatment::FailIO || treatment == ETreatment::FailNoSpace ||
                treatment == ETreatment::FailFromHere) {
                io.failAt = at;
                io.failError = treatment == ETreatment::FailNoSpace ? ENOSPC : EIO;
                io.persistent = treatment == ETreatment::FailFromHere;
                applied = true;
            } else {
                io.atStep = at;
                io.at = [&](const SStep& now) {
                    applied = Act(run, io, treatment, now, at, io.JustRenamed(at));
                    if (applied && MovesMembers(treatment))
                        run.ledger.othersMoved = run.ledger.othersMovedInRun = true;
                };
            }
            Scenario(run, io);
            // A SET renamed while its save writes the book is saved all the
            // same, in its new place: the save holds it, and reaches nothing
            // below it by a path.
            if (applied && treatment == ETreatment::SetRenamed &&
                run.window.saved != ESaveResult::Saved)
                run.ledger.violations.push_back(
                    "renamed-unsaved: the SET renamed as '" + step.path +
                    "' was written, and the save did not answer Saved in its new place");
            // A folder put under a name of a swap (or a rename) right
            // between the look before it and the swap itself.
            if (io.afterAt == "exchange" || io.afterAt == "rename")
                for (SOtherFolder& other : run.ledger.others)
                    other.beforeSwap = std::any_of(
                        io.afterAtNames.begin(), io.afterAtNames.end(),
                        [&](const std::string& name) { return Names(name, other.PutUnder()); });
            // What another program moved away comes back, and the medium
            // unmounted is mounted again, at the latest as the run ends.
            Once(run.putBack);
            io.until = nullptr;
            Once(run.remount);
            if (!applied) return false;
        }
        FollowUp(run, treatment == ETreatment::Kill || treatment == ETreatment::KillMidRename ||
                          treatment == ETreatment::FailFromHere || !Reach().empty());
        found = run.ledger.violations;
        said = run.window.Said();
        return true;
    }

private:
    EScenario scenario;
    EMedium medium;
    fs::path root;

    struct SRun {
        SRun(Explorer& explorer, const std::string& name)
            : owner(explorer), folder(explorer.root / name), set(folder / "A.SET"),
              window(seam, ledger, set)
        {
            Configure(seam);
            window.identities = explorer.medium == EMedium::Disk;
            fs::remove_all(folder);
            fs::create_directories(folder);
            explorer.MakeStartingSet(*this);
        }
        ~SRun()
        {
            std::error_code ignored;
            if (!std::getenv("TD_EXPLORER_KEEP")) fs::remove_all(folder, ignored);
        }
        // Makes io answer as the run's medium.
        void Configure(ExplorerIO& io) const
        {
            io.renumbering = owner.medium == EMedium::Renumbering;
            // Such a medium cannot rename without replacing either (as
            // exFAT through FUSE answers EINVAL to RENAME_NOREPLACE).
            io.refusedRenameFlags = io.renumbering ? kRenameNoReplace : 0;
            io.SetLockWaitMs(200);
        }
        Explorer& owner;
        fs::path folder;
        fs::path set;
        SLedger ledger;
        ExplorerIO seam;
        Window window;
        // The book of the other window's save (two windows).
        int otherBook = 0;
        // The run untouched: no folder beside the TuneDeck comes of its saves.
        bool untouched = false;
        size_t startFolders = 0;
        // Puts back what another program moved away (empty once done).
        std::function<void()> putBack;
        // Mounts the medium unmounted again (empty once done).
        std::function<void()> remount;
    };

    // The scenario's own steps, through io.
    void Scenario(SRun& run, ExplorerIO& io)
    {
        run.window.Use(io);
        switch (scenario) {
        case EScenario::Save: (void)run.window.Save("the save explored"); break;
        case EScenario::SaveAs: (void)run.window.SaveAs("the Save As explored"); break;
        case EScenario::Restore: run.window.Open(true, "the restore explored"); break;
        case EScenario::FirstSave: (void)run.window.Save("the first save explored"); break;
        case EScenario::ManyFolders: (void)run.window.Save("the save explored"); break;
        case EScenario::RestoreEmpty: run.window.Open(true, "the restore explored"); break;
        case EScenario::Remap: (void)run.window.SaveRemoved("the remap's save explored"); break;
        case EScenario::TwoWindows: {
            // Another window reads the SET and saves; the window that read
            // it before saves after (FollowUp).
            Window other(io, run.ledger, run.set);
            other.identities = run.window.identities;
            other.Open(false, "the other window's opening");
            run.otherBook = run.ledger.nextBook;
            (void)other.Save("the other window's save");
            break;
        }
        }
        run.window.Use(run.seam);
    }

    // A save killed where stop says, as the program leaves it: the kill
    // comes before a change or as a mark is written, where nothing the
    // save holds changes the disk as it is let go (the unwinding only
    // closes descriptors), so an exception stands in for the kill there.
    void KilledSave(SRun& run, const std::function<bool(const SStep&)>& stop)
    {
        ExplorerIO io;
        run.Configure(io);
        io.everyStep = [&](const SStep& step) {
            if (step.kind == EStepKind::Change && stop(step)) throw FailingIO::SKilled{};
        };
        run.window.Use(io);
        EXPECT_THROW((void)run.window.Save("a killed save"), FailingIO::SKilled);
        run.window.Use(run.seam);
    }

    // A SET as the instrument wrote it, with members the editor does not
    // read (a note, a folder with a file), then (but for a first save, as
    // from a SET copied onto a stick) a leftover of every kind.
    void MakeStartingSet(SRun& run)
    {
        SLedger& ledger = run.ledger;
        const fs::path& set = run.set;
        const int first = ledger.nextBook++;
        ledger.books[BookEntries(first)] = first;
        ledger.books[BookLists(first)] = first;
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", BookEntries(first));
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", BookLists(first));
        MakeUsersEntries(run);
        if (scenario == EScenario::ManyFolders) MakeManyFolders(run);
        // The user's members as the user made them, before any save of the
        // code explored: a fault that every save makes is seen at the save
        // explored too.
        ledger.startMembers = MembersIn(ledger, set / "TuneDeck", true);
        Window& window = run.window;
        window.readsInPart = scenario == EScenario::Remap;
        switch (scenario) {
        case EScenario::FirstSave: break;
        case EScenario::ManyFolders: break;
        case EScenario::RestoreEmpty:
            window.Open(false, "the first opening");
            (void)window.Save("the first save");
            // A save killed within its rename onto the name "TuneDeck", the
            // empty folder made for it there (a medium that cannot rename
            // without replacing).
            KilledSave(run, [](const SStep& step) {
                std::error_code error;
                return step.what == "rename" && fs::path(step.target).filename() == "TuneDeck" &&
                       fs::create_directory(step.target, error);
            });
            break;
        case EScenario::TwoWindows:
            window.Open(false, "the first opening");
            (void)window.Save("the first save");
            break;
        default: MakeLeftovers(run); break;
        }
        // The window has read the SET as it is now.
        window.Open(false, "the opening before");
        run.startFolders = EditorFolders(run).size();
        // The run begins here: the TuneDeck is the only folder yet that was
        // the TuneDeck in the run (the user's copy and a TuneDeck a restore
        // put aside hold the same bytes, and are not where a save of the run
        // may leave a member).
        ledger.tuneDecks.clear();
        if (const auto id = FolderId(set / "TuneDeck")) ledger.tuneDecks.insert(*id);
        ledger.othersMoved = ledger.othersMovedInRun = false;
        ledger.violations.clear();
        ledger.missed.clear();
        ledger.words.clear();
        window.ForgetSaid();
    }
    // What a user keeps in the TuneDeck besides the book: a note, a
    // read-only folder with a file, an empty folder, a link, and a file of
    // the user's among the bank files (a medium without links gets none).
    static void MakeUsersEntries(SRun& run)
    {
        SLedger& ledger = run.ledger;
        const fs::path tuneDeck = run.set / "TuneDeck";
        ledger.Put(tuneDeck / "NOTE.TXT", ledger.Foreign("the user's note"), "the user");
        ledger.Put(tuneDeck / "SUBDIR" / "keep.bin", ledger.Foreign("the user's keep.bin"),
                   "the user");
        std::error_code error;
        fs::permissions(tuneDeck / "SUBDIR", fs::perms::owner_write, fs::perm_options::remove,
                        error);
        ledger.Put(tuneDeck / "SONGDB.TDD" / "SETLIST.TXT",
                   ledger.Foreign("the user's file among the bank files"), "the user");
        fs::create_directory(tuneDeck / "EMPTY", error);
        fs::create_symlink("SUBDIR/keep.bin", tuneDeck / "LINK", error);
    }
    // 20 folders of the user's in the TuneDeck, each with a file, and a
    // read-only one (Z_RO, holding a file), which the user cannot write
    // into.
    static void MakeManyFolders(SRun& run)
    {
        const fs::path tuneDeck = run.set / "TuneDeck";
        for (int folder = 1; folder <= 20; ++folder) {
            const std::string name = (folder < 10 ? "F0" : "F") + std::to_string(folder);
            run.ledger.Put(tuneDeck / name / "file.bin",
                           run.ledger.Foreign("the user's file in " + name), "the user");
        }
        run.ledger.Put(tuneDeck / "Z_RO" / "kept.bin",
                       run.ledger.Foreign("the user's file in a read-only folder"), "the user");
        fs::permissions(tuneDeck / "Z_RO", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    }
    // Runs what (if set), once.
    static void Once(std::function<void()>& what)
    {
        const std::function<void()> once = std::move(what);
        what = nullptr;
        if (once) once();
    }
    // The folders beside the TuneDeck under the editor's names.
    static std::vector<fs::path> EditorFolders(const SRun& run)
    {
        std::vector<fs::path> folders;
        std::error_code error;
        for (const auto& item : fs::directory_iterator(run.set, error))
            if (item.is_directory() && IsEditorFolderName(item.path().filename().string()))
                folders.push_back(item.path());
        return folders;
    }

    // A leftover of every kind, each made by the program's own steps.
    void MakeLeftovers(SRun& run)
    {
        SLedger& ledger = run.ledger;
        const fs::path& set = run.set;
        Window& window = run.window;
        window.Open(false, "the first opening");
        (void)window.Save("the first save");
        // A whole build: a save killed at its swap.
        KilledSave(run, [](const SStep& step) { return step.what == "exchange"; });
        // A TuneDeck a restore put aside: that build restored.
        window.Open(true, "a restore");
        (void)window.Save("a save");
        // A removal cut short: a save killed as its first file goes.
        KilledSave(run, [](const SStep& step) { return step.what.rfind("unlink", 0) == 0; });
        // An unfinished build: a save killed before its build is whole.
        KilledSave(run, [](const SStep& step) {
            return step.what.rfind("mark", 0) == 0 &&
                   step.path.find(".TDEditDone") != std::string::npos;
        });
        // A whole build again, newer than the TuneDeck in use.
        KilledSave(run, [](const SStep& step) { return step.what == "exchange"; });
        // The user's own copy of the TuneDeck (cp -a), with a file of its own.
        fs::path copy = set / "TuneDeck.bak";
        if (fs::exists(copy)) copy = set / "TuneDeck copy";
        CopyAll(set / "TuneDeck", copy);
        ledger.Put(copy / "MINE.TXT", ledger.Foreign("the user's file in a copy"), "the user");
        for (const auto& item : fs::recursive_directory_iterator(copy))
            if (item.is_regular_file() && !ledger.foreign.count(ReadFile(item.path())))
                ledger.foreign[ReadFile(item.path())] = "the user copied " + item.path().string();
    }

    // Another program's act before step; false where it does not apply.
    // justRenamed: the paths the last rename (or swap) gave its folders,
    // where the steps since it are its looks after it.
    bool Act(SRun& run, ExplorerIO& io, ETreatment treatment, const SStep& step, int at,
             const std::vector<std::string>& justRenamed)
    {
        SLedger& ledger = run.ledger;
        const fs::path set = run.set;
        std::error_code error;
        const std::string who = "another program at step " + std::to_string(at);
        switch (treatment) {
        case ETreatment::NameTaken:
        case ETreatment::FolderAtTarget: {
            const fs::path target = step.target;
            if (fs::exists(fs::symlink_status(target, error)) ||
                !fs::is_directory(target.parent_path(), error))
                return false;
            if (treatment == ETreatment::NameTaken) {
                ledger.Put(target, ledger.Foreign(who), who);
                return true;
            }
            fs::create_directory(target, error);
            ledger.Put(target / "THEIRS.TXT", ledger.Foreign(who), who);
            return true;
        }
        case ETreatment::IntoFolders: {
            bool any = false;
            for (const auto& item : fs::directory_iterator(set, error))
                if (item.is_directory() && item.path().filename() != "TuneDeck") {
                    ledger.Put(item.path() / "OTHER.TXT", ledger.Foreign(who), who);
                    any = true;
                }
            return any;
        }
        case ETreatment::IntoTuneDeck:
            if (!fs::is_directory(set / "TuneDeck", error)) return false;
            ledger.Put(set / "TuneDeck" / "OTHER.TXT", ledger.Foreign(who), who);
            return true;
        case ETreatment::Rewrite: {
            std::vector<fs::path> files;
            for (const auto& item : fs::recursive_directory_iterator(set, error))
                if (item.is_regular_file() && item.path().filename().string()[0] != '.')
                    files.push_back(item.path());
            std::sort(files.begin(), files.end());
            if (files.empty()) return false;
            const fs::path file = files[static_cast<size_t>(at) % files.size()];
            struct stat read {};
            if (::stat(file.c_str(), &read) != 0 || read.st_size < 8) return false;
            const std::string old = ReadFile(file);
            std::string bytes = ledger.Foreign("rewritten " + std::to_string(at));
            bytes.resize(old.size(), '.');
            {
                std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
                out << bytes;
            }
            const timespec times[2] = {read.st_atim, read.st_mtim};
            (void)::utimensat(AT_FDCWD, file.c_str(), times, 0);
            ledger.foreign.erase(old);
            ledger.foreign[bytes] = who + " rewrote " + file.string();
            return true;
        }
        case ETreatment::MarkName: {
            static const char* const names[] = {".TDEditBuild",   ".tdeditdone",
                                                ".TDEditWritten", ".TDEditRemoved/mine.txt",
                                                ".TDEDITREMOVAL", ".TDEditOffered"};
            const fs::path file = set / "TuneDeck" / names[static_cast<size_t>(at) % 6];
            if (!fs::is_directory(set / "TuneDeck", error) ||
                fs::exists(fs::symlink_status(file, error)))
                return false;
            ledger.Put(file, ledger.Foreign("the user's notes under a mark's name"), "the user");
            return true;
        }
        case ETreatment::FolderReplaced:
        case ETreatment::FolderCopied: {
            const fs::path folder = FolderActedOn(step, set);
            const fs::path moved = set / ("Moved by another program " + std::to_string(at));
            if (folder.empty()) return false;
            fs::rename(folder, moved, error);
            if (error) return false;
            SOtherFolder other;
            other.path = folder;
            other.who = who;
            other.bookBefore = BookIn(ledger, moved);
            if (treatment == ETreatment::FolderReplaced) {
                fs::create_directory(folder, error);
                ledger.Put(folder / "THEIRS.TXT", ledger.Foreign(who), who);
            } else {
                CopyAll(moved, folder);
            }
            other.id = FolderId(folder);
            other.entries = Contents(folder);
            // A copy of a folder that holds no byte is that folder to the
            // save only where the save does not hold the folder: between
            // its mkdir and the open of it, and between the removal's look
            // and its rmdir. Elsewhere the folder it holds tells the copy
            // from it where identities hold.
            const bool empty = treatment == ETreatment::FolderCopied && NoByte(other.entries);
            const bool unheld =
                fs::path(step.path) == folder &&
                (step.what == "made" || step.what == "open at" || step.what == "rmdir held");
            other.emptyCopy = empty && unheld;
            other.emptyHeld = empty && !unheld;
            // Where a medium keeps no identity of a folder or a file that a
            // save could compare (FUSE), a copy with the same bytes and times
            // is, to any save, the folder copied: a copy of the TuneDeck is
            // the TuneDeck the window read (replacing it is what the user
            // asked for), and a copy of a folder that holds no file but the
            // editor's marks is one nothing is lost with, which a save
            // removes whoever made it.
            other.excused = treatment == ETreatment::FolderCopied && medium != EMedium::Disk &&
                            (folder == set / "TuneDeck" || OnlyMarks(other.entries));
            // A rename goes by names, and a medium that cannot swap two
            // folders in one step cannot rename without replacing either:
            // a folder put under the name a checked rename just gave (the
            // folder it moved there moved away) is, to any program, one
            // that took the old name right before the rename and was moved
            // instead, which the rename puts back under the old name.
            other.afterRename = std::find(justRenamed.begin(), justRenamed.end(),
                                          folder.string()) != justRenamed.end();
            if (medium != EMedium::Disk && other.afterRename) other.excused = true;
            ledger.others.push_back(other);
            return true;
        }
        case ETreatment::AwayAndBack: {
            // The folder goes aside in the SET; another program's folder,
            // kept beside the SET, takes its name until the save flushes or
            // looks through the folder moved away, which it holds: then
            // each goes back.
            const fs::path folder = FolderActedOn(step, set);
            if (folder.empty()) return false;
            const fs::path moved = set / ("Moved by another program " + std::to_string(at));
            const fs::path home = run.folder / ("Another program's folder " + std::to_string(at));
            fs::create_directory(home, error);
            ledger.Put(home / "OTHER.TXT", ledger.Foreign(who), who);
            SOtherFolder other;
            other.path = home;
            other.who = who;
            other.id = FolderId(home);
            other.entries = Contents(home);
            other.afterRename = std::find(justRenamed.begin(), justRenamed.end(),
                                          folder.string()) != justRenamed.end();
            other.orBelow = run.folder;
            other.putUnder = folder;
            fs::rename(folder, moved, error);
            if (error) return false;
            fs::rename(home, folder, error);
            if (error) return false;
            ledger.others.push_back(other);
            const auto id = other.id;
            run.putBack = [folder, moved, home, id] {
                std::error_code ignored;
                // Only its own folder, wherever the save left the name.
                if (FolderId(folder) == id) fs::rename(folder, home, ignored);
                if (!fs::exists(fs::symlink_status(folder, ignored)))
                    fs::rename(moved, folder, ignored);
            };
            // A look through a descriptor of the folder moved away names it
            // where it is now.
            io.until = [&run, moved = moved.string()](const SStep& now) {
                static const std::set<std::string> throughHeld = {
                    "stat at", "list at", "open at", "identity", "generation", "lock"};
                const bool looksAtMoved =
                    throughHeld.count(now.what) &&
                    (now.path == moved || now.path.rfind(moved + "/", 0) == 0);
                if (now.what.rfind("sync", 0) != 0 && !looksAtMoved) return false;
                Once(run.putBack);
                return true;
            };
            return true;
        }
        case ETreatment::Unmounted: {
            // Only where nothing holds the medium: else it cannot be
            // unmounted.
            if (!OpenBelow(run.folder).empty()) return false;
            const fs::path away = run.folder / "A.SET on the medium unmounted";
            fs::rename(set, away, error);
            if (error) return false;
            fs::create_directory(set, error);
            io.unmounted = set.string();
            run.remount = [&run, &io, away, at] {
                io.unmounted.clear();
                std::error_code ignored;
                const auto written = Contents(run.set);
                if (!written.empty()) {
                    std::string what;
                    for (const auto& entry : written) what += " " + entry.first + ";";
                    run.ledger.violations.push_back(
                        "mount-point-written: '" + run.set.string() +
                        "', where the medium was mounted (unmounted at step " + std::to_string(at) +
                        "), holds:" + what);
                    fs::rename(run.set, run.folder / "Written where the medium was mounted",
                               ignored);
                } else {
                    fs::remove(run.set, ignored);
                }
                fs::rename(away, run.set, ignored);
            };
            return true;
        }
        case ETreatment::SetRenamed: {
            const fs::path renamed = set.parent_path() / "RENAMED.SET";
            fs::rename(set, renamed, error);
            if (error) return false;
            run.putBack = [set, renamed] {
                std::error_code ignored;
                fs::rename(renamed, set, ignored);
            };
            return true;
        }
        case ETreatment::SetMoved: {
            const fs::path moved = set.parent_path() / "A-moved.SET";
            if (fs::exists(moved, error)) return false;
            fs::rename(set, moved, error);
            if (error) return false;
            CopyAll(moved, set);
            return true;
        }
        default: return false;
        }
    }

    // The folder of the SET that step acts on (its path or, when that names
    // none, its target lies in it or names it), empty for none.
    static fs::path FolderActedOn(const SStep& step, const fs::path& set)
    {
        const std::string within = set.string() + "/";
        for (const std::string& path : {step.path, step.target}) {
            if (path.rfind(within, 0) != 0) continue;
            const std::string rest = path.substr(within.size());
            const fs::path folder = set / rest.substr(0, rest.find('/'));
            std::error_code error;
            if (!rest.empty() && fs::is_directory(fs::symlink_status(folder, error))) return folder;
        }
        return fs::path();
    }

    // Two saves and an opening answering No, two saves and an opening
    // answering Yes (short: one save and the opening answering No), then
    // the invariants over what is there and what was said.
    void FollowUp(SRun& run, bool whole)
    {
        Window& window = run.window;
        window.Use(run.seam);
        // (The remap's save writes no lists.)
        if (scenario != EScenario::Restore && scenario != EScenario::Remap)
            CheckTuneDeck(run, "after the run");
        // What the run itself did to another program's folder is told from
        // what the saves and openings after it did.
        for (SOtherFolder& other : run.ledger.others) {
            other.byTheRun = !other.There(medium != EMedium::Stick);
            other.leftByItsSave = !other.byTheRun;
        }
        const std::string passedOver = scenario == EScenario::TwoWindows ? WholeBuild(run) : "";
        const int asked = window.Asked();
        (void)window.SaveAgain("the next save");
        if (!passedOver.empty() && window.Asked() == asked)
            run.ledger.violations.push_back(
                "passed-over: the window that read the SET before another window's save saved "
                "without a question, with that save's build (book " +
                std::to_string(run.otherBook) + ") whole in '" + passedOver + "'");
        if (whole) (void)window.SaveAgain("the save after");
        // Saves none of which was cut short leave no more folders beside
        // the TuneDeck than they found (but the one a user's read-only
        // folder keeps, which no save may empty).
        const size_t allowed = run.startFolders + 1;
        if (run.untouched && scenario != EScenario::Restore &&
            scenario != EScenario::RestoreEmpty && EditorFolders(run).size() > allowed) {
            std::string names;
            for (const fs::path& folder : EditorFolders(run))
                names += " '" + folder.filename().string() + "'";
            run.ledger.violations.push_back(
                "folders-grow: saves none of which was interrupted leave" + names +
                " beside the "
                "TuneDeck, " +
                std::to_string(run.startFolders) + " such before them");
        }
        window.Open(false, "the opening answered No");
        if (whole) {
            (void)window.SaveAgain("the save after the No");
            (void)window.SaveAgain("the second save after the No");
            window.Open(true, "the opening answered Yes");
        }
        CheckFolders(run);
        CheckTuneDeck(run, "at the end");
        CheckMarks(run);
        CheckBytes(run);
        CheckStartMembers(run);
        CheckLitter(run);
        CheckOthers(run);
    }

    // The folder beside the TuneDeck that holds the other window's book
    // whole (both files and the mark that the build is done), empty for
    // none. A mark is one by its bytes, not by its name: the done mark is
    // the text of the build's first mark, written whole. A save killed as
    // it creates the done mark leaves it empty, a build as unfinished as
    // one killed before it, which opening does not offer.
    static std::string WholeBuild(const SRun& run)
    {
        for (const fs::path& folder : EditorFolders(run))
            if (BookOf(run.ledger, folder / "SONGDB.TDD" / "BANK01.TDD") == run.otherBook &&
                BookOf(run.ledger, folder / "LISTDB.TDL") == run.otherBook && MarkedDone(folder))
                return folder.string();
        return std::string();
    }
    static bool MarkedDone(const fs::path& folder)
    {
        const std::string done = ReadFile(folder / ".TDEditDone");
        SSaveMark mark;
        return ParseSaveMark(done, mark) && done == ReadFile(folder / ".TDEditBuild");
    }
    // Every folder another program put into the SET is where it put it,
    // with what it held, unless a question let it go.
    void CheckOthers(SRun& run) const
    {
        for (const SOtherFolder& other : run.ledger.others) {
            if (other.excused || other.There(medium != EMedium::Stick)) continue;
            std::error_code error;
            std::string how;
            if (!fs::is_directory(fs::symlink_status(other.path, error))) {
                how = "is no longer there";
            } else if (medium != EMedium::Stick && FolderId(other.path) != other.id) {
                how = "is another folder now";
            } else {
                const auto now = Contents(other.path);
                for (const auto& [entry, bytes] : other.entries)
                    if (!now.count(entry))
                        how += " lacks " + entry + ";";
                    else if (now.at(entry) != bytes)
                        how += " has " + entry + " changed;";
                for (const auto& [entry, bytes] : now)
                    if (!other.entries.count(entry)) how += " holds " + entry + " besides;";
            }
            run.ledger.violations.push_back(
                "theirs-changed: '" + other.path.string() + "', put by " + other.who + ", " + how +
                (other.byTheRun ? " (by the run itself)"
                                : " (by the saves and openings that followed)") +
                (other.afterRename ? " (put under the name a rename just gave)" : "") +
                (other.beforeSwap ? " (put under its name right before a swap)" : "") +
                (other.emptyCopy ? " (a copy of a folder that held no byte)" : "") +
                (other.emptyHeld ? " (a copy of an empty folder the save held)" : "") +
                (other.leftByItsSave ? " (left as put by the save it was put at)" : ""));
        }
    }
    // Whether path lies in a folder another program put into the SET or
    // moved away (its own), as it put it there.
    static bool InOthers(const SRun& run, const fs::path& path)
    {
        for (const fs::path& part : path.lexically_relative(run.set))
            if (part.string().rfind("Moved by another program", 0) == 0) return true;
        return std::any_of(
            run.ledger.others.begin(), run.ledger.others.end(), [&](const SOtherFolder& other) {
                const auto entry = other.entries.find(path.lexically_relative(other.path).string());
                return entry != other.entries.end() && ReadFile(path) == entry->second;
            });
    }

    // The TuneDeck holds one book whole, besides what others put there.
    // Right after the run two states are no fault: on a medium that cannot
    // swap two folders in one step, a run stopped between its two renames
    // leaves no TuneDeck (the next opening offers the build); and an entry
    // another program put under the name is that program's TuneDeck, which
    // the next save asks about. Another program's entry that is no folder
    // stays to the end: no save replaces it, and each says so.
    void CheckTuneDeck(SRun& run, const std::string& when)
    {
        const fs::path tuneDeck = run.set / "TuneDeck";
        const bool afterRun = when == "after the run";
        std::error_code error;
        const fs::file_status status = fs::symlink_status(tuneDeck, error);
        if (afterRun && medium != EMedium::Disk && status.type() == fs::file_type::not_found)
            return;
        // Nor is an empty folder under the name, as a rename cut short there
        // leaves it, where opening offers the whole copy beside it.
        if (afterRun && medium != EMedium::Disk && fs::is_directory(status) &&
            fs::is_empty(tuneDeck, error)) {
            if (!OffersCopy(run))
                run.ledger.violations.push_back(
                    "empty-not-offered: after the run the TuneDeck is an empty folder, and "
                    "opening offers no copy in its place");
            return;
        }
        if ((afterRun || !fs::is_directory(status)) && Theirs(run, tuneDeck)) return;
        std::set<int> books;
        std::string seen;
        for (const char* file : {"SONGDB.TDD/BANK01.TDD", "LISTDB.TDL"}) {
            const fs::path path = tuneDeck / file;
            if (!fs::exists(path)) {
                seen += std::string(" ") + file + " missing;";
                books.insert(-1);
                continue;
            }
            const std::string bytes = ReadFile(path);
            const auto book = run.ledger.books.find(bytes);
            seen += std::string(" ") + file + " = " +
                    (run.ledger.foreign.count(bytes)  ? "'" + bytes + "'"
                     : book == run.ledger.books.end() ? std::string("no book")
                                                      : "book " + std::to_string(book->second)) +
                    ";";
            if (run.ledger.foreign.count(bytes)) continue;
            books.insert(book == run.ledger.books.end() ? -2 : book->second);
        }
        if (books.size() > 1 || books.count(-1) || books.count(-2))
            run.ledger.violations.push_back("tunedeck-not-whole: " + when + ":" + seen);
    }

    // Whether opening the SET now would offer a copy of the TuneDeck.
    static bool OffersCopy(SRun& run)
    {
        CSetLock lock;
        if (lock.Take(run.seam, wxString::FromUTF8(run.set.string())).value !=
            CSetLock::ETake::Taken)
            return false;
        const STuneDeckFound found = ExamineSetTuneDeck(run.seam, lock.Set());
        return FindTuneDeckOffer(run.seam, lock.Set(), found).kind == STuneDeckOffer::EKind::Offer;
    }

    // Whether the entry at path is another program's: a file of its bytes,
    // or a folder that holds files and only such.
    static bool Theirs(const SRun& run, const fs::path& path)
    {
        std::error_code error;
        if (fs::is_regular_file(fs::symlink_status(path, error)))
            return run.ledger.foreign.count(ReadFile(path)) > 0;
        if (!fs::is_directory(fs::symlink_status(path, error))) return false;
        bool any = false;
        for (const auto& item : fs::recursive_directory_iterator(path, error)) {
            if (!item.is_regular_file()) continue;
            if (!run.ledger.foreign.count(ReadFile(item.path()))) return false;
            any = true;
        }
        return any;
    }

    // Whether a folder's name is one the editor's saves and restores give
    // beside the TuneDeck ("TuneDeck." and more, in any case): a folder of
    // any other name ("TuneDeck copy", "STYLE") is the user's, and no save
    // speaks of it.
    static bool IsEditorFolderName(std::string name)
    {
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        return name.size() > 9 && name.rfind("tunedeck.", 0) == 0;
    }

    // Every folder beside the TuneDeck under a name of the editor's
    // folders that the next save leaves is named by its words.
    void CheckFolders(SRun& run)
    {
        std::vector<fs::path> folders;
        std::error_code error;
        for (const auto& item : fs::directory_iterator(run.set, error))
            if (item.is_directory() && IsEditorFolderName(item.path().filename().string()))
                folders.push_back(item.path());
        const size_t from = run.ledger.words.size();
        (void)run.window.SaveAgain("the save that names what stays");
        std::string words;
        for (size_t index = from; index < run.ledger.words.size(); ++index)
            words += run.ledger.words[index].text + "\n";
        for (const fs::path& folder : folders)
            if (fs::exists(folder) && words.find("'" + folder.string()) == std::string::npos)
                run.ledger.violations.push_back("folder-unnamed: '" + folder.string() +
                                                "' stays beside the TuneDeck, and the next save "
                                                "says nothing of it");
    }

    // No mark of the editor is left in the TuneDeck (a user's file under
    // such a name is the user's). Excused: marks that stay, as the words
    // say, while another program's entry under the name of the SET's record
    // stays: the record that speaks for the TuneDeck once its marks are out
    // cannot be written, and without it the next save would not know the
    // TuneDeck it replaces.
    void CheckMarks(SRun& run)
    {
        std::error_code error;
        // The editor writes its record as a file: a folder there is another's.
        const fs::path record = run.set / ".TDEditTuneDeck";
        const fs::file_status status = fs::symlink_status(record, error);
        if ((fs::is_directory(status) ||
             (fs::is_regular_file(status) &&
              (run.ledger.foreign.count(ReadFile(record)) > 0 || InOthers(run, record)))) &&
            std::any_of(run.ledger.words.begin(), run.ledger.words.end(), [&](const SWord& word) {
                return word.text.find("' until '" + record.string() + "' is moved or removed") !=
                       std::string::npos;
            }))
            return;
        for (const auto& item : fs::directory_iterator(run.set / "TuneDeck", error)) {
            std::string name = item.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            if (name.rfind(".tdedit", 0) != 0) continue;
            bool theirs = false;
            if (item.is_directory()) {
                for (const auto& below : fs::recursive_directory_iterator(item.path(), error))
                    theirs = theirs || (below.is_regular_file() &&
                                        (run.ledger.foreign.count(ReadFile(below.path())) ||
                                         InOthers(run, below.path())));
            } else {
                theirs = run.ledger.foreign.count(ReadFile(item.path())) > 0 ||
                         InOthers(run, item.path());
            }
            if (!theirs)
                run.ledger.violations.push_back("mark-left: '" + item.path().string() +
                                                "' stays in the TuneDeck");
        }
    }

    // Every byte others put anywhere is still somewhere in the SET (or its
    // moved self), unless a question let it go.
    void CheckBytes(SRun& run)
    {
        std::set<std::string> contents;
        std::error_code error;
        for (const auto& item : fs::recursive_directory_iterator(run.folder, error))
            if (item.is_regular_file()) contents.insert(ReadFile(item.path()));
        for (const auto& [bytes, where] : run.ledger.foreign)
            if (!contents.count(bytes) && !run.ledger.excused.count(bytes))
                run.ledger.violations.push_back("bytes-lost: '" + bytes + "' (" + where +
                                                ") is nowhere in the SET");
    }

    // Every member of the user's that the TuneDeck held as the run began is,
    // at the end, in the TuneDeck at its place, or in a folder that was the
    // TuneDeck in the run (one a save killed or cut short, or a restore,
    // moved aside): never only in the user's own copy or in a TuneDeck put
    // aside before the run. Not where another program moved, replaced or
    // rewrote something in the run (only CheckBytes then), nor where a Yes
    // let a Save As replace the TuneDeck whole.
    void CheckStartMembers(SRun& run)
    {
        const SLedger& ledger = run.ledger;
        if (ledger.othersMovedInRun) return;
        for (const auto& [relative, bytes] : ledger.startMembers)
            if (!InTuneDeckOrOne(run.set, ledger.tuneDecks, relative, bytes))
                run.ledger.violations.push_back(
                    "member-lost: at the end '" + relative + "' ('" + bytes +
                    "') is neither in the TuneDeck nor in a folder that was the TuneDeck");
    }

    // No file is left unnamed in the SET folder, and no temporary anywhere
    // in it.
    void CheckLitter(SRun& run)
    {
        static const std::regex temporary("\\..+\\.[A-Za-z0-9]{6}");
        std::error_code error;
        for (const auto& item : fs::recursive_directory_iterator(run.folder, error)) {
            if (!item.is_regular_file()) continue;
            const std::string name = item.path().filename().string();
            if (run.ledger.foreign.count(ReadFile(item.path())) || InOthers(run, item.path()))
                continue;
            const bool top = item.path().parent_path().filename().string().size() > 4 &&
                             item.path().parent_path().parent_path() == run.folder;
            const std::string quoted = "'" + item.path().string() + "'";
            const bool named = std::any_of(
                run.ledger.words.begin(), run.ledger.words.end(),
                [&](const SWord& word) { return word.text.find(quoted) != std::string::npos; });
            if (!named && (std::regex_match(name, temporary) ||
                           (top && name != ".TDEditTuneDeck" && name != ".TDEditAside")))
                run.ledger.violations.push_back("file-unnamed: '" + item.path().string() +
                                                "' is left, named by nothing");
        }
    }
};

// --- The expected violations, and the report

// A violation without what differs from run to run (the numbers of
// others' files and of steps).
std::string Generic(const std::string& violation)
{
    static const std::regex numbers("(#|step )[0-9]+");
    return std::regex_replace(violation, numbers, "$1");
}

bool Matches(const std::vector<SExpected>& list, const std::string& violation, std::string& fault)
{
    for (const SExpected& known : list)
        if (violation.find(std::string(": ") + known.invariant + ":") != std::string::npos &&
            std::all_of(known.parts.begin(), known.parts.end(), [&](const char* part) {
                return violation.find(part) != std::string::npos;
            })) {
            fault = known.fault;
            return true;
        }
    return false;
}
bool Expected(const std::string& violation, std::string& fault)
{
    if (Matches(kKnownLimits, violation, fault)) return true;
    if (!Matches(kFaultsToMend, violation, fault)) return false;
    fault = "(not yet mended) " + fault;
    return true;
}

// How far the explorer goes: "wide" (every treatment at every step),
// "steps" (every step once, the treatments taking turns), else CI's bound.
std::string Reach()
{
    const char* setting = std::getenv("TD_SAVE_EXPLORER");
    return setting ? std::string(setting) : std::string();
}
bool ReportAll()
{
    const char* setting = std::getenv("TD_SAVE_EXPLORER_ALL");
    return setting && std::string(setting) == "1";
}

// Which of the chosen runs this process makes: TD_EXPLORER_SLICE="i/n"
// takes every n-th from the i-th, so that n processes together make every
// run once, each with the same step and treatment as one process would
// ({0, 1} when unset).
std::pair<size_t, size_t> Slice()
{
    const char* setting = std::getenv("TD_EXPLORER_SLICE");
    size_t index = 0;
    size_t count = 1;
    if (setting && std::sscanf(setting, "%zu/%zu", &index, &count) == 2 && count > 0 &&
        index < count)
        return {index, count};
    if (setting) ADD_FAILURE() << "TD_EXPLORER_SLICE='" << setting << "' is not 'i/n' with i < n";
    return {0, 1};
}

// Every how many steps the explorer takes one: TD_EXPLORER_STRIDE=n takes
// every n-th step, from the medium's number in EMedium (0 on the local disk,
// 1 on the disk answering as FUSE, 2 on the stick; 1 when unset: every step
// the reach gives).
size_t Stride()
{
    const char* setting = std::getenv("TD_EXPLORER_STRIDE");
    if (!setting) return 1;
    const long stride = std::strtol(setting, nullptr, 10);
    if (stride < 1) {
        ADD_FAILURE() << "TD_EXPLORER_STRIDE='" << setting << "' is not a number from 1";
        return 1;
    }
    return static_cast<size_t>(stride);
}

// The steps CI explores on a medium: every change (and every step of a
// file written) on the local disk, every second one on the other media,
// and examinations at a stride; a different stride start per medium, so
// that the media together reach more of them.
bool InCiBound(const SStep& step, EScenario scenario, EMedium medium, size_t& changes,
               size_t& examinations)
{
    if (step.kind != EStepKind::Examination) {
        const size_t index = changes++;
        const size_t stride = medium == EMedium::Disk ? 2 : medium == EMedium::Stick ? 12 : 6;
        return index % stride == (medium == EMedium::Stick ? 0u : stride / 2);
    }
    const size_t index = examinations++;
    const size_t stride =
        (scenario == EScenario::Restore ? 20 : 120) * (medium == EMedium::Disk ? 1 : 3);
    return index % stride == (medium == EMedium::Renumbering ? stride / 2 : 0);
}

struct SCase {
    EScenario scenario;
    EMedium medium;
    int part;   // which of the parts of the steps this case takes
    int parts;  // how many parts the steps are split into (shards spread them)
};

std::string CaseName(const ::testing::TestParamInfo<SCase>& info)
{
    static const char* const scenarios[] = {"Save",       "SaveAs",      "Restore",
                                            "FirstSave",  "ManyFolders", "RestoreEmpty",
                                            "TwoWindows", "Remap"};
    static const char* const media[] = {"Disk", "Renumbering", "Stick"};
    return std::string(scenarios[static_cast<int>(info.param.scenario)]) + "On" +
           media[static_cast<int>(info.param.medium)] + "Part" + std::to_string(info.param.part);
}

class SaveExplorerTest : public ::testing::TestWithParam<SCase> {
protected:
    fs::path root = fs::temp_directory_path() /
                    ("tdedit-explorer-" + std::to_string(::getpid()) + "-" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    void TearDown() override
    {
        std::error_code ignored;
        if (!std::getenv("TD_EXPLORER_KEEP")) fs::remove_all(root, ignored);
    }

    std::map<std::string, int> expected;
    int failures = 0;

    // Fails the test for each violation found in a run (where, how it was
    // treated) but those of the known limits, which are counted.
    void Report(const std::vector<std::string>& found, const std::string& where, EMedium medium,
                const std::string& said, std::map<std::string, int>& known, int& failed)
    {
        bool saidShown = false;
        // The scenario and the medium are part of what an expected fault
        // names, with the step, the treatment and the violation.
        const std::string run = std::string(ScenarioName(GetParam().scenario)) + ", on the " +
                                MediumName(medium) + ", " + where;
        for (const std::string& violation : found) {
            std::string fault;
            if (!ReportAll() && Expected(run + ": " + violation, fault)) {
                ++known[fault];
                continue;
            }
            if (++failed > 40) continue;
            ADD_FAILURE() << run << ":\n  " << violation
                          << (saidShown ? std::string() : "\n  what was said:\n" + said);
            saidShown = true;
        }
    }

    // Explores the case's steps in the folder base.
    void Explore(const fs::path& base, EMedium medium)
    {
        const SCase& param = GetParam();
        Explorer explorer(param.scenario, medium, base);
        std::vector<std::string> untouched;
        std::string untouchedSaid;
        const std::vector<SStep> steps = explorer.Steps(untouched, untouchedSaid);
        ASSERT_FALSE(steps.empty());
        if (std::getenv("TD_EXPLORER_LIST"))
            for (size_t at = 0; at < steps.size(); ++at)
                std::printf("[ step %zu ] %s\n", at, steps[at].Text().c_str());
        // What the run untouched finds is said once (by the first part);
        // each treated run reports what it finds besides.
        std::set<std::string> baseline;
        for (const std::string& violation : untouched) baseline.insert(Generic(violation));
        const auto [slice, slices] = Slice();
        if (param.part == 0 && slice == 0)
            Report(untouched, "untouched", medium, untouchedSaid, expected, failures);
        int runs = 0;
        const std::string reach = Reach();
        const size_t stride = Stride();
        size_t changes = 0;
        size_t examinations = 0;
        size_t chosen = 0;
        std::map<ETreatment, int> perTreatment;
        for (size_t at = 0; at < steps.size(); ++at) {
            if (reach.empty() &&
                !InCiBound(steps[at], param.scenario, medium, changes, examinations))
                continue;
            // Of the SET of many folders, the steps of its folders: each
            // copy, removal of a folder and change of a folder's mode (its
            // other steps are those of the save of a SET with unread
            // members).
            if (param.scenario == EScenario::ManyFolders && steps[at].what != "copy" &&
                steps[at].what != "rmdir held" && steps[at].what != "allow owner write")
                continue;
            // Each medium from a step of its own: the media together
            // reach more steps.
            if ((at + static_cast<size_t>(medium)) % stride != 0) continue;
            const size_t turn = chosen++;
            if (static_cast<int>(turn % static_cast<size_t>(param.parts)) != param.part) continue;
            if ((turn / static_cast<size_t>(param.parts)) % slices != slice) continue;
            const char* only = std::getenv("TD_EXPLORER_ONLY");
            if (only && std::to_string(at) != only) continue;
            std::vector<ETreatment> treatments;
            if (reach == "wide") {
                treatments.assign(std::begin(kTreatments), std::end(kTreatments));
            } else {
                // In turn: each step one treatment, the kill every other step.
                // In "steps", those at every step come besides.
                std::vector<ETreatment> applying;
                for (const ETreatment treatment : kTreatments)
                    if (treatment != ETreatment::Kill && Applies(treatment, steps[at]) &&
                        !(reach == "steps" && AtEveryStep(treatment)))
                        applying.push_back(treatment);
                const size_t round = turn / static_cast<size_t>(param.parts);
                treatments.push_back(round % 2 == 0 || applying.empty()
                                         ? ETreatment::Kill
                                         : applying[(round / 2 + at) % applying.size()]);
                // The away-and-back treatment at every step of the local
                // disk only: on the media that number their folders anew
                // its runs take the same paths, and CI's time is bounded.
                for (const ETreatment treatment : kTreatments)
                    if (reach == "steps" && AtEveryStep(treatment) &&
                        (treatment != ETreatment::AwayAndBack || param.medium == EMedium::Disk))
                        treatments.push_back(treatment);
            }
            const char* onlyTreatment = std::getenv("TD_EXPLORER_TREATMENT");
            if (onlyTreatment)
                treatments.assign(
                    1,
                    kTreatments[std::strtoul(onlyTreatment, nullptr, 10) % std::size(kTreatments)]);
            for (const ETreatment treatment : treatments) {
                if (!Applies(treatment, steps[at])) continue;
                std::vector<std::string> found;
                std::string said;
                if (!explorer.Run(static_cast<int>(at), steps[at], treatment, found, said))
                    continue;
                ++runs;
                ++perTreatment[treatment];
                std::vector<std::string> besides;
                for (const std::string& violation : found)
                    if (!baseline.count(Generic(violation))) besides.push_back(violation);
                Report(besides,
                       "step " + std::to_string(at) + " (" + steps[at].Text() + "), " +
                           TreatmentName(treatment),
                       medium, said, expected, failures);
            }
        }
        std::printf("[ explorer ] %s on the %s, part %d of %d, slice %zu of %zu: %zu steps, %d "
                    "runs, %d violations reported\n",
                    ScenarioName(param.scenario), MediumName(medium), param.part + 1, param.parts,
                    slice + 1, slices, steps.size(), runs, failures);
        for (const auto& [treatment, count] : perTreatment)
            std::printf("[ explorer ]   %d runs: %s\n", count, TreatmentName(treatment));
        for (const auto& [fault, count] : expected)
            std::printf("[ explorer ]   known limit (%d): %s\n", count, fault.c_str());
    }
};

TEST_P(SaveExplorerTest, EveryStepKilledInterferedWithOrFailed)
{
    const SCase& param = GetParam();
    if (param.medium != EMedium::Stick) {
        Explore(root, param.medium);
        return;
    }
    const std::string refused = setfoldertest::OnStick(
        root, [&](setfoldertest::SLoopMedium& stick) { Explore(stick.mount, EMedium::Stick); });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

// --- Each fault the explorer found, as a fixed case: the scenario, the
// medium, the first step that does what and names path (empty: the run
// untouched; with before, the first of the last such steps in a row before
// the first that does before), the treatment, and the invariant it breaks. While that
// invariant's fault is in kFaultsToMend, the case checks that the explorer
// still finds it; once the fault is out of that list, that it is gone.
struct SFixedCase {
    const char* name;
    EScenario scenario;
    EMedium medium;
    const char* what;
    const char* path;
    const char* before;
    ETreatment treatment;
    const char* invariant;
};
const SFixedCase kFixedCases[] = {
    // As the save begins copying the user's files.
    {"CopyOfTheUsersFilesFromAnotherFolder", EScenario::FirstSave, EMedium::Disk, "open at",
     "/A.SET/TuneDeck", "copy", ETreatment::AwayAndBack, "bytes-lost"},
    {"FolderMadeTakenFromAnotherProgram", EScenario::Save, EMedium::Disk, "made", "/TuneDeck.tmp",
     "", ETreatment::FolderReplaced, "theirs-changed"},
    {"ReadOnlyFolderAmongManyLeavesAFolderPerSave", EScenario::ManyFolders, EMedium::Disk, "", "",
     "", ETreatment::Kill, "folders-grow"},
    {"ReadOnlyFolderAmongManyLeavesAFolderPerSaveNumberedAnew", EScenario::ManyFolders,
     EMedium::Renumbering, "", "", "", ETreatment::Kill, "folders-grow"},
    // Another program's folder lent under the build's name as the build is
    // renamed onto the TuneDeck's: the save fails and says so, and the
    // folder, under the TuneDeck's name, is what the next save asks about.
    {"TheirsUnderTheTuneDecksNameIsWhatTheQuestionLetsGo", EScenario::FirstSave,
     EMedium::Renumbering, "rename", "/TuneDeck.new", "", ETreatment::AwayAndBack,
     "theirs-changed"},
    {"MediumHeldWhileAsked", EScenario::Restore, EMedium::Renumbering, "", "", "", ETreatment::Kill,
     "medium-held"},
    {"SaveWhereTheMediumWasMounted", EScenario::Save, EMedium::Disk, "open", "/A.SET", "",
     ETreatment::Unmounted, "mount-point-written"},
    // (The first save left the TuneDeck it replaced under "TuneDeck.new", as
    // the user's read-only folder in it stays: the next build is
    // "TuneDeck.new2".)
    {"BuildOfAnotherWindowPassedOver", EScenario::TwoWindows, EMedium::Disk, "exchange",
     "/TuneDeck.new2", "", ETreatment::Kill, "passed-over"},
    // Killed as its done mark is created: that mark is empty, the build
    // unfinished, and no question is due.
    {"BuildKilledAsItsDoneMarkIsCreated", EScenario::TwoWindows, EMedium::Disk, "create",
     "/TuneDeck.new2/.TDEditDone", "", ETreatment::Kill, "passed-over"},
    // As the restore records the TuneDeck it puts aside.
    {"RestoreRecordsTheFolderUnderTheName", EScenario::Restore, EMedium::Disk, "open at",
     "/A.SET/TuneDeck", "record", ETreatment::AwayAndBack, "theirs-changed"},
    // As the restore renames the copy onto the name the empty TuneDeck left.
    {"RestoreNamesTheEmptyTuneDeckItRemoved", EScenario::RestoreEmpty, EMedium::Renumbering,
     "rename", "/TuneDeck.new", "", ETreatment::FolderReplaced, "path-missing"},
    // As opening looks for the entries of the empty TuneDeck.
    {"OpeningNamesEntriesAnEmptyTuneDeckLacks", EScenario::RestoreEmpty, EMedium::Renumbering,
     "stat at", "/A.SET/TuneDeck/SONGDB.TDD", "", ETreatment::FailFromHere, "path-missing"},
    // As the save checks, right before the swap, that the TuneDeck's name
    // still holds the folder it pinned: another program's folder put under
    // the name while the folder held is looked at.
    {"NameLookedAtLastBeforeTheSwap", EScenario::FirstSave, EMedium::Disk, "stat at",
     "/A.SET/TuneDeck/", "exchange", ETreatment::AwayAndBack, "theirs-changed"},
    // As the restore looks after a rename onto the name it claimed (on a
    // medium that cannot rename without replacing, the folder made under the
    // new name and opened are the rename's own steps): another program's
    // folder put there right then is one the rename just gave.
    {"FolderPutAfterARenameOntoAClaimedName", EScenario::Restore, EMedium::Renumbering, "stat at",
     "/TuneDeck.old2", "", ETreatment::FolderReplaced, "theirs-changed"},
    // A cp -a copy of a build that holds only its marks, put under its name.
    {"CopyOfABuildOfMarksTakenForTheBuild", EScenario::Save, EMedium::Disk, "lock",
     "/TuneDeck.tmp/.TDEditWritten", "", ETreatment::FolderCopied, "theirs-changed"},
};

class SaveExplorerFixedTest : public ::testing::TestWithParam<SFixedCase> {
protected:
    fs::path root =
        fs::temp_directory_path() / ("tdedit-explorer-fixed-" + std::to_string(::getpid()));
    void TearDown() override
    {
        std::error_code ignored;
        if (!std::getenv("TD_EXPLORER_KEEP")) fs::remove_all(root, ignored);
    }
};

TEST_P(SaveExplorerFixedTest, FoundUntilMended)
{
    const SFixedCase& fixed = GetParam();
    Explorer explorer(fixed.scenario, fixed.medium, root);
    std::vector<std::string> found;
    std::string said;
    const std::vector<SStep> steps = explorer.Steps(found, said);
    if (fixed.what[0] != '\0') {
        // (A folder's path as a step names it, with or without its
        // trailing separator; a fixed path that ends in one names the look
        // at the folder held itself, not at its name.)
        const bool heldItself =
            fixed.path[0] != '\0' && fixed.path[std::strlen(fixed.path) - 1] == '/';
        const auto matches = [&](const SStep& candidate) {
            std::string path = candidate.path;
            if (!heldItself && path.size() > 1 && path.back() == '/') path.pop_back();
            return candidate.what == fixed.what && path.size() >= std::strlen(fixed.path) &&
                   path.compare(path.size() - std::strlen(fixed.path), std::string::npos,
                                fixed.path) == 0;
        };
        auto step = std::find_if(steps.begin(), steps.end(), matches);
        if (fixed.before[0] != '\0') {
            const auto until = std::find_if(steps.begin(), steps.end(), [&](const SStep& later) {
                return later.what == fixed.before;
            });
            const auto last =
                std::find_if(std::make_reverse_iterator(until), steps.rend(), matches);
            step = last == steps.rend() ? steps.end() : std::prev(last.base());
            // The first of the steps in a row that match.
            while (step != steps.end() && step != steps.begin() && matches(*std::prev(step)))
                --step;
        }
        ASSERT_NE(step, steps.end()) << "no step '" << fixed.what << " ..." << fixed.path << "'";
        found.clear();
        ASSERT_TRUE(explorer.Run(static_cast<int>(step - steps.begin()), *step, fixed.treatment,
                                 found, said))
            << TreatmentName(fixed.treatment) << " does not apply at " << step->Text();
    }
    const std::string prefix = std::string(fixed.invariant) + ":";
    std::string breaking;
    for (const std::string& violation : found)
        if (violation.rfind(prefix, 0) == 0) breaking += "\n  " + violation;
    // Listed: an entry of kFaultsToMend names this invariant and, where it
    // names parts, one violation found holds them all (other entries of the
    // same invariant are other faults).
    const bool listed =
        std::any_of(kFaultsToMend.begin(), kFaultsToMend.end(), [&](const SExpected& known) {
            if (std::string(known.invariant) != fixed.invariant) return false;
            if (known.parts.empty()) return true;
            return std::any_of(found.begin(), found.end(), [&](const std::string& violation) {
                return violation.rfind(prefix, 0) == 0 &&
                       std::all_of(known.parts.begin(), known.parts.end(), [&](const char* part) {
                           return violation.find(part) != std::string::npos;
                       });
            });
        });
    if (listed)
        EXPECT_FALSE(breaking.empty())
            << fixed.invariant << " is listed in kFaultsToMend, and the explorer no longer finds "
            << "it here: take it out of that list\n  what was said:\n"
            << said;
    else
        EXPECT_TRUE(breaking.empty()) << breaking << "\n  what was said:\n" << said;
}

INSTANTIATE_TEST_SUITE_P(ExplorerFaults, SaveExplorerFixedTest, ::testing::ValuesIn(kFixedCases),
                         [](const ::testing::TestParamInfo<SFixedCase>& info) {
                             return std::string(info.param.name);
                         });

// A step of a file written names as its target the name the file is to
// take: a temporary's final name, or the file's own where it was created
// under it (the treatments that put something under a step's target act
// there).
TEST(SaveExplorerSteps, FileCreatedTargetsTheNameItIsToTake)
{
    struct SRow {
        const char* name;
        const char* created;
        const char* target;
    };
    const SRow rows[] = {
        {"a mark under its own name", ".TDEditDone", ".TDEditDone"},
        {"a longer mark under its own name", ".TDEditWritten", ".TDEditWritten"},
        {"the record rewritten in place", ".TDEditTuneDeck", ".TDEditTuneDeck"},
        {"a temporary of the record", "..TDEditTuneDeck.aZ09Qx", ".TDEditTuneDeck"},
        {"a temporary of a name with a dot", ".SONGDB.TDD.ABCDEF", "SONGDB.TDD"},
        {"a file written under its name", "SONGDB.TDD", "SONGDB.TDD"},
        {"a suffix of other characters", ".NOTE.AB-DEF", ".NOTE.AB-DEF"},
        {"a suffix too short", ".NOTE.ABCDE", ".NOTE.ABCDE"},
    };
    const CDescriptor folder(
        ::open(fs::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    const std::string where = Narrow(HeldFolderPath(folder.Get()));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SStep step =
            ExplorerIO::DescribeWritten(ESafeSaveStep::Created, folder.Get(), row.created);
        EXPECT_EQ(step.path, where + "/" + row.created);
        EXPECT_EQ(step.target, where + "/" + row.target);
    }
}

// A look at the name a rename gave that comes right after it is its look
// after it, also where the rename numbered steps of its own (a file system
// that cannot rename without replacing: the folder made under the new name,
// and its opening).
TEST(SaveExplorerSteps, LookAfterARenameFollowsItsOwnSteps)
{
    const fs::path in =
        fs::temp_directory_path() / ("tdedit-explorer-look-" + std::to_string(::getpid()));
    for (const unsigned refused : {0u, kRenameNoReplace}) {
        SCOPED_TRACE(refused == 0 ? "disk" : "no rename without replacing");
        fs::remove_all(in);
        fs::create_directories(in / "from");
        const CDescriptor folder(::open(in.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(folder.IsOpen());
        ExplorerIO io;
        io.refusedRenameFlags = refused;
        const int before = io.count;
        ASSERT_TRUE(io.Rename(folder.Get(), "from", "to").Ok());
        EXPECT_EQ(io.count - before, refused == 0 ? 1 : 3);
        EXPECT_EQ(io.JustRenamed(io.count),
                  std::vector<std::string>{Narrow(HeldFolderPath(folder.Get())) + "/to"});
    }
    fs::remove_all(in);
}

std::vector<SCase> Cases()
{
    std::vector<SCase> cases;
    for (const EScenario scenario :
         {EScenario::Save, EScenario::SaveAs, EScenario::Restore, EScenario::FirstSave})
        for (const EMedium medium : {EMedium::Disk, EMedium::Renumbering, EMedium::Stick}) {
            const int parts = medium == EMedium::Stick || scenario == EScenario::Restore ||
                                      scenario == EScenario::FirstSave
                                  ? 1
                                  : 3;
            for (int part = 0; part < parts; ++part)
                cases.push_back({scenario, medium, part, parts});
        }
    // A SET of many folders and a read-only one, and two windows, on the
    // local disk and the medium that answers as FUSE; an empty TuneDeck
    // there and on the stick, the media whose renames leave one.
    for (const EMedium medium : {EMedium::Disk, EMedium::Renumbering}) {
        cases.push_back({EScenario::ManyFolders, medium, 0, 1});
        cases.push_back({EScenario::TwoWindows, medium, 0, 1});
        cases.push_back({EScenario::Remap, medium, 0, 1});
    }
    for (const EMedium medium : {EMedium::Renumbering, EMedium::Stick})
        cases.push_back({EScenario::RestoreEmpty, medium, 0, 1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Explorer, SaveExplorerTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
