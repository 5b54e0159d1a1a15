#include "app/TDEdit.h"

#include "app/AccessibleRows.h"
#include "app/AppEvents.h"
#include "app/AppResources.h"
#include "app/DefunctAccessibles.h"
#include "app/DialogFonts.h"
#include "app/ExactFitButton.h"
#include "app/FirstShow.h"
#include "app/LabelledControls.h"
#include "app/ListsItemData.h"
#include "app/MainMenus.h"
#include "app/MainWindowConfig.h"
#include "app/SongDialog.h"
#include "app/OrdivoApp.h"
#include "app/ProductsLoader.h"
#include "app/ResDataObject.h"
#include "app/TDTuneDeckView.h"
#include "app/UiSeams.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "songdb/ProductsArchive.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleResourceStorage.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"
#include "platform/ProgramResources.h"
#include "platform/RMApi.h"
#include "platform/RMBankRange.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProduct;
using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::CProductsDB;

namespace {

// The songs store's own area: banks 0 to 59 of 50 slots.
constexpr int kStoreAreaId = 11;
constexpr int kStoreBankFirst = 0;
constexpr int kStoreBankLast = 59;
constexpr int kStoreSlotsPerBank = 50;

constexpr int kMainSashPosition = 200;
constexpr int kListsSashPosition = 94;
constexpr double kMainSashGravity = 0.5;
// The lists draw a cell's text this much narrower than its column.
constexpr int kCellMargin = 8;

// How long (and how often) long work waits for the window manager to hand
// the focus back from a dialog that closed over the window: milliseconds,
// and a window manager that gives it elsewhere must not hold the work up.
constexpr long kLongestFocusReturnMs = 1000;
constexpr unsigned long kFocusReturnPollMs = 5;

// A pane at least as large as its sizer needs it, with its border.
wxSize PaneMinimum(wxWindow* pane)
{
    return pane->GetSizer()->GetMinSize() + (pane->GetSize() - pane->GetClientSize());
}

void SetLabelNumber(wxStaticText* label, size_t number)
{
    if (label) label->SetLabel(wxString::Format(wxS("%zu"), number));
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(frmTDEdit, wxFrame);

wxBEGIN_EVENT_TABLE(frmTDEdit, wxFrame)
    EVT_RESDATA_DRAG_HANDLER(ID_DATA_LIST, frmTDEdit::OnDataListDrag)
    EVT_RESDATA_DROP_HANDLER(ID_DATA_LIST, frmTDEdit::OnDataListDrop)
    EVT_RESDATA_DRAG_HANDLER(ID_CURRENT_LIST, frmTDEdit::OnCurrentListDrag)
    EVT_RESDATA_DROP_HANDLER(ID_CURRENT_LIST, frmTDEdit::OnCurrentListDrop)
    EVT_RESDATA_DRAG_HANDLER(ID_LISTS_LIST, frmTDEdit::OnListsDrag)
    EVT_COMMAND(wxID_ANY, EVT_LIST_LABEL_EDITED, frmTDEdit::OnListLabelEdited)
    EVT_COMMAND(wxID_ANY, EVT_FIT_LISTS_COLUMN, frmTDEdit::OnFitListsColumn)
    EVT_DROP_FILES(frmTDEdit::OnDropFiles)
    EVT_SHOW(frmTDEdit::OnShow)
    EVT_CLOSE(frmTDEdit::OnCloseWindow)
    EVT_MENU(ID_DATA_EDIT, frmTDEdit::OnDataListEditClick)
    EVT_UPDATE_UI(ID_DATA_EDIT, frmTDEdit::OnDataListSelectionUpdate)
    EVT_MENU(ID_DATA_NEW_STYLE, frmTDEdit::OnDataListNewStyleClick)
    EVT_MENU(ID_DATA_NEW_MIDI, frmTDEdit::OnDataListNewMidiClick)
    EVT_MENU(ID_DATA_NEW_MP3, frmTDEdit::OnDataListNewMp3Click)
    EVT_MENU(ID_DATA_CUT, frmTDEdit::OnDataListCutClick)
    EVT_UPDATE_UI(ID_DATA_CUT, frmTDEdit::OnDataListSelectionUpdate)
    EVT_MENU(ID_DATA_COPY, frmTDEdit::OnDataListCopyClick)
    EVT_UPDATE_UI(ID_DATA_COPY, frmTDEdit::OnDataListSelectionUpdate)
    EVT_MENU(ID_DATA_PASTE, frmTDEdit::OnDataListPasteClick)
    EVT_UPDATE_UI(ID_DATA_PASTE, frmTDEdit::OnPasteUpdate)
    EVT_MENU(ID_DATA_DELETE, frmTDEdit::OnDataListDeleteClick)
    EVT_UPDATE_UI(ID_DATA_DELETE, frmTDEdit::OnDataListSelectionUpdate)
    EVT_MENU(ID_DATA_SELECT_ALL, frmTDEdit::OnDataListSelectAllClick)
    EVT_MENU(ID_LISTS_EDIT, frmTDEdit::OnListsEditClick)
    EVT_UPDATE_UI(ID_LISTS_EDIT, frmTDEdit::OnListsSelectionUpdate)
    EVT_MENU(ID_LISTS_NEW_LIST, frmTDEdit::OnListsNewListClick)
    EVT_MENU(ID_LISTS_DELETE, frmTDEdit::OnListsDeleteClick)
    EVT_UPDATE_UI(ID_LISTS_DELETE, frmTDEdit::OnListsSelectionUpdate)
    EVT_MENU(ID_LISTS_MOVE_UP, frmTDEdit::OnListsMoveUpClick)
    EVT_UPDATE_UI(ID_LISTS_MOVE_UP, frmTDEdit::OnListsMoveUpUpdate)
    EVT_MENU(ID_LISTS_MOVE_DOWN, frmTDEdit::OnListsMoveDownClick)
    EVT_UPDATE_UI(ID_LISTS_MOVE_DOWN, frmTDEdit::OnListsMoveDownUpdate)
    EVT_MENU(ID_CURRENT_EDIT, frmTDEdit::OnCurrentListEditClick)
    EVT_UPDATE_UI(ID_CURRENT_EDIT, frmTDEdit::OnCurrentListSelectionUpdate)
    EVT_MENU(ID_CURRENT_NEW_STYLE, frmTDEdit::OnCurrentListNewStyleClick)
    EVT_MENU(ID_CURRENT_NEW_MIDI, frmTDEdit::OnCurrentListNewMidiClick)
    EVT_MENU(ID_CURRENT_NEW_MP3, frmTDEdit::OnCurrentListNewMp3Click)
    EVT_MENU(ID_CURRENT_CUT, frmTDEdit::OnCurrentListCutClick)
    EVT_UPDATE_UI(ID_CURRENT_CUT, frmTDEdit::OnCurrentListSelectionUpdate)
    EVT_MENU(ID_CURRENT_COPY, frmTDEdit::OnCurrentListCopyClick)
    EVT_UPDATE_UI(ID_CURRENT_COPY, frmTDEdit::OnCurrentListSelectionUpdate)
    EVT_MENU(ID_CURRENT_PASTE, frmTDEdit::OnCurrentListPasteClick)
    EVT_UPDATE_UI(ID_CURRENT_PASTE, frmTDEdit::OnPasteUpdate)
    EVT_MENU(ID_CURRENT_DELETE, frmTDEdit::OnCurrentListDeleteClick)
    EVT_UPDATE_UI(ID_CURRENT_DELETE, frmTDEdit::OnCurrentListSelectionUpdate)
    EVT_MENU(ID_CURRENT_SELECT_ALL, frmTDEdit::OnCurrentListSelectAllClick)
    EVT_MENU(ID_CURRENT_MOVE_UP, frmTDEdit::OnCurrentListMoveUpClick)
    EVT_UPDATE_UI(ID_CURRENT_MOVE_UP, frmTDEdit::OnCurrentListMoveUpUpdate)
    EVT_MENU(ID_CURRENT_MOVE_DOWN, frmTDEdit::OnCurrentListMoveDownClick)
    EVT_UPDATE_UI(ID_CURRENT_MOVE_DOWN, frmTDEdit::OnCurrentListMoveDownUpdate)
    EVT_MENU(ID_MENU_NEW, frmTDEdit::OnNewClick)
    EVT_MENU(ID_MENU_IMPORT_FILES, frmTDEdit::OnImportFilesClick)
    EVT_MENU(ID_MENU_EXPORT_BOOK, frmTDEdit::OnExportBookClick)
    EVT_MENU(ID_MENU_EXPORT_CURRENT_LIST, frmTDEdit::OnExportCurrentListClick)
    EVT_UPDATE_UI(ID_MENU_EXPORT_CURRENT_LIST, frmTDEdit::OnExportCurrentListUpdate)
    EVT_IDLE(frmTDEdit::OnIdleExportLabel)
    EVT_MENU(ID_MENU_OPEN, frmTDEdit::OnOpenClick)
    EVT_MENU(ID_MENU_SAVE, frmTDEdit::OnSaveClick)
    EVT_MENU(ID_MENU_SAVE_AS, frmTDEdit::OnSaveAsClick)
    EVT_MENU(ID_MENU_PREFERENCES, frmTDEdit::OnPreferencesClick)
    EVT_MENU(ID_MENU_QUIT, frmTDEdit::OnQuitClick)
    EVT_MENU(ID_MENU_CUT, frmTDEdit::OnCutClick)
    EVT_UPDATE_UI(ID_MENU_CUT, frmTDEdit::OnCutUpdate)
    EVT_MENU(ID_MENU_COPY, frmTDEdit::OnCopyClick)
    EVT_UPDATE_UI(ID_MENU_COPY, frmTDEdit::OnCopyUpdate)
    EVT_MENU(ID_MENU_PASTE, frmTDEdit::OnPasteClick)
    EVT_UPDATE_UI(ID_MENU_PASTE, frmTDEdit::OnPasteUpdate)
    EVT_MENU(ID_MENU_DELETE, frmTDEdit::OnDeleteClick)
    EVT_UPDATE_UI(ID_MENU_DELETE, frmTDEdit::OnDeleteUpdate)
    EVT_MENU(ID_MENU_SELECT_ALL, frmTDEdit::OnSelectAllClick)
    EVT_MENU(ID_MENU_MOVE_UP, frmTDEdit::OnMoveUpClick)
    EVT_UPDATE_UI(ID_MENU_MOVE_UP, frmTDEdit::OnMoveUpUpdate)
    EVT_MENU(ID_MENU_MOVE_DOWN, frmTDEdit::OnMoveDownClick)
    EVT_UPDATE_UI(ID_MENU_MOVE_DOWN, frmTDEdit::OnMoveDownUpdate)
    EVT_MENU(ID_MENU_NEW_STYLE, frmTDEdit::OnNewStyleClick)
    EVT_MENU(ID_MENU_NEW_MIDI, frmTDEdit::OnNewMidiClick)
    EVT_MENU(ID_MENU_NEW_MP3, frmTDEdit::OnNewMp3Click)
    EVT_MENU(ID_MENU_NEW_LIST, frmTDEdit::OnNewListClick)
    EVT_MENU(ID_MENU_FILTER, frmTDEdit::OnFilterClick)
    EVT_BUTTON(ID_MENU_FILTER, frmTDEdit::OnFilterClick)
    EVT_CHECKBOX(ID_FILTER_CHECK, frmTDEdit::OnFilterCheck)
    EVT_MENU(ID_MENU_SONG_REMAP, frmTDEdit::OnSongRemapClick)
    EVT_MENU(ID_MENU_USER_GUIDE, frmTDEdit::OnUserGuideClick)
    EVT_MENU(ID_MENU_ABOUT, frmTDEdit::OnAboutClick)
    EVT_LIST_BEGIN_DRAG(ID_DATA_LIST, frmTDEdit::OnLstDataBeginDrag)
    EVT_LIST_ITEM_ACTIVATED(ID_DATA_LIST, frmTDEdit::OnListItemActivated)
    EVT_SPLITTER_SASH_POS_CHANGED(ID_LISTS_SPLITTER, frmTDEdit::OnSplitterSashPosChanged)
    EVT_LIST_ITEM_SELECTED(ID_LISTS_LIST, frmTDEdit::OnLstListsItemSelected)
    EVT_LIST_BEGIN_LABEL_EDIT(ID_LISTS_LIST, frmTDEdit::OnLstListsBeginLabelEdit)
    EVT_LIST_END_LABEL_EDIT(ID_LISTS_LIST, frmTDEdit::OnLstListsEndLabelEdit)
    EVT_LIST_KEY_DOWN(ID_LISTS_LIST, frmTDEdit::OnLstListsKeyDown)
    EVT_LIST_BEGIN_DRAG(ID_CURRENT_LIST, frmTDEdit::OnLstCurrentBeginDrag)
    EVT_LIST_ITEM_ACTIVATED(ID_CURRENT_LIST, frmTDEdit::OnListItemActivated)
    EVT_COMMAND(wxID_ANY, EVT_NEXT_SONG, frmTDEdit::OnNextSong)
    EVT_COMMAND(wxID_ANY, EVT_PREV_SONG, frmTDEdit::OnPrevSong)
wxEND_EVENT_TABLE()

frmTDEdit::frmTDEdit() = default;

frmTDEdit::frmTDEdit(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& position, const wxSize& size, long style)
{
    Create(parent, id, caption, position, size, style);
}

frmTDEdit::~frmTDEdit()
{
    // The lists (children, gone with the window base) outlive the views; a
    // window destroyed without its close handler still owns the rows' records.
    DeleteViews();
    ListsItemData::ReleaseAll(listsList);
}

bool frmTDEdit::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& position, const wxSize& size, long style)
{
    // Before any window of the program: a screen reader may still hold the
    // accessible objects of windows that the program has since destroyed.
    KeepDefunctAccessiblesAnswering();
    wxLogDebug(wxS(""));
    wxLogDebug(wxS("TDEdit starting"));
    wxFrame::Create(parent, id, caption, position, size, style, wxS("frame"));
    CreateControls();

    if (auto* splitter = wxDynamicCast(FindWindow(ID_MAIN_SPLITTER), wxSplitterWindow))
        splitter->SetSashPosition(kMainSashPosition, true);
    if (auto* splitter = wxDynamicCast(FindWindow(ID_LISTS_SPLITTER), wxSplitterWindow))
        splitter->SetSashPosition(kListsSashPosition, true);
    // A taller window gives the book half of the height it gains, not all
    // to the lists; sizes while it is built, placed and shown leave the
    // sash (OnMainSashResize).
    if (mainSplitter) {
        mainSplitter->SetSashGravity(kMainSashGravity);
        mainSplitter->Bind(wxEVT_SPLITTER_SASH_POS_RESIZE, &frmTDEdit::OnMainSashResize, this);
    }
    Bind(wxEVT_SIZE, &frmTDEdit::OnFrameSize, this);
    Bind(wxEVT_MOVE, &frmTDEdit::OnFrameMove, this);
    Bind(wxEVT_ACTIVATE, &frmTDEdit::OnActivate, this);
    // The frame got its size before it had controls: lay them out now.
    Layout();
    ApplyMinimumSize();

    const wxBitmap icon = LoadResourceBitmap(kIconResourceName);
    if (icon.IsOk()) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(icon);
        SetIcon(frameIcon);
    }
    RemoveUnofferedEditItems(GetMenuBar());

    std::wstring error;
    if (!LoadProductsDB(error) || CProductsDB::GetInstance()->GetProductCount() == 0) {
        if (error.empty())
            error = L"The product database of the program holds no instrument model.";
        ShowMessageBox(wxString(error) + wxS("\nThe editor cannot start."), wxGetApp().GetAppName(),
                       wxOK | wxICON_ERROR, this);
        return false;
    }

    CRMArea area(kStoreAreaId, "GRP", "");
    // The only range of an empty area: never overlaps.
    (void)area.AddRange(
        CRMBankRange(kStoreAreaId, -1, kStoreBankFirst, kStoreBankLast, 0, kStoreSlotsPerBank));
    songsStore =
        std::make_unique<Lumora::Ordivo::CTDSongsStore>(Lumora::Ordivo::kNumberingAutomatic, &area);
    stylesNames = std::make_unique<Lumora::Ordivo::CStylesNames>();
    vpPresetsNames = std::make_unique<Lumora::Ordivo::CVPPresetsNames>();

    listsList->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    DragAcceptFiles(true);
    CreateCommandParts();

    normalRect = GetRect();
    LoadConfig();
    if (!targetBank && !SetTarget(CProductsDB::GetInstance()->GetProductName(0))) {
        ShowMessageBox(wxS("The first instrument model of the product database has no song "
                           "database.\nThe editor cannot start."),
                       wxGetApp().GetAppName(), wxOK | wxICON_ERROR, this);
        return false;
    }
    ApplyEditedStyle();
    (void)ClearAll();  // a fresh book is not modified: nothing to ask
    return true;
}

void frmTDEdit::CreateControls()
{
    SetMenuBar(BuildMainMenuBar());

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(frameSizer);

    mainSplitter = new wxSplitterWindow(this, ID_MAIN_SPLITTER, wxDefaultPosition, wxSize(100, 100),
                                        wxSP_NOBORDER, wxS("splitter"));
    mainSplitter->SetMinimumPaneSize(0);
    frameSizer->Add(mainSplitter, 1, wxEXPAND, 5);

    CreateBookPanel();
    wxPanel* listsArea = CreateListsArea();

    listsSplitter->SplitVertically(listsPanel, currentPanel, kListsSashPosition);
    mainSplitter->SplitHorizontally(bookPanel, listsArea, kMainSashPosition);

    listsPanel->Bind(wxEVT_SIZE, &frmTDEdit::OnPanelSize, this);
    currentPanel->Bind(wxEVT_SIZE, &frmTDEdit::OnPanelSize, this);
    listsList->Bind(wxEVT_LIST_INSERT_ITEM, [this](wxListEvent& event) {
        event.Skip();
        QueueFitListsColumn();
    });
    dataList->SetFocus();
    mainSplitter->SetMinimumPaneSize(100);
    listsSplitter->SetMinimumPaneSize(20);
    // The current list shows its list's own order.
    currentList->EnableSorting(false);
}

void frmTDEdit::CreateBookPanel()
{
    bookPanel = new wxPanel(mainSplitter, ID_BOOK_PANEL, wxDefaultPosition, wxSize(100, 80),
                            wxBORDER_SIMPLE | wxTAB_TRAVERSAL, wxS("panel"));
    auto* bookSizer = new wxBoxSizer(wxVERTICAL);
    bookPanel->SetSizer(bookSizer);

    auto* headerSizer = new wxBoxSizer(wxHORIZONTAL);
    bookSizer->Add(headerSizer, 0, wxEXPAND | wxALL, 0);
    auto* bookCaption = new wxStaticText(bookPanel, wxID_STATIC, wxS("Book"), wxDefaultPosition,
                                         wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    bookCaption->SetFont(MakeDialogFont(wxS("Verdana"), 10, true));
    headerSizer->Add(bookCaption, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    targetLabel = new wxStaticText(bookPanel, wxID_STATIC, wxS("Target: Arvo XXX"),
                                   wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    targetLabel->SetFont(MakeDialogFont(wxS("Tahoma"), 8, false));
    headerSizer->Add(targetLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    dataList = new Lumora::Pellis::wxVirtualReport(
        bookPanel, ID_DATA_LIST, wxDefaultPosition, wxSize(100, 100),
        wxBORDER_NONE | wxLC_VRULES | wxLC_SORT_ASCENDING, wxDefaultValidator, wxS("listctrl"));
    dataList->SetFont(MakeDialogFont(wxS("Tahoma"), 10, false));
    bookSizer->Add(dataList, 1, wxEXPAND, 5);
    NameCurrentRowOnTheBus(dataList, bookCaption);
    Lumora::Pellis::ReturnActivatesCurrentRow(dataList);
    CreateBookCounters(bookSizer);
}

// The filter button, switch and filtered count at the left, the total at
// the right.
void frmTDEdit::CreateBookCounters(wxBoxSizer* bookSizer)
{
    countersSizer = new wxBoxSizer(wxHORIZONTAL);
    bookSizer->Add(countersSizer, 0, wxEXPAND | wxALL, 2);
    auto* leftGroup = new wxBoxSizer(wxHORIZONTAL);
    countersSizer->Add(leftGroup, 1, wxALIGN_CENTER_VERTICAL, 0);
    auto* filterButton =
        new CExactFitButton(bookPanel, ID_MENU_FILTER, wxS("Filter..."), wxS("button"));
    filterButton->SetFont(MakeDialogFont(wxS("Microsoft Sans Serif"), 8, false));
    leftGroup->Add(filterButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    filterCheck = new wxCheckBox(bookPanel, ID_FILTER_CHECK, wxS("Filtered:"), wxDefaultPosition,
                                 wxDefaultSize, wxCHK_2STATE, wxDefaultValidator, wxS("check"));
    filterCheck->SetValue(false);
    leftGroup->Add(filterCheck, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    filteredCountLabel = new wxStaticText(bookPanel, wxID_STATIC, wxS("888"));
    leftGroup->Add(filteredCountLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    leftGroup->Add(new wxStaticText(bookPanel, wxID_STATIC, wxS("Songs")), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    auto* rightGroup = new wxBoxSizer(wxHORIZONTAL);
    countersSizer->Add(rightGroup, 0, wxALIGN_CENTER_VERTICAL, 0);
    rightGroup->Add(new wxStaticText(bookPanel, wxID_STATIC, wxS("Total:")), 0,
                    wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    totalCountLabel = new wxStaticText(bookPanel, wxID_STATIC, wxS("888"), wxDefaultPosition,
                                       wxDefaultSize, wxBORDER_NONE);
    rightGroup->Add(totalCountLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    rightGroup->Add(new wxStaticText(bookPanel, wxID_STATIC, wxS("Songs")), 0,
                    wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
}

wxPanel* frmTDEdit::CreateListsArea()
{
    auto* listsArea = new wxPanel(mainSplitter, ID_LISTS_AREA, wxDefaultPosition, wxSize(100, 80),
                                  wxBORDER_NONE | wxTAB_TRAVERSAL, wxS("panel"));
    auto* areaSizer = new wxBoxSizer(wxHORIZONTAL);
    listsArea->SetSizer(areaSizer);
    listsSplitter = new wxSplitterWindow(listsArea, ID_LISTS_SPLITTER, wxDefaultPosition,
                                         wxSize(100, 100), wxSP_NOBORDER, wxS("splitter"));
    listsSplitter->SetMinimumPaneSize(0);
    areaSizer->Add(listsSplitter, 1, wxEXPAND, 5);

    CreateListsPanel();
    CreateCurrentPanel();
    return listsArea;
}

void frmTDEdit::CreateListsPanel()
{
    listsPanel = new wxPanel(listsSplitter, ID_LISTS_PANEL, wxDefaultPosition, wxSize(120, 80),
                             wxBORDER_SIMPLE | wxTAB_TRAVERSAL, wxS("panel"));
    auto* listsSizer = new wxBoxSizer(wxVERTICAL);
    listsPanel->SetSizer(listsSizer);
    listsCaption = new wxStaticText(listsPanel, wxID_STATIC, wxS("Custom Lists"), wxDefaultPosition,
                                    wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    listsCaption->SetFont(MakeDialogFont(wxS("Verdana"), 10, true));
    listsSizer->Add(listsCaption, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 3);
    listsList = new wxListView(listsPanel, ID_LISTS_LIST, wxDefaultPosition, wxSize(100, 100),
                               wxBORDER_NONE | wxLC_REPORT | wxLC_EDIT_LABELS | wxLC_NO_HEADER |
                                   wxLC_SINGLE_SEL,
                               wxDefaultValidator, wxS("listCtrl"));
    listsList->SetFont(MakeDialogFont(wxS("Tahoma"), 10, false));
    Lumora::Pellis::KeysSelectAtOnce(listsList);
    NameCurrentRowOnTheBus(listsList, listsCaption);
    listsSizer->Add(listsList, 1, wxEXPAND, 0);
    auto* listsCounter = new wxBoxSizer(wxHORIZONTAL);
    listsSizer->Add(listsCounter, 0, wxEXPAND | wxALL, 2);
    listsCounter->Add(new wxStaticText(listsPanel, wxID_STATIC, wxS("Total Lists:")), 0,
                      wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    listsCountLabel = new wxStaticText(listsPanel, wxID_STATIC, wxS("888"));
    listsCounter->Add(listsCountLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
}

void frmTDEdit::CreateCurrentPanel()
{
    currentPanel = new wxPanel(listsSplitter, ID_CURRENT_PANEL, wxDefaultPosition, wxSize(90, 80),
                               wxBORDER_SIMPLE | wxTAB_TRAVERSAL, wxS("panel"));
    auto* currentSizer = new wxBoxSizer(wxVERTICAL);
    currentPanel->SetSizer(currentSizer);
    auto* currentCaption = new wxStaticText(currentPanel, wxID_STATIC, wxS("Selected List"));
    currentCaption->SetFont(MakeDialogFont(wxS("Verdana"), 10, true));
    currentSizer->Add(currentCaption, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
    currentList = new Lumora::Pellis::wxVirtualReport(
        currentPanel, ID_CURRENT_LIST, wxDefaultPosition, wxSize(100, 100),
        wxBORDER_NONE | wxLC_VIRTUAL, wxDefaultValidator, wxS("listctrl"));
    currentList->SetFont(MakeDialogFont(wxS("Tahoma"), 10, false));
    currentSizer->Add(currentList, 1, wxEXPAND, 5);
    NameCurrentRowOnTheBus(currentList, currentCaption);
    Lumora::Pellis::ReturnActivatesCurrentRow(currentList);
    auto* currentCounter = new wxBoxSizer(wxHORIZONTAL);
    currentSizer->Add(currentCounter, 0, wxEXPAND | wxALL, 2);
    currentCounter->Add(new wxStaticText(currentPanel, wxID_STATIC, wxS("Songs In List:")), 0,
                        wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    currentCountLabel = new wxStaticText(currentPanel, wxID_STATIC, wxS("888"));
    currentCounter->Add(currentCountLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
}

bool frmTDEdit::LoadProductsDB(std::wstring& error)
{
    error.clear();
    CProductsDB* db = CProductsDB::GetInstance();
    if (db->GetProductCount() > 0) return true;
    const SProgramResource* archive = CProgramResources::Find(
        Lumora::Ordivo::kProductsArchiveType, Lumora::Ordivo::kProductsArchiveNumber);
    const int added = LoadProductsArchive(archive ? archive->data : nullptr,
                                          archive ? archive->size : 0, *db, error);
    if (added < 0) return false;
    if (added == 0) wxLogDebug(wxS("ProductsDB is empty!"));
    return true;
}

void frmTDEdit::UpdateTitle()
{
    wxString title = wxGetApp().GetAppName();
    if (setPath.empty())
        title += wxS(" - (new SET)");
    else
        title += wxS(" - [") + setPath + wxS("]");
    SetTitle(title);
}

void frmTDEdit::PaintBeforeLongWork()
{
    if (!IsShown()) return;
    if (wxEventLoopBase* const loop = wxEventLoopBase::GetActive()) {
        // Maps, exposures and focus changes, never input (it stays queued).
        // A dialog that just closed leaves its traces until the window
        // manager hands the focus back to this window.
        loop->YieldFor(wxEVT_CATEGORY_UI);
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestFocusReturnMs);
        while (wxTheApp->IsActive() && !IsActive() && std::chrono::steady_clock::now() < until) {
            wxMilliSleep(kFocusReturnPollMs);
            loop->YieldFor(wxEVT_CATEGORY_UI);
        }
    }
    Refresh();
    if (wxMenuBar* menus = GetMenuBar()) menus->Refresh();
    Update();
}

void frmTDEdit::FocusBookAfterOpening(bool read)
{
    if (!dataList) return;
    // Disabled while it read, the window lost the focus of its control, and
    // the toolkit gives it to none when it is enabled again.
    const wxWindow* focus = GetFocusedWindow();
    const bool inWindow = focus && wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == this;
    if (!read && inWindow) return;
    Lumora::Pellis::KeepCurrentRow(dataList);
    // The current row of a book just read is selected too: Copy and Delete
    // act on the row the user hears.
    const long current = dataList->GetFocusedItem();
    if (read && current >= 0 && dataList->GetSelectedItemCount() == 0)
        dataList->SetItemState(current, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    FocusBook();
    // A window activated only later (the window manager was busy, or
    // another window had the keyboard) gives it to the book then.
    focusBookOnActivate = !IsActive();
}

void frmTDEdit::FocusBook()
{
    // Straight to the rows' window: while this window is not active, the
    // list takes itself for focused (its creation's focus is pending) and
    // would not ask the toolkit, whose focus the window lost while disabled.
    wxWindow* rows = dataList->GetRowsWindow();
    (rows ? rows : dataList)->SetFocus();
}

void frmTDEdit::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive() || !focusBookOnActivate) return;
    focusBookOnActivate = false;
    // The book takes the keyboard that an opening gave it while the window
    // was not active, unless another control of the window took it since.
    wxWindow* focus = wxWindow::FindFocus();
    const bool elsewhere = focus && wxGetTopLevelParent(focus) == this && focus != dataList &&
                           !dataList->IsDescendant(focus);
    if (dataList && !setPath.empty() && !elsewhere) FocusBook();
}

void frmTDEdit::UpdateCounters()
{
    SetLabelNumber(totalCountLabel, songsStore ? songsStore->GetCount() : 0);
    SetLabelNumber(filteredCountLabel,
                   dataList ? static_cast<size_t>(dataList->GetItemCount()) : 0);
    if (dataList && filterCheck) {
        // On the bus: a filtered book says so, the switch the counts.
        SetListState(dataList, dataView && dataView->IsFilterOn() ? wxS("filtered") : wxString());
        NameControlOnTheBus(filterCheck, wxS("Filtered, ") + filteredCountLabel->GetLabel() +
                                             wxS(" Songs, Total ") + totalCountLabel->GetLabel() +
                                             wxS(" Songs"));
    }
    if (countersSizer) countersSizer->Layout();
    // Longer numbers need a wider window.
    ApplyMinimumSize();
    SetLabelNumber(listsCountLabel, listsList ? static_cast<size_t>(listsList->GetItemCount()) : 0);
    SetLabelNumber(currentCountLabel, selectedList ? selectedList->GetCount() : 0);
    const auto namePosition = [](CSongViewBase* view) {
        return view ? view->GetModel().GetFieldPosition(CSongColumnModel::kFieldName) : -1;
    };
    FitColumnsOnce(dataList, namePosition(dataView.get()), fitDataColumns);
    FitColumnsOnce(currentList, namePosition(listView.get()), fitCurrentColumns);
}

void frmTDEdit::FitColumnsOnce(Lumora::Pellis::wxVirtualReport* list, int namePosition,
                               bool& pending)
{
    // Whatever widths the configuration gave, except those the user set;
    // from then on the widths stand.
    if (!pending || !list || list->GetItemCount() == 0) return;
    pending = false;
    list->FitColumnsToContents();
    // Room for the longest name the field allows, in capitals of average
    // width in the rows' font, whatever the first rows' names. (The list
    // takes its columns by the view's field position, not the field's id.)
    const int column = list->FieldToColumn(namePosition);
    if (column < 0 || list->IsColumnWidthSetByUser(column)) return;
    wxWindow* rows = list->GetRowsWindow();
    wxClientDC dc(rows);
    dc.SetFont(rows->GetFont());
    const wxString capitals = wxS("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int letters = static_cast<int>(capitals.length());
    const int most = static_cast<int>(Lumora::Ordivo::SingleResourceStorage::kMaxNameLength);
    const int full = (dc.GetTextExtent(capitals).x * most + letters - 1) / letters + kCellMargin;
    if (list->GetColumnWidth(column) < full) list->SetColumnWidth(column, full);
}

bool frmTDEdit::ClearAll()
{
    if (modified) {
        const int answer = ShowMessageBox(wxS("Do you want to save?"), wxGetApp().GetAppName(),
                                          wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        if (answer == wxCANCEL) return false;
        // Only a book really written may go: not after a failed, declined
        // or cancelled save, nor one that left part unwritten (modified).
        if (answer == wxYES && (Save() != ESaveResult::Saved || modified)) return false;
    }
    wxLogDebug(wxS("Clearing data"));

    if (dataList) dataList->OnBeginUpdate();
    if (currentList) currentList->OnBeginUpdate();
    if (listsList) listsList->Freeze();

    selectedList.reset();
    if (listView) listView->SetList(selectedList);
    ListsItemData::ReleaseAll(listsList);
    if (songsStore) songsStore->Clear(nullptr);
    if (stylesNames) stylesNames->ResetNames();
    FillFactoryStyleNames();
    if (vpPresetsNames) vpPresetsNames->ResetNames();
    FillFactoryVPPresetNames();
    setPath.clear();
    saveFlow.Forget();
    setEntries.clear();
    if (filterCheck) filterCheck->SetValue(false);
    if (dataView) dataView->ClearFilter();
    if (songsStore) songsStore->Update();

    if (dataList) dataList->OnEndUpdate();
    if (currentList) currentList->OnEndUpdate();
    if (listsList) listsList->Thaw();

    modified = false;
    UpdateTitle();
    UpdateCounters();
    return true;
}

void frmTDEdit::OnCloseWindow(wxCloseEvent& event)
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Flush();
        wxTheClipboard->Close();
    }
    if (!ClearAll()) {
        if (event.CanVeto()) event.Veto();
        return;
    }
    SaveConfig();
    DeleteViews();
    dataListMenu.reset();
    listsListMenu.reset();
    currentListMenu.reset();
    songsStore.reset();
    stylesNames.reset();
    vpPresetsNames.reset();
    wxLogDebug(wxS("TDEdit stopping"));
    Destroy();
}

CBank* frmTDEdit::FindTargetBank(const CProduct* product)
{
    if (!product) return nullptr;
    const CProductVersion* version = product->GetVersion(0);
    if (!version) return nullptr;
    for (unsigned index = 0; index < version->GetBankCount(); ++index) {
        CBank* bank = version->GetBank(index);
        if (bank && bank->GetTuneDeck().inUse) return bank;
    }
    return nullptr;
}

void frmTDEdit::DeleteViews()
{
    if (dataList) dataList->AttachDataProvider(nullptr);
    if (currentList) currentList->AttachDataProvider(nullptr);
    dataView.reset();
    listView.reset();
}

void frmTDEdit::ApplyEditedStyle()
{
    if (!dataView) return;
    dataView->SetEditedColour(editedColour);
    dataView->SetEditedFontStyle(static_cast<int>(editedFontStyle));
}

void frmTDEdit::LoadConfig()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) {
        wxLogDebug(wxS("LoadConfig: no Config"));
        return;
    }
    config->SetPath(wxS("TDFrame"));
    wxString text;
    if (config->Read(wxS("Target"), &text))
        (void)SetTarget(text);  // an unknown product keeps the current target
    if (config->Read(wxS("LastPath"), &text)) lastFolder.AssignDir(text);

    long xy0 = 0;
    long xy1 = 0;
    if (config->Read(wxS("XY0"), &xy0) && config->Read(wxS("XY1"), &xy1)) {
        const SWindowPlacement placement = PlacementFromConfig(
            static_cast<int32_t>(xy0), static_cast<int32_t>(xy1), CurrentScreenMetrics());
        SetSize(placement.x, placement.y, placement.width, placement.height, wxSIZE_AUTO);
        normalRect = GetRect();  // before a maximized window takes the screen
    }
    long splitters = 0;
    if (config->Read(wxS("Splitters"), &splitters)) {
        if (mainSplitter)
            mainSplitter->SetSashPosition(UnpackHighSigned(static_cast<int32_t>(splitters)), true);
        if (listsSplitter)
            listsSplitter->SetSashPosition(UnpackLowUnsigned(static_cast<int32_t>(splitters)),
                                           true);
    }
    bool maximized = false;  // maximized once placed (OnPlacementIdle)
    if (config->Read(wxS("Maximized"), &maximized)) maximizeWhenPlaced = maximized;

    config->SetPath(wxS("DataList"));
    if (dataList) dataList->LoadConfig(config);
    long value = 0;
    if (config->Read(wxS("Color.Edited"), &value)) editedColour = static_cast<uint32_t>(value);
    if (config->Read(wxS("Font.Edited"), &value)) editedFontStyle = static_cast<uint32_t>(value);
    config->SetPath(wxS(".."));

    config->SetPath(wxS("CurrentList"));
    if (currentList) currentList->LoadConfig(config);
    config->SetPath(wxS(".."));

    config->SetPath(wxS("Lists"));
    if (listsList) {
        const wxFont font(config->Read(wxS("Font"), wxEmptyString));
        if (font.IsOk()) listsList->SetFont(font);
        listsList->SetForegroundColour(ColourFromConfig(config->Read(
            wxS("Color.Foreground"), ColourToConfig(listsList->GetForegroundColour()))));
        listsList->SetBackgroundColour(ColourFromConfig(config->Read(
            wxS("Color.Background"), ColourToConfig(listsList->GetBackgroundColour()))));
    }
    config->SetPath(wxS(".."));
    // Only the entry dialog of the target named above takes its placement.
    config->SetPath(wxS("TDSongFrame"));
    if (songDialog) songDialog->LoadConfig(config);
    config->SetPath(wxS(".."));
    config->SetPath(wxS(".."));
}

void frmTDEdit::SaveConfig()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) {
        wxLogDebug(wxS("SaveConfig: no Config"));
        return;
    }
    config->SetPath(wxS("TDFrame"));
    if (targetBank && targetBank->GetOwner() && targetBank->GetOwner()->GetOwner())
        config->Write(wxS("Target"), wxString(targetBank->GetOwner()->GetOwner()->GetName()));
    if (lastFolder.IsOk())
        config->Write(wxS("LastPath"),
                      lastFolder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));

    if (IsIconized()) Iconize(false);
    // A window still to be maximized counts as maximized; once asked, the
    // window manager's answer counts (the user may have restored it since).
    const bool maximized = IsMaximized() || (maximizeWhenPlaced && !maximizeAsked);
    // Closed in the turn the window system reported a new size, before the
    // toolkit laid it out: the rectangle and sash it is about to take.
    const wxSize notTakenIn = maximized ? wxSize() : SizeNotTakenIn(*this);
    const bool sizeReported = notTakenIn != wxSize();
    // A maximized window is restored later, from the event loop: the
    // rectangle and sash it had before it was maximized.
    const int mainSash = NormalMainSash(notTakenIn);
    const bool atMaximizedSize = maximized || (!sizeReported && RestorePending());
    if (IsMaximized()) Maximize(false);
    config->Write(wxS("Maximized"), maximized ? 1L : 0L);
    const wxRect rect = atMaximizedSize ? normalRect
                        : sizeReported  ? wxRect(GetPosition(), GetSize() + notTakenIn)
                                        : GetRect();
    config->Write(wxS("XY0"), static_cast<long>(PackTopLeft(rect.x, rect.y)));
    config->Write(wxS("XY1"),
                  static_cast<long>(PackBottomRight(rect.x, rect.y, rect.width, rect.height)));
    const int listsSash = listsSplitter ? listsSplitter->GetSashPosition() : 0;
    config->Write(wxS("Splitters"), static_cast<long>(PackHighLow(mainSash, listsSash)));

    config->SetPath(wxS("DataList"));
    if (dataList) dataList->SaveConfig(config);
    config->Write(wxS("Color.Edited"), static_cast<long>(static_cast<int32_t>(editedColour)));
    config->Write(wxS("Font.Edited"), static_cast<long>(static_cast<int32_t>(editedFontStyle)));
    config->SetPath(wxS(".."));

    config->SetPath(wxS("CurrentList"));
    if (currentList) currentList->SaveConfig(config);
    config->SetPath(wxS(".."));

    config->SetPath(wxS("Lists"));
    if (listsList) {
        config->Write(wxS("Font"), listsList->GetFont().GetNativeFontInfoDesc());
        config->Write(wxS("Color.Foreground"), ColourToConfig(listsList->GetForegroundColour()));
        config->Write(wxS("Color.Background"), ColourToConfig(listsList->GetBackgroundColour()));
    }
    config->SetPath(wxS(".."));
    config->SetPath(wxS("TDSongFrame"));
    if (songDialog) songDialog->SaveConfig(config);
    config->SetPath(wxS(".."));
    config->SetPath(wxS(".."));
}

void frmTDEdit::OnMainSashResize(wxSplitterEvent& event)
{
    // While the program and the window manager still place the window (the
    // first size, a window not on the screen, the frame becoming known and
    // the outer size given back) the sash stays; any other change of size
    // moves it by the gravity's share.
    if (mainSplitter &&
        (keepingSashes || event.GetOldSize() <= 0 || !IsShownOnScreen() || !OuterSizeSettled())) {
        event.SetSashPosition(mainSplitter->GetSashPosition());
        return;
    }
    event.Skip();
}

bool frmTDEdit::Show(bool show)
{
    if (show && !shownOnce) {
        shownOnce = true;
        MapFirstShowAtOnce(*this);
        heldSize = GetSize();
        heldClientSize = GetClientSize();
        awaitingFrame = true;
        if (maximizeWhenPlaced) {
            placementWait.Start();
            Bind(wxEVT_IDLE, &frmTDEdit::OnPlacementIdle, this);
        }
    }
    return wxFrame::Show(show);
}

void frmTDEdit::OnPlacementIdle(wxIdleEvent& event)
{
    event.Skip();
    const bool late = placementWait.Time() >= kLongestPlacementWaitMs;
    if (!maximizeAsked) {
        if (!late && !(OuterSizeSettled() && WindowSystemShows(*this))) {
            event.RequestMore();
            return;
        }
        maximizeAsked = true;
        Maximize(true);
    }
    if (!late && !IsMaximized()) {
        event.RequestMore();
        return;
    }
    maximizeWhenPlaced = false;
    Unbind(wxEVT_IDLE, &frmTDEdit::OnPlacementIdle, this);
}

bool frmTDEdit::OuterSizeSettled() const
{
    // The toolkit adds a frame that became known around the client area
    // before it reports the new size, which OnFrameSize then gives back.
    return !givingBackSize && (settingSize || !awaitingFrame || GetSize() == heldSize);
}

bool frmTDEdit::RestorePending() const
{
    // A restored window's state and frame are reported before its size.
    return !IsMaximized() && maximizedClientSize != wxDefaultSize &&
           GetClientSize() == maximizedClientSize;
}

int frmTDEdit::NormalMainSash(const wxSize& notTakenIn) const
{
    if (!mainSplitter) return 0;
    const int sash = mainSplitter->GetSashPosition();
    // The splitter's share of the height changed, truncated as the splitter
    // moves its sash: taken at the size reported, given back when restored.
    if (notTakenIn.y != 0)
        return sash + static_cast<int>(notTakenIn.y * mainSplitter->GetSashGravity());
    if (!(IsMaximized() || RestorePending()) || normalClientHeight <= 0) return sash;
    const int gained = GetClientSize().y - normalClientHeight;
    return sash - static_cast<int>(gained * mainSplitter->GetSashGravity());
}

void frmTDEdit::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetSize();
    // The toolkit may report the new size from inside the call.
    settingSize = true;
    wxFrame::DoSetSize(x, y, width, height, sizeFlags);
    settingSize = false;
    if (GetSize() != before) givingBackSize = false;
    if (awaitingFrame) {
        heldSize = GetSize();
        heldClientSize = GetClientSize();
    }
    KeepNormalRect();
}

void frmTDEdit::OnFrameSize(wxSizeEvent& event)
{
    event.Skip();
    KeepNormalRect();
    ApplyMinimumSize();  // the frame may have become known or changed
    // Once placed, a sash position asked for that the window was too small
    // to give is asked for no longer: the splitter would take it up at the
    // next size, giving all of that change to the lists.
    if (mainSplitter && IsShownOnScreen() && OuterSizeSettled())
        mainSplitter->SetSashPosition(mainSplitter->GetSashPosition(), true);
    if (!awaitingFrame || !IsShown() || settingSize) return;
    // A new client area: the window manager or the user sized the window;
    // that size stays.
    if (GetClientSize() != heldClientSize) {
        awaitingFrame = false;
        // At the outer size it was shown at, a smaller client area is the
        // window manager framing a window that fills the screen, not a
        // resize: the panes keep their sashes, so that a window started at
        // the size it was closed at shows them as they were.
        if (GetSize() == heldSize && !IsMaximized()) {
            keepingSashes = true;
            Layout();
            keepingSashes = false;
        }
        return;
    }
    if (GetSize() == heldSize) return;
    // The same client area in a larger outer size: the frame became known
    // around it. The window takes back its outer size, the sashes staying,
    // from the event loop: until the toolkit's next idle time the first
    // show's client area is the minimum, and a smaller size would be cut.
    awaitingFrame = false;
    givingBackSize = true;
    CallAfter([this, size = heldSize] {
        if (!givingBackSize) return;  // a newer size was asked for since
        givingBackSize = false;
        const int mainSash = mainSplitter ? mainSplitter->GetSashPosition() : 0;
        const int listsSash = listsSplitter ? listsSplitter->GetSashPosition() : 0;
        SetSize(size);
        if (mainSplitter) mainSplitter->SetSashPosition(mainSash, true);
        if (listsSplitter) listsSplitter->SetSashPosition(listsSash, true);
    });
}

void frmTDEdit::ApplyMinimumSize()
{
    if (!mainSplitter || !bookPanel || !listsPanel || !currentPanel || !countersSizer) return;
    // The two lists' panes side by side below the book, the sashes between;
    // the book's two counter groups keep a gap between them.
    wxSize book = PaneMinimum(bookPanel);
    const int countersBorder = 2 * 2;
    book.x = std::max(book.x, countersSizer->GetMinSize().x + countersBorder +
                                  2 * bookPanel->GetCharWidth() +
                                  (bookPanel->GetSize().x - bookPanel->GetClientSize().x));
    const wxSize lists = PaneMinimum(listsPanel);
    const wxSize current = PaneMinimum(currentPanel);
    const wxSize listsArea(lists.x + listsSplitter->GetSashSize() + current.x,
                           std::max(lists.y, current.y));
    const wxSize client(std::max(book.x, listsArea.x),
                        book.y + mainSplitter->GetSashSize() + listsArea.y);
    listsPanel->SetMinSize(lists);
    currentPanel->SetMinSize(current);
    bookPanel->SetMinSize(wxSize(client.x, book.y));
    if (wxWindow* area = mainSplitter->GetWindow2()) area->SetMinSize(listsArea);
    // With the frame and menu bar around the client area.
    const wxSize outer = client + (GetSize() - GetClientSize());
    const wxSize minimum(std::max(280, outer.x), std::max(240, outer.y));
    if (GetMinSize() != minimum) SetSizeHints(minimum, wxDefaultSize);
}

void frmTDEdit::OnFrameMove(wxMoveEvent& event)
{
    event.Skip();
    // The frame's place as the window system has it, where wxWidgets took
    // the client area's: the configuration keeps the frame's, whatever
    // dialog the window manager framed before. A maximized frame loses its
    // border: its place is the window manager's.
    wxPoint origin;
    if (!IsMaximized() && !IsIconized() && !IsFullScreen() && FrameOriginOnScreen(*this, origin)) {
        // On a scaled screen a border of an odd number of device pixels is
        // rounded differently by the toolkit and the window system.
        const int slack = GetContentScaleFactor() > 1.0 ? 1 : 0;
        if (std::abs(origin.x - m_x) > slack || std::abs(origin.y - m_y) > slack) {
            m_x = origin.x;
            m_y = origin.y;
        }
    }
    KeepNormalRect();
}

void frmTDEdit::KeepNormalRect()
{
    if (IsMaximized()) {
        maximizedClientSize = GetClientSize();
        return;
    }
    // Not while a frame that became known is around the outer size, nor
    // while a restored window still has its maximized size.
    if (IsIconized() || IsFullScreen() || !OuterSizeSettled() || RestorePending()) return;
    maximizedClientSize = wxDefaultSize;
    normalRect = GetRect();
    normalClientHeight = GetClientSize().y;
}

void frmTDEdit::OnPanelSize(wxSizeEvent& event)
{
    QueueFitListsColumn();
    event.Skip();
}

void frmTDEdit::OnNewClick(wxCommandEvent&)
{
    (void)ClearAll();  // cancelled, or the save failed and said so: the book stays
}

void frmTDEdit::OnQuitClick(wxCommandEvent&) { Close(false); }
