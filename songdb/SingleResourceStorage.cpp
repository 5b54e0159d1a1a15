/*
 * Keeps the name, place, source format and target format of one stored resource, the common base
 * for storages of different kinds. Apart from the copy constructor, construction resets the
 * fields, then passes the name through NormaliseName; a chunked item also supplies bank, position
 * and version, and the target format starts out equal to the source format.
 * SetTargetBankWithAttached can then switch the target to the format of a bank's product version,
 * and GetResourceHeader and GetChunkId describe the item from that target. The same fields fill
 * the rows of a text or SYLK table, and further helpers carry zero-terminated strings to and from
 * chunks.
 */
#include "songdb/SingleResourceStorage.h"

#include <iomanip>
#include <locale>
#include <string>

#include "platform/Chunk.h"
#include "platform/CodePageConverter.h"
#include "platform/ResourceHeader.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/SylkCells.h"

namespace Lumora {
namespace Ordivo {

namespace {

const int kCodePage1252 = 1252;

// What an item accessor answers for an item that does not exist.
const uint8_t kNoItemValue = 255;

// The flags byte of an item's chunk id, and the one that tells the writer
// that an item does not exist.
const uint8_t kItemChunkFlags = 0x18;
const uint8_t kNoItemFlags = 0x7F;

const wchar_t* const kEndOfLine = L"\r\n";
// The cells between the bars are 4, 16, 3, 3 and 18 characters wide plus a blank on each side,
// matching the setw values in WriteExportRow; change both together.
const wchar_t* const kExportTextHeader =
    L"| Num. |      Family      |  Bk | Pos |        Name        |";

// NormaliseName puts this in place of an empty name, so a name set through SetName is never empty.
const wchar_t* const kNoName = L"NoName";

// White space of the classic locale (blank, tab, CR, LF, VT, FF): names trim
// the same whatever locale the window layer sets for the process.
bool IsClassicSpace(wchar_t ch)
{
    // The classic locale lasts as long as the program, so a reference to its facet can be kept in
    // a static.
    static const std::ctype<wchar_t>& classic =
        std::use_facet<std::ctype<wchar_t>>(std::locale::classic());
    return classic.is(std::ctype_base::space, ch);
}

// Narrows a half-open range from both ends and keeps what is left: for two blanks, "ab" and a
// blank, begin is 2 and end is 4, so two characters stay. Text of blanks only ends with begin
// equal to end and becomes empty.
void TrimSpace(std::wstring& text)
{
    size_t begin = 0;
    while (begin < text.size() && IsClassicSpace(text[begin])) ++begin;
    size_t end = text.size();
    while (end > begin && IsClassicSpace(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
}

// UTF-16 stores a character above U+FFFF as a high unit followed by a low one, U+1F600 as D83D
// DE00. NormaliseName needs both tests to see whether its cut falls inside such a pair.
bool IsHighSurrogate(wchar_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool IsLowSurrogate(wchar_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

// Reads one typed value; false when the chunk has too few bytes left or the
// read moved nothing (a failed or non-leaf chunk), so loops always end.
template <typename T>
bool ReadTyped(CChunk& chunk, T& value)
{
    const uint32_t before = chunk.GetRemaining();
    // A chunk that is too short leaves value untouched and nothing is read.
    if (before < sizeof(T)) return false;
    chunk.Read(value);
    // The read must have used exactly sizeof(T) bytes: with 5 bytes remaining, a 16-bit value has
    // to leave 3.
    return chunk.HasFailed() == 0 && chunk.GetRemaining() + sizeof(T) == before;
}

}  // namespace

const wchar_t* const SingleResourceStorage::kExportDashLine =
    L"------------------------------------------------------------";

// ---------------------------------------------------------------------------
// Construction

SingleResourceStorage::SingleResourceStorage(uint8_t kindValue, const char* text, bool trim)
{
    // ResetFields has to run first, as it also clears kind and trimNames. trimNames must be set
    // before the name, because NormaliseName consults it. Bank, position and the chunk types stay
    // at 255 here.
    ResetFields();
    trimNames = trim;
    kind = kindValue;
    SetNameCP1252(text);
}

SingleResourceStorage::SingleResourceStorage(uint8_t kindValue, const std::wstring& text, bool trim)
{
    ResetFields();
    trimNames = trim;
    kind = kindValue;
    (void)SetName(text);  // the base part never refuses
}

SingleResourceStorage::SingleResourceStorage(const ChunkedFileReaderItem& item, bool trim)
{
    ResetFields();
    trimNames = trim;
    kind = item.header.key.kind;
    bank = item.header.key.bank;
    position = item.header.key.position;
    std::wstring text;
    // A header whose name cannot be converted yields an empty text, which SetName turns into
    // "NoName".
    if (!item.header.GetNameW(text)) text.clear();
    (void)SetName(text);  // the base part never refuses
    // Version goes in the high byte and release in the low byte: version 7, release 2 gives
    // 0x0702.
    const uint16_t versionRelease =
        static_cast<uint16_t>((item.GetVersion() << 8) | item.GetRelease());
    sourceVersionRelease = versionRelease;
    // Until a target is chosen, the item keeps the format it was read in.
    targetVersionRelease = versionRelease;
    // The reader marks every item whose chunk carried a "VQ" block (expanded,
    // or kept byte for byte when raw) with a valid block.
    compressed = item.blockValid != 0;
    raw = item.raw;
    // Without a valid chunk both chunk types keep the 255 from ResetFields.
    if (item.IsValid()) {
        sourceChunkType = item.GetChunk()->GetHeader().id[0];
        targetChunkType = sourceChunkType;
    }
}

// The copy points to the same target bank as the original and takes over its modified flag and
// trimming rule as well.
SingleResourceStorage::SingleResourceStorage(const SingleResourceStorage& other)
    : name(other.name), kind(other.kind), bank(other.bank), position(other.position),
      sourceChunkType(other.sourceChunkType), sourceVersionRelease(other.sourceVersionRelease),
      compressed(other.compressed), raw(other.raw), targetChunkType(other.targetChunkType),
      targetVersionRelease(other.targetVersionRelease), compressible(other.compressible),
      reservedFlag(other.reservedFlag), placeholder(other.placeholder),
      targetBank(other.targetBank), trimNames(other.trimNames), modified(other.modified)
{}

SingleResourceStorage::~SingleResourceStorage() = default;

// 255 stands for "not set" in bank, position and chunk type. The packed 0x00FF reads back as
// version 0, release 255.
void SingleResourceStorage::ResetFields()
{
    name = L"(empty)";
    kind = kKindNone;
    bank = 255;
    position = 255;
    sourceChunkType = 255;
    sourceVersionRelease = 0x00FF;
    compressed = false;
    raw = false;
    targetChunkType = 255;
    targetVersionRelease = 0x00FF;
    compressible = true;
    reservedFlag = 1;
    placeholder = false;
    targetBank = nullptr;
    trimNames = false;
    modified = false;
}

// ---------------------------------------------------------------------------
// Identity

std::wstring SingleResourceStorage::NormaliseName(const std::wstring& text) const
{
    // A name that trimming empties (blanks only) is as empty as no name.
    std::wstring result = text;
    // Trimming comes before the test for empty, so that blanks alone also become "NoName", and
    // before the length check, so that outer blanks do not use up the permitted length.
    if (trimNames) TrimSpace(result);
    if (result.empty()) result = kNoName;
    if (result.size() > kMaxNameLength) {
        // The cut never separates the two units of a surrogate pair: a lone
        // half could not be written and read back.
        size_t length = kMaxNameLength;
        // result[length] exists because the size is above the limit here. When a pair straddles
        // the cut, the whole pair goes and the name ends one unit below the limit.
        if (IsHighSurrogate(result[length - 1]) && IsLowSurrogate(result[length])) --length;
        result.resize(length);
        // What the cut leaves starts with the first non-blank of the
        // trimmed name, so trimming again never empties it.
        if (trimNames) TrimSpace(result);
    }
    return result;
}

bool SingleResourceStorage::SetName(const std::wstring& text)
{
    // The raw text is compared, not its normalised form. With trimming on and the name "Piano",
    // setting "Piano" plus a blank stores the same name again but still sets modified.
    if (text != name) {
        name = NormaliseName(text);
        modified = true;
    }
    return true;
}

// The item number is ignored here; a derived class that spreads over several items overrides this
// to name each one.
std::wstring SingleResourceStorage::GetName(int) const { return name; }

bool SingleResourceStorage::HasName(const std::wstring& text) const { return name == text; }

uint8_t SingleResourceStorage::GetKind(int) const { return kind; }

uint8_t SingleResourceStorage::GetBank(int) const { return bank; }

uint8_t SingleResourceStorage::GetPosition(int) const { return position; }

// Accepts the full byte range and leaves modified as it is; SetPosition does the same.
bool SingleResourceStorage::SetBank(uint8_t value)
{
    bank = value;
    return true;
}

bool SingleResourceStorage::SetPosition(uint8_t value)
{
    position = value;
    return true;
}

std::wstring SingleResourceStorage::GetLocationText() const
{
    // Both numbers are shown counting from 1: bank 0, position 4 reads "1-5". The sum is wider
    // than a byte, so an unset 255 reads 256 instead of wrapping to 0.
    return std::to_wstring(static_cast<unsigned>(bank) + 1) + L"-" +
           std::to_wstring(static_cast<unsigned>(position) + 1);
}

std::wstring SingleResourceStorage::GetKindName() const
{
    switch (kind) {
    case kKindStyle: return L"Style";
    case kKindGlobal: return L"Global";
    case kKindSound: return L"Sound";
    case kKindPCMInfo: return L"PCM info";
    case kKindPCMData: return L"PCM data";
    case kKindStylePerformance: return L"Style perf.";
    case kKindTuneDeckEntry: return L"TuneDeck Song";
    case kKindTuneDeckList: return L"TuneDeck List";
    // Kinds without a case of their own, kKindNone among them, end up here.
    default: return L"<unknown>";
    }
}

int SingleResourceStorage::GetItemCount() const { return 1; }

void SingleResourceStorage::GetResourceHeader(CResourceHeader& out, int item) const
{
    // Without a target bank, or with a bank that has no owner, the header is built with index
    // format 0, release 0.
    uint8_t formatVersion = 0;
    uint8_t formatRelease = 0;
    if (const CProductVersion* version = GetTargetProductVersion()) {
        version->GetIndexFormat(formatVersion, formatRelease);
    }
    // Assigning a fresh header drops whatever out held before; the fields below are then filled
    // through the item accessors, so per-item overrides of GetName and GetBank take effect.
    out = CResourceHeader(formatVersion, formatRelease);
    out.key.kind = GetKind(item);
    out.key.bank = GetBank(item);
    out.key.position = GetPosition(item);
    out.SetNameW(GetName(item));
    out.itemVersion = GetTargetVersion(item);
    out.itemRelease = GetTargetRelease(item);
}

void SingleResourceStorage::GetChunkId(uint8_t out[4], int item) const
{
    if (item < 0 || item >= GetItemCount()) {
        // Only the flags byte is written for an item that does not exist. The other three bytes
        // keep the caller's values, so the flags must be checked before they are used.
        out[3] = kNoItemFlags;
        return;
    }
    out[0] = GetTargetChunkType(item);
    out[1] = GetTargetVersion(item);
    out[2] = GetTargetRelease(item);
    out[3] = kItemChunkFlags;
}

// ---------------------------------------------------------------------------
// Source

uint8_t SingleResourceStorage::GetSourceChunkType() const { return sourceChunkType; }

uint16_t SingleResourceStorage::GetSourceVersionRelease() const { return sourceVersionRelease; }

uint8_t SingleResourceStorage::GetSourceVersion() const
{
    return static_cast<uint8_t>(sourceVersionRelease >> 8);
}

uint8_t SingleResourceStorage::GetSourceRelease() const
{
    return static_cast<uint8_t>(sourceVersionRelease & 0xFF);
}

bool SingleResourceStorage::IsCompressed() const { return compressed; }

bool SingleResourceStorage::IsRaw() const { return raw; }

std::wstring SingleResourceStorage::GetVersionText() const
{
    // Shows the source version, not the target: 0x0702 gives "v=7, r=2".
    return L"v=" + std::to_wstring(static_cast<unsigned>(GetSourceVersion())) + L", r=" +
           std::to_wstring(static_cast<unsigned>(GetSourceRelease()));
}

// ---------------------------------------------------------------------------
// Target

CBank* SingleResourceStorage::GetTargetBank() const { return targetBank; }

// Stores the pointer only; the target chunk type and version stay as they were. The destructor
// does not delete the bank, so it has to outlive its use here.
void SingleResourceStorage::SetTargetBank(CBank* value) { targetBank = value; }

CProductVersion* SingleResourceStorage::GetTargetProductVersion() const
{
    // The product version is reached through the bank on each call and is not stored, so a new
    // target bank takes effect at once. GetTargetProduct goes one owner further; a null on the way
    // gives null.
    const CBank* target = GetTargetBank();
    return target != nullptr ? target->GetOwner() : nullptr;
}

CProduct* SingleResourceStorage::GetTargetProduct() const
{
    const CProductVersion* version = GetTargetProductVersion();
    return version != nullptr ? version->GetOwner() : nullptr;
}

uint8_t SingleResourceStorage::GetTargetChunkType(int) const { return targetChunkType; }

uint8_t SingleResourceStorage::GetTargetVersion(int) const
{
    return static_cast<uint8_t>(targetVersionRelease >> 8);
}

uint8_t SingleResourceStorage::GetTargetRelease(int) const
{
    return static_cast<uint8_t>(targetVersionRelease & 0xFF);
}

// Numbers the items of a storage and its attached one as a single run: item 0 is the storage
// itself, item n is the attached storage's item n - 1. With two attached items, item 2 asks for
// attached item 1, while item 3 and negative numbers give 255.
uint8_t SingleResourceStorage::OwnOrAttachedItem(int item, uint8_t own,
                                                 const SingleResourceStorage* attached,
                                                 uint8_t (SingleResourceStorage::*get)(int) const)
{
    if (item == 0) return own;
    if (attached && item >= 1 && item - 1 < attached->GetItemCount())
        return (attached->*get)(item - 1);
    return kNoItemValue;
}

void SingleResourceStorage::SetTargetBankWithAttached(
    CBank* bank, uint8_t chunkType, const SChunkFormat& (CProductVersion::*format)() const,
    SingleResourceStorage* attached)
{
    // The qualified name bypasses virtual dispatch. A derived SetTargetBank that calls this helper
    // would otherwise be entered again without end.
    SingleResourceStorage::SetTargetBank(bank);
    // A refused chunk type or version leaves the one held: the bank is set
    // either way, and writing checks the target it finds.
    if (bank != nullptr) {
        (void)SetTargetChunkType(chunkType);
        // A bank without an owner changes the chunk type but leaves the target version alone.
        if (const CProductVersion* version = bank->GetOwner()) {
            // The member pointer lets each caller pick which of the version's chunk formats
            // applies. A version and release of -1 both narrow to 255, a pair that
            // SetTargetVersion refuses, so the held version stays.
            const SChunkFormat& target = (version->*format)();
            (void)SetTargetVersion(static_cast<uint8_t>(target.version),
                                   static_cast<uint8_t>(target.release));
        }
    } else {
        (void)SetTargetChunkType(GetSourceChunkType());
        (void)SetTargetVersion(GetSourceVersion(), GetSourceRelease());
    }
    // The attached storage gets the same bank, or null, and works out its own target format from
    // it.
    if (attached) attached->SetTargetBank(bank);
}

bool SingleResourceStorage::IsCompressible() const { return compressible; }

uint8_t SingleResourceStorage::GetReservedFlag() const { return reservedFlag; }

void SingleResourceStorage::SetCompressible(bool value) { compressible = value; }

void SingleResourceStorage::SetReservedFlag(uint8_t value) { reservedFlag = value; }

bool SingleResourceStorage::IsPlaceholder() const { return placeholder; }

void SingleResourceStorage::ClearModified() { modified = false; }

bool SingleResourceStorage::SetSourceChunkType(uint8_t value)
{
    sourceChunkType = value;
    return true;
}

bool SingleResourceStorage::SetSourceVersion(uint8_t version, uint8_t release)
{
    sourceVersionRelease = static_cast<uint16_t>((version << 8) | release);
    return true;
}

bool SingleResourceStorage::SetTargetChunkType(uint8_t value)
{
    targetChunkType = value;
    return true;
}

bool SingleResourceStorage::SetTargetVersion(uint8_t version, uint8_t release)
{
    // Only the pair 255, 255 is refused, leaving the earlier target in force; 255 in just one of
    // the two is accepted.
    if (version == 255 && release == 255) return false;
    targetVersionRelease = static_cast<uint16_t>((version << 8) | release);
    return true;
}

// ---------------------------------------------------------------------------
// Export table

void SingleResourceStorage::WriteSylkNumber(std::wostream& out, int column, int row, long value,
                                            const wchar_t* suffix)
{
    WriteSylkNumberCell(out, column, row, value, suffix);
}

void SingleResourceStorage::WriteSylkText(std::wostream& out, int column, int row,
                                          const std::wstring& text)
{
    WriteSylkTextCell(out, column, row, text);
}

void SingleResourceStorage::WriteExportHeader(EExportFormat format, int row,
                                              std::wostream& out) const
{
    // The row number matters to SYLK alone, where cells carry their position; text output just
    // appends lines. Any other format writes nothing.
    if (format == kExportText) {
        out << kExportDashLine << kEndOfLine << kExportTextHeader << kEndOfLine << kExportDashLine
            << kEndOfLine;
    } else if (format == kExportSylk) {
        const wchar_t* const titles[] = {L"Num.", L"Family", L"Bk.", L"Pos.", L"Name"};
        for (int column = 1; column <= 5; ++column)
            WriteSylkText(out, column, row, titles[column - 1]);
        // Each SYLK record gives first column, last column and width in characters: "F;W2 2 20"
        // makes column 2 twenty wide.
        for (const wchar_t* width :
             {L"F;W1 1 5", L"F;W2 2 20", L"F;W3 3 5", L"F;W4 4 5", L"F;W5 5 20"})
            WriteSylkRecord(out, width);
    }
}

void SingleResourceStorage::WriteExportRow(EExportFormat format, int row, int number,
                                           std::wostream& out) const
{
    if (format == kExportText) {
        // Each column sets its own alignment, whatever an earlier row left;
        // numbers are formatted here, so the stream's locale adds no grouping.
        out << std::setfill(L' ');
        // setw holds for one insertion only, so it is repeated before each cell. It pads but never
        // cuts: number 7 gives "|    7 |", while a name above 18 characters pushes the closing bar
        // to the right.
        out << L"| " << std::right << std::setw(4) << std::to_wstring(number);
        out << L" | " << std::right << std::setw(16) << GetKindName();
        // Bank and position are printed as stored, counting from 0, unlike in GetLocationText.
        out << L" | " << std::right << std::setw(3) << std::to_wstring(bank);
        out << L" | " << std::right << std::setw(3) << std::to_wstring(position);
        out << L" | " << std::left << std::setw(18) << GetName(0);
        out << L" |" << kEndOfLine;
    } else if (format == kExportSylk) {
        WriteSylkNumber(out, 1, row, number);
        WriteSylkText(out, 2, row, GetKindName());
        WriteSylkNumber(out, 3, row, bank, L" ");
        WriteSylkNumber(out, 4, row, position, L" ");
        WriteSylkText(out, 5, row, GetName(0));
    }
}

void SingleResourceStorage::WriteExportFooter(EExportFormat format, int, std::wostream& out) const
{
    if (format == kExportText) out << kExportDashLine << kEndOfLine;
}

// ---------------------------------------------------------------------------
// Non-virtual helpers

void SingleResourceStorage::CopyInfoFrom(const SingleResourceStorage& other)
{
    // Read everything first: other may be this storage.
    const std::wstring otherName = other.GetName(0);
    // Values come through the accessors, so what a derived class answers for item 0 is what gets
    // copied. Kind and trimNames are not taken over: this storage keeps its own.
    const uint8_t otherBank = other.GetBank(0);
    const uint8_t otherPosition = other.GetPosition(0);
    const uint8_t otherSourceType = other.GetSourceChunkType();
    const uint16_t otherSourceVersion = other.GetSourceVersionRelease();
    const bool otherCompressed = other.IsCompressed();
    const bool otherRaw = other.IsRaw();
    const uint8_t otherTargetType = other.GetTargetChunkType(0);
    const uint16_t otherTargetVersion =
        static_cast<uint16_t>((other.GetTargetVersion(0) << 8) | other.GetTargetRelease(0));
    const bool otherCompressible = other.IsCompressible();
    const uint8_t otherReserved = other.GetReservedFlag();
    const bool otherPlaceholder = other.IsPlaceholder();
    CBank* const otherTargetBank = other.GetTargetBank();

    (void)SetName(otherName);  // the other storage's name passed the same rules
    bank = otherBank;
    position = otherPosition;
    sourceChunkType = otherSourceType;
    sourceVersionRelease = otherSourceVersion;
    compressed = otherCompressed;
    raw = otherRaw;
    targetChunkType = otherTargetType;
    // Assigned directly, because SetTargetVersion would refuse a pair of 255s and the copy would
    // then differ from the other storage.
    targetVersionRelease = otherTargetVersion;
    compressible = otherCompressible;
    reservedFlag = otherReserved;
    placeholder = otherPlaceholder;
    targetBank = otherTargetBank;
    // Set explicitly, since SetName leaves the flag alone when both names are already equal.
    modified = true;
}

bool SingleResourceStorage::SetNameCP1252(const char* text)
{
    std::wstring wide;
    // The default code page is always known; undefined bytes become U+FFFD.
    (void)CCodePageConverter::GetInstance().CodePageToWideZ(text, wide, true);
    return SetName(wide);
}

std::string SingleResourceStorage::GetNameUTF8(int item) const
{
    const std::wstring text = GetName(item);
    std::string out;
    WideToUtf8Text(text.data(), text.size(), out);
    return out;
}

std::string SingleResourceStorage::GetNameCP1252() const
{
    // Converts the stored name itself, whereas GetNameUTF8 asks GetName and so follows overrides
    // and the item number.
    std::string out;
    // Characters the page lacks become '?'.
    (void)CCodePageConverter::GetInstance().WideToCodePage(
        name.data(), static_cast<uint32_t>(name.size()), kCodePage1252, out, true);
    return out;
}

// ---------------------------------------------------------------------------
// Chunk texts

uint32_t SingleResourceStorage::ReadCP1252String(CChunk& chunk, std::wstring& out)
{
    // The result counts the bytes before the terminator, not the characters in out: a byte the
    // converter cannot map is counted but adds nothing. The terminator is consumed without being
    // counted, so "AB" and a zero use 3 bytes and return 2. A chunk that ends or fails first also
    // ends the text.
    out.clear();
    const CCodePageConverter& converter = CCodePageConverter::GetInstance();
    uint32_t count = 0;
    unsigned char byte = 0;
    while (ReadTyped(chunk, byte)) {
        if (byte == 0) break;
        ++count;
        wchar_t ch = 0;
        if (converter.CodePageCharToWide(byte, kCodePage1252, ch)) out.push_back(ch);
    }
    return count;
}

// Works like ReadCP1252String in 16-bit units; both halves of a surrogate pair count. Five bytes
// holding two nonzero units return 2 and leave one byte.
uint32_t SingleResourceStorage::ReadUTF16String(CChunk& chunk, std::wstring& out)
{
    out.clear();
    uint32_t count = 0;
    unsigned short unit = 0;
    // A last odd byte holds no whole unit and is left unread.
    while (ReadTyped(chunk, unit)) {
        if (unit == 0) break;
        ++count;
        out.push_back(static_cast<wchar_t>(unit));
    }
    return count;
}

bool SingleResourceStorage::WriteCP1252String(CChunk& chunk, const std::wstring& text)
{
    const CCodePageConverter& converter = CCodePageConverter::GetInstance();
    for (wchar_t ch : text) {
        uint8_t byte = 0;
        // Characters missing from the page are skipped, with no '?' as in GetNameCP1252, so fewer
        // bytes than text.size() + 1 may be written.
        if (converter.WideCharToCodePage(ch, kCodePage1252, byte))
            chunk.Write(static_cast<unsigned char>(byte));
    }
    chunk.Write(static_cast<unsigned char>(0));
    // Failure is asked for once, after the terminator, and covers the text as a whole.
    return chunk.HasFailed() == 0;
}

bool SingleResourceStorage::WriteUTF16String(CChunk& chunk, const std::wstring& text)
{
    for (wchar_t ch : text) {
        // Wide text holds 16-bit units; anything wider is not a character
        // this system keeps.
        const uint32_t value = static_cast<uint32_t>(ch);
        chunk.Write(static_cast<unsigned short>(value > 0xFFFF ? 0xFFFD : value));
    }
    // The zero unit is what ReadUTF16String stops at. Two characters thus take 6 bytes, and a zero
    // inside the text would end it early on reading.
    chunk.Write(static_cast<unsigned short>(0));
    return chunk.HasFailed() == 0;
}

// Sends the text through the code page and back, so that it holds only what the page can store.
// With page 1252 a Greek capital omega comes back as '?'.
void SingleResourceStorage::FitToCodePage(std::wstring& text, int codePage)
{
    const CCodePageConverter& converter = CCodePageConverter::GetInstance();
    // A code page the converter does not know leaves the text as it is.
    if (converter.FindTable(codePage) < 0) return;
    // The narrow copy holds the whole content by the second conversion, so text can serve as its
    // output.
    std::string narrow;
    // Dropping what the page lacks is the point ('?' on the way there).
    (void)converter.WideToCodePage(text.data(), static_cast<uint32_t>(text.size()), codePage,
                                   narrow, true);
    // The text came back from this page: nothing to lose.
    (void)converter.CodePageToWide(reinterpret_cast<const uint8_t*>(narrow.data()),
                                   static_cast<uint32_t>(narrow.size()), codePage, text, true);
}

}  // namespace Ordivo
}  // namespace Lumora
