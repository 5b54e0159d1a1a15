// For fuzz targets whose reader opens a file: each input is written to one
// file in a folder of the run's own, removed when the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzzfile {

// Writes the input to the run's file named name (the same name on every
// call) and answers its path; aborts when the file cannot be written.
inline const std::string& WriteInput(const char* name, const uint8_t* data, size_t size)
{
    static std::string folder;
    static std::string path;
    if (path.empty()) {
        const char* base = std::getenv("TMPDIR");
        folder = std::string(base && *base ? base : "/tmp") + "/tdfuzz.XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        path = folder + "/" + name;
        std::atexit([] {
            std::remove(path.c_str());
            rmdir(folder.c_str());
        });
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();
    return path;
}

}  // namespace fuzzfile
