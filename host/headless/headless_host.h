// The headless host: a real console host without a display. Emulated time runs as fast as the CPU
// allows; input comes from a schedule of actions (the script runner's commands, a test's keys);
// the screen can be written as PNG and as text; the file services can be made to fail on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/host.h"

class Console;

// Faults a test can inject into the file services. Each counts calls of its kind from 1; 0 = never.
struct FileFaults {
    int failCreate = 0;   // the n-th Create fails with AccessDenied
    int failOpen = 0;     // the n-th Open fails with NotFound
    int failWrite = 0;    // the n-th Write fails with DeviceError
    int failRead = 0;     // the n-th Read of each opened file fails with DeviceError
    int failClose = 0;    // the n-th Close fails with DeviceError (a written file is discarded)
    int64_t diskFreeBytes = -1;  // the disk is full once this many bytes were written; -1 = no limit
};

class HeadlessHost : public Host {
public:
    struct Options {
        int32_t startHundredths = 12 * 3600 * 100;  // the clock of the day when the program starts
        std::string directory = ".";          // the game's current directory
        // An idle game with nothing scheduled is a stuck test: after this much emulated time of
        // empty polls with no action due, Sleep throws HostStarved.
        int64_t starveAfterUs = 600'000'000;
    };
    using Action = std::function<void(Console&)>;

    explicit HeadlessHost(Options options);
    ~HeadlessHost() override;

    // Runs action once emulated time has reached atUs (at the next Advance or Sleep).
    void At(int64_t atUs, Action action);
    // Runs action at the next keyboard poll that finds the buffer empty; timed waits on the way
    // run to their end.
    void OnIdle(Action action);
    // Drops every scheduled action (the idle one included).
    void ClearSchedule();
    bool HasSchedule() const;

    FileFaults& Faults();

    // Host
    void Advance(HostConsole& console) override;
    void Sleep(HostConsole& console, int64_t untilUs, bool pollFoundNothing) override;
    int32_t TimeOfDayHundredths(int64_t nowUs) override;
    HostFiles& Files() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Thrown by the headless host when the game waits for input that will never come.
struct HostStarved {
    int64_t nowUs;
};

// Writes a picture, or that of the screen (palette applied, no mouse pointer), as a PNG file; false
// with a message when the file cannot be written.
bool WritePng(const std::string& path, const struct Picture& picture, std::string& error);
bool WritePng(const std::string& path, const struct Screen& screen, std::string& error);
