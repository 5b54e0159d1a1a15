// The song database library's one reset for tests: returns every piece of
// process-wide state of the library, and of the platform library beneath it,
// to its initial form, so that each test starts from a fresh process state.
#pragma once

namespace Lumora {
namespace Ordivo {

// Empties the product database (with a product that its reader left half
// read) and the PCM remap tables, forgets the registered performance codecs
// and the counter of generated sample names, then resets the platform
// library (PlatformResetForTest), which also forgets the program resources
// such as the registered product archive.
void SongDbResetForTest();

}  // namespace Ordivo
}  // namespace Lumora
