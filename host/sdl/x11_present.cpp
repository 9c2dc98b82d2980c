// Presenting to X through a ring of shared memory: one flush per picture, no round trip.
#include "host/sdl/x11_present.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/sync.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <ctime>

struct X11Present::Shared {
    XShmSegmentInfo segment{};
    bool attached = false;
    XImage* image = nullptr;  // the form of the pictures: each part is sent as an image of its own size
    GC gc = nullptr;
};

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

// The ring holds a picture of the whole window and half as much again, and never less than this.
constexpr size_t kLeastRing = size_t{1} << 20;

size_t Bytes(const SDL_Rect& r) { return static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * sizeof(uint32_t); }

// A picture due sooner than this is shown at once: the server's clock counts whole milliseconds.
constexpr int64_t kLeastHoldUs = 500;

int64_t MonotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1'000;
}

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
    FindServerTime();
    return true;
}

void X11Present::FindServerTime() {
    Display* display = X(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(display, &eventBase, &errorBase) || !XSyncInitialize(display, &major, &minor)) return;
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
    XSyncCounter found = None;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(counters[i].name, "SERVERTIME") == 0) found = counters[i].counter;
    }
    if (counters) XSyncFreeSystemCounterList(counters);
    XSyncValue value;
    const int64_t before = MonotonicUs();
    if (found == None || !XSyncQueryCounter(display, found, &value)) return;
    const int64_t after = MonotonicUs();
    // The counter starts at the server's clock, in milliseconds, and counts on past 32 bits from
    // there: a server that started after its clock's 32 bits wrapped reads less than ours by
    // multiples of them, and any other difference means another clock.
    const int64_t serverMs = (static_cast<int64_t>(XSyncValueHigh32(value)) << 32) | XSyncValueLow32(value);
    const int64_t difference = serverMs - before / 1000;
    const int64_t wraps = (difference + (int64_t{1} << 31)) >> 32;
    const int64_t rest = difference - wraps * (int64_t{1} << 32);
    if (rest < -1 || rest > (after - before) / 1000 + 1) return;
    serverTime_ = found;
    serverTimeOffsetMs_ = wraps * (int64_t{1} << 32);
}

void X11Present::HoldBack(int64_t inUs) {
    const int64_t now = MonotonicUs();
    // The server wakes when its clock has passed the millisecond asked for by as much of one as
    // it had when it went to sleep, about now's: the millisecond nearest the moment less that.
    const int64_t ms = (now + inUs - now % 1000 + 500) / 1000 + serverTimeOffsetMs_;
    XSyncWaitCondition condition{};
    condition.trigger.counter = serverTime_;
    condition.trigger.value_type = XSyncAbsolute;
    XSyncIntsToValue(&condition.trigger.wait_value, static_cast<unsigned>(ms & 0xFFFFFFFF), static_cast<int>(ms >> 32));
    condition.trigger.test_type = XSyncPositiveComparison;
    // No event when the moment comes: nobody waits for it.
    XSyncIntsToValue(&condition.event_threshold, 0xFFFFFFFFu, 0x7FFFFFFF);
    XSyncAwait(X(display_), &condition, 1);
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
    ring_.Reset(bytes);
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
    ring_.Reset(0);
    placed_.clear();
}

void X11Present::Close() {
    if (!shared_) return;
    Free();
    if (shared_->gc) XFreeGC(X(display_), shared_->gc);
    if (shared_->image) XDestroyImage(shared_->image);
    delete shared_;
    shared_ = nullptr;
    display_ = nullptr;
    serverTime_ = 0;
}

bool X11Present::Fit(int width, int height) {
    width_ = width, height_ = height;
    const size_t whole = Bytes({0, 0, width, height});
    const size_t wanted = std::max(kLeastRing, whole + whole / 2);
    if (shared_->attached && ring_.Capacity() >= wanted) return true;
    Free();
    return Make(wanted);
}

void X11Present::Clear(size_t begin, size_t end) {
    Display* display = X(display_);
    ring_.TakenUpTo(LastKnownRequestProcessed(display));
    if (!ring_.InTheWay(begin, end)) return;
    // The server's word may have come without being read yet.
    XEventsQueued(display, QueuedAfterReading);
    ring_.TakenUpTo(LastKnownRequestProcessed(display));
    if (!ring_.InTheWay(begin, end)) return;
    XSync(display, False);
    ring_.AllTaken();
}

bool X11Present::Place(const SDL_Rect* parts, int count, uint8_t** pixels) {
    placed_.clear();
    size_t bytes = 0;
    sizes_.clear();
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = parts[i];
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return false;
        bytes += Bytes(r);
        sizes_.push_back(Bytes(r));
    }
    if (!shared_->attached || bytes > Bytes({0, 0, width_, height_})) return false;
    offsets_.resize(sizes_.size());
    size_t begin = 0, end = 0;
    ring_.Lay(sizes_.data(), count, offsets_.data(), begin, end);
    Clear(begin, end);
    for (int i = 0; i < count; ++i) {
        const size_t at = offsets_[static_cast<size_t>(i)];
        placed_.push_back({at, at + sizes_[static_cast<size_t>(i)], parts[i]});
        pixels[i] = reinterpret_cast<uint8_t*>(shared_->segment.shmaddr) + at;
    }
    return true;
}

void X11Present::Send(int64_t inUs) {
    if (placed_.empty()) return;
    Display* display = X(display_);
    Shared& s = *shared_;
    if (serverTime_ != 0 && inUs >= kLeastHoldUs) HoldBack(inUs);
    size_t bytes = 0;
    for (const Part& p : placed_) bytes += p.end - p.begin;
    const bool ask = ring_.AskWith(bytes);
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Part& p = placed_[i];
        XImage image = *s.image;
        image.width = p.r.w;
        image.height = p.r.h;
        image.bytes_per_line = p.r.w * static_cast<int>(sizeof(uint32_t));
        image.data = s.segment.shmaddr + p.begin;
        ring_.Sent(p.begin, p.end, NextRequest(display));
        XShmPutImage(display, window_, s.gc, &image, 0, 0, p.r.x, p.r.y, static_cast<unsigned>(p.r.w),
                     static_cast<unsigned>(p.r.h), ask && i + 1 == placed_.size());
    }
    placed_.clear();
    XFlush(display);  // which also reads what has come
}

bool X11Present::NothingWaiting(bool look) {
    Display* display = X(display_);
    return (look ? XEventsQueued(display, QueuedAfterFlush) : XQLength(display)) == 0;
}

bool X11Present::Wait(int timeoutMs) {
    Display* display = X(display_);
    XFlush(display);  // SDL's own requests too, before sleeping
    if (XQLength(display) > 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, timeoutMs) != 0;
}
