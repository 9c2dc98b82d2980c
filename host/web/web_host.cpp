// The browser host. The console's picture goes to the canvas only where it changed, painted at the
// display's next frame; the page's events reach the console whenever the game gives the browser
// its turn; emulated time follows the page's clock while there is something new to show, and a
// game that polls an unchanged screen waits for the next event with no timer at all.
#include "host/web/web_host.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_picture.h"
#include "host/frame_pacer.h"
#include "host/pointer_overlay.h"
#include "host/time_of_day.h"
#include "host/window_layout.h"
#include "host/web/browser_keys.h"

extern "C" {
void qm_page_open();
double qm_page_now_us();
int qm_page_time_of_day();
int qm_page_wait(double timeoutMs);
int qm_page_next_event(int* numbers, char* code, int codeSize, char* key, int keySize);
void qm_page_present(const uint8_t* rgba, int width, int height, int x, int y, int w, int h);
void qm_page_hide_cursor(int hidden);
void qm_page_toggle_fullscreen();
}

namespace {

// Waits shorter than this are not worth a turn of the browser.
constexpr int64_t kShortWaitUs = 1'500;
// Work that shows nothing still gives the browser a turn this often, so the page stays alive.
constexpr int64_t kLongestWithoutTurnUs = 50'000;

enum EventKind {
    kNoEvent = 0,
    kKey = 1,
    kPointerMoved = 2,
    kButtonPressed = 3,
    kButtonReleased = 4,
    kFocusLost = 5,
    kPointerLeft = 6,
};
constexpr int kLeftButton = 0, kRightButton = 2;

}  // namespace

// The frame pacer the real-time hosts share drives the page's clock, waits and picture.
struct WebHost::Impl : FramePacer::Display {
    Console* console = nullptr;  // the one the game runs on, known from its first call
    FramePacer pacer{*this, Host::kFrameUs};
    std::unique_ptr<HostFiles> files;
    std::optional<int32_t> startHundredths;

    // what the canvas shows
    Picture picture;  // the console's screen as last rendered
    uint64_t pictureVersion = ~0ull;
    Picture shown;    // with the pointer over it, as on the canvas
    uint64_t shownVersion = ~0ull;
    bool shownPointer = false;
    int shownPointerX = -1, shownPointerY = -1;
    std::vector<uint8_t> rgba;  // the canvas's pixels, which the page paints from
    bool cursorHidden = false;
    bool handOverCanvas = false;

    int64_t lastTurnUs = 0;

    // FramePacer::Display
    int64_t RealUs() override { return static_cast<int64_t>(qm_page_now_us()); }
    bool WaitUntil(int64_t realUs, bool untilInput) override { return Wait(*console, realUs, untilInput); }
    bool HasNewPicture() override { return VisibleChange(*console); }
    void Show(int64_t) override { Present(*console); }

    // ---- presentation ----

    // The picture the canvas should show now: the screen with the drawn pointer over it.
    Picture Compose(const Console& console) {
        const Screen& screen = console.GetScreen();
        if (screen.version != pictureVersion) {
            picture = RenderPicture(screen);
            pictureVersion = screen.version;
        }
        Picture next = picture;
        if (console.MousePointerVisible()) DrawPointer(next, screen, console.MouseX(), console.MouseY());
        return next;
    }

    // Sends what changed since the last present to the canvas; false when nothing visible did.
    bool Present(const Console& console) {
        const Screen& screen = console.GetScreen();
        const bool pointer = console.MousePointerVisible();
        const int px = console.MouseX(), py = console.MouseY();
        const bool pointerChanged =
            pointer != shownPointer || (pointer && (px != shownPointerX || py != shownPointerY));
        if (screen.version == shownVersion && !pointerChanged) return false;
        Picture next = Compose(console);
        shownVersion = screen.version;
        shownPointer = pointer;
        shownPointerX = px;
        shownPointerY = py;
        UpdateCursor(console);

        // The smallest rectangle around every changed pixel.
        int x0 = 0, y0 = 0, x1 = next.width, y1 = next.height;
        if (next.width == shown.width && next.height == shown.height) {
            x0 = next.width, y0 = next.height, x1 = 0, y1 = 0;
            for (int y = 0; y < next.height; ++y) {
                const uint32_t* a = &next.rgb[static_cast<size_t>(y) * next.width];
                const uint32_t* b = &shown.rgb[static_cast<size_t>(y) * next.width];
                int first = 0;
                while (first < next.width && a[first] == b[first]) ++first;
                if (first == next.width) continue;
                int last = next.width - 1;
                while (a[last] == b[last]) --last;
                x0 = std::min(x0, first);
                x1 = std::max(x1, last + 1);
                y0 = std::min(y0, y);
                y1 = y + 1;
            }
            if (y1 == 0) return false;
        } else {
            rgba.assign(static_cast<size_t>(next.width) * next.height * 4, 0xFF);
        }
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t i = static_cast<size_t>(y) * next.width + x;
                const uint32_t c = next.rgb[i];
                rgba[i * 4 + 0] = static_cast<uint8_t>(c >> 16);
                rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
                rgba[i * 4 + 2] = static_cast<uint8_t>(c);
                rgba[i * 4 + 3] = 0xFF;
            }
        }
        shown = std::move(next);
        qm_page_present(rgba.data(), shown.width, shown.height, x0, y0, x1 - x0, y1 - y0);
        return true;
    }

    // Exactly one pointer is visible: the drawn one where it follows the hand, else the system's.
    void UpdateCursor(const Console& console) {
        const bool hide = handOverCanvas && console.MousePointerVisible() && console.MousePointerFollowsHand();
        if (hide != cursorHidden) {
            qm_page_hide_cursor(hide ? 1 : 0);
            cursorHidden = hide;
        }
    }

    // ---- input ----

    // Hands every waiting event to the console; true when one was input the game may act on.
    bool TakeInput(Console& console) {
        bool input = false;
        std::array<int, 5> numbers{};
        char code[32];
        char key[32];
        for (;;) {
            const int kind = qm_page_next_event(numbers.data(), code, sizeof code, key, sizeof key);
            if (kind == kNoEvent) return input;
            switch (kind) {
                case kKey: {
                    BrowserKey k;
                    k.code = code;
                    k.key = key;
                    k.shift = numbers[0] != 0;
                    k.ctrl = numbers[1] != 0;
                    k.alt = numbers[2] != 0;
                    k.numLock = numbers[3] != 0;
                    k.repeat = numbers[4] != 0;
                    const KeyAction action = TranslateBrowserKey(k);
                    if (action.kind == KeyAction::Press) console.KeyPress(action.stroke);
                    if (action.kind == KeyAction::Fullscreen) qm_page_toggle_fullscreen();
                    input = true;
                    break;
                }
                case kPointerMoved:
                case kButtonPressed:
                case kButtonReleased:
                    Pointer(console, numbers);
                    if (kind != kPointerMoved && (numbers[4] == kLeftButton || numbers[4] == kRightButton))
                        console.SetMouseButton(numbers[4] == kLeftButton, kind == kButtonPressed);
                    input = true;
                    break;
                case kFocusLost:
                    console.SetMouseButton(true, false);
                    console.SetMouseButton(false, false);
                    input = true;
                    break;
                case kPointerLeft:
                    handOverCanvas = false;
                    UpdateCursor(console);
                    break;
                default: break;
            }
        }
    }

    // numbers: the point in CSS pixels of the canvas, and the canvas's size there.
    void Pointer(Console& console, const std::array<int, 5>& numbers) {
        const window_layout::Rect area{0, 0, numbers[2], numbers[3]};
        const int pictureW = shown.width > 0 ? shown.width : Screen::kWidthPx;
        const window_layout::DriverPoint p =
            window_layout::ToDriver(numbers[0], numbers[1], area, pictureW, Screen::kHeightPx);
        console.SetMousePosition(p.x, p.y);
        handOverCanvas = true;
        UpdateCursor(console);
    }

    // ---- the clock ----

    // Gives the browser its turn until the page's moment targetUs; with stopOnInput, only until
    // the first input. True when input came.
    bool Wait(Console& console, int64_t targetUs, bool stopOnInput) {
        bool input = false;
        for (;;) {
            const int64_t remaining = targetUs - RealUs();
            if (remaining < kShortWaitUs) return input;
            const bool came = qm_page_wait(static_cast<double>(remaining) / 1000.0) != 0;
            lastTurnUs = RealUs();
            if (came) {
                input = TakeInput(console) || input;
                if (input && stopOnInput) return true;
            }
        }
    }

    void Turn(Console& console) {
        qm_page_wait(0);
        lastTurnUs = RealUs();
        TakeInput(console);
    }

    // Work that shows nothing runs unpaced; the page still gets its turn now and then.
    void TurnIfDue(Console& console) {
        if (RealUs() - lastTurnUs > kLongestWithoutTurnUs) Turn(console);
    }

    // Whether presenting now would change what the canvas shows.
    bool VisibleChange(const Console& console) {
        const bool pointer = console.MousePointerVisible();
        if (pointer != shownPointer) return true;
        if (pointer && (console.MouseX() != shownPointerX || console.MouseY() != shownPointerY)) return true;
        if (console.GetScreen().version == shownVersion) return false;
        const Picture next = Compose(console);
        return next.width != shown.width || next.height != shown.height || next.rgb != shown.rgb;
    }
};

WebHost::WebHost(std::unique_ptr<HostFiles> files, std::optional<int32_t> startHundredths)
    : impl_(std::make_unique<Impl>()) {
    impl_->files = std::move(files);
    impl_->startHundredths = startHundredths;
    qm_page_open();
    // The canvas starts as the PC's screen does, black: a start-up that draws nothing else shows
    // nothing, and so is not waited for.
    Picture& black = impl_->shown;
    black.width = Screen::kWidthPx;
    black.height = Screen::kHeightPx;
    black.rgb.assign(static_cast<size_t>(black.width) * black.height, 0);
    impl_->rgba.assign(black.rgb.size() * 4, 0);
    for (size_t i = 3; i < impl_->rgba.size(); i += 4) impl_->rgba[i] = 0xFF;
    impl_->lastTurnUs = impl_->RealUs();
}

WebHost::~WebHost() = default;

void WebHost::ShowLastScreen(const Console& console) { impl_->Present(console); }

void WebHost::Advance(Console& console) {
    Impl& h = *impl_;
    h.console = &console;
    if (!h.pacer.Advance(console.NowUs())) return;
    h.TakeInput(console);
    h.TurnIfDue(console);
}

void WebHost::Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) {
    Impl& h = *impl_;
    h.console = &console;
    const bool came = h.TakeInput(console);
    // A key that came meanwhile is the game's to poll at once.
    if (pollFoundNothing && came && console.KeysWaiting() > 0) return;
    if (pollFoundNothing && h.pacer.Settled()) {
        // Nothing will change until the player acts: wait for the next event with no timer, so
        // the tab uses no CPU at all.
        while (!h.TakeInput(console)) qm_page_wait(-1);
        h.lastTurnUs = h.RealUs();
        // The time the game rested is not the game's time: its clock goes on from here.
        console.SetNowUs(untilUs);
        h.pacer.Rested(console.NowUs());
    } else {
        console.SetNowUs(h.pacer.Sleep(console.NowUs(), untilUs, pollFoundNothing));
    }
}

int32_t WebHost::TimeOfDayHundredths(int64_t nowUs) {
    if (!impl_->startHundredths) return qm_page_time_of_day();
    return FixedClockHundredths(*impl_->startHundredths, nowUs);
}

HostFiles& WebHost::Files() { return *impl_->files; }
