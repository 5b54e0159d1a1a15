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

#include <cstdint>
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

    // --- Target change, opening and saving a SET folder (TDEditTarget.cpp,
    // TDEditFile.cpp)
    // How a save ended: written, not written because the user declined or
    // cancelled, or not written because writing failed.
    enum class ESaveResult { Saved, Declined, Failed };
    // A lists-list row as a save plans it: the list and the place it had.
    struct SListPlace {
        std::shared_ptr<Lumora::Ordivo::SingleTDListStorage> list;
        uint8_t bank = 0;
        uint8_t position = 0;
    };
    // What writing the lists file changes in the lists list, applied only
    // once the whole save succeeded (numbers given back otherwise).
    struct SListsPlan {
        wxListCtrl* lists = nullptr;
        std::vector<SListPlace> numbered;  // with the place each had before
        long stopRow = 0;                  // rows from here on were not examined
        size_t leftUnsaved = 0;            // lists beyond the target's limit
        bool active = false;
    };

    // Applies the product of that name as target; false when the product
    // database has no such product or it has no song database.
    bool SetTarget(const wxString& productName);
    // Applies a target bank (nothing for null): name tables, songs store,
    // lists, new song views and a new entry dialog.
    void ApplyTarget(Lumora::Ordivo::CBank* bank);

    // Opens the SET folder that encloses a ".TDD" file (which need not exist).
    void OpenFile(const wxString& path);
    void OpenSET(const wxString& path);
    void OpenTDD(const wxString& path);
    void OpenTDL(const wxString& path);
    int LoadStyleNames(const wxString& folder, Lumora::Ordivo::CBank* bank);
    int LoadVPPresetNames(const wxString& folder, Lumora::Ordivo::CBank* bank);
    void FillFactoryStyleNames();
    void FillFactoryVPPresetNames();
    // The list message box of entries (kind as ListMessageBox's); wxID_OK
    // without a dialog when there are no entries.
    int ShowEntriesMessage(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& entries,
                           int kind, const wxString& message);

    // The save step of Save, New, Open and Quit.
    virtual ESaveResult Save();
    ESaveResult SaveAs();
    // Writes the TuneDeck of store (and of the lists list, when given) into
    // the SET folder; the previous TuneDeck is replaced only when every file
    // of the new one was written. True when everything was written.
    bool SaveSET(const wxString& setFolder, Lumora::Ordivo::CTDSongsStore* store, wxListCtrl* lists);
    // Write into a TuneDeck folder being built (its SONGDB.TDD exists).
    bool SaveData(const wxString& tuneDeckFolder, Lumora::Ordivo::CTDSongsStore* store);
    bool SaveLists(const wxString& tuneDeckFolder, wxListCtrl* lists);
    size_t CountEmptyLists() const;
    // The SET whose TuneDeck was read only in part ("" when none): saving
    // over it asks first.
    const wxString& GetPartlyReadSet() const { return partlyReadSet; }

protected:
    void OnShow(wxShowEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnOpenClick(wxCommandEvent& event);
    void OnSaveClick(wxCommandEvent& event);
    void OnSaveAsClick(wxCommandEvent& event);
    // The lists list's lists, in row order (null for a row without one).
    std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>> ListsOfRows(const wxListCtrl* lists) const;
    // After the whole save: drops the rows of empty lists; after a failure:
    // gives the lists their places back.
    void FinishListsPlan(bool saved);
    wxString partlyReadSet;
    // What opening could not read: a file that did not open, the importer's
    // lines, entries the book refused; one line each, with the file's name.
    std::vector<wxString> readProblems;
    SListsPlan listsPlan;
    // --- end of target change, opening and saving

protected:
    void Init();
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
