// Hands arbitrary bytes to the style-performance storage as a performance
// item: the first input byte chooses the item's chunk version (0-2), the
// second its kind (1, 7 or the byte itself), the third the target's
// performance generation (0-3, or no product version); the rest is the
// item chunk's data. Whatever storage comes back is written; a third-
// generation storage's output must read back and write again byte for byte
// (a converted legacy item after its first read back), and an opaque
// (generation 0) storage writes the item's data unchanged.
#include "tests/fuzz/PerfFuzzSupport.h"

namespace {

using namespace Lumora::Ordivo;
using perffuzz::Check;
using perffuzz::MakeItem;
using perffuzz::SProducts;
using perffuzz::Write;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    perffuzz::StartLibraries();
    static SProducts products;
    if (size < 3) return 0;
    const uint8_t version = data[0] % 3;
    const uint8_t kind = data[1] % 4 == 0 ? 1 : data[1] % 4 == 1 ? 7 : data[1];
    const int generation = data[2] % 5;
    CProductVersion* target =
        generation < 4 ? products.products[static_cast<size_t>(generation)]->GetVersion(0)
                       : nullptr;

    const uint8_t id[4] = {9, version, 0, 0x10};
    auto item = MakeItem(id, data + 3, size - 3, kind, 2);
    std::unique_ptr<SingleStylePerfStorage> perf = CreateStylePerfStorage(*item, target);
    if (!perf) return 0;
    bool ok = false;
    uint8_t writtenId[4];
    const std::vector<uint8_t> first = Write(*perf, ok, writtenId);
    // Data kept unread (no target, a legacy chunk under generation 0, a
    // section newer than the decoder) goes back exactly as it came.
    if (perf->GetGeneration() == 0)
        Check(ok && first == std::vector<uint8_t>(data + 3, data + size));
    if (perf->GetGeneration() != 3) return 0;
    Check(ok);
    auto again = MakeItem(writtenId, first.data(), first.size(), kind, 2);
    std::unique_ptr<SingleStylePerfStorage> back = CreateStylePerfStorage(*again, target);
    Check(back != nullptr && back->GetGeneration() == 3);
    const std::vector<uint8_t> second = Write(*back, ok, writtenId);
    Check(ok);
    if (version != 0) {
        Check(second == first);
        return 0;
    }
    // A converted legacy item: the reader's triple rule settles the style
    // part on the first read back; from then on the bytes stay.
    auto settled = MakeItem(writtenId, second.data(), second.size(), kind, 2);
    std::unique_ptr<SingleStylePerfStorage> third = CreateStylePerfStorage(*settled, target);
    Check(third != nullptr);
    Check(Write(*third, ok, writtenId) == second && ok);
    return 0;
}
