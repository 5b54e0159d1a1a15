// The main window: the whole song database ("Book") in one report list, the
// custom lists beside the entries of the selected list, counters under each
// and the filter switch under the book. It owns the open book (the songs
// store and the style and voice-preset name tables), the song views, its
// long-lived dialogs and its context menus.
//
// Built hidden by the application; shown once the splash screen has gone.
// Create refuses (false, after telling the user) when the program's product
// database cannot be loaded or holds no product: without a target nothing
// can be shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/frame.h>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxListView;
class wxMenu;
class wxPanel;
class wxSplitterWindow;
class wxStaticText;

namespace Lumora {
namespace Pellis {
class wxVirtualReport;
}  // namespace Pellis
}  // namespace Lumora

class frmTDFilter;
class frmTDRemap;
class ISongDialog;
class ResDataObject;
class TDListView;
class TDTuneDeckView;

namespace Lumora {
namespace Ordivo {
class CBank;
class CProduct;
class CStylesNames;
class CTDSongsStore;
class CVPPresetsNames;
class SingleTDListStorage;
class SingleTDSongStorage;
}  // namespace Ordivo
}  // namespace Lumora

class frmTDEdit : public wxFrame {
public:
    frmTDEdit();
    frmTDEdit(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
              const wxSize& size, long style);
    ~frmTDEdit() override;

    // Builds the window, loads the product database, applies the first
    // target and clears the book. False (the user was told, the window is
    // to be destroyed) when the product database is unusable.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                const wxSize& size, long style);
    void CreateControls();
    // Fills the product database from the packed archive among the program
    // resources unless it holds products already. False with a message for
    // the user in error when the archive is missing or unreadable.
    [[nodiscard]] bool LoadProductsDB(std::wstring& error);

    void UpdateTitle();
    void UpdateCounters();
    // Empties the book, first asking to save a modified one. False when the
    // user cancelled or the save did not succeed: nothing changed then.
    bool ClearAll();
    void OnCloseWindow(wxCloseEvent& event);

    // The first bank of the product's first version whose song database is
    // in use; null when none or for a null product.
    static Lumora::Ordivo::CBank* FindTargetBank(const Lumora::Ordivo::CProduct* product);
    void SetupFilterDialog();
    void ApplyEditedStyle();
    void SetStartupFile(const wxString& name) { startupFile = name; }
    // Applies the product of that name as target; false when the product
    // database has no such product or it has no song database.
    bool SetTarget(const wxString& productName);
    // The Save command's save step: true when the book was written.
    virtual bool Save();

    // Reading for the commands and the tests.
    bool IsModified() const { return modified; }
    void SetModified(bool value) { modified = value; }
    const wxString& GetStartupFile() const { return startupFile; }
    const wxString& GetSetPath() const { return setPath; }
    Lumora::Ordivo::CBank* GetTargetBank() const { return targetBank; }
    Lumora::Ordivo::CTDSongsStore* GetSongsStore() const { return songsStore.get(); }
    ISongDialog* GetSongDialog() const { return songDialog; }

    // Entry commands (TDEditSongs.cpp).
    void EditSong();
    // +1 next, -1 previous, while one entry is being edited.
    void StepSong(int step);
    // Type 1 MIDI, 2 MP3, 3 style.
    void NewSong(int type);
    // The selected entries of the data list or the current list; false for
    // a null or other window.
    bool CollectSelectedSongs(wxWindow* list, std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& out);
    // Gives the entry dialog the artists and genres of every entry.
    void FeedSongDialogNames();

    // Preferences, song remap and about box (TDEditDialogs.cpp).
    // Runs one song remap through the remap dialog, which the window keeps.
    void SongRemap();
    // The target's version reads performances and has pad banks.
    bool CanRemapPads() const;

protected:
    void Init();
    void OnPreferencesClick(wxCommandEvent& event);
    void OnSongRemapClick(wxCommandEvent& event);
    void OnAboutClick(wxCommandEvent& event);
    // False (after telling the user or asking) when the removed entries may
    // not go into that folder.
    bool CheckDeletedSETPath(const wxString& path);

    void LoadConfig();
    void SaveConfig();
    // Detaches the song views from the two lists and deletes them.
    void DeleteViews();
    // New song views for the target, attached to the two lists; the data
    // list sorts by the column and direction it had before.
    void CreateViews(int sortColumn, bool ascending);
    void OnPanelSize(wxSizeEvent& event);
    void OnNewClick(wxCommandEvent& event);
    void OnQuitClick(wxCommandEvent& event);
    // A new entry dialog for the target; the previous one is destroyed.
    void CreateSongDialog();
    void DestroySongDialog();
    // Writes the entry dialog into the edited entries and updates the views.
    void ApplySongDialog();
    void OnListItemActivated(wxListEvent& event);
    void OnNextSong(wxCommandEvent& event);
    void OnPrevSong(wxCommandEvent& event);

    // Controls, children of the window.
    wxSplitterWindow* mainSplitter = nullptr;
    wxPanel* bookPanel = nullptr;
    wxStaticText* targetLabel = nullptr;
    Lumora::Pellis::wxVirtualReport* dataList = nullptr;
    wxBoxSizer* countersSizer = nullptr;
    wxButton* filterButton = nullptr;
    wxCheckBox* filterCheck = nullptr;
    wxStaticText* filteredCountLabel = nullptr;
    wxStaticText* totalCountLabel = nullptr;
    wxSplitterWindow* listsSplitter = nullptr;
    wxPanel* listsPanel = nullptr;
    wxStaticText* listsCaption = nullptr;
    wxListView* listsList = nullptr;
    wxStaticText* listsCountLabel = nullptr;
    wxPanel* currentPanel = nullptr;
    Lumora::Pellis::wxVirtualReport* currentList = nullptr;
    wxStaticText* currentCountLabel = nullptr;

    // Data.
    wxString startupFile;
    wxString setPath;
    wxFileName lastFolder;
    Lumora::Ordivo::CBank* targetBank = nullptr;  // not owned
    std::unique_ptr<Lumora::Ordivo::CTDSongsStore> songsStore;
    std::unique_ptr<Lumora::Ordivo::CStylesNames> stylesNames;
    std::unique_ptr<Lumora::Ordivo::CVPPresetsNames> vpPresetsNames;
    std::unique_ptr<TDTuneDeckView> dataView;
    std::unique_ptr<TDListView> listView;
    std::shared_ptr<Lumora::Ordivo::SingleTDListStorage> selectedList;
    ISongDialog* songDialog = nullptr;  // owned; destroyed with DestroySongDialog
    frmTDFilter* filterDialog = nullptr;
    frmTDRemap* remapDialog = nullptr;
    std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>> editedEntries;
    wxWindow* editSource = nullptr;
    bool modified = false;
    std::unique_ptr<wxMenu> dataListMenu;
    std::unique_ptr<wxMenu> listsListMenu;
    std::unique_ptr<wxMenu> currentListMenu;
    wxWindow* dragSource = nullptr;
    std::shared_ptr<ResDataObject> dragData;
    uint32_t editedColour = 255;
    uint32_t editedFontStyle = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(frmTDEdit);
    wxDECLARE_EVENT_TABLE();
};
