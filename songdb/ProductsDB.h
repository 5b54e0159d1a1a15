// The product database: every instrument model the editor can write for,
// with its versions and banks, built once from the embedded "Products.xml"
// and then only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/XmlNode.h"
#include "songdb/PCMRemapTable.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"

namespace Lumora {
namespace Ordivo {

class CProduct {
public:
    // Builds the product from a PRODUCT node (null: reset values only).
    explicit CProduct(Vantel::XML::IXMLNode* node);
    virtual ~CProduct();
    CProduct(const CProduct&) = delete;
    CProduct& operator=(const CProduct&) = delete;

    const std::wstring& GetName() const { return name; }
    // 1 when the model has a vocal processor.
    uint8_t GetVocalProcessor() const { return vocalProcessor; }

    unsigned GetVersionCount() const { return static_cast<unsigned>(versions.size()); }
    CProductVersion* GetVersion(unsigned index) const;

private:
    void Reset();
    void AddVersion(Vantel::XML::IXMLNode* node);

    std::wstring name;
    uint8_t vocalProcessor = 1;
    std::vector<std::unique_ptr<CProductVersion>> versions;
};

// Process-wide database. Besides the node tree it can be fed by the events
// of a streaming reader: each PRODUCT element becomes a product, and the
// tables of each REMAPTABLE element are collected until the caller of the
// load takes them (TakeRemapTables) for the PCM remap table.
class CProductsDB : public Vantel::XML::ISAXParser {
public:
    // The singleton, created empty on first use and deleted at exit.
    static CProductsDB* GetInstance();

    CProductsDB();
    ~CProductsDB() override;
    CProductsDB(const CProductsDB&) = delete;
    CProductsDB& operator=(const CProductsDB&) = delete;

    // Builds a product from a PRODUCT node and appends it; null (nothing
    // appended) for a null node.
    CProduct* AddProduct(Vantel::XML::IXMLNode* node);
    // First product whose name equals the text exactly; null when none.
    [[nodiscard]] CProduct* FindProduct(const std::wstring& name) const;
    unsigned GetProductCount() const { return static_cast<unsigned>(products.size()); }
    CProduct* GetProduct(unsigned index) const;
    // The product's name; an empty text when out of range.
    const std::wstring& GetProductName(unsigned index) const;
    void ClearProducts();

    // The remap tables that the reader events collected so far, in document
    // order; the database keeps none of them afterwards.
    CPCMRemapTable TakeRemapTables();

    // Reader events.
    void BeginDocument() override {}
    void Reset() override;
    void StartElement(const char* name, const AttributeList& attributes) override;
    void EndElement(const char* name) override;
    void Characters(const char* text) override;
    bool IsStopped() override { return false; }
    void Notify(int, int) override {}

private:
    std::vector<std::unique_ptr<CProduct>> products;
    CPCMRemapTable remapTables;                    // collected from REMAPTABLE elements
    Vantel::XML::IXMLNode* openNode = nullptr;     // element being read
    Vantel::XML::IXMLNode* subtreeRoot = nullptr;  // owned while a subtree is open
};

}  // namespace Ordivo
}  // namespace Lumora
