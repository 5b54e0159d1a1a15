// The filter dialog under Xvfb: the tempo arrows (every step refused by the
// spin button and set by the dialog), the meter codes, reading the criteria,
// "Clear All", the genre and artist lists; and the main window's filter
// command: the dialog made once per window, its tempo range following the
// target, OK and Cancel, the "Filtered:" checkbox and the link with the
// entry dialog.
#include "app/MainMenus.h"
#include "app/SongDialog.h"
#include "app/SongFilter.h"
#include "app/TDEdit.h"
#include "app/TDFilter.h"
#include "app/TDTuneDeckView.h"
#include "app/WindowTestSupport.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <dlfcn.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using Lumora::Ordivo::SingleTDSongStorage;

namespace {

constexpr long kFilterStyle = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX;

frmTDFilter* MakeDialog()
{
    return new frmTDFilter(nullptr, frmTDFilter::ID_FRMTDFILTER, wxS("Filter"), wxDefaultPosition,
                           wxSize(400, 300), kFilterStyle);
}

template <class T>
T* Find(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), T);
}

void Click(wxWindow* dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(event);
}

// One arrow click as the spin button reports it; false when the dialog let
// the spin button step by itself.
bool Arrow(CTempoControl& control, bool up)
{
    wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, control.GetArrows()->GetId());
    event.SetEventObject(control.GetArrows());
    event.SetPosition(up ? 1 : -1);
    control.GetArrows()->GetEventHandler()->ProcessEvent(event);
    return !event.IsAllowed();
}

class FilterDialogTest : public ::testing::Test {
protected:
    void SetUp() override { dialog = MakeDialog(); }
    void TearDown() override { DestroyAndWait(dialog); }
    frmTDFilter* dialog = nullptr;
};

TEST_F(FilterDialogTest, TempoArrowsStepAsTheyShould)
{
    enum EArrow { FromUp, FromDown, ToUp, ToDown };
    struct Row {
        const char* name;
        int minimum, maximum;
        const char* from;  // shown before
        const char* to;
        EArrow arrow;
        const char* fromAfter;
        const char* toAfter;
    };
    const Row rows[] = {
        {"from at -- up gives the lowest tempo", 30, 250, "--", "250", FromUp, "30", "250"},
        {"from at 30 down gives --", 30, 250, "30", "250", FromDown, "--", "250"},
        {"from at -- down stays --", 30, 250, "--", "250", FromDown, "--", "250"},
        {"from 31 down gives 30", 30, 250, "31", "250", FromDown, "30", "250"},
        {"from equal to: from up does nothing", 30, 250, "120", "120", FromUp, "120", "120"},
        {"from equal to: to down does nothing", 30, 250, "120", "120", ToDown, "120", "120"},
        {"from below to steps up", 30, 250, "119", "120", FromUp, "120", "120"},
        {"to at 250 up does nothing", 30, 250, "30", "250", ToUp, "30", "250"},
        {"to at 250 steps up within a range to 300", 30, 300, "30", "250", ToUp, "30", "251"},
        {"to above 250 steps up", 30, 300, "30", "280", ToUp, "30", "281"},
        {"to one below the end steps back up", 30, 300, "30", "299", ToUp, "30", "300"},
        {"to at the end of the range up does nothing", 30, 300, "30", "300", ToUp, "30", "300"},
        {"to above 250 goes down", 30, 300, "30", "280", ToDown, "30", "279"},
        {"from at 250 steps up within a range to 300", 30, 300, "250", "300", FromUp, "251", "300"},
        {"from above 250 steps up", 30, 300, "280", "300", FromUp, "281", "300"},
        {"from at the end of the range up does nothing", 30, 300, "300", "300", FromUp, "300",
         "300"},
        {"to at -- up gives the lowest tempo, from not compared", 30, 250, "--", "--", ToUp, "--",
         "30"},
        {"from 0 up jumps to 30", 0, 250, "0", "250", FromUp, "30", "250"},
        {"to down to -- when from is 0", 0, 250, "0", "30", ToDown, "0", "--"},
        {"to 0 down does nothing", 0, 250, "0", "0", ToDown, "0", "0"},
        {"from 0 down does nothing", 0, 250, "0", "250", FromDown, "0", "250"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->SetTempoRange(row.minimum, row.maximum);
        CTempoControl& from = dialog->GetTempoFrom();
        CTempoControl& to = dialog->GetTempoTo();
        from.GetText()->ChangeValue(row.from);
        to.GetText()->ChangeValue(row.to);
        CTempoControl& clicked = row.arrow == FromUp || row.arrow == FromDown ? from : to;
        EXPECT_TRUE(Arrow(clicked, row.arrow == FromUp || row.arrow == ToUp)) << "not vetoed";
        EXPECT_EQ(from.GetText()->GetValue(), row.fromAfter);
        EXPECT_EQ(to.GetText()->GetValue(), row.toAfter);
        // The spin button never steps by itself; once the click is over it
        // holds the value shown, in the range: "--" as the step below the
        // minimum.
        ASSERT_TRUE(PumpPastTimer(20));
        const wxString shown = clicked.GetText()->GetValue();
        EXPECT_EQ(clicked.GetArrows()->GetValue(), shown == "--" ? row.minimum - 1 : wxAtoi(shown));
        // One below the minimum, so that the window system still steps
        // down from the minimum.
        EXPECT_EQ(clicked.GetArrows()->GetMin(), row.minimum - 1);
        EXPECT_EQ(clicked.GetArrows()->GetMax(), row.maximum);
    }
}

// "--" and any text that is no number read as the minimum; typed numbers
// are held to the range; a new range clamps a shown number, not "--".
TEST_F(FilterDialogTest, TempoTextsReadBackWithinTheRange)
{
    dialog->SetTempoRange(30, 300);
    CTempoControl& from = dialog->GetTempoFrom();
    const struct {
        const char* text;
        int value;
    } cases[] = {{"--", 30},   {"", 30},     {"fast", 30}, {"12", 30},
                 {"120", 120}, {" 96 ", 96}, {"301", 300}, {"99999999999999999999", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        from.GetText()->ChangeValue(c.text);
        EXPECT_EQ(from.GetValue(), c.value);
    }
    from.GetText()->ChangeValue("280");
    dialog->SetTempoRange(30, 250);
    EXPECT_EQ(from.GetText()->GetValue(), "250");
    from.ShowDashes();
    dialog->SetTempoRange(40, 250);
    EXPECT_EQ(from.GetText()->GetValue(), "--");
    EXPECT_EQ(from.GetValue(), 40);
}

TEST_F(FilterDialogTest, MeterItemsGiveTheirCodes)
{
    auto* meter = Find<wxComboBox>(dialog, frmTDFilter::ID_METER_COMBO);
    ASSERT_NE(meter, nullptr);
    ASSERT_EQ(meter->GetCount(), 49u);
    const struct {
        int item;
        const char* text;
        int code;
        // clang-format off
    } cases[] = {{0, "---", 0xFF}, {1, "1/4", 0x20}, {4, "4/4", 0x23}, {16, "16/4", 0x2F},
                 {17, "1/8", 0x30}, {35, "3/16", 0x42}, {48, "16/16", 0x4F}};
    // clang-format on
    TickCheckBox(dialog, frmTDFilter::ID_METER_CHECK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(meter->GetString(c.item), c.text);
        meter->SetSelection(c.item);
        CSongFilter criteria;
        dialog->GetCriteria(criteria);
        EXPECT_TRUE(criteria.meterOn);
        EXPECT_EQ(criteria.meterCode, c.code);
    }
    TickCheckBox(dialog, frmTDFilter::ID_METER_CHECK, false);
    CSongFilter criteria;
    dialog->GetCriteria(criteria);
    EXPECT_FALSE(criteria.meterOn);
}

TEST_F(FilterDialogTest, CriteriaFollowTheTickedRows)
{
    dialog->SetTempoRange(30, 300);
    dialog->SetTempoValues(60, 200);
    dialog->AddGenre(L"Rock");
    // Every row unticked: only the tempo criterion, over the whole range.
    CSongFilter criteria;
    criteria.nameOn = criteria.typeOn = criteria.genreOn = true;
    dialog->GetCriteria(criteria);
    EXPECT_FALSE(criteria.typeOn);
    EXPECT_FALSE(criteria.nameOn);
    EXPECT_FALSE(criteria.genreOn);
    EXPECT_FALSE(criteria.artistOn);
    EXPECT_FALSE(criteria.meterOn);
    EXPECT_TRUE(criteria.tempoOn);
    EXPECT_EQ(criteria.tempoFrom, 30);
    EXPECT_EQ(criteria.tempoTo, 300);

    // A ticked row enables its control and gives it the focus.
    TickCheckBox(dialog, frmTDFilter::ID_TYPE_CHECK);
    auto* type = Find<wxComboBox>(dialog, frmTDFilter::ID_TYPE_COMBO);
    EXPECT_TRUE(type->IsEnabled());
    type->SetSelection(2);
    TickCheckBox(dialog, frmTDFilter::ID_NAME_CHECK);
    Find<wxTextCtrl>(dialog, frmTDFilter::ID_NAME_TEXT)->ChangeValue("love");
    TickCheckBox(dialog, frmTDFilter::ID_GENRE_CHECK);
    Find<wxComboBox>(dialog, frmTDFilter::ID_GENRE_COMBO)->SetSelection(0);
    TickCheckBox(dialog, frmTDFilter::ID_ARTIST_CHECK);
    Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->ChangeValue("typed artist");
    TickCheckBox(dialog, frmTDFilter::ID_TEMPO_CHECK);
    EXPECT_TRUE(dialog->GetTempoFrom().GetText()->IsEnabled());
    EXPECT_TRUE(dialog->GetTempoTo().GetArrows()->IsEnabled());
    dialog->GetCriteria(criteria);
    EXPECT_TRUE(criteria.typeOn);
    EXPECT_EQ(criteria.type, 2);
    EXPECT_TRUE(criteria.nameOn);
    EXPECT_EQ(criteria.name, "love");
    EXPECT_TRUE(criteria.genreOn);
    EXPECT_EQ(criteria.genre, "Rock");
    EXPECT_TRUE(criteria.artistOn);
    EXPECT_EQ(criteria.artist, "typed artist");
    EXPECT_EQ(criteria.tempoFrom, 60);
    EXPECT_EQ(criteria.tempoTo, 200);

    // Unticking disables again.
    TickCheckBox(dialog, frmTDFilter::ID_TEMPO_CHECK, false);
    EXPECT_FALSE(dialog->GetTempoFrom().GetText()->IsEnabled());
    EXPECT_FALSE(dialog->GetTempoTo().GetText()->IsEnabled());
}

TEST_F(FilterDialogTest, ClearAllResetsEveryRow)
{
    dialog->SetTempoRange(30, 250);
    dialog->AddArtist(L"Abba");
    // clang-format off
    const int rowBoxes[] = {frmTDFilter::ID_TYPE_CHECK,   frmTDFilter::ID_NAME_CHECK,
                            frmTDFilter::ID_GENRE_CHECK,  frmTDFilter::ID_ARTIST_CHECK,
                            frmTDFilter::ID_METER_CHECK,  frmTDFilter::ID_TEMPO_CHECK};
    // clang-format on
    for (int id : rowBoxes) TickCheckBox(dialog, id);
    Find<wxComboBox>(dialog, frmTDFilter::ID_TYPE_COMBO)->SetSelection(3);
    Find<wxTextCtrl>(dialog, frmTDFilter::ID_NAME_TEXT)->ChangeValue("x");
    Find<wxComboBox>(dialog, frmTDFilter::ID_GENRE_COMBO)->ChangeValue("Pop");
    Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->SetSelection(0);
    Find<wxComboBox>(dialog, frmTDFilter::ID_METER_COMBO)->SetSelection(7);
    dialog->SetTempoValues(90, 100);

    Click(dialog, wxID_REVERT);
    for (int id : rowBoxes) EXPECT_FALSE(Find<wxCheckBox>(dialog, id)->GetValue()) << id;
    for (int id :
         {frmTDFilter::ID_TYPE_COMBO, frmTDFilter::ID_NAME_TEXT, frmTDFilter::ID_GENRE_COMBO,
          frmTDFilter::ID_ARTIST_COMBO, frmTDFilter::ID_METER_COMBO})
        EXPECT_FALSE(dialog->FindWindow(id)->IsEnabled()) << id;
    EXPECT_FALSE(dialog->GetTempoFrom().GetText()->IsEnabled());
    EXPECT_FALSE(dialog->GetTempoTo().GetArrows()->IsEnabled());
    EXPECT_EQ(Find<wxComboBox>(dialog, frmTDFilter::ID_TYPE_COMBO)->GetSelection(), 0);
    EXPECT_EQ(Find<wxComboBox>(dialog, frmTDFilter::ID_TYPE_COMBO)->GetValue(), "none");
    EXPECT_EQ(Find<wxTextCtrl>(dialog, frmTDFilter::ID_NAME_TEXT)->GetValue(), "");
    EXPECT_EQ(Find<wxComboBox>(dialog, frmTDFilter::ID_GENRE_COMBO)->GetValue(), "");
    EXPECT_EQ(Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->GetValue(), "");
    // The list items stay.
    EXPECT_EQ(Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->GetCount(), 1u);
    EXPECT_EQ(Find<wxComboBox>(dialog, frmTDFilter::ID_METER_COMBO)->GetValue(), "---");
    EXPECT_EQ(dialog->GetTempoFrom().GetText()->GetValue(), "30");
    EXPECT_EQ(dialog->GetTempoTo().GetText()->GetValue(), "250");
}

TEST_F(FilterDialogTest, GenresAndArtistsAreAddedOnceInSortedPlace)
{
    auto* genres = Find<wxComboBox>(dialog, frmTDFilter::ID_GENRE_COMBO);
    auto* artists = Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO);
    dialog->AddGenre(L"rock");
    dialog->AddGenre(L"Blues");
    genres->ChangeValue("typed");
    dialog->AddGenre(L"Rock");  // listed already, ignoring case
    dialog->AddGenre(L"Pop");
    dialog->AddGenre(L"");
    dialog->AddGenre(nullptr);
    ASSERT_EQ(genres->GetCount(), 3u);
    EXPECT_EQ(genres->GetString(0), "Blues");
    EXPECT_EQ(genres->GetString(1), "Pop");
    EXPECT_EQ(genres->GetString(2), "rock");
    EXPECT_EQ(genres->GetValue(), "typed");
    dialog->AddArtist(L"Zappa");
    dialog->AddArtist(L"Abba");
    dialog->AddArtist(L"ABBA");
    ASSERT_EQ(artists->GetCount(), 2u);
    EXPECT_EQ(artists->GetString(0), "Abba");
}

// The dialog's size is its minimum; it grows wider but not taller.
TEST_F(FilterDialogTest, ShowsWithEveryRow)
{
    dialog->SetTempoRange(30, 300);
    dialog->SetTempoValues(30, 300);
    dialog->AddGenre(L"Rock");
    TickCheckBox(dialog, frmTDFilter::ID_GENRE_CHECK);
    Find<wxComboBox>(dialog, frmTDFilter::ID_GENRE_COMBO)->SetSelection(0);
    TickCheckBox(dialog, frmTDFilter::ID_TEMPO_CHECK);
    dialog->GetTempoFrom().ShowDashes();
    EXPECT_EQ(dialog->GetTitle(), "Filter");
    const wxSize start = dialog->GetSize();
    EXPECT_EQ(dialog->GetMinSize(), start);
    EXPECT_EQ(dialog->GetMaxSize().y, start.y);
    dialog->Show(true);
    ASSERT_TRUE(ShownOnScreen(dialog));
    EXPECT_TRUE(LayoutIsSound(dialog));
    EXPECT_TRUE(ScreenshotShowsWindow(dialog, "frmTDFilter"));
    dialog->Hide();
}

// The value controls end as far from the right border as the checkboxes
// start from the left one, and no nearer to it than the lines above and
// below the rows.
TEST_F(FilterDialogTest, FieldsKeepTheMarginOfTheLeftOnTheRight)
{
    dialog->Show(true);
    ASSERT_TRUE(WaitUntilShown(dialog));
    const int width = dialog->GetClientSize().x;
    const auto gapRight = [&](wxWindow* control) {
        return width - control->GetRect().GetRight() - 1;
    };
    int left = width;
    for (int id :
         {frmTDFilter::ID_TYPE_CHECK, frmTDFilter::ID_NAME_CHECK, frmTDFilter::ID_GENRE_CHECK,
          frmTDFilter::ID_ARTIST_CHECK, frmTDFilter::ID_METER_CHECK, frmTDFilter::ID_TEMPO_CHECK})
        left = std::min(left, dialog->FindWindow(id)->GetPosition().x);
    const int lines = gapRight(dialog->FindWindow(frmTDFilter::ID_TOP_LINE));
    EXPECT_GE(left, lines);
    // The rows whose controls reach the end of the row.
    for (wxWindow* control : {dialog->FindWindow(frmTDFilter::ID_TYPE_COMBO),
                              dialog->FindWindow(frmTDFilter::ID_NAME_TEXT),
                              dialog->FindWindow(frmTDFilter::ID_GENRE_COMBO),
                              dialog->FindWindow(frmTDFilter::ID_ARTIST_COMBO),
                              static_cast<wxWindow*>(dialog->GetTempoTo().GetArrows())}) {
        SCOPED_TRACE(control->GetId());
        EXPECT_EQ(gapRight(control), left);
        EXPECT_GE(gapRight(control), lines);
    }
    EXPECT_TRUE(LayoutIsSound(dialog));
    dialog->Hide();
}

// The main window's side of the filter.
class FilterFrame : public frmTDEdit {
public:
    std::shared_ptr<SingleTDSongStorage> Add(const wchar_t* name, int tempo,
                                             const wchar_t* artist = L"")
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, 3, targetBank);
        entry->SetTempo(tempo);
        entry->SetArtist(artist);
        EXPECT_TRUE(songsStore->Add(entry));
        return entry;
    }
    void RefreshViews()
    {
        dataView->Update(true);
        UpdateCounters();
    }
    wxCheckBox* FilterCheck() const { return filterCheck; }
    wxStaticText* Filtered() const { return filteredCountLabel; }
    TDTuneDeckView* DataView() const { return dataView.get(); }
    // The names the book shows, in name order.
    std::vector<std::wstring> Rows() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : dataView->GetRows()) names.push_back(entry->GetName(0));
        std::sort(names.begin(), names.end());
        return names;
    }
};

class FilterCommandTest : public FixtureProductsTest {};

TEST_F(FilterCommandTest, OkFiltersTheBookAndCancelKeepsIt)
{
    auto* frame = CreateMainFrame<FilterFrame>();
    ASSERT_NE(frame, nullptr);
    frame->GetSongsStore()->BeginUpdate();
    frame->Add(L"Silent", 0);
    frame->Add(L"Slow", 60, L"Abba");
    frame->Add(L"Fast", 180, L"Queen");
    frame->GetSongsStore()->EndUpdate();
    frame->RefreshViews();
    ASSERT_EQ(frame->Rows().size(), 3u);
    frmTDFilter* dialog = frame->GetFilterDialog();
    ASSERT_NE(dialog, nullptr);
    {
        // All rows unticked: only the target's tempo range applies, which
        // leaves out the entry without a tempo.
        ModalAction ok(dialog, [&] { Click(dialog, wxID_OK); });
        EXPECT_TRUE(frame->RunFilterDialog());
        EXPECT_EQ(ok.Runs(), 1);
    }
    EXPECT_TRUE(frame->FilterCheck()->GetValue());
    EXPECT_EQ(frame->Rows(), (std::vector<std::wstring>{L"Fast", L"Slow"}));
    EXPECT_EQ(frame->Filtered()->GetLabel(), "2");
    EXPECT_EQ(frame->GetFilter().tempoFrom, 30);
    EXPECT_EQ(frame->GetFilter().tempoTo, 300);

    {
        // Cancel after a change: the filter stays as it was.
        ModalAction cancel(dialog, [&] {
            TickCheckBox(dialog, frmTDFilter::ID_ARTIST_CHECK);
            Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->ChangeValue("queen");
            Click(dialog, wxID_CANCEL);
        });
        EXPECT_FALSE(frame->RunFilterDialog());
    }
    EXPECT_EQ(frame->Rows().size(), 2u);
    EXPECT_FALSE(frame->GetFilter().artistOn);
    // The dialog forgot what Cancel cancelled.
    EXPECT_FALSE(Find<wxCheckBox>(dialog, frmTDFilter::ID_ARTIST_CHECK)->GetValue());
    EXPECT_FALSE(Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->IsEnabled());
    EXPECT_EQ(Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->GetValue(), "");

    {
        // The button and the menu item run the same command; OK applies
        // what the dialog shows: what was last applied.
        ModalAction ok(dialog, [&] {
            TickCheckBox(dialog, frmTDFilter::ID_ARTIST_CHECK);
            Find<wxComboBox>(dialog, frmTDFilter::ID_ARTIST_COMBO)->ChangeValue("queen");
            Click(dialog, wxID_OK);
        });
        wxCommandEvent button(wxEVT_BUTTON, ID_MENU_FILTER);
        frame->GetEventHandler()->ProcessEvent(button);
        EXPECT_EQ(ok.Runs(), 1);
    }
    EXPECT_EQ(frame->Rows(), (std::vector<std::wstring>{L"Fast"}));

    // The checkbox switches the kept criteria off and on again.
    frame->FilterCheck()->SetValue(false);
    wxCommandEvent off(wxEVT_CHECKBOX, ID_FILTER_CHECK);
    off.SetInt(0);
    frame->GetEventHandler()->ProcessEvent(off);
    EXPECT_EQ(frame->Rows().size(), 3u);
    EXPECT_EQ(frame->Filtered()->GetLabel(), "3");
    frame->FilterCheck()->SetValue(true);
    wxCommandEvent on(wxEVT_CHECKBOX, ID_FILTER_CHECK);
    on.SetInt(1);
    frame->GetEventHandler()->ProcessEvent(on);
    EXPECT_EQ(frame->Rows(), (std::vector<std::wstring>{L"Fast"}));
    EXPECT_EQ(frame->Filtered()->GetLabel(), "1");
    {
        ModalAction menu(dialog, [&] { Click(dialog, wxID_CANCEL); });
        wxCommandEvent item(wxEVT_MENU, ID_MENU_FILTER);
        frame->GetEventHandler()->ProcessEvent(item);
        EXPECT_EQ(menu.Runs(), 1);
    }
    frame->Destroy();
}

// Made once while the main window had no place yet, the dialog still opens
// over the middle of the window wherever the window has been moved since.
TEST_F(FilterCommandTest, OpensCentredOverTheMainWindowWhereverItIs)
{
    auto* frame = CreateMainFrame<FilterFrame>();
    ASSERT_NE(frame, nullptr);
    frame->Show();
    ASSERT_TRUE(WaitUntilShown(frame));
    // The window manager has framed the window at its size.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetSize().x >= 500; }));
    frmTDFilter* dialog = frame->GetFilterDialog();
    // Within the window manager's frame: a title bar and a border.
    constexpr int kFrameTolerance = 32;
    const wxRect screen = wxDisplay(0u).GetGeometry();
    for (const wxPoint& place :
         {wxPoint(screen.width - 600, screen.height - 500), wxPoint(150, 400)}) {
        SCOPED_TRACE(place.x);
        // The window manager places the frame around the window: the
        // window ends near the place asked for.
        frame->SetPosition(place);
        const auto near = [&] {
            const wxPoint at = frame->GetPosition();
            return std::abs(at.x - place.x) < kFrameTolerance &&
                   std::abs(at.y - place.y) < kFrameTolerance;
        };
        ASSERT_TRUE(PumpUntil(near))
            << "the window stays at " << frame->GetPosition().x << "," << frame->GetPosition().y;
        PumpUntilSettled();
        const wxRect window = frame->GetScreenRect();
        const wxPoint middle(window.x + window.width / 2, window.y + window.height / 2);
        const auto middleOf = [](const wxRect& r) {
            return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
        };
        wxPoint shown;
        ModalAction ok(dialog, [&] {
            ASSERT_TRUE(WaitForServer(dialog, true));
            // Where the window manager has put it once it is on the screen.
            PumpUntil(
                [&] {
                    const wxPoint at = middleOf(dialog->GetScreenRect());
                    return std::abs(at.x - middle.x) < kFrameTolerance &&
                           std::abs(at.y - middle.y) < kFrameTolerance;
                },
                2000);
            shown = middleOf(dialog->GetScreenRect());
            Click(dialog, wxID_OK);
        });
        EXPECT_TRUE(frame->RunFilterDialog());
        EXPECT_EQ(ok.Runs(), 1);
        EXPECT_NEAR(shown.x, middle.x, kFrameTolerance);
        EXPECT_NEAR(shown.y, middle.y, kFrameTolerance);
    }
    frame->Destroy();
}

// One dialog for the window's life: a target change sets the range again
// but keeps the values, which were set to the range only at creation.
TEST_F(FilterCommandTest, DialogIsMadeOnceAndFollowsTheTarget)
{
    auto* frame = CreateMainFrame<FilterFrame>();
    ASSERT_NE(frame, nullptr);
    frmTDFilter* dialog = frame->GetFilterDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetParent(), frame);
    EXPECT_EQ(dialog->GetId(), frmTDFilter::ID_FRMTDFILTER);
    // "Fixture Gen3": above generation 2, tempos 30 to 300.
    EXPECT_EQ(dialog->GetTempoFrom().GetMin(), 30);
    EXPECT_EQ(dialog->GetTempoTo().GetMax(), 300);
    EXPECT_EQ(dialog->GetTempoFrom().GetText()->GetValue(), "30");
    EXPECT_EQ(dialog->GetTempoTo().GetText()->GetValue(), "300");
    dialog->SetTempoValues(80, 120);

    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
    EXPECT_EQ(frame->GetFilterDialog(), dialog);
    EXPECT_EQ(dialog->GetTempoTo().GetMax(), 250);
    EXPECT_EQ(dialog->GetTempoFrom().GetText()->GetValue(), "80");
    EXPECT_EQ(dialog->GetTempoTo().GetText()->GetValue(), "120");
    frame->Destroy();
}

// The entry dialog hands its genres and artists to the filter dialog when
// they are linked, and every one added later.
TEST_F(FilterCommandTest, EntryDialogFeedsTheNameLists)
{
    auto* frame = CreateMainFrame<FilterFrame>();
    ASSERT_NE(frame, nullptr);
    ISongDialog* entryDialog = frame->GetSongDialog();
    ASSERT_NE(entryDialog, nullptr);
    frmTDFilter* filterDialog = frame->GetFilterDialog();
    auto* artists = Find<wxComboBox>(filterDialog, frmTDFilter::ID_ARTIST_COMBO);
    auto* genres = Find<wxComboBox>(filterDialog, frmTDFilter::ID_GENRE_COMBO);

    entryDialog->AddArtist(L"Queen");
    entryDialog->AddGenre(L"Rock");
    EXPECT_EQ(artists->GetCount(), 1u);
    EXPECT_EQ(genres->GetCount(), 1u);
    // Known to the entry dialog before the link: a new target makes a new
    // entry dialog from the book's entries, which it then links.
    frame->Add(L"Song", 120, L"Abba")->SetGenre(L"Pop");
    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen3")));
    EXPECT_NE(artists->FindString("Abba"), wxNOT_FOUND);
    EXPECT_NE(genres->FindString("Pop"), wxNOT_FOUND);
    EXPECT_NE(artists->FindString("Queen"), wxNOT_FOUND);
    frame->Destroy();
}

// The entries another target cannot keep: those whose performance its
// version cannot load, in store order.
TEST_F(FilterCommandTest, CollectsTheEntriesAnotherTargetCannotKeep)
{
    auto* frame = CreateMainFrame<FilterFrame>();
    ASSERT_NE(frame, nullptr);
    auto first = frame->Add(L"First", 100);
    auto second = frame->Add(L"Second", 100);
    ASSERT_NE(first->GetPerformance(), nullptr);
    auto* products = Lumora::Ordivo::CProductsDB::GetInstance();
    Lumora::Ordivo::CBank* gen2 = frmTDEdit::FindTargetBank(products->FindProduct(L"Fixture Gen2"));
    Lumora::Ordivo::CBank* gen3 = frmTDEdit::FindTargetBank(products->FindProduct(L"Fixture Gen3"));
    ASSERT_NE(gen2, nullptr);
    ASSERT_NE(gen3, nullptr);

    std::vector<std::shared_ptr<SingleTDSongStorage>> out{first};
    frame->CollectUnsupportedSongs(gen2, out);
    EXPECT_EQ(out, (std::vector<std::shared_ptr<SingleTDSongStorage>>{first, second}));
    frame->CollectUnsupportedSongs(gen3, out);
    EXPECT_TRUE(out.empty());
    out.push_back(first);
    frame->CollectUnsupportedSongs(nullptr, out);
    EXPECT_TRUE(out.empty());
    frame->Destroy();
}

// The window system's own arrows: GTK steps its spin button, the dialog
// refuses the step (the button stays where it was) and sets the text.
TEST_F(FilterDialogTest, GtkArrowsAreRefusedAndSetByTheDialog)
{
    // gtk_spin_button_spin(button, GTK_SPIN_STEP_FORWARD (0) or
    // GTK_SPIN_STEP_BACKWARD (1), increment), reached as the screenshot
    // helper reaches GDK: the library is loaded by wxWidgets.
    using Spin = void (*)(void*, int, double);
    const auto spin = reinterpret_cast<Spin>(dlsym(RTLD_DEFAULT, "gtk_spin_button_spin"));
    ASSERT_NE(spin, nullptr);
    dialog->SetTempoRange(30, 250);
    dialog->SetTempoValues(100, 200);
    spin(dialog->GetTempoFrom().GetArrows()->GetHandle(), 0, 1);
    EXPECT_EQ(dialog->GetTempoFrom().GetText()->GetValue(), "101");
    spin(dialog->GetTempoTo().GetArrows()->GetHandle(), 1, 1);
    EXPECT_EQ(dialog->GetTempoTo().GetText()->GetValue(), "199");
    // Once the refusal is done, the spin buttons hold the values shown.
    ASSERT_TRUE(PumpPastTimer(50));
    EXPECT_EQ(dialog->GetTempoFrom().GetArrows()->GetValue(), 101);
    EXPECT_EQ(dialog->GetTempoTo().GetArrows()->GetValue(), 199);
    spin(dialog->GetTempoFrom().GetArrows()->GetHandle(), 0, 1);
    EXPECT_EQ(dialog->GetTempoFrom().GetText()->GetValue(), "102");

    // At the lowest tempo the down arrow still steps: one click down from
    // the minimum shows "--", another leaves it, up from "--" gives the
    // lowest tempo. The spin button holds "--" as the step below it.
    dialog->SetTempoValues(31, 200);
    ASSERT_TRUE(PumpPastTimer(50));
    const struct {
        int direction;  // 0 forward (up), 1 backward (down)
        const char* shown;
        int held;
    } steps[] = {{1, "30", 30}, {1, "--", 29}, {1, "--", 29},
                 {0, "30", 30}, {0, "31", 31}, {1, "30", 30}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        spin(dialog->GetTempoFrom().GetArrows()->GetHandle(), step.direction, 1);
        EXPECT_EQ(dialog->GetTempoFrom().GetText()->GetValue(), step.shown);
        ASSERT_TRUE(PumpPastTimer(50));
        EXPECT_EQ(dialog->GetTempoFrom().GetArrows()->GetValue(), step.held);
    }
}

// What the accessibility bus reads of a tempo field: the spin part's value,
// range and text, as the toolkit's accessible object of it serves them.
struct SBusValue {
    double value = -1;
    double minimum = -1;
    double maximum = -1;
    wxString text;
};
SBusValue BusValueOf(wxWindow* window)
{
    // A GValue, as GLib lays it out: its type and two words of data.
    struct SGValue {
        size_t type;
        uint64_t data[2];
    };
    using Accessible = void* (*)(void*);
    using Read = void (*)(void*, SGValue*);
    using Double = double (*)(const SGValue*);
    using Unset = void (*)(SGValue*);
    const auto accessibleOf =
        reinterpret_cast<Accessible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_accessible"));
    const auto current = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "atk_value_get_current_value"));
    const auto lowest = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "atk_value_get_minimum_value"));
    const auto highest = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "atk_value_get_maximum_value"));
    const auto asDouble = reinterpret_cast<Double>(dlsym(RTLD_DEFAULT, "g_value_get_double"));
    const auto unset = reinterpret_cast<Unset>(dlsym(RTLD_DEFAULT, "g_value_unset"));
    using Text = char* (*)(void*, int, int);
    using Free = void (*)(void*);
    const auto textOf = reinterpret_cast<Text>(dlsym(RTLD_DEFAULT, "atk_text_get_text"));
    const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    SBusValue out;
    if (!accessibleOf || !current || !lowest || !highest || !asDouble || !unset || !textOf ||
        !release)
        return out;
    void* accessible = accessibleOf(window->GetHandle());
    if (!accessible) return out;
    const auto read = [&](Read what, double& into) {
        SGValue value{};
        what(accessible, &value);
        if (value.type == 0) return;
        into = asDouble(&value);
        unset(&value);
    };
    read(current, out.value);
    read(lowest, out.minimum);
    read(highest, out.maximum);
    if (char* text = textOf(accessible, 0, -1)) {
        out.text = wxString::FromUTF8(text);
        release(text);
    }
    return out;
}

// Once Tempo is ticked, "from" and "to" are one Tab stop each; Up and Down
// in a field step it by the arrows' rules and keep the focus there; the
// bus reads each field's value as shown, its range from one below the
// target's minimum (so that the down arrow still steps from it).
TEST_F(FilterDialogTest, TempoFieldsAreOneTabStopEachSteppedByUpAndDown)
{
    dialog->SetTempoRange(30, 300);
    dialog->SetTempoValues(100, 200);
    TickCheckBox(dialog, frmTDFilter::ID_TEMPO_CHECK);
    wxTextCtrl* from = dialog->GetTempoFrom().GetText();
    wxTextCtrl* to = dialog->GetTempoTo().GetText();
    ModalAction keys(dialog, [&] {
        from->SetFocus();
        ASSERT_TRUE(FocusedOnScreen(from));
        struct Step {
            int key;
            wxTextCtrl* field;
            const char* fromShown;
            const char* toShown;
        };
        const Step steps[] = {
            {WXK_UP, from, "101", "200"},     {WXK_DOWN, from, "100", "200"},
            {WXK_DOWN, from, "99", "200"},    {WXK_TAB, to, "99", "200"},
            {WXK_DOWN, to, "99", "199"},      {WXK_UP, to, "99", "200"},
            {WXK_NUMPAD_UP, to, "99", "201"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.key);
            PressKey(step.key);
            EXPECT_EQ(wxWindow::FindFocus(), step.field);
            EXPECT_EQ(from->GetValue(), step.fromShown);
            EXPECT_EQ(to->GetValue(), step.toShown);
        }
        PressKey(WXK_TAB);
        EXPECT_NE(wxWindow::FindFocus(), dialog->GetTempoTo().GetArrows());
        EXPECT_NE(wxWindow::FindFocus(), to);
        for (CTempoControl* field : {&dialog->GetTempoFrom(), &dialog->GetTempoTo()}) {
            const SBusValue bus = BusValueOf(field->GetArrows());
            EXPECT_EQ(bus.value, field->GetValue());
            EXPECT_EQ(bus.minimum, 29);
            EXPECT_EQ(bus.maximum, 300);
        }
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
}

// Up and Down step a tempo field both ways over the whole range of the
// target: "to" steps down from the end of the range and back up; "from"
// steps down to "--" and up from it to the lowest tempo. The bus reads what
// the field shows: while "--" shows, the spin part says "--" and holds the
// step below the minimum, from which Up gives the lowest tempo.
TEST_F(FilterDialogTest, TempoKeysStepBothWaysOverTheRangeAsTheBusReadsThem)
{
    dialog->SetTempoRange(30, 300);
    dialog->SetTempoValues(30, 300);
    TickCheckBox(dialog, frmTDFilter::ID_TEMPO_CHECK);
    CTempoControl& from = dialog->GetTempoFrom();
    CTempoControl& to = dialog->GetTempoTo();
    ModalAction keys(dialog, [&] {
        struct Step {
            CTempoControl* field;
            int key;
            const char* shown;
            double onTheBus;
        };
        const Step steps[] = {
            {&to, WXK_DOWN, "299", 299}, {&to, WXK_UP, "300", 300},   {&to, WXK_UP, "300", 300},
            {&to, WXK_DOWN, "299", 299}, {&to, WXK_DOWN, "298", 298}, {&to, WXK_UP, "299", 299},
            {&from, WXK_DOWN, "--", 29}, {&from, WXK_UP, "30", 30},   {&from, WXK_UP, "31", 31},
            {&from, WXK_DOWN, "30", 30}, {&from, WXK_DOWN, "--", 29}, {&from, WXK_DOWN, "--", 29},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.field == &from ? "from " : "to ") +
                         (step.key == WXK_UP ? "Up to " : "Down to ") + step.shown);
            if (wxWindow::FindFocus() != step.field->GetText()) {
                step.field->GetText()->SetFocus();
                ASSERT_TRUE(FocusedOnScreen(step.field->GetText()));
            }
            PressKey(step.key);
            EXPECT_EQ(step.field->GetText()->GetValue(), step.shown);
            const SBusValue bus = BusValueOf(step.field->GetArrows());
            EXPECT_EQ(bus.value, step.onTheBus);
            EXPECT_EQ(bus.text, step.shown);
        }
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
}

}  // namespace
