/*
 * Formats songs as a framed fixed-width table and encodes it into a file. The free functions build
 * the lines as wide strings, and CTextExportWriter turns each character into two bytes. A complete
 * export runs Open, WriteTextExportHead, a rule and a row for each entry, WriteTextExportTail,
 * then Close. The writing calls return nothing, so a failed write shows only in the result of
 * Close.
 */
#include "app/TextExport.h"

#include "songdb/SingleTDSongStorage.h"

namespace {

// The writer's buffer: 512 characters of two bytes.
constexpr size_t kBufferBytes = 512 * 2;
constexpr wchar_t kReplacement = 0xFFFD;
constexpr wchar_t kByteOrderMark = 0xFEFF;

const wchar_t* const kColumnHeads =
    L"| Num. |     Song Title     |        Genre         |        Artist        |Tempo| Meter |  Key  | MTr.|";

enum class EAlign { Left, Right };

std::wstring Pad(const std::wstring& text, size_t width, EAlign align)
{
    if (text.size() >= width) return text;
    const std::wstring blanks(width - text.size(), L' ');
    return align == EAlign::Left ? text + blanks : blanks + text;
}

// A bar, the text centred in the inner columns (the left side gets the
// extra blank), a bar.
std::wstring Banner(const std::wstring& text, size_t left)
{
    // left plus the text must fit in the 101 inner columns, because right is unsigned and would
    // wrap to a huge count.
    const size_t inner = kTextExportWidth - 2;
    const size_t right = inner - left - text.size();
    return L"|" + std::wstring(left, L' ') + text + std::wstring(right, L' ') + L"|";
}

}  // namespace

CTextExportWriter::~CTextExportWriter()
{
    // Closing here reports no error; a caller that needs the outcome calls Close first.
    if (file) std::fclose(file);
}

bool CTextExportWriter::Open(const std::string& path)
{
    if (file) return false;
    // Clearing the flag lets a closed writer be used again after a failed export.
    failed = false;
    // Binary mode keeps the CR LF pairs and the two-byte units free of newline translation.
    file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // setvbuf has to come before any other operation on the stream.
    if (std::setvbuf(file, nullptr, _IOFBF, kBufferBytes) != 0) {
        std::fclose(file);
        file = nullptr;
        return false;
    }
    return true;
}

void CTextExportWriter::Write(const std::wstring& text)
{
    for (wchar_t unit : text) {
        if (!file || failed) return;
        const uint32_t code =
            static_cast<uint32_t>(unit) > 0xFFFF ? kReplacement : static_cast<uint32_t>(unit);
        // Low byte first: the mark 0xFEFF goes out as FF FE.
        const unsigned char bytes[2] = {static_cast<unsigned char>(code & 0xFF),
                                        static_cast<unsigned char>((code >> 8) & 0xFF)};
        if (std::fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes) failed = true;
    }
}

void CTextExportWriter::WriteLine(const std::wstring& text)
{
    Write(text);
    Write(L"\r\n");
}

bool CTextExportWriter::Close()
{
    if (!file) return false;
    if (std::ferror(file)) failed = true;
    // Buffered bytes may reach the file only now, so a full disk can first show here.
    if (std::fclose(file) != 0) failed = true;
    // fclose ends the stream even when it fails, so the pointer is dropped either way and the
    // destructor cannot close it twice.
    file = nullptr;
    return !failed;
}

std::wstring TextExportRule(wchar_t c) { return std::wstring(kTextExportWidth, c); }

std::wstring TextExportRow(const Lumora::Ordivo::SingleTDSongStorage& entry)
{
    const int transpose = entry.GetMasterTranspose();
    const std::wstring transposeText =
        transpose > 0 ? L"+" + std::to_wstring(transpose) : std::to_wstring(transpose);
    // The widths add up to 78; seven separators of 3 and the two edges of 2 make 103, the frame's
    // width.
    const std::wstring columns[] = {
        Pad(entry.GetSelNrText(), 4, EAlign::Right),
        Pad(entry.GetName(0), 18, EAlign::Left),
        Pad(entry.GetGenre(), 20, EAlign::Left),
        Pad(entry.GetArtist(), 20, EAlign::Left),
        Pad(std::to_wstring(static_cast<unsigned>(entry.GetTempo())), 3, EAlign::Right),
        Pad(entry.GetMeterText(), 5, EAlign::Right),
        Pad(entry.GetKeyText(), 5, EAlign::Right),
        Pad(transposeText, 3, EAlign::Right),
    };
    std::wstring row = L"| ";
    for (size_t i = 0; i < sizeof columns / sizeof columns[0]; ++i) {
        if (i > 0) row += L" | ";
        row += columns[i];
    }
    return row + L" |";
}

void WriteTextExportHead(CTextExportWriter& out)
{
    // The mark must be the file's first unit, so nothing may be written before the head.
    out.Write(std::wstring(1, kByteOrderMark));
    out.WriteLine(TextExportRule(L'='));
    const std::wstring maker = L"LUMO Arvoline";
    const size_t blanks = kTextExportWidth - 2 - maker.size();
    out.WriteLine(Banner(maker, blanks - blanks / 2));  // centred
    out.WriteLine(Banner(L"TuneDeck List", 45));
    out.WriteLine(TextExportRule(L'='));
    out.WriteLine(L"");
    out.WriteLine(TextExportRule(L'-'));
    out.WriteLine(kColumnHeads);
    out.WriteLine(TextExportRule(L'-'));
    out.WriteLine(L"");
}

void WriteTextExportTail(CTextExportWriter& out, size_t count)
{
    out.WriteLine(TextExportRule(L'-'));
    out.WriteLine(L"");
    out.WriteLine(TextExportRule(L'-'));
    out.WriteLine(L"|" + std::wstring(38, L' ') + L"Total number of songs: " +
                  Pad(std::to_wstring(count), 4, EAlign::Right) + std::wstring(36, L' ') + L"|");
    out.WriteLine(TextExportRule(L'-'));
    out.WriteLine(L"");
    out.WriteLine(L"");
    out.WriteLine(L"-- End of file --");
}

std::wstring TextExportFileName(const std::wstring& name)
{
    std::wstring base = name;
    for (wchar_t& c : base)
        if (c == L'/' || c == L'\\') c = L'_';
    // Only the last dot counts: "Gig 1/2.v3.TDL" becomes "Gig 1_2.v3.txt".
    const size_t dot = base.rfind(L'.');
    if (dot != std::wstring::npos) base.erase(dot);
    return base + L".txt";
}
