// The mouse driver's functions the game calls (reset, show, hide, buttons, position, range), with
// the driver's show/hide counter and its 640 x 200 virtual screen. Without a mouse they do nothing.
#include <algorithm>
#include <utility>

#include "console/console.h"
#include "console/internal/operation_costs.h"

namespace {

// After a reset the pointer is hidden once, sits in the middle of the virtual screen and may go
// anywhere on it.
constexpr int kHiddenAfterReset = -1;
constexpr int16_t kButtonDown = -1;

}  // namespace

int Console::MouseReset() {
    Charge(cost::kMouseCallUs);
    if (!mouseInstalled_) return 0;
    const bool wasVisible = MousePointerVisible();
    mouseCounter_ = kHiddenAfterReset;
    mouseXMin_ = 0;
    mouseXMax_ = kMouseWidth - 1;
    mouseYMin_ = 0;
    mouseYMax_ = kMouseHeight - 1;
    mouseX_ = kMouseWidth / 2;
    mouseY_ = kMouseHeight / 2;
    mouseLeftUnread_ = mouseRightUnread_ = false;
    if (wasVisible) Changed(ScreenArea{});
    return settings_.mouseButtons;
}

void Console::MouseShow() {
    Charge(cost::kMouseCallUs);
    if (!mouseInstalled_ || mouseCounter_ >= 0) return;  // a show at 0 does not nest
    ++mouseCounter_;
    if (MousePointerVisible()) Changed(ScreenArea{});
}

void Console::MouseHide() {
    Charge(cost::kMouseCallUs);
    if (!mouseInstalled_) return;
    const bool wasVisible = MousePointerVisible();
    --mouseCounter_;
    if (wasVisible) Changed(ScreenArea{});
}

void Console::MouseButtons(int16_t& left, int16_t& right) {
    Charge(cost::kMouseCallUs);
    left = mouseInstalled_ && (mouseLeftDown_ || mouseLeftUnread_) ? kButtonDown : 0;
    right = mouseInstalled_ && (mouseRightDown_ || mouseRightUnread_) ? kButtonDown : 0;
    mouseLeftUnread_ = mouseRightUnread_ = false;
}

void Console::MousePosition(int16_t& x, int16_t& y) {
    Charge(cost::kMouseCallUs);
    x = mouseInstalled_ ? static_cast<int16_t>(mouseX_) : 0;
    y = mouseInstalled_ ? static_cast<int16_t>(mouseY_) : 0;
}

void Console::MouseSetRange(int xMin, int yMin, int xMax, int yMax) {
    Charge(cost::kMouseCallUs);
    if (!mouseInstalled_) return;
    if (xMin > xMax) std::swap(xMin, xMax);
    if (yMin > yMax) std::swap(yMin, yMax);
    mouseXMin_ = xMin;
    mouseXMax_ = xMax;
    mouseYMin_ = yMin;
    mouseYMax_ = yMax;
    // The pointer moves inside the new range; the hand stays where it is.
    mouseX_ = std::clamp(mouseX_, mouseXMin_, mouseXMax_);
    mouseY_ = std::clamp(mouseY_, mouseYMin_, mouseYMax_);
}
