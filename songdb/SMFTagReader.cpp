#include "songdb/SMFTagReader.h"

#include <sys/stat.h>

#include <cstdio>

#include "mididata/DecProp.h"
#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "mididata/SMFDecoder.h"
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

// Reads the whole file, refusing an empty or oversized one.
bool ReadFile(const std::wstring& path, std::vector<uint8_t>& out)
{
    FILE* file = std::fopen(WideToUtf8String(path).c_str(), "rb");
    if (file == nullptr) return false;
    // The size from the open file itself: seeking to the end and back would
    // read the file's first block twice.
    struct stat status;
    bool ok = ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    const off_t size = ok ? status.st_size : -1;
    ok = ok && size > 0 && static_cast<uint64_t>(size) <= CSMFScanner::kMaxFileSize;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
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
    CSMFScanner scanner;
    if (!scanner.Load(fileNameReader->GetPath())) return false;
    return ExtractTags(*scanner.GetDecoder());
}

bool CSMFTagReader::ExtractTags(CDecProp& decoder)
{
    decoder.Begin();
    if (decoder.IsAtEnd()) return false;
    bool tempoFound = false;
    while (!decoder.IsAtEnd()) {
        SMidiEventNode* chain = nullptr;
        decoder.GetNextEvent(chain);
        if (chain == nullptr) break;
        for (const SMidiEventNode* node = chain; node != nullptr; node = node->GetNext()) {
            const SMidiEvent& event = node->event;
            if (event.GetKind() == kEventMeta) {
                const uint8_t type = event.GetMetaType();
                if (type == kMetaTempo && !tempoFound) {
                    const uint32_t value = GetMetaTempo(event);
                    if (value != 0) {
                        tempo = static_cast<int32_t>(kMicrosecondsPerMinute / value);
                        tempoFound = true;
                    }
                } else if (type == kMetaTimeSignature && !meterFound) {
                    const STimeSignature signature = GetMetaTimeSignature(event);
                    meter.numerator = signature.numerator;
                    meter.denominatorCode = signature.denominatorPower;
                    meterFound = true;
                } else if (type == kMetaKeySignature && !keyFound) {
                    const ::SKeySignature signature = GetMetaKeySignature(event);
                    key.accidentals = signature.accidentals;
                    key.mode = signature.mode;
                    keyFound = true;
                }
            } else if (event.GetKind() == kEventSysEx && !transposeFound) {
                // A whole message of the full length, whose value byte is a
                // data byte (a shorter one would read its F7 as the value).
                const SEventData bytes = GetEventData(event);
                if (bytes.bytes != nullptr && size_t(bytes.length) >= kTuningLength &&
                    bytes.bytes[0] == kSysExStart && bytes.bytes[bytes.length - 1] == kSysExEnd &&
                    bytes.bytes[1] == kUniversalRealTime && bytes.bytes[3] == kDeviceControl &&
                    bytes.bytes[4] == kCoarseTuning && bytes.bytes[kTuningMsb] < kDataByteLimit) {
                    transpose = static_cast<int32_t>(bytes.bytes[kTuningMsb]) - kTuningCentre;
                    transposeFound = true;
                }
            }
        }
        ReleaseEvent(chain);
    }
    return tempoFound || meterFound || keyFound || transposeFound;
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
