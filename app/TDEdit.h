// The main window: the whole song database ("Book") in one report list, the
// custom lists beside the entries of the selected list, counters and the
// filter switch. It owns the open book (songs store, style and voice-preset
// name tables), the song views, its long-lived dialogs and context menus.
// Built hidden by the application; shown once the splash screen has gone.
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

namespace Lumora::Pellis {
class wxVirtualReport;
}  // namespace Lumora::Pellis

class frmTDFilter;
class frmTDRemap;
class ISongDialog;
class ResDataObject;
class TDListView;
class TDTuneDeckView;

namespace Lumora::Ordivo {
class CBank;
class ResourceFileExporter;
class CProduct;
class CStylesNames;
class CTDSongsStore;
class CVPPresetsNames;
class SingleTDListStorage;
class SingleTDSongStorage;
}  // namespace Lumora::Ordivo

class frmTDEdit : public wxFrame, public ISetLockHolder {
public:
    frmTDEdit();
    frmTDEdit(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
              const wxSize& size, long style);
    ~frmTDEdit() override;

    // Builds the window, loads the product database, applies the first
    // target and clears the book. False (the user was told; destroy the
    // window) when the product database is unusable: no target, nothing to
    // show.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                const wxSize& size, long style);
    void CreateControls();

private:
    // The parts of CreateControls, in the order the keyboard focus takes.
    void CreateBookPanel();
    void CreateBookCounters(wxBoxSizer* bookSizer);
    wxPanel* CreateListsArea();
    void CreateListsPanel();
    void CreateCurrentPanel();

public:
    // Fills the product database from the program resources' archive unless
    // it holds products; false with the user's message in error.
    [[nodiscard]] bool LoadProductsDB(std::wstring& error);

    void UpdateTitle();
    // Before long work (a book read, thousands of entries deleted): the
    // window painted whole, with nothing left of a dialog of this program
    // that just closed over it (the window manager's hand-back of the focus
    // is waited for a moment). Only window-system events are taken in: what
    // the user types or clicks stays queued until the work is done.
    void PaintBeforeLongWork();
    // At the end of every opening, the window enabled again: after a read
    // the book takes the keyboard focus with its current row, so that its
    // keys act at once; an opening that stopped earlier leaves the focus
    // where the user had it, unless no control of the window holds it.
    void FocusBookAfterOpening(bool read);
    void FocusBook();  // in the toolkit too
    void UpdateCounters();
    // Empties the book, asking to save a modified one first. False (nothing
    // changed) when the user cancelled or the save did not succeed.
    [[nodiscard]] bool ClearAll();
    void OnCloseWindow(wxCloseEvent& event);

    // The first bank of the product's first version whose song database is
    // in use; null when none or for a null product.
    static Lumora::Ordivo::CBank* FindTargetBank(const Lumora::Ordivo::CProduct* product);
    void SetupFilterDialog();
    void ApplyEditedStyle();
    void SetStartupFile(const wxString& name) { startupFile = name; }
    // The first show maps the window at once; OnFrameSize gives back the
    // outer size once the window manager's frame is around it.
    bool Show(bool show = true) override;

    // Reading for the commands and the tests.
    bool IsModified() const { return modified; }
    void SetModified(bool value) { modified = value; }
    const wxString& GetStartupFile() const { return startupFile; }
    // The start-up file opened only because the window was not shown placed
    // in time.
    bool StartupWaitRanOut() const { return startupWaitRanOut; }
    const wxString& GetSetPath() const { return setPath; }
    Lumora::Ordivo::CBank* GetTargetBank() const { return targetBank; }
    Lumora::Ordivo::CTDSongsStore* GetSongsStore() const { return songsStore.get(); }
    ISongDialog* GetSongDialog() const { return songDialog; }

    // Entry commands (TDEditSongs.cpp). EditSong edits the selection of the
    // focused list, or of the given list (data or current list, else none).
    void EditSong();
    void EditSong(wxWindow* list);
    // +1 next, -1 previous, while one entry is being edited.
    void StepSong(int step);
    void NewSong(Lumora::Ordivo::ESongType type);  // 1 MIDI, 2 MP3, 3 style
    // The selected entries of the data or current list; false for another.
    [[nodiscard]] bool
    CollectSelectedSongs(wxWindow* list,
                         std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& out);

    // Runs one song remap through the remap dialog, which the window keeps
    // (TDEditDialogs.cpp).
    void SongRemap();
    // Entry and list commands, menus and their states, clipboard and drag
    // and drop (TDEditCommands.cpp, TDEditUpdateUI.cpp).
    using SongPtr = std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>;
    using ListPtr = std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>;
    // The one way entries from outside enter the book, asking about a taken
    // name: the entry now in the book for it (incoming or kept); empty with
    // abort set when the user cancelled the batch, with abort clear when the
    // store refused it (full: only a taken name is asked about, without the
    // choice of another name). file, if any, is named in the question.
    SongPtr AddSong(SongPtr entry, bool& abort, const wxString& file = wxString());
    // A filter that hides any of the entries a command added is turned off
    // (its criteria stay for "Filtered:"), so that they can be shown selected.
    void ShowAddedInBook(const std::vector<SongPtr>& added);
    // The book holds all the target takes; consequence follows on its line.
    void ShowBookFull(const wxString& consequence);
    // "1 entry was not added." and the like.
    static wxString NotTakenLine(size_t count, const wxString& one, const wxString& many,
                                 const wxString& what);
    // Adds the data's supported entries to the book; the number added or kept.
    size_t AddSongsFromData(ResDataObject& data);
    // Inserts them into the shown list at row (-1: at the end).
    void InsertIntoCurrentList(ResDataObject& data, int row);
    // Selects the shown list's rows first ... end - 1 after an insertion.
    void SelectInsertedRows(int first, int end);
    // The data's entries the target can load; the others are listed to the
    // user and dropped.
    void CollectSupportedSongs(ResDataObject& data, std::vector<SongPtr>& out);
    // Copies of the list's selected entries.
    std::unique_ptr<ResDataObject> CreateDataObject(wxWindow* list);
    void NewList();
    void StartListRename();
    // Without a list: on the focused one (Edit menu and shortcuts); with
    // one, on it (a context menu). Cut removes only what Copy put on the
    // clipboard.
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
    // direction -1 up, +1 down; list null: the focused one. MoveTarget: the
    // row the one selected row would move to; -1 when Move would do nothing
    // (none or several selected, the first row up, the last down, the book).
    void Move(int direction, wxWindow* list);
    long MoveTarget(int direction, wxWindow* list) const;
    void SetCurrentList(const ListPtr& list);
    // The first list whose name equals name ignoring case; -1.
    int FindListByName(const std::wstring& name) const;
    void SelectRow(wxWindow* list, int row, bool deselectOthers);
    // The one of the three lists with the keyboard focus (its rows window
    // counts as the list); null for any other window.
    wxWindow* GetFocusedList() const;
    bool HasFocusedSelection(int maximum, bool listsAllowed, bool dataAllowed,
                             bool currentAllowed) const;
    // Focuses the list, selects the row under the point (screen coordinates;
    // wxDefaultPosition keeps the selection) and pops the menu up there.
    void ShowPopupMenu(wxWindow* list, const wxPoint& screenPoint, wxMenu* menu);
    wxPoint ListToFramePoint(wxWindow* list, const wxPoint& point) const;
    // The context menus and the drop targets (from Create).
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
    void OnListKeyDown(wxKeyEvent& event);
    // The main menu's item whose shortcut is the key; null when none.
    wxMenuItem* FindMenuShortcut(const wxKeyEvent& key) const;
    void OnLstDataBeginDrag(wxListEvent& event);
    void OnLstCurrentBeginDrag(wxListEvent& event);
    void OnSplitterSashPosChanged(wxSplitterEvent& event);
    void OnFitListsColumn(wxCommandEvent& event);
    // Fits the lists list's column (after its names or font changed) once
    // the events queued now are handled.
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
    // Hooks to the window system that tests replace: a modal dialog, the
    // attention request, the pop-up menu, the drag loop, the clipboard.
    virtual int RunModalDialog(wxDialog& dialog);
    virtual void RequestAttention();
    virtual void PopupContextMenu(wxMenu* menu, const wxPoint& framePoint);
    virtual wxDragResult RunDragLoop(ResDataObject& data);
    virtual bool ClipboardHasResData() const;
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
    // The rows a drag from the current list began with: a move inside the
    // list removes these, whatever is selected at the drop.
    std::vector<int> dragRows;

public:
    // --- Target change, opening and saving a SET folder (TDEditTarget.cpp,
    // TDEditFile.cpp)
    // The file system openings and saves go through: the local one the
    // window owns, unless a test gave another (not owned; null: local again)
    // that holds or fails chosen steps.
    ISetFolderIO& GetSetFolderIO() { return givenIO ? *givenIO : localIO; }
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
    // A lists-list row as a save plans it: the list and its former place.
    struct SListPlace {
        ListPtr list;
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

    // False when there is no such product, or it has no song database.
    [[nodiscard]] bool SetTarget(const wxString& productName);
    // Applies a target bank (nothing for null): name tables, songs store,
    // lists, new song views and a new entry dialog.
    void ApplyTarget(Lumora::Ordivo::CBank* bank);

    using EOpenStop = ::EOpenStop;
    // Opens the SET folder that encloses a ".TDD" file (which need not exist).
    void OpenFile(const wxString& path);
    void OpenSET(const wxString& path);
    // Reads the file name in the folder held (the TuneDeck or its entries).
    void OpenTDD(const CHeldFolder& folder, const wxString& name);
    void OpenTDL(const CHeldFolder& folder, const wxString& name);
    void FillFactoryStyleNames();
    void FillFactoryVPPresetNames();
    // The list message box of entries (kind as ListMessageBox's, with its
    // default button); wxID_OK without a dialog when there are no entries.
    int ShowEntriesMessage(const std::vector<SongPtr>& entries, int kind, const wxString& message,
                           wxWindowID defaultButton = wxID_OK);

    // The save step of Save, New, Open and Quit.
    virtual ESaveResult Save();
    ESaveResult SaveAs();
    // Save into folder, which becomes the SET path only when the save
    // succeeded or wrote the book unconfirmed by the disk. A TuneDeck that
    // another program changed since it was read (or since agreedState, the
    // state the user agreed to overwrite; agreedSaves: the highest save
    // number its marks held then) is asked about first; looked: CSaveFlow's.
    ESaveResult SaveInto(const wxString& folder, const STuneDeckSnapshot* agreedState = nullptr,
                         std::optional<uint64_t> agreedSaves = std::nullopt,
                         bool checkMedium = false, CHeldFolder* looked = nullptr);
    // The remap's save of the entries it took out (CSaveFlow::SaveRemoved).
    ESaveResult SaveRemoved(const wxString& folder, const STuneDeckSnapshot& chosen,
                            Lumora::Ordivo::CTDSongsStore* store);
    // Write into the TuneDeck being built through the folder held open
    // (the entries folder for SaveData), which the path only names; made
    // hears of each file written (the save's record of its build).
    [[nodiscard]] bool SaveData(const wxString& tuneDeckFolder,
                                Lumora::Ordivo::CTDSongsStore* store, int folder,
                                IMadeListener* made);
    [[nodiscard]] bool SaveLists(const wxString& tuneDeckFolder, wxListCtrl* lists, int folder,
                                 IMadeListener* made);
    // True when the exporter wrote all its files; its lines name the user's
    // TuneDeck folder.
    [[nodiscard]] bool WriteExported(Lumora::Ordivo::ResourceFileExporter& exporter,
                                     const wxString& tuneDeckFolder, const wxString& logLine,
                                     IMadeListener* made);
    // The open SET's TuneDeck members that were read (relative, "/"
    // between parts); a save into that SET keeps every other member.
    const std::set<wxString>& GetReadMembers() const { return saveFlow.GetReadMembers(); }
    size_t CountEmptyLists() const;
    // The SET read only in part, or whose entries the target did not take
    // ("" when none): saving over it asks first.
    const wxString& GetPartlyReadSet() const { return saveFlow.GetPartlyReadSet(); }

protected:
    // Unknown: not examinable (a read problem).
    enum class EListsFile { Read, Missing, Unknown };
    // Reads the entries and the lists and makes the folder the SET path.
    EListsFile ReadTuneDeck(const wxString& folder, const STuneDeckFound& found);
    // The style and voice-preset names of the name files of the SET held.
    void ReadNames(const CHeldFolder& set);

    void OnShow(wxShowEvent& event);
    void OnActivate(wxActivateEvent& event);
    // Opens the start-up file once the window system shows the window.
    void OnStartupIdle(wxIdleEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnOpenClick(wxCommandEvent& event);
    void OnSaveClick(wxCommandEvent& event);
    void OnSaveAsClick(wxCommandEvent& event);
    // The lists list's lists, in row order (null for a row without one).
    std::vector<ListPtr> ListsOfRows(const wxListCtrl* lists) const;
    // Saved: drops the rows of empty lists; failed: gives the lists their
    // places back.
    void FinishListsPlan(bool saved);
    // A notice of SaveData or SaveLists, kept while a save holds the SET's
    // lock, so that no other save waits on the user reading it.
    void SaveNotice(const wxString& text);
    // The entries the open SET holds (read from it, or as the last save
    // wrote them): only these count as dropped from the SET when a target
    // change takes them out of the book; entries added since do not.
    std::set<std::weak_ptr<Lumora::Ordivo::SingleTDSongStorage>,
             std::owner_less<std::weak_ptr<Lumora::Ordivo::SingleTDSongStorage>>>
        setEntries;
    void RememberSetEntries();  // the book's entries now
    // What opening could not read (a file that did not open, the importer's
    // lines, entries the book refused), one line each with the file's name.
    std::vector<wxString> readProblems;
    // The files opened while a SET was read (CSaveFlow::RememberRead).
    std::vector<wxString> openedFiles;
    // What SaveData and SaveLists could not write: the errno and, when the
    // write failed, the exporter's lines (said once, with the failure).
    int writeError = 0;
    wxString writeLines;
    SListsPlan listsPlan;
    bool keepingNotices = false;  // SaveNotice
    std::vector<wxString> keptNotices;
    CLocalSetFolderIO localIO;
    ISetFolderIO* givenIO = nullptr;
    // The save's and the opening's decisions, asking over this window.
    CWindowSetAsker setAsker{this};
    CSaveFlow saveFlow{localIO, setAsker};
    class CBookWriter;  // the book as saveFlow's ISaveWriter
    // --- end of target change, opening and saving

protected:
    void OnPreferencesClick(wxCommandEvent& event);
    void OnSongRemapClick(wxCommandEvent& event);
    void OnAboutClick(wxCommandEvent& event);
    // False (after telling or asking the user, over parent) when the removed
    // entries may not go into that folder; state: what its TuneDeck held as
    // the user was asked (Unknown when that could not be told).
    [[nodiscard]] bool CheckDeletedSETPath(const wxString& path, STuneDeckSnapshot& state,
                                           wxWindow* parent);
    // What a custom list held before a remap.
    struct ListContents {
        ListPtr list;
        std::vector<SongPtr> entries;
    };
    // The remap's removed entries that could not be saved go back into the
    // book and their lists; the remap log says so.
    void PutBackRemovedEntries(const Lumora::Ordivo::CTDSongsStore& removed,
                               const std::vector<ListContents>& listsBefore);

    void LoadConfig();
    void SaveConfig();
    void DeleteViews();  // detached from the lists
    void OnPanelSize(wxSizeEvent& event);
    // The window's minimum size (at least 280 by 240): every pane at least
    // at its own minimum, which the splitters keep too.
    void ApplyMinimumSize();
    void OnMainSashResize(wxSplitterEvent& event);
    // From the first show until the window manager's frame is known: the
    // outer size to keep (a size the program sets meanwhile replaces it) and
    // the client area it had before the frame was known. givingBackSize: a
    // frame became known and the outer size is still to be given back (a
    // new size set meanwhile replaces it; a move alone does not).
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    void OnFrameSize(wxSizeEvent& event);
    bool shownOnce = false;
    bool awaitingFrame = false;
    bool givingBackSize = false;
    bool settingSize = false;    // inside DoSetSize
    bool keepingSashes = false;  // OnFrameSize's layout: the sashes stay
    wxSize heldSize;
    wxSize heldClientSize;
    void OnFrameMove(wxMoveEvent& event);
    // The rectangle the window last had neither maximized nor minimized: the
    // configuration keeps it for a window closed maximized (the window
    // manager restores it only after the close has read it).
    void KeepNormalRect();
    wxRect normalRect;
    int normalClientHeight = 0;
    // The client size when last maximized (wxDefaultSize once a normal
    // size has been seen since).
    wxSize maximizedClientSize = wxDefaultSize;
    bool RestorePending() const;  // restored, still at its maximized size
    // A window the configuration leaves maximized is shown at its normal
    // rectangle and maximized once placed there, so that its frame is known
    // and its outer size given back first: restored, it takes that
    // rectangle again.
    void OnPlacementIdle(wxIdleEvent& event);
    // The longest wait to be placed: a window manager that never shows the
    // window where the program holds it keeps nothing from coming.
    static constexpr long kLongestPlacementWaitMs = 5000;
    bool maximizeWhenPlaced = false;
    bool maximizeAsked = false;
    wxStopWatch placementWait;  // since the window was shown
    // No outer size is left to give back for a frame that became known.
    bool OuterSizeSettled() const;
    // The main sash at the normal size; at the size the window system
    // reported but the window has not taken in yet (notTakenIn: how much
    // larger, SizeNotTakenIn).
    int NormalMainSash(const wxSize& notTakenIn) const;
    void OnNewClick(wxCommandEvent& event);
    void OnQuitClick(wxCommandEvent& event);
    // A new entry dialog for the target, in place of the previous one.
    void CreateSongDialog();
    void DestroySongDialog();
    // The entry dialog into the edited entries, and the views updated.
    void ApplySongDialog();
    void OnListItemActivated(wxListEvent& event);
    void OnNextSong(wxCommandEvent& event);
    void OnPrevSong(wxCommandEvent& event);
    // Once (pending) the list has rows: its columns fit their content, the
    // names' column (the view's field namePosition; -1: none) the longest
    // name at least.
    static void FitColumnsOnce(Lumora::Pellis::wxVirtualReport* list, int namePosition,
                               bool& pending);

    // Controls, children of the window.
    wxSplitterWindow* mainSplitter = nullptr;
    wxPanel* bookPanel = nullptr;
    wxStaticText* targetLabel = nullptr;
    Lumora::Pellis::wxVirtualReport* dataList = nullptr;
    wxBoxSizer* countersSizer = nullptr;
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
    ListPtr selectedList;
    ISongDialog* songDialog = nullptr;  // owned; destroyed with DestroySongDialog
    frmTDFilter* filterDialog = nullptr;
    frmTDRemap* remapDialog = nullptr;
    std::vector<SongPtr> editedEntries;
    wxWindow* editSource = nullptr;
    bool modified = false;
    std::unique_ptr<wxMenu> dataListMenu;
    std::unique_ptr<wxMenu> listsListMenu;
    std::unique_ptr<wxMenu> currentListMenu;
    wxWindow* dragSource = nullptr;
    uint32_t editedColour = 255;
    uint32_t editedFontStyle = 0;
    bool fitDataColumns = true;  // FitColumnsOnce
    bool fitCurrentColumns = true;

    // Filter, song file import and text export (TDEditTransfer.cpp).
public:
    // One entry per file through AddSong, in one update of the book, until
    // a name conflict is cancelled; the number of files that gave an entry.
    int ImportFiles(const wxArrayString& paths);
    // True when the user confirmed: its criteria then filter the book.
    bool RunFilterDialog();
    // The store's entries, in order, whose performance the bank's version
    // cannot load; none for a null bank.
    void CollectUnsupportedSongs(const Lumora::Ordivo::CBank* bank, std::vector<SongPtr>& out);
    // The book (null) or a custom list as a text table, into a file the
    // user chooses.
    void ExportText(const ListPtr& list);
    frmTDFilter* GetFilterDialog() const { return filterDialog; }
    const CSongFilter& GetFilter() const { return filter; }

protected:
    void OnImportFilesClick(wxCommandEvent& event);
    void OnExportBookClick(wxCommandEvent& event);
    void OnExportCurrentListClick(wxCommandEvent& event);
    void OnFilterClick(wxCommandEvent& event);
    void OnFilterCheck(wxCommandEvent& event);
    // The book shows and selects what came in; the user is told of files
    // not taken (full, or cancelled) and of tags the entries did not take.
    void ShowImportOutcome(const std::vector<SongPtr>& imported, size_t refused, size_t cancelled,
                           const std::vector<std::wstring>& report);
    CSongFilter filter;  // made in the filter dialog

private:
    wxDECLARE_DYNAMIC_CLASS(frmTDEdit);
    wxDECLARE_EVENT_TABLE();
};
