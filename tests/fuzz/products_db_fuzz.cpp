// Parses arbitrary text as the product database through the tinyxml2
// adapter, builds the products it holds (the root itself when it is a
// PRODUCT, else the PRODUCT elements of its PRODUCTS child) and reads back
// every version and bank as the editor does: chunk formats, bank ranges,
// style areas, factory names and the name tables laid out for a target.
#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourcesNames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProduct;
using Lumora::Ordivo::CProductsDB;
using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::CStylesNames;
using Lumora::Ordivo::CVPPresetsNames;
using Lumora::Pellis::CTinyXML2NodeAdapter;
using Lumora::Vantel::XML::IXMLNode;

void Check(bool condition)
{
    if (!condition) std::abort();
}

void ReadBank(const CBank& bank)
{
    bank.GetProductName();
    bank.GetStylesBankFrom();
    bank.GetStylesBankOffset();
    bank.GetMaxLists();
    const int first = bank.GetStylesBankFrom();
    const int last = bank.GetStylesLastPosition();
    for (int b = -1; b <= 2; ++b) {
        bank.GetStyleBankName(b);
        bank.GetVPPresetBankName(b);
        for (int p = -1; p <= 2; ++p) {
            bank.GetStyleName(b, p);
            bank.GetVPPresetName(b, p);
        }
    }
    if (const CRMArea* area = bank.GetStylesArea()) {
        std::string expanded;
        area->ExpandName(expanded);
        if (first >= 0 && last >= 0) area->BankToIndex(static_cast<unsigned>(first));
        area->IndexToBank(0);
    }
}

void ReadVersion(CProductVersion& version)
{
    uint8_t indexVersion = 0;
    uint8_t indexRelease = 0;
    version.GetIndexFormat(indexVersion, indexRelease);
    version.GetPadBanksCount();
    const int maxStyles = version.GetMaxStylesBank();
    version.GetMaxVPPresetsBank();
    for (unsigned i = 0; i < version.GetBankCount(); ++i) {
        const CBank* bank = version.GetBank(i);
        Check(bank != nullptr && version.FindBank(bank->GetName()) != nullptr);
        ReadBank(*bank);
        std::string areaName;
        if (version.GetAreaName(2, i, areaName)) {
            Check(version.FindAreaByName(2, areaName.c_str()) != nullptr);
        }
    }
    for (int b = -1; b <= 3; ++b) {
        // Only a crash or a leak matters here: results are ignored on purpose.
        (void)version.FindStylesBank(b);
        (void)version.FindVPPresetsBank(b);
        (void)version.FindAreaIndexByBank(2, b);
    }
    if (maxStyles >= 0) (void)version.FindStylesBank(maxStyles);  // ignored as above
    CStylesNames styles;
    styles.Fill(&version);
    CVPPresetsNames presets;
    presets.Fill(&version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CTinyXML2NodeAdapter> root(CTinyXML2NodeAdapter::ParseText(text.c_str(), true));
    if (!root) return 0;

    CProductsDB db;
    std::vector<IXMLNode*> nodes;
    if (root->HasName("PRODUCT")) {
        nodes.push_back(root.get());
    } else if (IXMLNode* products = root->Child("PRODUCTS")) {
        products->Children("PRODUCT", nodes);
    }
    for (IXMLNode* node : nodes) Check(db.AddProduct(node) != nullptr);
    Check(db.GetProductCount() == nodes.size());

    for (unsigned i = 0; i < db.GetProductCount(); ++i) {
        CProduct* product = db.GetProduct(i);
        Check(db.FindProduct(product->GetName()) != nullptr);
        for (unsigned v = 0; v < product->GetVersionCount(); ++v)
            ReadVersion(*product->GetVersion(v));
    }
    return 0;
}
