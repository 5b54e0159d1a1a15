#include "songdb/ProductsDB.h"

#include "platform/XmlNodeBase.h"
#include "songdb/ProductReaders.h"

#include <utility>

namespace Lumora {
namespace Ordivo {

using Vantel::XML::IXMLNode;

CProduct::CProduct(IXMLNode* node)
{
    Reset();
    if (node == nullptr) return;
    CXMLAttrReader(node).GetText("name", name);
    if (IXMLNode* vocalProcessorNode = node->Child("VOCALPROCESSOR"))
        vocalProcessor = vocalProcessorNode->GetBool("IsPresent", true) ? 1 : 0;
    std::vector<IXMLNode*> versionNodes;
    node->Children("VERSION", versionNodes);
    for (IXMLNode* versionNode : versionNodes) AddVersion(versionNode);
}

CProduct::~CProduct() = default;

void CProduct::Reset()
{
    name = L"(no name)";
    vocalProcessor = 1;
    versions.clear();
}

void CProduct::AddVersion(IXMLNode* node)
{
    versions.emplace_back(new CProductVersion(this, node));
}

CProductVersion* CProduct::GetVersion(unsigned index) const
{
    return index < versions.size() ? versions[index].get() : nullptr;
}

CProductsDB* CProductsDB::GetInstance()
{
    static CProductsDB instance;
    return &instance;
}

CProductsDB::CProductsDB() = default;

CProductsDB::~CProductsDB()
{
    Reset();
    ClearProducts();
}

CProduct* CProductsDB::AddProduct(IXMLNode* node)
{
    if (node == nullptr) return nullptr;
    products.emplace_back(new CProduct(node));
    return products.back().get();
}

CProduct* CProductsDB::FindProduct(const std::wstring& name) const
{
    for (const std::unique_ptr<CProduct>& product : products) {
        if (product->GetName() == name) return product.get();
    }
    return nullptr;
}

CProduct* CProductsDB::GetProduct(unsigned index) const
{
    return index < products.size() ? products[index].get() : nullptr;
}

const std::wstring& CProductsDB::GetProductName(unsigned index) const
{
    static const std::wstring empty;
    return index < products.size() ? products[index]->GetName() : empty;
}

void CProductsDB::ClearProducts() { products.clear(); }

CPCMRemapTable CProductsDB::TakeRemapTables()
{
    CPCMRemapTable taken;
    taken.Append(std::move(remapTables));
    return taken;
}

void CProductsDB::Reset()
{
    delete subtreeRoot;
    subtreeRoot = nullptr;
    openNode = nullptr;
}

void CProductsDB::StartElement(const char* name, const AttributeList& attributes)
{
    if (name == nullptr) return;
    if (subtreeRoot == nullptr) {
        if (std::string(name) != "PRODUCT" && std::string(name) != "REMAPTABLE") return;
        subtreeRoot = new Pellis::CXMLRootNodeBase(name);
        openNode = subtreeRoot;
    } else {
        openNode = openNode->AddChild(name);
    }
    for (const auto& attribute : attributes)
        openNode->SetAttribute(attribute.first.c_str(), attribute.second.c_str());
}

void CProductsDB::EndElement(const char*)
{
    if (openNode == nullptr) return;
    if (openNode != subtreeRoot) {
        openNode = openNode->Parent();
        return;
    }
    if (subtreeRoot->HasName("PRODUCT"))
        AddProduct(subtreeRoot);
    else if (subtreeRoot->HasName("REMAPTABLE"))
        remapTables.AddFromXml(subtreeRoot);
    Reset();
}

void CProductsDB::Characters(const char* text)
{
    if (openNode != nullptr && text != nullptr) openNode->AppendText(text);
}

}  // namespace Ordivo
}  // namespace Lumora
