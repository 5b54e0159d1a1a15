// The content of the clipboard and drag-and-drop data object, without the
// window library: what is sent and what was received. ResDataObject wraps
// these; the fuzz target drives the receiving side alone.
//
// Private block "Umbo.Resource":
//   offset 0, 4 bytes  identifier of the process that rendered the block,
//                      unsigned 32-bit little-endian
//   offset 4, n bytes  a chunked resource file (root chunk "LUMF", Index
//                      chunk of identity headers, one chunk per resource)
//                      holding the resources in the order they were added,
//                      written without item compression
//
// SYLK form: "ID;PLUMFF" CR LF, the resources' table as SYLK cells (their
// own export operations, format 1; headers, rows and footers numbered 1, 2,
// 3 ... as the Y values), "E" CR LF; code page 1252 and one 0 byte.
//
// Text form: the same table in its text variant (format 0), lines end CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {
class CProductVersion;
class ResourceFileExporter;
class ResourceFileImporter;
}  // namespace Ordivo
}  // namespace Lumora

namespace ResDataPayload {

// Bytes in front of the resource file.
constexpr size_t kProcessIdSize = 4;
// Bytes announced for each resource of the SYLK form, at the least.
constexpr uint32_t kSylkBytesPerResource = 640;
// The file inside the block has a 32-bit size.
constexpr uint64_t kMaxBlockSize = uint64_t(UINT32_MAX) + kProcessIdSize;

// The sending side: copies of the resources to send, in the order added.
class CSender {
public:
    CSender();
    ~CSender();
    CSender(const CSender&) = delete;
    CSender& operator=(const CSender&) = delete;

    // Adds a copy of the storage (null is ignored).
    void Add(const std::shared_ptr<Lumora::Ordivo::SingleResourceStorage>& storage);
    size_t GetCount() const;

    // The private block for the process: identifier, then the resource
    // file. False (block empty) when nothing was added or the file could
    // not be written.
    [[nodiscard]] bool RenderBlock(uint32_t processId, std::vector<uint8_t>& block) const;
    // The table of the resources as text or as SYLK cells.
    std::wstring ExportTable(Lumora::Ordivo::EExportFormat format) const;
    // The SYLK form as bytes, its closing 0 byte included.
    std::string SylkBytes() const;
    // The size announced for the SYLK form: 640 bytes per resource, more
    // when the text needs more.
    uint32_t SylkAnnouncedSize() const;
    // The lines of the items the last rendering left out; empty when none.
    std::wstring GetErrors() const;

private:
    std::unique_ptr<Lumora::Ordivo::ResourceFileExporter> exporter;
};

// The receiving side: the storages read from the last private block.
class CReceiver {
public:
    CReceiver();
    ~CReceiver();
    CReceiver(const CReceiver&) = delete;
    CReceiver& operator=(const CReceiver&) = delete;

    // Reads a private block (untrusted bytes) for the target version (may be
    // null). A block shorter than the identifier or over the limit is refused
    // (false) and changes nothing; else the previous storages go, and false
    // (source identifier 0) when no storage could be read.
    [[nodiscard]] bool Read(const uint8_t* data, size_t length,
                            Lumora::Ordivo::CProductVersion* target);

    size_t GetCount() const;
    // Empty out of range.
    std::shared_ptr<Lumora::Ordivo::SingleResourceStorage> GetResource(size_t index) const;
    // The identifier at the front of the last block read; 0 before any.
    uint32_t GetSourceProcessId() const { return sourceProcessId; }

private:
    std::unique_ptr<Lumora::Ordivo::ResourceFileImporter> importer;
    uint32_t sourceProcessId = 0;
};

}  // namespace ResDataPayload
