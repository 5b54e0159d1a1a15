// CSongFilter: the criteria that narrow the book's data list, each with its
// own switch; an entry fails by any switched-on criterion. Texts match as
// case-blind containment over the ASCII letters (AsciiCase.h).
//
// The meter criterion is a meter code (denominator code x 16 + numerator -
// 1, 0x20 ... 0x4F) or 0xFF for "no meter"; an entry without a meter counts
// as 4/4 (0x23) for the other codes.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/string.h>

namespace Lumora {
namespace Ordivo {
class SingleTDSongStorage;
}  // namespace Ordivo
}  // namespace Lumora

class CSongFilter {
public:
    // The meter code of "no meter", and the code an entry without a meter
    // has against any other criterion (4/4).
    static constexpr uint8_t kNoMeter = 0xFF;
    static constexpr uint8_t kMeterFourFour = 0x23;

    CSongFilter() = default;

    // Copy the text and switch its criterion on.
    void SetName(const wxString& text);
    void SetGenre(const wxString& text);
    void SetArtist(const wxString& text);

    // True when the entry fails a switched-on criterion; an empty pointer
    // always fails.
    bool IsFilteredOut(const std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>& entry) const;
    // Case-blind containment; false when either text is empty.
    static bool Contains(const wxString& text, const wxString& part);

    // Set directly by the filter dialog.
    bool typeOn = false;
    uint8_t type = 0;
    bool nameOn = false;
    wxString name;
    bool genreOn = false;
    wxString genre;
    bool artistOn = false;
    wxString artist;
    bool meterOn = false;
    uint8_t meterCode = kNoMeter;
    bool tempoOn = false;
    int tempoFrom = 30;
    int tempoTo = 250;
};
