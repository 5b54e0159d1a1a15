// Reader and writer of the instrument's program and drum-kit records.
//
// Ten record versions exist. Reading converts any of them into the newest
// in-memory image (songdb/ProgramRecords.h), filling what an old version
// does not store with its defaults; writing puts the image back in the
// version that the target chunk names, leaving out what that version does
// not store. Values are big-endian on the wire.
//
// The stored bytes are untrusted: every read is bounds-checked, a record
// that ends early or holds more key entries than a drum kit has room for is
// refused, and a refused read leaves the caller's record as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CChunk;

class CProgramCodec {
public:
    // No codec version: the chunk is not a sound record.
    static constexpr int kNoVersion = -1;
    static constexpr int kLastVersion = 9;

    // extendedEntries: when set, a drum kit read always gets long (34-byte)
    // key entries in memory, whatever the stored form.
    explicit CProgramCodec(uint8_t extendedEntries);

    // The process-wide codec, with extended entries.
    static CProgramCodec& GetInstance();

    // The codec version (0 to 9) of a chunk type, version and release, or
    // kNoVersion.
    static int GetCodecVersion(uint8_t type, uint8_t version, uint8_t release);

    uint8_t GetExtendedEntries() const { return m_extendedEntries; }
    uint32_t GetKeyEntrySize() const { return m_keyEntrySize; }

    // Reads the record that a chunk holds, in the codec version that the
    // chunk's type, version and release name (see ReadRecord). The chunk's
    // remaining data is read. Returns 0 for a chunk that names no codec
    // version, a failed chunk, or a record refused by ReadRecord.
    [[nodiscard]] uint32_t Read(uint8_t*& record, CChunk* chunk, uint32_t& headerWord,
                                uint8_t& recordFlag);

    // Writes a record into a chunk in the codec version of the chunk's id
    // (see WriteRecord). False, with nothing written, for a chunk that names
    // no codec version or a record refused by WriteRecord; false also when
    // the chunk does not take all the bytes.
    [[nodiscard]] bool Write(const uint8_t* record, CChunk* chunk, uint32_t headerWord,
                             uint8_t recordFlag, const std::string& name);

    // Decodes one record stored in the given codec version from data.
    // record: a block from malloc (null, or at least SoundRecord::kMinimumSize
    // bytes); it is reallocated to the size the record needs. Returns the
    // number of bytes consumed, with headerWord and recordFlag set (the flag
    // tells whether a drum kit stored long key entries). Returns 0 when the
    // version is none, the data ends before the record does, or a drum kit
    // lists more key entries than it can hold; record, headerWord and
    // recordFlag are then unchanged.
    [[nodiscard]] uint32_t ReadRecord(uint8_t*& record, int codecVersion, const uint8_t* data,
                                      size_t size, uint32_t& headerWord, uint8_t& recordFlag);

    // Encodes a record in the given codec version, appending to out.
    // recordFlag: a drum kit's key entries are written long (with their 8
    // extension bytes) when set. name: code page 1252 text for the versions
    // that store a name (16 bytes, padded with blanks). False, with nothing
    // appended, when the version is none, the record is null, or a drum kit
    // lists more key entries than it can hold.
    [[nodiscard]] bool WriteRecord(const uint8_t* record, int codecVersion, uint32_t headerWord,
                                   uint8_t recordFlag, const std::string& name,
                                   std::vector<uint8_t>& out);

private:
    uint8_t m_extendedEntries;
    uint8_t m_recordFlag = 0;  // of the record being written
    uint32_t m_keyEntrySize;   // of the entries read: 34 extended, else 26
    uint32_t m_longKeyEntrySize = 34;
    int m_version = kNoVersion;  // of the record being read or written
};
