#include "songdb/ProductBank.h"

#include <algorithm>
#include <climits>

#include "songdb/ProductReaders.h"
#include "songdb/ProductsDB.h"

namespace Lumora {
namespace Ordivo {

using Vantel::XML::IXMLNode;

namespace {

IXMLNode* ChildOf(IXMLNode* node, const char* name)
{
    return node != nullptr ? node->Child(name) : nullptr;
}

std::string AttributeOr(IXMLNode* node, const char* name, const char* defaultValue)
{
    std::string value;
    (void)node->GetAttribute(name, value, defaultValue);  // a missing one gives the default
    return value;
}

uint8_t ReadFlag(IXMLNode* node, const char* name, uint8_t current)
{
    return node->GetBool(name, current != 0) ? 1 : 0;
}

void ReadTextOr(IXMLNode* node, const char* name, std::wstring& field)
{
    const std::wstring current = field;
    CXMLAttrReader(node).GetTextOr(name, field, current);
}

// Bank and position numbers are 8-bit: a name table never needs more.
constexpr int64_t kMaxNameBanks = 256;
constexpr int64_t kMaxNamePositions = 256;

const std::wstring& EmptyText()
{
    static const std::wstring empty;
    return empty;
}

}  // namespace

CSoundBankGroup::CSoundBankGroup(const char* areaName) : area(4, areaName, "") {}

CBank::CBank(CProductVersion* owner, IXMLNode* node)
    : owner(owner), styleNames(kKindStyle), vpPresetNames(kKindVPPreset)
{
    Reset();
    Parse(node);
}

CBank::~CBank() = default;

void CBank::Reset()
{
    SetName(L"(no name)");
    physical = SPhysicalBank();
    pcm = SPCMSection();
    sounds = SSoundsSection();
    soundMaps = SSoundMapsSection();
    stylesArea.reset();
    styles = SStylesSection();
    styleNames.Clear();
    performances = SPerformancesSection();
    secondStyles = SSecondStylesSection();
    tuneDeck = STuneDeckSection();
    vocalProc = SVocalProcSection();
    vpPresetNames.Clear();
    pads = SPadsSection();
    browserPages.clear();
}

void CBank::SetName(const std::wstring& text)
{
    name = text;
    fullName = owner != nullptr ? owner->GetFullName() + L": " + name : name;
}

const std::wstring& CBank::GetProductName() const
{
    static const std::wstring unknown(L"<??"
                                      L"?>");
    if (owner == nullptr || owner->GetOwner() == nullptr) return unknown;
    return owner->GetOwner()->GetName();
}

void CBank::Parse(IXMLNode* node)
{
    if (node == nullptr) return;
    std::wstring text;
    CXMLAttrReader(node).GetText("name", text);
    SetName(text);
    index = node->GetInt("index", -1);

    ReadPhysicalBank(node->Child("PHYSICALBANK"));
    ReadPCM(node);
    ReadSounds(node->Child("SOUNDS"));
    ReadSoundMaps(node->Child("SOUNDSMAPS"));
    ReadStyles(node->Child("STYLES1"));
    ReadSecondStyles(node->Child("STYLES2"));
    ReadPerformances(node->Child("PERFORMANCES"));
    ReadTuneDeck(node->Child("TUNEDECK"));
    ReadBrowserPages(node->Child("SOUNDSBROWSER_ARVO"));
    ReadVocalProc(node->Child("VOCALPROC"));
    ReadPads(node->Child("PADS"));
}

void CBank::ReadPhysicalBank(IXMLNode* node)
{
    if (node == nullptr) return;
    const std::string type = AttributeOr(node, "type", "none");
    if (type == "none")
        physical.type = SPhysicalBank::kNone;
    else if (type == "ROM")
        physical.type = SPhysicalBank::kROM;
    else if (type == "RAM")
        physical.type = SPhysicalBank::kRAM;
    else if (type == "stream")
        physical.type = SPhysicalBank::kStream;
    physical.base = node->GetInt("base", physical.base);
    physical.count = node->GetInt("count", physical.count);
    physical.size = node->GetInt("size", physical.size);
}

void CBank::ReadPCM(IXMLNode* bankNode)
{
    if (IXMLNode* info = bankNode->Child("PCMINFO")) {
        const std::string type = AttributeOr(info, "type", "base");
        if (type == "ext")
            pcm.infoExternal = 1;
        else if (type == "base")
            pcm.infoExternal = 0;
        if (IXMLNode* file = info->Child("FILE"))
            CXMLAttrReader(file).GetTextOr("baseName", pcm.infoBaseName, name);
    }
    if (IXMLNode* image = bankNode->Child("PCMIMAGE")) {
        pcm.embedAutoloadSET = ReadFlag(image, "embedAutoloadSET", pcm.embedAutoloadSET);
        pcm.embedInfo = ReadFlag(image, "embedInfo", pcm.embedInfo);
    }
    if (IXMLNode* data = bankNode->Child("PCMDATA")) {
        pcm.dataInUse = ReadFlag(data, "use", pcm.dataInUse);
        ReadRange(data, pcm.dataRange);
        pcm.dataManualNumbering = ReadNumberingMode(data);
        if (IXMLNode* file = data->Child("FILE"))
            CXMLAttrReader(file).GetTextOr("baseName", pcm.dataBaseName, name);
    }
}

void CBank::ReadSounds(IXMLNode* node)
{
    if (node == nullptr) return;
    if (IXMLNode* file = node->Child("FILE")) {
        ReadTextOr(file, "baseName", sounds.baseName);
        sounds.splitInBanks = ReadFlag(file, "splitInBanks", sounds.splitInBanks);
        sounds.drumKitSuffix = ReadFlag(file, "useDKSuffix", sounds.drumKitSuffix);
        std::string attributes;
        if (file->GetAttribute("attributes", attributes) && !attributes.empty())
            sounds.sAttribute = attributes.find('S') != std::string::npos ? 1 : 0;
    }
    std::vector<IXMLNode*> children;
    node->Children("PROGRAMS", children);
    for (IXMLNode* child : children) {
        CSoundBankGroup group("Programs");
        CXMLAttrReader(child).GetText("desc", group.description);
        ReadSoundBanks(child, group);
        sounds.programGroups.push_back(group);
    }
    node->Children("DRUMKITS", children);
    for (IXMLNode* child : children) {
        CSoundBankGroup group("DrumKits");
        CXMLAttrReader(child).GetText("desc", group.description);
        ReadSoundBanks(child, group);
        sounds.drumKitGroups.push_back(group);
    }
}

void CBank::ReadSoundBanks(IXMLNode* node, CSoundBankGroup& group)
{
    const int positions = node->GetInt("posCount", 0);
    const CRangeList list(AttributeOr(node, "banks", ""), "~", ",;");
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        int first = 0;
        int last = 0;
        (void)list.GetPair(i, first, last);  // i lies within the list
        // A range overlapping an earlier one is left out; the earlier one stands.
        (void)group.area.AddRange(CRMBankRange(group.area.GetId(), 0, first, last, 0, positions));
    }
    group.midiProtocol = ReadMidiProtocol(node);
}

int32_t CBank::ReadMidiProtocol(IXMLNode* node)
{
    static const char* const kNames[] = {"GM", "XG", "USR", "LOC", "GM+XG", "EXB"};
    const std::string protocol = AttributeOr(node, "midiProtocol", "");
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof kNames / sizeof kNames[0]); ++i) {
        if (protocol == kNames[i]) return i;
    }
    return CSoundBankGroup::kGM;
}

void CBank::ReadSoundMaps(IXMLNode* node)
{
    if (node == nullptr) return;
    const std::string variations = AttributeOr(node, "variations", "none");
    soundMaps.variations = variations == "base"  ? SSoundMapsSection::kVariationsBase
                           : variations == "ext" ? SSoundMapsSection::kVariationsExt
                                                 : SSoundMapsSection::kVariationsNone;
    const std::string browser = AttributeOr(node, "browser", "none");
    soundMaps.browser = browser == "arvo"  ? SSoundMapsSection::kBrowserArvo
                        : browser == "xml" ? SSoundMapsSection::kBrowserXml
                                           : SSoundMapsSection::kBrowserNone;
    soundMaps.msRemap = ReadFlag(node, "MSRemap", soundMaps.msRemap);
    if (IXMLNode* file = node->Child("FILE")) {
        CXMLAttrReader reader(file);
        reader.GetText("dir", soundMaps.folder);
        reader.GetText("ext", soundMaps.extension);
    }
}

void CBank::ReadStyles(IXMLNode* node)
{
    if (node == nullptr) return;
    const std::string groupName = AttributeOr(node, "RMGroupName", "Styles");
    const std::string root = AttributeOr(node, "Alias", "");
    stylesArea.reset(new CRMArea(2, groupName.c_str(), root.c_str()));

    SBankRange range;
    ReadRange(node, range);
    styles.manualNumbering = ReadNumberingMode(node);
    int bankOffset = 0;
    if (IXMLNode* file = node->Child("FILE")) {
        bankOffset = file->GetInt("bankOffset", 0);
        CXMLAttrReader reader(file);
        reader.GetText("baseName", styles.baseName);
        reader.GetText("SET", styles.setPath);
        reader.GetText("Folder", styles.folder);
        styles.splitInBanks = ReadFlag(file, "splitInBanks", styles.splitInBanks);
    }
    // An absent range (no first bank) is not a range of the area: the area
    // then holds no bank and its first-range queries answer -1.
    if (range.IsPresent()) {
        // The only range of a fresh area.
        (void)stylesArea->AddRange(CRMBankRange(
            2, 0, range.first, range.last, bankOffset,
            static_cast<int>(std::min<int64_t>(int64_t(range.lastPosition) + 1, INT32_MAX))));
    }
    if (range.first >= 0 && range.last >= 0) {
        PrepareNames(range, styleNames);
        ReadNames(node, styleNames);
    }
}

void CBank::ReadSecondStyles(IXMLNode* node)
{
    if (node == nullptr) return;
    secondStyles.inUse = ReadFlag(node, "use", secondStyles.inUse);
    ReadRange(node, secondStyles.range);
    secondStyles.manualNumbering = ReadNumberingMode(node);
    if (IXMLNode* file = node->Child("FILE")) {
        ReadTextOr(file, "baseName", secondStyles.baseName);
        secondStyles.splitInBanks = ReadFlag(file, "splitInBanks", secondStyles.splitInBanks);
    }
}

void CBank::ReadPerformances(IXMLNode* node)
{
    if (node == nullptr) return;
    ReadRange(node, performances.range);
    if (IXMLNode* file = node->Child("FILE")) {
        performances.bankOffset = file->GetInt("bankOffset", performances.bankOffset);
        ReadTextOr(file, "baseName", performances.baseName);
        ReadTextOr(file, "SET", performances.setPath);
        ReadTextOr(file, "Folder", performances.folder);
    }
}

void CBank::ReadTuneDeck(IXMLNode* node)
{
    if (node == nullptr) return;
    tuneDeck.inUse = ReadFlag(node, "use", tuneDeck.inUse);
    if (IXMLNode* file = node->Child("FILE"))
        tuneDeck.splitInBanks = ReadFlag(file, "splitInBanks", tuneDeck.splitInBanks);
    if (IXMLNode* songs = node->Child("SONGS")) ReadRange(songs, tuneDeck.songs);
    if (IXMLNode* lists = node->Child("LISTS")) ReadRange(lists, tuneDeck.lists);
}

void CBank::ReadBrowserPages(IXMLNode* node)
{
    if (node == nullptr) return;
    std::vector<IXMLNode*> pages;
    node->Children("PAGE", pages);
    for (IXMLNode* page : pages) {
        std::wstring pageName;
        CXMLAttrReader(page).GetText("name", pageName);
        if (!pageName.empty()) browserPages.push_back(pageName);
    }
}

void CBank::ReadVocalProc(IXMLNode* node)
{
    if (node == nullptr) return;
    ReadRange(node, vocalProc.range);
    if (IXMLNode* file = node->Child("FILE")) ReadTextOr(file, "baseName", vocalProc.baseName);
    if (vocalProc.range.first >= 0 && vocalProc.range.last >= 0) {
        PrepareNames(vocalProc.range, vpPresetNames);
        ReadNames(node, vpPresetNames);
    }
}

void CBank::ReadPads(IXMLNode* node)
{
    if (node == nullptr) return;
    ReadRange(node, pads.range);
    if (IXMLNode* file = node->Child("FILE")) {
        ReadTextOr(file, "baseName", pads.baseName);
        ReadTextOr(file, "Folder", pads.folder);
    }
}

void CBank::ReadRange(IXMLNode* node, SBankRange& range)
{
    range.first = node->GetInt("bankFrom", range.first);
    range.last = node->GetInt("bankTo", range.last);
    const int positions = node->GetInt("posCount", range.lastPosition + 1);
    range.lastPosition = static_cast<int32_t>(std::max<int64_t>(int64_t(positions) - 1, INT32_MIN));
}

int32_t CBank::ReadNumberingMode(IXMLNode* node)
{
    return AttributeOr(node, "numberingMode", "") == "manual" ? 1 : 0;
}

void CBank::PrepareNames(const SBankRange& range, CResourcesNames& table) const
{
    table.Clear();
    if (range.last < range.first) return;
    const int64_t banks = std::min<int64_t>(int64_t(range.last) - range.first + 1, kMaxNameBanks);
    const int64_t positions =
        std::clamp<int64_t>(int64_t(range.lastPosition) + 1, 0, kMaxNamePositions);
    table.SetBankCount(static_cast<unsigned>(banks));
    table.InitBanks(0, static_cast<unsigned>(banks - 1), name, static_cast<unsigned>(positions));
}

void CBank::ReadNames(IXMLNode* section, CResourcesNames& table)
{
    IXMLNode* names = ChildOf(section, "NAMES");
    if (names == nullptr) return;
    std::vector<IXMLNode*> banks;
    names->Children("BANK", banks);
    std::vector<IXMLNode*> positions;
    for (IXMLNode* bankNode : banks) {
        const int value = bankNode->GetInt("value", -1);
        if (value < 0 || static_cast<unsigned>(value) >= table.GetCount()) continue;
        const unsigned bank = static_cast<unsigned>(value);
        std::wstring bankName;
        CXMLAttrReader(bankNode).GetText("name", bankName);
        if (!bankName.empty()) table.GetNameAt(bank) = bankName;
        bankNode->Children("POSITION", positions);
        for (IXMLNode* positionNode : positions) {
            const int position = positionNode->GetInt("value", -1);
            if (position < 0 || static_cast<unsigned>(position) >= table.GetBankSize(bank))
                continue;
            CXMLAttrReader(positionNode)
                .GetText("name", table.GetName(bank, static_cast<unsigned>(position)));
        }
    }
}

const std::wstring& CBank::NameIn(const CResourcesNames& table, int bank, int position)
{
    if (bank < 0 || position < 0) return EmptyText();
    return table.GetName(static_cast<unsigned>(bank), static_cast<unsigned>(position));
}

const std::wstring& CBank::BankNameIn(const CResourcesNames& table, int bank)
{
    if (bank < 0) return EmptyText();
    return table.GetNameAt(static_cast<unsigned>(bank));
}

const CRMBankRange* CBank::FirstStyleRange() const
{
    if (!stylesArea || stylesArea->GetRanges().empty()) return nullptr;
    return &stylesArea->GetRanges().front();
}

int CBank::GetStylesBankFrom() const
{
    const CRMBankRange* range = FirstStyleRange();
    return range != nullptr ? range->GetFirstBank() : -1;
}

int CBank::GetStylesBankTo() const
{
    const CRMBankRange* range = FirstStyleRange();
    return range != nullptr ? range->GetLastBank() : -1;
}

int CBank::GetStylesBankOffset() const
{
    const CRMBankRange* range = FirstStyleRange();
    return range != nullptr ? range->GetBankOffset() : -1;
}

int CBank::GetStylesLastPosition() const
{
    const CRMBankRange* range = FirstStyleRange();
    return range != nullptr ? range->GetSlotsPerBank() - 1 : -1;
}

const std::wstring& CBank::GetStyleName(int bank, int position) const
{
    return NameIn(styleNames, bank, position);
}

const std::wstring& CBank::GetStyleBankName(int bank) const { return BankNameIn(styleNames, bank); }

const std::wstring& CBank::GetVPPresetName(int bank, int position) const
{
    return NameIn(vpPresetNames, bank, position);
}

const std::wstring& CBank::GetVPPresetBankName(int bank) const
{
    return BankNameIn(vpPresetNames, bank);
}

int CBank::GetMaxLists() const
{
    const SBankRange& lists = tuneDeck.lists;
    int64_t count = 0;
    if (__builtin_mul_overflow(int64_t(lists.last) - lists.first + 1,
                               int64_t(lists.lastPosition) + 1, &count))
        return INT32_MAX;
    return static_cast<int>(std::max<int64_t>(std::min<int64_t>(count, INT32_MAX), INT32_MIN));
}

}  // namespace Ordivo
}  // namespace Lumora
