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
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include "app/MainMenus.h"
#include "app/SongFilter.h"
#include "app/SetQuestions.h"
#include "app/UiSeams.h"
#include "app/setfolder/SaveFlow.h"
#include "songdb/SongType.h"

struct STuneDeckFound;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxKeyEvent;
class wxListEvent;
class wxListView;
class wxContextMenuEvent;
class wxDialog;
class wxSplitterEvent;
class wxUpdateUIEvent;
class ResDataDragEvent;
class ResDataDropEvent;
class wxMenu;
class wxPanel;
class wxSplitterWindow;
class wxStaticText;
class wxArrayString;
class CTextExportWriter;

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
class ResourceFileExporter;
class CProduct;
class CStylesNames;
class CTDSongsStore;
class CVPPresetsNames;
class SingleTDListStorage;
class SingleTDSongStorage;
}  // namespace Ordivo
}  // namespace Lumora

class frmTDEdit : public wxFrame, public ISetLockHolder {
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

private:
    // The parts of CreateControls, in the order of their controls, which is
    // the order the keyboard focus takes.
    void CreateBookPanel();
    void CreateBookCounters(wxBoxSizer* bookSizer);
    wxPanel* CreateListsArea();
    void CreateListsPanel();
    void CreateCurrentPanel();

public:
    // Fills the product database from the packed archive among the program
    // resources unless it holds products already. False with a message for
    // the user in error when the archive is missing or unreadable.
    [[nodiscard]] bool LoadProductsDB(std::wstring& error);

    void UpdateTitle();
    // While a SET folder is read: the title says so ("Reading <folder>..."),
    // and the window system has it before the reading begins. UpdateTitle
    // puts the usual title back.
    void ShowReading(const wxString& setFolder);
    // Before long work (a book read, thousands of entries deleted): the
    // window painted whole, menu bar and panes, with nothing left on it of
    // a dialog of this program that closed over it just now (the window
    // manager takes that away and hands the focus back, which is waited
    // for a moment). Only the window system's own events are taken in
    // meanwhile: what the user types or clicks stays queued and reaches
    // the window once the work is done.
    void PaintBeforeLongWork();
    // At the end of every opening, once the window is enabled again: after
    // a SET was read the book takes the keyboard focus, with its current
    // row, so that the keys that move in it act at once; an opening that
    // stopped earlier leaves the focus where the user had it, unless no
    // control of the window holds it.
    void FocusBookAfterOpening(bool read);
    // The book takes the keyboard focus, in the toolkit too.
    void FocusBook();
    void UpdateCounters();
    // Empties the book, first asking to save a modified one. False when the
    // user cancelled or the save did not succeed: nothing changed then.
    [[nodiscard]] bool ClearAll();
    void OnCloseWindow(wxCloseEvent& event);

    // The first bank of the product's first version whose song database is
    // in use; null when none or for a null product.
    static Lumora::Ordivo::CBank* FindTargetBank(const Lumora::Ordivo::CProduct* product);
    void SetupFilterDialog();
    void ApplyEditedStyle();
    void SetStartupFile(const wxString& name) { startupFile = name; }
    // The first show maps the window at once; once the window manager has
    // put its frame around it, the window takes back the outer size it was
    // given (OnFrameSize).
    bool Show(bool show = true) override;

    // Reading for the commands and the tests.
    bool IsModified() const { return modified; }
    void SetModified(bool value) { modified = value; }
    const wxString& GetStartupFile() const { return startupFile; }
    // Whether the start-up file was opened only because the window system
    // did not show the window placed in time.
    bool StartupWaitRanOut() const { return startupWaitRanOut; }
    const wxString& GetSetPath() const { return setPath; }
    Lumora::Ordivo::CBank* GetTargetBank() const { return targetBank; }
    Lumora::Ordivo::CTDSongsStore* GetSongsStore() const { return songsStore.get(); }
    ISongDialog* GetSongDialog() const { return songDialog; }

    // Entry commands (TDEditSongs.cpp).
    // Edits the selection of the focused list, or of the given list (the
    // data list or the current list; any other window: nothing).
    void EditSong();
    void EditSong(wxWindow* list);
    // +1 next, -1 previous, while one entry is being edited.
    void StepSong(int step);
    // Type 1 MIDI, 2 MP3, 3 style.
    void NewSong(Lumora::Ordivo::ESongType type);
    // The selected entries of the data list or the current list; false for
    // a null or other window.
    [[nodiscard]] bool
    CollectSelectedSongs(wxWindow* list,
                         std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& out);
    // Gives the entry dialog the artists and genres of every entry.
    void FeedSongDialogNames();

    // Preferences, song remap and about box (TDEditDialogs.cpp).
    // Runs one song remap through the remap dialog, which the window keeps.
    void SongRemap();
    // The target's version reads performances and has pad banks.
    bool CanRemapPads() const;
    // Entry and list commands, menus and their states, clipboard and drag
    // and drop (TDEditCommands.cpp, TDEditUpdateUI.cpp).
    using SongPtr = std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>;
    using ListPtr = std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>;
    // The one way entries from outside enter the book, asking about a taken
    // name. The entry now in the book for it (the incoming one or the kept
    // one); empty with abort set when the user cancelled the batch.
    // An entry the store refused (the book is full) gives an empty result
    // with abort clear; in a full book only a taken name is asked about, and
    // without the choice of another name. file, when not empty, is the file
    // the entry was imported from, named in the question.
    SongPtr AddSong(SongPtr entry, bool& abort, const wxString& file = wxString());
    // Shows the book with every one of the entries a command added in it:
    // a filter that hides any of them is turned off (its criteria stay for
    // the "Filtered:" checkbox), so that what was added can be selected.
    void ShowAddedInBook(const std::vector<SongPtr>& added);
    // Tells the user that the book holds as many entries as the target
    // takes; consequence, when not empty, follows on a line of its own.
    void ShowBookFull(const wxString& consequence);
    // "1 entry was not added." and the like: the count, the noun in the
    // singular or plural, and what was not done to them.
    static wxString NotTakenLine(size_t count, const wxString& one, const wxString& many,
                                 const wxString& what);
    // Adds the data object's supported entries to the book; the number
    // added or kept.
    size_t AddSongsFromData(ResDataObject& data);
    // Inserts the data object's supported entries into the shown list at
    // row (-1: at the end).
    void InsertIntoCurrentList(ResDataObject& data, int row);
    // Puts entries taken out of the shown list back into it at row (a move
    // inside the list) and selects them.
    void MoveIntoCurrentList(const std::vector<SongPtr>& entries, int row);
    // Selects the shown list's rows first ... end - 1 after an insertion.
    void SelectInsertedRows(int first, int end);
    // The data object's entries the target can load, in order; the others
    // are listed to the user and dropped.
    void CollectSupportedSongs(ResDataObject& data, std::vector<SongPtr>& out);
    // A new data object holding copies of the list's selected entries.
    std::unique_ptr<ResDataObject> CreateDataObject(wxWindow* list);
    void NewList();
    void StartListRename();
    // The commands without a list act on the focused one (the Edit menu and
    // its shortcuts); with a list, on that one (a context menu).
    // Cut removes only what Copy put on the clipboard.
    void Cut();
    void Cut(wxWindow* list);
    // False when the clipboard did not take the entries (the user is told).
    [[nodiscard]] bool Copy();
    [[nodiscard]] bool Copy(wxWindow* list);
    void Paste();
    void Paste(wxWindow* list);
    void SelectAll();
    void Delete();
    void Delete(wxWindow* list);
    void DeleteFromBook();
    void RemoveFromCurrentList();
    void DeleteList();
    // direction -1 up, +1 down; list null: the focused one.
    void Move(int direction, wxWindow* list);
    // The row the one selected row of the list (null: the focused one)
    // would move to; -1 when Move would do nothing (none or several
    // selected, the first row up, the last one down, the book).
    long MoveTarget(int direction, wxWindow* list) const;
    void SetCurrentList(const ListPtr& list);
    // Index of the first list whose name equals the name ignoring case; -1.
    int FindListByName(const std::wstring& name) const;
    void SelectRow(wxWindow* list, int row, bool deselectOthers);
    // Which of the three lists has the keyboard focus (its rows window
    // counts as the list); null for any other window.
    wxWindow* GetFocusedList() const;
    bool HasFocusedSelection(int maximum, bool listsAllowed, bool dataAllowed,
                             bool currentAllowed) const;
    // Adjusts the list's selection to the row under the point (screen
    // coordinates; wxDefaultPosition keeps the selection), focuses the list
    // and pops the menu up there.
    void ShowPopupMenu(wxWindow* list, const wxPoint& screenPoint, wxMenu* menu);
    wxPoint ListToFramePoint(wxWindow* list, const wxPoint& point) const;
    wxMenu* BuildDataListMenu();
    wxMenu* BuildListsMenu();
    wxMenu* BuildCurrentListMenu();
    // Builds the context menus and installs the drop targets (from Create).
    void CreateCommandParts();
    ListPtr GetCurrentList() const { return selectedList; }
    wxListView* GetListsList() const { return listsList; }
    Lumora::Pellis::wxVirtualReport* GetDataList() const { return dataList; }
    Lumora::Pellis::wxVirtualReport* GetCurrentListControl() const { return currentList; }
    wxMenu* GetContextMenu(EContextMenu which) const;

    void OnDataListEditClick(wxCommandEvent& event);
    void OnDataListNewStyleClick(wxCommandEvent& event);
    void OnDataListNewMidiClick(wxCommandEvent& event);
    void OnDataListNewMp3Click(wxCommandEvent& event);
    void OnDataListCutClick(wxCommandEvent& event);
    void OnDataListCopyClick(wxCommandEvent& event);
    void OnDataListPasteClick(wxCommandEvent& event);
    void OnDataListDeleteClick(wxCommandEvent& event);
    void OnDataListSelectAllClick(wxCommandEvent& event);
    void OnListsEditClick(wxCommandEvent& event);
    void OnListsNewListClick(wxCommandEvent& event);
    void OnListsDeleteClick(wxCommandEvent& event);
    void OnListsMoveUpClick(wxCommandEvent& event);
    void OnListsMoveDownClick(wxCommandEvent& event);
    void OnCurrentListEditClick(wxCommandEvent& event);
    void OnCurrentListNewStyleClick(wxCommandEvent& event);
    void OnCurrentListNewMidiClick(wxCommandEvent& event);
    void OnCurrentListNewMp3Click(wxCommandEvent& event);
    void OnCurrentListCutClick(wxCommandEvent& event);
    void OnCurrentListCopyClick(wxCommandEvent& event);
    void OnCurrentListPasteClick(wxCommandEvent& event);
    void OnCurrentListDeleteClick(wxCommandEvent& event);
    void OnCurrentListSelectAllClick(wxCommandEvent& event);
    void OnCurrentListMoveUpClick(wxCommandEvent& event);
    void OnCurrentListMoveDownClick(wxCommandEvent& event);
    void OnCutClick(wxCommandEvent& event);
    void OnCopyClick(wxCommandEvent& event);
    void OnPasteClick(wxCommandEvent& event);
    void OnDeleteClick(wxCommandEvent& event);
    void OnSelectAllClick(wxCommandEvent& event);
    void OnMoveUpClick(wxCommandEvent& event);
    void OnMoveDownClick(wxCommandEvent& event);
    void OnNewStyleClick(wxCommandEvent& event);
    void OnNewMidiClick(wxCommandEvent& event);
    void OnNewMp3Click(wxCommandEvent& event);
    void OnNewListClick(wxCommandEvent& event);
    void OnUserGuideClick(wxCommandEvent& event);

    // The context menus' Edit, Cut, Copy and Delete: enabled while their
    // list has a selected row (their Paste shares the Edit menu's handler).
    void OnDataListSelectionUpdate(wxUpdateUIEvent& event);
    void OnListsSelectionUpdate(wxUpdateUIEvent& event);
    void OnListsMoveUpUpdate(wxUpdateUIEvent& event);
    void OnListsMoveDownUpdate(wxUpdateUIEvent& event);
    void OnCurrentListSelectionUpdate(wxUpdateUIEvent& event);
    void OnCurrentListMoveUpUpdate(wxUpdateUIEvent& event);
    void OnCurrentListMoveDownUpdate(wxUpdateUIEvent& event);
    void OnExportCurrentListUpdate(wxUpdateUIEvent& event);
    // Keeps the label of 10009 up to date while the File menu is closed:
    // GTK sizes a menu for the labels it has as it opens, and a label that
    // grows as it opens loses its key hint.
    void OnIdleExportLabel(wxIdleEvent& event);
    void OnCutUpdate(wxUpdateUIEvent& event);
    void OnCopyUpdate(wxUpdateUIEvent& event);
    void OnPasteUpdate(wxUpdateUIEvent& event);
    void OnDeleteUpdate(wxUpdateUIEvent& event);
    void OnMoveUpUpdate(wxUpdateUIEvent& event);
    void OnMoveDownUpdate(wxUpdateUIEvent& event);

    // GTK delivers a right click on the generic list control (and the Menu
    // key) as a context-menu event, not as a right button press.
    void OnDataListContextMenu(wxContextMenuEvent& event);
    void OnListsContextMenu(wxContextMenuEvent& event);
    void OnCurrentListContextMenu(wxContextMenuEvent& event);
    // A key in one of the three lists that is a shortcut of the main menu
    // runs the menu's command (when enabled) before the list takes the key.
    void OnListKeyDown(wxKeyEvent& event);
    bool RunMenuShortcut(const wxKeyEvent& key);
    // The main menu's item whose shortcut is the key; null when none.
    wxMenuItem* FindMenuShortcut(const wxKeyEvent& key) const;
    void OnLstDataBeginDrag(wxListEvent& event);
    void OnLstCurrentBeginDrag(wxListEvent& event);
    void OnSplitterSashPosChanged(wxSplitterEvent& event);
    void OnFitListsColumn(wxCommandEvent& event);
    // Fits the lists list's column once the events queued now are handled:
    // after its names or its font changed.
    void QueueFitListsColumn();
    void OnLstListsItemSelected(wxListEvent& event);
    void OnLstListsBeginLabelEdit(wxListEvent& event);
    void OnLstListsEndLabelEdit(wxListEvent& event);
    void OnListLabelEdited(wxCommandEvent& event);
    void OnLstListsKeyDown(wxListEvent& event);
    void OnDataListDrag(ResDataDragEvent& event);
    void OnDataListDrop(ResDataDropEvent& event);
    void OnCurrentListDrag(ResDataDragEvent& event);
    void OnCurrentListDrop(ResDataDropEvent& event);
    void OnListsDrag(ResDataDragEvent& event);

protected:
    // Hooks of the commands to the window system, replaced by tests: a
    // modal dialog (name conflict, list message), the attention request,
    // the pop-up menu, the drag loop and the clipboard's format query.
    virtual int RunModalDialog(wxDialog& dialog);
    virtual void RequestAttention();
    virtual void PopupContextMenu(wxMenu* menu, const wxPoint& framePoint);
    virtual wxDragResult RunDragLoop(ResDataObject& data);
    virtual bool ClipboardHasResData() const;
    // Hands the data to the clipboard: taken, or not, because the clipboard
    // did not open or refused the data.
    enum class EClipboardPut { Taken, NotOpened, Refused };
    [[nodiscard]] virtual EClipboardPut PutOnClipboard(std::unique_ptr<ResDataObject> data);
    void BeginDrag(wxWindow* list);
    // The list a context menu's command acts on: the menu's own list, with
    // the selection it had when the menu opened (GTK moves the keyboard
    // focus while its menu is open, so the focus cannot tell).
    wxWindow* PopupCommandList(wxWindow* menuList);
    wxWindow* popupList = nullptr;
    std::vector<long> popupRows;
    // The current list's row under a point of its client area; the row count
    // below the rows, -1 without a list.
    int CurrentListDropRow(int x, int y) const;
    ListPtr dragSourceList;
    // The entries a drag from the current list began with, by row: a move
    // inside the list removes these, whatever is selected at the drop.
    std::vector<int> dragRows;

public:
    // --- Target change, opening and saving a SET folder (TDEditTarget.cpp,
    // TDEditFile.cpp)
    // The file system that this window's openings and saves go through: the
    // local one it owns, unless it was given another.
    ISetFolderIO& GetSetFolderIO() { return givenIO ? *givenIO : localIO; }
    // Makes them go through io (not owned, outliving its use; null: the
    // local file system again): a test gives the window a file system that
    // holds or fails chosen steps.
    void SetSetFolderIO(ISetFolderIO* io)
    {
        givenIO = io;
        saveFlow.Use(GetSetFolderIO());
    }
    // The SET locks held through either (no dialog shows meanwhile).
    int HeldSetLocks() override
    {
        return localIO.HeldSetLocks() + (givenIO ? givenIO->HeldSetLocks() : 0);
    }
    using ESaveResult = ::ESaveResult;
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
    [[nodiscard]] bool SetTarget(const wxString& productName);
    // Applies a target bank (nothing for null): name tables, songs store,
    // lists, new song views and a new entry dialog.
    void ApplyTarget(Lumora::Ordivo::CBank* bank);

    using EOpenStop = ::EOpenStop;
    // Opens the SET folder that encloses a ".TDD" file (which need not exist).
    void OpenFile(const wxString& path);
    void OpenSET(const wxString& path);
    // The file name of the folder held (the SET's TuneDeck, or its entries
    // folder), read there.
    void OpenTDD(const CHeldFolder& folder, const wxString& name);
    void OpenTDL(const CHeldFolder& folder, const wxString& name);
    int LoadStyleNames(const wxString& folder, Lumora::Ordivo::CBank* bank);
    int LoadVPPresetNames(const wxString& folder, Lumora::Ordivo::CBank* bank);
    void FillFactoryStyleNames();
    void FillFactoryVPPresetNames();
    // The list message box of entries (kind as ListMessageBox's, with its
    // default button); wxID_OK without a dialog when there are no entries.
    int ShowEntriesMessage(
        const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& entries, int kind,
        const wxString& message, wxWindowID defaultButton = wxID_OK);

    // The save step of Save, New, Open and Quit.
    virtual ESaveResult Save();
    ESaveResult SaveAs();
    // Save into folder; the current SET path becomes folder only when the
    // save succeeded, or wrote the book without the disk confirming it. A
    // TuneDeck that another program changed since this window read it (with
    // agreedState: since it was in the state the user agreed to overwrite)
    // is asked about first.
    // agreedSaves: with agreedState, the highest save number the SET's marks
    // held as it was recorded (SAgreedState::saves).
    ESaveResult SaveInto(const wxString& folder, const STuneDeckSnapshot* agreedState = nullptr,
                         std::optional<uint64_t> agreedSaves = std::nullopt);
    using SAgreedState = ::SAgreedState;
    // Saves store (and the lists list, when given) into folder, replacing
    // its TuneDeck only while it is in the state agreed, asking again when
    // the save found the TuneDeck changed after the check
    // (CSaveFlow::SaveUnlessChanged).
    ESaveResult SaveUnlessChanged(const wxString& folder, SAgreedState agreed,
                                  Lumora::Ordivo::CTDSongsStore* store, wxListCtrl* lists);
    // Write into a TuneDeck folder being built (its SONGDB.TDD exists):
    // into the folder (the entries folder for SaveData) held open, which
    // the path only names; made hears of each file written (the save's
    // record of its build).
    [[nodiscard]] bool SaveData(const wxString& tuneDeckFolder,
                                Lumora::Ordivo::CTDSongsStore* store, int folder,
                                IMadeListener* made);
    [[nodiscard]] bool SaveLists(const wxString& tuneDeckFolder, wxListCtrl* lists, int folder,
                                 IMadeListener* made);
    // Lets the exporter write its files; true when all were written. The
    // exporter's lines are shown naming the user's TuneDeck folder.
    [[nodiscard]] bool WriteExported(Lumora::Ordivo::ResourceFileExporter& exporter,
                                     const wxString& tuneDeckFolder, const wxString& logLine,
                                     IMadeListener* made);
    // The members of the open SET's TuneDeck folder that were read (paths
    // relative to it, "/" between parts); a save into that SET keeps every
    // other member.
    const std::set<wxString>& GetReadMembers() const { return saveFlow.GetReadMembers(); }
    size_t CountEmptyLists() const;
    // The SET whose TuneDeck was read only in part, or whose entries the
    // target did not take ("" when none): saving over it asks first.
    const wxString& GetPartlyReadSet() const { return saveFlow.GetPartlyReadSet(); }

protected:
    // The steps of OpenSET, in their order. path: the folder as given;
    // folder: with a trailing separator.
    // Everything after the book was cleared.
    EOpenStop ReadSet(const wxString& path, const wxString& folder);
    // How the lists file was found: read, missing, or not examinable (a
    // read problem).
    enum class EListsFile { Read, Missing, Unknown };
    // Reads the entries and the lists and makes the folder the SET path.
    EListsFile ReadTuneDeck(const wxString& folder, const STuneDeckFound& found);
    // Says what could not be read (the next save asks first).
    void ReportReadProblems();
    // The style and voice-preset names of the SET's name files.
    void ReadNames();
    // Lists and drops the entries the target cannot take.
    void DropUnsupportedEntries();

    void OnShow(wxShowEvent& event);
    // Once active, the book holds the keyboard if an opening gave it the
    // focus while the window was not active and no other control took it.
    void OnActivate(wxActivateEvent& event);
    // Opens the start-up file once the window system shows the window.
    void OnStartupIdle(wxIdleEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnOpenClick(wxCommandEvent& event);
    void OnSaveClick(wxCommandEvent& event);
    void OnSaveAsClick(wxCommandEvent& event);
    // The lists list's lists, in row order (null for a row without one).
    std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>>
    ListsOfRows(const wxListCtrl* lists) const;
    // After the whole save: drops the rows of empty lists; after a failure:
    // gives the lists their places back.
    void FinishListsPlan(bool saved);
    // A notice of SaveData or SaveLists (the exporter's lines, too many
    // lists): while a save holds the lock of a SET it is kept until the
    // lock is let go, so that no other save waits on the user reading it.
    void SaveNotice(const wxString& text);
    // Marks the open SET read in part because count of its entries left the
    // book.
    void NoteDroppedEntries(size_t count);
    // The entries the open SET holds: those opening read from it, or the
    // book as the last save wrote it there. Only these count as dropped
    // from the SET when a target change takes them out of the book; entries
    // added, pasted or imported since are no part of it.
    std::set<std::weak_ptr<Lumora::Ordivo::SingleTDSongStorage>,
             std::owner_less<std::weak_ptr<Lumora::Ordivo::SingleTDSongStorage>>>
        setEntries;
    // Takes the entries the book holds now as the SET's.
    void RememberSetEntries();
    // What opening could not read: a file that did not open, the importer's
    // lines, entries the book refused; one line each, with the file's name.
    std::vector<wxString> readProblems;
    // The files that opened while a SET was read (what a save into it may
    // replace: CSaveFlow::RememberRead).
    std::vector<wxString> openedFiles;
    // What SaveData and SaveLists could not write: the system's errno and,
    // when the write failed, the exporter's lines (said with the failure,
    // once).
    int writeError = 0;
    wxString writeLines;
    SListsPlan listsPlan;
    // The notices kept while a save holds the lock (SaveNotice).
    bool keepingNotices = false;
    std::vector<wxString> keptNotices;
    CLocalSetFolderIO localIO;
    ISetFolderIO* givenIO = nullptr;
    // The save's and the opening's decisions, their questions asked over
    // this window.
    CWindowSetAsker setAsker{this};
    CSaveFlow saveFlow{localIO, setAsker};
    // Writes the book of a save (ISaveWriter) for saveFlow.
    class CBookWriter;
    // --- end of target change, opening and saving

protected:
    void OnPreferencesClick(wxCommandEvent& event);
    void OnSongRemapClick(wxCommandEvent& event);
    void OnAboutClick(wxCommandEvent& event);
    // False (after telling the user or asking) when the removed entries may
    // not go into that folder; state: what its TuneDeck holds as the user
    // was asked (RecordTuneDeckState's, Unknown when that could not be told).
    // The message or question shows over parent.
    [[nodiscard]] bool CheckDeletedSETPath(const wxString& path, STuneDeckSnapshot& state,
                                           wxWindow* parent);
    // What a custom list held before a remap.
    struct ListContents {
        std::shared_ptr<Lumora::Ordivo::SingleTDListStorage> list;
        std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>> entries;
    };
    // After the remap's removed entries could not be saved: they go back
    // into the book and into the lists that held them, and the remap log
    // says so.
    void PutBackRemovedEntries(const Lumora::Ordivo::CTDSongsStore& removed,
                               const std::vector<ListContents>& listsBefore);

    void LoadConfig();
    void SaveConfig();
    // Detaches the song views from the two lists and deletes them.
    void DeleteViews();
    // New song views for the target, attached to the two lists; the data
    // list sorts by the column and direction it had before.
    void CreateViews(int sortColumn, bool ascending);
    void OnPanelSize(wxSizeEvent& event);
    // The smallest client area in which every control gets at least its
    // minimum size: the panes' sizers side by side and one above the
    // other with the sashes between, the book's counters with a gap.
    wxSize LayoutMinimumClientSize() const;
    // The lists area's part of it: the two lists' panes side by side.
    wxSize ListsAreaMinimum() const;
    // Makes that (with the frame and menu bar around it, and at least 280
    // by 240) the window's minimum size, and each pane's own minimum that
    // the splitters keep.
    void ApplyMinimumSize();
    // A new size of the main splitter: the sash keeps its place while the
    // program places the window, else moves by the gravity's share.
    void OnMainSashResize(wxSplitterEvent& event);
    // From the first show until the window manager's frame around the
    // window is known: the outer size the window is to keep, and the client
    // area it had with that size before the frame was known. A size the
    // program sets meanwhile becomes the one to keep; a new size set after
    // the frame became known and before the window took back its outer size
    // replaces that size (givingBackSize: the outer size is still to be
    // given back; a move alone leaves it so).
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    void OnFrameSize(wxSizeEvent& event);
    bool shownOnce = false;
    bool awaitingFrame = false;
    bool givingBackSize = false;
    bool settingSize = false;  // inside DoSetSize
    // While the panes are laid out at the client area the frame left when
    // it became known: the sashes stay (OnMainSashResize).
    bool keepingSashes = false;
    wxSize heldSize;
    wxSize heldClientSize;
    // The window's rectangle the last time it was neither maximized nor
    // minimized: what the configuration keeps of a window closed maximized
    // (the window manager restores it only after the close has read it).
    void OnFrameMove(wxMoveEvent& event);
    // The frame's place as the window system has it, where wxWidgets took
    // the client area's (FrameOriginOnScreen): the place the configuration
    // keeps is the frame's, whatever dialog the window manager framed before.
    void TakeFrameOriginFromScreen();
    void KeepNormalRect();
    wxRect normalRect;
    int normalClientHeight = 0;
    // The client size while the window was last maximized (wxDefaultSize
    // once a normal size has been seen since).
    wxSize maximizedClientSize = wxDefaultSize;
    // Restored, but still at its maximized size.
    bool RestorePending() const;
    // A window that the configuration leaves maximized is shown first at
    // its normal rectangle and maximized once it is placed there, so that
    // its frame is known and its outer size given back before it is
    // maximized: restored, it then takes its normal rectangle again.
    void OnPlacementIdle(wxIdleEvent& event);
    // The longest the window waits to be placed: a window manager that
    // never shows it where the program holds it keeps nothing from coming.
    static constexpr long kLongestPlacementWaitMs = 5000;
    bool maximizeWhenPlaced = false;
    bool maximizeAsked = false;
    wxStopWatch placementWait;  // since the window was shown
    // Placed where it is to stay: the window system shows it where the
    // program knows it, with no outer size to give back and no maximizing
    // to come.
    bool IsPlaced();
    // No outer size is left to give back for a frame that became known.
    bool OuterSizeSettled() const;
    // The sash position of the main splitter at the normal size; at the
    // size the window system reported when the window has not taken it in
    // yet (notTakenIn: how much larger that size is, SizeNotTakenIn).
    int NormalMainSash(const wxSize& notTakenIn) const;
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
    // Sizes the list's columns to their content once, when pending is set
    // and the list has rows; clears pending then. The names' column (the
    // view's field position namePosition; -1 for none) gets room for the
    // longest name at least.
    static void FitColumnsOnce(Lumora::Pellis::wxVirtualReport* list, int namePosition,
                               bool& pending);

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
    wxString placedStartupFile;  // waiting for the window to be placed
    wxStopWatch startupWait;     // since the window was shown
    bool startupWaitRanOut = false;
    bool focusBookOnActivate = false;  // opened while the window was not active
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
    // The list's columns are still to be sized to their content when it
    // first shows rows (those the user has sized keep their widths).
    bool fitDataColumns = true;
    bool fitCurrentColumns = true;

    // Filter, song file import and text export (TDEditTransfer.cpp).
public:
    // One entry per file through AddSong, inside one update of the book; the
    // number of files that gave an entry. Stops at a cancelled name conflict.
    int ImportFiles(const wxArrayString& paths);
    // Shows the filter dialog; on OK its criteria filter the book. True when
    // the user confirmed.
    bool RunFilterDialog();
    // The entries of the store, in store order, whose performance the bank's
    // product version cannot load; none for a null bank.
    void
    CollectUnsupportedSongs(const Lumora::Ordivo::CBank* bank,
                            std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& out);
    // Writes the book (null) or a custom list as a text table into a file
    // the user chooses.
    void ExportText(const std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>& list);
    // A single rule, then the entry's row.
    void WriteTextExportRows(const std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>& entry,
                             CTextExportWriter& out);
    frmTDFilter* GetFilterDialog() const { return filterDialog; }
    const CSongFilter& GetFilter() const { return filter; }

protected:
    void OnImportFilesClick(wxCommandEvent& event);
    void OnExportBookClick(wxCommandEvent& event);
    void OnExportCurrentListClick(wxCommandEvent& event);
    void OnFilterClick(wxCommandEvent& event);
    void OnFilterCheck(wxCommandEvent& event);
    // After an import: the book shows and selects what came in; the user is
    // told of the files the book did not take (full, or the import was
    // cancelled) and of the tags the entries did not take.
    void ShowImportOutcome(const std::vector<SongPtr>& imported, size_t refused, size_t cancelled,
                           const std::vector<std::wstring>& report);
    // The criteria of the book's filter, made in the filter dialog.
    CSongFilter filter;

private:
    wxDECLARE_DYNAMIC_CLASS(frmTDEdit);
    wxDECLARE_EVENT_TABLE();
};
