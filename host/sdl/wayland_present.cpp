// Presenting to Wayland from shared memory (wl_shm): the compositor reads the buffers in place.
#include "host/sdl/wayland_present.h"

#include <SDL2/SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/sdl/display_lost.h"

namespace {

// Runs only while the presenter's own queue is dispatched, so a buffer's busy flag and the pending
// repaint change inside this class's calls and never between them.
void OnRelease(void* data, wl_buffer* buffer) { static_cast<WaylandPresent*>(data)->Released(buffer); }
const wl_buffer_listener kBufferListener = {OnRelease};

void OnRepainted(void* data, wl_callback*, uint32_t) { static_cast<WaylandPresent*>(data)->Repainted(); }
const wl_callback_listener kRepaintListener = {OnRepainted};

// What is bound here inherits the registry's queue, and so do the pool and buffers made from it:
// that is how their release events reach this queue.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        static_cast<WaylandPresent*>(data)->Offered(
            static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1)));
    }
}
void OnGlobalGone(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalGone};

}  // namespace

// Grows to the smallest rectangle holding both: {10,10,20,20} with {30,5,40,15} gives
// {10,5,40,20}. Empty areas are handled first, since their edges would otherwise stretch the
// result.
void WaylandPresent::Area::Add(const Area& a) {
    if (a.Empty()) return;
    if (Empty()) {
        *this = a;
        return;
    }
    left = std::min(left, a.left), top = std::min(top, a.top);
    right = std::max(right, a.right), bottom = std::max(bottom, a.bottom);
}

bool WaylandPresent::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    display_ = info.info.wl.display;
    surface_ = info.info.wl.surface;
    // The shared memory's events come on a queue of the presenter's own, so that they are
    // dispatched here and never in the middle of SDL's.
    queue_ = wl_display_create_queue(display_);
    // The queue is set on a wrapper, because setting it on the display itself would move SDL's
    // events too. The registry takes the queue at creation, so none of its events can slip onto
    // SDL's.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    onQueue_ = static_cast<wl_surface*>(wl_proxy_create_wrapper(surface_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(onQueue_), queue_);
    // The globals are announced during this round trip, so afterwards a null shm_ means that the
    // compositor offered no shared memory.
    const bool answered = wl_display_roundtrip_queue(display_, queue_) >= 0;
    wl_registry_destroy(registry);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!answered || !shm_ || !Fit(w, h)) {
        Close();
        return false;
    }
    return true;
}

void WaylandPresent::Free() {
    for (Buffer& b : buffers_) {
        if (b.buffer) wl_buffer_destroy(b.buffer);
        b = Buffer{};
    }
    if (pool_) wl_shm_pool_destroy(pool_);
    pool_ = nullptr;
    if (memory_) munmap(memory_, bytes_);
    memory_ = nullptr;
    bytes_ = 0;
}

// A set display_ marks the presenter as open, so a second call does nothing. Everything attached
// to the queue goes before the queue itself; the display and surface are SDL's and are only
// forgotten.
void WaylandPresent::Close() {
    if (!display_) return;
    Free();
    if (repaint_) wl_callback_destroy(repaint_);
    repaint_ = nullptr;
    unpainted_ = false;
    if (onQueue_) wl_proxy_wrapper_destroy(onQueue_);
    onQueue_ = nullptr;
    if (shm_) wl_shm_destroy(shm_);
    shm_ = nullptr;
    if (queue_) wl_event_queue_destroy(queue_);
    queue_ = nullptr;
    display_ = nullptr;
    surface_ = nullptr;
}

bool WaylandPresent::Fit(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // The pool is checked as well as the size: a failed attempt has already stored its size, and
    // must be tried again.
    if (pool_ && width == width_ && height == height_) return true;
    Free();
    width_ = width, height_ = height;
    const size_t one = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
    const int fd = memfd_create("quadrimosaic-window", MFD_CLOEXEC);
    if (fd < 0) return false;
    // One mapping holds all the buffers end to end: at 640 x 400 each takes 1,024,000 bytes, and
    // the second starts at that offset.
    bytes_ = one * kBuffers;
    if (ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
        close(fd);
        return false;
    }
    memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory_ == MAP_FAILED) {
        memory_ = nullptr;
        close(fd);
        return false;
    }
    pool_ = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes_));
    close(fd);
    for (int i = 0; i < kBuffers; ++i) {
        Buffer& b = buffers_[i];
        b.buffer = wl_shm_pool_create_buffer(pool_, static_cast<int32_t>(one) * i, width, height,
                                             width * static_cast<int32_t>(sizeof(uint32_t)), WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(b.buffer, &kBufferListener, this);
        b.pixels = reinterpret_cast<uint32_t*>(static_cast<char*>(memory_) + one * static_cast<size_t>(i));
        // A new buffer has missed everything, so its first trip copies the whole picture, black
        // wherever nothing has been placed since the resize.
        b.stale = {0, 0, width, height};
    }
    picture_.assign(one / sizeof(uint32_t), 0);
    parts_.assign(one / sizeof(uint32_t), 0);
    return true;
}

void WaylandPresent::Released(wl_buffer* buffer) {
    for (Buffer& b : buffers_) {
        if (b.buffer == buffer) b.busy = false;
    }
}

void WaylandPresent::Repainted() {
    if (repaint_) wl_callback_destroy(repaint_);
    repaint_ = nullptr;
    unpainted_ = false;
}

// True means that something was read from the connection, perhaps only for SDL, so callers must
// check their own condition again. Once prepared, a read must be finished or cancelled, or other
// readers would wait on it.
bool WaylandPresent::ReadEvents(int timeoutMs) {
    // Another reader (SDL's) may have queued ours already: those first.
    while (wl_display_prepare_read_queue(display_, queue_) != 0) {
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0) display_lost::End();
    }
    // Requests go out before the wait, or the compositor might never see what it is to answer.
    // EAGAIN only means a full socket; the rest stays queued.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        display_lost::End();
    }
    pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&connection, 1, timeoutMs) <= 0) {
        wl_display_cancel_read(display_);
        return false;
    }
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_queue_pending(display_, queue_) < 0) {
        display_lost::End();
    }
    return true;
}

void WaylandPresent::WaitForRepaint() {
    wl_display_dispatch_queue_pending(display_, queue_);
    // After one wait has run out, later pictures go out without waiting until the overdue callback
    // arrives and clears unpainted_.
    if (!repaint_ || unpainted_) return;
    const auto until = SDL_GetTicks64() + kMostRepaintWaitMs;
    while (repaint_) {
        const auto now = SDL_GetTicks64();
        if (now >= until || !ReadEvents(static_cast<int>(until - now))) break;
    }
    // The compositor is not repainting the window: it shows nothing anyway.
    if (repaint_) unpainted_ = true;
}

WaylandPresent::Buffer* WaylandPresent::FreeBuffer() {
    wl_display_dispatch_queue_pending(display_, queue_);
    for (;;) {
        for (Buffer& b : buffers_) {
            if (!b.busy) return &b;
        }
        // Every buffer is the compositor's: wait for its word. A compositor gone says no more.
        if (wl_display_roundtrip_queue(display_, queue_) < 0) display_lost::End();
    }
}

// Parts are packed without gaps, each row as wide as its part: 10 x 4 and 8 x 2 start at pixels 0
// and 40. All are checked before any pointer is handed out, and a refusal leaves nothing for Send.
bool WaylandPresent::Place(const SDL_Rect* parts, int count, uint8_t** pixels) {
    placed_.clear();
    offsets_.clear();
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = parts[i];
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return false;
        offsets_.push_back(at);
        at += static_cast<size_t>(r.w) * static_cast<size_t>(r.h);
    }
    if (at > parts_.size()) return false;
    for (int i = 0; i < count; ++i) {
        placed_.push_back(parts[i]);
        pixels[i] = reinterpret_cast<uint8_t*>(parts_.data() + offsets_[static_cast<size_t>(i)]);
    }
    return true;
}

void WaylandPresent::Send(int64_t) {
    if (placed_.empty()) return;
    if (wl_display_get_error(display_) != 0) display_lost::End();
    const auto w = static_cast<size_t>(width_);
    Area changed;
    for (size_t i = 0; i < placed_.size(); ++i) {
        const SDL_Rect& r = placed_[i];
        const uint32_t* from = parts_.data() + offsets_[i];
        for (int y = 0; y < r.h; ++y) {
            std::copy_n(from + static_cast<size_t>(y) * static_cast<size_t>(r.w), r.w,
                        picture_.data() + static_cast<size_t>(r.y + y) * w + static_cast<size_t>(r.x));
        }
        changed.Add({r.x, r.y, r.x + r.w, r.y + r.h});
    }
    // Every buffer is marked, not just the one going out: the others lack these parts too, and
    // catch up when their turn comes.
    for (Buffer& b : buffers_) b.stale.Add(changed);
    WaitForRepaint();
    Buffer* out = FreeBuffer();
    // What this buffer missed since it last went out, this picture's parts among it.
    const Area& s = out->stale;
    for (int y = s.top; y < s.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        std::copy(picture_.data() + row + s.left, picture_.data() + row + s.right, out->pixels + row + s.left);
    }
    // Cleared only after the copy, because s refers to this same area.
    out->stale = Area{};
    out->busy = true;
    wl_surface_attach(surface_, out->buffer, 0, 0);
    // Only the new parts are damaged, though more may have been copied: the rest matches what the
    // surface already showed.
    for (const SDL_Rect& r : placed_) wl_surface_damage(surface_, r.x, r.y, r.w, r.h);
    // The callback must be requested before the commit it belongs to. One still pending after a
    // timed-out wait is kept, not overwritten.
    if (!repaint_) {
        repaint_ = wl_surface_frame(onQueue_);
        wl_callback_add_listener(repaint_, &kRepaintListener, this);
    }
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    placed_.clear();
}
