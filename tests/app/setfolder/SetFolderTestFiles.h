// What the tests of the SET folder share about files: one file's bytes
// written (its folders made) and read back, the names a folder holds, and
// how the message of a save that failed before it replaced anything ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <wx/string.h>

namespace setfoldertest {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The hidden file of a SET folder in which a save records the TuneDeck it
// installed.
inline const std::string kRecordFile = ".TDEditTuneDeck";

// The names of the entries directly in folder (in a SET folder, the record
// of its TuneDeck aside: the tests of the record look for it themselves).
inline std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (item.path().filename() != kRecordFile) names.insert(item.path().filename().string());
    return names;
}

inline const wxString kSetUnchanged =
    wxS("\r\nThe SET on disk was not changed. Please try again once the cause is removed, or save "
        "the book into another SET (Save As).");

}  // namespace setfoldertest
