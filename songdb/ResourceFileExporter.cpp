/*
 * Collects storages into groups and turns each group into a chunked file, or one chosen group into
 * a memory image. Add decides where a group begins, and each group is a ChunkedFileWriter that
 * holds this object as its owner for compression, target version and error lines. Write hands the
 * save settings to a group just before writing it, so they must be set before that call. It also
 * records the files put in place; SyncWritten works from that record and therefore comes after
 * Write.
 */
#include "songdb/ResourceFileExporter.h"

#include "platform/SafeFileSave.h"
#include "platform/Unicode.h"
#include "platform/VQBlockCodec.h"
#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {

namespace {

const wchar_t* const kMemoryBaseName = L"localbuffer";
const wchar_t* const kMemoryExtension = L"bin";
const wchar_t kDot = L'.';
const wchar_t kSeparator = L'/';
const size_t kFileNumberDigits = 2;

}  // namespace

ResourceFileExporter::ResourceFileExporter(const CProductVersion* target,
                                           const std::wstring& folderPath, const std::wstring& base,
                                           const std::wstring& ext, bool split)
    : folder(folderPath), baseName(base), targetVersion(target), splitByBank(split)
{
    Init();
    SetExtension(ext);
}

// The folder stays empty and the split off, so every storage added lands in group 0.
ResourceFileExporter::ResourceFileExporter(const CProductVersion* target)
    : baseName(kMemoryBaseName), targetVersion(target)
{
    SetExtension(kMemoryExtension);
    Init();
}

// Defined here because the header only declares CVQBlockCodec, and destroying the unique_ptr needs
// the whole type.
ResourceFileExporter::~ResourceFileExporter() = default;

void ResourceFileExporter::Init()
{
    currentBank = kNoBank;
    errorGroup = kNoErrorGroup;
    compression = true;
    DropCompressor();
}

void ResourceFileExporter::SetExtension(const std::wstring& text)
{
    extension = text.empty() || text[0] == kDot ? text : kDot + text;
}

void ResourceFileExporter::SetCompression(bool on)
{
    compression = on;
    // Goes even when compression is switched on; the next Compress builds a new one.
    DropCompressor();
}

void ResourceFileExporter::DropCompressor()
{
    compressor.reset();
    workMemory.clear();
    // clear alone would keep the capacity, so the vector is also asked to give the memory back.
    workMemory.shrink_to_fit();
}

uint32_t ResourceFileExporter::Compress(const void* input, uint32_t size, void* output)
{
    if (!compression) return 0;
    // The compressor and its work memory come with the first block to
    // compress: an export that compresses nothing never clears them.
    if (!compressor) {
        compressor = std::make_unique<CVQBlockCodec>();
        workMemory.assign(CVQBlockCodec::GetWorkMemSize(kBlockVersion, kBlockMethod), 0);
    }
    // The work memory serves one call at a time.
    compressor->SetWorkMem(workMemory.data());
    const size_t length = compressor->Compress(input, size, output, kBlockVersion, kBlockMethod);
    // A length that does not fit in 32 bits becomes 0, the same answer as with compression off,
    // instead of being cut to a wrong size.
    return length > UINT32_MAX ? 0 : static_cast<uint32_t>(length);
}

void ResourceFileExporter::AddError(const std::wstring& text)
{
    if (errorGroup != kNoErrorGroup) errors << L"Bank n. " << errorGroup << L": ";
    errors << text << L'\n';
}

void ResourceFileExporter::Add(const std::shared_ptr<SingleResourceStorage>& storage,
                               bool keepInGroup)
{
    if (!storage) return;
    const uint8_t bank = storage->GetBank(0);
    // With split on, banks 0, 0, 1 give two groups, and 0, 1, 0 give three, since only the newest
    // group is compared. A storage kept in the group leaves currentBank alone: after bank 1, a
    // kept bank 5 does not stop the next bank 1 from joining.
    if (groups.empty() || (splitByBank && bank != currentBank && !keepInGroup)) {
        groups.push_back(std::make_unique<ChunkedFileWriter>(*this));
        currentBank = bank;
        errorGroup = bank;
    }
    groups.back()->Add(storage);
}

size_t ResourceFileExporter::GetGroupSize(size_t n) const
{
    return n < groups.size() ? groups[n]->GetStorageCount() : 0;
}

std::shared_ptr<SingleResourceStorage> ResourceFileExporter::GetGroupItem(size_t n, size_t i) const
{
    return n < groups.size() ? groups[n]->GetStorage(i) : nullptr;
}

size_t ResourceFileExporter::GetItemCount() const
{
    size_t count = 0;
    for (const auto& group : groups) count += group->GetStorageCount();
    return count;
}

std::wstring ResourceFileExporter::GetGroupFileName(size_t k) const
{
    // Group 0 gives "01", group 9 "10"; group 99 gives "100", as longer numbers are not cut.
    std::wstring number = std::to_wstring(k + 1);
    if (number.size() < kFileNumberDigits)
        number.insert(0, kFileNumberDigits - number.size(), L'0');
    return baseName + number + extension;
}

std::wstring ResourceFileExporter::JoinPath(const std::wstring& name) const
{
    if (folder.empty()) return name;
    // Either kind of slash at the end counts, so the separator is not doubled.
    if (folder.back() == kSeparator || folder.back() == L'\\') return folder + name;
    return folder + kSeparator + name;
}

bool ResourceFileExporter::WriteGroup(size_t k, const std::wstring& name)
{
    groups[k]->SetSyncDeferred(syncDeferred);
    groups[k]->SetSaveListener(saveListener);
    groups[k]->SetPlace(place);
    const std::wstring path = JoinPath(name);
    const bool ok =
        folderDescriptor >= 0
            ? groups[k]->WriteToFile(folderDescriptor, WideToUtf8String(name), path, RefusedItems())
            : groups[k]->WriteToFile(path, RefusedItems());
    if (ok) written.push_back(groups[k]->GetWritten());
    // Only the first nonzero reason is kept; later failures do not overwrite it.
    if (!ok && writeError == 0) writeError = groups[k]->GetWriteError();
    if (groups[k]->WasReplaced()) replaced = true;
    return ok;
}

ChunkedFileWriter::ERefused ResourceFileExporter::RefusedItems() const
{
    return leaveOutRefused ? ChunkedFileWriter::ERefused::LeaveOut
                           : ChunkedFileWriter::ERefused::Fail;
}

int ResourceFileExporter::Write()
{
    // These results describe the latest Write only, while the error text keeps growing across
    // calls.
    written.clear();
    replaced = false;
    writeError = 0;
    if (GetItemCount() == 0) return 0;
    if (!splitByBank) {
        errorGroup = kNoErrorGroup;
        // At least one storage exists here, and without split the first Add opened the only group,
        // so index 0 is valid.
        return WriteGroup(0, baseName + extension) ? 1 : 0;
    }
    int count = 0;
    for (size_t k = 0; k < groups.size(); ++k) {
        // Error lines name the group by its place, counted from 0.
        errorGroup = static_cast<int>(k);
        // A failing group does not stop the next.
        if (WriteGroup(k, GetGroupFileName(k))) ++count;
    }
    return count;
}

bool ResourceFileExporter::SyncWritten()
{
    int error = 0;
    std::wstring failed;
    if (SyncSavedFiles(written, error, &failed)) return true;
    // The files are forced to the disk together, so the line carries no group number.
    errorGroup = kNoErrorGroup;
    // A replaced file is reported through the flag and leaves writeError as it was, because this
    // code is not a system reason.
    if (error == kSafeSaveReplacedError) {
        replaced = true;
        AddError(L"The file '" + failed +
                 L"' was replaced by another program before it reached the disk");
    } else {
        if (writeError == 0) writeError = error;
        AddError(L"Error writing the files to the disk");
    }
    return false;
}

bool ResourceFileExporter::WriteGroupToMemory(size_t n, std::unique_ptr<uint8_t[]>& data,
                                              uint32_t& size)
{
    // Cleared before the range check, so a bad index cannot leave an earlier image in the caller's
    // hands.
    size = 0;
    data.reset();
    if (n >= groups.size()) return false;
    return groups[n]->WriteToMemory(data, size, RefusedItems());
}

}  // namespace Ordivo
}  // namespace Lumora
