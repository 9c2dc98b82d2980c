// The console as it stands when the machine is switched on, its emulated clock, and the input the
// host hands it: key presses and the mouse.
#include "console/console.h"

#include <algorithm>
#include <utility>

#include "console/host.h"
#include "console/internal/timer_clock.h"

namespace {

// The BIOS type-ahead buffer has 16 slots and keeps one free to tell full from empty.
constexpr size_t kKeyBufferSize = 15;

}  // namespace

Console::Console(Host& host, Settings settings)
    : host_(host), settings_(settings), mouseInstalled_(settings.mouseButtons > 0) {}

void Console::Charge(int64_t costUs) {
    nowUs_ += costUs;
    host_.Advance(*this);
}

ScreenArea Console::TakeChangedArea() {
    ForgetUnseenText();
    return std::exchange(changedArea_, ScreenArea{});
}

void Console::ForgetUnseenText() {
    if (!anyUnseenText_) return;
    unseenText_.fill(false);
    anyUnseenText_ = false;
}

void Console::SetNowUs(int64_t nowUs) { nowUs_ = std::max(nowUs_, nowUs); }

uint32_t Console::Ticks() const { return static_cast<uint32_t>(timer_clock::TicksAt(nowUs_)); }

void Console::KeyPress(const KeyStroke& key) {
    ++keyDowns_;
    if (!key.buffered || keys_.size() >= kKeyBufferSize) return;
    if (key.character != 0) {
        keys_.push_back(std::string(1, static_cast<char>(key.character)));
    } else {
        keys_.push_back(std::string{'\0', static_cast<char>(key.scan)});
    }
}

void Console::SetMousePosition(int x, int y) {
    handX_ = x;
    handY_ = y;
    mouseX_ = std::clamp(x, mouseXMin_, mouseXMax_);
    mouseY_ = std::clamp(y, mouseYMin_, mouseYMax_);
}

void Console::SetMouseButton(bool left, bool down) {
    (left ? mouseLeftDown_ : mouseRightDown_) = down;
    if (down && MousePointerVisible()) (left ? mouseLeftUnread_ : mouseRightUnread_) = true;
}
