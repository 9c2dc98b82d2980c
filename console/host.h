// The porting interface: what the emulated console needs of a platform, and all a platform may do
// with the console in return. A new host (a window, a browser page, the headless host of the
// tests) implements Host and HostFiles (console/files.h) and nothing else; the console reaches the
// world only through them, and a host reaches the console only through HostConsole.
//
// A host that keeps emulated time in step with the real clock (the window, the browser) starts
// from RealTimeHost (host/real_time_host.h), which holds every rule such a host must keep and
// leaves the platform a handful of functions: a clock, a wait, the input, a picture's parts shown
// by a moment, the system pointer. Its rules, for a porter who starts here:
// - The player always sees exactly one pointer: the game's arrow where the driver shows it and it
//   follows the hand, the platform's own pointer everywhere else.
// - Every change the game makes is seen, in order, and nothing is waited for that shows nothing:
//   one picture a frame at most; each block placement, and each text the game writes and then
//   replaces, on a frame of its own.
// - The host rests (no timer at all) only when the game polls the keyboard with nothing new to
//   show, no key waiting and the driver's pointer counter still; the first change after a rest
//   shows at once.
// - A lost focus lets go of the mouse buttons.
// - Before the game drops the keys typed (Host::CatchUp) what it drew is on the screen.
// - The program ends on the player's request (a closed window, a signal) only while no file is
//   open, so a save in progress finishes or fails whole first.
#pragma once

#include <cstdint>

#include "console/files.h"

struct KeyStroke;
struct Screen;
struct ScreenArea;

inline constexpr int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;
// The emulated clock counts microseconds.
inline constexpr int64_t kSecondUs = 1'000'000;

// The console as a host sees it: these calls, and no others.
class HostConsole {
public:
    // What to show: the screen, the part of it changed since the host last took it (the pointer
    // is the host's to draw, and not part of it), and the mouse driver's pointer.
    virtual const Screen& GetScreen() const = 0;
    virtual ScreenArea TakeChangedArea() = 0;
    virtual bool MousePointerVisible() const = 0;
    // The pointer is under the hand: not held at the edge of the range, nor left where a reset
    // put it. Where it is not, a host shows its own pointer instead.
    virtual bool MousePointerFollowsHand() const = 0;
    virtual int MouseX() const = 0;
    virtual int MouseY() const = 0;
    // The driver's show/hide counter: it changes as the game shows the pointer pass after pass,
    // before the pointer itself appears, so a host telling an idle game must watch it too.
    virtual int MouseCounter() const = 0;

    // Input: a key press (and its key-down), the hand's position in driver units (off the screen
    // too), a mouse button.
    virtual void KeyPress(const KeyStroke& key) = 0;
    virtual void SetMousePosition(int x, int y) = 0;
    virtual void SetMouseButton(bool left, bool down) = 0;
    // Keys in the buffer, not yet read by the game.
    virtual size_t KeysWaiting() const = 0;

    // The emulated clock: read it, and move it on (never backwards).
    virtual int64_t NowUs() const = 0;
    virtual void SetNowUs(int64_t nowUs) = 0;

    // A file is open: a save or a load is under way, and the program must not end now.
    virtual bool FileOpen() const = 0;

protected:
    ~HostConsole() = default;
};

class Host {
public:
    // The presentation period: a host shows the screen at most once per frame of emulated time, and
    // a keyboard poll that finds nothing lets the host sleep until the next frame.
    static constexpr int64_t kFrameUs = kSecondUs / 60;

    virtual ~Host() = default;

    // Emulated time has moved on to console.NowUs() (the console charged the cost of an operation).
    // The host hands the console every input that has happened by then and shows what changed,
    // at most once per frame of emulated time. Called very often: it must be cheap when nothing
    // is due.
    virtual void Advance(HostConsole& console) = 0;

    // The game has nothing to do before emulated time untilUs unless input arrives first: the host
    // may block until then or until the next input event, and moves the console's clock on with
    // SetNowUs (never backwards, never past untilUs). pollFoundNothing: a keyboard poll found the
    // buffer empty (the game may be idle); false inside a timed wait.
    virtual void Sleep(HostConsole& console, int64_t untilUs, bool pollFoundNothing) = 0;

    // The game drops the keys typed so far (Console::FlushKeys). A host that lets the game run
    // ahead of the real clock (the window hands the display pictures to show a little later)
    // first waits until what the game has drawn is on the screen, and hands the console every
    // input that came by then: the keys dropped are those typed before the player saw it.
    virtual void CatchUp(HostConsole&) {}

    // The game is about to write text over text the player may not have seen yet (it changed
    // since the host last took the changed area): a real-time host shows the screen as it stands
    // first, so that the text is on screen for a frame. The console's clock does not move.
    virtual void TextReplaced(HostConsole&) {}

    // The clock of the day in whole hundredths of a second since midnight (0 to
    // kHundredthsPerDay - 1) at emulated moment nowUs. Whole numbers, so that every hundredth reaches
    // the random seed as itself: a real built from seconds + hundredths / 100 can read one low.
    virtual int32_t TimeOfDayHundredths(int64_t nowUs) = 0;

    // The platform's file services, in the game's current directory.
    virtual HostFiles& Files() = 0;
};
