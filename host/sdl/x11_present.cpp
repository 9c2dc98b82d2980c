// Presenting to X through a ring of shared memory: one flush per picture, no round trip.
#include "host/sdl/x11_present.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

struct X11Present::Shared {
    XShmSegmentInfo segment{};
    bool attached = false;
    XImage* image = nullptr;  // the form of the pictures: each part is sent as an image of its own size
    GC gc = nullptr;
};

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

// The ring holds a picture of the whole window and half as much again.
constexpr size_t kLeastRing = size_t{1} << 20;
// Parts start on cache lines.
constexpr size_t kAlign = 64;

size_t Bytes(const SDL_Rect& r) { return static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * sizeof(uint32_t); }

}  // namespace

bool X11Present::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (!XShmQueryExtension(display)) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, info.info.x11.window, &a)) return false;
    if (a.depth != 24 || a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0xFF00 ||
        a.visual->blue_mask != 0xFF) {
        return false;
    }
    shared_ = new Shared;
    display_ = display;
    window_ = info.info.x11.window;
    shared_->image = XShmCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr,
                                     &shared_->segment, 1, 1);
    shared_->gc = XCreateGC(display, window_, 0, nullptr);
    if (!shared_->image || shared_->image->bits_per_pixel != 32 || !Fit(a.width, a.height)) {
        Close();
        return false;
    }
    return true;
}

bool X11Present::Make(size_t bytes) {
    Display* display = X(display_);
    Shared& s = *shared_;
    s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.segment.shmid < 0) return false;
    s.segment.shmaddr = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
    s.segment.readOnly = True;
    s.attached = s.segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &s.segment);
    // The segment goes when both sides let go of it, however the program ends.
    XSync(display, False);
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    if (!s.attached) {
        if (s.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(s.segment.shmaddr);
        return false;
    }
    // Its pages are made now, at the start or a new size, rather than one by one during the
    // first slides.
    std::memset(s.segment.shmaddr, 0, bytes);
    capacity_ = bytes;
    return true;
}

void X11Present::Free() {
    Shared& s = *shared_;
    if (s.attached) {
        XShmDetach(X(display_), &s.segment);
        XSync(X(display_), False);
        shmdt(s.segment.shmaddr);
        s.attached = false;
    }
    capacity_ = next_ = sinceAsked_ = 0;
    placed_.clear();
    sent_.clear();
}

void X11Present::Close() {
    if (!shared_) return;
    Free();
    if (shared_->gc) XFreeGC(X(display_), shared_->gc);
    if (shared_->image) XDestroyImage(shared_->image);
    delete shared_;
    shared_ = nullptr;
    display_ = nullptr;
}

bool X11Present::Fit(int width, int height) {
    width_ = width, height_ = height;
    const size_t whole = Bytes({0, 0, width, height});
    const size_t wanted = std::max(kLeastRing, whole + whole / 2);
    if (shared_->attached && capacity_ >= wanted) return true;
    Free();
    return Make(wanted);
}

bool X11Present::Taken(const Part& p) const { return LastKnownRequestProcessed(X(display_)) >= p.request; }

void X11Present::Clear(size_t begin, size_t end) {
    const auto forget = [&] {
        while (!sent_.empty() && Taken(sent_.front())) sent_.pop_front();
    };
    const auto inTheWay = [&] {
        return std::any_of(sent_.begin(), sent_.end(), [&](const Part& p) { return p.begin < end && begin < p.end; });
    };
    forget();
    if (!inTheWay()) return;
    // The server's word may have come without being read yet.
    XEventsQueued(X(display_), QueuedAfterReading);
    forget();
    if (!inTheWay()) return;
    XSync(X(display_), False);
    sent_.clear();
}

bool X11Present::Place(const SDL_Rect* parts, int count, uint8_t** pixels) {
    placed_.clear();
    size_t bytes = 0, total = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = parts[i];
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return false;
        bytes += Bytes(r);
        total += (Bytes(r) + kAlign - 1) / kAlign * kAlign;
    }
    if (!shared_->attached || bytes > Bytes({0, 0, width_, height_})) return false;
    // The picture's parts lie together, where the last picture's ended or, when there is not room
    // enough before the ring's end, at its start.
    size_t at = next_ + total <= capacity_ ? next_ : 0;
    Clear(at, at + total);
    for (int i = 0; i < count; ++i) {
        Part p;
        p.begin = at;
        p.end = at + Bytes(parts[i]);
        p.r = parts[i];
        pixels[i] = reinterpret_cast<uint8_t*>(shared_->segment.shmaddr) + at;
        placed_.push_back(p);
        at += (Bytes(parts[i]) + kAlign - 1) / kAlign * kAlign;
    }
    next_ = at;
    return true;
}

void X11Present::Send() {
    if (placed_.empty()) return;
    Display* display = X(display_);
    Shared& s = *shared_;
    size_t bytes = 0;
    for (const Part& p : placed_) bytes += p.end - p.begin;
    sinceAsked_ += bytes;
    const bool ask = sinceAsked_ >= capacity_ / 4;
    if (ask) sinceAsked_ = 0;
    for (size_t i = 0; i < placed_.size(); ++i) {
        Part& p = placed_[i];
        XImage image = *s.image;
        image.width = p.r.w;
        image.height = p.r.h;
        image.bytes_per_line = p.r.w * static_cast<int>(sizeof(uint32_t));
        image.data = s.segment.shmaddr + p.begin;
        p.request = NextRequest(display);
        XShmPutImage(display, window_, s.gc, &image, 0, 0, p.r.x, p.r.y, static_cast<unsigned>(p.r.w),
                     static_cast<unsigned>(p.r.h), ask && i + 1 == placed_.size());
        sent_.push_back(p);
    }
    placed_.clear();
    XFlush(display);  // which also reads what has come
}

bool X11Present::NothingWaiting() const { return XQLength(X(display_)) == 0; }

bool X11Present::Wait(int timeoutMs) {
    Display* display = X(display_);
    XFlush(display);  // SDL's own requests too, before sleeping
    if (XQLength(display) > 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, timeoutMs) != 0;
}
