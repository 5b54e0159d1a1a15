// Converts arbitrary legacy effect records and reads every parameter of
// arbitrary 64-byte blocks of any effect type, with texts. The first byte
// picks the legacy type, the next 16 are the legacy record, the byte after
// them the effect type whose parameters read the block, the rest (padded
// with zeros) the parameter block. One type per input keeps the run fast
// enough to reach every type's readers with many blocks. Nothing may read or
// write outside its buffer, every text ends inside its buffer, and a
// converted block reads back inside every parameter's range.
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLegacy.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

CFXLibInterface* Library()
{
    static CFXLibInterface* lib = [] {
        CFXLibInterface* created = FXGetLibInterface();
        FXBuildEffectIndex();
        created->BuildLegacyTypeMap();
        return created;
    }();
    return lib;
}

void ReadEveryParameter(CFXLibInterface& lib, int32_t type, const FXParamBlock& block)
{
    const FXEffectDesc* desc = FXEffectTable[type];
    for (int32_t p = 0; p <= desc->paramCount; ++p) {
        int32_t value = 0;
        if (!lib.GetBlockParam(type, p, block, value, true)) continue;
        int32_t minimum = 0, maximum = 0;
        Check(lib.GetParamMin(type, p, minimum) && lib.GetParamMax(type, p, maximum));
        if (FXIsSignedType(desc->params[p]->spec->valueType))
            Check(value >= minimum && value <= maximum);
        else
            Check(static_cast<uint32_t>(value) >= static_cast<uint32_t>(minimum) &&
                  static_cast<uint32_t>(value) <= static_cast<uint32_t>(maximum));
        Check(std::memchr(FXParamTextOut, 0, FXParamTextSize) != nullptr);
        while (lib.PopQueuedValue() != -1) {}
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFXLibInterface& lib = *Library();
    if (size == 0) return 0;
    const int32_t legacyType = data[0] % (FXLegacyTypeCount + 2);
    uint8_t legacy[FXLegacyBlockSize] = {};
    std::memcpy(legacy, data + 1, std::min(size - 1, sizeof legacy));
    int32_t type = -1;
    FXParamBlock block{};
    // Every rule of the table names a parameter of its target, so each legacy
    // type converts any record; only numbers above the table fail.
    const bool converted = lib.ConvertLegacyFX(legacyType, legacy, type, block);
    Check(converted == (legacyType < FXLegacyTypeCount));
    if (converted) {
        Check(FXIsValidEffectType(type) && type == FXLegacyTypeMap[legacyType]);
        ReadEveryParameter(lib, type, block);
    }

    constexpr size_t kTypeAt = 1 + sizeof legacy;
    if (size <= kTypeAt) return 0;
    const int32_t rawType = data[kTypeAt] % FXEffectCount;
    FXParamBlock raw{};
    const size_t rest = size - kTypeAt - 1;
    std::memcpy(raw.bytes, data + kTypeAt + 1, std::min(rest, sizeof raw.bytes));
    ReadEveryParameter(lib, rawType, raw);
    return 0;
}
