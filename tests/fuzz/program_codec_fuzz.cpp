// Decodes arbitrary bytes as a program or drum-kit record of every version,
// with and without extended key entries. A record that decodes is written
// back in its version, decoded and written again: the second writing must
// give the bytes of the first, and every decoding must consume exactly the
// bytes written. The input is also tried with a tail of zero bytes, so that
// short inputs become whole records of every kind.
#include "songdb/ProgramCodec.h"
#include "songdb/ProgramRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// One record block for the whole run, as a caller decoding record after
// record keeps it; the codec grows it as a record needs.
uint8_t*& Block()
{
    static uint8_t* block = static_cast<uint8_t*>(std::calloc(SoundRecord::kMinimumSize, 1));
    Check(block != nullptr);
    return block;
}

void RoundTrip(CProgramCodec& codec, int version, const uint8_t* data, size_t size)
{
    uint8_t*& record = Block();
    uint32_t header = 0;
    uint8_t flag = 0;
    const uint32_t consumed = codec.ReadRecord(record, version, data, size, header, flag);
    Check(consumed <= size);
    if (consumed == 0) return;
    Check(SoundRecord::GetSize(record) <= (SoundRecord::IsDrumKit(record)
                                               ? SoundRecord::kDrumKitCapacity
                                               : SoundRecord::kProgramCapacity));

    // Both writings keep their room from record to record: an allocation
    // per writing cost more than the writing under the sanitizers.
    static std::vector<uint8_t> first;
    static std::vector<uint8_t> second;
    first.clear();
    second.clear();
    Check(codec.WriteRecord(record, version, header, flag, "FUZZ", first));
    uint32_t header2 = 0;
    uint8_t flag2 = 0;
    Check(codec.ReadRecord(record, version, first.data(), first.size(), header2, flag2) ==
          first.size());
    Check(header2 == header && flag2 == flag);
    Check(codec.WriteRecord(record, version, header2, flag2, "FUZZ", second));
    Check(second == first);
}

}  // namespace

// More than the largest record: a drum kit of 63 voices and 256 long entries.
constexpr size_t kZeroTail = 24 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CProgramCodec shortEntries(0);
    static std::vector<uint8_t> padded;
    padded.assign(data, data + size);
    padded.resize(size + kZeroTail, 0);
    for (int version = 0; version <= CProgramCodec::kLastVersion; ++version) {
        RoundTrip(CProgramCodec::GetInstance(), version, data, size);
        RoundTrip(shortEntries, version, data, size);
        RoundTrip(CProgramCodec::GetInstance(), version, padded.data(), padded.size());
        RoundTrip(shortEntries, version, padded.data(), padded.size());
    }
    return 0;
}
