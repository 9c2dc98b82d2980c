// screen_rate: loaded into a program (LD_PRELOAD), makes SDL say that every screen refreshes
// QM_SCREEN_HZ times a second, as a 50 Hz television or monitor would: the program's own questions
// about the screen's mode get that rate, and nothing else changes. The X servers the tests can
// start report no rate at all, and Weston's always 60.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdlib>

extern "C" int SDL_GetCurrentDisplayMode(int displayIndex, SDL_DisplayMode* mode) {
    using Real = int (*)(int, SDL_DisplayMode*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_GetCurrentDisplayMode"));
    const int result = real(displayIndex, mode);
    if (const char* hz = std::getenv("QM_SCREEN_HZ"); result == 0 && hz && *hz) mode->refresh_rate = std::atoi(hz);
    return result;
}
