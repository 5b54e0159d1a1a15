#include "app/SongDialog.h"

namespace {

SongDialogFactory& Factory()
{
    static SongDialogFactory factory;
    return factory;
}

}  // namespace

void SetSongDialogFactory(SongDialogFactory factory) { Factory() = std::move(factory); }

ISongDialog* CreateSongDialog(wxWindow* parent) { return Factory() ? Factory()(parent) : nullptr; }
