// Reads arbitrary bytes as property stream records until the stream ends or
// a record cannot be read, and writes every record that can be written back
// through the writer: it must read back with the same values.
#include "mididata/PropertyStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace PropStream;

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// Writes a record that was read, then reads the bytes again.
void RoundTrip(const SPropRecord& read, uint8_t running)
{
    const EPayload payload = KindInfo(read.kind).payload;
    // The reader takes no more delta bytes than the writer puts.
    Check(read.delta <= kMaxDelta);
    SPropRecord record = read;
    std::vector<uint8_t> message;
    std::vector<uint8_t> payloadBytes;
    if (payload == EPayload::SysEx) {
        // The stored payload carries its terminator bit: go through the message.
        message.resize(SysExMessageLength(read.data1, read.length));
        RebuildSysEx(read.data1, read.bytes, read.length, message.data());
        record.data1 = SysExMode(message.data(), message.size());
        const SSysExPayload where = SysExPayloadOf(record.data1, message.size());
        payloadBytes.assign(message.begin() + where.offset,
                            message.begin() + where.offset + where.length);
        record.bytes = payloadBytes.data();
        record.length = uint32_t(payloadBytes.size());
    } else if (payload != EPayload::TwoData && payload != EPayload::OneData &&
               payload != EPayload::Note && payload != EPayload::Meta) {
        return;
    }

    std::vector<uint8_t> out(size_t(record.length) + kDataRecordOverhead + kMaxChannelRecordSize);
    uint8_t writeRunning = running;
    const size_t n = PutRecord(out.data(), out.size(), record, writeRunning);
    if (n == 0) {
        // Only a message whose payload ends with bit 7 set is refused.
        Check(payload == EPayload::SysEx && record.length &&
              (record.bytes[record.length - 1] & kHighBit));
        return;
    }
    CBoundedReader in(out.data(), n);
    uint8_t readRunning = running;
    SPropRecord again;
    Check(ReadRecord(in, readRunning, again) == EReadResult::Record);
    Check(in.AtEnd());
    Check(again.kind == record.kind && again.delta == record.delta);
    if (payload == EPayload::Meta || payload == EPayload::SysEx) {
        Check(again.data1 == record.data1 && again.length == record.length);
        if (payload == EPayload::SysEx) {
            std::vector<uint8_t> back(SysExMessageLength(again.data1, again.length));
            RebuildSysEx(again.data1, again.bytes, again.length, back.data());
            Check(back == message);
        }
    } else {
        Check(again.channel == record.channel && again.data1 == record.data1 &&
              again.data2 == record.data2 && again.duration == record.duration &&
              again.releaseVelocity == record.releaseVelocity);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBoundedReader in(data, size);
    uint8_t running = 0;
    for (;;) {
        const size_t before = in.Position();
        const uint8_t runningBefore = running;
        SPropRecord record;
        const EReadResult result = ReadRecord(in, running, record);
        if (result != EReadResult::Record) {
            Check(in.Position() == before && running == runningBefore);
            break;
        }
        Check(in.Position() > before && in.Position() <= size);
        if (record.length)
            Check(record.bytes >= data && record.bytes + record.length <= data + size);
        RoundTrip(record, runningBefore);
        if (EndsStream(record)) break;
    }
    return 0;
}
