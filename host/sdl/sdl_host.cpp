// The real window as the console's host: the screen and the input come from their own pieces
// (window_screen, window_input), the pacing from the frame pacer the real-time hosts share; this
// file waits in the event queue, and lets an idle game sleep there with no timer until the player
// does something.
#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "console/console.h"
#include "host/directory_files.h"
#include "host/frame_pacer.h"
#include "host/sdl/display_lost.h"
#include "host/sdl/frame_log.h"
#include "host/pc_keyboard.h"
#include "host/sdl/window_input.h"
#include "host/sdl/video_driver.h"
#include "host/sdl/window_screen.h"

namespace {

constexpr const char* kTitle = "Quadrimosaic";

// Waits shorter than this are slept through exactly instead of in the event queue, whose
// timeout counts whole milliseconds.
constexpr int64_t kShortWaitUs = 1'000;

// While the game runs on, SDL's events are taken at least this often, even when the display has
// sent nothing: Ctrl+C in the terminal comes that way.
constexpr int64_t kMostUnpumpedUs = 50'000;

// On X the server itself holds each picture back until its moment, and the game hands over those
// of the next two frames with the one due now: a slide of 13 pictures wakes the game 5 times, not
// 13. What the player does meanwhile shows behind them, at most this late.
constexpr int64_t kLeadUs = 2 * Host::kFrameUs;

}  // namespace

struct SdlHost::Impl : FramePacer::Display {
    WindowScreen screen;
    WindowInput input{screen};
    FramePacer pacer{*this, Host::kFrameUs};
    Console* console = nullptr;  // the console being shown, as of the last call
    bool frameLog = FrameLogWanted();
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool closeDelivered = false;
    int lastPollMouseCounter = 0;  // the driver's show/hide counter at the last empty poll
    int64_t lastPumpUs = 0;        // real moment at which SDL's events were last taken
    std::unique_ptr<HostFiles> files = MakeDirectoryFiles(".");

    ~Impl() override { Close(); }

    void Close() {
        if (!screen.IsOpen()) return;
        screen.Close();
        SDL_Quit();
    }

    // FramePacer::Display
    int64_t RealUs() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }
    bool HasNewPicture() override { return screen.HasNewPicture(*console); }
    void Show(int64_t realUs) override { screen.Show(*console, realUs - RealUs()); }
    int64_t LeadUs() override { return screen.HoldsBack() ? kLeadUs : 0; }

    // Waits in the event queue until real moment targetUs, handing events to the console as they
    // come; with untilInput, returns at the first input. True when input came. One wake-up when
    // nothing comes: the queue's timeout counts whole milliseconds, so the wait ends within half
    // of one of the moment, and only a wait shorter than that is slept through exactly.
    bool WaitUntil(int64_t targetUs, bool untilInput) override {
        if (!untilInput) {
            // Between two pictures of the game's own pace: a plain sleep, exact to the microsecond;
            // what the player does meanwhile is taken at the look that follows.
            const int64_t remaining = targetUs - RealUs();
            if (remaining > 0) std::this_thread::sleep_for(std::chrono::microseconds(remaining));
            return false;
        }
        bool came = false;
        for (;;) {
            RepaintIfDue();
            const int64_t remaining = targetUs - RealUs();
            if (remaining <= 0) return came;
            if (remaining < kShortWaitUs) {
                std::this_thread::sleep_for(std::chrono::microseconds(remaining));
                return came;
            }
            if (!screen.WaitForEvent(static_cast<int>((remaining + 500) / 1000))) return came;
            came = input.Pump(*console) || came;
            if (came && untilInput) return true;
            if (input.CloseWanted()) return came;
        }
    }

    // Takes what the player did while the game runs on. SDL's look (a few reads of the
    // connection, every event through its filters) is made only when the display may have sent
    // something: on X, when a picture that just went out (which read the connection) found
    // something waiting, or else when a read of the connection finds something; and at least
    // every kMostUnpumpedUs all the same. True when input came.
    bool TakeInput(bool justShown) {
        const int64_t now = RealUs();
        if (screen.NothingWaiting(!justShown) && now - lastPumpUs < kMostUnpumpedUs) return false;
        lastPumpUs = now;
        return input.Pump(*console);
    }

    // An exposed or resized window is painted again at once, whatever the pace: the player sees
    // nothing new in it.
    void RepaintIfDue() {
        if (!screen.RedrawDue()) return;
        screen.HasNewPicture(*console);
        screen.Show(*console);
    }

    void MaybeClose(const Console& c) {
        if (input.CloseWanted() && !closeDelivered && !c.FileOpen()) {
            closeDelivered = true;
            throw CloseRequested{};
        }
    }

    // The game has settled: sleep in the event queue, with no timer, until the player acts.
    void Rest() {
        if (frameLog) LogFrameEvent("idle", console->NowUs());
        for (;;) {
            const bool acted = input.Pump(*console);
            RepaintIfDue();
            if (acted || input.CloseWanted() || !screen.WaitForEvent(-1)) break;
        }
    }
};

std::unique_ptr<SdlHost> SdlHost::Open(std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!video_driver::Open([&](std::string& why) { return impl->screen.Open(kTitle, why); }, error)) return nullptr;
    impl->start = std::chrono::steady_clock::now();
    return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;

void SdlHost::Close() { impl_->Close(); }

void SdlHost::HoldLastScreen(Console& console) {
    Impl& h = *impl_;
    display_lost::PlayerEnded();
    if (!h.screen.IsOpen() || h.input.CloseWanted()) return;
    h.console = &console;
    h.screen.EndProgram();
    h.screen.HasNewPicture(console);
    h.screen.Show(console);
    // What came before the last screen showed counts for nothing.
    h.pacer.CatchUp();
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
                    h.RepaintIfDue();
                }
                break;
            default: break;
        }
    }
}

void SdlHost::Advance(Console& console) {
    Impl& h = *impl_;
    if (!h.screen.IsOpen()) return;
    h.console = &console;
    const uint64_t shows = h.screen.Shows();
    if (!h.pacer.Advance(console.NowUs())) return;
    h.TakeInput(h.screen.Shows() != shows);
    h.RepaintIfDue();
    h.MaybeClose(console);
}

void SdlHost::CatchUp(Console& console) {
    Impl& h = *impl_;
    if (!h.screen.IsOpen()) return;
    h.console = &console;
    h.pacer.CatchUp();
    h.TakeInput(false);
    h.MaybeClose(console);
}

void SdlHost::Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) {
    Impl& h = *impl_;
    if (!h.screen.IsOpen()) {
        console.SetNowUs(untilUs);
        return;
    }
    h.console = &console;
    const bool came = h.TakeInput(false);
    h.MaybeClose(console);
    // A key that came meanwhile is the game's to poll at once.
    if (pollFoundNothing && came && console.KeysWaiting() > 0) return;
    // The driver's show/hide counter moves as the game brings its pointer back pass after pass
    // (a slide hid it many times over), before the pointer itself appears.
    const bool pointerOnItsWay = pollFoundNothing && console.MouseCounter() != h.lastPollMouseCounter;
    if (pollFoundNothing) h.lastPollMouseCounter = console.MouseCounter();
    if (pollFoundNothing && pointerOnItsWay && h.pacer.Settled()) {
        // Only the pointer's way back, with nothing new to see: no frame to wait for before the
        // next pass, and the pointer shows at once when it appears.
        console.SetNowUs(untilUs);
        h.pacer.Rested(console.NowUs());
    } else if (pollFoundNothing && h.pacer.Settled()) {
        h.Rest();
        // The time the game rested is not the game's time: its clock goes on from here.
        console.SetNowUs(untilUs);
        h.pacer.Rested(console.NowUs());
    } else {
        console.SetNowUs(h.pacer.Sleep(console.NowUs(), untilUs, pollFoundNothing));
    }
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
