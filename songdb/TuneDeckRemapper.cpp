#include "songdb/TuneDeckRemapper.h"

#include "songdb/ProductBank.h"
#include "songdb/ProgressUI.h"

namespace Lumora {
namespace Ordivo {

namespace {

// File numbers count from 1.
const int kTableOffset = 1;
const uint8_t kStyleKind = kKindStyle;
const uint8_t kPadKind = kKindPad;
// Steps beside the entries: one per table.
const int kTableSteps = 2;

const char* const kStarting = "Starting...";
const char* const kCompleted = "Operation completed.";
const char* const kErrors = "Errors occured.";
const char* const kNoStyleRemap = "' has no style remap and has been deleted.\n";
const char* const kRemapsToNoStyle = "' remaps to no style and has been deleted.\n";

}  // namespace

CTuneDeckRemapper::CTuneDeckRemapper(CTDSongsStore* sourceStore) : source(sourceStore)
{
    const ENumberingMode mode = source ? source->GetNumberingMode() : kNumberingAutomatic;
    deleted = std::make_unique<CTDSongsStore>(mode, source ? &source->GetArea() : nullptr);
    if (source) deleted->SetTargetBank(source->GetTargetBank());
}

CTuneDeckRemapper::~CTuneDeckRemapper() = default;

void CTuneDeckRemapper::Log(const std::string& text)
{
    if (progress) progress->Log(text);
}

bool CTuneDeckRemapper::LoadTable(CRemapTable& table, const std::string& path, uint8_t kind)
{
    const bool ok = table.LoadFromFile(path, kind, kTableOffset);
    if (!ok) {
        if (table.GetFailedLine() == CRemapTable::kCannotOpen)
            Log("Error: cannot open table file '" + path + "'");
        else
            // clang-format off
            Log("Error in line " + std::to_string(table.GetFailedLine()) + " while reading table file '" +
                path + "'");
        // clang-format on
    }
    if (progress) progress->Step(1);
    return ok;
}

size_t CTuneDeckRemapper::TakeOut(size_t position, const CTDSongsStore::Entry& entry,
                                  const char* why)
{
    const std::string name = entry->GetNameUTF8(0);
    // The removed entries' store starts empty over the same area, so every
    // entry taken out of the book fits in it.
    (void)deleted->Add(entry);
    const size_t next = source->Remove(position);
    ++deletedCount;
    Log("'" + name + why);
    return next;
}

bool CTuneDeckRemapper::Remap(Pellis::IProgressUIListener* display)
{
    progress = display;
    stylesRemapped = 0;
    padsRemapped = 0;
    deletedCount = 0;
    const size_t sourceCount = source ? source->GetCount() : 0;
    const int steps = static_cast<int>(deleted->GetCount() + sourceCount) + kTableSteps;
    if (progress) {
        progress->OnBegin();
        Log(kStarting);
        progress->SetRange(0, steps);
        progress->SetPosition(0);
    }
    deleted->Clear(progress);

    bool result = true;
    try {
        CRemapTable styles;
        CRemapTable pads;
        if (!styleTablePath.empty() && !LoadTable(styles, styleTablePath, kStyleKind))
            throw kTableError;
        if (!padTablePath.empty() && !LoadTable(pads, padTablePath, kPadKind)) throw kTableError;
        CBank* bank = source ? source->GetTargetBank() : nullptr;
        if (bank == nullptr || bank->GetOwner() == nullptr) throw kNoTarget;

        size_t position = 0;
        while (position < source->GetCount()) {
            const CTDSongsStore::Entry entry = source->GetAt(static_cast<int>(position));
            if (!entry) {  // an empty slot
                ++position;
                continue;
            }
            const std::string name = entry->GetNameUTF8(0);
            size_t next = position + 1;
            bool takenOut = false;
            if (entry->GetType() == kSongStyle && !styles.IsEmpty()) {
                bool noStyle = false;
                if (!entry->RemapStyle(styles, noStyle)) {
                    if (deleteWithoutRemap) {
                        next = TakeOut(position, entry, kNoStyleRemap);
                        takenOut = true;
                    }
                } else if (noStyle) {
                    if (deleteWhenNoStyle) {
                        next = TakeOut(position, entry, kRemapsToNoStyle);
                        takenOut = true;
                    }
                } else {
                    ++stylesRemapped;
                    Log("'" + name + "': style remapped.\n");
                }
            }
            if (!takenOut && !pads.IsEmpty()) {
                const int found = entry->RemapPads(pads);
                if (found > 0) {
                    ++padsRemapped;
                    Log("'" + name + "': " + std::to_string(found) +
                        (found == 1 ? " pad" : " pads") + " remapped.\n");
                }
            }
            if (progress) progress->Step(1);
            position = next;
        }
        if (progress) progress->SetPosition(steps);
        Log(kCompleted);
    } catch (Exceptions) {
        Log(kErrors);
        result = false;
    }
    if (progress) progress->OnEnd(std::string());
    progress = nullptr;
    return result;
}

}  // namespace Ordivo
}  // namespace Lumora
