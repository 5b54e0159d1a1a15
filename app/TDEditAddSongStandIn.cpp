// Stand-in for adding one entry to the book until the entry commands bring
// the real one with its name conflict dialog: a taken name keeps the
// existing entry, a taken selection number is cleared. Goes when they land.
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

using Lumora::Ordivo::SingleTDSongStorage;

std::shared_ptr<SingleTDSongStorage> frmTDEdit::AddSong(std::shared_ptr<SingleTDSongStorage> entry, bool& abort)
{
    abort = false;
    if (!entry || !songsStore)
        return nullptr;
    const int taken = songsStore->FindByName(entry->GetName(0));
    if (taken >= 0)
        return songsStore->GetAt(taken);
    if (songsStore->FindBySelectionNumber(entry->GetSelectionNumber()) >= 0)
        entry->SetSelectionNumber(0);
    if (!songsStore->Add(entry))
        return nullptr;
    if (songDialog) {
        songDialog->AddArtist(entry->GetArtist().c_str());
        songDialog->AddGenre(entry->GetGenre().c_str());
    }
    entry->SetModified();
    return entry;
}
