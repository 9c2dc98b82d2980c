// Xlib calls its handler when the connection breaks and ends the program if it returns; nothing of
// the X connection may be touched any more, so the program leaves at once. A broken Wayland
// connection SDL takes for the player closing the window; the window's presenter finds it and
// leaves the same way. A save in progress is not
// lost: the slot's new game is put in place whole by one rename, or not at all.
#include "host/sdl/display_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace display_lost {

namespace {

int status = 1;

int OnLost(Display*) { End(); }

}  // namespace

void End() {
    std::fflush(stdout);
    if (status != 0) std::fputs("quadrimosaic: the display was lost\n", stderr);
    _exit(status);
}

void EndOnX() { XSetIOErrorHandler(OnLost); }

void PlayerEnded() { status = 0; }

}  // namespace display_lost
