// What the window's own senders of pictures (to an X server, to a Wayland compositor) do alike:
// room for the changed parts of the next picture, in 0xRRGGBB words, then one send of them all.
// SDL's window surface serves where neither can.
#pragma once

#include <SDL2/SDL.h>

#include <climits>
#include <cstdint>

class PartPresenter {
public:
    virtual ~PartPresenter() = default;

    // Makes room for a window of this size; false when there is none to be had.
    virtual bool Fit(int width, int height) = 0;
    // Room for the parts of the next picture, window pixels each: part i is drawn at pixels[i]
    // in 0xRRGGBB words, its rows parts[i].w words apart. False when a part is not within the
    // window or all of them together are more than the presenter has room for.
    virtual bool Place(const SDL_Rect* parts, int count, uint8_t** pixels) = 0;
    // How many rows of a window this wide one placement may hold when the window is painted
    // whole: it is then placed and sent a band of rows at a time, each sent before the next is
    // drawn, and the presenter needs room for a band rather than the whole window.
    virtual int BandRows(int width) const {
        (void)width;
        return INT_MAX;
    }
    // Sends the parts placed since the last send, for the display to show inUs microseconds from
    // now (at once when 0 or less, or when it cannot hold them back).
    virtual void Send(int64_t inUs) = 0;
    // The display refused something since the last call, and a picture may have gone missing:
    // the whole window must be painted again.
    virtual bool TakeRefusal() = 0;
    virtual void Close() = 0;
};
