// The real window: the console shown in an SDL2 window on the desktop, the desktop's keyboard and
// mouse as the PC's, and the emulated clock kept in step with the real one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/host.h"

// Thrown from Advance or Sleep, once, when the player closed the window or pressed Ctrl+C in the
// terminal: the program then leaves through the exit screen. Never thrown while a file is open,
// so a save in progress always completes.
struct CloseRequested {};

class SdlHost : public Host {
public:
    // Opens the window; null with a one-line reason when there is no usable display.
    static std::unique_ptr<SdlHost> Open(std::string& error);
    ~SdlHost() override;

    // The program has ended: the window keeps showing its last screen, as a PC's monitor kept the
    // last text screen, until the player presses a key, clicks or closes the window. Keys and
    // clicks that came before the screen did count for nothing. At once when the player has
    // already closed the window or pressed Ctrl+C.
    void HoldLastScreen(Console& console);

    // Closes the window at once (the program is ending).
    void Close();

    // Host
    void Advance(Console& console) override;
    void Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) override;
    void CatchUp(Console& console) override;
    int32_t TimeOfDayHundredths(int64_t nowUs) override;
    HostFiles& Files() override;

private:
    struct Impl;
    explicit SdlHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
