/*
 * Lets window tests drive real wxWidgets windows on an X display and judge them by what the X
 * server reports as well as by what the program believes. Waiting rests on one pump: PumpUntil and
 * PumpUntilSettled turn the event loop until a condition or quiet is reached, and the checks of
 * showing, size, focus, layout and screenshots are built on them. The Xlib, GDK, GTK and ATK
 * functions are looked up at run time, so a missing one makes a helper report failure or take a
 * fallback instead of breaking the link. Modal dialogs block their caller, so their test actions
 * are queued or started by a timer and run inside the dialog's own loop, with a guard that ends a
 * dialog left open. Windows can vanish while events are pumped, which is why weak references are
 * checked again after the waits.
 */
#include "app/WindowTestSupport.h"

#include "app/TitleBarWidth.h"
#include "app/FirstShow.h"
#include "app/MainMenus.h"
#include "app/MainWindowPlacement.h"
#include "app/ReachableToolBar.h"
#include "app/TDEdit.h"
#include "app/tools/DemoSet.h"
#include "app/UiSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/bitmap.h>
#include <wx/anybutton.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

// Last: its macros (None, Status, Bool) would clash with the names above.
#include <X11/Xlib.h>

// Takes over the program's message boxes for the life of this object: each box is recorded in
// asked and answered from the front of the queue, without a window opening. The handler holds a
// pointer to this object, so the script has to stay where it was built until its destructor runs.
MessageBoxScript::MessageBoxScript(std::deque<int> queued) : answers(std::move(queued))
{
    SetMessageBoxHandler(
        [this](const wxString& message, const wxString& caption, long style, wxWindow* parent) {
            // Recorded before the answer is chosen, so that a box nobody expected is found in
            // asked as well.
            asked.push_back({message, caption, style, parent});
            // With the queue used up the test fails but the box still gets Cancel, so the code
            // that asked can carry on instead of blocking the run.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected message box: " << message.ToStdString();
                return static_cast<int>(wxCANCEL);
            }
            const int answer = answers.front();
            answers.pop_front();
            // kPressReturn stands for whichever button the style makes the default; other queued
            // values are handed back as they are.
            return answer == kPressReturn ? MessageBoxDefaultAnswer(style) : answer;
        });
}

// Clears the handler, which would otherwise call into a destroyed object. Scripts do not stack:
// ending an inner one leaves no handler at all, not that of the outer one.
MessageBoxScript::~MessageBoxScript() { SetMessageBoxHandler(nullptr); }

namespace {

// One round of the event loop; true when an idle handler asks for more.
bool PumpOnce()
{
    // The argument makes a Yield inside another Yield return quietly instead of raising an
    // assertion, which the tests would count as a failure.
    wxTheApp->Yield(true);
    // Calls queued with CallAfter are delivered here, and the modal helpers below depend on them.
    wxTheApp->ProcessPendingEvents();
    return wxTheApp->ProcessIdle();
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
    // clang-format off
    const auto root = reinterpret_cast<RootWindow>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    const auto fromWindow = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    const auto pixels = reinterpret_cast<Pixels>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
    const auto rowstride = reinterpret_cast<IntOf>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
    const auto channels = reinterpret_cast<IntOf>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
    const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    // clang-format on
    if (!root || !fromWindow || !pixels || !rowstride || !channels || !unref) return wxImage();
    // The result is a new pixbuf that belongs to this function, or null when the area could not be
    // read.
    void* pixbuf = fromWindow(root(), area.x, area.y, area.width, area.height);
    if (!pixbuf) return wxImage();
    wxImage image(area.width, area.height);
    const unsigned char* data = pixels(pixbuf);
    const int stride = rowstride(pixbuf);
    const int step = channels(pixbuf);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            // Rows can be padded, so the row start comes from the stride and not from width times
            // channels. With 3 channels, a width of 5 and a stride of 16, the pixel at x 2, y 1
            // begins at byte 16 + 6 = 22. A fourth channel, if there is one, is stepped over.
            const unsigned char* pixel = data + static_cast<size_t>(y) * stride + x * step;
            image.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
        }
    // The pixel data belongs to the pixbuf, so it is released after the copy is complete.
    unref(pixbuf);
    return image;
}

}  // namespace

// Pumps first and tests afterwards, so a condition gets at least one round and one check even with
// a time of 0. The time is looked at between rounds: a handler that runs long can push the wait
// past timeoutMs.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    wxStopWatch watch;
    for (;;) {
        PumpOnce();
        if (condition()) return true;
        if (watch.Time() > timeoutMs) return false;
        // Gives the processor to the X server and the window manager, whose work is often what the
        // condition waits for.
        wxMilliSleep(5);
    }
}

namespace {

// Destroying a top-level window in wxWidgets merely schedules it; the object goes in a later idle
// round. Until then the program is not at rest, which is what PumpUntilSettled asks here.
bool DestructionPending()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (wxTheApp->IsScheduledForDestruction(window)) return true;
    return false;
}

}  // namespace

// Waits for quiet rather than for a particular result. False means the program was still busy when
// the time ran out, which several callers accept, since a window that keeps asking for idle time
// never settles.
bool PumpUntilSettled(int timeoutMs)
{
    wxStopWatch watch;
    for (;;) {
        const bool moreIdle = PumpOnce();
        // All four signs must be quiet in the same round: no idle handler wants more, no queued
        // calls, no toolkit events waiting and no window about to be deleted. One of them alone
        // can be quiet while another is about to cause new work.
        if (!moreIdle && !wxTheApp->HasPendingEvents() && !wxTheApp->Pending() &&
            !DestructionPending())
            return true;
        if (watch.Time() > timeoutMs) return false;
        wxMilliSleep(1);
    }
}

namespace {

// The Xlib and GDK functions the helpers below use, looked up once: the
// libraries are loaded with GTK, their headers are not needed.
struct SXlib {
    using DisplayOf = Display* (*)();
    using WindowOf = void* (*)(void*);
    using XidOf = unsigned long (*)(void*);
    using Attributes = int (*)(Display*, Window, XWindowAttributes*);
    using FocusOf = int (*)(Display*, Window*, int*);
    using QueryTree = int (*)(Display*, Window, Window*, Window*, Window**, unsigned*);
    using InternAtom = Atom (*)(Display*, const char*, int);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Translate = int (*)(Display*, Window, Window, int, int, int*, int*, Window*);
    using Free = int (*)(void*);
    using Sync = int (*)(Display*, int);
    using RootOf = Window (*)(Display*);

    // clang-format off
    DisplayOf display = reinterpret_cast<DisplayOf>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    WindowOf windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    XidOf xidOf = reinterpret_cast<XidOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    Attributes attributes = reinterpret_cast<Attributes>(dlsym(RTLD_DEFAULT, "XGetWindowAttributes"));
    FocusOf inputFocus = reinterpret_cast<FocusOf>(dlsym(RTLD_DEFAULT, "XGetInputFocus"));
    QueryTree queryTree = reinterpret_cast<QueryTree>(dlsym(RTLD_DEFAULT, "XQueryTree"));
    InternAtom internAtom = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "XInternAtom"));
    GetProperty getProperty = reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
    Translate translate = reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "XTranslateCoordinates"));
    Free free = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "XFree"));
    Sync sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    RootOf rootOf = reinterpret_cast<RootOf>(dlsym(RTLD_DEFAULT, "XDefaultRootWindow"));
    // clang-format on

    bool Usable() const
    {
        // The pointers are tested before display() is called, so the call is made through a valid
        // pointer. inputFocus is not among them: ServerFocusIn, its one user, tests it itself.
        return display && windowOf && xidOf && attributes && queryTree && internAtom &&
               getProperty && translate && free && sync && rootOf && display();
    }
    // The X window of a wxWidgets window; 0 when it has none (yet).
    Window Xid(wxWindow* window) const
    {
        // The handle is the GTK widget, which gets its GDK window when it is realized. Callers
        // therefore treat 0 as "not on the server yet" and not as an error.
        if (!Usable() || !window || !window->GetHandle()) return 0;
        void* gdkWindow = windowOf(window->GetHandle());
        return gdkWindow ? xidOf(gdkWindow) : 0;
    }
    // The 32-bit values of a window property of the type (XA_CARDINAL,
    // XA_WINDOW); empty when it is not set.
    std::vector<long> Values(Window window, const char* name, Atom kind) const
    {
        // Reads at most 16 values. Xlib hands back 32-bit properties as an array of long even
        // where long has 64 bits, hence the cast to long and not to a 32-bit type.
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (getProperty(display(), window, internAtom(display(), name, 0), 0, 16, 0, kind, &type,
                        &format, &count, &after, &data) == 0 &&
            data && format == 32)
            values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        // Xlib can allocate the buffer even if the type or format is not the one wanted, so it is
        // released whether or not its values were used.
        if (data) free(data);
        return values;
    }
    // A text property (UTF-8 or Latin-1) as its bytes; empty when not set.
    std::string Text(Window window, const char* name) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string text;
        constexpr Atom kAnyType = 0;
        // The length is counted in units of four bytes, so at most 4096 bytes of the text are
        // read. Any type is accepted because titles may be stored as UTF-8 or as a plain string.
        if (getProperty(display(), window, internAtom(display(), name, 0), 0, 1024, 0, kAnyType,
                        &type, &format, &count, &after, &data) == 0 &&
            data && format == 8)
            text.assign(reinterpret_cast<char*>(data), count);
        if (data) free(data);
        return text;
    }
    std::vector<long> Cardinals(Window window, const char* name) const
    {
        return Values(window, name, 6);  // XA_CARDINAL
    }
    std::vector<long> Windows(Window window, const char* name) const
    {
        return Values(window, name, 33);  // XA_WINDOW
    }
};

const SXlib& Xlib()
{
    // The lookup happens once, at the first call. The display itself is not stored: display() is
    // asked at each use.
    static const SXlib functions;
    return functions;
}

// While it lives, X errors (a window of another program destroyed while it
// is looked at) are ignored instead of reported by GDK.
class XErrorTrap {
public:
    // Lives as long as the calls it covers, so that an early return ends the trap too. Without a
    // default GDK display both ends do nothing.
    XErrorTrap()
    {
        if (display && push) push(display);
    }
    ~XErrorTrap()
    {
        // Errors of the requests made under the trap are dropped even when the server's answer
        // arrives after this point, so no round trip is needed here.
        if (display && pop) pop(display);
    }
    // Pushes and pops have to pair up; a copy would pop a second time.
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

private:
    using DisplayOf = void* (*)();
    using Trap = void (*)(void*);
    // clang-format off
    const Trap push = reinterpret_cast<Trap>(dlsym(RTLD_DEFAULT, "gdk_x11_display_error_trap_push"));
    const Trap pop = reinterpret_cast<Trap>(dlsym(RTLD_DEFAULT, "gdk_x11_display_error_trap_pop_ignored"));
    // clang-format on
    void* const display = DefaultDisplay();

    static void* DefaultDisplay()
    {
        const auto get =
            reinterpret_cast<DisplayOf>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
        return get ? get() : nullptr;
    }
};

// A round trip to the X server: every event that the server made before
// (from a simulated key, say) is in the program's queue afterwards.
void SyncWithServer()
{
    // The 0 keeps the received events in the queue. A 1 would throw away the very events the
    // callers go on to pump.
    if (Xlib().Usable()) Xlib().sync(Xlib().display(), 0);
}

// The window manager has taken the X window into a frame of its own and
// published the frame's borders.
bool Framed(Window xid)
{
    // Two signs are needed together: a parent other than the root shows that the window was put
    // into a frame, and the four extents show that the frame's measures can be used. Between the
    // two moments a position worked out from the extents would be wrong.
    const SXlib& x = Xlib();
    if (!xid || !x.Usable()) return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!x.queryTree(x.display(), xid, &root, &parent, &children, &count)) return false;
    // The query is made for the parent, but Xlib allocates the list of children all the same.
    if (children) x.free(children);
    return parent != root && x.Cardinals(xid, "_NET_FRAME_EXTENTS").size() == 4;
}

bool Framed(wxWindow* window) { return Framed(Xlib().Xid(window)); }

// The X windows under window whose _NET_WM_PID is pid and whose title holds
// the text, depth first.
void FindWindows(Window window, long pid, const std::string& text, std::vector<Window>& out)
{
    // A window is noted before the windows under it, so the first entry of out is the outermost
    // match on the first matching branch. The title needs to contain the text, not to equal it.
    const SXlib& x = Xlib();
    const std::vector<long> owner = x.Cardinals(window, "_NET_WM_PID");
    if (owner.size() == 1 && owner[0] == pid &&
        x.Text(window, "_NET_WM_NAME").find(text) != std::string::npos)
        out.push_back(window);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!x.queryTree(x.display(), window, &root, &parent, &children, &count)) return;
    // Copied so that Xlib's list can be released before the recursion, which would otherwise keep
    // one list per level.
    const std::vector<Window> below(children, children + count);
    if (children) x.free(children);
    for (Window child : below) FindWindows(child, pid, text, out);
}

}  // namespace

// A window manager that follows the EWMH convention announces itself by this property on the root
// window. The main function refuses to run the tests without it, since the waits for frames could
// not succeed.
bool WindowManagerRuns()
{
    const SXlib& x = Xlib();
    return x.Usable() && !x.Windows(x.rootOf(x.display()), "_NET_SUPPORTING_WM_CHECK").empty();
}

// The frame in device pixels, or an empty rectangle when the window is not framed or not viewable.
wxRect FrameOnScreen(wxWindow* window) { return FrameOnScreenOf(Xlib().Xid(window)); }

// Reads the title from the server, so it shows what has arrived there and not what the program
// set. An empty string covers both a window without an X window and one without this property.
std::string TitleOnServer(wxWindow* window)
{
    const Window xid = Xlib().Xid(window);
    return xid ? Xlib().Text(xid, "_NET_WM_NAME") : std::string();
}

// Rounds each of the four numbers by itself, halves away from zero: at scale 1.5 the rectangle
// (3,5 101x50) becomes (5,8 152x75). The far edge can thus differ by a pixel from the scaled far
// edge, which AtFrameOnScreen allows for.
wxRect ToDevice(const wxRect& rect, double scale)
{
    return wxRect(static_cast<int>(std::lround(rect.x * scale)),
                  static_cast<int>(std::lround(rect.y * scale)),
                  static_cast<int>(std::lround(rect.width * scale)),
                  static_cast<int>(std::lround(rect.height * scale)));
}

// Compares the program's rectangle of a top-level window with the frame on the server. The frame
// is written to the caller's variable whatever the result.
bool AtFrameOnScreen(wxWindow* window, wxRect& frame)
{
    frame = FrameOnScreen(window);
    const wxRect rect = window->GetScreenRect();
    const double scale = window->GetContentScaleFactor();
    // Without scaling both sides count the same pixels, so they must agree exactly.
    if (scale == 1.0) return rect == frame;
    // An empty frame means that nothing is on the screen; it must not get as far as the tolerant
    // comparison below.
    if (frame.IsEmpty()) return false;
    // One program pixel covers up to this many device pixels, so rounding can move an edge by that
    // much. At scale 1.5 the position may be off by 2 and the size, which has two edges, by 4.
    const int slack = static_cast<int>(std::ceil(scale));
    const wxRect expected = ToDevice(rect, scale);
    return std::abs(expected.x - frame.x) <= slack && std::abs(expected.y - frame.y) <= slack &&
           std::abs(expected.width - frame.width) <= 2 * slack &&
           std::abs(expected.height - frame.height) <= 2 * slack;
}

// Works out the outer frame from the inner window and the published borders. An inner window of
// 300x200 at (105,130) with borders of 5 left, 5 right, 25 top and 5 bottom gives the frame
// (100,105 310x230). Each step that cannot be completed gives an empty rectangle.
wxRect FrameOnScreenOf(unsigned long xid)
{
    // The window may belong to another program and can go between two of the calls below.
    const XErrorTrap trap;
    const SXlib& x = Xlib();
    if (!xid || !Framed(xid)) return wxRect();
    XWindowAttributes state{};
    // Viewable means that the window and its ancestors are mapped, so a window inside a hidden
    // frame does not count.
    if (!x.attributes(x.display(), xid, &state) || state.map_state != IsViewable) return wxRect();
    int left = 0;
    int top = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, here the frame, so the window's own
    // origin is translated to the root window instead.
    if (!x.translate(x.display(), xid, state.root, 0, 0, &left, &top, &child)) return wxRect();
    // Read anew and checked again, because the property may have changed since Framed looked at
    // it.
    const std::vector<long> extents = x.Cardinals(xid, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4) return wxRect();
    // Left, right, top, bottom.
    return wxRect(left - static_cast<int>(extents[0]), top - static_cast<int>(extents[2]),
                  state.width + static_cast<int>(extents[0] + extents[1]),
                  state.height + static_cast<int>(extents[2] + extents[3]));
}

// Finds a window of another process by its process id and part of its title, for the functions
// that take a bare X window id. The first match of the depth-first walk is returned, 0 when there
// is none.
unsigned long FindProgramWindow(long pid, const std::string& title)
{
    const XErrorTrap trap;
    const SXlib& x = Xlib();
    if (!x.Usable()) return 0;
    std::vector<Window> found;
    FindWindows(x.rootOf(x.display()), pid, title, found);
    return found.empty() ? 0 : found.front();
}

namespace {

using SendEvent = int (*)(Display*, Window, int, long, XEvent*);
// Kept apart from SXlib, so Usable() does not cover it and SendClientMessage has to test it as
// well.
const SendEvent sendEvent = reinterpret_cast<SendEvent>(dlsym(RTLD_DEFAULT, "XSendEvent"));

}  // namespace

namespace {

// Asks the X server to size the X window xid (inside its frame) to size.
bool ResizeXWindow(Window xid, const wxSize& size)
{
    using Resize = int (*)(Display*, Window, unsigned, unsigned);
    static const auto resize = reinterpret_cast<Resize>(dlsym(RTLD_DEFAULT, "XResizeWindow"));
    const XErrorTrap trap;
    const SXlib& x = Xlib();
    // The server rejects a size of zero, and a negative one would turn into a huge number in the
    // casts below: -3 would become 4294967293.
    if (!xid || !x.Usable() || !resize || size.x <= 0 || size.y <= 0) return false;
    resize(x.display(), xid, static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
    // Makes sure the request has reached the server. True still means asked and not done, since
    // the window manager decides on the size; callers wait for the outcome.
    SyncWithServer();
    return true;
}

}  // namespace

// The size is that of the inner window in device pixels, without the frame. The request goes past
// wxWidgets, so the program learns of the new size by an event, as it does when a user drags the
// border.
bool RequestSize(wxWindow* window, const wxSize& size)
{
    return ResizeXWindow(Xlib().Xid(window), size);
}

// The height expected for the upper pane at the start: 200, or less when the lower pane's minimum
// leaves less room. With a client height of 500, a sash of 5 and a lower minimum of 320 the room
// is 175, so 175 is returned; with a minimum of 200 the room is 295 and the result stays 200.
int StartBookHeight(wxWindow* mainWindow)
{
    constexpr int kStartSash = 200;
    const auto* splitter =
        wxDynamicCast(mainWindow->FindWindow(ID_MAIN_SPLITTER), wxSplitterWindow);
    // Without a splitter, or with one that is not split, there is no lower pane to limit the
    // height.
    if (!splitter || !splitter->GetWindow2()) return kStartSash;
    const int room = splitter->GetClientSize().y - splitter->GetSashSize() -
                     splitter->GetWindow2()->GetMinHeight();
    return std::min(kStartSash, room);
}

// The counterpart of FrameOnScreenOf: takes the outer size and asks for the inner one. A wanted
// frame of 310x230 with borders 5, 5, 25 and 5 asks for 300x200. False when the window has no
// frame yet, since the borders are unknown then.
bool RequestFrameSize(unsigned long xid, const wxSize& frame)
{
    const XErrorTrap trap;
    if (!Framed(xid)) return false;
    // Left, right, top, bottom.
    const std::vector<long> extents = Xlib().Cardinals(xid, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4) return false;
    return ResizeXWindow(xid, wxSize(frame.x - static_cast<int>(extents[0] + extents[1]),
                                     frame.y - static_cast<int>(extents[2] + extents[3])));
}

namespace {

// Sends a client message of type with data about window xid: to the root
// window for the window manager (mask), else to the window itself.
bool SendClientMessage(unsigned long xid, const char* type, const std::vector<long>& data,
                       bool toRoot)
{
    const XErrorTrap trap;
    const SXlib& x = Xlib();
    if (!xid || !x.Usable() || !sendEvent) return false;
    // Zeroed, so the data slots that are not filled reach the receiver as 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = x.internAtom(x.display(), type, 0);
    event.xclient.format = 32;
    // A client message of format 32 carries five values; further ones are left out.
    for (size_t k = 0; k < data.size() && k < 5; ++k) event.xclient.data.l[k] = data[k];
    // With these masks the server hands an event on the root window to the window manager, which
    // has asked for such events there. With an empty mask it goes to the program that created the
    // window.
    const long mask = toRoot ? SubstructureRedirectMask | SubstructureNotifyMask : 0;
    if (!sendEvent(x.display(), toRoot ? x.rootOf(x.display()) : xid, 0, mask, &event))
        return false;
    SyncWithServer();
    return true;
}

// The number of a named atom, created if the server does not know it yet. The 0 given without a
// usable display does no harm, since SendClientMessage refuses to send in that case.
long AtomOf(const char* name)
{
    const SXlib& x = Xlib();
    return x.Usable() ? static_cast<long>(x.internAtom(x.display(), name, 0)) : 0;
}

}  // namespace

// Addresses the window manager through the root window, because the maximized state is the
// manager's to change. True means the message was sent; the caller waits for the change.
bool RequestRestore(unsigned long xid)
{
    // _NET_WM_STATE_REMOVE (0) of both maximized states, asked for by a
    // program of the user (1).
    return SendClientMessage(
        xid, "_NET_WM_STATE",
        {0, AtomOf("_NET_WM_STATE_MAXIMIZED_VERT"), AtomOf("_NET_WM_STATE_MAXIMIZED_HORZ"), 1},
        true);
}

// Sends what a window manager sends when the close button of a title bar is pressed. The program
// gets to run its close handling and may refuse, unlike with a destroyed window.
bool RequestClose(unsigned long xid)
{
    // At CurrentTime (0).
    return SendClientMessage(xid, "WM_PROTOCOLS", {AtomOf("WM_DELETE_WINDOW"), 0}, false);
}

::testing::AssertionResult StartupSetOpensOncePlaced(const wxRect& place, bool maximized)
{
    namespace fs = std::filesystem;
    // The placement has to be in the configuration before the main window is created.
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(wxS("/TDFrame/XY0"), static_cast<long>(PackTopLeft(place.x, place.y)));
    config->Write(wxS("/TDFrame/XY1"),
                  static_cast<long>(PackBottomRight(place.x, place.y, place.width, place.height)));
    config->Write(wxS("/TDFrame/Maximized"), maximized ? 1L : 0L);
    // Later windows of the tests are not to open maximized.
    struct SNotMaximized {
        // Runs on each return below, the failures included, so the key does not outlive this
        // function.
        ~SNotMaximized() { wxConfigBase::Get()->DeleteEntry(wxS("/TDFrame/Maximized")); }
    } notMaximized;
    const fs::path folder = MakeTestFolder("startup-placed-");
    const fs::path set = folder / "DEMO.SET";
    std::wstring error;
    if (!demoset::WriteDemoSet(set.wstring(), error))
        return ::testing::AssertionFailure() << "no demo SET: " << fs::path(error).string();
    frmTDEdit* frame = CreateMainFrame<frmTDEdit>();
    if (!frame) return ::testing::AssertionFailure() << "no main window";
    frame->SetStartupFile(wxString((set / "TuneDeck" / "SONGDB.TDD" / "BANK00.TDD").string()));
    bool maximizedWhenOpened = false;
    // Each idle round before the SET is open overwrites the value, so it ends up as the state in
    // the last such round before the opening. Skip() lets the window's other idle handlers run,
    // which this one would otherwise cut off.
    frame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (frame->GetSetPath().empty()) maximizedWhenOpened = frame->IsMaximized();
    });
    // In place before the window is shown, so that a message box raised during start-up is
    // recorded and cannot block the wait.
    MessageBoxScript none;
    frame->Show(true);
    const bool opened = PumpUntil([&] { return !frame->GetSetPath().empty(); }, kWindowManagerMs);
    // This and the rectangle are read now because the frame no longer exists after DestroyAndWait.
    // The clean-up comes before the verdicts so that a failure leaves neither the window nor the
    // folder behind.
    const bool ranOut = frame->StartupWaitRanOut();
    const wxRect known = frame->GetScreenRect();
    DestroyAndWait(frame);
    fs::remove_all(folder);
    if (!opened) return ::testing::AssertionFailure() << "the start-up SET was not opened";
    if (ranOut)
        return ::testing::AssertionFailure()
               << "the start-up SET was opened when the wait for the window ran out; the "
                  "program has the window at "
               << Text(known);
    // The verdict rests on the state at the moment of opening, not on the final one: a window that
    // became maximized after the SET was open fails too. The rectangle itself is merely reported.
    if (maximizedWhenOpened != maximized)
        return ::testing::AssertionFailure() << "the start-up SET was opened with the window "
                                             << (maximized ? "not " : "") << "maximized";
    return ::testing::AssertionSuccess();
}

bool ShowAndWait(wxTopLevelWindow* window, int timeoutMs)
{
    MapFirstShowAtOnce(*window);
    window->Show(true);
    return WaitUntilShown(window, timeoutMs);
}

// Writes position and size in one form for the failure messages, such as (60,60 360x240). The
// harness's own test looks for the size part in that form.
std::string Text(const wxRect& r)
{
    // clang-format off
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
    // clang-format on
}

namespace {

// Names a window for messages by class, id and, if it has one, label. The waits call it at their
// start, since the window may be gone when the message is written.
std::string Describe(const wxWindow* window)
{
    wxString text = window->GetClassInfo()->GetClassName();
    text << " " << window->GetId();
    if (!window->GetLabel().empty()) text << " \"" << window->GetLabel() << "\"";
    return text.ToStdString();
}

// The time left of a deadline of timeoutMs that started with the watch.
int Left(const wxStopWatch& watch, int timeoutMs)
{
    // Lets several waits share one deadline. With 3000 allowed and 3200 gone the result is 0 and
    // not -200, and PumpUntil still makes one round with it.
    return static_cast<int>(std::max(0L, timeoutMs - watch.Time()));
}

// Runs the event loop until the condition holds, and still holds once the
// program has taken in every event the X server had sent by then (a late
// configure or focus notification may undo what the condition saw).
bool PumpUntilStable(const std::function<bool()>& condition, int timeoutMs)
{
    // One watch covers all rounds, so a condition that flips back and forth cannot stretch the
    // wait beyond the allowed time by much.
    wxStopWatch watch;
    for (;;) {
        if (!PumpUntil(condition, Left(watch, timeoutMs))) return false;
        SyncWithServer();
        // The result is not used: what counts is whether the condition survived the events, not
        // whether the program came to rest.
        PumpUntilSettled(Left(watch, timeoutMs));
        if (condition()) return true;
        if (watch.Time() > timeoutMs) return false;
    }
}

}  // namespace

::testing::AssertionResult ShownOnScreen(wxWindow* window, int timeoutMs)
{
    using Mapped = int (*)(void*);
    // Optional: if the function is not found, the check below relies on wxWidgets alone.
    static const auto mapped =
        reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    if (!window) return ::testing::AssertionFailure() << "no window to wait for";
    const std::string name = Describe(window);
    wxStopWatch watch;
    // The pumped events can destroy the window, for instance one that closes itself on a time-out.
    // From here on the raw pointer is not to be used without asking this reference.
    wxWeakRef<wxWindow> alive(window);
    const bool onScreen = PumpUntil(
        [&alive] {
            // A vanished window ends the wait at once instead of using up the time; the check
            // after the wait turns it into a failure of its own.
            if (!alive) return true;
            // IsShownOnScreen covers the parents as well, and the toolkit's mapped state shows
            // that the request to show was carried out.
            return alive->IsShownOnScreen() &&
                   (!mapped || !alive->GetHandle() || mapped(alive->GetHandle()));
        },
        timeoutMs);
    if (!alive) return ::testing::AssertionFailure() << name << " went while it was waited for";
    if (!onScreen)
        return ::testing::AssertionFailure()
               << name << " was not mapped by the toolkit within " << timeoutMs << " ms";
    // The window manager frames and places the window a little later: wait
    // until the frame is there and the program's rectangle of the window is
    // the one on the screen.
    wxWeakRef<wxWindow> top(wxGetTopLevelParent(window));
    // From here on the top-level window is looked at, since the window manager frames that one and
    // not the controls inside it. The later waits get what is left of timeoutMs, not the whole of
    // it again.
    if (top) {
        if (!PumpUntil([&] { return !top || Framed(top); }, Left(watch, timeoutMs)))
            return ::testing::AssertionFailure()
                   << name << " was not framed by the window manager within " << timeoutMs << " ms";
        wxRect frame;
        // Needs the stable form of the wait: the two rectangles can agree for a moment and part
        // again when a late configure event arrives.
        if (!PumpUntilStable([&] { return !top || AtFrameOnScreen(top, frame); },
                             Left(watch, timeoutMs)))
            return ::testing::AssertionFailure()
                   << name << " was not placed within " << timeoutMs
                   << " ms: the program has it at " << Text(top->GetScreenRect())
                   << ", the screen at " << Text(FrameOnScreen(top));
    }
    // Settling is waited for as long as the time allows; a window that keeps
    // asking for idle time is still shown.
    PumpUntilSettled(Left(watch, timeoutMs));
    // Asked again because settling pumped further events.
    if (!alive) return ::testing::AssertionFailure() << name << " went while it was waited for";
    return ::testing::AssertionSuccess();
}

// A plain yes or no for ASSERT_TRUE and conditions; ShownOnScreen gives the reason.
bool WaitUntilShown(wxWindow* window, int timeoutMs)
{
    return static_cast<bool>(ShownOnScreen(window, timeoutMs));
}

::testing::AssertionResult SizedOnScreen(wxTopLevelWindow* window, const wxSize& size,
                                         int timeoutMs)
{
    wxStopWatch watch;
    // The showing and the sizing share one time. A failure to show is passed on as it is, so the
    // message names the real cause.
    const ::testing::AssertionResult shown = ShownOnScreen(window, timeoutMs);
    if (!shown) return shown;
    const std::string name = Describe(window);
    wxWeakRef<wxTopLevelWindow> alive(window);
    const bool sized = PumpUntilStable(
        [&] {
            wxRect frame;
            // Both sides are needed: GetSize can report the requested size before the window
            // manager has granted it, and the comparison with the frame shows that the screen
            // agrees. The size is the outer one, in the program's pixels.
            return !alive || (alive->GetSize() == size && AtFrameOnScreen(alive, frame));
        },
        Left(watch, timeoutMs));
    if (!alive) return ::testing::AssertionFailure() << name << " went while it was waited for";
    if (!sized)
        return ::testing::AssertionFailure()
               << name << " did not take the size " << size.x << "x" << size.y << " within "
               << timeoutMs << " ms: the program has it at " << Text(window->GetScreenRect())
               << ", the screen at " << Text(FrameOnScreen(window));
    return ::testing::AssertionSuccess();
}

namespace {

// True when the focus is on the control or on a window inside it, as with controls built from
// several windows. The walk does not stop at a dialog: it goes on to the dialog's owner, so focus
// in a dialog also counts as held by the frame that owns it.
bool Holds(wxWindow* control, wxWindow* focus)
{
    for (wxWindow* w = focus; w; w = w->GetParent())
        if (w == control) return true;
    return false;
}

}  // namespace

::testing::AssertionResult FocusedOnScreen(wxWindow* window, int timeoutMs)
{
    wxStopWatch watch;
    const ::testing::AssertionResult shown = ShownOnScreen(window, timeoutMs);
    if (!shown) return shown;
    const std::string name = Describe(window);
    wxWeakRef<wxWindow> alive(window);
    // Being active is a property of top-level windows, so it is asked of this one while the focus
    // is asked of the window itself.
    wxWeakRef<wxTopLevelWindow> top(wxDynamicCast(wxGetTopLevelParent(window), wxTopLevelWindow));
    if (!top) return ::testing::AssertionFailure() << name << " has no top-level window";
    // The window manager gives the keyboard to a new window as it maps it;
    // a window that did not get it asks for it as a click on it does.
    if (!top->IsActive()) top->Raise();
    // Focus that is already inside the control stays where it is; setting it again could move it
    // from an inner part to the outer one. A top-level window is left to choose its own first
    // control.
    if (!window->IsTopLevel() && !Holds(window, wxWindow::FindFocus())) window->SetFocus();
    // Being active is tested besides the focus because Holds also accepts focus in a dialog owned
    // by the window, during which the window itself is not active.
    const bool focused = PumpUntilStable(
        [&] { return !alive || !top || (top->IsActive() && Holds(alive, wxWindow::FindFocus())); },
        Left(watch, timeoutMs));
    if (!alive || !top)
        return ::testing::AssertionFailure() << name << " went while it was waited for";
    if (!focused) {
        wxWindow* focus = wxWindow::FindFocus();
        return ::testing::AssertionFailure()
               << name << " did not get the keyboard focus within " << timeoutMs
               << " ms: " << (top->IsActive() ? "its window is active" : "its window is not active")
               << ", the focus is on " << (focus ? Describe(focus) : std::string("no window"));
    }
    return ::testing::AssertionSuccess();
}

namespace {

// Asks the server, where IsShown would tell what the program asked for.
bool ServerShows(wxWindow* window) { return ServerShowsXid(Xlib().Xid(window)); }

}  // namespace

// Needs neither a frame nor a final place, which makes it weaker and earlier than FrameOnScreenOf.
// An id of 0 counts as not shown.
bool ServerShowsXid(unsigned long xid)
{
    const SXlib& x = Xlib();
    XWindowAttributes state{};
    return xid && x.Usable() && x.attributes(x.display(), xid, &state) &&
           state.map_state == IsViewable;
}

// Tells whether the server's keyboard focus is on this window or on one inside it, by climbing
// from the focus window towards the root.
bool ServerFocusIn(unsigned long xid)
{
    const SXlib& x = Xlib();
    if (!xid || !x.Usable() || !x.inputFocus) return false;
    Window focus = 0;
    int revert = 0;
    x.inputFocus(x.display(), &focus, &revert);
    // The values 0 and PointerRoot mean "no window" and "whatever is under the pointer"; neither
    // can be asked for a parent, so the climb stops there.
    while (focus > PointerRoot && focus != xid) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!x.queryTree(x.display(), focus, &root, &parent, &children, &count)) return false;
        if (children) x.free(children);
        // A parent that is the root ends the climb with 0, which cannot equal xid since a zero xid
        // was turned away above.
        focus = parent == root ? 0 : parent;
    }
    return focus == xid;
}

// Waits for the server to show the window or, with shown false, to stop showing it; a window
// without an X window counts as not shown. It also returns false when the program does not settle
// in the time left.
bool WaitForServer(wxWindow* window, bool shown, int timeoutMs)
{
    wxStopWatch watch;
    if (!PumpUntil([&] { return ServerShows(window) == shown; }, timeoutMs)) return false;
    return PumpUntilSettled(static_cast<int>(std::max(0L, timeoutMs - watch.Time())));
}

namespace {

// Lists the controls Tab should be able to reach, each parent before its children. A hidden or
// disabled window drops out with everything in it, and dialogs owned by the window are left out.
void CollectFocusable(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        if (child->AcceptsFocusFromKeyboard()) out.push_back(child);
        CollectFocusable(child, out);
    }
}

}  // namespace

// Sends a real key, which goes to whatever has the keyboard, so the caller makes sure of the focus
// first. The sync has to come before the pumping: otherwise the program could look settled before
// the key has arrived.
void PressKey(int key, int modifiers)
{
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    SyncWithServer();
    PumpUntilSettled();
}

// Turns the mouse wheel with the pointer over the window. Negative notches turn it up and positive
// ones down; at counts from the window's corner in the program's pixels, with the default position
// meaning the middle. Of the modifiers, Shift and Control are acted on.
bool RollWheelOver(wxWindow* window, int notches, wxPoint at, int modifiers)
{
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, int, unsigned long);
    static const auto motion =
        reinterpret_cast<Motion>(dlsym(RTLD_DEFAULT, "XTestFakeMotionEvent"));
    static const auto button =
        reinterpret_cast<Button>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    const SXlib& x = Xlib();
    if (!window || !x.Usable() || !motion || !button) return false;
    // The X server counts device pixels.
    const wxRect rect = window->GetScreenRect();
    if (at == wxDefaultPosition) at = wxPoint(rect.width / 2, rect.height / 2);
    // For a window of 200x80 at (100,50) the middle is (200,90), which at scale 2 is the device
    // point (400,180).
    const wxRect device =
        ToDevice(wxRect(rect.GetPosition() + at, wxSize(1, 1)), window->GetContentScaleFactor());
    // The wheel goes to the window under the pointer, so the pointer moves first and the program
    // takes that in before the notches follow. The -1 keeps the pointer's current screen.
    motion(x.display(), -1, device.x, device.y, 0);
    SyncWithServer();
    PumpUntilSettled();
    // The modifier keys go through the same connection as the wheel, so
    // that the server takes them first.
    using Key = int (*)(Display*, unsigned, int, unsigned long);
    using KeyCode = unsigned char (*)(Display*, unsigned long);
    static const auto key = reinterpret_cast<Key>(dlsym(RTLD_DEFAULT, "XTestFakeKeyEvent"));
    static const auto keyCode = reinterpret_cast<KeyCode>(dlsym(RTLD_DEFAULT, "XKeysymToKeycode"));
    // XK_Shift_L and XK_Control_L.
    const std::pair<int, unsigned long> held[] = {{wxMOD_SHIFT, 0xffe1}, {wxMOD_CONTROL, 0xffe3}};
    // Decided before any key goes down, so a refusal leaves none held on the server.
    if (modifiers != wxMOD_NONE && (!key || !keyCode)) return false;
    for (const auto& [modifier, symbol] : held)
        if (modifiers & modifier) key(x.display(), keyCode(x.display(), symbol), 1, 0);
    // Buttons 4 and 5 are the wheel's notches up and down.
    const unsigned wheel = notches < 0 ? 4 : 5;
    // A notch is one press and one release of the wheel's button: -2 notches click button 4 twice.
    for (int n = 0; n < std::abs(notches); ++n) {
        button(x.display(), wheel, 1, 0);
        button(x.display(), wheel, 0, 0);
    }
    // Released again, since the server would otherwise keep the keys down for the input that
    // follows.
    for (const auto& [modifier, symbol] : held)
        if (modifiers & modifier) key(x.display(), keyCode(x.display(), symbol), 0, 0);
    SyncWithServer();
    PumpUntilSettled();
    return true;
}

// Where the toolkit has put a widget, measured from its top-level widget, in a form that also
// suits widgets that are no wxWidgets windows. An empty rectangle stands for a widget that is not
// mapped or cannot be asked.
wxRect WidgetPlace(void* widget)
{
    using Get = int (*)(void*);
    using Pointer = void* (*)(void*);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    static const auto width =
        reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    static const auto height =
        reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    static const auto mapped = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    static const auto top =
        reinterpret_cast<Pointer>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static const auto translate =
        reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
    if (!widget || !width || !height || !mapped || !top || !translate || !mapped(widget))
        return wxRect();
    wxPoint place;
    // Translates the widget's own corner; the widths and heights need no translation.
    if (!translate(widget, top(widget), 0, 0, &place.x, &place.y)) return wxRect();
    return wxRect(place, wxSize(width(widget), height(widget)));
}

::testing::AssertionResult ButtonsInOneRow(wxWindow* window)
{
    // Looks at the shown buttons that are direct children of the window. Without such buttons it
    // succeeds with an empty message.
    std::vector<wxRect> places;
    std::string found;
    for (wxWindow* child : window->GetChildren()) {
        if (!dynamic_cast<wxButton*>(child) || !child->IsShown()) continue;
        places.push_back(WidgetPlace(child->GetHandle()));
        found += " \"" + child->GetLabel().ToStdString() + "\" at " + Text(places.back());
    }
    // Children come in the order of their creation, so they are put in order from left to right
    // before neighbours are compared.
    std::sort(places.begin(), places.end(),
              [](const wxRect& a, const wxRect& b) { return a.x < b.x; });
    for (size_t n = 0; n < places.size(); ++n) {
        if (places[n].IsEmpty()) return ::testing::AssertionFailure() << "not shown:" << found;
        // The tops must be equal and neighbours must not overlap. A button at x 10 and 80 wide has
        // its last pixel at 89, so the next may begin at 90 but not at 89.
        if (places[n].y != places[0].y || (n > 0 && places[n].x < places[n - 1].GetRight() + 1))
            return ::testing::AssertionFailure() << "not in one row:" << found;
    }
    return ::testing::AssertionSuccess() << found;
}

::testing::AssertionResult RoomBesideLabel(wxWindow* button)
{
    // Measured without the mnemonic marks, which are in the label but not drawn as characters. The
    // room asked for is one average character: a text of 60 with characters of 8 needs 68, so 68
    // passes and 67 does not.
    const int label = button->GetTextExtent(wxStripMenuCodes(button->GetLabel())).x;
    const int needed = label + button->GetCharWidth();
    if (button->GetSize().x >= needed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << button->GetLabel() << "\" is " << button->GetSize().x
           << " wide for a label of " << label << " (" << needed << " with room)";
}

// Puts the focus on each control in turn and presses Tab until the focus leaves it, returning
// those it never left within maxPresses. The number of controls really tried goes to tried, which
// may be null; a caller needs it to tell "no traps" from "nothing tested".
std::vector<std::string> TabTraps(wxWindow* window, int* tried, int maxPresses)
{
    std::vector<wxWindow*> controls;
    CollectFocusable(window, controls);
    std::vector<std::string> traps;
    int took = 0;
    // Real keys go to the window that has the keyboard.
    const ::testing::AssertionResult focused = FocusedOnScreen(window);
    if (!focused) {
        ADD_FAILURE() << "no Tab pressed: " << focused.message();
        // With no controls left the loop is skipped: keys sent now would land in some other
        // window.
        controls.clear();
    }
    for (wxWindow* control : controls) {
        control->SetFocus();
        PumpUntilSettled();
        // A control that hands the focus to a part of itself is not tried as a whole; the part is
        // in the list in its own right if it takes the keyboard.
        if (wxWindow::FindFocus() != control) continue;
        ++took;
        bool left = false;
        for (int press = 0; press < maxPresses && !left; ++press) {
            PressKey(WXK_TAB);
            // The toolkit's focus too: the program learns of no move between
            // the parts of a control that are no windows of its own (the
            // tools of a tool bar).
            left = !Holds(control, wxWindow::FindFocus()) ||
                   !WidgetBelongsTo(FocusedWidget(control), control);
        }
        if (!left)
            traps.push_back(wxString(control->GetClassInfo()->GetClassName()).ToStdString() + " " +
                            std::to_string(control->GetId()) + " \"" +
                            control->GetLabel().ToStdString() + "\"");
    }
    if (tried) *tried = took;
    return traps;
}

// Pumps until a timer of this length, started now, has really been delivered, which a mere sleep
// would not show. The time allowed comes on top of the timer's own: 600 with 5000 allowed waits up
// to 5600 ms.
bool PumpPastTimer(int milliseconds, int timeoutMs)
{
    bool fired = false;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&fired](wxTimerEvent&) { fired = true; });
    probe.StartOnce(milliseconds);
    return PumpUntil([&fired] { return fired; }, milliseconds + timeoutMs);
}

wxImage CaptureArea(const wxRect& area)
{
    // GDK is tried first; the screen DC is the fallback for when its functions are missing or the
    // read fails.
    wxImage image = CaptureScreenArea(area);
    if (image.IsOk()) return image;
    wxScreenDC screen;
    wxBitmap bitmap(area.width, area.height);
    {
        // The inner block ends the memory DC and with it its hold on the bitmap, before the bitmap
        // is converted.
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return bitmap.ConvertToImage();
}

// Counts distinct colours but stops at limit, so the result means "at least" once it equals limit:
// a photograph with a limit of 3 gives 3. The image must be valid.
size_t ColourCount(const wxImage& image, size_t limit)
{
    std::set<unsigned long> colours;
    const unsigned char* data = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    // Each colour is packed into one number, so red 0x12, green 0x34 and blue 0x56 become
    // 0x123456.
    for (size_t i = 0; i < pixels && colours.size() < limit; ++i)
        colours.insert((static_cast<unsigned long>(data[3 * i]) << 16) | (data[3 * i + 1] << 8) |
                       data[3 * i + 2]);
    return colours.size();
}

namespace {

// An invalid picture equals nothing, not even another invalid one. In Screenshot the first capture
// therefore never counts as stable, and at least two are taken.
bool SamePicture(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(),
                       static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// A drawn window shows text and frames: more than a couple of colours.
constexpr size_t kDrawnColours = 3;

}  // namespace

namespace {

// Saves what the screen shows of the window as SaveScreenshot does; the
// path, or empty with why in fault (empty too when the window closed itself
// meanwhile, as the splash does on its time-out: nothing to save).
std::string Screenshot(wxWindow* window, const std::string& windowName, std::string& fault)
{
    if (!window || !window->IsShown()) return {};
    wxWeakRef<wxWindow> alive(window);
    // What the screen shows once the window manager has placed the window.
    const ::testing::AssertionResult shown = ShownOnScreen(window);
    // Asked before the result is looked at, because a window that closed itself is no fault here,
    // while one that failed to appear is.
    if (!alive) return {};
    if (!shown) {
        fault = shown.message();
        return {};
    }
    // The capture reads the screen: the window is brought to the front and
    // painted first, so no stale picture of an earlier window is saved.
    window->Raise();
    window->Refresh();
    window->Update();
    PumpUntilSettled();
    if (!alive || !window->IsShown()) return {};
    const wxRect area = window->GetScreenRect();
    if (area.IsEmpty()) {
        fault = Describe(window) + " has an empty rectangle " + Text(area);
        return {};
    }
    // The picture is taken once the window is drawn: two captures in a row
    // alike and not one flat colour. A window that stays one flat colour is
    // saved as it is when the time is up, for the test to judge.
    wxImage image;
    // The result is not used: when the time runs out the last capture is kept. A window of one
    // flat colour therefore costs the whole wait.
    PumpUntil(
        [&] {
            if (!alive || !window->IsShown()) return true;
            wxImage next = CaptureArea(area);
            const bool stable =
                SamePicture(image, next) && ColourCount(next, kDrawnColours) >= kDrawnColours;
            // Stored after the comparison, so that the next round compares with this capture.
            image = std::move(next);
            return stable;
        },
        kWindowManagerMs);
    if (!alive || !window->IsShown()) return {};
    if (!image.IsOk()) {
        fault = "the screen could not be read at " + Text(area);
        return {};
    }
    // Null outside a running test, in which case the file gets a general name. Inside one, a
    // window named blank is saved as screenshots/ScreenshotCheckWantsTheDrawnWindow-blank.png,
    // below the working directory.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::create_directories("screenshots");
    // clang-format off
    const std::string path = std::string("screenshots/") + (test ? test->name() : "test") + "-" +
                             windowName + ".png";
    // clang-format on
    if (!image.SaveFile(path, wxBITMAP_TYPE_PNG)) {
        fault = path + " could not be written";
        return {};
    }
    return path;
}

}  // namespace

// Fails the test when there was a fault. A window that is not shown or has gone yields an empty
// path without a failure, so callers can tell from the path.
std::string SaveScreenshot(wxWindow* window, const std::string& windowName)
{
    std::string fault;
    const std::string path = Screenshot(window, windowName, fault);
    if (!fault.empty()) ADD_FAILURE() << "no screenshot of " << windowName << ": " << fault;
    return path;
}

::testing::AssertionResult ScreenshotShowsWindow(wxWindow* window, const std::string& windowName)
{
    // Stricter than SaveScreenshot: here a window that is not shown fails the check as well.
    std::string fault;
    const std::string path = Screenshot(window, windowName, fault);
    if (path.empty())
        return ::testing::AssertionFailure()
               << "no screenshot of " << windowName
               << (fault.empty() ? std::string(": the window is not shown") : ": " + fault);
    // Read back from the disk, so that the saved file is judged and not the picture in memory.
    const wxImage image(path, wxBITMAP_TYPE_PNG);
    if (!image.IsOk()) return ::testing::AssertionFailure() << path << " cannot be read back";
    // A difference means that the window changed its size after the capture or that the picture
    // covers another area.
    const wxSize size = window->GetSize();
    if (image.GetSize() != size)
        // clang-format off
        return ::testing::AssertionFailure() << path << " is " << image.GetWidth() << "x" << image.GetHeight()
                                             << ", the window " << size.x << "x" << size.y;
    // clang-format on
    if (ColourCount(image, kDrawnColours) < kDrawnColours)
        return ::testing::AssertionFailure() << path << " is blank";
    return ::testing::AssertionSuccess() << path;
}

namespace {

// The menu, tool and status bars of a frame lie outside its client area.
bool IsFrameBar(const wxWindow* parent, const wxWindow* child)
{
    const auto* frame = dynamic_cast<const wxFrame*>(parent);
    return frame && (child == frame->GetMenuBar() || child == frame->GetStatusBar() ||
                     child == frame->GetToolBar());
}

// Windows whose children move with the scrolling (scrolled panels, grids,
// generic lists): their children are theirs to place.
bool Scrolls(wxWindow* window) { return dynamic_cast<wxScrollHelperBase*>(window) != nullptr; }

// The children whose place matters for the parent's layout. Dialogs owned by the parent have
// rectangles of their own on the screen and are left out.
std::vector<wxWindow*> ShownChildren(wxWindow* parent)
{
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren())
        if (!child->IsTopLevel() && child->IsShown() && !IsFrameBar(parent, child))
            shown.push_back(child);
    return shown;
}

// Gathers the faults of the whole tree instead of stopping at the first, so that one run names
// them all.
void FindLayoutFaults(wxWindow* parent, std::vector<std::string>& faults)
{
    const wxSize client = parent->GetClientSize();
    for (wxWindow* child : ShownChildren(parent)) {
        const wxRect rect = child->GetRect();
        // GetRight and GetBottom name the last pixel inside. In a client width of 200 a child at 0
        // and 200 wide ends at 199 and fits; moved to 1 it ends at 200 and reaches outside.
        if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= client.x || rect.GetBottom() >= client.y)
            faults.push_back(Describe(child) + " at " + Text(rect) + " reaches outside " +
                             Describe(parent) + "'s client area " + Text(wxRect(client)));
        const auto* label = dynamic_cast<wxStaticText*>(child);
        // A label that may shorten its text with an ellipsis is allowed to be narrow, and an empty
        // one has nothing to cut off.
        const bool isLabel =
            label && !label->GetLabel().empty() && !child->HasFlag(wxST_ELLIPSIZE_MASK);
        const bool isButton = dynamic_cast<wxAnyButton*>(child) ||
                              dynamic_cast<wxCheckBox*>(child) ||
                              dynamic_cast<wxRadioButton*>(child);
        const wxSize best = child->GetBestSize();
        // Best sizes are held against controls with a text of their own; lists, panels and the
        // like may well be smaller than their best size.
        if ((isLabel || isButton) && rect.width < best.x)
            faults.push_back(Describe(child) + " is " + std::to_string(rect.width) +
                             " wide, its best width " + std::to_string(best.x));
        if (isButton && rect.height < best.y)
            faults.push_back(Describe(child) + " is " + std::to_string(rect.height) +
                             " high, its best height " + std::to_string(best.y));
        // Inside a scrolling window, children beyond the visible part are normal.
        if (!Scrolls(child)) FindLayoutFaults(child, faults);
    }
}

// The empty height under the lowest control of a window; a single panel
// that fills the window is looked into.
int EmptyBandUnder(wxWindow* window)
{
    const std::vector<wxWindow*> shown = ShownChildren(window);
    const int height = window->GetClientSize().y;
    if (shown.empty()) return 0;
    // Looked into only when the panel reaches the bottom. If it ends earlier, the gap beneath it
    // is itself the band and is measured below.
    if (shown.size() == 1 && dynamic_cast<wxPanel*>(shown[0]) && !Scrolls(shown[0]) &&
        shown[0]->GetRect().GetBottom() + 1 >= height)
        return EmptyBandUnder(shown[0]);
    int lowest = 0;
    // With a client height of 300 and the lowest control at y 60 and 30 high, the last pixel is
    // 89, lowest becomes 90 and the band is 210.
    for (wxWindow* child : shown) lowest = std::max(lowest, child->GetRect().GetBottom() + 1);
    return height - lowest;
}

}  // namespace

::testing::AssertionResult LayoutIsSound(wxWindow* window)
{
    // A window that closes itself while the events are pumped is not shown.
    if (!window || !window->IsShown())
        return ::testing::AssertionFailure() << "the window is not shown";
    const ::testing::AssertionResult shown = ShownOnScreen(window);
    if (!shown) return shown;
    std::vector<std::string> faults;
    FindLayoutFaults(window, faults);
    const int band = EmptyBandUnder(window);
    // The height of a default button is the measure: a band up to one row passes as a margin, a
    // higher one means that the window is taller than its contents.
    const int row = wxButton::GetDefaultSize(window).y;
    if (band > row)
        // clang-format off
        faults.push_back("an empty band of " + std::to_string(band) + " pixels under the last control of " +
                         Describe(window) + " (a row is " + std::to_string(row) + ")");
    // clang-format on
    if (faults.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    // One line per fault, in the order in which the tree was walked.
    for (const std::string& fault : faults) result << "\n  " << fault;
    return result;
}

::testing::AssertionResult TitleShowsWhole(wxTopLevelWindow* window)
{
    // Estimates whether the title fits, since the title bar is drawn by the window manager and
    // cannot be asked. The text is measured in the bold form of the default font, and the width of
    // the bar's buttons is added.
    if (!window) return ::testing::AssertionFailure() << "no window";
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.MakeBold();
    int textWidth = 0;
    int textHeight = 0;
    const wxString title = window->GetTitle();
    window->GetTextExtent(title, &textWidth, &textHeight, nullptr, nullptr, &font);
    const int needed = textWidth + kTitleBarButtonsWidth;
    const int width = window->GetClientSize().x;
    if (width >= needed)
        return ::testing::AssertionSuccess()
               << "\"" << title.ToStdString() << "\" in " << width << " pixels";
    return ::testing::AssertionFailure()
           << "\"" << title.ToStdString() << "\" needs " << needed << " pixels (" << textWidth
           << " for the text), the window is " << width << " wide";
}

// Delivers the event a click on a column header would cause, without the mouse. The handlers have
// run when this returns.
void ClickListHeader(wxListCtrl* list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.SetEventObject(list);
    event.SetColumn(column);
    list->GetEventHandler()->ProcessEvent(event);
}

std::vector<long> SelectedRows(wxListCtrl* list)
{
    std::vector<long> rows;
    // The search begins before the first row and goes on from the last hit, so the rows come in
    // rising order; -1 ends it, at once when nothing is selected.
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

// The main function points this variable at the run's own folder before wxWidgets starts. A string
// cannot be built from null, so an unset variable gives an empty one.
std::string TestConfigHome()
{
    const char* home = std::getenv("XDG_CONFIG_HOME");
    return home ? home : "";
}

namespace {

// Waits until the window manager shows the dialog before an action acts on
// it. A dialog ended before the window manager mapped it gets the map
// afterwards, and wxWidgets then takes the hidden dialog for shown (a show
// event of its own, the next ShowModal not showing it at all).
// (The server's map is waited for, not the placing: the library does not
// know the size of a native dialog.)
void AwaitShownBeforeActing(wxDialog* dialog)
{
    // Records a failure and goes on, because the action that follows is normally what ends the
    // dialog.
    EXPECT_TRUE(WaitForServer(dialog, true))
        << Describe(dialog) << " was not mapped on the screen within " << kWindowManagerMs
        << " ms; the test acted on it all the same";
}

bool AnyModal()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal()) return true;
    }
    return false;
}

}  // namespace

// Looks every 20 ms for a shown modal dialog that has had no action yet and queues the next action
// for it, so the actions are used up in the order in which dialogs appear, nested ones included.
// When a dialog finds no action left, or a dialog stays open past the guard's time, the test fails
// and the modal dialogs are cancelled.
class ModalActions::Poller : public wxTimer {
public:
    Poller(std::vector<Action> steps, int guard)
        : actions(std::move(steps)), guardMs(guard), acting(std::make_shared<SActing>())
    {
        acting->quiet.Start();
        Start(20);
    }
    // An action counts as used once it is queued, not when it has finished.
    size_t Left() const { return actions.size() - next; }

    void Notify() override
    {
        // Dialogs already answered that have left their modal loop are done.
        answered.erase(
            std::remove_if(answered.begin(), answered.end(),
                           [](const wxWeakRef<wxDialog>& d) { return !d || !d->IsModal(); }),
            answered.end());
        wxDialog* top = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            // Later entries replace earlier ones, so the last fitting dialog in the list of
            // top-level windows is taken.
            if (dialog && dialog->IsModal() && dialog->IsShown() && !IsAnswered(dialog))
                top = dialog;
        }
        if (top && next < actions.size()) {
            // Noted before the action runs; otherwise the next tick would give the same dialog a
            // second action.
            answered.emplace_back(top);
            // Run from the event loop, not from this timer: an action that
            // opens a nested modal dialog must not block the timer.
            const Action action = actions[next++];
            // The dialog may be destroyed between this tick and the queued call.
            wxWeakRef<wxDialog> target(top);
            // The call shares the state instead of reaching through the poller, which may be
            // deleted while the action is still at work.
            std::shared_ptr<SActing> state = acting;
            state->quiet.Start();
            wxTheApp->CallAfter([action, target, state] {
                if (!target) return;
                // The loop that runs this call is the dialog's own. Noting it lets later ticks
                // tell an action at work in this loop from one that waits while a nested dialog's
                // loop runs.
                state->loops.push_back(wxEventLoopBase::GetActive());
                AwaitShownBeforeActing(target.get());
                // Asked again because the wait above pumps events.
                if (target) action(target.get());
                state->loops.pop_back();
                state->quiet.Start();
            });
            return;
        }
        // The guard's time runs while no action is at work: an action
        // waiting for the window manager is never cut short. An action
        // whose dialog opened another modal dialog waits in that dialog's
        // loop, which the guard watches again.
        const bool working =
            !acting->loops.empty() && acting->loops.back() == wxEventLoopBase::GetActive();
        // A dialog still held in top at this point has no action left for it and is ended at once.
        // Otherwise the guard decides: with 200 ms, an action that pumps for 600 ms in its own
        // loop is left alone, while a dialog still modal more than 200 ms after its action ended
        // is cancelled.
        if (top || (!working && acting->quiet.Time() > guardMs && AnyModal())) {
            ADD_FAILURE() << "a modal dialog was left without an action; ended as Cancel";
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<wxDialog*>(window);
                // Ends each modal dialog and not just the innermost, so that the nested ShowModal
                // calls all return to the test.
                if (dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
            }
        }
    }

private:
    // The event loops in which actions are at work, innermost last, and
    // the time since the last action began or ended.
    struct SActing {
        // The pointers are compared and never followed, so a loop that has ended in the meantime
        // does no damage here.
        std::vector<wxEventLoopBase*> loops;
        wxStopWatch quiet;
    };

    bool IsAnswered(const wxDialog* dialog) const
    {
        for (const wxWeakRef<wxDialog>& d : answered)
            if (d.get() == dialog) return true;
        return false;
    }

    std::vector<Action> actions;
    // The index of the next action to hand out; it never goes back.
    size_t next = 0;
    int guardMs;
    std::shared_ptr<SActing> acting;
    // Weak, so that a new dialog at the address of a deleted one is not taken for it. Notify drops
    // a dialog once it has left its modal loop, so the same dialog shown again gets the next
    // action.
    std::vector<wxWeakRef<wxDialog>> answered;
};

// The polling starts here, so the object is built before the ShowModal it serves and has to live
// until that returns.
ModalActions::ModalActions(std::vector<Action> actions, int guardMs)
    : poller(new Poller(std::move(actions), guardMs))
{}

ModalActions::~ModalActions()
{
    // No further action is handed out after this. One already queued still runs, with the state it
    // shares.
    poller->Stop();
    delete poller;
}

size_t ModalActions::Left() const { return poller->Left(); }

// Shows the dialog modally and runs the action once inside its loop. The result is whatever ended
// the dialog; if the guard did, it is ModalAction::kTimedOut with no failure recorded, so the
// caller has to check the result.
int ShowModalWhile(wxDialog* dialog, const std::function<void()>& action, int guardMs)
{
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
        // EndModal on a dialog that is not modal is an error in wxWidgets, and the action or the
        // dialog itself may have ended it already.
        if (dialog->IsModal()) dialog->EndModal(ModalAction::kTimedOut);
    });
    // The guard starts once the action is over, waits and all.
    dialog->CallAfter([dialog, action, guardMs, &guard] {
        AwaitShownBeforeActing(dialog);
        action();
        if (dialog->IsModal()) guard.StartOnce(guardMs);
    });
    // The queued call runs from the loop started here, and the guard it refers to lives on this
    // stack frame until the loop has ended.
    return dialog->ShowModal();
}

// Runs the action at each modal showing of the dialog for as long as this object lives. The dialog
// has to outlive the object, since the destructor still unbinds from it.
ModalAction::ModalAction(wxDialog* shown, std::function<void()> run, int timeout)
    : dialog(shown), action(std::move(run)), guard(std::make_unique<wxTimer>()), timeoutMs(timeout),
      alive(std::make_shared<bool>(true))
{
    dialog->Bind(wxEVT_SHOW, &ModalAction::OnShow, this);
    guard->Bind(wxEVT_TIMER, &ModalAction::OnTimer, this);
}

// Destroying alive is what disarms calls already queued: they hold a weak reference and return
// when it has expired.
ModalAction::~ModalAction()
{
    guard->Stop();
    dialog->Unbind(wxEVT_SHOW, &ModalAction::OnShow, this);
}

void ModalAction::OnShow(wxShowEvent& event)
{
    // Lets the dialog's own show handlers run too.
    event.Skip();
    // Hiding sends the same event; without this the action would be queued again when the dialog
    // closes.
    if (!event.IsShown()) return;
    // A guard left over from an earlier showing must not end this one.
    guard->Stop();
    // Inside the modal loop ShowModal runs next.
    std::weak_ptr<bool> living = alive;
    // The show event arrives before the modal loop has begun, when EndModal would not be allowed
    // yet. The queued call is delivered once the loop runs.
    dialog->CallAfter([this, living] {
        // Comes before any use of this, which may be gone by now.
        if (living.expired()) return;
        if (!dialog->IsModal()) {
            ADD_FAILURE() << "the dialog was shown outside a modal loop; no action run";
            return;
        }
        // Counted before the action, so that the action already sees itself counted, and a test
        // can compare the number with its showings.
        ++runs;
        AwaitShownBeforeActing(dialog);
        action();
        // The guard starts once the action is over, waits and all.
        if (!living.expired() && dialog->IsModal()) guard->StartOnce(timeoutMs);
    });
}

void ModalAction::OnTimer(wxTimerEvent&)
{
    // The action may have left the dialog to close by itself in the meantime; a dialog that is no
    // longer modal is neither a failure nor to be ended.
    if (dialog->IsModal()) {
        ADD_FAILURE() << "a modal dialog was left open";
        dialog->EndModal(kTimedOut);
    }
}

// Makes an empty folder named after the prefix, the running test and the process, such as
// harness-TestFoldersAreThisRunsOwn-4711. A second call with the same prefix in the same test
// empties and returns the same folder. Removing it at the end is up to the caller.
std::filesystem::path MakeTestFolder(const std::string& prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process in the name: runs of the tests at the same time (the
    // shards, other checkouts on the machine) never share a folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + (test ? test->name() : "test") + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A top-level window is deleted in a later idle round, so this pumps until the object is really
// gone. The caller's pointer must not be used afterwards.
void DestroyAndWait(wxWindow* window)
{
    if (!window) return;
    wxWeakRef<wxWindow> alive(window);
    window->Destroy();
    PumpUntil([&] { return !alive; });
}

// SetValue changes the box without telling anyone, so the event a click would send is sent by
// hand. It goes straight to the window's handlers, not through the box.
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

// Runs the window's handler for the button inside this call, without the mouse and regardless of
// whether the button is enabled or shown. Tests that care about those states have to check them
// separately.
void Press(wxWindow* window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window->FindWindow(id));
    window->GetEventHandler()->ProcessEvent(click);
}

namespace {

using WindowOfWidget = void* (*)(void*);
using FocusOf = void* (*)(void*);
using IsAncestorOf = int (*)(void*, void*);
using AccessibleOf = void* (*)(void*);
using StateSetOf = void* (*)(void*);
using StateForName = int (*)(const char*);
using SetContains = int (*)(void*, int);
using Unref = void (*)(void*);

}  // namespace

// The widget that has the toolkit's focus within the window's top-level window, whether or not
// that window is active. It can be part of a control that wxWidgets does not know as a window,
// such as one tool of a tool bar. The caller does not own it.
void* FocusedWidget(wxWindow* window)
{
    static const auto focusOf =
        reinterpret_cast<FocusOf>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return top && top->GetHandle() && focusOf ? focusOf(top->GetHandle()) : nullptr;
}

bool WidgetBelongsTo(void* widget, wxWindow* window)
{
    static const auto isAncestor =
        reinterpret_cast<IsAncestorOf>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    if (!widget || !window || !window->GetHandle() || !isAncestor) return false;
    // The toolkit does not count a widget as its own ancestor, hence the separate comparison.
    return widget == window->GetHandle() || isAncestor(widget, window->GetHandle());
}

// No value means that the question could not be asked; false means that the object answered and
// lacks the state.
std::optional<bool> AccessibleHasState(void* accessible, const char* state)
{
    static const auto stateSetOf =
        reinterpret_cast<StateSetOf>(dlsym(RTLD_DEFAULT, "atk_object_ref_state_set"));
    static const auto stateForName =
        reinterpret_cast<StateForName>(dlsym(RTLD_DEFAULT, "atk_state_type_for_name"));
    static const auto contains =
        reinterpret_cast<SetContains>(dlsym(RTLD_DEFAULT, "atk_state_set_contains_state"));
    static const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    if (!accessible || !stateSetOf || !stateForName || !contains || !unref) return std::nullopt;
    void* states = stateSetOf(accessible);
    if (!states) return std::nullopt;
    const bool has = contains(states, stateForName(state)) != 0;
    // The state set was handed over with a reference of its own, unlike the accessible object,
    // which stays the caller's.
    unref(states);
    return has;
}

bool AccessibleReportsFocused(void* widget)
{
    static const auto accessibleOf =
        reinterpret_cast<AccessibleOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_accessible"));
    if (!widget || !accessibleOf) return false;
    // A state that could not be read counts as not focused, so a missing accessibility library
    // fails such a check instead of passing it.
    return AccessibleHasState(accessibleOf(widget), "focused").value_or(false);
}

bool AccessibilityBusOn()
{
    const char* on = std::getenv("TD_WINDOW_A11Y");
    return on && std::strcmp(on, "1") == 0;
}

::testing::AssertionResult WalkAccessibleObjects(std::vector<SAccessibleObject>& objects,
                                                 int timeoutMs)
{
    // Walks this very program: the client process asks over the bus, and the pumping in the wait
    // lets the program answer.
    return WalkAccessibleObjectsOf(getpid(), objects, timeoutMs);
}

::testing::AssertionResult FocusedObjectOnTheBusNamed(const wxString& name)
{
    std::vector<SAccessibleObject> objects;
    const ::testing::AssertionResult walked = WalkAccessibleObjects(objects);
    if (!walked) return walked;
    std::vector<std::string> focused;
    for (const SAccessibleObject& object : objects) {
        // The states are one text, searched for the word. The similar state "focusable" does not
        // contain it, so a control that merely could take the focus is not matched.
        if (object.states.find("focused") == std::string::npos) continue;
        if (wxString::FromUTF8(object.name) == name) return ::testing::AssertionSuccess();
        // Kept for the message, which names what has the focus instead.
        focused.push_back(object.role + " '" + object.name + "'");
    }
    return ::testing::AssertionFailure() << "no focused object named '" << name.utf8_string()
                                         << "'; focused: " << ::testing::PrintToString(focused);
}

::testing::AssertionResult
WalkAccessibleObjectsOf(long program, std::vector<SAccessibleObject>& objects, int timeoutMs)
{
    // Emptied first, so that a failure leaves no objects of an earlier walk for the caller to
    // read.
    objects.clear();
    if (!AccessibilityBusOn())
        return ::testing::AssertionFailure() << "the accessibility bus is off";
    const std::filesystem::path out = MakeTestFolder("accessible-walk-") / "objects.txt";
    const std::string pid = std::to_string(program);
    // The client is given whole seconds, at least one: 2500 ms become 2 and 400 ms become 1.
    const std::string seconds = std::to_string(std::max(1, timeoutMs / 1000));
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "the client could not be started";
    if (child == 0) {
        execl(TD_ACCESSIBLE_WALK_PATH, TD_ACCESSIBLE_WALK_PATH, pid.c_str(), out.c_str(),
              seconds.c_str(), static_cast<char*>(nullptr));
        // Reached only when the client could not be started. It leaves without the clean-up of a
        // normal exit, which would act on the display connection and the buffers copied from the
        // parent; 127 reaches the parent as a failure.
        _exit(127);
    }
    // The program answers the client from its event loop.
    int status = 0;
    pid_t ended = 0;
    const bool done = PumpUntil(
        [&] {
            // Does not block: 0 means still running, while both the child's id and -1 for an error
            // end the wait. A blocking wait would stop the event loop that has to answer the
            // client, and neither side would get on.
            ended = waitpid(child, &status, WNOHANG);
            return ended != 0;
        },
        timeoutMs);
    if (!done) {
        // Killed and then waited for, so that no dead child stays behind for the rest of the run.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return ::testing::AssertionFailure()
               << "the accessibility client did not finish within " << timeoutMs << " ms";
    }
    if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure()
               << "the accessibility client failed (status " << status << ")";
    std::FILE* file = std::fopen(out.c_str(), "r");
    if (!file) return ::testing::AssertionFailure() << "the accessibility client wrote nothing";
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        std::vector<std::string> fields;
        size_t start = 0;
        // Splits at the tabs and keeps empty fields: a, tab, tab, b gives three fields with the
        // middle one empty. That matters because an object without a name is what ReachToolsByTab
        // looks for.
        for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(text.substr(start, tab - start));
        fields.push_back(text.substr(start));
        // A line that does not have exactly five fields is passed over.
        if (fields.size() != 5) continue;
        objects.push_back(
            {std::atoi(fields[0].c_str()), fields[1], fields[2], fields[3], fields[4]});
    }
    std::fclose(file);
    std::filesystem::remove_all(out.parent_path());
    // A walk that finds nothing is a failure, so that checks which look for bad objects cannot
    // pass on an empty list.
    if (objects.empty()) return ::testing::AssertionFailure() << "the client found no object";
    return ::testing::AssertionSuccess();
}

namespace {

// The tool bars of a window that the screen shows, in creation order.
void ShownToolBars(wxWindow* window, std::vector<wxToolBar*>& bars)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (auto* bar = dynamic_cast<wxToolBar*>(child)) {
            if (bar->IsShownOnScreen()) bars.push_back(bar);
            // A tool bar is taken as a whole; what lies inside it is not searched for further
            // bars.
            continue;
        }
        ShownToolBars(child, bars);
    }
}

// Whether a tool's name on the bus is its tip or, where it may say more,
// says more around it: every word of the tip, in its order ("Copy all
// Keyboard Sets from another Song (Ctrl+K)" for the tip "Copy from another
// Song (Ctrl+K)").
::testing::AssertionResult NamedByTip(const wxString& name, const wxString& tip, bool sayMore)
{
    if (!sayMore)
        return name == tip ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << "the tool is named \"" << name
                                                           << "\" for its tip \"" << tip << "\"";
    size_t from = 0;
    // The 0 turns off the escape character, so a backslash in a tip stays as it is.
    for (const wxString& word : wxSplit(tip, ' ', '\0')) {
        const size_t found = name.find(word, from);
        // A word must begin at the start of the name or after a blank; its end is not tested. In
        // the example above, "Copy" is found at 0, the search goes on from 4, and "from" is found
        // at 23 after a blank.
        if (found == wxString::npos || (found > 0 && name[found - 1] != ' '))
            return ::testing::AssertionFailure()
                   << "the tool is named \"" << name << "\" for its tip \"" << tip << "\"";
        from = found + word.length();
    }
    return ::testing::AssertionSuccess();
}

// The tools that can be pressed, reached by Tab and pressed by Space as
// ReachToolsByTab says; the tips of those never reached.
std::vector<std::string> PressToolsByTab(wxWindow* window, const std::set<int>& sayMore,
                                         int maxPresses, size_t& pressable)
{
    // The tools that can be pressed, by their widgets; every tool named by
    // its tip.
    std::map<void*, std::pair<int, std::string>> tools;
    // The tools are keyed by their toolkit widgets, because FocusedWidget reports the focus in
    // those terms and wxWidgets has no window for a single tool.
    std::vector<wxToolBar*> bars;
    ShownToolBars(window, bars);
    for (wxToolBar* bar : bars) {
        for (size_t pos = 0; pos < bar->GetToolsCount(); ++pos) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(pos));
            void* widget = ToolWidget(bar, tool->GetId());
            EXPECT_NE(widget, nullptr) << tool->GetId();
            if (!widget) continue;
            EXPECT_TRUE(NamedByTip(AccessibleName(widget), tool->GetShortHelp(),
                                   sayMore.count(tool->GetId()) > 0))
                << tool->GetId();
            // Disabled tools had their names checked above but are not expected to be reached,
            // since Tab passes them by.
            if (bar->IsEnabled() && tool->IsEnabled())
                tools[widget] = {tool->GetId(), tool->GetShortHelp().ToStdString()};
        }
    }
    pressable = tools.size();
    // A press is counted, not carried out: no chooser opens.
    std::map<int, int> pressed;
    // A handler bound later is asked first, and as it does not skip the event, the window's own
    // handlers never see it.
    const auto count = [&](wxCommandEvent& event) { ++pressed[event.GetId()]; };
    window->Bind(wxEVT_TOOL, count);
    std::set<void*> reached;
    // Ends as soon as the last tool is reached, or when maxPresses is used up and some remain.
    for (int press = 0; press < maxPresses && reached.size() < tools.size(); ++press) {
        PressKey(WXK_TAB);
        void* focus = FocusedWidget(window);
        const auto found = tools.find(focus);
        // The focus is on something other than a listed tool, or on one already pressed in an
        // earlier round; Tab moves on.
        if (found == tools.end() || !reached.insert(focus).second) continue;
        SCOPED_TRACE(found->second.second);
        EXPECT_TRUE(AccessibleReportsFocused(focus));
        const int before = pressed[found->second.first];
        PressKey(WXK_SPACE);
        // Waits for exactly one more press: a count that jumps by two in one round does not pass.
        EXPECT_TRUE(PumpUntil([&] { return pressed[found->second.first] == before + 1; }));
        // The next Tab goes on from the focus, so a press that moved it would spoil the walk as
        // well as the tool's behaviour.
        EXPECT_EQ(FocusedWidget(window), focus) << "the press moved the focus";
    }
    // The handler refers to the counters on this stack frame, so it is removed before they go.
    window->Unbind(wxEVT_TOOL, count);
    std::vector<std::string> unreached;
    for (const auto& [widget, tool] : tools)
        if (!reached.count(widget)) unreached.push_back(tool.second);
    return unreached;
}

}  // namespace

// Shows the dialog modally, walks its tools with real keys and closes it with Cancel. The result
// holds the number of tools that can be pressed, the tips of those not reached and, with the
// accessibility bus on, the buttons without a name.
SToolsReach ReachToolsByTab(wxDialog* dialog, const std::set<int>& sayMore, int maxPresses)
{
    SToolsReach reach;
    std::vector<SAccessibleObject> objects;
    bool walked = false;
    ModalAction open(
        dialog,
        [&] {
            EXPECT_TRUE(FocusedOnScreen(dialog));
            reach.unreached = PressToolsByTab(dialog, sayMore, maxPresses, reach.pressable);
            // Done while the dialog is still open, since its objects leave the bus with it.
            if (AccessibilityBusOn()) walked = WalkAccessibleObjects(objects);
            dialog->EndModal(wxID_CANCEL);
        },
        120000);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(open.Runs(), 1);
    // With the bus off the list of unnamed buttons stays empty because nobody looked, not because
    // the names were found.
    if (!AccessibilityBusOn()) return reach;
    EXPECT_TRUE(walked) << "the accessibility client did not finish";
    // Buttons that are not showing are passed over. An unnamed one can be described only by its
    // depth in the tree.
    for (const SAccessibleObject& object : objects)
        if (object.role == "push button" && object.name.empty() &&
            object.states.find("showing") != std::string::npos)
            reach.unnamed.push_back("at depth " + std::to_string(object.depth));
    return reach;
}
