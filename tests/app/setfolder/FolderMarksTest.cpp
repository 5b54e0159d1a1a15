// The readers of the marks and records a save keeps, when a file cannot be
// read: each answers Unknown with the system's reason of the step that
// failed, also where it reads two files in turn and the second is not
// there, and that reason reaches the line a save says of the folder.
#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/Leftovers.h"
#include "app/setfolder/SaveMarks.h"
#include "app/setfolder/SetFolderIO.h"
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
        return ReadRemovalMark(io, folder, removing, setfoldertest::HeldParent(io, folder).In());
    };
    const auto keptMark = [&] {
        SFolderIdentity beside;
        return ReadKeptMark(io, folder, beside, setfoldertest::HeldParent(io, folder).In());
    };
    const auto asideFolders = [&] {
        std::vector<SAsideFolder> folders;
        return ReadAsideRecord(io, setFolder, folders,
                               setfoldertest::HeldParent(io, setFolder).In());
    };
    const auto tuneDeckRecord = [&] {
        SSaveMark read;
        return ReadTuneDeckRecord(io, setFolder, read,
                                  setfoldertest::HeldParent(io, setFolder).In());
    };
    const auto bytes = [&] {
        std::string read;
        return ReadMarkBytes(io, folder + wxS("/") + kKeptMarkName, read, kMaxMarkSize,
                             setfoldertest::HeldParent(io, folder + wxS("/") + kKeptMarkName).In());
    };
    const auto recordedAside = [&] {
        return RecordedAside(io, folder, setfoldertest::HeldParent(io, folder).In());
    };
    const auto putAside = [&] {
        return ReadPutAside(io, folder, setfoldertest::HeldParent(io, folder).In());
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
    std::vector<wxString> leftBehind;
    CSetLock lock;
    ASSERT_EQ(lock.Take(io, setFolder).value, CSetLock::ETake::Taken);
    CLeftovers leftovers(io, setFolder, leftBehind, lock);
    const SLeftoverJudgement judged =
        leftovers.Judge(folder, wxS("TuneDeck.old"), setFolder + wxS("/TuneDeck"));
    EXPECT_EQ(judged.action, ELeftoverAction::KeepAndName);
    EXPECT_EQ(judged.reason, EACCES);
    EXPECT_NE(judged.line.Find(wxS("could not be examined")), wxNOT_FOUND) << judged.line;
}

}  // namespace
