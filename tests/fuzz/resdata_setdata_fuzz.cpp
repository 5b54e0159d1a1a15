// Reads arbitrary bytes as the clipboard's private block, as the data
// object's SetData does, for a target of one of the four performance
// generations (or none), chosen by the first byte of the block's process
// identifier. A refused block must leave nothing received; a read one must
// give as many storages as it says, and what it gave must render and read
// again into no more storages (an item of an odd kind may not come back).
#include "PerfFuzzSupport.h"

#include "app/ResDataPayload.h"
#include "songdb/ProductVersion.h"
#include "songdb/SingleResourceStorage.h"

using namespace Lumora::Ordivo;
using perffuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    perffuzz::StartLibraries();
    static perffuzz::SProducts products;
    const int choice = size > 0 ? data[0] % 5 : 4;
    CProductVersion* target =
        choice < 4 ? products.products[size_t(choice)]->GetVersion(0) : nullptr;

    ResDataPayload::CReceiver receiver;
    const bool read = receiver.Read(data, size, target);
    if (!read) {
        Check(receiver.GetCount() == 0);
        Check(receiver.GetSourceProcessId() == 0);
        return 0;
    }
    Check(receiver.GetCount() > 0);
    Check(receiver.GetSourceProcessId() == GetLE32(data));
    ResDataPayload::CSender sender;
    for (size_t i = 0; i < receiver.GetCount(); ++i) {
        Check(receiver.GetResource(i) != nullptr);
        sender.Add(receiver.GetResource(i));
    }
    Check(receiver.GetResource(receiver.GetCount()) == nullptr);
    (void)sender.ExportTable(kExportText);  // refused or not, the bound below holds
    Check(sender.SylkBytes().size() <= sender.SylkAnnouncedSize());

    std::vector<uint8_t> block;
    // Storages may refuse items of odd data; only a complete rendering must
    // read back whole.
    if (!sender.RenderBlock(GetLE32(data), block) || !sender.GetErrors().empty()) return 0;
    ResDataPayload::CReceiver again;
    Check(again.Read(block.data(), block.size(), target) == (again.GetCount() > 0));
    Check(again.GetCount() <= receiver.GetCount());
    return 0;
}
