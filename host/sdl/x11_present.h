// The window's pixels sent to an X display without waiting for it: SDL's own way waits for the X
// server's answer after every picture, a second wake-up per frame of a slide. Here each part of a
// picture is drawn into a piece of memory shared with the server and sent from there, and nothing
// waits for the server to take it.
//
// The pieces follow one another round a ring of a whole window's pictures and half as much again,
// so a piece is written again only long after it was sent. The server says it took a part only
// now and then (a completion event asked for once a quarter of the ring has gone out), which tells
// of every part sent before it too; only a piece whose part the server has still not taken by the
// time the ring comes round to it is waited for.
//
// A picture of a moment to come is sent at once all the same, behind a request that the server
// wait for its own clock to reach that moment (the SYNC extension's SERVERTIME counter, in
// milliseconds of the same monotonic clock as ours). The server holds back everything sent after
// it too, in order, so the game may hand over the next frames of a slide and sleep.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sdl/picture_ring.h"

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

    // Makes room for a window of this size; false when the shared memory cannot be had.
    bool Fit(int width, int height);
    // Room for the parts of the next picture, window pixels each: part i is drawn at pixels[i]
    // in 0xRRGGBB words, its rows parts[i].w words apart. False when a part is not within the
    // window or all of them together are more than the whole window.
    bool Place(const SDL_Rect* parts, int count, uint8_t** pixels);
    // Sends the parts placed since the last send, for the server to show inUs microseconds from
    // now (at once when 0 or less, or when it cannot hold them back); returns at once.
    void Send(int64_t inUs = 0);
    // The server holds pictures back until their moment: its clock is known to be ours.
    bool HoldsBack() const { return serverTime_ != 0; }
    // Waits up to timeoutMs (-1: for as long as it takes) for the server to send something;
    // true when it did or a signal came.
    bool Wait(int timeoutMs);
    // Nothing had come from the server (the player's input, the desktop's news) when it was last
    // read: sending a picture reads the connection too. With look, it is read (and what waits to
    // go out is sent) first.
    bool NothingWaiting(bool look);

private:
    // A part placed: where it lies in the ring and in the window.
    struct Part {
        size_t begin = 0, end = 0;
        SDL_Rect r{};
    };
    bool Make(size_t bytes);
    void Free();
    // Finds the server's clock and whether it reads as ours.
    void FindServerTime();
    // Asks the server to take nothing more of ours before its clock reaches inUs from now.
    void HoldBack(int64_t inUs);
    // Waits, when it must, for the server to take what was sent from [begin, end).
    void Clear(size_t begin, size_t end);

    struct Shared;
    Shared* shared_ = nullptr;
    void* display_ = nullptr;  // the X connection, SDL's own
    unsigned long window_ = 0;
    unsigned long serverTime_ = 0;  // the SERVERTIME counter, when its milliseconds are ours
    int64_t serverTimeOffsetMs_ = 0;  // what the server's clock reads more than ours
    int width_ = 0, height_ = 0;
    PictureRing ring_;
    std::vector<Part> placed_;  // parts of the picture to send
    std::vector<size_t> sizes_, offsets_;
};
