// Builds product-database objects from small XML texts for the tests.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ProductsDB.h"

namespace ProductTest {

using Lumora::Pellis::CTinyXML2NodeAdapter;

// The root element of the text parsed by the tinyxml2 adapter, as the
// program parses the embedded database.
inline std::unique_ptr<CTinyXML2NodeAdapter> Parse(const std::string& xml)
{
    std::unique_ptr<CTinyXML2NodeAdapter> root(CTinyXML2NodeAdapter::ParseText(xml.c_str(), true));
    EXPECT_NE(root, nullptr) << xml;
    return root;
}

inline std::unique_ptr<Lumora::Ordivo::CProduct> ParseProduct(const std::string& xml)
{
    auto root = Parse(xml);
    return std::make_unique<Lumora::Ordivo::CProduct>(root.get());
}

// A product named "P" with one version "1" holding the given VERSION content.
inline std::unique_ptr<Lumora::Ordivo::CProduct> ProductWithVersion(const std::string& content)
{
    return ParseProduct("<PRODUCT name='P'><VERSION name='1'>" + content + "</VERSION></PRODUCT>");
}

// A bank without a version, built from a BANK text.
inline std::unique_ptr<Lumora::Ordivo::CBank> ParseBank(const std::string& xml)
{
    auto root = Parse(xml);
    return std::make_unique<Lumora::Ordivo::CBank>(nullptr, root.get());
}

// A style section: group name, alias (may be empty: none), banks, positions
// and bank offset.
inline std::string Styles(const std::string& name, const std::string& group,
                          const std::string& alias, int first, int last, int positions, int offset)
{
    std::string xml = "<BANK name='" + name + "'><STYLES1 RMGroupName='" + group + "'";
    if (!alias.empty())
        // clang-format off
        xml += " Alias='" + alias + "'";
    xml += " bankFrom='" + std::to_string(first) + "' bankTo='" + std::to_string(last) +
           "' posCount='" + std::to_string(positions) + "'><FILE bankOffset='" +
           std::to_string(offset) + "' baseName='" + name + "'/></STYLES1></BANK>";
    // clang-format on
    return xml;
}

}  // namespace ProductTest
