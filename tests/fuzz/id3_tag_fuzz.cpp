// Reads arbitrary bytes as an imported ".MP3" file: the ID3v1 and ID3v2
// tags through id3lib and the reader's artist, title, genre and tempo.
// id3lib reads files, so each input is written to a file of its own folder
// first. Texts answered must be bounded by the input; a tempo is -1 or a
// number read from it. (id3lib's answers for a damaged tag need not repeat
// from one opening to the next, so they are not compared.)
#include "songdb/TagReaders.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Lumora::Ordivo;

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
    if (size > 1u << 16) return 0;
    const std::string& path = fuzzfile::WriteInput("Input Song.mp3", data, size);

    CFileNameTagReader names;
    Check(names.Open(std::wstring(path.begin(), path.end())));
    CID3TagReader reader;
    Check(reader.Open(&names));
    std::wstring artist, title, genre;
    reader.GetArtist(artist);
    reader.GetTitle(title);
    reader.GetGenre(genre);
    const int32_t tempo = reader.GetTempo();
    // Every character comes from at least one input byte (or the file name).
    Check(artist.size() <= size);
    Check(title.size() <= size || title == L"Input Song");
    Check(genre.size() <= size || genre.size() <= 32);
    Check(tempo >= -1);
    // A reader opened again releases what the first opening held.
    Check(reader.Open(&names));
    reader.GetArtist(artist);
    return 0;
}
