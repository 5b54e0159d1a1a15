// The types of a TuneDeck entry, on their own so that the dialogs and the
// main window can name them without the entry's whole interface.
#pragma once

#include <cstdint>

namespace Lumora {
namespace Ordivo {

// Entry types.
enum ESongType : uint8_t { kSongNone = 0, kSongMidi = 1, kSongMp3 = 2, kSongStyle = 3 };

}  // namespace Ordivo
}  // namespace Lumora
