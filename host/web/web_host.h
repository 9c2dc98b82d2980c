// The browser: the console shown on the page's canvas, the page's keyboard and mouse as the PC's,
// and the saved games in the browser's own storage. The rules of a real-time host are the core's
// (host/real_time_host.h); this is the page's part. The game's waits and polls give the browser
// its turn, so the tab never freezes and an idle game costs nothing until the player does
// something.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/real_time_host.h"

class WebHost : public RealTimeHost {
public:
    // startHundredths fixes the clock of the day at the start, as the script runner's --time does,
    // so a test sees the same shuffle every run; without it the time of day is the browser's.
    WebHost(std::unique_ptr<HostFiles> files, std::optional<int32_t> startHundredths);
    ~WebHost() override;

    // The browser's clock of the day, or the fixed one.
    int32_t TimeOfDayHundredths(int64_t nowUs) override;
    // The slots in the browser's storage for the site.
    HostFiles& Files() override;

private:
    // RealTimeHost's platform. The page's steady clock:
    int64_t ClockUs() override;
    // The canvas, painted at the display's next frame: the page cannot hold a picture back.
    void Present(const Picture& frame, const std::vector<ScreenArea>& parts, int64_t realUs) override;
    void ShowSystemPointer(bool shown) override;
    // The display's frames, as the page times them while it paints.
    int64_t DisplayFrameUs() override;
    // The browser's turns, given until a moment or the next event, and the events queued meanwhile.
    void WaitUntil(int64_t realUs, bool untilInput) override;
    void PumpInput() override;
    // Hands every waiting event of the page to the core.
    void TakeEvents();

    std::unique_ptr<HostFiles> files_;
    std::optional<int32_t> startHundredths_;
    std::vector<uint8_t> rgba_;  // the canvas's pixels, which the page paints from
    int canvasWidth_ = 0;
    int64_t lastTurnUs_ = 0;
};
