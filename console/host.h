// The porting interface: what the emulated console needs of a platform. A new host (a window, a
// browser page, the headless host of the tests) implements Host and HostFiles (console/files.h)
// and nothing else; the console reaches the world only through them.
//
// What a host may call on the console in return: GetScreen(), MousePointerVisible(),
// MousePointerFollowsHand(), MouseX() and MouseY() to show it, TakeChangedArea() to show only what
// changed; KeyPress(), SetMousePosition() and SetMouseButton() to deliver input; NowUs() and
// SetNowUs() to read and move the emulated clock; EmptyPolls() and MouseCounter() to tell an idle
// game; FileOpen() before ending the program on the player's request (a closed window, a signal):
// while it is true a save is under way, and the host lets it finish or fail first, or the save is
// lost.
//
// The player always sees exactly one pointer: the host draws the driver's pointer where it is
// visible and follows the hand, and shows the platform's own pointer everywhere else.
#pragma once

#include <cstdint>

#include "console/files.h"

class Console;

inline constexpr int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

class Host {
public:
    // The presentation period: a host shows the screen at most once per frame of emulated time, and
    // a keyboard poll that finds nothing lets the host sleep until the next frame.
    static constexpr int64_t kFrameUs = 1'000'000 / 60;

    virtual ~Host() = default;

    // Emulated time has moved on to console.NowUs() (the console charged the cost of an operation).
    // The host hands the console every input that has happened by then (Console::KeyPress,
    // Console::SetMousePosition, Console::SetMouseButton) and shows what changed of
    // console.GetScreen(), at most once per frame of emulated time; a real-time host keeps emulated
    // time in step with the real clock (host/frame_pacer.h). Called very often: it must be cheap
    // when nothing is due.
    virtual void Advance(Console& console) = 0;

    // The game has nothing to do before emulated time untilUs unless input arrives first: the host
    // may block until then or until the next input event, and moves the console's clock on with
    // Console::SetNowUs (never backwards, never past untilUs). pollFoundNothing is true when a
    // keyboard poll found the buffer empty (the game is idle), false inside a timed wait.
    virtual void Sleep(Console& console, int64_t untilUs, bool pollFoundNothing) = 0;

    // The game drops the keys typed so far (Console::FlushKeys). A host that lets the game run
    // ahead of the real clock (the window hands the display pictures to show a little later)
    // first waits until what the game has drawn is on the screen, and hands the console every
    // input that came by then: the keys dropped are those typed before the player saw it.
    virtual void CatchUp(Console&) {}

    // The clock of the day in whole hundredths of a second since midnight (0 to
    // kHundredthsPerDay - 1) at emulated moment nowUs. Whole numbers, so that every hundredth reaches
    // the random seed as itself: a real built from seconds + hundredths / 100 can read one low.
    virtual int32_t TimeOfDayHundredths(int64_t nowUs) = 0;

    // The platform's file services, in the game's current directory.
    virtual HostFiles& Files() = 0;
};
