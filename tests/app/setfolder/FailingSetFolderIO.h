// A file system for the tests of a save's steps: the local one, with
// chosen steps made to fail or the save killed before one of them.
#pragma once

#include "app/setfolder/SetFolderIO.h"
#include "songdb/ResourceFileExporter.h"

#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <linux/magic.h>
#include <sys/statfs.h>

#include <wx/filename.h>

// The local file system with chosen steps made to fail with error as
// errno; records every step it was asked for, and runs before (when set)
// ahead of each, as a kill just before that step would leave the disk.
// With failExchange the file system refuses the one-step swap itself; with
// folderFlushError (fileFlushError) every flush of a folder (a file) inside
// a Sync step answers that error, as another file system would.
//
// The examinations are not counted as steps; examinationFault (when set)
// makes every examination of a path (a stat, a listing, an opening to read)
// fail with the error it answers for that path (0: none), and with
// heldLooks every look at what a folder held open holds (StatAt, OpenAt:
// an entry, or the folder itself), by the path the system names it by now.
// lockRefusal makes
// every lock fail with that error, lockFault every lock of a descriptor of
// the file at a path with the error it answers for that path (0: none).
// mediumFault makes every statfs of a path (or of a descriptor of what is
// at a path) fail with the error it answers for that path, identityFault
// every statx and generation read of a descriptor of what is at a path.
// With renumbering, every medium examination answers FUSE: a medium that
// numbers its folders anew at each mount and keeps no change time (exFAT
// through FUSE), so that identities prove nothing and snapshots hold the
// digest of each file.
class FailingIO : public CLocalSetFolderIO {
public:
    std::function<int(const wxString& path)> examinationFault;
    bool heldLooks = true;
    std::function<int(const wxString& path)> mediumFault;
    std::function<int(const wxString& path)> identityFault;
    int lockRefusal = 0;
    bool renumbering = false;
    std::function<int(const wxString& path)> lockFault;
    std::set<int> failing;  // the step numbers (from 0) that fail
    int error = EIO;
    bool failExchange = false;
    int folderFlushError = 0;
    int fileFlushError = 0;
    std::vector<std::string> steps;
    std::function<void(const std::string&)> before;
    // The step (from 0) before which the save is killed: SKilled is thrown
    // there, and nothing of the save runs after it but the release of what
    // it held, as a process's end releases it.
    int killAt = -1;
    struct SKilled {};
    // Runs at the steps of every file the save writes (a bank file, the
    // lists file, a kept member's copy, a mark, a record): as it is about to
    // take its name, once it was created (nothing written yet), and once a
    // temporary took its name; with the folder it is in, held open, and its
    // name there at that step.
    std::function<void(ESafeSaveStep step, int folder, const std::string& name)> atWrite;
    // The renameat2 flags the medium refuses with EINVAL, as a file system
    // without RENAME_NOREPLACE or RENAME_EXCHANGE does (FUSE, some network
    // shares); renames without them still work.
    unsigned refusedRenameFlags = 0;
    // The step (from 0) after which the next looks at an entry of a folder
    // held open (StatAt) fail with EIO: lookFailures of them (-1: every
    // one), as a medium that does a rename, then fails the look after it.
    int lookFailsAfter = -1;
    int lookFailures = 1;

    CIOResult Stat(const wxString& path, bool follow, struct stat& status) override
    {
        if (const int fault = ExaminationFault(path)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::Stat(path, follow, status);
    }
    CIOResult ListAt(int folder, const wxString& path, std::vector<std::string>& names) override
    {
        names.clear();
        if (const int fault = ExaminationFault(path)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::ListAt(folder, path, names);
    }
    CIOResult Open(const wxString& path, int flags, CDescriptor& opened) override
    {
        opened.Reset();
        if (const int fault = ExaminationFault(path)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::Open(path, flags, opened);
    }
    CIOResult StatMedium(int fd, const wxString& path, struct statfs& medium) override
    {
        if (mediumFault)
            if (const int fault = mediumFault(fd == kNoFolder ? path : HeldFolderPath(fd)))
                return CIOResult::Failure(fault);
        const CIOResult stated = CLocalSetFolderIO::StatMedium(fd, path, medium);
        if (stated.Ok() && renumbering) medium.f_type = FUSE_SUPER_MAGIC;
        return stated;
    }
    CIOResult StatIdentity(int fd, unsigned mask, struct statx& status) override
    {
        if (const int fault = IdentityFault(fd)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::StatIdentity(fd, mask, status);
    }
    CIOResult StatGeneration(int fd, uint32_t& generation) override
    {
        if (const int fault = IdentityFault(fd)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::StatGeneration(fd, generation);
    }
    CIOResult ResolvePath(const wxString& path, wxString& resolved) override
    {
        resolved.clear();
        if (const int fault = ExaminationFault(path)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::ResolvePath(path, resolved);
    }
    CIOResult StatAt(int folder, const std::string& name, struct stat& status) override
    {
        if (lookFailsAfter >= 0 && static_cast<int>(steps.size()) > lookFailsAfter &&
            lookFailures != 0) {
            if (lookFailures > 0) --lookFailures;
            return CIOResult::Failure(EIO);
        }
        if (const int fault = HeldLookFault(folder, name)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::StatAt(folder, name, status);
    }
    // Runs before every opening of an entry of a folder held open (OpenAt)
    // with that folder and the name: another program acting there, as
    // right after a folder was made and before the save opens it.
    std::function<void(int folder, const std::string& name)> beforeOpenAt;
    CIOResult OpenAt(int folder, const std::string& name, int flags, CDescriptor& opened) override
    {
        if (beforeOpenAt) beforeOpenAt(folder, name);
        opened.Reset();
        if (const int fault = HeldLookFault(folder, name)) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::OpenAt(folder, name, flags, opened);
    }
    CIOResult Lock(int fd, int operation) override
    {
        if (lockRefusal != 0) return CIOResult::Failure(lockRefusal);
        if (lockFault)
            if (const int fault = lockFault(HeldFolderPath(fd))) return CIOResult::Failure(fault);
        return CLocalSetFolderIO::Lock(fd, operation);
    }

    // Runs once a folder was made (and opened, where asked), with its path
    // (where the folder it was made in is now): another program acting
    // right after the step.
    std::function<void(const wxString& path)> afterMake;
    CIOResult MakeFolder(int within, const std::string& name, CDescriptor* made = nullptr) override
    {
        const CIOResult done = Then(
            Step("make", name), [&] { return CLocalSetFolderIO::MakeFolder(within, name, made); });
        if (done.Ok() && afterMake) afterMake(PathOf(within, name));
        return done;
    }
    CIOResult Rename(int within, const std::string& from, const std::string& to) override
    {
        return Then(Step("rename", from),
                    [&] { return CLocalSetFolderIO::Rename(within, from, to); });
    }
    CIOResult Exchange(int within, const std::string& a, const std::string& b) override
    {
        return Then(Step("exchange", a), [&] {
            return failExchange ? CIOResult::Failure(EINVAL)
                                : CLocalSetFolderIO::Exchange(within, a, b);
        });
    }
    CIOResult Copy(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                   IMadeListener* made) override
    {
        return Then(Step("copy", from),
                    [&] { return CLocalSetFolderIO::Copy(fromFolder, from, toFolder, to, made); });
    }
    CIOResult Sync(int held, bool whole) override
    {
        return Then(Step(whole ? "sync" : "sync entries of", HeldFolderPath(held)),
                    [&] { return CLocalSetFolderIO::Sync(held, whole); });
    }
    // The path of the entry name of the folder open at folder, where that
    // folder is now (for the tests' own looks and words).
    static wxString PathOf(int folder, const std::string& name)
    {
        return JoinPath(HeldFolderPath(folder), FromNativeName(name));
    }
    TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter,
                                 IMadeListener* made) override
    {
        const CIOResult failed = Step("write", exporter.GetExtension());
        if (!failed.Ok()) return {0, failed};
        return CLocalSetFolderIO::WriteExport(exporter, made);
    }
    CIOResult WriteMarkIn(int folder, const std::string& name, const std::string& text,
                          CDescriptor* held = nullptr) override
    {
        return Then(Step("mark", name),
                    [&] { return CLocalSetFolderIO::WriteMarkIn(folder, name, text, held); });
    }
    CIOResult WriteRecord(int within, const std::string& name, const std::string& text) override
    {
        return Then(Step("record", name),
                    [&] { return CLocalSetFolderIO::WriteRecord(within, name, text); });
    }
    CIOResult RemoveRecordedFile(int folder, const std::string& name,
                                 const STuneDeckEntry& recorded) override
    {
        return Then(Step("unlink", name),
                    [&] { return CLocalSetFolderIO::RemoveRecordedFile(folder, name, recorded); });
    }
    CIOResult RemoveHeldFolder(int parent, const std::string& name, int held) override
    {
        return Then(Step("rmdir", name),
                    [&] { return CLocalSetFolderIO::RemoveHeldFolder(parent, name, held); });
    }
    // Giving the bit is a step; taking it away again is none.
    CIOResult SetOwnerWrite(int folder, bool allow) override
    {
        if (!allow) return CLocalSetFolderIO::SetOwnerWrite(folder, allow);
        return Then(Step("chmod", HeldFolderPath(folder)),
                    [&] { return CLocalSetFolderIO::SetOwnerWrite(folder, allow); });
    }

protected:
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
    {
        if (atWrite) atWrite(step, folder, name);
    }
    int RenameAt(int fromFolder, const char* from, int toFolder, const char* to,
                 unsigned flags) override
    {
        if ((flags & refusedRenameFlags) != 0) {
            errno = EINVAL;
            return -1;
        }
        return CLocalSetFolderIO::RenameAt(fromFolder, from, toFolder, to, flags);
    }
    int Flush(int descriptor, bool folder) override
    {
        const int answer = folder ? folderFlushError : fileFlushError;
        if (answer == 0) return CLocalSetFolderIO::Flush(descriptor, folder);
        errno = answer;
        return -1;
    }

private:
    int ExaminationFault(const wxString& path) const
    {
        return examinationFault ? examinationFault(path) : 0;
    }
    // examinationFault's answer, with heldLooks, for the entry name of the
    // folder open at folder (the folder itself for an empty name or "."),
    // by the path the system names it by now.
    int HeldLookFault(int folder, const std::string& name) const
    {
        if (!heldLooks || !examinationFault) return 0;
        const wxString held = HeldFolderPath(folder);
        return examinationFault(name.empty() || name == "." || held.empty()
                                    ? held
                                    : JoinPath(held, FromNativeName(name)));
    }
    int IdentityFault(int fd) const
    {
        return identityFault ? identityFault(HeldFolderPath(fd)) : 0;
    }
    // The step's answer: a failure where it is one of those made to fail.
    CIOResult Step(const char* kind, const std::string& name)
    {
        return Step(kind, FromNativeName(name));
    }
    CIOResult Step(const char* kind, const wxString& path)
    {
        const int number = static_cast<int>(steps.size());
        steps.push_back(std::string(kind) + " " +
                        wxFileName(WithoutTrailingSeparator(path)).GetFullName().ToStdString());
        if (before) before(steps.back());
        if (number == killAt) throw SKilled{};
        if (failing.count(number) == 0) return CIOResult();
        return CIOResult::Failure(error);
    }
    // The step done after the one before it, when that was.
    template <typename Next>
    static CIOResult Then(const CIOResult& step, Next next)
    {
        return step.Ok() ? next() : step;
    }
};
