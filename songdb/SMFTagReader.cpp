#include "songdb/SMFTagReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "mididata/DecProp.h"
#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "mididata/SMFDecoder.h"
#include "platform/BoundedReader.h"
#include "platform/Unicode.h"

namespace Lumora {
namespace Ordivo {

namespace {

const wchar_t* const kMidExtension = L"MID";
const wchar_t* const kKarExtension = L"KAR";
const uint32_t kMicrosecondsPerMinute = 60000000;

// Master coarse tuning: F0 7F <device> 04 04 <lsb> <msb> F7.
const size_t kTuningLength = 8;
const uint8_t kSysExStart = 0xF0;
const uint8_t kSysExEnd = 0xF7;
const uint8_t kUniversalRealTime = 0x7F;
const uint8_t kDeviceControl = 0x04;
const uint8_t kCoarseTuning = 0x04;
const size_t kTuningMsb = 6;
const uint8_t kDataByteLimit = 0x80;

// Reads the whole file into out (whose storage is reused), refusing an
// empty or oversized one.
bool ReadFile(const std::wstring& path, std::vector<uint8_t>& out)
{
    out.clear();
    const int file = ::open(WideToUtf8String(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    // The size from the open file itself: seeking to the end and back would
    // read the file's first block twice.
    struct stat status;
    bool ok = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    const off_t size = ok ? status.st_size : -1;
    ok = ok && size > 0 && static_cast<uint64_t>(size) <= CSMFScanner::kMaxFileSize;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = ::read(file, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    ::close(file);
    if (!ok) out.clear();
    return ok;
}

// The transpose of a master coarse tuning message, given the bytes after its
// F0: a whole message (ending with F7) of at least 8 bytes of the form
// F0 7F <device> 04 04 <lsb> <msb>, whose value byte is a data byte (a
// shorter message would read its F7 as the value).
bool CoarseTuning(const uint8_t* body, size_t length, int32_t& transpose)
{
    if (body == nullptr || length + 1 < kTuningLength || body[length - 1] != kSysExEnd ||
        body[0] != kUniversalRealTime || body[2] != kDeviceControl || body[3] != kCoarseTuning ||
        body[kTuningMsb - 1] >= kDataByteLimit)
        return false;
    transpose = static_cast<int32_t>(body[kTuningMsb - 1]) - CSMFTagReader::kTuningCentre;
    return true;
}

// ---- Plain files ----------------------------------------------------------------

// The last time a plain track may reach: every delta between two events of
// the merged stream then fits a property stream record.
const uint64_t kMaxPlainTime = 0x0FFFFFFF;
const uint8_t kMetaStatus = 0xFF;
const uint8_t kStatusBit = 0x80;
const uint8_t kProgramChange = 0xC0;
const uint8_t kChannelPressure = 0xD0;
// SysEx messages that are rewritten on their way: the karaoke decorator's
// (F0 00 20 24 00 ...) and the maker's old-style sound messages.
const uint8_t kKaraokeManufacturer = 0x00;
const uint8_t kMakerManufacturer = 0x7D;

// Meta types that every decoder of the chain passes on as they are, or
// whose change (a track name delivered as an instrument name) leaves the
// tags alone: copyright, track and instrument names, marker, cue point,
// port, end of track and the three tag events.
bool IsPlainMeta(uint8_t type)
{
    switch (type) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x06:
    case 0x07:
    case 0x21:
    case kMetaEndOfTrack:
    case kMetaTempo:
    case kMetaTimeSignature:
    case kMetaKeySignature: return true;
    default: return false;
    }
}

// The length a tag meta event must have in a plain file.
int PlainMetaLength(uint8_t type)
{
    switch (type) {
    case kMetaEndOfTrack: return 0;
    case kMetaTempo: return 3;
    case kMetaTimeSignature: return 4;
    case kMetaKeySignature: return 2;
    default: return -1;
    }
}

}  // namespace

struct CSMFTagReader::SFoundTags {
    bool tempoFound = false;
    int32_t tempo = -1;
    uint32_t tempoTime = 0;
    bool meterFound = false;
    SMeter meter;
    uint32_t meterTime = 0;
    bool keyFound = false;
    SKeySignature key;
    uint32_t keyTime = 0;
    bool transposeFound = false;
    int32_t transpose = -1;
    uint32_t transposeTime = 0;

    bool Any() const { return tempoFound || meterFound || keyFound || transposeFound; }

    // A meta event at a time: the first tempo with a non-zero value, the
    // first time signature, the first key signature.
    void TakeMeta(const SMidiEvent& event, uint32_t time)
    {
        const uint8_t type = event.GetMetaType();
        if (type == kMetaTempo && !tempoFound) {
            const uint32_t value = GetMetaTempo(event);
            if (value != 0) {
                tempo = static_cast<int32_t>(kMicrosecondsPerMinute / value);
                tempoFound = true;
                tempoTime = time;
            }
        } else if (type == kMetaTimeSignature && !meterFound) {
            const STimeSignature signature = GetMetaTimeSignature(event);
            meter.numerator = signature.numerator;
            meter.denominatorCode = signature.denominatorPower;
            meterFound = true;
            meterTime = time;
        } else if (type == kMetaKeySignature && !keyFound) {
            const ::SKeySignature signature = GetMetaKeySignature(event);
            key.accidentals = signature.accidentals;
            key.mode = signature.mode;
            keyFound = true;
            keyTime = time;
        }
    }

    // A SysEx message at a time, given the bytes after its F0.
    void TakeSysEx(const uint8_t* body, size_t length, uint32_t time)
    {
        if (!transposeFound && CoarseTuning(body, length, transpose)) {
            transposeFound = true;
            transposeTime = time;
        }
    }

    // Merges what a later track found: the earlier tag of each kind wins;
    // false when both hold a different value at the same time.
    bool Merge(const SFoundTags& track)
    {
        return MergeOne(tempoFound, tempoTime, tempo, track.tempoFound, track.tempoTime,
                        track.tempo, tempo == track.tempo) &&
               MergeOne(meterFound, meterTime, meter, track.meterFound, track.meterTime,
                        track.meter,
                        meter.numerator == track.meter.numerator &&
                            meter.denominatorCode == track.meter.denominatorCode) &&
               MergeOne(keyFound, keyTime, key, track.keyFound, track.keyTime, track.key,
                        key == track.key) &&
               MergeOne(transposeFound, transposeTime, transpose, track.transposeFound,
                        track.transposeTime, track.transpose, transpose == track.transpose);
    }

private:
    template <typename T>
    static bool MergeOne(bool& found, uint32_t& time, T& value, bool otherFound, uint32_t otherTime,
                         const T& other, bool same)
    {
        if (!otherFound) return true;
        if (found && otherTime == time) return same;
        if (!found || otherTime < time) {
            found = true;
            time = otherTime;
            value = other;
        }
        return true;
    }
};

namespace {

// Reads one track of a plain file into its first tags; false when the
// track is not plain.
bool ReadPlainTrack(const uint8_t* data, uint32_t length, CSMFTagReader::SFoundTags& found)
{
    CBoundedReader in(data, length);
    uint8_t running = 0;
    uint64_t time = 0;
    bool ended = false;
    while (!in.AtEnd()) {
        uint32_t delta = 0;
        if (ended || !ReadSMFVarLen(in, delta)) return false;
        time += delta;
        if (time > kMaxPlainTime) return false;
        uint8_t b = in.U8();
        if (!in.Ok()) return false;
        if (b < kSysExStart) {
            if (b & kStatusBit) {
                running = b;
                b = in.U8();
            } else if (running == 0) {
                return false;
            }
            const uint8_t kind = running & 0xF0;
            const bool twoBytes = kind != kProgramChange && kind != kChannelPressure;
            const uint8_t second = twoBytes ? in.U8() : 0;
            if (!in.Ok() || ((b | second) & kStatusBit) != 0) return false;
        } else if (b == kMetaStatus) {
            const uint8_t type = in.U8();
            uint32_t size = 0;
            if (!in.Ok() || !IsPlainMeta(type) || !ReadSMFVarLen(in, size) || !in.Has(size))
                return false;
            const int tagLength = PlainMetaLength(type);
            if (tagLength >= 0 && size != static_cast<uint32_t>(tagLength)) return false;
            if (type == kMetaEndOfTrack) {
                ended = true;
            } else if (tagLength > 0) {
                SMidiEvent event;
                if (!SetMetaEvent(event, type, in.Current(), tagLength)) return false;
                found.TakeMeta(event, static_cast<uint32_t>(time));
            }
            if (!in.Skip(size)) return false;
        } else if (b == kSysExStart) {
            uint32_t size = 0;
            if (!ReadSMFVarLen(in, size) || size == 0 || !in.Has(size) ||
                !IsEventDataLengthAllowed(int64_t(size) + 1))
                return false;
            const uint8_t* body = in.Current();
            if (body[0] == kKaraokeManufacturer || body[0] == kMakerManufacturer ||
                body[size - 1] != kSysExEnd)
                return false;
            for (uint32_t i = 0; i + 1 < size; ++i)
                if (body[i] & kStatusBit) return false;
            found.TakeSysEx(body, size, static_cast<uint32_t>(time));
            if (!in.Skip(size)) return false;
        } else {
            return false;
        }
    }
    return ended;
}

}  // namespace

// ---- CSMFScanner ---------------------------------------------------------------

CSMFScanner::CSMFScanner() = default;

CSMFScanner::~CSMFScanner() = default;

void CSMFScanner::Release()
{
    decoder.reset();
    data.clear();
}

bool CSMFScanner::Load(const std::wstring& path)
{
    Release();
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) return false;
    return LoadImage(file.data(), file.size());
}

bool CSMFScanner::LoadImage(const uint8_t* image, size_t size)
{
    Release();
    if (image == nullptr || size == 0 || size > kMaxFileSize) return false;
    std::unique_ptr<CDecKaraDecorator> source = BuildSMFDecoder(image, static_cast<uint32_t>(size));
    if (!source) return false;

    CMemEncoder encoder(true);  // made open
    source->Begin();
    while (!source->IsAtEnd()) {
        SMidiEventNode* chain = nullptr;
        source->GetNextEvent(chain);
        if (chain == nullptr) return false;
        const uint32_t time = source->GetAbsoluteTime();
        const uint32_t now = encoder.GetCurrentTime();
        const bool ok = encoder.PutEvents(time > now ? time - now : 0, chain);
        FreeEventChain(chain);
        if (!ok) return false;
    }
    if (!encoder.Close()) return false;
    data.assign(encoder.GetOutputStart(), encoder.GetOutputStart() + encoder.GetWrittenSize());
    decoder = std::make_unique<CDecProp>(static_cast<const uint8_t*>(data.data()),
                                         static_cast<uint32_t>(data.size()));
    return true;
}

// ---- CSMFTagReader -------------------------------------------------------------

void CSMFTagReader::Reset()
{
    tempo = -1;
    transpose = -1;
    transposeFound = false;
    meter = SMeter();
    meterFound = false;
    key = SKeySignature();
    keyFound = false;
}

bool CSMFTagReader::Open(CFileNameTagReader* fileNameReader)
{
    Reset();
    fileName = fileNameReader;
    if (fileNameReader == nullptr) return false;
    const std::wstring& extension = fileNameReader->GetExtension();
    if (extension != kMidExtension && extension != kKarExtension) return false;
    if (!ReadFile(fileNameReader->GetPath(), image)) return false;
    return ReadImage(image.data(), image.size());
}

bool CSMFTagReader::ReadImage(const uint8_t* data, size_t size)
{
    bool found = false;
    if (ReadPlainImage(data, size, found)) return found;
    CSMFScanner scanner;
    if (!scanner.LoadImage(data, size)) return false;
    return ExtractTags(*scanner.GetDecoder());
}

bool CSMFTagReader::ReadPlainImage(const uint8_t* data, size_t size, bool& found)
{
    Reset();
    found = false;
    // What the scanner refuses before decoding is refused here alike.
    if (data == nullptr || size == 0 || size > CSMFScanner::kMaxFileSize) return true;
    const uint32_t length = static_cast<uint32_t>(size);
    CSMFChunkIterator chunks(data, length);
    if (!chunks.Next()) return true;
    CBoundedReader header(data, length);
    if (!header.Seek(chunks.GetDataOffset()) || !header.Has(6)) return true;
    if (header.U16BE() > 1) return true;

    SFoundTags tags;
    int tracks = 0;
    for (int i = 0; i < kSMFMaxChunks && chunks.Next(); ++i) {
        // A karaoke track changes how the decorator reads the file.
        if (chunks.IsTag("XFKM")) return false;
        if (!chunks.IsTag("MTrk") || chunks.GetLength() == 0) continue;
        if (!chunks.DataPresent()) return true;
        SFoundTags track;
        if (!ReadPlainTrack(data + chunks.GetDataOffset(), chunks.GetLength(), track) ||
            !tags.Merge(track))
            return false;
        ++tracks;
    }
    if (tracks == 0) return true;
    found = Adopt(tags);
    return true;
}

bool CSMFTagReader::Adopt(const SFoundTags& found)
{
    if (found.tempoFound) tempo = found.tempo;
    if (found.meterFound) {
        meter = found.meter;
        meterFound = true;
    }
    if (found.keyFound) {
        key = found.key;
        keyFound = true;
    }
    if (found.transposeFound) {
        transpose = found.transpose;
        transposeFound = true;
    }
    return found.Any();
}

bool CSMFTagReader::ExtractTags(CDecProp& decoder)
{
    decoder.Begin();
    if (decoder.IsAtEnd()) return false;
    SFoundTags found;
    while (!decoder.IsAtEnd()) {
        SMidiEventNode* chain = nullptr;
        decoder.GetNextEvent(chain);
        if (chain == nullptr) break;
        for (const SMidiEventNode* node = chain; node != nullptr; node = node->GetNext()) {
            const SMidiEvent& event = node->event;
            if (event.GetKind() == kEventMeta) {
                found.TakeMeta(event, 0);
            } else if (event.GetKind() == kEventSysEx) {
                const SEventData bytes = GetEventData(event);
                if (bytes.bytes != nullptr && bytes.length > 0 && bytes.bytes[0] == kSysExStart)
                    found.TakeSysEx(bytes.bytes + 1, size_t(bytes.length) - 1, 0);
            }
        }
        ReleaseEvent(chain);
    }
    return Adopt(found);
}

void CSMFTagReader::GetArtist(std::wstring& out)
{
    out.clear();
    if (fileName != nullptr) fileName->GetArtist(out);
}

void CSMFTagReader::GetTitle(std::wstring& out)
{
    out.clear();
    if (fileName != nullptr) fileName->GetTitle(out);
}

bool CSMFTagReader::GetMeter(SMeter& out)
{
    if (!meterFound) return false;
    out = meter;
    return true;
}

bool CSMFTagReader::GetKey(SKeySignature& out)
{
    if (!keyFound) return false;
    out = key;
    return true;
}

}  // namespace Ordivo
}  // namespace Lumora
