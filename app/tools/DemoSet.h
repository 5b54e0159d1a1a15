// The demo ".SET" folder that the build writes for the README command: a
// TuneDeck of made-up entries of every type and a few custom lists, written
// with the song database's chunked file writer. Nothing in it comes from an
// instrument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demoset {

struct SDemoEntry {
    const wchar_t* name;
    uint8_t type;  // ESongType
    const wchar_t* genre;
    const wchar_t* artist;
    int tempo;
    const wchar_t* file;  // linked song file; empty for styles
};

struct SDemoList {
    const wchar_t* name;
    std::vector<const wchar_t*> entries;  // entry names, in list order
};

// The entries, all in bank 0 at positions 0, 1, 2, ...
const std::vector<SDemoEntry>& DemoEntries();
const std::vector<SDemoList>& DemoLists();

// The bank file and the lists file inside a ".SET" folder.
std::wstring DemoBankFile(const std::wstring& setFolder);
std::wstring DemoListsFile(const std::wstring& setFolder);

// Writes "TuneDeck/SONGDB.TDD/BANK00.TDD" and "TuneDeck/LISTDB.TDL" into
// setFolder, creating the folders. False with the reason in error when a
// folder or a file could not be written.
[[nodiscard]] bool WriteDemoSet(const std::wstring& setFolder, std::wstring& error);

// The remap tables written beside the demo ".SET" folder (in its parent
// folder): a styles table that moves the demo's styles to other places and
// a pads table that moves factory pads to user pads. Remap table files
// count banks and positions from 1.
std::wstring DemoStylesTableFile(const std::wstring& setFolder);
std::wstring DemoPadsTableFile(const std::wstring& setFolder);
extern const char* const kDemoStylesTable;
extern const char* const kDemoPadsTable;

// Writes both tables beside setFolder. False with the reason in error when
// a file could not be written.
[[nodiscard]] bool WriteDemoRemapTables(const std::wstring& setFolder, std::wstring& error);

}  // namespace demoset
