// Writes storages into a chunked resource file the way a save does, and collects the error lines and the items that came out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "songdb/ChunkedFileReader.h"
#include "songdb/ChunkedFileWriter.h"
#include "songdb/SingleResourceStorage.h"

namespace writertest {

using namespace Lumora::Ordivo;

class Owner : public IChunkedFileWriterOwner {
public:
    bool IsCompressionOn() const override { return false; }
    uint32_t Compress(const void*, uint32_t, void*) override { return 0; }
    const CProductVersion* GetTargetVersion() const override { return nullptr; }
    void AddError(const std::wstring& text) override { errors.push_back(text); }

    std::vector<std::wstring> errors;
};

struct SavedFile {
    bool complete = false;
    std::vector<std::wstring> errors;
    // Name of each item that was written, in file order.
    std::vector<std::wstring> names;
};

// Saves into a file under the test's temporary folder, leaving out the
// items their storages refuse (complete only when there was none), and
// reads the names of the items back.
inline SavedFile SaveToFile(const std::vector<std::shared_ptr<SingleResourceStorage>>& storages,
                            const std::string& fileName)
{
    Owner owner;
    ChunkedFileWriter writer(owner);
    for (const auto& storage : storages) writer.Add(storage);
    const std::string path = ::testing::TempDir() + fileName;
    std::remove(path.c_str());
    const std::wstring widePath(path.begin(), path.end());
    SavedFile saved;
    const bool written = writer.WriteToFile(widePath, ChunkedFileWriter::ERefused::LeaveOut);
    saved.complete = written && owner.errors.empty();
    saved.errors = owner.errors;
    ChunkedFileReader reader(widePath);
    if (reader.IsOpen()) {
        while (auto item = reader.NextItem()) {
            std::wstring name;
            (void)item->header.GetNameW(name);  // the names are compared, not their coding
            saved.names.push_back(name);
        }
    }
    reader.Close();
    std::remove(path.c_str());
    return saved;
}

}  // namespace writertest
