// The in-memory form of every resource read from or written to a chunked
// resource file: its identity (kind, name, bank, position), the chunk type,
// version and release it was read with (source) and will be written with
// (target), a few flags, the target bank of the product database and the
// modified mark.
//
// A storage may stand for more than one chunk item (an entry or a style
// carries its style performance as further items), so every per-item
// operation takes an item index; 0 is the storage's own item.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class CChunk;
class CResourceHeader;

namespace Lumora {
namespace Ordivo {

class CBank;
class CProduct;
class CProductVersion;
class ChunkedFileReaderItem;
struct SChunkFormat;

// Resource kinds, shared with the identity headers.
enum EResourceKind : uint8_t {
    kKindSinglePerformance = 1,
    kKindStyle = 2,
    kKindGlobal = 3,
    kKindSound = 4,
    kKindPCMInfo = 5,
    kKindPCMData = 6,
    kKindStylePerformance = 7,
    kKindPad = 9,
    kKindTuneDeckEntry = 11,
    kKindTuneDeckList = 12,
    kKindVPPreset = 15,
    kKindNone = 255,
};

// Export table formats.
enum EExportFormat : int { kExportText = 0, kExportSylk = 1 };

class SingleResourceStorage {
public:
    // Longest name kept.
    static constexpr size_t kMaxNameLength = 17;

    // A narrow name in code page 1252.
    SingleResourceStorage(uint8_t kind, const char* name, bool trimNames);
    SingleResourceStorage(uint8_t kind, const std::wstring& name, bool trimNames);
    // Identity, versions and flags of an item read from a file.
    SingleResourceStorage(const ChunkedFileReaderItem& item, bool trimNames);
    SingleResourceStorage(const SingleResourceStorage& other);
    SingleResourceStorage& operator=(const SingleResourceStorage&) = delete;

    virtual SingleResourceStorage* Clone() const = 0;
    virtual ~SingleResourceStorage();

    // Stores and normalises a name that differs from the stored one and sets
    // the modified mark; always true.
    [[nodiscard]] virtual bool SetName(const std::wstring& text);
    virtual std::wstring GetName(int item) const;
    // Whether GetName(0) equals text, without copying the name where it is
    // the stored one.
    virtual bool HasName(const std::wstring& text) const;
    virtual uint8_t GetKind(int item) const;
    virtual uint8_t GetBank(int item) const;
    virtual uint8_t GetPosition(int item) const;
    // Renumbering is not an edit: neither setter touches the modified mark.
    [[nodiscard]] virtual bool SetBank(uint8_t value);
    [[nodiscard]] virtual bool SetPosition(uint8_t value);
    // "bank+1-position+1".
    virtual std::wstring GetLocationText() const;
    virtual std::wstring GetKindName() const;
    virtual int GetItemCount() const;
    // The identity header of an item, in the target's INDEX format.
    virtual void GetResourceHeader(CResourceHeader& out, int item) const;
    // Type, version, release and flags of an item's chunk; flags 0x7F for an
    // item that does not exist.
    virtual void GetChunkId(uint8_t out[4], int item) const;
    // Writes an item's content into the chunk created for it; a failure may
    // leave a message. The writer calls it once per item for each file or
    // image it writes, never again to rewrite the same file, and it may build
    // the chunk in memory rather than in the file. A false answer means the
    // storage refuses the item: the writer leaves the item out of that file
    // and reports it; failures of the file itself are the writer's to report.
    [[nodiscard]] virtual bool WriteItem(CChunk& chunk, int item, std::wstring& message) = 0;
    virtual uint8_t GetSourceChunkType() const;
    virtual uint16_t GetSourceVersionRelease() const;
    virtual uint8_t GetSourceVersion() const;
    virtual uint8_t GetSourceRelease() const;
    virtual bool IsCompressed() const;
    virtual bool IsRaw() const;
    // "v=<version>, r=<release>" of the source.
    virtual std::wstring GetVersionText() const;
    virtual CBank* GetTargetBank() const;
    virtual void SetTargetBank(CBank* bank);
    virtual CProductVersion* GetTargetProductVersion() const;
    virtual CProduct* GetTargetProduct() const;
    virtual uint8_t GetTargetChunkType(int item) const;
    virtual uint8_t GetTargetVersion(int item) const;
    virtual uint8_t GetTargetRelease(int item) const;
    virtual bool IsCompressible() const;
    virtual uint8_t GetReservedFlag() const;
    virtual void SetCompressible(bool value);
    virtual void SetReservedFlag(uint8_t value);
    virtual bool IsPlaceholder() const;
    virtual void ClearModified();
    // One group of the export table: header, one row per resource, footer.
    // Format 0 text, 1 SYLK; other formats write nothing. Lines end in CR LF.
    virtual void WriteExportHeader(EExportFormat format, int row, std::wostream& out) const;
    virtual void WriteExportRow(EExportFormat format, int row, int number,
                                std::wostream& out) const;
    virtual void WriteExportFooter(EExportFormat format, int row, std::wostream& out) const;
    [[nodiscard]] virtual bool SetSourceChunkType(uint8_t value);
    [[nodiscard]] virtual bool SetSourceVersion(uint8_t version, uint8_t release);
    [[nodiscard]] virtual bool SetTargetChunkType(uint8_t value);
    // Refused (false, nothing stored) for 255, 255: that is how an unset
    // version reads.
    [[nodiscard]] virtual bool SetTargetVersion(uint8_t version, uint8_t release);

    bool IsModified() const { return modified; }
    void SetModified() { modified = true; }
    bool GetTrimNames() const { return trimNames; }

    // Takes identity, versions, flags and target bank of another storage's
    // item 0 and sets the modified mark.
    void CopyInfoFrom(const SingleResourceStorage& other);
    bool SetNameCP1252(const char* text);
    std::string GetNameUTF8(int item) const;
    std::string GetNameCP1252() const;

    // Text values of the chunk codecs. Reads stop after a 0 byte or unit, or
    // at the end of the chunk's data; they return the number of non-zero
    // bytes or units read.
    // The count is a length, not a failure: an empty text reads as 0.
    static uint32_t ReadCP1252String(CChunk& chunk, std::wstring& out);
    static uint32_t ReadUTF16String(CChunk& chunk, std::wstring& out);
    // Characters code page 1252 lacks are left out; a 0 byte ends the text.
    [[nodiscard]] static bool WriteCP1252String(CChunk& chunk, const std::wstring& text);
    [[nodiscard]] static bool WriteUTF16String(CChunk& chunk, const std::wstring& text);
    // The text converted to the code page and back.
    static void FitToCodePage(std::wstring& text, int codePage);

    // The base export columns, shared with the storages that add their own.
    static const wchar_t* const kExportDashLine;

protected:
    void SetPlaceholder(bool value) { placeholder = value; }
    // Normalises a name: trimming of white space at both ends (when on, in
    // the classic locale), "NoName" for a name that is then empty, and the
    // cut to 17 characters (16 where the 17th is the first half of a
    // surrogate pair), trimmed again.
    std::wstring NormaliseName(const std::wstring& text) const;
    // Writes one SYLK cell line, the text quoted and escaped (SylkCells.h).
    static void WriteSylkNumber(std::wostream& out, int column, int row, long value,
                                const wchar_t* suffix = L"");
    static void WriteSylkText(std::wostream& out, int column, int row, const std::wstring& text);

    // For a storage whose items after the first are those of an attached
    // storage (the performance of a style or of a TuneDeck entry).
    //
    // Item 0 answers `own`, item n the attached storage's `get` of item
    // n - 1, any other item 255.
    static uint8_t OwnOrAttachedItem(int item, uint8_t own, const SingleResourceStorage* attached,
                                     uint8_t (SingleResourceStorage::*get)(int) const);
    // Sets the target bank; with a bank, the target chunk type `chunkType`
    // and the version and release of the bank's product version's `format`
    // (a version without that element gives 255, 255, which SetTargetVersion
    // refuses: the target version stays as it was); without one, the
    // source's chunk type and version. The attached storage gets the bank.
    void SetTargetBankWithAttached(CBank* bank, uint8_t chunkType,
                                   const SChunkFormat& (CProductVersion::*format)() const,
                                   SingleResourceStorage* attached);

private:
    void ResetFields();

    std::wstring name = L"(empty)";
    uint8_t kind = kKindNone;
    uint8_t bank = 255;
    uint8_t position = 255;
    uint8_t sourceChunkType = 255;
    uint16_t sourceVersionRelease = 0x00FF;
    bool compressed = false;
    bool raw = false;
    uint8_t targetChunkType = 255;
    uint16_t targetVersionRelease = 0x00FF;
    bool compressible = true;
    uint8_t reservedFlag = 1;
    bool placeholder = false;
    CBank* targetBank = nullptr;
    bool trimNames = false;
    bool modified = false;
};

}  // namespace Ordivo
}  // namespace Lumora
