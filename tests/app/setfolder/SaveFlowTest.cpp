// The decisions of a save and an opening apart from the window (CSaveFlow),
// with an asker that answers as a table says and records what it was asked:
// which question a save asks when (a TuneDeck another program changed or
// removed, a SET folder gone, a whole build a save left since the SET was
// read, a SET read in part), its default button, what the save writes
// after each answer, what counts as read after a save, a medium gone, and
// what opening offers. No question is asked while a SET lock is held.
#include "app/setfolder/SaveFlow.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using setfoldertest::ReadFile;
using setfoldertest::SaveBook;
using setfoldertest::WriteFile;

// The local file system whose mount of every folder (or of the one folder
// whose inode is pointInode) can be made to lie elsewhere, as a medium
// unmounted leaves its mount point on the file system below; afterLock
// (when set) runs once, right after the next SET lock is taken, beforeMake
// right before the next folder is made.
class MovableMountIO : public CLocalSetFolderIO {
public:
    std::string movedTo;
    ino_t pointInode = 0;
    std::function<void()> afterLock;
    std::function<void()> beforeMake;
    CIOResult MakeFolder(int within, const std::string& name, CDescriptor* made) override
    {
        if (beforeMake) std::exchange(beforeMake, nullptr)();
        return CLocalSetFolderIO::MakeFolder(within, name, made);
    }
    CIOResult StatMount(int fd, SMountPlace& mount) override
    {
        const CIOResult stated = CLocalSetFolderIO::StatMount(fd, mount);
        struct stat status {};
        const bool point =
            pointInode != 0 && ::fstat(fd, &status) == 0 && status.st_ino == pointInode;
        if (!movedTo.empty() && (pointInode == 0 || point)) mount.point = movedTo;
        return stated;
    }
    void CountSetLock(int change) override
    {
        CLocalSetFolderIO::CountSetLock(change);
        if (change > 0 && afterLock) std::exchange(afterLock, nullptr)();
    }
};

struct SAsked {
    wxString text;
    long style = 0;
    ESetAsked what = ESetAsked::Message;
};

// Answers each question with the first of answers, taken from it (No once
// none is left)
// and each message with OK; records what it was asked, and that no SET
// lock was held meanwhile.
class FakeAsker : public ISetAsker {
public:
    explicit FakeAsker(ISetFolderIO& setIO) : io(setIO) {}
    std::vector<int> answers;
    std::vector<SAsked> asked;
    // The copies offered (false) and restored (true), each with the copy
    // held open (a restore's) or not.
    std::vector<std::pair<bool, bool>> offered;
    void Offered(const STuneDeckOffer& offer, bool restoring) override
    {
        offered.emplace_back(restoring, offer.heldCopy.IsOpen());
    }
    int Ask(const wxString& text, long style, ESetAsked what) override
    {
        EXPECT_EQ(io.HeldSetLocks(), 0) << "asked with a SET lock held: " << text;
        // A message is a message, a question is one of the questions.
        EXPECT_EQ(what == ESetAsked::Message, !(style & wxYES_NO)) << text;
        asked.push_back({text, style, what});
        if (!(style & wxYES_NO)) return wxOK;
        if (answers.empty()) return wxNO;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

private:
    ISetFolderIO& io;
};

// Writes the book "entries"/"lists" files named after book, as the window
// writes its banks and lists.
class FakeWriter : public ISaveWriter {
public:
    explicit FakeWriter(std::string name, bool failing = false)
        : book(std::move(name)), fails(failing)
    {}
    void Begin(const wxString&) override {}
    bool Write(CTuneDeckSave& save, wxString& what, wxString& reason) override
    {
        what = wxS("Error saving Data file");
        reason = wxS("the test's writer failed");
        return !fails &&
               setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", book + " entries") &&
               setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", book + " lists");
    }
    bool IsReadBook() const override { return true; }
    void Released() override {}
    void Finish(bool saved) override { finished.push_back(saved); }
    std::vector<bool> finished;

private:
    std::string book;
    bool fails;
};

class SaveFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = setfoldertest::TestRoot("saveflow");
        fs::remove_all(root);
        set = root / "A.SET";
        folder = wxString::FromUTF8(set.string()) + wxS("/");
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        WriteFile(set / "TuneDeck" / "USER.TXT", "the user's");
    }
    void TearDown() override { fs::remove_all(root); }

public:
    // (The table's rows reach the fixture's parts.)

    // Opening as the window opens (the book's reading aside): the checks,
    // the lock, the offer, the read recorded and remembered.
    EOpenStop Open()
    {
        return flow.Open(
            WithoutTrailingSeparator(folder), [] { return true; },
            [this](const wxString&, const CSetLock&, const STuneDeckFound& found,
                   std::vector<wxString>& opened, wxString& read) {
                for (const wxString& bank : found.bankFiles)
                    opened.push_back(JoinPath(JoinPath(found.tuneDeck, found.entries), bank));
                opened.push_back(JoinPath(found.tuneDeck, wxS("LISTDB.TDL")));
                read = folder;
            });
    }
    ESaveResult Save(const std::string& book)
    {
        FakeWriter writer(book, writeFails);
        return flow.SaveInto(folder, nullptr, std::nullopt, writer);
    }
    bool writeFails = false;

    fs::path root;
    fs::path set;
    wxString folder;
    MovableMountIO io;
    FakeAsker asker{io};
    CSaveFlow flow{io, asker};
};

constexpr long kAskNo = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;
constexpr long kTold = wxOK | wxICON_EXCLAMATION;

// A save of the SET read, with what happened to it in between: the one
// question asked (none: ""), its style, the answer, the result and the
// lists file the TuneDeck then holds.
TEST_F(SaveFlowTest, ASaveAsksWhatHappenedSinceTheSetWasReadAndWritesOnlyOnYes)
{
    struct SRow {
        const char* name;
        std::function<void(SaveFlowTest& test)> meanwhile;
        const char* question;  // a part of the one question or message
        long style;
        ESetAsked what;
        int answer;
        ESaveResult result;
        const char* lists;  // what "TuneDeck/LISTDB.TDL" holds after
    };
    const auto rewrite = [](SaveFlowTest& test) {
        WriteFile(test.set / "TuneDeck" / "LISTDB.TDL", "their lists!");
    };
    const auto leaveBuild = [](SaveFlowTest& test) {
        FailingIO killing;
        killing.before = [](const std::string& step) {
            if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
        };
        EXPECT_THROW(SaveBook(killing, test.set, "KILLED"), FailingIO::SKilled);
    };
    const SRow rows[] = {
        {"unchanged", nullptr, "", 0, ESetAsked::Message, wxNO, ESaveResult::Saved, "BOOK lists"},
        {"changed elsewhere, No", rewrite, "' was changed by another program since it was read",
         kAskNo, ESetAsked::ChangedElsewhere, wxNO, ESaveResult::Declined, "their lists!"},
        {"changed elsewhere, Yes", rewrite, "' was changed by another program since it was read",
         kAskNo, ESetAsked::ChangedElsewhere, wxYES, ESaveResult::Saved, "BOOK lists"},
        {"TuneDeck removed, No", [](SaveFlowTest& test) { fs::remove_all(test.set / "TuneDeck"); },
         "' no longer holds its TuneDeck folder: it was moved or removed since it was read", kAskNo,
         ESetAsked::ChangedElsewhere, wxNO, ESaveResult::Declined, nullptr},
        {"SET folder gone, No", [](SaveFlowTest& test) { fs::remove_all(test.set); },
         "' is no longer there: it was moved or deleted since it was read", kAskNo,
         ESetAsked::ChangedElsewhere, wxNO, ESaveResult::Declined, nullptr},
        {"build passed over, No", leaveBuild,
         "a save that was interrupted left a complete copy of the TuneDeck in '", kAskNo,
         ESetAsked::PassedOver, wxNO, ESaveResult::Declined, "old lists"},
        {"build passed over, Yes", leaveBuild,
         "a save that was interrupted left a complete copy of the TuneDeck in '", kAskNo,
         ESetAsked::PassedOver, wxYES, ESaveResult::Saved, "BOOK lists"},
        {"read in part, No", [](SaveFlowTest& test) { test.flow.NoteReadInPart(test.folder); },
         "The TuneDeck of this SET was read only in part.", kAskNo, ESetAsked::ReadInPart, wxNO,
         ESaveResult::Declined, "old lists"},
        {"read in part, Yes", [](SaveFlowTest& test) { test.flow.NoteReadInPart(test.folder); },
         "The TuneDeck of this SET was read only in part.", kAskNo, ESetAsked::ReadInPart, wxYES,
         ESaveResult::Saved, "BOOK lists"},
        {"medium gone", [](SaveFlowTest& test) { test.io.movedTo = "/media/elsewhere"; },
         "' is not there: it was removed or unmounted since the SET was opened or saved.", kTold,
         ESetAsked::Message, wxOK, ESaveResult::Failed, "old lists"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        io.movedTo.clear();
        flow.Forget();
        ASSERT_EQ(Open(), EOpenStop::None);
        if (row.meanwhile) row.meanwhile(*this);
        asker.asked.clear();
        asker.answers = {row.answer};
        EXPECT_EQ(Save("BOOK"), row.result);
        if (std::string(row.question).empty()) {
            EXPECT_TRUE(asker.asked.empty());
        } else {
            ASSERT_FALSE(asker.asked.empty());
            EXPECT_NE(asker.asked[0].text.find(wxString::FromUTF8(row.question)), wxString::npos)
                << asker.asked[0].text;
            EXPECT_EQ(asker.asked[0].style, row.style);
            EXPECT_EQ(asker.asked[0].what, row.what);
            // What follows is told, never asked: one Yes holds for the save.
            for (size_t n = 1; n < asker.asked.size(); ++n)
                EXPECT_EQ(asker.asked[n].style, kTold) << asker.asked[n].text;
        }
        if (row.lists)
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), row.lists);
        else
            EXPECT_FALSE(fs::exists(set / "TuneDeck" / "LISTDB.TDL"));
        // A member the window did not read stays in the TuneDeck.
        if (row.result == ESaveResult::Saved)
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "USER.TXT"), "the user's");
        // Passed over, the build stays, named by no one but the question.
        if (std::string(row.name).rfind("build passed over", 0) == 0)
            EXPECT_TRUE(fs::exists(set / "TuneDeck.new"));
        // Only a save that wrote counts as one for a SET read in part.
        if (std::string(row.name).rfind("read in part", 0) == 0)
            EXPECT_EQ(flow.GetPartlyReadSet().empty(), row.result == ESaveResult::Saved);
    }
}

// The question of a save that would drop what was read from the SET says
// why: the SET read only in part, entries read that the target did not
// take, entries that left the book with a change of target. No (the
// default) writes nothing; Yes saves, and the next save asks nothing.
TEST_F(SaveFlowTest, TheQuestionOfWhatASaveDropsSaysWhyItWentMissing)
{
    const wxString readInPart = wxS("The TuneDeck of this SET was read only in part.\r\nSaving "
                                    "replaces it without what could not be read.\r\n");
    const wxString end = wxS("Do you want to continue?");
    struct SRow {
        const char* name;
        std::function<void(SaveFlowTest& test)> noted;
        wxString question;
    };
    const SRow rows[] = {
        {"read in part", [](SaveFlowTest& test) { test.flow.NoteReadInPart(test.folder); },
         readInPart + end},
        {"not taken by the target when read",
         [](SaveFlowTest& test) { test.flow.NoteDropped(test.folder, 2); },
         wxS("The save drops 2 entries read from it that the book no longer holds.\r\n") + end},
        {"left with a change of target",
         [](SaveFlowTest& test) { test.flow.NoteDropped(test.folder, 1, true); },
         wxS("The save drops 1 entry read from it that left the book when the target "
             "changed.\r\n") +
             end},
        {"all three",
         [](SaveFlowTest& test) {
             test.flow.CountDroppedWhileRead();
             test.flow.NoteReadInPart(test.folder);
             test.flow.NoteDropped(test.folder, 2, true);
             test.flow.NoteDropped(test.folder, 1, true);
         },
         readInPart +
             wxS("The save drops 1 entry read from it that the book no longer holds.\r\nThe "
                 "save drops 3 entries read from it that left the book when the target "
                 "changed.\r\n") +
             end},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        flow.Forget();
        ASSERT_EQ(Open(), EOpenStop::None);
        row.noted(*this);
        for (int answer : {wxNO, wxYES}) {
            asker.asked.clear();
            asker.answers = {answer};
            EXPECT_EQ(Save("BOOK"), answer == wxYES ? ESaveResult::Saved : ESaveResult::Declined);
            ASSERT_EQ(asker.asked.size(), 1u);
            EXPECT_EQ(asker.asked[0].text, row.question);
            EXPECT_EQ(asker.asked[0].style, kAskNo);
            EXPECT_EQ(asker.asked[0].what, ESetAsked::ReadInPart);
        }
        asker.asked.clear();
        EXPECT_EQ(Save("BOOK"), ESaveResult::Saved);
        EXPECT_TRUE(asker.asked.empty());
    }
}

// Between the lock and the look under it, the path no longer names the SET
// folder the lock holds: the medium and the TuneDeck are judged in the
// folder held, the one the save writes into. The question or message said
// (a part of it), the answer, and what the lists file of each folder
// holds after (none: "").
TEST_F(SaveFlowTest, UnderTheLockTheSetFolderHeldIsJudgedNeverItsPath)
{
    struct SRow {
        const char* name;
        std::function<void(SaveFlowTest& test)> before;  // before the save
        std::function<void(SaveFlowTest& test)> locked;  // right after its lock
        const char* said;
        long style;
        ESaveResult result;
        std::vector<std::pair<std::string, std::string>> lists;  // folder, lists file
    };
    const SRow rows[] = {
        // The medium was unmounted (its empty mount point locked), then
        // mounted again: the folder held is the mount point.
        {"medium back after the lock",
         [](SaveFlowTest& test) {
             fs::rename(test.set, test.root / "A.MEDIUM");
             fs::create_directories(test.set);
             struct stat status {};
             ASSERT_EQ(::stat(test.set.c_str(), &status), 0);
             test.io.pointInode = status.st_ino;
             test.io.movedTo = "/media/elsewhere";
         },
         [](SaveFlowTest& test) {
             fs::rename(test.set, test.root / "A.POINT");
             fs::rename(test.root / "A.MEDIUM", test.set);
         },
         "' is not there: it was removed or unmounted since the SET was opened or saved.",
         kTold,
         ESaveResult::Failed,
         {{"A.SET", "old lists"}, {"A.POINT", ""}}},
        // The SET was moved away and changed there: the path names nothing.
        {"SET moved and changed after the lock",
         nullptr,
         [](SaveFlowTest& test) {
             fs::rename(test.set, test.root / "A.MOVED");
             WriteFile(test.root / "A.MOVED" / "TuneDeck" / "LISTDB.TDL", "their lists!");
         },
         "' was changed by another program since it was read",
         kAskNo,
         ESaveResult::Declined,
         {{"A.MOVED", "their lists!"}, {"A.SET", ""}}},
        // The SET moved away and a copy put in its place, then the write
        // fails: the words name the SET the save worked in where it is.
        {"SET moved and copied after the lock, the write failing",
         [](SaveFlowTest& test) { test.writeFails = true; },
         [](SaveFlowTest& test) {
             fs::rename(test.set, test.root / "A.MOVED");
             fs::copy(test.root / "A.MOVED", test.set, fs::copy_options::recursive);
         },
         "Error saving Data file in the SET '",
         kTold,
         ESaveResult::Failed,
         {{"A.MOVED", "old lists"}, {"A.SET", "old lists"}}},
        // The SET moved away, the save written there: the user is told
        // where the book went, never left to think it is under the path.
        {"SET moved after the lock, the save written",
         nullptr,
         [](SaveFlowTest& test) { fs::rename(test.set, test.root / "A.MOVED"); },
         "The TuneDeck was saved in the SET '",
         kTold,
         ESaveResult::Saved,
         {{"A.MOVED", "BOOK lists"}, {"A.SET", ""}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        io.movedTo.clear();
        io.pointInode = 0;
        writeFails = false;
        flow.Forget();
        ASSERT_EQ(Open(), EOpenStop::None);
        if (row.before) row.before(*this);
        io.afterLock = [this, &row] { row.locked(*this); };
        asker.asked.clear();
        asker.answers = {wxNO};
        EXPECT_EQ(Save("BOOK"), row.result);
        ASSERT_EQ(asker.asked.size(), 1u);
        EXPECT_NE(asker.asked[0].text.find(wxString::FromUTF8(row.said)), wxString::npos)
            << asker.asked[0].text;
        EXPECT_EQ(asker.asked[0].style, row.style);
        // A SET folder a message quotes is the one the save held.
        if (asker.asked[0].text.Contains(wxS(" in the SET '")))
            EXPECT_TRUE(asker.asked[0].text.Contains(wxS("/A.MOVED/'"))) << asker.asked[0].text;
        for (const auto& [name, lists] : row.lists) {
            SCOPED_TRACE(name);
            const fs::path file = root / name / "TuneDeck" / "LISTDB.TDL";
            if (lists.empty())
                EXPECT_FALSE(fs::exists(file));
            else
                EXPECT_EQ(ReadFile(file), lists);
        }
    }
}

// After a save, what counts as read is what that save wrote, never a
// listing: the next save asks nothing while the SET is as it left it, and
// a file another program put into the TuneDeck since is unread: kept.
TEST_F(SaveFlowTest, AfterASaveWhatItWroteCountsAsRead)
{
    ASSERT_EQ(Open(), EOpenStop::None);
    ASSERT_EQ(Save("FIRST"), ESaveResult::Saved);
    EXPECT_EQ(flow.GetReadMembers(),
              (std::set<wxString>{wxS("SONGDB.TDD/BANK01.TDD"), wxS("LISTDB.TDL")}));
    ASSERT_EQ(Save("SECOND"), ESaveResult::Saved);
    EXPECT_TRUE(asker.asked.empty());
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "SECOND lists");

    WriteFile(set / "TuneDeck" / "THEIRS.TXT", "theirs");
    ASSERT_EQ(Save("THIRD"), ESaveResult::Saved);
    EXPECT_TRUE(asker.asked.empty());
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "THIRD lists");
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "THEIRS.TXT"), "theirs");
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "USER.TXT"), "the user's");
}

// The user's files of the TuneDeck, all but what a save replaces (the
// bank files, the lists file), by relative name with their bytes.
std::map<std::string, std::string> UsersFiles(const fs::path& tuneDeck)
{
    std::map<std::string, std::string> files = setfoldertest::Tree(tuneDeck);
    for (auto at = files.begin(); at != files.end();) {
        const std::string& name = at->first;
        const bool data = name == "LISTDB.TDL" || name == "SONGDB.TDD" ||
                          (name.rfind("SONGDB.TDD/", 0) == 0 && name.back() != '/' &&
                           name.size() > 15 && name.compare(name.size() - 4, 4, ".TDD") == 0);
        at = data || name == "SONGDB.TDD/" ? files.erase(at) : std::next(at);
    }
    return files;
}

// Another program changes the TuneDeck after it was read. Changes to the
// user's own files (added files and folders, a file appended to) are no
// question: the save carries them, as they are then. A change to what the
// save replaces is asked about, and the question names just that.
TEST_F(SaveFlowTest, ChangesToTheUsersFilesAreCarriedAndOnlyWhatIsReplacedIsAskedAbout)
{
    const auto usersChange = [](SaveFlowTest& test) {
        WriteFile(test.set / "TuneDeck" / "THEIRS.TXT", "theirs");
        WriteFile(test.set / "TuneDeck" / "THEIRDIR" / "inner.bin", "their bytes");
        std::ofstream(test.set / "TuneDeck" / "USER.TXT", std::ios::app) << ", appended";
    };
    struct SRow {
        const char* name;
        std::function<void(SaveFlowTest& test)> meanwhile;
        const char* question;  // "": none
        int answer;
        ESaveResult result;
        const char* lists;  // what "TuneDeck/LISTDB.TDL" holds after
    };
    const SRow rows[] = {
        {"the user's files", usersChange, "", wxNO, ESaveResult::Saved, "BOOK lists"},
        {"the user's files and a bank file, Yes",
         [&](SaveFlowTest& test) {
             usersChange(test);
             WriteFile(test.set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "their entries");
         },
         "' was changed by another program since it was read.\r\nSaving replaces it, and the "
         "changes to 'SONGDB.TDD/BANK01.TDD' are lost.\r\nDo you want to continue?",
         wxYES, ESaveResult::Saved, "BOOK lists"},
        {"the lists removed, No",
         [](SaveFlowTest& test) { fs::remove(test.set / "TuneDeck" / "LISTDB.TDL"); },
         "Saving replaces it, and the changes to 'LISTDB.TDL' are lost.", wxNO,
         ESaveResult::Declined, nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        flow.Forget();
        ASSERT_EQ(Open(), EOpenStop::None);
        row.meanwhile(*this);
        const auto users = UsersFiles(set / "TuneDeck");
        asker.asked.clear();
        asker.answers = {row.answer};
        EXPECT_EQ(Save("BOOK"), row.result);
        // Nothing else is said: no folder or file was left behind.
        ASSERT_EQ(asker.asked.size(), std::string(row.question).empty() ? 0u : 1u);
        if (!asker.asked.empty())
            EXPECT_TRUE(asker.asked[0].text.Contains(wxString::FromUTF8(row.question)))
                << asker.asked[0].text;
        EXPECT_EQ(UsersFiles(set / "TuneDeck"), users);
        if (row.lists)
            EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), row.lists);
        else
            EXPECT_FALSE(fs::exists(set / "TuneDeck" / "LISTDB.TDL"));
        EXPECT_EQ(setfoldertest::Names(set), (std::set<std::string>{"TuneDeck"}));
    }
}

// Save As into another SET that holds a TuneDeck (Yes to the overwrite
// question): that TuneDeck's data goes (its bank files, its entries file,
// its lists, in any case), every other file and folder of the user's stays
// in place, as they are when the save replaces it; a change to the user's
// files after the SET was chosen is no question.
TEST_F(SaveFlowTest, SaveAsOverASetKeepsWhatTheBookDoesNotWrite)
{
    struct SRow {
        const char* name;
        std::vector<const char*> data;  // the destination's TuneDeck data
        bool appendAfterChosen;
    };
    const SRow rows[] = {
        {"bank files", {"SONGDB.TDD/BANK01.TDD", "SONGDB.TDD/BANK02.TDD", "LISTDB.TDL"}, false},
        {"an entries file", {"SONGDB.TDD", "LISTDB.TDL"}, false},
        {"other case", {"songdb.tdd/bank07.tdd", "listdb.tdl"}, false},
        {"a note appended after the SET was chosen", {"SONGDB.TDD/BANK01.TDD"}, true},
    };
    const fs::path other = root / "B.SET";
    const wxString otherFolder = wxString::FromUTF8(other.string());
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        flow.Forget();
        fs::remove_all(other);
        for (const char* data : row.data) WriteFile(other / "TuneDeck" / data, "their data");
        WriteFile(other / "TuneDeck" / "NOTES.TXT", "the user's notes");
        WriteFile(other / "TuneDeck" / "MYDIR" / "deep" / "x.bin", "the user's bytes");
        fs::create_directories(other / "TuneDeck" / "EMPTY");
        // A file of the user's beside the bank files.
        const fs::path entries = fs::path(row.data[0]).parent_path();
        if (!entries.empty())
            WriteFile(other / "TuneDeck" / entries / "README.TXT", "the user's readme");
        ASSERT_EQ(Open(), EOpenStop::None);
        const CSaveFlow::SDestination chosen = flow.ExamineDestination(otherFolder);
        ASSERT_TRUE(chosen.holdsData);
        if (row.appendAfterChosen)
            std::ofstream(other / "TuneDeck" / "NOTES.TXT", std::ios::app) << ", appended";
        auto expected = setfoldertest::Tree(other / "TuneDeck");
        for (const char* data : row.data) expected.erase(data);
        expected.erase("SONGDB.TDD");
        expected["SONGDB.TDD/"] = "";
        expected["SONGDB.TDD/BANK01.TDD"] = "BOOK entries";
        expected["LISTDB.TDL"] = "BOOK lists";
        asker.asked.clear();
        FakeWriter writer("BOOK");
        EXPECT_EQ(flow.SaveInto(otherFolder + wxS("/"), &chosen.asked, chosen.saves, writer),
                  ESaveResult::Saved);
        EXPECT_TRUE(asker.asked.empty());
        // The user's file beside bank files of a folder spelt otherwise is in
        // the build's entries folder.
        if (expected.erase("songdb.tdd/") != 0) {
            expected["SONGDB.TDD/README.TXT"] = expected["songdb.tdd/README.TXT"];
            expected.erase("songdb.tdd/README.TXT");
        }
        EXPECT_EQ(setfoldertest::Tree(other / "TuneDeck"), expected);
        EXPECT_EQ(setfoldertest::Names(other), (std::set<std::string>{"TuneDeck"}));
    }
}

// A SET chosen as a destination (Save As): what it holds is asked about,
// with No the default, and the save agrees to replace the TuneDeck as it
// was then; the open SET's own is the one read.
// Save As into a SET not there yet holds the folder that is to hold it from
// its one look. What another program does there before the save makes the
// SET is never hidden: that folder moved away, the words say where the book
// went; a link put under the SET's name is left, the book not written
// through it.
TEST_F(SaveFlowTest, SaveAsIntoANewSetSaysWhereTheBookWentAndFollowsNoLinkPutThere)
{
    struct SRow {
        const char* name;
        std::function<void(const fs::path& parent)> meanwhile;  // between the look and the save
        const char* said;
        ESaveResult result;
        const char* book;  // the lists file written, below root; "" none anywhere
    };
    const SRow rows[] = {
        {"the folder holding it moved",
         [&](const fs::path& parent) { fs::rename(parent, root / "Q"); },
         "The TuneDeck was saved in the SET '", ESaveResult::Saved,
         "Q/NEW.SET/TuneDeck/LISTDB.TDL"},
        {"a link put under its name as the save makes it",
         [&](const fs::path& parent) {
             io.beforeMake = [this, parent] {
                 fs::create_directories(root / "ELSEWHERE");
                 fs::create_directory_symlink(root / "ELSEWHERE", parent / "NEW.SET");
             };
         },
         "Error creating SET directory '", ESaveResult::Failed, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        flow.Forget();
        const fs::path parent = root / "P";
        fs::create_directories(parent);
        const wxString chosen = wxString::FromUTF8((parent / "NEW.SET").string());
        asker.asked.clear();
        bool again = false;
        bool made = false;
        FakeWriter writer("BOOK");
        EXPECT_EQ(flow.SaveAs(
                      chosen,
                      [&](const wxString& into, const STuneDeckSnapshot* agreed,
                          std::optional<uint64_t> saves, CHeldFolder& looked) {
                          row.meanwhile(parent);
                          return flow.SaveInto(WithTrailingSeparator(into), agreed, saves, writer,
                                               false, &looked);
                      },
                      again, made),
                  row.result);
        ASSERT_EQ(asker.asked.size(), 1u);
        EXPECT_NE(asker.asked[0].text.find(wxString::FromUTF8(row.said)), wxString::npos)
            << asker.asked[0].text;
        if (*row.book) {
            EXPECT_EQ(ReadFile(root / row.book), "BOOK lists");
            EXPECT_TRUE(asker.asked[0].text.Contains(wxS("/Q/NEW.SET/'"))) << asker.asked[0].text;
        }
        EXPECT_FALSE(fs::exists(root / "ELSEWHERE" / "TuneDeck"));
    }
}

TEST_F(SaveFlowTest, SaveAsAsksAboutADestinationThatHoldsTuneDeckData)
{
    const fs::path other = root / "B.SET";
    fs::create_directories(other);
    const wxString otherFolder = wxString::FromUTF8(other.string());
    EXPECT_FALSE(flow.ExamineDestination(otherFolder).holdsData);
    ASSERT_EQ(Open(), EOpenStop::None);
    const CSaveFlow::SDestination here = flow.ExamineDestination(folder);
    EXPECT_TRUE(here.holdsData);
    EXPECT_TRUE(here.readHere);
    // Cancel: nothing saved, no other folder to choose.
    asker.answers = {wxCANCEL};
    bool again = true;
    bool made = true;
    bool saved = false;
    const auto save = [&](const wxString&, const STuneDeckSnapshot*, std::optional<uint64_t>,
                          CHeldFolder&) {
        saved = true;
        return ESaveResult::Saved;
    };
    EXPECT_EQ(flow.SaveAs(folder, save, again, made), ESaveResult::Declined);
    EXPECT_FALSE(saved || again || made);
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_EQ(asker.asked[0].text, wxS("The destination SET already contains TuneDeck "
                                       "data.\r\nDo you want to overwrite it?"));
    EXPECT_EQ(asker.asked[0].style, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
    // No: another folder is to be chosen. Yes: the window's save of the
    // SET read (no state given); one that fails into a folder there as
    // chosen lets the chooser take back a folder it made.
    struct SRow {
        int answer;
        ESaveResult saving;
        ESaveResult result;
        bool saved, again, made;
    };
    for (const SRow& row :
         {SRow{wxNO, ESaveResult::Saved, ESaveResult::Declined, false, true, false},
          SRow{wxYES, ESaveResult::Saved, ESaveResult::Saved, true, false, false},
          SRow{wxYES, ESaveResult::Failed, ESaveResult::Failed, true, true, true},
          SRow{wxYES, ESaveResult::Declined, ESaveResult::Declined, true, false, true}}) {
        asker.answers = {row.answer};
        saved = false;
        const STuneDeckSnapshot* given = nullptr;
        EXPECT_EQ(flow.SaveAs(
                      folder,
                      [&](const wxString& into, const STuneDeckSnapshot* agreed,
                          std::optional<uint64_t>, CHeldFolder&) {
                          EXPECT_EQ(into, folder);
                          given = agreed;
                          saved = true;
                          return row.saving;
                      },
                      again, made),
                  row.result);
        EXPECT_EQ(saved, row.saved);
        EXPECT_EQ(given, nullptr);
        EXPECT_EQ(again, row.again);
        EXPECT_EQ(made, row.made);
    }

    // Chosen, then changed before the save: asked about as chosen.
    fs::copy(set, other, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const CSaveFlow::SDestination chosen = flow.ExamineDestination(otherFolder);
    EXPECT_TRUE(chosen.holdsData);
    EXPECT_FALSE(chosen.readHere);
    WriteFile(other / "TuneDeck" / "LISTDB.TDL", "their lists!");
    asker.asked.clear();
    FakeWriter writer("BOOK");
    EXPECT_EQ(flow.SaveInto(otherFolder + wxS("/"), &chosen.asked, chosen.saves, writer),
              ESaveResult::Declined);
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_NE(asker.asked[0].text.find(wxS("was changed by another program since the SET was "
                                           "chosen")),
              wxString::npos);
    EXPECT_EQ(ReadFile(other / "TuneDeck" / "LISTDB.TDL"), "their lists!");
}

// The remap's save of the entries it took out into the SET chosen is a
// save like any other: a SET read in part is asked about first (No writes
// nothing), and where the SET's medium is gone nothing is written.
TEST_F(SaveFlowTest, TheRemapsSaveAsksAboutASetReadInPartAndChecksTheMedium)
{
    ASSERT_EQ(Open(), EOpenStop::None);
    flow.NoteReadInPart(folder);
    const STuneDeckSnapshot chosen = flow.ExamineDestination(folder).asked;
    FakeWriter writer("REMOVED");
    asker.answers = {wxNO};
    EXPECT_EQ(flow.SaveRemoved(WithoutTrailingSeparator(folder), chosen, writer),
              ESaveResult::Declined);
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_EQ(asker.asked[0].what, ESetAsked::ReadInPart);
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "old lists");

    asker.asked.clear();
    io.movedTo = "/the internal disk";
    EXPECT_EQ(flow.SaveRemoved(WithoutTrailingSeparator(folder), chosen, writer),
              ESaveResult::Failed);
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_NE(asker.asked[0].text.find(wxS("is not there: it was removed or unmounted")),
              wxString::npos);
    EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"), "old lists");
}

// What opening finds before the book is cleared, and the copy it offers:
// the newest whole build of a first save that was killed before its build
// took the TuneDeck's name, Yes the default where no TuneDeck is in use.
TEST_F(SaveFlowTest, OpeningChecksTheSetAndOffersTheCopyASaveLeft)
{
    struct SRow {
        const char* name;
        std::function<void(const fs::path& set)> make;
        EOpenStop stop;
    };
    const SRow rows[] = {
        {"not there", [](const fs::path&) {}, EOpenStop::NotFound},
        {"no TuneDeck", [](const fs::path& at) { fs::create_directories(at); },
         EOpenStop::NoTuneDeck},
        {"no entries",
         [](const fs::path& at) { WriteFile(at / "TuneDeck" / "LISTDB.TDL", "lists"); },
         EOpenStop::NoTuneDeck},
        {"a TuneDeck",
         [](const fs::path& at) {
             WriteFile(at / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "entries");
         },
         EOpenStop::None},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(set);
        row.make(set);
        EXPECT_EQ(flow.CheckSetToOpen(WithoutTrailingSeparator(folder), folder), row.stop);
    }
    const fs::path notSet = root / "A.TXT";
    fs::create_directories(notSet);
    EXPECT_EQ(flow.CheckSetToOpen(wxString::FromUTF8(notSet.string()),
                                  wxString::FromUTF8(notSet.string()) + wxS("/")),
              EOpenStop::NotSet);
    EXPECT_TRUE(asker.asked.empty());

    for (const int answer : {wxNO, wxYES}) {
        SCOPED_TRACE(answer == wxYES ? "Yes" : "No");
        fs::remove_all(set);
        fs::create_directories(set);
        FailingIO killing;
        killing.before = [](const std::string& step) {
            if (step == "rename TuneDeck.new") throw FailingIO::SKilled{};
        };
        EXPECT_THROW(SaveBook(killing, set, "KILLED"), FailingIO::SKilled);
        asker.asked.clear();
        asker.offered.clear();
        asker.answers = {answer};
        EXPECT_EQ(flow.CheckSetToOpen(WithoutTrailingSeparator(folder), folder), EOpenStop::None);
        EXPECT_EQ(Open(), answer == wxYES ? EOpenStop::None : EOpenStop::NoTuneDeck);
        ASSERT_FALSE(asker.asked.empty());
        EXPECT_EQ(asker.asked[0].style, wxYES_NO | wxICON_QUESTION);
        EXPECT_EQ(asker.asked[0].what, ESetAsked::Offer);
        // Heard of as it is offered, and, after a Yes, as it is restored,
        // the copy held.
        ASSERT_FALSE(asker.offered.empty());
        EXPECT_FALSE(asker.offered.front().first);
        EXPECT_EQ(asker.offered.back().first, answer == wxYES);
        EXPECT_TRUE(asker.offered.back().second);
        EXPECT_EQ(fs::exists(set / "TuneDeck" / "LISTDB.TDL"), answer == wxYES);
    }
}

}  // namespace
