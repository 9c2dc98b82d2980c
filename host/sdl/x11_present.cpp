// Presenting to X from memory of the window's own: one flush per picture, no round trip. Shared
// with the server through MIT-SHM where it can reach it, sent in the requests elsewhere.
#include "host/sdl/x11_present.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/sync.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "host/sdl/server_time.h"

struct X11Present::Shared {
    XShmSegmentInfo segment{};
    bool attached = false;
};

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }
XImage* Image(void* image) { return static_cast<XImage*>(image); }
GC Gc(void* gc) { return static_cast<GC>(gc); }

// Room for the parts of the pictures on their way out: a slide's frame at 1920 x 1080 is some
// 40 to 400 kB, and a window painted whole goes a quarter of it at a time.
constexpr size_t kRoom = size_t{1} << 20;

size_t Bytes(const SDL_Rect& r) { return static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * sizeof(uint32_t); }

// A picture due sooner than this is shown at once: the server's clock counts whole milliseconds.
constexpr int64_t kLeastHoldUs = 500;

int64_t MonotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1'000;
}

// The refusals of the presenter's requests, caught as the server sends them; every other error
// goes on to the handler that was there before (SDL's, then Xlib's). Xlib keeps one handler for
// the whole program, so this is the program's one presenter's.
struct Refusals {
    Display* display = nullptr;
    int shmMajor = -1, syncMajor = -1;
    bool shm = false, sync = false, core = false;
    XErrorHandler before = nullptr;
} refusals;

int OnXError(Display* display, XErrorEvent* e) {
    if (display == refusals.display) {
        if (e->request_code == refusals.shmMajor) {
            refusals.shm = true;
            return 0;
        }
        if (e->request_code == refusals.syncMajor) {
            refusals.sync = true;
            return 0;
        }
        switch (e->request_code) {
            case X_PutImage:
            case X_GetImage:
            case X_CreateGC:
            case X_FreeGC:
            case X_CreatePixmap:
            case X_FreePixmap: refusals.core = true; return 0;
            default: break;
        }
    }
    return refusals.before ? refusals.before(display, e) : 0;
}

void CatchRefusals(Display* display) {
    refusals = Refusals{};
    refusals.display = display;
    int event = 0, error = 0;
    if (!XQueryExtension(display, "MIT-SHM", &refusals.shmMajor, &event, &error)) refusals.shmMajor = -1;
    if (!XQueryExtension(display, "SYNC", &refusals.syncMajor, &event, &error)) refusals.syncMajor = -1;
    refusals.before = XSetErrorHandler(OnXError);
}

void StopCatching() {
    if (!refusals.display) return;
    XSetErrorHandler(refusals.before);
    refusals = Refusals{};
}

// Waits for the server's answer to everything sent: true when it refused any of it.
bool Refused(Display* display) {
    XSync(display, False);
    return refusals.shm || refusals.sync || refusals.core;
}

void ForgetRefusals() { refusals.shm = refusals.sync = refusals.core = false; }

}  // namespace

bool X11Present::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, info.info.x11.window, &a)) return false;
    if (a.visual->c_class != TrueColor ||
        !layout_.Set(static_cast<uint32_t>(a.visual->red_mask), static_cast<uint32_t>(a.visual->green_mask),
                     static_cast<uint32_t>(a.visual->blue_mask))) {
        return false;
    }
    XImage* image = XCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0, nullptr, 1, 1, 32, 0);
    if (!image) return false;
    if (image->bits_per_pixel != 32) {
        XDestroyImage(image);
        return false;
    }
    CatchRefusals(display);
    display_ = display;
    image_ = image;
    window_ = info.info.x11.window;
    depth_ = a.depth;
    gc_ = XCreateGC(display, window_, 0, nullptr);
    // Black wherever the window shows nothing of ours yet, painted by the server: at the map,
    // and where a larger window shows more before its picture comes.
    XSetWindowBackground(display, window_, 0);
    XClearWindow(display, window_);
    shareable_ = XShmQueryExtension(display);
    if (Refused(display) || !Fit(a.width, a.height)) {
        Close();
        return false;
    }
    FindServerTime();
    ForgetRefusals();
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
    // The counter's value comes after any refusal of what went before it.
    if (found == None || !XSyncQueryCounter(display, found, &value) || refusals.sync) return;
    const int64_t after = MonotonicUs();
    const int64_t serverMs = (static_cast<int64_t>(XSyncValueHigh32(value)) << 32) | XSyncValueLow32(value);
    if (server_time::FindOffset(serverMs, before, after, serverTimeOffsetMs_)) serverTime_ = found;
}

void X11Present::HoldBack(int64_t inUs) {
    const int64_t ms = server_time::HoldBackMs(MonotonicUs(), inUs, serverTimeOffsetMs_);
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
    if (!shared_) shared_ = new Shared;
    Shared& s = *shared_;
    s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.segment.shmid < 0) return false;
    s.segment.shmaddr = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
    s.segment.readOnly = True;
    const bool mapped = s.segment.shmaddr != reinterpret_cast<char*>(-1);
    // The server says no (over TCP, say) in an error of its own, which comes before its answer
    // to the look that follows: one wait for both.
    if (mapped) XShmAttach(display, &s.segment);
    s.attached = mapped && ServerSeesOurMemory();
    // The segment goes when both sides let go of it, however the program ends.
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    if (mapped && !s.attached) {
        XShmDetach(display, &s.segment);
        XSync(display, False);
    }
    ForgetRefusals();
    if (!s.attached) {
        if (mapped) shmdt(s.segment.shmaddr);
        return false;
    }
    ring_.Reset(bytes);
    return true;
}

bool X11Present::ServerSeesOurMemory() {
    Display* display = X(display_);
    const uint32_t lit = static_cast<uint32_t>(Image(image_)->red_mask | Image(image_)->green_mask |
                                               Image(image_)->blue_mask);
    // Two unlikely pixels side by side, put from our memory and read back in one round trip: the
    // server's own segment of that number cannot hold both.
    const uint32_t marks[2] = {0x5A3C96u & lit, 0xA5C369u & lit};
    std::memcpy(shared_->segment.shmaddr, marks, sizeof marks);
    const Pixmap pixmap = XCreatePixmap(display, window_, 2, 1, static_cast<unsigned>(depth_));
    XImage two = *Image(image_);
    two.width = 2;
    two.height = 1;
    two.bytes_per_line = sizeof marks;
    two.data = shared_->segment.shmaddr;
    two.obdata = reinterpret_cast<char*>(&shared_->segment);
    XShmPutImage(display, pixmap, Gc(gc_), &two, 0, 0, 0, 0, 2, 1, False);
    XImage* back = XGetImage(display, pixmap, 0, 0, 2, 1, AllPlanes, ZPixmap);
    const bool seen = back && (XGetPixel(back, 0, 0) & lit) == marks[0] && (XGetPixel(back, 1, 0) & lit) == marks[1];
    if (back) XDestroyImage(back);
    XFreePixmap(display, pixmap);
    // The answer came after any refusal of what went before it.
    return seen && !refusals.shm && !refusals.core;
}

void X11Present::Free() {
    if (shared_ && shared_->attached) {
        XShmDetach(X(display_), &shared_->segment);
        XSync(X(display_), False);
        shmdt(shared_->segment.shmaddr);
        shared_->attached = false;
    }
    ring_.Reset(0);
    plain_.clear();
    placed_.clear();
}

bool X11Present::SharesMemory() const { return shared_ != nullptr && shared_->attached; }

void X11Present::StopSharing() {
    Free();
    delete shared_;
    shared_ = nullptr;
    shareable_ = false;
}

void X11Present::Close() {
    if (!display_) return;
    Free();
    delete shared_;
    shared_ = nullptr;
    if (gc_) XFreeGC(X(display_), Gc(gc_));
    gc_ = nullptr;
    if (image_) XDestroyImage(Image(image_));
    image_ = nullptr;
    StopCatching();
    display_ = nullptr;
    serverTime_ = 0;
}

bool X11Present::Fit(int width, int height) {
    width_ = width, height_ = height;
    if (shareable_ && !SharesMemory()) {
        if (!Make(kRoom)) {
            // The server cannot reach our memory: the plain way, from here on.
            StopSharing();
        }
    }
    return true;
}

int X11Present::BandRows(int width) const {
    const size_t row = Bytes({0, 0, std::max(width, 1), 1});
    return static_cast<int>(std::max<size_t>(kRoom / 4 / row, 1));
}

void X11Present::TakeRefusals() {
    if (refusals.shm && SharesMemory()) {
        StopSharing();
        Fit(width_, height_);
    }
    if (refusals.sync) serverTime_ = 0;
    if (refusals.shm || refusals.sync || refusals.core) refused_ = true;
    ForgetRefusals();
}

bool X11Present::TakeRefusal() {
    TakeRefusals();
    const bool refused = refused_;
    refused_ = false;
    return refused;
}

void X11Present::WaitUntilTaken(size_t begin, size_t end) {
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
    TakeRefusals();
    placed_.clear();
    size_t bytes = 0;
    sizes_.clear();
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = parts[i];
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return false;
        bytes += Bytes(r);
        sizes_.push_back(Bytes(r));
    }
    offsets_.resize(sizes_.size());
    uint8_t* base = nullptr;
    if (SharesMemory()) {
        size_t begin = 0, end = 0;
        if (!ring_.Lay(sizes_.data(), count, offsets_.data(), begin, end)) return false;
        WaitUntilTaken(begin, end);
        base = reinterpret_cast<uint8_t*>(shared_->segment.shmaddr);
    } else {
        // Each part is copied into its request as it goes: the same room serves every picture.
        if (bytes > kRoom) return false;
        if (plain_.size() * sizeof(uint32_t) < bytes) plain_.resize(bytes / sizeof(uint32_t));
        size_t at = 0;
        for (size_t i = 0; i < sizes_.size(); ++i) offsets_[i] = at, at += sizes_[i];
        base = reinterpret_cast<uint8_t*>(plain_.data());
    }
    for (int i = 0; i < count; ++i) {
        const size_t at = offsets_[static_cast<size_t>(i)];
        placed_.push_back({at, at + sizes_[static_cast<size_t>(i)], parts[i]});
        pixels[i] = base + at;
    }
    return true;
}

void X11Present::Send(int64_t inUs) {
    if (placed_.empty()) return;
    Display* display = X(display_);
    if (serverTime_ != 0 && inUs >= kLeastHoldUs) HoldBack(inUs);
    const bool shm = SharesMemory();
    char* base = shm ? shared_->segment.shmaddr : reinterpret_cast<char*>(plain_.data());
    size_t bytes = 0;
    for (const Part& p : placed_) bytes += p.end - p.begin;
    const bool ask = shm && ring_.AskWith(bytes);
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Part& p = placed_[i];
        layout_.Convert(reinterpret_cast<uint32_t*>(base + p.begin), (p.end - p.begin) / sizeof(uint32_t));
        XImage image = *Image(image_);
        image.width = p.r.w;
        image.height = p.r.h;
        image.bytes_per_line = p.r.w * static_cast<int>(sizeof(uint32_t));
        image.data = base + p.begin;
        const auto w = static_cast<unsigned>(p.r.w), h = static_cast<unsigned>(p.r.h);
        if (shm) {
            image.obdata = reinterpret_cast<char*>(&shared_->segment);
            ring_.Sent(p.begin, p.end, NextRequest(display));
            XShmPutImage(display, window_, Gc(gc_), &image, 0, 0, p.r.x, p.r.y, w, h, ask && i + 1 == placed_.size());
        } else {
            XPutImage(display, window_, Gc(gc_), &image, 0, 0, p.r.x, p.r.y, w, h);
        }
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
