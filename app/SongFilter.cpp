#include "app/SongFilter.h"

#include "platform/AsciiCase.h"
#include "songdb/SingleTDSongStorage.h"

using Lumora::Ordivo::SingleTDSongStorage;

namespace {

// A text criterion: an empty criterion passes only an empty text.
bool PassesText(const std::wstring& value, const wxString& criterion)
{
    if (criterion.empty()) return value.empty();
    return ContainsAsciiNoCase(value, criterion.ToStdWstring());
}

}  // namespace

void CSongFilter::SetName(const wxString& text)
{
    name = text;
    nameOn = true;
}

void CSongFilter::SetGenre(const wxString& text)
{
    genre = text;
    genreOn = true;
}

void CSongFilter::SetArtist(const wxString& text)
{
    artist = text;
    artistOn = true;
}

bool CSongFilter::Contains(const wxString& text, const wxString& part)
{
    return ContainsAsciiNoCase(text.ToStdWstring(), part.ToStdWstring());
}

bool CSongFilter::IsFilteredOut(const std::shared_ptr<SingleTDSongStorage>& entry) const
{
    if (!entry) return true;
    if (typeOn && entry->GetType() != type) return true;
    if (nameOn && !PassesText(entry->GetName(0), name)) return true;
    if (genreOn && !PassesText(entry->GetGenre(), genre)) return true;
    if (artistOn && !PassesText(entry->GetArtist(), artist)) return true;
    if (meterOn) {
        Lumora::Ordivo::SMeter meter;
        const bool hasMeter = entry->GetMeter(meter);
        if (meterCode == kNoMeter) {
            if (hasMeter) return true;
        } else {
            const uint8_t code =
                hasMeter ? static_cast<uint8_t>(meter.denominatorCode * 16 + meter.numerator - 1)
                         : kMeterFourFour;
            if (code != meterCode) return true;
        }
    }
    if (tempoOn) {
        const int tempo = entry->GetTempo();
        if (tempo < tempoFrom || tempo > tempoTo) return true;
    }
    return false;
}
