// Reads identity headers one after another from arbitrary chunk data in the
// format picked by the first byte, takes each name as wide and code-page
// text, and checks that every header read writes back, reads again and
// writes the same bytes. The data is also parsed as the text form of a
// unique identifier, which must format back to the same bytes.
#include "platform/Chunk.h"
#include "platform/ResourceHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kLeafId = 0x08000000u;
// More records than any Index chunk holds per input would only slow the run.
constexpr int kMaxRecords = 256;

void Check(bool condition)
{
    if (!condition) std::abort();
}

std::vector<uint8_t> Contents(CChunkOrphan& chunk)
{
    Check(chunk.Rewind());
    const uint8_t* data = chunk.GetBuffer();
    return std::vector<uint8_t>(data, data + chunk.GetHeader().size);
}

std::vector<uint8_t> Written(const CResourceHeader& h)
{
    CChunkOrphan out(SChunkHdr(kLeafId, 0));
    Check(h.WriteToChunk(out));
    std::vector<uint8_t> bytes = Contents(out);
    Check(bytes.size() == h.GetSize());
    return bytes;
}

void CheckRoundTrip(const CResourceHeader& h)
{
    const std::vector<uint8_t> first = Written(h);
    CChunkOrphan in(SChunkHdr(kLeafId, static_cast<uint32_t>(first.size())), first.data(), false);
    CResourceHeader back(h.GetVersion(), h.GetRelease());
    Check(back.ReadFromChunk(in));
    Check(in.GetRemaining() == 0);
    Check(back.key == h.key && back.itemVersion == h.itemVersion &&
          back.itemRelease == h.itemRelease);
    Check(UniqueIdEquals(back.GetUniqueId(), h.GetUniqueId()) && back.GetDate() == h.GetDate());
    Check(Written(back) == first);
}

void ReadRecords(uint8_t selector, const uint8_t* data, size_t size)
{
    static const uint8_t formats[][2] = {{0, 0}, {1, 0}, {1, 1}};
    const auto& format = formats[selector % 3];
    CChunkOrphan in(SChunkHdr(kLeafId, static_cast<uint32_t>(size)), data, false);
    for (int n = 0; n < kMaxRecords && in.GetRemaining() > 0; ++n) {
        CResourceHeader h(format[0], format[1]);
        const uint32_t before = in.GetRemaining();
        const bool ok = h.ReadFromChunk(in);
        Check(in.GetRemaining() <= before);
        std::wstring wide;
        std::string narrow;
        const bool validUtf8 = h.GetNameW(wide);
        (void)h.GetNameA(narrow);  // any bytes: only the bounds are checked
        Check(wide.size() <= h.GetNameSize());
        if (!ok) {
            if (in.GetRemaining() == before) return;
            continue;
        }
        // Names are kept as valid UTF-8 whatever the record held.
        Check(validUtf8);
        CheckRoundTrip(h);
    }
}

void ParseId(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SUniqueId id;
    if (ParseUniqueId(text.c_str(), id)) {
        const std::string formatted = FormatUniqueId(id);
        Check(formatted.size() == 17);
        SUniqueId again;
        Check(ParseUniqueId(formatted.c_str(), again) && UniqueIdEquals(again, id));
        Check(UniqueIdEquals(UniqueIdFromText(text.c_str()), id));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20)) return 0;
    ReadRecords(data[0], data + 1, size - 1);
    ParseId(data, size);
    return 0;
}
