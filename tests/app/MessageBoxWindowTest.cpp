// The message boxes the program shows through its seam, as a user gets them
// under a window manager: at least as wide as their titles need, with the
// message, buttons (side by side in one row), default button and icon asked
// for; Return answers the default button (as MessageBoxScript's
// kPressReturn does), Escape and the close box answer Cancel.
#include "app/ListMessageBox.h"
#include "app/OrdivoApp.h"
#include "app/ScrolledRows.h"
#include "app/setfolder/SetLock.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <unistd.h>

namespace {

// The labels of the window, top to bottom.
std::vector<wxString> Labels(wxWindow* window)
{
    std::vector<std::pair<int, wxString>> found;
    for (wxWindow* child : window->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            found.emplace_back(label->GetScreenPosition().y, label->GetLabel());
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<wxString> labels;
    for (const auto& item : found) labels.push_back(item.second);
    return labels;
}

bool ShowsIcon(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child))
            if (bitmap->GetBitmap().IsOk()) return true;
    return false;
}

// Presses Escape now and then while it lives and no dialog of the program
// is modal: a box that is not a wxDialog of the program (the toolkit's own,
// which runs a loop of its own) ends instead of hanging the test. The
// program's own boxes are left to ModalActions, whose guard never cuts
// short the waits of an action.
class EscapeAfterAWhile : public wxTimer {
public:
    EscapeAfterAWhile() { Start(3000); }
    ~EscapeAfterAWhile() override { Stop(); }
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal()) return;
        }
        ADD_FAILURE() << "the box is not the program's dialog; Escape ends it";
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
    }
};

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override { ResetUiSeamsForTest(); }
};

TEST_F(MessageBoxTest, AsWideAsTheTitleWithTheAskedButtonsAndKeys)
{
    // 0 for the close box.
    constexpr int kCloseBox = 0;
    const wxString appName = wxGetApp().GetAppName();
    struct Row {
        const char* name;
        wxString caption;
        long style;
        int key;
        std::vector<int> buttons;
        int defaultButton;
        int answer;
    };
    const Row rows[] = {
        {"notice, Return",
         appName,
         wxOK | wxICON_INFORMATION,
         WXK_RETURN,
         {wxID_OK},
         wxID_OK,
         wxOK},
        {"failure, Escape",
         appName,
         wxOK | wxICON_EXCLAMATION,
         WXK_ESCAPE,
         {wxID_OK},
         wxID_OK,
         wxCANCEL},
        {"question, Return gives Yes",
         appName,
         wxYES_NO | wxICON_QUESTION,
         WXK_RETURN,
         {wxID_YES, wxID_NO},
         wxID_YES,
         wxYES},
        {"question defaulting to No, Return gives No",
         appName,
         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
         WXK_RETURN,
         {wxID_YES, wxID_NO},
         wxID_NO,
         wxNO},
        {"question with Cancel, Return gives Yes",
         appName,
         wxYES_NO | wxCANCEL | wxICON_QUESTION,
         WXK_RETURN,
         {wxID_YES, wxID_NO, wxID_CANCEL},
         wxID_YES,
         wxYES},
        {"question with Cancel defaulting to No, Return gives No",
         appName,
         wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION,
         WXK_RETURN,
         {wxID_YES, wxID_NO, wxID_CANCEL},
         wxID_NO,
         wxNO},
        {"question, Escape gives Cancel",
         appName,
         wxYES_NO | wxICON_QUESTION,
         WXK_ESCAPE,
         {wxID_YES, wxID_NO},
         wxID_YES,
         wxCANCEL},
        {"question, the close box gives Cancel",
         appName,
         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
         kCloseBox,
         {wxID_YES, wxID_NO},
         wxID_NO,
         wxCANCEL},
        {"question with Cancel, Escape gives Cancel",
         appName,
         wxYES_NO | wxCANCEL | wxICON_QUESTION,
         WXK_ESCAPE,
         {wxID_YES, wxID_NO, wxID_CANCEL},
         wxID_YES,
         wxCANCEL},
        {"a title far longer than the message",
         appName + wxS(" - a caption longer than any message"),
         wxOK | wxICON_ERROR,
         WXK_RETURN,
         {wxID_OK},
         wxID_OK,
         wxOK},
    };
    // The empty lists question: a message narrower than the program's name.
    const wxString message = wxS("1 empty List will be deleted.\r\nDo you want to continue?");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModalActions actions({[&](wxDialog* box) {
            ASSERT_TRUE(ShownOnScreen(box));
            EXPECT_EQ(box->GetTitle(), row.caption);
            EXPECT_TRUE(TitleShowsWhole(box));
            // Each line of the message, and nothing else.
            EXPECT_EQ(Labels(box), (std::vector<wxString>{wxS("1 empty List will be deleted."),
                                                          wxS("Do you want to continue?")}));
            EXPECT_TRUE(ShowsIcon(box));
            int buttons = 0;
            for (wxWindow* child : box->GetChildren())
                if (dynamic_cast<wxButton*>(child)) ++buttons;
            EXPECT_EQ(buttons, static_cast<int>(row.buttons.size()));
            for (int id : row.buttons) EXPECT_NE(box->FindWindow(id), nullptr) << id;
            EXPECT_EQ(box->GetDefaultItem(), box->FindWindow(row.defaultButton));
            EXPECT_TRUE(LayoutIsSound(box));
            EXPECT_TRUE(ButtonsInOneRow(box));
            if (row.key == kCloseBox) {
                box->Close();
                return;
            }
            // A real key goes to the window that has the keyboard.
            ASSERT_TRUE(FocusedOnScreen(box));
            const wxRect area = box->GetScreenRect();
            wxUIActionSimulator keys;
            keys.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
            keys.Char(row.key);
        }});
        EscapeAfterAWhile guard;
        EXPECT_EQ(ShowMessageBox(message, row.caption, row.style, nullptr), row.answer);
        EXPECT_EQ(actions.Left(), 0u);
        // Return gives what the test seam answers for it.
        if (row.key == WXK_RETURN) {
            EXPECT_EQ(row.answer, MessageBoxDefaultAnswer(row.style));
        }
    }
    ModalActions shot({[](wxDialog* box) {
        EXPECT_TRUE(ScreenshotShowsWindow(box, "MessageBox"));
        box->Close();
    }});
    EscapeAfterAWhile guard;
    (void)ShowMessageBox(message, appName, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, nullptr);
}

// Each dialog seam shown once, its handler (or, for the list message box,
// the test) answering at once.
void ShowListMessageBox()
{
    auto* box = new ListMessageBox(nullptr);
    box->SetContents(3, wxS("Title"), wxS("Message"), {L"one"});
    (void)ShowModalWhile(box, [box] { box->EndModal(wxID_OK); });
    box->Destroy();
}
const std::pair<const char*, void (*)()> kDialogs[] = {
    {"message box", [] { (void)ShowMessageBox(wxS("Message"), wxS("Title"), wxOK, nullptr); }},
    {"file chooser",
     [] {
         wxArrayString paths;
         (void)ChooseFiles(SFileChooserRequest(), paths);
     }},
    {"folder chooser",
     [] {
         wxString path;
         (void)ChooseFolder(SFolderChooserRequest(), path);
     }},
    {"font chooser",
     [] {
         wxFont font;
         (void)ChooseFont(nullptr, *wxNORMAL_FONT, font);
     }},
    {"colour chooser",
     [] {
         wxColour colour;
         (void)ChooseColour(nullptr, *wxBLACK, colour);
     }},
    {"font and colour chooser",
     [] {
         wxFont font;
         wxColour colour;
         (void)ChooseFontAndColour(nullptr, *wxNORMAL_FONT, *wxBLACK, font, colour);
     }},
    {"list message box", ShowListMessageBox},
};
size_t shownDialog = 0;

// The texts a shown box holds, in order (one per line of its message).
void CollectTexts(wxWindow* window, std::vector<wxString>& texts)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel());
        CollectTexts(child, texts);
    }
}

// A message one word longer than a row of the box ends its last row with
// the word before it too, not with that word alone ("kept.", "found.");
// every word is shown, each row within the box's room.
TEST_F(MessageBoxTest, LastWordIsNotLeftAloneOnItsRow)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // The room beside the icon of a box of no window, as the box breaks
    // its lines: the work area less the frame, the margins and the icon.
    const int icon = std::max(wxArtProvider::GetSizeHint(wxART_MESSAGE_BOX).x, 48) + 20;
    const int room = WorkAreaOf(nullptr).width - 20 - 2 * 10 - icon;
    for (const char* last : {"kept.", "found."}) {
        SCOPED_TRACE(last);
        // A row as full as short words make it: the last word does not fit.
        wxString row = wxS("The");
        while (dc.GetTextExtent(row + wxS(" ab")).x <= room) row += wxS(" ab");
        const wxString message = row + ' ' + wxString::FromUTF8(last);
        std::vector<wxString> texts;
        ModalActions read({[&](wxDialog* box) {
                              CollectTexts(box, texts);
                              box->EndModal(wxID_OK);
                          }},
                          10000);
        EXPECT_EQ(
            ShowMessageBox(message, wxGetApp().GetAppName(), wxOK | wxICON_INFORMATION, nullptr),
            wxOK);
        EXPECT_EQ(read.Left(), 0u);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_TRUE(texts.back().Contains(' ')) << texts.back();
        EXPECT_EQ(wxJoin(wxArrayString(texts.size(), texts.data()), ' ', '\0'), message);
        for (const wxString& text : texts) EXPECT_LE(dc.GetTextExtent(text).x, room) << text;
    }
}

// A window that takes SET locks, as the main window does: through a file
// system of its own.
class LockHoldingFrame : public wxFrame, public ISetLockHolder {
public:
    LockHoldingFrame() : wxFrame(nullptr, wxID_ANY, wxS("Holder")) {}
    int HeldSetLocks() override { return io.HeldSetLocks(); }
    CLocalSetFolderIO io;
};

// A dialog shown while the lock of a SET is held would keep every other
// editor's save and opening of that SET waiting: each seam reports it as a
// failure of the test that shows it, and only then. A dialog of another
// window than the one that holds the lock (another editor, as another
// process would run it) is no such dialog; one that belongs to no such
// window is reported while any window holds one.
TEST_F(MessageBoxTest, DialogUnderASetLockIsAFailure)
{
    SetMessageBoxHandler([](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
    SetFileChooserHandler([](const SFileChooserRequest&, wxArrayString&) { return wxID_CANCEL; });
    SetFolderChooserHandler([](const SFolderChooserRequest&, wxString&) { return wxID_CANCEL; });
    SetFontChooserHandler([](wxWindow*, const wxFont&, wxFont&) { return false; });
    SetColourChooserHandler([](wxWindow*, const wxColour&, wxColour&) { return false; });
    SetFontColourChooserHandler(
        [](wxWindow*, const wxFont&, const wxColour&, wxFont&, wxColour&) { return false; });
    const std::filesystem::path set =
        std::filesystem::temp_directory_path() / ("tdedit-held-" + std::to_string(getpid()));
    std::filesystem::create_directories(set);
    auto* holder = new LockHoldingFrame();
    auto* other = new LockHoldingFrame();
    for (shownDialog = 0; shownDialog < std::size(kDialogs); ++shownDialog) {
        SCOPED_TRACE(kDialogs[shownDialog].first);
        // Free: nothing is reported (an assertion would fail the test).
        kDialogs[shownDialog].second();
        CSetLock lock;
        ASSERT_EQ(lock.Take(holder->io, wxString::FromUTF8(set.string())).value,
                  CSetLock::ETake::Taken);
        EXPECT_EQ(holder->HeldSetLocks(), 1);
        EXPECT_NONFATAL_FAILURE(kDialogs[shownDialog].second(),
                                "shown while the lock of a SET is held");
        lock.Release();
        EXPECT_EQ(holder->HeldSetLocks(), 0);
    }
    // By the window it belongs to.
    CSetLock lock;
    ASSERT_EQ(lock.Take(holder->io, wxString::FromUTF8(set.string())).value,
              CSetLock::ETake::Taken);
    (void)ShowMessageBox(wxS("Message"), wxS("Title"), wxOK, other);
    EXPECT_NONFATAL_FAILURE((void)ShowMessageBox(wxS("Message"), wxS("Title"), wxOK, holder),
                            "shown while the lock of a SET is held");
    lock.Release();
    holder->Destroy();
    other->Destroy();
    std::filesystem::remove_all(set);
}

}  // namespace
