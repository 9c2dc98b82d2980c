// The window's pixels sent to an X display without waiting for it: SDL's own way waits for the X
// server's answer after every picture, a second wake-up per frame of a slide. Here the picture is
// drawn into memory shared with the server and sent, and the wait happens only in the rare case
// that the next picture comes before the server has taken the last one.
#pragma once

#include <SDL2/SDL.h>

class X11Present {
public:
    X11Present() = default;
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;
    ~X11Present() { Close(); }

    // Takes the window on when it lies on an X display with shared memory and 0xRRGGBB pixels;
    // false otherwise, and SDL's window surface serves.
    bool Open(SDL_Window* window);
    void Close();
    bool IsOpen() const { return display_ != nullptr; }

    // The window's pixels, at its size now, once the server has taken the last picture sent.
    SDL_Surface* Canvas(int width, int height);
    // Sends these parts of the canvas; returns at once.
    void Send(const SDL_Rect* parts, int count);

private:
    bool Make(int width, int height);
    void Free();

    struct Shared;
    Shared* shared_ = nullptr;
    void* display_ = nullptr;  // the X connection, SDL's own
    unsigned long window_ = 0;
    unsigned long lastSent_ = 0;  // the request number of the last picture sent
};
