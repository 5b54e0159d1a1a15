// The leftover decision as a pure function of the facts a save gathers
// about one folder of its SET: which rule wins where several facts hold at
// once (a removal of the editor's own over a running save, a superseded
// TuneDeck over a missing mark, a running save over a folder made for a
// build, a copy over a folder that holds only marks ...), and what each
// folder kept is named for, with the system's reason where one is known.
// And a leftover judged and removed as the folder the save opened to judge
// it, whatever another program puts under its name.
#include "app/setfolder/Leftovers.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

namespace {

// A folder under the name of one a save leaves, examined, without a mark:
// each row changes what it needs.
SLeftoverFacts LeftoverFolder()
{
    SLeftoverFacts facts;
    facts.leftoverName = true;
    facts.kind = EEntryKind::Directory;
    return facts;
}

TEST(LeftoverDecisionTest, TheFirstRuleThatAppliesDecides)
{
    using F = SLeftoverFacts&;
    struct Row {
        const char* name;
        std::function<void(SLeftoverFacts&)> facts;
        ELeftoverAction action;
        EKeptBecause because;  // for KeepAndName
        int reason;            // for KeepAndName
    };
    const auto own = [](F f, ESaveMarks marks) {
        f.marks = marks;
        f.ownership = EFolderOwnership::Proven;
    };
    const auto ownRemoval = [](F f) {
        f.removal = EMarkFile::Present;
        f.removalOwnership = EFolderOwnership::Proven;
    };
    const Row rows[] = {
        {"another name, whatever it is",
         [](F f) {
             f.leftoverName = false;
             f.kind = EEntryKind::Unknown;
         },
         ELeftoverAction::Leave, EKeptBecause::Unexamined, 0},
        {"a leftover's name that cannot be examined",
         [](F f) {
             f.kind = EEntryKind::Unknown;
             f.unexamined = EACCES;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::Unexamined, EACCES},
        {"a file under a leftover's name", [](F f) { f.kind = EEntryKind::RegularFile; },
         ELeftoverAction::Leave, EKeptBecause::Unexamined, 0},
        {"marks that cannot be read, even with a removal of its own",
         [&](F f) {
             ownRemoval(f);
             f.removalRecorded = true;
             f.marks = ESaveMarks::Unknown;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::Unexamined, 0},
        {"a removal mark that cannot be read", [](F f) { f.removal = EMarkFile::Unknown; },
         ELeftoverAction::KeepAndName, EKeptBecause::Unexamined, 0},
        {"a record of folders put aside that cannot be read",
         [](F f) {
             f.kept = EMarkFile::Unknown;
             f.unexamined = EIO;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::Unexamined, EIO},
        {"a recorded removal of its own, though a save seems to build it",
         [&](F f) {
             ownRemoval(f);
             f.removalRecorded = true;
             f.running = EBuildRunning::Running;
         },
         ELeftoverAction::ResumeRemoval, EKeptBecause::Unexamined, 0},
        {"an unrecorded removal of its own that left only marks",
         [&](F f) {
             ownRemoval(f);
             f.onlyMarks = true;
         },
         ELeftoverAction::RemoveTemporary, EKeptBecause::Unexamined, 0},
        {"an unrecorded removal of its own that left files", ownRemoval,
         ELeftoverAction::KeepAndName, EKeptBecause::RemovalUnrecorded, 0},
        {"a superseded TuneDeck, though a save seems to build it",
         [](F f) {
             f.superseded = true;
             f.running = EBuildRunning::Running;
         },
         ELeftoverAction::RemoveSuperseded, EKeptBecause::Unexamined, 0},
        {"no mark of the editor's", [](F) {}, ELeftoverAction::KeepAndName,
         EKeptBecause::WithoutMarks, 0},
        {"no mark, put aside by a restore", [](F f) { f.kept = EMarkFile::Present; },
         ELeftoverAction::KeepAndName, EKeptBecause::RestoredAside, 0},
        {"made for a build that a save still runs",
         [](F f) {
             f.temporaryName = true;
             f.onlyMarks = true;
             f.running = EBuildRunning::Running;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::Building, 0},
        {"a build whose run cannot be examined",
         [&](F f) {
             own(f, ESaveMarks::Unfinished);
             f.running = EBuildRunning::Unknown;
             f.runUnexamined = EIO;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::RunUnexamined, EIO},
        {"made for a build, marks that name no folder",
         [](F f) {
             f.temporaryName = true;
             f.onlyMarks = true;
             f.marks = ESaveMarks::Complete;
         },
         ELeftoverAction::RemoveTemporary, EKeptBecause::Unexamined, 0},
        {"made for a build, marks where nothing proves whose",
         [](F f) {
             f.temporaryName = true;
             f.onlyMarks = true;
             f.marks = ESaveMarks::Unfinished;
             f.ownership = EFolderOwnership::Unprovable;
         },
         ELeftoverAction::RemoveTemporary, EKeptBecause::Unexamined, 0},
        {"made for a build, build marks of a copy",
         [](F f) {
             f.temporaryName = true;
             f.onlyMarks = true;
             f.marks = ESaveMarks::Unfinished;
             f.markedElsewhere = true;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::CopyOfAnother, 0},
        {"made for a build, the removal mark of a copy",
         [](F f) {
             f.temporaryName = true;
             f.onlyMarks = true;
             f.removal = EMarkFile::Present;
             f.removalOwnership = EFolderOwnership::Disproven;
             f.markedElsewhere = true;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::CopyOfAnother, 0},
        {"a copy of a marked folder that holds only marks",
         [](F f) {
             f.marks = ESaveMarks::Complete;
             f.onlyMarks = true;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::CopyOfAnother, 0},
        {"a copy of a folder a restore put aside",
         [](F f) {
             f.marks = ESaveMarks::Complete;
             f.kept = EMarkFile::Present;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::RestoredAside, 0},
        {"a removal begun that proves another folder",
         [](F f) {
             f.removal = EMarkFile::Present;
             f.ownership = EFolderOwnership::Proven;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::CopyOfAnother, 0},
        {"only marks where nothing proves whose",
         [](F f) {
             f.marks = ESaveMarks::Unfinished;
             f.ownership = EFolderOwnership::Unprovable;
             f.onlyMarks = true;
         },
         ELeftoverAction::RemoveTemporary, EKeptBecause::Unexamined, 0},
        {"a replaced TuneDeck nothing proves the editor's own",
         [](F f) {
             f.marks = ESaveMarks::Complete;
             f.ownership = EFolderOwnership::Unprovable;
             f.earlier = true;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::SupersededUnproven, 0},
        {"a whole build of its own", [&](F f) { own(f, ESaveMarks::Complete); },
         ELeftoverAction::KeepAndName, EKeptBecause::Whole, 0},
        {"a whole build of its own whose removal mark was cut short",
         [&](F f) {
             own(f, ESaveMarks::Complete);
             f.cutRemoval = true;
             f.writesRecorded = true;
             f.onlyWhatASaveWrites = true;
         },
         ELeftoverAction::RemoveUnfinished, EKeptBecause::Unexamined, 0},
        {"an unfinished build of its own, no lock tells",
         [&](F f) {
             own(f, ESaveMarks::Unfinished);
             f.running = EBuildRunning::Untold;
             f.writesRecorded = true;
             f.onlyWhatASaveWrites = true;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::BuildingUntold, 0},
        {"an unfinished build of its own, its record unreadable",
         [&](F f) {
             own(f, ESaveMarks::Unfinished);
             f.writesUnexamined = EIO;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::WritesUnrecorded, EIO},
        {"an unfinished build of its own, cut while a file was written",
         [&](F f) {
             own(f, ESaveMarks::Unfinished);
             f.writesRecorded = true;
             f.cutWhileWriting = true;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::CutWhileWriting, 0},
        {"an unfinished build of its own with files put in",
         [&](F f) {
             own(f, ESaveMarks::Unfinished);
             f.writesRecorded = true;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::Filled, 0},
        {"an unfinished build of its own as its save made it",
         [&](F f) {
             own(f, ESaveMarks::Unfinished);
             f.writesRecorded = true;
             f.onlyWhatASaveWrites = true;
         },
         ELeftoverAction::RemoveUnfinished, EKeptBecause::Unexamined, 0},
        {"a removal cut short nothing proves the editor's",
         [](F f) {
             f.removal = EMarkFile::Present;
             f.removalOwnership = EFolderOwnership::Unprovable;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::RemovalUnproven, 0},
        {"an unfinished build, no lock, nothing proves it",
         [](F f) {
             f.marks = ESaveMarks::Unfinished;
             f.ownership = EFolderOwnership::Unprovable;
             f.running = EBuildRunning::Untold;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::UnfinishedUntold, 0},
        {"an unfinished build nothing proves the editor's",
         [](F f) {
             f.marks = ESaveMarks::Unfinished;
             f.ownership = EFolderOwnership::Unprovable;
         },
         ELeftoverAction::KeepAndName, EKeptBecause::UnfinishedUnproven, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SLeftoverFacts facts = LeftoverFolder();
        row.facts(facts);
        const SLeftoverDecision decision = Judge(facts);
        EXPECT_EQ(decision.action, row.action);
        if (row.action != ELeftoverAction::KeepAndName) continue;
        EXPECT_EQ(decision.because, row.because);
        EXPECT_EQ(decision.reason, row.reason);
    }
}

// The local file system where another program acts once: at the second
// look (a stat by its name in the folder held) at the path at, once armed.
class ActingOnceIO : public FailingIO {
public:
    wxString at;
    bool armed = false;
    bool acted = false;
    std::function<void()> act;
    CIOResult StatAt(int folder, const std::string& name, struct stat& status) override
    {
        if (!name.empty()) Look(JoinPath(HeldFolderPath(folder), FromNativeName(name)));
        return FailingIO::StatAt(folder, name, status);
    }

private:
    void Look(const wxString& path)
    {
        if (armed && !acted && path == at && ++looks == 2) {
            acted = true;
            act();
        }
    }
    int looks = 0;
};

// The user's TuneDeck in set, saved once by the editor; then a second
// save, killed right before its step killedAt.
void SaveOnceThenKillTheSecond(const std::filesystem::path& set, const std::string& killedAt)
{
    setfoldertest::WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
    setfoldertest::WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
    FailingIO first;
    ASSERT_TRUE(setfoldertest::SaveBook(first, set, "first").saved);
    FailingIO killed;
    killed.before = [&](const std::string& step) {
        if (step == killedAt) throw FailingIO::SKilled{};
    };
    EXPECT_THROW((void)setfoldertest::SaveBook(killed, set, "second"), FailingIO::SKilled);
}

// A TuneDeck an earlier save replaced and was killed before it removed is
// the editor's own, which the next save removes: but another program moves
// it away just as that save judges it, and puts its own folder, or a cp -a
// copy of it, under its name. Nothing is written into, or removed from,
// the folder under the name, and the folder moved away stays whole.
TEST(LeftoverRemovalTest, ActsOnlyOnTheFolderItJudged)
{
    namespace fs = std::filesystem;
    using setfoldertest::ReadFile;
    using setfoldertest::Tree;
    using setfoldertest::WriteFile;
    struct Row {
        const char* name;
        bool copy;  // the other folder is a copy of the one moved away
    };
    const Row rows[] = {
        {"another program's folder", false},
        {"a cp -a copy", true},
    };
    const fs::path root = setfoldertest::TestRoot("leftovers");
    const fs::path set = root / "A.SET";
    const fs::path away = root / "away";
    const fs::path named = set / "TuneDeck.new";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        // The second save is killed once its swap put the first's TuneDeck
        // aside, before it began to remove it.
        ASSERT_NO_FATAL_FAILURE(SaveOnceThenKillTheSecond(set, "mark .TDEditRemoval"));
        ASSERT_EQ(ReadFile(named / "SONGDB.TDD" / "BANK01.TDD"), "first entries");
        const std::map<std::string, std::string> before = Tree(named);
        ActingOnceIO io;
        io.at = wxString::FromUTF8(named.string());
        io.before = [&](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) io.armed = true;
        };
        io.act = [&] { setfoldertest::PutAnotherInPlace(named, away, row.copy); };
        const std::map<std::string, std::string> theirs =
            row.copy ? before : std::map<std::string, std::string>{{"THEIRS.TXT", "theirs"}};
        const setfoldertest::SSavedBook out = setfoldertest::SaveBook(io, set, "third");
        ASSERT_TRUE(io.acted);
        EXPECT_TRUE(out.saved) << out.error;
        EXPECT_EQ(ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "third entries");
        EXPECT_EQ(Tree(away), before);
        EXPECT_EQ(Tree(named), theirs);
    }
    fs::remove_all(root);
}

// A save killed while a folder of its own holds nothing but the editor's
// marks (its build, marked, nothing written into it yet; or the TuneDeck
// it replaced, emptied by its removal) leaves that folder as
// "TuneDeck.tmp"; a user moves it away and puts a cp -a copy of it under
// that name. On a disk that keeps identities the marks name the folder
// they were written into: the copy is not the editor's, and the saves
// that follow keep it as it is and name it.
TEST(LeftoverRemovalTest, ACopyOfAFolderOfMarksIsKept)
{
    namespace fs = std::filesystem;
    using setfoldertest::Tree;
    using setfoldertest::WriteFile;
    struct Row {
        const char* name;
        const char* killedAt;  // the step of the second save it is killed at
    };
    const Row rows[] = {
        {"a build marked, nothing written into it", "mark .TDEditWritten"},
        {"a replaced TuneDeck its removal emptied", "unlink .TDEditRemoval"},
    };
    const fs::path root = setfoldertest::TestRoot("leftover-copies");
    const fs::path set = root / "A.SET";
    const fs::path away = root / "away";
    const fs::path named = set / "TuneDeck.tmp";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        ASSERT_NO_FATAL_FAILURE(SaveOnceThenKillTheSecond(set, row.killedAt));
        const std::map<std::string, std::string> left = Tree(named);
        ASSERT_FALSE(left.empty());
        for (const auto& [name, bytes] : left)
            ASSERT_EQ(name.rfind(".TDEdit", 0), 0u) << name << " is no mark";
        setfoldertest::PutAnotherInPlace(named, away, true);
        for (const char* book : {"third", "fourth"}) {
            SCOPED_TRACE(book);
            FailingIO io;
            const setfoldertest::SSavedBook out = setfoldertest::SaveBook(io, set, book);
            EXPECT_TRUE(out.saved) << out.error;
            EXPECT_EQ(Tree(named), left);
            const wxString line = wxS("The folder '") + wxString::FromUTF8(named.string()) +
                                  wxS("' carries the marks of a folder that a save made "
                                      "elsewhere (it is a copy)");
            EXPECT_TRUE(std::any_of(out.leftBehind.begin(), out.leftBehind.end(),
                                    [&](const wxString& said) { return said.StartsWith(line); }))
                << "not named as a copy";
        }
    }
    fs::remove_all(root);
}

}  // namespace
