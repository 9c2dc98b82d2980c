// The core of a host that keeps emulated time in step with the real clock: the window and the
// browser. It holds every decision the two make alike: when the host may rest, what changed on
// the picture and which pointer shows, what a lost focus lets go of, that a text the game replaces
// is seen first, and when each picture is due (host/frame_pacer.h). A platform gives it only a
// clock, a wait, its input, a way to show a picture's changed parts by a moment, the system
// pointer, how far ahead its display takes pictures, and how long the display's frames last.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "console/host.h"
#include "console/screen_picture.h"
#include "host/frame_pacer.h"
#include "host/shown_picture.h"

// Thrown from the host's calls, once, when the player closed the window or asked the program to
// end (Ctrl+C, a signal): the program then leaves through the exit screen. Never thrown while a
// file is open, so a save in progress always completes.
struct CloseRequested {};

class RealTimeHost : public Host, private FramePacer::Display {
public:
    RealTimeHost();

    // Host
    void Advance(HostConsole& console) final;
    void Sleep(HostConsole& console, int64_t untilUs, bool pollFoundNothing) final;
    void CatchUp(HostConsole& console) final;
    void TextReplaced(HostConsole& console) final;

    // The program has ended: its last screen shows at once, without the game's pointer, and with
    // the platform's own.
    void ShowLastScreen(HostConsole& console);

    // ---- What the platform hands over as the player acts (while PumpInput or WaitUntil runs) ----
    void PlayerKey(const KeyStroke& key);
    // The hand is over the game's window or canvas at driver position x, y (off the picture too).
    void PlayerHand(int x, int y);
    void PlayerButton(bool left, bool down);
    // The hand has left the window or canvas: the platform's own pointer shows there.
    void HandLeft();
    // Another window took the keyboard: buttons released meanwhile never come, so they are let go.
    void FocusLost();
    // The player closed the window or asked the program to end.
    void CloseWanted();
    bool CloseIsWanted() const { return closeWanted_; }

protected:
    // A wait without a timer: until input comes.
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

    // ---- The platform ----
    // A steady clock, in microseconds.
    virtual int64_t ClockUs() = 0;
    // Waits until real moment realUs (kNever: with no timer at all). With untilInput it hands input
    // to the core as it comes and returns at the first; without, input may wait for the next pump.
    virtual void WaitUntil(int64_t realUs, bool untilInput) = 0;
    // Hands the input that came since the last pump to the core. Called at every look of a frame
    // and around every wait: cheap when nothing came.
    virtual void PumpInput() = 0;
    // Shows frame, of which parts (in the picture's own pixels) differ from what the display
    // shows, at real moment realUs: at once when that is now or past, else held back by the
    // display itself until then.
    virtual void Present(const Picture& frame, const std::vector<ScreenArea>& parts, int64_t realUs) = 0;
    // The platform's own pointer over the game, shown or hidden.
    virtual void ShowSystemPointer(bool shown) = 0;
    // How far ahead of its moment the display takes a picture; 0: only at its moment.
    virtual int64_t DisplayLeadUs() { return 0; }
    // How long one of the display's frames lasts, as far as the platform knows; 0 when it does not.
    virtual int64_t DisplayFrameUs() { return 0; }

    // The picture as the display should show it now, all of it: for a platform that must paint
    // everything again (a window exposed or resized). Empty before the game drew anything.
    const Picture& WholeFrame();

public:
    // The console being shown, known from the game's first call; null before it.
    const HostConsole* Attached() const { return console_; }

private:
    // FramePacer::Display
    int64_t RealUs() override { return ClockUs(); }
    bool Wait(int64_t realUs, bool untilInput) override;
    bool TakeNewPicture() override;
    void Show(int64_t realUs) override;
    int64_t LeadUs() override { return DisplayLeadUs(); }
    int64_t FrameUs() override { return DisplayFrameUs(); }

    void Attach(HostConsole& console) { console_ = &console; }
    // Pumps the platform's input: true when the player did something.
    bool TakeInput();
    // Throws CloseRequested once, when it is wanted and no file is open.
    void CloseIfWanted();
    // The game's arrow is drawn: the hand is over the game, the driver shows the pointer, and it
    // follows the hand. Everywhere else the platform's own pointer shows.
    bool PointerDrawn() const;
    void ShowOnePointer();
    // Waits for the player with no timer at all.
    void Rest();

    HostConsole* console_ = nullptr;
    FramePacer pacer_;
    ShownPicture picture_;
    bool inputCame_ = false;
    bool handOver_ = false;
    bool systemPointerShown_ = true;
    bool programEnded_ = false;
    bool closeWanted_ = false;
    bool closeDelivered_ = false;
    int lastPollMouseCounter_ = 0;  // the driver's show/hide counter at the last empty poll
};
