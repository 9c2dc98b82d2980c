// The pacing of the real-time hosts: free until something visible changes, then anchored to the
// moment it was shown.
#include "host/frame_pacer.h"

#include <algorithm>

FramePacer::FramePacer(Display& display, int64_t frameUs) : display_(display), frameUs_(frameUs) {}

void FramePacer::ShowAt(int64_t emulatedUs) {
    const int64_t now = display_.RealUs();
    // The shortest time between two pictures that the display shows both of.
    const int64_t spacing = std::max(frameUs_, display_.FrameUs());
    if (free_) {
        free_ = false;
        anchorEmulatedUs_ = emulatedUs;
        // At once; but a picture handed over ahead that has yet to show keeps its frame.
        anchorRealUs_ = lastMomentUs_ > now ? lastMomentUs_ + spacing : now;
    } else {
        const int64_t lag = now - RealMomentOf(emulatedUs);
        if (lag > kMaxCatchUpUs) anchorRealUs_ += lag - kMaxCatchUpUs;
        // On a slower display this picture waits for the display's frame after the one before, and
        // those after it keep their spacing from it: nothing is caught up faster than it shows.
        if (spacing > frameUs_)
            anchorRealUs_ += std::max<int64_t>(0, lastMomentUs_ + spacing - RealMomentOf(emulatedUs));
    }
    // Further ahead than the display takes pictures, this one waits, and the next few are handed
    // over with it.
    const int64_t moment = RealMomentOf(emulatedUs);
    const int64_t ahead = std::min(display_.LeadUs(), kHandedAheadUs);
    if (moment - now > display_.LeadUs() + ahead) {
        // Until just before the picture before it shows, while the display still holds that one:
        // this one is taken as the display wakes to show that one, and costs it no wake-up of its
        // own. Never sooner than the lead allows.
        const int64_t held = lastMomentUs_ > now ? std::min(lastMomentUs_, moment) : moment;
        display_.Wait(std::max(held, moment - display_.LeadUs()) - ahead, false);
    }
    lastMomentUs_ = std::max(moment, now);
    display_.Show(lastMomentUs_);
    lastShownUs_ = emulatedUs;
    nextLookUs_ = emulatedUs + frameUs_;
    shownSincePoll_ = true;
}

bool FramePacer::Advance(int64_t emulatedUs) {
    if (emulatedUs < nextLookUs_) return false;
    if (display_.TakeNewPicture()) {
        ShowAt(emulatedUs);
    } else {
        nextLookUs_ = emulatedUs + frameUs_;
    }
    return true;
}

int64_t FramePacer::Sleep(int64_t nowUs, int64_t untilUs, bool pollFoundNothing) {
    // What is new shows first, one frame after the last picture at the earliest.
    const int64_t showUs = EarliestShowUs(nowUs);
    if (showUs <= untilUs && display_.TakeNewPicture()) ShowAt(showUs);
    if (pollFoundNothing) shownSincePoll_ = false;
    if (free_) return untilUs;
    const int64_t targetUs = RealMomentOf(untilUs);
    if (targetUs <= display_.RealUs() || !display_.Wait(targetUs, true)) return untilUs;
    // Input came first: the game goes on from the emulated moment of now.
    return std::clamp(display_.RealUs() - anchorRealUs_ + anchorEmulatedUs_, nowUs, untilUs);
}

void FramePacer::ShowNow(int64_t nowUs) {
    if (display_.TakeNewPicture()) ShowAt(EarliestShowUs(nowUs));
}

bool FramePacer::Settled() { return !display_.TakeNewPicture() && !shownSincePoll_; }

void FramePacer::Rested(int64_t nowUs) {
    free_ = true;
    nextLookUs_ = nowUs;
    shownSincePoll_ = false;
}

void FramePacer::CatchUp() {
    if (lastMomentUs_ > display_.RealUs()) display_.Wait(lastMomentUs_, false);
}
