// What opening says about a lists file (LISTDB.TDL) whose lists could not
// all be read, in plain words: the file is cut short or damaged, and which
// lists were lost, by name; the reader's own account (item numbers and byte
// offsets) follows in parentheses, for whoever looks into the file.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

namespace Lumora {
namespace Ordivo {
class ResourceFileImporter;
}
}  // namespace Lumora

// "LISTDB.TDL: the file is cut short; the lists 'Gig' and 'Party' could not
// be read (item 3 "Gig", the chunk at byte 84: ...)"; empty when the reader
// lost no list (or could not open the file: that is said elsewhere). folded
// gets the importer's lines that this line says instead (the reader's lines
// and the line saying where a file cut short ends).
wxString ListsNotReadLine(const Lumora::Ordivo::ResourceFileImporter& importer,
                          const wxString& fileName, std::vector<std::wstring>& folded);
