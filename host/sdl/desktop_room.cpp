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

}  // namespace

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
