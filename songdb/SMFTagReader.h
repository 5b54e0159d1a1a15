// The tags of a MIDI or karaoke file (".MID", ".KAR"): the first tempo,
// time signature and key signature meta events, and the master coarse
// tuning (universal real-time SysEx F0 7F dd 04 04 lsb msb F7) as the
// master transpose, msb - 64.
//
// CSMFScanner decodes the whole file through the SMF decoder chain with its
// karaoke decorator (karaoke text and chord symbols already rewritten) into
// a property event stream, and the tags are read from that stream. A file
// larger than kMaxFileSize is refused unread: no song comes near it.
//
// Most files need no decoding for that: in a plain file (only channel
// messages, a few kinds of meta events, SysEx messages that neither the
// karaoke decorator nor the old-style sound converter rewrites, and exactly
// one end of track closing each track) the decoders carry every tag event
// unchanged, so the tags are read straight from the tracks. The first tag
// of a kind is then the earliest across the tracks; the file is taken as
// not plain when two tracks hold different values at that same time, as
// only the merge would tell which comes first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "songdb/TagReaders.h"

class CDecProp;

namespace Lumora {
namespace Ordivo {

class CSMFScanner {
public:
    // Far above any song file; the whole file is held in memory twice.
    static constexpr uint64_t kMaxFileSize = 64u * 1024 * 1024;

    CSMFScanner();
    ~CSMFScanner();
    CSMFScanner(const CSMFScanner&) = delete;
    CSMFScanner& operator=(const CSMFScanner&) = delete;

    // False for a file that cannot be opened, is empty or too large, that the
    // SMF decoder refuses, or that breaks off while it is decoded.
    [[nodiscard]] bool Load(const std::wstring& path);
    // The same over a file image in memory.
    [[nodiscard]] bool LoadImage(const uint8_t* data, size_t size);
    void Release();

    // The property decoder over the scanned data; null before a load.
    CDecProp* GetDecoder() const { return decoder.get(); }
    size_t GetSize() const { return data.size(); }

private:
    std::vector<uint8_t> data;
    std::unique_ptr<CDecProp> decoder;
};

class CSMFTagReader : public ITagReader {
public:
    // Transpose bounds of the master coarse tuning message.
    static constexpr int kTuningCentre = 64;

    // False without a file-name reader, for another extension than "MID" or
    // "KAR", for a file the scanner cannot load, and for a file holding
    // none of the four tags.
    [[nodiscard]] bool Open(CFileNameTagReader* fileNameReader);
    // The tags of a file image in memory, as Open reads them from a file:
    // straight from the tracks of a plain file, through a CSMFScanner
    // otherwise. True when any of the four tags was found.
    [[nodiscard]] bool ReadImage(const uint8_t* data, size_t size);
    // The straight read alone: false, with the tags reset, for a file that
    // is not plain; otherwise true, with found telling what the read through
    // a CSMFScanner would answer, and the tags it would find.
    [[nodiscard]] bool ReadPlainImage(const uint8_t* data, size_t size, bool& found);
    // Tag extraction over a decoder (a scanned file); true when any of the
    // four tags was found.
    [[nodiscard]] bool ExtractTags(CDecProp& decoder);

    void GetArtist(std::wstring& out) override;
    void GetTitle(std::wstring& out) override;
    void GetGenre(std::wstring& out) override { out.clear(); }
    int32_t GetTempo() override { return tempo; }
    [[nodiscard]] bool GetMeter(SMeter& out) override;
    [[nodiscard]] bool GetKey(SKeySignature& out) override;
    int32_t GetTranspose() override { return transpose; }
    bool HasTranspose() override { return transposeFound; }

    // The first tags of each kind that a stream (or one track) holds, with
    // their times.
    struct SFoundTags;

private:
    void Reset();
    [[nodiscard]] bool Adopt(const SFoundTags& found);

    CFileNameTagReader* fileName = nullptr;
    int32_t tempo = -1;
    bool meterFound = false;
    SMeter meter;
    bool keyFound = false;
    SKeySignature key;
    int32_t transpose = -1;
    bool transposeFound = false;
    // The bytes of the file being read, kept for the next one.
    std::vector<uint8_t> image;
};

}  // namespace Ordivo
}  // namespace Lumora
