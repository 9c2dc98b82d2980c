// Where the picture sits in the window: the largest 4:3 area that fits, the window's default size,
// and the way back from a point of the window to the mouse driver's units. No SDL here, so the
// tests can check the arithmetic.
#pragma once

#include <algorithm>

#include "console/console.h"

namespace window_layout {

// The PC's monitor showed every mode on a 4:3 tube.
inline constexpr int kAspectW = 4, kAspectH = 3;
// The smallest window: one window pixel per picture pixel across, at 4:3.
inline constexpr int kMinWidth = 320, kMinHeight = 240;
// The window a player gets unless the desktop is smaller.
inline constexpr int kDefaultWidth = 960, kDefaultHeight = 720;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle inside a window of the given size, centred (black bars around it).
inline Rect PictureRect(int windowW, int windowH) {
    int w = std::min(windowW, windowH * kAspectW / kAspectH);
    int h = w * kAspectH / kAspectW;
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

// The window's default size: 960 x 720 logical pixels at the desktop's scale (1920 x 1440 at 192
// dpi), or when the room the desktop gives (its work area less the window's frame) is smaller, the
// largest 4:3 step of 320 x 240 that fits it.
inline Rect DefaultWindow(int roomW, int roomH, double scale = 1) {
    const int wanted = std::max(1, static_cast<int>(kDefaultWidth * std::max(scale, 1.0) / kAspectW + 0.5));
    if (wanted * kAspectW <= roomW && wanted * kAspectH <= roomH) {
        return {0, 0, wanted * kAspectW, wanted * kAspectH};
    }
    for (int step = wanted * kAspectW / kMinWidth; step > 1; --step) {
        if (kMinWidth * step <= roomW && kMinHeight * step <= roomH) {
            return {0, 0, kMinWidth * step, kMinHeight * step};
        }
    }
    return {0, 0, kMinWidth, kMinHeight};
}

// A point of the window in the mouse driver's units: the picture pixel under it, counted on past
// the picture's edges when it lies on the bars or outside the window (the driver then holds the
// pointer at the edge, and the window shows the desktop's pointer instead). A 320-wide picture has
// two driver units per pixel, so x comes out even, as the driver reports it.
struct DriverPoint {
    int x = 0, y = 0;
};
inline DriverPoint ToDriver(int windowX, int windowY, const Rect& area, int pictureW, int pictureH) {
    auto cell = [](int offset, int areaSize, int count) {
        if (areaSize <= 0) return 0;
        const long long scaled = static_cast<long long>(offset) * count;
        // Rounded down on both sides of the picture's top left corner.
        return static_cast<int>(scaled >= 0 ? scaled / areaSize : -((-scaled + areaSize - 1) / areaSize));
    };
    const int px = cell(windowX - area.x, area.w, pictureW);
    const int py = cell(windowY - area.y, area.h, pictureH);
    return {px * (Console::kMouseWidth / pictureW), py * (Console::kMouseHeight / pictureH)};
}

}  // namespace window_layout
