// The 320 x 200 drawing area of the two graphics modes, as every drawing operation sees it: which
// points lie on it, where a pixel is kept, which colour arguments a call may pass, and what
// painting a number of pixels costs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"

namespace drawing_area {

inline constexpr int kLastX = Screen::kWidthPx - 1;
inline constexpr int kLastY = Screen::kHeightPx - 1;

// Every switch into a mode puts the graphics cursor in the middle of the picture.
inline constexpr int kCentreX = Screen::kWidthPx / 2;
inline constexpr int kCentreY = Screen::kHeightPx / 2;

inline bool OnScreen(int x, int y) { return x >= 0 && x <= kLastX && y >= 0 && y <= kLastY; }

inline size_t PixelIndex(int x, int y) {
    return static_cast<size_t>(y) * Screen::kWidthPx + static_cast<size_t>(x);
}

// Below the foreground's -1 there is no colour.
inline bool IsColourArgument(int colour) { return colour >= kForeground; }

// The costs of boxes and fills are priced per pixel in nanoseconds; the clock counts microseconds.
inline int64_t AreaCostUs(int64_t pixels, int64_t perPixelNs) { return pixels * perPixelNs / 1000; }

}  // namespace drawing_area
