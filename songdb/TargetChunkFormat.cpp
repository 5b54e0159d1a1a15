#include "songdb/TargetChunkFormat.h"

#include "songdb/ProductBank.h"

namespace Lumora {
namespace Ordivo {

namespace {

constexpr uint8_t kNoItemFlags = 0x7F;

bool FitsByte(int32_t value) { return value >= 0 && value <= 255; }

}  // namespace

void GetTargetChunkId(const SingleResourceStorage& storage, uint8_t out[4], int item, uint8_t flags)
{
    if (item < 0 || item >= storage.GetItemCount()) {
        out[3] = kNoItemFlags;
        return;
    }
    out[0] = storage.GetTargetChunkType(item);
    out[1] = storage.GetTargetVersion(item);
    out[2] = storage.GetTargetRelease(item);
    out[3] = flags;
}

bool ApplyTargetChunkFormat(SingleResourceStorage& storage, const CBank* bank,
                            const SChunkFormat& (CProductVersion::*format)() const)
{
    if (bank == nullptr) {
        // The base part takes any source id; a 255, 255 version leaves the target unset.
        (void)storage.SetTargetChunkType(storage.GetSourceChunkType());
        (void)storage.SetTargetVersion(storage.GetSourceVersion(), storage.GetSourceRelease());
        return false;
    }
    const CProductVersion* version = bank->GetOwner();
    if (version == nullptr) return true;
    const SChunkFormat& named = (version->*format)();
    if (!FitsByte(named.id) || !FitsByte(named.version) || !FitsByte(named.release)) return true;
    // Refused only for 255, 255, which stays unset; the caller reports the format.
    (void)storage.SetTargetChunkType(static_cast<uint8_t>(named.id));
    (void)storage.SetTargetVersion(static_cast<uint8_t>(named.version),
                                   static_cast<uint8_t>(named.release));
    return false;
}

bool CanWriteItem(const SingleResourceStorage& storage, int item, bool formatMissing,
                  const wchar_t* element, std::wstring& message)
{
    if (item < 0 || item >= storage.GetItemCount()) {
        message = L"chunk index out of range";
        return false;
    }
    if (formatMissing) {
        message = std::wstring(L"the target names no ") + element + L" chunk format";
        return false;
    }
    return true;
}

std::wstring ChunkIdText(const uint8_t id[4])
{
    return std::to_wstring(id[0]) + L"." + std::to_wstring(id[1]) + L"." + std::to_wstring(id[2]);
}

}  // namespace Ordivo
}  // namespace Lumora
