// Scans arbitrary bytes as an imported ".MID" or ".KAR" file: the whole
// scan (decoder chain with its karaoke decorator into a property stream) and
// the tag extraction over it, from memory and, for the same bytes, from a
// file through the reader's own opening (which reads a plain file straight
// from its tracks). Both ways must give the same tags;
// a tempo found lies in 1..60000000 and a transpose in -64..63. Every event
// node must be back in its pool afterwards.
#include "mididata/DecProp.h"
#include "mididata/EventNodePool.h"
#include "songdb/SMFTagReader.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/songdb/support/SmfTagAnswers.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Lumora::Ordivo;
using smftest::AnswersOf;
using smftest::SmfTagAnswers;

namespace {

// Stops the run with the failing line: a property the target checks broke.
void Check(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 18) return 0;
    SmfTagAnswers fromMemory;
    {
        CSMFScanner scanner;
        if (scanner.LoadImage(data, size)) {
            Check(scanner.GetDecoder() != nullptr);
            CSMFTagReader reader;
            fromMemory = AnswersOf(reader, reader.ExtractTags(*scanner.GetDecoder()));
            if (fromMemory.tempo != -1)
                Check(fromMemory.tempo >= 1 && fromMemory.tempo <= 60000000);
            if (fromMemory.transposeFound)
                Check(fromMemory.transpose >= -64 && fromMemory.transpose <= 63);
            // A second extraction over the same scan reads the same.
            CSMFTagReader again;
            Check(AnswersOf(again, again.ExtractTags(*scanner.GetDecoder())) == fromMemory);
        } else {
            Check(scanner.GetDecoder() == nullptr && scanner.GetSize() == 0);
        }
    }

    const std::string& path = fuzzfile::WriteInput("Song.kar", data, size);
    CFileNameTagReader names;
    Check(names.Open(std::wstring(path.begin(), path.end())));
    CSMFTagReader reader;
    Check(AnswersOf(reader, reader.Open(&names)) == fromMemory);
    std::wstring title;
    reader.GetTitle(title);
    Check(title == L"Song");

    if (CEventNodePool::HasInstance() && CEventNodePool::GetInstance().GetFreeCount() !=
                                             CEventNodePool::GetInstance().GetNodeCount())
        std::abort();
    return 0;
}
