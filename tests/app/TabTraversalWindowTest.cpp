// Keyboard users move through every dialog of the program with Tab: the
// focus leaves each control of each dialog (real key presses under the
// window manager). The entry dialog has its own test beside its others.
#include "app/ListMessageBox.h"
#include "app/NameConflict.h"
#include "app/TDAbout.h"
#include "app/TDEdit.h"
#include "app/TDFilter.h"
#include "app/TDPreferences.h"
#include "app/TDRemap.h"
#include "app/TargetDialog.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

namespace {

class TabTraversalTest : public FixtureProductsTest {};

// Shows the dialog modally, presses Tab on each of its controls and ends it.
std::vector<std::string> TrapsOf(wxDialog* dialog, int& tried, int maxPresses)
{
    std::vector<std::string> traps;
    const int result = ShowModalWhile(
        dialog,
        [&] {
            EXPECT_TRUE(ShownOnScreen(dialog));
            EXPECT_TRUE(WaitForServer(dialog, true));
            traps = TabTraps(dialog, &tried, maxPresses);
            dialog->EndModal(wxID_CANCEL);
        },
        60000);
    EXPECT_EQ(result, wxID_CANCEL);
    return traps;
}

}  // namespace

TEST_F(TabTraversalTest, TabLeavesEveryControlOfEveryDialog)
{
    struct SRow {
        const char* name;
        std::function<wxDialog*()> make;
        int minimumControls;  // the controls that take the focus, at least
        int maxPresses;       // a grid moves along its row first
    };
    const SRow rows[] = {
        {"filter",
         [] {
             return new frmTDFilter(nullptr, frmTDFilter::ID_FRMTDFILTER, wxS("Filter"),
                                    wxDefaultPosition, wxSize(400, 300),
                                    wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX);
         },
         4, 1},
        {"preferences",
         [] {
             return new frmTDPreferences(nullptr, ID_PREFERENCES_DIALOG, wxS("Preferences"),
                                         wxDefaultPosition, wxSize(400, 300),
                                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
         },
         4, 1},
        {"remap",
         [] {
             return new frmTDRemap(nullptr, ID_REMAP_DIALOG, wxS("Song Remap"), wxDefaultPosition,
                                   wxDefaultSize,
                                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
         },
         3, 1},
        {"target",
         [] {
             return new dlgTarget(nullptr, dlgTarget::kDialogId, wxS("Target"), wxDefaultPosition,
                                  wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
         },
         2, 1},
        {"name conflict",
         [] {
             return new frmNameConflict(nullptr, ID_NAME_CONFLICT, wxS("Name conflict"),
                                        wxDefaultPosition, wxSize(400, 300),
                                        wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL);
         },
         3, 1},
        {"list message box, list",
         [] {
             auto* box = new ListMessageBox(nullptr);
             box->SetContents(2, wxS("Choose"), wxS("Pick one"), {L"A", L"B", L"C"});
             return box;
         },
         2, 6},
        {"list message box, table",
         [] {
             auto* box = new ListMessageBox(nullptr);
             box->FillGrid(2, wxS("Choose"), wxS("Pick one"), {L"A", L"B", L"C", L"D"}, 2);
             (void)box->SetRow(0, {L"One", L"a", L"b", L"c", L"d"});
             (void)box->SetRow(1, {L"Two", L"e", L"f", L"g", L"h"});
             box->FitTable();
             return box;
         },
         2, 6},
        {"about",
         [] {
             return new frmTDAbout(nullptr, kAboutDialogId,
                                   wxString(L"About ") + kAboutProductTitle, wxDefaultPosition,
                                   wxSize(400, 300), wxCAPTION | wxCLOSE_BOX);
         },
         1, 1},
    };
    // The product database as the main window loads it (the target list).
    frmTDEdit* frame = CreateMainFrame<frmTDEdit>();
    ASSERT_NE(frame, nullptr);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        wxDialog* dialog = row.make();
        int tried = 0;
        const std::vector<std::string> traps = TrapsOf(dialog, tried, row.maxPresses);
        EXPECT_GE(tried, row.minimumControls);
        // A dialog with one control gives it the focus back.
        if (tried > 1) {
            EXPECT_TRUE(traps.empty()) << ::testing::PrintToString(traps);
        }
        DestroyAndWait(dialog);
    }
    DestroyAndWait(frame);
}
