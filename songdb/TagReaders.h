// The tag readers of imported song files: the fields of a new entry (title,
// artist, genre, tempo, meter, key, master transpose) taken from the file.
//
// CFileNameTagReader takes the title from the file name: the text between
// the last "\" or "/" and the last "." after it; the extension is everything
// after the last "." (the whole path when there is none), upper-cased in
// ASCII only, so the answer never depends on the process locale.
//
// CID3TagReader reads the ID3v1 and ID3v2 tags of an ".MP3" file through
// id3lib: "TPE1" artist, "TIT2" title, "TCON" genre (free text, or "(n)"
// naming one of the 126 ID3v1 genres), "TBPM" tempo. Artist and title fall
// back to the file-name reader. Text frames in ISO-8859-1 are read as code
// page 1252; UTF-16 frames honour their byte-order mark (dropped) and are
// big-endian without one; UTF-16 big-endian and UTF-8 frames, which id3lib
// cannot read, are decoded by this reader; every text is bounded by its
// field. Characters above U+FFFF become U+FFFD. id3lib is
// given the file with its ID3v2 tags replaced by one rebuilt from the frames
// read here (see RebuildID3v2Tag): a compressed frame is left unread, and
// the ID3v1 tag and the file name answer what no readable frame gives.
//
// The content readers are opened with an opened file-name reader, which
// they borrow and which must outlive them. Paths are wide text, opened as
// UTF-8.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "songdb/SingleTDSongStorage.h"

class ID3_Tag;

namespace Lumora {
namespace Ordivo {

class CFileNameTagReader : public ITagReader {
public:
    // Always true.
    bool Open(const std::wstring& path);

    const std::wstring& GetPath() const { return path; }
    const std::wstring& GetName() const { return name; }
    const std::wstring& GetExtension() const { return extension; }

    void GetArtist(std::wstring& out) override { out = artist; }
    void GetTitle(std::wstring& out) override { out = title; }
    void GetGenre(std::wstring& out) override { out.clear(); }
    int32_t GetTempo() override { return -1; }
    [[nodiscard]] bool GetMeter(SMeter&) override { return false; }
    [[nodiscard]] bool GetKey(SKeySignature&) override { return false; }
    int32_t GetTranspose() override { return -1; }
    bool HasTranspose() override { return false; }

private:
    std::wstring path;
    std::wstring name;
    std::wstring extension;
    std::wstring artist;
    std::wstring title;
};

// The ID3v1 genre names, 0 to 125; null outside.
const wchar_t* GetID3GenreName(int number);
constexpr int kID3GenreCount = 126;
// The genre of a TCON text: the characters outside parentheses, else the
// ID3v1 genre named by the number in the first parenthesised group.
std::wstring ParseID3Genre(const std::wstring& text);
// The leading decimal number of a TBPM text (after blanks); -1 when the text
// does not begin with one. Saturates rather than overflow.
int32_t ParseID3Tempo(const std::wstring& text);
// The words for a tag value that an entry did not take: "the " + tag + the
// value (with its sign when signedValues and positive), then, when it lies
// outside lowest to highest, " lies outside " + the limits, and " was not
// taken". Import reports and the entry dialog both say it this way.
std::wstring TagNotTakenText(const std::wstring& tag, int value, int lowest, int highest,
                             bool signedValues);
// Text of a frame's field: ISO-8859-1 (encoding 0) as code page 1252, UTF-16
// (encoding 1) with an optional byte-order mark (big-endian without one),
// UTF-16 big-endian (encoding 2), UTF-8 (encoding 3); size bytes, stopping
// at a 0 byte or unit. A last odd byte of UTF-16 is ignored; a character
// above U+FFFF, an unpaired surrogate and an ill-formed UTF-8 sequence each
// become U+FFFD. Other encodings give an empty text.
std::wstring DecodeID3Text(int encoding, const uint8_t* bytes, size_t size);

// The ID3v2 tags at the stream's position (one after another, as many as
// the `length` bytes of the stream hold), rebuilt as one plain ID3v2.3 tag that id3lib is given in
// their place: it holds only the first readable "TPE1", "TIT2", "TCON" and
// "TBPM" frames ("TP1", "TT2", "TCO", "TBP" in version 2.2), in ISO-8859-1
// or in whole UTF-16 units (UTF-16 big-endian and UTF-8 texts decoded and
// kept as UTF-16 with a big-endian mark), with no flags. Compressed and encrypted frames
// are left out, as id3lib trusts a compressed frame's stored sizes and
// breaks on damaged ones, and id3lib goes on reading frames wherever a
// frame's fields stop, so it never sees a frame this reader has not walked
// itself. Empty when no such frame is found. `tagsEnd` receives where the
// original tags end: id3lib reads the file from there on. Tags are read one
// at a time, so memory is bounded by the largest.
std::vector<uint8_t> RebuildID3v2Tag(std::istream& in, uint64_t length, uint64_t& tagsEnd);

class CID3TagReader : public ITagReader {
public:
    CID3TagReader();
    ~CID3TagReader();
    CID3TagReader(const CID3TagReader&) = delete;
    CID3TagReader& operator=(const CID3TagReader&) = delete;

    // False without a file-name reader, for another extension than "MP3" or
    // a file that cannot be opened. Releases what an earlier open left.
    [[nodiscard]] bool Open(CFileNameTagReader* fileNameReader);
    void Close();

    void GetArtist(std::wstring& out) override;
    void GetTitle(std::wstring& out) override;
    void GetGenre(std::wstring& out) override;
    int32_t GetTempo() override;
    [[nodiscard]] bool GetMeter(SMeter&) override { return false; }
    [[nodiscard]] bool GetKey(SKeySignature&) override { return false; }
    int32_t GetTranspose() override { return -1; }
    bool HasTranspose() override { return false; }

private:
    // The text of the frame (an id3lib frame id); empty when there is none.
    std::wstring ReadFrameText(int frameId) const;

    struct SStream;
    class CJoinedReader;
    std::unique_ptr<SStream> stream;
    std::unique_ptr<CJoinedReader> reader;
    std::unique_ptr<ID3_Tag> tag;
    CFileNameTagReader* fileName = nullptr;
};

}  // namespace Ordivo
}  // namespace Lumora
