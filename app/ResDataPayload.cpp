/*
 * Turns resources into the blocks and tables that the clipboard and drag and drop hand over, and a
 * received block back into resources. The sender keeps clones in an exporter and builds each form
 * on request from its group 0; the receiver feeds an importer. Both sides rely on one layout: a
 * little-endian process id, then the resource file image.
 */
#include "app/ResDataPayload.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/CodePageConverter.h"
#include "platform/LittleEndian.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/SingleResourceStorage.h"

using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::ResourceFileExporter;
using Lumora::Ordivo::ResourceFileImporter;
using Lumora::Ordivo::SingleResourceStorage;

namespace ResDataPayload {

namespace {

// The kind before the first resource: none.
constexpr uint8_t kNoKind = 255;
// A SYLK file opens with an ID record and closes with an E record; the cells from ExportTable go
// between them.
constexpr wchar_t kSylkStart[] = L"ID;PLUMFF\r\n";
constexpr wchar_t kSylkEnd[] = L"E\r\n";

}  // namespace

CSender::CSender() : exporter(std::make_unique<ResourceFileExporter>(nullptr))
{
    // The clipboard's file is rendered often and lives briefly.
    exporter->SetCompression(false);
}

CSender::~CSender() = default;

void CSender::Add(const std::shared_ptr<SingleResourceStorage>& storage)
{
    if (!storage) return;
    exporter->Add(std::shared_ptr<SingleResourceStorage>(storage->Clone()));
}

size_t CSender::GetCount() const { return exporter->GetItemCount(); }

bool CSender::RenderBlock(uint32_t processId, std::vector<uint8_t>& block) const
{
    // Cleared first, so that a failure (no resources, a failed write, an empty image) leaves no
    // old bytes behind.
    block.clear();
    std::unique_ptr<uint8_t[]> image;
    uint32_t size = 0;
    if (GetCount() == 0 || !exporter->WriteGroupToMemory(0, image, size) || size == 0) return false;
    block.resize(kProcessIdSize + size_t(size));
    PutLE32(block.data(), processId);
    std::memcpy(block.data() + kProcessIdSize, image.get(), size);
    return true;
}

std::wstring CSender::ExportTable(Lumora::Ordivo::EExportFormat format) const
{
    std::wostringstream out;
    const size_t count = exporter->GetGroupSize(0);
    int row = 0;
    int ordinal = 0;
    uint8_t previousKind = kNoKind;
    std::shared_ptr<SingleResourceStorage> previous;
    // Neighbours of one kind share a header and a footer; a kind that comes back later gets new
    // ones. The row number rises for headers, resources and footers alike, the ordinal for
    // resources only. Kinds 2, 2, 5 give header 1, rows 2 and 3, footer 4, header 5, row 6, footer
    // 7, with ordinals 1 to 3.
    for (size_t index = 0; index < count; ++index) {
        const std::shared_ptr<SingleResourceStorage> storage = exporter->GetGroupItem(0, index);
        if (!storage) continue;
        const uint8_t kind = storage->GetKind(0);
        if (kind != previousKind) {
            if (previous) previous->WriteExportFooter(format, ++row, out);
            previousKind = kind;
            storage->WriteExportHeader(format, ++row, out);
        }
        storage->WriteExportRow(format, ++row, ++ordinal, out);
        previous = storage;
    }
    // No change of kind follows the last run, so its footer is written here; an empty list gives
    // empty text.
    if (previous) previous->WriteExportFooter(format, ++row, out);
    return out.str();
}

std::string CSender::SylkBytes() const
{
    const std::wstring text = kSylkStart + ExportTable(Lumora::Ordivo::kExportSylk) + kSylkEnd;
    std::string bytes;
    // Characters the code page lacks become '?': the text stays a table.
    (void)CCodePageConverter::GetInstance().WideToCodePage(text.c_str(), uint32_t(text.size()),
                                                           1252, bytes, true);
    bytes.push_back('\0');
    return bytes;
}

uint32_t CSender::SylkAnnouncedSize() const
{
    const uint64_t perResource = uint64_t(GetCount()) * kSylkBytesPerResource;
    const uint64_t needed = SylkBytes().size();
    // Announces at least the real length, closing zero included, so the text fits unless it grows
    // before delivery.
    return uint32_t(std::min<uint64_t>(std::max(perResource, needed), UINT32_MAX));
}

std::wstring CSender::GetErrors() const { return exporter->GetErrors(); }

CReceiver::CReceiver() = default;

CReceiver::~CReceiver() = default;

bool CReceiver::Read(const uint8_t* data, size_t length, CProductVersion* target)
{
    // The length is checked before the process id's size is taken off it below, since a shorter
    // block would make that subtraction wrap round.
    if (!data || length < kProcessIdSize || uint64_t(length) > kMaxBlockSize) return false;
    if (!importer) {
        importer = std::make_unique<ResourceFileImporter>(true);
        // The resources keep the order in which they were sent.
        importer->SetSorted(false);
    }
    importer->SetTargetVersion(target);
    const int count =
        importer->ImportBuffer(data + kProcessIdSize, uint32_t(length - kProcessIdSize));
    const bool read = count > 0 && importer->GetCount() > 0;
    // The sender's id is kept only when the block gave resources; otherwise 0 replaces the id of
    // an earlier read.
    sourceProcessId = read ? GetLE32(data) : 0;
    return read;
}

size_t CReceiver::GetCount() const { return importer ? importer->GetCount() : 0; }

std::shared_ptr<SingleResourceStorage> CReceiver::GetResource(size_t index) const
{
    return importer ? importer->GetStorage(index) : nullptr;
}

}  // namespace ResDataPayload
