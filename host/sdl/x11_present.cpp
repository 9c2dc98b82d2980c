// Presenting to X through shared memory, one flush per picture and no round trip.
#include "host/sdl/x11_present.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

struct X11Present::Shared {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    SDL_Surface* surface = nullptr;  // the image's pixels, for drawing
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
};

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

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
    shared_->visual = a.visual;
    shared_->depth = a.depth;
    shared_->gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
    display_ = display;
    window_ = info.info.x11.window;
    if (!Make(a.width, a.height)) {
        Close();
        return false;
    }
    return true;
}

bool X11Present::Make(int width, int height) {
    Display* display = X(display_);
    Shared& s = *shared_;
    s.image = XShmCreateImage(display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr, &s.segment,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!s.image || s.image->bits_per_pixel != 32) return false;
    const size_t bytes = static_cast<size_t>(s.image->bytes_per_line) * static_cast<size_t>(height);
    s.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.segment.shmid < 0) return false;
    s.segment.shmaddr = s.image->data = static_cast<char*>(shmat(s.segment.shmid, nullptr, 0));
    s.segment.readOnly = False;
    const bool attached = s.segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &s.segment);
    // The segment goes when both sides let go of it, however the program ends.
    XSync(display, False);
    shmctl(s.segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        s.image->data = nullptr;
        return false;
    }
    s.surface = SDL_CreateRGBSurfaceWithFormatFrom(s.image->data, width, height, 32, s.image->bytes_per_line,
                                                   SDL_PIXELFORMAT_RGB888);
    return s.surface != nullptr;
}

void X11Present::Free() {
    Shared& s = *shared_;
    if (s.surface) SDL_FreeSurface(s.surface);
    s.surface = nullptr;
    if (!s.image) return;
    if (s.image->data) {
        XShmDetach(X(display_), &s.segment);
        XSync(X(display_), False);
        shmdt(s.segment.shmaddr);
        s.image->data = nullptr;
    }
    XDestroyImage(s.image);
    s.image = nullptr;
}

void X11Present::Close() {
    if (!shared_) return;
    if (display_) {
        Free();
        if (shared_->gc) XFreeGC(X(display_), shared_->gc);
    }
    delete shared_;
    shared_ = nullptr;
    display_ = nullptr;
}

SDL_Surface* X11Present::Canvas(int width, int height) {
    Display* display = X(display_);
    // The server tells it took a picture by its completion event; whoever reads the event (SDL's
    // own event loop, most often), the connection notes its number. Only when it has not come
    // yet is it waited for.
    if (LastKnownRequestProcessed(display) < lastSent_) XEventsQueued(display, QueuedAfterReading);
    if (LastKnownRequestProcessed(display) < lastSent_) XSync(display, False);
    Shared& s = *shared_;
    if (s.surface && (s.surface->w != width || s.surface->h != height)) Free();
    if (!s.surface && !Make(width, height)) Free();
    return s.surface;
}

void X11Present::Send(const SDL_Rect* parts, int count) {
    Display* display = X(display_);
    Shared& s = *shared_;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = parts[i];
        lastSent_ = NextRequest(display);
        XShmPutImage(display, window_, s.gc, s.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), i == count - 1);
    }
    XFlush(display);
}
