/*
 * Checks CFMDirEntry, a folder entry that holds a short and a long name with their extensions,
 * attribute bits and some plain values. A text setter stores UTF-8, brings the empty flag up to
 * date and then calls a virtual notification, in that order. The name getters choose between the
 * short and the long pair, and the folder queries combine stored flags with the folder attribute,
 * so what an entry answers depends on several fields at once.
 */
#include "platform/FMApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DirEntry, NewEntry)
{
    // The reference fields start with all bits set (0xFFFF, 0xFF, -1) and not at zero. Attributes
    // of 0 already make the entry a file, since a file is whatever lacks the folder bit.
    const CFMDirEntry entry;
    EXPECT_TRUE(entry.IsEmpty());
    EXPECT_FALSE(entry.HasLongName());
    EXPECT_EQ(entry.GetAttributes(), 0);
    EXPECT_TRUE(entry.IsFile());
    EXPECT_FALSE(entry.IsFolder());
    EXPECT_EQ(entry.GetReferenceWord(), 0xFFFF);
    EXPECT_EQ(entry.GetReferenceByte(), 0xFF);
    EXPECT_EQ(entry.GetReferenceValue(), -1);
    EXPECT_EQ(entry.GetFlagA(), 0u);
    EXPECT_FALSE(entry.IsCurrentFolder());
    EXPECT_FALSE(entry.IsParentFolder());
    EXPECT_EQ(entry.GetExtraValue(), 0);
    std::wstring name = L"old";
    entry.GetFullName(name);
    EXPECT_EQ(name, L"");
}

TEST(DirEntry, EmptyFlagFollowsAllFourNames)
{
    CFMDirEntry entry;
    entry.SetShortExtension("TXT");
    EXPECT_FALSE(entry.IsEmpty());
    entry.SetLongName(L"x");
    entry.SetShortExtension("");
    // The extension has just been cleared, but the long name still holds x. The flag must look at
    // all four texts, not just the one being set. Null then clears the long name and with it the
    // last text.
    EXPECT_FALSE(entry.IsEmpty());
    entry.SetLongName(nullptr);
    EXPECT_TRUE(entry.IsEmpty());
}

// The inputs are UTF-8 and the expected results wide text.
struct NameCase {
    const char* what;
    const char* shortName;
    const char* shortExtension;
    const char* longName;
    const char* longExtension;
    const wchar_t* name;
    const wchar_t* extension;
    const wchar_t* fullName;
};

// googletest finds this by its argument type and prints the description for a case instead of the
// raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class DirEntryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DirEntryNames, TakeLongFormsOnlyWhenThereIsALongName)
{
    const NameCase& c = GetParam();
    CFMDirEntry entry;
    entry.SetShortName(c.shortName);
    entry.SetShortExtension(c.shortExtension);
    entry.SetLongName(c.longName);
    entry.SetLongExtension(c.longExtension);

    // One string serves all three getters, so each must replace the old text and not add to it.
    std::wstring out;
    entry.GetName(out);
    EXPECT_EQ(out, c.name);
    entry.GetExtension(out);
    EXPECT_EQ(out, c.extension);
    entry.GetFullName(out);
    EXPECT_EQ(out, c.fullName);
}

// Either long text switches both parts to the long pair. With only the long extension "text" set,
// the short name A is dropped too and the full name is .text. A long name without a long extension
// likewise loses the short TXT, and the dot appears only before an extension that is not empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirEntryNames,
    ::testing::Values(
        // clang-format off
        NameCase{"short only", "README", "TXT", "", "", L"README", L"TXT", L"README.TXT"},
        NameCase{"short without extension", "BIN", "", "", "", L"BIN", L"", L"BIN"},
        NameCase{"long name", "READ~1", "TXT", "Read me first", "", L"Read me first", L"",
                 // clang-format on
                 L"Read me first"},
        // clang-format off
        NameCase{"long extension only", "A", "B", "", "text", L"", L"text", L".text"},
        NameCase{"both long", "CAF~1", "MID", "Caf\xC3\xA9", "mid", L"Caf\u00E9", L"mid",
                 // clang-format on
                 L"Caf\u00E9.mid"}));

TEST(DirEntry, WideTextIsStoredAsUtf8AndReadBackIn1252)
{
    CFMDirEntry entry;
    // The euro sign shows the difference between the forms: three bytes (E2 82 AC) in the stored
    // UTF-8, one wide character, and the single byte 80 in the 8-bit getter. A character outside
    // the code page becomes a question mark there, while the stored text keeps it.
    entry.SetLongName(std::wstring(L"Caf\u00E9 \u20AC"));
    EXPECT_STREQ(entry.GetLongNameUtf8().GetBuffer(), "Caf\xC3\xA9 \xE2\x82\xAC");
    std::wstring wide;
    entry.GetLongName(wide);
    EXPECT_EQ(wide, L"Caf\u00E9 \u20AC");
    std::string narrow;
    entry.GetName(narrow);
    EXPECT_EQ(narrow, "Caf\xE9 \x80");
    entry.SetLongExtension(L"\u0416");  // not in code page 1252
    entry.GetFullName(narrow);
    EXPECT_EQ(narrow, "Caf\xE9 \x80.?");
}

TEST(DirEntry, CountedSetterStopsAtCountOrNul)
{
    // The count is an upper limit: of AB, a zero and CD with count 5, two characters are stored. A
    // null pointer gives empty text whatever the count.
    const struct {
        const char* text;
        uint32_t count;
        const char* stored;
    } cases[] = {
        {"ABCDEFGH", 3, "ABC"},
        {"AB\0CD", 5, "AB"},
        {"ABC", 0, ""},
        {nullptr, 4, ""},
    };
    for (const auto& c : cases) {
        CFMDirEntry entry;
        entry.SetShortName(c.text, c.count);
        EXPECT_STREQ(entry.GetShortNameUtf8().GetBuffer(), c.stored);
        EXPECT_EQ(entry.IsEmpty(), c.stored[0] == 0);
    }
}

TEST(DirEntry, AttributeQueries)
{
    // Bit 0x10 makes a folder and 0x08 a volume label. A long-name entry needs all four low bits:
    // 0x0F has them, 0x0E lacks 0x01 and is just a volume label. The folder bit is independent, so
    // 0x1F answers yes to all three.
    const struct {
        uint8_t attributes;
        bool folder;
        bool volumeLabel;
        bool longNameEntry;
    } cases[] = {
        {0x00, false, false, false}, {0x10, true, false, false}, {0x08, false, true, false},
        {0x0F, false, true, true},   {0x0E, false, true, false}, {0x1F, true, true, true},
    };
    for (const auto& c : cases) {
        CFMDirEntry entry;
        entry.SetAttributes(c.attributes);
        EXPECT_EQ(entry.IsFolder(), c.folder) << int(c.attributes);
        EXPECT_EQ(entry.IsFile(), !c.folder) << int(c.attributes);
        EXPECT_EQ(entry.IsVolumeLabel(), c.volumeLabel) << int(c.attributes);
        EXPECT_EQ(entry.IsLongNameEntry(), c.longNameEntry) << int(c.attributes);
    }
}

TEST(DirEntry, FolderEntryFlagsCountOnlyForFolders)
{
    CFMDirEntry entry;
    entry.SetShortName(CDirEntry::kCurrentFolderName);
    // The flags are stored even while the entry is a file and start to count once the folder bit
    // is set. The name is not consulted: both queries turn true for the same entry.
    entry.SetCurrentFolder(1);
    entry.SetParentFolder(1);
    EXPECT_FALSE(entry.IsCurrentFolder());
    EXPECT_FALSE(entry.IsParentFolder());
    entry.SetAttributes(CDirEntry::kAttributeFolder);
    EXPECT_TRUE(entry.IsCurrentFolder());
    EXPECT_TRUE(entry.IsParentFolder());
}

TEST(DirEntry, CopyTakesFolderFlagsOnlyFromAFolder)
{
    CFMDirEntry folder;
    folder.SetShortName(CDirEntry::kParentFolderName);
    folder.SetAttributes(CDirEntry::kAttributeFolder);
    folder.SetParentFolder(1);
    // Each field gets a value of its own, so that a copy which mixes two of them up is noticed.
    folder.SetValue1(-7);
    folder.SetValue2(0x1234);
    folder.SetValue3(0xDEADBEEF);
    folder.SetReference(0x0102, 0x03);
    folder.SetReferenceValue(99);
    folder.SetFlagA(1);
    folder.SetExtraValue(5);

    const CFMDirEntry copy = folder;
    EXPECT_TRUE(copy.IsParentFolder());
    EXPECT_STREQ(copy.GetShortNameUtf8().GetBuffer(), "..");
    EXPECT_EQ(copy.GetValue1(), -7);
    EXPECT_EQ(copy.GetValue2(), 0x1234);
    EXPECT_EQ(copy.GetValue3(), 0xDEADBEEFu);
    EXPECT_EQ(copy.GetReferenceWord(), 0x0102);
    EXPECT_EQ(copy.GetReferenceByte(), 0x03);
    EXPECT_EQ(copy.GetReferenceValue(), 99);
    EXPECT_EQ(copy.GetFlagA(), 1u);
    EXPECT_EQ(copy.GetExtraValue(), 5);
    EXPECT_FALSE(copy.IsEmpty());

    CFMDirEntry file;
    file.SetParentFolder(1);  // without the folder bit the flag is not copied
    CFMDirEntry fileCopy = file;
    // The query hides the flag on a file in any case. Making the copy a folder shows that the flag
    // itself was left behind.
    fileCopy.SetAttributes(CDirEntry::kAttributeFolder);
    EXPECT_FALSE(fileCopy.IsParentFolder());
}

// Records the notifications and what the entry held when each came.
class RecordingEntry : public CFMDirEntry {
public:
    void OnShortNameChanged() override { Record("short name"); }
    void OnShortExtensionChanged() override { Record("short extension"); }
    void OnLongNameChanged() override { Record("long name"); }
    void OnLongExtensionChanged() override { Record("long extension"); }

    std::vector<std::string> calls;

private:
    // Reads the entry from inside the notification, so a setter that notified before storing the
    // text or the empty flag would leave the old state in the list. Copying wide characters
    // straight to bytes is enough for the ASCII names used here.
    void Record(const char* what)
    {
        std::wstring full;
        GetFullName(full);
        calls.push_back(std::string(what) + (IsEmpty() ? " (empty)" : "") + " " +
                        std::string(full.begin(), full.end()));
    }
};

TEST(DirEntry, EachSetterNotifiesAfterTheTextAndEmptyFlagAreSet)
{
    // The calls go through different overloads: wide, counted, 8-bit, string object and null.
    // Setting an empty long extension changes nothing and still notifies. Clearing the long name
    // brings A.B back, and once the last text is gone the entry is reported as empty.
    RecordingEntry entry;
    entry.SetShortName(L"A");
    entry.SetShortExtension("B", 1);
    entry.SetLongName("Long");
    entry.SetLongExtension(std::wstring());
    entry.SetLongName(L"");
    entry.SetShortName("");
    entry.SetShortExtension(nullptr);
    EXPECT_EQ(entry.calls,
              (std::vector<std::string>{// clang-format off
                               "short name A", "short extension A.B", "long name Long",
                               "long extension Long", "long name A.B", "short name .B",
                                        // clang-format on
                                        "short extension (empty) "}));
}

}  // namespace
