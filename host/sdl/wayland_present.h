// The window's pixels handed to a Wayland compositor in buffers of memory shared with it, as
// Wayland's own software clients do: SDL 2.26 draws a Wayland window's surface only through
// OpenGL, which on a machine without a graphics card costs a hundred times the CPU of a slide.
//
// Wayland takes whole pictures: the window keeps its picture whole in its own memory, each part
// drawn there, and a picture goes out in whichever of a few buffers the compositor has let go
// of, after the parts that buffer missed since it last went out have been copied into it. Only
// the parts that changed are named to the compositor, which repaints no more. Nothing waits for
// the compositor unless all the buffers are still its own.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sdl/part_presenter.h"

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_shm_pool;
struct wl_surface;

class WaylandPresent : public PartPresenter {
public:
    WaylandPresent() = default;
    WaylandPresent(const WaylandPresent&) = delete;
    WaylandPresent& operator=(const WaylandPresent&) = delete;
    ~WaylandPresent() override { Close(); }

    // Takes the window on when it lies on a Wayland display that offers shared memory; false
    // otherwise.
    bool Open(SDL_Window* window);
    void Close() override;
    bool IsOpen() const { return display_ != nullptr; }

    // PartPresenter; Send shows the picture at the compositor's next repaint.
    bool Fit(int width, int height) override;
    bool Place(const SDL_Rect* parts, int count, uint8_t** pixels) override;
    void Send(int64_t inUs) override;
    bool TakeRefusal() override { return false; }

    // The compositor's word on a buffer: it has let it go.
    void Released(wl_buffer* buffer);
    // The compositor's word that it has repainted with the last picture sent.
    void Repainted();
    void Offered(wl_shm* shm) { shm_ = shm; }

private:
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom past the end
        bool Empty() const { return right <= left || bottom <= top; }
        void Add(const Area& a);
    };
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;
        bool busy = false;  // the compositor's until it lets go
        Area stale;          // what changed since it last went out
    };
    static constexpr int kBuffers = 3;
    void Free();
    // A buffer the compositor has let go of, waited for when it must be.
    Buffer* FreeBuffer();
    // Waits until the compositor has repainted with the last picture sent, a while at most.
    void WaitForRepaint();
    // Reads what the compositor sent, waiting up to timeoutMs for it; false when nothing came.
    bool ReadEvents(int timeoutMs);

    // Longer than the slowest compositor's frame the window waits for.
    static constexpr int kMostRepaintWaitMs = 50;

    wl_display* display_ = nullptr;  // SDL's connection
    wl_surface* surface_ = nullptr;  // SDL's window
    wl_event_queue* queue_ = nullptr;  // the buffers' events, apart from SDL's
    wl_surface* onQueue_ = nullptr;    // SDL's window, its frame callbacks on that queue
    wl_callback* repaint_ = nullptr;   // until the compositor repaints with the last picture
    bool unpainted_ = false;           // the window is not being repainted: not waited for
    wl_shm* shm_ = nullptr;
    wl_shm_pool* pool_ = nullptr;
    void* memory_ = nullptr;
    size_t bytes_ = 0;
    int width_ = 0, height_ = 0;
    Buffer buffers_[kBuffers];
    std::vector<uint32_t> picture_;  // the window's whole picture
    std::vector<uint32_t> parts_;    // the parts being drawn
    std::vector<SDL_Rect> placed_;
    std::vector<size_t> offsets_;
};
