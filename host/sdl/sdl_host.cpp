// The real window. The console is shown crisply at 4:3, presented at frame boundaries when it
// changed; the desktop's keys and mouse become the PC's; emulated time follows the real clock, and
// an idle game sleeps in the event queue until the player does something.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_picture.h"
#include "host/directory_files.h"
#include "host/picture_scaler.h"
#include "host/sdl/pc_keyboard.h"
#include "host/sdl/pointer_overlay.h"
#include "host/sdl/window_icon.h"
#include "host/window_layout.h"

namespace {

constexpr const char* kTitle = "Quadrimosaic";

// After a stall (the machine busy, the process stopped) the game may run flat out for at most
// this much emulated time to catch up; the rest of the stall is forgotten.
constexpr int64_t kMaxCatchUpUs = 50'000;
// Waits shorter than this are slept through exactly instead of in the event queue, whose
// timeout counts whole milliseconds.
constexpr int64_t kShortWaitUs = 1'500;

int64_t WallClockUs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1'000;
}

// Decodes one code point of UTF-8 text at text[i], moving i past it; U+FFFD for a broken byte.
char32_t NextCodePoint(const char* text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

struct SdlHost::Impl {
    SDL_Window* window = nullptr;
    PictureScaler scaler;
    SDL_Surface* staging = nullptr;  // for a window whose pixels are not 0xRRGGBB words

    // what the window shows now
    Picture picture;  // the console's screen
    Picture shown;    // with the pointer over it
    uint64_t shownVersion = ~0ull;
    bool shownPointer = false;
    int shownPointerX = -1, shownPointerY = -1;
    bool mustRedraw = true;  // exposed, resized, targets lost
    int64_t lastPresentUs = -1;
    bool frameLog = false;

    // fullscreen toggling: the windowed size to return to
    bool fullscreen = false;
    int windowedW = window_layout::kDefaultWidth, windowedH = window_layout::kDefaultHeight;
    // the pointer: the hand over the window, and which of the two pointers shows
    bool handInWindow = false;
    bool cursorHidden = false;
    bool programEnded = false;  // the last screen stays, without the game's pointer

    // the clock: emulated moment E shows at real moment E + offsetUs
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t offsetUs = 0;
    int64_t nextFrameUs = 0;

    // idle detection: the screen at the last keyboard poll that found nothing
    std::unique_ptr<Screen> lastPollScreen = std::make_unique<Screen>();
    bool havePollScreen = false;
    int lastPollMouseCounter = 0;

    // typing keys: their character comes with the text event that follows the key
    bool textAllowed = false;
    uint8_t textScan = 0;

    bool closeRequested = false;
    bool closeDelivered = false;

    std::unique_ptr<HostFiles> files = MakeDirectoryFiles(".");

    ~Impl() { Close(); }

    void Close() {
        if (staging) SDL_FreeSurface(staging);
        staging = nullptr;
        if (window) {
            SDL_DestroyWindow(window);
            SDL_Quit();
        }
        window = nullptr;
    }

    int64_t RealUs() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }

    // ---- presentation ----

    window_layout::Rect Area() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return window_layout::PictureRect(w, h);
    }

    // The window's pixels as 0xRRGGBB words: its own surface when it is made so (X11 at 24 bits
    // is), else a staging surface copied over at the end.
    SDL_Surface* Canvas(SDL_Surface* surface) {
        const SDL_PixelFormat* f = surface->format;
        if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF) {
            return surface;
        }
        if (!staging || staging->w != surface->w || staging->h != surface->h) {
            if (staging) SDL_FreeSurface(staging);
            staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        }
        return staging;
    }

    // The game's pointer is drawn where the player's hand moves it; anywhere else (off the
    // range, hidden by the game, the hand outside the window) the desktop's own pointer shows.
    bool DrawnPointer(const Console& console) const {
        return !programEnded && handInWindow && console.MousePointerVisible() && console.MousePointerFollowsHand();
    }

    void ShowOnePointer(const Console& console) {
        const bool hide = DrawnPointer(console);
        if (hide != cursorHidden) {
            SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
            cursorHidden = hide;
        }
    }

    // Shows the console's screen when it or the pointer changed since the last present.
    void Present(const Console& console) {
        ShowOnePointer(console);
        const Screen& screen = console.GetScreen();
        const bool pointer = DrawnPointer(console);
        const int px = console.MouseX(), py = console.MouseY();
        const bool pictureChanged = screen.version != shownVersion;
        const bool pointerChanged =
            pointer != shownPointer || (pointer && (px != shownPointerX || py != shownPointerY));
        if (!pictureChanged && !pointerChanged && !mustRedraw) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        SDL_Surface* canvas = Canvas(surface);
        if (!canvas) return;
        if (pictureChanged) picture = RenderPicture(screen);
        const window_layout::Rect area = window_layout::PictureRect(canvas->w, canvas->h);
        const bool whole = mustRedraw;
        if (whole) SDL_FillRect(canvas, nullptr, 0);
        Picture next = picture;
        if (pointer) DrawPointer(next, screen, px, py);
        // Only the rows that changed are enlarged and sent: a key on the options screen
        // rewrites one line, a slide a band of the board.
        int first = 0, last = next.height - 1;
        if (!whole && next.width == shown.width && next.height == shown.height) {
            const auto row = [&](int y) {
                return std::equal(next.rgb.begin() + y * next.width, next.rgb.begin() + (y + 1) * next.width,
                                  shown.rgb.begin() + y * next.width);
            };
            while (first <= last && row(first)) ++first;
            while (last >= first && row(last)) --last;
        }
        shown = std::move(next);
        if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
        const window_layout::Rect drawn =
            first <= last ? scaler.Draw(shown, area, static_cast<uint8_t*>(canvas->pixels), canvas->pitch, first, last)
                          : window_layout::Rect{};
        if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
        if (canvas != surface) SDL_BlitSurface(canvas, nullptr, surface, nullptr);
        shownVersion = screen.version;
        shownPointer = pointer;
        shownPointerX = px;
        shownPointerY = py;
        mustRedraw = false;
        if (whole || canvas != surface) {
            SDL_UpdateWindowSurface(window);
        } else if (drawn.h > 0) {
            const SDL_Rect r{drawn.x, drawn.y, drawn.w, drawn.h};
            SDL_UpdateWindowSurfaceRects(window, &r, 1);
        }
        lastPresentUs = console.NowUs();
        if (frameLog) {
            std::fprintf(stderr, "frame %lld %lld %llu\n", static_cast<long long>(WallClockUs()),
                         static_cast<long long>(console.NowUs()),
                         static_cast<unsigned long long>(screen.version));
        }
    }

    // ---- input ----

    void ToggleFullscreen() {
        if (!fullscreen) {
            SDL_GetWindowSize(window, &windowedW, &windowedH);
            fullscreen = SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        } else {
            SDL_SetWindowFullscreen(window, 0);
            // Some desktops leave the window at the desktop's size; the player wants theirs back.
            SDL_SetWindowSize(window, windowedW, windowedH);
            fullscreen = false;
        }
        mustRedraw = true;
    }

    void Key(Console& console, const SDL_KeyboardEvent& key) {
        if (frameLog) {
            std::fprintf(stderr, "key %lld %lld\n", static_cast<long long>(WallClockUs()),
                         static_cast<long long>(console.NowUs()));
        }
        const int code = key.keysym.scancode;
        const Uint16 mod = key.keysym.mod;
        textAllowed = false;
        if (pc_keyboard::IsModifierKey(code)) {
            if (!key.repeat) console.KeyPress(KeyStroke{false, 0, 0});
            return;
        }
        pc_keyboard::Modifiers m;
        m.shift = (mod & KMOD_SHIFT) != 0;
        m.ctrl = (mod & KMOD_CTRL) != 0;
        m.alt = (mod & KMOD_ALT) != 0;
        m.numLock = (mod & KMOD_NUM) != 0;
        if (m.alt && (code == pc_keyboard::usage::kEnter || code == pc_keyboard::usage::kKpEnter)) {
            // The PC gives no key for Alt+Enter; the window takes it for itself.
            if (!key.repeat) ToggleFullscreen();
            return;
        }
        const SDL_Keycode sym = key.keysym.sym;
        const char letter = (sym >= 'a' && sym <= 'z') ? static_cast<char>(sym) : 0;
        const pc_keyboard::Translation t = pc_keyboard::Translate(code, m, letter);
        switch (t.kind) {
            case pc_keyboard::Kind::Stroke: console.KeyPress(t.stroke); break;
            case pc_keyboard::Kind::KeyDown: console.KeyPress(KeyStroke{false, 0, 0}); break;
            case pc_keyboard::Kind::Text:
                textAllowed = true;
                textScan = t.stroke.scan;
                break;
        }
    }

    void Text(Console& console, const char* text) {
        // Ctrl and Alt combinations were made from the key itself; X still sends text for some.
        if (!textAllowed || (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0) return;
        textAllowed = false;
        for (size_t i = 0; text[i] != '\0';) {
            uint8_t code = 0;
            if (UnicodeToCp437(NextCodePoint(text, i), code) && code != 0) {
                console.KeyPress(KeyStroke{true, code, textScan});
            }
        }
    }

    void Mouse(Console& console, int windowX, int windowY) {
        const int x = windowX, y = windowY;
        const window_layout::Rect area = Area();
        const int pictureW = picture.width > 0 ? picture.width : Screen::kWidthPx;
        const window_layout::DriverPoint p = window_layout::ToDriver(x, y, area, pictureW, Screen::kHeightPx);
        console.SetMousePosition(p.x, p.y);
        handInWindow = true;
        ShowOnePointer(console);
    }

    void LoseFocus(Console& console) {
        // Keys and buttons released while another window had the focus never reach us.
        SDL_ResetKeyboard();
        console.SetMouseButton(true, false);
        console.SetMouseButton(false, false);
        textAllowed = false;
    }

    // Hands one event to the console; true when it was input the game may act on.
    bool Handle(Console& console, const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: closeRequested = true; return true;
            case SDL_KEYDOWN: Key(console, e.key); return true;
            case SDL_TEXTINPUT: Text(console, e.text.text); return true;
            case SDL_MOUSEMOTION: Mouse(console, e.motion.x, e.motion.y); return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
                Mouse(console, e.button.x, e.button.y);
                console.SetMouseButton(e.button.button == SDL_BUTTON_LEFT, e.type == SDL_MOUSEBUTTONDOWN);
                return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: LoseFocus(console); return true;
                    case SDL_WINDOWEVENT_CLOSE: closeRequested = true; return true;
                    // The game's pointer goes with the hand, at once.
                    case SDL_WINDOWEVENT_LEAVE: handInWindow = false; return true;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: mustRedraw = true; return false;
                    default: return false;
                }
            default: return false;
        }
    }

    // Hands every waiting event to the console; true when one was input.
    bool Pump(Console& console) {
        bool input = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) input = Handle(console, e) || input;
        return input;
    }

    // Waits until real moment targetUs, handling events as they come; with stopOnInput, returns
    // early at the first input. True when input came.
    bool WaitUntil(Console& console, int64_t targetUs, bool stopOnInput) {
        bool input = false;
        for (;;) {
            if (mustRedraw) Present(console);
            const int64_t remaining = targetUs - RealUs();
            if (remaining <= 0) return input;
            if (remaining < kShortWaitUs) {
                std::this_thread::sleep_for(std::chrono::microseconds(remaining));
                return input;
            }
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>((remaining - kShortWaitUs / 2) / 1000))) {
                input = Handle(console, e) || input;
                input = Pump(console) || input;
                if (input && stopOnInput) return true;
                if (closeRequested) return input;
            }
        }
    }

    // Holds emulated moment nowUs back until its real moment; forgets a long stall.
    void Pace(Console& console, int64_t nowUs) {
        const int64_t target = nowUs + offsetUs;
        const int64_t lag = RealUs() - target;
        if (lag > kMaxCatchUpUs) offsetUs += lag - kMaxCatchUpUs;
        else if (lag < 0) WaitUntil(console, target, false);
    }

    void MaybeClose(const Console& console) {
        if (closeRequested && !closeDelivered && !console.FileOpen()) {
            closeDelivered = true;
            throw CloseRequested{};
        }
    }

    // What changed since the last keyboard poll that found nothing (Waiting: this is a timed
    // wait, not such a poll).
    enum class Since { Waiting, Screen, OnlyMouseCounter, Nothing };

    // Nothing: the game will do nothing until the player does something. OnlyMouseCounter: the
    // game is bringing its pointer back (after a slide has hidden it many times over, each pass
    // shows it once more, and it appears when the shows have made up for the hides), with
    // nothing new to see meanwhile.
    Since ChangedSinceLastPoll(const Console& console) {
        const Screen& s = console.GetScreen();
        Screen& last = *lastPollScreen;
        const bool counterSame = console.MouseCounter() == lastPollMouseCounter;
        lastPollMouseCounter = console.MouseCounter();
        const bool screenSame =
            havePollScreen &&
            (s.version == last.version ||
             (s.mode == last.mode && s.textWidth == last.textWidth && s.pixels == last.pixels &&
              s.palette == last.palette &&
              std::equal(s.cells.begin(), s.cells.end(), last.cells.begin(),
                         [](const TextCell& a, const TextCell& b) { return a.code == b.code && a.attr == b.attr; })));
        if (s.version != last.version || !havePollScreen) {
            last = s;
            havePollScreen = true;
        }
        if (!screenSame) return Since::Screen;
        return counterSame ? Since::Nothing : Since::OnlyMouseCounter;
    }

    // Emulated moment nowUs shows now: the time the game spent out of the player's sight is not
    // waited out.
    void RestartClock(int64_t nowUs) {
        offsetUs = RealUs() - nowUs;
        nextFrameUs = (nowUs / Host::kFrameUs + 1) * Host::kFrameUs;
    }
};

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Picks the desktop's own video driver, so that a display that cannot be reached is an error
// rather than SDL's fall-back to a window nobody sees. SDL_VIDEODRIVER, when set, is obeyed as
// SDL obeys it (the tests' dummy driver). False with a reason when there is no display.
bool ChooseVideoDriver(std::string& error) {
    if (Named("SDL_VIDEODRIVER")) return true;
    if (Named("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, Named("DISPLAY") ? "wayland,x11" : "wayland");
    } else if (Named("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    } else {
        error = "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset or empty)";
        return false;
    }
    return true;
}

// Where the window was to appear, for the message when it cannot.
std::string DisplayName() {
    if (Named("SDL_VIDEODRIVER")) return std::string("the ") + std::getenv("SDL_VIDEODRIVER") + " display";
    if (Named("WAYLAND_DISPLAY")) return std::string("the display ") + std::getenv("WAYLAND_DISPLAY");
    return std::string("the display ") + std::getenv("DISPLAY");
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open(std::string& error) {
    if (!ChooseVideoDriver(error)) return nullptr;
    // A 320 x 200 picture needs no graphics card: software drawing straight into the window's
    // own pixels starts in a few milliseconds and loads none of the OpenGL libraries.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A puzzle waiting for its player should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = "cannot open " + DisplayName() + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_Rect usable{0, 0, window_layout::kDefaultWidth, window_layout::kDefaultHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, window_layout::kDefaultWidth, window_layout::kDefaultHeight};
    }
    const window_layout::Rect size = window_layout::DefaultWindow(usable.w, usable.h);
    impl->window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                    SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = impl->window ? SDL_GetWindowSurface(impl->window) : nullptr;
    if (!surface) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        impl->Close();
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, window_layout::kMinWidth, window_layout::kMinHeight);
    SetWindowIcon(impl->window);
    impl->windowedW = size.w;
    impl->windowedH = size.h;
    const char* log = std::getenv(kFrameLogVariable);
    impl->frameLog = log && std::string(log) == "1";
    // Black at once, before the game's first frame, rather than whatever the desktop left there.
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(impl->window);
    if (impl->frameLog) std::fprintf(stderr, "window %lld\n", static_cast<long long>(WallClockUs()));
    impl->start = std::chrono::steady_clock::now();
    return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;

void SdlHost::Close() { impl_->Close(); }

void SdlHost::HoldLastScreen(const Console& console) {
    Impl& h = *impl_;
    if (!h.window || h.closeRequested) return;
    h.programEnded = true;
    h.Present(console);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    if (h.frameLog) std::fprintf(stderr, "end %lld\n", static_cast<long long>(WallClockUs()));
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_MOUSEBUTTONDOWN: return;
            case SDL_KEYDOWN:
                // Shift or Alt alone (Alt+Tab away, say) is not the player answering.
                if (!e.key.repeat && !pc_keyboard::IsModifierKey(e.key.keysym.scancode)) return;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    h.mustRedraw = true;
                    h.Present(console);
                }
                break;
            default: break;
        }
    }
}

void SdlHost::Advance(Console& console) {
    Impl& h = *impl_;
    if (!h.window) return;
    const int64_t now = console.NowUs();
    if (now < h.nextFrameUs) return;
    h.nextFrameUs = (now / Host::kFrameUs + 1) * Host::kFrameUs;
    h.Pace(console, now);
    h.Pump(console);
    h.Present(console);
    h.MaybeClose(console);
}

void SdlHost::Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) {
    Impl& h = *impl_;
    if (!h.window) {
        console.SetNowUs(untilUs);
        return;
    }
    const bool input = h.Pump(console);
    h.MaybeClose(console);
    // A key that came meanwhile is the game's to poll at once.
    if (pollFoundNothing && input && console.KeysWaiting() > 0) return;
    const int64_t now = console.NowUs();
    const Impl::Since since = pollFoundNothing ? h.ChangedSinceLastPoll(console) : Impl::Since::Waiting;
    if (since == Impl::Since::OnlyMouseCounter) {
        // Only the pointer's way back: no frame to wait for before the next pass.
        console.SetNowUs(untilUs);
        h.RestartClock(console.NowUs());
        h.MaybeClose(console);
        return;
    }
    if (since == Impl::Since::Nothing) {
        // Nothing will change until the player acts: show the screen and sleep in the event
        // queue, with no timer, until an event comes.
        h.Present(console);
        if (h.frameLog) {
            std::fprintf(stderr, "idle %lld %lld\n", static_cast<long long>(WallClockUs()),
                         static_cast<long long>(console.NowUs()));
        }
        bool input = false;
        while (!input && !h.closeRequested) {
            SDL_Event e;
            if (!SDL_WaitEvent(&e)) break;
            input = h.Handle(console, e);
            input = h.Pump(console) || input;
            if (h.mustRedraw) h.Present(console);
        }
        console.SetNowUs(untilUs);
        // The idle time is not the game's time: the clock starts again from here.
        h.RestartClock(console.NowUs());
        h.MaybeClose(console);
        return;
    }
    const int64_t target = untilUs + h.offsetUs;
    if (target - h.RealUs() >= kShortWaitUs || now - h.lastPresentUs >= Host::kFrameUs) h.Present(console);
    if (target - h.RealUs() >= kShortWaitUs) {
        h.WaitUntil(console, target, true);
        console.SetNowUs(std::min(untilUs, std::max(now, h.RealUs() - h.offsetUs)));
    } else {
        console.SetNowUs(untilUs);
    }
    Advance(console);
    h.MaybeClose(console);
}

int32_t SdlHost::TimeOfDayHundredths(int64_t) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    const auto hundredths = static_cast<int32_t>(ts.tv_nsec / 10'000'000);
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + hundredths;
}

HostFiles& SdlHost::Files() { return *impl_->files; }
