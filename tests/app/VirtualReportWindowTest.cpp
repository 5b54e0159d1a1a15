// The report list control under Xvfb over a fake provider: attaching and
// the viewer registration, header clicks and the sort arrows (as drawn in
// the header in both directions), the field
// menu, ShowField and HideField, the configuration keys and a round trip
// through a wxFileConfig file, corrupt column groups, row appearance and the
// drop marker.
#include "VirtualReport/FakeViewable.h"
#include "app/WindowTestSupport.h"
#include "wxControls/VirtualReport/ViewImpl.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>

namespace Lumora {
namespace Pellis {
namespace {

// A provider of fields "F0", "F1" ... and cells "r<row>c<field>", built on a
// CViewImpl as the song views are. It records the sorts asked of it.
class FakeProvider : public IVirtualReportDataProviderW {
public:
    FakeProvider(FakeViewable& data, int fields, int rows) : view(this), fields(fields), rows(rows)
    {
        view.Observe(&data);
    }
    virtual ~FakeProvider() = default;

    void BeginUpdate(bool propagate) override { view.BeginUpdate(propagate); }
    void EndUpdate(bool propagate) override { view.EndUpdate(propagate); }
    void Update(bool propagate) override { view.Update(propagate); }
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnUpdate() override {}
    void OnViewableDestroyed(IViewable*) override {}
    void SetViewer(IViewer* newViewer) override
    {
        IViewer* old = viewer;
        viewer = nullptr;
        if (old) view.RemoveViewer(old);
        viewer = newViewer;
        view.AddViewer(newViewer);
    }
    int GetFieldCount() override { return fields; }
    const char* GetFieldTitle(int) override { return nullptr; }
    int GetRowCount() override { return rows; }
    int GetRowIndex(IVirtualRow* row) override
    {
        return row && row->GetIndex() >= 0 && row->GetIndex() < rows ? row->GetIndex() : -1;
    }
    bool GetRowColours(IVirtualRow* row, int, int* fontStyle, unsigned long* textColour) override
    {
        const auto found = colours.find(row ? row->GetIndex() : -1);
        if (found == colours.end()) return false;
        *fontStyle = found->second.first;
        *textColour = found->second.second;
        return true;
    }
    const char* GetCellText(IVirtualRow*, int) override { return nullptr; }
    void SortByField(int position, bool ascending) override
    {
        sorts.emplace_back(position, ascending);
    }
    const wchar_t* GetFieldTitleW(int position) override
    {
        text = title ? title(position) : L"F" + std::to_wstring(position);
        return text.c_str();
    }
    const wchar_t* GetCellTextW(IVirtualRow* row, int position) override
    {
        text = cell ? cell(row->GetIndex(), position)
                    : L"r" + std::to_wstring(row->GetIndex()) + L"c" + std::to_wstring(position);
        return text.c_str();
    }

    CViewImpl view;
    IViewer* viewer = nullptr;
    int fields;
    int rows;
    std::vector<std::pair<int, bool>> sorts;
    std::map<int, std::pair<int, unsigned long>> colours;  // row: style, colour value
    // Other titles and cells than "F<field>" and "r<row>c<field>".
    std::function<std::wstring(int field)> title;
    std::function<std::wstring(int row, int field)> cell;
    std::wstring text;
};

// The control with its notifications counted, its popup menus recorded
// instead of shown, and its virtual-list callbacks in reach.
class TestReport : public wxVirtualReport {
public:
    TestReport(wxWindow* parent, long style = wxLC_REPORT)
        : wxVirtualReport(parent, wxID_ANY, wxDefaultPosition, wxSize(600, 300), style)
    {}
    void OnUpdate() override
    {
        ++updates;
        wxVirtualReport::OnUpdate();
    }
    wxItemAttr* Attr(long item) const { return OnGetItemAttr(item); }
    // The generic control's header, where the user drags column edges (its
    // class is private to the library: found among the children by address).
    wxWindow* Header() const
    {
        for (wxWindow* child : GetChildren())
            if (static_cast<const void*>(child) == static_cast<const void*>(m_headerWin))
                return child;
        return nullptr;
    }
    wxString Text(long item, long column) const { return OnGetItemText(item, column); }
    int Image(long item) const { return OnGetItemImage(item); }

    int updates = 0;
    wxMenu* poppedUp = nullptr;

protected:
    bool DoPopupMenu(wxMenu* menu, int, int) override
    {
        poppedUp = menu;
        return true;
    }
};

int ColumnImage(wxListCtrl* list, int column)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    list->GetColumn(column, item);
    return item.GetImage();
}

std::vector<int> ShownFields(const wxVirtualReport* report)
{
    std::vector<int> fields;
    for (int column = 0; column < report->GetColumnCount(); ++column)
        fields.push_back(report->GetColumnMap().GetField(column));
    return fields;
}

std::vector<wxString> Titles(wxListCtrl* list)
{
    std::vector<wxString> titles;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        titles.push_back(item.GetText());
    }
    return titles;
}

void ChooseField(wxVirtualReport* report, int field)
{
    wxCommandEvent event(wxEVT_MENU, report->GetFirstMenuId() + field);
    event.SetEventObject(report);
    report->GetEventHandler()->ProcessEvent(event);
}

bool IsTicked(const wxVirtualReport* report, int field)
{
    return report->GetFieldMenu()->IsChecked(report->GetFirstMenuId() + field);
}

class VirtualReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Report"), wxDefaultPosition, wxSize(640, 360));
        report = new TestReport(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(report, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        ASSERT_TRUE(ShowAndWait(frame));
        provider = std::make_unique<FakeProvider>(data, 22, 40);
    }
    void TearDown() override
    {
        if (report) report->AttachDataProvider(nullptr);
        DestroyAndWait(frame);
    }

    void Attach()
    {
        report->AttachDataProvider(provider.get());
        data.Update();
    }

    // The group written by SaveConfig into a wxFileConfig file, then read
    // back from that file by a fresh config object.
    std::unique_ptr<wxFileConfig> RoundTripFile(const std::function<void(wxFileConfig&)>& write)
    {
        const std::filesystem::path path =
            std::filesystem::path(TestConfigHome()) / "report-roundtrip.ini";
        std::filesystem::remove(path);
        {
            wxFileConfig out(wxEmptyString, wxEmptyString, path.string(), wxEmptyString,
                             wxCONFIG_USE_LOCAL_FILE);
            out.SetPath(wxS("/TDFrame/DataList"));
            write(out);
            out.Flush();
        }
        auto in = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path.string(),
                                                 wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        in->SetPath(wxS("/TDFrame/DataList"));
        return in;
    }

    wxFrame* frame = nullptr;
    TestReport* report = nullptr;
    FakeViewable data;
    std::unique_ptr<FakeProvider> provider;
};

TEST_F(VirtualReportTest, AttachingShowsEveryFieldWithTickedMenuAndNoArrow)
{
    EXPECT_EQ(report->GetColumnCount(), 0);
    EXPECT_EQ(report->GetItemCount(), 0);
    EXPECT_TRUE(report->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(report->HasFlag(wxLC_VIRTUAL));
    EXPECT_EQ(report->GetImageList(wxIMAGE_LIST_SMALL), wxVirtualReport::GetSharedImageList());
    Attach();
    ASSERT_EQ(report->GetColumnCount(), 22);
    EXPECT_EQ(report->GetItemCount(), 40);
    const std::vector<wxString> titles = Titles(report);
    for (int field = 0; field < 22; ++field) {
        EXPECT_EQ(titles[field], wxString::Format("F%d", field));
        EXPECT_EQ(ColumnImage(report, field), -1);
        EXPECT_TRUE(IsTicked(report, field));
    }
    EXPECT_EQ(report->GetFieldMenu()->GetMenuItemCount(), 22u);
    EXPECT_TRUE(provider->sorts.empty());
    EXPECT_EQ(report->GetSortColumn(), 0);
    EXPECT_EQ(report->Text(3, 5), "r3c5");
    EXPECT_EQ(report->Image(3), 2);
    // The rows: handles by index, null outside.
    ASSERT_NE(report->GetRow(39), nullptr);
    EXPECT_EQ(report->GetRow(39)->GetIndex(), 39);
    EXPECT_EQ(report->GetRow(39), report->GetRow(39));
    EXPECT_EQ(report->GetRow(40), nullptr);
    EXPECT_EQ(report->GetRow(-1), nullptr);
    EXPECT_EQ(report->GetRow(0)->GetPrevious(), nullptr);
    EXPECT_EQ(report->GetRow(39)->GetNext(), nullptr);
    EXPECT_EQ(report->GetFirstSelected(), nullptr);
    report->GetRow(7)->Select(true);
    report->GetRow(9)->Select(true);
    EXPECT_EQ(report->GetSelectedCount(), 2);
    EXPECT_EQ(report->GetFirstSelected()->GetIndex(), 7);
    EXPECT_EQ(report->GetRow(7)->GetNextSelected()->GetIndex(), 9);
    EXPECT_EQ(report->GetRow(9)->GetNextSelected(), nullptr);
    EXPECT_TRUE(report->GetRow(9)->IsSelected());
    report->SelectAll(true);
    EXPECT_EQ(report->GetSelectedCount(), 40);
    report->SelectAll(false);
    EXPECT_EQ(report->GetSelectedCount(), 0);
}

TEST_F(VirtualReportTest, HeaderClicksSortAndMoveTheArrow)
{
    Attach();
    ClickListHeader(report, 3);
    ASSERT_EQ(provider->sorts.size(), 1u);
    EXPECT_EQ(provider->sorts[0], std::make_pair(3, true));
    EXPECT_EQ(ColumnImage(report, 3), 0);
    ClickListHeader(report, 3);
    EXPECT_EQ(provider->sorts.back(), std::make_pair(3, false));
    EXPECT_EQ(ColumnImage(report, 3), 1);
    EXPECT_FALSE(report->IsSortAscending());
    // Another column starts ascending; the old arrow goes.
    ClickListHeader(report, 7);
    EXPECT_EQ(provider->sorts.back(), std::make_pair(7, true));
    EXPECT_EQ(ColumnImage(report, 3), -1);
    EXPECT_EQ(ColumnImage(report, 7), 0);
    EXPECT_EQ(report->GetSortColumn(), 7);
    // After a hidden field the column's field is sorted, not the index.
    report->HideField(2);
    ClickListHeader(report, 2);
    EXPECT_EQ(provider->sorts.back(), std::make_pair(3, true));
    // A column outside is ignored.
    const size_t sorts = provider->sorts.size();
    ClickListHeader(report, 30);
    report->SetSortIndicator(-1, true);
    EXPECT_EQ(provider->sorts.size(), sorts);
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "sorted"));
}

TEST_F(VirtualReportTest, SortingOffIgnoresClicks)
{
    report->EnableSorting(false);
    Attach();
    EXPECT_EQ(report->GetSortColumn(), -1);
    ClickListHeader(report, 3);
    report->SetSortIndicator(2, true);
    EXPECT_TRUE(provider->sorts.empty());
    for (int column = 0; column < report->GetColumnCount(); ++column)
        EXPECT_EQ(ColumnImage(report, column), -1);

    // Switching it off on an attached control sorts descending by field 0,
    // showing it first, and takes the arrows away.
    report->EnableSorting(true);
    report->HideField(0);
    ClickListHeader(report, 4);
    report->EnableSorting(false);
    EXPECT_EQ(report->FieldToColumn(0), 0);
    EXPECT_EQ(provider->sorts.back(), std::make_pair(0, false));
    for (int column = 0; column < report->GetColumnCount(); ++column)
        EXPECT_EQ(ColumnImage(report, column), -1);
    EXPECT_EQ(report->GetSortColumn(), -1);
}

TEST_F(VirtualReportTest, FieldMenuHidesAndShowsAndKeepsTheLastColumn)
{
    Attach();
    wxListEvent rightClick(wxEVT_LIST_COL_RIGHT_CLICK, report->GetId());
    rightClick.SetEventObject(report);
    report->GetEventHandler()->ProcessEvent(rightClick);
    EXPECT_EQ(report->poppedUp, report->GetFieldMenu());

    ChooseField(report, 4);
    EXPECT_EQ(report->FieldToColumn(4), -1);
    EXPECT_FALSE(IsTicked(report, 4));
    EXPECT_EQ(report->GetColumnCount(), 21);
    ChooseField(report, 4);
    EXPECT_EQ(report->FieldToColumn(4), 4);
    EXPECT_TRUE(IsTicked(report, 4));

    for (int field = 0; field < 21; ++field) ChooseField(report, field);
    ASSERT_EQ(ShownFields(report), std::vector<int>{21});
    ChooseField(report, 21);
    EXPECT_EQ(ShownFields(report), std::vector<int>{21});
    EXPECT_TRUE(IsTicked(report, 21));
    EXPECT_EQ(Titles(report), std::vector<wxString>{"F21"});
    EXPECT_EQ(report->Text(0, 0), "r0c21");

    // Commands outside the identifiers of the menu and of the sort items
    // (FillHeaderMenus) change nothing and go on to the parent.
    int reachedParent = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++reachedParent; });
    wxCommandEvent stray(wxEVT_MENU, report->GetFirstMenuId() + 2 * 22);
    report->GetEventHandler()->ProcessEvent(stray);
    wxCommandEvent below(wxEVT_MENU, report->GetFirstMenuId() - 1);
    report->GetEventHandler()->ProcessEvent(below);
    EXPECT_EQ(ShownFields(report), std::vector<int>{21});
    EXPECT_EQ(reachedParent, 2);
}

// The labels of a menu's items and the identifiers of those ticked.
std::vector<wxString> ItemLabels(wxMenu* menu, std::vector<int>* ticked = nullptr)
{
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        labels.push_back(item->GetItemLabelText());
        if (ticked && item->IsCheckable() && item->IsChecked()) ticked->push_back(item->GetId());
    }
    return labels;
}

// The header's choices in a menu of the owner's, as a context menu opened
// by the keys holds them: "Sort by" one item per column shown, the sort
// column ticked, sorting as a header click does (again: reversed);
// "Columns" the header menu's items, choosing as it does. Each filling
// starts anew; with sorting off there is nothing to sort by.
TEST_F(VirtualReportTest, HeaderChoicesInAnotherMenuSortAndChooseAsTheHeaderDoes)
{
    constexpr int kSortBy = 1;
    constexpr int kColumns = 2;
    wxMenu context;
    auto* sortBy = new wxMenu;
    auto* columns = new wxMenu;
    context.Append(kSortBy, wxS("Sort by"), sortBy);
    context.Append(kColumns, wxS("Columns"), columns);
    Attach();
    for (int field = 3; field < 22; ++field) report->HideField(field);
    const int first = report->GetFirstMenuId();
    const auto sortItem = [&](const wxString& title) {
        for (wxMenuItem* item : sortBy->GetMenuItems())
            if (item->GetItemLabelText() == title) return item->GetId();
        ADD_FAILURE() << "no sort item " << title;
        return int(wxID_NONE);
    };
    const struct {
        const char* name;
        const char* choose;  // a sort item's title
        std::pair<int, bool> sorted;
    } steps[] = {
        {"a column", "F2", {2, true}},
        {"the same column again", "F2", {2, false}},
        {"once more", "F2", {2, true}},
        {"another column", "F1", {1, true}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        report->FillHeaderMenus(&context, kSortBy, kColumns);
        std::vector<int> ticked;
        EXPECT_EQ(ItemLabels(sortBy, &ticked), (std::vector<wxString>{"F0", "F1", "F2"}));
        ASSERT_EQ(ticked.size(), 1u);
        const int sortField = report->GetColumnMap().GetField(report->GetSortColumn());
        EXPECT_EQ(ticked[0], sortItem(wxString::Format("F%d", sortField)));
        ASSERT_TRUE(sortBy->SendEvent(sortItem(step.choose)));
        EXPECT_EQ(provider->sorts.back(), step.sorted);
        EXPECT_EQ(report->GetSortColumn(), step.sorted.first);
        EXPECT_EQ(ColumnImage(report, step.sorted.first), step.sorted.second ? 0 : 1);
    }
    report->FillHeaderMenus(&context, kSortBy, kColumns);
    std::vector<int> ticked;
    ItemLabels(sortBy, &ticked);
    EXPECT_EQ(ticked, std::vector<int>{sortItem("F1")});

    // Columns: every field, the shown ones ticked; a choice hides or shows
    // as the header menu does, the last column stays.
    std::vector<int> shown;
    ASSERT_EQ(ItemLabels(columns, &shown).size(), 22u);
    EXPECT_EQ(shown, (std::vector<int>{first, first + 1, first + 2}));
    ASSERT_TRUE(columns->SendEvent(first + 1));
    EXPECT_EQ(ShownFields(report), (std::vector<int>{0, 2}));
    EXPECT_FALSE(IsTicked(report, 1));
    report->FillHeaderMenus(&context, kSortBy, kColumns);
    EXPECT_EQ(ItemLabels(sortBy), (std::vector<wxString>{"F0", "F2"}));
    ASSERT_TRUE(columns->SendEvent(first + 7));
    EXPECT_EQ(ShownFields(report), (std::vector<int>{0, 2, 7}));
    for (int field : {0, 2}) ASSERT_TRUE(columns->SendEvent(first + field));
    ASSERT_TRUE(columns->SendEvent(first + 7));
    EXPECT_EQ(ShownFields(report), std::vector<int>{7});

    // Sorting off: nothing to sort by; the columns are still chosen.
    report->EnableSorting(false);
    report->FillHeaderMenus(&context, kSortBy, kColumns);
    EXPECT_EQ(sortBy->GetMenuItemCount(), 0u);
    EXPECT_EQ(columns->GetMenuItemCount(), 22u);
}

TEST_F(VirtualReportTest, ShowAndHideMoveTheSortColumn)
{
    Attach();
    // Columns 1, 3, 5 sorted by column 2 (field 5).
    for (int field = 0; field < 22; ++field) {
        if (field != 1 && field != 3 && field != 5) report->HideField(field);
    }
    ASSERT_EQ(ShownFields(report), (std::vector<int>{1, 3, 5}));
    report->SetSortIndicator(2, true);
    report->HideField(3);
    EXPECT_EQ(ShownFields(report), (std::vector<int>{1, 5}));
    EXPECT_EQ(report->GetSortColumn(), 1);
    EXPECT_EQ(ColumnImage(report, 1), 0);
    EXPECT_EQ(Titles(report), (std::vector<wxString>{"F1", "F5"}));

    report->ShowField(4);
    EXPECT_EQ(ShownFields(report), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(report->GetSortColumn(), 2);
    EXPECT_EQ(ColumnImage(report, 2), 0);
    EXPECT_EQ(Titles(report), (std::vector<wxString>{"F1", "F4", "F5"}));
    EXPECT_TRUE(IsTicked(report, 4));

    // Hiding the sort column sorts ascending by column 0.
    report->SetSortIndicator(1, false);
    report->HideField(4);
    EXPECT_EQ(report->GetSortColumn(), 0);
    EXPECT_TRUE(report->IsSortAscending());
    EXPECT_EQ(provider->sorts.back(), std::make_pair(1, true));
    EXPECT_EQ(ColumnImage(report, 0), 0);

    // Already shown, already hidden, out of range: nothing changes.
    report->ShowField(1);
    report->HideField(3);
    report->ShowField(40);
    report->HideField(-2);
    EXPECT_EQ(ShownFields(report), (std::vector<int>{1, 5}));
}

TEST_F(VirtualReportTest, ViewerRegistrationAcrossAttachReattachAndDestruction)
{
    Attach();
    report->updates = 0;
    data.Update();
    EXPECT_EQ(report->updates, 1);

    wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    report->LoadConfig(&config);
    report->LoadConfig(&config);
    report->updates = 0;
    data.Update();
    EXPECT_EQ(report->updates, 1) << "registered once after re-attaching";
    EXPECT_EQ(provider->viewer, static_cast<IViewer*>(report));

    FakeViewable otherData;
    FakeProvider other(otherData, 3, 2);
    report->AttachDataProvider(&other);
    EXPECT_EQ(provider->viewer, nullptr);
    report->updates = 0;
    data.Update();
    EXPECT_EQ(report->updates, 0) << "the old provider forgot the control";
    otherData.Update();
    EXPECT_EQ(report->updates, 1);

    // Through the widener the narrow provider learns the same.
    report->SetDataProvider(provider.get());
    EXPECT_EQ(other.viewer, nullptr);
    EXPECT_NE(provider->viewer, nullptr);
    report->SetDataProvider(nullptr);
    EXPECT_EQ(provider->viewer, nullptr);
    EXPECT_EQ(report->GetColumnCount(), 0);
    EXPECT_EQ(report->GetItemCount(), 0);
    EXPECT_EQ(report->GetFieldMenu(), nullptr);

    // A destroyed control leaves its provider's viewers.
    report->AttachDataProvider(&other);
    DestroyAndWait(report);
    report = nullptr;
    EXPECT_EQ(other.viewer, nullptr);
    otherData.Update();  // reaches no destroyed control (the sanitizer watches)
}

TEST_F(VirtualReportTest, MenuIdentifiersAreReleased)
{
    // Without releasing, 120 attachments of 300 fields would take more
    // identifiers than the library has to give.
    FakeProvider wide(data, 300, 1);
    for (int round = 0; round < 120; ++round) {
        report->AttachDataProvider(&wide);
        ASSERT_NE(report->GetFirstMenuId(), wxID_NONE);
    }
    report->AttachDataProvider(nullptr);
}

TEST_F(VirtualReportTest, SaveConfigKeys)
{
    Attach();
    for (int field = 0; field < 22; ++field)
        if (field != 0 && field != 2 && field != 5) report->HideField(field);
    report->SetColumnWidth(1, 77);
    report->SetSortIndicator(1, false);
    report->SetBackgroundColour(*wxWHITE);
    report->SetAltBackgroundColour(wxColour(0x10, 0x20, 0x30));
    wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    report->SaveConfig(&config);

    const long fields[] = {0, 2, 5};
    for (int slot = 0; slot < 22; ++slot) {
        SCOPED_TRACE(slot);
        const wxString prefix = wxString::Format("Column.%d.", slot);
        EXPECT_EQ(config.ReadLong(prefix + "Field", -99), slot < 3 ? fields[slot] : -1);
        EXPECT_EQ(config.ReadLong(prefix + "Order", -99), slot < 3 ? slot : -1);
        if (slot >= 3) {
            EXPECT_EQ(config.ReadLong(prefix + "Width", -99), 0);
        }
    }
    EXPECT_EQ(config.ReadLong("Column.1.Width", -99), 77);
    EXPECT_GT(config.ReadLong("Column.0.Width", -99), 0);
    EXPECT_EQ(config.ReadLong("Sort.Column", -99), 1);
    EXPECT_FALSE(config.ReadBool("Sort.Dir", true));
    EXPECT_EQ(config.ReadLong("Color.Background", 0), 0x02FFFFFF);
    EXPECT_EQ(config.ReadLong("Color.AltBackground", 0), 0x02302010);
    EXPECT_FALSE(config.Read("Font", wxString()).empty());
    EXPECT_FALSE(config.Exists("Column.22.Field"));
}

// A width the user set by dragging a column's edge stays through the fit to
// the contents and goes round the configuration marked as the user's; the
// other columns fit their contents, also those whose widths a file of an
// older run holds without the mark.
TEST_F(VirtualReportTest, WidthsTheUserDraggedStayThroughTheFitAndTheFile)
{
    Attach();
    for (int column = 0; column < 3; ++column) report->SetColumnWidth(column, 150);
    wxWindow* header = report->Header();
    ASSERT_NE(header, nullptr);
    // The user drags the right edge of column 1 (at x 300) 40 pixels on.
    // The pointer goes where the window manager placed the frame; each step
    // of the drag is waited for until the column took it (a loaded machine
    // delivers the motion later than the event loop first settles), and the
    // button goes up only after the last one.
    ASSERT_TRUE(ShownOnScreen(frame));
    const wxPoint edge = header->ClientToScreen(wxPoint(300, header->GetClientSize().y / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(edge);
    PumpUntilSettled();
    mouse.MouseDown();
    PumpUntilSettled();
    for (const int step : {20, 40}) {
        mouse.MouseMove(edge + wxPoint(step, 0));
        ASSERT_TRUE(PumpUntil([&] { return report->GetColumnWidth(1) == 150 + step; }))
            << step << ": " << report->GetColumnWidth(1);
    }
    mouse.MouseUp();
    PumpUntilSettled();
    ASSERT_EQ(report->GetColumnWidth(1), 190);
    EXPECT_TRUE(report->IsColumnWidthSetByUser(1));
    EXPECT_FALSE(report->IsColumnWidthSetByUser(0));

    report->FitColumnsToContents();
    EXPECT_EQ(report->GetColumnWidth(1), 190);
    EXPECT_LT(report->GetColumnWidth(0), 150);
    EXPECT_GE(report->GetColumnWidth(0), report->GetTextExtent(wxS("r0c0")).x);

    std::unique_ptr<wxFileConfig> file =
        RoundTripFile([&](wxFileConfig& out) { report->SaveConfig(&out); });
    for (int slot = 0; slot < 22; ++slot)
        EXPECT_EQ(file->ReadLong(wxString::Format("Column.%d.WidthSet", slot), -99),
                  slot == 1 ? 1 : 0)
            << slot;
    EXPECT_EQ(file->ReadLong("Column.1.Width", -99), 190);

    // Read back: the mark stays with the column; the fit passes it by.
    report->AttachDataProvider(provider.get());
    report->LoadConfig(file.get());
    EXPECT_TRUE(report->IsColumnWidthSetByUser(1));
    EXPECT_FALSE(report->IsColumnWidthSetByUser(0));
    report->SetColumnWidth(0, 150);
    report->FitColumnsToContents();
    EXPECT_EQ(report->GetColumnWidth(1), 190);
    EXPECT_LT(report->GetColumnWidth(0), 150);

    // A column hidden and shown again comes back at the default width: its
    // width is no longer the user's.
    report->HideField(1);
    report->ShowField(1);
    EXPECT_FALSE(report->IsColumnWidthSetByUser(1));

    // A file without the marks (an older run's): every width gives way to
    // the fit.
    wxFileConfig old(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                     wxCONFIG_USE_LOCAL_FILE);
    for (int slot = 0; slot < 22; ++slot) {
        old.Write(wxString::Format("Column.%d.Field", slot), static_cast<long>(slot));
        old.Write(wxString::Format("Column.%d.Width", slot), 150L);
        old.Write(wxString::Format("Column.%d.Order", slot), static_cast<long>(slot));
    }
    report->LoadConfig(&old);
    ASSERT_EQ(report->GetColumnWidth(1), 150);
    report->FitColumnsToContents();
    for (int column = 0; column < report->GetColumnCount(); ++column) {
        EXPECT_FALSE(report->IsColumnWidthSetByUser(column)) << column;
        EXPECT_LT(report->GetColumnWidth(column), 150) << column;
    }
}

TEST_F(VirtualReportTest, LoadConfigRoundTripThroughAFile)
{
    Attach();
    for (int field = 0; field < 22; ++field)
        if (field != 0 && field != 2 && field != 5) report->HideField(field);
    report->SetColumnWidth(0, 55);
    report->SetColumnWidth(2, 91);
    report->SetSortIndicator(2, false);
    report->SetForegroundColour(wxColour(0x11, 0x22, 0x33));
    report->SetBackgroundColour(wxColour(0xF0, 0xF0, 0xE0));
    report->SetAltBackgroundColour(wxColour(0xE0, 0xE8, 0xF0));
    wxFont font = report->GetFont();
    font.SetPointSize(13);
    report->SetFont(font);
    const wxString fontText = report->GetFont().GetNativeFontInfoDesc();
    std::unique_ptr<wxFileConfig> file =
        RoundTripFile([&](wxFileConfig& out) { report->SaveConfig(&out); });

    // A fresh control over the same provider takes it all back.
    report->AttachDataProvider(nullptr);
    report->Destroy();
    report = new TestReport(frame);
    frame->GetSizer()->Add(report, 1, wxEXPAND);
    frame->Layout();
    report->AttachDataProvider(provider.get());
    provider->sorts.clear();
    report->LoadConfig(file.get());
    EXPECT_EQ(ShownFields(report), (std::vector<int>{0, 2, 5}));
    for (int field = 0; field < 22; ++field)
        EXPECT_EQ(IsTicked(report, field), field == 0 || field == 2 || field == 5) << field;
    EXPECT_EQ(report->GetColumnWidth(0), 55);
    EXPECT_EQ(report->GetColumnWidth(2), 91);
    EXPECT_EQ(report->GetSortColumn(), 2);
    EXPECT_FALSE(report->IsSortAscending());
    ASSERT_FALSE(provider->sorts.empty());
    EXPECT_EQ(provider->sorts.back(), std::make_pair(5, false));
    EXPECT_EQ(ColumnImage(report, 2), 1);
    EXPECT_EQ(report->GetForegroundColour(), wxColour(0x11, 0x22, 0x33));
    EXPECT_EQ(report->GetBackgroundColour(), wxColour(0xF0, 0xF0, 0xE0));
    EXPECT_EQ(report->GetAltBackgroundColour(), wxColour(0xE0, 0xE8, 0xF0));
    EXPECT_EQ(report->GetFont().GetNativeFontInfoDesc(), fontText);
    EXPECT_EQ(report->GetFont().GetPointSize(), 13);

    // Writing again gives the same keys.
    std::unique_ptr<wxFileConfig> again =
        RoundTripFile([&](wxFileConfig& out) { report->SaveConfig(&out); });
    for (int slot = 0; slot < 22; ++slot) {
        for (const char* what : {"Field", "Width", "Order"}) {
            const wxString key = wxString::Format("Column.%d.%s", slot, what);
            EXPECT_EQ(again->ReadLong(key, -99), file->ReadLong(key, -99)) << key;
        }
    }
}

TEST_F(VirtualReportTest, CorruptColumnGroupsShowEveryField)
{
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, long>> keys;
    };
    // clang-format off
    const Row rows[] = {
        {"duplicate field",
         {{"Column.0.Field", 2}, {"Column.1.Field", 2}, {"Column.0.Order", 0}, {"Column.1.Order", 1}}},
        {"unordered fields",
         {{"Column.0.Field", 5}, {"Column.1.Field", 2}, {"Column.0.Order", 0}, {"Column.1.Order", 1}}},
        {"field past the fields", {{"Column.0.Field", 22}, {"Column.0.Order", 0}}},
        {"huge field", {{"Column.0.Field", 2000000000}, {"Column.0.Order", 0}}},
        {"negative field", {{"Column.0.Field", -7}, {"Column.0.Order", 0}}},
        {"order repeats a column",
         {{"Column.0.Field", 1}, {"Column.1.Field", 3}, {"Column.0.Order", 1}, {"Column.1.Order", 1}}},
        {"order past the columns",
         {{"Column.0.Field", 1}, {"Column.1.Field", 3}, {"Column.0.Order", 0}, {"Column.1.Order", 2}}},
        {"order keys missing", {{"Column.0.Field", 1}, {"Column.1.Field", 3}}},
        {"one order key missing",
         {{"Column.0.Field", 1}, {"Column.1.Field", 3}, {"Column.0.Order", 0}}},
        {"no keys at all", {}},
    };
    // clang-format on
    Attach();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        for (const auto& [key, value] : row.keys) config.Write(key, value);
        config.Write("Column.0.Width", -12345L);
        config.Write("Sort.Column", 99L);
        report->LoadConfig(&config);
        EXPECT_EQ(report->GetColumnCount(), 22);
        for (int field = 0; field < 22; ++field) {
            EXPECT_EQ(report->FieldToColumn(field), field);
            EXPECT_TRUE(IsTicked(report, field));
        }
        EXPECT_EQ(report->Text(1, 21), "r1c21");
        PumpUntilSettled();
    }
}

TEST_F(VirtualReportTest, ColoursAndFontFromTheConfiguration)
{
    Attach();
    const wxFont before = report->GetFont();
    struct Row {
        const char* name;
        long background;
        wxColour expected;
        const char* font;  // nullptr: no key
    };
    // clang-format off
    const Row rows[] = {
        {"written white", 0x02FFFFFF, *wxWHITE, nullptr},
        {"white without the tag", 16777215, *wxWHITE, ""},
        {"high byte ignored", static_cast<long>(0x7F0000FF), wxColour(255, 0, 0), "Nosuchface Qq 12"},
        {"negative value", -1, *wxWHITE, "!!!"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        config.Write("Color.Background", row.background);
        if (row.font) config.Write("Font", wxString(row.font));
        report->LoadConfig(&config);
        EXPECT_EQ(report->GetBackgroundColour(), row.expected);
        EXPECT_EQ(report->GetFont().GetNativeFontInfoDesc(), before.GetNativeFontInfoDesc());
    }
}

TEST_F(VirtualReportTest, RowParityAndProviderColours)
{
    Attach();
    report->SetBackgroundColour(wxColour(250, 250, 250));
    report->SetAltBackgroundColour(wxColour(230, 240, 250));
    provider->colours[2] = {kFontStyleBold, 0x000000FF};
    provider->colours[3] = {kFontStyleItalic | kFontStyleBold, 0x00FF0000};
    provider->colours[5] = {7, 0x0200FF00};
    struct Row {
        const char* name;
        long item;
        wxColour background;
        wxColour text;
        bool bold;
        bool italic;
    };
    const wxColour plain = report->GetTextColour();
    // clang-format off
    const Row rows[] = {
        {"row 0", 0, wxColour(250, 250, 250), plain, false, false},
        {"row 1", 1, wxColour(230, 240, 250), plain, false, false},
        {"modified even row, bold red", 2, wxColour(250, 250, 250), wxColour(255, 0, 0), true, false},
        {"modified odd row, bold italic blue", 3, wxColour(230, 240, 250), wxColour(0, 0, 255), true,
         true},
        {"unknown style keeps the font, colour applies", 5, wxColour(230, 240, 250),
         wxColour(0, 255, 0), false, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const wxItemAttr* attr = report->Attr(row.item);
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->GetBackgroundColour(), row.background);
        EXPECT_EQ(attr->GetTextColour(), row.text);
        EXPECT_EQ(attr->GetFont().GetWeight() == wxFONTWEIGHT_BOLD, row.bold);
        EXPECT_EQ(attr->GetFont().GetStyle() == wxFONTSTYLE_ITALIC, row.italic);
    }
}

// How many pixels of row y of an image are dark (the marker is drawn in the
// control's black text colour over white rows).
int DarkPixels(const wxImage& image, int x0, int x1, int y)
{
    int dark = 0;
    for (int x = x0; x < x1; ++x)
        if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200) ++dark;
    return dark;
}

TEST_F(VirtualReportTest, DropMarkerPositions)
{
    EXPECT_EQ(report->GetDropMarkerY(), -1);
    report->SetDropMarker(0);
    EXPECT_EQ(report->GetDropMarkerY(), 0) << "empty control";
    Attach();
    PumpUntilSettled();
    // The rows window scrolls by whole rows: the top row starts at its y = 0
    // and row k of the page at k row heights.
    wxRect first;
    wxRect second;
    ASSERT_TRUE(report->GetItemRect(0, first));
    ASSERT_TRUE(report->GetItemRect(1, second));
    const int height = second.y - first.y;
    ASSERT_GT(height, 0);
    struct Row {
        const char* name;
        int marker;
        bool atEnd;       // scrolled to the last row first
        int rowsFromTop;  // the row whose top edge is marked; -1: the last row's bottom
    };
    const Row rows[] = {
        {"top of the first row", 0, false, 0},
        {"top of the second row", 1, false, 1},
        {"top of the fourth row", 3, false, 3},
        {"past the end: bottom of the last row", 40, true, -1},
        {"far past the end", 400, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        report->EnsureVisible(row.atEnd ? 39 : 0);
        PumpUntilSettled();
        const int top = static_cast<int>(report->GetTopItem());
        report->SetDropMarker(row.marker);
        const int expected =
            row.rowsFromTop >= 0 ? (row.marker - top) * height : (39 - top) * height + height - 1;
        EXPECT_EQ(report->GetDropMarkerY(), expected);
    }

    // The line is drawn on the rows: along the top edge of the fourth row,
    // not beside it.
    report->SetBackgroundColour(*wxWHITE);
    report->SetAltBackgroundColour(*wxWHITE);
    report->SetForegroundColour(*wxBLACK);
    report->EnsureVisible(0);
    report->SetDropMarker(3);
    const std::string shot = SaveScreenshot(frame, "drop-marker");
    ASSERT_FALSE(shot.empty());
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString(shot), wxBITMAP_TYPE_PNG));
    const wxWindow* rowsWindow = report->GetRowsWindow();
    const wxPoint origin = rowsWindow->GetScreenPosition() - frame->GetScreenPosition();
    const int width = rowsWindow->GetClientSize().x;
    const int y = origin.y + 3 * height;
    ASSERT_LT(y + 1, image.GetHeight());
    EXPECT_GT(DarkPixels(image, origin.x, origin.x + width, y), width * 9 / 10);
    EXPECT_LT(DarkPixels(image, origin.x, origin.x + width, y - 1), width / 2);
    report->ClearDropMarker();
    EXPECT_EQ(report->GetDropMarkerY(), -1);
}

// The header of column 0 as the screen shows it, from the frame's picture.
wxImage HeaderPicture(wxFrame* frame, wxVirtualReport* report, const std::string& name)
{
    const std::string shot = SaveScreenshot(frame, name);
    wxImage image;
    if (shot.empty() || !image.LoadFile(wxString(shot), wxBITMAP_TYPE_PNG)) return image;
    const wxPoint top = report->GetScreenPosition() - frame->GetScreenPosition();
    const wxPoint rows = report->GetRowsWindow()->GetScreenPosition() - frame->GetScreenPosition();
    const wxRect header(top.x, top.y, report->GetColumnWidth(0), rows.y - top.y);
    if (header.IsEmpty() || !wxRect(image.GetSize()).Contains(header)) return wxImage();
    return image.GetSubImage(header);
}

bool IsDark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160;
}

// Both sort arrows are drawn as clear triangles: where the two pictures of
// the header differ (the arrow), the ascending one is the vertical mirror of
// the descending one, with as many dark pixels.
TEST_F(VirtualReportTest, SortArrowsShowInBothDirections)
{
    Attach();
    report->SetColumnWidth(0, 120);
    report->SetSortIndicator(0, true);
    const wxImage ascending = HeaderPicture(frame, report, "ascending");
    report->SetSortIndicator(0, false);
    const wxImage descending = HeaderPicture(frame, report, "descending");
    ASSERT_TRUE(ascending.IsOk());
    ASSERT_TRUE(descending.IsOk());
    ASSERT_EQ(ascending.GetSize(), descending.GetSize());
    wxRect arrow;
    for (int y = 0; y < ascending.GetHeight(); ++y)
        for (int x = 0; x < ascending.GetWidth(); ++x)
            if (IsDark(ascending, x, y) != IsDark(descending, x, y))
                arrow = arrow.IsEmpty() ? wxRect(x, y, 1, 1) : arrow.Union(wxRect(x, y, 1, 1));
    ASSERT_FALSE(arrow.IsEmpty()) << "the arrow does not change with the direction";
    EXPECT_LE(arrow.width, 16);
    EXPECT_LE(arrow.height, 16);
    int darkUp = 0;
    int darkDown = 0;
    int mirrored = 0;
    for (int y = arrow.GetTop(); y <= arrow.GetBottom(); ++y)
        for (int x = arrow.GetLeft(); x <= arrow.GetRight(); ++x) {
            darkUp += IsDark(ascending, x, y);
            darkDown += IsDark(descending, x, y);
            const int mirrorY = arrow.GetBottom() - (y - arrow.GetTop());
            mirrored += IsDark(ascending, x, y) == IsDark(descending, x, mirrorY);
        }
    EXPECT_EQ(mirrored, arrow.width * arrow.height);
    EXPECT_EQ(darkUp, darkDown);
    // A triangle, not a line: at least half the box is drawn.
    EXPECT_GE(2 * darkUp, arrow.width * arrow.height);
}

// The fit gives every column the width the list's own sizing gives it
// (to its contents with its title) when that sizing measures every row:
// titles wider and narrower than the cells, empty cells and columns, the
// picture in the first column's cells and the sort arrow in a header, a
// bold row, and few columns that leave room at the right.
TEST_F(VirtualReportTest, FitGivesTheListsOwnWidthsOverEveryRow)
{
    struct SCase {
        const char* name;
        int fields;
        int rows;
        int sortColumn;  // -1: none
        std::function<std::wstring(int field)> title;
        std::function<std::wstring(int row, int field)> cell;
    };
    const std::vector<SCase> cases = {
        {"plain cells", 22, 40, -1, nullptr, nullptr},
        {"one wide cell far down, an arrow, long and empty titles", 6, 300, 2,
         [](int field) {
             return field == 1   ? std::wstring(L"A title wider than its cells")
                    : field == 4 ? std::wstring()
                                 : L"F" + std::to_wstring(field);
         },
         [](int row, int field) {
             if (field == 3) return std::wstring();
             if (row == 257 && field != 1) return std::wstring(L"WWWW wide cell WWWW ") + L"\u00e9";
             return std::to_wstring(row * 7 % 13) + (field == 0 ? L"" : L" x");
         }},
        {"few narrow columns", 3, 5, 0, nullptr,
         [](int row, int) { return std::wstring(static_cast<size_t>(row), L'i'); }},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        report->AttachDataProvider(nullptr);
        provider = std::make_unique<FakeProvider>(data, row.fields, row.rows);
        provider->title = row.title;
        provider->cell = row.cell;
        provider->colours[1] = {kFontStyleBold, 0};
        Attach();
        if (row.sortColumn >= 0) report->SetSortIndicator(row.sortColumn, true);
        ASSERT_EQ(report->GetItemCount(), row.rows);

        std::vector<int> expected;
        for (int column = 0; column < report->GetColumnCount(); ++column) {
            report->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
            expected.push_back(report->GetColumnWidth(column));
        }
        for (int column = 0; column < report->GetColumnCount(); ++column)
            report->SetColumnWidth(column, 50);
        report->FitColumnsToContents();
        std::vector<int> fitted;
        for (int column = 0; column < report->GetColumnCount(); ++column)
            fitted.push_back(report->GetColumnWidth(column));
        EXPECT_EQ(fitted, expected);
    }
}

// In a long list, a wide cell far from its top and bottom widens its
// column too (the list's own sizing stops measuring after 20 ms a column).
TEST_F(VirtualReportTest, FitMeasuresEveryRowOfALongList)
{
    const std::wstring wide = L"A cell far down the list, wider than every other";
    constexpr int kRows = 100000;
    report->AttachDataProvider(nullptr);
    provider = std::make_unique<FakeProvider>(data, 2, kRows);
    provider->cell = [&](int row, int) { return row == kRows / 2 ? wide : std::wstring(L"r"); };
    Attach();
    ASSERT_EQ(report->GetItemCount(), kRows);
    report->FitColumnsToContents();
    for (int column = 0; column < 2; ++column)
        EXPECT_GT(report->GetColumnWidth(column), report->GetTextExtent(wide).x) << column;
}

TEST_F(VirtualReportTest, SharedImageListHoldsTheArrows)
{
    wxImageList* images = wxVirtualReport::GetSharedImageList();
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->GetImageCount(), 3);
    int width = 0;
    int height = 0;
    images->GetSize(0, width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    const wxImage up = images->GetBitmap(0).ConvertToImage();
    EXPECT_EQ(wxColour(up.GetRed(6, 4), up.GetGreen(6, 4), up.GetBlue(6, 4)),
              wxColour(0x50, 0x50, 0x50));
    EXPECT_EQ(wxColour(up.GetRed(10, 10), up.GetGreen(10, 10), up.GetBlue(10, 10)),
              wxColour(0x50, 0x50, 0x50));
    EXPECT_TRUE(up.IsTransparent(5, 4));
    // A second control shares the list; it stays while one is alive.
    auto* second = new wxVirtualReport(frame, wxID_ANY);
    EXPECT_EQ(second->GetImageList(wxIMAGE_LIST_SMALL), images);
    DestroyAndWait(second);
    EXPECT_EQ(wxVirtualReport::GetSharedImageList(), images);
}

}  // namespace
}  // namespace Pellis
}  // namespace Lumora
