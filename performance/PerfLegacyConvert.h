// Conversion of a legacy (chunk version 0) performance item into the image
// of the target's generation: Q7M3C (by layout class and item kind), Q7M2C
// and Q7M1C (always four QSP blocks). Only the parts the item holds are
// converted; absent parts keep the image's defaults.
#pragma once

#include <memory>

#include "performance/PerfDataOld.h"
#include "performance/PerfImageOld.h"
#include "performance/PerfImageQ7M3C.h"
#include "performance/PerfLegacy.h"

namespace Lumora {
namespace Ordivo {
class ChunkedFileReaderItem;
class CProductVersion;
class SingleStylePerfStorage;
}  // namespace Ordivo

namespace Perf {

// Layout class of a Q7M3C conversion from the visited children and the
// item's chunk release (0: nothing to fix up ... 8).
int LegacyLayoutClass(const ReadList& list, uint8_t itemRelease);

// Byte 22 of an extra parameter record from its legacy value: the step
// table {0, 3, 19, 37, 55, 73, 91, 109, 127}; values above 8 take 127.
uint8_t LegacyStepValue(uint8_t legacy);

// One track from a legacy track record and its track mix record.
void ConvertLegacyTrack(STrackParams& track, const SLegacyTrack& legacy, const SLegacyMix& mix,
                        uint8_t keyboardFlag);

// Older generations: the common section from the global block, and QSP
// part `index` (0-3) from legacy part block and part-name record `index`.
void ConvertLegacyGlobalBlock(SOldCommon& section, const Q7M2C::V1_00::CPerformance& performance);
void ConvertLegacyPart(SOldPart& block, const Q7M2C::V1_00::CPerformance& performance, int index,
                       bool q7m1c);

// The conversion into an older generation's image (Data: SPerfDataQ7M2C or
// SPerfDataQ7M1C; the Q7M2C and Q7M1C entry points below): style part,
// common section and QSP blocks 0-3 from the parts the item holds, the
// style bank mapped to the absolute numbering. Null when the legacy reader
// fails.
template <class Data>
[[nodiscard]] std::unique_ptr<CPerfImageOld<Data>>
ConvertLegacyPerfToOldImage(const Ordivo::ChunkedFileReaderItem& item,
                            Ordivo::CProductVersion* productVersion);

// Group offsets of the "User" and "Custom" style banks (-1: none); by
// default asked of the resource-manager service.
void SetLegacyGroupOffsetForTest(int (*offset)(const char* group));

}  // namespace Perf

namespace Q7M3C {
namespace V1_00 {
[[nodiscard]] std::unique_ptr<CPerfImageQ7M3C>
ConvertLegacyPerfToQ7M3CImage(const Ordivo::ChunkedFileReaderItem& item,
                              Ordivo::CProductVersion* productVersion);
[[nodiscard]] std::unique_ptr<Ordivo::SingleStylePerfStorage>
ConvertLegacyPerfToQ7M3C(const Ordivo::ChunkedFileReaderItem& item,
                         Ordivo::CProductVersion* productVersion);
}  // namespace V1_00
}  // namespace Q7M3C

namespace Q7M2C {
namespace V1_00 {
[[nodiscard]] std::unique_ptr<Perf::CPerfImageQ7M2C>
ConvertLegacyPerfToQ7M2CImage(const Ordivo::ChunkedFileReaderItem& item,
                              Ordivo::CProductVersion* productVersion);
[[nodiscard]] std::unique_ptr<Ordivo::SingleStylePerfStorage>
ConvertLegacyPerfToQ7M2C(const Ordivo::ChunkedFileReaderItem& item,
                         Ordivo::CProductVersion* productVersion);
}  // namespace V1_00
}  // namespace Q7M2C

namespace Q7M1C {
namespace V1_11 {
[[nodiscard]] std::unique_ptr<Perf::CPerfImageQ7M1C>
ConvertLegacyPerfToQ7M1CImage(const Ordivo::ChunkedFileReaderItem& item,
                              Ordivo::CProductVersion* productVersion);
[[nodiscard]] std::unique_ptr<Ordivo::SingleStylePerfStorage>
ConvertLegacyPerfToQ7M1C(const Ordivo::ChunkedFileReaderItem& item,
                         Ordivo::CProductVersion* productVersion);
}  // namespace V1_11
}  // namespace Q7M1C
}  // namespace Lumora
