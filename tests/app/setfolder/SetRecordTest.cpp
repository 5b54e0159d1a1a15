// The record of a SET folder on disk: a restore writes it in the same step
// as it puts the TuneDeck in use aside; a save writes it anew, whole, and
// moves into it what the record of folders put aside that earlier versions
// kept names, taking that file out only once the record holds all of it; a
// record cut short, oversized or forged is none, and nothing goes on its
// word.
#include "app/setfolder/FolderMarks.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSave.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using setfoldertest::AsideNames;
using setfoldertest::kAsideRecordFile;
using setfoldertest::kRecordFile;
using setfoldertest::ReadFile;
using setfoldertest::SaveBook;
using setfoldertest::SSavedBook;
using setfoldertest::Tree;
using setfoldertest::WriteFile;

namespace {

class SetRecordTest : public ::testing::Test {
protected:
    fs::path root = setfoldertest::TestRoot("setrecord");
    fs::path set = root / "A.SET";
    wxString setFolder = wxString::FromUTF8(set.string());
    CLocalSetFolderIO io;

    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The folder put aside as the records name it: its identity, what it
    // holds now and its name.
    SAsideFolder AsideOf(const std::string& name)
    {
        const wxString folder = wxString::FromUTF8((set / name).string());
        SAsideFolder aside;
        EXPECT_TRUE(FolderIdentity(io, setfoldertest::HeldAt(io, folder), aside.folder).Ok());
        aside.holds = TuneDeckFingerprint(io, setfoldertest::HeldParent(io, folder),
                                          setfoldertest::NameOf(folder));
        aside.name = name;
        return aside;
    }
    // A folder of the user's entries, under name in the SET.
    void MakeFolder(const std::string& name)
    {
        WriteFile(set / name / "SONGDB.TDD" / "BANK01.TDD", name + " entries");
    }
    CSetRecord RecordNow()
    {
        CSetRecord record;
        EXPECT_EQ(record.Read(io, setfoldertest::Held(io, setFolder)).value, EMarkFile::Present);
        return record;
    }
};

// What a save says of a folder that a restore put aside.
wxString KeptAside(const wxString& setFolder, const std::string& name)
{
    return wxS("The folder '") + setFolder + wxS("/") + wxString::FromUTF8(name) +
           wxS("' holds the TuneDeck that was in use when a copy was restored in its place, so it "
               "was kept.");
}

}  // namespace

// A SET an earlier version saved and restored in: the record of its
// TuneDeck alone, and the folders put aside in a file of their own. It
// opens, and saves name those folders as before; the first save that
// finishes writes the one record with them all and takes that file out.
// A save killed in between leaves both, naming the same folders; a record
// that cannot take them all (it holds as many as it may) takes none, and
// the earlier file stays and goes on naming them; another's file under
// that name stays as it is.
TEST_F(SetRecordTest, EarlierVersionsRecordsAreReadAndMovedIntoTheOne)
{
    struct Row {
        const char* name;
        bool killed;         // the first save is killed as it takes the earlier record out
        size_t heldAlready;  // folders the one record holds before
        bool another;        // the earlier record's name holds another's file
    };
    const Row rows[] = {
        {"the first save moves them", false, 0, false},
        {"a save killed before the earlier record goes", true, 0, false},
        {"a record that holds as many as it may", false, kMaxAsideFolders, false},
        {"another's file under the earlier record's name", false, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        ASSERT_TRUE(SaveBook(io, set, "first").saved);
        // The record of the TuneDeck alone is the form earlier versions
        // wrote (without what it held as installed).
        const CSetRecord first = RecordNow();
        ASSERT_TRUE(first.tuneDeck);
        EXPECT_FALSE(first.holds.empty());
        CSetRecord held{first.tuneDeck, {}, {}, {}};
        for (size_t k = 0; k < row.heldAlready; ++k) {
            const std::string name = "Held" + std::to_string(10 + k);
            MakeFolder(name);
            held.aside.push_back(AsideOf(name));
        }
        WriteFile(set / kRecordFile, held.Text());
        MakeFolder("TuneDeck.old");
        const std::string earlier = row.another ? std::string("the user's notes")
                                                : AsideRecordText({AsideOf("TuneDeck.old")});
        WriteFile(set / kAsideRecordFile, earlier);
        const auto putAside = Tree(set / "TuneDeck.old");
        std::vector<std::string> named;
        for (const SAsideFolder& each : held.aside) named.push_back(each.name);
        if (!row.another) named.push_back("TuneDeck.old");
        EXPECT_EQ(AsideNames(set), named);

        if (row.killed) {
            FailingIO killing;
            killing.before = [](const std::string& step) {
                if (step == "unlink " + kAsideRecordFile) throw FailingIO::SKilled{};
            };
            EXPECT_THROW(SaveBook(killing, set, "killed"), FailingIO::SKilled);
            EXPECT_EQ(ReadFile(set / kAsideRecordFile), earlier);
            EXPECT_EQ(AsideNames(set), named);
        }
        const SSavedBook saved = SaveBook(io, set, "second");
        EXPECT_TRUE(saved.saved) << saved.error;
        if (!row.another) {
            EXPECT_NE(std::find(saved.leftBehind.begin(), saved.leftBehind.end(),
                                KeptAside(setFolder, "TuneDeck.old")),
                      saved.leftBehind.end());
        }
        EXPECT_EQ(Tree(set / "TuneDeck.old"), putAside);
        EXPECT_EQ(AsideNames(set), named);
        const CSetRecord now = RecordNow();
        ASSERT_TRUE(now.tuneDeck);
        EXPECT_GT(now.tuneDeck->number, first.tuneDeck->number);
        // Only a record that names every folder the earlier one names takes
        // it out.
        const bool moved = !row.another && row.heldAlready == 0;
        EXPECT_EQ(fs::exists(set / kAsideRecordFile), !moved);
        if (fs::exists(set / kAsideRecordFile)) {
            EXPECT_EQ(ReadFile(set / kAsideRecordFile), earlier);
        }
        std::vector<std::string> inRecord;
        for (const SAsideFolder& each : now.aside) inRecord.push_back(each.name);
        if (moved) {
            EXPECT_EQ(inRecord, named);
        }
        // The next save names them all the same.
        const SSavedBook next = SaveBook(io, set, "third");
        EXPECT_TRUE(next.saved) << next.error;
        EXPECT_EQ(AsideNames(set), named);
        EXPECT_EQ(Tree(set / "TuneDeck.old"), putAside);
    }
}

// A restore writes the record once before anything moves: the TuneDeck in
// use put aside, and no longer the TuneDeck a save installed; once the
// folder has its name of its own, it is recorded under that name. The copy
// it restores, a killed save's build, is no longer named in progress.
// Nothing else of the record goes: the folders put aside before, the builds
// declined. The next save records the TuneDeck it installs beside them.
TEST_F(SetRecordTest, RestoreRecordsTheFolderPutAsideAsItPutsItAside)
{
    ASSERT_TRUE(SaveBook(io, set, "first").saved);
    MakeFolder("TuneDeck.old");
    CSetRecord before = RecordNow();
    before.aside = {AsideOf("TuneDeck.old")};
    before.declined = {{3, before.tuneDeck->folder.value()}};
    WriteFile(set / kRecordFile, before.Text());
    {
        FailingIO killing;
        killing.before = [](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
        };
        EXPECT_THROW(SaveBook(killing, set, "second"), FailingIO::SKilled);
    }
    // The killed save's build is named in progress; restored, it is the
    // TuneDeck in use, no build any more.
    EXPECT_EQ(RecordNow().building.size(), 1u);
    const auto inUse = Tree(set / "TuneDeck");
    const STuneDeckOffer offer =
        FindTuneDeckOffer(io, setfoldertest::Held(io, setFolder),
                          ExamineSetTuneDeck(io, setfoldertest::Held(io, setFolder)));
    ASSERT_EQ(offer.kind, STuneDeckOffer::EKind::Offer);
    FailingIO restoring;
    // The record as it stands when the folder moves.
    std::vector<CSetRecord> atMove;
    restoring.before = [&](const std::string& step) {
        if (step.rfind("exchange", 0) == 0 || step.rfind("rename", 0) == 0) {
            CSetRecord record;
            EXPECT_EQ(record.Read(io, setfoldertest::Held(io, setFolder)).value,
                      EMarkFile::Present);
            atMove.push_back(record);
        }
    };
    const SRestoreOutcome restored =
        RestoreTuneDeckCopy(restoring, setfoldertest::Held(io, setFolder), offer);
    ASSERT_EQ(restored.outcome, ERestored::Restored) << restored.message;
    ASSERT_FALSE(atMove.empty());
    EXPECT_EQ(std::count(restoring.steps.begin(), restoring.steps.end(), "record " + kRecordFile),
              2);
    EXPECT_EQ(std::count_if(
                  restoring.steps.begin(), restoring.steps.end(),
                  [](const std::string& step) { return step.find("Aside") != std::string::npos; }),
              0);
    // Before the swap: put aside, in one write, under the name the copy had.
    const CSetRecord& first = atMove.front();
    EXPECT_FALSE(first.tuneDeck);
    EXPECT_TRUE(first.building.empty());
    EXPECT_EQ(first.declined, before.declined);
    ASSERT_EQ(first.aside.size(), 2u);
    EXPECT_EQ(first.aside[0], before.aside[0]);
    EXPECT_EQ(first.aside[1].name, "TuneDeck.new");
    // After: under its name of its own.
    const CSetRecord after = RecordNow();
    EXPECT_FALSE(after.tuneDeck);
    EXPECT_TRUE(after.building.empty());
    EXPECT_EQ(after.declined, before.declined);
    ASSERT_EQ(after.aside.size(), 2u);
    EXPECT_EQ(after.aside[0], before.aside[0]);
    EXPECT_EQ(after.aside[1].name, "TuneDeck.old2");
    EXPECT_EQ(Tree(set / "TuneDeck.old2"), inUse);

    const SSavedBook saved = SaveBook(io, set, "third");
    EXPECT_TRUE(saved.saved) << saved.error;
    EXPECT_EQ(saved.leftBehind, (std::vector<wxString>{KeptAside(setFolder, "TuneDeck.old"),
                                                       KeptAside(setFolder, "TuneDeck.old2")}));
    const CSetRecord next = RecordNow();
    ASSERT_TRUE(next.tuneDeck);
    EXPECT_EQ(next.aside, after.aside);
    EXPECT_EQ(next.declined, before.declined);
    EXPECT_EQ(Tree(set / "TuneDeck.old2"), inUse);
}

// A record cut short, wider than its reader, or forged (a line it never
// writes, its lists out of order, a link) is no record: a save goes on as
// in a SET without one, and a folder it names as the TuneDeck in use, a
// user's, stays whole, named.
TEST_F(SetRecordTest, ABadRecordIsNoneAndNothingGoesOnItsWord)
{
    struct Row {
        const char* name;
        std::string (*bytes)(const std::string& record);
        bool link;
    };
    const Row rows[] = {
        {"cut short", [](const std::string& record) { return record.substr(0, record.size() - 1); },
         false},
        {"wider than its reader",
         [](const std::string& record) { return record + std::string(kMaxSetRecordSize, '\n'); },
         false},
        {"a line it never writes",
         [](const std::string& record) { return record + "removes TuneDeck.bak\n"; }, false},
        {"its lists out of order",
         [](const std::string& record) {
             return record + "aside 41\nfolder 1\nholds unknown\nbuild 2\nfolder 2\n";
         },
         false},
        {"a folder its save made named after the lists",
         [](const std::string& record) {
             return record + "aside 41\nfolder 1\nholds unknown\nmade 41\n";
         },
         false},
        {"a link to a record", [](const std::string& record) { return record; }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        ASSERT_TRUE(SaveBook(io, set, "first").saved);
        MakeFolder("TuneDeck.bak");
        const auto users = Tree(set / "TuneDeck.bak");
        // A record that would name the user's folder as the TuneDeck a save
        // installed.
        CSetRecord forged = RecordNow();
        forged.tuneDeck->folder = AsideOf("TuneDeck.bak").folder;
        const std::string bytes = row.bytes(forged.Text());
        if (row.link) {
            WriteFile(root / "elsewhere", bytes);
            fs::remove(set / kRecordFile);
            fs::create_symlink(root / "elsewhere", set / kRecordFile);
        } else {
            WriteFile(set / kRecordFile, bytes);
        }
        CSetRecord read;
        EXPECT_EQ(read.Read(io, setfoldertest::Held(io, setFolder)).value, EMarkFile::NotAMark);
        SSaveMark inUse;
        EXPECT_NE(ReadTuneDeckRecord(io, setfoldertest::Held(io, setFolder), inUse).value,
                  EMarkFile::Present);
        const SSavedBook saved = SaveBook(io, set, "second");
        EXPECT_TRUE(saved.saved) << saved.error;
        EXPECT_EQ(Tree(set / "TuneDeck.bak"), users);
        EXPECT_FALSE(saved.leftBehind.empty());
        if (row.link) {
            EXPECT_EQ(ReadFile(root / "elsewhere"), bytes);
        }
    }
}

namespace {

// What a save's build is as its record names it: the number its build mark
// holds, and the identity of its folder, the one folder being built in set
// ("TuneDeck.tmp*" as it is marked, "TuneDeck.new*" once named).
std::optional<SRecordedBuild> BuildBeingMade(ISetFolderIO& io, const fs::path& set,
                                             std::string* named = nullptr)
{
    for (const auto& item : fs::directory_iterator(set)) {
        const std::string name = item.path().filename().string();
        if (!item.is_directory() || name.rfind("TuneDeck.", 0) != 0) continue;
        SSaveMark mark;
        if (!ParseSaveMark(ReadFile(item.path() / wxString(kBuildMarkName).utf8_string()), mark))
            continue;
        SRecordedBuild build;
        build.number = mark.number;
        if (named) *named = name;
        EXPECT_TRUE(
            FolderIdentity(io, setfoldertest::HeldAt(io, wxString::FromUTF8(item.path().string())),
                           build.folder)
                .Ok());
        return build;
    }
    return std::nullopt;
}

}  // namespace

// The record of the SET names a save's build as in progress from the moment
// its build mark is written, whole, with what it held besides; the build
// leaves it when the save installs it, and when the save gives up and
// removes it: a SET that had no record is then left without one, and one
// that had a record keeps it byte for byte. A full record keeps its builds
// (the save says it could not name its own, and goes on), and a record the
// editor cannot read, or that cannot be read at all, is never written over.
// A record that took its name but whose folder could not be flushed is
// taken out all the same where the save gives up. That the record could not
// name the build is said where the build stays, the TuneDeck now; of a save
// that gave up and removed its build, nothing is said of it.
TEST_F(SetRecordTest, TheRecordNamesABuildOnlyWhileItsSaveRuns)
{
    enum class EBefore { None, Record, Full, NotARecord, Unreadable };
    struct Row {
        const char* name;
        EBefore before;
        bool givenUp;            // the save gives up as it marks its build whole
        bool unflushed = false;  // the SET folder's flush fails as the build is named
    };
    const Row rows[] = {
        {"no record, saved", EBefore::None, false},
        {"no record, given up", EBefore::None, true},
        {"a record, saved", EBefore::Record, false},
        {"a record, given up", EBefore::Record, true},
        {"a full record, saved", EBefore::Full, false},
        {"a full record, given up", EBefore::Full, true},
        {"not a record, given up", EBefore::NotARecord, true},
        {"a record that cannot be read, given up", EBefore::Unreadable, true},
        {"no record, named unflushed, saved", EBefore::None, false, true},
        {"no record, named unflushed, given up", EBefore::None, true, true},
        {"a record, named unflushed, given up", EBefore::Record, true, true},
    };
    const std::string written = "mark " + wxString(kWrittenMarkName).utf8_string();
    const std::string done = "mark " + wxString(kDoneMarkName).utf8_string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        ASSERT_TRUE(SaveBook(io, set, "first").saved);
        MakeFolder("Mine");
        CSetRecord before = RecordNow();
        switch (row.before) {
        case EBefore::None: fs::remove(set / kRecordFile); break;
        case EBefore::Record:
            // Another save's build in progress, one declined and a folder put
            // aside: all stay as they are.
            MakeFolder("TuneDeck.new");
            MakeFolder("TuneDeck.old");
            before.building = {{7, AsideOf("TuneDeck.new").folder}};
            before.declined = {{5, AsideOf("Mine").folder}};
            before.aside = {AsideOf("TuneDeck.old")};
            break;
        case EBefore::Full:
            for (size_t k = 0; k < kMaxRecordedBuilds; ++k) {
                const std::string name = "Keep" + std::to_string(k);
                MakeFolder(name);
                before.building.push_back({100 + k, AsideOf(name).folder});
            }
            break;
        case EBefore::NotARecord:
        case EBefore::Unreadable: break;
        }
        std::string bytes = before.Text();
        if (row.before == EBefore::NotARecord) bytes = "TDEdit tunedeck\nscribbled over\n";
        if (row.before != EBefore::None) WriteFile(set / kRecordFile, bytes);
        const auto tree = Tree(set);

        FailingIO saving;
        // Unreadable as the save names its build (from its build mark on):
        // what the save examines before that is unaffected.
        bool marking = false;
        if (row.before == EBefore::Unreadable)
            saving.examinationFault = [&](const wxString& path) {
                return marking && path.EndsWith(wxString::FromUTF8(kRecordFile)) ? EACCES : 0;
            };
        // The record as the build's own marks are written: its build mark
        // (the step before), then what it made ...
        std::optional<SRecordedBuild> build;
        std::string atMark;
        bool recordThere = false;
        // ... and as the build is about to be marked whole, under the name
        // it took.
        std::string atWhole;
        std::string builtName;
        saving.before = [&](const std::string& step) {
            const bool marked = marking;
            marking = step == "mark " + wxString(kBuildMarkName).utf8_string();
            if (row.unflushed)
                saving.folderFlushError = marked && step == "record " + kRecordFile ? EIO : 0;
            if (step != written && step != done) return;
            recordThere = fs::exists(set / kRecordFile);
            (step == written ? atMark : atWhole) = ReadFile(set / kRecordFile);
            if (step == written) build = BuildBeingMade(io, set);
            if (step == done) (void)BuildBeingMade(io, set, &builtName);
            if (step == done && row.givenUp)
                saving.failing.insert(static_cast<int>(saving.steps.size()) - 1);
        };
        const SSavedBook saved = SaveBook(saving, set, "second");
        EXPECT_EQ(saved.saved, !row.givenUp) << saved.error;
        ASSERT_TRUE(build);
        EXPECT_TRUE(recordThere);
        const bool names = row.before == EBefore::None || row.before == EBefore::Record;
        if (names) {
            CSetRecord during = before;
            if (row.before == EBefore::None) during = CSetRecord();
            // With the names it claimed for its renames before it made them:
            // the one it took, and the one the TuneDeck was to step aside to.
            SRecordedBuild claiming = *build;
            claiming.claimed = {builtName, "TuneDeck.bak"};
            during.building.push_back(claiming);
            EXPECT_EQ(atMark, during.Text());
            EXPECT_EQ(atWhole, atMark);
        } else {
            EXPECT_EQ(atMark, bytes);
            EXPECT_EQ(atWhole, bytes);
        }
        // What the save says of the record.
        const wxString where = wxS("The record of the SET folder '") + setFolder + wxS("/' ");
        wxString said;
        int reason = row.before == EBefore::Unreadable ? EACCES : 0;
        switch (row.before) {
        case EBefore::None:
        case EBefore::Record:
            if (row.unflushed) {
                said = where + wxS("could not be written");
                reason = EIO;
            }
            break;
        case EBefore::Full: said = BuildUnheldLine(setFolder); break;
        case EBefore::NotARecord:
            said = where + wxS("holds nothing the editor can read, so it was not written over");
            break;
        case EBefore::Unreadable: said = where + wxS("could not be read"); break;
        }
        if (row.givenUp) {
            said.clear();
            reason = 0;
        }
        const bool says = std::any_of(
            saved.leftBehind.begin(), saved.leftBehind.end(),
            [&](const wxString& line) { return !said.empty() && line.StartsWith(said); });
        EXPECT_EQ(says, !said.empty());
        if (reason != 0) {
            EXPECT_TRUE(std::any_of(
                saved.leftBehind.begin(), saved.leftBehind.end(), [&](const wxString& line) {
                    return line.EndsWith(wxString::FromUTF8(std::strerror(reason)));
                }));
        }
        if (row.givenUp) {
            // The SET as the save found it, its record byte for byte (none
            // where there was none).
            EXPECT_EQ(Tree(set), tree);
            EXPECT_EQ(fs::exists(set / kRecordFile), row.before != EBefore::None);
            continue;
        }
        // Installed, the build is no longer in progress; the rest stays.
        const CSetRecord after = RecordNow();
        ASSERT_TRUE(after.tuneDeck);
        EXPECT_EQ(after.tuneDeck->number, build->number);
        EXPECT_EQ(after.building,
                  row.before == EBefore::None ? std::vector<SRecordedBuild>{} : before.building);
        EXPECT_EQ(after.declined, before.declined);
        EXPECT_EQ(after.aside, before.aside);
    }
}

// The record the save installing a TuneDeck writes drops the builds it names
// (in progress or declined) that are no longer in the SET: only where every
// folder of the SET was examined and proven another one. A build's folder
// the user renamed is still in the SET, and one that cannot be told from a
// folder whose examination fails stays named.
TEST_F(SetRecordTest, TheInstalledRecordDropsOnlyBuildsProvenGone)
{
    struct Row {
        const char* name;
        bool removed;     // the build's folder was removed, else renamed
        bool unexamined;  // the identity of a folder of the SET cannot be read
        bool dropped;
        bool renumbering = false;  // the medium numbers its folders anew (FUSE)
    };
    const Row rows[] = {
        {"removed", true, false, true},
        {"renamed", false, false, false},
        {"removed, a folder of the SET unexamined", true, true, false},
        // Where identities prove nothing, the marks the builds carry tell.
        {"removed, numbered anew", true, false, true, true},
        {"renamed, numbered anew", false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        ASSERT_TRUE(SaveBook(io, set, "first").saved);
        MakeFolder("Mine");
        MakeFolder("TuneDeck.new7");
        MakeFolder("TuneDeck.new8");
        CSetRecord before = RecordNow();
        const SRecordedBuild building{7, AsideOf("TuneDeck.new7").folder};
        const SRecordedBuild declined{8, AsideOf("TuneDeck.new8").folder};
        before.building = {building};
        before.declined = {declined};
        WriteFile(set / kRecordFile, before.Text());
        // Each carries its build mark, as a build does from its first moment.
        for (const SRecordedBuild& each : {building, declined}) {
            SSaveMark mark;
            mark.number = each.number;
            mark.folder = each.folder;
            mark.replaces = "none";
            WriteFile(set / ("TuneDeck.new" + std::to_string(each.number)) /
                          wxString(kBuildMarkName).utf8_string(),
                      SaveMarkText(mark));
        }
        for (const char* name : {"TuneDeck.new7", "TuneDeck.new8"}) {
            if (row.removed)
                fs::remove_all(set / name);
            else
                fs::rename(set / name, set / (std::string("Mine ") + name));
        }
        FailingIO saving;
        saving.renumbering = row.renumbering;
        // From the moment the build is marked whole: what the save checks
        // before that is unaffected.
        bool whole = false;
        saving.before = [&](const std::string& step) {
            whole = whole || step == "mark " + wxString(kDoneMarkName).utf8_string();
        };
        if (row.unexamined)
            saving.identityFault = [&](const wxString& path) {
                return whole && path.EndsWith(wxS("/Mine")) ? EIO : 0;
            };
        const SSavedBook saved = SaveBook(saving, set, "second");
        EXPECT_TRUE(saved.saved) << saved.error;
        const CSetRecord after = RecordNow();
        EXPECT_EQ(after.building, row.dropped ? std::vector<SRecordedBuild>{} : before.building);
        EXPECT_EQ(after.declined, row.dropped ? std::vector<SRecordedBuild>{} : before.declined);
    }
}

// Records as the editor's versions wrote them, byte for byte: each reads,
// is written back as the same bytes, and the record written into the SET
// folder is exactly those bytes (and reads back as the record read).
TEST_F(SetRecordTest, RecordsWrittenBeforeReadAndWriteBackByteForByte)
{
    const std::string inUse = "TDEdit tunedeck\n8\nfolder 1234-1700000000.000000005\n"
                              "replaces 0123456789abcdef\n";
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"the TuneDeck alone, without when it was saved", inUse},
        {"the TuneDeck with when it was saved", inUse + "saved -1700000000\n"},
        {"a TuneDeck on a medium that numbers its folders anew",
         "TDEdit tunedeck\n12\nfolder 7 renumbered\n"
         "replaces none\n"},
        {"no TuneDeck after a restore", "TDEdit tunedeck\nnone\n"},
        {"the folders made, as earlier versions named them",
         inUse + "made 5a5f524f\nmade 4630312f494e4e4552\n"},
        {"what the TuneDeck held, then the folders made",
         inUse + "holds fedcba9876543210\nmade 5a5f524f\n"},
        {"builds in progress, one with the names it claimed, and builds declined",
         "TDEdit tunedeck\nnone\nbuild 9\nfolder 1300-1700000100.000000000\n"
         "claimed 54756e654465636b2e6e6577\nclaimed 54756e654465636b2e62616b\n"
         "build 10\nfolder 66 generation 3\n"
         "declined 7\nfolder 77 renumbered\n"},
        {"folders put aside, a name with a byte no text holds",
         inUse + "aside 54756e654465636b2e6f6c64\nfolder 12-1700000000.000000001\n"
                 "holds 0123456789abcdef\n"
                 "aside 54756e654465636b2e6f6c6431ff\nfolder 7 renumbered\nholds unknown\n"},
        {"every part at once", inUse + "saved 1700000000\nholds fedcba9876543210\nmade 41\n"
                                       "build 9\nfolder 1300-1700000100.000000000\nclaimed 41\n"
                                       "declined 7\nfolder 77 renumbered\n"
                                       "aside 42\nfolder 12-1700000000.000000001\nholds none\n"},
    };
    fs::create_directories(set);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CSetRecord record;
        ASSERT_TRUE(record.Parse(row.bytes));
        EXPECT_EQ(record.Text(), row.bytes);
        ASSERT_TRUE(record.Write(io, setfoldertest::Held(io, setFolder)).Ok());
        EXPECT_EQ(ReadFile(set / kRecordFile), row.bytes);
        EXPECT_EQ(RecordNow(), record);
    }
}

// What a save puts into the record: the build it names in progress, with
// only the names the record can hold, none once it holds as many builds as
// it may; and the TuneDeck it installs, with every folder made that fits
// (one too long, or past the bound, is left out, and those after it still
// go in), what it held only where that is a fingerprint of a folder, and
// its build no longer in progress.
TEST(SetRecordEdits, ASaveNamesWhatTheRecordCanHold)
{
    SSaveMark mark{12, SFolderIdentity{}, "none", false};
    mark.folder->inode = 1300;
    mark.folder->renumbers = true;
    const std::string longName(kMaxClaimedNameBytes + 1, 'x');
    CSetRecord record;
    ASSERT_TRUE(record.AddBuilding(mark, {"", "TuneDeck.new", longName, "TuneDeck.bak", "more"}));
    ASSERT_EQ(record.building.size(), 1u);
    EXPECT_EQ(record.building[0].number, 12u);
    EXPECT_EQ(record.building[0].folder, *mark.folder);
    EXPECT_EQ(record.building[0].claimed,
              (std::vector<std::string>{"TuneDeck.new", "TuneDeck.bak"}));
    EXPECT_FALSE(record.Text().empty());

    CSetRecord full;
    full.building.assign(kMaxRecordedBuilds, SRecordedBuild{1, *mark.folder});
    EXPECT_FALSE(full.AddBuilding(mark, {}));
    EXPECT_EQ(full.building.size(), kMaxRecordedBuilds);

    // As many folders of the longest name as fit, less one; then one too
    // long, a shorter one that fits, one of the longest that no longer
    // does, and a short one that still does.
    const std::string longest(kMaxMadeNameBytes, 'f');
    std::vector<std::string> made(kMaxMadeFoldersSize / MadeFolderLineSize(longest) - 1, longest);
    const size_t fitting = made.size();
    const std::string shorter(kMaxMadeNameBytes / 2, 's');
    made.insert(made.end(), {std::string(kMaxMadeNameBytes + 1, 'n'), shorter, longest, "Z"});
    const struct {
        const char* name;
        std::string fingerprint;
        std::string holds;
    } rows[] = {
        {"what it held", "fedcba9876543210", "fedcba9876543210"},
        {"not examined whole", kUnknownFingerprint, ""},
        {"no TuneDeck", "none", ""},
        {"not recorded", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CSetRecord installed = record;
        installed.Install(mark, made, row.fingerprint);
        EXPECT_EQ(installed.tuneDeck, mark);
        EXPECT_TRUE(installed.building.empty());
        ASSERT_EQ(installed.made.size(), fitting + 2);
        EXPECT_EQ(installed.made[fitting], shorter);
        EXPECT_EQ(installed.made.back(), "Z");
        EXPECT_EQ(installed.holds, row.holds);
        CSetRecord back;
        ASSERT_TRUE(back.Parse(installed.Text()));
        EXPECT_EQ(back, installed);
    }
}
