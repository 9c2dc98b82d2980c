// limit_sdl: the least an SDL2 program does to show a picture, for the bench to hold the game's
// start-up and memory beside: it maps a 960 x 720 window, draws one frame through SDL's window
// surface (not through a renderer), and draws it again whenever the window is resized or exposed.
#include <SDL2/SDL.h>

namespace {

void Draw(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x55, 0x55, 0x55));
    const SDL_Rect block{420, 300, 120, 100};
    SDL_FillRect(surface, &block, SDL_MapRGB(surface->format, 0xAA, 0x55, 0x00));
    SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int, char**) {
    // Pictures drawn by the program itself, sent as they are: no renderer, no OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("LimitSDL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 960, 720, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    Draw(window);
    for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            Draw(window);
        }
    }
    SDL_Quit();
    return 0;
}
