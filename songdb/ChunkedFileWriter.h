// Writing a chunked resource file from an ordered set of storages: one bank
// file of "SONGDB.TDD", the lists file "LISTDB.TDL", or the memory image that
// travels on the clipboard.
//
// The file: root 01 00 01 14; tag chunk 02 00 00 18 ("LUMF"); Index chunk
// 05 V R 18 holding one identity header per item in one format; one item
// chunk per item, in storage order, item chunk k belonging to header k; the
// seek table FE 00 00 18. An item is stored as a "VQ" block (flag 0x20) when
// the block is smaller than three quarters of the item's data; a raw item
// (flag 0x40, which only a storage sets) is carried byte for byte and never
// compressed, since a reader does not expand it.
//
// Each item is built once, in memory, before anything is written. An item
// its storage refuses (fails, writes nothing, or gives the id of one of the
// file's own chunks, which a reader would take for that chunk) is named in
// one error line. By default a refused item fails the write and nothing is
// written; leaving refused items out is the caller's explicit choice
// (ERefused::LeaveOut), and then they are left out of both the Index and
// the items, so the file never holds an empty or missing item chunk and
// every item keeps its own header. A failure of the output itself (disk
// full, I/O error, a chunk that cannot be closed) is no item's fault: it
// fails the whole save with one message and drops nothing. A file is
// written through the descriptor that created it, never through a name,
// and takes the target's place only when it is complete (CSafeFileSave: a
// temporary beside the target, or in a folder the caller builds, the target
// created under its name); a write that answers failure leaves the
// previous file as it was, and never writes over another program's file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ResourceHeaderList.h"
#include "platform/SafeFileSave.h"

class CResourceChunk;

namespace Lumora {
namespace Ordivo {

class CProductVersion;
class SingleResourceStorage;

// What a writer asks of the exporter that owns it.
class IChunkedFileWriterOwner {
public:
    // Whether items may be stored compressed.
    virtual bool IsCompressionOn() const = 0;
    // A "VQ" block of version 3, method 1 of size input bytes, written into
    // output (room for CVQBlockCodec::GetBlockBound(size) bytes); its length,
    // 0 on failure.
    [[nodiscard]] virtual uint32_t Compress(const void* input, uint32_t size, void* output) = 0;
    // The product version the file is written for; null for the clipboard.
    virtual const CProductVersion* GetTargetVersion() const = 0;
    // One error line (the owner prefixes and ends it).
    virtual void AddError(const std::wstring& text) = 0;

protected:
    ~IChunkedFileWriterOwner() = default;
};

class ChunkedFileWriter {
public:
    explicit ChunkedFileWriter(IChunkedFileWriterOwner& owner);
    ~ChunkedFileWriter();

    ChunkedFileWriter(const ChunkedFileWriter&) = delete;
    ChunkedFileWriter& operator=(const ChunkedFileWriter&) = delete;

    // Appends a storage and the identity headers of its items; nothing is
    // written yet.
    void Add(const std::shared_ptr<SingleResourceStorage>& storage);
    std::shared_ptr<SingleResourceStorage> GetStorage(size_t n) const;
    size_t GetStorageCount() const { return storages.size(); }
    // The headers of every item added, in the newest format among them.
    const CResourceHeaderList& GetIndex() const { return index; }

    // What a write does with items their storages refuse: fail and write
    // nothing, or write every other item.
    enum class ERefused { Fail, LeaveOut };

    // Writes the file: a temporary beside path (or InPlace path itself),
    // written only through the descriptor that created it and put in place
    // once it is complete (CSafeFileSave, the one way this writer writes a
    // file). True when the file was replaced: with every item, or with LeaveOut every item but
    // the refused ones (each named in an error line). On failure path keeps
    // its previous contents byte for byte and no temporary is left, unless
    // another program replaced the file under path right after the rename
    // (WasReplaced): what it put there is left as it is.
    [[nodiscard]] bool WriteToFile(const std::wstring& path, ERefused refused = ERefused::Fail);
    // The same for the file name (bytes, no "/") in the folder held open by
    // the caller (not owned; open until the write ends): path only names it
    // in words, and is never opened.
    [[nodiscard]] bool WriteToFile(int folder, const std::string& name, const std::wstring& path,
                                   ERefused refused = ERefused::Fail);
    // WriteToFile leaves forcing the file to the disk to its caller
    // (CSafeFileSave::SetSyncDeferred).
    void SetSyncDeferred(bool deferred) { syncDeferred = deferred; }
    // Hears of the steps of WriteToFile's save (not owned; null: none).
    void SetSaveListener(ISafeFileSaveListener* listener) { saveListener = listener; }
    // How WriteToFile puts the file in place (CSafeFileSave::SetPlace):
    // InPlace for a folder the caller made and holds, whose files are
    // created under their names. Replace by default.
    void SetPlace(ESafeSavePlace how) { place = how; }
    // Whether the last WriteToFile failed because a name held another file
    // than the one written, or another program's file took the file's name
    // first (said in an error line naming path).
    bool WasReplaced() const { return replaced; }
    // The system's reason (an errno value) the last WriteToFile failed: 0
    // where it wrote the file, or where it failed on the items or because
    // the name held another program's entry (said in error lines).
    int GetWriteError() const { return writeError; }
    // The file the last WriteToFile put in place (unknown after a failure).
    const SSavedFile& GetWritten() const { return written; }
    // Writes the image into a new buffer that the caller owns; size 0 and no
    // buffer on failure. Refused items as for WriteToFile.
    [[nodiscard]] bool WriteToMemory(std::unique_ptr<uint8_t[]>& data, uint32_t& size,
                                     ERefused refused = ERefused::Fail);
    // The common body: builds every item, then writes the Index chunk and the
    // item chunks into an open root (which the caller closes). True when no
    // item was left out and the output took every byte.
    [[nodiscard]] bool Write(CResourceChunk& root);

    // One item built in memory: its final chunk id and its stored bytes.
    struct SBuiltItem {
        uint8_t id[4] = {0, 0, 0, 0};
        std::vector<uint8_t> data;
    };
    // Builds item `item` of a storage under the chunk id, compressing it when
    // asked and when that pays; false (with the storage's message, if any)
    // when the storage fails or writes nothing. Calls the storage's
    // WriteItem exactly once.
    [[nodiscard]] bool WriteItemBuffered(SingleResourceStorage& storage, int item,
                                         const uint8_t id[4], bool compress, SBuiltItem& out,
                                         std::wstring& error);
    // Decides compression for one item and sets flag 0x20 in the id when it
    // is wanted: never for data that already is a block (0x20) or is raw
    // (0x40), nor when the owner or the storage says no.
    bool WantsCompression(const SingleResourceStorage& storage, uint8_t id[4]) const;

private:
    // Every item of one write, built, and the headers of those that were.
    struct SBuiltFile {
        std::vector<SBuiltItem> items;
        CResourceHeaderList index;
        bool complete = true;  // no item left out
        size_t refused = 0;    // items left out
    };

    // "Error creating chunk n. <i> for resource n. <e> (<kind>'<name>')".
    void ReportItemError(const SingleResourceStorage& storage, size_t e, int i,
                         const std::wstring& error);
    // Builds every item once into a fresh file; those that fail are
    // reported and left out.
    void BuildItems(SBuiltFile& built);
    // Writes the Index chunk and the built items into the root. False when
    // the output failed; reported is set when a message was already sent.
    [[nodiscard]] bool WriteBuilt(CResourceChunk& root, SBuiltFile& built, bool& reported);
    // False, with a line saying that nothing was written, when items were
    // refused and the caller did not choose to leave them out.
    [[nodiscard]] bool AcceptRefused(const SBuiltFile& built, ERefused refused,
                                     const wchar_t* unchanged);
    // WriteToFile through save, which puts the file path names in place.
    [[nodiscard]] bool WriteThrough(CSafeFileSave& save, const std::wstring& path,
                                    ERefused refused);
    // Writes the Index chunk and the built items into a new buffer that the
    // caller owns, over a memory image of that initial capacity; false,
    // with the line outOfMemory (and lackedMemory set, where given), when
    // memory ran out, else with the line of the item that failed.
    [[nodiscard]] bool WriteImage(SBuiltFile& built, uint32_t capacity,
                                  std::unique_ptr<uint8_t[]>& data, uint32_t& size,
                                  const wchar_t* outOfMemory, bool* lackedMemory = nullptr);

    IChunkedFileWriterOwner& owner;
    std::vector<std::shared_ptr<SingleResourceStorage>> storages;
    CResourceHeaderList index;
    // Identity header of every item, in item order.
    std::vector<CResourceHeader> headers;
    // Initial room of an item's buffer, by the item's number within its
    // storage.
    std::vector<uint32_t> bufferHints;
    // The compressor's output, reused by every item of a save: it only
    // grows, and no item pays for clearing it.
    std::vector<uint8_t> blockBuffer;
    bool syncDeferred = false;
    ISafeFileSaveListener* saveListener = nullptr;
    ESafeSavePlace place = ESafeSavePlace::Replace;
    bool replaced = false;
    int writeError = 0;
    SSavedFile written;
};

}  // namespace Ordivo
}  // namespace Lumora
