// Reads arbitrary bytes as a text file with a byte-order mark: detects the
// encoding, reads every line (whole, and cut to a short maximum), writes the
// lines to a new file in the same encoding and reads them back: 16-bit text
// must come back unit for unit, code-page text must be stable after one
// pass.
#include "platform/BomText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Lines per file; more only slow the run down.
constexpr size_t kMaxLines = 4096;

void Check(bool condition)
{
    if (!condition) std::abort();
}

std::vector<std::wstring> ReadLines(FILE* file, int encoding, uint32_t maxCount)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    while (lines.size() < kMaxLines && ReadTextLine(file, encoding, maxCount, line)) {
        Check(maxCount == 0 || line.size() < maxCount);
        lines.push_back(line);
    }
    return lines;
}

// The lines written to a new file with the mark of the encoding; the file
// is left at its start.
FILE* WriteLines(int encoding, const std::vector<std::wstring>& lines)
{
    FILE* file = std::tmpfile();
    if (!file) return nullptr;
    Check(WriteBom(file, encoding));
    for (const std::wstring& line : lines) {
        // A line cannot hold a zero unit through the C text of WriteText.
        if (line.find(L'\0') != std::wstring::npos) {
            for (wchar_t ch : line) Check(WriteTextChar(file, encoding, ch));
            Check(WriteTextChar(file, encoding, L'\n'));
        } else {
            Check(WriteText(file, encoding, line.c_str()));
        }
    }
    std::rewind(file);
    return file;
}

void RoundTrip(int encoding, const std::vector<std::wstring>& lines)
{
    FILE* file = WriteLines(encoding, lines);
    if (!file) return;
    const int detected = DetectTextEncoding(file);
    // Text that happens to start like a mark is read as that encoding.
    if (detected == encoding) {
        const std::vector<std::wstring> back = ReadLines(file, encoding, 0);
        if (encoding != TextEncodingCodePage) {
            Check(back == lines);
        } else if (lines.size() < kMaxLines) {
            std::fclose(file);
            file = WriteLines(encoding, back);
            if (!file) return;
            Check(DetectTextEncoding(file) == encoding);
            Check(ReadLines(file, encoding, 0) == back);
        }
    }
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    // The input read in place: a stream over a copy of its bytes.
    std::vector<uint8_t> bytes(data, data + size);
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!file) return 0;
    const int encoding = DetectTextEncoding(file);
    Check(encoding >= TextEncodingCodePage && encoding <= TextEncodingUtf32LE);
    Check(std::ftell(file) == BomSize(encoding));
    const long start = std::ftell(file);

    const std::vector<std::wstring> lines = ReadLines(file, encoding, 0);
    const bool readable = encoding == TextEncodingCodePage || encoding == TextEncodingUtf16BE ||
                          encoding == TextEncodingUtf16LE;
    Check(readable || lines.empty());
    std::fseek(file, start, SEEK_SET);
    ReadLines(file, encoding, 1 + data[0] % 7);
    std::fseek(file, start, SEEK_SET);
    wchar_t ch = 0;
    while (ReadTextChar(file, encoding, ch)) {}
    std::fclose(file);

    if (readable && lines.size() < kMaxLines) RoundTrip(encoding, lines);
    return 0;
}
