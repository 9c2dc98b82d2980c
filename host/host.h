// The host: what a real platform gives the emulated console. The console reaches the world only
// through this contract; the headless host (tests, the script runner) and the SDL host (the window)
// implement it.
#pragma once

#include <cstdint>

#include "host/files.h"

class Console;

class Host {
public:
    virtual ~Host() = default;

    // Emulated time has moved on to console.NowUs() (the console charged the cost of an operation).
    // The host hands the console every input that has happened by then (Console::KeyStroke,
    // Console::SetMouse...), presents console.GetScreen() at the next 1/60 s frame boundary when it
    // changed, and a real-time host keeps emulated time in step with the real clock.
    // Called very often: it must be cheap when nothing is due.
    virtual void Advance(Console& console) = 0;

    // The game has nothing to do before emulated time untilUs unless input arrives first: the host
    // may block until then or until the next input event, and moves the console's clock on with
    // Console::SetNowUs (never backwards, never past untilUs). pollFoundNothing is true when a
    // keyboard poll found the buffer empty (the game is idle), false inside a timed wait.
    virtual void Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) = 0;

    // Seconds since midnight, with hundredths, at emulated moment nowUs.
    virtual double TimeOfDay(int64_t nowUs) = 0;

    // The platform's file services, in the game's current directory.
    virtual HostFiles& Files() = 0;
};
