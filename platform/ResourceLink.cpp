#include "platform/ResourceLink.h"

#include "platform/Chunk.h"
#include "platform/FMApi.h"
#include "platform/RMApi.h"
#include "platform/Serializer.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

IDeserializableTripletStrategy* g_resolver = nullptr;

uint8_t UnsetProgram() { return static_cast<uint8_t>(CRMApi::GetInstance()->GetUnsetProgram()); }

// Path bytes are read in pieces of this size, so a length that the data
// does not back never allocates more than the data holds.
constexpr uint32_t kPathPiece = 4096;

// Longest expanded area name the alias resolver looks up. Area names are
// short; a stored name and root can ask for an expansion that grows with
// the product of their lengths, which names no area and is not built.
constexpr uint64_t kMaxExpandedAreaName = 0xFFFF;

}  // namespace

bool CDeserializableTripletByAlias::Deserialize(const CResourceLink& link, uint8_t key[3])
{
    key[0] = key[1] = key[2] = 0xFF;
    const std::string& root = link.GetAreaRoot();
    uint64_t expandedSize = 0;
    for (char c : link.GetAreaName()) expandedSize += c == '@' ? root.size() : 1;
    if (expandedSize > kMaxExpandedAreaName) return false;
    std::string name;
    name.reserve(static_cast<size_t>(expandedSize));
    for (char c : link.GetAreaName()) {
        if (c == '@')
            name += root;
        else
            name += c;
    }
    const CRMArea* area = CRMApi::GetInstance()->FindAreaByName(link.GetType(), name.c_str());
    if (!area) return false;
    const int bank = area->IndexToBank(link.GetBankIndex());
    if (static_cast<uint8_t>(bank) == 255) return false;
    key[0] = link.GetType();
    key[1] = static_cast<uint8_t>(bank);
    key[2] = link.GetProgram();
    return true;
}

CResourceLink::CResourceLink() { Clear(); }

CResourceLink::CResourceLink(const uint8_t key[3])
{
    Clear();
    (void)SetFromKey(key);  // a key that resolves to no area leaves the link empty
}

void CResourceLink::Clear()
{
    m_type = kNoType;
    m_bank = kUnsetBank;
    m_bankIndex = kUnsetBank;
    m_program = UnsetProgram();
    m_areaName.clear();
    m_areaRoot.clear();
    m_path.clear();
}

bool CResourceLink::Equals(const CResourceLink& other) const
{
    return m_type == other.m_type && m_bank == other.m_bank && m_bankIndex == other.m_bankIndex &&
           m_program == other.m_program && m_areaName == other.m_areaName &&
           m_areaRoot == other.m_areaRoot && m_path == other.m_path;
}

bool CResourceLink::IsValid() const
{
    if (IsEmpty()) return true;
    CFMApi* files = CFMApi::GetInstance();
    std::wstring devicePath, systemPath;
    GetPathW(devicePath);
    if (!files->DevicePathToWinPath(devicePath, systemPath, 0, 0)) return false;
    return files->FileExists(systemPath) == 1 && m_type <= kMaxType &&
           m_program != UnsetProgram() && m_bankIndex != kUnsetBank && m_bank != kUnsetBank &&
           !m_areaName.empty() && !m_areaRoot.empty();
}

bool CResourceLink::GetKey(uint8_t key[3])
{
    if (IsEmpty()) {
        key[0] = key[1] = key[2] = 0xFF;
        return true;
    }
    if (g_resolver && g_resolver->Deserialize(*this, key)) {
        m_bank = key[1];
        return true;
    }
    key[0] = m_type;
    key[1] = m_bank;
    key[2] = m_program;
    return false;
}

bool CResourceLink::SetFromKey(const uint8_t key[3])
{
    Clear();
    if (key[0] == kNoType) return true;
    m_type = key[0];
    m_bank = key[1];
    m_program = key[2];

    CRMApiImplWin32* resources = CRMApi::GetInstance();
    const int areaIndex = resources->FindAreaIndexByBank(m_type, m_bank);
    if (areaIndex == resources->GetInvalidIndex()) return false;
    std::string areaName;
    if (!resources->GetAreaName(m_type, static_cast<unsigned>(areaIndex), areaName)) return false;
    const CRMArea* area = resources->FindAreaByName(m_type, areaName.c_str());
    if (!area) return false;

    m_bankIndex = static_cast<uint8_t>(area->BankToIndex(m_bank));
    area->GetName(m_areaName);
    if (m_areaName.empty()) return false;
    area->GetRoot(m_areaRoot);
    if (m_areaRoot.empty()) return false;

    CFMApi* files = CFMApi::GetInstance();
    std::wstring root, folder, devicePath;
    resources->GetDefaultAreaRoot(m_type, 0, root);
    if (!files->GetDirectory(root, folder)) return false;
    if (!files->WinPathToDevicePath(folder, devicePath, 0, 0)) return false;
    SetPathW(devicePath);
    return true;
}

void CResourceLink::GetPathW(std::wstring& out) const
{
    out.clear();
    // No failure to give: a path that is not valid UTF-8 shows what came
    // before its first bad sequence.
    (void)Utf8VectorToWide(m_path, 0, static_cast<uint32_t>(m_path.size()), out);
}

void CResourceLink::SetPathW(const std::wstring& text) { WideToUtf8(text, m_path); }

bool CResourceLink::Write(ISerializer& out) const
{
    out.Write(static_cast<unsigned char>(0))
        .Write(m_type)
        .Write(m_program)
        .Write(m_bankIndex)
        .Write(m_areaName)
        .Write(m_areaRoot)
        .Write(static_cast<unsigned int>(m_path.size()));
    for (uint8_t byte : m_path) out.Write(byte);
    return !out.HasFailed();
}

bool CResourceLink::ReadPath(IDeserializer& in, uint32_t length, uint64_t available)
{
    if (length > available) return false;
    m_path.clear();
    while (m_path.size() < length) {
        const uint32_t piece =
            std::min<uint32_t>(kPathPiece, length - static_cast<uint32_t>(m_path.size()));
        const size_t at = m_path.size();
        m_path.resize(at + piece);
        if (in.ReadBuffer(m_path.data() + at, piece) != piece) return false;
    }
    return true;
}

bool CResourceLink::Read(IDeserializer& in)
{
    Clear();
    unsigned char leading = 0xFF;  // no byte at all is no record
    in.Read(leading);
    if (leading != 0) return false;
    unsigned int pathLength = 0;
    in.Read(m_type)
        .Read(m_program)
        .Read(m_bankIndex)
        .Read(m_areaName)
        .Read(m_areaRoot)
        .Read(pathLength);
    // A chunk knows the bytes it still holds; other deserializers are read
    // piece by piece, so a length they cannot back fails before it costs.
    uint64_t available = std::numeric_limits<uint64_t>::max();
    if (const auto* chunk = dynamic_cast<const CChunkBase*>(&in)) available = chunk->GetRemaining();
    if (!ReadPath(in, pathLength, available) || in.HasFailed()) {
        Clear();
        return false;
    }
    return true;
}

size_t CResourceLink::GetSerialSize() const
{
    return 10 + m_areaName.size() + m_areaRoot.size() + m_path.size();
}

bool CResourceLink::WriteChunk(CChunkBase& parent) const
{
    std::unique_ptr<CChunk> chunk;
    if (!parent.CreateChunk(chunk, kChunkId)) return false;
    chunk->Write(m_type)
        .Write(m_program)
        .Write(m_bank)
        .Write(m_bankIndex)
        .Write(m_areaName)
        .Write(m_areaRoot)
        .Write(static_cast<unsigned int>(m_path.size()));
    for (uint8_t byte : m_path) chunk->Write(byte);
    const bool written = !chunk->HasFailed();
    return parent.CloseChunk(chunk) && written;
}

bool CResourceLink::ReadChunk(CChunkBase& parent)
{
    Clear();
    std::unique_ptr<CChunk> chunk;
    while (parent.OpenNextChunk(chunk)) {
        const uint32_t id = chunk->GetId();
        if ((id & 0xFFFFu) != 0) {
            (void)parent.CloseChunk(chunk);  // a failed close fails the parent, which ends the loop
            continue;
        }
        unsigned int pathLength = 0;
        chunk->Read(m_type)
            .Read(m_program)
            .Read(m_bank)
            .Read(m_bankIndex)
            .Read(m_areaName)
            .Read(m_areaRoot)
            .Read(pathLength);
        bool ok = ReadPath(*chunk, pathLength, chunk->GetRemaining()) && !chunk->HasFailed();
        ok = parent.CloseChunk(chunk) && ok;
        if (!ok) Clear();
        return ok;
    }
    return false;
}

void CResourceLink::SetResolver(IDeserializableTripletStrategy* strategy) { g_resolver = strategy; }

IDeserializableTripletStrategy* CResourceLink::GetResolver() { return g_resolver; }
