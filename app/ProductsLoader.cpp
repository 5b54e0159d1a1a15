#include "app/ProductsLoader.h"

#include "songdb/ProductsDB.h"
#include "platform/TinyXml2NodeAdapter.h"

#include <memory>
#include <vector>

#include <wx/mstream.h>
#include <wx/zipstrm.h>

int LoadProductsArchive(const uint8_t* data, size_t size, Lumora::Ordivo::CProductsDB& db,
                        std::wstring& error)
{
    error.clear();
    if (!data || size == 0) {
        error = L"The product database is missing from the program.";
        return -1;
    }
    wxMemoryInputStream memory(data, size);
    wxZipInputStream zip(memory);
    std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
    if (!entry) {
        error = L"The product database archive holds no entry.";
        return -1;
    }

    // Read to the end of the entry, never past the bound; the stream checks
    // the declared length and the checksum when it reaches the end.
    std::vector<char> text;
    char block[16384];
    for (;;) {
        zip.Read(block, sizeof(block));
        const size_t got = zip.LastRead();
        if (text.size() + got > kMaxProductsTextSize) {
            error = L"The product database in the program is too large.";
            return -1;
        }
        text.insert(text.end(), block, block + got);
        if (got == 0 || !zip.IsOk()) break;
    }
    const wxStreamError state = zip.GetLastError();
    const wxFileOffset declared = entry->GetSize();
    if (state != wxSTREAM_EOF ||
        (declared >= 0 && static_cast<uint64_t>(declared) != text.size())) {
        error = L"The product database archive in the program is damaged.";
        return -1;
    }
    text.push_back('\0');

    std::unique_ptr<Lumora::Pellis::CTinyXML2NodeAdapter> root(
        Lumora::Pellis::CTinyXML2NodeAdapter::ParseText(text.data(), true));
    if (!root) {
        error = L"The product database in the program cannot be read.";
        return -1;
    }
    Lumora::Vantel::XML::IXMLNode* products = root->Child("PRODUCTS");
    if (!products) return 0;
    std::vector<Lumora::Vantel::XML::IXMLNode*> nodes;
    products->Children("PRODUCT", nodes);
    int added = 0;
    for (Lumora::Vantel::XML::IXMLNode* node : nodes)
        if (db.AddProduct(node)) ++added;
    return added;
}
