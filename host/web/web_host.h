// The browser: the console shown on the page's canvas, the page's keyboard and mouse as the PC's,
// the emulated clock kept in step with the browser's, and the saved games in the browser's own
// storage. The game's waits and polls give the browser its turn, so the tab never freezes and an
// idle game costs nothing until the player does something.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "console/host.h"

class WebHost : public Host {
public:
    // startHundredths fixes the clock of the day at the start, as the script runner's --time does,
    // so a test sees the same shuffle every run; without it the time of day is the browser's.
    WebHost(std::unique_ptr<HostFiles> files, std::optional<int32_t> startHundredths);
    ~WebHost() override;

    // The program has ended: shows its last screen, which stays.
    void ShowLastScreen(const Console& console);

    // Host
    void Advance(Console& console) override;
    void Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) override;
    int32_t TimeOfDayHundredths(int64_t nowUs) override;
    HostFiles& Files() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
