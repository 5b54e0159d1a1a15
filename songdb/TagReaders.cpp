#include "songdb/TagReaders.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <vector>

#include <id3/readers.h>
#include <id3/tag.h>

#include "platform/CodePageConverter.h"
#include "platform/Unicode.h"

namespace Lumora {
namespace Ordivo {

namespace {

const wchar_t kDot = L'.';
const wchar_t kBackslash = L'\\';
const wchar_t kSlash = L'/';
const wchar_t* const kMp3Extension = L"MP3";
const int kCodePage1252 = 1252;
// id3lib's text encodings that this reader knows.
const int kEncodingLatin1 = 0;
const int kEncodingUtf16 = 1;
const uint8_t kBomFirstBigEndian = 0xFE;
const uint8_t kBomSecondBigEndian = 0xFF;

// The ID3v1 genre list with its customary extension, spelled as in that
// list ("Psychadelic", "Bebob").
// clang-format off
const wchar_t* const kGenreNames[kID3GenreCount] = {
    L"Blues", L"Classic Rock", L"Country", L"Dance", L"Disco", L"Funk", L"Grunge", L"Hip-Hop",
    L"Jazz", L"Metal", L"New Age", L"Oldies", L"Other", L"Pop", L"R&B", L"Rap", L"Reggae",
    L"Rock", L"Techno", L"Industrial", L"Alternative", L"Ska", L"Death Metal", L"Pranks",
    L"Soundtrack", L"Euro-Techno", L"Ambient", L"Trip-Hop", L"Vocal", L"Jazz+Funk", L"Fusion",
    L"Trance", L"Classical", L"Instrumental", L"Acid", L"House", L"Game", L"Sound Clip",
    L"Gospel", L"Noise", L"AlternRock", L"Bass", L"Soul", L"Punk", L"Space", L"Meditative",
    L"Instrumental Pop", L"Instrumental Rock", L"Ethnic", L"Gothic", L"Darkwave",
    L"Techno-Industrial", L"Electronic", L"Pop-Folk", L"Eurodance", L"Dream", L"Southern Rock",
    L"Comedy", L"Cult", L"Gangsta", L"Top 40", L"Christian Rap", L"Pop/Funk", L"Jungle",
    L"Native American", L"Cabaret", L"New Wave", L"Psychadelic", L"Rave", L"Showtunes",
    L"Trailer", L"Lo-Fi", L"Tribal", L"Acid Punk", L"Acid Jazz", L"Polka", L"Retro", L"Musical",
    L"Rock & Roll", L"Hard Rock", L"Folk", L"Folk-Rock", L"National Folk", L"Swing",
    L"Fast Fusion", L"Bebob", L"Latin", L"Revival", L"Celtic", L"Bluegrass", L"Avantgarde",
    L"Gothic Rock", L"Progressive Rock", L"Psychedelic Rock", L"Symphonic Rock", L"Slow Rock",
    L"Big Band", L"Chorus", L"Easy Listening", L"Acoustic", L"Humour", L"Speech", L"Chanson",
    L"Opera", L"Chamber Music", L"Sonata", L"Symphony", L"Booty Bass", L"Primus",
    L"Porn Groove", L"Satire", L"Slow Jam", L"Club", L"Tango", L"Samba", L"Folklore", L"Ballad",
    L"Power Ballad", L"Rhythmic Soul", L"Freestyle", L"Duet", L"Punk Rock", L"Drum Solo",
    L"A capella", L"Euro-House", L"Dance Hall",
};
// clang-format on

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Leading decimal digits from `from`; -1 when there are none. Saturates at
// INT32_MAX.
int32_t ParseDigits(const std::wstring& text, size_t from)
{
    if (from >= text.size() || !IsDigit(text[from])) return -1;
    int64_t value = 0;
    for (size_t i = from; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

// ---- CFileNameTagReader --------------------------------------------------------

bool CFileNameTagReader::Open(const std::wstring& text)
{
    path = text;
    name.clear();
    extension.clear();
    artist.clear();
    title.clear();

    const size_t dot = path.rfind(kDot);
    extension = dot == std::wstring::npos ? path : path.substr(dot + 1);
    for (wchar_t& c : extension) c = AsciiUpper(c);

    const size_t separator = path.find_last_of(std::wstring{kBackslash, kSlash});
    const size_t start = separator == std::wstring::npos ? 0 : separator + 1;
    const size_t end = (dot == std::wstring::npos || dot < start) ? path.size() : dot;
    name = path.substr(start, end - start);
    title = name;
    return true;
}

// ---- ID3 helpers ---------------------------------------------------------------

const wchar_t* GetID3GenreName(int number)
{
    return number >= 0 && number < kID3GenreCount ? kGenreNames[number] : nullptr;
}

std::wstring ParseID3Genre(const std::wstring& text)
{
    std::wstring genre;
    int32_t number = -1;
    bool numberRead = false;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'(') {
            if (depth == 0 && !numberRead) {
                number = ParseDigits(text, i + 1);
                numberRead = true;
            }
            ++depth;
        } else if (c == L')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            genre += c;
        }
    }
    if (genre.empty()) {
        const wchar_t* named = GetID3GenreName(number);
        if (named != nullptr) genre = named;
    }
    return genre;
}

int32_t ParseID3Tempo(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    return ParseDigits(text, i);
}

std::wstring DecodeID3Text(int encoding, const uint8_t* bytes, size_t size)
{
    std::wstring out;
    if (bytes == nullptr) return out;
    if (encoding == kEncodingLatin1) {
        size_t length = 0;
        while (length < size && bytes[length] != 0) ++length;
        if (length > UINT32_MAX) length = UINT32_MAX;
        // Undefined bytes become U+FFFD; the text is kept either way.
        (void)CCodePageConverter::GetInstance().CodePageToWide(bytes, static_cast<uint32_t>(length),
                                                               kCodePage1252, out, true);
        return out;
    }
    if (encoding != kEncodingUtf16) return out;
    // Big-endian unless a byte-order mark says otherwise; the mark is dropped.
    bool bigEndian = true;
    size_t i = 0;
    if (size >= 2) {
        if (bytes[0] == kBomFirstBigEndian && bytes[1] == kBomSecondBigEndian) {
            i = 2;
        } else if (bytes[0] == kBomSecondBigEndian && bytes[1] == kBomFirstBigEndian) {
            bigEndian = false;
            i = 2;
        }
    }
    for (; i + 1 < size; i += 2) {
        const uint16_t unit = bigEndian ? uint16_t((bytes[i] << 8) | bytes[i + 1])
                                        : uint16_t((bytes[i + 1] << 8) | bytes[i]);
        if (unit == 0) break;
        out += static_cast<wchar_t>(unit);
    }
    return out;
}

// ---- CID3TagReader -------------------------------------------------------------

namespace {

const size_t kID3HeaderSize = 10;
const size_t kID3FrameHeaderSize = 10;
const uint8_t kID3Unsynchronised = 0x80;
const uint8_t kID3ExtendedHeader = 0x40;
const uint8_t kID3v23Compressed = 0x80;
const uint8_t kID3v24Compressed = 0x08;
const uint8_t kID3v23UndefinedFlags = 0x1F;
const uint8_t kID3v24UndefinedFlags = 0x0F;

uint32_t Syncsafe(const uint8_t* p)
{
    return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 | uint32_t(p[2] & 0x7F) << 7 |
           uint32_t(p[3] & 0x7F);
}

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool IsID3v2TagReadable(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < kID3HeaderSize || std::memcmp(bytes, "ID3", 3) != 0) return true;
    const uint8_t major = bytes[3];
    // Version 2.2 frames carry no flags; versions id3lib does not know it skips.
    if (major != 3 && major != 4) return true;
    const uint8_t flags = bytes[5];
    // Header flags the version does not define, or an extended header
    // larger than the tag, send id3lib past the tag's end.
    if (flags & (major == 3 ? kID3v23UndefinedFlags : kID3v24UndefinedFlags)) return false;
    const size_t tagSize = std::min<size_t>(Syncsafe(bytes + 6), size - kID3HeaderSize);
    std::vector<uint8_t> tag(bytes + kID3HeaderSize, bytes + kID3HeaderSize + tagSize);
    if (flags & kID3Unsynchronised) {
        // 0xFF 0x00 stands for 0xFF.
        size_t out = 0;
        for (size_t i = 0; i < tag.size(); ++i) {
            tag[out++] = tag[i];
            if (tag[i] == 0xFF && i + 1 < tag.size() && tag[i + 1] == 0x00) ++i;
        }
        tag.resize(out);
    }
    size_t at = 0;
    if (flags & kID3ExtendedHeader) {
        if (tag.size() < 4) return false;
        at = major == 3 ? size_t(Big32(tag.data())) + 4 : size_t(Syncsafe(tag.data()));
        if (at > tag.size()) return false;
    }
    while (at < tag.size() && tag.size() - at >= kID3FrameHeaderSize && tag[at] != 0) {
        const uint8_t* frame = tag.data() + at;
        const uint8_t format = frame[9];
        if (format & (major == 3 ? kID3v23Compressed : kID3v24Compressed)) return false;
        const size_t frameSize = major == 3 ? Big32(frame + 4) : Syncsafe(frame + 4);
        if (frameSize > tag.size() - at - kID3FrameHeaderSize) break;
        at += kID3FrameHeaderSize + frameSize;
    }
    return true;
}

struct CID3TagReader::SStream {
    std::ifstream file;
};

CID3TagReader::CID3TagReader() = default;

CID3TagReader::~CID3TagReader() { Close(); }

void CID3TagReader::Close()
{
    tag.reset();
    reader.reset();
    stream.reset();
    fileName = nullptr;
}

bool CID3TagReader::Open(CFileNameTagReader* fileNameReader)
{
    Close();
    if (fileNameReader == nullptr) return false;
    if (fileNameReader->GetExtension() != kMp3Extension) return false;
    auto opened = std::make_unique<SStream>();
    opened->file.open(WideToUtf8String(fileNameReader->GetPath()), std::ios::in | std::ios::binary);
    if (!opened->file.is_open()) return false;
    // The ID3v2 tag at the start is looked at first: one id3lib cannot parse
    // safely is left out, and the other tags are still read.
    opened->file.seekg(0, std::ios::end);
    const std::streamoff length = opened->file.tellg();
    opened->file.seekg(0);
    std::vector<uint8_t> head(kID3HeaderSize);
    opened->file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(opened->file.gcount()));
    if (head.size() == kID3HeaderSize && std::memcmp(head.data(), "ID3", 3) == 0 && length > 0) {
        // Never more than the file holds, whatever the header claims.
        head.resize(kID3HeaderSize + std::min<size_t>(Syncsafe(head.data() + 6), size_t(length)));
        opened->file.read(reinterpret_cast<char*>(head.data() + kID3HeaderSize),
                          std::streamsize(head.size() - kID3HeaderSize));
        head.resize(kID3HeaderSize + size_t(opened->file.gcount()));
    }
    const bool readV2 = IsID3v2TagReadable(head.data(), head.size());
    opened->file.clear();
    opened->file.seekg(0);
    stream = std::move(opened);
    reader = std::make_unique<ID3_IFStreamReader>(stream->file);
    tag = std::make_unique<ID3_Tag>();
    const int types = readV2 ? ID3TT_ALL : (ID3TT_ALL & ~ID3TT_ID3V2);
    tag->Link(*reader, static_cast<flags_t>(types));
    fileName = fileNameReader;
    return true;
}

std::wstring CID3TagReader::ReadFrameText(int frameId) const
{
    if (!tag) return std::wstring();
    const ID3_Frame* frame = tag->Find(static_cast<ID3_FrameID>(frameId));
    if (frame == nullptr) return std::wstring();
    const ID3_Field* field = frame->GetField(ID3FN_TEXT);
    if (field == nullptr || field->GetType() != ID3FTY_TEXTSTRING) return std::wstring();
    const int encoding = field->GetEncoding();
    // id3lib's Size() counts the bytes its text holds, in either encoding.
    const size_t size = field->Size();
    const uint8_t* bytes = encoding == kEncodingUtf16
                               ? reinterpret_cast<const uint8_t*>(field->GetRawUnicodeText())
                               : reinterpret_cast<const uint8_t*>(field->GetRawText());
    return DecodeID3Text(encoding, bytes, size);
}

void CID3TagReader::GetArtist(std::wstring& out)
{
    out = ReadFrameText(ID3FID_LEADARTIST);
    if (out.empty() && fileName != nullptr) fileName->GetArtist(out);
}

void CID3TagReader::GetTitle(std::wstring& out)
{
    out = ReadFrameText(ID3FID_TITLE);
    if (out.empty() && fileName != nullptr) fileName->GetTitle(out);
}

void CID3TagReader::GetGenre(std::wstring& out)
{
    out = ParseID3Genre(ReadFrameText(ID3FID_CONTENTTYPE));
}

int32_t CID3TagReader::GetTempo() { return ParseID3Tempo(ReadFrameText(ID3FID_BPM)); }

}  // namespace Ordivo
}  // namespace Lumora
