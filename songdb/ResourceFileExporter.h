// Writes storages as chunked resource files: the bank files of
// "SONGDB.TDD" (one file per group of storages, a group per bank), the
// lists file "LISTDB.TDL", or the memory image of the clipboard.
//
// Storages are added in bank order (the songs store's order); with split by
// bank a new group opens whenever the bank changes, unless the caller keeps
// a storage in the current group. Bank files are numbered by their place
// among the groups: the first group is base name + "01" + extension, the
// second "02", and so on, whatever banks they hold (the items carry their
// real banks in their identity headers).
//
// Items are compressed as "VQ" blocks of version 3, method 1 while
// compression is on (the default). Error lines of the writers collect in
// one text: "Bank n. " + the group's place from 0 + ": " + the line and a
// line feed while a split export writes, the bare line otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "songdb/ChunkedFileWriter.h"

class CVQBlockCodec;

namespace Lumora {
namespace Ordivo {

class ResourceFileExporter : public IChunkedFileWriterOwner {
public:
    static constexpr uint8_t kNoBank = 255;
    static constexpr int kNoErrorGroup = -1;
    static constexpr uint8_t kBlockVersion = 3;
    static constexpr uint8_t kBlockMethod = 1;

    // A file exporter into folder: base name, extension ("TDD" or ".TDD"),
    // split by bank or one file.
    ResourceFileExporter(const CProductVersion* target, const std::wstring& folder,
                         const std::wstring& baseName, const std::wstring& extension,
                         bool splitByBank);
    // A memory exporter ("localbuffer.bin", no split); target may be null.
    explicit ResourceFileExporter(const CProductVersion* target);
    virtual ~ResourceFileExporter();
    ResourceFileExporter(const ResourceFileExporter&) = delete;
    ResourceFileExporter& operator=(const ResourceFileExporter&) = delete;

    // Stored with a leading "." (added when missing); empty stays empty.
    void SetExtension(const std::wstring& text);
    const std::wstring& GetExtension() const { return extension; }
    void SetCompression(bool on);
    // Whether a file or image is written without the items its storages
    // refuse (each named in an error line) instead of not at all; off by
    // default.
    void SetLeaveOutRefused(bool on) { leaveOutRefused = on; }

    // Appends a storage (null is ignored) to the last group, opening a new
    // group first as described above.
    void Add(const std::shared_ptr<SingleResourceStorage>& storage, bool keepInGroup = false);
    // Writes every group; the number of files written. Nothing is written
    // (not even an empty file) when no storage was added.
    int Write();
    // With deferred sync, Write leaves the files it writes unflushed and
    // SyncWritten forces them all to the disk together afterwards: for a
    // save into a folder that takes its place only after the whole save.
    void SetSyncDeferred(bool deferred) { syncDeferred = deferred; }
    // Forces every file Write put in place to the disk, each only while its
    // name still holds the file written; false (with an error line) when
    // one of them could not be.
    [[nodiscard]] bool SyncWritten();
    // The folder the files are written in, held open by the caller until
    // SyncWritten (not owned; -1: the folder of their paths, opened by each
    // file's save); each file is then written and flushed by its name in
    // that folder, and the folder path only names them in words.
    void SetFolder(int descriptor) { folderDescriptor = descriptor; }
    int GetFolder() const { return folderDescriptor; }
    // Hears of the steps of every file's save (not owned; null: none).
    void SetSaveListener(ISafeFileSaveListener* listener) { saveListener = listener; }
    // How every file is put in place (ChunkedFileWriter::SetPlace).
    void SetPlace(ESafeSavePlace how) { place = how; }
    // Whether a file failed because a name held another file than the one
    // written: another program replaced it, or put its own file under the
    // name first (said in an error line naming the file).
    bool WasReplaced() const { return replaced; }
    // The system's reason (an errno value) of the first file Write or
    // SyncWritten failed to write or force to the disk; 0 where none failed
    // so, or where a file failed on its items or on another program's entry
    // under its name.
    int GetWriteError() const { return writeError; }
    // Group n into a new buffer; false (size 0) when n is not a group or
    // the image cannot be written.
    [[nodiscard]] bool WriteGroupToMemory(size_t n, std::unique_ptr<uint8_t[]>& data,
                                          uint32_t& size);

    size_t GetGroupCount() const { return groups.size(); }
    size_t GetGroupSize(size_t n) const;
    std::shared_ptr<SingleResourceStorage> GetGroupItem(size_t n, size_t i) const;
    size_t GetItemCount() const;
    // The file name of group k of a split export ("BANK01.TDD").
    std::wstring GetGroupFileName(size_t k) const;
    // Every error line so far.
    std::wstring GetErrors() const { return errors.str(); }

    // IChunkedFileWriterOwner
    bool IsCompressionOn() const override { return compression; }
    [[nodiscard]] uint32_t Compress(const void* input, uint32_t size, void* output) override;
    const CProductVersion* GetTargetVersion() const override { return targetVersion; }
    void AddError(const std::wstring& text) override;

private:
    void Init();
    void DropCompressor();
    // Writes group k as the file name (in the folder held, else at its path)
    // and remembers it when it was put in place.
    [[nodiscard]] bool WriteGroup(size_t k, const std::wstring& name);
    std::wstring JoinPath(const std::wstring& name) const;
    ChunkedFileWriter::ERefused RefusedItems() const;

    std::wstring folder;
    std::wstring baseName;
    std::wstring extension;
    std::vector<std::unique_ptr<ChunkedFileWriter>> groups;
    const CProductVersion* targetVersion;
    uint8_t currentBank = kNoBank;
    bool splitByBank = false;
    int errorGroup = kNoErrorGroup;  // the number in front of error lines
    std::wostringstream errors;
    bool compression = true;
    bool leaveOutRefused = false;
    std::unique_ptr<CVQBlockCodec> compressor;
    std::vector<uint8_t> workMemory;
    bool syncDeferred = false;
    int folderDescriptor = -1;
    ISafeFileSaveListener* saveListener = nullptr;
    ESafeSavePlace place = ESafeSavePlace::Replace;
    bool replaced = false;
    int writeError = 0;
    std::vector<SSavedFile> written;  // the files Write put in place
};

}  // namespace Ordivo
}  // namespace Lumora
