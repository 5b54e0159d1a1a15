// The song views without a window: the offered fields per target, the QSP
// titles, cell texts, the sort order of every field, and the data and list
// views driven through a fake report (selection by entry across rebuilds,
// sorts and filters; edited rows; list rows).
#include "app/AppTestSupport.h"
#include "app/FakeReport.h"
#include "app/OrdivoApp.h"
#include "app/ProductsLoader.h"
#include "app/TDTuneDeckView.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Lumora::Ordivo;
using Entry = std::shared_ptr<SingleTDSongStorage>;

namespace {

// The few properties in which the test products differ; ProductXml puts the rest around them in
// the same form for each one.
struct SProductSpec {
    const char* name;
    const char* loader;  // empty: no performance loader
    bool vocal;
    const char* qspNaming;
};

// Targets of every generation, with and without a vocal processor. Style
// banks 0-1 of 10 positions and voice-preset bank 0 of 4 lie in the
// "Factory" bank; the songs in "User".
// clang-format off
const SProductSpec kProducts[] = {
    {"Gen0", "", false, ""},           {"Gen0VP", "", true, ""},
    {"Gen1VP", "Q7M1C", true, "QSP"},  {"Gen2", "Q7M2C", false, "QSP"},
    {"Gen2VP", "Q7M2C", true, "QSP"},  {"Gen3", "Q7M3C", false, "set"},
    {"Gen3VP", "Q7M3C", true, "set"},
};
// clang-format on

std::string ProductXml(const SProductSpec& spec)
{
    // clang-format off
    std::string xml = std::string("<PRODUCT name=\"") + spec.name + "\"><VOCALPROCESSOR IsPresent=\"" +
                      (spec.vocal ? "yes" : "no") + "\"/><VERSION name=\"v1.0\"><CHUNK>" +
                      // clang-format on
                      "<INDEX id=\"0x05\" version=\"1\" release=\"1\"/>";
    // Tests the first character, so an empty loader leaves out the whole PERFMAN element, and with
    // it the style performance and the QSP naming.
    if (*spec.loader)
        xml += std::string("<PERFMAN version=\"2\" release=\"0\" loader=\"") + spec.loader +
               "\" shownQSPName=\"" + spec.qspNaming + "\"/>";
    xml += "<TDSONG version=\"0\" release=\"3\"/><TDLIST version=\"0\" release=\"3\"/></CHUNK>"
           "<BANK name=\"Factory\"><STYLES1 RMGroupName=\"Factory\" bankFrom=\"0\" bankTo=\"1\" "
           "posCount=\"10\"><FILE bankOffset=\"0\" baseName=\"BANK\" Folder=\"STYLE\"/></STYLES1>"
           "<TUNEDECK use=\"no\"/><VOCALPROC bankFrom=\"0\" bankTo=\"0\" posCount=\"4\">"
           "<FILE baseName=\"BANK\" Folder=\"VOICEPRESET\"/></VOCALPROC></BANK>"
           "<BANK name=\"User\"><TUNEDECK use=\"yes\"><FILE splitInBanks=\"yes\"/>"
           "<SONGS bankFrom=\"0\" bankTo=\"59\" posCount=\"50\"/>"
           "<LISTS bankFrom=\"0\" bankTo=\"0\" posCount=\"256\"/></TUNEDECK></BANK>"
           "</VERSION></PRODUCT>";
    return xml;
}

// One database shared by all tests of the program, filled on the first call through the real
// archive loader. It is static because the books and entries keep plain pointers to its banks,
// which must stay valid for as long as a test uses them.
CProductsDB& Products()
{
    static CProductsDB db;
    // Later calls find the seven products already there and skip the loading.
    if (db.GetProductCount() == 0) {
        std::string text = "<ORDIVO><PRODUCTS>";
        for (const SProductSpec& spec : kProducts) text += ProductXml(spec);
        text += "</PRODUCTS></ORDIVO>";
        const std::vector<uint8_t> zip = MakeZip({{"Products.xml", text}});
        std::wstring error;
        EXPECT_EQ(LoadProductsArchive(zip.data(), zip.size(), db, error),
                  static_cast<int>(std::size(kProducts)));
    }
    return db;
}

// Gives the bank whose TUNEDECK is in use, which is the one songs are made on. An unknown product
// or one without a version gives null, so a test that depends on the target should check it first.
CBank* SongsBank(const char* product)
{
    // Widens the name character by character, which is enough for the ASCII names of the table.
    CProduct* found = Products().FindProduct(std::wstring(product, product + strlen(product)));
    if (!found || !found->GetVersion(0)) return nullptr;
    return found->GetVersion(0)->FindBank(L"User");
}

// A songs store with its target, the name tables, and entries made on it.
class SongBook {
public:
    // The target is set before any entry is added. The name tables are filled from the bank's
    // owner, the product version, as styles and voice presets lie in its other bank.
    explicit SongBook(const char* product = "Gen3VP") : bank(SongsBank(product))
    {
        store.SetTargetBank(bank);
        styles.Fill(bank ? bank->GetOwner() : nullptr);
        presets.Fill(bank ? bank->GetOwner() : nullptr);
    }

    Entry Add(const std::wstring& name, uint8_t type = kSongMidi)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, type, bank);
        EXPECT_TRUE(store.Add(entry));
        // Entries start out as unedited, so that a later IsModified answers for what the test
        // itself changed.
        entry->ClearModified();
        return entry;
    }
    // Bank and position both count from 0. They are not checked against the target here, which
    // lets tests make entries whose style lies out of range.
    Entry AddStyle(const std::wstring& name, int styleBank, int position)
    {
        Entry entry = Add(name, kSongStyle);
        entry->SetStyleBank(static_cast<uint8_t>(styleBank));
        entry->SetStylePosition(static_cast<uint8_t>(position));
        return entry;
    }

    CBank* bank;
    CTDSongsStore store{kNumberingAutomatic, nullptr};
    CStylesNames styles;
    CVPPresetsNames presets;
};

// Turns rows into names so that a failed comparison prints something readable; a null row shows as
// "(none)" and does not crash the test.
std::vector<std::wstring> Names(const std::vector<Entry>& rows)
{
    std::vector<std::wstring> names;
    for (const Entry& entry : rows) names.push_back(entry ? entry->GetName(0) : L"(none)");
    return names;
}

// The performance codecs give entries their QSP names, voice presets and
// transposes: the libraries run as the program starts them.
class SongViewsTestBase : public ::testing::Test {
protected:
    // Runs once for each suite and not for each test. Without the libraries the style entries
    // would have no performance, and the fields 14 to 18 could not be tested.
    static void SetUpTestSuite() { StartProgramLibraries(); }
    static void TearDownTestSuite() { StopProgramLibraries(); }
};

using SongColumnModelTest = SongViewsTestBase;
using ListViewTest = SongViewsTestBase;

// Compares the ids in the order of their columns. Fields 1 to 12, 19 and 21 are offered for every
// target; 15 to 18 need a performance loader and 20 a generation-3 one. A vocal processor adds a
// single field: 13 for Gen0VP and Gen1VP, 14 for Gen2VP and Gen3VP.
TEST_F(SongColumnModelTest, OfferedFieldsPerTarget)
{
    struct Row {
        const char* product;
        std::vector<int> data;
    };
    const std::vector<int> base = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Copies the common ids before appending, so the rows do not build on each other.
    const auto with = [&](std::vector<int> tail) {
        std::vector<int> ids = base;
        ids.insert(ids.end(), tail.begin(), tail.end());
        return ids;
    };
    const Row rows[] = {
        {"Gen0", with({19, 21})},
        {"Gen0VP", with({13, 19, 21})},
        {"Gen1VP", with({15, 16, 17, 18, 13, 19, 21})},
        {"Gen2", with({15, 16, 17, 18, 19, 21})},
        {"Gen2VP", with({15, 16, 17, 18, 14, 19, 21})},
        {"Gen3", with({15, 16, 17, 18, 19, 20, 21})},
        {"Gen3VP", with({15, 16, 17, 18, 14, 19, 20, 21})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.product);
        SongBook book(row.product);
        ASSERT_NE(book.bank, nullptr);
        TDTuneDeckView data(&book.store, &book.styles, &book.presets);
        TDListView list(&book.store, &book.styles, &book.presets);
        std::vector<int> dataIds;
        for (int position = 0; position < data.GetFieldCount(); ++position)
            dataIds.push_back(data.GetModel().GetFieldId(position));
        std::vector<int> listIds;
        for (int position = 0; position < list.GetFieldCount(); ++position)
            listIds.push_back(list.GetModel().GetFieldId(position));
        EXPECT_EQ(dataIds, row.data);
        std::vector<int> expectedList = row.data;
        // The list view has the same fields with the index, id 0, in front, so its positions are
        // one higher than those of the data view.
        expectedList.insert(expectedList.begin(), 0);
        EXPECT_EQ(listIds, expectedList);
        // A position outside the fields gives -1, which is not a field id, both before the first
        // and just past the last.
        EXPECT_EQ(data.GetModel().GetFieldId(-1), -1);
        EXPECT_EQ(data.GetModel().GetFieldId(data.GetFieldCount()), -1);
    }
}

// Only the titles of fields 15 to 18 depend on the target: its product names them "Keyboard Set"
// or "QSP". Ids without a field get a placeholder instead of a null pointer.
TEST_F(SongColumnModelTest, Titles)
{
    SongBook keyboardSets("Gen3VP");
    SongBook qsp("Gen2VP");
    CSongColumnModel sets(&keyboardSets.store);
    CSongColumnModel plain(&qsp.store);
    struct Row {
        int id;
        const wchar_t* sets;
        const wchar_t* plain;
    };
    // clang-format off
    const Row rows[] = {
        {0, L"Index", L"Index"},
        {1, L"Sel. No.", L"Sel. No."},
        {9, L"M.Transp.", L"M.Transp."},
        {13, L"Harmony Track", L"Harmony Track"},
        {15, L"Keyboard Set 1", L"QSP 1"},
        {18, L"Keyboard Set 4", L"QSP 4"},
        {19, L"Resource", L"Resource"},
        {21, L"Txt File", L"Txt File"},
        {22, L"<?\?\?>", L"<?\?\?>"},
        {-1, L"<?\?\?>", L"<?\?\?>"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_STREQ(sets.GetFieldTitle(row.id), row.sets);
        EXPECT_STREQ(plain.GetFieldTitle(row.id), row.plain);
    }
    // Without a store there is no target to ask, and the title falls back to "QSP".
    CSongColumnModel noTarget(nullptr);
    EXPECT_STREQ(noTarget.GetFieldTitle(16), L"QSP 2");
}

// Each entry is set up for one or two special texts, and the table then reads them by field id.
// Places are shown counting from 1 although they are stored from 0: style 0, 2 reads "03: Slow
// Rock", and one at 4, 11 reads "(OUT OF RANGE: 5 - 12)".
TEST_F(SongColumnModelTest, CellTexts)
{
    SongBook book("Gen3VP");
    // GetNameAt names a bank, GetName a place within it. Bank 1 is left without any names.
    book.styles.GetNameAt(0) = L"Ballad";
    book.styles.GetName(0, 2) = L"Slow Rock";
    book.styles.GetName(0, 9) = L"Last One";
    book.presets.GetNameAt(0) = L"Factory";
    book.presets.GetName(0, 1) = L"Voice Preset 002";
    CSongColumnModel model(&book.store);
    model.SetStyleNames(&book.styles);
    model.SetVPPresetNames(&book.presets);

    Entry midi = book.Add(L"Midi Song", kSongMidi);
    midi->SetTempo(0);
    EXPECT_TRUE(midi->SetMasterTranspose(1));
    midi->SetTxtFile(L"C:\\Lyrics\\song.txt");
    EXPECT_FALSE(midi->SetQSPName(0, L"Intro Set")) << "a song has no QSPs";
    Entry mp3 = book.Add(L"Mp3 Song", kSongMp3);
    mp3->SetTempo(96);
    EXPECT_TRUE(mp3->SetMasterTranspose(-5));
    mp3->SetResourceFile(L"C:\\Songs\\one.mp3");
    Entry style = book.AddStyle(L"Style Entry", 0, 2);
    Entry lastPlace = book.AddStyle(L"Last Place", 0, 9);
    // The bank has ten places, 0 to 9, so position 10 is the first one beyond it and pairs with
    // the entry above.
    Entry beyond = book.AddStyle(L"Beyond", 0, 10);
    Entry noNames = book.AddStyle(L"No Names", 1, 11);
    Entry outside = book.AddStyle(L"Outside", 4, 11);
    EXPECT_TRUE(style->SetQSPName(0, L"Intro Set"));
    EXPECT_TRUE(style->SetQSPName(1, L""));
    Entry preset = book.AddStyle(L"Preset", 0, 0);
    // An entry uses either the global voice preset or its own. The switch is set to 0 here so that
    // the reference on the next line is the one shown.
    preset->SetUseGlobalVPPreset(0);
    preset->SetVPPreset(SResourceRef{kKindVPPreset, 0, 1});
    Entry global = book.AddStyle(L"Global", 0, 0);
    global->SetUseGlobalVPPreset(1);
    Entry presetOut = book.AddStyle(L"Preset Out", 0, 0);
    presetOut->SetUseGlobalVPPreset(0);
    // The voice-preset bank has four places, so position 7 is out of range and is shown as 8.
    presetOut->SetVPPreset(SResourceRef{kKindVPPreset, 0, 7});
    // Made without a target bank, so this style entry has no performance to take QSP names from;
    // its text must be empty and not a placeholder.
    auto bare = std::make_shared<SingleTDSongStorage>(L"Bare", kSongStyle, nullptr);

    struct Row {
        const char* name;
        // May be null: the last row checks that the model answers with the placeholder for a
        // missing entry.
        Entry entry;
        int rowNumber;
        int id;
        std::wstring text;
    };
    const Row rows[] = {
        {"index is the row number", midi, 7, 0, L"7"},
        {"name", midi, 1, 3, L"Midi Song"},
        {"tempo 0", midi, 1, 7, L"--"},
        {"tempo", mp3, 1, 7, L"96"},
        {"transpose +1", midi, 1, 9, L"+1"},
        {"transpose 0", style, 1, 9, L"0"},
        {"transpose -5", mp3, 1, 9, L"-5"},
        {"txt file", midi, 1, 21, L"File: C:\\Lyrics\\song.txt"},
        {"no txt file", mp3, 1, 21, L""},
        {"resource path of a song", mp3, 1, 19, L"C:\\Songs\\one.mp3"},
        {"no resource path", midi, 1, 19, L""},
        {"style with names", style, 1, 19, L"Ballad - 03: Slow Rock"},
        {"style at the bank's last place", lastPlace, 1, 19, L"Ballad - 10: Last One"},
        {"style beyond the bank's last place", beyond, 1, 19, L"(OUT OF RANGE: 1 - 11)"},
        {"style in a bank without names", noNames, 1, 19, L"(OUT OF RANGE: 2 - 12)"},
        {"style outside the target", outside, 1, 19, L"(OUT OF RANGE: 5 - 12)"},
        {"QSP name", style, 1, 15, L"Intro Set"},
        {"QSP without name", style, 1, 16, L""},
        {"QSP without style performance", bare, 1, 15, L""},
        {"QSP of a song", midi, 1, 15, L""},
        {"voice preset of a song", midi, 1, 14, L"n/a"},
        {"voice preset", preset, 1, 14, L"Factory - 02: Voice Preset 002"},
        {"global voice preset", global, 1, 14, L"global"},
        {"voice preset outside the bank", presetOut, 1, 14, L"(OUT OF RANGE: 1 - 8)"},
        {"selection number 0", midi, 1, 1, L"--"},
        {"synchro of a song", midi, 1, 10, L"n/a"},
        {"direct SET of a song", midi, 1, 20, L""},
        {"unknown id", midi, 1, 40, L"<?\?\?>"},
        {"empty entry", nullptr, 1, 3, L"<?\?\?>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::wstring(model.GetCellText(row.entry, row.rowNumber, row.id)), row.text);
    }
    // Positions address the offered fields; texts are the model's own.
    model.AddField(7);
    // Field 9 becomes position 1, behind field 7, so the next line reads the transpose and not the
    // tempo.
    model.AddField(9);
    EXPECT_STREQ(model.GetCellTextAt(mp3, 1, 1), L"-5");
    // Only positions 0 and 1 exist. The backslashes in the literal keep the two question marks and
    // the bracket from being read as a trigraph.
    EXPECT_STREQ(model.GetCellTextAt(mp3, 1, 5), L"<?\?\?>");
}

// This target has a vocal processor but no performance loader. Asking for performance fields that
// it does not offer must still give a harmless text.
TEST_F(SongColumnModelTest, TextsWithoutAStylePerformance)
{
    SongBook book("Gen0VP");
    CSongColumnModel model(&book.store);
    Entry entry = book.Add(L"Plain", kSongMidi);
    EXPECT_STREQ(model.GetCellText(entry, 1, 14), L"n/a");
    EXPECT_STREQ(model.GetCellText(entry, 1, 15), L"");
}

// Entries for the comparator table: each row compares two of them.
struct SCompareCase {
    const char* name;
    // Applied to a fresh entry named "Alpha"; the next function gets one named "beta". A case that
    // changes nothing is therefore decided by the names or not at all.
    std::function<void(SingleTDSongStorage&)> a;
    std::function<void(SingleTDSongStorage&)> b;
    int id;
    int sign;  // of a compared with b, ascending
};

// Checks each case in four ways: the sign of CompareField, the same with the entries swapped, the
// ordering object in both directions, and a real sort from both starting orders.
TEST_F(SongColumnModelTest, CompareEveryField)
{
    SongBook book("Gen3VP");
    // Accidentals count sharps as positive and flats as negative, and mode 1 is minor, so C minor
    // is -3, 1. Keys sort by their tonic going up in semitones, major before minor. C sharp major
    // (7 sharps) and D flat major (5 flats) share a tonic and are equal.
    const auto key = [](int accidentals, int mode) {
        return [=](SingleTDSongStorage& e) {
            SKeySignature signature;
            signature.accidentals = static_cast<int8_t>(accidentals);
            signature.mode = mode;
            e.SetKey(signature);
        };
    };
    const auto noKey = [](SingleTDSongStorage& e) { e.ClearKey(); };
    // The code is the denominator's power of two. The denominator is compared before the
    // numerator, so 16/4 comes before 1/8 although it is the longer bar.
    const auto meter = [](int numerator, int code) {
        return [=](SingleTDSongStorage& e) {
            e.SetMeter(static_cast<uint8_t>(numerator), static_cast<uint8_t>(code));
        };
    };
    const auto noMeter = [](SingleTDSongStorage& e) { e.ClearMeter(); };
    // The number 0 means that there is none, and such entries sort behind 9999 and not in front of
    // 1.
    const auto selNo = [](uint32_t n) {
        return [=](SingleTDSongStorage& e) { e.SetSelectionNumber(n); };
    };
    const auto artist = [](const wchar_t* t) {
        return [=](SingleTDSongStorage& e) { e.SetArtist(t); };
    };
    // Sets an own preset. Only the position takes part in the order: bank 1 and bank 2 with
    // position 3 compare as equal.
    const auto preset = [](int bank, int position) {
        return [=](SingleTDSongStorage& e) {
            e.SetUseGlobalVPPreset(0);
            e.SetVPPreset(SResourceRef{kKindVPPreset, static_cast<uint8_t>(bank),
                                       static_cast<uint8_t>(position)});
        };
    };
    const auto global = [](SingleTDSongStorage& e) { e.SetUseGlobalVPPreset(1); };
    // Leaves the entry as constructed, for the cases where both sides have the default or where
    // only the names differ.
    const auto nothing = [](SingleTDSongStorage&) {};
    const std::vector<SCompareCase> cases = {
        {"sel. no. 2 before 10", selNo(2), selNo(10), 1, -1},
        {"sel. no. 9999 before none", selNo(9999), selNo(0), 1, -1},
        {"sel. no. none equals none", selNo(0), selNo(0), 1, 0},
        {"artist case-blind", artist(L"abba"), artist(L"ABBA"), 4, 0},
        {"artist order", artist(L"Abba"), artist(L"beatles"), 4, -1},
        {"artist prefix first", artist(L"Ab"), artist(L"Abba"), 4, -1},
        {"no key before a key", noKey, key(0, 0), 6, -1},
        {"no keys equal", noKey, noKey, 6, 0},
        {"C major before C minor", key(0, 0), key(-3, 1), 6, -1},
        {"C minor before C sharp major", key(-3, 1), key(7, 0), 6, -1},
        {"C sharp major equals D flat major", key(7, 0), key(-5, 0), 6, 0},
        {"C sharp minor before D major", key(4, 1), key(2, 0), 6, -1},
        {"tempo", [](SingleTDSongStorage& e) { e.SetTempo(90); },
         [](SingleTDSongStorage& e) { e.SetTempo(120); }, 7, -1},
        {"no meter first", noMeter, meter(1, 2), 8, -1},
        {"16/4 before 1/8", meter(16, 2), meter(1, 3), 8, -1},
        {"3/8 before 6/8", meter(3, 3), meter(6, 3), 8, -1},
        {"16/8 before 1/16", meter(16, 3), meter(1, 4), 8, -1},
        {"transpose signed", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetMasterTranspose(-3)); },
         [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetMasterTranspose(2)); }, 9, -1},
        {"global preset first", global, preset(0, 0), 14, -1},
        {"two globals equal", global, global, 14, 0},
        {"preset positions", preset(0, 1), preset(0, 3), 14, -1},
        {"preset banks not compared", preset(1, 3), preset(2, 3), 14, 0},
        {"QSP names case-blind", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetQSPName(1, L"b")); },
         [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetQSPName(1, L"A")); }, 16, 1},
        {"txt paths", [](SingleTDSongStorage& e) { e.SetTxtFile(L"C:\\a.txt"); },
         [](SingleTDSongStorage& e) { e.SetTxtFile(L"C:\\B.txt"); }, 21, -1},
        {"type codes", nothing, [](SingleTDSongStorage& e) { e.SetType(kSongMp3); }, 2, -1},
        {"genre case-blind", [](SingleTDSongStorage& e) { e.SetGenre(L"Jazz"); },
         [](SingleTDSongStorage& e) { e.SetGenre(L"blues"); }, 5, 1},
        {"synchro texts of songs are equal", nothing, nothing, 10, 0},
        {"synchro stop texts of songs are equal", nothing, nothing, 11, 0},
        {"memory texts: on after off", [](SingleTDSongStorage& e) { e.SetMemory(kSwitchOn); },
         [](SingleTDSongStorage& e) { e.SetMemory(kSwitchOff); }, 12, 1},
        {"harmony texts: off before unchanged",
         [](SingleTDSongStorage& e) { e.SetHarmonyTrack(kSwitchOff); },
         [](SingleTDSongStorage& e) { e.SetHarmonyTrack(kSwitchUnchanged); }, 13, -1},
        {"no direct SET on either song", nothing, nothing, 20, 0},
        {"name itself", nothing, nothing, 3, -1},
        {"name for unknown ids", nothing, nothing, 40, -1},
        {"name for the index", nothing, nothing, 0, -1},
    };
    for (const SCompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The voice preset and the QSPs are a style's (its performance's).
        const uint8_t type = c.id >= 14 && c.id <= 18 ? kSongStyle : kSongMidi;
        // The entries get the target bank but are not added to the store. The bank is what gives a
        // style entry the performance that the setters for presets and QSP names need.
        auto a = std::make_shared<SingleTDSongStorage>(L"Alpha", type, book.bank);
        auto b = std::make_shared<SingleTDSongStorage>(L"beta", type, book.bank);
        c.a(*a);
        c.b(*b);
        const int result = CSongColumnModel::Compare::CompareField(a, b, c.id);
        // The cases state a direction only, so the size of the result is dropped.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        const int reverse = CSongColumnModel::Compare::CompareField(b, a, c.id);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
        // The direction reverses the primary key; the secondary (name)
        // breaks a tie in the same direction.
        const CSongColumnModel::Compare up{c.id, 3, true};
        const CSongColumnModel::Compare down{c.id, 3, false};
        // With a tie in the field the names decide, and "Alpha" comes first. For equal tempos,
        // say, ascending gives a before b and descending b before a.
        const bool aFirstUp = c.sign != 0 ? c.sign < 0 : true;  // Alpha before beta by name
        EXPECT_EQ(up(a, b), aFirstUp);
        // A plain negation is right only because the names differ; two entries equal in both keys
        // would be ordered neither way.
        EXPECT_EQ(down(a, b), !aFirstUp);
        // Sorting, with the texts taken once beforehand, keeps to the
        // comparison, and keeps equal entries in their order.
        for (const CSongColumnModel::Compare& order : {up, down}) {
            // Starts with b in front, so a gets there only by really sorting before it. The second
            // start, with a in front, catches a sort that merely leaves or reverses the rows.
            std::vector<Entry> rows{b, a};
            order.Sort(rows);
            EXPECT_EQ(rows.front(), order(a, b) ? a : b);
            rows = {a, b};
            order.Sort(rows);
            EXPECT_EQ(rows.front(), order(b, a) ? b : a);
        }
    }
}

// Fields whose order needs entries of their own: resources (types, paths,
// style places) and direct SETs (style entries of a generation-3 target).
TEST_F(SongColumnModelTest, CompareResourcesAndDirectSets)
{
    SongBook book("Gen3VP");
    const auto styleAt = [&](const wchar_t* name, int bank, int position) {
        return book.AddStyle(name, bank, position);
    };
    // Makes a song whose resource is a file path; it stays out of the store, since only the
    // comparison is of interest.
    auto song = [&](const wchar_t* name, uint8_t type, const wchar_t* path) {
        auto e = std::make_shared<SingleTDSongStorage>(name, type, book.bank);
        e->SetResourceFile(path);
        return e;
    };
    // The style place is the same for each of these entries, so only the direct SET name can tell
    // them apart. The performance is created before the name is set, as the name belongs to it.
    const auto withSet = [&](const wchar_t* name, const wchar_t* set) {
        Entry entry = book.AddStyle(name, 0, 1);
        entry->CreateStylePerf(false);
        entry->SetDirectSETName(set);
        return entry;
    };
    // Stops early if style entries get no performance on this target, because the direct SET rows
    // would then fail without showing the cause.
    ASSERT_TRUE(book.AddStyle(L"probe", 0, 1)->HasStylePerformance());
    struct Row {
        const char* name;
        int id;
        Entry a;
        Entry b;
        // The resource order goes from type to path for songs and from bank to position for
        // styles. A MIDI file z.mid precedes an MP3 a.mp3, and style 0, 9 precedes 1, 0. An entry
        // without a direct SET comes before one that has it.
        int sign;
    };
    // clang-format off
    const Row rows[] = {
        {"types first", 19, song(L"m", kSongMidi, L"C:\\z.mid"), song(L"p", kSongMp3, L"C:\\a.mp3"), -1},
        {"paths case-blind", 19, song(L"m", kSongMidi, L"C:\\A.mid"), song(L"n", kSongMidi, L"c:\\a.MID"),
         0},
        {"style banks", 19, styleAt(L"s", 0, 9), styleAt(L"t", 1, 0), -1},
        {"style positions", 19, styleAt(L"s", 1, 3), styleAt(L"t", 1, 2), 1},
        {"direct SETs case-blind", 20, withSet(L"a", L"alpha"), withSet(L"b", L"ALPHA"), 0},
        {"direct SETs in order", 20, withSet(L"a", L"Alpha"), withSet(L"b", L"beta"), -1},
        {"only a has a direct SET", 20, withSet(L"a", L"x"), book.Add(L"song"), 1},
        {"only b has a direct SET", 20, book.Add(L"song"), withSet(L"b", L"x"), -1},
        {"neither has a direct SET", 20, book.Add(L"song"), book.Add(L"other"), 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int result = CSongColumnModel::Compare::CompareField(row.a, row.b, row.id);
        EXPECT_EQ((result > 0) - (result < 0), row.sign);
    }
}

// Connects a book, a data view and a fake report as the window would. Changes go from the store to
// the view, which rebuilds its rows and tells the report; the tests then look at the rows and at
// the report's selection.
class DataViewTest : public SongViewsTestBase {
protected:
    SongBook book{"Gen3VP"};
    std::unique_ptr<TDTuneDeckView> view;
    FakeReport report;

    void SetUp() override
    {
        view = std::make_unique<TDTuneDeckView>(&book.store, &book.styles, &book.presets);
        report.AttachDataProvider(view.get());
    }
    void TearDown() override
    {
        // The report lets go of the view before the view is destroyed, so it never holds a pointer
        // to a dead provider. The book is a member and outlives both steps.
        report.AttachDataProvider(nullptr);
        view.reset();
    }
    Entry Add(const std::wstring& name, uint32_t selNo = 0, const wchar_t* artist = L"",
              const wchar_t* genre = L"")
    {
        Entry entry = book.Add(name);
        entry->SetSelectionNumber(selNo);
        entry->SetArtist(artist);
        entry->SetGenre(genre);
        // Setting the artist or another field marks the entry as edited, so the mark is cleared
        // again after the setters.
        entry->ClearModified();
        return entry;
    }
    // Sorts by a field id as a header click would.
    void SortBy(int id, bool ascending)
    {
        // A view sorts by column position, not by id: field 4 is at position 3 here. A field that
        // the view does not offer leaves the order alone.
        for (int position = 0; position < view->GetFieldCount(); ++position)
            if (view->GetModel().GetFieldId(position) == id) view->SortByField(position, ascending);
    }
    std::vector<std::wstring> SelectedNames()
    {
        std::vector<std::wstring> names;
        // Gives the names in the order of the rows, not in the order in which the entries were
        // selected.
        for (int index : report.Selected())
            names.push_back(view->GetRows()[static_cast<size_t>(index)]->GetName(0));
        return names;
    }
};

// Without a chosen sort the rows are in name order and the sort field is -1. The second half reads
// cells through row objects that carry just an index, including one past the end and a null row.
TEST_F(DataViewTest, RowsFollowTheStoreInNameOrderFirst)
{
    EXPECT_EQ(view->GetRowCount(), 0);
    // Holds back the notices of the four additions, so that the view rebuilds once at EndUpdate.
    book.store.BeginUpdate();
    Add(L"delta");
    Add(L"Alpha");
    Add(L"charlie");
    Add(L"Bravo");
    EXPECT_EQ(view->GetRowCount(), 0) << "nothing before the update ends";
    book.store.EndUpdate();
    EXPECT_EQ(Names(view->GetRows()),
              (std::vector<std::wstring>{L"Alpha", L"Bravo", L"charlie", L"delta"}));
    EXPECT_EQ(report.GetItemCount(), 4);
    EXPECT_EQ(view->GetSortField(), -1);
    FakeReport::Row row(&report, 2);
    EXPECT_STREQ(view->GetCellTextW(&row, 2), L"charlie");  // position 2 is "Name"
    EXPECT_EQ(view->GetRowIndex(&row), 2);
    EXPECT_EQ(view->GetSong(&row)->GetName(0), L"charlie");
    // Four rows have the indices 0 to 3, so this is the first one outside. It gets an empty text,
    // the index -1 and no song.
    FakeReport::Row outside(&report, 4);
    EXPECT_STREQ(view->GetCellTextW(&outside, 2), L"");
    EXPECT_EQ(view->GetRowIndex(&outside), -1);
    EXPECT_EQ(view->GetRowIndex(nullptr), -1);
    EXPECT_EQ(view->GetSong(&outside), nullptr);
    EXPECT_STREQ(view->GetFieldTitleW(0), L"Sel. No.");
    // The narrow variants give null; titles and cell texts come from the wide ones.
    EXPECT_EQ(view->GetFieldTitle(0), nullptr);
    EXPECT_EQ(view->GetCellText(&row, 0), nullptr);
}

// Entries without a number follow "max" (9999) and are ordered among themselves by name. The
// descending order is the exact mirror image, names included, so the ones without a number then
// lead.
TEST_F(DataViewTest, SortBySelectionNumberThenName)
{
    Add(L"none b");
    Add(L"ten", 10);
    Add(L"none a");
    Add(L"one", 1);
    Add(L"max", 9999);
    Add(L"two", 2);
    book.store.Update();
    SortBy(1, true);
    EXPECT_EQ(Names(view->GetRows()),
              (std::vector<std::wstring>{L"one", L"two", L"ten", L"max", L"none a", L"none b"}));
    SortBy(1, false);
    EXPECT_EQ(Names(view->GetRows()),
              (std::vector<std::wstring>{L"none b", L"none a", L"max", L"ten", L"two", L"one"}));
    // An out-of-range position counts as the first field.
    view->SortByField(99, true);
    // Position 99 was taken as position 0, which holds field 1, the selection number.
    EXPECT_EQ(view->GetSortField(), 1);
}

// The field sorted by before becomes the second key. Within Pop, c (Abba) comes before a (Cher);
// within Rock, b (Abba) comes before d (Beck).
TEST_F(DataViewTest, SecondKeyIsTheEarlierSort)
{
    Add(L"a", 0, L"Cher", L"Pop");
    Add(L"b", 0, L"Abba", L"Rock");
    Add(L"c", 0, L"Abba", L"Pop");
    Add(L"d", 0, L"Beck", L"Rock");
    book.store.Update();
    SortBy(4, true);  // Artist
    SortBy(5, true);  // Genre, ties by artist
    EXPECT_EQ(view->GetSortField(), 5);
    EXPECT_EQ(view->GetPreviousSortField(), 4);
    EXPECT_EQ(Names(view->GetRows()), (std::vector<std::wstring>{L"c", L"a", L"b", L"d"}));
    SortBy(5, false);  // the direction applies to both keys
    // Sorting by the same field again only turns the direction. If genre also became the second
    // key, the artist order within a genre would be lost.
    EXPECT_EQ(view->GetPreviousSortField(), 4);
    EXPECT_EQ(Names(view->GetRows()), (std::vector<std::wstring>{L"d", L"b", L"a", L"c"}));
    // Keys survive a rebuild.
    Add(L"e", 0, L"Adele", L"Pop");
    book.store.Update();
    // The new entry takes its place by both keys: in descending order Adele lies between Cher and
    // Abba.
    EXPECT_EQ(Names(view->GetRows()), (std::vector<std::wstring>{L"d", L"b", L"a", L"e", L"c"}));
}

// The selection is kept by entry and not by row index. Each step moves or removes rows, and the
// same songs must be selected afterwards, read in the new row order.
TEST_F(DataViewTest, SelectionFollowsTheEntriesThroughSortsRebuildsAndFilters)
{
    Entry keep1 = Add(L"Ballad One", 3);
    Add(L"Other", 1);
    Entry gone = Add(L"Rock", 2);
    Entry keep2 = Add(L"Ballad Two", 4);
    book.store.Update();
    const std::vector<Entry> chosen{keep1, gone, keep2};
    view->select(&chosen);
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Ballad One", L"Ballad Two", L"Rock"}));

    SortBy(1, false);
    EXPECT_EQ(Names(view->GetRows()),
              (std::vector<std::wstring>{L"Ballad Two", L"Ballad One", L"Rock", L"Other"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Ballad Two", L"Ballad One", L"Rock"}));

    // With number 9 this entry becomes the first row and pushes the others down by one, so a
    // selection kept by index would now point at the wrong songs.
    Add(L"Aaa", 9);
    book.store.Update();
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Ballad Two", L"Ballad One", L"Rock"}));

    CSongFilter filter;
    filter.SetName(wxS("ballad"));
    view->SetFilter(filter);
    EXPECT_TRUE(view->IsFilterOn());
    EXPECT_EQ(Names(view->GetRows()), (std::vector<std::wstring>{L"Ballad Two", L"Ballad One"}));
    EXPECT_EQ(report.GetItemCount(), 2);
    // Rock is hidden by the filter and drops out of the selection, while the two ballads stay
    // selected.
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Ballad Two", L"Ballad One"}));

    view->ClearFilter();
    EXPECT_EQ(view->GetRowCount(), 5);
    // Clearing switches the filter off but keeps its criteria, so they can be offered again.
    EXPECT_EQ(view->GetFilter().name, wxS("ballad"));

    // A single entry; an entry not shown clears the selection.
    view->select(gone);
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Rock"}));
    view->select(Entry());
    EXPECT_TRUE(report.Selected().empty());
    // The cast picks the overload for a vector, as a bare nullptr would fit a shared pointer just
    // as well. No vector means that nothing is selected.
    view->select(static_cast<const std::vector<Entry>*>(nullptr));
    EXPECT_TRUE(report.Selected().empty());
}

// The focus goes to the entry listed last in the vector, not to the last row. From {a, c, b} it is
// b in row 1, although c in row 2 is selected too.
TEST_F(DataViewTest, ReselectionFocusesTheLastEntryListed)
{
    Entry a = Add(L"a");
    Entry b = Add(L"b");
    Entry c = Add(L"c");
    book.store.Update();
    const std::vector<Entry> first{c, a};
    view->select(&first);
    EXPECT_EQ(report.focused, 0) << "a was listed last";
    const std::vector<Entry> all{a, c, b};
    view->select(&all);
    EXPECT_EQ(report.focused, 1);
    EXPECT_EQ(report.Selected(), (std::vector<int>{0, 1, 2}));
}

// Only an entry changed since its mark was cleared is coloured. A false result means default
// colours, and it is also the answer for a row past the end or a null row.
TEST_F(DataViewTest, EditedRowsHaveTheEditedColourAndStyle)
{
    Entry plain = Add(L"a");
    Entry edited = Add(L"b");
    book.store.Update();
    // Changed after the update, with no further one: the view looks at the entry's mark when it is
    // asked for the colours.
    edited->SetArtist(L"Changed");
    ASSERT_TRUE(edited->IsModified());
    view->SetEditedColour(0x00FF8000);
    view->SetEditedFontStyle(3);
    int style = -1;
    unsigned long colour = 0;
    FakeReport::Row row0(&report, 0);
    FakeReport::Row row1(&report, 1);
    FakeReport::Row row2(&report, 2);
    EXPECT_FALSE(view->GetRowColours(&row0, 0, &style, &colour));
    ASSERT_TRUE(view->GetRowColours(&row1, 0, &style, &colour));
    EXPECT_EQ(colour, 0x00FF8000u);
    EXPECT_EQ(style, 3);
    EXPECT_FALSE(view->GetRowColours(&row2, 0, &style, &colour));
    EXPECT_FALSE(view->GetRowColours(nullptr, 0, &style, &colour));

    // The list view shows the same entry without colours.
    TDListView listView(&book.store, &book.styles, &book.presets);
    auto list = std::make_shared<SingleTDListStorage>(L"Set", &book.store);
    ASSERT_TRUE(list->Insert(edited, -1));
    listView.SetList(list);
    // Row 0 of the list is the edited entry itself, so the false result comes from the kind of
    // view and not from an unedited song.
    FakeReport::Row first(&report, 0);
    EXPECT_FALSE(listView.GetRowColours(&first, 0, &style, &colour));
}

// The view outlives its store here, the reverse of the fixture's order. It has to drop its rows
// when the store goes and must not reach for the store afterwards.
TEST_F(DataViewTest, TheStoreGoingAwayEmptiesTheRows)
{
    auto store = std::make_unique<CTDSongsStore>(kNumberingAutomatic, nullptr);
    store->SetTargetBank(book.bank);
    // No name tables are given, as this test does not read any resource texts.
    TDTuneDeckView own(store.get(), nullptr, nullptr);
    FakeReport ownReport;
    ownReport.AttachDataProvider(&own);
    // Added with no update open, so the view shows the entry without an explicit Update.
    ASSERT_TRUE(store->Add(std::make_shared<SingleTDSongStorage>(L"x", kSongMidi, book.bank)));
    EXPECT_EQ(own.GetRowCount(), 1);
    store.reset();
    EXPECT_EQ(own.GetRowCount(), 0);
    own.Update(true);  // nothing left to go through
    ownReport.AttachDataProvider(nullptr);
}

// A view has one viewer at a time. Attaching a second report takes the place of the first, which
// still has its provider pointer but hears of no more changes.
TEST_F(DataViewTest, ViewerIsReplacedNotAdded)
{
    Add(L"a");
    FakeReport second;
    second.AttachDataProvider(view.get());
    EXPECT_EQ(report.provider, view.get());
    // The counters are reset after attaching, so that updates from the attaching itself are not
    // counted.
    report.updates = 0;
    second.updates = 0;
    book.store.Update();
    EXPECT_EQ(report.updates, 0);
    EXPECT_GT(second.updates, 0);
    second.AttachDataProvider(nullptr);
    // Drops the first report's leftover pointer directly, without going through the view, which no
    // longer has this report as its viewer.
    report.provider = nullptr;
}

// A list may hold the same song more than once and has an order of its own. The rows b, a, b must
// come out as inserted, which neither the store's order nor the name order would give.
TEST_F(ListViewTest, ShowsTheListInItsOrder)
{
    SongBook book("Gen2VP");
    Entry b = book.Add(L"b");
    Entry a = book.Add(L"a");
    TDListView view(&book.store, &book.styles, &book.presets);
    FakeReport report;
    report.AttachDataProvider(&view);
    EXPECT_EQ(view.GetRowCount(), 0);
    auto list = std::make_shared<SingleTDListStorage>(L"Set", &book.store);
    ASSERT_TRUE(list->Insert(b, -1));
    ASSERT_TRUE(list->Insert(a, -1));
    ASSERT_TRUE(list->Insert(b, -1));
    view.SetList(list);
    EXPECT_EQ(report.GetItemCount(), 3);
    FakeReport::Row row(&report, 2);
    // Row index 2 is shown as 3, because the first column numbers the rows from 1.
    EXPECT_STREQ(view.GetCellTextW(&row, 0), L"3");
    // The name is at position 3 here, one further than in the data view, because of the index
    // column in front.
    EXPECT_STREQ(view.GetCellTextW(&row, 3), L"b");
    EXPECT_EQ(view.GetRowIndex(&row), 2);
    EXPECT_EQ(view.GetSong(&row), b);
    view.SortByField(3, true);
    // Sorting by name would bring b to rows 1 and 2 and leave row 2 unchanged, so the song read
    // here is b in either case.
    EXPECT_EQ(view.GetSong(&row), b) << "no sorting";
    FakeReport::Row outside(&report, 3);
    EXPECT_EQ(view.GetRowIndex(&outside), -1);
    EXPECT_STREQ(view.GetCellTextW(&outside, 0), L"");
    EXPECT_EQ(view.GetSong(&outside), nullptr);

    // Changes of the list reach the report.
    ASSERT_TRUE(list->RemoveAt(0));
    list->Update();
    EXPECT_EQ(report.GetItemCount(), 2);

    // No list: nothing is announced, the cells read empty.
    view.SetList(nullptr);
    // The report still believes in two rows after the list is gone, so the view must be able to
    // answer for rows that it no longer has.
    EXPECT_EQ(report.GetItemCount(), 2);
    FakeReport::Row first(&report, 0);
    EXPECT_STREQ(view.GetCellTextW(&first, 0), L"");
    EXPECT_EQ(view.GetRowCount(), 0);
    report.AttachDataProvider(nullptr);
}

TEST_F(ListViewTest, ALastOwnerLetsItsListGoCleanly)
{
    // The view may hold the only reference to its list: destroying the view
    // destroys the list, which tells its views it goes. The view has stopped
    // observing it by then (the sanitizers watch the order).
    SongBook book("Gen2VP");
    Entry song = book.Add(L"a");
    // Watches the list without keeping it alive, which a shared pointer here would do.
    std::weak_ptr<SingleTDListStorage> watched;
    {
        TDListView view(&book.store, &book.styles, &book.presets);
        FakeReport report;
        report.AttachDataProvider(&view);
        auto list = std::make_shared<SingleTDListStorage>(L"Only Here", &book.store);
        ASSERT_TRUE(list->Insert(song, -1));
        view.SetList(list);
        watched = list;
        // Gives up the test's own reference, so that the view is the last owner when the block
        // ends.
        list.reset();
        EXPECT_EQ(report.GetItemCount(), 1);
        report.AttachDataProvider(nullptr);
    }
    EXPECT_TRUE(watched.expired());
    // The destroyed list must also have released its songs; a third reference would mean that
    // something still holds on to this one.
    EXPECT_EQ(song.use_count(), 2) << "the store and this test";
}

}  // namespace
