// The real window: the console shown in an SDL2 window on the desktop, the desktop's keyboard and
// mouse as the PC's. The rules of a real-time host are the core's (host/real_time_host.h); this is
// the window's part: its clock, its waits, its events and its pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/real_time_host.h"

class SdlHost : public RealTimeHost {
public:
    // Opens the window; null with a one-line reason when there is no usable display.
    static std::unique_ptr<SdlHost> Open(std::string& error);
    ~SdlHost() override;

    // The program has ended: the window keeps showing its last screen, as a PC's monitor kept the
    // last text screen, until the player presses a key, clicks or closes the window. Keys and
    // clicks that came before the screen did count for nothing. At once when the player has
    // already closed the window or pressed Ctrl+C.
    void HoldLastScreen(HostConsole& console);

    // Closes the window at once (the program is ending).
    void Close();

    // Host: the system's clock of the day, the slots in the folder the game plays in.
    int32_t TimeOfDayHundredths(int64_t nowUs) override;
    HostFiles& Files() override;

private:
    // RealTimeHost's platform: a steady clock; waits on the desktop's connection; SDL's events;
    // the window's pixels, which an X server holds back until their moment; SDL's cursor; the
    // refresh rate of the screen the window lies on.
    int64_t ClockUs() override;
    void WaitUntil(int64_t realUs, bool untilInput) override;
    void PumpInput() override;
    void Present(const Picture& frame, const std::vector<ScreenArea>& parts, int64_t realUs) override;
    void ShowSystemPointer(bool shown) override;
    int64_t DisplayLeadUs() override;
    int64_t DisplayFrameUs() override;

    struct Impl;
    explicit SdlHost(std::unique_ptr<Impl> impl);
    // Paints the whole window again when it was exposed or resized.
    void RepaintIfDue();
    std::unique_ptr<Impl> impl_;
};
