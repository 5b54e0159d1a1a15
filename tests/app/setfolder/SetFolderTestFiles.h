// What the tests of the SET folder share about files: one file's bytes
// written (its folders made) and read back, the names a folder holds, how
// the message of a save that failed before it replaced anything ends, and a
// save of a book as the program makes it.
#pragma once

#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "platform/SafeFileSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>

#include <unistd.h>

#include <wx/string.h>

namespace setfoldertest {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder of the test's own under the temporary folder, named by kind, the
// run's seed and the test, so that tests run side by side never meet.
inline std::filesystem::path TestRoot(const std::string& kind)
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    return std::filesystem::temp_directory_path() /
           ("tdedit-" + kind + "-" + std::to_string(unit.random_seed()) + "-" +
            unit.current_test_info()->name());
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The hidden files of a SET folder in which a save records the TuneDeck it
// installed, and a restore the folders it put aside.
inline const std::string kRecordFile = ".TDEditTuneDeck";
inline const std::string kAsideRecordFile = ".TDEditAside";

// The folder at path held open as opening and the saves hold a SET
// (holding nothing where it cannot be opened: the steps given it then fail,
// and the test sees what they answer).
inline CHeldFolder Held(ISetFolderIO& io, const wxString& path)
{
    CHeldFolder held;
    (void)held.Hold(io, path);
    return held;
}

// The TuneDeck of the SET folder at path as the program records it before
// a save, held open for the look (RecordSetTuneDeck).
inline TIOResultOf<ETuneDeckState> RecordSet(ISetFolderIO& io, const wxString& path,
                                             STuneDeckSnapshot& snapshot)
{
    CHeldFolder set;
    return RecordSetTuneDeck(io, path, set, snapshot);
}

// The folder that holds the folder at path, held open as Held does.
inline CHeldFolder HeldParent(ISetFolderIO& io, const wxString& path)
{
    const std::filesystem::path folder(ToNativeName(WithoutTrailingSeparator(path)));
    return Held(io, FromNativeName(folder.parent_path().native()));
}

// The last part of path: the name of its entry in the folder that holds it.
inline wxString NameOf(const wxString& path) { return FromNativeName(LastPart(path)); }

// The folder at path, held in the folder that holds it as a save holds a
// member of its SET (never through a link; holding nothing, with the
// reason, where it cannot be opened).
inline CHeldFolder HeldAt(ISetFolderIO& io, const wxString& path)
{
    return HeldParent(io, path).Below(io, NameOf(path));
}

// Removes the folder at folder as a save does once it checked it: opened
// then (O_DIRECTORY, not through a link) in the folder that holds it, held
// open (RemoveRecordedFolder).
inline TIOResultOf<ERemoval> RemoveCheckedFolder(ISetFolderIO& io, const wxString& folder,
                                                 const SRemovalMark& removal, bool write,
                                                 wxString* keptIn = nullptr)
{
    const CHeldFolder parent = HeldParent(io, folder);
    CDescriptor held;
    const CIOResult opened =
        parent.OpenFile(io, NameOf(folder), O_RDONLY | O_DIRECTORY | O_NONBLOCK, held);
    if (!opened.Ok()) return {ERemoval::Failed, opened};
    return RemoveRecordedFolder(io, parent, folder, held.Get(), removal, write, keptIn);
}

// The names of the entries directly in folder (in a SET folder, the records
// aside: the tests of the records look for them themselves).
inline std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (name != kRecordFile && name != kAsideRecordFile) names.insert(name);
    }
    return names;
}

// Every file under a folder with its bytes, and every folder (its path
// ending with "/"), by relative path; empty when there is no folder.
inline std::map<std::string, std::string> Tree(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = std::filesystem::relative(item.path(), folder).string();
        if (item.is_directory()) {
            files[relative + "/"] = "";
            continue;
        }
        files[relative] = ReadFile(item.path());
    }
    return files;
}

// The names (as the SET spells them) of the folders the SET's record of
// folders put aside holds, the oldest first; none without a record. A
// record that cannot be read fails the test.
inline std::vector<std::string> AsideNames(const std::filesystem::path& set)
{
    CLocalSetFolderIO io;
    std::vector<SAsideFolder> aside;
    const EMarkFile read =
        ReadAsideRecord(io, Held(io, wxString::FromUTF8(set.string())), aside).value;
    EXPECT_TRUE(read == EMarkFile::Present || read == EMarkFile::Absent);
    std::vector<std::string> names;
    for (const SAsideFolder& folder : aside) names.push_back(folder.name);
    return names;
}

// Follows the steps of a save as FailingIO::before hears them, and tells
// the write of the record of the SET that names the TuneDeck the save
// installed: a write of the record once the build was marked whole (the one
// written as the build was marked names it as a build in progress).
struct SInstalledRecordStep {
    bool whole = false;
    bool operator()(const std::string& step)
    {
        if (step == "mark " + wxString(kDoneMarkName).utf8_string()) whole = true;
        return whole && step == "record " + kRecordFile;
    }
};

// Runs once a file written into a build was checked to be under its name,
// before the save hears of it: with the folder it is in and its name there.
using TAtWritten = std::function<void(int folder, const std::string& name)>;

// Writes a file into a save's build (relative to it, at most one folder
// deep) as the program writes its banks and lists: through the descriptor
// that created it, in the build as the save holds it, heard by the save.
// step (when set) hears of the file's steps (ESafeSaveStep) as they come.
inline bool WriteIntoBuild(
    CTuneDeckSave& save, const std::string& relative, const std::string& bytes,
    const std::function<void(ESafeSaveStep, int folder, const std::string& name)>& step = nullptr,
    const TAtWritten& atWritten = nullptr)
{
    const size_t slash = relative.rfind('/');
    CDescriptor folder;
    if (!save.OpenBuilding(slash == std::string::npos
                               ? wxString()
                               : wxString::FromUTF8(relative.substr(0, slash)),
                           folder)
             .Ok())
        return false;
    struct SHeard : ISafeFileSaveListener {
        IMadeListener* made = nullptr;
        const std::function<void(ESafeSaveStep, int, const std::string&)>* step = nullptr;
        const TAtWritten* written = nullptr;
        void OnSafeSaveStep(ESafeSaveStep at, int in, const std::string& name) override
        {
            if (*step) (*step)(at, in, name);
        }
        void OnSafeSaveBegun(int in, const std::string& name, int descriptor) override
        {
            made->Begun(in, name, descriptor);
        }
        void OnSafeSaveWritten(int in, const std::string& name, int descriptor,
                               const SWrittenFile& file) override
        {
            if (*written) (*written)(in, name);
            made->Made(in, name, descriptor, &file);
        }
    } heard;
    heard.made = save.GetMadeListener();
    heard.step = &step;
    heard.written = &atWritten;
    CSafeFileSave file(folder.Get(),
                       slash == std::string::npos ? relative : relative.substr(slash + 1));
    file.SetPlace(ESafeSavePlace::InPlace);
    // As the program's writer into a build: the save's Sync step flushes
    // the build whole before it takes its place.
    file.SetSyncDeferred(true);
    file.SetListener(&heard);
    return file.Begin() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

inline const wxString kSetUnchanged =
    wxS("\r\nThe SET on disk was not changed. Please try again once the cause is removed, or save "
        "the book into another SET (Save As).");

// Another program moves the folder at named away (to away) and puts under
// its name a folder of its own (holding THEIRS.TXT) or, with copy, a copy
// made with `cp -a` (the same bytes, modes and times) of the one it moved.
inline void PutAnotherInPlace(const std::filesystem::path& named, const std::filesystem::path& away,
                              bool copy)
{
    std::filesystem::rename(named, away);
    if (copy) {
        const std::string command = "cp -a '" + away.string() + "' '" + named.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    } else {
        WriteFile(named / "THEIRS.TXT", "theirs");
    }
}

struct SSavedBook {
    bool saved = false;
    wxString error;
    std::vector<wxString> leftBehind;
};

// Saves the book into set as the program does, through io, over the SET as
// it is now: builds the new TuneDeck beside the old one, writes the entries
// and lists there, keeps what opening did not read, and puts the build in
// place.
inline SSavedBook SaveBook(ISetFolderIO& io, const std::filesystem::path& set,
                           const std::string& book = "new")
{
    const wxString setFolder = wxString::FromUTF8(set.string());
    CTuneDeckSave save(io, setFolder);
    SSavedBook out;
    STuneDeckSnapshot read;
    (void)RecordSet(io, setFolder, read);
    if (save.Begin(read) == ESaveStep::Done) {
        out.saved = WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", book + " entries") &&
                    WriteIntoBuild(save, "LISTDB.TDL", book + " lists") &&
                    save.KeepUnread({wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")}) &&
                    save.Commit() == ESaveStep::Done;
    }
    out.error = save.GetError();
    out.leftBehind = save.GetLeftBehind();
    return out;
}

// What a window holds of the SET it read or last saved: the TuneDeck it
// agreed to replace, and the members it counts as read.
struct SWindowRead {
    STuneDeckSnapshot agreed;
    std::set<wxString> read = {wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")};
    std::vector<wxString> said;  // the lines of the last save
};

// Saves the book into the SET at setFolder as the window does, over what
// it agreed to (Changed is the window's question), and holds then, as the
// window does, what that save installed and wrote. atWritten (when set)
// runs as each file of the build was written.
inline ESaveStep SaveAsTheWindow(ISetFolderIO& io, const wxString& setFolder,
                                 const std::string& book, SWindowRead& window,
                                 const TAtWritten& atWritten = nullptr)
{
    CTuneDeckSave save(io, setFolder);
    const ESaveStep began = save.Begin(window.agreed);
    if (began != ESaveStep::Done) return began;
    if (!WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", book + " entries", nullptr, atWritten) ||
        !WriteIntoBuild(save, "LISTDB.TDL", book + " lists", nullptr, atWritten)) {
        save.Abandon();
        return ESaveStep::Failed;
    }
    if (!save.KeepUnread(window.read)) return ESaveStep::Failed;
    const ESaveStep committed = save.Commit();
    window.said = save.GetLeftBehind();
    if (committed != ESaveStep::Done) return committed;
    window.agreed = save.GetInstalled();
    window.read = save.GetWritten();
    return committed;
}

}  // namespace setfoldertest
