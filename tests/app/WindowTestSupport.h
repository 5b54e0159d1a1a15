// The window test harness. One main (WindowTestMain.cpp) starts the
// libraries and wxWidgets once, with the program's application object, an
// active event loop and a configuration folder inside the build tree; the
// tests then drive frames and dialogs through their handlers.
//
// - MessageBoxScript answers every message box from a queue and records
//   what was asked; a box without a queued answer fails the test.
// - PumpUntil runs the event loop (timers, queued events, idle time and
//   delayed destruction) until a condition holds or the time is up.
// - SaveScreenshot writes what the screen shows of a window to
//   screenshots/<test>-<window>.png in the build tree.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

class wxListCtrl;
class wxWindow;

struct SAskedBox {
    wxString message;
    wxString caption;
    long style;
    wxWindow* parent;
};

class MessageBoxScript {
public:
    // Installs itself as the message-box handler; the destructor restores
    // the default.
    explicit MessageBoxScript(std::deque<int> answers = {});
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void Queue(int answer) { answers.push_back(answer); }
    const std::vector<SAskedBox>& Asked() const { return asked; }
    // The answers not used.
    size_t Left() const { return answers.size(); }

private:
    std::deque<int> answers;
    std::vector<SAskedBox> asked;
};

// True when the condition held before timeoutMs had passed.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Runs the event loop for a while (lets a window be drawn).
void PumpFor(int milliseconds);

// A click on a list's column header as the list control reports it
// (wxEVT_LIST_COL_CLICK with that column), handled by the list.
void ClickListHeader(wxListCtrl* list, int column);

// The PNG's path, empty when it could not be written.
std::string SaveScreenshot(wxWindow* window, const std::string& windowName);

// The configuration folder the test main gives the program (XDG_CONFIG_HOME).
std::string TestConfigHome();
