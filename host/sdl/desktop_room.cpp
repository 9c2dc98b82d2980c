// The desktop's scale and work area, as X and the environment tell them.
#include "host/sdl/desktop_room.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>

namespace desktop_room {

namespace {

// Xft.dpi from the X resources the desktop loaded (xrdb), or 0.
double XftDpi(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        dpi = std::strtod(value.addr, nullptr);
    }
    XrmDestroyDatabase(database);
    return dpi;
}

// The window manager's window round ours: the child of the root that holds it.
bool XFrame(SDL_Window* window, int& top, int& left, int& bottom, int& right) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XSync(display, False);
    Window ours = info.info.x11.window, outer = ours;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, outer, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        outer = parent;
    }
    if (outer == ours) return false;
    XWindowAttributes in{}, out{};
    if (!XGetWindowAttributes(display, ours, &in) || !XGetWindowAttributes(display, outer, &out)) return false;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, ours, outer, 0, 0, &x, &y, &child);
    left = x, top = y;
    right = out.width + 2 * out.border_width - x - in.width;
    bottom = out.height + 2 * out.border_width - y - in.height;
    return left >= 0 && top >= 0 && right >= 0 && bottom >= 0 && left + top + right + bottom > 0;
}

}  // namespace

bool Frame(SDL_Window* window, int& top, int& left, int& bottom, int& right) {
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0) {
        return true;
    }
    top = left = bottom = right = 0;
    return XFrame(window, top, left, bottom, right);
}

double Scale(SDL_Window* window) {
    const char* gdk = std::getenv("GDK_SCALE");
    if (gdk && *gdk) {
        const int scale = std::atoi(gdk);
        if (scale >= 1) return scale;
    }
    const double dpi = XftDpi(window);
    return dpi > 96 ? dpi / 96 : 1;
}

Room Measure(SDL_Window* window, int fallbackW, int fallbackH) {
    Room room;
    room.scale = Scale(window);
    const int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetDisplayUsableBounds(index, &room.area) != 0 && SDL_GetDisplayBounds(index, &room.area) != 0) {
        room.area = {0, 0, fallbackW, fallbackH};
    }
    return room;
}

}  // namespace desktop_room
