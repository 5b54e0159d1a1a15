// Feeds arbitrary bytes, as SysEx event data, to the recognizer (with the
// two old-style messages added) and to the bulk-data reader. Nothing may be
// read past the bytes; a recognised message must really start with the
// instrument's header, and a bulk message that reads must read the same size
// with and without a buffer.
#include "mididata/InstrumentSysEx.h"
#include "mididata/MidiEvent.h"
#include "mididata/OldStyleSound.h"
#include "mididata/SysExService.h"
#include "platform/Pool.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

COldStyleSoundConverter& Converter()
{
    static COldStyleSoundConverter converter;
    converter.Setup();
    return converter;
}

// A tree of its own over the same two messages, for the plain bytes.
Lumora::Vantel::SysEx::CRecognizerTree& Tree()
{
    static CInstrumentSysExMessage on(EInstrumentMessage::SoundOn);
    static CInstrumentSysExMessage off(EInstrumentMessage::SoundOff);
    static Lumora::Vantel::SysEx::CRecognizerTree tree;
    static const bool added =
        tree.AddMessage(on.GetDescriptor()) && tree.AddMessage(off.GetDescriptor());
    Check(added);
    return tree;
}

void Bulk(const uint8_t* bytes, uint32_t length)
{
    uint8_t type = 0;
    uint32_t size = 0;
    if (!CInstrumentSysExMessage::ParseBulkMessage(bytes, length, &type, nullptr, size)) {
        Check(size == 0);
        return;
    }
    Check(size < length);
    // A buffer of exactly the size, then one byte too small.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size ? size : 1]);
    uint32_t got = size;
    Check(CInstrumentSysExMessage::ParseBulkMessage(bytes, length, nullptr, buffer.get(), got));
    Check(got == size);
    if (size > 0) {
        got = size - 1;
        Check(
            !CInstrumentSysExMessage::ParseBulkMessage(bytes, length, nullptr, buffer.get(), got));
        Check(got == size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    COldStyleSoundConverter& converter = Converter();
    CSysExApiV2Impl* service = CSysExApiV2::GetInstance();
    const uint32_t length =
        uint32_t(size > uint32_t(kMaxEventDataLength) ? kMaxEventDataLength : size);

    // Over the bytes themselves (an exact heap copy, so any read past them is caught).
    std::unique_ptr<uint8_t[]> exact(new uint8_t[length ? length : 1]);
    if (length) std::memcpy(exact.get(), data, length);
    const Lumora::Vantel::SysEx::CRecognizerTreeLeaf* leaf = Tree().Recognize(exact.get(), length);
    Check(!leaf || (length >= 9 && data[0] == 0xF0 && data[1] == 0x7D && data[3] == 0x78));

    // As a SysEx event.
    SMidiEvent event;
    uint8_t* bytes = event.InitSysEx(int(length));
    if (bytes) {
        if (length) std::memcpy(bytes, data, length);
        CSmallBlockPool::Seal(bytes);
        const SysExMessageId id = service->Recognize(&event);
        Check((id == nullptr) == (leaf == nullptr));
        if (id) {
            Check(id == converter.GetSoundOnId() || id == converter.GetSoundOffId());
            Check(length >= 9 && data[0] == 0xF0 && data[1] == 0x7D && data[3] == 0x78);
            Check(converter.IsOldStyleSysEx(event));
        }
        uint32_t word = 0;
        Check(!converter.RecognizeInto(event, word));
        Check(!converter.ConvertInPlace(event));
        Check(event.GetKind() == kEventSysEx);
        uint8_t type = 0;
        uint32_t bulkSize = 0;
        // Only that it parses without a fault matters here.
        (void)CInstrumentSysExMessage::ParseBulkMessage(event, &type, nullptr, bulkSize);
    }
    Bulk(exact.get(), length);
    return 0;
}
