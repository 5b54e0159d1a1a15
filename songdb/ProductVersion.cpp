#include "songdb/ProductVersion.h"

#include <algorithm>
#include <climits>

#include "songdb/ProductReaders.h"
#include "songdb/ProductsDB.h"

namespace Lumora {
namespace Ordivo {

using Vantel::XML::IXMLNode;

namespace {

const uint8_t kStylesKind = 2;

}  // namespace

CProductVersion::CProductVersion(CProduct* owner, IXMLNode* node) : owner(owner)
{
    Reset();
    if (node == nullptr) return;
    std::wstring text;
    CXMLAttrReader(node).GetText("name", text);
    SetName(text);
    if (IXMLNode* chunk = node->Child("CHUNK")) ReadChunks(chunk);
    std::vector<IXMLNode*> bankNodes;
    node->Children("BANK", bankNodes);
    for (IXMLNode* bankNode : bankNodes) AddBank(bankNode);
}

CProductVersion::~CProductVersion() = default;

void CProductVersion::Reset()
{
    SetName(L"1.0");
    banks.clear();
    indexChunk = SChunkFormat{5, 0, 1};
    soundChunk = SChunkFormat();
    multisampleMap = 0;
    pcmInfoChunk = SChunkFormat();
    pcmDataChunk = SChunkFormat();
    ddwbChunk = SChunkFormat();
    pcmNoteManChunk = SChunkFormat();
    performanceChunk = SChunkFormat();
    performanceGeneration = kNoGeneration;
    qspNaming = 1;
    arrangerChunk = SChunkFormat();
    editorChunk = SChunkFormat();
    tdSongChunk = SChunkFormat();
    tdListChunk = SChunkFormat();
    setListNaming = 1;
    globalChunk = SChunkFormat();
    globalEditorBank = -1;
    globalPCMNoteManBank = -1;
}

void CProductVersion::AddBank(IXMLNode* node) { banks.emplace_back(new CBank(this, node)); }

void CProductVersion::SetName(const std::wstring& text)
{
    name = text;
    fullName = owner != nullptr ? owner->GetName() + L" v. " + name : name;
}

void CProductVersion::ReadChunk(IXMLNode* node, SChunkFormat& format, bool withId)
{
    if (node == nullptr) return;
    if (withId) format.id = node->GetInt("id", -1);
    format.version = node->GetInt("version", -1);
    format.release = node->GetInt("release", -1);
}

void CProductVersion::ReadChunks(IXMLNode* chunk)
{
    ReadChunk(chunk->Child("INDEX"), indexChunk, true);
    if (IXMLNode* sound = chunk->Child("SOUND")) {
        ReadChunk(sound, soundChunk, true);
        multisampleMap = sound->GetInt("MSMap", 0);
    }
    ReadChunk(chunk->Child("PCMINFO"), pcmInfoChunk, true);
    ReadChunk(chunk->Child("PCMDATA"), pcmDataChunk, true);
    ReadChunk(chunk->Child("DDWB"), ddwbChunk, true);
    ReadChunk(chunk->Child("PCMNOTEMAN"), pcmNoteManChunk, false);
    if (IXMLNode* perf = chunk->Child("PERFMAN")) {
        ReadChunk(perf, performanceChunk, false);
        std::string loader;
        (void)perf->GetAttribute("loader", loader);  // absent: empty, no generation
        performanceGeneration = loader == "Q7M3C"   ? kGenerationQ7M3C
                                : loader == "Q7M2C" ? kGenerationQ7M2C
                                : loader == "Q7M1C" ? kGenerationQ7M1C
                                                    : kNoGeneration;
        std::string shownQSPName;
        (void)perf->GetAttribute("shownQSPName", shownQSPName);  // absent: empty, the default
        qspNaming = shownQSPName == "set" ? 0 : 1;
    }
    ReadChunk(chunk->Child("ARRANGER"), arrangerChunk, false);
    ReadChunk(chunk->Child("EDITOR"), editorChunk, false);
    ReadChunk(chunk->Child("TDSONG"), tdSongChunk, false);
    if (IXMLNode* list = chunk->Child("TDLIST")) {
        ReadChunk(list, tdListChunk, false);
        std::string shownName;
        (void)list->GetAttribute("shownName", shownName, "set");  // a missing one gives "set"
        setListNaming = shownName == "set" ? 1 : 0;
    }
    if (IXMLNode* global = chunk->Child("GLOBAL")) {
        ReadChunk(global, globalChunk, false);
        if (IXMLNode* editor = global->Child("EDITOR"))
            globalEditorBank = editor->GetInt("bank", -1);
        if (IXMLNode* noteManager = global->Child("PCMNOTEMAN"))
            globalPCMNoteManBank = noteManager->GetInt("bank", -1);
    }
}

CBank* CProductVersion::GetBank(unsigned index) const
{
    return index < banks.size() ? banks[index].get() : nullptr;
}

CBank* CProductVersion::FindBank(const std::wstring& bankName) const
{
    for (const std::unique_ptr<CBank>& bank : banks) {
        if (bank->GetName() == bankName) return bank.get();
    }
    return nullptr;
}

CBank* CProductVersion::FindStylesBank(int bank) const
{
    for (const std::unique_ptr<CBank>& candidate : banks) {
        if (candidate->GetStylesArea() != nullptr && candidate->GetStylesBankFrom() <= bank &&
            bank <= candidate->GetStylesBankTo())
            return candidate.get();
    }
    return nullptr;
}

CBank* CProductVersion::FindVPPresetsBank(int bank) const
{
    for (const std::unique_ptr<CBank>& candidate : banks) {
        if (candidate->GetVocalProc().range.Holds(bank)) return candidate.get();
    }
    return nullptr;
}

int CProductVersion::GetMaxStylesBank() const
{
    int most = -1;
    for (const std::unique_ptr<CBank>& bank : banks) most = std::max(most, bank->GetStylesBankTo());
    return most;
}

int CProductVersion::GetMaxVPPresetsBank() const
{
    int most = -1;
    for (const std::unique_ptr<CBank>& bank : banks)
        most = std::max(most, bank->GetVocalProc().range.last);
    return most;
}

int CProductVersion::GetPadBanksCount() const
{
    int64_t count = 0;
    for (const std::unique_ptr<CBank>& bank : banks) {
        const SBankRange& pads = bank->GetPads().range;
        if (pads.IsPresent()) count += int64_t(pads.last) - pads.first + 1;
    }
    return static_cast<int>(std::max<int64_t>(std::min<int64_t>(count, INT32_MAX), INT32_MIN));
}

int CProductVersion::MapCommonBank(uint8_t kind, int bank)
{
    if (kind != kStylesKind) return -1;
    for (const std::unique_ptr<CBank>& candidate : banks) {
        const CRMArea* area = candidate->GetStylesArea();
        if (area == nullptr) continue;
        for (const CRMBankRange& range : area->GetRanges()) {
            const int64_t offset = range.GetBankOffset();
            if (int64_t(range.GetFirstBank()) - offset <= bank &&
                bank <= int64_t(range.GetLastBank()) - offset) {
                return static_cast<int>(bank + offset);
            }
        }
    }
    return -1;
}

int CProductVersion::FindAreaIndexByBank(uint8_t kind, int bank)
{
    if (kind != kStylesKind) return -1;
    for (size_t i = 0; i < banks.size(); ++i) {
        const CRMArea* area = banks[i]->GetStylesArea();
        if (area != nullptr && area->HasBank(bank)) return static_cast<int>(i);
    }
    return -1;
}

int CProductVersion::FindAreaIndexByName(uint8_t kind, const char* areaName)
{
    if (kind != kStylesKind || areaName == nullptr) return -1;
    std::string expanded;
    for (size_t i = 0; i < banks.size(); ++i) {
        const CRMArea* area = banks[i]->GetStylesArea();
        if (area == nullptr) continue;
        area->ExpandName(expanded);
        if (expanded == areaName) return static_cast<int>(i);
    }
    return -1;
}

const CRMArea* CProductVersion::FindAreaByName(uint8_t kind, const char* areaName)
{
    const int index = FindAreaIndexByName(kind, areaName);
    return index >= 0 ? banks[static_cast<size_t>(index)]->GetStylesArea() : nullptr;
}

const CRMArea* CProductVersion::GetArea(uint8_t kind, unsigned index)
{
    if (kind != kStylesKind || index >= banks.size()) return nullptr;
    return banks[index]->GetStylesArea();
}

bool CProductVersion::GetAreaName(uint8_t kind, unsigned index, std::string& out)
{
    const CRMArea* area = GetArea(kind, index);
    if (area == nullptr) return false;
    area->ExpandName(out);
    return true;
}

int CProductVersion::GetAreaBankOffset(uint8_t kind, unsigned index)
{
    if (kind != kStylesKind || index >= banks.size()) return -1;
    return banks[index]->GetStylesBankOffset();
}

void CProductVersion::GetIndexFormat(uint8_t& version, uint8_t& release) const
{
    auto byteOf = [](int32_t value) {
        return (value >= 0 && value <= 0xFF) ? static_cast<uint8_t>(value) : uint8_t{0};
    };
    version = byteOf(indexChunk.version);
    release = byteOf(indexChunk.release);
}

}  // namespace Ordivo
}  // namespace Lumora
