// A fresh folder under the test temporary folder, removed with everything in
// it when the object goes; and small file helpers for tests that read files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace filetest {

// Builds a unique directory and hands out narrow or wide paths below it, while the free functions
// write and read whole files by path.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag)
    {
        static int counter = 0;
        // The process id separates parallel test processes and the counter separates objects
        // within one: tag "walk" in process 4711 gives walk_4711_2 for the second object.
        path = std::filesystem::path(::testing::TempDir()) /
               (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::error_code error;
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(path, error);
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code error;
        // Entries a test made read-only or unreadable are opened up first.
        for (auto it = std::filesystem::recursive_directory_iterator(path, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            // Changing permissions follows links, so a link could alter something outside the
            // folder. A directory is opened up here before the increment descends into it.
            if (!it->is_symlink())
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(path, error);
    }
    // A copy's destructor would delete the folder the other object still uses.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::wstring Wide(const std::string& name) const
    {
        const std::string text = (path / name).string();
        // Widens byte by byte, which suits ASCII paths only.
        return std::wstring(text.begin(), text.end());
    }

private:
    std::filesystem::path path;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Keeps whitespace bytes; a file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

}  // namespace filetest
