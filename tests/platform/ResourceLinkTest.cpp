/*
 * Checks how a resource link is filled from a three-byte key, written and read in two binary
 * forms, and turned back into a key. The fixture registers a small model of style areas with the
 * global CRMApi, which the link asks for area names, roots and bank indexes. The leaf record
 * leaves out the bank, so after reading it a resolver has to find the bank again through the area
 * name; the chunk form stores it. Provider and resolver are process-wide state and are cleared
 * after each test. Failure tests start from a filled link or key, so that leftovers would show.
 */
#include "platform/ResourceLink.h"

#include "platform/Chunk.h"
#include "platform/RMApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const uint32_t kLeafId = 0x08000000u;       // 00 00 00 08
const uint32_t kContainerId = 0x00000005u;  // 05 00 00 00

// The bytes written into a leaf orphan.
template <class WriteFn>
Bytes Written(WriteFn write)
{
    CChunkOrphan chunk(SChunkHdr(kLeafId, 0));
    write(chunk);
    EXPECT_TRUE(chunk.Rewind());
    const uint8_t* data = chunk.GetBuffer();
    return Bytes(data, data + chunk.GetHeader().size);
}

Bytes Serialized(const CResourceLink& link)
{
    return Written([&](CChunk& chunk) { EXPECT_TRUE(link.Write(chunk)); });
}

// The chunk header gets the exact size of the data, so a record that claims more than it holds
// runs into the end of the chunk.
bool ReadFrom(CResourceLink& link, const Bytes& bytes)
{
    CChunkOrphan chunk(SChunkHdr(kLeafId, static_cast<uint32_t>(bytes.size())), bytes.data(), true);
    return link.Read(chunk);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Names are stored with a closing zero byte, unlike the path, which has a length in front and no
// terminator.
Bytes Text(const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Lengths in the records are big-endian, although the chunk ids are stored low byte first.
Bytes Be32(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// Serialized link of a style in area "@User" (root "Direct1"), bank index 1,
// program 5, with the path of the system drive's STARTUP\ALL folder.
const std::string kDevicePath = "<LUMO SYSTEM>\\STARTUP\\ALL";
// The four leading bytes are a zero, the type, the program and the bank index. With 6 and 8 bytes
// of names, 4 of length and 25 of path, the record has 47 bytes.
Bytes UserStyleRecord()
{
    return Concat({{0x00, 0x02, 0x05, 0x01},
                   Text("@User"),
                   Text("Direct1"),
                   Be32(static_cast<uint32_t>(kDevicePath.size())),
                   Bytes(kDevicePath.begin(), kDevicePath.end())});
}

// The style areas of a model: "Factory" (banks 0-12) and "@User" with root
// "Direct1" (banks 20-22). Areas are found by their name as given or with
// "@" expanded; every name asked for is recorded.
class StyleAreas : public CRMApiImplWin32::IConfigProvider {
public:
    StyleAreas() : factory(2, "Factory", "SYSTEM_ROOT"), user(2, "@User", "Direct1")
    {
        EXPECT_TRUE(factory.AddRange(CRMBankRange(2, 0, 0, 12, 0, 48)));
        EXPECT_TRUE(user.AddRange(CRMBankRange(2, 0, 20, 22, 0, 48)));
    }

    int MapCommonBank(uint8_t, int bank) override { return bank; }
    // Returns the position that GetArea understands: 0 for factory, 1 for user. Bank 15 lies
    // between the two ranges and belongs to neither.
    int FindAreaIndexByBank(uint8_t kind, int bank) override
    {
        if (kind != 2) return -1;
        if (factory.HasBank(bank)) return 0;
        if (user.HasBank(bank)) return 1;
        return -1;
    }
    int FindAreaIndexByName(uint8_t, const char*) override { return -1; }
    const CRMArea* FindAreaByName(uint8_t kind, const char* name) override
    {
        // Recorded before the type is checked, so an empty list proves that no lookup took place
        // at all.
        namesAsked.push_back(name);
        if (kind != 2) return nullptr;
        for (const CRMArea* area : {&factory, &user}) {
            std::string plain, expanded;
            area->GetName(plain);
            area->ExpandName(expanded);
            // A link may arrive with the name as stored or with its "@" already replaced by the
            // root, so both spellings must match.
            if (plain == name || expanded == name) return area;
        }
        return nullptr;
    }
    const CRMArea* GetArea(uint8_t, unsigned index) override
    {
        return index == 0 ? &factory : index == 1 ? &user : nullptr;
    }
    bool GetAreaName(uint8_t kind, unsigned index, std::string& out) override
    {
        const CRMArea* area = kind == 2 ? GetArea(kind, index) : nullptr;
        if (!area) return false;
        area->GetName(out);
        return true;
    }
    int GetAreaBankOffset(uint8_t, unsigned) override { return 0; }

    // Public so that a test can replace an area while the provider stays registered; GetArea hands
    // out the address, so the change is seen at once. A replaced area has no ranges until AddRange
    // is called again.
    CRMArea factory;
    CRMArea user;
    std::vector<std::string> namesAsked;
};

class ResourceLink : public ::testing::Test {
protected:
    void SetUp() override { CRMApi::GetInstance()->SetConfigProvider(&areas); }
    // Both pointers refer to members of this fixture and must be cleared before it is destroyed.
    void TearDown() override
    {
        CRMApi::GetInstance()->SetConfigProvider(nullptr);
        CResourceLink::SetResolver(nullptr);
    }

    StyleAreas areas;
    CDeserializableTripletByAlias alias;
};

// The link is not const because GetKey may store a bank it has resolved. The bytes are compared
// even when the result is false, since GetKey fills them in that case too.
void ExpectKey(CResourceLink& link, bool result, Bytes key)
{
    uint8_t got[3] = {0, 0, 0};
    EXPECT_EQ(link.GetKey(got), result);
    EXPECT_EQ(Bytes(got, got + 3), key);
}

TEST_F(ResourceLink, DefaultLinkIsEmptyValidAndHasNoKey)
{
    CResourceLink link;
    EXPECT_TRUE(link.IsEmpty());
    EXPECT_TRUE(link.IsValid());
    EXPECT_EQ(link.GetProgram(), 0xFF);
    EXPECT_EQ(link.GetBank(), 0xFF);
    EXPECT_EQ(link.GetBankIndex(), 0xFF);
    ExpectKey(link, true, {0xFF, 0xFF, 0xFF});
    EXPECT_EQ(link.GetSerialSize(), 10u);
}

// Zero byte, type, program and bank index as 0xFF, two empty names of one terminator each, and a
// zero path length: 4 + 1 + 1 + 4 = 10.
TEST_F(ResourceLink, EmptyLinkIsTenBytes)
{
    CResourceLink link;
    EXPECT_EQ(Serialized(link),
              (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(ResourceLink, KeyFillsTheAreaAndTheDevicePath)
{
    // Key order is type, bank, program. Bank 21 lies in the range 20-22 of "@User", so its index
    // within the area is 21 - 20 = 1.
    const uint8_t key[3] = {2, 21, 5};
    CResourceLink link(key);
    EXPECT_FALSE(link.IsEmpty());
    EXPECT_EQ(link.GetType(), 2);
    EXPECT_EQ(link.GetBank(), 21);
    EXPECT_EQ(link.GetBankIndex(), 1);
    EXPECT_EQ(link.GetProgram(), 5);
    EXPECT_EQ(link.GetAreaName(), "@User");
    EXPECT_EQ(link.GetAreaRoot(), "Direct1");
    std::wstring path;
    link.GetPathW(path);
    EXPECT_EQ(path, L"<LUMO SYSTEM>\\STARTUP\\ALL");
    EXPECT_EQ(Serialized(link), UserStyleRecord());
    EXPECT_EQ(link.GetSerialSize(), UserStyleRecord().size());
    // The folder cannot be checked on this system, so the link is not valid.
    EXPECT_FALSE(link.IsValid());
    // The result is false although all three bytes are known; a caller must not take filled bytes
    // for success.
    ExpectKey(link, false, {2, 21, 5});
}

// The key is resolved step by step: area, bank index, name, root, path. Each step that fails ends
// the work with false but keeps what was found before it.
TEST_F(ResourceLink, SetFromKeyStopsWhereTheDescriptionEnds)
{
    CResourceLink link;
    // Type 255 stands for no link: the call succeeds, and the bank and program given with it are
    // dropped.
    const uint8_t none[3] = {255, 3, 4};
    EXPECT_TRUE(link.SetFromKey(none));
    EXPECT_TRUE(link.IsEmpty());
    EXPECT_TRUE(link.Equals(CResourceLink()));

    // No area holds bank 15: the key fields stay, nothing else is found.
    const uint8_t noArea[3] = {2, 15, 7};
    EXPECT_FALSE(link.SetFromKey(noArea));
    EXPECT_EQ(link.GetType(), 2);
    EXPECT_EQ(link.GetBank(), 15);
    EXPECT_EQ(link.GetProgram(), 7);
    EXPECT_EQ(link.GetBankIndex(), 0xFF);
    EXPECT_TRUE(link.GetAreaName().empty());
    EXPECT_TRUE(link.GetPath().empty());

    // An area without a root gives no path.
    areas.user = CRMArea(2, "@User", nullptr);
    EXPECT_TRUE(areas.user.AddRange(CRMBankRange(2, 0, 20, 22, 0, 48)));
    const uint8_t user[3] = {2, 22, 1};
    EXPECT_FALSE(link.SetFromKey(user));
    EXPECT_EQ(link.GetBankIndex(), 2);
    EXPECT_EQ(link.GetAreaName(), "@User");
    EXPECT_TRUE(link.GetPath().empty());

    // Without a provider there is no area name at all.
    CRMApi::GetInstance()->SetConfigProvider(nullptr);
    EXPECT_FALSE(link.SetFromKey(user));
    EXPECT_TRUE(link.GetAreaName().empty());
}

TEST_F(ResourceLink, RoundTripKeepsEveryFieldButTheBank)
{
    const uint8_t key[3] = {2, 21, 5};
    CResourceLink written(key);
    const Bytes first = Serialized(written);

    CResourceLink read;
    ASSERT_TRUE(ReadFrom(read, first));
    // The leaf record carries only the bank index. Equals compares the bank too, so the links
    // differ although both serialize to the same bytes.
    EXPECT_EQ(read.GetBank(), 0xFF);
    EXPECT_FALSE(read.Equals(written));
    EXPECT_EQ(Serialized(read), first);

    ExpectKey(read, false, {2, 0xFF, 5});
    EXPECT_EQ(read.GetBank(), 0xFF);

    // The resolver finds the area by name and adds the stored index to its first bank: 20 + 1 =
    // 21. GetKey keeps that bank in the link, which makes it equal to the one written.
    CResourceLink::SetResolver(&alias);
    ExpectKey(read, true, {2, 21, 5});
    EXPECT_EQ(read.GetBank(), 21);
    EXPECT_TRUE(read.Equals(written));
}

TEST_F(ResourceLink, EmptyLinkRoundTrip)
{
    CResourceLink link;
    const Bytes bytes = Serialized(link);
    // Starts as type 2, bank 21, program 5. The record has no bank field, so the link is equal to
    // an empty one only if reading also resets the bank.
    CResourceLink read(reinterpret_cast<const uint8_t*>("\x02\x15\x05"));
    ASSERT_TRUE(ReadFrom(read, bytes));
    EXPECT_TRUE(read.Equals(link));
    EXPECT_EQ(Serialized(read), bytes);
}

// The "@" in the stored name is replaced by the stored root, so "User@" with "A" asks for "UserA",
// once. Index 0 in the range 20-22 gives bank 20, and the program 9 is passed through.
TEST_F(ResourceLink, AliasExpandsTheAreaNameWithTheRoot)
{
    const Bytes record = Concat({{0x00, 0x02, 0x09, 0x00}, Text("User@"), Text("A"), Be32(0)});
    areas.user = CRMArea(2, "UserA", "");
    EXPECT_TRUE(areas.user.AddRange(CRMBankRange(2, 0, 20, 22, 0, 48)));
    CResourceLink link;
    ASSERT_TRUE(ReadFrom(link, record));
    uint8_t key[3];
    EXPECT_TRUE(alias.Deserialize(link, key));
    EXPECT_EQ(areas.namesAsked, (std::vector<std::string>{"UserA"}));
    EXPECT_EQ(Bytes(key, key + 3), (Bytes{2, 20, 9}));
}

// A stored name of many "@" and a long root would expand to a name that
// grows with the product of their lengths: no area is named so, and the
// name is neither built nor looked up.
TEST_F(ResourceLink, AliasRefusesAnExpansionBeyondAnyAreaName)
{
    // Replacing each of the 300 "@" by 300 characters would make a name of 90000.
    const std::string name(300, '@');
    const std::string root(300, 'R');
    const Bytes record = Concat({{0x00, 0x02, 0x09, 0x00}, Text(name), Text(root), Be32(0)});
    CResourceLink link;
    ASSERT_TRUE(ReadFrom(link, record));
    // Starts at zero so that the expected 0xFF bytes prove that a failed lookup overwrites the
    // key.
    uint8_t key[3] = {0, 0, 0};
    EXPECT_FALSE(alias.Deserialize(link, key));
    EXPECT_EQ(Bytes(key, key + 3), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(areas.namesAsked.empty());
}

// A record that reads without error but whose bank cannot be resolved.
struct AliasMiss {
    const char* name;
    Bytes record;
};

// Found by GoogleTest through the argument's namespace, so a failure prints the case name rather
// than the raw bytes of the struct.
void PrintTo(const AliasMiss& c, std::ostream* os) { *os << c.name; }

class ResourceLinkAliasMiss : public ResourceLink,
                              public ::testing::WithParamInterface<AliasMiss> {};

// Called directly, the resolver blanks the whole key. Through GetKey the type and program of the
// link are still filled in and only the bank stays 0xFF, so a later call can try again.
TEST_P(ResourceLinkAliasMiss, GivesNoKeyAndKeepsTheBankUnset)
{
    CResourceLink link;
    ASSERT_TRUE(ReadFrom(link, GetParam().record));
    uint8_t key[3] = {0, 0, 0};
    EXPECT_FALSE(alias.Deserialize(link, key));
    EXPECT_EQ(Bytes(key, key + 3), (Bytes{0xFF, 0xFF, 0xFF}));

    CResourceLink::SetResolver(&alias);
    ExpectKey(link, false, {link.GetType(), 0xFF, link.GetProgram()});
    EXPECT_EQ(link.GetBank(), 0xFF);
}

// Each case breaks one condition of the lookup. Index 3 would mean bank 20 + 3 = 23, past the last
// bank 22; 0xFF is the unset index; and the provider has no areas of type 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceLinkAliasMiss,
    ::testing::Values(
        AliasMiss{"UnknownArea",
                  Concat({{0x00, 0x02, 0x05, 0x01}, Text("Custom"), Text("X"), Be32(0)})},
        AliasMiss{"BankIndexBeyondTheArea",
                  Concat({{0x00, 0x02, 0x05, 0x03}, Text("@User"), Text("Direct1"), Be32(0)})},
        AliasMiss{"BankIndexUnset",
                  Concat({{0x00, 0x02, 0x05, 0xFF}, Text("@User"), Text("Direct1"), Be32(0)})},
        AliasMiss{"OtherType",
                  Concat({{0x00, 0x04, 0x05, 0x01}, Text("@User"), Text("Direct1"), Be32(0)})}),
    [](const ::testing::TestParamInfo<AliasMiss>& info) { return std::string(info.param.name); });

struct BadRecord {
    const char* name;
    Bytes bytes;
};

void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.name; }

class ResourceLinkBadRecord : public ResourceLink,
                              public ::testing::WithParamInterface<BadRecord> {};

// The link is filled beforehand, so a refused record must clear it and not merely leave it
// untouched.
TEST_P(ResourceLinkBadRecord, IsRefusedAndLeavesTheLinkEmpty)
{
    const uint8_t key[3] = {2, 21, 5};
    CResourceLink link(key);
    EXPECT_FALSE(ReadFrom(link, GetParam().bytes));
    EXPECT_TRUE(link.Equals(CResourceLink()));
}

// One path claims 4 bytes where 3 follow. In the last case 12 bytes come before the path, and 12 +
// 0xFFFFFFFF wraps to 11 in 32 bits, so a bounds check by plain 32-bit addition would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceLinkBadRecord,
    ::testing::Values(
        BadRecord{"LeadingByteOne",
                  Concat({{0x01, 0x02, 0x05, 0x01}, Text("a"), Text("b"), Be32(0)})},
        BadRecord{"NoBytes", {}},
        BadRecord{
            "PathLongerThanTheData",
            Concat({{0x00, 0x02, 0x05, 0x01}, Text("a"), Text("b"), Be32(4), {'<', 'x', '>'}})},
        BadRecord{"HugePathLength",
                  Concat({{0x00, 0x02, 0x05, 0x01}, Text("a"), Text("b"), Be32(0xFFFFFFFFu)})}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

TEST_F(ResourceLink, LongPathRoundTrip)
{
    std::wstring longPath = L"<LUMO SYSTEM>";
    size_t accented = 0;
    // Each pass adds 8 characters to the 13 of the prefix. After 1124 passes the path has 9005
    // characters, which makes 10129 bytes in UTF-8, the unit the stored length counts in.
    for (; longPath.size() < 9000; ++accented) longPath += L"\\Ordner\x00e9";
    CResourceLink link;
    const Bytes record =
        Concat({{0x00, 0x02, 0x05, 0x01}, Text("@User"), Text("Direct1"), Be32(0)});
    ASSERT_TRUE(ReadFrom(link, record));
    link.SetPathW(longPath);
    EXPECT_EQ(link.GetPath().size(), longPath.size() + accented);  // U+00E9 takes two bytes

    const Bytes first = Serialized(link);
    CResourceLink read;
    ASSERT_TRUE(ReadFrom(read, first));
    std::wstring back;
    read.GetPathW(back);
    EXPECT_EQ(back, longPath);
    EXPECT_EQ(Serialized(read), first);
}

// Changing the path of the assigned link makes the two unequal, which could not happen if they
// shared their text.
TEST_F(ResourceLink, CopiesAreEqual)
{
    const uint8_t key[3] = {2, 20, 0};
    CResourceLink link(key);
    CResourceLink copy(link);
    EXPECT_TRUE(copy.Equals(link));
    CResourceLink assigned;
    assigned = link;
    EXPECT_TRUE(assigned.Equals(link));
    assigned.SetPathW(L"<X>");
    EXPECT_FALSE(assigned.Equals(link));
    assigned.Clear();
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_TRUE(assigned.GetPath().empty());
}

// A container orphan with the given children written into it, made readable.
class Container {
public:
    Container() : chunk(SChunkHdr(kContainerId, 0)) {}
    // A child must be closed before the next one is created. The assertions need a void method,
    // and a failure leaves only this method, not the calling test.
    void AddLeaf(uint32_t id, const Bytes& data)
    {
        std::unique_ptr<CChunk> child;
        ASSERT_TRUE(chunk.CreateChunk(child, id));
        ASSERT_EQ(child->WriteBuffer(data.data(), static_cast<uint32_t>(data.size())), data.size());
        ASSERT_TRUE(chunk.CloseChunk(child));
    }
    CChunkOrphan chunk;
};

TEST_F(ResourceLink, ChunkFormRoundTrip)
{
    const uint8_t key[3] = {2, 21, 5};
    CResourceLink link(key);
    Container parent;
    // An unrelated child goes first, so that ReadChunk has to pass over it to reach the link.
    parent.AddLeaf(0x18000007u, {1, 2, 3});
    ASSERT_TRUE(link.WriteChunk(parent.chunk));
    ASSERT_TRUE(parent.chunk.Rewind());

    const uint8_t* data = parent.chunk.GetBuffer();
    const Bytes all(data, data + parent.chunk.GetHeader().size);
    // Skips the first child: 4 bytes of id, 4 of size and 3 of data make 11.
    const Bytes linkChunk(all.begin() + 11, all.end());
    // The chunk form has no leading zero byte and stores the bank: type 2, program 5, bank 0x15 =
    // 21, bank index 1. The rest matches the leaf record.
    const Bytes body = Concat({{0x02, 0x05, 0x15, 0x01},
                               Text("@User"),
                               Text("Direct1"),
                               Be32(static_cast<uint32_t>(kDevicePath.size())),
                               Bytes(kDevicePath.begin(), kDevicePath.end())});
    EXPECT_EQ(linkChunk,
              Concat({{0x00, 0x00, 0x00, 0x08}, Be32(static_cast<uint32_t>(body.size())), body}));

    CResourceLink read;
    ASSERT_TRUE(read.ReadChunk(parent.chunk));
    EXPECT_TRUE(read.Equals(link));  // the chunk form keeps the bank
    EXPECT_FALSE(parent.chunk.HasFailed());
}

struct ChunkCase {
    const char* name;
    // Id and data of each child, written in this order.
    std::vector<std::pair<uint32_t, Bytes>> children;
    bool read;
    uint8_t program;  // of the link read
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

class ResourceLinkChunk : public ResourceLink, public ::testing::WithParamInterface<ChunkCase> {};

// Each child has its own program number, so the number read tells which child was used. The area
// name "a" must replace the "@User" that the key had set.
TEST_P(ResourceLinkChunk, ReadsTheFirstLinkChild)
{
    const ChunkCase& c = GetParam();
    Container parent;
    for (const auto& child : c.children) parent.AddLeaf(child.first, child.second);
    ASSERT_TRUE(parent.chunk.Rewind());

    const uint8_t key[3] = {2, 21, 5};
    CResourceLink link(key);
    EXPECT_EQ(link.ReadChunk(parent.chunk), c.read);
    if (c.read) {
        EXPECT_EQ(link.GetProgram(), c.program);
        EXPECT_EQ(link.GetAreaName(), "a");
    } else {
        EXPECT_TRUE(link.Equals(CResourceLink()));
    }
}

// Bank 0x14 = 20 with index 0, and a path of exactly three bytes.
Bytes LinkBody(uint8_t program)
{
    return Concat({{0x02, program, 0x14, 0x00}, Text("a"), Text("b"), Be32(3), {'<', 'x', '>'}});
}

// The ids taken as links, 0x08000000 and 0x18010000, have zero in their low 16 bits; children with
// other low bits, such as 0x08000001, are passed over even when their data would fit. A link child
// with a path length beyond its own data makes the read fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceLinkChunk,
    ::testing::Values(
        ChunkCase{"OnlyChild", {{kLeafId, LinkBody(7)}}, true, 7},
        ChunkCase{"AfterOtherChildren",
                  {{0x08000107u, {9, 9}}, {0x18000200u, {}}, {0x18010000u, LinkBody(3)}},
                  true,
                  3},
        ChunkCase{"FirstOfTwo", {{kLeafId, LinkBody(1)}, {kLeafId, LinkBody(2)}}, true, 1},
        ChunkCase{"NoLinkChild", {{0x08000001u, LinkBody(1)}}, false, 0},
        ChunkCase{"NoChildren", {}, false, 0},
        ChunkCase{
            "PathLongerThanTheChunk",
            {{kLeafId,
              Concat({{0x02, 0x05, 0x14, 0x00}, Text("a"), Text("b"), Be32(4), {'<', 'x', '>'}})}},
            false,
            0},
        ChunkCase{"HugePathLength",
                  {{kLeafId,
                    Concat({{0x02, 0x05, 0x14, 0x00}, Text("a"), Text("b"), Be32(0xFFFFFFF0u)})}},
                  false,
                  0}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

}  // namespace
