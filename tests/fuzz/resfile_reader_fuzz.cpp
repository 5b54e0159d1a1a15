// Opens arbitrary bytes as a chunked resource file from memory, once as
// given and once recovering a root that disagrees with the bytes, and reads
// every item twice (the second time after Rewind), checking that both passes
// agree (items, skipped count and error lines), that every item's chunk
// holds exactly its declared data, that copies of items own equal chunks,
// that the index entries stay in range, and that recovering reads at least
// the items a reader that does not recover reads.
#include "songdb/ChunkedFileReader.h"

#include "platform/Chunk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumora::Ordivo::ChunkedFileReader;
using Lumora::Ordivo::ChunkedFileReaderItem;

void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Seen {
    uint8_t kind;
    uint8_t flags;
    std::vector<uint8_t> data;

    bool operator==(const Seen& other) const
    {
        return kind == other.kind && flags == other.flags && data == other.data;
    }
};

Seen Look(const ChunkedFileReaderItem& item)
{
    Seen seen{item.header.key.kind, 0, {}};
    if (CChunkOrphan* chunk = item.GetChunk()) {
        seen.flags = chunk->GetFlags();
        const uint8_t* bytes = chunk->GetBuffer();
        if (bytes) seen.data.assign(bytes, bytes + chunk->GetDataSize());
        if (!item.raw && item.IsValid()) Check((seen.flags & 0x20) == 0);
    }
    return seen;
}

std::vector<Seen> ReadPass(ChunkedFileReader& reader)
{
    std::vector<Seen> items;
    while (auto item = reader.NextItem()) {
        items.push_back(Look(*item));
        ChunkedFileReaderItem copy;
        copy = *item;
        Check(Look(copy) == items.back());
        Check(items.size() <= 0x10000);
    }
    return items;
}

// Reads the image in one mode; the items of the first pass, or nothing when
// it does not open.
std::vector<Seen> CheckReader(const std::vector<uint8_t>& image, bool recover)
{
    ChunkedFileReader reader;
    reader.SetRecovery(recover);
    if (!reader.Open(image.data(), static_cast<uint32_t>(image.size()))) return {};
    // A mended root is the reader's own copy; the caller's bytes stay.
    Check(reader.IsRootRecovered() == (reader.GetBuffer() != image.data()));
    Check(!reader.IsRootRecovered() || recover);
    for (uint32_t n = 0; n < reader.GetIndexCount(); ++n) Check(reader.GetIndexEntry(n) != nullptr);
    Check(reader.GetIndexEntry(reader.GetIndexCount()) == nullptr);

    const std::vector<Seen> first = ReadPass(reader);
    Check(first.size() <= reader.GetIndexCount());
    const uint32_t skipped = reader.GetSkippedCount();
    const std::vector<std::wstring> errors = reader.GetErrors();
    // Skipped items never pass unreported (a walk that ends early takes
    // one line for all it lost).
    Check(errors.size() >= (skipped != 0 ? 1u : 0u));
    // Every readable header's item is handed out or counted as skipped:
    // nothing that could not be read passes for the end of the items.
    Check(first.size() + skipped >= reader.GetIndexCount());
    // A walk that broke off reads the same again.
    Check(reader.Rewind());
    Check(ReadPass(reader) == first);
    Check(reader.GetSkippedCount() == skipped);
    Check(reader.GetErrors() == errors);
    reader.Close();
    Check(reader.GetBuffer() == nullptr);
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    // Exactly the input's bytes, so a read past them is caught.
    const std::vector<uint8_t> image(input, input + size);
    const std::vector<Seen> strict = CheckReader(image, false);
    const std::vector<Seen> recovered = CheckReader(image, true);
    // Recovering never reads fewer items than a reader that did not.
    Check(recovered.size() >= strict.size());
    Check(std::equal(strict.begin(), strict.end(), recovered.begin()));
    return 0;
}
