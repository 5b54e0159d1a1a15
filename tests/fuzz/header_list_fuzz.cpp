// Reads arbitrary bytes as a packed list of identity headers: counts and
// walks it, writes every header back and reads it again, converts the list to
// another format, and removes and replaces records in copies, checking after
// each step that the counts add up and that written records read back.
//
// Input: byte 0 picks the list's format (bit 7 set: the CRC of every tagged
// record is made good first, so that the fields behind it are reached), byte
// 1 the conversion's, bytes 2-3 an offset for the edits; the rest is the list
// (in a buffer of exactly its size, so any read past it is caught).
#include "platform/ResourceHeaderList.h"

#include "platform/BigEndian.h"
#include "platform/Chunk.h"
#include "platform/Crc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kScript = 4;

void Check(bool condition)
{
    if (!condition) std::abort();
}

void PickFormat(uint8_t selector, uint8_t& version, uint8_t& release)
{
    static const uint8_t formats[][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 7}, {2, 0}};
    const auto& f = formats[selector % (sizeof formats / sizeof formats[0])];
    version = f[0];
    release = f[1];
}

void FixCrcs(std::vector<uint8_t>& bytes)
{
    size_t offset = 0;
    while (bytes.size() - offset >= 2) {
        const size_t total = size_t{GetBE16(bytes.data() + offset)} + 2;
        if (total > bytes.size() - offset) return;
        if (total >= 4) {
            CCrc32 crc(CCrc32::PolyResourceHeader, 0);
            crc.Update(bytes.data() + offset, static_cast<uint32_t>(total - 4));
            PutBE32(bytes.data() + offset + total - 4, crc.value);
        }
        offset += total;
    }
}

std::vector<uint8_t> Contents(const CResourceHeaderList& list)
{
    return std::vector<uint8_t>(list.GetData(), list.GetData() + list.GetUsed());
}

std::vector<uint8_t> WriteRecord(const CResourceHeader& h)
{
    std::vector<uint8_t> out(h.GetSize());
    Check(h.Write(out.data()) == out.size());
    return out;
}

// Write, read, write again in the header's own format: the same bytes.
void CheckRecordRoundTrip(const CResourceHeader& h)
{
    const std::vector<uint8_t> first = WriteRecord(h);
    Check(first.size() <= 0xFFFFu + 2);
    CResourceHeader back(h.GetVersion(), h.GetRelease());
    Check(back.Read(first.data(), static_cast<uint32_t>(first.size())) == first.size());
    Check(back.IsValid());
    Check(WriteRecord(back) == first);
}

// Takes every record with First and Next; returns the valid headers.
std::vector<CResourceHeader> TakeAll(CResourceHeaderList& list, uint32_t count, uint32_t skipped)
{
    std::vector<CResourceHeader> headers;
    CResourceHeader h;
    for (uint32_t i = 0; i < count + skipped; ++i) {
        if (i == 0 ? list.First(h) : list.Next(h)) headers.push_back(h);
    }
    Check(headers.size() == count);
    Check(!list.Next(h));
    return headers;
}

// The list's valid headers appended, in the list's format, to a new list.
std::vector<uint8_t> Rewrite(CResourceHeaderList& list)
{
    uint32_t skipped = 0;
    const uint32_t count = list.Count(&skipped);
    CResourceHeaderList out;
    Check(out.ChangeVersion(list.GetVersion(), list.GetRelease()));
    for (CResourceHeader h : TakeAll(list, count, skipped)) {
        h.SetVersion(list.GetVersion(), list.GetRelease());
        Check(out.Append(h));
    }
    Check(out.Count() == count);
    return Contents(out);
}

void Convert(const std::vector<uint8_t>& bytes, uint8_t version, uint8_t release, uint8_t toVersion,
             uint8_t toRelease, uint32_t count)
{
    std::vector<uint8_t> copy(bytes);
    CResourceHeaderList list(version, release, copy.data(), static_cast<uint32_t>(copy.size()),
                             static_cast<uint32_t>(copy.size()));
    const bool same = version == toVersion && release == toRelease;
    if (!list.ChangeVersion(toVersion, toRelease)) {
        Check(toVersion > 1);
        Check(Contents(list) == bytes);
        return;
    }
    uint32_t skipped = 0;
    Check(list.Count(&skipped) == count);
    if (same) return;
    Check(skipped == 0);
    // Converting can cut a name to fit the format; from then on it is stable.
    const std::vector<uint8_t> second = Rewrite(list);
    CResourceHeaderList again(toVersion, toRelease, nullptr, 0, 0);
    std::vector<uint8_t> secondCopy(second);
    again.Attach(toVersion, toRelease, secondCopy.data(), static_cast<uint32_t>(secondCopy.size()),
                 static_cast<uint32_t>(secondCopy.size()));
    Check(Rewrite(again) == second);
}

void Edit(const std::vector<uint8_t>& bytes, uint8_t version, uint8_t release, uint32_t offset,
          uint32_t count, const CResourceHeader* replacement)
{
    {
        std::vector<uint8_t> copy(bytes);
        CResourceHeaderList list(version, release, copy.data(), static_cast<uint32_t>(copy.size()),
                                 static_cast<uint32_t>(copy.size()));
        if (list.Remove(offset)) {
            uint32_t skipped = 0;
            Check(list.Count(&skipped) == count - 1);
            Check(list.GetUsed() < bytes.size());
        } else {
            Check(copy == bytes);
        }
    }
    if (!replacement) return;
    std::vector<uint8_t> copy(bytes);
    CResourceHeaderList list(version, release, copy.data(), static_cast<uint32_t>(copy.size()),
                             static_cast<uint32_t>(copy.size()));
    if (list.ReplaceAt(offset, *replacement)) {
        uint32_t skipped = 0;
        const uint32_t now = list.Count(&skipped);
        Check(skipped == 0);
        Check(now == count || now == count + 1);
    } else {
        Check(Contents(list) == bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < kScript) return 0;
    uint8_t version, release, toVersion, toRelease;
    PickFormat(input[0] & 0x7F, version, release);
    PickFormat(input[1], toVersion, toRelease);
    std::vector<uint8_t> bytes(input + kScript, input + size);
    if (input[0] & 0x80) FixCrcs(bytes);

    // The list read from an Index chunk (id 05, version, release, 0x18) into a
    // buffer of exactly its size.
    const uint32_t id = 0x18000005u | uint32_t{version} << 8 | uint32_t{release} << 16;
    CChunkOrphan index(SChunkHdr(id, static_cast<uint32_t>(bytes.size())), bytes.data(), true);
    CResourceHeaderList list;
    Check(list.ReadFromChunk(index));
    Check(list.GetVersion() == version && list.GetRelease() == release);
    uint32_t skipped = 0;
    const uint32_t count = list.Count(&skipped);
    Check(count + skipped <= bytes.size() / 2 + 1);
    const std::vector<CResourceHeader> headers = TakeAll(list, count, skipped);
    for (const CResourceHeader& h : headers) CheckRecordRoundTrip(h);

    Check(list.CountWithExtra() <= count);
    Check(list.CountNonAscii() <= count);
    Check(list.CountWithUniqueId() <= count);
    bool needsVersion1 = false, needsRelease1 = false;
    list.GetNeededFormat(needsVersion1, needsRelease1);
    Check(!needsRelease1 || needsVersion1);

    for (size_t i = 0; i < headers.size() && i < 16; ++i) {
        uint32_t offset = 0, index = 0;
        CResourceHeader found;
        Check(list.FindByKey(headers[i].key, &offset, &index, &found));
        Check(found.key == headers[i].key && offset < bytes.size() && index <= i + skipped);
    }
    Check(Contents(list) == bytes);  // reading changed nothing

    Convert(bytes, version, release, toVersion, toRelease, count);

    const uint32_t offset = (uint32_t{input[2]} << 8 | input[3]) % (bytes.size() + 1);
    Edit(bytes, version, release, offset, count, headers.empty() ? nullptr : &headers.front());
    uint32_t found = 0;
    if (!headers.empty() && list.FindByKey(headers.back().key, &found, nullptr, nullptr))
        Edit(bytes, version, release, found, count, &headers.back());
    return 0;
}
