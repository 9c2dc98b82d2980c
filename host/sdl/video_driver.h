// Which of SDL's video drivers the window opens through. With DISPLAY set, X first (Xwayland on a
// Wayland desktop): there the window sends its pictures itself and keeps the game's pace. Native
// Wayland when there is no X display, or when the player names it in SDL_VIDEODRIVER. A way that
// cannot open the window gives way to the next; when none opens, the reason says what was tried.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace video_driver {

struct Way {
    std::string driver;   // SDL's name: x11, wayland, or whatever the player named
    std::string display;  // where, for the reason when it fails: ":0", "wayland-0"
};

// The ways to try, in order, from SDL_VIDEODRIVER (a list, as SDL reads it), DISPLAY and
// WAYLAND_DISPLAY (null or empty: unset); none, with a reason, when there is no display at all.
std::vector<Way> Choose(const char* sdlVideoDriver, const char* display, const char* waylandDisplay,
                        std::string& error);

// Starts SDL's video on each way in turn until openWindow opens the window on it (false with its
// reason otherwise); false with one line naming each way tried and why it failed.
bool Open(const std::function<bool(std::string& why)>& openWindow, std::string& error);

}  // namespace video_driver
