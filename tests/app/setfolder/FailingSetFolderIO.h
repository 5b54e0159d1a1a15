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

#include <wx/filename.h>

// The local file system with chosen steps made to fail with error as
// errno; records every step it was asked for, and runs before (when set)
// ahead of each, as a kill just before that step would leave the disk.
// With failExchange the file system refuses the one-step swap itself; with
// folderFlushError (fileFlushError) every flush of a folder (a file) inside
// a Sync step answers that error, as another file system would.
class FailingIO : public CLocalSetFolderIO {
public:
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
    // lists file, a kept member's copy, a mark): once it was created,
    // nothing written yet, and once it took its name; with the folder it is
    // in, held open, and its name there at that step.
    std::function<void(ESafeSaveStep step, int folder, const std::string& name)> atWrite;

    bool MakeFolder(const wxString& path, int within) override
    {
        return Step("make", path) && CLocalSetFolderIO::MakeFolder(path, within);
    }
    bool Rename(const wxString& from, const wxString& to, int within) override
    {
        return Step("rename", from) && CLocalSetFolderIO::Rename(from, to, within);
    }
    bool Exchange(const wxString& a, const wxString& b, int within) override
    {
        if (!Step("exchange", a)) return false;
        if (failExchange) {
            errno = EINVAL;
            return false;
        }
        return CLocalSetFolderIO::Exchange(a, b, within);
    }
    bool Copy(const wxString& from, const wxString& to, IMadeListener* made, int fromFolder,
              int toFolder) override
    {
        return Step("copy", from) && CLocalSetFolderIO::Copy(from, to, made, fromFolder, toFolder);
    }
    bool Sync(const wxString& path, bool whole, int held) override
    {
        return Step(whole ? "sync" : "sync entries of", path) &&
               CLocalSetFolderIO::Sync(path, whole, held);
    }
    int WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter, IMadeListener* made) override
    {
        if (!Step("write", exporter.GetExtension())) return 0;
        return CLocalSetFolderIO::WriteExport(exporter, made);
    }
    bool WriteMark(const wxString& path, const std::string& text, CDescriptor* held,
                   int within) override
    {
        return Step("mark", path) && CLocalSetFolderIO::WriteMark(path, text, held, within);
    }
    bool WriteRecord(const wxString& path, const std::string& text, int within) override
    {
        return Step("record", path) && CLocalSetFolderIO::WriteRecord(path, text, within);
    }
    bool RemoveFile(const wxString& path) override
    {
        return Step("unlink", path) && CLocalSetFolderIO::RemoveFile(path);
    }
    bool RemoveRecordedFile(int folder, const std::string& name,
                            const STuneDeckEntry& recorded) override
    {
        return Step("unlink", FromNativeName(name)) &&
               CLocalSetFolderIO::RemoveRecordedFile(folder, name, recorded);
    }
    bool RemoveEmptyFolderAt(int folder, const std::string& name) override
    {
        return Step("rmdir", FromNativeName(name)) &&
               CLocalSetFolderIO::RemoveEmptyFolderAt(folder, name);
    }

protected:
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
    {
        if (atWrite) atWrite(step, folder, name);
    }
    int Flush(int descriptor, bool folder) override
    {
        const int answer = folder ? folderFlushError : fileFlushError;
        if (answer == 0) return CLocalSetFolderIO::Flush(descriptor, folder);
        errno = answer;
        return -1;
    }

private:
    bool Step(const char* kind, const wxString& path)
    {
        const int number = static_cast<int>(steps.size());
        steps.push_back(std::string(kind) + " " +
                        wxFileName(WithoutTrailingSeparator(path)).GetFullName().ToStdString());
        if (before) before(steps.back());
        if (number == killAt) throw SKilled{};
        if (failing.count(number) == 0) return true;
        errno = error;
        return false;
    }
};
