// Reads arbitrary bytes as a remap table file (the first byte chooses the
// kind and the offset, the rest is the text). Every entry read must be of
// the kind asked for; a load that fails names a line within the text; a
// table read from text written back from its entries gives the same
// entries.
#include "PerfFuzzSupport.h"
#include "songdb/RemapTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Lumora::Ordivo;
using perffuzz::Check;

// A number of the file for a byte read with the offset (255 from 0).
std::string FileNumber(uint8_t value, int offset)
{
    return std::to_string((value + offset) & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t kind = (data[0] & 1) ? 9 : 2;
    const int offset = (data[0] >> 1) & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    CRemapTable table;
    const bool ok = table.LoadFromText(text, kind, offset);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (ok) {
        Check(table.GetFailedLine() == CRemapTable::kNoFailedLine);
    } else {
        Check(table.GetFailedLine() >= 1 && size_t(table.GetFailedLine()) <= lines);
        Check(table.GetCount() < size_t(table.GetFailedLine()));
    }

    std::string again;
    for (const SRemapEntry& entry : table.GetEntries()) {
        Check(entry.source.kind == kind && entry.target.kind == kind);
        Check(entry.name.find('"') == std::string::npos);
        // Only an offset of 1 writes every byte back as a number of the file.
        if (offset != 1) continue;
        // clang-format off
        again += FileNumber(entry.source.bank, offset) + " " + FileNumber(entry.source.position, offset) + " " +
                 FileNumber(entry.target.bank, offset) + " " + FileNumber(entry.target.position, offset);
        if (!entry.name.empty()) again += " \"" + entry.name + "\"";
        again += "\n";
        // clang-format on
    }
    if (offset == 1) {
        CRemapTable back;
        // A name holding a line feed cannot be written on one line.
        bool oneLine = true;
        for (const SRemapEntry& entry : table.GetEntries())
            oneLine = oneLine && entry.name.find('\n') == std::string::npos;
        if (oneLine && back.LoadFromText(again, kind, offset)) {
            Check(back.GetCount() == table.GetCount());
            for (size_t i = 0; i < back.GetCount(); ++i) {
                Check(back.GetEntries()[i].source == table.GetEntries()[i].source);
                Check(back.GetEntries()[i].target == table.GetEntries()[i].target);
                Check(back.GetEntries()[i].name == table.GetEntries()[i].name);
            }
        } else if (oneLine) {
            // Only a line too long for the buffer may fail here.
            Check(again.size() > CRemapTable::kMaxLineLength);
        }
    }
    return 0;
}
