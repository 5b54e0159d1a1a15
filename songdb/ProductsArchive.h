// The packed product database among the program resources: a ZIP archive
// holding "Products.xml", generated from songdb/resources at build time.
#pragma once

namespace Lumora {
namespace Ordivo {

const unsigned kProductsArchiveType = 101;
const unsigned kProductsArchiveNumber = 113;

// Registers the archive as program resource (101, 113); calling it again
// does no harm.
void RegisterProductsArchive();

}  // namespace Ordivo
}  // namespace Lumora
