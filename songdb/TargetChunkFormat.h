// What the sound and PCM storages share about their target chunk: the id of
// an item ({target type, version, release, flags}), taking the chunk format
// that the target bank's product version names for the resource, and the
// refusals their writers start with.
//
// A target whose product version names no format for the resource keeps the
// storage's item: writing it is refused with a message that names the
// missing chunk element, so that the writer reports the resource and writes
// every other item.
#pragma once

#include <cstdint>
#include <string>

#include "songdb/ProductVersion.h"
#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {

// The chunk id of an item below the storage's item count; flags 0x7F for
// any other item.
void GetTargetChunkId(const SingleResourceStorage& storage, uint8_t out[4], int item,
                      uint8_t flags);

// With a bank: the format that `format` answers for the bank's product
// version becomes the target type, version and release. Without a bank the
// target returns to the source's. True when a bank is given whose product
// version names no usable format (the target then stays as it was).
[[nodiscard]] bool ApplyTargetChunkFormat(SingleResourceStorage& storage, const CBank* bank,
                                          const SChunkFormat& (CProductVersion::*format)() const);

// False, with a message, for an item that does not exist, and for a target
// that names no format (element: the product data's chunk element, "SOUND").
[[nodiscard]] bool CanWriteItem(const SingleResourceStorage& storage, int item, bool formatMissing,
                                const wchar_t* element, std::wstring& message);

// "type.version.release" of a chunk id, for messages.
std::wstring ChunkIdText(const uint8_t id[4]);

}  // namespace Ordivo
}  // namespace Lumora
