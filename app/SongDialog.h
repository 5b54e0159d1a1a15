// The main window's side of the entry dialog, which lives in the dialogs
// library above the shell: the program installs the factory that makes it.
// Without a factory the main window has no entry dialog.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "songdb/SongType.h"

class wxConfigBase;
class wxDialog;
class wxWindow;

namespace Lumora {
namespace Ordivo {
class CStylesNames;
class CTDSongsStore;
class CVPPresetsNames;
class SingleTDSongStorage;
}  // namespace Ordivo
}  // namespace Lumora

// The filter dialog's lists of known artists and genres, which the entry
// dialog keeps in step with its own (frmTDFilter implements it).
class IFilterNameLists {
public:
    // A null or empty name, or one listed already, is not added.
    virtual void AddArtist(const wchar_t* name) = 0;
    virtual void AddGenre(const wchar_t* name) = 0;

protected:
    ~IFilterNameLists() = default;
};

class ISongDialog {
public:
    using Songs = std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>;

    // Adapts the dialog to the store's target (once, right after creation).
    virtual void SetTarget(Lumora::Ordivo::CTDSongsStore* store) = 0;
    virtual void SetStylesNames(const Lumora::Ordivo::CStylesNames* names) = 0;
    virtual void SetVPPresetsNames(const Lumora::Ordivo::CVPPresetsNames* names) = 0;
    // The known artists and genres (null or empty: nothing).
    virtual void AddArtist(const wchar_t* name) = 0;
    virtual void AddGenre(const wchar_t* name) = 0;
    // Links the filter dialog (null: none) and gives it every genre and
    // artist known so far; the names added later reach it too.
    virtual void SetFilterDialog(IFilterNameLists* filter) = 0;
    // Loads the selected entries (null: nothing), or prepares a new entry of
    // a type (MIDI, MP3 or style).
    virtual void SetSongs(const Songs* entries) = 0;
    virtual void SetNewSong(Lumora::Ordivo::ESongType type) = 0;
    virtual void EnablePrevious(bool enable) = 0;
    virtual void EnableNext(bool enable) = 0;
    // The modal loop: wxID_OK once the name and number are free, or
    // wxID_CANCEL.
    virtual int ShowModal() = 0;
    // Writes the edit into the entries; true when one of them is modified.
    virtual bool ApplyToSongs(const Songs* entries) = 0;
    // Placement, in the group "TDSongFrame" the caller has set.
    virtual void SaveConfig(wxConfigBase* config) = 0;
    virtual void LoadConfig(wxConfigBase* config) = 0;
    virtual wxDialog* GetDialog() = 0;

protected:
    ~ISongDialog() = default;
};

// Makes an entry dialog, a child of the main window; the window owns it and
// destroys it with GetDialog()->Destroy().
using SongDialogFactory = std::function<ISongDialog*(wxWindow* parent)>;
void SetSongDialogFactory(SongDialogFactory factory);
// Null when no factory is installed.
ISongDialog* CreateSongDialog(wxWindow* parent);
