/*
 * Reads, holds and writes two kinds of PCM resource chunks: information lists (samples, drum
 * samples, sample ranges, multisamples) and raw sample data. The factories at the end turn a chunk
 * header into a layout number and have a storage read the chunk; items of information layout 0 are
 * merged into one pending storage. Reading works on temporary lists or locals, and the storage
 * changes only after the whole chunk has passed its checks. Writing assembles a chunk in a byte
 * vector before anything goes out. The target bank sets chunk format, name, numbering and the base
 * added to sample index bytes.
 */
#include "songdb/SinglePCMStorage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/BigEndian.h"
#include "platform/BoundedReader.h"
#include "platform/Chunk.h"
#include "platform/ResourceHeader.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/TargetChunkFormat.h"

namespace Lumora {
namespace Ordivo {

namespace {

// The answer of GetBank for an item index outside the storage's items.
constexpr uint8_t kNone = 255;

// Chunk types of the PCM resources.
constexpr uint8_t kTypeLegacy = 7;
constexpr uint8_t kTypePCMInfo = 17;
constexpr uint8_t kTypePCMData = 18;

// The newest PCM information layout this code reads and writes.
constexpr int kLastInfoLayout = 7;

// Versions at which stored fields appear.
enum : int {
    kV1Legacy = 1,  // version-1 records
    kV3DrumP = 3,   // drum sample byte P
    kV4Word2 = 4,   // sample word 2 as 16 bits
    kV5Values = 5,  // sample F, drum sample K, L, Q, S1-S3
    kV6Offset = 6,  // sample data offset
    kV7GH = 7,      // sample G and H
};

// Version-1 sample flag byte.
constexpr uint8_t kV1TypeMask = 0x03;
// Set when the start equals the eighth address; the reader then gives all eight addresses the
// value of the start.
constexpr uint8_t kV1StartIsLast = 0x04;
constexpr uint8_t kV1IdPresent = 0x08;
constexpr uint8_t kV1Field = 0x10;
constexpr uint8_t kV1Loop = 0x20;
constexpr uint8_t kV1Flag100 = 0x40;
constexpr uint8_t kV1Flag200 = 0x80;
// Stored version-1 type codes and the types they stand for.
constexpr int kV1TypeByCode[4] = {4, 1, 0, 3};

// Record sizes of the version-0 and version-1 forms.
constexpr uint32_t kV1SampleSize = 28;
constexpr uint32_t kV0DrumSampleSize = 20;
constexpr uint32_t kV1DrumSampleSize = 22;
constexpr uint32_t kV1RangeSize = 8;
constexpr uint32_t kRangeSize = 20;
constexpr uint32_t kV1MultisampleSize = 148;
constexpr uint32_t kMultisampleSize = 158;
constexpr uint32_t kIdSize = 8;
// Name 16, id 8, spare 2, rate 4 and R 1 make the 31 bytes that MoveExtendedSample moves; the two
// must change together.
constexpr uint32_t kExtendedSampleSize = 16 + 8 + 2 + 4 + 1;

// The items of a version-0 bank, by bank number.
enum { kItemSamples = 0, kItemDrumSamples = 1, kItemRanges = 2, kItemMultisamples = 3 };
// Indexed by the list numbers above, so the order must follow the enumerators.
const wchar_t* const kVersion0Names[SinglePCMInfoStorage::kVersion0Items] = {L"SA", L"DS", L"SR",
                                                                             L"MS"};

// PCM data chunk.
constexpr uint8_t kDataMarker = 1;
constexpr uint8_t kBitsWide = 128;  // read as 8

// Shared by all storages in the process. It advances for each sample read without a stored name,
// even when the item holding that sample is refused later on.
uint32_t g_sampleNameCounter = 0;

// ---- movers ---------------------------------------------------------------
//
// One description of each record layout serves both directions: the reader
// fills a record from the stored bytes, the writer appends a record's bytes.

class CInfoReader {
public:
    explicit CInfoReader(CBoundedReader& source) : in(source) {}
    // The reader takes references and the writer takes values under the same method names, which
    // lets one Move template compile for both.
    void U8(uint8_t& v) { v = in.U8(); }
    void U16(uint16_t& v) { v = in.U16BE(); }
    void S16(int16_t& v) { v = static_cast<int16_t>(in.U16BE()); }
    void U32(uint32_t& v) { v = in.U32BE(); }
    // A short record reads as zeros; the reader's state tells.
    void Bytes(uint8_t* p, uint32_t count) { (void)in.Read(p, count); }
    // Bytes the layout fixes: skipped on reading.
    void Zeros(uint32_t count) { (void)in.Skip(count); }
    // Not owned. Several movers may run over one bounded reader in turn, so a failure met by an
    // earlier one still shows in Ok() after the last.
    CBoundedReader& in;
};

// Appends to a vector owned by the caller, with multi-byte values high byte first.
class CInfoWriter {
public:
    explicit CInfoWriter(std::vector<uint8_t>& target) : out(target) {}
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v)
    {
        // 0x1234 goes out as the bytes 12 34.
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    void S16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v >> 16));
        U16(static_cast<uint16_t>(v));
    }
    void Bytes(const uint8_t* p, uint32_t count) { out.insert(out.end(), p, p + count); }
    void Zeros(uint32_t count) { out.insert(out.end(), count, 0); }
    std::vector<uint8_t>& out;
};

// Sample record, versions 2 to 7 (addresses already folded for writing).
template <class M, class S>
void MoveSample(M& m, S& s, int version)
{
    // The order of the calls is the byte order in the file. ReadSamples adds up the same fields
    // for its size check, so a field added here must be added there too: layout 2 takes 63 bytes,
    // layout 4 takes 64 and layout 7 takes 80.
    m.U16(s.word0);
    if (version >= kV4Word2) {
        m.U16(s.word2);
    } else {
        // Serves both directions: on reading, the byte replaces whatever low held and becomes the
        // whole word; on writing, only the low byte goes out, so 0x0123 is stored as 0x23. It also
        // changes the record when writing, which is why WriteSamples passes a copy.
        uint8_t low = static_cast<uint8_t>(s.word2);
        m.U8(low);
        s.word2 = low;
    }
    m.U16(s.flags);
    m.U8(s.index);
    m.U32(s.start);
    for (uint32_t& a : s.addresses) m.U32(a);
    m.U8(s.byte7);
    for (uint32_t& e : s.e) m.U32(e);
    m.U16(s.word8);
    m.U16(s.word10);
    // A field that the layout lacks is left alone: on reading it keeps the value the record was
    // built with, on writing it is dropped.
    if (version >= kV5Values) m.U32(s.f);
    if (version >= kV6Offset) m.U32(s.dataOffset);
    if (version >= kV7GH) {
        m.U32(s.g);
        m.U32(s.h);
    }
}

// The part that follows each single sample record, not the whole run of them, when the header
// carries the extended flag.
template <class M, class S>
void MoveExtendedSample(M& m, S& s)
{
    m.Bytes(s.name, sizeof s.name);
    m.Bytes(s.id, sizeof s.id);
    m.Bytes(s.spare, sizeof s.spare);
    m.U32(s.rate);
    m.U8(s.r);
}

// Drum sample, versions 2 to 7.
template <class M, class D>
void MoveDrumSample(M& m, D& d, int version)
{
    // Comes to 31 bytes at layout 2, 32 once P is added at layout 3, and 40 from layout 5 on with
    // K, L, Q and S1 to S3. ReadDrumSamples holds the same totals as plain numbers.
    m.U16(d.sampleIndex);
    m.U16(d.j);
    if (version >= kV5Values) {
        m.U16(d.k);
        m.U16(d.l);
    }
    m.U8(d.flags);
    m.U8(d.m);
    m.U8(d.n);
    if (version >= kV3DrumP) m.U8(d.p);
    m.Bytes(d.name, sizeof d.name);
    if (version >= kV5Values) {
        m.U8(d.q);
        m.U8(d.s1);
        m.U8(d.s2);
        m.U8(d.s3);
    }
}

// Drum sample, version 1 (and version 0 without J).
template <class M, class D>
void MoveDrumSampleV1(M& m, D& d, bool withJ)
{
    // 22 bytes, or 20 without J. N and P are not stored; the reader works N out afterwards.
    m.U16(d.sampleIndex);
    if (withJ) m.U16(d.j);
    m.U8(d.flags);
    m.U8(d.m);
    // Only the first 16 bytes of the longer name field are moved, so the reader has to clear the
    // field beforehand and the writer cuts a longer name.
    m.Bytes(d.name, 16);
}

// Sample range, versions 2 to 7.
template <class M, class R>
void MoveRange(M& m, R& r)
{
    m.U16(r.value);
    m.U8(r.byteA);
    m.U8(r.byteB);
    m.U8(r.coarse);
    m.U8(r.byteC);
    m.S16(r.fine);
    m.U8(r.byteD);
    // Eight fixed bytes between byte D and the three T bytes; whatever a file holds there is
    // passed over and comes back as zeros on writing.
    m.Zeros(8);
    for (uint8_t& t : r.t) m.U8(t);
}

// Multisample, versions 2 to 7 (name 24) and 1 (name 16, no count or V).
template <class M, class S>
void MoveMultisample(M& m, S& s, int version)
{
    m.U16(s.flags);
    // The short name leaves the last eight bytes of the field untouched; ReadMultisamples clears
    // them first.
    m.Bytes(s.name, version > kV1Legacy ? 24 : 16);
    m.U16(s.u);
    m.Bytes(s.keyMap, sizeof s.keyMap);
    if (version > kV1Legacy) {
        m.U8(s.usedSlots);
        m.U8(s.v);
    }
}

// ---- version-1 conversions ------------------------------------------------

bool ReadSampleV1(CBoundedReader& in, SPCMSample& s)
{
    // Reads all 28 bytes before checking the reader once, then unpacks the fields; values from a
    // short record are thrown away with the record.
    s.word0 = in.U16BE();
    s.word2 = in.U8();
    const uint8_t flag = in.U8();
    const uint32_t packed = in.U32BE();
    const uint32_t address = in.U32BE();
    for (uint32_t& e : s.e) e = in.U32BE();
    if (!in.Ok()) return false;
    // One 32-bit word holds the index in its top byte and the start in the other three: 0x05001000
    // gives index 5 and start 0x1000.
    s.index = static_cast<uint8_t>(packed >> 24);
    s.start = packed & 0x00FFFFFF;
    // The record stores a single address, which is spread over all eight unless the flag byte says
    // that the start takes their place.
    for (uint32_t& a : s.addresses) a = (flag & kV1StartIsLast) ? s.start : address;
    // The low two bits pick the type from the table: a flag byte of 0x21 has code 1, which is type
    // 1, and its bit 0x20 sets the loop flag.
    uint16_t flags = static_cast<uint16_t>(kV1TypeByCode[flag & kV1TypeMask]);
    if (flag & kV1IdPresent) flags |= SPCMSample::kIdPresent;
    if (flag & kV1Field) flags |= SPCMSample::kFieldLow;
    if (flag & kV1Loop) flags |= SPCMSample::kLoop;
    if (flag & kV1Flag100) flags |= SPCMSample::kFlag100;
    if (flag & kV1Flag200) flags |= SPCMSample::kFlag200;
    s.flags = flags;
    return true;
}

// False for a type the version-1 form cannot hold.
bool WriteSampleV1(CInfoWriter& w, const SPCMSample& s)
{
    // The switch is the inverse of kV1TypeByCode; a change to one needs the same change in the
    // other. Nothing is appended for a refused type, but earlier records of the run are already in
    // the vector, and WriteItem drops them with it.
    uint8_t code = 0;
    switch (s.GetType()) {
    case 4: code = 0; break;
    case 1: code = 1; break;
    case SPCMSample::kType16Bit: code = 2; break;
    case 3: code = 3; break;
    default: return false;
    }
    uint8_t flag = code;
    if (s.start == s.addresses[7]) flag |= kV1StartIsLast;
    if (s.flags & SPCMSample::kIdPresent) flag |= kV1IdPresent;
    // The form has one bit for the two field flags, so a sample with only kFieldHigh reads back
    // with kFieldLow.
    if (s.flags & (SPCMSample::kFieldLow | SPCMSample::kFieldHigh)) flag |= kV1Field;
    // The bit comes from the loop test on the addresses, not from the kLoop flag that the record
    // carries.
    if (s.PassesLoopTest()) flag |= kV1Loop;
    if (s.flags & SPCMSample::kFlag100) flag |= kV1Flag100;
    if (s.flags & SPCMSample::kFlag200) flag |= kV1Flag200;
    w.U16(s.word0);
    w.U8(static_cast<uint8_t>(s.word2));
    w.U8(flag);
    w.U32((static_cast<uint32_t>(s.index) << 24) | (s.start & 0x00FFFFFF));
    // The reader can restore only one address, so the first stands for all eight.
    w.U32(s.addresses[0]);
    for (uint32_t e : s.e) w.U32(e);
    return true;
}

// Widens the version-1 record to the later one. The fine value is a signed byte here, so a stored
// 206 reads as -50; byte C has no place in the record and becomes 0.
void ReadRangeV1(CBoundedReader& in, SPCMSampleRange& r)
{
    r.value = in.U16BE();
    r.byteA = in.U8();
    r.byteB = in.U8();
    r.coarse = in.U8();
    r.fine = static_cast<int8_t>(in.U8());
    r.byteC = 0;
    r.byteD = in.U8();
    (void)in.Skip(1);  // the pad byte; a short record reads as zeros
}

void WriteRangeV1(CInfoWriter& w, const SPCMSampleRange& r)
{
    w.U16(r.value);
    w.U8(r.byteA);
    w.U8(r.byteB);
    // Whole hundreds of the fine value move into the coarse byte
    // (truncating division and remainder).
    w.U8(static_cast<uint8_t>(r.coarse - r.fine / 100));
    // With coarse 60 and fine -150 the quotient is -1 and the remainder -50, so coarse is stored
    // as 61 and fine as the byte 206, which ReadRangeV1 turns back into -50.
    w.U8(static_cast<uint8_t>(r.fine % 100));
    w.U8(r.byteD);
    w.U8(0);
}

// The multisample fields the version-1 form leaves out.
void CompleteMultisampleV1(SPCMMultisample& s)
{
    // V is the opposite of the lowest flag bit.
    s.v = (s.flags & 1) ? 0 : 1;
    // Key map entries count as signed bytes, so 0xFF is -1 and never raises the maximum. Entries
    // 0, 3 and 0xFF give 4 used slots; a map holding nothing but 0xFF gives 0.
    int highest = -1;
    for (uint8_t key : s.keyMap)
        highest = std::max(highest, static_cast<int>(static_cast<int8_t>(key)));
    s.usedSlots = static_cast<uint8_t>(highest + 1);
}

// The sample as the layouts below version 6 store it: the data offset
// folded into the start, the addresses and E1 to E4.
SPCMSample FoldDataOffset(const SPCMSample& s)
{
    // Works on a copy, so the stored sample keeps its offset and can still be written in a later
    // layout. Addresses of 16-bit samples count words, hence half the offset: 1000 adds 500 there
    // and 1000 for the other types. Clearing the offset keeps it from being applied twice.
    SPCMSample folded = s;
    const uint32_t add = s.GetBits() == 16 ? s.dataOffset >> 1 : s.dataOffset;
    folded.start += add;
    for (uint32_t& a : folded.addresses) a += add;
    for (uint32_t& e : folded.e) e += add;
    folded.dataOffset = 0;
    return folded;
}

// "Sample00001" fills 11 bytes and the other five stay zero. The generated text is plain ASCII, so
// narrowing each character to a byte loses nothing.
void SetGeneratedName(uint8_t (&name)[16])
{
    std::memset(name, 0, sizeof name);
    const std::wstring text = NextGeneratedSampleName();
    for (size_t i = 0; i < text.size() && i < sizeof name; ++i)
        name[i] = static_cast<uint8_t>(text[i]);
}

// What one item of PCM information holds before it joins a storage.
struct SInfoLists {
    // Records are held by pointer, so moving them into the storage, or growing a list later, does
    // not change the address of a record that GetSample or its siblings have handed out.
    std::vector<std::unique_ptr<SPCMSample>> samples;
    std::vector<std::unique_ptr<SPCMDrumSample>> drumSamples;
    std::vector<std::unique_ptr<SPCMSampleRange>> ranges;
    std::vector<std::unique_ptr<SPCMMultisample>> multisamples;
};

// The count of records of size `size` that `count` announces, refused when
// the remaining bytes cannot hold them.
bool CountFits(const CBoundedReader& in, uint64_t count, uint64_t size)
{
    // Both factors are 64 bits wide, so the product cannot wrap. The check comes before the loops
    // allocate records, so a count of 65535 in a tiny chunk costs nothing.
    return in.Has(count * size);
}

bool ReadSamples(CBoundedReader& in, uint32_t count, int version, bool extended, SInfoLists& lists)
{
    uint64_t size = kV1SampleSize;
    if (version > kV1Legacy) {
        // In order: word0, word2, flags, index, start, eight addresses, byte7, E1 to E4, then
        // word8 and word10. The additions below mirror the version tests in MoveSample; an
        // extended layout 7 record takes 80 + 31 = 111 bytes.
        size = 2 + (version >= kV4Word2 ? 2 : 1) + 2 + 1 + 4 + 32 + 1 + 16 + 4;
        if (version >= kV5Values) size += 4;
        if (version >= kV6Offset) size += 4;
        if (version >= kV7GH) size += 8;
    }
    if (extended) size += kExtendedSampleSize;
    if (!CountFits(in, count, size)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto s = std::make_unique<SPCMSample>();
        if (version == kV1Legacy) {
            if (!ReadSampleV1(in, *s)) return false;
        } else {
            CInfoReader m(in);
            MoveSample(m, *s, version);
            // F is kept for 8-bit samples only, whatever the file holds. The bytes have to be read
            // all the same to stay in step with the record.
            if (s->GetType() != SPCMSample::kType8Bit) s->f = 0;
        }
        if (extended) {
            CInfoReader m(in);
            MoveExtendedSample(m, *s);
        } else {
            // Without the extended part there is no stored name, so one is made up, and the spare
            // bytes get the 0xFF that WriteSamples also uses by default.
            SetGeneratedName(s->name);
            s->spare[0] = s->spare[1] = 0xFF;
        }
        if (!in.Ok()) return false;
        lists.samples.push_back(std::move(s));
    }
    return true;
}

// N of a version-1 drum sample: its sample exists and does not start at its
// eighth address.
uint8_t DrumSampleN(const SPCMDrumSample& d, const std::vector<std::unique_ptr<SPCMSample>>& known,
                    const std::vector<std::unique_ptr<SPCMSample>>& added)
{
    // The index runs through the samples already held and then on through those of the current
    // item: with 10 held, index 12 means the third new one. An index beyond both leaves s null,
    // and N becomes 0.
    const size_t index = d.sampleIndex;
    const SPCMSample* s = nullptr;
    if (index < known.size())
        s = known[index].get();
    else if (index - known.size() < added.size())
        s = added[index - known.size()].get();
    return s != nullptr && s->start != s->addresses[7] ? 1 : 0;
}

bool ReadDrumSamples(CBoundedReader& in, uint32_t count, int version, bool extended,
                     const std::vector<std::unique_ptr<SPCMSample>>& known, SInfoLists& lists)
{
    // Must match what MoveDrumSampleV1 and MoveDrumSample read for each version.
    uint64_t size = version == 0           ? kV0DrumSampleSize
                    : version == kV1Legacy ? kV1DrumSampleSize
                    : version >= kV5Values ? 40u
                    : version >= kV3DrumP  ? 32u
                                           : 31u;
    if (extended) size += kIdSize;
    if (!CountFits(in, count, size)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto d = std::make_unique<SPCMDrumSample>();
        CInfoReader m(in);
        if (version <= kV1Legacy) {
            std::memset(d->name, 0, sizeof d->name);
            MoveDrumSampleV1(m, *d, version == kV1Legacy);
            // Needs the samples to be read already, either into the storage by an earlier item or
            // into the lists by this one.
            d->n = DrumSampleN(*d, known, lists.samples);
        } else {
            MoveDrumSample(m, *d, version);
        }
        if (extended) {
            m.Bytes(d->id, kIdSize);
            // The stored flags do not have to announce the id: in an extended item every drum
            // sample has one.
            d->flags |= SPCMDrumSample::kIdPresent;
        }
        if (!in.Ok()) return false;
        lists.drumSamples.push_back(std::move(d));
    }
    return true;
}

bool ReadRanges(CBoundedReader& in, uint32_t count, int version, SInfoLists& lists)
{
    // Layout 0 and layout 1 share the eight-byte record.
    if (!CountFits(in, count, version <= kV1Legacy ? kV1RangeSize : kRangeSize)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto r = std::make_unique<SPCMSampleRange>();
        if (version <= kV1Legacy) {
            ReadRangeV1(in, *r);
        } else {
            CInfoReader m(in);
            MoveRange(m, *r);
        }
        if (!in.Ok()) return false;
        lists.ranges.push_back(std::move(r));
    }
    return true;
}

bool ReadMultisamples(CBoundedReader& in, uint32_t count, int version, bool extended,
                      SInfoLists& lists)
{
    const uint64_t size =
        (version <= kV1Legacy ? kV1MultisampleSize : kMultisampleSize) + (extended ? kIdSize : 0);
    if (!CountFits(in, count, size)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto s = std::make_unique<SPCMMultisample>();
        CInfoReader m(in);
        if (version <= kV1Legacy) std::memset(s->name, 0, sizeof s->name);
        // Layout 0 stores the same multisample record as layout 1, so it is passed on as 1.
        MoveMultisample(m, *s, version <= kV1Legacy ? kV1Legacy : version);
        if (version <= kV1Legacy) CompleteMultisampleV1(*s);
        if (extended) {
            m.Bytes(s->id, kIdSize);
            s->flags |= SPCMMultisample::kIdPresent;
        }
        if (!in.Ok()) return false;
        lists.multisamples.push_back(std::move(s));
    }
    return true;
}

// The records of a list as a run of the version-0 or -1 form, or of the
// form of versions 2 to 7; false for a record the form cannot hold.
bool WriteSamples(CInfoWriter& w, const std::vector<std::unique_ptr<SPCMSample>>& samples,
                  int version, bool extended, bool keepBytes, uint8_t base)
{
    for (const auto& item : samples) {
        // Layouts below 6 have no field for the data offset. The copy also keeps the changes
        // below, to index, flags and spare bytes, out of the storage.
        SPCMSample s = version < kV6Offset ? FoldDataOffset(*item) : *item;
        // Indexes are held relative to the base: 3 with a base of 20 is written as 23. ReadItem
        // takes the base off again.
        s.index = static_cast<uint8_t>(s.index + base);
        // No id is written without the extended part, so the flag must not promise one. Drum
        // samples and multisamples are treated the same way.
        if (!extended) s.flags &= static_cast<uint16_t>(~SPCMSample::kIdPresent);
        if (version <= kV1Legacy) {
            if (!WriteSampleV1(w, s)) return false;
        } else {
            MoveSample(w, s, version);
        }
        if (extended) {
            // The spare bytes read from a file are not carried over; keepBytes, taken from the
            // target bank, decides between 0 and 0xFF.
            s.spare[0] = s.spare[1] = keepBytes ? 0 : 0xFF;
            MoveExtendedSample(w, s);
        }
    }
    return true;
}

void WriteDrumSamples(CInfoWriter& w, const std::vector<std::unique_ptr<SPCMDrumSample>>& drums,
                      int version, bool extended)
{
    for (const auto& item : drums) {
        SPCMDrumSample d = *item;
        if (!extended) d.flags &= static_cast<uint8_t>(~SPCMDrumSample::kIdPresent);
        // The short form drops N, P and the later fields along with the end of the name; N is
        // worked out again when the chunk is read.
        if (version <= kV1Legacy)
            MoveDrumSampleV1(w, d, version == kV1Legacy);
        else
            MoveDrumSample(w, d, version);
        if (extended) w.Bytes(d.id, kIdSize);
    }
}

void WriteRanges(CInfoWriter& w, const std::vector<std::unique_ptr<SPCMSampleRange>>& ranges,
                 int version)
{
    for (const auto& item : ranges) {
        SPCMSampleRange r = *item;
        // Range records carry no id, so they look the same in extended and plain chunks.
        if (version <= kV1Legacy)
            WriteRangeV1(w, r);
        else
            MoveRange(w, r);
    }
}

void WriteMultisamples(CInfoWriter& w,
                       const std::vector<std::unique_ptr<SPCMMultisample>>& multisamples,
                       int version, bool extended)
{
    for (const auto& item : multisamples) {
        SPCMMultisample s = *item;
        if (!extended) s.flags &= static_cast<uint16_t>(~SPCMMultisample::kIdPresent);
        MoveMultisample(w, s, version <= kV1Legacy ? kV1Legacy : version);
        if (extended) w.Bytes(s.id, kIdSize);
    }
}

template <class T>
std::vector<std::unique_ptr<T>> CopyList(const std::vector<std::unique_ptr<T>>& list)
{
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(list.size());
    // Each record is duplicated, so a copied storage shares none with its source.
    for (const auto& item : list) copy.push_back(std::make_unique<T>(*item));
    return copy;
}

template <class T>
T* At(std::vector<std::unique_ptr<T>>& list, int n)
{
    // The sign is tested before the cast, as a negative n would otherwise turn into a huge index.
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[n].get() : nullptr;
}

template <class T>
T* FindById(std::vector<std::unique_ptr<T>>& list, const uint8_t id[8], int& out)
{
    // A linear search in which the first of several equal ids wins. The id bytes alone are
    // compared; the record's id flag is not looked at.
    for (size_t i = 0; i < list.size(); ++i) {
        if (std::memcmp(list[i]->id, id, kIdSize) == 0) {
            out = static_cast<int>(i);
            return list[i].get();
        }
    }
    out = -1;
    return nullptr;
}

// Every remaining byte of a chunk.
bool ReadAll(CChunk& chunk, std::vector<uint8_t>& bytes)
{
    const uint32_t size = chunk.GetRemaining();
    bytes.resize(size);
    // An empty chunk counts as read, and no read is attempted for it; a read that comes up short
    // is a failure.
    return size == 0 || chunk.ReadBufferRaw(bytes.data(), size) == size;
}

bool WriteAll(CChunk& chunk, const std::vector<uint8_t>& bytes, std::wstring& message)
{
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    const uint32_t written = size == 0 ? 0 : chunk.WriteBufferRaw(bytes.data(), size);
    // The message reports how far the write got; the bytes already handed to the chunk are not
    // taken back.
    if (written != size) {
        message = std::to_wstring(written) + L" bytes of " + std::to_wstring(size) + L" written";
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Versions and shared state

int GetPCMInfoVersion(uint8_t type, uint8_t version, uint8_t release)
{
    // Legacy chunks differ by release alone: 0 is the plain run of one list, 1 to 4 the first
    // layout with a header, 5 the second.
    if (type == kTypeLegacy && version == 0) {
        if (release == 0) return 0;
        if (release <= 4) return 1;
        if (release == 5) return 2;
        return -1;
    }
    if (type == kTypePCMInfo) {
        if (version <= 2) return release == 0 ? version + 2 : -1;
        // The layout is the version plus 2, whatever the release: version 5 gives 7. Versions 6
        // and 7 give 8 and 9, which are recognised here but refused by the callers through
        // kLastInfoLayout.
        if (version <= 7) return version + 2;
    }
    return -1;
}

// Layout 1 has the seven C values in its header, layout 0 does not; -1 stands for a chunk that
// neither fits.
int GetPCMDataVersion(uint8_t type, uint8_t version, uint8_t release)
{
    if (type == kTypeLegacy && version == 0) {
        if (release >= 2 && release <= 4) return 0;
        if (release == 5) return 1;
        return -1;
    }
    if (type == kTypePCMData && version == 0 && release == 0) return 1;
    return -1;
}

std::wstring NextGeneratedSampleName()
{
    // The first name after a reset is Sample00001. After Sample99999 comes Sample00000, and the
    // names start to repeat; the wrap keeps the number at five digits, so the text fits its
    // buffer.
    g_sampleNameCounter = (g_sampleNameCounter + 1) % 100000;
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"Sample%05u", g_sampleNameCounter);
    return text;
}

// The next generated name is Sample00001 again.
void ResetSampleNameCounter() { g_sampleNameCounter = 0; }

int SPCMSample::GetBits() const
{
    switch (GetType()) {
    case kType16Bit: return 16;
    case kType8Bit: return 8;
    // FoldDataOffset treats this 0 like 8 bits and adds the offset in full.
    default: return 0;
    }
}

bool SPCMSample::PassesLoopTest() const
{
    // Asks for a 16-bit sample whose third E value lies below the fourth; H must be 0 or at least
    // the second E value. WriteSampleV1 stores the result as the loop bit.
    return GetType() == kType16Bit && e[2] < e[3] && (h == 0 || h >= e[1]);
}

// 0xFF marks an empty entry, which CompleteMultisampleV1 reads as -1.
SPCMMultisample::SPCMMultisample() { std::memset(keyMap, 0xFF, sizeof keyMap); }

// ---------------------------------------------------------------------------
// PCM information

SinglePCMInfoStorage::SinglePCMInfoStorage(const ChunkedFileReaderItem& item)
    : SingleResourceStorage(item, true), views(this)
{}

SinglePCMInfoStorage::SinglePCMInfoStorage()
    : SingleResourceStorage(kKindPCMInfo, std::wstring(), true), views(this)
{
    (void)SingleResourceStorage::SetBank(0);      // the base part never refuses
    (void)SingleResourceStorage::SetPosition(0);  // the base part never refuses
}

// The base is set up anew instead of being copied, and views is built over the new object, so it
// never points at the source. The records are deep copies.
SinglePCMInfoStorage::SinglePCMInfoStorage(const SinglePCMInfoStorage& other)
    : SingleResourceStorage(kKindPCMInfo, std::wstring(), true), samples(CopyList(other.samples)),
      sampleRanges(CopyList(other.sampleRanges)), drumSamples(CopyList(other.drumSamples)),
      multisamples(CopyList(other.multisamples)), sampleBase(other.sampleBase),
      extended(other.extended), keepBytes(other.keepBytes), mergedItems(other.mergedItems),
      targetFormatMissing(other.targetFormatMissing), views(this)
{
    CopyInfoFrom(other);
    // At version 0 the per-item name and bank are the items' ("SA", 0, ...):
    // the storage's own come from the base.
    (void)SingleResourceStorage::SetName(other.SingleResourceStorage::GetName(0));
    (void)SingleResourceStorage::SetBank(other.SingleResourceStorage::GetBank(0));
    if (const CBank* bank = GetTargetBank()) {
        // The low bits of each drum sample's flags hold the bank index; the rest of the flags stay
        // as copied.
        const uint8_t index = static_cast<uint8_t>(bank->GetIndex() & SPCMDrumSample::kBankMask);
        for (auto& d : drumSamples)
            d->flags = static_cast<uint8_t>((d->flags & ~SPCMDrumSample::kBankMask) | index);
    }
}

SinglePCMInfoStorage::~SinglePCMInfoStorage() { ClearLists(); }

void SinglePCMInfoStorage::ClearLists()
{
    // The lists change between BeginUpdate and EndUpdate, as they do in ReadItem.
    views.BeginUpdate();
    samples.clear();
    sampleRanges.clear();
    drumSamples.clear();
    multisamples.clear();
    views.EndUpdate();
}

// Takes one chunk into the lists. Layout 0 items add to what is there, one list per item, chosen
// by the item's bank number; the later layouts hold all four lists and need an empty storage. On
// false the storage is as it was before the call.
bool SinglePCMInfoStorage::ReadItem(CChunk& chunk, uint8_t type, uint8_t version, uint8_t release,
                                    uint8_t itemBank)
{
    const int codec = GetPCMInfoVersion(type, version, release);
    if (codec < 0 || codec > kLastInfoLayout) return false;
    std::vector<uint8_t> bytes;
    if (!ReadAll(chunk, bytes)) return false;
    CBoundedReader in(bytes.data(), bytes.size());

    SInfoLists lists;
    bool itemExtended = false;
    if (codec == 0) {
        // A plain run of one list's records, as many as fit.
        switch (itemBank) {
        case kItemSamples:
            // The count follows from the chunk size, and a tail shorter than a record is ignored:
            // 70 bytes hold two samples of 28, and 14 are left over. The layout is passed as 1
            // because the sample records are the same.
            if (!ReadSamples(in, static_cast<uint32_t>(bytes.size() / kV1SampleSize), kV1Legacy,
                             false, lists))
                return false;
            break;
        case kItemDrumSamples:
            // Passes the samples merged so far, so the samples item has to come first for N to be
            // found.
            if (!ReadDrumSamples(in, static_cast<uint32_t>(bytes.size() / kV0DrumSampleSize), 0,
                                 false, samples, lists))
                return false;
            break;
        case kItemRanges:
            if (!ReadRanges(in, static_cast<uint32_t>(bytes.size() / kV1RangeSize), 0, lists))
                return false;
            break;
        case kItemMultisamples:
            if (!ReadMultisamples(in, static_cast<uint32_t>(bytes.size() / kV1MultisampleSize), 0,
                                  false, lists))
                return false;
            break;
        default: return false;
        }
    } else {
        // A chunk with a header is a complete set and is not merged with earlier records.
        if (!samples.empty() || !drumSamples.empty() || !sampleRanges.empty() ||
            !multisamples.empty())
            return false;
        // The header takes ten bytes: a flag word and four counts, in the order in which the lists
        // follow.
        const uint16_t flags = in.U16BE();
        const uint32_t sampleCount = in.U16BE();
        const uint32_t drumCount = in.U16BE();
        const uint32_t rangeCount = in.U16BE();
        const uint32_t multisampleCount = in.U16BE();
        if (!in.Ok()) return false;
        itemExtended = (flags & kExtendedFlag) != 0;
        // The lists follow one another without any markers, so this order is fixed, and it also
        // makes the samples available to the version-1 drum samples. The storage's own samples are
        // empty at this point.
        if (!ReadSamples(in, sampleCount, codec, itemExtended, lists) ||
            !ReadDrumSamples(in, drumCount, codec, itemExtended, samples, lists) ||
            !ReadRanges(in, rangeCount, codec, lists) ||
            !ReadMultisamples(in, multisampleCount, codec, itemExtended, lists))
            return false;
    }

    // Everything was read: only now does the storage change. The base is
    // the smallest index byte of every sample held, so that a further
    // version-0 samples item merged in leaves the earlier samples' bytes as
    // they were stored.
    views.BeginUpdate();
    if (!lists.samples.empty()) {
        // With no samples held, the old base means nothing, so 255 lets the smallest new byte win.
        uint8_t base = samples.empty() ? 255 : sampleBase;
        for (const auto& s : lists.samples) base = std::min(base, s->index);
        // Held samples are shifted to the new base so that index plus base stays the same. With
        // base 10 and index 2 the stored byte was 12; if a new item brings the base down to 7, the
        // index becomes 5, and 5 + 7 is 12 again.
        for (auto& s : samples) s->index = static_cast<uint8_t>(s->index + sampleBase - base);
        for (auto& s : lists.samples) s->index = static_cast<uint8_t>(s->index - base);
        sampleBase = base;
    }
    for (auto& s : lists.samples) samples.push_back(std::move(s));
    for (auto& d : lists.drumSamples) drumSamples.push_back(std::move(d));
    for (auto& r : lists.ranges) sampleRanges.push_back(std::move(r));
    for (auto& m : lists.multisamples) multisamples.push_back(std::move(m));
    views.EndUpdate();
    if (codec == 0) {
        // Counts the layout 0 items taken in, including one that held no record.
        ++mergedItems;
    } else {
        extended = itemExtended;
    }
    return true;
}

// The caller owns the returned object.
SinglePCMInfoStorage* SinglePCMInfoStorage::Clone() const
{
    return new SinglePCMInfoStorage(*this);
}

// The layout the storage would be written in; -1 when the target bank gave no chunk format. The
// name, bank and item count below depend on whether this is 0.
int SinglePCMInfoStorage::GetTargetCodecVersion() const
{
    if (targetFormatMissing) return -1;
    return GetPCMInfoVersion(GetTargetChunkType(0), GetTargetVersion(0), GetTargetRelease(0));
}

size_t SinglePCMInfoStorage::GetListSize(int list) const
{
    switch (list) {
    case kItemSamples: return samples.size();
    case kItemDrumSamples: return drumSamples.size();
    case kItemRanges: return sampleRanges.size();
    default: return multisamples.size();
    }
}

int SinglePCMInfoStorage::GetVersion0List(int item) const
{
    // An empty list has no item: it would be an empty chunk, and the reader
    // merges the lists, so leaving it out loses nothing.
    int seen = 0;
    // Only lists with records are counted. With samples and ranges alone, item 0 is list 0, item 1
    // is list 2 and item 2 gives -1. The size test has to stand first, or empty lists would
    // advance the counter.
    for (int list = 0; list < kVersion0Items; ++list)
        if (GetListSize(list) != 0 && seen++ == item) return list;
    return -1;
}

std::wstring SinglePCMInfoStorage::GetName(int item) const
{
    // The range check also keeps the -1 of GetVersion0List away from the name table.
    if (item < 0 || item >= GetItemCount()) return std::wstring();
    if (GetTargetCodecVersion() == 0) return kVersion0Names[GetVersion0List(item)];
    return SingleResourceStorage::GetName(0);
}

uint8_t SinglePCMInfoStorage::GetBank(int item) const
{
    if (item < 0 || item >= GetItemCount()) return kNone;
    // The bank number of a layout 0 item says which list it holds; ReadItem chooses by it.
    if (GetTargetCodecVersion() == 0) return static_cast<uint8_t>(GetVersion0List(item));
    return SingleResourceStorage::GetBank(0);
}

int SinglePCMInfoStorage::GetItemCount() const
{
    // Layouts with a header put all four lists into one item, and an unknown target counts as one
    // item too. At layout 0 an entirely empty storage has none.
    if (GetTargetCodecVersion() != 0) return 1;
    int count = 0;
    for (int list = 0; list < kVersion0Items; ++list)
        if (GetListSize(list) != 0) ++count;
    return count;
}

void SinglePCMInfoStorage::GetChunkId(uint8_t out[4], int item) const
{
    GetTargetChunkId(*this, out, item, kItemFlags);
}

bool SinglePCMInfoStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    if (!CanWriteItem(*this, item, targetFormatMissing, L"PCMINFO", message)) return false;
    const SChunkHdr& header = chunk.GetHeader();
    // The layout comes from the header of the chunk being written, not from the target settings.
    const int codec = GetPCMInfoVersion(header.id[0], header.id[1], header.id[2]);
    if (codec < 0 || codec > kLastInfoLayout) {
        message = L"no PCM information layout for chunk " + ChunkIdText(header.id);
        return false;
    }
    std::vector<uint8_t> bytes;
    CInfoWriter w(bytes);
    bool ok = true;
    if (codec == 0) {
        switch (GetVersion0List(item)) {
        case kItemSamples: ok = WriteSamples(w, samples, 0, false, keepBytes, sampleBase); break;
        case kItemDrumSamples: WriteDrumSamples(w, drumSamples, 0, false); break;
        case kItemRanges: WriteRanges(w, sampleRanges, 0); break;
        default: WriteMultisamples(w, multisamples, 0, false); break;
        }
    } else {
        if (item != 0) {
            message = L"chunk index out of range";
            return false;
        }
        // The header counts are 16 bits wide; a longer list would be cut without a sign of it.
        const size_t limit = 0xFFFF;
        if (samples.size() > limit || drumSamples.size() > limit || sampleRanges.size() > limit ||
            multisamples.size() > limit) {
            message = L"more records than the header can count";
            return false;
        }
        // The flag tells the reader to expect the extended sample part and the ids, so it has to
        // agree with the value passed to the writers below.
        w.U16(extended ? kExtendedFlag : 0);
        w.U16(static_cast<uint16_t>(samples.size()));
        w.U16(static_cast<uint16_t>(drumSamples.size()));
        w.U16(static_cast<uint16_t>(sampleRanges.size()));
        w.U16(static_cast<uint16_t>(multisamples.size()));
        ok = WriteSamples(w, samples, codec, extended, keepBytes, sampleBase);
        if (ok) {
            WriteDrumSamples(w, drumSamples, codec, extended);
            WriteRanges(w, sampleRanges, codec);
            WriteMultisamples(w, multisamples, codec, extended);
        }
    }
    // Only WriteSamples can refuse, for a sample type that the version-1 record has no code for.
    if (!ok) {
        message = L"a sample of this type cannot be written as chunk " + ChunkIdText(header.id);
        return false;
    }
    return WriteAll(chunk, bytes, message);
}

void SinglePCMInfoStorage::SetTargetBank(CBank* bank)
{
    SingleResourceStorage::SetTargetBank(bank);
    // Has to come before GetTargetCodecVersion is asked below, as both the format and
    // targetFormatMissing enter into its answer.
    targetFormatMissing = ApplyTargetChunkFormat(*this, bank, &CProductVersion::GetPCMInfoChunk);
    // Without a bank, the name, base, bank and position stay as they were.
    if (bank == nullptr) return;
    (void)SingleResourceStorage::SetName(bank->GetName());  // the base part never refuses
    // From here on the bank decides whether names and ids are written, whatever form the records
    // were read from.
    extended = bank->GetPCM().infoExternal != 0;
    keepBytes = bank->GetPCM().dataInUse != 0;
    const int32_t base = bank->GetPhysicalBank().base;
    // The records keep their relative indexes, so a new base shifts every index byte that
    // WriteSamples puts out. A base outside 0 to 255 does not fit the byte, and the old one stays.
    if (base >= 0 && base <= 255) sampleBase = static_cast<uint8_t>(base);
    // Version 0 numbers its bank by position, the others by bank.
    const uint8_t index = static_cast<uint8_t>(bank->GetIndex());
    // For bank index 3, layout 0 gives bank 0 at position 3, and the others give bank 3 at
    // position 0. Bank 0 leaves the item's bank number free for the list.
    const bool byPosition = GetTargetCodecVersion() == 0;
    (void)SingleResourceStorage::SetBank(byPosition ? 0 : index);  // the base part never refuses
    // The base part never refuses.
    (void)SingleResourceStorage::SetPosition(byPosition ? index : 0);
}

int SinglePCMInfoStorage::GetBankIndex() const
{
    // Without a target bank the index counts as 0.
    const CBank* bank = GetTargetBank();
    return bank ? bank->GetIndex() : 0;
}

// These four return null for an index outside the list. The storage keeps ownership, and the
// record lives until the lists are cleared.
SPCMSample* SinglePCMInfoStorage::GetSample(int n) { return At(samples, n); }
SPCMDrumSample* SinglePCMInfoStorage::GetDrumSample(int n) { return At(drumSamples, n); }
SPCMSampleRange* SinglePCMInfoStorage::GetSampleRange(int n) { return At(sampleRanges, n); }
SPCMMultisample* SinglePCMInfoStorage::GetMultisample(int n) { return At(multisamples, n); }

SPCMSample* SinglePCMInfoStorage::FindSample(const uint8_t id[8], int& out)
{
    return FindById(samples, id, out);
}

SPCMDrumSample* SinglePCMInfoStorage::FindDrumSample(const uint8_t id[8], int& out)
{
    return FindById(drumSamples, id, out);
}

SPCMMultisample* SinglePCMInfoStorage::FindMultisample(const uint8_t id[8], int& out)
{
    return FindById(multisamples, id, out);
}

// ---------------------------------------------------------------------------
// PCM data

SinglePCMDataStorage::SinglePCMDataStorage(const ChunkedFileReaderItem& item)
    : SingleResourceStorage(item, true)
{}

// Owned data is duplicated. Data in a caller's buffer is not: both storages then point into the
// same buffer, which has to outlive them.
SinglePCMDataStorage::SinglePCMDataStorage(const SinglePCMDataStorage& other)
    : SingleResourceStorage(other), frameCount(other.frameCount),
      bitsPerSample(other.bitsPerSample), valueA(other.valueA), valueB(other.valueB),
      ownsData(other.ownsData), targetFormatMissing(other.targetFormatMissing)
{
    std::memcpy(sampleId, other.sampleId, sizeof sampleId);
    std::memcpy(valuesC, other.valuesC, sizeof valuesC);
    std::memcpy(valuesD, other.valuesD, sizeof valuesD);
    dataSize = other.dataSize;
    if (ownsData) {
        owned = other.owned;
        // Has to point into this object's own vector; the source's pointer would dangle once the
        // source is gone.
        data = owned.empty() ? nullptr : owned.data();
    } else {
        data = other.data;
    }
}

SinglePCMDataStorage::~SinglePCMDataStorage() = default;

// Takes the chunk apart into locals, checks it and fills the sample bytes, then sets the members.
// With a buffer, the bytes go there and the storage only points to them, so the buffer must stay
// alive; without one, the storage allocates its own. The size checks come before the first write
// to the buffer.
bool SinglePCMDataStorage::ReadItem(CChunk& chunk, int version, uint8_t* buffer, uint32_t capacity)
{
    if (version != 0 && version != 1) return false;
    std::vector<uint8_t> bytes;
    if (!ReadAll(chunk, bytes)) return false;
    CBoundedReader in(bytes.data(), bytes.size());
    uint8_t id[8] = {};
    (void)in.Read(id, sizeof id);  // a short chunk reads as zeros; the marker check below tells
    const uint8_t marker = in.U8();
    uint8_t bits = in.U8();
    const uint32_t a = in.U32BE();
    const uint32_t frames = in.U32BE();
    const uint32_t b = in.U32BE();
    // Stays zero for version 0, whose header is 38 bytes long against 66 for version 1.
    uint32_t c[7] = {};
    if (version == 1)
        for (uint32_t& v : c) v = in.U32BE();
    uint32_t d[4];
    for (uint32_t& v : d) v = in.U32BE();
    if (!in.Ok() || marker != kDataMarker) return false;
    // The value is normalised here, so WriteItem puts out 8 for such a chunk.
    if (bits == kBitsWide) bits = 8;
    if (bits != 8 && bits != 16) return false;
    // The size comes from the file: worked out in 64 bits and held against
    // the bytes the chunk has.
    const uint64_t size = static_cast<uint64_t>(bits) * frames / 8;
    if (!in.Has(size)) return false;
    // The capacity matters only when the caller supplies the memory.
    if (buffer != nullptr && size > capacity) return false;

    std::vector<uint8_t> samplesOwned;
    uint8_t* target = buffer;
    if (buffer == nullptr) {
        samplesOwned.resize(static_cast<size_t>(size));
        target = samplesOwned.data();
    }
    const uint8_t* source = in.Current();
    if (bits == 16) {
        // Big-endian words to host-order words.
        for (uint64_t i = 0; i + 1 < size; i += 2) {
            const uint16_t word = GetBE16(source + i);
            // Copied bytewise because the caller's buffer need not be aligned for 16-bit words.
            std::memcpy(target + i, &word, sizeof word);
        }
    } else if (size != 0) {
        std::memcpy(target, source, static_cast<size_t>(size));
    }

    std::memcpy(sampleId, id, sizeof sampleId);
    bitsPerSample = bits;
    valueA = a;
    frameCount = frames;
    valueB = b;
    std::memcpy(valuesC, c, sizeof valuesC);
    std::memcpy(valuesD, d, sizeof valuesD);
    // Fits in 32 bits, because the size was held against a chunk whose length is itself a 32-bit
    // number.
    dataSize = static_cast<uint32_t>(size);
    ownsData = buffer == nullptr;
    // With a caller's buffer the new vector is empty, so data owned from an earlier read is
    // released when this method ends.
    owned.swap(samplesOwned);
    data = ownsData ? (owned.empty() ? nullptr : owned.data()) : buffer;
    return true;
}

SinglePCMDataStorage* SinglePCMDataStorage::Clone() const
{
    return new SinglePCMDataStorage(*this);
}

void SinglePCMDataStorage::GetResourceHeader(CResourceHeader& out, int item) const
{
    SingleResourceStorage::GetResourceHeader(out, item);
    // Set after the base has filled the header, so that the sample's own id is the one that stays.
    out.SetUniqueId(sampleId);
}

void SinglePCMDataStorage::GetChunkId(uint8_t out[4], int item) const
{
    GetTargetChunkId(*this, out, item, kItemFlags);
}

bool SinglePCMDataStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    if (!CanWriteItem(*this, item, targetFormatMissing, L"PCMDATA", message)) return false;
    const SChunkHdr& header = chunk.GetHeader();
    // As with the information chunks, the header of the chunk at hand picks the layout.
    const int version = GetPCMDataVersion(header.id[0], header.id[1], header.id[2]);
    if (version < 0) {
        message = L"no PCM data layout for chunk " + ChunkIdText(header.id);
        return false;
    }
    std::vector<uint8_t> bytes;
    CInfoWriter w(bytes);
    w.Bytes(sampleId, sizeof sampleId);
    w.U8(kDataMarker);
    w.U8(bitsPerSample);
    w.U32(valueA);
    w.U32(frameCount);
    w.U32(valueB);
    // A storage read from version 0 writes zeros here; in the other direction, the seven values
    // are lost.
    if (version == 1)
        for (uint32_t v : valuesC) w.U32(v);
    for (uint32_t v : valuesD) w.U32(v);
    if (bitsPerSample == 16) {
        // Host-order words out as big-endian words.
        for (uint32_t i = 0; i + 1 < dataSize; i += 2) {
            uint16_t word;
            std::memcpy(&word, data + i, sizeof word);
            w.U16(word);
        }
    } else if (dataSize != 0) {
        w.Bytes(data, dataSize);
    }
    return WriteAll(chunk, bytes, message);
}

// The format set here gives the chunk id; the sample bytes and header values are not touched.
void SinglePCMDataStorage::SetTargetBank(CBank* bank)
{
    SingleResourceStorage::SetTargetBank(bank);
    targetFormatMissing = ApplyTargetChunkFormat(*this, bank, &CProductVersion::GetPCMDataChunk);
}

// ---------------------------------------------------------------------------
// Factories

std::unique_ptr<SinglePCMInfoStorage>
CreatePCMInfoStorage(const ChunkedFileReaderItem& item,
                     std::unique_ptr<SinglePCMInfoStorage> pending)
{
    // The caller hands over the storage collected so far and gets back the one to go on with.
    // Without a chunk, or when the chunk cannot be read, that is pending unchanged, which may be
    // null.
    CChunkOrphan* chunk = item.GetChunk();
    if (chunk == nullptr) return pending;
    const SChunkHdr& header = chunk->GetHeader();
    const int codec = GetPCMInfoVersion(header.id[0], header.id[1], header.id[2]);
    // An unknown layout gives null, and the pending storage is destroyed with the parameter.
    if (codec < 0 || codec > kLastInfoLayout) return nullptr;
    if (codec == 0) {
        std::unique_ptr<SinglePCMInfoStorage> first;
        // Either the pending storage or a new one held in first until its read succeeds, so a
        // first item that fails leaves nothing behind.
        SinglePCMInfoStorage* target = pending.get();
        if (target == nullptr) {
            // The bank's first item: read and written in its own format
            // until a target bank says otherwise.
            first = std::make_unique<SinglePCMInfoStorage>();
            // The base part takes any id; 255, 255 reads as unset either way.
            (void)first->SetSourceChunkType(header.id[0]);
            (void)first->SetSourceVersion(header.id[1], header.id[2]);
            (void)first->SetTargetChunkType(header.id[0]);
            (void)first->SetTargetVersion(header.id[1], header.id[2]);
            target = first.get();
        }
        // ReadItem changes nothing when it fails, so pending still holds just the items merged
        // before this one.
        if (!target->ReadItem(*chunk, header.id[0], header.id[1], header.id[2],
                              item.header.key.bank))
            return pending;
        return first ? std::move(first) : std::move(pending);
    }
    // A chunk with a header gets a storage of its own. When it reads well, a storage still pending
    // is dropped on return.
    auto storage = std::make_unique<SinglePCMInfoStorage>(item);
    if (!storage->ReadItem(*chunk, header.id[0], header.id[1], header.id[2], item.header.key.bank))
        return pending;
    return storage;
}

std::unique_ptr<SinglePCMDataStorage> CreatePCMDataStorage(const ChunkedFileReaderItem& item,
                                                           uint8_t* buffer, uint32_t capacity)
{
    CChunkOrphan* chunk = item.GetChunk();
    if (chunk == nullptr) return nullptr;
    const SChunkHdr& header = chunk->GetHeader();
    auto storage = std::make_unique<SinglePCMDataStorage>(item);
    // An unknown chunk gives version -1, which ReadItem refuses before it reads anything.
    if (!storage->ReadItem(*chunk, GetPCMDataVersion(header.id[0], header.id[1], header.id[2]),
                           buffer, capacity))
        return nullptr;
    return storage;
}

}  // namespace Ordivo
}  // namespace Lumora
