// Reading a chunked resource file: a root 01 00 01 14 holding the tag chunk,
// the Index chunk of identity headers, one item chunk per resource and the
// seek table.
//
// The reader takes the whole file image into memory once (or works on a
// caller's buffer), loads the Index chunk, and hands out the items one at a
// time, each with its own copy of its chunk, expanded from its "VQ" block
// where the flags ask for it. It never interprets an item's data.
//
// Item chunk k belongs to identity header k. A damaged item (a chunk of size
// 0, a chunk whose identity header could not be read) is stepped over and
// counted; the items after it keep their own headers.
//
// Nothing that could not be read passes for the end of the items. An item
// chunk whose header is invalid or claims more bytes than the file holds
// ends the walk through the file: it and the items after it are counted as
// skipped and one error line says where and why. So do headers left over
// when the file's item chunks end before them. An item whose "VQ" block
// cannot be expanded comes without its chunk, with an error line too.
//
// A file cut short, or whose root size is damaged, has a root that
// disagrees with the file's length. Open refuses it; a reader set to
// recover (SetRecovery) reads it as if its root ended where the file ends:
// every item that lies wholly inside the file is handed out, and the item
// chunk cut by the end ends the walk with its error line.
//
// Memory: a file opened by path is loaded whole once its root header shows
// a resource file that fits in it. A "VQ" block is expanded into an output
// that grows with what its stream yields, up to the length its header
// claims; a claim above kMaxExpandedSize (256 MiB) is refused without
// decoding, so no block can make the reader hold more than that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ResourceHeader.h"

class CChunkOrphan;
class CMemoryChunk;
struct SChunkHdr;

namespace Lumora {
namespace Ordivo {

// One item of a chunked resource file.
class ChunkedFileReaderItem {
public:
    ChunkedFileReaderItem();
    ~ChunkedFileReaderItem();
    // A copy takes every field; the chunk is copied (its header and data),
    // so each item owns its own chunk, readable from its start.
    ChunkedFileReaderItem(const ChunkedFileReaderItem& other);
    ChunkedFileReaderItem& operator=(const ChunkedFileReaderItem& other);

    // The chunk, or null.
    CChunkOrphan* GetChunk() const { return chunk.get(); }
    // Id byte 1 of the chunk, else the header's item version.
    uint8_t GetVersion() const;
    // Id byte 2 of the chunk, else the header's item release.
    uint8_t GetRelease() const;
    // A chunk whose flags byte has neither 0x01 nor 0x80 set.
    bool IsValid() const;

    CResourceHeader header;
    uint8_t indexVersion = 0xFF;
    uint8_t indexRelease = 0xFF;
    std::unique_ptr<CChunkOrphan> chunk;
    bool ownsChunk = true;
    bool raw = false;
    uint8_t blockVersion = 0;
    uint8_t blockMethod = 0;
    uint32_t blockValid = 0;
    uint32_t storedSize = 0;
};

class ChunkedFileReader {
public:
    // Largest length a "VQ" block of an item may expand to; a block claiming
    // more gives an item without chunk and an error line.
    static constexpr uint32_t kMaxExpandedSize = 256u * 1024 * 1024;

    // Closed; Open over a buffer or a path follows.
    ChunkedFileReader();
    // Opens the file at once (IsOpen tells the result), recovering a root
    // that disagrees with the file when asked (see SetRecovery).
    explicit ChunkedFileReader(const std::wstring& path, bool recover = false);
    virtual ~ChunkedFileReader();

    ChunkedFileReader(const ChunkedFileReader&) = delete;
    ChunkedFileReader& operator=(const ChunkedFileReader&) = delete;

    // Reads the caller's buffer in place: it is neither copied (but by a
    // recovering reader whose root must reach the end of the image) nor
    // freed, and must stay alive while items are read. The path becomes
    // "localbuffer".
    [[nodiscard]] virtual bool Open(const uint8_t* buffer, uint32_t size);
    // Reads the whole file into an own buffer.
    [[nodiscard]] virtual bool Open(const std::wstring& path);
    virtual void Close();

    // For the Opens that follow: whether a resource root whose size
    // disagrees with the file's length is read up to the end of the file
    // (on a copy of the image when the buffer is the caller's) instead of
    // refused. Off by default.
    void SetRecovery(bool on) { recover = on; }
    bool IsRecovering() const { return recover; }
    // The open file's root size disagreed with its length and was read up
    // to the end of the file.
    bool IsRootRecovered() const { return rootRecovered; }
    // Bytes the file's root header claims for the whole file (8 + its data
    // size), whether or not they are there.
    uint64_t GetDeclaredFileSize() const { return declaredFileSize; }

    // Back to the first item; false without an open file.
    [[nodiscard]] bool Rewind();
    // The next item, or empty at the end of the items.
    std::shared_ptr<ChunkedFileReaderItem> NextItem();

    // The last Open succeeded (a failed one keeps what it had read until
    // Close, but is not open).
    bool IsOpen() const { return isOpen; }
    // The last Open failed on what the file or buffer holds: it could be
    // opened and read, but is too short for a root, no resource file, or its
    // chunks do not fit it. False after an Open that could not open or read
    // the file, and after a successful one.
    bool IsDamaged() const { return damaged; }
    // The system's error number of an Open of a path that could not open or
    // read the file; 0 when there was none or the system gave none.
    int GetOpenError() const { return openError; }
    const std::wstring& GetPath() const { return path; }
    uint32_t GetBufferSize() const { return bufferSize; }
    const uint8_t* GetBuffer() const { return buffer; }
    bool OwnsBuffer() const { return ownsBuffer; }
    uint8_t GetIndexVersion() const { return indexVersion; }
    uint8_t GetIndexRelease() const { return indexRelease; }

    // The identity headers that could be read, in file order.
    uint16_t GetIndexCount() const { return indexCount; }
    const CResourceHeader* GetIndexEntry(uint32_t n) const;

    // Damaged item chunks and damaged identity headers stepped over since
    // the file was opened or rewound, and the items left unread after an
    // item chunk that ended the walk (each item position counted once), and
    // their 0-based item positions.
    uint32_t GetSkippedCount() const { return static_cast<uint32_t>(skipped.size()); }
    const std::vector<uint32_t>& GetSkippedItems() const { return skipped; }
    // The name in the identity header of the item at a 0-based position;
    // false when that header could not be read (or there is none).
    [[nodiscard]] bool GetItemName(uint32_t position, std::wstring& name) const;
    // One line for each item skipped or handed out without its chunk, and
    // for an item chunk that ended the walk, since the file was opened or
    // rewound; each names the item by its 1-based number and its name.
    const std::vector<std::wstring>& GetErrors() const { return errors; }

private:
    void Reset();
    [[nodiscard]] bool Scan();
    // Whether the image may be read: a root that fits it, or (recovering)
    // one whose size is made to reach the end of the image, on a copy when
    // the image is the caller's.
    [[nodiscard]] bool AcceptRoot();
    // Reads the next item chunk into the current chunk; false at the end of
    // the items.
    [[nodiscard]] bool ReadNextChunk();
    // Reads an item chunk whose flags byte marks it invalid; false when the
    // next chunk is not one.
    [[nodiscard]] bool ReadInvalidChunk();
    // Counts a position as skipped; false when it already was, or when it
    // lies beyond the headers (such chunks are no items).
    [[nodiscard]] bool NoteSkipped(uint32_t position);
    // "item N "name"" for error lines (the name when its header was read).
    std::wstring ItemLabel(uint32_t position) const;
    // An error line about the item at position, when it has a header.
    void AddError(uint32_t position, const std::wstring& text);
    // The item chunk of position at offset (-1: unknown) could not be opened
    // or read: it and the items after it are skipped, with one error line.
    void ReportBrokenChunk(uint32_t position, int64_t offset);
    // The items ended at position while headers remained: those headers'
    // items are skipped, with one error line.
    void ReportMissingChunks(uint32_t position);
    // Why the chunk header at offset of the image cannot be opened.
    std::wstring DescribeBrokenChunk(int64_t offset) const;
    // Expands a "VQ" block into data; false (and an error line) when the
    // item comes without its chunk.
    [[nodiscard]] bool ExpandBlock(std::vector<uint8_t>& data, SChunkHdr& header);

    std::wstring path;
    uint32_t bufferSize = 0;
    const uint8_t* buffer = nullptr;
    std::unique_ptr<uint8_t[]> ownedBuffer;
    bool ownsBuffer = true;
    std::unique_ptr<CMemoryChunk> root;
    std::unique_ptr<CChunkOrphan> currentChunk;
    int32_t itemCounter = -1;
    bool raw = false;
    uint8_t blockVersion = 0;
    uint8_t blockMethod = 0;
    uint32_t blockValid = 0;
    uint32_t storedSize = 0;
    // One record per header position of the Index chunk; recordValid tells
    // which of them could be read.
    std::vector<CResourceHeader> records;
    std::vector<bool> recordValid;
    // The readable ones, for GetIndexEntry.
    std::vector<uint32_t> validRecords;
    uint8_t indexVersion = 0xFF;
    uint8_t indexRelease = 0xFF;
    uint16_t indexCount = 0;
    std::vector<uint32_t> skipped;
    std::vector<std::wstring> errors;
    // An item chunk ended the walk; later reads find nothing.
    bool walkBroken = false;
    bool isOpen = false;
    bool damaged = false;
    int openError = 0;
    bool recover = false;
    bool rootRecovered = false;
    uint64_t declaredFileSize = 0;
};

// Empty, or for an item chunk whose id is one the file's own structure uses
// (which a reader would take for the seek table or the tag chunk): "its
// chunk id XX XX XX XX is that of <the chunk> of the file".
std::wstring StructuralIdProblem(const uint8_t id[4]);

// Each 16-bit unit on its own as one, two or three UTF-8 bytes (surrogate
// pairs are not combined). A null text gives an empty string.
void WideToUtf8Text(const wchar_t* text, size_t length, std::string& out);
// UTF-8 bytes to wide text, stopping at the first sequence that runs past the
// end or is not legal; a surrogate pair written unit by unit (as above) gives
// back its two units, a lone surrogate stops the text, and a value above
// 0xFFFF or 0 becomes U+FFFD. A null text gives an empty string.
void Utf8TextToWide(const uint8_t* bytes, size_t length, std::wstring& out);

}  // namespace Ordivo
}  // namespace Lumora
