// Xlib calls this when the connection breaks and ends the program if it returns; nothing of the
// X connection may be touched any more, so the program leaves at once. A save in progress is not
// lost: the slot's new game is put in place whole by one rename, or not at all.
#include "host/sdl/display_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace display_lost {

namespace {

int status = 1;

int OnLost(Display*) {
    std::fflush(stdout);
    if (status != 0) std::fputs("quadrimosaic: the display was lost\n", stderr);
    _exit(status);
}

}  // namespace

void EndOnX() { XSetIOErrorHandler(OnLost); }

void PlayerEnded() { status = 0; }

}  // namespace display_lost
