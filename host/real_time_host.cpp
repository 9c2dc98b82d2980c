// The rules the window and the browser share, once: resting, the one pointer, the focus, the
// texts seen, and the pacing of the pictures.
#include "host/real_time_host.h"

#include "console/console.h"

RealTimeHost::RealTimeHost() : pacer_(*this, Host::kFrameUs) {}

bool RealTimeHost::TakeInput() {
    inputCame_ = false;
    PumpInput();
    return inputCame_;
}

bool RealTimeHost::Wait(int64_t realUs, bool untilInput) {
    inputCame_ = false;
    WaitUntil(realUs, untilInput);
    return inputCame_;
}

bool RealTimeHost::PointerDrawn() const {
    return !programEnded_ && handOver_ && console_->MousePointerVisible() && console_->MousePointerFollowsHand();
}

void RealTimeHost::ShowOnePointer() {
    const bool shown = console_ == nullptr || !PointerDrawn();
    if (shown == systemPointerShown_) return;
    systemPointerShown_ = shown;
    ShowSystemPointer(shown);
}

bool RealTimeHost::TakeNewPicture() {
    ShowOnePointer();
    return picture_.Take(*console_, PointerDrawn());
}

void RealTimeHost::Show(int64_t realUs) {
    const Picture& frame = picture_.Frame(*console_);
    Present(frame, picture_.Parts(), realUs);
    picture_.Shown();
}

const Picture& RealTimeHost::WholeFrame() {
    static const Picture kNothingYet;
    if (!console_) return kNothingYet;
    // What is new is painted with the rest.
    picture_.Take(*console_, PointerDrawn());
    const Picture& frame = picture_.Frame(*console_);
    picture_.Shown();
    return frame;
}

void RealTimeHost::CloseIfWanted() {
    if (!closeWanted_ || closeDelivered_ || console_->FileOpen()) return;
    closeDelivered_ = true;
    throw CloseRequested{};
}

void RealTimeHost::Rest() {
    while (!TakeInput() && !closeWanted_) {
        if (Wait(kNever, true)) return;
    }
}

void RealTimeHost::Advance(HostConsole& console) {
    Attach(console);
    if (!pacer_.Advance(console.NowUs())) return;
    TakeInput();
    CloseIfWanted();
}

void RealTimeHost::CatchUp(HostConsole& console) {
    Attach(console);
    pacer_.CatchUp();
    TakeInput();
    CloseIfWanted();
}

void RealTimeHost::TextReplaced(HostConsole& console) {
    Attach(console);
    pacer_.ShowNow(console.NowUs());
}

void RealTimeHost::Sleep(HostConsole& console, int64_t untilUs, bool pollFoundNothing) {
    Attach(console);
    const bool came = TakeInput();
    CloseIfWanted();
    // A key that came meanwhile is the game's to poll at once.
    if (pollFoundNothing && came && console.KeysWaiting() > 0) return;
    // The driver's show/hide counter moves as the game brings its pointer back pass after pass
    // (a slide hid it many times over), before the pointer itself appears: the game is not idle
    // until it stands still.
    const bool pointerOnItsWay = pollFoundNothing && console.MouseCounter() != lastPollMouseCounter_;
    if (pollFoundNothing) lastPollMouseCounter_ = console.MouseCounter();
    if (pollFoundNothing && pacer_.Settled()) {
        // Nothing will change until the player acts: wait with no timer at all. Only the pointer's
        // way back, with nothing new to see, waits for nothing, and the pointer shows at once when
        // it appears.
        if (!pointerOnItsWay) Rest();
        // The time the game rested is not the game's time: its clock goes on from here.
        console.SetNowUs(untilUs);
        pacer_.Rested(console.NowUs());
    } else {
        console.SetNowUs(pacer_.Sleep(console.NowUs(), untilUs, pollFoundNothing));
    }
    CloseIfWanted();
}

void RealTimeHost::ShowLastScreen(HostConsole& console) {
    Attach(console);
    programEnded_ = true;
    picture_.Take(console, false);
    Show(ClockUs());
    ShowOnePointer();
    // What the player did before the last screen showed counts for nothing.
    pacer_.CatchUp();
}

void RealTimeHost::PlayerKey(const KeyStroke& key) {
    if (!console_) return;
    console_->KeyPress(key);
    inputCame_ = true;
}

void RealTimeHost::PlayerHand(int x, int y) {
    if (!console_) return;
    console_->SetMousePosition(x, y);
    handOver_ = true;
    ShowOnePointer();
    inputCame_ = true;
}

void RealTimeHost::PlayerButton(bool left, bool down) {
    if (!console_) return;
    console_->SetMouseButton(left, down);
    inputCame_ = true;
}

void RealTimeHost::HandLeft() {
    handOver_ = false;
    ShowOnePointer();
    inputCame_ = true;
}

void RealTimeHost::FocusLost() {
    if (!console_) return;
    console_->SetMouseButton(true, false);
    console_->SetMouseButton(false, false);
    inputCame_ = true;
}

void RealTimeHost::CloseWanted() {
    closeWanted_ = true;
    inputCame_ = true;
}
