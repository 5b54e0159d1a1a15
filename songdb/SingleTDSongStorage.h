// One entry of the TuneDeck: a named record (kind 11) that recalls a song
// file (MIDI or MP3, linked by its path on the instrument's drives) or a
// style, with the panel settings that go with it. An entry owns at most one
// style performance (kind 7), written as the item right after the entry's
// own; its bank is the entry's bank + 32 (modulo 256). A new style gets a
// default one of its target's generation; a new song or empty entry gets
// none, and one its file holds is carried as read, deciding nothing.
//
// Beside each coded field the entry keeps the text the views show for it,
// refreshed by the setters, so drawing a table row formats nothing.
//
// Linked-file paths are unit + folder + file name with "\" as separator; the
// unit is a drive ("C:", unit byte 0) or a volume label in square brackets
// ("[MYSTICK]", unit byte 1). In the chunk a label stands in angle brackets.
//
// The entry's chunk (id {8, 0, release 0..3, 0x10}) holds sub-chunks, each
// with id {number, a, 2 for sub-chunk 0 else 0, 0x08}, a being the unit byte
// for sub-chunks 1, 2, 5 and 6 and 0 otherwise (values big-endian; strings
// are code page 1252 bytes closed by a 0 byte, or 16-bit units closed by a 0
// unit):
//   0  type (1); genre, artist (cp1252); tempo (1, at most 250); key code (1);
//      meter code (1); master transpose (1, signed); 7 opaque bytes; genre,
//      artist (16-bit)                                          always
//   1  resource file path (cp1252)                              not for styles
//   2  text file path (cp1252)                                  always
//   3  selection number (4); memory, synchro start, synchro stop (1 each)
//   4  harmony track (1)                                        release 0 only
//   5  resource file path (16-bit)                              not for styles
//   6  text file path (16-bit)                                  always
//   7  tempo (2)                                                release 3 and up
// Key code: 0 for no key, else mode (1 major, 2 minor) in the high nibble and
// ((root + 3) mod 12) + 1 in the low one (A = 1 ... G#/Ab = 12), the root
// pitch class being 7 x accidentals mod 12 (+ 9 for minor).
// Meter code: denominator code x 16 + numerator - 1 when in 0x20..0x4F
// (denominators 4, 8, 16), else 0xFF, which also stands for no meter.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "songdb/ResourceRef.h"
#include "songdb/SingleResourceStorage.h"
#include "songdb/SongType.h"

namespace Lumora {
namespace Ordivo {

class CRemapTable;
class SingleStylePerfStorage;

// A key signature: accidentals -7..+7 (negative for flats), mode 0 major,
// 1 minor.
struct SKeySignature {
    int8_t accidentals = 0;
    int32_t mode = 0;

    // The mode as given; the low three bits of a MIDI key-signature byte,
    // sign-extended from bit 7 (so the byte reads as -8..+7).
    void SetFromMidi(int32_t modeValue, uint8_t midiByte);
};

inline bool operator==(const SKeySignature& a, const SKeySignature& b)
{
    return a.accidentals == b.accidentals && a.mode == b.mode;
}

// A meter: numerator and denominator code (the denominator is 2 to it; 4/4
// is {4, 2}).
struct SMeter {
    uint8_t numerator = 4;
    uint8_t denominatorCode = 2;
};

// The fields of a song file being imported. For the three texts an empty
// string means the reader has none. Readers are owned by value by their
// users and never deleted through this interface.
class ITagReader {
public:
    virtual void GetArtist(std::wstring& out) = 0;
    virtual void GetTitle(std::wstring& out) = 0;
    virtual void GetGenre(std::wstring& out) = 0;
    // Beats per minute, -1 when none.
    virtual int32_t GetTempo() = 0;
    [[nodiscard]] virtual bool GetMeter(SMeter& out) = 0;
    [[nodiscard]] virtual bool GetKey(SKeySignature& out) = 0;
    // Semitones; meaningful only when HasTranspose tells there is one (-1 is
    // a transpose like any other).
    virtual int32_t GetTranspose() = 0;
    virtual bool HasTranspose() = 0;

protected:
    ~ITagReader() = default;
};

// Codes of memory, synchro start and stop: 0 unchanged, 1 off, 2 on.
enum ESwitchCode : uint8_t { kSwitchUnchanged = 0, kSwitchOff = 1, kSwitchOn = 2 };

class SingleTDSongStorage final : public SingleResourceStorage {
public:
    // Limits of the fields.
    static constexpr size_t kMaxTextLength = 19;
    static constexpr uint32_t kMaxSelectionNumber = 9999;
    static constexpr int kMaxTranspose = 11;
    static constexpr int kOpaqueSize = 7;
    // Chunk type, and the flags byte of entry items.
    static constexpr uint8_t kChunkType = 8;
    static constexpr uint8_t kItemFlags = 0x10;
    // The performance's bank is the entry's bank + this (modulo 256).
    static constexpr int kPerformanceBankOffset = 32;

    // A new entry of type `type` for the target bank (may be null).
    SingleTDSongStorage(const std::wstring& name, uint8_t type, CBank* targetBank);
    // An entry for an imported song file: type from the extension (MP3 2,
    // MID or KAR 1, anything else a style), the file linked and its tags
    // read; a path without "." gives a style without tags.
    SingleTDSongStorage(const std::wstring& filePath, ITagReader* reader, CBank* targetBank);
    // The empty entry that the chunk reader fills; modified mark clear.
    explicit SingleTDSongStorage(const ChunkedFileReaderItem& item);
    SingleTDSongStorage(const SingleTDSongStorage& other);
    ~SingleTDSongStorage() override;

    // Reads an entry item (chunk version 0, release 0..3); null otherwise.
    // All marks are left for the caller to clear after loading.
    static std::unique_ptr<SingleTDSongStorage> CreateFromItem(const ChunkedFileReaderItem& item);

    // --- Overrides; items past 0 are the performance's, as item - 1.
    SingleTDSongStorage* Clone() const override;
    [[nodiscard]] bool SetName(const std::wstring& text) override;
    uint8_t GetKind(int item) const override;
    uint8_t GetBank(int item) const override;
    uint8_t GetPosition(int item) const override;
    [[nodiscard]] bool SetBank(uint8_t value) override;
    [[nodiscard]] bool SetPosition(uint8_t value) override;
    int GetItemCount() const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
    void SetTargetBank(CBank* bank) override;
    uint8_t GetTargetVersion(int item) const override;
    uint8_t GetTargetRelease(int item) const override;
    void ClearModified() override;
    void WriteExportHeader(EExportFormat format, int row, std::wostream& out) const override;
    void WriteExportRow(EExportFormat format, int row, int number,
                        std::wostream& out) const override;
    void WriteExportFooter(EExportFormat format, int row, std::wostream& out) const override;

    // --- Fields
    uint8_t GetType() const { return type; }
    void SetType(uint8_t value);
    const std::wstring& GetTypeText() const { return typeText; }
    const std::wstring& GetGenre() const { return genre; }
    const std::wstring& GetArtist() const { return artist; }
    void SetGenre(const std::wstring& text);
    void SetArtist(const std::wstring& text);

    uint16_t GetTempo() const { return tempo; }
    void SetTempo(int value);
    bool IsValidTempo(int value) const;
    // The lowest and highest tempo the entry's target takes (0, no tempo,
    // is taken besides).
    void GetTempoRange(int& minimum, int& maximum) const;
    static int GetDefaultTempo(uint8_t songType);

    void SetKey(const SKeySignature& value);
    void ClearKey();
    [[nodiscard]] bool GetKey(SKeySignature& out) const;
    const std::wstring& GetKeyText() const { return keyText; }

    void SetMeter(uint8_t numerator, uint8_t denominatorCode);
    void ClearMeter();
    [[nodiscard]] bool GetMeter(SMeter& out) const;
    const std::wstring& GetMeterText() const { return meterText; }

    int GetMasterTranspose() const { return masterTranspose; }
    // False outside -11..+11, and for a style whose performance does not
    // take it (none, or data kept as read).
    [[nodiscard]] bool SetMasterTranspose(int value);

    uint32_t GetSelectionNumber() const { return selectionNumber; }
    void SetSelectionNumber(uint32_t value);
    const std::wstring& GetSelNrText() const { return selectionNumberText; }

    uint8_t GetMemory() const { return memory; }
    uint8_t GetSynchroStart() const { return synchroStart; }
    uint8_t GetSynchroStop() const { return synchroStop; }
    uint8_t GetHarmonyTrack() const { return harmonyTrack; }
    void SetMemory(uint8_t code);
    void SetSynchroStart(uint8_t code);
    void SetSynchroStop(uint8_t code);
    void SetHarmonyTrack(uint8_t code);
    const std::wstring& GetMemoryText() const { return memoryText; }
    // "n/a" unless the entry is a style.
    std::wstring GetSynchroStartText() const;
    std::wstring GetSynchroStopText() const;
    // "n/a" unless the entry is a MIDI or MP3 song.
    std::wstring GetHarmonyTrackText() const;

    const uint8_t* GetOpaqueBytes() const { return opaque; }

    // --- Linked files
    void SetResourceFile(const std::wstring& path);
    void SetTxtFile(const std::wstring& path);
    void SetResourceFileParts(const std::wstring& unit, const std::wstring& folder,
                              const std::wstring& file);
    void SetTxtFileParts(const std::wstring& unit, const std::wstring& folder,
                         const std::wstring& file);
    const std::wstring& GetResourcePath() const { return resourcePath; }
    const std::wstring& GetTxtPath() const { return txtPath; }
    std::wstring GetResourceFileName() const;
    std::wstring GetResourceFolder() const;
    std::wstring GetResourceUnit() const;
    std::wstring GetTxtFileName() const;
    std::wstring GetTxtFolder() const;
    std::wstring GetTxtUnit() const;
    uint8_t GetResourceUnitByte() const { return resourceUnit; }
    uint8_t GetTxtUnitByte() const { return txtUnit; }

    // The text before the first "\" (empty when none, or at the start).
    static std::wstring GetUnitFromPath(const std::wstring& path);
    // From the first "\" to the last one, or to the end.
    static std::wstring GetFolderFromPath(const std::wstring& path, bool toEnd);
    // The text after the last "\".
    static std::wstring GetFileNameFromPath(const std::wstring& path);
    // "[label]" (no ":") gives 1, "X:" (no brackets) gives 0; anything else
    // is refused.
    [[nodiscard]] static bool ParseUnit(const std::wstring& unit, uint8_t& unitByte);

    // --- Performance
    uint8_t GetStyleBank() const;
    uint8_t GetStylePosition() const;
    void SetStyleBank(uint8_t value);
    void SetStylePosition(uint8_t value);
    [[nodiscard]] bool GetQSPName(int n, std::wstring& out) const;
    [[nodiscard]] bool SetQSPName(int n, const std::wstring& text);
    // True when QSP n now holds QSP m of the other entry (copied, or the
    // same block); false, changing nothing, when there is nothing to copy
    // from or to, or the performance refuses (another generation, a number
    // out of range).
    [[nodiscard]] bool CopyQSP(int n, const SingleTDSongStorage* other, int m);
    [[nodiscard]] bool GetVPPreset(SResourceRef& out) const;
    void SetVPPreset(const SResourceRef& ref);
    uint8_t GetUseGlobalVPPreset() const;
    void SetUseGlobalVPPreset(uint8_t value);
    [[nodiscard]] bool GetDirectSET(std::wstring& out) const;
    [[nodiscard]] bool GetDirectSETUnit(std::wstring& out) const;
    [[nodiscard]] bool GetDirectSETPath(std::wstring& out) const;
    void SetDirectSET(const std::wstring& unit, const std::wstring& path);
    void SetDirectSETName(const std::wstring& text);
    bool HasPerformance() const;
    bool HasStylePerformance() const;
    // True but for a style whose performance the version cannot load.
    bool IsPerformanceCompatible(const CProductVersion* productVersion) const;
    // A style's new default performance (when it has none, or force); other
    // entries get none.
    void CreateStylePerf(bool force);
    // Replaces the performance by one read from a performance item (for a
    // style through the version, for other entries kept as read); false when
    // none could be built, which marks a style. Name, bank and position are
    // applied to the entry's performance in both cases.
    [[nodiscard]] bool AttachPerformance(const ChunkedFileReaderItem& item,
                                         CProductVersion* productVersion);
    SingleStylePerfStorage* GetPerformance() const { return performance.get(); }

    // --- Remapping
    // False for an entry that is not a style and for a style the table does
    // not hold (key {2, style bank, style position}, the first entry found).
    // A table entry to no style (bank or position 255) sets noStyle, when it
    // is still clear, and changes nothing. Otherwise the style reference
    // takes the target's, the entry's Direct Set name the table entry's name
    // when the target's style bank is an external SET bank, and the entry is
    // marked modified.
    [[nodiscard]] bool RemapStyle(const CRemapTable& table, bool& noStyle);
    // The performance's pads through the table (first matches); the number
    // of pads found, 0 without performance. The entry is marked modified when
    // its performance then is.
    int RemapPads(const CRemapTable& table);

    // Title, artist, genre, meter, key, tempo and transpose of a song file.
    void ReadTags(const std::wstring& path, ITagReader* reader);

    // Set when attaching a performance read from a file failed.
    bool IsMarked() const { return mark; }

    // 0 for none; the common type; -1 MIDI and MP3 mixed; -2 a style mixed
    // with anything else.
    static int GetCommonSongType(const std::vector<std::shared_ptr<SingleTDSongStorage>>& entries);

private:
    friend class TDSongChunkCodec;

    void InitFields();
    void InitNew(uint8_t songType, CBank* bank);
    void RefreshKeyText();
    void RefreshMeterText();
    [[nodiscard]] bool SetPath(std::wstring& path, uint8_t& unit, std::wstring& asRead,
                               const std::wstring& value);
    void SetPathParts(std::wstring& path, uint8_t& unit, std::wstring& asRead,
                      const std::wstring& unitPart, const std::wstring& folder,
                      const std::wstring& file, bool folderOnly);
    // Marks the entry when the performance is marked after an operation.
    void FollowPerformanceMark();

    uint8_t type = kSongNone;
    std::wstring genre;
    std::wstring artist;
    uint16_t tempo = 0;
    SKeySignature key;
    bool keySet = false;
    uint8_t meterNumerator = 4;
    uint8_t meterDenominatorCode = 2;
    bool meterSet = false;
    int8_t masterTranspose = 0;
    uint8_t opaque[kOpaqueSize] = {0, 0, 0, 0, 0, 0, 0};
    uint8_t resourceUnit = 0;
    std::wstring resourcePath;
    uint8_t txtUnit = 0;
    std::wstring txtPath;
    // A linked path read from a chunk whose unit is neither a drive nor a
    // volume label, in its chunk form: kept, and written back as it was
    // read. Empty for every other path.
    std::wstring resourceAsRead;
    std::wstring txtAsRead;
    uint32_t selectionNumber = 0;
    uint8_t memory = 0;
    uint8_t synchroStart = 0;
    uint8_t synchroStop = 0;
    uint8_t harmonyTrack = 0;
    std::wstring typeText;
    std::wstring keyText;
    std::wstring meterText;
    std::wstring selectionNumberText;
    std::wstring memoryText;
    std::wstring synchroStartText;
    std::wstring synchroStopText;
    std::wstring harmonyTrackText;
    std::unique_ptr<SingleStylePerfStorage> performance;
    bool mark = false;
};

// Key and meter codes of the entry chunk.
uint8_t EncodeKeyCode(bool keySet, const SKeySignature& key);
// False (key cleared) for a code whose nibbles are out of range.
[[nodiscard]] bool DecodeKeyCode(uint8_t code, SKeySignature& out);
uint8_t EncodeMeterCode(bool meterSet, uint8_t numerator, uint8_t denominatorCode);
[[nodiscard]] bool DecodeMeterCode(uint8_t code, uint8_t& numerator, uint8_t& denominatorCode);

}  // namespace Ordivo
}  // namespace Lumora
