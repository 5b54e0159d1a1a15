#include "app/WindowTestSupport.h"

#include "app/UiSeams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

#include <algorithm>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

MessageBoxScript::MessageBoxScript(std::deque<int> queued) : answers(std::move(queued))
{
    SetMessageBoxHandler([this](const wxString& message, const wxString& caption, long style,
                                wxWindow* parent) {
        asked.push_back({message, caption, style, parent});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message box: " << message.ToStdString();
            return static_cast<int>(wxCANCEL);
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

MessageBoxScript::~MessageBoxScript()
{
    SetMessageBoxHandler(nullptr);
}

namespace {

void PumpOnce()
{
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// The screen as the X server holds it now, read through GDK (already loaded
// by wxWidgets). wxScreenDC on GTK 3 can hand back a picture of the screen
// from an earlier capture; GDK reads the server's pixels each time. An
// invalid image when the functions are not there.
wxImage CaptureScreenArea(const wxRect& area)
{
    using RootWindow = void* (*)();
    using FromWindow = void* (*)(void*, int, int, int, int);
    using Pixels = unsigned char* (*)(const void*);
    using IntOf = int (*)(const void*);
    using Unref = void (*)(void*);
    const auto root = reinterpret_cast<RootWindow>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    const auto fromWindow = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    const auto pixels = reinterpret_cast<Pixels>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
    const auto rowstride = reinterpret_cast<IntOf>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
    const auto channels = reinterpret_cast<IntOf>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
    const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    if (!root || !fromWindow || !pixels || !rowstride || !channels || !unref)
        return wxImage();
    void* pixbuf = fromWindow(root(), area.x, area.y, area.width, area.height);
    if (!pixbuf)
        return wxImage();
    wxImage image(area.width, area.height);
    const unsigned char* data = pixels(pixbuf);
    const int stride = rowstride(pixbuf);
    const int step = channels(pixbuf);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned char* pixel = data + static_cast<size_t>(y) * stride + x * step;
            image.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
        }
    unref(pixbuf);
    return image;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    wxStopWatch watch;
    for (;;) {
        PumpOnce();
        if (condition())
            return true;
        if (watch.Time() > timeoutMs)
            return false;
        wxMilliSleep(5);
    }
}

void PumpFor(int milliseconds)
{
    wxStopWatch watch;
    while (watch.Time() < milliseconds) {
        PumpOnce();
        wxMilliSleep(5);
    }
}

std::string SaveScreenshot(wxWindow* window, const std::string& windowName)
{
    if (!window || !window->IsShown())
        return {};
    // The capture reads the screen: the window is brought to the front and
    // painted first, so no stale picture of an earlier window is saved.
    window->Raise();
    window->Refresh();
    window->Update();
    // A window that closes itself (the splash on its time-out) may go while
    // the events are pumped; then there is nothing to save.
    wxWeakRef<wxWindow> alive(window);
    PumpFor(200);
    if (!alive || !window->IsShown())
        return {};
    const wxRect area = window->GetScreenRect();
    if (area.IsEmpty())
        return {};
    wxImage image = CaptureScreenArea(area);
    if (!image.IsOk()) {
        wxScreenDC screen;
        wxBitmap bitmap(area.width, area.height);
        {
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
        }
        image = bitmap.ConvertToImage();
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::create_directories("screenshots");
    const std::string path = std::string("screenshots/") + (test ? test->name() : "test") + "-" +
                             windowName + ".png";
    if (!image.SaveFile(path, wxBITMAP_TYPE_PNG))
        return {};
    return path;
}

void ClickListHeader(wxListCtrl* list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.SetEventObject(list);
    event.SetColumn(column);
    list->GetEventHandler()->ProcessEvent(event);
}

std::string TestConfigHome()
{
    const char* home = std::getenv("XDG_CONFIG_HOME");
    return home ? home : "";
}

class ModalActions::Poller : public wxTimer {
public:
    Poller(std::vector<Action> steps, int guard) : actions(std::move(steps)), guardMs(guard)
    {
        watch.Start();
        Start(20);
    }
    size_t Left() const { return actions.size() - next; }

    void Notify() override
    {
        // Dialogs already answered that have left their modal loop are done.
        answered.erase(std::remove_if(answered.begin(), answered.end(),
                                      [](const wxWeakRef<wxDialog>& d) { return !d || !d->IsModal(); }),
                       answered.end());
        wxDialog* top = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal() && dialog->IsShown() && !IsAnswered(dialog))
                top = dialog;
        }
        if (top && next < actions.size()) {
            answered.emplace_back(top);
            // Run from the event loop, not from this timer: an action that
            // opens a nested modal dialog must not block the timer.
            const Action action = actions[next++];
            wxWeakRef<wxDialog> target(top);
            wxTheApp->CallAfter([action, target] {
                if (target)
                    action(target.get());
            });
            return;
        }
        if (top || (watch.Time() > guardMs && AnyModal())) {
            ADD_FAILURE() << "a modal dialog was left without an action; ended as Cancel";
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<wxDialog*>(window);
                if (dialog && dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            }
        }
    }

private:
    bool IsAnswered(const wxDialog* dialog) const
    {
        for (const wxWeakRef<wxDialog>& d : answered)
            if (d.get() == dialog)
                return true;
        return false;
    }
    static bool AnyModal()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal())
                return true;
        }
        return false;
    }

    std::vector<Action> actions;
    size_t next = 0;
    int guardMs;
    wxStopWatch watch;
    std::vector<wxWeakRef<wxDialog>> answered;
};

ModalActions::ModalActions(std::vector<Action> actions, int guardMs)
    : poller(new Poller(std::move(actions), guardMs))
{
}

ModalActions::~ModalActions()
{
    poller->Stop();
    delete poller;
}

size_t ModalActions::Left() const
{
    return poller->Left();
}

int ShowModalWhile(wxDialog* dialog, const std::function<void()>& action, int guardMs)
{
    dialog->CallAfter([action] { action(); });
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
        if (dialog->IsModal())
            dialog->EndModal(-99);
    });
    guard.StartOnce(guardMs);
    return dialog->ShowModal();
}

ModalAction::ModalAction(wxDialog* shown, std::function<void()> run, int timeout)
    : dialog(shown), action(std::move(run)), guard(std::make_unique<wxTimer>()), timeoutMs(timeout)
{
    dialog->Bind(wxEVT_SHOW, &ModalAction::OnShow, this);
    guard->Bind(wxEVT_TIMER, &ModalAction::OnTimer, this);
}

ModalAction::~ModalAction()
{
    guard->Stop();
    dialog->Unbind(wxEVT_SHOW, &ModalAction::OnShow, this);
}

void ModalAction::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown())
        return;
    ++runs;
    guard->StartOnce(timeoutMs);
    std::function<void()> run = action;
    dialog->CallAfter([run] { run(); });
}

void ModalAction::OnTimer(wxTimerEvent&)
{
    if (dialog->IsModal()) {
        ADD_FAILURE() << "a modal dialog was left open";
        dialog->EndModal(kTimedOut);
    }
}

std::filesystem::path MakeTestFolder(const std::string& prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + (test ? test->name() : "test"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void DestroyAndWait(wxWindow* window)
{
    if (!window)
        return;
    wxWeakRef<wxWindow> alive(window);
    window->Destroy();
    PumpUntil([&] { return !alive; });
}

void TickCheckBox(wxWindow* window, int id, bool value)
{
    auto* box = wxDynamicCast(window->FindWindow(id), wxCheckBox);
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    window->GetEventHandler()->ProcessEvent(event);
}
