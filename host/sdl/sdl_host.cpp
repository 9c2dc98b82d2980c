// The window's platform under the real-time core: the screen and the input come from their own
// pieces (window_screen, window_input); this file keeps the clock, waits on the desktop's
// connection, and lets an idle game wait there with no timer until the player does something.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "console/console.h"
#include "host/posix/directory_files.h"
#include "host/sdl/display_lost.h"
#include "host/pc_keyboard.h"
#include "host/sdl/frame_log.h"
#include "host/sdl/window_input.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/window_screen.h"

namespace {

constexpr const char* kTitle = "Quadrimosaic";

// Waits shorter than this are slept through exactly instead of on the connection, whose timeout
// counts whole milliseconds.
constexpr int64_t kShortWaitUs = 1'000;

// While the game runs on, SDL's events are taken at least this often, even when the display has
// sent nothing: Ctrl+C in the terminal comes that way.
constexpr int64_t kMostUnpumpedUs = 50'000;

// On X the server itself holds each picture back until its moment, and the game hands over those
// of the next three frames at once, while the server still holds the one before them
// (host/frame_pacer.h). What the player does meanwhile shows behind them, at most this late.
constexpr int64_t kLeadUs = 3 * Host::kFrameUs;

}  // namespace

struct SdlHost::Impl {
    WindowScreen screen;
    std::unique_ptr<WindowInput> input;
    bool frameLog = FrameLogWanted();
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t lastPumpUs = 0;   // real moment at which SDL's events were last taken
    uint64_t pumpedShows = 0;  // pictures shown by then
    std::unique_ptr<HostFiles> files = MakeDirectoryFiles(".");

    ~Impl() { Close(); }

    void Close() {
        if (!screen.IsOpen()) return;
        screen.Close();
        SDL_Quit();
    }
};

std::unique_ptr<SdlHost> SdlHost::Open(std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!video_driver::Open([&](std::string& why) { return impl->screen.Open(kTitle, why); }, error)) return nullptr;
    impl->start = std::chrono::steady_clock::now();
    std::unique_ptr<SdlHost> host(new SdlHost(std::move(impl)));
    host->impl_->input = std::make_unique<WindowInput>(host->impl_->screen, *host);
    return host;
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;

void SdlHost::Close() { impl_->Close(); }

int64_t SdlHost::ClockUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - impl_->start)
        .count();
}

int64_t SdlHost::DisplayLeadUs() { return impl_->screen.HoldsBack() ? kLeadUs : 0; }

int64_t SdlHost::DisplayFrameUs() { return impl_->screen.FrameUs(); }

void SdlHost::ShowSystemPointer(bool shown) {
    if (impl_->screen.IsOpen()) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::Present(const Picture& frame, const std::vector<ScreenArea>& parts, int64_t realUs) {
    Impl& h = *impl_;
    if (!h.screen.IsOpen()) return;
    const int64_t inUs = realUs - ClockUs();
    const bool heldBack = h.screen.Show(frame, parts, inUs);
    // The log counts the pictures the player sees change, not a window painted again.
    if (h.frameLog && !parts.empty() && Attached()) {
        const HostConsole& console = *Attached();
        LogFrameEvent("frame", console.NowUs(), static_cast<long long>(console.GetScreen().version),
                      heldBack ? std::max<int64_t>(inUs, 0) : 0);
    }
}

void SdlHost::RepaintIfDue() {
    if (impl_->screen.RedrawDue()) impl_->screen.Show(WholeFrame(), {}, 0);
}

// SDL's look (a few reads of the connection, every event through its filters) is made only when
// the display may have sent something: on X, when a picture that just went out (which read the
// connection) found something waiting, or else when a read of the connection finds something;
// and at least every kMostUnpumpedUs all the same. None before the first picture: what the desktop
// sends as the window maps (its place, the focus, the frame) costs SDL a few milliseconds of
// questions to the server, and the player has seen nothing to act on yet.
void SdlHost::PumpInput() {
    Impl& h = *impl_;
    if (!h.screen.IsOpen()) return;
    const int64_t now = ClockUs();
    const bool justShown = h.screen.Shows() != h.pumpedShows;
    h.pumpedShows = h.screen.Shows();
    if ((h.screen.Shows() == 0 || h.screen.NothingWaiting(!justShown)) && now - h.lastPumpUs < kMostUnpumpedUs) return;
    h.lastPumpUs = now;
    h.input->Pump();
    RepaintIfDue();
}

// On the connection until real moment realUs, handing events over as they come. One wake-up when
// nothing comes: the timeout counts whole milliseconds, so the wait ends within half of one of
// the moment, and only a wait shorter than that is slept through exactly.
void SdlHost::WaitUntil(int64_t realUs, bool untilInput) {
    Impl& h = *impl_;
    if (!untilInput) {
        // Between two pictures of the game's own pace: a plain sleep, exact to the microsecond;
        // what the player does meanwhile is taken at the look that follows.
        const int64_t remaining = realUs - ClockUs();
        if (remaining > 0) std::this_thread::sleep_for(std::chrono::microseconds(remaining));
        return;
    }
    if (realUs == kNever && h.frameLog && Attached()) LogFrameEvent("idle", Attached()->NowUs());
    for (;;) {
        RepaintIfDue();
        int timeoutMs = -1;
        if (realUs != kNever) {
            const int64_t remaining = realUs - ClockUs();
            if (remaining <= 0) return;
            if (remaining < kShortWaitUs) {
                std::this_thread::sleep_for(std::chrono::microseconds(remaining));
                return;
            }
            timeoutMs = static_cast<int>((remaining + 500) / 1000);
        }
        if (!h.screen.WaitForEvent(timeoutMs)) return;
        h.lastPumpUs = ClockUs();
        if (h.input->Pump() || CloseIsWanted()) return;
    }
}

void SdlHost::HoldLastScreen(HostConsole& console) {
    Impl& h = *impl_;
    display_lost::PlayerEnded();
    if (!h.screen.IsOpen() || CloseIsWanted()) return;
    ShowLastScreen(console);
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
                    h.screen.MustRedraw();
                    RepaintIfDue();
                }
                break;
            default: break;
        }
    }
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
