#include "app/FirstShow.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <X11/Xlib.h>

#include "app/ToolkitSymbols.h"

#include <cstdlib>
#include <cstring>
#endif

void MapFirstShowAtOnce(wxTopLevelWindow& window) { window.SetClientSize(window.GetClientSize()); }

#ifdef __WXGTK__
namespace {

struct SRect {
    int x, y, width, height;
};

// GTK's, GDK's and Xlib's calls, looked up once; null where missing.
struct SGdkCalls : ToolkitSymbols::SCallTable {
    void* (*windowOf)(void*) = Sym("gtk_widget_get_window");
    int (*stateOf)(void*) = Sym("gdk_window_get_state");
    void (*frameOf)(void*, SRect*) = Sym("gdk_window_get_frame_extents");
    int (*widthOf)(void*) = Sym("gdk_window_get_width");
    int (*heightOf)(void*) = Sym("gdk_window_get_height");
    void* (*displayOf)(void*) = Sym("gdk_window_get_display");
    const char* (*typeName)(void*) = Sym("g_type_name_from_instance");
    Display* (*xdisplayOf)(void*) = Sym("gdk_x11_display_get_xdisplay");
    unsigned long (*xidOf)(void*) = Sym("gdk_x11_window_get_xid");
    int (*attributes)(Display*, Window, XWindowAttributes*) = Sym("XGetWindowAttributes");
};

const SGdkCalls& Gdk()
{
    static const SGdkCalls calls;
    return calls;
}

// Whether the X server maps the GDK window and its parents (a window
// manager maps it once framed and placed). True on a display not X11.
bool ServerMaps(void* gdkWindow)
{
    const SGdkCalls& c = Gdk();
    if (!c.displayOf || !c.typeName || !c.xdisplayOf || !c.xidOf || !c.attributes) return true;
    void* display = c.displayOf(gdkWindow);
    const char* type = display ? c.typeName(display) : nullptr;
    if (!type || std::strcmp(type, "GdkX11Display") != 0) return true;
    XWindowAttributes state{};
    return c.attributes(c.xdisplayOf(display), c.xidOf(gdkWindow), &state) != 0 &&
           state.map_state == IsViewable;
}

// Whether the program's rectangle of the window is the shown frame. On a
// scaled screen the toolkit and the window system round an odd border
// apart: each edge may be a pixel off. A maximized window's border differs
// from the normal frame the program measures its place with: only the size
// counts there.
bool AtFrame(const wxRect& known, const wxRect& frame, double scale, bool maximized)
{
    const int slack = scale > 1.0 ? 1 : 0;
    const auto near = [slack](int a, int b, int edges) { return std::abs(a - b) <= edges * slack; };
    if (!near(known.width, frame.width, 2) || !near(known.height, frame.height, 2)) return false;
    return maximized || (near(known.x, frame.x, 1) && near(known.y, frame.y, 1));
}

}  // namespace
#endif

bool WindowSystemShows(wxTopLevelWindow& window)
{
    if (!window.IsShown()) return false;
#ifdef __WXGTK__
    const SGdkCalls& c = Gdk();
    constexpr int kWithdrawn = 1;  // GDK_WINDOW_STATE_WITHDRAWN
    constexpr int kMaximized = 4;  // GDK_WINDOW_STATE_MAXIMIZED
    if (!c.windowOf || !c.stateOf || !c.frameOf || !window.GetHandle()) return true;
    void* gdkWindow = c.windowOf(window.GetHandle());
    if (!gdkWindow) return false;
    const int state = c.stateOf(gdkWindow);
    if ((state & kWithdrawn) != 0 || !ServerMaps(gdkWindow)) return false;
    // Maximized once the window manager did so and the program knows it.
    const bool maximized = (state & kMaximized) != 0;
    if (maximized != window.IsMaximized()) return false;
    // The frame as the server has it, where the program is to know it.
    SRect frame{0, 0, 0, 0};
    c.frameOf(gdkWindow, &frame);
    return AtFrame(window.GetScreenRect(), wxRect(frame.x, frame.y, frame.width, frame.height),
                   window.GetContentScaleFactor(), maximized);
#else
    return true;
#endif
}

bool FrameOriginOnScreen(wxTopLevelWindow& window, wxPoint& origin)
{
    if (!window.IsShown()) return false;
#ifdef __WXGTK__
    const SGdkCalls& c = Gdk();
    if (!c.windowOf || !c.frameOf || !window.GetHandle()) return false;
    void* gdkWindow = c.windowOf(window.GetHandle());
    if (!gdkWindow || !ServerMaps(gdkWindow)) return false;
    SRect frame{0, 0, 0, 0};
    c.frameOf(gdkWindow, &frame);
    origin = wxPoint(frame.x, frame.y);
    return true;
#else
    (void)origin;
    return false;
#endif
}

wxSize SizeNotTakenIn(wxTopLevelWindow& window)
{
#ifdef __WXGTK__
    const SGdkCalls& c = Gdk();
    if (!c.windowOf || !c.widthOf || !c.heightOf || !window.GetHandle() || !window.IsShown())
        return {};
    void* gdkWindow = c.windowOf(window.GetHandle());
    if (!gdkWindow) return {};
    // The toolkit's window inside the frame, as wxWidgets holds it.
    int width = 0;
    int height = 0;
    window.GTKDoGetSize(&width, &height);
    return wxSize(c.widthOf(gdkWindow) - width, c.heightOf(gdkWindow) - height);
#else
    (void)window;
    return {};
#endif
}
