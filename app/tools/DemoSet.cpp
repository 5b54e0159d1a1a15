/*
 * Builds a small demo SET folder and two text tables from data fixed in the code. WriteDemoSet
 * turns the entry table into song objects, writes them as one bank file, then makes the lists out
 * of the same objects and writes the lists file. WriteDemoRemapTables does not depend on it and
 * writes to the parent folder. A folder or file that cannot be written ends the call with false
 * and a text in error; what was written before it stays on disk.
 */
#include "app/tools/DemoSet.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "songdb/ChunkedFileWriter.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"

namespace demoset {

namespace {

using namespace Lumora::Ordivo;

// Stores every item as it stands: the demo is small, and an uncompressed
// file is the simplest for every reader.
class PlainOwner : public IChunkedFileWriterOwner {
public:
    bool IsCompressionOn() const override { return false; }
    uint32_t Compress(const void*, uint32_t, void*) override { return 0; }
    const CProductVersion* GetTargetVersion() const override { return nullptr; }
    void AddError(const std::wstring& text) override
    {
        // Joins several messages into one line, "first; second", which WriteFile appends to its
        // own text.
        if (!errors.empty()) errors += L"; ";
        errors += text;
    }

    std::wstring errors;
};

bool MakeFolders(const std::filesystem::path& folder, std::wstring& error)
{
    std::error_code failure;
    // The overload with an error code does not throw. Its bool result is also false when the
    // folder already exists, so success is read from failure instead.
    std::filesystem::create_directories(folder, failure);
    if (failure) error = L"cannot create " + folder.wstring();
    return !failure;
}

bool WriteFile(const std::vector<std::shared_ptr<SingleResourceStorage>>& storages,
               const std::wstring& path, std::wstring& error)
{
    // The writer is built on a reference to owner, so owner is declared first and destroyed last.
    // Its messages are used only when WriteToFile fails.
    PlainOwner owner;
    ChunkedFileWriter writer(owner);
    for (const auto& storage : storages) writer.Add(storage);
    if (writer.WriteToFile(path)) return true;
    error = L"cannot write " + path + (owner.errors.empty() ? L"" : L": " + owner.errors);
    return false;
}

}  // namespace

const std::vector<SDemoEntry>& DemoEntries()
{
    // A place in this table is also the entry's position in the bank: "Night Train", third here,
    // gets position 2. An entry without a linked file needs L"" and not a null pointer, as
    // WriteDemoSet reads the first character.
    static const std::vector<SDemoEntry> entries = {
        {L"Morning Walk", kSongMidi, L"Pop", L"Demo Band", 112, L"C:\\SONGS\\MORNING.MID"},
        {L"Harbour Lights", kSongMidi, L"Ballad", L"Demo Band", 72, L"C:\\SONGS\\HARBOUR.KAR"},
        {L"Night Train", kSongMp3, L"Blues", L"Test Trio", 96, L"[DEMOSTICK]\\MP3\\NIGHT.MP3"},
        {L"Sunny Side", kSongMp3, L"Swing", L"Test Trio", 140, L"C:\\MP3\\SUNNY.MP3"},
        {L"Waltz Practice", kSongStyle, L"Waltz", L"", 90, L""},
        {L"Bossa Lesson", kSongStyle, L"Latin", L"", 128, L""},
        {L"Empty Slot", kSongNone, L"", L"", 120, L""},
    };
    return entries;
}

const std::vector<SDemoList>& DemoLists()
{
    // Each name must equal an entry name above, or WriteDemoSet leaves it out without an error.
    // "Warm Up" names "Morning Walk" twice, so the same entry object is inserted twice.
    static const std::vector<SDemoList> lists = {
        {L"Evening Set", {L"Harbour Lights", L"Night Train", L"Waltz Practice"}},
        {L"Warm Up", {L"Bossa Lesson", L"Morning Walk", L"Sunny Side", L"Morning Walk"}},
    };
    return lists;
}

std::wstring DemoBankFile(const std::wstring& setFolder)
{
    return (std::filesystem::path(setFolder) / L"TuneDeck" / L"SONGDB.TDD" / L"BANK00.TDD")
        .wstring();
}

std::wstring DemoListsFile(const std::wstring& setFolder)
{
    return (std::filesystem::path(setFolder) / L"TuneDeck" / L"LISTDB.TDL").wstring();
}

bool WriteDemoSet(const std::wstring& setFolder, std::wstring& error)
{
    // The parent of the bank file is TuneDeck/SONGDB.TDD, so this one call also creates TuneDeck,
    // where the lists file goes.
    if (!MakeFolders(std::filesystem::path(DemoBankFile(setFolder)).parent_path(), error))
        return false;

    // The same objects are held twice: entries keeps the song type for the lookup by name below,
    // while bank has the base type that WriteFile takes. A vector of one pointer type does not
    // convert to the other.
    std::vector<std::shared_ptr<SingleTDSongStorage>> entries;
    std::vector<std::shared_ptr<SingleResourceStorage>> bank;
    uint8_t position = 0;
    for (const SDemoEntry& demo : DemoEntries()) {
        auto entry = std::make_shared<SingleTDSongStorage>(demo.name, demo.type, nullptr);
        entry->SetGenre(demo.genre);
        entry->SetArtist(demo.artist);
        entry->SetTempo(demo.tempo);
        if (*demo.file) entry->SetResourceFile(demo.file);
        (void)entry->SetBank(0);               // a song takes any place
        (void)entry->SetPosition(position++);  // a song takes any place
        entries.push_back(entry);
        bank.push_back(entry);
    }
    if (!WriteFile(bank, DemoBankFile(setFolder), error)) return false;

    std::vector<std::shared_ptr<SingleResourceStorage>> lists;
    uint8_t listPosition = 0;
    for (const SDemoList& demo : DemoLists()) {
        auto list = std::make_shared<SingleTDListStorage>(demo.name, nullptr);
        // A list takes any bank and position.
        (void)list->SetBank(0);
        (void)list->SetPosition(listPosition++);
        // Takes the first entry with that name and stops, so entry names should stay unique.
        // Inserting at -1 in table order is meant to keep the order of DemoLists.
        for (const wchar_t* name : demo.entries)
            for (const auto& entry : entries)
                if (entry->GetName(0) == name) {
                    (void)list->Insert(entry, -1);  // a list never refuses an entry
                    break;
                }
        lists.push_back(list);
    }
    return WriteFile(lists, DemoListsFile(setFolder), error);
}

const char* const kDemoStylesTable =
    "# Styles remap table of the demo SET: source bank, position -> target bank, position.\n"
    "# The demo's style entries use bank 1, position 5; they move to bank 2, position 3.\n"
    "1 5 2 3\n"
    "# A style that the target lacks: listed without a new place.\n"
    "1 6\n";

const char* const kDemoPadsTable =
    "# Pads remap table of the demo SET: factory pads 1 to 4 of bank 1 go to user bank 21.\n"
    "1 1 21 1\n"
    "1 2 21 2\n"
    "1 3 21 3\n"
    "1 4 21 4\n";

std::wstring DemoStylesTableFile(const std::wstring& setFolder)
{
    // For "/tmp/Demo.SET" this gives "/tmp/DemoStylesRemap.txt", beside the SET and not in it.
    return (std::filesystem::path(setFolder).parent_path() / L"DemoStylesRemap.txt").wstring();
}

std::wstring DemoPadsTableFile(const std::wstring& setFolder)
{
    return (std::filesystem::path(setFolder).parent_path() / L"DemoPadsRemap.txt").wstring();
}

bool WriteDemoRemapTables(const std::wstring& setFolder, std::wstring& error)
{
    if (!MakeFolders(std::filesystem::path(setFolder).parent_path(), error)) return false;
    const std::pair<std::wstring, const char*> tables[] = {
        {DemoStylesTableFile(setFolder), kDemoStylesTable},
        {DemoPadsTableFile(setFolder), kDemoPadsTable},
    };
    for (const auto& table : tables) {
        // Binary mode keeps the line ends as the single "\n" of the tables on every platform;
        // trunc replaces a table left by an earlier run.
        std::ofstream out(std::filesystem::path(table.first), std::ios::binary | std::ios::trunc);
        out << table.second;
        // Buffered text may reach the disk only here. Without the flush a write error could first
        // show when the stream closes, after the check. A failed open also leaves the stream in a
        // failed state, so the one test below covers opening, writing and flushing.
        out.flush();
        if (!out) {
            error = L"cannot write " + table.first;
            return false;
        }
    }
    return true;
}

}  // namespace demoset
