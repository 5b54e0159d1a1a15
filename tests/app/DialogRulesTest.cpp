// Rules of the small dialogs that need no display: the about box's version
// text and which controls of the remap dialog a set of choices enables.
#include "app/ProgramVersion.h"
#include "app/TDRemap.h"
#include "app/VersionText.h"

#include <gtest/gtest.h>

namespace {

// Each version is two 32-bit words, and each word carries two 16-bit parts, high half first: major
// and minor in the first word, patch and build in the second. In the worked example 0x00030001
// gives 3 and 1, and 0x0004009F gives 4 and 0x9F = 159, hence "v. 3.1.4 (build 159)". The last two
// rows catch a half that is cut short or leaks into its neighbour.
TEST(VersionTextTest, FormatsTheFourNumbers)
{
    struct Row {
        const char* name;
        SFileVersion version;
        const char* text;
    };
    const Row rows[] = {
        {"zeros", {0x00000000, 0x00000000}, "v. 0.0.0 (build 0)"},
        {"one zero zero zero", {0x00010000, 0x00000000}, "v. 1.0.0 (build 0)"},
        {"worked example", {0x00030001, 0x0004009F}, "v. 3.1.4 (build 159)"},
        {"largest parts", {0xFFFFFFFF, 0xFFFFFFFF}, "v. 65535.65535.65535 (build 65535)"},
        {"halves kept apart", {0x0000FFFF, 0xFFFF0000}, "v. 0.65535.65535 (build 0)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatFileVersion(&row.version), row.text);
    }
    // Without a version the placeholder stays; nothing is read.
    EXPECT_EQ(FormatFileVersion(nullptr), "v xx.xx.xx (build xxxx)");
}

// The expected text is put together from the version constants, so a new program version needs no
// edit here. With the formatting pinned by the test above, a failure here points to how
// ProgramFileVersion packs the four numbers.
TEST(VersionTextTest, ProgramVersionIsTheBuilds)
{
    const SFileVersion version = ProgramFileVersion();
    const std::string expected = "v. " + std::to_string(kProgramVersionMajor) + "." +
                                 std::to_string(kProgramVersionMinor) + "." +
                                 std::to_string(kProgramVersionPatch) + " (build " +
                                 std::to_string(kProgramVersionTweak) + ")";
    EXPECT_EQ(FormatFileVersion(&version), expected);
}

// The rows pin these rules: the style section follows the style choice; the delete options need
// style and not "don't delete"; the folder needs those options and "save deleted"; the pad section
// needs pad both checked and allowed; start needs the style or the pad section.
TEST(RemapEnablesTest, EachChoiceEnablesItsControls)
{
    struct Row {
        const char* name;
        // Rows fill both structs by position with plain bools, so a changed member order still
        // compiles but shifts the meaning of every row.
        SRemapChoices choices;   // style, pad allowed, pad, don't delete, save deleted
        SRemapEnables expected;  // style section, delete options, folder, pad section, start
    };
    // clang-format off
    const Row rows[] = {
        {"nothing checked", {false, true, false, true, false}, {false, false, false, false, false}},
        {"style, no deleting", {true, true, false, true, false}, {true, false, false, false, true}},
        {"style, no deleting, save ticked", {true, true, false, true, true}, {true, false, false, false, true}},
        {"style, delete", {true, true, false, false, false}, {true, true, false, false, true}},
        {"style, delete, save", {true, true, false, false, true}, {true, true, true, false, true}},
        {"delete and save without style", {false, true, false, false, true}, {false, false, false, false, false}},
        {"pad only", {false, true, true, true, false}, {false, false, false, true, true}},
        {"pad checked but not allowed", {false, false, true, true, false}, {false, false, false, false, false}},
        {"style and pad", {true, true, true, false, true}, {true, true, true, true, true}},
        {"style with pad not allowed", {true, false, true, true, false}, {true, false, false, false, true}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SRemapEnables got = ComputeRemapEnables(row.choices);
        EXPECT_EQ(got.styleSection, row.expected.styleSection);
        EXPECT_EQ(got.deleteOptions, row.expected.deleteOptions);
        EXPECT_EQ(got.deletedFolder, row.expected.deletedFolder);
        EXPECT_EQ(got.padSection, row.expected.padSection);
        EXPECT_EQ(got.start, row.expected.start);
    }
}

}  // namespace

namespace {

// A destination counts as usable when it is absolute and its last component has the extension SET
// in either case, a trailing separator being ignored. "/tmp/OUT.SET.old" fails because its
// extension is "old". The test creates none of these folders, so the answer must not depend on
// their existing.
TEST(RemapEnablesTest, DeletedEntriesGoOnlyIntoAnAbsoluteSETFolder)
{
    struct Row {
        const char* name;
        const char* path;
        bool usable;
    };
    const Row rows[] = {
        {"empty", "", false},
        {"relative", "OUT.SET", false},
        {"relative with folders", "backups/OUT.SET", false},
        {"absolute", "/media/user/STICK/OUT.SET", true},
        {"absolute, trailing separator", "/media/user/STICK/OUT.SET/", true},
        {"lower case", "/tmp/out.set", true},
        {"no extension", "/tmp/OUT", false},
        {"SET alone is a name", "/tmp/SET", false},
        {"extension further on", "/tmp/OUT.SET.old", false},
        {"root", "/", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsUsableSETDestination(wxString::FromUTF8(row.path)), row.usable);
    }
}

}  // namespace
