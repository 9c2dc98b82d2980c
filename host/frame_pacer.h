// When a host that keeps emulated time in step with real time (the window, the browser) shows each
// picture and how long it waits: the player sees every change the game makes, in order, and never
// waits for nothing.
//
// While nothing visible has changed since the last picture shown (start-up on a black screen, the
// clear of a clear screen, a block placed where it already stands) real time does not wait. The
// first visible change after the game rested for the player, or after the program started, is
// shown at once; the ones after it keep their emulated spacing from it, one picture per frame of
// emulated time at most. Emulated time itself follows the console's cost table alone.
//
// A display that can hold a picture back until its moment (an X server told to wait on its own
// clock) is handed the pictures of the next few frames at once, and the game runs on meanwhile:
// one wake-up for several frames of a slide instead of one for each. The display times every one of
// them by its clock (pictures timed some by the display's clock and some by ours come unevenly, the
// display's late by its own wake-up), and the game wakes a little before the last picture it handed
// over is due, while the display still holds it: an X server takes the next few in the wake-up
// that shows that one, instead of waking for them too.
#pragma once

#include <algorithm>
#include <cstdint>

class FramePacer {
public:
    // What the pacer drives: a real clock, a way to wait on it, and the picture.
    class Display {
    public:
        virtual ~Display() = default;
        // A steady clock, in microseconds.
        virtual int64_t RealUs() = 0;
        // Waits until real moment realUs. With untilInput it takes input as it comes and returns at
        // the first, true when input came; without, input may wait for the next look.
        virtual bool Wait(int64_t realUs, bool untilInput) = 0;
        // Takes what the game changed since the last look: true when what the player would see
        // now differs from the picture last shown. Called at most once per frame of emulated time
        // while the game runs, and when it waits.
        virtual bool TakeNewPicture() = 0;
        // Shows the new picture at real moment realUs: at once when that is now or past, else
        // held back by the display itself until then, never more than LeadUs() (and kHandedAheadUs)
        // ahead.
        virtual void Show(int64_t realUs) = 0;
        // How far ahead of its moment the display takes a picture; 0: only at its moment.
        virtual int64_t LeadUs() { return 0; }
        // How long one of the display's own frames lasts, when it is known; 0 when not.
        virtual int64_t FrameUs() { return 0; }
    };

    // One picture per frame of emulated time at most; a 60 Hz display shows each of them. A display
    // slower than that (a 50 Hz screen, a compositor that repaints 50 times a second) is given each
    // picture one of its own frames after the one before, so that it shows every one, and the
    // game's pace slows to the display's until the game next rests for the player.
    FramePacer(Display& display, int64_t frameUs);

    // The console's clock moved on to emulatedUs. Cheap until a frame of emulated time has passed
    // since the last look; then looks for a new picture and shows it at its real moment. True when
    // it looked, which is when a host should also take the input that came.
    bool Advance(int64_t emulatedUs);

    // The game has nothing to do from nowUs before untilUs unless input comes: shows what is new,
    // then waits for the real moment of untilUs (not at all while nothing was shown since the
    // game last rested). pollFoundNothing: the game found no key; what it shows from here to its
    // next such poll tells whether it is still busy. Returns the emulated moment reached: untilUs,
    // or earlier when input came first.
    int64_t Sleep(int64_t nowUs, int64_t untilUs, bool pollFoundNothing);

    // What the game has drawn by emulated moment nowUs must be seen before it goes on (it is about
    // to replace a text): shows what is new now, or one frame after the last picture, waiting for
    // that moment if need be. The game's clock does not move.
    void ShowNow(int64_t nowUs);

    // At a keyboard poll that found nothing: true when the game has settled, with nothing new to
    // show and nothing shown since it last slept after such a poll, so that it will do nothing
    // until the player acts and the host may wait for input with no timer at all.
    bool Settled();

    // The game rested for the player until emulated moment nowUs and input came: the next visible
    // change is shown at once.
    void Rested(int64_t nowUs);

    // Waits until every picture handed over ahead has shown: what the game has drawn so far is on
    // the screen.
    void CatchUp();

    // After a stall (the machine busy, the process stopped) the game catches up on at most this
    // much real time, running flat out; the rest of the stall is forgotten.
    static constexpr int64_t kMaxCatchUpUs = 50'000;
    // How long before its moment a display that holds pictures back is handed the picture the game
    // waited for (never more than its lead): more than the game's own wake-up may take.
    static constexpr int64_t kHandedAheadUs = 2'000;

private:
    // The real moment emulated moment emulatedUs shows at.
    int64_t RealMomentOf(int64_t emulatedUs) const { return anchorRealUs_ + (emulatedUs - anchorEmulatedUs_); }
    // Shows the new picture of emulated moment emulatedUs at its real moment, or at once when the
    // pacer is free.
    void ShowAt(int64_t emulatedUs);
    // The emulated moment at which something new of emulated moment nowUs may show: at once when
    // the pacer is free, else one frame after the last picture at the earliest.
    int64_t EarliestShowUs(int64_t nowUs) const { return free_ ? nowUs : std::max(nowUs, lastShownUs_ + frameUs_); }

    Display& display_;
    const int64_t frameUs_;
    // Free: since start-up or the last rest nothing was shown, and emulated time runs unpaced.
    bool free_ = true;
    // Paced: emulated moment anchorEmulatedUs_ showed at real moment anchorRealUs_.
    int64_t anchorEmulatedUs_ = 0;
    int64_t anchorRealUs_ = 0;
    int64_t lastShownUs_ = 0;  // emulated
    int64_t lastMomentUs_ = 0;  // real: when the last picture handed over shows
    int64_t nextLookUs_ = 0;   // emulated
    bool shownSincePoll_ = false;
};
