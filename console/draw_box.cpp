// Rectangles on the graphics screen, filled or as a one-pixel outline, clipped to the picture.
#include <algorithm>

#include "console/console.h"
#include "console/internal/drawing_area.h"
#include "console/errors.h"
#include "console/internal/operation_costs.h"

using namespace drawing_area;

void Console::DrawBox(int x1, int y1, int x2, int y2, int colour, bool filled) {
    if (screen_.mode == kTextMode || !IsColourArgument(colour)) {
        Raise(kIllegalFunctionCall, "DrawBox");
        return;
    }
    const auto ink = static_cast<uint8_t>(ResolveColour(colour));
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    int64_t painted = 0;
    auto paint = [&](int x, int y) {
        if (!OnScreen(x, y)) return;
        screen_.pixels[PixelIndex(x, y)] = ink;
        ++painted;
    };
    // Only the part on the screen is walked, so a box with far-off corners costs no more than
    // the pixels it shows.
    const int fromX = std::max(left, 0), toX = std::min(right, kLastX);
    const int fromY = std::max(top, 0), toY = std::min(bottom, kLastY);
    if (filled) {
        for (int y = fromY; y <= toY; ++y) {
            for (int x = fromX; x <= toX; ++x) paint(x, y);
        }
    } else {
        for (int x = fromX; x <= toX; ++x) {
            paint(x, top);
            if (bottom != top) paint(x, bottom);
        }
        for (int y = std::max(top + 1, 0); y <= std::min(bottom - 1, kLastY); ++y) {
            paint(left, y);
            if (right != left) paint(right, y);
        }
    }
    graphicsX_ = x2;
    graphicsY_ = y2;
    if (painted > 0) Changed({fromX, fromY, toX, toY});
    Charge(AreaCostUs(painted, filled ? cost::kBoxPerPixelNs : cost::kBoxOutlinePerPixelNs));
}
