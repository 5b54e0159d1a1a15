// Putting a build into the TuneDeck's place, in one step or by two renames
// with the way back: how it ended, the system's reason of the step that
// failed (never that of a step taken after it), and what the TuneDeck
// folder holds then; another program's folder put under a name just as it
// is renamed is never moved.
#include "app/setfolder/FolderSwap.h"
#include "app/setfolder/SetFolderIO.h"
#include "tests/app/setfolder/FailingSetFolderIO.h"
#include "tests/app/setfolder/SetFolderTestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(FolderSwapTest, EachOutcomeCarriesTheReasonOfTheStepThatFailed)
{
    const fs::path root = fs::temp_directory_path() / ("tdedit-swap-" + std::to_string(::getpid()));
    const fs::path set = root / "A.SET";
    struct Row {
        const char* name;
        bool swapRefused;
        std::map<int, int> failing;  // step (0: the swap, 1-3: the renames) and its error
        int listFault;               // the error of a listing of the SET folder
        EReplaced outcome;
        int reason;
        const char* tuneDeckHolds;  // "" for no TuneDeck folder
        // The step before which another program moves the folder under
        // that name away and puts its own there (-1: none).
        int swapAt = -1;
        const char* swapped = "";
        // The step after which the look that checks a rename fails (-1: none).
        int lookFailsAfter = -1;
    };
    const Row rows[] = {
        {"in one step", false, {}, 0, EReplaced::Done, 0, "new"},
        {"by renames", true, {}, 0, EReplaced::Done, 0, "new"},
        {"the swap fails", false, {{0, EIO}}, 0, EReplaced::SwapFailed, EIO, "old"},
        {"no free name to move aside under",
         true,
         {},
         EACCES,
         EReplaced::NoFreeName,
         EACCES,
         "old"},
        {"the TuneDeck not moved aside",
         true,
         {{1, EPERM}},
         0,
         EReplaced::AsideFailed,
         EPERM,
         "old"},
        {"the build not moved, the TuneDeck put back",
         true,
         {{2, ENOSPC}},
         0,
         EReplaced::PutBack,
         ENOSPC,
         "old"},
        {"neither moved back: the build's reason, not the way back's",
         true,
         {{2, EIO}, {3, EROFS}},
         0,
         EReplaced::Stuck,
         EIO,
         ""},
        {"another folder under the TuneDeck's name as it is moved aside: it stays",
         true,
         {},
         0,
         EReplaced::Another,
         0,
         "theirs",
         1,
         "TuneDeck"},
        {"another folder under the build's name as it takes the TuneDeck's: both go back",
         true,
         {},
         0,
         EReplaced::Another,
         0,
         "old",
         2,
         "TuneDeck.new"},
        // A rename the look after it cannot confirm was done all the same:
        // the replacement goes on, and never leaves the SET without its
        // TuneDeck.
        {"the look after moving the TuneDeck aside fails",
         true,
         {},
         0,
         EReplaced::Done,
         0,
         "new",
         -1,
         "",
         1},
        {"the look after the build takes the TuneDeck's name fails",
         true,
         {},
         0,
         EReplaced::Done,
         0,
         "new",
         -1,
         "",
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code ignored;
        fs::remove_all(root, ignored);
        setfoldertest::WriteFile(set / "TuneDeck" / "SONGDB.TDD", "old");
        setfoldertest::WriteFile(set / "TuneDeck.new" / "SONGDB.TDD", "new");
        const wxString setFolder = wxString::FromUTF8(set.string());
        FailingIO io;
        io.failExchange = row.swapRefused;
        io.lookFailsAfter = row.lookFailsAfter;
        for (const auto& [step, error] : row.failing) io.failing.insert(step);
        io.before = [&](const std::string&) {
            const int step = static_cast<int>(io.steps.size()) - 1;
            const auto failing = row.failing.find(step);
            if (failing != row.failing.end()) io.error = failing->second;
            if (step != row.swapAt) return;
            fs::rename(set / row.swapped, root / "away");
            setfoldertest::WriteFile(set / row.swapped / "SONGDB.TDD", "theirs");
        };
        io.examinationFault = [&](const wxString& path) {
            return path == setFolder ? row.listFault : 0;
        };
        wxString aside;
        errno = 0;
        const TIOResultOf<EReplaced> replaced =
            ReplaceFolder(io, setfoldertest::Held(io, setFolder),
                          wxString::FromUTF8((set / "TuneDeck.new").string()),
                          wxString::FromUTF8((set / "TuneDeck").string()), aside);
        EXPECT_EQ(replaced.value, row.outcome);
        EXPECT_EQ(replaced.Error(), row.reason);
        EXPECT_EQ(setfoldertest::ReadFile(set / "TuneDeck" / "SONGDB.TDD"), row.tuneDeckHolds);
        // Their folder is where they put it.
        if (row.swapAt >= 0)
            EXPECT_EQ(setfoldertest::ReadFile(set / row.swapped / "SONGDB.TDD"), "theirs");
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
