#include "songdb/TagReaders.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include <id3/readers.h>
#include <id3/tag.h>

#include "platform/BigEndian.h"
#include "platform/BoundedReader.h"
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
// The text encodings of ID3v2 frames: ISO-8859-1, UTF-16 with an optional
// byte-order mark, UTF-16 big-endian, UTF-8. id3lib reads the first two.
const int kEncodingLatin1 = 0;
const int kEncodingUtf16 = 1;
const int kEncodingUtf16BigEndian = 2;
const int kEncodingUtf8 = 3;
const uint8_t kBomFirstBigEndian = 0xFE;
const uint8_t kBomSecondBigEndian = 0xFF;
const wchar_t kReplacement = 0xFFFD;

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

std::wstring TagNotTakenText(const std::wstring& tag, int value, int lowest, int highest,
                             bool signedValues)
{
    const auto number = [signedValues](int n) {
        return (signedValues && n > 0 ? L"+" : L"") + std::to_wstring(n);
    };
    std::wstring text = L"the " + tag + L" " + number(value);
    if (value < lowest || value > highest)
        text += L" lies outside " + number(lowest) + L" to " + number(highest) + L" and";
    return text + L" was not taken";
}

int32_t ParseID3Tempo(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    return ParseDigits(text, i);
}

namespace {

bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 units from `i` in whole units, up to the first zero unit. A
// surrogate pair (a character above U+FFFF) and an unpaired surrogate each
// become U+FFFD.
std::wstring DecodeUtf16(const uint8_t* bytes, size_t size, size_t i, bool bigEndian)
{
    std::wstring out;
    const auto unitAt = [&](size_t at) {
        return bigEndian ? uint16_t((bytes[at] << 8) | bytes[at + 1])
                         : uint16_t((bytes[at + 1] << 8) | bytes[at]);
    };
    for (; i + 1 < size; i += 2) {
        const uint16_t unit = unitAt(i);
        if (unit == 0) break;
        if (IsHighSurrogate(unit) && i + 3 < size && IsLowSurrogate(unitAt(i + 2))) {
            out += kReplacement;
            i += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            out += kReplacement;
        } else {
            out += static_cast<wchar_t>(unit);
        }
    }
    return out;
}

// UTF-8 up to the first 0 byte. A character above U+FFFF becomes U+FFFD; so
// does each ill-formed sequence (its first byte and the continuation bytes
// it announced), and the text goes on after it.
std::wstring DecodeUtf8(const uint8_t* bytes, size_t size)
{
    std::wstring out;
    size_t length = 0;
    while (length < size && bytes[length] != 0) ++length;
    const uint8_t* p = bytes;
    const uint8_t* const end = bytes + length;
    while (p < end) {
        uint32_t value = 0;
        int read = 0;
        if (Utf8ReadChar(p, end, value, read) == ConversionOK) {
            out += value > 0xFFFF ? kReplacement : static_cast<wchar_t>(value);
            p += read;
            continue;
        }
        out += kReplacement;
        int trailing = Utf8TrailingBytes(*p++);
        while (trailing-- > 0 && p < end && (*p & 0xC0) == 0x80) ++p;
    }
    return out;
}

}  // namespace

std::wstring DecodeID3Text(int encoding, const uint8_t* bytes, size_t size)
{
    std::wstring out;
    if (bytes == nullptr) return out;
    switch (encoding) {
    case kEncodingLatin1: {
        size_t length = 0;
        while (length < size && bytes[length] != 0) ++length;
        if (length > UINT32_MAX) length = UINT32_MAX;
        // Undefined bytes become U+FFFD; the text is kept either way.
        (void)CCodePageConverter::GetInstance().CodePageToWide(bytes, static_cast<uint32_t>(length),
                                                               kCodePage1252, out, true);
        return out;
    }
    case kEncodingUtf16:
        // Big-endian unless a byte-order mark says otherwise; the mark is
        // dropped.
        if (size >= 2 && bytes[0] == kBomFirstBigEndian && bytes[1] == kBomSecondBigEndian)
            return DecodeUtf16(bytes, size, 2, true);
        if (size >= 2 && bytes[0] == kBomSecondBigEndian && bytes[1] == kBomFirstBigEndian)
            return DecodeUtf16(bytes, size, 2, false);
        return DecodeUtf16(bytes, size, 0, true);
    case kEncodingUtf16BigEndian: return DecodeUtf16(bytes, size, 0, true);
    case kEncodingUtf8: return DecodeUtf8(bytes, size);
    default: return out;
    }
}

// ---- CID3TagReader -------------------------------------------------------------

namespace {

const size_t kID3HeaderSize = 10;
const char kID3Magic[] = "ID3";
const size_t kID3MagicSize = 3;
// Places in the tag header: major version, flags, syncsafe size of the
// tag after the header (footer not counted).
const size_t kID3MajorAt = 3;
const size_t kID3FlagsAt = 5;
const size_t kID3SizeAt = 6;
// Size fields of frame headers and extended headers.
const size_t kID3SizeFieldSize = 4;
// Tag header flags. In version 2.2 the extended-header bit says the whole
// tag is compressed, a scheme that was never defined: such a tag is skipped.
const uint8_t kID3Unsynchronised = 0x80;
const uint8_t kID3ExtendedHeader = 0x40;
const uint8_t kID3v24Footer = 0x10;
const uint8_t kID3MajorOldest = 2;
const uint8_t kID3MajorV23 = 3;
const uint8_t kID3MajorV24 = 4;
// Frame headers: a 3-character id and a 24-bit size in version 2.2; a
// 4-character id, a 32-bit size (syncsafe in version 2.4) and two flag
// bytes, the second the format flags, in versions 2.3 and 2.4.
const size_t kID3v22FrameHeaderSize = 6;
const size_t kID3FrameHeaderSize = 10;
const size_t kID3v22IdSize = 3;
const size_t kID3IdSize = 4;
const size_t kID3FrameFlagsSize = 2;
const uint8_t kID3v23Compressed = 0x80;
const uint8_t kID3v23Encrypted = 0x40;
const uint8_t kID3v23Grouped = 0x20;
const uint8_t kID3v24Grouped = 0x40;
const uint8_t kID3v24Compressed = 0x08;
const uint8_t kID3v24Encrypted = 0x04;
const uint8_t kID3v24Unsynchronised = 0x02;
const uint8_t kID3v24DataLength = 0x01;
const size_t kID3GroupIdSize = 1;
const size_t kID3DataLengthSize = 4;
const uint8_t kUnsyncMark = 0xFF;

// The frames this reader answers from, by their names in versions 2.3/2.4
// and 2.2.
struct SKeptFrame {
    const char* id;
    const char* oldId;
};
const SKeptFrame kKeptFrames[] = {
    {"TPE1", "TP1"}, {"TIT2", "TT2"}, {"TCON", "TCO"}, {"TBPM", "TBP"}};
const size_t kKeptFrameCount = sizeof(kKeptFrames) / sizeof(kKeptFrames[0]);
// The data of each kept frame, encoding byte first; empty when none was found.
using KeptTexts = std::array<std::vector<uint8_t>, kKeptFrameCount>;
// A kept frame's data is cut after 64 KiB of text, far beyond any title:
// the rebuilt tag's 28-bit size then always holds its frames.
const size_t kMaxKeptFrameData = 1 + (size_t(1) << 16);

uint32_t Syncsafe(const uint8_t* p)
{
    return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 | uint32_t(p[2] & 0x7F) << 7 |
           uint32_t(p[3] & 0x7F);
}

// The four bytes of a syncsafe number, seven bits each, high first.
void PutSyncsafe(uint8_t* p, uint32_t value)
{
    for (int shift = 21; shift >= 0; shift -= 7) *p++ = uint8_t((value >> shift) & 0x7F);
}

bool StartsID3v2Tag(const uint8_t* bytes, size_t size)
{
    return size >= kID3HeaderSize && std::memcmp(bytes, kID3Magic, kID3MagicSize) == 0;
}

// Bytes the tag whose header is given spans after that header (its footer
// included).
uint64_t ID3v2TagBodySize(const uint8_t* header)
{
    const bool footer =
        header[kID3MajorAt] == kID3MajorV24 && (header[kID3FlagsAt] & kID3v24Footer) != 0;
    return uint64_t(Syncsafe(header + kID3SizeAt)) + (footer ? kID3HeaderSize : 0);
}

// Undoes unsynchronisation: 0xFF 0x00 stands for 0xFF.
std::vector<uint8_t> Resynchronise(const uint8_t* bytes, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == kUnsyncMark && i + 1 < size && bytes[i + 1] == 0x00) ++i;
    }
    return out;
}

int KeptFrameSlot(const uint8_t* id, uint8_t major)
{
    for (size_t i = 0; i < kKeptFrameCount; ++i) {
        const char* name = major == kID3MajorOldest ? kKeptFrames[i].oldId : kKeptFrames[i].id;
        if (std::memcmp(id, name, major == kID3MajorOldest ? kID3v22IdSize : kID3IdSize) == 0)
            return int(i);
    }
    return -1;
}

// The frame's data as a kept text: an encoding id3lib reads to the frame's
// end (ISO-8859-1, or UTF-16 in whole units) and at least one character
// byte; false for anything else. Text in UTF-16 big-endian or UTF-8, which
// id3lib does not read, is decoded here and kept as UTF-16 with a
// big-endian byte-order mark.
bool MakeKeptText(std::vector<uint8_t>& data)
{
    if (data.size() < 2) return false;
    if (data[0] == kEncodingUtf16BigEndian || data[0] == kEncodingUtf8) {
        const std::wstring text = DecodeID3Text(data[0], data.data() + 1, data.size() - 1);
        data.assign({uint8_t(kEncodingUtf16), kBomFirstBigEndian, kBomSecondBigEndian});
        for (const wchar_t c : text) {
            if (data.size() + 2 > kMaxKeptFrameData) break;
            data.push_back(uint8_t(uint16_t(c) >> 8));
            data.push_back(uint8_t(uint16_t(c) & 0xFF));
        }
    }
    if (data.size() > kMaxKeptFrameData) data.resize(kMaxKeptFrameData);
    if (data[0] == kEncodingUtf16) {
        if ((data.size() - 1) % 2 != 0) data.pop_back();
        return data.size() >= 3;
    }
    return data[0] == kEncodingLatin1;
}

// Adds the kept frames of one tag's frame area to `found`, the first
// readable one of each name winning. `unsynchronised`: a version 2.4 tag
// whose header says every frame is unsynchronised.
void CollectKeptFrames(CBoundedReader frames, uint8_t major, bool unsynchronised, KeptTexts& found)
{
    const bool oldest = major == kID3MajorOldest;
    const size_t headerSize = oldest ? kID3v22FrameHeaderSize : kID3FrameHeaderSize;
    while (frames.Has(headerSize) && *frames.Current() != 0) {
        const uint8_t* id = frames.Current();
        CBoundedReader header = frames.Sub(headerSize);
        header.Skip(oldest ? kID3v22IdSize : kID3IdSize);
        uint64_t dataSize = 0;
        if (major == kID3MajorV24) {
            dataSize = Syncsafe(header.Current());
            header.Skip(kID3SizeFieldSize);
        } else {
            dataSize = oldest ? header.U24BE() : header.U32BE();
        }
        uint8_t format = 0;
        if (!oldest) {
            header.Skip(1);  // status flags
            format = header.U8();
        }
        CBoundedReader data = frames.Sub(dataSize);
        if (!data.Ok()) break;
        const int slot = KeptFrameSlot(id, major);
        if (slot < 0 || !found[slot].empty()) continue;

        std::vector<uint8_t> bytes(data.Data(), data.Data() + data.Size());
        size_t prefix = 0;
        if (major == kID3MajorV23) {
            if (format & (kID3v23Compressed | kID3v23Encrypted)) continue;
            if (format & kID3v23Grouped) prefix += kID3GroupIdSize;
        } else if (major == kID3MajorV24) {
            if (format & (kID3v24Compressed | kID3v24Encrypted)) continue;
            if (unsynchronised || (format & kID3v24Unsynchronised))
                bytes = Resynchronise(bytes.data(), bytes.size());
            if (format & kID3v24Grouped) prefix += kID3GroupIdSize;
            if (format & kID3v24DataLength) prefix += kID3DataLengthSize;
        }
        if (prefix > bytes.size()) continue;
        bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(prefix));
        if (MakeKeptText(bytes)) found[slot] = std::move(bytes);
    }
}

// Adds the kept frames of one tag: its header and as much of the body
// (frames, then a version 2.4 footer) as there is.
void CollectTag(const uint8_t* header, const uint8_t* body, size_t bodySize, KeptTexts& found)
{
    const uint8_t major = header[kID3MajorAt];
    const uint8_t flags = header[kID3FlagsAt];
    if (major < kID3MajorOldest || major > kID3MajorV24) return;
    if (major == kID3MajorOldest && (flags & kID3ExtendedHeader)) return;
    // The frame area ends where the footer starts.
    const size_t framesSize = std::min<size_t>(Syncsafe(header + kID3SizeAt), bodySize);
    // Versions 2.2 and 2.3 unsynchronise the whole tag, extended header
    // included; version 2.4 each frame on its own.
    const bool wholeTag = (flags & kID3Unsynchronised) && major != kID3MajorV24;
    const std::vector<uint8_t> frameArea =
        wholeTag ? Resynchronise(body, framesSize) : std::vector<uint8_t>(body, body + framesSize);
    CBoundedReader frames(frameArea.data(), frameArea.size());
    if (major != kID3MajorOldest && (flags & kID3ExtendedHeader)) {
        // Version 2.3 counts the extended header without its size field,
        // version 2.4 with it.
        if (!frames.Has(kID3SizeFieldSize)) return;
        CBoundedReader sizeField = frames;
        const uint64_t extended = major == kID3MajorV23
                                      ? uint64_t(sizeField.U32BE()) + kID3SizeFieldSize
                                      : uint64_t(Syncsafe(frames.Current()));
        if (!frames.Skip(extended)) return;
    }
    CollectKeptFrames(frames, major, !wholeTag && (flags & kID3Unsynchronised) != 0, found);
}

// One plain version 2.3 tag of the kept frames; empty when there are none.
std::vector<uint8_t> BuildTag(const KeptTexts& found)
{
    std::vector<uint8_t> frames;
    for (size_t i = 0; i < kKeptFrameCount; ++i) {
        if (found[i].empty()) continue;
        frames.insert(frames.end(), kKeptFrames[i].id, kKeptFrames[i].id + kID3IdSize);
        const size_t sizeAt = frames.size();
        frames.resize(sizeAt + kID3SizeFieldSize + kID3FrameFlagsSize, 0);
        PutBE32(frames.data() + sizeAt, uint32_t(found[i].size()));
        frames.insert(frames.end(), found[i].begin(), found[i].end());
    }
    if (frames.empty()) return {};
    // The header is written into the tag at its full size, not grown byte
    // by byte.
    std::vector<uint8_t> tag(kID3HeaderSize + frames.size(), 0);
    std::memcpy(tag.data(), kID3Magic, kID3MagicSize);
    tag[kID3MajorAt] = kID3MajorV23;  // revision 0, no flags
    PutSyncsafe(tag.data() + kID3SizeAt, uint32_t(frames.size()));
    std::copy(frames.begin(), frames.end(), tag.begin() + std::ptrdiff_t(kID3HeaderSize));
    return tag;
}

}  // namespace

std::vector<uint8_t> RebuildID3v2Tag(std::istream& in, uint64_t length, uint64_t& tagsEnd)
{
    // Each tag is read whole, but never more than the stream holds, whatever
    // its header claims.
    KeptTexts found;
    tagsEnd = 0;
    uint8_t header[kID3HeaderSize];
    std::vector<uint8_t> body;
    for (;;) {
        in.read(reinterpret_cast<char*>(header), std::streamsize(kID3HeaderSize));
        if (!StartsID3v2Tag(header, size_t(in.gcount()))) break;
        const uint64_t from = tagsEnd + kID3HeaderSize;
        const uint64_t left = length > from ? length - from : 0;
        const size_t wanted = size_t(std::min<uint64_t>(ID3v2TagBodySize(header), left));
        body.resize(wanted);
        in.read(reinterpret_cast<char*>(body.data()), std::streamsize(wanted));
        body.resize(size_t(in.gcount()));
        CollectTag(header, body.data(), body.size(), found);
        tagsEnd = from + body.size();
        if (body.size() != wanted) break;
    }
    return BuildTag(found);
}

// What id3lib reads: the rebuilt ID3v2 tag, then the file from the end of
// its own ID3v2 tags on, read a block at a time (id3lib looks at padding and
// at the audio's first bytes one byte at a time).
class CID3TagReader::CJoinedReader final : public ID3_Reader {
public:
    CJoinedReader(std::vector<uint8_t> tag, std::ifstream& file, uint64_t fileFrom,
                  uint64_t fileEnd)
        : tag(std::move(tag)), file(file), fileFrom(fileFrom)
    {
        // id3lib counts positions in 32 bits.
        const uint64_t total =
            uint64_t(this->tag.size()) + (fileEnd > fileFrom ? fileEnd - fileFrom : 0);
        end = pos_type(std::min<uint64_t>(total, UINT32_MAX - 1));
    }

    void close() override {}
    pos_type getEnd() override { return end; }
    pos_type getCur() override { return cur; }
    pos_type setCur(pos_type pos) override
    {
        cur = std::min(pos, end);
        return cur;
    }

    int_type peekChar() override
    {
        const pos_type at = cur;
        char_type ch = 0;
        if (readChars(&ch, 1) == 0) return END_OF_READER;
        cur = at;
        return ch;
    }

    using ID3_Reader::readChars;
    size_type readChars(char_type buf[], size_type len) override
    {
        size_type done = 0;
        len = std::min<size_type>(len, end - cur);
        while (done < len) {
            if (cur < tag.size()) {
                const size_type n = std::min<size_type>(len - done, size_type(tag.size() - cur));
                std::memcpy(buf + done, tag.data() + cur, n);
                done += n;
                cur += n;
                continue;
            }
            const uint64_t at = fileFrom + (cur - tag.size());
            if ((at < blockAt || at >= blockAt + block.size()) && !Fill(at)) {
                // The file is shorter than it was or cannot be read: it ends
                // here, so id3lib's loops that read until the end stop.
                end = cur;
                break;
            }
            const size_t offset = size_t(at - blockAt);
            const size_type n = std::min<size_type>(len - done, size_type(block.size() - offset));
            std::memcpy(buf + done, block.data() + offset, n);
            done += n;
            cur += n;
        }
        return done;
    }

private:
    static constexpr size_t kBlockSize = 1 << 16;

    bool Fill(uint64_t at)
    {
        block.resize(kBlockSize);
        file.clear();
        file.seekg(std::streamoff(at));
        file.read(reinterpret_cast<char*>(block.data()), std::streamsize(block.size()));
        block.resize(size_t(std::max<std::streamsize>(file.gcount(), 0)));
        blockAt = at;
        return !block.empty();
    }

    std::vector<uint8_t> tag;
    std::ifstream& file;
    uint64_t fileFrom;
    pos_type end = 0;
    pos_type cur = 0;
    std::vector<uint8_t> block;
    uint64_t blockAt = 0;
};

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
    opened->file.seekg(0, std::ios::end);
    const std::streamoff length = std::max<std::streamoff>(opened->file.tellg(), 0);
    opened->file.seekg(0);
    uint64_t tagsEnd = 0;
    std::vector<uint8_t> rebuilt = RebuildID3v2Tag(opened->file, uint64_t(length), tagsEnd);
    stream = std::move(opened);
    reader = std::make_unique<CJoinedReader>(std::move(rebuilt), stream->file, tagsEnd,
                                             uint64_t(length));
    tag = std::make_unique<ID3_Tag>();
    tag->Link(*reader, static_cast<flags_t>(ID3TT_ALL));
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
