// window_watch: watches a program's window from outside, as the player's eye does, by grabbing its
// pixels from the X server (MIT-SHM) in a tight loop; for the bench, under a virtual X server.
// Times are milliseconds of CLOCK_MONOTONIC, each late by at most one grab (printed as grab_ms).
//
//   window_watch launch NAME CMD [ARGS...]
//       starts CMD, waits for its window (a top-level window whose name is NAME, or the window of
//       that name inside a window manager's frame as it maps), focuses it and
//       grabs until the first frame that is not one single colour, then until the window has been
//       still for 300 ms. Prints: win=0x... pid=... map_ms=... first_nonblack_ms=... settled_ms=...
//       With WATCH_WINDOW set to a window (a Wayland compositor's output, where the program's own
//       window is no X window), that window is watched instead, from its first change.
//   window_watch watch WIN KEY [KEY...]
//       for each key: waits until the window is still for 300 ms, presses the key (XTest), grabs
//       until 400 ms pass without a change (or 800 ms without any). Prints per key: key=... moved=0|1
//       latency_ms=... frames=... span_ms=... gaps_ms=g1,g2,... grab_ms=...
//   window_watch first WIN KEY [KEY...]
//       presses each key in turn until one changes the window; prints that key, or "none".
//   window_watch send WIN GAP_MS KEY [KEY...]
//       presses the keys GAP_MS apart without grabbing, for CPU figures the grabbing would disturb.
//   window_watch still WIN MS
//       waits until the window has not changed for MS (a game's shuffle has ended); fails after 60 s.
// With WATCH_FRAMES set to a folder, watch also writes there every picture it sees after each key,
// as frame-KEY-NNN.ppm, for a test to read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kStillMs = 300;
constexpr double kSettleMs = 400;
constexpr double kNoChangeMs = 800;
constexpr double kLaunchTimeoutMs = 20'000;

Display* display = nullptr;
bool xError = false;

int OnXError(Display*, XErrorEvent*) {
    xError = true;
    return 0;
}

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// One window's pixels, grabbed again and again.
class Grabber {
public:
    Grabber() = default;
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;
    ~Grabber() { Detach(); }

    bool Attach(Window w) {
        XWindowAttributes a;
        xError = false;
        if (!XGetWindowAttributes(display, w, &a) || xError) return false;
        if (image_ && w == window_ && a.width == width_ && a.height == height_) return true;
        Detach();
        window_ = w, width_ = a.width, height_ = a.height;
        image_ = XShmCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &shm_,
                                 static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        if (!image_ || image_->bits_per_pixel != 32) {
            std::fprintf(stderr, "window_watch: needs a 24-bit screen\n");
            std::exit(1);
        }
        bytes_ = static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(image_->height);
        shm_.shmid = shmget(IPC_PRIVATE, bytes_, IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(display, &shm_);
        XSync(display, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        last_.assign(bytes_, 0);
        return true;
    }
    void Detach() {
        if (!image_) return;
        XShmDetach(display, &shm_);
        XSync(display, False);
        shmdt(shm_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
    }
    // Grabs once: 1 when the pixels differ from the last grab, 0 when not, -1 when the window
    // could not be read. at gets the moment the pixels came back.
    int Grab(double& at) {
        const double before = NowMs();
        xError = false;
        const bool ok = XShmGetImage(display, window_, image_, 0, 0, AllPlanes) && !xError;
        at = NowMs();
        if (!ok) {
            // Resized, or partly off the screen, where the server cannot read it: no picture.
            Attach(window_);
            return -1;
        }
        grabMs_ += at - before;
        ++grabs_;
        if (std::memcmp(last_.data(), image_->data, bytes_) == 0) return 0;
        std::memcpy(last_.data(), image_->data, bytes_);
        return 1;
    }
    // One colour all over (the padding byte of each pixel ignored).
    bool OneColour() const {
        const auto* p = reinterpret_cast<const uint32_t*>(last_.data());
        for (size_t i = 1; i < bytes_ / 4; ++i) {
            if ((p[i] & 0xFFFFFF) != (p[0] & 0xFFFFFF)) return false;
        }
        return true;
    }
    // Grabs until the window has been still for stillMs; false after timeoutMs.
    bool WaitStill(double stillMs, double timeoutMs) {
        const double start = NowMs();
        double lastChange = start, at = start;
        for (;;) {
            if (Grab(at) > 0) lastChange = at;
            if (at - lastChange >= stillMs) return true;
            if (at - start > timeoutMs) return false;
        }
    }
    double GrabMs() const { return grabs_ ? grabMs_ / static_cast<double>(grabs_) : 0; }
    // The pixels of the last grab, as the server's 32-bit words.
    const std::vector<char>& Last() const { return last_; }
    // Writes pixels of a grab as a binary PPM; false when the file cannot be written.
    bool Write(const std::string& path, const std::vector<char>& pixels) const {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return false;
        std::fprintf(out, "P6\n%d %d\n255\n", width_, height_);
        std::vector<unsigned char> row(static_cast<size_t>(width_) * 3);
        for (int y = 0; y < height_; ++y) {
            const auto* p = reinterpret_cast<const uint32_t*>(pixels.data() + static_cast<size_t>(y) * image_->bytes_per_line);
            for (int x = 0; x < width_; ++x) {
                row[x * 3] = static_cast<unsigned char>(p[x] >> 16);
                row[x * 3 + 1] = static_cast<unsigned char>(p[x] >> 8);
                row[x * 3 + 2] = static_cast<unsigned char>(p[x]);
            }
            std::fwrite(row.data(), 1, row.size(), out);
        }
        return std::fclose(out) == 0;
    }

private:
    Window window_ = 0;
    int width_ = 0, height_ = 0;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    size_t bytes_ = 0;
    std::vector<char> last_;
    double grabMs_ = 0;
    long grabs_ = 0;
};

void PressKey(const char* name) {
    const KeySym sym = XStringToKeysym(name);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!code) {
        std::fprintf(stderr, "window_watch: unknown key %s\n", name);
        std::exit(2);
    }
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

void Focus(Window w) {
    XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

bool Named(Window w, const char* name) {
    char* got = nullptr;
    xError = false;
    const bool same = XFetchName(display, w, &got) && got && !xError && std::strcmp(got, name) == 0;
    if (got) XFree(got);
    return same;
}

// A window that shows pixels, not one that only takes input (as GTK's hidden leader window).
bool Visible(Window w) {
    XWindowAttributes a;
    xError = false;
    return XGetWindowAttributes(display, w, &a) && !xError && a.c_class == InputOutput;
}

// The window named name at w or below it: a window manager maps its own frame, the program's
// window inside.
Window FindNamed(Window w, const char* name) {
    if (Named(w, name)) return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    xError = false;
    if (!XQueryTree(display, w, &root, &parent, &children, &count) || xError) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(children[i], name);
    if (children) XFree(children);
    return found;
}

struct Watched {
    bool moved = false;
    double latencyMs = 0;
    std::vector<double> changesMs;  // after the key
};

// Presses key and grabs until the window settles. The pictures are kept and written only then:
// writing one takes longer than a frame, and the grabs meanwhile would miss the next.
Watched Watch(Grabber& grabber, const char* key) {
    grabber.WaitStill(kStillMs, 10'000);
    Watched w;
    const char* frames = std::getenv("WATCH_FRAMES");
    std::vector<std::vector<char>> seen;
    const double start = NowMs();
    PressKey(key);
    for (double at = start;;) {
        if (grabber.Grab(at) > 0) {
            w.changesMs.push_back(at - start);
            if (frames) seen.push_back(grabber.Last());
        }
        const double quiet = at - start - (w.changesMs.empty() ? 0 : w.changesMs.back());
        if (w.changesMs.empty() ? quiet > kNoChangeMs : quiet > kSettleMs) break;
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/frame-%s-%03zu.ppm", key, i + 1);
        if (!grabber.Write(frames + std::string(name), seen[i])) std::fprintf(stderr, "window_watch: cannot write %s\n", name);
    }
    w.moved = !w.changesMs.empty();
    if (w.moved) w.latencyMs = w.changesMs.front();
    return w;
}

int Launch(const char* name, char** command) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output goes to $WATCH_LOG, or nowhere: not into the caller's pipe.
        const char* log = std::getenv("WATCH_LOG");
        const int out = open(log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) dup2(out, 1), dup2(out, 2);
        close(ConnectionNumber(display));
        execvp(command[0], command);
        _exit(127);
    }
    Window window = 0;
    double mapMs = 0;
    const char* given = std::getenv("WATCH_WINDOW");
    Grabber grabber;
    double at = 0;
    if (given && *given) {
        window = std::strtoul(given, nullptr, 0);
        if (!grabber.Attach(window)) {
            std::fprintf(stderr, "window_watch: no window %s\n", given);
            return 1;
        }
        grabber.Grab(at);
    }
    // The program's window has its name from the moment it is made, before it maps: found then,
    // it is grabbed from the moment it can be seen. (Found only at its map, the grabber's own
    // look at the tree and its first grab came several milliseconds after the program's first
    // picture.) A window manager's frame holds the program's window: its map is found too.
    std::vector<Window> made;
    while (!window) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == CreateNotify) made.push_back(e.xcreatewindow.window);
            if (e.type == MapNotify && (window = FindNamed(e.xmap.window, name))) break;
        }
        for (size_t i = 0; i < made.size() && !window; ++i) {
            if (Named(made[i], name) && Visible(made[i])) window = made[i];
        }
        if (window) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid || NowMs() - start > kLaunchTimeoutMs) {
            std::fprintf(stderr, "window_watch: no window named %s\n", name);
            return 1;
        }
        usleep(200);
    }
    if (!given && !grabber.Attach(window)) {
        std::fprintf(stderr, "window_watch: the window %s went\n", name);
        return 1;
    }
    double firstMs = -1, lastChange = 0;
    for (;;) {
        const int grabbed = grabber.Grab(at);
        // Until the window (and a window manager's frame round it) is mapped, it cannot be read.
        if (grabbed >= 0 && mapMs == 0) {
            mapMs = at - start;
            Focus(window);
        }
        if (grabbed > 0) {
            lastChange = at;
            if (firstMs < 0 && (given || !grabber.OneColour())) firstMs = at - start;
        }
        if (firstMs >= 0 && at - lastChange >= kStillMs) break;
        if (at - start > kLaunchTimeoutMs) {
            std::fprintf(stderr, "window_watch: the window stayed one colour\n");
            return 1;
        }
    }
    std::printf("win=0x%lx pid=%d map_ms=%.1f first_nonblack_ms=%.1f settled_ms=%.1f grab_ms=%.2f\n", window,
                static_cast<int>(pid), mapMs, firstMs, lastChange - start, grabber.GrabMs());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_watch launch NAME CMD... | watch WIN KEY... | first WIN KEY... | "
                             "send WIN GAP_MS KEY... | still WIN MS\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_watch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(OnXError);
    const std::string command = argv[1];
    if (command == "launch") return Launch(argv[2], argv + 3);
    const Window window = std::strtoul(argv[2], nullptr, 0);
    Grabber grabber;
    if (!grabber.Attach(window)) {
        std::fprintf(stderr, "window_watch: no window %s\n", argv[2]);
        return 1;
    }
    Focus(window);
    if (command == "send") {
        const int gapMs = std::atoi(argv[3]);
        for (int i = 4; i < argc; ++i) {
            PressKey(argv[i]);
            usleep(static_cast<useconds_t>(gapMs) * 1000);
        }
        return 0;
    }
    if (command == "still") return grabber.WaitStill(std::atof(argv[3]), 60'000) ? 0 : 1;
    if (command == "first") {
        for (int i = 3; i < argc; ++i) {
            if (Watch(grabber, argv[i]).moved) {
                std::printf("%s\n", argv[i]);
                return 0;
            }
        }
        std::printf("none\n");
        return 1;
    }
    if (command == "watch") {
        for (int i = 3; i < argc; ++i) {
            const Watched w = Watch(grabber, argv[i]);
            std::printf("key=%s moved=%d latency_ms=%.2f frames=%zu span_ms=%.1f gaps_ms=", argv[i], w.moved ? 1 : 0,
                        w.latencyMs, w.changesMs.size(), w.moved ? w.changesMs.back() - w.changesMs.front() : 0.0);
            for (size_t k = 1; k < w.changesMs.size(); ++k) {
                std::printf("%s%.1f", k > 1 ? "," : "", w.changesMs[k] - w.changesMs[k - 1]);
            }
            std::printf(" grab_ms=%.2f\n", grabber.GrabMs());
            std::fflush(stdout);
        }
        return 0;
    }
    return 2;
}
