// A save into a SET the user agreed to overwrite (Save As, the SET of the
// removed entries), as the window makes it: the state of its TuneDeck is
// recorded as the user is asked, compared again under the lock of the SET,
// and again by the save as it pins the TuneDeck. What another program
// changes there after the question, as those comparisons run, is kept or
// makes the save stop (the window then asks again); and the SET the save
// works in is the one it holds, named where it is.
#include "app/setfolder/SetFolderIO.h"
#include "app/setfolder/SetLock.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/statfs.h>

namespace {

namespace fs = std::filesystem;
using setfoldertest::ReadFile;
using setfoldertest::Tree;
using setfoldertest::WriteFile;

// The local file system; with renumbering, answering as a medium that
// keeps no change time across mounts (FUSE, exFAT). What reaches the disk
// is no matter here: a flush answers done at once (the saves here are
// many).
class MediumIO : public FailingIO {
protected:
    int Flush(int, bool) override { return 0; }
};

const char* MediumName(bool timeless)
{
    return timeless ? "a medium without change times" : "the local disk";
}

class SaveDestinationTest : public ::testing::Test {
protected:
    fs::path root = setfoldertest::TestRoot("destination");
    fs::path set = root / "A.SET";
    wxString setFolder = wxString::FromUTF8(set.string());

    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }

    // The destination as the user was asked about it: a TuneDeck with a
    // book and members of the user's.
    void MakeDestination()
    {
        fs::remove_all(root);
        WriteFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD", "old entries");
        WriteFile(set / "TuneDeck" / "LISTDB.TDL", "old lists");
        WriteFile(set / "TuneDeck" / "NOTE.TXT", "the user's note about the set");
        WriteFile(set / "TuneDeck" / "SUBDIR" / "keep.bin", "the user's keep.bin");
    }

    // The file under the test's folder that holds bytes (empty: none).
    fs::path Holding(const std::string& bytes) const
    {
        for (const auto& item : fs::recursive_directory_iterator(root))
            if (item.is_regular_file() && ReadFile(item.path()) == bytes) return item.path();
        return fs::path();
    }
};

// What another program does to the destination's TuneDeck; the bytes it
// leaves there, empty where it could not act.
struct SAct {
    const char* name;
    std::function<std::string(const fs::path& tuneDeck)> act;
};

const SAct kActs[] = {
    {"a file put into the TuneDeck",
     [](const fs::path& tuneDeck) {
         WriteFile(tuneDeck / "OTHER.TXT", "another program's file");
         return std::string("another program's file");
     }},
    {"a file rewritten in place, its size and times kept",
     [](const fs::path& tuneDeck) {
         const fs::path note = tuneDeck / "NOTE.TXT";
         struct stat before {};
         if (::stat(note.c_str(), &before) != 0) return std::string();
         std::string bytes = "another program's note";
         bytes.resize(static_cast<size_t>(before.st_size), '.');
         {
             std::fstream out(note, std::ios::in | std::ios::out | std::ios::binary);
             out << bytes;
         }
         const timespec times[2] = {before.st_atim, before.st_mtim};
         (void)::utimensat(AT_FDCWD, note.c_str(), times, 0);
         return bytes;
     }},
    {"another program's notes under a mark's name",
     [](const fs::path& tuneDeck) {
         if (fs::exists(tuneDeck / ".TDEditDone")) return std::string();
         WriteFile(tuneDeck / ".TDEditDone", "another program's notes");
         return std::string("another program's notes");
     }},
};

// How a save into the destination ended, as the window makes it: the
// comparison under the lock found the TuneDeck otherwise (the window asks
// again), or the save's own step.
enum class EEnded { AskedAgain, Changed, Saved, Failed };

// The destination as the window looks at it before the save, held open
// for the look: a folder that is not there yet holds no TuneDeck; one that
// cannot be opened as a folder cannot be examined (asked about as one that
// may hold data), with the reason.
TEST_F(SaveDestinationTest, DestinationIsLookedAtHeldOpen)
{
    struct SRow {
        const char* name;
        std::function<void()> make;
        ETuneDeckState state;
        STuneDeckSnapshot::EState snapshot;
        EEntryKind kind;
        int reason;
    };
    const std::vector<SRow> rows = {
        {"a SET with its TuneDeck", [&] { MakeDestination(); }, ETuneDeckState::Recorded,
         STuneDeckSnapshot::EState::Present, EEntryKind::Directory, 0},
        {"an empty SET", [&] { fs::create_directories(set); }, ETuneDeckState::Recorded,
         STuneDeckSnapshot::None().state, EEntryKind::Missing, 0},
        {"no SET yet", [] {}, ETuneDeckState::Recorded, STuneDeckSnapshot::None().state,
         EEntryKind::Missing, 0},
        {"a file in its place", [&] { WriteFile(set, "a file"); }, ETuneDeckState::Unknown,
         STuneDeckSnapshot().state, EEntryKind::Unknown, ENOTDIR},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        fs::create_directories(root);
        row.make();
        CLocalSetFolderIO io;
        CHeldFolder held;
        STuneDeckSnapshot snapshot;
        const TIOResultOf<ETuneDeckState> recorded =
            RecordSetTuneDeck(io, setFolder, held, snapshot);
        EXPECT_EQ(recorded.value, row.state);
        EXPECT_EQ(recorded.Error(), row.reason);
        EXPECT_EQ(snapshot.state, row.snapshot);
        EXPECT_EQ(SetTuneDeckKind(io, held, recorded), row.kind);
    }
}

// After the user agreed to replace the destination's TuneDeck as it was
// recorded when asked, another program changes it at any examination of
// the comparison under the lock or of the save's own (its pin and
// comparison): its bytes stay in the SET, whatever the save did, and the
// TuneDeck holds one book whole. A record made half before and half after
// such a change is never the state agreed.
TEST_F(SaveDestinationTest, ChangeAsTheAgreedStateIsComparedIsKeptOrAskedAbout)
{
    for (const bool timeless : {false, true}) {
        for (const SAct& act : kActs) {
            // Runs the save with the act before examination at (-1: none);
            // the examinations counted, the bytes the act left, and the
            // lines of what the save left.
            const auto run = [&](int at, int& counted, std::string& theirs,
                                 std::vector<wxString>& said) {
                MakeDestination();
                MediumIO io;
                io.renumbering = timeless;
                STuneDeckSnapshot asked;
                EXPECT_EQ(setfoldertest::RecordSet(io, setFolder, asked).value,
                          ETuneDeckState::Recorded);
                counted = 0;
                io.examinationFault = [&](const wxString&) {
                    if (counted++ == at) theirs = act.act(set / "TuneDeck");
                    return 0;
                };
                CSetLock lock;
                if (lock.Take(io, setFolder).value != CSetLock::ETake::Taken) {
                    ADD_FAILURE() << "the SET could not be locked";
                    return EEnded::Failed;
                }
                STuneDeckSnapshot now;
                if (setfoldertest::RecordSet(io, setFolder, now).value == ETuneDeckState::Unknown ||
                    !SameTuneDeck(now, asked))
                    return EEnded::AskedAgain;
                CTuneDeckSave save(io, setFolder, &lock);
                const ESaveStep began = save.Begin(asked);
                if (began != ESaveStep::Done)
                    return began == ESaveStep::Changed ? EEnded::Changed : EEnded::Failed;
                if (!setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new entries") ||
                    !setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "new lists")) {
                    save.Abandon();
                    return EEnded::Failed;
                }
                const ESaveStep committed = save.Commit();
                io.examinationFault = nullptr;
                said = save.GetLeftBehind();
                return committed == ESaveStep::Done      ? EEnded::Saved
                       : committed == ESaveStep::Changed ? EEnded::Changed
                                                         : EEnded::Failed;
            };
            int steps = 0;
            std::string none;
            std::vector<wxString> lines;
            ASSERT_EQ(run(-1, steps, none, lines), EEnded::Saved);
            ASSERT_GT(steps, 0);
            // Once the save put its TuneDeck in place, a change goes into
            // that one, and the steps after it go alike: a few are enough.
            int savedAfter = 0;
            for (int at = 0; at < steps && savedAfter < 3; ++at) {
                SCOPED_TRACE(std::string(MediumName(timeless)) + ", " + act.name +
                             " before examination " + std::to_string(at));
                int counted = 0;
                std::string theirs;
                lines.clear();
                const EEnded ended = run(at, counted, theirs, lines);
                EXPECT_NE(ended, EEnded::Failed);
                if (!theirs.empty()) {
                    const fs::path where = Holding(theirs);
                    ASSERT_FALSE(where.empty()) << "the save ended " << static_cast<int>(ended);
                    // Where the save went on, what another program put
                    // there is in the TuneDeck it installed, or in a
                    // folder its words name.
                    const fs::path folder = set / fs::relative(where, set).begin()->string();
                    const wxString named =
                        wxS("'") + wxString::FromUTF8(folder.string()) + wxS("'");
                    const bool namedThere =
                        std::any_of(lines.begin(), lines.end(),
                                    [&](const wxString& line) { return line.Contains(named); });
                    if (ended == EEnded::Saved) {
                        EXPECT_TRUE(folder == set / "TuneDeck" || namedThere) << where;
                        ++savedAfter;
                    }
                }
                const std::string book = ReadFile(set / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD");
                EXPECT_TRUE(book == "old entries" || book == "new entries") << book;
                EXPECT_EQ(ReadFile(set / "TuneDeck" / "LISTDB.TDL"),
                          book == "new entries" ? "new lists" : "old lists");
            }
        }
    }
}

// The paths quoted in words.
std::vector<std::string> Quoted(const wxString& words)
{
    static const std::regex quoted("'(/[^']*)'");
    const std::string text = words.utf8_string();
    std::vector<std::string> paths;
    for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
        paths.push_back((*it)[1].str());
    return paths;
}

// A SET moved away early in a save, with a copy ("cp -a") put under its
// path: the save works in the SET it holds, and names only that one, where
// it is. Moved before the save locks it, the save holds the copy and
// compares it (the same book, where only the bytes tell, is saved over;
// on the local disk the copy's files are others, and the save stops).
// Moved once the caller holds it, the save pins and compares the TuneDeck
// of the SET held, the one the user agreed to replace, and saves there;
// the copy under the old path is left as it is.
TEST_F(SaveDestinationTest, SetReplacedByACopyEarlyIsNotTheSetSavedIn)
{
    struct SRow {
        const char* name;
        bool timeless;
        bool heldFirst;  // the caller holds the lock of the SET before it is moved
        ESaveStep step;
    };
    const SRow rows[] = {
        {"moved before the save locks it, on the local disk", false, false, ESaveStep::Changed},
        {"moved before the save locks it, without change times", true, false, ESaveStep::Done},
        {"moved once the caller holds it, on the local disk", false, true, ESaveStep::Done},
        {"moved once the caller holds it, without change times", true, true, ESaveStep::Done},
    };
    const fs::path moved = root / "MOVED.SET";
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        MakeDestination();
        MediumIO io;
        io.renumbering = row.timeless;
        STuneDeckSnapshot asked;
        ASSERT_EQ(setfoldertest::RecordSet(io, setFolder, asked).value, ETuneDeckState::Recorded);
        const auto before = Tree(set);
        CSetLock lock;
        if (row.heldFirst) {
            ASSERT_EQ(lock.Take(io, setFolder).value, CSetLock::ETake::Taken);
        }
        bool ran = false;
        io.examinationFault = [&](const wxString&) {
            if (!ran) {
                ran = true;
                fs::rename(set, moved);
                EXPECT_EQ(
                    std::system(("cp -a '" + moved.string() + "' '" + set.string() + "'").c_str()),
                    0);
            }
            return 0;
        };
        CTuneDeckSave save(io, setFolder, &lock);
        const ESaveStep began = save.Begin(asked);
        io.examinationFault = nullptr;
        ASSERT_TRUE(ran);
        ESaveStep ended = began;
        if (began == ESaveStep::Done) {
            ASSERT_TRUE(
                setfoldertest::WriteIntoBuild(save, "SONGDB.TDD/BANK01.TDD", "new entries"));
            ASSERT_TRUE(setfoldertest::WriteIntoBuild(save, "LISTDB.TDL", "new lists"));
            ended = save.Commit();
        }
        EXPECT_EQ(ended, row.step) << save.GetError();
        const fs::path held = row.heldFirst ? moved : set;
        EXPECT_EQ(save.GetSet(), wxString::FromUTF8(held.string()));
        wxString words = save.GetError();
        for (const wxString& line : save.GetLeftBehind()) words += wxS("\n") + line;
        for (const std::string& path : Quoted(words))
            EXPECT_EQ(path.rfind(held.string(), 0), 0u) << path << " in: " << words;
        save.ReleaseLocks();
        lock.Release();
        // The other SET is as it was; the one held has the new book only
        // where the save said it saved.
        EXPECT_EQ(Tree(row.heldFirst ? set : moved), before);
        if (ended == ESaveStep::Done) {
            EXPECT_EQ(ReadFile(held / "TuneDeck" / "SONGDB.TDD" / "BANK01.TDD"), "new entries");
        } else {
            EXPECT_EQ(Tree(held), before);
        }
    }
}

}  // namespace

// On a medium that cannot swap two folders in one step, the TuneDeck steps
// aside before the build takes its name; another program's file put under
// "TuneDeck" in that gap is never replaced. That save and every later one
// (each of which fails on the same file) say that "TuneDeck" in the SET is
// not a folder, and name every folder beside it, as a save that succeeds
// names them; nothing is lost, and a save that changed nothing says so.
TEST_F(SaveDestinationTest, FileUnderTheTuneDecksNameIsSaidAndEveryFolderBesideItNamed)
{
    MakeDestination();
    CLocalSetFolderIO local;
    ASSERT_TRUE(setfoldertest::SaveBook(local, set, "first").saved);
    // A whole build: a save killed as it swaps its build in.
    FailingIO killing;
    killing.before = [](const std::string& step) {
        if (step.rfind("exchange", 0) == 0) throw FailingIO::SKilled{};
    };
    EXPECT_THROW(setfoldertest::SaveBook(killing, set, "killed"), FailingIO::SKilled);
    // The user's own copy of the TuneDeck, under a name of the editor's.
    fs::copy(set / "TuneDeck", set / "TuneDeck.bak", fs::copy_options::recursive);
    WriteFile(set / "TuneDeck.bak" / "MINE.TXT", "the user's file in a copy");
    std::map<std::string, std::string> bytes;  // every file the SET holds: what must stay
    for (const auto& item : fs::recursive_directory_iterator(set))
        if (item.is_regular_file() && item.path().filename().string()[0] != '.')
            bytes[ReadFile(item.path())] = item.path().string();

    MediumIO io;
    io.renumbering = true;
    io.failExchange = true;
    io.refusedRenameFlags = kRenameNoReplace | kRenameExchange;
    const std::string theirs = "another program's file named TuneDeck";
    io.before = [&](const std::string& step) {
        // The build about to take the name of the TuneDeck, which stepped
        // aside.
        if (step.rfind("rename TuneDeck.new", 0) == 0 && !fs::exists(set / "TuneDeck"))
            WriteFile(set / "TuneDeck", theirs);
    };
    struct SRow {
        const char* name;
        bool setUnchanged;  // the save leaves the SET as it found it
    };
    const SRow rows[] = {
        {"the save that met the file", false},
        {"the save after it", true},
        {"the one after that", true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto before = Tree(set);
        const setfoldertest::SSavedBook saved = setfoldertest::SaveBook(io, set, row.name);
        EXPECT_FALSE(saved.saved);
        wxString words = saved.error;
        for (const wxString& line : saved.leftBehind) words += wxS("\n") + line;
        EXPECT_NE(words.find(wxS("'") + setFolder + wxS("/TuneDeck' in the SET is not a folder")),
                  wxString::npos)
            << words;
        ASSERT_TRUE(fs::is_regular_file(set / "TuneDeck"));
        EXPECT_EQ(ReadFile(set / "TuneDeck"), theirs);
        for (const auto& item : fs::directory_iterator(set)) {
            if (!item.is_directory()) continue;
            EXPECT_NE(words.find(wxString::FromUTF8("'" + item.path().string() + "'")),
                      wxString::npos)
                << item.path() << " is not named in: " << words;
        }
        for (const auto& [content, where] : bytes)
            EXPECT_FALSE(Holding(content).empty()) << where << " is lost";
        EXPECT_FALSE(Holding("first entries").empty());
        EXPECT_EQ(words.Contains(wxS("The SET on disk was not changed")), row.setUnchanged)
            << words;
        if (row.setUnchanged) {
            EXPECT_EQ(Tree(set), before);
        }
    }
}
