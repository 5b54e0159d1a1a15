#include "app/FirstShow.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#endif

void MapFirstShowAtOnce(wxTopLevelWindow& window) { window.SetClientSize(window.GetClientSize()); }

#ifdef __WXGTK__
namespace {

// Whether the X server maps the GDK window and its parents: a window
// manager maps a new window itself, once it has framed and placed it. True
// on a display other than X11 (GDK's own state answers there).
bool ServerMaps(void* gdkWindow)
{
    using DisplayOf = void* (*)(void*);
    using TypeName = const char* (*)(void*);
    using XDisplayOf = Display* (*)(void*);
    using XidOf = unsigned long (*)(void*);
    using Attributes = int (*)(Display*, Window, XWindowAttributes*);
    // clang-format off
    static const auto displayOf = reinterpret_cast<DisplayOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_display"));
    static const auto typeName = reinterpret_cast<TypeName>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
    static const auto xdisplayOf = reinterpret_cast<XDisplayOf>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
    static const auto xidOf = reinterpret_cast<XidOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    static const auto attributes = reinterpret_cast<Attributes>(dlsym(RTLD_DEFAULT, "XGetWindowAttributes"));
    // clang-format on
    if (!displayOf || !typeName || !xdisplayOf || !xidOf || !attributes) return true;
    void* display = displayOf(gdkWindow);
    const char* type = display ? typeName(display) : nullptr;
    if (!type || std::strcmp(type, "GdkX11Display") != 0) return true;
    XWindowAttributes state{};
    return attributes(xdisplayOf(display), xidOf(gdkWindow), &state) != 0 &&
           state.map_state == IsViewable;
}

}  // namespace
#endif

#ifdef __WXGTK__
namespace {

// Whether the program's rectangle of the window is the frame the window
// system shows. On a scaled screen a frame border of an odd number of
// device pixels is half a pixel of the toolkit's, which the toolkit and the
// window system round differently: each edge may then be a pixel off. A
// maximized window has the geometry the window manager gives it, whose
// border differs from the normal frame's that the program measures its
// place with: there the program's size is the frame's.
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
    // GTK's own calls, looked up in the toolkit wxWidgets has loaded.
    struct SRect {
        int x, y, width, height;
    };
    using WindowOf = void* (*)(void*);
    using StateOf = int (*)(void*);
    using FrameOf = void (*)(void*, SRect*);
    static const auto windowOf =
        reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto stateOf =
        reinterpret_cast<StateOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_state"));
    static const auto frameOf =
        reinterpret_cast<FrameOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    constexpr int kWithdrawn = 1;  // GDK_WINDOW_STATE_WITHDRAWN
    constexpr int kMaximized = 4;  // GDK_WINDOW_STATE_MAXIMIZED
    if (!windowOf || !stateOf || !frameOf || !window.GetHandle()) return true;
    void* gdkWindow = windowOf(window.GetHandle());
    if (!gdkWindow) return false;
    const int state = stateOf(gdkWindow);
    if ((state & kWithdrawn) != 0 || !ServerMaps(gdkWindow)) return false;
    // A window asked to be maximized is placed once the window manager has
    // maximized it and the program knows that.
    const bool maximized = (state & kMaximized) != 0;
    if (maximized != window.IsMaximized()) return false;
    // The frame as the server has it, where the program is to know it.
    SRect frame{0, 0, 0, 0};
    frameOf(gdkWindow, &frame);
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
    struct SRect {
        int x, y, width, height;
    };
    using WindowOf = void* (*)(void*);
    using FrameOf = void (*)(void*, SRect*);
    // clang-format off
    static const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto frameOf = reinterpret_cast<FrameOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    // clang-format on
    if (!windowOf || !frameOf || !window.GetHandle()) return false;
    void* gdkWindow = windowOf(window.GetHandle());
    if (!gdkWindow || !ServerMaps(gdkWindow)) return false;
    SRect frame{0, 0, 0, 0};
    frameOf(gdkWindow, &frame);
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
    using WindowOf = void* (*)(void*);
    using Extent = int (*)(void*);
    // clang-format off
    static const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto widthOf = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    static const auto heightOf = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    // clang-format on
    if (!windowOf || !widthOf || !heightOf || !window.GetHandle() || !window.IsShown()) return {};
    void* gdkWindow = windowOf(window.GetHandle());
    if (!gdkWindow) return {};
    // The toolkit's window inside the frame, as wxWidgets holds it.
    int width = 0;
    int height = 0;
    window.GTKDoGetSize(&width, &height);
    return wxSize(widthOf(gdkWindow) - width, heightOf(gdkWindow) - height);
#else
    (void)window;
    return {};
#endif
}
