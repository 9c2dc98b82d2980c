// The page's platform under the real-time core: the changed parts of each picture go to the
// canvas, painted at the display's next frame; the page's events reach the core whenever the
// game gives the browser its turn.
#include "host/web/web_host.h"

#include <array>
#include <span>
#include <string>

#include "console/console.h"
#include "host/time_of_day.h"
#include "host/browser_keys.h"
#include "host/window_layout.h"

extern "C" {
void qm_page_open();
double qm_page_now_us();
int qm_page_time_of_day();
int qm_page_wait(double timeoutMs);
int qm_page_next_event(int* numbers, char* code, int codeSize, char* key, int keySize);
void qm_page_present(const uint8_t* rgba, int width, int height, int x, int y, int w, int h);
void qm_page_hide_cursor(int hidden);
void qm_page_toggle_fullscreen();
int qm_page_frame_rate();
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

WebHost::WebHost(std::unique_ptr<HostFiles> files, std::optional<int32_t> startHundredths)
    : files_(std::move(files)), startHundredths_(startHundredths) {
    qm_page_open();
    lastTurnUs_ = ClockUs();
}

WebHost::~WebHost() = default;

int64_t WebHost::ClockUs() { return static_cast<int64_t>(qm_page_now_us()); }

void WebHost::TakeEvents() {
    std::array<int, 5> numbers{};
    char code[32];
    char key[32];
    for (;;) {
        const int kind = qm_page_next_event(numbers.data(), code, sizeof code, key, sizeof key);
        switch (kind) {
            case kNoEvent: return;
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
                if (action.kind == KeyAction::Press) PlayerKey(action.stroke);
                if (action.kind == KeyAction::Fullscreen) qm_page_toggle_fullscreen();
                break;
            }
            case kPointerMoved:
            case kButtonPressed:
            case kButtonReleased: {
                // numbers: the point in CSS pixels of the canvas, and the canvas's size there.
                const window_layout::Rect area{0, 0, numbers[2], numbers[3]};
                const int pictureW = canvasWidth_ > 0 ? canvasWidth_ : Screen::kWidthPx;
                const window_layout::DriverPoint p =
                    window_layout::ToDriver(numbers[0], numbers[1], area, pictureW, Screen::kHeightPx);
                PlayerHand(p.x, p.y);
                if (kind != kPointerMoved && (numbers[4] == kLeftButton || numbers[4] == kRightButton)) {
                    PlayerButton(numbers[4] == kLeftButton, kind == kButtonPressed);
                }
                break;
            }
            case kFocusLost: FocusLost(); break;
            case kPointerLeft: HandLeft(); break;
            default: break;
        }
    }
}

void WebHost::PumpInput() {
    // Work that shows nothing runs unpaced; the page still gets its turn now and then.
    if (ClockUs() - lastTurnUs_ > kLongestWithoutTurnUs) {
        qm_page_wait(0);
        lastTurnUs_ = ClockUs();
    }
    TakeEvents();
}

// Gives the browser its turn until the page's moment realUs (kNever: until the next event, with no
// timer at all); with untilInput, only until the first input.
void WebHost::WaitUntil(int64_t realUs, bool untilInput) {
    for (;;) {
        int came = 0;
        if (realUs == kNever) {
            came = qm_page_wait(-1);
        } else {
            const int64_t remaining = realUs - ClockUs();
            if (remaining < kShortWaitUs) return;
            came = qm_page_wait(static_cast<double>(remaining) / 1000.0);
        }
        lastTurnUs_ = ClockUs();
        if (came != 0) {
            TakeEvents();
            if (untilInput) return;
        }
    }
}

void WebHost::Present(const Picture& frame, const std::vector<ScreenArea>& parts, int64_t) {
    if (frame.width == 0) return;
    const size_t size = static_cast<size_t>(frame.width) * frame.height * 4;
    const ScreenArea whole{0, 0, frame.width - 1, frame.height - 1};
    std::span<const ScreenArea> areas = parts;
    if (frame.width != canvasWidth_ || rgba_.size() != size) {
        // A new size: the page makes its canvas afresh and paints all of it.
        rgba_.assign(size, 0xFF);
        canvasWidth_ = frame.width;
        areas = std::span(&whole, 1);
    }
    ScreenArea changed;
    for (const ScreenArea& part : areas) {
        changed.Add(part);
        for (int y = part.top; y <= part.bottom; ++y) {
            for (int x = part.left; x <= part.right; ++x) {
                const size_t i = static_cast<size_t>(y) * frame.width + x;
                const uint32_t c = frame.rgb[i];
                rgba_[i * 4 + 0] = static_cast<uint8_t>(c >> 16);
                rgba_[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
                rgba_[i * 4 + 2] = static_cast<uint8_t>(c);
            }
        }
    }
    if (changed.Empty()) return;
    qm_page_present(rgba_.data(), frame.width, frame.height, changed.left, changed.top,
                    changed.right - changed.left + 1, changed.bottom - changed.top + 1);
}

void WebHost::ShowSystemPointer(bool shown) { qm_page_hide_cursor(shown ? 0 : 1); }

int64_t WebHost::DisplayFrameUs() {
    const int rate = qm_page_frame_rate();
    return rate > 0 ? kSecondUs / rate : 0;
}

int32_t WebHost::TimeOfDayHundredths(int64_t nowUs) {
    if (!startHundredths_) return qm_page_time_of_day();
    return FixedClockHundredths(*startHundredths_, nowUs);
}

HostFiles& WebHost::Files() { return *files_; }
