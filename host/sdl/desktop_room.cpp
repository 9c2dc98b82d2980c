// The desktop's scale and work area, as X and the environment tell them.
#include "host/sdl/desktop_room.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace desktop_room {

namespace {

// What a Wayland compositor answers a window that asks to be maximized, and the bounds it may
// give (xdg-shell 4 and later): the room a window has on the desktop, its panels left out.
struct WaylandAnswer {
    wl_compositor* compositor = nullptr;
    xdg_wm_base* shell = nullptr;
    int maximizedW = 0, maximizedH = 0;
    int boundsW = 0, boundsH = 0;
    bool configured = false;
};

void OnWaylandGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* answer = static_cast<WaylandAnswer*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        answer->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        answer->shell = static_cast<xdg_wm_base*>(
            wl_registry_bind(registry, name, &xdg_wm_base_interface, std::min<uint32_t>(version, 4)));
    }
}
void OnWaylandGlobalGone(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnWaylandGlobal, OnWaylandGlobalGone};

void OnPing(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShell = {OnPing};

void OnSurfaceConfigure(void* data, xdg_surface*, uint32_t) { static_cast<WaylandAnswer*>(data)->configured = true; }
const xdg_surface_listener kSurface = {OnSurfaceConfigure};

void OnConfigure(void* data, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
    auto* answer = static_cast<WaylandAnswer*>(data);
    answer->maximizedW = w, answer->maximizedH = h;
}
void OnClose(void*, xdg_toplevel*) {}
void OnBounds(void* data, xdg_toplevel*, int32_t w, int32_t h) {
    auto* answer = static_cast<WaylandAnswer*>(data);
    answer->boundsW = w, answer->boundsH = h;
}
void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel = {OnConfigure, OnClose, OnBounds, OnCapabilities};

// Wayland tells a window nothing of the desktop's panels but what it answers a window: a window of
// the probe's own, never given pixels and so never shown, asks to be maximized, and the size the
// compositor gives it is the room a window has (or the bounds, where the compositor sends them).
// On SDL's connection, on a queue of its own; false when the compositor does not say.
bool WaylandRoom(SDL_Window* window, int& w, int& h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    wl_display* display = info.info.wl.display;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    WaylandAnswer answer;
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &kRegistry, &answer);
    bool said = wl_display_roundtrip_queue(display, queue) >= 0 && answer.compositor && answer.shell;
    if (said) {
        xdg_wm_base_add_listener(answer.shell, &kShell, &answer);
        wl_surface* surface = wl_compositor_create_surface(answer.compositor);
        xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(answer.shell, surface);
        xdg_surface_add_listener(shellSurface, &kSurface, &answer);
        xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
        xdg_toplevel_add_listener(toplevel, &kToplevel, &answer);
        xdg_toplevel_set_maximized(toplevel);
        wl_surface_commit(surface);
        // The first configure comes at the latest a round trip after the commit.
        for (int trip = 0; trip < 3 && !answer.configured && said; ++trip) {
            said = wl_display_roundtrip_queue(display, queue) >= 0;
        }
        xdg_toplevel_destroy(toplevel);
        xdg_surface_destroy(shellSurface);
        wl_surface_destroy(surface);
    }
    if (answer.shell) xdg_wm_base_destroy(answer.shell);
    if (answer.compositor) wl_compositor_destroy(answer.compositor);
    wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_event_queue_destroy(queue);
    if (!said || !answer.configured) return false;
    w = answer.boundsW > 0 ? answer.boundsW : answer.maximizedW;
    h = answer.boundsH > 0 ? answer.boundsH : answer.maximizedH;
    return w > 0 && h > 0;
}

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
    // SDL knows only the whole output on Wayland.
    int w = 0, h = 0;
    if (WaylandRoom(window, w, h)) room.area.w = std::min(room.area.w, w), room.area.h = std::min(room.area.h, h);
    return room;
}

}  // namespace desktop_room
