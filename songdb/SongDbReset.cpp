#include "songdb/SongDbReset.h"

#include "platform/GlobalObject.h"
#include "songdb/PCMRemapTable.h"
#include "songdb/ProductsDB.h"
#include "songdb/SinglePCMStorage.h"
#include "songdb/SingleStylePerfStorage.h"

namespace Lumora {
namespace Ordivo {

void SongDbResetForTest()
{
    CProductsDB* products = CProductsDB::GetInstance();
    products->Reset();
    products->ClearProducts();
    products->TakeRemapTables();  // tables collected by a load nobody took
    CPCMRemapTable::GetInstance()->Clear();
    ResetPerformanceCodecs();
    ResetSampleNameCounter();
    PlatformResetForTest();
}

}  // namespace Ordivo
}  // namespace Lumora
