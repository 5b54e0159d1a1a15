// The conversion of legacy effect records.
#include "Libs/FXLibDSPInt/FXLegacy.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"

// clang-format off
const int32_t FXLegacySourceMap[FXLegacySourceCount] = {
    0,  1,  2,  3,  4,  5,  6,                               // gates and note values
    8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,      // after touch to KnobM4
    25, 26, 27,                                              // damper, portamento, sostenuto
    29, 30, 31, 32,                                          // switches, MIDI CC#83
    37,                                                      // tempo
};
// clang-format on

int32_t FXLegacyTypeMap[FXLegacyTypeCount] = {};

void FXBuildLegacyTypeMap()
{
    for (int32_t legacy = 0; legacy < FXLegacyTypeCount; ++legacy) {
        FXLegacyTypeMap[legacy] = 0;
        const FXEffectDesc* target = FXLegacyTable[legacy].target;
        if (target == nullptr) continue;
        for (int32_t type = 0; type < FXEffectCount; ++type) {
            if (FXEffectTable[type] == target) {
                FXLegacyTypeMap[legacy] = type;
                break;
            }
        }
    }
}

void FXResetLegacyTypeMap()
{
    std::fill(std::begin(FXLegacyTypeMap), std::end(FXLegacyTypeMap), 0);
}

int64_t FXConvertLegacyValue(const FXLegacyField& rule, int64_t v, int32_t targetMinimum,
                             int32_t targetMaximum)
{
    switch (rule.kind) {
    case 1: return rule.constant;
    case 2: {
        if (rule.minimum == targetMinimum && rule.maximum == targetMaximum) return v;
        const int64_t s = int64_t{rule.maximum} - rule.minimum;
        const int64_t t = int64_t{targetMaximum} - targetMinimum;
        // An empty span (a fixed source) leaves the value as it is.
        if (s == 0 || t == 0) return v;
        return s < t ? v * (t / s) : v * (s / t);
    }
    case 3: return v >= 0 && v < FXLegacySourceCount ? FXLegacySourceMap[v] : 0;
    case 4:
        if (v < rule.minimum || v > rule.maximum) v = rule.constant;
        return v == 39 ? 3999 : v * 100;
    case 5: return v + 2;
    case 6:
        if (v < 51) return v * 10;
        if (v < 70) return (v * 5 - 200) * 10;
        return v * 100 - 5500;
    case 7:
        if (v >= 51) v = v > 100 ? v * 10 - 700 : v * 5 - 200;
        if (v > 100) v = (v - 100) / 10 + 100;
        return v;
    case 8:
        if (v < 51) return v * 10;
        if (v <= 100) return v * 50 - 2000;
        return v * 100 - 7000;
    case 9: return v <= 18 ? v * 50 / 10 : (v * 100 - 950) / 10;
    case 10: return v <= 27 ? (v * 100 - 100) / 100 : (v * 200 - 2900) / 100;
    case 11:
        if (v < 6) return ((v * 100 + 500) - 500) / 100;
        if (v <= 24) return (v * 200 - 500) / 100;
        return (v * 500 - 7500 - 500) / 100;
    case 12:
        if (v <= 0) return 0;
        if (v <= 2) return v * 2 - 1;
        if (v <= 8) return v * 5 - 10;
        return v * 10 - 55;
    case 13: return v + 1;
    case 14: return v - 1;
    default: return v;
    }
}

bool FXConvertLegacyEffect(int32_t legacyType, const uint8_t* legacyBlock, int32_t& type,
                           FXParamBlock& block)
{
    if (static_cast<uint32_t>(legacyType) >= static_cast<uint32_t>(FXLegacyTypeCount)) return false;
    type = FXLegacyTypeMap[legacyType];
    block = FXParamBlock{};
    FXFillDefaultBlock(type, block);
    if (legacyBlock == nullptr) return true;
    const FXLegacyConversion& entry = FXLegacyTable[legacyType];
    const FXEffectDesc* target = FXEffectTable[type];
    const uint32_t rules = std::min<uint32_t>(entry.ruleCount, FXLegacyMaxRules);
    for (uint32_t r = 0; r < rules; ++r) {
        const FXLegacyField& rule = entry.rules[r];
        int64_t v = rule.constant;
        if (rule.kind != 1) {
            const bool fieldOk = rule.valueType >= 0 && rule.valueType < FXValueTypeCount &&
                                 rule.byteOffset >= 0 && rule.shift >= 0 && rule.shift < 32 &&
                                 rule.width >= 0 && rule.width <= 32;
            // Width 0 reads the whole storage unit.
            const uint16_t bits = fieldOk && rule.width != 0
                                      ? static_cast<uint16_t>((rule.width << 8) | rule.shift)
                                      : 0;
            v = fieldOk ? FXUnpackValue(legacyBlock, FXLegacyBlockSize,
                                        static_cast<uint8_t>(rule.valueType),
                                        static_cast<uint32_t>(rule.byteOffset), bits, true)
                        : 0;
        }
        if (target == nullptr || rule.target < 0 || rule.target >= target->paramCount) return false;
        const FXParamDesc* desc = target->params[rule.target];
        if (desc == nullptr || desc->spec == nullptr) return false;
        const FXValueSpec& spec = *desc->spec;
        v = FXConvertLegacyValue(rule, v, spec.minimum, spec.maximum);
        // Clamp to the target's range first: a value wider than its field
        // would otherwise be cut into the neighbouring one.
        int64_t low = spec.minimum, high = spec.maximum;
        if (!FXIsSignedType(spec.valueType)) {
            low = static_cast<uint32_t>(spec.minimum);
            high = static_cast<uint32_t>(spec.maximum);
        }
        v = std::clamp(v, low, high);
        // The table places every value inside the block.
        (void)FXPackValue(static_cast<int32_t>(v), block, spec.valueType, desc->byteOffset,
                          spec.bitField);
    }
    return true;
}
