// The text export of the book or of one custom list: a framed table for
// printing or reading elsewhere.
//
// The file is UTF-16 little-endian with the byte-order mark (FF FE); every
// character, blanks and frame included, is one 16-bit unit, lines end with
// CR LF. Every frame line is kTextExportWidth characters:
//
//   ======...======                      double rule
//   |   LUMO Arvoline   |                banner, centred
//   |   TuneDeck List   |
//   ======...======
//                                        empty line
//   ------...------                      single rule
//   | Num. |     Song Title     | ... |  column heads
//   ------...------
//
//   then per entry a single rule and its row, then a single rule, an empty
//   line, a single rule, the total line, a single rule, two empty lines and
//   "-- End of file --".
//
// A row is "| " + the columns joined by " | " + " |": selection number
// (right, 4), name (left, 18), genre and artist (left, 20 each), tempo
// (right, 3), meter and key (right, 5 each), master transpose (right, 3,
// signed unless 0). A longer text is written whole and the line grows.
#pragma once

#include <cstdio>
#include <string>

namespace Lumora {
namespace Ordivo {
class SingleTDSongStorage;
}  // namespace Ordivo
}  // namespace Lumora

constexpr size_t kTextExportWidth = 103;

// Writes text as 16-bit little-endian units into a file through a buffer of
// 512 characters. Failure is sticky: once a write fails, nothing more is
// written and Close reports it.
class CTextExportWriter {
public:
    CTextExportWriter() = default;
    ~CTextExportWriter();
    CTextExportWriter(const CTextExportWriter&) = delete;
    CTextExportWriter& operator=(const CTextExportWriter&) = delete;

    // Creates (or empties) the file. False, and nothing left open, when the
    // file or its buffer cannot be made.
    [[nodiscard]] bool Open(const std::string& path);
    bool IsOpen() const { return file != nullptr; }
    // Units above U+FFFF are written as U+FFFD.
    void Write(const std::wstring& text);
    // The text, then CR LF.
    void WriteLine(const std::wstring& text);
    // True when every write and the close itself succeeded.
    [[nodiscard]] bool Close();

private:
    FILE* file = nullptr;
    bool failed = false;
};

// A line of kTextExportWidth copies of the character.
std::wstring TextExportRule(wchar_t c);
// The entry's row.
std::wstring TextExportRow(const Lumora::Ordivo::SingleTDSongStorage& entry);
// The byte-order mark and the lines up to the empty line after the heads.
void WriteTextExportHead(CTextExportWriter& out);
// The closing lines with the number of exported entries.
void WriteTextExportTail(CTextExportWriter& out, size_t count);

// The file name an export suggests: the name with its extension (after its
// last dot, when it has one) replaced by "txt". "/" and "\" become "_", so
// the name never reaches into another folder.
std::wstring TextExportFileName(const std::wstring& name);
