// limit_xlib: the least a sliding-block window can do on X, for the bench to hold the game beside.
// It maps 960 x 720, puts one full picture (from shared memory), and for each arrow key slides a
// block: 13 rectangles across or 9 down, one per frame, 1/60 s apart. With --hold-back, the game's
// scheme: the first at once, then three frames at a time, each behind a SYNC await on the server's
// clock (SERVERTIME), sent 2 ms before the last of the three before is due, while the server still
// holds it. Without it, each frame by its own timer.
//   limit_xlib [--hold-back]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/sync.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int64_t kFrameUs = 1'000'000 / 60;
constexpr int kBlockW = 120, kBlockH = 100, kStepPx = 10, kSpriteRows = kBlockH + kStepPx;
constexpr uint32_t kBackground = 0x555555, kBlock = 0xAA5500;

int64_t NowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000LL + ts.tv_nsec / 1000;
}

Display* dpy;
Window win;
GC gc;
XImage* image;
XShmSegmentInfo shm;
int width, height, blockX = 420, blockY = 300;
XSyncCounter serverTime = None;

void Fill(int x, int y, int w, int h, uint32_t colour) {
    for (int r = y; r < y + h; ++r) {
        auto* row = reinterpret_cast<uint32_t*>(image->data + r * image->bytes_per_line);
        for (int c = x; c < x + w; ++c) row[c] = colour;
    }
}

// The picture above, and below it the four sprites of a block with the strip it leaves behind:
// moving left, right (130 x 100), up, down (120 x 110).
void Make(int w, int h) {
    if (image) {
        XShmDetach(dpy, &shm);
        shmdt(shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
    }
    width = w, height = h;
    image = XShmCreateImage(dpy, DefaultVisual(dpy, 0), 24, ZPixmap, nullptr, &shm, w, h + kSpriteRows);
    shm.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = True;
    XShmAttach(dpy, &shm);
    XSync(dpy, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    Fill(0, 0, w, h + kSpriteRows, kBackground);
    Fill(blockX, blockY, kBlockW, kBlockH, kBlock);
    Fill(0, h, kBlockW, kBlockH, kBlock);
    Fill(130 + kStepPx, h, kBlockW, kBlockH, kBlock);
    Fill(260, h, kBlockW, kBlockH, kBlock);
    Fill(380, h + kStepPx, kBlockW, kBlockH, kBlock);
    XShmPutImage(dpy, win, gc, image, 0, 0, 0, 0, w, h, False);
    XFlush(dpy);
}

// One frame of a slide in direction (dx, dy): the block one step further on.
void PutStep(int dx, int dy) {
    blockX += dx * kStepPx, blockY += dy * kStepPx;
    const int sprite = dx < 0 ? 0 : dx > 0 ? 130 : dy < 0 ? 260 : 380;
    const int w = dx ? kBlockW + kStepPx : kBlockW, h = dx ? kBlockH : kSpriteRows;
    const int x = dx > 0 ? blockX - kStepPx : blockX, y = dy > 0 ? blockY - kStepPx : blockY;
    XShmPutImage(dpy, win, gc, image, sprite, height, x, y, w, h, False);
}

void HoldUntil(int64_t atUs) {
    const int64_t now = NowUs();
    const int64_t ms = (atUs - now % 1000 + 500) / 1000;
    XSyncWaitCondition c{};
    c.trigger.counter = serverTime;
    c.trigger.value_type = XSyncAbsolute;
    XSyncIntsToValue(&c.trigger.wait_value, static_cast<unsigned>(ms & 0xFFFFFFFF), static_cast<int>(ms >> 32));
    c.trigger.test_type = XSyncPositiveComparison;
    XSyncIntsToValue(&c.event_threshold, 0xFFFFFFFFu, 0x7FFFFFFF);
    XSyncAwait(dpy, &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const bool holdBack = argc > 1 && std::strcmp(argv[1], "--hold-back") == 0;
    if (!(dpy = XOpenDisplay(nullptr))) return 1;
    int ev, er, major, minor, n = 0;
    if (holdBack && XSyncQueryExtension(dpy, &ev, &er) && XSyncInitialize(dpy, &major, &minor)) {
        XSyncSystemCounter* counters = XSyncListSystemCounters(dpy, &n);
        for (int i = 0; i < n; ++i) {
            if (std::strcmp(counters[i].name, "SERVERTIME") == 0) serverTime = counters[i].counter;
        }
        XSyncFreeSystemCounterList(counters);
    }
    win = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 960, 720, 0, 0, 0);
    XStoreName(dpy, win, "Limit");
    XSelectInput(dpy, win, KeyPressMask | ExposureMask | StructureNotifyMask);
    gc = XCreateGC(dpy, win, 0, nullptr);
    XMapWindow(dpy, win);
    int dx = 0, dy = 0, left = 0;  // the slide under way: its direction and the frames still to show
    int64_t dueUs = 0;             // when its next frame is due
    int64_t wakeUs = 0;            // when the next frames are sent
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == Expose && e.xexpose.count == 0 && !image) Make(960, 720);
            if (e.type == ConfigureNotify && image && (e.xconfigure.width != width || e.xconfigure.height != height))
                Make(e.xconfigure.width, e.xconfigure.height);
            if (e.type != KeyPress || left > 0 || !image) continue;
            const KeySym k = XLookupKeysym(&e.xkey, 0);
            dx = k == XK_Left ? -1 : k == XK_Right ? 1 : 0, dy = k == XK_Up ? -1 : k == XK_Down ? 1 : 0;
            left = dx ? 13 : dy ? 9 : 0;
            const int x = blockX + dx * kStepPx * left, y = blockY + dy * kStepPx * left;
            if (x < kStepPx || y < kStepPx || x + kBlockW + kStepPx > width || y + kBlockH + kStepPx > height) left = 0;
            dueUs = NowUs();
            if (left > 0) {
                // The first at once; with the hold-back the next three at once too, else the next
                // at its frame.
                PutStep(dx, dy);
                --left, dueUs += kFrameUs;
                wakeUs = serverTime != None ? NowUs() : dueUs;
                XFlush(dpy);
            }
        }
        if (left > 0 && NowUs() >= wakeUs - 500) {
            if (serverTime != None) {
                // Held back: the next three, each at its moment by the server.
                for (int i = 0; i < 3 && left > 0; ++i, --left, dueUs += kFrameUs) {
                    HoldUntil(dueUs);
                    PutStep(dx, dy);
                }
                wakeUs = dueUs - kFrameUs - 2000;
            } else {
                PutStep(dx, dy);
                --left, dueUs += kFrameUs;
                wakeUs = dueUs;
            }
            XFlush(dpy);
        }
        // Asleep until the next frames are sent or the server sends something; at rest, until it
        // does.
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        const int64_t waitUs = left > 0 ? std::max<int64_t>(wakeUs - 500 - NowUs(), 0) : -1;
        const timespec t{static_cast<time_t>(waitUs / 1'000'000), static_cast<long>(waitUs % 1'000'000 * 1000)};
        if (!XPending(dpy)) ppoll(&p, 1, waitUs < 0 ? nullptr : &t, nullptr);
    }
}
