// SDL's video started on the first way that opens a window, with the hints each way needs.
#include "host/sdl/video_driver.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <sstream>

#include "host/sdl/display_lost.h"

namespace video_driver {

namespace {

bool Named(const char* value) { return value && *value; }

std::string Where(const std::string& driver, const char* display, const char* waylandDisplay) {
    if (driver == "x11" && Named(display)) return std::string("the display ") + display;
    if (driver == "wayland") {
        return std::string("the display ") + (Named(waylandDisplay) ? waylandDisplay : "wayland-0");
    }
    return "its display";
}

// A Wayland display named by a path, or by a name in XDG_RUNTIME_DIR, as the Wayland library finds
// its socket.
bool Reachable(const char* waylandDisplay) {
    return (waylandDisplay && waylandDisplay[0] == '/') || Named(std::getenv("XDG_RUNTIME_DIR"));
}

void SetHints(const std::string& driver) {
    // The environment's SDL_VIDEODRIVER would otherwise win over the hint: each way is one driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    // A 320 x 200 picture needs no graphics card: software drawing straight into the window's
    // own pixels starts in a few milliseconds and loads none of the OpenGL libraries. (SDL 2.26's
    // Wayland driver has no window pixels of its own, and the window's Wayland presenter hands
    // the compositor its own.)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // On X, a window of the screen's TrueColor pixels, whose words say their colour themselves:
    // SDL would otherwise take a DirectColor visual where the screen has one (a 30-bit screen
    // has), whose colours go through a colour map the window sends no pictures through.
    if (driver == "x11") setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
    // A puzzle waiting for its player should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// SDL started on driver; false with SDL's reason.
bool StartSdl(const std::string& driver) {
    // The game takes one key at a time and has no use for a character composed of several (a dead
    // key and a letter): the locale's table of such sequences, half a megabyte that X's input
    // method reads as SDL starts, cost about 10 ms of start-up, a quarter of it. None is read
    // unless the player names one; the environment is left as it was.
    const bool skipCompose = driver == "x11" && std::getenv("XCOMPOSEFILE") == nullptr;
    if (skipCompose) setenv("XCOMPOSEFILE", "/dev/null", 1);
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (skipCompose) unsetenv("XCOMPOSEFILE");
    return started;
}

}  // namespace

std::vector<Way> Choose(const char* sdlVideoDriver, const char* display, const char* waylandDisplay,
                        std::string& error) {
    std::vector<Way> ways;
    if (Named(sdlVideoDriver)) {
        // The player's choice, in the player's order, as SDL would take it.
        std::stringstream list(sdlVideoDriver);
        for (std::string driver; std::getline(list, driver, ',');) {
            if (!driver.empty()) ways.push_back({driver, Where(driver, display, waylandDisplay)});
        }
    } else {
        if (Named(display)) ways.push_back({"x11", Where("x11", display, waylandDisplay)});
        if (Named(waylandDisplay)) ways.push_back({"wayland", Where("wayland", display, waylandDisplay)});
    }
    if (ways.empty()) error = "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset or empty)";
    return ways;
}

bool Open(const std::function<bool(std::string& why)>& openWindow, std::string& error) {
    const std::vector<Way> ways =
        Choose(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), error);
    if (ways.empty()) return false;
    display_lost::EndOnX();
    std::string tried;
    for (const Way& way : ways) {
        SetHints(way.driver);
        std::string why;
        if (way.driver == "wayland" && !Reachable(std::getenv("WAYLAND_DISPLAY"))) {
            // Said here in the game's line, rather than by the Wayland library on a line of its own.
            why = "XDG_RUNTIME_DIR, where its socket would be, is not set";
        } else if (!StartSdl(way.driver)) {
            why = SDL_GetError();
            // SDL's word when the driver found no server.
            if (why == way.driver + " not available") why = "nothing answers there";
        } else if (openWindow(why)) {
            return true;
        } else {
            SDL_Quit();
        }
        if (why.empty()) why = "SDL gave no reason";
        tried += (tried.empty() ? "" : "; then ") + way.driver + " on " + way.display + ": " + why;
    }
    error = "cannot open the window: tried " + tried;
    return false;
}

}  // namespace video_driver
