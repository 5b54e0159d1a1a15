// The readers of the marks and records a save keeps, when a file cannot be
// read: each answers Unknown with the system's reason of the step that
// failed, also where it reads two files in turn and the second is not
// there, and that reason reaches the line a save says of the folder.
#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/Leftovers.h"
#include "app/setfolder/SaveMarks.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FolderMarksTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("tdedit-marks-" + std::to_string(::getpid()));
    fs::path set = root / "A.SET";
    fs::path aside = set / "TuneDeck.old";
    wxString setFolder = wxString::FromUTF8(set.string());
    wxString folder = wxString::FromUTF8(aside.string());
    FailingIO io;

    void SetUp() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
        fs::create_directories(aside);
        setfoldertest::WriteFile(aside / "SONGDB.TDD", "entries");
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Every examination of the files named (relative to the SET) fails
    // with its error.
    void Fail(const std::map<std::string, int>& faults)
    {
        io.examinationFault = [this, faults](const wxString& path) {
            for (const auto& [name, error] : faults)
                if (path == wxString::FromUTF8((set / name).string())) return error;
            return 0;
        };
    }
};

TEST_F(FolderMarksTest, EveryReaderAnswersWithTheReasonOfTheStepThatFailed)
{
    const std::string kept = std::string("TuneDeck.old/") + ToNativeName(kKeptMarkName);
    const std::string removal = std::string("TuneDeck.old/") + ToNativeName(kRemovalMarkName);
    const std::string asideRecord = ToNativeName(kAsideRecordName);
    const std::string record = ToNativeName(kRecordName);
    struct Row {
        const char* name;
        std::map<std::string, int> faults;
        std::function<TIOResultOf<EMarkFile>()> read;
        EMarkFile value;
        int reason;
    };
    const auto removalMark = [&] {
        SRemovalMark removing;
        return ReadRemovalMark(io, setfoldertest::HeldAt(io, folder), removing);
    };
    const auto keptMark = [&] {
        SFolderIdentity beside;
        return ReadKeptMark(io, setfoldertest::HeldAt(io, folder), beside);
    };
    const auto asideFolders = [&] {
        std::vector<SAsideFolder> folders;
        return ReadAsideRecord(io, setfoldertest::Held(io, setFolder), folders);
    };
    const auto tuneDeckRecord = [&] {
        SSaveMark read;
        return ReadTuneDeckRecord(io, setfoldertest::Held(io, setFolder), read);
    };
    const auto bytes = [&] {
        std::string read;
        return ReadMarkBytes(io, setfoldertest::HeldAt(io, folder), kKeptMarkName, read,
                             kMaxMarkSize);
    };
    const auto recordedAside = [&] {
        return RecordedAside(io, setfoldertest::HeldParent(io, folder),
                             setfoldertest::HeldAt(io, folder));
    };
    const auto putAside = [&] {
        return ReadPutAside(io, setfoldertest::HeldParent(io, folder),
                            setfoldertest::HeldAt(io, folder));
    };
    const Row rows[] = {
        {"a mark's bytes", {{kept, EACCES}}, bytes, EMarkFile::Unknown, EACCES},
        {"a mark that is not there", {}, bytes, EMarkFile::Absent, 0},
        {"a removal mark", {{removal, EIO}}, removalMark, EMarkFile::Unknown, EIO},
        {"the mark of a folder put aside", {{kept, EPERM}}, keptMark, EMarkFile::Unknown, EPERM},
        {"the record of folders put aside",
         {{asideRecord, ESTALE}},
         asideFolders,
         EMarkFile::Unknown,
         ESTALE},
        {"the record of the TuneDeck",
         {{record, ENOTCONN}},
         tuneDeckRecord,
         EMarkFile::Unknown,
         ENOTCONN},
        {"whether the record names a folder",
         {{asideRecord, EIO}},
         recordedAside,
         EMarkFile::Unknown,
         EIO},
        // The record is read after the mark and is not there: the mark's
        // reason is the one said, not the record's ENOENT.
        {"put aside: the mark unreadable, no record",
         {{kept, EACCES}},
         putAside,
         EMarkFile::Unknown,
         EACCES},
        {"put aside: no mark, the record unreadable",
         {{asideRecord, EIO}},
         putAside,
         EMarkFile::Unknown,
         EIO},
        {"put aside: both unreadable, the first said",
         {{kept, EACCES}, {asideRecord, EIO}},
         putAside,
         EMarkFile::Unknown,
         EACCES},
        {"put aside: neither there", {}, putAside, EMarkFile::Absent, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fail(row.faults);
        errno = 0;
        const TIOResultOf<EMarkFile> read = row.read();
        EXPECT_EQ(read.value, row.value);
        EXPECT_EQ(read.Error(), row.reason);
    }
}

TEST_F(FolderMarksTest, AFolderWhoseMarkCannotBeReadIsKeptWithThatReason)
{
    // A folder under the name a restore gives the TuneDeck it puts aside,
    // its mark unreadable and no record of folders put aside in the SET.
    Fail({{std::string("TuneDeck.old/") + ToNativeName(kKeptMarkName), EACCES}});
    std::vector<CSetWords> leftBehind;
    CSetLock lock;
    ASSERT_EQ(lock.Take(io, setFolder).value, CSetLock::ETake::Taken);
    CLeftovers leftovers(io, setFolder, leftBehind, lock);
    const SLeftoverJudgement judged =
        leftovers.Judge(folder, wxS("TuneDeck.old"), setFolder + wxS("/TuneDeck"));
    EXPECT_EQ(judged.action, ELeftoverAction::KeepAndName);
    EXPECT_EQ(judged.reason, EACCES);
    EXPECT_NE(judged.line.Said().Find(wxS("could not be examined")), wxNOT_FOUND) << judged.line;
}

// Every reader of a folder's marks and identity, for a folder that cannot
// be opened (nothing, a file or a link in its place) and for another
// program's folder put under its name (a copy of the marked one, its marks
// and all): each answers as it always did, and never reads through the
// link or takes the copy for the editor's own.
TEST_F(FolderMarksTest, EachReaderAnswersForAFolderNotThereOrAnother)
{
    // The marked folder: a whole build of its own, put aside by a restore,
    // a removal mark cut short in it.
    const fs::path marked = set / "Elsewhere";
    fs::create_directories(marked);
    setfoldertest::WriteFile(marked / "SONGDB.TDD", "entries");
    const wxString markedPath = wxString::FromUTF8(marked.string());
    SSaveMark mark;
    mark.number = 7;
    mark.replaces = "none";
    mark.folder.emplace();
    ASSERT_TRUE(FolderIdentity(io, setfoldertest::HeldAt(io, markedPath), *mark.folder).Ok());
    setfoldertest::WriteFile(marked / ToNativeName(kBuildMarkName), SaveMarkText(mark));
    setfoldertest::WriteFile(marked / ToNativeName(kDoneMarkName), SaveMarkText(mark));
    setfoldertest::WriteFile(marked / ToNativeName(kKeptMarkName), KeptMarkText(*mark.folder));
    SRemovalMark removal;
    const std::string removalText = RemovalMarkText(removal);
    setfoldertest::WriteFile(marked / ToNativeName(kRemovalMarkName),
                             removalText.substr(0, removalText.size() / 2));

    const fs::path named = set / "TuneDeck.bak";
    const wxString path = wxString::FromUTF8(named.string());
    // Each reader's answer, in the order of the rows' answers: the value
    // (the number of the enumerator, in the order its enum declares them)
    // and the reason; "none" or "print" for a fingerprint.
    const auto answers = [&] {
        const auto said = [](auto value, int reason) {
            return std::to_string(static_cast<int>(value)) + "/" + std::to_string(reason);
        };
        // Each reader of a folder is given it as a save holds it: opened by
        // its name in the SET held (holding nothing where it cannot be).
        const CHeldFolder parent = setfoldertest::HeldParent(io, path);
        const CHeldFolder held = parent.Below(io, wxS("TuneDeck.bak"));
        std::vector<std::string> told;
        const SFolderMarks marks = ReadFolderMarks(io, parent, held);
        told.push_back(said(marks.state, marks.error) + (marks.own ? " own" : ""));
        SRemovalMark removing;
        const auto removalRead = ReadRemovalMark(io, held, removing);
        told.push_back(said(removalRead.value, removalRead.Error()));
        SFolderIdentity beside;
        const auto kept = ReadKeptMark(io, held, beside);
        told.push_back(said(kept.value, kept.Error()));
        told.push_back(std::to_string(HoldsRemovalMark(io, held)) +
                       std::to_string(HoldsCutRemovalMark(io, held)));
        const auto running = BuildRunning(io, held);
        told.push_back(said(running.value, running.Error()));
        SFolderIdentity identity;
        const CIOResult identified = FolderIdentity(io, held, identity);
        told.push_back(said(identified.Ok() && identity == *mark.folder, identified.Error()));
        told.push_back(FolderIdentityText(io, held).empty() ? "no text" : "text");
        const std::string fingerprint = TuneDeckFingerprint(io, parent, wxS("TuneDeck.bak"));
        told.push_back(fingerprint.empty() || fingerprint == "none" ? fingerprint : "print");
        const auto putAside = ReadPutAside(io, parent, held);
        told.push_back(said(putAside.value, putAside.Error()));
        const auto recorded = RecordedAside(io, parent, held);
        told.push_back(said(recorded.value, recorded.Error()));
        told.push_back(std::to_string(LocksRefused(io, held)));
        told.push_back(said(MediumNumbersIn(io, parent, wxS("TuneDeck.bak")), 0));
        STuneDeckSnapshot snapshot;
        const auto state = RecordTuneDeckFolder(io, parent, wxS("TuneDeck.bak"), snapshot,
                                                EContentDigests::Always);
        told.push_back(said(state.value, state.Error()) + " " +
                       std::to_string(static_cast<int>(snapshot.state)));
        uint64_t digest = 0;
        const CIOResult digested = FileDigest(io, parent, wxS("TuneDeck.bak"), digest);
        told.push_back(said(digested.Ok(), digested.Error()));
        return told;
    };
    struct Row {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> told;
    };
    const Row rows[] = {
        {"nothing under the name",
         [] {},
         {"0/0", "0/0", "0/0", "00", "0/0", "0/2", "no text", "none", "0/0", "0/0", "0", "2/0",
          "0/0 1", "0/2"}},
        {"a file in its place",
         [&] { setfoldertest::WriteFile(named, "a file"); },
         {"3/20", "3/20", "3/20", "10", "3/20", "0/20", "no text", "none", "3/20", "0/0", "0",
          "0/0", "0/0 1", "1/0"}},
        {"a link in its place",
         [&] { fs::create_directory_symlink("Elsewhere", named); },
         {"3/20", "3/20", "3/20", "10", "3/20", "0/20", "no text", "print", "3/20", "0/0", "0",
          "0/0", "0/0 2", "0/40"}},
        {"another program's copy put there",
         [&] { fs::copy(marked, named, fs::copy_options::recursive); },
         {"2/0", "1/0", "2/0", "11", "0/0", "0/0", "text", "print", "2/0", "0/0", "0", "0/0",
          "0/0 2", "0/2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code ignored;
        fs::remove_all(named, ignored);
        row.make();
        const std::vector<std::string> told = answers();
        EXPECT_EQ(told, row.told);
    }
}

}  // namespace
