// The window's pixels sent to an X display without waiting for it: SDL's own way waits for the X
// server's answer after every picture, a second wake-up per frame of a slide. Here each part of a
// picture is drawn into memory of the window's own and sent from there, and nothing waits for the
// server to take it.
//
// Where the server can read our memory (a local server in our IPC namespace), the memory is shared
// with it: the pieces follow one another round a ring of a megabyte, the frames of many slides'
// steps, so a piece is written again only long after it was sent. The server says it took a part
// only now and then (a completion event asked for once a quarter of the ring has gone out), which
// tells of every part sent before it too; only a piece whose part the server has still not taken
// by the time the ring comes round to it is waited for. Elsewhere (X over TCP or ssh, a game in an
// IPC namespace of its own) each part goes out in the request itself, from room of the same size.
// A window painted whole (the first picture, an expose, a new size) goes out a band of rows at a
// time, each band a quarter of that room: the memory stays the same at any window size.
//
// A picture of a moment to come is sent at once all the same, behind a request that the server
// wait for its own clock to reach that moment (the SYNC extension's SERVERTIME counter, in
// milliseconds of the same monotonic clock as ours). The server holds back everything sent after
// it too, in order, so the game may hand over the next frames of a slide and sleep. Without SYNC,
// each picture goes out at its moment.
//
// A server may refuse any of this (shared memory it cannot reach, a counter it does not keep):
// its refusals are caught, and the presenter goes on the plainer way, painting the whole window
// again so that nothing refused is missing.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sdl/part_presenter.h"
#include "host/sdl/picture_ring.h"
#include "host/sdl/pixel_layout.h"

class X11Present : public PartPresenter {
public:
    X11Present() = default;
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;
    ~X11Present() override { Close(); }

    // Takes the window on when it lies on an X display whose pixels are 32-bit words of red,
    // green and blue (24- and 30-bit screens); false otherwise, and SDL's window surface serves.
    // Opened before the window is shown, the window is black from the moment it maps: the server
    // paints it so itself.
    bool Open(SDL_Window* window);
    void Close() override;
    bool IsOpen() const { return display_ != nullptr; }

    // PartPresenter; Send returns at once.
    bool Fit(int width, int height) override;
    bool Place(const SDL_Rect* parts, int count, uint8_t** pixels) override;
    int BandRows(int width) const override;
    void Send(int64_t inUs = 0) override;
    // The server holds pictures back until their moment: its clock is known to be ours.
    bool HoldsBack() const { return serverTime_ != 0; }
    bool TakeRefusal() override;
    // Pictures go through memory shared with the server.
    bool SharesMemory() const;
    // Waits up to timeoutMs (-1: for as long as it takes) for the server to send something;
    // true when it did or a signal came.
    bool Wait(int timeoutMs);
    // Nothing had come from the server (the player's input, the desktop's news) when it was last
    // read: sending a picture reads the connection too. With look, it is read (and what waits to
    // go out is sent) first.
    bool NothingWaiting(bool look);

private:
    // A part placed: where it lies in the ring (or the plain pixels) and in the window.
    struct Part {
        size_t begin = 0, end = 0;
        SDL_Rect r{};
    };
    bool Make(size_t bytes);
    void Free();
    // Whether the server shows what we write in the shared memory: a server in another IPC
    // namespace may attach a segment of its own by the same number, and say nothing.
    bool ServerSeesOurMemory();
    // From here on each part goes out in the request itself.
    void StopSharing();
    // Finds the server's clock and whether it reads as ours.
    void FindServerTime();
    // Asks the server to take nothing more of ours before its clock reaches inUs from now.
    void HoldBack(int64_t inUs);
    // Waits, when it must, for the server to take what was sent from [begin, end) of the ring.
    void WaitUntilTaken(size_t begin, size_t end);
    // Takes the refusals the server sent since the last look.
    void TakeRefusals();

    struct Shared;
    Shared* shared_ = nullptr;  // the shared memory; null once the server cannot reach ours
    bool shareable_ = false;    // the server offers shared memory
    void* display_ = nullptr;   // the X connection, SDL's own
    void* image_ = nullptr;     // the form of the pictures: each part is sent as an image of its own size
    void* gc_ = nullptr;
    unsigned long window_ = 0;
    int depth_ = 0;
    PixelLayout layout_;  // the screen's own pixel words
    unsigned long serverTime_ = 0;  // the SERVERTIME counter, when its milliseconds are ours
    int64_t serverTimeOffsetMs_ = 0;  // what the server's clock reads more than ours
    bool refused_ = false;
    int width_ = 0, height_ = 0;
    PictureRing ring_;
    std::vector<uint32_t> plain_;  // where the parts are drawn when the memory is not shared: as the largest so far
    std::vector<Part> placed_;  // parts of the picture to send
    std::vector<size_t> sizes_, offsets_;
};
