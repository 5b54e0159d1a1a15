#include "app/AppTestSupport.h"

#include "songdb/ProductsArchive.h"
#include "songdb/ProductsDB.h"

#include <cstdlib>

#include <wx/mstream.h>
#include <wx/zipstrm.h>

void UseFixtureProducts()
{
    Lumora::Ordivo::CProductsDB::GetInstance()->ClearProducts();
    RegisterFixtureProductsArchive();
}

void UseProgramProducts()
{
    Lumora::Ordivo::CProductsDB::GetInstance()->ClearProducts();
    Lumora::Ordivo::RegisterProductsArchive();
}

std::vector<uint8_t> MakeZip(const std::vector<std::pair<std::string, std::string>>& entries,
                             bool store)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        for (const auto& entry : entries) {
            auto* header = new wxZipEntry(wxString::FromUTF8(entry.first));
            header->SetMethod(store ? wxZIP_METHOD_STORE : wxZIP_METHOD_DEFLATE);
            zip.PutNextEntry(header);
            zip.Write(entry.second.data(), entry.second.size());
        }
        zip.Close();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(memory.GetLength()));
    if (!bytes.empty()) memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name(name)
{
    if (const char* old = std::getenv(name)) {
        hadValue = true;
        oldValue = old;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (hadValue)
        setenv(name.c_str(), oldValue.c_str(), 1);
    else
        unsetenv(name.c_str());
}
