/*
 * Runs the text-file helpers on real temporary files, so that answers, file positions and written
 * bytes can all be compared. An encoding is a plain integer: -1 stands for the code page without a
 * mark, 0 for UTF-8, 1 and 2 for big- and little-endian UTF-16, 3 and 4 for the same orders of
 * UTF-32. FileWith turns a table row's bytes into a file for the readers, and Contents fetches
 * what a writer left behind. The last test joins both directions: it writes lines, detects the
 * mark, reads the lines back and writes them again.
 */
#include "platform/BomText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct FileCloser {
    // unique_ptr does not call its deleter for a null pointer, so fclose gets no null here even
    // when tmpfile failed. Closing also removes the temporary file.
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// A temporary file holding the bytes, positioned at its start.
File FileWith(const Bytes& bytes)
{
    // A null result is passed on, and the tests that assert on the file stop there. tmpfile opens
    // in binary update mode, so no line-end translation changes the bytes.
    File file(std::tmpfile());
    if (file && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // Besides going back to the start, this is the positioning call that C requires between
    // writing to a stream and reading from it.
    if (file) std::rewind(file.get());
    return file;
}

Bytes Contents(FILE* file)
{
    // Works on a file that was just written: the flush and rewind allow the switch to reading.
    // Afterwards the file stands at its end, so a caller that reads on must reposition it first.
    std::fflush(file);
    std::rewind(file);
    Bytes bytes;
    // c is an int because a byte of 0xFF must stay different from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
}

// Makes one wchar_t from each value and does not split large ones, so a surrogate pair has to be
// given as two units, such as 0xD83D, 0xDE00.
std::wstring Wide(std::initializer_list<uint32_t> units)
{
    std::wstring text;
    for (uint32_t u : units) text.push_back(static_cast<wchar_t>(u));
    return text;
}

// A mark counts only if the file is long enough: EF BB BF alone answers -1, while one more byte
// makes it UTF-8. The four-byte marks must win over the two-byte ones, since FF FE 00 00 also
// begins with the UTF-16 LE mark.
TEST(BomText, DetectTextEncoding)
{
    const struct {
        const char* what;
        Bytes bytes;
        int encoding;
        // Offset expected after detection: the length of the mark, or 0 when none was recognised,
        // so that reading goes on with the first byte of text.
        long position;
    } cases[] = {
        {"UTF-16 BE", {0xFE, 0xFF, 0x00, 0x41}, 1, 2},
        {"UTF-16 LE", {0xFF, 0xFE, 0x41, 0x00}, 2, 2},
        // UTF-16 LE text starting with U+0000 looks like UTF-32 LE.
        {"UTF-32 LE", {0xFF, 0xFE, 0x00, 0x00, 0x41, 0x00}, 4, 4},
        {"UTF-32 BE", {0x00, 0x00, 0xFE, 0xFF}, 3, 4},
        {"UTF-8", {0xEF, 0xBB, 0xBF, 0x41}, 0, 3},
        {"UTF-8 mark alone is too short", {0xEF, 0xBB, 0xBF}, -1, 0},
        {"short UTF-16 file", {0xFF, 0xFE}, -1, 0},
        {"empty", {}, -1, 0},
        {"no mark", {0x41, 0x42, 0x43, 0x44, 0x45}, -1, 0},
    };
    for (const auto& c : cases) {
        File file = FileWith(c.bytes);
        ASSERT_TRUE(file);
        std::fseek(file.get(), 1, SEEK_SET);  // detection starts from the beginning
        EXPECT_EQ(DetectTextEncoding(file.get()), c.encoding) << c.what;
        EXPECT_EQ(std::ftell(file.get()), c.position) << c.what;
        // The file can be read on from there, even after a short read.
        if (c.position < static_cast<long>(c.bytes.size())) {
            // Rows whose position equals their size, such as the bare UTF-32 BE mark, are left out
            // because the index would lie past the vector.
            EXPECT_EQ(std::fgetc(file.get()), c.bytes[c.position]) << c.what;
        }
    }
    EXPECT_EQ(DetectTextEncoding(nullptr), -1);
}

TEST(BomText, BomSizeAndWriteBom)
{
    const struct {
        int encoding;
        int size;
        // Does not follow from size. Encodings 5 to 10 have a size of 3 or 4 yet WriteBom refuses
        // them, while -1 has size 0 and succeeds by writing nothing.
        bool written;
        Bytes mark;
    } cases[] = {
        {-1, 0, true, {}},
        {0, 3, true, {0xEF, 0xBB, 0xBF}},
        {1, 2, true, {0xFE, 0xFF}},
        {2, 2, true, {0xFF, 0xFE}},
        {3, 4, true, {0x00, 0x00, 0xFE, 0xFF}},
        {4, 4, true, {0xFF, 0xFE, 0x00, 0x00}},
        {5, 4, false, {}},
        {6, 3, false, {}},
        {7, 4, false, {}},
        {8, 3, false, {}},
        {9, 3, false, {}},
        {10, 4, false, {}},
        {11, 0, false, {}},
        {-2, 0, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BomSize(c.encoding), c.size) << c.encoding;
        File file = FileWith({});
        ASSERT_TRUE(file);
        EXPECT_EQ(WriteBom(file.get(), c.encoding), c.written) << c.encoding;
        // Also shows that a refused encoding leaves the file empty.
        EXPECT_EQ(Contents(file.get()), c.mark) << c.encoding;
    }
    EXPECT_FALSE(WriteBom(nullptr, 2));
    EXPECT_EQ(DefaultTextEncoding(), 2);
}

TEST(BomText, ReadTextChar)
{
    const struct {
        const char* what;
        int encoding;
        Bytes bytes;
        bool ok;
        // Compared only when ok is true. The bytes 20 AC give 0x20AC in big-endian and 0xAC20 in
        // little-endian order, and a byte undefined in the code page still counts as read, giving
        // U+FFFD.
        uint32_t ch;
    } cases[] = {
        {"code page", -1, {0x80}, true, 0x20AC},
        {"undefined byte", -1, {0x81}, true, 0xFFFD},
        {"big-endian", 1, {0x20, 0xAC}, true, 0x20AC},
        {"little-endian", 2, {0x20, 0xAC}, true, 0xAC20},
        {"missing byte", 1, {0x20}, false, 0},
        {"end of file", -1, {}, false, 0},
        {"UTF-8 is not read", 0, {0x41}, false, 0},
        {"UTF-32 is not read", 4, {0x41, 0, 0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        File file = FileWith(c.bytes);
        wchar_t ch = 0;
        EXPECT_EQ(ReadTextChar(file.get(), c.encoding, ch), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(static_cast<uint32_t>(ch), c.ch) << c.what;
        }
    }
    wchar_t ch = 0;
    EXPECT_FALSE(ReadTextChar(nullptr, -1, ch));
}

// Reads lines until the answer is false (never more than 10 calls).
std::vector<std::wstring> ReadLines(FILE* file, int encoding, uint32_t maxCount)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    // One string serves all calls, so the collected lines are right only if ReadTextLine replaces
    // its old contents.
    for (int guard = 0; guard < 10 && ReadTextLine(file, encoding, maxCount, line); ++guard)
        lines.push_back(line);
    return lines;
}

TEST(BomText, ReadTextLine)
{
    const struct {
        const char* what;
        int encoding;
        Bytes bytes;
        // 0 sets no limit; a limit of 3 leaves room for two characters per call.
        uint32_t maxCount;
        // Lines come without their line feed but keep a carriage return. A line feed at the very
        // end starts no further line, and an odd last byte in UTF-16 is dropped.
        std::vector<std::wstring> lines;
    } cases[] = {
        {"code page lines",
         -1,
         {'a', '\r', '\n', 'b', 0x80, '\n', 'c'},
         0,
         {L"a\r", Wide({'b', 0x20AC}), L"c"}},
        {"ends with a line feed", -1, {'a', '\n'}, 0, {L"a"}},
        {"empty lines", -1, {'\n', '\n'}, 0, {L"", L""}},
        {"UTF-16 LE", 2, {'a', 0, 0x0D, 0, 0x0A, 0, 0xAC, 0x20}, 0, {L"a\r", Wide({0x20AC})}},
        {"UTF-16 BE", 1, {0, 'a', 0, 0x0A, 0x20, 0xAC}, 0, {L"a", Wide({0x20AC})}},
        {"UTF-16 odd byte at the end", 2, {'a', 0, 'b'}, 0, {L"a"}},
        // The limit leaves the line feed, which then reads as an empty line.
        {"limited to maxCount - 1", -1, {'a', 'b', 'c', 'd', '\n'}, 3, {L"ab", L"cd", L""}},
        {"empty file", -1, {}, 0, {}},
        // Unreadable encodings answer false at once instead of true forever.
        {"UTF-8", 0, {'a', '\n'}, 0, {}},
        {"UTF-32 LE", 4, {'a', 0, 0, 0}, 0, {}},
        {"reserved", 7, {'a', '\n'}, 0, {}},
    };
    for (const auto& c : cases) {
        File file = FileWith(c.bytes);
        EXPECT_EQ(ReadLines(file.get(), c.encoding, c.maxCount), c.lines) << c.what;
    }
}

TEST(BomText, ReadTextLineEdges)
{
    File file = FileWith({'a', 'b', '\n'});
    std::wstring line = L"old";
    // A limit of 1 allows zero characters, so the call answers true, empties the line and stays at
    // offset 0. A reading loop needs 0 or at least 2 to get ahead.
    EXPECT_TRUE(ReadTextLine(file.get(), -1, 1, line));  // room for nothing
    EXPECT_EQ(line, L"");
    EXPECT_EQ(std::ftell(file.get()), 0);

    line = L"old";
    // A refused encoding still clears the old text, but takes nothing from the file.
    EXPECT_FALSE(ReadTextLine(file.get(), 0, 0, line));
    EXPECT_EQ(line, L"");
    EXPECT_EQ(std::ftell(file.get()), 0);

    EXPECT_FALSE(ReadTextLine(nullptr, -1, 0, line));
}

// One call sees a single unit, so a high surrogate is refused in UTF-8 with nothing written, while
// a lone low surrogate goes out as three bytes. Characters the code page lacks become a question
// mark and still count as written.
TEST(BomText, WriteTextChar)
{
    const struct {
        const char* what;
        int encoding;
        uint32_t ch;
        bool ok;
        Bytes bytes;
    } cases[] = {
        {"code page", -1, 0xE9, true, {0xE9}},
        {"code page euro", -1, 0x20AC, true, {0x80}},
        {"code page lacks it", -1, 0x4E00, true, {'?'}},
        {"code page replacement", -1, 0xFFFD, true, {'?'}},
        {"UTF-8 one byte", 0, 'A', true, {0x41}},
        {"UTF-8 two bytes", 0, 0xE9, true, {0xC3, 0xA9}},
        {"UTF-8 three bytes", 0, 0x20AC, true, {0xE2, 0x82, 0xAC}},
        {"UTF-8 lone low surrogate", 0, 0xDC00, true, {0xED, 0xB0, 0x80}},
        {"UTF-8 high surrogate", 0, 0xD800, false, {}},
        {"UTF-8 beyond UCS-2", 0, 0x1F600, true, {0xEF, 0xBF, 0xBD}},
        {"UTF-16 BE", 1, 0x20AC, true, {0x20, 0xAC}},
        {"UTF-16 LE", 2, 0x20AC, true, {0xAC, 0x20}},
        {"UTF-32", 3, 'A', false, {}},
    };
    for (const auto& c : cases) {
        File file = FileWith({});
        // The 0x1F600 row relies on a wchar_t wider than 16 bits, where the cast keeps the value
        // and the writer puts out U+FFFD as EF BF BD.
        EXPECT_EQ(WriteTextChar(file.get(), c.encoding, static_cast<wchar_t>(c.ch)), c.ok)
            << c.what;
        EXPECT_EQ(Contents(file.get()), c.bytes) << c.what;
    }
    EXPECT_FALSE(WriteTextChar(nullptr, 2, L'a'));
}

TEST(BomText, WriteText)
{
    const struct {
        const char* what;
        int encoding;
        std::wstring text;
        bool ok;
        // Includes the line feed that WriteText adds in the file's encoding. The pair D83D DE00 is
        // joined to U+1F600 and written as F0 9F 98 80. On refusal nothing may be written, not
        // even the valid 'a' before a final high surrogate.
        Bytes bytes;
    } cases[] = {
        {"UTF-16 LE", 2, L"abc", true, {'a', 0, 'b', 0, 'c', 0, 0x0A, 0}},
        {"UTF-16 BE", 1, Wide({'a', 0x20AC}), true, {0, 'a', 0x20, 0xAC, 0, 0x0A}},
        {"code page", -1, Wide({0xE9, 0x20AC}), true, {0xE9, 0x80, 0x0A}},
        {"code page lacks it", -1, Wide({0x4E00}), true, {'?', 0x0A}},
        {"UTF-8", 0, Wide({'a', 0x20AC}), true, {'a', 0xE2, 0x82, 0xAC, 0x0A}},
        {"UTF-8 pair", 0, Wide({0xD83D, 0xDE00}), true, {0xF0, 0x9F, 0x98, 0x80, 0x0A}},
        {"UTF-8 lone low", 0, Wide({0xDE00}), true, {0xED, 0xB8, 0x80, 0x0A}},
        {"UTF-8 ends in high surrogate", 0, Wide({'a', 0xD83D}), false, {}},
        {"empty line", 2, L"", true, {0x0A, 0}},
        {"UTF-32", 4, L"a", false, {}},
        {"reserved", 9, L"a", false, {}},
    };
    for (const auto& c : cases) {
        File file = FileWith({});
        EXPECT_EQ(WriteText(file.get(), c.encoding, c.text.c_str()), c.ok) << c.what;
        EXPECT_EQ(Contents(file.get()), c.bytes) << c.what;
    }
    File file = FileWith({});
    EXPECT_FALSE(WriteText(file.get(), 2, nullptr));
    EXPECT_FALSE(WriteText(nullptr, 2, L"a"));
}

TEST(BomText, WrittenFilesReadBackLineByLine)
{
    // The three non-ASCII characters exist in the code page as well as in UTF-16, so no encoding
    // in the loop has to replace one.
    const std::vector<std::wstring> lines = {L"first", Wide({0xE9, 0x20AC, 0x0153}), L"",
                                             L"last\r"};
    // UTF-8 is left out because ReadTextLine refuses it, although WriteText can write it.
    for (int encoding : {-1, 1, 2}) {
        SCOPED_TRACE(encoding);
        File file = FileWith({});
        ASSERT_TRUE(WriteBom(file.get(), encoding));
        for (const auto& line : lines) ASSERT_TRUE(WriteText(file.get(), encoding, line.c_str()));
        const Bytes first = Contents(file.get());

        // Contents left the file at its end. Detection starts from the beginning again and stops
        // behind the mark, which is where ReadLines has to start.
        EXPECT_EQ(DetectTextEncoding(file.get()), encoding);
        const std::vector<std::wstring> read = ReadLines(file.get(), encoding, 0);
        EXPECT_EQ(read, lines);

        // Writing what was read gives the same bytes.
        File again = FileWith({});
        ASSERT_TRUE(WriteBom(again.get(), encoding));
        for (const auto& line : read) ASSERT_TRUE(WriteText(again.get(), encoding, line.c_str()));
        EXPECT_EQ(Contents(again.get()), first);
    }
}

}  // namespace
