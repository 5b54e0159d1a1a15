// Reads resource links from arbitrary bytes, both as a serialized record in
// a leaf chunk and as the children of a container chunk, and checks that
// whatever was read writes back, reads again and writes the same bytes.
// Every link read is also resolved through the alias resolver against the
// style areas of a small model, as an import does.
#include "platform/Chunk.h"
#include "platform/RMApi.h"
#include "platform/RMBankRange.h"
#include "platform/ResourceLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kLeafId = 0x08000000u;
constexpr uint32_t kContainerId = 0x00000005u;

// The style areas of a model: "Factory" (banks 0-12) and "@User" with root
// "Direct1" (banks 20-22), found by their name with "@" expanded.
class StyleAreas : public CRMApiImplWin32::IConfigProvider {
public:
    StyleAreas() : factory(2, "Factory", "SYSTEM_ROOT"), user(2, "@User", "Direct1")
    {
        // Only a crash or a leak matters here: results are ignored on purpose.
        (void)factory.AddRange(CRMBankRange(2, 0, 0, 12, 0, 48));
        (void)user.AddRange(CRMBankRange(2, 0, 20, 22, 0, 48));
    }

    int MapCommonBank(uint8_t, int bank) override { return bank; }
    int FindAreaIndexByBank(uint8_t kind, int bank) override
    {
        if (kind != 2) return -1;
        return factory.HasBank(bank) ? 0 : user.HasBank(bank) ? 1 : -1;
    }
    int FindAreaIndexByName(uint8_t kind, const char* name) override
    {
        if (kind != 2 || !name) return -1;
        std::string expanded;
        factory.ExpandName(expanded);
        if (expanded == name) return 0;
        user.ExpandName(expanded);
        return expanded == name ? 1 : -1;
    }
    const CRMArea* FindAreaByName(uint8_t kind, const char* name) override
    {
        return GetArea(kind, static_cast<unsigned>(FindAreaIndexByName(kind, name)));
    }
    const CRMArea* GetArea(uint8_t kind, unsigned index) override
    {
        if (kind != 2) return nullptr;
        return index == 0 ? &factory : index == 1 ? &user : nullptr;
    }
    bool GetAreaName(uint8_t kind, unsigned index, std::string& out) override
    {
        const CRMArea* area = GetArea(kind, index);
        if (!area) return false;
        area->ExpandName(out);
        return true;
    }
    int GetAreaBankOffset(uint8_t, unsigned) override { return 0; }

    CRMArea factory;
    CRMArea user;
};

// The key the alias resolver gives a link: the link's type and program and a
// bank of the area it names, or nothing at all.
void Resolve(CResourceLink& link)
{
    static StyleAreas areas;
    static CDeserializableTripletByAlias alias;
    CRMApi::GetInstance()->SetConfigProvider(&areas);
    uint8_t key[3] = {0, 0, 0};
    if (alias.Deserialize(link, key)) {
        if (key[0] != link.GetType() || key[2] != link.GetProgram()) std::abort();
        if (!areas.factory.HasBank(key[1]) && !areas.user.HasBank(key[1])) std::abort();
    } else if (key[0] != 0xFF || key[1] != 0xFF || key[2] != 0xFF) {
        std::abort();
    }
    CResourceLink::SetResolver(&alias);
    uint8_t again[3] = {0, 0, 0};
    const bool resolved = link.GetKey(again);
    CResourceLink::SetResolver(nullptr);
    if (resolved && !link.IsEmpty() && link.GetBank() != again[1]) std::abort();
    CRMApi::GetInstance()->SetConfigProvider(nullptr);
}

std::vector<uint8_t> Contents(CChunkOrphan& chunk)
{
    if (!chunk.Rewind()) std::abort();
    const uint8_t* data = chunk.GetBuffer();
    return std::vector<uint8_t>(data, data + chunk.GetHeader().size);
}

std::vector<uint8_t> Serialized(const CResourceLink& link)
{
    CChunkOrphan out(SChunkHdr(kLeafId, 0));
    if (!link.Write(out)) std::abort();
    return Contents(out);
}

void ReadRecord(const uint8_t* data, size_t size)
{
    CChunkOrphan in(SChunkHdr(kLeafId, static_cast<uint32_t>(size)), data, false);
    CResourceLink link;
    if (!link.Read(in)) {
        if (!link.Equals(CResourceLink())) std::abort();
        return;
    }
    const std::vector<uint8_t> first = Serialized(link);
    if (first.size() != link.GetSerialSize()) std::abort();

    CChunkOrphan again(SChunkHdr(kLeafId, static_cast<uint32_t>(first.size())), first.data(),
                       false);
    CResourceLink back;
    if (!back.Read(again) || !back.Equals(link) || Serialized(back) != first) std::abort();
    Resolve(link);
}

void ReadChildren(const uint8_t* data, size_t size)
{
    CChunkOrphan in(SChunkHdr(kContainerId, static_cast<uint32_t>(size)), data, false);
    CResourceLink link;
    if (!link.ReadChunk(in)) return;

    CChunkOrphan out(SChunkHdr(kContainerId, 0));
    if (!link.WriteChunk(out)) std::abort();
    const std::vector<uint8_t> first = Contents(out);
    CResourceLink back;
    if (!back.ReadChunk(out) || !back.Equals(link)) std::abort();
    CChunkOrphan again(SChunkHdr(kContainerId, 0));
    if (!back.WriteChunk(again) || Contents(again) != first) std::abort();
    Resolve(link);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    ReadRecord(data, size);
    ReadChildren(data, size);
    return 0;
}
