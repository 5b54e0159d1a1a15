#include "app/FirstShow.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <X11/Xlib.h>
#include <dlfcn.h>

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
    if (!windowOf || !stateOf || !frameOf || !window.GetHandle()) return true;
    void* gdkWindow = windowOf(window.GetHandle());
    if (!gdkWindow || (stateOf(gdkWindow) & kWithdrawn) != 0 || !ServerMaps(gdkWindow))
        return false;
    // The frame as the server has it, where the program is to know it.
    SRect frame{0, 0, 0, 0};
    frameOf(gdkWindow, &frame);
    return window.GetScreenRect() == wxRect(frame.x, frame.y, frame.width, frame.height);
#else
    return true;
#endif
}
