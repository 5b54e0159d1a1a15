/*
 * Checks the tag readers for file names, ID3 and Standard MIDI Files, mostly against files built
 * byte by byte in a temporary folder. Table rows hold an input and its expected answers; a
 * file-based test writes the bytes, opens a CFileNameTagReader on the path, hands it to the ID3 or
 * MIDI reader and compares what the getters return. The builder helpers nest: events or frame data
 * go into a track or frame, and that into a file or tag, with lengths taken from the finished
 * inner bytes. The MIDI part ends by comparing two ways of reading one image, straight from the
 * tracks and through the decoders.
 */
#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <id3/globals.h>
#include <id3/tag.h>

#include "../platform/ChunkTestSupport.h"
#include "songdb/SMFTagReader.h"
#include "songdb/TagReaders.h"
#include "support/SmfTagAnswers.h"
#include "support/TempFolder.h"

namespace {

using namespace Lumora::Ordivo;
using Bytes = std::vector<uint8_t>;
using chunktest::Concat;
using filetest::TempFolder;
using smftest::AnswersOf;
using smftest::SmfTagAnswers;

// Appends value as a MIDI variable-length quantity: seven bits a byte, highest group first, with
// bit 7 set on each byte but the last. 384 is 0x180, so the low group 00 is stacked first, then
// 83, and popping gives 83 00.
void PutVarLen(Bytes& out, uint32_t value)
{
    // Five groups of seven bits cover all 32 bits of value, so the stack cannot overflow.
    // 0x10000000 is the smallest value that needs the fifth byte; the row "time past a record's
    // delta" uses it.
    uint8_t stack[5];
    int n = 0;
    // The lowest group goes in even when value is 0, so a zero delta still yields the byte 00. It
    // has no continuation bit because it comes out last.
    stack[n++] = value & 0x7F;
    while ((value >>= 7) != 0) stack[n++] = uint8_t(0x80 | (value & 0x7F));
    while (n > 0) out.push_back(stack[--n]);
}

// Appends v highest byte first, the order of MIDI chunk lengths and of ID3v2.3 frame sizes: 21
// becomes 00 00 00 15.
void PutBig32(Bytes& out, uint32_t v)
{
    // The shift count is signed: after 0 it becomes -8 and the loop ends, which an unsigned count
    // would not do.
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// ---- file names ------------------------------------------------------------------

TEST(FileNameTagReaderTest, SplitsPathIntoNameAndExtension)
{
    struct Row {
        const char* name;
        std::wstring path, fileName, extension;
    };
    // The name begins after the last separator of either kind, while the extension is what follows
    // the last dot of the whole path. That is why C:\my.dir\song has the extension DIR\SONG, and a
    // path with no dot is its own extension. In the last row the m is raised but ä stays.
    const Row rows[] = {
        {"windows path", L"C:\\music\\My Song.mid", L"My Song", L"MID"},
        {"slash path", L"/home/user/song.Mp3", L"song", L"MP3"},
        {"mixed separators, slash last", L"C:\\music/sub/a.kar", L"a", L"KAR"},
        {"mixed separators, backslash last", L"/music\\x.mid", L"x", L"MID"},
        {"no dot: whole path is the extension", L"C:\\music\\song", L"song", L"C:\\MUSIC\\SONG"},
        {"dot only in a folder", L"C:\\my.dir\\song", L"song", L"DIR\\SONG"},
        {"several dots", L"a.b.c", L"a.b", L"C"},
        {"no folder", L"track.kar", L"track", L"KAR"},
        {"non-ASCII stays as it is", L"/m/\u00e4\u00df.m\u00e4", L"\u00e4\u00df", L"M\u00e4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFileNameTagReader reader;
        // Open works on the path text alone; none of these files is created first.
        EXPECT_TRUE(reader.Open(row.path));
        EXPECT_EQ(reader.GetPath(), row.path);
        EXPECT_EQ(reader.GetName(), row.fileName);
        EXPECT_EQ(reader.GetExtension(), row.extension);
        // Start with text that is not the answer, so a getter that leaves its argument alone
        // fails. The title left in text does the same job for GetArtist, which has to clear it.
        std::wstring text = L"x";
        reader.GetTitle(text);
        EXPECT_EQ(text, row.fileName);
        reader.GetArtist(text);
        EXPECT_EQ(text, L"");
        EXPECT_EQ(reader.GetTempo(), -1);
        EXPECT_FALSE(reader.HasTranspose());
        SMeter meter;
        SKeySignature key;
        EXPECT_FALSE(reader.GetMeter(meter));
        EXPECT_FALSE(reader.GetKey(key));
    }
}

// ---- ID3 text helpers -------------------------------------------------------------

TEST(ID3TagReaderTest, GenreFromTconText)
{
    struct Row {
        const char* name;
        std::wstring text, genre;
    };
    // The number in the first group is looked up unless text follows it: "(17)Rock & Roll" gives
    // its text, while "(13)(17)" gives entry 13, Pop, since a further group is not text. Valid
    // numbers are 0 to 125; 126 and 200 give an empty genre. "(67" shows that the closing
    // parenthesis may be absent.
    const Row rows[] = {
        {"number only", L"(17)", L"Rock"},
        {"number and text: text wins", L"(17)Rock & Roll", L"Rock & Roll"},
        {"number out of range", L"(200)", L""},
        {"first of the list", L"(0)", L"Blues"},
        {"last of the list", L"(125)", L"Dance Hall"},
        {"one past the list", L"(126)", L""},
        {"plain text", L"Pop", L"Pop"},
        {"later groups ignored", L"(13)(17)", L"Pop"},
        {"not a number", L"(RX)", L""},
        {"unclosed group", L"(67", L"Psychadelic"},
        {"empty", L"", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseID3Genre(row.text), row.genre);
    }
}

// Compares the reader's genre table with id3lib's entry by entry, so a shifted or misspelt name
// shows up at its index.
TEST(ID3TagReaderTest, GenreNamesMatchTheID3v1List)
{
    // id3lib corrects the list's own spelling of 67; the editor keeps it.
    EXPECT_STREQ(GetID3GenreName(67), L"Psychadelic");
    for (int i = 0; i < kID3GenreCount; ++i) {
        SCOPED_TRACE(i);
        if (i == 67) continue;
        const std::string expected = ID3_v1_genre_description[i];
        // The expected name is widened char by char, which gives the right text for ASCII names
        // only.
        EXPECT_EQ(GetID3GenreName(i), std::wstring(expected.begin(), expected.end()));
    }
    // An index outside the list, on either side, gives a null pointer, so a caller must test the
    // result before building a string from it.
    EXPECT_EQ(GetID3GenreName(-1), nullptr);
    EXPECT_EQ(GetID3GenreName(kID3GenreCount), nullptr);
}

TEST(ID3TagReaderTest, TempoFromTbpmText)
{
    struct Row {
        const char* name;
        std::wstring text;
        int32_t tempo;
    };
    // The tempo is the leading whole number after any blanks, and what follows it is dropped, so
    // 98.5 gives 98. Text without such a number gives -1. The long row of nines does not fit an
    // int32_t and gives INT32_MAX instead of wrapping.
    const Row rows[] = {
        {"number", L"128", 128},
        {"empty", L"", -1},
        {"no leading number", L"fast", -1},
        {"fraction cut", L"98.5", 98},
        {"leading blank", L" 90", 90},
        {"huge saturates", L"99999999999999", INT32_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseID3Tempo(row.text), row.tempo);
    }
}

TEST(ID3TagReaderTest, DecodesFieldTextWithinItsSize)
{
    struct Row {
        const char* name;
        int encoding;
        Bytes bytes;
        std::wstring text;
    };
    // One U+FFFD replaces a whole code point or broken sequence, not each of its bytes: D8 3D DE
    // 00 gives a single one, and so do C0 AF and E2 82 before b. The b is kept, so decoding
    // resumes at the first byte that is not part of the sequence. Encoding 0 is read as code page
    // 1252, where 0x80 is the euro sign; encoding 4 gives empty text.
    const Row rows[] = {
        {"latin-1 as code page 1252", 0, {'C', 0xE9, 0x80}, L"C\u00e9\u20ac"},
        {"latin-1 stops at 0", 0, {'a', 0, 'b'}, L"a"},
        {"utf-16 without mark is big-endian", 1, {0x00, 'A', 0x20, 0xAC}, L"A\u20ac"},
        {"utf-16 big-endian mark dropped", 1, {0xFE, 0xFF, 0x00, 'A'}, L"A"},
        {"utf-16 little-endian mark", 1, {0xFF, 0xFE, 'A', 0x00, 0xAC, 0x20}, L"A\u20ac"},
        {"utf-16 without zero unit ends with the field", 1, {0x00, 'A', 0x00, 'B'}, L"AB"},
        {"utf-16 odd byte ignored", 1, {0x00, 'A', 0x00}, L"A"},
        {"utf-16 stops at zero unit", 1, {0x00, 'A', 0x00, 0x00, 0x00, 'B'}, L"A"},
        {"utf-16 pair above U+FFFF", 1, {0xD8, 0x3D, 0xDE, 0x00, 0x00, 'A'}, L"\ufffdA"},
        {"utf-16 unpaired surrogates", 1, {0xDE, 0x00, 0x00, 'A', 0xD8, 0x3D}, L"\ufffdA\ufffd"},
        {"utf-16 big-endian", 2, {0x00, 'A', 0x20, 0xAC}, L"A\u20ac"},
        {"utf-16 big-endian odd byte ignored", 2, {0x00, 'A', 0x20, 0xAC, 0x00}, L"A\u20ac"},
        {"utf-16 big-endian stops at zero unit", 2, {0x00, 'A', 0x00, 0x00, 0x00, 'B'}, L"A"},
        {"utf-16 big-endian single byte", 2, {0x41}, L""},
        {"utf-8", 3, {'C', 'r', 0xC3, 0xA8, 0xE2, 0x82, 0xAC}, L"Cr\u00e8\u20ac"},
        {"utf-8 stops at 0", 3, {'a', 0, 'b'}, L"a"},
        {"utf-8 above U+FFFF", 3, {0xF0, 0x9F, 0x98, 0x80, 'A'}, L"\ufffdA"},
        {"utf-8 stray continuation byte", 3, {'a', 0x80, 'b'}, L"a\ufffdb"},
        {"utf-8 sequence cut by the next character", 3, {0xE2, 0x82, 'b'}, L"\ufffdb"},
        {"utf-8 sequence cut by the field's end", 3, {'a', 0xE2, 0x82}, L"a\ufffd"},
        {"utf-8 overlong form", 3, {0xC0, 0xAF, 'b'}, L"\ufffdb"},
        {"utf-8 encoded surrogate", 3, {0xED, 0xA0, 0x80, 'b'}, L"\ufffdb"},
        {"utf-8 byte that starts nothing", 3, {0xFF, 'b'}, L"\ufffdb"},
        {"unknown encoding", 4, {'a'}, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row such as 00 'A' 00 'B' has no closing zero, so the decoder must stop at the size
        // passed beside the pointer or it would read past the vector.
        EXPECT_EQ(DecodeID3Text(row.encoding, row.bytes.data(), row.bytes.size()), row.text);
    }
}

// ---- MP3 files made with id3lib ------------------------------------------------------

void AddTextFrame(ID3_Tag& tag, ID3_FrameID id, const char* text)
{
    // The tag takes the frame (id3lib's copying AddFrame mismatches its
    // own allocations).
    auto* frame = new ID3_Frame(id);
    // The id must name a frame with a text field, as the result of GetField is used directly. The
    // four ids that MakeMp3 passes do.
    frame->GetField(ID3FN_TEXT)->Set(text);
    tag.AttachFrame(frame);
}

// An MP3-like file: a few frame bytes, then an ID3v2.3 tag written by id3lib.
std::string MakeMp3(const TempFolder& folder, const std::string& name, const char* artist,
                    const char* title, const char* genre, const char* bpm)
{
    const std::string path = folder / name;
    filetest::WriteBytes(path, Bytes(256, 0xFF));
    ID3_Tag tag;
    // Link ties the tag to the file that Update writes to, so it comes before Update. ID3TT_NONE
    // asks id3lib to parse no tags from the file.
    tag.Link(path.c_str(), static_cast<flags_t>(ID3TT_NONE));
    // A null argument leaves its frame out altogether, which is not the same as an empty frame;
    // the row "missing frames fall back" depends on it.
    if (artist) AddTextFrame(tag, ID3FID_LEADARTIST, artist);
    if (title) AddTextFrame(tag, ID3FID_TITLE, title);
    if (genre) AddTextFrame(tag, ID3FID_CONTENTTYPE, genre);
    if (bpm) AddTextFrame(tag, ID3FID_BPM, bpm);
    // The version has to be set before Update, which renders the tag. ID3TT_ID3V2 limits the
    // writing to that kind of tag, so no ID3v1 tag can supply an answer.
    tag.SetSpec(ID3V2_3_0);
    tag.Update(ID3TT_ID3V2);
    return path;
}

// What a reader answers for artist, title, genre and tempo.
struct Answers {
    std::wstring artist, title, genre;
    // The value GetTempo gives when there is no tempo.
    int32_t tempo = -1;
};

// EXPECT_EQ compares through this operator. A field added to Answers has to be added here too, or
// a difference in it goes unnoticed.
bool operator==(const Answers& a, const Answers& b)
{
    return a.artist == b.artist && a.title == b.title && a.genre == b.genre && a.tempo == b.tempo;
}

// GoogleTest finds this by argument-dependent lookup and prints the answers when a comparison
// fails. Each wchar_t is narrowed to a char, so characters beyond that range look altered in the
// message; the comparison itself uses the wide strings.
void PrintTo(const Answers& a, std::ostream* out)
{
    // clang-format off
    *out << std::string(a.title.begin(), a.title.end()) << " / " << std::string(a.artist.begin(), a.artist.end())
         << " / " << std::string(a.genre.begin(), a.genre.end()) << " / " << a.tempo;
    // clang-format on
}

// Asks through the ITagReader interface, after a successful Open. The strings start empty, so one
// that a getter leaves alone counts as no answer.
Answers Ask(ITagReader& reader)
{
    Answers out;
    reader.GetArtist(out.artist);
    reader.GetTitle(out.title);
    reader.GetGenre(out.genre);
    out.tempo = reader.GetTempo();
    return out;
}

TEST(ID3TagReaderTest, ReadsFramesOfAnID3v23File)
{
    struct Row {
        const char* name;
        std::string file;
        const char *artist, *title, *genre, *bpm;
        Answers answers;
    };
    // clang-format off
    const Row rows[] = {
        {"every frame; the extension is upper-cased first", "song.Mp3", "The Band", "Tune", "(17)", "128",
         {L"The Band", L"Tune", L"Rock", 128}},
        {"missing frames fall back", "My Song.mp3", nullptr, nullptr, "(17)Rock & Roll", nullptr,
         {L"", L"My Song", L"Rock & Roll", -1}},
    };
    // clang-format on
    TempFolder folder("id3");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeMp3(folder, row.file, row.artist, row.title, row.genre, row.bpm);
        // The name reader comes first: it splits off the upper-cased extension, by which the ID3
        // reader takes song.Mp3 as an MP3, and its file name serves as the title when there is no
        // title frame.
        CFileNameTagReader names;
        ASSERT_TRUE(names.Open(folder.Wide(row.file)));
        CID3TagReader reader;
        ASSERT_TRUE(reader.Open(&names));
        EXPECT_EQ(Ask(reader), row.answers);
        SMeter meter;
        SKeySignature key;
        EXPECT_FALSE(reader.GetMeter(meter));
        EXPECT_FALSE(reader.GetKey(key));
        EXPECT_FALSE(reader.HasTranspose());

        // The entry built from it takes those tags.
        SingleTDSongStorage entry(names.GetPath(), &reader, nullptr);
        // The entry gets the title as the reader answers it, so the fallback title My Song of the
        // second row reaches it too.
        EXPECT_EQ(entry.GetName(0), row.answers.title);
        EXPECT_EQ(entry.GetArtist(), row.answers.artist);
        EXPECT_EQ(entry.GetGenre(), row.answers.genre);
    }
}

// An ID3v2.3 tag written byte by byte with one TIT2 frame of the given text
// bytes (encoding byte first), in front of a few frame bytes.
Bytes Id3v23WithTitle(const Bytes& frameData)
{
    Bytes frame = {'T', 'I', 'T', '2'};
    // A version 2.3 frame size is a plain 32-bit number that leaves out the ten header bytes. The
    // eleven data bytes of the first UTF-16 row give 00 00 00 0B.
    PutBig32(frame, uint32_t(frameData.size()));
    frame.insert(frame.end(), {0, 0});
    frame.insert(frame.end(), frameData.begin(), frameData.end());
    // The tag size counts the frame with its header, 10 + 11 = 21 for that row, but not the ten
    // bytes of the tag header. Unlike the frame size it is syncsafe: each byte carries seven bits
    // and its top bit stays 0.
    const uint32_t size = uint32_t(frame.size());
    Bytes file = {'I',
                  'D',
                  '3',
                  3,
                  0,
                  0,
                  uint8_t((size >> 21) & 0x7F),
                  uint8_t((size >> 14) & 0x7F),
                  uint8_t((size >> 7) & 0x7F),
                  uint8_t(size & 0x7F)};
    file.insert(file.end(), frame.begin(), frame.end());
    file.insert(file.end(), 64, 0xFF);
    return file;
}

TEST(ID3TagReaderTest, ReadsUtf16FramesInEitherByteOrder)
{
    struct Row {
        const char* name;
        Bytes frameData;
    };
    // All three rows spell U+00C4, b, U+20AC. The mark after the encoding byte decides the byte
    // order, C4 00 against 00 C4, and the last row ends with the frame instead of a zero unit.
    const Row rows[] = {
        {"little-endian mark", {1, 0xFF, 0xFE, 0xC4, 0x00, 'b', 0x00, 0xAC, 0x20, 0x00, 0x00}},
        {"big-endian mark", {1, 0xFE, 0xFF, 0x00, 0xC4, 0x00, 'b', 0x20, 0xAC, 0x00, 0x00}},
        {"no closing zero unit", {1, 0xFF, 0xFE, 0xC4, 0x00, 'b', 0x00, 0xAC, 0x20}},
    };
    TempFolder folder("id3");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        filetest::WriteBytes(folder / "u.mp3", Id3v23WithTitle(row.frameData));
        CFileNameTagReader names;
        ASSERT_TRUE(names.Open(folder.Wide("u.mp3")));
        CID3TagReader reader;
        ASSERT_TRUE(reader.Open(&names));
        std::wstring text;
        reader.GetTitle(text);
        EXPECT_EQ(text, L"\u00c4b\u20ac");
    }
}

TEST(ID3TagReaderTest, RefusesWhatItCannotRead)
{
    TempFolder folder("id3");
    // One reader serves all the attempts, so the last step also shows that refused files do not
    // keep a later one from opening.
    CID3TagReader reader;
    EXPECT_FALSE(reader.Open(nullptr));

    CFileNameTagReader midi;
    // The name reader accepts a path with no file behind it, so it is the ID3 reader that has to
    // refuse, here a path with the extension MID.
    ASSERT_TRUE(midi.Open(folder.Wide("song.mid")));
    EXPECT_FALSE(reader.Open(&midi));

    CFileNameTagReader missing;
    // With the extension MP3, the absent file is the only reason left to refuse.
    ASSERT_TRUE(missing.Open(folder.Wide("missing.mp3")));
    EXPECT_FALSE(reader.Open(&missing));

    // A file without any tag opens and answers defaults.
    filetest::WriteBytes(folder / "plain.mp3", Bytes(64, 0));
    CFileNameTagReader plain;
    ASSERT_TRUE(plain.Open(folder.Wide("plain.mp3")));
    ASSERT_TRUE(reader.Open(&plain));
    EXPECT_EQ(Ask(reader), (Answers{L"", L"plain", L"", -1}));
}

// ---- ID3v2 tags id3lib is given ------------------------------------------------------

// One frame: a version 2.3/2.4 header (4-character id, size as the version
// writes it, status flags 0, the given format flags) or a version 2.2 header
// (3-character id, 24-bit size), then the data.
Bytes Frame(uint8_t major, const std::string& id, const Bytes& data, uint8_t format = 0)
{
    // The id is copied as given: it must have three characters for major 2 and four otherwise, or
    // the size after it is read from the wrong place.
    Bytes out(id.begin(), id.end());
    const uint32_t size = uint32_t(data.size());
    if (major == 2) {
        // A version 2.2 frame header has no flag bytes, so format is ignored here.
        out.insert(out.end(), {uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
    } else {
        if (major == 4) {
            // Syncsafe: 200 data bytes are written as 00 00 01 48, since 1 * 128 + 72 = 200. The
            // row with the 200-byte PRIV frame tells the two forms apart: as a plain number 01 48
            // would be 328, and the TIT2 frame behind it would be missed.
            out.insert(out.end(), {uint8_t((size >> 21) & 0x7F), uint8_t((size >> 14) & 0x7F),
                                   uint8_t((size >> 7) & 0x7F), uint8_t(size & 0x7F)});
        } else {
            PutBig32(out, size);
        }
        // The meaning of the format bits depends on the version: compression is 0x80 in version
        // 2.3 but 0x08 in version 2.4.
        out.insert(out.end(), {0, format});
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A tag header of the given version and flags, its syncsafe size counting
// the body, then the body.
Bytes Tag(uint8_t major, uint8_t flags, const Bytes& body)
{
    // The body must stay below 2^28 bytes, the most that four groups of seven bits can count. The
    // flags are written as given, so a caller that sets 0x80, for instance, has to pass a body
    // that is already unsynchronised.
    const uint32_t size = uint32_t(body.size());
    Bytes out = {'I',
                 'D',
                 '3',
                 major,
                 0,
                 flags,
                 uint8_t((size >> 21) & 0x7F),
                 uint8_t((size >> 14) & 0x7F),
                 uint8_t((size >> 7) & 0x7F),
                 uint8_t(size & 0x7F)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Latin1(const std::string& text)
{
    // Encoding byte 0 stands for ISO-8859-1. No closing zero is added, so the text ends with the
    // frame.
    Bytes out = {0};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Compressed data as a damaged file may hold it: an expanded size far beyond
// the file and a few bytes that do not inflate. Read as uncompressed text it
// would be ISO-8859-1.
const Bytes kBadCompressedData = {0x00, 0xFF, 0xFF, 0xF0, 0x78, 0x9C, 0xFF, 0x00, 0x01};

// The rebuilt tag of the bytes; `tagsEnd` receives where their tags end.
Bytes Rebuild(const Bytes& bytes, uint64_t& tagsEnd)
{
    // Building the string from the whole range keeps the zero bytes; building it from a char
    // pointer would stop at the first one.
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return RebuildID3v2Tag(in, bytes.size(), tagsEnd);
}

TEST(ID3TagReaderTest, RebuildsTheTagsAsOnePlainTag)
{
    // A version 2.2 tag whose title comes before its artist, a compressed
    // version 2.3 artist, then a few audio bytes: the rebuilt tag holds the
    // two readable frames under their version 2.3 names, artist first.
    const Bytes v22 =
        Tag(2, 0, Concat({Frame(2, "TT2", Latin1("Tune")), Frame(2, "TP1", Latin1("Band"))}));
    // The nine data bytes make a frame of 19 and a tag of 29 bytes. The compressed frame is left
    // out of the rebuilt tag, yet its tag still counts towards tagsEnd.
    const Bytes v23 = Tag(3, 0, Frame(3, "TPE1", kBadCompressedData, 0x80));
    const Bytes file = Concat({v22, v23, {0xFF, 0xFB, 0x90, 0x64}});
    uint64_t tagsEnd = 0;
    // Each rebuilt frame takes 10 + 5 = 15 bytes, hence the tag size of 30 expected below.
    const Bytes rebuilt = Rebuild(file, tagsEnd);
    // clang-format off
    const Bytes expected = {
        'I', 'D', '3', 3, 0, 0, 0, 0, 0, 30,
        'T', 'P', 'E', '1', 0, 0, 0, 5, 0, 0, 0, 'B', 'a', 'n', 'd',
        'T', 'I', 'T', '2', 0, 0, 0, 5, 0, 0, 0, 'T', 'u', 'n', 'e'};
    // clang-format on
    EXPECT_EQ(rebuilt, expected);
    // A version 2.2 frame here takes 3 + 3 + 5 = 11 bytes, so the first tag has 10 + 22 = 32 and
    // the tags end at 32 + 29 = 61, where the audio bytes start.
    EXPECT_EQ(tagsEnd, v22.size() + v23.size());

    // Without a readable frame nothing is rebuilt; tags cut short by the end
    // of the bytes end there.
    const Bytes cut = Bytes(v23.begin(), v23.end() - 3);
    EXPECT_TRUE(Rebuild(cut, tagsEnd).empty());
    // The tag header claims an end at 29, but only 26 bytes are there, and they decide.
    EXPECT_EQ(tagsEnd, cut.size());
    // The letters ID3 stand at offset 2 here. Tags are taken from the start of the bytes only, so
    // nothing is rebuilt and tagsEnd goes back to 0.
    const Bytes audio = {0xFF, 0xFB, 'I', 'D', '3'};
    EXPECT_TRUE(Rebuild(audio, tagsEnd).empty());
    EXPECT_EQ(tagsEnd, 0u);

    // UTF-16 text keeps whole units only: a last odd byte is dropped.
    const Bytes odd = Tag(3, 0, Frame(3, "TIT2", {1, 0xFF, 0xFE, 'A', 0, 'B'}));
    // The frame data shrinks from six bytes to five, and both sizes follow: 5 for the frame and 10
    // + 5 = 15 for the tag.
    const Bytes even = {'I', 'D', '3', 3, 0, 0, 0, 0, 0,    15,   'T', 'I', 'T',
                        '2', 0,   0,   0, 5, 0, 0, 1, 0xFF, 0xFE, 'A', 0};
    EXPECT_EQ(Rebuild(odd, tagsEnd), even);
}

// A frame that is refused leaves its answer to the ID3v1 tag, so Old Title in a result means that
// no title frame was accepted. The ID3v1 tag has no artist and no tempo, so without a readable
// frame these come back empty and as -1.
TEST(ID3TagReaderTest, ReadsOnlyFramesItHasWalked)
{
    struct Row {
        const char* name;
        // In a tag with flag 0x80, FF 00 stands for FF, and this is undone before frame flags are
        // read. In the compressed row the bytes FF 00 80 thus mean the flags FF and 80; taken as
        // they stand, the format byte would be 0 and the frame would pass as text. The version 2.4
        // frame with format bits 0x40, 0x02 and 0x01 has the group byte 9, then the data length 4,
        // which counts 00 'A' FF 'b' after the zero is removed.
        Bytes tags;
        // Extended header sizes differ: the 6 of version 2.3 leaves out its own four bytes, so ten
        // are skipped, while the 6 of version 2.4 counts them, so six are. Across tags the first
        // readable frame wins: Later loses to First, and Second is taken because the artist frame
        // before it is compressed.
        Answers answers;
    };
    // Every file ends in an ID3v1 tag with the title "Old Title" and the
    // genre Rock: it answers what no readable ID3v2 frame gives.
    const Answers v1Only = {L"", L"Old Title", L"Rock", -1};
    // A compressed frame that a play counter's data hides past its four
    // counter bytes.
    const Bytes hidden = Frame(3, "TPE1", kBadCompressedData, 0x80);
    // A version 2.4 tag that claims more than the file holds (the ID3v1 tag
    // after it is then part of it).
    Bytes overlong = Tag(4, 0, Frame(4, "TIT2", Latin1("Cut")));
    // Byte 8 holds bits 7 to 13 of the size, so the claim becomes 127 * 128 + 14 = 16270 bytes,
    // while the whole file has 220. With the ID3v1 tag inside the claimed range, this row expects
    // an empty genre instead of Rock.
    overlong[8] = 0x7F;
    // clang-format off
    const Row rows[] = {
        {"no tag", {}, v1Only},
        {"plain frames", Tag(3, 0, Concat({Frame(3, "TIT2", Latin1("Tune")), Frame(3, "TBPM", Latin1("128"))})),
         {L"", L"Tune", L"Rock", 128}},
        {"version 3 compressed frame", Tag(3, 0, Frame(3, "TPE1", kBadCompressedData, 0x80)), v1Only},
        {"version 4 compressed frame", Tag(4, 0, Frame(4, "TPE1", kBadCompressedData, 0x08)), v1Only},
        {"version 3 encrypted frame", Tag(3, 0, Frame(3, "TIT2", Latin1("Secret"), 0x40)), v1Only},
        {"compressed frame under unsynchronisation",
         Tag(3, 0x80, {'T', 'P', 'E', '1', 0, 0, 0, 9, 0xFF, 0x00, 0x80, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xF0, 0x78,
                       0x9C, 0xFF, 0x00, 0x00, 0x01}),
         v1Only},
        {"version 3 unsynchronised tag",
         Tag(3, 0x80, {'T', 'I', 'T', '2', 0, 0, 0, 4, 0, 0, 0, 'A', 0xFF, 0x00, 'b'}),
         {L"", L"A\u00ffb", L"Rock", -1}},
        {"version 3 grouped frame", Tag(3, 0, Frame(3, "TIT2", Concat({{7}, Latin1("Grouped")}), 0x20)),
         {L"", L"Grouped", L"Rock", -1}},
        {"version 4 frame sizes are syncsafe",
         Tag(4, 0, Concat({Frame(4, "PRIV", Bytes(200, 'x')), Frame(4, "TIT2", Latin1("After"))})),
         {L"", L"After", L"Rock", -1}},
        {"version 4 unsynchronised frame with group and data length",
         Tag(4, 0, Frame(4, "TIT2", {9, 0, 0, 0, 4, 0, 'A', 0xFF, 0x00, 'b'}, 0x40 | 0x02 | 0x01)),
         {L"", L"A\u00ffb", L"Rock", -1}},
        {"version 3 extended header is skipped",
         Tag(3, 0x40, Concat({{0, 0, 0, 6, 0, 0, 0, 0, 0, 0}, Frame(3, "TPE1", Latin1("Band"))})),
         {L"Band", L"Old Title", L"Rock", -1}},
        {"version 4 extended header counts its size field",
         Tag(4, 0x40, Concat({{0, 0, 0, 6, 1, 0}, Frame(4, "TPE1", Latin1("Band"))})),
         {L"Band", L"Old Title", L"Rock", -1}},
        {"extended header past the tag", Tag(4, 0x40, {0x7F, 0x7F, 0x7F, 0x7F, 0, 0}), v1Only},
        {"version 4 footer before the next tag",
         [] {
             // Flag 0x10 announces a footer. The tag's size does not count it, so the next tag
             // starts after ten header bytes, the body and ten footer bytes.
             Bytes first = Tag(4, 0x10, Frame(4, "TPE1", Latin1("Band")));
             // The footer repeats the header's version, flags and size under the letters 3DI, so
             // the size is copied from bytes 6 to 9. A reader that did not step over it would miss
             // the tag with the title Next.
             const Bytes footer = {'3', 'D', 'I', 4, 0, 0x10, first[6], first[7], first[8], first[9]};
             return Concat({first, footer, Tag(4, 0, Frame(4, "TIT2", Latin1("Next")))});
         }(),
         {L"Band", L"Next", L"Rock", -1}},
        {"tag claiming more than the file holds", overlong, {L"", L"Cut", L"", -1}},
        {"version 2.2 compressed tag", Tag(2, 0x40, Frame(2, "TT2", Latin1("Packed"))), v1Only},
        {"version 2.2 frames with a compressed meta frame",
         Tag(2, 0, Concat({Frame(2, "CDM", Concat({{'z', 0x7F, 0xFF, 0xFF, 0xF0}, kBadCompressedData})),
                         Frame(2, "TT2", Latin1("Old Form"))})),
         {L"", L"Old Form", L"Rock", -1}},
        {"unknown version", Tag(5, 0, Frame(3, "TIT2", Latin1("Future"))), v1Only},
        // id3lib would go on reading inside a frame whose fields stop early.
        {"compressed frame hidden inside another frame",
         Tag(3, 0, Concat({Frame(3, "PCNT", Concat({{0, 0, 0, 1}, hidden})), Frame(3, "TPE1", Latin1("Band"))})),
         {L"Band", L"Old Title", L"Rock", -1}},
        {"tags one after another",
         Concat({Tag(3, 0, Frame(3, "TIT2", Latin1("First"))),
               Tag(3, 0, Concat({Frame(3, "TPE1", kBadCompressedData, 0x80), Frame(3, "TPE1", Latin1("Second")),
                               Frame(3, "TIT2", Latin1("Later"))}))}),
         {L"Second", L"First", L"Rock", -1}},
        {"UTF-16 text in whole units",
         Tag(3, 0, Concat({Frame(3, "TIT2", {1, 0xFF, 0xFE, 'A', 0, 'B'}), Frame(3, "TPE1", Latin1("Band"))})),
         {L"Band", L"A", L"Rock", -1}},
        {"long text is cut", Tag(3, 0, Frame(3, "TIT2", Latin1(std::string(70000, 'x')))),
         {L"", std::wstring(65536, L'x'), L"Rock", -1}},
        {"UTF-8 text", Tag(4, 0, Frame(4, "TIT2", {3, 'U', 't', 'f'})), {L"", L"Utf", L"Rock", -1}},
        {"empty text", Tag(3, 0, Frame(3, "TIT2", {0})), v1Only},
        {"frame past the tag's end", Tag(3, 0, Bytes{'T', 'I', 'T', '2', 0, 0, 1, 0, 0, 0, 0, 'L', 'o', 's', 't'}),
         v1Only},
    };
    // clang-format on
    Bytes v1 = {'T', 'A', 'G'};
    const std::string title = "Old Title";
    v1.insert(v1.end(), title.begin(), title.end());
    // An ID3v1 tag has exactly 128 bytes. The zeros fill the rest of the title field and leave the
    // fields after it empty, up to the genre in the last byte.
    v1.resize(127, 0);
    // Entry 17 of the genre list is Rock, the genre in v1Only.
    v1.push_back(17);
    TempFolder folder("id3");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An ID3v1 tag is looked for in the last 128 bytes of a file, so v1 has to come after the
        // audio bytes.
        filetest::WriteBytes(folder / "f.mp3",
                             Concat({row.tags, {0xFF, 0xFB, 0x90, 0x64}, Bytes(64, 0), v1}));
        CFileNameTagReader names;
        ASSERT_TRUE(names.Open(folder.Wide("f.mp3")));
        CID3TagReader reader;
        ASSERT_TRUE(reader.Open(&names));
        EXPECT_EQ(Ask(reader), row.answers);
    }
}

// A title in each of the four text encodings, in tags of versions 2.3 and
// 2.4, names the entry made from the file; texts that break their encoding
// keep what can be read.
TEST(ID3TagReaderTest, ReadsTitlesInEveryTextEncoding)
{
    // The è and the euro sign tell the encodings apart: they are E8 and 80 in code page 1252 but
    // C3 A8 and E2 82 AC in UTF-8.
    const std::wstring creme = L"Cr\u00e8me \u20ac";
    const Bytes latin1 = {0, 'C', 'r', 0xE8, 'm', 'e', ' ', 0x80};
    // The mark FF FE makes the units little-endian, so the euro sign is AC 20. There is no closing
    // zero unit.
    const Bytes utf16Le = {1,   0xFF, 0xFE, 'C', 0,   'r', 0,    0xE8, 0,
                           'm', 0,    'e',  0,   ' ', 0,   0xAC, 0x20};
    // Encoding 2 is big-endian without a mark, so the euro sign is 20 AC.
    const Bytes utf16Be = {2, 0, 'C', 0, 'r', 0, 0xE8, 0, 'm', 0, 'e', 0, ' ', 0x20, 0xAC};
    const Bytes utf8 = {3, 'C', 'r', 0xC3, 0xA8, 'm', 'e', ' ', 0xE2, 0x82, 0xAC};
    struct Row {
        const char* name;
        Bytes frameData;
        // The title u8 in two rows is the name of the file: a frame whose text decodes to nothing
        // counts as missing, and the reader falls back.
        std::wstring title;
    };
    // clang-format off
    const Row rows[] = {
        {"ISO-8859-1", latin1, creme},
        {"UTF-16 with a mark", utf16Le, creme},
        {"UTF-16 big-endian", utf16Be, creme},
        {"UTF-8", utf8, creme},
        {"UTF-8 closed by a zero byte", Concat({utf8, {0, 'x'}}), creme},
        {"UTF-16 big-endian closed by a zero unit", Concat({utf16Be, {0, 0, 0, 'x'}}), creme},
        {"UTF-16 big-endian of odd length", Concat({utf16Be, {0}}), creme},
        {"UTF-16 big-endian above U+FFFF", {2, 0xD8, 0x3D, 0xDE, 0x00, 0, 'A'}, L"\ufffdA"},
        {"invalid UTF-8", {3, 'C', 'r', 0xC3, 'm', 0xFF, 'e'}, L"Cr\ufffdm\ufffde"},
        {"UTF-8 above U+FFFF", {3, 0xF0, 0x9F, 0x8E, 0xB5, ' ', 'A'}, L"\ufffd A"},
        {"UTF-8 cut at the frame's end", {3, 'A', 0xE2, 0x82}, L"A\ufffd"},
        {"empty UTF-8 text", {3, 0}, L"u8"},
        {"UTF-16 big-endian of a single byte", {2, 'A'}, L"u8"},
    };
    // clang-format on
    TempFolder folder("id3");
    // Encodings 2 and 3 belong to version 2.4, yet the same titles are expected from a version 2.3
    // tag, so the encoding byte decides and not the tag's version.
    for (const uint8_t major : {uint8_t(3), uint8_t(4)}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", version 2." + std::to_string(major));
            filetest::WriteBytes(folder / "u8.mp3",
                                 Concat({Tag(major, 0, Frame(major, "TIT2", row.frameData)),
                                         {0xFF, 0xFB, 0x90, 0x64},
                                         Bytes(64, 0)}));
            CFileNameTagReader names;
            ASSERT_TRUE(names.Open(folder.Wide("u8.mp3")));
            CID3TagReader reader;
            ASSERT_TRUE(reader.Open(&names));
            std::wstring title;
            reader.GetTitle(title);
            EXPECT_EQ(title, row.title);
            SingleTDSongStorage entry(names.GetPath(), &reader, nullptr);
            EXPECT_EQ(entry.GetName(0), row.title);
        }
    }
}

// ---- MIDI files --------------------------------------------------------------------

// A format-0 file of one track: each event is a delta and its bytes; an
// end of track is appended.
Bytes MakeSmf(const std::vector<std::pair<uint32_t, Bytes>>& events)
{
    // The track is built apart because its chunk length, which stands in front of it, is known
    // only once all events are in.
    Bytes track;
    for (const auto& event : events) {
        PutVarLen(track, event.first);
        track.insert(track.end(), event.second.begin(), event.second.end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    // The header has six data bytes: format 0, one track, and the division 0x0180, that is 384
    // ticks to a quarter note. The delta of 384 in the rows is thus one quarter note.
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBig32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// 0x07A120 is 500000 microseconds to a quarter note, and 60000000 / 500000 = 120 beats a minute.
const Bytes kTempo120 = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
// Zero microseconds have no tempo in beats a minute, as that would divide by zero, so a reader has
// to go on to the next tempo event.
const Bytes kTempo0 = {0xFF, 0x51, 0x03, 0x00, 0x00, 0x00};
// 0x0927C0 is 600000 microseconds, and 60000000 / 600000 = 100.
const Bytes kTempo100 = {0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0};
// The second value is a power of two: 3 and 2 mean 3 over 2^2, so 3/4. SMeter holds the code 2,
// not the 4.
const Bytes kMeter34 = {0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08};
// 6 over 2^3, so 6/8.
const Bytes kMeter68 = {0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08};
// The first value is a signed count: 0xFB is -5, five flats, and the 1 after it means minor.
const Bytes kKeyBbMinor = {0xFF, 0x59, 0x02, 0xFB, 0x01};
const Bytes kKeyD = {0xFF, 0x59, 0x02, 0x02, 0x00};
// Master coarse tuning, value 0x3E: transpose -2 (the F0 form carries the
// length of what follows F0).
const Bytes kTuningMinus2 = {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x04, 0x00, 0x3E, 0xF7};
// Seven bytes only: the value would be the closing F7.
const Bytes kTuningShort = {0xF0, 0x06, 0x7F, 0x7F, 0x04, 0x04, 0x3E, 0xF7};
const Bytes kNote = {0x90, 0x3C, 0x64};
const Bytes kNoteOff = {0x80, 0x3C, 0x00};

// The values are compared even where the found flag beside them is false, so a row also states the
// default that is left when the tag is absent.
struct SmfCase {
    const char* name;
    std::vector<std::pair<uint32_t, Bytes>> events;
    // A file opens only if it yields at least one tag: the two rows without any expect false
    // although their files are well formed.
    bool opens;
    int32_t tempo;
    bool meterFound;
    SMeter meter;
    bool keyFound;
    SKeySignature key;
    bool transposeFound;
    // The tuning value is counted from 64: 0x3E is 62, and 62 - 64 = -2. Without one the getter
    // answers -1, which a real tuning can give too, so HasTranspose has to be asked.
    int32_t transpose;
};

TEST(SMFTagReaderTest, TagsOfSmallFiles)
{
    // clang-format off
    const SmfCase rows[] = {
        {"all four tags",
         {{0, kTempo120}, {0, kMeter34}, {0, kKeyBbMinor}, {0, kTuningMinus2}, {0, kNote}, {384, kNoteOff}},
         true, 120, true, {3, 2}, true, {-5, 1}, true, -2},
        {"first of two meters and keys, later ones ignored",
         {{0, kMeter34}, {0, kKeyD}, {0, kNote}, {384, kNoteOff}, {0, kMeter68}, {0, kKeyBbMinor}},
         true, -1, true, {3, 2}, true, {2, 0}, false, -1},
        {"zero tempo passed over", {{0, kTempo0}, {0, kNote}, {384, kTempo100}, {0, kNoteOff}},
         true, 100, false, {4, 2}, false, {}, false, -1},
        {"seven-byte tuning message gives no transpose", {{0, kTuningShort}, {0, kNote}, {384, kNoteOff}},
         false, -1, false, {4, 2}, false, {}, false, -1},
        {"no tags", {{0, kNote}, {384, kNoteOff}}, false, -1, false, {4, 2}, false, {}, false, -1},
    };
    // clang-format on
    TempFolder folder("smf");
    for (const SmfCase& row : rows) {
        SCOPED_TRACE(row.name);
        filetest::WriteBytes(folder / "Song One.kar", MakeSmf(row.events));
        CFileNameTagReader names;
        ASSERT_TRUE(names.Open(folder.Wide("Song One.kar")));
        CSMFTagReader reader;
        // The checks go on after a refused Open, so the reader must then answer its defaults and
        // still take the title from the file name.
        EXPECT_EQ(reader.Open(&names), row.opens);
        EXPECT_EQ(reader.GetTempo(), row.tempo);
        SMeter meter;
        EXPECT_EQ(reader.GetMeter(meter), row.meterFound);
        EXPECT_EQ(meter.numerator, row.meter.numerator);
        EXPECT_EQ(meter.denominatorCode, row.meter.denominatorCode);
        SKeySignature key;
        EXPECT_EQ(reader.GetKey(key), row.keyFound);
        EXPECT_EQ(key, row.key);
        EXPECT_EQ(reader.HasTranspose(), row.transposeFound);
        EXPECT_EQ(reader.GetTranspose(), row.transpose);
        // Artist and title answer from the file name in every case.
        std::wstring text = L"x";
        reader.GetTitle(text);
        EXPECT_EQ(text, L"Song One");
        reader.GetArtist(text);
        EXPECT_EQ(text, L"");
        reader.GetGenre(text);
        EXPECT_EQ(text, L"");
    }
}

TEST(SMFTagReaderTest, RefusesWhatItCannotRead)
{
    TempFolder folder("smf");
    // Shared by all the attempts: a refusal must leave no tempo behind, and the good file at the
    // end must still open.
    CSMFTagReader reader;
    EXPECT_FALSE(reader.Open(nullptr));

    // The track has 20 bytes: 7 for the tempo, 4 for the note, 5 for the note off with its delta
    // 83 00, and 4 for the end of track. The row that cuts six bytes loses the end of track and
    // two bytes of the note off, while the chunk length still says 20. The whole tempo event at
    // the start does not make such a file open.
    const Bytes good = MakeSmf({{0, kTempo120}, {0, kNote}, {384, kNoteOff}});
    struct Row {
        const char* name;
        std::string file;
        Bytes bytes;
        // False leaves the path without a file, whereas an empty vector that is written makes a
        // file of no bytes.
        bool write;
    };
    const Row rows[] = {
        {"wrong extension", "a.mp3", good, true},
        {"missing file", "gone.mid", {}, false},
        {"empty file", "empty.mid", {}, true},
        {"not a MIDI file", "text.mid", {'h', 'e', 'l', 'l', 'o'}, true},
        {"track cut short", "cut.mid", Bytes(good.begin(), good.end() - 6), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.write) filetest::WriteBytes(folder / row.file, row.bytes);
        CFileNameTagReader names;
        ASSERT_TRUE(names.Open(folder.Wide(row.file)));
        EXPECT_FALSE(reader.Open(&names));
        EXPECT_EQ(reader.GetTempo(), -1);
    }
    // The same bytes under a .mid name open.
    filetest::WriteBytes(folder / "good.mid", good);
    CFileNameTagReader names;
    ASSERT_TRUE(names.Open(folder.Wide("good.mid")));
    EXPECT_TRUE(reader.Open(&names));
    EXPECT_EQ(reader.GetTempo(), 120);
}

TEST(SMFTagReaderTest, RefusesFilesAboveTheSizeLimit)
{
    TempFolder folder("smf");
    const std::string path = folder / "huge.mid";
    filetest::WriteBytes(path, MakeSmf({{0, kTempo120}}));
    // A sparse file one byte above the limit: nothing of it is read.
    std::filesystem::resize_file(path, CSMFScanner::kMaxFileSize + 1);
    CSMFScanner scanner;
    EXPECT_FALSE(scanner.Load(folder.Wide("huge.mid")));
    // A refused file leaves no decoder, so a caller must check the result of Load before it
    // dereferences GetDecoder.
    EXPECT_EQ(scanner.GetDecoder(), nullptr);
    std::filesystem::resize_file(path, CSMFScanner::kMaxFileSize);
    // At the limit the file is read (and its zero tail is no track).
    const Bytes head = MakeSmf({{0, kTempo120}});
    EXPECT_TRUE(scanner.LoadImage(head.data(), head.size()));
    EXPECT_NE(scanner.GetDecoder(), nullptr);
}

// ---- MIDI files read straight or through the decoders ----------------------------

// The tags as the decoders find them: the whole file through the scanner.
SmfTagAnswers Decoded(const Bytes& file)
{
    CSMFTagReader reader;
    CSMFScanner scanner;
    // The order around && matters: GetDecoder is dereferenced only after LoadImage has succeeded,
    // since a refusal can leave it null.
    const bool opens =
        scanner.LoadImage(file.data(), file.size()) && reader.ExtractTags(*scanner.GetDecoder());
    return AnswersOf(reader, opens);
}

// A file of the given format whose chunks are the tracks' bytes (each an
// "MTrk" unless its tag is given).
Bytes MakeSmfFile(uint16_t format, const std::vector<Bytes>& tracks, const char* tag = "MTrk")
{
    // The format and the track count each fill only the low byte of a two-byte field, so both must
    // stay below 256.
    Bytes file = {'M',  'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), 0, uint8_t(tracks.size()),
                  0x01, 0x80};
    for (const Bytes& track : tracks) {
        // Exactly four characters are copied, so a given tag must have at least four.
        file.insert(file.end(), tag, tag + 4);
        PutBig32(file, uint32_t(track.size()));
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

// Events of a track: each a delta and its bytes, then an end of track.
Bytes MakeTrack(const std::vector<std::pair<uint32_t, Bytes>>& events, bool endOfTrack = true)
{
    // Returns the bare events without a chunk header, unlike MakeSmf, so that MakeSmfFile can put
    // several tracks into one file.
    Bytes track;
    for (const auto& event : events) {
        PutVarLen(track, event.first);
        track.insert(track.end(), event.second.begin(), event.second.end());
    }
    if (endOfTrack) track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return track;
}

// A random plain track: channel messages (with and without running
// status), names and markers, tag events with values in and out of their
// ranges, and SysEx messages among them master coarse tuning.
Bytes RandomPlainTrack(std::mt19937& random)
{
    // Gives 0 to bound - 1, so bound must not be 0. All choices draw from the one generator, so an
    // added or moved pick changes what the later ones give.
    auto pick = [&random](uint32_t bound) { return uint32_t(random() % bound); };
    Bytes track;
    // The last channel status chosen. 0 is no status byte, so the first channel message writes its
    // own. The meta and SysEx branches leave it as it is, so a message after them can still lean
    // on an earlier status.
    uint8_t running = 0;
    const uint32_t count = 1 + pick(40);
    for (uint32_t i = 0; i < count; ++i) {
        // About a quarter of the deltas range up to 99999, which takes three bytes; another
        // quarter are 0, which puts events at the same time; the other half stay below 200.
        const uint32_t delta = pick(4) == 0 ? pick(100000) : pick(3) == 0 ? 0 : pick(200);
        PutVarLen(track, delta);
        // Five of the twelve values make a channel message, and the other seven one kind of event
        // each.
        const uint32_t what = pick(12);
        if (what < 5) {
            static const uint8_t kStatuses[] = {0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
            const uint8_t status = uint8_t(kStatuses[pick(7)] | pick(3));
            // A repeated status is left out about half the time, which is running status. A
            // changed one has to be written, or its data bytes would be read under the old status.
            if (status != running || pick(2) == 0) track.push_back(status);
            running = status;
            track.push_back(uint8_t(pick(128)));
            // Program change (C0) and channel pressure (D0) take one data byte; a second one would
            // be read as the start of the next delta.
            if ((status & 0xF0) != 0xC0 && (status & 0xF0) != 0xD0)
                track.push_back(uint8_t(pick(128)));
        } else if (what == 5) {
            // Types 0x01 and 0x05 are not among these: a text or lyric event sends a file to the
            // decoders, while PlainFilesReadStraightAsDecoded expects a file with a single random
            // track to be plain.
            static const uint8_t kTypes[] = {0x02, 0x03, 0x04, 0x06, 0x07, 0x21};
            const uint8_t type = kTypes[pick(6)];
            const uint32_t length = type == 0x21 ? 1 : pick(6);
            track.insert(track.end(), {0xFF, type});
            PutVarLen(track, length);
            for (uint32_t k = 0; k < length; ++k)
                track.push_back(uint8_t(type == 0x21 ? pick(16) : 'A' + pick(26)));
        } else if (what == 6) {
            // One in eight is a zero tempo, to be passed over; the rest are spread over the 24
            // bits that the event holds.
            const uint32_t value = pick(8) == 0 ? 0 : pick(0x1000000);
            track.insert(track.end(), {0xFF, 0x51, 0x03, uint8_t(value >> 16), uint8_t(value >> 8),
                                       uint8_t(value)});
        } else if (what == 7) {
            track.insert(track.end(),
                         {0xFF, 0x58, 0x04, uint8_t(pick(20)), uint8_t(pick(8)), 24, 8});
        } else if (what == 8) {
            // The first byte takes any value and the second may be 2, so many of these lie outside
            // the seven flats to seven sharps and the two modes of a key signature.
            track.insert(track.end(), {0xFF, 0x59, 0x02, uint8_t(pick(256)), uint8_t(pick(3))});
        } else if (what == 9) {
            // The sixth byte is 3, 4 or 5, and only 4 makes this the coarse tuning message of
            // kTuningMinus2. The other two have the same length and shape but carry no transpose.
            track.insert(track.end(), {0xF0, 0x07, 0x7F, uint8_t(pick(128)), 0x04,
                                       uint8_t(3 + pick(3)), 0x00, uint8_t(pick(128)), 0xF7});
        } else if (what == 10) {
            track.insert(track.end(), {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
        } else {
            // This message starts with 0x41 and still counts as plain, unlike the one starting
            // with 0x7D in OnlyPlainFilesAreReadStraight.
            track.insert(track.end(),
                         {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
        }
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return track;
}

// A plain file's tags read straight from its tracks are the tags the
// decoders find, file by file.
TEST(SMFTagReaderTest, PlainFilesReadStraightAsDecoded)
{
    // The fixed seed makes a test program draw the same files in each run, so the number in a
    // failure's trace finds its file again.
    std::mt19937 random(46);
    for (int n = 0; n < 600; ++n) {
        // Every third file has one track and the others draw one to four, so both single tracks
        // and the merging of several are covered.
        const size_t trackCount = n % 3 == 0 ? 1 : 1 + random() % 4;
        std::vector<Bytes> tracks;
        for (size_t t = 0; t < trackCount; ++t) tracks.push_back(RandomPlainTrack(random));
        // Format 0 holds a single track, so more than one needs format 1.
        const Bytes file = MakeSmfFile(trackCount == 1 ? 0 : 1, tracks);
        SCOPED_TRACE("file " + std::to_string(n));
        CSMFTagReader reader;
        bool found = false;
        // The two results differ: plain says whether the straight path could settle the file,
        // found whether the file opens with tags. found is used only when plain is true.
        const bool plain = reader.ReadPlainImage(file.data(), file.size(), found);
        // Only two tracks with different tags at one time leave the file
        // to the decoders.
        if (trackCount == 1) {
            EXPECT_TRUE(plain);
        }
        const SmfTagAnswers decoded = Decoded(file);
        if (plain) {
            EXPECT_EQ(AnswersOf(reader, found), decoded);
        }
        // ReadImage chooses the path itself, and its answers must equal the decoders' even for a
        // file that the straight path has just turned down.
        CSMFTagReader either;
        const bool opens = either.ReadImage(file.data(), file.size());
        EXPECT_EQ(AnswersOf(either, opens), decoded);
    }
}

// Files that are not plain go to the decoders; files the decoders refuse
// before decoding are refused straight.
TEST(SMFTagReaderTest, OnlyPlainFilesAreReadStraight)
{
    const Bytes tempo = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    const Bytes slower = {0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0};
    const Bytes note = {0x90, 0x3C, 0x64};
    // Its tempo stands at time 0. A second track with the same tempo there agrees, one with the
    // slower tempo there conflicts and needs the decoders, and one with the slower tempo at time
    // 10 comes too late to matter.
    const Bytes plainTrack = MakeTrack({{0, tempo}, {0, note}});
    const Bytes plainFile = MakeSmfFile(0, {plainTrack});
    struct Row {
        const char* name;
        Bytes file;
        // True means that the straight path settles the file, not that the file opens: the rows
        // from "format 2" on are files to be refused, and found has to report that as the decoders
        // do.
        bool plain;
    };
    // clang-format off
    const Row rows[] = {
        {"plain", plainFile, true},
        {"same tempo at one time in two tracks", MakeSmfFile(1, {plainTrack, plainTrack}), true},
        {"tempi of two tracks at different times",
         MakeSmfFile(1, {plainTrack, MakeTrack({{10, slower}})}), true},
        {"different tempi at one time", MakeSmfFile(1, {plainTrack, MakeTrack({{0, slower}})}), false},
        {"text event", MakeSmfFile(0, {MakeTrack({{0, {0xFF, 0x01, 0x01, 'a'}}, {0, tempo}})}), false},
        {"lyric", MakeSmfFile(0, {MakeTrack({{0, {0xFF, 0x05, 0x01, 'a'}}, {0, tempo}})}), false},
        {"karaoke track", MakeSmfFile(1, {plainTrack}, "XFKM"), false},
        {"F7 SysEx", MakeSmfFile(0, {MakeTrack({{0, {0xF7, 0x01, 0x7E}}, {0, tempo}})}), false},
        {"maker's SysEx", MakeSmfFile(0, {MakeTrack({{0, {0xF0, 0x02, 0x7D, 0xF7}}, {0, tempo}})}), false},
        {"karaoke SysEx",
         MakeSmfFile(0, {MakeTrack({{0, {0xF0, 0x07, 0x00, 0x20, 0x24, 0x00, 0x01, 'C', 0xF7}}, {0, tempo}})}),
         false},
        {"unterminated SysEx", MakeSmfFile(0, {MakeTrack({{0, {0xF0, 0x02, 0x7E, 0x7F}}, {0, tempo}})}), false},
        {"no end of track", MakeSmfFile(0, {MakeTrack({{0, tempo}, {0, note}}, false)}), false},
        {"events after the end of track",
         MakeSmfFile(0, {MakeTrack({{0, {0xFF, 0x2F, 0x00}}, {0, tempo}})}), false},
        {"data byte without status", MakeSmfFile(0, {MakeTrack({{0, {0x3C, 0x64}}, {0, tempo}})}), false},
        {"status byte for a data byte", MakeSmfFile(0, {MakeTrack({{0, {0x90, 0x3C, 0x90}}, {0, tempo}})}), false},
        {"tempo of four bytes", MakeSmfFile(0, {MakeTrack({{0, {0xFF, 0x51, 0x04, 0x07, 0xA1, 0x20, 0x00}}})}),
         false},
        {"time past a record's delta", MakeSmfFile(0, {MakeTrack({{0x10000000, tempo}})}), false},
        {"format 2", MakeSmfFile(2, {plainTrack}), true},
        {"no track", MakeSmfFile(0, {}), true},
        {"track past the file", Bytes(plainFile.begin(), plainFile.end() - 2), true},
        {"header cut short", Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}), true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SmfTagAnswers decoded = Decoded(row.file);
        CSMFTagReader reader;
        bool found = false;
        EXPECT_EQ(reader.ReadPlainImage(row.file.data(), row.file.size(), found), row.plain);
        if (row.plain) {
            EXPECT_EQ(AnswersOf(reader, found), decoded);
        }
        // The reader is used a second time here, so ReadImage must not keep anything that the
        // straight attempt gathered before it gave up.
        const bool opens = reader.ReadImage(row.file.data(), row.file.size());
        EXPECT_EQ(AnswersOf(reader, opens), decoded);
    }
}

}  // namespace
